// Text and shapes of the default drawing context drawn through a geometry
// conveyor: entry point, transform node, extrusion node, destination.
#include "AddExtrusion.h"
#include "GiTextStyle.h"
#include "ZaGiDefaultContext.h"
#include "ZaGiTextRun.h"
#include "fonts/ZaTextIterator.h"

namespace {
/// The conveyor engine: every glyph is drawn into the entry point with the
/// transform node set to its matrix.
class ConveyorTextRun : public ZaGiTextRun {
 public:
  // Links the chain from entry point to matrix to extrusion to destination. The destination is
  // taken by reference and must outlive the run.
  ConveyorTextRun(const ZaGiTextStyle& style, ZaFont* pFont, ZaGiConveyorGeometry& dest,
                  const ZaGeVector3d* pExtrusion)
      : ZaGiTextRun(style, pFont), m_extrusion(pExtrusion) {
    m_xform.addSourceNode(m_entry);
    m_extrusion.addSourceNode(m_xform);
    m_extrusion.setDestGeometry(dest);
  }

 protected:
  void drawGlyph(ZaFont* pFont, ZaShxTextData* pData, wchar_t code, const ZaGeMatrix3d& m) override {
    // Must come before drawing, since the outline passes through this node while the font emits
    // it.
    m_xform.setTransform(m);
    // The text data is used when it is present and the font really is an SHX font; otherwise the
    // glyph is drawn from its code alone.
    auto* shx = pData ? dynamic_cast<ZaShxFont*>(pFont) : nullptr;
    if (shx) shx->drawCharacterImp(code, pen, &m_entry, props, pData);
    else pFont->drawCharacter(code, pen, &m_entry, props);
  }

 private:
  ZaGiConveyorEntryPoint m_entry;
  ZaGiXform m_xform;
  AddExtrusion m_extrusion;
};

// Text coordinate system scaled by `factor` in glyph units.
ZaGeMatrix3d glyphMatrix(const ZaGePoint3d& position, const ZaGeVector3d& u, const ZaGeVector3d& v,
                         double factor) {
  ZaGeMatrix3d m;
  // The third axis is the cross product, so it follows the handedness and lengths of u and v.
  m.setCoordSystem(position, u, v, u.crossProduct(v));
  // Multiplying on the right scales the glyph first and places it second: with factor 0.1, glyph
  // point (10,0,0) lands at position + u.
  return m.postMultBy(ZaGeMatrix3d::scaling(factor));
}
}  // namespace

void ZaGiDefaultContext::drawShape(ZaGiConveyorGeometry* pDest, const ZaGePoint3d& position, const ZaGeVector3d& u,
                                   const ZaGeVector3d& v, std::int32_t shapeNumber, const ZaGiTextStyle* pTextStyle,
                                   const ZaGeVector3d* pExtrusion) {
  // The number travels as a one-character raw text, so a shape style with an SHX font reaches the
  // single-shape branch of drawText.
  const wchar_t text[2] = {wchar_t(shapeNumber), 0};
  drawText(pDest, position, u, v, text, 1, true, pTextStyle, pExtrusion);
}

void ZaGiDefaultContext::drawText(ZaGiConveyorGeometry* pDest, const ZaGePoint3d& position, const ZaGeVector3d& u,
                                  const ZaGeVector3d& v, const wchar_t* msg, std::int32_t length, bool raw,
                                  const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  // A missing style gives a null font, so the test below covers both before the style is
  // dereferenced.
  ZaFont* font = pTextStyle ? pTextStyle->getFont() : nullptr;
  if (!msg || length == 0 || !pDest || !font) return;
  const ZaGiTextStyle& style = *pTextStyle;
  // The extrusion applies to SHX text; for other fonts the extrusion node gets null.
  ConveyorTextRun run(style, font, *pDest, style.isShxFont() ? pExtrusion : nullptr);
  run.factor = zaGlyphFactor(font);
  run.M = glyphMatrix(position, u, v, run.factor);
  // The big font has its own glyph units, so it needs its own factor and matrix at the same
  // position.
  if (ZaFont* big = style.getBigFont()) {
    run.bigFactor = zaGlyphFactor(big);
    run.B = glyphMatrix(position, u, v, run.bigFactor);
  }
  run.spacing = style.getIntercharSpacing();
  // Length of u over length of v, for example 3 over 2 gives 1.5; a zero v gives 0 instead of a
  // division by zero.
  run.verticalRatio = v.isZeroLength() ? 0.0 : u.length() / v.length();
  run.storePrevious = true;
  fillTextProperties(run.props, style, raw, textQuality(), ttfPolyDraw(), useTtfTriangleCache());
  run.verticalTtf = !font->isShxFont() && style.isVertical() && supportVerticalTTFText();
  // A single shape is drawn straight from its code, without going through the text iterator.
  if (style.isShape() && font->isShxFont() && length == 1) {
    run.drawSingleShape(msg[0]);
    return;
  }
  // Fonts that lay out a whole text (reordering TrueType fonts) take the
  // same walk until such a font exists; see README.
  ZaTextIterator iterator(msg, length, raw, style.getCodePage(), font, style.getBigFont());
  run.runIterating(iterator, raw);
}

void ZaGiDefaultContext::fillTextProperties(ZaTextProperties& props, const ZaGiTextStyle& style, bool styleScores,
                                            std::uint32_t quality, bool polyDraw, bool triangleCache) const {
  // Tracking is held at the neutral 1.0 when the style uses intercharacter spacing, which drawText
  // passes on separately.
  props.m_trackingPercent = style.isUseIntercharSpacing() ? 1.0 : style.trackingPercent();
  props.m_textQuality = std::uint16_t(quality);
  props.m_reserved = 0;
  // Flags are collected from zero and stored at the end, so bits already in props do not survive.
  std::uint16_t f = 0;
  if (style.isVertical()) f |= ZaTextProperties::kVertical;
  // drawText passes its raw argument as styleScores, so the style's underline, overline and
  // strikethrough apply to raw text and are left out otherwise.
  if (styleScores && style.isUnderlined()) f |= ZaTextProperties::kUnderline;
  if (styleScores && style.isOverlined()) f |= ZaTextProperties::kOverline;
  if (styleScores && style.isStriked()) f |= ZaTextProperties::kStrikethrough;
  if (isZeroTextNormals()) f |= ZaTextProperties::kZeroNormals;
  if (polyDraw) f |= ZaTextProperties::kTtfPolyDraw;
  if (triangleCache) f |= ZaTextProperties::kTtfTriangleCache;
  props.m_flags = f;
}
