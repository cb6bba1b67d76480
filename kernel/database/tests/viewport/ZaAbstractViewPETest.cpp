// The shared algorithms of the abstract-view extension: eye transforms,
// zoom to extents of parallel and perspective views, and copying a view,
// on a plain test view that stores what it is given.
#include <gtest/gtest.h>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/viewport/ZaAbstractViewPE.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaAbstractViewPETest {

/// A view object that only holds values.
class TestViewObject : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(TestViewObject);
  ZaGePoint3d target;
  ZaGeVector3d direction = ZaGeVector3d::kZAxis, up = ZaGeVector3d::kYAxis;
  double width = 1, height = 1, lens = 50, front = 0, back = 0;
  bool perspective = false, frontOn = false, backOn = false, atEye = false, keepsOffset = false;
  ZaGeVector2d offset;
  ZaDb::RenderMode mode = ZaDb::k2DOptimized;
  ZaGeBoundBlock3d extents;
  bool hasExtents = false;
  int setViewCalls = 0;
};
ZA_NO_CONS_DEFINE_MEMBERS(TestViewObject, ZaRxObject)

/// An object without the extension.
class OtherViewObject : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(OtherViewObject);
};
ZA_NO_CONS_DEFINE_MEMBERS(OtherViewObject, ZaRxObject)

TestViewObject& V(const ZaRxObject* o) { return *static_cast<TestViewObject*>(const_cast<ZaRxObject*>(o)); }

class TestViewPE : public ZaStaticRxObject<ZaAbstractViewPE> {
 public:
  ZaGePoint3d target(const ZaRxObject* v) const override { return V(v).target; }
  ZaGeVector3d direction(const ZaRxObject* v) const override { return V(v).direction; }
  ZaGeVector3d upVector(const ZaRxObject* v) const override { return V(v).up; }
  double fieldWidth(const ZaRxObject* v) const override { return V(v).width; }
  double fieldHeight(const ZaRxObject* v) const override { return V(v).height; }
  bool isPerspective(const ZaRxObject* v) const override { return V(v).perspective; }
  ZaGeVector2d viewOffset(const ZaRxObject* v) const override { return V(v).offset; }
  bool hasViewOffset(const ZaRxObject* v) const override { return V(v).keepsOffset; }
  double viewTwist(const ZaRxObject*) const override { return 0; }
  void setView(ZaRxObject* v, const ZaGePoint3d& t, const ZaGeVector3d& d, const ZaGeVector3d& u, double w, double h,
               bool p, const ZaGeVector2d& o) const override {
    TestViewObject& view = V(v);
    view.target = t, view.direction = d, view.up = u, view.width = w, view.height = h, view.perspective = p;
    view.offset = o;
    ++view.setViewCalls;
  }
  using ZaAbstractViewPE::setView;
  void setLensLength(ZaRxObject* v, double l) const override { V(v).lens = l; }
  double lensLength(const ZaRxObject* v) const override { return V(v).lens; }
  bool isFrontClipOn(const ZaRxObject* v) const override { return V(v).frontOn; }
  void setFrontClipOn(ZaRxObject* v, bool on) const override { V(v).frontOn = on; }
  bool isBackClipOn(const ZaRxObject* v) const override { return V(v).backOn; }
  void setBackClipOn(ZaRxObject* v, bool on) const override { V(v).backOn = on; }
  bool isFrontClipAtEyeOn(const ZaRxObject* v) const override { return V(v).atEye; }
  void setFrontClipAtEyeOn(ZaRxObject* v, bool on) const override { V(v).atEye = on; }
  double frontClipDistance(const ZaRxObject* v) const override { return V(v).front; }
  void setFrontClipDistance(ZaRxObject* v, double d) const override { V(v).front = d; }
  double backClipDistance(const ZaRxObject* v) const override { return V(v).back; }
  void setBackClipDistance(ZaRxObject* v, double d) const override { V(v).back = d; }
  void setRenderMode(ZaRxObject* v, ZaDb::RenderMode m) const override { V(v).mode = m; }
  ZaDb::RenderMode renderMode(const ZaRxObject* v) const override { return V(v).mode; }
  void setVisualStyle(ZaRxObject*, ZaDbStub*) const override {}
  ZaDbStub* visualStyle(const ZaRxObject*) const override { return nullptr; }
  void setBackground(ZaRxObject*, ZaDbStub*) const override {}
  ZaDbStub* background(const ZaRxObject*) const override { return nullptr; }
  bool viewExtents(const ZaRxObject* v, ZaGeBoundBlock3d& e) const override {
    e = V(v).extents;
    return V(v).hasExtents;
  }
};

struct ViewRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaAbstractViewPE> pe;
  ScopedRxClass<TestViewObject> view;
  ScopedRxClass<OtherViewObject> other;
  TestViewPE impl;
  ViewRuntime() { TestViewObject::desc()->addX(ZaAbstractViewPE::desc(), &impl); }
  ~ViewRuntime() { TestViewObject::desc()->delX(ZaAbstractViewPE::desc()); }
};

