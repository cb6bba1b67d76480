// The intersection graph of a boolean as the geometry library sees it: the
// points, curves and overlap regions found between two bodies' topologies,
// reached through opaque element handles. The solid modeler implements it.
#pragma once

#include "geometry/basics/ZaGeArrayView.h"
#include "geometry/intersect/ZaGeIntersectionElement.h"

class ZaGeCurve2d;
class ZaGeCurve3d;
class ZaGePoint3d;
class ZaGeVector2d;

/// Side 0 is the first input set of the pair being intersected, side 1 the
/// second. Dimensions: 0 point, 1 curve, 2 surface. The graph owns its
/// elements and the curves handed to it (except the inputs' own curves).
class ZaGeIntersectionGraph {
 public:
  virtual ~ZaGeIntersectionGraph() = default;
  virtual ZaGeIntersectionElement* createPointElement() = 0;
  virtual ZaGeIntersectionElement* createCurveElement() = 0;
  virtual ZaGeIntersectionElement* createSurfaceElement() = 0;
  virtual void pointSetSpaceGeom(ZaGeIntersectionElement* point, const ZaGePoint3d& p) = 0;
  /// One value on a curve side, (u, v) on a surface side; the point then has
  /// exactly this one instance on that side.
  virtual void pointSetParamGeom(ZaGeIntersectionElement* point, unsigned side, const double* params) = 0;
  virtual void pointAddIncidentCurve(ZaGeIntersectionElement* point, ZaGeIntersectionElement* curve) = 0;
  virtual void curveSetSpaceGeom(ZaGeIntersectionElement* curve, const ZaGeCurve3d* geom, const ZaGeRange& range,
                                 bool reversed) = 0;
  virtual void curveSetParamGeom(ZaGeIntersectionElement* curve, unsigned side, const ZaGeCurve2d* geom,
                                 const ZaGeRange& range, bool reversed) = 0;
  virtual void curveSetEndpoint(ZaGeIntersectionElement* curve, unsigned end, ZaGeIntersectionElement* point) = 0;
  virtual void surfaceAddBoundaryCurve(ZaGeIntersectionElement* surface, ZaGeIntersectionElement* curve) = 0;
  virtual void elementSetTolerance(ZaGeIntersectionElement* element, double tol) = 0;
  virtual int elementGetDim(const ZaGeIntersectionElement* element) const = 0;
  /// 2 face, 1 edge, 0 vertex, -1 none.
  virtual int elementGetParentDim(const ZaGeIntersectionElement* element, unsigned side) const = 0;
  virtual double elementGetTolerance(const ZaGeIntersectionElement* element) const = 0;
  virtual const ZaGePoint3d* pointGetSpaceGeom(const ZaGeIntersectionElement* point) const = 0;
  /// The point's parameter instances on a side (several on a seam).
  virtual void pointGetParamGeomSet(const ZaGeIntersectionElement* point, unsigned side, const void*& set,
                                    unsigned& count) const = 0;
  /// Writes two values: (u, v), or the curve parameter and an unused one.
  virtual void pointGetParamGeomInst(const void* set, unsigned index, double* out) const = 0;
  virtual void curveGetSpaceGeom(const ZaGeIntersectionElement* curve, const ZaGeCurve3d*& geom, ZaGeRange& range,
                                 bool& reversed) const = 0;
  virtual void curveGetParamGeomSet(const ZaGeIntersectionElement* curve, unsigned side, const void*& set,
                                    unsigned& count) const = 0;
  virtual void curveGetParamGeomInst(const void* set, unsigned index, const ZaGeCurve2d*& geom, ZaGeRange& range,
                                     bool& reversed, ZaGeVector2d& shift) const = 0;
  virtual ZaGeIntersectionElement* curveGetEndpoint(const ZaGeIntersectionElement* curve, unsigned end) const = 0;
  /// out[0]: material on the left of the curve in that side's face, out[1]: on the right.
  virtual void curveGetSidesWithMaterial(const ZaGeIntersectionElement* curve, unsigned side, bool* out) const = 0;
  virtual bool hasSameFaceWithCurrentlyIntersected(unsigned side, const ZaGeIntersectionElement* element) const = 0;
  virtual bool hasIncidentTopoWithCurrentlyIntersected(unsigned side,
                                                       const ZaGeIntersectionElement* element) const = 0;
};
