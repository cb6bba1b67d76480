#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "runtime/base/ZaPerfTimer.h"

namespace zatest_ZaPerfTimerTest {

// Spends processor time until `clock` has moved by at least `ticks`.
void burn(std::clock_t ticks) {
  const std::clock_t begin = std::clock();
  volatile unsigned sink = 0;
  while (std::clock() - begin < ticks) {
    for (int i = 0; i < 1000; ++i) sink = sink + unsigned(i);
  }
}

// Catches readings that are not 0 in the states where they must be.
TEST(ZaPerfTimer, IdleAndRunningReadZero) {
  ZaPerfTimer t;
  EXPECT_FALSE(t.isStarted());
  EXPECT_EQ(t.countedSec(), 0.0);
  EXPECT_EQ(t.countedMSec(), 0);
  EXPECT_EQ(t.permanentSec(), 0.0);
  EXPECT_EQ(t.permanentMSec(), 0);
  t.start();
  burn(2000);
  EXPECT_TRUE(t.isStarted());
  EXPECT_EQ(t.countedSec(), 0.0);
  EXPECT_EQ(t.countedMSec(), 0);
  EXPECT_GT(t.permanentSec(), 0.0);
}

// Catches a second start moving the start tick, a stop while idle moving the
// stop tick, and seconds and milliseconds that disagree.
TEST(ZaPerfTimer, FirstStartAndStopStand) {
  ZaPerfTimer t;
  t.start();
  burn(30000);
  t.start();
  t.stop();
  const std::int64_t ms = t.countedMSec();
  EXPECT_GE(ms, 30);
  EXPECT_GE(t.countedSec() * 1000.0 + 1e-9, double(ms));
  EXPECT_LT(t.countedSec() * 1000.0, double(ms + 1));
  burn(20000);
  t.stop();
  EXPECT_EQ(t.countedMSec(), ms);
}

// Catches clear resetting a running interval or not resetting an idle one.
TEST(ZaPerfTimer, ClearOnlyWhileIdle) {
  ZaPerfTimer t;
  burn(20000);  // so that the process clock is well past one short run
  const std::clock_t before = std::clock();
  t.start();
  t.clear();
  burn(1000);
  t.stop();
  const std::clock_t after = std::clock();
  EXPECT_LE(t.countedSec(), double(after - before) / 1e6);
  EXPECT_GT(t.countedSec(), 0.0);
  t.clear();
  EXPECT_EQ(t.countedSec(), 0.0);
}

// Catches a division by zero in millisecond readings of a destroyed timer,
// and destroyTiming rejecting null.
TEST(ZaPerfTimer, DestroyedTimerAndFactory) {
  ZaPerfTimer t;
  t.destroy();
  t.start();
  burn(2000);
  EXPECT_EQ(t.permanentMSec(), 0);
  t.stop();
  EXPECT_EQ(t.countedMSec(), 0);
  t.initialize();
  EXPECT_FALSE(t.isStarted());

  std::unique_ptr<ZaPerfTimerBase> made(ZaPerfTimerBase::createTiming());
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->isStarted());
  ZaPerfTimerBase::destroyTiming(made.release());
  ZaPerfTimerBase::destroyTiming(nullptr);
}

}  // namespace zatest_ZaPerfTimerTest
