// The block of a radial or diametric dimension: dimension-line pieces,
// tails and leader, arrowheads or ticks, the text, the centre mark, the
// extension arc and the definition points, laid out by the radial engine
// in plane coordinates.
#include <algorithm>
#include <cmath>

#include "annotation/recompute/ZaRadialDimRecomputor.h"
#include "annotation/recompute/ZaRadialRecomputorEngine.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace za_radial_build {
constexpr double kTwoPi = 6.283185307179586;
// The negated comparison makes a NaN count as zero too, so callers take their "not set" branch for
// it.
bool zero(double v) { return !(std::fabs(v) > 1e-10); }
// A vector too short to have a direction, or with a length that is not finite, comes back
// unchanged, so callers get no division by zero but also no guarantee of length 1.
ZaGeVector3d unit(const ZaGeVector3d& v) {
  const double len = v.length();
  return len > 1e-12 && std::isfinite(len) ? v / len : v;
}
// Moves `p` along the normal onto the plane through `origin`. With origin (0,0,0), normal (0,0,2)
// and p (3,4,5), n is (0,0,1), the dot product is 5 and the result is (3,4,0). A zero normal
// leaves `p` where it is.
ZaGePoint3d projected(const ZaGePoint3d& p, const ZaGePoint3d& origin, const ZaGeVector3d& normal) {
  const ZaGeVector3d n = unit(normal);
  return p - n * (p - origin).dotProduct(n);
}
// Creates an entity or throws, so callers use the result without a null test. `loaded` is the
// message of the error thrown when the class has no descriptor.
template <class T>
ZaSmartPtr<T> make(const wchar_t* loaded) {
  if (!T::desc()) throw ZaError(ZaString(loaded));
  ZaSmartPtr<T> ent = T::createObject();
  if (!ent) throw ZaError(eNotThatKindOfClass);
  return ent;
}
}  // namespace za_radial_build

// `indexed` is true for parts of the dimension line and false for the edges of a text frame. The
// index goes on the last array element, so it has to follow the append directly.
void ZaRadialDimRecomputor::appendLine(const ZaGePoint3d& a, const ZaGePoint3d& b, ZaDimEntityArray& ents,
                                       ZaDbDimStyleTableRecord* style, bool indexed) {
  ZaSmartPtr<ZaDbEntity> line = makeDimLine(a, b, style);
  ents.append(line);
  if (indexed) setDimLineIndex(ents.last(), 3);
}

// The texts of one build. Any of them can be null: `xText` is set only for a text split at "\X",
// `label` and `rate` only for an inspection dimension.
struct ZaRadialDimRecomputor::Texts {
  ZaSmartPtr<ZaDbMText> text, xText, label, rate;
};

// Arrow blocks and sizes, the engine's inputs and the text's extents.
void ZaRadialDimRecomputor::loadEngine(ZaRadialRecomputorEngine& e, Texts& t, ZaDbDimStyleTableRecord* style) {
  namespace b = za_radial_build;
  // The label and rate must exist before measureTexts below, which hands them to the engine for
  // their extents.
  if (m_inspection) {
    e.setInspection(m_inspectionFrame & 0x10, m_inspectionFrame & 0x20, (m_inspectionFrame & 0x03) != 0);
    createInspectionEntitisForDimGraphic(t.label, t.rate, style);
  }
  m_block1 = getDimsah(style) ? getDimblk1(style) : getDimblk(style);
  m_block2 = getDimsah(style) ? getDimblk2(style) : getDimblk(style);
  const double tsz = getDimtsz(style), asz = getDimasz(style);
  // The arrow size the layout reserves at one end: none for a tick (null block with DIMTSZ set) or
  // for a block that toExtend accepts, otherwise DIMASZ.
  const auto size = [&](const ZaDbObjectId& block) {
    if (block.isNull() && !b::zero(tsz)) return 0.0;
    return toExtend(block) ? 0.0 : asz;
  };
  // One end with a tick is enough to switch the common arrow length from DIMASZ to twice DIMTSZ.
  const bool ticks = !b::zero(tsz) && (m_block1.isNull() || m_block2.isNull());
  m_arrowLength = ticks ? 2 * tsz : asz;
  // Dividing by the cosine of 45 degrees gives half the tick's stroke. With DIMTSZ 1 it is about
  // 1.414, which after the 45 degree turn in appendArrows reaches 1 along the dimension line and 1
  // across it.
  m_tickHalf = tsz / 0.7071067811865476;
  e.m_isRadial = getDimTypeFlag() == 4;
  e.setAszParams(size(m_block1), size(m_block2), m_arrowLength, m_arrowSecondIsFlipped, m_arrowFirstIsFlipped);
  e.m_dimtih = getDimtih(style);
  e.m_dimtoh = getDimtoh(style);
  e.m_dimtvp = getDimtvp(style);
  const ZaGeVector3d r = e.m_defPoint2 - e.m_defPoint1;
  // When both definition points coincide there is no radial direction, so the UCS X axis stands
  // in. This relies on buildDimension having set the UCS axes first.
  e.m_radialDir = r.isZeroLength() ? e.m_ucsXAxis : b::unit(r);
  e.m_dimatfit = getDimatfit(style);
  // The rotation counts from the UCS X axis. The text gets its direction here, before measureTexts
  // asks for its extents.
  if (!b::zero(m_textRotation)) {
    e.m_textDirection = e.m_ucsXAxis;
    e.m_textDirection.rotateBy(m_textRotation, ZaGeVector3d::kZAxis);
    if (t.text) t.text->setDirection(e.m_textDirection);
    e.m_textRotation = m_textRotation;
    e.m_hasTextRotation = true;
  }
  measureTexts(e, t, style);
  // A radius has its centre at the first definition point, a diameter halfway between the two:
  // points (0,0) and (10,0) give centre (5,0) and, on the next line, radius 5.
  e.m_center = e.m_isRadial ? e.m_defPoint1 : e.m_defPoint1 + (e.m_defPoint2 - e.m_defPoint1) / 2;
  e.m_radius = e.m_center.distanceTo(e.m_defPoint2);
  e.m_textMoveMode = getDimtmove(style);
  e.m_dimtix = getDimtix(style);
}

