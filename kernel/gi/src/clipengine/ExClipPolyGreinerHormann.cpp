// The polygon clip shape's clipper for simple shapes that are not one plain
// convex contour: the crossings of subject and clip contours are linked into
// both rings, each marked as entering or leaving, and the result is traced
// along the subject where it lies inside the region and along the clip
// contours where they lie inside the subject.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ExClipPolylineDriver.h"
#include "gi/clipengine/ExClipContainment.h"
#include "gi/clipengine/ExClipNesting.h"
#include "gi/clipengine/ExClipPolyClip.h"

namespace ExClip {

namespace {

// Scan record flags of this clipper.
enum : std::uint32_t {
  kWholeInside = 0x2, kInserted = 0x4, kClipVertex = 0x8, kInside = 0x10, kVisited = 0x20, kClipSide = 0x40,
  kEntry = 0x80, kRewired = 0x100, kCorrected = 0x200
};
// A subject polygon none of whose segments lies outside the region.
constexpr std::uint32_t kNoneOutside = PolygonChain::kGhostMarked;
constexpr double kOnEdge = 1e-10;

bool ghInserted(const ClipPointElem* p) {
  return p->scanData && (p->scanData->flags & (kInserted | kClipVertex)) == kInserted;
}
bool ghFlag(const ClipPointElem* p, std::uint32_t f) { return p->scanData && (p->scanData->flags & f); }
ClipPointElem* ghNext(PolygonChain& c, ClipPointElem* p) { return p->next ? p->next : c.first; }
ClipPointElem* ghPrev(PolygonChain& c, ClipPointElem* p) { return p->prev ? p->prev : c.last; }

ClipPointElem* ghNextVertex(PolygonChain& c, ClipPointElem* p) {
  ClipPointElem* q = ghNext(c, p);
  while (q != p && ghInserted(q)) q = ghNext(c, q);
  return q;
}

ClipPointElem* ghPrevVertex(PolygonChain& c, ClipPointElem* p) {
  ClipPointElem* q = ghPrev(c, p);
  while (q != p && ghInserted(q)) q = ghPrev(c, q);
  return q;
}

PolygonChainElem* ghAfter(PolygonChainElem* c, PolygonChainElem* last) { return c == last ? nullptr : c->next; }

/// Records where the edge ring of one subject polygon crosses the contours.
struct ClipGreinerHormannDataProvider {
  static constexpr bool kSingleSegment = false;
  ClipPoly* shape = nullptr;
  PolygonChainElem* subject = nullptr;
  GHIntersectionChain* result = nullptr;
  GHIntersectionChain pending;
  ClipPointElem* subjectPoint = nullptr;
  std::int32_t segment = 0;

