// Drawing of the text elements: the frame of the characters, the
// background box, underline, overline and fraction bar, then the
// characters with their style.
#include <cmath>

#include "dgn/colors/ZaDgSymbologyResolution.h"
#include "dgn/elements/cells/ZaDgSymbology.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/gi/ZaFont.h"

namespace {
constexpr double kDrawZero = 1e-10;

ZaGeVector3d zadgTurn(const ZaGeVector3d& v, const ZaGeVector3d& normal, double angle) {
  return v * std::cos(angle) + normal.crossProduct(v) * std::sin(angle);
}

/// The style the characters draw with (font, size, width, spacing, slant).
void zadgFillStyle(const TextExtendedFeatures& f, double hm, double lm, const ZaDgTextFont& font, bool is3d,
                   ZaGiTextStyle& style) {
  bool italic = f.slant && std::fabs(f.slantAngle) <= kDrawZero;
  if (!font.name.isEmpty()) {
    if (font.trueType) {
      style.setFont(font.name, f.bold, italic, 0, 0);
    } else {
      style.setFont(font.name, false, false, 0, 0);
      style.setFileName(font.name);
    }
  }
  // A 3D text carries its mirroring in its rotation: its sizes are
  // magnitudes and its spacing turns with the backwards flag.
  style.setTextSize(is3d ? std::fabs(hm) : hm);
  style.setXScale(std::fabs(lm) / std::fabs(hm));
  bool reversed = is3d ? f.backwards : lm < 0;
  double spacing = reversed && !f.zevuInterchar ? -f.charSpacing : f.charSpacing;
  if (f.zevuInterchar) {
    style.setUseIntercharSpacing(false);
    style.setFixedIntercharSpacing(false);
    style.setTrackingPercent(std::fabs(spacing) <= kDrawZero ? 1.0 : spacing);
  } else {
    style.setUseIntercharSpacing(true);
    style.setFixedIntercharSpacing(f.fixedWidth);
    double divisor = style.isVertical() || std::fabs(lm) <= kDrawZero ? std::fabs(hm) : std::fabs(lm);
    style.setIntercharSpacing(spacing / divisor);
  }
  style.setVertical(f.vertical);
  bool slanted = f.slant && std::fabs(f.slantAngle) > kDrawZero && !f.vertical;
  style.setObliquingAngle(slanted ? f.slantAngle : 0.0);
}

/// The width of the characters: measured when a context can, else the
/// stored length, else one length multiplier per character; with the
/// measured box across and the measured drop of a vertical text.
void zadgMeasure(ZaGiContext* context, const ZaGiTextStyle& style, double length, double lm, ZaDgTextDrawing& d) {
  const ZaString& s = d.text;
  if (s.isEmpty()) return;
  if (context) {
    ZaGePoint3d lo, hi, end;
    context->textExtentsBox(style, s.c_str(), s.getLength(), 0, lo, hi, &end);
    d.width = std::max(std::fabs(hi.x), std::fabs(end.x));
    d.verticalExtent = std::fabs(end.y);
    d.minX = lo.x;
    d.maxX = hi.x;
  }
  if (d.width <= kDrawZero) d.width = std::fabs(length);
  if (d.width <= kDrawZero) d.width = s.getLength() * std::fabs(lm);
}

/// The drop of a vertical text: one character height per character with
/// the spacing between them.
double zadgVerticalExtent(const TextExtendedFeatures& f, double hm, std::size_t count) {
  double h = std::fabs(hm), v = f.charSpacing, gap = v;
  if (f.zevuInterchar)
    gap = std::fabs(v) > kDrawZero ? (v - 1.0) * h : 0.0;
  else if (f.fixedWidth)
    gap = v - h;
  return std::fabs(h + gap) * double(count) - gap;
}

/// The slant correction of an offset across the baseline.
double zadgSlanted(const TextExtendedFeatures& f, double v) {
  return f.slant && std::fabs(f.slantAngle - 1.5707963267948966) > kDrawZero ? v / std::cos(f.slantAngle) : v;
}

/// The box behind the characters: `mx` beyond them along the text, `my`
/// below (`top` above) them across; a vertical text's box hangs down from
/// the origin over its measured width.
std::vector<ZaGePoint3d> zadgBox(const TextExtendedFeatures& f, const ZaDgTextDrawing& d, double mx, double my,
                                 double top, double H) {
  const ZaGeVector3d& x = d.direction;
  const ZaGeVector3d& y = d.up;
  my = zadgSlanted(f, my);
  top = zadgSlanted(f, top);
  if (f.vertical) {
    double drop = zadgSlanted(f, d.verticalExtent);
    ZaGePoint3d p0 = d.origin + x * d.minX + y * my - x * mx;
    ZaGeVector3d across = x * (2 * mx + d.maxX - d.minX);
    ZaGePoint3d p1 = p0 + across, p2 = p1 - y * (my + top + drop), p3 = p2 - across;
    return {p0, p1, p2, p3, p0};
  }
  ZaGePoint3d p0 = d.origin - y * my - x * mx;
  ZaGeVector3d across = x * (2 * mx + d.width);
  ZaGePoint3d p1 = p0 + across, p2 = p1 + y * (my + top + zadgSlanted(f, H)), p3 = p2 - across;
  return {p0, p1, p2, p3, p0};
}

/// The descent of the style's font against its height; 0 (a box on the
/// baseline) when no font loads.
double zadgDescentRatio(const ZaGiTextStyle& style, ZaRxObject* database) {
  if (!database) return 0.0;
  ZaGiTextStyle loaded = style;
  loaded.loadStyleRec(database);
  const ZaFont* font = loaded.getFont();
  if (!font || std::fabs(font->getHeight()) <= kDrawZero) return 0.0;
  return std::fabs(font->getBelow() / font->getHeight());
}

void zadgDecorations(const TextExtendedFeatures& f, bool upsideDown, double H, double L, double descentRatio,
                     ZaDgTextDrawing& d) {
  const ZaGePoint3d& o = d.origin;
  const ZaGeVector3d& y = d.up;
  ZaGeVector3d dir = d.direction * (d.width / std::max(d.direction.length(), kDrawZero));
  // A text field's box reaches the font's descent below the baseline and
  // a tenth of it above the characters.
  const double descent = descentRatio * (f.vertical ? d.verticalExtent : H);
  if (d.dataField)
    d.background = zadgBox(f, d, 0.0, descent, 0.1 * descent, H);
  else if (f.background)
    d.background = zadgBox(f, d, f.bgBorder.x, f.bgBorder.y, f.bgBorder.y, H);
  if (f.underline && !f.vertical) {
    double off = zadgSlanted(f, f.underlineSpacing + (upsideDown ? H : 0.0));
    ZaGePoint3d s = upsideDown ? o + y * off : o - y * off;
    d.underline = {s, s + dir};
  }
  if (f.overline && !f.vertical) {
    double off = zadgSlanted(f, f.overlineSpacing + (upsideDown ? 0.0 : H));
    ZaGePoint3d s = upsideDown ? o - y * off : o + y * off;
    d.overline = {s, s + dir};
  }
  if (f.fractionSection == 2 && f.fractionType == 2) {
    ZaGePoint3d b = upsideDown ? o + y * H : o;
    ZaGeVector3d up = upsideDown ? -y : y;
    ZaGePoint3d p0 = b - d.direction * (L * 0.5) + up * (H * 0.5);
    d.fractionBar = {p0, p0 + d.direction * L + up * H};
  }
}
/// A line drawn under, over or across the characters, with the sub-item
/// whose symbology it takes (none for the fraction bar).
struct ZaDgTextLine {
  const std::vector<ZaGePoint3d>& points;
  bool ownSymbology;
  int setting;
};

/// The grey of a data field's box, 0x00BBGGRR.
constexpr std::uint32_t kDataFieldGrey = 0xA0A0A0;
}  // namespace

