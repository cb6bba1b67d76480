/*
 * Stores, evaluates and splits NURBS curves held as views of knots, points and weights. A null
 * allocator marks the views as borrowed; otherwise the curve frees the arrays through that
 * allocator. Splitting finds the knot span of the parameter, copies what the split leaves alone,
 * and inserts the parameter until both halves are clamped there. A split at or beyond a domain end
 * makes no copy: one half borrows the source arrays, which must then outlive it. An empty weight
 * view means a non-rational curve throughout.
 */
#include "geometry/nurbs/ZaGeLightNurbCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundingUtils.h"
#include "geometry/nurbs/ZaGeLightNurbsUtils.h"

namespace {

using Utils = ZaGeLightNurbsUtils;

// The memory is raw, so each element has to be written before it is read. A count of zero or less
// gives an empty view without an allocation.
template <class T>
ZaGeArrayView<T> allocView(ZaGeAllocator& alloc, int count) {
  if (count <= 0) return {};
  return ZaGeArrayView<T>(static_cast<T*>(alloc.alloc1(sizeof(T) * std::size_t(count))), unsigned(count));
}

// Frees the blocks made so far when an allocation throws half way.
struct PendingBlocks {
  ZaGeAllocator& alloc;
  std::vector<void*> blocks;
  bool committed = false;
  // Once committed is set, the blocks belong to whoever holds the views and nothing is freed here.
  ~PendingBlocks() {
    if (!committed) {
      for (void* b : blocks) alloc.free1(b);
    }
  }
  template <class T>
  ZaGeArrayView<T> make(int count) {
    ZaGeArrayView<T> v = allocView<T>(alloc, count);
    if (v.ptr != nullptr) blocks.push_back(v.ptr);
    return v;
  }
};

// Gives every knot within tol of t exactly the value t, so no sliver span remains beside the
// split.
void snapKnots(ZaGeArrayView<double> k, double t, double tol) {
  for (double& v : k) {
    if (std::fabs(v - t) <= tol) v = t;
  }
}

}  // namespace

ZaGeLightNurbCurve& ZaGeLightNurbCurve::operator=(ZaGeLightNurbCurve&& source) noexcept {
  // Without this test a self-move would clear its own allocator below and lose ownership of the
  // arrays.
  if (this == &source) return *this;
  knots = source.knots;
  points = source.points;
  weights = source.weights;
  allocator = source.allocator;
  // The source keeps its views but now counts as a borrower, so the arrays are not freed twice.
  source.allocator = nullptr;
  return *this;
}

// The views are left dangling after the free; reset() clears them, and a second destroy() without
// that would free them again.
void ZaGeLightNurbCurve::destroy() {
  if (allocator == nullptr || knots.ptr == nullptr) return;
  allocator->free1(const_cast<double*>(knots.ptr));
  allocator->free1(const_cast<ZaGePoint3d*>(points.ptr));
  allocator->free1(const_cast<double*>(weights.ptr));
}

void ZaGeLightNurbCurve::reset() {
  destroy();
  knots = {};
  points = {};
  weights = {};
}

// Overwrites the views without freeing anything, so the curve must not own arrays at this point.
// Code that hands over ownership sets allocator afterwards.
void ZaGeLightNurbCurve::initBorrowFrom(ZaGeArrayView<const double> k, ZaGeArrayView<const ZaGePoint3d> p,
                                        ZaGeArrayView<const double> w) {
  knots = k;
  points = p;
  weights = w;
  allocator = nullptr;
}

void ZaGeLightNurbCurve::borrowFrom(ZaGeArrayView<const double> k, ZaGeArrayView<const ZaGePoint3d> p,
                                    ZaGeArrayView<const double> w) {
  reset();
  initBorrowFrom(k, p, w);
}

// Nothing is copied: the views stay usable only as long as the arrays of `other` do.
void ZaGeLightNurbCurve::borrowFrom(const ZaGeLightNurbCurve& other) {
  borrowFrom(other.knots, other.points, other.weights);
}

