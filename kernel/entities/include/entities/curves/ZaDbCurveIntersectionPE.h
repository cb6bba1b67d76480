// Intersections of curve entities through the geometry library's
// curve-curve intersection: lines, arcs, circles, ellipses, light, 2D
// and 3D polylines, splines, rays and construction lines.
#pragma once

#include "database/entity/ZaDbEntityIntersectionPE.h"

/// The intersection extension of every `ZaDbCurve`. Both entities must be
/// curves with a geometry curve (`getZaGeCurve`), else eNotImplementedYet.
/// An extended operand is taken as its carrier: a segment or ray as its
/// line, an arc as its circle, an elliptical arc as its ellipse; other
/// curves are not extended. Overlapping stretches add their bounded ends.
/// Points closer than the global point tolerance are added once. A
/// failure of the geometry library gives eGeneralModelingFailure and no
/// points.
class ZaDbCurveIntersectionPE : public ZaDbEntityIntersectionPE {
 public:
  ZaResult intersectWith(const ZaDbEntity* entity, const ZaDbEntity* other, ZaDb::Intersect type,
                         ZaGePoint3dArray& points, ZaGsMarker thisMarker, ZaGsMarker otherMarker) const override;
  /// Both curves are projected orthogonally onto the plane; each crossing
  /// found there is taken back along the plane's normal onto `entity`
  /// (kept on the plane when the normal's line misses it). A curve that
  /// projects to a point meets nothing.
  ZaResult intersectWith(const ZaDbEntity* entity, const ZaDbEntity* other, ZaDb::Intersect type,
                         const ZaGePlane& projPlane, ZaGePoint3dArray& points, ZaGsMarker thisMarker,
                         ZaGsMarker otherMarker) const override;
  /// The crossings of the outlines of the two entities' geometric extents,
  /// seen along the world Z axis on the XY plane. Disjoint boxes add none.
  ZaResult boundingBoxIntersectWith(const ZaDbEntity* entity, const ZaDbEntity* other, ZaDb::Intersect type,
                                    ZaGePoint3dArray& points, ZaGsMarker thisMarker,
                                    ZaGsMarker otherMarker) const override;
  /// The same with the outlines of the extents seen along the plane's
  /// normal, on the plane.
  ZaResult boundingBoxIntersectWith(const ZaDbEntity* entity, const ZaDbEntity* other, ZaDb::Intersect type,
                                    const ZaGePlane& projPlane, ZaGePoint3dArray& points, ZaGsMarker thisMarker,
                                    ZaGsMarker otherMarker) const override;
};

/// Attaches the one instance to the curve class (rxInit) and takes it off
/// again (rxUninit); the entities module calls both.
struct ZaDbCurveIntersectionPEAttachment {
  static void rxInit();
  static void rxUninit();
};
