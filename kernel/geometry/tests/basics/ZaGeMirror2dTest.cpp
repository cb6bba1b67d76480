// Tests of mirroring in a 2D line: the reflection matrix, the reflected
// point and the default motion of 2D entities. Expected values from numpy
// (p + (2uu^T - I)(x - p) for a line through p along unit u).
#include <gtest/gtest.h>

#include "GeTestSupport.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ZaGeMirror2dTest {

ZaGePoint2d pt(double x, double y) { return ZaGePoint2d(x, y); }

struct MirrorCase {
  ZaGePoint2d through;
  ZaGeVector2d along;
  double m[2][3];
  ZaGePoint2d image;  // of (2.5, -1.5)
};

const MirrorCase kCases[] = {
    {pt(1, 2), ZaGeVector2d(3, 1), {{0.8, 0.6, -1.0}, {0.6, -0.8, 3.0}}, pt(0.1, 5.7)},
    {pt(0, 5), ZaGeVector2d(2, 0), {{1, 0, 0}, {0, -1, 10}}, pt(2.5, 11.5)},
    {pt(2, -1), ZaGeVector2d(0, 1), {{-1, 0, 4}, {0, 1, 0}}, pt(1.5, -1.5)},
    {pt(-3, 0.5), ZaGeVector2d(-1, -1), {{0, 1, -3.5}, {1, 0, 3.5}}, pt(-5, 6)},
};

// Catches a reflection matrix built about the wrong point or angle, for
// oblique, horizontal and vertical lines.
TEST(ZaGeMirror2d, MatrixAndPoint) {
  for (const auto& c : kCases) {
    const ZaGeLine2d line(c.through, c.along);
    const ZaGeMatrix2d m = ZaGeMatrix2d::mirroring(line);
    for (int r = 0; r < 2; ++r)
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(m[r][k], c.m[r][k], 1e-14) << r << k;
    EXPECT_EQ(m[2][0], 0.0);
    EXPECT_EQ(m[2][2], 1.0);
    ZaGePoint2d p(2.5, -1.5);
    expectNear(p.mirror(line), c.image, 1e-14);
    ZaGeMatrix2d set;
    set.setToMirroring(line);
    EXPECT_TRUE(set.isEqualTo(m));
  }
}

// Catches entities whose default mirror still reports itself as missing.
TEST(ZaGeMirror2d, EntityMirror) {
  ZaGeLineSeg2d seg(pt(2.5, -1.5), pt(1, 2));
  seg.mirror(ZaGeLine2d(pt(1, 2), ZaGeVector2d(3, 1)));
  expectNear(seg.startPoint(), pt(0.1, 5.7), 1e-14);
  expectNear(seg.endPoint(), pt(1, 2), 1e-14);
}

// Catches a line without direction mirrored as if it were horizontal.
TEST(ZaGeMirror2d, DegenerateLine) {
  const ZaGeLine2d none(pt(1, 1), ZaGeVector2d(0, 0));
  EXPECT_THROW(ZaGeMatrix2d::mirroring(none), ZaError);
  ZaGePoint2d p(3, 4);
  EXPECT_THROW(p.mirror(none), ZaError);
  RecordingHook hook;
  EXPECT_TRUE(ZaGeMatrix2d::mirroring(none).isEqualTo(ZaGeMatrix2d::kIdentity));
  EXPECT_EQ(p.mirror(none), pt(3, 4));
  EXPECT_EQ(hook.codes().size(), 2u);
}

}  // namespace zatest_ZaGeMirror2dTest
