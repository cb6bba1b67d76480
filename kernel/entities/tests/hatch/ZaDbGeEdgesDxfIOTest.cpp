// DXF records of hatch edge curves: the elliptic arc's angles between
// parameters and polar angles, and the arcs' direction flag.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "entities/hatch/ZaDbGeEdgesDxfIO.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"

namespace zatest_ZaDbGeEdgesDxfIOTest {

// Checks the two angle conversions against fixed values, one each way, then writes an elliptic arc
// to a filer and reads it back, and last feeds hand-made groups to the circular arc reader. The
// written arc has radii 2 and 1, so its ratio is the 0.5 of the table and its end angle can be
// compared with the last row.
TEST(ZaDbGeEdgesDxfIO, EllipseAnglesAndDirection) {
  CurveFixture f;
  struct Row {
    double t, g;
  } rows[] = {
      {0.0, 0.0},
      {kTestTwoPi, kTestTwoPi},
      {kTestPi / 2, kTestPi / 2},
      {kTestPi / 4, 0.4636476090008061},  // atan2(0.5 sin(pi/4), cos(pi/4))
      {7.0, 6.694104094404925},           // atan2(0.5 sin 7, cos 7) + 2 pi, 383.544 degrees
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.t);
    EXPECT_NEAR(ZaDbGeEdgesDxfIO::polarAngle(row.t, 0.5), row.g, 1e-12);
    EXPECT_NEAR(ZaDbGeEdgesDxfIO::parameterAngle(row.g, 0.5), row.t, 1e-12);
  }
  ZaGeEllipArc2d arc(ZaGePoint2d(1, 1), ZaGeVector2d(1, 0), ZaGeVector2d(0, 1), 2, 1, kTestPi / 4, 7.0), back;
  TestDxfFiler out;
  ZaDbGeEdgesDxfIO::outFields(&out, arc);
  // Parameter 7.0 is more than a full turn, and the written angle keeps that turn: wrapped, it
  // would be 6.6941 - 6.2832 = 0.4109.
  EXPECT_NEAR(groupOf(out, 51)->getDouble(), 6.694104094404925, 1e-12);
  rewind(out);
  ZaDbGeEdgesDxfIO::inFields(&out, back);
  EXPECT_NEAR(back.startAng(), kTestPi / 4, 1e-12);
  EXPECT_NEAR(back.endAng(), 7.0, 1e-12);
  EXPECT_NEAR(back.minorRadius(), 1.0, 1e-12);
  EXPECT_FALSE(back.isClockWise());

  TestDxfFiler in;
  in.add(10).setPoint2d(ZaGePoint2d(0, 0));
  in.add(40).setDouble(2);
  in.add(50).setDouble(0.5);
  in.add(51).setDouble(1.5);
  // The zero in this group is what makes the arc clockwise.
  in.add(73).setInt16(0);
  ZaGeCircArc2d circ;
  ZaDbGeEdgesDxfIO::inFields(&in, circ);
  EXPECT_TRUE(circ.isClockWise());
  EXPECT_EQ(circ.radius(), 2.0);
}

}  // namespace zatest_ZaDbGeEdgesDxfIOTest
