// The host services' pattern manager, reached through the slot the hatch
// library fills, and hatches of a drawing host taking their patterns from it.
#include <gtest/gtest.h>

#include "database/database/ZaDbHostAppServices.h"
#include "entities/hatch/ZaDbHatchPatternManager.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbHatchPatternSlotTest {

/// Counts the managers the slot makes.
int g_made = 0;
ZaHatchPatternManager* countingMaker(ZaDbHostAppServices* host, ZaRxObjectPtr& holder) {
  ++g_made;
  return ZaHatchPatternManagerImpl::makeForHost(host, holder);
}

/// Empties the slot again whatever the test does.
struct SlotScope {
  ScopedRxRuntime rt;
  SlotScope() { g_made = 0; }
  ~SlotScope() { zadbSetPatternManagerMaker(nullptr); }
};

// Catches a host that makes a manager on every call, shares one manager
// between hosts, or answers an empty slot with no manager and no error.
TEST(ZaDbHatchPatternSlot, OneManagerPerHostThroughTheSlot) {
  SlotScope scope;
  ZaStaticRxObject<ZaDbHostAppServices> first, second;
  zadbSetPatternManagerMaker(nullptr);
  try {
    first.patternManager();
    ADD_FAILURE() << "a manager without the hatch library";
  } catch (const ZaError& e) {
    EXPECT_EQ(ZaString(e.description()).find(L"ZaHatchPatternManager class was not found"), 0);
  }
  zadbSetPatternManagerMaker(&countingMaker);
  ZaHatchPatternManager* manager = first.patternManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(first.patternManager(), manager);
  EXPECT_NE(second.patternManager(), manager);
  EXPECT_EQ(g_made, 2);
  // The host finds no pattern file: the built-in English set answers.
  ZaArray<ZaHatchPatternLine> lines;
  ASSERT_EQ(manager->retrievePattern(1, L"ANSI31", 0, lines), eOk);
  ASSERT_EQ(lines.length(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].m_dLineAngle, 0.7853981633974483);
}

}  // namespace zatest_ZaDbHatchPatternSlotTest
