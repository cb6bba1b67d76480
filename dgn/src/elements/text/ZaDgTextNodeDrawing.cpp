// Drawing of text nodes: the node's marker (a cross at its origin and its
// number) where the view shows text nodes, then its texts, moved to the
// annotation scale the drawing asks for and back; a view-independent node
// turned to face each viewport.
#include <cmath>
#include <cstdio>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgTextStyleTable.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/elements/text/ZaDgTextResources.h"
#include "dgn/views/ZaDgAuxDataDependantAccessors.h"
#include "dgn/views/ZaGiAuxDataForDgDatabase.h"
#include "dgn/views/ZaGiContextForDgDatabase.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/gi/GiTextStyle.h"

namespace {
// Draws a text node in two parts: a marker, then the child texts. Both entry points end in
// drawTextNode: subWorldDraw calls it directly, while subViewportDraw first pushes a model
// transform that turns the node towards the view. The marker is drawn only if showsMarker allows
// it, and its number is laid out from a frame of signed sizes. Where the drawing asks for another
// annotation scale, the texts' records are changed in place before they are drawn, so the apply
// and remove calls have to stay paired around the loop over the children.
constexpr double kMarkerZero = 1e-10;
/// A note attached to the node: its marker stays hidden.
constexpr std::uint16_t kNoteLinkageId = 22062;

/// The frame the marker's number is laid out in.
struct ZaDgMarkerFrame {
  ZaGePoint3d origin;
  ZaGeVector3d x, y, normal;
  // Both keep the sign of the node's character width and height: a negative length draws the
  // number backward, a negative height upside down. showsMarker refuses sizes near zero, which
  // keeps the divisions by the height defined.
  double length = 0.0, height = 0.0;
};

/// The font, size, spacing and slant of the marker's number.
void zadgMarkerStyle(const ZaDgFontTableRecord& font, const TextExtendedFeatures& f, ZaRxObject* db,
                     const ZaDgMarkerFrame& m, ZaGiTextStyle& style) {
  // A slant without an angle is asked of the font as italic; a slant with an angle leaves the font
  // upright and becomes the obliquing angle further down, so the two are not added together.
  const bool italic = f.slant && std::fabs(f.slantAngle) <= kMarkerZero;
  if (font.getType() == kFontTypeTrueType)
    style.setFont(font.getName(), f.bold, italic, 0, 0);
  else
    style.setFileName(font.getName());
  if (f.backwards || m.length < 0) style.setBackward(true);
  if (f.upsideDown || m.height < 0) style.setUpsideDown(true);
  style.loadStyleRec(db);
  style.setTextSize(m.height);
  // The width is carried as a ratio to the height: a length of 2 with a height of 4 gives 0.5. The
  // signs are already spent on the backward and upside-down flags.
  style.setXScale(std::fabs(m.length) / std::fabs(m.height));
  if (f.zevuInterchar) {
    style.setUseIntercharSpacing(false);
    style.setFixedIntercharSpacing(false);
    // A spacing of zero stands for "not set" here and becomes the neutral factor 1.0.
    style.setTrackingPercent(std::fabs(f.charSpacing) <= kMarkerZero ? 1.0 : f.charSpacing);
  } else {
    style.setUseIntercharSpacing(true);
    style.setFixedIntercharSpacing(f.fixedWidth);
    style.setIntercharSpacing(f.charSpacing / m.height);
  }
  const bool slanted = f.slant && std::fabs(f.slantAngle) > kMarkerZero;
  // One mirroring reverses the lean of the letters, two cancel out, so the angle changes sign only
  // when exactly one of the flags is set.
  if (slanted) style.setObliquingAngle(style.isBackward() != style.isUpsideDown() ? -f.slantAngle : f.slantAngle);
  style.setUnderlined(false);
  style.setOverlined(false);
}

/// The offset from the node's origin to the number's start: the number,
/// `w` wide and `h` high, stands at the node's justification.
ZaGeVector3d zadgMarkerShift(std::uint16_t justification, const ZaGeVector3d& x, const ZaGeVector3d& y, double w,
                             double h) {
  // Fractions of the number's size: `along` moves the start back against x, `up` moves it along y.
  // Centre-centre with a width of 4 and a height of 2 gives -2 along x and -1 along y, which puts
  // the middle of the number on the origin.
  auto at = [&](double along, double up) { return x * (-along * w) + y * (up * h); };
  switch (justification) {
    case ZaDg::kLeftTop: case ZaDg::kLeftMarginTop: return at(0, -1);
    case ZaDg::kLeftCenter: case ZaDg::kLeftMarginCenter: return at(0, -0.5);
    case ZaDg::kCenterTop: return at(0.5, -1);
    case ZaDg::kCenterCenter: return at(0.5, -0.5);
    case ZaDg::kCenterBottom: return at(0.5, 0);
    case ZaDg::kRightMarginTop: case ZaDg::kRightTop: return at(1, -1);
    case ZaDg::kRightMarginCenter: case ZaDg::kRightCenter: return at(1, -0.5);
    case ZaDg::kRightMarginBottom: case ZaDg::kRightBottom: return at(1, 0);
    case ZaDg::kLeftDescender: return at(0, 0.3);
    case ZaDg::kCenterDescender: return at(0.5, 0.3);
    case ZaDg::kRightDescender: return at(1, 0.3);
    // The left-bottom justifications end here too: the number starts right at the origin.
    default: return ZaGeVector3d(0, 0, 0);
  }
}

/// The node's number beside its cross, in the node's font and text style.
void zadgDrawMarkerNumber(ZaGiCommonDraw* draw, ZaGiGeometry& geometry, ZaRxObject* db, const ZaDgFontTableRecord& font,
                          TextExtendedFeatures f, std::uint32_t nodeNumber, std::uint16_t justification,
                          const ZaDgMarkerFrame& m) {
  ZaGiTextStyle style;
  ZaDgTextStyleTableRecordPtr textStyle = zadgTextStyleOf(db, f, false);
  if (!textStyle.isNull()) textStyle->getGiTextStyle(style);
  // A node that names a text style takes its direction from the style.
  if (std::int32_t(f.textStyle) > 0) f.backwards = f.upsideDown = false;
  zadgMarkerStyle(font, f, db, m, style);
  ZaGeVector3d xDir = m.x, yDir = m.y;
  double hJ = m.height;
  if (f.upsideDown || m.height < 0) {
    xDir = -xDir;
    yDir = -yDir;
    // An upside-down number takes no vertical part in its justification shift: centre-top with a
    // width of 4 moves it by -2 along x only.
    hJ = 0.0;
  }
  // A 32-bit integer needs at most 11 characters with its sign, plus the terminator.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", int(nodeNumber));
  const ZaString number(digits);
  ZaGePoint3d lo, hi, end;
  // Without a context nothing is measured, and the shift below works with the initial value of
  // `hi`.
  if (ZaGiContext* context = draw->context())
    context->textExtentsBox(style, number.c_str(), number.getLength(), 0, lo, hi, &end);
  ZaGePoint3d at = m.origin + zadgMarkerShift(justification, m.x, m.y, hi.x, hJ);
  if (f.lineOffset) at = at + xDir * f.offset.x + yDir * f.offset.y;
  ZaGiSubEntityTraits& traits = draw->subEntityTraits();
  const ZaGiFillType fill = traits.fillType();
  // The fill type belongs to the shared traits, so it is read first and put back after the number;
  // otherwise the texts drawn next would inherit it.
  traits.setFillType(kZaGiFillAlways);
  geometry.text(at, m.normal, xDir, number.c_str(), number.getLength(), true, &style);
  traits.setFillType(fill);
}
}  // namespace

