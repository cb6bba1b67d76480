// Known meeting points of the numeric curve-curve search: special points of
// each curve (range ends, knots, further passes through them) that lie on
// the other curve, grouped per 3D point and handed to the search.
#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/intersect/ZaGeCurveSelfIntersectionDetector.h"
#include "geometry/intersect/ZaGeCurvesGenericIntersector.h"
#include "geometry/intersect/ZaGeCurvesGenericIntersectorInitializer.h"
#include "intersect/ZaGeCurvesIntersectorDetail.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace za_ge_generic_cc_points_detail {

// Turns notable parameters of each curve into records of points that also lie on the other curve.
// collectSpecialPoints runs specialPointsOf and then crossStep for one curve after the other;
// handOver must come last, since the second pass may still add parameters to records made in the
// first. The records live in m_points, where addInheritedPoint merges parameter pairs that meet at
// one 3D point. Repeated passes of a curve through a point come from fullParamOf and
// removeNeighborhood working in turn: one projects the point, the other cuts away the stretch
// around the hit.
constexpr int kMaxWalkSteps = 2000;

ZaGeInterval asWorkInterval(const ZaGeRange& r) { return za_ge_curves_intersector_detail::toInterval(r); }

bool inBox(const ZaGeExtents3d& box, const ZaGePoint3d& p, double eq) {
  const ZaGePoint3d &lo = box.minPoint(), &hi = box.maxPoint();
  return lo.x - eq <= p.x && p.x <= hi.x + eq && lo.y - eq <= p.y && p.y <= hi.y + eq && lo.z - eq <= p.z &&
         p.z <= hi.z + eq;
}

double speedOf(const ZaGeCurve3d& c, double t) {
  ZaGeVector3dArray d;
  c.evalPoint(t, 1, d);
  return d.isEmpty() ? 0.0 : d[0].length();
}

// The next parameter of a walk on a NURBS curve: an arc-length step through
// the derivative, never below 1.01 times the knot or parameter tolerance;
// a zero derivative jumps to the next knot.
double nurbsStep(const ZaGeNurbCurve3d& c, double t, double dir, double step, const ZaGeInterval& I,
                 double paramTol) {
  const ZaGeKnotVector& K = c.knots();
  const double kt = K.tolerance();
  for (int guard = 0; guard < K.length() + 2; ++guard) {
    double near = 1e300;
    for (int k = 0; k < K.length(); ++k) near = std::min(near, std::fabs(t - K[k]));
    const bool onKnot = near <= kt;
    // On a knot the derivative is taken slightly further along the walk, so that the speed belongs
    // to the span about to be entered and not to the one just left.
    const double probe = onKnot ? t + dir * 1.01 * kt : t;
    if (dir < 0 ? !(probe > I.lowerBound()) : !(probe < I.upperBound())) {
      return dir < 0 ? I.lowerBound() : I.upperBound();
    }
    const double speed = speedOf(c, probe);
    if (speed != 0.0 && std::isfinite(speed)) {
      // Arc length divided by speed gives the parameter step: 0.002 at speed 4 gives 0.0005. If
      // the larger tolerance is 0.001, that is too short to get clear of t, and 0.00101 is used.
      double dt = step / speed;
      const double m = std::max(kt, paramTol);
      if (m > dt) dt = 1.01 * m;
      return t + dir * dt;
    }
    // While next equals t no knot further along has been found. If that is still so after the
    // loop, the unchanged t is returned and the caller takes it as a stalled walk.
    double next = t;
    for (int k = 0; k < K.length(); ++k) {
      const bool beyond = dir < 0 ? K[k] < t - kt : K[k] > t + kt;
      if (beyond && (next == t || (dir < 0 ? K[k] > next : K[k] < next))) next = K[k];
    }
    if (next == t) return t;
    t = next;
  }
  return t;
}

}  // namespace za_ge_generic_cc_points_detail

using namespace za_ge_generic_cc_points_detail;

// Only parameters are compared, because a curve may pass one point at several parameters and each
// pass must stay in the list. The first entry wins with its isInternal flag, so the range ends
// have to be added before knots that fall within tolerance of them.
void ZaGeCurvesGenericIntersectorInitializer::addUniqueSpecialPoint(SpecialPoints& list, const ZaGePoint3d& point,
                                                                    double param, bool isInternal,
                                                                    double paramTol) const {
  for (unsigned k = 0; k < list.length(); ++k) {
    const double d = param - list[k].param;
    if (-paramTol <= d && d <= paramTol) return;
  }
  list.append(SpecialPoint{point, param, isInternal});
}

