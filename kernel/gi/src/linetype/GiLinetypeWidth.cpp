// Half-width vectors of wide polylines and the outlines made from them.
#include "linetype/GiLinetypeWidth.h"

#include "linetype/GiPolylineCurve3d.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"

// Finds the vector from the centre line of a wide curve to its edge and builds closed outlines
// from it. extendWidth asks an evaluator for that vector at each centre point, then writes the
// point plus and minus it. The evaluators take the direction from a fixed side vector, an arc's
// radius or a curve's tangent. ThinPolygonRanges is told point by point where the width vanishes
// and joins neighbours into runs.
ZaGeVector3d LineSegWidthEvaluator::halfWidthAt(double t, const ZaGePoint3d&) const {
  return m_side * (t * m_endWidth + (1.0 - t) * m_startWidth);
}

CircArcWidthEvaluator::CircArcWidthEvaluator(double startWidth, double endWidth, const ZaGeCircArc3d* pArc,
                                             const ZaGeMatrix3d* pXfm, double lower, double upper)
    : m_startWidth(startWidth), m_endWidth(endWidth), m_pArc(pArc), m_pXfm(pXfm), m_lower(lower), m_upper(upper) {
  if (m_pXfm) m_inverse = m_pXfm->inverse();
}

ZaGeVector3d CircArcWidthEvaluator::halfWidthAt(double t, const ZaGePoint3d& point) const {
  ZaGePoint3d p = point;
  if (m_pXfm) p.transformBy(m_inverse);
  // Half a unit long on the arc: radius 5 and an offset of (5,0,0) give (0.5,0,0), so full width 2
  // moves the edge by 1.
  ZaGeVector3d radial = (p - m_pArc->center()) / m_pArc->radius() / 2.0;
  if (m_pXfm) radial.transformBy(*m_pXfm);
  const double span = m_upper - m_lower;
  // An empty parameter range takes the start width.
  const double f = span != 0.0 ? (t - m_lower) / span : 0.0;
  return radial * ((1.0 - f) * m_startWidth + f * m_endWidth);
}

CurveWidthEvaluator::CurveWidthEvaluator(double width, const ZaGeCurve3d* pCurve, const ZaGeMatrix3d* pXfm,
                                         const ZaGeVector3d* pNormal)
    : m_width(width), m_pCurve(pCurve), m_pXfm(pXfm), m_pNormal(pNormal) {
  if (!m_pXfm) return;
  if (!m_pXfm->isSingular(ZaGeTol(1e-300))) m_inverse = m_pXfm->inverse();
  m_modelNormal = *m_pNormal;
  m_modelNormal.transformBy(m_inverse);
  m_modelNormal = m_modelNormal.normal();
}

ZaGeVector3d CurveWidthEvaluator::halfWidthAt(double t, const ZaGePoint3d&) const {
  curve()->evalPoint(t, 1, m_derivs);
  ZaGeVector3d d = m_derivs.isEmpty() ? ZaGeVector3d() : m_derivs[0];
  // Without a tangent the offset is zero, which extendWidth counts as thin.
  if (d.isZeroLength()) return ZaGeVector3d();
  const double w = width();
  if (!m_pXfm) return d.normal().crossProduct(*m_pNormal) * (w / 2.0);
  // The width is measured in the curve's own space, then transformed, so a scale in the matrix
  // widens the line too.
  d.transformBy(m_inverse);
  ZaGeVector3d h = (d.normal() * (w / 2.0)).crossProduct(m_modelNormal);
  return h.transformBy(*m_pXfm);
}

ZaGeVector3d CurveVarWidthEvaluator::halfWidthAt(double t, const ZaGePoint3d& point) const {
  const auto* polyline = static_cast<const ZaGiPolylineCurve3d*>(m_pCurve);
  // Set before the base call, which reads it through width().
  m_current = (*m_pWidths)[polyline->segmentAt(t) + 1];
  return CurveWidthEvaluator::halfWidthAt(t, point);
}

void ThinPolygonRanges::closeRange() {
  if (m_pOpen && m_openIsListed && m_pOpen->start >= m_pOpen->end) m_list.removeLast();
  m_pOpen = nullptr;
}

void ThinPolygonRanges::addVertex(std::uint32_t i, bool thin) {
  if (!thin) {
    closeRange();
    return;
  }
  if (m_pOpen) {
    m_pOpen->end = i;
    return;
  }
  // A one-vertex run is overwritten here: thin vertices 2, 5 and 6 leave the range 5 to 6.
  if (m_first.start >= m_first.end) {
    m_first = Range{i, i};
    m_pOpen = &m_first;
    m_openIsListed = false;
    return;
  }
  m_list.append(Range{i, i});
  m_pOpen = &m_list.last();
  m_openIsListed = true;
}

int ThinPolygonRanges::result(std::uint32_t count) {
  closeRange();
  if (m_first.start >= m_first.end) return 0;
  return count <= m_first.end - m_first.start + 1 ? 1 : 2;
}

// Call result() first, since it closes the run still open.
void ThinPolygonRanges::ranges(ZaArray<Range>& out) const {
  out.setLogicalLength(0);
  if (m_first.start < m_first.end) out.append(m_first);
  for (const Range& r : m_list) out.append(r);
}

void ThinPolygonRanges::clear() {
  m_first = Range();
  m_pOpen = nullptr;
  m_list.setLogicalLength(0);
}

void extendWidth(ZaGePoint3dArray& points, const ZaGeDoubleArray& params, const LinetypeWidthEvaluator& evaluator,
                 ThinPolygonRanges* pRanges) {
  const std::uint32_t n = points.size();
  if (params.size() < n) throw ZaError(eInvalidIndex);
  points.setLogicalLength(2 * n);
  const double tol = ZaGeContext::gTol.equalPoint();
  for (std::uint32_t i = 0; i < n; ++i) {
    const ZaGeVector3d h = evaluator.halfWidthAt(params[i], points[i]);
    if (pRanges) pRanges->addVertex(i, h.length() < tol);
    // The mirrored slot is written first, as the next line overwrites the centre point. With n =
    // 3, point 0 goes to slot 5 and point 2 to slot 3.
    points[2 * n - 1 - i] = points[i] - h;
    points[i] = points[i] + h;
  }
}
