// The public NURBS curve, the entity slots of its implementation and the
// conversions of light NURBS curves into full ones.
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

#include <cmath>
#include <memory>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/nurbs/ZaGeLightNurbCurve.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"
#include "geometry/nurbs/ZaGeNurbsBuilder.h"
#include "geometry/nurbs/ZaGeLightNurbsUtils.h"
#include "geometry/surfaces/ZaGePlane.h"

// ---- implementation entity slots ---------------------------------------------

bool ZaGeNurbCurve3dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kNurbCurve3d || ZaGeSplineEnt3dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeNurbCurve3dImpl::type() const { return ZaGe::kNurbCurve3d; }

ZaGeEntity3dImpl* ZaGeNurbCurve3dImpl::copy() const { return geHeapNew<ZaGeNurbCurve3dImpl>(*this); }

bool ZaGeNurbCurve3dImpl::isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const ZaGeNurbCurve3dImpl&>(other);
  if (o.m_implFlags.implFlagIs3d != m_implFlags.implFlagIs3d || o.m_periodic != m_periodic ||
      o.m_implFlags.implFlagEvalMode != m_implFlags.implFlagEvalMode) {
    return false;
  }
  current();
  o.current();
  if (!m_interval.isEqualAtLower(o.m_interval) || !m_interval.isEqualAtUpper(o.m_interval)) return false;
  if (m_degree != o.m_degree || m_controlPoints.length() != o.m_controlPoints.length()) return false;
  for (unsigned i = 0; i < m_controlPoints.length(); ++i) {
    if (!m_controlPoints[i].isEqualTo(o.m_controlPoints[i], ZaGeContext::gTol)) return false;
  }
  if (!(m_weights == o.m_weights) || m_knots.length() != o.m_knots.length()) return false;
  for (int i = 0; i < m_knots.length(); ++i) {
    if (std::fabs(m_knots[i] - o.m_knots[i]) > tol.equalPoint()) return false;
  }
  return true;
}

// Minimal: moves the control points, fit points and fit tangents.


ZaGeEntity3d* ZaGeNurbCurve3dImpl::project(const ZaGePlane& plane, const ZaGeVector3d& dir, const ZaGeTol&) const {
  int deg = 0;
  bool rat = false, per = false;
  ZaGeKnotVector k;
  ZaGePoint3dArray pts;
  ZaGeDoubleArray w;
  getDefinitionData(deg, rat, per, k, pts, w);
  ZaGePoint3dArray projected;
  for (const ZaGePoint3d& p : pts) projected.append(p.project(plane, dir));
  auto* curve = new ZaGeNurbCurve3d(deg, k, projected, w, per);
  curve->nurbImpl().setInterval(m_interval);
  return curve;
}

// ---- light curve conversions -------------------------------------------------

ZaGeNurbCurve3d* ZaGeLightNurbCurve::createGeCurve3d(double tol) const {
  auto curve = std::make_unique<ZaGeNurbCurve3d>();
  curve->nurbImpl().set(degree(), knots.ptr, int(knots.count), tol, points.ptr, int(points.count),
                        weights.count > 0 ? weights.ptr : nullptr, false, true, true);
  return curve.release();
}

namespace {

// A full curve from new arrays (copied out of the allocator's blocks).
ZaGeNurbCurve3d* curveFrom(int degree, ZaGeArrayView<double> k, ZaGeArrayView<ZaGePoint3d> p,
                           ZaGeArrayView<double> w, double tol) {
  auto curve = std::make_unique<ZaGeNurbCurve3d>();
  if (p.count > 0) {
    curve->nurbImpl().set(degree, k.ptr, int(k.count), tol, p.ptr, int(p.count), w.count > 0 ? w.ptr : nullptr,
                          false, true, true);
  }
  return curve.release();
}

void release(ZaGeAllocator& alloc, ZaGeArrayView<double> k, ZaGeArrayView<ZaGePoint3d> p, ZaGeArrayView<double> w) {
  alloc.free1(k.ptr);
  alloc.free1(p.ptr);
  alloc.free1(w.ptr);
}

}  // namespace

