// The triangle-strip output of the scan-beam clipper: the clipped area as
// strips, each grown from a left and a right vertex list.
#include "runtime/rx/ZaError.h"
#include "geometry/clip/ZaGePolygonClipper.h"
#include "clip/ZaGePolygonClipperCore.h"
#include "runtime/base/ZaMemory.h"

namespace za_gpc_detail {

// One scan of a clip call with strip output.
class StripScan {
 public:
  StripScan(Arena& arena, gpc_clip_op op) : m_arena(arena), m_op(op) {}
  // The scan calls back into this object for its rules, with the strip variant of the edge
  // exchange.
  void run(const ScanTables& t) { runScan(m_arena, t, *this, m_op, true); }
  int countStrips() const;
  void copyInto(gpc_tristrip& out) const;

  void startBoundary() {}
  void applyBoundaryRule(int cls, EdgeNode* e, double yb);
  void applyCrossingRule(const ItNode* node, double yb);
  void sawIntersections() {}
  EdgeNode*& aet() { return m_aet; }

 private:
  enum Side { kLeft, kRight };
  void newStrip(EdgeNode* e, double x, double y);
  void put(EdgeNode* e, int side, Side end, double x, double y);
  void restartOnCf(double yb);
  static EdgeNode* findPrev(EdgeNode* e, double y, double& x);
  static EdgeNode* findNext(EdgeNode* e, double y, double& x);
  void boundaryRightEdge(EdgeNode* e, double xb, double yb);

