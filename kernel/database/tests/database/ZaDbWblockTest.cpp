// Wblock of a drawing, a block or a list of entities into a new database,
// and of a list into a database the caller holds: what lands in which
// space, which records come along, the base point, the UCS and the
// notices.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/database/ZaDbCoreModule.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/draworder/ZaDbSortentsTable.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/filing/ZaDbCloneFilers.h"
#include "database/object/ZaDbClone.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaRxEvent.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbWblockTest {

/// The core module (every class of the library) and a new metric drawing.
struct WblockRuntime {
  ScopedRxRuntime rt;
  ZaRxModule* core = zarxLoadDbCoreModuleInternal();
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> source = host.createDatabase(true, ZaDb::kMetric);
  ~WblockRuntime() {
    source = nullptr;
    zarxDynamicLinker()->unloadModule(L"KV_DbCore.dll");
  }

  ZaDbObjectId addLayer(const wchar_t* name) {
    ZaSmartPtr<ZaDbSymbolTable> table =
        ZaDbSymbolTable::cast(source->getLayerTableId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbLayerTableRecord> layer(new ZaDbLayerTableRecord, kZaRxObjAttach);
    layer->setName(name);
    return table->add(layer.get());
  }
  ZaDbObjectId addBlock(const wchar_t* name, const ZaGePoint3d& origin = ZaGePoint3d::kOrigin) {
    ZaSmartPtr<ZaDbSymbolTable> table =
        ZaDbSymbolTable::cast(source->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
    block->setName(name);
    block->setOrigin(origin);
    return table->add(block.get());
  }
  /// A reference to `block` at `at` on `layer`, appended to `owner`.
  static ZaDbObjectId addReference(const ZaDbObjectId& owner, const ZaDbObjectId& block, const ZaGePoint3d& at,
                                   const ZaDbObjectId& layer) {
    ZaSmartPtr<ZaDbBlockTableRecord> space = ZaDbBlockTableRecord::cast(owner.safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
    ref->setDatabaseDefaults(owner.database());
    ref->setBlockTableRecord(block);
    ref->setPosition(at);
    ref->setLayer(layer);
    return space->appendZaDbEntity(ref.get());
  }
  static std::vector<ZaSmartPtr<ZaDbBlockReference>> referencesIn(const ZaDbObjectId& blockId) {
    std::vector<ZaSmartPtr<ZaDbBlockReference>> refs;
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(blockId.safeOpenObject().get());
    for (auto it = block->newIterator(); !it->done(); it->step())
      refs.push_back(ZaDbBlockReference::cast(it->objectId().safeOpenObject().get()));
    return refs;
  }
};

/// The order of the copy's notices.
class NoticeLog : public ZaRxEventReactor {
 public:
  std::vector<std::string> heard;
  void wblockNotice(ZaDbDatabase*) override { heard.push_back("wblockNotice"); }
  void beginWblock(ZaDbDatabase*, ZaDbDatabase*, const ZaGePoint3d&) override { heard.push_back("beginWblock(point)"); }
  void beginWblock(ZaDbDatabase*, ZaDbDatabase*, const ZaDbObjectId&) override { heard.push_back("beginWblock(block)"); }
  void beginWblock(ZaDbDatabase*, ZaDbDatabase*) override { heard.push_back("beginWblock"); }
  bool refuseOther = false;
  bool refuseWithStdError = false;
  void otherWblock(ZaDbDatabase*, ZaDbIdMapping&, ZaDbDatabase*) override {
    heard.push_back("otherWblock");
    if (refuseWithStdError) throw std::runtime_error("refused");
    if (refuseOther) throw ZaError(eVetoed);
  }
  void abortWblock(ZaDbDatabase*) override { heard.push_back("abortWblock"); }
  void endWblock(ZaDbDatabase*) override { heard.push_back("endWblock"); }
  void beginDeepClone(ZaDbDatabase*, ZaDbIdMapping&) override { heard.push_back("beginDeepClone"); }
  void beginDeepCloneXlation(ZaDbIdMapping&) override { heard.push_back("beginDeepCloneXlation"); }
  void abortDeepClone(ZaDbIdMapping&) override { heard.push_back("abortDeepClone"); }
  void endDeepClone(ZaDbIdMapping&) override { heard.push_back("endDeepClone"); }
};

/// The log on the core module's event source for a scope.
struct ScopedNoticeLog {
  ZaStaticRxObject<NoticeLog> log;
  ScopedNoticeLog() { zarxEvent()->addReactor(&log); }
  ~ScopedNoticeLog() { zarxEvent()->removeReactor(&log); }
};

// A block with two references on a layer of its own becomes the model
// space of a new drawing: both entities, the layer and the referenced block
// come over with ids of the new drawing, the block's origin is INSBASE and
// the block itself is no record there. Catches entities left pointing into
// the source, the written block kept as a second copy and INSBASE ignored.
TEST(ZaDbWblock, BlockBecomesModelSpace) {
  WblockRuntime rt;
  const ZaDbObjectId layer = rt.addLayer(L"Walls");
  const ZaDbObjectId bolt = rt.addBlock(L"Bolt");
  const ZaDbObjectId part = rt.addBlock(L"Part", {5, 6, 0});
  rt.addReference(part, bolt, {1, 0, 0}, layer);
  rt.addReference(part, bolt, {2, 0, 0}, layer);
  rt.addReference(rt.source->modelSpaceId(), part, {9, 9, 0}, layer);

  ZaSmartPtr<ZaDbDatabase> out = rt.source->wblock(part);
  ASSERT_FALSE(out.isNull());
  EXPECT_EQ(out->numActiveTransactions(), 0);
  const auto refs = rt.referencesIn(out->modelSpaceId());
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_TRUE(refs[0]->position().isEqualTo(ZaGePoint3d(1, 0, 0)));
  EXPECT_TRUE(refs[1]->position().isEqualTo(ZaGePoint3d(2, 0, 0)));
  EXPECT_EQ(refs[0]->layerId(), out->layerIdOf(L"Walls"));
  EXPECT_EQ(refs[0]->layerId().database(), out.get());
  EXPECT_EQ(refs[0]->blockTableRecord(), out->blockIdOf(L"Bolt"));
  EXPECT_FALSE(refs[0]->blockTableRecord().isNull());
  EXPECT_TRUE(out->blockIdOf(L"Part").isNull());
  EXPECT_TRUE(out->getINSBASE().isEqualTo(ZaGePoint3d(5, 6, 0)));
  EXPECT_EQ(rt.referencesIn(rt.source->modelSpaceId()).size(), 1u);
}

// A paper-space block fills the new drawing's paper space and leaves its
// model space empty; another block fills model space. Catches the two
// spaces swapped.
TEST(ZaDbWblock, PaperSpaceBlockFillsPaperSpace) {
  WblockRuntime rt;
  const ZaDbObjectId bolt = rt.addBlock(L"Bolt");
  rt.addReference(rt.source->paperSpaceId(), bolt, {4, 4, 0}, rt.source->layerIdOf(L"0"));
  ZaSmartPtr<ZaDbDatabase> out = rt.source->wblock(rt.source->paperSpaceId());
  EXPECT_TRUE(rt.referencesIn(out->modelSpaceId()).empty());
  const auto refs = rt.referencesIn(out->paperSpaceId());
  ASSERT_EQ(refs.size(), 1u);
  EXPECT_TRUE(refs[0]->position().isEqualTo(ZaGePoint3d(4, 4, 0)));
  EXPECT_EQ(refs[0]->blockTableRecord(), out->blockIdOf(L"Bolt"));
}

// Listed entities land in model space with the base point as INSBASE and
// TILEMODE on, whatever the source's; an entity of another drawing stops
// the wblock before any notice or database. Catches a late check that
// leaves a half-made drawing and a result in paper space mode.
TEST(ZaDbWblock, ListedEntities) {
  WblockRuntime rt;
  const ZaDbObjectId bolt = rt.addBlock(L"Bolt");
  const ZaDbObjectId layer = rt.addLayer(L"Walls");
  ZaArray<ZaDbObjectId> ids;
  ids.append(rt.addReference(rt.source->modelSpaceId(), bolt, {1, 0, 0}, layer));
  rt.addReference(rt.source->modelSpaceId(), bolt, {7, 0, 0}, layer);
  ids.append(rt.addReference(rt.source->modelSpaceId(), bolt, {2, 0, 0}, layer));
  ZaSmartPtr<ZaDbDatabase> other = rt.host.createDatabase(true, ZaDb::kMetric);
  {
    ScopedNoticeLog notices;
    ZaArray<ZaDbObjectId> foreign = ids;
    foreign.append(other->layerIdOf(L"0"));
    EXPECT_ZA_ERROR(rt.source->wblock(foreign, ZaGePoint3d(3, 4, 0)), eIllegalEntityType);
    EXPECT_TRUE(notices.log.heard.empty());
  }
  rt.source->setTILEMODE(false);
  ZaSmartPtr<ZaDbDatabase> out = rt.source->wblock(ids, ZaGePoint3d(3, 4, 0));
  const auto refs = rt.referencesIn(out->modelSpaceId());
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_TRUE(refs[0]->position().isEqualTo(ZaGePoint3d(1, 0, 0)));
  EXPECT_TRUE(refs[1]->position().isEqualTo(ZaGePoint3d(2, 0, 0)));
  EXPECT_EQ(refs[1]->layerId(), out->layerIdOf(L"Walls"));
  EXPECT_TRUE(out->getINSBASE().isEqualTo(ZaGePoint3d(3, 4, 0)));
  EXPECT_TRUE(out->getTILEMODE());
  EXPECT_EQ(out->numActiveTransactions(), 0);
}

// The source's current UCS: the world system moves nothing; another one
// moves every model-space entity of a whole-drawing or list wblock into
// its UCS coordinates, ((p - origin) . x, (p - origin) . y); a block's
// wblock never moves. Catches the matrix inverted and the block form
// transformed.
TEST(ZaDbWblock, CurrentUcsBecomesWorld) {
  const struct {
    const char* name;
    ZaGePoint3d origin;
    ZaGeVector3d x, y;
    ZaGePoint3d expected;
  } cases[] = {
      {"world", ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, {1, 2, 0}},
      {"shifted", {10, 0, 0}, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, {-9, 2, 0}},
      {"turned", ZaGePoint3d::kOrigin, ZaGeVector3d::kYAxis, -ZaGeVector3d::kXAxis, {2, -1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WblockRuntime rt;
    const ZaDbObjectId bolt = rt.addBlock(L"Bolt");
    ZaArray<ZaDbObjectId> ids;
    ids.append(rt.addReference(rt.source->modelSpaceId(), bolt, {1, 2, 0}, rt.source->layerIdOf(L"0")));
    rt.addReference(bolt, rt.addBlock(L"Nut"), {1, 2, 0}, rt.source->layerIdOf(L"0"));
    rt.source->setCurrentUCS(c.origin, c.x, c.y);
    for (ZaSmartPtr<ZaDbDatabase> out : {rt.source->wblock(ids, ZaGePoint3d::kOrigin), rt.source->wblock()}) {
      const auto refs = rt.referencesIn(out->modelSpaceId());
      ASSERT_EQ(refs.size(), 1u);
      EXPECT_TRUE(refs[0]->position().isEqualTo(c.expected));
    }
    const auto inBlock = rt.referencesIn(rt.source->wblock(bolt)->modelSpaceId());
    ASSERT_EQ(inBlock.size(), 1u);
    EXPECT_TRUE(inBlock[0]->position().isEqualTo(ZaGePoint3d(1, 2, 0)));
  }
}

// The whole drawing: both spaces, the blocks and layers, and the notices of
// a new database in their order. Catches a space left out and an end
// notice sent before translation.
TEST(ZaDbWblock, WholeDrawing) {
  WblockRuntime rt;
  const ZaDbObjectId bolt = rt.addBlock(L"Bolt");
  rt.addReference(rt.source->modelSpaceId(), bolt, {1, 0, 0}, rt.addLayer(L"Walls"));
  rt.addReference(rt.source->paperSpaceId(), bolt, {2, 0, 0}, rt.source->layerIdOf(L"0"));
  ScopedNoticeLog notices;
  ZaSmartPtr<ZaDbDatabase> out = rt.source->wblock();
  EXPECT_EQ(rt.referencesIn(out->modelSpaceId()).size(), 1u);
  EXPECT_EQ(rt.referencesIn(out->paperSpaceId()).size(), 1u);
  EXPECT_FALSE(out->blockIdOf(L"Bolt").isNull());
  EXPECT_FALSE(out->layerIdOf(L"Walls").isNull());
  const std::vector<std::string> expected = {"wblockNotice",          "beginDeepClone", "beginWblock",
                                             "otherWblock",           "beginDeepCloneXlation",
                                             "endDeepClone",          "endWblock"};
  EXPECT_EQ(notices.log.heard, expected);
}

// The layers of external references come along with a whole drawing
// exactly when VISRETAIN is on, though nothing uses them; an unused layer
// of the drawing's own never does.
TEST(ZaDbWblock, VisretainBringsReferenceLayers) {
  for (const bool visretain : {true, false}) {
    WblockRuntime rt;
    const ZaDbObjectId reference = rt.addBlock(L"X");
    ZaSmartPtr<ZaDbSymbolTableRecord> layer =
        ZaDbSymbolTableRecord::cast(rt.addLayer(L"X|L").safeOpenObject(ZaDb::kForWrite).get());
    layer->setXrefBlockId(reference);
    layer = nullptr;
    rt.addLayer(L"Unused");
    rt.source->setVISRETAIN(visretain);
    ZaSmartPtr<ZaDbDatabase> out = rt.source->wblock();
    EXPECT_EQ(out->layerIdOf(L"X|L").isNull(), !visretain) << visretain;
    EXPECT_TRUE(out->layerIdOf(L"Unused").isNull());
  }
}

// Into a drawing the caller holds: the entities land in its model space,
// its own layer of the same name stays under the ignore rule, INSBASE is
// the base point, and the notices carry the base point. Catches the
// destination's records overwritten and a missing transaction end.
TEST(ZaDbWblock, IntoExistingDatabase) {
  WblockRuntime rt;
  const ZaDbObjectId walls = rt.addLayer(L"Walls");
  ZaArray<ZaDbObjectId> ids;
  ids.append(rt.addReference(rt.source->modelSpaceId(), rt.addBlock(L"Bolt"), {1, 0, 0}, walls));
  ZaSmartPtr<ZaDbDatabase> dest = rt.host.createDatabase(true, ZaDb::kMetric);
  ZaSmartPtr<ZaDbSymbolTable> layers =
      ZaDbSymbolTable::cast(dest->getLayerTableId().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbLayerTableRecord> own(new ZaDbLayerTableRecord, kZaRxObjAttach);
  own->setName(L"Walls");
  const ZaDbObjectId destWalls = layers->add(own.get());
  layers = nullptr;
  own = nullptr;
  ScopedNoticeLog notices;
  rt.source->wblock(dest.get(), ids, ZaGePoint3d(5, 0, 0), ZaDb::kDrcIgnore);
  const auto refs = rt.referencesIn(dest->modelSpaceId());
  ASSERT_EQ(refs.size(), 1u);
  EXPECT_EQ(refs[0]->layerId(), destWalls);
  EXPECT_EQ(refs[0]->blockTableRecord(), dest->blockIdOf(L"Bolt"));
  EXPECT_TRUE(dest->getINSBASE().isEqualTo(ZaGePoint3d(5, 0, 0)));
  EXPECT_EQ(dest->numActiveTransactions(), 0);
  const std::vector<std::string> expected = {"beginDeepClone", "beginWblock(point)", "otherWblock",
                                             "beginDeepCloneXlation", "endDeepClone", "endWblock"};
  EXPECT_EQ(notices.log.heard, expected);
}

// A model space whose draw order moved one entity to the bottom keeps
// that order in the new drawing, for the whole drawing and for a list that
// leaves one entity out. Catches the order lost, or entities that were not
// copied still named in it.
TEST(ZaDbWblock, DrawOrderComesAlong) {
  WblockRuntime rt;
  const ZaDbObjectId bolt = rt.addBlock(L"Bolt");
  ZaArray<ZaDbObjectId> all;
  for (double x : {1.0, 2.0, 3.0, 4.0})
    all.append(rt.addReference(rt.source->modelSpaceId(), bolt, {x, 0, 0}, rt.source->layerIdOf(L"0")));
  {
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(rt.source->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbSortentsTable> order = space->getSortentsTable(true);
    order->upgradeOpen();
    ZaArray<ZaDbObjectId> third;
    third.append(all[2]);
    order->moveToBottom(third);
  }
  ZaArray<ZaDbObjectId> some;
  for (int i : {0, 2, 3}) some.append(all[i]);
  const struct {
    const char* name;
    ZaSmartPtr<ZaDbDatabase> out;
    std::vector<double> expected;
  } cases[] = {{"whole", rt.source->wblock(), {3, 1, 2, 4}},
               {"list", rt.source->wblock(some, ZaGePoint3d::kOrigin), {3, 1, 4}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(c.out->modelSpaceId().safeOpenObject().get());
    ZaSmartPtr<ZaDbSortentsTable> order = space->getSortentsTable(false);
    ASSERT_FALSE(order.isNull());
    ZaArray<ZaDbObjectId> drawn;
    order->getFullDrawOrder(drawn);
    std::vector<double> xs;
    for (const ZaDbObjectId& id : drawn)
      xs.push_back(ZaDbBlockReference::cast(id.safeOpenObject().get())->position().x);
    EXPECT_EQ(xs, c.expected);
  }
}

// A receiver that refuses the copy at the start of translation: it hears
// the event source's rollback, then the copy's abort notices come, deep
// clone before wblock, and the error reaches the caller; the source keeps
// its entities. Catches a missing abort and notices in the wrong order.
TEST(ZaDbWblock, RefusedCopyIsAborted) {
  WblockRuntime rt;
  const ZaDbObjectId part = rt.addBlock(L"Part");
  rt.addReference(part, rt.addBlock(L"Bolt"), {1, 0, 0}, rt.source->layerIdOf(L"0"));
  ScopedNoticeLog notices;
  notices.log.refuseOther = true;
  EXPECT_ZA_ERROR(rt.source->wblock(part), eVetoed);
  const std::vector<std::string> expected = {"wblockNotice", "beginDeepClone", "beginWblock(block)", "otherWblock",
                                             "abortWblock",  "abortDeepClone", "abortWblock"};
  EXPECT_EQ(notices.log.heard, expected);
  EXPECT_EQ(rt.referencesIn(part).size(), 1u);
  EXPECT_EQ(rt.source->numActiveTransactions(), 0);

  // Into a drawing the caller holds, the refusal rolls that drawing back.
  ZaSmartPtr<ZaDbDatabase> dest = rt.host.createDatabase(true, ZaDb::kMetric);
  ZaArray<ZaDbObjectId> ids;
  ids.append(rt.addReference(rt.source->modelSpaceId(), part, {1, 0, 0}, rt.source->layerIdOf(L"0")));
  notices.log.heard.clear();
  EXPECT_ZA_ERROR(rt.source->wblock(dest.get(), ids, ZaGePoint3d::kOrigin, ZaDb::kDrcIgnore), eVetoed);
  const std::vector<std::string> intoExisting = {"beginDeepClone", "beginWblock(point)", "otherWblock",
                                                 "abortWblock",    "abortDeepClone",     "abortWblock"};
  EXPECT_EQ(notices.log.heard, intoExisting);
  EXPECT_EQ(dest->numActiveTransactions(), 0);
  EXPECT_TRUE(rt.referencesIn(dest->modelSpaceId()).empty());
  EXPECT_TRUE(dest->blockIdOf(L"Part").isNull());
}

// A receiver failing with an error of another kind than the kernel's gets
// the same rollback: the abort notices come and no transaction stays open
// in the drawing the caller holds. Catches guards that let only kernel
// errors abort.
TEST(ZaDbWblock, ForeignErrorAbortsTheCopyToo) {
  WblockRuntime rt;
  const ZaDbObjectId part = rt.addBlock(L"Part");
  ZaSmartPtr<ZaDbDatabase> dest = rt.host.createDatabase(true, ZaDb::kMetric);
  ZaArray<ZaDbObjectId> ids;
  ids.append(rt.addReference(rt.source->modelSpaceId(), part, {1, 0, 0}, rt.source->layerIdOf(L"0")));
  ScopedNoticeLog notices;
  notices.log.refuseWithStdError = true;
  EXPECT_THROW(rt.source->wblock(dest.get(), ids, ZaGePoint3d::kOrigin, ZaDb::kDrcIgnore), std::runtime_error);
  const std::vector<std::string> expected = {"beginDeepClone", "beginWblock(point)", "otherWblock",
                                             "abortWblock",    "abortDeepClone",     "abortWblock"};
  EXPECT_EQ(notices.log.heard, expected);
  EXPECT_EQ(dest->numActiveTransactions(), 0);
  EXPECT_TRUE(rt.referencesIn(dest->modelSpaceId()).empty());
}

// Every new drawing takes the source's current annotation scale, whatever
// the form. Catches the new drawing left at its first scale.
TEST(ZaDbWblock, CurrentAnnotationScaleComesAlong) {
  WblockRuntime rt;
  const ZaDbObjectId part = rt.addBlock(L"Part");
  ZaArray<ZaDbObjectId> ids;
  ids.append(rt.addReference(rt.source->modelSpaceId(), part, {1, 0, 0}, rt.source->layerIdOf(L"0")));
  ZaDbObjectContextCollection* scales = rt.source->objectContextManager()->contextCollection(
      ZaString(ZaDbFileLiterals::kAnnotationScalesCollection));
  ASSERT_NE(scales, nullptr);
  ZaSmartPtr<ZaDbAnnotationScale> half = ZaDbAnnotationScale::cast(scales->getContext(L"1:2").get());
  ASSERT_FALSE(half.isNull());
  rt.source->setCannoscale(half.get());
  for (ZaSmartPtr<ZaDbDatabase> out : {rt.source->wblock(), rt.source->wblock(part),
                                       rt.source->wblock(ids, ZaGePoint3d::kOrigin)}) {
    ZaSmartPtr<ZaDbAnnotationScale> current = out->cannoscale();
    ASSERT_FALSE(current.isNull());
    EXPECT_EQ(current->getName(), ZaString(L"1:2"));
  }
}

}  // namespace zatest_ZaDbWblockTest