// Answers whether the texts have to be rescaled for this drawing, and to which scale. The own
// scale must not be near zero, as callers divide by it. With an own scale of 2 and a drawing scale
// of 4 the answer is true and the texts are moved by 4 / 2 = 2; with equal scales it is false and
// nothing needs undoing.
bool zadgDrawAnnotationScale(const ZaDgGraphicsElement& element, bool annotative, double ownScale,
                             ZaGiCommonDraw* draw, double& modelScale) {
  const auto* record = dynamic_cast<const CDGElementGeneral*>(element.impl());
  if (!annotative || !record || record->getModelId().isNull() || std::fabs(ownScale) <= kMarkerZero) return false;
  // While drawing, the settings come from the draw's traits; with no draw at hand they come from
  // the element's database.
  ZaGiAuxDataForDgDatabasePtr aux =
      draw ? ZaGiAuxDataForDgDatabase::getAuxData(&draw->subEntityTraits())
           : ZaGiAuxDataForDgDatabase::getAuxData(ZaDgDatabase::cast(element.database()).get());
  if (aux.isNull() || !aux->getUseAnnotationScaleFlag()) return false;
  modelScale = std::fabs(aux->getAnnotationScale()) <= kMarkerZero ? 1.0 : aux->getAnnotationScale();
  return std::fabs(modelScale - ownScale) > kMarkerZero;
}

