#include "database/objects/ZaDbDictionaryWithDefault.h"

#include <gtest/gtest.h>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/filing/ZaFlatFiler.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbDictionaryWithDefaultTest {

struct DefaultRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbDictionaryWithDefault> withDefault;
  ScopedRxClass<ZaDbPlaceHolder> placeHolder;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbDatabase> database;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
};

// Registration names that real files do not carry, or a second registration
// accepted.
TEST(ZaDbDictionaryWithDefault, Registration) {
  DefaultRuntime rt;
  ZaRxClass* cls = ZaDbDictionaryWithDefault::desc();
  EXPECT_EQ(cls->name(), ZaString(L"AcDbDictionaryWithDefault"));
  EXPECT_EQ(cls->dxfName(), ZaString(L"ACDBDICTIONARYWDFLT"));
  EXPECT_EQ(ZaDbPlaceHolder::desc()->dxfName(), ZaString(L"ACDBPLACEHOLDER"));
  EXPECT_TRUE(ZaDbDictionaryWithDefault::createObject()->isKindOf(ZaDbDictionary::desc()));
  EXPECT_EQ(thrownCode([] { ZaDbDictionaryWithDefault::rxInit(); }), eExtendedError);
}

// An R14 save dropping the merge style (the class files as AC1500), or the
// default lost in a copy.
TEST(ZaDbDictionaryWithDefault, DwgFieldsKeepStyleAndDefault) {
  DefaultRuntime rt;
  TestDatabase db;
  ZaDbObjectId target = db.add(0x77);
  auto d = ZaDbDictionaryWithDefault::createObject();
  d->setMergeStyle(ZaDb::kDrcReplace);
  d->setDefaultId(target);
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1014;
  ctrl.db = &db;
  TestDwgFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(d->dwgOutFields(&out), eOk);
  // owner 8, no reactors 4, extension dictionary 8, count 4, merge style 2,
  // flag 1, default 8
  EXPECT_EQ(out.bytes.size(), 35u);
  TestDwgFiler in;
  in.ctrl = &ctrl;
  in.bytes = out.bytes;
  auto copy = ZaDbDictionaryWithDefault::createObject();
  ASSERT_EQ(copy->dwgInFields(&in), eOk);
  EXPECT_EQ(copy->defaultId(), target);
  EXPECT_EQ(copy->mergeStyle(), ZaDb::kDrcReplace);
}

// DXF groups of the default missing, or a missing subclass clearing it.
TEST(ZaDbDictionaryWithDefault, DxfGroups) {
  DefaultRuntime rt;
  TestDatabase db;
  ZaDbObjectId target = db.add(0x77);
  auto d = ZaDbDictionaryWithDefault::createObject();
  TestController ctrl;
  ctrl.db = &db;
  TestDxfFiler out;
  out.ctrl = &ctrl;
  d->dxfOutFields(&out);
  EXPECT_EQ(out.codes(), (std::vector<int>{100, 281, 100, 340}));  // 340 even for a null default
  out.items.back()->setHandle(ZaDbHandle(0x77));
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.items = out.items;
  auto copy = ZaDbDictionaryWithDefault::createObject();
  ASSERT_EQ(copy->dxfInFields(&in), eOk);
  EXPECT_EQ(copy->defaultId(), target);
  TestDxfFiler partial;
  partial.ctrl = &ctrl;
  partial.items.assign(out.items.begin(), out.items.begin() + 2);
  ASSERT_EQ(copy->dxfInFields(&partial), eOk);
  EXPECT_EQ(copy->defaultId(), target);
}

// The place holder's marker written for the wrong versions.
TEST(ZaDbPlaceHolder, MarkerOnlyForR14AndOlder) {
  DefaultRuntime rt;
  auto p = ZaDbPlaceHolder::createObject();
  for (auto [version, codes] : {std::pair{ZaDb::kDHL_1015, std::vector<int>{}},
                                std::pair{ZaDb::kDHL_1014, std::vector<int>{100}}}) {
    TestController ctrl;
    ctrl.version = version;
    TestDxfFiler out;
    out.ctrl = &ctrl;
    p->dxfOutFields(&out);
    EXPECT_EQ(out.codes(), codes);
    TestDxfFiler in;
    in.items = out.items;
    in.add(70).setInt16(1);
    EXPECT_EQ(p->dxfInFields(&in), eOk);
    EXPECT_TRUE(in.atEOF());
  }
}

}  // namespace zatest_ZaDbDictionaryWithDefaultTest
