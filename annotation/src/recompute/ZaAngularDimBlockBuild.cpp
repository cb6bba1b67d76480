// The blocks of 3-point and 2-line angular dimensions: leader and text
// line, extension lines, tail arcs, the dimension arc whole or in pieces,
// arrowheads, the text, the extension arc and the definition points, laid
// out by the angular engines in plane coordinates.
#include <cmath>

#include "ZaAngularEngineMath.h"
#include "annotation/recompute/ZaAngularDimRecomputor.h"
#include "annotation/recompute/ZaAngularRecomputorEngine.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace za_angular_build {
// Builds the drawn parts of 3-point and 2-line angular dimensions. Each buildDimension flattens
// its points into the dimension plane, fills an angular engine and runs the same shared steps on
// it, with a BuildState carrying the text, the inspection texts and the text movement mode between
// them. Order matters: the texts and arrow sizes come first, placeText decides the fit, and
// appendLeader, appendArcs and appendRest read the flags it leaves. At the end the arc point goes
// back to the recomputor in world coordinates.
ZaGeVector3d turnedX(const ZaGeVector3d& x, double rotation) { return za_angular_math::rot(x, rotation); }
/// An angle brought into [0, 2pi).
double reduced(double a) {
  // fmod keeps the sign of its argument, so -450 degrees becomes -90 and is then raised to 270.
  a = std::fmod(a, za_angular_math::kTwoPi);
  return a < 0 ? a + za_angular_math::kTwoPi : a;
}
}  // namespace za_angular_build

// The engine works at height zero, so the height is taken from m_textPosition, which is held in
// plane coordinates.
ZaGePoint3d Za3PointAngularDimRecomputor::worldArcPoint(const ZaAngularRecomputorEngine& e) const {
  return ZaGeMatrix3d::planeToWorld(m_normal) * ZaGePoint3d(e.m_arcPoint.x, e.m_arcPoint.y, m_textPosition.z);
}

void Za3PointAngularDimRecomputor::appendLine(const ZaGePoint3d& a, const ZaGePoint3d& b, ZaDimEntityArray& ents,
                                              ZaDbDimStyleTableRecord* style) {
  ZaSmartPtr<ZaDbEntity> line = makeDimLine(a, b, style);
  setDimLineIndex(line, 3);
  ents.append(line);
}

void Za3PointAngularDimRecomputor::appendArc(ZaAngularRecomputorEngine& e, double from, double to,
                                             ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style, bool indexed) {
  namespace b = za_angular_build;
  // Written as a negated comparison so that a NaN radius is refused along with a tiny one; such an
  // arc is left out silently.
  if (!(e.m_arcRadius > 1e-10) || !std::isfinite(e.m_arcRadius)) return;
  // Reduced ends may come out in descending order: an arc from -10 to 10 degrees is passed as 350
  // to 10.
  ZaSmartPtr<ZaDbEntity> ent = makeDimArc(e.m_arcCenter, e.m_arcRadius, b::reduced(from), b::reduced(to), style);
  if (indexed) setDimLineIndex(ent, 3);
  ents.append(ent);
}

void Za3PointAngularDimRecomputor::setArrows(ZaAngularRecomputorEngine& e, ZaDbDimStyleTableRecord* style) {
  const ZaDbObjectId b1 = getDimsah(style) ? getDimblk1(style) : getDimblk(style);
  const ZaDbObjectId b2 = getDimsah(style) ? getDimblk2(style) : getDimblk(style);
  const double asz = getDimasz(style);
  e.setAszParams(toExtend(b1) ? 0.0 : asz, toExtend(b2) ? 0.0 : asz, asz, m_arrowFirstIsFlipped,
                 m_arrowSecondIsFlipped);
  e.m_dimtih = getDimtih(style);
  e.m_dimtoh = getDimtoh(style);
  e.m_dimtvp = getDimtvp(style);
}

