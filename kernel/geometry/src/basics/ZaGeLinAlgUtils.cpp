/*
 * Solves small fixed-size linear problems: determinants, pseudo-inverses of one or two columns,
 * square and least-squares systems, and eigenvalues with their eigenvectors. Singular input is
 * answered rather than refused: the pseudo-inverses report the rank they found, and the solvers
 * fall back to zeros or to a solution of lower rank. Principal axes run through the whole chain,
 * from the scatter matrix of the points to its eigenvalues and then one eigenvector per index.
 * That chain depends on the eigenvalues being in descending order. Nothing is kept between calls.
 */
#include "geometry/basics/ZaGeLinAlgUtils.h"

#include <algorithm>
#include <cmath>

#include "geometry/basics/ZaGeContext.h"

namespace {

// This and kRankFloor are lower limits for tolerances passed by callers, so a tolerance of zero
// still leaves a working rank test.
constexpr double kZeroFloor = 1e-20;
constexpr double kRankFloor = 1.1102230246251565e-15;
constexpr double kSingularDet = 1e-100;
constexpr double kColumnRelative = 1.1102230246251565e-14;
constexpr double kColumnFloor = 1e-40;

template <int N>
double dotRow(const double (&row)[N], const double* b) {
  double s = 0.0;
  for (int j = 0; j < N; ++j) s += row[j] * b[j];
  return s;
}

// Determinant of the minor of a 4x4 matrix without row r and column c.
double minor4(const double A[4][4], int r, int c) {
  // mi and mj advance only for rows and columns that are kept, which packs the remaining nine
  // entries into m.
  double m[3][3];
  for (int i = 0, mi = 0; i < 4; ++i) {
    if (i == r) continue;
    for (int j = 0, mj = 0; j < 4; ++j) {
      if (j != c) m[mi][mj++] = A[i][j];
    }
    ++mi;
  }
  return ZaGeLinAlgUtils::det(m);
}

// x = adj(A) b / det(A) for a 4x4 matrix; zero when det is singular.
void solve4(const double A[4][4], const double b[4], double x[4]) {
  // Expansion along column 0, with the sign alternating from row to row.
  double d = 0.0;
  for (int i = 0; i < 4; ++i) d += ((i % 2) ? -1.0 : 1.0) * A[i][0] * minor4(A, i, 0);
  // x is cleared before b is read, so the two must not share storage. The zeros are also the
  // answer for a singular matrix.
  std::fill(x, x + 4, 0.0);
  if (!(std::fabs(d) > kSingularDet)) return;
  for (int i = 0; i < 4; ++i) {
    double s = 0.0;
    // The minor takes (j, i) and not (i, j) because the adjugate is the transposed cofactor
    // matrix.
    for (int j = 0; j < 4; ++j) s += (((i + j) % 2) ? -1.0 : 1.0) * minor4(A, j, i) * b[j];
    x[i] = s / d;
  }
}

// The real roots of t^3 - 3t + c, the depressed cubic of a symmetric 3x3
// eigenproblem, by the trigonometric form; repeated roots are listed by
// multiplicity. Symmetric input keeps |c| <= 2 up to rounding, so the
// argument is clamped into the domain of acos. Near |c| = 2 the double root
// is found exactly instead: there the trigonometric form splits it by the
// square root of the rounding error of c.
void depressedCubicRoots(double c, double (&t)[3]) {
  if (std::fabs(c) >= 2.0 - 1e-12) {
    // For c = 2 the cubic is (t - 1)^2 (t + 2), with roots 1, 1 and -2; for c = -2 the signs flip.
    const double s = c > 0.0 ? 1.0 : -1.0;
    t[0] = t[1] = s;
    t[2] = -2.0 * s;
    return;
  }
  // Substituting t = 2 cos(a) turns the cubic into 2 cos(3a) = -c. For c = 0, phi is pi / 6 and
  // the roots are sqrt(3), 0 and -sqrt(3).
  const double phi = std::acos(std::clamp(-c / 2.0, -1.0, 1.0)) / 3.0;
  const double third = 2.0943951023931957;  // 2 pi / 3
  for (int k = 0; k < 3; ++k) t[k] = 2.0 * std::cos(phi - third * k);
}

// --- 6x6 rank-revealing QR -------------------------------------------------

struct Qr6 {
  // Columns 0 to 5 start as the matrix and become orthonormal one by one. Column 6 carries the
  // right-hand side through the same steps.
  double W[6][7];
  // The diagonal holds reciprocals of the column lengths, so back substitution multiplies by it
  // instead of dividing.
  double R[6][7] = {};
  // Squared length of what is left of each column after the finished directions have been taken
  // out.
  double n[7];
  // Reciprocal of the smallest squared length at which a column still counts as independent,
  // relative to its original size. The floor keeps a zero column from dividing by zero.
  double s[7];
  // perm[l] is the original index of the column now at position l.
  int perm[7];

