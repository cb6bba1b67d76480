// The scan of the polygon clipper shared by its outputs: edge and local
// minima tables, the active edge table, bundling and edge crossings.
#include "clip/ZaGePolygonClipperCore.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "runtime/rx/ZaError.h"
#include "runtime/base/ZaMemory.h"

namespace za_gpc_detail {

namespace {

// Turns polygon contours into rising chains of edges, sweeps them upward one scanbeam at a time
// and reports which edges and crossings bound the result. buildTables sorts the bounds by starting
// y and collects the distinct scanline heights; the active edge table then keeps the current edges
// from left to right. Values move from the below slots to the above slots as edges are bundled and
// classified, and prepareNextScanbeam copies above back to below for the next beam. Crossings need
// the top positions set by endEdges and the contributions set by bundleEdges. All working nodes
// come from an arena, through the replaceable allocator held here.
AllocFn g_clipperAlloc = &zarxAlloc;

}  // namespace

// Null restores the default, and the previous function is returned so that a caller can put it
// back. The setting is shared by all clip calls, and its memory must be releasable with zarxFree,
// which the arena uses.
AllocFn setClipperAlloc(AllocFn fn) {
  const AllocFn old = g_clipperAlloc;
  g_clipperAlloc = fn ? fn : &zarxAlloc;
  return old;
}

void* clipperAlloc(std::size_t bytes) {
  // Zero bytes gives null without an error, so null never signals failure to callers; a failed
  // request throws.
  void* p = bytes == 0 ? nullptr : g_clipperAlloc(bytes);
  if (bytes != 0 && p == nullptr) throw ZaError(eOutOfMemory);
  return p;
}

Arena::~Arena() {
  while (m_head) {
    // The link is read before its block is freed. No destructors run, so the arena suits only
    // types that need none.
    Block* next = m_head->next;
    zarxFree(m_head);
    m_head = next;
  }
}

void* Arena::raw(std::size_t bytes) {
  auto* b = static_cast<Block*>(clipperAlloc(sizeof(Block) + bytes));
  b->next = m_head;
  m_head = b;
  // The payload follows the block header. Zeroing it matters: new nodes rely on null links, zero
  // contributions and false flags without setting them.
  void* p = b + 1;
  std::memset(p, 0, bytes);
  return p;
}

// ---- edge and local minima tables ----------------------------------------------

namespace {

// Adding n keeps the index from going negative: for n = 4, index 0 gives 3.
int gpcPrev(int i, int n) { return (i - 1 + n) % n; }
int gpcNext(int i, int n) { return (i + 1) % n; }

// A vertex inside a horizontal run adds nothing to the bounds.
bool gpcOptimal(const gpc_vertex* v, int i, int n) {
  // With y values 0, 0, 0, 5 only the middle of the three equal vertices is dropped. A completely
  // flat contour keeps none.
  return v[gpcPrev(i, n)].y != v[i].y || v[gpcNext(i, n)].y != v[i].y;
}

// The edge table and the y array are sized from this count, so it must use the same test as
// BoundBuilder::contour.
std::size_t gpcCountOptimal(const gpc_vertex_list& c) {
  std::size_t count = 0;
  for (int i = 0; i < c.num_vertices; ++i) count += gpcOptimal(c.vertex, i, c.num_vertices) ? 1 : 0;
  return count;
}

// The node of the local minima table at y, created in ascending order.
EdgeNode** gpcBoundList(Arena& arena, LmtNode*& lmt, double y) {
  LmtNode** at = &lmt;
  while (*at && (*at)->y < y) at = &(*at)->next;
  // Heights are matched exactly, so bounds of both polygons starting at the same y share one node.
  if (*at && (*at)->y == y) return &(*at)->first_bound;
  auto* node = arena.make<LmtNode>();
  node->y = y;
  node->next = *at;
  *at = node;
  return &node->first_bound;
}

void gpcInsertBound(EdgeNode** at, EdgeNode* e) {
  // Bounds are ordered by starting x, then by slope, so that of two leaving one point the one
  // leaning further left comes first. Full ties go after those already there.
  while (*at && ((*at)->bottom.x < e->bottom.x ||
                 ((*at)->bottom.x == e->bottom.x && !(e->dx_per_dy < (*at)->dx_per_dy)))) {
    at = &(*at)->next_bound;
  }
  e->next_bound = *at;
  *at = e;
}

// The table does double duty: its scratch_vertex fields hold the kept vertices of the current
// contour while the other fields of the same nodes receive edges. Each non-horizontal edge belongs
// to one bound, so a contour never needs more nodes than it has kept vertices.
struct BoundBuilder {
  Arena& arena;
  ScanTables& tables;
  gpc_clip_op op;
  int owner;
  EdgeNode* table;
  std::size_t used = 0;

