// Document properties: the custom list's lookups by key, index growth and
// errors, copying, and the database's stored copy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbSummaryInfo.h"
#include "database/database/ZaDbSummaryInfoR15.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ZaDbSummaryInfoTest {
using namespace zatest_sysvar_support;

struct SummaryFixture {
  SysVarRuntime rt;
  ScopedRxClass<ZaDbDatabaseSummaryInfo> summaryClass;
  ScopedRxClass<ZaDbXrecord> xrecordClass;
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

/// The "DWGPROPS" xrecord's chain as code/text pairs (reals and integers
/// as their numbers); empty when there is no entry.
std::vector<std::pair<int, std::wstring>> dwgPropsOf(ZaDbDatabase* db) {
  std::vector<std::pair<int, std::wstring>> items;
  ZaSmartPtr<ZaDbObject> nodObj = db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(nodObj.get());
  ZaDbObjectId entryId = nod->getAt(ZaDbFileLiterals::kDwgPropsEntry);
  if (entryId.isNull()) return items;
  ZaSmartPtr<ZaDbObject> entry = entryId.openObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbXrecord> x = ZaDbXrecord::cast(entry.get());
  if (!x) return items;
  for (ZaSmartPtr<ZaResBuf> rb = x->rbChain(); rb; rb = rb->next()) {
    const int code = rb->restype();
    std::wstring text = code == 90 ? std::to_wstring(rb->getInt32())
                        : (code >= 40 && code <= 42) ? std::to_wstring(rb->getDouble())
                                                     : std::wstring(rb->getString().c_str());
    items.emplace_back(code, text);
  }
  return items;
}
}  // namespace zatest_ZaDbSummaryInfoTest
namespace zatest_ZaDbSummaryInfoTest {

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

// Catches a chain in the wrong order or codes, pairs past the tenth kept,
// slots without "=", and a reader that splits at the last "=" or keeps
// "=" alone or pairs without any "=".
TEST(ZaDbSummaryInfoR15, XrecordMadeAndTakenApart) {
  SummaryFixture f;
  createSummaryInfoForR15(f.db.get(), 0);
  EXPECT_TRUE(dwgPropsOf(f.db.get()).empty());
  ZaDbDatabaseSummaryInfoPtr info = zadbGetSummaryInfo(f.db.get());
  info->setTitle(L"T");
  info->setKeywords(L"K");
  info->setHyperlinkBase(L"H");
  info->addCustomSummaryInfo(L"a", L"x=y");
  info->addCustomSummaryInfo(L"b", L"");
  info->addCustomSummaryInfo(L"", L"v");
  info->addCustomSummaryInfo(L"", L"");
  for (int i = 4; i < 12; ++i) info->addCustomSummaryInfo(ZaString().format(L"p%d", i), L"q");
  zadbPutSummaryInfo(info.get());
  createSummaryInfoForR15(f.db.get(), 0);
  const auto items = dwgPropsOf(f.db.get());
  ASSERT_EQ(items.size(), 23u);
  const int codes[] = {1, 2, 3, 4, 6, 7, 8, 9, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 40, 41, 42, 1, 90};
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].first, codes[i]) << "item " << i;
  EXPECT_EQ(items[0].second, L"DWGPROPS COOKIE");
  EXPECT_EQ(items[5].second, L"K");
  EXPECT_EQ(items[8].second, L"a=x=y");
  EXPECT_EQ(items[9].second, L"b=");
  EXPECT_EQ(items[10].second, L"=v");
  EXPECT_EQ(items[11].second, L"=");
  EXPECT_EQ(items[17].second, L"p9=q");
  EXPECT_EQ(items[21].second, L"H");
  EXPECT_EQ(items[22].second, L"10");

  // Read back into a database without properties: the entry goes away.
  SummaryFixture g;
  ZaSmartPtr<ZaDbObject> nodObj = g.db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(nodObj.get());
  ZaSmartPtr<ZaDbObject> srcObj = f.db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbObject> srcEntry =
      ZaDbDictionary::cast(srcObj.get())->getAt(ZaDbFileLiterals::kDwgPropsEntry).openObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbXrecord> src = ZaDbXrecord::cast(srcEntry.get());
  ZaSmartPtr<ZaDbXrecord> copy(new ZaDbXrecord, kZaRxObjAttach);
  g.db->addZaDbObject(copy.get(), nod->objectId());
  nod->setAt(ZaDbFileLiterals::kDwgPropsEntry, copy.get());
  copy->setFromRbChain(src->rbChain().get());
  resolveSummaryInfoForR15(g.db.get(), 0);
  EXPECT_TRUE(nod->getAt(ZaDbFileLiterals::kDwgPropsEntry).isNull());
  ZaDbDatabaseSummaryInfoPtr got = zadbGetSummaryInfo(g.db.get());
  EXPECT_EQ(got->getTitle(), ZaString(L"T"));
  EXPECT_EQ(got->getHyperlinkBase(), ZaString(L"H"));
  ASSERT_EQ(got->numCustomInfo(), 9);
  ZaString key, value;
  got->getCustomSummaryInfo(0, key, value);
  EXPECT_EQ(value, ZaString(L"x=y"));
  got->getCustomSummaryInfo(1, key, value);
  EXPECT_EQ(key, ZaString(L"b"));
  EXPECT_TRUE(value.isEmpty());
  got->getCustomSummaryInfo(2, key, value);
  EXPECT_TRUE(key.isEmpty());
  EXPECT_EQ(value, ZaString(L"v"));
  got->getCustomSummaryInfo(8, key, value);
  EXPECT_EQ(key, ZaString(L"p9"));
}

}  // namespace zatest_ZaDbSummaryInfoTest
