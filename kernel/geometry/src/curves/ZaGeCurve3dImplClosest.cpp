// Distances and closest points of the 3D curve implementation base: point to
// curve through the generic projection, curve to curve by a coarse 22 x 22
// sampling refined by Newton's method, and closest points along a direction
// through the curves' projections onto a plane.
#include <cmath>
#include <limits>
#include <memory>

#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeLinAlgUtils.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLinearEnt3dImpl.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/curves/ZaGePointEnt3d.h"
#include "geometry/curves/ZaGePointOnCurve3d.h"
#include "geometry/curves/ZaGeProjectionUtils.h"

namespace {

// Finds nearest points between a curve and a point, between two curves, and between either pair as
// seen along a direction. For two curves, each parameter span is set up, a straight curve may
// narrow its span or settle the answer, a coarse grid picks the best pair of samples, and Newton
// steps refine it inside a window around that pair. The result objects carry the parameters
// between these stages, so they must hold the seeds before refinement starts. The directional
// searches project onto a plane across the direction, solve there, and carry the answer back to
// the original curves.
constexpr int kSamples = 22;            // per curve in the coarse search
constexpr double kFar = 1e21;           // stands for an open end
constexpr int kMaxRefinements = 44;
constexpr int kMaxClampings = 4;

// The cast is unchecked and relies on a curve handle owning a curve implementation. The reference
// is borrowed from the handle and must not outlive it.
const ZaGeCurve3dImpl& implOf(const ZaGeCurve3d& curve) {
  return *static_cast<const ZaGeCurve3dImpl*>(ZaGeEntity3dImpl::getImpl(&curve));
}

// The searched parameter span of one curve.
struct Span {
  // Starts as the curve's own interval and is later overwritten by setWindow with the refinement
  // window. The bounds lo and hi keep describing the coarse span.
  ZaGeInterval interval;
  double lo = -kFar, hi = kFar;

  explicit Span(const ZaGeCurve3d& curve) {
    curve.getInterval(interval);
    if (interval.isBoundedBelow()) lo = interval.lowerBound();
    if (interval.isBoundedAbove()) hi = interval.upperBound();
  }
  // Twenty-two samples leave 21 gaps, so a span from 0 to 42 has a step of 2.
  double step() const { return (hi - lo) / (kSamples - 1); }
};

// kNone means the sampling must still run; kDone means both results are already set.
enum class Shortcut { kNone, kDone };

// Narrows the straight curve's span to the part facing the other curve's
// extents, or settles the answer at one of its ends when the other curve
// lies wholly beyond it.
Shortcut straightShortcut(const ZaGeCurve3d& line, const ZaGeCurve3d& other, Span& lineSpan,
                          const Span& otherSpan, ZaGePointOnCurve3d& onLine, ZaGePointOnCurve3d& onOther) {
  const ZaGeExtents3d ext = implOf(other).getGeomExtents(otherSpan.interval, nullptr);
  const ZaGeBoundBlock3d block(ext.minPoint(), ext.maxPoint());
  // The carrier line with the entity's own parametrisation, so that the
  // window is in the parameters of the line's interval.
  const auto& lineImpl = static_cast<const ZaGeLinearEnt3dImpl&>(implOf(line));
  const ZaGeLine3d full(lineImpl.pointAt(0.0), lineImpl.storedDirection());
  ZaGeInterval w;
  static_cast<const ZaGeLinearEnt3dImpl&>(implOf(full)).projectBlockTo(full, block, w, ZaGeContext::gTol);
  // The length is taken before the window is changed. A window from 2 to 5 has length 3 and grows
  // to -1 to 8, which leaves a margin around the part facing the other curve.
  const double len = w.length();
  w.set(w.lowerBound() - len, w.upperBound() + len);
  const ZaGeInterval& own = lineSpan.interval;
  ZaGeInterval cut;
  if (own.intersectWith(w, cut)) {
    lineSpan.lo = cut.lowerBound();
    lineSpan.hi = cut.upperBound();
    return Shortcut::kNone;
  }
  double t = 0.0;
  // With no overlap, the other curve's whole block projects beyond one end of the line, so that
  // end is the nearest line point for all of it. For a line from 0 to 10 and a window from 12 to
  // 15, t becomes 10. If neither comparison holds, the full search runs on the unchanged span.
  if (own.isBoundedBelow() && w.upperBound() < own.lowerBound()) t = own.lowerBound();
  else if (own.isBoundedAbove() && own.upperBound() < w.lowerBound()) t = own.upperBound();
  else return Shortcut::kNone;
  onLine.setParameter(t);
  // The line's side is fixed now, so a single point projection yields the partner.
  other.getClosestPointTo(line.evalPoint(t), onOther, ZaGeContext::gTol);
  return Shortcut::kDone;
}

// The coarse grid: 22 parameters per curve, each the previous plus the step
// (the unclamped values place the refinement windows).
struct Samples {
  double params[2][kSamples];
  double unclamped[2][kSamples];

