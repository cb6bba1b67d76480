#include "database/root/ZaBaseDatabaseBy.h"

#include <gtest/gtest.h>

#include "database/testsupport/DbTestObjects.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_ZaBaseDatabaseByTest {

// Answers a fixed object and counts its calls.
class FixedResolver : public ZaBaseDatabaseByResolver {
 public:
  ZaRxObject* resolve(ZaRxObject*) const override {
    ++calls;
    return answer;
  }
  ZaRxObject* answer = nullptr;
  mutable int calls = 0;
};
using Resolver = ZaStaticRxObject<FixedResolver>;

// Catches resolvers being asked for databases that answer the base extension.
TEST(ZaBaseDatabaseBy, DatabaseWithExtensionNeedsNoResolver) {
  ScopedRxRuntime rt;
  ScopedRxClass<ZaDbBaseDatabasePE> c1;
  ScopedRxClass<ZaBaseDatabasePEImpl> c2;
  ScopedRxClass<FakeDb> c3;
  EXPECT_EQ(baseDatabaseBy(nullptr), nullptr);
  ZaStaticRxObject<FakeDb> db;
  ZaStaticRxObject<TestDatabasePE> pe;
  FakeDb::desc()->addX(ZaDbBaseDatabasePE::desc(), &pe);
  Resolver r;
  addBaseDatabaseByResolver(&r);
  ZaDbStub id(&db, ZaDbHandle(1u));
  EXPECT_EQ(baseDatabaseBy(&id), &db);
  EXPECT_EQ(r.calls, 0);
  FakeDb::desc()->delX(ZaDbBaseDatabasePE::desc());
  removeBaseDatabaseByResolver(&r);
}

// Catches a resolver answering the database itself being taken as the answer.
TEST(ZaBaseDatabaseBy, FirstDifferentAnswerWins) {
  ScopedRxRuntime rt;
  ScopedRxClass<ZaDbBaseDatabasePE> c1;
  ScopedRxClass<FakeDb> c3;
  ZaStaticRxObject<FakeDb> db, other;
  Resolver self, second;
  self.answer = &db;
  second.answer = &other;
  ZaDbStub id(&db, ZaDbHandle(1u));
  EXPECT_EQ(baseDatabaseBy(&id), &db);  // no registry yet
  addBaseDatabaseByResolver(&self);
  addBaseDatabaseByResolver(&second);
  EXPECT_EQ(baseDatabaseBy(&id), &other);
  removeBaseDatabaseByResolver(&second);
  EXPECT_EQ(baseDatabaseBy(&id), &db);
  removeBaseDatabaseByResolver(&self);
  ZaDbStub orphan(nullptr, ZaDbHandle(2u));
  EXPECT_EQ(baseDatabaseBy(&orphan), nullptr);
}

// Catches duplicate registrations and a registry that outlives its last entry.
TEST(ZaBaseDatabaseBy, RegistryLifecycle) {
  Resolver r, stranger;
  EXPECT_EQ(zadbBaseDatabaseByResolverCount(), -1);
  addBaseDatabaseByResolver(nullptr);
  EXPECT_EQ(zadbBaseDatabaseByResolverCount(), -1);
  addBaseDatabaseByResolver(&r);
  addBaseDatabaseByResolver(&r);
  EXPECT_EQ(zadbBaseDatabaseByResolverCount(), 1);
  removeBaseDatabaseByResolver(&stranger);
  EXPECT_EQ(zadbBaseDatabaseByResolverCount(), 1);
  removeBaseDatabaseByResolver(&r);
  EXPECT_EQ(zadbBaseDatabaseByResolverCount(), -1);
}

// Catches a wrong description or handle for errors about an id.
TEST(ZaErrorWithId, DescribesTheObject) {
  ScopedRxRuntime rt;
  ZaError_WithId nullId(eNotApplicable, nullptr);
  EXPECT_EQ(nullId.getObjectId(), nullptr);
  const ZaString base = zarxFormatMessage(eNotApplicable, nullptr);
  EXPECT_EQ(std::wstring(nullId.description().c_str()), std::wstring(base.c_str()) + L": <object> (0)");
  ZaDbStub id(nullptr, ZaDbHandle(0x2Fu));
  ZaError_WithId named(eNotApplicable, &id, L"Layer");
  EXPECT_EQ(named.getObjectId(), &id);
  EXPECT_EQ(named.code(), eNotApplicable);
  EXPECT_EQ(std::wstring(named.description().c_str()), std::wstring(base.c_str()) + L": <Layer> (2F)");
}

}  // namespace zatest_ZaBaseDatabaseByTest
