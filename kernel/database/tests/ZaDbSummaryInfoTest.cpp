// Document properties: the custom list's lookups by key, index growth and
// errors, copying, and the database's stored copy.
#include <gtest/gtest.h>

#include <functional>

#include "ZaDbSummaryInfo.h"
#include "ZaDbSysVarTestSupport.h"
#include "ZaError.h"

namespace zatest_ZaDbSummaryInfoTest {
using namespace zatest_sysvar_support;

struct SummaryFixture {
  SysVarRuntime rt;
  ScopedRxClass<ZaDbDatabaseSummaryInfo> summaryClass;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
};

ZaResult summaryErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const ZaError& e) {
    return e.code();
  }
  return eOk;
}
}  // namespace zatest_ZaDbSummaryInfoTest
using namespace zatest_ZaDbSummaryInfoTest;

// Catches a lookup that is case-sensitive, takes the last match, renames
// the stored key, or leaves stale text in the value of a failed lookup.
TEST(ZaDbSummaryInfo, CustomKeysIgnoreCaseAndTakeFirst) {
  SummaryFixture f;
  ZaDbDatabaseSummaryInfoPtr info = zadbGetSummaryInfo(f.db.get());
  info->addCustomSummaryInfo(L"Client", L"one");
  info->addCustomSummaryInfo(L"client", L"two");
  ASSERT_EQ(info->numCustomInfo(), 2);
  ZaString value = L"stale";
  EXPECT_TRUE(info->getCustomSummaryInfo(ZaString(L"CLIENT"), value));
  EXPECT_EQ(value, ZaString(L"one"));
  info->setCustomSummaryInfo(ZaString(L"cLiEnT"), ZaString(L"three"));
  ZaString key;
  info->getCustomSummaryInfo(0, key, value);
  EXPECT_EQ(key, ZaString(L"Client"));
  EXPECT_EQ(value, ZaString(L"three"));
  info->getCustomSummaryInfo(1, key, value);
  EXPECT_EQ(value, ZaString(L"two"));
  value = L"stale";
  EXPECT_FALSE(info->getCustomSummaryInfo(ZaString(L"absent"), value));
  EXPECT_TRUE(value.isEmpty());
  info->setCustomSummaryInfo(ZaString(L"New"), ZaString(L"v"));
  EXPECT_EQ(info->numCustomInfo(), 3);
  EXPECT_TRUE(info->deleteCustomSummaryInfo(ZaString(L"CLIENT")));
  EXPECT_FALSE(info->deleteCustomSummaryInfo(ZaString(L"nothing")));
  info->getCustomSummaryInfo(0, key, value);
  EXPECT_EQ(value, ZaString(L"two"));
}

// Catches an index setter that refuses to grow or grows by the wrong
// amount, and index checks that let -1 or the count through.
TEST(ZaDbSummaryInfo, IndexGrowthAndErrors) {
  SummaryFixture f;
  ZaDbDatabaseSummaryInfoPtr info = zadbGetSummaryInfo(f.db.get());
  info->setCustomSummaryInfo(3, L"k", L"v");
  ASSERT_EQ(info->numCustomInfo(), 4);
  ZaString key, value;
  info->getCustomSummaryInfo(2, key, value);
  EXPECT_TRUE(key.isEmpty() && value.isEmpty());
  ZaDbDatabaseSummaryInfo& s = *info;
  EXPECT_EQ(summaryErrorOf([&] { s.getCustomSummaryInfo(4, key, value); }), eInvalidIndex);
  EXPECT_EQ(summaryErrorOf([&] { s.getCustomSummaryInfo(-1, key, value); }), eInvalidIndex);
  EXPECT_EQ(summaryErrorOf([&] { s.deleteCustomSummaryInfo(4); }), eInvalidIndex);
  EXPECT_EQ(summaryErrorOf([&] { s.setCustomSummaryInfo(-1, key, value); }), eInvalidIndex);
  EXPECT_EQ(info->numCustomInfo(), 4);
}

// Catches copies that share state with the stored copy, a put that
// loses texts or pairs, and the put's and get's refusals.
TEST(ZaDbSummaryInfo, StoredCopyGetAndPut) {
  SummaryFixture f;
  ZaDbDatabaseSummaryInfoPtr info = zadbGetSummaryInfo(f.db.get());
  EXPECT_EQ(info->database(), f.db.get());
  EXPECT_TRUE(info->getTitle().isEmpty());
  EXPECT_EQ(info->numCustomInfo(), 0);
  EXPECT_EQ(zadbStoredSummaryInfo(f.db.get(), false), nullptr);
  info->setTitle(L"Plan");
  info->setHyperlinkBase(L"http://example.org/");
  info->addCustomSummaryInfo(L"a", L"1");
  info->addCustomSummaryInfo(L"b", L"2");
  zadbPutSummaryInfo(info.get());
  info->setTitle(L"changed after put");
  ZaDbDatabaseSummaryInfoPtr again = zadbGetSummaryInfo(f.db.get());
  EXPECT_EQ(again->getTitle(), ZaString(L"Plan"));
  EXPECT_EQ(again->getHyperlinkBase(), ZaString(L"http://example.org/"));
  ZaString key, value;
  again->getCustomSummaryInfo(1, key, value);
  EXPECT_EQ(key, ZaString(L"b"));
  EXPECT_EQ(summaryErrorOf([] { zadbGetSummaryInfo(nullptr); }), eNullObjectPointer);
  EXPECT_EQ(summaryErrorOf([] { zadbPutSummaryInfo(nullptr); }), eNullObjectPointer);
  again->setDatabase(nullptr);
  EXPECT_EQ(summaryErrorOf([&] { zadbPutSummaryInfo(again.get()); }), eNoDatabase);
  EXPECT_EQ(summaryErrorOf([&] { again->copyFrom(f.db.get()); }), eNotThatKindOfClass);
}

// Catches a put that records the new state instead of the old one, a
// restore that drops pairs or texts, and a restore that cannot be redone.
TEST(ZaDbSummaryInfo, PutIsUndoneAndRedone) {
  SummaryFixture f;
  ZaDbDatabaseSummaryInfoPtr info = zadbGetSummaryInfo(f.db.get());
  info->setAuthor(L"before");
  info->addCustomSummaryInfo(L"k", L"old");
  zadbPutSummaryInfo(info.get());
  f.db->startUndoRecord();
  info->setAuthor(L"after");
  info->setCustomSummaryInfo(ZaString(L"k"), ZaString(L"new"));
  info->addCustomSummaryInfo(L"extra", L"x");
  zadbPutSummaryInfo(info.get());
  f.db->undo();
  ZaDbDatabaseSummaryInfoPtr now = zadbGetSummaryInfo(f.db.get());
  EXPECT_EQ(now->getAuthor(), ZaString(L"before"));
  ZaString value;
  ASSERT_EQ(now->numCustomInfo(), 1);
  EXPECT_TRUE(now->getCustomSummaryInfo(ZaString(L"k"), value));
  EXPECT_EQ(value, ZaString(L"old"));
  f.db->redo();
  now = zadbGetSummaryInfo(f.db.get());
  EXPECT_EQ(now->getAuthor(), ZaString(L"after"));
  EXPECT_EQ(now->numCustomInfo(), 2);
}