  void fill(int k, const Span& span) {
    double t = span.lo;
    // The repeated additions can carry the last value slightly past hi. The capped copy is the one
    // evaluated, so no sample lies above the span.
    for (int i = 0; i < kSamples; ++i, t += span.step()) {
      unclamped[k][i] = t;
      params[k][i] = std::min(t, span.hi);
    }
  }
  // The strictly closest pair; the other curve's points are taken once.
  void closestPair(const ZaGeCurve3dImpl& first, const ZaGeCurve3d& second, int (&best)[2]) const {
    ZaGePoint3d points[kSamples];
    // Storing these points keeps the work at 22 evaluations per curve, although 484 pairs are
    // compared.
    for (int j = 0; j < kSamples; ++j) points[j] = second.evalPoint(params[1][j]);
    double bestDist = std::numeric_limits<double>::max();
    for (int i = 0; i < kSamples; ++i) {
      const ZaGePoint3d p = first.evalPoint(params[0][i]);
      for (int j = 0; j < kSamples; ++j) {
        const double d = (p - points[j]).lengthSqrd();
        // On a tie the earlier pair stays. If no distance compares as smaller, best keeps the
        // values the caller put in.
        if (d < bestDist) bestDist = d, best[0] = i, best[1] = j;
      }
    }
  }
};

// The window of the local refinement around the best sample `g`.
void setWindow(const ZaGeCurve3d& curve, Span& span, double g) {
  const double step = span.step();
  // The window reaches two steps below the sample and one above: with a step of 1 and g at 5 it
  // runs from 3 to 6.
  double lo = g - 2 * step, hi = g + step;
  double period = 0.0;
  if (curve.isPeriodic(period)) {
    // A periodic curve may be followed across its seam, so its window is not cut to the span, only
    // limited to one period.
    if (hi - lo > period) hi = lo + period;
  } else {
    lo = std::max(lo, span.lo);
    hi = std::min(hi, span.hi);
  }
  // From here on interval no longer holds the curve's own range, so anything needing that range
  // has to run earlier.
  span.interval.set(lo, hi);
}

// A result left on a window end gets its partner recomputed.
void fixWindowEnd(ZaGePointOnCurve3d& result, double bestSample, const ZaGeInterval& window,
                  const ZaGeCurve3d& otherCurve, ZaGePointOnCurve3d& otherResult, const ZaGeTol& tol) {
  double t = result.parameter();
  if (t <= -kFar || t >= kFar) result.setParameter(bestSample);
  // At a window end the Newton step was cut short, so the two points need not belong together.
  // Projecting this point onto the other curve restores a matching pair.
  if (t == window.lowerBound() || t == window.upperBound())
    otherCurve.getClosestPointTo(result.point(), otherResult, tol);
}

// Callers dereference pointers and cast right after their checks, so this must not return.
[[noreturn]] void modelingFailure() { throw ZaError(eGeneralModelingFailure); }

// MINIMAL VERSION of carrying a parameter back from a projection: where the
// parameter does not carry over, the curve point on the line through `q`
// along `dir` is found as the closest pair of the curve and that line; a
// line that misses the curve by more than equalPoint is a modeling failure.
void convertProjPoint(const ZaGeCurve3d& curve, const ZaGeEntity3d& projected, const ZaGePoint3d& q, double s,
                      const ZaGeVector3d& dir, ZaGePointOnCurve3d& result, const ZaGeTol& tol) {
  const ZaGe::EntityId kind = curve.type(), projKind = projected.type();
  const bool sameSmooth = kind == projKind && (kind == ZaGe::kCircArc3d || kind == ZaGe::kEllipArc3d ||
                                               kind == ZaGe::kNurbCurve3d);
  // In these cases the projection's parameter is taken over unchanged: a smooth kind that stays
  // the same kind, a linear entity, or a circle seen as an ellipse.
  if (sameSmooth || curve.isKindOf(ZaGe::kLinearEnt3d) ||
      (kind == ZaGe::kCircArc3d && projKind == ZaGe::kEllipArc3d)) {
    result.setParameter(s);
    return;
  }
  // The projection moved points along dir, so the curve point that landed on q lies on the line
  // through q in that direction.
  const ZaGeLine3d ray(q, dir);
  ZaGePointOnCurve3d onCurve, onLine;
  curve.getClosestPointTo(ray, onCurve, onLine, tol);
  // Written as a negated comparison so that a distance that is not a number also counts as a
  // failure.
  if (!(onCurve.point().distanceTo(onLine.point()) <= tol.equalPoint())) modelingFailure();
  result.setParameter(onCurve.parameter());
}

// The closest point of a projection to `p`, with its parameter (+inf for a
// point entity).
ZaGePoint3d closestOnProjection(const ZaGeEntity3d* projected, const ZaGePoint3d& p, double& s) {
  if (projected == nullptr) modelingFailure();
  s = std::numeric_limits<double>::infinity();
  if (projected->isKindOf(ZaGe::kPointEnt3d)) return static_cast<const ZaGePointEnt3d*>(projected)->point3d();
  if (!projected->isKindOf(ZaGe::kCurve3d)) modelingFailure();
  return static_cast<const ZaGeCurve3d*>(projected)->closestPointTo(p, s, nullptr);
}

// A projection direction must give the plane a normal.
bool validDirection(const ZaGeVector3d& dir) {
  if (!dir.isZeroLength(ZaGeContext::gTol)) return true;
  GE_ERROR(eInvalidInput);
  return false;
}

}  // namespace

