// The extents of a block relative to its base point, the layer check that
// leaves out entities of frozen or switched-off layers, and the drawing
// extents of model and paper space the database keeps in its header.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "gi/vectorizer/GiModule.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbBlockExtentsTest {
/// The entities module's explode services without its class registration.
struct ExtentsExplodeModule : ZaDbEntitiesModule {
  void initApp() override {}
  void uninitApp() override {}
};

struct ExtentsFixture : CurveFixture {
  ScopedRxClass<ZaDbLayerTableRecord> layerClass;
  ExtentsFixture() {
    zagiInitialize();
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<ExtentsExplodeModule>::createModule(L"KV_DbEntities.qx"),
                                       false);
  }
  ~ExtentsFixture() {
    db = ZaSmartPtr<EntityTestDb>();
    zagiUninitialize();
  }
  /// A layer record of the drawing, frozen or off as asked.
  ZaDbObjectId layer(bool frozen, bool off) {
    ZaSmartPtr<ZaDbLayerTableRecord> record = makeEnt<ZaDbLayerTableRecord>();
    record->setIsFrozen(frozen);
    record->setIsOff(off);
    return db->addZaDbObject(record.get());
  }
  ZaDbObjectId line(const ZaDbObjectId& block, const ZaGePoint3d& from, const ZaGePoint3d& to,
                    const ZaDbObjectId& layerId = ZaDbObjectId()) {
    ZaSmartPtr<ZaDbLine> l = makeEnt<ZaDbLine>();
    l->setStartPoint(from);
    l->setEndPoint(to);
    if (!layerId.isNull()) l->setLayer(layerId);
    return db->append(block, l.detach());
  }
  ZaDbObjectId place(const ZaDbObjectId& block, const ZaGePoint3d& at, const ZaDbObjectId& owner) {
    ZaSmartPtr<ZaDbBlockReference> r = makeEnt<ZaDbBlockReference>();
    r->setBlockTableRecord(block);
    r->setPosition(at);
    return db->append(owner, r.detach());
  }
  ZaResult plain(const ZaDbObjectId& block, ZaGeExtents3d& ext, unsigned options = 0) {
    return ZaDbBlockTableRecordImpl::getGeomExtents(read<ZaDbBlockTableRecord>(block).get(), ext, options);
  }
  ZaResult bestFit(const ZaDbObjectId& block, ZaGeExtents3d& ext, unsigned options = 0,
                   const ZaGeMatrix3d& m = ZaGeMatrix3d::kIdentity) {
    return ZaDbBlockTableRecordImpl::geomExtentsBestFit(read<ZaDbBlockTableRecord>(block).get(), ext, options, m);
  }
};
}  // namespace zatest_ZaDbBlockExtentsTest
namespace zatest_ZaDbBlockExtentsTest {

// A block based at (10,0,0) holding (10,0,0)-(20,5,0) measures (0,0,0)-
// (10,5,0) both ways; its reference at (100,0,0) still covers
// (100,0,0)-(110,5,0). Catches the base point left in the block's box, and
// the reference taking it off a second time.
TEST(ZaDbBlockExtents, RelativeToTheBasePoint) {
  ExtentsFixture f;
  const ZaDbObjectId block = f.db->addBlock(L"B", ZaGePoint3d(10, 0, 0));
  f.line(block, ZaGePoint3d(10, 0, 0), ZaGePoint3d(20, 5, 0));
  for (bool best : {false, true}) {
    SCOPED_TRACE(best ? "best fit" : "plain");
    ZaGeExtents3d ext;
    ASSERT_EQ(best ? f.bestFit(block, ext) : f.plain(block, ext), eOk);
    EXPECT_PT_NEAR(ext.minPoint(), ZaGePoint3d(0, 0, 0), 1e-9);
    EXPECT_PT_NEAR(ext.maxPoint(), ZaGePoint3d(10, 5, 0), 1e-9);
  }
  ZaGeExtents3d placed;
  const ZaDbObjectId ref = f.place(block, ZaGePoint3d(100, 0, 0), f.db->modelSpaceId());
  ASSERT_EQ(f.read<ZaDbBlockReference>(ref)->getGeomExtents(placed), eOk);
  EXPECT_PT_NEAR(placed.minPoint(), ZaGePoint3d(100, 0, 0), 1e-9);
  EXPECT_PT_NEAR(placed.maxPoint(), ZaGePoint3d(110, 5, 0), 1e-9);
  // Measured in a system moved by (0,7,0): the copy is measured, then
  // made relative to the base point.
  ZaGeExtents3d moved;
  ASSERT_EQ(f.bestFit(block, moved, 0, ZaGeMatrix3d::translation(ZaGeVector3d(0, 7, 0))), eOk);
  EXPECT_PT_NEAR(moved.minPoint(), ZaGePoint3d(0, 7, 0), 1e-9);
}

// The layer options as a table: a line on a plain layer, one on a frozen
// layer and one on a layer that is off. Catches the options ignored, one
// option doing the other's work, and a frozen layer counted when only
// layers that are off are left out.
TEST(ZaDbBlockExtents, LayerOptionsLeaveEntitiesOut) {
  struct Row {
    const char* name;
    unsigned options;
    double minX, maxX;
  };
  const Row cases[] = {
      {"no check", 0, 0, 3},
      {"frozen left out", ZaDbBTROptLayersCheck::kSkipFrozen, 0, 3},
      {"off left out", ZaDbBTROptLayersCheck::kSkipOff, 0, 2},
      {"both left out", 3, 0, 1},
      {"other bits ignored", 0x10, 0, 3},
  };
  ExtentsFixture f;
  const ZaDbObjectId block = f.db->addBlock(L"L");
  // x 0..1 on a plain layer, 2..3 on a layer that is off, and the only
  // line that rises (to y 1) on a frozen layer, x 1..2.
  f.line(block, ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0), f.layer(false, false));
  f.line(block, ZaGePoint3d(2, 0, 0), ZaGePoint3d(3, 0, 0), f.layer(false, true));
  const ZaDbObjectId frozen = f.layer(true, false);
  f.line(block, ZaGePoint3d(1, 0, 0), ZaGePoint3d(2, 1, 0), frozen);
  for (const Row& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    for (bool best : {false, true}) {
      ZaGeExtents3d ext;
      ASSERT_EQ(best ? f.bestFit(block, ext, c.options) : f.plain(block, ext, c.options), eOk);
      EXPECT_NEAR(ext.minPoint().x, c.minX, 1e-9);
      EXPECT_NEAR(ext.maxPoint().x, c.maxX, 1e-9);
      const bool frozenCounted = (c.options & 1) == 0;
      EXPECT_NEAR(ext.maxPoint().y, frozenCounted ? 1.0 : 0.0, 1e-9);
    }
  }
  // A block whose only entity is on a frozen layer has no extents with
  // frozen layers left out, and keeps them with layers that are off.
  const ZaDbObjectId lone = f.db->addBlock(L"Lone");
  f.line(lone, ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 0), frozen);
  ZaGeExtents3d ext;
  EXPECT_EQ(f.plain(lone, ext, ZaDbBTROptLayersCheck::kSkipFrozen), eInvalidExtents);
  EXPECT_EQ(f.bestFit(lone, ext, ZaDbBTROptLayersCheck::kSkipFrozen), eInvalidExtents);
  EXPECT_EQ(f.plain(lone, ext, ZaDbBTROptLayersCheck::kSkipOff), eOk);
}

