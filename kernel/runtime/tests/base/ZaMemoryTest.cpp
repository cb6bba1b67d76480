#include <gtest/gtest.h>

#include <new>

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

}  // namespace zatest_ZaMemoryTest
