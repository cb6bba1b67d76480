// DGN text nodes as multiline texts: the runs of the contents against the
// format in force, the tab-stop code, the attachment table, the first
// line's extra height, the special symbols, and every text node of the real-world active
// models against the multiline text it became.
#include <cmath>
#include <string>
#include <vector>

#include "DgnImportTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/models/ZaDgModel.h"
#include "elements/DgnTextContents.h"
#include "elements/DgnTextNodeImport.h"
#include "elements/DgnTextStyles.h"
#include "dgnimport/module/DgnProperties.h"
#include "entities/text/ZaDbMText.h"

namespace zatest_dgnimport {

namespace {

/// The first 2D text node of the file's active design model that holds
/// texts only; null when there is none.
ZaDgElementId firstNode(ZaDgDatabase* dgn) {
  auto model = ZaDgModel::cast(dgn->getActiveModelId().openObject(ZaDg::kForRead).get());
  if (model.isNull() || model->getType() == ZaDgModel::kSheetModel) return {};
  for (const ZaDgElementId& id : model->graphicElementIds()) {
    auto node = ZaDgTextNode2d::cast(id.openObject(ZaDg::kForRead).get());
    if (node.isNull()) continue;
    bool texts = true, any = false;
    for (ZaDgElementIteratorPtr it = node->createIterator(true, true); !it->done(); it->step()) {
      any = true;
      texts = texts && !ZaDgText2d::cast(it->item().openObject(ZaDg::kForRead).get()).isNull();
    }
    if (texts && any && std::fabs(node->getHeightMultiplier()) > 1e-10) return id;
  }
  return {};
}

ZaDgElementId firstTextOf(const ZaDgElementId& nodeId) {
  auto node = ZaDgTextNode2d::cast(nodeId.openObject(ZaDg::kForRead).get());
  return node->createIterator(true, true)->item();
}

std::wstring escapedText(const ZaString& s) {
  std::wstring out;
  for (wchar_t c : std::wstring(s.c_str())) {
    out += c;
    if (c == L'\\') out += L'\\';
  }
  return out;
}

std::vector<ZaSmartPtr<ZaDbMText>> modelMTexts(ZaDbDatabase* db) {
  std::vector<ZaSmartPtr<ZaDbMText>> texts;
  auto space = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
  for (auto it = space->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbMText> text = ZaDbMText::cast(it->entity().get());
    if (!text.isNull()) texts.push_back(text);
  }
  return texts;
}

}  // namespace

class DgnTextNodeImport : public ImportFixture {
 protected:
  /// A real-world file with a 2D text node of texts; empty when none.
  std::string sourceWithNode() {
    for (const std::string& f : v8Files()) {
      if (isEncryptedName(f)) continue;
      ZaSmartPtr<ZaDgDatabase> dgn = readDgn(f);
      if (!dgn.isNull() && !firstNode(dgn.get()).isNull()) return f;
    }
    return {};
  }
};

// Catches a run that repeats codes the format in force already has, codes
// in the wrong order, a wrong height ratio, an unescaped backslash, and a
// stacked fraction whose denominator carries codes or leaves the stack open.
TEST_F(DgnTextNodeImport, RunsWriteOnlyWhatDiffersFromTheFormatInForce) {
  const std::string source = sourceWithNode();
  if (source.empty()) GTEST_SKIP() << "no real-world text node";
  ZaSmartPtr<ZaDgDatabase> dgn = readDgn(source);
  auto text = ZaDgText2d::cast(firstTextOf(firstNode(dgn.get())).openObject(ZaDg::kForWrite).get());
  ASSERT_FALSE(text.isNull());
  text->setText(ZaString(L"World"));
  text->setUnderlineFlag(false);
  text->setOverlineFlag(false);
  text->setSubscriptFlag(false);
  text->setSuperscriptFlag(false);
  text->setStackedFractionSection(0);
  text->setCrCount(1);
  KV_DGN_IMPORT::ZaDgTextNodeImportData state;
  KV_DGN_IMPORT::addTextItem(text.get(), state);  // the first run sets the whole format
  EXPECT_STREQ(KV_DGN_IMPORT::addTextItem(text.get(), state).c_str(), L"World\\P");
  const double h = std::fabs(text->getHeightMultiplier());
  text->setCrCount(0);
  text->setUnderlineFlag(true);
  text->setHeightMultiplier(1.5 * h);
  text->setLengthMultiplier(1.5 * std::fabs(text->getLengthMultiplier()));
  EXPECT_STREQ(KV_DGN_IMPORT::addTextItem(text.get(), state).c_str(), L"\\L\\H1.500000x;World");
  text->setUnderlineFlag(false);
  text->setHeightMultiplier(h);
  text->setLengthMultiplier(std::fabs(text->getLengthMultiplier()) / 1.5);
  text->setText(ZaString(L"a\\b"));
  EXPECT_STREQ(KV_DGN_IMPORT::addTextItem(text.get(), state).c_str(), L"\\l\\H0.666667x;a\\\\b");
  text->setText(ZaString(L"1"));
  text->setStackedFractionSection(1);
  EXPECT_STREQ(KV_DGN_IMPORT::addTextItem(text.get(), state).c_str(), L"{\\A1;\\S1/");
  text->setText(ZaString(L"2"));
  text->setStackedFractionSection(2);
  text->setOverlineFlag(true);
  EXPECT_STREQ(KV_DGN_IMPORT::addTextItem(text.get(), state).c_str(), L"2;}");
  text->setStackedFractionSection(0);
  text->setSuperscriptFlag(true);
  EXPECT_STREQ(KV_DGN_IMPORT::addTextItem(text.get(), state).c_str(), L"{\\H0.3x;\\A1;\\S2^;}");
}

// Catches tab stops written unsorted, with trailing zeros, or with the
// final comma.
TEST_F(DgnTextNodeImport, TabStopsAreWrittenSortedWithoutTrailingZeros) {
  const std::string source = sourceWithNode();
  if (source.empty()) GTEST_SKIP() << "no real-world text node";
  ZaSmartPtr<ZaDgDatabase> dgn = readDgn(source);
  auto node = ZaDgTextNode2d::cast(firstNode(dgn.get()).openObject(ZaDg::kForWrite).get());
  node->setTabStopArray({10.0, 2.5, 0.0});
  EXPECT_STREQ(KV_DGN_IMPORT::addTabSpaces(node.get()).c_str(), L"\\pt 0,2.5,10;");
  node->setTabStopArray({});
  const std::wstring none = KV_DGN_IMPORT::addTabSpaces(node.get()).c_str();
  EXPECT_TRUE(none.empty() || none.starts_with(L"\\pt "));
}

// Catches a justification given the wrong attachment (the margin ones
// stand at the far end of their line) and a first-line height taken from
// a later paragraph or from the wrong characters of the code.
TEST_F(DgnTextNodeImport, AttachmentsAndFirstLineHeight) {
  const int attachments[25] = {1, 4, 7, 3, 6, 9, 2, 5, 8, 1, 4, 7, 3, 6, 9, 7, 7, 7, 7, 7, 8, 7, 7, 7, 9};
  for (int j = 0; j < 25; ++j) EXPECT_EQ(KV_DGN_IMPORT::convertTextNodeJustification(std::uint16_t(j)), attachments[j]) << j;
  struct Row {
    const wchar_t* contents;
    double height, offset;
  } rows[] = {
      {L"\\H2.000000x;abc", 1.0, 1.0},        {L"abc\\P\\H3.000000x;d", 2.0, 0.0},
      {L"\\H1.5x;a\\H2.5x;b", 2.0, 3.0},      {L"\\H0.5x;a", 1.0, 0.0},
      {L"\\Hx", 1.0, 0.0},                    {L"plain", 4.0, 0.0},
  };
  EXPECT_STREQ(KV_DGN_IMPORT::createSpecialSymbolString({0, 1, 2, 7}).c_str(), L"\t\\P\\P");
  EXPECT_TRUE(KV_DGN_IMPORT::addTextNodeSpecialSymbols(nullptr).isEmpty());
  for (const Row& r : rows)
    EXPECT_DOUBLE_EQ(KV_DGN_IMPORT::getMTextOffsetForExactlyLineSpacing(ZaString(r.contents), r.height), r.offset)
        << std::wstring(r.contents).size();
}

// Catches a standard resource font that can be mapped, a case-sensitive
// lookup, pairs out of name order, symbols of resource fonts left as
// stored, and characters of a missing symbol font not replaced.
TEST_F(DgnTextNodeImport, FontExchangeMapAndResourceFontCharacters) {
  ZaSmartPtr<ZaRxObject> value = props->getAt(ZaString(L"RscFontExchangeMap"));
  auto* map = dynamic_cast<KV_DGN_IMPORT::ZaDgnImportRscFontExchangeMap*>(value.get());
  ASSERT_NE(map, nullptr);
  map->setTrueTypeFontForRscFont(ZaString(L"Engineering"), ZaString(L"Arial"));  // a standard font: refused
  map->setTrueTypeFontForRscFont(ZaString(L"MyFont"), ZaString(L"Verdana"));
  map->setTrueTypeFontForRscFont(ZaString(L"Alpha"), ZaString(L"Verdana"));
  EXPECT_EQ(map->getNumberOfExchangePairs(), 2u);
  EXPECT_STREQ(map->getTrueTypeFontByRscFont(ZaString(L"MYFONT")).c_str(), L"Verdana");
  EXPECT_TRUE(map->getTrueTypeFontByRscFont(ZaString(L"engineering")).isEmpty());
  EXPECT_STREQ(map->getRscFontByTrueTypeFont(ZaString(L"Verdana")).c_str(), L"alpha");
  ZaString rsc, ttf;
  map->getExchangePair(1, rsc, ttf);
  EXPECT_STREQ(rsc.c_str(), L"myfont");
  map->getExchangePair(2, rsc, ttf);
  EXPECT_TRUE(rsc.isEmpty() && ttf.isEmpty());
  const std::wstring stored = {L'9', L'0', L'^', wchar_t(200), wchar_t(201)};
  EXPECT_STREQ(KV_DGN_IMPORT::convertTextSymbolsFromRscToShx(nullptr, ZaString(stored.c_str()), 3, false).c_str(),
               L"90\u00B0\u00B4\u2205");
  ZaString symbols(L"Bcx");
  KV_DGN_IMPORT::substituteCharsWithUnicode(102, symbols);
  EXPECT_STREQ(symbols.c_str(), L"\u276D\u25BAx");
  ZaString other(L"Bcx");
  KV_DGN_IMPORT::substituteCharsWithUnicode(3, other);
  EXPECT_STREQ(other.c_str(), L"Bcx");
}

// Catches nodes that do not become one multiline text, or lose a text's
// characters on the way.
TEST_F(DgnTextNodeImport, EveryNodeOfTheActiveModelBecomesOneMultilineText) {
  std::size_t checked = 0;
  forEachActiveDesignModel([] {}, [&](ZaDgDatabase&, const ZaDgModel& model, ZaDbDatabase* db) {
    const std::vector<ZaSmartPtr<ZaDbMText>> texts = modelMTexts(db);
    for (const ZaDgElementId& id : model.graphicElementIds()) {
      auto node = ZaDgTextNode2d::cast(id.openObject(ZaDg::kForRead).get());
      if (node.isNull() || std::fabs(node->getHeightMultiplier()) <= 1e-10) continue;
      std::vector<std::wstring> wanted;
      for (ZaDgElementIteratorPtr it = node->createIterator(true, true); !it->done(); it->step()) {
        auto text = ZaDgText2d::cast(it->item().openObject(ZaDg::kForRead).get());
        if (!text.isNull()) wanted.push_back(escapedText(text->getText()));
      }
      if (wanted.empty()) continue;
      ++checked;
      bool found = false;
      for (const auto& mtext : texts) {
        const std::wstring contents = mtext->contents().c_str();
        bool all = true;
        for (const std::wstring& w : wanted) all = all && contents.find(w) != std::wstring::npos;
        found = found || all;
      }
      EXPECT_TRUE(found) << std::string(wanted[0].begin(), wanted[0].end());
    }
  });
  if (v8Files().empty()) GTEST_SKIP() << "no real-world drawings";
  EXPECT_GT(checked, 0u);
}

// Catches texts that the multiline form loses or leaves as single-line
// texts when the importer asks for multiline texts.
TEST_F(DgnTextNodeImport, TextsBecomeMultilineTextsWhenAsked) {
  std::size_t checked = 0;
  const auto asMText = [&] { put(L"ImportDgTextsAsDbMTexts", true); };
  forEachActiveDesignModel(asMText, [&](ZaDgDatabase&, const ZaDgModel& model, ZaDbDatabase* db) {
    const std::vector<ZaSmartPtr<ZaDbMText>> texts = modelMTexts(db);
    for (const ZaDgElementId& id : model.graphicElementIds()) {
      auto text = ZaDgText2d::cast(id.openObject(ZaDg::kForRead).get());
      if (text.isNull() || std::fabs(text->getHeightMultiplier()) <= 1e-10 || text->getText().isEmpty()) continue;
      ++checked;
      const std::wstring want = escapedText(text->getText());
      bool found = false;
      for (const auto& m : texts) found = found || std::wstring(m->contents().c_str()).find(want) != std::wstring::npos;
      EXPECT_TRUE(found) << std::string(want.begin(), want.end());
    }
  });
  if (v8Files().empty()) GTEST_SKIP() << "no real-world drawings";
  EXPECT_GT(checked, 0u);
}

}  // namespace zatest_dgnimport
