// The polygon output of the scan-beam clipper: boundary and crossing rules
// that grow output contours from local minima, merge them at maxima and
// copy them into the result.
#include <algorithm>
#include <cfloat>

#include "runtime/rx/ZaError.h"
#include "geometry/clip/ZaGePolygonClipper.h"
#include "clip/ZaGePolygonClipperCore.h"
#include "runtime/base/ZaMemory.h"

namespace za_gpc_detail {

// The output contours under construction, newest first.
class PolygonOutput {
 public:
  // A contour is a chain of vertices owned by a holder node. Edges may keep pointing at a node
  // whose contour was merged away, so vertices and hole flags are reached through holder, never
  // through the node itself. Nodes and vertices live as long as the arena.
  explicit PolygonOutput(Arena& arena) : m_arena(arena) {}

  void addLocalMin(EdgeNode* e, double x, double y) {
    auto* p = m_arena.make<PolygonNode>();
    VertexNode* v = vertex(x, y);
    *p = PolygonNode{1, 0, v, v, m_list, p, nullptr, nullptr};
    m_list = p;
    e->output[kAbove] = p;
  }
  void addLeft(PolygonNode* c, double x, double y) {
    if (!c) return;
    VertexNode* v = vertex(x, y);
    // The left side grows by prepending and the right side by appending, so the chain read from
    // left_end always runs along the contour.
    v->next = c->holder->left_end;
    c->holder->left_end = v;
  }
  void addRight(PolygonNode* c, double x, double y) {
    if (!c) return;
    VertexNode* v = vertex(x, y);
    c->holder->right_end->next = v;
    c->holder->right_end = v;
  }
  void mergeLeft(PolygonNode* p, PolygonNode* q) {
    if (!p || !q) return;
    // The flag is set before the holder test because a merge of a contour with itself closes it
    // and must still mark it.
    q->holder->is_hole = 1;
    if (p->holder == q->holder) return;
    // The chain of p goes in front of that of q: 1, 2 and 3, 4 become 1, 2, 3, 4. mergeRight puts
    // it behind, giving 3, 4, 1, 2.
    p->holder->right_end->next = q->holder->left_end;
    q->holder->left_end = p->holder->left_end;
    redirect(p->holder, q->holder);
  }
  void mergeRight(PolygonNode* p, PolygonNode* q) {
    if (!p || !q) return;
    q->holder->is_hole = 0;
    if (p->holder == q->holder) return;
    q->holder->right_end->next = p->holder->left_end;
    q->holder->right_end = p->holder->right_end;
    redirect(p->holder, q->holder);
  }
  int countContours();
  void copyInto(gpc_polygon& out) const;

 private:
  VertexNode* vertex(double x, double y) {
    auto* v = m_arena.make<VertexNode>();
    v->x = x;
    v->y = y;
    return v;
  }
  void redirect(PolygonNode* from, PolygonNode* to) {
    for (PolygonNode* n = m_list; n; n = n->next) {
      // Every node that used the old holder is moved at once, so one step through holder always
      // reaches the current chain. Clearing live leaves only the surviving holder to be counted.
      if (n->holder == from) n->live = 0, n->holder = to;
    }
  }

