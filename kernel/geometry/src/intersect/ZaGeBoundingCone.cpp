// The direction cone: widening by one direction at a time and the
// conservative tests between cones and vectors.
#include "geometry/intersect/ZaGeBoundingCone.h"

#include <algorithm>
#include <cmath>

#include "geometry/basics/ZaGePoint3d.h"

namespace za_ge_bounding_cone_detail {

// Builds a cone of directions, held as an axis with the cosine and sine of its half angle, that
// covers a set of vectors. boundOf() starts the cone with assign() and feeds it the remaining
// vectors or point chords through add(), which leaves it alone, hands over to widen() or gives up
// with makeFull(). Once the cone is full it stays full, so the loops stop early. The queries
// compare cosines and sines instead of calling inverse functions, and lean towards yes when a cone
// is full.
constexpr double kConeHalfSqrt2 = 0.7071067811865476;

// cos(v, axis) with the vector's length; 1 for a vector shorter than tol.
double coneCosTo(const ZaGeVector3d& axis, const ZaGeVector3d& v, double tol) {
  const double len = v.length();
  return tol > len ? 1.0 : axis.dotProduct(v) / len;
}

}  // namespace za_ge_bounding_cone_detail

using namespace za_ge_bounding_cone_detail;

void ZaGeBoundingCone::set(const ZaGeVector3d& direction, double cosHalf, double sinHalf) {
  m_direction = direction;
  m_cos = cosHalf;
  m_sin = sinHalf;
}

// A reset cone has both values at zero and gives 0; makeFull() gives pi.
double ZaGeBoundingCone::halfAngle() const { return std::atan2(m_sin, m_cos); }

void ZaGeBoundingCone::reset() { set(ZaGeVector3d(0, 0, 0), 0.0, 0.0); }

void ZaGeBoundingCone::makeFull() {
  m_sin = 0.0;
  m_cos = -1.0;
}

void ZaGeBoundingCone::assign(const ZaGeVector3d& v, double tol) { assign(v, 0.0, tol); }

// A vector shorter than tol has no usable direction and leaves the cone reset, with a zero axis.
void ZaGeBoundingCone::assign(const ZaGeVector3d& v, double angle, double tol) {
  const double len = v.length();
  if (tol > len || !(len > 0.0)) return reset();
  set(v / len, std::cos(angle), std::sin(angle));
}

// With A the angle from the axis to v and H the half angle, s1 is sin(A + H) and s2 is sin(A - H).
// Their signs decide the case without computing an angle.
void ZaGeBoundingCone::add(const ZaGeVector3d& v, double tol) {
  if (isFull()) return;
  const double len2 = v.lengthSqrd();
  // Written as a negated comparison so that NaN also ends in the full cone.
  if (!(len2 > tol * tol)) return makeFull();
  const ZaGeVector3d u = v / std::sqrt(len2);
  const double dot = u.dotProduct(m_direction);
  const double sinA = u.crossProduct(m_direction).length();
  const double s1 = sinA * m_cos + dot * m_sin;
  // A negative sine means A + H has passed 180 degrees, too wide for any smaller cone.
  if (!(s1 >= 0.0)) return makeFull();
  const double s2 = sinA * m_cos - dot * m_sin;
  // A is smaller than H, so v already lies inside.
  if (s2 < 0.0) return;
  // Almost on the axis line. In front, A is at least H here, so taking A as the half angle covers
  // the old cone without turning the axis; behind, the cone becomes full.
  if (sinA < 2.0 * tol) {
    if (!(dot > 0.0)) return makeFull();
    m_cos = dot;
    m_sin = sinA;
    return;
  }
  widen(u, dot, sinA, s1, s2, tol);
}

// The half angle becomes (A + H) / 2 and the axis turns towards u by
// (A - H) / 2; the sines and cosines come from the better conditioned
// half-angle formula.
void ZaGeBoundingCone::widen(const ZaGeVector3d& u, double dot, double sinA, double s1, double s2, double tol) {
  // k is cos(A + H) and e below is cos(A - H). For a zero-width cone and a perpendicular u, both
  // are 0, so the half angle becomes 45 degrees and the axis ends midway.
  const double k = m_cos * dot - m_sin * sinA;
  double cosH = 0.0, sinH = 0.0;
  if (std::fabs(k) < kConeHalfSqrt2) {
    cosH = std::sqrt((1.0 + k) / 2.0);
    sinH = std::sqrt((1.0 - k) / 2.0);
  } else if (k > 0.0) {
    // Near k = 1 the difference 1 - k loses digits, so the sine comes from s1 = 2 sinH cosH
    // instead.
    cosH = std::sqrt((1.0 + k) / 2.0);
    sinH = s1 / (2.0 * cosH);
  } else {
    sinH = std::sqrt((1.0 - k) / 2.0);
    cosH = s1 / (2.0 * sinH);
  }
  const double e = m_cos * dot + m_sin * sinA;
  double sinR = 0.0;
  if (std::fabs(e) < kConeHalfSqrt2 || e <= 0.0) {
    sinR = std::sqrt((1.0 - e) / 2.0);
  } else {
    sinR = s2 / (2.0 * std::sqrt((1.0 + e) / 2.0));
  }
  // Weights sinH and sinR place the sum at (A - H) / 2 from the old axis; its length is not 1 yet.
  const ZaGeVector3d axis = m_direction * sinH + u * sinR;
  const double len2 = axis.lengthSqrd();
  if (!(len2 > tol * tol)) return makeFull();
  set(axis / std::sqrt(len2), cosH, sinH);
}