void Za3PointAngularDimRecomputor::makeTexts(ZaAngularRecomputorEngine& e, BuildState& b,
                                             ZaDbDimStyleTableRecord* style) {
  b.text = createTextEntityForDimGraphic(style);
  e.createXText(b.text.get(), int(b.tmove), m_userDefTextPos, m_textRotation, true);
  if (!m_inspection) return;
  // Bits 0x10 and 0x20 go in separately and the two lowest bits as one flag, so a frame value of
  // 0x12 passes true, false, true.
  e.setInspection(m_inspectionFrame & 0x10, m_inspectionFrame & 0x20, (m_inspectionFrame & 0x03) != 0);
  createInspectionEntitisForDimGraphic(b.label, b.rate, style);
}

void Za3PointAngularDimRecomputor::measureTexts(ZaAngularRecomputorEngine& e, BuildState& b) {
  e.calcTextExtents(b.text.get(), false, true);
  if (m_inspection) e.calcInspectionExtents(b.label.get(), b.rate.get(), true);
}

// Text placed by the user starts from m_textPosition, and that member is left alone; default text
// is placed by the engine and its position is written back. The text may be missing in both cases,
// hence the tests.
void Za3PointAngularDimRecomputor::placeText(ZaAngularRecomputorEngine& e, BuildState& b,
                                             ZaDbDimStyleTableRecord* style, bool twoLine) {
  namespace a = za_angular_math;
  namespace ab = za_angular_build;
  ZaDbMText* text = b.text.get();
  const bool turned = !a::zero(m_textRotation);
  const ZaGeVector3d rotated = ab::turnedX(e.m_ucsXAxis, m_textRotation);
  if (m_userDefTextPos) {
    e.m_textPosition = ZaGePoint3d(m_textPosition.x, m_textPosition.y, 0.0);
    e.m_userDefTextPos = true;
    e.m_textInside = false;
    e.m_hasTextRotation = turned;
    if (text) {
      text->setDirection(rotated);
      e.m_textRotation = a::angleOf(rotated);
      e.calcTextExtents(text, false, true);
    }
    if (m_inspection) e.calcInspectionExtents(b.label.get(), b.rate.get(), true);
    e.adjustUserDefText(b.tmove, getDimasz(style), getDimexe(style));
    if (twoLine && b.tmove == 0) {
      // The full fit is run here for its flags, so the text position is put back after it.
      const ZaGePoint3d kept = e.m_textPosition;
      e.adjustTextAndArrowsPlace(unsigned(getDimatfit(style)), getDimtix(style));
      e.m_textPosition = kept;
    } else {
      e.fitTextAndArrows(false, true, false);
      e.m_arrowsInside = e.m_arrowsFit;
      if (!e.m_arrowsFit) e.m_textOnDimLine = false;
    }
    if (!text) return;
    if (turned) e.m_textDirection = rotated;
    text->setDirection(e.m_textDirection);
    text->setLocation(e.m_textPosition);
    return;
  }
  if (!text) {
    e.layOutWithoutText();
    return;
  }
  e.placeTextAtMiddle(text);
  measureTexts(e, b);
  if (turned) {
    text->setDirection(rotated);
    e.m_textRotation = a::angleOf(rotated);
    e.m_hasTextRotation = true;
  }
  e.adjustTextAndArrowsPlace(unsigned(getDimatfit(style)), getDimtix(style));
  e.adjustTextLocation(b.tmove, getDimexe(style));
  if (turned) e.m_textDirection = rotated;
  text->setDirection(e.m_textDirection);
  text->setLocation(e.m_textPosition);
  m_textPosition = ZaGePoint3d(e.m_textPosition.x, e.m_textPosition.y, m_textPosition.z);
}

void Za3PointAngularDimRecomputor::appendLeader(ZaAngularRecomputorEngine& e, BuildState& b, ZaDimEntityArray& ents,
                                                ZaDbDimStyleTableRecord* style) {
  if (e.m_hasLeader) {
    appendLine(e.m_leaderPoint1, e.m_leaderPoint2, ents, style);
    appendLine(e.m_leaderPoint2, e.m_arcMidPoint, ents, style);
  }
  if (e.m_hasTextLine) appendLine(e.m_textLineStart, e.m_textLineEnd, ents, style);
  if (b.text) {
    e.calcTextExtents(b.text.get(), true, true);
    e.m_textRotation = za_angular_math::angleOf(b.text->direction());
  } else {
    e.m_textOnDimLine = false;
  }
  e.intersectTextBoxWithDimArc(true);
}