  GHIntersectionElem* make() {
    GHIntersectionElem* g = shape->owner()->newGHIntersection();
    g->subjectChain = subject;
    g->subjectPoint = subjectPoint;
    g->segment = segment;
    g->entering = false;
    return g;
  }
  void record(double t, double u, const ClipEdgeElem* e) {
    GHIntersectionElem* g = make();
    ClipPointElem* cp = const_cast<ClipPointElem*>(&e->localPoint);
    g->subjectParam = t;
    g->clipChain = cp->scanData->chain;
    g->clipPoint = cp;
    g->clipParam = u;
    pending.insert(g);
  }
  int mergeParams(int state) {
    while (GHIntersectionElem* g = pending.first) {
      g->entering = state == 0;
      ++g->refs;
      pending.remove(g);
      result->insert(g);
      --g->refs;
      state = g->entering ? 1 : 0;
    }
    return state;
  }
  bool segmentAt(ZaGePoint3d& a, ZaGePoint3d& b) {
    if (!subjectPoint) return false;
    a = subjectPoint->point, b = ghNext(*subject, subjectPoint)->point;
    return true;
  }
  void advance() { subjectPoint = subjectPoint->next, ++segment; }
  void finish() { subjectPoint = nullptr; }
  void joint(std::int32_t seg, bool atEnd, bool entering) { breakParam(seg, atEnd, entering); }
  // A state change at a subject vertex, tied to the nearest clip edge.
  void breakParam(std::int32_t seg, bool atEnd, bool entering) {
    ClipPointElem* at = subjectPoint ? subjectPoint : subject->first;
    PolygonChain* chain = nullptr;
    ClipPoint* start = nullptr;
    double position = 0.0;
    shape->closestEdge(at->point, chain, start, &position);
    if (!chain) return;
    GHIntersectionElem* g = make();
    g->subjectPoint = atEnd ? ghPrev(*subject, at) : at;
    g->subjectParam = atEnd ? 1.0 : 0.0;
    g->clipChain = static_cast<PolygonChainElem*>(chain);
    g->clipPoint = static_cast<ClipPointElem*>(start);
    g->clipParam = position;
    g->segment = seg;
    g->entering = entering;
    result->insert(g);
  }
};

/// The crossings of one subject ring; the number of its segments found outside.
unsigned ghRunSubject(ClipPoly& shape, PolygonChainElem* s, GHIntersectionChain& result) {
  ClipGreinerHormannDataProvider pv;
  pv.shape = &shape, pv.subject = s, pv.result = &result, pv.subjectPoint = s->first;
  ClipPolyline<ClipGreinerHormannDataProvider> run(&shape, &pv);
  run.run(true, true, true);
  pv.pending.removeAll();
  return run.outsideCount;
}

/// One run of the clipper over a subject group.
class GreinerHormann {
 public:
  GreinerHormann(ClipPoly& shape, PolygonChainElem* f, PolygonChainElem* g, PolygonChainChain& out,
                 ClipShape::PolyClipStats& stats, bool mayFallBack)
      : m_shape(shape), m_ctx(*shape.owner()), m_f(f), m_g(g), m_out(out), m_stats(stats), m_mayFallBack(mayFallBack) {}
  ~GreinerHormann() {
    m_crossings.removeAll();
    m_local.removeAll();
  }
  /// False, with the subjects as they came, when the crossings touch
  /// vertices and the caller takes the scan-beam clipper instead.
  bool run();

 private:
  struct Contour {
    ClipPoly* shape;
    PolygonChainElem* chain;
    bool hole;
  };
  void collectContours();
  void orientAndCross();
  bool touchesVertices() const;
  void undoOrientation();
  void insertCrossings();
  void unifyAtVertex(GHIntersectionElem* i);
  void touchingPairs(const Contour& c);
  ClipPointElem* touchingGroup(PolygonChain& c, ClipPointElem* g0);
  void markSubjects();
  void markContour(const Contour& c);
  void markWholeContour(const Contour& c);
  bool contourInsideSubject(PolygonChain& c);
  bool touchesSubject(PolygonChain& c);
  void trace();
  void traceFrom(PolygonChainElem* s, ClipPointElem* x);
  void closeRing(PolygonChainElem* r, bool traced);
  void wholeContours();
  void simplifyTouched();
  void buildLocal();
  bool localInside(const ZaGePoint3d& p) { return pointInsideChain2d(m_local.first, m_local.last, p, m_tol2d); }
  void appendCopy(PolygonChainElem* r, const ClipPointElem* x);
  void toLocal(ZaGePoint3d& p) const { m_shape.basis().toLocal(p, p, m_shape.isWorldXY()); }
  void toWorld(ZaGePoint3d& p) const { m_shape.basis().toGlobal(ZaGePoint3d(p), p, m_shape.isWorldXY()); }