template <int Dim>
bool ZaDgTextBody<Dim>::getDrawing(ZaDgTextDrawing& d, ZaGiContext* context) const {
  const Record* r = text();
  // The sizes are the characters' height and width (0.006 × the stored
  // multipliers).
  double hm = r->GetCharHeight(), lm = r->GetCharWidth();
  if (std::fabs(hm) <= kDrawZero || std::fabs(lm) <= kDrawZero) return false;
  const TextExtendedFeatures& f = r->m_features;
  d.text = r->GetText();
  d.font = zadgTextFontForDrawing(database(), r->m_fontId);
  ZaGiTextStyle style;
  zadgFillStyle(f, hm, lm, d.font, Dim == 3, style);
  // The frame before mirroring: the rotation's baseline and normal.
  ZaGeVector3d x, y, normal;
  if constexpr (Dim == 2) {
    x.set(std::cos(r->m_angle), std::sin(r->m_angle), 0);
    normal.set(0, 0, 1);
  } else {
    getAxes(x, y, normal);
  }
  y = normal.crossProduct(x);
  d.origin = r->m_origin;
  if (f.lineOffset) d.origin = d.origin + x * f.offset.x + y * f.offset.y;
  bool backward = Dim == 2 && (f.backwards || lm < 0);
  bool upsideDown = Dim == 2 && (f.upsideDown || hm < 0);
  d.size = Dim == 3 ? std::fabs(hm) : upsideDown && hm > 0 ? -hm : hm;
  if (upsideDown) {
    x = -x;
    y = -y;
  }
  d.xDir = x;
  d.direction = backward != upsideDown ? -x : x;
  zadgMeasure(context, style, r->m_length, lm, d);
  if (f.slant) y = zadgTurn(y, normal, -f.slantAngle);
  if (f.vertical) d.verticalExtent = zadgVerticalExtent(f, hm, std::size_t(d.text.getLength()));
  double H = std::fabs(hm), L = std::fabs(lm);
  if (f.subscript || f.superscript) {
    d.origin = d.origin + y * (H * (f.subscript ? -0.25 : 0.75));
    d.size *= 0.3;
    H *= 0.3;
    L *= 0.3;
    d.width *= 0.3;
    if (Dim == 3) d.verticalExtent *= 0.3;
  }
  d.dataField = hasXAttributes(kZaDgTextFieldXAttributeId);
  d.up = y;
  d.normal = normal;
  d.xScale = style.xScale();
  const double descentRatio = d.dataField ? zadgDescentRatio(style, database()) : 0.0;
  zadgDecorations(f, upsideDown, H, L, descentRatio, d);
  return true;
}

