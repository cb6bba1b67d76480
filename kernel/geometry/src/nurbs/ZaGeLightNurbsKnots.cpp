// Knot operations on bare NURBS arrays: spans of a range, reversal,
// reparametrisation, merging, refinement by many knots at once, cutting and
// clamping of curves.
#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "geometry/nurbs/ZaGeLightNurbsUtils.h"

namespace {

using Utils = ZaGeLightNurbsUtils;

// A control point in homogeneous form (w * P, w).
struct HPoint {
  ZaGeVector3d v;
  double w = 1.0;
};

// An empty weight array means a non-rational curve and gives w = 1 for each point.
std::vector<HPoint> toHomogeneous(const ZaGePoint3dArray& points, const ZaGeDoubleArray& weights) {
  std::vector<HPoint> out(points.length());
  const bool rational = !weights.isEmpty();
  for (unsigned i = 0; i < points.length(); ++i) {
    const double w = rational ? weights.getAt(i) : 1.0;
    out[i] = HPoint{points[i].asVector() * w, w};
  }
  return out;
}

// A non-rational result returns with an empty weight array, which is how the callers tell the two
// kinds apart.
void fromHomogeneous(const std::vector<HPoint>& h, bool rational, ZaGePoint3dArray& points,
                     ZaGeDoubleArray& weights) {
  ZaGePoint3dArray p;
  ZaGeDoubleArray w;
  p.resize(unsigned(h.size()));
  if (rational) w.resize(unsigned(h.size()));
  for (std::size_t i = 0; i < h.size(); ++i) {
    p[unsigned(i)] = (h[i].v / (rational ? h[i].w : 1.0)).asPoint();
    if (rational) w[unsigned(i)] = h[i].w;
  }
  points = p;
  weights = w;
}

// The values to insert, each repeated as far as the final multiplicity allows.
std::vector<double> insertionList(int p, const ZaGeDoubleArray& knots, int pointCount, const ZaGeDoubleArray& values,
                                  const ZaGeIntArray& mults, double tol) {
  std::vector<double> x;
  const auto view = geConstView(knots);
  const double a = knots[unsigned(p)], b = knots[unsigned(pointCount)];
  for (unsigned i = 0; i < values.length(); ++i) {
    const double v = values[i];
    // Only the domain between knots[p] and knots[pointCount] can take new knots; values outside it
    // are dropped without an error.
    if (v < a || v > b) continue;
    int span = 0, s = 0;
    Utils::findSpanMult(v, p, view, span, s, tol);
    if (s >= p + 1) continue;
    // An end of the domain may reach multiplicity p + 1, an interior knot only p. For p = 3, an
    // interior knot present once and a request for 3 copies, count is min(3, 3 - 1) = 2. A
    // negative count adds nothing.
    const int allowed = (std::fabs(v - a) < tol || std::fabs(v - b) < tol) ? p + 1 : p;
    const int count = std::min(mults[i], allowed - s);
    for (int k = 0; k < count; ++k) x.push_back(v);
  }
  // refine() takes the smallest and largest value from the ends of the list and walks it
  // backwards, so the order matters.
  std::sort(x.begin(), x.end());
  return x;
}

// Knot-vector refinement (The NURBS Book, A5.4) in homogeneous form; a knot
// difference below tol copies the neighbour instead of blending.
std::vector<HPoint> refine(int p, const ZaGeDoubleArray& U, const std::vector<HPoint>& Pw,
                           const std::vector<double>& X, const ZaGeDoubleArray& Ubar, double tol) {
  // X must be sorted and not empty, and Ubar must already be U merged with X. For p = 1, U =
  // 0,0,1,1 and X = 0.25, the new middle point gets f = 0.75 / 1, that is 0.75 * P0 + 0.25 * P1.
  const int n = int(Pw.size()) - 1, r = int(X.size()) - 1;
  const auto view = geConstView(U);
  const int a = Utils::findSpan(X.front(), p, view, tol, false);
  const int b = Utils::findSpan(X.back(), p, view, tol, false) + 1;
  std::vector<HPoint> Qw(Pw.size() + X.size());
  // Points up to a - p and from b - 1 on are not touched by the insertion; the tail only moves up
  // by the r + 1 new places.
  for (int j = 0; j <= a - p; ++j) Qw[j] = Pw[j];
  for (int j = b - 1; j <= n; ++j) Qw[j + r + 1] = Pw[j];
  int i = b + p - 1, k = b + p + r;
  for (int j = r; j >= 0; --j) {
    // i walks the old knots and k the new ones, both downwards, so that the points are shifted to
    // their new places before the blends below use them.
    while (X[j] <= U[unsigned(i)] && i > a) {
      Qw[k - p - 1] = Pw[i - p - 1];
      --k, --i;
    }
    Qw[k - p - 1] = Qw[k - p];
    for (int l = 1; l <= p; ++l) {
      const int ind = k - p + l;
      const double alfa = Ubar[unsigned(k + l)] - X[j];
      if (std::fabs(alfa) < tol) {
        Qw[ind - 1] = Qw[ind];
        continue;
      }
      const double f = alfa / (Ubar[unsigned(k + l)] - U[unsigned(i - p + l)]);
      Qw[ind - 1] = HPoint{Qw[ind - 1].v * f + Qw[ind].v * (1 - f), Qw[ind - 1].w * f + Qw[ind].w * (1 - f)};
    }
    --k;
  }
  return Qw;
}

}  // namespace