void Za3PointAngularDimRecomputor::appendArcs(ZaAngularRecomputorEngine& e, BuildState& b, ZaDimEntityArray& ents,
                                              ZaDbDimStyleTableRecord* style) {
  const bool sd1 = getDimsd1(style), sd2 = getDimsd2(style);
  bool hideArc = sd1 && sd2 && !e.m_textInside;
  e.applyFlipArrows();
  e.calcDirectionArrows();
  e.addTailDimLineArc(getDimasz(style), getDimsoxd(style));
  // Arrows outside leave the space between the extension lines empty unless dimtofl asks for the
  // arc. Text the user moved with tmove 2 is exempt.
  if (!e.m_arrowsInside && !(m_userDefTextPos && b.tmove == 2)) {
    if (getDimtofl(style)) e.m_dimLineParts = 1;
    else hideArc = true;
  }
  // With a leader or a text line the arc is drawn in one piece, which overrides both earlier
  // reasons to hide it.
  if (b.tmove == 1 && (e.m_hasTextLine || e.m_hasLeader)) {
    e.m_dimLineParts = 1;
    hideArc = false;
  }
  e.prepareDimArc();
  if (e.m_hasTailArc1 && (!sd1 || e.m_hasTextLine)) appendArc(e, e.m_tail1Start, e.m_tail1End, ents, style, true);
  if (e.m_hasTailArc2 && !sd2) appendArc(e, e.m_tail2Start, e.m_tail2End, ents, style, true);
  // The tail arcs are already in, so hiding the arc does not remove them.
  if (hideArc) return;
  const bool two = e.m_dimLineParts == 2;
  if ((sd1 || sd2) && e.m_textInside) {
    e.calcTextAngles();
    // With the arc starting at 10 degrees and the text from 40 to 60, the arc runs to 40 when it
    // is broken and to 60 when it is in one piece. If both sides are suppressed, neither of these
    // two calls draws.
    if (sd2 && !sd1) appendArc(e, e.m_arcStartAngle, two ? e.m_textStartAngle : e.m_textEndAngle, ents, style, true);
    if (sd1 && !sd2) appendArc(e, two ? e.m_textEndAngle : e.m_textStartAngle, e.m_arcEndAngle, ents, style, true);
  } else if (!two) {
    if (e.m_arrowsInside) appendArc(e, e.m_arcStartAngle, e.m_arcEndAngle, ents, style, true);
    else appendArc(e, e.m_startAngle, e.m_endAngle, ents, style, true);
  } else {
    appendArc(e, e.m_arcStartAngle, e.m_textBreakStartAngle, ents, style, true);
    appendArc(e, e.m_textBreakEndAngle, e.m_arcEndAngle, ents, style, true);
  }
  if (!e.m_textInside && e.m_dimLineParts == 1 && !m_userDefTextPos) {
    // This changes the style record that was passed in, so later reads of it find neither side
    // suppressed; sd1 and sd2 were read before.
    style->dimStyleImpl()->m_vars.setDimsd1(false);
    style->dimStyleImpl()->m_vars.setDimsd2(false);
  }
}

void Za3PointAngularDimRecomputor::appendRest(ZaAngularRecomputorEngine& e, BuildState& b, ZaDimEntityArray& ents,
                                              ZaDbDimStyleTableRecord* style, bool extArcOn) {
  if (e.m_arrowsInside || !getDimsoxd(style)) {
    buildArrow1(e.m_arrow1Point, e.m_arrow1Dir, ents, style);
    buildArrow2(e.m_arrow2Point, e.m_arrow2Dir, ents, style);
  }
  if (m_inspection) {
    appendInspectionTexts(style, e, b.text.get(), b.label.get(), b.rate.get(), ents);
  } else if (b.text) {
    ents.append(ZaSmartPtr<ZaDbEntity>(b.text.get()));
    buildBoundaryBox(style, b.text.get(), ents);
  }
  if (m_userDefTextPos && extArcOn && e.makeExtensionArc(b.tmove))
    appendArc(e, e.m_extArcStartAngle, e.m_extArcEndAngle, ents, style, false);
  // Must precede the last worldArcPoint of both buildDimension methods, which stores the corrected
  // point.
  e.correctDimArcPoint();
  // Set only after the box has been built around the text; a value outside 1 to 9 falls back to
  // middle centre.
  if (b.text)
    b.text->setAttachmentMovingLocation(ZaDbMText::AttachmentPoint(
        m_textAttachment >= 1 && m_textAttachment <= 9 ? m_textAttachment : ZaDbMText::kMiddleCenter));
}

