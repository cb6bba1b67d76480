// The ghost booleans: a snapshot minus the pieces a shape kept of it, and a
// ghost group united with a new piece. The operands share most of their
// boundary, so the vertices of one are linked to the vertices and edges of
// the other within a tolerance and the result is traced along the edges
// they do not share; an ambiguous link hands the operation to the polygon
// clipper in the operands' plane.
#include <cmath>

#include "gi/clipengine/ExClipGhost.h"
#include "gi/clipengine/ExClipNesting.h"
#include "gi/clipengine/ExClipPolyClip.h"

namespace ExClip {

namespace {

using PointElem = ChainElem<ClipPoint>;

bool exClipGhostBoolIsHole(const PolygonChain& c) { return (c.flags & PolygonChain::kFurtherContour) != 0; }

template <class E>
E* exClipGhostBoolNextIn(E* e, E* last) {
  return e == last ? nullptr : e->next;
}

PointElem* exClipGhostBoolSucc(PointElem* p, const PolygonChain& ring) { return p->next ? p->next : ring.first; }
PointElem* exClipGhostBoolPred(PointElem* p, const PolygonChain& ring) { return p->prev ? p->prev : ring.last; }

bool exClipGhostBoolRealLink(const PointElem* p) { return p && p->scanData && p->scanData->partner; }

bool exClipGhostBoolVisited(const PointElem* p) {
  return p->scanData && (p->scanData->flags & PolyScanData::kLinkVisited);
}

// The linked point on the other side of a link, and its record.
PointElem* exClipGhostBoolCounterpart(const PointElem* p, GhostRecordElem** record) {
  PolyScanData* l = p->scanData.get();
  if (l->point == p) {
    *record = l->baseRecord;
    return l->partner;
  }
  *record = l->otherRecord;
  return l->point;
}

// P -> Q is shared when the counterpart of Q has P's link as a neighbour.
bool exClipGhostBoolSharedOneWay(const PointElem* p, const PointElem* q) {
  if (!exClipGhostBoolRealLink(p) || !exClipGhostBoolRealLink(q)) return false;
  GhostRecordElem* rec = nullptr;
  PointElem* c = exClipGhostBoolCounterpart(q, &rec);
  if (!c || !rec) return false;
  const PolyScanData* link = p->scanData.get();
  return exClipGhostBoolSucc(c, *rec)->scanData.get() == link || exClipGhostBoolPred(c, *rec)->scanData.get() == link;
}

bool exClipGhostBoolShared(const PointElem* p, const PointElem* q) {
  return exClipGhostBoolSharedOneWay(p, q) || exClipGhostBoolSharedOneWay(q, p);
}

enum class ExClipGhostMatch { kNone, kVertex, kEdge };

// Where P lies against the edge V -> E within lambda.
ExClipGhostMatch exClipGhostBoolMatch(const PointElem* v, const PointElem* e, const PointElem* p, double lambda) {
  if (v == p) return ExClipGhostMatch::kVertex;
  if ((p->scanData && p->scanData.get() == v->scanData.get()) ||
      (p->vertexData && p->vertexData.get() == v->vertexData.get())) {
    return ExClipGhostMatch::kVertex;
  }
  const ZaGeVector3d ev = e->point - v->point, w = p->point - v->point;
  const ZaGeVector3d cross = ev.crossProduct(w);
  if (!(cross.dotProduct(cross) <= lambda)) return ExClipGhostMatch::kNone;  // NaN is no match
  const double d = ev.dotProduct(w), len2 = ev.dotProduct(ev);
  if (d < -lambda) return ExClipGhostMatch::kNone;
  if (d <= lambda) return ExClipGhostMatch::kVertex;
  if (d > len2 + lambda || d >= len2 - lambda) return ExClipGhostMatch::kNone;
  return ExClipGhostMatch::kEdge;
}

unsigned exClipGhostBoolPointCount(GhostRecordElem* first, GhostRecordElem* last) {
  unsigned n = 0;
  for (GhostRecordElem* r = first; r; r = exClipGhostBoolNextIn(r, last)) n += r->size();
  return n;
}

void exClipGhostBoolClearLinks(GhostRecordElem* first, GhostRecordElem* last) {
  for (GhostRecordElem* r = first; r; r = exClipGhostBoolNextIn(r, last)) {
    r->flags &= ~std::uint32_t(PolygonChain::kGhostMarked);
    for (PointElem* p = r->first; p; p = p->next) p->scanData = nullptr;
  }
}

// Links point at elements of this operation only: none may outlive it on
// the records it leaves behind, where the polygon cutters of later shapes
// would read them as their own scan records.
void exClipGhostBoolDropLinks(GhostRecordChain& result, GhostRecordElem* before) {
  for (GhostRecordElem* r = before ? before->next : result.first; r; r = r->next) {
    for (PointElem* p = r->first; p; p = p->next) p->scanData = nullptr;
  }
}

}  // namespace

// Linking compares every point of b with the edges of a; past this many
// pairs the clipper's sweep is the bounded way.
constexpr double kExClipGhostLinkBudget = double(1u << 24);

bool PolyClipGhost::buildPolyBase(GhostRecordElem* aFirst, GhostRecordElem* aLast, GhostRecordElem* bFirst,
                                  GhostRecordElem* bLast) {
  const double lambda = std::logb(std::fmax(1.0 / (0.1 * tol * tol), 2.0)) * tol2;
  exClipGhostBoolClearLinks(aFirst, aLast);
  exClipGhostBoolClearLinks(bFirst, bLast);
  if (!bFirst) return true;
  const double pairs =
      double(exClipGhostBoolPointCount(aFirst, aLast)) * double(exClipGhostBoolPointCount(bFirst, bLast));
  if (pairs > kExClipGhostLinkBudget) return false;
  for (GhostRecordElem* b = bFirst; b; b = exClipGhostBoolNextIn(b, bLast)) {
    for (PointElem* p = b->first; p; p = p->next) {
      if (p->scanData) continue;
      if (!linkPoint(p, b, aFirst, aLast, lambda)) return false;
    }
  }
  return true;
}

// Links P to the first vertex or edge of a that it meets; false when the
// vertex met already has a link.
bool PolyClipGhost::linkPoint(PointElem* p, GhostRecordElem* b, GhostRecordElem* aFirst, GhostRecordElem* aLast,
                              double lambda) {
  for (GhostRecordElem* a = aFirst; a; a = exClipGhostBoolNextIn(a, aLast)) {
    for (PointElem* v = a->first; v; v = v->next) {
      const ExClipGhostMatch m = exClipGhostBoolMatch(v, exClipGhostBoolSucc(v, *a), p, lambda);
      if (m == ExClipGhostMatch::kNone) continue;
      if (m == ExClipGhostMatch::kVertex && (v == p || v->scanData)) return false;
      a->flags |= PolygonChain::kGhostMarked;
      b->flags |= PolygonChain::kGhostMarked;
      ChainElem<PolyScanData>* link = m_context->newScanData();
      link->flags = PolyScanData::kLinkBuilt;
      p->scanData = link;
      PointElem* basePoint = v;
      if (m == ExClipGhostMatch::kEdge) {
        basePoint = m_context->newPoint();
        basePoint->point = p->point;
        basePoint->vertexData = p->vertexData;
        a->insertAfter(v, basePoint);
        link->flags |= PolyScanData::kLinkSplit;
      }
      basePoint->scanData = link;
      link->point = p;
      link->partner = basePoint;
      link->otherRecord = b;
      link->baseRecord = a;
      return true;
    }
  }
  return true;
}

namespace {

// One trace of the boundary that the operands do not share.
struct ExClipGhostTracer {
  ClipContext& ctx;
  TPtr<PolyScanData> marker;
  unsigned stepLimit;

