// The inspection dimension's extra texts (label and rate) and its frame:
// the row of label, value and rate, the lines above and below, the
// separators and the round or pointed ends.
#include <cmath>

#include "annotation/recompute/ZaDimRecomputor.h"
#include "annotation/recompute/ZaRecomputorEngine.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace za_dim_inspection {
// Sets the label, value and rate of an inspection dimension in one row and draws the frame around
// them. The label and rate texts are filled first; appendInspectionTexts then has
// makeInspectionFrame work out the three positions, which travel through the engine object, and
// moves the texts there. The engine's text extents must be measured before that. The row is
// computed as if horizontal, then turned about the text position to follow the text direction.
constexpr double kTwoPi = 6.283185307179586;
// The bits combine: 0x31 means round ends with both label and rate. If both end bits are set, the
// round ends win, because they are handled first.
constexpr int kRoundEnds = 0x01, kPointedEnds = 0x02, kLabel = 0x10, kRate = 0x20;

// Extents whose minimum lies beyond their maximum are empty and count as width 0, not as a
// negative width that would shift the row.
double width(const ZaGeExtents3d& box) {
  return box.minPoint().x <= box.maxPoint().x ? box.maxPoint().x - box.minPoint().x : 0.0;
}
// Takes off at most one turn, so the right arc's end of 5π/2 becomes π/2; exactly 2π is left as it
// is.
double reduced(double a) { return a > kTwoPi ? a - kTwoPi : a; }
}  // namespace za_dim_inspection

// A text whose bit is off is left as the caller passed it, and without an inspection neither is
// touched.
void ZaDimRecomputor::createInspectionEntitisForDimGraphic(ZaSmartPtr<ZaDbMText>& label, ZaSmartPtr<ZaDbMText>& rate,
                                                           ZaDbDimStyleTableRecord* style) {
  namespace i = za_dim_inspection;
  if (!m_inspection) return;
  if (m_inspectionFrame & i::kLabel) {
    setTextProperty(label, style);
    label->setContents(m_inspectionLabel);
  }
  if (m_inspectionFrame & i::kRate) {
    setTextProperty(rate, style);
    rate->setContents(m_inspectionRate);
  }
}

