// Newton iteration with least-squares steps for the meeting and touching
// equations of two curves; every loop ends (see runNewton).
#include "geometry/intersect/ZaGeFunctionCurvesNS.h"

#include <algorithm>
#include <cmath>

#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/basics/ZaGeLinAlgUtils.h"
#include "geometry/curves/ZaGePeriodUtils.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace za_ge_function_curves_ns_detail {

// Solves for a pair of curve parameters at which two curves meet, or meet with parallel tangents.
// Both function classes supply residuals and a Jacobian to one shared driver, which repeats
// evaluation, least-squares step and return to the ranges until it converges or gives up. The
// meeting problem has three equations, the tangent problem adds three more for the cross product
// of the tangents. Curves and ranges must be set before a run.
constexpr int kFailedEval = 0x100;
// These flags sit above the small codes returned by the evaluation, so all of them can be gathered
// in one status word.
constexpr int kDiverged = 0x200;

// Fills d[0] with the first and, for n = 2, d[1] with the second derivative. It fails if the curve
// returns fewer than n.
bool derivatives(const ZaGeCurve3d& c, double t, int n, ZaGePoint3d& p, ZaGeVector3d d[2]) {
  ZaGeVector3dArray v;
  p = c.evalPoint(t, n, v);
  if (int(v.length()) < n) return false;
  for (int i = 0; i < n; ++i) d[i] = v[unsigned(i)];
  return true;
}

// Writes one vector equation as three rows from `row` on; a is its derivative by the first
// parameter, b by the second.
void setRow(double F[], double J[][2], int row, const ZaGeVector3d& f, const ZaGeVector3d& a,
            const ZaGeVector3d& b) {
  const double fv[3] = {f.x, f.y, f.z}, av[3] = {a.x, a.y, a.z}, bv[3] = {b.x, b.y, b.z};
  for (int k = 0; k < 3; ++k) {
    F[row + k] = fv[k];
    J[row + k][0] = av[k];
    J[row + k][1] = bv[k];
  }
}

// The shared driver. At most maxConverged + 1 rounds within tolerance;
// after minIter rounds every further round cuts the squared residual by
// more than 4 or stops; a non-finite residual stops at once.
template <int M, class Fn>
bool runNewton(const Fn& fn, double x0, double x1, double& out0, double& out1, double tol, int minIter,
               int maxConverged) {
  double x[2] = {x0, x1};
  // The start values are brought into the ranges before the curves are first evaluated.
  int status = fn.fixBounds(x, x);
  // The best pair is kept apart from x, because a step can make the residual worse.
  double best[2] = {x[0], x[1]}, bestErr = 1e200, prevErr = 1e200;
  for (int steps = 0, hits = 0;; ++steps) {
    double F[M], J[M][2], dx[2] = {0.0, 0.0};
    const int r = fn.evaluateValueDer(x, F, J);
    if (r & 2) {
      status |= r | kFailedEval;
      break;
    }
    ZaGeLinAlgUtils::PseudoSolveNxM_FullRank<2, M>::run(J, F, dx);
    status |= r;
    double err = 0.0;
    for (int k = 0; k < M; ++k) err += F[k] * F[k];
    // Written as a negated test so that a NaN residual also ends the run.
    if (!(err <= (bestErr + 1) * 1e10)) {
      status |= kDiverged;
      break;
    }
    if (err <= bestErr) {
      best[0] = x[0];
      best[1] = x[1];
      bestErr = err;
    }
    if (err <= 0.0) break;
    const bool conv = err <= tol * tol;
    // Rounds within tolerance may go on to polish the result; with maxConverged = 2 the third such
    // round stops.
    if (conv && ++hits > maxConverged) break;
    // Compares squared residuals: falling from 1 to 0.3 stops the run, as 1 <= 1.2, while falling
    // to 0.2 continues.
    if (!conv && steps >= minIter && prevErr <= 4.0 * err) {
      status |= kDiverged;
      break;
    }
    const double previous[2] = {x[0], x[1]};
    x[0] -= dx[0];
    x[1] -= dx[1];
    status |= fn.fixBounds(x, previous);
    // No movement, for instance when both parameters are held at their bounds, means that further
    // rounds would repeat this one.
    if (x[0] == previous[0] && x[1] == previous[1]) {
      if (!conv) status |= kDiverged;
      break;
    }
    prevErr = err;
  }
  out0 = best[0];
  out1 = best[1];
  return !(status & (kFailedEval | kDiverged)) && std::sqrt(bestErr) <= tol;
}

}  // namespace za_ge_function_curves_ns_detail

