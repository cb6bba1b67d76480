/*
 * Solves linear systems: tridiagonal ones over 3D points by elimination and back substitution, and
 * dense numeric ones by weighted iteration. One elimination routine reads either storage layout
 * through a small band interface. The dense tridiagonal path first peels off corner unknowns that
 * stand alone, then eliminates the rest. Dense entries are addressed as (column, row).
 */
#include "geometry/basics/ZaGeLinearEqSysSolver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeContext.h"

ZaGeTriDiagonalMatrix::ZaGeTriDiagonalMatrix(int dim) : n(dim) {
  // The first and last rows lack one neighbour each, hence 3 * dim - 2 entries, 7 for dim 3.
  // `elements` points into `storage`, which must not be resized afterwards.
  storage.resize(dim > 0 ? unsigned(3 * dim - 2) : 0u, 0.0);
  elements = storage.asArrayPtr();
}

namespace ZaGeLinearEqSysSolver {

namespace {

// The negated form makes a NaN pivot count as too small.
bool tooSmall(double d) { return !(d > 1e-50 || d < -1e-50); }

ZaGePoint3d combine(const ZaGePoint3d& r, double a, const ZaGePoint3d& beta, double d) {
  return ZaGePoint3d((r.x - a * beta.x) / d, (r.y - a * beta.y) / d, (r.z - a * beta.z) / d);
}

// Band access of the elimination: a(i), b(i), c(i).
struct Band {
  virtual ~Band() = default;
  virtual double a(int i) const = 0;
  virtual double b(int i) const = 0;
  virtual double c(int i) const = 0;
};

struct CompactBand : Band {
  const double* e;
  explicit CompactBand(const double* el) : e(el) {}
  // Row 1 holds a, b, c in e[2], e[3], e[4]; row 0 has no a and the last row no c.
  double a(int i) const override { return e[3 * i - 1]; }
  double b(int i) const override { return e[3 * i]; }
  double c(int i) const override { return e[3 * i + 1]; }
};

struct DenseBand : Band {
  const ZaGeMatrix& m;
  explicit DenseBand(const ZaGeMatrix& mm) : m(mm) {}
  double a(int i) const override { return m.at(i - 1, i); }
  double b(int i) const override { return m.at(i, i); }
  double c(int i) const override { return m.at(i + 1, i); }
};

// The elimination and back substitution for dimension n >= 1; with `check`
// a pivot that is too small stops it before x is written.
bool thomas(const Band& band, int n, const ZaGePoint3d* r, ZaGePoint3d* x, bool check) {
  // Each row becomes x[i] = alpha[i] * x[i + 1] + beta[i]. Rows (2, 1) and (1, 2) with right sides
  // 3 and 3 give alpha[0] = -0.5, beta[0] = 1.5 and a last pivot of 1.5, so both unknowns are 1.
  std::vector<double> alpha(static_cast<std::size_t>(n));
  std::vector<ZaGePoint3d> beta(static_cast<std::size_t>(n));
  double d = band.b(0);
  if (check && tooSmall(d)) return false;
  for (int i = 0; i < n - 1; ++i) {
    if (i > 0) {
      d = band.a(i) * alpha[i - 1] + band.b(i);
      if (check && tooSmall(d)) return false;
    }
    alpha[i] = -band.c(i) / d;
    beta[i] = i == 0 ? r[0] / d : combine(r[i], band.a(i), beta[i - 1], d);
  }
  const int last = n - 1;
  if (last > 0) {
    d = band.a(last) * alpha[last - 1] + band.b(last);
    if (check && tooSmall(d)) return false;
    x[last] = combine(r[last], band.a(last), beta[last - 1], d);
  } else {
    x[0] = r[0] / d;
  }
  for (int i = last - 1; i >= 0; --i) x[i] = (x[i + 1].asVector() * alpha[i] + beta[i].asVector()).asPoint();
  return true;
}

ZaGeMatrix subMatrix(const ZaGeMatrix& m, int from) {
  const int n = m.dim() - 1;
  ZaGeMatrix out(n);
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) out.at(c, r) = m.at(c + from, r + from);
  }
  return out;
}

