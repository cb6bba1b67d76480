// The process's event source: reactor list, sends with their rollbacks and
// the lookups of the registry entry.
#include "database/root/ZaRxEvent.h"

#include <algorithm>

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/editor/ZaEditorReactor.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaRxEventReactor, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxEvent, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaEditor, ZaRxEvent)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxEventImpl, ZaEditor)

using ZaRxEventReactorList = std::vector<ZaSmartPtr<ZaRxEventReactor>>;

bool ZaRxEventImpl::has(const ZaRxEventReactor* reactor) const {
  return std::any_of(m_reactors.begin(), m_reactors.end(), [&](const auto& r) { return r.get() == reactor; });
}

void ZaRxEventImpl::addReactor(ZaRxEventReactor* reactor) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (reactor && !has(reactor)) m_reactors.emplace_back(reactor);
}

void ZaRxEventImpl::removeReactor(ZaRxEventReactor* reactor) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto it = std::find_if(m_reactors.begin(), m_reactors.end(), [&](const auto& r) { return r.get() == reactor; });
  if (it != m_reactors.end()) m_reactors.erase(it);
}

template <class Notice>
void ZaRxEventImpl::send(Notice notice, ZaRxEventReactorList* told) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const ZaRxEventReactorList snapshot = m_reactors;
  if (told) told->reserve(snapshot.size());
  for (const ZaSmartPtr<ZaRxEventReactor>& reactor : snapshot) {
    if (!has(reactor.get())) continue;
    if (told) told->push_back(reactor);
    notice(reactor.get());
  }
}

template <class Notice>
void ZaRxEventImpl::sendToEditors(Notice notice, ZaRxEventReactorList* told) {
  send(
      [&](ZaRxEventReactor* r) {
        if (ZaSmartPtr<ZaEditorReactor> editor = ZaEditorReactor::cast(r)) notice(editor.get());
      },
      told);
}

template <class Sender, class Rollback>
void ZaRxEventImpl::sendOrRollBack(Sender sender, Rollback rollback) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  ZaRxEventReactorList told;
  try {
    sender(&told);
  } catch (...) {
    for (const ZaSmartPtr<ZaRxEventReactor>& reactor : told)
      if (has(reactor.get())) rollback(reactor.get());
    throw;
  }
}

// The senders that roll back pass their notice through `send` into `told`.
#define ZA_RXEVENT_ALL(notice) [&](ZaRxEventReactorList* told) { send(notice, told); }
#define ZA_RXEVENT_EDITORS(notice) [&](ZaRxEventReactorList* told) { sendToEditors(notice, told); }

void ZaRxEventImpl::fire_dwgFileOpened(ZaDbDatabase* db, const ZaString& fileName) {
  send([&](ZaRxEventReactor* r) { r->dwgFileOpened(db, fileName); });
}

void ZaRxEventImpl::fire_initialDwgFileOpenComplete(ZaDbDatabase* db) {
  send([db](ZaRxEventReactor* r) { r->initialDwgFileOpenComplete(db); });
}

void ZaRxEventImpl::fire_databaseConstructed(ZaDbDatabase* db) {
  send([db](ZaRxEventReactor* r) { r->databaseConstructed(db); });
}

void ZaRxEventImpl::fire_databaseToBeDestroyed(ZaDbDatabase* db) {
  send([db](ZaRxEventReactor* r) { r->databaseToBeDestroyed(db); });
}

void ZaRxEventImpl::fire_beginSave(ZaDbDatabase* db, const ZaString& intendedName) {
  sendOrRollBack(ZA_RXEVENT_ALL([&](ZaRxEventReactor* r) { r->beginSave(db, intendedName); }),
                 [db](ZaRxEventReactor* r) { r->abortSave(db); });
}

void ZaRxEventImpl::fire_saveComplete(ZaDbDatabase* db, const ZaString& actualName) {
  send([&](ZaRxEventReactor* r) { r->saveComplete(db, actualName); });
}

