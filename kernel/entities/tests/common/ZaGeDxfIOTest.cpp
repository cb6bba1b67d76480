// DXF records of geometry objects: round trips, the reserved value of the
// arcs in newer files, and groups of the wrong code.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "entities/common/ZaGeDxfIO.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace zatest_ZaGeDxfIOTest {

// Runs geometry through in-memory lists of DXF groups and checks the values, the result codes and
// where the reader stops. Each block fills its own filer, with the writers or group by group, and
// reads it from the front; a second read needs a rewind first. Blocks that depend on the file
// version point their filer at the one R2013 controller, which outlives them all.
TEST(ZaGeDxfIO, RoundTripsAndRejections) {
  CurveFixture f;
  TestController r2013;
  r2013.version = ZaDb::kDHL_1027;
  {
    SCOPED_TRACE("optional curves");
    TestDxfFiler out;
    out.ctrl = &r2013;
    ZaGeKnotVector knots(1e-9);
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}) knots.append(k);
    ZaGePoint3dArray pts;
    for (int i = 0; i < 3; ++i) pts.append(ZaGePoint3d(i, i * i, 0));
    ZaSharedPtr<ZaGeCurve3d> nurbs(new ZaGeNurbCurve3d(2, knots, pts));
    ZaSharedPtr<ZaGeCurve3d> arc(new ZaGeCircArc3d(ZaGePoint3d(1, 1, 0), ZaGeVector3d::kZAxis, 2));
    ZaSharedPtr<ZaGeCurve3d> none;
    ZaGeDxfIO::writeGeCurve3d(&out, nurbs);
    ZaGeDxfIO::writeGeCurve3d(&out, arc);
    ZaGeDxfIO::writeGeCurve3d(&out, none);
    rewind(out);
    // Read in the order written: NURBS curve, arc, absent curve.
    ZaSharedPtr<ZaGeCurve3d> a, b, c(new ZaGeLineSeg3d);
    ASSERT_EQ(ZaGeDxfIO::loadGeCurve3d(&out, a), eOk);
    ASSERT_EQ(ZaGeDxfIO::loadGeCurve3d(&out, b), eOk);
    ASSERT_EQ(ZaGeDxfIO::loadGeCurve3d(&out, c), eOk);
    EXPECT_PT_NEAR(a->evalPoint(0.5), nurbs->evalPoint(0.5), 1e-12);
    EXPECT_EQ(static_cast<const ZaGeCircArc3d&>(*b).radius(), 2.0);
    EXPECT_FALSE(c.isNull());  // an absent curve leaves the target alone
  }
  {
    SCOPED_TRACE("ellipse before a 290 group");
    TestDxfFiler in;
    in.ctrl = &r2013;
    in.add(10).setPoint3d(ZaGePoint3d());
    in.add(10).setVector3d(ZaGeVector3d::kXAxis);
    in.add(10).setVector3d(ZaGeVector3d::kYAxis);
    for (double d : {2.0, 1.0, 0.0, 1.0}) in.add(40).setDouble(d);
    in.add(290).setBool(true);
    ZaGeEllipArc3d ellipse;
    ASSERT_EQ(ZaGeDxfIO::inFields(&in, ellipse), eOk);
    EXPECT_EQ(ellipse.majorRadius(), 2.0);
    // The ellipse takes its four 40 groups and must leave the 290 for whoever reads next.
    EXPECT_EQ(in.nextItem(), 290);
    rewind(in);
    ZaGeCircArc3d arc;
    // Read as an arc, the same 40 groups give radius 2 and angles 1 and 0, and the fourth, 1.0,
    // falls on the reserved value, which has to be 0.
    EXPECT_EQ(ZaGeDxfIO::inFields(&in, arc), eMakeMeProxy);
  }
  {
    SCOPED_TRACE("41 where 40 belongs");
    TestDxfFiler in;
    for (int i = 0; i < 3; ++i) in.add(40).setDouble(1);
    in.add(41).setDouble(1);
    in.add(40).setDouble(1);
    ZaGeMatrix3d m;
    EXPECT_EQ(ZaGeDxfIO::inFields(&in, m), eMakeMeProxy);
    // Three good groups and the 41 have been taken; the last 40 is still unread.
    EXPECT_EQ(in.pos, 4u);
    // The three values already read must not reach the matrix: a failed read leaves it as it was.
    EXPECT_EQ(m, ZaGeMatrix3d());
  }
  {
    SCOPED_TRACE("NURBS flags");
    TestDxfFiler in;
    in.add(70).setInt16(5);
    in.add(70).setInt16(1);
    ZaGeNurbCurve3d curve;
    EXPECT_EQ(ZaGeDxfIO::inFields(&in, curve), eMakeMeProxy);
  }
}

}  // namespace zatest_ZaGeDxfIOTest
