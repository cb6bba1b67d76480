// Degree elevation of NURBS curves held in plain arrays: segment by segment,
// insert knots to isolate a Bezier piece, raise its degree, remove the
// inserted knots again (The NURBS Book, algorithm A5.9).
#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "geometry/nurbs/ZaGeLightNurbsUtils.h"

namespace za_ge_degree_detail {

// A control point in homogeneous form (w * P, w).
struct WPoint {
  ZaGeVector3d v;
  double w = 0.0;
};

// The weight is blended by the same factor as the weighted point, so w * P and w stay in step and
// one division at the end recovers the point. a = 1 returns p, a = 0 returns q.
WPoint homogeneousBlend(double a, const WPoint& p, const WPoint& q) { return WPoint{p.v * a + q.v * (1.0 - a), a * p.w + (1.0 - a) * q.w}; }

WPoint& addScaled(WPoint& acc, double f, const WPoint& p) {
  acc.v += p.v * f;
  acc.w += p.w * f;
  return acc;
}

// Row i holds the factors that give point i of the raised Bezier piece.
std::vector<std::vector<double>> elevationTable(int p, int t) {
  // Entry j of row i is C(p, j) * C(t, i - j) / C(p + t, i), so a row sums to 1. For p = 2 and t =
  // 1 the rows are (1, 0, 0), (1/3, 2/3, 0), (0, 2/3, 1/3) and (0, 0, 1): the end points carry
  // over and the inner ones are averages.
  const int ph = p + t, ph2 = ph / 2;
  std::vector<std::vector<double>> a(std::size_t(ph + 1), std::vector<double>(std::size_t(p + 1), 0.0));
  a[0][0] = a[std::size_t(ph)][std::size_t(p)] = 1.0;
  for (int i = 1; i <= ph2; ++i) {
    const double inv = 1.0 / ZaGeLightNurbsUtils::getBinomialCoefficient(ph, i);
    // These bounds keep j within 0..p and i - j within 0..t; entries outside them stay 0.
    for (int j = std::max(0, i - t); j <= std::min(p, i); ++j) {
      a[std::size_t(i)][std::size_t(j)] = ZaGeLightNurbsUtils::getBinomialCoefficient(p, j) *
                                          ZaGeLightNurbsUtils::getBinomialCoefficient(t, i - j) * inv;
    }
  }
  for (int i = ph2 + 1; i <= ph - 1; ++i) {
    for (int j = std::max(0, i - t); j <= std::min(p, i); ++j) {
      // Reversing the curve mirrors the table, so the upper rows are read from the finished lower
      // ones.
      a[std::size_t(i)][std::size_t(j)] = a[std::size_t(ph - i)][std::size_t(p - j)];
    }
  }
  return a;
}

// The state of A5.9 between two Bezier segments.
struct Elevator {
  int p, t, ph;
  double tol;
  // U and Pw are references, so the caller's vectors must outlive the Elevator.
  const std::vector<double>& U;
  const std::vector<WPoint>& Pw;
  std::vector<std::vector<double>> bezalfs;
  std::vector<double> Uh;
  std::vector<WPoint> Qw, bpts, ebpts, nextbpts;
  std::vector<double> alfs;
  // kind and cind are the next free places in Uh and Qw. a is the last index of the segment's
  // start knot ua, b walks to the last index of its end knot, and r is how often that end knot
  // must still be inserted. r = -1 means that no segment came before.
  int kind, cind = 1, r = -1, a, b;
  double ua;

  Elevator(int deg, int add, double ktol, const std::vector<double>& knots, const std::vector<WPoint>& pts)
      : p(deg), t(add), ph(deg + add), tol(ktol), U(knots), Pw(pts), bezalfs(elevationTable(deg, add)),
        bpts(std::size_t(deg + 1)), ebpts(std::size_t(deg + add + 1)), nextbpts(std::size_t(std::max(deg - 1, 1))),
        alfs(std::size_t(std::max(deg - 1, 1))), kind(deg + add + 1), a(deg), b(deg + 1), ua(knots[0]) {
    Qw.push_back(Pw[0]);
    // The start knot gets its ph + 1 copies here, which is why segment() adds none while a == p.
    Uh.assign(std::size_t(ph + 1), ua);
    for (int i = 0; i <= p; ++i) bpts[std::size_t(i)] = Pw[std::size_t(i)];
  }

  bool same(double x, double y) const { return tol > 0.0 ? std::fabs(x - y) <= tol : x == y; }

