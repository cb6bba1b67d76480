// The block of an arc-length dimension: extension lines, tail arcs, the
// dimension arc (whole, broken at the text, or one half), arrowheads, the
// text with its arc symbol, the leader to the measured arc and the four
// definition points, laid out by the arc-length engine in plane
// coordinates.
#include "annotation/recompute/ZaArcDimRecomputor.h"

#include <algorithm>
#include <cmath>

#include "ZaAngularEngineMath.h"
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

// Adds one piece of arc to the block. A negative `index` leaves the entity without a
// dimension-line index, and a zero, negative, NaN or infinite radius adds nothing, so callers pass
// layout results straight in without testing them.
void ZaArcDimRecomputor::appendArc(const ZaGePoint3d& center, double radius, double start, double end,
                                   ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style, int index) const {
  namespace b = za_arc_build;
  if (!(radius > 1e-10) || !std::isfinite(radius)) return;
  // Brings an angle of either sign and of more than one turn back into a single turn: -0.5 becomes
  // about 5.783, and 7.0 becomes about 0.717.
  const auto reduced = [](double a) {
    a = std::fmod(a, b::kTwoPi);
    return a < 0 ? a + b::kTwoPi : a;
  };
  ZaSmartPtr<ZaDbEntity> ent = makeDimArc(center, radius, reduced(start), reduced(end), style);
  if (index >= 0) setDimLineIndex(ent, index);
  ents.append(ent);
}

void ZaArcDimRecomputor::appendLine(const ZaGePoint3d& a, const ZaGePoint3d& b, ZaDimEntityArray& ents,
                                    ZaDbDimStyleTableRecord* style, int index) const {
  ZaSmartPtr<ZaDbEntity> line = makeDimLine(a, b, style);
  if (index >= 0) setDimLineIndex(line, index);
  ents.append(line);
}

// Text placement: where the user put it, on the arc's middle by the
// layout rules, or (no text) only the arrowheads' fit.
void ZaArcDimRecomputor::placeArcText(ZaArcLenRecomputorEngine& e, ArcTexts& t, ZaDbDimStyleTableRecord* style) {
  namespace a = za_angular_math;
  ZaDbMText* text = t.text.get();
  const bool turned = !a::zero(m_textRotation);
  const ZaGeVector3d rotated = a::rot(e.m_ucsXAxis, std::isfinite(m_textRotation) ? m_textRotation : 0.0);
  // The value text is measured before the label and rate. Both branches below set the user's
  // direction first where they need it, then call this.
  const auto measure = [&] {
    e.calcTextExtents(text, false);
    if (m_inspection) e.calcInspectionExtents(t.label.get(), t.rate.get(), true);
  };
  // A position chosen by the user skips the DIMATFIT fitting further down: the engine starts from
  // that point, adjusts it by the DIMTMOVE rule, and only checkArrowsPlace may still change the
  // side of the arrowheads.
  if (m_userDefTextPos) {
    e.m_textPosition = a::flat(m_textPosition);
    e.m_userDefTextPos = true;
    e.m_hasTextRotation = turned;
    if (text) {
      text->setDirection(rotated);
      e.m_textRotation = a::angleOf(rotated);
      measure();
    }
    e.adjustUserDefText(t.tmove, getDimasz(style), getDimexe(style));
    if (text) {
      // The user's rotation wins over whatever direction the adjustment left in the engine, so it
      // is put back before the direction reaches the text.
      if (turned) e.m_textDirection = rotated;
      text->setDirection(e.m_textDirection);
      text->setLocation(e.m_textPosition);
    }
    e.checkArrowsPlace();
    return;
  }
  if (!text) {
    e.layOutWithoutText();
    return;
  }
  e.placeTextAtMiddle(text);
  measure();
  if (turned) {
    text->setDirection(rotated);
    e.m_textRotation = a::angleOf(rotated);
    e.m_hasTextRotation = true;
  }
  // Negative style values count as 0. Without the clamp the cast would turn -1 into a huge
  // unsigned number.
  const unsigned atfit = unsigned(std::max<short>(getDimatfit(style), 0));
  const bool tix = getDimtix(style);
  e.withSymbolBox([&] { e.adjustTextAndArrowsPlace(atfit, tix); });
  e.adjustTextLocation(t.tmove, getDimexe(style));
  if (turned) e.m_textDirection = rotated;
  text->setDirection(e.m_textDirection);
  text->setLocation(e.m_textPosition);
  // Only x and y are written back. The old z stays, because buildDimension uses it as the
  // elevation of the arc point it stores.
  m_textPosition.x = e.m_textPosition.x;
  m_textPosition.y = e.m_textPosition.y;
}

