// The jogged radius recomputor: its points, the measured radius, the "R"
// prefix and the block: the jogged dimension line, the arrowhead at the
// chord point, the text, the extension arc and the definition points.
#include "annotation/recompute/ZaRadialDimLargeRecomputor.h"

#include <algorithm>
#include <cmath>

#include "annotation/recompute/ZaRadialLargeRecomputorEngine.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace za_radial_large_build {
constexpr double kTwoPi = 6.283185307179586;
// The negated comparison makes NaN count as zero too, so a broken angle takes the same path as an
// unset one.
bool zero(double v) { return !(std::fabs(v) > 1e-10); }
ZaGePoint3d flat(const ZaGePoint3d& p) { return ZaGePoint3d(p.x, p.y, 0.0); }
}  // namespace za_radial_large_build

// Fills the recomputor's points. The base class reads its share first, then a dimension of another
// kind throws eNotThatKindOfClass. The centre, jog angle and extension arc settings come from the
// dimension itself whether or not context data is given.
void ZaRadialDimLargeRecomputor::getDimParams(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) {
  ZaDimRecomputor::getDimParams(dim, data);
  const ZaDbRadialDimensionLarge* large = ZaDbRadialDimensionLarge::cast(dim).get();
  if (!large) throw ZaError(eNotThatKindOfClass);
  const ZaDbRadialDimensionLargeImpl* impl = large->kindImpl();
  m_center = dim->dimImpl()->m_defPoint;
  ZaSmartPtr<ZaDbRadialDimensionLargeObjectContextData> scaleData =
      ZaDbRadialDimensionLargeObjectContextData::cast(data);
  // Context data of the matching kind supplies all three points together. When the cast yields
  // nothing, the dimension's own points are used, so the two sources are not mixed.
  if (scaleData) {
    m_chordPoint = scaleData->chordPoint();
    m_overrideCenter = scaleData->overrideCenter();
    m_jogPoint = scaleData->jogPoint();
  } else {
    m_chordPoint = impl->m_chordPoint;
    m_overrideCenter = impl->m_overrideCenter;
    m_jogPoint = impl->m_jogPoint;
  }
  // Only a fallback: loadEngine uses this angle when DIMJOGANG is zero or not finite.
  m_jogAngle = impl->m_jogAngle;
  m_extArcOn = ZaDbDimensionImpl::extArcOnRadial(dim);
  m_extArcStartAngle = ZaDbDimensionImpl::extArcStartAngle(dim);
  m_extArcEndAngle = ZaDbDimensionImpl::extArcEndAngle(dim);
}

// Measures from the real centre, not the override centre, so moving the jogged end of the line
// leaves the value alone. Centre (0,0,0), chord point (30,40,0) and a factor of 2 give 100.
void ZaRadialDimLargeRecomputor::updateMeasurement(ZaDbDimStyleTableRecord*) {
  m_measurement = m_chordPoint.distanceTo(m_center) * m_dimlfac;
}

void ZaRadialDimLargeRecomputor::formatDimStrWithLimsAndTols(
    ZaString& text, bool limits, bool tolerance, double value, short unit, double lowerTol, double upperTol,
    short tolZin, double tolHeightFactor, short tolPrecision, double rnd, wchar_t decSep, short fracStyle,
    double textHeight, short zin, short precision, ZaString post, bool primary, bool altOn) {
  ZaDimRecomputor::formatDimStrWithLimsAndTols(text, limits, tolerance, value, unit, lowerTol, upperTol, tolZin,
                                               tolHeightFactor, tolPrecision, rnd, decSep, fracStyle, textHeight, zin,
                                               precision, post, primary, altOn);
  // A placeholder in the suffix string means the user has laid out the text around the value, so
  // no prefix is added. The primary value looks for "<>" and the alternate one for "[]". Without
  // it, "25.00" becomes "R25.00".
  if (post.find(primary ? L"<>" : L"[]") >= 0) return;
  text = ZaString(L"R") + text;
}

void ZaRadialDimLargeRecomputor::appendLine(const ZaGePoint3d& a, const ZaGePoint3d& b, ZaDimEntityArray& ents,
                                            ZaDbDimStyleTableRecord* style) {
  ents.append(makeDimLine(a, b, style));
  // Works on the last entity, so it has to follow the append directly.
  setDimLineIndex(ents.last(), 3);
}

