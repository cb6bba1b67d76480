// Gradient mesh clipping: every mesh triangle cut by the three edge lines of
// each fill triangle whose box it meets; the pieces become the new shell and
// carry the fill's edge visibilities where they run along its edges.
#include <algorithm>
#include <array>

#include "entities/hatch/ZaDbHatchGradientMesh.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeVector2d.h"

namespace ZaGradient {

/// A triangle with one flag per edge (edge i from vertex i to i + 1).
struct Triangle {
  Triangle(const ZaGePoint2d& a, const ZaGePoint2d& b, const ZaGePoint2d& c, bool fa, bool fb, bool fc)
      : v{a, b, c}, edge{fa, fb, fc} {}
  std::array<ZaGePoint2d, 3> v;
  std::array<bool, 3> edge;
};

/// The edge between two vertex indices.
int getEdgeByVertices(int a, int b) {
  // Takes the indices in either order. They must be two different values from 0 to 2; the pair 0
  // and 2 falls through to edge 2, which closes the triangle.
  const int lo = std::min(a, b), hi = std::max(a, b);
  return lo == 0 && hi == 1 ? 0 : lo == 1 && hi == 2 ? 1 : 2;
}

/// The crossing of the line P + t u with the line through Q along v.
ZaGePoint2d intersectLines(const ZaGePoint2d& p, const ZaGeVector2d& u, const ZaGePoint2d& q,
                           const ZaGeVector2d& v) {
  // Parallel lines would make the divisor zero, so intersectTriangle asks only for edges whose
  // ends lie on opposite sides of the line. With p (0, 0), u (1, 0), q (2, -1) and v (0, 2), t is
  // -4 / -2 = 2 and the crossing (2, 0).
  const double t = ((q.y - p.y) * v.x - v.y * (q.x - p.x)) / (u.y * v.x - v.y * u.x);
  return p + u * t;
}

/// Appends the part of `tri` on the right of a->b (0, 1 or 2 triangles).
void intersectTriangle(const ZaGePoint2d& a, const ZaGePoint2d& b, bool flag, const Triangle& tri,
                       std::vector<Triangle>& out);

}  // namespace ZaGradient

namespace ZaDbHatchGradientClipDetail {
using ZaGradient::Triangle;

// A cheap test before the cutting. Boxes that merely touch count as disjoint, since they share no
// area.
bool extentsDisjoint(const Triangle& s, const Triangle& t) {
  auto lo = [](const Triangle& x, unsigned k) { return std::min({x.v[0][k], x.v[1][k], x.v[2][k]}); };
  auto hi = [](const Triangle& x, unsigned k) { return std::max({x.v[0][k], x.v[1][k], x.v[2][k]}); };
  for (unsigned k = 0; k < 2; ++k)
    if (hi(s, k) <= lo(t, k) || hi(t, k) <= lo(s, k)) return true;
  return false;
}

/// The shell face k as a clockwise triangle with its edge flags.
Triangle clockwiseFace(const ZaGeShellData& shell, std::size_t k) {
  // A face takes four entries, the count 3 and then three point indices, hence the step over the
  // first.
  const std::int32_t* f = &shell.faces[k * 4 + 1];
  const std::uint8_t* vis = &shell.edgeVisibility[k * 3];
  auto pt = [&](int i) {
    const ZaGePoint3d& p = shell.points.at(std::size_t(f[i]));
    return ZaGePoint2d(p.x, p.y);
  };
  Triangle t(pt(0), pt(1), pt(2), vis[0] != 0, vis[1] != 0, vis[2] != 0);
  // A positive cross product means counterclockwise. Swapping vertices 1 and 2 makes the old edge
  // 2 the first and the old edge 0 the last, while the middle edge keeps its place, so the flags 0
  // and 2 swap too.
  if ((t.v[1] - t.v[0]).crossProduct(t.v[2] - t.v[0]) > 0) {
    std::swap(t.v[1], t.v[2]);
    std::swap(t.edge[0], t.edge[2]);
  }
  return t;
}

// For a clockwise triangle the inside lies to the right of each edge, so what survives the three
// cuts is the overlap. A piece may become two at one cut, and the next cut then works on both.
void cutBy(const Triangle& bound, std::vector<Triangle>& pieces) {
  for (int e = 0; e < 3; ++e) {
    std::vector<Triangle> next;
    for (const Triangle& p : pieces)
      ZaGradient::intersectTriangle(bound.v[e], bound.v[(e + 1) % 3], bound.edge[e], p, next);
    pieces.swap(next);
  }
}

void append(ZaGeShellData& out, const Triangle& t) {
  // Taken before the points go in, so it is the index of the first new one. Pieces share no
  // vertices: each adds three points, three flags and four face entries.
  const auto n = std::int32_t(out.points.size());
  for (int i = 0; i < 3; ++i) {
    out.points.emplace_back(t.v[i].x, t.v[i].y, 0.0);
    out.edgeVisibility.push_back(t.edge[i] ? 1 : 0);
  }
  out.faces.insert(out.faces.end(), {3, n, n + 1, n + 2});
}
}  // namespace ZaDbHatchGradientClipDetail