  Arena& m_arena;
  gpc_clip_op m_op;
  // Handed out by reference through aet(), so the scan can change the leftmost edge.
  EdgeNode* m_aet = nullptr;
  // All strips in order of creation, including those too short for output.
  PolygonNode* m_head = nullptr;
  PolygonNode* m_tail = nullptr;
  // The left edge whose right partner is still to come in the sweep over a boundary. It supplies
  // the strip that the partner joins.
  EdgeNode* m_cf = nullptr;
  // Last class recorded among 10, 11 and 14. The rules test it only against 10, meaning that the
  // strip of m_cf simply continues from below.
  int m_cft = 0;
};

// The first point goes to the left list and the right list starts empty. A null edge creates
// nothing, which the crossing rules rely on when no neighbour was found.
void StripScan::newStrip(EdgeNode* e, double x, double y) {
  if (!e) return;
  auto* v = m_arena.make<VertexNode>();
  *v = VertexNode{x, y, nullptr};
  auto* s = m_arena.make<PolygonNode>();
  *s = PolygonNode{1, 0, v, nullptr, nullptr, nullptr, v, nullptr};
  (m_tail ? m_tail->next : m_head) = s;
  m_tail = s;
  e->output[kAbove] = s;
}

// Appends (x, y) to one list of the strip e.output[side]; nothing without one.
void StripScan::put(EdgeNode* e, int side, Side end, double x, double y) {
  if (!e || !e->output[side]) return;
  PolygonNode* s = e->output[side];
  auto* v = m_arena.make<VertexNode>();
  *v = VertexNode{x, y, nullptr};
  VertexNode*& head = end == kLeft ? s->left_end : s->right_end;
  VertexNode*& tail = end == kLeft ? s->left_tail : s->right_tail;
  (tail ? tail->next : head) = v;
  tail = v;
  // Counts both lists together; countStrips and copyInto use it as the size of the strip.
  ++s->live;
}

// Finds the nearest edge to the left that carries a strip above the boundary, and its x at height
// y. With bottom (2, 0), slope 0.5 and y = 4, x becomes 4. Without such an edge x stays unchanged.
EdgeNode* StripScan::findPrev(EdgeNode* e, double y, double& x) {
  EdgeNode* d = e->aet_prev;
  while (d && !d->output[kAbove]) d = d->aet_prev;
  if (d) x = d->bottom.x + d->dx_per_dy * (y - d->bottom.y);
  return d;
}

EdgeNode* StripScan::findNext(EdgeNode* e, double y, double& x) {
  EdgeNode* d = e->aet_next;
  while (d && !d->output[kAbove]) d = d->aet_next;
  if (d) x = d->bottom.x + d->dx_per_dy * (y - d->bottom.y);
  return d;
}

// After a left edge of class 10 the strip restarts at cf's bottom.
void StripScan::restartOnCf(double yb) {
  if (m_cft != 10 || !m_cf) return;
  // When the edge starts at yb, class 10 has already put this vertex.
  if (m_cf->bottom.y != yb) put(m_cf, kBelow, kLeft, m_cf->x_at_bottom, yb);
  newStrip(m_cf, m_cf->x_at_bottom, yb);
}

// After class 10 the strip runs on unbroken, so vertices are added only where one of its two edges
// starts at yb. Otherwise the strip below is finished and the one above gets its first right
// vertex at the same point.
void StripScan::boundaryRightEdge(EdgeNode* e, double xb, double yb) {
  e->output[kAbove] = m_cf ? m_cf->output[kAbove] : nullptr;
  if (m_cft == 10 && m_cf) {
    if (m_cf->bottom.y == yb) {
      put(e, kBelow, kRight, xb, yb);
    } else if (e->bottom.y == yb) {
      // Only the right edge bends here. The left side gets a vertex at the same height, so both
      // lists advance together.
      put(m_cf, kBelow, kLeft, m_cf->x_at_bottom, yb);
      put(e, kBelow, kRight, xb, yb);
    }
  } else {
    put(e, kBelow, kRight, xb, yb);
    put(e, kAbove, kRight, xb, yb);
  }
  m_cf = nullptr;
}

// Edges arrive from left to right. Vertices put on kBelow finish the strip under the boundary,
// those on kAbove start the one over it. Classes without a case change nothing.
void StripScan::applyBoundaryRule(int cls, EdgeNode* e, double yb) {
  const double xb = e->x_at_bottom;
  // False when the edge meets m_cf in one point, so that the shared vertex is not stored twice.
  // Class 8 at x = 0 followed by class 4 at x = 10 gives a left and a right vertex; with both at x
  // = 0 the strip starts from a single vertex.
  const bool newX = m_cf && xb != m_cf->x_at_bottom;
  switch (cls) {
    case 8:
      newStrip(e, xb, yb);
      m_cf = e;
      break;
    case 4:
      e->output[kAbove] = m_cf ? m_cf->output[kAbove] : nullptr;
      if (newX) put(e, kAbove, kRight, xb, yb);
      m_cf = nullptr;
      break;
    case 2:
      put(e, kBelow, kLeft, xb, yb);
      e->output[kAbove] = nullptr;
      m_cf = e;
      break;
    case 1:
      if (newX) put(e, kBelow, kRight, xb, yb);
      e->output[kAbove] = nullptr;
      m_cf = nullptr;
      break;
    case 7:
      restartOnCf(yb);
      e->output[kAbove] = m_cf ? m_cf->output[kAbove] : nullptr;
      put(e, kAbove, kRight, xb, yb);
      break;
    case 11:
      newStrip(e, xb, yb);
      m_cf = e;
      // Makes a following class 5 edge take the branch that puts a vertex on the strips below and
      // above.
      m_cft = 11;
      break;
    case 13:
      restartOnCf(yb);
      put(e, kBelow, kRight, xb, yb);
      e->output[kAbove] = nullptr;
      break;
    case 14:
      put(e, kBelow, kLeft, xb, yb);
      e->output[kAbove] = nullptr;
      // The left edge stays in m_cf, but its strip no longer counts as continuing, so a later
      // class 5 edge adds vertices on both sides of the boundary.
      m_cft = 14;
      break;
    case 6:
      put(e, kBelow, kLeft, xb, yb);
      e->output[kAbove] = m_cf ? m_cf->output[kAbove] : nullptr;
      if (newX) put(m_cf, kAbove, kRight, xb, yb);
      m_cf = e;
      break;
    case 9:
      put(e, kBelow, kRight, xb, yb);
      e->output[kAbove] = nullptr;
      // The strip below was closed on the right at this point, and the new one starts from the
      // same point.
      newStrip(e, xb, yb);
      m_cf = e;
      break;
    case 10:
      // An edge that merely passes through the boundary is straight there and needs no vertex.
      if (e->bottom.y == yb) put(e, kBelow, kLeft, xb, yb);
      e->output[kAbove] = e->output[kBelow];
      m_cf = e;
      m_cft = 10;
      break;
    case 5:
      boundaryRightEdge(e, xb, yb);
      break;
    default:
      break;
  }
}

// Runs before the pair is exchanged in the active edge table, so e0 is still on the left and the
// neighbour searches look outwards from the pair. Strips are handed to the edge that will stand in
// that place after the exchange.
void StripScan::applyCrossingRule(const ItNode* node, double yb) {
  EdgeNode *e0 = node->edge[0], *e1 = node->edge[1];
  const PolygonNode *p = e0->output[kAbove], *q = e1->output[kAbove];
  // The crossing's y is measured from the bottom of the scanbeam, so yb is added.
  const double ix = node->point.x, iy = node->point.y + yb;
  double px = 0.0, nx = 0.0;
  EdgeNode *P = nullptr, *N = nullptr;
  // The common tail of classes 6 and 7.
  auto tail = [&] {
    // Two strips go on above the crossing: one between P and e1, the other between e0 and N.
    e1->output[kAbove] = P ? P->output[kAbove] : nullptr;
    put(e1, kAbove, kRight, ix, iy);
    newStrip(e0, ix, iy);
    if (N) N->output[kAbove] = e0->output[kAbove];
    put(N, kAbove, kRight, nx, iy);
  };
  switch (crossingClass(m_op, node)) {
    case 9:
      if (!(p && q)) break;
      put(e0, kAbove, kLeft, ix, iy);
      [[fallthrough]];
    case 8:
      newStrip(e1, ix, iy);
      // Both edges leave the crossing as the two sides of one strip.
      e0->output[kAbove] = e1->output[kAbove];
      break;
    case 1:
      if (!(p && q)) break;
      put(e0, kAbove, kLeft, ix, iy);
      e0->output[kAbove] = e1->output[kAbove] = nullptr;
      break;
    case 4:
      if (!p) break;
      P = findPrev(e0, iy, px);
      // The opposite side gets a vertex at the height of the crossing, so the strip's two lists
      // advance together.
      put(P, kAbove, kLeft, px, iy);
      put(e0, kAbove, kRight, ix, iy);
      e1->output[kAbove] = e0->output[kAbove];
      e0->output[kAbove] = nullptr;
      break;
    case 2:
      if (!q) break;
      N = findNext(e1, iy, nx);
      put(e1, kAbove, kLeft, ix, iy);
      put(N, kAbove, kRight, nx, iy);
      e0->output[kAbove] = e1->output[kAbove];
      e1->output[kAbove] = nullptr;
      break;
    case 11:
      if (!p) break;
      put(e0, kAbove, kLeft, ix, iy);
      N = findNext(e1, iy, nx);
      put(N, kAbove, kRight, nx, iy);
      e1->output[kAbove] = e0->output[kAbove];
      e0->output[kAbove] = nullptr;
      break;
    case 13:
      if (!q) break;
      put(e1, kAbove, kRight, ix, iy);
      P = findPrev(e0, iy, px);
      put(P, kAbove, kLeft, px, iy);
      e0->output[kAbove] = e1->output[kAbove];
      e1->output[kAbove] = nullptr;
      break;
    case 7:
      // Splits one strip in two. With P at x = 0, N at x = 10 and the crossing at (4, 3), the old
      // strip ends with (0, 3) and (10, 3); the new ones start with (0, 3), (4, 3) and with (4,
      // 3), (10, 3).
      P = findPrev(e0, iy, px);
      put(P, kAbove, kLeft, px, iy);
      N = findNext(e1, iy, nx);
      put(N, kAbove, kRight, nx, iy);
      newStrip(P, px, iy);
      tail();
      break;
    case 6:
      if (!(p && q)) break;
      put(e0, kAbove, kRight, ix, iy);
      put(e1, kAbove, kLeft, ix, iy);
      P = findPrev(e0, iy, px);
      put(P, kAbove, kLeft, px, iy);
      newStrip(P, px, iy);
      N = findNext(e1, iy, nx);
      put(N, kAbove, kRight, nx, iy);
      tail();
      break;
    case 14:
      if (!(p && q)) break;
      put(e0, kAbove, kRight, ix, iy);
      put(e1, kAbove, kLeft, ix, iy);
      e0->output[kAbove] = e1->output[kAbove] = nullptr;
      P = findPrev(e0, iy, px);
      put(P, kAbove, kLeft, px, iy);
      newStrip(P, px, iy);
      N = findNext(e1, iy, nx);
      put(N, kAbove, kRight, nx, iy);
      if (N && P) N->output[kAbove] = P->output[kAbove];
      // N now belongs to the strip started on P, so this vertex opens its right side, while the
      // put before it closed N's former strip.
      put(N, kAbove, kRight, nx, iy);
      break;
    default:
      break;
  }
}

// Fewer than three vertices form no triangle. copyInto must skip by the same test, because its
// target array is sized by this count.
int StripScan::countStrips() const {
  int n = 0;
  for (const PolygonNode* s = m_head; s; s = s->next) n += s->live > 2 ? 1 : 0;
  return n;
}

// Fills out.strip (sized by countStrips) alternating left and right lists.
void StripScan::copyInto(gpc_tristrip& out) const {
  int c = 0;
  for (const PolygonNode* s = m_head; s; s = s->next) {
    if (s->live <= 2) continue;
    auto* verts = static_cast<gpc_vertex*>(clipperAlloc(sizeof(gpc_vertex) * std::size_t(s->live)));
    // The block is recorded as soon as it exists, so that the caller's cleanup finds it if a later
    // allocation throws.
    out.strip[c] = gpc_vertex_list{s->live, verts};
    int v = 0;
    // Left vertices 1, 2, 3 and right vertices a, b come out as 1, a, 2, b, 3. When one list ends,
    // the rest of the other follows directly.
    for (const VertexNode *l = s->left_end, *r = s->right_end; (l || r) && v < s->live;) {
      if (l) verts[v++] = gpc_vertex{l->x, l->y}, l = l->next;
      if (r && v < s->live) verts[v++] = gpc_vertex{r->x, r->y}, r = r->next;
    }
    ++c;
  }
}

}  // namespace za_gpc_detail

