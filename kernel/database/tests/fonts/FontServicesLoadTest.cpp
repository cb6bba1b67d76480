#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/testsupport/FontServicesTestSupport.h"
#include "database/fonts/ZaFontTable.h"
#include "database/fonts/ZaShxBigFont.h"

namespace zatest_FontServicesLoadTest {

std::wstring str(const ZaString& s) { return s.c_str(); }

Bytes shapeFile() { return regularFile({infoRecord(8, 2), shape('A', {0x84, 0x80, 0})}); }
Bytes bigFile() { return bigFontFile({{0x81, 0x84}}, 8, 2, 8, {shape(0x8140, {0x14, 0})}); }

ZaSmartPtr<ZaFont> cachedFont(const ZaGiTextStyle& style, ZaString* path = nullptr) {
  ZaString stored;
  ZaSmartPtr<ZaFont> font = ZaFontTable::getFontByKey(ZaFontTable::getFontKey(style.ttfdescriptor()), stored);
  if (path) *path = stored;
  return font;
}

ZaSmartPtr<ZaFont> cachedBigFont(const wchar_t* bigName) {
  ZaTtfDescriptor d;
  d.setFileName(bigName);
  ZaString stored;
  return ZaFontTable::getFontByKey(ZaFontTable::getFontKey(d), stored);
}

bool isBig(const ZaFont* f) { return f && (f->getFlags() & ZaFont::kBigFont) != 0; }

using FontServicesLoad = FontServicesFixture;

// Catches a file name without ending or with ".shp" that is not searched
// as a shape font, and a cache key built from the found path.
TEST_F(FontServicesLoad, ShxFoundByTheHost) {
  const ZaString path = dir.write("myfont.shx", shapeFile());
  host.files[L"myfont"] = path;
  host.files[L"myfont.shx"] = path;
  for (const wchar_t* name : {L"myfont", L"myfont.shp"}) {
    ZaGiTextStyle style;
    style.setFileName(name);
    style.loadStyleRec(db.get());
    ASSERT_NE(style.getFont(), nullptr) << name;
    EXPECT_TRUE(style.getFont()->hasCharacter(L'A')) << name;
    EXPECT_TRUE(style.isShxFont());
    EXPECT_EQ(cachedFont(style).get(), style.getFont());
  }
  // The path cached is the path search's answer for the name as written.
  ZaGiTextStyle style;
  style.setFileName(L"myfont");
  style.loadStyleRec(db.get());
  ZaString stored;
  cachedFont(style, &stored);
  EXPECT_EQ(str(stored), str(path));
  EXPECT_EQ(str(style.getFontFilePath(db.get())), str(path));
  EXPECT_TRUE(host.warnings.empty());
}

// Catches a missing font that fails, is warned about more than once per
// name, or selects the wrong built-in font.
TEST_F(FontServicesLoad, MissingShxFallsBackWithOneWarning) {
  ZaGiTextStyle first, second, gdt, amgdt;
  first.setFileName(L"missing.shx");
  second.setFileName(L"missing.shx");
  second.ttfdescriptor().setPitchAndFamily(1);
  gdt.setFileName(L"GDT.SHX");
  amgdt.setFileName(L"amgdt");
  for (ZaGiTextStyle* s : {&first, &second, &gdt, &amgdt}) s->loadStyleRec(db.get());
  ZaFontTable* table = ZaFontTable::fontTable();
  EXPECT_EQ(first.getFont(), table->defaultFont().get());
  EXPECT_EQ(second.getFont(), table->defaultFont().get());
  EXPECT_EQ(str(first.getFont()->getFileName()), L"buildin_simple");
  EXPECT_EQ(gdt.getFont(), table->defaultGdtFont().get());
  EXPECT_EQ(amgdt.getFont(), table->defaultGdtFont().get());
  EXPECT_EQ(str(gdt.getFont()->getFileName()), L"buildin_gdt");
  EXPECT_EQ(host.warnings, (std::vector<std::wstring>{L"Substituting font \"missing.shx\" by default font.",
                                                      L"Substituting font \"GDT.SHX\" by default gdt font.",
                                                      L"Substituting font \"amgdt\" by default gdt font."}));
  EXPECT_EQ(cachedFont(second).get(), table->defaultFont().get());
  // Loaded again, the cached built-in font is taken without searching or warning.
  ZaGiTextStyle again;
  again.setFileName(L"missing.shx");
  again.loadStyleRec(db.get());
  EXPECT_EQ(host.warnings.size(), 3u);
}

// Catches "amgdt" selecting the tolerance font without a database, and a
// font opened by name that is not cached.
TEST_F(FontServicesLoad, WithoutDatabase) {
  ZaFontTable* table = ZaFontTable::fontTable();
  const ZaString path = dir.write("plain.shx", shapeFile());
  const std::pair<ZaString, ZaFont*> cases[] = {
      {L"gdt", table->defaultGdtFont().get()}, {L"Gdt.shx", table->defaultGdtFont().get()},
      {L"amgdt", table->defaultFont().get()}, {L"", table->defaultFont().get()}};
  for (const auto& [name, expected] : cases) {
    ZaGiTextStyle style;
    style.setFileName(name);
    style.loadStyleRec(nullptr);
    EXPECT_EQ(style.getFont(), expected) << str(name);
    EXPECT_TRUE(cachedFont(style).isNull());
  }
  ZaGiTextStyle opened;
  opened.setFileName(path);
  opened.loadStyleRec(nullptr);
  ASSERT_NE(opened.getFont(), nullptr);
  EXPECT_TRUE(opened.getFont()->hasCharacter(L'A'));
  EXPECT_EQ(str(opened.getFont()->getFileName()), str(path));
  EXPECT_EQ(cachedFont(opened).get(), opened.getFont());
  EXPECT_TRUE(host.warnings.empty());
  // The shared built-in fonts keep their names.
  EXPECT_EQ(str(table->defaultGdtFont()->getFileName()), L"buildin_gdt");
}

// Catches a host substitute that is not used or reported with its path.
TEST_F(FontServicesLoad, HostSubstituteIsReported) {
  const ZaString path = dir.write("myfont.shx", shapeFile());
  host.files[L"myfont.shx"] = path;
  host.substitutes[L"gone.shx"] = L"myfont.shx";
  ZaGiTextStyle style;
  style.setFileName(L"gone");
  style.loadStyleRec(db.get());
  ASSERT_NE(style.getFont(), nullptr);
  EXPECT_TRUE(style.getFont()->hasCharacter(L'A'));
  EXPECT_EQ(str(style.getFont()->getFileName()), L"myfont.shx");
  EXPECT_EQ(host.warnings, (std::vector<std::wstring>{L"Substituting font \"gone.shx\" by font \"myfont.shx\"",
                                                      L"  (font path: \"" + str(path) + L"\")"}));
}

// Catches a preferable font of the host that is skipped, or used although
// the style asks for none.
TEST_F(FontServicesLoad, PreferableFont) {
  const ZaString path = dir.write("pref.shx", shapeFile());
  host.files[L"pref.shx"] = path;
  host.preferred[L"romans.shx"] = L"pref.shx";
  ZaGiTextStyle style, plain;
  style.setFileName(L"romans.shx");
  style.loadStyleRec(db.get());
  EXPECT_TRUE(style.getFont()->hasCharacter(L'A'));
  EXPECT_EQ(host.warnings.size(), 2u);
  plain.setFileName(L"romans.shx");
  plain.ttfdescriptor().setPitchAndFamily(3);
  plain.setNoPreferableFont(true);
  plain.loadStyleRec(db.get());
  EXPECT_EQ(plain.getFont(), ZaFontTable::fontTable()->defaultFont().get());
}

// Catches the built-in "ltypeshp" shapes missing, a shape style marked
// loaded with the default shape font, and shape fonts not cached.
TEST_F(FontServicesLoad, ShapeStyles) {
  ZaGiTextStyle first, second, other;
  for (ZaGiTextStyle* s : {&first, &second}) {
    s->setFileName(L"ltypeshp.shx");
    s->setIsShape(true);
    s->loadStyleRec(db.get());
  }
  ASSERT_NE(first.getFont(), nullptr);
  for (wchar_t code = 130; code <= 135; ++code) EXPECT_TRUE(first.getFont()->hasCharacter(code)) << int(code);
  EXPECT_EQ(first.getFont()->getFlags(), unsigned(ZaFont::kShapeFile));
  EXPECT_TRUE(first.isShapeLoaded());
  EXPECT_EQ(second.getFont(), first.getFont());
  other.setFileName(L"nothere.shx");
  other.setIsShape(true);
  other.loadStyleRec(db.get());
  EXPECT_EQ(other.getFont(), ZaFontTable::fontTable()->defaultShapeFont().get());
  EXPECT_FALSE(other.isShapeLoaded());
}

// Catches a big font named as the main font that is drawn as text font.
TEST_F(FontServicesLoad, BigFontNamedAsMainFont) {
  host.files[L"mybig.shx"] = dir.write("mybig.shx", bigFile());
  ZaGiTextStyle style;
  style.setFileName(L"mybig.shx");
  style.loadStyleRec(db.get());
  EXPECT_EQ(style.getFont(), ZaFontTable::fontTable()->defaultFont().get());
  ASSERT_TRUE(isBig(style.getBigFont()));
  EXPECT_TRUE(style.getBigFont()->hasCharacter(0x8140));
  EXPECT_EQ(cachedFont(style).get(), ZaFontTable::fontTable()->defaultFont().get());
}

// Catches a cached big font reused for another main font, and a cache
// entry replaced when the big font is opened again.
TEST_F(FontServicesLoad, BigFontReusedOnlyForItsMainFont) {
  host.files[L"myfont.shx"] = dir.write("myfont.shx", shapeFile());
  host.files[L"mybig.shx"] = dir.write("mybig.shx", bigFile());
  ZaGiTextStyle first, other, same;
  for (ZaGiTextStyle* s : {&first, &other, &same}) {
    s->setFileName(L"myfont.shx");
    s->setBigFontFileName(L"mybig");
  }
  other.ttfdescriptor().setPitchAndFamily(2);
  for (ZaGiTextStyle* s : {&first, &other, &same}) s->loadStyleRec(db.get());
  ASSERT_TRUE(isBig(first.getBigFont()));
  EXPECT_EQ(static_cast<ZaShxFont*>(first.getBigFont())->baseFont(), first.getFont());
  EXPECT_EQ(str(first.getBigFont()->getFileName()), L"mybig.shx");
  EXPECT_NE(other.getFont(), first.getFont());
  ASSERT_TRUE(isBig(other.getBigFont()));
  EXPECT_NE(other.getBigFont(), first.getBigFont());
  EXPECT_EQ(cachedBigFont(L"mybig.shx").get(), first.getBigFont());
  EXPECT_EQ(same.getFont(), first.getFont());
  EXPECT_EQ(same.getBigFont(), first.getBigFont());
}

// Catches a typeface whose file lies only in the drawing's folder that is
// never indexed, or a drawing folder scanned again for each style.
TEST_F(FontServicesLoad, TypefaceFromTheDrawingFolder) {
  TempFolder empty;
  const ZaString fam = dir.write("fam.ttf", simpleFont(L"Fam", L"Regular"));
  host.files[str(fam)] = fam;
  host.overrideSystemFolders = true;
  host.systemFolders = {empty.zpath()};
  pe->drawing = dir.zpath() + L"/drawing.dwg";
  for (int pitch : {0, 1}) {
    ZaGiTextStyle style;
    style.setFont(L"Fam", false, false, 0, pitch);
    style.loadStyleRec(db.get());
    EXPECT_NE(style.getFont(), nullptr);
  }
  EXPECT_EQ(services->indexSize(), 1u);
  EXPECT_EQ(host.listings, 6);  // the system folder and the drawing folder, once each
  ZaString name;
  ZaTtfDescriptor d;
  d.setTypeFace(L"Fam");
  EXPECT_TRUE(services->ttfFileNameByDescriptor(d, name, &host));
  EXPECT_EQ(str(name), str(fam));
}

// Catches a big font path that is not searched as a compiled shape file, a
// preferable big-font answer that is no big font taken as main font, and a
// big font name that resolves to a text font that does not replace the
// main font.
TEST_F(FontServicesLoad, BigFontSearchSteps) {
  const ZaString shx = dir.write("myfont.shx", shapeFile());
  const ZaString big = dir.write("mybig.shx", bigFile());
  const ZaString text = dir.write("text.shx", regularFile({infoRecord(8, 2), shape('B', {0x84, 0})}));
  host.files[L"myfont.shx"] = shx;
  host.files[L"mybig.shx"] = big;
  host.files[L"text.shx"] = text;
  host.preferred[L"mybig.shx"] = L"text.shx";
  ZaGiTextStyle style;
  style.setFileName(L"myfont.shx");
  style.setBigFontFileName(L" mybig.shx");
  EXPECT_EQ(str(services->getBigFontFilePath(style, db.get())), str(text));
  style.loadStyleRec(db.get());
  EXPECT_TRUE(style.getFont()->hasCharacter(L'A'));
  ASSERT_TRUE(isBig(style.getBigFont()));
  EXPECT_EQ(str(style.getBigFontFilePath(db.get())), str(big));

  host.preferred.clear();
  host.files[L"textbig.shx"] = text;
  ZaGiTextStyle replaced;
  replaced.setFileName(L"myfont.shx");
  replaced.setBigFontFileName(L"textbig");
  replaced.loadStyleRec(db.get());
  EXPECT_EQ(replaced.getBigFont(), nullptr);
  ASSERT_NE(replaced.getFont(), nullptr);
  EXPECT_TRUE(replaced.getFont()->hasCharacter(L'B'));
}

}  // namespace zatest_FontServicesLoadTest
