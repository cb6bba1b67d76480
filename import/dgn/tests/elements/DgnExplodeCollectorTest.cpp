// The explode collector's filled polygons: five or more points make one
// solid hatch in their plane, fewer go the kernel's way, points on a line
// make nothing.
#include <vector>

#include "DgnImportTestSupport.h"
#include "elements/DgnExplodeCollector.h"
#include "entities/hatch/ZaDbHatch.h"

namespace zatest_dgnimport {

class DgnExplodeCollector : public ImportFixture {
 protected:
  ZaArray<ZaRxObjectPtr> filledPolygon(const std::vector<ZaGePoint3d>& points) {
    ZaStaticRxObject<KV_DGN_IMPORT::ZaVNDrawObjectForExplode> collector;
    collector.subEntityTraits().setFillType(kZaGiFillAlways);
    collector.polygon(std::int32_t(points.size()), points.data());
    ZaArray<ZaRxObjectPtr> made;
    collector.getEntityArray(made);
    return made;
  }
};

// Catches a filled pentagon cut into triangles, a hatch out of its plane
// or with its points moved, and collinear points that still make one.
TEST_F(DgnExplodeCollector, FilledPolygonsOfFiveOrMorePointsAreOneSolidHatch) {
  const std::vector<ZaGePoint3d> pentagon = {{0, 0, 5}, {4, 0, 5}, {5, 3, 5}, {2, 5, 5}, {-1, 3, 5}};
  ZaArray<ZaRxObjectPtr> made = filledPolygon(pentagon);
  ASSERT_EQ(made.length(), 1u);
  auto* hatch = dynamic_cast<ZaDbHatch*>(made[0].get());
  ASSERT_NE(hatch, nullptr);
  EXPECT_TRUE(hatch->normal().isEqualTo(ZaGeVector3d::kZAxis));
  EXPECT_DOUBLE_EQ(hatch->elevation(), 5.0);
  EXPECT_STREQ(hatch->patternName().c_str(), L"SOLID");
  ASSERT_EQ(hatch->numLoops(), 1);
  ZaArray<ZaGePoint2d> vertices;
  ZaArray<double> bulges;
  std::int32_t type = 0;
  hatch->getLoopAt(0, type, vertices, bulges);
  EXPECT_EQ(type & (ZaDbHatch::kExternal | ZaDbHatch::kPolyline), ZaDbHatch::kExternal | ZaDbHatch::kPolyline);
  ASSERT_GE(vertices.length(), 5u);
  for (unsigned i = 0; i < 5; ++i) EXPECT_TRUE(vertices[i].isEqualTo(ZaGePoint2d(pentagon[i].x, pentagon[i].y)));
  EXPECT_EQ(filledPolygon({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 0}}).length(), 0u);
  ZaArray<ZaRxObjectPtr> quad = filledPolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  ASSERT_EQ(quad.length(), 1u);
  EXPECT_EQ(dynamic_cast<ZaDbHatch*>(quad[0].get()), nullptr);
}

}  // namespace zatest_dgnimport
