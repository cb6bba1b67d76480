// The input half of the scan-beam polygon clipper: trimming paths, turning
// them into edges without duplicate or collinear vertices, and grouping the
// edges into bounds that rise from local minima.
#include <algorithm>
#include <cmath>

#include "gi/clipengine/ExClipPolyClip.h"

namespace ExClip {

namespace {

// Turns input paths into rings of linked edges and a list of local minima, for a sweep that runs
// from large y to small y. addPath trims a path, copies its points into an edge array, drops
// duplicate and collinear vertices, orients the edges and hands them to addBounds or addFlatOpen,
// which chain them upward through nextInBound. m_edgeLists owns the edges and m_minima points into
// them, so the two are filled, moved and emptied together. The comparisons share m_tol, which can
// change while paths are added. reset sorts the minima and rewinds the bounds, so it has to follow
// the last addPath.
constexpr double kHorizontalDx = -1e40;

}  // namespace

void Tolerance::set(double m, const ClipContext* ctx, const TolOverride& override, double factor) {
  const double base = ctx ? ctx->tolerance(m) : 1e-10;
  tol = override.apply(base) * factor;
  // Written as a negated test so that NaN falls back to 1e-10 as well as zero and negative values.
  if (!(tol > 0.0) || !std::isfinite(tol)) tol = 1e-10;
  tol2 = 2.0 * tol;
  crossTol = 8.0 * tol;
  // Only this value is capped: a tol of 0.01 gives clampedTol 0.001, but tol2 0.02 and crossTol
  // 0.08.
  clampedTol = std::clamp(tol, 1e-10, 0.001);
  if (tolOut) *tolOut = tol;
}

// Does not return. The context gets the first chance to raise its own error, and the second throw
// covers both a null context and a handler that comes back. The loops in findNextLocMin rely on
// this to stop.
void PolyClipBase::throwException(const char* text) const {
  if (m_context) m_context->throwClippingException(text);
  throw ZaError(eInvalidContext);
}

void PolyClipBase::resetTolerance() {
  m_tol.tol = 1e-10;
  m_tol.tol2 = 2e-10;
  m_tol.crossTol = 8e-10;
  m_tol.clampedTol = 1e-10;
  if (m_tol.tolOut) *m_tol.tolOut = 1e-10;
}

void PolyClipBase::clear() {
  m_minima.clear();
  m_currentLM = 0;
  m_edgeLists.clear();
  // The next adaptive path compares its coordinates with zero again, while m_tol keeps its values
  // until set is called.
  m_maxCoord = 0.0;
  hasOpenPaths = false;
}

// Exchanges the ends in x but puts the old y values back. The edge is horizontal only within the
// tolerance, so its ends may differ slightly in y, and bot has to keep its own height.
void PolyClipBase::reverseHorizontal(ClipEdge& e) const {
  const double botY = e.bot.point.y, topY = e.top.point.y;
  if (m_context) {
    // With a context the whole points change places, including whatever ClipPoint holds besides
    // the coordinates; without one only x and z do.
    std::swap(e.bot, e.top);
  } else {
    std::swap(e.bot.point.x, e.top.point.x);
    std::swap(e.bot.point.z, e.top.point.z);
  }
  e.bot.point.y = botY;
  e.top.point.y = topY;
}

// Assumes the three points are already collinear and compares along x, or along y when a and c
// share x. For a=(0,0) and c=(10,0), b=(5,0) gives true, while b=(12,0) is a spike and gives
// false.
bool PolyClipBase::pt2IsBetweenPt1AndPt3(const ClipPoint& a, const ClipPoint& b, const ClipPoint& c) const {
  if (ptEq(a, c) || ptEq(a, b) || ptEq(c, b)) return false;
  if (!eq(a.point.x, c.point.x)) return (b.point.x > a.point.x) == (b.point.x < c.point.x);
  return (b.point.y > a.point.y) == (b.point.y < c.point.y);
}

// Leaves the path itself alone and only moves tail back to the last point worth using. False means
// too few points remain: a closed path needs three, an open one two.
bool PolyClipBase::trim(const PolygonChain& path, bool closed, const ChainElem<ClipPoint>*& tail) const {
  const ChainElem<ClipPoint>* head = path.first;
  tail = path.last;
  if (head == nullptr || head == tail) return false;
  auto same = [&](const ChainElem<ClipPoint>* a, const ChainElem<ClipPoint>* b) { return ptEq(*a, *b); };
  if (closed) {
    // A closed path may repeat its first point at the end: A, B, C, A is used as A, B, C, since
    // the ring closes itself.
    while (same(tail, head)) {
      tail = tail->prev;
      if (tail == head) return false;
    }
  }
  while (same(tail, tail->prev)) {
    tail = tail->prev;
    if (tail == head) return false;
  }
  return !(closed && tail->prev == head);
}

// Changes only the neighbours. The edge keeps its memory in the array and its own links, and start
// moves on if it was the edge removed.
void PolyClipBase::unlinkEdge(ClipEdge* e, ClipEdge*& start) const {
  e->prev->next = e->next;
  e->next->prev = e->prev;
  if (e == start) start = e->next;
}

// Null when the path is dropped.
ClipEdge* PolyClipBase::removeDuplicates(ClipEdge* start, bool closed) {
  ClipEdge* e = start;
  // The walk ends after a full round without a removal. Each removal resets this mark, because the
  // neighbours of the removed vertex now form new triples that must be tested again.
  ClipEdge* loopStop = start;
  for (;;) {
    // On an open path the last vertex is not compared with the first, so a path may end where it
    // began.
    if (ptEq(e->curr, e->next->curr) && (closed || e->next != start)) {
      if (e->next == e) break;
      ClipEdge* next = e->next;
      unlinkEdge(e, start);
      e = loopStop = next;
      continue;
    }
    // Two vertices are left: a closed ring has no area then, but an open path is still a valid
    // segment.
    if (e->prev == e->next) {
      if (closed) return nullptr;
      break;
    }
    const ClipPoint &p = e->prev->curr, &c = e->curr, &n = e->next->curr;
    const double cross = (p.point.y - c.point.y) * (c.point.x - n.point.x) -
                         (p.point.x - c.point.x) * (c.point.y - n.point.y);
    // A zero cross product means p, c and n lie on one line. With preserveCollinear a vertex
    // between its neighbours stays, but a spike that doubles back is still removed.
    if (closed && isZero(cross) && (!preserveCollinear || !pt2IsBetweenPt1AndPt3(p, c, n))) {
      ClipEdge* prev = e->prev;
      unlinkEdge(e, start);
      e = loopStop = prev;
      continue;
    }
    e = e->next;
    if (e == loopStop || (!closed && e->next == start)) break;
  }
  if ((closed && e->prev == e->next) || (!closed && e->next == e)) return nullptr;
  if (!closed) {
    hasOpenPaths = true;
    // The last vertex's edge would lead back to the start, which an open path does not have. The
    // value -2 marks it, and processBound keeps it out of the bounds.
    start->prev->outIndex = -2;
  }
  return start;
}

// Each edge runs from its vertex to the next one; bot is the end with the larger y, where the
// sweep meets it first.
void PolyClipBase::initBounds(ClipEdge* start) {
  ClipEdge* e = start;
  do {
    if (e->next->curr.point.y - m_tol.tol > e->curr.point.y) {
      e->top = e->curr;
      e->bot = e->next->curr;
    } else {
      e->bot = e->curr;
      e->top = e->next->curr;
      // Within the tolerance the next vertex may have a slightly larger y. For an edge running
      // towards smaller x the heights are exchanged, so bot has the larger y again.
      if (e->top.point.y > e->bot.point.y && e->bot.point.x > e->top.point.x)
        std::swap(e->top.point.y, e->bot.point.y);
    }
    e->delta.point = ZaGePoint3d(e->top.point.x - e->bot.point.x, e->top.point.y - e->bot.point.y, 0.0);
    // dx is the change of x per unit of y: bot (0,10) and top (5,0) give 5 / -10 = -0.5. A larger
    // dx leans further left on the way up, and the horizontal value sorts as far right.
    e->dx = isHorizontal(*e) ? kHorizontalDx : e->delta.point.x / e->delta.point.y;
    e = e->next;
  } while (e != start);
}

// Handles an open path whose vertices share one y. Nothing rises, so it becomes a single minimum
// with a right bound only, chained in path order and leaving out the closing edge.
bool PolyClipBase::addFlatOpen(ClipEdge* start) {
  ClipEdge* skip = start->prev;
  if (skip->top.point.x > skip->bot.point.x) reverseHorizontal(*skip);
  m_minima.push_back({start->bot.point.y, nullptr, start});
  start->side = 2;
  start->windDelta = 0;
  for (ClipEdge* e = start; e->next != skip; e = e->next) {
    e->nextInBound = e->next;
    if (!eq(e->bot.point.x, e->prev->top.point.x)) reverseHorizontal(*e);
  }
  return true;
}

// The walks below are bounded by the ring: a ring whose edges are all
// horizontal within the tolerance, though not flat, would otherwise turn
// forever.
// A walk round the ring finds a minimum if it has one, so a search that
// takes more steps than a few rounds never ends.
ClipEdge* PolyClipBase::findNextLocMin(ClipEdge* e, std::size_t ringEdges) const {
  const std::size_t limit = 4 * ringEdges + 16;
  // Each round of this loop follows a flat run that turned out not to be a minimum; the step count
  // starts afresh in each.
  for (unsigned guard = 0;; ++guard) {
    if (guard > 4) throwException("Local minimum search did not end.");
    std::size_t steps = 0;
    auto bounded = [&] {
      if (++steps > limit) throwException("Local minimum search did not end.");
    };
    while (!ptEq(e->bot, e->prev->bot) || ptEq(e->curr, e->top)) e = e->next, bounded();
    // Two sloped edges that share their bottom point form a plain minimum. Otherwise the whole
    // flat run has to be measured before deciding.
    if (!isHorizontal(*e) && !isHorizontal(*e->prev)) return e;
    ClipEdge* const stop = e;
    while (isHorizontal(*e->prev)) {
      e = e->prev, bounded();
      if (e == stop) throwException("Local minimum search did not end.");
    }
    ClipEdge* e2 = e;
    while (isHorizontal(*e)) {
      e = e->next, bounded();
      if (e == e2) throwException("Local minimum search did not end.");
    }
    // The edge after the run has its top at the height of the run, so the ring descends from here
    // and the flat part is no minimum.
    if (eq(e->top.point.y, e->prev->bot.point.y)) continue;
    // Either choice puts the flat run on the right bound. If the edge before it ends at x=0 and
    // the one after starts at x=10, e2 is returned and the run goes with the later edge.
    return e2->prev->bot.point.x < e->bot.point.x ? e2 : e;
  }
}

// Chains one bound from its minimum up to the local maximum and returns the first edge beyond it.
// The step and back helpers let the same code walk the ring in either direction.
ClipEdge* PolyClipBase::processBound(ClipEdge* e, bool forward) {
  auto step = [forward](ClipEdge* x) { return forward ? x->next : x->prev; };
  auto back = [forward](ClipEdge* x) { return forward ? x->prev : x->next; };
  ClipEdge* result = e;
  // Here the walk starts on the closing edge of an open path. If sloped edges rise beyond it, they
  // become a bound of their own with a separate minimum; if not, the walk just moves past.
  if (e->outIndex == -2) {
    while (eq(e->top.point.y, step(e)->bot.point.y) && step(e) != result) e = step(e);
    while (e != result && isHorizontal(*e)) e = back(e);
    if (e == result) return step(e);
    e = step(result);
    const LocalMinimum lm{e->bot.point.y, nullptr, e};
    e->windDelta = 0;
    ClipEdge* r = processBound(e, forward);
    m_minima.push_back(lm);
    return r;
  }
  if (isHorizontal(*e)) {
    ClipEdge* s = back(e);
    if (s->outIndex != -2) {
      // A horizontal neighbour may point either way, so both its ends are tried before this edge
      // is turned to meet it.
      if (isHorizontal(*s)) {
        if (!eq(s->bot.point.x, e->bot.point.x) && !eq(s->top.point.x, e->bot.point.x)) reverseHorizontal(*e);
      } else if (!eq(s->bot.point.x, e->bot.point.x)) {
        reverseHorizontal(*e);
      }
    }
  }
  ClipEdge* const start = e;
  while (eq(result->top.point.y, step(result)->bot.point.y) && step(result)->outIndex != -2 &&
         step(result) != start)
    result = step(result);
  if (isHorizontal(*result) && step(result)->outIndex != -2) {
    ClipEdge* h = result;
    while (isHorizontal(*back(h)) && back(h) != result) h = back(h);
    // Both bounds meet a flat top, and only one may keep it. The one arriving at smaller x does:
    // with hx=0 and nx=10 it stays, while the opposite walk sees 10 and 0 and gives it up. On a
    // tie the forward walk keeps it.
    const double hx = back(h)->top.point.x, nx = step(result)->top.point.x;
    if (forward ? (!eq(hx, nx) && hx > nx) : (eq(hx, nx) || hx > nx)) result = back(h);
  }
  for (; e != result; e = step(e)) {
    e->nextInBound = step(e);
    // A horizontal has to begin where the edge below it ended, or the bound would jump in x.
    if (isHorizontal(*e) && e != start && !eq(e->bot.point.x, back(e)->top.point.x)) reverseHorizontal(*e);
  }
  if (isHorizontal(*e) && e != start && !eq(e->bot.point.x, back(e)->top.point.x)) reverseHorizontal(*e);
  return step(result);
}

void PolyClipBase::addBounds(ClipEdge* e, bool closed) {
  // An open path that ends where it starts has a closing edge of no length, so the search begins
  // one edge further on.
  if (ptEq(e->prev->bot, e->prev->top)) e = e->next;
  std::size_t ringEdges = 1;
  for (const ClipEdge* x = e->next; x != e; x = x->next) ++ringEdges;
  ClipEdge* eMin = nullptr;
  for (;;) {
    e = findNextLocMin(e, ringEdges);
    // Reaching the first minimum again means the whole ring has been covered.
    if (e == eMin) return;
    if (!eMin) eMin = e;
    LocalMinimum lm{e->bot.point.y, nullptr, nullptr};
    const bool leftIsForward = !(e->prev->dx > e->dx);
    lm.leftBound = leftIsForward ? e : e->prev;
    lm.rightBound = leftIsForward ? e->prev : e;
    lm.leftBound->side = 1;
    lm.rightBound->side = 2;
    // The sign records which way the ring runs through the minimum; the two bounds get opposite
    // values, and zero marks an open path.
    lm.leftBound->windDelta = !closed ? 0 : lm.leftBound->next == lm.rightBound ? -1 : 1;
    lm.rightBound->windDelta = -lm.leftBound->windDelta;
    ClipEdge* e1 = processBound(lm.leftBound, leftIsForward);
    // The walk stopped at the closing edge; a second call gathers what lies beyond it.
    if (e1->outIndex == -2) e1 = processBound(e1, leftIsForward);
    ClipEdge* e2 = processBound(lm.rightBound, !leftIsForward);
    if (e2->outIndex == -2) e2 = processBound(e2, !leftIsForward);
    // A bound that begins with the closing edge is not part of the path, so the minimum keeps only
    // the other one.
    if (lm.leftBound->outIndex == -2) lm.leftBound = nullptr;
    else if (lm.rightBound->outIndex == -2) lm.rightBound = nullptr;
    m_minima.push_back(lm);
    e = leftIsForward ? e1 : e2;
  }
}

bool PolyClipBase::addPath(const PolygonChain& path, PolyType type, bool closed) {
  if (!closed && type == Clip) throwException("Open paths must be a subject.");
  const ChainElem<ClipPoint>* tail = nullptr;
  if (!trim(path, closed, tail)) return false;
  unsigned n = 1;
  for (const ChainElem<ClipPoint>* p = path.first; p != tail; p = p->next) ++n;
  // Owns the edges until the path is accepted, so the early returns free them. Moving the list
  // later leaves the array in place, and pointers from the minima stay valid.
  EdgeList list{std::unique_ptr<ClipEdge[]>(new ClipEdge[n]), type};
  ClipEdge* edges = list.edges.get();
  const ChainElem<ClipPoint>* p = path.first;
  for (unsigned i = 0; i < n; ++i, p = p->next) {
    if (adaptiveTolerance && m_context) {
      const double m = std::max(std::fabs(p->point.x), std::fabs(p->point.y));
      // The tolerance follows the largest coordinate so far: after 100, a point at 50 leaves it
      // unchanged.
      if (m > m_maxCoord) m_tol.set(m_maxCoord = m, m_context, tolOverride, 10.0);
    }
    edges[i].next = &edges[(i + 1) % n];
    // Adding n first avoids unsigned wrap-around at i=0: with n=4 the predecessor of 0 is 3.
    edges[i].prev = &edges[(i + n - 1) % n];
    edges[i].curr = *p;
    edges[i].outIndex = -1;
    edges[i].polyType = type;
  }
  for (unsigned i = 0; i < n; ++i) {
    if (!std::isfinite(edges[i].curr.point.x) || !std::isfinite(edges[i].curr.point.y)) return false;
  }
  ClipEdge* start = removeDuplicates(&edges[0], closed);
  if (!start) return false;
  initBounds(start);
  bool flat = true;
  for (ClipEdge* e = start->next; e != start && flat; e = e->next) flat = eq(e->curr.point.y, start->curr.point.y);
  if (flat && closed) return false;
  const std::size_t minimaBefore = m_minima.size();
  try {
    if (flat) addFlatOpen(start); else addBounds(start, closed);
  } catch (...) {
    // The edges are freed as the exception leaves, so minima already pointing at them must go
    // first.
    m_minima.resize(minimaBefore);
    throw;
  }
  m_edgeLists.push_back(std::move(list));
  return true;
}

bool PolyClipBase::addPaths(const PolygonChainChain& paths, PolyType type, bool closed) {
  bool any = false;
  // The operator does not short-circuit, so later paths are still added after the first success.
  for (const PolygonChainElem* c = paths.first; c; c = c->next) any |= addPath(*c, type, closed);
  return any;
}

void PolyClipBase::removePaths(PolyType type) {
  auto ofType = [type](const LocalMinimum& lm) {
    const ClipEdge* e = lm.leftBound ? lm.leftBound : lm.rightBound;
    return e && e->polyType == type;
  };
  // Minima go first, because the test reads the polygon type from edges that the next statement
  // frees.
  m_minima.erase(std::remove_if(m_minima.begin(), m_minima.end(), ofType), m_minima.end());
  m_edgeLists.erase(std::remove_if(m_edgeLists.begin(), m_edgeLists.end(),
                                   [type](const EdgeList& l) { return l.polyType == type; }),
                    m_edgeLists.end());
  m_currentLM = 0;
}

void PolyClipBase::reset() {
  m_currentLM = 0;
  // Largest y comes first, in the order of the sweep; stability keeps minima of equal height in
  // the order they were added.
  std::stable_sort(m_minima.begin(), m_minima.end(),
                   [](const LocalMinimum& a, const LocalMinimum& b) { return a.y > b.y; });
  for (LocalMinimum& lm : m_minima) {
    for (ClipEdge* e : {lm.leftBound, lm.rightBound}) {
      if (!e) continue;
      e->curr = e->bot;
      e->side = e == lm.leftBound ? 1 : 2;
      e->outIndex = -1;
    }
  }
}

namespace {

template <class V>
void exClipScanBeamMoveBehind(V& to, V& from) {
  to.reserve(to.size() + from.size());
  for (auto& x : from) to.push_back(std::move(x));
  from.clear();
}

}  // namespace

// Appends the stored edges and minima behind those already here, takes over the tolerances and
// leaves data without paths. detachClipData is the opposite transfer.
void PolyClipBase::attachClipData(PolyClipData& data) {
  exClipScanBeamMoveBehind(m_edgeLists, data.m_edgeLists);
  exClipScanBeamMoveBehind(m_minima, data.m_minima);
  m_tol.tol = data.tol;
  m_tol.tol2 = data.tol2;
  m_tol.crossTol = data.crossTol;
  m_tol.clampedTol = data.clampedTol;
  if (m_tol.tolOut) *m_tol.tolOut = m_tol.tol;
  m_currentLM = 0;
}

void PolyClipBase::detachClipData(PolyClipData& data) {
  exClipScanBeamMoveBehind(data.m_edgeLists, m_edgeLists);
  exClipScanBeamMoveBehind(data.m_minima, m_minima);
  data.tol = m_tol.tol;
  data.tol2 = m_tol.tol2;
  data.crossTol = m_tol.crossTol;
  data.clampedTol = m_tol.clampedTol;
  if (data.tolOut) *data.tolOut = m_tol.tol;
  m_currentLM = 0;
}

// A minimum of an open path may lack its left bound: the box then starts at
// whichever bound it has.
ClipRect PolyClipBase::getBounds() const {
  ClipRect r;
  if (m_minima.empty()) return r;
  const LocalMinimum& lm0 = m_minima.front();
  const ClipEdge* e0 = lm0.leftBound ? lm0.leftBound : lm0.rightBound;
  r.left = r.right = e0->bot.point.x;
  r.top = r.bottom = e0->bot.point.y;
  for (const LocalMinimum& lm : m_minima) {
    r.bottom = std::max(r.bottom, lm.y);
    for (const ClipEdge* e : {lm.leftBound, lm.rightBound}) {
      for (; e; e = e->nextInBound) {
        r.left = std::min(r.left, e->bot.point.x);
        r.right = std::max(r.right, e->bot.point.x);
        // Each inner top is the next edge's bot, so only the last edge of a bound adds its top.
        // Bounds rise, so that is also the only place to look for the smallest y.
        if (e->nextInBound) continue;
        r.left = std::min(r.left, e->top.point.x);
        r.right = std::max(r.right, e->top.point.x);
        r.top = std::min(r.top, e->top.point.y);
        break;
      }
    }
  }
  return r;
}

}  // namespace ExClip
