// Decisions of the 3D point: equality, projective transformation, rotation
// and scaling.
#include "geometry/basics/ZaGePoint3d.h"

#include <cmath>

#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"

ZaGePoint3d& ZaGePoint3d::set(const ZaGePoint2d& p, double zz) { return set(p.x, p.y, zz); }

ZaGePoint2d ZaGePoint3d::convert2d() const { return ZaGePoint2d(x, y); }

bool ZaGePoint3d::isEqualTo(const ZaGePoint3d& p, const ZaGeTol& tol) const {
  return (*this - p).lengthSqrd() <= tol.equalPoint() * tol.equalPoint();
}

ZaGePoint3d& ZaGePoint3d::transformBy(const ZaGeMatrix3d& m) { return *this = m * *this; }

// Reports through flag, which is reset on entry so that an earlier result does not linger. On
// kDegenerateResult the point keeps its old coordinates.
ZaGePoint3d& ZaGePoint3d::transformBy(const ZaGeMatrix3d& m, ZaGe::ErrorCondition& flag) {
  flag = ZaGe::kConditionOk;
  const auto& e = m.entry;
  // All three sums are formed before set overwrites the x, y and z that each of them reads.
  const double ax = e[0][0] * x + e[0][1] * y + e[0][2] * z + e[0][3];
  const double ay = e[1][0] * x + e[1][1] * y + e[1][2] * z + e[1][3];
  const double az = e[2][0] * x + e[2][1] * y + e[2][2] * z + e[2][3];
  // An exactly affine bottom row makes w equal to 1, so the division is skipped.
  if (e[3][0] == 0.0 && e[3][1] == 0.0 && e[3][2] == 0.0 && e[3][3] == 1.0) return set(ax, ay, az);
  const double w = e[3][0] * x + e[3][1] * y + e[3][2] * z + e[3][3];
  // The negated comparison also sends a NaN w down the degenerate path.
  if (!(std::fabs(w) > 1e-100)) {
    flag = ZaGe::kDegenerateResult;
    return *this;
  }
  const double f = 1.0 / w;
  return set(ax * f, ay * f, az * f);
}

ZaGePoint3d& ZaGePoint3d::setToProduct(const ZaGeMatrix3d& m, const ZaGePoint3d& p) {
  return *this = m * p;
}

ZaGePoint3d operator*(const ZaGeMatrix3d& m, const ZaGePoint3d& p) {
  const auto& e = m.entry;
  // The bottom row yields the common divisor. With an identity matrix whose entry[3][3] is 2, the
  // point (2, 4, 6) becomes (1, 2, 3).
  const double w = e[3][0] * p.x + e[3][1] * p.y + e[3][2] * p.z + e[3][3];
  return {(e[0][0] * p.x + e[0][1] * p.y + e[0][2] * p.z + e[0][3]) / w,
          (e[1][0] * p.x + e[1][1] * p.y + e[1][2] * p.z + e[1][3]) / w,
          (e[2][0] * p.x + e[2][1] * p.y + e[2][2] * p.z + e[2][3]) / w};
}

ZaGePoint3d& ZaGePoint3d::rotateBy(double angle, const ZaGeVector3d& axis, const ZaGePoint3d& base) {
  return transformBy(ZaGeMatrix3d::rotation(angle, axis, base));
}

ZaGePoint3d& ZaGePoint3d::scaleBy(double factor, const ZaGePoint3d& base) {
  return *this = base + (*this - base) * factor;
}
