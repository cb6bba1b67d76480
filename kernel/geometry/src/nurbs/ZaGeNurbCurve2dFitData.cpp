// The 2D NURBS curve's whole-fit-data operations, closing and opening,
// evaluation mode, join and degeneracy, each lifted onto the embedded 3D
// curve.
#include <memory>

#include "geometry/basics/ZaGeContext.h"
#include "curves/ZaGeCurveRecording.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGeNotImplemented.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"
#include "geometry/nurbs/ZaGeNurbCurve2dImpl.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"
#include "geometry/curves/ZaGePointEnt2d.h"
#include "geometry/curves/ZaGePointEnt3d.h"
#include "geometry/polylines/ZaGePolyline2d.h"

namespace za_ge_nurb2d_fitdata_detail {

ZaGePoint3dArray lift(const ZaGePoint2dArray& points) {
  // The appends rely on out starting empty: the first constructor argument has to act as capacity,
  // not as a count of elements, or the lifted points would follow a run of default ones.
  ZaGePoint3dArray out(points.length(), 8);
  for (const ZaGePoint2d& p : points) out.append(ZaGePoint3d(p.x, p.y, 0.0));
  return out;
}

// Overloaded with the array version above, so the setters below can lift points and tangents in
// the same way.
ZaGeVector3d lift(const ZaGeVector2d& v) { return ZaGeVector3d(v.x, v.y, 0.0); }

ZaGeVector2d drop(const ZaGeVector3d& v) { return ZaGeVector2d(v.x, v.y); }

}  // namespace za_ge_nurb2d_fitdata_detail

using namespace za_ge_nurb2d_fitdata_detail;

// Reads the fit data piece by piece from the 3D curve. The result tells only whether there are fit
// points: without any, points is emptied, the tangents and the tolerance are still requested, and
// false is returned.
bool ZaGeNurbCurve2dImpl::getFitData(ZaGePoint2dArray& points, ZaGeTol& tol, bool& tangentsExist,
                                     ZaGeVector2d& start, ZaGeVector2d& end) const {
  const ZaGeNurbCurve3dImpl& c = impl3d();
  const int n = c.numFitPoints();
  // Cleared first, so that the array ends up with exactly n points, whatever the caller passed in.
  points.clear();
  for (int i = 0; i < n; ++i) {
    ZaGePoint3d p;
    c.getFitPointAt(i, p);
    points.append(ZaGePoint2d(p.x, p.y));
  }
  ZaGeVector3d s, e;
  // The bool result is not used here; the overload with the knot parameterization asks for a flag
  // per end instead.
  c.getFitTangents(s, e);
  start = drop(s);
  end = drop(e);
  // Set to true whatever the curve holds. The overload below replaces it with a value taken from
  // the two end flags.
  tangentsExist = true;
  c.getFitTolerance(tol);
  return n > 0;
}

bool ZaGeNurbCurve2dImpl::getFitData(ZaGePoint2dArray& points, ZaGeTol& tol, bool& tangentsExist,
                                     ZaGeVector2d& start, ZaGeVector2d& end,
                                     ZaGe::ZaGeKnotParameterization& kp) const {
  // Leaves before any output is written, so without fit points the caller's variables keep their
  // values. The shorter overload does write to them in that case.
  if (impl3d().numFitPoints() == 0) return false;
  getFitData(points, tol, tangentsExist, start, end);
  ZaGeVector3d s, e;
  bool sd = false, ed = false;
  // Called for the flags sd and ed; the vectors s and e are dropped, because start and end were
  // already filled by the call above.
  impl3d().getFitTangents(s, e, sd, ed);
  // One defined end is enough: sd true and ed false still gives true, so the caller cannot tell
  // from this which end it was.
  tangentsExist = sd || ed;
  impl3d().getFitKnotParameterization(kp);
  return true;
}

// The setFitData overloads differ only in what they pass along. Points and tangents are lifted to
// z = 0, while degree, knots, parameterization and tolerance go to the 3D curve unchanged.
ZaGeNurbCurve2dImpl& ZaGeNurbCurve2dImpl::setFitData(const ZaGePoint2dArray& points, const ZaGeVector2d& start,
                                                     const ZaGeVector2d& end, const ZaGeTol& tol) {
  impl3d().setFitData(lift(points), lift(start), lift(end), tol);
  return *this;
}

ZaGeNurbCurve2dImpl& ZaGeNurbCurve2dImpl::setFitData(const ZaGePoint2dArray& points, const ZaGeVector2d& start,
                                                     const ZaGeVector2d& end, ZaGe::ZaGeKnotParameterization kp,
                                                     const ZaGeTol& tol) {
  impl3d().setFitData(lift(points), lift(start), lift(end), kp, tol);
  return *this;
}

