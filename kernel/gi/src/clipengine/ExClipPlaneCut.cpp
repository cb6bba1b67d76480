// Cutting and slicing closed contours by a plane. The non-convex cutters
// link the crossing points into the input, hang scan records on the kept
// vertices and crossings, pair the crossings along the cut line and trace
// the pieces from kept vertex to crossing to its partner and on.
#include "gi/clipengine/ExClipPlaneCut.h"

#include "gi/clipengine/ExClipNesting.h"

namespace ExClip {

namespace {

using PointElem = ChainElem<ClipPoint>;
using ScanElem = ChainElem<PolyScanData>;

// A point on the plane counts as kept, with no tolerance. As all cutters use this one test, a
// closed contour changes sides an even number of times.
bool exClipPlaneCutKept(const Plane& plane, const ZaGePoint3d& p) { return !(plane.dist(p) < 0.0); }

// Contours are closed rings held as open lists, so the neighbours wrap round at the ends.
PointElem* exClipPlaneCutSucc(const PolygonChain& c, const PointElem* p) { return p->next ? p->next : c.first; }
PointElem* exClipPlaneCutPred(const PolygonChain& c, const PointElem* p) { return p->prev ? p->prev : c.last; }

// Must be called just for an edge whose ends lie on different sides; then dq - dp cannot be zero.
// Distances 3 and -1 put the crossing at 0.75 of the edge.
PointElem* exClipPlaneCutCrossing(ClipContext& ctx, const Plane& plane, const PointElem* p, const PointElem* q) {
  const double dp = plane.dist(p->point), dq = plane.dist(q->point);
  PointElem* x = ctx.newPoint();
  ctx.interpolate(*x, *p, *q, -dp / (dq - dp), true, true, true);
  return x;
}

// Takes over the position and the vertex data but not the scan record, so output points never
// refer to the scan.
PointElem* exClipPlaneCutCopy(ClipContext& ctx, const PointElem* v) {
  PointElem* c = ctx.newPoint();
  c->point = v->point;
  c->vertexData = v->vertexData.get();
  return c;
}

// Keys along the cut line; the direction comes from the first crossing that
// does not lie at the plane's origin.
struct ExClipPlaneCutDirection {
  const Plane& plane;
  ZaGeVector3d dir{0.0, 0.0, 0.0};
  bool known = false;
  // A crossing at the origin gets key 0 and leaves the direction open for the next one. If the
  // first other crossing is at origin + (0, 4, 0), its key is 4, and one at origin + (0, -1, 0)
  // gets -1.
  double key(const ZaGePoint3d& x) {
    if (!known) {
      dir = x - plane.origin;
      known = dir.normalizeGetLength(1e-300) > 0.0;
    }
    return (x - plane.origin).dotProduct(dir);
  }
};

// Links point and record to each other. The trace reads a record on a point as not used yet, so
// clearing scanData is what marks a point as done.
ScanElem* exClipPlaneCutRecord(ClipContext& ctx, PointElem* point, std::uint32_t flags, PolygonChainElem* chain) {
  ScanElem* rec = ctx.newScanData();
  rec->flags = flags;
  rec->point = point;
  rec->chain = chain;
  point->scanData = rec;
  return rec;
}

// Hangs records on the kept vertices and on new crossing points linked into
// the contour; the crossings also go into `scans`.
void exClipPlaneCutMark(ClipContext& ctx, const Plane& plane, PolygonChainElem* c, PolygonChain& poly,
                        PolyScanDataChain& scans, ExClipPlaneCutDirection& cut) {
  for (PointElem* p = poly.first; p;) {
    PointElem* q = exClipPlaneCutSucc(poly, p);
    const bool kp = exClipPlaneCutKept(plane, p->point);
    if (kp) exClipPlaneCutRecord(ctx, p, PolyScanData::kKept, c);
    if (kp == exClipPlaneCutKept(plane, q->point)) {
      p = p->next;
      continue;
    }
    PointElem* x = exClipPlaneCutCrossing(ctx, plane, p, q);
    ScanElem* rec = exClipPlaneCutRecord(
        ctx, x, PolyScanData::kCrossing | PolyScanData::kKept | PolyScanData::kKeySet, c);
    rec->key = cut.key(x->point);
    scans.insert(rec);
    poly.insertAfter(p, x);
    // Steps over the new crossing, which must not be tested as a vertex. After the closing edge x
    // is the last element, so the walk ends.
    p = x->next;
  }
}

// Along the cut line the contour's inside lies between the first and second crossing, the third
// and fourth, and so on; keys 0, 2, 5, 7 pair as (0, 2) and (5, 7). This relies on the chain being
// ordered by key.
void exClipPlaneCutPair(PolyScanDataChain& scans) {
  for (ScanElem* a = scans.first; a && a->next; a = a->next->next) {
    a->partner = a->next->point;
    a->next->partner = a->point;
  }
}

// Pieces start at original kept vertices that still have a record, never at crossings. Null tells
// the callers that the contour is used up.
PointElem* exClipPlaneCutStart(const PolygonChain& poly) {
  for (PointElem* v = poly.first; v; v = v->next) {
    if (v->scanData && !(v->scanData->flags & PolyScanData::kCrossing)) return v;
  }
  return nullptr;
}

// One piece from a kept vertex: along the contour, across the cut to the
// partner crossing and on, until a used vertex or the start comes back.
// Every step takes one record off a point, so the walk ends.
void exClipPlaneCutTrace(ClipContext& ctx, PointElem* v0, PolygonChain* contour, PolygonChain& r) {
  PolygonChain* k = contour;
  PointElem* v = v0;
  for (;;) {
    // The local pointer keeps the record alive while the point gives it up, since the partner is
    // still needed below.
    TPtr<PolyScanData> s = v->scanData;
    v->scanData = nullptr;
    r.append(exClipPlaneCutCopy(ctx, v));
    if (!s) return;
    if (PointElem* y = s->partner) {
      // The partner may lie on another contour of the group, and the walk goes on there. With a
      // single polygon the chain is null and k stays.
      if (y->scanData && y->scanData->chain) k = y->scanData->chain;
      y->scanData = nullptr;
      r.append(exClipPlaneCutCopy(ctx, y));
      v = y;
    }
    PointElem* from = v;
    v = exClipPlaneCutSucc(*k, from);
    // From a crossing the kept side may lie either way, so the walk turns back if the next point
    // has no record. For the ring A B X C D Y with A and B kept, it runs A, B, X, jumps to Y,
    // meets A again and gives A B X Y.
    if (!v->scanData && v != v0) v = exClipPlaneCutPred(*k, from);
    if (v == v0) return;
  }
}

// Gives 1 if all vertices are kept, -1 if none is or the contour is empty, and 0 if it is cut.
int exClipPlaneCutSide(const Plane& plane, const PolygonChain& poly) {
  if (!poly.first) return -1;
  const bool side = exClipPlaneCutKept(plane, poly.first->point);
  for (const PointElem* p = poly.first->next; p; p = p->next) {
    if (exClipPlaneCutKept(plane, p->point) != side) return 0;
  }
  return side ? 1 : -1;
}

PolygonChainElem* exClipPlaneCutNext(PolygonChainElem* c, PolygonChainElem* last) {
  return c == last ? nullptr : c->next;
}

}  // namespace

// Returns 0 with the cut contour in out, or 1 or -1 with out left empty for a contour wholly kept
// or dropped. Out must come in empty, since its emptiness shows that no crossing has been met yet.
int clipConvexPolygonByPlane(ClipContext& ctx, const Plane& plane, PolygonChain& in, PolygonChain& out, double) {
  if (!in.first) return -1;
  const bool firstKept = exClipPlaneCutKept(plane, in.first->point);
  auto copyOf = [&](const PointElem* v) {
    PointElem* c = ctx.newPoint();
    static_cast<ClipPoint&>(*c) = *v;
    out.append(c);
  };
  for (PointElem* p = in.first; p; p = p->next) {
    const PointElem* q = exClipPlaneCutSucc(in, p);
    const bool kp = exClipPlaneCutKept(plane, p->point);
    if (kp != exClipPlaneCutKept(plane, q->point)) {
      // Copying starts at the first crossing, so kept vertices passed before it are made up for
      // here. For A, B kept and C, D dropped, the edge B to C copies A, then B, then the crossing.
      if (out.isEmpty() && firstKept) {
        for (const PointElem* v = in.first; v != p; v = v->next) copyOf(v);
      }
      if (kp) copyOf(p);
      out.append(exClipPlaneCutCrossing(ctx, plane, p, q));
    } else if (kp && !out.isEmpty()) {
      copyOf(p);
    }
  }
  if (out.isEmpty()) return firstKept ? 1 : -1;
  out.setInfo(in, PolygonChain::kGhostMarked);
  return 0;
}

// A contour wholly on one side is reported and left as it is. A cut one gets the crossings linked
// into its own points, so the input is changed, and each traced piece goes to out.
int clipSimplePolygonByPlane(ClipContext& ctx, const Plane& plane, PolygonChain& polygon, PolygonChainChain& out,
                             double) {
  const int side = exClipPlaneCutSide(plane, polygon);
  if (side != 0) return side;
  PolyScanDataChain scans;
  ExClipPlaneCutDirection cut{plane};
  exClipPlaneCutMark(ctx, plane, nullptr, polygon, scans, cut);
  exClipPlaneCutPair(scans);
  while (PointElem* v0 = exClipPlaneCutStart(polygon)) {
    PolygonChainElem* r = ctx.newPolygon();
    exClipPlaneCutTrace(ctx, v0, &polygon, *r);
    r->setInfo(polygon, PolygonChain::kGhostMarked);
    out.append(r);
  }
  scans.removeAll();
  return 0;
}

// Cuts an outer contour together with its holes. Unlike the single cutters, it moves wholly kept
// contours to out itself, so a result of 1 does not mean the input is unchanged.
int clipSimplePolygonsByPlane(ClipContext& ctx, const Plane& plane, PolygonChainElem* first, PolygonChainElem* last,
                              PolygonChainChain& out, double tol) {
  if (first == nullptr || first == last->next) return out.isEmpty() ? -1 : 1;
  unsigned contours = 0, whole = 0, holes = 0;
  for (PolygonChainElem* c = first; c; c = exClipPlaneCutNext(c, last)) {
    ++contours;
    const int side = exClipPlaneCutSide(plane, *c);
    if (side == 0) continue;
    ++whole;
    if (side > 0) {
      PolygonChainElem* moved = ctx.newPolygon();
      moved->splice(*c);
      moved->setInfo(*c, PolygonChain::kGhostMarked);
      out.append(moved);
      // Adds the flag's bit value, not a count; the sum is just tested for being above zero.
      holes += c->flags & PolygonChain::kFurtherContour;
    }
    // Emptied contours stay in the range but are skipped by the marking and give no start for a
    // trace.
    c->removeAll();
  }
  if (whole == contours) return out.isEmpty() ? -1 : 1;
  PolyScanDataChain scans;
  ExClipPlaneCutDirection cut{plane};
  for (PolygonChainElem* c = first; c; c = exClipPlaneCutNext(c, last)) {
    // All contours share one scan and one direction, so a crossing of the outer contour can pair
    // with one of a hole.
    if (c->first) exClipPlaneCutMark(ctx, plane, c, *c, scans, cut);
  }
  exClipPlaneCutPair(scans);
  // A hole at the head means that its outer contour was cut. The traced pieces then go in front of
  // it, since a hole has to follow an outer contour.
  const bool headIsHole = out.first && (out.first->flags & PolygonChain::kFurtherContour);
  for (PolygonChainElem* c = first; c;) {
    // The loop stays on the same contour until no unused kept vertex is left, as one contour can
    // yield several pieces.
    PointElem* v0 = exClipPlaneCutStart(*c);
    if (!v0) {
      c = exClipPlaneCutNext(c, last);
      continue;
    }
    PolygonChainElem* r = ctx.newPolygon();
    exClipPlaneCutTrace(ctx, v0, c, *r);
    r->setInfo(*c, PolygonChain::kGhostMarked);
    if (headIsHole) out.insertAfter(nullptr, r); else out.append(r);
    holes += r->flags & PolygonChain::kFurtherContour;
  }
  // A cut can turn a hole into part of an outline or part it from its outer contour, so the marks
  // and the order are repaired once all the pieces exist.
  if (holes > 0) classifyHoles(first, last, out, tol);
  scans.removeAll();
  return 0;
}

// Finds the paired crossings without building pieces. The crossings are linked into the contours
// and their records are left in scans for the caller. Scans should come in empty, because the
// pairing and the result look at the whole chain.
int sliceSimplePolygonsByPlane(ClipContext& ctx, const Plane& plane, PolygonChainElem* first, PolygonChainElem* last,
                               PolyScanDataChain& scans, double, const ZaGeVector3d* direction) {
  ExClipPlaneCutDirection cut{plane};
  // A given direction fixes the order of the keys in advance instead of leaving it to the first
  // crossing.
  if (direction) {
    cut.dir = *direction;
    cut.known = true;
  }
  int lastSide = -1;
  for (PolygonChainElem* c = first; c; c = exClipPlaneCutNext(c, last)) {
    if (!c->first) continue;
    lastSide = exClipPlaneCutKept(plane, c->first->point) ? 1 : -1;
    for (PointElem* p = c->first; p;) {
      PointElem* q = exClipPlaneCutSucc(*c, p);
      if (exClipPlaneCutKept(plane, p->point) == exClipPlaneCutKept(plane, q->point)) {
        p = p->next;
        continue;
      }
      PointElem* x = exClipPlaneCutCrossing(ctx, plane, p, q);
      ScanElem* rec = ctx.newScanData();
      rec->flags = PolyScanData::kCrossing | PolyScanData::kKeySet;
      rec->point = x;
      rec->chain = c;
      rec->key = cut.key(x->point);
      scans.insert(rec);
      c->insertAfter(p, x);
      p = x->next;
    }
  }
  exClipPlaneCutPair(scans);
  // Without a crossing the answer is the side of the last non-empty contour, or -1 if there was
  // none.
  return scans.isEmpty() ? lastSide : 0;
}

}  // namespace ExClip
