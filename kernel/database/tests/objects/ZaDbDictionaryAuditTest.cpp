// Dictionary audit: merge style bounds, duplicate entries, entries whose
// objects were erased behind the dictionary's back.
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/root/ZaAuditInfo.h"
#include "database/objects/ZaDbDictionary.h"

namespace zatest_ZaDbDictionaryAuditTest {

struct DictRuntime {
  EntityFixture f;
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbDictionaryIterator> iterator;
};

// Styles 0 to 5 pass; others are reset to 1 when fixing.
TEST(ZaDbDictionaryAudit, MergeStyleBounds) {
  DictRuntime rt;
  for (int style : {-1, 0, 5, 6, 9}) {
    SCOPED_TRACE(style);
    ZaSmartPtr<ZaDbDictionary> dict(new ZaDbDictionary, kZaRxObjAttach);
    dict->dictImpl()->m_mergeStyle = style;
    ZaAuditInfo info;
    info.setFixErrors(true);
    dict->dictImpl()->audit(&info);
    bool bad = style < 0 || style > 5;
    EXPECT_EQ(info.numErrors(), bad ? 1 : 0);
    EXPECT_EQ(dict->dictImpl()->m_mergeStyle, bad ? 1 : style);
  }
}

// The later of two entries holding one object goes, the earlier stays, no
// audit mark is left; an entry whose object was erased without the
// dictionary noticing goes too.
TEST(ZaDbDictionaryAudit, DuplicatesAndErasedEntries) {
  DictRuntime rt;
  ZaDbObjectId a = rt.f.db->addLayer(L"a"), b = rt.f.db->addLayer(L"b");
  ZaSmartPtr<ZaDbDictionary> dict(new ZaDbDictionary, kZaRxObjAttach);
  ZaDbDictionaryImpl* d = dict->dictImpl();
  d->push_back(ZaDbDictItem(L"first", a));
  d->push_back(ZaDbDictItem(L"second", a));
  d->push_back(ZaDbDictItem(L"gone", b));
  rt.f.write<EntTestRecord>(b)->erase();
  ZaAuditInfo keep;
  d->audit(&keep);
  EXPECT_EQ(keep.numErrors(), 2);
  EXPECT_EQ(dict->numEntries(), 3u);
  ZaAuditInfo fix;
  fix.setFixErrors(true);
  d->audit(&fix);
  EXPECT_EQ(fix.numFixes(), 2);
  EXPECT_EQ(dict->numEntries(), 1u);
  EXPECT_EQ(dict->getAt(L"first"), a);
  EXPECT_FALSE(static_cast<ZaDbStub*>(a)->hasFlag(ZaDbStub::kStubAuditMark));
}

}  // namespace zatest_ZaDbDictionaryAuditTest
