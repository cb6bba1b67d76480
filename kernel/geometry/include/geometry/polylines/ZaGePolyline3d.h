// The public 3D polyline: vertices joined by straight segments.
#pragma once

#include "geometry/curves/ZaGeSplineEnt3d.h"

class ZaGePolyline3dImpl;

/// Handle over a ZaGePolyline3dImpl taken from its pool (ZaError(eOutOfMemory)
/// when none is had); every operation forwards to it, see there for failures.
class ZaGePolyline3d : public ZaGeSplineEnt3d {
 public:
  ZaGePolyline3d();
  ZaGePolyline3d(const ZaGePolyline3d& other);
  /// A negative count throws ZaError(eInvalidInput).
  ZaGePolyline3d(int count, const ZaGePoint3d* points);
  explicit ZaGePolyline3d(const ZaGePoint3dArray& points);
  ZaGePolyline3d(const ZaGeKnotVector& knots, const ZaGePoint3dArray& points);
  ZaGePolyline3d(const ZaGeCurve3d& curve, double approxEps);
  ZaGePolyline3d& operator=(const ZaGePolyline3d& other);

  int numFitPoints() const;
  ZaGePoint3d fitPointAt(int index) const;
  ZaGePolyline3d& setFitPointAt(int index, const ZaGePoint3d& point);
  /// The point at `param` and the index of the segment that holds it.
  ZaGePoint3d evalPointSeg(double param, int& segment) const;

  ZaGePolyline3dImpl& polylineImpl() const;
};
