/*
 * Provides arithmetic for a numeric vector and a square matrix kept in flat arrays, including
 * their product and an in-place inverse. Matrix positions are given as (column, row), and both
 * element accessors share one range-checked index calculation. The inverse takes Gauss-Jordan
 * steps on the largest remaining pivot and overwrites the matrix even when it fails.
 */
#include "geometry/basics/ZaGeMatrix.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeContext.h"

ZaGeVector& ZaGeVector::operator+=(const ZaGeVector& v) {
  for (unsigned i = 0; i < length(); ++i) at(i) += v.getAt(i);
  return *this;
}

ZaGeVector& ZaGeVector::operator-=(const ZaGeVector& v) {
  for (unsigned i = 0; i < length(); ++i) at(i) -= v.getAt(i);
  return *this;
}

ZaGeVector& ZaGeVector::operator*=(double s) {
  for (unsigned i = 0; i < length(); ++i) at(i) *= s;
  return *this;
}

ZaGeVector& ZaGeVector::operator/=(double s) {
  for (unsigned i = 0; i < length(); ++i) at(i) /= s;
  return *this;
}

ZaGeVector& ZaGeVector::operator*=(const ZaGeMatrix& m) {
  const int n = m.dim();
  if (unsigned(n) != length()) {
    GE_ERROR(eGeneralModelingFailure);
    return *this;
  }
  // Each sum reads all the old entries, so the results go to a fresh array that replaces the
  // vector at the end.
  ZaArray<double, ZaMemoryAllocator<double>> fresh;
  fresh.resize(unsigned(n));
  for (int r = 0; r < n; ++r) {
    double sum = 0.0;
    for (int c = 0; c < n; ++c) sum += m.at(c, r) * getAt(unsigned(c));
    fresh[unsigned(r)] = sum;
  }
  ZaArray<double, ZaMemoryAllocator<double>>::operator=(fresh);
  return *this;
}

ZaGeMatrix::ZaGeMatrix(int n) : m_n(n) {
  if (n < 0) throw ZaError(eInvalidInput);
  resize(unsigned(n) * unsigned(n), 0.0);
}

int ZaGeMatrix::flatIndex(int i, int j) const {
  // Rows lie one after another: with size 3, column 1 of row 2 is at 1 + 2 * 3 = 7. The 64-bit sum
  // cannot wrap before the range test.
  const std::int64_t flat = std::int64_t(i) + std::int64_t(j) * m_n;
  if (flat < 0 || flat >= std::int64_t(length())) throw ZaError_InvalidIndex();
  return int(flat);
}

double& ZaGeMatrix::at(int i, int j) { return ZaArray::at(unsigned(flatIndex(i, j))); }

double ZaGeMatrix::at(int i, int j) const { return getAt(unsigned(flatIndex(i, j))); }

ZaGeMatrix& ZaGeMatrix::operator+=(const ZaGeMatrix& m) {
  if (m.m_n != m_n) {
    GE_ERROR(eGeneralModelingFailure);
    return *this;
  }
  for (unsigned i = 0; i < length(); ++i) ZaArray::at(i) += m.getAt(i);
  return *this;
}

void ZaGeMatrix::MakeI() {
  for (int r = 0; r < m_n; ++r) {
    for (int c = 0; c < m_n; ++c) at(c, r) = r == c ? 1.0 : 0.0;
  }
}

// `x` and `y` must be different arrays, because y[r] is written while x is still needed for later
// rows. Unequal lengths return false with y untouched.
bool ZaGeMatrix::mult(const PointArray& x, PointArray& y) const {
  if (x.length() != unsigned(m_n) || y.length() != unsigned(m_n)) return false;
  for (int r = 0; r < m_n; ++r) {
    ZaGePoint3d sum(0, 0, 0);
    for (int c = 0; c < m_n; ++c) {
      const double f = at(c, r);
      const ZaGePoint3d& p = x[unsigned(c)];
      sum.x += f * p.x;
      sum.y += f * p.y;
      sum.z += f * p.z;
    }
    y[unsigned(r)] = sum;
  }
  return true;
}

void ZaGeMatrix::swapColumns(int a, int b) {
  if (a == b) return;
  for (int r = 0; r < m_n; ++r) std::swap(at(a, r), at(b, r));
}

void ZaGeMatrix::swapRows(int a, int b) {
  if (a == b) return;
  for (int c = 0; c < m_n; ++c) std::swap(at(c, a), at(c, b));
}

// One Gauss-Jordan step with the pivot at row p, column q.
void ZaGeMatrix::eliminate(int p, int q) {
  // The inverse grows in the space of the original. Setting the pivot cell to 1 makes the column
  // updates leave -f in row p, and the final division leaves 1 / piv in the pivot cell; a 1 x 1
  // matrix holding 4 ends as 0.25.
  const double piv = at(q, p);
  at(q, p) = 1.0;
  for (int u = m_n - 1; u >= 0; --u) {
    if (u == q) continue;
    const double f = at(u, p) / piv;
    at(u, p) = 0.0;
    for (int k = 0; k < m_n; ++k) at(u, k) -= f * at(q, k);
  }
  for (int k = 0; k < m_n; ++k) at(q, k) /= piv;
}

void ZaGeMatrix::markSingular(const int* cols, const int* rows) {
  for (int u = m_n - 1; u >= 0; --u) {
    if (cols[u] != -1) {
      for (int r = 0; r < m_n; ++r) at(u, r) = 1e+300;
    }
    if (rows[u] != -1) {
      for (int c = 0; c < m_n; ++c) at(c, u) = 1e+300;
    }
  }
}

bool ZaGeMatrix::inverse() {
  std::vector<int> cols(static_cast<std::size_t>(m_n)), rows(static_cast<std::size_t>(m_n));
  // These hold the original index of the column or row now at each position; -1 marks one already
  // used for a pivot.
  for (int i = 0; i < m_n; ++i) cols[i] = rows[i] = i;
  for (int step = 0; step < m_n; ++step) {
    double best = -1.0;
    int bc = 0, br = 0;
    for (int c = m_n - 1; c >= 0; --c) {
      if (cols[c] == -1) continue;
      for (int r = m_n - 1; r >= 0; --r) {
        if (rows[r] == -1) continue;
        const double v = std::fabs(at(c, r));
        if (v > best) best = v, bc = c, br = r;
      }
    }
    // `best` is still -1 when every remaining entry is NaN, so that case ends as singular too.
    if (best < 1e-99) {
      markSingular(cols.data(), rows.data());
      return false;
    }
    // The pivot moves to the row numbered by its original column and the column numbered by its
    // original row. That is its place in the inverse, so no reordering is needed at the end.
    const int p = cols[bc], q = rows[br];
    swapColumns(q, bc);
    swapRows(p, br);
    cols[bc] = cols[q];
    rows[br] = rows[p];
    rows[p] = -1;
    cols[q] = -1;
    eliminate(p, q);
  }
  return true;
}
