/*
 * Measures point sets and adjusts parameter intervals. The box functions pass points through an
 * optional frame into a small accumulator, while others project points onto a direction to get
 * ranges, minima or a separating gap. The cull functions work as a chain: one writes a byte of
 * outside flags per point, and the two AND functions combine such bytes over a sliding window or
 * with a second array. The interval functions fill in missing bounds, widen short intervals and
 * clamp to limits, with the uv box versions applying them to u and v separately. No state is kept
 * between calls.
 */
#include "geometry/curves/ZaGeBoundingUtils.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "runtime/rx/ZaError.h"

namespace {

// A null frame means the point is already in the wanted coordinates. Otherwise the offset from the
// frame's origin is projected on its three axes, which equals applying the inverse matrix only
// while those axes are perpendicular unit vectors.
ZaGePoint3d localOf(const ZaGePoint3d& p, const ZaGeMatrix3d* frame) {
  if (frame == nullptr) return p;
  const ZaGeVector3d d = p - frame->getCsOrigin();
  return {d.dotProduct(frame->getCsXAxis()), d.dotProduct(frame->getCsYAxis()), d.dotProduct(frame->getCsZAxis())};
}

// The box of the point set kept with DBL_MAX bounds, so that an empty set
// stays inverted at those values.
struct PointBox {
  ZaGePoint3d lo{DBL_MAX, DBL_MAX, DBL_MAX};
  ZaGePoint3d hi{-DBL_MAX, -DBL_MAX, -DBL_MAX};
  void add(const ZaGePoint3d& p) {
    for (unsigned a = 0; a < 3; ++a) {
      // The stored bound is the first argument, so a NaN coordinate compares false and leaves the
      // bound as it was.
      lo[a] = std::min(lo[a], p[a]);
      hi[a] = std::max(hi[a], p[a]);
    }
  }
  ZaGeExtents3d extents() const { return ZaGeExtents3d(lo, hi); }
};

}  // namespace

// With no points the result is the inverted box of the accumulator, low above high, so callers
// must be ready for that.
ZaGeExtents3d ZaGeBoundingUtils::boundingBoxOfPoints(ZaGeArrayView<const ZaGePoint3d> points,
                                                     const ZaGeMatrix3d* frame) {
  PointBox box;
  for (const ZaGePoint3d& p : points) box.add(localOf(p, frame));
  return box.extents();
}

ZaGeExtents3d ZaGeBoundingUtils::boundingBoxOfPoints(ZaGeArrayView<const ZaGePoint3d> points, int start,
                                                     int count, const ZaGeMatrix3d* frame) {
  PointBox box;
  // The sum is formed in 64 bits so that a large count cannot overflow, and it is then cut to the
  // number of points. A negative start skips the missing indices without shifting the end: start
  // -2 with count 5 covers the points 0 to 2.
  const std::int64_t end = std::min<std::int64_t>(std::int64_t(start) + count, points.count);
  for (std::int64_t i = std::max(start, 0); i < end; ++i) box.add(localOf(points[unsigned(i)], frame));
  return box.extents();
}

ZaGeExtents3d ZaGeBoundingUtils::boundingBoxOfPoints(ZaGeMatrixView<const ZaGePoint3d> points, int rowStart,
                                                     int colStart, int rowCount, int colCount,
                                                     const ZaGeMatrix3d* frame) {
  // Unlike the linear range above, rows and columns are not clipped here, so the caller must pass
  // a block inside the view. A row or column count of zero or less gives the inverted box.
  PointBox box;
  for (int i = rowStart; i < rowStart + rowCount; ++i) {
    for (int j = colStart; j < colStart + colCount; ++j) box.add(localOf(points.at(unsigned(i), unsigned(j)), frame));
  }
  return box.extents();
}

ZaGeExtents3d ZaGeBoundingUtils::boundingBoxOfPoints(const ZaArray<ZaGePoint3d>& points,
                                                     const ZaGeMatrix3d* frame) {
  return boundingBoxOfPoints(ZaGeArrayView<const ZaGePoint3d>(points.data(), points.length()), frame);
}

ZaGeExtents2d ZaGeBoundingUtils::boundingBoxOfPoints2d(ZaGeArrayView<const ZaGePoint3d> points,
                                                       const ZaGeMatrix3d* frame) {
  // Dropping z after the move into the frame gives the box of the points' projection on the
  // frame's xy plane.
  const ZaGeExtents3d e = boundingBoxOfPoints(points, frame);
  return ZaGeExtents2d(ZaGePoint2d(e.minPoint().x, e.minPoint().y), ZaGePoint2d(e.maxPoint().x, e.maxPoint().y));
}

