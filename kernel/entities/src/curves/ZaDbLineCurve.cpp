// Line curve queries: parameters are distances from the start point.
#include <algorithm>
#include <memory>
#include <vector>

#include "entities/curves/ZaDbLine.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeInterval.h"

// Answers curve queries on a line, using distance from the start point as the parameter, and
// builds offset, split and converted curves from it. Most position queries go through direction,
// which yields the unit vector and length and returns false for a line with no length; it makes no
// read check, so callers do that first. Both splitting methods reduce their input to a list of
// distances and share appendPieces to create the new lines.
bool ZaDbLine::direction(double& length, ZaGeVector3d& unit) const {
  unit = lineImpl()->m_end - lineImpl()->m_start;
  length = unit.normalizeGetLength(1e-300);
  return length != 0.0;
}

ZaResult ZaDbLine::getStartParam(double& param) const {
  param = 0.0;
  return eOk;
}
ZaResult ZaDbLine::getEndParam(double& param) const {
  assertReadEnabled();
  param = lineImpl()->m_start.distanceTo(lineImpl()->m_end);
  return eOk;
}
ZaResult ZaDbLine::getStartPoint(ZaGePoint3d& point) const {
  assertReadEnabled();
  point = lineImpl()->m_start;
  return eOk;
}
ZaResult ZaDbLine::getEndPoint(ZaGePoint3d& point) const {
  assertReadEnabled();
  point = lineImpl()->m_end;
  return eOk;
}

ZaResult ZaDbLine::getPointAtParam(double param, ZaGePoint3d& point) const {
  assertReadEnabled();
  double len = 0.0;
  ZaGeVector3d u;
  if (!direction(len, u)) return eDegenerateGeometry;
  point = lineImpl()->m_start + u * param;
  // The point is set even outside the line: on a length of 5, parameter 7 gives a point 2 past the
  // end together with eInvalidInput.
  return param >= 0.0 && param <= len ? eOk : eInvalidInput;
}

ZaResult ZaDbLine::getParamAtPoint(const ZaGePoint3d& point, double& param) const {
  assertReadEnabled();
  double len = 0.0;
  ZaGeVector3d u;
  if (!direction(len, u)) return eDegenerateGeometry;
  const ZaGePoint3d& start = lineImpl()->m_start;
  double t = u.dotProduct(point - start);
  // Stored before the checks, so a rejected point still reports its raw projection.
  param = t;
  if (t < -1e-10 || t > len + 1e-10) return eInvalidInput;
  // The projection alone cannot tell whether the point is on the line. For a line along X, (4, 1,
  // 0) projects to 4 but differs from (4, 0, 0).
  if (!(start + u * t).isEqualTo(point)) return eInvalidInput;
  // Removes the slight overshoot that the range check tolerated.
  param = std::clamp(t, 0.0, len);
  return eOk;
}

ZaResult ZaDbLine::getDistAtParam(double param, double& dist) const {
  assertReadEnabled();
  // Parameter and distance are the same number here, and no range check is made.
  dist = param;
  return eOk;
}
ZaResult ZaDbLine::getParamAtDist(double dist, double& param) const {
  assertReadEnabled();
  param = dist;
  return eOk;
}
ZaResult ZaDbLine::getFirstDeriv(double, ZaGeVector3d& deriv) const {
  assertReadEnabled();
  deriv = lineImpl()->m_end - lineImpl()->m_start;
  return eOk;
}
ZaResult ZaDbLine::getSecondDeriv(double, ZaGeVector3d& deriv) const {
  assertReadEnabled();
  deriv = ZaGeVector3d(0, 0, 0);
  return eOk;
}
ZaResult ZaDbLine::getArea(double& area) const {
  assertReadEnabled();
  area = 0.0;
  return eOk;
}

// ----- Offsets -----
ZaResult ZaDbLine::getOffsetCurves(double distance, ZaArray<ZaRxObjectPtr>& curves) const {
  ZaResult r = peOffset(distance, curves);
  // Only eNotImplementedYet falls through to the built-in offset; another result, success or
  // failure, is final.
  if (r != eNotImplementedYet) return r;
  return getOffsetCurvesGivenPlaneNormal(normal(), distance, curves);
}

ZaResult ZaDbLine::getOffsetCurvesGivenPlaneNormal(const ZaGeVector3d& planeNormal, double distance,
                                                   ZaArray<ZaRxObjectPtr>& curves) const {
  ZaResult r = peOffsetGivenNormal(planeNormal, distance, curves);
  if (r != eNotImplementedYet) return r;
  assertReadEnabled();
  const ZaDbLineImpl* impl = lineImpl();
  ZaGeVector3d dir = impl->m_end - impl->m_start;
  if (planeNormal.isZeroLength() || !planeNormal.isPerpendicularTo(dir)) return eInvalidInput;
  // For normal Z and a line along X this points along Y, so a positive distance goes left of the
  // line and a negative one right.
  ZaGeVector3d offset = planeNormal.crossProduct(dir);
  offset.normalize();
  offset *= distance;
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine(impl->m_start + offset, impl->m_end + offset), kZaRxObjAttach);
  line->lineImpl()->m_normal = impl->m_normal;
  line->entityImpl()->setPropertiesFrom(impl, false);
  // The array's pointer adds its own reference, as the local one drops its reference on return.
  curves.append(ZaRxObjectPtr(line.get()));
  return eOk;
}

