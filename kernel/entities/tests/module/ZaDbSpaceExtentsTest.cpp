// The drawn extents of a space, measured once while a scope lives: the
// converter's hatch density, page sizes and plot placement share one measure.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "gi/vectorizer/GiModule.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/module/ZaDbSpaceExtents.h"

namespace zatest_ZaDbSpaceExtentsTest {
struct SpaceFixture : CurveFixture {
  SpaceFixture() { zagiInitialize(); }
  ~SpaceFixture() {
    db = nullptr;
    zagiUninitialize();
  }
  double measuredRight() {
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForRead).get());
    const ZaGeExtents3d e = zaDbSpaceDrawnExtents(db.get(), *space);
    return e.isValidExtents() ? e.maxPoint().x : -1.0;
  }
};
}  // namespace zatest_ZaDbSpaceExtentsTest
namespace zatest_ZaDbSpaceExtentsTest {

// Catches a measure taken again inside a scope (three times per export on a
// drawing of spline hatches), one kept after the last scope closed, or a
// nested scope that forgets the measures of the outer one.
TEST(ZaDbSpaceExtents, MeasuredOncePerScope) {
  SpaceFixture f;
  ZaSmartPtr<ZaDbLine> line = makeEnt<ZaDbLine>();
  line->setStartPoint(ZaGePoint3d(0, 0, 0));
  line->setEndPoint(ZaGePoint3d(10, 5, 0));
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), line.detach());
  auto stretchTo = [&](double x) { f.write<ZaDbLine>(id)->setEndPoint(ZaGePoint3d(x, 5, 0)); };
  EXPECT_DOUBLE_EQ(f.measuredRight(), 10.0);
  {
    ZaDbDrawnExtentsScope scope;
    EXPECT_DOUBLE_EQ(f.measuredRight(), 10.0);
    stretchTo(20);
    EXPECT_DOUBLE_EQ(f.measuredRight(), 10.0);
    {
      ZaDbDrawnExtentsScope inner;
      EXPECT_DOUBLE_EQ(f.measuredRight(), 10.0);
    }
    EXPECT_DOUBLE_EQ(f.measuredRight(), 10.0);
  }
  EXPECT_DOUBLE_EQ(f.measuredRight(), 20.0);
}

}  // namespace zatest_ZaDbSpaceExtentsTest
