// The block of an arc-length dimension: extension lines, tail arcs, the
// dimension arc (whole, broken at the text, or one half), arrowheads, the
// text with its arc symbol, the leader to the measured arc and the four
// definition points, laid out by the arc-length engine in plane
// coordinates.
#include "annotation/recompute/ZaArcDimRecomputor.h"

#include <algorithm>
#include <cmath>

#include "annotation/recompute/ZaArcLenRecomputorEngine.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace za_arc_build {
constexpr double kTwoPi = 6.283185307179586;

bool zero(double v) { return !(std::fabs(v) > 1e-10); }
ZaGePoint3d flat(const ZaGePoint3d& p) { return ZaGePoint3d(p.x, p.y, 0.0); }

ZaGeVector3d turned(const ZaGeVector3d& v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return ZaGeVector3d(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

double angleOf(const ZaGeVector3d& v) {
  double a = std::atan2(v.y, v.x);
  if (a < 0.0) a += kTwoPi;
  return a;
}

/// The angle a chord of `length` takes on a circle of `radius`.
double chordAngle(double length, double radius) {
  if (!(radius > 1e-10)) return 0.0;
  return 2.0 * std::asin(std::min(1.0, length / (2.0 * radius)));
}

ZaGeVector3d unitOr(const ZaGeVector3d& v, const ZaGeVector3d& fallback) {
  const double len = v.length();
  return len > 1e-10 && std::isfinite(len) ? v / len : fallback;
}
}  // namespace za_arc_build

void ZaArcDimRecomputor::appendArc(const ZaGePoint3d& center, double radius, double start, double end,
                                   ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style, int index) const {
  namespace b = za_arc_build;
  const auto reduced = [](double a) { return a > b::kTwoPi ? a - b::kTwoPi : a; };
  ZaSmartPtr<ZaDbEntity> ent = makeDimArc(center, radius, reduced(start), reduced(end), style);
  if (index >= 0) setDimLineIndex(ent, index);
  ents.append(ent);
}

void ZaArcDimRecomputor::appendDimArc(ZaArcLenRecomputorEngine& e, ZaDimEntityArray& ents,
                                      ZaDbDimStyleTableRecord* style) {
  namespace b = za_arc_build;
  const bool sd1 = getDimsd1(style), sd2 = getDimsd2(style);
  const double s = getDimasz(style);
  const bool inside = e.m_arrowsInside, text = e.m_textInside;
  // Tail arcs carry arrowheads that point in from outside.
  if (!inside && !getDimsoxd(style) && e.m_radius > 1e-10) {
    const double tail = b::chordAngle(2.0 * s, e.m_radius);
    appendArc(e.m_dimArcCenter, e.m_radius, e.m_angle1 - tail, e.m_angle1, ents, style, 3);
    appendArc(e.m_dimArcCenter, e.m_radius, e.m_angle2, e.m_angle2 + tail, ents, style, 3);
  }
  bool suppressed = sd1 && sd2 && !text;
  int mode = e.m_breakAtText ? 2 : 1;
  if (!inside) {
    if (getDimtofl(style)) mode = 1;
    else suppressed = true;
  }
  const double a1 = e.m_angle1, a2 = e.m_angle1 + e.m_sweep;
  const double a1p = a1 + (inside ? b::chordAngle(e.m_arrowSize1, e.m_radius) : 0.0);
  const double a2p = a2 - (inside ? b::chordAngle(e.m_arrowSize2, e.m_radius) : 0.0);
  if (suppressed) return;
  double g1 = e.m_gapAngle1, g2 = e.m_gapAngle2;
  if (!e.m_breakAtText) {
    const double at = b::angleOf(e.m_textPosition - e.m_dimArcCenter);
    const double half = b::chordAngle(e.textWidth(), e.m_radius) / 2;
    g1 = at - half;
    g2 = at + half;
  }
  // The text's angles taken into the range of a1..a2 (a text just before
  // a1 stays before it).
  const double half = (g2 - g1) / 2;
  double mid = a1 + std::fmod(std::fmod((g1 + g2) / 2 - a1, b::kTwoPi) + b::kTwoPi, b::kTwoPi);
  if (mid - a1 > (e.m_sweep + b::kTwoPi) / 2) mid -= b::kTwoPi;
  g1 = mid - half;
  g2 = mid + half;
  if ((sd1 || sd2) && text) {
    if (!sd1) appendArc(e.m_dimArcCenter, e.m_radius, a1p, mode == 2 ? g1 : g2, ents, style, 3);
    else if (!sd2) appendArc(e.m_dimArcCenter, e.m_radius, mode == 2 ? g2 : g1, a2p, ents, style, 3);
    return;
  }
  if (mode == 1) {
    appendArc(e.m_dimArcCenter, e.m_radius, inside ? a1p : a1, inside ? a2p : a2, ents, style, 3);
  } else {
    appendArc(e.m_dimArcCenter, e.m_radius, a1p, std::max(a1p, g1), ents, style, 3);
    appendArc(e.m_dimArcCenter, e.m_radius, std::min(a2p, g2), a2p, ents, style, 3);
  }
  // Both halves are drawn, so both arrowheads are.
  if (!text && mode == 1) {
    style->dimStyleImpl()->m_vars.setDimsd1(false);
    style->dimStyleImpl()->m_vars.setDimsd2(false);
  }
}

void ZaArcDimRecomputor::appendArcSymbol(ZaArcLenRecomputorEngine& e, ZaDbMText* text, ZaDimEntityArray& ents,
                                         ZaDbDimStyleTableRecord* style) const {
  // The symbol's size follows the text's measured height H and width W;
  // it is laid out beside the unturned text and turned with it.
  const double nominal = text->textHeight();
  if (!(nominal > 0.0) || !std::isfinite(nominal)) return;
  const double hh = e.m_textHeight > 0.0 ? e.m_textHeight : nominal;
  const bool inspectionParts = m_inspection && (m_inspectionFrame & 0x30) != 0;
  const double ww = e.m_textWidth - (inspectionParts ? hh : 0.0);
  const ZaGeVector3d x = text->direction(), y(-x.y, x.x, 0.0);
  const ZaGePoint3d at = text->location();
  const double rot = za_arc_build::angleOf(x);
  ZaGePoint3d center;
  double radius = 0.0, start = 0.0, end = 0.0;
  if (m_arcSymbolType == 0) {
    // A half circle of 0.8 H before the text, open downwards.
    const double d = (inspectionParts ? 0.7 : 0.2) * hh;
    radius = 0.8 * hh;
    center = at - x * (ww / 2 + d + radius) + y * (-hh / 2 + (hh - radius) / 2);
    start = rot;
    end = rot + M_PI;
  } else {
    // A flat arc of about 87 degrees over the text.
    radius = 1.0875 * hh;
    center = at + y * (hh / 80);
    start = rot + 0.809784;
    end = rot + 2.33181;
  }
  if (!ZaDbArc::desc()) throw ZaError(ZaString(L"ZaDbZaDbArcis not loaded"));
  ZaSmartPtr<ZaDbArc> arc = ZaDbArc::createObject();
  if (!arc) throw ZaError(eNotThatKindOfClass);
  arc->setDatabaseDefaults(m_database, false);
  arc->setLineWeight(getDimlwd(style), true);
  arc->setColor(text->color(), true);
  arc->setTransparency(m_transparency, true);
  arc->setCenter(ZaGePoint3d(center.x, center.y, 0.0));
  arc->setRadius(radius);
  arc->setStartAngle(std::fmod(start, za_arc_build::kTwoPi));
  arc->setEndAngle(std::fmod(end, za_arc_build::kTwoPi));
  ents.append(ZaSmartPtr<ZaDbEntity>(arc.get()));
}

void ZaArcDimRecomputor::appendArcLeader(ZaArcLenRecomputorEngine& e, ZaDbMText* text, ZaDimEntityArray& ents,
                                         ZaDbDimStyleTableRecord* style) {
  namespace b = za_arc_build;
  if (!m_hasLeader || !(e.m_sweep > M_PI / 2) || !(e.m_radius > e.m_arcRadius)) return;
  const ZaGeVector3d x = text->direction(), y(-x.y, x.x, 0.0);
  const ZaGePoint3d at = text->location();
  const double hw = e.textWidth() / 2, hh = e.textHeight() / 2;
  const ZaGePoint3d sides[4] = {at - x * hw, at + y * hh, at + x * hw, at - y * hh};
  const ZaGePoint3d& c = e.m_dimArcCenter;
  ZaGePoint3d s0 = sides[0];
  for (const ZaGePoint3d& p : sides)
    if (p.distanceTo(c) < s0.distanceTo(c)) s0 = p;
  const ZaGeVector3d u = b::unitOr(c - at, -e.m_middleDir);
  const double g = getDimgap(style);
  if (g < -1e-10) s0 -= u * g;
  const ZaGePoint3d end = s0 + u * (e.m_radius - e.m_arcRadius);
  ents.append(makeDimLine(s0, end, style));
  buildArrow1(end, b::unitOr(s0 - end, u), ents, style);
}

// The inspection frame with the value, label and rate side by side; the
// text keeps its laid-out place for what follows.
void ZaArcDimRecomputor::appendInspectionTexts(ZaArcLenRecomputorEngine& e, ZaSmartPtr<ZaDbMText>& text,
                                               ZaSmartPtr<ZaDbMText>& label, ZaSmartPtr<ZaDbMText>& rate,
                                               ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) const {
  const ZaGePoint3d kept = e.m_textPosition;
  makeInspectionFrame(style, &e, ents);
  if (text) {
    text->setLocation(e.m_textPosition);
    ents.append(ZaSmartPtr<ZaDbEntity>(text.get()));
  }
  const auto place = [&](ZaSmartPtr<ZaDbMText>& t, const ZaGePoint3d& at) {
    if (!t) return;
    t->setLocation(at);
    t->setDirection(e.m_textDirection);
    ents.append(ZaSmartPtr<ZaDbEntity>(t.get()));
  };
  place(label, e.m_labelPosition);
  place(rate, e.m_ratePosition);
  e.m_textPosition = kept;
}

void ZaArcDimRecomputor::buildDimension(ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) {
  namespace b = za_arc_build;
  ZaArcLenRecomputorEngine e;
  e.m_centerPoint = m_centerPoint;
  e.m_arcPoint = m_arcPoint;
  e.m_defPoint1 = m_xLine1Point;
  e.m_defPoint2 = m_xLine2Point;
  e.transformBy(ZaGeMatrix3d::worldToPlane(m_normal));
  const ZaGeMatrix3d toWorld = ZaGeMatrix3d::planeToWorld(m_normal);
  getUCS(e.m_ucsXAxis, e.m_ucsYAxis);
  e.setTextParams(getDimjust(style), unsigned(std::max<short>(getDimtad(style), 0)), getDimgap(style));
  ZaSmartPtr<ZaDbMText> text = createTextEntityForDimGraphic(style);
  ZaRecomputorEngine::joinLowerText(text.get());
  ZaSmartPtr<ZaDbMText> label, rate;
  if (m_inspection) {
    e.setInspection(m_inspectionFrame & 0x10, m_inspectionFrame & 0x20, (m_inspectionFrame & 0x03) != 0);
    createInspectionEntitisForDimGraphic(label, rate, style);
  }
  const int tmove = getDimtmove(style);
  if (m_userDefTextPos && tmove == 0) {
    e.m_textPosition = b::flat(m_textPosition);
    e.m_userDefTextPos = true;
    e.calcDimArcPoint();
    m_arcPoint = toWorld * ZaGePoint3d(e.m_arcPoint.x, e.m_arcPoint.y, m_textPosition.z);
  }
  e.m_arcSymbolType = m_arcSymbolType;
  e.calcExtLinePoints();
  const double s = getDimasz(style);
  const ZaDbObjectId b1 = getDimsah(style) ? getDimblk1(style) : getDimblk(style);
  const ZaDbObjectId b2 = getDimsah(style) ? getDimblk2(style) : getDimblk(style);
  e.setAszParams(toExtend(b1) ? 0 : s, toExtend(b2) ? 0 : s, s, m_arrowFirstIsFlipped, m_arrowSecondIsFlipped);
  e.m_dimtih = getDimtih(style);
  e.m_dimtoh = getDimtoh(style);
  e.m_dimtvp = getDimtvp(style);

  e.m_hasTextRotation = !b::zero(m_textRotation);
  if (e.m_hasTextRotation) e.m_textDirection = b::turned(e.m_ucsXAxis, m_textRotation);
  e.calcTextExtents(text.get(), false, false);
  if (m_inspection) e.calcInspectionExtents(label.get(), rate.get(), true);
  // The symbol before the text takes room on the dimension arc.
  const double symbolWidth = text && m_arcSymbolType == 0 ? 1.6 * e.m_textHeight : 0.0;
  e.placeTextAndArrows(bool(text));
  if (m_userDefTextPos) {
    e.m_textPosition = b::flat(m_textPosition);
    if (!e.m_hasTextRotation) e.m_textDirection = e.m_ucsXAxis;
    e.m_breakAtText = false;
  } else {
    m_textPosition.x = e.m_textPosition.x;
    m_textPosition.y = e.m_textPosition.y;
  }
  if (text) {
    text->setDirection(e.m_textDirection);
    text->setLocation(e.m_textPosition);
  }
  // A moved text with DIMTMOVE 1 gets a leader to the middle of the arc.
  if (text && m_userDefTextPos && tmove == 1 && e.m_textPosition.distanceTo(e.m_middlePoint) > e.textWidth() / 2) {
    const double side = (e.m_middlePoint - e.m_textPosition).dotProduct(e.m_textDirection) >= 0 ? 1.0 : -1.0;
    const ZaGePoint3d landing = e.m_textPosition + e.m_textDirection * (side * e.textWidth() / 2);
    ZaSmartPtr<ZaDbEntity> line = makeDimLine(landing, e.m_middlePoint, style);
    setDimLineIndex(line, 3);
    ents.append(line);
  }
  // The break at the text leaves room for the symbol on either side.
  e.m_textWidth += 2.0 * symbolWidth;
  e.intersectTextBoxWithDimArc();
  e.m_textWidth -= 2.0 * symbolWidth;

  ZaGeVector3d d1 = e.m_extLine1Dir, d2 = e.m_extLine2Dir;
  if (e.m_sweep < M_PI / 2) d1 = d2 = b::unitOr(e.m_middlePoint - e.m_dimArcCenter, d1);
  if (buildExtLine1(e.m_defPoint1, e.m_dimLinePoint1, ents, style, 0, d1)) setDimLineIndex(ents.last(), 0);
  if (buildExtLine2(e.m_defPoint2, e.m_dimLinePoint2, ents, style, 0, d2)) setDimLineIndex(ents.last(), 1);
  appendDimArc(e, ents, style);
  if (e.m_arrowsInside || !getDimsoxd(style)) {
    buildArrow1(e.m_arrow1Point, e.m_arrow1Dir, ents, style);
    buildArrow2(e.m_arrow2Point, e.m_arrow2Dir, ents, style);
  }
  if (m_inspection) {
    appendInspectionTexts(e, text, label, rate, ents, style);
  } else if (text) {
    if (m_bgrndTxtFlags != 0 && (m_arcSymbolType == 0 || m_arcSymbolType == 1)) {
      const bool metric = m_database && ZaDbDatabaseImpl::getImpl(m_database)->getMEASUREMENT() != ZaDb::kEnglish;
      const double f = m_arcSymbolType == 0 ? (metric ? -1.1 : -1.25) : (metric ? -2.2 : -2.5);
      text->setBackgroundScaleFactor(f);
    }
    ents.append(ZaSmartPtr<ZaDbEntity>(text.get()));
    buildBoundaryBox(style, text.get(), ents);
  }
  if (text && (m_arcSymbolType == 0 || m_arcSymbolType == 1)) appendArcSymbol(e, text.get(), ents, style);
  if (text) appendArcLeader(e, text.get(), ents, style);
  e.correctDimArcPoint();
  m_arcPoint = toWorld * ZaGePoint3d(e.m_arcPoint.x, e.m_arcPoint.y, m_textPosition.z);
  if (text) {
    const int a = m_textAttachment >= 1 && m_textAttachment <= 9 ? m_textAttachment : ZaDbMText::kMiddleCenter;
    text->setAttachmentMovingLocation(ZaDbMText::AttachmentPoint(a));
  }
  appendDefPoint(b::flat(ZaGeMatrix3d::worldToPlane(m_normal) * m_centerPoint), ents);
  appendDefPoint(e.m_defPoint1, ents);
  appendDefPoint(e.m_defPoint2, ents);
  appendDefPoint(e.m_arcPoint, ents);
}