// A record at p that holds both parameters makes the pair a duplicate, one that holds a single one
// is a candidate for taking the other, and one that holds neither is passed over. Two records may
// therefore share a 3D point.
void ZaGeCurvesGenericIntersectorInitializer::addInheritedPoint(double param0, double param1, const ZaGePoint3d& p,
                                                                bool isInternal, bool addToIntersector) {
  ZaGeCurvesPoint* target = nullptr;
  ZaArray<std::pair<ZaGeCurvesPoint*, int>> candidates;
  for (unsigned k = 0; k < m_points.length(); ++k) {
    ZaGeCurvesPoint* r = m_points[k];
    if (!r->point.isEqualTo(p, m_tol)) continue;
    const double want[2] = {param0, param1};
    bool found[2] = {false, false};
    for (int s = 0; s < 2; ++s) {
      for (unsigned j = 0; j < r->curveParams[s].length(); ++j) {
        if (std::fabs(r->curveParams[s][j] - want[s]) < m_paramTol[s]) found[s] = true;
      }
    }
    if (found[0] && found[1]) return;
    if (!found[0] && !found[1]) continue;
    // The stored index names the curve whose parameter is missing. With a record of {0.0} and
    // {2.0} and the new pair (0.0, 5.0), curve 0 matches, so the index is 1 and 5.0 joins the list
    // of curve 1.
    candidates.append({r, found[0] ? 1 : 0});
    if (!m_detectSelfIntersections) break;
  }
  for (unsigned k = 0; k < candidates.length() && !target; ++k) {
    const int b = candidates[k].second;
    bool ok = !m_detectSelfIntersections;
    if (!ok) {
      ZaGePoint3d s, e;
      // When self-intersections count, a further parameter is merged only if curve b is closed and
      // p is its seam, where start and end are one place. A different pass through p gets its own
      // record.
      ok = m_curves[b]->isClosed(m_tol) && m_curves[b]->hasStartPoint(s) && m_curves[b]->hasEndPoint(e) &&
           s.isEqualTo(p, m_tol) && e.isEqualTo(p, m_tol);
    }
    if (!ok) continue;
    target = candidates[k].first;
    target->curveParams[b].append(b == 1 ? param1 : param0);
  }
  if (!target) {
    target = new ZaGeCurvesPoint();
    target->curveParams[0].append(param0);
    target->curveParams[1].append(param1);
    target->point = p;
    target->isInternal = isInternal;
    m_points.append(target);
  }
  if (addToIntersector) m_intersector.addInheritedPoint(param0, param1, p, target);
}

void ZaGeCurvesGenericIntersectorInitializer::specialPointsOf(int i, SpecialPoints& S) {
  const ZaGeCurve3d& c = *m_curves[i];
  const ZaGeRange& w = m_work[i];
  addUniqueSpecialPoint(S, c.evalPoint(w.lower), w.lower, false, m_paramTol[i]);
  addUniqueSpecialPoint(S, c.evalPoint(w.upper), w.upper, false, m_paramTol[i]);
  if (c.type() != ZaGe::kNurbCurve3d) return;
  ZaArray<double> knots;
  static_cast<const ZaGeNurbCurve3d&>(c).knots().getDistinctKnots(knots);
  for (unsigned k = 0; k < knots.length(); ++k) {
    const double t = knots[k];
    if (t < w.lower || t > w.upper || t == S[0].param || t == S[1].param) continue;
    addUniqueSpecialPoint(S, c.evalPoint(t), t, true, m_paramTol[i]);
  }
  if (!m_detectSelfIntersections) return;
  addSelfIntersectionPoints(i, S);
  if (!m_canSelfIntersect[i]) return;
  // The count is fixed before the loop: passes found below are appended to S, but they repeat
  // points already being handled and need no search of their own.
  const unsigned n = S.length();
  const ZaGeInterval I = asWorkInterval(w);
  for (unsigned k = 0; k < n; ++k) {
    const SpecialPoint s = S[k];
    if (!inBox(m_boxes[i], s.point, m_tol.equalPoint())) continue;
    const ZaArray<ZaGeInterval> J = removeNeighborhood(s.param, s.point, I, &c, m_tol, m_paramTol[i]);
    for (unsigned j = 0; j < J.length(); ++j) {
      const ZaArray<double> ts = fullParamOf(s.point, &c, J[j], m_tol, m_paramTol[i]);
      for (unsigned q = 0; q < ts.length(); ++q) addUniqueSpecialPoint(S, s.point, ts[q], true, m_paramTol[i]);
    }
  }
}

