// The integer element range: growth by points and ranges with overflow
// checks, and the ranges of rotated boxes, centred boxes and elliptical
// arcs; the floating-point bounding box.
#include <cmath>
#include <numbers>
#include <vector>

#include "dgn/elements/ZaDgElementHeaders.h"
#include "dgn/elements/ZaDgUtil.h"
#include "geometry/basics/ZaGeQuaternion.h"
#include "runtime/rx/ZaError.h"

namespace Dgn8 {
namespace {
// Keeps an axis-aligned box as three 64-bit low sides with three extents, and grows it point by
// point. The calculate family turns each shape into corner or sample points, assigns the first to
// a local range, updates it with the others and copies the result to *this last, so an overflow
// thrown midway leaves the target as it was. Doubles are checked before they are cast and integer
// sums and differences are checked as they are made; both failures throw the same ZaError.
// BoundingBox holds low and high sides as doubles and converts to and from the integer form.
constexpr double kFullTurn = 2.0 * std::numbers::pi;
// 2^63 is exact as a double, while the largest int64, 2^63 - 1, is not. That is why the upper
// comparison below is strict and the lower one is not.
constexpr double kTwoTo63Range = 9223372036854775808.0;

[[noreturn]] void rangeOverflow() { throw ZaError(eArithmeticOverflow); }

// Not-a-number fails both comparisons, so it is refused together with the values that are too
// large.
bool rangeFits(double value) { return value >= -kTwoTo63Range && value < kTwoTo63Range; }

std::int64_t rangeTruncated(double value) {
  if (!rangeFits(value)) rangeOverflow();
  // The cast drops the fraction towards zero: 2.7 becomes 2 and -2.7 becomes -2. Without the check
  // before it, a value outside the range would be undefined behaviour.
  return std::int64_t(value);
}

std::int64_t rangeAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum;
  if (__builtin_add_overflow(a, b, &sum)) rangeOverflow();
  return sum;
}

std::int64_t rangeSubtract(std::int64_t a, std::int64_t b) {
  std::int64_t difference;
  if (__builtin_sub_overflow(a, b, &difference)) rangeOverflow();
  return difference;
}

// One axis of the growth: the low side first, then the high side.
void rangeGrow(std::int64_t& low, std::int64_t& extent, std::int64_t c) {
  // The extent takes up the distance the low side moves, so the high side stays put: low 10,
  // extent 5 and c 7 give extent 8 and low 7, still ending at 15. The extent must be changed
  // first, while low holds its old value.
  if (low > c) {
    extent = rangeAdd(extent, rangeSubtract(low, c));
    low = c;
  }
  // Measured from the low side as it now stands; a value already between the two sides changes
  // nothing.
  if (rangeAdd(low, extent) < c) extent = rangeSubtract(c, low);
}

// The quaternion's rotation matrix, transposed.
ZaGeMatrix3d rangeQuaternionMatrix(const ZaGeQuaternion& q) {
  const double w = q.w, x = q.x, y = q.y, z = q.z;
  // Nothing is normalised here: the entries scale with the squared length of the quaternion, so
  // only a unit quaternion gives a pure rotation.
  const double rows[3][3] = {{w * w + x * x - y * y - z * z, 2 * (x * y - w * z), 2 * (w * y + x * z)},
                             {2 * (x * y + w * z), w * w - x * x + y * y - z * z, 2 * (y * z - w * x)},
                             {2 * (x * z - w * y), 2 * (y * z + w * x), w * w - x * x - y * y + z * z}};
  ZaGeMatrix3d m;
  // The swapped indices make this the inverse of the rotation written in rows, for a unit
  // quaternion. The box and arc code that takes quaternions relies on this direction.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = rows[j][i];
  return m;
}

// Turns counterclockwise about the origin: a quarter turn takes (1, 0) to (0, 1).
ZaGeVector2d rangeRotated(double angle, double x, double y) {
  const double c = std::cos(angle), s = std::sin(angle);
  return ZaGeVector2d(c * x - s * y, s * x + c * y);
}

// An angle brought into [0, 2 pi); not-a-number and infinities give 0.
double rangeIntoTurn(double angle) {
  if (!std::isfinite(angle)) return 0.0;
  double a = std::fmod(angle, kFullTurn);
  // fmod keeps the sign of its argument, so -pi/2 stays negative and becomes 3 pi/2 here.
  if (a < 0.0) a += kFullTurn;
  // A tiny negative angle plus a full turn can round to the full turn itself, which would fall
  // outside the half-open interval.
  if (a >= kFullTurn) a -= kFullTurn;
  return a;
}
}  // namespace

void SIntRange3D::checkForOverflow(const ZaGePoint3d& point) {
  if (!rangeFits(point.x) || !rangeFits(point.y) || !rangeFits(point.z)) rangeOverflow();
}