bool ZaGeLightNurbCurve::splitAt(double t, ZaGeNurbCurve3d*& left, ZaGeNurbCurve3d*& right, double tol) const {
  ZaGeAllocator& alloc = ZaGeAllocator::g_defaultAlloc();
  ZaGeArrayView<double> lk, lw, rk, rw;
  ZaGeArrayView<ZaGePoint3d> lp, rp;
  const bool ok = splitAt(t, lk, lp, lw, rk, rp, rw, alloc, tol);
  const int p = degree();
  try {
    left = curveFrom(p, lk, lp, lw, tol);
    right = curveFrom(p, rk, rp, rw, tol);
  } catch (...) {
    release(alloc, lk, lp, lw);
    release(alloc, rk, rp, rw);
    throw;
  }
  release(alloc, lk, lp, lw);
  release(alloc, rk, rp, rw);
  return ok;
}

bool ZaGeLightNurbCurve::cutInterval(const ZaGeRange& range, ZaGeNurbCurve3d*& out, double tol) const {
  ZaGeAllocator& alloc = ZaGeAllocator::g_defaultAlloc();
  ZaGeArrayView<double> k, w;
  ZaGeArrayView<ZaGePoint3d> p;
  bool whole = false;
  if (!cutInterval(range, k, p, w, alloc, whole, tol)) return false;
  if (whole) {
    out = createGeCurve3d(tol);
    return true;
  }
  try {
    out = curveFrom(degree(), k, p, w, tol);
  } catch (...) {
    release(alloc, k, p, w);
    throw;
  }
  release(alloc, k, p, w);
  return true;
}

void ZaGeLightNurbCurve::borrowFrom(const ZaGeNurbCurve3d& curve) {
  const ZaGeNurbCurve3dImpl& impl = curve.nurbImpl();
  borrowFrom(geConstView(impl.knots().getArray()), geConstView(impl.points()), geConstView(impl.weights()));
}

// ---- public curve ------------------------------------------------------------

ZaGeNurbCurve3dImpl& ZaGeNurbCurve3d::nurbImpl() const { return *static_cast<ZaGeNurbCurve3dImpl*>(m_pImpl); }

ZaGeNurbCurve3d::ZaGeNurbCurve3d() { connectTo(geHeapNew<ZaGeNurbCurve3dImpl>(3)); }

ZaGeNurbCurve3d::ZaGeNurbCurve3d(const ZaGeNurbCurve3d& source) : ZaGeCurve3d() {
  connectTo(geHeapNew<ZaGeNurbCurve3dImpl>(source.nurbImpl()));
}

ZaGeNurbCurve3d::ZaGeNurbCurve3d(int degree, const ZaGeKnotVector& knots, const ZaGePoint3dArray& controlPoints,
                                 bool periodic)
    : ZaGeNurbCurve3d() {
  nurbImpl().set(degree, knots, controlPoints, ZaGeDoubleArray(), periodic, true);
}

ZaGeNurbCurve3d::ZaGeNurbCurve3d(int degree, const ZaGeKnotVector& knots, const ZaGePoint3dArray& controlPoints,
                                 const ZaGeDoubleArray& weights, bool periodic)
    : ZaGeNurbCurve3d() {
  nurbImpl().set(degree, knots, controlPoints, weights, periodic, true);
}

ZaGeNurbCurve3d::ZaGeNurbCurve3d(int degree, const ZaGeKnotVector& knots, const ZaGePoint3d* points,
                                 unsigned numPoints, const double* weights, unsigned numWeights, bool periodic)
    : ZaGeNurbCurve3d() {
  ZaGePoint3dArray pts;
  for (unsigned i = 0; i < numPoints; ++i) pts.append(points[i]);
  ZaGeDoubleArray w;
  if (numWeights != 0) {
    if (numPoints > numWeights) throw ZaError_InvalidIndex();
    for (unsigned i = 0; i < numWeights; ++i) w.append(weights[i]);
  }
  nurbImpl().set(degree, knots, pts, w, periodic, true);
}

ZaGeNurbCurve3d::ZaGeNurbCurve3d(const ZaGePoint3dArray& fitPoints, const ZaGeVector3d& startTangent,
                                 const ZaGeVector3d& endTangent, bool startTangentDefined, bool endTangentDefined,
                                 const ZaGeTol& fitTolerance)
    : ZaGeNurbCurve3d() {
  ZaGeNurbCurve3dImpl& impl = nurbImpl();
  impl.setFitPoints(fitPoints);
  impl.setFitTolerance(fitTolerance);
  impl.m_startTangent = startTangent;
  impl.m_endTangent = endTangent;
  impl.setFitTangentFlags(startTangentDefined, endTangentDefined);
}

