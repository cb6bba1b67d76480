// The per-character layout shared by the two text-drawing engines of the
// default drawing context: glyph matrices, moves, spacing and the walk
// through the text iterator. Each engine says how a glyph reaches its
// output.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/gi/GiTextStyle.h"
#include "runtime/gi/ZaFont.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "database/fonts/ZaShxFont.h"

class ZaTextIterator;

/// The state of one text being drawn. M and B are the glyph matrices of the
/// font and the big font, `factor` and `bigFactor` their glyph scales (a
/// move of d glyph units of one font is d × factor / bigFactor units of the
/// other). Lives for one call.
class ZaGiTextRun {
 public:
  /// Text-property bit: the code passed is a glyph index.
  static constexpr std::uint16_t kGlyphIndex = 0x1000;

  ZaGiTextRun(const ZaGiTextStyle& style, ZaFont* pFont);
  virtual ~ZaGiTextRun() = default;

  /// Reads and draws the characters up to the end of the text or the one
  /// marked last. With `styleScores` the decoration comes from the style
  /// already in the properties, else from the text's codes.
  void runIterating(ZaTextIterator& iterator, bool styleScores);
  /// Draws `code` once with M, moving nothing.
  void drawSingleShape(wchar_t code) { drawGlyph(m_pFont, m_fontData.get(), code, M); }

  ZaGeMatrix3d M;
  ZaGeMatrix3d B;
  double factor = 1.0;
  double bigFactor = 1.0;
  ZaTextProperties props;
  ZaGePoint2d pen;
  /// Vertical TrueType text: glyphs centred in columns as wide as the above.
  bool verticalTtf = false;
  /// The code of each drawn character goes to the previous-character field.
  bool storePrevious = false;
  /// The spacing rule also applies after the character marked last.
  bool spaceAfterLast = true;
  /// Spacing amount before division by the glyph factor, and the vertical
  /// ratio that turns it into a downward move.
  double spacing = 0.0;
  double verticalRatio = 1.0;

 protected:
  /// Draws one code of `pFont` (with its shape-font state, when it has one)
  /// under matrix `m`; the font sets the pen.
  virtual void drawGlyph(ZaFont* pFont, ZaShxTextData* pData, wchar_t code, const ZaGeMatrix3d& m) = 0;

  const ZaGiTextStyle& m_style;
  ZaFont* m_pFont;
  ZaFont* m_pBigFont;
  std::unique_ptr<ZaShxTextData> m_fontData;
  std::unique_ptr<ZaShxTextData> m_bigData;

 private:
  void drawOne(wchar_t code, bool inBig, bool last, bool first);
  ZaGeVector2d move(bool inBig, bool last) const;
};

/// The shape-font state of `pFont` when its kind flags mark a shape font.
std::unique_ptr<ZaShxTextData> zaShxTextDataFor(const ZaFont* pFont);
/// 1 / above, an above within ±1e-10 counting as 1.
double zaGlyphFactor(const ZaFont* pFont);
/// The matrix moved by `d` in its own units.
void zaMoveBy(ZaGeMatrix3d& m, const ZaGeVector2d& d);
