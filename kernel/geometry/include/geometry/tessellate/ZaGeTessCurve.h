// Generic sampling of a 3D curve into a polyline by recursive bisection of
// its parameter range; it needs nothing of the curve but its points.
#pragma once

#include <cmath>

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGePoint3d.h"

class ZaGeCurve3dImpl;

/// Fractions of a span at which the curve is compared with its chord besides
/// the midpoint. The second is computed as 1 minus the first, so the two add
/// up to exactly 1.
inline constexpr double kTessProbeFraction1 = 0.3102637;
inline constexpr double kTessProbeFraction2 = 1.0 - kTessProbeFraction1;
/// Deepest recursion level that still produces output.
inline constexpr int kTessMaxDepth = 20;

namespace ZaGeTessDetail {

inline bool isFinite(const ZaGePoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The chord point a*Ps + b*Pe.
inline ZaGePoint3d chordPoint(const ZaGePoint3d& ps, const ZaGePoint3d& pe, double a, double b) {
  return (ps.asVector() * a + pe.asVector() * b).asPoint();
}

// Whether the curve point at `t` lies within `tol` of the chord point at the
// same fraction. `finite` turns false when the curve point is not finite.
template <class Curve>
bool probeIsFlat(const Curve* curve, double t, const ZaGePoint3d& chord, const ZaGeTol& tol,
                 bool& finite) {
  const ZaGePoint3d p = curve->evalPoint(t);
  finite = isFinite(p);
  return finite && p.isEqualTo(chord, tol);
}

}  // namespace ZaGeTessDetail

/// The recursive step on the span [s, e] (whose end points `ps` and `pe` the
/// caller has) at recursion `depth`: appends the interior points of the span
/// (and their parameters when `params` is given) in parameter order. A span
/// passes as flat when the curve points at the fractions 0.5, 0.3102637 and
/// 0.6897363 each lie within `tol` of the chord point at the same fraction;
/// otherwise both halves are refined around the midpoint. A step deeper than
/// 20 adds nothing. Returns false, leaving what it appended so far, as soon
/// as the curve gives a non-finite point.
template <class Curve, class ParamArray>
bool tesselateCurve3dSpan(const Curve* curve, double s, double e, const ZaGePoint3d& ps, const ZaGePoint3d& pe,
                          double tol, ZaGePoint3dArray& points, ParamArray* params, int depth) {
  using namespace ZaGeTessDetail;
  if (depth > kTessMaxDepth) return true;
  const double m = (s + e) * 0.5;
  const ZaGePoint3d pm = curve->evalPoint(m);
  if (!isFinite(ps) || !isFinite(pe) || !isFinite(pm)) return false;
  const ZaGeTol t(tol);
  const double a = kTessProbeFraction1;
  const double b = kTessProbeFraction2;
  bool finite = true;
  const bool flat = pm.isEqualTo(chordPoint(ps, pe, 0.5, 0.5), t) &&
                    probeIsFlat(curve, a * s + b * e, chordPoint(ps, pe, a, b), t, finite) &&
                    probeIsFlat(curve, b * s + a * e, chordPoint(ps, pe, b, a), t, finite);
  if (!finite) return false;
  if (flat) return true;
  if (!tesselateCurve3dSpan(curve, s, m, ps, pm, tol, points, params, depth + 1)) return false;
  points.append(pm);
  if (params != nullptr) params->append(m);
  return tesselateCurve3dSpan(curve, m, e, pm, pe, tol, points, params, depth + 1);
}

/// The recursive step on [s, e] evaluating its own end points (see
/// tesselateCurve3dSpan).
template <class Curve, class ParamArray>
bool tesselateCurve3dImpl(const Curve* curve, double s, double e, double tol,
                          ZaGePoint3dArray& points, ParamArray* params, int depth) {
  if (depth > kTessMaxDepth) return true;
  return tesselateCurve3dSpan(curve, s, e, curve->evalPoint(s), curve->evalPoint(e), tol, points, params, depth);
}

/// Appends the polyline of `curve` over [fromParam, toParam] to `points`
/// (and the parameters to `params` when given): the start point, the
/// interior points of the bisection within `approxEps` of the chords, the
/// end point. An `approxEps` of exactly 0 works as 1e-15; its sign does not
/// matter. One call appends at most 2^21 + 1 points.
///
/// Failure: a non-finite parameter or tolerance, or a non-finite curve
/// point, leaves both arrays as they were and calls the error hook with
/// eInvalidInput. Growth failures throw ZaError(eOutOfMemory) and keep the
/// points already appended.
template <class Curve, class ParamArray>
void tesselateCurve3dGeneric(const Curve* curve, double fromParam, double toParam, double approxEps,
                             ZaGePoint3dArray& points, ParamArray* params) {
  if (!std::isfinite(fromParam) || !std::isfinite(toParam) || !std::isfinite(approxEps)) {
    GE_ERROR(eInvalidInput);
    return;
  }
  const double tol = approxEps == 0.0 ? 1e-15 : approxEps;
  const auto pointCount = points.length();
  const auto paramCount = params != nullptr ? params->length() : 0;
  bool ok = false;
  const ZaGePoint3d start = curve->evalPoint(fromParam);
  ZaGePoint3d end = start;
  if (ZaGeTessDetail::isFinite(start)) {
    points.append(start);
    if (params != nullptr) params->append(fromParam);
    end = curve->evalPoint(toParam);
    ok = tesselateCurve3dSpan(curve, fromParam, toParam, start, end, tol, points, params, 0);
  }
  if (!ok || !ZaGeTessDetail::isFinite(end)) {
    // Drop the partial polyline: a caller must not draw half a curve as if
    // it were the whole one.
    points.resize(pointCount);
    if (params != nullptr) params->resize(paramCount);
    GE_ERROR(eInvalidInput);
    return;
  }
  points.append(end);
  if (params != nullptr) params->append(toParam);
}

/// tesselateCurve3dGeneric over a curve implementation, evaluated through its
/// evalPoint; the generic sampler behind ZaGeCurve3dImpl::appendSamplePoints.
void tesselateCurve3d(const ZaGeCurve3dImpl* curve, double fromParam, double toParam,
                      double approxEps, ZaGePoint3dArray& points, ZaGeDoubleArray* params);