  ClipPoly& m_shape;
  ClipContext& m_ctx;
  PolygonChainElem* m_f;
  PolygonChainElem* m_g;
  PolygonChainChain& m_out;
  ClipShape::PolyClipStats& m_stats;
  std::vector<Contour> m_contours;
  GHIntersectionChain m_crossings;
  PolygonChainChain m_local;
  bool m_mayFallBack;
  struct Reoriented {
    PolygonChainElem* polygon;
    std::uint32_t flags;
    bool reversed;
  };
  std::vector<Reoriented> m_reoriented;
  bool m_localBuilt = false;
  bool m_touched = false;
  int m_holes = 0;
  double m_tol2d = 0.0, m_tol2d2 = 0.0;
};

// A contour is a hole of the region when the region lies outside it: by the
// even-odd nesting the shape's visibility tests use, flipped for an
// inverted shape.
void GreinerHormann::collectContours() {
  m_tol2d = m_shape.tol2d().tol;
  m_tol2d2 = m_shape.tol2d().tol2;
  for (ClipPoly* c = &m_shape; c; c = c->nextContour()) {
    PolygonChainElem* chain = static_cast<PolygonChainElem*>(c->preparePolygonChain());
    c->cleanPolygonChain();
    int depth = 0;
    if (c->edges().first) {
      const ZaGePoint3d& probe = c->edges().first->localPoint.point;
      for (const ClipPoly* d = &m_shape; d; d = d->nextContour())
        if (d != c && d->ptInPoly(probe) == 1) ++depth;
    }
    m_contours.push_back({c, chain, ((depth & 1) != 0) != m_shape.isInverted()});
  }
}

void GreinerHormann::orientAndCross() {
  const ZaGeVector3d z = m_shape.basis().zAxis;
  for (PolygonChainElem* s = m_f; s; s = ghAfter(s, m_g)) {
    if (!s->first) continue;
    const std::uint32_t flags = s->flags;
    s->computeOrder(&z);
    const bool reverse =
        ((s->flags & PolygonChain::kNegativeOrder) != 0) != ((s->flags & PolygonChain::kFurtherContour) != 0);
    if (reverse) s->reverse();
    if (m_mayFallBack) m_reoriented.push_back({s, flags, reverse});
    if (ghRunSubject(m_shape, s, m_crossings) == 0) s->flags |= kNoneOutside;
    else s->flags &= ~kNoneOutside;
  }
}

// A subject vertex on a clip edge or a clip vertex on a subject edge: the
// contacts (subject edges running along clip edges among them) where the
// entry marks that linking starts from may be wrong.
bool GreinerHormann::touchesVertices() const {
  for (const GHIntersectionElem* i = m_crossings.first; i; i = i->next) {
    const double t = i->subjectParam, u = i->clipParam;
    if (std::fabs(t) <= kOnEdge || std::fabs(t - 1.0) <= kOnEdge || std::fabs(u) <= kOnEdge ||
        std::fabs(u - 1.0) <= kOnEdge)
      return true;
  }
  return false;
}

void GreinerHormann::undoOrientation() {
  for (const Reoriented& r : m_reoriented) {
    if (r.reversed) r.polygon->reverse();
    r.polygon->flags = r.flags;
  }
  m_crossings.removeAll();
}

// A crossing at a clip vertex is kept on one edge at one position: later
// crossings recorded at the same vertex on the neighbouring edge take it.
void GreinerHormann::unifyAtVertex(GHIntersectionElem* i) {
  const double u = i->clipParam;
  ClipPointElem* v = nullptr;
  double r = 0.0;
  if (std::fabs(u) <= kOnEdge) v = ghPrevVertex(*i->clipChain, i->clipPoint), r = 1.0;
  else if (std::fabs(u - 1.0) <= kOnEdge) v = ghNextVertex(*i->clipChain, i->clipPoint), r = 0.0;
  if (!v) return;
  for (GHIntersectionElem* j = i->next; j; j = j->next) {
    if (j->clipPoint != v || std::fabs(j->clipParam - r) > kOnEdge) continue;
    j->clipPoint = i->clipPoint;
    j->clipParam = u;
  }
}

void GreinerHormann::insertCrossings() {
  for (GHIntersectionElem* i = m_crossings.first; i; i = i->next) {
    PolygonChainElem* s = i->subjectChain;
    ClipPointElem* s0 = i->subjectPoint;
    ClipPointElem* s1 = ghNextVertex(*s, s0);
    const double t = i->subjectParam;
    ClipPointElem* p = m_ctx.newPoint();
    p->point = s0->point + (s1->point - s0->point) * t;
    m_ctx.interpolate(*p, *s0, *s1, t, false, false, true);
    ClipPointElem* q = m_ctx.newPoint();
    q->point = p->point;
    q->vertexData = p->vertexData;
    toLocal(q->point);
    ChainElem<PolyScanData>* a = m_ctx.newScanData();
    a->point = p, a->partner = q, a->chain = s;
    a->flags = kInserted | (i->entering ? kEntry : 0u);
    ChainElem<PolyScanData>* b = m_ctx.newScanData();
    b->point = q, b->partner = p, b->chain = i->clipChain, b->key = i->clipParam;
    b->flags = kInserted | kClipSide | (i->entering ? 0u : kEntry);
    p->scanData = a;
    q->scanData = b;
    unifyAtVertex(i);
    if (s1 == s->first) s->append(p);
    else s->insertBefore(s1, p);
    ClipPointElem* after = i->clipPoint;
    const double u = i->clipParam;
    while (after->next && ghInserted(after->next) && after->next->scanData->key < u) after = after->next;
    i->clipChain->insertAfter(after, q);
  }
  m_crossings.removeAll();
}

// Collects the group of crossings at one place on a clip edge that starts
// at g0, pairs them up and takes them out of the clip chain, so that the
// subject goes from one touching point straight to the other; returns the
// point where the walk goes on.
ClipPointElem* GreinerHormann::touchingGroup(PolygonChain& c, ClipPointElem* g0) {
  std::vector<ClipPointElem*> group{g0};
  ClipPointElem* end = g0->next;
  double tol = kOnEdge;
  for (int round = 0; round < 4; ++round, tol *= 2.0) {
    while (end && ghInserted(end) && std::fabs(end->scanData->key - g0->scanData->key) <= tol)
      group.push_back(end), end = end->next;
    if (group.size() % 2 == 0) break;
  }
  if (group.size() % 2) end = group.back(), group.pop_back();
  ZaGeVector3d dir(0.0, 0.0, 0.0);
  for (std::size_t k = 1; k < group.size(); ++k) {
    ZaGeVector3d d = group[k]->point - g0->point;
    if (d.normalizeGetLength(1e-300) > 0.0) {
      dir = d;
      break;
    }
  }
  for (ClipPointElem* x : group) x->scanData->key = (x->point - g0->point).dotProduct(dir);
  std::stable_sort(group.begin(), group.end(),
                   [](const ClipPointElem* x, const ClipPointElem* y) { return x->scanData->key < y->scanData->key; });
  for (std::size_t k = 0; k + 1 < group.size(); k += 2) {
    PolyScanData* sa = group[k]->scanData->partner->scanData.get();
    PolyScanData* sb = group[k + 1]->scanData->partner->scanData.get();
    ClipPointElem* pa = group[k]->scanData->partner;
    ClipPointElem* pb = group[k + 1]->scanData->partner;
    sa->partner = pb, sb->partner = pa;
    sa->flags |= kRewired, sb->flags |= kRewired;
    c.remove(group[k]);
    c.remove(group[k + 1]);
  }
  return end;
}

void GreinerHormann::touchingPairs(const Contour& k) {
  PolygonChain& c = *k.chain;
  for (ClipPointElem* x = c.first ? c.first->next : nullptr; x;) {
    if (!ghInserted(x) || !ghInserted(x->prev) || std::fabs(x->scanData->key - x->prev->scanData->key) > kOnEdge) {
      x = x->next;
      continue;
    }
    x = touchingGroup(c, x->prev);
  }
  const ZaGeVector3d z = ZaGeVector3d::kZAxis;
  if (!(c.flags & PolygonChain::kOrderComputed)) c.computeOrder(&z);
  if (((c.flags & PolygonChain::kNegativeOrder) != 0) != k.hole) c.reverse();
}

void GreinerHormann::markSubjects() {
  for (PolygonChainElem* s = m_f; s; s = ghAfter(s, m_g)) {
    ClipPointElem* first = s->first;
    while (first && !ghInserted(first)) first = first->next;
    if (!first) continue;
    bool state = !(first->scanData->flags & kEntry);
    for (ClipPointElem* x = s->first; x; x = x->next) {
      if (ghInserted(x)) {
        x->scanData->flags |= kInside;
        state = (x->scanData->flags & kEntry) != 0;
        continue;
      }
      if (!x->scanData) {
        ChainElem<PolyScanData>* r = m_ctx.newScanData();
        r->point = x, r->chain = s;
        x->scanData = r;
      }
      if (state) x->scanData->flags |= kInside;
      else x->scanData->flags &= ~std::uint32_t(kInside);
    }
  }
}

void GreinerHormann::buildLocal() {
  if (m_localBuilt) return;
  m_localBuilt = true;
  for (PolygonChainElem* s = m_f; s; s = ghAfter(s, m_g)) {
    PolygonChainElem* l = m_ctx.newPolygon();
    m_local.append(l);
    l->setInfo(*s, kNoneOutside);
    for (ClipPointElem* x = s->first; x; x = x->next) {
      if (ghInserted(x)) continue;
      ClipPointElem* y = m_ctx.newPoint();
      y->point = x->point;
      y->vertexData = x->vertexData;
      toLocal(y->point);
      l->append(y);
    }
  }
}

bool GreinerHormann::touchesSubject(PolygonChain& c) {
  for (ClipPointElem* a = c.first; a; a = a->next) {
    const ClipPointElem* b = ghNext(c, a);
    for (PolygonChainElem* l = m_local.first; l; l = l->next)
      for (ClipPointElem* p = l->first; p; p = p->next)
        if (closestLineSegsDistance(a->point, b->point, p->point, ghNext(*l, p)->point, m_tol2d) <= m_tol2d2)
          return true;
  }
  return false;
}

// A contour that crosses no subject edge lies wholly inside or outside the
// subject, touching it at most at single points: the first of its vertices
// and edge midpoints that is off the subject's boundary tells which.
bool GreinerHormann::contourInsideSubject(PolygonChain& c) {
  for (int pass = 0; pass < 2; ++pass) {
    for (ClipPointElem* x = c.first; x; x = x->next) {
      ZaGePoint3d probe = x->point;
      if (pass == 1) probe = probe + (ghNext(c, x)->point - probe) * 0.5;
      int outers = 0, holes = 0;
      bool onBoundary = false;
      for (PolygonChainElem* l = m_local.first; l && !onBoundary; l = l->next) {
        const int v = pointInsidePolygon2d(*l, probe, m_tol2d);
        onBoundary = v < 0;
        if (v > 0) ++((l->flags & PolygonChain::kFurtherContour) ? holes : outers);
      }
      if (!onBoundary) return outers > holes;
    }
  }
  return isPolygonInsideChain2d(m_local.first, m_local.last, c, m_tol2d, m_tol2d2, false);
}

void GreinerHormann::markWholeContour(const Contour& k) {
  PolygonChain& c = *k.chain;
  buildLocal();
  if (!contourInsideSubject(c)) return;
  for (ClipPointElem* x = c.first; x; x = x->next) {
    x->scanData->flags |= kWholeInside | kInside;
    m_shape.interpolateInternalPoint(x, ghNext(c, x), m_local.first, m_local.last);
  }
  if (k.hole && !m_touched && touchesSubject(c)) m_touched = true;
}

void GreinerHormann::markContour(const Contour& k) {
  PolygonChain& c = *k.chain;
  ClipPointElem* first = c.first;
  while (first && !ghInserted(first)) first = first->next;
  if (!first) return markWholeContour(k);
  bool state = !(first->scanData->flags & kEntry), recompute = false;
  const ClipPointElem* prev = nullptr;
  for (const ClipPointElem* x = first; x && !recompute; x = x->next) {
    if (!ghInserted(x)) continue;
    if (prev && ((prev->scanData->flags ^ x->scanData->flags) & kEntry) == 0) recompute = true;
    prev = x;
  }
  if (prev != first && ((prev->scanData->flags ^ first->scanData->flags) & kEntry) == 0) recompute = true;
  if (recompute) {
    buildLocal();
    state = localInside(c.first->point);
  }
  for (ClipPointElem* x = c.first; x;) {
    std::uint32_t& f = x->scanData->flags;
    if (ghInserted(x)) {
      f |= kInside;
      if (!recompute) {
        state = (f & kEntry) != 0;
      } else {
        state = !state;
        if (state != ((f & kEntry) != 0)) f = (f | kCorrected) ^ kEntry;
      }
    } else if (!state) {
      f &= ~std::uint32_t(kInside);
    } else {
      f |= kInside;
      buildLocal();
      if (!m_shape.interpolateInternalPoint(x, ghNext(c, x), m_local.first, m_local.last) && !recompute) {
        state = localInside(x->point);
        if (!state) {
          recompute = true;
          state = localInside(c.first->point);
          x = c.first;
          continue;
        }
      }
    }
    x = x->next;
  }
}

void GreinerHormann::appendCopy(PolygonChainElem* r, const ClipPointElem* x) {
  ClipPointElem* y = m_ctx.newPoint();
  y->point = x->point;
  y->vertexData = x->vertexData;
  if (ghFlag(x, kClipVertex | kClipSide)) toWorld(y->point);
  r->append(y);
}

// Pieces made of parts of the subject and the contours keep the subject's
// plane and orientation, but not what was known of its shape. A traced
// piece has the region on its left: it is a hole when it runs clockwise
// about the shape's normal, whichever subject polygon it started on (a
// piece standing edge-on keeps the mark of that polygon).
void GreinerHormann::closeRing(PolygonChainElem* r, bool traced) {
  r->flags &= ~std::uint32_t(PolygonChain::kConvexityChecked | PolygonChain::kConvex |
                             PolygonChain::kSimplicityChecked | PolygonChain::kSimple | PolygonChain::kExtentsValid |
                             PolygonChain::kCentroidValid | PolygonChain::kAreaValid | PolygonChain::kNormalValid |
                             PolygonChain::kOrderComputed);
  const ZaGeVector3d z = m_shape.basis().zAxis;
  const double order = traced ? r->computeOrder(&z) : 0.0;
  if (std::fabs(order) >= m_shape.tol3d().tol) {  // not for a piece standing edge-on
    r->flags = order < 0.0 ? r->flags | PolygonChain::kFurtherContour
                           : r->flags & ~std::uint32_t(PolygonChain::kFurtherContour);
  }
  if (r->flags & PolygonChain::kReversed) r->reverse();
  m_out.append(r);
  ++m_stats.clipped;
  if (r->flags & PolygonChain::kFurtherContour) ++m_holes;
}

void GreinerHormann::traceFrom(PolygonChainElem* s, ClipPointElem* x) {
  PolygonChainElem* r = m_ctx.newPolygon();
  r->setInfo(*s, kNoneOutside);
  bool forward = true;
  PolygonChain* cur = s;
  for (;;) {
    appendCopy(r, x);
    x->scanData->flags |= kVisited;
    if (ghInserted(x) && ((x->scanData->flags & kEntry) != 0) != forward) {
      if (x->scanData->flags & kCorrected) forward = !forward;
      ClipPointElem* y = x->scanData->partner;
      if (y->scanData->flags & kVisited) {
        if (!(y->scanData->flags & kRewired)) r->remove(r->last);
        break;
      }
      y->scanData->flags |= kVisited;
      cur = y->scanData->chain;
      if (y->scanData->flags & kRewired) appendCopy(r, y);
      if (y->scanData->flags & kCorrected) forward = !forward;
      x = y;
    }
    x = forward ? ghNext(*cur, x) : ghPrev(*cur, x);
    if (x->scanData->flags & kVisited) break;
  }
  closeRing(r, true);
}

void GreinerHormann::trace() {
  for (PolygonChainElem* s = m_f; s; s = ghAfter(s, m_g)) {
    if (!s->first) continue;
    if (!s->first->scanData) {
      if (!(s->flags & kNoneOutside)) {
        ++m_stats.outside;
        continue;
      }
      ++m_stats.inside;
      if (s->flags & PolygonChain::kFurtherContour) ++m_holes;
      PolygonChainElem* r = m_ctx.newPolygon();
      r->setInfo(*s, kNoneOutside);
      r->splice(*s);
      if (r->flags & PolygonChain::kReversed) r->reverse();
      m_out.append(r);
      continue;
    }
    for (ClipPointElem* x = s->first; x;) {
      while (x && (!ghFlag(x, kInside) || ghFlag(x, kVisited))) x = x->next;
      if (x) traceFrom(s, x);
    }
  }
}

void GreinerHormann::wholeContours() {
  PolygonChainElem* outerSource = m_f;
  while (outerSource && (outerSource->flags & PolygonChain::kFurtherContour)) outerSource = ghAfter(outerSource, m_g);
  for (const Contour& k : m_contours) {
    PolygonChain& c = *k.chain;
    if (c.first && ghFlag(c.first, kWholeInside)) {
      PolygonChainElem* r = m_ctx.newPolygon();
      r->setInfo(k.hole || !outerSource ? c : *outerSource, kNoneOutside);
      r->flags &= ~std::uint32_t(PolygonChain::kReversed | PolygonChain::kNormalValid | PolygonChain::kOrderComputed |
                                 PolygonChain::kNegativeOrder);
      r->flags = k.hole ? r->flags | PolygonChain::kFurtherContour : r->flags & ~std::uint32_t(PolygonChain::kFurtherContour);
      for (ClipPointElem* x = c.first; x; x = x->next) appendCopy(r, x);
      closeRing(r, false);
    }
    k.shape->cleanPolygonChain();
  }
}

// A clip hole touching the subject's boundary may leave rings that touch
// each other; the scan-beam clipper makes them simple in the shape's plane.
void GreinerHormann::simplifyTouched() {
  PolyClip* pc = m_ctx.getPolygonClipper();
  if (!m_touched || !pc || m_out.isEmpty()) return;
  for (PolygonChainElem* r = m_out.first; r; r = r->next)
    for (ClipPointElem* x = r->first; x; x = x->next) toLocal(x->point);
  PolygonChainChain simple;
  const bool ok = pc->simplifyPolygons(m_out, simple, EvenOdd);
  pc->clear();
  if (ok) {
    const bool reversed = (m_f->flags & PolygonChain::kReversed) != 0;
    m_out.removeAll();
    for (PolygonChainElem* r = simple.first; r; r = r->next) {
      r->setInfo(*m_f, kNoneOutside | PolygonChain::kReversed | PolygonChain::kFurtherContour);
      r->flags &= ~std::uint32_t(PolygonChain::kNormalValid | PolygonChain::kOrderComputed | PolygonChain::kAreaValid |
                                 PolygonChain::kExtentsValid | PolygonChain::kCentroidValid |
                                 PolygonChain::kConvexityChecked | PolygonChain::kSimplicityChecked);
      double area = 0.0;
      for (ClipPointElem* x = r->first; x; x = x->next) {
        const ZaGePoint3d& a = x->point;
        const ZaGePoint3d& b = ghNext(*r, x)->point;
        area += a.x * b.y - b.x * a.y;
      }
      if (area < 0.0) r->flags |= PolygonChain::kFurtherContour;
      if (reversed) r->reverse(), r->flags &= ~std::uint32_t(PolygonChain::kReversed);
    }
    m_out.splice(simple);
  } else {
    simple.removeAll();
  }
  for (PolygonChainElem* r = m_out.first; r; r = r->next)
    for (ClipPointElem* x = r->first; x; x = x->next) toWorld(x->point);
}

bool GreinerHormann::run() {
  collectContours();
  orientAndCross();
  if (m_mayFallBack && touchesVertices()) {
    undoOrientation();
    return false;
  }
  insertCrossings();
  for (const Contour& k : m_contours) touchingPairs(k);
  markSubjects();
  for (const Contour& k : m_contours) markContour(k);
  trace();
  wholeContours();
  if (m_holes > 0) classifyHoles(m_f, m_g, m_out, m_shape.tol3d().tol);
  simplifyTouched();
  return true;
}

struct GhSegment {
  double x0, x1, y0, y1;
  ZaGePoint3d a, b;
  std::uint32_t ring, index, count;
};

int ghSide(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c) {
  const double v = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0);
}

bool ghProperCross(const GhSegment& s, const GhSegment& t) {
  if (s.ring == t.ring) {
    const std::uint32_t d = s.index > t.index ? s.index - t.index : t.index - s.index;
    if (d <= 1 || d + 1 == s.count) return false;  // neighbours share a vertex
  }
  const int a = ghSide(s.a, s.b, t.a), b = ghSide(s.a, s.b, t.b);
  const int c = ghSide(t.a, t.b, s.a), d = ghSide(t.a, t.b, s.b);
  return a * b < 0 && c * d < 0;
}

// Whether the rings of a subject group cross themselves or each other in
// the shape's plane (linking and tracing needs simple subjects). A sweep in
// x order; past a budget of pair tests the group counts as crossing, which
// sends it the way that handles any rings.
bool ghGroupCrosses(const ClipPoly& shape, PolygonChainElem* f, PolygonChainElem* g) {
  std::vector<GhSegment> segs;
  std::uint32_t ring = 0;
  for (PolygonChainElem* s = f; s; s = ghAfter(s, g), ++ring) {
    const std::uint32_t n = s->size();
    std::uint32_t i = 0;
    for (ClipPointElem* p = s->first; p; p = p->next, ++i) {
      GhSegment seg;
      shape.basis().toLocal(p->point, seg.a, shape.isWorldXY());
      shape.basis().toLocal(ghNext(*s, p)->point, seg.b, shape.isWorldXY());
      seg.x0 = std::fmin(seg.a.x, seg.b.x), seg.x1 = std::fmax(seg.a.x, seg.b.x);
      seg.y0 = std::fmin(seg.a.y, seg.b.y), seg.y1 = std::fmax(seg.a.y, seg.b.y);
      if (!(seg.x0 <= seg.x1) || !(seg.y0 <= seg.y1)) return true;  // not finite
      seg.ring = ring, seg.index = i, seg.count = n;
      segs.push_back(seg);
    }
  }
  std::sort(segs.begin(), segs.end(), [](const GhSegment& a, const GhSegment& b) { return a.x0 < b.x0; });
  std::vector<const GhSegment*> active;
  std::size_t budget = 64 * segs.size() + 100000;
  for (const GhSegment& s : segs) {
    std::size_t kept = 0;
    for (const GhSegment* t : active) {
      if (t->x1 < s.x0) continue;
      active[kept++] = t;
      if (budget-- == 0) return true;
      if (t->y1 >= s.y0 && s.y1 >= t->y0 && ghProperCross(s, *t)) return true;
    }
    active.resize(kept);
    active.push_back(&s);
  }
  return false;
}

}  // namespace

