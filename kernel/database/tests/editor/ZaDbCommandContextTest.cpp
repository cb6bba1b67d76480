// The command context registered per drawing, the collection of live
// drawings kept through the event source, and the accepting tracker.
#include <gtest/gtest.h>

#include "database/database/ZaDbHostAppServices.h"
#include "database/editor/ZaDbCommandContext.h"
#include "database/entity/ZaDbSubentId.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbCommandContextTest {

// Each test builds one of these first, so the drawings it makes later are released before the
// host, the event source and the class registrations go. Members are destroyed in reverse order,
// which takes the host down while the classes are still registered.
struct ContextRuntime {
  DrawingRuntimeClasses classes;
  ScopedEventSource events;
  ScopedRxClass<ZaDbCommandContext> context;
  ScopedRxClass<ZaEdSSetTracker> tracker;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

/// A context of a given database object.
class TestContext : public ZaDbCommandContext {
 public:
  // Not owned: the test must keep the drawing alive for as long as the context may hand it out.
  // Left null, it makes database() raise eNoDatabase.
  ZaRxObject* db = nullptr;
  ZaEdBaseUserIO* commandUserIO() override { return nullptr; }
  ZaEdFunctionIO* functionIO() override { return nullptr; }
  ZaRxObject* commandDatabase() override { return db; }
  void setNamedValue(const ZaString&, ZaRxObject*) override {}
  ZaRxObjectPtr namedValue(const ZaString&) override { return ZaRxObjectPtr(); }
};

}  // namespace zatest_ZaDbCommandContextTest
namespace zatest_ZaDbCommandContextTest {

// The latest context registered for a drawing is found; null removes it;
// the key is the drawing's address in upper-case hexadecimal.
TEST(ZaDbCommandContext, RegisteredPerDrawing) {
  ContextRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<TestContext> first = ZaRxObjectImpl<TestContext>::createObject(), second =
                                                                                  ZaRxObjectImpl<TestContext>::createObject();
  // Just the first context gets a drawing; the second stays without one for the error checks at
  // the end.
  first->db = db.get();
  EXPECT_EQ(ZaDbCommandContext::registerCommandContext(nullptr, first.get()), eNoDatabase);
  EXPECT_EQ(ZaDbCommandContext::registerCommandContext(db.get(), first.get()), eOk);
  // Registering again needs no removal first: the second context takes the place of the first
  // under the same key.
  EXPECT_EQ(ZaDbCommandContext::registerCommandContext(db.get(), second.get()), eOk);
  EXPECT_EQ(ZaDbCommandContext::registredCommandContext(db.get()), second.get());
  char key[64];
  // The digits carry no 0x and no leading zeros, so address 0x1a2b would give ZADB_CMDCTX:1A2B.
  // Prefix, at most 16 digits and the terminator need 29 bytes.
  std::snprintf(key, sizeof key, "ZADB_CMDCTX:%llX", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(db.get())));
  EXPECT_TRUE(zarxSysRegistry()->getAt(ZaString(key)));
  EXPECT_EQ(ZaDbCommandContext::registerCommandContext(db.get(), nullptr), eOk);
  EXPECT_EQ(ZaDbCommandContext::registredCommandContext(db.get()), nullptr);
  // Still answers after the registry entry is gone, because the drawing comes from the context
  // itself.
  EXPECT_EQ(first->database(), db.get());
  EXPECT_ZA_ERROR(second->database(), eNoDatabase);
  EXPECT_EQ(second->appServices(), nullptr);
}

// Drawings made after the collection join it in order; one destroyed
// leaves it; the iterator steps as documented.
TEST(ZaDbCommandContext, CollectionOfLiveDrawings) {
  ContextRuntime rt;
  ScopedRxClass<ZaDbDatabaseCollection> collectionClass;
  // Must exist before the drawings are made, since it learns of them through events.
  ZaSmartPtr<ZaDbDatabaseCollection> collection = ZaRxObjectImpl<ZaDbDatabaseCollectionImpl>::createObject().get();
  {
    ZaRxIteratorPtr it = collection->newIterator();
    EXPECT_TRUE(it->done());
    EXPECT_FALSE(it->next());
    EXPECT_FALSE(it->object());
  }
  ZaSmartPtr<ZaDbDatabase> a = rt.host.createDatabase(true), b = rt.host.createDatabase(true);
  EXPECT_EQ(collection->count(), 2);
  {
    ZaRxIteratorPtr it = collection->newIterator();
    EXPECT_EQ(it->object().get(), static_cast<ZaRxObject*>(a.get()));
    EXPECT_TRUE(it->next());
    EXPECT_EQ(it->object().get(), static_cast<ZaRxObject*>(b.get()));
    // The step from the last drawing past the end still returns true; only a further call, made at
    // the end, returns false. A loop must therefore test done(), not the result of next().
    EXPECT_TRUE(it->next());
    EXPECT_TRUE(it->done());
    EXPECT_FALSE(it->next());
  }
  // Drops the last reference, which destroys the drawing: being listed in the collection does not
  // keep it alive.
  a = nullptr;
  EXPECT_EQ(collection->count(), 1);
}

TEST(ZaDbCommandContext, DefaultTrackerAcceptsEverything) {
  ContextRuntime rt;
  ZaStaticRxObject<ZaEdSSetTracker> tracker;
  // Calls through the base type check that the overrides are reached by code that knows just
  // ZaSSetTracker.
  ZaSSetTracker& base = tracker;
  // The cast gives the null a type, which selects the overload taking a stub.
  EXPECT_TRUE(base.append(static_cast<ZaDbStub*>(nullptr), nullptr));
  EXPECT_TRUE(base.remove(ZaDbBaseFullSubentPath(), nullptr));
  EXPECT_TRUE(tracker.append(ZaDbFullSubentPath(), nullptr));
  EXPECT_EQ(tracker.addDrawables(nullptr), 0);
}

}  // namespace zatest_ZaDbCommandContextTest
