// Known intersection points read through the intersection graph.
#include "geometry/intersect/ZaGeIntersectionHints.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/intersect/ZaGeIntersectionGraph.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"

// Answers questions about intersection points known beforehand, reading their positions and
// parameters from a graph. The element list may also hold things that are not points, so each
// query filters by dimension first. Without a graph or elements the queries report nothing found
// instead of failing.
ZaGeIntersectionHints::ZaGeIntersectionHints(const ZaGeIntersectionGraph* graph,
                                             const ZaArray<ZaGeIntersectionElement*>& elements)
    : m_graph(graph), m_elements(elements) {}

bool ZaGeIntersectionHints::usable() const { return m_graph && !m_elements.isEmpty(); }

// Dimension 0 marks a point. The graph is used unchecked, so callers test it first.
bool ZaGeIntersectionHints::isPoint(const ZaGeIntersectionElement* e) const {
  return m_graph->elementGetDim(e) == 0;
}

// Appends to `out` without clearing it.
void ZaGeIntersectionHints::getPoints(ZaArray<ZaGePoint3d>& out) const {
  if (!usable()) return;
  for (unsigned i = 0; i < m_elements.length(); ++i) {
    if (isPoint(m_elements[i])) out.append(*m_graph->pointGetSpaceGeom(m_elements[i]));
  }
}

bool ZaGeIntersectionHints::findClosestInheritedPoint(const ZaGePoint3d& p, ZaGePoint3d& out, double tol) const {
  if (!usable()) return false;
  std::vector<std::pair<double, ZaGePoint3d>> near;
  for (unsigned i = 0; i < m_elements.length(); ++i) {
    const ZaGeIntersectionElement* e = m_elements[i];
    if (!isPoint(e)) continue;
    const ZaGePoint3d q = *m_graph->pointGetSpaceGeom(e);
    const double d = p.distanceTo(q);
    // The element's own tolerance widens the reach: with 0.02 there and tol 0.01, a point 0.025
    // away still counts.
    if (d <= m_graph->elementGetTolerance(e) + tol) near.emplace_back(d, q);
  }
  if (near.empty()) return false;
  // Of equally near points the first in the list wins; `out` is left unchanged when none is near.
  out = std::min_element(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; })
            ->second;
  return true;
}

// The index counts all elements, not just points, so an index in range can still return false.
bool ZaGeIntersectionHints::getPoint(int index, ZaGePoint3d& p, ZaGePoint2d& uv0, ZaGePoint2d& uv1) const {
  if (!m_graph || index < 0 || unsigned(index) >= m_elements.length()) return false;
  const ZaGeIntersectionElement* e = m_elements[unsigned(index)];
  if (!isPoint(e)) return false;
  p = *m_graph->pointGetSpaceGeom(e);
  ZaGePoint2d* uv[2] = {&uv0, &uv1};
  for (unsigned side = 0; side < 2; ++side) {
    const void* set = nullptr;
    unsigned count = 0;
    m_graph->pointGetParamGeomSet(e, side, set, count);
    double values[2] = {0.0, 0.0};
    // Takes the first parameter pair stored for the point on each side, even if the set holds
    // more.
    m_graph->pointGetParamGeomInst(set, 0, values);
    *uv[side] = ZaGePoint2d(values[0], values[1]);
  }
  return true;
}

bool ZaGeIntersectionHints::curveHasHintEnds(const ZaGeCurve3d* curve, const ZaGeRange& range, double tol) const {
  if (!curve || !usable()) return false;
  const ZaGePoint3d ends[2] = {curve->evalPoint(range.lower), curve->evalPoint(range.upper)};
  int at[2] = {-1, -1};
  for (unsigned i = 0; i < m_elements.length(); ++i) {
    if (!isPoint(m_elements[i])) continue;
    const ZaGePoint3d q = *m_graph->pointGetSpaceGeom(m_elements[i]);
    for (int k = 0; k < 2; ++k) {
      if (at[k] == -1 && q.distanceTo(ends[k]) <= tol) at[k] = int(i);
    }
    // One hint near both ends, as on a closed curve, does not count as two, so the elements must
    // differ.
    if (at[0] != -1 && at[1] != -1) return at[0] != at[1];
  }
  return false;
}
