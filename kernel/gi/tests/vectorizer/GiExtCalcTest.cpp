#include <gtest/gtest.h>

#include "runtime/gi/GiDrawable.h"
#include "gi/vectorizer/GiExtCalc.h"
#include "gi/vectorizer/GiModule.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace zatest_GiExtCalcTest {
/// Draws a circle of radius `radius` at `x`, after reporting its own
/// extents when `reports` is set.
class GiExtDrawable : public ZaGiDrawable {
 public:
  GiExtDrawable(double x, double radius, bool reports) : m_x(x), m_radius(radius), m_reports(reports) {}
  void addRef() override {}
  void release() override {}
  bool isPersistent() const override { return false; }
  ZaDbStub* id() const override { return nullptr; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override {
    ZaSmartPtr<ZaGiSubEntityTraits> t = ZaGiSubEntityTraits::cast(traits);
    t->setLayer(reinterpret_cast<ZaDbStub*>(0x40));  // a layer nobody can open
    return 1;
  }
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    if (m_reports) {
      const ZaGePoint3d corners[2] = {{-1, -2, 0}, {3, 4, 5}};
      wd->geometry().setExtents(corners);
    }
    const ZaGePoint3d pts[2] = {{m_x - m_radius, 0, 0}, {m_x + m_radius, 0, 0}};
    wd->geometry().polyline(2, pts);
    return true;
  }
  void subViewportDraw(ZaGiViewportDraw*) const override {}

 private:
  double m_x, m_radius;
  bool m_reports;
};

struct GiExtCalcFixture {
  GiExtCalcFixture() { zagiInitialize(); }
  ~GiExtCalcFixture() { zagiUninitialize(); }
};

// Catches a reset that is not the empty box, reported extents that let
// further geometry through, and a report that suppresses the next drawable.
TEST(GiExtCalc, AccumulatesDrawablesAndHonoursReportedExtents) {
  ScopedRxRuntime runtime;
  GiExtCalcFixture module;
  struct Calc : ZaGiExtCalc {
    void addRef() override {}
    void release() override {}
  } calc;
  calc.setContext(nullptr);
  calc.resetExtents();
  ZaGeExtents3d ext;
  calc.getExtents(ext);
  EXPECT_EQ(ext.minPoint(), ZaGePoint3d(1e20, 1e20, 1e20));
  EXPECT_EQ(ext.maxPoint(), ZaGePoint3d(-1e20, -1e20, -1e20));

  GiExtDrawable reports(0, 1000, true);
  calc.draw(&reports);
  calc.getExtents(ext);
  EXPECT_EQ(ext.minPoint(), ZaGePoint3d(-1, -2, 0));
  EXPECT_EQ(ext.maxPoint(), ZaGePoint3d(3, 4, 5));
  EXPECT_FALSE(calc.regenAbort());

  GiExtDrawable plain(10, 1, false);
  calc.draw(&plain);
  calc.getExtents(ext);
  EXPECT_EQ(ext.minPoint(), ZaGePoint3d(-1, -2, 0));
  EXPECT_EQ(ext.maxPoint(), ZaGePoint3d(11, 4, 5));
}

}  // namespace zatest_GiExtCalcTest
