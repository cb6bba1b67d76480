// The one editor event source object (`ZaEditorImpl`, found as "ZaEditor"
// and "ZaRxEvent"), its lookup `zaedEditor`, the editor senders of
// system-variable changes and the scope objects that bracket the
// deep-clone, cross-reference attach and cross-reference command events.
#pragma once

#include "runtime/base/ZaArray.h"
#include "database/root/ZaRxEvent.h"

class ZaDbDatabase;
class ZaDbIdMapping;
class ZaDbObjectId;
class ZaString;

/// The class of the process's event source.
class ZaEditorImpl : public ZaRxEventImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaEditorImpl);
};

/// The event source under "ZaEditor", or null (none, or another class).
ZaSmartPtr<ZaEditor> zaedEditor();

/// What the quasi-variable, header and dictionary-variable setters tell the
/// editor reactors before and after a change (and undo when it replays
/// one); nothing without an event source.
void zaDbFireEditorSysVarWillChange(const ZaDbDatabase* db, const ZaString& name);
void zaDbFireEditorSysVarChanged(const ZaDbDatabase* db, const ZaString& name);

/// The base of the scopes: aborted until `finalize`.
class ZaDbAbortEvent {
 public:
  void finalize() { m_aborted = false; }
  bool aborted() const { return m_aborted; }

 protected:
  ZaDbAbortEvent() = default;
  ~ZaDbAbortEvent() = default;
  ZaDbAbortEvent(const ZaDbAbortEvent&) = delete;
  ZaDbAbortEvent& operator=(const ZaDbAbortEvent&) = delete;

 private:
  bool m_aborted = true;
};

/// beginDeepClone when made; endDeepClone when finalized, else
/// abortDeepClone, when left.
class ZaDbDeepCloneEvent : public ZaDbAbortEvent {
 public:
  ZaDbDeepCloneEvent(ZaDbDatabase* destination, ZaDbIdMapping& mapping);
  ~ZaDbDeepCloneEvent();
  /// beginDeepCloneXlation; a reactor that throws has the told ones hear
  /// the abort and the error passes on.
  void beginXlation();

 private:
  ZaDbIdMapping& m_mapping;
};

/// beginAttach when made; otherAttach then endAttach when finalized, else
/// abortAttach, when left.
class ZaDbXrefAttachEvent : public ZaDbAbortEvent {
 public:
  ZaDbXrefAttachEvent(ZaDbDatabase* host, const ZaString& path, ZaDbDatabase* xref);
  ~ZaDbXrefAttachEvent();

 private:
  ZaDbDatabase* m_host;
  ZaDbDatabase* m_xref;
};

/// xrefSubCommandStart when made: a veto sends xrefSubCommandAborted and
/// throws eVetoed. When left: xrefSubCommandEnd when finalized, else
/// xrefSubCommandAborted. The arrays are the caller's and must outlive it.
class XrefSubCommandEvent : public ZaDbAbortEvent {
 public:
  XrefSubCommandEvent(ZaDbDatabase* host, ZaXrefSubCommand op, const ZaArray<ZaDbObjectId>& blockIds,
                      const ZaArray<ZaString>& names, const ZaArray<ZaString>& paths);
  ~XrefSubCommandEvent();

 private:
  ZaDbDatabase* m_host;
  ZaXrefSubCommand m_op;
  const ZaArray<ZaDbObjectId>& m_blockIds;
  const ZaArray<ZaString>& m_names;
  const ZaArray<ZaString>& m_paths;
};
