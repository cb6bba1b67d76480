// The 4 x 4 transformation matrix of the geometry library: products,
// coordinate systems, the standard transformations and the affine inverse.
#pragma once

#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGeLine3d;
class ZaGeMatrix2d;
class ZaGeScale3d;
class ZaGePlane;

/// A 4 x 4 matrix, entry[row][column], acting on column vectors from the
/// left. Columns 0 to 2 of the upper 3 x 3 block are the images of the axes,
/// column 3 is the translation and row 3 is (0, 0, 0, 1) for an affine map.
/// The default is the identity. Each setToX has a static twin X that starts
/// from the identity and returns the matrix. Errors go through the geometry
/// error hook; when the hook returns, the matrix is left as each function
/// states (usually the identity).
class ZaGeMatrix3d {
 public:
  constexpr ZaGeMatrix3d() : entry{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}} {}

  static const ZaGeMatrix3d kIdentity;

  double* operator[](unsigned row) { return entry[row]; }
  const double* operator[](unsigned row) const { return entry[row]; }

  ZaGeMatrix3d& setToIdentity() { return *this = ZaGeMatrix3d(); }
  /// this = a * b (b applies first to a point).
  ZaGeMatrix3d& setToProduct(const ZaGeMatrix3d& a, const ZaGeMatrix3d& b);
  ZaGeMatrix3d operator*(const ZaGeMatrix3d& r) const;
  ZaGeMatrix3d& operator*=(const ZaGeMatrix3d& r) { return setToProduct(*this, r); }
  ZaGeMatrix3d& postMultBy(const ZaGeMatrix3d& r) { return setToProduct(*this, r); }
  ZaGeMatrix3d& preMultBy(const ZaGeMatrix3d& l) { return setToProduct(l, *this); }

  /// Every entry within tol.equalVector.
  bool isEqualTo(const ZaGeMatrix3d& m, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool operator==(const ZaGeMatrix3d& m) const { return isEqualTo(m); }
  bool operator!=(const ZaGeMatrix3d& m) const { return !isEqualTo(m); }

  ZaGeMatrix3d& transposeIt();
  ZaGeMatrix3d transpose() const;

  /// Writes column 3 only.
  ZaGeMatrix3d& setTranslation(const ZaGeVector3d& v);
  ZaGeVector3d translation() const { return {entry[0][3], entry[1][3], entry[2][3]}; }
  ZaGeMatrix3d& setCoordSystem(const ZaGePoint3d& origin, const ZaGeVector3d& xAxis,
                               const ZaGeVector3d& yAxis, const ZaGeVector3d& zAxis);
  void getCoordSystem(ZaGePoint3d& origin, ZaGeVector3d& xAxis, ZaGeVector3d& yAxis,
                      ZaGeVector3d& zAxis) const;
  ZaGePoint3d getCsOrigin() const { return {entry[0][3], entry[1][3], entry[2][3]}; }
  ZaGeVector3d getCsXAxis() const { return column(0); }
  ZaGeVector3d getCsYAxis() const { return column(1); }
  ZaGeVector3d getCsZAxis() const { return column(2); }

  ZaGeMatrix3d& setToTranslation(const ZaGeVector3d& v);
  static ZaGeMatrix3d translation(const ZaGeVector3d& v);
  /// Right-handed rotation about the axis through `center`. An angle below
  /// 2^-52 in magnitude gives the identity; beyond 1e10 (or not a number) and
  /// a zero general axis call the hook with eInvalidInput (identity).
  ZaGeMatrix3d& setToRotation(double angle, const ZaGeVector3d& axis,
                              const ZaGePoint3d& center = ZaGePoint3d::kOrigin);
  static ZaGeMatrix3d rotation(double angle, const ZaGeVector3d& axis,
                               const ZaGePoint3d& center = ZaGePoint3d::kOrigin);
  ZaGeMatrix3d& setToScaling(double factor, const ZaGePoint3d& center = ZaGePoint3d::kOrigin);
  ZaGeMatrix3d& setToScaling(const ZaGeScale3d& s, const ZaGePoint3d& center = ZaGePoint3d::kOrigin);
  static ZaGeMatrix3d scaling(double factor, const ZaGePoint3d& center = ZaGePoint3d::kOrigin);
  static ZaGeMatrix3d scaling(const ZaGeScale3d& s, const ZaGePoint3d& center = ZaGePoint3d::kOrigin);
  /// Point reflection through `p`.
  ZaGeMatrix3d& setToMirroring(const ZaGePoint3d& p);
  static ZaGeMatrix3d mirroring(const ZaGePoint3d& p);
  /// The half turn about `line` (reflection in the line). A zero line
  /// direction has no frame: the error hook is called (eInvalidInput from
  /// the perpendicular vector, eDegenerateGeometry from the inverse).
  ZaGeMatrix3d& setToMirroring(const ZaGeLine3d& line);
  static ZaGeMatrix3d mirroring(const ZaGeLine3d& line);
  /// Reflection in the plane; the three global planes take exact matrices.
  ZaGeMatrix3d& setToMirroring(const ZaGePlane& plane);
  static ZaGeMatrix3d mirroring(const ZaGePlane& plane);
  /// Parallel projection onto the plane along `direction`. A direction
  /// parallel to the plane (or non-finite input) calls the hook with
  /// eInvalidInput and leaves the matrix unchanged.
  ZaGeMatrix3d& setToProjection(const ZaGePlane& plane, const ZaGeVector3d& direction);
  static ZaGeMatrix3d projection(const ZaGePlane& plane, const ZaGeVector3d& direction);
  /// The plane's coordinate system (origin, unit axes, normal) and its
  /// inverse; a zero axis calls the hook with eInvalidInput.
  ZaGeMatrix3d& setToPlaneToWorld(const ZaGePlane& plane);
  static ZaGeMatrix3d planeToWorld(const ZaGePlane& plane);
  ZaGeMatrix3d& setToWorldToPlane(const ZaGePlane& plane);
  static ZaGeMatrix3d worldToPlane(const ZaGePlane& plane);
  /// The arbitrary-axis coordinate system of a plane with `normal`; a zero
  /// normal calls the hook with eInvalidInput (identity).
  ZaGeMatrix3d& setToPlaneToWorld(const ZaGeVector3d& normal);
  static ZaGeMatrix3d planeToWorld(const ZaGeVector3d& normal);
  ZaGeMatrix3d& setToWorldToPlane(const ZaGeVector3d& normal);
  static ZaGeMatrix3d worldToPlane(const ZaGeVector3d& normal);
  /// CS(to) * CS(from)^-1; a singular source system calls the hook with
  /// eDegenerateGeometry.
  ZaGeMatrix3d& setToAlignCoordSys(const ZaGePoint3d& fromOrigin, const ZaGeVector3d& fromXAxis,
                                   const ZaGeVector3d& fromYAxis, const ZaGeVector3d& fromZAxis,
                                   const ZaGePoint3d& toOrigin, const ZaGeVector3d& toXAxis,
                                   const ZaGeVector3d& toYAxis, const ZaGeVector3d& toZAxis);
  static ZaGeMatrix3d alignCoordSys(const ZaGePoint3d& fromOrigin, const ZaGeVector3d& fromXAxis,
                                    const ZaGeVector3d& fromYAxis, const ZaGeVector3d& fromZAxis,
                                    const ZaGePoint3d& toOrigin, const ZaGeVector3d& toXAxis,
                                    const ZaGeVector3d& toYAxis, const ZaGeVector3d& toZAxis);

  /// Any of e30, e31, e32 outside [-tol, tol]; e33 is not looked at.
  bool isPerspective(const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Determinant of the upper 3 x 3 block.
  double det() const;
  /// A zero axis or a parallel pair of axes.
  bool isSingular(const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isUniScaledOrtho(const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isScaledOrtho(const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The largest axis length.
  double scale() const;
  /// The largest magnitude in the 3 x 3 block.
  double norm() const;
  /// Sets every entry within tol.equalPoint of zero to exactly zero.
  ZaGeMatrix3d& validateZero(const ZaGeTol& tol = ZaGeContext::gTol);

  /// Writes rows 0 to 2 of `result` with the inverse of the affine map of
  /// rows 0 to 2 (row 3 is ignored and not written). False, with `result`
  /// untouched, when |det| < tol, when det is 0 or not a number.
  bool inverse(ZaGeMatrix3d& result, double tol) const;
  /// The inverse; a determinant below 1e-300 calls the hook with
  /// eDegenerateGeometry and answers the identity if the hook returns.
  ZaGeMatrix3d inverse() const;
  /// The inverse; a determinant below tol.equalPoint throws
  /// ZaError(eInvalidInput) directly.
  ZaGeMatrix3d inverse(const ZaGeTol& tol) const;
  ZaGeMatrix3d& invert() { return *this = inverse(); }

  /// The 2D transformation this matrix induces on planar data in the
  /// arbitrary-axis system of `normal` at `elevation`; both are updated to
  /// the image plane.
  ZaGeMatrix2d convertToLocal(ZaGeVector3d& normal, double& elevation) const;

  double entry[4][4];

 private:
  ZaGeVector3d column(unsigned c) const { return {entry[0][c], entry[1][c], entry[2][c]}; }
  void setColumn(unsigned c, double a, double b, double d);
};

inline constexpr ZaGeMatrix3d ZaGeMatrix3d::kIdentity{};
