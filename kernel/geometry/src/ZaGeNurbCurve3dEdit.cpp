// Edits of single items of the NURBS definition: weights, one knot, one
// control point, and control points added or removed with a knot.
#include "ZaError.h"
#include "ZaGeNurbCurve3d.h"
#include "ZaGeNurbCurve3dImpl.h"
#include "ZaGeNurbsUtils.h"

ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::setWeightAt(int i, double w) {
  current();
  // The cast turns a negative index into a huge one, so a single comparison rejects both ends of
  // the range.
  if (unsigned(i) >= m_controlPoints.length()) throw ZaError_InvalidIndex();
  // Passing false also clears m_lazyFitData, so fitCurrent() will not derive fit data again after
  // a weight edit; the other edits here pass true and keep that possible.
  purgeFitDataInternal(false);
  // An empty weight array means a non-rational curve. Filling it with ones gives index i a slot
  // without changing the shape.
  if (m_weights.isEmpty()) makeRational(1.0);
  m_weights[unsigned(i)] = w;
  return *this;
}

ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::makeRational(double w) {
  current();
  purgeFitDataInternal(true);
  // Existing weights win and w is ignored, but the fit data has already been dropped by then.
  if (!m_weights.isEmpty()) return *this;
  for (unsigned i = 0; i < m_controlPoints.length(); ++i) m_weights.append(w);
  return *this;
}

ZaGeSplineEnt3dImpl& ZaGeNurbCurve3dImpl::setKnotAt(int i, double v) {
  current();
  purgeFitDataInternal(true);
  if (i < 0 || i >= m_knots.length()) throw ZaError_InvalidIndex();
  m_knots[i] = v;
  // The edited knot may be one that bounds the domain, so the stored interval is read again from
  // the knots.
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

// Works on copies of the definition and adds one point together with one knot, which keeps the
// knot count at points + degree + 1. The curve itself changes only in the final purge and set.
bool ZaGeNurbCurve3dImpl::addControlPointAt(double t, const ZaGePoint3d& p, double w) {
  current();
  if (!isValid()) return false;
  int q = 0;
  bool isRat = false, periodic = false;
  ZaGeKnotVector K;
  ZaGePoint3dArray points;
  ZaGeDoubleArray weights;
  getDefinitionData(q, isRat, periodic, K, points, weights);
  const int n = K.length();
  // The new knot must fall strictly between the end knots. The negated form also refuses a NaN.
  if (!(t > K[0] && t < K[n - 1])) return false;
  const int span = ZaGeNurbsUtils::lookForSpan(t, K, q);
  const double len = K[span + 1] - K[span];
  // The new point's index follows the span, with a shift near the ends so that the end points stay
  // first and last. For degree 3 and knots 0,0,0,0,1,2,2,2,2, t = 0.2 gives index 1, t = 0.5 is
  // past a third of the first span and gives 2, and t = 1.8 is in the last third of the last span
  // and gives 3.
  int u = span - q + 1;
  if (span == q && t - K[span] > len / 3) u = 2;
  if (span == n - q - 2 && len / 3 > K[n - q - 1] - t) u = span - q + 2;
  points.insertAt(unsigned(u), p);
  if (isRat) weights.insertAt(unsigned(u), w);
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
  // The knot removed with point i is clamped to the inner indices q + 1 to n - q - 2, so the q + 1
  // knots at either end survive. With degree 3 and 10 knots, i = 0 takes knot 4 and i = 5 takes
  // knot 5. The point count test above guarantees that an inner knot exists.
  int h = i + q + 1;
  if (h <= q + 2) {
    h = q + 1;
  } else if (h >= n - q - 1) {
    h = n - q - 2;
  }
  points.removeAt(unsigned(i));
  if (isRat) weights.removeAt(unsigned(i));
  K.removeAt(h);
  purgeFitDataInternal(true);
  set(q, K, points, weights, periodic, true);
  return true;
}

// ---- public handle ------------------------------------------------------------------

ZaGeNurbCurve3d& ZaGeNurbCurve3d::setWeightAt(int i, double w) {
  nurbImpl().setWeightAt(i, w);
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
