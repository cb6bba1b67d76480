// Cubic interpolation of the fit data of a NURBS curve: chord, square-root
// chord, uniform or custom knots, optional end tangents, and the smoothing
// within a fit tolerance larger than the global one.
#include <algorithm>
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeLinearEqSysSolver.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"
#include "geometry/nurbs/ZaGeNurbsUtils.h"

namespace {

// First derivative of the non-rational B-spline at t (the weights are not used).
ZaGeVector3d ZaGeNurbCurve3dImpl_der(int degree, const ZaGeKnotVector& knots, const ZaGePoint3dArray& points,
                                     const ZaGeDoubleArray&, double t) {
  double** ders = nullptr;
  const int span = ZaGeNurbsUtils::dersBasisFunctions(knots, degree, t, 1, ders);
  ZaGeVector3d d;
  if (span < 0) return d;
  // Only degree + 1 basis functions are nonzero in a span, starting with the point at span -
  // degree. Row 1 of ders holds their first derivatives.
  for (int j = 0; j <= degree; ++j) d += points[unsigned(span - degree + j)].asVector() * ders[1][j];
  ZaGeNurbsUtils::delete2DArrayD(ders);
  return d;
}

double step(ZaGe::ZaGeKnotParameterization param, const ZaGePoint3d& a, const ZaGePoint3d& b) {
  // The distance between neighbouring fit points sets the knot step: for points 9 apart, chord
  // gives 9, square-root chord 3 and uniform 1.
  const double chord = a.distanceTo(b);
  if (param == ZaGe::kSqrtChord) return std::sqrt(chord);
  if (param == ZaGe::kUniform) return 1.0;
  return chord;
}

// The band of the collocation system; row r is (below, on, above).
void fillBand(const ZaGeKnotVector& K, int n, bool startTg, bool endTg, ZaGeTriDiagonalMatrix& M) {
  using ZaGeNurbsUtils::deBoor;
  using ZaGeNurbsUtils::deBoor2Der;
  // There are n + 2 unknown control points for n fit points. The first and last rows pin the end
  // points, the inner rows each meet one fit point, and rows 1 and n take the two end conditions
  // that are left over.
  M.at(0, 0) = 1.0;
  if (startTg) {
    // With a tangent, the row states the difference of the first two control points, whose value
    // is on the right-hand side.
    M.at(1, 0) = -1.0, M.at(1, 1) = 1.0;
  } else {
    // Without a tangent, the second derivative at the end is set to zero, a natural spline end.
    // The right-hand side of this row stays zero.
    for (int j = 0; j < 3; ++j) M.at(1, j) = deBoor2Der(K, j, 3, K[3]);
  }
  for (int r = 2; r <= n - 1; ++r) {
    // At a simple inner knot just three cubic basis functions are nonzero, which is why the matrix
    // stays tridiagonal.
    for (int j = r - 1; j <= r + 1; ++j) M.at(r, j) = deBoor(K, j, 3, K[r + 2]);
  }
  if (endTg) {
    M.at(n, n) = -1.0, M.at(n, n + 1) = 1.0;
  } else {
    for (int j = n - 1; j <= n + 1; ++j) M.at(n, j) = deBoor2Der(K, j, 3, K[n + 2]);
  }
  M.at(n + 1, n + 1) = 1.0;
}

}  // namespace

// Const readers can trigger the interpolation, so self() gives write access to the computed data.
void ZaGeNurbCurve3dImpl::updateNurbsData() const { self().interpolateFitData(); }