using namespace za_ge_function_curves_ns_detail;

void ZaGeFunction_IntersectCurvesNS::setCurve(int index, const ZaGeCurve3d* curve, const ZaGeRange& range,
                                              bool periodic) {
  // The mask maps the index to 0 or 1. The curve is kept by pointer and must outlive the
  // iteration.
  const int i = index & 1;
  m_curves[i] = curve;
  m_ranges[i] = range;
  m_periodic[i] = periodic;
}

int ZaGeFunction_IntersectCurvesNS::evaluateValueDer(const double x[2], double F[3], double J[3][2]) const {
  ZaGePoint3d p0, p1;
  ZaGeVector3d d0[2], d1[2];
  if (!derivatives(*m_curves[0], x[0], 1, p0, d0) || !derivatives(*m_curves[1], x[1], 1, p1, d1)) return 2;
  // The residual is p0 - p1, hence the minus sign on the second curve's derivative.
  setRow(F, J, 0, p0 - p1, d0[0], -d1[0]);
  return 0;
}

int ZaGeFunction_IntersectCurvesNS::fixBounds(double x[2], const double[2]) const {
  for (int i = 0; i < 2; ++i) {
    // Folding by the period comes first, so that a step across the seam continues on the other
    // side instead of stopping at the bound.
    if (m_periodic[i]) x[i] = ZaGePeriodUtils::getCanonical(x[i], m_ranges[i].lower, m_ranges[i].upper);
    x[i] = std::min(std::max(x[i], m_ranges[i].lower), m_ranges[i].upper);
  }
  return 0;
}

bool ZaGeFunction_IntersectCurvesNS::runNewtonRaphson(double x0, double x1, double& out0, double& out1, double tol,
                                                      int minIter, int maxConverged) const {
  return runNewton<3>(*this, x0, x1, out0, out1, tol, minIter, maxConverged);
}

int ZaGeFunction_TangentCurvesNS::evaluateValueDer(const double x[2], double F[6], double J[6][2]) const {
  ZaGePoint3d p0, p1;
  ZaGeVector3d d0[2], d1[2];
  if (!derivatives(*m_curves[0], x[0], 2, p0, d0) || !derivatives(*m_curves[1], x[1], 2, p1, d1)) return 2;
  setRow(F, J, 0, p0 - p1, d0[0], -d1[0]);
  const double n = d0[0].length() * d1[0].length();
  // A vanishing tangent has no direction to compare, so the evaluation fails; the negated form
  // also catches NaN.
  if (!(n > 1e-30)) return 2;
  const double s = m_scale / n;
  // The cross product divided by both lengths has the size of the sine of the angle: perpendicular
  // tangents of length 2 and 3 give 6 / 6 = 1, times m_scale. The scale is held constant in the
  // Jacobian, which is thus approximate.
  setRow(F, J, 3, d0[0].crossProduct(d1[0]) * s, d0[1].crossProduct(d1[0]) * s, d0[0].crossProduct(d1[1]) * s);
  return 0;
}

bool ZaGeFunction_TangentCurvesNS::runNewtonRaphson(double x0, double x1, double& out0, double& out1, double tol,
                                                    int minIter, int maxConverged) const {
  return runNewton<6>(*this, x0, x1, out0, out1, tol, minIter, maxConverged);
}
