/*
 * Feeds lines and points to an extents accumulator and checks the resulting box and maximum
 * lineweight, then checks that the module behind it counts its initializations. AccumFixture joins
 * the accumulator to a context whose lineweight and override a test can change between draws.
 * Without a base view lineweights have no effect; once it is set they either raise the maximum or
 * widen the box.
 */
#include <gtest/gtest.h>

#include "gs/GiBaseVectorizerImpl.h"
#include "gi/testsupport/GiTestSupport.h"
#include "gs/GsExtAccum.h"
#include "gs/GsFilerCreator.h"
#include "gs/GsModule.h"
#include "gs/GsViewImpl.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace zatest_gsextaccumtest {

// A context whose effective lineweight and lineweight override the test sets.
class AccumLineweightContext : public GiTestContext {
 public:
  // Not owned: the override must outlive the draws that use it. Null means that none is in force.
  const ZaGiLineweightOverride* override_ = nullptr;
  ZaDb::LineWeight lineweight = ZaDb::LineWeight(0);
  const ZaGiSubEntityTraitsData& effectiveTraits() const override {
    // The base call comes first so that the lineweight written next is the one returned.
    GiTestContext::effectiveTraits();
    effective.setLineWeight(lineweight);
    return effective;
  }
  const ZaGiLineweightOverride* currentLineweightOverride() const override { return override_; }
};

struct AccumGsScope {
  AccumGsScope() { zagsInitialize(); }
  ~AccumGsScope() { zagsUninitialize(); }
};

// An accumulator over a 100 x 100 pixel view of a 1 x 1 field: 100 pixels
// per unit.
struct AccumFixture {
  // The runtime and module scopes come before the accumulator because createObject needs the
  // registered class, and they are destroyed after it.
  ScopedRxRuntime runtime;
  AccumGsScope gs;
  AccumLineweightContext ctx;
  ZaStaticRxObject<ZaGsViewImpl> view;
  ZaSmartPtr<ZaGsExtAccum> accum = ZaGsExtAccum::createObject();
  AccumFixture() {
    view.setViewport(ZaGsDCRect{0, 100, 100, 0});
    view.setView({0, 0, 1}, {0, 0, 0}, {0, 1, 0}, 1, 1);
    accum->setDrawContext(&ctx);
    // The minimum lies above the maximum, which marks an empty box: the first point replaces both.
    accum->resetExtents(ZaGeExtents3d(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20)));
  }
  void line() {
    const ZaGePoint3d pts[2] = {{0, 0, 0}, {1, 1, 0}};
    accum->geometry().polylineProc(2, pts, nullptr, nullptr, -1);
  }
  ZaGeExtents3d box() const {
    ZaGeExtents3d e;
    // An accumulator that has gathered nothing fails the test here instead of passing on a
    // meaningless box.
    EXPECT_TRUE(accum->getExtents(e));
    return e;
  }
};

// One pair of bounds serves x and y because the test geometry runs along the diagonal; z is not
// checked.
void accumExpectBox(const ZaGeExtents3d& e, double lo, double hi) {
  EXPECT_NEAR(e.minPoint().x, lo, 1e-12);
  EXPECT_NEAR(e.minPoint().y, lo, 1e-12);
  EXPECT_NEAR(e.maxPoint().x, hi, 1e-12);
  EXPECT_NEAR(e.maxPoint().y, hi, 1e-12);
}

}  // namespace zatest_gsextaccumtest
namespace zatest_gsextaccumtest {

TEST(GsExtAccum, LineweightsRaiseTheMaximumOrWidenUnderAScaledOverride) {
  AccumFixture f;
  f.ctx.lineweight = ZaDb::LineWeight(50);
  f.line();  // no base view: neither counted nor widened
  EXPECT_EQ(f.accum->getLineweight(), 0);
  accumExpectBox(f.box(), 0, 1);

  f.accum->setBaseView(&f.view);
  f.line();
  EXPECT_EQ(f.accum->getLineweight(), 50);
  accumExpectBox(f.box(), 0, 1);

  ZaGiLineweightOverride scaled;
  // The scale turns the weight into a width in drawing units: 50 * 0.01 = 0.5, half of it on each
  // side, so the box 0 to 1 grows to -0.25 to 1.25.
  scaled.flags = ZaGiLineweightOverride::kHasScale, scaled.lineweightScale = 0.01;
  f.ctx.override_ = &scaled;
  f.accum->resetExtents(ZaGeExtents3d(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20)));
  f.line();
  // The reset cleared the earlier 50, and a weight that widens the box does not raise the maximum
  // again.
  EXPECT_EQ(f.accum->getLineweight(), 0);
  accumExpectBox(f.box(), -0.25, 1.25);
  // A negative lineweight must leave the maximum alone.
  f.accum->addLineweight(ZaDb::LineWeight(-1));
  EXPECT_EQ(f.accum->getLineweight(), 0);
}

TEST(GsExtAccum, LargePointsWidenByTwoPixels) {
  AccumFixture f;
  f.accum->setBaseView(&f.view);
  const ZaGePoint3d pts[2] = {{0, 0, 0}, {1, 1, 0}};
  f.accum->geometry().polypointProc(2, pts, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
  accumExpectBox(f.box(), 0, 1);
  // Same points, but the last argument goes from 1 to 5. At 100 pixels per unit, two pixels are
  // 0.02, added on each side without a reset in between.
  f.accum->geometry().polypointProc(2, pts, nullptr, nullptr, nullptr, nullptr, nullptr, 5);
  accumExpectBox(f.box(), -0.02, 1.02);
}

TEST(GsExtAccum, ModuleIsCountedAndReloads) {
  ScopedRxRuntime runtime;
  // An uninitialize without a matching initialize is an error, not a no-op.
  EXPECT_THROW(zagsUninitialize(), ZaError);
  zagsInitialize();
  zagsInitialize();
  // Two initializations less one leave the module loaded; the second uninitialize below unloads
  // it.
  zagsUninitialize();
  EXPECT_NE(zagsModule(), nullptr);
  EXPECT_FALSE(ZaGsExtAccum::createObject().isNull());
  ZaRxObjectPtr creator = ZaGsDevice::desc()->getX(ZaGsFilerCreatorPE::desc());
  EXPECT_EQ(creator.get(), &zagsFilerCreator());
  EXPECT_TRUE(zagsFilerCreator().createGsFiler(nullptr, false, nullptr).isNull());  // no cache filer format
  // Drops this reference to the module's object before the module goes away.
  creator = nullptr;
  zagsUninitialize();
  EXPECT_EQ(zagsModule(), nullptr);
  EXPECT_TRUE(ZaGsDevice::desc()->getX(ZaGsFilerCreatorPE::desc()).isNull());
  zagsInitialize();  // every class registers again
  EXPECT_FALSE(ZaGsExtAccum::createObject().isNull());
  EXPECT_FALSE(ZaGsDevice::desc()->getX(ZaGsFilerCreatorPE::desc()).isNull());
  zagsUninitialize();
}

}  // namespace zatest_gsextaccumtest