// The text splits at its last "\X" unless it stands where the user put
// it; the box is then the upper text's height and the wider part's width,
// and the layout takes the gap unsigned (the frame goes round both parts).
void ZaRadialDimRecomputor::measureTexts(ZaRadialRecomputorEngine& e, Texts& t, ZaDbDimStyleTableRecord* style) {
  double gap = getDimgap(style);
  if (t.text) {
    t.xText = e.createXText(t.text.get(), getDimtmove(style), m_userDefTextPos, m_textRotation, m_userDefTextPos);
    e.calcTextExtents(t.text.get(), false, true);
    if (m_inspection) e.calcInspectionExtents(t.label.get(), t.rate.get(), true);
  }
  if (t.xText) {
    // A height or width that is negative or not finite becomes 0, so it cannot spoil the maximum
    // below.
    const auto finite = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
    t.xText->setDirection(ZaGeVector3d::kXAxis);
    e.m_xTextHeight = finite(t.xText->actualHeight());
    // At this point m_textHeight holds the upper part alone, as calcTextExtents ran after the
    // split.
    e.m_mainTextHeight = e.m_textHeight;
    e.m_textMaxWidth = std::max(e.m_textWidth, finite(t.xText->actualWidth()));
    gap = std::fabs(gap);
  }
  // A negative DIMTAD is raised to 0 before the cast, since -1 as unsigned would become a huge
  // number.
  e.setTextParams(getDimjust(style), unsigned(std::max<short>(getDimtad(style), 0)), gap);
  e.m_textFrame = gap < 0;
}

// The three roads of text placement: at the end of the leader length, at
// the home position, or where the user put it.
void ZaRadialDimRecomputor::placeText(ZaRadialRecomputorEngine& e, ZaDbDimStyleTableRecord* style) {
  const int tmove = getDimtmove(style);
  // A leader length is used up once: the text position it yields is stored as a user position and
  // the length is reset to 0, so the next build takes the last branch instead.
  if (!za_radial_build::zero(m_leaderLength) && !m_userDefTextPos) {
    e.applyLeaderLen();
    m_leaderLengthChanged = true;
    m_textPosition = ZaGePoint3d(e.m_userTextPosition.x, e.m_userTextPosition.y, m_textPosition.z);
    m_userDefTextPos = true;
    m_leaderLength = 0.0;
    placeUserText(e, style);
  } else if (!m_userDefTextPos) {
    // The fit is decided first, then the text is located, and the lines are made last. Only x and
    // y are taken back from the engine; the stored z stays.
    e.adjustTextAndArrowsPlace(tmove, getDimatfit(style), getDimtix(style), getDimtofl(style));
    e.adjustTextLocation(tmove, 0.0);
    e.makeLines(getDimtofl(style));
    m_textPosition = ZaGePoint3d(e.m_userTextPosition.x, e.m_userTextPosition.y, m_textPosition.z);
  } else {
    placeUserText(e, style);
  }
  e.adjustFlipArrows();
}