ZaGeNurbCurve3d::ZaGeNurbCurve3d(const ZaGePoint3dArray& fitPoints, const ZaGeTol& fitTolerance)
    : ZaGeNurbCurve3d() {
  nurbImpl().setFitPoints(fitPoints);
  nurbImpl().setFitTolerance(fitTolerance);
}

ZaGeNurbCurve3d::ZaGeNurbCurve3d(const ZaGePoint3dArray& fitPoints, const ZaGeVector3dArray& tangents,
                                 const ZaGeTol& tol, bool)
    : ZaGeNurbCurve3d() {
  const int n = int(fitPoints.length());
  if (n < 2) return;
  if (tol.equalPoint() > ZaGeContext::gTol.equalPoint()) GE_ERROR(eNotImplementedYet);
  std::vector<double> u(std::size_t(n), 0.0);
  for (int i = 1; i < n; ++i) u[i] = u[i - 1] + fitPoints[unsigned(i)].distanceTo(fitPoints[unsigned(i - 1)]);
  ZaGeKnotVector k;
  for (int i = 0; i < 4; ++i) k.append(0.0);
  for (int i = 1; i < n - 1; ++i) k.append(u[i]), k.append(u[i]);
  for (int i = 0; i < 4; ++i) k.append(u[n - 1]);
  ZaGePoint3dArray q;
  q.append(fitPoints[0]);
  q.append(fitPoints[0] + tangents[0] * ((u[1] - u[0]) / 3));
  for (int i = 1; i <= n - 2; ++i) {
    q.append(fitPoints[unsigned(i)] - tangents[unsigned(i)] * ((u[i] - u[i - 1]) / 3));
    q.append(fitPoints[unsigned(i)] + tangents[unsigned(i)] * ((u[i + 1] - u[i]) / 3));
  }
  q.append(fitPoints[unsigned(n - 1)] - tangents[unsigned(n - 1)] * ((u[n - 1] - u[n - 2]) / 3));
  q.append(fitPoints[unsigned(n - 1)]);
  nurbImpl().set(3, k, q, ZaGeDoubleArray(), false, true);
}

ZaGeNurbCurve3d::ZaGeNurbCurve3d(const ZaGeLineSeg3d& segment) : ZaGeNurbCurve3d() {
  ZaGeNurbCurve3d* result = nullptr;
  ZaGeNurbsBuilder::createLineSegment3d(segment.startPoint(), segment.endPoint(), result);
  std::unique_ptr<ZaGeNurbCurve3d> owner(result);
  nurbImpl().copyFrom(result->nurbImpl(), true);
}

// Minimal form of setting a curve from an arc: the builder's rational arc.
ZaGeNurbCurve3d::ZaGeNurbCurve3d(const ZaGeEllipArc3d& arc, int segments) : ZaGeNurbCurve3d() {
  int degree = 0;
  bool closed = false;
  ZaGeDoubleArray knots, weights;
  ZaGePoint3dArray points;
  if (!ZaGeNurbsBuilder::createEllipticalArc3d(arc.center(), arc.majorAxis() * arc.majorRadius(),
                                               arc.minorAxis() * arc.minorRadius(), arc.startAng(), arc.endAng(),
                                               degree, knots, points, weights, closed, ZaGeContext::gTol,
                                               segments)) {
    return;
  }
  nurbImpl().set(degree, ZaGeKnotVector(knots, ZaGeKnotVector::globalKnotTolerance), points, weights, false, true);
}

ZaGeNurbCurve3d::ZaGeNurbCurve3d(const ZaGePoint3dArray& fitPoints, const ZaGeVector3d& startTangent,
                                 const ZaGeVector3d& endTangent, bool startTangentDefined, bool endTangentDefined,
                                 ZaGe::ZaGeKnotParameterization knotParam, const ZaGeTol& fitTolerance)
    : ZaGeNurbCurve3d() {
  nurbImpl().setFitData(fitPoints, startTangent, endTangent, knotParam, fitTolerance);
  nurbImpl().setFitTangentFlags(startTangentDefined, endTangentDefined);
}

