// The leader as a curve: a straight leader is parametrised by vertex index,
// a spline leader by its fit spline; and its selection markers as
// subentities.
#include <cmath>

#include "ZaDbLeaderPath.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "runtime/rx/ZaError.h"
#include "database/entity/ZaDbSubentId.h"

namespace ZaDbLeaderCurveDetail {
// Curve queries read the vertex set of the current annotation scale through here, then take one of
// two routes. A straight leader is walked segment by segment, each spanning one unit of parameter,
// while a splined one is fitted anew by fitOf() on each call and the curve answers. Subentity
// queries check markers against the numbers that drawing assigns.
const ZaGePoint3dArray& verticesOf(const ZaDbLeader* leader) {
  return leader->leaderImpl()->currentValues(leader).vertices;
}

// False when fewer than two distinct vertices remain once consecutive duplicates are dropped;
// callers report that as degenerate geometry.
bool fitOf(const ZaDbLeader* leader, ZaGeNurbCurve3d& curve) {
  return ZaDbLeaderPath::createNurbs(leader, leader->leaderImpl()->currentValues(leader), verticesOf(leader), curve);
}

// Length of the segment ending at vertex i, so i must be at least 1.
double segment(const ZaGePoint3dArray& v, unsigned i) { return v[i].distanceTo(v[i - 1]); }
}  // namespace ZaDbLeaderCurveDetail

using namespace ZaDbLeaderCurveDetail;

ZaResult ZaDbLeader::getStartParam(double& param) const {
  assertReadEnabled();
  param = 0.0;
  return eOk;
}
ZaResult ZaDbLeader::getEndParam(double& param) const {
  assertReadEnabled();
  const ZaGePoint3dArray& v = verticesOf(this);
  if (v.length() < 2) return eDegenerateGeometry;
  if (!isSplined()) {
    // Three vertices give an end parameter of 2.
    param = double(v.length() - 1);
    return eOk;
  }
  // For a spline the end parameter is the summed chord length between vertices, not a vertex
  // count: chords of 10 and 4 give 14.
  param = 0.0;
  for (unsigned i = 1; i < v.length(); ++i) param += segment(v, i);
  return eOk;
}
ZaResult ZaDbLeader::getStartPoint(ZaGePoint3d& point) const {
  assertReadEnabled();
  if (verticesOf(this).isEmpty()) return eDegenerateGeometry;
  point = verticesOf(this).first();
  return eOk;
}
ZaResult ZaDbLeader::getEndPoint(ZaGePoint3d& point) const {
  assertReadEnabled();
  if (verticesOf(this).isEmpty()) return eDegenerateGeometry;
  point = verticesOf(this).last();
  return eOk;
}

ZaResult ZaDbLeader::getPointAtParam(double t, ZaGePoint3d& point) const {
  assertReadEnabled();
  const ZaGePoint3dArray& v = verticesOf(this);
  if (isSplined()) {
    ZaGeNurbCurve3d curve;
    if (!fitOf(this, curve)) return eDegenerateGeometry;
    point = curve.evalPoint(t);
    return eOk;
  }
  // Written as a negated comparison so that NaN is refused as well.
  if (v.isEmpty() || !(t >= 0.0) || t > double(v.length() - 1)) return eInvalidInput;
  const unsigned i = unsigned(std::floor(t));
  // The whole part of t picks the segment and the rest the place on it: 1.25 is a quarter of the
  // way from vertex 1 to vertex 2. At the end parameter there is no next vertex, so the last one
  // is returned.
  point = i + 1 >= v.length() ? v.last() : v[i] + (v[i + 1] - v[i]) * (t - double(i));
  return eOk;
}

ZaResult ZaDbLeader::getParamAtPoint(const ZaGePoint3d& p, double& param) const {
  assertReadEnabled();
  const ZaGePoint3dArray& v = verticesOf(this);
  if (isSplined()) {
    ZaGeNurbCurve3d curve;
    if (!fitOf(this, curve)) return eDegenerateGeometry;
    param = curve.paramOf(p);
    return eOk;
  }
  const double tol = ZaGeContext::gTol.equalPoint();
  for (unsigned i = 0; i + 1 < v.length(); ++i) {
    const double len = v[i].distanceTo(v[i + 1]), a = p.distanceTo(v[i]), b = p.distanceTo(v[i + 1]);
    // A point lies on the segment when going through it is no longer than the segment itself,
    // within tolerance. Segments of near-zero length are skipped, which also keeps the division
    // below valid.
    if (len <= tol || a + b - len > tol) continue;
    // A point 4 along segment 0 of length 10 gives 0.4.
    param = double(i) + a / len;
    return eOk;
  }
  return eInvalidInput;
}

