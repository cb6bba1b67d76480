// The bounded 3D line segment.
#pragma once

#include "geometry/curves/ZaGeLinearEnt3d.h"

class ZaGePlane;

/// A segment from a start point to an end point; built from two points its
/// parameter runs over [0, 1]. Construction takes the implementation from
/// its pool (ZaError(eOutOfMemory) when exhausted). The two set forms from
/// curves are not implemented (the segment stays unchanged if the error
/// hook returns).
class ZaGeLineSeg3d : public ZaGeLinearEnt3d {
 public:
  ZaGeLineSeg3d();
  ZaGeLineSeg3d(const ZaGeLineSeg3d& other);
  ZaGeLineSeg3d(const ZaGePoint3d& startPoint, const ZaGeVector3d& vector);
  ZaGeLineSeg3d(const ZaGePoint3d& startPoint, const ZaGePoint3d& endPoint);

  ZA_GE_LINEAR_MOTIONS(ZaGeLineSeg3d)
  /// A new segment owned by the caller.
  ZaGeLineSeg3d* copy() const;
  ZaGeLineSeg3d& operator=(const ZaGeLineSeg3d& other);

  ZaGeLineSeg3d& set(const ZaGePoint3d& startPoint, const ZaGeVector3d& vector);
  ZaGeLineSeg3d& set(const ZaGePoint3d& startPoint, const ZaGePoint3d& endPoint);
  ZaGeLineSeg3d& set(const ZaGeCurve3d& curve1, const ZaGeCurve3d& curve2, double& param1,
                     double& param2, bool& success);
  ZaGeLineSeg3d& set(const ZaGeCurve3d& curve, const ZaGePoint3d& point, double& param,
                     bool& success);

  ZaGePoint3d startPoint() const;
  ZaGePoint3d endPoint() const;
  /// The plane through the middle of the segment, normal to it.
  void getBisector(ZaGePlane& plane) const;
  /// The point at the fraction `blendCoeff` from start (0) to end (1).
  ZaGePoint3d baryComb(double blendCoeff) const;
  /// The distance of `point` from the segment's carrier line; 0 at the ends.
  double getDistanceToVector(const ZaGePoint3d& point, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Extends this segment to the end of `segment` when that one is parallel,
  /// starts at this end and reaches beyond it; otherwise nothing changes.
  ZaGeLineSeg3d& joinWith(const ZaGeLineSeg3d& segment, const ZaGeTol& tol = ZaGeContext::gTol);
};
