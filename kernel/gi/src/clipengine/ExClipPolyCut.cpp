// What a polygon clip shape cuts: curves by the side planes of its edges,
// and polygons by a convex shape, one side plane after another.
#include <utility>

#include "gi/clipengine/ExClipContext.h"
#include "gi/clipengine/ExClipPlaneCut.h"
#include "gi/clipengine/ExClipPoly.h"

namespace ExClip {

namespace {

// Moves an element between chains; its count goes with it.
template <class T>
void exClipPolyCutMove(ChainBuilder<T>& from, ChainBuilder<T>& to, ChainElem<T>* e) {
  // unlink leaves the old chain's reference on the element and append adds one, so the surplus is
  // dropped last and the count never reaches zero on the way.
  from.unlink(e);
  to.append(e);
  --e->refs;
}

}  // namespace

// A crossing at an edge's end belongs to the next edge, where it lies at
// the start, so a curve through a vertex gets one parameter there.
bool ClipPoly::clipCurve(CurveClipData* data, ClipParamChain& result, ClipInterval* interval) {
  ClipParamChain local;
  for (const ClipPoly* c = this; c; c = c->m_nextContour) {
    for (const ClipEdgeElem* e = c->m_edges.first; e; e = e->next) {
      m_owner->geCurveClip(data, e->sidePlane, local, m_tol3d.tol, interval);
      while (ClipParamElem* p = local.first) {
        ZaGePoint3d x;
        ZaGeVector3d d;
        m_owner->geCurvePoint(data, p, &x, &d);
        // Position along the edge as a fraction: on an edge of length 4, a crossing 4 from its
        // start gives 1 and is left to the next edge, which sees it at 0.
        const double u = (x - e->start()).dotProduct(e->direction) / e->length;
        local.unlink(p);
        if (0.0 <= u && u < 1.0) {
          // Side plane normals point into the shape, so a tangent with a positive component along
          // the normal is going in.
          p->entering = e->sidePlane.normal.dotProduct(d) > 0.0;
          result.insert(p);
          --p->refs;
        } else if (--p->refs == 0) {
          chainReturn(p);
        }
      }
    }
  }
  // If the first crossing enters, the curve began outside, so the result tells whether its start
  // is visible.
  if (!result.isEmpty()) return !result.first->entering;
  // Without crossings the whole curve lies on one side and a single point decides: the interval's
  // start, else its end, else a default parameter.
  const ClipParamElem* at = interval ? (interval->from ? interval->from.get() : interval->to.get()) : nullptr;
  ClipParamElem zero;
  ZaGePoint3d x;
  m_owner->geCurvePoint(data, at ? at : &zero, &x, nullptr);
  return checkPtVisibility(x);
}

void ClipPoly::clipPolygon(PolygonChainChain& input, PolygonChainChain& output, PolyClipStats& stats) {
  // Cutting by one side plane after another works only where the inside is the common part of all
  // the edges' inner sides, hence one convex contour that is not inverted.
  if (!m_nextContour && complexity() <= 2 && !isInverted()) {
    checkConvex();
    if (m_flags & kConvex) return convexClipper(input, output, stats);
  }
  // Covers this contour and those linked after it, so the flag speaks for the whole shape.
  checkSimple();
  if (m_flags & kSimple) return greinerHormannClipper(input, output, stats);
  enhancedClipper(input, output, stats);
}

void ClipPoly::convexClipper(PolygonChainChain& input, PolygonChainChain& output, PolyClipStats& stats) {
  for (PolygonChainElem* p = input.first; p;) {
    PolygonChainElem* last = p;
    while (last->next && (last->next->flags & PolygonChain::kFurtherContour)) last = last->next;
    // Read before clipping, because simplePath moves p out of the input chain.
    PolygonChainElem* after = last->next;
    if (last != p) {
      groupPath(p, last, output, stats);
    } else {
      // The flags keep the answer on the polygon, so each check runs at most once for it.
      if (!(p->flags & PolygonChain::kConvexityChecked)) p->checkConvexity();
      if (p->flags & PolygonChain::kConvex) {
        convexPath(p, output, stats);
      } else {
        if (!(p->flags & PolygonChain::kSimplicityChecked)) p->checkSimplicity();
        if (p->flags & PolygonChain::kSimple) simplePath(input, p, output, stats);
        else groupPath(p, p, output, stats);
      }
    }
    p = after;
  }
}

void ClipPoly::convexPath(PolygonChainElem* p, PolygonChainChain& output, PolyClipStats& stats) {
  PolygonChain t1, t2;
  // Starts on the input polygon itself, which is therefore emptied by the first cut. cur == p
  // after the loop means that no plane cut anything.
  PolygonChain* cur = p;
  PolygonChain* out = &t1;
  for (const ClipEdgeElem* e = m_edges.first; e; e = e->next) {
    const int r = clipConvexPolygonByPlane(*m_owner, e->sidePlane, *cur, *out, m_tol3d.tol);
    if (r == -1) {
      cur->removeAll();
      break;
    }
    // 0 means the cut result is in out, -1 that nothing is left, and otherwise cur stands
    // unchanged. The first cut leaves cur on t1 and out on t2, the second swaps them.
    if (r == 0) {
      cur->removeAll();
      cur = out;
      out = cur == &t1 ? &t2 : &t1;
    }
  }
  if (cur->isEmpty()) {
    ++stats.outside;
    return;
  }
  ++(cur == p ? stats.inside : stats.clipped);
  PolygonChainElem* piece = m_owner->newPolygon();
  piece->setInfo(*cur, PolygonChain::kGhostMarked);
  output.append(piece);
  piece->splice(*cur);
}

void ClipPoly::simplePath(PolygonChainChain& input, PolygonChainElem* p, PolygonChainChain& output,
                          PolyClipStats& stats) {
  PolygonChainChain l1, l2;
  exClipPolyCutMove(input, l1, p);
  bool cut = false;
  PolygonChainChain* cur = &l1;
  PolygonChainChain* out = &l2;
  for (const ClipEdgeElem* e = m_edges.first; e; e = e->next) {
    for (PolygonChainElem* q = cur->first; q;) {
      PolygonChainElem* next = q->next;
      // 0 puts the pieces in out; 1 leaves q whole, so it is moved over unchanged. With any other
      // result q stays behind and goes with cur->removeAll().
      const int k = clipSimplePolygonByPlane(*m_owner, e->sidePlane, *q, *out, m_tol3d.tol);
      if (k == 0) cut = true;
      if (k == 1) exClipPolyCutMove(*cur, *out, q);
      q = next;
    }
    cur->removeAll();
    // Both chains are empty here, so the polygon is counted as outside below.
    if (out->isEmpty()) break;
    std::swap(cur, out);
  }
  if (cur->isEmpty()) ++stats.outside;
  else ++(cut ? stats.clipped : stats.inside), output.splice(*cur);
  l1.removeAll();
  l2.removeAll();
}

void ClipPoly::groupPath(PolygonChainElem* first, PolygonChainElem* last, PolygonChainChain& output,
                         PolyClipStats& stats) {
  PolygonChainChain l1, l2;
  bool cut = false;
  PolygonChainChain* cur = &l1;
  PolygonChainChain* out = &l2;
  for (const ClipEdgeElem* e = m_edges.first; e; e = e->next) {
    // The contours are cut together as one range, so holes stay with their outer contour. The
    // first plane reads the range from the input, later ones from cur.
    if (clipSimplePolygonsByPlane(*m_owner, e->sidePlane, first, last, *out, m_tol3d.tol) == 0) cut = true;
    // Has to follow the cut, since from the second plane on first and last point into cur.
    cur->removeAll();
    if (out->isEmpty()) break;
    std::swap(cur, out);
    first = cur->first;
    last = cur->last;
  }
  if (cur->isEmpty()) ++stats.outside;
  else ++(cut ? stats.clipped : stats.inside), output.splice(*cur);
  l1.removeAll();
  l2.removeAll();
}

}  // namespace ExClip