void ZaRadialDimRecomputor::placeUserText(ZaRadialRecomputorEngine& e, ZaDbDimStyleTableRecord* style) {
  const int tmove = getDimtmove(style);
  e.m_userDefTextPos = true;
  e.textLocation(tmove);
  // Only a radius whose text is neither horizontal nor rotated turns towards it, and only with
  // DIMTMOVE 0 and a DIMATFIT other than 3. It must happen before preprocessDimPoints, because it
  // replaces the second definition point.
  if (e.m_isRadial && tmove == 0 && getDimatfit(style) != 3 && !e.m_textHorizontal && !e.m_hasTextRotation)
    turnChordToText(e);
  e.preprocessDimPoints(tmove);
  // With DIMTMOVE 2 the text moves without the dimension line or a leader, so the adjustments
  // below are skipped and m_textPosition is not rewritten.
  if (tmove == 2) return;
  e.adjustUserDefText(tmove, m_arrowLength, getDimexe(style));
  e.adjustArrowAndLines(getDimtofl(style), m_extArcOn && getDimse1(style), m_extArcStartAngle, m_extArcEndAngle);
  m_leaderLengthChanged = true;
  m_textPosition = ZaGePoint3d(e.m_userTextPosition.x, e.m_userTextPosition.y, m_textPosition.z);
}

// The radius line turns to point at the text, staying on the side of the
// centre where the chord point was.
void ZaRadialDimRecomputor::turnChordToText(ZaRadialRecomputorEngine& e) {
  namespace b = za_radial_build;
  const ZaGePoint3d c = e.m_defPoint1;
  ZaGeVector3d d = e.m_userTextPosition - c;
  // A text exactly on the centre gives no direction; the chord point then stays as it was.
  if (d.isZeroLength()) return;
  d = b::unit(d);
  // With centre (0,0), radius 5, chord point (5,0) and text (-3,4), d is (-0.6,0.8) and its
  // product with the chord vector is -3. So d flips to (0.6,-0.8) and the chord point becomes
  // (3,-4), on the line through the text but on its old side.
  if ((e.m_userTextPosition - c).dotProduct(d) > 0 && (e.m_defPoint2 - c).dotProduct(d) < 0) d = -d;
  e.m_defPoint2 = c + d * e.m_radius;
  e.m_radialDir = d;
  const ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(m_normal);
  const ZaGePoint3d old = toPlane * m_chordPoint;
  // The old chord point supplies the z in plane coordinates, so the point keeps its elevation
  // along the normal.
  m_chordPoint = ZaGeMatrix3d::planeToWorld(m_normal) * ZaGePoint3d(e.m_defPoint2.x, e.m_defPoint2.y, old.z);
}

// Returns false when the dimension line is suppressed: by DIMSD2 alone for a radius, by DIMSD1 and
// DIMSD2 together for a diameter. buildDimension uses the result to decide on the DIMTOFL line.
bool ZaRadialDimRecomputor::appendDimLines(ZaRadialRecomputorEngine& e, ZaDimEntityArray& ents,
                                           ZaDbDimStyleTableRecord* style) {
  const bool sd1 = getDimsd1(style), sd2 = getDimsd2(style);
  if ((e.m_isRadial && sd2) || (sd1 && sd2)) return false;
  if (e.m_hasTextLine) appendLine(e.m_textLineEnd, e.m_textLineStart, ents, style, true);
  if (e.m_hasTail1) appendLine(e.m_tail1Start, e.m_tail1End, ents, style, true);
  if (e.m_hasTail2) appendLine(e.m_tail2Start, e.m_tail2End, ents, style, true);
  if (e.m_hasFlipTail) appendLine(e.m_flipTailStart, e.m_flipTailEnd, ents, style, true);
  // With one part only the piece at the first definition point is drawn, with two also the piece
  // at the second, with none neither.
  if (e.m_dimLineParts >= 1) appendLine(e.m_dimLinePoint1, e.m_defPoint1, ents, style, true);
  if (e.m_dimLineParts == 2) appendLine(e.m_dimLinePoint2, e.m_defPoint2, ents, style, true);
  return true;
}