// The size of out selects the work: entry 0 receives the point and entry j the j-th derivative, so
// out needs at least one entry.
void ZaGeLightNurbCurve::evaluate(double t, ZaGeArrayView<ZaGeVector3d> out, double tol) const {
  const int p = degree(), order = p + 1, n = int(out.count) - 1;
  const int span = Utils::findSpan(t, p, knots, tol, false);
  double stackBasis[16];
  std::vector<double> heapBasis;
  double* basis = stackBasis;
  // The table has one row per derivative and order columns. A cubic with three derivatives needs 4
  // * 4 = 16 values and still fits the stack; degree 5 with two derivatives needs 18 and goes to
  // the heap.
  if (order * (n + 1) > 16) {
    heapBasis.resize(std::size_t(order * (n + 1)));
    basis = heapBasis.data();
  }
  const ZaGeMatrixView<double> table(basis, unsigned(n + 1), unsigned(order));
  Utils::calcBasisFuncsDeBoor(t, p, n, span, knots, table);
  // Points and first derivatives are the usual asks: their weight sums stay
  // off the heap.
  double stackWsum[4] = {};
  std::vector<double> heapWsum;
  double* wsum = stackWsum;
  if (n + 1 > 4) {
    heapWsum.resize(std::size_t(n + 1));
    wsum = heapWsum.data();
  }
  for (int j = 0; j <= n; ++j) {
    const ZaGeArrayView<const double> row(basis + j * order, unsigned(order));
    Utils::blendControlPointsCurve(span, p, points, weights, row, out[unsigned(j)], wsum[j]);
  }
  // For a rational curve the sums so far are of weighted points, so they must be divided through
  // using the weight sums to give real points and derivatives.
  if (weights.count > 0) {
    Utils::projectHomogeneousDerivativesCurve(out, ZaGeArrayView<const double>(wsum, unsigned(n + 1)));
  }
}

ZaGeExtents3d ZaGeLightNurbCurve::bounds() const { return ZaGeBoundingUtils::boundingBoxOfPoints(points); }

ZaGeExtents2d ZaGeLightNurbCurve::bounds2d() const { return ZaGeBoundingUtils::boundingBoxOfPoints2d(points); }

void ZaGeLightNurbCurve::validate(double tol) const { validate(int(0xFFF9FFFF), tol); }

void ZaGeLightNurbCurve::validate(int flags, double tol) const {
  Utils::validateCurve(points, weights, knots, tol, flags);
}

namespace {

// The two halves of a split under construction.
struct SplitParts {
  ZaGeArrayView<double> lk, lw, rk, rw;
  ZaGeArrayView<ZaGePoint3d> lp, rp;
};

// The points, weights and knots of both halves that the split does not change.
void copyUnchangedParts(const ZaGeLightNurbCurve& c, double t, int k, int s, SplitParts& out) {
  const int p = c.degree(), order = p + 1, m = int(c.points.count), nl = k - s + 1;
  const bool rational = c.weights.count > 0;
  for (int i = 0; i <= k - p - 1; ++i) {
    out.lp[unsigned(i)] = c.points[unsigned(i)];
    if (rational) out.lw[unsigned(i)] = c.weights[unsigned(i)];
  }
  for (int i = k - s + 1; i < m; ++i) {
    out.rp[unsigned(i - k + p)] = c.points[unsigned(i)];
    if (rational) out.rw[unsigned(i - k + p)] = c.weights[unsigned(i)];
  }
  for (int i = 0; i <= k - s; ++i) out.lk[unsigned(i)] = c.knots[unsigned(i)];
  // Both halves get t order times, which clamps them at the split. The s existing copies of t are
  // not carried over, since these replace them.
  for (int i = 0; i < order; ++i) out.lk[unsigned(nl + i)] = out.rk[unsigned(i)] = t;
  for (int i = k + 1; i <= m + p; ++i) out.rk[unsigned(order + i - k - 1)] = c.knots[unsigned(i)];
}

// Inserts t p - s times into the points P(k - p) .. P(k - s).
void insertAtSplit(const ZaGeLightNurbCurve& c, double t, int k, int s, SplitParts& out) {
  const int p = c.degree(), r = p - s;
  const bool rational = c.weights.count > 0;
  // The affected points are worked on in a copy, because the source curve must stay unchanged.
  // Afterwards scratch holds the last r + 1 points of the left half and right the first r + 1 of
  // the right half.
  std::vector<ZaGePoint3d> scratch(c.points.ptr + (k - p), c.points.ptr + (k - s) + 1), right(std::size_t(r + 1));
  std::vector<double> wScratch, wRight(std::size_t(r + 1));
  if (rational) wScratch.assign(c.weights.ptr + (k - p), c.weights.ptr + (k - s) + 1);
  Utils::curveSplitEvalDeBoor(p + 1, r, t, c.knots.ptr + (k - p), scratch.data(),
                              rational ? wScratch.data() : nullptr, right.data(), wRight.data());
  for (int i = 0; i <= r; ++i) {
    out.lp[unsigned(k - p + i)] = scratch[std::size_t(i)];
    out.rp[unsigned(i)] = right[std::size_t(i)];
    if (rational) {
      out.lw[unsigned(k - p + i)] = wScratch[std::size_t(i)];
      out.rw[unsigned(i)] = wRight[std::size_t(i)];
    }
  }
}

}  // namespace