// Tails, then the dimension arc: whole, split at the text, one half of it
// beside the text, or none.
void ZaArcDimRecomputor::appendDimArc(ZaArcLenRecomputorEngine& e, ArcTexts& t, ZaDimEntityArray& ents,
                                      ZaDbDimStyleTableRecord* style) {
  const bool sd1 = getDimsd1(style), sd2 = getDimsd2(style);
  // Both halves suppressed hides the arc only while the text is not inside. With the text inside
  // nothing is drawn either, but there it is because neither `piece` call in the one-half branch
  // applies.
  bool hidden = sd1 && sd2 && !e.m_textInside;
  e.applyFlipArrows();
  e.calcDirectionArrows();
  e.addTailDimLineArc(getDimasz(style), getDimsoxd(style));
  if (e.m_hasTailArc1) appendArc(e.m_arcCenter, e.m_arcRadius, e.m_tail1Start, e.m_tail1End, ents, style, 3);
  if (e.m_hasTailArc2) appendArc(e.m_arcCenter, e.m_arcRadius, e.m_tail2Start, e.m_tail2End, ents, style, 3);
  // With the arrowheads outside, DIMTOFL decides: on, the arc is drawn in one part; off, it is
  // hidden. The tails added above stay in either case.
  if (!e.m_arrowsInside) {
    if (getDimtofl(style)) e.m_dimLineParts = 1;
    else hidden = true;
  }
  // Text moved away with a leader or text line leaves no gap to break the arc at, so the arc
  // becomes whole. This overrides the hiding decided above and therefore has to come after it.
  if (t.tmove == 1 && (e.m_hasLeader || e.m_hasTextLine)) {
    e.m_dimLineParts = 1;
    hidden = false;
  }
  // Runs before the early return, so the engine is prepared even when no arc is drawn.
  e.prepareDimArc();
  if (hidden) return;
  const bool whole = e.m_dimLineParts == 1;
  const auto piece = [&](double from, double to) { appendArc(e.m_arcCenter, e.m_arcRadius, from, to, ents, style, 3); };
  // Only one half is wanted. A whole arc runs on to the far edge of the text, while a broken one
  // stops at the near edge: with the text from 1.0 to 1.4 and DIMSD2 set, the piece ends at 1.4
  // when whole and at 1.0 when broken.
  if ((sd1 || sd2) && e.m_textInside) {
    e.calcTextAngles();
    if (!sd1) piece(e.m_arcStartAngle, whole ? e.m_textEndAngle : e.m_textStartAngle);
    else if (!sd2) piece(whole ? e.m_textStartAngle : e.m_textEndAngle, e.m_arcEndAngle);
  } else if (whole && e.m_arrowsInside) {
    piece(e.m_arcStartAngle, e.m_arcEndAngle);
  } else if (whole) {
    piece(e.m_startAngle, e.m_endAngle);
  } else {
    piece(e.m_arcStartAngle, e.m_textBreakStartAngle);
    piece(e.m_textBreakEndAngle, e.m_arcEndAngle);
  }
  // Both halves are drawn, so both arrowheads are.
  if (!e.m_textInside && whole) {
    // This changes the caller's style object itself, so the calls that follow with the same style
    // see both flags cleared. The early return for a hidden arc skips it.
    style->dimStyleImpl()->m_vars.setDimsd1(false);
    style->dimStyleImpl()->m_vars.setDimsd2(false);
  }
}