void ZaRadialDimRecomputor::appendArrows(ZaRadialRecomputorEngine& e, ZaDimEntityArray& ents,
                                         ZaDbDimStyleTableRecord* style) {
  const bool sd1 = getDimsd1(style), sd2 = getDimsd2(style);
  const double tsz = getDimtsz(style);
  // The direction is taken by value because rotateBy changes it in place.
  const auto tick = [&](const ZaGePoint3d& at, ZaGeVector3d v) {
    v.rotateBy(0.7853981633974483, ZaGeVector3d::kZAxis);
    appendLine(at + v * m_tickHalf, at - v * m_tickHalf, ents, style, true);
  };
  const auto one = [&](const ZaGePoint3d& at, const ZaGeVector3d& dir, const ZaDbObjectId& block, bool suppressed) {
    if (block.isNull() && !za_radial_build::zero(tsz)) tick(at, dir);
    else if (!suppressed) buildArrow(at, dir, ents, style, block);
  };
  // The blocks cross over: block 1 belongs to the second arrow point, which is drawn only if the
  // layout asked for a far arrow, and block 2 to the first.
  if (e.m_farArrow) one(e.m_arrow2Point, e.m_arrow2Dir, m_block1, sd1 && sd2);
  one(e.m_arrow1Point, e.m_arrow1Dir, m_block2, e.m_isRadial ? sd2 : sd1 && sd2);
}

void ZaRadialDimRecomputor::appendCenterMark(ZaRadialRecomputorEngine& e, ZaDimEntityArray& ents,
                                             ZaDbDimStyleTableRecord* style) {
  const double c = getDimcen(style), m = std::fabs(c);
  if (!e.isCenterMark() || getDimtofl(style) || za_radial_build::zero(c)) return;
  const ZaGePoint3d& at = e.m_center;
  const ZaGeVector3d& x = e.m_ucsXAxis;
  const ZaGeVector3d& y = e.m_ucsYAxis;
  const auto mark = [&](const ZaGePoint3d& a, const ZaGePoint3d& b) {
    ZaSmartPtr<ZaDbLine> line = za_radial_build::make<ZaDbLine>(L"ZaDbZaDbLineis not loaded");
    line->setDatabaseDefaults(m_database, false);
    line->setColor(getDimclre(style), true);
    line->setLineWeight(m_lineWeight, true);
    line->setStartPoint(a);
    line->setEndPoint(b);
    line->setLinetype(m_dimLinetype, true);
    line->setLinetypeScale(m_linetypeScale, true);
    line->setTransparency(m_transparency, true);
    ents.append(ZaSmartPtr<ZaDbEntity>(line.get()));
  };
  mark(at - x * m, at + x * m);
  mark(at - y * m, at + y * m);
  // A negative DIMCEN adds centre lines to the cross. With DIMCEN -0.5 and radius 5 the cross
  // reaches 0.5 each way, and each line runs from 1 to 5.5, that is 0.5 past the circle.
  if (c > 0) return;
  const double reach = at.distanceTo(e.m_defPoint2) + m;
  mark(at - x * (2 * m), at - x * reach);
  mark(at + x * (2 * m), at + x * reach);
  mark(at - y * (2 * m), at - y * reach);
  mark(at + y * (2 * m), at + y * reach);
}

void ZaRadialDimRecomputor::appendExtensionArc(ZaRadialRecomputorEngine& e, ZaDimEntityArray& ents,
                                               ZaDbDimStyleTableRecord* style) {
  namespace b = za_radial_build;
  if (!m_extArcOn || getDimse1(style)) return;
  // The engine gets the stored angles and leaves the ones to draw in its own members, read below;
  // when it returns false there is no arc.
  if (!e.calcExtensionArc(m_extArcStartAngle, m_extArcEndAngle, getDimexe(style), getDimexo(style))) return;
  ZaSmartPtr<ZaDbArc> arc = b::make<ZaDbArc>(L"ZaDbZaDbArcis not loaded");
  arc->setDatabaseDefaults(m_database, false);
  arc->setLineWeight(getDimlwd(style), true);
  arc->setColor(getDimclre(style), true);
  arc->setCenter(e.m_center);
  arc->setRadius(e.m_radius);
  // Takes off one full turn at most, so 7.0 becomes about 0.717, while a value of exactly one turn
  // stays.
  const auto reduced = [](double a) { return a > b::kTwoPi ? a - b::kTwoPi : a; };
  arc->setStartAngle(reduced(e.m_extArcStartAngle));
  arc->setEndAngle(reduced(e.m_extArcEndAngle));
  arc->setLinetype(m_dimExt1Linetype, true);
  arc->setLinetypeScale(m_linetypeScale, true);
  arc->setTransparency(m_transparency, true);
  ents.append(ZaSmartPtr<ZaDbEntity>(arc.get()));
}

