// The block of a linear dimension: extension lines, text line, leader,
// dimension-line pieces (whole, broken at the text, one half suppressed,
// cut by a jog), tails, arrowheads or ticks, text and definition points,
// laid out by the linear layout engine in plane coordinates.
#include "annotation/recompute/ZaAlignedDimRecomputor.h"

#include <algorithm>
#include <cmath>

#include "annotation/recompute/ZaAlignedRecomputorEngine.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace za_linear_build {
// Unlike the function of the same name in za_dim_pieces, this one counts NaN as zero.
bool zero(double v) { return !(std::fabs(v) > 1e-10); }
// Negative, infinite and NaN sizes all become 0, so the layout can add the result without further
// tests.
double finiteOr0(double v) { return std::isfinite(v) && v > 0 ? v : 0.0; }
}  // namespace za_linear_build

/// What one build reads once and hands between its steps.
struct ZaAlignedDimRecomputor::LinearBuild {
  ZaAlignedRecomputorEngine e;
  // The first is the main text and may be null; xText is the part below the line, and label and
  // rate are filled for inspection dimensions.
  ZaSmartPtr<ZaDbMText> text, xText, label, rate;
  bool sd1 = false, sd2 = false;
  unsigned just = 0, tad = 0;
  int tmove = 0;
  // The arrow value is the room one arrowhead takes, or twice the tick size when ticks are drawn.
  double gap = 0.0, arrow = 0.0, tsz = 0.0;
  // Set by chooseLines; appendDimLine reads the first and appendTailsAndArrows the second.
  bool noLine = false, noArrows = false;
  ZaGeVector3d rotatedDir;
};

// The index is attached before the line goes into ents. Extension lines carry 0 and 1,
// dimension-line pieces 3, and -1 leaves leaders, ticks, frames and zigzags without a number.
void ZaAlignedDimRecomputor::appendLine(const ZaGePoint3d& a, const ZaGePoint3d& b, ZaDimEntityArray& ents,
                                        ZaDbDimStyleTableRecord* style, int index) {
  ZaSmartPtr<ZaDbEntity> line = makeDimLine(a, b, style);
  if (index >= 0) setDimLineIndex(line, index);
  ents.append(line);
}

