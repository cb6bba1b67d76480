// The protocol extensions through which a host gives the curve elements
// their editing questions: closest point, extension, offset, split, the
// curve as a B-spline and (3D) projection. The curve elements forward these questions to the extension
// attached to their run-time class (or a parent's) and answer
// eNotImplementedYet without one; this library attaches none.
#pragma once

#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaResult.h"
#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"

class ZaDgBSplineCurve2d;
class ZaDgBSplineCurve3d;
class ZaDgCurveElement2d;
class ZaDgCurveElement3d;
class ZaGePlane;

/// The editing questions of the 2D curve elements, each given the element
/// first. New elements go into `curves`, owned by the caller. Points are
/// 3D with z 0, as everywhere in the 2D family.
class ZaDgCurveElement2dPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgCurveElement2dPE);
  virtual ZaResult getOffsetCurves(const ZaDgCurveElement2d* curve, double offset,
                                   ZaArray<ZaRxObjectPtr>& curves) const = 0;
  virtual ZaResult getSplitCurves(const ZaDgCurveElement2d* curve, const ZaGeDoubleArray& params,
                                  ZaArray<ZaRxObjectPtr>& curves) const = 0;
  virtual ZaResult getSplitCurves(const ZaDgCurveElement2d* curve, const ZaGePoint3dArray& points,
                                  ZaArray<ZaRxObjectPtr>& curves) const = 0;
  virtual ZaResult extend(ZaDgCurveElement2d* curve, double newParam) const = 0;
  virtual ZaResult extend(ZaDgCurveElement2d* curve, bool extendStart, const ZaGePoint3d& toPoint) const = 0;
  /// The curve as a new B-spline curve element.
  virtual ZaResult getSpline(const ZaDgCurveElement2d* curve, ZaSmartPtr<ZaDgBSplineCurve2d>& spline) const = 0;
  virtual ZaResult getClosestPointTo(const ZaDgCurveElement2d* curve, const ZaGePoint3d& given,
                                     ZaGePoint3d& closest, bool extend) const = 0;
};

/// The editing questions of the 3D curve elements.
class ZaDgCurveElement3dPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgCurveElement3dPE);
  /// The curve projected onto `plane` along its normal, as a new element.
  virtual ZaResult getOrthoProjectedCurve(const ZaDgCurveElement3d* curve, const ZaGePlane& plane,
                                          ZaSmartPtr<ZaDgCurveElement3d>* projected) const = 0;
  virtual ZaResult getProjectedCurve(const ZaDgCurveElement3d* curve, const ZaGePlane& plane,
                                     const ZaGeVector3d& direction,
                                     ZaSmartPtr<ZaDgCurveElement3d>* projected) const = 0;
  virtual ZaResult getOffsetCurves(const ZaDgCurveElement3d* curve, double offset,
                                   ZaArray<ZaRxObjectPtr>& curves) const = 0;
  virtual ZaResult getOffsetCurvesGivenPlaneNormal(const ZaDgCurveElement3d* curve, const ZaGeVector3d& normal,
                                                   double offset, ZaArray<ZaRxObjectPtr>& curves) const = 0;
  virtual ZaResult getSplitCurves(const ZaDgCurveElement3d* curve, const ZaGeDoubleArray& params,
                                  ZaArray<ZaRxObjectPtr>& curves) const = 0;
  virtual ZaResult getSplitCurves(const ZaDgCurveElement3d* curve, const ZaGePoint3dArray& points,
                                  ZaArray<ZaRxObjectPtr>& curves) const = 0;
  virtual ZaResult extend(ZaDgCurveElement3d* curve, double newParam) const = 0;
  virtual ZaResult extend(ZaDgCurveElement3d* curve, bool extendStart, const ZaGePoint3d& toPoint) const = 0;
  virtual ZaResult getSpline(const ZaDgCurveElement3d* curve, ZaSmartPtr<ZaDgBSplineCurve3d>& spline) const = 0;
  virtual ZaResult getClosestPointTo(const ZaDgCurveElement3d* curve, const ZaGePoint3d& given,
                                     ZaGePoint3d& closest, bool extend) const = 0;
  virtual ZaResult getClosestPointTo(const ZaDgCurveElement3d* curve, const ZaGePoint3d& given,
                                     const ZaGeVector3d& direction, ZaGePoint3d& closest, bool extend) const = 0;
};

/// Registration among the module's protocol extensions, and removal.
void zadgInitCurveElementPEClasses();
void zadgUninitCurveElementPEClasses();
