// Stored B-spline knots to full geometry vectors and back, and the normal
// form of a stored curve.
#include "dgn/elements/bspline/ZaDgBSplineKnotTools.h"

#include <algorithm>
#include <cmath>

#include "runtime/rx/ZaError.h"

namespace NURBSTools {
namespace {
// A knot up to 1e-10 counts as 0 and one from 1 - 1e-10 upwards counts as 1. kZero is also the
// distance within which two knots, or the two end points of a curve, count as equal.
constexpr double kZero = 1e-10;
constexpr double kOne = 0.9999999999;

bool same(double a, double b) { return std::fabs(a - b) <= kZero; }

KnotList listOf(const ZaGeKnotVector& knots) {
  KnotList out(std::size_t(knots.length()));
  for (int i = 0; i < knots.length(); ++i) out[std::size_t(i)] = knots[i];
  return out;
}

ZaGeKnotVector vectorOf(const KnotList& knots, double tol = ZaGeKnotVector::globalKnotTolerance) {
  return ZaGeKnotVector(int(knots.size()), knots.data(), tol);
}

/// The first and last index of the run of equal knots around `at`.
void runAround(const KnotList& k, int at, int& first, int& last) {
  // Each knot is compared with its neighbour and not with k[at], so the ends of a long run may
  // differ by more than kZero.
  first = at;
  while (first > 0 && same(k[std::size_t(first - 1)], k[std::size_t(first)])) --first;
  last = at;
  while (last + 1 < int(k.size()) && same(k[std::size_t(last + 1)], k[std::size_t(last)])) ++last;
}

// Repeated knots give spans of zero length in the insertion formulas; such a term counts as 0
// instead of dividing by zero.
double ratio(double num, double den) { return std::fabs(den) > 1e-300 ? num / den : 0.0; }

/// Clamps the start of the domain by knot insertion; the number of leading
/// poles and knots then outside it.
int addDuplicatesToHead(std::vector<ZaGePoint3d>& p, std::vector<double>& w, KnotList& k, int order) {
  // The domain starts at index order - 1. The run s..e already holds e - s + 1 copies of c, so
  // order + s - e - 1 insertions bring it to order copies. With order 4 and knots 0,1,2,3,4,5,6
  // that is three steps, which leave 3,3,3,3,4,5,6.
  const int i0 = order - 1;
  const double c = k[std::size_t(i0)];
  int s, e;
  runAround(k, i0, s, e);
  for (int step = 0; step < order + s - e - 1; ++step) {
    // Ascending order lets the poles be blended in place: p[l + 1] still has its old value when
    // p[l] is computed.
    for (int l = 0; l + 1 < order; ++l) {
      double a = ratio(c - k[std::size_t(l + 1)], k[std::size_t(order + l)] - k[std::size_t(l + 1)]);
      std::size_t o = std::size_t(l);
      p[o] = ZaGePoint3d(a * p[o + 1].x + (1 - a) * p[o].x, a * p[o + 1].y + (1 - a) * p[o].y,
                         a * p[o + 1].z + (1 - a) * p[o].z);
      w[o] = (1 - a) * w[o] + a * w[o + 1];
    }
    // The new copy of c pushes the lowest knot out, so the lengths of the lists stay the same.
    for (int j = 0; j + 1 < order; ++j) k[std::size_t(j)] = k[std::size_t(j + 1)];
  }
  // The result is above 0 when the run reaches past the domain start: 0,1,2,3,3,5 with order 4
  // becomes 2,3,3,3,3,5, and one pole and knot lie outside.
  for (int i = 0; i < int(k.size()); ++i)
    if (same(k[std::size_t(i)], c)) return i;
  return 0;
}

/// The mirror image at the end of the domain; the number of trailing poles
/// and knots outside it.
int addDuplicatesToEnd(std::vector<ZaGePoint3d>& p, std::vector<double>& w, KnotList& k, int order) {
  // The domain ends at index size - order, which is also the number of poles.
  const int size = int(k.size()), e0 = size - order;
  const double c = k[std::size_t(e0)];
  int s, e;
  runAround(k, e0, s, e);
  for (int step = 0; step < order + s - e - 1; ++step) {
    // Descending order here, because p[l] is blended with p[l - 1], which must still have its old
    // value.
    for (int l = e0 - 1; l >= e0 - order + 2 && l >= 1; --l) {
      double a = ratio(c - k[std::size_t(l)], k[std::size_t(l + order - 1)] - k[std::size_t(l)]);
      std::size_t o = std::size_t(l);
      p[o] = ZaGePoint3d((1 - a) * p[o - 1].x + a * p[o].x, (1 - a) * p[o - 1].y + a * p[o].y,
                         (1 - a) * p[o - 1].z + a * p[o].z);
      w[o] = a * w[o] + (1 - a) * w[o - 1];
    }
    if (e0 < size - 1)
      for (int j = size - 2; j >= e0; --j) k[std::size_t(j + 1)] = k[std::size_t(j)];
  }
  for (int i = size - 1; i >= 0; --i)
    if (same(k[std::size_t(i)], c)) return size - 1 - i;
  return 0;
}
}  // namespace

// Strips knots at or below 0 from the front and at or above 1 from the back. The limit max applies
// to each end separately, and 0 or less means no limit.
void remove0_1(KnotList& knots, int max) {
  int removed = 0;
  while (!knots.empty() && knots.front() <= kZero && (max <= 0 || removed < max)) {
    knots.erase(knots.begin());
    ++removed;
  }
  removed = 0;
  while (!knots.empty() && knots.back() >= kOne && (max <= 0 || removed < max)) {
    knots.pop_back();
    ++removed;
  }
}

void append0_1(KnotList& knots, int count) {
  if (count <= 0) return;
  knots.insert(knots.end(), std::size_t(count), 1.0);
  knots.insert(knots.begin(), std::size_t(count), 0.0);
}

// Clamps a full vector without changing its length: the outer order - 1 knots at each end take the
// value of the domain limit next to them. With order 4 and 10 knots, indices 0 to 2 copy knot 3
// and indices 7 to 9 copy knot 6.
void setEqual0_1(KnotList& knots, int order) {
  const std::size_t size = knots.size();
  if (order < 1 || size < std::size_t(order)) return;
  for (int i = 0; i + 1 < order; ++i) {
    knots[std::size_t(i)] = knots[std::size_t(order - 1)];
    knots[size - 1 - std::size_t(i)] = knots[size - std::size_t(order)];
  }
}

// Fills an empty list only. A closed curve gets n + 1 even knots from 0 to 1, the count
// OpenClosedCurves requires; an open one gets n + order. Six poles of order 4 give four zeros,
// 1/3, 2/3 and four ones.
void CurveContainer::UpdateEmptiesToDefaults(int n, KnotList& knots, int order, bool closed) {
  if (!knots.empty() || n <= 0) return;
  if (closed) {
    for (int i = 0; i <= n; ++i) knots.push_back(double(i) / n);
    return;
  }
  knots.assign(std::size_t(order), 0.0);
  const double divisor = double(n - order + 1);
  for (int i = order; i < n; ++i) knots.push_back(double(i - order + 1) / divisor);
  knots.insert(knots.end(), std::size_t(order), 1.0);
}

// Gives m + 6 knots for m fit points: five points have 0.25, 0.5 and 0.75 between the four zeros
// and the four ones.
void fitDefaultKnots(int m, KnotList& knots) {
  knots.assign(4, 0.0);
  for (int b = 1; b <= m - 2; ++b) knots.push_back(double(b) / (m - 1));
  knots.insert(knots.end(), 4, 1.0);
}

ZaGeKnotVector convertDgnKnotsToGeKnots(const ZaGeKnotVector& stored, int k, int n, bool closed, bool fit) {
  KnotList r = listOf(stored);
  const int size = int(r.size());
  // Pads both ends equally up to the wanted total. It refuses an odd shortage, or one that leaves
  // fewer than k knots per end, and the caller then falls back to default knots.
  auto fill = [&](int missing) {
    int c = missing - int(r.size());
    if (c > 0 && c % 2 == 0 && c / 2 >= k) {
      append0_1(r, c / 2);
      return true;
    }
    return false;
  };
  bool done = false;
  if (size && fit) {
    if (size == n + 6) {
      setEqual0_1(r, k);
      done = true;
    } else {
      remove0_1(r, 0);
      if (int(r.size()) == n - 2) append0_1(r, k), done = true;
    }
  } else if (size && closed) {
    // Both accepted counts lead to n + 2k - 1 knots: n - 1 interior ones gain k at each end, while
    // n + 1 already include 0 and 1 and gain k - 1.
    if (size == n - 1) {
      append0_1(r, k), done = true;
    } else if (size == n + 1) {
      append0_1(r, k - 1), done = true;
    } else {
      remove0_1(r, 0);
      done = fill(n + 2 * k - 1);
    }
  } else if (size) {
    if (size == n - k) {
      append0_1(r, k), done = true;
    } else if (size == n + k) {
      setEqual0_1(r, k), done = true;
    } else {
      remove0_1(r, 0);
      done = fill(n + k);
    }
  }
  // A count that fits none of the known layouts is dropped as a whole and even knots take its
  // place.
  if (!done) {
    r.clear();
    if (fit)
      fitDefaultKnots(n, r);
    else
      CurveContainer::UpdateEmptiesToDefaults(n, r, k, closed);
  }
  return vectorOf(r, stored.tolerance());
}

ZaGeKnotVector convertGeKnotsToDgnKnots(const ZaGeKnotVector& knots, int k, bool closed, bool normalise) {
  KnotList r = listOf(knots);
  if (normalise && !r.empty() && r.back() != 0.0)
    for (double& v : r) v /= knots[knots.length() - 1];
  const int size = int(r.size());
  // The outer k - 1 knots at each end become periodic images of the interior ones. With k = 3,
  // 0,0,0,.25,.5,.75,1,1,1 turns into -.5,-.25,0,.25,.5,.75,1,1.25,1.5.
  if (closed && size > 2 * k && k != 1) {
    const double period = r[std::size_t(size - k)];
    for (int m = 0; m + 2 <= k; ++m) {
      r[std::size_t(k - 2 - m)] = r[std::size_t(size - k - 1 - m)] - period;
      r[std::size_t(size - k + 1 + m)] = period + r[std::size_t(k + m)];
    }
  }
  return vectorOf(r, knots.tolerance());
}

ZaGeKnotVector convertGeKnotsToDgnCompressedKnots(const ZaGeKnotVector& knots, int k, bool fit, bool closed) {
  KnotList r = listOf(knots);
  if (r.empty()) return vectorOf(r, knots.tolerance());
  if (fit) {
    const double last = r.back();
    if (last != 0.0)
      for (double& v : r) v /= last;
    return vectorOf(r, knots.tolerance());
  }
  if (!closed && r.front() < -kZero) {
    const double first = r.front(), span = r.back() - r.front();
    for (double& v : r) v = span != 0.0 ? (v - first) / span : 0.0;
  }
  // At most k knots go from each end, so what is left is the interior list that
  // convertDgnKnotsToGeKnots pads again.
  remove0_1(r, k);
  if (!r.empty()) {
    // Even spacing is stored as no knots at all: for .25,.5,.75 the first knot, each step and the
    // gap up to 1 are all .25, so the list is emptied.
    const double s = r.front();
    bool uniform = std::fabs(1 - r.back() - s) <= kZero;
    for (std::size_t i = 0; uniform && i + 1 < r.size(); ++i)
      uniform = r[i] >= 0.0 && r[i] <= 1.0 && std::fabs(r[i + 1] - r[i] - s) <= kZero;
    if (uniform) r.clear();
  }
  return vectorOf(r, knots.tolerance());
}

CurveContainer::CurveContainer(const std::vector<ZaGePoint3d>& p, const std::vector<double>& w, const KnotList& k,
                               int k0, bool closed)
    : points(p), weights(w), knots(k), order(k0) {
  const int n = int(points.size());
  if (order < 2 || n < order) throw ZaError(eInvalidInput);
  weights.resize(points.size(), 1.0);
  // A curve marked closed whose end points meet may carry the knots of an open one. If the knots
  // other than 0 and 1 number n - order, it is handled as open and only those interior knots are
  // kept.
  if (closed && !knots.empty() && points.front().distanceTo(points.back()) <= kZero) {
    std::size_t z = 0, o = 0;
    while (z < knots.size() && std::fabs(knots[z]) <= kZero) ++z;
    for (double v : knots) o += std::fabs(v - 1.0) <= kZero ? 1 : 0;
    if (int(knots.size()) - int(z) - int(o) == n - order) {
      knots.erase(knots.begin(), knots.begin() + std::ptrdiff_t(z));
      knots.resize(knots.size() - std::min(o, knots.size()));
      closed = false;
    }
  }
  // The order matters: stored short lists are padded first, lists still empty then get defaults,
  // and only then can a closed curve be opened, since that needs exactly n + 1 knots.
  TranslateMicrostationFormat(n, closed);
  UpdateEmptiesToDefaults(n, knots, order, closed);
  OpenClosedCurves(closed);
  const int poles = int(points.size());
  if (int(knots.size()) == poles + order) {
    // A step back of up to 1e-7 is taken as rounding and the later knot is raised to the earlier;
    // a larger one rejects the curve.
    for (std::size_t i = knots.size() - 1; i >= 1; --i) {
      if (!(knots[i] < knots[i - 1])) continue;
      if (knots[i - 1] - knots[i] > 1e-7) throw ZaError(eInvalidInput);
      knots[i] = knots[i - 1];
    }
  } else {
    knots.clear();
    UpdateEmptiesToDefaults(poles, knots, order, closed);
  }
  ConvertToNormalForm();
}

void CurveContainer::TranslateMicrostationFormat(int n, bool closed) {
  const int size = int(knots.size());
  if (closed && size == n - 1) {
    knots.insert(knots.begin(), 0.0);
    knots.push_back(1.0);
  } else if (!closed && size == n - order) {
    // A list of interior knots cannot start at 0. One that does is discarded, and the constructor
    // then fills in defaults.
    if (knots.empty() || std::fabs(knots.front()) > kZero) {
      knots.insert(knots.begin(), std::size_t(order), 0.0);
      knots.insert(knots.end(), std::size_t(order), 1.0);
    } else {
      knots.clear();
    }
  }
}

void CurveContainer::OpenClosedCurves(bool closed) {
  if (!closed) return;
  const int n = int(points.size());
  if (int(knots.size()) != n + 1) throw ZaError(eInvalidInput);
  // Opening repeats the first order - 1 poles at the end and continues the knots by one period on
  // both sides. Four poles of order 3 with knots 0,.25,.5,.75,1 become six poles with nine knots
  // from -.5 to 1.5.
  const double period = knots[std::size_t(n)] - knots[0];
  for (int i = 0; i + 1 < order; ++i) {
    points.push_back(points[std::size_t(i % n)]);
    weights.push_back(weights[std::size_t(i % n)]);
  }
  KnotList open;
  for (int i = 0; i + 1 < order; ++i) open.push_back(knots[std::size_t(n + 1 - order + i)] - period);
  open.insert(open.end(), knots.begin(), knots.end());
  for (int j = 1; j < order; ++j) open.push_back(knots[std::size_t(j)] + period);
  knots = open;
}

void CurveContainer::ConvertToNormalForm() {
  // Both ends are clamped before anything is erased, because the helpers find the domain limits
  // from the full list lengths.
  const int n = int(points.size());
  const int h = addDuplicatesToHead(points, weights, knots, order);
  const int e = addDuplicatesToEnd(points, weights, knots, order);
  const int keep = n - h - e;
  if (keep < order) throw ZaError(eInvalidInput);
  points.erase(points.begin(), points.begin() + h);
  weights.erase(weights.begin(), weights.begin() + h);
  knots.erase(knots.begin(), knots.begin() + h);
  points.resize(std::size_t(keep));
  weights.resize(std::size_t(keep));
  knots.resize(std::size_t(keep + order));
}

// Lowers an interior knot that occurs order times or more to order - 1 copies, removing one pole
// and weight with each knot. The lists must already match in length and be clamped.
void correctNurbCurveKnots(KnotList& k, int order, std::vector<ZaGePoint3d>& p, std::vector<double>& w) {
  bool removed = true;
  while (removed) {
    removed = false;
    const int m = int(k.size());
    if (order >= m - order) return;
    double a = 0.0;
    int r = 0;
    for (int i = order; i < m - order; ++i) {
      if (std::fabs(k[std::size_t(i)] - a) > 1e-8) {
        a = k[std::size_t(i)];
        r = 1;
        continue;
      }
      if (++r < order) continue;
      // For order 4 and 0,0,0,0,.5,.5,.5,.5,1,1,1,1 the run is full at i = 7, so knot 6 and pole 3
      // go: the last pole of the left piece, next to the first of the right one.
      std::size_t at = std::size_t(i - order);
      if (at >= p.size()) return;
      k.erase(k.begin() + (i - 1));
      p.erase(p.begin() + std::ptrdiff_t(at));
      if (!w.empty() && at < w.size()) w.erase(w.begin() + std::ptrdiff_t(at));
      // The erasure shifts the later indices, so the scan starts again with the new size.
      removed = true;
      break;
    }
  }
}
}  // namespace NURBSTools