void SIntRange3D::assign(const ZaGePoint3d& point) {
  // All three coordinates are checked before the first write, so a bad z does not leave a new x
  // and y behind.
  checkForOverflow(point);
  lowX = rangeTruncated(point.x);
  lowY = rangeTruncated(point.y);
  lowZ = rangeTruncated(point.z);
  extX = extY = extZ = 0;
}
void SIntRange3D::assign(const ZaGePoint2d& point, double z) { assign(ZaGePoint3d(point.x, point.y, z)); }
void SIntRange3D::assign(const ZaGeVector3d& point) { assign(ZaGePoint3d(point.x, point.y, point.z)); }
void SIntRange3D::assign(const ZaGeVector2d& point) { assign(ZaGePoint3d(point.x, point.y, 0.0)); }

void SIntRange3D::update(const ZaGePoint3d& point) {
  checkForOverflow(point);
  // The growth is done on a copy, because the second or third axis may still throw after the first
  // has changed.
  SIntRange3D grown = *this;
  rangeGrow(grown.lowX, grown.extX, rangeTruncated(point.x));
  rangeGrow(grown.lowY, grown.extY, rangeTruncated(point.y));
  rangeGrow(grown.lowZ, grown.extZ, rangeTruncated(point.z));
  *this = grown;
}
// A plane point counts as lying at z = 0, so a range elsewhere in z is stretched to reach that
// level.
void SIntRange3D::update(const ZaGePoint2d& point) { update(ZaGePoint3d(point.x, point.y, 0.0)); }
void SIntRange3D::update(const ZaGeVector3d& point) { update(ZaGePoint3d(point.x, point.y, point.z)); }
void SIntRange3D::update(const ZaGeVector2d& point) { update(ZaGePoint3d(point.x, point.y, 0.0)); }

void SIntRange3D::merge(const SIntRange3D& other) {
  SIntRange3D grown = *this;
  // Adding the low corner and then the high corner of the other range is enough to cover all of
  // it.
  rangeGrow(grown.lowX, grown.extX, other.lowX);
  rangeGrow(grown.lowY, grown.extY, other.lowY);
  rangeGrow(grown.lowZ, grown.extZ, other.lowZ);
  rangeGrow(grown.lowX, grown.extX, rangeAdd(other.lowX, other.extX));
  rangeGrow(grown.lowY, grown.extY, rangeAdd(other.lowY, other.extY));
  rangeGrow(grown.lowZ, grown.extZ, rangeAdd(other.lowZ, other.extZ));
  *this = grown;
}

void SIntRange3D::set_bounding_box(BoundingBox& box) const {
  box.lowX = double(lowX);
  box.lowY = double(lowY);
  box.lowZ = double(lowZ);
  // The sum is made in doubles, so it cannot overflow as an int64 sum could; sides beyond 2^53 may
  // be rounded.
  box.highX = double(lowX) + double(extX);
  box.highY = double(lowY) + double(extY);
  box.highZ = double(lowZ) + double(extZ);
}

void SIntRange3D::calculate(const ZaGeVector3d& origin, const ZaGePoint3d& extent, const ZaGeMatrix3d& rotation) {
  const double ex = extent.x, ey = extent.y, ez = extent.z;
  // Here the origin is a corner of the box: offsets are rotated about it and then shifted.
  auto corner = [&](double x, double y, double z) { return rotation * ZaGePoint3d(x, y, z) + origin; };
  SIntRange3D range;
  range.assign(origin);
  range.update(corner(ex, ey, 0.0));
  range.update(corner(ex, 0.0, 0.0));
  range.update(corner(0.0, ey, 0.0));
  // For a flat box the second face would only repeat the four corners already taken.
  if (ez != 0.0) {
    range.update(corner(ex, ey, ez));
    range.update(corner(ex, 0.0, ez));
    range.update(corner(0.0, ey, ez));
    range.update(corner(0.0, 0.0, ez));
  }
  *this = range;
}

void SIntRange3D::calculate(const ZaGeVector3d& origin, const ZaGePoint3d& extent, const ZaGeQuaternion& rotation) {
  calculate(origin, extent, rangeQuaternionMatrix(rotation));
}

void SIntRange3D::calculate(const ZaGeVector2d& origin, const ZaGePoint2d& extent, double angle) {
  SIntRange3D range;
  range.assign(ZaGePoint2d(origin.x, origin.y), 0.0);
  range.update(origin + rangeRotated(angle, extent.x, extent.y));
  range.update(origin + rangeRotated(angle, extent.x, 0.0));
  range.update(origin + rangeRotated(angle, 0.0, extent.y));
  *this = range;
}

