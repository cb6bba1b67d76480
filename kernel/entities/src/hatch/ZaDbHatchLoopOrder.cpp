// Putting a loop into closing order: the edges chained head to tail, each
// turned as needed, the last ending where the first starts.
#include <limits>
#include <vector>

#include "entities/hatch/ZaDbHatchImpl.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeTol.h"

namespace ZaDbHatchLoopOrderDetail {
// Cached start and end points, index for index with the edge array. reverse and place change both
// together; if one changed alone, the search would match points of the wrong curve.
struct Ends {
  std::vector<ZaGePoint2d> start, end;
};

// Distances stay squared and are compared with the squared tolerance, which saves the root.
double squared(const ZaGePoint2d& a, const ZaGePoint2d& b) {
  const ZaGeVector2d d = a - b;
  return d.dotProduct(d);
}

/// 1e-6, scaled by the size of the points when they span more than 1.
ZaGeTol toleranceFor(const std::vector<ZaGePoint2d>& a, const std::vector<ZaGePoint2d>& b) {
  ZaGeExtents2d box;
  for (const ZaGePoint2d& p : a) box.addPoint(p);
  for (const ZaGePoint2d& p : b) box.addPoint(p);
  const double s = (box.maxPoint().x - box.minPoint().x) + (box.maxPoint().y - box.minPoint().y);
  // Points spanning 300 by 200 give s = 500 and a tolerance of 5e-4.
  const double t = s > 1.0 ? 1e-6 * s : 1e-6;
  return ZaGeTol(t, t);
}

void reverse(ZaArray<ZaGeCurve2d*>& edges, Ends& e, std::size_t k) {
  edges[unsigned(k)]->reverseParam();
  std::swap(e.start[k], e.end[k]);
}

void place(ZaArray<ZaGeCurve2d*>& edges, Ends& e, std::size_t from, std::size_t to) {
  std::swap(edges[unsigned(from)], edges[unsigned(to)]);
  std::swap(e.start[from], e.start[to]);
  std::swap(e.end[from], e.end[to]);
}

/// The edge at or after `i` that touches `cursor`, turned to start there;
/// npos when none.
std::size_t findEdge(ZaArray<ZaGeCurve2d*>& edges, Ends& e, std::size_t i, const ZaGePoint2d& cursor, double t2,
                     bool bestFit) {
  std::size_t found = std::string::npos;
  bool atEnd = false;
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t k = i; k < e.start.size(); ++k) {
    const double ds = squared(e.start[k], cursor), de = squared(e.end[k], cursor);
    if (!bestFit && (ds <= t2 || de <= t2)) {
      // The first edge within reach wins here, and its start is preferred when both of its ends
      // touch the cursor.
      found = k, atEnd = ds > t2;
      break;
    }
    // Best fit scans all remaining edges and keeps the closest end. The comparison is strict, so
    // on a tie the earlier edge stays, and its start goes before its end.
    if (bestFit && ds <= t2 && ds < best) found = k, atEnd = false, best = ds;
    if (bestFit && de <= t2 && de < best) found = k, atEnd = true, best = de;
  }
  // Turning waits until the search is over, so candidates that were passed over keep their
  // direction.
  if (found != std::string::npos && atEnd) reverse(edges, e, found);
  return found;
}

/// Whether the chain folded back: some placed edge before `last` touches
/// the cursor and some touches the last start.
bool foldedBack(const Ends& e, std::size_t last, const ZaGePoint2d& cursor, const ZaGePoint2d& lastStart, double t2) {
  bool atCursor = false, atStart = false;
  for (std::size_t k = 0; k < last; ++k) {
    atCursor = atCursor || squared(e.start[k], cursor) <= t2 || squared(e.end[k], cursor) <= t2;
    atStart = atStart || squared(e.start[k], lastStart) <= t2 || squared(e.end[k], lastStart) <= t2;
  }
  return atCursor && atStart;
}

/// One ordering pass; false when it failed but another may succeed.
bool orderPass(ZaArray<ZaGeCurve2d*>& edges, Ends& e, const ZaGeTol& tol, bool bestFit) {
  const double t2 = tol.equalPoint() * tol.equalPoint();
  // Edge 0 is neither moved nor turned within a pass; the others are chained onto it and must lead
  // back to this point.
  const ZaGePoint2d anchor = e.start[0];
  ZaGePoint2d cursor = e.end[0], lastStart = e.start[0];
  const std::size_t n = e.start.size();
  for (std::size_t i = 1; i < n; ++i) {
    const std::size_t k = findEdge(edges, e, i, cursor, t2, bestFit);
    if (k == std::string::npos) {
      // A dead end is worth a second pass only if the chain folded back, as a different choice at
      // a shared point may then work. Index i - 1 is the last placed edge, left out because its
      // own end is the cursor.
      if (bestFit || foldedBack(e, i - 1, cursor, lastStart, t2)) return false;
      throw ZaError(eInvalidInput);
    }
    // The ends are read before place swaps entry k away to position i.
    cursor = e.end[k], lastStart = e.start[k];
    place(edges, e, k, i);
  }
  if (cursor.isEqualTo(anchor, tol)) return true;
  if (foldedBack(e, n - 1, cursor, lastStart, t2)) return false;
  throw ZaError(eInvalidInput);
}
}  // namespace ZaDbHatchLoopOrderDetail

using namespace ZaDbHatchLoopOrderDetail;

// Returns normally only for a loop that closes, and otherwise throws eInvalidInput. Edges are
// turned and swapped in place, so a throw can leave them partly reordered.
void ZaDbHatchImpl::Loop::orderToBeClosed() {
  if (isPolyline()) {
    if (!m_chain) throw ZaError(eInvalidInput);
    std::vector<ZaGePoint2d> v(m_chain->vertices().begin(), m_chain->vertices().end());
    if (!m_chain->isClosed(toleranceFor(v, {}))) throw ZaError(eInvalidInput);
    return;
  }
  ZaArray<ZaGeCurve2d*>& edges = segments();
  if (edges.isEmpty()) throw ZaError(eInvalidInput);
  // A single edge has nothing to be chained to, so the curve itself must be closed.
  if (edges.length() == 1) {
    if (!edges[0] || !edges[0]->isClosed(ZaGeTol(1e-6, 1e-6))) throw ZaError(eInvalidInput);
    return;
  }
  Ends e;
  for (ZaGeCurve2d* c : edges) {
    ZaGePoint2d s, t;
    if (!c || !c->hasStartPoint(s) || !c->hasEndPoint(t)) throw ZaError(eInvalidInput);
    e.start.push_back(s);
    e.end.push_back(t);
  }
  const ZaGeTol tol = toleranceFor(e.start, e.end);
  // The best-fit pass starts from the order and directions the first pass left, which is sound
  // because the cached ends were kept in step.
  if (!orderPass(edges, e, tol, false) && !orderPass(edges, e, tol, true)) throw ZaError(eInvalidInput);
}

void ZaDbHatchImpl::tryCloseLoops() {
  // m_loops is assigned after all loops have been ordered, so a throw skips the assignment. Loops
  // flagged as not closed go through without ordering.
  ZaArray<Loop> copy = m_loops;
  for (Loop& loop : copy)
    if (!loop.isNotClosed()) loop.orderToBeClosed();
  m_loops = copy;
}
