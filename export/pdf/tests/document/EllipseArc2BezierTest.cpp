// Expected control points come from python3: the classic construction
// P1 = E(a0) + a E'(a0), P2 = E(a1) - a E'(a1) with a = 4/3 tan((a1 - a0) / 4).
#include <gtest/gtest.h>

#include <cmath>

#include "pdf/document/EllipseArc2Bezier.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"

namespace zatest_EllipseArc2BezierTest {

using namespace KV_PDF;
using namespace KV_PDF::AUX;

using Segment = std::array<PDFPoint2d, 4>;

void expectSegments(const bzSegments& got, const std::vector<Segment>& want) {
  ASSERT_EQ(got.length(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    for (int j = 0; j < 4; ++j) {
      EXPECT_NEAR(got[i][j].x, want[i][j].x, 1e-9) << "segment " << i << " point " << j;
      EXPECT_NEAR(got[i][j].y, want[i][j].y, 1e-9) << "segment " << i << " point " << j;
    }
  }
}

ZaGeEllipArc2d ellipse(PDFPoint2d major, PDFPoint2d minor, double start, double end) {
  return pdfEllipArc({3, -1}, major, minor, 2, 1, start, end);
}

ZaGeEllipArc2d circle(PDFPoint2d center, double radius, double start, double end) {
  return pdfEllipArc(center, {1, 0}, {0, 1}, radius, radius, start, end);
}

// Catches a wrong circle constant or a full circle that starts elsewhere.
TEST(EllipseArc2Bezier, FullCircleStartsAtTheRightAndRunsThroughTheBottom) {
  bzSegments segs;
  ASSERT_EQ(bzEllipseArc2Bezier(circle({0, 0}, 1, 0.7, 0.7 + 2 * M_PI), segs, kRealCoords), 0);
  ASSERT_EQ(segs.length(), 4u);
  expectSegments(bzSegments(segs).removeSubArray(1, 3), {{{{1, 0}, {1, -0.55228474983}, {0.55228474983, -1}, {0, -1}}}});
  EXPECT_TRUE(segs[3][3].isEqualTo(segs[0][0]));
}

// Catches wrong control points of a quarter and a leading sliver kept.
TEST(EllipseArc2Bezier, QuarterAndSliverDropped) {
  bzSegments segs;
  ASSERT_EQ(bzEllipseArc2Bezier(circle({0, 0}, 1, 0, M_PI / 2), segs, kRealCoords), 0);
  expectSegments(segs, {{{{1, 0}, {1, 0.552284749831}, {0.552284749831, 1}, {0, 1}}}});
  ASSERT_EQ(bzEllipseArc2Bezier(circle({0, 0}, 1, M_PI / 2 - 5e-7, M_PI), segs, kRealCoords), 0);
  expectSegments(segs, {{{{0, 1}, {-0.552284749831, 1}, {-1, 0.552284749831}, {-1, 0}}}});
}

// Catches arcs not split at the quarter or placed off the rotated (and mirrored) axes.
TEST(EllipseArc2Bezier, RotatedAndMirroredEllipses) {
  bzSegments segs;
  ASSERT_EQ(bzEllipseArc2Bezier(ellipse({0.6, 0.8}, {-0.8, 0.6}, 0.1, 3.0), segs, kRealCoords), 0);
  expectSegments(segs, {{{{4.114138265016, 0.651906714433},
                          {3.643759088867, 0.876498848559},
                          {2.816349526037, 0.421799368049},
                          {2.200000000000, -0.400000000000}}},
                        {{{2.200000000000, -0.400000000000},
                          {1.602680821721, -1.196425571039},
                          {1.389179015170, -2.091253654435},
                          {1.699112997632, -2.499315989725}}}});
  ASSERT_EQ(bzEllipseArc2Bezier(ellipse({0.6, 0.8}, {0.8, -0.6}, 0.1, 3.0), segs, kRealCoords), 0);
  expectSegments(segs, {{{{4.273871731651, 0.532106614457},
                          {4.621186349734, 0.143428402909},
                          {4.416349526037, -0.778200631951},
                          {3.800000000000, -1.600000000000}}},
                        {{{3.800000000000, -1.600000000000},
                          {3.202680821721, -2.396425571039},
                          {2.403426367495, -2.851939168679},
                          {1.924905010527, -2.668659999397}}}});
}

// Catches integer mode that leaves the centre or radii unrounded.
TEST(EllipseArc2Bezier, IntegerModeRoundsCentreAndRadii) {
  const ZaGeEllipArc2d arc = pdfEllipArc({3.7, -2.2}, {1, 0}, {0, 1}, 10.3, 10.2, 0, 1.0);
  bzSegments segs;
  ASSERT_EQ(bzEllipseArc2Bezier(arc, segs, kIntegerCoords), 0);
  expectSegments(segs, {{{{13.5, -2.0},
                          {13.500000000000, 1.404558949614},
                          {11.681253662392, 4.575218797139},
                          {8.673174211615, 6.414709848079}}}});
}

// Catches degenerate arcs reported as success with segments, arcs whose end
// lies before their start turned the long way round, points of a zero
// radius that are not the centre, and tenth overflow.
TEST(EllipseArc2Bezier, DegenerateArcs) {
  bzSegments segs;
  ASSERT_EQ(bzEllipseArc2Bezier(circle({0, 0}, 1, M_PI / 2, 0), segs, kRealCoords), 0);
  expectSegments(segs, {{{{0, 1}, {0.552284749831, 1}, {1, 0.552284749831}, {1, 0}}}});
  EXPECT_EQ(bzEllipseArc2Bezier(circle({0, 0}, 1, 1, 1), segs, kRealCoords), 2);
  EXPECT_TRUE(segs.isEmpty());
  ASSERT_EQ(bzEllipseArc2Bezier(circle({2, 3}, 0, 0, 1), segs, kRealCoords), 0);
  expectSegments(segs, {{{{2, 3}, {2, 3}, {2, 3}, {2, 3}}}});
  EXPECT_EQ(bzEllipseArc2Bezier(circle({0, 0}, 1, 1, 1 + 1e-11), segs, kRealCoords), 2);
  EXPECT_TRUE(segs.isEmpty());
  EXPECT_EQ(bzEllipseArc2Bezier(circle({0, 0}, 1, 1, 1 + 1e-7), segs, kRealCoords), 0);
  EXPECT_TRUE(segs.isEmpty());
  try {
    bzEllipseArc2Bezier(circle({1e19, 0}, 1, 0, 1), segs, kTenthCoords);
    ADD_FAILURE() << "no ZaError";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eArithmeticOverflow);
  }
}

}  // namespace zatest_EllipseArc2BezierTest
