// Repair of over-multiple knots of NURBS curves: surplus end knots and
// interior knots of full multiplicity lose their knots together with the
// control points (and weights) that belong to them.
#include <algorithm>
#include <cmath>

#include "geometry/basics/ZaGeContext.h"
#include "geometry/nurbs/ZaGeLightNurbsUtils.h"

namespace {

// The result is never below the global point tolerance; the knot tolerance, or its square root for
// kSqrtChord, can only widen it.
double pointTolerance(double knotTol, ZaGe::ZaGeKnotParameterization param) {
  const double global = ZaGeContext::gTol.equalPoint();
  double t = global;
  if (param == ZaGe::kChord) t = knotTol;
  if (param == ZaGe::kSqrtChord) t = std::sqrt(knotTol);
  return std::max(t, global);
}

// Removes knot `k`, point `i` and (when present) weight `i`.
void removeAt(ZaGeKnotVector& knots, int k, ZaGePoint3dArray& points, ZaGeDoubleArray& weights, int i) {
  knots.removeAt(k);
  points.removeAt(unsigned(i));
  if (!weights.isEmpty()) weights.removeAt(unsigned(i));
}

// Both tests are strict, so after one more removal at least 2p + 2 knots and p + 1 points remain,
// the least a clamped curve needs.
bool canShrink(const ZaGeKnotVector& knots, const ZaGePoint3dArray& points, int p) {
  return knots.length() > 2 * p + 2 && int(points.length()) > p + 1;
}

// Bezier data whose domain is shorter than the knot tolerance get a tolerance
// of half the domain; true when the data were a Bezier segment.
bool fixShortBezier(int p, ZaGeKnotVector& knots, const ZaGePoint3dArray& points) {
  const double tol = knots.tolerance();
  if (knots.length() != 2 * p + 2 || int(points.length()) != p + 1 ||
      !ZaGeLightNurbsUtils::isKnotsClamped(geConstView(knots.getArray()), p, tol)) {
    return false;
  }
  const double len = std::fabs(knots[p + 1] - knots[p]);
  if (len > tol) return true;
  if ((points.first() - points.last()).lengthSqrd() == 0.0) GE_ERROR(eInvalidInput);
  if (len * 0.5 == 0.0) {
    GE_ERROR(eInvalidInput);
    return true;  // a zero tolerance would make every knot distinct
  }
  // Half the domain is below the distance between the two end knots, so they count as distinct
  // again: a domain of 1e-12 gets a tolerance of 5e-13.
  knots.setTolerance(len * 0.5);
  return true;
}

void fixStart(int p, ZaGeKnotVector& knots, ZaGePoint3dArray& points, ZaGeDoubleArray& weights) {
  int span = 0, mult = 0;
  const double start = knots[p];
  ZaGeLightNurbsUtils::findSpanMult(start, p, geConstView(knots.getArray()), span, mult, knots.tolerance());
  // Knots lying before the run of start knots are surplus as well, so span + 1 counts everything
  // up to the end of the run. For p = 2 and knots -1,0,0,0,1,... mult goes from 3 to 4 and the -1
  // is removed.
  if (span >= mult && mult > p) mult = span + 1;
  if (mult <= p + 1) return;
  for (int k = 0; k < mult - p - 1 && canShrink(knots, points, p); ++k) removeAt(knots, 0, points, weights, 0);
  // The first p + 1 knots may still differ from start within the tolerance, so they are made
  // equal.
  for (int i = 0; i <= p; ++i) knots[i] = start;
}

void fixEnd(int p, ZaGeKnotVector& knots, ZaGePoint3dArray& points, ZaGeDoubleArray& weights) {
  const int n = knots.length();
  const double tol = knots.tolerance();
  const double end = knots[n - p - 1];
  int mult = knots.multiplicityAt(n - p - 1);
  int i = n - p - 1;
  // Searches from the back for the last knot that still matches the end of the domain; the knots
  // behind it are added to the surplus below.
  for (int j = n - 1; j >= n - p; --j) {
    if (std::fabs(knots[j] - end) <= tol) {
      i = j;
      break;
    }
  }
  if (i < n - 1 && mult > p) mult += n - 1 - i;
  if (mult <= p + 1) return;
  for (int k = 0; k < mult - p - 1 && canShrink(knots, points, p); ++k) {
    // Knot and point both go from the back, so the indices of the rest do not change. For p = 2
    // and knots 0,0,0,1,1,1,1 one knot and the last of the 4 points go.
    removeAt(knots, knots.length() - 1, points, weights, int(points.length()) - 1);
  }
  const int last = knots.length();
  for (int j = last - p - 1; j < last; ++j) knots[j] = end;
}

}  // namespace

// Returns the index of the first run with more than degree knots, or -1. The search starts at
// degree + 1, behind the start knots, but includes the end run: 0,0,0,1,1,1 of degree 2 gives 3.
// Knots are compared with the first of their run, so small steps do not add up.
int findOverMultipleKnot(ZaGeArrayView<const double> knots, int degree, double tol) {
  const int n = int(knots.count);
  int s = degree + 1;
  while (s < n) {
    int end = s + 1;
    while (end < n && !(knots[unsigned(end)] > knots[unsigned(s)] + tol)) ++end;
    if (end - s > degree) return s;
    s = end;
  }
  return -1;
}

void ZaGeLightNurbsUtils::fixOrderMultKnots(int degree, ZaGeKnotVector& knots, ZaGePoint3dArray& points,
                                            ZaGeDoubleArray& weights, bool reportErrors,
                                            ZaGe::ZaGeKnotParameterization param) {
  const double t = pointTolerance(knots.tolerance(), param);
  const ZaGeTol tol(t, t);
  int l = degree + 1;
  // An index below the number of points is an interior knot; the limit shrinks with every point
  // removed.
  while (l < int(points.length())) {
    const int o = knots.multiplicityAt(l);
    if (o <= degree) {
      l += std::max(o, 1);
      continue;
    }
    // With p = 2, knots 0,0,0,1,1,1,2,2,2 and 6 points, the knot at l = 3 occurs 3 times. Points 2
    // and 3 are the end and the start of the two halves at u = 1, so one knot and point 2 go. If
    // the two points differ, the removal still happens, and the gap is reported on request.
    for (int k = 0; k < o - degree && l < int(points.length()); ++k) {
      knots.removeAt(l);
      const bool samePoint = points[unsigned(l - 1)].isEqualTo(points[unsigned(l)], tol);
      if (!samePoint && reportErrors) GE_ERROR(eDiscontinuousCurve);
      points.removeAt(unsigned(l - 1));
      if (!weights.isEmpty()) {
        const double dw = weights[unsigned(l - 1)] - weights[unsigned(l)];
        if ((dw < -1e-10 || dw > 1e-10) && reportErrors) GE_ERROR(eDiscontinuousCurve);
        weights.removeAt(unsigned(l - 1));
      }
    }
    l += std::max(degree, 1);
  }
}

// The ends come first: the interior pass takes degree + 1 as the first knot after the start run,
// which holds only once surplus start knots are gone. A Bezier segment has no interior knots and
// is done after the first step.
void ZaGeLightNurbsUtils::fixOverMultipleKnots(int degree, ZaGeKnotVector& knots, ZaGePoint3dArray& points,
                                               ZaGeDoubleArray& weights, bool reportErrors,
                                               ZaGe::ZaGeKnotParameterization param) {
  if (fixShortBezier(degree, knots, points)) return;
  fixStart(degree, knots, points, weights);
  fixEnd(degree, knots, points, weights);
  fixOrderMultKnots(degree, knots, points, weights, reportErrors, param);
}
