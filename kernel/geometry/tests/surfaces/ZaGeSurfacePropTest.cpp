// Tests of the open, closed, periodic and pole properties of surfaces.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/arcs/ZaGeAnalyticalUtils.h"
#include "geometry/surfaces/ZaGeCalculatePlane.h"
#include "geometry/surfaces/ZaGeSurface.h"

namespace zatest_ZaGeSurfacePropTest {

enum class Shape { kSphere, kCylinder, kEndlessCylinder, kCone, kFold, kPinched };

// Point, d/du and d/dv of each shape at (u, v).
struct Eval {
  ZaGeVector3d p, su, sv;
};

Eval shapeAt(Shape shape, double u, double v) {
  const double cu = std::cos(u), su = std::sin(u), cv = std::cos(v), sv = std::sin(v);
  switch (shape) {
    case Shape::kSphere:  // u the latitude, v the longitude
      return {{cu * cv, cu * sv, su}, {-su * cv, -su * sv, cu}, {-cu * sv, cu * cv, 0}};
    case Shape::kCylinder:
    case Shape::kEndlessCylinder:
      return {{cv, sv, u}, {0, 0, 1}, {-sv, cv, 0}};
    case Shape::kCone:  // apex at u = 0
      return {{u * cv, u * sv, u}, {cv, sv, 1}, {-u * sv, u * cv, 0}};
    case Shape::kFold:  // v = 0 and v = 1 meet with opposite v derivatives
      return {{u, v * (1 - v), 0}, {1, 0, 0}, {0, 1 - 2 * v, 0}};
    case Shape::kPinched:  // closed in u, both u boundaries collapse
      return {{(1 - cu) * cv, (1 - cu) * sv, su}, {su * cv, su * sv, cu}, {-(1 - cu) * sv, (1 - cu) * cv, 0}};
  }
  return {};
}

class ShapeImpl : public ZaGeSurfaceImpl {
 public:
  ZA_GEHEAP_OPERATORS(ShapeImpl)
  explicit ShapeImpl(Shape s) : shape(s) {}
  ZaGeEntity3dImpl* copy() const override { return geHeapNew<ShapeImpl>(*this); }
  void getEnvelope(ZaGeInterval& u, ZaGeInterval& v) const override {
    u = ZaGeInterval(0, 1);
    v = ZaGeInterval(0, 2 * M_PI);
    if (shape == Shape::kSphere) u = ZaGeInterval(-M_PI / 2, M_PI / 2);
    if (shape == Shape::kEndlessCylinder) u = ZaGeInterval(true, 0.0);  // bounded below only
    if (shape == Shape::kFold) v = ZaGeInterval(0, 1);
    if (shape == Shape::kPinched) u = ZaGeInterval(0, 2 * M_PI);
  }
  void evaluate(const ZaGePoint2d& param, int n, ZaGeVector3d* d, ZaGeVector3d*) const override {
    const Eval e = shapeAt(shape, param.x, param.y);
    d[0] = e.p;
    if (n >= 1) {
      d[1] = e.sv;
      d[n + 1] = e.su;
    }
  }
  Shape shape;
};

// Catches open and closed confused, a periodic bit that ignores the seam's
// derivatives or survives poles at both ends, and poles put in the wrong
// direction or at the wrong end. Expected words from the flag values.
TEST(ZaGeSurfaceProp, Classification) {
  struct Case {
    Shape shape;
    int u, v;
  };
  const Case cases[] = {
      {Shape::kSphere, 129, 22},    // open, poles at both ends | closed, periodic, no poles
      {Shape::kCylinder, 17, 22},   // open, no poles | closed, periodic, no poles
      {Shape::kCone, 33, 22},       // open, pole at the lower u
      {Shape::kFold, 17, 18},       // closed in v without periodic
      {Shape::kPinched, 130, 22},   // closed in u, periodic dropped for the two poles
  };
  for (const Case& c : cases) {
    const ZaGeSurface s(geHeapNew<ShapeImpl>(c.shape));
    ZaGe::NurbSurfaceProperties u = ZaGe::kPropOpen, v = ZaGe::kPropOpen;
    ASSERT_TRUE(geSurfaceProp(s, u, v, ZaGeContext::gTol)) << static_cast<int>(c.shape);
    EXPECT_EQ(u, c.u) << static_cast<int>(c.shape);
    EXPECT_EQ(v, c.v) << static_cast<int>(c.shape);
  }
}

// Catches outputs written, or true returned, for an envelope that is not
// bounded and for no surface.
TEST(ZaGeSurfaceProp, UnboundedEnvelope) {
  const ZaGeSurface s(geHeapNew<ShapeImpl>(Shape::kEndlessCylinder));
  ZaGe::NurbSurfaceProperties u = ZaGe::kPropRational, v = ZaGe::kPropRational;
  EXPECT_FALSE(geSurfaceProp(s, u, v, ZaGeContext::gTol));
  EXPECT_EQ(u, ZaGe::kPropRational);
  EXPECT_EQ(v, ZaGe::kPropRational);
  EXPECT_FALSE(ZaGeAnalyticalUtils::calculateGeSurfaceProp(nullptr, u, v, ZaGeContext::gTol));
}

}  // namespace zatest_ZaGeSurfacePropTest