  Qr6(const double A[6][6], const double b[6]) {
    for (int r = 0; r < 6; ++r) {
      for (int c = 0; c < 6; ++c) W[r][c] = A[r][c];
      W[r][6] = b[r];
    }
    for (int c = 0; c < 7; ++c) {
      n[c] = columnNorm(c);
      s[c] = 1.0 / std::max(kColumnRelative * n[c], kColumnFloor);
      perm[c] = c;
    }
  }
  // Returns the squared length, without a root.
  double columnNorm(int c) const {
    double t = 0.0;
    for (int r = 0; r < 6; ++r) t += W[r][c] * W[r][c];
    return t;
  }
  int pivot(int j) const {
    int k = -1;
    for (int c = j; c < 6; ++c) {
      // Keeps the last column that qualifies, not the longest one. A result of -1 means that the
      // remaining columns depend on the finished ones.
      if (n[c] * s[c] > 1.0) k = c;
    }
    return k;
  }
  void interchange(int j, int k) {
    for (int r = 0; r < 6; ++r) std::swap(W[r][j], W[r][k]);
    // Only the first j rows of R are filled at this point, so only they need to follow the swap.
    for (int r = 0; r < j; ++r) std::swap(R[r][j], R[r][k]);
    std::swap(perm[j], perm[k]);
    std::swap(n[j], n[k]);
    std::swap(s[j], s[k]);
  }
  bool step(int j) {
    const int k = pivot(j);
    if (k < 0) return false;
    if (k != j) interchange(j, k);
    // Measured afresh because n[j] has been reduced by repeated subtraction and carries the
    // rounding of each.
    const double d = columnNorm(j);
    if (d <= kSingularDet) return false;
    const double len = std::sqrt(d);
    R[j][j] = 1.0 / len;
    for (int r = 0; r < 6; ++r) W[r][j] /= len;
    // The loop runs to column 6, so R[j][6] receives the projection of the right-hand side that
    // solve starts from.
    for (int l = j + 1; l < 7; ++l) {
      double rr = 0.0;
      for (int r = 0; r < 6; ++r) rr += W[r][j] * W[r][l];
      R[j][l] = rr;
      for (int r = 0; r < 6; ++r) W[r][l] -= rr * W[r][j];
      // Taking out a component rr along a unit direction lowers the squared length by rr * rr: 25
      // with rr = 3 leaves 16.
      n[l] -= rr * rr;
    }
    return true;
  }
  // Factorises W in place while solving, so one Qr6 object serves one call.
  void solve(double out[6]) {
    int rank = 0;
    while (rank < 6 && step(rank)) ++rank;
    // Unknowns beyond the rank stay zero, which gives one solution of a rank-deficient system, not
    // necessarily the shortest.
    double x[6] = {};
    for (int k = rank - 1; k >= 0; --k) {
      double t = R[k][6];
      for (int l = k + 1; l < 6; ++l) t -= R[k][l] * x[l];
      x[k] = t * R[k][k];
    }
    // Undoes the column swaps, so the results appear in the caller's order.
    for (int l = 0; l < 6; ++l) out[perm[l]] = x[l];
  }
};

}  // namespace

double ZaGeLinAlgUtils::det(const double A[2][2]) { return A[0][0] * A[1][1] - A[1][0] * A[0][1]; }

double ZaGeLinAlgUtils::det(const double A[3][3]) {
  return A[0][0] * (A[1][1] * A[2][2] - A[2][1] * A[1][2]) -
         A[1][0] * (A[0][1] * A[2][2] - A[2][1] * A[0][2]) +
         A[2][0] * (A[0][1] * A[1][2] - A[1][1] * A[0][2]);
}