  // The bound of `count` edges from vertex `min`, stepping by `step`.
  void emit(EdgeNode* verts, int n, int min, int count, int step) {
    EdgeNode* e = table + used;
    used += std::size_t(count);
    int v = min;
    for (int i = 0; i < count; ++i) {
      e[i].x_at_bottom = verts[v].scratch_vertex.x;
      e[i].bottom = verts[v].scratch_vertex;
      v = (v + step + n) % n;
      e[i].top = verts[v].scratch_vertex;
      // The height is never zero, because a bound covers only strictly rising edges. An edge from
      // (0, 0) to (4, 2) gets 2.
      e[i].dx_per_dy = (e[i].top.x - e[i].bottom.x) / (e[i].top.y - e[i].bottom.y);
      e[i].owner = owner;
      e[i].bound_succ = i + 1 < count ? &e[i + 1] : nullptr;
      e[i].bound_pred = i > 0 ? &e[i - 1] : nullptr;
      // For a difference the clip polygon starts as inside, which inverts it, so the operation
      // becomes an intersection with its complement.
      e[i].bundle_side[kClip] = op == GPC_CLIP_DIFF ? 1 : 0;
      e[i].bundle_side[kSubject] = 0;
    }
    // Only the first edge is listed; the rest of the bound is reached through bound_succ.
    gpcInsertBound(gpcBoundList(arena, tables.lmt, verts[min].scratch_vertex.y), e);
  }