// Whether the NURBS curve i meets itself, and the points where it does
// between consecutive special points as further special points.
void ZaGeCurvesGenericIntersectorInitializer::addSelfIntersectionPoints(int i, SpecialPoints& S) {
  const ZaGeCurve3d& c = *m_curves[i];
  const int degree = static_cast<const ZaGeNurbCurve3d&>(c).degree();
  // A curve of degree one with no special points besides its ends has no corner and cannot meet
  // itself, so the detector is not run and the flag keeps its value.
  if (degree > 1 || S.length() > 2) {
    ZaGeCurveSelfIntersectionDetector3d any;
    any.setTolerance(m_tol);
    any.setCurve(&c, m_work[i]);
    any.setStopAtFirstFoundIntersection(true);
    any.run();
    m_canSelfIntersect[i] = !any.getSelfIntersections().isEmpty();
  }
  if (!m_canSelfIntersect[i] || degree <= 1) return;
  // The loop below pairs neighbours in parameter order. From here on the range ends need not be at
  // S[0] and S[1], so the knot loop in specialPointsOf, which reads them there, has to run
  // earlier.
  std::sort(S.begin(), S.end(), [](const SpecialPoint& a, const SpecialPoint& b) { return a.param < b.param; });
  const unsigned n = S.length();
  const double eq = m_tol.equalPoint();
  for (unsigned k = 0; k + 1 < n; ++k) {
    if (!(S[k + 1].param > S[k].param)) continue;
    ZaGeCurveSelfIntersectionDetector3d d;
    d.setTolerance(m_tol);
    d.setCurve(&c, ZaGeRange(S[k].param, S[k + 1].param));
    d.run();
    const auto& found = d.getSelfIntersections();
    for (unsigned r = 0; r < found.length(); ++r) {
      const auto& R = found[r];
      bool wide = false;
      for (unsigned j = 0; j < R.ranges.length(); ++j) {
        // With a tolerance of 0.001 the limit is 0.00201. A longer stretch is a self-overlap with
        // no single point to name, so the ends of its ranges become special points instead.
        wide = wide || c.length(R.ranges[j].lower, R.ranges[j].upper, ZaGeContext::gTol.equalPoint()) > 2.01 * eq;
      }
      if (!wide) {
        addUniqueSpecialPoint(S, R.point, R.params[0], true, m_paramTol[i]);
        addUniqueSpecialPoint(S, R.point, R.params[1], true, m_paramTol[i]);
        continue;
      }
      for (unsigned j = 0; j < R.ranges.length(); ++j) {
        for (double e : {R.ranges[j].lower, R.ranges[j].upper}) {
          addUniqueSpecialPoint(S, c.evalPoint(e), e, true, m_paramTol[i]);
        }
      }
    }
  }
}

void ZaGeCurvesGenericIntersectorInitializer::crossStep(int i, const SpecialPoints& S) {
  const int o = 1 - i;
  const ZaGeCurve3d& other = *m_curves[o];
  const ZaGeInterval io = asWorkInterval(m_work[o]);
  const double eq = m_tol.equalPoint();
  for (unsigned k = 0; k < S.length(); ++k) {
    const SpecialPoint& s = S[k];
    if (!inBox(m_boxes[o], s.point, eq)) continue;
    ZaArray<double> ts;
    if (!m_detectSelfIntersections || !m_canSelfIntersect[o]) {
      const double t = other.paramOf(s.point, &io, m_tol);
      if (other.evalPoint(t).distanceTo(s.point) <= eq) ts.append(t);
    } else {
      ts = fullParamOf(s.point, &other, io, m_tol, m_paramTol[o]);
    }
    for (unsigned j = 0; j < ts.length(); ++j) {
      // The pair is always in curve order, whichever curve the point came from: for i = 1, s.param
      // 0.4 and a hit at 2.5 it is (2.5, 0.4).
      addInheritedPoint(i == 0 ? s.param : ts[j], i == 0 ? ts[j] : s.param, s.point, s.isInternal, false);
    }
  }
}