void ZaRxEventImpl::fire_abortSave(ZaDbDatabase* db) {
  send([db](ZaRxEventReactor* r) { r->abortSave(db); });
}

void ZaRxEventImpl::fire_beginDxfIn(ZaDbDatabase* db) {
  sendOrRollBack(ZA_RXEVENT_ALL([db](ZaRxEventReactor* r) { r->beginDxfIn(db); }),
                 [db](ZaRxEventReactor* r) { r->abortDxfIn(db); });
}

void ZaRxEventImpl::fire_abortDxfIn(ZaDbDatabase* db) {
  send([db](ZaRxEventReactor* r) { r->abortDxfIn(db); });
}

void ZaRxEventImpl::fire_dxfInComplete(ZaDbDatabase* db) {
  send([db](ZaRxEventReactor* r) { r->dxfInComplete(db); });
}

void ZaRxEventImpl::fire_beginDxfOut(ZaDbDatabase* db) {
  sendOrRollBack(ZA_RXEVENT_ALL([db](ZaRxEventReactor* r) { r->beginDxfOut(db); }),
                 [db](ZaRxEventReactor* r) { r->abortDxfOut(db); });
}

void ZaRxEventImpl::fire_abortDxfOut(ZaDbDatabase* db) {
  send([db](ZaRxEventReactor* r) { r->abortDxfOut(db); });
}

void ZaRxEventImpl::fire_dxfOutComplete(ZaDbDatabase* db) {
  send([db](ZaRxEventReactor* r) { r->dxfOutComplete(db); });
}

void ZaRxEventImpl::fire_beginInsert(ZaDbDatabase* to, const ZaString& blockName, ZaDbDatabase* from) {
  sendOrRollBack(ZA_RXEVENT_ALL([&](ZaRxEventReactor* r) { r->beginInsert(to, blockName, from); }),
                 [to](ZaRxEventReactor* r) { r->abortInsert(to); });
}

void ZaRxEventImpl::fire_beginInsert(ZaDbDatabase* to, const ZaGeMatrix3d& xform, ZaDbDatabase* from) {
  sendOrRollBack(ZA_RXEVENT_ALL([&](ZaRxEventReactor* r) { r->beginInsert(to, xform, from); }),
                 [to](ZaRxEventReactor* r) { r->abortInsert(to); });
}

void ZaRxEventImpl::fire_otherInsert(ZaDbDatabase* to, ZaDbIdMapping& mapping, ZaDbDatabase* from) {
  sendOrRollBack(ZA_RXEVENT_ALL([&](ZaRxEventReactor* r) { r->otherInsert(to, mapping, from); }),
                 [to](ZaRxEventReactor* r) { r->abortInsert(to); });
}

void ZaRxEventImpl::fire_abortInsert(ZaDbDatabase* to) {
  send([to](ZaRxEventReactor* r) { r->abortInsert(to); });
}

void ZaRxEventImpl::fire_endInsert(ZaDbDatabase* to) {
  send([to](ZaRxEventReactor* r) { r->endInsert(to); });
}

void ZaRxEventImpl::fire_wblockNotice(ZaDbDatabase* db) {
  send([db](ZaRxEventReactor* r) { r->wblockNotice(db); });
}

void ZaRxEventImpl::fire_beginWblock(ZaDbDatabase* to, ZaDbDatabase* from, const ZaGePoint3d& insertionPoint) {
  sendOrRollBack(ZA_RXEVENT_ALL([&](ZaRxEventReactor* r) { r->beginWblock(to, from, insertionPoint); }),
                 [to](ZaRxEventReactor* r) { r->abortWblock(to); });
}

void ZaRxEventImpl::fire_beginWblock(ZaDbDatabase* to, ZaDbDatabase* from, const ZaDbObjectId& blockId) {
  sendOrRollBack(ZA_RXEVENT_ALL([&](ZaRxEventReactor* r) { r->beginWblock(to, from, blockId); }),
                 [to](ZaRxEventReactor* r) { r->abortWblock(to); });
}

