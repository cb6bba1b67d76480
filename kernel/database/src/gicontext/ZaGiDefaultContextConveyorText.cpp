// Text and shapes of the default drawing context drawn through a geometry
// conveyor: entry point, transform node, extrusion node, curve sampler,
// destination.
#include <algorithm>
#include <cmath>

#include "database/gicontext/AddExtrusion.h"
#include "gi/conveyor/GiConveyorPassing.h"
#include "gi/simplifier/GiGeometrySimplifier.h"
#include "runtime/gi/GiTextStyle.h"
#include "gi/nodes/GiXformImpl.h"
#include "database/gicontext/ZaGiDefaultContext.h"
#include "gicontext/ZaGiTextRun.h"
#include "database/fonts/ZaTextIterator.h"

namespace zagi_conveyor_text {
/// The last stage before the destination. Under a matrix that is no
/// similarity the transform node turns the fonts' circles and arcs into
/// elliptical arcs, which a destination that takes only the few primitives
/// fonts draw would drop: this stage samples elliptical arcs (and NURBS
/// curves) into polylines and passes every other call on unchanged.
class CurveSampler : public ZaGiConveyorPassingImpl<CurveSampler, ZaGiGeometrySimplifier> {
 public:
  /// Samples within `deviation` (0: the simplifier's coarse fixed step).
  CurveSampler(ZaGiConveyorGeometry& dest, double deviation) : m_pDest(&dest) {
    ZaGeDoubleArray deviations;
    deviations.resize(5, deviation);
    setDeviation(deviations);
  }
  ZaGiConveyorGeometry& passGeometry() { return *m_pDest; }

  using ZaGiGeometrySimplifier::ellipArcProc;
  void ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides, ZaGiArcType arcType,
                    const ZaGeVector3d* pExtrusion) override {
    ZaGiGeometrySimplifier::ellipArcProc(ellipArc, endPointOverrides, arcType, pExtrusion);
  }
  void nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) override { ZaGiGeometrySimplifier::nurbsProc(nurbsCurve); }

 private:
  ZaGiConveyorGeometry* m_pDest;
};

/// The conveyor engine: every glyph is drawn into the entry point's
/// destination with the transform node set to its matrix.
class ConveyorTextRun : public ZaGiTextRun {
 public:
  ConveyorTextRun(const ZaGiTextStyle& style, ZaFont* pFont, ZaGiConveyorGeometry& dest,
                  const ZaGeVector3d* pExtrusion, double deviation)
      : ZaGiTextRun(style, pFont), m_sampler(dest, deviation), m_extrusion(pExtrusion) {
    m_extrusion.setDestGeometry(m_sampler);
    m_extrusion.input().addSourceNode(m_xform.output());
    m_xform.input().addSourceNode(m_entry);
  }

 protected:
  void drawGlyph(ZaFont* pFont, ZaShxTextData* pData, wchar_t code, const ZaGeMatrix3d& m) override {
    // Setting the matrix may relink the entry point (identity, translation).
    m_xform.setTransform(m);
    ZaGiConveyorGeometry* geom = &m_entry.destGeometry();
    auto* shx = pData ? dynamic_cast<ZaShxFont*>(pFont) : nullptr;
    if (shx) shx->drawCharacterImp(code, pen, geom, props, pData);
    else pFont->drawCharacter(code, pen, geom, props);
  }

 private:
  // Downstream first: each stage is destroyed before the one it feeds.
  CurveSampler m_sampler;
  ZaStaticRxObject<AddExtrusion> m_extrusion;
  ZaStaticRxObject<ZaGiXformImpl> m_xform;
  ZaGiConveyorEntryPoint m_entry;
};

// The sampling deviation of a text: a thousandth of its larger placement
// vector, so that curves keep their shape whatever the text's size.
double curveDeviation(const ZaGeVector3d& u, const ZaGeVector3d& v) {
  const double size = std::max(u.length(), v.length());
  return std::isfinite(size) ? size * 1e-3 : 0.0;
}

// Text coordinate system scaled by `factor` in glyph units.
ZaGeMatrix3d glyphMatrix(const ZaGePoint3d& position, const ZaGeVector3d& u, const ZaGeVector3d& v,
                         double factor) {
  ZaGeMatrix3d m;
  m.setCoordSystem(position, u, v, u.crossProduct(v));
  return m.postMultBy(ZaGeMatrix3d::scaling(factor));
}
}  // namespace zagi_conveyor_text

void ZaGiDefaultContext::drawShape(ZaGiConveyorGeometry* pDest, const ZaGePoint3d& position, const ZaGeVector3d& u,
                                   const ZaGeVector3d& v, std::int32_t shapeNumber, const ZaGiTextStyle* pTextStyle,
                                   const ZaGeVector3d* pExtrusion) {
  const wchar_t text[2] = {wchar_t(shapeNumber), 0};
  drawText(pDest, position, u, v, text, 1, true, pTextStyle, pExtrusion);
}

void ZaGiDefaultContext::drawText(ZaGiConveyorGeometry* pDest, const ZaGePoint3d& position, const ZaGeVector3d& u,
                                  const ZaGeVector3d& v, const wchar_t* msg, std::int32_t length, bool raw,
                                  const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  ZaFont* font = pTextStyle ? pTextStyle->getFont() : nullptr;
  if (!msg || length == 0 || !pDest || !font) return;
  const ZaGiTextStyle& style = *pTextStyle;
  using namespace zagi_conveyor_text;
  ConveyorTextRun run(style, font, *pDest, style.isShxFont() ? pExtrusion : nullptr, curveDeviation(u, v));
  run.factor = zaGlyphFactor(font);
  run.M = glyphMatrix(position, u, v, run.factor);
  if (ZaFont* big = style.getBigFont()) {
    run.bigFactor = zaGlyphFactor(big);
    run.B = glyphMatrix(position, u, v, run.bigFactor);
  }
  run.spacing = style.getIntercharSpacing();
  run.verticalRatio = v.isZeroLength() ? 0.0 : u.length() / v.length();
  run.storePrevious = true;
  fillTextProperties(run.props, style, raw, textQuality(), ttfPolyDraw(), useTtfTriangleCache());
  run.verticalTtf = !font->isShxFont() && style.isVertical() && supportVerticalTTFText();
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
  props.m_trackingPercent = style.isUseIntercharSpacing() ? 1.0 : style.trackingPercent();
  props.m_textQuality = std::uint16_t(quality);
  props.m_reserved = 0;
  std::uint16_t f = 0;
  if (style.isVertical()) f |= ZaTextProperties::kVertical;
  if (styleScores && style.isUnderlined()) f |= ZaTextProperties::kUnderline;
  if (styleScores && style.isOverlined()) f |= ZaTextProperties::kOverline;
  if (styleScores && style.isStriked()) f |= ZaTextProperties::kStrikethrough;
  if (isZeroTextNormals()) f |= ZaTextProperties::kZeroNormals;
  if (polyDraw) f |= ZaTextProperties::kTtfPolyDraw;
  if (triangleCache) f |= ZaTextProperties::kTtfTriangleCache;
  props.m_flags = f;
}
