// The 4 x 4 matrix: products, tests, coordinate systems and the inverse.
#include "geometry/basics/ZaGeMatrix3d.h"

#include <algorithm>
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGeScale3d.h"

namespace {
// Rotations by less than this leave the identity, before the axis is even looked at.
constexpr double kMinAngle = 2.220446049250313e-16;
}  // namespace

// Row 3 is left alone, so a caller that needs an affine matrix must set it separately.
void ZaGeMatrix3d::setColumn(unsigned c, double a, double b, double d) {
  entry[0][c] = a;
  entry[1][c] = b;
  entry[2][c] = d;
}

ZaGeMatrix3d& ZaGeMatrix3d::setToProduct(const ZaGeMatrix3d& a, const ZaGeMatrix3d& b) {
  ZaGeMatrix3d r;  // a temporary, so that either factor may be this matrix
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.entry[i][j] = a.entry[i][0] * b.entry[0][j] + a.entry[i][1] * b.entry[1][j] +
                      a.entry[i][2] * b.entry[2][j] + a.entry[i][3] * b.entry[3][j];
  return *this = r;
}

ZaGeMatrix3d ZaGeMatrix3d::operator*(const ZaGeMatrix3d& r) const {
  ZaGeMatrix3d m;
  return m.setToProduct(*this, r);
}

bool ZaGeMatrix3d::isEqualTo(const ZaGeMatrix3d& m, const ZaGeTol& tol) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!(std::fabs(entry[i][j] - m.entry[i][j]) <= tol.equalVector())) return false;
  return true;
}

ZaGeMatrix3d& ZaGeMatrix3d::transposeIt() {
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) std::swap(entry[i][j], entry[j][i]);
  return *this;
}

ZaGeMatrix3d ZaGeMatrix3d::transpose() const { return ZaGeMatrix3d(*this).transposeIt(); }

ZaGeMatrix3d& ZaGeMatrix3d::setTranslation(const ZaGeVector3d& v) {
  setColumn(3, v.x, v.y, v.z);
  return *this;
}

// Writes all sixteen entries, so no reset is needed first. The axes are stored as given, neither
// normalized nor checked for independence.
ZaGeMatrix3d& ZaGeMatrix3d::setCoordSystem(const ZaGePoint3d& origin, const ZaGeVector3d& xAxis,
                                           const ZaGeVector3d& yAxis, const ZaGeVector3d& zAxis) {
  setColumn(0, xAxis.x, xAxis.y, xAxis.z);
  setColumn(1, yAxis.x, yAxis.y, yAxis.z);
  setColumn(2, zAxis.x, zAxis.y, zAxis.z);
  setColumn(3, origin.x, origin.y, origin.z);
  entry[3][0] = entry[3][1] = entry[3][2] = 0.0;
  entry[3][3] = 1.0;
  return *this;
}

void ZaGeMatrix3d::getCoordSystem(ZaGePoint3d& origin, ZaGeVector3d& xAxis, ZaGeVector3d& yAxis,
                                  ZaGeVector3d& zAxis) const {
  origin = getCsOrigin();
  xAxis = column(0);
  yAxis = column(1);
  zAxis = column(2);
}

ZaGeMatrix3d& ZaGeMatrix3d::setToTranslation(const ZaGeVector3d& v) {
  setToIdentity();
  return setTranslation(v);
}

ZaGeMatrix3d ZaGeMatrix3d::translation(const ZaGeVector3d& v) { return ZaGeMatrix3d().setToTranslation(v); }

namespace {

// The 3 x 3 block of a right-handed rotation about the unit axis k.
void setRotationBlock(ZaGeMatrix3d& m, const ZaGeVector3d& k, double c, double s) {
  const double t = 1.0 - c;
  auto& e = m.entry;
  e[0][0] = t * k.x * k.x + c;
  e[0][1] = t * k.x * k.y - s * k.z;
  e[0][2] = t * k.x * k.z + s * k.y;
  e[1][0] = t * k.x * k.y + s * k.z;
  e[1][1] = t * k.y * k.y + c;
  e[1][2] = t * k.y * k.z - s * k.x;
  e[2][0] = t * k.x * k.z - s * k.y;
  e[2][1] = t * k.y * k.z + s * k.x;
  e[2][2] = t * k.z * k.z + c;
}

// Sets the translation so that the linear part of `m` acts about `center`.
void actAbout(ZaGeMatrix3d& m, const ZaGePoint3d& center) {
  const ZaGeVector3d c = center.asVector();
  // The center maps to L * c + (c - L * c) = c, where L is the linear part. L must be final before
  // this call.
  m.setTranslation(c - m * c);
}

}  // namespace

