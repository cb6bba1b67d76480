// Small dense linear algebra of the geometry library: determinants,
// pseudo-inverses, fixed-size solvers, definiteness tests, eigen
// decompositions and the principal axes of point sets.
#pragma once

#include "geometry/basics/ZaGeArrayView.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "geometry/basics/ZaGeVector3d.h"

/// Stateless functions over matrices stored row by row in plain arrays. No
/// function reports errors: degenerate input has a defined answer (rank 0,
/// zero solutions, diagonal eigenvalues, axis eigenvectors, false for empty
/// point sets).
class ZaGeLinAlgUtils {
 public:
  static double det(const double A[2][2]);
  static double det(const double A[3][3]);

  /// Rows of the pseudo-inverse of the matrix with columns u and v; returns
  /// the numerical rank. Outputs must not alias inputs.
  static int PseudoInverse3x2(const ZaGeVector3d& u, const ZaGeVector3d& v, ZaGeVector3d& row0,
                              ZaGeVector3d& row1, double zeroTol, double rankTol);
  static int PseudoInverse2x2(const ZaGeVector2d& u, const ZaGeVector2d& v, ZaGeVector2d& row0,
                              ZaGeVector2d& row1, double zeroTol, double rankTol);
  static int PseudoInverse3x1(const ZaGeVector3d& u, ZaGeVector3d& row, double zeroTol);
  static int PseudoInverse2x1(const ZaGeVector2d& u, ZaGeVector2d& row, double zeroTol);

  /// Solves A x = b for N unknowns and M equations (A has M rows of N
  /// doubles); singular systems give zero unknowns. Instances: <1,1>, <1,3>,
  /// <2,2>, <2,3>, <2,6>, <3,3>, <4,4>, <6,6>.
  template <int N, int M>
  struct PseudoSolveNxM_FullRank {
    static void run(const double A[M][N], const double b[M], double x[N]);
  };

  /// Strict Sylvester test for N = 1 and 2.
  template <int N>
  struct checkMatrixDefinitess {
    static bool isPositiveDefinite(const double A[N][N]);
  };

  /// Eigenvalues in non-increasing order: a general 2x2 matrix (complex
  /// pairs give their real part twice) or a symmetric 3x3 matrix.
  template <int N>
  static void findEigenValues(const double (&A)[N][N], double (&eigenvalues)[N]);
  /// Unit eigenvector of eigenvalue i of the array findEigenValues produced.
  template <int N, class V>
  static V findEigenVector(const double (&A)[N][N], const double (&eigenvalues)[N], int i);

  /// Scatter matrix (sums, not averages) about the centroid, which is
  /// accumulated onto `origin`. False, with nothing written, for no points.
  template <int N, class P, class V>
  static bool findCovariationMatrixWithOrigin(ZaGeArrayView<const P> points, double (&C)[N][N],
                                              P& origin);
  /// Principal axes in order of decreasing spread; false, with the axes
  /// untouched, for no points.
  template <int N, class P, class V>
  static bool findMainComponents(ZaGeArrayView<const P> points, V (&axes)[N]);

  static bool findMainComponents2d(ZaGeArrayView<const ZaGePoint2d> points, ZaGeVector2d (&axes)[2]);
  static bool findMainComponents3d(ZaGeArrayView<const ZaGePoint3d> points, ZaGeVector3d (&axes)[3]);
};

// The solvers, definiteness tests and eigen decompositions exist for these
// sizes only; every source sees that they are specialised.
template <>
void ZaGeLinAlgUtils::PseudoSolveNxM_FullRank<1, 1>::run(const double A[1][1], const double b[1], double x[1]);
template <>
void ZaGeLinAlgUtils::PseudoSolveNxM_FullRank<1, 3>::run(const double A[3][1], const double b[3], double x[1]);
template <>
void ZaGeLinAlgUtils::PseudoSolveNxM_FullRank<2, 2>::run(const double A[2][2], const double b[2], double x[2]);
template <>
void ZaGeLinAlgUtils::PseudoSolveNxM_FullRank<2, 3>::run(const double A[3][2], const double b[3], double x[2]);
template <>
void ZaGeLinAlgUtils::PseudoSolveNxM_FullRank<2, 6>::run(const double A[6][2], const double b[6], double x[2]);
template <>
void ZaGeLinAlgUtils::PseudoSolveNxM_FullRank<3, 3>::run(const double A[3][3], const double b[3], double x[3]);
template <>
void ZaGeLinAlgUtils::PseudoSolveNxM_FullRank<4, 4>::run(const double A[4][4], const double b[4], double x[4]);
template <>
void ZaGeLinAlgUtils::PseudoSolveNxM_FullRank<6, 6>::run(const double A[6][6], const double b[6], double x[6]);
template <>
bool ZaGeLinAlgUtils::checkMatrixDefinitess<1>::isPositiveDefinite(const double A[1][1]);
template <>
bool ZaGeLinAlgUtils::checkMatrixDefinitess<2>::isPositiveDefinite(const double A[2][2]);
template <>
void ZaGeLinAlgUtils::findEigenValues<2>(const double (&A)[2][2], double (&ev)[2]);
template <>
void ZaGeLinAlgUtils::findEigenValues<3>(const double (&A)[3][3], double (&ev)[3]);
template <>
ZaGeVector2d ZaGeLinAlgUtils::findEigenVector<2, ZaGeVector2d>(const double (&A)[2][2], const double (&ev)[2], int i);
template <>
ZaGeVector3d ZaGeLinAlgUtils::findEigenVector<3, ZaGeVector3d>(const double (&A)[3][3], const double (&ev)[3], int i);