  void emit(PolygonChain& node, PointElem* x) {
    PointElem* q = ctx.newPoint();
    q->point = x->point;
    q->vertexData = x->vertexData;
    q->scanData = x->scanData;
    node.append(q);
    if (x->scanData) {
      x->scanData->flags |= PolyScanData::kLinkVisited;
      return;
    }
    if (!marker) {
      marker = ctx.newScanData();
      marker->flags = PolyScanData::kLinkVisited;
    }
    x->scanData = marker;
  }

  // Crosses a shared edge at X onto the other operand; the direction stays
  // when the edge arrived along is shared there too.
  PointElem* cross(PointElem* x, GhostRecordElem*& rec, bool& forward) {
    PolyScanData* l = x->scanData.get();
    PointElem* z = nullptr;
    if (rec == l->otherRecord) {
      z = l->partner;
      rec = l->baseRecord;
    } else {
      z = l->point;
      rec = l->otherRecord;
    }
    const bool stays = forward ? exClipGhostBoolShared(exClipGhostBoolPred(z, *rec), z)
                               : exClipGhostBoolShared(z, exClipGhostBoolSucc(z, *rec));
    if (!stays) forward = !forward;
    return z;
  }

  void trace(PolygonChain& node, PointElem* s, GhostRecordElem* r) {
    emit(node, s);
    PointElem* x = exClipGhostBoolSucc(s, *r);
    GhostRecordElem* rec = r;
    bool forward = true;
    for (unsigned step = 0; step < stepLimit; ++step) {
      PointElem* y = forward ? exClipGhostBoolSucc(x, *rec) : exClipGhostBoolPred(x, *rec);
      if (exClipGhostBoolRealLink(x) && exClipGhostBoolRealLink(y) && exClipGhostBoolShared(x, y)) {
        x = cross(x, rec, forward);
        if (!x || !rec || exClipGhostBoolVisited(x)) return;
        continue;
      }
      emit(node, x);
      x = y;
      if (exClipGhostBoolVisited(y)) return;
    }
  }
};

}  // namespace

std::uint64_t PolyClipGhost::solvePolygonsBase(PolygonChainChain& nodes, GhostRecordElem* aFirst,
                                               GhostRecordElem* aLast) {
  std::uint32_t traced = 0, whole = 0;
  // Every step emits a point or crosses a link, and each point is emitted
  // once: the bound only stops a walk that hostile links would loop.
  ExClipGhostTracer tracer{*m_context, {}, 4 * exClipGhostBoolPointCount(aFirst, aLast) + 64};
  for (GhostRecordElem* r = aFirst; r; r = exClipGhostBoolNextIn(r, aLast)) {
    if (!(r->flags & PolygonChain::kGhostMarked)) {
      PolygonChainElem* node = m_context->newPolygon();
      node->setInfo(r, PolygonChain::kGhostMarked);
      node->splice(*r);
      nodes.append(node);
      ++whole;
      continue;
    }
    for (PointElem* s = r->first; s; s = s->next) {
      PointElem* n = exClipGhostBoolSucc(s, *r);
      if (exClipGhostBoolVisited(s) || exClipGhostBoolVisited(n) || exClipGhostBoolShared(s, n)) continue;
      PolygonChainElem* node = m_context->newPolygon();
      node->setInfo(r, PolygonChain::kGhostMarked);
      nodes.append(node);
      tracer.trace(*node, s, r);
      if (node->size() >= 3) ++traced; else nodes.remove(node);
    }
  }
  return (std::uint64_t(whole) << 32) | traced;
}

unsigned PolyClipGhost::appendDisjointPolygons(PolygonChainChain& nodes, GhostRecordElem* first,
                                               GhostRecordElem* last, bool invert) {
  unsigned count = 0;
  GhostRecordElem* outer = nullptr;  // the first outer record of the range so far
  for (GhostRecordElem* d = first; d; d = exClipGhostBoolNextIn(d, last)) {
    const bool hole = exClipGhostBoolIsHole(*d);
    if (!(d->flags & PolygonChain::kGhostMarked)) {
      PolygonChainElem* node = m_context->newPolygon();
      if (!invert) {
        node->setInfo(d, PolygonChain::kGhostMarked);
      } else if (hole) {
        if (outer) node->setInfo(*outer, PolygonChain::kGhostMarked);
      } else {
        node->flags = PolygonChain::kFurtherContour;
      }
      node->splice(*d);
      nodes.append(node);
      ++count;
    }
    if (!hole && !outer) outer = d;
  }
  return count;
}

void PolyClipGhost::regroup(PolygonChainChain& nodes) { classifyPolys(nodes, *m_context, tol, tol2); }

void PolyClipGhost::solvePolygonsSubtract(GhostRecordChain& result, GhostRecordElem* aFirst, GhostRecordElem* aLast,
                                          GhostRecordElem* bFirst, GhostRecordElem* bLast) {
  GhostRecordElem* before = result.last;
  PolygonChainChain nodes;
  const std::uint64_t counts = solvePolygonsBase(nodes, aFirst, aLast);
  const std::uint32_t traced = std::uint32_t(counts), whole = std::uint32_t(counts >> 32);
  // What of b touches nothing of a is cut out of it: holes of the result.
  const unsigned disjoint = appendDisjointPolygons(nodes, bFirst, bLast, true);
  if ((traced > 0 || (whole > 0 && disjoint > 0)) && nodes.size() > 1) {
    regroup(nodes);
    polygonsToGpdChainFromPolygons(result, nodes, aFirst);
  } else {
    polygonsToGpdChain(result, nodes, aFirst);
  }
  nodes.removeAll();
  exClipGhostBoolClearLinks(aFirst, aLast);
  exClipGhostBoolClearLinks(bFirst, bLast);
  exClipGhostBoolDropLinks(result, before);
}

void PolyClipGhost::solvePolygonsUnion(GhostRecordChain& result, GhostRecordElem* aFirst, GhostRecordElem* aLast,
                                       GhostRecordElem* bFirst, GhostRecordElem* bLast) {
  GhostRecordElem* before = result.last;
  PolygonChainChain nodes;
  const std::uint32_t traced = std::uint32_t(solvePolygonsBase(nodes, aFirst, aLast));
  appendDisjointPolygons(nodes, bFirst, bLast, false);
  if (traced > 0 && nodes.size() > 1) {
    regroup(nodes);
    polygonsToGpdChainFromPolygons(result, nodes, bFirst);
  } else {
    polygonsToGpdChain(result, nodes, bFirst);
  }
  nodes.removeAll();
  exClipGhostBoolClearLinks(aFirst, aLast);
  exClipGhostBoolClearLinks(bFirst, bLast);
  exClipGhostBoolDropLinks(result, before);
}

void PolyClipGhost::polygonsToGpdChain(GhostRecordChain& result, PolygonChainChain& nodes, GhostRecordElem* info) {
  if (nodes.first && info && exClipGhostBoolIsHole(*nodes.first)) nodes.first->setInfo(info, PolygonChain::kGhostMarked);
  while (PolygonChainElem* c = nodes.first) {
    GhostRecordElem* n = m_context->newGhostData();
    n->setInfo(*c, PolygonChain::kGhostMarked);
    n->ghostData = nullptr;
    result.append(n);
    if (GhostRecordElem* g = c->ghostData.get()) {
      n->polygonIndex = g->polygonIndex;
      n->generation = g->generation;
    }
    n->splice(*c);
    nodes.remove(c);
  }
}

namespace {

// The nearest outer record before `n` in its list, else `info`.
GhostRecordElem* exClipGhostBoolOuterBefore(GhostRecordElem* n, GhostRecordElem* info) {
  for (GhostRecordElem* r = n->prev; r; r = r->prev) {
    if (!exClipGhostBoolIsHole(*r)) return r;
  }
  return info;
}

void exClipGhostBoolTakeInfo(GhostRecordElem* n, GhostRecordElem* from) {
  if (!from) return;
  n->setInfo(from, 0);
  n->polygonIndex = from->polygonIndex;
  n->generation = from->generation;
}

}  // namespace

void PolyClipGhost::polygonsToGpdChainFromPolygons(GhostRecordChain& result, PolygonChainChain& polygons,
                                                   GhostRecordElem* info) {
  while (PolygonChainElem* c = polygons.first) {
    GhostRecordElem* n = m_context->newGhostData();
    result.append(n);
    GhostRecordElem* g = c->ghostData.get();
    const bool hole = exClipGhostBoolIsHole(*c);
    if (g && hole == exClipGhostBoolIsHole(*g)) {
      n->setInfo(*c, PolygonChain::kGhostMarked);
      n->ghostData = nullptr;
      n->polygonIndex = g->polygonIndex;
      n->generation = g->generation;
    } else if (g && hole) {
      n->flags = PolygonChain::kFurtherContour;
    } else if (g) {
      exClipGhostBoolTakeInfo(n, exClipGhostBoolOuterBefore(n, info));
    } else if (hole) {
      n->setInfo(*c, PolygonChain::kGhostMarked);
      n->ghostData = nullptr;
    } else {
      exClipGhostBoolTakeInfo(n, info);
    }
    n->splice(*c);
    polygons.remove(c);
  }
}

namespace {

// The plane frame of the enhanced booleans: the world axes moved to a point
// when the operands lie parallel to XY, else axes of the operands' plane.
struct ExClipGhostFrame {
  ZaGeVector3d x = ZaGeVector3d::kXAxis, y = ZaGeVector3d::kYAxis, z = ZaGeVector3d::kZAxis;
  ZaGePoint3d origin = ZaGePoint3d::kOrigin;
  bool translateOnly = false;