template <int Dim>
void ZaDgTextBody<Dim>::drawScaled(ZaGiCommonDraw* draw, ZaGiGeometry& g) const {
  // An annotative text draws at the annotation scale the drawing asks for.
  double modelScale = 1.0;
  if (!zadgDrawAnnotationScale(*this, getAnnotationScaleFlag(), getAnnotationScale(), draw, modelScale)) {
    drawText(draw, g);
    return;
  }
  const double own = getAnnotationScale();
  scaleAboutJustification(modelScale / own);
  drawText(draw, g);
  scaleAboutJustification(own / modelScale);
}

template <int Dim>
bool ZaDgTextBody<Dim>::subWorldDraw(ZaGiWorldDraw* draw) const {
  // A text node turns its texts itself.
  if (getViewIndependentFlag() && std::fabs(text()->thickness()) <= kDrawZero) {
    ZaDgElementPtr owner = ownerId().openObject(ZaDg::kForRead, false);
    const auto* ownerRecord = owner.isNull() ? nullptr : dynamic_cast<const CDGElementGeneral*>(owner->impl());
    if (!ownerRecord || ownerRecord->getElementHeader().header().type != 7) return false;
  }
  drawScaled(draw, draw->geometry());
  return true;
}

template <int Dim>
void ZaDgTextBody<Dim>::subViewportDraw(ZaGiViewportDraw* draw) const {
  const ZaGeMatrix3d eye = draw->viewport().getEyeToModelTransform();
  ZaGeVector3d x = ZaGeVector3d::kXAxis, y = ZaGeVector3d::kYAxis, z = ZaGeVector3d::kZAxis;
  for (ZaGeVector3d* axis : {&x, &y, &z})
    if (!axis->transformBy(eye).isZeroLength()) axis->normalize();
  ZaGeMatrix3d turn;
  turn.setCoordSystem(ZaGePoint3d::kOrigin, x, y, z);
  const ZaGePoint3d origin = text()->m_origin;
  const ZaGeMatrix3d facing = ZaGeMatrix3d::translation(origin - ZaGePoint3d(origin).transformBy(turn)) * turn;
  ZaGiViewportGeometry& g = draw->geometry();
  g.pushModelTransform(facing);
  drawScaled(draw, g);
  g.popModelTransform();
}

