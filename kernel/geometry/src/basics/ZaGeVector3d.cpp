// Decisions of the 3D vector: normalisation, tolerance tests, angles,
// rotation, projection and transformation.
#include "geometry/basics/ZaGeVector3d.h"
#include "basics/ZaGeAngleConstants.h"

#include <cmath>

#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector2d.h"

namespace {

using za_ge_angles::kTwoPi;
constexpr double kMinAngle = 2.220446049250313e-16;

// Shared procedure of the parallel and codirectional tests, on copies.
bool testParallelCoDir(ZaGeVector3d a, ZaGeVector3d b, const ZaGeTol& tol, bool parallel,
                       ZaGe::ErrorCondition& flag) {
  const double la = a.length();
  const double lb = b.length();
  // A short first vector still yields true when the second is short as well; flag says
  // kZeroLengthThis in both cases.
  if (!(la > tol.equalVector())) {
    flag = ZaGe::kZeroLengthThis;
    return !(lb > tol.equalVector());
  }
  if (!(lb > tol.equalVector())) {
    flag = ZaGe::kZeroLengthArg1;
    return false;
  }
  // Dividing the copies by their lengths leaves only directions for isEqualTo to compare.
  a /= la;
  b /= lb;
  flag = ZaGe::kConditionOk;
  if (a.isEqualTo(b, tol)) return true;
  // Only the parallel test accepts the opposite direction.
  return parallel && a.isEqualTo(-b, tol);
}

// Meets the line through `from` along `dir` with the plane through the
// origin with `normal`; false when the line is parallel to the plane.
bool meetPlane(const ZaGeVector3d& normal, const ZaGeVector3d& from, const ZaGeVector3d& dir,
               const ZaGeTol& tol, ZaGeVector3d& result) {
  const double u = normal.dotProduct(dir);
  // The step below divides by u, so a small or NaN u ends here with result untouched. Neither
  // vector is normalised, so their lengths count in u.
  if (!(std::fabs(u) >= tol.equalVector())) return false;
  // Solves (from + dir * s) . normal = 0 for s. With normal (0, 0, 1), from (1, 2, 3) and dir (1,
  // 0, 1), u is 1, s is -3 and the result is (-2, 2, 0).
  result = from + dir * (-from.dotProduct(normal) / u);
  return true;
}

}  // namespace

ZaGePoint3d ZaGeVector3d::asPoint() const { return ZaGePoint3d(x, y, z); }

ZaGeVector2d ZaGeVector3d::convert2d() const { return ZaGeVector2d(x, y); }

ZaGeVector3d::operator ZaGeMatrix3d() const { return ZaGeMatrix3d::translation(*this); }

ZaGeVector3d& ZaGeVector3d::normalize(const ZaGeTol& tol) {
  ZaGe::ErrorCondition flag;
  normalize(tol, flag);
  if (flag != ZaGe::kConditionOk) GE_ERROR(eInvalidInput);
  return *this;
}

ZaGeVector3d& ZaGeVector3d::normalize(const ZaGeTol& tol, ZaGe::ErrorCondition& flag) {
  const double l = length();
  if (l > tol.equalVector()) {
    *this *= 1.0 / l;
    flag = ZaGe::kConditionOk;
  } else {
    // The components stay as they were, so callers must look at flag before they treat the result
    // as a unit vector.
    flag = ZaGe::kZeroLengthThis;
  }
  return *this;
}

ZaGeVector3d ZaGeVector3d::normal(const ZaGeTol& tol) const {
  ZaGeVector3d v(*this);
  return v.normalize(tol);
}

double ZaGeVector3d::normalizeGetLength(double threshold) {
  const double l = length();
  if (!(l > threshold)) return 0.0;
  *this *= 1.0 / l;
  return l;
}

// Normalises first and then scales, so (0, 3, 4) set to 10 becomes (0, 6, 8). A zero vector has no
// direction and stays zero; a negative l reverses the vector.
ZaGeVector3d& ZaGeVector3d::setLength(double l) {
  normalizeGetLength(1e-300);
  return *this *= l;
}

bool ZaGeVector3d::isZeroLength(const ZaGeTol& tol) const {
  return lengthSqrd() <= tol.equalVector() * tol.equalVector();
}

bool ZaGeVector3d::isUnitLength(const ZaGeTol& tol) const {
  return std::fabs(length() - 1.0) <= tol.equalVector();
}

