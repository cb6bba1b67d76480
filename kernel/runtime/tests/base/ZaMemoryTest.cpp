#include <gtest/gtest.h>

#include <new>
#include <thread>

#include "runtime/base/ZaHeapRequestLimit.h"
#include "runtime/base/ZaMemory.h"

namespace zatest_ZaMemoryTest {

// Catches a zero-sized request reaching the platform allocator or failing.
TEST(ZaMemory, ZeroSizesAndNulls) {
  EXPECT_EQ(zarxAlloc(0), nullptr);
  void* p = zarxRealloc(nullptr, 16, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(zarxRealloc(p, 0, 16), nullptr);
  zarxFree(nullptr);
  EXPECT_EQ(GetMemoryUsageInternalInfo(), 0);
}

// Catches operator new returning null for an empty request (callers rely on
// a unique block) and the nothrow form throwing.
TEST(ZaMemory, GlobalNewContract) {
  char* z = new char[0];
  EXPECT_NE(z, nullptr);
  delete[] z;
  const std::size_t huge = std::size_t(1) << 62;
  EXPECT_THROW({ void* q = ::operator new(huge); ::operator delete(q); }, std::bad_alloc);
  EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
}

// Catches a request limit that lets larger blocks through, loosens under a
// looser nested limit, outlives its scope or reaches another thread.
TEST(ZaMemory, RequestLimitHoldsOnItsThreadForItsScope) {
  auto fits = [](std::size_t n) {
    try {
      delete[] new char[n];
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  };
  {
    const ZaHeapRequestLimit outer(1000);
    EXPECT_TRUE(fits(1000));
    EXPECT_FALSE(fits(1001));
    {
      const ZaHeapRequestLimit looser(5000);
      EXPECT_FALSE(fits(2000));
      const ZaHeapRequestLimit tighter(10);
      EXPECT_FALSE(fits(11));
    }
    EXPECT_TRUE(fits(1000));
    bool other = false;
    std::thread([&] { other = fits(4096); }).join();
    EXPECT_TRUE(other);
  }
  EXPECT_TRUE(fits(1 << 20));
}

}  // namespace zatest_ZaMemoryTest