void ZaAlignedDimRecomputor::setUpEngine(LinearBuild& b, ZaDbDimStyleTableRecord* style) {
  namespace l = za_linear_build;
  ZaAlignedRecomputorEngine& e = b.e;
  e.m_defPoint1 = m_xLine1Point;
  e.m_defPoint2 = m_xLine2Point;
  e.m_dimLinePoint = m_defPoint;
  // All three points must be set before this step; from here on the engine works in the plane of
  // the dimension, where z is the elevation.
  e.transformBy(ZaGeMatrix3d::worldToPlane(m_normal));
  getUCS(e.m_ucsXAxis, e.m_ucsYAxis);
  // Negative settings are raised to 0 before the conversion, because -1 would turn into a huge
  // unsigned number.
  b.just = unsigned(std::max<int>(getDimjust(style), 0));
  b.tad = unsigned(std::max<int>(getDimtad(style), 0));
  b.tmove = getDimtmove(style);
  b.text = createTextEntityForDimGraphic(style);
  if (b.text) b.xText = e.createXText(b.text.get(), b.tmove, m_userDefTextPos, m_textRotation, false);
  // With a lower text the sign of the gap is dropped for the layout; appendLowerText reads it from
  // the style again to decide on the frame.
  b.gap = b.xText ? std::fabs(getDimgap(style)) : getDimgap(style);
  if (e.m_hasXText && b.tmove == 1) b.tad = 0;
  e.setTextParams(b.just, b.tad, b.gap);
  if (m_inspection)
    e.setInspection(m_inspectionFrame & 0x10, m_inspectionFrame & 0x20, (m_inspectionFrame & 0x03) != 0);
  const ZaDbObjectId b1 = getDimsah(style) ? getDimblk1(style) : getDimblk(style);
  const ZaDbObjectId b2 = getDimsah(style) ? getDimblk2(style) : getDimblk(style);
  b.tsz = l::finiteOr0(getDimtsz(style));
  const double asz = getDimasz(style);
  if (!l::zero(b.tsz)) {
    // Ticks shorten the dimension line at neither end, hence the two zeros, but need room of twice
    // their size: 1.5 reserves 3.
    e.setAszParams(0, 0, 2 * b.tsz, m_arrowFirstIsFlipped, m_arrowSecondIsFlipped);
    b.arrow = 2 * b.tsz;
  } else {
    // Blocks without length also let the line run to the tip, while the third value still reserves
    // the full arrow size for the fitting.
    e.setAszParams(toExtend(b1) ? 0 : asz, toExtend(b2) ? 0 : asz, asz, m_arrowFirstIsFlipped, m_arrowSecondIsFlipped);
    b.arrow = l::finiteOr0(asz);
  }
  b.sd1 = getDimsd1(style);
  b.sd2 = getDimsd2(style);
  // True when exactly one half is suppressed.
  e.m_oneDimLineSuppressed = b.sd1 != b.sd2;
  double rotation = 0.0;
  const bool rotated = rotationOf(rotation);
  e.preprocessData(m_oblique, rotated, rotation);
  e.m_dimtih = getDimtih(style);
  e.m_dimtoh = getDimtoh(style);
  e.m_dimtvp = getDimtvp(style);
  if (m_inspection) createInspectionEntitisForDimGraphic(b.label, b.rate, style);
  b.rotatedDir = e.m_ucsXAxis;
  // The user's text rotation counts from the UCS X axis; one that is not finite is taken as 0.
  b.rotatedDir.rotateBy(std::isfinite(m_textRotation) ? m_textRotation : 0.0, ZaGeVector3d::kZAxis);
}

// Needs a lower text and has to follow calcTextExtents, whose width and height it reads.
void ZaAlignedDimRecomputor::lowerTextSizes(LinearBuild& b) const {
  namespace l = za_linear_build;
  ZaAlignedRecomputorEngine& e = b.e;
  // The text is laid along X to be measured.
  b.xText->setDirection(ZaGeVector3d::kXAxis);
  e.m_xTextHeight = l::finiteOr0(b.xText->actualHeight());
  e.m_mainTextHeight = e.m_textHeight;
  // The wider of the two parts decides the fit: widths 8 and 12 give 12.
  e.m_textMaxWidth = std::max(e.m_textWidth, l::finiteOr0(b.xText->actualWidth()));
}

// Places the text where the style wants it: it is measured at the middle of the dimension line,
// the engine decides what fits between the extension lines, and the position found is written back
// to the dimension.
void ZaAlignedDimRecomputor::placeDefaultText(LinearBuild& b, ZaDbDimStyleTableRecord* style) {
  ZaAlignedRecomputorEngine& e = b.e;
  const bool rot = !za_linear_build::zero(m_textRotation);
  if (!b.text) {
    // Without text just the arrows have to be fitted. The text counts as inside, so the later
    // steps do not take the branches for outside text.
    e.fitTextAndArrows(false, true, false);
    e.m_arrowsInside = e.m_arrowsFit;
    e.m_textInside = true;
    e.m_textOnDimLine = false;
    e.m_userTextPosition.z = m_textPosition.z;
    return;
  }
  e.m_textPosition = e.m_dimLineMiddle;
  e.m_textRotation = b.text->rotation();
  b.text->setLocation(e.m_dimLineMiddle);
  e.calcTextExtents(b.text.get(), false, false);
  if (b.xText) lowerTextSizes(b);
  if (m_inspection) e.calcInspectionExtents(b.label.get(), b.rate.get(), true);
  if (rot) {
    // The direction is turned after the measuring above, so the extents are those of the unrotated
    // text.
    b.text->setDirection(b.rotatedDir);
    e.m_textRotation = b.text->rotation();
    e.m_hasTextRotation = true;
  }
  e.adjustTextAndArrowsPlace(unsigned(std::max<int>(getDimatfit(style), 0)), getDimtix(style));
  // With a lower part the main text must sit above the line, so tad 0 becomes 1 for the placing.
  // appendLowerText restores the real setting.
  if (b.xText && b.tad == 0) e.setTextParams(b.just, 1, b.gap);
  // Centered text that does not fit goes to the first extension line when the second half is
  // suppressed, since there is no line on the other side to carry it.
  if (b.just == 0 && b.sd2 && !e.m_textInside) e.m_outsideTextAtExtLine1 = true;
  e.adjustTextLocation(short(b.tmove), getDimexe(style));
  if (e.m_outsideTextAtExtLine1) e.m_hasTextLine = false;
  // Set after adjustTextLocation so that the user's rotation has the last word on the direction.
  if (rot) e.m_textDirection = b.rotatedDir;
  b.text->setDirection(e.m_textDirection);
  b.text->setLocation(e.m_textPosition);
  e.m_userTextPosition.z = m_textPosition.z;
  // The result is stored in the dimension with its own elevation kept.
  m_textPosition = ZaGePoint3d(e.m_userTextPosition.x, e.m_userTextPosition.y, m_textPosition.z);
}

