// The font table: the built-in fonts, font keys, the cache and the opening
// of font files by name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "fonts/ZaBuiltinFonts.h"
#include "database/testsupport/FontTestSupport.h"
#include "database/fonts/ZaFontTable.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_FontTableTest {

/// The runtime, the shape-font classes and the process-wide table.
class TableRuntime : public FontRuntime {
 public:
  TableRuntime() { ZaFontTable::init(); }
  ~TableRuntime() { ZaFontTable::uninit(); }
};

std::vector<int> indexCodes(const ZaBuiltinFontBlock& b) {
  std::vector<int> codes;
  for (int i = 0; i < b.count; ++i) codes.push_back(std::int16_t(b.block[6 * i] | (b.block[6 * i + 1] << 8)));
  return codes;
}

std::vector<int> codeRange(std::vector<int> head, int from, int to, std::vector<int> tail) {
  for (int c = from; c <= to; ++c) head.push_back(c);
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

ZaShxFont* shx(const ZaSmartPtr<ZaFont>& font) { return static_cast<ZaShxFont*>(font.get()); }

// Catches built-in fonts with wrong codes, order, metrics or flags.
TEST(FontTable, BuiltinFonts) {
  TableRuntime rt;
  ZaFontTable* table = ZaFontTable::fontTable();
  ASSERT_NE(table, nullptr);
  struct Row {
    ZaSmartPtr<ZaFont> font;
    const ZaBuiltinFontBlock& block;
    std::uint32_t flags;
    std::vector<int> codes;
    const wchar_t* info;
  };
  const Row rows[] = {
      {table->defaultFont(), kSimplexFont, 0x2, codeRange({0, 10}, 32, 126, {256, 257, 258, 176, 177, 248, 216, 8709}),
       L"romansmr font"},
      {table->defaultGdtFont(), kGdtFont, 0x42, codeRange({0, 10}, 32, 126, {130, 131, 132, 256, 257, 258}),
       L"tolerance font"},
      {table->defaultShapeFont(), kShapeFont, 0x100, {32}, L""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(tableRow(rows, r));
    ASSERT_TRUE(r.font);
    EXPECT_EQ(r.font->getFlags(), r.flags);
    EXPECT_EQ(r.font->getAbove(), 21.0);
    EXPECT_EQ(r.font->getBelow(), 6.0);
    EXPECT_TRUE(r.font->supportsVerticalMode());
    EXPECT_TRUE(r.font->isShxFont());
    EXPECT_EQ(indexCodes(r.block), r.codes);
    EXPECT_EQ(int(r.block.blockSize), 6 * r.block.count + r.block.dataSize);
    EXPECT_EQ(shx(r.font)->shapeNameByIndex(0), ZaString(r.info));
  }
  EXPECT_EQ(kSimplexFont.count, 105);
  EXPECT_EQ(kGdtFont.count, 103);
  const unsigned char shapeBytes[] = {0x00, 0x02, 0x08, 0x00, 0xDE, 0x0E, 0x08, 0x1E, 0x22, 0x00};
  EXPECT_TRUE(std::equal(std::begin(shapeBytes), std::end(shapeBytes), kShapeFont.block + 6));
}

// Catches built-in strokes that fail to run or draw nothing where a glyph
// is expected.
TEST(FontTable, BuiltinCharactersDraw) {
  TableRuntime rt;
  for (ZaSmartPtr<ZaFont> font : {ZaFontTable::fontTable()->defaultFont(), ZaFontTable::fontTable()->defaultGdtFont()}) {
    ZaShxFont::CodeArray codes;
    font->getAvailableChars(codes);
    for (wchar_t ch : codes) {
      if (ch == 0) continue;
      RecordingConveyor sink;
      ZaTextProperties props;
      ZaGePoint2d advance;
      EXPECT_EQ(font->drawCharacter(ch, advance, &sink, props), eOk) << int(ch);
      if (ch > 32) {
        EXPECT_FALSE(sink.log.empty()) << int(ch);
      }
      if (ch >= 32) {
        EXPECT_GT(advance.x, 0.0) << int(ch);
      }
    }
  }
  // 'A' of the text font stands on the base line and reaches the cap height.
  ZaTextProperties props;
  ZaShapeInfoPtr a = shx(ZaFontTable::fontTable()->defaultFont())->getShapeInfo(L'A', props, false);
  EXPECT_EQ(a->boxMin.y, 0.0);
  EXPECT_EQ(a->boxMax.y, 21.0);
}

// Catches the built-in shape ignoring or always running its vertical part.
TEST(FontTable, BuiltinShapeFontMovesByText) {
  TableRuntime rt;
  ZaSmartPtr<ZaFont> font = ZaFontTable::fontTable()->defaultShapeFont();
  ZaTextProperties props;
  ZaGePoint2d advance;
  EXPECT_EQ(font->drawCharacter(L' ', advance, static_cast<ZaGiConveyorGeometry*>(nullptr), props), eOk);
  EXPECT_EQ(pt(advance), "(0,-34)");
  props.m_flags = ZaTextProperties::kVertical;
  font->drawCharacter(L' ', advance, static_cast<ZaGiConveyorGeometry*>(nullptr), props);
  EXPECT_EQ(pt(advance), "(30,0)");
}

// Catches keys that fold case, drop a field or print numbers in another form.
TEST(FontTable, FontKeys) {
  ZaTtfDescriptor txt;
  txt.setFileName(L"txt.shx");
  EXPECT_EQ(ZaFontTable::getFontKey(txt), ZaString(L"_File#txt.shx#_Font##0000000000"));
  ZaTtfDescriptor arial;
  arial.setFileName(L"arial.ttf");
  arial.setTypeFace(L"Arial");
  arial.setBold(true);
  arial.setPitchAndFamily(34);
  EXPECT_EQ(ZaFontTable::getFontKey(arial), ZaString(L"_File#arial.ttf#_Font#Arial#1000003400"));
  ZaTtfDescriptor upper;
  upper.setFileName(L"TXT.SHX");
  EXPECT_NE(ZaFontTable::getFontKey(upper), ZaFontTable::getFontKey(txt));
}

// Catches a cache that replaces entries, changes the path of a miss, keeps
// the second font of a key, or loses the defaults when cleared.
TEST(FontTable, Cache) {
  TableRuntime rt;
  ZaSmartPtr<ZaShxFont> first = programFont({{'A', {0x10, 0}}});
  ZaSmartPtr<ZaShxFont> second = programFont({{'A', {0x10, 0}}});
  ZaString path = L"unchanged";
  EXPECT_FALSE(ZaFontTable::getFontByKey(L"k", path));
  EXPECT_EQ(path, ZaString(L"unchanged"));
  ZaFontTable::addFontByKey(L"k", first.get(), L"/a.shx");
  ZaFontTable::addFontByKey(L"k", second.get(), L"/b.shx");
  EXPECT_EQ(ZaFontTable::getFontByKey(L"k", path).get(), first.get());
  EXPECT_EQ(path, ZaString(L"/a.shx"));
  EXPECT_EQ(second->numRefs(), 1);
  ZaFontTable::addFontByKey(L"K", second.get(), L"/b.shx");
  EXPECT_EQ(ZaFontTable::getFontAt(0).get(), second.get());  // "K" sorts before "k"
  EXPECT_EQ(ZaFontTable::getFontAt(1).get(), first.get());
  EXPECT_FALSE(ZaFontTable::getFontAt(2));
  ZaFontTable::removeFontAt(2);
  EXPECT_TRUE(ZaFontTable::getFontAt(1));
  ZaFontTable::removeFontAt(0);
  EXPECT_EQ(ZaFontTable::getFontAt(0).get(), first.get());
  ZaSmartPtr<ZaFont> builtin = ZaFontTable::fontTable()->defaultFont();
  ZaClearFontTable();
  EXPECT_FALSE(ZaFontTable::getFontAt(0));
  EXPECT_EQ(ZaFontTable::fontTable()->defaultFont().get(), builtin.get());
  ZaFontTable::setDefaultShxFont(first.get());
  EXPECT_EQ(ZaFontTable::fontTable()->defaultFont().get(), first.get());
}

/// A file in the temporary folder, removed with the object.
class TempFile {
 public:
  TempFile(const std::string& name, const Bytes& bytes) : m_path(std::string(P_tmpdir) + "/" + std::to_string(getpid()) + name) {
    std::ofstream(m_path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  ~TempFile() { std::remove(m_path.c_str()); }
  ZaString path() const { return ZaString(m_path.c_str()); }

 private:
  std::string m_path;
};

// Catches file opening that gives null for an unreadable shape file,
// throws on a damaged one, or treats other names as shape files.
TEST(FontTable, OpeningFiles) {
  TableRuntime rt;
  ZaSmartPtr<ZaFont> builtin = ZaFontTable::fontTable()->defaultFont();
  EXPECT_EQ(ZaFontTable::getFont(L"/nowhere/missing.shx").get(), builtin.get());
  EXPECT_FALSE(ZaFontTable::getFont(L"/nowhere/arial.ttf"));  // no TrueType engine
  TempFile good("good.ShX", regularFile({infoRecord(9, 3), shape('A', {0x10, 0})}));
  ZaSmartPtr<ZaFont> font = ZaFontTable::getFont(good.path());
  ASSERT_TRUE(font);
  EXPECT_NE(font.get(), builtin.get());
  EXPECT_EQ(font->getAbove(), 9.0);
  TempFile text("plain.shx", header("just a text file"));
  EXPECT_FALSE(ZaFontTable::getFont(text.path()));
  Bytes cut = regularFile({infoRecord(9, 3), shape('A', {0x10, 0})});
  cut.resize(cut.size() - 12);
  TempFile damaged("damaged.shx", cut);
  EXPECT_EQ(ZaFontTable::getFont(damaged.path()).get(), builtin.get());
  Bytes noDefinitions = header("TEST bigfont 1.0");
  noDefinitions.resize(noDefinitions.size() + 6, 0);
  TempFile big("big.shx", noDefinitions);
  EXPECT_EQ(ZaFontTable::getFont(big.path()).get(), builtin.get());
}

// Catches a table built while the shape-font class is missing.
TEST(FontTable, NeedsTheShapeFontClass) {
  ScopedRxRuntime runtime;
  EXPECT_ZA_ERROR(ZaFontTable::init(), eNotInitializedYet);
  EXPECT_EQ(ZaFontTable::fontTable(), nullptr);
  EXPECT_FALSE(ZaFontTable::getFont(L"x.shx"));
}

}  // namespace zatest_FontTableTest
