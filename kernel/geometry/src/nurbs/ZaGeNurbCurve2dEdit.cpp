// The 2D NURBS curve: area, splitting into 2D curves and fit-data edits,
// through the embedded 3D curve.
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeContext.h"
#include "curves/ZaGeCurveRecording.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"
#include "geometry/nurbs/ZaGeNurbCurve2dImpl.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"
#include "geometry/polylines/ZaGePolyline2dImpl.h"

namespace za_ge_nurb2d_edit_detail {

// A zero z keeps the tangent in the plane of the embedded curve.
ZaGeVector3d nurb2dEditLift(const ZaGeVector2d& v) { return ZaGeVector3d(v.x, v.y, 0.0); }

// A 2D NURBS curve of the 3D piece's definition with z dropped; the piece is deleted.
ZaGeCurve2d* nurb2dEditPiece(ZaGeCurve3d* piece) {
  // A missing piece stays missing: null in gives null out, with no error.
  if (!piece) return nullptr;
  if (piece->type() != ZaGe::kNurbCurve3d) {
    delete piece;
    throw ZaError(eNotThatKindOfClass);
  }
  // impl is a reference into piece, so everything needed from it has to be copied into the locals
  // below before piece is deleted.
  const ZaGeNurbCurve3dImpl& impl = static_cast<ZaGeNurbCurve3d*>(piece)->nurbImpl();
  int degree = 0;
  // rational only satisfies the signature of getDefinitionData; the new curve is given the weights
  // array instead.
  bool rational = false, periodic = false;
  ZaGeKnotVector knots(ZaGeKnotVector::globalKnotTolerance);
  ZaGePoint3dArray points;
  ZaGeDoubleArray weights;
  try {
    impl.getDefinitionData(degree, rational, periodic, knots, points, weights);
  } catch (...) {
    delete piece;
    throw;
  }
  delete piece;
  ZaGePoint2dArray flat;
  flat.reserve(points.length());
  for (const ZaGePoint3d& p : points) flat.append(ZaGePoint2d(p.x, p.y));
  // The new curve is built from degree, knots, control points, weights and periodicity alone, so
  // fit data of the 3D piece is not carried over. The caller owns the result.
  return new ZaGeNurbCurve2d(degree, knots, flat, weights, periodic);
}

}  // namespace za_ge_nurb2d_edit_detail

using namespace za_ge_nurb2d_edit_detail;

bool ZaGeNurbCurve2dImpl::area(const ZaGeCurve2d&, double startParam, double endParam, double& value,
                               const ZaGeTol& tol) const {
  // current() comes before isValid(), so that the validity test and the sampling both see the
  // state it leaves behind. An invalid curve returns false and leaves value untouched.
  impl3d().current();
  if (!impl3d().isValid()) return false;
  ZaGePoint2dArray samples;
  // Samples only the stretch between the two parameters, with the point tolerance as the allowed
  // deviation. The area is that of the sampled polyline, so for a curved stretch it is an
  // approximation that depends on tol.
  appendSamplePoints(startParam, endParam, tol.equalPoint(), samples, nullptr);
  value = zagePolylineArea(samples, ZaGeDoubleArray());
  return true;
}

void ZaGeNurbCurve2dImpl::getSplitCurves(double param, ZaGeCurve2d*& piece1, ZaGeCurve2d*& piece2) const {
  // Both outputs are cleared before the split, so they are null rather than stale if the 3D split
  // throws. After a normal return the caller owns whichever pieces are not null.
  piece1 = piece2 = nullptr;
  ZaGeCurve3d *first = nullptr, *second = nullptr;
  impl3d().getSplitCurves(param, first, second);
  try {
    piece1 = nurb2dEditPiece(first);
    first = nullptr;
    piece2 = nurb2dEditPiece(second);
  } catch (...) {
    delete first;
    delete second;
    delete piece1;
    piece1 = nullptr;
    throw;
  }
}

bool ZaGeNurbCurve2dImpl::getFitTangents(ZaGeVector2d& start, ZaGeVector2d& end) const {
  ZaGeVector3d s, e;
  const bool defined = impl3d().getFitTangents(s, e);
  // The outputs are overwritten even when the result is false, so the return value, not the
  // vectors, tells whether the tangents are defined.
  start = ZaGeVector2d(s.x, s.y);
  end = ZaGeVector2d(e.x, e.y);
  return defined;
}

