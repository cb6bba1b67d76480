// Free-form triangle-mesh shadings (shading type 4): triangles whose colour
// runs smoothly between their vertices, each vertex an edge flag, two
// coordinates and an RGB colour of one byte each.
#pragma once

#include <cstdint>

#include "pdf/document/PdfStream.h"

namespace KV_PDF {

/// "ShadingType" 4, eight bits a coordinate, component and flag, "Decode"
/// (empty until filled) and /DeviceRGB.
class PDFShadingT4StreamDictionary : public PDFShadingDictionary {
  PDF_DECLARE_TYPE(PDFShadingDictionary, kPDFShadingT4StreamDictionary)
  PDF_DECLARE_CREATE(PDFShadingT4StreamDictionary)
 public:
  void InitObject() override;
  /// Replaces "Decode" by [xmin xmax ymin ymax 0 1 0 1 0 1]; PdfException
  /// 8 when `flag` is false, 6 without a "Decode" entry.
  void setDecode(double xmin, double xmax, double ymin, double ymax, bool flag);
};

/// The shading stream; its data is written raw (no filter).
///
/// Example: one triangle (0, 0), (255, 0), (0, 255) in red, green and blue
/// is the 18 bytes 00 00 00 FF 00 00, 00 FF 00 00 FF 00, 00 00 FF 00 00 FF.
class PDFShadingT4 : public PDFStream {
  PDF_DECLARE_TYPE(PDFStream, kPDFShadingT4)
  PDF_DECLARE_CREATE(PDFShadingT4)
 public:
  void InitObject() override;
  /// Empties the vertex data.
  void preFill();
  /// Appends a triangle; only the lowest 8 bits of each coordinate are kept.
  void addTriangle(std::uint32_t x1, std::uint32_t y1, std::uint32_t x2, std::uint32_t y2, std::uint32_t x3,
                   std::uint32_t y3, std::uint8_t r1, std::uint8_t g1, std::uint8_t b1, std::uint8_t r2,
                   std::uint8_t g2, std::uint8_t b2, std::uint8_t r3, std::uint8_t g3, std::uint8_t b3);
  /// The coordinate range the bytes 0..255 decode to.
  void postFill(double xmin, double xmax, double ymin, double ymax);
};

}  // namespace KV_PDF