  Arena& m_arena;
  PolygonNode* m_list = nullptr;
};

// Must run once before copyInto, because it replaces the live mark with the vertex count that
// sizes the arrays there. Chains of fewer than three vertices get 0 and drop out, so a chain of
// four stores 4 and a chain of two is skipped.
int PolygonOutput::countContours() {
  int count = 0;
  for (PolygonNode* p = m_list; p; p = p->next) {
    if (!p->live) continue;
    int n = 0;
    for (VertexNode* v = p->holder->left_end; v; v = v->next) ++n;
    p->live = n > 2 ? n : 0;
    count += n > 2 ? 1 : 0;
  }
  return count;
}

// Fills the arrays of `out` (sized by countContours); an allocation failure
// throws with what was filled so far still owned by `out`.
void PolygonOutput::copyInto(gpc_polygon& out) const {
  int c = 0;
  for (PolygonNode* p = m_list; p; p = p->next) {
    if (!p->live) continue;
    out.hole[c] = p->holder->is_hole;
    auto* verts = static_cast<gpc_vertex*>(clipperAlloc(sizeof(gpc_vertex) * std::size_t(p->live)));
    // The array is attached before the count is set and before the next allocation, so a later
    // failure leaves it reachable for release.
    out.contour[c].vertex = verts;
    out.contour[c].num_vertices = p->live;
    // Filling from the last index down reverses the chain: for four vertices, left_end lands at
    // index 3.
    int v = p->live - 1;
    for (VertexNode* n = p->holder->left_end; n; n = n->next, --v) verts[v] = gpc_vertex{n->x, n->y};
    ++c;
  }
}

// One scan of a clip call with polygon output.
class PolygonScan {
 public:
  PolygonScan(Arena& arena, gpc_clip_op op) : m_arena(arena), m_op(op), m_out(arena) {}
  void run(const ScanTables& t);
  PolygonOutput& output() { return m_out; }
  bool foundIntersections() const { return m_foundIntersections; }

  // The scan's callbacks.
  void startBoundary() { m_px = -DBL_MAX; }
  void applyBoundaryRule(int cls, EdgeNode* e, double yb);
  void applyCrossingRule(const ItNode* node, double yb);
  void sawIntersections() { m_foundIntersections = true; }
  EdgeNode*& aet() { return m_aet; }

 private:
  // The last x written on this scanline suppresses a second vertex at the same point when several
  // edges meet there. startBoundary resets it for a new scanline.
  void newX(double xb, double yb, bool left) {
    if (xb == m_px) return;
    left ? m_out.addLeft(m_cf, xb, yb) : m_out.addRight(m_cf, xb, yb);
    m_px = xb;
  }

