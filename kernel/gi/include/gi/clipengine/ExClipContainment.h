// Whether a point lies inside a closed contour and whether one contour lies
// inside another, in the contour's own plane or in XY with a boundary band,
// and the distance between two segments: the predicates every contour
// sorting and polygon clipper of the engine asks.
#pragma once

#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "gi/clipengine/ExClipTypes.h"

namespace ExClip {

/// Two vectors spanning a contour's plane; a point's coordinates are its dot
/// products with them (no origin is subtracted).
struct PolyBasis {
  ZaGeVector3d xAxis{0.0, 0.0, 0.0};
  ZaGeVector3d yAxis{0.0, 0.0, 0.0};
  /// The basis of the contour's plane (zero axes for null).
  void setFor(const PolygonChain* contour);
};

/// Even-odd test in the contour's plane (the contour's own basis when none is
/// given). A point on the boundary may go either way; `tol` is not used.
bool isPointInsidePolygon(const PolygonChain* contour, const ZaGePoint3d& p, const PolyBasis* basis, double tol);
/// In XY: 1 inside, 0 outside, -1 within `tol` of the boundary.
int pointInsidePolygon2d(const PolygonChain& contour, const ZaGePoint3d& p, double tol);
/// Whether more outer contours than holes (flag 0x1) of first..last hold the point.
bool pointInsideChain2d(const PolygonChain* first, const PolygonChain* last, const ZaGePoint3d& p, double tol);
/// The inner contour's interior point lies inside the outer one and its area
/// is not larger (within `areaTol`); `force` recomputes the inner's values.
bool isPolygonInsidePolygon(const PolygonChain& outer, const PolygonChain& inner, const PolyBasis* basis, double tol,
                            double areaTol, bool force);
bool isPolygonInsidePolygon2d(const PolygonChain& outer, const PolygonChain& inner, double tol, double areaTol,
                              bool force);
bool isPolygonInsideChain2d(const PolygonChain* first, const PolygonChain* last, const PolygonChain& inner,
                            double tol, double areaTol, bool force);
/// The squared distance between the segments p0-p1 and q0-q1; below `eps` of
/// a·c − b² they count as parallel.
double closestLineSegsDistance(const ZaGePoint3d& p0, const ZaGePoint3d& p1, const ZaGePoint3d& q0,
                               const ZaGePoint3d& q1, double eps);

}  // namespace ExClip
