// Single-line text across file versions: strike-through codes out before
// an older save, back from the round-trip xrecord after loading.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "ZaDbDictionary.h"
#include "ZaDbText.h"
#include "ZaDbXrecord.h"

namespace zatest_ZaDbTextVersionTest {
// Saves a text down to a given version and loads it back within one database, checking the string
// and the extension dictionary after each step. The fixture registers the text, dictionary and
// xrecord classes and appends texts to model space. decomposeForSave has to run before
// composeForLoad, since the load restores from what the save left on the entity.
struct TextVersionFixture : CurveFixture {
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ZaDbObjectId add(const wchar_t* s) {
    auto* t = new ZaDbText;
    t->setTextString(s);
    return db->append(db->modelSpaceId(), t);
  }
};

TEST(ZaDbTextVersion, StrikethroughCodesRoundTrip) {
  TextVersionFixture f;
  // An upper-case %%K makes the older versions strip the codes, and the closing %%k then goes too.
  // A lone %%k stays, as does %%%K, where %%% is taken first and K is plain text; kDHL_1027 keeps
  // everything.
  struct Row {
    const wchar_t *text, *saved;
    ZaDb::DwgVersion version;
    bool record;
  } rows[] = {
      {L"a%%Kb%%k%%%K", L"ab%%%K", ZaDb::kDHL_1024, true},
      {L"a%%Kb", L"ab", ZaDb::kDHL_1015, true},
      {L"a%%Kb", L"a%%Kb", ZaDb::kDHL_1027, false},
      {L"a%%kb", L"a%%kb", ZaDb::kDHL_1024, false},
      {L"100%%%Kg", L"100%%%Kg", ZaDb::kDHL_1024, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(ZaAnsiString(ZaString(row.text), CP_UNDEFINED).c_str());
    ZaSmartPtr<ZaDbText> w = f.write<ZaDbText>(f.add(row.text));
    ZaDbTextImpl* r = ZaDbTextImpl::getImpl(w.get());
    r->decomposeForSave(w.get(), ZaDb::kDwg, row.version);
    EXPECT_EQ(w->textString(), ZaString(row.saved));
    EXPECT_EQ(!w->extensionDictionary().isNull(), row.record);
    r->composeForLoad(w.get(), ZaDb::kDwg, row.version);
    EXPECT_EQ(w->textString(), ZaString(row.text));
    // Loading also removes the dictionary that the save created.
    EXPECT_TRUE(w->extensionDictionary().isNull());
  }
}

TEST(ZaDbTextVersion, EditedTextKeepsItsValue) {
  TextVersionFixture f;
  ZaSmartPtr<ZaDbText> w = f.write<ZaDbText>(f.add(L"x%%Ky"));
  ZaDbTextImpl* r = ZaDbTextImpl::getImpl(w.get());
  r->decomposeForSave(w.get(), ZaDb::kDwg, ZaDb::kDHL_1024);
  // The string changes between save and load, so the recorded one must not overwrite it.
  w->setTextString(L"edited");
  r->composeForLoad(w.get(), ZaDb::kDwg, ZaDb::kDHL_1024);
  EXPECT_EQ(w->textString(), ZaString(L"edited"));
  EXPECT_FALSE(r->processRoundTrip2013Text(nullptr, ZaDb::kDHL_1024));
}
}  // namespace zatest_ZaDbTextVersionTest
