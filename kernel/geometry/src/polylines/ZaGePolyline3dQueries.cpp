// The 3D polyline's queries over its vertex list: parameter and closest
// point of a point, extents and bound blocks, planarity, linearity, area,
// splitting and sampling.
#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeLinAlgUtils.h"
#include "geometry/curves/ZaGeLine3dImpl.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/polylines/ZaGePolyline3d.h"
#include "geometry/polylines/ZaGePolyline3dImpl.h"

namespace za_ge_polyline3d_query_detail {

// Answers geometric questions about the 3D polyline from its vertices: nearest parameter, boxes,
// plane, line, area, splitting and sampling. Queries on a range share one pattern: evalPointSeg
// gives the two end points and their segments s1 and s2, and vertices s1 + 1 to s2 are the ones
// between. Where the range matches the outer knots exactly, the bounding queries use the stored
// vertices directly. The split pieces are new handles that the caller has to delete.
ZaGePoint3d closestOnSegment(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& p) {
  const ZaGeVector3d d = b - a;
  const double len2 = d.lengthSqrd();
  if (len2 == 0.0) return a;
  const double s = std::clamp((p - a).dotProduct(d) / len2, 0.0, 1.0);
  return a + d * s;
}

// Twice the area of the polygon closed from the last point to the first.
double calculateArea(const ZaGePoint3dArray& points) {
  const unsigned n = points.length();
  if (n < 3) return 0.0;
  ZaGeVector3d s;
  // Adds the cross products of a triangle fan from the first point, so the closing edge is implied
  // and concave parts subtract. The square (0,0), (2,0), (2,2), (0,2) sums to 4 + 4 = 8, and half
  // of that, 4, is returned.
  for (unsigned i = 2; i < n; ++i) s += (points[i - 1] - points[0]).crossProduct(points[i] - points[0]);
  return 0.5 * s.length();
}

// Fewer than two points make no segment, so such a piece is returned as null.
ZaGePolyline3d* polylinePiece(const ZaGePoint3dArray& points) {
  return points.length() > 1 ? new ZaGePolyline3d(points) : nullptr;
}

}  // namespace za_ge_polyline3d_query_detail

using namespace za_ge_polyline3d_query_detail;

void ZaGePolyline3dImpl::chooseWholeOrEnds(const ZaGeInterval& range, ZaGePoint3d& a, int& s1, ZaGePoint3d& b,
                                           int& s2) const {
  const int n = int(m_points.length());
  // The defaults describe the whole polyline and remain in force for an unbounded end or one
  // exactly on the outer knot.
  a = m_points.first(), s1 = 0;
  b = m_points.last(), s2 = n - 2;
  if (range.isBoundedBelow() && range.lowerBound() != m_knots[0]) a = evalPointSeg(range.lowerBound(), s1);
  if (range.isBoundedAbove() && range.upperBound() != m_knots[n - 1]) b = evalPointSeg(range.upperBound(), s2);
}

double ZaGePolyline3dImpl::paramOf(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeTol& tol) const {
  return paramOf(curve, p, &m_interval, tol);
}

double ZaGePolyline3dImpl::paramOf(const ZaGeCurve3d&, const ZaGePoint3d& p, const ZaGeInterval* range,
                                   const ZaGeTol& tol) const {
  const ZaGeInterval R = range ? *range : m_interval;
  if (m_points.isEmpty()) return 0.0;
  ZaGePoint3d A, B, Q;
  int s1 = 0, s2 = 0, c = 0;
  chooseWholeOrEnds(R, A, s1, B, s2);
  double best = std::numeric_limits<double>::max();
  for (int i = s1; i <= s2; ++i) {
    // Only the first and last segments are cut by the range; those between run from vertex to
    // vertex.
    const ZaGePoint3d from = i == s1 ? A : m_points[unsigned(i)], to = i == s2 ? B : m_points[unsigned(i + 1)];
    const ZaGePoint3d q = closestOnSegment(from, to, p);
    // On equal distances the earlier segment is kept.
    if ((q - p).lengthSqrd() < best) best = (q - p).lengthSqrd(), c = i, Q = q;
  }
  // Uses the uncut segment, since the knot span to scale by covers all of it.
  const ZaGeVector3d seg = m_points.at(unsigned(c + 1)) - m_points.at(unsigned(c)), off = Q - m_points[unsigned(c)];
  const double L = seg.length();
  double d = off.length();
  // An offset against the segment direction occurs when the range begins before the first knot.
  // Offsets shorter than the tolerance have no reliable direction and stay positive.
  if (d >= tol.equalPoint() && !off.isCodirectionalTo(seg, tol)) d = -d;
  // At distance 3 on a segment of length 12 with knots 4..8 this gives 4 + 0.25 * 4 = 5; the
  // zero-length case avoids the division.
  double param = L == 0.0 ? m_knots[c] : m_knots[c] + (d / L) * (m_knots[c + 1] - m_knots[c]);
  if (R.isBoundedAbove()) param = std::min(param, R.upperBound());
  if (R.isBoundedBelow()) param = std::max(R.lowerBound(), param);
  return param;
}