// The caller supplies the knots here, and periodic is handed over in the same call instead of
// being set afterwards.
ZaGeNurbCurve2dImpl& ZaGeNurbCurve2dImpl::setFitData(const ZaGeKnotVector& knots, const ZaGePoint2dArray& points,
                                                     const ZaGeVector2d& start, const ZaGeVector2d& end,
                                                     const ZaGeTol& tol, bool periodic) {
  impl3d().setFitData(knots, lift(points), lift(start), lift(end), tol, periodic);
  return *this;
}

// Takes no tangents, and none are passed to the 3D curve.
ZaGeNurbCurve2dImpl& ZaGeNurbCurve2dImpl::setFitData(int degree, const ZaGePoint2dArray& points, const ZaGeTol& tol) {
  impl3d().setFitData(degree, lift(points), tol);
  return *this;
}

bool ZaGeNurbCurve2dImpl::setFitKnotParameterization(ZaGe::ZaGeKnotParameterization kp) {
  return impl3d().setFitKnotParameterization(kp);
}

// The result and kp come straight from the 3D curve, so what kp holds after false is decided
// there.
bool ZaGeNurbCurve2dImpl::getFitKnotParameterization(ZaGe::ZaGeKnotParameterization& kp) const {
  return impl3d().getFitKnotParameterization(kp);
}

// The embedded curve is changed in place; makePeriodic on the public handle ends up here too.
ZaGeNurbCurve2dImpl& ZaGeNurbCurve2dImpl::makeClosed() {
  impl3d().makeClosed();
  return *this;
}

ZaGeNurbCurve2dImpl& ZaGeNurbCurve2dImpl::makeOpen() {
  impl3d().makeOpen();
  return *this;
}

// The 3D curve has no non-periodic form: reported under its own kind.
ZaGeNurbCurve2dImpl& ZaGeNurbCurve2dImpl::makeNonPeriodic() {
  // The curve is not changed, and the return below is reached only if this call comes back.
  geNotImplemented("makeNonPeriodic", ZaGe::kNurbCurve3d);
  return *this;
}

ZaGeNurbCurve2dImpl& ZaGeNurbCurve2dImpl::setEvalMode(bool on) {
  impl3d().setEvalMode(on);
  return *this;
}

bool ZaGeNurbCurve2dImpl::evalMode() const { return impl3d().evalMode(); }

// Only this curve is extended; other is const and just lends its embedded curve.
ZaGeNurbCurve2dImpl& ZaGeNurbCurve2dImpl::joinWith(const ZaGeNurbCurve2dImpl& other, const ZaGeTol& tol) {
  impl3d().joinWith(other.impl3d(), tol);
  return *this;
}

bool ZaGeNurbCurve2dImpl::isDegenerate(ZaGe::EntityId& degenerateType, const ZaGeTol& tol) const {
  const bool result = impl3d().isDegenerate(degenerateType, tol);
  // Only the point kind is translated to its 2D counterpart. Any other kind goes out exactly as
  // the 3D curve reported it.
  if (degenerateType == ZaGe::kPosition3d) degenerateType = ZaGe::kPosition2d;
  return result;
}

// The 3D point entity becomes a 2D position; the 3D entity is deleted.
bool ZaGeNurbCurve2dImpl::isDegenerate(ZaGeEntity2d*& degenerateEntity, const ZaGeTol& tol) const {
  ZaGeEntity3d* entity3d = nullptr;
  const bool result = impl3d().isDegenerate(entity3d, tol);
  // Takes over the 3D entity right after the call, so it is freed on each way out, including an
  // exception from the allocation below. A null pointer is fine here.
  std::unique_ptr<ZaGeEntity3d> holder(entity3d);
  // Only a point is converted. For no entity, or one of another kind, degenerateEntity keeps the
  // caller's value while the result is still returned, so callers should set it to null
  // beforehand.
  if (entity3d != nullptr && entity3d->type() == ZaGe::kPosition3d) {
    const ZaGePoint3d p = static_cast<const ZaGePointEnt3d*>(entity3d)->point3d();
    // The coordinates were copied into p, so the new entity does not depend on the 3D one that
    // holder is about to free. The caller owns it.
    degenerateEntity = new ZaGePosition2d(p.x, p.y);
  }
  return result;
}

// ---- public handle ----

bool ZaGeNurbCurve2d::getFitData(ZaGePoint2dArray& points, ZaGeTol& tol, bool& tangentsExist, ZaGeVector2d& start,
                                 ZaGeVector2d& end) const {
  return nurbImpl().getFitData(points, tol, tangentsExist, start, end);
}

bool ZaGeNurbCurve2d::getFitData(ZaGePoint2dArray& points, ZaGeTol& tol, bool& tangentsExist, ZaGeVector2d& start,
                                 ZaGeVector2d& end, ZaGe::ZaGeKnotParameterization& kp) const {
  return nurbImpl().getFitData(points, tol, tangentsExist, start, end, kp);
}

