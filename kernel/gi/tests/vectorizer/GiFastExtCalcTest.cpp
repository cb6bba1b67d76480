// The fast extents calculator: analytic curve boxes, thickness, model
// transforms, stated extents, invisible drawables and text boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "runtime/gi/GiDrawable.h"
#include "gi/vectorizer/GiFastExtCalc.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_gifastextcalc {
/// Draws through a callback; invisible when asked.
class LambdaDrawable : public ZaGiDrawable {
 public:
  LambdaDrawable(std::function<void(ZaGiWorldDraw*)> fn, bool invisible = false)
      : m_fn(std::move(fn)), m_invisible(invisible) {}
  void addRef() override {}
  void release() override {}
  bool isPersistent() const override { return false; }
  ZaDbStub* id() const override { return nullptr; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits*) const override { return m_invisible ? 16 : 0; }
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    m_fn(wd);
    return true;
  }
  void subViewportDraw(ZaGiViewportDraw*) const override {}

 private:
  std::function<void(ZaGiWorldDraw*)> m_fn;
  bool m_invisible;
};

/// A context whose text boxes are 0..len x 0..1.
class TextBoxContext : public GiTestGiContext {
 public:
  void textExtentsBox(const ZaGiTextStyle&, const wchar_t*, std::int32_t length, std::uint32_t, ZaGePoint3d& lo,
                      ZaGePoint3d& hi, ZaGePoint3d*) override {
    lo.set(0, 0, 0);
    hi.set(double(length), 1, 0);
  }
};

struct Calc {
  ScopedRxRuntime runtime;
  ZaStaticRxObject<ZaGiFastExtCalc> calc;
  ZaGeExtents3d box() const {
    ZaGeExtents3d e;
    calc.getExtents(e);
    return e;
  }
};

/// Draws nothing in the world and a line and an eye polyline in a viewport.
class ViewportOnlyDrawable : public LambdaDrawable {
 public:
  ViewportOnlyDrawable() : LambdaDrawable([](ZaGiWorldDraw*) {}) {}

 protected:
  bool subWorldDraw(ZaGiWorldDraw*) const override { return false; }
  void subViewportDraw(ZaGiViewportDraw* vd) const override {
    const ZaGePoint3d line[] = {{1, 2, 3}, {4, 5, 6}};
    const ZaGePoint3d eye[] = {{-1, 0, 0}, {0, 7, 0}};
    const ZaGePoint3d dc[] = {{-500, -500, 0}, {500, 500, 0}};
    vd->geometry().polyline(2, line);
    vd->geometry().polylineEye(2, eye);
    vd->geometry().polylineDc(2, dc);
  }
};