  void contour(const gpc_vertex_list& c, double*& ys) {
    EdgeNode* verts = table + used;
    int n = 0;
    for (int i = 0; i < c.num_vertices; ++i) {
      if (!gpcOptimal(c.vertex, i, c.num_vertices)) continue;
      verts[n++].scratch_vertex = c.vertex[i];
      *ys++ = c.vertex[i].y;
    }
    auto y = [&](int i) { return verts[i].scratch_vertex.y; };
    for (int m = 0; m < n; ++m) {
      // The unequal comparisons make a flat bottom start this forward bound at one end and the
      // backward bound at the other. A pointed minimum starts both from the same vertex.
      if (!(y(gpcPrev(m, n)) >= y(m) && y(gpcNext(m, n)) > y(m))) continue;
      int count = 1;
      // With y values 0, 3, 5, 2 the forward bound from vertex 0 has two edges (0 to 3 to 5) and
      // the backward one also has two (0 to 2 to 5).
      for (int k = gpcNext(m, n); y(gpcNext(k, n)) > y(k); k = gpcNext(k, n)) ++count;
      emit(verts, n, m, count, 1);
    }
    for (int m = 0; m < n; ++m) {
      if (!(y(gpcPrev(m, n)) > y(m) && y(gpcNext(m, n)) >= y(m))) continue;
      int count = 1;
      for (int k = gpcPrev(m, n); y(gpcPrev(k, n)) > y(k); k = gpcPrev(k, n)) ++count;
      emit(verts, n, m, count, -1);
    }
  }
};

// A contour with a non-finite coordinate has no area to clip; leaving it
// out also keeps NaN out of the orderings of the scan.
bool gpcFinite(const gpc_vertex_list& l) {
  for (int i = 0; i < l.num_vertices; ++i) {
    if (!std::isfinite(l.vertex[i].x) || !std::isfinite(l.vertex[i].y)) return false;
  }
  return true;
}

bool gpcUsed(const gpc_polygon* p, const bool* skip, int c) {
  const gpc_vertex_list& l = p->contour[c];
  // Both the sizing pass and the building pass ask this, so they agree on which contours take
  // part.
  return l.num_vertices > 0 && l.vertex != nullptr && !(skip && skip[c]) && gpcFinite(l);
}

std::size_t gpcPolygonVertices(const gpc_polygon* p, const bool* skip) {
  std::size_t total = 0;
  for (int c = 0; p && c < p->num_contours; ++c) total += gpcUsed(p, skip, c) ? gpcCountOptimal(p->contour[c]) : 0;
  return total;
}

void gpcBuildLmt(Arena& arena, gpc_clip_op op, const gpc_polygon* p, const bool* skip, int owner,
                 ScanTables& tables, double*& ys) {
  const std::size_t total = gpcPolygonVertices(p, skip);
  if (total == 0) return;
  BoundBuilder b{arena, tables, op, owner, arena.make<EdgeNode>(total)};
  for (int c = 0; c < p->num_contours; ++c) {
    if (gpcUsed(p, skip, c)) b.contour(p->contour[c], ys);
  }
}

}  // namespace

void buildTables(Arena& arena, gpc_clip_op op, const gpc_polygon* subject, const bool* skipSubject,
                 const gpc_polygon* clip, const bool* skipClip, ScanTables& tables) {
  // One y array is sized for both polygons, and each build moves the end pointer past what it
  // stored.
  const std::size_t total = gpcPolygonVertices(subject, skipSubject) + gpcPolygonVertices(clip, skipClip);
  double* ys = total ? arena.make<double>(total) : nullptr;
  double* end = ys;
  if (subject && subject->num_contours > 0) gpcBuildLmt(arena, op, subject, skipSubject, kSubject, tables, end);
  if (clip && clip->num_contours > 0) gpcBuildLmt(arena, op, clip, skipClip, kClip, tables, end);
  // Without usable vertices the tables are left as they were passed in.
  if (ys == end) return;
  // The distinct y of all kept vertices in ascending order.
  std::sort(ys, end);
  tables.scanbeams = ys;
  // Equal heights merge exactly: 0, 2, 2, 5 gives three scanlines.
  tables.scanbeamCount = int(std::unique(ys, end) - ys);
}

// ---- active edge table -----------------------------------------------------------

void addEdgeToAet(EdgeNode*& aet, EdgeNode* edge) {
  EdgeNode** at = &aet;
  EdgeNode* prev = nullptr;
  // The table is sorted by x at the scanline, then by slope, so edges leaving one point already
  // stand in the order they take just above it.
  while (*at && ((*at)->x_at_bottom < edge->x_at_bottom ||
                 ((*at)->x_at_bottom == edge->x_at_bottom && !(edge->dx_per_dy < (*at)->dx_per_dy)))) {
    prev = *at;
    at = &(*at)->aet_next;
  }
  edge->aet_prev = prev;
  edge->aet_next = *at;
  if (*at) (*at)->aet_prev = edge;
  *at = edge;
}

void bundleEdges(EdgeNode* aet, double yb) {
  EdgeNode* head = aet;
  for (EdgeNode* e = aet; e; e = e->aet_next) {
    const int own = e->owner, other = 1 - own;
    // An edge ending at this scanline has nothing above it and contributes nothing there.
    e->contributes[kAbove][own] = e->top.y != yb ? 1 : 0;
    e->contributes[kAbove][other] = 0;
    e->bundle_state[kAbove] = kUnbundled;
    if (e == aet || !e->contributes[kAbove][own]) continue;
    // Edges with the same x and slope act as one. The head may itself end here if it is the first
    // in the table, hence the check of its top.
    if (std::fabs(head->x_at_bottom - e->x_at_bottom) <= DBL_EPSILON &&
        std::fabs(head->dx_per_dy - e->dx_per_dy) <= DBL_EPSILON && head->top.y != yb) {
      // Two coincident edges of the same polygon cancel (1 xor 1 is 0), while edges of different
      // polygons leave one edge carrying both contributions. The later edge becomes the head and
      // the earlier ones become tails contributing nothing.
      e->contributes[kAbove][own] ^= head->contributes[kAbove][own];
      e->contributes[kAbove][other] = head->contributes[kAbove][other];
      e->bundle_state[kAbove] = kBundleHead;
      head->contributes[kAbove][kClip] = head->contributes[kAbove][kSubject] = 0;
      head->bundle_state[kAbove] = kBundleTail;
    }
    head = e;
  }
}

void endEdges(EdgeNode*& aet, double yb, double yt) {
  for (EdgeNode* e = aet; e; e = e->aet_next) {
    if (e->top.y != yb) {
      // An edge ending at yt takes its exact endpoint, so rounding cannot separate it from its
      // successor's start.
      e->x_at_top = e->top.y == yt ? e->top.x : e->bottom.x + e->dx_per_dy * (yt - e->bottom.y);
      continue;
    }
    // The removed edge keeps its own links, which lets the loop step on from it.
    EdgeNode *prev = e->aet_prev, *next = e->aet_next;
    (prev ? prev->aet_next : aet) = next;
    if (next) next->aet_prev = prev;
    // When the head of a bundle leaves, the tail before it inherits the contour, and becomes head
    // in turn if more tails precede it.
    if (e->bundle_state[kBelow] == kBundleHead && prev && prev->bundle_state[kBelow] == kBundleTail) {
      prev->output[kBelow] = e->output[kBelow];
      prev->bundle_state[kBelow] = kUnbundled;
      if (prev->aet_prev && prev->aet_prev->bundle_state[kBelow] == kBundleTail) {
        prev->bundle_state[kBelow] = kBundleHead;
      }
    }
  }
}

// ---- crossings ---------------------------------------------------------------------

namespace {

void gpcAddIntersection(Arena& arena, ItNode*& it, EdgeNode* e0, EdgeNode* e1, double x, double y) {
  // The list is kept in ascending y, and crossings at the same height stay in the order they were
  // found.
  ItNode** at = &it;
  while (*at && !((*at)->point.y > y)) at = &(*at)->next;
  auto* node = arena.make<ItNode>();
  node->edge[0] = e0;
  node->edge[1] = e1;
  node->point = gpc_vertex{x, y};
  node->next = *at;
  *at = node;
}

// Inserts the edge into a list with the largest top x first. Edges arrive in bottom order, so each
// one whose top lies further right than the new edge's must cross it; the descent records these
// and stops at the first that does not.
void gpcAddStEdge(Arena& arena, StNode*& st, ItNode*& it, EdgeNode* edge, double dy) {
  StNode** at = &st;
  for (;;) {
    StNode* n = *at;
    const double den = n ? (n->x_at_top - n->x_at_bottom) - (edge->x_at_top - edge->x_at_bottom) : 0.0;
    // Parallel or nearly parallel edges stop the descent as well, before the division by den.
    if (!n || edge->x_at_top >= n->x_at_top || edge->dx_per_dy == n->dx_per_dy || std::fabs(den) <= DBL_EPSILON) {
      auto* node = arena.make<StNode>();
      *node = StNode{edge, edge->x_at_bottom, edge->x_at_top, edge->dx_per_dy, n};
      *at = node;
      return;
    }
    // For edges running 0 to 4 and 2 to 1, den is 5 and r is 2 / 5 = 0.4, so they cross at x =
    // 1.6, at 0.4 of the beam height.
    const double r = (edge->x_at_bottom - n->x_at_bottom) / den;
    gpcAddIntersection(arena, it, n->edge, edge, n->x_at_bottom + r * (n->x_at_top - n->x_at_bottom), r * dy);
    at = &n->deeper;
  }
}

}  // namespace

ItNode* buildIntersectionTable(Arena& arena, EdgeNode* aet, double dy) {
  ItNode* it = nullptr;
  StNode* st = nullptr;
  for (EdgeNode* e = aet; e; e = e->aet_next) {
    // Bundle tails stay out, since their head stands for them and would otherwise produce the same
    // crossings twice.
    if (e->bundle_state[kAbove] == kBundleHead || e->contributes[kAbove][kClip] || e->contributes[kAbove][kSubject]) {
      gpcAddStEdge(arena, st, it, e, dy);
    }
  }
  return it;
}

// Expects e1 to stand after e0. Whole bundles change places: t0, e0, t1, e1, with t0 and t1 as
// tails, becomes t1, e1, t0, e0.
void swapCrossingEdges(EdgeNode*& aet, EdgeNode* e0, EdgeNode* e1, bool stripMode) {
  for (int k : {kClip, kSubject}) {
    // Crossing an edge of polygon k changes which side of k the other edge lies on.
    if (e0->contributes[kAbove][k]) e1->bundle_side[k] = !e1->bundle_side[k];
    if (e1->contributes[kAbove][k]) e0->bundle_side[k] = !e0->bundle_side[k];
  }
  EdgeNode *prev = e0->aet_prev, *next = e1->aet_next;
  if (next) next->aet_prev = e0;
  if (e0->bundle_state[kAbove] == kBundleHead) {
    auto passes = [stripMode](const EdgeNode* e) {
      // In strip mode the step back also passes edges that contribute to neither polygon, unless
      // they are heads.
      return stripMode ? !e->contributes[kAbove][kClip] && !e->contributes[kAbove][kSubject] &&
                             e->bundle_state[kAbove] != kBundleHead
                       : e->bundle_state[kAbove] == kBundleTail;
    };
    while (prev && passes(prev)) prev = prev->aet_prev;
  }
  // The first edge of the group that moves behind e1; without tails this is e0 itself.
  EdgeNode* s = prev ? prev->aet_next : aet;
  if (!s) return;
  s->aet_prev = e1;
  e1->aet_next = s;
  (prev ? prev->aet_next : aet) = e0->aet_next;
  if (e0->aet_next) e0->aet_next->aet_prev = prev;
  if (e1->aet_next) e1->aet_next->aet_prev = e1;
  e0->aet_next = next;
}

// False when both are the same edge, because the search begins after e0.
bool edgeFollows(const EdgeNode* e0, const EdgeNode* e1) {
  for (const EdgeNode* e = e0->aet_next; e; e = e->aet_next) {
    if (e == e1) return true;
  }
  return false;
}

void prepareNextScanbeam(EdgeNode*& aet, double yt) {
  EdgeNode* next = nullptr;
  for (EdgeNode* e = aet; e; e = next) {
    next = e->aet_next;
    EdgeNode* target = e;
    // The successor takes over the finished edge's place, which keeps the table sorted. An edge
    // ending here without a successor stays for now, and endEdges removes it at the next scanline.
    if (e->top.y == yt && e->bound_succ) {
      target = e->bound_succ;
      EdgeNode* prev = e->aet_prev;
      (prev ? prev->aet_next : aet) = target;
      if (next) next->aet_prev = target;
      target->aet_prev = prev;
      target->aet_next = next;
    } else {
      e->x_at_bottom = e->x_at_top;
    }
    // What was above this beam's bottom lies below the next scanline, so the state moves over even
    // when the edge itself was replaced.
    target->output[kBelow] = e->output[kAbove];
    target->bundle_state[kBelow] = e->bundle_state[kAbove];
    target->contributes[kBelow][kClip] = e->contributes[kAbove][kClip];
    target->contributes[kBelow][kSubject] = e->contributes[kAbove][kSubject];
    e->output[kAbove] = nullptr;
  }
}

int combine(gpc_clip_op op, int clipBit, int subjectBit) {
  switch (op) {
    case GPC_CLIP_XOR:
      return clipBit ^ subjectBit;
    case GPC_CLIP_UNION:
      return clipBit || subjectBit;
    default:
      // Intersection and difference share this, because the clip bits of a difference are already
      // inverted.
      return clipBit && subjectBit;
  }
}

// ---- classes -----------------------------------------------------------------------

namespace {

// The next horizontal state from the current one (row) and the column
// 2 * (exists - 1) + parity.
constexpr int kNextHState[3][6] = {{1, 2, 2, 1, 0, 0}, {0, 0, 0, 0, 2, 2}, {0, 0, 0, 0, 1, 1}};

// Four bits per polygon, combined by the operation into a class.
int gpcClassOf(gpc_clip_op op, const int tr[2], const int tl[2], const int br[2], const int bl[2]) {
  return combine(op, tr[kClip], tr[kSubject]) + 2 * combine(op, tl[kClip], tl[kSubject]) +
         4 * combine(op, br[kClip], br[kSubject]) + 8 * combine(op, bl[kClip], bl[kSubject]);
}

}  // namespace

// Parity tells for each polygon whether the walk is inside it, and it carries over from call to
// call, so edges must be classified from left to right.
BoundaryClassifier::BoundaryClassifier(gpc_clip_op op) : m_op(op) {
  m_parity[kClip] = op == GPC_CLIP_DIFF ? 1 : 0;
  m_parity[kSubject] = 0;
}

bool BoundaryClassifier::contributing(const int exists[2]) const {
  const int pc = m_parity[kClip], ps = m_parity[kSubject], hc = m_hstate[kClip], hs = m_hstate[kSubject];
  // Where both polygons have edges at one point with equal parity, they enter or leave together,
  // and that boundary counts.
  const bool both = exists[kClip] && exists[kSubject] && pc == ps;
  switch (m_op) {
    case GPC_CLIP_XOR:
      return true;
    case GPC_CLIP_UNION:
      // A union keeps an edge where the other polygon is outside, and the default branch keeps it
      // where the other is inside. An open horizontal edge of the other polygon counts in both.
      return (exists[kClip] && (!ps || hs)) || (exists[kSubject] && (!pc || hc)) || both;
    default:
      return (exists[kClip] && (ps || hs)) || (exists[kSubject] && (pc || hc)) || both;
  }
}

// Returns -1 when the edge does not bound the result, but an edge with any contribution still
// updates parity and horizontal state, so skipping calls would spoil later ones.
int BoundaryClassifier::classify(EdgeNode* e) {
  int exists[2];
  // The value is 1 for an edge above only, 2 for below only and 3 for one on both sides of the
  // scanline.
  for (int k : {kClip, kSubject}) exists[k] = e->contributes[kAbove][k] + 2 * e->contributes[kBelow][k];
  if (!exists[kClip] && !exists[kSubject]) return -1;
  int br[2], bl[2], tr[2], tl[2];
  for (int k : {kClip, kSubject}) {
    // The side is stored before parity flips; crossingClass reads it later.
    e->bundle_side[k] = m_parity[k];
    const int p = m_parity[k], h = m_hstate[k] != 0;
    br[k] = p;
    bl[k] = p ^ e->contributes[kAbove][k];
    tr[k] = p ^ h;
    tl[k] = p ^ h ^ e->contributes[kBelow][k];
  }
  const bool contributes = contributing(exists);
  // The table lookup below needs the flipped parity, while the quadrants and contributing above
  // needed the old one.
  for (int k : {kClip, kSubject}) m_parity[k] ^= e->contributes[kAbove][k];
  for (int k : {kClip, kSubject}) {
    if (exists[k]) m_hstate[k] = kNextHState[m_hstate[k]][2 * (exists[k] - 1) + m_parity[k]];
  }
  return contributes ? gpcClassOf(m_op, tr, tl, br, bl) : -1;
}

bool crossingContributes(const ItNode* node) {
  const EdgeNode *e0 = node->edge[0], *e1 = node->edge[1];
  // An edge that was cancelled or absorbed into a bundle contributes to neither polygon, so its
  // crossings change no contour.
  return (e0->contributes[kAbove][kClip] || e0->contributes[kAbove][kSubject]) &&
         (e1->contributes[kAbove][kClip] || e1->contributes[kAbove][kSubject]);
}

// Rebuilds the four quadrants around a crossing from the stored sides. Take a subject edge e0 and
// a clip edge e1, both entering: in is 0 for clip and 1 for subject, tl is 1 for both, br is 0 for
// both, and bl is 1 and 0. Intersection then gives class 2, and union gives 1 + 2 + 8 = 11.
int crossingClass(gpc_clip_op op, const ItNode* node) {
  const EdgeNode *e0 = node->edge[0], *e1 = node->edge[1];
  int in[2], tl[2], br[2], bl[2];
  for (int k : {kClip, kSubject}) {
    const int a0 = e0->contributes[kAbove][k], a1 = e1->contributes[kAbove][k];
    const int s0 = e0->bundle_side[k], s1 = e1->bundle_side[k];
    in[k] = (a0 && !s0) || (a1 && s1) || (!a0 && !a1 && s0 && s1);
    tl[k] = in[k] ^ a1;
    br[k] = in[k] ^ a0;
    bl[k] = in[k] ^ a1 ^ a0;
  }
  return gpcClassOf(op, in, tl, br, bl);
}

}  // namespace za_gpc_detail
