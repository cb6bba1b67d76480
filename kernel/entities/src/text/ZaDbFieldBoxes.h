// The grey boxes behind text that comes from a field: their size from the
// run's font, the slant of oblique text, and the one filled polygon in the
// field indicator colour that text and MText draw behind such a run.
#pragma once

#include <cstdint>

#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;
class ZaGiCommonDraw;
class ZaGiGeometry;
class ZaGiSubEntityTraits;

/// Adds draw flags to some traits until it goes out of scope; nothing is
/// changed (or put back) when the flags were all set already.
class ZaDbTextDrawFlagsHelper {
 public:
  ZaDbTextDrawFlagsHelper() = default;
  ~ZaDbTextDrawFlagsHelper();
  ZaDbTextDrawFlagsHelper(const ZaDbTextDrawFlagsHelper&) = delete;
  ZaDbTextDrawFlagsHelper& operator=(const ZaDbTextDrawFlagsHelper&) = delete;
  void set(ZaGiSubEntityTraits* traits, std::uint32_t flags);

 private:
  ZaGiSubEntityTraits* m_traits = nullptr;
  std::uint32_t m_saved = 0;
};

namespace ZaDbFieldBoxes {
/// The draw flags a field box is drawn with.
constexpr std::uint32_t kFieldBoxDrawFlags = 0x2110090;

/// The box of a run of field text in the run's own frame (x along the base
/// line from its start, y up): left from the ink's left end (never right of
/// the start), right at the end of the trimmed text; down and up by the
/// font (a shape font by the ink of "Ay/", a TrueType font by its cell).
struct Box {
  double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
};
/// Measures `text` without its trailing blanks in `style` through a drawing
/// context of `db` (which may be null).
Box measure(const ZaGiTextStyle& style, const ZaString& text, ZaDbDatabase* db);

/// The slant of oblique text: tan(angle) in row 0, column 1 while the angle
/// stays within 85 degrees of upright either way; else the identity.
ZaGeMatrix3d shear(double obliquingAngle);

/// Whether a draw shows field boxes: not the extents pass, not a plot, not
/// into an explode (the boxes only mark field text on screen and make no
/// entities), and FIELDDISPLAY of `db`'s host services on (false without
/// a database).
bool shown(const ZaGiCommonDraw* draw, ZaDbDatabase* db, const ZaGiGeometry& geometry);

/// The four corners (left-bottom, left-top, right-top, right-bottom) filled
/// in the host's field indicator colour; the traits' colour and fill type
/// and the draw flags are put back afterwards.
void draw(ZaGiGeometry& geometry, ZaGiSubEntityTraits& traits, ZaDbDatabase* db, const ZaGePoint3d* corners);
}  // namespace ZaDbFieldBoxes