// u and v are the columns of the matrix, row0 and row1 the rows of its pseudo-inverse. The return
// value is the rank found; at rank 0 both rows are zero.
int ZaGeLinAlgUtils::PseudoInverse3x2(const ZaGeVector3d& u, const ZaGeVector3d& v, ZaGeVector3d& row0,
                                      ZaGeVector3d& row1, double zeroTol, double rankTol) {
  row0 = row1 = ZaGeVector3d();
  zeroTol = std::max(zeroTol, kZeroFloor);
  rankTol = std::max(rankTol, kRankFloor);
  const double t = u.dotProduct(u) + v.dotProduct(v);
  // Written as a negation so that NaN input also ends as rank 0.
  if (!(zeroTol * zeroTol < t)) return 0;
  const ZaGeVector3d n = u.crossProduct(v);
  const double n2 = n.lengthSqrd();
  // Compares |u x v| with rankTol * t, both squared to avoid a root. Since t is the sum of the
  // squared lengths, scaling both columns does not change the outcome.
  if ((rankTol * t) * (rankTol * t) >= n2) {
    // The pseudo-inverse of a rank 1 matrix is its transpose divided by the sum of its squared
    // entries. For u = v = (1, 0, 0), t = 2 and both rows are (0.5, 0, 0).
    row0 = u / t;
    row1 = v / t;
    return 1;
  }
  // v x n is perpendicular to v, and its product with u is n2, so row0 gives 1 on u and 0 on v.
  // For u = (2, 0, 0) and v = (0, 1, 0), n2 = 4 and row0 = (0.5, 0, 0).
  row0 = v.crossProduct(n) / n2;
  row1 = n.crossProduct(u) / n2;
  return 2;
}

int ZaGeLinAlgUtils::PseudoInverse2x2(const ZaGeVector2d& u, const ZaGeVector2d& v, ZaGeVector2d& row0,
                                      ZaGeVector2d& row1, double zeroTol, double rankTol) {
  row0 = row1 = ZaGeVector2d();
  zeroTol = std::max(zeroTol, kZeroFloor);
  rankTol = std::max(rankTol, kRankFloor);
  const double t = u.dotProduct(u) + v.dotProduct(v);
  if (!(zeroTol * zeroTol < t)) return 0;
  const double n = u.x * v.y - u.y * v.x;
  if (rankTol * t >= std::fabs(n)) {
    row0 = u / t;
    row1 = v / t;
    return 1;
  }
  // At full rank this is the ordinary inverse, the adjugate over the determinant n, whose sign has
  // to be kept.
  row0 = ZaGeVector2d(v.y, -v.x) / n;
  row1 = ZaGeVector2d(-u.y, u.x) / n;
  return 2;
}

int ZaGeLinAlgUtils::PseudoInverse3x1(const ZaGeVector3d& u, ZaGeVector3d& row, double zeroTol) {
  row = ZaGeVector3d();
  zeroTol = std::max(zeroTol, kZeroFloor);
  const double t = u.dotProduct(u);
  if (!(zeroTol * zeroTol < t)) return 0;
  row = u / t;
  return 1;
}

int ZaGeLinAlgUtils::PseudoInverse2x1(const ZaGeVector2d& u, ZaGeVector2d& row, double zeroTol) {
  row = ZaGeVector2d();
  zeroTol = std::max(zeroTol, kZeroFloor);
  const double t = u.dotProduct(u);
  if (!(zeroTol * zeroTol < t)) return 0;
  row = u / t;
  return 1;
}

template <>
void ZaGeLinAlgUtils::PseudoSolveNxM_FullRank<1, 1>::run(const double A[1][1], const double b[1],
                                                        double x[1]) {
  x[0] = std::fabs(A[0][0]) > kZeroFloor ? b[0] / A[0][0] : 0.0;
}

template <>
void ZaGeLinAlgUtils::PseudoSolveNxM_FullRank<1, 3>::run(const double A[3][1], const double b[3],
                                                        double x[1]) {
  // Least squares for one unknown in three equations: x = (a . b) / (a . a), or 0 when the column
  // is practically zero.
  const double aa = A[0][0] * A[0][0] + A[1][0] * A[1][0] + A[2][0] * A[2][0];
  const double ab = A[0][0] * b[0] + A[1][0] * b[1] + A[2][0] * b[2];
  x[0] = aa > kColumnFloor ? ab / aa : 0.0;
}