template <int Dim>
bool ZaDgTextNodeBody<Dim>::showsMarker(ZaGiCommonDraw* draw) const {
  const Record* r = node();
  if (r->m_skipDraw) return false;
  // `draw` may be null: the traits are then null as well, and the view passed on is null if no
  // context is found.
  const ZaGiDrawableTraits* traits = draw ? &draw->subEntityTraits() : nullptr;
  ZaGiContextForDgDatabase* context = ZaGiContextForDgDatabase::getContext(traits);
  ZaGiAuxDataForDgDatabasePtr aux = ZaGiAuxDataForDgDatabase::getAuxData(traits);
  if (!ZaDgAuxDataDependantAccessors::getShowTextNodesFlag(aux.get(), context ? context->getView() : nullptr))
    return false;
  // The marker's number divides by the character height, so a node with a size near zero gets no
  // marker at all.
  return std::fabs(r->GetCharHeight()) > kMarkerZero && std::fabs(r->GetCharWidth()) > kMarkerZero &&
         !m_pImpl->hasLinkages(kNoteLinkageId);
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::drawMarker(ZaGiCommonDraw* draw, ZaGiGeometry& g) const {
  ZaRxObject* db = database();
  if (!ZaDgDatabase::cast(db).get()) return;
  const Record* r = node();
  ZaDgMarkerFrame m;
  ZaGeVector3d up;
  getFrame(m.x, up, m.normal);
  // The up direction of getFrame is dropped: the marker is laid out with the axes as getMarkerAxes
  // leaves them, and only the normal is taken as it is.
  getMarkerAxes(m.x, m.y);
  m.origin = r->m_origin;
  m.length = r->GetCharWidth();
  m.height = r->GetCharHeight();
  // Each arm is as long as one character size and centred on the origin: a width of 2 runs from -1
  // to +1 along x.
  const ZaGePoint3d cross[2][2] = {{m.origin - m.x * (0.5 * m.length), m.origin + m.x * (0.5 * m.length)},
                                   {m.origin - m.y * (0.5 * m.height), m.origin + m.y * (0.5 * m.height)}};
  for (const auto& line : cross) g.polyline(2, line, nullptr, -1);
  ZaDgFontTableRecordPtr font = zadgTextFontRecord(db, r->m_fontId);
  // The cross is already drawn by now, so a node whose font is not found still shows where it is.
  if (font.isNull()) return;
  zadgDrawMarkerNumber(draw, g, db, *font, r->m_features, r->m_nodeNumber, r->m_justification, m);
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::drawTextNode(ZaGiCommonDraw* draw, ZaGiGeometry& geometry) const {
  if (showsMarker(draw)) drawMarker(draw, geometry);
  double modelScale = 1.0;
  const bool scaled = zadgDrawAnnotationScale(*this, getAnnotationScaleFlag(), getAnnotationScale(), draw, modelScale);
  // This moves the origins stored in the texts' records, not copies of them. The removal after the
  // loop needs the same `modelScale` to bring them back.
  if (scaled) applyAnnotationScale(modelScale);
  // The texts are stored placed: the node draws them as they are.
  for (const ZaDgElementId& id : children()) {
    // A child that does not open is skipped and the others are still drawn.
    ZaDgElementPtr child = id.openObject(ZaDg::kForRead, false);
    if (!child.isNull()) geometry.draw(child.get());
  }
  if (scaled) removeAnnotationScale(modelScale);
}

template <int Dim>
bool ZaDgTextNodeBody<Dim>::subWorldDraw(ZaGiWorldDraw* draw) const {
  const auto* record = static_cast<const CDGElementGeneral*>(m_pImpl);
  // Returning false leaves a flat view-independent node to subViewportDraw, which knows the view
  // to face. One with a thickness is drawn here like any other node.
  if (getViewIndependentFlag() && std::fabs(record->thickness()) <= kMarkerZero) return false;
  drawTextNode(draw, draw->geometry());
  return true;
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::subViewportDraw(ZaGiViewportDraw* draw) const {
  const ZaGeMatrix3d eye = draw->viewport().getEyeToModelTransform();
  ZaGeVector3d x = ZaGeVector3d::kXAxis, y = ZaGeVector3d::kYAxis, z = ZaGeVector3d::kZAxis;
  // Normalizing takes the zoom out of the eye transform, so that only its rotation reaches the
  // node and the texts keep their size.
  x.transformBy(eye).normalize();
  y.transformBy(eye).normalize();
  z.transformBy(eye).normalize();
  ZaGeMatrix3d turn;
  turn.setCoordSystem(ZaGePoint3d::kOrigin, x, y, z);
  const ZaGePoint3d origin = node()->m_origin;
  // Turns about the node's origin instead of the model's. With the origin at (5,0,0) and a quarter
  // turn about z, the turn alone would move it to (0,5,0); the translation (5,-5,0) brings it back
  // to (5,0,0).
  const ZaGeMatrix3d facing = ZaGeMatrix3d::translation(origin - ZaGePoint3d(origin).transformBy(turn)) * turn;
  ZaGiViewportGeometry& geometry = draw->geometry();
  geometry.pushModelTransform(facing);
  drawTextNode(draw, geometry);
  geometry.popModelTransform();
}

// The members are defined in this source rather than in a header, so they are instantiated here
// for both dimensions. The closing static_assert takes the semicolon written after each use.
#define ZA_DG_TEXT_NODE_DRAWING_MEMBERS(D)                                                                \
  template bool ZaDgTextNodeBody<D>::showsMarker(ZaGiCommonDraw*) const;                                  \
  template void ZaDgTextNodeBody<D>::drawMarker(ZaGiCommonDraw*, ZaGiGeometry&) const;                    \
  template void ZaDgTextNodeBody<D>::drawTextNode(ZaGiCommonDraw*, ZaGiGeometry&) const;                  \
  template bool ZaDgTextNodeBody<D>::subWorldDraw(ZaGiWorldDraw*) const;                                  \
  template void ZaDgTextNodeBody<D>::subViewportDraw(ZaGiViewportDraw*) const;                            \
  static_assert(true)
ZA_DG_TEXT_NODE_DRAWING_MEMBERS(2);
ZA_DG_TEXT_NODE_DRAWING_MEMBERS(3);
#undef ZA_DG_TEXT_NODE_DRAWING_MEMBERS
