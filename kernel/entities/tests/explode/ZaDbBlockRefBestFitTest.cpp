// Best-fit extents of block references: measured on the exploded pieces in
// the caller's coordinate system, nested blocks included, cycles in damaged
// data ended.
#include <gtest/gtest.h>

#include <cmath>

#include "EntCurveTestSupport.h"
#include "gi/vectorizer/GiModule.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace zatest_ZaDbBlockRefBestFitTest {
/// The entities module's services without its class registration.
struct BestFitExplodeModule : ZaDbEntitiesModule {
  void initApp() override {}
  void uninitApp() override {}
};

/// Block "D" holding the diagonal line (0,0,0)-(1,1,0).
struct BestFitFixture : CurveFixture {
  ZaDbObjectId diagonal;
  BestFitFixture() {
    zagiInitialize();
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<BestFitExplodeModule>::createModule(L"KV_DbEntities.qx"),
                                       false);
    diagonal = db->addBlock(L"D");
    ZaSmartPtr<ZaDbLine> line = makeEnt<ZaDbLine>();
    line->setEndPoint(ZaGePoint3d(1, 1, 0));
    db->append(diagonal, line.detach());
  }
  ~BestFitFixture() {
    db = ZaSmartPtr<EntityTestDb>();
    zagiUninitialize();
  }
  /// A reference to `block` in `owner` (model space by default), turned by
  /// `rotation` and placed at `at`.
  ZaDbObjectId place(const ZaDbObjectId& block, double rotation, const ZaGePoint3d& at = ZaGePoint3d(),
                     ZaDbObjectId owner = ZaDbObjectId()) {
    ZaSmartPtr<ZaDbBlockReference> r = makeEnt<ZaDbBlockReference>();
    r->setBlockTableRecord(block);
    r->setRotation(rotation);
    r->setPosition(at);
    return db->append(owner.isNull() ? db->modelSpaceId() : owner, r.detach());
  }
  ZaResult bestFit(const ZaDbObjectId& ref, ZaGeExtents3d& ext, const ZaGeMatrix3d& m = ZaGeMatrix3d()) {
    ZaSmartPtr<ZaDbBlockReference> opened = ZaDbBlockReference::cast(ref.openObject(ZaDb::kForRead).get());
    return opened->geomExtentsBestFit(ext, m);
  }
};
}  // namespace zatest_ZaDbBlockRefBestFitTest
namespace zatest_ZaDbBlockRefBestFitTest {

// A diagonal turned by 45 degrees stands upright: its best-fit box has no
// width, where the block's box carried by the transform is 1.41 wide.
// Catches the block's box used instead of the pieces, `m` not applied, and
// nested references left out.
TEST(ZaDbBlockRefBestFit, TightBoxOfThePiecesInTheGivenSystem) {
  BestFitFixture f;
  const double r2 = std::sqrt(2.0), quarterPi = std::atan(1.0);
  const ZaDbObjectId ref = f.place(f.diagonal, quarterPi);
  ZaGeExtents3d loose, tight, moved;
  ASSERT_EQ(ZaDbBlockReference::cast(ref.openObject().get())->getGeomExtents(loose), eOk);
  EXPECT_NEAR(loose.maxPoint().x - loose.minPoint().x, r2, 1e-9);
  ASSERT_EQ(f.bestFit(ref, tight), eOk);
  EXPECT_NEAR(tight.maxPoint().x - tight.minPoint().x, 0.0, 1e-9);
  EXPECT_NEAR(tight.maxPoint().y, r2, 1e-9);
  ASSERT_EQ(f.bestFit(ref, moved, ZaGeMatrix3d::translation(ZaGeVector3d(5, 0, 0))), eOk);
  EXPECT_NEAR(moved.minPoint().x, 5.0, 1e-9);

  // An outer block holding the turned reference, placed at (10,0,0).
  const ZaDbObjectId outer = f.db->addBlock(L"Outer");
  f.place(f.diagonal, quarterPi, ZaGePoint3d(), outer);
  ZaGeExtents3d nested;
  ASSERT_EQ(f.bestFit(f.place(outer, 0, ZaGePoint3d(10, 0, 0)), nested), eOk);
  EXPECT_NEAR(nested.minPoint().x, 10.0, 1e-9);
  EXPECT_NEAR(nested.maxPoint().x, 10.0, 1e-9);
  EXPECT_NEAR(nested.maxPoint().y, r2, 1e-9);
}

// Catches endless recursion through a block that holds a reference to
// itself, and an empty block or a missing record reported as extents.
TEST(ZaDbBlockRefBestFit, CyclesAndEmptyBlocks) {
  BestFitFixture f;
  f.place(f.diagonal, 0, ZaGePoint3d(), f.diagonal);
  ZaGeExtents3d ext;
  ASSERT_EQ(f.bestFit(f.place(f.diagonal, 0), ext), eOk);
  EXPECT_NEAR(ext.maxPoint().x, 1.0, 1e-9);
  ZaGeExtents3d none;
  EXPECT_EQ(f.bestFit(f.place(f.db->addBlock(L"Empty"), 0), none), eInvalidExtents);
  EXPECT_EQ(f.bestFit(f.place(ZaDbObjectId(), 0), none), eInvalidExtents);
}

}  // namespace zatest_ZaDbBlockRefBestFitTest
