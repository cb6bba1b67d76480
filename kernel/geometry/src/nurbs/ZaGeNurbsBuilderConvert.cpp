// Conversion of any curve to a NURBS curve: exact forms where the kind has
// one, otherwise an adaptive cubic Hermite interpolation in the curve's own
// parameter.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/polylines/ZaGeCompositeCurve3d.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"
#include "geometry/nurbs/ZaGeNurbsBuilder.h"
#include "geometry/nurbs/ZaGeLimitUtils.h"
#include "geometry/polylines/ZaGePolyline3d.h"

namespace za_ge_nurbs_convert_detail {

// Bounds the work on a curve that cannot be met within tolerance; going beyond it makes the
// interpolation fail.
constexpr int kMaxSpans = 20000;
constexpr int kStartSpans = 8;

// A parameter with the curve's point and first derivative there, kept so that neighbouring spans
// share one evaluation.
struct Sample {
  double t;
  ZaGePoint3d p;
  ZaGeVector3d d;
};

// A curve that delivers no derivative gets a zero one, which puts the span's handles onto its end
// points.
Sample sampleAt(const ZaGeCurve3d& c, double t) {
  ZaGeVector3dArray d;
  const ZaGePoint3d p = c.evalPoint(t, 1, d);
  return {t, p, d.isEmpty() ? ZaGeVector3d() : d[0]};
}

// The Hermite cubic of the span [a, b] at the fraction s.
ZaGePoint3d hermiteAt(const Sample& a, const Sample& b, double s) {
  // Evaluated in Bezier form: a derivative times a third of the span's width gives the inner
  // control points.
  const double h = b.t - a.t;
  const ZaGeVector3d p0 = a.p.asVector(), p1 = a.p.asVector() + a.d * (h / 3);
  const ZaGeVector3d p2 = b.p.asVector() - b.d * (h / 3), p3 = b.p.asVector();
  const double u = 1 - s;
  const ZaGeVector3d v = p0 * (u * u * u) + p1 * (3 * u * u * s) + p2 * (3 * u * s * s) + p3 * (s * s * s);
  return ZaGePoint3d::kOrigin + v;
}

// Compares at the quarter points and at equal parameters, so a span with the right shape but a
// different speed along it fails too. The negated test makes a NaN distance count as a misfit.
bool spanFits(const ZaGeCurve3d& c, const Sample& a, const Sample& b, double eps) {
  for (int k = 1; k <= 3; ++k) {
    const double s = k / 4.0;
    if (!(hermiteAt(a, b, s).distanceTo(c.evalPoint(a.t + (b.t - a.t) * s)) <= eps)) return false;
  }
  return true;
}

// The open sides of `range` closed at the curve's bounds, else at -+1e10.
ZaGeInterval boundedInterval(const ZaGeCurve3d& c, const ZaGeInterval& range) {
  ZaGeInterval own, out = range;
  c.getInterval(own);
  if (!out.isBoundedBelow()) out.setLower(own.isBoundedBelow() ? own.lowerBound() : -1e10);
  if (!out.isBoundedAbove()) out.setUpper(own.isBoundedAbove() ? own.upperBound() : 1e10);
  return out;
}

// The domain of a NURBS curve runs from knot number degree to knot number point count: for a cubic
// with 4 points, from knot 3 to knot 4.
ZaGeInterval knotRange(const ZaGeNurbCurve3d& c) {
  return ZaGeInterval(c.knotAt(c.degree()), c.knotAt(c.numControlPoints()));
}

// The exact rational arc over [lo, hi] of its own parameter.
ZaGeNurbCurve3d* exactArc(const ZaGeCurve3d& c, double lo, double hi, const ZaGeTol& tol) {
  // Turns the parameters into angles with an offset that puts the curve's lower bound at its start
  // angle. The knots of the result are therefore angles from theta0 + lo to theta0 + hi. The
  // caller must pass a circular or an elliptical arc, as any other type would be cast wrongly.
  ZaGeInterval own;
  c.getInterval(own);
  ZaGePoint3d center;
  ZaGeVector3d major, minor;
  double theta0 = 0.0;
  if (c.type() == ZaGe::kCircArc3d) {
    const auto& arc = static_cast<const ZaGeCircArc3d&>(c);
    const ZaGeVector3d ref = arc.refVec().normal(), n = arc.normal().normal();
    center = arc.center();
    major = ref * arc.radius();
    // Normal cross reference is the direction a quarter turn on, so the arc runs counterclockwise
    // about its normal.
    minor = n.crossProduct(ref).normal() * arc.radius();
    theta0 = arc.startAng() - own.lowerBound();
  } else {
    const auto& arc = static_cast<const ZaGeEllipArc3d&>(c);
    center = arc.center();
    major = arc.majorAxis().normal() * arc.majorRadius();
    minor = arc.minorAxis().normal() * arc.minorRadius();
    theta0 = arc.startAng() - own.lowerBound();
  }
  // Stays null, and is returned so, if the builder refuses the angles.
  ZaGeNurbCurve3d* out = nullptr;
  ZaGeNurbsBuilder::createEllipticalArc3d(center, major, minor, theta0 + lo, theta0 + hi, out, tol, false, 0);
  return out;
}

// The arc interpolated in its own parameter, with the tolerance raised to
// what double precision allows for its size.
ZaGeNurbCurve3d* arcInOwnParameter(const ZaGeCurve3d& c, const ZaGeInterval& range, const ZaGeTol& tol) {
  double r = 0.0, a0 = 0.0, a1 = 0.0;
  if (c.type() == ZaGe::kCircArc3d) {
    const auto& arc = static_cast<const ZaGeCircArc3d&>(c);
    r = std::fabs(arc.radius());
    a0 = arc.startAng();
    a1 = arc.endAng();
  } else {
    const auto& arc = static_cast<const ZaGeEllipArc3d&>(c);
    r = std::max(std::fabs(arc.majorRadius()), std::fabs(arc.minorRadius()));
    a0 = arc.startAng();
    a1 = arc.endAng();
  }
  // Larger angles lose more digits in the evaluation, so the biggest of the range and both end
  // angles picks the error factor.
  const double m = std::max({range.isBounded() ? range.length() : -1.0, std::fabs(a0), std::fabs(a1)});
  const double d = r * (m < M_PI ? 1.1e-14 : 1.1e-13);
  // A tolerance below the rounding error could not be met, and the spans would be halved until the
  // interpolation fails. With r = 1e6 and m = 6.28, d is 1.1e-7 and replaces a tolerance of 1e-10.
  const ZaGeTol used = d > tol.equalPoint() || d > tol.equalVector() ? ZaGeTol(d) : tol;
  return ZaGeNurbsBuilder::interpolate(&c, range, used, false, false);
}

// Keeps the polyline's parameters: the cut ends and the knots strictly between them become the
// vertices. Knots 0, 1, 2, 3 cut to [0.5, 2.5] give {0.5,0.5,1,2,2.5,2.5} with 4 points.
ZaGeNurbCurve3d* polylineForm(const ZaGePolyline3d& c, double lo, double hi) {
  std::vector<double> params;
  if (c.numKnots() >= 2) {
    params.push_back(lo);
    for (int i = 0; i < c.numKnots(); ++i) {
      if (c.knotAt(i) > lo && c.knotAt(i) < hi) params.push_back(c.knotAt(i));
    }
    params.push_back(hi);
  }
  // A polyline without a usable range yields a default curve, not null.
  if (params.size() < 2) return new ZaGeNurbCurve3d();
  ZaGeKnotVector knots;
  ZaGePoint3dArray points;
  knots.append(lo);
  for (double t : params) {
    knots.append(t);
    points.append(c.evalPoint(t));
  }
  knots.append(hi);
  return new ZaGeNurbCurve3d(1, knots, points);
}

}  // namespace za_ge_nurbs_convert_detail

