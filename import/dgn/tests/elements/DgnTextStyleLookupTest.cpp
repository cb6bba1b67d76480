// The lookups of imported text: an existing drawing style for a graphics
// style, font equality, and the fonts a DGN file lacks.
#include <string>

#include "DgnImportTestSupport.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/fonts/ZaDgFontTable.h"
#include "elements/DgnExplodeCollector.h"
#include "elements/DgnTextStyles.h"
#include "entities/text/ZaDbText.h"
#include "module/DgnImportContext.h"
#include "runtime/gi/GiTextStyle.h"

namespace zatest_dgnimport {

namespace ki = KV_DGN_IMPORT;

constexpr const wchar_t* kSans = L"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
constexpr const wchar_t* kMono = L"/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";

class DgnTextStyleLookup : public ImportFixture {
 protected:
  DgnTextStyleLookup() : db(host.createDatabase(true, ZaDb::kEnglish)) {
    context.database = db.get();
    ki::pushImportContext(&context);
  }
  ~DgnTextStyleLookup() override { ki::popImportContext(); }

  ZaDbObjectId addStyle(const wchar_t* name, const wchar_t* face, const wchar_t* file, double size) {
    auto table = ZaDbSymbolTable::cast(db->getTextStyleTableId().openObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbTextStyleTableRecord> record = ZaDbTextStyleTableRecord::createObject();
    record->setName(ZaString(name));
    record->setFont(ZaString(face), false, false, 0, 0);
    record->setFileName(ZaString(file));
    record->setTextSize(size);
    return table->add(record.get());
  }
  /// The record as a graphics style with its fonts loaded.
  ZaGiTextStyle loaded(const ZaDbObjectId& id) {
    ZaGiTextStyle style;
    giFromDbTextStyle(id, style);
    style.loadStyleRec(db.get());
    return style;
  }

  ZaSmartPtr<ZaDbDatabase> db;
  ki::DgnImportContext context;
};

// Catches a lookup that ignores the text size or the flags, one that takes
// the style of the name although its fonts differ, and one that needs the
// very font objects when walking the table.
TEST_F(DgnTextStyleLookup, ExistingStyleByNameThenByEqualFonts) {
  const ZaDbObjectId sans = addStyle(L"Sans", L"Liberation Sans", kSans, 2.5);
  const ZaDbObjectId mono = addStyle(L"Mono", L"Liberation Mono", kMono, 2.5);
  ZaGiTextStyle same = loaded(sans);
  same.setStyleName(ZaString(L"Sans"));
  EXPECT_TRUE(ki::getStyleForDbText(db.get(), same) == sans);
  same.setTextSize(3.0);
  EXPECT_TRUE(ki::getStyleForDbText(db.get(), same).isNull());
  same.setTextSize(2.5);
  same.setVertical(true);
  EXPECT_TRUE(ki::getStyleForDbText(db.get(), same).isNull());
  EXPECT_TRUE(ki::getStyleForDbText(nullptr, same).isNull());
  // Where the two faces load as fonts of their own, the name does not
  // win over the fonts.
  ZaGiTextStyle style = loaded(mono);
  style.setStyleName(ZaString(L"Sans"));
  if (style.getFont() && same.getFont() && !ki::isFontsEqual(style.getFont(), same.getFont())) {
    EXPECT_TRUE(ki::getStyleForDbText(db.get(), style) == mono);
  }
  EXPECT_TRUE(ki::isFontsEqual(nullptr, nullptr));
  EXPECT_FALSE(ki::isFontsEqual(style.getFont(), nullptr));
}

// Catches a font counted missing while the file has it under its own
// name, and one not counted missing while it is the host's fast font.
TEST_F(DgnTextStyleLookup, FontIsMissingWhenItIsTheFastFont) {
  std::size_t checked = 0;
  for (const std::string& path : v8Files()) {
    if (isEncryptedName(path)) continue;
    ZaSmartPtr<ZaDgDatabase> dgn = readDgn(path);
    if (dgn.isNull() || dgn->getFontTable().isNull()) continue;
    SCOPED_TRACE(path);
    ZaSmartPtr<ZaDgFontTable> fonts = dgn->getFontTable();
    for (ZaDgElementIteratorPtr it = fonts->createIterator(); !it->done(); it->step()) {
      auto font = ZaDgFontTableRecord::cast(it->item().openObject(ZaDg::kForRead).get());
      if (font.isNull() || font->getName().isEmpty()) continue;
      const ZaString fast = dgnHost.getFAST_FONT();
      if (font->getName() == fast) continue;
      EXPECT_FALSE(ki::fontIsMissing(dgn.get(), font->getNumber()));
      dgnHost.setFAST_FONT(font->getName());
      EXPECT_TRUE(ki::fontIsMissing(dgn.get(), font->getNumber()));
      dgnHost.setFAST_FONT(fast);
      ++checked;
      break;
    }
  }
  if (v8Files().empty()) GTEST_SKIP() << "no real-world drawings";
  EXPECT_GT(checked, 0u);
}

// Catches backwards text drawn by a DGN element that takes the first
// style of equal fonts whatever its size (the kernel's own choice) rather
// than the one of the same text size.
TEST_F(DgnTextStyleLookup, CollectedSingleLineTextTakesTheStyleOfItsSize) {
  const ZaDbObjectId small = addStyle(L"Small", L"Liberation Sans", kSans, 1.0);
  const ZaDbObjectId large = addStyle(L"Large", L"Liberation Sans", kSans, 2.5);
  for (const ZaDbObjectId& id : {small, large}) {
    auto record = ZaDbTextStyleTableRecord::cast(id.openObject(ZaDb::kForWrite).get());
    record->setIsBackwards(true);
  }
  ZaGiTextStyle style = loaded(large);
  style.setStyleName(ZaString(L"Other"));
  ZaStaticRxObject<ki::ZaVNDrawObjectForExplode> collector;
  collector.setDatabase(db.get());
  collector.text(ZaGePoint3d(1, 2, 0), ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, L"AB", -1, false, &style);
  ZaArray<ZaRxObjectPtr> made;
  collector.getEntityArray(made);
  ASSERT_EQ(made.length(), 1u);
  auto* text = dynamic_cast<ZaDbText*>(made[0].get());
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->isMirroredInX());
  EXPECT_TRUE(text->textStyle() == large);
  EXPECT_DOUBLE_EQ(text->height(), 2.5);
}

}  // namespace zatest_dgnimport