// Draws the symbol the engine has shaped for the text. The arc is rebuilt from the final text
// position and direction, so this must follow the text placement.
void ZaArcDimRecomputor::appendArcSymbol(ZaArcLenRecomputorEngine& e, ZaDbMText* text, ZaDimEntityArray& ents,
                                         ZaDbDimStyleTableRecord* style) const {
  e.fitArcParam(text);
  const ZaGeCircArc2d& s = e.m_arcSymbol;
  const double radius = s.radius();
  // A text without height gives a symbol of radius 0, as does a symbol type the engine doesn't
  // know, and both end here with nothing added.
  if (!(radius > 0.0) || !std::isfinite(radius)) return;
  if (!ZaDbArc::desc()) throw ZaError(ZaString(L"ZaDbZaDbArcis not loaded"));
  ZaSmartPtr<ZaDbArc> arc = ZaDbArc::createObject();
  if (!arc) throw ZaError(eNotThatKindOfClass);
  arc->setDatabaseDefaults(m_database, false);
  arc->setLineWeight(getDimlwd(style), true);
  // The symbol follows the colour of the text but takes its line weight from the dimension line.
  arc->setColor(text->color(), true);
  arc->setTransparency(m_transparency, true);
  arc->setCenter(ZaGePoint3d(s.center().x, s.center().y, e.m_arcCenter.z));
  arc->setRadius(radius);
  arc->setStartAngle(std::fmod(s.startAngFromXAxis(), za_arc_build::kTwoPi));
  arc->setEndAngle(std::fmod(s.endAngFromXAxis(), za_arc_build::kTwoPi));
  ents.append(ZaSmartPtr<ZaDbEntity>(arc.get()));
}

