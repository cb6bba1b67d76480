// Housekeeping of clipper polygons: release, adding contours, the text
// form, and the comparisons of points and contours.
#include <cstdio>
#include <cstring>

#include "geometry/clip/ZaGePolygonClipper.h"
#include "clip/ZaGePolygonClipperCore.h"
#include "runtime/base/ZaMemory.h"

using za_gpc_detail::clipperAlloc;

// A null polygon is ignored. The struct is left empty afterwards, so a second call finds no vertex
// list to release twice.
void gpc_free_polygon(gpc_polygon* polygon) {
  if (!polygon) return;
  for (int c = 0; polygon->contour && c < polygon->num_contours; ++c) zarxFree(polygon->contour[c].vertex);
  zarxFree(polygon->hole);
  zarxFree(polygon->contour);
  *polygon = gpc_polygon{0, nullptr, nullptr};
}

// Appends a deep copy of the contour, so the caller still owns its own list. The new arrays are
// complete before the polygon is touched, so a failed allocation leaves the polygon as it was.
void gpc_add_contour(gpc_polygon* polygon, gpc_vertex_list* contour, int hole) {
  if (!polygon || !contour) return;
  const int n = polygon->num_contours > 0 ? polygon->num_contours : 0;
  const int nv = contour->num_vertices > 0 && contour->vertex ? contour->num_vertices : 0;
  auto* holes = static_cast<int*>(clipperAlloc(sizeof(int) * std::size_t(n + 1)));
  gpc_vertex_list* lists = nullptr;
  gpc_vertex* verts = nullptr;
  try {
    lists = static_cast<gpc_vertex_list*>(clipperAlloc(sizeof(gpc_vertex_list) * std::size_t(n + 1)));
    verts = static_cast<gpc_vertex*>(clipperAlloc(sizeof(gpc_vertex) * std::size_t(nv)));
  } catch (...) {
    // The vertex block is the last allocation, so when something throws only these two can be
    // held, and lists may still be null.
    zarxFree(holes);
    zarxFree(lists);
    throw;
  }
  // A polygon without a hole array counts as having 0 for its existing contours.
  for (int c = 0; c < n; ++c) holes[c] = polygon->hole ? polygon->hole[c] : 0, lists[c] = polygon->contour[c];
  if (nv) std::memcpy(verts, contour->vertex, sizeof(gpc_vertex) * std::size_t(nv));
  holes[n] = hole;
  lists[n] = gpc_vertex_list{nv, verts};
  // Only the two old arrays go. Their vertex blocks live on, because the new lists took over the
  // pointers.
  zarxFree(polygon->hole);
  zarxFree(polygon->contour);
  *polygon = gpc_polygon{n + 1, holes, lists};
}

namespace za_gpc_text_detail {

// The vertices of one contour as the stream yields them, grown as they
// come so that a count no stream backs allocates nothing.
bool gpcReadVertices(std::FILE* file, int count, gpc_vertex_list& out) {
  int capacity = 0;
  out = gpc_vertex_list{0, nullptr};
  for (int v = 0; v < count; ++v) {
    gpc_vertex p{};
    if (std::fscanf(file, "%lf %lf", &p.x, &p.y) != 2) return false;
    // Capacity runs 16, 32, 64 and so on, so 20 vertices take two allocations. If one throws, out
    // still holds the previous block, which the caller releases.
    if (out.num_vertices == capacity) {
      capacity = capacity ? 2 * capacity : 16;
      auto* grown = static_cast<gpc_vertex*>(clipperAlloc(sizeof(gpc_vertex) * std::size_t(capacity)));
      if (out.num_vertices) std::memcpy(grown, out.vertex, sizeof(gpc_vertex) * std::size_t(out.num_vertices));
      zarxFree(out.vertex);
      out.vertex = grown;
    }
    out.vertex[out.num_vertices++] = p;
  }
  return true;
}

}  // namespace za_gpc_text_detail

// Whatever the polygon held before is overwritten, not released. A stream that ends early keeps
// the contours read completely and drops the unfinished one, and no status is returned.
void gpc_read_polygon(std::FILE* file, int with_hole_flags, gpc_polygon* polygon) {
  if (!file || !polygon) return;
  *polygon = gpc_polygon{0, nullptr, nullptr};
  int count = 0;
  if (std::fscanf(file, "%d", &count) != 1) return;
  for (int c = 0; c < count; ++c) {
    int nv = 0, hole = 0;
    if (std::fscanf(file, "%d", &nv) != 1) return;
    if (with_hole_flags && std::fscanf(file, "%d", &hole) != 1) return;
    gpc_vertex_list list{0, nullptr};
    bool whole = false;
    try {
      whole = za_gpc_text_detail::gpcReadVertices(file, nv, list);
      if (whole) gpc_add_contour(polygon, &list, hole);
    } catch (...) {
      zarxFree(list.vertex);
      throw;
    }
    zarxFree(list.vertex);
    if (!whole) return;
  }
}

// The flag setting must match the one used for reading, otherwise a hole flag is taken for the
// first x. Coordinates have 15 decimals, so 1e-16 is written as zero.
void gpc_write_polygon(std::FILE* file, int with_hole_flags, gpc_polygon* polygon) {
  if (!file || !polygon) return;
  std::fprintf(file, "%d\n", polygon->num_contours);
  for (int c = 0; polygon->contour && c < polygon->num_contours; ++c) {
    const gpc_vertex_list& l = polygon->contour[c];
    std::fprintf(file, "%d\n", l.num_vertices);
    if (with_hole_flags) std::fprintf(file, "%d\n", polygon->hole ? polygon->hole[c] : 0);
    for (int v = 0; l.vertex && v < l.num_vertices; ++v) {
      std::fprintf(file, "% .*lf % .*lf\n", 15, l.vertex[v].x, 15, l.vertex[v].y);
    }
  }
}

// Compares squared distances with a strict, absolute limit, so no square root is needed.
int zaIsEqualTo(const gpc_vertex* a, const gpc_vertex* b) {
  const double dx = a->x - b->x, dy = a->y - b->y, t = 1e-8;
  return dx * dx + dy * dy < t * t ? 1 : 0;
}

// The vertex count comes from a alone, so b must hold as many. Empty contours never match.
int zaSameContours(const gpc_vertex_list* a, const gpc_vertex_list* b, int reversed) {
  const int n = a->num_vertices;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (!zaIsEqualTo(&a->vertex[i], &b->vertex[j])) continue;
      int k = 1;
      for (; k < n; ++k) {
        // Walks b backwards from j when reversed: with n = 4 and j = 1 the indexes are 0, 3, 2.
        const int bj = reversed ? (j + n - k) % n : (j + k) % n;
        if (!zaIsEqualTo(&a->vertex[(i + k) % n], &b->vertex[bj])) break;
      }
      if (k == n) return 1;
    }
  }
  return 0;
}