using namespace za_gpc_detail;

void gpc_free_tristrip(gpc_tristrip* strips) {
  if (!strips) return;
  for (int s = 0; strips->strip && s < strips->num_strips; ++s) zarxFree(strips->strip[s].vertex);
  zarxFree(strips->strip);
  *strips = gpc_tristrip{0, nullptr};
}

// Earlier strips in the result are overwritten, not released. The result stays empty when nothing
// is left or when an allocation throws.
void gpc_tristrip_clip(gpc_clip_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_tristrip* result) {
  if (!subject || !clip || !result) return;
  *result = gpc_tristrip{0, nullptr};
  const int ns = subject->num_contours > 0 && subject->contour ? subject->num_contours : 0;
  const int nc = clip->num_contours > 0 && clip->contour ? clip->num_contours : 0;
  if ((ns == 0 && nc == 0) || (ns == 0 && (op == GPC_CLIP_INT || op == GPC_CLIP_DIFF)) ||
      (nc == 0 && op == GPC_CLIP_INT)) {
    return;
  }
  Arena arena;
  bool *skipSubject = nullptr, *skipClip = nullptr;
  // Union and exclusive-or can keep contours that meet nothing, so only these two operations leave
  // any out.
  if ((op == GPC_CLIP_INT || op == GPC_CLIP_DIFF) && ns > 0 && nc > 0) {
    pruneContours(arena, op, subject, clip, skipSubject, skipClip);
  }
  ScanTables tables;
  buildTables(arena, op, ns ? subject : nullptr, skipSubject, nc ? clip : nullptr, skipClip, tables);
  if (!tables.lmt) return;
  StripScan scan(arena, op);
  scan.run(tables);
  const int count = scan.countStrips();
  if (count == 0) return;
  gpc_tristrip built{0, nullptr};
  try {
    built.strip = static_cast<gpc_vertex_list*>(clipperAlloc(sizeof(gpc_vertex_list) * std::size_t(count)));
    // Cleared first, so that cleanup after a failure can walk over the entries not yet filled.
    for (int s = 0; s < count; ++s) built.strip[s] = gpc_vertex_list{0, nullptr};
    built.num_strips = count;
    scan.copyInto(built);
  } catch (...) {
    gpc_free_tristrip(&built);
    throw;
  }
  *result = built;
}

// Subtracting an empty polygon leaves the whole area, which comes out as strips.
void gpc_polygon_to_tristrip(gpc_polygon* polygon, gpc_tristrip* result) {
  gpc_polygon empty{0, nullptr, nullptr};
  gpc_tristrip_clip(GPC_CLIP_DIFF, polygon, &empty, result);
}