// The check itself: no entity is refused, everything passes without a
// check, and a layer met again answers from the cache even after its
// record changed (one computation sees one state of each layer).
TEST(ZaDbBlockExtents, LayerCheckAnswersPerLayer) {
  ExtentsFixture f;
  const ZaDbObjectId frozen = f.layer(true, false), plain = f.layer(false, false);
  ZaSmartPtr<ZaDbLine> onFrozen = makeEnt<ZaDbLine>(), onPlain = makeEnt<ZaDbLine>();
  onFrozen->setLayer(frozen);
  onPlain->setLayer(plain);
  ZaDbBTROptLayersCheck none(0), skip(ZaDbBTROptLayersCheck::kSkipFrozen);
  EXPECT_FALSE(none.needCheck());
  EXPECT_TRUE(skip.needCheck());
  EXPECT_TRUE(none.check(onFrozen.get()));
  EXPECT_FALSE(none.check(static_cast<const ZaDbEntity*>(nullptr)));
  EXPECT_TRUE(none.check(static_cast<const ZaDbObject*>(f.read<ZaDbLayerTableRecord>(plain).get())));
  EXPECT_FALSE(skip.check(static_cast<const ZaDbObject*>(f.read<ZaDbLayerTableRecord>(plain).get())));
  EXPECT_FALSE(skip.check(onFrozen.get()));
  EXPECT_TRUE(skip.check(onPlain.get()));
  f.write<ZaDbLayerTableRecord>(frozen)->setIsFrozen(false);
  EXPECT_FALSE(skip.check(onFrozen.get()));
}

