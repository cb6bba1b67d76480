// The device through which the page import receives a page's content: the
// interpreter draws the page into a sink instead of pixels, one call per
// filled or stroked path, text run, image, image mask and shading, with the
// clips and the optional content layers around them. Coordinates are page
// points with the origin at the lower-left corner of the displayed page,
// y up; colours are RGB bytes with an alpha byte.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pdfunderlay/library/ZaPdfLibrary.h"

struct ZaPdfDevicePoint {
  double x = 0;
  double y = 0;
};

/// A path as moves, lines, cubic curves and closes; a curve carries its two
/// control points and its end point.
struct ZaPdfDevicePath {
  enum Kind : std::uint8_t { kMoveTo, kLineTo, kCurveTo, kClose };
  struct Segment {
    Kind kind;
    ZaPdfDevicePoint p[3];
  };
  std::vector<Segment> segments;
};

struct ZaPdfDeviceColor {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct ZaPdfDeviceStroke {
  /// In page points (the line width scaled by the current transform).
  double width = 0;
  int cap = 0;
  int join = 0;
  std::vector<double> dashes;
  /// The dash phase as the content states it, in its own units.
  double dashPhase = 0;
};

/// A box on the page in points (y up); empty while min exceeds max.
struct ZaPdfDeviceBox {
  ZaPdfDevicePoint min{1e300, 1e300};
  ZaPdfDevicePoint max{-1e300, -1e300};
  bool isEmpty() const { return min.x > max.x || min.y > max.y; }
  bool contains(const ZaPdfDeviceBox& b) const {
    return min.x <= b.min.x && min.y <= b.min.y && b.max.x <= max.x && b.max.y <= max.y;
  }
  bool meets(const ZaPdfDeviceBox& b) const {
    return min.x <= b.max.x && min.y <= b.max.y && b.min.x <= max.x && b.min.y <= max.y;
  }
};

/// One text run: the glyphs of one font at one size.
struct ZaPdfDeviceText {
  /// A glyph of -1 carries a further character of the glyph before it (a
  /// ligature's second letter).
  struct Glyph {
    int glyph = -1;
    int unicode = -1;
    ZaPdfDevicePoint origin;
    /// Distance of the origin from the first glyph's along the baseline, and
    /// the glyph's advance, in page points.
    double offset = 0;
    double advance = 0;
    /// The box of the glyph's ink on the page; filled for Type 3 fonts only.
    ZaPdfDeviceBox ink;
  };
  std::string fontName;
  /// Height of the text in page points.
  double size = 0;
  /// Direction of the baseline, radians from the x axis.
  double angle = 0;
  bool bold = false;
  bool italic = false;
  /// From the first glyph's origin to the end of the last glyph's advance,
  /// in page points.
  double advance = 0;
  std::vector<Glyph> glyphs;
  /// The width of the font's space character (of its narrowest glyph of the
  /// run when it has none) in page points.
  double spaceWidth = 0;
  bool type3 = false;
  bool vertical = false;
  /// Type 3 fonts: the height of the ink of the font's letter A on the page,
  /// 0 when the font has none.
  double letterHeight = 0;
  /// The font: an identity (the same for every run of one font), whether
  /// its program comes from the file, whether a substitute stands in for a
  /// font the file names but does not embed, its FreeType format ("TrueType",
  /// "Type 1", "CFF"...) and family name, and the embedded program itself
  /// (valid during the delivering call only; null when not embedded).
  std::uintptr_t fontTag = 0;
  bool embedded = false;
  bool substitute = false;
  std::string fontFormat;
  std::string familyName;
  const std::uint8_t* fontData = nullptr;
  std::size_t fontDataSize = 0;
  /// Whether the font's own face maps the character to a glyph; false for
  /// fonts without a face (Type 3). Callable during the delivering call only.
  std::function<bool(int unicode)> hasCharacter;
  /// The character that the face's selected character map gives the glyph,
  /// 0 for none, and whether that map is Unicode (rather than, say, the
  /// Windows symbol map). Callable during the delivering call only.
  std::function<int(int glyph)> faceCharacter;
  bool faceMapUnicode = false;
  /// The same for every delivery of one text object (a fill, stroke and clip
  /// of one object arrive one after another) and different for the next
  /// object.
  std::uintptr_t object = 0;
  /// The glyphs' outlines as paths on the page; callable during the call
  /// that delivers the run only.
  std::function<std::vector<ZaPdfDevicePath>()> outlines;
};

/// An image or image mask: its size in pixels and the page-space corners
/// of the unit square it is drawn into (lower-left, lower-right, upper-left).
struct ZaPdfDeviceImage {
  int width = 0;
  int height = 0;
  /// The same for every drawing of one image of the file during one run of
  /// the device (the image is kept until the run ends); 0 past 4096 images.
  std::uintptr_t imageTag = 0;
  bool isMask = false;
  ZaPdfDeviceColor maskColor;
  ZaPdfDevicePoint origin, uCorner, vCorner;
  /// When the sink asks for pixels: blue, green, red, alpha, rows top-down,
  /// 4 × width bytes a row; empty when the image has more than
  /// kZaPdfMaxImportImagePixels pixels or cannot be decoded.
  std::vector<std::uint8_t> bgra;
  /// Draws the image as the clips given (page points; a stroke width above
  /// 0 clips by the path's stroke) leave it, at about its own resolution,
  /// into `out` (blue, green, red, alpha, rows top-down) over the page box
  /// `box`. False when nothing of the image is left or it cannot be drawn.
  /// Callable during the call that delivers the image only.
  struct Clip {
    const ZaPdfDevicePath* path;
    double strokeWidth;
  };
  std::function<bool(const std::vector<Clip>& clips, ZaPdfDeviceBox& box, int& width, int& height,
                     std::vector<std::uint8_t>& out)>
      drawClipped;
};

/// The largest image whose pixels the device decodes for a sink.
constexpr std::int64_t kZaPdfMaxImportImagePixels = 16LL * 1024 * 1024;

struct ZaPdfDeviceShade {
  /// The PDF shading type, 1 to 7.
  int type = 0;
  /// The painted box in page points.
  ZaPdfDevicePoint min, max;
  /// When the sink asks for pixels: the box drawn at one pixel per point
  /// (blue, green, red, alpha, rows top-down); empty when it has more than
  /// kZaPdfMaxImportImagePixels pixels or cannot be drawn.
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;
};

/// An axial (type 2) or radial (type 3) shading as a ramp between two
/// colours, offered to the sink before it is drawn as pixels.
struct ZaPdfDeviceGradient {
  int type = 0;
  /// The ends of the axis (the circles' centres) on the page.
  ZaPdfDevicePoint start, end;
  /// End radius less start radius, in the shading's own units; 0 when axial.
  double radiusDelta = 0;
  /// The colours at the two ends of the ramp, and at its quarter and
  /// three-quarter points.
  ZaPdfDeviceColor ends[2], quarters[2];
  bool hasBackground = false;
  ZaPdfDeviceColor background;
  /// The painted box in page points.
  ZaPdfDevicePoint min, max;
  /// The object's constant alpha.
  std::uint8_t alpha = 255;
};

/// Receives the page's content; every call has a default that ignores it.
/// A sink must not throw: the interpreter calls it from C code.
class ZaPdfDeviceSink {
 public:
  virtual ~ZaPdfDeviceSink() = default;
  /// The box of the clip in force, set by the device before each call.
  ZaPdfDeviceBox clip;
  /// The optional content of the object being delivered: the name of its
  /// innermost optional-content group (UTF-8; empty when it has none) and
  /// whether its optional content is on. Content whose optional content is
  /// off is delivered too, with `visible` false.
  std::string layerName;
  bool visible = true;
  virtual void fillPath(const ZaPdfDevicePath&, bool /*evenOdd*/, const ZaPdfDeviceColor&) {}
  virtual void strokePath(const ZaPdfDevicePath&, const ZaPdfDeviceStroke&, const ZaPdfDeviceColor&) {}
  virtual void clipPath(const ZaPdfDevicePath&, bool /*evenOdd*/) {}
  /// A clip by the stroke of a path.
  virtual void clipStrokePath(const ZaPdfDevicePath&, const ZaPdfDeviceStroke&) {}
  /// A clip by an image mask or a soft mask, over the box given.
  virtual void clipMask(const ZaPdfDeviceBox&) {}
  virtual void fillText(const ZaPdfDeviceText&, const ZaPdfDeviceColor&) {}
  virtual void strokeText(const ZaPdfDeviceText&, const ZaPdfDeviceStroke&, const ZaPdfDeviceColor&) {}
  virtual void clipText(const ZaPdfDeviceText&) {}
  /// False asks for Type 3 text as the content of its glyph procedures
  /// (paths, images, text of other fonts) instead of text runs; a glyph
  /// procedure that draws text of its own font draws nothing.
  virtual bool type3AsText() const { return true; }
  virtual void fillImage(const ZaPdfDeviceImage&) {}
  /// True asks for the pixels of the next images.
  virtual bool wantImagePixels() const { return false; }
  /// True asks for the pixels of the next shading.
  virtual bool wantShadePixels() const { return false; }
  virtual void fillShade(const ZaPdfDeviceShade&) {}
  /// Offered before an axial or radial shading is drawn: true takes it as a
  /// gradient, and nothing more is delivered for it.
  virtual bool takeGradient(const ZaPdfDeviceGradient&) { return false; }
  /// Ends the innermost clip: one call for every clipPath, clipStrokePath,
  /// clipText and clipMask.
  virtual void popClip() {}
  virtual void beginLayer(const std::string& /*name*/) {}
  virtual void endLayer() {}
};

/// Runs the page's content (then its annotations when withAnnotations, and
/// its form fields when withWidgets) through the sink; false when the
/// interpreter stopped on an error (what was delivered before stays
/// delivered).
bool zaPdfRunPageDevice(FPDF_PAGE page, ZaPdfDeviceSink& sink, bool withAnnotations = false,
                        bool withWidgets = false);

/// A point of the page's PDF space (as link rectangles are given) in the
/// device's page coordinates.
ZaPdfDevicePoint zaPdfPageToDevice(FPDF_PAGE page, double x, double y);

/// The box of a path's points.
ZaPdfDeviceBox zaPdfPathBox(const ZaPdfDevicePath& path);