ZaGePoint3d ZaGePolyline3dImpl::closestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, double& param,
                                               const ZaGeInterval* range, const ZaGeTol& tol) const {
  param = paramOf(curve, p, range, tol);
  return evalPoint(param);
}

ZaGeExtents3d ZaGePolyline3dImpl::getGeomExtentsImpl(const ZaGeInterval& range, const ZaGeMatrix3d* matrix,
                                                     bool useGivenInterval) const {
  ZaGeInterval R;
  getInterval(R);
  if (useGivenInterval) {
    // A default-constructed interval stands for the polyline's own interval. Any other is taken
    // unclipped, so it may cover extrapolated parts.
    if (range != ZaGeInterval()) R = range;
  } else {
    ZaGeInterval cut;
    // Here the range is cut to the polyline's interval, and having nothing finite in common is an
    // error.
    if (!R.finiteIntersectWith(range, cut)) throw ZaError(eInvalidInput);
    R = cut;
  }
  // The inverse is applied to the points, so a matrix that shifts by +5 in x moves the extents by
  // -5.
  const ZaGeMatrix3d M = matrix ? matrix->inverse() : ZaGeMatrix3d::kIdentity;
  ZaGeExtents3d ext;
  const int n = int(m_points.length());
  if (n == 0) return ext;
  if (R.lowerBound() == m_knots[0] && R.upperBound() == m_knots[n - 1]) {
    for (const ZaGePoint3d& v : m_points) ext.addPoint(M * v);
    return ext;
  }
  int s1 = 0, s2 = 0;
  const ZaGePoint3d P0 = evalPointSeg(R.lowerBound(), s1), P1 = evalPointSeg(R.upperBound(), s2);
  ext.addPoint(M * P0).addPoint(M * P1);
  // Only the vertices between the two ends are added: for s1 = 0 and s2 = 2 these are vertices 1
  // and 2.
  for (int i = s1 + 1; i <= s2; ++i) ext.addPoint(M * m_points.at(unsigned(i)));
  return ext;
}

ZaGeExtents3d ZaGePolyline3dImpl::getGeomExtents(const ZaGeInterval& range, const ZaGeMatrix3d* transform) const {
  return getGeomExtentsImpl(range, transform, true);
}

ZaGeBoundBlock3d ZaGePolyline3dImpl::orthoBoundBlock(const ZaGeCurve3d&, const ZaGeInterval& range) const {
  if (!range.isBounded()) throw ZaError(eInfinite);
  // Passing false clips the range to the polyline's interval first, unlike getGeomExtents.
  const ZaGeExtents3d ext = getGeomExtentsImpl(range, nullptr, false);
  ZaGeBoundBlock3d block(ext.minPoint(), ext.maxPoint());
  block.swell(1e-8);
  return block;
}

