// The outline of an oriented box in a frame, by its silhouette edges: the
// edges with every other corner on one side of them.
#include "gi/clipengine/ExClipBoxOutline.h"

#include <cmath>

namespace ExClip {

ZaGePoint3d Basis::toLocal(const ZaGePoint3d& p, bool translateOnly) const {
  const ZaGeVector3d v = p - origin;
  if (translateOnly) return ZaGePoint3d(v.x, v.y, v.z);
  return ZaGePoint3d(v.dotProduct(xAxis), v.dotProduct(yAxis), v.dotProduct(zAxis));
}

namespace {

const auto& kExClipBoxEdges = ClipOBB::g_CubeEdgePairs;

struct ExClipBoxOutline {
  ZaGePoint3d c[8];
  int state[12] = {};  // 0 unseen, 1 usable, 2 degenerate, 3 used
  double tol;

  // Whether edge e is a silhouette edge; its corners in outline direction.
  bool passes(int e, int& from, int& to) {
    const int a = kExClipBoxEdges[e][0], b = kExClipBoxEdges[e][1];
    if (state[e] == 0) state[e] = tol > std::fabs(c[b].x - c[a].x) + std::fabs(c[b].y - c[a].y) ? 2 : 1;
    if (state[e] != 1) return false;
    int left = 0, right = 0;
    for (int k = 0; k < 8 && !(left && right); ++k) {
      if (k == a || k == b) continue;
      const double s = (c[a].x - c[k].x) * (c[b].y - c[k].y) - (c[a].y - c[k].y) * (c[b].x - c[k].x);
      left += s > tol;
      right += s < -tol;
    }
    if ((left > 0) == (right > 0)) return false;
    from = left ? a : b;
    to = left ? b : a;
    return true;
  }
};

void exClipBoxAppend(ClipContext& ctx, PolygonChain& out, const ZaGePoint3d& p) {
  ChainElem<ClipPoint>* e = ctx.newPoint();
  e->point = p;
  out.append(e);
}

}  // namespace

bool projectOBBInBasis(ClipContext& ctx, const ClipOBB& box, const Basis& basis, bool translateOnly,
                       PolygonChain& out, double tol) {
  ExClipBoxOutline o{{}, {}, tol};
  for (int i = 0; i < 8; ++i) o.c[i] = basis.toLocal(box.corner(i), translateOnly);
  int current = 0, from = 0, to = 1;
  while (current < 12 && !o.passes(current, from, to)) ++current;
  if (current == 12) current = 0, from = 0, to = 1;
  const int first = from;
  exClipBoxAppend(ctx, out, o.c[first]);
  // Every step uses up one edge, so the walk takes at most twelve.
  for (;;) {
    int next = -1, f = 0, t = 0;
    for (int e = 0; e < 12 && next < 0; ++e) {
      if (e == current || (kExClipBoxEdges[e][0] != to && kExClipBoxEdges[e][1] != to)) continue;
      if (o.passes(e, f, t)) next = e;
    }
    if (next < 0) return false;
    current = next;
    from = f, to = t;
    exClipBoxAppend(ctx, out, o.c[from]);
    o.state[current] = 3;
    if (to == first) return true;
  }
}

}  // namespace ExClip
