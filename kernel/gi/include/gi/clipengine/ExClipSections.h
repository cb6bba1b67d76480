// Section geometry of a clip shape: the edges that clipping created along
// the shape's boundary, merged into a vertex graph, chained into polylines,
// nested into outer outlines and holes and emitted as closed loops (holes
// flagged) and open polylines.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <vector>

#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "gi/clipengine/ExClipTypes.h"

namespace ExClip {

class ClipContext;
struct Plane;

/// A vertex of the section graph: its identifier (index among the
/// collector's vertices), the ascending indices of the edges meeting at it.
struct ClipSectionVertex {
  unsigned id = 0;
  std::set<unsigned> edges;
  bool visited = false;
  ZaGePoint3d point{0.0, 0.0, 0.0};
};

/// An edge of the section graph between two vertex identifiers.
struct ClipSectionEdge {
  unsigned id = 0;
  unsigned first = 0, second = 0;
  bool visited = false;
  bool valid = true;
};

/// A box tree over objects of dimension `D` (2 or 3): an object goes into
/// every leaf its box overlaps (touching within 1e-10 counts); with adaptive
/// splitting a leaf holding more than the limit splits into 2^D halves, up
/// to level 5. Leaf order: the lower half of the first axis first.
template <int D, class Obj>
class ClipExtentsTree {
 public:
  struct Box {
    double lo[D], hi[D];
  };
  struct Node {
    Box box;
    int level = 0;
    std::vector<std::pair<Obj*, Box>> objects;
    std::unique_ptr<Node> kids[1 << D];
    bool isLeaf() const { return !kids[0]; }
  };

  void setAdaptive(bool on, unsigned limit) { m_adaptive = on, m_limit = limit; }
  bool hasRoot() const { return m_root != nullptr; }
  const Box& rootBox() const { return m_root->box; }
  void clear() { m_root.reset(); }
  /// A new root over `box`, split once into 2^D leaves when asked.
  void reset(const Box& box, bool splitNow);
  void insert(Obj* obj, const Box& box);
  /// Calls `f(node)` for every leaf `box` overlaps, in leaf order.
  template <class F>
  void forLeaves(const Box& box, F f) const { if (m_root) visit(*m_root, box, f); }
  template <class F>
  void forEachLeaf(F f) const { if (m_root) visitAll(*m_root, f); }

  static bool overlaps(const Box& a, const Box& b, double tol);

 private:
  void insertAt(Node& n, Obj* obj, const Box& box);
  void split(Node& n);
  template <class F>
  void visit(const Node& n, const Box& box, F& f) const;
  template <class F>
  void visitAll(const Node& n, F& f) const;

  std::unique_ptr<Node> m_root;
  bool m_adaptive = false;
  unsigned m_limit = 10;
};

/// One polyline chained from a collector's graph. A closed one ends on the
/// vertex it starts at. Nested by the holes calculator into a forest
/// (`parent`, `children`); an outline at odd depth is a hole.
class ClipSectionChainPolyline {
 public:
  enum ProjDir : std::int32_t { ProjYZ = 1, ProjXZ = 2, ProjXY = 3 };

  explicit ClipSectionChainPolyline(unsigned id) : m_id(id) {}
  ClipSectionChainPolyline(const ClipSectionChainPolyline&) = delete;
  ClipSectionChainPolyline& operator=(const ClipSectionChainPolyline&) = delete;

  void addVertex(ClipSectionVertex* v);
  /// Decides whether the polyline closes; a closed one takes the plane and
  /// the coordinate plane of its 2D tests.
  void process(const Plane& plane);
  /// False unless processed and closed; else whether the projected box and
  /// `box` overlap, touching included.
  bool isInExtents(const ZaGeExtents2d& box) const;
  bool isHole() const;
  bool isParentOf(const ClipSectionChainPolyline* other) const;
  /// Inserts `child` into the forest below this polyline.
  void addChild(ClipSectionChainPolyline* child);

  /// Emits a closed outer outline with its holes; returns the advanced edge counter.
  int outputClosed(int counter);
  int outputClosed(PolygonChainChain& out, ClipContext* ctx, int counter);
  void outputHoles();
  /// Turns a face list (count, indices; negative count for a hole) into loops.
  void shellProc(int nPoints, const ZaGePoint3d* points, int faceListSize, const int* faces);
  void outputOpened();
  void outputOpened(ChainLinker<OpenPolygonalChain>& out, ClipContext* ctx);