void expectBox(const ZaGeExtents3d& e, ZaGePoint3d lo, ZaGePoint3d hi) {
  EXPECT_TRUE(e.minPoint().isEqualTo(lo, ZaGeTol(1e-9))) << giPt(e.minPoint());
  EXPECT_TRUE(e.maxPoint().isEqualTo(hi, ZaGeTol(1e-9))) << giPt(e.maxPoint());
}
}  // namespace zatest_gifastextcalc
namespace zatest_gifastextcalc {

// Catches arcs measured by their points instead of their extremes,
// thickness ignored, sectors without their centre and lines adding boxes.
TEST(GiFastExtCalc, CurveBoxes) {
  Calc c;
  expectBox(c.box(), {1e20, 1e20, 1e20}, {-1e20, -1e20, -1e20});
  c.calc.circle(ZaGePoint3d::kOrigin, 1, ZaGeVector3d::kZAxis);
  expectBox(c.box(), {-1, -1, 0}, {1, 1, 0});
  c.calc.setThickness(2);
  c.calc.circle(ZaGePoint3d::kOrigin, 1, ZaGeVector3d::kZAxis);
  expectBox(c.box(), {-1, -1, 0}, {1, 1, 2});
  c.calc.setThickness(0);
  const double h = std::sqrt(0.5), pi = 3.141592653589793;
  c.calc.resetExtents();
  c.calc.circularArc(ZaGePoint3d(5, 5, 0), 1, ZaGeVector3d::kZAxis, ZaGeVector3d(h, h, 0), pi / 2);
  expectBox(c.box(), {5 - h, 5 + h, 0}, {5 + h, 6, 0});
  c.calc.resetExtents();
  c.calc.circularArc(ZaGePoint3d(5, 5, 0), 1, ZaGeVector3d::kZAxis, ZaGeVector3d(h, h, 0), pi / 2, kZaGiArcSector);
  expectBox(c.box(), {5 - h, 5, 0}, {5 + h, 6, 0});
  c.calc.xline(ZaGePoint3d(0, 0, 0), ZaGePoint3d(100, 0, 0));
  c.calc.ray(ZaGePoint3d(0, 0, 0), ZaGePoint3d(0, 100, 0));
  expectBox(c.box(), {5 - h, 5, 0}, {5 + h, 6, 0});
}

// Catches boxes of transformed geometry taken point by point (tighter than
// the corner box) or left in model coordinates.
TEST(GiFastExtCalc, ModelTransformsTransformTheBoxCorners) {
  Calc c;
  const double s = std::sqrt(0.5);
  c.calc.pushModelTransform(ZaGeMatrix3d::rotation(3.141592653589793 / 4, ZaGeVector3d::kZAxis));
  const ZaGePoint3d line[2] = {{0, 0, 0}, {1, 1, 0}};
  c.calc.polyline(2, line);
  c.calc.popModelTransform();
  // The unit square's corners rotated by 45 degrees: x in [-s, s], y in [0, 2s].
  expectBox(c.box(), {-s, 0, 0}, {s, 2 * s, 0});
}

// Catches stated extents that let the rest of the drawable through, an
// abort that outlives the drawable, and invisible drawables measured
// against the setting.
TEST(GiFastExtCalc, StatedExtentsAndInvisibleDrawables) {
  Calc c;
  LambdaDrawable stating([](ZaGiWorldDraw* wd) {
    const ZaGePoint3d corners[2] = {{0, 0, 0}, {1, 1, 1}};
    wd->geometry().setExtents(corners);
    wd->geometry().circle(ZaGePoint3d(50, 50, 0), 1, ZaGeVector3d::kZAxis);
  });
  c.calc.draw(&stating);
  expectBox(c.box(), {0, 0, 0}, {1, 1, 1});
  EXPECT_FALSE(c.calc.regenAbort());
  LambdaDrawable hidden(
      [](ZaGiWorldDraw* wd) { wd->geometry().circle(ZaGePoint3d(10, 0, 0), 1, ZaGeVector3d::kZAxis); }, true);
  c.calc.resetExtents();
  c.calc.draw(&hidden);
  expectBox(c.box(), {9, -1, 0}, {11, 1, 0});
  c.calc.resetExtents();
  c.calc.setDrawInvisible(false);
  c.calc.draw(&hidden);
  EXPECT_FALSE(c.box().isValidExtents());
}

// Catches text boxes not placed by the text's axes or not mirrored for
// backward text.
TEST(GiFastExtCalc, TextBoxesArePlacedAndMirrored) {
  Calc c;
  TextBoxContext ctx;
  c.calc.setContext(&ctx);
  ZaGiTextStyle style;
  c.calc.text(ZaGePoint3d(10, 0, 0), ZaGeVector3d::kZAxis, ZaGeVector3d(0, 1, 0), L"abc", 3, false, &style);
  // Along +Y: the box runs 3 up and 1 to the left (normal x direction).
  expectBox(c.box(), {9, 0, 0}, {10, 3, 0});
  c.calc.resetExtents();
  style.setBackward(true);
  c.calc.text(ZaGePoint3d(10, 0, 0), ZaGeVector3d::kZAxis, ZaGeVector3d(1, 0, 0), L"abc", 3, false, &style);
  expectBox(c.box(), {7, 0, 0}, {10, 1, 0});
}

// Catches a viewport-only drawable that is measured without the fallback
// bit, or left out (or measured in device units) with it.
TEST(GiFastExtCalc, ViewportDrawFallback) {
  Calc c;
  ViewportOnlyDrawable d;
  c.calc.resetExtents();
  c.calc.draw(&d);
  EXPECT_FALSE(c.box().isValidExtents());
  c.calc.setFlags(c.calc.flags() | ZaGiFastExtCalc::kViewportDrawToo);
  c.calc.draw(&d);
  expectBox(c.box(), {-1, 0, 0}, {4, 7, 6});
  EXPECT_EQ(c.calc.getViewportDraw()->viewport().viewDir(), ZaGeVector3d(0, 0, 1));
}

}  // namespace zatest_gifastextcalc
