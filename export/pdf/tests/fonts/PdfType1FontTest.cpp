// Standard Type 1 fonts: the metric-file reader, the fonts' metrics from
// the system's URW base fonts (checks skip without them) and the maker
// that adds a font to a document once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pdf/fonts/PdfAfmReader.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/fonts/PdfFontSubDictionary.h"
#include "pdf/fonts/PdfFontHelpers.h"
#include "pdf/document/PdfPages.h"
#include "pdf/document/PdfResourceDictionary.h"
#include "PdfTestSupport.h"
#include "pdf/fonts/PdfType1Font.h"

namespace zatest_PdfType1FontTest {

using KV_PDF::PDFType1Font;
using KV_PDF::PdfAfmMetrics;

constexpr const char* kSmallAfm =
    "StartFontMetrics 2.0\r\n"
    "Comment a font of four glyphs\r\n"
    "FontBBox -10 -200 1000 900\r\n"
    "CapHeight 700\r\n"
    "Ascender 720\r\n"
    "Descender -210\r\n"
    "StartCharMetrics 7\r\n"
    "C 32 ; WX 250 ; N space ; B 0 0 0 0 ;\r\n"
    "C 39 ; WX 333 ; N quoteright ; B 0 0 0 0 ;\r\n"
    "C -1 ; WX 500.4 ; N Euro ; B 0 0 0 0 ;\r\n"
    "C 66 ; WX 600 ; N uni0042 ; B 0 0 0 0 ;\r\n"
    "C 67 ; WX 600 ; N notaglyphname ;\r\n"
    "C 300 ; WX 600 ; N A ;\r\n"
    "C 68 ; WX 99999 ; N D ;\r\n"
    "EndCharMetrics\r\n"
    "EndFontMetrics\r\n";

// Catches header values, codes, names or widths read wrongly and bad
// entries kept: glyph names through the glyph list and "uni" names; an
// unknown name, a code beyond a byte and a width beyond 16 bits dropped.
TEST(PdfAfmReader, ReadsHeaderAndCharacters) {
  PdfAfmMetrics m;
  ASSERT_TRUE(KV_PDF::pdfReadAfm(kSmallAfm, false, m));
  EXPECT_EQ(m.bbox[0], -10);
  EXPECT_EQ(m.bbox[3], 900);
  EXPECT_EQ(m.capHeight, 700);
  EXPECT_EQ(m.ascender, 720);
  EXPECT_EQ(m.descender, 210);
  struct Row {
    int code, unicode, width;
  } expected[] = {{32, 0x20, 250}, {39, 0x2019, 333}, {-1, 0x20AC, 500}, {66, 0x42, 600}};
  ASSERT_EQ(m.chars.size(), std::size(expected));
  for (std::size_t i = 0; i < m.chars.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m.chars[i].code, expected[i].code);
    EXPECT_EQ(m.chars[i].unicode, expected[i].unicode);
    EXPECT_EQ(m.chars[i].width, expected[i].width);
  }
  // The symbol fonts: the Unicode value is the code; unencoded glyphs go.
  ASSERT_TRUE(KV_PDF::pdfReadAfm(kSmallAfm, true, m));
  EXPECT_EQ(m.chars.size(), 4u);  // 32, 39, 66, 67
  EXPECT_EQ(m.chars[3].unicode, 67);
}

// Catches text taken for metrics that is not, and truncated files read
// beyond their end.
TEST(PdfAfmReader, RefusesOtherTextAndSurvivesTruncation) {
  PdfAfmMetrics m;
  EXPECT_FALSE(KV_PDF::pdfReadAfm("", false, m));
  EXPECT_FALSE(KV_PDF::pdfReadAfm("%!PS-AdobeFont-1.0", false, m));
  const std::string full(kSmallAfm);
  for (std::size_t n = 16; n < full.size(); n += 7) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(KV_PDF::pdfReadAfm(std::string_view(full).substr(0, n), false, m));
    EXPECT_LE(m.chars.size(), 4u);
  }
}

