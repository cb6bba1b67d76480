/*
 * Writes a free-form triangle mesh (shading type 4) with RGB colors as a binary stream. A fill
 * goes in three steps: preFill resets the data, addTriangle appends one record per triangle, and
 * postFill stores the real coordinate range in the dictionary. Coordinates in the stream are
 * single bytes that a reader scales to that range, so the caller must scale its points to the same
 * limits.
 */
#include "pdf/document/PdfShadingT4.h"

#include "pdf/document/PdfArray.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/document/PdfSimpleObjects.h"

namespace KV_PDF {

void PDFShadingT4StreamDictionary::InitObject() {
  PDFShadingDictionary::InitObject();
  // These three widths describe the byte layout that addTriangle produces, so both have to change
  // together.
  AddInt32("BitsPerCoordinate", 8);
  AddInt32("BitsPerComponent", 8);
  AddInt32("BitsPerFlag", 8);
  AddItem("Decode", PDFArray::createObject(*document(), false));
  AddInt32("ShadingType", 4);
  AddItem("ColorSpace", PDFName::createObject(*document(), "DeviceRGB", false));
}

// Stores the range of x and y, then 0 to 1 for each of the three color components. With x from 100
// to 355, a stored byte of 51 stands for 100 + 51 * 255 / 255 = 151.
void PDFShadingT4StreamDictionary::setDecode(double xmin, double xmax, double ymin, double ymax, bool flag) {
  if (!flag) throw PdfException(8);
  PDFSmartPtr<PDFObject> found = Find("Decode");
  if (found.isNull() || !found->isKindOf(kPDFArray)) throw PdfException(6);
  auto* decode = static_cast<PDFArray*>(found.get());
  // Emptying the array first keeps it at ten numbers when a range is set again.
  decode->setLogicalLength(0);
  for (double v : {xmin, xmax, ymin, ymax, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0}) decode->push_number(v);
}

void PDFShadingT4::InitObject() {
  PDFStream::InitObject();
  // postFill casts the dictionary back to this type, so it must not be replaced by another kind.
  setDictionary(PDFShadingT4StreamDictionary::createObject(*document(), false));
}

void PDFShadingT4::preFill() {
  getStreamData()->rewind();
  getStreamData()->truncate();
}

// Each vertex takes six bytes: flag, x, y, red, green, blue. Flag 0 starts a new triangle, so no
// vertex is shared with the one before. Only the low 8 bits of a coordinate are kept, so values
// must lie in 0 to 255; 300 would be stored as 44.
void PDFShadingT4::addTriangle(std::uint32_t x1, std::uint32_t y1, std::uint32_t x2, std::uint32_t y2,
                               std::uint32_t x3, std::uint32_t y3, std::uint8_t r1, std::uint8_t g1, std::uint8_t b1,
                               std::uint8_t r2, std::uint8_t g2, std::uint8_t b2, std::uint8_t r3, std::uint8_t g3,
                               std::uint8_t b3) {
  const std::uint8_t bytes[18] = {0, std::uint8_t(x1), std::uint8_t(y1), r1, g1, b1,
                                  0, std::uint8_t(x2), std::uint8_t(y2), r2, g2, b2,
                                  0, std::uint8_t(x3), std::uint8_t(y3), r3, g3, b3};
  getStreamData()->putBytes(bytes, sizeof bytes);
}

void PDFShadingT4::postFill(double xmin, double xmax, double ymin, double ymax) {
  static_cast<PDFShadingT4StreamDictionary*>(getDictionary().get())->setDecode(xmin, xmax, ymin, ymax, true);
}

}  // namespace KV_PDF
