#include <gtest/gtest.h>

#include "linetype/GiLinetypeWidth.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"

namespace zatest_GiLinetypeWidthTest {

// Catches a taper running the wrong way and a side vector not halved.
TEST(GiLinetypeWidth, LineSegmentTapersFromStartToEnd) {
  ZaGeLineSeg3d seg(ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 0, 0));
  const ZaGeVector3d side = ZaGeVector3d(0, 0, 1).crossProduct(ZaGeVector3d(1, 0, 0)) * 0.5;
  LineSegWidthEvaluator eval(2.0, 0.0, side, &seg);
  EXPECT_EQ(giVec(eval.halfWidthAt(0.0, ZaGePoint3d())), "(0,1,0)");
  EXPECT_EQ(giVec(eval.halfWidthAt(1.0, ZaGePoint3d())), "(0,0,0)");
}

// Catches arc widths not measured along the radius or not interpolated
// over the arc's own parameter range.
TEST(GiLinetypeWidth, ArcWidthIsRadial) {
  ZaGeCircArc3d arc(ZaGePoint3d(0, 0, 0), ZaGeVector3d(0, 0, 1), ZaGeVector3d(1, 0, 0), 2.0, 1.0, 3.0);
  CircArcWidthEvaluator eval(2.0, 4.0, &arc, nullptr, 1.0, 3.0);
  EXPECT_EQ(giVec(eval.halfWidthAt(1.0, ZaGePoint3d(0, 2, 0))), "(0,1,0)");
  EXPECT_EQ(giVec(eval.halfWidthAt(2.0, ZaGePoint3d(-2, 0, 0))), "(-1.5,0,0)");
}

// Catches the collector's verdicts: all thin, a thin run inside, and a
// single thin vertex that is not a run; and an outline that does not go
// back along the other side.
TEST(GiLinetypeWidth, OutlineAndThinRanges) {
  struct Row {
    const char* name;
    std::vector<double> widths;  // per vertex, on a line along X
    int result;
    const char* ranges;
  };
  const Row rows[] = {
      {"all thin", {0, 0, 0}, 1, "0-2 "},
      {"none thin", {2, 2, 2}, 0, ""},
      {"thin middle run", {2, 0, 0, 2}, 2, "1-2 "},
      {"single thin vertex", {2, 0, 2}, 0, ""},
      {"two runs", {0, 0, 2, 0, 0}, 2, "0-1 3-4 "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A per-vertex width: the parameter is the vertex index.
    class PerVertex : public LinetypeWidthEvaluator {
     public:
      explicit PerVertex(const std::vector<double>& w) : m_w(w) {}
      ZaGeVector3d halfWidthAt(double t, const ZaGePoint3d&) const override {
        return ZaGeVector3d(0, m_w[std::size_t(t)] / 2.0, 0);
      }

     private:
      const std::vector<double>& m_w;
    } eval(row.widths);
    ZaGePoint3dArray pts;
    ZaGeDoubleArray params;
    for (std::size_t i = 0; i < row.widths.size(); ++i) {
      pts.append(ZaGePoint3d(double(i), 0, 0));
      params.append(double(i));
    }
    ThinPolygonRanges thin;
    extendWidth(pts, params, eval, &thin);
    const std::uint32_t n = std::uint32_t(row.widths.size());
    EXPECT_EQ(thin.result(n), row.result);
    ZaArray<ThinPolygonRanges::Range> ranges;
    thin.ranges(ranges);
    std::string got;
    for (const auto& r : ranges) got += std::to_string(r.start) + "-" + std::to_string(r.end) + " ";
    EXPECT_EQ(got, row.ranges);
    ASSERT_EQ(pts.size(), 2 * n);
    EXPECT_EQ(giPt(pts[0]), giPt(ZaGePoint3d(0, row.widths[0] / 2, 0)));
    EXPECT_EQ(giPt(pts[2 * n - 1]), giPt(ZaGePoint3d(0, -row.widths[0] / 2, 0)));
  }
  ZaGePoint3dArray pts;
  pts.append(ZaGePoint3d());
  ZaGeDoubleArray none;
  LineSegWidthEvaluator eval(1, 1, ZaGeVector3d(0, 1, 0), nullptr);
  EXPECT_THROW(extendWidth(pts, none, eval, nullptr), ZaError);
}

}  // namespace zatest_GiLinetypeWidthTest
