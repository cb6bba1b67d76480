// The background classes the graphics-system module registers, and the
// shared parameter objects of the cache.
#include <gtest/gtest.h>

#include "gs/GsBackground.h"
#include "gs/GsModule.h"
#include "gs/GsSimpleParams.h"
#include "runtime/rx/RxClass.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_gsbackgroundtest {
class Solid : public ZaGsBackground {
 public:
  int drawn = 0;
  bool displayBackground(ZaGsBaseVectorizer*, const ZaGiDrawable*, const ZaGiBackgroundTraitsData*,
                         ZaGsPropertiesDirectRenderOutput*) override {
    return ++drawn, true;
  }
};

// Catches background classes left registered after the module's last
// release (a second load would then fail) or missing while it is loaded.
TEST(GsBackground, ClassesLiveWithTheModule) {
  ScopedRxRuntime runtime;
  for (int round = 0; round < 2; ++round) {
    zagsInitialize();
    ASSERT_NE(ZaGsBackground::desc(), nullptr);
    EXPECT_TRUE(ZaGsBackground::desc()->isDerivedFrom(ZaRxObject::desc()));
    EXPECT_TRUE(ZaGsBackgroundModule::desc()->isDerivedFrom(ZaRxModule::desc()));
    EXPECT_THROW((void)ZaGsBackground::desc()->create(), ZaError);  // no constructor
    zagsUninitialize();
  }
}

// Catches a nested display that does not reach the background's own drawing.
TEST(GsBackground, NestedDisplayIsTheBackgroundsOwn) {
  ScopedRxRuntime runtime;
  zagsInitialize();
  {
    ZaStaticRxObject<Solid> solid;
    ZaGsNestedBackground& nested = solid;
    EXPECT_TRUE(nested.nestedBackgroundDisplay(nullptr, nullptr, nullptr, nullptr));
    nested.setNestedBackground(&solid);
    EXPECT_EQ(nested.getNestedBackground(), nullptr);
    EXPECT_EQ(solid.drawn, 1);
  }
  zagsUninitialize();
}

// Catches parameters that lose their value or their single owning reference.
TEST(GsSimpleParams, HoldTheirValues) {
  ScopedRxRuntime runtime;
  ZaSmartPtr<ZaGsIntParam> style = ZaGsIntParam::createObject(7);
  EXPECT_EQ(style->value(), 7u);
  EXPECT_EQ(style->numRefs(), 1);
  const ZaGeMatrix3d shift = ZaGeMatrix3d::translation(ZaGeVector3d(1, 2, 3));
  ZaSmartPtr<ZaGsMatrixParam> xfm = ZaGsMatrixParam::createObject(shift);
  EXPECT_EQ(xfm->value(), shift);
  EXPECT_EQ(xfm->numRefs(), 1);
}
}  // namespace zatest_gsbackgroundtest
