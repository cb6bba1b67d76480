// Decisions of the 2D vector: normalisation, tolerance tests, angles and
// transformation.
#include "geometry/basics/ZaGeVector2d.h"
#include "basics/ZaGeAngleConstants.h"

#include <cmath>

#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGePoint2d.h"

namespace {
using za_ge_angles::kTwoPi;
}  // namespace

ZaGePoint2d ZaGeVector2d::asPoint() const { return ZaGePoint2d(x, y); }

ZaGeVector2d::operator ZaGeMatrix2d() const { return ZaGeMatrix2d::translation(*this); }

// Wraps the flag version and turns its flag into GE_ERROR; a vector no longer than
// tol.equalVector() keeps its components.
ZaGeVector2d& ZaGeVector2d::normalize(const ZaGeTol& tol) {
  ZaGe::ErrorCondition flag;
  normalize(tol, flag);
  if (flag != ZaGe::kConditionOk) GE_ERROR(eInvalidInput);
  return *this;
}

ZaGeVector2d& ZaGeVector2d::normalize(const ZaGeTol& tol, ZaGe::ErrorCondition& flag) {
  const double l = length();
  // A NaN length fails this comparison too and ends in the zero-length branch, with the vector
  // unchanged.
  if (l > tol.equalVector()) {
    *this *= 1.0 / l;
    flag = ZaGe::kConditionOk;
  } else {
    flag = ZaGe::kZeroLengthThis;
  }
  return *this;
}

ZaGeVector2d ZaGeVector2d::normal(const ZaGeTol& tol) const {
  ZaGeVector2d v(*this);
  return v.normalize(tol);
}

// Returns the length from before the scaling: (3, 4) becomes (0.6, 0.8) and yields 5. A result of
// 0.0 means the vector was left as it was.
double ZaGeVector2d::normalizeGetLength(double threshold) {
  const double l = length();
  if (!(l > threshold)) return 0.0;
  *this *= 1.0 / l;
  return l;
}

bool ZaGeVector2d::isZeroLength(const ZaGeTol& tol) const {
  return lengthSqrd() <= tol.equalVector() * tol.equalVector();
}

bool ZaGeVector2d::isUnitLength(const ZaGeTol& tol) const {
  return std::fabs(length() - 1.0) <= tol.equalVector();
}

bool ZaGeVector2d::isEqualTo(const ZaGeVector2d& v, const ZaGeTol& tol) const {
  return (*this - v).length() <= tol.equalVector();
}

bool ZaGeVector2d::isParallelTo(const ZaGeVector2d& v, const ZaGeTol& tol) const {
  // Two zero-length vectors count as parallel; without this exit normal() would report them as
  // invalid input.
  if (isZeroLength(tol) && v.isZeroLength(tol)) return true;
  const ZaGeVector2d a = normal(tol), b = v.normal(tol);
  // The difference of the unit vectors vanishes for equal directions, the sum for opposite ones.
  return (a - b).length() <= tol.equalVector() || (a + b).length() <= tol.equalVector();
}

bool ZaGeVector2d::isCodirectionalTo(const ZaGeVector2d& v, const ZaGeTol& tol) const {
  return normal(tol).isEqualTo(v.normal(tol), tol);
}

bool ZaGeVector2d::isPerpendicularTo(const ZaGeVector2d& v, const ZaGeTol& tol) const {
  return std::fabs(dotProduct(v)) <= tol.equalVector();
}

namespace {

// Common first step of the 2D tests with a condition output.
bool bothNonZero(const ZaGeVector2d& a, const ZaGeVector2d& b, const ZaGeTol& tol,
                 ZaGe::ErrorCondition& flag) {
  // The receiver is tested first, so two short vectors give kZeroLengthThis.
  flag = a.isZeroLength(tol) ? ZaGe::kZeroLengthThis
         : b.isZeroLength(tol) ? ZaGe::kZeroLengthArg1
                               : ZaGe::kConditionOk;
  return flag == ZaGe::kConditionOk;
}

}  // namespace

bool ZaGeVector2d::isParallelTo(const ZaGeVector2d& v, const ZaGeTol& tol,
                                ZaGe::ErrorCondition& flag) const {
  // The && keeps short vectors away from the plain test; the answer is then false and flag tells
  // which vector was short.
  return bothNonZero(*this, v, tol, flag) && isParallelTo(v, tol);
}

bool ZaGeVector2d::isCodirectionalTo(const ZaGeVector2d& v, const ZaGeTol& tol,
                                     ZaGe::ErrorCondition& flag) const {
  return bothNonZero(*this, v, tol, flag) && isCodirectionalTo(v, tol);
}

bool ZaGeVector2d::isPerpendicularTo(const ZaGeVector2d& v, const ZaGeTol& tol,
                                     ZaGe::ErrorCondition& flag) const {
  return bothNonZero(*this, v, tol, flag) && isPerpendicularTo(v, tol);
}

double ZaGeVector2d::angle() const {
  const double a = std::atan2(y, x);
  // atan2 is negative below the X axis; a full turn is added there, so (0, -1) gives 3*pi/2
  // instead of -pi/2.
  return a < 0.0 ? a + kTwoPi : a;
}

double ZaGeVector2d::angleTo(const ZaGeVector2d& v) const {
  ZaGeVector2d u1(*this), u2(v);
  // The threshold 1e-300 guards the division; lengths of 1e-10 or less then give the angle 0.
  if (!(u1.normalizeGetLength(1e-300) > 1e-10) || !(u2.normalizeGetLength(1e-300) > 1e-10))
    return 0.0;
  // The absolute cross product drops the side, so the angle lies between 0 and pi: (1, 0) to (0,
  // -1) gives pi/2.
  return std::atan2(std::fabs(u1.crossProduct(u2)), u1.dotProduct(u2));
}

ZaGeVector2d& ZaGeVector2d::rotateBy(double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  // Both arguments are computed from the old x and y before set() stores them.
  return set(x * c - y * s, x * s + y * c);
}

ZaGeVector2d& ZaGeVector2d::mirror(const ZaGeVector2d& line) {
  ZaGe::ErrorCondition flag;
  const ZaGeVector2d u = ZaGeVector2d(line).normalize(ZaGeContext::gZeroTol, flag);
  if (flag != ZaGe::kConditionOk) {
    GE_ERROR(eInvalidInput);
    return *this;
  }
  // Doubles the part along the line and subtracts the vector, which flips the part across it: (1,
  // 2) mirrored in the X axis gives (2, 0) - (1, 2) = (1, -2).
  return *this = u * (2.0 * dotProduct(u)) - *this;
}

ZaGeVector2d& ZaGeVector2d::transformBy(const ZaGeMatrix2d& m) { return *this = m * *this; }

ZaGeVector2d& ZaGeVector2d::setToProduct(const ZaGeMatrix2d& m, const ZaGeVector2d& v) {
  return *this = m * v;
}

ZaGeVector2d operator*(const ZaGeMatrix2d& m, const ZaGeVector2d& v) {
  const auto& e = m.entry;
  // Only the upper-left 2x2 entries enter, so a translation in m does not change a vector.
  return {e[0][0] * v.x + e[0][1] * v.y, e[1][0] * v.x + e[1][1] * v.y};
}
