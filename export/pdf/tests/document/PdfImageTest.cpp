/*
 * Checks the objects an image is exported from: the image dictionary, the gray colour space and
 * the indexed RGB colour space with its palette. The tests build an object in a scoped document,
 * export it and compare the text. The palette cases add colours through the lookup and read the
 * highest index back from the colour space.
 */
#include <gtest/gtest.h>

#include "pdf/document/PdfImage.h"
#include "PdfTestSupport.h"
#include "runtime/rx/ZaError.h"

namespace zatest_PdfImageTest {

using namespace KV_PDF;
using pdftest::contents;
using pdftest::exported;

// Catches an image dictionary with extra entries or entries out of order.
TEST(PdfImage, NewImageDictionary) {
  pdftest::ScopedDocument d;
  auto image = PDFImage::createObject(d.doc, true);
  EXPECT_EQ(exported(image->dictionary().get()), "<<\r\n/Type /XObject\r\n/Length 0\r\n/Subtype /Image\r\n>>");
  EXPECT_TRUE(image->isKindOf(kPDFXObject) && image->isKindOf(kPDFStream));
  EXPECT_TRUE(image->dictionary()->isKindOf(kPDFXObjectDictionary));
  auto gray = PDFDeviceGrayColorSpace::createObject(d.doc, false);
  EXPECT_EQ(exported(gray.get()), "/DeviceGray ");
}

// Catches a highest index that does not follow the palette written.
TEST(PdfImage, IndexedColourSpaceHiVal) {
  pdftest::ScopedDocument d;
  // With both filters off the palette stream holds the raw colour bytes and its dictionary gets no
  // Filter entry, which the last two checks rely on.
  d.doc.flateEncode = false;
  d.doc.asciiHexEncode = false;
  auto space = PDFIndexedRGBColorSpace::createObject(d.doc, true);
  EXPECT_EQ(exported(space.get()), "[/Indexed /DeviceRGB 0 1 0 R ]");
  // A null pointer adds no colours, so the single colour added next is entry 0 and the highest
  // index is 0. The 255 that follow make 256 entries, hence 255.
  space->lookup()->addRGB(nullptr, 5);
  space->lookup()->addRGB(0x11, 0x22, 0x33);
  EXPECT_EQ(PDFSmartPtr<PDFInteger>(space->getHiVal())->value(), 0);
  std::vector<std::uint8_t> palette(255 * 3, 0x7F);
  space->lookup()->addRGB(palette.data(), 255);
  EXPECT_EQ(exported(space.get()), "[/Indexed /DeviceRGB 255 1 0 R ]");
  EXPECT_EQ(contents(space->lookup()->getStreamData().get()).substr(0, 4), "\x11\x22\x33\x7F");
  EXPECT_FALSE(space->lookup()->getDictionary()->HasItem("Filter"));
}

// Catches accessors that read past a short colour-space array.
TEST(PdfImage, ShortColourSpaceArrayThrows) {
  pdftest::ScopedDocument d;
  auto space = PDFIndexedRGBColorSpace::createObject(d.doc, true);
  // The full array has four elements. The cut leaves the base name at index 1 but removes the
  // lookup at index 3.
  space->removeSubArray(2, 3);
  EXPECT_NO_THROW(space->getBaseName());
  try {
    space->getLookup();
    ADD_FAILURE() << "no ZaError";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eInvalidIndex);
  }
}

}  // namespace zatest_PdfImageTest
