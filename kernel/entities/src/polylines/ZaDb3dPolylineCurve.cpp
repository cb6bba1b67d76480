// 3D polyline curve queries: straight segments through the curve vertices,
// one unit of parameter each; a closed polyline adds the closing segment.
#include <cmath>

#include "entities/polylines/ZaDb3dPolyline.h"
#include "geometry/surfaces/ZaGeCalculatePlane.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace ZaDb3dPolylineCurveDetail {
// One absolute tolerance serves for parameters, distances along the curve and distances from it;
// it does not scale with the size of the polyline.
constexpr double kTol = 1e-10;

/// The points of the segments in order: the curve points, then the first
/// again when closed.
std::vector<ZaGePoint3d> segmentPoints(std::vector<ZaGePoint3d> pts, bool closed) {
  if (closed && !pts.empty()) pts.push_back(pts.front());
  return pts;
}
}  // namespace ZaDb3dPolylineCurveDetail

using namespace ZaDb3dPolylineCurveDetail;

ZaResult ZaDb3dPolyline::getStartParam(double& param) const {
  param = 0.0;
  return eOk;
}

// Four points end at parameter 3 when open and at 4 when closed, because of the closing segment.
// With no points the result is 0, which also keeps n - 1 from wrapping around.
ZaResult ZaDb3dPolyline::getEndParam(double& param) const {
  assertReadEnabled();
  const std::size_t n = curvePoints().size();
  param = double(n > 0 && !isClosed() ? n - 1 : n);
  return eOk;
}

ZaResult ZaDb3dPolyline::getStartPoint(ZaGePoint3d& point) const {
  assertReadEnabled();
  // A closed spline does not in general pass through its control points, so its start is the first
  // fit vertex. An open one starts at its first control point, so there the first vertex of the
  // chain will do.
  const bool fitFirst = isClosed() && polyType() != ZaDb::k3dSimplePoly;
  for (ZaSmartPtr<ZaDbObjectIterator> it = polyImpl()->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDb3dPolylineVertex> v = ZaDb3dPolylineVertex::cast(it->entity().get());
    if (!v || (fitFirst && v->vertexType() != ZaDb::k3dFitVertex)) continue;
    point = v->position();
    return eOk;
  }
  return eDegenerateGeometry;
}

ZaResult ZaDb3dPolyline::getEndPoint(ZaGePoint3d& point) const {
  assertReadEnabled();
  if (isClosed()) return getStartPoint(point);
  const bool fitOnly = polyType() != ZaDb::k3dSimplePoly;
  bool found = false;
  // Each match overwrites the last, so the final one in the chain remains.
  for (ZaSmartPtr<ZaDbObjectIterator> it = polyImpl()->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDb3dPolylineVertex> v = ZaDb3dPolylineVertex::cast(it->entity().get());
    if (!v || (fitOnly && v->vertexType() != ZaDb::k3dFitVertex)) continue;
    point = v->position();
    found = true;
  }
  return found ? eOk : eDegenerateGeometry;
}

ZaResult ZaDb3dPolyline::getPointAtParam(double param, ZaGePoint3d& point) const {
  assertReadEnabled();
  if (param < -kTol) return eInvalidInput;
  const std::vector<ZaGePoint3d> pts = curvePoints();
  const std::size_t n = pts.size();
  const bool closed = isClosed();
  const std::size_t seg = param < 0 ? 0 : std::size_t(param);
  const double f = param - double(seg);
  // On a closed polyline, seg may equal n: that is the end parameter, and the modulo below takes
  // it back to the first point.
  if (n == 0 || seg > n || (!closed && seg >= n)) return eInvalidInput;
  const ZaGePoint3d& start = pts[seg % n];
  if (f <= kTol) {
    point = start;
    return eOk;
  }
  // The last point of an open polyline is reached only with no fraction left: with 4 points, 3.0
  // is valid and 3.5 is not.
  if (!closed && seg + 1 >= n) return eInvalidInput;
  // The modulo supplies the closing segment: with 4 closed points, 3.25 lies a quarter of the way
  // from point 3 to point 0.
  const ZaGePoint3d& end = pts[(seg + 1) % n];
  point = start + (end - start) * f;
  return eOk;
}

// Projects the point onto each segment and takes the first that it lies on. The start of a closed
// polyline therefore gives 0, not the end parameter.
ZaResult ZaDb3dPolyline::getParamAtPoint(const ZaGePoint3d& point, double& param) const {
  assertReadEnabled();
  param = 0.0;
  const std::vector<ZaGePoint3d> pts = segmentPoints(curvePoints(), isClosed());
  if (pts.empty()) return eNullExtents;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const ZaGeVector3d chord = pts[i + 1] - pts[i];
    const double len2 = chord.lengthSqrd();
    // A zero-length segment would divide by zero. With t at 0 it can match only its own position.
    const double t = len2 > 0 ? (point - pts[i]).dotProduct(chord) / len2 : 0.0;
    if (t < -kTol || t > 1 + kTol) continue;
    if ((pts[i] + chord * t).distanceTo(point) > kTol) continue;
    param = double(i) + std::min(1.0, std::max(0.0, t));
    return eOk;
  }
  return eInvalidInput;
}

