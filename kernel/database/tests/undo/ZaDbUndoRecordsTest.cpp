// History records of the database beside its variables: version and long
// transaction, ownership moved back by position, symbols forwarded by
// binding, the saved id map, and kinds that must read nothing.
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "database/undo/ZaDbUndoRecords.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbUndoRecordsTest {

struct UndoEntityFixture : EntityFixture {
  ScopedRxClass<ZaDbUndoFiler> undoFiler;
  ScopedRxClass<ZaDbIdMapping> mapping;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImpl;
  UndoEntityFixture() { db->disableUndoRecording(false); }

  std::vector<ZaDbObjectId> lines(const ZaDbObjectId& block, int n) {
    std::vector<ZaDbObjectId> ids;
    for (int i = 0; i < n; ++i) ids.push_back(db->append(block, new EntTestLine));
    return ids;
  }
  std::vector<ZaDbObjectId> entitiesOf(const ZaDbObjectId& block) {
    std::vector<ZaDbObjectId> ids;
    for (const ZaDbContainerEntry& e : read<ZaDbBlockTableRecord>(block)->blockImpl()->entries())
      ids.push_back(e.id);
    return ids;
  }
  ZaDbObjectId ownerOf(const ZaDbObjectId& id) { return read<ZaDbEntity>(id)->ownerId(); }
  // What a block's taking over does: the record, then the move to its end.
  void takeOver(const ZaDbObjectId& blockId, const std::vector<ZaDbObjectId>& ids) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = write<ZaDbBlockTableRecord>(blockId);
    ZaArray<ZaSmartPtr<ZaDbEntity>> entities;
    ZaArray<std::int32_t> positions;
    for (const ZaDbObjectId& id : ids) {
      ZaSmartPtr<ZaDbEntity> entity = write<ZaDbEntity>(id);
      positions.append(write<ZaDbBlockTableRecord>(entity->ownerId())->blockImpl()->getEntityPosition(id));
      entities.append(entity);
    }
    zadbWriteAssumeOwnershipUndo(block.get(), false, entities, positions);
    for (const ZaSmartPtr<ZaDbEntity>& entity : entities) {
      write<ZaDbBlockTableRecord>(entity->ownerId())->blockImpl()->remove(entity->objectId());
      ZaDbSystemInternals::getImpl(entity.get())->setOwnerId(blockId);
      block->blockImpl()->insertEntityAt(block->blockImpl()->numEntries(), entity->objectId());
    }
    block->blockImpl()->setFlagBit(ZaDbBlockTableRecordImpl::kHasAttributes, true);
  }
};

}  // namespace zatest_ZaDbUndoRecordsTest
namespace zatest_ZaDbUndoRecordsTest {

// The version and the long transaction come back with undo and go again
// with redo; without an undo filer nothing is recorded.
TEST(ZaDbUndoRecords, VersionAndLongTransaction) {
  UndoEntityFixture f;
  ZaDbDatabase* db = f.db.get();
  const ZaDbObjectId lt = f.db->addLayer(L"lt");
  db->startUndoRecord();
  zaDbSetCurrentVersion(db, ZaDb::kDHL_1015, ZaDb::MaintReleaseVer(20));
  zadbSetLongTransactionForDatabase(db, lt);
  db->undo();
  ZaDb::MaintReleaseVer maint;
  EXPECT_EQ(zaDbCurrentVersion(db, &maint), ZaDb::kDHL_CURRENT);
  EXPECT_EQ(maint, ZaDb::kMReleaseCurrent);
  EXPECT_TRUE(zadbLongTransactionForDatabase(db).isNull());
  db->redo();
  EXPECT_EQ(zaDbCurrentVersion(db, &maint), ZaDb::kDHL_1015);
  EXPECT_EQ(maint, ZaDb::MaintReleaseVer(20));
  EXPECT_EQ(zadbLongTransactionForDatabase(db), lt);

  db->disableUndoRecording(true);
  EXPECT_EQ(zaDbStartDbUndoRecord(db, ZaDbUndoKind::kVersion), nullptr);
}

// Entities taken over from two owners at positions 5, 0 and 2 go back in
// the order 0, 2, 5, each into its own owner's list; redo takes them over
// again with the block's flag as it was when undone.
TEST(ZaDbUndoRecords, OwnershipReturnsByPosition) {
  UndoEntityFixture f;
  const ZaDbObjectId a = f.db->addBlock(L"A"), b = f.db->addBlock(L"B"), target = f.db->addBlock(L"T");
  const std::vector<ZaDbObjectId> inA = f.lines(a, 6), inB = f.lines(b, 3);
  f.db->startUndoRecord();
  f.takeOver(target, {inA[5], inB[0], inA[2]});
  EXPECT_EQ(f.entitiesOf(target), (std::vector<ZaDbObjectId>{inA[5], inB[0], inA[2]}));
  EXPECT_EQ(f.entitiesOf(a).size(), 4u);

  f.db->undo();
  EXPECT_EQ(f.entitiesOf(a), inA);
  EXPECT_EQ(f.entitiesOf(b), inB);
  EXPECT_TRUE(f.entitiesOf(target).empty());
  EXPECT_EQ(f.ownerOf(inA[5]), a);
  EXPECT_EQ(f.ownerOf(inB[0]), b);
  EXPECT_FALSE(f.read<ZaDbBlockTableRecord>(target)->blockImpl()->testFlag(ZaDbBlockTableRecordImpl::kHasAttributes));

  f.db->redo();
  EXPECT_EQ(f.entitiesOf(target).size(), 3u);
  EXPECT_EQ(f.ownerOf(inA[2]), target);
  EXPECT_EQ(f.entitiesOf(a).size(), 4u);
  EXPECT_TRUE(f.read<ZaDbBlockTableRecord>(target)->blockImpl()->testFlag(ZaDbBlockTableRecordImpl::kHasAttributes));
  f.db->undo();
  EXPECT_EQ(f.entitiesOf(a), inA);
}

// A symbol forwarded by binding: undo removes a recorded null target and
// clears both bits; redo sets them and the target again.
TEST(ZaDbUndoRecords, ForwardedSymbolBitsAndTarget) {
  UndoEntityFixture f;
  const ZaDbObjectId symbol = f.db->addLayer(L"x|L"), target = f.db->addLayer(L"L");
  ZaDbStub* stub = symbol;
  constexpr std::uint32_t bits = ZaDbStub::kStubRedirected | ZaDbStub::kStubBindForwarded;
  f.db->startUndoRecord();
  writeXbindSymbolUndo(f.db.get(), symbol);
  stub->setFlag(bits, true);
  stub->setData(ZaDbStub::kStubAuxRedirect, static_cast<ZaDbStub*>(target));
  f.db->undo();
  EXPECT_FALSE(stub->hasFlag(ZaDbStub::kStubRedirected));
  EXPECT_FALSE(stub->hasFlag(ZaDbStub::kStubBindForwarded));
  EXPECT_EQ(stub->redirectTarget(), nullptr);
  f.db->redo();
  EXPECT_TRUE(stub->hasFlag(ZaDbStub::kStubRedirected) && stub->hasFlag(ZaDbStub::kStubBindForwarded));
  EXPECT_EQ(stub->redirectTarget(), static_cast<ZaDbStub*>(target));
}

// The saved id map: an empty one is two numbers, a text and the null
// handle; pairs come back with their flags and a redirected key is
// redirected again.
TEST(ZaDbUndoRecords, SavedIdMapRoundTrip) {
  UndoEntityFixture f;
  ZaSmartPtr<ZaDbUndoFilerImpl> filer = ZaDbUndoFilerImpl::createObject(f.db.get());
  ZaSmartPtr<ZaDbIdMappingImpl> empty = ZaDbIdMappingImpl::createObject();
  zadbSaveIdMap(empty.get(), filer.get());
  EXPECT_EQ(filer->tell(), 4 + 4 + 2 + 8);

  const ZaDbObjectId k1 = f.db->addLayer(L"k1"), v1 = f.db->addLayer(L"v1"), k2 = f.db->addLayer(L"k2");
  const ZaDbObjectId block = f.db->addBlock(L"XREF");
  ZaSmartPtr<ZaDbIdMappingImpl> map = ZaDbIdMappingImpl::createObject();
  map->setDeepCloneContext(ZaDb::kCloneXrefBind);
  map->setDuplicateRecordCloning(ZaDb::DuplicateRecordCloning(2));
  map->setInsertingXrefBlockId(block);
  map->assign(ZaDbIdPair(k1, v1, true, false));
  map->assign(ZaDbIdPair(k2, ZaDbObjectId(), false, true));
  static_cast<ZaDbStub*>(k1)->setFlag(ZaDbStub::kStubRedirected, true);
  filer->seek(0, ZaDb::kSeekFromStart);
  zadbSaveIdMap(map.get(), filer.get());
  static_cast<ZaDbStub*>(k1)->setFlag(ZaDbStub::kStubRedirected, false);
  static_cast<ZaDbStub*>(k2)->setFlag(ZaDbStub::kStubRedirected, true);

  filer->seek(0, ZaDb::kSeekFromStart);
  ZaSmartPtr<ZaDbIdMapping> back;
  zadbRestoreIdMap(back, filer.get(), f.db.get(), nullptr);
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back->deepCloneContext(), ZaDb::kCloneXrefBind);
  EXPECT_EQ(back->duplicateRecordCloning(), ZaDb::DuplicateRecordCloning(2));
  EXPECT_EQ(back->insertingXrefBlockId(), block);
  EXPECT_EQ(back->origDb(), f.db.get());
  ZaDbIdPair p1(k1), p2(k2);
  ASSERT_TRUE(back->compute(p1));
  ASSERT_TRUE(back->compute(p2));
  EXPECT_EQ(p1.value(), v1);
  EXPECT_TRUE(p1.isCloned());
  EXPECT_FALSE(p1.isOwnerXlated());
  EXPECT_TRUE(p2.value().isNull());
  EXPECT_TRUE(p2.isOwnerXlated());
  EXPECT_TRUE(static_cast<ZaDbStub*>(k1)->hasFlag(ZaDbStub::kStubRedirected));
  EXPECT_FALSE(static_cast<ZaDbStub*>(k2)->hasFlag(ZaDbStub::kStubRedirected));
}

// Kinds without a meaning read nothing more: the record written after
// them in the same step is still replayed.
TEST(ZaDbUndoRecords, UnusedKindReadsNothing) {
  UndoEntityFixture f;
  ZaDbDatabase* db = f.db.get();
  db->startUndoRecord();
  zaDbSetCurrentVersion(db, ZaDb::kDHL_1800, ZaDb::kMReleaseCurrent);
  zaDbStartDbUndoRecord(db, 300);
  zaDbStartDbUndoRecord(db, 460);
  db->undo();
  EXPECT_EQ(zaDbCurrentVersion(db), ZaDb::kDHL_CURRENT);
}

}  // namespace zatest_ZaDbUndoRecordsTest