void SIntRange3D::calculate2(const ZaGePoint3d& centre, const ZaGePoint3d& size, const ZaGeMatrix3d& rotation) {
  // Here the box is centred: a size of 10 about 3 reaches from -2 to 8 when it is not rotated.
  const double hx = size.x / 2, hy = size.y / 2, hz = size.z / 2;
  auto corner = [&](double x, double y, double z) { return centre + rotation * ZaGeVector3d(x, y, z); };
  SIntRange3D range;
  range.assign(corner(-hx, -hy, -hz));
  range.update(corner(hx, -hy, -hz));
  range.update(corner(hx, hy, -hz));
  range.update(corner(-hx, hy, -hz));
  if (size.z != 0.0) {
    range.update(corner(-hx, -hy, hz));
    range.update(corner(hx, -hy, hz));
    range.update(corner(hx, hy, hz));
    range.update(corner(-hx, hy, hz));
  }
  *this = range;
}

void SIntRange3D::calculate2(const ZaGePoint3d& centre, const ZaGePoint3d& size, const ZaGeQuaternion& rotation) {
  calculate2(centre, size, rangeQuaternionMatrix(rotation));
}

void SIntRange3D::calculate2(const ZaGePoint2d& centre, const ZaGePoint2d& size, double angle) {
  const double hx = size.x / 2, hy = size.y / 2;
  SIntRange3D range;
  range.assign(centre + rangeRotated(angle, -hx, -hy), 0.0);
  range.update(centre + rangeRotated(angle, hx, -hy));
  range.update(centre + rangeRotated(angle, hx, hy));
  range.update(centre + rangeRotated(angle, -hx, hy));
  *this = range;
}

// The sample angles are the ends of the arc and, per axis, the two angles
// at which that coordinate of the ellipse is extreme, where they lie on the
// arc. An arc from a to b covers [min, min + |b - a|] (a whole turn when a
// equals b), so a sweep given backwards covers the same angles.
Error SIntRange3D::calculateArc(const ZaGePoint3d& centre, double r1, double r2, const ZaGeQuaternion& rotation,
                                double a, double b) {
  const double sweep = std::fabs(b - a);
  const double lo = rangeIntoTurn(std::fmin(a, b));
  // The end may lie past one turn: from -pi/2 to pi/2 gives lo = 3 pi/2 and hi = 5 pi/2. Sweeps
  // longer than a turn are cut to one turn, and a sweep that is not finite is taken as a whole
  // turn.
  const double hi = (sweep == 0.0 || !std::isfinite(sweep)) ? lo + kFullTurn : lo + std::fmin(sweep, kFullTurn);
  const ZaGeMatrix3d r = rangeQuaternionMatrix(rotation);
  std::vector<double> angles{lo, hi};
  // Candidates lie in [0, 2 pi), but the arc may run past 2 pi, so each is tried one turn later as
  // well. With lo = 3 pi/2 and hi = 5 pi/2, the angle 0 is accepted as 2 pi.
  auto onArc = [&](double t) { return (lo <= t && t <= hi) || (lo <= t + kFullTurn && t + kFullTurn <= hi); };
  for (int k = 0; k < 3; ++k) {
    // Coordinate k varies as r1 r[k][0] cos t + r2 r[k][1] sin t. Its slope is zero at this angle
    // and half a turn on, which give the largest and smallest values.
    const double theta = std::atan2(r2 * r[k][1], r1 * r[k][0]);
    for (double t : {rangeIntoTurn(theta), rangeIntoTurn(theta + std::numbers::pi)})
      if (onArc(t)) angles.push_back(t);
  }
  SIntRange3D range;
  for (std::size_t i = 0; i < angles.size(); ++i) {
    const double t = angles[i];
    ZaGePoint3d point = centre + r * ZaGeVector3d(r1 * std::cos(t), r2 * std::sin(t), 0.0);
    // update only grows what is already there, so the first sample has to set the range.
    if (i == 0) range.assign(point);
    else range.update(point);
  }
  *this = range;
  return Error(0);
}

Error SIntRange3D::calculateEllipse(const ZaGePoint3d& centre, double r1, double r2, const ZaGeQuaternion& rotation) {
  // Equal angles select the whole turn in calculateArc.
  return calculateArc(centre, r1, r2, rotation, 0.0, 0.0);
}

void BoundingBox::SetLow(const ZaGePoint3d& low) {
  lowX = low.x;
  lowY = low.y;
  lowZ = low.z;
}
void BoundingBox::SetHigh(const ZaGePoint3d& high) {
  highX = high.x;
  highY = high.y;
  highZ = high.z;
}
ZaGePoint3d BoundingBox::GetLow() const { return ZaGePoint3d(lowX, lowY, lowZ); }
ZaGePoint3d BoundingBox::GetHigh() const { return ZaGePoint3d(highX, highY, highZ); }

void BoundingBox::SetRange3D(SIntRange3D& range) const {
  range.lowX = rangeTruncated(lowX);
  range.lowY = rangeTruncated(lowY);
  range.lowZ = rangeTruncated(lowZ);
  // The difference is checked on its own, since it can be too large where both sides fit: -6e18
  // and 6e18 are in range, but 1.2e19 is not.
  range.extX = rangeTruncated(highX - lowX);
  range.extY = rangeTruncated(highY - lowY);
  range.extZ = rangeTruncated(highZ - lowZ);
}
}  // namespace Dgn8