// Keeps the text where the user put it and lays out the lines and arrows around it.
void ZaAlignedDimRecomputor::placeUserText(LinearBuild& b, ZaDbDimStyleTableRecord* style) {
  ZaAlignedRecomputorEngine& e = b.e;
  const bool rot = !za_linear_build::zero(m_textRotation);
  // The layout is flat; the elevation comes back through m_userTextPosition below.
  e.m_textPosition = ZaGePoint3d(m_textPosition.x, m_textPosition.y, 0.0);
  e.m_userDefTextPos = true;
  e.m_hasTextRotation = rot;
  if (rot) {
    e.m_textDirection = b.rotatedDir;
    if (b.text) b.text->setDirection(b.rotatedDir);
    e.m_textRotation = m_textRotation;
  }
  if (b.text) {
    e.calcTextExtents(b.text.get(), false, true);
    if (b.xText) lowerTextSizes(b);
    if (b.xText && b.tad == 0) e.setTextParams(b.just, 1, b.gap);
    if (m_inspection) e.calcInspectionExtents(b.label.get(), b.rate.get(), true);
  }
  e.m_dimatfit = getDimatfit(style);
  e.adjustUserDefText(unsigned(std::max<int>(b.tmove, 0)), b.arrow, getDimexe(style));
  e.m_userTextPosition.z = m_textPosition.z;
  // Just with tmove 0 may the layout shift the text along with the line, so the shifted position
  // is stored then; in the other modes the user's position stands.
  if (b.tmove == 0) m_textPosition = ZaGePoint3d(e.m_userTextPosition.x, e.m_userTextPosition.y, m_textPosition.z);
  // This test comes late on purpose: arrows and lines need the layout even without a text.
  if (!b.text) return;
  if (rot) e.m_textDirection = b.rotatedDir;
  b.text->setDirection(e.m_textDirection);
  b.text->setLocation(e.m_textPosition);
}

void ZaAlignedDimRecomputor::appendExtLines(LinearBuild& b, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) {
  ZaAlignedRecomputorEngine& e = b.e;
  const auto one = [&](const ZaGePoint3d& from, const ZaGePoint3d& to, const ZaDbObjectId& linetype, int index) {
    // The count shows whether a line was really added; otherwise last() would hand back an
    // unrelated entity and change its linetype and number.
    const std::size_t before = ents.length();
    // The slant goes in as the angle for the offset correction, and the engine's direction covers
    // points that coincide.
    buildExtLine(from, to, ents, style, 0, e.m_extLineDir, m_oblique);
    if (ents.length() == before) return;
    ZaSmartPtr<ZaDbEntity> line = ents.last();
    line->setLinetype(linetype, true);
    setDimLineIndex(line, index);
  };
  if (!getDimse1(style)) one(e.m_defPoint1, e.m_dimLinePoint1, m_dimExt1Linetype, 0);
  if (!getDimse2(style)) one(e.m_defPoint2, e.m_dimLinePoint2, m_dimExt2Linetype, 1);
}