bool rowDecoupled(const ZaGeMatrix& m, int row) {
  for (int c = 0; c < m.dim(); ++c) {
    if (c != row && m.at(c, row) != 0.0) return false;
  }
  return m.at(row, row) != 0.0;
}

void foldColumn(const ZaGeMatrix& m, int col, const ZaGePoint3d& s, ZaGePoint3d* rhs, int rowFrom, int rowTo,
                int shift) {
  for (int k = rowFrom; k <= rowTo; ++k) rhs[k - shift] -= s.asVector() * m.at(col, k);
}

}  // namespace

bool solveThomas(ZaGeTriDiagonalMatrix& m, PointArray& r, PointArray& x) {
  if (m.n <= 0) return true;
  if (r.length() < unsigned(m.n) || x.length() < unsigned(m.n)) throw ZaError_InvalidIndex();
  return thomas(CompactBand(m.elements), m.n, r.getPtr(), x.asArrayPtr(), true);
}

// Solves the first or last unknown when its row holds only a nonzero diagonal, moves its column to
// the right side and shrinks `m` by one. Removing the first unknown also advances both pointers,
// so index 0 keeps matching row 0 of the smaller matrix.
bool cornerSimplify(ZaGeMatrix& m, ZaGePoint3d*& rhs, ZaGePoint3d*& solution) {
  const int n = m.dim();
  if (n == 0) return false;
  if (rowDecoupled(m, 0)) {
    solution[0] = rhs[0] / m.at(0, 0);
    const ZaGePoint3d s = solution[0];
    ++rhs;
    ++solution;
    // `rhs` has already moved on, so row k now sits at k - 1. The column must be read before `m`
    // is replaced.
    foldColumn(m, 0, s, rhs, 1, n - 1, 1);
    m = subMatrix(m, 1);
    return true;
  }
  if (rowDecoupled(m, n - 1)) {
    solution[n - 1] = rhs[n - 1] / m.at(n - 1, n - 1);
    foldColumn(m, n - 1, solution[n - 1], rhs, 0, n - 2, 0);
    m = subMatrix(m, 0);
    return true;
  }
  return false;
}

void solveThomas(const ZaGeMatrix& m, const PointArray& r, PointArray& x) {
  if (m.dim() == 0) return;
  if (r.length() < unsigned(m.dim()) || x.length() < unsigned(m.dim())) throw ZaError_InvalidIndex();
  ZaGeMatrix work(m);
  std::vector<ZaGePoint3d> rhs(r.begin(), r.begin() + m.dim());
  ZaGePoint3d* pr = rhs.data();
  ZaGePoint3d* px = x.asArrayPtr();
  while (cornerSimplify(work, pr, px)) {
  }
  if (work.dim() == 0) return;
  thomas(DenseBand(work), work.dim(), pr, px, false);
}

void solveSequentalRelaxation(const ZaGeMatrix& A, const ZaGeVector& b, double w, double eps, ZaGeVector& x) {
  const int n = A.dim();
  ZaGeMatrix M(A);
  ZaGeVector c(b);
  // Rewrites A x = b as x = M x + c by dividing each row by its diagonal, which must be nonzero.
  for (int i = 0; i < n; ++i) {
    const double diag = A.at(i, i);
    for (int j = 0; j < n; ++j) M.at(j, i) = j == i ? 0.0 : -A.at(j, i) / diag;
    c.at(unsigned(i)) /= diag;
  }
  x = b;
  double err = 0.0;
  for (int pass = 0; pass < 501; ++pass) {
    // The new x is w * (M * prev + c) + (1 - w) * prev, built wholly from the previous pass.
    const ZaGeVector prev = x;
    ZaGeVector t = x;
    t *= M;
    t += c;
    x = t;
    x *= w;
    ZaGeVector rest = prev;
    rest *= (1.0 - w);
    x += rest;
    err = 0.0;
    for (unsigned i = 0; i < x.length(); ++i) {
      const double change = std::fabs(prev[i] - x[i]);
      if (!(change <= err)) err = change;  // a NaN change is kept and stops the loop
    }
    if (!(err > eps)) return;
  }
  // When the passes run out, x keeps the last iterate, and only a final change of 1.0 or more is
  // reported.
  if (err >= 1.0) GE_ERROR(eGeneralModelingFailure);
}

}  // namespace ZaGeLinearEqSysSolver
