// The process's event source: reactors registered with it hear the database
// events (databases made and destroyed, DWG and DXF reads and saves, insert,
// wblock and deep-clone operations, partial opens, cross-reference
// commands) and, when they are editor reactors, the editor events. The
// database core stores one source in the system registry under "ZaEditor"
// and "ZaRxEvent"; zarxEvent finds it.
#pragma once

#include <mutex>
#include <vector>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"
#include "runtime/base/ZaArray.h"

class ZaDbDatabase;
class ZaDbIdMapping;
class ZaDbObjectId;
class ZaGeMatrix3d;
class ZaGePoint3d;
class ZaString;
class ZaEditorReactor;

/// The cross-reference command a batch of cross-reference notices belongs
/// to: 0 load, 1 bind, 2 detach, 7 unload.
enum ZaXrefSubCommand : int { kXrefAttach = 0, kXrefBind = 1, kXrefDetach = 2, kXrefUnload = 7 };

/// Told of the database events; every notice does nothing by default.
class ZaRxEventReactor : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxEventReactor);
  virtual void dwgFileOpened(ZaDbDatabase* /*db*/, const ZaString& /*fileName*/) {}
  virtual void initialDwgFileOpenComplete(ZaDbDatabase* /*db*/) {}
  // A database the host services made, filled or empty as asked.
  virtual void databaseConstructed(ZaDbDatabase* /*db*/) {}
  virtual void databaseToBeDestroyed(ZaDbDatabase* /*db*/) {}
  // Saves through the write entry: begun (with the name of the stream),
  // complete (with the name the drawing now has) or aborted. saveComplete
  // and abortSave are told while the save is leaving: they must not throw.
  virtual void beginSave(ZaDbDatabase* /*db*/, const ZaString& /*intendedName*/) {}
  virtual void saveComplete(ZaDbDatabase* /*db*/, const ZaString& /*actualName*/) {}
  virtual void abortSave(ZaDbDatabase* /*db*/) {}
  virtual void beginDxfIn(ZaDbDatabase* /*db*/) {}
  virtual void abortDxfIn(ZaDbDatabase* /*db*/) {}
  virtual void dxfInComplete(ZaDbDatabase* /*db*/) {}
  virtual void beginDxfOut(ZaDbDatabase* /*db*/) {}
  virtual void abortDxfOut(ZaDbDatabase* /*db*/) {}
  virtual void dxfOutComplete(ZaDbDatabase* /*db*/) {}
  virtual void beginInsert(ZaDbDatabase* /*to*/, const ZaString& /*blockName*/, ZaDbDatabase* /*from*/) {}
  virtual void beginInsert(ZaDbDatabase* /*to*/, const ZaGeMatrix3d& /*xform*/, ZaDbDatabase* /*from*/) {}
  virtual void otherInsert(ZaDbDatabase* /*to*/, ZaDbIdMapping& /*mapping*/, ZaDbDatabase* /*from*/) {}
  virtual void abortInsert(ZaDbDatabase* /*to*/) {}
  virtual void endInsert(ZaDbDatabase* /*to*/) {}
  virtual void wblockNotice(ZaDbDatabase* /*db*/) {}
  virtual void beginWblock(ZaDbDatabase* /*to*/, ZaDbDatabase* /*from*/, const ZaGePoint3d& /*insertionPoint*/) {}
  virtual void beginWblock(ZaDbDatabase* /*to*/, ZaDbDatabase* /*from*/, const ZaDbObjectId& /*blockId*/) {}
  virtual void beginWblock(ZaDbDatabase* /*to*/, ZaDbDatabase* /*from*/) {}
  virtual void otherWblock(ZaDbDatabase* /*to*/, ZaDbIdMapping& /*mapping*/, ZaDbDatabase* /*from*/) {}
  virtual void abortWblock(ZaDbDatabase* /*to*/) {}
  virtual void endWblock(ZaDbDatabase* /*to*/) {}
  virtual void beginWblockObjects(ZaDbDatabase* /*from*/, ZaDbIdMapping& /*mapping*/) {}
  virtual void beginDeepClone(ZaDbDatabase* /*destination*/, ZaDbIdMapping& /*mapping*/) {}
  virtual void beginDeepCloneXlation(ZaDbIdMapping& /*mapping*/) {}
  virtual void abortDeepClone(ZaDbIdMapping& /*mapping*/) {}
  virtual void endDeepClone(ZaDbIdMapping& /*mapping*/) {}
  virtual void partialOpenNotice(ZaDbDatabase* /*db*/) {}
  /// A reactor vetoes the command by setting `veto`; later reactors are
  /// still told and see it set.
  virtual void xrefSubCommandStart(ZaDbDatabase* /*host*/, ZaXrefSubCommand /*op*/,
                                   const ZaArray<ZaDbObjectId>& /*blockIds*/, const ZaArray<ZaString>& /*names*/,
                                   const ZaArray<ZaString>& /*paths*/, bool& /*veto*/) {}
  virtual void xrefSubCommandEnd(ZaDbDatabase* /*host*/, ZaXrefSubCommand /*op*/,
                                 const ZaArray<ZaDbObjectId>& /*blockIds*/, const ZaArray<ZaString>& /*names*/,
                                 const ZaArray<ZaString>& /*paths*/) {}
  virtual void xrefSubCommandAborted(ZaDbDatabase* /*host*/, ZaXrefSubCommand /*op*/,
                                     const ZaArray<ZaDbObjectId>& /*blockIds*/, const ZaArray<ZaString>& /*names*/,
                                     const ZaArray<ZaString>& /*paths*/) {}
};