template <>
void ZaGeLinAlgUtils::PseudoSolveNxM_FullRank<2, 2>::run(const double A[2][2], const double b[2],
                                                        double x[2]) {
  ZaGeVector2d r0, r1;
  // The helper expects columns, so the entries are gathered down the rows of A.
  PseudoInverse2x2(ZaGeVector2d(A[0][0], A[1][0]), ZaGeVector2d(A[0][1], A[1][1]), r0, r1, kZeroFloor,
                   kRankFloor);
  x[0] = r0.x * b[0] + r0.y * b[1];
  x[1] = r1.x * b[0] + r1.y * b[1];
}

template <>
void ZaGeLinAlgUtils::PseudoSolveNxM_FullRank<2, 3>::run(const double A[3][2], const double b[3],
                                                        double x[2]) {
  ZaGeVector3d r0, r1;
  PseudoInverse3x2(ZaGeVector3d(A[0][0], A[1][0], A[2][0]), ZaGeVector3d(A[0][1], A[1][1], A[2][1]), r0,
                   r1, kZeroFloor, kRankFloor);
  const ZaGeVector3d bb(b[0], b[1], b[2]);
  x[0] = r0.dotProduct(bb);
  x[1] = r1.dotProduct(bb);
}

template <>
void ZaGeLinAlgUtils::PseudoSolveNxM_FullRank<2, 6>::run(const double A[6][2], const double b[6],
                                                        double x[2]) {
  // Reduces six equations to the 2x2 normal equations AtA x = Atb. Dependent columns make AtA
  // singular, which the 2x2 solver handles through its rank test.
  double AtA[2][2] = {};
  double Atb[2] = {};
  for (int r = 0; r < 6; ++r) {
    for (int i = 0; i < 2; ++i) {
      Atb[i] += A[r][i] * b[r];
      for (int j = 0; j < 2; ++j) AtA[i][j] += A[r][i] * A[r][j];
    }
  }
  PseudoSolveNxM_FullRank<2, 2>::run(AtA, Atb, x);
}

template <>
void ZaGeLinAlgUtils::PseudoSolveNxM_FullRank<3, 3>::run(const double A[3][3], const double b[3],
                                                        double x[3]) {
  const double d = det(A);
  x[0] = x[1] = x[2] = 0.0;
  // The limit is absolute, so it catches only practically vanishing determinants; the answer is
  // then the zero vector.
  if (!(std::fabs(d) > kSingularDet)) return;
  double inv[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Cofactor of A[j][i] by cyclic indices, which carries its own sign.
      const int r1 = (j + 1) % 3, r2 = (j + 2) % 3, c1 = (i + 1) % 3, c2 = (i + 2) % 3;
      inv[i][j] = (A[r1][c1] * A[r2][c2] - A[r1][c2] * A[r2][c1]) / d;
    }
  }
  for (int i = 0; i < 3; ++i) x[i] = dotRow(inv[i], b);
}

template <>
void ZaGeLinAlgUtils::PseudoSolveNxM_FullRank<4, 4>::run(const double A[4][4], const double b[4],
                                                        double x[4]) {
  solve4(A, b, x);
}

template <>
void ZaGeLinAlgUtils::PseudoSolveNxM_FullRank<6, 6>::run(const double A[6][6], const double b[6],
                                                        double x[6]) {
  Qr6 qr(A, b);
  qr.solve(x);
}

template <>
bool ZaGeLinAlgUtils::checkMatrixDefinitess<1>::isPositiveDefinite(const double A[1][1]) {
  return A[0][0] > 0.0;
}

template <>
bool ZaGeLinAlgUtils::checkMatrixDefinitess<2>::isPositiveDefinite(const double A[2][2]) {
  return A[0][0] > 0.0 && A[1][1] > 0.0 && A[0][0] * A[1][1] - A[1][0] * A[0][1] > 0.0;
}

template <>
void ZaGeLinAlgUtils::findEigenValues<2>(const double (&A)[2][2], double (&ev)[2]) {
  const double m = (A[0][0] + A[1][1]) * 0.5;
  // For a symmetric matrix this is a sum of squares and cannot be negative; otherwise a negative
  // value is treated as a double root. [[2, 1], [1, 2]] gives m = 2, D = 4 and the eigenvalues 3
  // and 1.
  const double D = 4.0 * A[0][1] * A[1][0] + (A[0][0] - A[1][1]) * (A[0][0] - A[1][1]);
  const double s = D >= 0.0 ? std::sqrt(D) : 0.0;
  ev[0] = m + s * 0.5;
  ev[1] = m - s * 0.5;
}

