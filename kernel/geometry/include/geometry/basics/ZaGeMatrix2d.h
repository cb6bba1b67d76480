// The 3 x 3 transformation matrix of 2D geometry: products, coordinate
// systems, the standard transformations and the affine inverse.
#pragma once

#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeVector2d.h"

class ZaGeLine2d;
class ZaGeScale2d;

/// A 3 x 3 matrix, entry[row][column], acting on 2D column vectors from the
/// left; columns 0 and 1 of the 2 x 2 block are the axes, column 2 the
/// translation, row 2 is (0, 0, 1). Default identity. Each setToX has a
/// static twin X.
class ZaGeMatrix2d {
 public:
  constexpr ZaGeMatrix2d() : entry{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}} {}

  static const ZaGeMatrix2d kIdentity;

  double* operator[](unsigned row) { return entry[row]; }
  const double* operator[](unsigned row) const { return entry[row]; }

  ZaGeMatrix2d& setToIdentity() { return *this = ZaGeMatrix2d(); }
  /// this = a * b (b applies first to a point).
  ZaGeMatrix2d& setToProduct(const ZaGeMatrix2d& a, const ZaGeMatrix2d& b);
  ZaGeMatrix2d operator*(const ZaGeMatrix2d& r) const;
  ZaGeMatrix2d& operator*=(const ZaGeMatrix2d& r) { return setToProduct(*this, r); }
  ZaGeMatrix2d& postMultBy(const ZaGeMatrix2d& r) { return setToProduct(*this, r); }
  ZaGeMatrix2d& preMultBy(const ZaGeMatrix2d& l) { return setToProduct(l, *this); }

  /// Every entry within tol.equalVector.
  bool isEqualTo(const ZaGeMatrix2d& m, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool operator==(const ZaGeMatrix2d& m) const { return isEqualTo(m); }
  bool operator!=(const ZaGeMatrix2d& m) const { return !isEqualTo(m); }

  ZaGeMatrix2d& transposeIt();
  ZaGeMatrix2d transpose() const;

  /// Writes column 2 only.
  ZaGeMatrix2d& setTranslation(const ZaGeVector2d& v);
  ZaGeVector2d translation() const { return {entry[0][2], entry[1][2]}; }
  /// Starts from the identity, then writes the axes and the origin.
  ZaGeMatrix2d& setCoordSystem(const ZaGePoint2d& origin, const ZaGeVector2d& xAxis,
                               const ZaGeVector2d& yAxis);
  void getCoordSystem(ZaGePoint2d& origin, ZaGeVector2d& xAxis, ZaGeVector2d& yAxis) const;
  ZaGePoint2d getCsOrigin() const { return {entry[0][2], entry[1][2]}; }
  ZaGeVector2d getCsXAxis() const { return {entry[0][0], entry[1][0]}; }
  ZaGeVector2d getCsYAxis() const { return {entry[0][1], entry[1][1]}; }

  ZaGeMatrix2d& setToTranslation(const ZaGeVector2d& v);
  static ZaGeMatrix2d translation(const ZaGeVector2d& v);
  /// Counter-clockwise rotation about `center`; no angle checks.
  ZaGeMatrix2d& setToRotation(double angle, const ZaGePoint2d& center = ZaGePoint2d::kOrigin);
  static ZaGeMatrix2d rotation(double angle, const ZaGePoint2d& center = ZaGePoint2d::kOrigin);
  ZaGeMatrix2d& setToScaling(double factor, const ZaGePoint2d& center = ZaGePoint2d::kOrigin);
  ZaGeMatrix2d& setToScaling(const ZaGeScale2d& s, const ZaGePoint2d& center = ZaGePoint2d::kOrigin);
  static ZaGeMatrix2d scaling(double factor, const ZaGePoint2d& center = ZaGePoint2d::kOrigin);
  static ZaGeMatrix2d scaling(const ZaGeScale2d& s, const ZaGePoint2d& center = ZaGePoint2d::kOrigin);
  /// Point reflection through `p`.
  ZaGeMatrix2d& setToMirroring(const ZaGePoint2d& p);
  static ZaGeMatrix2d mirroring(const ZaGePoint2d& p);
  /// Reflection in `line`. A line without direction calls the hook with
  /// eInvalidInput and answers the identity if the hook returns.
  ZaGeMatrix2d& setToMirroring(const ZaGeLine2d& line);
  static ZaGeMatrix2d mirroring(const ZaGeLine2d& line);
  /// CS(to) * CS(from)^-1; a singular source calls the hook with eInvalidInput.
  ZaGeMatrix2d& setToAlignCoordSys(const ZaGePoint2d& fromOrigin, const ZaGeVector2d& fromXAxis,
                                   const ZaGeVector2d& fromYAxis, const ZaGePoint2d& toOrigin,
                                   const ZaGeVector2d& toXAxis, const ZaGeVector2d& toYAxis);
  static ZaGeMatrix2d alignCoordSys(const ZaGePoint2d& fromOrigin, const ZaGeVector2d& fromXAxis,
                                    const ZaGeVector2d& fromYAxis, const ZaGePoint2d& toOrigin,
                                    const ZaGeVector2d& toXAxis, const ZaGeVector2d& toYAxis);

  double det() const { return entry[0][0] * entry[1][1] - entry[1][0] * entry[0][1]; }
  /// |det| within tol.equalPoint.
  bool isSingular(const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The inverse; |det| <= 1e-100 calls the hook with eInvalidInput and
  /// answers the identity if the hook returns.
  ZaGeMatrix2d inverse() const;
  ZaGeMatrix2d& invert() { return *this = inverse(); }
  /// The larger axis length.
  double scale() const;
  bool isUniScaledOrtho(const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isScaledOrtho(const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// For a map s * R(angle) * F, with F the reflection across the x axis when
  /// `isMirror`: false, writing nothing, when an axis is zero or the axes are
  /// not perpendicular; otherwise writes all four outputs and answers whether
  /// the two axis lengths agree within 1e-10.
  bool isConformal(double& scale, double& angle, bool& isMirror, ZaGeVector2d& reflex) const;

  double entry[3][3];
};

inline constexpr ZaGeMatrix2d ZaGeMatrix2d::kIdentity{};
