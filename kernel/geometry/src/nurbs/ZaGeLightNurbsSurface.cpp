// Knot operations and knot repair of NURBS surfaces held as row-major grids
// (rows along u): each works column by column (u) or row by row (v) through
// the curve forms.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/nurbs/ZaGeLightNurbsUtils.h"

namespace {

using Utils = ZaGeLightNurbsUtils;

// One line of the grid: a column (along u) or a row (along v).
void extractLine(const ZaGePoint3dArray& points, const ZaGeDoubleArray& weights, int numU, int numV, bool inU,
                 int line, ZaGePoint3dArray& p, ZaGeDoubleArray& w) {
  p.clear();
  w.clear();
  const int count = inU ? numU : numV;
  for (int i = 0; i < count; ++i) {
    // Points of one row are adjacent, so a step along u skips numV entries and a step along v just
    // one.
    const unsigned at = unsigned(inU ? i * numV + line : line * numV + i);
    p.append(points[at]);
    if (!weights.isEmpty()) w.append(weights[at]);
  }
}

// Refines every line of the grid with the same knots; the new counts follow.
bool refineLines(int degree, ZaGeDoubleArray& knots, ZaGePoint3dArray& points, ZaGeDoubleArray& weights,
                 const ZaGeDoubleArray& values, const ZaGeIntArray& mults, int& numU, int& numV, bool inU,
                 double tol) {
  const int lines = inU ? numV : numU;
  std::vector<ZaGePoint3dArray> newPoints(std::size_t(std::max(lines, 0)));
  std::vector<ZaGeDoubleArray> newWeights(newPoints.size());
  ZaGeDoubleArray refinedKnots = knots;
  for (int l = 0; l < lines; ++l) {
    // The curve form extends the knots it is given, so each line needs a fresh copy. The lines
    // share degree, knots and values, so their refined vectors are equal and one of them stands
    // for all.
    ZaGeDoubleArray k = knots;
    extractLine(points, weights, numU, numV, inU, l, newPoints[std::size_t(l)], newWeights[std::size_t(l)]);
    if (!Utils::insertMultipleKnotsCurve3d(degree, k, newPoints[std::size_t(l)], newWeights[std::size_t(l)], values,
                                           mults, tol)) {
      return false;
    }
    refinedKnots = k;
  }
  // The new count follows from the knots: 6 knots of degree 2 with two more inserted give 8 - 2 -
  // 1 = 5 points per line. It must be stored before the grid is sized and indexed, because numV is
  // the row length.
  const int count = int(refinedKnots.length()) - degree - 1;
  (inU ? numU : numV) = count;
  ZaGePoint3dArray grid;
  ZaGeDoubleArray gridWeights;
  grid.resize(unsigned(numU * numV));
  if (!weights.isEmpty()) gridWeights.resize(unsigned(numU * numV));
  for (int l = 0; l < lines; ++l) {
    for (int i = 0; i < count; ++i) {
      const unsigned at = unsigned(inU ? i * numV + l : l * numV + i);
      grid[at] = newPoints[std::size_t(l)][unsigned(i)];
      if (!weights.isEmpty()) gridWeights[at] = newWeights[std::size_t(l)][unsigned(i)];
    }
  }
  points = grid;
  weights = gridWeights;
  knots = refinedKnots;
  return true;
}

// The limits may lie up to one tolerance outside the domain, which ends at the knot with the index
// of the point count.
bool outside(double start, double end, const ZaGeKnotVector& k, int degree, int count) {
  const double tol = k.tolerance();
  return start > end || start < k[degree] - tol || end > k[count] + tol;
}

// The limits may differ within the tolerance, but the clamping test is exact. An unclamped surface
// therefore never counts as whole and goes through the cut, which clampSurface() relies on.
bool isWhole(double start, double end, const ZaGeKnotVector& k, int degree, int count) {
  const double tol = k.tolerance();
  return std::fabs(start - k[degree]) <= tol && std::fabs(end - k[count]) <= tol && k[0] == k[degree] &&
         k[k.length() - 1] == k[count];
}

// Span range [s, e] of the patch in one refined direction.
void patchSpans(const ZaGeKnotVector& k, int degree, double start, double end, int& s, int& e) {
  // s is the span that begins at start, and e is stepped back over the copies of end to the last
  // span before it. Degree 2 and the knots 0,0,0,0.25,0.25,0.5,0.5,1,1,1 with the range 0.25..0.5
  // give s = e = 4.
  const auto view = geConstView(k.getArray());
  const double tol = k.tolerance();
  s = Utils::findSpan(start, degree, view, tol, false);
  e = Utils::findSpan(end, degree, view, tol, false);
  while (e > 0 && k[e] >= end - tol) --e;
}

void rewriteKnots(ZaGeKnotVector& k, int degree, int s, int e, double start, double end) {
  ZaGeDoubleArray out;
  // Only degree copies are added in front, since k[s] is itself the last copy of start. With s = e
  // = 4 and degree 2 that makes two copies, k[4], and three copies of end, 6 knots in all.
  for (int i = 0; i < degree; ++i) out.append(start);
  for (int i = s; i <= e; ++i) out.append(k[i]);
  for (int i = 0; i <= degree; ++i) out.append(end);
  k = ZaGeKnotVector(out, k.tolerance());
}

// Inserts both limits of one direction up to multiplicity degree. uk and vk sort the two vectors
// into the order the surface form expects. The other direction is passed as a copy and not written
// back, because the insertion leaves it alone.
bool insertEnds(int degree, int degreeU, int degreeV, ZaGeKnotVector& knots, ZaGeKnotVector& other,
                ZaGePoint3dArray& points, ZaGeDoubleArray& weights, int& numU, int& numV, bool inU, double start,
                double end) {
  ZaGeDoubleArray values, otherKnots = other.getArray(), k = knots.getArray();
  ZaGeIntArray mults;
  values.append(start);
  values.append(end);
  mults.append(degree);
  mults.append(degree);
  ZaGeDoubleArray& uk = inU ? k : otherKnots;
  ZaGeDoubleArray& vk = inU ? otherKnots : k;
  if (!Utils::insertMultipleKnotsSurface(degreeU, degreeV, uk, vk, points, weights, values, mults, numU, numV, inU,
                                         knots.tolerance())) {
    return false;
  }
  knots = ZaGeKnotVector(k, knots.tolerance());
  return true;
}

}  // namespace

