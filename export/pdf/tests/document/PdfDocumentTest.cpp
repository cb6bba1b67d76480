#include <gtest/gtest.h>

#include <regex>

#include "pdf/document/PdfPages.h"
#include "PdfTestSupport.h"
#include "runtime/rx/ZaError.h"

namespace zatest_PdfDocumentTest {

using namespace KV_PDF;
using pdftest::contents;
using pdftest::memoryOut;

std::string write(PDFDocument& doc, ZaPDF::PDFFormatVersions version = ZaPDF::kPDFv1_7) {
  auto out = memoryOut();
  EXPECT_TRUE(doc.Export(out.get(), PDFVersion(version)));
  return contents(out.get());
}

/// The offsets of the cross-reference table's in-use entries, by object number.
std::vector<std::size_t> xrefOffsets(const std::string& file) {
  std::vector<std::size_t> offsets;
  std::size_t xref = file.find("\r\nxref\r\n") + 2;
  std::smatch m;
  std::string tail = file.substr(xref);
  std::regex entry("(\\d{10}) (\\d{5}) n\r\n");
  for (auto it = std::sregex_iterator(tail.begin(), tail.end(), entry); it != std::sregex_iterator(); ++it) {
    offsets.push_back(std::stoul((*it)[1]));
  }
  return offsets;
}

// Catches a wrong skeleton of an empty file (subsection count, free entry, Size).
TEST(PdfDocument, EmptyDocumentLayout) {
  pdftest::ScopedDocument d;
  std::string file = write(d.doc);
  EXPECT_EQ(file,
            "%PDF-1.7\r\nxref\r\n0 1\r\n0000000000 65535 f\r\ntrailer\r\n<<\r\n/Size 1\r\n>>\r\nstartxref\r\n10\r\n"
            "%%EOF\r\n");
}

// Catches offsets that miss the object lines, numbering in body order instead
// of reference order, and a startxref that misses "xref".
TEST(PdfDocument, CrossReferenceOffsetsPointAtObjectLines) {
  pdftest::ScopedDocument d;
  auto a = PDFDictionary::createObject(d.doc, true);
  auto b = PDFDictionary::createObject(d.doc, true);
  auto c = PDFDictionary::createObject(d.doc, true);
  a->AddItem("Next", c);
  c->AddItem("Next", b);
  auto direct = PDFInteger::createObject(d.doc, 42, false);
  d.doc.AddObject(direct);
  std::string file = write(d.doc);
  std::vector<std::size_t> offsets = xrefOffsets(file);
  ASSERT_EQ(offsets.size(), 3u);
  EXPECT_EQ(file.compare(offsets[0], 10, "1 0 obj\r\n<"), 0);
  EXPECT_EQ(file.compare(offsets[1], 9, "2 0 obj\r\n"), 0);
  EXPECT_EQ(file.compare(offsets[2], 9, "3 0 obj\r\n"), 0);
  // A (1) refers to C (2), C to B (3); the body is still written A, B, C.
  EXPECT_LT(file.find("1 0 obj"), file.find("3 0 obj"));
  EXPECT_LT(file.find("3 0 obj"), file.find("2 0 obj"));
  EXPECT_NE(file.find("endobj\r\n42\r\nxref"), std::string::npos);
  std::size_t startxref = std::stoul(file.substr(file.find("startxref\r\n") + 11));
  EXPECT_EQ(file.compare(startxref, 6, "xref\r\n"), 0);
  EXPECT_NE(file.find("0 4\r\n"), std::string::npos);
  EXPECT_NE(file.find("/Size 4\r\n"), std::string::npos);
  // Every table line is 20 bytes.
  std::size_t table = file.find("0000000000 65535 f");
  EXPECT_EQ(file.substr(table + 20 * 3 + 18, 2), "\r\n");
  EXPECT_EQ(file.substr(table + 20 * 4, 7), "trailer");
}

// Catches a missing PDF/A marker or file identifier, and an ID written for QPDF.
TEST(PdfDocument, PdfAHeaderAndIdentifier) {
  pdftest::ScopedDocument d;
  d.doc.setPdfA(true);
  std::string first = write(d.doc);
  EXPECT_EQ(first.substr(0, 17), "%PDF-1.7\r\n%\x85\x86\x87\x88\r\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(first, m, std::regex("/ID \\[\\(([0-9a-f]{32})\\) \\(([0-9a-f]{32})\\) \\]")));
  EXPECT_EQ(m[1], m[2]);
  std::string id = m[1];
  std::string second = write(d.doc);
  ASSERT_TRUE(std::regex_search(second, m, std::regex("/ID \\[\\(([0-9a-f]{32})\\)")));
  EXPECT_NE(m[1], id);
  pdftest::ScopedDocument q;
  q.doc.setPdfA(true);
  q.doc.setUseQPDF(true);
  EXPECT_EQ(write(q.doc).find("/ID"), std::string::npos);
}

// Catches a direct catalog accepted as Root and a missing Root not reported.
TEST(PdfDocument, RootNeedsAnIndirectCatalog) {
  pdftest::ScopedDocument d;
  EXPECT_FALSE(d.doc.setRoot(PDFCatalogDictionary::createObject(d.doc, false)));
  try {
    d.doc.Root();
    ADD_FAILURE() << "no PdfException";
  } catch (const PdfException& e) {
    EXPECT_EQ(e.code(), 6);
  }
  auto catalog = PDFCatalogDictionary::createObject(d.doc, true);
  EXPECT_TRUE(d.doc.setRoot(catalog));
  EXPECT_EQ(d.doc.Root().get(), catalog.get());
  auto info = PDFDictionary::createObject(d.doc, true);
  EXPECT_TRUE(d.doc.setDocumentInformation(info));
  std::string file = write(d.doc);
  EXPECT_NE(file.find("trailer\r\n<<\r\n/Root 1 0 R\r\n/Info 2 0 R\r\n/Size 3\r\n>>"), std::string::npos);
}

// Catches duplicate filter names accepted and names compared without case.
TEST(PdfDocument, FilterRegistry) {
  pdftest::ScopedDocument d;
  EXPECT_FALSE(d.doc.RegistryFilter(PDFFlateDecodeFilter::createObject()));
  EXPECT_FALSE(d.doc.RegistryFilter(PDFSmartPtr<PDFStreamFilter>()));
  EXPECT_TRUE(d.doc.HasFilter(ZaAnsiString("FlateDecode")));
  EXPECT_TRUE(d.doc.HasFilter(ZaAnsiString("ASCIIHexDecode")));
  EXPECT_TRUE(d.doc.GetFilter(ZaAnsiString("flatedecode")).isNull());
}

// Catches a file written for a null stream or no version, and a wrong header.
TEST(PdfDocument, RefusedAndUnknownVersions) {
  pdftest::ScopedDocument d;
  auto out = memoryOut();
  EXPECT_FALSE(d.doc.Export(nullptr, PDFVersion(ZaPDF::kPDFv1_7)));
  EXPECT_FALSE(d.doc.Export(out.get(), PDFVersion()));
  EXPECT_EQ(out->length(), 0u);
  EXPECT_EQ(write(d.doc, static_cast<ZaPDF::PDFFormatVersions>(18)).substr(0, 16), "%PDF-Unknown\r\nxr");
}

// Catches an object removed by content instead of identity.
TEST(PdfDocument, RemoveObjectByIdentity) {
  pdftest::ScopedDocument d;
  auto a = PDFDictionary::createObject(d.doc, true);
  auto b = PDFDictionary::createObject(d.doc, true);
  d.doc.RemoveObject(PDFDictionary::createObject(d.doc, false));
  EXPECT_EQ(d.doc.body().length(), 2u);
  d.doc.RemoveObject(a);
  ASSERT_EQ(d.doc.body().length(), 1u);
  EXPECT_EQ(d.doc.body()[0].get(), b.get());
}

/// A memory stream that reports its position `bias` bytes further on, as if
/// that much had been written before.
class FarStream : public PDFMemoryStream {
 public:
  explicit FarStream(std::uint64_t bias) : m_Bias(bias) {}
  std::uint64_t tell() override { return PDFMemoryStream::tell() + m_Bias; }

 private:
  std::uint64_t m_Bias;
};

/// A document of two indirect objects written into a FarStream.
std::string writeFar(std::uint64_t bias) {
  pdftest::ScopedDocument d;
  PDFDictionary::createObject(d.doc, true);
  PDFDictionary::createObject(d.doc, true);
  PDFSmartPtr<PDFIStream> out(new FarStream(bias));
  d.doc.Export(out.get(), PDFVersion(ZaPDF::kPDFv1_7));
  return contents(out.get());
}

// Catches offsets past 2 GiB refused although ten digits hold them, a table
// line that grows past 20 bytes, and a startxref cut to 32 bits.
TEST(PdfDocument, OffsetsBeyondFourGiBStayInTheTable) {
  const std::uint64_t bias = 9999999000u;
  std::string file = writeFar(bias);
  std::size_t table = file.find("0000000000 65535 f\r\n");
  ASSERT_NE(table, std::string::npos);
  // The first object follows "%PDF-1.7\r\n" at bias + 10.
  EXPECT_EQ(file.substr(table + 20, 20), "9999999010 00000 n\r\n");
  EXPECT_EQ(file.substr(table + 40, 20), std::to_string(bias + file.find("2 0 obj")) + " 00000 n\r\n");
  std::size_t xref = file.find("\r\nxref\r\n") + 2;
  EXPECT_NE(file.find("startxref\r\n" + std::to_string(bias + xref) + "\r\n"), std::string::npos);
}

// Catches an offset beyond ten digits written into the table (a corrupt file)
// instead of a clean failure.
TEST(PdfDocument, OffsetBeyondTenDigitsFailsCleanly) {
  for (std::uint64_t bias : {9999999990ull, 10000000000ull, 1ull << 40}) {
    try {
      std::string file = writeFar(bias);
      ADD_FAILURE() << "no error at bias " << bias;
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), eOutOfRange);
    }
  }
}

}  // namespace zatest_PdfDocumentTest
