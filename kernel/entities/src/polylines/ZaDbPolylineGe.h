// Polyline vertex data to and from geometry composite curves, shared by the
// lightweight and the 2D polyline.
#pragma once

#include <vector>

#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/base/ZaResult.h"
#include "runtime/base/ZaSharedPtr.h"

class ZaGeCurve3d;

namespace ZaDbPolylineGeDetail {
/// The piece of a segment from `a` to `b` (plane coordinates at `elevation`
/// of the plane with `normal`): a line segment for a bulge within 1e-10 of
/// zero, else a circular arc turning about the normal or its negation.
ZaSharedPtr<ZaGeCurve3d> segmentPiece(const ZaGePoint2d& a, const ZaGePoint2d& b, double bulge,
                                      double elevation, const ZaGeVector3d& normal);

/// Vertices taken from a planar composite of line segments, circular arcs
/// and 3D polylines.
struct PlineData {
  ZaGeVector3d normal = ZaGeVector3d::kZAxis;
  double elevation = 0.0;
  bool closed = false;
  std::vector<ZaGePoint2d> points;
  std::vector<double> bulges;
};

/// eNotImplementedYet for a 3D polyline, eWrongObjectType for any other
/// kind but a composite, eNonPlanarEntity, eIllegalEntityType for a member
/// of another kind, eInvalidInput for points at different elevations.
ZaResult dataFromCurve(const ZaGeCurve3d& curve, double tol, PlineData& out);
}  // namespace ZaDbPolylineGeDetail
