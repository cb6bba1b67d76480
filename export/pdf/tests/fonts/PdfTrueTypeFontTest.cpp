// Simple TrueType font dictionaries, descriptor flags and the embedded
// font-file stream.
#include <gtest/gtest.h>

#include "PdfTestSupport.h"
#include "pdf/fonts/PdfTrueTypeFont.h"

namespace zatest_PdfTrueTypeFontTest {

using namespace KV_PDF;

// Catches a new TrueType font with wrong or reordered entries, or one that can be cut.
TEST(PdfTrueTypeFont, InitialEntries) {
  pdftest::ScopedDocument d;
  auto font = PDFTrueTypeFont::createObject(d.doc, true);
  EXPECT_EQ(pdftest::exported(font.get()),
            "<<\r\n/Type /Font\r\n/Subtype /TrueType\r\n/Name /\r\n/BaseFont /\r\n>>");
  std::string before = pdftest::exported(font.get());
  EXPECT_TRUE(font->truncateFont(1, 5));
  EXPECT_TRUE(font->truncateFont(1, 5, ZaUInt16Array(), true));
  EXPECT_EQ(pdftest::exported(font.get()), before);
  auto descriptor = PDFFontDescriptor::createObject(d.doc, true);
  EXPECT_EQ(pdftest::exported(descriptor.get()), "<<\r\n/Type /FontDescriptor\r\n>>");
}

// Catches bits numbered from 0 instead of 1, and bits not cleared.
TEST(PdfTrueTypeFont, DescriptorFlagBits) {
  pdftest::ScopedDocument d;
  auto flags = PDFFontDescriptorFlags::createObject(d.doc, false);
  flags->setValue(33);
  flags->setBit(kNonsymbolic, true);
  EXPECT_EQ(flags->value(), 33);
  flags->setValue(37);
  flags->setBit(kSymbolic, false);
  EXPECT_EQ(flags->value(), 33);
  flags->setValue(96);
  EXPECT_TRUE(flags->getBit(kItalic));
  EXPECT_FALSE(flags->getBit(kFixedPitch));
  EXPECT_TRUE(flags->isKindOf(kPDFInteger));
}

// Catches "Length1" missing or carrying the encoded length, and data that
// cannot be replaced or read back.
TEST(PdfTrueTypeFont, FontFileStreamLengths) {
  for (bool filters : {false, true}) {
    pdftest::ScopedDocument d;
    d.doc.flateEncode = d.doc.asciiHexEncode = filters;
    auto stream = PDFFontFileStream::createObject(d.doc, true);
    const std::uint8_t old[] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    stream->putData(old, sizeof old);
    std::string program(300, 'A');
    stream->putData(reinterpret_cast<const std::uint8_t*>(program.data()), 300);
    stream->putData(nullptr, 5);
    std::uint8_t back[300] = {};
    stream->getData(back, 299);
    EXPECT_EQ(back[0], 0);
    stream->getData(back, 300);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back), 300), program);
    std::string text = pdftest::exported(stream.get());
    if (filters) {
      EXPECT_NE(text.find("/Filter [/ASCIIHexDecode /FlateDecode ]\r\n/Length1 300\r\n>>"), std::string::npos) << text;
    } else {
      EXPECT_EQ(text.find("<<\r\n/Length 300\r\n/Length1 300\r\n>>\r\nstream\r\n" + program + "\r\nendstream"), 0u)
          << text;
    }
  }
}

// Catches a font file name lost between setting and reading.
TEST(PdfTrueTypeFont, FontFileName) {
  pdftest::ScopedDocument d;
  auto stream = PDFFontFileStream::createObject(d.doc, true);
  EXPECT_TRUE(stream->getFontFileName().isEmpty());
  stream->setFontFileName(ZaString(L"C:\\fonts\\x.ttf"));
  EXPECT_TRUE(stream->getFontFileName() == ZaString(L"C:\\fonts\\x.ttf"));
}

}  // namespace zatest_PdfTrueTypeFontTest