  void choose(PolygonChainChain& subjects, double tol) {
    for (PolygonChainElem* c = subjects.first; c; c = c->next) {
      if (!c->first) continue;
      if (!(c->flags & PolygonChain::kNormalValid)) c->computeNormal();
      if (c->normal.isZeroLength(ZaGeContext::gTol)) continue;
      origin = c->first->point;
      if (c->normal.isCodirectionalTo(ZaGeVector3d::kZAxis, ZaGeTol(tol, tol))) {
        x = ZaGeVector3d::kXAxis;
        y = ZaGeVector3d::kYAxis;
        z = ZaGeVector3d::kZAxis;
        translateOnly = true;
        continue;
      }
      // Unit axes, so that the way back is the transpose.
      z = c->normal.normal();
      x = z.perpVector().normal();
      y = z.crossProduct(x);
    }
  }
  void into(PolygonChainChain& list) const {
    for (PolygonChainElem* c = list.first; c; c = c->next) {
      for (PointElem* p = c->first; p; p = p->next) {
        const ZaGeVector3d d = p->point - origin;
        p->point = translateOnly ? ZaGePoint3d(d.x, d.y, d.z) : ZaGePoint3d(x.dotProduct(d), y.dotProduct(d), z.dotProduct(d));
      }
    }
  }
  void back(PolygonChain& c) const {
    for (PointElem* p = c.first; p; p = p->next) {
      const ZaGePoint3d q = p->point;
      p->point = translateOnly ? origin + ZaGeVector3d(q.x, q.y, q.z) : origin + x * q.x + y * q.y + z * q.z;
    }
  }
};

}  // namespace

void PolyClipGhost::solvePolygonsEnhBase(GhostRecordChain& result, GhostRecordElem* aFirst, GhostRecordElem* aLast,
                                         GhostRecordElem* bFirst, GhostRecordElem* bLast, bool unite) {
  GhostRecordElem* before = result.last;
  PolygonChainChain subjects, clips;
  if (aFirst) gpdChainToPolygons(subjects, aFirst, aLast);
  if (bFirst) gpdChainToPolygons(clips, bFirst, bLast);
  ExClipGhostFrame frame;
  frame.choose(subjects, tol);
  frame.into(subjects);
  frame.into(clips);
  if (PolyClip* clipper = m_context->getPolygonClipper()) {
    // Input a caller left in the clipper would join the operation.
    clipper->clear();
    PolyTree tree;
    bool ok = false;
    try {
      clipper->addPaths(subjects, Subject, true);
      clipper->addPaths(clips, Clip, true);
      ok = clipper->execute(unite ? Union : Difference, tree, EvenOdd, EvenOdd);
    } catch (const ZaError&) {
      ok = false;
    }
    if (ok) {
      PolyNodeLinkChain listed;
      PolyClip::sortPolyTree(tree, listed);
      PolygonChainChain pieces;
      for (PolyNodeLink* l = listed.first; l; l = l->next) {
        PolygonChainElem* c = m_context->newPolygon();
        c->setInfo(l->node->contour, PolygonChain::kGhostMarked);
        // The tree knows the holes; the contours do not mark them.
        if (l->node->isHole()) c->flags |= PolygonChain::kFurtherContour;
        c->splice(l->node->contour);
        frame.back(*c);
        pieces.append(c);
      }
      listed.removeAll();
      polygonsToGpdChainFromPolygons(result, pieces, aFirst);
    }
    clipper->clear();
  }
  subjects.removeAll();
  clips.removeAll();
  exClipGhostBoolDropLinks(result, before);
}

}  // namespace ExClip
