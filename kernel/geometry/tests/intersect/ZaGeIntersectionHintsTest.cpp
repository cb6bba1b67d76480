// Known intersection points read through a small intersection graph of
// point elements (with their own tolerances) and one curve element.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "geometry/intersect/ZaGeIntersectionGraph.h"
#include "geometry/intersect/ZaGeIntersectionHints.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeVector2d.h"

namespace zatest_intersectionhints {

// One record stands for points and curves alike, told apart by dim: 0 for a point, 1 for a curve.
struct Element : ZaGeIntersectionElement {
  int dim = 0;
  ZaGePoint3d pos;
  double tol = 0.0;
  // Indexed by side first, then by coordinate. Side 0 is a curve with one parameter, so its second
  // slot stays 0; side 1 holds a u, v pair.
  double params[2][2] = {{0, 0}, {0, 0}};
};

// Only the queries for dimension, tolerance and point geometry answer from stored data. The
// setters are empty, so an element keeps exactly what add gave it.
class PointGraph : public ZaGeIntersectionGraph {
 public:
  // The returned pointer stays valid while the graph lives: when the vector grows it moves the
  // unique_ptrs, not the elements they own.
  Element* add(int dim, const ZaGePoint3d& p, double tol, double t0 = 0, double u1 = 0, double v1 = 0) {
    auto e = std::make_unique<Element>();
    e->dim = dim;
    e->pos = p;
    e->tol = tol;
    e->params[0][0] = t0;
    e->params[1][0] = u1;
    e->params[1][1] = v1;
    owned.push_back(std::move(e));
    return owned.back().get();
  }
  // The cast is unchecked, so it holds only for elements that add created.
  static const Element& el(const ZaGeIntersectionElement* e) { return *static_cast<const Element*>(e); }

  ZaGeIntersectionElement* createPointElement() override { return add(0, ZaGePoint3d(), 0); }
  ZaGeIntersectionElement* createCurveElement() override { return add(1, ZaGePoint3d(), 0); }
  ZaGeIntersectionElement* createSurfaceElement() override { return add(2, ZaGePoint3d(), 0); }
  void pointSetSpaceGeom(ZaGeIntersectionElement*, const ZaGePoint3d&) override {}
  void pointSetParamGeom(ZaGeIntersectionElement*, unsigned, const double*) override {}
  void pointAddIncidentCurve(ZaGeIntersectionElement*, ZaGeIntersectionElement*) override {}
  void curveSetSpaceGeom(ZaGeIntersectionElement*, const ZaGeCurve3d*, const ZaGeRange&, bool) override {}
  void curveSetParamGeom(ZaGeIntersectionElement*, unsigned, const ZaGeCurve2d*, const ZaGeRange&, bool) override {}
  void curveSetEndpoint(ZaGeIntersectionElement*, unsigned, ZaGeIntersectionElement*) override {}
  void surfaceAddBoundaryCurve(ZaGeIntersectionElement*, ZaGeIntersectionElement*) override {}
  void elementSetTolerance(ZaGeIntersectionElement*, double) override {}
  int elementGetDim(const ZaGeIntersectionElement* e) const override { return el(e).dim; }
  int elementGetParentDim(const ZaGeIntersectionElement*, unsigned) const override { return -1; }
  double elementGetTolerance(const ZaGeIntersectionElement* e) const override { return el(e).tol; }
  const ZaGePoint3d* pointGetSpaceGeom(const ZaGeIntersectionElement* e) const override { return &el(e).pos; }
  // Hands out the address of the row for this side, with no copy made, so the set must not outlive
  // its element. Side must be 0 or 1.
  void pointGetParamGeomSet(const ZaGeIntersectionElement* e, unsigned side, const void*& set,
                            unsigned& count) const override {
    set = el(e).params[side];
    count = 1;
  }
  // The instance index is ignored because each set has exactly one. Two doubles are written even
  // for the curve side, so out needs room for both.
  void pointGetParamGeomInst(const void* set, unsigned, double* out) const override {
    out[0] = static_cast<const double*>(set)[0];
    out[1] = static_cast<const double*>(set)[1];
  }
  void curveGetSpaceGeom(const ZaGeIntersectionElement*, const ZaGeCurve3d*& g, ZaGeRange&, bool&) const override {
    g = nullptr;
  }
  void curveGetParamGeomSet(const ZaGeIntersectionElement*, unsigned, const void*& set,
                            unsigned& count) const override {
    set = nullptr;
    count = 0;
  }
  void curveGetParamGeomInst(const void*, unsigned, const ZaGeCurve2d*& g, ZaGeRange&, bool&,
                             ZaGeVector2d&) const override {
    g = nullptr;
  }
  ZaGeIntersectionElement* curveGetEndpoint(const ZaGeIntersectionElement*, unsigned) const override {
    return nullptr;
  }
  void curveGetSidesWithMaterial(const ZaGeIntersectionElement*, unsigned, bool*) const override {}
  bool hasSameFaceWithCurrentlyIntersected(unsigned, const ZaGeIntersectionElement*) const override { return false; }
  bool hasIncidentTopoWithCurrentlyIntersected(unsigned, const ZaGeIntersectionElement*) const override {
    return false;
  }