using namespace za_ge_nurbs_convert_detail;

namespace za_ge_nurbs_convert_detail {

ZaGeNurbCurve3d* interpolateCurve3d(const ZaGeCurve3d* curve, const ZaGeInterval& interval, const ZaGeTol& tol,
                                    bool ignorePrecision) {
  if (curve == nullptr) return nullptr;
  const ZaGeInterval b = boundedInterval(*curve, interval);
  const double lo = b.lowerBound(), hi = b.upperBound();
  if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return nullptr;
  // The smallest width grows with the size of the parameters, since halving below their rounding
  // would no longer separate the ends.
  const double eps = tol.equalPoint(), minWidth = (std::fabs(lo) + std::fabs(hi) + 1.0) * 1e-12;
  std::vector<Sample> done, todo;
  // Pushed from the upper end down, so that the lowest parameter is on top. The last sample uses
  // hi itself, as the computed value could be off by rounding.
  for (int i = kStartSpans; i >= 0; --i) todo.push_back(sampleAt(*curve, i == kStartSpans ? hi : lo + (hi - lo) * i / kStartSpans));
  done.push_back(todo.back());
  todo.pop_back();
  int spans = kStartSpans;
  while (!todo.empty()) {
    const Sample& a = done.back();
    const Sample& next = todo.back();
    // A span too narrow to split is still accepted if the caller chose to ignore the precision.
    if (spanFits(*curve, a, next, eps) || (next.t - a.t < minWidth && ignorePrecision)) {
      done.push_back(next);
      todo.pop_back();
      continue;
    }
    if (next.t - a.t < minWidth || ++spans > kMaxSpans) return nullptr;
    // The midpoint goes on top, so the left half is tested next and the sample at the right end is
    // used again. It is computed before the push, which may move the storage that next refers to.
    todo.push_back(sampleAt(*curve, (a.t + next.t) * 0.5));
  }
  ZaGePoint3dArray points;
  ZaGeVector3dArray tangents;
  ZaGeDoubleArray params;
  for (const Sample& s : done) {
    points.append(s.p);
    tangents.append(s.d);
    params.append(s.t);
  }
  auto out = std::make_unique<ZaGeNurbCurve3d>();
  const double knotTol = (std::max(std::fabs(lo), std::fabs(hi)) + 1.0) * 1e-14;
  // The samples at the span ends are enough to define the cubic, as each holds a point and a
  // derivative.
  if (!out->nurbImpl().set(points, tangents, params, knotTol)) return nullptr;
  return out.release();
}

// The parameters strictly inside [L, U] at which the curve's tangent jumps,
// ascending; empty when they are not in order.
std::vector<double> tangentBreaks(const ZaGeCurve3d& curve, const ZaGeInterval& b) {
  ZaArray<ZaGeInterval> D;
  ZaGeLimitUtils::getCurveDiscontinuities(D, 1, &curve, 1e-6, true);
  const double L = b.lowerBound(), U = b.upperBound(), T = b.tolerance();
  std::vector<double> out;
  for (unsigned k = 0; k < D.length(); ++k) {
    // A break counts only when its interval has shrunk to a point; wider intervals are passed
    // over.
    if (!D[k].isBounded() || std::fabs(D[k].upperBound() - D[k].lowerBound()) > 1e-10) continue;
    const double m = (D[k].lowerBound() + D[k].upperBound()) * 0.5;
    // A break at either end of the range would make a piece of no length.
    if (m < L - T || m > U + T || std::fabs(m - L) <= 1e-10 || std::fabs(m - U) <= 1e-10) continue;
    // Breaks out of order or closer than 1e-10 to the one before discard the whole list, and the
    // caller then interpolates without splitting.
    if (!out.empty() && !(m > out.back() + 1e-10)) return {};
    out.push_back(m);
  }
  return out;
}

// Cubic pieces between the breaks joined into one curve: a knot of
// multiplicity 3 and one shared control point at every joint.
ZaGeNurbCurve3d* interpolateWithDiscontinuities(const ZaGeCurve3d* curve, const ZaGeInterval& interval,
                                                const ZaGeTol& tol, bool ignorePrecision) {
  // Interpolates each stretch between two breaks on its own, so that no cubic has to follow a
  // corner, and merges the knots and points directly. One failing piece makes the whole result
  // null.
  if (curve == nullptr) return nullptr;
  const ZaGeInterval b = boundedInterval(*curve, interval);
  const std::vector<double> cuts = tangentBreaks(*curve, b);
  if (cuts.empty()) return interpolateCurve3d(curve, interval, tol, ignorePrecision);
  std::vector<double> ends = {b.lowerBound()};
  ends.insert(ends.end(), cuts.begin(), cuts.end());
  ends.push_back(b.upperBound());
  ZaGeKnotVector knots;
  ZaGePoint3dArray points;
  for (size_t k = 0; k + 1 < ends.size(); ++k) {
    std::unique_ptr<ZaGeNurbCurve3d> piece(
        interpolateCurve3d(curve, ZaGeInterval(ends[k], ends[k + 1], 1e-12), tol, ignorePrecision));
    if (!piece) return nullptr;
    const int nk = piece->numKnots(), np = piece->numControlPoints();
    if (k == 0) {
      // The first piece alone brings its start knots and first point; later ones share those of
      // the piece before.
      for (int i = 0; i < 4; ++i) knots.append(piece->knotAt(i));
      points.append(piece->controlPointAt(0));
    }
    for (int i = 1; i < np; ++i) points.append(piece->controlPointAt(i));
    // Leaving out the first four knots and the last one gives each joint multiplicity 3. Single
    // spans over [0, 1] and [1, 2] would give {0,0,0,0,1,1,1,2,2,2,2}, and only the final piece
    // adds its last knot.
    for (int i = 4; i <= nk - 2; ++i) knots.append(piece->knotAt(i));
    if (k + 2 == ends.size()) knots.append(piece->knotAt(nk - 1));
  }
  knots.setTolerance((std::max(std::fabs(ends.back()), std::fabs(ends.front())) + 1.0) * 1e-14);
  // The degree follows from the counts: 11 knots and 7 points give 3.
  return new ZaGeNurbCurve3d(knots.length() - int(points.length()) - 1, knots, points);
}

}  // namespace za_ge_nurbs_convert_detail