class ZaRxEvent : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxEvent);
  /// Once per reactor, in registration order; the list holds a reference.
  virtual void addReactor(ZaRxEventReactor* reactor) = 0;
  /// The reactor leaves the list; one that is not there is ignored.
  virtual void removeReactor(ZaRxEventReactor* reactor) = 0;
};

/// The face of the event source found under "ZaEditor".
class ZaEditor : public ZaRxEvent {
 public:
  ZA_DECLARE_MEMBERS(ZaEditor);
};

/// The event source. Each send holds the source's recursive lock and tells
/// a snapshot of the list, skipping reactors removed meanwhile; reactors
/// added during a send hear the next. A reactor that throws from a notice
/// marked "rolls back" makes the reactors told so far (itself included)
/// hear the abort named, then the error passes on; from the others the
/// error leaves at once. The editor notices reach editor reactors only.
class ZaRxEventImpl : public ZaEditor {
 public:
  ZA_DECLARE_MEMBERS(ZaRxEventImpl);
  void addReactor(ZaRxEventReactor* reactor) override;
  void removeReactor(ZaRxEventReactor* reactor) override;

  void fire_dwgFileOpened(ZaDbDatabase* db, const ZaString& fileName);
  void fire_initialDwgFileOpenComplete(ZaDbDatabase* db);
  void fire_databaseConstructed(ZaDbDatabase* db);
  void fire_databaseToBeDestroyed(ZaDbDatabase* db);
  void fire_beginSave(ZaDbDatabase* db, const ZaString& intendedName);  // rolls back: abortSave
  void fire_saveComplete(ZaDbDatabase* db, const ZaString& actualName);
  void fire_abortSave(ZaDbDatabase* db);
  void fire_beginDxfIn(ZaDbDatabase* db);  // rolls back: abortDxfIn
  void fire_abortDxfIn(ZaDbDatabase* db);
  void fire_dxfInComplete(ZaDbDatabase* db);
  void fire_beginDxfOut(ZaDbDatabase* db);  // rolls back: abortDxfOut
  void fire_abortDxfOut(ZaDbDatabase* db);
  void fire_dxfOutComplete(ZaDbDatabase* db);
  // Insert and wblock begins and others roll back: abortInsert, abortWblock.
  void fire_beginInsert(ZaDbDatabase* to, const ZaString& blockName, ZaDbDatabase* from);
  void fire_beginInsert(ZaDbDatabase* to, const ZaGeMatrix3d& xform, ZaDbDatabase* from);
  void fire_otherInsert(ZaDbDatabase* to, ZaDbIdMapping& mapping, ZaDbDatabase* from);
  void fire_abortInsert(ZaDbDatabase* to);
  void fire_endInsert(ZaDbDatabase* to);
  void fire_wblockNotice(ZaDbDatabase* db);
  void fire_beginWblock(ZaDbDatabase* to, ZaDbDatabase* from, const ZaGePoint3d& insertionPoint);
  void fire_beginWblock(ZaDbDatabase* to, ZaDbDatabase* from, const ZaDbObjectId& blockId);
  void fire_beginWblock(ZaDbDatabase* to, ZaDbDatabase* from);
  void fire_otherWblock(ZaDbDatabase* to, ZaDbIdMapping& mapping, ZaDbDatabase* from);
  void fire_abortWblock(ZaDbDatabase* to);
  void fire_endWblock(ZaDbDatabase* to);
  void fire_beginWblockObjects(ZaDbDatabase* from, ZaDbIdMapping& mapping);
  void fire_beginDeepClone(ZaDbDatabase* destination, ZaDbIdMapping& mapping);
  void fire_beginDeepCloneXlation(ZaDbIdMapping& mapping);  // rolls back: abortDeepClone
  void fire_abortDeepClone(ZaDbIdMapping& mapping);
  void fire_endDeepClone(ZaDbIdMapping& mapping);
  void fire_partialOpenNotice(ZaDbDatabase* db);
  // All three roll back: xrefSubCommandAborted.
  void fire_xrefSubCommandStart(ZaDbDatabase* host, ZaXrefSubCommand op, const ZaArray<ZaDbObjectId>& blockIds,
                                const ZaArray<ZaString>& names, const ZaArray<ZaString>& paths, bool& veto);
  void fire_xrefSubCommandEnd(ZaDbDatabase* host, ZaXrefSubCommand op, const ZaArray<ZaDbObjectId>& blockIds,
                              const ZaArray<ZaString>& names, const ZaArray<ZaString>& paths);
  void fire_xrefSubCommandAborted(ZaDbDatabase* host, ZaXrefSubCommand op, const ZaArray<ZaDbObjectId>& blockIds,
                                  const ZaArray<ZaString>& names, const ZaArray<ZaString>& paths);
  // Editor notices. The attach begin and other roll back: abortAttach.
  void fire_beginAttach(ZaDbDatabase* host, const ZaString& path, ZaDbDatabase* xref);
  void fire_otherAttach(ZaDbDatabase* host, ZaDbDatabase* xref);
  void fire_abortAttach(ZaDbDatabase* host);
  void fire_endAttach(ZaDbDatabase* host);
  void fire_xrefSubcommandBindItem(int activity, const ZaDbObjectId& id);
  void fire_xrefSubcommandAttachItem(int activity, const ZaString& path);
  void fire_xrefSubcommandDetachItem(int activity, const ZaDbObjectId& id);
  void fire_xrefSubcommandReloadItem(int activity, const ZaDbObjectId& id);
  void fire_xrefSubcommandUnloadItem(int activity, const ZaDbObjectId& id);
  void fire_sysVarWillChange(const ZaDbDatabase* db, const ZaString& name);
  void fire_sysVarChanged(const ZaDbDatabase* db, const ZaString& name);

 private:
  template <class Notice>
  void send(Notice notice, std::vector<ZaSmartPtr<ZaRxEventReactor>>* told = nullptr);
  template <class Notice>
  void sendToEditors(Notice notice, std::vector<ZaSmartPtr<ZaRxEventReactor>>* told = nullptr);
  /// Sends through `sender`; a reactor that throws makes those told so far
  /// (and still registered) hear `rollback` before the error passes on.
  template <class Sender, class Rollback>
  void sendOrRollBack(Sender sender, Rollback rollback);
  bool has(const ZaRxEventReactor* reactor) const;

  std::vector<ZaSmartPtr<ZaRxEventReactor>> m_reactors;
  mutable std::recursive_mutex m_mutex;
};

/// The event source of the process, or null before the database core has
/// started (or another kind of object under its key).
ZaSmartPtr<ZaRxEvent> zarxEvent();
/// The same as the sending implementation, as every sender takes it: null
/// without a source; ZaError_NotThatKindOfClass for a source of another
/// implementation.
ZaSmartPtr<ZaRxEventImpl> zaDbEventSource();
/// The core module's start and end: the classes and the one source stored
/// in (and removed from) the system registry.
void zaDbRegisterEventSource();
void zaDbUnregisterEventSource();
