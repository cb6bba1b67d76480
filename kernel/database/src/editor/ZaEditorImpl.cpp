// The one event source object: its classes and registry entries, the editor
// reactor's veto adapter and the senders of system-variable changes.
#include "database/editor/ZaEditorImpl.h"

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/editor/ZaEditorReactor.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaEditorReactor, ZaRxEventReactor)
ZA_CONS_DEFINE_MEMBERS(ZaEditorImpl, ZaRxEventImpl)

void ZaEditorReactor::xrefSubCommandStart(ZaDbDatabase* host, ZaXrefSubCommand op,
                                          const ZaArray<ZaDbObjectId>& blockIds, const ZaArray<ZaString>& names,
                                          const ZaArray<ZaString>& paths, bool& veto) {
  try {
    xrefSubCommandStart(host, op, blockIds, names, paths);
  } catch (const ZaError&) {
    veto = true;
  }
}

ZaSmartPtr<ZaEditor> zaedEditor() {
  ZaRxDictionary* registry = zarxSysRegistry();
  return registry ? ZaEditor::cast(registry->getAt(ZaDbFileLiterals::kEditorKey).get()) : ZaSmartPtr<ZaEditor>();
}

void zaDbFireEditorSysVarWillChange(const ZaDbDatabase* db, const ZaString& name) {
  if (ZaSmartPtr<ZaRxEventImpl> source = zaDbEventSource()) source->fire_sysVarWillChange(db, name);
}

void zaDbFireEditorSysVarChanged(const ZaDbDatabase* db, const ZaString& name) {
  if (ZaSmartPtr<ZaRxEventImpl> source = zaDbEventSource()) source->fire_sysVarChanged(db, name);
}

// The source's classes first, then the one object under both keys, then
// the reactor classes; the end goes back in the documented order.
void zaDbRegisterEventSource() {
  ZaRxEvent::rxInit();
  ZaEditor::rxInit();
  ZaRxEventImpl::rxInit();
  ZaEditorImpl::rxInit();
  ZaSmartPtr<ZaEditorImpl> source = ZaEditorImpl::createObject();
  zarxSysRegistry()->putAt(ZaDbFileLiterals::kEditorKey, source.get());
  zarxSysRegistry()->putAt(ZaDbFileLiterals::kEventSourceKey, source.get());
  ZaRxEventReactor::rxInit();
  ZaEditorReactor::rxInit();
}

void zaDbUnregisterEventSource() {
  if (ZaRxDictionary* registry = zarxSysRegistry()) {
    registry->remove(ZaDbFileLiterals::kEditorKey);
    registry->remove(ZaDbFileLiterals::kEventSourceKey);
  }
  ZaEditorReactor::rxUninit();
  ZaRxEventReactor::rxUninit();
  ZaRxEventImpl::rxUninit();
  ZaEditorImpl::rxUninit();
  ZaEditor::rxUninit();
  ZaRxEvent::rxUninit();
}
