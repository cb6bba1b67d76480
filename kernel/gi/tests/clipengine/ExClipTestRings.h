// Rings of plain points for the scan-beam clipper's tests: squares, the
// chain of a ring in a clip context and the shoelace area of a result.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "gi/clipengine/ExClipPolyClip.h"

namespace zatest_exclip_rings {
using Ring = std::vector<std::pair<double, double>>;

/// The square from (x0,y0) to (x1,y1), counter-clockwise unless `cw`.
inline Ring square(double x0, double y0, double x1, double y1, bool cw = false) {
  Ring r{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  if (cw) std::reverse(r.begin(), r.end());
  return r;
}

/// The ring as a polygon chain of `ctx`.
inline ExClip::PolygonChainElem* ring(ExClip::ClipContext& ctx, const Ring& pts) {
  ExClip::PolygonChainElem* poly = ctx.newPolygon();
  for (const auto& [x, y] : pts) {
    ExClip::ChainElem<ExClip::ClipPoint>* p = ctx.newPoint();
    p->point = ZaGePoint3d(x, y, 0.0);
    poly->append(p);
  }
  return poly;
}

/// Signed shoelace area (counter-clockwise positive).
inline double signedArea(const ExClip::PolygonChain& c) {
  double a = 0.0;
  for (const ExClip::ChainElem<ExClip::ClipPoint>* p = c.first; p; p = p->next) {
    const ZaGePoint3d& q = (p->next ? p->next : c.first)->point;
    a += p->point.x * q.y - q.x * p->point.y;
  }
  return 0.5 * a;
}
}  // namespace zatest_exclip_rings
