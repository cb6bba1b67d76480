// Spline edges of solid hatch loops on the page: polynomial splines as
// exact Bezier segments, others sampled.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "export/PDF2dExportHatch.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "database/root/ZaDbBasePEs.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"

namespace zatest_PdfHatchSplineTest {

using namespace KV_PDF_2D_EXPORT;

/// One closed outer loop of the given edges.
class OneLoopHatch : public ZaStaticRxObject<ZaDbBaseHatchPE> {
 public:
  explicit OneLoopHatch(std::vector<ZaGeCurve2d*> edges) : m_edges(std::move(edges)) {}
  int numLoops(const ZaRxObject*) const override { return 1; }
  int loopTypeAt(const ZaRxObject*, int) const override { return 1; }
  void getLoopAt(const ZaRxObject*, int, ZaArray<ZaGeCurve2d*>& edges) const override {
    for (ZaGeCurve2d* edge : m_edges) edges.append(edge);
  }
  void getLoopAt(const ZaRxObject*, int, ZaArray<ZaGePoint2d>&, ZaArray<double>&) const override {}
  int hatchStyle(const ZaRxObject*) const override { return 0; }
  bool isGradient(const ZaRxObject*) const override { return false; }
  bool isSolidFill(const ZaRxObject*) const override { return true; }
  bool isReallyHatch(const ZaRxObject*) const override { return true; }

 private:
  std::vector<ZaGeCurve2d*> m_edges;
};

ZaGeKnotVector knotsOf(std::initializer_list<double> values) {
  ZaGeKnotVector knots;
  for (double v : values) knots.append(v);
  return knots;
}

ZaGePoint2dArray pointsOf(std::initializer_list<ZaGePoint2d> values) {
  ZaGePoint2dArray points;
  for (const ZaGePoint2d& p : values) points.append(p);
  return points;
}

ZaGePoint2d cubicAt(const ZaGePoint2d& a, const KV_PDF::PDFPoint2d& b, const KV_PDF::PDFPoint2d& c,
                    const KV_PDF::PDFPoint2d& d, double t) {
  const double s = 1 - t;
  return ZaGePoint2d(s * s * s * a.x + 3 * s * s * t * b.x + 3 * s * t * t * c.x + t * t * t * d.x,
                     s * s * s * a.y + 3 * s * s * t * b.y + 3 * s * t * t * c.y + t * t * t * d.y);
}

// Catches splines sampled into segments, or Bezier pieces that leave the
// curve: each knot span of a cubic (inner knots simple and double) and of
// a quadratic spline becomes one cubic segment whose points at a quarter,
// half and three quarters are the curve's own at those parameters.
TEST(PdfHatchSpline, PolynomialSplinesBecomeExactBezierPieces) {
  struct Row {
    const char* name;
    int degree;
    ZaGeKnotVector knots;
    ZaGePoint2dArray points;
  };
  std::vector<Row> rows;
  rows.push_back({"cubic", 3, knotsOf({0, 0, 0, 0, 1, 2.5, 2.5, 4, 4, 4, 4}), {}});
  rows.back().points = pointsOf({ZaGePoint2d(0, 0), ZaGePoint2d(1, 3), ZaGePoint2d(3, 4), ZaGePoint2d(5, 1),
                                 ZaGePoint2d(7, 5), ZaGePoint2d(8, 2), ZaGePoint2d(10, 0)});
  rows.push_back({"quadratic", 2, knotsOf({0, 0, 0, 0.3, 1, 1, 1}), {}});
  rows.back().points = pointsOf({ZaGePoint2d(0, 0), ZaGePoint2d(2, 6), ZaGePoint2d(6, 6), ZaGePoint2d(10, 0)});
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ZaGeNurbCurve2d spline(r.degree, r.knots, r.points);
    ZaGeLineSeg2d back(ZaGePoint2d(10, 0), ZaGePoint2d(0, 0));
    OneLoopHatch pe({&spline, &back});
    const PdfHatchPath path = pdfHatchPath(pe, nullptr, ZaGeMatrix3d(), 0.01);
    ASSERT_EQ(path.loops.size(), 1u);
    std::vector<double> spans;
    for (int i = 0; i + 1 < r.knots.length(); ++i)
      if (r.knots[i + 1] > r.knots[i]) spans.push_back(r.knots[i]);
    spans.push_back(r.knots.endParam());
    const PdfHatchPath::Loop& loop = path.loops.front();
    ASSERT_EQ(loop.pieces.size(), spans.size());  // the spans and the line back
    ZaGePoint2d from(loop.start.x, loop.start.y);
    EXPECT_LT(from.distanceTo(r.points[0]), 1e-9);
    for (std::size_t k = 0; k + 1 < spans.size(); ++k) {
      const PdfHatchPath::Piece& piece = loop.pieces[k];
      ASSERT_TRUE(piece.curve);
      for (double t : {0.25, 0.5, 0.75}) {
        const ZaGePoint2d expected = spline.evalPoint(spans[k] + (spans[k + 1] - spans[k]) * t);
        EXPECT_LT(cubicAt(from, piece.c1, piece.c2, piece.to, t).distanceTo(expected), 1e-9) << k << " " << t;
      }
      from.set(piece.to.x, piece.to.y);
    }
    EXPECT_LT(from.distanceTo(r.points[r.points.size() - 1]), 1e-9);
  }
}

