// Known intersections of the pair being intersected: the point elements
// that an intersection graph already holds, asked through the graph.
#pragma once

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeArrayView.h"

class ZaGeCurve3d;
class ZaGeIntersectionElement;
class ZaGeIntersectionGraph;
class ZaGePoint2d;
class ZaGePoint3d;

/// Only reads; must not outlive the graph. Elements other than points are
/// passed over; indices refer to the element array given at construction.
class ZaGeIntersectionHints {
 public:
  ZaGeIntersectionHints(const ZaGeIntersectionGraph* graph, const ZaArray<ZaGeIntersectionElement*>& elements);

  /// Appends the position of every point element, in element order.
  void getPoints(ZaArray<ZaGePoint3d>& out) const;
  /// The nearest point element within its own tolerance plus `tol` of p.
  bool findClosestInheritedPoint(const ZaGePoint3d& p, ZaGePoint3d& out, double tol) const;
  /// Position and first parameter instance on each side of point element
  /// `index`; on a curve side the first coordinate is the curve parameter.
  bool getPoint(int index, ZaGePoint3d& p, ZaGePoint2d& uv0, ZaGePoint2d& uv1) const;
  /// Whether the ends of the curve over `range` lie on two different point
  /// elements (within tol).
  bool curveHasHintEnds(const ZaGeCurve3d* curve, const ZaGeRange& range, double tol) const;

 private:
  bool usable() const;
  bool isPoint(const ZaGeIntersectionElement* e) const;

  const ZaGeIntersectionGraph* m_graph;
  ZaArray<ZaGeIntersectionElement*> m_elements;
};