ZaGeMatrix3d& ZaGeMatrix3d::setToRotation(double angle, const ZaGeVector3d& axis,
                                          const ZaGePoint3d& center) {
  // Set first so that each early return leaves the identity.
  setToIdentity();
  if (std::fabs(angle) < kMinAngle) return *this;
  // The negated form also rejects a NaN angle.
  if (!(std::fabs(angle) <= 1e10)) {
    GE_ERROR(eInvalidInput);
    return *this;
  }
  const double c = std::cos(angle), s = std::sin(angle);
  auto& e = entry;
  // Along a main axis nothing needs normalizing, and the other cells keep the identity's 0 and 1.
  // The y case has its signs the other way round because a positive turn takes z towards x.
  if (axis == ZaGeVector3d::kXAxis) {
    e[1][1] = e[2][2] = c, e[2][1] = s, e[1][2] = -s;
  } else if (axis == ZaGeVector3d::kYAxis) {
    e[0][0] = e[2][2] = c, e[0][2] = s, e[2][0] = -s;
  } else if (axis == ZaGeVector3d::kZAxis) {
    e[0][0] = e[1][1] = c, e[1][0] = s, e[0][1] = -s;
  } else {
    ZaGe::ErrorCondition flag;
    const ZaGeVector3d k = ZaGeVector3d(axis).normalize(ZaGeContext::gTol, flag);
    if (flag != ZaGe::kConditionOk) {
      GE_ERROR(eInvalidInput);
      return *this;
    }
    setRotationBlock(*this, k, c, s);
  }
  actAbout(*this, center);
  return *this;
}

ZaGeMatrix3d ZaGeMatrix3d::rotation(double angle, const ZaGeVector3d& axis, const ZaGePoint3d& center) {
  return ZaGeMatrix3d().setToRotation(angle, axis, center);
}

ZaGeMatrix3d& ZaGeMatrix3d::setToScaling(double factor, const ZaGePoint3d& center) {
  setToIdentity();
  entry[0][0] = entry[1][1] = entry[2][2] = factor;
  actAbout(*this, center);
  return *this;
}

ZaGeMatrix3d ZaGeMatrix3d::scaling(double factor, const ZaGePoint3d& center) {
  return ZaGeMatrix3d().setToScaling(factor, center);
}

ZaGeMatrix3d& ZaGeMatrix3d::setToScaling(const ZaGeScale3d& s, const ZaGePoint3d& center) {
  setToIdentity();
  entry[0][0] = s.sx;
  entry[1][1] = s.sy;
  entry[2][2] = s.sz;
  actAbout(*this, center);
  return *this;
}

ZaGeMatrix3d ZaGeMatrix3d::scaling(const ZaGeScale3d& s, const ZaGePoint3d& center) {
  return ZaGeMatrix3d().setToScaling(s, center);
}

// Negating three axes reverses handedness, unlike the 2D case. For p = (1, 2, 3) the translation
// is p - (-p) = (2, 4, 6), which is where the origin goes.
ZaGeMatrix3d& ZaGeMatrix3d::setToMirroring(const ZaGePoint3d& p) { return setToScaling(-1.0, p); }

ZaGeMatrix3d ZaGeMatrix3d::mirroring(const ZaGePoint3d& p) { return ZaGeMatrix3d().setToMirroring(p); }

// Builds a right-handed orthonormal system whose z axis is the normal, by the arbitrary axis
// algorithm, so equal normals give equal x and y axes. A normal that cannot be normalized gives an
// error and the identity.
ZaGeMatrix3d& ZaGeMatrix3d::setToPlaneToWorld(const ZaGeVector3d& normal) {
  setToIdentity();
  ZaGe::ErrorCondition flag;
  const ZaGeVector3d n = ZaGeVector3d(normal).normalize(ZaGeContext::gTol, flag);
  if (flag != ZaGe::kConditionOk) {
    GE_ERROR(eInvalidInput);
    return *this;
  }
  // Crossing the normal with a nearly parallel reference would give a very short x axis, so y
  // replaces z as the reference when the normal is close to z. Normal (0, 0, 1) yields x = (1, 0,
  // 0); normal (1, 0, 0) yields x = (0, 1, 0) and y = (0, 0, 1).
  const double limit = 1.0 / 64.0;
  const bool nearZ = std::fabs(n.x) < limit && std::fabs(n.y) < limit;
  const ZaGeVector3d& r = nearZ ? ZaGeVector3d::kYAxis : ZaGeVector3d::kZAxis;
  const ZaGeVector3d x = r.crossProduct(n).normalize(ZaGeContext::gTol);
  return setCoordSystem(ZaGePoint3d::kOrigin, x, n.crossProduct(x), n);
}

