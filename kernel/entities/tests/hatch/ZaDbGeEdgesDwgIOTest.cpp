// DWG records of hatch edge curves: the elliptic arc's minor axis from the
// counter-clockwise flag, clockwise arcs, line segments.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "entities/hatch/ZaDbGeEdgesDwgIO.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"

namespace zatest_ZaDbGeEdgesDwgIOTest {

// Writes an elliptic arc record field by field and reads it through inFields once for each
// direction flag, then sends a clockwise circular arc and a line segment out and back with
// outFields and inFields. The last two curves share one stream, so they must be read in the order
// they were written.
TEST(ZaDbGeEdgesDwgIO, EdgeRecords) {
  CurveFixture f;
  for (bool ccw : {true, false}) {
    SCOPED_TRACE(ccw);
    ZaBinaryData data;
    FileStream w;
    w.openW(data);
    w.wrPoint2d(ZaGePoint2d(1, 1));
    w.wrVector2d(ZaGeVector2d(2, 0));
    w.wrDouble(0.5);
    w.wrDouble(0.0);
    w.wrDouble(1.0);
    w.wrBool(ccw);
    w.close();
    FileStream r;
    r.openR(&data);
    ZaGeEllipArc2d arc;
    ZaDbGeEdgesDwgIO::inFields(&r, arc);
    EXPECT_DOUBLE_EQ(arc.majorRadius(), 2.0);
    // The record holds a ratio, not a minor radius: the major axis (2,0) has length 2, and 2 * 0.5
    // = 1.
    EXPECT_DOUBLE_EQ(arc.minorRadius(), 1.0);
    EXPECT_EQ(arc.isClockWise(), !ccw);
    // Angle 0 lies on the major axis, so both directions start at (1,1) + (2,0) = (3,1).
    EXPECT_PT_NEAR(ZaGePoint3d(arc.startPoint().x, arc.startPoint().y, 0), ZaGePoint3d(3, 1, 0), 1e-12);
  }
  ZaGeCircArc2d cw(ZaGePoint2d(0, 0), 2, 0.5, 1.5, ZaGeVector2d::kXAxis, true), cwBack;
  ZaGeLineSeg2d seg(ZaGePoint2d(1, 2), ZaGePoint2d(3, 4)), segBack;
  ZaBinaryData data;
  FileStream w;
  w.openW(data);
  ZaDbGeEdgesDwgIO::outFields(&w, cw);
  ZaDbGeEdgesDwgIO::outFields(&w, seg);
  w.close();
  FileStream r;
  r.openR(&data);
  ZaDbGeEdgesDwgIO::inFields(&r, cwBack);
  ZaDbGeEdgesDwgIO::inFields(&r, segBack);
  EXPECT_TRUE(cwBack.isClockWise());
  EXPECT_DOUBLE_EQ(cwBack.radius(), 2.0);
  EXPECT_NEAR(cwBack.startPoint().distanceTo(cw.startPoint()), 0.0, 1e-12);
  EXPECT_NEAR(cwBack.endPoint().distanceTo(cw.endPoint()), 0.0, 1e-12);
  EXPECT_EQ(segBack.endPoint(), ZaGePoint2d(3, 4));
}

}  // namespace zatest_ZaDbGeEdgesDwgIOTest