// Settles how many pieces the dimension line has, draws text line and leader, and has the engine
// compute the end points. The calls at the end depend on the final m_dimLineParts and must stay
// last.
void ZaAlignedDimRecomputor::chooseLines(LinearBuild& b, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) {
  ZaAlignedRecomputorEngine& e = b.e;
  const bool both = b.sd1 && b.sd2, tofl = getDimtofl(style);
  b.noLine = false;
  // No line is drawn between the extension lines when both halves are suppressed with the text
  // outside, or when the arrows are outside and either no line is forced or the first half is
  // suppressed.
  if ((both && !e.m_textInside && b.just <= 2) || (!e.m_arrowsInside && (!tofl || b.sd1))) {
    e.m_dimLineParts = 0;
    b.noLine = true;
  }
  const auto leader = [&] {
    if (!e.m_hasLeader) return;
    appendLine(e.m_leaderPoint1, e.m_leaderPoint2, ents, style, -1);
    appendLine(e.m_leaderPoint2, e.m_leaderPoint3, ents, style, -1);
  };
  if (b.tmove == 1 && (e.m_hasLeader || e.m_textMovedAway)) {
    if (both) {
      if (!b.noLine) leader();
    } else {
      // Text moved away on a leader no longer breaks the line, so it is drawn whole even if the
      // test above ruled it out.
      e.m_dimLineParts = 1;
      b.noLine = false;
      if (e.m_hasTextLine && !e.m_outsideTextAtExtLine1)
        appendLine(e.m_textLineStart, e.m_textLineEnd, ents, style, -1);
      leader();
    }
  } else {
    if (e.m_hasTextLine && !both && !e.m_outsideTextAtExtLine1)
      appendLine(e.m_textLineStart, e.m_textLineEnd, ents, style, -1);
    if (!(both && b.noLine)) leader();
  }
  b.noArrows = false;
  // With user-placed text, tmove 2 and arrows that do not fit, this style setting removes whatever
  // would lie outside. The arrow sizes are zeroed so that the points computed below leave no room
  // for them.
  if (!b.sd1 && !b.sd2 && m_userDefTextPos && !e.m_arrowsFit && b.tmove == 2 && getDimsoxd(style)) {
    b.noArrows = true;
    e.m_hasTail1 = e.m_hasTail2 = false;
    e.setAszParams(0, 0, 0, false, false);
    e.m_dimLineParts = tofl ? 1 : 0;
  } else if (!e.m_arrowsInside && e.m_dimLineParts == 0 && tofl) {
    e.m_dimLineParts = 1;
  }
  e.calcDirectionArrows();
  e.calcDimLinesPoints();
  e.addDimLineTails(getDimsoxd(style), getDimdle(style));
}

bool ZaAlignedDimRecomputor::jog(LinearBuild& b, ZaArray<ZaGePoint3d>& zigzag, bool f1, bool f2,
                                 ZaDbDimStyleTableRecord* style) {
  // The jog is sized by the text height of the style, which here replaces the value lowerTextSizes
  // may have left.
  b.e.m_mainTextHeight = getDimtxt(style);
  return b.e.makeJogSymbol(m_jogSymbolPosition, m_jogSymbolHeight, zigzag, f1, f2);
}