template <>
void ZaGeLinAlgUtils::findEigenValues<3>(const double (&A)[3][3], double (&ev)[3]) {
  const double q = (A[0][0] + A[1][1] + A[2][2]) / 3.0;
  // Sum of the squared entries of A - q I. The off-diagonal part is read from the upper triangle
  // and doubled, so A has to be symmetric.
  const double p2 = (A[0][0] - q) * (A[0][0] - q) + (A[1][1] - q) * (A[1][1] - q) +
                    (A[2][2] - q) * (A[2][2] - q) +
                    2.0 * (A[0][1] * A[0][1] + A[0][2] * A[0][2] + A[1][2] * A[1][2]);
  // The diagonal is the answer when A is practically a multiple of the identity, where dividing by
  // p would fail, or when p2 is not finite.
  double out[3] = {A[0][0], A[1][1], A[2][2]};
  if (!(p2 >= -1e-20 && p2 <= 1e-20) && std::isfinite(p2)) {
    const double p = std::sqrt(p2 / 6.0);
    double B[3][3];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) B[i][j] = A[i][j] - (i == j ? q : 0.0);
    }
    double t[3];
    depressedCubicRoots(-det(B) / (p * p * p), t);
    for (int k = 0; k < 3; ++k) out[k] = p * t[k] + q;
  }
  // A fixed three-element exchange sort: defined for any input, NaN included.
  auto order = [&](int a, int b) {
    if (out[a] < out[b]) std::swap(out[a], out[b]);
  };
  // Sorts in descending order, which puts equal eigenvalues next to each other as findEigenVector
  // expects.
  order(0, 1);
  order(1, 2);
  order(0, 1);
  std::copy(out, out + 3, ev);
}

template <>
ZaGeVector2d ZaGeLinAlgUtils::findEigenVector<2, ZaGeVector2d>(const double (&A)[2][2],
                                                               const double (&ev)[2], int i) {
  const double tau = (1.0 + ev[i]) * ZaGeContext::gTol.equalPoint();
  const double gap = ev[0] - ev[1];
  // With equal eigenvalues every direction is an eigenvector, so the coordinate axes serve and
  // stay perpendicular.
  if (!(gap > tau || gap < -tau)) return i == 0 ? ZaGeVector2d(1, 0) : ZaGeVector2d(0, 1);
  const double mu = ev[1 - i];
  // Subtracting the other eigenvalue leaves a symmetric matrix whose rows point along the wanted
  // eigenvector. For [[2, 1], [1, 2]] and i = 0, mu = 1 and both rows are (1, 1). One row may
  // vanish, hence the choice of the longer.
  const ZaGeVector2d r0(A[0][0] - mu, A[0][1]);
  const ZaGeVector2d r1(A[1][0], A[1][1] - mu);
  return (r0.length() > r1.length() ? r0 : r1).normal(ZaGeContext::gTol);
}

namespace {

const ZaGeVector3d& longer(const ZaGeVector3d& a, const ZaGeVector3d& b) {
  return a.length() > b.length() ? a : b;
}

ZaGeVector3d unitAxis3(int i) {
  return i == 0 ? ZaGeVector3d(1, 0, 0) : (i == 1 ? ZaGeVector3d(0, 1, 0) : ZaGeVector3d(0, 0, 1));
}

}  // namespace

