// The decoder of 2D graphics streams (W2D, and DWF streams before 6.00):
// opcodes become geometry calls on a sink, with the attribute state that
// the stream has set so far.
//
//   "(W2D V06.00)"               header: version 600
//   0C 05 00 F6 FF 0A 00 00 00   line: (5,0) then (5+10,0) (binary points
//                                are deltas from the running current point)
//   "L 1,2 3,4"                  line with absolute ASCII points
//   "(EndOfDWF)"                 end of stream
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace KV_DWF_IMPORT {

/// A point in the stream's 32-bit logical units.
struct W2dPoint {
  double x = 0.0;
  double y = 0.0;
};

/// What drawing opcodes use of the stream's state.
struct W2dRendition {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool fill = false;
  bool visible = true;
  std::int32_t lineWeight = 0;
  std::wstring fontName = L"Arial";
  std::int32_t fontHeight = 0;
  std::uint16_t fontRotation = 0;  // 65536 = 360 degrees
  std::uint16_t fontWidthScale = 1024;
  std::uint16_t fontOblique = 0;
  std::uint8_t fontStyle = 0;
  std::wstring fontLogfont;     // names of the embedded font, if any
  std::wstring fontCanonical;
  std::wstring layerName;
  /// The current viewport's outline, logical units (even-odd over its
  /// contours): what is drawn shows only inside it. Null: no viewport.
  using Outline = std::shared_ptr<const std::vector<std::vector<W2dPoint>>>;
  Outline viewport;
};

/// An embedded image of the stream.
struct W2dImage {
  int kind = 0;
  int columns = 0, rows = 0;
  W2dPoint min, max;
  const std::uint8_t* file = nullptr;  // PNG or JPEG bytes
  std::size_t fileSize = 0;
  W2dRendition::Outline viewport;  // the viewport it shows in
};

/// Receives the decoded geometry. Points are logical units.
class W2dSink {
 public:
  virtual ~W2dSink() = default;
  /// An open chain of at least two points (lines and outline polylines).
  virtual void polyline(const std::vector<W2dPoint>& points, const W2dRendition& state) = 0;
  /// A filled area: one or more closed contours (even-odd).
  virtual void polygon(const std::vector<std::vector<W2dPoint>>& contours, const W2dRendition& state) = 0;
  /// Filled triangles of a strip, three points each.
  virtual void triangles(const std::vector<W2dPoint>& points, const W2dRendition& state) = 0;
  /// An ellipse or elliptical arc; angles in radians, counter-clockwise
  /// from the major axis, which is tilted by `tilt`; a full ellipse has
  /// end = start + 2 pi.
  virtual void ellipse(const W2dPoint& centre, double major, double minor, double start, double end,
                       double tilt, const W2dRendition& state) = 0;
  virtual void text(const W2dPoint& position, const std::wstring& text, const W2dRendition& state) = 0;
  /// An embedded image the stream holds: kind = the opcode's code, its
  /// pixel columns and rows, two opposite corners, and for the codes that
  /// carry a whole picture file (PNG 0x0C, JPEG 0x08) its bytes (else
  /// none), valid during the call.
  virtual void image(const W2dImage& image) { (void)image; }
  /// A Gouraud-shaded strip (`strip`, filled) or polyline, one RGBA colour
  /// per point. Unless a sink shades it, it is drawn in its points' mean
  /// colour as `triangles` or `polyline`.
  virtual void gouraud(const std::vector<W2dPoint>& points, const std::vector<std::array<std::uint8_t, 4>>& colours,
                       bool strip, const W2dRendition& state);
  /// The "(Units ...)" matrix, 16 numbers in stored order.
  virtual void units(const std::string& name, const double* matrix16) { (void)name, (void)matrix16; }
};

/// A stream the decoder cannot walk: the message names the offset.
class W2dError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What a walk counted, for the caller's notes.
struct W2dStats {
  int version = 0;
  std::uint64_t opcodes = 0;
  std::uint64_t skipped = 0;  // opcodes read but not drawn
  std::uint64_t images = 0;
  bool ended = false;         // "(EndOfDWF)" met
};

/// Decodes one stream from its header to "(EndOfDWF)" (or the last byte).
/// Throws W2dError for a header that is not "(W2D V..)"/"(DWF V..)", an
/// unknown single-byte opcode, an opcode whose operands run past the data,
/// a count or length beyond the bytes left, a nesting deeper than 64, a
/// compressed stream, or coordinates that leave the 32-bit range.
W2dStats decodeW2d(const std::uint8_t* data, std::size_t size, W2dSink& sink);

}  // namespace KV_DWF_IMPORT