// The inspection frame with the value, label and rate side by side; the
// text keeps its laid-out place for what follows.
void ZaArcDimRecomputor::appendInspectionTexts(ZaArcLenRecomputorEngine& e, ZaSmartPtr<ZaDbMText>& text,
                                               ZaSmartPtr<ZaDbMText>& label, ZaSmartPtr<ZaDbMText>& rate,
                                               ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) const {
  // makeInspectionFrame is handed the engine, and the three positions are read from it only
  // afterwards, so the frame must be made first. The saved position goes back at the end because
  // the leader to the measured arc is built from it.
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

// The leader from the text to the measured arc, for arcs of more than 90
// degrees with the dimension arc outside the measured one.
void ZaArcDimRecomputor::appendArcLeader(ZaArcLenRecomputorEngine& e, ZaDbMText* text, ZaDimEntityArray& ents,
                                         ZaDbDimStyleTableRecord* style) {
  namespace a = za_angular_math;
  if (!m_hasLeader || !(e.m_angle > M_PI / 2) || !(e.m_arcRadius > e.m_defRadius)) return;
  const ZaGePoint3d at = a::flat(e.m_textPosition);
  // Half sizes of the text box, whose rotation is read from the text entity. The four points below
  // are the middles of its left, top, right and bottom sides, turned about the text position.
  const double hw = e.textWidthG(true) / 2, hh = e.textHeightG(true) / 2, rot = a::angleOf(text->direction());
  const ZaGePoint3d sides[4] = {a::rot(ZaGePoint3d(at.x - hw, at.y, 0), rot, at),
                                a::rot(ZaGePoint3d(at.x, at.y + hh, 0), rot, at),
                                a::rot(ZaGePoint3d(at.x + hw, at.y, 0), rot, at),
                                a::rot(ZaGePoint3d(at.x, at.y - hh, 0), rot, at)};
  const ZaGePoint3d& c = e.m_arcCenter;
  // The leader starts at the side whose middle lies nearest to the arc centre.
  ZaGePoint3d s0 = sides[0];
  for (const ZaGePoint3d& p : sides)
    if (p.distanceTo(c) < s0.distanceTo(c)) s0 = p;
  // Points from the text to the centre. A text lying exactly on the centre has no such direction,
  // so the reversed middle vector is used.
  const ZaGeVector3d u = a::zeroLength(c - at) ? -e.m_middleVector : a::unit(c - at);
  const double lift = e.m_arcRadius - e.m_defRadius;
  // Moving by the difference of the radii takes a text centred on the dimension arc onto the
  // measured arc: with radii 10 and 7 the lift is 3, and the end lies 7 from the centre.
  ZaGePoint3d end = at + u * lift;
  if (e.m_dimLineParts == 1 && e.m_textInside) {
    const double g = getDimgap(style);
    // A negative gap means framed text. Subtracting `u * g` then moves the start towards the
    // centre by the size of the gap, 0.2 for a gap of -0.2, so the leader begins at the frame and
    // not inside it.
    if (g < -1e-10) s0 -= u * g;
    end = s0 + u * lift;
  }
  appendLine(s0, end, ents, style, -1);
  // The tip sits at the measured arc and the direction runs back along the leader. A leader of no
  // length falls back to `u`.
  buildArrow1(end, a::zeroLength(s0 - end) ? u : a::unit(s0 - end), ents, style);
}

// Lays out and builds the whole block. The engine works in the plane of the dimension, and each
// stage reads what earlier ones left in it, so the order of calls matters. The arc point and the
// text position may be changed on the recomputor as well.
void ZaArcDimRecomputor::buildDimension(ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) {
  namespace a = za_angular_math;
  ZaArcLenRecomputorEngine e;
  e.m_centerPoint = m_centerPoint;
  e.m_arcPoint = m_arcPoint;
  e.m_defPoint1 = m_xLine1Point;
  e.m_defPoint2 = m_xLine2Point;
  // The centre, arc and definition points must all be set before this call, as it takes them into
  // the plane together. The text position is not converted here; it is used as plane coordinates
  // directly.
  e.transformBy(ZaGeMatrix3d::worldToPlane(m_normal));
  const ZaGeMatrix3d toWorld = ZaGeMatrix3d::planeToWorld(m_normal);
  getUCS(e.m_ucsXAxis, e.m_ucsYAxis);
  const double gap = getDimgap(style);
  e.setTextParams(getDimjust(style), unsigned(std::max<short>(getDimtad(style), 0)), gap);
  // A negative gap is the sign for a frame around the text.
  e.m_textFrame = gap < 0;
  ArcTexts t;
  t.tmove = unsigned(std::max<short>(getDimtmove(style), 0));
  t.text = createTextEntityForDimGraphic(style);
  // The text never splits at "\X": the code becomes a paragraph break.
  e.createXText(t.text.get(), int(t.tmove), true, 0.1, false);
  if (m_inspection) {
    // Only bits of the frame setting are tested: 0x12, for example, gives true for 0x10, false for
    // 0x20 and true for the last argument.
    e.setInspection(m_inspectionFrame & 0x10, m_inspectionFrame & 0x20, (m_inspectionFrame & 0x03) != 0);
    createInspectionEntitisForDimGraphic(t.label, t.rate, style);
  }
  // With DIMTMOVE 0 the dimension arc follows the text the user moved. The arc point has to be
  // recomputed here, before calcExtLinePoints lays out the lines and the radius from it.
  if (m_userDefTextPos && t.tmove == 0) {
    e.m_textPosition = a::flat(m_textPosition);
    e.m_userDefTextPos = true;
    e.calcDimArcPoint();
    m_arcPoint = toWorld * ZaGePoint3d(e.m_arcPoint.x, e.m_arcPoint.y, m_textPosition.z);
  }
  e.m_arcSymbolType = m_arcSymbolType;
  e.calcExtLinePoints();
  e.calcExtLineAngles();
  const double s = getDimasz(style);
  const ZaDbObjectId b1 = getDimsah(style) ? getDimblk1(style) : getDimblk(style);
  const ZaDbObjectId b2 = getDimsah(style) ? getDimblk2(style) : getDimblk(style);
  // An arrowhead block for which toExtend holds passes a size of 0 for its own side, while the
  // third argument keeps the full size.
  e.setAszParams(toExtend(b1) ? 0 : s, toExtend(b2) ? 0 : s, s, m_arrowFirstIsFlipped, m_arrowSecondIsFlipped);
  e.m_dimtih = getDimtih(style);
  e.m_dimtoh = getDimtoh(style);
  e.m_dimtvp = getDimtvp(style);
  placeArcText(e, t, style);
  // The text leader has two legs, the second ending at the middle of the dimension arc.
  if (e.m_hasLeader) {
    appendLine(e.m_leaderPoint1, e.m_leaderPoint2, ents, style, 3);
    appendLine(e.m_leaderPoint2, e.m_arcMidPoint, ents, style, 3);
  }
  if (e.m_hasTextLine) appendLine(e.m_textLineStart, e.m_textLineEnd, ents, style, 3);
  if (t.text) {
    // Measured again because the placement may have turned the text. Its final rotation is needed
    // by the intersection with the arc below.
    e.calcTextExtents(t.text.get(), true);
    e.m_textRotation = a::angleOf(t.text->direction());
  } else {
    e.m_textOnDimLine = false;
  }
  e.intersectTextBoxWithDimArc(true);
  ZaGeVector3d d1 = e.m_extLine1Dir, d2 = e.m_extLine2Dir;
  const ZaGeVector3d toMiddle = e.m_arcMidPoint - e.m_arcCenter;
  // Below 90 degrees the two extension lines run parallel to the bisector instead of along the
  // radii, matching the points calcExtLinePoints found.
  if (e.m_angle < M_PI / 2) d1 = d2 = a::zeroLength(toMiddle) ? d1 : a::unit(toMiddle);
  // The index is set only when a line was really added; otherwise `ents.last()` would be some
  // other entity.
  if (buildExtLine1(e.m_defPoint1, e.m_dimLinePoint1, ents, style, 0, d1)) setDimLineIndex(ents.last(), 0);
  if (buildExtLine2(e.m_defPoint2, e.m_dimLinePoint2, ents, style, 0, d2)) setDimLineIndex(ents.last(), 1);
  appendDimArc(e, t, ents, style);
  // DIMSOXD drops the arrowheads only when they lie outside.
  if (e.m_arrowsInside || !getDimsoxd(style)) {
    buildArrow1(e.m_arrow1Point, e.m_arrow1Dir, ents, style);
    buildArrow2(e.m_arrow2Point, e.m_arrow2Dir, ents, style);
  }
  appendArcTexts(e, t, ents, style);
  e.correctDimArcPoint();
  m_arcPoint = toWorld * ZaGePoint3d(e.m_arcPoint.x, e.m_arcPoint.y, m_textPosition.z);
  if (t.text) {
    // Values outside 1 to 9 fall back to middle centre. The attachment changes last, since the
    // steps above treat the text position as the middle of the box; the entity already in the
    // block is the same object.
    const int att = m_textAttachment >= 1 && m_textAttachment <= 9 ? m_textAttachment : ZaDbMText::kMiddleCenter;
    t.text->setAttachmentMovingLocation(ZaDbMText::AttachmentPoint(att));
  }
  appendDefPoint(a::flat(ZaGeMatrix3d::worldToPlane(m_normal) * m_centerPoint), ents);
  appendDefPoint(e.m_defPoint1, ents);
  appendDefPoint(e.m_defPoint2, ents);
  appendDefPoint(e.m_arcPoint, ents);
}

// The texts (in an inspection frame, or with the box a framed text asks
// for), the arc-length symbol and the leader to the measured arc.
void ZaArcDimRecomputor::appendArcTexts(ZaArcLenRecomputorEngine& e, ArcTexts& t, ZaDimEntityArray& ents,
                                        ZaDbDimStyleTableRecord* style) {
  if (m_inspection) {
    appendInspectionTexts(e, t.text, t.label, t.rate, ents, style);
  } else if (t.text) {
    if (m_bgrndTxtFlags != 0 && (m_arcSymbolType == 0 || m_arcSymbolType == 1)) {
      // Without a database the English factors apply.
      const bool metric = m_database && ZaDbDatabaseImpl::getImpl(m_database)->getMEASUREMENT() != ZaDb::kEnglish;
      const double f = m_arcSymbolType == 0 ? (metric ? -1.1 : -1.25) : (metric ? -2.2 : -2.5);
      t.text->setBackgroundScaleFactor(f);
    }
    ents.append(ZaSmartPtr<ZaDbEntity>(t.text.get()));
    buildBoundaryBox(style, t.text.get(), ents);
  }
  // Without a text there is neither symbol nor leader, as both take their place from it.
  if (!t.text) return;
  if (m_arcSymbolType == 0 || m_arcSymbolType == 1) appendArcSymbol(e, t.text.get(), ents, style);
  appendArcLeader(e, t.text.get(), ents, style);
}