template <>
ZaGeVector3d ZaGeLinAlgUtils::findEigenVector<3, ZaGeVector3d>(const double (&A)[3][3],
                                                               const double (&ev)[3], int i) {
  const double tau = (1.0 + ev[i]) * ZaGeContext::gTol.equalPoint();
  // m counts the eigenvalues equal to ev[i], itself included. When it ends at 2, distinct is the
  // index of the one that differs.
  int m = 0;
  int distinct = -1;
  for (int k = 0; k < 3; ++k) {
    const double d = ev[k] - ev[i];
    if (d >= -tau && d <= tau) {
      ++m;
    } else {
      distinct = k;
    }
  }
  if (m == 3) return unitAxis3(i);
  const double l = ev[i];
  const ZaGeVector3d r0(A[0][0] - l, A[0][1], A[0][2]);
  const ZaGeVector3d r1(A[1][0], A[1][1] - l, A[1][2]);
  const ZaGeVector3d r2(A[2][0], A[2][1], A[2][2] - l);
  if (m == 1) {
    const ZaGeVector3d c = longer(longer(r0.crossProduct(r1), r1.crossProduct(r2)), r2.crossProduct(r0));
    return c.normal(ZaGeTol(0.0, 0.0));
  }
  // For a double eigenvalue the rows are all parallel to the eigenvector of the distinct one. The
  // wanted vectors fill the plane perpendicular to w, and the longest row gives w most accurately.
  const ZaGeVector3d w = longer(longer(r0, r1), r2);
  const ZaGeVector3d p = w.perpVector();
  // Sorting makes the pair either (0, 1) or (1, 2). Its lower index gets p and its higher index w
  // x p, so two separate calls return perpendicular vectors.
  const bool lowerOfPair = i == 0 || (i == 1 && distinct == 0);
  return lowerOfPair ? p.normal(ZaGeContext::gTol) : w.crossProduct(p).normal(ZaGeContext::gTol);
}

template <int N, class P, class V>
bool ZaGeLinAlgUtils::findCovariationMatrixWithOrigin(ZaGeArrayView<const P> points, double (&C)[N][N],
                                                      P& origin) {
  const unsigned n = points.count;
  if (n == 0) return false;
  V sum = origin.asVector();
  for (const P& p : points) sum += p.asVector();
  origin = (sum / double(n)).asPoint();
  for (auto& row : C) std::fill(row, row + N, 0.0);
  for (const P& p : points) {
    const V d = p - origin;
    for (int a = 0; a < N; ++a) {
      // The sums are not divided by the number of points. That scales the eigenvalues but leaves
      // the axes unchanged.
      for (int b = 0; b < N; ++b) C[a][b] += d[a] * d[b];
    }
  }
  return true;
}

template <int N, class P, class V>
bool ZaGeLinAlgUtils::findMainComponents(ZaGeArrayView<const P> points, V (&axes)[N]) {
  double C[N][N];
  P origin;
  // Without points the function returns false and axes is left untouched.
  if (!findCovariationMatrixWithOrigin<N, P, V>(points, C, origin)) return false;
  double ev[N];
  findEigenValues<N>(C, ev);
  // The axes follow the descending eigenvalues, so axes[0] is the direction in which the points
  // spread most.
  for (int i = 0; i < N; ++i) axes[i] = findEigenVector<N, V>(C, ev, i);
  return true;
}

// The template bodies live in this source file, so these instantiations are what lets other
// translation units link against them.
template bool ZaGeLinAlgUtils::findCovariationMatrixWithOrigin<2, ZaGePoint2d, ZaGeVector2d>(
    ZaGeArrayView<const ZaGePoint2d>, double (&)[2][2], ZaGePoint2d&);
template bool ZaGeLinAlgUtils::findCovariationMatrixWithOrigin<3, ZaGePoint3d, ZaGeVector3d>(
    ZaGeArrayView<const ZaGePoint3d>, double (&)[3][3], ZaGePoint3d&);
template bool ZaGeLinAlgUtils::findMainComponents<2, ZaGePoint2d, ZaGeVector2d>(
    ZaGeArrayView<const ZaGePoint2d>, ZaGeVector2d (&)[2]);
template bool ZaGeLinAlgUtils::findMainComponents<3, ZaGePoint3d, ZaGeVector3d>(
    ZaGeArrayView<const ZaGePoint3d>, ZaGeVector3d (&)[3]);

bool ZaGeLinAlgUtils::findMainComponents2d(ZaGeArrayView<const ZaGePoint2d> points, ZaGeVector2d (&axes)[2]) {
  return findMainComponents<2, ZaGePoint2d, ZaGeVector2d>(points, axes);
}

bool ZaGeLinAlgUtils::findMainComponents3d(ZaGeArrayView<const ZaGePoint3d> points, ZaGeVector3d (&axes)[3]) {
  return findMainComponents<3, ZaGePoint3d, ZaGeVector3d>(points, axes);
}
