// Contours sorted by nesting, and hole marks repaired after a contour
// group was cut.
#include "gi/clipengine/ExClipNesting.h"

#include <algorithm>
#include <vector>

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

namespace {

// A contour of the containment graph with the contours that hold it.
struct ExClipNestingNode {
  PolygonChainElem* contour;
  std::vector<std::size_t> holders;
  bool done = false;
};

void exClipNestingEmit(ClipContext& ctx, ExClipNestingNode& n, PolygonChainChain& out, bool hole) {
  PolygonChainElem* c = ctx.newPolygon();
  c->setInfo(*n.contour, 0);
  c->splice(*n.contour);
  c->flags = hole ? c->flags | PolygonChain::kFurtherContour : c->flags & ~std::uint32_t(PolygonChain::kFurtherContour);
  out.append(c);
  n.done = true;
}

void exClipNestingDropHolder(ExClipNestingNode& n, std::size_t holder) {
  const auto it = std::find(n.holders.begin(), n.holders.end(), holder);
  if (it != n.holders.end()) n.holders.erase(it);
}

// A pass emits one uncontained contour and, as its holes, the contours it
// alone contains; only then do the others lose it and its holes as
// containers, so a contour inside a hole starts a later pass whatever its
// place in the order.
bool exClipNestingPeel(ClipContext& ctx, std::vector<ExClipNestingNode>& nodes, PolygonChainChain& out) {
  for (std::size_t left = nodes.size(); left > 0;) {
    std::size_t c = 0;
    while (c < nodes.size() && (nodes[c].done || !nodes[c].holders.empty())) ++c;
    if (c == nodes.size()) return false;
    exClipNestingEmit(ctx, nodes[c], out, false);
    --left;
    std::vector<std::size_t> holes;
    for (std::size_t l = 0; l < nodes.size(); ++l) {
      const ExClipNestingNode& n = nodes[l];
      if (!n.done && n.holders.size() == 1 && n.holders[0] == c) holes.push_back(l);
    }
    for (std::size_t h : holes) exClipNestingEmit(ctx, nodes[h], out, true);
    left -= holes.size();
    for (ExClipNestingNode& n : nodes) {
      if (n.done) continue;
      exClipNestingDropHolder(n, c);
      for (std::size_t h : holes) exClipNestingDropHolder(n, h);
    }
  }
  return true;
}

}  // namespace

bool classifyPolys(PolygonChainChain& chain, ClipContext& ctx, double tol, double areaTol) {
  if (chain.isEmpty()) return true;
  if (chain.first == chain.last) {
    chain.first->flags &= ~std::uint32_t(PolygonChain::kFurtherContour);
    return true;
  }
  PolygonChainChain held;  // the input contours, out of the chain until the end
  held.splice(chain);
  std::vector<ExClipNestingNode> nodes;
  for (PolygonChainElem* c = held.first; c; c = c->next) nodes.push_back({c, {}, false});
  bool force = true;
  for (std::size_t x = 0; x < nodes.size(); ++x) {
    for (std::size_t k = 1; k < nodes.size(); ++k) {
      const std::size_t y = (x + k) % nodes.size();
      if (isPolygonInsidePolygon(*nodes[y].contour, *nodes[x].contour, nullptr, tol, areaTol, force))
        nodes[x].holders.push_back(y);
      force = false;
    }
  }
  bool ok = false;
  try {
    ok = exClipNestingPeel(ctx, nodes, chain);
  } catch (...) {
    held.removeAll();
    throw;
  }
  held.removeAll();
  return ok;
}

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
