// Text and shapes of the default drawing context drawn into a common draw:
// each glyph is pushed as a model transform on the draw's raw geometry.
#include <cmath>
#include <numbers>

#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiTextStyle.h"
#include "database/gicontext/ZaGiDefaultContext.h"
#include "gicontext/ZaGiTextRun.h"
#include "database/fonts/ZaTextIterator.h"

namespace {
// These bits belong to the `flags` argument of drawText. They are numbered apart from the
// ZaTextProperties flags, so callerProperties has to translate them and they can't be copied over.
constexpr std::uint32_t kRawFlag = 0x4;
constexpr std::uint32_t kPenUpsFlag = 0x8;
constexpr std::uint32_t kShapeFlag = 0x10;
constexpr std::uint32_t kNoEscapesFlag = 0x20;
constexpr std::uint32_t kBoundaryFlag = 0x40;
constexpr std::uint32_t kTtfOptionFlag = 0x80;
constexpr std::uint16_t kTtfOptionProperty = 0x2000;
constexpr double kMaxOblique = 1.4835298641951802;  // 85 degrees

/// The common-draw engine: every glyph is drawn between a push and a pop
/// of its matrix.
class DrawTextRun : public ZaGiTextRun {
 public:
  DrawTextRun(const ZaGiTextStyle& style, ZaFont* pFont, ZaGiCommonDraw& draw)
      : ZaGiTextRun(style, pFont), m_draw(draw) {}

 protected:
  // The matrix is on the geometry's stack only while this glyph is drawn, so glyphs don't add up
  // their transforms.
  void drawGlyph(ZaFont* pFont, ZaShxTextData* pData, wchar_t code, const ZaGeMatrix3d& m) override {
    ZaGiGeometry& geom = m_draw.rawGeometry();
    geom.pushModelTransform(m);
    // Pops in a destructor, so the stack stays balanced even if the font throws.
    struct Pop {
      ZaGiGeometry& g;
      ~Pop() { g.popModelTransform(); }
    } pop{geom};
    // The SHX call needs both the prepared data and a font of that class; otherwise the general
    // drawCharacter is used.
    auto* shx = pData ? dynamic_cast<ZaShxFont*>(pFont) : nullptr;
    if (shx) shx->drawCharacterImp(code, pen, &m_draw, props, pData);
    else pFont->drawCharacter(code, pen, &m_draw, props);
  }

 private:
  ZaGiCommonDraw& m_draw;
};

/// Sets the traits' linetype to none and the thickness to thickness / h for
/// the text, and the world-to-model transform as model transform; puts
/// everything back when it goes, also on an exception.
class TextTraitsScope {
 public:
  TextTraitsScope(ZaGiCommonDraw& draw, double h) : m_traits(draw.subEntityTraits()), m_geom(draw.rawGeometry()) {
    m_lineType = m_traits.lineType();
    m_traits.setLineType(nullptr);
    m_thickness = m_traits.thickness();
    if (std::abs(m_thickness) > 1e-10) {
      // The glyph matrix scales z by h, which this division cancels: thickness 2 with h 4 is set
      // as 0.5 and comes out as 2 again.
      m_traits.setThickness(m_thickness / h);
      m_thicknessSet = true;
    }
    const ZaGeMatrix3d worldToModel = m_geom.getWorldToModelTransform();
    // An identity needs no push, and m_pushed records this so that the destructor pops only what
    // was pushed.
    if (!worldToModel.isEqualTo(ZaGeMatrix3d::kIdentity)) {
      m_geom.pushModelTransform(worldToModel);
      m_pushed = true;
    }
  }
  ~TextTraitsScope() {
    if (m_thicknessSet) m_traits.setThickness(m_thickness);
    m_traits.setLineType(m_lineType);
    if (m_pushed) m_geom.popModelTransform();
  }
  TextTraitsScope(const TextTraitsScope&) = delete;
  TextTraitsScope& operator=(const TextTraitsScope&) = delete;

