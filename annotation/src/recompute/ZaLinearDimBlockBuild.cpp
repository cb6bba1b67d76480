// The block of a linear dimension: extension lines, text line, leader,
// dimension-line pieces, tails, arrowheads or ticks, text and definition
// points, laid out by the linear layout engine in plane coordinates.
#include "annotation/recompute/ZaAlignedDimRecomputor.h"

#include <cmath>
#include <cwchar>

#include "annotation/recompute/ZaAlignedRecomputorEngine.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace za_linear_build {
bool zero(double v) { return !(std::fabs(v) > 1e-10); }
bool finitePoint(const ZaGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
}  // namespace za_linear_build

void ZaAlignedDimRecomputor::appendLine(const ZaGePoint3d& a, const ZaGePoint3d& b, ZaDimEntityArray& ents,
                                        ZaDbDimStyleTableRecord* style, int index) {
  ZaSmartPtr<ZaDbEntity> line = makeDimLine(a, b, style);
  if (index >= 0) setDimLineIndex(line, index);
  ents.append(line);
}

void ZaAlignedDimRecomputor::placeText(ZaAlignedRecomputorEngine& engine, ZaDbMText* text,
                                       ZaDbDimStyleTableRecord* style) {
  ZaGeVector3d rotated = engine.m_ucsXAxis;
  rotated.rotateBy(m_textRotation, ZaGeVector3d::kZAxis);
  const bool turned = !za_linear_build::zero(m_textRotation);
  engine.m_hasTextRotation = turned;
  if (turned) engine.m_textDirection = rotated;
  engine.calcTextExtents(text, false, m_userDefTextPos);
  engine.m_userTextPosition.z = m_textPosition.z;
  if (!m_userDefTextPos) {
    if (text) engine.adjustTextAndArrowsPlace(getDimatfit(style), getDimtix(style));
    else engine.fitTextAndArrows();
    if (getDimjust(style) == 0 && getDimsd2(style) && !engine.m_textInside) engine.m_outsideTextAtExtLine1 = true;
    engine.adjustTextLocation();
    m_textPosition = ZaGePoint3d(engine.m_userTextPosition.x, engine.m_userTextPosition.y, m_textPosition.z);
  } else {
    engine.m_textPosition = ZaGePoint3d(m_textPosition.x, m_textPosition.y, 0.0);
    engine.m_userDefTextPos = true;
    engine.adjustUserDefText(getDimtmove(style));
  }
  if (!text) return;
  text->setDirection(engine.m_textDirection);
  text->setLocation(engine.m_textPosition);
}

void ZaAlignedDimRecomputor::appendDimLines(ZaAlignedRecomputorEngine& e, ZaDimEntityArray& ents,
                                            ZaDbDimStyleTableRecord* style) {
  const bool sd1 = getDimsd1(style), sd2 = getDimsd2(style);
  if (e.m_hasTextLine && !(sd1 && sd2)) appendLine(e.m_textLineStart, e.m_textLineEnd, ents, style, 3);
  if (e.m_hasLeader) {
    appendLine(e.m_leaderPoint3, e.m_leaderPoint2, ents, style, -1);
    appendLine(e.m_leaderPoint2, e.m_leaderPoint1, ents, style, -1);
  }
  const ZaGePoint3d mid = e.m_dimLineMiddle;
  const bool jogged = !sd1 && !sd2 && appendJoggedLine(e, ents, style);
  if (!jogged && e.m_dimLineParts == 2) {
    if (!sd1) appendLine(e.m_dimLine1Start, e.m_dimLine1End, ents, style, 3);
    if (!sd2) appendLine(e.m_dimLine2Start, e.m_dimLine2End, ents, style, 3);
  } else if (!jogged && e.m_dimLineParts == 1 && !(sd1 && sd2)) {
    appendLine(sd1 ? mid : e.m_dimLine1Start, sd2 ? mid : e.m_dimLine2End, ents, style, 3);
  }
  const bool drop = getDimsoxd(style) && !e.m_arrowsInside;
  if (drop) return;
  if (e.m_hasTail1 && !sd1) appendLine(e.m_tail1Start, e.m_tail1End, ents, style, 3);
  if (e.m_hasTail2 && !sd2) appendLine(e.m_tail2Start, e.m_tail2End, ents, style, 3);
}