void Za3PointAngularDimRecomputor::buildDimension(ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) {
  Za3PointAngularRecomputorEngine e;
  e.m_centerPoint = m_centerPoint;
  e.m_arcPoint = m_defPoint;
  e.m_defPoint1 = m_xLine1Point;
  e.m_defPoint2 = m_xLine2Point;
  e.transformBy(ZaGeMatrix3d::worldToPlane(m_normal));
  getUCS(e.m_ucsXAxis, e.m_ucsYAxis);
  const double gap = getDimgap(style);
  // A negative dimtad is raised to 0 before the cast, since -1 would turn into a huge unsigned
  // value.
  e.setTextParams(getDimjust(style), unsigned(std::max<short>(getDimtad(style), 0)), gap);
  // The sign of the gap doubles as a switch: a negative one means framed text.
  e.m_textFrame = gap < 0;
  BuildState b;
  b.tmove = unsigned(std::max<short>(getDimtmove(style), 0));
  makeTexts(e, b, style);
  // Here the arc follows the text the user placed, so its point is found before the extension line
  // points are worked out.
  if (m_userDefTextPos && b.tmove == 0) {
    e.m_textPosition = ZaGePoint3d(m_textPosition.x, m_textPosition.y, 0.0);
    e.calcDimArcPoint();
    m_defPoint = worldArcPoint(e);
  }
  e.calcExtLinePoints();
  e.calcExtLineAngles();
  setArrows(e, style);
  placeText(e, b, style, false);
  appendLeader(e, b, ents, style);
  if (buildExtLine1(e.m_defPoint1, e.m_dimLinePoint1, ents, style, 0.0, ZaGeVector3d::kYAxis))
    setDimLineIndex(ents.last(), 0);
  if (buildExtLine2(e.m_defPoint2, e.m_dimLinePoint2, ents, style, 0.0, ZaGeVector3d::kYAxis))
    setDimLineIndex(ents.last(), 1);
  appendArcs(e, b, ents, style);
  appendRest(e, b, ents, style, m_extArcOn);
  m_defPoint = worldArcPoint(e);
  appendDefPoint(e.m_centerPoint, ents);
  appendDefPoint(e.m_defPoint1, ents);
  appendDefPoint(e.m_defPoint2, ents);
  appendDefPoint(e.m_arcPoint, ents);
}

// Finds where an extension line to p starts and whether one is needed. With ends at 0 and 10, p at
// 4 gives 4 + 6 - 10 = 0 and lies on the measured line, so none is needed; p at 13 gives 13 + 3 -
// 10 = 6 and is off it.
void Za2LineAngularDimRecomputor::lineOrigin(const ZaGePoint3d& p, const ZaGePoint3d& vertex, const ZaGePoint3d& e1,
                                             const ZaGePoint3d& e2, ZaGePoint3d& origin, bool& need) const {
  namespace a = za_angular_math;
  if (std::fabs(p.distanceTo(e1) + p.distanceTo(e2) - e1.distanceTo(e2)) < 1e-6) {
    origin = (p - vertex).isCodirectionalTo(e1 - vertex) ? e1 : e2;
    need = false;
    return;
  }
  const ZaGePoint3d& nearer = p.distanceTo(e2) > p.distanceTo(e1) ? e1 : e2;
  // The vertex wins unless the nearer end is closer to p: with the vertex at 0, ends at 8 and 20
  // and p at 3, the distances are 3 and 5, so the extension line starts at the vertex.
  origin = p.distanceTo(vertex) > p.distanceTo(nearer) ? nearer : vertex;
  need = true;
}

