// Recorders that move geometry through a matrix: the records they write
// hold the moved values; R14 recordings apply pushed transforms instead of
// recording them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "gi/vectorizer/GiModule.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "dwgio/proxy/ZaGiProxyGraphics.h"
#include "dwgio/proxy/ZaGiProxyGraphicsTransformer.h"

namespace zatest_ZaGiProxyGraphicsTransformerTest {

// The runtime member is built before the constructor body runs and destroyed after the destructor
// body, so zagiInitialize and zagiUninitialize both run while the runtime is up. Tests declare
// this object first, so the recorders that follow it are destroyed before the module is shut down.
struct TransformerRuntime {
  ScopedRxRuntime runtime;
  TransformerRuntime() { zagiInitialize(); }
  ~TransformerRuntime() { zagiUninitialize(); }
};

/// One record of a stream: its opcode and its payload read as doubles.
struct Rec {
  std::int32_t opcode = 0;
  std::vector<std::uint8_t> payload;
  // The value is copied out rather than read through a cast pointer, because the bytes need not be
  // aligned for a double. The caller must know that the payload holds at least 8 * (i + 1) bytes,
  // as nothing is checked here.
  double at(std::size_t i) const {
    double v = 0;
    std::memcpy(&v, payload.data() + 8 * i, 8);
    return v;
  }
};

// Walks the stream after its first 8 bytes. A record starts with its size and opcode, 4 bytes
// each, and the size counts those 8 bytes too. A record of size 56 at offset 8 thus has its
// payload in bytes 16 to 63, and the next record starts at 64. Sizes must be at least 8 and stay
// within the buffer.
std::vector<Rec> recordsOf(const std::vector<std::uint8_t>& b) {
  auto i32 = [&](std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  };
  std::vector<Rec> out;
  for (std::size_t at = 8; at + 8 <= b.size();) {
    const std::size_t size = std::size_t(i32(at));
    out.push_back({i32(at + 4), std::vector<std::uint8_t>(b.begin() + long(at + 8), b.begin() + long(at + size))});
    at += size;
  }
  return out;
}

}  // namespace zatest_ZaGiProxyGraphicsTransformerTest
namespace zatest_ZaGiProxyGraphicsTransformerTest {

TEST(ZaGiProxyGraphicsTransformer, R14RecordingAppliesPushedTransforms) {
  TransformerRuntime rt;
  const ZaGeVector3d z(0, 0, 1);
  ZaStaticRxObject<ZaGrDataSaverR14> saver;
  saver.init(nullptr, ZaDb::kDHL_1014);
  saver.pushModelTransform(ZaGeMatrix3d::translation(ZaGeVector3d(10, 0, 0)));
  saver.circle(ZaGePoint3d(0, 0, 0), 1.0, z);
  // The transform pushed last acts on the geometry first. The centre (1, 0, 0) is scaled to (2, 0,
  // 0) and then moved to (12, 0, 0), with radius 2; the opposite order would give x = 22.
  saver.pushModelTransform(ZaGeMatrix3d::scaling(2.0));
  saver.circle(ZaGePoint3d(1, 0, 0), 1.0, z);
  saver.popModelTransform();
  saver.popModelTransform();
  saver.popModelTransform();  // unbalanced: left as it is
  EXPECT_TRUE(saver.matrix().isEqualTo(ZaGeMatrix3d::kIdentity));
  const std::vector<Rec> recs = recordsOf(saver.stream());
  // Two circles and no transform records.
  ASSERT_EQ(recs.size(), 2u);
  const double expected[2][4] = {{10, 0, 0, 1}, {12, 0, 0, 2}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(recs[i].opcode, ZaGiProxyGraphics::kCircle);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(recs[i].at(k), expected[i][k], 1e-12);
  }
}

TEST(ZaGiProxyGraphicsTransformer, RecordsHoldMovedValues) {
  TransformerRuntime rt;
  const ZaGeVector3d z(0, 0, 1);
  {
    SCOPED_TRACE("scale 2: text and polyline normal");
    ZaStaticRxObject<ZaGrDataTransformer> saver(ZaGeMatrix3d::scaling(2.0));
    saver.init(nullptr, ZaDb::kDHL_1015);
    saver.text(ZaGePoint3d(1, 1, 0), z, ZaGeVector3d(1, 0, 0), 2.5, 1.5, 0.25, ZaString(L"ab"));
    const ZaGePoint3d pts[2] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0)};
    saver.polyline(2, pts, &z, -1);
    const std::vector<Rec> recs = recordsOf(saver.stream());
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].opcode, ZaGiProxyGraphics::kText);
    // position, normal, direction, height, width, oblique
    const double text[] = {2, 2, 0, 0, 0, 2, 2, 0, 0, 5, 3, 0.25};
    // Normal and direction go through the matrix like vectors and come out with length 2. Height
    // 2.5 and width 1.5 double to 5 and 3, while the oblique angle stays 0.25. The string after
    // these twelve doubles is not compared.
    for (std::size_t k = 0; k < 12; ++k) EXPECT_NEAR(recs[0].at(k), text[k], 1e-12) << k;
    EXPECT_EQ(recs[1].opcode, ZaGiProxyGraphics::kPolylineWithNormal);
    // count (4 bytes), two points, then the normal, not normalised
    double normalZ = 0;
    // The 4-byte count shifts what follows off the 8-byte grid, so Rec::at cannot be used. Two
    // points take 48 bytes, and 16 more skip the x and y of the normal.
    std::memcpy(&normalZ, recs[1].payload.data() + 4 + 48 + 16, 8);
    EXPECT_DOUBLE_EQ(normalZ, 2.0);
  }
  {
    SCOPED_TRACE("rotation about z: extents as a box");
    ZaStaticRxObject<ZaGrDataTransformer> saver(ZaGeMatrix3d::rotation(M_PI / 2, ZaGeVector3d(0, 0, 1)));
    saver.init(nullptr, ZaDb::kDHL_1015);
    const ZaGePoint3d box[2] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(2, 1, 0)};
    saver.setExtents(box);
    const std::vector<Rec> recs = recordsOf(saver.stream());
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].opcode, ZaGiProxyGraphics::kExtents);
    // The quarter turn takes (2, 1, 0) to (-1, 2, 0), so the two moved corners are no longer a
    // minimum and a maximum. The record holds the box around the turned geometry: minimum (-1, 0,
    // 0), then maximum (0, 2, 0).
    const double expected[] = {-1, 0, 0, 0, 2, 0};
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(recs[0].at(k), expected[k], 1e-12) << k;
  }
}

}  // namespace zatest_ZaGiProxyGraphicsTransformerTest