 private:
  ZaGiSubEntityTraits& m_traits;
  ZaGiGeometry& m_geom;
  ZaDbStub* m_lineType = nullptr;
  double m_thickness = 0.0;
  bool m_thicknessSet = false;
  bool m_pushed = false;
};

// Scaling by (h × w, h, h), then obliquing, then the mirrorings, then the
// model-to-world transform: the first applied first.
ZaGeMatrix3d glyphMatrix(const ZaGiTextStyle& style, double h, const ZaGeMatrix3d& modelToWorld) {
  ZaGeMatrix3d s;
  s[0][0] = h * style.xScale();
  s[1][1] = s[2][2] = h;
  const double a = style.obliquingAngle();
  // Accepts slants up to 85 degrees either way, with backward ones given just below a full turn:
  // 350 degrees passes as -10. Angles between, such as 90, are ignored, as their tangent would
  // grow without bound.
  if (a != 0.0 && (a <= kMaxOblique || 2.0 * std::numbers::pi - a <= kMaxOblique)) {
    ZaGeMatrix3d shear;
    shear[0][1] = std::tan(a);
    s.preMultBy(shear);
  }
  ZaGeMatrix3d mirror;
  if (style.isBackward()) mirror[0][0] = -1.0;
  if (style.isUpsideDown()) mirror[1][1] = -1.0;
  // With column vectors the rightmost matrix acts first, so the mirrorings act on text already
  // scaled and slanted.
  return modelToWorld * mirror * s;
}

std::uint16_t callerProperties(std::uint32_t flags, bool trueType) {
  std::uint16_t f = 0;
  if (flags & kPenUpsFlag) f |= ZaTextProperties::kIncludePenUps;
  if (flags & kBoundaryFlag) f |= ZaTextProperties::kBoundaryOnly;
  // This option is passed on for TrueType fonts only.
  if (trueType && (flags & kTtfOptionFlag)) f |= kTtfOptionProperty;
  return f;
}
}  // namespace

// Passes the number as a one-character text, so shapes share the setup and the end position of
// drawText.
void ZaGiDefaultContext::drawShape(ZaGiCommonDraw* pDraw, ZaGePoint3d& position, std::int32_t shapeNumber,
                                   const ZaGiTextStyle* pTextStyle) {
  const wchar_t text[2] = {wchar_t(shapeNumber), 0};
  drawText(pDraw, position, text, 1, pTextStyle, kShapeFlag);
}

// Hands the text straight to the raw geometry with a temporary style that carries only the height;
// the two unnamed numbers are ignored.
void ZaGiDefaultContext::drawText(ZaGiCommonDraw* pDraw, const ZaGePoint3d& position, double height, double,
                                  double, const ZaString& msg) {
  if (!pDraw) return;
  ZaGiTextStyle style;
  style.setTextSize(height);
  style.setPreLoaded(true);
  pDraw->rawGeometry().text(position, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, msg.c_str(), -1, true, &style);
}

void ZaGiDefaultContext::drawText(ZaGiCommonDraw* pDraw, ZaGePoint3d& position, const wchar_t* msg,
                                  std::int32_t length, const ZaGiTextStyle* pTextStyle, std::uint32_t flags) {
  ZaFont* font = pTextStyle ? pTextStyle->getFont() : nullptr;
  // Returns with `position` untouched, unlike a normal run, which overwrites it.
  if (!msg || length == 0 || !pDraw || !font) return;
  const ZaGiTextStyle& style = *pTextStyle;
  const bool raw = (flags & kRawFlag) != 0;
  DrawTextRun run(style, font, *pDraw);
  run.factor = style.textSize() * zaGlyphFactor(font);
  // Must be read before TextTraitsScope pushes the world-to-model transform, which would change
  // the answer. That push then offsets the model-to-world part in each glyph matrix.
  const ZaGeMatrix3d modelToWorld = pDraw->rawGeometry().getModelToWorldTransform();
  run.M = glyphMatrix(style, run.factor, modelToWorld);
  if (ZaFont* big = style.getBigFont()) {
    run.bigFactor = style.textSize() * zaGlyphFactor(big);
    run.B = glyphMatrix(style, run.bigFactor, modelToWorld);
  }
  // Lives to the end of the function, so the traits stay changed for the whole run.
  const TextTraitsScope scope(*pDraw, run.factor);
  run.spacing = style.getIntercharSpacing() * style.textSize();
  run.verticalRatio = style.xScale();
  run.spaceAfterLast = false;
  // The style's own underline, overline and strikethrough count only for raw text or when extents
  // are measured.
  const bool styleScores = raw || pDraw->regenType() == kZaGiForExtents;
  const ZaGiContext* ctx = pDraw->context();
  fillTextProperties(run.props, style, styleScores, ctx ? ctx->textQuality() : 50, ctx && ctx->ttfPolyDraw(),
                     ctx && ctx->useTtfTriangleCache());
  // Has to follow fillTextProperties, which assigns the flags afresh and would wipe these bits.
  run.props.m_flags |= callerProperties(flags, !font->isShxFont());
  run.verticalTtf = !font->isShxFont() && style.isVertical() && supportVerticalTTFText();
  // A shape request with a font that is not SHX is drawn as ordinary text below.
  if ((flags & kShapeFlag) && font->isShxFont()) {
    run.drawSingleShape(msg[0]);
  } else {
    ZaTextIterator iterator(msg, length, raw, style.getCodePage(), font, style.getBigFont());
    iterator.setProcessEscapes((flags & kNoEscapesFlag) == 0);
    run.runIterating(iterator, styleScores);
  }
  // `position` is output only: its incoming value is never read, and it leaves as the origin
  // carried through run.M. measureText takes it as the end position of the text.
  position = ZaGePoint3d::kOrigin;
  position.transformBy(run.M);
}