void Za2LineAngularDimRecomputor::buildDimension(ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) {
  namespace a = za_angular_math;
  const ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(m_normal);
  const ZaGePoint3d l2End = a::flat(toPlane * m_defPoint), l2Start = a::flat(toPlane * m_centerPoint);
  const ZaGePoint3d l1Start = a::flat(toPlane * m_xLine1Point), l1End = a::flat(toPlane * m_xLine2Point);
  const ZaGePoint3d arcPoint = a::flat(toPlane * m_arcPoint);
  Za2LineAngularRecomputorEngine e;
  ZaGePoint3d vertex;
  ZaGeVector3d dir1, dir2;
  double radius = 0.0;
  int swaps = 0;
  calculateBoundVecsRad(vertex, dir1, dir2, radius, swaps);
  const auto defPoints = [&](const ZaGePoint3d& first) {
    for (const ZaGePoint3d& p : {first, l2Start, l1Start, l1End, l2End}) appendDefPoint(p, ents);
  };
  // Without two directions there is no angle to draw; the definition points are still written.
  if (dir1.isZeroLength() || dir2.isZeroLength()) return defPoints(arcPoint);
  BuildState b;
  b.tmove = unsigned(std::max<short>(getDimtmove(style), 0));
  // The arc is to pass through the user's text, so the distance from vertex to text replaces the
  // radius.
  if (m_userDefTextPos && b.tmove == 0) radius = std::hypot(vertex.x - m_textPosition.x, vertex.y - m_textPosition.y);
  // An odd count means the two bounds have traded lines. Swapping back ties dir1 to the l2 line
  // again, which the lineOrigin call for p1 relies on.
  if (swaps % 2) std::swap(dir1, dir2);
  e.m_startAngle = a::angleOf(dir1);
  e.m_endAngle = a::angleOf(dir2);
  const ZaGePoint3d p1 = vertex + a::unit(dir1) * radius, p2 = vertex + a::unit(dir2) * radius;
  e.m_arcRadius = e.m_defRadius = radius;
  e.m_dimLinePoint1 = p1;
  e.m_dimLinePoint2 = p2;
  getUCS(e.m_ucsXAxis, e.m_ucsYAxis);
  lineOrigin(p1, vertex, l2End, l2Start, e.m_defPoint1, e.m_needExtLine1);
  lineOrigin(p2, vertex, l1Start, l1End, e.m_defPoint2, e.m_needExtLine2);
  e.m_arcPoint = arcPoint;
  e.m_centerPoint = vertex;
  const double gap = getDimgap(style);
  e.setTextParams(getDimjust(style), unsigned(std::max<short>(getDimtad(style), 0)), gap);
  e.m_textFrame = gap < 0;
  makeTexts(e, b, style);
  if (m_userDefTextPos && b.tmove == 0) {
    e.m_textPosition = ZaGePoint3d(m_textPosition.x, m_textPosition.y, 0.0);
    e.calcDimArcPoint();
    m_arcPoint = worldArcPoint(e);
  } else {
    e.calcDimPoints();
  }
  setArrows(e, style);
  placeText(e, b, style, true);
  appendLeader(e, b, ents, style);
  const auto ext = [&](bool first, const ZaGePoint3d& from, const ZaGePoint3d& to) {
    const bool made = first ? buildExtLine1(from, to, ents, style, 0.0, ZaGeVector3d::kYAxis)
                            : buildExtLine2(from, to, ents, style, 0.0, ZaGeVector3d::kYAxis);
    if (made) setDimLineIndex(ents.last(), first ? 0 : 1);
  };
  if (e.m_needExtLine1) ext(!e.m_linesSwapped, e.m_defPoint1, e.m_dimLinePoint1);
  if (e.m_needExtLine2) ext(e.m_linesSwapped, e.m_defPoint2, e.m_dimLinePoint2);
  appendArcs(e, b, ents, style);
  appendRest(e, b, ents, style, m_extArcOn);
  m_arcPoint = worldArcPoint(e);
  defPoints(e.m_arcPoint);
}