  void run() {
    const int m = int(U.size()) - 1;
    while (b < m) {
      // b stops on the last copy of the next distinct knot. With p = 2 and U = 0,0,0,1,2,2,2,
      // segment() is called with mul = 1 at ub = 1, then with mul = 3 at ub = 2. It moves b on
      // unless b has reached m, which ends the loop.
      const int first = b;
      while (b < m && same(U[std::size_t(b)], U[std::size_t(b + 1)])) ++b;
      segment(b - first + 1, U[std::size_t(b)], m);
    }
  }

  // Inserts ub r times so that bpts becomes the Bezier piece on [ua, ub]. The last point of each
  // round is kept in nextbpts as a starting point of the next piece. k runs downwards because each
  // blend needs the old value of bpts[k - 1].
  void insertToIsolate(int mul, double ub) {
    const double numer = ub - ua;
    for (int k = p; k > mul; --k) alfs[std::size_t(k - mul - 1)] = numer / (U[std::size_t(a + k)] - ua);
    for (int j = 1; j <= r; ++j) {
      const int save = r - j, s = mul + j;
      for (int k = p; k >= s; --k) bpts[std::size_t(k)] = homogeneousBlend(alfs[std::size_t(k - s)], bpts[std::size_t(k)], bpts[std::size_t(k - 1)]);
      nextbpts[std::size_t(save)] = bpts[std::size_t(p)];
    }
  }

  void raise(int lbz) {
    for (int i = lbz; i <= ph; ++i) {
      ebpts[std::size_t(i)] = WPoint{};
      for (int j = std::max(0, i - t); j <= std::min(p, i); ++j) addScaled(ebpts[std::size_t(i)], bezalfs[std::size_t(i)][std::size_t(j)], bpts[std::size_t(j)]);
    }
  }

  // Removes the surplus copies of ua by blending inwards from both sides, Qw on the left and ebpts
  // on the right. It must run before segment() appends ua to Uh: bet relies on Uh[kind - 1] still
  // being the previous distinct knot.
  void removeKnots(int oldr, int lbz, double ub) {
    int first = kind - 2, last = kind;
    const double den = ub - ua, bet = (ub - Uh[std::size_t(kind - 1)]) / den;
    for (int tr = 1; tr < oldr; ++tr) {
      int i = first, j = last, kj = j - kind + 1;
      while (j - i > tr) {
        if (i < cind) {
          const double alf = (ub - Uh[std::size_t(i)]) / (ua - Uh[std::size_t(i)]);
          Qw[std::size_t(i)] = homogeneousBlend(alf, Qw[std::size_t(i)], Qw[std::size_t(i - 1)]);
        }
        if (j >= lbz) {
          const double f = (j - tr <= kind - ph + oldr) ? (ub - Uh[std::size_t(j - tr)]) / den : bet;
          ebpts[std::size_t(kj)] = homogeneousBlend(f, ebpts[std::size_t(kj)], ebpts[std::size_t(kj + 1)]);
        }
        ++i, --j, --kj;
      }
      --first, ++last;
    }
  }

  void segment(int mul, double ub, int m) {
    const int oldr = r;
    r = p - mul;
    // Only ebpts[lbz..rbz] are stored, as the points outside depend on knots that are removed
    // again. For p = 2, t = 1 and knots 0,0,0,1,2,2,2 the first segment stores points 1..2 and the
    // second 1..3; with the first control point that makes 6.
    const int lbz = oldr > 0 ? (oldr + 2) / 2 : 1, rbz = r > 0 ? ph - (r + 1) / 2 : ph;
    if (r > 0) insertToIsolate(mul, ub);
    raise(lbz);
    if (oldr > 1) removeKnots(oldr, lbz, ub);
    if (a != p) {
      // ua had multiplicity p - oldr, and elevation by t must raise it by t to keep the
      // continuity, hence ph - oldr copies.
      for (int i = 0; i < ph - oldr; ++i, ++kind) Uh.push_back(ua);
    }
    for (int j = lbz; j <= rbz; ++j, ++cind) {
      if (std::size_t(cind) < Qw.size()) Qw[std::size_t(cind)] = ebpts[std::size_t(j)];
      else Qw.push_back(ebpts[std::size_t(j)]);
    }
    if (b < m) {
      // The next piece starts with the r points saved during insertion; the rest are still
      // original control points.
      for (int j = 0; j < r; ++j) bpts[std::size_t(j)] = nextbpts[std::size_t(j)];
      for (int j = r; j <= p; ++j) bpts[std::size_t(j)] = Pw[std::size_t(b - p + j)];
      a = b++;
      ua = ub;
    } else {
      Uh.insert(Uh.end(), std::size_t(ph + 1), ub);
    }
  }
};

}  // namespace za_ge_degree_detail

