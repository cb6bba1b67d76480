// The 2D NURBS curve: its operations lifted onto the embedded 3D curve in
// the plane z = 0, and the public handle.
#include "geometry/nurbs/ZaGeNurbCurve2d.h"

#include <vector>

#include "runtime/rx/ZaError.h"
#include "curves/ZaGeCurveRecording.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve2dImpl.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"

namespace za_ge_nurb2d_detail {

// The lift fixes z at 0 and nurb2dDrop discards z without looking at it, so a round trip keeps x
// and y: (3, 4) becomes (3, 4, 0) and returns as (3, 4). This holds only while the embedded curve
// stays in the plane z = 0.
ZaGePoint3d nurb2dLift(const ZaGePoint2d& p) { return ZaGePoint3d(p.x, p.y, 0.0); }
ZaGePoint2d nurb2dDrop(const ZaGePoint3d& p) { return ZaGePoint2d(p.x, p.y); }

// Keeps order and count, so index i in the 2D array and in the lifted array names the same point.
ZaGePoint3dArray nurb2dLiftAll(const ZaGePoint2dArray& points) {
  ZaGePoint3dArray out;
  out.reserve(points.length());
  for (const ZaGePoint2d& p : points) out.append(nurb2dLift(p));
  return out;
}

// The 2D matrix acting on the plane z = 0 of 3D space.
ZaGeMatrix3d nurb2dLiftMatrix(const ZaGeMatrix2d& m) {
  // Only the first two rows are written below, and there only columns 0, 1 and 3. Column 2 and the
  // lower rows keep what the default constructor put there, so the lift relies on that being the
  // identity.
  ZaGeMatrix3d r;
  for (unsigned i = 0; i < 2; ++i) {
    // The third 2D column moves to the fourth 3D column, because column 2 now belongs to z. With 5
    // in m[0][2], r.entry[0][3] becomes 5.
    r.entry[i][0] = m[i][0], r.entry[i][1] = m[i][1], r.entry[i][3] = m[i][2];
  }
  return r;
}

}  // namespace za_ge_nurb2d_detail

using namespace za_ge_nurb2d_detail;

// The constructors that build from a definition, fit points or another kind of curve delegate
// here, so constructorInit has run before they touch the embedded curve.
ZaGeNurbCurve2dImpl::ZaGeNurbCurve2dImpl() { impl3d().constructorInit(2); }

// Does not delegate to the default constructor: the state of the embedded curve comes entirely
// from copying m_curve.
ZaGeNurbCurve2dImpl::ZaGeNurbCurve2dImpl(const ZaGeNurbCurve2dImpl& other)
    : ZaGeSplineEnt2dImpl(other), m_curve(other.m_curve) {}

// Since the delegated constructor has already finished when set runs, an exception from set still
// leads to the destructor being called.
ZaGeNurbCurve2dImpl::ZaGeNurbCurve2dImpl(int degree, const ZaGeKnotVector& knots, const ZaGePoint2dArray& points,
                                         const ZaGeDoubleArray& weights, bool periodic)
    : ZaGeNurbCurve2dImpl() {
  set(degree, knots, points, weights, periodic);
}

ZaGeNurbCurve2dImpl::ZaGeNurbCurve2dImpl(const ZaGePoint2dArray& fitPoints, const ZaGeTol& tol)
    : ZaGeNurbCurve2dImpl() {
  // The tolerance is stored first because setFitPoints takes none as an argument; this way the
  // curve already holds it when the points arrive.
  impl3d().m_fitTolerance = tol;
  impl3d().setFitPoints(nurb2dLiftAll(fitPoints));
}

// Self-assignment does nothing. Otherwise only m_curve is taken over; the base class part, which
// the copy constructor does copy, is not assigned here.
ZaGeNurbCurve2dImpl& ZaGeNurbCurve2dImpl::operator=(const ZaGeNurbCurve2dImpl& other) {
  if (this != &other) m_curve = other.m_curve;
  return *this;
}

ZaGeNurbCurve2dImpl::~ZaGeNurbCurve2dImpl() = default;

ZaGeNurbCurve2dImpl& ZaGeNurbCurve2dImpl::set(int degree, const ZaGeKnotVector& knots, const ZaGePoint2dArray& points,
                                              const ZaGeDoubleArray& weights, bool periodic) {
  // Only the control points need lifting. Degree, knots and weights do not depend on the dimension
  // and pass through unchanged, and an empty weight array is passed on as it is.
  impl3d().set(degree, knots, nurb2dLiftAll(points), weights, periodic, true);
  return *this;
}

