// The font base and the Type 3 family: initial entries, glyph names, glyph
// procedure operators, matrix, widths and differences.
#include <gtest/gtest.h>

#include "pdf/fonts/PdfFont.h"
#include "PdfTestSupport.h"
#include "runtime/rx/ZaError.h"

namespace zatest_PdfFontTest {

using namespace KV_PDF;

// Catches a Type 3 font created with missing, extra or reordered entries or wrong defaults.
TEST(PdfFont, Type3FontInitialEntries) {
  pdftest::ScopedDocument d;
  auto font = PDFType3Font::createObject(d.doc, true);
  EXPECT_EQ(pdftest::exported(font.get()),
            "<<\r\n/Type /Font\r\n/Subtype /Type3\r\n/FontBBox [0 0 0 0]\r\n/FontMatrix [0.001000 0.000000 0.000000 0.001000 0.000000 0.000000 ]\r\n>>");
  EXPECT_EQ(font->getLineWeigth(), 0.0);
  EXPECT_EQ(font->getScale(), 1.0);
  EXPECT_FALSE(font->isPseudoBold() || font->isPseudoItalic() || font->isNonUnicodeTable());
  EXPECT_FALSE(font->truncateFont(0, 10));
  for (PDFTypeId id : {kPDFFont, kPDFDictionary, kPDFBaseObject, kPDFObject, kPDFType3Font}) EXPECT_TRUE(font->isKindOf(id));
  EXPECT_FALSE(font->isKindOf(kPDFTrueTypeFont));
}

// Catches glyph names with lower-case or too few digits.
TEST(PdfFont, GlyphNames) {
  EXPECT_STREQ(PDFCharProcDictionary::getUnicodeName(0x41).c_str(), "U0041");
  EXPECT_STREQ(PDFCharProcDictionary::getUnicodeName(0).c_str(), "U0000");
  EXPECT_STREQ(PDFCharProcDictionary::getUnicodeName(0xFFFF).c_str(), "UFFFF");
  EXPECT_STREQ(PDFCharProcDictionary::getUnicodeName(0x20AC).c_str(), "U20AC");
}

// Catches a second procedure for one code filed beside the first instead of replacing it.
TEST(PdfFont, AddCharReplacesSameCode) {
  pdftest::ScopedDocument d;
  auto procs = PDFCharProcDictionary::createObject(d.doc, true);
  auto first = PDFContentStream4Type3::createObject(d.doc, true);
  auto second = PDFContentStream4Type3::createObject(d.doc, true);
  EXPECT_STREQ(procs->addChar(0x41, first).c_str(), "U0041");
  procs->addChar(0x41, second);
  ASSERT_EQ(procs->size(), 1u);
  EXPECT_EQ(procs->Find("U0041").get(), static_cast<PDFObject*>(second.get()));
}

// Catches a shortened run form or a missing code before a name.
TEST(PdfFont, DifferencesAndEncoding) {
  pdftest::ScopedDocument d;
  auto diffs = PDFDifferencesArray::createObject(d.doc, true);
  diffs->add(0, "U0041");
  diffs->add(1, "U0042");
  EXPECT_EQ(pdftest::exported(diffs.get()), "[0 /U0041 1 /U0042 ]");
  auto encoding = PDFEncodingDictionary::createObject(d.doc, true);
  EXPECT_EQ(pdftest::exported(encoding.get()), "<<\r\n/Type /Encoding\r\n>>");
}

// Catches widths appended to old content, and a null or empty fill that clears.
TEST(PdfFont, FillWidthsArrayReplaces) {
  pdftest::ScopedDocument d;
  auto widths = PDFFontWidthsArray::createObject(d.doc, true);
  const std::int32_t five[] = {1, 2, 3, 4, 5};
  widths->FillWidthsArray(five, 5);
  const double three[] = {500, 250.5, 0};
  widths->FillWidthsArray(three, 3);
  EXPECT_EQ(pdftest::exported(widths.get()), "[500.000000 250.500000 0.000000 ]");
  widths->FillWidthsArray(static_cast<const double*>(nullptr), 3);
  widths->FillWidthsArray(three, 0);
  EXPECT_EQ(widths->length(), 3u);
}

// Catches a matrix that cannot be set or read back, and access to a cut matrix.
TEST(PdfFont, FontMatrixSetGet) {
  pdftest::ScopedDocument d;
  auto matrix = PDFFontMatrix::createObject(d.doc, false);
  matrix->set(1, 0, 0, 1, 0, 0);
  EXPECT_EQ(pdftest::exported(matrix.get()), "[1.000000 0.000000 0.000000 1.000000 0.000000 0.000000 ]");
  double a, b, c, dd, e, f;
  matrix->get(a, b, c, dd, e, f);
  EXPECT_EQ(a, 1.0);
  EXPECT_EQ(dd, 1.0);
  matrix->removeLast();
  EXPECT_THROW(matrix->set(1, 0, 0, 1, 0, 0), ZaError);
  EXPECT_THROW(matrix->get(a, b, c, dd, e, f), ZaError);
}

// Catches glyph operators with wrong number text and moves cut to integers.
TEST(PdfFont, GlyphProcedureOperators) {
  pdftest::ScopedDocument d;
  d.doc.flateEncode = d.doc.asciiHexEncode = false;
  auto proc = PDFContentStream4Type3::createObject(d.doc, true);
  proc->d0(0.5, 0);
  proc->d1(600, 0, -10.25, -200, 590, 800);
  proc->m(1.25, 2, kIntegerCoords);
  proc->l(3.5, 4.125, kTenthCoords);
  std::string data = pdftest::contents(proc->getStreamData().get());
  EXPECT_NE(data.find("0.5 0 d0\r\n600 0 -10.25 -200 590 800 d1\r\n"), std::string::npos) << data;
  EXPECT_NE(data.find("1.25 2 m\r\n3.5 4.125 l\r\n"), std::string::npos) << data;
  auto plain = PDFContentStream::createObject(d.doc, true);
  plain->m(1.25, 2, kIntegerCoords);
  EXPECT_NE(pdftest::contents(plain->getStreamData().get()).find("1 2 m"), std::string::npos);
}

}  // namespace zatest_PdfFontTest
