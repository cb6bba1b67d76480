// Single-line text drawn in runs by font: a plot with a TrueType font
// draws the characters its font lacks in the typeface offered for them.
#pragma once

#include "runtime/gi/GiTextStyle.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;
class ZaGiGeometry;

namespace ZaDbTextFontRuns {
/// A TrueType style takes the character set of the first Hebrew or Arabic
/// character of `text` when it differs from its own, its fonts loaded for
/// `db`.
void useScriptCharset(ZaGiTextStyle& style, const ZaString& text, ZaDbDatabase* db);

/// Underline, overline and strike-through in force from one run to the next.
struct Marks {
  bool underline = false, overline = false, strike = false;
  /// The state at the end of `s`, a run that carries the state it started
  /// with in front ("%%%" is an escaped percent sign, not a code).
  void after(const ZaString& s);
  /// `s` with the codes of the marks in force in front of it.
  ZaString prefixed(const ZaString& s) const;
};

/// Draws `shown` in runs split by the fonts that have their characters
/// (the font's own substitutes), each after the one before along
/// `direction`; false when the text was not split (the caller draws it in
/// one call). Backward, upside-down and vertical text is never split.
bool draw(ZaGiGeometry& geometry, const ZaGePoint3d& position, const ZaGeVector3d& normal,
          const ZaGeVector3d& direction, const ZaString& shown, const ZaGiTextStyle& style, ZaDbDatabase* db);
}  // namespace ZaDbTextFontRuns