// Parallel zoom: field from the box, target at the world point of the box
// centre moved into the old target's plane, offset along X and up.
TEST(ZaAbstractViewPE, ParallelZoomToBox) {
  ViewRuntime rt;
  struct Case {
    double factor, width, height;
  };
  for (const Case& c : {Case{1.0, 10, 4}, Case{1.1, 11, 4.4}, Case{1.0 + 1e-11, 10, 4}}) {
    SCOPED_TRACE(c.factor);
    ZaStaticRxObject<TestViewObject> v;
    v.target = ZaGePoint3d(0, 0, -3);
    const ZaGeBoundBlock3d box(ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 4, 2));
    ASSERT_TRUE(rt.impl.zoomExtents(&v, &box, c.factor));
    EXPECT_EQ(v.width, c.width);
    EXPECT_EQ(v.height, c.height);
    // Eye (5, 2, 1) is world (5, 2, -2); in the plane z = -3 of the old target.
    EXPECT_TRUE(v.target.isEqualTo(ZaGePoint3d(5, 2, -3))) << v.target.x << " " << v.target.y << " " << v.target.z;
    EXPECT_NEAR(v.offset.x, 5, 1e-12);
    EXPECT_NEAR(v.offset.y, 2, 1e-12);
  }
  // A single point gives no field: nothing changes.
  ZaStaticRxObject<TestViewObject> v;
  const ZaGeBoundBlock3d point(ZaGePoint3d(1, 1, 1), ZaGePoint3d(1, 1, 1));
  EXPECT_FALSE(rt.impl.zoomExtents(&v, &point));
  EXPECT_EQ(v.setViewCalls, 0);
  EXPECT_FALSE(rt.impl.zoomExtents(&v, nullptr));  // the view has no extents
  // Huge boxes centre on the limited box; the field keeps the real size.
  const ZaGeBoundBlock3d huge(ZaGePoint3d(-1e200, 0, 0), ZaGePoint3d(1e200, 4, 0));
  ASSERT_TRUE(rt.impl.zoomExtents(&v, &huge));
  EXPECT_EQ(v.width, 2e200);
  EXPECT_NEAR(v.target.x, 0, 1e-6);
}

// Perspective zoom keeps both clipping planes where they were in world space.
TEST(ZaAbstractViewPE, PerspectiveZoomKeepsClipPlanes) {
  ViewRuntime rt;
  ZaStaticRxObject<TestViewObject> v;
  v.perspective = true;
  v.width = 4, v.height = 3, v.lens = 50;
  v.frontOn = v.backOn = true;
  v.front = 2, v.back = -1;
  const ZaGePoint3d oldTarget = v.target;
  const ZaGeBoundBlock3d box(ZaGePoint3d(-1, -1, -1), ZaGePoint3d(1, 1, 1));
  ASSERT_TRUE(rt.impl.zoomExtents(&v, &box));
  const ZaGeVector3d n = ZaGeVector3d::kZAxis;
  EXPECT_NEAR((v.target + n * v.back - (oldTarget + n * -1.0)).dotProduct(n), 0, 1e-9);
  EXPECT_NEAR((v.target + n * v.front - (oldTarget + n * 2.0)).dotProduct(n), 0, 1e-9);
  EXPECT_EQ(v.setViewCalls, 1);
  EXPECT_NEAR(v.width / v.height, 4.0 / 3.0, 1e-12);  // the angles of view stay
}

// Copying a view: equal positive clip distances drop the back one, equal
// negative ones are kept; a source without the extension is refused.
TEST(ZaAbstractViewPE, CopyViewAndDefaults) {
  ViewRuntime rt;
  ZaStaticRxObject<TestViewObject> src, dst;
  src.target = ZaGePoint3d(1, 2, 3);
  src.width = 7, src.lens = 35, src.mode = ZaDb::kHiddenLine, src.front = src.back = 5;
  rt.impl.setView(&dst, &src);
  EXPECT_EQ(dst.target, src.target);
  EXPECT_EQ(dst.width, 7);
  EXPECT_EQ(dst.lens, 35);
  EXPECT_EQ(dst.mode, ZaDb::kHiddenLine);
  EXPECT_EQ(dst.front, 5);
  EXPECT_EQ(dst.back, 0);
  EXPECT_EQ(dst.offset, ZaGeVector2d(0, 0));
  src.front = src.back = -5;
  rt.impl.setView(&dst, &src);
  EXPECT_EQ(dst.back, -5);
  ZaStaticRxObject<OtherViewObject> other;
  EXPECT_EQ(thrownCode([&] { rt.impl.setView(&dst, &other); }), eNotThatKindOfClass);
  EXPECT_TRUE(rt.impl.isDefaultLightingOn(&dst));
  EXPECT_EQ(int(rt.impl.defaultLightingType(&dst)), 1);
  EXPECT_EQ(rt.impl.upperRightCorner(&dst), ZaGePoint2d(1, 1));
  EXPECT_TRUE(rt.impl.worldToEye(&src).isEqualTo(ZaGeMatrix3d().setToTranslation(ZaGeVector3d(-1, -2, -3))));
}

}  // namespace zatest_ZaAbstractViewPETest
