#include <gtest/gtest.h>

#include "runtime/base/ZaInterlocked.h"

namespace zatest_ZaInterlockedTest {

// Catches a counter that starts anywhere but -1 or loses its atomic steps.
TEST(ZaRefCounter, StartsAtMinusOneAndCounts) {
  ZaRefCounter c;
  EXPECT_EQ(int(c), -1);
  c = 1;
  EXPECT_EQ(++c, 2);
  EXPECT_EQ(--c, 1);
}

}  // namespace zatest_ZaInterlockedTest
