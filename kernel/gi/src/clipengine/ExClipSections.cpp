// The section edge collector of a clip shape.
#include "gi/clipengine/ExClipSections.h"

#include <cmath>

#include "gi/clipengine/ExClipContext.h"
#include "gi/clipengine/ExClipShape.h"

namespace ExClip {

namespace {

bool exClipSectionFinite(const ZaGePoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

ClipSectionCollector::ClipSectionCollector() { m_vertexIndex.setAdaptive(true, 16); }

ClipExtentsTree<3, ClipSectionVertex>::Box ClipSectionCollector::boxOf(const ZaGePoint3d& p) {
  return {{p.x, p.y, p.z}, {p.x, p.y, p.z}};
}

// Returns -1 just when this call claims the edge, -3 when the points lack vertex data or share no
// index, and otherwise the index the edge already has. The claim is written into both points: with
// m_clippingIndex 3 a shared -1 becomes -3, and asking again for that pair returns -3.
int ClipSectionCollector::isSectionEdge(ClipPoint* a, ClipPoint* b) const {
  if (!a->vertexData || !b->vertexData) return -3;
  VertexData& va = *a->vertexData.get();
  VertexData& vb = *b->vertexData.get();
  std::int32_t* slot = nullptr;
  if (va.edgeIndex1 == vb.edgeIndex1 || va.edgeIndex1 == vb.edgeIndex2) {
    slot = &va.edgeIndex1;
  } else if (va.edgeIndex2 == vb.edgeIndex2 || va.edgeIndex2 == vb.edgeIndex1) {
    slot = &va.edgeIndex2;
  } else {
    return -3;
  }
  if (*slot != -1) return *slot;
  *slot = -m_clippingIndex;
  if (vb.edgeIndex1 == -1) vb.edgeIndex1 = -m_clippingIndex;
  else vb.edgeIndex2 = -m_clippingIndex;
  return -1;
}

// With a value of 5, mode 1 takes 5 as it is, mode 2 gives 5e-6 and mode 3 gives 5.000001; the
// other modes ignore the value.
double ClipSectionCollector::pointTol() const {
  switch (m_sectionTol.mode) {
    case 1: return m_sectionTol.value;
    case 2: return 1e-6 * m_sectionTol.value;
    case 3: return 1e-6 + m_sectionTol.value;
    default: return 1e-6;
  }
}

// A point within the tolerance of a vertex in a leaf the point reaches is
// that vertex; otherwise the point becomes a new vertex of those leaves.
ClipSectionVertex* ClipSectionCollector::resolve(const ZaGePoint3d& p, bool& existed) {
  existed = false;
  const ZaGeTol tol(pointTol(), 1e-10);
  const auto box = boxOf(p);
  ClipSectionVertex* found = nullptr;
  m_vertexIndex.forLeaves(box, [&](const auto& leaf) {
    for (const auto& o : leaf.objects) {
      // This return leaves the callback for one leaf, not the search, so the leaves after it must
      // see the match and stop at once.
      if (found) return;
      if (o.first->point.isEqualTo(p, tol)) found = o.first;
    }
  });
  if (found) {
    existed = true;
    return found;
  }
  auto v = std::make_unique<ClipSectionVertex>();
  // The id is the position in m_vertices, by which chainFrom looks vertices up, so single vertices
  // must not be removed or reordered.
  v->id = unsigned(m_vertices.size());
  v->point = p;
  ClipSectionVertex* raw = v.get();
  m_vertices.push_back(std::move(v));
  m_vertexIndex.insert(raw, box);
  return raw;
}

void ClipSectionCollector::addEdge(PolygonChain* chain, ClipPointElem* point) {
  if (!chain->first || !point) return;
  // The last point pairs with the first, which closes the contour.
  ClipPointElem* succ = point->next ? point->next : chain->first;
  // A freshly claimed edge goes on. The claim stands even when the edge is dropped below.
  if (isSectionEdge(point, succ) != -1) return;
  // A point that is not finite would fall into every leaf of the index.
  if (!exClipSectionFinite(point->point) || !exClipSectionFinite(succ->point)) return;
  bool existedA = false, existedB = false;
  ClipSectionVertex* a = resolve(point->point, existedA);
  ClipSectionVertex* b = resolve(succ->point, existedB);
  // A vertex made just now has no edges, so a duplicate needs a first end that was found.
  // Comparing far ends makes 4-7 and 7-4 the same edge.
  if (existedA) {
    for (unsigned e : a->edges) {
      if (e >= m_edges.size()) continue;
      const ClipSectionEdge& edge = *m_edges[e];
      if ((edge.first == a->id ? edge.second : edge.first) == b->id) return;
    }
  }
  auto edge = std::make_unique<ClipSectionEdge>();
  edge->id = unsigned(m_edges.size());
  edge->first = a->id;
  edge->second = b->id;
  a->edges.insert(edge->id);
  b->edges.insert(edge->id);
  m_edges.push_back(std::move(edge));
}

void ClipSectionCollector::collectClipSectionData(PolygonChainChain& list) {
  ZaGeExtents3d box;
  for (PolygonChainElem* c = list.first; c; c = c->next)
    for (ClipPointElem* p = c->first; p; p = p->next)
      if (exClipSectionFinite(p->point)) box.addPoint(p->point);
  // The index has to span the new points before addEdge looks up vertices in it, hence the
  // separate pass for their box.
  updateExtents(box);
  for (PolygonChainElem* c = list.first; c; c = c->next)
    for (ClipPointElem* p = c->first; p; p = p->next) addEdge(c, p);
}

// Grows the index to the union of its root box and the new one. With a root of 0 to 10 on an axis,
// a box of 2 to 8 changes nothing, while 5 to 12 gives 0 to 12 and a rebuild that inserts the
// known vertices again.
void ClipSectionCollector::updateExtents(const ZaGeExtents3d& box) {
  if (!box.isValidExtents()) return;
  ZaGeExtents3d wide = box;
  if (m_vertexIndex.hasRoot()) {
    const auto& r = m_vertexIndex.rootBox();
    const ZaGeExtents3d root(ZaGePoint3d(r.lo[0], r.lo[1], r.lo[2]), ZaGePoint3d(r.hi[0], r.hi[1], r.hi[2]));
    if (root.isValidExtents()) {
      wide.addExt(root);
      if (wide.isEqualTo(root)) return;
    }
  }
  const ZaGePoint3d& lo = wide.minPoint();
  const ZaGePoint3d& hi = wide.maxPoint();
  m_vertexIndex.reset({{lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}}, false);
  for (const auto& v : m_vertices) m_vertexIndex.insert(v.get(), boxOf(v->point));
}

// Follows unvisited valid edges until a vertex has none left. Edges 0-1, 1-2 and 2-0 walked from 0
// give 0, 1, 2, 0, so a closed run repeats its first vertex.
void ClipSectionCollector::chainFrom(ClipSectionVertex* v) {
  ClipSectionChainPolyline* pl = nullptr;
  for (;;) {
    ClipSectionEdge* next = nullptr;
    for (unsigned e : v->edges) {
      if (e < m_edges.size() && !m_edges[e]->visited && m_edges[e]->valid) {
        next = m_edges[e].get();
        break;
      }
    }
    if (!next) {
      // A start without a usable edge must be marked too, or prepareSectionsData would pick it
      // again forever.
      v->visited = true;
      if (pl) m_polylines.push_back(pl);
      return;
    }
    ClipSectionVertex* w = m_vertices[next->first == v->id ? next->second : next->first].get();
    if (!pl) {
      pl = new ClipSectionChainPolyline(0);
      pl->addVertex(v);
    }
    pl->addVertex(w);
    v->visited = w->visited = next->visited = true;
    v = w;
  }
}

void ClipSectionCollector::prepareSectionsData(const Plane& plane) {
  // Open runs are walked from their ends first: a start at the middle of 0-1-2 would reach one end
  // and leave the other edge behind.
  std::vector<ClipSectionVertex*> ends;
  for (const auto& v : m_vertices) {
    if (v->edges.size() == 1) ends.push_back(v.get());
    else if (v->edges.empty()) v->visited = true;
  }
  std::size_t endFrom = 0, vertexFrom = 0;
  for (;;) {
    while (endFrom < ends.size() && ends[endFrom]->visited) ++endFrom;
    if (endFrom < ends.size()) {
      chainFrom(ends[endFrom]);
      continue;
    }
    while (vertexFrom < m_vertices.size() && m_vertices[vertexFrom]->visited) ++vertexFrom;
    if (vertexFrom == m_vertices.size()) break;
    chainFrom(m_vertices[vertexFrom].get());
  }
  processPathes(plane);
  processHoles(plane);
}

void ClipSectionCollector::processPathes(const Plane& plane) {
  for (ClipSectionChainPolyline* p : m_polylines) p->process(plane);
}

void ClipSectionCollector::processHoles(const Plane&) {
  ClipSectionPlainHolesCalculator calc;
  calc.calculateHoles(m_polylines);
}

void ClipSectionCollector::resetAskGeomFlag() {
  for (ClipSectionChainPolyline* p : m_polylines) p->setAskGeomFlag(false);
}

void ClipSectionCollector::getClosedSectionsData(PolygonChainChain& out, ClipContext* ctx) {
  // Each polyline returns the counter for the next one. Counter and flags are cleared before and
  // after, so that no pass sees what another left.
  m_outputCounter = 0;
  resetAskGeomFlag();
  for (ClipSectionChainPolyline* p : m_polylines) m_outputCounter = p->outputClosed(out, ctx, m_outputCounter);
  m_outputCounter = 0;
  resetAskGeomFlag();
}

void ClipSectionCollector::getOpenedSectionsData(ChainLinker<OpenPolygonalChain>& out, ClipContext* ctx) {
  for (ClipSectionChainPolyline* p : m_polylines) p->outputOpened(out, ctx);
}

void ClipSectionCollector::reset(bool full) {
  // chainFrom makes these with new, so they are deleted by hand; without `full` the vertices,
  // edges and index stay.
  for (ClipSectionChainPolyline* p : m_polylines) delete p;
  m_polylines.clear();
  if (!full) return;
  m_edges.clear();
  m_vertices.clear();
  m_vertexIndex.clear();
}

}  // namespace ExClip