void ClipPoly::greinerHormannClipper(PolygonChainElem* first, PolygonChainElem* last, PolygonChainChain& output,
                                     PolyClipStats& stats) {
  greinerHormannGroup(first, last, output, stats, false);
}

bool ClipPoly::greinerHormannGroup(PolygonChainElem* first, PolygonChainElem* last, PolygonChainChain& output,
                                   PolyClipStats& stats, bool mayFallBack) {
  GreinerHormann gh(*this, first, last, output, stats, mayFallBack);
  try {
    return gh.run();
  } catch (...) {
    for (ClipPoly* c = this; c; c = c->m_nextContour) c->cleanPolygonChain();
    throw;
  }
}

// Rings that cross, and rings whose crossings touch vertices, go through
// the scan-beam clipper, even-odd, like the contours of a shape that
// crosses itself.
void ClipPoly::ghCrossingGroup(PolygonChainChain& input, PolygonChainElem* f, PolygonChainElem* g,
                               PolygonChainChain& output, PolyClipStats& stats) {
  PolygonChainChain group;
  for (PolygonChainElem* c = f;;) {
    PolygonChainElem* next = c == g ? nullptr : c->next;
    input.unlink(c);
    group.append(c);
    --c->refs;
    if (!next) break;
    c = next;
  }
  try {
    enhancedClipper(group, output, stats);
  } catch (...) {
    group.removeAll();
    throw;
  }
  group.removeAll();
}

