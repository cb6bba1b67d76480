// Combining contours into one by bridges (a pair of coincident edges walked
// once in each direction between the nearest vertices that see each other)
// and splitting a contour apart again where its edges run back on themselves.
#include <cmath>

#include "gi/clipengine/ExClipNesting.h"
#include "gi/clipengine/ExClipSpace.h"

namespace ExClip {

namespace {

using PointElem = ChainElem<ClipPoint>;

PointElem* exClipCombineSucc(const PolygonChain& c, const PointElem* p) { return p->next ? p->next : c.first; }

// Whether the bridge s-e crosses the edge b-c of a contour with normal n.
bool exClipCombineCrossesEdge(const ZaGePoint3d& s, const ZaGePoint3d& e, const ZaGePoint3d& b,
                              const ZaGePoint3d& c, const ZaGeVector3d& n, double tol) {
  const double L = (c - b).length();
  if (L <= tol) return false;
  const ZaGeVector3d u = (c - b) / L;
  const ZaGeVector3d m = u.crossProduct(n);
  const double p = m.dotProduct(s - b), q = m.dotProduct(e - b);
  if (-tol <= p - q && p - q <= tol) return false;
  const double t = -p / (q - p);
  if (t < -tol || t > 1 + tol) return false;
  const ZaGePoint3d x = s + (e - s) * t;
  const double f = (x - b).dotProduct(u) / L;
  return !(f < -tol || f > 1 + tol);
}

// Whether the bridge crosses an edge of `poly`, skipping the edges that
// end at `skip` (a vertex of this contour) when given.
bool exClipCombineCrossesContour(const ZaGePoint3d& s, const ZaGePoint3d& e, const PolygonChain& poly,
                                 const PointElem* skip, double tol) {
  if (!(poly.flags & PolygonChain::kNormalValid)) poly.computeNormal();
  for (const PointElem* b = poly.first; b; b = b->next) {
    const PointElem* c = exClipCombineSucc(poly, b);
    if (skip && (b == skip || c == skip)) continue;
    if (exClipCombineCrossesEdge(s, e, b->point, c->point, poly.normal, tol)) return true;
  }
  return false;
}

struct ExClipCombineBridge {
  PointElem* s = nullptr;
  PointElem* e = nullptr;
  PolygonChainElem* r = nullptr;
  double dist = 0.0;
};

bool exClipCombineCrosses(const PolygonChainChain& chain, const PolygonChainElem* bc, const PolygonChainElem* rc,
                          const PointElem* s, const PointElem* e, double tol) {
  if (exClipCombineCrossesContour(s->point, e->point, *bc, s, tol)) return true;
  if (exClipCombineCrossesContour(s->point, e->point, *rc, e, tol)) return true;
  for (const PolygonChainElem* o = chain.first; o; o = o->next) {
    if (o != bc && o != rc && exClipCombineCrossesContour(s->point, e->point, *o, nullptr, tol)) return true;
  }
  return false;
}

ExClipCombineBridge exClipCombineFind(const PolygonChainChain& chain, PolygonChainElem* bc, double tol) {
  ExClipCombineBridge best;
  for (PolygonChainElem* r = chain.first; r; r = r->next) {
    if (r == bc) continue;
    ExClipCombineBridge own;
    for (PointElem* s = bc->first; s; s = s->next) {
      for (PointElem* e = r->first; e; e = e->next) {
        const double dist = s->point.distanceTo(e->point);
        if (own.s && !(own.dist > dist)) continue;
        if (!exClipCombineCrosses(chain, bc, r, s, e, tol)) own = {s, e, r, dist};
      }
    }
    if (own.s && (!best.s || own.dist < best.dist)) best = own;
  }
  return best;
}

PointElem* exClipCombineCopy(ClipContext& ctx, const PointElem* p) {
  PointElem* c = ctx.newPoint();
  static_cast<ClipPoint&>(*c) = *p;
  return c;
}

void exClipCombineMerge(ClipContext& ctx, PolygonChainChain& chain, PolygonChainElem* bc, const ExClipCombineBridge& br) {
  PolygonChainElem* r = br.r;
  PointElem* at = br.e;
  const PointElem* p = br.s;
  do {
    PointElem* c = exClipCombineCopy(ctx, p);
    r->insertAfter(at, c);
    at = c;
    p = exClipCombineSucc(*bc, p);
  } while (p != br.s);
  PointElem* s2 = exClipCombineCopy(ctx, br.s);
  r->insertAfter(at, s2);
  r->insertAfter(s2, exClipCombineCopy(ctx, br.e));
  chain.remove(bc);
}

}  // namespace

bool ClipSpace::combinePolygons(PolygonChainChain& polygons, const ZaGeTol& tol) {
  if (ClipLogger* l = log()) l->saveClipSpaceCombinePolygons(polygons, tol);
  const double e = tol.equalPoint();
  while (polygons.first && polygons.first != polygons.last) {
    PolygonChainElem* b = polygons.first->next;
    const ExClipCombineBridge best = exClipCombineFind(polygons, b, e);
    if (!best.s) return false;
    exClipCombineMerge(*this, polygons, b, best);
  }
  return true;
}

namespace {

// Moves the points from `from` up to, not including, `to` into `dst`.
void exClipCombineMoveRun(PolygonChain& src, PointElem* from, PointElem* to, PolygonChain& dst) {
  for (PointElem* p = from; p != to;) {
    PointElem* next = exClipCombineSucc(src, p);
    src.unlink(p);  // keeps its count, which append would add again
    dst.append(p);
    --p->refs;
    p = next;
  }
}

// The cached properties of a contour whose points changed no longer hold.
void exClipCombineForget(PolygonChain& c) {
  c.flags &= ~std::uint32_t(PolygonChain::kConvexityChecked | PolygonChain::kConvex | PolygonChain::kNormalValid |
                            PolygonChain::kExtentsValid | PolygonChain::kOrderComputed | PolygonChain::kNegativeOrder |
                            PolygonChain::kCentroidValid | PolygonChain::kAreaValid);
}

// Splits `poly` once where an edge runs back over another; false when none does.
bool exClipCombineSplitOnce(ClipContext& ctx, PolygonChainChain& chain, PolygonChainElem* poly, const ZaGeTol& tol) {
  if (!poly->first || poly->first == poly->last) return false;
  for (PointElem* a = poly->first; a; a = a->next) {
    PointElem* b = exClipCombineSucc(*poly, a);
    for (PointElem* c = b; c != a;) {
      PointElem* d = exClipCombineSucc(*poly, c);
      if (d->point.isEqualTo(a->point, tol) && c->point.isEqualTo(b->point, tol)) {
        if (c == b) {
          poly->remove(b);
          if (d != a) poly->remove(d);
        } else {
          PolygonChainElem* piece = ctx.newPolygon();
          piece->setInfo(*poly, 0);
          exClipCombineMoveRun(*poly, b, c, *piece);
          poly->remove(c);
          if (d != a) poly->remove(d);
          chain.append(piece);
          exClipCombineForget(*piece);
        }
        exClipCombineForget(*poly);
        return true;
      }
      c = d;
    }
  }
  return false;
}

}  // namespace

bool ClipSpace::uncombinePolygons(PolygonChainChain& polygons, const ZaGeTol& tol) {
  if (ClipLogger* l = log()) l->saveClipSpaceUncombinePolygons(polygons, tol);
  unsigned splits = 0;
  for (PolygonChainElem* p = polygons.first; p; p = p->next) {
    while (exClipCombineSplitOnce(*this, polygons, p, tol)) ++splits;
  }
  if (splits == 0) return true;
  for (PolygonChainElem* p = polygons.first; p;) {
    PolygonChainElem* next = p->next;
    if (p->size() < 3) polygons.remove(p);
    p = next;
  }
  const double v = tol.equalVector();
  return classifyPolys(polygons, *this, v, 2 * v);
}

}  // namespace ExClip