// Returns false, with the output views untouched, when t lies within tol of a domain end or
// already has more than p equal knots. On success the caller owns the new arrays.
bool ZaGeLightNurbCurve::splitAt(double t, ZaGeArrayView<double>& leftKnots, ZaGeArrayView<ZaGePoint3d>& leftPoints,
                                 ZaGeArrayView<double>& leftWeights, ZaGeArrayView<double>& rightKnots,
                                 ZaGeArrayView<ZaGePoint3d>& rightPoints, ZaGeArrayView<double>& rightWeights,
                                 ZaGeAllocator& alloc, double tol) const {
  const int p = degree(), order = p + 1, m = int(points.count);
  if (t <= knots[unsigned(p)] + tol || t >= knots[unsigned(m)] - tol) return false;
  int k = 0, s = 0;
  Utils::findSpanMult(t, p, knots, k, s, tol);
  // With s = p + 1 the insertion count p - s would be negative and no point would be left to work
  // on.
  if (s > p) return false;
  // For a cubic with knots 0 0 0 0 0.5 1 1 1 1 and t = 0.5, k = 4 and s = 1, so the five points
  // become 4 - 1 + 1 = 4 on the left and 5 + 3 - 4 = 4 on the right.
  const int nl = k - s + 1, nr = m + p - k;
  const bool rational = weights.count > 0;
  PendingBlocks blocks{alloc, {}};
  SplitParts parts;
  parts.lp = blocks.make<ZaGePoint3d>(nl);
  parts.rp = blocks.make<ZaGePoint3d>(nr);
  if (rational) {
    parts.lw = blocks.make<double>(nl);
    parts.rw = blocks.make<double>(nr);
  }
  parts.lk = blocks.make<double>(nl + order);
  parts.rk = blocks.make<double>(nr + order);
  blocks.committed = true;
  copyUnchangedParts(*this, t, k, s, parts);
  insertAtSplit(*this, t, k, s, parts);
  snapKnots(parts.lk, t, tol);
  snapKnots(parts.rk, t, tol);
  leftKnots = parts.lk, leftPoints = parts.lp, leftWeights = parts.lw;
  rightKnots = parts.rk, rightPoints = parts.rp, rightWeights = parts.rw;
  return true;
}

// Both targets must own nothing on entry, since their views are overwritten without a free. After
// a failure they are empty, and the allocator set on them has nothing to release.
bool ZaGeLightNurbCurve::splitAt(double t, ZaGeLightNurbCurve& left, ZaGeLightNurbCurve& right,
                                 ZaGeAllocator& alloc, double tol) const {
  ZaGeArrayView<double> lk, lw, rk, rw;
  ZaGeArrayView<ZaGePoint3d> lp, rp;
  const bool ok = splitAt(t, lk, lp, lw, rk, rp, rw, alloc, tol);
  left.initBorrowFrom({lk.ptr, lk.count}, {lp.ptr, lp.count}, {lw.ptr, lw.count});
  right.initBorrowFrom({rk.ptr, rk.count}, {rp.ptr, rp.count}, {rw.ptr, rw.count});
  left.allocator = right.allocator = &alloc;
  return ok;
}

// Unlike splitAt, this accepts any t: at or before the start the right half borrows the whole
// curve and the left is empty, and the reverse holds at the end. The targets are reset first, so
// neither may be this curve.
void ZaGeLightNurbCurve::splitAtAlways(double t, ZaGeLightNurbCurve& left, ZaGeLightNurbCurve& right,
                                       ZaGeAllocator& alloc, double tol) const {
  left.reset();
  right.reset();
  if (knots.count == 0) return;
  const int p = degree(), m = int(points.count);
  if (t <= knots[unsigned(p)] + tol) return right.borrowFrom(*this);
  if (t >= knots[unsigned(m)] - tol) return left.borrowFrom(*this);
  // Past the two end tests, a failure means that t has too many equal knots, which is reported by
  // throwing.
  if (splitAt(t, left, right, alloc, tol)) return;
  left.reset();
  right.reset();
  throw ZaErrorByCodeAndMessageFormat(
      eGeneralModelingFailure,
      "Failed to split NURBS curve at internal param: deg=%d #points=%d with param=%0.15g in [%0.15g %0.15g]", p, m,
      t, knots[unsigned(p)], knots[unsigned(m)]);
}
