#include "database/root/ZaDbBaseDatabasePE.h"

#include <gtest/gtest.h>

#include "database/testsupport/DbTestObjects.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_ZaDbBaseDatabasePETest {

// The runtime with the classes these tests use.
struct PEFixture {
  ScopedRxRuntime rt;
  ScopedRxClass<ZaDbBaseDatabasePE> c1;
  ScopedRxClass<ZaBaseDatabasePEImpl> c2;
  ScopedRxClass<ZaDbBaseVisualStylePE> c3;
  ScopedRxClass<ZaBaseVisualStylePEImpl> c4;
  ScopedRxClass<FakeStyle> c5;
  ZaSmartPtr<TestDatabasePE> pe = ZaRxObjectImpl<TestDatabasePE>::createObject();
};

ZaSmartPtr<FakeStyle> makeStyle(const wchar_t* name, ZaDbStub* id) {
  ZaSmartPtr<FakeStyle> s = ZaRxObjectImpl<FakeStyle>::createObject();
  s->name = name;
  s->id = id;
  return s;
}

// Catches a failed write-open that throws the wrong code or leaks the object.
TEST(ZaBaseDatabasePEImpl, OpenForWriteWithoutUpgrade) {
  PEFixture f;
  ZaSmartPtr<FakeStyle> obj = makeStyle(L"x", nullptr);
  f.pe->opened = obj.get();
  ZaDbStub id(nullptr, ZaDbHandle(1u));
  EXPECT_EQ(f.pe->openObject(&id, false).get(), obj.get());
  EXPECT_ZA_ERROR(f.pe->openObject(&id, true), eNotApplicable);
  f.pe->opened = nullptr;
  EXPECT_EQ(obj->numRefs(), 1);
  EXPECT_TRUE(f.pe->openObject(&id, true).isNull());
}

// Catches case-insensitive style lookup and failures on a missing style list.
TEST(ZaBaseDatabasePEImpl, VisualStyleIdByExactName) {
  PEFixture f;
  EXPECT_EQ(f.pe->getVisualStyleId(nullptr, L"Realistic"), nullptr);
  ZaSmartPtr<FakeStylePE> stylePE = ZaRxObjectImpl<FakeStylePE>::createObject();
  FakeStyle::desc()->addX(ZaDbBaseVisualStylePE::desc(), stylePE.get());
  ZaDbStub a(nullptr, ZaDbHandle(1u)), b(nullptr, ZaDbHandle(2u));
  auto it = ZaRxObjectImpl<ListIterator>::createObject();
  it->items = {ZaRxObjectPtr(), makeStyle(L"Shaded", &a).get(), makeStyle(L"Realistic", &b).get()};
  f.pe->styles = it.get();
  EXPECT_EQ(f.pe->getVisualStyleId(nullptr, L"Realistic"), &b);
  it->pos = 0;
  EXPECT_EQ(f.pe->getVisualStyleId(nullptr, L"realistic"), nullptr);
  FakeStyle::desc()->delX(ZaDbBaseVisualStylePE::desc());
}

// Catches a style without the extension being skipped silently.
TEST(ZaBaseDatabasePEImpl, VisualStyleWithoutExtensionThrows) {
  PEFixture f;
  auto it = ZaRxObjectImpl<ListIterator>::createObject();
  it->items = {makeStyle(L"Shaded", nullptr).get()};
  f.pe->styles = it.get();
  EXPECT_ZA_ERROR(f.pe->getVisualStyleId(nullptr, L"Shaded"), eNotThatKindOfClass);
}

// Catches wrong defaults of the id accessors and the reporting of missing capabilities.
TEST(ZaBaseDatabasePEImpl, Defaults) {
  PEFixture f;
  EXPECT_TRUE(f.pe->getHandle(nullptr).isNull());
  EXPECT_EQ(f.pe->getDatabase(nullptr), nullptr);
  EXPECT_EQ(f.pe->getOwner(nullptr), nullptr);
  ZaSmartPtr<FakeStyle> db = makeStyle(L"db", nullptr);
  ZaDbStub owner(db.get(), ZaDbHandle(0x10u));
  ZaDbStub id(db.get(), ZaDbHandle(0x1Fu));
  id.setOwner(&owner);
  EXPECT_EQ(std::uint64_t(f.pe->getHandle(&id)), 0x1Fu);
  EXPECT_EQ(f.pe->getDatabase(&id), db.get());
  EXPECT_EQ(f.pe->getOwner(&id), &owner);
  std::int16_t color = 0;
  EXPECT_EQ(f.pe->getObscuredLtype(nullptr, color), 0);
  EXPECT_EQ(color, 257);
  EXPECT_EQ(f.pe->undo(nullptr), eNotImplementedYet);
  EXPECT_ZA_ERROR(f.pe->getCodePage(nullptr), eNotImplementedYet);
  EXPECT_TRUE(f.pe->isExclusiveReadingEnabled(nullptr));
  EXPECT_FALSE(f.pe->isContextDependentLayers(nullptr));
  EXPECT_TRUE(f.pe->getFingerPrintGuid(nullptr).isEmpty());
}

}  // namespace zatest_ZaDbBaseDatabasePETest