// Chooses between one smooth fit and a fit split at tangent breaks. The caller owns the result and
// must expect null.
ZaGeNurbCurve3d* ZaGeNurbsBuilder::interpolate(const ZaGeCurve3d* curve, const ZaGeInterval& interval,
                                               const ZaGeTol& tol, bool splitAtDiscontinuities,
                                               bool ignorePrecision) {
  return splitAtDiscontinuities ? interpolateWithDiscontinuities(curve, interval, tol, ignorePrecision)
                                : interpolateCurve3d(curve, interval, tol, ignorePrecision);
}

namespace za_ge_nurbs_convert_detail {

// Converts the pieces touched by the range one by one and joins them in order. With same, each is
// interpolated in the composite's global parameter; without it, each takes its own exact form if
// it has one.
ZaGeNurbCurve3d* convertComposite(const ZaGeCompositeCurve3d& comp, const ZaGeInterval& range,
                                  const ZaGeInterval& asked, const ZaGeTol& tol, bool same) {
  // The requested range must lie within the composite, as shown by clipping having left it
  // unchanged; a larger one throws instead of returning null.
  if (!range.isEqualAtLower(asked.lowerBound()) || !range.isEqualAtUpper(asked.upperBound())) {
    throw ZaError(eNotImplementedYet);
  }
  const auto& list = comp.getCurveList();
  if (list.isEmpty()) return nullptr;
  int i0 = 0, i1 = 0;
  const double p0 = comp.globalToLocalParam(range.lowerBound(), i0);
  const double p1 = comp.globalToLocalParam(range.upperBound(), i1);
  std::unique_ptr<ZaGeNurbCurve3d> result;
  for (int i = i0; i <= i1; ++i) {
    const ZaGeCurve3d& piece = *list[unsigned(i)];
    ZaGeInterval j;
    piece.getInterval(j);
    // Only the first and last pieces are cut. If the range lies within one piece, both cuts apply
    // to it.
    if (i == i0) j.setLower(p0);
    if (i == i1) j.setUpper(p1);
    std::unique_ptr<ZaGeNurbCurve3d> part;
    if (same) {
      const ZaGeInterval g(comp.localToGlobalParam(j.lowerBound(), i), comp.localToGlobalParam(j.upperBound(), i));
      // A leading piece with almost no parameter length and coinciding ends could not be
      // interpolated, so it is skipped.
      if (!result && g.length() < 1e-12 && comp.evalPoint(g.lowerBound()).isEqualTo(comp.evalPoint(g.upperBound()), tol)) {
        continue;
      }
      part.reset(ZaGeNurbsBuilder::interpolate(&comp, g, tol, false, false));
      // Each interpolation is off by up to the tolerance, so the start is moved onto the end so
      // far, which the join requires to coincide.
      if (part && result) part->setControlPointAt(0, result->endPoint());
    } else {
      part.reset(ZaGeNurbsBuilder::convert(&piece, j, tol, false));
    }
    if (!part) return nullptr;
    if (!result) {
      result = std::move(part);
      continue;
    }
    result->joinWith(*part, tol);
    // The interval is widened to the full knot range, so that the next join begins at the true end
    // of the curve.
    result->setInterval(knotRange(*result));
  }
  return result.release();
}

}  // namespace za_ge_nurbs_convert_detail