ZaGeRange ZaGeBoundingUtils::getRangeAlong(ZaGeArrayView<const ZaGePoint3d> points, const ZaGeVector3d& dir) {
  // An empty set returns a default range and not the inverted DBL_MAX bounds that the loop starts
  // from.
  if (points.count == 0) return ZaGeRange();
  ZaGeRange r(DBL_MAX, -DBL_MAX);
  for (const ZaGePoint3d& p : points) {
    // Positions are measured from the origin and scale with the length of dir: the point (3, 0, 0)
    // along (2, 0, 0) gives 6. Pass a unit vector to get distances.
    const double s = p.asVector().dotProduct(dir);
    r.lower = std::min(r.lower, s);
    r.upper = std::max(r.upper, s);
  }
  return r;
}

double ZaGeBoundingUtils::getMinAlong(ZaGeMatrixView<const ZaGePoint3d> points, int rowStart, int colStart,
                                      int rowCount, int colCount, const ZaGeVector3d& dir) {
  // This start value is also what an empty block returns, and it caps the result from above.
  double m = 1e100;
  for (int i = rowStart; i < rowStart + rowCount; ++i) {
    for (int j = colStart; j < colStart + colCount; ++j) {
      m = std::min(m, points.at(unsigned(i), unsigned(j)).asVector().dotProduct(dir));
    }
  }
  return m;
}

double ZaGeBoundingUtils::maxDistanceTo(ZaGeMatrixView<const ZaGePoint3d> points, int rowStart, int colStart,
                                        int rowCount, int colCount, const ZaGePoint3d& q) {
  double m = 0.0;
  for (int i = rowStart; i < rowStart + rowCount; ++i) {
    for (int j = colStart; j < colStart + colCount; ++j) {
      // Comparing squared lengths leaves a single square root for the end. An empty block returns
      // 0.
      m = std::max(m, (points.at(unsigned(i), unsigned(j)) - q).lengthSqrd());
    }
  }
  return std::sqrt(m);
}

// Looks for a direction among dirs along which the two sets lie more than tol apart. False means
// only that none of the given directions does it, and an empty set also gives false. The
// directions are not normalised, so tol is scaled by their length.
bool ZaGeBoundingUtils::arePointSetsSeparable(ZaGeArrayView<const ZaGePoint3d> a,
                                              ZaGeArrayView<const ZaGePoint3d> b,
                                              ZaGeArrayView<const ZaGeVector3d> dirs, double tol) {
  if (a.count == 0 || b.count == 0) return false;
  for (const ZaGeVector3d& t : dirs) {
    const double sA = t.dotProduct(a[0].asVector());
    const double sB = t.dotProduct(b[0].asVector());
    // The sign turns the direction so that the first point of b lies on the upper side of the
    // first point of a, leaving one order to test. With a spanning 4 to 6 and b spanning 1 to 2,
    // the sign is -1, maxA is -4 and minB is -2, which gives the gap of 2.
    const double s = sB < sA ? -1.0 : 1.0;
    double maxA = -DBL_MAX;
    for (const ZaGePoint3d& p : a) maxA = std::max(maxA, s * t.dotProduct(p.asVector()));
    // The minimum over b cannot exceed the value of its first point, so if that point is already
    // too close the pass over b can be skipped.
    if (tol >= s * sB - maxA) continue;
    double minB = DBL_MAX;
    for (const ZaGePoint3d& p : b) minB = std::min(minB, s * t.dotProduct(p.asVector()));
    if (minB - maxA > tol) return true;
  }
  return false;
}

void ZaGeBoundingUtils::computeBoxCullInfoForPoints(const ZaGePoint3d* points, int count,
                                                    const ZaGeExtents3d& box, unsigned char* out) {
  const ZaGePoint3d& lo = box.minPoint();
  const ZaGePoint3d& hi = box.maxPoint();
  for (int i = 0; i < count; ++i) {
    const ZaGePoint3d& p = points[i];
    unsigned char c = 0;
    // Each axis owns two bits, the lower for below the box and the higher for above it. A point
    // below in x and above in z gets 1 + 32 = 33. Points exactly on a face set no bit, so 0 means
    // inside or on the box.
    for (unsigned a = 0; a < 3; ++a) {
      if (p[a] < lo[a]) c |= static_cast<unsigned char>(1u << (2 * a));
      if (p[a] > hi[a]) c |= static_cast<unsigned char>(2u << (2 * a));
    }
    out[i] = c;
  }
}

// Replaces each byte with the AND of itself and the window - 1 bytes after it. A bit that survives
// means that all points of that window lie beyond the same face of the box.
void ZaGeBoundingUtils::andCullInfoFixedWindow(unsigned char* bytes, int length, int window) {
  if (window <= 1 || length <= 0) return;
  if (length < window) {
    // No complete window fits, so no entry may claim that a whole window lies outside.
    std::fill(bytes, bytes + length, 0);
    return;
  }
  for (int i = 0; i <= length - window; ++i) {
    // Working upwards makes the in-place update possible, since each step reads only bytes further
    // on that have not been rewritten yet.
    for (int k = 1; k < window; ++k) bytes[i] &= bytes[i + k];
  }
  // The last window - 1 positions do not start a full window. For length 5 and window 3 the
  // results sit at 0 to 2, and entries 3 and 4 are cleared.
  std::fill(bytes + (length - window + 1), bytes + length, 0);
}