ZaGeNurbCurve2d& ZaGeNurbCurve2d::setFitData(const ZaGePoint2dArray& points, const ZaGeVector2d& start,
                                             const ZaGeVector2d& end, const ZaGeTol& tol) {
  // The digit at the end of the recorded name tells the setFitData overloads apart, 1 to 4, each
  // with its own argument list. A new overload needs a name of its own.
  ZaGeCurveRecording::recordedEdit<ZaGeReplaySetFitInfo>(
      *this, "setFitData1", [&] { nurbImpl().setFitData(points, start, end, tol); }, points, start, end, tol);
  return *this;
}

ZaGeNurbCurve2d& ZaGeNurbCurve2d::setFitData(const ZaGePoint2dArray& points, const ZaGeVector2d& start,
                                             const ZaGeVector2d& end, ZaGe::ZaGeKnotParameterization kp,
                                             const ZaGeTol& tol) {
  ZaGeCurveRecording::recordedEdit<ZaGeReplaySetFitInfo>(
      *this, "setFitData2", [&] { nurbImpl().setFitData(points, start, end, kp, tol); }, points, start, end, kp,
      tol);
  return *this;
}

ZaGeNurbCurve2d& ZaGeNurbCurve2d::setFitData(const ZaGeKnotVector& knots, const ZaGePoint2dArray& points,
                                             const ZaGeVector2d& start, const ZaGeVector2d& end, const ZaGeTol& tol,
                                             bool periodic) {
  // The arguments follow the parameter order of this overload, with knots first and periodic last.
  ZaGeCurveRecording::recordedEdit<ZaGeReplaySetFitInfo>(
      *this, "setFitData3", [&] { nurbImpl().setFitData(knots, points, start, end, tol, periodic); }, knots, points,
      start, end, tol, periodic);
  return *this;
}

ZaGeNurbCurve2d& ZaGeNurbCurve2d::setFitData(int degree, const ZaGePoint2dArray& points, const ZaGeTol& tol) {
  ZaGeCurveRecording::recordedEdit<ZaGeReplaySetFitInfo>(
      *this, "setFitData4", [&] { nurbImpl().setFitData(degree, points, tol); }, degree, points, tol);
  return *this;
}

bool ZaGeNurbCurve2d::setFitKnotParameterization(ZaGe::ZaGeKnotParameterization kp) {
  // The bool of the implementation comes back through recordedEdit, so a refusal reaches the
  // caller.
  return ZaGeCurveRecording::recordedEdit<ZaGeReplaySetFitInfo>(
      *this, "setFitKnotParameterization", [&] { return nurbImpl().setFitKnotParameterization(kp); }, kp);
}

bool ZaGeNurbCurve2d::getFitKnotParameterization(ZaGe::ZaGeKnotParameterization& kp) const {
  return nurbImpl().getFitKnotParameterization(kp);
}

ZaGeNurbCurve2d& ZaGeNurbCurve2d::makeClosed() {
  nurbImpl().makeClosed();
  return *this;
}

// Closing and making periodic are the same operation for this curve.
ZaGeNurbCurve2d& ZaGeNurbCurve2d::makePeriodic() { return makeClosed(); }

ZaGeNurbCurve2d& ZaGeNurbCurve2d::makeOpen() {
  nurbImpl().makeOpen();
  return *this;
}

ZaGeNurbCurve2d& ZaGeNurbCurve2d::makeNonPeriodic() {
  nurbImpl().makeNonPeriodic();
  return *this;
}

ZaGeNurbCurve2d& ZaGeNurbCurve2d::setEvalMode(bool on) {
  // Recorded as a curve modification, like the knot edits, and not as a change of fit data.
  ZaGeCurveRecording::recordedEdit<ZaGeReplayCurve2d3dModification>(
      *this, "setEvalMode", [&] { nurbImpl().setEvalMode(on); }, on);
  return *this;
}

bool ZaGeNurbCurve2d::evalMode() const { return nurbImpl().evalMode(); }

ZaGeNurbCurve2d& ZaGeNurbCurve2d::joinWith(const ZaGeNurbCurve2d& other, const ZaGeTol& tol) {
  // Joining has its own replay type and passes null where the other edits pass a name. The other
  // curve is handed over as a public handle, while the edit itself works on the two
  // implementations.
  ZaGeCurveRecording::recordedEdit<ZaGeReplayJoinWith>(
      *this, nullptr, [&] { nurbImpl().joinWith(other.nurbImpl(), tol); }, other, tol);
  return *this;
}

// ---- constructors from other curves and from fit data with tangents ----

