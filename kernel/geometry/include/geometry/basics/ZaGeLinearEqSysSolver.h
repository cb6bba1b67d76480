// Solvers of linear systems whose right-hand sides are 3D points (one scalar
// system per coordinate): the Thomas algorithm on compact and dense
// tridiagonal matrices, and weighted Jacobi iteration for scalar systems.
#pragma once

#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaArrayAllocators.h"
#include "geometry/basics/ZaGeMatrix.h"
#include "geometry/basics/ZaGePoint3d.h"

/// A tridiagonal n x n matrix stored by rows without the two missing corner
/// elements: b0, c0, a1, b1, c1, ..., a(n-1), b(n-1) (3n - 2 values). Row i
/// column j (|i - j| <= 1) is at index 2i + j. `elements` points at the first
/// storage element; the caller unshares the storage before taking it.
struct ZaGeTriDiagonalMatrix {
  ZaArray<double, ZaMemoryAllocator<double>> storage;
  double* elements = nullptr;
  int n = 0;

  ZaGeTriDiagonalMatrix() = default;
  /// An n x n band of zeros with `elements` set.
  explicit ZaGeTriDiagonalMatrix(int dim);
  /// Element of row i and column j (|i - j| <= 1).
  double& at(int i, int j) { return elements[2 * i + j]; }
};

/// Stateless solvers; none modifies the caller's matrix or right-hand sides.
namespace ZaGeLinearEqSysSolver {

using PointArray = ZaArray<ZaGePoint3d, ZaMemoryAllocator<ZaGePoint3d>>;

/// Solves m x = r by the Thomas algorithm; x must already hold n points. False,
/// x untouched, when a pivot d has |d| <= 1e-50 (or is NaN); true for n = 0.
bool solveThomas(ZaGeTriDiagonalMatrix& m, PointArray& r, PointArray& x);
/// The Thomas algorithm on the three central diagonals of a dense matrix after
/// stripping decoupled first and last equations. No pivot test: a zero pivot
/// gives IEEE infinities or NaN in x. x must hold n points.
void solveThomas(const ZaGeMatrix& m, const PointArray& r, PointArray& x);
/// Solves a decoupled first (else last) equation of m, folds it into the
/// other right-hand sides and shrinks m by one; the pointers advance past a
/// solved first equation. False, nothing changed, when neither end is
/// decoupled with a non-zero diagonal.
bool cornerSimplify(ZaGeMatrix& m, ZaGePoint3d*& rhs, ZaGePoint3d*& solution);
/// Weighted Jacobi iteration for A x = b with relaxation w, stopping when the
/// largest change is at most eps; after 501 passes a last change of 1.0 or
/// more calls the error hook with eGeneralModelingFailure.
void solveSequentalRelaxation(const ZaGeMatrix& A, const ZaGeVector& b, double w, double eps, ZaGeVector& x);

}  // namespace ZaGeLinearEqSysSolver