  unsigned id() const { return m_id; }
  const std::vector<ClipSectionVertex*>& vertices() const { return m_vertices; }
  /// The vertices of the polyline without the repeated last one of a closed polyline.
  unsigned distinctCount() const { return unsigned(m_vertices.size()) - (m_closed ? 1u : 0u); }
  bool isProcessed() const { return m_processed; }
  bool isClosed() const { return m_closed; }
  ClipSectionChainPolyline* parent() const { return m_parent; }
  const std::list<ClipSectionChainPolyline*>& children() const { return m_children; }
  bool askGeomFlag() const { return m_askGeomFlag; }
  void setAskGeomFlag(bool on) { m_askGeomFlag = on; }
  ProjDir projDir() const { return m_projDir; }
  const ZaGeExtents2d& projExtents() const { return m_projExtents; }
  const ZaGeExtents3d& extents() const { return m_extents; }
  /// The nesting run's state: cleared before it.
  void resetNesting() { m_parent = nullptr, m_children.clear(), m_comparedWith.clear(); }
  std::set<ClipSectionChainPolyline*>& comparedWith() { return m_comparedWith; }

 private:
  friend class ClipSectionPlainHolesCalculator;
  void polylineProc();
  void moveChild(ClipSectionChainPolyline* child, ClipSectionChainPolyline* from);
  void appendPoints(std::vector<ZaGePoint3d>& pts) const;

  unsigned m_id;
  std::vector<ClipSectionVertex*> m_vertices;
  PolygonChainChain* m_closedOutput = nullptr;
  ClipContext* m_context = nullptr;
  ChainLinker<OpenPolygonalChain>* m_openOutput = nullptr;
  bool m_processed = false;
  bool m_closed = false;
  ClipSectionChainPolyline* m_parent = nullptr;
  std::list<ClipSectionChainPolyline*> m_children;
  bool m_askGeomFlag = false;
  ZaGeExtents3d m_extents;
  ZaGeVector3d m_normal{0.0, 0.0, 0.0};
  ProjDir m_projDir = ProjYZ;
  ZaGeExtents2d m_projExtents;
  std::set<ClipSectionChainPolyline*> m_comparedWith;
  int m_edgeCounter = 0;
};

/// The winding number of `point` about the closed polygon of the first
/// n + 1 points (the last repeating the first), projected by `dir`.
int pointInClosedPolygon_wn(const ZaGePoint3d& point, const ZaGePoint3d* points, unsigned n,
                            const ClipSectionChainPolyline::ProjDir& dir);

/// Nests the closed polylines of one plane into outer outlines and holes:
/// candidate pairs share a leaf of a box tree over their projected boxes,
/// each pair is tested once by winding numbers.
class ClipSectionPlainHolesCalculator {
 public:
  using PolylineList = std::list<ClipSectionChainPolyline*>;
  void calculateHoles(PolylineList& list);
  void checkForHoles(ClipSectionChainPolyline* a, ClipSectionChainPolyline* b);
  /// 1 when A lies inside B, 2 when B lies inside A, 0 otherwise or when
  /// the pair was tested before.
  static int closedPolygonInClosedPolygon(ClipSectionChainPolyline* a, ClipSectionChainPolyline* b);

 private:
  ClipExtentsTree<2, ClipSectionChainPolyline> m_tree;
  ZaGeExtents2d m_extents;
};

/// Collects the section edges of one clip shape. An edge is a section edge
/// when both ends carry -1 in a common edge-identifier slot (the clip made
/// it along the boundary); the collector writes minus its clipping index
/// into those slots so that no later batch or shape takes it again.
class ClipSectionCollector {
 public:
  ClipSectionCollector();
  ~ClipSectionCollector() { reset(true); }
  ClipSectionCollector(const ClipSectionCollector&) = delete;
  ClipSectionCollector& operator=(const ClipSectionCollector&) = delete;

  /// -1 for a section edge taken now, -3 for no section edge, else the
  /// identifier both ends already share.
  int isSectionEdge(ClipPoint* a, ClipPoint* b) const;
  void addEdge(PolygonChain* chain, ClipPointElem* point);
  void collectClipSectionData(PolygonChainChain& list);
  void updateExtents(const ZaGeExtents3d& box);
  void prepareSectionsData(const Plane& plane);
  void processPathes(const Plane& plane);
  void processHoles(const Plane& plane);
  void getClosedSectionsData(PolygonChainChain& out, ClipContext* ctx);
  void getOpenedSectionsData(ChainLinker<OpenPolygonalChain>& out, ClipContext* ctx);
  void resetAskGeomFlag();
  /// Full: drops the graph, the polylines and the index; partial: the polylines only.
  void reset(bool full);