// The four points into the plane, the UCS, the jog angle, the text
// settings and the arrowhead's length.
void ZaRadialDimLargeRecomputor::loadEngine(ZaRadialLargeRecomputorEngine& e, ZaDbDimStyleTableRecord* style) {
  e.m_center = m_center;
  e.m_chordPoint = m_chordPoint;
  e.m_overrideCenter = m_overrideCenter;
  e.m_jogPoint = m_jogPoint;
  // Must come after the four assignments above, because it moves the engine's copies from world
  // into plane coordinates. The recomputor's own points stay in world coordinates.
  e.transformBy(ZaGeMatrix3d::worldToPlane(m_normal));
  getUCS(e.m_ucsXAxis, e.m_ucsYAxis);
  // The jog is drawn at the dimension's DIMJOGANG: files store the
  // record's own jog angle as 0 while their blocks jog at DIMJOGANG.
  const double jog = getDimjogang(style);
  // The finite test is needed for infinity, which zero() would let through as a usable angle.
  e.m_jogAngle = std::isfinite(jog) && !za_radial_large_build::zero(jog) ? jog : m_jogAngle;
  // A negative DIMTAD is raised to 0 before the cast, as -1 would otherwise turn into 65535.
  e.setTextParams(std::uint16_t(std::max<short>(getDimtad(style), 0)), getDimgap(style));
}

// Rotation or horizontal text, then the home position or the user's.
void ZaRadialDimLargeRecomputor::placeText(ZaRadialLargeRecomputorEngine& e, ZaDbMText* text,
                                           ZaDbDimStyleTableRecord* style) {
  namespace b = za_radial_large_build;
  const bool tih = getDimtih(style);
  const std::uint16_t tmove = std::uint16_t(std::clamp<short>(getDimtmove(style), 0, 2));
  // An explicit rotation wins over DIMTIH: the angle is kept in both branches, and DIMTIH only
  // decides whether the engine treats the text as horizontal or as rotated.
  if (!b::zero(m_textRotation)) {
    e.m_textRotation = m_textRotation;
    if (tih) e.m_textHorizontal = true;
    else e.m_hasTextRotation = true;
  } else if (tih) {
    e.m_textHorizontal = true;
    e.m_textRotation = 0.0;
  }
  // A user position is kept, apart from the vertical adjustment, which is skipped for a DIMTMOVE
  // of 2. The text direction is worked out first in both branches.
  if (m_userDefTextPos) {
    e.calcTextDirection();
    if (tmove != 2) e.adjustTextByVert(tmove);
  } else {
    e.calcTextDirection();
    e.calcTextHomePosition(tmove);
    // The home position goes back to the recomputor in world coordinates. The engine works on a
    // flattened point, so the height above the plane is taken from the previous text position.
    m_textPosition = ZaGeMatrix3d::planeToWorld(m_normal) *
                     ZaGePoint3d(e.m_textPosition.x, e.m_textPosition.y,
                                 (ZaGeMatrix3d::worldToPlane(m_normal) * m_textPosition).z);
  }
  text->setLocation(e.m_textPosition);
  if (!b::zero(m_textRotation)) text->setRotation(m_textRotation);
  else if (tih) text->setRotation(0.0);
  else text->setDirection(e.m_textDirection);
  // Reads the angle back from the text, because setDirection may have set it. buildDimension
  // intersects the text box with the line only after this.
  e.m_textRotation = text->rotation();
}

void ZaRadialDimLargeRecomputor::appendDimLines(ZaRadialLargeRecomputorEngine& e, ZaDimEntityArray& ents,
                                                ZaDbDimStyleTableRecord* style) {
  const double asz = getDimasz(style);
  const bool sd2 = getDimsd2(style);
  // A flipped arrowhead reverses the line direction and gets a tail from one to two arrow lengths
  // away from the chord point, so 2.5 to 5 for a size of 2.5. The main line then runs right up to
  // the chord point, since no arrowhead covers its end.
  if (m_arrowFirstIsFlipped && asz > 0 && !sd2) {
    e.m_dimLineDir = -e.m_dimLineDir;
    appendLine(e.m_chordPoint + e.m_dimLineDir * asz, e.m_chordPoint + e.m_dimLineDir * (2 * asz), ents, style);
    e.m_arrowBackPoint = e.m_chordPoint;
  }
  if (sd2) return;
  appendLine(e.m_overrideCenter, e.m_jogEnd, ents, style);
  appendLine(e.m_jogStart, e.m_jogEnd, ents, style);
  // Two cuts leave a gap for the text between the cut points. With any other count, a single piece
  // is drawn from one cut point to the other.
  if (e.m_textCutsLine && e.m_cutCount == 2) {
    appendLine(e.m_jogStart, e.m_cutPoint1, ents, style);
    appendLine(e.m_cutPoint2, e.m_arrowBackPoint, ents, style);
  } else if (e.m_textCutsLine) {
    appendLine(e.m_cutPoint1, e.m_cutPoint2, ents, style);
  } else {
    appendLine(e.m_jogStart, e.m_arrowBackPoint, ents, style);
  }
}

