// Cutting a light NURBS curve to a parameter range: knot insertion at both
// ends gives a curve clamped at the range ends.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/nurbs/ZaGeLightNurbCurve.h"
#include "geometry/nurbs/ZaGeLightNurbsUtils.h"

namespace {

using Utils = ZaGeLightNurbsUtils;

struct CutArrays {
  ZaGeArrayView<double> knots;
  ZaGeArrayView<ZaGePoint3d> points;
  ZaGeArrayView<double> weights;
};

// Either all arrays exist on return or none do: what was already made is released before the
// exception goes on. Knots need count + order entries.
CutArrays allocate(ZaGeAllocator& alloc, int count, int order, bool rational) {
  CutArrays a;
  a.points = ZaGeArrayView<ZaGePoint3d>(static_cast<ZaGePoint3d*>(alloc.alloc1(sizeof(ZaGePoint3d) * count)),
                                        unsigned(count));
  try {
    if (rational) {
      a.weights = ZaGeArrayView<double>(static_cast<double*>(alloc.alloc1(sizeof(double) * count)), unsigned(count));
    }
    a.knots = ZaGeArrayView<double>(static_cast<double*>(alloc.alloc1(sizeof(double) * (count + order))),
                                    unsigned(count + order));
  } catch (...) {
    alloc.free1(a.points.ptr);
    alloc.free1(a.weights.ptr);
    throw;
  }
  return a;
}

// Lower end: the right-hand result of inserting a gives the first points.
void cutLowerEnd(const ZaGeLightNurbCurve& c, double a, int s1, int m1, CutArrays& out) {
  const int order = c.degree() + 1;
  const bool rational = c.weights.count > 0;
  std::vector<ZaGePoint3d> scratch(c.points.ptr + (s1 - order), c.points.ptr + (s1 - m1));
  std::vector<double> wScratch(static_cast<std::size_t>(order), 1.0);
  if (rational) std::copy(c.weights.ptr + (s1 - order), c.weights.ptr + (s1 - m1), wScratch.begin());
  Utils::curveSplitEvalDeBoor(order, order - m1 - 1, a, c.knots.ptr + (s1 - order), scratch.data(),
                              rational ? wScratch.data() : nullptr, out.points.ptr, out.weights.ptr);
}

// Upper end: b inserted in place from index `first`; the right-hand result is dropped.
void cutUpperEnd(int order, double b, int first, int m2, bool rational, CutArrays& out) {
  std::vector<ZaGePoint3d> dropped(static_cast<std::size_t>(order));
  std::vector<double> wDropped(static_cast<std::size_t>(order));
  Utils::curveSplitEvalDeBoor(order, order - m2 - 1, b, out.knots.ptr + first, out.points.ptr + first,
                              rational ? out.weights.ptr + first : nullptr, dropped.data(), wDropped.data());
}

}  // namespace

// On success either new arrays are returned for the caller to own, or whole is set and the output
// views stay untouched because the curve already is the answer.
bool ZaGeLightNurbCurve::cutInterval(const ZaGeRange& range, ZaGeArrayView<double>& outKnots,
                                     ZaGeArrayView<ZaGePoint3d>& outPoints, ZaGeArrayView<double>& outWeights,
                                     ZaGeAllocator& alloc, bool& whole, double tol) const {
  whole = false;
  const int p = degree(), order = p + 1, m = int(points.count);
  const double a = range.lower, b = range.upper;
  const double lo = knots[unsigned(p)], hi = knots[unsigned(m)];
  // The range itself and its overlap with the domain must both be longer than tol. Written as
  // negated comparisons, the test also rejects a NaN end.
  if (!(tol < b - a) || !(tol < std::min(hi, b) - std::max(lo, a))) return false;
  // The ends must be clamped as well, since callers expect a clamped result and an unclamped curve
  // still needs the insertion.
  if (std::fabs(a - lo) <= tol && std::fabs(b - hi) <= tol && Utils::isKnotsClamped(knots, p, tol)) {
    whole = true;
    return true;
  }
  int s1 = 0, m1 = 0, s2 = 0, m2 = 0;
  Utils::findSpansCutInterval(range, p, knots, s1, m1, s2, m2, tol);
  // A full-multiplicity knot at a range end leaves nothing to insert.
  m1 = std::min(m1, p);
  // For the knots 0 0 0 0 1 1 1 1 and a = 0, m1 drops from 4 to 3, so zero insertions are asked
  // for instead of -1 and the first point is taken over as it is.
  m2 = std::min(m2, p);
  // The result has order points plus one for each knot strictly between a and b. Cutting a
  // single-span cubic to [0.25, 0.75] gives 4 + 4 - 0 - 4 = 4.
  const int count = order + s2 - m2 - s1;
  const bool rational = weights.count > 0;
  CutArrays out = allocate(alloc, count, order, rational);
  cutLowerEnd(*this, a, s1, m1, out);
  const int n = s2 + m1 - m2 - s1;
  for (int i = 0; i < n; ++i) {
    out.points[unsigned(order - m1 + i)] = points[unsigned(s1 - m1 + i)];
    if (rational) out.weights[unsigned(order - m1 + i)] = weights[unsigned(s1 - m1 + i)];
  }
  // The old knots beyond b are copied too, because the upper insertion needs them; the last loop
  // then replaces them with b.
  for (int i = 0; i < order + n; ++i) out.knots[unsigned(order - m1 + i)] = knots[unsigned(s1 - m1 + i)];
  for (int i = 0; i < order; ++i) out.knots[unsigned(i)] = a;
  // This has to run after the knots at a are set and before those at b are, as it reads the first
  // and would lose the old upper knots to the second.
  cutUpperEnd(order, b, s2 - s1, m2, rational, out);
  for (int i = 0; i < order; ++i) out.knots[unsigned(count + i)] = b;
  outKnots = out.knots;
  outPoints = out.points;
  outWeights = out.weights;
  return true;
}

// A new result overwrites the views of out without freeing, so out should own nothing on entry. If
// the whole curve is returned, out only borrows and this curve must outlive it.
bool ZaGeLightNurbCurve::cutInterval(const ZaGeRange& range, ZaGeLightNurbCurve& out, ZaGeAllocator& alloc,
                                     double tol) const {
  ZaGeArrayView<double> k, w;
  ZaGeArrayView<ZaGePoint3d> p;
  bool whole = false;
  const bool ok = cutInterval(range, k, p, w, alloc, whole, tol);
  if (ok && whole) {
    out.borrowFrom(*this);
    return true;
  }
  out.initBorrowFrom({k.ptr, k.count}, {p.ptr, p.count}, {w.ptr, w.count});
  out.allocator = &alloc;
  return ok;
}
