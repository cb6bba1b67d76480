// A page of text in an embedded, subset TrueType font (Type 0, Identity-H,
// with a ToUnicode map), checked by qpdf, pdffonts and pdftotext.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "pdf/fonts/PdfFontOptimizer.h"
#include "pdf/fonts/PdfFontSubDictionary.h"
#include "PdfFontTestSupport.h"
#include "pdf/document/PdfPages.h"

namespace zatest_PdfEmbeddedFontDocumentTest {

using namespace KV_PDF;

const char16_t kText[] = u"Hello, w\u00F6rld \u2713";

/// The file of one page showing kText in DejaVuSans, subset and embedded.
std::string textDocument(bool compress) {
  pdftest::ScopedDocument d;
  PDFDocument& doc = d.doc;
  doc.flateEncode = compress;
  doc.asciiHexEncode = compress;
  tttest::Bytes file = tttest::readFile(tttest::kDejaVuSans);
  auto font = pdftest::type0FontOf(doc, file, tttest::kDejaVuSans);
  EXPECT_TRUE(font);
  ZaArray<std::uint16_t> codes;
  std::string hex;
  PDFCharPairArray pairs;
  for (const char16_t* p = kText; *p; ++p) {
    codes.push_back(std::uint16_t(*p));
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04X", unsigned(*p));
    hex += buffer;
  }
  PDFFontOptimizer optimizer;
  optimizer.clear(true, true);
  optimizer.addUnicodeText(font, codes);
  for (std::uint16_t c : optimizer.records()[0].usedCodes) pairs.push_back({c, c});
  pairs.sortByCharCode();
  optimizer.Optimize();
  auto toUnicode = PDFToUnicodeCMap::createObject(doc, true);
  EXPECT_EQ(toUnicode->fillStream(pairs, true), 0);
  font->AddItem("ToUnicode", toUnicode);

  auto root = PDFPageNodeDictionary::createObject(doc, true);
  auto page = PDFPageDictionary::createObject(doc, true);
  auto box = PDFRectangle::createObject(doc, false);
  box->set(0, 0, 612, 792);
  page->AddItem("MediaBox", box);
  auto content = PDFContentStream::createObject(doc, true);
  page->AddItem("Contents", content);
  auto resources = PDFResourceDictionary::createObject(doc, false);
  auto fonts = resources->getSub<PDFFontSubDictionary>("Font");
  PDFSmartPtr<PDFName> name = fonts->AddUniqueProperty("Type0TTF", font);
  page->setResources(resources);
  root->AddKids(page);
  content->BT();
  content->Tf(name, 24);
  content->Td(72, 700);
  content->putString(("<" + hex + "> Tj").c_str());
  content->ET();
  auto catalog = PDFCatalogDictionary::createObject(doc, true);
  catalog->AddItem("Pages", root);
  doc.setRoot(catalog);
  auto out = pdftest::memoryOut();
  EXPECT_TRUE(doc.Export(out.get(), PDFVersion(ZaPDF::kPDFv1_7)));
  return pdftest::contents(out.get());
}

bool haveFontAndTools() {
  return !tttest::readFile(tttest::kDejaVuSans).empty() && pdftest::haveTool("qpdf") &&
         pdftest::haveTool("pdffonts") && pdftest::haveTool("pdftotext");
}

// Catches a broken file, a font that is not embedded as a subset, and text
// that cannot be extracted (glyph map, widths, ToUnicode or subset program wrong).
TEST(PdfEmbeddedFontDocument, SubsetType0TextReadsBack) {
  if (!haveFontAndTools()) GTEST_SKIP() << "DejaVuSans, qpdf or poppler-utils missing";
  for (bool compress : {true, false}) {
    std::string bytes = textDocument(compress);
    int status = 0;
    std::string check = pdftest::runTool("qpdf", "--check", bytes, status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
    EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
    std::string fonts = pdftest::runTool("pdffonts", "", bytes, status);
    EXPECT_EQ(status, 0) << fonts;
    EXPECT_NE(fonts.find("AAAAAA+DejaVuSans"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("CID TrueType      Identity-H       yes yes yes"), std::string::npos) << fonts;
    std::string text = pdftest::runTool("pdftotext", "-enc UTF-8", bytes, status);
    EXPECT_EQ(status, 0) << text;
    EXPECT_NE(text.find("Hello, w\xC3\xB6rld \xE2\x9C\x93"), std::string::npos) << text;
    // The subset program is far smaller than the whole font file.
    EXPECT_LT(bytes.size(), tttest::readFile(tttest::kDejaVuSans).size() / 10);
  }
}

}  // namespace zatest_PdfEmbeddedFontDocumentTest