// ---- point to curve ---------------------------------------------------------------

double ZaGeCurve3dImpl::distanceTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeTol& tol) const {
  return p.distanceTo(closestPointTo(curve, p, tol));
}

ZaGePoint3d ZaGeCurve3dImpl::closestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p,
                                            const ZaGeTol& tol) const {
  double param = 0.0;
  return closestPointTo(curve, p, param, nullptr, tol);
}

ZaGePoint3d ZaGeCurve3dImpl::closestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, double& param,
                                            const ZaGeInterval* range, const ZaGeTol& tol) const {
  return ZaGeProjectionUtils::closestPointToGeneric(curve, p, param, range, false, tol);
}

void ZaGeCurve3dImpl::getClosestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, ZaGePointOnCurve3d& result,
                                        const ZaGeTol& tol) const {
  double param = 0.0;
  // Only the parameter is used; the result object derives its point from the curve and that
  // parameter.
  closestPointTo(curve, p, param, nullptr, tol);
  result.setCurve(curve);
  result.setParameter(param);
}

// ---- curve to curve ---------------------------------------------------------------

ZaGePoint3d ZaGeCurve3dImpl::closestPointTo(const ZaGeCurve3d& curve, const ZaGeCurve3d& other,
                                            ZaGePoint3d& pointOnOther, const ZaGeTol& tol) const {
  ZaGePointOnCurve3d onThis, onOther;
  onThis.setCurve(curve);
  onOther.setCurve(other);
  getClosestPointTo(curve, other, onThis, onOther, tol);
  pointOnOther = other.evalPoint(onOther.parameter());
  // Evaluated on this object, so curve has to be the handle of this same implementation.
  return evalPoint(onThis.parameter());
}

