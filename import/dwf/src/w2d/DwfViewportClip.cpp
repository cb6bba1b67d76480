// Clipping to a viewport's outline: chains by their crossings with the
// outline's edges, areas by the polygon clipper.
#include "dwf/w2d/DwfViewportClip.h"

#include <algorithm>
#include <cmath>

#include "geometry/clip/ZaGePolygonClipper.h"

namespace KV_DWF_IMPORT {
namespace dwfviewportclip {

// Cuts chains and areas to an outline of closed contours, where a point is inside when an even-odd
// count over all contours says so. dwfClassifyBox sorts a shape's box into inside, outside or
// crossing, which shows whether the shape needs cutting at all. dwfClipChain splits each segment
// at its crossings and keeps the spans whose midpoint is inside. dwfClipArea converts both contour
// sets to GPC polygons, intersects them and copies the result back.
double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

/// True when the edge a-b meets the box (touching counts).
bool edgeMeetsBox(const W2dPoint& a, const W2dPoint& b, const W2dBox& box) {
  const auto in = [&](const W2dPoint& p) { return p.x >= box.x0 && p.x <= box.x1 && p.y >= box.y0 && p.y <= box.y1; };
  if (in(a) || in(b)) return true;
  // The box and the edge's own bounds lie apart, so they cannot meet. Without this test an edge
  // that stops short of the box would pass below, which looks at the endless line.
  if (std::max(a.x, b.x) < box.x0 || std::min(a.x, b.x) > box.x1 || std::max(a.y, b.y) < box.y0 ||
      std::min(a.y, b.y) > box.y1)
    return false;
  // The edge's line passes through the box when its corners are not all
  // on one side of it.
  int sides = 0;
  for (const W2dPoint c : {W2dPoint{box.x0, box.y0}, W2dPoint{box.x1, box.y0}, W2dPoint{box.x1, box.y1},
                           W2dPoint{box.x0, box.y1}}) {
    const double s = cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y);
    // Bit 1 is one side of the line, bit 2 the other, and a corner on the line sets both. For the
    // edge (0,3)-(3,0) and the box 0..1 the values are -9, -6, -3 and -6: only bit 2 is set, so
    // they do not meet.
    sides |= s > 0 ? 1 : s < 0 ? 2 : 3;
  }
  return sides == 3;
}

/// The parameters in (0, 1) at which the segment p-q crosses the outline.
std::vector<double> crossings(const W2dPoint& p, const W2dPoint& q, const W2dContours& outline) {
  std::vector<double> ts;
  const double rx = q.x - p.x, ry = q.y - p.y;
  for (const auto& contour : outline) {
    for (std::size_t i = 0, n = contour.size(); i < n; ++i) {
      const W2dPoint& a = contour[i];
      const W2dPoint& b = contour[(i + 1) % n];
      const double sx = b.x - a.x, sy = b.y - a.y;
      const double d = cross(rx, ry, sx, sy);
      // Parallel edges give no single crossing, and dividing by zero is avoided.
      if (d == 0.0) continue;
      // Solves p + t*r = a + u*s: t runs along the segment, u along the outline's edge.
      const double t = cross(a.x - p.x, a.y - p.y, sx, sy) / d, u = cross(a.x - p.x, a.y - p.y, rx, ry) / d;
      if (u >= 0.0 && u <= 1.0 && t > 0.0 && t < 1.0) ts.push_back(t);
    }
  }
  std::sort(ts.begin(), ts.end());
  return ts;
}

W2dPoint at(const W2dPoint& p, const W2dPoint& q, double t) { return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t}; }

// The result only points into vertices, lists and holes, so the caller must keep all three alive
// and unchanged while it is in use. They must start empty, since each is filled from scratch here.
// Contours of fewer than three points enclose nothing and are dropped.
gpc_polygon toGpc(const W2dContours& contours, std::vector<std::vector<gpc_vertex>>& vertices,
                  std::vector<gpc_vertex_list>& lists, std::vector<int>& holes) {
  for (const auto& c : contours) {
    if (c.size() < 3) continue;
    std::vector<gpc_vertex> v;
    for (const W2dPoint& p : c) v.push_back({p.x, p.y});
    vertices.push_back(std::move(v));
  }
  for (auto& v : vertices) lists.push_back({int(v.size()), v.data()});
  holes.assign(lists.size(), 0);
  return gpc_polygon{int(lists.size()), holes.data(), lists.data()};
}

}  // namespace dwfviewportclip

