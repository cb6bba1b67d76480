// Two drawings with the core module's event source, and a log of the
// copy notices, for the tests of copies between drawings.
#pragma once

#include <string>
#include <vector>

#include "database/database/ZaDbCoreModule.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/layerstates/ZaDbLayerState.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaRxEvent.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_clone_between {

/// The core module (with its event source) and two metric drawings.
struct CloneRuntime {
  // Members are built in declaration order and destroyed in reverse, so the runtime comes first:
  // the module load, the host and both drawings need it, and it is torn down last.
  ScopedRxRuntime rt;
  // Must stay above the drawings, because their classes are registered by this load.
  ZaRxModule* core = zarxLoadDbCoreModuleInternal();
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> source = host.createDatabase(true, ZaDb::kMetric);
  ZaSmartPtr<ZaDbDatabase> dest = host.createDatabase(true, ZaDb::kMetric);
  // Both drawings are released by hand because members would otherwise outlive this body, and
  // unloading the module unregisters the classes the drawings are made of.
  ~CloneRuntime() {
    source = nullptr;
    dest = nullptr;
    zarxDynamicLinker()->unloadModule(L"KV_DbCore.dll");
  }

  // The table stays open for write until the return. The name is set before the add, so the table
  // receives a record that is already named.
  static ZaDbObjectId addBlock(ZaDbDatabase* db, const wchar_t* name) {
    ZaSmartPtr<ZaDbSymbolTable> table =
        ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
    block->setName(name);
    return table->add(block.get());
  }
  /// A reference to `block` at `at`, appended to `owner`.
  static ZaDbObjectId addReference(const ZaDbObjectId& owner, const ZaDbObjectId& block, const ZaGePoint3d& at) {
    ZaSmartPtr<ZaDbBlockTableRecord> space = ZaDbBlockTableRecord::cast(owner.safeOpenObject(ZaDb::kForWrite).get());
    // Attaching takes over the count that `new` gave the object; the smart pointer then releases
    // it once at the end.
    ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
    // Defaults come from the drawing that holds `owner`, so one helper serves both source and
    // destination.
    ref->setDatabaseDefaults(owner.database());
    ref->setBlockTableRecord(block);
    ref->setPosition(at);
    return space->appendZaDbEntity(ref.get());
  }
  // Ids come in the block's iteration order, which callers rely on when they compare whole lists
  // or match entities by index.
  static std::vector<ZaDbObjectId> entitiesOf(const ZaDbObjectId& blockId) {
    std::vector<ZaDbObjectId> ids;
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(blockId.safeOpenObject().get());
    for (auto it = block->newIterator(); !it->done(); it->step()) ids.push_back(it->objectId());
    return ids;
  }
  // `id` must name a block reference, since the result of the cast is used unchecked.
  static ZaGePoint3d positionOf(const ZaDbObjectId& id) {
    return ZaDbBlockReference::cast(id.safeOpenObject().get())->position();
  }
  /// An xrecord filed under `name` in `dictionaryId`.
  static ZaDbObjectId addXrecord(const ZaDbObjectId& dictionaryId, const wchar_t* name) {
    ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictionaryId.safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbXrecord> record = ZaDbXrecord::createObject();
    // The record joins the drawing first, with the dictionary passed as its owner; only then is it
    // filed under `name`.
    dictionaryId.database()->addZaDbObject(record.get(), dictionaryId);
    return dict->setAt(name, record.get());
  }
  /// The layer-states dictionary of a drawing, made when missing.
  static ZaDbObjectId layerStates(ZaDbDatabase* db) { return ZaDbLayerState::dictionaryId(db, true); }
};

/// The order of a copy's notices, and whether the destination's transaction
/// was still open at each.
class NoticeLog : public ZaRxEventReactor {
 public:
  std::vector<std::string> heard;
  // When set, `otherInsert` throws eVetoed after logging itself, so the refused notice is still in
  // `heard`.
  bool refuseOther = false;
  // With a transaction open in `db`, "endInsert" is logged as "endInsert+tx"; with none open, or a
  // null `db`, it stays "endInsert".
  void note(const char* what, ZaDbDatabase* db) {
    heard.push_back(std::string(what) + (db && db->numActiveTransactions() > 0 ? "+tx" : ""));
  }
  // The two overloads log different texts, so a test can tell an insert by name from one by
  // transform.
  void beginInsert(ZaDbDatabase* to, const ZaString&, ZaDbDatabase*) override { note("beginInsert(name)", to); }
  void beginInsert(ZaDbDatabase* to, const ZaGeMatrix3d&, ZaDbDatabase*) override { note("beginInsert(xform)", to); }
  void otherInsert(ZaDbDatabase* to, ZaDbIdMapping&, ZaDbDatabase*) override {
    note("otherInsert", to);
    if (refuseOther) throw ZaError(eVetoed);
  }
  void abortInsert(ZaDbDatabase* to) override { note("abortInsert", to); }
  void endInsert(ZaDbDatabase* to) override { note("endInsert", to); }
  void beginDeepClone(ZaDbDatabase* to, ZaDbIdMapping&) override { note("beginDeepClone", to); }
  void beginDeepCloneXlation(ZaDbIdMapping& m) override { note("beginDeepCloneXlation", m.destDb()); }
  void abortDeepClone(ZaDbIdMapping& m) override { note("abortDeepClone", m.destDb()); }
  void endDeepClone(ZaDbIdMapping& m) override { note("endDeepClone", m.destDb()); }
  // The drawing passed in is ignored; the suffix reflects the mapping's destination, as in the
  // other clone notices.
  void beginWblockObjects(ZaDbDatabase*, ZaDbIdMapping& m) override { note("beginWblockObjects", m.destDb()); }
};

// Listens for as long as it lives. Declare it after the CloneRuntime, so that it is removed while
// the core module's event source still exists.
struct ScopedNoticeLog {
  ZaStaticRxObject<NoticeLog> log;
  ScopedNoticeLog() { zarxEvent()->addReactor(&log); }
  ~ScopedNoticeLog() { zarxEvent()->removeReactor(&log); }
};

}  // namespace zatest_clone_between