void ZaRxEventImpl::fire_beginWblock(ZaDbDatabase* to, ZaDbDatabase* from) {
  sendOrRollBack(ZA_RXEVENT_ALL([&](ZaRxEventReactor* r) { r->beginWblock(to, from); }),
                 [to](ZaRxEventReactor* r) { r->abortWblock(to); });
}

void ZaRxEventImpl::fire_otherWblock(ZaDbDatabase* to, ZaDbIdMapping& mapping, ZaDbDatabase* from) {
  sendOrRollBack(ZA_RXEVENT_ALL([&](ZaRxEventReactor* r) { r->otherWblock(to, mapping, from); }),
                 [to](ZaRxEventReactor* r) { r->abortWblock(to); });
}

void ZaRxEventImpl::fire_abortWblock(ZaDbDatabase* to) {
  send([to](ZaRxEventReactor* r) { r->abortWblock(to); });
}

void ZaRxEventImpl::fire_endWblock(ZaDbDatabase* to) {
  send([to](ZaRxEventReactor* r) { r->endWblock(to); });
}

void ZaRxEventImpl::fire_beginWblockObjects(ZaDbDatabase* from, ZaDbIdMapping& mapping) {
  send([&](ZaRxEventReactor* r) { r->beginWblockObjects(from, mapping); });
}

void ZaRxEventImpl::fire_beginDeepClone(ZaDbDatabase* destination, ZaDbIdMapping& mapping) {
  send([&](ZaRxEventReactor* r) { r->beginDeepClone(destination, mapping); });
}

void ZaRxEventImpl::fire_beginDeepCloneXlation(ZaDbIdMapping& mapping) {
  sendOrRollBack(ZA_RXEVENT_ALL([&](ZaRxEventReactor* r) { r->beginDeepCloneXlation(mapping); }),
                 [&](ZaRxEventReactor* r) { r->abortDeepClone(mapping); });
}

void ZaRxEventImpl::fire_abortDeepClone(ZaDbIdMapping& mapping) {
  send([&](ZaRxEventReactor* r) { r->abortDeepClone(mapping); });
}

void ZaRxEventImpl::fire_endDeepClone(ZaDbIdMapping& mapping) {
  send([&](ZaRxEventReactor* r) { r->endDeepClone(mapping); });
}

void ZaRxEventImpl::fire_partialOpenNotice(ZaDbDatabase* db) {
  send([db](ZaRxEventReactor* r) { r->partialOpenNotice(db); });
}

void ZaRxEventImpl::fire_xrefSubCommandStart(ZaDbDatabase* host, ZaXrefSubCommand op,
                                             const ZaArray<ZaDbObjectId>& blockIds, const ZaArray<ZaString>& names,
                                             const ZaArray<ZaString>& paths, bool& veto) {
  sendOrRollBack(
      ZA_RXEVENT_ALL([&](ZaRxEventReactor* r) { r->xrefSubCommandStart(host, op, blockIds, names, paths, veto); }),
      [&](ZaRxEventReactor* r) { r->xrefSubCommandAborted(host, op, blockIds, names, paths); });
}

void ZaRxEventImpl::fire_xrefSubCommandEnd(ZaDbDatabase* host, ZaXrefSubCommand op,
                                           const ZaArray<ZaDbObjectId>& blockIds, const ZaArray<ZaString>& names,
                                           const ZaArray<ZaString>& paths) {
  sendOrRollBack(ZA_RXEVENT_ALL([&](ZaRxEventReactor* r) { r->xrefSubCommandEnd(host, op, blockIds, names, paths); }),
                 [&](ZaRxEventReactor* r) { r->xrefSubCommandAborted(host, op, blockIds, names, paths); });
}

void ZaRxEventImpl::fire_xrefSubCommandAborted(ZaDbDatabase* host, ZaXrefSubCommand op,
                                               const ZaArray<ZaDbObjectId>& blockIds,
                                               const ZaArray<ZaString>& names, const ZaArray<ZaString>& paths) {
  auto aborted = [&](ZaRxEventReactor* r) { r->xrefSubCommandAborted(host, op, blockIds, names, paths); };
  sendOrRollBack(ZA_RXEVENT_ALL(aborted), aborted);
}