bool haveUrwFonts() { return std::filesystem::exists("/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.afm"); }

// Catches metrics of the wrong font or measured wrongly, against the
// published metrics of the standard fonts.
TEST(PdfType1Font, MeasuresTextByThePublishedMetrics) {
  if (!haveUrwFonts()) GTEST_SKIP() << "fonts-urw-base35 missing";
  EXPECT_DOUBLE_EQ(PDFType1Font::getTextBaseWidth(PDFType1Font::kHelvetica, ZaString(L"AAA")), 2.001);
  EXPECT_DOUBLE_EQ(PDFType1Font::getTextBaseWidth(PDFType1Font::kHelvetica, ZaString(L"A\u4E00")), 0.667);
  EXPECT_DOUBLE_EQ(PDFType1Font::getTextBaseWidth(PDFType1Font::kTimesRoman, ZaString(L" \"A\u20AC")), 1.880);
  EXPECT_DOUBLE_EQ(PDFType1Font::getTextBaseWidth(PDFType1Font::kTimesRoman, ZaAnsiString("\xA1")), 0.333);
  EXPECT_DOUBLE_EQ(PDFType1Font::getTextBaseWidth(PDFType1Font::kTimesRoman, ZaAnsiString("\xA4")), 0.167);
  EXPECT_DOUBLE_EQ(PDFType1Font::getTextBaseWidth(PDFType1Font::kSymbol, ZaString(L"Aa")), 1.353);
  EXPECT_DOUBLE_EQ(PDFType1Font::getTextBaseWidth(PDFType1Font::kZapfDingbats, ZaAnsiString("!\x80")), 1.364);
  EXPECT_DOUBLE_EQ(PDFType1Font::getTextBaseWidth(PDFType1Font::kCourierBoldOblique, ZaString(L"xyz")), 1.8);
  EXPECT_DOUBLE_EQ(PDFType1Font::getTextDescender(PDFType1Font::kTimesRoman), 0.217);
  std::int32_t box[4];
  PDFType1Font::getTextBBox(PDFType1Font::kHelveticaBoldOblique, box);
  EXPECT_EQ(box[0], -174);
  EXPECT_EQ(box[3], 962);
  EXPECT_EQ(PDFType1Font::getStandardType1FontsName(PDFType1Font::kCourierOblique), ZaAnsiString("Courier-Oblique"));
  EXPECT_TRUE(PDFType1Font::getStandardType1FontsName(PDFType1Font::StandardType1FontsEnum(14)).isEmpty());
}

// Catches a standard font added twice or without its name.
TEST(PdfType1Font, AddedOncePerDocument) {
  pdftest::ScopedDocument d;
  auto root = KV_PDF::PDFPageNodeDictionary::createObject(d.doc, true);
  auto catalog = KV_PDF::PDFCatalogDictionary::createObject(d.doc, true);
  catalog->AddItem("Pages", root);
  d.doc.setRoot(catalog);
  auto page = KV_PDF::PDFResourceDictionary::createObject(d.doc, false);
  KV_PDF::PDFSmartPtr<KV_PDF::PDFFont> first, second;
  EXPECT_EQ(KV_PDF::KV_PDF_HELPER_FUNCS::addType1Font(d.doc, PDFType1Font::kHelvetica, first, page),
            ZaAnsiString("Font0"));
  EXPECT_EQ(KV_PDF::KV_PDF_HELPER_FUNCS::addType1Font(d.doc, PDFType1Font::kHelvetica, second, page),
            ZaAnsiString("Font0"));
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(KV_PDF::KV_PDF_HELPER_FUNCS::documentFontDictionary(d.doc)->size(), 1u);
  const std::string text = pdftest::exported(first.get());
  EXPECT_NE(text.find("/Subtype /Type1"), std::string::npos) << text;
  EXPECT_NE(text.find("/BaseFont /Helvetica"), std::string::npos) << text;
}

}  // namespace zatest_PdfType1FontTest