// Clips the request to the curve's own interval and picks a method by type. Null means no curve,
// no overlap or a failed conversion; otherwise the caller owns the result.
ZaGeNurbCurve3d* ZaGeNurbsBuilder::convert(const ZaGeCurve3d* curve, const ZaGeInterval& interval,
                                           const ZaGeTol& tol, bool same) {
  if (curve == nullptr) return nullptr;
  ZaGeInterval own, range;
  curve->getInterval(own);
  if (!own.intersectWith(interval, range)) return nullptr;
  const double lo = range.lowerBound(), hi = range.upperBound();
  switch (curve->type()) {
    case ZaGe::kNurbCurve3d: {
      // The copy keeps its knots and control points and only its interval is narrowed, so the data
      // outside the range remain.
      auto* copy = new ZaGeNurbCurve3d(static_cast<const ZaGeNurbCurve3d&>(*curve));
      copy->setInterval(range);
      return copy;
    }
    case ZaGe::kLineSeg3d: {
      ZaGeNurbCurve3d* out = nullptr;
      createLineSegment3d(curve->evalPoint(lo), curve->evalPoint(hi), out, lo, hi);
      return out;
    }
    case ZaGe::kPolyline3d:
      return polylineForm(static_cast<const ZaGePolyline3d&>(*curve), lo, hi);
    case ZaGe::kCompositeCrv3d:
      return convertComposite(static_cast<const ZaGeCompositeCurve3d&>(*curve), range, interval, tol, same);
    case ZaGe::kCircArc3d:
    case ZaGe::kEllipArc3d:
      // The exact form differs from the arc in speed between the span ends, so keeping the
      // parameter calls for an interpolation.
      return same ? arcInOwnParameter(*curve, range, tol) : exactArc(*curve, lo, hi, tol);
    default:
      return interpolate(curve, range, tol, false, false);
  }
}