namespace zadb_rxevent {
/// The attach rollback; the told list holds every reactor reached, editor
/// or not.
auto abortAttachOf(ZaDbDatabase* host) {
  return [host](ZaRxEventReactor* r) {
    if (ZaSmartPtr<ZaEditorReactor> editor = ZaEditorReactor::cast(r)) editor->abortAttach(host);
  };
}
}  // namespace zadb_rxevent

void ZaRxEventImpl::fire_beginAttach(ZaDbDatabase* host, const ZaString& path, ZaDbDatabase* xref) {
  sendOrRollBack(ZA_RXEVENT_EDITORS([&](ZaEditorReactor* r) { r->beginAttach(host, path, xref); }),
                 zadb_rxevent::abortAttachOf(host));
}

void ZaRxEventImpl::fire_otherAttach(ZaDbDatabase* host, ZaDbDatabase* xref) {
  sendOrRollBack(ZA_RXEVENT_EDITORS([&](ZaEditorReactor* r) { r->otherAttach(host, xref); }),
                 zadb_rxevent::abortAttachOf(host));
}

void ZaRxEventImpl::fire_abortAttach(ZaDbDatabase* host) {
  sendToEditors([host](ZaEditorReactor* r) { r->abortAttach(host); });
}

void ZaRxEventImpl::fire_endAttach(ZaDbDatabase* host) {
  sendToEditors([host](ZaEditorReactor* r) { r->endAttach(host); });
}

void ZaRxEventImpl::fire_xrefSubcommandBindItem(int activity, const ZaDbObjectId& id) {
  sendToEditors([&](ZaEditorReactor* r) { r->xrefSubcommandBindItem(activity, id); });
}

void ZaRxEventImpl::fire_xrefSubcommandAttachItem(int activity, const ZaString& path) {
  sendToEditors([&](ZaEditorReactor* r) { r->xrefSubcommandAttachItem(activity, path); });
}

void ZaRxEventImpl::fire_xrefSubcommandDetachItem(int activity, const ZaDbObjectId& id) {
  sendToEditors([&](ZaEditorReactor* r) { r->xrefSubcommandDetachItem(activity, id); });
}

void ZaRxEventImpl::fire_xrefSubcommandReloadItem(int activity, const ZaDbObjectId& id) {
  sendToEditors([&](ZaEditorReactor* r) { r->xrefSubcommandReloadItem(activity, id); });
}

void ZaRxEventImpl::fire_xrefSubcommandUnloadItem(int activity, const ZaDbObjectId& id) {
  sendToEditors([&](ZaEditorReactor* r) { r->xrefSubcommandUnloadItem(activity, id); });
}

void ZaRxEventImpl::fire_sysVarWillChange(const ZaDbDatabase* db, const ZaString& name) {
  sendToEditors([&](ZaEditorReactor* r) { r->sysVarWillChange(db, name); });
}

void ZaRxEventImpl::fire_sysVarChanged(const ZaDbDatabase* db, const ZaString& name) {
  sendToEditors([&](ZaEditorReactor* r) { r->sysVarChanged(db, name); });
}

#undef ZA_RXEVENT_ALL
#undef ZA_RXEVENT_EDITORS

ZaSmartPtr<ZaRxEvent> zarxEvent() {
  ZaRxDictionary* registry = zarxSysRegistry();
  return registry ? ZaRxEvent::cast(registry->getAt(ZaDbFileLiterals::kEventSourceKey).get()) : ZaSmartPtr<ZaRxEvent>();
}

ZaSmartPtr<ZaRxEventImpl> zaDbEventSource() {
  ZaSmartPtr<ZaRxEvent> source = zarxEvent();
  if (!source) return ZaSmartPtr<ZaRxEventImpl>();
  ZaSmartPtr<ZaRxEventImpl> impl = ZaRxEventImpl::cast(source.get());
  if (!impl) throw ZaError(eNotThatKindOfClass);
  return impl;
}
