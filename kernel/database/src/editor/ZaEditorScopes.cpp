// The scope objects of the deep-clone, cross-reference attach and
// cross-reference command events: begin when made, end or abort when left.
#include "database/editor/ZaEditorImpl.h"

#include "runtime/rx/ZaError.h"

namespace zadb_editorscopes {
/// Runs a send of a scope's end; the scopes let nothing out of their
/// destructors, and the operation's own error is the one that passes on.
template <class Send>
void quietly(Send send) noexcept {
  try {
    if (ZaSmartPtr<ZaRxEventImpl> source = zaDbEventSource()) send(*source);
  } catch (...) {
  }
}
}  // namespace zadb_editorscopes

ZaDbDeepCloneEvent::ZaDbDeepCloneEvent(ZaDbDatabase* destination, ZaDbIdMapping& mapping) : m_mapping(mapping) {
  if (ZaSmartPtr<ZaRxEventImpl> source = zaDbEventSource()) source->fire_beginDeepClone(destination, mapping);
}

void ZaDbDeepCloneEvent::beginXlation() {
  if (ZaSmartPtr<ZaRxEventImpl> source = zaDbEventSource()) source->fire_beginDeepCloneXlation(m_mapping);
}

ZaDbDeepCloneEvent::~ZaDbDeepCloneEvent() {
  const bool abort = aborted();
  zadb_editorscopes::quietly([&](ZaRxEventImpl& s) {
    abort ? s.fire_abortDeepClone(m_mapping) : s.fire_endDeepClone(m_mapping);
  });
}

ZaDbXrefAttachEvent::ZaDbXrefAttachEvent(ZaDbDatabase* host, const ZaString& path, ZaDbDatabase* xref)
    : m_host(host), m_xref(xref) {
  if (ZaSmartPtr<ZaRxEventImpl> source = zaDbEventSource()) source->fire_beginAttach(host, path, xref);
}

ZaDbXrefAttachEvent::~ZaDbXrefAttachEvent() {
  if (aborted()) {
    zadb_editorscopes::quietly([&](ZaRxEventImpl& s) { s.fire_abortAttach(m_host); });
    return;
  }
  zadb_editorscopes::quietly([&](ZaRxEventImpl& s) {
    s.fire_otherAttach(m_host, m_xref);
    s.fire_endAttach(m_host);
  });
}

XrefSubCommandEvent::XrefSubCommandEvent(ZaDbDatabase* host, ZaXrefSubCommand op,
                                         const ZaArray<ZaDbObjectId>& blockIds, const ZaArray<ZaString>& names,
                                         const ZaArray<ZaString>& paths)
    : m_host(host), m_op(op), m_blockIds(blockIds), m_names(names), m_paths(paths) {
  ZaSmartPtr<ZaRxEventImpl> source = zaDbEventSource();
  if (!source) return;
  bool veto = false;
  source->fire_xrefSubCommandStart(host, op, blockIds, names, paths, veto);
  if (!veto) return;
  source->fire_xrefSubCommandAborted(host, op, blockIds, names, paths);
  throw ZaError(eVetoed);
}

XrefSubCommandEvent::~XrefSubCommandEvent() {
  const bool abort = aborted();
  zadb_editorscopes::quietly([&](ZaRxEventImpl& s) {
    abort ? s.fire_xrefSubCommandAborted(m_host, m_op, m_blockIds, m_names, m_paths)
          : s.fire_xrefSubCommandEnd(m_host, m_op, m_blockIds, m_names, m_paths);
  });
}