  Arena& m_arena;
  gpc_clip_op m_op;
  PolygonOutput m_out;
  EdgeNode* m_aet = nullptr;
  // The contour being carried along the scanline from one boundary edge to the next; null while
  // none is open.
  PolygonNode* m_cf = nullptr;
  double m_px = -DBL_MAX;
  bool m_foundIntersections = false;
};

// The class is the sum of four quadrant bits: 1 for tr, 2 for tl, 4 for br and 8 for bl. Classes
// 0, 3, 12 and 15 have equal bits within each row, so no contour turns at this edge and nothing is
// written; -1 falls through the same way.
void PolygonScan::applyBoundaryRule(int cls, EdgeNode* e, double yb) {
  const double xb = e->x_at_bottom;
  switch (cls) {
    case 7:
    case 8:
      // One quadrant differs from the other three (7 lacks 8, and 8 stands alone), so a contour
      // starts here and is carried along the scanline.
      m_out.addLocalMin(e, xb, yb);
      m_px = xb;
      m_cf = e->output[kAbove];
      break;
    case 4:
      // The carried contour turns off the scanline into this edge, which takes it over.
      newX(xb, yb, false);
      e->output[kAbove] = m_cf;
      m_cf = nullptr;
      break;
    case 2:
      // The contour arriving on this edge turns onto the scanline and is carried to a later edge.
      m_out.addLeft(e->output[kBelow], xb, yb);
      m_px = xb;
      m_cf = e->output[kBelow];
      break;
    case 1:
      newX(xb, yb, true);
      // The carried contour meets the one arriving on this edge, and the two are joined or, if
      // they share a holder, closed.
      m_out.mergeRight(m_cf, e->output[kBelow]);
      m_cf = nullptr;
      break;
    case 11:
      newX(xb, yb, true);
      e->output[kAbove] = m_cf;
      m_cf = nullptr;
      break;
    case 13:
      m_out.addRight(e->output[kBelow], xb, yb);
      m_px = xb;
      m_cf = e->output[kBelow];
      e->output[kBelow] = nullptr;
      break;
    case 14:
      newX(xb, yb, false);
      m_out.mergeLeft(m_cf, e->output[kBelow]);
      m_cf = nullptr;
      e->output[kBelow] = nullptr;
      break;
    case 6:
    case 9:
      // Two contours touch at this point: the arriving one is finished before a new one starts
      // from the same vertex. newX has already left m_px at this x.
      newX(xb, yb, cls == 9);
      cls == 9 ? m_out.mergeRight(m_cf, e->output[kBelow]) : m_out.mergeLeft(m_cf, e->output[kBelow]);
      e->output[kBelow] = nullptr;
      m_out.addLocalMin(e, xb, yb);
      m_cf = e->output[kAbove];
      break;
    case 10:
    case 5:
      // A vertex is needed only where this edge begins; elsewhere the scanline merely cuts a
      // straight edge, which just passes its contour upward.
      if (e->bottom.y == yb) {
        cls == 10 ? m_out.addLeft(e->output[kBelow], xb, yb) : m_out.addRight(e->output[kBelow], xb, yb);
      }
      e->output[kAbove] = e->output[kBelow];
      m_px = xb;
      break;
    default:
      break;
  }
}

void PolygonScan::applyCrossingRule(const ItNode* node, double yb) {
  EdgeNode *e0 = node->edge[0], *e1 = node->edge[1];
  // Both contours are read first, since the cases overwrite the edges' outputs.
  PolygonNode *p = e0->output[kAbove], *q = e1->output[kAbove];
  // Crossings are stored relative to the bottom of the scanbeam, so its y is added back.
  const double x = node->point.x, y = node->point.y + yb;
  switch (crossingClass(m_op, node)) {
    case 7:
    case 8:
      m_out.addLocalMin(e0, x, y);
      // Both edges now bound the new contour, one on each side.
      e1->output[kAbove] = e0->output[kAbove];
      break;
    case 4:
      // The contour moves to the other edge at the crossing. For class 4, p leaves e0 and
      // continues on e1.
      if (p) m_out.addRight(p, x, y), e1->output[kAbove] = p, e0->output[kAbove] = nullptr;
      break;
    case 2:
      if (q) m_out.addLeft(q, x, y), e0->output[kAbove] = q, e1->output[kAbove] = nullptr;
      break;
    case 1:
      // The vertex is added once, to p, before the merge; afterwards neither edge carries a
      // contour.
      if (p && q) m_out.addLeft(p, x, y), m_out.mergeRight(p, q), e0->output[kAbove] = e1->output[kAbove] = nullptr;
      break;
    case 11:
      if (p) m_out.addLeft(p, x, y), e1->output[kAbove] = p, e0->output[kAbove] = nullptr;
      break;
    case 13:
      if (q) m_out.addRight(q, x, y), e0->output[kAbove] = q, e1->output[kAbove] = nullptr;
      break;
    case 14:
      if (p && q) m_out.addRight(p, x, y), m_out.mergeLeft(p, q), e0->output[kAbove] = e1->output[kAbove] = nullptr;
      break;
    case 6:
      if (p && q) {
        // The old contours must be merged before addLocalMin replaces the output of e0. The same
        // point then ends one contour and begins another.
        m_out.addRight(p, x, y), m_out.mergeLeft(p, q), m_out.addLocalMin(e0, x, y);
        e1->output[kAbove] = e0->output[kAbove];
      }
      break;
    case 9:
      if (p && q) {
        m_out.addLeft(p, x, y), m_out.mergeRight(p, q), m_out.addLocalMin(e0, x, y);
        e1->output[kAbove] = e0->output[kAbove];
      }
      break;
    default:
      break;
  }
}

void PolygonScan::run(const ScanTables& t) { runScan(m_arena, t, *this, m_op, false); }

}  // namespace za_gpc_detail

