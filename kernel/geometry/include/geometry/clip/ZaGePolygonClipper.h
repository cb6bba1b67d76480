// The scan-beam polygon clipper: difference, intersection, exclusive-or and
// union of two polygons made of any number of contours (self-intersecting,
// overlapping, with holes, in any orientation; inside and outside follow
// the even-odd rule over all contours of a polygon).
//
// Example: the unit square (0,0) (1,0) (1,1) (0,1) intersected with the
// square (0.5,0.5) (1.5,0.5) (1.5,1.5) (0.5,1.5) gives one external contour
// with the four corners of (0.5,0.5)-(1,1).
#pragma once

#include <cstdio>

extern "C" {

struct gpc_vertex {
  double x;
  double y;
};

/// One contour, closed implicitly (the last vertex joins the first).
struct gpc_vertex_list {
  int num_vertices;
  gpc_vertex* vertex;
};

/// A set of contours with a hole flag each (1 hole, 0 external). An empty
/// polygon has count 0 and null arrays. The input hole flags take no part
/// in clipping; the clipper computes those of its results.
struct gpc_polygon {
  int num_contours;
  int* hole;
  gpc_vertex_list* contour;
};

enum gpc_clip_op { GPC_CLIP_DIFF = 0, GPC_CLIP_INT = 1, GPC_CLIP_XOR = 2, GPC_CLIP_UNION = 3 };

/// Writes subject `op` clip into result (which may be one of the inputs; a
/// result that is not an input must be empty, its old arrays are not
/// released). The caller frees the result with gpc_free_polygon. Null
/// arguments do nothing. An allocation failure throws ZaError(eOutOfMemory)
/// with the inputs unchanged and everything of the call released.
void gpc_polygon_clip(gpc_clip_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_polygon* result);
/// As gpc_polygon_clip; for an intersection answers 1 when the result is the
/// clip polygon itself (one contour, the same vertices in either direction
/// from any start, no edges crossing inside a scanbeam), else 0.
int gpc_polygon_clip_ex(gpc_clip_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_polygon* result);
int gpc_polygon_clip_impl(gpc_clip_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_polygon* result,
                          int extended);
/// Releases the arrays and empties the polygon. Null: nothing.
void gpc_free_polygon(gpc_polygon* polygon);
/// Appends a copy of the contour with its hole flag. Null arguments: nothing.
void gpc_add_contour(gpc_polygon* polygon, gpc_vertex_list* contour, int hole);
/// The text form: contour count, then per contour its vertex count, the
/// hole flag when `with_hole_flags`, and one "x y" line per vertex.
/// Reading stops at the first token the stream does not yield, keeping the
/// contours read whole; negative counts read as 0. Null arguments: nothing.
void gpc_read_polygon(std::FILE* file, int with_hole_flags, gpc_polygon* polygon);
void gpc_write_polygon(std::FILE* file, int with_hole_flags, gpc_polygon* polygon);
/// Triangle strips: every three consecutive vertices of a strip form a
/// triangle. An empty set has count 0 and a null array.
struct gpc_tristrip {
  int num_strips;
  gpc_vertex_list* strip;
};

/// The area of subject `op` clip as triangle strips (result must not be an
/// input and must be empty). Null arguments do nothing. An allocation
/// failure throws ZaError(eOutOfMemory) with everything of the call released.
void gpc_tristrip_clip(gpc_clip_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_tristrip* result);
/// The polygon's even-odd area as triangle strips.
void gpc_polygon_to_tristrip(gpc_polygon* polygon, gpc_tristrip* result);
/// Releases the strips and empties the set. Null: nothing.
void gpc_free_tristrip(gpc_tristrip* strips);

/// 1 when the points are closer than 1e-8, else 0.
int zaIsEqualTo(const gpc_vertex* a, const gpc_vertex* b);
/// 1 when b holds a's vertices in a's cyclic order (reversed = 0) or the
/// opposite one (reversed != 0), from any start; b must have at least a's
/// count of vertices. An empty a answers 0.
int zaSameContours(const gpc_vertex_list* a, const gpc_vertex_list* b, int reversed);
}