// A segment spans one unit of parameter, so its derivative is simply its chord. At an inner vertex
// the outgoing segment counts, and at the end of an open polyline the last one.
ZaResult ZaDb3dPolyline::getFirstDeriv(double param, ZaGeVector3d& deriv) const {
  assertReadEnabled();
  if (param < -kTol) return eInvalidInput;
  const std::vector<ZaGePoint3d> pts = curvePoints();
  const std::size_t n = pts.size();
  if (n == 0) return eNullExtents;
  const std::size_t seg = param < 0 ? 0 : std::size_t(param);
  if (seg + 1 < n) {
    deriv = pts[seg + 1] - pts[seg];
    return eOk;
  }
  const double last = double(n - 1);
  // Here seg is the last vertex or beyond, so the closing chord applies, up to and including the
  // end parameter.
  if (isClosed()) {
    if (param > last + 1 + kTol) return eInvalidInput;
    deriv = pts[0] - pts[n - 1];
    return eOk;
  }
  if (n < 2) return eDegenerateGeometry;
  if (std::fabs(param - last) > kTol) return eInvalidInput;
  deriv = pts[n - 1] - pts[n - 2];
  return eOk;
}

// Position is linear in the parameter within a segment; corners are given zero as well.
ZaResult ZaDb3dPolyline::getSecondDeriv(double, ZaGeVector3d& deriv) const {
  assertReadEnabled();
  deriv = ZaGeVector3d(0, 0, 0);
  return eOk;
}

ZaResult ZaDb3dPolyline::getDistAtParam(double param, double& dist) const {
  assertReadEnabled();
  dist = 0.0;
  if (param < -kTol) return eInvalidInput;
  const std::vector<ZaGePoint3d> pts = segmentPoints(curvePoints(), isClosed());
  if (pts.empty()) return eDegenerateGeometry;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const double len = pts[i].distanceTo(pts[i + 1]);
    // Whole segments use up one unit of parameter each. With lengths 3 and 4, parameter 1.5 adds
    // 3, leaves 0.5 and adds half of 4, giving 5.
    if (param <= 1 + kTol) {
      dist += len * param;
      return eOk;
    }
    dist += len;
    param -= 1;
  }
  // A single open point has no segments and accepts only parameter 0; otherwise the parameter lay
  // past the end.
  return std::fabs(param) <= kTol ? eOk : eInvalidInput;
}

ZaResult ZaDb3dPolyline::getParamAtDist(double dist, double& param) const {
  assertReadEnabled();
  if (dist < -kTol) return eInvalidInput;
  const std::vector<ZaGePoint3d> pts = segmentPoints(curvePoints(), isClosed());
  if (pts.empty()) return eDegenerateGeometry;
  param = 0.0;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const double len = pts[i].distanceTo(pts[i + 1]);
    // The inverse of getDistAtParam: with lengths 3 and 4, distance 5 passes the first segment,
    // leaves 2 and gives 1 + 2 / 4 = 1.5.
    if (dist <= len + kTol) {
      param += len > 0 ? std::min(1.0, dist / len) : 0.0;
      return eOk;
    }
    param += 1;
    dist -= len;
  }
  return std::fabs(dist) <= kTol ? eOk : eInvalidInput;
}

ZaResult ZaDb3dPolyline::getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const {
  assertReadEnabled();
  std::vector<ZaGePoint3d> pts;
  // Passing one vector twice merges frame and curve points in chain order, so a control vertex out
  // of the plane makes the polyline non-planar.
  polyImpl()->collect(&pts, &pts);
  ZaGeVector3d normal;
  const ZaGe::ErrorCondition ec =
      pts.empty() ? ZaGe::kDegenerateResult : geCalculateNormal(pts.data(), unsigned(pts.size()), &normal);
  if (ec == ZaGe::kConditionOk) {
    plane.set(pts.front(), normal);
    planarity = ZaDb::kPlanar;
    return eOk;
  }
  // Whatever is neither planar nor non-planar is reported as linear, an empty chain included, and
  // the plane is left unset.
  planarity = ec == ZaGe::kNonPlanarInput ? ZaDb::kNonPlanar : ZaDb::kLinear;
  return ec == ZaGe::kNonPlanarInput ? eNonCoplanarGeometry : eDegenerateGeometry;
}

bool ZaDb3dPolyline::isPlanar() const {
  ZaGePlane plane;
  ZaDb::Planarity planarity = ZaDb::kNonPlanar;
  getPlane(plane, planarity);
  // Goes by the planarity, not the result code, so a straight or empty polyline counts as planar
  // although getPlane returns an error for it.
  return planarity != ZaDb::kNonPlanar;
}
