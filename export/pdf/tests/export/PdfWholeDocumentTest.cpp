// A whole one-page document written to disk and checked by qpdf when the
// tool is installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "pdf/document/PdfContentStream.h"
#include "pdf/document/PdfPages.h"
#include "PdfTestSupport.h"
#include "pdf/document/EllipseArc2Bezier.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"

namespace zatest_PdfWholeDocumentTest {

using namespace KV_PDF;

/// One page with a stroked path, a filled circle and an open elliptical arc;
/// `packed` asks for object streams and a cross-reference stream.
std::string onePageDocument(bool compress, bool packed = false) {
  pdftest::ScopedDocument d;
  PDFDocument& doc = d.doc;
  doc.flateEncode = compress;
  doc.asciiHexEncode = compress && !packed;
  doc.objectStreams = packed;
  auto root = PDFPageNodeDictionary::createObject(doc, true);
  auto page = PDFPageDictionary::createObject(doc, true);
  auto box = PDFRectangle::createObject(doc, false);
  box->set(0, 0, 612, 792);
  page->AddItem("MediaBox", box);
  auto content = PDFContentStream::createObject(doc, true);
  auto contents = PDFArray::createObject(doc, false);
  contents->push_back(content);
  page->AddItem("Contents", contents);
  auto gstate = PdfExtGState::createObject(doc, true);
  gstate->AddItem("CA", PDFNumber::createObject(doc, 0.5, false));
  auto resources = PDFResourceDictionary::createObject(doc, false);
  PDFSmartPtr<PDFName> gsName = resources->getExtGState()->AddUniqueProperty("GS", gstate);
  page->setResources(resources);
  root->AddKids(page);

  content->w(2);
  content->RG(1.0, 0.0, 0.0);
  content->q();
  content->gs(gsName);
  content->m(100, 100, kRealCoords);
  content->l(300.5, 400.25, kRealCoords);
  content->l(500, 100, kIntegerCoords);
  content->h();
  content->S();
  content->Q();
  content->rg(0.0, 0.0, 1.0);
  PDFIContentCommands::drawEllipse(content.get(), AUX::pdfEllipArc({306, 600}, {1, 0}, {0, 1}, 80, 80, 0, 2 * M_PI), false, 0.1,
                                   kRealCoords);
  content->f();
  const ZaGeEllipArc2d arc = AUX::pdfEllipArc({306, 250}, {0.6, 0.8}, {-0.8, 0.6}, 120, 60, 0.3, 4.0);
  PDFIContentCommands::drawEllipse(content.get(), arc, false, 0.1, kTenthCoords);
  content->S();

  auto catalog = PDFCatalogDictionary::createObject(doc, true);
  catalog->AddItem("Pages", root);
  catalog->AddItem("PageLayout", PDFName::createObject(doc, "SinglePage", false));
  doc.setRoot(catalog);
  auto out = pdftest::memoryOut();
  EXPECT_TRUE(doc.Export(out.get(), PDFVersion(ZaPDF::kPDFv1_7)));
  return pdftest::contents(out.get());
}

/// Runs qpdf --check on the bytes; its exit status and output.
int qpdfCheck(const std::string& bytes, std::string& output) {
  auto dir = std::filesystem::temp_directory_path();
  auto pdf = dir / ("pdf_whole_" + std::to_string(getpid()) + ".pdf");
  auto log = dir / ("pdf_whole_" + std::to_string(getpid()) + ".log");
  std::ofstream(pdf, std::ios::binary) << bytes;
  std::string cmd = "qpdf --check '" + pdf.string() + "' > '" + log.string() + "' 2>&1";
  int status = std::system(cmd.c_str());
  std::ifstream in(log);
  output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::filesystem::remove(pdf);
  std::filesystem::remove(log);
  return status;
}

bool haveQpdf() { return std::system("command -v qpdf > /dev/null 2>&1") == 0; }

// Catches any structural fault a reader would trip over: offsets, lengths,
// filters, the page tree and content syntax.
TEST(PdfWholeDocument, OnePageFileOpensCleanly) {
  if (!haveQpdf()) GTEST_SKIP() << "qpdf is not installed";
  for (bool compress : {true, false}) {
    std::string output;
    EXPECT_EQ(qpdfCheck(onePageDocument(compress), output), 0) << output;
    EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
    EXPECT_NE(output.find("No syntax or stream encoding errors found"), std::string::npos) << output;
  }
}

// Catches object streams or a cross-reference stream that a reader cannot
// follow (offsets, numbering, the trailer's entries moved into the stream),
// and packing where the format has none (uncompressed files).
TEST(PdfWholeDocument, ObjectStreamsReadBack) {
  if (!haveQpdf()) GTEST_SKIP() << "qpdf is not installed";
  const std::string packed = onePageDocument(true, true);
  EXPECT_NE(packed.find("/Type /ObjStm"), std::string::npos);
  EXPECT_NE(packed.find("/Type /XRef"), std::string::npos);
  EXPECT_EQ(packed.find("\r\nxref\r\n"), std::string::npos);
  EXPECT_EQ(packed.find("/Type /Catalog"), std::string::npos);  // compressed with the other dictionaries
  std::string output;
  EXPECT_EQ(qpdfCheck(packed, output), 0) << output;
  EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
  EXPECT_NE(output.find("No syntax or stream encoding errors found"), std::string::npos) << output;
  EXPECT_NE(onePageDocument(false, true).find("\r\nxref\r\n"), std::string::npos);
}

// Catches a content stream that loses or reorders operators on the way to the file.
TEST(PdfWholeDocument, UncompressedContentReadsBack) {
  std::string file = onePageDocument(false);
  EXPECT_NE(file.find("stream\r\n2 w\r\n1 0 0 RG\r\nq\r\n/GS0 gs\r\n100 100 m\r\n300.5 400.25 l\r\n"
                      "500 100 l\r\nh\r\nS\r\nQ\r\n0 0 1 rg\r\n386 600 m\r\n"
                      "386 555.81722 350.18278 520 306 520 c\r\n"),
            std::string::npos);
  EXPECT_NE(file.find("/ExtGState <<\r\n/GS0 "), std::string::npos);
}

}  // namespace zatest_PdfWholeDocumentTest
