/*
 * Tests the id filer, a base class that drops plain values and answers reads with neutral ones, so
 * that a subclass need only override the id writers it cares about. References take a separate
 * path: addReference hands them to the controller, if one is set.
 */
#include "database/filing/ZaIdFiler.h"

#include <gtest/gtest.h>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/testsupport/ZaDbTestFilers.h"

namespace zatest_ZaIdFilerTest {

/// Collects the ids written through it.
class CollectingFiler : public ZaIdFiler {
 public:
  std::vector<ZaDbObjectId> ids;
  void wrSoftOwnershipId(const ZaDbObjectId& id) override { ids.push_back(id); }
  void wrHardOwnershipId(const ZaDbObjectId& id) override { ids.push_back(id); }
  void wrSoftPointerId(const ZaDbObjectId& id) override { ids.push_back(id); }
  void wrHardPointerId(const ZaDbObjectId& id) override { ids.push_back(id); }
};

/// Remembers the references handed to it.
class ReferenceController : public TestController {
 public:
  int references = 0;
  void addReference(const ZaDbObjectId&, ZaDb::ReferenceType) override { ++references; }
};

// Neutral answers that are not neutral (scale 0, a moving position).
TEST(ZaIdFiler, ReadsAreNeutral) {
  ScopedRxRuntime runtime;
  ZaStaticRxObject<CollectingFiler> f;
  EXPECT_EQ(f.filerType(), ZaDb::kIdFiler);
  EXPECT_EQ(f.filerStatus(), eOk);
  ZaDb::MaintReleaseVer maint{};
  EXPECT_EQ(f.dwgVersion(&maint), ZaDb::kDHL_1032);
  EXPECT_EQ(int(maint), 1);
  ZaGeScale3d s = f.rdScale3d();
  // The neutral scale is 1 and not 0, since a zero factor would collapse geometry.
  EXPECT_EQ(s.sx * s.sy * s.sz, 1.0);
  EXPECT_TRUE(f.rdHardOwnershipId().isNull());
  EXPECT_TRUE(f.rdSoftPointerId().isNull());
  EXPECT_TRUE(f.rdString().isEmpty());
  EXPECT_EQ(f.rdDouble(), 0.0);
  // Filled beforehand to show that rdBytes leaves the caller's buffer untouched.
  char buffer[2] = {5, 6};
  f.rdBytes(buffer, 2);
  EXPECT_EQ(buffer[0], 5);
  // Neither a write nor a seek may move the position, which stays 0.
  f.wrInt32(4);
  f.seek(100, ZaDb::kSeekFromStart);
  EXPECT_EQ(f.tell(), 0);
}

// References lost on their way to the controller, or the controller ignored.
TEST(ZaIdFiler, ControllerAndReferences) {
  ScopedRxRuntime runtime;
  ZaStaticRxObject<CollectingFiler> f;
  f.addReference(ZaDbObjectId(), ZaDb::kHardOwnershipRef);  // no controller: nothing
  ReferenceController c;
  f.setController(&c);
  EXPECT_EQ(f.controller(), &c);
  f.addReference(ZaDbObjectId(), ZaDb::kHardOwnershipRef);
  EXPECT_EQ(c.references, 1);
  f.wrHardPointerId(ZaDbObjectId());
  // Two addReference calls came before, yet only the direct write is collected: references do not
  // pass through the id writers. The null id counts too, as the collector does not filter.
  EXPECT_EQ(f.ids.size(), 1u);
  EXPECT_TRUE(f.usesReferences());
  EXPECT_FALSE(f.isPersistentMode());
}

}  // namespace zatest_ZaIdFilerTest