  std::vector<std::unique_ptr<Element>> owned;
};

}  // namespace zatest_intersectionhints
namespace zatest_intersectionhints {

// Hints are addressed by position in elements, and the curve in the middle keeps its slot, so the
// two points have the indexes 0 and 2.
TEST(ZaGeIntersectionHints, PointsOfTheGraph) {
  PointGraph g;
  ZaArray<ZaGeIntersectionElement*> elements;
  elements.append(g.add(0, ZaGePoint3d(0, 0, 0), 0.0, 0.0, 5, 6));
  elements.append(g.add(1, ZaGePoint3d(9, 9, 9), 0.0));  // a curve: never a hint
  elements.append(g.add(0, ZaGePoint3d(1, 0, 0), 0.5, 1.0, 7, 8));
  const ZaGeIntersectionHints hints(&g, elements);

  ZaArray<ZaGePoint3d> pts;
  // A point put in beforehand, to tell appending from overwriting: 1 + 2 graph points make 3, and
  // the curve adds none.
  pts.append(ZaGePoint3d(-1, -1, -1));
  hints.getPoints(pts);
  ASSERT_EQ(pts.length(), 3u);  // appended, not cleared
  EXPECT_EQ(pts[2], ZaGePoint3d(1, 0, 0));

  ZaGePoint3d out;
  // 0.6 from the second point: reached through its own tolerance 0.5.
  EXPECT_TRUE(hints.findClosestInheritedPoint(ZaGePoint3d(1.6, 0, 0), out, 0.2));
  // Neither 0.2 nor 0.5 alone covers the distance 0.6, but their sum 0.7 does.
  EXPECT_EQ(out, ZaGePoint3d(1, 0, 0));
  // Both points are in reach here: the first at 0.4 within 0.5, the second at 0.6 within 0.5 +
  // 0.5. The nearer one wins by plain distance; with the tolerance subtracted first, the second
  // would win at 0.1.
  EXPECT_TRUE(hints.findClosestInheritedPoint(ZaGePoint3d(0.4, 0, 0), out, 0.5));
  EXPECT_EQ(out, ZaGePoint3d(0, 0, 0));
  // This is exactly the position stored in the curve element, so a match would mean that
  // dimensions are not checked.
  EXPECT_FALSE(hints.findClosestInheritedPoint(ZaGePoint3d(9, 9, 9), out, 0.1));

  ZaGePoint3d p;
  ZaGePoint2d uv0, uv1;
  // uv0 comes from side 0 and carries the curve parameter in x; uv1 comes from side 1.
  ASSERT_TRUE(hints.getPoint(2, p, uv0, uv1));
  EXPECT_EQ(uv0.x, 1.0);
  EXPECT_EQ(uv1, ZaGePoint2d(7, 8));
  // One before the start, the slot of the curve, and one past the last index.
  for (int bad : {-1, 1, 3}) EXPECT_FALSE(hints.getPoint(bad, p, uv0, uv1)) << bad;

  const ZaGeLineSeg3d open(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0));
  // On this segment x equals the parameter, so the ends fall on the hints at x = 0 and x = 1.
  EXPECT_TRUE(hints.curveHasHintEnds(&open, ZaGeRange(0, 1), 1e-9));
  EXPECT_FALSE(hints.curveHasHintEnds(&open, ZaGeRange(0, 0), 1e-9));  // both ends on one point
  // The end at x = 0.5 is 0.5 away from both points. The second point's own tolerance of 0.5 does
  // not make it a hint end here.
  EXPECT_FALSE(hints.curveHasHintEnds(&open, ZaGeRange(0, 0.5), 1e-9));

  // Without a graph the elements cannot be read, so even a full list has to act as no hints at
  // all.
  const ZaGeIntersectionHints none(nullptr, elements);
  EXPECT_FALSE(none.findClosestInheritedPoint(ZaGePoint3d(0, 0, 0), out, 1.0));
  EXPECT_FALSE(none.curveHasHintEnds(&open, ZaGeRange(0, 1), 1e-9));
  ZaArray<ZaGePoint3d> nothing;
  none.getPoints(nothing);
  EXPECT_TRUE(nothing.isEmpty());
}

}  // namespace zatest_intersectionhints