// Emits the full product of both parameter lists, all pairs tied to the same record: two
// parameters on curve 0 and three on curve 1 give six inherited points and six entries in
// m_intersections.
void ZaGeCurvesGenericIntersectorInitializer::handOver() {
  for (unsigned k = 0; k < m_points.length(); ++k) {
    ZaGeCurvesPoint* r = m_points[k];
    for (unsigned a = 0; a < r->curveParams[0].length(); ++a) {
      for (unsigned b = 0; b < r->curveParams[1].length(); ++b) {
        const double u = r->curveParams[0][a], v = r->curveParams[1][b];
        m_intersector.addInheritedPoint(u, v, r->point, r);
        m_intersections.append(ZaGeCurvesIntersection().createPoint(u, v));
      }
    }
  }
}

void ZaGeCurvesGenericIntersectorInitializer::collectSpecialPoints() {
  // A range reaching past 1e99 counts as unbounded and has no usable ends; one such range on
  // either curve skips the collection for both.
  if (m_work[0].lower < -1e99 || m_work[0].upper > 1e99 || m_work[1].lower < -1e99 || m_work[1].upper > 1e99) {
    return;
  }
  for (int i = 0; i < 2; ++i) {
    SpecialPoints S;
    specialPointsOf(i, S);
    crossStep(i, S);
  }
  handOver();
}

// Walks away from t0 on each side until the curve is farther than the tolerance from P, and
// returns what lies beyond. With a tolerance of 0.001 the steps aim at lengths of 0.002, 0.004,
// 0.008 and so on. A side that reaches its bound while still near P adds no interval, so the
// result holds zero to two.
ZaArray<ZaGeInterval> ZaGeCurvesGenericIntersectorInitializer::removeNeighborhood(double t0, const ZaGePoint3d& P,
                                                                                   const ZaGeInterval& I,
                                                                                   const ZaGeCurve3d* curve,
                                                                                   const ZaGeTol& tol,
                                                                                   double paramTol) {
  ZaArray<ZaGeInterval> out;
  const double eq = tol.equalPoint();
  const bool nurbs = curve->type() == ZaGe::kNurbCurve3d;
  for (int side = 0; side < 2; ++side) {
    const double dir = side == 0 ? -1.0 : 1.0;
    double step = eq > 0.0 ? 2.0 * eq : 1e-10, prev = t0;
    for (int guard = 0; guard < kMaxWalkSteps; ++guard) {
      const double t = nurbs ? nurbsStep(*static_cast<const ZaGeNurbCurve3d*>(curve), prev, dir, step, I, paramTol)
                             : curve->paramAtLength(prev, step, side == 1, ZaGeContext::gTol.equalPoint());
      // The strict comparisons end the walk at the bound, on a step without progress and on a NaN.
      const bool advanced = side == 0 ? (I.lowerBound() < t && t < prev) : (prev < t && t < I.upperBound());
      if (!advanced || !std::isfinite(t)) break;
      if (P.distanceTo(curve->evalPoint(t)) > eq) {
        out.append(side == 0 ? ZaGeInterval(I.lowerBound(), t, I.tolerance())
                             : ZaGeInterval(t, I.upperBound(), I.tolerance()));
        break;
      }
      step *= 2.0;
      prev = t;
    }
  }
  return out;
}

ZaArray<double> ZaGeCurvesGenericIntersectorInitializer::fullParamOf(const ZaGePoint3d& P, const ZaGeCurve3d* curve,
                                                                     const ZaGeInterval& interval,
                                                                     const ZaGeTol& tol, double paramTol) {
  ZaArray<double> out;
  ZaArray<ZaGeInterval> W;
  W.append(interval);
  // W is a work list that grows while it is read: each hit adds up to two remainders around it.
  // The cap of 256 intervals bounds the work. Hits are returned in the order found, not sorted by
  // parameter.
  for (unsigned k = 0; k < W.length() && k < 256; ++k) {
    const ZaGeInterval J = W[k];
    const double t = curve->paramOf(P, &J, tol);
    const bool inLo = !J.isBoundedBelow() || t >= J.lowerBound() - J.tolerance();
    const bool inHi = !J.isBoundedAbove() || t <= J.upperBound() + J.tolerance();
    if (!inLo || !inHi || !(curve->evalPoint(t).distanceTo(P) <= tol.equalPoint())) continue;
    out.append(t);
    const ZaArray<ZaGeInterval> rest = removeNeighborhood(t, P, J, curve, tol, paramTol);
    for (unsigned j = 0; j < rest.length(); ++j) W.append(rest[j]);
  }
  return out;
}