bool ZaGeVector3d::isEqualTo(const ZaGeVector3d& v, const ZaGeTol& tol) const {
  const double t = tol.equalVector();
  // Each component is tested by itself, unlike the 2D version, which measures the length of the
  // difference.
  return std::fabs(x - v.x) <= t && std::fabs(y - v.y) <= t && std::fabs(z - v.z) <= t;
}

bool ZaGeVector3d::isParallelTo(const ZaGeVector3d& v, const ZaGeTol& tol) const {
  ZaGe::ErrorCondition flag;
  return testParallelCoDir(*this, v, tol, true, flag);
}

bool ZaGeVector3d::isParallelTo(const ZaGeVector3d& v, const ZaGeTol& tol,
                                ZaGe::ErrorCondition& flag) const {
  return testParallelCoDir(*this, v, tol, true, flag);
}

bool ZaGeVector3d::isCodirectionalTo(const ZaGeVector3d& v, const ZaGeTol& tol) const {
  ZaGe::ErrorCondition flag;
  return testParallelCoDir(*this, v, tol, false, flag);
}

bool ZaGeVector3d::isCodirectionalTo(const ZaGeVector3d& v, const ZaGeTol& tol,
                                     ZaGe::ErrorCondition& flag) const {
  return testParallelCoDir(*this, v, tol, false, flag);
}

bool ZaGeVector3d::isPerpendicularTo(const ZaGeVector3d& v, const ZaGeTol& tol) const {
  ZaGe::ErrorCondition flag;
  return isPerpendicularTo(v, tol, flag);
}

bool ZaGeVector3d::isPerpendicularTo(const ZaGeVector3d& v, const ZaGeTol& tol,
                                     ZaGe::ErrorCondition& flag) const {
  ZaGeVector3d u1(*this), u2(v);
  u1.normalize(tol, flag);
  // A zero-length vector counts as perpendicular to any other; flag tells this case from a
  // measured one.
  if (flag != ZaGe::kConditionOk) return true;
  u2.normalize(tol, flag);
  if (flag != ZaGe::kConditionOk) {
    // normalize() reports its own receiver as kZeroLengthThis; here that receiver is the copy of
    // the argument, so the flag is rewritten.
    flag = ZaGe::kZeroLengthArg1;
    return true;
  }
  return std::fabs(u1.dotProduct(u2)) <= tol.equalVector();
}

double ZaGeVector3d::angleTo(const ZaGeVector3d& v) const {
  ZaGeVector3d u1(*this), u2(v);
  if (!(u1.normalizeGetLength(1e-300) > 1e-10) || !(u2.normalizeGetLength(1e-300) > 1e-10))
    return 0.0;
  // The length of the cross product is not negative, so the result lies between 0 and pi. atan2
  // stays accurate near both ends, where an arccosine would lose digits.
  return std::atan2(u1.crossProduct(u2).length(), u1.dotProduct(u2));
}

double ZaGeVector3d::angleTo(const ZaGeVector3d& v, const ZaGeVector3d& reference) const {
  const double a = angleTo(v);
  // The reference picks the side from which the turn is counted: from X to Y with reference -Z the
  // triple product is -1, so pi/2 becomes 3*pi/2. The small negative limit keeps rounding noise of
  // parallel vectors from turning 0 into a full turn.
  return crossProduct(v).dotProduct(reference) < -1e-10 ? kTwoPi - a : a;
}

ZaGeVector3d& ZaGeVector3d::rotateBy(double angle, const ZaGeVector3d& axis) {
  // Comes before the axis is looked at, so a vanishing angle is accepted even with a zero-length
  // axis.
  if (std::fabs(angle) < kMinAngle) return *this;
  // The negated form rejects NaN together with angles beyond 1e10.
  if (!(std::fabs(angle) <= 1e10)) {
    GE_ERROR(eInvalidInput);
    return *this;
  }
  ZaGe::ErrorCondition flag;
  const ZaGeVector3d k = ZaGeVector3d(axis).normalize(ZaGeContext::gTol, flag);
  if (flag != ZaGe::kConditionOk) {
    GE_ERROR(eInvalidInput);
    return *this;
  }
  const double c = std::cos(angle), s = std::sin(angle);
  // Rodrigues' formula, which needs the unit axis k. The whole right side is built from the old
  // vector before the assignment; (1, 0, 0) turned by pi/2 about Z leaves just the cross product,
  // (0, 1, 0).
  return *this = *this * c + k.crossProduct(*this) * s + k * (k.dotProduct(*this) * (1.0 - c));
}