// The lower text below the upper one, with the alignment code of DIMTOLJ
// and, for a negative DIMGAP, the frame round both.
void ZaRadialDimRecomputor::appendLowerText(ZaRadialRecomputorEngine& e, Texts& t, ZaDimEntityArray& ents,
                                            ZaDbDimStyleTableRecord* style) {
  const double gap = getDimgap(style);
  // measureTexts passed the gap without its sign for a split text; the signed value is put back
  // before the lower text is applied.
  e.setTextParams(getDimjust(style), unsigned(std::max<short>(getDimtad(style), 0)), gap);
  ZaArray<ZaGePoint3d> corners;
  e.applyXText(t.xText.get(), corners);
  alignLowerText(t.xText.get(), style);
  ents.append(ZaSmartPtr<ZaDbEntity>(t.xText.get()));
  if (!(gap < 0)) return;
  if (corners.length() < 4) throw ZaError(eInvalidIndex);
  // The modulo closes the frame, joining corner 3 to corner 0.
  for (int i = 0; i < 4; ++i) appendLine(corners[i], corners[(i + 1) % 4], ents, style, false);
}

void ZaRadialDimRecomputor::appendTexts(ZaRadialRecomputorEngine& e, Texts& t, ZaDimEntityArray& ents,
                                        ZaDbDimStyleTableRecord* style) {
  if (m_inspection) {
    appendInspectionTexts(style, e, t.text.get(), t.label.get(), t.rate.get(), ents);
    return;
  }
  if (!t.text) return;
  t.text->setDirection(e.m_textDirection);
  t.text->setLocation(e.m_textPosition);
  ents.append(ZaSmartPtr<ZaDbEntity>(t.text.get()));
  // A split text gets its frame in appendLowerText, round both parts, so the ordinary box is drawn
  // only for an unsplit text.
  if (t.xText) appendLowerText(e, t, ents, style);
  else buildBoundaryBox(style, t.text.get(), ents);
}

void ZaRadialDimRecomputor::buildDimension(ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) {
  namespace b = za_radial_build;
  // Both definition points must lie in one plane along the normal, or the radius measured later
  // would include a height difference.
  m_chordPoint = b::projected(m_chordPoint, m_defPoint, m_normal);
  ZaRadialRecomputorEngine e;
  e.m_defPoint1 = m_defPoint;
  e.m_defPoint2 = m_chordPoint;
  e.m_userTextPosition = ZaGePoint3d(m_textPosition.x, m_textPosition.y, 0.0);
  e.m_textPosition = e.m_userTextPosition;
  e.m_leaderLength = m_leaderLength;
  e.transformBy(ZaGeMatrix3d::worldToPlane(m_normal));
  // The axes are written after transformBy, so that transform does not act on them. loadEngine
  // needs them, and placeText in turn needs the radius and sizes loadEngine sets.
  getUCS(e.m_ucsXAxis, e.m_ucsYAxis);
  Texts t;
  t.text = createTextEntityForDimGraphic(style);
  loadEngine(e, t, style);
  placeText(e, style);
  const bool linesDrawn = appendDimLines(e, ents, style);
  appendTexts(e, t, ents, style);
  // With DIMTOFL the line runs between the arrowheads also when the text
  // went outside.
  const bool tofl = getDimtofl(style);
  // The first case is an automatically laid out text outside, with DIMSD1 off and the text not
  // moved along. The second is a diameter whose line was not suppressed but got no pieces.
  if ((!e.m_textInside && !e.m_userTextLaidOut && !getDimsd1(style) && tofl && !e.m_textMovedAlong) ||
      (!e.m_isRadial && linesDrawn && e.m_dimLineParts == 0 && tofl && !e.m_textInside))
    appendLine(e.m_arrow2Point, e.m_arrow1Point, ents, style, true);
  appendArrows(e, ents, style);
  appendCenterMark(e, ents, style);
  appendExtensionArc(e, ents, style);
  // An attachment outside 1 to 9 falls back to middle centre. This follows appendTexts, which sets
  // the location of an ordinary text.
  if (t.text) t.text->setAttachmentMovingLocation(ZaDbMText::AttachmentPoint(
      m_textAttachment >= 1 && m_textAttachment <= 9 ? m_textAttachment : ZaDbMText::kMiddleCenter));
  // These come from the engine, not from the members, so a chord point turned towards the text is
  // marked at its new place.
  appendDefPoint(e.m_defPoint2, ents);
  appendDefPoint(e.m_defPoint1, ents);
}