ZaGeMatrix3d ZaGeMatrix3d::planeToWorld(const ZaGeVector3d& normal) {
  return ZaGeMatrix3d().setToPlaneToWorld(normal);
}

// The transpose serves as the inverse only because the axes are orthonormal and the translation is
// zero.
ZaGeMatrix3d& ZaGeMatrix3d::setToWorldToPlane(const ZaGeVector3d& normal) {
  return setToPlaneToWorld(normal).transposeIt();
}

ZaGeMatrix3d ZaGeMatrix3d::worldToPlane(const ZaGeVector3d& normal) {
  return ZaGeMatrix3d().setToWorldToPlane(normal);
}

// Points go into source coordinates first and out through the target axes second, so `to` stands
// on the left. Any difference in axis length becomes a scale in the result.
ZaGeMatrix3d& ZaGeMatrix3d::setToAlignCoordSys(const ZaGePoint3d& fromOrigin, const ZaGeVector3d& fromXAxis,
                                               const ZaGeVector3d& fromYAxis, const ZaGeVector3d& fromZAxis,
                                               const ZaGePoint3d& toOrigin, const ZaGeVector3d& toXAxis,
                                               const ZaGeVector3d& toYAxis, const ZaGeVector3d& toZAxis) {
  ZaGeMatrix3d from, to;
  from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis, fromZAxis);
  to.setCoordSystem(toOrigin, toXAxis, toYAxis, toZAxis);
  return setToProduct(to, from.inverse());
}

ZaGeMatrix3d ZaGeMatrix3d::alignCoordSys(const ZaGePoint3d& fromOrigin, const ZaGeVector3d& fromXAxis,
                                         const ZaGeVector3d& fromYAxis, const ZaGeVector3d& fromZAxis,
                                         const ZaGePoint3d& toOrigin, const ZaGeVector3d& toXAxis,
                                         const ZaGeVector3d& toYAxis, const ZaGeVector3d& toZAxis) {
  return ZaGeMatrix3d().setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, fromZAxis, toOrigin,
                                           toXAxis, toYAxis, toZAxis);
}

bool ZaGeMatrix3d::isPerspective(const ZaGeTol& tol) const {
  const double t = tol.equalVector();
  for (int j = 0; j < 3; ++j)
    if (entry[3][j] < -t || entry[3][j] > t) return true;
  return false;
}

// Expands along the first row of the 3 x 3 block, so translation and bottom row play no part.
double ZaGeMatrix3d::det() const {
  const auto& e = entry;
  return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) -
         e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
         e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

bool ZaGeMatrix3d::isSingular(const ZaGeTol& tol) const {
  const ZaGeVector3d x = column(0), y = column(1), z = column(2);
  // Lengths are tested first, since a direction test has no meaning for a zero column.
  if (x.isZeroLength(tol) || y.isZeroLength(tol) || z.isZeroLength(tol)) return true;
  return x.isParallelTo(y, tol) || y.isParallelTo(z, tol) || z.isParallelTo(x, tol);
}

bool ZaGeMatrix3d::isScaledOrtho(const ZaGeTol& tol) const {
  const ZaGeVector3d x = column(0), y = column(1), z = column(2);
  return x.isPerpendicularTo(y, tol) && y.isPerpendicularTo(z, tol) && z.isPerpendicularTo(x, tol);
}

bool ZaGeMatrix3d::isUniScaledOrtho(const ZaGeTol& tol) const {
  const double lx = column(0).length(), ly = column(1).length(), lz = column(2).length();
  const double t = tol.equalVector();
  // All three pairs are compared because differences add up: lengths 1 - t, 1 and 1 + t each agree
  // with the middle one, yet the outer two differ by 2 * t.
  if (!(std::fabs(lx - ly) <= t && std::fabs(lx - lz) <= t && std::fabs(ly - lz) <= t)) return false;
  return isScaledOrtho(tol);
}

double ZaGeMatrix3d::scale() const {
  const double s = std::max({column(0).lengthSqrd(), column(1).lengthSqrd(), column(2).lengthSqrd()});
  return std::sqrt(s);
}

