// Fuzz target of the scan-beam polygon clipper: the first byte chooses the
// operation, the fill rules, the options and how the rest is read as points
// (pairs of small whole numbers, so that edges overlap, touch and run
// collinear often, or raw doubles, NaN and infinities included); a point
// equal to the marker starts the next contour, and contours alternate
// between subject and clip. Every operation runs, then the simplification;
// then every third contour is added once more as an open subject path and
// every operation runs into the outer/hole tree, which is listed and
// extracted; last, the ghost booleans subtract and unite the subject and
// clip contours as ghost records (linked and traced, or through the
// clipper). Nothing may crash or hang, and every output point is finite
// when every input point is.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gi/clipengine/ExClipGhost.h"
#include "gi/clipengine/ExClipPolyClip.h"

namespace zafuzz_scanbeam_polygons {

using namespace ExClip;  // NOLINT: inside the fuzz namespace only

// Enough for every path of the sweep; the sweep's time grows with the
// product of edges and scanbeams, so inputs stay small.
constexpr std::size_t kMaxPoints = 600;

struct Input {
  std::vector<std::vector<ZaGePoint3d>> contours{1};
  bool finite = true;
};

Input readInput(const std::uint8_t* data, std::size_t size, bool raw) {
  Input in;
  std::size_t points = 0;
  auto add = [&](double x, double y, bool marker) {
    if (marker) return in.contours.emplace_back(), void();
    in.finite &= std::isfinite(x) && std::isfinite(y);
    in.contours.back().emplace_back(x, y, 0.0);
    ++points;
  };
  for (std::size_t i = 0; points < kMaxPoints;) {
    if (raw) {
      if (i + 16 > size) break;
      double xy[2];
      std::memcpy(xy, data + i, 16);
      i += 16;
      add(xy[0], xy[1], std::memcmp(xy, "\xff\xff\xff\xff\xff\xff\xff\xff", 8) == 0);
    } else {
      if (i + 2 > size) break;
      add(double(data[i] % 16), double(data[i + 1] % 16), data[i] == 0xFF);
      i += 2;
    }
  }
  return in;
}

PolygonChainElem* contourOf(ClipContext& ctx, const std::vector<ZaGePoint3d>& pts) {
  PolygonChainElem* c = ctx.newPolygon();
  for (const ZaGePoint3d& q : pts) {
    ChainElem<ClipPoint>* p = ctx.newPoint();
    p->point = q;
    c->append(p);
  }
  return c;
}

void checkOutput(const PolygonChainChain& out, bool finite) {
  if (!finite) return;
  for (const PolygonChainElem* c = out.first; c; c = c->next) {
    for (const ChainElem<ClipPoint>* p = c->first; p; p = p->next) {
      if (!std::isfinite(p->point.x) || !std::isfinite(p->point.y)) __builtin_trap();
    }
  }
}

void checkTree(ClipContext& ctx, PolyTree& tree, bool finite) {
  int seen = 0;
  for (const PolyNode* n = tree.getFirst(); n; n = n->getNext()) {
    if (++seen > tree.total() + 1) __builtin_trap();  // a cycle in the tree
  }
  PolygonChainChain paths;
  openPathsFromPolyTree(tree, paths, ctx);
  checkOutput(paths, finite);
  PolyNodeLinkChain listed;
  PolyClip::sortPolyTree(tree, listed);
  for (const PolyNodeLink* l = listed.first; l; l = l->next) {
    if (l->node->isOpen() || l->node->contour.isEmpty()) __builtin_trap();
  }
  listed.removeAll();
  polyTreeToPaths(tree, paths, ctx);
  paths.removeAll();
}

void runTree(ClipContext& ctx, PolyClip& clip, const Input& in, std::uint8_t mode) {
  PolygonChainChain open;
  for (std::size_t i = 2; i < in.contours.size(); i += 3) open.append(contourOf(ctx, in.contours[i]));
  clip.addPaths(open, Subject, false);
  PolyTree tree;
  for (int op = 0; op < 4; ++op) {
    if (clip.execute(ClipType(op), tree, PolyFillType(mode & 3), PolyFillType((mode >> 2) & 3))) {
      checkTree(ctx, tree, in.finite);
    }
  }
  open.removeAll();
}

// A context that lends its clipper to the ghost booleans, as a clip space does.
struct GhostContext : ClipContext {
  PolyClip clipper{this, 4};
  PolyClip* getPolygonClipper() override { return &clipper; }
};

void runGhosts(const Input& in) {
  GhostContext ctx;
  PolyClipGhost ghost(&ctx, 1e-10);
  for (bool unite : {false, true}) {
    GhostRecordChain a, b, result;
    for (std::size_t i = 0; i < in.contours.size(); ++i) {
      GhostRecordElem* r = ctx.newGhostData();
      for (const ZaGePoint3d& q : in.contours[i]) {
        ChainElem<ClipPoint>* p = ctx.newPoint();
        p->point = q;
        r->append(p);
      }
      if (i >= 2) r->flags |= PolygonChain::kFurtherContour;  // later contours are holes
      (i % 2 ? b : a).append(r);
    }
    if (unite) {
      ghost.processPolyMerge2(result, a.first, a.last, b.first, b.last);
    } else if (ghost.buildPolyBase(a.first, a.last, b.first, b.last)) {
      ghost.solvePolygonsSubtract(result, a.first, a.last, b.first, b.last);
    } else {
      ghost.solvePolygonsSubtractEnh(result, a.first, a.last, b.first, b.last);
    }
    PolygonChainChain out;
    ghost.gpdChainToPolygons(out, result);
    checkOutput(out, in.finite);
    out.removeAll();
    a.removeAll();
    b.removeAll();
  }
}

}  // namespace zafuzz_scanbeam_polygons

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_scanbeam_polygons;  // NOLINT
  if (size < 1) return 0;
  const std::uint8_t mode = data[0];
  const Input in = readInput(data + 1, size - 1, (mode & 0x80) != 0);
  ClipContext ctx;
  PolyClip clip(&ctx, (mode >> 4) & 7);
  PolygonChainChain subj, clp, out;
  for (std::size_t i = 0; i < in.contours.size(); ++i) (i % 2 ? clp : subj).append(contourOf(ctx, in.contours[i]));
  try {
    clip.addPaths(subj, Subject, true);
    clip.addPaths(clp, Clip, true);
    for (int op = 0; op < 4; ++op) {
      clip.execute(ClipType(op), out, PolyFillType(mode & 3), PolyFillType((mode >> 2) & 3));
      checkOutput(out, in.finite);
    }
    clip.simplifyPolygons(subj, out, PolyFillType(mode & 3));
    checkOutput(out, in.finite);
    clip.addPaths(clp, Clip, true);
    runTree(ctx, clip, in, mode);
  } catch (const ZaError&) {
    // a documented failure of the clipper
  }
  out.removeAll();
  subj.removeAll();
  clp.removeAll();
  try {
    runGhosts(in);
  } catch (const ZaError&) {
    // a documented failure (a pool that cannot grow)
  }
  return 0;
}
