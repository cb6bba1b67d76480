// Closing a fit-data NURBS curve: the periodic cubic through its fit points.
#include <cmath>

#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeMatrix.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"
#include "geometry/nurbs/ZaGeNurbsUtils.h"

namespace za_ge_close_fit_detail {

// 0,0,0,0, t0..t(n-1), t(n-1) x3 with the parameters of the fit points.
ZaGeDoubleArray closeFitKnots(const ZaGePoint3dArray& q, ZaGe::ZaGeKnotParameterization kp) {
  ZaGeDoubleArray k;
  for (int i = 0; i < 3; ++i) k.append(0.0);
  double t = 0.0;
  for (unsigned i = 0; i < q.length(); ++i) {
    if (i > 0) {
      const double d = q[i].distanceTo(q[i - 1]);
      t += kp == ZaGe::kSqrtChord ? std::sqrt(d) : (kp == ZaGe::kUniform ? 1.0 : d);
    }
    k.append(t);
  }
  for (int i = 0; i < 3; ++i) k.append(t);
  return k;
}

// The three knots at each end continue the knot intervals periodically.
void closeFitWrap(ZaGeDoubleArray& k) {
  const int L = int(k.length());
  auto at = [&](int i) -> double& { return k[unsigned(i)]; };
  for (int i = 3; i >= 1; --i) {
    at(L - i) = at(L - i - 1) + (at(7 - i) - at(6 - i));
    at(i - 1) = at(i) - (at(L - 7 + i) - at(L - 8 + i));
  }
}

// Control points P0..P(n+1) of the periodic cubic through the n fit points
// (the last equal to the first); false for a singular system.
bool closeFitSolve(const ZaGeKnotVector& k, const ZaGePoint3dArray& q, ZaGePoint3dArray& p) {
  const int n = int(q.length()), m = n + 2;
  ZaGeMatrix a(m);
  a.MakeI();
  ZaGeMatrix::PointArray rhs;
  rhs.resize(unsigned(m), ZaGePoint3d(0, 0, 0));
  for (int row = 0; row <= n - 2; ++row) {
    for (int col = row; col <= row + 2; ++col) a.at(col, row) = ZaGeNurbsUtils::deBoor(k, col, 3, k[row + 3]);
    rhs[unsigned(row)] = q[unsigned(row)];
  }
  for (int row = n - 1; row <= n + 1; ++row) {
    a.at(row - n + 1, row) = 1.0;
    a.at(row, row) = -1.0;
  }
  if (!a.inverse()) return false;
  p.resize(unsigned(m), ZaGePoint3d(0, 0, 0));
  return a.mult(rhs, p);
}

bool closeFitSolveWrapped(ZaGeKnotVector& k, const ZaGePoint3dArray& q, ZaGePoint3dArray& p) {
  closeFitWrap(k.getArray());
  return closeFitSolve(k, q, p);
}

}  // namespace za_ge_close_fit_detail

using namespace za_ge_close_fit_detail;

void ZaGeNurbCurve3dImpl::makeClosedFit() {
  m_fitPart.clear();
  if (m_fitPoints.length() < 2) return;
  ZaGePoint3dArray q = m_fitPoints;
  const ZaGeTol& tol = ZaGeContext::gTol;
  if (q.first().isEqualTo(q.last(), tol)) {
    if (!m_startTangent.isZeroLength(tol) && m_startTangent.isEqualTo(m_endTangent, tol)) return;
  } else {
    q.append(ZaGePoint3d(q.first()));
    closeFitCustomKnot(int(q.length()));
  }
  ZaGeKnotVector k(1e-10);
  const bool custom = m_fitKnotParametrization == ZaGe::kCustomParameterization;
  if (custom) k = m_knots;
  else k = ZaGeKnotVector(closeFitKnots(q, m_fitKnotParametrization), 1e-10);
  ZaGePoint3dArray p;
  const bool solved = m_fitKnotParametrization == ZaGe::kNotDefinedKnotParam ||
                      (k.length() == int(q.length()) + 6 && closeFitSolveWrapped(k, q, p));
  if (!solved) return GE_ERROR(eInvalidInput);
  m_fitPoints = q;
  m_implFlags.implFlagStartTgDefined = m_implFlags.implFlagEndTgDefined = false;
  m_startTangent = m_endTangent = ZaGeVector3d();
  m_fitTolerance = ZaGeTol(0.0, 0.0);
  if (p.isEmpty()) return;
  set(3, k.getArray().asArrayPtr(), k.length(), k.tolerance(), p.asArrayPtr(), int(p.length()), nullptr, true,
      false, true);
}

// With custom knots one more knot for the appended closing fit point.
void ZaGeNurbCurve3dImpl::closeFitCustomKnot(int fitCount) {
  const int L = m_knots.length();
  if (m_fitKnotParametrization != ZaGe::kCustomParameterization || L <= m_degree + 1 || L == fitCount + 6) return;
  const int at = L - m_degree - 1;
  m_knots.insertAt(at, 0.5 * (m_knots[at - 1] + m_knots[at]));
}