namespace za_gpc_detail {

struct ContourBox {
  double min_x, min_y, max_x, max_y;
};

ContourBox* gpcContourBoxes(Arena& arena, const gpc_polygon* p) {
  auto* boxes = arena.make<ContourBox>(std::size_t(p->num_contours));
  for (int c = 0; c < p->num_contours; ++c) {
    // The inverted start box stays as it is for a contour without vertices, so it overlaps no box
    // of finite coordinates.
    ContourBox b{DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
    const gpc_vertex_list& l = p->contour[c];
    for (int v = 0; l.vertex && v < l.num_vertices; ++v) {
      b.min_x = std::min(b.min_x, l.vertex[v].x), b.max_x = std::max(b.max_x, l.vertex[v].x);
      b.min_y = std::min(b.min_y, l.vertex[v].y), b.max_y = std::max(b.max_y, l.vertex[v].y);
    }
    boxes[c] = b;
  }
  return boxes;
}

bool gpcBoxesOverlap(const ContourBox& s, const ContourBox& c) {
  // The comparisons are strict, so boxes that only touch overlap: one ending at x = 5 meets one
  // starting at x = 5.
  return !(s.max_x < c.min_x || s.min_x > c.max_x || s.max_y < c.min_y || s.min_y > c.max_y);
}

// Contours whose box meets no box of the other polygon cannot contribute to
// a difference (clip contours) or an intersection (both).
void pruneContours(Arena& arena, gpc_clip_op op, const gpc_polygon* subject, const gpc_polygon* clip,
                    bool*& skipSubject, bool*& skipClip) {
  const ContourBox* sb = gpcContourBoxes(arena, subject);
  const ContourBox* cb = gpcContourBoxes(arena, clip);
  skipClip = arena.make<bool>(std::size_t(clip->num_contours));
  skipSubject = arena.make<bool>(std::size_t(subject->num_contours));
  for (int c = 0; c < clip->num_contours; ++c) {
    bool overlap = false;
    for (int s = 0; s < subject->num_contours && !overlap; ++s) overlap = gpcBoxesOverlap(sb[s], cb[c]);
    skipClip[c] = !overlap;
  }
  // In a difference, a subject contour away from the clip survives whole, so skipSubject stays all
  // false from the zeroed arena memory.
  if (op != GPC_CLIP_INT) return;
  for (int s = 0; s < subject->num_contours; ++s) {
    bool overlap = false;
    for (int c = 0; c < clip->num_contours && !overlap; ++c) overlap = gpcBoxesOverlap(sb[s], cb[c]);
    skipSubject[s] = !overlap;
  }
}

// A polygon released when it goes out of scope.
struct OwnedPolygon {
  gpc_polygon p{0, nullptr, nullptr};
  OwnedPolygon() = default;
  // A copy would release the same arrays twice.
  OwnedPolygon(const OwnedPolygon&) = delete;
  OwnedPolygon& operator=(const OwnedPolygon&) = delete;
  ~OwnedPolygon() { gpc_free_polygon(&p); }
};

void gpcSetEmpty(gpc_polygon* p) { *p = gpc_polygon{0, nullptr, nullptr}; }

// A positive count without a contour array is treated as empty, as is a count below zero.
int gpcContours(const gpc_polygon* p) { return p->num_contours > 0 && p->contour ? p->num_contours : 0; }

// Whether the intersection gave back the clip contour itself.
int gpcResultIsClip(const gpc_polygon* result, const gpc_polygon* clip) {
  if (result->num_contours != 1 || clip->num_contours != 1) return 0;
  const gpc_vertex_list &r = result->contour[0], &c = clip->contour[0];
  // The clip contour may repeat its first vertex at the end: five vertices then match a result of
  // four.
  const bool sameCount = r.num_vertices == c.num_vertices ||
                         (r.num_vertices + 1 == c.num_vertices &&
                          zaIsEqualTo(&c.vertex[0], &c.vertex[c.num_vertices - 1]));
  if (!sameCount) return 0;
  // A clip polygon without a hole array counts as having no holes.
  if ((clip->hole ? clip->hole[0] : 0) != result->hole[0]) return 0;
  return zaSameContours(&r, &c, 0) || zaSameContours(&r, &c, 1) ? 1 : 0;
}

// Moves the finished contours into `result`; on an allocation failure the
// partial arrays are released before the error goes on.
void gpcWriteResult(PolygonOutput& out, gpc_polygon* result) {
  // Built aside so that result is written only after everything has succeeded. The old value of
  // result is overwritten, not freed, so the caller must have emptied it.
  gpc_polygon built{0, nullptr, nullptr};
  const int count = out.countContours();
  if (count == 0) return gpcSetEmpty(result);
  try {
    built.hole = static_cast<int*>(clipperAlloc(sizeof(int) * std::size_t(count)));
    built.contour = static_cast<gpc_vertex_list*>(clipperAlloc(sizeof(gpc_vertex_list) * std::size_t(count)));
    built.num_contours = count;
    // Every entry is cleared before the first vertex allocation, so a failure partway never leaves
    // garbage pointers for the release.
    for (int c = 0; c < count; ++c) built.contour[c] = gpc_vertex_list{0, nullptr};
    out.copyInto(built);
  } catch (...) {
    gpc_free_polygon(&built);
    throw;
  }
  *result = built;
}

}  // namespace za_gpc_detail

using namespace za_gpc_detail;

// Returns 1 only for an extended intersection that met no crossings and gave back the clip
// contour. A 0 covers everything else, null arguments included. The result may be the same object
// as subject or clip.
int gpc_polygon_clip_impl(gpc_clip_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_polygon* result,
                          int extended) {
  if (!subject || !clip || !result) return 0;
  const int ns = gpcContours(subject), nc = gpcContours(clip);
  // These inputs can only give an empty result: two empty polygons, an empty subject for
  // intersection or difference, or an empty clip for intersection.
  if ((ns == 0 && nc == 0) || (ns == 0 && (op == GPC_CLIP_INT || op == GPC_CLIP_DIFF)) ||
      (nc == 0 && op == GPC_CLIP_INT)) {
    if (result == subject || result == clip) gpc_free_polygon(result);
    gpcSetEmpty(result);
    return 0;
  }
  Arena arena;
  bool *skipSubject = nullptr, *skipClip = nullptr;
  if ((op == GPC_CLIP_INT || op == GPC_CLIP_DIFF) && ns > 0 && nc > 0) {
    pruneContours(arena, op, subject, clip, skipSubject, skipClip);
  }
  ScanTables tables;
  buildTables(arena, op, ns ? subject : nullptr, skipSubject, nc ? clip : nullptr, skipClip, tables);
  // The edge tables hold every coordinate from here on; the clip contour
  // is copied when its comparison with the result is still to come.
  OwnedPolygon clipCopy;
  const bool compare = extended && op == GPC_CLIP_INT;
  if (compare && result == clip) {
    for (int c = 0; c < nc; ++c) gpc_add_contour(&clipCopy.p, &clip->contour[c], clip->hole ? clip->hole[c] : 0);
  }
  // An aliased input may be freed only now, after the tables and the copy are made. Emptying
  // result first also leaves it valid if the scan throws.
  if (result == subject || result == clip) gpc_free_polygon(result);
  gpcSetEmpty(result);
  // Pruning or unusable contours may have left no edges at all.
  if (!tables.lmt) return 0;
  PolygonScan scan(arena, op);
  scan.run(tables);
  gpcWriteResult(scan.output(), result);
  if (!compare || scan.foundIntersections()) return 0;
  return gpcResultIsClip(result, result == clip ? &clipCopy.p : clip);
}

void gpc_polygon_clip(gpc_clip_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_polygon* result) {
  gpc_polygon_clip_impl(op, subject, clip, result, 0);
}

int gpc_polygon_clip_ex(gpc_clip_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_polygon* result) {
  return gpc_polygon_clip_impl(op, subject, clip, result, 1);
}
