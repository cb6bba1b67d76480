// A spline approximated by a new polyline: lightweight or 2D (with arcs or
// straight segments) when it lies in the plane z = 0, else 3D; the samples
// keep the chord deviation within a bound from the precision, the length
// and the curvature, and interior fit points are met exactly.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "entities/curves/ZaDbSpline.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/polylines/ZaGePolyline3d.h"

namespace ZaDbSplinePolylineDetail {
constexpr double kTwoPi = 6.283185307179586;
constexpr int kMaxPrecision = 99;

/// What the conversion works from: the curve, its range and bounds.
struct Source {
  std::unique_ptr<ZaGeCurve3d> curve;
  double start = 0, end = 0, length = 0, curvature = 0;
  int spans = 0;  // control points less 2
  bool closed = false;
  /// The chord deviation for `precision`.
  double deviation(int precision) const {
    const double q = precision + 1.0;
    const double bound = length > 0 ? std::min(1e4 / length, curvature) : curvature;
    const double eps = 1.0 / (q * q * bound);
    // A curve without curvature (a straight one) has no bound of its own:
    // its length is deviation enough.
    return std::isfinite(eps) ? eps : std::max(length, 1e-10);
  }
  std::size_t countAt(int precision) const {
    ZaGePoint3dArray points;
    ZaGeDoubleArray params;
    curve->getSamplePoints(start, end, deviation(precision), points, params, false);
    return points.length();
  }
};

/// The largest second derivative at 20 samples per span.
double curvatureBound(const ZaGeCurve3d& curve, int spans, bool closed) {
  ZaGePoint3dArray points;
  ZaGeDoubleArray params;
  curve.getSamplePoints(20 * spans - (closed ? 1 : 0), points, params);
  double k = 0;
  for (unsigned i = 0; i < params.length(); ++i) {
    ZaGeVector3dArray derivs;
    curve.evalPoint(params[i], 2, derivs);
    if (derivs.length() >= 2) k = std::max(k, derivs[1].length());
  }
  return k;
}

/// The highest precision whose samples stay under `limit` vertices; -1 when
/// the samples of `count` already do.
int maxPrecision(const Source& s, std::size_t count, int limit) {
  if (std::size_t(limit) >= count) return -1;
  int lo = 0, hi = kMaxPrecision;
  while (hi - lo != 1 && lo <= hi) {
    const int mid = (lo + hi) / 2;
    const bool over = s.countAt(mid) >= std::size_t(limit) || ((mid + 2) / 2) * s.spans >= limit;
    (over ? hi : lo) = mid;
  }
  return lo;
}

/// Each interior fit point replaces the nearest sample at or before its
/// place in parameter.
void pullToFitPoints(const ZaDbSpline* spline, const ZaGeCurve3d& curve, ZaGePoint3dArray& p,
                     const ZaGeDoubleArray& t) {
  const int fits = spline->numFitPoints();
  const unsigned n = p.length();
  unsigned j = 1;
  for (int f = 1; fits >= 2 && f + 1 < fits; ++f) {
    ZaGePoint3d fit;
    if (spline->getFitPointAt(f, fit) != eOk) continue;
    const double at = curve.paramOf(fit, ZaGeContext::gTol);
    while (j < n && t[j] < at) ++j;
    if (j >= n) continue;
    const unsigned i = t[j] - at > at - t[j - 1] ? j - 1 : j;
    p[i] = fit;
  }
}

/// The flat polyline: vertex k with the bulge of the tangent's turn up to
/// the next sample when `arcs`.
ZaSmartPtr<ZaDbPolyline> flatPolyline(const ZaGeCurve3d& curve, const ZaGePoint3dArray& p, const ZaGeDoubleArray& t,
                                      bool arcs, bool closed) {
  ZaSmartPtr<ZaDbPolyline> out(new ZaDbPolyline, kZaRxObjAttach);
  const unsigned n = std::min(p.length(), t.length());
  ZaGeVector3dArray derivs;
  curve.evalPoint(t[0], 1, derivs);
  ZaGeVector3d d0 = derivs.isEmpty() ? ZaGeVector3d() : derivs[0];
  for (unsigned k = 0; k < n; ++k) {
    double bulge = 0;
    if (arcs && k + 1 < n) {
      curve.evalPoint(t[k + 1], 1, derivs);
      const ZaGeVector3d d1 = derivs.isEmpty() ? ZaGeVector3d() : derivs[0];
      double a = d0.angleTo(d1, ZaGeVector3d::kZAxis);
      if (a > kTwoPi / 2) a -= kTwoPi;
      bulge = std::tan(a / 4);
      d0 = d1;
    }
    out->addVertexAt(k, ZaGePoint2d(p[k].x, p[k].y), bulge, -1.0, -1.0, 0);
  }
  out->setElevation(0.0);
  out->setClosed(closed);
  return out;
}
}  // namespace ZaDbSplinePolylineDetail