bool ZaGeBoundingCone::contains(const ZaGeVector3d& v, double tol) const {
  return isFull() || coneCosTo(m_direction, v, tol) >= m_cos - tol;
}

bool ZaGeBoundingCone::containsOrthogonal(const ZaGeVector3d& v, double tol) const {
  // A perpendicular direction exists when v is within H of 90 degrees from the axis: for H = 30,
  // between 60 and 120 degrees.
  return !isConvex() || std::fabs(coneCosTo(m_direction, v, tol)) <= m_sin + tol;
}

bool ZaGeBoundingCone::containsCollinear(const ZaGeVector3d& v, double tol) const {
  return !isConvex() || contains(v, tol) || getReversed().contains(v, tol);
}

bool ZaGeBoundingCone::hasCommonWith(const ZaGeBoundingCone& o, double tol) const {
  if (isFull() || o.isFull()) return true;
  // The cones meet when the angle between the axes is at most the sum of the half angles: 30 and
  // 40 degrees meet at 60 apart, not at 80.
  const double cosT = m_direction.dotProduct(o.m_direction) / o.m_direction.length();
  const double sinSum = o.m_cos * m_sin + o.m_sin * m_cos;
  return sinSum < 0.0 || cosT >= (o.m_cos * m_cos - o.m_sin * m_sin) - tol;
}

bool ZaGeBoundingCone::hasOrthogonalTo(const ZaGeBoundingCone& o, double tol) const {
  if (isFull() || o.isFull()) return true;
  const double cosT = m_direction.dotProduct(o.m_direction) / o.m_direction.length();
  const double sinSum = o.m_cos * m_sin + o.m_sin * m_cos;
  return sinSum < 0.0 || sinSum + tol >= std::fabs(cosT);
}

bool ZaGeBoundingCone::hasCollinearTo(const ZaGeBoundingCone& o, double tol) const {
  return !isConvex() || !o.isConvex() || hasCommonWith(o, tol) || getReversed().hasCommonWith(o, tol);
}

ZaGeBoundingCone ZaGeBoundingCone::cross(const ZaGeBoundingCone& o, double tol) const {
  // Directions that may be parallel have no bounded cross product, so a default cone is returned.
  if (!isConvex() || !o.isConvex() || hasCollinearTo(o, tol)) return ZaGeBoundingCone();
  const ZaGeVector3d n = m_direction.crossProduct(o.m_direction);
  const double len = n.length();
  if (tol >= len) return ZaGeBoundingCone();
  const double q = m_sin * m_sin + o.m_sin * o.m_sin +
                   2.0 * m_sin * o.m_sin * std::fabs(m_direction.dotProduct(o.m_direction));
  // Clamped to 1, which caps the result at 90 degrees. Perpendicular axes with both sines 0.1 give
  // about 0.141.
  const double sinH = std::min(std::sqrt(std::max(0.0, q)) / len, 1.0);
  return ZaGeBoundingCone(n / len, std::sqrt(1.0 - sinH * sinH), sinH);
}

ZaGeBoundingCone& ZaGeBoundingCone::boundOf(ZaGeArrayView<const ZaGeVector3d> vectors, double tol) {
  if (vectors.count == 0) {
    reset();
    return *this;
  }
  assign(vectors[0], tol);
  for (unsigned i = 1; i < vectors.count && !isFull(); ++i) add(vectors[i], tol);
  return *this;
}

ZaGeBoundingCone& ZaGeBoundingCone::boundOf(ZaGeArrayView<const ZaGePoint3d> points, double tol, bool skipEqual) {
  if (points.count < 2) {
    reset();
    return *this;
  }
  bool first = true;
  for (unsigned i = 0; i + 1 < points.count && !isFull(); ++i) {
    const ZaGeVector3d chord = points[i + 1] - points[i];
    // A repeated point gives a zero chord, which add() would turn into a full cone.
    if (skipEqual && points[i].isEqualTo(points[i + 1], ZaGeTol(tol, tol))) continue;
    if (first) {
      assign(chord, tol);
    } else {
      add(chord, tol);
    }
    first = false;
  }
  return *this;
}
