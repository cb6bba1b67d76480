// Fonts from text styles: descriptor filling, base-font names, font file
// streams, name repair, and the Type 0 and TrueType font makers.
#include <gtest/gtest.h>

#include "runtime/gi/GiTextStyle.h"
#include "pdf/fonts/PdfFontHelpers.h"
#include "pdf/fonts/PdfFontOptimizer.h"
#include "pdf/fonts/PdfFontSubDictionary.h"
#include "PdfFontTestSupport.h"

namespace zatest_PdfFontHelpersTest {

using namespace KV_PDF;
using namespace KV_PDF::KV_PDF_HELPER_FUNCS;

/// Serves one font file for every style, or none.
class FileFontProvider : public PDFStyleFontProvider {
 public:
  explicit FileFontProvider(const char* path) : m_Path(path), m_Source(tttest::readFile(path)) {}
  const PDFFontDataSource* fontData(const ZaGiTextStyle&) override { return &m_Source; }
  ZaString fontFilePath(const ZaGiTextStyle&) override { return ZaString(m_Path); }
  bool synthesizesItalic(const ZaGiTextStyle&) override { return false; }

 private:
  const char* m_Path;
  PDFMemoryFontDataSource m_Source;
};

/// A document with a catalog and a page tree.
struct Doc : pdftest::ScopedDocument {
  Doc() {
    root = PDFPageNodeDictionary::createObject(doc, true);
    auto catalog = PDFCatalogDictionary::createObject(doc, true);
    catalog->AddItem("Pages", root);
    doc.setRoot(catalog);
  }
  PDFSmartPtr<PDFPageNodeDictionary> root;
};

ZaGiTextStyle style(const wchar_t* typeface, bool bold = false, bool italic = false) {
  ZaGiTextStyle s;
  s.ttfdescriptor().setTypeFace(ZaString(typeface));
  s.ttfdescriptor().setBold(bold);
  s.ttfdescriptor().setItalic(italic);
  return s;
}

constexpr const char* kCollection = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

bool haveDejaVu() { return !tttest::readFile(tttest::kDejaVuSans).empty(); }

// Catches unrepaired name characters and repaired ones that should stay.
TEST(PdfFontHelpers, FixPDFName) {
  ZaAnsiString text("A b(c)d/e<f>g[h]i{j}k%l\tm\nn#o\rp");
  fixPDFName(text);
  EXPECT_STREQ(text.c_str(), "A_b_c_d_e_f_g_h_i_j_k_l_m_n#o\rp");
  ZaAnsiString empty;
  fixPDFName(empty);
  EXPECT_TRUE(empty.isEmpty());
}

// Catches the style suffix or the typeface fallback going wrong.
TEST(PdfFontHelpers, BaseFontNames) {
  PDFTTFontData none;
  EXPECT_STREQ(generatePDFTTFName(none, style(L"My Font (x)", true, true).ttfdescriptor()).c_str(),
               "MyFont_x_,BoldItalic");
  EXPECT_STREQ(generatePDFTTFName(none, style(L"Arial", false, true).ttfdescriptor()).c_str(), "Arial,Italic");
  EXPECT_STREQ(generatePDFTTFName(none, style(L"").ttfdescriptor()).c_str(), "");
  if (!haveDejaVu()) return;
  PDFMemoryFontDataSource source(tttest::readFile(tttest::kDejaVuSans));
  PDFTTFontData data;
  data.init(&source, nullptr);
  EXPECT_STREQ(generatePDFTTFName(data, style(L"Other", true).ttfdescriptor()).c_str(), "DejaVuSans,Bold");
}

// Catches descriptor metrics taken from the wrong place and widths of the wrong codes.
TEST(PdfFontHelpers, FillFontDescriptorFromRealFont) {
  if (!haveDejaVu()) GTEST_SKIP() << "DejaVuSans is not installed";
  Doc d;
  PDFMemoryFontDataSource source(tttest::readFile(tttest::kDejaVuSans));
  ZaGiTextStyle s = style(L"DejaVu Sans");
  PDFTTFontData data;
  ASSERT_EQ(data.set(&source, &s), 0);
  auto font = PDFTrueTypeFont::createObject(d.doc, true);
  auto descriptor = PDFFontDescriptor::createObject(d.doc, true);
  ASSERT_EQ(FillFontDescriptor(d.doc, data, font, descriptor), 0);
  std::string text = pdftest::exported(descriptor.get());
  // DejaVuSans head box -2090 -948 3673 2524 at 2048 per em (read with python); OS/2 weight 400, width 5.
  EXPECT_NE(text.find("/FontStretch /Normal\r\n/FontWeight 400\r\n/Flags 32\r\n/FontBBox [-1021 -463 1793 1232]"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("/Ascent 1232.000000\r\n/Descent -463.000000"), std::string::npos) << text;
  std::string widths = pdftest::exported(font->Find("Widths").get());
  EXPECT_EQ(widths.rfind("[", 0), 0u);
  PDFSmartPtr<PDFArray> array(font->Find("Widths"));
  ASSERT_EQ(array->length(), 256u);
  EXPECT_EQ(pdftest::exported(array->getAt(0x41).get()), "684");
}

// Catches a font file stream filled from the wrong tag or left with a name.
TEST(PdfFontHelpers, FillFontFileStream) {
  Doc d;
  auto stream = PDFFontFileStream::createObject(d.doc, true);
  fillFontFileStream(stream, nullptr, ZaString(L"x"));
  EXPECT_EQ(stream->getLength(), 0u);
  tttest::Bytes bytes = tttest::buildFont({{tttest::tag("head"), tttest::headTable(1000, 0)}});
  PDFMemoryFontDataSource source(bytes);
  fillFontFileStream(stream, &source, ZaString(L"/f/x.ttf"));
  EXPECT_EQ(stream->getLength(), bytes.size());
  EXPECT_TRUE(stream->getFontFileName() == ZaString(L"/f/x.ttf"));
}

// Catches a whole collection embedded (readers take only single fonts) or the
// wrong face taken from it. Names and glyph count read with fontTools.
TEST(PdfFontHelpers, CollectionFaceEmbeddedAlone) {
  tttest::Bytes file = tttest::readFile(kCollection);
  if (file.empty()) GTEST_SKIP() << "no collection font installed";
  Doc d;
  for (auto [face, psName] : {std::pair{0u, "WenQuanYiMicroHei"}, {1u, "WenQuanYiMicroHeiMono"}}) {
    PDFMemoryFontDataSource source(file, face);
    auto stream = PDFFontFileStream::createObject(d.doc, true);
    ASSERT_TRUE(fillFontFileStream(stream, &source, ZaString(kCollection)));
    tttest::Bytes program(stream->getLength());
    stream->getData(program.data(), std::uint32_t(program.size()));
    ASSERT_GE(program.size(), 4u);
    EXPECT_EQ(tttest::get32(program.data(), 0), 0x00010000u);
    EXPECT_LT(program.size(), file.size());
    TrueType::TTFont* tt = nullptr;
    ASSERT_EQ(TrueType::OpenTTFont("x.ttf", program.data(), std::uint32_t(program.size()), 0, &tt), 0);
    EXPECT_STREQ(tt->psname, psName);
    EXPECT_EQ(tt->nglyphs, 49531u);
    TrueType::CloseTTFont(tt);
  }
  PDFMemoryFontDataSource missing(file, 2);
  EXPECT_FALSE(fillFontFileStream(PDFFontFileStream::createObject(d.doc, true), &missing, ZaString(kCollection)));
}

// Catches a second font made for the same style, a font missing from page
// resources, a subset tag on an unembedded font, and a wrong resource name.
TEST(PdfFontHelpers, Type0FontMadeOnce) {
  if (!haveDejaVu()) GTEST_SKIP() << "DejaVuSans is not installed";
  Doc d;
  FileFontProvider provider(tttest::kDejaVuSans);
  ZaGiTextStyle s = style(L"DejaVu Sans");
  auto page = PDFResourceDictionary::createObject(d.doc, false);
  PDFSmartPtr<PDFFont> font;
  bool editable = false;
  ZaAnsiString first = addType0Font(d.doc, s, true, true, font, page, editable, &provider);
  EXPECT_STREQ(first.c_str(), "Type0TTF0");
  ASSERT_TRUE(font);
  EXPECT_TRUE(editable);
  // No subset tag until the optimizer has really cut the program down.
  EXPECT_STREQ(static_cast<PDFName*>(font->Find("BaseFont").get())->str().c_str(), "DejaVuSans");
  const std::uint32_t objects = d.doc.body().length();
  auto otherPage = PDFResourceDictionary::createObject(d.doc, false);
  PDFSmartPtr<PDFFont> again;
  EXPECT_STREQ(addType0Font(d.doc, s, false, false, again, otherPage, editable, &provider).c_str(), "Type0TTF0");
  EXPECT_EQ(again.get(), font.get());
  EXPECT_EQ(d.doc.body().length(), objects);
  EXPECT_TRUE(otherPage->getSub<PDFFontSubDictionary>("Font")->HasItem("Type0TTF0"));
  PDFSmartPtr<PDFFont> simple;
  ZaAnsiString second = addTrueTypeFont(d.doc, s, false, false, simple, otherPage, editable, &provider);
  EXPECT_STREQ(second.c_str(), "TrueType1");
  EXPECT_STREQ(static_cast<PDFName*>(simple->Find("BaseFont").get())->str().c_str(), "DejaVuSans");
  EXPECT_FALSE(PDFSmartPtr<PDFDictionary>(simple->Find("FontDescriptor"))->HasItem("FontFile2"));
}

/// BaseFont of the font, of its descendant and FontName of the descriptor ("" when absent).
std::string fontNames(PDFFont& font) {
  auto text = [](const PDFSmartPtr<PDFObject>& o) {
    return o ? std::string(static_cast<PDFName*>(o.get())->str().c_str()) : std::string();
  };
  PDFSmartPtr<PDFDictionary> cid(&font);
  if (font.HasItem("DescendantFonts")) cid = PDFSmartPtr<PDFArray>(font.Find("DescendantFonts"))->first();
  PDFSmartPtr<PDFDictionary> descriptor(cid->Find("FontDescriptor"));
  return text(font.Find("BaseFont")) + " " + text(cid->Find("BaseFont")) + " " + text(descriptor->Find("FontName"));
}

// Catches a subset tag on a program embedded whole: an unsubset embedding, a
// subset that fell back to truncation (too many codes), a simple TrueType
// font (never subset); and a missing tag on a real subset.
TEST(PdfFontHelpers, SubsetTagOnlyOnSubsetPrograms) {
  if (!haveDejaVu()) GTEST_SKIP() << "DejaVuSans is not installed";
  struct Case {
    bool type0, subset;
    std::uint32_t codes;
    const char* names;
  };
  const Case cases[] = {{true, true, 20, "AAAAAA+DejaVuSans AAAAAA+DejaVuSans AAAAAA+DejaVuSans"},
                        {true, true, 7000, "DejaVuSans DejaVuSans DejaVuSans"},
                        {true, false, 20, "DejaVuSans DejaVuSans DejaVuSans"},
                        {false, true, 20, "DejaVuSans DejaVuSans DejaVuSans"}};
  for (const Case& c : cases) {
    Doc d;
    FileFontProvider provider(tttest::kDejaVuSans);
    PDFSmartPtr<PDFFont> font;
    PDFSmartPtr<PDFResourceDictionary> none;
    bool editable = false;
    auto make = c.type0 ? addType0Font : addTrueTypeFont;
    ASSERT_FALSE(make(d.doc, style(L"DejaVu Sans"), true, c.subset, font, none, editable, &provider).isEmpty());
    ZaArray<std::uint16_t> codes;
    for (std::uint32_t k = 0; k < c.codes; ++k) codes.push_back(std::uint16_t(0x20 + k));
    PDFFontOptimizer optimizer;
    optimizer.clear(c.subset, true);
    optimizer.addUnicodeText(font, codes);
    optimizer.Optimize();
    EXPECT_EQ(fontNames(*font), c.names) << c.type0 << c.subset << c.codes;
    auto descriptor = PDFSmartPtr<PDFDictionary>(
        c.type0 ? PDFSmartPtr<PDFDictionary>(PDFSmartPtr<PDFArray>(font->Find("DescendantFonts"))->first())
                      ->Find("FontDescriptor")
                : font->Find("FontDescriptor"));
    EXPECT_TRUE(descriptor->HasItem("FontFile2"));
  }
}

// Catches a shape font or a style without a font touching the document.
TEST(PdfFontHelpers, NoFontNoObjects) {
  Doc d;
  PDFSmartPtr<PDFFont> font;
  PDFSmartPtr<PDFResourceDictionary> none;
  bool editable = false;
  const std::uint32_t objects = d.doc.body().length();
  EXPECT_TRUE(addType0Font(d.doc, style(L"X"), true, true, font, none, editable, nullptr).isEmpty());
  EXPECT_TRUE(addTrueTypeFont(d.doc, style(L"X"), true, true, font, none, editable, nullptr).isEmpty());
  EXPECT_EQ(d.doc.body().length(), objects);
  pdftest::ScopedDocument bare;
  FileFontProvider provider(tttest::kDejaVuSans);
  if (!haveDejaVu()) return;
  EXPECT_THROW(addType0Font(bare.doc, style(L"X"), true, true, font, none, editable, &provider), PdfException);
}

// Catches a simple font whose widths cannot be read left half made in the document.
TEST(PdfFontHelpers, TrueTypeWithoutWidthsFails) {
  Doc d;
  tttest::Bytes bytes = tttest::buildFont({{tttest::tag("head"), tttest::headTable(1000, 0)},
                                           {tttest::tag("hhea"), tttest::Bytes(36, 0)}});
  struct Provider : PDFStyleFontProvider {
    explicit Provider(tttest::Bytes b) : source(std::move(b)) {}
    const PDFFontDataSource* fontData(const ZaGiTextStyle&) override { return &source; }
    ZaString fontFilePath(const ZaGiTextStyle&) override { return ZaString(); }
    bool synthesizesItalic(const ZaGiTextStyle&) override { return false; }
    PDFMemoryFontDataSource source;
  } provider(bytes);
  PDFSmartPtr<PDFFont> font;
  PDFSmartPtr<PDFResourceDictionary> none;
  bool editable = false;
  const std::uint32_t objects = d.doc.body().length();
  try {
    addTrueTypeFont(d.doc, style(L"Broken"), false, false, font, none, editable, &provider);
    ADD_FAILURE() << "no exception";
  } catch (const PdfException& e) {
    EXPECT_EQ(e.code(), 9);
  }
  EXPECT_EQ(d.doc.body().length(), objects);
  EXPECT_FALSE(PDFSmartPtr<PDFDictionary>(d.root->Find("Resources"))->HasItem("Font"));
  EXPECT_TRUE(addType0Font(d.doc, style(L"Broken"), false, false, font, none, editable, &provider).isEmpty());
  EXPECT_FALSE(font);
}

// Catches a made Type 0 font that readers reject or cannot extract text from:
// the whole road of a style's font into a subset, checked by the outside tools.
TEST(PdfFontHelpers, MadeType0FontReadsBack) {
  if (!haveDejaVu() || !pdftest::haveTool("qpdf") || !pdftest::haveTool("pdffonts") || !pdftest::haveTool("pdftotext"))
    GTEST_SKIP() << "DejaVuSans, qpdf or poppler-utils missing";
  Doc d;
  FileFontProvider provider(tttest::kDejaVuSans);
  auto page = PDFPageDictionary::createObject(d.doc, true);
  auto box = PDFRectangle::createObject(d.doc, false);
  box->set(0, 0, 612, 792);
  page->AddItem("MediaBox", box);
  auto resources = PDFResourceDictionary::createObject(d.doc, false);
  page->setResources(resources);
  auto content = PDFContentStream::createObject(d.doc, true);
  page->AddItem("Contents", content);
  d.root->AddKids(page);
  PDFSmartPtr<PDFFont> font;
  bool editable = false;
  ZaAnsiString key = addType0Font(d.doc, style(L"DejaVu Sans"), true, true, font, resources, editable, &provider);
  ASSERT_FALSE(key.isEmpty());
  const char16_t text[] = u"Caf\u00E9 \u2713";
  ZaArray<std::uint16_t> codes;
  std::string hex;
  for (const char16_t* p = text; *p; ++p) {
    codes.push_back(std::uint16_t(*p));
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04X", unsigned(*p));
    hex += buffer;
  }
  content->BT();
  content->Tf(PDFName::createObject(d.doc, key.c_str(), false), 20);
  content->Td(72, 700);
  content->putString(("<" + hex + "> Tj").c_str());
  content->ET();
  PDFFontOptimizer optimizer;
  optimizer.clear(true, true);
  optimizer.addUnicodeText(font, codes);
  optimizer.Optimize();
  auto out = pdftest::memoryOut();
  ASSERT_TRUE(d.doc.Export(out.get(), PDFVersion(ZaPDF::kPDFv1_7)));
  std::string bytes = pdftest::contents(out.get());
  int status = 0;
  std::string check = pdftest::runTool("qpdf", "--check", bytes, status);
  EXPECT_EQ(status, 0) << check;
  std::string fonts = pdftest::runTool("pdffonts", "", bytes, status);
  EXPECT_NE(fonts.find("AAAAAA+DejaVuSans"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("CID TrueType      Identity-H       yes yes yes"), std::string::npos) << fonts;
  std::string extracted = pdftest::runTool("pdftotext", "-enc UTF-8", bytes, status);
  EXPECT_NE(extracted.find("Caf\xC3\xA9 \xE2\x9C\x93"), std::string::npos) << extracted;
  EXPECT_LT(bytes.size(), 60000u);
}

}  // namespace zatest_PdfFontHelpersTest