// ----- Splitting -----
ZaResult ZaDbLine::appendPieces(const std::vector<double>& cuts, double length, const ZaGeVector3d& unit,
                                ZaArray<ZaRxObjectPtr>& curves) const {
  const ZaGePoint3d& start = lineImpl()->m_start;
  const ZaGePoint3d& end = lineImpl()->m_end;
  // Neighbouring distances bound one piece, so cuts of 0, 3, 7 and 10 make three lines.
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    ZaGePoint3d a = start + unit * cuts[i];
    // The final piece reuses the stored end point, because recomputing it from the length could
    // round differently.
    ZaGePoint3d b = i + 2 == cuts.size() && cuts[i + 1] == length ? end : start + unit * cuts[i + 1];
    // Drops a last piece whose start already falls on the end point.
    if (i + 2 == cuts.size() && cuts[i + 1] == length && a == end) break;
    curves.append(ZaRxObjectPtr(new ZaDbLine(a, b), kZaRxObjAttach));
  }
  return eOk;
}

ZaResult ZaDbLine::getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const {
  assertReadEnabled();
  if (params.isEmpty()) return eInvalidInput;
  double len = 0.0;
  ZaGeVector3d u;
  if (!direction(len, u)) return eDegenerateGeometry;
  std::vector<double> cuts{0.0};
  for (double p : params) {
    // Parameters are not sorted, so they must come in ascending order. A value out of range fails
    // before a curve is appended.
    if (p > len || p < 0.0) return eInvalidInput;
    // The list starts at 0, so a split at the start or a repeated value adds no empty piece.
    if (p != cuts.back()) cuts.push_back(p);
  }
  // Adds the rest of the line unless the last cut is already at the end within 1e-11.
  if (cuts.back() < len - 1e-11) cuts.push_back(len);
  return appendPieces(cuts, len, u, curves);
}

ZaResult ZaDbLine::getSplitCurves(const ZaArray<ZaGePoint3d>& points, ZaArray<ZaRxObjectPtr>& curves) const {
  assertReadEnabled();
  if (points.isEmpty()) return eInvalidInput;
  // This comparison uses the point tolerance, which is why the result of direction needs no check
  // below.
  if (lineImpl()->m_start.isEqualTo(lineImpl()->m_end)) return eDegenerateGeometry;
  double len = 0.0;
  ZaGeVector3d u;
  direction(len, u);
  std::vector<double> cuts{0.0};
  for (const ZaGePoint3d& p : points) {
    double t = 0.0;
    if (getParamAtPoint(p, t) != eOk) return eInvalidInput;
    // A point barely past the start would make a sliver, so it is skipped.
    if (t > 0.0 && t <= 1e-10) continue;
    if (t != cuts.back()) cuts.push_back(t);
  }
  if (len - cuts.back() >= 1e-10) cuts.push_back(len);
  return appendPieces(cuts, len, u, curves);
}

// ----- Reverse and geometry curves -----
ZaResult ZaDbLine::reverseCurve() {
  assertWriteEnabled();
  std::swap(lineImpl()->m_start, lineImpl()->m_end);
  return eOk;
}

ZaResult ZaDbLine::getZaGeCurve(ZaGeCurve3d*& curve, double) const {
  assertReadEnabled();
  ZaGeVector3d u = lineImpl()->m_end - lineImpl()->m_start;
  double len = u.normalizeGetLength(1e-300);
  if (len <= 1e-10) return eInvalidInput;
  auto* seg = new ZaGeLineSeg3d(lineImpl()->m_start, u);
  // The direction has unit length, so this interval gives the segment the same parameters as the
  // line. The caller receives the new segment through a raw pointer.
  seg->setInterval(ZaGeInterval(0.0, len, 1e-12));
  curve = seg;
  return eOk;
}

ZaResult ZaDbLine::setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d* n, double) {
  assertWriteEnabled();
  // The type test must precede the static cast, which checks nothing itself.
  if (curve.type() != ZaGe::kLineSeg3d) return eWrongObjectType;
  const auto& seg = static_cast<const ZaGeLineSeg3d&>(curve);
  ZaDbLineImpl* r = lineImpl();
  if (n) r->setNormal(*n);
  else r->m_normal = (seg.endPoint() - seg.startPoint()).perpVector();
  r->m_start = seg.startPoint();
  r->m_end = seg.endPoint();
  return eOk;
}
