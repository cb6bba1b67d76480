// The public 2D polyline: vertices joined by straight segments.
#pragma once

#include "geometry/curves/ZaGeSplineEnt2d.h"

class ZaGePolyline2dImpl;

/// Handle over a ZaGePolyline2dImpl from its pool; every operation forwards
/// to it, see there for failures.
class ZaGePolyline2d : public ZaGeSplineEnt2d {
 public:
  ZaGePolyline2d();
  ZaGePolyline2d(const ZaGePolyline2d& other);
  explicit ZaGePolyline2d(const ZaGePoint2dArray& points);
  ZaGePolyline2d(const ZaGeKnotVector& knots, const ZaGePoint2dArray& points);
  ZaGePolyline2d(const ZaGeCurve2d& curve, double approxEps);
  ZaGePolyline2d& operator=(const ZaGePolyline2d& other);

  int numFitPoints() const;
  ZaGePoint2d fitPointAt(int index) const;
  ZaGePolyline2d& setFitPointAt(int index, const ZaGePoint2d& point);
  ZaGePoint2d evalPointSeg(double param, int& segment) const;
  ZaGePolyline2dImpl& polylineImpl() const;
};
