#include <gtest/gtest.h>

#include "clip/GiClipSpace.h"

namespace zatest_GiClipSpaceTest {
using ZaGiClipSpace::Stage;

// A cutting stage keeping x <= 3 inside the box 0..10 x 0..10, and a plain
// stage keeping the band |y| <= 5.
std::vector<Stage> cuttingAndBand() {
  Stage cut;
  cut.cutting = true;
  cut.planes.push_back({ZaGePoint3d(3, 0, 0), ZaGeVector3d(-1, 0, 0)});
  cut.contours.push_back({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false});
  Stage band;
  band.planes.push_back({ZaGePoint3d(0, 5, 0), ZaGeVector3d(0, -1, 0)});
  band.planes.push_back({ZaGePoint3d(0, -5, 0), ZaGeVector3d(0, 1, 0)});
  return {cut, band};
}

// Catches removed regions that overlap, miss part of what the cutting
// stage removes, or include what another stage removes for good.
TEST(GiClipSpace, RemovedRegionsAreDisjointAndExact) {
  const std::vector<Stage> stages = cuttingAndBand();
  const auto regions = ZaGiClipSpace::removedRegions(stages);
  struct Row {
    ZaGePoint3d p;
    bool removed;
  } rows[] = {
      {{5, 1, 0}, true},    // right of the plane, in the box and the band
      {{2, 1, 0}, false},   // visible
      {{2, 7, 0}, false},   // the band removes it for good
      {{2, -1, 0}, true},   // below the box
      {{20, 1, 0}, true},   // right of the plane and outside the box
      {{20, 9, 0}, false},  // outside the band too
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.p.x << "," << r.p.y);
    int hits = 0;
    for (const auto& region : regions) hits += ZaGiClipSpace::visible(region, r.p) ? 1 : 0;
    EXPECT_EQ(hits, r.removed ? 1 : 0);
  }
  std::vector<Stage> plain = stages;
  plain[0].cutting = false;
  EXPECT_TRUE(ZaGiClipSpace::removedRegions(plain).empty());
}
}  // namespace zatest_GiClipSpaceTest
