// The staged clipper's stages as the clip engine holds them: the same
// visible region, stages switched on and off together, read back as
// planes and contours, and logged for replay.
#include <gtest/gtest.h>

#include <vector>

#include "gi/clip/GiOrthoClipperExHelpers.h"
#include "gi/clip/GiOrthoClipperExImpl.h"
#include "gi/clipengine/ExClipLog.h"
#include "gi/clipengine/ExClipSpace.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_giorthoclipperengine {

class GiOrthoClipperEngineTest : public testing::Test {
 protected:
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiExtAccum> accum;
  ScopedRxClass<ZaGiOrthoClipper> clipper;
  ScopedRxClass<ZaGiOrthoClipperEx> clipperEx;
  ZaSmartPtr<ZaGiOrthoClipperEx> clip;

  void SetUp() override {
    clip = ZaGiOrthoClipperEx::createObject();
    ASSERT_FALSE(clip.isNull());
  }
  ZaGiOrthoClipperExImpl& impl() { return static_cast<ZaGiOrthoClipperExImpl&>(*clip.get()); }
  /// Points where the staged space and the engine disagree, over a grid
  /// that never lands on a boundary.
  int disagreements() {
    int bad = 0;
    for (double x = -3.13; x < 13; x += 0.71)
      for (double y = -3.07; y < 13; y += 0.67)
        for (double z : {-4.1, 0.3, 4.2}) {
          const ZaGePoint3d p(x, y, z);
          const bool staged = clip->checkPointVisibility(p) == 1;
          const bool engine = impl().engine().clipSpace.checkPointClip(p, false) == 1;
          bad += staged != engine;
        }
    return bad;
  }
};

// Catches stages the engine holds with another region than the staged
// clipper: non-convex, multi-loop, holed and inverted boundaries, Z
// limits, plane stages and disabled stages.
TEST_F(GiOrthoClipperEngineTest, EngineHoldsTheSameRegion) {
  const std::vector<ZaGePoint2d> ell = {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};
  clip->set(std::uint32_t(ell.size()), ell.data(), true, -2.0, true, 3.0);
  EXPECT_EQ(disagreements(), 0);
  clip->set(true, std::uint32_t(ell.size()), ell.data(), false, 0, false, 0);
  EXPECT_EQ(disagreements(), 0);
  clip->clearClipping(true);
  const ZaGePoint2d loops[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {2, 2}, {6, 2}, {6, 6}, {2, 6},
                               {11, 11}, {12, 11}, {12, 12}};
  const std::int32_t counts[] = {4, 4, 3};
  clip->pushClipStage(3, counts, 11, loops, 0, ZaGiOrthoClipperEx::kCCClassifyByInclusion, nullptr, 0, nullptr,
                      nullptr);
  // The outer square's centre lies in its hole: still an outer contour.
  EXPECT_EQ(clip->checkPointVisibility({1, 1, 0}), 1);
  EXPECT_EQ(clip->checkPointVisibility({3, 3, 0}), -1);
  EXPECT_EQ(clip->checkPointVisibility({11.8, 11.2, 0}), 1);
  EXPECT_EQ(disagreements(), 0);
  const ZaGePoint3d origin(5, 0, 0);
  const ZaGeVector3d normal(-1, 1, 0);
  clip->pushClipStage(0, nullptr, 0, nullptr, 0, ZaGiOrthoClipperEx::kCCDontClassify, nullptr, 1, &origin, &normal);
  EXPECT_EQ(disagreements(), 0);
  clip->enableClipStage(0, false);
  EXPECT_EQ(disagreements(), 0);
  clip->enableClipStage(0, true);
  clip->popClipStage();
  EXPECT_EQ(disagreements(), 0);
  clip->clearClipping(true);
  EXPECT_EQ(impl().engine().clipSpace.firstShape(), nullptr);
}

// Catches a stage read back without its Z limits or their marks.
TEST_F(GiOrthoClipperEngineTest, StagesReadBackFromTheEngine) {
  const ZaGePoint2d corners[2] = {{0, 0}, {4, 3}};
  clip->set(2, corners, true, -1.0, true, 2.0);
  std::vector<ZaGiOrthoClipperEx::ClipPlane> planes;
  ClipStageExtractor(impl().engineStage(0)).getPlanes(planes);
  ASSERT_EQ(planes.size(), 2u);
  EXPECT_EQ(planes[0].mark, 1);
  EXPECT_EQ(planes[0].origin.z, -1.0);
  EXPECT_EQ(planes[1].mark, 2);
  EXPECT_TRUE(planes[1].normal.isEqualTo(-ZaGeVector3d::kZAxis));
  std::vector<std::int32_t> counts;
  std::vector<ZaGePoint2d> points;
  ClipStageExtractor(impl().engineStage(0)).getContours(counts, points);
  EXPECT_EQ(counts, (std::vector<std::int32_t>{4}));
  EXPECT_THROW(impl().engineStage(1), ZaError);
}

/// Keeps the answers of point checks replayed from a log.
struct PointReader : ExClip::ClipLogReader {
  std::vector<int> answers;
  int logClipSpaceCheckPoint(const ZaGePoint3d& p, bool flag) override {
    answers.push_back(ExClip::ClipLogReader::logClipSpaceCheckPoint(p, flag));
    return answers.back();
  }
};

// Catches a log that misses the stages' shapes, so that a replay answers
// differently, and logging that does not stop.
TEST_F(GiOrthoClipperEngineTest, StagesAreLoggedForReplay) {
  ZaMemoryStreamPtr log = ZaMemoryStream::createNew(4096);
  EXPECT_FALSE(clip->isLoggingEnabled());
  clip->enableLogging(log.get());
  EXPECT_TRUE(clip->isLoggingEnabled());
  const std::vector<ZaGePoint2d> ell = {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};
  clip->set(std::uint32_t(ell.size()), ell.data(), true, -2.0, false, 0);
  std::vector<int> live;
  const ZaGePoint3d probes[] = {{1, 1, 0}, {6, 6, 0}, {1, 1, -3}, {9, 1, 5}};
  for (const ZaGePoint3d& p : probes) live.push_back(impl().engine().clipSpace.checkPointClip(p, false));
  clip->disableLogging();
  EXPECT_FALSE(clip->isLoggingEnabled());
  impl().engine().clipSpace.checkPointClip(probes[0], false);
  EXPECT_EQ(live, (std::vector<int>{1, 0, 0, 1}));
  ExClip::ClipSpace replayed;
  PointReader reader;
  log->rewind();
  EXPECT_TRUE(reader.read(log.get(), &replayed));
  EXPECT_EQ(reader.answers, live);
}
}  // namespace zatest_giorthoclipperengine
