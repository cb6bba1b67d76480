// Constrained reshaping of a NURBS curve: the least-squares change of the
// degree + 1 control points of one span that puts the curve through a point,
// optionally with a given first derivative, at a parameter.
#include <cmath>
#include <vector>

#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"
#include "geometry/nurbs/ZaGeNurbsUtils.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace za_ge_nurb3d_modify_detail {

// Rejects infinities and NaN in any coordinate before they can reach the control points.
bool finite(const ZaGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// B (r rows, q + 1 columns): the basis values and, for r = 2, their first
// derivatives, rational through the fixed weights.
void constraintRows(double** ders, int q, int r, bool isRat, const ZaGeDoubleArray& w, int first,
                    std::vector<double> B[2]) {
  for (int k = 0; k < r; ++k) B[k].assign(size_t(q + 1), 0.0);
  double W = 0.0, W1 = 0.0;
  for (int j = 0; j <= q; ++j) {
    const double wj = isRat ? w[unsigned(first + j)] : 1.0;
    W += wj * ders[0][j];
    if (r == 2) W1 += wj * ders[1][j];
  }
  for (int j = 0; j <= q; ++j) {
    const double wj = isRat ? w[unsigned(first + j)] : 1.0;
    // Rational basis value w_j N_j / W. Basis values 0.5 and 0.5 with weights 1 and 3 give W = 2
    // and the row 0.25, 0.75, which still sums to 1. The derivative row follows from the quotient
    // rule and reuses B[0], so B[0][j] must be computed first.
    B[0][size_t(j)] = isRat ? wj * ders[0][j] / W : ders[0][j];
    if (r == 2) B[1][size_t(j)] = isRat ? (wj * ders[1][j] - W1 * B[0][size_t(j)]) / W : ders[1][j];
  }
}

// A = B^T (B B^T)^-1, or B^-1 when B is square; false when singular.
bool minimumNormInverse(const std::vector<double> B[2], int q, int r, std::vector<double> A[2]) {
  double G[2][2] = {{0, 0}, {0, 0}};
  for (int a = 0; a < r; ++a) {
    for (int b = 0; b < r; ++b) {
      for (int j = 0; j <= q; ++j) G[a][b] += B[a][size_t(j)] * B[b][size_t(j)];
    }
  }
  double Gi[2][2] = {{0, 0}, {0, 0}};
  if (r == 1) {
    if (!(G[0][0] != 0.0)) return false;
    Gi[0][0] = 1.0 / G[0][0];
  } else {
    ZaGeMatrix2d m;
    m.entry[0][0] = G[0][0];
    m.entry[0][1] = G[0][1];
    m.entry[1][0] = G[1][0];
    m.entry[1][1] = G[1][1];
    // Written as a negated comparison so that a NaN determinant is rejected as well as a zero one.
    if (!(std::fabs(m.det()) > 0.0)) return false;
    m.invert();
    Gi[0][0] = m.entry[0][0];
    Gi[0][1] = m.entry[0][1];
    Gi[1][0] = m.entry[1][0];
    Gi[1][1] = m.entry[1][1];
  }
  for (int k = 0; k < r; ++k) {
    A[k].assign(size_t(q + 1), 0.0);
    for (int j = 0; j <= q; ++j) {
      // Column k of the inverse meets constraint k with the smallest sum of squared changes. For
      // one row B = (0.25, 0.5, 0.25), G is 0.375 and A is about (0.667, 1.333, 0.667), so B times
      // A is 1.
      for (int m = 0; m < r; ++m) A[k][size_t(j)] += B[m][size_t(j)] * Gi[m][k];
    }
  }
  return true;
}

}  // namespace za_ge_nurb3d_modify_detail

using namespace za_ge_nurb3d_modify_detail;

bool ZaGeNurbCurve3dImpl::modifyPositionAndTangent(double t, const ZaGePoint3d& p, const ZaGeVector3d* d) {
  current();
  if (!isValid()) return false;
  lazyValidation();
  int q = 0;
  bool isRat = false, periodic = false;
  ZaGeKnotVector K;
  ZaGePoint3dArray P;
  ZaGeDoubleArray w;
  getDefinitionData(q, isRat, periodic, K, P, w);
  const int r = d ? 2 : 1;
  // Two constraints need at least two control points, so a tangent cannot be imposed on a curve of
  // degree 0.
  if (q + 1 < r || !std::isfinite(t) || !finite(p.asVector()) || (d && !finite(*d))) return false;
  double** ders = nullptr;
  const int span = ZaGeNurbsUtils::dersBasisFunctions(K, q, t, r - 1, ders);
  const int first = span - q;
  if (span < 0) return false;
  std::vector<double> B[2], A[2];
  if (first >= 0 && first + q < int(P.length())) constraintRows(ders, q, r, isRat, w, first, B);
  // The derivative table is released here because B already holds what is needed from it. The
  // range test is repeated below, since constraintRows was skipped if the span's points do not all
  // exist.
  ZaGeNurbsUtils::delete2DArrayD(ders);
  if (first < 0 || first + q >= int(P.length()) || !minimumNormInverse(B, q, r, A)) return false;
  // D holds what is missing: target minus present position and, if asked for, target minus present
  // first derivative. Both are taken from the curve before any point moves.
  ZaGeVector3d D[2] = {p - evalPoint(t), ZaGeVector3d()};
  if (d) {
    ZaGeVector3dArray derivs;
    evalPoint(t, 1, derivs);
    D[1] = *d - derivs[0];
  }
  // Only the q + 1 points acting on this span move, and weights and knots stay fixed, so the
  // constraints are linear in the moves and one step meets them. The result goes back through set,
  // which also drops the fit data.
  for (int j = 0; j <= q; ++j) {
    for (int k = 0; k < r; ++k) P[unsigned(first + j)] += D[k] * A[k][size_t(j)];
  }
  set(q, K, P, w, periodic, true);
  return true;
}

bool ZaGeNurbCurve3d::modifyPositionAndTangent(double t, const ZaGePoint3d& p, const ZaGeVector3d* d) {
  return nurbImpl().modifyPositionAndTangent(t, p, d);
}
