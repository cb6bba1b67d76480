/*
 * Walks a text one character at a time and keeps the two glyph matrices in step while an engine's
 * drawGlyph does the output. For each valid character runIterating calls drawOne, which draws with
 * the matrix of the font concerned, asks move for the step and applies it to both matrices, so
 * that the next character may come from either font. The constructor sets up fonts and shape-font
 * state; matrices, factors and spacing have to be filled in before the run.
 */
#include "gicontext/ZaGiTextRun.h"

#include <cmath>

#include "geometry/basics/ZaGeVector2d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "database/fonts/ZaTextIterator.h"

std::unique_ptr<ZaShxTextData> zaShxTextDataFor(const ZaFont* pFont) {
  if (!pFont || !(pFont->getFlags() & ZaFont::kAnyShapeFont)) return nullptr;
  return std::make_unique<ZaShxTextData>(true);
}

double zaGlyphFactor(const ZaFont* pFont) {
  // A missing font counts as an above of 1, which gives a factor of 1.
  const double above = pFont ? pFont->getAbove() : 1.0;
  return std::abs(above) <= 1e-10 ? 1.0 : 1.0 / above;
}

void zaMoveBy(ZaGeMatrix3d& m, const ZaGeVector2d& d) {
  m.postMultBy(ZaGeMatrix3d::translation(ZaGeVector3d(d.x, d.y, 0.0)));
}

ZaGiTextRun::ZaGiTextRun(const ZaGiTextStyle& style, ZaFont* pFont)
    : m_style(style), m_pFont(pFont), m_pBigFont(style.getBigFont()), m_fontData(zaShxTextDataFor(pFont)),
      m_bigData(zaShxTextDataFor(m_pBigFont)) {}

void ZaGiTextRun::runIterating(ZaTextIterator& iterator, bool styleScores) {
  constexpr std::uint16_t kScores =
      ZaTextProperties::kUnderline | ZaTextProperties::kOverline | ZaTextProperties::kStrikethrough;
  for (bool first = true;; first = false) {
    const wchar_t code = wchar_t(iterator.nextChar());
    const ZaTextCharProperties& cp = iterator.currProperties();
    if (code == 0) break;
    props.m_flags = cp.lastChar ? (props.m_flags | ZaTextProperties::kLastChar)
                                : (props.m_flags & ~ZaTextProperties::kLastChar);
    if (!styleScores) {
      props.m_flags &= std::uint16_t(~kScores);
      if (cp.underlined) props.m_flags |= ZaTextProperties::kUnderline;
      if (cp.overlined) props.m_flags |= ZaTextProperties::kOverline;
      if (cp.struckThrough) props.m_flags |= ZaTextProperties::kStrikethrough;
    }
    // An invalid character is neither drawn nor advanced over, yet it can still end the run if it
    // is marked last.
    if (cp.valid) drawOne(code, cp.inBigFont && m_pBigFont, cp.lastChar, first);
    if (cp.lastChar) break;
  }
}

void ZaGiTextRun::drawOne(wchar_t code, bool inBig, bool last, bool first) {
  ZaGeVector2d centring;
  const double above = m_pFont->getAbove();
  if (verticalTtf) {
    ZaGePoint2d advance;
    m_pFont->getScore(code, advance, nullptr, nullptr, props);
    // Half the free column width goes to the left of the glyph: an above of 10 and an advance of 6
    // shift it by 2. The sideways part is taken back after drawing.
    centring.set((above - advance.x) / 2.0, first ? -above : 0.0);
    zaMoveBy(M, centring);
  }
  if (inBig) drawGlyph(m_pBigFont, m_bigData.get(), code, B);
  else drawGlyph(m_pFont, m_fontData.get(), code, M);
  if (verticalTtf) {
    zaMoveBy(M, ZaGeVector2d(-centring.x, 0.0));
    pen.set(0.0, -above);
  }
  // Stored after drawing, so that during drawGlyph the field still holds the code before this one.
  if (storePrevious) props.m_reserved = std::uint32_t(code);
  const ZaGeVector2d d = move(inBig, last);
  ZaGeMatrix3d& own = inBig ? B : M;
  zaMoveBy(own, d);
  // With factor 0.1 and bigFactor 0.2, a move of 4 units in M is 2 units in B.
  if (!inBig && m_pBigFont) zaMoveBy(B, d * (factor / bigFactor));
  if (inBig) zaMoveBy(M, d * (bigFactor / factor));
}

// The pen, or with the spacing rule on the spacing in glyph units of the
// drawing font, added to the pen unless it replaces it.
ZaGeVector2d ZaGiTextRun::move(bool inBig, bool last) const {
  const ZaGeVector2d advance(pen.x, pen.y);
  if (!m_style.isUseIntercharSpacing() || (last && !spaceAfterLast)) return advance;
  // Spacing 0.5 with factor 0.1 gives 5 glyph units; after a pen advance of 7 the step is 12, or 5
  // with fixed spacing.
  const double amount = spacing / (inBig ? bigFactor : factor);
  const ZaGeVector2d space = m_style.isVertical() ? ZaGeVector2d(0.0, -amount * verticalRatio)
                                                  : ZaGeVector2d(amount, 0.0);
  return m_style.isFixedIntercharSpacing() ? space : space + advance;
}