ZaGeNurbCurve3d& ZaGeNurbCurve3d::operator=(const ZaGeNurbCurve3d& other) {
  if (this == &other) return *this;
  if (m_pImpl->type() == ZaGe::kNurbCurve3d && other.m_pImpl->type() == ZaGe::kNurbCurve3d) {
    nurbImpl() = other.nurbImpl();
  } else {
    ZaGeEntity3d::operator=(other);
  }
  return *this;
}

int ZaGeNurbCurve3d::numFitPoints() const { return nurbImpl().numFitPoints(); }
bool ZaGeNurbCurve3d::getFitPointAt(int i, ZaGePoint3d& p) const { return nurbImpl().getFitPointAt(i, p); }
bool ZaGeNurbCurve3d::getFitTolerance(ZaGeTol& tol) const { return nurbImpl().getFitTolerance(tol); }
bool ZaGeNurbCurve3d::getFitTangents(ZaGeVector3d& start, ZaGeVector3d& end) const {
  return nurbImpl().getFitTangents(start, end);
}
bool ZaGeNurbCurve3d::getFitTangents(ZaGeVector3d& start, ZaGeVector3d& end, bool& startDefined,
                                     bool& endDefined) const {
  return nurbImpl().getFitTangents(start, end, startDefined, endDefined);
}
bool ZaGeNurbCurve3d::getFitKnotParameterization(ZaGe::ZaGeKnotParameterization& knotParam) const {
  return nurbImpl().getFitKnotParameterization(knotParam);
}
bool ZaGeNurbCurve3d::setFitKnotParameterization(ZaGe::ZaGeKnotParameterization knotParam) {
  return nurbImpl().setFitKnotParameterization(knotParam);
}
bool ZaGeNurbCurve3d::setFitTangents(const ZaGeVector3d& start, const ZaGeVector3d& end) {
  return nurbImpl().setFitTangents(start, end);
}
bool ZaGeNurbCurve3d::setFitTangents(const ZaGeVector3d& start, const ZaGeVector3d& end, bool startDefined,
                                     bool endDefined) {
  return nurbImpl().setFitTangents(start, end, startDefined, endDefined);
}
ZaGeNurbCurve3d& ZaGeNurbCurve3d::setFitData(const ZaGePoint3dArray& points, const ZaGeVector3d& start,
                                             const ZaGeVector3d& end, const ZaGeTol& tol) {
  nurbImpl().setFitData(points, start, end, tol);
  return *this;
}
ZaGeNurbCurve3d& ZaGeNurbCurve3d::setFitData(const ZaGeKnotVector& knots, const ZaGePoint3dArray& points,
                                             const ZaGeVector3d& start, const ZaGeVector3d& end, const ZaGeTol& tol,
                                             bool periodic) {
  nurbImpl().setFitData(knots, points, start, end, tol, periodic);
  return *this;
}
ZaGeNurbCurve3d& ZaGeNurbCurve3d::setFitData(const ZaGePoint3dArray& points, const ZaGeVector3d& start,
                                             const ZaGeVector3d& end, ZaGe::ZaGeKnotParameterization knotParam,
                                             const ZaGeTol& tol) {
  nurbImpl().setFitData(points, start, end, knotParam, tol);
  return *this;
}
ZaGeNurbCurve3d& ZaGeNurbCurve3d::setFitData(int degree, const ZaGePoint3dArray& points, const ZaGeTol& tol) {
  nurbImpl().setFitData(degree, points, tol);
  return *this;
}
bool ZaGeNurbCurve3d::hasFitKinks() const { return nurbImpl().hasFitKinks(); }