// Catches rational splines written as if their weights did not count: a
// spline with unequal weights is sampled into straight pieces.
TEST(PdfHatchSpline, RationalSplineIsSampled) {
  ZaGeDoubleArray weights;
  for (double w : {1.0, 3.0, 1.0}) weights.append(w);
  const ZaGePoint2dArray points = pointsOf({ZaGePoint2d(0, 0), ZaGePoint2d(5, 5), ZaGePoint2d(10, 0)});
  ZaGeNurbCurve2d spline(2, knotsOf({0, 0, 0, 1, 1, 1}), points, weights);
  ZaGeLineSeg2d back(ZaGePoint2d(10, 0), ZaGePoint2d(0, 0));
  OneLoopHatch pe({&spline, &back});
  const PdfHatchPath path = pdfHatchPath(pe, nullptr, ZaGeMatrix3d(), 0.01);
  ASSERT_EQ(path.loops.size(), 1u);
  EXPECT_GT(path.loops.front().pieces.size(), 4u);
  for (const PdfHatchPath::Piece& piece : path.loops.front().pieces) EXPECT_FALSE(piece.curve);
}

/// Square polyline loops of the given types, loop i of side 10 + i.
class TypedLoopsHatch : public OneLoopHatch {
 public:
  explicit TypedLoopsHatch(std::vector<int> types) : OneLoopHatch({}), m_types(std::move(types)) {}
  int numLoops(const ZaRxObject*) const override { return int(m_types.size()); }
  int loopTypeAt(const ZaRxObject*, int i) const override { return m_types[std::size_t(i)]; }
  void getLoopAt(const ZaRxObject*, int i, ZaArray<ZaGePoint2d>& vertices, ZaArray<double>& bulges) const override {
    const double side = 10 + i;
    for (const ZaGePoint2d& p : {ZaGePoint2d(0, 0), ZaGePoint2d(side, 0), ZaGePoint2d(side, side), ZaGePoint2d(0, side)}) {
      vertices.append(p);
      bulges.append(0.0);
    }
  }

 private:
  std::vector<int> m_types;
};

// Catches a text box loop left out of the solid fill's path (the fill then
// covers the text the box keeps clear), and a text's island outline or a
// duplicate loop taken in.
TEST(PdfHatchSpline, TextBoxLoopsKeepTheirBoxClear) {
  // External, outermost island, outermost text box, text island with its
  // box, duplicate, a text box inside a hole: the first three go into the
  // even-odd path.
  TypedLoopsHatch pe({0x7, 0x16, 0x1A, 0x8A, 0x102, 0xA});
  const PdfHatchPath path = pdfHatchPath(pe, nullptr, ZaGeMatrix3d(), 0.01);
  ASSERT_EQ(path.loops.size(), 3u);
  const double sides[] = {10, 11, 12};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(path.loops[i].pieces[0].to.x, sides[i]) << i;
}

}  // namespace zatest_PdfHatchSplineTest
namespace zatest_PdfHatchSplineTest {

}  // namespace zatest_PdfHatchSplineTest
