// The polygon clip shape's clipper for contours that are not convex: the
// context's scan-beam clipper in the shape's local frame, even-odd, with the
// prepared clip side kept in the shape between calls.
#include <cmath>

#include "gi/clipengine/ExClipContext.h"
#include "gi/clipengine/ExClipPlaneCut.h"
#include "gi/clipengine/ExClipPoly.h"
#include "gi/clipengine/ExClipPolyClip.h"
#include "gi/clipengine/ExClipPolyTree.h"

namespace ExClip {

namespace {

PolygonChainElem* exClipPolyEnhancedNext(PolygonChainElem* c, PolygonChainElem* last) {
  return c == last ? nullptr : c->next;
}

}  // namespace

// Height and attributes of a clip vertex inside the subject: between the
// two crossings of the subject along the line through p across its edge to
// q that bracket p, else from the nearest subject edge.
bool ClipPoly::interpolateInternalPoint(ClipPoint* p, ClipPoint* q, PolygonChainElem* first, PolygonChainElem* last) {
  ZaGeVector3d delta = q->point - p->point;
  delta.z = 0.0;
  PolyScanDataChain scans;
  if (delta.normalizeGetLength(1e-300) > 0.0) {
    Plane cut;
    cut.origin = p->point;
    cut.normal = ZaGeVector3d(-delta.y, delta.x, 0.0);
    cut.d = -cut.normal.dotProduct(p->point.asVector());
    if (sliceSimplePolygonsByPlane(*m_owner, cut, first, last, scans, m_tol2d.tol, &delta) == 0) {
      for (ChainElem<PolyScanData>* a = scans.first; a && a->next; a = a->next->next) {
        ChainElem<PolyScanData>* b = a->next;
        if (!(a->key < 0.0 && 0.0 < b->key) || !a->point || !b->point) continue;
        m_owner->interpolate(*p, *a->point, *b->point, -a->key / (b->key - a->key), false, true, true);
        scans.removeAll();
        return true;
      }
    }
  }
  scans.removeAll();
  ClipPointElem* bestA = nullptr;
  double bestS = 0.0, best = 0.0;
  for (PolygonChainElem* c = first; c; c = exClipPolyEnhancedNext(c, last)) {
    for (ClipPointElem* a = c->first; a; a = a->next) {
      const ClipPointElem* b = a->next ? a->next : c->first;
      const ZaGeVector3d ab = b->point - a->point;
      const double len2 = ab.dotProduct(ab);
      if (!(len2 >= m_tol3d.tol)) continue;
      double s = std::fmin(1.0, std::fmax(0.0, (p->point - a->point).dotProduct(ab) / len2));
      const ZaGeVector3d off = p->point - (a->point + ab * s);
      const double d2 = off.dotProduct(off);
      if (bestA && !(d2 < best)) continue;
      if (s <= m_tol3d.clampedTol) s = 0.0;
      else if (1.0 - s <= m_tol3d.clampedTol) s = 1.0;
      bestA = a, bestS = s, best = d2;
    }
  }
  if (!bestA) return false;
  const ClipPointElem* b = bestA->next ? bestA->next : nullptr;
  for (PolygonChainElem* c = first; c && !b; c = exClipPolyEnhancedNext(c, last))
    for (ClipPointElem* a = c->first; a; a = a->next)
      if (a == bestA) b = c->first;
  m_owner->interpolate(*p, *bestA, *b, bestS, false, true, true);
  return best <= m_tol3d.tol2;
}

// The clip paths: attached from the cache, or every contour's prepared
// chain added under the shape's 2D tolerance.
void ClipPoly::enhancedClipPaths(PolyClip& pc) {
  if (m_clipDataCache && !m_clipDataCache->isEmpty()) {
    pc.attachClipData(*m_clipDataCache);
    return;
  }
  ExClip::Tolerance& t = pc.tolerance();
  t.tol = m_tol2d.tol, t.tol2 = m_tol2d.tol2, t.crossTol = m_tol2d.tolSq, t.clampedTol = m_tol2d.clampedTol;
  if (t.tolOut) *t.tolOut = t.tol;
  for (ClipPoly* c = this; c; c = c->m_nextContour) pc.addPath(*c->preparePolygonChain(), Clip, true);
}

// One result ring: the subject's information and hole mark, clip vertices
// raised onto the subject, back in world coordinates and oriented like the
// subject (holes the other way). True when some point came from the clip side.
bool ClipPoly::enhancedResult(PolyNode& node, PolygonChainElem* f, PolygonChainElem* g, PolygonChainChain& output) {
  PolygonChainElem* r = m_owner->newPolygon();
  output.append(r);
  r->splice(node.contour);
  r->setInfo(*f, PolygonChain::kGhostMarked);
  const bool hole = node.isHole();
  r->flags = hole ? r->flags | PolygonChain::kFurtherContour : r->flags & ~std::uint32_t(PolygonChain::kFurtherContour);
  bool scanned = false;
  for (ClipPointElem* x = r->first; x; x = x->next) {
    if (x->scanData) {
      scanned = true;
      if (x->scanData->flags & 0x8) {
        ClipPointElem* q = x->next ? x->next : r->first;
        if (q != x->next) toLocal(q->point, q->point);
        interpolateInternalPoint(x, q, f, g);
        if (q != x->next) toGlobal(q->point, q->point);
      }
      x->scanData = nullptr;
    }
    toGlobal(x->point, x->point);
  }
  if (!(f->flags & PolygonChain::kNormalValid)) f->computeNormal();
  r->flags &= ~std::uint32_t(PolygonChain::kNormalValid | PolygonChain::kAreaValid | PolygonChain::kExtentsValid |
                             PolygonChain::kOrderComputed | PolygonChain::kCentroidValid |
                             PolygonChain::kConvexityChecked | PolygonChain::kConvex |
                             PolygonChain::kSimplicityChecked | PolygonChain::kSimple);
  r->computeNormal();
  const ZaGeVector3d& z = m_basis.zAxis;
  if (((r->normal.dotProduct(z) > 0.0) != hole) != (f->normal.dotProduct(z) > 0.0)) {
    r->reverse();
    r->flags &= ~std::uint32_t(PolygonChain::kReversed);
  }
  return scanned;
}

void ClipPoly::enhancedGroups(PolyClip& pcRef, PolygonChainChain& input, PolygonChainChain& output, PolyClipStats& stats,
                              bool& clipPaths) {
  PolyClip* pc = &pcRef;
  for (PolygonChainElem* f = input.first; f;) {
    PolygonChainElem* g = f;
    while (g->next && (g->next->flags & PolygonChain::kFurtherContour)) g = g->next;
    PolygonChainElem* after = g->next;
    if (!(f->flags & PolygonChain::kNormalValid)) f->computeNormal();
    // A subject standing edge-on has no area in the shape's plane: its
    // crossings are linked and traced instead.
    if (std::fabs(m_basis.zAxis.dotProduct(f->normal)) < m_tol3d.tol) {
      PolygonChainChain part;
      try {
        greinerHormannClipper(f, g, part, stats);
      } catch (...) {
        part.removeAll();
        throw;
      }
      output.splice(part);
      f = after;
      continue;
    }
    if (!clipPaths) enhancedClipPaths(*pc), clipPaths = true;
    for (PolygonChainElem* c = f; c; c = exClipPolyEnhancedNext(c, g)) {
      for (ClipPointElem* p = c->first; p; p = p->next) toLocal(p->point, p->point);
      pc->addPath(*c, Subject, true);
    }
    PolyTree tree;
    if (!pc->execute(isInverted() ? Difference : Intersection, tree, EvenOdd, EvenOdd)) {
      ++stats.outside;
    } else {
      PolyNodeLinkChain links;
      PolyClip::sortPolyTree(tree, links);
      bool scanned = false;
      for (PolyNodeLink* l = links.first; l; l = l->next) scanned |= enhancedResult(*l->node, f, g, output);
      if (links.isEmpty()) ++stats.outside;
      else if (scanned) ++stats.clipped;
      else ++stats.inside;
      links.removeAll();
    }
    tree.clear();
    pc->removePaths(Subject);
    f = after;
  }
}

void ClipPoly::enhancedClipper(PolygonChainChain& input, PolygonChainChain& output, PolyClipStats& stats) {
  PolyClip* pc = m_owner->getPolygonClipper();
  if (!pc) return;
  bool clipPaths = false;
  try {
    enhancedGroups(*pc, input, output, stats, clipPaths);
  } catch (...) {
    pc->clear();
    throw;
  }
  if (!clipPaths) return;
  if (!m_clipDataCache) m_clipDataCache = std::make_unique<PolyClipData>();
  pc->detachClipData(*m_clipDataCache);
  pc->clear();
}

}  // namespace ExClip
