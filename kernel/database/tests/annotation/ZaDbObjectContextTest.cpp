// The object context manager: registration by case-sensitive name, a taken
// name keeps its collection, unregistering frees the name again.
#include <gtest/gtest.h>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/annotation/ZaDbObjectContext.h"

namespace zatest_ZaDbObjectContextTest {
/// A collection that holds nothing.
class EmptyCollection : public ZaDbObjectContextCollection {
 public:
  ZaString name() const override { return L"TEST"; }
  ZaSmartPtr<ZaDbObjectContext> currentContext(const ZaDbObject*) const override { return {}; }
  ZaResult setCurrentContext(const ZaDbObjectContext*) override { return eKeyNotFound; }
  ZaResult addContext(const ZaDbObjectContext*) override { return eNotApplicable; }
  ZaResult removeContext(const ZaString&) override { return eKeyNotFound; }
  ZaResult lockContext(const ZaDbObjectContext*) override { return eOk; }
  ZaResult unlockContext() override { return eOk; }
  bool locked() const override { return false; }
  ZaSmartPtr<ZaDbObjectContext> getContext(const ZaString&) const override { return {}; }
  bool hasContext(const ZaString&) const override { return false; }
  ZaSmartPtr<ZaDbObjectContextCollectionIterator> newIterator() const override { return {}; }
};
struct ContextRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbObjectContextManager> manager;
  ScopedRxClass<ZaDbObjectContextCollection> collection;
};
}  // namespace zatest_ZaDbObjectContextTest
namespace zatest_ZaDbObjectContextTest {

// Registration refuses empty names and null collections, keeps the first
// collection of a name, looks names up case-sensitively, and a name can be
// registered again after it was unregistered.
TEST(ZaDbObjectContextManager, RegistryByName) {
  ContextRuntime rt;
  ZaSmartPtr<ZaDbObjectContextManager> mgr = ZaDbObjectContextManager::createObject();
  ASSERT_TRUE(mgr);
  ZaSmartPtr<EmptyCollection> first = ZaRxObjectImpl<EmptyCollection>::createObject();
  ZaSmartPtr<EmptyCollection> second = ZaRxObjectImpl<EmptyCollection>::createObject();
  const ZaString name(L"ACDB_ANNOTATIONSCALES");
  EXPECT_EQ(mgr->registerContextCollection(ZaString(), first.get()), eInvalidInput);
  EXPECT_EQ(mgr->registerContextCollection(name, nullptr), eInvalidInput);
  EXPECT_EQ(mgr->registerContextCollection(name, first.get()), eOk);
  EXPECT_EQ(mgr->registerContextCollection(name, second.get()), eOk);
  EXPECT_EQ(mgr->contextCollection(name), first.get());
  EXPECT_EQ(mgr->contextCollection(L"acdb_annotationscales"), nullptr);
  EXPECT_EQ(mgr->unregisterContextCollection(name), eOk);
  EXPECT_EQ(mgr->unregisterContextCollection(name), eKeyNotFound);
  EXPECT_EQ(mgr->contextCollection(name), nullptr);
  EXPECT_EQ(mgr->registerContextCollection(name, second.get()), eOk);
  EXPECT_EQ(mgr->contextCollection(name), second.get());
}

}  // namespace zatest_ZaDbObjectContextTest
