// Spline edits of its control form: weights, knots, degree, control points
// added or removed, a point and tangent pulled onto the curve, fit data
// dropped, and closing through the fit data. Each leaves a control-point
// spline (type 1) except the knot and degree edits, which keep the type.
#include "entities/curves/ZaDbSpline.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"

namespace ZaDbSplineModifyDetail {
/// The spline as a control-point spline after an edit of its curve.
void controlForm(ZaDbSplineImpl* r) {
  r->setType(1);
  r->invalidate();
}
}  // namespace ZaDbSplineModifyDetail

void ZaDbSpline::setWeightAt(int index, double weight) {
  assertWriteEnabled();
  splineImpl()->m_curve.setWeightAt(index, weight);
  ZaDbSplineModifyDetail::controlForm(splineImpl());
}

void ZaDbSpline::purgeFitData() {
  assertWriteEnabled();
  auto* curve = static_cast<ZaGeNurbCurve3dImpl*>(ZaGeEntity3dImpl::getImpl(&splineImpl()->m_curve));
  if (curve->purgeFitDataInternal(false)) splineImpl()->setType(1);
}

void ZaDbSpline::insertKnot(double value) {
  assertWriteEnabled();
  splineImpl()->m_curve.insertKnot(value);
  splineImpl()->invalidate();
}

void ZaDbSpline::elevateDegree(int newDegree) {
  assertWriteEnabled();
  ZaGeNurbCurve3d& c = splineImpl()->m_curve;
  if (newDegree > c.degree()) c.elevateDegree(newDegree - c.degree());
  splineImpl()->invalidate();
}

// The planarity cache goes with every change of the control points: a
// point off the plane makes the spline non-planar.
ZaResult ZaDbSpline::insertControlPointAt(double knot, const ZaGePoint3d& point, double weight) {
  assertWriteEnabled();
  if (!splineImpl()->m_curve.addControlPointAt(knot, point, weight)) return eGeneralModelingFailure;
  ZaDbSplineModifyDetail::controlForm(splineImpl());
  return eOk;
}

ZaResult ZaDbSpline::removeControlPointAt(int index) {
  assertWriteEnabled();
  if (!splineImpl()->m_curve.deleteControlPointAt(index)) return eGeneralModelingFailure;
  ZaDbSplineModifyDetail::controlForm(splineImpl());
  return eOk;
}

bool ZaDbSpline::modifyPositionAndTangent(double param, const ZaGePoint3d& point, const ZaGeVector3d* tangent) {
  assertWriteEnabled();
  if (!splineImpl()->m_curve.modifyPositionAndTangent(param, point, tangent)) return false;
  ZaDbSplineModifyDetail::controlForm(splineImpl());
  return true;
}

void zadbSplineMakeClosed(ZaDbSpline* spline) {
  spline->assertWriteEnabled();
  spline->splineImpl()->m_curve.makeClosedFit();
  spline->splineImpl()->invalidate();
}