void W2dBox::add(const W2dPoint& p) {
  x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
  x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
}

bool dwfInsideOutline(const W2dPoint& p, const W2dContours& outline) {
  bool inside = false;
  for (const auto& contour : outline) {
    for (std::size_t i = 0, n = contour.size(), j = n - 1; i < n; j = i++) {
      const W2dPoint& a = contour[i];
      const W2dPoint& b = contour[j];
      // The half-open comparison counts a vertex on the ray's height for one of its edges only and
      // rules out horizontal edges, so b.y - a.y is not zero. A point in the middle of a square
      // within a square flips twice and is outside.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
  }
  return inside;
}

DwfClipCase dwfClassifyBox(const W2dBox& box, const W2dContours& outline) {
  W2dBox bounds;
  for (const auto& contour : outline)
    for (const W2dPoint& p : contour) bounds.add(p);
  if (box.x1 < bounds.x0 || box.x0 > bounds.x1 || box.y1 < bounds.y0 || box.y0 > bounds.y1)
    return DwfClipCase::kOutside;
  for (const auto& contour : outline)
    for (std::size_t i = 0, n = contour.size(); i < n; ++i)
      if (dwfviewportclip::edgeMeetsBox(contour[i], contour[(i + 1) % n], box)) return DwfClipCase::kCrossing;
  // No edge touches the box here, so the whole box lies on one side and its centre speaks for all
  // of it.
  const W2dPoint centre{(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2};
  return dwfInsideOutline(centre, outline) ? DwfClipCase::kInside : DwfClipCase::kOutside;
}

std::vector<std::vector<W2dPoint>> dwfClipChain(const std::vector<W2dPoint>& chain, const W2dContours& outline) {
  std::vector<std::vector<W2dPoint>> pieces;
  std::vector<W2dPoint> piece;
  const auto close = [&] {
    if (piece.size() >= 2) pieces.push_back(std::move(piece));
    piece.clear();
  };
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    const W2dPoint& p = chain[i];
    const W2dPoint& q = chain[i + 1];
    std::vector<double> ts = dwfviewportclip::crossings(p, q, outline);
    ts.insert(ts.begin(), 0.0);
    ts.push_back(1.0);
    for (std::size_t k = 0; k + 1 < ts.size(); ++k) {
      // The inside state cannot change between neighbouring crossings, so the midpoint decides the
      // span. For (-5,5)-(15,5) and a square 0..10 the cuts are 0, 0.25, 0.75 and 1; only the
      // middle span stays, giving (0,5)-(10,5).
      if (!dwfInsideOutline(dwfviewportclip::at(p, q, (ts[k] + ts[k + 1]) / 2), outline)) {
        close();
        continue;
      }
      // Only a new piece needs its start point; a running one already ends there, also across the
      // chain's own vertices.
      if (piece.empty()) piece.push_back(dwfviewportclip::at(p, q, ts[k]));
      piece.push_back(dwfviewportclip::at(p, q, ts[k + 1]));
    }
  }
  close();
  return pieces;
}

W2dContours dwfClipArea(const W2dContours& area, const W2dContours& outline) {
  std::vector<std::vector<gpc_vertex>> sv, cv;
  std::vector<gpc_vertex_list> sl, cl;
  std::vector<int> sh, ch;
  gpc_polygon subject = dwfviewportclip::toGpc(area, sv, sl, sh);
  gpc_polygon clip = dwfviewportclip::toGpc(outline, cv, cl, ch);
  gpc_polygon result{0, nullptr, nullptr};
  gpc_polygon_clip(GPC_CLIP_INT, &subject, &clip, &result);
  W2dContours out;
  for (int i = 0; i < result.num_contours; ++i) {
    std::vector<W2dPoint> c;
    for (int k = 0; k < result.contour[i].num_vertices; ++k)
      c.push_back({result.contour[i].vertex[k].x, result.contour[i].vertex[k].y});
    if (c.size() >= 3) out.push_back(std::move(c));
  }
  // GPC allocated the result's contours, so they are released by GPC once copied. The hole flags
  // are not copied: holes come out as plain contours.
  gpc_free_polygon(&result);
  return out;
}

}  // namespace KV_DWF_IMPORT
