// Hole marks repaired after a contour group was cut.
#include "gi/clipengine/ExClipNesting.h"

#include "gi/clipengine/ExClipContainment.h"

namespace ExClip {

namespace {

bool exClipNestingIsHole(const PolygonChain& c) { return (c.flags & PolygonChain::kFurtherContour) != 0; }

bool exClipNestingContains(const PolygonChainElem* outer, const PolygonChain& h, double tol) {
  if (!(h.flags & PolygonChain::kCentroidValid)) h.computeCentroid();
  return isPointInsidePolygon(outer, h.centroid, nullptr, tol);
}

PolygonChainElem* exClipNestingOuterBefore(PolygonChainElem* h) {
  PolygonChainElem* p = h->prev;
  while (p && exClipNestingIsHole(*p)) p = p->prev;
  return p;
}

void exClipNestingMakeOuter(PolygonChainElem* h, PolygonChainElem* first, PolygonChainElem* last, double tol) {
  h->flags &= ~std::uint32_t(PolygonChain::kFurtherContour);
  h->reverse();
  h->flags &= ~std::uint32_t(PolygonChain::kReversed);
  for (PolygonChainElem* s = first; s; s = s == last ? nullptr : s->next) {
    if (!exClipNestingIsHole(*s) && s != h && exClipNestingContains(s, *h, tol)) {
      h->setInfo(*s, PolygonChain::kGhostMarked);
      h->flags &= ~std::uint32_t(PolygonChain::kFurtherContour);
      return;
    }
  }
}

}  // namespace

// A move puts a hole right behind an outer contour that contains it, where
// the next scan finds it in place, so the moves are bounded; the counter
// guards against contours that contain each other.
void classifyHoles(PolygonChainElem* first, PolygonChainElem* last, PolygonChainChain& chain, double tol) {
  const unsigned n = chain.size();
  unsigned moves = 0;
  for (PolygonChainElem* h = chain.first; h;) {
    if (!exClipNestingIsHole(*h)) {
      h = h->next;
      continue;
    }
    PolygonChainElem* p = exClipNestingOuterBefore(h);
    if (p) {
      h->computeCentroid();
      if (isPointInsidePolygon(p, h->centroid, nullptr, tol)) {
        h = h->next;
        continue;
      }
    }
    PolygonChainElem* q = chain.first;
    while (q && (exClipNestingIsHole(*q) || q == p || q == h || !exClipNestingContains(q, *h, tol))) q = q->next;
    if (q && ++moves <= n * n + 1) {
      chain.unlink(h);  // keeps the chain's count, which insertAfter would add again
      chain.insertAfter(q, h);
      --h->refs;
      h = chain.first ? chain.first->next : nullptr;
      continue;
    }
    exClipNestingMakeOuter(h, first, last, tol);
    h = h->next;
  }
}

}  // namespace ExClip