// Both halves drawn, or default-position text outside: the line whole or
// broken at the text, cut by the jog.
void ZaAlignedDimRecomputor::appendWholeOrBroken(LinearBuild& b, ZaDimEntityArray& ents,
                                                 ZaDbDimStyleTableRecord* style) {
  ZaAlignedRecomputorEngine& e = b.e;
  ZaArray<ZaGePoint3d> zigzag;
  const bool jogged = m_jogSymbolOn && jog(b, zigzag, true, true, style);
  // A jog cuts even an unbroken line into two pieces.
  const bool pieces = e.m_dimLineParts == 2 || (jogged && e.m_dimLineParts == 1);
  if (pieces) {
    appendLine(e.m_dimLine1Start, e.m_dimLine1End, ents, style, 3);
    appendLine(e.m_dimLine2End, e.m_dimLine2Start, ents, style, 3);
  } else if (e.m_dimLineParts == 1) {
    appendLine(e.m_dimLine1Start, e.m_dimLine2End, ents, style, 3);
  }
  // When the text has already broken the line, the jog lies in one of the pieces, and this is the
  // stretch the cut leaves over.
  if (jogged && e.m_dimLineParts == 2 && e.m_hasJogLine) appendLine(e.m_jogLineStart, e.m_jogLineEnd, ents, style, 3);
  // The zigzag is an open chain: four points give three segments.
  for (std::size_t i = 0; jogged && i + 1 < zigzag.length(); ++i) appendLine(zigzag[i], zigzag[i + 1], ents, style, -1);
  // Neither 0 nor 1: appendTailsAndArrows still draws the arrows, but does not add the whole line
  // a second time unless it sets the value back to 1 for arrows outside.
  e.m_dimLineParts = 10;
}

void ZaAlignedDimRecomputor::appendDimLine(LinearBuild& b, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) {
  ZaAlignedRecomputorEngine& e = b.e;
  if (b.noLine) return;
  // The first two cases end here; below this point at least one half is suppressed and the text is
  // either inside or placed by the user.
  if ((!b.sd1 && !b.sd2) || (!e.m_textInside && !m_userDefTextPos)) {
    appendWholeOrBroken(b, ents, style);
    return;
  }
  if (!e.m_textInside) {
    appendSuppressedOutside(b, ents, style);
    // Marks that no further dimension line is wanted between the arrows.
    e.m_dimLineParts = 0;
    return;
  }
  e.correctDimLinesPoints();
  ZaArray<ZaGePoint3d> zigzag;
  const bool jogged = m_jogSymbolOn && jog(b, zigzag, b.sd1, b.sd2, style);
  // Just the half that is not suppressed is drawn; with both suppressed neither branch applies.
  if (!b.sd1) {
    // Two parts mean the line is broken at the text and ends there.
    if (e.m_dimLineParts == 2) appendLine(e.m_dimLine1Start, e.m_dimLine1End, ents, style, 3);
    else appendLine(e.m_dimLine1Start, e.m_dimLine2Start, ents, style, 3);
  } else if (!b.sd2) {
    if (e.m_dimLineParts == 2) appendLine(e.m_dimLine2End, e.m_dimLine2Start, ents, style, 3);
    else appendLine(e.m_dimLine2End, e.m_hasLeader ? e.m_dimLine1Start : e.m_dimLine1End, ents, style, 3);
  }
  if (jogged && e.m_hasJogLine) appendLine(e.m_jogLineStart, e.m_jogLineEnd, ents, style, 3);
  for (std::size_t i = 0; jogged && i + 1 < zigzag.length(); ++i) appendLine(zigzag[i], zigzag[i + 1], ents, style, -1);
}

void ZaAlignedDimRecomputor::appendSuppressedOutside(LinearBuild& b, ZaDimEntityArray& ents,
                                                     ZaDbDimStyleTableRecord* style) {
  const ZaAlignedRecomputorEngine& e = b.e;
  const ZaGePoint3d &p1 = e.m_arrow1Point, &p2 = e.m_arrow2Point;
  // The stub drawn in place of a full line is two arrows long: an arrow of 3 gives 6.
  const ZaGeVector3d d = e.m_dimLineDir * (2 * b.arrow);
  if (b.tmove == 0) {
    // True when the text is closer to the first arrow than to the second.
    const bool nearFirst = (e.m_textPosition - p2).length() > (e.m_textPosition - p1).length();
    // With text near the first arrow, a suppressed second half leaves a stub at that arrow;
    // otherwise the line runs through.
    if (nearFirst) appendLine(p1, b.sd2 ? p1 + d : p2, ents, style, 3);
    else if (!b.sd1) appendLine(p1, p2, ents, style, 3);
    else appendLine(p2, p2 - d, ents, style, 3);
  } else if (b.tmove == 1) {
    appendLine(p1, p2, ents, style, 3);
  } else if (!b.sd1) {
    appendLine(p1, p1 + d, ents, style, 3);
  } else {
    appendLine(p2, p2 - d, ents, style, 3);
  }
}