ZaResult ZaDbLeader::getFirstDeriv(double t, ZaGeVector3d& deriv) const {
  assertReadEnabled();
  const ZaGePoint3dArray& v = verticesOf(this);
  if (v.length() < 2) return eDegenerateGeometry;
  if (isSplined()) {
    ZaGeNurbCurve3d curve;
    if (!fitOf(this, curve)) return eDegenerateGeometry;
    ZaGeVector3dArray d;
    curve.evalPoint(t, 1, d);
    deriv = d.isEmpty() ? ZaGeVector3d() : d[0];
    return eOk;
  }
  const double end = double(v.length() - 1);
  if (t < -1e-10 || t > end + 1e-10) return eInvalidInput;
  // The end has no segment of its own and takes the last one; an inner vertex takes the segment
  // that starts there. The clamp keeps a t just below 0 from being converted to unsigned while
  // negative.
  const unsigned i = std::fabs(t - end) <= 1e-10 ? v.length() - 2 : unsigned(std::max(0.0, t));
  // Not normalized: the parameter grows by 1 per segment, so the derivative is the whole segment
  // vector.
  deriv = v[i + 1] - v[i];
  return eOk;
}
ZaResult ZaDbLeader::getSecondDeriv(double, ZaGeVector3d&) const { return eNotApplicable; }

ZaResult ZaDbLeader::getDistAtParam(double t, double& dist) const {
  assertReadEnabled();
  const ZaGePoint3dArray& v = verticesOf(this);
  if (v.length() < 2) return eDegenerateGeometry;
  if (isSplined()) {
    ZaGeNurbCurve3d curve;
    if (!fitOf(this, curve)) return eDegenerateGeometry;
    try {
      dist = curve.length(0.0, t, 0.0);
    } catch (const ZaError& e) {
      // The curve's exception becomes a result code, as callers of this method expect.
      return e.code();
    }
    return eOk;
  }
  dist = 0.0;
  if (t < 1e-10) return eOk;
  for (unsigned i = 1; i < v.length(); ++i) {
    // Here t is the parameter still to cover. With lengths 10 and 4, t = 1.5 adds 10, leaves 0.5
    // and adds 2, giving 12.
    if (t <= 1.0 + 1e-10) {
      dist += segment(v, i) * t;
      return eOk;
    }
    dist += segment(v, i);
    t -= 1.0;
  }
  return eOk;
}

ZaResult ZaDbLeader::getParamAtDist(double d, double& param) const {
  assertReadEnabled();
  const ZaGePoint3dArray& v = verticesOf(this);
  if (v.length() < 2) return eDegenerateGeometry;
  if (isSplined()) {
    ZaGeNurbCurve3d curve;
    if (!fitOf(this, curve)) return eDegenerateGeometry;
    try {
      param = curve.paramAtLength(0.0, d, true, 0.0);
    } catch (const ZaError& e) {
      return e.code();
    }
    return eOk;
  }
  if (d < -1e-10) return eInvalidInput;
  double t = 0.0;
  for (unsigned i = 1; i < v.length(); ++i) {
    const double len = segment(v, i);
    // The inverse walk, with d the distance still to cover: 12 over lengths 10 and 4 leaves 2 in
    // the second segment, giving 1.5. A zero-length segment yields its start parameter instead of
    // a division by zero.
    if (d <= len + 1e-10) {
      param = t + (len > 0.0 ? d / len : 0.0);
      return eOk;
    }
    t += 1.0;
    d -= len;
  }
  if (d > 1e-10) return eInvalidInput;
  param = double(v.length() - 1);
  return eOk;
}

ZaResult ZaDbLeader::getArea(double& area) const {
  assertReadEnabled();
  area = 0.0;
  return eOk;
}

namespace ZaDbLeaderCurveDetail {
constexpr ZaDb::SubentType kLeaderPart = ZaDb::SubentType(5);

/// Whether a marker names a drawn part; `listed` tells whether a straight
/// leader's marker beyond its segments still counts as an answer.
ZaResult markerCheck(const ZaDbLeader* leader, std::int64_t marker, bool& listed) {
  listed = true;
  // Marker 3 is the arrow head. The enabled flag decides, even where the first segment is too
  // short for an arrow to be drawn.
  if (marker == 3) return leader->isArrowHeadEnabled() ? eOk : eInvalidInput;
  // Drawing gives 4 to the spline and 5 to the line added after it for the hook or under the text.
  if (leader->isSplined()) return marker == 4 || marker == 5 ? eOk : eInvalidInput;
  // Segments are numbered from 4, plus one more for the hook or the line under the text: 3
  // vertices allow 4 to 6. Marker 7 still returns eOk, but adds nothing to the caller's list.
  listed = leader->numVertices() >= marker - 3;
  return eOk;
}
}  // namespace ZaDbLeaderCurveDetail

ZaResult ZaDbLeader::subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d&,
                                                 const ZaGeMatrix3d&, ZaDbFullSubentPathArray& paths,
                                                 const ZaArray<ZaDbObjectId>*) const {
  assertReadEnabled();
  if (type != kLeaderPart) return eWrongSubentityType;
  if (marker < 1) return eInvalidInput;
  bool listed = false;
  const ZaResult result = markerCheck(this, marker, listed);
  if (result == eOk && listed) paths.append(ZaDbFullSubentPath(objectId(), kLeaderPart, marker));
  return result;
}

// The reverse of subGetSubentPathsAtGsMarker(): index and marker are the same number, so both
// share markerCheck().
ZaResult ZaDbLeader::subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path, ZaArray<ZaGsMarker>& markers) const {
  assertReadEnabled();
  const ZaDbSubentId& id = path.subentId();
  if (id.type() != kLeaderPart || id.index() <= 0) return eInvalidInput;
  bool listed = false;
  const ZaResult result = markerCheck(this, id.index(), listed);
  if (result == eOk && listed) markers.append(id.index());
  return result;
}