// Both input ranges must be sorted. Equal knots are all kept, since repetition is multiplicity.
// Values already in out stay there and are sorted in with the rest.
void mergeKnots(const double* first1, const double* last1, const double* first2, const double* last2,
                ZaGeDoubleArray& out) {
  std::vector<double> merged(std::size_t((last1 - first1) + (last2 - first2)));
  std::merge(first1, last1, first2, last2, merged.begin());
  for (double v : merged) out.append(v);
  if (!out.isEmpty()) std::sort(out.begin(), out.end());
}

// Appends the non-empty spans of the domain, clipped to the range. For p = 2, knots 0,0,0,1,2,2,2
// and the range 0.5..3 it yields [0.5, 1] with index 0 and [1, 2] with index 1. The index counts
// from the start of the domain and includes skipped zero-length spans.
void ZaGeLightNurbsUtils::getSpansOnInterval(int degree, KnotsView knots, const ZaGeRange& range,
                                             SpanIndexArray& spans, double tol) {
  const int n = int(knots.count), p = degree;
  if (n - 2 * p - 1 <= 0) return;
  for (int k = p + 1; k <= n - p - 1; ++k) {
    const double lo = knots[unsigned(k - 1)], hi = knots[unsigned(k)];
    if (hi - lo <= tol) continue;
    const double lower = std::max(lo, range.lower), upper = std::min(hi, range.upper);
    if (upper - lower >= tol) spans.append(SpanIndex{lower, upper, k - p - 1});
  }
}

// Maps each knot u to a + b - u in reverse order, so the domain stays the same: 0,0,1,3,3 of
// degree 1 becomes 0,0,2,3,3. The old knots are copied first because the loop overwrites the array
// it would read from.
void ZaGeLightNurbsUtils::reverseKnots(ZaGeDoubleArray& knots, int degree, double) {
  const int n = int(knots.length());
  if (n < 2) return;
  const double a = knots[unsigned(degree)], b = knots[unsigned(n - 1 - degree)];
  std::vector<double> old(knots.begin(), knots.end());
  for (int k = 0; k < n; ++k) knots[unsigned(k)] = a + b - old[std::size_t(n - 1 - k)];
}

void ZaGeLightNurbsUtils::reparametrizeKnots(ZaGeDoubleArray& knots, int degree, double newStart, double newEnd,
                                             double tol) {
  const int n = int(knots.length()), p = degree;
  const double d = knots[unsigned(p)], h = knots[unsigned(n - 1 - p)];
  // A domain without length has no linear map, and a reversed target range
  // would leave the knots decreasing: both are left as they are.
  if (h == d || newStart > newEnd) return;
  int span = 0, m1 = 0, m2 = 0;
  // The multiplicities have to be taken before the mapping, while d, h and tol are still on the
  // scale of the knots.
  findSpanMult(d, p, geConstView(knots), span, m1, tol);
  findSpanMult(h, p, geConstView(knots), span, m2, tol);
  const double f = (newEnd - newStart) / (h - d);
  for (int i = 0; i < n; ++i) knots[unsigned(i)] = (knots[unsigned(i)] - d) * f + newStart;
  // Scaling can round the end knots away from the requested limits, so the copies of both domain
  // ends are set to exactly newStart and newEnd. With m1 = p + 1 this covers indices 0..p.
  if (m1 >= 1 && m1 <= p + 1) {
    for (int i = p; i >= p - m1 + 1; --i) knots[unsigned(i)] = newStart;
  }
  if (m2 >= 1 && m2 <= p + 1) {
    for (int i = n - 1 - p; i <= n - 2 - p + m2; ++i) knots[unsigned(i)] = newEnd;
  }
}

