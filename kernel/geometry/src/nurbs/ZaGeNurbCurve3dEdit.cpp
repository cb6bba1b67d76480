// Edits of single items of the NURBS definition: weights, one knot, one
// control point, and control points added or removed with a knot.
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"
#include "geometry/nurbs/ZaGeNurbsUtils.h"

namespace za_ge_nurb_edit_detail {

// The vector transformed by m and brought back to its old length.
ZaGeVector3d keepLength(const ZaGeMatrix3d& m, const ZaGeVector3d& v) {
  // The old length is taken before the map, so a scaling matrix turns a tangent without stretching
  // it. With a scale of 2, (3,0,0) becomes (6,0,0), is normalized to (1,0,0) and returns as
  // (3,0,0).
  const double len = v.length();
  ZaGeVector3d out = m * v;
  ZaGe::ErrorCondition flag{};
  return out.normalize(ZaGeTol(1e-10), flag) * len;
}

}  // namespace za_ge_nurb_edit_detail

ZaGeEntity3dImpl& ZaGeNurbCurve3dImpl::transformBy(const ZaGeMatrix3d& m) {
  using za_ge_nurb_edit_detail::keepLength;
  current();
  // A uniform scale with rotation keeps the ratios between chord lengths, so the mapped fit points
  // still describe the mapped curve. The fit data is therefore kept, and points, tangents, parts
  // and control points are all mapped together so that they stay in step. Other matrices drop the
  // fit data further down and change the control points alone.
  if (!m_fitPoints.isEmpty() && m.isUniScaledOrtho(ZaGeContext::gTol) && !m.isPerspective(ZaGeContext::gTol)) {
    for (ZaGePoint3d& p : m_fitPoints) p = m * p;
    m_startTangent = keepLength(m, m_startTangent);
    m_endTangent = keepLength(m, m_endTangent);
    for (GeFitData& part : m_fitPart) {
      for (ZaGePoint3d& p : part.partFitPoints) p = m * p;
      part.partStartTangent = keepLength(m, part.partStartTangent);
      part.partEndTangent = keepLength(m, part.partEndTangent);
    }
    for (ZaGePoint3d& p : m_controlPoints) p = m * p;
    return *this;
  }
  purgeFitDataInternal(true);
  if (!isValid()) return *this;
  if (!m_weights.isEmpty() || m_implFlags.implFlagIs3d) {
    for (ZaGePoint3d& p : m_controlPoints) p = m * p;
    return *this;
  }
  // A curve made as 2D moves in its plane only; z stays.
  for (ZaGePoint3d& p : m_controlPoints) {
    // The new x waits in a local because the y row still needs the old one. For a quarter turn of
    // (1,0), x becomes 0 and y becomes 1; storing x first would make y 0 as well.
    const double x = m[0][0] * p.x + m[0][1] * p.y + m[0][3];
    p.y = m[1][0] * p.x + m[1][1] * p.y + m[1][3];
    p.x = x;
  }
  return *this;
}

ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::setWeightAt(int i, double w) {
  current();
  // The cast turns a negative index into a huge one, so a single comparison rejects both ends. It
  // stands before the purge, so a bad index leaves the fit data alone.
  if (unsigned(i) >= m_controlPoints.length()) throw ZaError_InvalidIndex();
  purgeFitDataInternal(false);
  // An empty weight array means a non-rational curve. It must be filled before one entry can be
  // set, and equal weights of 1 leave the shape as it was.
  if (m_weights.isEmpty()) makeRational(1.0);
  m_weights[unsigned(i)] = w;
  return *this;
}

ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::makeRational(double w) {
  current();
  purgeFitDataInternal(true);
  // Existing weights are kept, so w matters only for a curve that had none. Since all points then
  // get the same weight, it cancels out in the rational quotient and the curve does not move.
  if (!m_weights.isEmpty()) return *this;
  for (unsigned i = 0; i < m_controlPoints.length(); ++i) m_weights.append(w);
  return *this;
}

ZaGeSplineEnt3dImpl& ZaGeNurbCurve3dImpl::setKnotAt(int i, double v) {
  current();
  purgeFitDataInternal(true);
  if (i < 0 || i >= m_knots.length()) throw ZaError_InvalidIndex();
  m_knots[i] = v;
  // The range is read from the knots at index degree and at the number of control points, so
  // changing one of these moves the ends. An interval set earlier is replaced by the full range.
  m_interval = ZaGeInterval(startKnotParamChecked(), endKnotParamChecked());
  m_validationFlags |= 0x3e;
  return *this;
}

ZaGeSplineEnt3dImpl& ZaGeNurbCurve3dImpl::setControlPointAt(int i, const ZaGePoint3d& p) {
  current();
  if (unsigned(i) >= m_controlPoints.length()) throw ZaError_InvalidIndex();
  purgeFitDataInternal(true);
  m_controlPoints[unsigned(i)] = p;
  return *this;
}