double ZaGeCurve3dImpl::distanceTo(const ZaGeCurve3d& curve, const ZaGeCurve3d& other, const ZaGeTol& tol) const {
  ZaGePoint3d onOther;
  const ZaGePoint3d onThis = closestPointTo(curve, other, onOther, tol);
  return onThis.distanceTo(onOther);
}

void ZaGeCurve3dImpl::getClosestPointTo(const ZaGeCurve3d& curve, const ZaGeCurve3d& other,
                                        ZaGePointOnCurve3d& resultThis, ZaGePointOnCurve3d& resultOther,
                                        const ZaGeTol& tol) const {
  // A curve the caller has already attached is kept; only empty results are bound here.
  if (resultThis.curve() == nullptr) resultThis.setCurve(curve);
  if (resultOther.curve() == nullptr) resultOther.setCurve(other);
  // A composite curve takes the lead when only the other one is composite. The results are swapped
  // along with the curves, and the swapped call has the composite first, so it does not swap
  // again.
  if (other.isKindOf(ZaGe::kCompositeCrv3d) && !curve.isKindOf(ZaGe::kCompositeCrv3d)) {
    other.getClosestPointTo(curve, resultOther, resultThis, tol);
    return;
  }
  Span spans[2] = {Span(curve), Span(other)};
  const ZaGeCurve3d* curves[2] = {&curve, &other};
  ZaGePointOnCurve3d* results[2] = {&resultThis, &resultOther};
  // Index of the straight curve, or -1 if there is none. If both are linear the first is used, and
  // 1 - line is its partner.
  const int line = curve.isKindOf(ZaGe::kLinearEnt3d) ? 0 : other.isKindOf(ZaGe::kLinearEnt3d) ? 1 : -1;
  if (line >= 0 && straightShortcut(*curves[line], *curves[1 - line], spans[line], spans[1 - line],
                                    *results[line], *results[1 - line]) == Shortcut::kDone)
    return;

  Samples samples;
  // Sampling has to follow the shortcut, which may have narrowed lo and hi of the straight curve.
  for (int k = 0; k < 2; ++k) samples.fill(k, spans[k]);
  int best[2] = {0, 0};
  samples.closestPair(*this, other, best);
  for (int k = 0; k < 2; ++k) {
    // The result receives the capped sample as the seed for the refinement, while the window is
    // centred on the uncapped one.
    results[k]->setParameter(samples.params[k][best[k]]);
    setWindow(*curves[k], spans[k], samples.unclamped[k][best[k]]);
  }
  getLocalClosestPoints(other, resultThis, resultOther, &spans[0].interval, &spans[1].interval, tol);
  // The order matters: this call may replace resultOther, and the next one then judges the
  // replaced value against its window.
  fixWindowEnd(resultThis, samples.params[0][best[0]], spans[0].interval, other, resultOther, tol);
  fixWindowEnd(resultOther, samples.params[1][best[1]], spans[1].interval, curve, resultThis, tol);
}

// ---- local refinement -------------------------------------------------------------

