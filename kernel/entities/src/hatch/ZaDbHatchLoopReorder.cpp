// Edge loops whose curves do not run end to end, put in order for the
// area: each next edge is the free one whose start or end lies nearest
// (Manhattan distance, within twice the area deviation) to where the loop
// has got to, turned when its end matched.
#include <cmath>
#include <limits>
#include <map>

#include "entities/hatch/ZaDbHatchImpl.h"
#include "entities/hatch/ZaDbHatchRings.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"

namespace ZaDbHatchLoopReorderDetail {
bool endsOf(const ZaGeCurve2d* c, ZaGePoint2d& a, ZaGePoint2d& b) { return c && c->hasStartPoint(a) && c->hasEndPoint(b); }

bool isLoopOrdered(const ZaArray<ZaGeCurve2d*>& curves, double d) {
  const int n = int(curves.length());
  for (int i = 0; i < n; ++i) {
    ZaGePoint2d end, next;
    const ZaGeCurve2d* c = curves[i];
    const ZaGeCurve2d* following = curves[(i + 1) % n];
    if (!c || !following || !c->hasEndPoint(end) || !following->hasStartPoint(next)) return false;
    if (end.distanceTo(next) > d && c->length() != 0.0 && following->length() != 0.0) return false;
  }
  return true;
}

/// The curves of one loop in order (copies); false when an end is missing
/// or no free end lies near enough.
bool reorderLoop(const ZaArray<ZaGeCurve2d*>& curves, ZaArray<ZaGeCurve2d*>& out, double d) {
  std::multimap<double, int> byX;  // +i: start of curve i, -i: its end
  std::vector<ZaGePoint2d> starts(curves.length()), ends(curves.length());
  for (int i = 0; i < int(curves.length()); ++i) {
    if (!endsOf(curves[i], starts[i], ends[i])) return false;
    if (i > 0) byX.emplace(starts[i].x, i), byX.emplace(ends[i].x, -i);
  }
  std::vector<char> used(curves.length(), 0);
  out.append(static_cast<ZaGeCurve2d*>(curves[0]->copy()));
  used[0] = 1;
  ZaGePoint2d at = ends[0];
  for (unsigned k = 1; k < curves.length(); ++k) {
    double best = std::numeric_limits<double>::max();
    int choice = 0;
    for (auto it = byX.lower_bound(at.x - d); it != byX.end() && it->first <= at.x + d; ++it) {
      const int i = std::abs(it->second);
      if (used[i]) continue;
      const ZaGePoint2d& p = it->second > 0 ? starts[i] : ends[i];
      const double dist = std::fabs(p.x - at.x) + std::fabs(p.y - at.y);
      if (dist < best) best = dist, choice = it->second;
    }
    if (choice == 0 || best > 2.0 * d) return false;
    const int i = std::abs(choice);
    used[i] = 1;
    auto* c = static_cast<ZaGeCurve2d*>(curves[i]->copy());
    if (choice < 0) c->reverseParam();
    out.append(c);
    at = choice > 0 ? ends[i] : starts[i];
  }
  return true;
}
}  // namespace ZaDbHatchLoopReorderDetail

double ZaDbHatchRings::areaDeviation(const ZaDbHatchImpl& hatch) {
  ZaGeExtents2d box;
  for (const ZaDbHatchImpl::Loop& loop : hatch.m_loops) {
    if (loop.isPolyline() && loop.chain()) {
      for (const ZaGePoint2d& p : loop.chain()->vertices()) box.addPoint(p);
    } else if (loop.edges()) {
      for (const ZaGeCurve2d* c : *loop.edges()) {
        ZaGePoint2d a, b;
        if (c && c->hasStartPoint(a)) box.addPoint(a);
        if (c && c->hasEndPoint(b)) box.addPoint(b);
      }
    }
  }
  return box.isValidExtents() ? 1e-7 * (box.maxPoint() - box.minPoint()).length() : 0.0;
}

bool ZaDbHatchRings::orderedLoops(const ZaDbHatchImpl& hatch, double d, std::vector<ZaDbHatchImpl::Loop>& storage,
                                  std::vector<const ZaDbHatchImpl::Loop*>& loops) {
  using namespace ZaDbHatchLoopReorderDetail;
  storage.clear();
  storage.reserve(hatch.m_loops.length());
  loops.clear();
  for (const ZaDbHatchImpl::Loop& loop : hatch.m_loops) {
    if (loop.isPolyline() || !loop.edges() || loop.edges()->isEmpty() || isLoopOrdered(*loop.edges(), d)) {
      loops.push_back(&loop);
      continue;
    }
    storage.emplace_back(loop.m_flags);
    if (!reorderLoop(*loop.edges(), storage.back().segments(), d)) return false;
    loops.push_back(&storage.back());
  }
  return true;
}
