// Combining contours into one by bridges (a pair of coincident edges walked
// once in each direction between the nearest vertices that see each other)
// and splitting a contour apart again where its edges run back on themselves.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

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

// The vertices of one contour by their cell in a grid at least as fine as
// the point tolerance allows to search, with their positions along the
// contour, so that the edge running back over an edge is found among the
// few vertices near its end rather than by a walk round the whole contour.
// Splitting only takes vertices away, which keeps the order of the others:
// the index lives through all splits of its contour, the vertices taken
// away marked gone.
class ExClipCombineIndex {
 public:
  ExClipCombineIndex(const PolygonChain& poly, double tol) {
    double m = 0.0;
    for (const PointElem* p = poly.first; p; p = p->next)
      m = std::fmax(m, std::fmax(std::fabs(p->point.x), std::fmax(std::fabs(p->point.y), std::fabs(p->point.z))));
    // A cell wider than the tolerance only costs comparisons; one far
    // finer than the coordinates' precision would not fit the grid.
    m_cell = std::fmax(std::fmax(4 * tol, m * 1e-12), 1e-300);
    std::size_t i = 0;
    for (const PointElem* p = poly.first; p; p = p->next) ++i;
    m_pos.reserve(i);
    m_cells.reserve(i);
    i = 0;
    for (const PointElem* p = poly.first; p; p = p->next, ++i) {
      m_pos[p] = i;
      if (finite(p->point)) m_cells.emplace(key(cellOf(p->point.x), cellOf(p->point.y), cellOf(p->point.z)), p);
    }
  }
  std::size_t pos(const PointElem* p) const { return m_pos.at(p); }
  std::size_t size() const { return m_pos.size(); }
  void drop(const PointElem* p) { m_gone.insert(p); }
  /// Calls f for every vertex within `tol` of `q`: the cells its
  /// tolerance box touches, mostly one.
  template <class F>
  void near(const ZaGePoint3d& q, const ZaGeTol& tol, F f) const {
    if (!finite(q)) return;
    const double e = tol.equalPoint();
    const double x0 = cellOf(q.x - e), x1 = cellOf(q.x + e), y0 = cellOf(q.y - e), y1 = cellOf(q.y + e);
    const double z0 = cellOf(q.z - e), z1 = cellOf(q.z + e);
    for (double x = x0; x <= x1; ++x)
      for (double y = y0; y <= y1; ++y)
        for (double z = z0; z <= z1; ++z) {
          auto range = m_cells.equal_range(key(x, y, z));
          for (auto it = range.first; it != range.second; ++it)
            if (!m_gone.count(it->second) && it->second->point.isEqualTo(q, tol)) f(it->second);
        }
  }

 private:
  static bool finite(const ZaGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
  double cellOf(double v) const { return std::floor(v / m_cell); }
  static std::uint64_t key(double x, double y, double z) {
    auto bits = [](double v) {
      std::uint64_t b = 0;
      v += 0.0;  // -0 and 0 are one cell
      std::memcpy(&b, &v, sizeof b);
      return b;
    };
    auto mix = [](std::uint64_t h) {
      h ^= h >> 33, h *= 0xFF51AFD7ED558CCDull, h ^= h >> 33, h *= 0xC4CEB9FE1A85EC53ull;
      return h ^ (h >> 33);
    };
    return mix(mix(mix(bits(x)) ^ bits(y)) ^ bits(z));
  }

  double m_cell;
  std::unordered_map<const PointElem*, std::size_t> m_pos;
  std::unordered_multimap<std::uint64_t, const PointElem*> m_cells;
  std::unordered_set<const PointElem*> m_gone;
};

// The first vertex c after b in walk order (c != a) whose edge c-d runs
// back over a-b: c at b and d at a.
PointElem* exClipCombineBackEdge(const PolygonChain& poly, const ExClipCombineIndex& index, PointElem* a, PointElem* b,
                                 const ZaGeTol& tol) {
  const std::size_t n = index.size(), pb = index.pos(b);
  const PointElem* best = nullptr;
  std::size_t bestAt = n;
  index.near(b->point, tol, [&](const PointElem* c) {
    if (c == a || !exClipCombineSucc(poly, c)->point.isEqualTo(a->point, tol)) return;
    const std::size_t at = (index.pos(c) + n - pb) % n;
    if (at < bestAt) best = c, bestAt = at;
  });
  return const_cast<PointElem*>(best);
}

// Splits `poly` once where an edge runs back over another; false when none does.
bool exClipCombineSplitOnce(ClipContext& ctx, PolygonChainChain& chain, PolygonChainElem* poly, ExClipCombineIndex& index,
                            const ZaGeTol& tol) {
  if (!poly->first || poly->first == poly->last) return false;
  for (PointElem* a = poly->first; a; a = a->next) {
    PointElem* b = exClipCombineSucc(*poly, a);
    PointElem* c = exClipCombineBackEdge(*poly, index, a, b, tol);
    if (!c) continue;
    PointElem* d = exClipCombineSucc(*poly, c);
    if (c == b) {
      index.drop(b);
      poly->remove(b);
      if (d != a) index.drop(d), poly->remove(d);
    } else {
      PolygonChainElem* piece = ctx.newPolygon();
      piece->setInfo(*poly, 0);
      for (PointElem* p = b; p != c; p = exClipCombineSucc(*poly, p)) index.drop(p);
      exClipCombineMoveRun(*poly, b, c, *piece);
      index.drop(c);
      poly->remove(c);
      if (d != a) index.drop(d), poly->remove(d);
      chain.append(piece);
      exClipCombineForget(*piece);
    }
    exClipCombineForget(*poly);
    return true;
  }
  return false;
}

}  // namespace

bool ClipSpace::uncombinePolygons(PolygonChainChain& polygons, const ZaGeTol& tol) {
  if (ClipLogger* l = log()) l->saveClipSpaceUncombinePolygons(polygons, tol);
  unsigned splits = 0;
  for (PolygonChainElem* p = polygons.first; p; p = p->next) {
    ExClipCombineIndex index(*p, tol.equalPoint());
    while (exClipCombineSplitOnce(*this, polygons, p, index, tol)) ++splits;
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