ZaResult ZaDbSpline::toPolyline(ZaDbCurve*& curve, int precision, int* maxPrecision, int maxVertices) const {
  assertReadEnabled();
  ZaDbDatabase* db = database();
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  if (!host) return eNoDatabase;
  return toPolyline(curve, host->getPLINECONVERTMODE() != 0, host->getPLINETYPE() != 0, precision, maxPrecision,
                    maxVertices);
}

ZaResult ZaDbSpline::toPolyline(ZaDbCurve*& curve, bool arcs, bool lightweight, int precision, int* maxPrecision,
                                int maxVertices) const {
  using namespace ZaDbSplinePolylineDetail;
  assertReadEnabled();
  if (precision < 0) {
    int best = -1;
    ZaDbCurve* trial = nullptr;
    const ZaResult r = toPolyline(trial, arcs, lightweight, kMaxPrecision, &best, maxVertices);
    if (trial) trial->release();
    if (r != eOk) return r;
    precision = best >= 1 ? best : kMaxPrecision;
  }
  const int n = numControlPoints();
  if (n <= 2) return eNotImplementedYet;
  Source s;
  s.spans = n - 2;
  s.closed = isClosed();
  if (s.spans > maxVertices) return eInvalidInput;
  ZaGeCurve3d* raw = nullptr;
  if (const ZaResult r = getZaGeCurve(raw); r != eOk) return r;
  s.curve.reset(raw);
  ZaGeInterval range;
  s.curve->getInterval(range);
  s.start = range.lowerBound();
  s.end = range.upperBound();
  s.length = s.curve->length(s.start, s.end, ZaGeContext::gTol.equalPoint());
  s.curvature = curvatureBound(*s.curve, s.spans, s.closed);
  ZaGePoint3dArray p;
  ZaGeDoubleArray t;
  s.curve->getSamplePoints(s.start, s.end, s.deviation(precision), p, t, false);
  const int least = ((precision + 2) / 2) * s.spans;
  if (int(p.length()) < least) s.curve->getSamplePoints(least, p, t);
  if (p.isEmpty()) return eDegenerateGeometry;
  pullToFitPoints(this, *s.curve, p, t);
  if (maxPrecision) *maxPrecision = ZaDbSplinePolylineDetail::maxPrecision(s, p.length(), maxVertices);
  bool flat = true;
  for (int i = 0; i < n && flat; ++i) {
    ZaGePoint3d c;
    flat = getControlPointAt(i, c) == eOk && std::fabs(c.z) <= 1e-10;
  }
  ZaSmartPtr<ZaDbCurve> made;
  if (flat) {
    ZaSmartPtr<ZaDbPolyline> light = flatPolyline(*s.curve, p, t, arcs, s.closed);
    if (lightweight) {
      made = light;
    } else {
      ZaSmartPtr<ZaDb2dPolyline> old(new ZaDb2dPolyline, kZaRxObjAttach);
      if (const ZaResult r = light->convertTo(*old, false); r != eOk) return r;
      made = old;
    }
  } else {
    ZaSmartPtr<ZaDb3dPolyline> poly(new ZaDb3dPolyline, kZaRxObjAttach);
    if (s.closed && p.length() > 1 && !p[0].isEqualTo(p[p.length() - 1])) p.append(ZaGePoint3d(p[0]));
    if (const ZaResult r = poly->setFromZaGeCurve(ZaGePolyline3d(p)); r != eOk) return r;
    made = poly;
  }
  curve = made.detach();
  return eOk;
}