void ZaGeLightNurbsUtils::normalizeKnots(ZaGeDoubleArray& knots, int degree, double tol) {
  reparametrizeKnots(knots, degree, 0.0, 1.0, tol);
}

// Returns false only when the two lists differ in length. When nothing is left to insert it
// succeeds and changes nothing. knots is replaced last because refine() needs the old vector
// beside the merged one.
bool ZaGeLightNurbsUtils::insertMultipleKnotsCurve3d(int degree, ZaGeDoubleArray& knots, ZaGePoint3dArray& points,
                                                     ZaGeDoubleArray& weights, const ZaGeDoubleArray& values,
                                                     const ZaGeIntArray& multiplicities, double tol) {
  if (values.length() != multiplicities.length()) return false;
  const std::vector<double> x = insertionList(degree, knots, int(points.length()), values, multiplicities, tol);
  if (x.empty()) return true;
  ZaGeDoubleArray merged;
  mergeKnots(knots.begin(), knots.end(), x.data(), x.data() + x.size(), merged);
  const std::vector<HPoint> q = refine(degree, knots, toHomogeneous(points, weights), x, merged, tol);
  fromHomogeneous(q, !weights.isEmpty(), points, weights);
  knots = merged;
  return true;
}

namespace {

// The last span that ends at `to`, from the span of `to` in the refined knots.
int lastSpanEndingAt(const ZaGeDoubleArray& knots, int e, int s, int p, double to, double tol) {
  while (e > s - p && e > 0 && knots[unsigned(e)] >= to - tol) --e;
  return e;
}

}  // namespace

// Raises both limits to multiplicity p, so that the curve passes through a control point there,
// then copies the points between them. The work is done on copies: a false result leaves the
// arguments untouched.
bool ZaGeLightNurbsUtils::cutNurbCurve3d(int degree, ZaGeKnotVector& knots, ZaGePoint3dArray& points,
                                         ZaGeDoubleArray& weights, double from, double to, bool) {
  const double tol = knots.tolerance();
  const int p = degree, m = int(points.length()), n = knots.length();
  if (std::fabs(from - to) < tol) return false;
  const double a = knots[p], b = knots[m];
  // The ends are compared exactly here, so a curve that covers the range but is not clamped goes
  // on and comes out clamped.
  if (std::fabs(from - a) <= tol && std::fabs(to - b) <= tol && knots[0] == a && knots[n - 1] == b) return true;
  if (from > to || from < a - tol || to > b + tol) return false;
  ZaGeDoubleArray refined = knots.getArray();
  ZaGePoint3dArray pts = points;
  ZaGeDoubleArray wts = weights;
  ZaGeDoubleArray values;
  values.append(from);
  values.append(to);
  ZaGeIntArray mults;
  mults.append(p);
  mults.append(p);
  if (!insertMultipleKnotsCurve3d(p, refined, pts, wts, values, mults, tol)) return false;
  const auto view = geConstView(refined);
  // For p = 2, knots 0,0,0,1,1,1 and a cut to 0.25..0.5, the refined knots are
  // 0,0,0,0.25,0.25,0.5,0.5,1,1,1. s is 4, e steps back from 6 to 4, and points 2..4 are kept.
  const int s = findSpan(from, p, view, tol, false);
  const int e = lastSpanEndingAt(refined, findSpan(to, p, view, tol, false), s, p, to, tol);
  if (e < s - p) throw ZaError(eInvalidInput);
  ZaGePoint3dArray newPoints;
  ZaGeDoubleArray newWeights, newKnots;
  for (int i = s - p; i <= e; ++i) {
    newPoints.append(pts[unsigned(i)]);
    if (!wts.isEmpty()) newWeights.append(wts[unsigned(i)]);
  }
  // The ends are written as p + 1 exact copies. With the e - s interior knots this makes p + 1
  // more knots than points, as a NURBS curve needs.
  for (int i = 0; i <= p; ++i) newKnots.append(from);
  for (int i = s + 1; i <= e; ++i) newKnots.append(refined[unsigned(i)]);
  for (int i = 0; i <= p; ++i) newKnots.append(to);
  knots = ZaGeKnotVector(newKnots, tol);
  points = newPoints;
  weights = newWeights;
  return true;
}

// Cutting a curve to its own domain leaves its shape alone and adds the missing end knots; an
// already clamped curve returns early from the cut.
bool ZaGeLightNurbsUtils::clampCurve3d(int degree, ZaGeKnotVector& knots, ZaGePoint3dArray& points,
                                       ZaGeDoubleArray& weights) {
  const int m = int(points.length());
  return cutNurbCurve3d(degree, knots, points, weights, knots[degree], knots[m]);
}
