// Text and shapes in the simplifier: the context's text drawing lays out
// the glyphs and draws them back into the simplifier as geometry; the
// simplifier only decides their fill, and draws quick text as boxes.
#include "gi/conveyor/GiConveyorContext.h"
#include "runtime/gi/GiContext.h"
#include "gi/simplifier/GiGeometrySimplifier.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/gi/ZaFont.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace gisimplifiertext_detail {
/// Font flag: an SHX font whose glyphs are filled like TrueType ones.
constexpr std::uint32_t kFilledShxFont = 0x200;
/// Draw flag set while TrueType glyphs are drawn.
constexpr std::uint32_t kDrawingTtfText = 0x100000;

/// Sets bits of a flag word for one scope, also when the scope throws.
class FlagScope {
 public:
  // Saves the whole word, not just the given bits, so changes made to other bits inside the scope
  // are undone too.
  FlagScope(std::uint32_t& word, std::uint32_t bits) : m_word(word), m_saved(word) { word |= bits; }
  ~FlagScope() { m_word = m_saved; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  std::uint32_t& m_word;
  std::uint32_t m_saved;
};

/// Fill type and draw flags of TrueType text for one scope: set, told to
/// the context, and put back (and told again) at the end.
class TtfTraitsScope {
 public:
  // Without traits the scope does nothing, and the context is not told either. Otherwise the old
  // values are read before the first change, and the context hears of both changes at once.
  TtfTraitsScope(ZaGiConveyorContext* pCtx, ZaGiSubEntityTraits* pTraits, bool fill) : m_pCtx(pCtx), m_pTraits(pTraits) {
    if (!m_pTraits) return;
    m_fillType = m_pTraits->fillType();
    m_drawFlags = m_pTraits->drawFlags();
    m_pTraits->setFillType(fill ? kZaGiFillAlways : kZaGiFillNever);
    m_pTraits->setDrawFlags(m_drawFlags | kDrawingTtfText);
    if (m_pCtx) m_pCtx->onTraitsModified();
  }
  ~TtfTraitsScope() {
    if (!m_pTraits) return;
    m_pTraits->setFillType(m_fillType);
    m_pTraits->setDrawFlags(m_drawFlags);
    if (m_pCtx) m_pCtx->onTraitsModified();
  }
  TtfTraitsScope(const TtfTraitsScope&) = delete;
  TtfTraitsScope& operator=(const TtfTraitsScope&) = delete;

 private:
  ZaGiConveyorContext* m_pCtx;
  ZaGiSubEntityTraits* m_pTraits;
  ZaGiFillType m_fillType = kZaGiFillNever;
  std::uint32_t m_drawFlags = 0;
};
}  // namespace gisimplifiertext_detail

// Draws nothing without a draw context or a text style. Quick text goes to textProc2, SHX text is
// drawn with its fill decided here, and other text is drawn under the TrueType fill and flags.
void ZaGiGeometrySimplifier::textProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                      const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length, bool raw,
                                      const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  using namespace gisimplifiertext_detail;
  if (!m_pDrawCtx || !pTextStyle) return;
  m_pDrawCtx->onTextProcessing(position, direction, upVector);
  ZaGiContext& context = m_pDrawCtx->giContext();
  // textProc2 tests the same render mode and quick text mode before it calls back here, so the two
  // methods cannot call each other endlessly.
  if (m_renderMode == 0 && context.quickTextMode())
    return ZaGiGeometrySimplifier::textProc2(position, direction, upVector, msg, length, raw, pTextStyle,
                                             pExtrusion, nullptr);
  if (pTextStyle->isShxFont()) {
    ZaGiFillData saver(m_pDrawCtx, m_pTraits, ZaDb::LineWeight(0), kZaGiFillNever);
    const ZaFont* font = pTextStyle->getFont();
    // Stroke glyphs must not be filled, so the fill goes off for flat text whose font lacks the
    // filled flag or cannot be found. Extruded text keeps the current fill.
    if (m_pTraits && !pExtrusion && (!font || !(font->getFlags() & kFilledShxFont)))
      saver.set(m_pTraits->lineWeight(), kZaGiFillNever);
    context.drawText(this, position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion);
    return;
  }
  // Both scopes end after drawText returns or throws, traits first and then the flag word, in
  // reverse order of their construction.
  FlagScope inText(m_simplifierFlags, kTextInProgress);
  TtfTraitsScope traits(m_pDrawCtx, m_pTraits, context.fillTtf());
  context.drawText(this, position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion);
}

// Draws the text as one box from its extents when quick text is on in render mode 0; in other
// cases, or without a style, it hands over to textProc.
void ZaGiGeometrySimplifier::textProc2(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                       const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length, bool raw,
                                       const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion,
                                       const ZaGeExtents3d* extentsBox) {
  const bool quick = m_pDrawCtx && m_renderMode == 0 && m_pDrawCtx->giContext().quickTextMode();
  if (!quick || !pTextStyle)
    return ZaGiGeometrySimplifier::textProc(position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion);
  ZaGePoint3d lo, hi;
  // Extents from the caller save measuring the text again.
  if (extentsBox) {
    lo = extentsBox->minPoint(), hi = extentsBox->maxPoint();
  } else {
    m_pDrawCtx->giContext().textExtentsBox(*pTextStyle, msg, length, raw ? 4u : 0u, lo, hi);
  }
  // Only SHX text keeps its extrusion as a box; the box of other text is flat.
  const ZaGeVector3d* extrusion = pTextStyle->isShxFont() ? pExtrusion : nullptr;
  // The extents are relative to the text position and need not start at zero. With lo = (0,-1) and
  // hi = (10,3) the base lies one upVector below the position, and the box spans 10 directions by
  // 4 upVectors.
  const ZaGePoint3d base = position + direction * lo.x + upVector * lo.y;
  const ZaGeVector3d u = direction * (hi.x - lo.x), v = upVector * (hi.y - lo.y);
  // The corners go round the box; swapping two of them would make its sides cross.
  const ZaGePoint3d box[4] = {base, base + v, base + u + v, base + u};
  ZaGiFillData saver(m_pDrawCtx, m_pTraits, ZaDb::LineWeight(0), kZaGiFillNever);
  // The box is drawn as an outline, so a fill that is on goes off first.
  if (m_pTraits && m_pTraits->fillType() != kZaGiFillNever) saver.set(m_pTraits->lineWeight(), kZaGiFillNever);
  polygonProc(4, box, nullptr, extrusion);
}

// Unlike text, a shape has no quick form and is passed on even when the style is null. Its fill
// goes off unless it is extruded.
void ZaGiGeometrySimplifier::shapeProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                       const ZaGeVector3d& upVector, std::int32_t shapeNumber,
                                       const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  if (!m_pDrawCtx) return;
  m_pDrawCtx->onTextProcessing(position, direction, upVector);
  ZaGiFillData saver(m_pDrawCtx, m_pTraits, ZaDb::LineWeight(0), kZaGiFillNever);
  if (m_pTraits && !pExtrusion) saver.set(m_pTraits->lineWeight(), kZaGiFillNever);
  m_pDrawCtx->giContext().drawShape(this, position, direction, upVector, shapeNumber, pTextStyle, pExtrusion);
}
