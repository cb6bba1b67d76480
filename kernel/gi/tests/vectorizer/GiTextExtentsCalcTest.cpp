#include <gtest/gtest.h>

#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"
#include "gi/vectorizer/GiModule.h"
#include "gi/testsupport/GiTestSupport.h"
#include "gi/vectorizer/GiTextExtentsCache.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/base/ThreadsCounter.h"

namespace zatest_GiTextExtentsCalcTest {

// Draws every text as a diagonal from (0, -1) to (length, 2) and moves the
// pen by the length; counts its calls and keeps the style flags it got.
class MeasuringContext : public GiTestGiContext {
 public:
  int calls = 0;
  bool sawUpsideDown = false, sawBackward = false;
  void drawText(ZaGiCommonDraw* pDraw, ZaGePoint3d& position, const wchar_t* msg, std::int32_t length,
                const ZaGiTextStyle* pStyle, std::uint32_t) override {
    ++calls;
    sawUpsideDown = pStyle->isUpsideDown(), sawBackward = pStyle->isBackward();
    const double n = double(length < 0 ? std::wcslen(msg) : std::size_t(length));
    const ZaGePoint3d diagonal[2] = {{0, -1, 0}, {n, 2, 0}};
    static_cast<ZaGiWorldDraw*>(pDraw)->geometry().polyline(2, diagonal);
    position.x += n;
  }
};

// Catches a measurement that is not remembered, a box or end position
// that differ from what was drawn, and mirrored styles measured mirrored.
TEST(GiTextExtentsCalc, MeasuresOnceThroughTheContext) {
  ScopedRxRuntime runtime;
  zagiInitialize();
  zagiSetTextExtentsCacheCapacity(0);  // start from an empty cache
  zagiSetTextExtentsCacheCapacity(2000);
  MeasuringContext ctx;
  ZaGiTextStyle style;
  style.setUpsideDown(true);
  style.setBackward(true);
  ZaGiTextExtentsValue value;
  for (int i = 0; i < 2; ++i) zagiCalcTextExtents(ctx, style, L"abcd", -1, 0, value);
  EXPECT_EQ(ctx.calls, 1);
  EXPECT_FALSE(ctx.sawUpsideDown);
  EXPECT_FALSE(ctx.sawBackward);
  EXPECT_EQ(value.min, ZaGePoint2d(0, -1));
  EXPECT_EQ(value.max, ZaGePoint2d(4, 2));
  EXPECT_EQ(value.endPos, ZaGePoint2d(4, 0));
  zagiCalcTextExtents(ctx, style, L"abcd", 2, 0, value);  // another text: measured anew
  EXPECT_EQ(ctx.calls, 2);
  EXPECT_EQ(value.max, ZaGePoint2d(2, 2));
  zagiUninitialize();
}

}  // namespace zatest_GiTextExtentsCalcTest
namespace zatest_GiTextExtentsCalcTest {

// Counts this thread as a second worker for as long as it lives.
struct TwoThreads {
  int added = 0;
  TwoThreads() {
    while (zaThreadsCounter().count() < 2) zaThreadsCounter().incrementCount(), ++added;
  }
  ~TwoThreads() {
    while (added-- > 0) zaThreadsCounter().decrementCount();
  }
};

// Catches worker threads that share the locked cache although the module
// gave them one of their own, caches not taken back for reuse, and a
// reactor left attached once the module is unloaded.
TEST(GiTextExtentsCalc, WorkerThreadsGetCachesOfTheirOwn) {
  ScopedRxRuntime runtime;
  zagiInitialize();
  zagiSetTextExtentsCacheCapacity(2000);
  const unsigned int id = static_cast<unsigned int>(zaGetCurrentThreadId());
  {
    TwoThreads workers;
    EXPECT_EQ(zagiGetTextExtentsCacheCapacity(), 1000u);  // the shared cache
    zaThreadsCounter().increaseProc(1, &id, 0x4);
    EXPECT_EQ(zagiGetTextExtentsCacheCapacity(), 2000u);  // the default one, inherited
    zagiSetTextExtentsCacheCapacity(7);
    zaThreadsCounter().decreaseProc(1, &id);
    EXPECT_EQ(zagiGetTextExtentsCacheCapacity(), 1000u);
    zaThreadsCounter().increaseProc(1, &id, 0x4);
    EXPECT_EQ(zagiGetTextExtentsCacheCapacity(), 7u);  // the released cache again
    zaThreadsCounter().decreaseProc(1, &id);
  }
  zagiSetTextExtentsCacheCapacity(2000);
  zagiUninitialize();
  TwoThreads workers;
  zaThreadsCounter().increaseProc(1, &id, 0x4);
  EXPECT_EQ(zagiGetTextExtentsCacheCapacity(), 1000u);
  zaThreadsCounter().decreaseProc(1, &id);
}

}  // namespace zatest_GiTextExtentsCalcTest
