// Section polylines: processing, nesting into outer outlines and holes,
// and their emission as closed loops and open polylines.
#include <cmath>
#include <vector>

#include "gi/clipengine/ExClipContext.h"
#include "gi/clipengine/ExClipSections.h"
#include "gi/clipengine/ExClipShape.h"

namespace ExClip {

namespace {

// Drops one axis. An unset direction maps points to (0,0), for which the winding test gives 0,
// that is, outside.
void exClipSectionProject(const ZaGePoint3d& p, ClipSectionChainPolyline::ProjDir dir, double& u, double& v) {
  switch (dir) {
    case ClipSectionChainPolyline::ProjYZ: u = p.y, v = p.z; return;
    case ClipSectionChainPolyline::ProjXZ: u = p.x, v = p.z; return;
    case ClipSectionChainPolyline::ProjXY: u = p.x, v = p.y; return;
    default: u = v = 0.0; return;
  }
}

}  // namespace

// Reads points[n], so the array needs n + 1 entries with the first point repeated last. Non-zero
// means inside.
int pointInClosedPolygon_wn(const ZaGePoint3d& point, const ZaGePoint3d* points, unsigned n,
                            const ClipSectionChainPolyline::ProjDir& dir) {
  double pu = 0.0, pv = 0.0;
  exClipSectionProject(point, dir, pu, pv);
  int w = 0;
  for (unsigned i = 1; i <= n; ++i) {
    double su = 0.0, sv = 0.0, eu = 0.0, ev = 0.0;
    exClipSectionProject(points[i - 1], dir, su, sv);
    exClipSectionProject(points[i], dir, eu, ev);
    const double cross = (eu - su) * (pv - sv) - (pu - su) * (ev - sv);
    // An edge includes its lower end but not its upper one, so a vertex level with the point is
    // not counted twice. In the square (0,0), (4,0), (4,4), (0,4) with point (1,1), the right side
    // gives cross 12 and adds 1, the left side adds nothing, and the result is 1.
    if (sv <= pv) {
      if (ev > pv && cross > 0) ++w;
    } else if (ev <= pv && cross < 0) {
      --w;
    }
  }
  return w;
}

void ClipSectionChainPolyline::addVertex(ClipSectionVertex* v) {
  if (m_vertices.empty()) m_extents.set(v->point, v->point);
  else m_extents.addPoint(v->point);
  m_vertices.push_back(v);
}

void ClipSectionChainPolyline::process(const Plane& plane) {
  m_processed = true;
  // Vertices are compared as pointers: the chain is closed when it ends on the very vertex it
  // began with, not on another at the same place.
  if (m_vertices.size() <= 2 || m_vertices.back() != m_vertices.front()) return;
  m_closed = true;
  m_normal = plane.normal;
  // Dropping the axis with the largest normal component keeps the outline from collapsing into a
  // line. Normal (1,0,0) gives ProjYZ, and equal components give ProjXY.
  const double nx = std::fabs(plane.normal.x), ny = std::fabs(plane.normal.y), nz = std::fabs(plane.normal.z);
  if (nx > ny) m_projDir = nx > nz ? ProjYZ : ProjXY;
  else m_projDir = ny > nz ? ProjXZ : ProjXY;
  double u0 = 0.0, v0 = 0.0, u1 = 0.0, v1 = 0.0;
  // The projection only picks axes, so the corners of the 3D box map straight to the corners of
  // the 2D box.
  exClipSectionProject(m_extents.minPoint(), m_projDir, u0, v0);
  exClipSectionProject(m_extents.maxPoint(), m_projDir, u1, v1);
  m_projExtents.set(ZaGePoint2d(u0, v0), ZaGePoint2d(u1, v1));
}

bool ClipSectionChainPolyline::isInExtents(const ZaGeExtents2d& box) const {
  if (!m_processed || !m_closed) return false;
  ZaGeExtents2d common;
  m_projExtents.intersectWith(box, &common);
  // Equality is allowed, so boxes that merely touch still go on to the exact test.
  return common.maxPoint().x >= common.minPoint().x && common.maxPoint().y >= common.minPoint().y;
}

// Nesting alternates: depth 0 is an outline, 1 a hole, 2 an island inside the hole.
bool ClipSectionChainPolyline::isHole() const {
  unsigned depth = 0;
  for (const ClipSectionChainPolyline* p = m_parent; p; p = p->m_parent) ++depth;
  return (depth & 1) != 0;
}

bool ClipSectionChainPolyline::isParentOf(const ClipSectionChainPolyline* other) const {
  for (const ClipSectionChainPolyline* p = other->m_parent; p; p = p->m_parent)
    if (p == this) return true;
  return false;
}

void ClipSectionChainPolyline::moveChild(ClipSectionChainPolyline* child, ClipSectionChainPolyline* from) {
  from->m_children.remove(child);
  m_children.push_back(child);
  child->m_parent = this;
}

// When c already has a parent q, this polyline is placed relative to q. If it lies inside q, it is
// put between q and c; if q lies inside it, it adopts q and c stays where it was.
void ClipSectionChainPolyline::addChild(ClipSectionChainPolyline* c) {
  if (!c || c->m_parent == this) return;
  if (!c->m_parent) {
    m_children.push_back(c);
    c->m_parent = this;
    return;
  }
  ClipSectionChainPolyline* q = c->m_parent;
  switch (ClipSectionPlainHolesCalculator::closedPolygonInClosedPolygon(this, q)) {
    case 1:
      q->addChild(this);
      moveChild(c, q);
      return;
    case 2: addChild(q); return;
    default:
      // The comparison also gives 0 for a pair seen before, so the known ancestry decides: c moves
      // down when q is already above this polyline.
      if (q->isParentOf(this)) moveChild(c, q);
      return;
  }
}

void ClipSectionChainPolyline::appendPoints(std::vector<ZaGePoint3d>& pts) const {
  for (ClipSectionVertex* v : m_vertices) pts.push_back(v->point);
}

int ClipSectionChainPolyline::outputClosed(PolygonChainChain& out, ClipContext* ctx, int counter) {
  m_closedOutput = &out;
  m_context = ctx;
  return outputClosed(counter);
}

// Takes the next free edge number and returns the one after the last used, so calls can be
// chained. A polyline already output returns the counter unchanged.
int ClipSectionChainPolyline::outputClosed(int counter) {
  if (!m_closed || m_askGeomFlag) return counter;
  m_askGeomFlag = true;
  m_edgeCounter = counter;
  if (!m_parent && m_children.empty()) {
    const int n = int(distinctCount());
    std::vector<ZaGePoint3d> pts;
    std::vector<int> faces{n};
    for (int i = 0; i < n; ++i) pts.push_back(m_vertices[std::size_t(i)]->point), faces.push_back(i);
    shellProc(n, pts.data(), n + 1, faces.data());
  } else if (isHole()) {
    // A hole is written along with its parent. Clearing the flag lets outputHoles still pick it
    // up.
    m_askGeomFlag = false;
  } else {
    outputHoles();
  }
  return m_edgeCounter;
}

void ClipSectionChainPolyline::outputHoles() {
  m_askGeomFlag = true;
  std::vector<ZaGePoint3d> pts;
  std::vector<int> faces;
  auto addLoop = [&](const ClipSectionChainPolyline& loop, bool hole) {
    const int m = int(loop.distinctCount());
    // A negative count marks a hole: an outline of 4 and a hole of 3 give 4,0,1,2,3,-3,4,5,6.
    // Islands within holes are not added here; as they are not holes, their own outputClosed call
    // writes them.
    faces.push_back(hole ? -m : m);
    for (int i = 0; i < m; ++i) faces.push_back(int(pts.size())), pts.push_back(loop.m_vertices[std::size_t(i)]->point);
  };
  addLoop(*this, false);
  for (ClipSectionChainPolyline* c : m_children) {
    if (c->m_askGeomFlag) continue;
    addLoop(*c, true);
    c->m_askGeomFlag = true;
  }
  shellProc(int(pts.size()), pts.data(), int(faces.size()), faces.data());
}

void ClipSectionChainPolyline::shellProc(int nPoints, const ZaGePoint3d* points, int faceListSize,
                                         const int* faces) {
  if (!m_closedOutput || !m_context) return;
  for (int f = 0; f < faceListSize;) {
    const int k = faces[f++];
    const int count = k < 0 ? -k : k;
    PolygonChainElem* loop = m_context->newPolygon();
    m_closedOutput->append(loop);
    loop->flags = (k < 0 ? PolygonChain::kFurtherContour : 0u) | PolygonChain::kNormalValid;
    loop->normal = m_normal;
    const int base = m_edgeCounter;
    for (int j = 0; j < count && f < faceListSize; ++j, ++f) {
      const int index = faces[f];
      // Loops appended before a bad index is found stay in the output.
      if (index < 0 || index >= nPoints) throw ZaError(eInvalidIndex);
      ClipPointElem* p = m_context->newPoint();
      loop->append(p);
      p->point = points[index];
      ChainElem<VertexData>* vd = m_context->newVertexData();
      vd->vertexIndex = j;
      // A vertex stores the edge before and after it. With base 10 and 4 points, the first gets 9
      // and 10.
      vd->edgeIndex1 = base + j - 1;
      vd->edgeIndex2 = base + j;
      p->vertexData = vd;
    }
    // Closes the ring of edge numbers: in that example the first vertex's 9 becomes 13, the last
    // vertex's outgoing edge.
    if (loop->first) loop->first->vertexData->edgeIndex1 = loop->last->vertexData->edgeIndex2;
    m_edgeCounter += count;
  }
}

void ClipSectionChainPolyline::outputOpened(ChainLinker<OpenPolygonalChain>& out, ClipContext* ctx) {
  m_openOutput = &out;
  m_context = ctx;
  outputOpened();
}

void ClipSectionChainPolyline::outputOpened() {
  // Closed polylines are skipped, so both output calls can be made on the same list.
  if (m_closed || !m_openOutput || !m_context) return;
  polylineProc();
}

void ClipSectionChainPolyline::polylineProc() {
  OpenPolygonalChainElem* chain = m_context->newOpenPolygon();
  m_openOutput->append(chain);
  for (ClipSectionVertex* v : m_vertices) {
    ClipPointElem* p = m_context->newPoint();
    chain->append(p);
    p->point = v->point;
  }
}

// Returns 1 when a lies in b, 2 when b lies in a, and 0 for neither or for a pair already
// compared, in whichever order it was given. A caller must therefore use the answer the first
// time.
int ClipSectionPlainHolesCalculator::closedPolygonInClosedPolygon(ClipSectionChainPolyline* a,
                                                                  ClipSectionChainPolyline* b) {
  if (!a || !b) return 0;
  if (a->m_comparedWith.count(b)) return 0;
  a->m_comparedWith.insert(b);
  b->m_comparedWith.insert(a);
  if (!a->isInExtents(b->m_projExtents)) return 0;
  std::vector<ZaGePoint3d> pa, pb;
  a->appendPoints(pa);
  b->appendPoints(pb);
  if (pa.empty()) return 1;
  const ClipSectionChainPolyline::ProjDir dir = a->m_projDir;
  auto allInside = [&](const std::vector<ZaGePoint3d>& pts, const std::vector<ZaGePoint3d>& ring) {
    // The last point repeats the first, so a ring of 5 stored points has 4 edges.
    const unsigned n = ring.empty() ? 0u : unsigned(ring.size() - 1);
    // Only vertices are tested, which settles nesting for outlines that do not cross. Both rings
    // use a's projection, so they should lie in the same plane.
    for (const ZaGePoint3d& p : pts)
      if (pointInClosedPolygon_wn(p, ring.data(), n, dir) == 0) return false;
    return true;
  };
  if (allInside(pa, pb)) return 1;
  if (allInside(pb, pa)) return 2;
  return 0;
}

void ClipSectionPlainHolesCalculator::checkForHoles(ClipSectionChainPolyline* a, ClipSectionChainPolyline* b) {
  switch (closedPolygonInClosedPolygon(a, b)) {
    case 1: b->addChild(a); return;
    case 2: a->addChild(b); return;
    default: return;
  }
}

void ClipSectionPlainHolesCalculator::calculateHoles(PolylineList& list) {
  if (list.size() < 2) return;
  for (ClipSectionChainPolyline* p : list) {
    if (p->m_projExtents.isValidExtents()) m_extents.addExt(p->m_projExtents);
    // Old parent links must go before pairs are compared, as addChild builds on them.
    p->resetNesting();
  }
  m_tree.setAdaptive(true, 8);
  m_tree.clear();
  using Box = ClipExtentsTree<2, ClipSectionChainPolyline>::Box;
  const ZaGePoint2d& lo = m_extents.minPoint();
  const ZaGePoint2d& hi = m_extents.maxPoint();
  m_tree.reset(Box{{lo.x, lo.y}, {hi.x, hi.y}}, list.size() > 8);
  for (ClipSectionChainPolyline* p : list) {
    if (!p->isProcessed() || !p->isClosed()) continue;
    const ZaGePoint2d& a = p->m_projExtents.minPoint();
    const ZaGePoint2d& b = p->m_projExtents.maxPoint();
    m_tree.insert(p, Box{{a.x, a.y}, {b.x, b.y}});
  }
  // Only polylines sharing a leaf are compared. A pair comes up in both orders, and the record
  // kept by closedPolygonInClosedPolygon makes the repeat do nothing.
  m_tree.forEachLeaf([&](const auto& leaf) {
    for (const auto& p : leaf.objects)
      for (const auto& q : leaf.objects)
        if (p.first != q.first) checkForHoles(p.first, q.first);
  });
}

}  // namespace ExClip