ZaGeBoundBlock3d ZaGePolyline3dImpl::boundBlock(const ZaGeCurve3d& curve, const ZaGeInterval& range) const {
  if (!range.isBounded()) throw ZaError(eInfinite);
  const int n = int(m_points.length());
  ZaGePoint3dArray pts;
  if (n > 0 && range.lowerBound() == m_knots[0] && range.upperBound() == m_knots[n - 1]) {
    pts = m_points;
  } else {
    int s1 = 0, s2 = 0;
    pts.append(evalPointSeg(range.lowerBound(), s1));
    pts.append(evalPointSeg(range.upperBound(), s2));
    for (int i = s1 + 1; i <= s2; ++i) pts.append(m_points.at(unsigned(i)));
  }
  ZaGeVector3d axes[3];
  // Without main directions no oriented box can be built, and the axis-aligned one is used.
  if (pts.isEmpty() || !ZaGeLinAlgUtils::findMainComponents3d(ZaGeArrayView<const ZaGePoint3d>(pts.data(), pts.length()), axes)) {
    return orthoBoundBlock(curve, range);
  }
  // The axes are scaled to almost nothing: they fix the orientation only, and extend supplies the
  // size.
  ZaGeBoundBlock3d block(pts[0], axes[0] * 1e-30, axes[1] * 1e-30, axes[2] * 1e-30);
  for (unsigned i = 1; i < pts.length(); ++i) block.extend(pts[i]);
  block.swell(1e-8);
  return block;
}

bool ZaGePolyline3dImpl::isPlanar(ZaGePlane& plane, const ZaGeTol& tol) const {
  const int n = int(m_points.length());
  if (n == 0) return false;
  ZaGeVector3d running, best;
  for (int i = 1; i <= n - 2; ++i) {
    running += (m_points[unsigned(i)] - m_points[unsigned(i - 1)])
                   .crossProduct(m_points[unsigned(i + 1)] - m_points[unsigned(i)]);
    // Opposite turns can cancel in the sum, so its longest intermediate value is kept. The zigzag
    // (0,0), (1,1), (2,0), (3,1) gives z = -2 and then 0; the final sum would have no direction,
    // but the stored -2 does.
    if (running.lengthSqrd() > best.lengthSqrd()) best = running;
  }
  ZaGe::ErrorCondition flag = ZaGe::kConditionOk;
  best.normalize(tol, flag);
  if (flag != ZaGe::kConditionOk) {
    for (int j = 1; j < n; ++j) {
      if (!m_points[unsigned(j)].isEqualTo(m_points[0], tol)) {
        plane.set(m_points[0], (m_points[unsigned(j)] - m_points[0]).perpVector());
        return true;
      }
    }
    // All vertices coincide with the first, so any normal fits and Z is chosen.
    plane.set(m_points[0], ZaGeVector3d::kZAxis);
    return true;
  }
  plane.set(m_points[0], best);
  for (int i = 1; i <= n - 2; ++i) {
    if (!plane.isOn(m_points[unsigned(i)], tol)) return false;
  }
  return true;
}

bool ZaGePolyline3dImpl::isLinear(ZaGeLine3dImpl& line, const ZaGeTol& tol) const {
  const int n = int(m_points.length());
  if (n == 0) throw ZaError_InvalidIndex();
  int b = 0;
  // Searches backwards for a vertex apart from the first, so that a closed polyline still yields a
  // direction.
  for (int j = n - 1; j >= 1 && b == 0; --j) {
    if (!m_points[unsigned(j)].isEqualTo(m_points[0], ZaGeContext::gTol)) b = j;
  }
  line.set(m_points[0], m_points[unsigned(b)]);
  for (int j = 1; j <= n - 2; ++j) {
    if (!line.isOn(m_points[unsigned(j)], tol)) return false;
  }
  return true;
}

bool ZaGePolyline3dImpl::area(const ZaGeCurve3d&, double startParam, double endParam, double& value,
                              const ZaGeTol& tol) const {
  ZaGePlane scratch;
  // The plane itself is not needed, only the verdict; a non-planar polyline leaves value unset.
  if (!isPlanar(scratch, tol)) return false;
  // Equal parameters mean the whole polyline, not an empty piece.
  if (startParam == endParam || (startParam == 0.0 && endParam == m_interval.upperBound())) {
    value = calculateArea(m_points);
    return true;
  }
  int s = 0, e = 0;
  ZaGePoint3dArray pts;
  pts.append(evalPointSeg(startParam, s));
  // Evaluated before the loop because it supplies the loop's limit e, but appended after it to
  // keep the points in order.
  const ZaGePoint3d last = evalPointSeg(endParam, e);
  for (int i = s + 1; i <= e; ++i) pts.append(m_points.at(unsigned(i)));
  pts.append(last);
  value = calculateArea(pts);
  return true;
}

