// The importers of the DGN line and curve elements that become drawing
// entities of their own: lines, line strings, shapes, arcs, ellipses and
// B-spline curves.
// Every other kind takes the default import through the explode collector.
#pragma once

#include <cstdint>
#include <vector>

#include "database/entity/ZaDbEntity.h"
#include "dgn/elements/ZaDgElement.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaDbBlockTableRecord;

namespace KV_DGN_IMPORT {

void attachCurveImporters();
void detachCurveImporters();
void attachShapeImporters();
void detachShapeImporters();
void attachComplexImporters();
void detachComplexImporters();

/// The solid hatch in the element's fill colour over the outline, then the
/// outline, both with the properties of `base`; the hatch is tied to the
/// outline.
void appendFilledOutline(const ZaDgElement* element, const ZaDgElement* base, ZaSmartPtr<ZaDbPolyline> outline,
                         std::uint32_t fill, ZaDbBlockTableRecord* block);

namespace dgncurves {
/// An element's extrusion: its thickness and direction (zero for none).
struct Thickness {
  double t = 0.0;
  ZaGeVector3d direction;
};
/// eInvalidInput for values that are not finite.
Thickness thicknessOf(const ZaDgElement* element);
/// The normal a line extrudes along: the thickness direction when there is
/// one; else, for a thick line of some length, the unit vector
/// perpendicular to it in its plane with Z (with X for a vertical line),
/// pointing up. False leaves the normal as it is.
bool thicknessNormal(const Thickness& thickness, const ZaGePoint3d& start, const ZaGePoint3d& end,
                     ZaGeVector3d& normal);
/// Throws eInvalidInput for a point that is not finite or out of range.
void checkFinite(const ZaGePoint3d& p);
/// The entity of an arc or ellipse: a circle, an arc, an ellipse (or its
/// arc), a line for an ellipse with an axis of no length; null for an
/// ellipse below 1e-6 across; eInvalidInput for values that are not finite
/// and for a circle of no radius.
ZaSmartPtr<ZaDbEntity> conicOf(const ZaGeEllipArc3d& arc);
/// The spline of a NURBS curve; null for fewer than two control points;
/// eInvalidInput for points that are not finite and weights not above 0.
ZaSmartPtr<ZaDbEntity> splineOf(const ZaGeNurbCurve3d& curve);
/// The stored vertices of a line string or shape, in order.
template <class Vertices>
std::vector<ZaGePoint3d> verticesOf(const Vertices* element) {
  std::vector<ZaGePoint3d> points;
  const std::uint32_t n = element->getVerticesCount();
  points.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) points.push_back(element->getVertexAt(i));
  return points;
}
}  // namespace dgncurves

}  // namespace KV_DGN_IMPORT
