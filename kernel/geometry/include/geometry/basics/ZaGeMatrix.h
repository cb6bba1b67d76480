// A small dense linear-algebra kit: a square matrix of doubles with checked
// element access, identity, in-place inversion and products with 3D points,
// and a vector of doubles with element-wise arithmetic.
#pragma once

#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaArrayAllocators.h"
#include "geometry/basics/ZaGePoint3d.h"

class ZaGeMatrix;

/// A vector of doubles; copies share the buffer until the first write.
class ZaGeVector : public ZaArray<double, ZaMemoryAllocator<double>> {
 public:
  ZaGeVector() = default;
  virtual ~ZaGeVector() = default;

  /// this[i] += v[i] over this vector's length; a shorter operand throws
  /// ZaError_InvalidIndex at the first missing element, earlier elements updated.
  ZaGeVector& operator+=(const ZaGeVector& v);
  /// this[i] -= v[i]; fails as operator+=.
  ZaGeVector& operator-=(const ZaGeVector& v);
  ZaGeVector& operator*=(double s);
  /// Divides every element by s (a zero s gives IEEE results).
  ZaGeVector& operator/=(double s);
  /// this := m * this. A dimension other than this length calls the error hook
  /// with eGeneralModelingFailure and leaves the vector unchanged.
  ZaGeVector& operator*=(const ZaGeMatrix& m);
};

/// A square n x n matrix of doubles stored row after row: at(c, r) is the
/// element of row r and column c (storage index c + r * n). Copies share the
/// storage until the first write.
class ZaGeMatrix : public ZaArray<double, ZaMemoryAllocator<double>> {
 public:
  using PointArray = ZaArray<ZaGePoint3d, ZaMemoryAllocator<ZaGePoint3d>>;

  /// An n x n matrix with every element 0.
  explicit ZaGeMatrix(int n = 0);
  virtual ~ZaGeMatrix() = default;

  int dim() const { return m_n; }
  /// Element at storage index i + j * n (column i, row j); only the flat
  /// index is tested: at or beyond n * n, or negative, throws ZaError_InvalidIndex.
  double& at(int i, int j);
  double at(int i, int j) const;

  /// Element-wise sum; a different dimension calls the error hook with
  /// eGeneralModelingFailure and leaves the matrix unchanged.
  ZaGeMatrix& operator+=(const ZaGeMatrix& m);
  /// The identity.
  void MakeI();
  /// y := this * x coordinate by coordinate; false, y untouched, unless x and
  /// y both hold exactly n points.
  bool mult(const PointArray& x, PointArray& y) const;
  /// Replaces the matrix by its inverse (Gauss-Jordan, full pivoting). A
  /// remaining pivot below 1e-99 makes it false, with the rows and columns
  /// that got no pivot filled with 1e+300.
  bool inverse();

 private:
  int flatIndex(int i, int j) const;
  void swapColumns(int a, int b);
  void swapRows(int a, int b);
  void eliminate(int p, int q);
  void markSingular(const int* cols, const int* rows);

  int m_n = 0;
};
