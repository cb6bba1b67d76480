// Long transactions: check-out of a block's entities into model space,
// editing, check-in with the ids swapped back, abort, the reactors' order,
// the work set and its refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "database/database/ZaDbCoreModule.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaFlatFiler.h"
#include "database/longtx/ZaApLongTransactionManager.h"
#include "database/longtx/ZaDbLongTransaction.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/object/ZaResBuf.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/draworder/ZaDbSortentsTable.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "database/root/ZaDbBasePEs.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "database/undo/ZaDbUndoRecords.h"
#include "database/xref/ZaDbXRefMan.h"
#include "database/xref/ZaDbXRefManExt.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbLongTransactionTest {

using LT = ZaDbLongTransaction;

/// An entity with a value and a hard pointer to another object.
class LtTestEnt : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(LtTestEnt);
  int value = 0;
  ZaDbObjectId hardRef;
  ZaResult dwgOutFields(ZaDbDwgFiler* f) const override {
    ZaResult r = ZaDbEntity::dwgOutFields(f);
    f->wrInt32(value);
    f->wrHardPointerId(hardRef);
    return r;
  }
  ZaResult dwgInFields(ZaDbDwgFiler* f) override {
    ZaResult r = ZaDbEntity::dwgInFields(f);
    value = f->rdInt32();
    hardRef = f->rdHardPointerId();
    return r;
  }
};
ZaRxObjectPtr makeLtTestEnt() { return ZaRxObjectPtr(new LtTestEnt, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(LtTestEnt, ZaDbEntity, L"LtTestEnt", makeLtTestEnt)

/// A class derived from the test entity, for the class filters.
class LtFilteredEnt : public LtTestEnt {
 public:
  ZA_DECLARE_MEMBERS(LtFilteredEnt);
};
ZaRxObjectPtr makeLtFilteredEnt() { return ZaRxObjectPtr(new LtFilteredEnt, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(LtFilteredEnt, LtTestEnt, L"LtFilteredEnt", makeLtFilteredEnt)

/// Logs the manager's notices with the reactor's name; may veto.
class LogReactor : public ZaApLongTransactionReactor {
 public:
  LogReactor(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
  bool vetoes = false;
  void beginCheckOut(const ZaDbObjectId&, ZaArray<ZaDbObjectId>&) override {
    m_log.push_back(m_name + ":beginCheckOut");
    if (vetoes) veto();
  }
  void endCheckOut(const ZaDbObjectId&) override { m_log.push_back(m_name + ":endCheckOut"); }
  void beginCheckIn(const ZaDbObjectId&) override { m_log.push_back(m_name + ":beginCheckIn"); }
  void endCheckIn(const ZaDbObjectId&) override { m_log.push_back(m_name + ":endCheckIn"); }
  void abortLongTransaction(const ZaDbObjectId&) override { m_log.push_back(m_name + ":abort"); }

 private:
  std::vector<std::string>& m_log;
  std::string m_name;
};

/// The core module and a drawing with the block "Door" holding two test
/// entities (values 1 and 2, the second invisible), a reference to it in
/// model space on layer "Walls", and a model-space entity pointing at the
/// first door entity.
struct LtFixture {
  ScopedRxRuntime rt;
  ZaRxModule* core = zarxLoadDbCoreModuleInternal();
  std::optional<ScopedRxClass<LtTestEnt>> entClass{std::in_place};
  std::optional<ScopedRxClass<LtFilteredEnt>> filteredClass{std::in_place};
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
  ZaApLongTransactionManager* manager = zaapLongTransactionManager();
  ZaSmartPtr<ZaDbIdMappingImpl> errors = ZaDbIdMappingImpl::createObject();
  ZaDbObjectId walls, door, first, second, ref, watcher;

  LtFixture() {
    walls = addLayer(L"Walls");
    door = addBlock(L"Door");
    first = addEnt(door, 1);
    second = addEnt(door, 2);
    write<ZaDbEntity>(second)->setVisibility(ZaDb::kInvisible);
    ref = addReference(db->modelSpaceId(), door);
    watcher = addEnt(db->modelSpaceId(), 99, first);
  }
  ~LtFixture() {
    db = nullptr;
    filteredClass.reset();
    entClass.reset();
    zarxDynamicLinker()->unloadModule(L"KV_DbCore.dll");
  }

  template <class T>
  ZaSmartPtr<T> write(const ZaDbObjectId& id) {
    return T::cast(id.safeOpenObject(ZaDb::kForWrite, true).get());
  }
  template <class T>
  ZaSmartPtr<T> read(const ZaDbObjectId& id) {
    return T::cast(id.safeOpenObject(ZaDb::kForRead, true).get());
  }
  ZaDbObjectId addLayer(const wchar_t* name) {
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(name);
    return write<ZaDbSymbolTable>(db->getLayerTableId())->add(layer.get());
  }
  ZaDbObjectId addBlock(const wchar_t* name) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
    block->setName(name);
    return write<ZaDbSymbolTable>(db->getBlockTableId())->add(block.get());
  }
  ZaDbObjectId addEnt(const ZaDbObjectId& owner, int value, const ZaDbObjectId& hardRef = ZaDbObjectId(),
                      ZaDbEntity* entity = nullptr) {
    ZaSmartPtr<LtTestEnt> ent(entity ? static_cast<LtTestEnt*>(entity) : new LtTestEnt, kZaRxObjAttach);
    ent->setDatabaseDefaults(db.get());
    ent->value = value;
    ent->hardRef = hardRef;
    return write<ZaDbBlockTableRecord>(owner)->appendZaDbEntity(ent.get());
  }
  ZaDbObjectId addReference(const ZaDbObjectId& owner, const ZaDbObjectId& block) {
    ZaSmartPtr<ZaDbBlockReference> r(new ZaDbBlockReference, kZaRxObjAttach);
    r->setDatabaseDefaults(db.get());
    r->setBlockTableRecord(block);
    r->setLayer(walls);
    return write<ZaDbBlockTableRecord>(owner)->appendZaDbEntity(r.get());
  }
  ZaArray<ZaDbObjectId> doorEntities() {
    ZaArray<ZaDbObjectId> ids;
    ids.append(first);
    ids.append(second);
    return ids;
  }
  /// Checks the two door entities out into model space.
  ZaDbObjectId checkOut() {
    ZaDbObjectId lt;
    ZaArray<ZaDbObjectId> list = doorEntities();
    EXPECT_EQ(manager->checkOut(lt, list, db->modelSpaceId(), *errors, ref), eOk);
    return lt;
  }
  ZaDbObjectId cloneOf(const ZaDbObjectId& ltId, const ZaDbObjectId& source) {
    ZaDbIdPair pair(source);
    read<LT>(ltId)->activeIdMap()->compute(pair);
    return pair.value();
  }
  int valueOf(const ZaDbObjectId& id) { return read<LtTestEnt>(id)->value; }
  std::vector<ZaDbObjectId> entitiesOf(const ZaDbObjectId& block) {
    std::vector<ZaDbObjectId> ids;
    for (auto it = read<ZaDbBlockTableRecord>(block)->newIterator(); !it->done(); it->step())
      ids.push_back(it->objectId());
    return ids;
  }
  ZaString layerNameOf(const ZaDbObjectId& id) { return read<ZaDbEntity>(id)->layer(); }
};

// The class sits in row 76 of the drawing class map with its names, and
// the manager is in the system registry while the core module runs;
// without the module the class cannot be made. Catches a class registered
// outside the map (no type number for files) and a manager left behind.
TEST(ZaDbLongTransaction, RegistrationWithTheCoreModule) {
  {
    LtFixture f;
    ASSERT_NE(LT::desc(), nullptr);
    EXPECT_EQ(zaDbDwgClassMap()->dwgType(LT::desc()), 76);
    EXPECT_EQ(std::wstring(LT::desc()->name().c_str()), L"AcDbLongTransaction");
    EXPECT_EQ(std::wstring(LT::desc()->dxfName().c_str()), L"LONG_TRANSACTION");
    EXPECT_NE(f.manager, nullptr);
  }
  ScopedRxRuntime bare;
  EXPECT_EQ(zaapLongTransactionManager(), nullptr);
  EXPECT_THROW(LT::createObject(), ZaError);
}

// Check-out clones both entities into model space with the flags a check-out gives them
// (0x21 for the invisible source), hides the sources, parks the reference
// on a locked temporary layer after the two names already taken, and makes
// the transaction current. Catches flags written wrong, sources left
// visible, a temporary layer that clashes or is not locked.
TEST(ZaDbLongTransaction, CheckOutClonesHidesAndParksTheReference) {
  LtFixture f;
  f.addLayer(L"Walls-RefEdit0");
  f.addLayer(L"Walls-RefEdit1");
  const ZaDbObjectId ltId = f.checkOut();
  ASSERT_FALSE(ltId.isNull());
  EXPECT_EQ(f.manager->currentLongTransactionFor(f.db.get()), ltId);
  EXPECT_EQ(zadbLongTransactionForDatabase(f.db.get()), ltId);
  ZaSmartPtr<LT> lt = f.read<LT>(ltId);
  EXPECT_EQ(lt->type(), LT::kLtSameDatabase);
  EXPECT_EQ(lt->originBlock(), f.door);
  EXPECT_EQ(lt->getLongTransactionName(), ZaString(L"Door"));
  const ZaDbObjectId c1 = f.cloneOf(ltId, f.first), c2 = f.cloneOf(ltId, f.second);
  ASSERT_FALSE(c1.isNull());
  ASSERT_FALSE(c2.isNull());
  EXPECT_EQ(f.read<ZaDbEntity>(c1)->ownerId(), f.db->modelSpaceId());
  EXPECT_EQ(lt->ltImpl()->flagsOf(c1), 0x01);
  EXPECT_EQ(lt->ltImpl()->flagsOf(c2), 0x21);
  EXPECT_EQ(lt->originObject(c1), f.first);
  EXPECT_TRUE(lt->originObject(f.first).isNull());
  EXPECT_EQ(f.read<ZaDbEntity>(f.first)->visibility(), ZaDb::kInvisible);
  EXPECT_EQ(f.layerNameOf(f.ref), ZaString(L"Walls-RefEdit2"));
  EXPECT_TRUE(f.read<ZaDbLayerTableRecord>(f.read<ZaDbEntity>(f.ref)->layerId())->isLocked());
  // The iterator over the primary entries sees exactly the two clones.
  std::vector<ZaDbObjectId> primaries;
  for (auto it = lt->newWorkSetIterator(); !it->done(); it->step()) primaries.push_back(it->objectId());
  std::vector<ZaDbObjectId> expected{c1, c2};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(primaries, expected);
  // What graphics reads through the extensions: the current transaction
  // of the drawing and its work set without naming the classes.
  ZaSmartPtr<ZaDbBaseDatabasePE> dbPE = ZaDbBaseDatabasePE::cast(f.db.get());
  ASSERT_FALSE(dbPE.isNull());
  ZaRxObjectPtr current = dbPE->getCurrentLongTransation(f.db.get());
  ASSERT_FALSE(current.isNull());
  ZaSmartPtr<ZaDbBaseLongTransactionPE> ltPE = ZaDbBaseLongTransactionPE::cast(current.get());
  ASSERT_FALSE(ltPE.isNull());
  EXPECT_EQ(ZaDbObjectId(ltPE->destinationBlock(current.get())), f.db->modelSpaceId());
  EXPECT_TRUE(ltPE->workSetHas(current.get(), c1));
  EXPECT_FALSE(ltPE->workSetHas(current.get(), f.first));
  int seen = 0;
  for (ZaRxIteratorPtr it = ltPE->newWorkSetIterator(current.get(), false, true); !it->done(); it->next())
    seen += it->object().isNull() ? 0 : 1;
  EXPECT_EQ(seen, int(lt->ltImpl()->workSet.size()));
  EXPECT_ZA_ERROR(ltPE->destinationBlock(f.db.get()), eNotThatKindOfClass);
}

// Edit, add and check in: the door's ids name the edited objects (the
// model-space watcher still points at the first one), the clones are gone,
// the entity added during the edit lands in the door, the reference is
// back on Walls and the temporary layer is erased. Catches a check-in that
// leaves the edits under new ids, keeps clones or the temporary layer, or
// forgets the added entity.
TEST(ZaDbLongTransaction, CheckInSwapsIdsBackAndKeepsEdits) {
  LtFixture f;
  const ZaDbObjectId ltId = f.checkOut();
  const ZaDbObjectId c1 = f.cloneOf(ltId, f.first), c2 = f.cloneOf(ltId, f.second);
  f.write<LtTestEnt>(c1)->value = 10;
  f.write<LtTestEnt>(c2)->value = 20;
  // Appended while the transaction is current: it joins the work set as
  // new, added and primary, and points at the clone of the first entity.
  const ZaDbObjectId added = f.addEnt(f.db->modelSpaceId(), 30, c1);
  EXPECT_EQ(f.read<LT>(ltId)->ltImpl()->flagsOf(added), 0x49);
  const ZaDbObjectId tempLayer = f.read<ZaDbEntity>(f.ref)->layerId();

  ASSERT_EQ(f.manager->checkIn(ltId, *f.errors), eOk);
  EXPECT_EQ(f.valueOf(f.first), 10);
  EXPECT_EQ(f.valueOf(f.second), 20);
  EXPECT_EQ(f.read<ZaDbEntity>(f.first)->ownerId(), f.door);
  EXPECT_EQ(f.read<ZaDbEntity>(f.first)->visibility(), ZaDb::kVisible);
  EXPECT_EQ(f.read<ZaDbEntity>(f.second)->visibility(), ZaDb::kInvisible);
  EXPECT_EQ(f.read<LtTestEnt>(f.watcher)->hardRef, f.first);
  EXPECT_TRUE(c1.isErased());
  EXPECT_TRUE(c2.isErased());
  EXPECT_TRUE(added.isErased());
  const std::vector<ZaDbObjectId> inDoor = f.entitiesOf(f.door);
  ASSERT_EQ(inDoor.size(), 3u);
  const ZaDbObjectId addedCopy = inDoor[2];
  EXPECT_EQ(f.valueOf(addedCopy), 30);
  EXPECT_EQ(f.read<LtTestEnt>(addedCopy)->hardRef, f.first);
  EXPECT_EQ(f.entitiesOf(f.db->modelSpaceId()), (std::vector<ZaDbObjectId>{f.ref, f.watcher}));
  EXPECT_EQ(f.layerNameOf(f.ref), ZaString(L"Walls"));
  EXPECT_TRUE(tempLayer.isErased());
  EXPECT_TRUE(ltId.isErased());
  EXPECT_TRUE(f.manager->currentLongTransactionFor(f.db.get()).isNull());
}

// Two checked-out entities point at a third one that is checked out too:
// after check-in all three keep their ids, both point at the third one's
// own id and its edit is there; no new id is left in the block. Catches
// references left on the check-in copies, a shared object swapped twice
// (which would swap it back) and copies left behind.
TEST(ZaDbLongTransaction, SharedReferenceIsSwappedOnce) {
  LtFixture f;
  const ZaDbObjectId shared = f.addEnt(f.door, 7);
  const ZaDbObjectId a = f.addEnt(f.door, 8, shared), b = f.addEnt(f.door, 9, shared);
  ZaDbObjectId ltId;
  ZaArray<ZaDbObjectId> list;
  for (const ZaDbObjectId& id : {a, b, shared}) list.append(id);
  ASSERT_EQ(f.manager->checkOut(ltId, list, f.db->modelSpaceId(), *f.errors, f.ref), eOk);
  const ZaDbObjectId sharedClone = f.cloneOf(ltId, shared);
  EXPECT_EQ(f.read<LtTestEnt>(f.cloneOf(ltId, a))->hardRef, sharedClone);
  f.write<LtTestEnt>(sharedClone)->value = 70;
  ASSERT_EQ(f.manager->checkIn(ltId, *f.errors), eOk);
  EXPECT_EQ(f.valueOf(shared), 70);
  EXPECT_EQ(f.valueOf(a), 8);
  EXPECT_EQ(f.read<LtTestEnt>(a)->hardRef, shared);
  EXPECT_EQ(f.read<LtTestEnt>(b)->hardRef, shared);
  EXPECT_EQ(f.entitiesOf(f.door), (std::vector<ZaDbObjectId>{f.first, f.second, shared, a, b}));
}

// A clone erased during the edit takes its source with it; one removed
// from the work set does too while the clone stays in model space. Catches
// sources surviving a deleted clone and the check-in purge erasing removed
// entries.
TEST(ZaDbLongTransaction, ErasedOrRemovedCloneErasesItsSource) {
  LtFixture f;
  const ZaDbObjectId ltId = f.checkOut();
  const ZaDbObjectId c1 = f.cloneOf(ltId, f.first), c2 = f.cloneOf(ltId, f.second);
  f.write<ZaDbEntity>(c1)->erase();
  EXPECT_EQ(f.write<LT>(ltId)->removeFromWorkSet(c2), eOk);
  ASSERT_EQ(f.manager->checkIn(ltId, *f.errors), eOk);
  EXPECT_TRUE(f.first.isErased());
  EXPECT_TRUE(f.second.isErased());
  EXPECT_FALSE(c2.isErased());
  EXPECT_TRUE(f.entitiesOf(f.door).empty());
}

// Abort drops the edit: the sources keep their values, the visible one is
// shown again and the invisible one stays hidden, the clones go and the
// reference is back. Catches an abort that keeps clones or shows sources
// that were hidden before the check-out.
TEST(ZaDbLongTransaction, AbortRestoresTheDrawing) {
  LtFixture f;
  const ZaDbObjectId ltId = f.checkOut();
  const ZaDbObjectId c1 = f.cloneOf(ltId, f.first);
  f.write<LtTestEnt>(c1)->value = 10;
  ASSERT_EQ(f.manager->abortLongTransaction(ltId), eOk);
  EXPECT_EQ(f.valueOf(f.first), 1);
  EXPECT_EQ(f.read<ZaDbEntity>(f.first)->visibility(), ZaDb::kVisible);
  EXPECT_EQ(f.read<ZaDbEntity>(f.second)->visibility(), ZaDb::kInvisible);
  EXPECT_TRUE(c1.isErased());
  EXPECT_EQ(f.layerNameOf(f.ref), ZaString(L"Walls"));
  EXPECT_TRUE(ltId.isErased());
  EXPECT_TRUE(f.manager->currentLongTransactionFor(f.db.get()).isNull());
}

// The reactors hear each phase in order, each reactor in turn; a veto by
// the first still lets the second see beginCheckOut, then both see the
// abort and the result is eVetoed with no transaction left current.
// Catches notices out of order, a veto that stops the notices or leaves
// the transaction behind.
TEST(ZaDbLongTransaction, ReactorsHearThePhasesInOrder) {
  LtFixture f;
  std::vector<std::string> log;
  ZaStaticRxObject<LogReactor> a(log, "a"), b(log, "b");
  f.manager->addReactor(&a);
  f.manager->addReactor(&b);
  f.manager->addReactor(&a);
  const ZaDbObjectId ltId = f.checkOut();
  ASSERT_EQ(f.manager->checkIn(ltId, *f.errors), eOk);
  const ZaDbObjectId second = f.checkOut();
  ASSERT_EQ(f.manager->abortLongTransaction(second), eOk);
  a.vetoes = true;
  ZaDbObjectId vetoed;
  ZaArray<ZaDbObjectId> list = f.doorEntities();
  EXPECT_EQ(f.manager->checkOut(vetoed, list, f.db->modelSpaceId(), *f.errors, f.ref), eVetoed);
  EXPECT_TRUE(f.manager->currentLongTransactionFor(f.db.get()).isNull());
  EXPECT_TRUE(vetoed.isErased());
  f.manager->removeReactor(&a);
  f.manager->removeReactor(&b);
  const std::vector<std::string> expected{
      "a:beginCheckOut", "b:beginCheckOut", "a:endCheckOut", "b:endCheckOut", "a:beginCheckIn", "b:beginCheckIn",
      "a:endCheckIn",    "b:endCheckIn",    "a:beginCheckOut", "b:beginCheckOut", "a:endCheckOut", "b:endCheckOut",
      "a:abort",         "b:abort",         "a:beginCheckOut", "b:beginCheckOut", "a:abort", "b:abort"};
  EXPECT_EQ(log, expected);
}

/// Throws from endCheckOut.
class ThrowingReactor : public ZaApLongTransactionReactor {
 public:
  std::vector<std::string>* log = nullptr;
  void endCheckOut(const ZaDbObjectId&) override { throw ZaError(eInvalidIndex); }
  void abortLongTransaction(const ZaDbObjectId&) override { log->push_back("throwing:abort"); }
};

// An error inside the check-out aborts the database transaction: the
// error's code is returned, the reactors hear the abort, and the drawing is
// as it was (no clone, sources visible, no current transaction). Catches a
// failed check-out that leaves clones or hidden sources behind.
TEST(ZaDbLongTransaction, ErrorInsideCheckOutTakesItBack) {
  LtFixture f;
  std::vector<std::string> log;
  ZaStaticRxObject<LogReactor> logger(log, "a");
  ZaStaticRxObject<ThrowingReactor> thrower;
  thrower.log = &log;
  f.manager->addReactor(&logger);
  f.manager->addReactor(&thrower);
  const std::size_t before = f.entitiesOf(f.db->modelSpaceId()).size();
  ZaDbObjectId ltId;
  ZaArray<ZaDbObjectId> list = f.doorEntities();
  EXPECT_EQ(f.manager->checkOut(ltId, list, f.db->modelSpaceId(), *f.errors, f.ref), eInvalidIndex);
  f.manager->removeReactor(&thrower);
  f.manager->removeReactor(&logger);
  EXPECT_EQ(log, (std::vector<std::string>{"a:beginCheckOut", "a:endCheckOut", "a:abort", "throwing:abort"}));
  EXPECT_EQ(f.entitiesOf(f.db->modelSpaceId()).size(), before);
  EXPECT_EQ(f.read<ZaDbEntity>(f.first)->visibility(), ZaDb::kVisible);
  EXPECT_TRUE(f.manager->currentLongTransactionFor(f.db.get()).isNull());
  EXPECT_EQ(f.layerNameOf(f.ref), ZaString(L"Walls"));
}

// The refusals of check-out, each before anything is made. Catches a
// check made late (after objects exist) or with the wrong code.
TEST(ZaDbLongTransaction, CheckOutRefusals) {
  LtFixture f;
  const ZaDbObjectId other = f.addBlock(L"Other");
  const ZaDbObjectId elsewhere = f.addEnt(other, 5);
  struct Row {
    const char* what;
    std::vector<ZaDbObjectId> list;
    ZaDbObjectId dest;
    ZaResult expected;
  };
  const Row rows[] = {
      {"no destination", {f.first}, ZaDbObjectId(), eInvalidInput},
      {"empty list without TRACEMODE", {}, f.db->modelSpaceId(), eInvalidInput},
      {"two owners", {f.first, elsewhere}, f.db->modelSpaceId(), eInvalidOwnerObject},
      {"no entity", {f.walls}, f.db->modelSpaceId(), eNotAnEntity},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ZaDbObjectId lt;
    ZaArray<ZaDbObjectId> list;
    for (const ZaDbObjectId& id : row.list) list.append(id);
    EXPECT_EQ(f.manager->checkOut(lt, list, row.dest, *f.errors, f.ref), row.expected);
    EXPECT_TRUE(lt.isNull());
    EXPECT_TRUE(f.manager->currentLongTransactionFor(f.db.get()).isNull());
  }
}

// Check-in and abort refuse ids that name no long transaction, and abort
// lets the failed open of a null id reach the caller. Catches another
// object taken for a transaction.
TEST(ZaDbLongTransaction, CheckInAndAbortNeedATransaction) {
  LtFixture f;
  EXPECT_EQ(f.manager->checkIn(ZaDbObjectId(), *f.errors), eInvalidInput);
  EXPECT_EQ(f.manager->checkIn(f.first, *f.errors), eInvalidInput);
  EXPECT_EQ(f.manager->abortLongTransaction(f.first), eInvalidInput);
  EXPECT_ZA_ERROR(f.manager->abortLongTransaction(ZaDbObjectId()), eNullObjectId);
  EXPECT_EQ(f.valueOf(f.first), 1);
}

// A class filter refuses its class and subclasses at check-out and records
// the id in the error map; isFiltered reports only classes added exactly;
// the base classes cannot be filtered. Catches subclasses let through,
// filters found by kind in isFiltered and base classes accepted.
TEST(ZaDbLongTransaction, ClassFilters) {
  LtFixture f;
  EXPECT_EQ(f.manager->addClassFilter(nullptr), eNullObjectPointer);
  EXPECT_EQ(f.manager->addClassFilter(ZaDbEntity::desc()), eWrongObjectType);
  EXPECT_EQ(f.manager->addClassFilter(ZaDbObject::desc()), eWrongObjectType);
  const ZaDbObjectId filtered = f.addEnt(f.door, 7, ZaDbObjectId(), new LtFilteredEnt);
  ZaDbObjectId lt;
  ZaArray<ZaDbObjectId> list = f.doorEntities();
  list.append(filtered);
  EXPECT_EQ(f.manager->checkOut(lt, list, f.db->modelSpaceId(), *f.errors, f.ref), eOk);
  ASSERT_EQ(f.manager->abortLongTransaction(lt), eOk);
  EXPECT_EQ(f.manager->addClassFilter(LtTestEnt::desc()), eOk);
  EXPECT_TRUE(f.manager->isFiltered(LtTestEnt::desc()));
  EXPECT_FALSE(f.manager->isFiltered(LtFilteredEnt::desc()));
  ZaDbObjectId refused;
  ZaArray<ZaDbObjectId> again;
  again.append(filtered);
  EXPECT_EQ(f.manager->checkOut(refused, again, f.db->modelSpaceId(), *f.errors, f.ref), eLongTransReferenceError);
  ZaDbIdPair pair(filtered);
  EXPECT_TRUE(f.errors->compute(pair));
}

// A list whose first entry is a null id keeps everything in place with
// flags 0x05 and clones nothing. Catches the keep list cloned or flagged
// as clones.
TEST(ZaDbLongTransaction, KeepListStaysInPlace) {
  LtFixture f;
  ZaDbObjectId ltId;
  ZaArray<ZaDbObjectId> list;
  list.append(ZaDbObjectId());
  list.append(f.first);
  ASSERT_EQ(f.manager->checkOut(ltId, list, f.db->modelSpaceId(), *f.errors, f.ref), eOk);
  ZaSmartPtr<LT> lt = f.read<LT>(ltId);
  EXPECT_EQ(lt->ltImpl()->flagsOf(f.first), 0x05);
  EXPECT_EQ(lt->ltImpl()->workSet.size(), 1u);
  lt = nullptr;
  EXPECT_EQ(f.manager->abortLongTransaction(ltId), eOk);
  EXPECT_FALSE(f.first.isErased());
}

// The refusals of addToWorkSet, in the order they are checked. Catches a
// check skipped or answered with another code.
TEST(ZaDbLongTransaction, AddToWorkSetRefusals) {
  LtFixture f;
  ZaSmartPtr<LT> empty = LT::createObject();
  f.db->addZaDbObject(empty.get());
  EXPECT_EQ(empty->addToWorkSet(f.watcher), eNoActiveTransactions);
  empty = nullptr;
  const ZaDbObjectId other = f.addBlock(L"Other");
  const ZaDbObjectId elsewhere = f.addEnt(other, 5);
  const ZaDbObjectId doorRef = f.addReference(f.db->modelSpaceId(), f.door);
  // Without undo an erased object is gone for good, unless a database
  // transaction still holds it.
  const ZaDbObjectId gone = f.addEnt(f.db->modelSpaceId(), 7);
  f.write<ZaDbEntity>(gone)->erase();
  const ZaDbObjectId erased = f.addEnt(f.db->modelSpaceId(), 6);
  f.db->startTransaction();
  f.write<ZaDbEntity>(erased)->erase();
  ZaStaticRxObject<ZaDbHostAppServices> otherHost;
  ZaSmartPtr<ZaDbDatabase> otherDb = otherHost.createDatabase(true);
  const ZaDbObjectId ltId = f.checkOut();
  ZaSmartPtr<LT> lt = f.write<LT>(ltId);
  struct Row {
    const char* what;
    ZaDbObjectId id;
    ZaResult expected;
  };
  const Row rows[] = {
      {"null", ZaDbObjectId(), eNullObjectId},
      {"other database", otherDb->modelSpaceId(), eWrongDatabase},
      {"erased", erased, eWasErased},
      {"gone for good", gone, ePermanentlyErased},
      {"edited reference", f.ref, eSelfReference},
      {"no entity", f.walls, eNotAnEntity},
      {"third block", elsewhere, eInvalidOwnerObject},
      {"reference to the origin", doorRef, eSelfReference},
      {"destination entity", f.watcher, eOk},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(lt->addToWorkSet(row.id), row.expected);
  }
  f.db->endTransaction();
  EXPECT_EQ(lt->ltImpl()->flagsOf(f.watcher), 0x09);
  EXPECT_EQ(lt->removeFromWorkSet(elsewhere), eKeyNotFound);
  EXPECT_EQ(lt->fadeExclusion(f.ref), eSelfReference);
  EXPECT_TRUE(lt->needsFading(f.watcher));
  EXPECT_EQ(lt->fadeExclusion(f.watcher), eOk);
  EXPECT_FALSE(lt->needsFading(f.watcher));
  lt = nullptr;
  EXPECT_EQ(f.manager->abortLongTransaction(ltId), eOk);
}

// Removing an entry marks it and what it hard-points to in the work set;
// workSetHas then answers false unless erased and removed entries are
// asked for; adding it again clears the mark on it alone (hard pointers
// are not followed); syncWorkSet marks a secondary entry that no active
// entry references. Catches the removal not following hard pointers, the
// re-add following them and secondary entries kept forever.
TEST(ZaDbLongTransaction, WorkSetRemovalAndSync) {
  LtFixture f;
  const ZaDbObjectId ltId = f.checkOut();
  const ZaDbObjectId target = f.addEnt(f.db->modelSpaceId(), 40);
  const ZaDbObjectId pointer = f.addEnt(f.db->modelSpaceId(), 41, target);
  ZaSmartPtr<LT> lt = f.write<LT>(ltId);
  EXPECT_EQ(lt->ltImpl()->flagsOf(target), 0x49);
  EXPECT_EQ(lt->removeFromWorkSet(pointer), eOk);
  EXPECT_TRUE(lt->ltImpl()->hasFlags(target, LT::kWsRemoved));
  EXPECT_FALSE(lt->workSetHas(pointer));
  EXPECT_TRUE(lt->workSetHas(pointer, true));
  EXPECT_EQ(lt->addToWorkSet(pointer), eOk);
  EXPECT_FALSE(lt->ltImpl()->hasFlags(pointer, LT::kWsRemoved));
  EXPECT_TRUE(lt->ltImpl()->hasFlags(target, LT::kWsRemoved));
  // A secondary entry that nothing active references is marked removed.
  const ZaDbObjectId loose = f.addEnt(f.db->modelSpaceId(), 42);
  lt->ltImpl()->workSet[loose] = 0;
  lt->ltImpl()->workSet[target] = 0;
  EXPECT_EQ(lt->syncWorkSet(), eOk);
  EXPECT_EQ(lt->ltImpl()->flagsOf(loose), LT::kWsRemoved);
  EXPECT_EQ(lt->ltImpl()->flagsOf(target), 0);
  lt = nullptr;
  EXPECT_EQ(f.manager->abortLongTransaction(ltId), eOk);
}

// Only the undo filer carries the work set, the blocks and the type, and
// reading them back replaces the work set; a copy filer sees the base
// object alone. Catches the session's work set written into files and a
// read that merges into the old work set.
TEST(ZaDbLongTransaction, OnlyTheUndoFilerSeesTheFields) {
  LtFixture f;
  const ZaDbObjectId ltId = f.checkOut();
  ZaSmartPtr<LT> lt = f.read<LT>(ltId);
  ZaSmartPtr<ZaDbDwgFiler> copy = zadbCreateCopyFiler(f.db.get()), base = zadbCreateCopyFiler(f.db.get());
  lt->dwgOutFields(copy.get());
  lt->ZaDbObject::dwgOutFields(base.get());
  EXPECT_EQ(copy->tell(), base->tell());

  ZaSmartPtr<ZaDbUndoFilerImpl> undo = ZaDbUndoFilerImpl::createObject(f.db.get());
  lt->dwgOutFields(undo.get());
  const ZaDbLongTransWorkSet saved = lt->ltImpl()->workSet;
  lt = nullptr;
  ZaSmartPtr<LT> back = LT::createObject();
  back->ltImpl()->workSet[f.watcher] = 0x7F;
  undo->seek(0, ZaDb::kSeekFromStart);
  ASSERT_EQ(back->dwgInFields(undo.get()), eOk);
  EXPECT_EQ(back->ltImpl()->workSet, saved);
  EXPECT_EQ(back->ltImpl()->originBlockId, f.door);
  EXPECT_EQ(back->ltImpl()->destinationBlockId, f.db->modelSpaceId());
  EXPECT_EQ(back->ltImpl()->editedReferenceId, f.ref);
  EXPECT_EQ(back->ltImpl()->savedReferenceLayerId, f.walls);
  EXPECT_EQ(back->ltImpl()->ltType, LT::kLtSameDatabase);
  EXPECT_EQ(f.manager->abortLongTransaction(ltId), eOk);
}

// With undo on, a check-out is one undo step: undoing it takes the clones,
// the temporary layer and the current transaction away and shows the
// sources again; redo brings the edit back with its mapping. Catches a
// check-out record that does not replay, leaves the transaction current
// or loses the mapping on redo.
TEST(ZaDbLongTransaction, UndoOfCheckOut) {
  LtFixture f;
  f.db->disableUndoRecording(false);
  f.db->startUndoRecord();
  const ZaDbObjectId ltId = f.checkOut();
  const ZaDbObjectId c1 = f.cloneOf(ltId, f.first);
  const ZaDbObjectId tempLayer = f.read<ZaDbEntity>(f.ref)->layerId();
  f.db->undo();
  EXPECT_TRUE(f.manager->currentLongTransactionFor(f.db.get()).isNull());
  EXPECT_TRUE(c1.isErased());
  EXPECT_TRUE(tempLayer.isErased());
  EXPECT_EQ(f.read<ZaDbEntity>(f.first)->visibility(), ZaDb::kVisible);
  EXPECT_EQ(f.read<ZaDbEntity>(f.second)->visibility(), ZaDb::kInvisible);
  EXPECT_EQ(f.layerNameOf(f.ref), ZaString(L"Walls"));
  // Redo brings the edit back with its mapping.
  f.db->redo();
  EXPECT_EQ(f.manager->currentLongTransactionFor(f.db.get()), ltId);
  EXPECT_FALSE(c1.isErased());
  ASSERT_NE(f.read<LT>(ltId)->activeIdMap(), nullptr);
  EXPECT_EQ(f.cloneOf(ltId, f.first), c1);
  EXPECT_EQ(f.read<ZaDbEntity>(f.first)->visibility(), ZaDb::kInvisible);
  ASSERT_EQ(f.manager->abortLongTransaction(ltId), eOk);
  EXPECT_EQ(f.read<ZaDbEntity>(f.first)->visibility(), ZaDb::kVisible);
  // A new check-out after the undo works as the first one did.
  const ZaDbObjectId again = f.checkOut();
  ASSERT_FALSE(again.isNull());
  EXPECT_EQ(f.manager->abortLongTransaction(again), eOk);
}

// With undo on, undoing a check-in brings the edit back: the sources hold
// their old contents under their ids again, the clone its edit, and the
// transaction is current; checking in again gives the same result. Catches
// an id swap that undo cannot take back (both ids then name one object).
TEST(ZaDbLongTransaction, UndoOfCheckIn) {
  LtFixture f;
  f.db->disableUndoRecording(false);
  f.db->startUndoRecord();
  const ZaDbObjectId ltId = f.checkOut();
  const ZaDbObjectId clone = f.cloneOf(ltId, f.first);
  f.write<LtTestEnt>(clone)->value = 10;
  f.db->startUndoRecord();
  ASSERT_EQ(f.manager->checkIn(ltId, *f.errors), eOk);
  ASSERT_EQ(f.valueOf(f.first), 10);
  f.db->undo();
  EXPECT_EQ(f.manager->currentLongTransactionFor(f.db.get()), ltId);
  EXPECT_EQ(f.valueOf(f.first), 1);
  EXPECT_EQ(f.valueOf(f.second), 2);
  EXPECT_EQ(f.valueOf(clone), 10);
  EXPECT_FALSE(clone.isErased());
  EXPECT_EQ(f.read<ZaDbEntity>(f.first)->visibility(), ZaDb::kInvisible);
  EXPECT_EQ(f.entitiesOf(f.door), (std::vector<ZaDbObjectId>{f.first, f.second}));
  ASSERT_EQ(f.manager->checkIn(ltId, *f.errors), eOk);
  EXPECT_EQ(f.valueOf(f.first), 10);
  EXPECT_EQ(f.entitiesOf(f.door), (std::vector<ZaDbObjectId>{f.first, f.second}));
}

/// The block's entities in draw order.
std::vector<ZaDbObjectId> drawOrderOf(LtFixture& f, const ZaDbObjectId& block) {
  ZaArray<ZaDbObjectId> ids;
  f.write<ZaDbBlockTableRecord>(block)->getSortentsTable(true)->getFullDrawOrder(ids);
  return std::vector<ZaDbObjectId>(ids.begin(), ids.end());
}

ZaSmartPtr<ZaDbDictionary> extensionDictionary(LtFixture& f, const ZaDbObjectId& block) {
  return f.read<ZaDbDictionary>(f.read<ZaDbBlockTableRecord>(block)->extensionDictionary());
}

// The clones take their sources' draw order; the destination's own table
// waits under "ACAD_REFEDIT" during the edit and comes back at check-in;
// the order given to the clones during the edit becomes the door's. Catches
// the destination's table lost or doubled, and a check-in that drops the
// edited order or writes the copies' ids into it.
TEST(ZaDbLongTransaction, DrawOrderFollowsTheEdit) {
  LtFixture f;
  ZaArray<ZaDbObjectId> bottom;
  bottom.append(f.second);
  f.write<ZaDbBlockTableRecord>(f.door)->getSortentsTable(true)->moveToBottom(bottom);
  ASSERT_EQ(drawOrderOf(f, f.door), (std::vector<ZaDbObjectId>{f.second, f.first}));
  drawOrderOf(f, f.db->modelSpaceId());
  const ZaDbObjectId modelTable = extensionDictionary(f, f.db->modelSpaceId())->getAt(L"ACAD_SORTENTS");
  ASSERT_FALSE(modelTable.isNull());

  const ZaDbObjectId ltId = f.checkOut();
  const ZaDbObjectId c1 = f.cloneOf(ltId, f.first), c2 = f.cloneOf(ltId, f.second);
  ZaSmartPtr<ZaDbDictionary> parked = extensionDictionary(f, f.db->modelSpaceId());
  EXPECT_EQ(parked->getAt(L"ACAD_REFEDIT"), modelTable);
  const ZaDbObjectId editTable = parked->getAt(L"ACAD_SORTENTS");
  EXPECT_NE(editTable, modelTable);
  parked = nullptr;
  std::vector<ZaDbObjectId> clones;
  for (const ZaDbObjectId& id : drawOrderOf(f, f.db->modelSpaceId()))
    if (id == c1 || id == c2) clones.push_back(id);
  EXPECT_EQ(clones, (std::vector<ZaDbObjectId>{c2, c1}));
  ZaArray<ZaDbObjectId> firstDown;
  firstDown.append(c1);
  f.write<ZaDbBlockTableRecord>(f.db->modelSpaceId())->getSortentsTable(true)->moveToBottom(firstDown);

  ASSERT_EQ(f.manager->checkIn(ltId, *f.errors), eOk);
  ZaSmartPtr<ZaDbDictionary> back = extensionDictionary(f, f.db->modelSpaceId());
  EXPECT_EQ(back->getAt(L"ACAD_SORTENTS"), modelTable);
  EXPECT_FALSE(back->has(L"ACAD_REFEDIT"));
  back = nullptr;
  EXPECT_TRUE(editTable.isErased());
  EXPECT_EQ(drawOrderOf(f, f.door), (std::vector<ZaDbObjectId>{f.first, f.second}));
}

/// The fixture's drawing attaching a drawing of its own through the
/// reference block "REF": one test entity (value 5) on its layer "WALLS".
struct XrefFixture : LtFixture {
  ZaSmartPtr<ZaDbDatabase> xref = host.createDatabase(true);
  ZaDbObjectId xrefWalls, xrefEnt, block, xrefRef;
  XrefFixture() {
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(L"WALLS");
    xrefWalls = write<ZaDbSymbolTable>(xref->getLayerTableId())->add(layer.get());
    ZaSmartPtr<LtTestEnt> ent(new LtTestEnt, kZaRxObjAttach);
    ent->setDatabaseDefaults(xref.get());
    ent->value = 5;
    ent->setLayer(xrefWalls);
    xrefEnt = write<ZaDbBlockTableRecord>(xref->modelSpaceId())->appendZaDbEntity(ent.get());
    block = ZaDbXRefManExt::addNewXRefDefBlock(db.get(), ZaString(L"ref.dwg"), ZaString(L"REF"), false)->objectId();
    ZaDbBlockTableRecordImpl::setXRefDatabase(read<ZaDbBlockTableRecord>(block).get(), xref.get());
    restoreForwardingXrefSymbols(xref.get(), block);
    xrefRef = addReference(db->modelSpaceId(), block);
  }
  ~XrefFixture() { xref = nullptr; }
};

// An attached drawing's entity is checked out into the host, edited and
// checked in: it keeps its id in the attached drawing with the edit, on
// its own layer, and the drawing's symbols forward to the host again.
// Catches a check-in that loses the reference block once the forwarding
// was taken off, or that leaves the edit under a new id.
TEST(ZaDbLongTransaction, AttachedDrawingRoundTrip) {
  XrefFixture f;
  ZaDbObjectId ltId;
  ZaArray<ZaDbObjectId> list;
  list.append(f.xrefEnt);
  ASSERT_EQ(f.manager->checkOut(ltId, list, f.db->modelSpaceId(), *f.errors, f.xrefRef), eOk);
  EXPECT_EQ(f.read<LT>(ltId)->type(), LT::kLtXrefDatabase);
  EXPECT_EQ(f.read<LT>(ltId)->getLongTransactionName(), ZaString(L"*Model_Space"));
  const ZaDbObjectId clone = f.cloneOf(ltId, f.xrefEnt);
  ASSERT_FALSE(clone.isNull());
  EXPECT_EQ(clone.database(), f.db.get());
  f.write<LtTestEnt>(clone)->value = 50;
  ASSERT_EQ(f.manager->checkIn(ltId, *f.errors), eOk);
  EXPECT_EQ(f.valueOf(f.xrefEnt), 50);
  EXPECT_EQ(f.xrefEnt.originalDatabase(), f.xref.get());
  // Its own layer, which forwards to the host's copy again.
  EXPECT_EQ(f.read<ZaDbEntity>(f.xrefEnt)->layerId(), f.xrefWalls);
  EXPECT_EQ(std::wstring(f.read<ZaDbEntity>(f.xrefEnt)->layer().c_str()), std::wstring(L"REF|WALLS"));
  EXPECT_EQ(f.entitiesOf(f.xref->modelSpaceId()).size(), 1u);
  EXPECT_TRUE(clone.isErased());
  EXPECT_EQ(f.xref->xrefBlockId(), f.block);
  // The attached drawing cannot be a destination.
  ZaDbObjectId refused;
  EXPECT_EQ(f.manager->checkOut(refused, list, f.xref->modelSpaceId(), *f.errors, f.xrefRef), eWrongDatabase);
}

// BINDTYPE picks the rule for the attached drawing's records at check-out:
// 0 gives the clone's layer a name of its own beside the host's "Walls",
// any other value takes the host's "Walls". Catches the variable ignored
// or read the wrong way round.
TEST(ZaDbLongTransaction, BindTypeChoosesTheRecordRule) {
  for (const int bindType : {0, 1}) {
    SCOPED_TRACE(bindType);
    XrefFixture f;
    // Names compare without case: the host's "Walls" is the namesake.
    const ZaDbObjectId hostWalls = f.walls;
    ZaSmartPtr<ZaResBuf> value = ZaResBuf::newRb(1070);
    value->setInt16(std::int16_t(bindType));
    f.db->setSysVar(L"BINDTYPE", value.get());
    ZaDbObjectId ltId;
    ZaArray<ZaDbObjectId> list;
    list.append(f.xrefEnt);
    ASSERT_EQ(f.manager->checkOut(ltId, list, f.db->modelSpaceId(), *f.errors, f.xrefRef), eOk);
    const ZaDbObjectId cloneLayer = f.read<ZaDbEntity>(f.cloneOf(ltId, f.xrefEnt))->layerId();
    EXPECT_EQ(cloneLayer.database(), f.db.get());
    EXPECT_EQ(cloneLayer == hostWalls, bindType != 0);
    ASSERT_EQ(f.manager->abortLongTransaction(ltId), eOk);
  }
}

/// Fills the check-out list in beginCheckOut.
class FillingReactor : public ZaApLongTransactionReactor {
 public:
  ZaDbObjectId fill;
  void beginCheckOut(const ZaDbObjectId&, ZaArray<ZaDbObjectId>& objects) override { objects.append(fill); }
};

// With TRACEMODE set an empty list is taken: the reference names the
// origin (the attached drawing's model space) and a reactor fills the
// list; abort then gives the attached drawing its forwarding back. A
// reference to an ordinary block names no origin and is refused before
// anything is made. Catches the empty list refused regardless, the origin
// taken from the wrong block, and an abort that leaves the attached
// drawing without its reference block.
TEST(ZaDbLongTransaction, EmptyListWithTraceMode) {
  XrefFixture f;
  ZaDbDatabaseImpl::getImpl(f.db.get())->setTRACEMODE(1);
  ZaStaticRxObject<FillingReactor> filler;
  filler.fill = f.xrefEnt;
  f.manager->addReactor(&filler);
  ZaDbObjectId ltId, refused;
  ZaArray<ZaDbObjectId> empty;
  EXPECT_EQ(f.manager->checkOut(refused, empty, f.db->modelSpaceId(), *f.errors, f.ref), eInvalidInput);
  EXPECT_TRUE(refused.isNull());
  ASSERT_EQ(f.manager->checkOut(ltId, empty, f.db->modelSpaceId(), *f.errors, f.xrefRef), eOk);
  f.manager->removeReactor(&filler);
  EXPECT_EQ(f.read<LT>(ltId)->originBlock(), f.xref->modelSpaceId());
  EXPECT_FALSE(f.cloneOf(ltId, f.xrefEnt).isNull());
  EXPECT_EQ(f.read<ZaDbEntity>(f.xrefEnt)->visibility(), ZaDb::kInvisible);
  ASSERT_EQ(f.manager->abortLongTransaction(ltId), eOk);
  EXPECT_EQ(f.read<ZaDbEntity>(f.xrefEnt)->visibility(), ZaDb::kVisible);
  EXPECT_EQ(f.xref->xrefBlockId(), f.block);
  EXPECT_EQ(f.valueOf(f.xrefEnt), 5);
}

}  // namespace zatest_ZaDbLongTransactionTest