ZaGeNurbCurve2dImpl& ZaGeNurbCurve2dImpl::setData(int degree, const ZaGeKnotVector& knots,
                                                  const ZaGePoint2dArray& points, const ZaGeDoubleArray& weights,
                                                  bool periodic, const ZaGePoint2dArray& fitPoints,
                                                  const ZaGeVector2d& startTangent, const ZaGeVector2d& endTangent) {
  set(degree, knots, points, weights, periodic);
  // The fit data is written straight into the fields, after set has established the definition, so
  // it is stored beside the given knots and control points. A start tangent of (0, 0) with an end
  // tangent of (1, 0) gives the flags false and true.
  impl3d().m_fitPoints = nurb2dLiftAll(fitPoints);
  impl3d().m_startTangent = ZaGeVector3d(startTangent.x, startTangent.y, 0.0);
  impl3d().m_endTangent = ZaGeVector3d(endTangent.x, endTangent.y, 0.0);
  // A zero tangent is one that was not given.
  impl3d().setFitTangentFlags(!startTangent.isZeroLength(), !endTangent.isZeroLength());
  return *this;
}

void ZaGeNurbCurve2dImpl::getDefinitionData(int& degree, bool& rational, bool& periodic, ZaGeKnotVector& knots,
                                            ZaGePoint2dArray& points, ZaGeDoubleArray& weights) const {
  ZaGePoint3dArray pts;
  impl3d().getDefinitionData(degree, rational, periodic, knots, pts, weights);
  // The output array is emptied first, so that earlier contents do not end up in front of the
  // control points. appendSamplePoints differs here: it keeps what the caller's array already
  // holds.
  points.setLogicalLength(0);
  for (const ZaGePoint3d& p : pts) points.append(nurb2dDrop(p));
}

// Asks the 3D curve for heldFitPoints, while the getFitData methods ask it for numFitPoints, so
// the two counts come from different queries.
int ZaGeNurbCurve2dImpl::numFitPoints() const { return impl3d().heldFitPoints(); }

bool ZaGeNurbCurve2dImpl::getFitPointAt(int index, ZaGePoint2d& point) const {
  ZaGePoint3d p;
  // The result goes to a local first, so the caller's point stays untouched when the index is
  // refused.
  if (!impl3d().getFitPointAt(index, p)) return false;
  point = nurb2dDrop(p);
  return true;
}

int ZaGeNurbCurve2dImpl::numWeights() const { return impl3d().numWeights(); }
double ZaGeNurbCurve2dImpl::weightAt(int index) const { return impl3d().weightAt(index); }

// This and the next three edits change the embedded curve and return this object for chaining.
// Recording is not done at this level; the public handle wraps these calls for that.
ZaGeNurbCurve2dImpl& ZaGeNurbCurve2dImpl::insertKnot(double t) {
  impl3d().insertKnot(t);
  return *this;
}

ZaGeNurbCurve2dImpl& ZaGeNurbCurve2dImpl::addKnot(double t) {
  impl3d().addKnot(t);
  return *this;
}

ZaGeNurbCurve2dImpl& ZaGeNurbCurve2dImpl::elevateDegree(int t) {
  impl3d().elevateDegree(t);
  return *this;
}

ZaGeNurbCurve2dImpl& ZaGeNurbCurve2dImpl::hardTrimByParams(double t0, double t1) {
  impl3d().hardTrimByParams(t0, t1);
  return *this;
}

// ---- entity and curve slots ----------------------------------------------------------

