/*
 * Checks how culling volumes classify boxes, spheres and oriented blocks as outside, crossing or
 * inside. An orthographic volume is tested as a plan rectangle that ignores depth, a frustum by
 * its side planes and, if asked, near and far. Both kinds are also transformed and asked again.
 * The runtime and the graphics module must be up before a volume is created and stay up until it
 * is released.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "gs/GsCullingVolume.h"
#include "gs/GsModule.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace zatest_gsculllingvolumetest {

// Keeps the graphics module loaded for a scope. Declare it after the runtime and before the
// volumes, so that it unloads once they are gone.
struct CullGsScope {
  CullGsScope() { zagsInitialize(); }
  ~CullGsScope() { zagsUninitialize(); }
};

struct CullCase {
  const char* name;
  ZaGePoint3d lo, hi;
  // 0 is outside, 1 crosses the boundary, 2 lies wholly inside the volume.
  int expected;
};

ZaGeExtents3d cullBox(const CullCase& c) { return ZaGeExtents3d(c.lo, c.hi); }

// Puts both queries to each box: the detailed one must give the exact class, the yes or no one
// must be true for 1 and 2 alike.
void expectBoxes(const ZaGsCullingVolume& v, std::initializer_list<CullCase> cases) {
  for (const CullCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ZaGsCullingBBox box(cullBox(c));
    EXPECT_EQ(int(v.intersectWith(box)), c.expected);
    EXPECT_EQ(v.intersectWithOpt(box), c.expected != 0);
  }
}

// Seen from above along -z with the up vector along -y: a 4 x 2 field
// around the origin, x in [-2, 2] and y in [-1, 1].
struct OrthoFixture {
  ScopedRxRuntime runtime;
  CullGsScope gs;
  ZaSmartPtr<ZaGsOrthoCullingVolume> v = ZaGsOrthoCullingVolume::createObject();
  OrthoFixture() { v->init(ZaGePoint3d(0, 0, 10), ZaGeVector3d(0, 0, -1), ZaGeVector3d(0, -1, 0), 4.0, 2.0); }
};

}  // namespace zatest_gsculllingvolumetest
namespace zatest_gsculllingvolumetest {

TEST(GsCullingVolume, OrthoPlanRectangleTestsBoxesSpheresAndBlocks) {
  OrthoFixture f;
  ASSERT_FALSE(f.v.isNull());
  EXPECT_EQ(f.v->projectionType(), 0);
  // Depth plays no part: the first box runs from z -100 to 100, past the eye at z 10, and is
  // inside. The edge tolerance lies between 1e-11, still touching, and 1e-6, outside.
  expectBoxes(*f.v, {
                        {"inside, any depth", {-1, -0.5, -100}, {1, 0.5, 100}, 2},
                        {"box around the whole field", {-10, -10, 0}, {10, 10, 0}, 1},
                        {"right of the field", {3, 0, 0}, {4, 1, 0}, 0},
                        {"beyond the edge within tolerance", {2 + 1e-11, 0, 0}, {5, 0.5, 0}, 1},
                        {"beyond the edge by more", {2 + 1e-6, 0, 0}, {5, 0.5, 0}, 0},
                    });
  // The corner sphere is within 0.5 of both edge lines, yet its centre is about 0.57 from the
  // corner (2, 1), so testing the two axes one by one would report a false hit.
  const struct {
    const char* name;
    ZaGePoint3d c;
    double r;
    int expected;
  } spheres[] = {{"inside", {0, 0, 50}, 0.5, 2}, {"outside", {3, 0, 0}, 0.5, 0}, {"on the edge", {2, 0, 0}, 0.5, 1},
                 {"off a corner", {2.4, 1.4, 0}, 0.5, 0}};
  for (const auto& s : spheres) {
    SCOPED_TRACE(s.name);
    const ZaGsCullingBSphere sphere(s.c, s.r);
    EXPECT_EQ(int(f.v->intersectWith(sphere)), s.expected);
    EXPECT_EQ(f.v->intersectWithOpt(sphere), s.expected != 0);
  }
  EXPECT_EQ(f.v->intersectWith(ZaGsCullingOBBox(ZaGeBoundBlock3d(ZaGePoint3d(-1, -0.5, -1), ZaGePoint3d(1, 0.5, 1)))),
            ZaGsCullingVolume::kContains);
  EXPECT_FALSE(f.v->intersectWithOpt(ZaGsCullingOBBox(ZaGeBoundBlock3d(ZaGePoint3d(5, 0, 0), ZaGePoint3d(6, 1, 1)))));
}

TEST(GsCullingVolume, OrthoTransformsKeepTheRectangleOnlyForAxisScales) {
  {
    SCOPED_TRACE("scale (-2, 3) and a move keep the plan rectangle: x in [-3, 5], y in [-2, 4]");
    OrthoFixture f;
    ZaGeMatrix3d m;
    // x maps to -2x + 1, so 2 goes to -3 and -2 to 5: the ends swap and must be sorted again. y
    // maps to 3y + 1, giving -2 to 4.
    m[0][0] = -2, m[1][1] = 3, m[0][3] = 1, m[1][3] = 1;
    f.v->transformBy(m);
    expectBoxes(*f.v, {{"resorted field", {-2.9, -1.9, 0}, {4.9, 3.9, 0}, 2},
                       {"edge tolerance of the rectangle", {5 + 1e-11, 0, 0}, {6, 1, 0}, 1},
                       {"outside", {5.5, 0, 0}, {6, 1, 0}, 0}});
  }
  {
    SCOPED_TRACE("uniform scale 2 makes a block: x in [-4, 4], y in [-2, 2], no tolerance");
    OrthoFixture f;
    // This matrix scales z as well, and the edge tolerance is gone: 1e-11 past x = 4 is outside,
    // where the rectangle above still reported a touch.
    f.v->transformBy(ZaGeMatrix3d::scaling(2.0));
    expectBoxes(*f.v, {{"inside", {-3, -1, -50}, {3, 1, 50}, 2},
                       {"just beyond the edge", {4 + 1e-11, 0, 0}, {6, 1, 0}, 0},
                       {"across the edge", {3, 0, 0}, {6, 1, 0}, 1}});
  }
  {
    SCOPED_TRACE("30 degrees about z: (0, 1.1) falls inside the turned field");
    OrthoFixture f;
    // Turned back by 30 degrees, (0, 1.1) is about (0.55, 0.95), inside; (2.1, 0) is about (1.82,
    // -1.05), past y = -1.
    f.v->transformBy(ZaGeMatrix3d::rotation(std::numbers::pi / 6, ZaGeVector3d::kZAxis));
    expectBoxes(*f.v, {{"inside when turned", {-0.01, 1.09, 0}, {0.01, 1.11, 0}, 2},
                       {"outside when turned", {2.09, -0.01, 0}, {2.11, 0.01, 0}, 0}});
  }
}

TEST(GsCullingVolume, FrustumSidesNearAndFarPlanes) {
  ScopedRxRuntime runtime;
  CullGsScope gs;
  ZaSmartPtr<ZaGsFrustumCullingVolume> v = ZaGsFrustumCullingVolume::createObject();
  ASSERT_FALSE(v.isNull());
  EXPECT_EQ(v->projectionType(), 1);
  expectBoxes(*v, {{"no planes yet", {1e6, 1e6, 1e6}, {1e6 + 1, 1e6 + 1, 1e6 + 1}, 2}});
  // Eye at the origin looking down -z, 90 degrees each way: the sides at
  // depth d reach +-d.
  const double fov = std::numbers::pi / 2;
  // With 4 planes the far distance of 10 has no effect, so a box 100 deep is inside. At depth 5
  // the right side stands at x = 5, which cuts the box from 4 to 6.
  v->init(ZaGePoint3d::kOrigin, ZaGeVector3d(0, 0, -1), ZaGeVector3d::kYAxis, fov, 1.0, 4, 1.0, 10.0);
  expectBoxes(*v, {{"inside", {-1, -1, -6}, {1, 1, -5}, 2},
                   {"beyond far, only sides count", {-1, -1, -101}, {1, 1, -100}, 2},
                   {"behind the eye", {-1, -1, 5}, {1, 1, 6}, 0},
                   {"across the right side", {4, -1, -5}, {6, 1, -5}, 1},
                   {"right of the field", {6, -1, -5}, {7, 1, -5}, 0}});
  EXPECT_EQ(v->intersectWith(ZaGsCullingBSphere(ZaGePoint3d(0, 0, -5), 1.0)), ZaGsCullingVolume::kContains);
  EXPECT_EQ(v->intersectWith(ZaGsCullingBSphere(ZaGePoint3d(5, 0, -5), 1.0)), ZaGsCullingVolume::kIntersectsWith);
  // A second init replaces the planes. The box before near fits between the sides, which reach 0.4
  // at its nearest depth, so the near plane at 1 is what rejects it.
  v->init(ZaGePoint3d::kOrigin, ZaGeVector3d(0, 0, -1), ZaGeVector3d::kYAxis, fov, 1.0, 9, 1.0, 10.0);
  expectBoxes(*v, {{"beyond far with six planes", {-1, -1, -101}, {1, 1, -100}, 0},
                   {"before near", {-0.1, -0.1, -0.5}, {0.1, 0.1, -0.4}, 0}});
  // Moved 100 along x, the volume keeps its shape.
  v->transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(100, 0, 0)));
  expectBoxes(*v, {{"moved with the volume", {99, -1, -6}, {101, 1, -5}, 2},
                   {"left where it was", {-1, -1, -6}, {1, 1, -5}, 0}});
}

// Copying across kinds must throw eNotApplicable; between two ortho volumes the copy must answer
// as its source does.
TEST(GsCullingVolume, CopiesOnlyBetweenVolumesOfOneKind) {
  OrthoFixture f;
  ZaSmartPtr<ZaGsFrustumCullingVolume> frustum = ZaGsFrustumCullingVolume::createObject();
  try {
    frustum->copyFrom(f.v.get());
    FAIL() << "copied an ortho volume into a frustum";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eNotApplicable);
  }
  ZaSmartPtr<ZaGsOrthoCullingVolume> copy = ZaGsOrthoCullingVolume::createObject();
  copy->copyFrom(f.v.get());
  expectBoxes(*copy, {{"copied field", {-1, -0.5, 0}, {1, 0.5, 0}, 2}, {"outside", {3, 0, 0}, {4, 1, 0}, 0}});
}

}  // namespace zatest_gsculllingvolumetest