// Refines one direction only: inU selects the degree, the knot vector and the count that change.
// Everything is computed on copies and assigned at the end, so a false result leaves the surface
// as it was.
bool ZaGeLightNurbsUtils::insertMultipleKnotsSurface(int degreeU, int degreeV, ZaGeDoubleArray& uKnots,
                                                     ZaGeDoubleArray& vKnots, ZaGePoint3dArray& points,
                                                     ZaGeDoubleArray& weights, const ZaGeDoubleArray& values,
                                                     const ZaGeIntArray& multiplicities, int& numU, int& numV,
                                                     bool inU, double tol) {
  if (values.length() != multiplicities.length()) return false;
  ZaGePoint3dArray p = points;
  ZaGeDoubleArray w = weights;
  int nu = numU, nv = numV;
  ZaGeDoubleArray& knots = inU ? uKnots : vKnots;
  ZaGeDoubleArray k = knots;
  if (!refineLines(inU ? degreeU : degreeV, k, p, w, values, multiplicities, nu, nv, inU, tol)) return false;
  points = p;
  weights = w;
  knots = k;
  numU = nu;
  numV = nv;
  return true;
}

bool ZaGeLightNurbsUtils::cutNurbSurface(int degreeU, int degreeV, int& numU, int& numV, ZaGeKnotVector& uKnots,
                                         ZaGeKnotVector& vKnots, ZaGePoint3dArray& points, ZaGeDoubleArray& weights,
                                         double uStart, double uEnd, double vStart, double vEnd, bool, bool) {
  if (isWhole(uStart, uEnd, uKnots, degreeU, numU) && isWhole(vStart, vEnd, vKnots, degreeV, numV)) return true;
  if (outside(uStart, uEnd, uKnots, degreeU, numU) || outside(vStart, vEnd, vKnots, degreeV, numV)) return false;
  ZaGeKnotVector uk = uKnots, vk = vKnots;
  ZaGePoint3dArray p = points;
  ZaGeDoubleArray w = weights;
  int nu = numU, nv = numV;
  // The second insertion works on the grid the first one produced, so p, w and nu already hold the
  // refined u direction when v is handled.
  if (!insertEnds(degreeU, degreeU, degreeV, uk, vk, p, w, nu, nv, true, uStart, uEnd) ||
      !insertEnds(degreeV, degreeU, degreeV, vk, uk, p, w, nu, nv, false, vStart, vEnd)) {
    return false;
  }
  int su = 0, eu = 0, sv = 0, ev = 0;
  patchSpans(uk, degreeU, uStart, uEnd, su, eu);
  patchSpans(vk, degreeV, vStart, vEnd, sv, ev);
  // A range of e - s + 1 spans needs degree more points than spans; one span of degree 2 keeps 3
  // rows or columns.
  const int newU = eu - su + degreeU + 1, newV = ev - sv + degreeV + 1;
  ZaGePoint3dArray grid;
  ZaGeDoubleArray gridWeights;
  // The first span depends on the degree points before su, so the copy begins there. The row
  // length is nv, the refined count, not the numV of the caller.
  for (int r = su - degreeU; r <= eu; ++r) {
    for (int c = sv - degreeV; c <= ev; ++c) {
      grid.append(p[unsigned(r * nv + c)]);
      if (!w.isEmpty()) gridWeights.append(w[unsigned(r * nv + c)]);
    }
  }
  // Must follow the copy of the grid, since su, eu, sv and ev are positions in the refined knot
  // vectors that are replaced here.
  rewriteKnots(uk, degreeU, su, eu, uStart, uEnd);
  rewriteKnots(vk, degreeV, sv, ev, vStart, vEnd);
  uKnots = uk;
  vKnots = vk;
  points = grid;
  weights = gridWeights;
  numU = newU;
  numV = newV;
  return true;
}