void ZaGeNurbCurve3d::getDefinitionData(int& degree, bool& rational, bool& periodic, ZaGeKnotVector& knots,
                                        ZaGePoint3dArray& controlPoints, ZaGeDoubleArray& weights) const {
  nurbImpl().getDefinitionData(degree, rational, periodic, knots, controlPoints, weights);
}
int ZaGeNurbCurve3d::numWeights() const { return nurbImpl().numWeights(); }
double ZaGeNurbCurve3d::weightAt(int i) const { return nurbImpl().weightAt(i); }
ZaGeNurbCurve3d& ZaGeNurbCurve3d::set(int degree, const ZaGeKnotVector& knots, const ZaGePoint3dArray& controlPoints,
                                      const ZaGeDoubleArray& weights, bool periodic) {
  nurbImpl().set(degree, knots, controlPoints, weights, periodic, true);
  return *this;
}
ZaGeNurbCurve3d& ZaGeNurbCurve3d::setData(int degree, const ZaGePoint3dArray& controlPoints,
                                          const ZaGeKnotVector& knots, const ZaGeDoubleArray& weights,
                                          const ZaGePoint3dArray& fitPoints, const ZaGeVector3d& start,
                                          const ZaGeVector3d& end, bool startDefined, bool endDefined, bool periodic,
                                          const ZaGeTol& fitTolerance) {
  nurbImpl().setData(degree, controlPoints, knots, weights, fitPoints, start, end, startDefined, endDefined, periodic,
                     fitTolerance);
  return *this;
}
void ZaGeNurbCurve3d::setupCurve(ZaGeNurbCurve3d& curve, int degree, const ZaGeKnotVector& knots,
                                 const ZaGePoint3dArray& points, const ZaGeDoubleArray& weights, bool periodic,
                                 bool reportDiscontinuities) {
  curve.nurbImpl().set(degree, knots, points, weights, periodic, reportDiscontinuities);
}
void ZaGeNurbCurve3d::setKnotTolerance(double tol) { nurbImpl().setKnotTolerance(tol); }
bool ZaGeNurbCurve3d::evalMode() const { return nurbImpl().evalMode(); }
ZaGeNurbCurve3d& ZaGeNurbCurve3d::setEvalMode(bool on) {
  nurbImpl().setEvalMode(on);
  return *this;
}
ZaGeNurbCurve3d& ZaGeNurbCurve3d::makeOpen() {
  nurbImpl().makeOpen();
  return *this;
}
ZaGeNurbCurve3d& ZaGeNurbCurve3d::insertKnot(double t) {
  nurbImpl().insertKnot(t);
  return *this;
}
ZaGeNurbCurve3d& ZaGeNurbCurve3d::addKnot(double t) {
  nurbImpl().addKnot(t);
  return *this;
}
ZaGeNurbCurve3d& ZaGeNurbCurve3d::elevateDegree(int t) {
  nurbImpl().elevateDegree(t);
  return *this;
}
ZaGeNurbCurve3d& ZaGeNurbCurve3d::reverseParam() {
  nurbImpl().reverseParam();
  return *this;
}
ZaGeNurbCurve3d& ZaGeNurbCurve3d::hardTrimByParams(double t0, double t1) {
  nurbImpl().hardTrimByParams(t0, t1);
  return *this;
}
ZaGeNurbCurve3d& ZaGeNurbCurve3d::makeClosedFit() {
  nurbImpl().makeClosed2013();
  return *this;
}
ZaGeNurbCurve3d& ZaGeNurbCurve3d::makeClosed() {
  nurbImpl().makeClosed();
  return *this;
}
ZaGeNurbCurve3d& ZaGeNurbCurve3d::joinWith(const ZaGeNurbCurve3d& other, const ZaGeTol& tol) {
  nurbImpl().joinWith(other.nurbImpl(), tol);
  return *this;
}
ZaGePoint3d ZaGeNurbCurve3d::evalPoint(double t, int) const { return nurbImpl().evalPoint(t); }
double ZaGeNurbCurve3d::evalPointDivider(double t, ZaGePoint3d&, double&, int) const { return t; }
int ZaGeNurbCurve3d::degree() const { return nurbImpl().degree(); }
int ZaGeNurbCurve3d::order() const { return nurbImpl().order(); }
int ZaGeNurbCurve3d::numKnots() const { return nurbImpl().numKnots(); }
const ZaGeKnotVector& ZaGeNurbCurve3d::knots() const { return nurbImpl().knots(); }
int ZaGeNurbCurve3d::numControlPoints() const { return nurbImpl().numControlPoints(); }
bool ZaGeNurbCurve3d::isRational() const { return nurbImpl().isRational(); }
double ZaGeNurbCurve3d::knotAt(int i) const { return nurbImpl().knotAt(i); }
ZaGePoint3d ZaGeNurbCurve3d::controlPointAt(int i) const { return nurbImpl().controlPointAt(i); }
ZaGePoint3d ZaGeNurbCurve3d::startPoint() const { return nurbImpl().startPoint(); }
ZaGePoint3d ZaGeNurbCurve3d::endPoint() const { return nurbImpl().endPoint(); }
double ZaGeNurbCurve3d::startParam() const { return nurbImpl().startParam(); }
double ZaGeNurbCurve3d::endParam() const { return nurbImpl().endParam(); }