void ZaDimRecomputor::makeInspectionFrame(ZaDbDimStyleTableRecord* style, ZaRecomputorEngine* e,
                                          ZaDimEntityArray& ents) const {
  namespace i = za_dim_inspection;
  if (!m_inspection || !e) return;
  // Taken as a copy because m_textPosition is overwritten below, while every later coordinate
  // still refers to the original centre.
  const ZaGePoint3d p = e->m_textPosition;
  const double angle = ZaGeVector3d::kXAxis.angleTo(e->m_textDirection, ZaGeVector3d::kZAxis);
  const ZaGeMatrix3d turn = ZaGeMatrix3d::rotation(angle, ZaGeVector3d::kZAxis, p);
  const auto at = [&](double x, double y) { return turn * ZaGePoint3d(x, y, p.z); };
  const bool label = m_inspectionFrame & i::kLabel, rate = m_inspectionFrame & i::kRate;
  const double wt = i::width(e->m_textExtents), wl = i::width(e->m_labelExtents), wr = i::width(e->m_rateExtents);
  // The sign of DIMGAP only selects the plain box further down, so spacing uses its absolute
  // value. With widths 4, 10 and 6, a gap of 1 and an overall width of 24, the centres fall at x0
  // + 2, x0 + 11 and x0 + 21, and the separators at x0 + 5 and x0 + 17.
  const double g = std::fabs(getDimgap(style)), w = e->overallWidth();
  const double x0 = p.x - w / 2, xr = x0 + w;
  double cursor = x0;
  if (label) {
    e->m_labelPosition = at(x0 + wl / 2, p.y);
    cursor = x0 + wl + 2 * g;
  }
  e->m_textPosition = at(cursor + wt / 2, p.y);
  if (rate) e->m_ratePosition = at(cursor + wt + 2 * g + wr / 2, p.y);
  const bool round = m_inspectionFrame & i::kRoundEnds, pointed = m_inspectionFrame & i::kPointedEnds;
  const double h = e->textHeight() / 2;
  const auto line = [&](double ax, double ay, double bx, double by) {
    if (!ZaDbLine::desc()) throw ZaError(ZaString(L"ZaDbZaDbLineis not loaded"));
    ZaSmartPtr<ZaDbLine> l = ZaDbLine::createObject();
    if (!l) throw ZaError(eNotThatKindOfClass);
    l->setDatabaseDefaults(m_database, false);
    l->setColor(getDimclrd(style), true);
    l->setLineWeight(getDimlwd(style), true);
    l->setLinetype(m_linetypeId, true);
    l->setLinetypeScale(m_linetypeScale, true);
    l->setStartPoint(at(ax, ay));
    l->setEndPoint(at(bx, by));
    ents.append(ZaSmartPtr<ZaDbEntity>(l.get()));
  };
  if (!round && !pointed) {
    // Without shaped ends, a frame is drawn only for a negative DIMGAP, as a box one gap wider on
    // each side and without separators. The text positions are already set by now, so returning
    // early still leaves the row laid out.
    if (getDimgap(style) >= 0) return;
    line(x0 - g, p.y + h, xr + g, p.y + h);
    line(x0 - g, p.y - h, xr + g, p.y - h);
    line(x0 - g, p.y - h, x0 - g, p.y + h);
    line(xr + g, p.y - h, xr + g, p.y + h);
    return;
  }
  line(x0, p.y + h, xr, p.y + h);
  line(x0, p.y - h, xr, p.y - h);
  if (label) line(x0 + wl + g, p.y + h, x0 + wl + g, p.y - h);
  if (rate) {
    // c is the left edge of the value text, the same place the cursor had, so the separator falls
    // one gap past the value's right edge.
    const double c = label ? x0 + wl + 2 * g : x0;
    line(c + g + wt, p.y + h, c + g + wt, p.y - h);
  }
  if (round) {
    const auto end = [&](double x, double start, double stop) {
      if (!ZaDbArc::desc()) throw ZaError(ZaString(L"ZaDbZaDbArcis not loaded"));
      ZaSmartPtr<ZaDbArc> a = ZaDbArc::createObject();
      if (!a) throw ZaError(eNotThatKindOfClass);
      a->setDatabaseDefaults(m_database, false);
      a->setColor(getDimclrd(style), true);
      a->setLineWeight(getDimlwd(style), true);
      a->setLinetype(m_dimLinetype, true);
      a->setLinetypeScale(m_linetypeScale, true);
      a->setCenter(at(x, p.y));
      a->setRadius(h);
      // at() turns only the centre, so the sweep has to be turned separately; a rotation that is
      // NaN or infinite counts as 0.
      const double r = std::isfinite(e->m_textRotation) ? e->m_textRotation : 0.0;
      a->setStartAngle(i::reduced(start + r));
      a->setEndAngle(i::reduced(stop + r));
      ents.append(ZaSmartPtr<ZaDbEntity>(a.get()));
    };
    // The left arc runs from 90 to 270 degrees and the right one from 270 to 450, so both bulge
    // outward and meet the lines above and below at radius h.
    end(x0, 1.5707963267948966, 4.71238898038469);
    end(xr, 4.71238898038469, 7.853981633974483);
    return;
  }
  // Each point lies h beyond the row's end, so the closing lines slope at 45 degrees.
  line(x0 - h, p.y, x0, p.y + h);
  line(x0 - h, p.y, x0, p.y - h);
  line(xr + h, p.y, xr, p.y + h);
  line(xr + h, p.y, xr, p.y - h);
}

void ZaDimRecomputor::appendInspectionTexts(ZaDbDimStyleTableRecord* style, ZaRecomputorEngine& e, ZaDbMText* text,
                                            ZaDbMText* label, ZaDbMText* rate, ZaDimEntityArray& ents) const {
  // The frame moves the value off centre when only one side text exists: with label width 4, value
  // 10, gap 1 and overall width 16, it shifts by 3. Restoring the centre at the end keeps a second
  // run from shifting it again.
  const ZaGePoint3d kept = e.m_textPosition;
  makeInspectionFrame(style, &e, ents);
  // Null texts are skipped, so callers can pass null for a label or rate that is not shown. The
  // frame's entities come before the texts in ents.
  const auto place = [&](ZaDbMText* t, const ZaGePoint3d& at) {
    if (!t) return;
    t->setLocation(at);
    t->setDirection(e.m_textDirection);
    ents.append(ZaSmartPtr<ZaDbEntity>(t));
  };
  place(text, e.m_textPosition);
  place(label, e.m_labelPosition);
  place(rate, e.m_ratePosition);
  e.m_textPosition = kept;
}