void ZaAlignedDimRecomputor::appendTailsAndArrows(LinearBuild& b, ZaDimEntityArray& ents,
                                                  ZaDbDimStyleTableRecord* style) {
  ZaAlignedRecomputorEngine& e = b.e;
  // The style can forbid anything outside the extension lines. It takes effect when the arrows are
  // outside and the text is inside at its default place or tmove is not 0.
  const bool drop = getDimsoxd(style) && !e.m_arrowsInside &&
                    ((e.m_textInside && !m_userDefTextPos) || b.tmove != 0);
  if (!drop) {
    if (e.m_hasTail1 && !b.sd1) appendLine(e.m_tail1Start, e.m_tail1End, ents, style, 3);
    if (e.m_hasTail2 && !b.sd2) appendLine(e.m_tail2Start, e.m_tail2End, ents, style, 3);
  }
  if (!e.m_arrowsInside && getDimtofl(style)) e.m_dimLineParts = 1;
  if (drop) return;
  // With the arrows outside, a forced line joins the two tips, but just when both halves are
  // wanted.
  if (e.m_dimLineParts == 1 && !b.sd1 && !b.sd2) appendLine(e.m_arrow1Point, e.m_arrow2Point, ents, style, 3);
  const auto tick = [&](const ZaGePoint3d& at, ZaGeVector3d d) {
    d.rotateBy(0.7853981633974483, ZaGeVector3d::kZAxis);
    // Turned by 45 degrees, this half length puts each end one tick size away along and across the
    // line: size 1 on a horizontal line runs from (-1,-1) to (1,1).
    const double h = b.tsz / 0.7071067811865476;
    appendLine(at + d * h, at - d * h, ents, style, -1);
  };
  // Ticks replace arrowheads whenever a tick size is set, whatever arrow blocks the style names.
  if (!za_linear_build::zero(b.tsz)) tick(e.m_arrow1Point, e.m_arrow1Dir);
  else if (!b.noArrows && (!b.sd1 || e.m_dimLineParts != 0)) buildArrow1(e.m_arrow1Point, e.m_arrow1Dir, ents, style);
  if (!za_linear_build::zero(b.tsz)) tick(e.m_arrow2Point, e.m_arrow2Dir);
  else if (!b.noArrows && (!b.sd2 || e.m_dimLineParts != 0)) buildArrow2(e.m_arrow2Point, e.m_arrow2Dir, ents, style);
}

// The part of the text after its "\X", below the upper part, with the
// frame around both for a negative DIMGAP.
void ZaAlignedDimRecomputor::appendLowerText(LinearBuild& b, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) {
  ZaAlignedRecomputorEngine& e = b.e;
  ZaDbMText* text = b.text.get();
  ZaDbMText* xText = b.xText.get();
  const double gap = getDimgap(style);
  // Brings back the real vertical setting and the signed gap, which the placing had replaced,
  // before the engine positions the lower part.
  e.setTextParams(b.just, b.tad, gap);
  ZaArray<ZaGePoint3d> corners;
  e.applyXText(xText, corners);
  // On a leader the two parts are lined up at the side facing it, using their difference in width.
  // With widths 10 and 6 and user-placed text running along the leader, the lower part moves by 4.
  // With 6 and 10 the upper part moves by 2, forward along the leader or backward otherwise.
  if (b.tmove == 1 && e.m_hasLeader && getDimalt(style)) {
    const double w = text->actualWidth() - xText->actualWidth();
    const ZaGeVector3d v = e.m_leaderPoint2 - e.m_leaderPoint1;
    if (m_userDefTextPos && e.m_textDirection.isCodirectionalTo(v)) {
      if (w >= -1e-10) xText->setLocation(xText->location() + xText->direction() * w);
      else text->setLocation(text->location() + text->direction() * (-w * 0.5));
    } else if (w < -1e-10) {
      text->setLocation(text->location() + text->direction() * (w * 0.5));
    }
  }
  alignLowerText(xText, style);
  ents.append(ZaSmartPtr<ZaDbEntity>(xText));
  // The frame needs a negative gap and all four corners from the engine.
  if (gap >= 0 || corners.length() < 4) return;
  for (int i = 0; i < 4; ++i) appendLine(corners[i], corners[(i + 1) % 4], ents, style, -1);
}