void ZaGeCurve3dImpl::getLocalClosestPoints(const ZaGeCurve3d& other, ZaGePointOnCurve3d& approxThis,
                                            ZaGePointOnCurve3d& approxOther, const ZaGeInterval* rangeThis,
                                            const ZaGeInterval* rangeOther, const ZaGeTol& tol) const {
  const ZaGeCurve3dImpl& otherImpl = implOf(other);
  ZaGeInterval r1, r2;
  // A missing range means the curve's whole interval.
  if (rangeThis) r1 = *rangeThis; else getInterval(r1);
  if (rangeOther) r2 = *rangeOther; else otherImpl.getInterval(r2);
  // The incoming results are the starting guess and are overwritten at the end, so both need a
  // meaningful parameter on entry.
  double t1 = approxThis.parameter(), t2 = approxOther.parameter();
  const double e2 = tol.equalPoint() * tol.equalPoint();
  // Counted over all iterations and both curves together, not per step.
  int clampings = 0;
  const auto clamp = [&clampings](const ZaGeInterval& r, double t, double& d) {
    // Shortens a step that would reach or pass a bound. In the range 0 to 10 with t at 9 and a
    // step of 3, the sum 12 is too large and the step becomes 1. Landing exactly on a bound is
    // counted too.
    const double sum = t + d;
    if (r.isBoundedBelow() && sum <= r.lowerBound()) d = r.lowerBound() - t, ++clampings;
    if (r.isBoundedAbove() && sum >= r.upperBound()) d = r.upperBound() - t, ++clampings;
  };
  for (int iter = 0; iter < kMaxRefinements; ++iter) {
    ZaGeVector3d a[3], b[3];
    evaluate(t1, 2, a);
    otherImpl.evaluate(t2, 2, b);
    const ZaGeVector3d d = a[0] - b[0];
    // Newton's system for half the squared distance: m holds its second derivatives and rhs its
    // negated gradient. For the lines (t, 0, 0) and (0, t, 1) at parameters 3 and 2, m is the
    // identity and rhs is (-3, -2), so one step reaches the closest pair at 0 and 0.
    const double m[2][2] = {{a[1].lengthSqrd() + a[2].dotProduct(d), -a[1].dotProduct(b[1])},
                            {-a[1].dotProduct(b[1]), b[1].lengthSqrd() - b[2].dotProduct(d)}};
    const double rhs[2] = {-a[1].dotProduct(d), b[1].dotProduct(d)};
    double step[2] = {0.0, 0.0};
    ZaGeLinAlgUtils::PseudoSolveNxM_FullRank<2, 2>::run(m, rhs, step);
    clamp(r1, t1, step[0]);
    clamp(r2, t2, step[1]);
    // The fifth clamping ends the search before its step is applied, so t1 and t2 stay at the
    // values of the previous iteration.
    if (clampings > kMaxClampings) break;
    t1 += step[0];
    t2 += step[1];
    const ZaGePoint3d q1 = evalPoint(t1), q2 = otherImpl.evalPoint(t2);
    // Order 0 of evaluate is the position as a vector, so adding it to the origin gives the points
    // before the step.
    const ZaGePoint3d p1 = ZaGePoint3d::kOrigin + a[0], p2 = ZaGePoint3d::kOrigin + b[0];
    // Stops when this curve's old point already meets the other's new one, or, in the next test,
    // when both points moved by less than equalPoint. The new parameters are kept in both cases.
    if ((p1 - q2).lengthSqrd() < e2) break;
    if ((p1 - q1).lengthSqrd() < e2 && (p2 - q2).lengthSqrd() < e2) break;
  }
  // Reached after any exit from the loop; running out of iterations is not reported, and the last
  // parameters stand.
  approxThis.setParameter(t1);
  approxOther.setParameter(t2);
}

// ---- along a direction ------------------------------------------------------------

void ZaGeCurve3dImpl::getProjClosestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeVector3d& dir,
                                            ZaGePointOnCurve3d& result, const ZaGeTol& tol) const {
  // Attached before the direction is checked, so after a zero direction the result refers to the
  // curve but its parameter has not been set here.
  result.setCurve(curve);
  if (!validDirection(dir)) return;
  // The plane passes through p, so p is its own projection and distances in the plane are those
  // measured across dir.
  const std::unique_ptr<ZaGeEntity3d> projected(orthoProject(ZaGePlane(p, dir), tol));
  double s = 0.0;
  const ZaGePoint3d q = closestOnProjection(projected.get(), p, s);
  convertProjPoint(curve, *projected, q, s, dir, result, tol);
}