bool ZaGeNurbCurve3dImpl::chooseFitKnots(ZaGeKnotVector& K) const {
  const int n = heldFitPoints();
  // Custom knots are taken only if they fit the system: n + 2 control points plus degree 3 plus 1
  // makes n + 6.
  if (m_fitKnotParametrization == ZaGe::kCustomParameterization && m_knots.length() == n + 6) {
    K = m_knots;
    return true;
  }
  K.setLogicalLength(n + 6);
  // Fit point i gets the parameter K[i + 3], with each end knot four times. Three points on a line
  // at 0, 3 and 7 with chord knots give 0,0,0,0,3,7,7,7,7.
  for (int i = 0; i <= 3; ++i) K[i] = 0.0;
  for (int i = 1; i <= n - 1; ++i) {
    const double d = step(m_fitKnotParametrization, m_fitPoints[unsigned(i)], m_fitPoints[unsigned(i - 1)]);
    K[i + 3] = m_fitKnotParametrization == ZaGe::kUniform ? double(i) : K[i + 2] + d;
  }
  K[n + 3] = K[n + 4] = K[n + 5] = K[n + 2];
  return true;
}

void ZaGeNurbCurve3dImpl::interpolateFitData() {
  const int n = heldFitPoints();
  if (n < 2 || m_fitKnotParametrization == ZaGe::kNotDefinedKnotParam) return;
  if (m_fitKnotParametrization == ZaGe::kCustomParameterization) {
    if (!m_fitPart.isEmpty()) return interpolateFitParts();
    // Custom knots of the wrong count are discarded and the curve changes to chord knots for good,
    // since the member itself is overwritten.
    if (m_knots.length() != n + 6) {
      m_fitKnotParametrization = ZaGe::kChord;
      m_knots.setLogicalLength(0);
    }
  }
  ZaGeKnotVector K(m_knots.tolerance());
  chooseFitKnots(K);
  const bool startTg = m_implFlags.implFlagStartTgDefined, endTg = m_implFlags.implFlagEndTgDefined;
  ZaGeLinearEqSysSolver::PointArray B, Q;
  B.resize(unsigned(n + 2), ZaGePoint3d(0, 0, 0));
  Q.resize(unsigned(n + 2));
  B[0] = m_fitPoints[0];
  // Inner fit points are shifted by one row, leaving rows 1 and n free for the end conditions.
  for (int i = 1; i <= n - 2; ++i) B[unsigned(i + 1)] = m_fitPoints[unsigned(i)];
  B[unsigned(n + 1)] = m_fitPoints[unsigned(n - 1)];
  // At a clamped cubic end the derivative is three times the first control point difference
  // divided by the first knot step. Solved for the difference, a tangent of (6,0,0) with a step of
  // 2 gives (4,0,0).
  if (startTg) B[1] = (m_startTangent * ((K[4] - K[3]) / 3)).asPoint();
  if (endTg) B[unsigned(n)] = (m_endTangent * ((K[n + 2] - K[n + 1]) / 3)).asPoint();
  ZaGeTriDiagonalMatrix M(n + 2);
  fillBand(K, n, startTg, endTg, M);
  if (!ZaGeLinearEqSysSolver::solveThomas(M, B, Q)) {
    GE_ERROR(eGeneralModelingFailure);
    return;
  }
  set(3, K.getPtr(), K.length(), K.tolerance(), Q.getPtr(), int(Q.length()), nullptr, false, false, true);
  // Smoothing needs at least one inner fit point, as the two ends stay fixed.
  if (m_fitTolerance.equalPoint() > ZaGeContext::gTol.equalPoint() && n > 2) approximateWithinTolerance();
}