// An inspection dimension gets its own frame with label and rate; other texts get the lower part
// or the plain frame for a negative gap.
void ZaAlignedDimRecomputor::appendTexts(LinearBuild& b, ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) {
  ZaAlignedRecomputorEngine& e = b.e;
  if (m_inspection) {
    // This comes before the entities below, so the frame stands ahead of the texts in ents.
    makeInspectionFrame(style, &e, ents);
    const auto place = [&](ZaSmartPtr<ZaDbMText>& t, const ZaGePoint3d& at) {
      // Label and rate are optional and may be null.
      if (!t) return;
      t->setLocation(at);
      t->setDirection(e.m_textDirection);
      ents.append(ZaSmartPtr<ZaDbEntity>(t.get()));
    };
    if (b.text) {
      b.text->setLocation(e.m_textPosition);
      ents.append(ZaSmartPtr<ZaDbEntity>(b.text.get()));
    }
    place(b.label, e.m_labelPosition);
    place(b.rate, e.m_ratePosition);
  } else if (b.text) {
    ents.append(ZaSmartPtr<ZaDbEntity>(b.text.get()));
    if (b.xText) appendLowerText(b, ents, style);
    else buildBoundaryBox(style, b.text.get(), ents);
  }
  if (!b.text) return;
  const int att = m_textAttachment >= 1 && m_textAttachment <= 9 ? m_textAttachment : int(ZaDbMText::kMiddleCenter);
  // The attachment changes last, since the frames above rely on the middle center; the location
  // moves with it and the text stays where it is.
  b.text->setAttachmentMovingLocation(ZaDbMText::AttachmentPoint(att));
}

// The order is fixed: the engine is set up, the text placed, and just then are the lines chosen,
// because their breaks depend on where the text lies. Everything appended is in plane coordinates.
void ZaAlignedDimRecomputor::buildDimension(ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) {
  LinearBuild b;
  ZaAlignedRecomputorEngine& e = b.e;
  setUpEngine(b, style);
  if (m_userDefTextPos) placeUserText(b, style);
  else placeDefaultText(b, style);
  const ZaGePoint3d tip = e.m_arrow2Point;
  // The definition point goes back to world coordinates with the text's elevation, which both
  // placing methods have stored in the engine by now.
  m_defPoint = ZaGeMatrix3d::planeToWorld(m_normal) * ZaGePoint3d(tip.x, tip.y, e.m_userTextPosition.z);
  appendExtLines(b, ents, style);
  if (b.text) {
    if (b.xText) e.m_textOnDimLine = b.tad == 0 && e.m_textInside;
    // The text has moved since it was measured, so its extents are taken again before the line is
    // broken at them.
    e.calcTextExtents(b.text.get(), true, false);
    e.m_textRotation = b.text->rotation();
  } else {
    e.m_textOnDimLine = false;
  }
  // A line that is not drawn needs no break.
  if (e.m_dimLineParts != 0) e.intersectDimLineWithText();
  chooseLines(b, ents, style);
  appendDimLine(b, ents, style);
  appendTailsAndArrows(b, ents, style);
  appendTexts(b, ents, style);
  appendDefPoint(e.m_defPoint1, ents);
  appendDefPoint(e.m_defPoint2, ents);
  appendDefPoint(e.m_arrow2Point, ents);
}
