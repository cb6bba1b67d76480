// Type 3 fonts for shape-font styles, their names, and the text metrics of styles.
#include <gtest/gtest.h>

#include "runtime/gi/GiTextStyle.h"
#include "pdf/fonts/PdfFontHelpers.h"
#include "PdfFontTestSupport.h"
#include "geometry/basics/ZaGeVector2d.h"

namespace zatest_PdfType3FontHelpersTest {

using namespace KV_PDF;
using namespace KV_PDF::KV_PDF_HELPER_FUNCS;

/// A shape font 10 high (8 above the base line, no leading), or a TrueType file.
class Provider : public PDFStyleFontProvider {
 public:
  explicit Provider(const char* path = nullptr) : m_Source(path ? tttest::readFile(path) : tttest::Bytes()) {}
  const PDFFontDataSource* fontData(const ZaGiTextStyle&) override { return &m_Source; }
  ZaString fontFilePath(const ZaGiTextStyle&) override { return ZaString(); }
  bool synthesizesItalic(const ZaGiTextStyle&) override { return false; }
  bool shapeFontHeights(const ZaGiTextStyle&, double& height, double& leading, double& above) override {
    height = 10, leading = 0, above = 8;
    return true;
  }

 private:
  PDFMemoryFontDataSource m_Source;
};

struct Doc : pdftest::ScopedDocument {
  Doc() {
    auto catalog = PDFCatalogDictionary::createObject(doc, true);
    catalog->AddItem("Pages", PDFPageNodeDictionary::createObject(doc, true));
    doc.setRoot(catalog);
  }
};

ZaGiTextStyle shapeStyle(const wchar_t* file, const wchar_t* bigFont = L"", bool vertical = false) {
  ZaGiTextStyle s;
  s.set(ZaString(file), ZaString(bigFont), 1.0, 1.0, 0.0, 1.0, false, false, vertical, false, false);
  return s;
}

// Catches a wrong line-weight text, orientation, space removal or cut of a long name.
TEST(PdfType3FontHelpers, Names) {
  EXPECT_STREQ(generatePDFSHXName(shapeStyle(L"txt.shx"), 0, 0.25).c_str(), "T3txt.shxHorz0_250000N0");
  EXPECT_STREQ(generatePDFSHXName(shapeStyle(L"my font.shx", L"big.shx", true), 12, -1.5).c_str(),
               "T3myfont.shxbig.shxVert-1_500000N12");
  std::wstring longName(80, L'a');
  std::string name = generatePDFSHXName(shapeStyle(longName.c_str()), 3, 2).c_str();
  EXPECT_EQ(name.size(), 64u);
  EXPECT_EQ(name, "T3" + std::string(62 - 14, 'a') + "Horz2_000000N3");
  EXPECT_STREQ(generatePDFSHXName(shapeStyle(L"a(b).shx"), 0, 0).c_str(), "T3a_b_.shxHorz0_000000N0");
}

// Catches a wrong glyph line weight or scale, a font made twice, and a
// TrueType style given a Type 3 font.
TEST(PdfType3FontHelpers, AddType3Font) {
  Doc d;
  Provider fonts;
  ZaGiTextStyle style = shapeStyle(L"txt.shx");
  PDFSmartPtr<PDFFont> font;
  auto page = PDFResourceDictionary::createObject(d.doc, false);
  // t = 10 / 8; direction 2 long, up 2 long: r = 1, weight = 0.5 * 10 / (2 * 1.25) = 2.
  ZaAnsiString key = addType3Font(d.doc, style, font, 0, 0.5, ZaGeVector2d(2, 0), ZaGeVector2d(0, 2), page, &fonts);
  EXPECT_STREQ(key.c_str(), "T3txt.shxHorz2_000000N0");
  auto type3 = PDFSmartPtr<PDFType3Font>(font);
  ASSERT_TRUE(type3);
  EXPECT_EQ(type3->getLineWeigth(), 2.0);
  EXPECT_EQ(type3->getScale(), 0.1);
  EXPECT_NE(pdftest::exported(type3.get()).find("/FontMatrix [1.000000 0.000000 0.000000 1.000000 0.000000 0.000000 ]\r\n/Name /T3txt"),
            std::string::npos);
  EXPECT_TRUE(page->getSub<PDFFontSubDictionary>("Font")->HasItem(key.c_str()));
  PDFSmartPtr<PDFFont> again;
  PDFSmartPtr<PDFResourceDictionary> none;
  EXPECT_STREQ(addType3Font(d.doc, style, again, 0, 0.5, ZaGeVector2d(2, 0), ZaGeVector2d(0, 2), none, &fonts).c_str(),
               key.c_str());
  EXPECT_EQ(again.get(), font.get());
  EXPECT_EQ(getType3FontByName(d.doc, key).get(), type3.get());
  EXPECT_FALSE(getType3FontByName(d.doc, ZaAnsiString("T3none")));
  // Direction 4, up 2: r = 2, weight = 0.5 * 10 / (2 * 1.25) = 2 again, but by the up vector.
  addType3Font(d.doc, style, again, 1, 0.5, ZaGeVector2d(4, 0), ZaGeVector2d(0, 2), none, &fonts);
  EXPECT_EQ(PDFSmartPtr<PDFType3Font>(again)->getLineWeigth(), 2.0);
  ZaGiTextStyle ttf;
  PDFSmartPtr<PDFFont> none3;
  EXPECT_TRUE(addType3Font(d.doc, ttf, none3, 0, 1, ZaGeVector2d(1, 0), ZaGeVector2d(0, 1), none, &fonts).isEmpty());
  EXPECT_FALSE(none3);
}

// Catches text metrics read from the wrong tables or scaled wrongly.
TEST(PdfType3FontHelpers, TextMetrics) {
  Provider shapes;
  EXPECT_EQ(textHeight(shapeStyle(L"txt.shx"), &shapes), 1.25);
  EXPECT_EQ(textHeight(shapeStyle(L"txt.shx"), nullptr), 0.0);
  ZaGiTextStyle style;
  EXPECT_EQ(textWidth(ZaString(L"AB"), &style, nullptr), 0.0);
  if (tttest::readFile(tttest::kDejaVuSans).empty()) GTEST_SKIP() << "DejaVuSans is not installed";
  Provider dejaVu(tttest::kDejaVuSans);
  // DejaVuSans (read with python): A 1401 and B 1405 of 2048; hhea 1901 and -483; head box -2090 -948 3673 2524.
  EXPECT_DOUBLE_EQ(textWidth(ZaString(L"AB"), &style, &dejaVu), 1.37);
  EXPECT_EQ(textWidth(ZaString(), &style, &dejaVu), 0.0);
  EXPECT_EQ(textAsc(&style, &dejaVu), 928);
  EXPECT_EQ(textDesc(&style, &dejaVu), -236);
  EXPECT_EQ(textAsc(nullptr, &dejaVu), 0);
  std::int32_t box[4];
  textBBox(&style, &dejaVu, box);
  EXPECT_EQ(std::vector<int>(box, box + 4), (std::vector<int>{-1021, -463, 1793, 1232}));
}

}  // namespace zatest_PdfType3FontHelpersTest