void ZaGeNurbCurve3dImpl::approximateWithinTolerance() {
  const int n = heldFitPoints();
  const double s = startKnotParam(), e = endKnotParam(), g = ZaGeContext::gTol.equalPoint();
  const ZaGePoint3d first = m_fitPoints[0], last = m_fitPoints[unsigned(n - 1)];
  const ZaGeVector3d t0 = m_implFlags.implFlagStartTgDefined
                              ? m_startTangent
                              : ZaGeNurbCurve3dImpl_der(3, m_knots, m_controlPoints, m_weights, s + g);
  const ZaGeVector3d t1 = m_implFlags.implFlagEndTgDefined
                              ? m_endTangent
                              : ZaGeNurbCurve3dImpl_der(3, m_knots, m_controlPoints, m_weights, e - g);
  // A cubic Bezier handle is the end derivative times a third of the parameter length, which
  // carries the tangents over to the range 0 to 1.
  const double h = (e - s) / 3;
  const double bezierKnots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  const ZaGePoint3d bezierPoints[4] = {first, first + t0 * h, last - t1 * h, last};
  ZaGeNurbCurve3dImpl bezier(3);
  bezier.set(3, bezierKnots, 8, 1e-10, bezierPoints, 4, nullptr, false, true, true);
  ZaGeNurbCurve3dImpl smooth(3);
  // The helper curve gets the global tolerance, so its own interpolation does not start the
  // smoothing again; with the fit tolerance this would recurse without end.
  smooth.setFitData(pointsNearBezier(bezier), t0, t1, m_fitKnotParametrization, ZaGeContext::gTol);
  smooth.current();
  const ZaGeKnotVector& k = smooth.m_knots;
  set(smooth.m_degree, k.getPtr(), k.length(), k.tolerance(), smooth.m_controlPoints.getPtr(),
      int(smooth.m_controlPoints.length()), nullptr, m_periodic, false, true);
}

// The fit points moved towards the Bezier, each by at most the fit tolerance
// (0.9 of the largest distance from the first point on a closed curve).
ZaGePoint3dArray ZaGeNurbCurve3dImpl::pointsNearBezier(const ZaGeNurbCurve3dImpl& bezier) const {
  const int n = heldFitPoints();
  const double s = startKnotParam(), e = endKnotParam();
  // c scales from this curve's parameters to those of the Bezier, so each fit point is compared
  // with the Bezier point at the same fraction of the range.
  const double c = (bezier.endKnotParam() - bezier.startKnotParam()) / (e - s);
  const ZaGePoint3d first = m_fitPoints[0];
  double m = m_fitTolerance.equalPoint();
  if (first.isEqualTo(m_fitPoints[unsigned(n - 1)], ZaGeContext::gTol)) {
    double far = 0.0;
    for (int i = 1; i < n; ++i) far = std::max(far, first.distanceTo(m_fitPoints[unsigned(i)]));
    // On a closed curve a large tolerance could pull the points together into the first one; the
    // cap keeps the farthest from reaching it.
    m = std::min(m, 0.9 * far);
  }
  ZaGePoint3dArray R = m_fitPoints;
  for (int i = 1; i <= n - 2; ++i) {
    const ZaGePoint3d& p = m_fitPoints[unsigned(i)];
    const ZaGePoint3d b = bezier.evalPoint(bezier.startKnotParam() + (m_knots[i + 3] - s) * c);
    const ZaGeVector3d d = b - p;
    // With m = 0.5, a point 2 away from the Bezier moves a quarter of the way, and one 0.3 away
    // lands on it.
    R[unsigned(i)] = d.length() > m ? p + d * (m / d.length()) : b;
  }
  return R;
}

void ZaGeNurbCurve3dImpl::interpolateFitParts() {
  ZaGePoint3dArray all;
  for (unsigned r = 0; r < m_fitPart.length(); ++r) {
    const GeFitData& part = m_fitPart[r];
    ZaGeNurbCurve3dImpl piece(3);
    // Each part is solved as a cubic of its own with both end tangents given. Its knots are
    // assigned after setFitData() and before current(), which runs the interpolation with them.
    piece.setFitData(part.partFitPoints, part.partStartTangent, part.partEndTangent,
                     ZaGe::kCustomParameterization, ZaGeContext::gTol);
    piece.setFitTangentFlags(true, true);
    piece.m_knots = part.partKnots;
    piece.current();
    ZaGePoint3dArray pts = piece.m_controlPoints;
    // Neighbouring parts share their joint, so the duplicate is dropped from all but the last
    // part. Parts with 4 and 5 control points give 8.
    if (r + 1 < m_fitPart.length() && !pts.isEmpty()) pts.removeLast();
    all.append(pts);
  }
  set(3, m_knots.getPtr(), m_knots.length(), m_knots.tolerance(), all.getPtr(), int(all.length()), nullptr, false,
      false, true);
}