// Cuts the surface to its own domain. The knot at length - degree - 1 is the end of the domain and
// equals the knot at the point count used by the cut.
bool ZaGeLightNurbsUtils::clampSurface(int degreeU, int degreeV, int& numU, int& numV, ZaGeKnotVector& uKnots,
                                       ZaGeKnotVector& vKnots, ZaGePoint3dArray& points, ZaGeDoubleArray& weights) {
  return cutNurbSurface(degreeU, degreeV, numU, numV, uKnots, vKnots, points, weights, uKnots[degreeU],
                        uKnots[uKnots.length() - degreeU - 1], vKnots[degreeV], vKnots[vKnots.length() - degreeV - 1]);
}

namespace {

void removeRow(ZaGePoint3dArray& points, ZaGeDoubleArray& weights, int row, int numV) {
  // Both indices are inclusive: row 0 with 4 columns covers entries 0..3.
  points.removeSubArray(unsigned(row * numV), unsigned(row * numV + numV - 1));
  if (!weights.isEmpty()) weights.removeSubArray(unsigned(row * numV), unsigned(row * numV + numV - 1));
}

// Removes `count` columns starting at `col` from every row, last row first.
void removeColumns(ZaGePoint3dArray& points, ZaGeDoubleArray& weights, int numU, int numV, int col, int count) {
  // With a count of 0 the last index would lie before the first one, so the call returns early.
  if (count <= 0) return;
  // Going from the last row to the first keeps the offsets of the rows still to come valid. numV
  // has to be the row length before the removal, so callers update their count afterwards.
  for (int r = numU - 1; r >= 0; --r) {
    const unsigned from = unsigned(r * numV + col);
    points.removeSubArray(from, from + unsigned(count) - 1);
    if (!weights.isEmpty()) weights.removeSubArray(from, from + unsigned(count) - 1);
  }
}

// Zero or less means there is nothing to remove, as for a start knot with degree + 1 copies or
// fewer.
int startSurplus(const ZaGeKnotVector& k, int degree) {
  int span = 0, mult = 0;
  Utils::findSpanMult(k[degree], degree, geConstView(k.getArray()), span, mult, k.tolerance());
  return mult - degree - 1;
}

}  // namespace

void ZaGeLightNurbsUtils::fixOverMultipleKnots(int degreeU, int degreeV, int& numU, int& numV,
                                               ZaGeKnotVector& uKnots, ZaGeKnotVector& vKnots,
                                               ZaGePoint3dArray& points, ZaGeDoubleArray& weights) {
  // A surplus knot in u takes a whole row with it, and one in v takes a column. Knots, grid and
  // count change together in each step, because the next removal uses the current numV as row
  // length.
  for (int i = startSurplus(uKnots, degreeU); i > 0 && numU > 1; --i) {
    uKnots.removeAt(0);
    removeRow(points, weights, 0, numV);
    --numU;
  }
  for (int i = startSurplus(vKnots, degreeV); i > 0 && numV > 1; --i) {
    vKnots.removeAt(0);
    removeColumns(points, weights, numU, numV, 0, 1);
    --numV;
  }
  // Keeps the run found and its first degree + 1 knots, so the vector ends there. For degree 2 and
  // knots 0,0,0,1,1,1,1, su is 3, knot 6 goes and numU becomes 6 - 2 - 1 = 3.
  const int su = findOverMultipleKnot(geConstView(uKnots.getArray()), degreeU, uKnots.tolerance());
  if (su >= 0) {
    uKnots.removeSubVector(su + degreeU + 1, uKnots.length() - 1);
    numU = uKnots.length() - degreeU - 1;
    // Rows are stored one after another, so the rows past the new count are simply the tail of the
    // array.
    points.resize(unsigned(numU * numV));
    if (!weights.isEmpty()) weights.resize(unsigned(numU * numV));
  }
  const int sv = findOverMultipleKnot(geConstView(vKnots.getArray()), degreeV, vKnots.tolerance());
  if (sv >= 0) {
    // Has to be counted before the knots are shortened. Each trailing knot stands for one trailing
    // column: 7 knots of degree 2 with sv = 3 give removed = 1, and of 4 columns the one with
    // index 3 goes.
    const int removed = vKnots.length() - (sv + degreeV + 1);
    vKnots.removeSubVector(sv + degreeV + 1, vKnots.length() - 1);
    // Columns are spread over all rows, so shortening the array is not enough. numV still holds
    // the old row length here and is updated only afterwards.
    removeColumns(points, weights, numU, numV, numV - removed, removed);
    numV = vKnots.length() - degreeV - 1;
  }
}