ZaGeNurbCurve2dImpl::ZaGeNurbCurve2dImpl(const ZaGeEllipArc2d& arc) : ZaGeNurbCurve2dImpl() {
  const ZaGePoint2d c = arc.center();
  // Both axes are lifted as they stand, so the direction of the sweep survives: a major axis of
  // (1, 0) with a minor axis of (0, -1) becomes (1, 0, 0) and (0, -1, 0). Radii and angles need no
  // change.
  const ZaGeEllipArc3d arc3d(ZaGePoint3d(c.x, c.y, 0.0), lift(arc.majorAxis()), lift(arc.minorAxis()),
                             arc.majorRadius(), arc.minorRadius(), arc.startAng(), arc.endAng());
  impl3d().set(arc3d, 0);
}

ZaGeNurbCurve2dImpl::ZaGeNurbCurve2dImpl(const ZaGeLineSeg2d& segment) : ZaGeNurbCurve2dImpl() {
  ZaGeInterval range;
  segment.getInterval(range);
  // A degree 1 curve with two control points needs 2 + 1 + 1 = 4 knots. Doubling each end makes
  // the curve start and end on the control points and keeps the segment's parameter range: [2, 5]
  // gives 2, 2, 5, 5, with the midpoint at 3.5.
  const double knots[4] = {range.lowerBound(), range.lowerBound(), range.upperBound(), range.upperBound()};
  ZaGePoint2dArray ends;
  ends.append(segment.startPoint());
  ends.append(segment.endPoint());
  set(1, ZaGeKnotVector(4, knots), ends, ZaGeDoubleArray(), false);
}

ZaGeNurbCurve2dImpl::ZaGeNurbCurve2dImpl(const ZaGePolyline2d& polyline, bool periodic) : ZaGeNurbCurve2dImpl() {
  ZaGePoint2dArray vertices;
  // The polyline's fit points are read in index order and become the fit points of the curve. A
  // polyline without any leads to an empty array being passed on.
  for (int i = 0; i < polyline.numFitPoints(); ++i) vertices.append(polyline.fitPointAt(i));
  impl3d().setFitPoints(lift(vertices));
  // Written directly to the field, after the fit points are in place, because setFitPoints has no
  // argument for it.
  impl3d().m_periodic = periodic;
}

ZaGeNurbCurve2dImpl::ZaGeNurbCurve2dImpl(const ZaGePoint2dArray& fitPoints, const ZaGeVector2d& start,
                                         const ZaGeVector2d& end, bool startDefined, bool endDefined,
                                         ZaGe::ZaGeKnotParameterization kp, const ZaGeTol& tol)
    : ZaGeNurbCurve2dImpl() {
  // setFitData has no parameters for the two flags, so they are set afterwards and the caller's
  // choice has the last word. Unlike in setData, a zero tangent is not taken as missing here: with
  // startDefined true it is flagged as defined.
  impl3d().setFitData(lift(fitPoints), lift(start), lift(end), kp, tol);
  impl3d().setFitTangentFlags(startDefined, endDefined);
}

ZaGeNurbCurve2d::ZaGeNurbCurve2d(const ZaGeEllipArc2d& arc) { connectTo(geHeapNew<ZaGeNurbCurve2dImpl>(arc)); }

ZaGeNurbCurve2d::ZaGeNurbCurve2d(const ZaGeLineSeg2d& segment) {
  connectTo(geHeapNew<ZaGeNurbCurve2dImpl>(segment));
}

// The int has no name and is not used; it matters only for choosing this constructor.
ZaGeNurbCurve2d::ZaGeNurbCurve2d(int, const ZaGePolyline2d& polyline, bool periodic) {
  connectTo(geHeapNew<ZaGeNurbCurve2dImpl>(polyline, periodic));
}

ZaGeNurbCurve2d::ZaGeNurbCurve2d(const ZaGePoint2dArray& fitPoints, const ZaGeVector2d& start, const ZaGeVector2d& end,
                                 bool startDefined, bool endDefined, const ZaGeTol& tol) {
  // Same as the constructor below with the parameterization fixed to kChord.
  connectTo(geHeapNew<ZaGeNurbCurve2dImpl>(fitPoints, start, end, startDefined, endDefined, ZaGe::kChord, tol));
}

ZaGeNurbCurve2d::ZaGeNurbCurve2d(const ZaGePoint2dArray& fitPoints, const ZaGeVector2d& start, const ZaGeVector2d& end,
                                 bool startDefined, bool endDefined, ZaGe::ZaGeKnotParameterization kp,
                                 const ZaGeTol& tol) {
  // The caller's parameterization is passed on unchanged, ahead of the tolerance.
  connectTo(geHeapNew<ZaGeNurbCurve2dImpl>(fitPoints, start, end, startDefined, endDefined, kp, tol));
}