void ZaGradient::intersectTriangle(const ZaGePoint2d& a, const ZaGePoint2d& b, bool flag, const Triangle& tri,
                                   std::vector<Triangle>& out) {
  // n is d turned clockwise and points to the kept side: for d (0, 1) it is (1, 0), the right of
  // an upward line.
  const ZaGeVector2d d = b - a, n(d.y, -d.x);
  int side[3], behind = 0, on = 0;
  for (int i = 0; i < 3; ++i) {
    const double s = (tri.v[i] - a).dotProduct(n);
    side[i] = s < -1e-16 ? -1 : s < 1e-16 ? 0 : 1;
    behind += side[i] < 0, on += side[i] == 0;
  }
  const auto& v = tri.v;
  auto cross = [&](int from, int to) { return intersectLines(a, d, v[from], v[to] - v[from]); };
  if (behind == 0) {
    Triangle kept = tri;
    // Two vertices on the line mean that an edge runs along it, and that edge takes the flag. If
    // vertex 1 is the one off the line, the edge from 2 to 0 is marked.
    if (on == 2) {
      const int off = side[0] != 0 ? 0 : side[1] != 0 ? 1 : 2;
      kept.edge[getEdgeByVertices((off + 1) % 3, (off + 2) % 3)] = flag;
    }
    out.push_back(kept);
  } else if (behind == 1) {
    const int k = side[0] < 0 ? 0 : side[1] < 0 ? 1 : 2, prev = (k + 2) % 3, next = (k + 1) % 3;
    if (on == 0) {
      const ZaGePoint2d x1 = cross(prev, k), x2 = cross(k, next);
      // Cutting off one corner leaves the quadrilateral prev, x1, x2, next. It is split along the
      // shorter diagonal, which avoids needless slivers; the side x1 to x2 lies on the cut and
      // takes the flag.
      if (v[next].distanceTo(x1) > v[prev].distanceTo(x2)) {
        out.emplace_back(x1, x2, v[prev], flag, false, false);
        out.emplace_back(x2, v[next], v[prev], false, false, false);
      } else {
        out.emplace_back(x1, x2, v[next], flag, false, false);
        out.emplace_back(x1, v[next], v[prev], false, false, false);
      }
    } else if (on == 1) {
      // The line passes through one vertex, so a single triangle is left, built with its first
      // edge on the cut. With the two other vertices both on the line nothing is left to keep.
      if (side[next] == 0) out.emplace_back(cross(prev, k), v[next], v[prev], flag, false, false);
      else out.emplace_back(v[prev], cross(k, next), v[next], flag, false, false);
    }
  } else if (behind == 2 && on == 0) {
    // Only the corner f is on the kept side; the two crossings on its edges close the triangle.
    const int f = side[0] > 0 ? 0 : side[1] > 0 ? 1 : 2, first = (f + 1) % 3, second = (f + 2) % 3;
    out.emplace_back(cross(f, first), cross(f, second), v[f], flag, false, false);
  }
}

void ZaGradient::clipGradienMesh(ZaSharedPtr<ZaGeShellData>& shell, const ZaGeShellData& mesh) {
  using namespace ZaDbHatchGradientClipDetail;
  ZaSharedPtr<ZaGeShellData> out(new ZaGeShellData);
  const std::size_t faces = shell->faces.size() / 4;
  // Checked once up front, because clockwiseFace reads three flags per face through a plain
  // pointer.
  if (shell->edgeVisibility.size() < faces * 3) throw ZaError(eInvalidIndex);
  out->points.reserve(shell->points.size() * 3);
  std::vector<Triangle> meshTris;
  for (std::size_t m = 0; m + 3 < mesh.faces.size(); m += 4) {
    auto pt = [&](int i) {
      const ZaGePoint3d& p = mesh.points.at(std::size_t(mesh.faces[m + 1 + i]));
      return ZaGePoint2d(p.x, p.y);
    };
    // Mesh edges start hidden; an edge becomes visible only through the flag of a fill edge it
    // lies on.
    meshTris.emplace_back(pt(0), pt(1), pt(2), false, false, false);
  }
  for (std::size_t k = 0; k < faces; ++k) {
    const Triangle bound = clockwiseFace(*shell, k);
    for (const Triangle& m : meshTris) {
      if (extentsDisjoint(m, bound)) continue;
      std::vector<Triangle> pieces{m};
      cutBy(bound, pieces);
      for (const Triangle& p : pieces) append(*out, p);
    }
  }
  // The result is built apart and handed over at the end, as the loops still read the old shell;
  // an exception on the way leaves it as it was.
  shell = out;
}