// Linking tests every subject segment against every contour edge; groups
// whose product of the two passes this go through the scan-beam clipper,
// which sweeps them in about n log n.
constexpr double kLinkingBudget = 2e7;

void ClipPoly::greinerHormannClipper(PolygonChainChain& input, PolygonChainChain& output, PolyClipStats& stats) {
  double edges = 0.0;
  for (const ClipPoly* c = this; c; c = c->m_nextContour) edges += double(c->m_edges.size());
  for (PolygonChainElem* f = input.first; f;) {
    PolygonChainElem* g = f;
    double segments = double(f->size());
    while (g->next && (g->next->flags & PolygonChain::kFurtherContour)) g = g->next, segments += double(g->size());
    PolygonChainElem* after = g->next;
    PolygonChainChain part;
    const bool large = segments * edges > kLinkingBudget;
    try {
      const bool scanBeam = m_owner->getPolygonClipper() != nullptr;
      if (scanBeam && (large || ghGroupCrosses(*this, f, g))) ghCrossingGroup(input, f, g, part, stats);
      else if (!greinerHormannGroup(f, g, part, stats, scanBeam)) ghCrossingGroup(input, f, g, part, stats);
    } catch (...) {
      part.removeAll();
      throw;
    }
    output.splice(part);
    f = after;
  }
}

}  // namespace ExClip