  std::int32_t clippingIndex() const { return m_clippingIndex; }
  void setClippingIndex(std::int32_t i) { m_clippingIndex = i; }
  const TolOverride& sectionTol() const { return m_sectionTol; }
  void setSectionTol(const TolOverride& t) { m_sectionTol = t; }
  const std::vector<std::unique_ptr<ClipSectionVertex>>& vertices() const { return m_vertices; }
  const std::vector<std::unique_ptr<ClipSectionEdge>>& edges() const { return m_edges; }
  const std::list<ClipSectionChainPolyline*>& polylines() const { return m_polylines; }

 private:
  double pointTol() const;
  ClipSectionVertex* resolve(const ZaGePoint3d& p, bool& existed);
  void chainFrom(ClipSectionVertex* v);
  static ClipExtentsTree<3, ClipSectionVertex>::Box boxOf(const ZaGePoint3d& p);

  std::int32_t m_clippingIndex = 2;
  ClipExtentsTree<3, ClipSectionVertex> m_vertexIndex;
  TolOverride m_sectionTol;
  std::vector<std::unique_ptr<ClipSectionVertex>> m_vertices;
  std::vector<std::unique_ptr<ClipSectionEdge>> m_edges;
  std::list<ClipSectionChainPolyline*> m_polylines;
  int m_outputCounter = 0;
};

template <int D, class Obj>
bool ClipExtentsTree<D, Obj>::overlaps(const Box& a, const Box& b, double tol) {
  for (int i = 0; i < D; ++i)
    if (a.lo[i] > b.hi[i] + tol || b.lo[i] > a.hi[i] + tol) return false;
  return true;
}

template <int D, class Obj>
void ClipExtentsTree<D, Obj>::reset(const Box& box, bool splitNow) {
  m_root = std::make_unique<Node>();
  m_root->box = box;
  if (splitNow) split(*m_root);
}

template <int D, class Obj>
void ClipExtentsTree<D, Obj>::insert(Obj* obj, const Box& box) {
  if (m_root) insertAt(*m_root, obj, box);
}

template <int D, class Obj>
void ClipExtentsTree<D, Obj>::insertAt(Node& n, Obj* obj, const Box& box) {
  if (!overlaps(n.box, box, 1e-10)) return;
  if (!n.isLeaf()) {
    for (auto& k : n.kids) insertAt(*k, obj, box);
    return;
  }
  n.objects.emplace_back(obj, box);
  if (m_adaptive && n.objects.size() > m_limit && n.level <= 5) split(n);
}

template <int D, class Obj>
void ClipExtentsTree<D, Obj>::split(Node& n) {
  for (int k = 0; k < (1 << D); ++k) {
    n.kids[k] = std::make_unique<Node>();
    Node& c = *n.kids[k];
    c.level = n.level + 1;
    for (int i = 0; i < D; ++i) {
      const double mid = 0.5 * (n.box.lo[i] + n.box.hi[i]);
      const bool upper = (k >> (D - 1 - i)) & 1;
      c.box.lo[i] = upper ? mid : n.box.lo[i];
      c.box.hi[i] = upper ? n.box.hi[i] : mid;
    }
  }
  std::vector<std::pair<Obj*, Box>> objects;
  objects.swap(n.objects);
  for (auto& o : objects)
    for (auto& k : n.kids) insertAt(*k, o.first, o.second);
}

template <int D, class Obj>
template <class F>
void ClipExtentsTree<D, Obj>::visit(const Node& n, const Box& box, F& f) const {
  if (!overlaps(n.box, box, 1e-10)) return;
  if (n.isLeaf()) {
    f(n);
    return;
  }
  for (auto& k : n.kids) visit(*k, box, f);
}

template <int D, class Obj>
template <class F>
void ClipExtentsTree<D, Obj>::visitAll(const Node& n, F& f) const {
  if (n.isLeaf()) {
    f(n);
    return;
  }
  for (auto& k : n.kids) visitAll(*k, f);
}

}  // namespace ExClip
