#include <gtest/gtest.h>

#include "pdf/document/PdfShadingT4.h"
#include "PdfTestSupport.h"

namespace zatest_PdfShadingT4Test {

using namespace KV_PDF;
using pdftest::exported;

std::string hexOf(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : bytes) hex += std::string{kDigits[c >> 4], kDigits[c & 15]};
  return hex;
}

}  // namespace zatest_PdfShadingT4Test
namespace zatest_PdfShadingT4Test {

// Catches wrong keys or key order, a missing empty Decode, a wrong vertex
// layout, coordinates kept beyond 8 bits, refills that append and a Decode
// that grows on a second postFill.
TEST(PdfShadingT4, DictionaryVertexBytesAndDecode) {
  pdftest::ScopedDocument d;
  auto shading = PDFShadingT4::createObject(d.doc, true);
  EXPECT_EQ(exported(shading.get()),
            "<<\r\n/ShadingType 4\r\n/BitsPerCoordinate 8\r\n/BitsPerComponent 8\r\n/BitsPerFlag 8\r\n/Decode "
            "[]\r\n/ColorSpace /DeviceRGB\r\n/Length 0\r\n>>\r\nstream\r\n\r\nendstream");
  shading->preFill();
  shading->addTriangle(0, 0, 255, 0, 256, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255);
  const std::string text = exported(shading.get());
  const std::size_t at = text.find("stream\r\n") + 8;
  EXPECT_EQ(hexOf(text.substr(at, 18)), "000000FF0000" "00FF0000FF00" "0000FF0000FF");
  shading->postFill(10, 20, 30, 40);
  shading->postFill(1, 2, 3, 4);
  EXPECT_NE(exported(shading->getDictionary().get()).find("/Decode [1.000000 2.000000 3.000000 4.000000 0.000000 1.000000 0.000000 1.000000 0.000000 1.000000 ]"), std::string::npos)
      << exported(shading->getDictionary().get());
  shading->preFill();
  EXPECT_EQ(shading->getStreamData()->length(), 0u);
  auto dict = PDFShadingT4StreamDictionary::createObject(d.doc, false);
  EXPECT_THROW(dict->setDecode(0, 1, 0, 1, false), PdfException);
}

}  // namespace zatest_PdfShadingT4Test