ZaGeNurbCurve3d* ZaGeNurbsBuilder::convert(const ZaGeCurve3d* curve, const ZaGeTol& tol, bool same) {
  if (curve == nullptr) return nullptr;
  ZaGeInterval own;
  curve->getInterval(own);
  return convert(curve, own, tol, same);
}

// Copies a 2D NURBS curve directly; other curves are lifted to 3D, converted there and flattened
// again, so both dimensions share one set of rules.
ZaGeNurbCurve2d* ZaGeNurbsBuilder::convert(const ZaGeCurve2d* curve, const ZaGeInterval& interval,
                                           const ZaGeTol& tol, bool same) {
  if (curve == nullptr) return nullptr;
  ZaGeInterval own, range;
  curve->getInterval(own);
  if (!own.intersectWith(interval, range)) return nullptr;
  if (curve->type() == ZaGe::kNurbCurve2d) {
    auto copy = std::make_unique<ZaGeNurbCurve2d>(static_cast<const ZaGeNurbCurve2d&>(*curve));
    copy->setInterval(range);
    if (range.isBounded() && (range.lowerBound() > copy->startParam() || range.upperBound() < copy->endParam())) {
      copy->hardTrimByParams(range.lowerBound(), range.upperBound());
    }
    return copy.release();
  }
  std::unique_ptr<ZaGeEntity3d> lifted(curve->convertTo3d());
  // The lifted entity must be a curve before the cast below is allowed.
  if (!lifted || !lifted->isKindOf(ZaGe::kCurve3d)) return nullptr;
  std::unique_ptr<ZaGeNurbCurve3d> nurb(convert(static_cast<const ZaGeCurve3d*>(lifted.get()), range, tol, same));
  if (!nurb) return nullptr;
  int degree = 0;
  bool rational = false, periodic = false;
  ZaGeKnotVector knots;
  ZaGePoint3dArray points;
  ZaGeDoubleArray weights;
  nurb->getDefinitionData(degree, rational, periodic, knots, points, weights);
  ZaGePoint2dArray flat;
  // Dropping z does not disturb knots and weights, which carry over unchanged.
  for (const ZaGePoint3d& p : points) flat.append(ZaGePoint2d(p.x, p.y));
  auto out = std::make_unique<ZaGeNurbCurve2d>(degree, knots, flat, weights, periodic);
  ZaGeInterval nurbRange;
  nurb->getInterval(nurbRange);
  // The definition data hold no interval, and that of the 3D result can be narrower than its
  // knots, so it is carried over separately.
  out->setInterval(nurbRange);
  return out.release();
}

