// Offsets of 2D curve chains: corners closed by extension, fillet and
// chamfer, inner corners trimmed, collapsed pieces, pieces inside the swept
// band dropped, and the generic offsets of 2D and 3D curves. Expected areas
// and radii are closed-form values of the offset shapes.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/polylines/ZaGeCompositeCurve2d.h"
#include "geometry/polylines/ZaGeCompositeCurve3d.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/offset/ZaGeCurveChainOffsetBuilder2d.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"

namespace zatest_curvechainoffset {

using ZaGeCurveChainOffsetBuilder2dNamespace::CurveChainOffsetBuilder2d;
constexpr double kPi = 3.14159265358979323846;

ZaSharedPtr<ZaGeCurve2d> offsetSeg(double x0, double y0, double x1, double y1) {
  return ZaSharedPtr<ZaGeCurve2d>(new ZaGeLineSeg2d(ZaGePoint2d(x0, y0), ZaGePoint2d(x1, y1)));
}

// A closed polygon through the points, counter-clockwise when listed so.
ZaGeCompositeCurve2d polygon(std::initializer_list<ZaGePoint2d> pts) {
  ZaGeCurve2dPtrArray list;
  const std::vector<ZaGePoint2d> v(pts);
  for (size_t i = 0; i < v.size(); ++i) {
    const ZaGePoint2d& a = v[i];
    const ZaGePoint2d& b = v[(i + 1) % v.size()];
    list.append(offsetSeg(a.x, a.y, b.x, b.y));
  }
  return ZaGeCompositeCurve2d(list);
}

// Signed area enclosed by curves taken in order, by dense samples.
double areaOf(const ZaGeCurve2dPtrArray& curves) {
  double twice = 0;
  for (const auto& c : curves) {
    ZaGeInterval iv;
    c->getInterval(iv);
    ZaGePoint2d prev = c->evalPoint(iv.lowerBound());
    for (int i = 1; i <= 2000; ++i) {
      const ZaGePoint2d p = c->evalPoint(iv.lowerBound() + (iv.upperBound() - iv.lowerBound()) * i / 2000);
      twice += prev.x * p.y - p.x * prev.y;
      prev = p;
    }
  }
  return 0.5 * twice;
}

}  // namespace zatest_curvechainoffset
namespace zatest_curvechainoffset {

TEST(ZaGeCurveChainOffset, SquareCornersByEachClosingType) {
  // Square of side 10, counter-clockwise; a negative distance goes outwards.
  const ZaGeCompositeCurve2d square = polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  struct Row {
    const char* name;
    double distance;
    ZaGe::OffsetCrvExtType type;
    double area;
    int pieces;
  } rows[] = {
      {"extend out", -1, ZaGe::kExtend, 144.0, 4},
      {"fillet out", -1, ZaGe::kFillet, 140.0 + kPi, 8},
      {"chamfer out", -1, ZaGe::kChamfer, 144.0 - 4 * (std::sqrt(2.0) - 1) * (std::sqrt(2.0) - 1), 8},
      {"extend in", 1, ZaGe::kExtend, 64.0, 4},
      {"fillet in", 1, ZaGe::kFillet, 64.0, 4},
      {"chamfer in", 2.5, ZaGe::kChamfer, 25.0, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaGeCurve2dPtrArray out;
    ASSERT_EQ(square.getTrimmedOffset(row.distance, out, row.type, ZaGeTol(1e-9)), eOk);
    ASSERT_EQ(out.length(), 1);
    ASSERT_EQ(out[0]->type(), ZaGe::kCompositeCrv2d);
    const auto& list = static_cast<const ZaGeCompositeCurve2d&>(*out[0]).getCurveList();
    EXPECT_EQ(list.length(), row.pieces);
    EXPECT_NEAR(areaOf(list), row.area, 1e-4);
    EXPECT_TRUE(out[0]->isClosed(ZaGeTol(1e-7)));
  }
}

TEST(ZaGeCurveChainOffset, OpenChainKeepsOnlyTheRequestedSide) {
  // (0,0)-(10,0)-(10,10): a left turn.
  CurveChainOffsetBuilder2d inner(1, true, ZaGeTol(1e-9));
  ZaGeLineSeg2d a(ZaGePoint2d(0, 0), ZaGePoint2d(10, 0)), b(ZaGePoint2d(10, 0), ZaGePoint2d(10, 10));
  inner.addCurve(&a, nullptr, false);
  inner.addCurve(&b, nullptr, false);
  ASSERT_TRUE(inner.run());
  ASSERT_EQ(inner.getComponentsNum(), 1u);
  ZaArray<ZaGeCurve2d*> curves = inner.getCompCurves(0);
  ASSERT_EQ(curves.length(), 2);
  ZaGePoint2d s, e;
  ZaGeInterval iv;
  curves[0]->getInterval(iv, s, e);
  EXPECT_TRUE(s.isEqualTo(ZaGePoint2d(0, 1), ZaGeTol(1e-9)));
  EXPECT_TRUE(e.isEqualTo(ZaGePoint2d(9, 1), ZaGeTol(1e-9)));
  curves[1]->getInterval(iv, s, e);
  EXPECT_TRUE(s.isEqualTo(ZaGePoint2d(9, 1), ZaGeTol(1e-9)));
  EXPECT_TRUE(e.isEqualTo(ZaGePoint2d(9, 10), ZaGeTol(1e-9)));

  CurveChainOffsetBuilder2d outer(-1, true, ZaGeTol(1e-9));
  outer.addCurve(&a, nullptr, false);
  outer.addCurve(&b, nullptr, false);
  ASSERT_TRUE(outer.run());
  ASSERT_EQ(outer.getComponentsNum(), 1u);
  curves = outer.getCompCurves(0);
  ASSERT_EQ(curves.length(), 2);
  curves[0]->getInterval(iv, s, e);
  EXPECT_TRUE(s.isEqualTo(ZaGePoint2d(0, -1), ZaGeTol(1e-9)));
  EXPECT_TRUE(e.isEqualTo(ZaGePoint2d(11, -1), ZaGeTol(1e-9)));
  EXPECT_EQ(outer.getReverseFlags(0).length(), 2);
  EXPECT_THROW(outer.getCompCurves(1), ZaError);
  EXPECT_THROW(outer.run(), ZaError);
}

TEST(ZaGeCurveChainOffset, NarrowNeckSplitsIntoTwoComponents) {
  // A 30 x 10 block pinched by two notches to a neck 1 wide: offset inwards
  // by 1 the neck closes and two pentagons remain, each of area
  // 101.13818270462855 (their corners intersected once by hand).
  const ZaGeCompositeCurve2d shape =
      polygon({{0, 0}, {14, 0}, {15, 4.5}, {16, 0}, {30, 0}, {30, 10}, {16, 10}, {15, 5.5}, {14, 10}, {0, 10}});
  ZaGeCurve2dPtrArray out;
  ASSERT_EQ(shape.getTrimmedOffset(1, out, ZaGe::kExtend, ZaGeTol(1e-9)), eOk);
  ASSERT_EQ(out.length(), 2);
  for (const auto& c : out) {
    const auto& list = static_cast<const ZaGeCompositeCurve2d&>(*c).getCurveList();
    EXPECT_EQ(list.length(), 5);
    EXPECT_NEAR(areaOf(list), 101.13818270462855, 1e-6);
  }
}

TEST(ZaGeCurveChainOffset, CirclesAndCollapse) {
  const ZaGeCircArc2d circle(ZaGePoint2d(1, 2), 5);
  ZaGeCurve2dPtrArray out;
  // The base curve's generic path: a circle inside a composite.
  ZaGeCurve2dPtrArray one;
  one.append(ZaSharedPtr<ZaGeCurve2d>(new ZaGeCircArc2d(circle)));
  const ZaGeCompositeCurve2d ring(one);
  ASSERT_EQ(ring.getTrimmedOffset(1, out, ZaGe::kExtend, ZaGeTol(1e-9)), eOk);
  ASSERT_EQ(out.length(), 1);
  EXPECT_NEAR(areaOf(static_cast<const ZaGeCompositeCurve2d&>(*out[0]).getCurveList()), 16 * kPi, 1e-4);
  EXPECT_EQ(ring.getTrimmedOffset(5, out, ZaGe::kExtend, ZaGeTol(1e-9)), eInvalidOffset);
  EXPECT_EQ(out.length(), 0);
  EXPECT_EQ(ring.getTrimmedOffset(std::nan(""), out, ZaGe::kExtend, ZaGeTol(1e-9)), eInvalidOffset);

  // A slot: two half circles of radius 2 and two lines; inwards by 3 the
  // arcs collapse and the whole offset goes.
  ZaGeCurve2dPtrArray slot;
  slot.append(offsetSeg(0, 0, 10, 0));
  slot.append(ZaSharedPtr<ZaGeCurve2d>(new ZaGeCircArc2d(ZaGePoint2d(10, 2), 2, -kPi / 2, kPi / 2)));
  slot.append(offsetSeg(10, 4, 0, 4));
  slot.append(ZaSharedPtr<ZaGeCurve2d>(new ZaGeCircArc2d(ZaGePoint2d(0, 2), 2, kPi / 2, 3 * kPi / 2)));
  const ZaGeCompositeCurve2d slotCurve(slot);
  ASSERT_EQ(slotCurve.getTrimmedOffset(-1, out, ZaGe::kExtend, ZaGeTol(1e-9)), eOk);
  ASSERT_EQ(out.length(), 1);
  EXPECT_NEAR(areaOf(static_cast<const ZaGeCompositeCurve2d&>(*out[0]).getCurveList()), 60 + 9 * kPi, 1e-4);
  ASSERT_EQ(slotCurve.getTrimmedOffset(3, out, ZaGe::kExtend, ZaGeTol(1e-9)), eOk);
  EXPECT_EQ(out.length(), 0);
}

TEST(ZaGeCurveChainOffset, EllipseOffsetStaysAtTheDistance) {
  const ZaGeEllipArc2d ellipse(ZaGePoint2d(0, 0), ZaGeVector2d(1, 0), ZaGeVector2d(0, 1), 10, 5);
  for (double d : {-2.0, 1.5}) {
    SCOPED_TRACE(d);
    ZaGeCurve2dPtrArray out;
    ASSERT_EQ(ellipse.getTrimmedOffset(d, out, ZaGe::kExtend, ZaGeTol(1e-7)), eOk);
    ASSERT_EQ(out.length(), 1);
    ZaGeInterval iv;
    out[0]->getInterval(iv);
    for (int i = 0; i <= 50; ++i) {
      const ZaGePoint2d p = out[0]->evalPoint(iv.lowerBound() + iv.length() * i / 50);
      // Distance to the ellipse by a dense search of its own parameter.
      double best = 1e9;
      for (int k = 0; k < 20000; ++k) {
        const double t = 2 * kPi * k / 20000;
        best = std::min(best, p.distanceTo(ZaGePoint2d(10 * std::cos(t), 5 * std::sin(t))));
      }
      EXPECT_NEAR(best, std::fabs(d), 2e-3);
    }
  }
}

TEST(ZaGeCurveChainOffset, PlanarThreeDCurvesOffsetInTheirPlane) {
  // An L of segments in the plane y = 3, seen from -y; and an ellipse lifted
  // to z = 4.
  ZaArray<ZaSharedPtr<ZaGeCurve3d>> list;
  list.append(ZaSharedPtr<ZaGeCurve3d>(new ZaGeLineSeg3d(ZaGePoint3d(0, 3, 0), ZaGePoint3d(10, 3, 0))));
  list.append(ZaSharedPtr<ZaGeCurve3d>(new ZaGeLineSeg3d(ZaGePoint3d(10, 3, 0), ZaGePoint3d(10, 3, 10))));
  const ZaGeCompositeCurve3d ell(list);
  ZaArray<ZaSharedPtr<ZaGeCurve3d>> out;
  ASSERT_EQ(ell.getTrimmedOffset(1, ZaGeVector3d(0, -1, 0), out, ZaGe::kExtend, ZaGeTol(1e-9)), eOk);
  ASSERT_EQ(out.length(), 1);
  ZaGePoint3d s, e;
  ZaGeInterval iv;
  out[0]->getInterval(iv, s, e);
  EXPECT_TRUE(s.isEqualTo(ZaGePoint3d(0, 3, 1), ZaGeTol(1e-7)));
  EXPECT_TRUE(e.isEqualTo(ZaGePoint3d(9, 3, 10), ZaGeTol(1e-7)));
  EXPECT_EQ(ell.getTrimmedOffset(1, ZaGeVector3d(1, 0, 0), out, ZaGe::kExtend, ZaGeTol(1e-9)), eInvalidInput);

  const ZaGeEllipArc3d ellipse(ZaGePoint3d(0, 0, 4), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0), 10, 5);
  ASSERT_EQ(ellipse.getTrimmedOffset(-1, ZaGeVector3d(0, 0, 1), out, ZaGe::kExtend, ZaGeTol(1e-7)), eOk);
  ASSERT_EQ(out.length(), 1);
  ZaGePoint3d start;
  ASSERT_TRUE(out[0]->hasStartPoint(start));
  EXPECT_NEAR(start.z, 4, 1e-9);
  // The major vertex moves outwards by 1.
  EXPECT_NEAR(std::fabs(start.x), 11, 1e-5);
}

}  // namespace zatest_curvechainoffset
