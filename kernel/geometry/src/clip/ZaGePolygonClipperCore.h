// The working records of the scan-beam polygon clipper, shared by the
// polygon and the triangle-strip outputs: edges, local minima, the active
// edge table and its intersections, and a per-call arena that releases
// every record when the call ends, also when an allocation fails.
#pragma once

#include <cstddef>

#include "geometry/clip/ZaGePolygonClipper.h"

namespace za_gpc_detail {

using AllocFn = void* (*)(std::size_t);
/// The allocation function of all clipper memory (zarxAlloc unless a test
/// replaces it); returns the previous one.
AllocFn setClipperAlloc(AllocFn fn);
/// A block from the clipper's allocation function; ZaError(eOutOfMemory)
/// when it has none.
void* clipperAlloc(std::size_t bytes);

/// Zero-filled records of one clip call, all released by the destructor.
class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena();
  void* raw(std::size_t bytes);
  template <class T>
  T* make(std::size_t count = 1) {
    return static_cast<T*>(raw(sizeof(T) * count));
  }

 private:
  struct alignas(16) Block {
    Block* next;
  };
  Block* m_head = nullptr;
};

enum { kAbove = 0, kBelow = 1 };
enum { kClip = 0, kSubject = 1 };
enum { kUnbundled = 0, kBundleHead = 1, kBundleTail = 2 };

struct VertexNode {
  double x;
  double y;
  VertexNode* next;
};

/// An output contour under construction (the polygon output), or a strip
/// with its left and right vertex lists (the strip output).
struct PolygonNode {
  int live;
  int is_hole;
  VertexNode* left_end;
  VertexNode* right_end;
  PolygonNode* next;
  PolygonNode* holder;
  VertexNode* left_tail;
  VertexNode* right_tail;
};

struct EdgeNode {
  gpc_vertex scratch_vertex;
  gpc_vertex bottom;
  gpc_vertex top;
  double x_at_bottom;
  double x_at_top;
  double dx_per_dy;
  int owner;
  int contributes[2][2];
  int bundle_side[2];
  int bundle_state[2];
  PolygonNode* output[2];
  EdgeNode* aet_prev;
  EdgeNode* aet_next;
  EdgeNode* bound_pred;
  EdgeNode* bound_succ;
  EdgeNode* next_bound;
};

struct LmtNode {
  double y;
  EdgeNode* first_bound;
  LmtNode* next;
};

struct ItNode {
  EdgeNode* edge[2];
  gpc_vertex point;
  ItNode* next;
};

struct StNode {
  EdgeNode* edge;
  double x_at_bottom;
  double x_at_top;
  double dx_per_dy;
  StNode* deeper;
};

/// The tables both outputs scan: local minima, scanbeams and the active
/// edges, built from the subject and the clip of one call.
struct ScanTables {
  LmtNode* lmt = nullptr;
  double* scanbeams = nullptr;
  int scanbeamCount = 0;
};

/// Builds the local minima and scanbeam tables of both polygons;
/// `skipSubject` / `skipClip` (may be null) mark contours left out.
void buildTables(Arena& arena, gpc_clip_op op, const gpc_polygon* subject, const bool* skipSubject,
                 const gpc_polygon* clip, const bool* skipClip, ScanTables& tables);
/// Marks the contours that cannot contribute to a difference (clip
/// contours whose box meets no subject box) or an intersection (either).
void pruneContours(Arena& arena, gpc_clip_op op, const gpc_polygon* subject, const gpc_polygon* clip,
                   bool*& skipSubject, bool*& skipClip);
/// Inserts an edge into the active edge table by x at the bottom, then slope.
void addEdgeToAet(EdgeNode*& aet, EdgeNode* edge);
/// Marks which polygons each active edge carries above the boundary yb and
/// bundles coincident edges.
void bundleEdges(EdgeNode* aet, double yb);
/// Unlinks the edges that end at yb and moves the others' x to yt.
void endEdges(EdgeNode*& aet, double yb, double yt);
/// The crossings of active edges inside the scanbeam of height dy, lowest first.
ItNode* buildIntersectionTable(Arena& arena, EdgeNode* aet, double dy);
/// Flips the bundle sides of a crossing pair and exchanges them in the AET.
/// `stripMode` chooses how far a bundle head takes the edges before it.
void swapCrossingEdges(EdgeNode*& aet, EdgeNode* e0, EdgeNode* e1, bool stripMode = false);
/// Whether `e1` lies to the right of `e0` in the active edge table.
bool edgeFollows(const EdgeNode* e0, const EdgeNode* e1);
/// Moves every edge that ends at yt to its successor for the next scanbeam.
void prepareNextScanbeam(EdgeNode*& aet, double yt);
/// Combines the clip and subject parts of a class bit by the operation.
int combine(gpc_clip_op op, int clipBit, int subjectBit);

/// The parities and horizontal states of one sweep across a scanbeam
/// boundary, carried from boundary to boundary.
class BoundaryClassifier {
 public:
  explicit BoundaryClassifier(gpc_clip_op op);
  void startBoundary() { m_hstate[kClip] = m_hstate[kSubject] = 0; }
  /// The class (0..15) of the edge at the boundary, or -1 when the edge
  /// does not contribute; updates the parities and states either way.
  int classify(EdgeNode* e);

 private:
  bool contributing(const int exists[2]) const;

  gpc_clip_op m_op;
  int m_parity[2];
  int m_hstate[2] = {0, 0};
};

/// Whether both edges of a crossing carry a polygon above the boundary.
bool crossingContributes(const ItNode* node);
/// The class (0..15) of a contributing crossing.
int crossingClass(gpc_clip_op op, const ItNode* node);

/// The scan over all scanbeams. `Rules` supplies startBoundary,
/// applyBoundaryRule(class, edge, yb), applyCrossingRule(node, yb),
/// sawIntersections and aet.
template <class Rules>
void runScan(Arena& arena, const ScanTables& t, Rules& rules, gpc_clip_op op, bool stripMode) {
  BoundaryClassifier classifier(op);
  EdgeNode*& aet = rules.aet();
  const LmtNode* localMin = t.lmt;
  double yt = 0.0, dy = 0.0;
  for (int s = 0; s < t.scanbeamCount; ++s) {
    const double yb = t.scanbeams[s];
    if (s + 1 < t.scanbeamCount) yt = t.scanbeams[s + 1], dy = yt - yb;
    if (localMin && localMin->y == yb) {
      for (EdgeNode* e = localMin->first_bound; e; e = e->next_bound) addEdgeToAet(aet, e);
      localMin = localMin->next;
    }
    rules.startBoundary();
    bundleEdges(aet, yb);
    classifier.startBoundary();
    for (EdgeNode* e = aet; e; e = e->aet_next) {
      const int cls = classifier.classify(e);
      if (cls >= 0) rules.applyBoundaryRule(cls, e, yb);
    }
    endEdges(aet, yb, yt);
    if (s + 1 >= t.scanbeamCount) break;
    const ItNode* it = buildIntersectionTable(arena, aet, dy);
    if (it) rules.sawIntersections();
    for (; it; it = it->next) {
      // Degenerate input can leave a recorded pair no longer in order in
      // the active edge table; exchanging it then would break the table.
      if (!edgeFollows(it->edge[0], it->edge[1])) continue;
      if (crossingContributes(it)) rules.applyCrossingRule(it, yb);
      swapCrossingEdges(aet, it->edge[0], it->edge[1], stripMode);
    }
    prepareNextScanbeam(aet, yt);
  }
}

}  // namespace za_gpc_detail