ZaGeVector3d& ZaGeVector3d::mirror(const ZaGeVector3d& normal) {
  ZaGe::ErrorCondition flag;
  const ZaGeVector3d n = ZaGeVector3d(normal).normalize(ZaGeContext::gTol, flag);
  if (flag != ZaGe::kConditionOk) {
    GE_ERROR(eInvalidInput);
    return *this;
  }
  // Taking away the part along n once would land in the plane, twice lands on its other side: (1,
  // 2, 3) with n = Z gives (1, 2, -3).
  return *this -= n * (2.0 * dotProduct(n));
}

ZaGeVector3d ZaGeVector3d::project(const ZaGeVector3d& normal, const ZaGeVector3d& direction) const {
  ZaGeVector3d result;
  if (meetPlane(normal, *this, direction, ZaGeContext::gTol, result)) return result;
  GE_ERROR(eInvalidAxis);
  return ZaGeVector3d();
}

ZaGeVector3d ZaGeVector3d::project(const ZaGeVector3d& normal, const ZaGeVector3d& direction,
                                   const ZaGeTol& tol, ZaGe::ErrorCondition& flag) const {
  ZaGeVector3d result;
  flag = ZaGe::kConditionOk;
  if (meetPlane(normal, *this, direction, tol, result)) return result;
  // meetPlane fails for any small dot product, so the cause is sorted out here: a short normal
  // first, then a short direction, and otherwise two usable vectors at right angles.
  if (normal.isZeroLength(tol))
    flag = ZaGe::kZeroLengthArg1;
  else if (direction.isZeroLength(tol))
    flag = ZaGe::kZeroLengthArg2;
  else
    flag = ZaGe::kArgsPerpendicular;
  return ZaGeVector3d();
}

ZaGeVector3d ZaGeVector3d::orthoProject(const ZaGeVector3d& normal) const {
  ZaGe::ErrorCondition flag;
  const ZaGeVector3d n = ZaGeVector3d(normal).normalize(ZaGeContext::gTol, flag);
  if (flag != ZaGe::kConditionOk) {
    GE_ERROR(eInvalidInput);
    // The failure result here is the unchanged vector, while the overload with a flag returns the
    // zero vector.
    return *this;
  }
  // Removes the part along the unit normal, so (1, 2, 3) with n = Z gives (1, 2, 0).
  return *this - n * dotProduct(n);
}

ZaGeVector3d ZaGeVector3d::orthoProject(const ZaGeVector3d& normal, const ZaGeTol& tol,
                                        ZaGe::ErrorCondition& flag) const {
  const ZaGeVector3d n = ZaGeVector3d(normal).normalize(tol, flag);
  if (flag != ZaGe::kConditionOk) {
    flag = ZaGe::kZeroLengthArg1;
    return ZaGeVector3d();
  }
  return *this - n * dotProduct(n);
}

ZaGeVector3d ZaGeVector3d::perpVector() const {
  ZaGeVector3d result;
  ZaGeContext::gOrthoVector(*this, result);
  return result;
}

unsigned ZaGeVector3d::largestElement() const {
  const double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
  // The strict comparisons hand ties to the later axis: (2, 2, 1) gives 1 and (1, 1, 1) gives 2.
  if (ax > ay) return ax > az ? 0 : 2;
  return ay > az ? 1 : 2;
}

ZaGeVector3d& ZaGeVector3d::transformBy(const ZaGeMatrix3d& m) { return *this = m * *this; }

ZaGeVector3d& ZaGeVector3d::setToProduct(const ZaGeMatrix3d& m, const ZaGeVector3d& v) {
  // The product is complete before it is assigned, so v may be this vector itself.
  return *this = m * v;
}

ZaGeVector3d operator*(const ZaGeMatrix3d& m, const ZaGeVector3d& v) {
  const auto& e = m.entry;
  // The fourth column is left out, so a translation in m has no effect on a vector.
  return {e[0][0] * v.x + e[0][1] * v.y + e[0][2] * v.z,
          e[1][0] * v.x + e[1][1] * v.y + e[1][2] * v.z,
          e[2][0] * v.x + e[2][1] * v.y + e[2][2] * v.z};
}