template <int Dim>
bool ZaDgTextBody<Dim>::drawText(ZaGiCommonDraw* draw, ZaGiGeometry& g) const {
  ZaDgTextDrawing d;
  if (!getDrawing(d, draw->context())) return true;
  const TextExtendedFeatures& f = text()->m_features;
  ZaGiSubEntityTraits& traits = draw->subEntityTraits();
  const Record* r = text();
  ZaDgTextTraitsData memo;
  // A text with thickness is extruded: its background is an outline in
  // the traits it received, and its characters keep the fill in force.
  const bool thick = std::fabs(r->thickness()) > kDrawZero;
  ZaGeVector3d lineNormal = d.direction.crossProduct(d.up);
  if (thick && !d.background.empty() && !d.dataField) {
    std::vector<ZaGePoint3d> outline = d.background;
    if (outline.front() != outline.back()) outline.push_back(outline.front());
    g.polyline(std::int32_t(outline.size()), outline.data(), &lineNormal, -1);
  } else if (!d.background.empty()) {
    memo.setFillType(traits, kZaGiFillAlways);
    if (d.dataField)
      r->setSubItemSettings(traits, f, memo, Record::kDataFieldSetting, false, kDataFieldGrey);
    else
      r->setSubItemSettings(traits, f, memo, Record::kBackgroundSetting, false, kDataFieldGrey);
    g.polygon(std::int32_t(d.background.size()), d.background.data());
    memo.restore(traits);
  }
  ZaDgTextLine lines[] = {{d.underline, true, Record::kUnderlineSetting},
                          {d.overline, true, Record::kOverlineSetting},
                          {d.fractionBar, false, Record::kUnderlineSetting}};
  for (const ZaDgTextLine& line : lines) {
    if (line.points.empty()) continue;
    if (line.ownSymbology)
      r->setSubItemSettings(traits, f, memo, typename Record::settingType(line.setting), false, kDataFieldGrey);
    g.polyline(std::int32_t(line.points.size()), line.points.data(), &lineNormal, -1);
    memo.restore(traits);
  }
  if (!thick) memo.setFillType(traits, kZaGiFillAlways);
  ZaGiTextStyle style;
  zadgFillStyle(r->m_features, r->GetCharHeight(), r->GetCharWidth(), d.font, Dim == 3, style);
  style.setTextSize(d.size);
  if (Dim == 2 && (r->m_features.backwards || r->GetCharWidth() < 0)) style.setBackward(true);
  if (d.size < 0) style.setUpsideDown(true);
  g.text(d.origin, d.normal, d.xDir, d.text.c_str(), d.text.getLength(), false, &style);
  memo.restore(traits);
  return true;
}

template bool ZaDgTextBody<2>::getDrawing(ZaDgTextDrawing&, ZaGiContext*) const;
template bool ZaDgTextBody<3>::getDrawing(ZaDgTextDrawing&, ZaGiContext*) const;
template bool ZaDgTextBody<2>::subWorldDraw(ZaGiWorldDraw*) const;
template bool ZaDgTextBody<3>::subWorldDraw(ZaGiWorldDraw*) const;
template bool ZaDgTextBody<2>::drawText(ZaGiCommonDraw*, ZaGiGeometry&) const;
template bool ZaDgTextBody<3>::drawText(ZaGiCommonDraw*, ZaGiGeometry&) const;
template void ZaDgTextBody<2>::drawScaled(ZaGiCommonDraw*, ZaGiGeometry&) const;
template void ZaDgTextBody<3>::drawScaled(ZaGiCommonDraw*, ZaGiGeometry&) const;
template void ZaDgTextBody<2>::subViewportDraw(ZaGiViewportDraw*) const;
template void ZaDgTextBody<3>::subViewportDraw(ZaGiViewportDraw*) const;
