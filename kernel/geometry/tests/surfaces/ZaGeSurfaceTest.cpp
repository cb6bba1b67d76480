// Tests of the surface handle and the generic algorithms of its
// implementation base, over a paraboloid z = u^2 + v^2.
#include <gtest/gtest.h>

#include <cmath>

#include "GeTestSupport.h"
#include "geometry/curves/ZaGeBoundingUtils.h"
#include "geometry/basics/ZaGeNotImplemented.h"
#include "geometry/surfaces/ZaGeSurface.h"

namespace zatest_ZaGeSurfaceTest {

class ParaboloidImpl : public ZaGeSurfaceImpl {
 public:
  ZA_GEHEAP_OPERATORS(ParaboloidImpl)
  ParaboloidImpl(const ZaGeUvBox& env, bool flip) : m_env(env), m_flip(flip) {}
  ZaGeEntity3dImpl* copy() const override { return geHeapNew<ParaboloidImpl>(*this); }
  void getEnvelope(ZaGeInterval& u, ZaGeInterval& v) const override {
    u = m_env.u;
    v = m_env.v;
  }
  // Asked by the period-aware extents.
  bool isClosedInU(const ZaGeTol&) const override { return false; }
  bool isClosedInV(const ZaGeTol&) const override { return false; }
  void evaluate(const ZaGePoint2d& p, int n, ZaGeVector3d* d, ZaGeVector3d* normal) const override {
    const double u = p.x, v = p.y;
    if (normal) *normal = ZaGeVector3d(-2 * u, -2 * v, 1) * (m_flip ? -1.0 : 1.0);
    if (!d) return;
    d[0] = ZaGeVector3d(u, v, u * u + v * v);
    if (n >= 1) {
      d[n + 1] = ZaGeVector3d(1, 0, 2 * u);
      d[1] = ZaGeVector3d(0, 1, 2 * v);
    }
    if (n >= 2) {
      d[2 * (n + 1)] = ZaGeVector3d(0, 0, 2);
      d[2] = ZaGeVector3d(0, 0, 2);
      d[n + 2] = ZaGeVector3d(0, 0, 0);
    }
  }
  ZaGeUvBox m_env;
  bool m_flip;
};

ZaGeSurface paraboloid(const ZaGeUvBox& env = ZaGeUvBox(), bool flip = false) {
  return ZaGeSurface(geHeapNew<ParaboloidImpl>(env, flip));
}

// Catches derivative lists in the wrong order or not emptied first.
TEST(ZaGeSurface, EvalPointLists) {
  const ZaGeSurface s = paraboloid();
  ZaGeVector3dArray d;
  d.append(ZaGeVector3d(9, 9, 9));
  expectNear(s.evalPoint({1, 2}, 0, d), {1, 2, 5});
  EXPECT_EQ(d.length(), 0u);
  s.evalPoint({1, 2}, 1, d);
  ASSERT_EQ(d.length(), 2u);
  expectNear(d[0], {1, 0, 2});
  expectNear(d[1], {0, 1, 4});
  ZaGeVector3d n;
  s.evalPoint({1, 2}, 2, d, n);
  ASSERT_EQ(d.length(), 5u);
  expectNear(d[0], {1, 0, 2});
  expectNear(d[1], {0, 0, 2});
  expectNear(d[2], {0, 1, 4});
  expectNear(d[3], {0, 0, 2});
  expectNear(d[4], {0, 0, 0});
  expectNear(n, {-2, -4, 1});
  s.evalPoint({1, 2}, 5, d);
  EXPECT_EQ(d.length(), 0u);
}

// Catches a numerical projection that does not converge or ignores the box.
TEST(ZaGeSurface, GenericProjection) {
  const ZaGeSurface s = paraboloid();
  expectNear(s.paramOf({0.3, -0.2, 0.13}), {0.3, -0.2}, 1e-9);
  // A point 0.1 along the unit normal above S(0.5, 0.5) projects back there.
  const ZaGeVector3d n = ZaGeVector3d(-1, -1, 1) / std::sqrt(3.0);
  const ZaGePoint3d above = ZaGePoint3d(0.5, 0.5, 0.5) + 0.1 * n;
  expectNear(s.paramOf(above), {0.5, 0.5}, 1e-9);
  EXPECT_NEAR(s.distanceTo(above), 0.1, 1e-9);
  ZaGePoint2d uv;
  EXPECT_FALSE(s.isOn(above, uv));
  expectNear(uv, {0.5, 0.5}, 1e-9);
  const ZaGeUvBox box(ZaGeInterval(0.6, 1), ZaGeInterval(0, 1));
  // Constrained optimum by bisection in python3: v = 0.4433262077489535.
  expectNear(s.paramOf(above, &box), {0.6, 0.4433262077489535}, 1e-9);
  const ZaGePoint3d nanPoint(std::nan(""), 0, 0);
  const ZaGePoint2d r = s.paramOf(nanPoint);
  EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y));
}

