// The 2D NURBS curve's single-item edits, done on its 3D curve in z = 0.
#include "curves/ZaGeCurveRecording.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"
#include "geometry/nurbs/ZaGeNurbCurve2dImpl.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"

ZaGeNurbCurve2dImpl& ZaGeNurbCurve2dImpl::setWeightAt(int index, double weight) {
  impl3d().setWeightAt(index, weight);
  return *this;
}

ZaGeNurbCurve2dImpl& ZaGeNurbCurve2dImpl::makeRational(double weight) {
  impl3d().makeRational(weight);
  return *this;
}

ZaGeSplineEnt2dImpl& ZaGeNurbCurve2dImpl::setKnotAt(int index, double value) {
  impl3d().setKnotAt(index, value);
  return *this;
}

ZaGeSplineEnt2dImpl& ZaGeNurbCurve2dImpl::setControlPointAt(int index, const ZaGePoint2d& point) {
  impl3d().setControlPointAt(index, ZaGePoint3d(point.x, point.y, 0.0));
  return *this;
}

bool ZaGeNurbCurve2dImpl::addControlPointAt(double t, const ZaGePoint2d& point, double weight) {
  return impl3d().addControlPointAt(t, ZaGePoint3d(point.x, point.y, 0.0), weight);
}

bool ZaGeNurbCurve2dImpl::deleteControlPointAt(int index) { return impl3d().deleteControlPointAt(index); }

ZaGeNurbCurve2d& ZaGeNurbCurve2d::setWeightAt(int index, double weight) {
  nurbImpl().setWeightAt(index, weight);
  return *this;
}

ZaGeNurbCurve2d& ZaGeNurbCurve2d::makeRational(double weight) {
  ZaGeCurveRecording::recordedEdit<ZaGeReplayCurve2d3dModification>(
      *this, "makeRational", [&] { nurbImpl().makeRational(weight); }, weight);
  return *this;
}

bool ZaGeNurbCurve2d::addControlPointAt(double t, const ZaGePoint2d& point, double weight) {
  return ZaGeCurveRecording::recordedEdit<ZaGeReplayCurve2d3dModification>(
      *this, "addControlPointAt", [&] { return nurbImpl().addControlPointAt(t, point, weight); }, t, point, weight);
}

bool ZaGeNurbCurve2d::deleteControlPointAt(int index) {
  return ZaGeCurveRecording::recordedEdit<ZaGeReplayCurve2d3dModification>(
      *this, "deleteControlPointAt", [&] { return nurbImpl().deleteControlPointAt(index); }, index);
}

bool ZaGeNurbCurve2d::getParamsOfC1Discontinuity(ZaGeDoubleArray& params, const ZaGeTol& tol) const {
  return nurbImpl().curve3d().getParamsOfC1Discontinuity(params, tol);
}

bool ZaGeNurbCurve2d::getParamsOfG1Discontinuity(ZaGeDoubleArray& params, const ZaGeTol& tol) const {
  return nurbImpl().curve3d().getParamsOfG1Discontinuity(params, tol);
}