bool ZaGeNurbCurve3dImpl::addControlPointAt(double t, const ZaGePoint3d& p, double w) {
  current();
  if (!isValid()) return false;
  int q = 0;
  bool isRat = false, periodic = false;
  ZaGeKnotVector K;
  ZaGePoint3dArray points;
  ZaGeDoubleArray weights;
  // The edit works on local copies of the definition and hands them to set() at the end, so the
  // early return below leaves the curve unchanged.
  getDefinitionData(q, isRat, periodic, K, points, weights);
  const int n = K.length();
  // The new knot must lie strictly between the first and last knots. Written as a negation, the
  // test also refuses a NaN.
  if (!(t > K[0] && t < K[n - 1])) return false;
  const int span = ZaGeNurbsUtils::lookForSpan(t, K, q);
  const double len = K[span + 1] - K[span];
  // The new point goes after the first control point that acts on the span. In the end spans the
  // index also depends on where t lies. For a cubic with knots 0,0,0,0,1,2,2,2,2, t = 0.2 gives
  // index 1 and t = 0.5 gives 2, while in the last span t = 1.2 gives 2 and t = 1.9 gives 3.
  int u = span - q + 1;
  if (span == q && t - K[span] > len / 3) u = 2;
  if (span == n - q - 2 && len / 3 > K[n - q - 1] - t) u = span - q + 2;
  points.insertAt(unsigned(u), p);
  if (isRat) weights.insertAt(unsigned(u), w);
  // One knot for one point keeps the knot count equal to points + degree + 1.
  K.insert(t);
  purgeFitDataInternal(true);
  set(q, K, points, weights, periodic, true);
  return true;
}

bool ZaGeNurbCurve3dImpl::deleteControlPointAt(int i) {
  current();
  if (!isValid()) return false;
  int q = 0;
  bool isRat = false, periodic = false;
  ZaGeKnotVector K;
  ZaGePoint3dArray points;
  ZaGeDoubleArray weights;
  getDefinitionData(q, isRat, periodic, K, points, weights);
  // Fewer than degree + 1 points would make no curve.
  if (i < 0 || unsigned(i) >= points.length() || int(points.length()) <= q + 1) return false;
  const int n = K.length();
  // The removed knot has to be an inner one, or the repeated end knots would lose their
  // multiplicity. So h is held between q + 1 and n - q - 2. For a cubic with 6 points and 10 knots
  // that means index 4 or 5: points 0 and 1 take knot 4, points 2 to 5 take knot 5. The check on
  // the point count above makes sure that an inner knot exists.
  int h = i + q + 1;
  if (h <= q + 2) {
    h = q + 1;
  } else if (h >= n - q - 1) {
    h = n - q - 2;
  }
  points.removeAt(unsigned(i));
  // Weights pair with points by index, so both lose the same entry.
  if (isRat) weights.removeAt(unsigned(i));
  K.removeAt(h);
  purgeFitDataInternal(true);
  set(q, K, points, weights, periodic, true);
  return true;
}

bool ZaGeNurbCurve3dImpl::getParamsOfC1Discontinuity(ZaGeDoubleArray&, const ZaGeTol&) const {
  notImplemented("getParamsOfC1Discontinuity");
  return false;
}

bool ZaGeNurbCurve3dImpl::getParamsOfG1Discontinuity(ZaGeDoubleArray&, const ZaGeTol&) const {
  notImplemented("getParamsOfG1Discontinuity");
  return false;
}

// ---- public handle ------------------------------------------------------------------

ZaGeNurbCurve3d& ZaGeNurbCurve3d::setWeightAt(int i, double w) {
  nurbImpl().setWeightAt(i, w);
  return *this;
}

ZaGeNurbCurve3d& ZaGeNurbCurve3d::setKnotAt(int i, double v) {
  nurbImpl().setKnotAt(i, v);
  return *this;
}

ZaGeNurbCurve3d& ZaGeNurbCurve3d::setControlPointAt(int i, const ZaGePoint3d& p) {
  nurbImpl().setControlPointAt(i, p);
  return *this;
}

ZaGeNurbCurve3d& ZaGeNurbCurve3d::makeRational(double w) {
  nurbImpl().makeRational(w);
  return *this;
}

bool ZaGeNurbCurve3d::addControlPointAt(double t, const ZaGePoint3d& p, double w) {
  return nurbImpl().addControlPointAt(t, p, w);
}

bool ZaGeNurbCurve3d::deleteControlPointAt(int i) { return nurbImpl().deleteControlPointAt(i); }

bool ZaGeNurbCurve3d::getParamsOfC1Discontinuity(ZaGeDoubleArray& params, const ZaGeTol& tol) const {
  return nurbImpl().getParamsOfC1Discontinuity(params, tol);
}

bool ZaGeNurbCurve3d::getParamsOfG1Discontinuity(ZaGeDoubleArray& params, const ZaGeTol& tol) const {
  return nurbImpl().getParamsOfG1Discontinuity(params, tol);
}