void ZaGePolyline3dImpl::getSplitCurves(double a, ZaGeCurve3d*& piece1, ZaGeCurve3d*& piece2) const {
  const int n = int(m_points.length());
  piece1 = piece2 = nullptr;
  // Nothing lies before the cut, so the whole polyline becomes the second piece and the first
  // stays null.
  if (a <= 0.0) {
    piece2 = new ZaGePolyline3d(m_points);
    return;
  }
  ZaGePoint3dArray first, second;
  if (n > 0) first.append(m_points[0]);
  double r = 0.0;
  for (int i = 1; i < n; ++i) {
    const double span = m_knots[i] - m_knots[i - 1];
    // A cut on an inner vertex is left to the segment after it; only the last segment also accepts
    // a cut at its own end.
    if (std::fabs(span) > 1e-10 && (r + span > a || (i == n - 1 && std::fabs(r + span - a) <= 1e-10))) {
      const double o = a - r;
      const ZaGePoint3d &v0 = m_points[unsigned(i - 1)], &v1 = m_points[unsigned(i)];
      // Within 1e-10 of a vertex the vertex itself is used, so that no tiny segment arises.
      const ZaGePoint3d q = std::fabs(o) <= 1e-10          ? v0
                            : std::fabs(o - span) <= 1e-10 ? v1
                                                           : v0 + (v1 - v0).normal(ZaGeContext::gTol) * o;
      // At offset 0 the point q is the vertex already in first. With length knots 0, 4, 10 and a =
      // 4 the pieces are v0, v1 and v1, v2; with a = 7 they are v0, v1, q and q, v2.
      if (std::fabs(o) > 1e-10) first.append(q);
      second.append(q);
      // If q is the segment's end vertex, copying starts one later so that it is not doubled. A
      // cut at the very end leaves second with one point, and piece2 becomes null.
      for (int j = (std::fabs(o - span) <= 1e-10 && std::fabs(o) > 1e-10) ? i + 1 : i; j < n; ++j) {
        second.append(m_points[unsigned(j)]);
      }
      piece1 = polylinePiece(first);
      piece2 = polylinePiece(second);
      return;
    }
    first.append(m_points[unsigned(i)]);
    r += span;
  }
  // The cut lies beyond the last knot, so everything belongs to the first piece.
  piece1 = new ZaGePolyline3d(m_points);
}

// The deviation argument is unnamed because straight segments need no subdivision: the samples are
// the two ends and the vertices between them.
void ZaGePolyline3dImpl::appendSamplePoints(double from, double to, double, ZaGePoint3dArray& points,
                                            ZaGeDoubleArray* params) const {
  if (from > to) throw ZaError(eInvalidInput);
  // Points and parameters are appended together, so both lists grow in step.
  auto add = [&](const ZaGePoint3d& p, double t) {
    points.append(p);
    if (params) params->append(t);
  };
  if (from == to) return add(evalPoint(from), from);
  ZaGeVector3d p0, p1;
  int s1 = 0, s2 = 0;
  evaluateWithNumSeg(from, 0, &p0, s1);
  evaluateWithNumSeg(to, 0, &p1, s2);
  add(p0.asPoint(), from);
  for (int i = s1; i <= s2 + 1; ++i) {
    // A single vertex reports segment -1, which is no index.
    if (i < 0) continue;
    if (i >= int(m_points.length())) throw ZaError_InvalidIndex();
    // The strict bounds prevent a vertex at from or to from being doubled. For knots 0, 4, 10 and
    // the range [1, 10], only 4 is added here, giving samples at 1, 4 and 10.
    if (from < m_knots[i] && m_knots[i] < to) add(m_points[unsigned(i)], m_knots[i]);
  }
  add(p1.asPoint(), to);
}
