// The curve elements' editing questions, forwarded to the protocol
// extension attached to their class.
#include "dgn/elements/curves/ZaDgCurveElementPE.h"

#include "dgn/elements/bspline/ZaDgBSplineElements.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDgCurveElement2dPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgCurveElement3dPE, ZaRxObject)

void zadgInitCurveElementPEClasses() {
  zadgInitBSplineCurvePEClasses();
  ZaDgCurveElement2dPE::rxInit();
  ZaDgCurveElement3dPE::rxInit();
}

void zadgUninitCurveElementPEClasses() {
  ZaDgCurveElement3dPE::rxUninit();
  ZaDgCurveElement2dPE::rxUninit();
  zadgUninitBSplineCurvePEClasses();
}

namespace {
/// Asks the extension of the element's class (or a parent's) with `ask`;
/// eNotImplementedYet without one.
template <class PE, class Element, class Ask>
ZaResult zadgAskCurvePE(const Element* element, Ask&& ask) {
  ZaSmartPtr<PE> pe = PE::cast(element);
  return pe.isNull() ? eNotImplementedYet : ask(*pe);
}
}  // namespace

// ----- 2D -----
ZaResult ZaDgCurveElement2d::getOffsetCurves(double offset, ZaArray<ZaRxObjectPtr>& curves) const {
  return zadgAskCurvePE<ZaDgCurveElement2dPE>(
      this, [&](const ZaDgCurveElement2dPE& pe) { return pe.getOffsetCurves(this, offset, curves); });
}

ZaResult ZaDgCurveElement2d::getSplitCurves(const ZaGeDoubleArray& params, ZaArray<ZaRxObjectPtr>& curves) const {
  return zadgAskCurvePE<ZaDgCurveElement2dPE>(
      this, [&](const ZaDgCurveElement2dPE& pe) { return pe.getSplitCurves(this, params, curves); });
}

ZaResult ZaDgCurveElement2d::getSplitCurves(const ZaGePoint3dArray& points, ZaArray<ZaRxObjectPtr>& curves) const {
  return zadgAskCurvePE<ZaDgCurveElement2dPE>(
      this, [&](const ZaDgCurveElement2dPE& pe) { return pe.getSplitCurves(this, points, curves); });
}

ZaResult ZaDgCurveElement2d::extend(double newParam) {
  return zadgAskCurvePE<ZaDgCurveElement2dPE>(
      this, [&](const ZaDgCurveElement2dPE& pe) { return pe.extend(this, newParam); });
}

ZaResult ZaDgCurveElement2d::extend(bool extendStart, const ZaGePoint3d& toPoint) {
  return zadgAskCurvePE<ZaDgCurveElement2dPE>(
      this, [&](const ZaDgCurveElement2dPE& pe) { return pe.extend(this, extendStart, toPoint); });
}

ZaResult ZaDgCurveElement2d::getSpline(ZaSmartPtr<ZaDgBSplineCurve2d>& spline) const {
  return zadgAskCurvePE<ZaDgCurveElement2dPE>(
      this, [&](const ZaDgCurveElement2dPE& pe) { return pe.getSpline(this, spline); });
}

ZaResult ZaDgCurveElement2d::getClosestPointTo(const ZaGePoint3d& given, ZaGePoint3d& closest, bool extend) const {
  return zadgAskCurvePE<ZaDgCurveElement2dPE>(
      this, [&](const ZaDgCurveElement2dPE& pe) { return pe.getClosestPointTo(this, given, closest, extend); });
}

// ----- 3D -----
ZaResult ZaDgCurveElement3d::getOrthoProjectedCurve(const ZaGePlane& plane,
                                                    ZaSmartPtr<ZaDgCurveElement3d>* projected) const {
  return zadgAskCurvePE<ZaDgCurveElement3dPE>(
      this, [&](const ZaDgCurveElement3dPE& pe) { return pe.getOrthoProjectedCurve(this, plane, projected); });
}

ZaResult ZaDgCurveElement3d::getProjectedCurve(const ZaGePlane& plane, const ZaGeVector3d& direction,
                                               ZaSmartPtr<ZaDgCurveElement3d>* projected) const {
  return zadgAskCurvePE<ZaDgCurveElement3dPE>(this, [&](const ZaDgCurveElement3dPE& pe) {
    return pe.getProjectedCurve(this, plane, direction, projected);
  });
}

ZaResult ZaDgCurveElement3d::getOffsetCurves(double offset, ZaArray<ZaRxObjectPtr>& curves) const {
  return zadgAskCurvePE<ZaDgCurveElement3dPE>(
      this, [&](const ZaDgCurveElement3dPE& pe) { return pe.getOffsetCurves(this, offset, curves); });
}

ZaResult ZaDgCurveElement3d::getOffsetCurvesGivenPlaneNormal(const ZaGeVector3d& normal, double offset,
                                                             ZaArray<ZaRxObjectPtr>& curves) const {
  return zadgAskCurvePE<ZaDgCurveElement3dPE>(this, [&](const ZaDgCurveElement3dPE& pe) {
    return pe.getOffsetCurvesGivenPlaneNormal(this, normal, offset, curves);
  });
}

ZaResult ZaDgCurveElement3d::getSplitCurves(const ZaGeDoubleArray& params, ZaArray<ZaRxObjectPtr>& curves) const {
  return zadgAskCurvePE<ZaDgCurveElement3dPE>(
      this, [&](const ZaDgCurveElement3dPE& pe) { return pe.getSplitCurves(this, params, curves); });
}

ZaResult ZaDgCurveElement3d::getSplitCurves(const ZaGePoint3dArray& points, ZaArray<ZaRxObjectPtr>& curves) const {
  return zadgAskCurvePE<ZaDgCurveElement3dPE>(
      this, [&](const ZaDgCurveElement3dPE& pe) { return pe.getSplitCurves(this, points, curves); });
}

ZaResult ZaDgCurveElement3d::extend(double newParam) {
  return zadgAskCurvePE<ZaDgCurveElement3dPE>(
      this, [&](const ZaDgCurveElement3dPE& pe) { return pe.extend(this, newParam); });
}

ZaResult ZaDgCurveElement3d::extend(bool extendStart, const ZaGePoint3d& toPoint) {
  return zadgAskCurvePE<ZaDgCurveElement3dPE>(
      this, [&](const ZaDgCurveElement3dPE& pe) { return pe.extend(this, extendStart, toPoint); });
}

ZaResult ZaDgCurveElement3d::getSpline(ZaSmartPtr<ZaDgBSplineCurve3d>& spline) const {
  return zadgAskCurvePE<ZaDgCurveElement3dPE>(
      this, [&](const ZaDgCurveElement3dPE& pe) { return pe.getSpline(this, spline); });
}

ZaResult ZaDgCurveElement3d::getClosestPointTo(const ZaGePoint3d& given, ZaGePoint3d& closest, bool extend) const {
  return zadgAskCurvePE<ZaDgCurveElement3dPE>(
      this, [&](const ZaDgCurveElement3dPE& pe) { return pe.getClosestPointTo(this, given, closest, extend); });
}

ZaResult ZaDgCurveElement3d::getClosestPointTo(const ZaGePoint3d& given, const ZaGeVector3d& direction,
                                               ZaGePoint3d& closest, bool extend) const {
  return zadgAskCurvePE<ZaDgCurveElement3dPE>(this, [&](const ZaDgCurveElement3dPE& pe) {
    return pe.getClosestPointTo(this, given, direction, closest, extend);
  });
}