bool ZaGeNurbCurve2dImpl::setFitTangents(const ZaGeVector2d& start, const ZaGeVector2d& end) {
  return impl3d().setFitTangents(nurb2dEditLift(start), nurb2dEditLift(end));
}

bool ZaGeNurbCurve2dImpl::getFitTolerance(ZaGeTol& tol) const { return impl3d().getFitTolerance(tol); }

ZaGeNurbCurve2dImpl& ZaGeNurbCurve2dImpl::setFitTolerance(const ZaGeTol& tol) {
  impl3d().setFitTolerance(tol);
  return *this;
}

ZaGeNurbCurve2dImpl& ZaGeNurbCurve2dImpl::purgeFitData() {
  // As in area(), current() is called first; here that happens while the fit data is still
  // present.
  impl3d().current();
  impl3d().purgeFitData();
  return *this;
}

// The index goes on unchecked, and the bool is the 3D curve's own verdict. Adding and deleting fit
// points follow the same pattern.
bool ZaGeNurbCurve2dImpl::setFitPointAt(int index, const ZaGePoint2d& point) {
  return impl3d().setFitPointAt(index, ZaGePoint3d(point.x, point.y, 0.0));
}

bool ZaGeNurbCurve2dImpl::addFitPointAt(int index, const ZaGePoint2d& point) {
  return impl3d().addFitPointAt(index, ZaGePoint3d(point.x, point.y, 0.0));
}

bool ZaGeNurbCurve2dImpl::deleteFitPointAt(int index) { return impl3d().deleteFitPointAt(index); }

// ---- public handle ---------------------------------------------------------------------

bool ZaGeNurbCurve2d::getFitTangents(ZaGeVector2d& start, ZaGeVector2d& end) const {
  return nurbImpl().getFitTangents(start, end);
}
bool ZaGeNurbCurve2d::setFitTangents(const ZaGeVector2d& start, const ZaGeVector2d& end) {
  // The lambda returns the bool of the edit and recordedEdit hands it back, so the caller sees
  // whether the edit succeeded. The fit point edits below rely on this too.
  return ZaGeCurveRecording::recordedEdit<ZaGeReplaySetFitInfo>(
      *this, "setFitTangents1", [&] { return nurbImpl().setFitTangents(start, end); }, start, end);
}
bool ZaGeNurbCurve2d::getFitTolerance(ZaGeTol& tol) const { return nurbImpl().getFitTolerance(tol); }
ZaGeNurbCurve2d& ZaGeNurbCurve2d::setFitTolerance(const ZaGeTol& tol) {
  // This lambda returns nothing, since the implementation reports no failure; the handle is
  // returned for chaining.
  ZaGeCurveRecording::recordedEdit<ZaGeReplaySetFitInfo>(
      *this, "setFitTolerance", [&] { nurbImpl().setFitTolerance(tol); }, tol);
  return *this;
}
ZaGeNurbCurve2d& ZaGeNurbCurve2d::purgeFitData() {
  // Applied directly to the implementation, without recordedEdit.
  nurbImpl().purgeFitData();
  return *this;
}
bool ZaGeNurbCurve2d::setFitPointAt(int index, const ZaGePoint2d& point) {
  return ZaGeCurveRecording::recordedEdit<ZaGeReplaySetFitInfo>(
      *this, "setFitPointAt", [&] { return nurbImpl().setFitPointAt(index, point); }, index, point);
}
bool ZaGeNurbCurve2d::addFitPointAt(int index, const ZaGePoint2d& point) {
  return ZaGeCurveRecording::recordedEdit<ZaGeReplaySetFitInfo>(
      *this, "addFitPointAt", [&] { return nurbImpl().addFitPointAt(index, point); }, index, point);
}
bool ZaGeNurbCurve2d::deleteFitPointAt(int index) {
  return ZaGeCurveRecording::recordedEdit<ZaGeReplaySetFitInfo>(
      *this, "deleteFitPointAt", [&] { return nurbImpl().deleteFitPointAt(index); }, index);
}
