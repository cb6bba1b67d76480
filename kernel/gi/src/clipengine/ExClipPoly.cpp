// The polygon clip shape's data: its frame and tolerances, its life cycle,
// the convexity and simplicity it learns about itself, the prepared point
// chain the polygon clippers walk and the nearest-edge search.
#include "gi/clipengine/ExClipPoly.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gi/clipengine/ExClipContext.h"
#include "gi/clipengine/ExClipPolyClip.h"

namespace ExClip {

// Keeps a polygon clip shape as contours linked by m_nextContour, each with a list of edges whose
// localPoint also serves as a node of that contour's point chain. Convexity and simplicity are
// worked out on demand and cached as two bits each, one saying the answer is known and one holding
// it. preparePolygonChain links the edge points and gives each a scan record; cleanPolygonChain
// later strips what clipping added, so the chain can be used again. Chains have to be emptied
// before the edges that contain their points are released.
void Basis::setOrtho(const ZaGeVector3d& n, const ZaGePoint3d& o) {
  xAxis = n.perpVector();
  yAxis = n.crossProduct(xAxis);
  zAxis = n;
  origin = o;
}

// With translateOnly the axes are skipped, which gives the same point only when they are the world
// x, y and z axes.
void Basis::toGlobal(const ZaGePoint3d& p, ZaGePoint3d& out, bool translateOnly) const {
  if (translateOnly) out = p + origin.asVector();
  else out = origin + xAxis * p.x + yAxis * p.y + zAxis * p.z;
}

// A direction has no position, so the origin is left out.
void Basis::toGlobal(const ZaGeVector3d& v, ZaGeVector3d& out) const { out = xAxis * v.x + yAxis * v.y + zAxis * v.z; }

void ClipPoly::Tolerance::set(double magnitude, const ClipContext* context, const TolOverride* over, double factor) {
  const int mode = over ? over->mode : 0;
  const TolOverride none{1e-10, 0};
  const TolOverride& o = over ? *over : none;
  tol = mode == 1 ? o.value : o.apply(context->tolerance(magnitude) * factor);
  // Twice the tolerance, not its square; the square is tolSq.
  tol2 = tol + tol;
  if (magnitude < 1e17 && mode != 1) tolSq = o.apply(context->tolerance(magnitude * magnitude) * factor);
  else tolSq = tol > 1e17 ? tol * 8.0 : tol * tol;
  clampedTol = tol > 0.001 ? 0.001 : (tol < 1e-10 ? 1e-10 : tol);
  if (publish) *publish = tol;
}

// m_tol3d mirrors its tol into this object's m_tol on each set, so the pointer must keep naming a
// member of the same object.
ClipPoly::ClipPoly(ClipContext* owner) : ClipShapeElem(owner) { m_tol3d.publish = &m_tol; }

ClipPoly::~ClipPoly() {
  clear();
  m_polygonChain.ghostData = nullptr;
  m_polygonChain.removeAll();
}

void ClipPoly::releasePrepared() {
  m_clipDataCache.reset();  // its edges hold the prepared points' scan records
  for (ClipPoly* c = this; c; c = c->m_nextContour) {
    // With the chain empty, the next preparePolygonChain builds it afresh from the edges, which
    // stay.
    c->m_polygonChain.removeAll();
    for (ClipEdgeElem* e = c->m_edges.first; e; e = e->next) e->localPoint.scanData = nullptr;
  }
}

void ClipPoly::releaseEdges() {
  // The chain's nodes are members of the edges, so they are unlinked before any edge goes back.
  m_polygonChain.removeAll();
  for (ClipEdgeElem* e = m_edges.first; e;) {
    ClipEdgeElem* next = e->next;
    // An edge still referenced elsewhere stays alive; only the last reference returns it.
    if (--e->refs == 0) chainReturn(e);
    e = next;
  }
  m_edges.first = m_edges.last = nullptr;
}

void ClipPoly::clear() {
  ClipPoly* c = m_nextContour;
  m_nextContour = m_nextSibling = nullptr;
  while (c) {
    ClipPoly* next = c->m_nextContour;
    // The destructor calls clear, so a link left in place would make it delete the rest of the
    // list, which this loop then deletes again.
    c->m_nextContour = nullptr;
    delete c;
    c = next;
  }
  releaseEdges();
  m_clipDataCache.reset();
}

// Only stores the overrides; tolerances already computed keep their values until set runs again.
// Without a local override the neutral one applies, the same that Tolerance::set falls back to.
void ClipPoly::setClipTolOverride(const TolOverride& tol, const TolOverride* local) {
  m_tolOverride = tol;
  m_localTolOverride = local ? *local : TolOverride{1e-10, 0};
}

void ClipPoly::copyOwnerData(ClipPoly& target) const {
  for (int i = 0; i < 4; ++i) target.m_rectPlanes[i] = m_rectPlanes[i];
  for (int i = 0; i < 4; ++i) target.m_localExtents[i] = m_localExtents[i];
  target.m_extents = m_extents;
  // A plain assignment would make the target publish into the source's m_tol, so the target's own
  // pointer is kept and its mirror refreshed.
  auto copy = [](Tolerance& to, const Tolerance& from) {
    double* publish = to.publish;
    to = from;
    to.publish = publish;
    if (publish) *publish = to.tol;
  };
  copy(target.m_tol3d, m_tol3d);
  copy(target.m_tol2d, m_tol2d);
}

// Needs exactly four edges. Each diagonal is tested for whether it separates the other two
// corners: both do in a convex shape, one in a concave one, none when the outline crosses itself.
// Returns 0 for convex, else 1.
int ClipPoly::quadrilateralComplexityCheck(double tol) {
  const ClipEdgeElem* e[4] = {m_edges.first, nullptr, nullptr, nullptr};
  for (int i = 1; i < 4; ++i) e[i] = e[i - 1]->next;
  const ZaGePoint3d p0 = e[0]->start(), p1 = e[1]->start(), p2 = e[2]->start(), p3 = e[3]->start();
  const ZaGeVector3d m01 = e[0]->sidePlane.normal.crossProduct(e[1]->sidePlane.normal);
  const ZaGeVector3d m12 = e[1]->sidePlane.normal.crossProduct(e[2]->sidePlane.normal);
  ZaGeVector3d na = m01.crossProduct(p2 - p0), nb = m12.crossProduct(p3 - p1);
  na.normalizeGetLength(tol);
  nb.normalizeGetLength(tol);
  auto dist = [](const ZaGeVector3d& n, const ZaGePoint3d& o, const ZaGePoint3d& q) { return n.dotProduct(q - o); };
  const double s[4] = {dist(na, p0, p1), dist(na, p0, p3), dist(nb, p1, p0), dist(nb, p1, p2)};
  int low = 0;
  for (double v : s) low += v < tol ? 1 : 0;
  // Size of the larger sign group. In the unit square each diagonal sees one corner at -0.707 and
  // one at +0.707, so low is 2 and m is 2; a concave shape gives 3 and a crossed one 4.
  const int m = low > 4 - low ? low : 4 - low;
  m_flags |= kConvexKnown | kSimpleKnown;
  m_flags &= ~(kConvex | kSimple);
  if (m == 2) m_flags |= kConvex | kSimple;
  else if (m == 3) m_flags |= kSimple;
  return m == 2 ? 0 : 1;
}

void ClipPoly::checkConvex() const {
  if (m_flags & kConvexKnown) return;
  bool convex = true;
  if (complexity() != 0 && m_edges.first) {
    for (const ClipEdgeElem* e = m_edges.first; e && convex; e = e->next) {
      const ClipEdgeElem* n = e->next ? e->next : m_edges.first;
      // A clockwise turn about zAxis ends the search, while collinear edges give zero and pass.
      // The last edge is paired with the first.
      convex = e->direction.crossProduct(n->direction).dotProduct(m_basis.zAxis) >= 0.0;
    }
  }
  std::uint32_t& f = cacheFlags();
  f = convex ? f | kConvexKnown | kConvex : (f | kConvexKnown) & ~std::uint32_t(kConvex);
}

void ClipPoly::markSimple(bool simple) const {
  std::uint32_t& f = cacheFlags();
  f = simple ? f | kSimpleKnown | kSimple : (f | kSimpleKnown) & ~std::uint32_t(kSimple);
}

// Tests f's crossing and f's ends against e only, so callers ask both ways round to catch an end
// of e resting on f.
bool ClipPoly::edgesTouch(const ClipEdgeComposition& e, const ClipEdgeComposition& f) const {
  const double tau = m_tol3d.tol2;
  const ZaGePoint3d p = f.start(), q = p + f.direction * f.length;
  const double sp = e.sidePlane.dist(p), sq = e.sidePlane.dist(q);
  auto within = [&](const ZaGePoint3d& x) {
    const double u = (x - e.start()).dotProduct(e.direction);
    return -tau < u && u < e.length + tau;
  };
  // Signs differ, so sq - sp is not zero. With sp = 2, sq = -1 and length 6 the crossing lies 6 *
  // 2/3 = 4 along f.
  if ((sp < 0.0) != (sq < 0.0) && within(p + f.direction * ((-sp / (sq - sp)) * f.length))) return true;
  return (std::fabs(sp) <= tau && within(p)) || (std::fabs(sq) <= tau && within(q));
}

namespace {

struct ExClipPolyEdgeBox {
  double x0, x1, y0, y1;
  const ClipEdgeElem* edge;
  std::uint32_t contour, index, count;
};

bool exClipPolyAdjacent(const ExClipPolyEdgeBox& a, const ExClipPolyEdgeBox& b) {
  if (a.contour != b.contour) return false;
  const std::uint32_t d = a.index > b.index ? a.index - b.index : b.index - a.index;
  // Neighbours share a vertex and would always touch. The second test covers the closing pair:
  // edges 0 and 4 of 5 differ by 4, and 4 + 1 equals the count.
  return d <= 1 || d + 1 == a.count;
}

}  // namespace

// Every pair of edges of all contours whose boxes meet, except neighbours
// along one contour, by a sweep in x order. Past a budget of pair tests the
// answer is "touching": the shape is then cut by the clipper that takes any
// contours, so large shapes never cost quadratic time here.
bool ClipPoly::anyEdgesTouch() const {
  const double tau = m_tol3d.tol2;
  std::vector<ExClipPolyEdgeBox> boxes;
  std::uint32_t k = 0;
  for (const ClipPoly* c = this; c; c = c->m_nextContour, ++k) {
    const std::uint32_t n = c->m_edges.size();
    std::uint32_t i = 0;
    // A contour without width (its area below the tolerance times its
    // length) folds back onto itself.
    double twiceArea = 0.0, length = 0.0;
    for (const ClipEdgeElem* e = c->m_edges.first; e; e = e->next) {
      const ZaGePoint3d& p = e->localPoint.point;
      const ZaGePoint3d& q = (e->next ? e->next : c->m_edges.first)->localPoint.point;
      twiceArea += p.x * q.y - q.x * p.y;
      length += e->length;
    }
    // Written as a negated comparison so that a NaN area or length also counts as touching.
    if (!(std::fabs(twiceArea) > tau * length)) return true;
    for (const ClipEdgeElem* e = c->m_edges.first; e; e = e->next, ++i) {
      const ZaGePoint3d& p = e->localPoint.point;
      const ZaGePoint3d& q = (e->next ? e->next : c->m_edges.first)->localPoint.point;
      const ExClipPolyEdgeBox box{std::fmin(p.x, q.x) - tau, std::fmax(p.x, q.x) + tau, std::fmin(p.y, q.y) - tau,
                                  std::fmax(p.y, q.y) + tau, e, k, i, n};
      if (!(box.x0 <= box.x1) || !(box.y0 <= box.y1)) return true;  // not finite
      boxes.push_back(box);
    }
  }
  std::sort(boxes.begin(), boxes.end(), [](const ExClipPolyEdgeBox& a, const ExClipPolyEdgeBox& b) { return a.x0 < b.x0; });
  std::vector<const ExClipPolyEdgeBox*> active;
  // For 1000 edges this allows 164000 tests, against 499500 possible pairs.
  std::size_t budget = 64 * boxes.size() + 100000;
  for (const ExClipPolyEdgeBox& b : boxes) {
    std::size_t kept = 0;
    for (const ExClipPolyEdgeBox* a : active) {
      if (a->x1 < b.x0) continue;
      // Compacts the list while it is being read; kept never passes the read position, so no
      // unread entry is overwritten.
      active[kept++] = a;
      if (budget-- == 0) return true;
      if (a->y1 < b.y0 || b.y1 < a->y0 || exClipPolyAdjacent(*a, b)) continue;
      if (edgesTouch(*a->edge, *b.edge) || edgesTouch(*b.edge, *a->edge)) return true;
    }
    active.resize(kept);
    // The pointer stays valid because boxes no longer grows or moves after the sort.
    active.push_back(&b);
  }
  return false;
}

void ClipPoly::checkSimple() const {
  if (m_flags & kSimpleKnown) return;
  const ClipEdgeElem* first = m_edges.first;
  // One or two edges enclose nothing, so they are settled without the sweep.
  if (!first || first == m_edges.last || first->next == m_edges.last) return markSimple(false);
  markSimple(!anyEdgesTouch());
}

PolygonChain* ClipPoly::preparePolygonChain() {
  // A chain already built is handed out as it stands, including points a clipper has added;
  // cleanPolygonChain resets it.
  if (!m_polygonChain.isEmpty()) return &m_polygonChain;
  for (ClipEdgeElem* e = m_edges.first; e; e = e->next) {
    m_polygonChain.append(&e->localPoint);
    ChainElem<PolyScanData>* scan = m_owner->newScanData();
    scan->flags |= 0x8;  // a vertex of the clip contour itself
    scan->point = &e->localPoint;
    scan->chain = &m_polygonChain;
    scan->edge = e;
    e->localPoint.scanData = scan;
  }
  if (isInverted()) m_polygonChain.flags |= PolygonChain::kFurtherContour;
  else m_polygonChain.flags &= ~std::uint32_t(PolygonChain::kFurtherContour);
  return &m_polygonChain;
}

void ClipPoly::cleanPolygonChain() {
  if (m_polygonChain.isEmpty()) return;
  for (ClipPointElem* p = m_polygonChain.first; p;) {
    ClipPointElem* next = p->next;
    if (!p->scanData || !(p->scanData->flags & 0x8)) {
      m_polygonChain.remove(p);  // a crossing a clipper linked in
    } else {
      // Plain assignment drops every other bit set on the record during clipping.
      p->scanData->flags = 0x8;
      // A vertex raised onto a subject goes back to the contour's plane.
      toLocal(static_cast<const ClipEdgeComposition*>(p->scanData->edge)->start(), p->point);
      p->vertexData = nullptr;
    }
    p = next;
  }
  // Puts the points back in edge order after a clipper has turned the chain round.
  if (m_polygonChain.flags & PolygonChain::kReversed) m_polygonChain.reverse();
}

bool ClipPoly::closestEdgeOf(const ZaGePoint3d& p, PolygonChain*& chain, ClipPoint*& edgeStart, double* position,
                             double& best) {
  bool found = false;
  PolygonChain* mine = preparePolygonChain();
  for (ClipPointElem* v = mine->first; v; v = v->next) {
    const ClipEdgeComposition* e = static_cast<const ClipEdgeComposition*>(v->scanData->edge);
    const double h = std::fabs(e->sidePlane.dist(p));
    // While chain is null there is no candidate and best means nothing; on equal distances the
    // earlier edge wins.
    if (chain && best <= h) continue;
    double s = (p - e->start()).dotProduct(e->direction) / e->length;
    const double clamp = m_tol3d.clampedTol;
    // The clamp is compared with the fraction s, not a length: at 0.001, an edge of length 100
    // snaps within 0.1 of either end.
    if (std::fabs(s) <= clamp) s = 0.0;
    else if (std::fabs(s - 1.0) <= clamp) s = 1.0;
    else if (s < 0.0 || s > 1.0) continue;
    if (position) *position = s;
    chain = mine;
    edgeStart = v;
    best = h;
    found = true;
  }
  return found;
}

void ClipPoly::closestEdge(const ZaGePoint3d& p, PolygonChain*& chain, ClipPoint*& edgeStart, double* position) {
  chain = nullptr;
  double best = 0.0;
  for (ClipPoly* c = this; c; c = c->m_nextContour) c->closestEdgeOf(p, chain, edgeStart, position, best);
  // Any edge whose span covers the point wins. Otherwise, as beyond an outer corner, the nearest
  // vertex is taken with position 0, walking the chains the first pass prepared. Without edges
  // chain stays null.
  if (chain) return;
  for (ClipPoly* c = this; c; c = c->m_nextContour) {
    for (ClipPointElem* v = c->m_polygonChain.first; v; v = v->next) {
      const double d = p.distanceTo(static_cast<const ClipEdgeComposition*>(v->scanData->edge)->start());
      if (chain && d >= best) continue;
      chain = &c->m_polygonChain;
      edgeStart = v;
      best = d;
      if (position) *position = 0.0;
    }
  }
}

}  // namespace ExClip