bool ZaGeLightNurbsUtils::elevateDegreeCurve3d(int& degree, ZaGeDoubleArray& knots, ZaGePoint3dArray& points,
                                               ZaGeDoubleArray& weights, int t, double tol) {
  using namespace za_ge_degree_detail;
  if (t < 1) return false;
  const int p = degree, n = int(points.length());
  if (p < 1 || int(knots.length()) != n + p + 1 || (!weights.isEmpty() && int(weights.length()) != n)) {
    throw ZaError(eInvalidIndex);
  }
  const bool rational = !weights.isEmpty();
  std::vector<double> U(knots.begin(), knots.end());
  std::vector<WPoint> Pw(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double w = rational ? weights[unsigned(i)] : 1.0;
    // Without weights w is 1 throughout, so one algorithm serves both kinds of curve and the
    // weights are dropped again on output.
    Pw[std::size_t(i)] = WPoint{points[unsigned(i)].asVector() * w, w};
  }
  Elevator e(p, t, tol, U, Pw);
  e.run();
  const std::size_t count = std::size_t(e.cind);
  ZaGePoint3dArray newPoints;
  ZaGeDoubleArray newWeights, newKnots;
  for (std::size_t i = 0; i < count; ++i) {
    newPoints.append((e.Qw[i].v / e.Qw[i].w).asPoint());
    if (rational) newWeights.append(e.Qw[i].w);
  }
  for (std::size_t i = 0; i < count + std::size_t(e.ph) + 1 && i < e.Uh.size(); ++i) newKnots.append(e.Uh[i]);
  // The arguments are written only after the whole computation, so an exception above leaves the
  // curve as it was.
  degree = e.ph;
  knots = newKnots;
  points = newPoints;
  weights = newWeights;
  return true;
}

namespace za_ge_degree_detail {

// Point k of line `line` of the grid along the elevated direction.
unsigned gridIndex(bool inU, unsigned line, unsigned k, unsigned lineCount, unsigned along) {
  return inU ? k * lineCount + line : line * along + k;
}

}  // namespace za_ge_degree_detail

bool ZaGeLightNurbsUtils::elevateDegreeSurface(bool inU, int t, int& degree, int otherCount,
                                               ZaGePoint3dArray& points, ZaGeDoubleArray& weights,
                                               ZaGeDoubleArray& knots) {
  using namespace za_ge_degree_detail;
  if (t < 1) return false;
  if (otherCount < 1 || points.length() % unsigned(otherCount) != 0) throw ZaError(eInvalidIndex);
  const unsigned lines = unsigned(otherCount), along = points.length() / lines;
  const bool rational = !weights.isEmpty();
  ZaArray<ZaGePoint3dArray> newPoints;
  ZaArray<ZaGeDoubleArray> newWeights;
  ZaGeDoubleArray newKnots;
  int newDegree = degree;
  for (unsigned l = 0; l < lines; ++l) {
    ZaGePoint3dArray p;
    ZaGeDoubleArray w, k = knots;
    for (unsigned i = 0; i < along; ++i) {
      p.append(points.at(gridIndex(inU, l, i, lines, along)));
      if (rational) w.append(weights.at(gridIndex(inU, l, i, lines, along)));
    }
    // The curve form overwrites the degree and the knots, so each line starts again from the
    // original values. The new knots depend only on the old knots, the degree and t, so all lines
    // end with the same vector and the last one can be kept.
    newDegree = degree;
    elevateDegreeCurve3d(newDegree, k, p, w, t);
    newPoints.append(p);
    newWeights.append(w);
    newKnots = k;
  }
  const unsigned newAlong = newPoints.isEmpty() ? 0 : newPoints[0].length();
  ZaGePoint3dArray grid;
  ZaGeDoubleArray gridWeights;
  grid.resize(newAlong * lines);
  if (rational) gridWeights.resize(newAlong * lines);
  for (unsigned l = 0; l < lines; ++l) {
    for (unsigned i = 0; i < newAlong; ++i) {
      grid[gridIndex(inU, l, i, lines, newAlong)] = newPoints[l][i];
      if (rational) gridWeights[gridIndex(inU, l, i, lines, newAlong)] = newWeights[l][i];
    }
  }
  points = grid;
  weights = gridWeights;
  knots = newKnots;
  degree = newDegree;
  return true;
}
