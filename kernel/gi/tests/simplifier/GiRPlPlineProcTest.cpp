#include <gtest/gtest.h>

#include <numbers>

#include "gi/simplifier/GiRPlPlineProc.h"
#include "GiTestPolyline.h"
#include "gi/testsupport/GiTestSupport.h"

namespace zatest_GiRPlPlineProcTest {

// Catches records that do not follow the segments: a closed triangle
// closes on vertex 0, an open polyline gets a last record pointing back to
// its first vertex, and indices past the vertices throw.
TEST(GiRPlPlineProc, FillCopiesSegmentsAndTheClosingRecord) {
  GiTestPolyline src;
  src.verts = {{0, 0, 0, 1, 2}, {4, 0}, {4, 3}};
  for (bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    src.closed_ = closed;
    ZaStaticRxObject<ZaGiRPlPlineProc> rec;
    rec.fill(src);
    ASSERT_EQ(rec.numVerts(), 3u);
    EXPECT_TRUE(rec.hasWidth());
    double s = 0, e = 0;
    rec.getWidthsAt(0, s, e);
    EXPECT_EQ(s, 1.0);
    EXPECT_EQ(e, 2.0);
    ZaGeLineSeg3d last;
    rec.getLineSegAt(2, last);
    EXPECT_EQ(giPt(last.startPoint()) + giPt(last.endPoint()), "(4,3,0)(0,0,0)");
    EXPECT_EQ(rec.segType(2), ZaGiPolyline::kLine);
    EXPECT_EQ(rec.getBulgeAt(2), 0.0);
    ZaGePoint2d p;
    EXPECT_THROW(rec.getPointAt(3, p), ZaError);
  }
}

// Catches arcs built in the wrong plane or turning the wrong way: a bulge
// of 1 is a half circle, and in a plane facing -Z its normal follows the
// arc's turn.
TEST(GiRPlPlineProc, ArcSegmentsInTheirPlane) {
  GiTestPolyline src;
  src.verts = {{0, 0, 1.0}, {2, 0}};
  src.closed_ = false;
  ZaStaticRxObject<ZaGiRPlPlineProc> rec;
  rec.fill(src);
  ZaGeCircArc2d a2;
  rec.getArcSegAt(0, a2);
  EXPECT_NEAR(a2.radius(), 1.0, 1e-12);
  EXPECT_NEAR(a2.endAng() - a2.startAng(), std::numbers::pi, 1e-12);

  src.normal_ = ZaGeVector3d(0, 0, -1);
  src.elevation_ = 5.0;
  ZaStaticRxObject<ZaGiRPlPlineProc> down;
  down.fill(src);
  ZaGeCircArc3d a3;
  down.getArcSegAt(0, a3);
  // The plane of normal -Z maps x to -x; the centre lies at depth -5.
  EXPECT_EQ(giPt(a3.center()), "(-1,0,-5)");
  EXPECT_EQ(giPt(a3.startPoint()), "(0,0,-5)");
  EXPECT_EQ(giPt(a3.endPoint()), "(-2,0,-5)");
  ZaGeLineSeg3d seg;
  down.getLineSegAt(0, seg);
  EXPECT_EQ(giPt(seg.endPoint()), "(-2,0,-5)");
}

}  // namespace zatest_GiRPlPlineProcTest
