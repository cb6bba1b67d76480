#include <gtest/gtest.h>

#include <cstdint>

#include "gi/vectorizer/GiAnnoScaleSet.h"

namespace zatest_GiAnnoScaleSetTest {
ZaDbStub* id(std::uintptr_t n) { return reinterpret_cast<ZaDbStub*>(n); }

// Catches an order that is not strict or that ignores the length or the
// further id.
TEST(GiAnnoScaleSet, OrdersByScalesThenLengthThenFurtherId) {
  struct Row {
    const char* name;
    ZaGiAnnoScaleSet a, b;
    bool less;
  } rows[] = {
      {"first difference decides", {{id(8), id(1)}, id(9)}, {{id(9), id(0)}, id(0)}, true},
      {"shorter first", {{id(8)}, id(9)}, {{id(8), id(1)}, id(0)}, true},
      {"longer not first", {{id(8), id(1)}, id(0)}, {{id(8)}, id(9)}, false},
      {"same scales: further id", {{id(8)}, id(1)}, {{id(8)}, id(2)}, true},
      {"equal sets", {{id(8)}, id(1)}, {{id(8)}, id(1)}, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.a < r.b, r.less);
  }
}
}  // namespace zatest_GiAnnoScaleSetTest