// A block holding a reference to itself ends: the inner measure of the
// block returns at once (plain), the reference's own guard ends the best
// fit; the output of a refused nested call is left as it was.
TEST(ZaDbBlockExtents, SelfReferenceEnds) {
  ExtentsFixture f;
  const ZaDbObjectId block = f.db->addBlock(L"Self");
  f.line(block, ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 0));
  f.place(block, ZaGePoint3d(5, 0, 0), block);
  ZaGeExtents3d plain, best;
  ASSERT_EQ(f.plain(block, plain), eOk);
  EXPECT_PT_NEAR(plain.maxPoint(), ZaGePoint3d(1, 1, 0), 1e-9);
  ASSERT_EQ(f.bestFit(block, best), eOk);
  EXPECT_NEAR(best.minPoint().x, 0.0, 1e-9);

  ZaSmartPtr<ZaDbBlockTableRecord> record = f.read<ZaDbBlockTableRecord>(block);
  record->blockImpl()->m_extentsInProgress = true;
  ZaGeExtents3d kept(ZaGePoint3d(7, 7, 7), ZaGePoint3d(8, 8, 8));
  EXPECT_EQ(record->getGeomExtents(kept), eInvalidExtents);
  EXPECT_PT_NEAR(kept.minPoint(), ZaGePoint3d(7, 7, 7), 1e-9);
  record->blockImpl()->m_extentsInProgress = false;
}

// EXTMIN/EXTMAX follow model space and PEXTMIN/PEXTMAX paper space,
// frozen layers left out and layers that are off counted; a space whose
// entities are all frozen, or an empty one, keeps its pair. Catches the
// spaces swapped, the frozen check missing and an empty space writing
// empty extents.
TEST(ZaDbBlockExtents, UpdateExtFillsTheHeader) {
  for (bool best : {false, true}) {
    SCOPED_TRACE(best ? "best fit" : "plain");
    ExtentsFixture f;
    const ZaGePoint3d unset = f.db->getEXTMIN();
    const ZaDbObjectId frozen = f.layer(true, false);
    f.line(f.db->modelSpaceId(), ZaGePoint3d(-50, 0, 0), ZaGePoint3d(500, 9, 0), frozen);
    f.db->updateExt(best);
    EXPECT_EQ(f.db->getEXTMIN(), unset);
    EXPECT_EQ(f.db->getPEXTMIN(), unset);

    f.line(f.db->modelSpaceId(), ZaGePoint3d(1, 2, 0), ZaGePoint3d(3, 4, 0));
    f.line(f.db->modelSpaceId(), ZaGePoint3d(0, 0, 0), ZaGePoint3d(-1, 1, 0), f.layer(false, true));
    f.line(f.db->paperSpaceId(), ZaGePoint3d(10, 10, 0), ZaGePoint3d(20, 15, 0));
    f.db->updateExt(best);
    EXPECT_PT_NEAR(f.db->getEXTMIN(), ZaGePoint3d(-1, 0, 0), 1e-9);
    EXPECT_PT_NEAR(f.db->getEXTMAX(), ZaGePoint3d(3, 4, 0), 1e-9);
    EXPECT_PT_NEAR(f.db->getPEXTMIN(), ZaGePoint3d(10, 10, 0), 1e-9);
    EXPECT_PT_NEAR(f.db->getPEXTMAX(), ZaGePoint3d(20, 15, 0), 1e-9);
  }
}

// A model space holding a reference to a block that holds itself gets
// its extents; the block is not measured without end.
TEST(ZaDbBlockExtents, UpdateExtThroughASelfReferencingBlock) {
  for (bool best : {false, true}) {
    SCOPED_TRACE(best ? "best fit" : "plain");
    ExtentsFixture f;
    const ZaDbObjectId block = f.db->addBlock(L"Self");
    f.line(block, ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 0));
    f.place(block, ZaGePoint3d(5, 0, 0), block);
    f.place(block, ZaGePoint3d(100, 0, 0), f.db->modelSpaceId());
    f.db->updateExt(best);
    EXPECT_NEAR(f.db->getEXTMIN().x, 100.0, 1e-9);
    EXPECT_GE(f.db->getEXTMAX().x, 101.0 - 1e-9);
  }
}

}  // namespace zatest_ZaDbBlockExtentsTest