// A jogged dimension line with both halves drawn: the two pieces the jog
// cuts (and the extra segment of a line broken around the text), then the
// zigzag; the jog point written back is the one used.
bool ZaAlignedDimRecomputor::appendJoggedLine(ZaAlignedRecomputorEngine& e, ZaDimEntityArray& ents,
                                              ZaDbDimStyleTableRecord* style) {
  if (!m_jogSymbolOn) return false;
  e.m_mainTextHeight = getDimtxt(style);
  ZaArray<ZaGePoint3d> zigzag;
  if (!e.makeJogSymbol(m_jogSymbolPosition, m_jogSymbolHeight, zigzag, true, true)) return false;
  if (e.m_dimLineParts == 1 || e.m_dimLineParts == 2) {
    appendLine(e.m_dimLine1Start, e.m_dimLine1End, ents, style, 3);
    appendLine(e.m_dimLine2End, e.m_dimLine2Start, ents, style, 3);
  }
  if (e.m_dimLineParts == 2 && e.m_hasJogLine) appendLine(e.m_jogLineStart, e.m_jogLineEnd, ents, style, 3);
  for (std::size_t i = 0; i + 1 < zigzag.length(); ++i) appendLine(zigzag[i], zigzag[i + 1], ents, style, -1);
  return true;
}

void ZaAlignedDimRecomputor::appendArrows(ZaAlignedRecomputorEngine& e, ZaDimEntityArray& ents,
                                          ZaDbDimStyleTableRecord* style) {
  if (getDimsoxd(style) && !e.m_arrowsInside) return;
  const double tsz = getDimtsz(style);
  const auto tick = [&](const ZaGePoint3d& at, ZaGeVector3d d) {
    d.rotateBy(0.7853981633974483, ZaGeVector3d::kZAxis);
    const double h = tsz / 0.7071067811865476;
    appendLine(at + d * h, at - d * h, ents, style, -1);
  };
  if (!za_linear_build::zero(tsz)) {
    tick(e.m_arrow1Point, e.m_arrow1Dir);
    tick(e.m_arrow2Point, e.m_arrow2Dir);
    return;
  }
  buildArrow1(e.m_arrow1Point, e.m_arrow1Dir, ents, style);
  buildArrow2(e.m_arrow2Point, e.m_arrow2Dir, ents, style);
}

// The part of the text after its "\X", below the upper part, with the
// frame around both for a negative DIMGAP.
void ZaAlignedDimRecomputor::appendLowerText(ZaAlignedRecomputorEngine& e, ZaDbMText* text, ZaDbMText* xText,
                                             ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style, unsigned tad) {
  const double gap = getDimgap(style);
  e.setTextParams(getDimjust(style), tad, gap);
  ZaArray<ZaGePoint3d> corners;
  e.applyXText(xText, corners);
  if (getDimtmove(style) == 1 && e.m_hasLeader && getDimalt(style)) {
    const double w = text->actualWidth() - xText->actualWidth();
    const ZaGeVector3d v = e.m_leaderPoint2 - e.m_leaderPoint1;
    if (m_userDefTextPos && e.m_textDirection.isCodirectionalTo(v)) {
      if (w >= -1e-10) xText->setLocation(xText->location() + xText->direction() * w);
      else text->setLocation(text->location() + text->direction() * (-w * 0.5));
    } else if (w < -1e-10) {
      text->setLocation(text->location() + text->direction() * (w * 0.5));
    }
  }
  if (const int tolj = getDimtolj(style)) {
    wchar_t code[16];
    std::swprintf(code, 16, L"\\A%i;", tolj);
    xText->setContents(ZaString(code) + xText->contents());
  }
  ents.append(ZaSmartPtr<ZaDbEntity>(xText));
  if (gap >= 0 || corners.length() < 4) return;
  for (int i = 0; i < 4; ++i) appendLine(corners[i], corners[(i + 1) % 4], ents, style, -1);
}

