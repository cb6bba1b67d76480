// The decoder of 3D model streams (W3D, the HSF segment-tree format): the
// header, the zlib-compressed opcode run and the opcodes the import uses,
// handed to a sink; every other opcode it knows is read and skipped.
//
//   ";; HSF V10.00 " NUL    header comment (version 1000)
//   'I' u32                 file info
//   'Z' <zlib data>         compressed opcodes up to 'z':
//      '(' 04 "part"        open segment "part"
//      'l' 6 x f32          line
//      ')'                  close segment
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "dwf/w3d/DwfEdgebreaker.h"

namespace KV_DWF_IMPORT {

struct W3dPoint {
  double x = 0, y = 0, z = 0;
};

/// The Color opcode: a material by channels (bit 0 diffuse, 1 specular,
/// 2 mirror, 3 transmission, 4 emission; 0x20 gloss, 0x40 index, 0x100
/// environment, 0x200 bump). A colour channel holds a colour or the name
/// of a texture.
struct W3dColour {
  std::uint32_t channels = 0;
  std::array<std::array<std::uint8_t, 3>, 5> rgb{};
  std::array<bool, 5> hasRgb{};
  std::array<std::string, 5> texture;
  double gloss = 0.0;
  std::string bump;
};

/// The Text_Font opcode. `mask` names the options it speaks of, `value`
/// those of them it sets; only a set option carries its number (names
/// 0x01, size 0x02, rotation 0x10 in degrees, slant 0x20, width scale
/// 0x40, extra space 0x100). The other bits are switches (outline 0x400,
/// underline 0x800, strike-through 0x1000, overline 0x2000, bold 0x40000,
/// italic 0x80000) or settings the import does not use.
struct W3dFont {
  std::uint32_t mask = 0, value = 0;
  std::string names;  // comma-separated, the first preferred
  double size = 0.0, rotation = 0.0, slant = 0.0, widthScale = 1.0, extraSpace = 0.0;
  bool sets(std::uint32_t option) const { return (mask & value & option) != 0; }
};

/// Receives the model's segments, attributes and geometry.
class W3dSink {
 public:
  virtual ~W3dSink() = default;
  virtual void openSegment(const std::string& name) = 0;
  virtual void closeSegment() = 0;
  virtual void includeSegment(const std::string& name) = 0;
  /// 16 numbers, row-vector layout, translation in 12..14.
  virtual void modellingMatrix(const std::array<double, 16>& m) = 0;
  virtual void colourRgb(std::uint32_t mask, std::uint8_t r, std::uint8_t g, std::uint8_t b) = 0;
  virtual void visibility(std::uint32_t mask, std::uint32_t value) = 0;
  virtual void line(const W3dPoint& a, const W3dPoint& b) = 0;
  /// Circle ('C') or circular arc ('c') through three points.
  virtual void circle(bool arc, const W3dPoint& start, const W3dPoint& middle, const W3dPoint& end) = 0;
  /// A circular chord ('\\') or wedge ('w') through three points.
  virtual void circleSection(const W3dPoint& start, const W3dPoint& middle, const W3dPoint& end) {
    (void)start, (void)middle, (void)end;
  }
  /// Ellipse or elliptical arc; limits in turns (0..1) for arcs.
  virtual void ellipse(bool arc, const W3dPoint& centre, const W3dPoint& major, const W3dPoint& minor,
                       double limit0, double limit1) = 0;
  virtual void nurbsCurve(int degree, const std::vector<W3dPoint>& points, const std::vector<double>& weights,
                          const std::vector<double>& knots) = 0;
  /// A shell whose faces could be read: its points and triangles
  /// (indices into the points, counter-clockwise seen from outside).
  virtual void shell(const std::vector<W3dPoint>& points, const std::vector<W3dTriangle>& faces) {
    (void)points, (void)faces;
  }
  /// Polyline ('L') or polygon ('G'): its points in order (a polygon's
  /// last point is not repeated).
  virtual void polypoint(bool polygon, const std::vector<W3dPoint>& points) { (void)polygon, (void)points; }
  /// Text ('T', 'x'): its position, its bytes as stored and their encoding
  /// (0 for 'T'; 4, 5 and 6 are 16- or 32-bit characters).
  virtual void text(const W3dPoint& at, const std::string& bytes, int encoding) {
    (void)at, (void)bytes, (void)encoding;
  }
  /// Text_Font: the font of the texts that follow.
  virtual void textFont(const W3dFont& font) { (void)font; }
  /// The Color opcode: the segment's material.
  virtual void colour(const W3dColour& colour) { (void)colour; }
  /// The View opcode: camera position, target, up vector, field width and
  /// height, projection (1: perspective).
  virtual void view(const W3dPoint& position, const W3dPoint& target, const W3dPoint& up, double width, double height,
                    int projection) {
    (void)position, (void)target, (void)up, (void)width, (void)height, (void)projection;
  }
  /// The Camera opcode: the same camera, for a named view (it carries no
  /// name).
  virtual void camera(const W3dPoint& position, const W3dPoint& target, const W3dPoint& up, double width,
                      double height, int projection) {
    (void)position, (void)target, (void)up, (void)width, (void)height, (void)projection;
  }
};

class W3dError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What a walk met, for the caller's notes.
struct W3dStats {
  int version = 0;
  std::uint64_t opcodes = 0;
  std::uint64_t shells = 0;         // met
  std::uint64_t shellsDecoded = 0;  // faces read and handed to the sink
  std::uint64_t skipped = 0;   // other opcodes read and not drawn
  std::uint64_t texts = 0;     // text opcodes met
  std::uint64_t solids = 0;    // cylinders and spheres (read, not drawn)
  std::uint64_t meshes = 0;    // row-and-column meshes (read, not drawn)
  std::uint64_t repeats = 0;   // repeated objects (read, not drawn)
  std::uint64_t trims = 0;     // trim curves of NURBS surfaces (read, not drawn)
  std::uint64_t regions = 0;   // texts fitted to a region (drawn at their position)
  bool ended = false;          // the closing 'z' met
};

/// Decodes one stream. Throws W3dError for a stream that is not W3D, an
/// opcode of unknown layout (texts with per-character attributes among
/// them), an opcode or count that runs past the data, a compressed part
/// that is damaged or inflates past 256 MiB, or segments nested deeper
/// than 1024.
///
/// Layouts of the less common opcodes, as read here:
///   'M' mesh          i32 rows, i32 columns (each at least 2); from version
///                     6.50 a u8 point scheme (0: rows x columns x 3 f32;
///                     else a packed form: 6 f32 box, u8 bits, i32 n, n
///                     bytes); then the optionals of a shell (u8 code, 0 ends)
///   '&' repeat        i32 from index, from variant, to index, to variant,
///                     options; 12 f32 matrix
///   'A' surface trims option 0x04: after the knots, a list of trims, each a
///                     u8 kind (low nibble; 0 ends the list): 1 polyline
///                     (i32 n, n x 2 f32), 2 curve (u8 options, u8 degree,
///                     i32 n, n x 2 f32, weights 0x01, n + degree + 1 knots
///                     0x02, start 0x04, end 0x08), 3 a collection: a list
///                     of polylines and curves to its own 0
///   'T'/'x' region    options 0x01: u8 region options, u8 count (1 to 4),
///                     count x 3 f32 (the box or path the text is fitted to)
///   'L'/'G' negative  -count points, then u16 options (0x01 packed; axis
///   count             x bits 8-9, y 10-11, z 12-13: 1 all zero, 2 all the
///                     same, one f32): packed: 6 f32 box, u8 bits (1 to 24),
///                     i32 n and n bytes of samples, the present axes point
///                     after point, most significant bit first, a sample q
///                     standing for min + (max - min) q / (2^bits - 1);
///                     plain: f32 per present axis per point
W3dStats decodeW3d(const std::uint8_t* data, std::size_t size, W3dSink& sink);

}  // namespace KV_DWF_IMPORT