void ZaRadialDimLargeRecomputor::appendExtensionArc(ZaRadialLargeRecomputorEngine& e, ZaDimEntityArray& ents,
                                                    ZaDbDimStyleTableRecord* style) {
  namespace b = za_radial_large_build;
  if (!m_extArcOn || getDimse1(style)) return;
  // A false result means no arc is to be drawn. On success the engine holds the start and end
  // angles used below.
  if (!e.calcExtensionArc(m_extArcStartAngle, m_extArcEndAngle, getDimexe(style), getDimexo(style))) return;
  if (!ZaDbArc::desc()) throw ZaError(ZaString(L"ZaDbZaDbArcis not loaded"));
  ZaSmartPtr<ZaDbArc> arc = ZaDbArc::createObject();
  if (!arc) throw ZaError(eNotThatKindOfClass);
  arc->setDatabaseDefaults(m_database, false);
  arc->setColor(getDimclre(style), true);
  arc->setLineWeight(getDimlwe(style), true);
  arc->setCenter(e.m_center);
  arc->setRadius(e.m_chordPoint.distanceTo(e.m_center));
  // Takes off one turn at most: 7.0 becomes about 0.717, while angles up to 2 pi pass unchanged.
  const auto reduced = [](double a) { return a > b::kTwoPi ? a - b::kTwoPi : a; };
  arc->setStartAngle(reduced(e.m_extArcStartAngle));
  arc->setEndAngle(reduced(e.m_extArcEndAngle));
  arc->setLinetype(m_dimLinetype, true);
  arc->setLinetypeScale(m_linetypeScale, true);
  arc->setTransparency(m_transparency, true);
  ents.append(ZaSmartPtr<ZaDbEntity>(arc.get()));
}

// Builds the block in a fixed order: text extents, line geometry, text placement, the cut of the
// line by the text, then the entities. Each layout step works on engine state left by the ones
// before it, so they cannot be reordered freely.
void ZaRadialDimLargeRecomputor::buildDimension(ZaDimEntityArray& ents, ZaDbDimStyleTableRecord* style) {
  namespace b = za_radial_large_build;
  ZaRadialLargeRecomputorEngine e;
  loadEngine(e, style);
  ZaSmartPtr<ZaDbMText> text = createTextEntityForDimGraphic(style);
  e.m_textPosition = b::flat(ZaGeMatrix3d::worldToPlane(m_normal) * m_textPosition);
  // The text never splits at "\X": the code becomes a paragraph break.
  e.createXText(text.get(), getDimtmove(style), m_userDefTextPos, m_textRotation, true);
  e.calcTextExtents(text.get(), false, false);
  ZaSmartPtr<ZaDbMText> label, rate;
  if (m_inspection) {
    // Bits 0x10 and 0x20 are passed on separately, and either of the two lowest bits sets the
    // third flag: 0x12 gives true, false, true.
    e.setInspection(m_inspectionFrame & 0x10, m_inspectionFrame & 0x20, (m_inspectionFrame & 0x03) != 0);
    if (text) {
      createInspectionEntitisForDimGraphic(label, rate, style);
      e.calcInspectionExtents(label.get(), rate.get(), true);
    }
  }
  const ZaDbObjectId block = getDimsah(style) ? getDimblk1(style) : getDimblk(style);
  const double asz = getDimasz(style);
  // Blocks that toExtend accepts, and negative or non-finite sizes, count as zero length here.
  e.m_arrowSize1 = toExtend(block) || !std::isfinite(asz) || asz < 0 ? 0.0 : asz;
  e.calcDimLines();
  if (text) placeText(e, text.get(), style);
  e.intersectTextBoxWithDimLine();
  appendDimLines(e, ents, style);
  // The arrowhead draws whatever DIMSD1 and DIMSD2 say.
  const ZaDbObjectId arrow = getDimsah(style) && !getDimblk2(style).isNull() ? getDimblk2(style) : getDimblk(style);
  // Has to follow appendDimLines, which may have reversed m_dimLineDir for a flipped arrowhead.
  buildArrow(e.m_chordPoint, e.m_dimLineDir, ents, style, arrow);
  if (text && m_inspection) {
    makeInspectionFrame(style, &e, ents);
    // The value, label and rate share one text direction. An absent label or rate is skipped.
    const auto place = [&](ZaSmartPtr<ZaDbMText>& t, const ZaGePoint3d& at) {
      if (!t) return;
      t->setLocation(at);
      t->setDirection(e.m_textDirection);
      ents.append(ZaSmartPtr<ZaDbEntity>(t.get()));
    };
    place(text, e.m_textPosition);
    place(label, e.m_labelPosition);
    place(rate, e.m_ratePosition);
  } else if (text) {
    ents.append(ZaSmartPtr<ZaDbEntity>(text.get()));
    buildBoundaryBox(style, text.get(), ents);
  }
  appendExtensionArc(e, ents, style);
  // Attachment values outside 1 to 9 become middle centre. This comes after placing and framing,
  // so those steps still see the attachment the text was laid out with.
  if (text)
    text->setAttachmentMovingLocation(ZaDbMText::AttachmentPoint(
        m_textAttachment >= 1 && m_textAttachment <= 9 ? m_textAttachment : ZaDbMText::kMiddleCenter));
  // The definition points are the engine's copies, in plane coordinates like the drawn lines.
  appendDefPoint(e.m_chordPoint, ents);
  appendDefPoint(e.m_overrideCenter, ents);
  appendDefPoint(e.m_jogPoint, ents);
}