bool ZaGeNurbCurve2dImpl::isKindOf(ZaGe::EntityId kind) const {
  // Accepts its own kind and leaves the wider kinds to the base class, whereas type() names just
  // the exact one.
  return kind == ZaGe::kNurbCurve2d || ZaGeSplineEnt2dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeNurbCurve2dImpl::type() const { return ZaGe::kNurbCurve2d; }

// Nothing here keeps the new object, so releasing it falls to the caller.
ZaGeEntity2dImpl* ZaGeNurbCurve2dImpl::copy() const { return geHeapNew<ZaGeNurbCurve2dImpl>(*this); }

bool ZaGeNurbCurve2dImpl::isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const {
  // The exact type has to be compared before the static_cast below, which is valid only when other
  // really is a ZaGeNurbCurve2dImpl.
  if (other.type() != type()) return false;
  return impl3d().isEqualTo(static_cast<const ZaGeNurbCurve2dImpl&>(other).impl3d(), tol);
}

ZaGeEntity2dImpl& ZaGeNurbCurve2dImpl::transformBy(const ZaGeMatrix2d& m) {
  // The lifted matrix must map the plane z = 0 onto itself. If it moved points off the plane,
  // nurb2dDrop would lose that part without notice.
  impl3d().transformBy(nurb2dLiftMatrix(m));
  return *this;
}

void ZaGeNurbCurve2dImpl::getInterval(ZaGeInterval& range) const { impl3d().getInterval(range); }

ZaGeCurve2dImpl& ZaGeNurbCurve2dImpl::reverseParam() {
  impl3d().reverseParam();
  return *this;
}

bool ZaGeNurbCurve2dImpl::setInterval(const ZaGeInterval& range) { return impl3d().setInterval(range); }
bool ZaGeNurbCurve2dImpl::isClosed(const ZaGeTol& tol) const { return impl3d().isClosed(tol); }
bool ZaGeNurbCurve2dImpl::isPeriodic(double& period) const { return impl3d().isPeriodic(period); }

double ZaGeNurbCurve2dImpl::length(double fromParam, double toParam, double tol) const {
  // The 3D length serves as the 2D length because z adds nothing: a step of (3, 4, 0) measures 5,
  // just as (3, 4) does.
  return impl3d().length(fromParam, toParam, tol);
}

bool ZaGeNurbCurve2dImpl::hasStartPoint(ZaGePoint2d& p) const {
  ZaGePoint3d q;
  // On false the caller's p keeps its old value; hasEndPoint behaves the same way.
  if (!impl3d().hasStartPoint(q)) return false;
  p = nurb2dDrop(q);
  return true;
}

bool ZaGeNurbCurve2dImpl::hasEndPoint(ZaGePoint2d& p) const {
  ZaGePoint3d q;
  if (!impl3d().hasEndPoint(q)) return false;
  p = nurb2dDrop(q);
  return true;
}

void ZaGeNurbCurve2dImpl::evaluate(double param, int numDeriv, ZaGeVector2d* values) const {
  // With a null array or a negative count nothing is evaluated and nothing is written.
  if (values == nullptr || numDeriv < 0) return;
  const int order = numDeriv;
  // Room for the position and three derivatives without a heap allocation. A numDeriv of 3 uses
  // v[0] to v[3]; a numDeriv of 4 needs five entries and switches to the vector.
  ZaGeVector3d onStack[4];
  std::vector<ZaGeVector3d> onHeap;
  ZaGeVector3d* v = onStack;
  if (order > 3) {
    // The cast comes before the addition so that the largest int value does not overflow when 1 is
    // added.
    onHeap.resize(size_t(order) + 1);
    v = onHeap.data();
  }
  impl3d().evaluate(param, order, v);
  // The loop includes order itself, so the caller's array must hold numDeriv + 1 entries: a
  // numDeriv of 2 writes values[0], values[1] and values[2].
  for (int i = 0; i <= order; ++i) values[i] = ZaGeVector2d(v[i].x, v[i].y);
}

void ZaGeNurbCurve2dImpl::appendSamplePoints(double fromParam, double toParam, double approxEps,
                                             ZaGePoint2dArray& points, ZaGeDoubleArray* params) const {
  ZaGePoint3dArray pts;
  // The params pointer goes to the 3D curve as it is, since parameters are the same in both
  // dimensions; only the points need a detour through a 3D array.
  impl3d().appendSamplePoints(fromParam, toParam, approxEps, pts, params);
  for (const ZaGePoint3d& p : pts) points.append(nurb2dDrop(p));
}

bool ZaGeNurbCurve2dImpl::isRational() const { return impl3d().isRational(); }
int ZaGeNurbCurve2dImpl::degree() const { return impl3d().degree(); }
int ZaGeNurbCurve2dImpl::order() const { return impl3d().order(); }
int ZaGeNurbCurve2dImpl::numKnots() const { return impl3d().numKnots(); }
// Hands on a reference from the embedded curve, so it must not be used after this object is gone,
// and a later edit may change what it shows.
const ZaGeKnotVector& ZaGeNurbCurve2dImpl::knots() const { return impl3d().knots(); }
int ZaGeNurbCurve2dImpl::numControlPoints() const { return impl3d().numControlPoints(); }
double ZaGeNurbCurve2dImpl::startParam() const { return impl3d().startParam(); }
double ZaGeNurbCurve2dImpl::endParam() const { return impl3d().endParam(); }
ZaGePoint2d ZaGeNurbCurve2dImpl::startPoint() const { return nurb2dDrop(impl3d().startPoint()); }
ZaGePoint2d ZaGeNurbCurve2dImpl::endPoint() const { return nurb2dDrop(impl3d().endPoint()); }
bool ZaGeNurbCurve2dImpl::hasFitData() const { return impl3d().hasFitData(); }
double ZaGeNurbCurve2dImpl::knotAt(int index) const { return impl3d().knotAt(index); }
// The index is not checked here; how a bad one is handled is up to the embedded curve.
ZaGePoint2d ZaGeNurbCurve2dImpl::controlPointAt(int index) const { return nurb2dDrop(impl3d().controlPointAt(index)); }

// The 3D method expects a 3D curve as its first argument, so m_curve takes the place of the unused
// 2D one. The lifted point lies in the curve's plane, so distances, and with them the parameter,
// agree with the 2D case.
double ZaGeNurbCurve2dImpl::paramOf(const ZaGeCurve2d&, const ZaGePoint2d& p, const ZaGeTol& tol) const {
  return impl3d().paramOf(m_curve, nurb2dLift(p), tol);
}

double ZaGeNurbCurve2dImpl::paramOf(const ZaGeCurve2d&, const ZaGePoint2d& p, const ZaGeInterval* range,
                                    const ZaGeTol& tol) const {
  return impl3d().paramOf(m_curve, nurb2dLift(p), range, tol);
}

ZaGePoint2d ZaGeNurbCurve2dImpl::closestPointTo(const ZaGeCurve2d&, const ZaGePoint2d& p, const ZaGeTol& tol) const {
  return nurb2dDrop(impl3d().closestPointTo(m_curve, nurb2dLift(p), tol));
}

// The param written by the 3D search needs no conversion, and range is forwarded as given, null
// included.
ZaGePoint2d ZaGeNurbCurve2dImpl::closestPointTo(const ZaGeCurve2d&, const ZaGePoint2d& p, double& param,
                                                const ZaGeInterval* range, const ZaGeTol& tol) const {
  return nurb2dDrop(impl3d().closestPointTo(m_curve, nurb2dLift(p), param, range, tol));
}

void ZaGeNurbCurve2dImpl::convertTo3d(ZaGeCurve3dImpl& target) const {
  // The check protects the static_cast: a target of another kind is rejected before anything in it
  // changes.
  if (target.type() != ZaGe::kNurbCurve3d) throw ZaError(eNotThatKindOfClass);
  auto& nurb = static_cast<ZaGeNurbCurve3dImpl&>(target);
  nurb = impl3d();
  // Set after the assignment, because copying the embedded curve may bring its own flag value
  // along.
  nurb.m_implFlags.implFlagIs3d = true;
}

ZaGeEntity3dImpl* ZaGeNurbCurve2dImpl::convertTo3d() const {
  // The object is held by a raw pointer, so the catch block has to delete it when the conversion
  // throws. On success the caller receives it and must release it.
  auto* target = geHeapNew<ZaGeNurbCurve3dImpl>(3);
  try {
    convertTo3d(*target);
  } catch (...) {
    delete target;
    throw;
  }
  return target;
}

// ---- public handle ---------------------------------------------------------------------

ZaGeNurbCurve2dImpl& ZaGeNurbCurve2d::nurbImpl() const { return *static_cast<ZaGeNurbCurve2dImpl*>(m_pImpl); }
// nurbImpl() casts m_pImpl without a check, so each constructor of this handle has to connect a
// ZaGeNurbCurve2dImpl.
ZaGeNurbCurve2d::ZaGeNurbCurve2d() { connectTo(geHeapNew<ZaGeNurbCurve2dImpl>()); }
// Builds a new implementation from the other one instead of sharing the pointer, so each handle
// has its own implementation object.
ZaGeNurbCurve2d::ZaGeNurbCurve2d(const ZaGeNurbCurve2d& other) : ZaGeSplineEnt2d() {
  connectTo(geHeapNew<ZaGeNurbCurve2dImpl>(other.nurbImpl()));
}
ZaGeNurbCurve2d::ZaGeNurbCurve2d(int degree, const ZaGeKnotVector& knots, const ZaGePoint2dArray& points,
                                 bool periodic) {
  // The empty weight array stands for a curve given without weights.
  connectTo(geHeapNew<ZaGeNurbCurve2dImpl>(degree, knots, points, ZaGeDoubleArray(), periodic));
}
ZaGeNurbCurve2d::ZaGeNurbCurve2d(int degree, const ZaGeKnotVector& knots, const ZaGePoint2dArray& points,
                                 const ZaGeDoubleArray& weights, bool periodic) {
  connectTo(geHeapNew<ZaGeNurbCurve2dImpl>(degree, knots, points, weights, periodic));
}
ZaGeNurbCurve2d::ZaGeNurbCurve2d(const ZaGePoint2dArray& fitPoints, const ZaGeTol& tol) {
  connectTo(geHeapNew<ZaGeNurbCurve2dImpl>(fitPoints, tol));
}
ZaGeNurbCurve2d& ZaGeNurbCurve2d::operator=(const ZaGeNurbCurve2d& other) {
  // Assigns the contents of the implementation, not the pointer, so both handles keep their own
  // objects.
  if (this != &other) nurbImpl() = other.nurbImpl();
  return *this;
}
void ZaGeNurbCurve2d::getDefinitionData(int& degree, bool& rational, bool& periodic, ZaGeKnotVector& knots,
                                        ZaGePoint2dArray& points, ZaGeDoubleArray& weights) const {
  nurbImpl().getDefinitionData(degree, rational, periodic, knots, points, weights);
}
int ZaGeNurbCurve2d::numFitPoints() const { return nurbImpl().numFitPoints(); }
bool ZaGeNurbCurve2d::getFitPointAt(int index, ZaGePoint2d& point) const {
  return nurbImpl().getFitPointAt(index, point);
}
int ZaGeNurbCurve2d::numWeights() const { return nurbImpl().numWeights(); }
double ZaGeNurbCurve2d::weightAt(int index) const { return nurbImpl().weightAt(index); }
ZaGeNurbCurve2d& ZaGeNurbCurve2d::set(int degree, const ZaGeKnotVector& knots, const ZaGePoint2dArray& points,
                                      const ZaGeDoubleArray& weights, bool periodic) {
  // The lambda performs the edit, while the name and the arguments behind it describe the call for
  // replay. When the signature changes, the lambda and the argument list have to change together.
  ZaGeCurveRecording::recordedEdit<ZaGeReplayCurve2d3dModification>(
      *this, "set", [&] { nurbImpl().set(degree, knots, points, weights, periodic); }, degree, knots, points, weights,
      periodic);
  return *this;
}
ZaGeNurbCurve2d& ZaGeNurbCurve2d::setData(int degree, const ZaGeKnotVector& knots, const ZaGePoint2dArray& points,
                                          const ZaGeDoubleArray& weights, bool periodic,
                                          const ZaGePoint2dArray& fitPoints, const ZaGeVector2d& startTangent,
                                          const ZaGeVector2d& endTangent) {
  // Applied directly to the implementation, without recordedEdit.
  nurbImpl().setData(degree, knots, points, weights, periodic, fitPoints, startTangent, endTangent);
  return *this;
}
ZaGeNurbCurve2d& ZaGeNurbCurve2d::insertKnot(double t) {
  ZaGeCurveRecording::recordedEdit<ZaGeReplayCurve2d3dModification>(
      *this, "insertKnot", [&] { nurbImpl().insertKnot(t); }, t);
  return *this;
}
ZaGeNurbCurve2d& ZaGeNurbCurve2d::addKnot(double t) {
  ZaGeCurveRecording::recordedEdit<ZaGeReplayCurve2d3dModification>(
      *this, "addKnot", [&] { nurbImpl().addKnot(t); }, t);
  return *this;
}
ZaGeNurbCurve2d& ZaGeNurbCurve2d::elevateDegree(int t) {
  ZaGeCurveRecording::recordedEdit<ZaGeReplayCurve2d3dModification>(
      *this, "elevateDegree", [&] { nurbImpl().elevateDegree(t); }, t);
  return *this;
}
ZaGeNurbCurve2d& ZaGeNurbCurve2d::hardTrimByParams(double t0, double t1) {
  // Both parameters are listed again after the lambda in the order of the call, so the recorded
  // arguments match those of the edit.
  ZaGeCurveRecording::recordedEdit<ZaGeReplayCurve2d3dModification>(
      *this, "hardTrimByParams", [&] { nurbImpl().hardTrimByParams(t0, t1); }, t0, t1);
  return *this;
}