void ZaGeBoundingUtils::andCullInfoSeparate(unsigned char* bytes, const unsigned char* other, int length) {
  for (int i = 0; i < length; ++i) bytes[i] &= other[i];
}

// Shoelace sum, positive for counter-clockwise points. Here closed means the last point already
// repeats the first; otherwise the edge back to the start is added separately. The unit square
// given as four points with closed false sums to 2, so its area is 1.
double ZaGeBoundingUtils::calcPolygonSignedArea(ZaGeArrayView<const ZaGePoint2d> pts, bool closed) {
  const unsigned n = pts.count;
  if (n < 2) return 0.0;
  double sum = 0.0;
  for (unsigned i = 0; i + 1 < n; ++i) sum += pts[i].x * pts[i + 1].y - pts[i + 1].x * pts[i].y;
  if (!closed) sum += pts[n - 1].x * pts[0].y - pts[n - 1].y * pts[0].x;
  return sum / 2.0;
}

double ZaGeBoundingUtils::distanceBetweenIntervals(const ZaGeRange& a, const ZaGeRange& b) {
  // The gap runs from the smaller upper end to the larger lower end: for 0..2 and 5..7 it is 5 - 2
  // = 3. Overlapping ranges make the difference negative, which is raised to 0.
  return std::max(0.0, std::max(a.lower, b.lower) - std::min(a.upper, b.upper));
}

void ZaGeBoundingUtils::makeFinite(ZaGeInterval& interval, const ZaGeInterval& reference, double lower,
                                   double upper) {
  // Each side is handled by itself. A bound that exists is kept, a missing one comes from the
  // reference, and the fallback value is used only if the reference is open there too.
  if (!interval.isBoundedBelow()) {
    interval.setLower(reference.isBoundedBelow() ? reference.lowerBound() : lower);
  }
  if (!interval.isBoundedAbove()) {
    interval.setUpper(reference.isBoundedAbove() ? reference.upperBound() : upper);
  }
}

void ZaGeBoundingUtils::makeFinite(ZaGeUvBox& box, const ZaGeUvBox& reference, double uLower, double uUpper,
                                   double vLower, double vUpper) {
  makeFinite(box.u, reference.u, uLower, uUpper);
  makeFinite(box.v, reference.v, vLower, vUpper);
}

ZaGeInterval ZaGeBoundingUtils::thickenIntervalIfSingular(const ZaGeInterval& interval,
                                                          const ZaGeInterval& domain, double minLength) {
  // Unbounded intervals and those already long enough are returned as they are. The negated
  // comparison also returns the interval unchanged when minLength is NaN.
  if (!interval.isBounded() || !(minLength > interval.length())) return interval;
  const double h = minLength / 2.0;
  const double lower = interval.lowerBound();
  const double upper = interval.upperBound();
  const double dLo = domain.lowerBound();
  const double dHi = domain.upperBound();
  // When widening would pass the start of the domain, the result begins there instead. With
  // minLength 1 and domain 0..10, the interval 0.2..0.2 becomes 0..1, while 5..5 takes the last
  // return and becomes 4.5..5.5.
  if (dLo > lower - h) return ZaGeInterval(dLo, std::min(dLo + minLength, dHi), 1e-12);
  if (upper + h > dHi) return ZaGeInterval(std::max(dLo, dHi - minLength), dHi, 1e-12);
  return ZaGeInterval(lower - h, upper + h, 1e-12);
}

ZaGeUvBox ZaGeBoundingUtils::thickenUvboxIfSingular(const ZaGeUvBox& box, const ZaGeUvBox& domain,
                                                    const ZaGeVector2d& minLengths) {
  // A box that is not bounded is returned whole, so neither direction is widened in that case.
  if (!box.isBounded()) return box;
  return ZaGeUvBox(thickenIntervalIfSingular(box.u, domain.u, minLengths.x),
                   thickenIntervalIfSingular(box.v, domain.v, minLengths.y));
}

ZaGeInterval ZaGeBoundingUtils::clampInterval(const ZaGeInterval& interval, const ZaGeInterval& limits) {
  // An interval that is not bounded is replaced by the limits outright, and an end it did have is
  // not used.
  if (!interval.isBounded()) return limits;
  auto clamp = [&](double x) {
    if (limits.isBoundedAbove()) x = std::min(x, limits.upperBound());
    if (limits.isBoundedBelow()) x = std::max(x, limits.lowerBound());
    return x;
  };
  // An interval wholly outside the limits collapses onto the nearer one: 5..7 against 0..3 becomes
  // 3..3.
  return ZaGeInterval(clamp(interval.lowerBound()), clamp(interval.upperBound()), 1e-12);
}

ZaGeUvBox ZaGeBoundingUtils::clampUvBox(const ZaGeUvBox& box, const ZaGeUvBox& limits) {
  return ZaGeUvBox(clampInterval(box.u, limits.u), clampInterval(box.v, limits.v));
}
