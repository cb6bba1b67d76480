// External-reference state of block records: the status from the record's
// marks, the attached drawing (base point, units, iteration, drawing,
// explode, compound ids inside it, multi-threaded mode), the path and the
// queries over the list of block references.
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/entity/ZaDbCompoundObjectId.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbBlockXrefStateTest {

ZaDbObjectId reference(EntityFixture& f, const ZaDbObjectId& block, const ZaDbObjectId& owner = ZaDbObjectId()) {
  ZaDbBlockReference* ref = new ZaDbBlockReference;
  ref->setBlockTableRecord(block);
  return f.db->append(owner.isNull() ? f.db->modelSpaceId() : owner, ref);
}

/// An external reference's drawing: one line from (7,0,0) to (8,0,0) in its
/// model space, base point (1,2,3), millimetres.
ZaSmartPtr<EntityTestDb> xrefDrawing() {
  ZaSmartPtr<EntityTestDb> xref(new EntityTestDb, kZaRxObjAttach);
  EntTestLine* line = new EntTestLine;
  line->start = ZaGePoint3d(7, 0, 0);
  line->end = ZaGePoint3d(8, 0, 0);
  xref->append(xref->modelSpaceId(), line);
  ZaDbDatabaseImpl::getImpl(xref.get())->setINSBASE(ZaGePoint3d(1, 2, 3));
  ZaDbDatabaseImpl::getImpl(xref.get())->setINSUNITS(ZaDb::kUnitsMillimeters);
  return xref;
}

// The status follows its marks in order of precedence: unloaded before
// resolved, resolved before file-not-found, an xref nobody references is
// "unreferenced".
TEST(ZaDbBlockXrefState, StatusFromMarks) {
  struct Row {
    const char* name;
    bool xref, unloaded, resolved, notFound, referenced, hasReference;
    int status;
  };
  const Row cases[] = {
      {"plain block", false, true, true, false, false, true, 0},
      {"unloaded and resolved", true, true, true, false, false, false, 2},
      {"resolved", true, false, true, true, false, false, 1},
      {"file not found", true, false, false, true, false, false, 4},
      {"unreferenced", true, false, false, false, false, false, 3},
      {"marked referenced", true, false, false, false, true, false, 5},
      {"with a reference", true, false, false, false, false, true, 5},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(c.name);
    EntityFixture f;
    ZaDbObjectId block = f.db->addBlock(L"X");
    if (c.hasReference) reference(f, block);
    ZaSmartPtr<ZaDbBlockTableRecord> record = f.write<ZaDbBlockTableRecord>(block);
    ZaDbBlockTableRecordImpl* impl = record->blockImpl();
    impl->setXRef(c.xref);
    impl->setXrefUnloaded(c.unloaded);
    impl->setFlagBit(ZaDbSymbolTableRecordImpl::kResolved, c.resolved);
    impl->setXrefFileNotFound(c.notFound);
    impl->setFlagBit(ZaDbSymbolTableRecordImpl::kReferenced, c.referenced);
    EXPECT_EQ(record->xrefStatus(), c.status);
    EXPECT_EQ(record->isFromExternalReference(), c.xref);
    EXPECT_EQ(record->isUnloaded(), c.unloaded);
  }
}

// Each status set through the helper reads back.
TEST(ZaDbBlockXrefState, SetStatusReadsBack) {
  EntityFixture f;
  ZaSmartPtr<ZaDbBlockTableRecord> record = f.write<ZaDbBlockTableRecord>(f.db->addBlock(L"X"));
  for (int status = 0; status <= 5; ++status) {
    SCOPED_TRACE(status);
    record->setXrefStatus(status);
    EXPECT_EQ(record->xrefStatus(), status);
  }
}

// Attaching takes the drawing's base point and units over and marks the
// block resolved (clearing unresolved); the block then walks and draws the
// drawing's model space. Detaching clears resolved and unresolved again.
TEST(ZaDbBlockXrefState, AttachedDrawingIsWalkedAndDrawn) {
  EntityFixture f;
  ZaSmartPtr<EntityTestDb> xref = xrefDrawing();
  ZaDbObjectId block = f.db->addBlock(L"X");
  f.db->append(block, new EntTestLine);  // what the host's copy holds is not shown
  ZaDbObjectId refId = reference(f, block);
  {
    ZaSmartPtr<ZaDbBlockTableRecord> record = f.write<ZaDbBlockTableRecord>(block);
    record->setXrefStatus(5);
  }
  ZaSmartPtr<ZaDbBlockTableRecord> record = f.read<ZaDbBlockTableRecord>(block);
  ZaDbBlockTableRecordImpl::setXRefDatabase(record.get(), xref.get());
  EXPECT_EQ(record->xrefDatabase(), xref.get());
  EXPECT_EQ(record->xrefStatus(), 1);
  EXPECT_FALSE(record->blockImpl()->isXrefUnresolved());
  EXPECT_EQ(record->origin(), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(record->blockImpl()->m_insertUnits, std::int16_t(ZaDb::kUnitsMillimeters));
  auto it = record->newIterator();
  ASSERT_FALSE(it->done());
  EXPECT_EQ(it->objectId().database(), xref.get());
  record = nullptr;

  GiDrawRecorder rec;
  rec.drawTop(f.read<ZaDbBlockReference>(refId).get());
  const std::vector<std::string> lines = rec.geometryLines();
  ASSERT_EQ(lines.size(), 1u);
  // The block's base point (1,2,3) moves the line to (6,-2,-3).
  EXPECT_NE(lines[0].find("6,-2,-3"), std::string::npos) << lines[0];

  record = f.read<ZaDbBlockTableRecord>(block);
  ZaDbBlockTableRecordImpl::setXRefDatabase(record.get(), nullptr);
  EXPECT_EQ(record->xrefDatabase(), nullptr);
  EXPECT_EQ(record->xrefStatus(), 5);
}

// A compound id whose leaf lies inside the external reference resolves to
// the object of its handle in the attached drawing, and to null without it.
TEST(ZaDbBlockXrefState, CompoundIdInsideReference) {
  EntityFixture f;
  ScopedRxClass<ZaDbCompoundObjectId> compound;
  ScopedRxClass<ZaDbCompoundObjectIdImpl> compoundImpl;
  ScopedRxClass<ZaDbImpBlockRefPathObjectId> path;
  ZaSmartPtr<EntityTestDb> xref = xrefDrawing();
  ZaDbObjectId block = f.db->addBlock(L"X");
  ZaDbObjectId refId = reference(f, block);
  f.write<ZaDbBlockTableRecord>(block)->setXrefStatus(5);
  ZaDbObjectId inside = xref->append(xref->modelSpaceId(), new EntTestLine);
  ZaArray<ZaDbObjectId> ids;
  ids.append(refId);
  ids.append(inside);
  ZaDbCompoundObjectId id;
  id.setFullPath(ids, f.db.get());
  EXPECT_TRUE(id.leafId().isNull());
  ZaDbBlockTableRecordImpl::setXRefDatabase(f.read<ZaDbBlockTableRecord>(block).get(), xref.get());
  EXPECT_EQ(id.leafId(), inside);
}

// A path other than the current one clears the file-not-found mark.
TEST(ZaDbBlockXrefState, PathChangeClearsFileNotFound) {
  EntityFixture f;
  ZaSmartPtr<ZaDbBlockTableRecord> record = f.write<ZaDbBlockTableRecord>(f.db->addBlock(L"X"));
  record->setPathName(L"a.dwg");
  record->setXrefStatus(4);
  record->setPathName(L"a.dwg");
  EXPECT_EQ(record->xrefStatus(), 4);
  record->setPathName(L"b.dwg");
  EXPECT_EQ(record->xrefStatus(), 3);
}

// Nested ids: appended again when listed, the first equal one removed.
TEST(ZaDbBlockXrefState, NestedReferenceIds) {
  EntityFixture f;
  ZaDbObjectId a = f.db->addBlock(L"A"), b = f.db->addBlock(L"B");
  ZaSmartPtr<ZaDbBlockTableRecord> record = f.write<ZaDbBlockTableRecord>(f.db->addBlock(L"X"));
  ZaDbBlockTableRecordImpl::addNestedXrefId(record.get(), a);
  ZaDbBlockTableRecordImpl::addNestedXrefId(record.get(), b);
  ZaDbBlockTableRecordImpl::addNestedXrefId(record.get(), a);
  ZaDbBlockTableRecordImpl::removeNestedXrefId(record.get(), a);
  EXPECT_EQ(ZaDbBlockTableRecordImpl::getNestedXrefIds(record.get()), (std::vector<ZaDbObjectId>{b, a}));
  ZaDbBlockTableRecordImpl::clearNestedXrefIds(record.get());
  EXPECT_TRUE(ZaDbBlockTableRecordImpl::getNestedXrefIds(record.get()).empty());
}

// Block A is referenced in model space and in block B, which model space
// references: the indirect walk gives A's and B's references, an erased
// one of B left out; the erased list holds just it.
TEST(ZaDbBlockXrefState, IndirectAndErasedReferences) {
  EntityFixture f;
  ZaDbObjectId a = f.db->addBlock(L"A"), b = f.db->addBlock(L"B");
  ZaDbObjectId inModel = reference(f, a), inB = reference(f, a, b);
  ZaDbObjectId bInModel = reference(f, b), bGone = reference(f, b);
  f.write<ZaDbBlockReference>(bGone)->erase(true);
  ZaSmartPtr<ZaDbBlockTableRecord> recA = f.read<ZaDbBlockTableRecord>(a);
  EXPECT_EQ(recA->getBlockReferenceIds(), (std::vector<ZaDbObjectId>{inModel, inB}));
  EXPECT_EQ(recA->getBlockReferenceIds(false), (std::vector<ZaDbObjectId>{inModel, inB, bInModel}));
  ZaSmartPtr<ZaDbBlockTableRecord> recB = f.read<ZaDbBlockTableRecord>(b);
  EXPECT_EQ(recB->getBlockReferenceIds(), std::vector<ZaDbObjectId>{bInModel});
  EXPECT_TRUE(recA->getErasedBlockReferenceIds().empty());
}

struct NewDrawingRuntime : CoreRuntime {
  NewDrawingClasses drawing;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

// The drawing attached to a block of a new drawing follows its host into
// and out of the multi-threaded drawing mode; the dead-end block is made
// once and again after it is erased.
TEST(ZaDbBlockXrefState, ModeFollowsHostAndDeadEndBlock) {
  NewDrawingRuntime rt;
  ZaSmartPtr<ZaDbDatabase> host = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbDatabase> xref = rt.host.createDatabase(true);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(host.get());
  const ZaDbObjectId block = impl->deadendXrefBlock(host.get());
  EXPECT_EQ(impl->deadendXrefBlock(host.get()), block);
  {
    ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::cast(block.safeOpenObject(ZaDb::kForWrite).get());
    EXPECT_TRUE(record->isAnonymous());
    record->setXrefStatus(5);
    ZaDbBlockTableRecordImpl::setXRefDatabase(record.get(), xref.get());
  }
  host->setMultiThreadedMode(ZaDb::kMTRendering);
  EXPECT_EQ(xref->multiThreadedMode(), ZaDb::kMTRendering);
  host->setMultiThreadedMode(ZaDb::kSTMode);
  EXPECT_EQ(xref->multiThreadedMode(), ZaDb::kSTMode);
  host->setMultiThreadedMode(ZaDb::kMTLoading);
  EXPECT_EQ(xref->multiThreadedMode(), ZaDb::kSTMode);
  host->setMultiThreadedMode(ZaDb::kSTMode);
  ZaSmartPtr<ZaDbObject>(block.safeOpenObject(ZaDb::kForWrite))->erase(true);
  EXPECT_NE(impl->deadendXrefBlock(host.get()), block);
}

}  // namespace zatest_ZaDbBlockXrefStateTest