ZaGeNurbCurve2d* ZaGeNurbsBuilder::convert(const ZaGeCurve2d* curve, const ZaGeTol& tol, bool same) {
  if (curve == nullptr) return nullptr;
  ZaGeInterval own;
  curve->getInterval(own);
  return convert(curve, own, tol, same);
}

// Forwards to the builder, so the caller owns the result and has to check for null.
ZaGeNurbCurve3d* ZaGeNurbCurve3d::convertFrom(const ZaGeCurve3d* source, const ZaGeInterval& range,
                                              const ZaGeTol& tol, bool same) {
  return ZaGeNurbsBuilder::convert(source, range, tol, same);
}

ZaGeNurbCurve3d* ZaGeNurbCurve3d::convertFrom(const ZaGeCurve3d* source, const ZaGeTol& tol, bool same) {
  return ZaGeNurbsBuilder::convert(source, tol, same);
}

ZaGeNurbCurve2d* ZaGeNurbCurve2d::convertFrom(const ZaGeCurve2d* source, const ZaGeInterval& range,
                                              const ZaGeTol& tol, bool same) {
  return ZaGeNurbsBuilder::convert(source, range, tol, same);
}

ZaGeNurbCurve2d* ZaGeNurbCurve2d::convertFrom(const ZaGeCurve2d* source, const ZaGeTol& tol, bool same) {
  return ZaGeNurbsBuilder::convert(source, tol, same);
}