// Catches envelope tests that clamp on open sides or skip the point test.
TEST(ZaGeSurface, WithinEnvelope) {
  const ZaGeSurface s = paraboloid(ZaGeUvBox(ZaGeInterval(0, 1), ZaGeInterval()));
  const auto& impl = static_cast<const ParaboloidImpl&>(*ZaGeEntity3dImpl::getImpl(&s));
  EXPECT_TRUE(impl.isWithinEnvelope({0.5, 100}, ZaGeContext::gTol));
  EXPECT_FALSE(impl.isWithinEnvelope({1.5, 0}, ZaGeContext::gTol));
  EXPECT_TRUE(impl.isWithinEnvelope({1.5, 0}, ZaGeTol(10.0)));
}

// Catches a wrong sign of the sampled handedness test.
TEST(ZaGeSurface, Handedness) {
  EXPECT_FALSE(paraboloid().isLeftHanded());
  EXPECT_TRUE(paraboloid(ZaGeUvBox(), true).isLeftHanded());
}

// Catches generic extents that ignore the request box or a miss.
TEST(ZaGeSurface, GenericExtents) {
  const ZaGeSurface s = paraboloid(ZaGeUvBox(ZaGeInterval(0, 1), ZaGeInterval(0, 2)));
  const ZaGeExtents3d all = s.getGeomExtents(ZaGeUvBox());
  expectNear(all.minPoint(), {0, 0, 0});
  expectNear(all.maxPoint(), {1, 2, 5});
  const ZaGeExtents3d part = s.getGeomExtents(ZaGeUvBox(ZaGeInterval(0.5, 3), ZaGeInterval(0, 1)));
  expectNear(part.minPoint(), {0.5, 0, 0.25});
  expectNear(part.maxPoint(), {1, 1, 2});
  try {
    s.getGeomExtents(ZaGeUvBox(ZaGeInterval(5, 6), ZaGeInterval(0, 1)));
    FAIL();
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
  }
}

// Catches base primitives that answer silently, and lost flags on copy.
TEST(ZaGeSurface, BaseDefaults) {
  ZaGeSurface a(geHeapNew<ZaGeSurfaceImpl>());
  ZaGeSurface b(geHeapNew<ZaGeSurfaceImpl>());
  try {
    ZaGeUvBox env;
    a.getEnvelope(env);
    FAIL();
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eNotImplementedYet);
    EXPECT_STREQ(e.description().c_str(), L"Not implemented yet method getEnvelope for Ge type kSurface");
  }
  EXPECT_THROW(a.evalPoint({0, 0}), ZaError);
  a.reverseNormal();
  EXPECT_TRUE(a.isNormalReversed());
  b = a;
  EXPECT_TRUE(b.isNormalReversed());
  a.reverseNormal();
  EXPECT_FALSE(a.isNormalReversed());
  // A returning hook gets neutral answers.
  RecordingHook hook;
  EXPECT_FALSE(a.isClosedInU());
  EXPECT_FALSE(a.setEnvelope(ZaGeInterval(), ZaGeInterval()));
  EXPECT_EQ(RecordingHook::codes().size(), 2u);
}

}  // namespace zatest_ZaGeSurfaceTest