void ZaGeCurve3dImpl::getProjClosestPointTo(const ZaGeCurve3d& curve, const ZaGeCurve3d& other,
                                            const ZaGeVector3d& dir, ZaGePointOnCurve3d& resultThis,
                                            ZaGePointOnCurve3d& resultOther, const ZaGeTol& tol) const {
  resultThis.setCurve(curve);
  resultOther.setCurve(other);
  if (!validDirection(dir)) return;
  // Shifting the plane along its normal does not change distances within it, so the origin serves
  // for both curves.
  const ZaGePlane plane(ZaGePoint3d::kOrigin, dir);
  const std::unique_ptr<ZaGeEntity3d> proj1(orthoProject(plane, tol));
  const std::unique_ptr<ZaGeEntity3d> proj2(other.orthoProject(plane, tol));
  if (!proj1 || !proj2) modelingFailure();
  const bool curve1 = proj1->isKindOf(ZaGe::kCurve3d), curve2 = proj2->isKindOf(ZaGe::kCurve3d);
  const bool point1 = proj1->isKindOf(ZaGe::kPointEnt3d), point2 = proj2->isKindOf(ZaGe::kPointEnt3d);
  // The branches below cast without further tests and depend on each projection being a curve or a
  // point.
  if (!(curve1 || point1) || !(curve2 || point2)) modelingFailure();
  // A side that projects to a point has no parameter on its projection and keeps infinity.
  double s1 = std::numeric_limits<double>::infinity(), s2 = s1;
  ZaGePoint3d q1, q2;
  if (curve1 && curve2) {
    ZaGePointOnCurve3d on1, on2;
    static_cast<const ZaGeCurve3d&>(*proj1).getClosestPointTo(static_cast<const ZaGeCurve3d&>(*proj2), on1, on2,
                                                              tol);
    q1 = on1.point(), s1 = on1.parameter();
    q2 = on2.point(), s2 = on2.parameter();
  } else if (curve1) {
    // A point projection is its own nearest point, so only the curve on the other side has to be
    // searched.
    q2 = static_cast<const ZaGePointEnt3d&>(*proj2).point3d();
    q1 = closestOnProjection(proj1.get(), q2, s1);
  } else if (curve2) {
    q1 = static_cast<const ZaGePointEnt3d&>(*proj1).point3d();
    q2 = closestOnProjection(proj2.get(), q1, s2);
  } else {
    q1 = static_cast<const ZaGePointEnt3d&>(*proj1).point3d();
    q2 = static_cast<const ZaGePointEnt3d&>(*proj2).point3d();
  }
  // q1 and q2 lie in the plane; this step turns them into parameters on the original curves.
  convertProjPoint(curve, *proj1, q1, s1, dir, resultThis, tol);
  convertProjPoint(other, *proj2, q2, s2, dir, resultOther, tol);
}

ZaGePoint3d ZaGeCurve3dImpl::projClosestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p,
                                                const ZaGeVector3d& dir, const ZaGeTol& tol) const {
  ZaGePointOnCurve3d result;
  getProjClosestPointTo(curve, p, dir, result, tol);
  // The point lies on the curve itself, not on its projection.
  return result.point();
}

ZaGePoint3d ZaGeCurve3dImpl::projClosestPointTo(const ZaGeCurve3d& curve, const ZaGeCurve3d& other,
                                                const ZaGeVector3d& dir, ZaGePoint3d& pointOnOther,
                                                const ZaGeTol& tol) const {
  ZaGePointOnCurve3d onThis, onOther;
  getProjClosestPointTo(curve, other, dir, onThis, onOther, tol);
  pointOnOther = onOther.point();
  return onThis.point();
}