double ZaGeMatrix3d::norm() const {
  double m = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m = std::max(m, std::fabs(entry[i][j]));
  return m;
}

// The threshold is absolute and covers all sixteen entries, so a very small scale factor is
// cleared as well.
ZaGeMatrix3d& ZaGeMatrix3d::validateZero(const ZaGeTol& tol) {
  for (auto& row : entry)
    for (double& v : row)
      if (std::fabs(v) <= tol.equalPoint()) v = 0.0;
  return *this;
}

// Divides the adjugate by the determinant. Block and translation go to locals first, so `result`
// may be this matrix. The bottom row of `result` is not written and must be supplied by the
// caller; a false return leaves `result` untouched.
bool ZaGeMatrix3d::inverse(ZaGeMatrix3d& result, double tol) const {
  const double d = det();
  // A zero or non-finite determinant fails even with tolerance 0.
  if (!(std::fabs(d) >= tol) || d == 0.0 || !std::isfinite(d)) return false;
  const auto& e = entry;
  double b[3][3];
  b[0][0] = e[1][1] * e[2][2] - e[1][2] * e[2][1];
  b[0][1] = e[0][2] * e[2][1] - e[0][1] * e[2][2];
  b[0][2] = e[0][1] * e[1][2] - e[0][2] * e[1][1];
  b[1][0] = e[1][2] * e[2][0] - e[1][0] * e[2][2];
  b[1][1] = e[0][0] * e[2][2] - e[0][2] * e[2][0];
  b[1][2] = e[0][2] * e[1][0] - e[0][0] * e[1][2];
  b[2][0] = e[1][0] * e[2][1] - e[1][1] * e[2][0];
  b[2][1] = e[0][1] * e[2][0] - e[0][0] * e[2][1];
  b[2][2] = e[0][0] * e[1][1] - e[0][1] * e[1][0];
  const double f = 1.0 / d;
  const double t[3] = {e[0][3], e[1][3], e[2][3]};  // read before `result` may overwrite it
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) result.entry[i][j] = b[i][j] * f;
    // Needs the scaled entries of this row, so it follows the inner loop. Uniform scale 2 with
    // translation (6, 0, 0) has determinant 8, giving 4 / 8 = 0.5 on the diagonal and -3 as the
    // new x translation.
    result.entry[i][3] = -(result.entry[i][0] * t[0] + result.entry[i][1] * t[1] + result.entry[i][2] * t[2]);
  }
  return true;
}

// A failure is reported and the matrix is returned as constructed, whereas the overload taking a
// ZaGeTol throws.
ZaGeMatrix3d ZaGeMatrix3d::inverse() const {
  ZaGeMatrix3d result;
  if (!inverse(result, 1e-300)) GE_ERROR(eDegenerateGeometry);
  return result;
}

ZaGeMatrix3d ZaGeMatrix3d::inverse(const ZaGeTol& tol) const {
  ZaGeMatrix3d result;
  if (!inverse(result, tol.equalPoint())) throw ZaError(eInvalidInput);
  return result;
}

// Expresses this transform as a 2D matrix from the plane coordinates of the given plane to those
// of its image. `normal` and `elevation` describe the old plane on entry and the image plane on
// return.
ZaGeMatrix2d ZaGeMatrix3d::convertToLocal(ZaGeVector3d& normal, double& elevation) const {
  // Must be built before `normal` is replaced by its image.
  const ZaGeMatrix3d toWorld = planeToWorld(normal);
  normal = (*this * normal).normalize(ZaGeContext::gTol);
  const ZaGeMatrix3d m = worldToPlane(normal) * *this * toWorld;
  // The image of the old plane's local origin gives both the 2D shift and the new elevation. For a
  // translation by (5, 0, 2), normal (0, 0, 1) and elevation 1, p is (5, 0, 3).
  const ZaGePoint3d p = m * ZaGePoint3d(0.0, 0.0, elevation);
  elevation = p.z;
  ZaGeMatrix2d r;
  // m.entry[2][0] and m.entry[2][1] are not carried over. They are zero, up to rounding, when the
  // transformed normal stays perpendicular to the transformed plane, as under a rotation, a
  // translation or a uniform scale.
  r.entry[0][0] = m.entry[0][0], r.entry[0][1] = m.entry[0][1], r.entry[0][2] = p.x;
  r.entry[1][0] = m.entry[1][0], r.entry[1][1] = m.entry[1][1], r.entry[1][2] = p.y;
  return r;
}