void ZaAlignedDimRecomputor::buildDimension(ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) {
  ZaAlignedRecomputorEngine engine;
  engine.m_defPoint1 = m_xLine1Point;
  engine.m_defPoint2 = m_xLine2Point;
  engine.m_dimLinePoint = m_defPoint;
  engine.transformBy(ZaGeMatrix3d::worldToPlane(m_normal));
  getUCS(engine.m_ucsXAxis, engine.m_ucsYAxis);
  ZaSmartPtr<ZaDbMText> text = createTextEntityForDimGraphic(style);
  const int tmove = getDimtmove(style);
  ZaSmartPtr<ZaDbMText> xText = engine.createXText(text.get(), tmove, m_userDefTextPos, m_textRotation, false);
  const unsigned tad = engine.m_hasXText && tmove == 1 ? 0u : unsigned(std::max<short>(getDimtad(style), 0));
  engine.setTextParams(getDimjust(style), tad, xText ? std::fabs(getDimgap(style)) : getDimgap(style));
  if (xText) {
    engine.m_xTextHeight = std::isfinite(xText->actualHeight()) ? xText->actualHeight() : 0.0;
    const double w = xText->actualWidth();
    if (std::isfinite(w)) engine.m_textMaxWidth = std::max(engine.m_textMaxWidth, w);
  }
  const ZaDbObjectId b1 = getDimsah(style) ? getDimblk1(style) : getDimblk(style);
  const ZaDbObjectId b2 = getDimsah(style) ? getDimblk2(style) : getDimblk(style);
  const double tsz = getDimtsz(style), asz = getDimasz(style);
  if (!za_linear_build::zero(tsz)) engine.setAszParams(0, 0, 2 * tsz, m_arrowFirstIsFlipped, m_arrowSecondIsFlipped);
  else
    engine.setAszParams(toExtend(b1) ? 0 : asz, toExtend(b2) ? 0 : asz, asz, m_arrowFirstIsFlipped,
                        m_arrowSecondIsFlipped);
  double rotation = 0.0;
  const bool rotated = rotationOf(rotation);
  engine.preprocessData(m_oblique, rotated, rotation);
  engine.m_dimtih = getDimtih(style);
  engine.m_dimtoh = getDimtoh(style);
  engine.m_dimtvp = getDimtvp(style);
  placeText(engine, text.get(), style);
  const ZaGePoint3d dl2 = engine.m_dimLinePoint2;
  m_defPoint = ZaGeMatrix3d::planeToWorld(m_normal) * ZaGePoint3d(dl2.x, dl2.y, engine.m_userTextPosition.z);
  if (!getDimse1(style)) {
    buildExtLine(engine.m_defPoint1, engine.m_dimLinePoint1, ents, style, 0, engine.m_extLineDir, m_oblique);
    ZaSmartPtr<ZaDbEntity> line = ents.last();
    line->setLinetype(m_dimExt1Linetype, true);
    setDimLineIndex(line, 0);
  }
  if (!getDimse2(style)) {
    buildExtLine(engine.m_defPoint2, engine.m_dimLinePoint2, ents, style, 0, engine.m_extLineDir, m_oblique);
    ZaSmartPtr<ZaDbEntity> line = ents.last();
    line->setLinetype(m_dimExt2Linetype, true);
    setDimLineIndex(line, 1);
  }
  engine.calcDimLinesPoints(getDimdle(style), getDimtofl(style));
  appendDimLines(engine, ents, style);
  appendArrows(engine, ents, style);
  if (text) {
    ents.append(ZaSmartPtr<ZaDbEntity>(text.get()));
    if (xText) appendLowerText(engine, text.get(), xText.get(), ents, style, tad);
    else buildBoundaryBox(style, text.get(), ents);
    text->setAttachmentMovingLocation(ZaDbMText::AttachmentPoint(m_textAttachment >= 1 && m_textAttachment <= 9
                                                                      ? m_textAttachment
                                                                      : ZaDbMText::kMiddleCenter));
  }
  appendDefPoint(engine.m_defPoint1, ents);
  appendDefPoint(engine.m_defPoint2, ents);
  appendDefPoint(engine.m_arrow2Point, ents);
}
