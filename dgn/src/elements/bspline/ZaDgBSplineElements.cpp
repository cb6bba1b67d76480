// The B-spline curve elements and their components: class records, the
// curve questions in normalised parameters, drawing and extents.
#include "dgn/elements/bspline/ZaDgBSplineElements.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

#include "dgn/elements/ZaDgElementDrawing.h"
#include "dgn/elements/ZaDgPolygonTests.h"
#include "dgn/elements/bspline/ZaDgBSplineKnotTools.h"
#include "dgn/registry/ZaDgObjectWithImpl.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/rx/ZaError.h"

namespace {
// Puts element classes over the B-spline records and answers curve questions through the geometry
// curve that curve() supplies. Callers pass parameters scaled to the knot range; toCurve and
// toNormal translate to and from the curve's own. Without a curve the questions mostly return
// eDegenerateGeometry. Fit curves keep fit points and tangents, so their poles must be generated
// before they are read. Edits go to the record, and drawing chooses between a native curve, a
// sampled polygon and a thick polyline. One template body serves 2D and 3D, flattening points in
// 2D.
constexpr double kParamTol = 1e-10;

// Picks the extension class for the dimension, so the shared body can ask for it without knowing
// which curve it belongs to.
template <int Dim>
using ZaDgBSplinePEOf = std::conditional_t<Dim == 2, ZaDgBSplineCurve2dPE, ZaDgBSplineCurve3dPE>;
template <int Dim>
using ZaDgBSplineCurveOf = std::conditional_t<Dim == 2, ZaDgBSplineCurve2d, ZaDgBSplineCurve3d>;

// Points leaving a 2D curve pass through here so that z is exactly zero; 3D points keep theirs.
ZaGePoint3d zadgFlat(const ZaGePoint3d& p, int dim) { return ZaGePoint3d(p.x, p.y, dim == 3 ? p.z : 0.0); }

std::vector<ZaGePoint3d> zadgSamples(const ZaGeNurbCurve3d& c, double deviation) {
  ZaGePoint3dArray samples;
  c.getSamplePoints(c.startParam(), c.endParam(), deviation, samples, nullptr);
  return std::vector<ZaGePoint3d>(samples.begin(), samples.end());
}

// Adds up the legs of the control polygon, a cheap measure of the curve's size that getDistAtParam
// uses to scale its tolerance.
double zadgPolygonLength(const ZaGeNurbCurve3d& c) {
  double length = 0.0;
  for (int i = 1; i < c.numControlPoints(); ++i) length += c.controlPointAt(i - 1).distanceTo(c.controlPointAt(i));
  return length;
}
}  // namespace

// ----- Class records -----
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgBSplineCurve2dPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgBSplineCurve3dPE, ZaRxObject)

void zadgInitBSplineCurvePEClasses() {
  ZaDgBSplineCurve2dPE::rxInit();
  ZaDgBSplineCurve3dPE::rxInit();
}

void zadgUninitBSplineCurvePEClasses() {
  // Classes are taken down in the reverse of the order in which they were set up; the other init
  // and uninit pairs here do the same.
  ZaDgBSplineCurve3dPE::rxUninit();
  ZaDgBSplineCurve2dPE::rxUninit();
}

// The number after the base class is the element type: 21 for poles, 26 for knots, 27 for curves
// and 28 for weights. For poles and curves the next argument is 0 in 2D and 1 in 3D, while knots
// and weights have one class for both. convertDimension tests for type 21 and must change with it.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgBSplinePoles2d, ZaDgElement, 21, 0,
                             (&zadgNewObjectWithImpl<ZaDgBSplinePoles2d, EBSplinePoles2D>))
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgBSplinePoles3d, ZaDgElement, 21, 1,
                             (&zadgNewObjectWithImpl<ZaDgBSplinePoles3d, EBSplinePoles3D>))
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgBSplineKnots, ZaDgElement, 26, 0,
                             (&zadgNewObjectWithImpl<ZaDgBSplineKnots, EBSplineKnots>))
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgBSplineWeights, ZaDgElement, 28, 0,
                             (&zadgNewObjectWithImpl<ZaDgBSplineWeights, EBSplineWeights>))
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgBSplineCurve2d, ZaDgCurveElement2d, 27, 0,
                             (&zadgNewObjectWithImpl<ZaDgBSplineCurve2d, EBSpline2D>))
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgBSplineCurve3d, ZaDgCurveElement3d, 27, 1,
                             (&zadgNewObjectWithImpl<ZaDgBSplineCurve3d, EBSpline3D>))

ZaDgBSplinePoles2d::ZaDgBSplinePoles2d() : ZaDgBSplinePolesBody(new EBSplinePoles2D()) {}
ZaDgBSplinePoles3d::ZaDgBSplinePoles3d() : ZaDgBSplinePolesBody(new EBSplinePoles3D()) {}
ZaDgBSplineKnots::ZaDgBSplineKnots() : ZaDgElement(new EBSplineKnots()) {}
ZaDgBSplineWeights::ZaDgBSplineWeights() : ZaDgElement(new EBSplineWeights()) {}
ZaDgBSplineCurve2d::ZaDgBSplineCurve2d() : ZaDgBSplineCurveBody(new EBSpline2D()) {}
ZaDgBSplineCurve3d::ZaDgBSplineCurve3d() : ZaDgBSplineCurveBody(new EBSpline3D()) {}

void zadgInitBSplinePoleClasses() {
  ZaDgBSplinePoles2d::rxInit();
  ZaDgBSplinePoles3d::rxInit();
}

void zadgInitBSplineCurveClasses() {
  ZaDgBSplineKnots::rxInit();
  ZaDgBSplineCurve2d::rxInit();
  ZaDgBSplineCurve3d::rxInit();
  ZaDgBSplineWeights::rxInit();
}

void zadgUninitBSplineCurveClasses() {
  ZaDgBSplineWeights::rxUninit();
  ZaDgBSplineCurve3d::rxUninit();
  ZaDgBSplineCurve2d::rxUninit();
  ZaDgBSplineKnots::rxUninit();
}

void zadgUninitBSplinePoleClasses() {
  ZaDgBSplinePoles3d::rxUninit();
  ZaDgBSplinePoles2d::rxUninit();
}

// ----- Components -----
template <class Record>
void ZaDgBSplinePolesBody<Record>::setVertexAt(std::uint32_t i, const ZaGePoint3d& p) {
  // The write check comes before the record is touched, here and in the other setters, so a failed
  // check leaves the data as it was.
  assertWriteEnabled(true, true);
  poles()->SetPole(i, p);
}

template <class Record>
void ZaDgBSplinePolesBody<Record>::setVerticesCount(std::uint32_t n) {
  assertWriteEnabled(true, true);
  poles()->SetCount(n);
}

// The member bodies are defined in this source and not in the header, so both forms must be
// instantiated here for other code to link.
template class ZaDgBSplinePolesBody<EBSplinePoles2D>;
template class ZaDgBSplinePolesBody<EBSplinePoles3D>;

void ZaDgBSplineKnots::setKnotAt(std::uint32_t i, double value) {
  assertWriteEnabled(true, true);
  knots()->SetKnot(i, value);
}

void ZaDgBSplineKnots::setKnotsCount(std::uint32_t n) {
  assertWriteEnabled(true, true);
  knots()->SetCount(n);
}

void ZaDgBSplineKnots::createByDefault(bool closed, bool full, std::uint32_t poles, std::uint32_t order) {
  std::vector<double> values;
  // The values are built aside first, so refused arguments throw before the existing knots change.
  if (!EBSplineKnots::createKnotsByDefault(closed, full, poles, order, values)) throw ZaError(eInvalidInput);
  // The count is set first so that each index written by the loop lies inside the new list.
  setKnotsCount(std::uint32_t(values.size()));
  for (std::uint32_t i = 0; i < values.size(); ++i) setKnotAt(i, values[i]);
}

void ZaDgBSplineWeights::setWeightAt(std::uint32_t i, double value) {
  assertWriteEnabled(true, true);
  weights()->SetWeight(i, value);
}

void ZaDgBSplineWeights::setWeightsCount(std::uint32_t n) {
  assertWriteEnabled(true, true);
  weights()->SetCount(n);
}

// ----- Curves: data -----
template <class Base, class Record, int Dim>
double ZaDgBSplineCurveBody<Base, Record, Dim>::toCurve(const ZaGeNurbCurve3d& c, double u) const {
  // Maps 0 to 1 linearly onto the knot range: with knots from 2 to 6, 0.25 becomes 3.
  const ZaGeKnotVector& k = c.knots();
  return k.startParam() + (k.endParam() - k.startParam()) * u;
}

template <class Base, class Record, int Dim>
double ZaDgBSplineCurveBody<Base, Record, Dim>::toNormal(const ZaGeNurbCurve3d& c, double t) const {
  // The inverse of toCurve: with knots from 2 to 6, 3 becomes 0.25. A knot range of zero length
  // gives 0.0 instead of dividing by zero.
  const ZaGeKnotVector& k = c.knots();
  const double span = k.endParam() - k.startParam();
  return span != 0.0 ? (t - k.startParam()) / span : 0.0;
}

template <class Base, class Record, int Dim>
void ZaDgBSplineCurveBody<Base, Record, Dim>::setCurveDisplayFlag(bool on) {
  this->assertWriteEnabled(true, true);
  bspline()->setCurveDisplayFlag(on);
}

template <class Base, class Record, int Dim>
void ZaDgBSplineCurveBody<Base, Record, Dim>::setPolygonDisplayFlag(bool on) {
  this->assertWriteEnabled(true, true);
  bspline()->setPolyDisplayFlag(on);
}

template <class Base, class Record, int Dim>
bool ZaDgBSplineCurveBody<Base, Record, Dim>::isPeriodic() const {
  const ZaGeNurbCurve3d* c = curve();
  double period;
  return c && c->isPeriodic(period);
}

template <class Base, class Record, int Dim>
bool ZaDgBSplineCurveBody<Base, Record, Dim>::isNull() const {
  const ZaGeNurbCurve3d* c = curve();
  // A curve that exists but has no control points counts as null too.
  return !c || c->numControlPoints() == 0;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::generateGeCurve(ZaGeNurbCurve3d& out) const {
  const ZaGeNurbCurve3d* c = curve();
  if (!c) return eDegenerateGeometry;
  // The caller gets a copy, so changing it does not touch the record's curve; on failure out is
  // left alone.
  out = *c;
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::getNurbsData(std::uint32_t& order, bool& rational, bool& closed,
                                                              std::vector<ZaGePoint3d>& poles, ZaGeKnotVector& knots,
                                                              std::vector<double>& weights) const {
  // The three containers are reset before the curve is tested, so a failed call leaves them empty
  // and not filled with old data. The order and the two flags are not written in that case.
  poles.clear();
  weights.clear();
  knots = ZaGeKnotVector(1e-9);
  const ZaGeNurbCurve3d* c = curve();
  if (!c) return eDegenerateGeometry;
  const Record* r = bspline();
  order = std::uint32_t(r->getOrder());
  rational = r->getRationalFlag();
  closed = r->getClosedFlag();
  // With equal counts the poles and weights come from the record as stored. Otherwise the geometry
  // curve's own control points and weights are used, so that the poles match the curve being
  // described.
  if (std::size_t(c->numControlPoints()) == r->poles().size()) {
    for (const ZaGePoint3d& p : r->poles()) poles.push_back(zadgFlat(p, Dim));
    if (rational) weights = r->weights();
  } else {
    for (int i = 0; i < c->numControlPoints(); ++i) poles.push_back(zadgFlat(c->controlPointAt(i), Dim));
    if (rational)
      for (int i = 0; i < c->numWeights(); ++i) weights.push_back(c->weightAt(i));
  }
  // The geometry library's knots are turned back into the DGN form, which depends on the order and
  // the closed flag.
  knots = NURBSTools::convertGeKnotsToDgnKnots(c->knots(), int(order), closed, false);
  return eOk;
}

template <class Base, class Record, int Dim>
ZaGeKnotVector ZaDgBSplineCurveBody<Base, Record, Dim>::getKnots() const {
  const ZaGeNurbCurve3d* c = curve();
  if (!c) return ZaGeKnotVector(1e-9);
  const Record* r = bspline();
  return NURBSTools::convertGeKnotsToDgnKnots(c->knots(), r->getOrder(), r->getClosedFlag(), r->getFitDataFlag());
}

template <class Base, class Record, int Dim>
std::uint32_t ZaDgBSplineCurveBody<Base, Record, Dim>::numControlPoints() const {
  const Record* r = bspline();
  if (!r->initData()) return 0;
  // A fit curve's poles are derived data, so the curve is brought up to date before they are
  // counted; if that fails the count is 0.
  if (r->getFitDataFlag() && !r->updateNurbsCurve()) return 0;
  return std::uint32_t(r->poles().size());
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::getControlPointAt(std::uint32_t i, ZaGePoint3d& point) const {
  const Record* r = bspline();
  if (!r->initData()) return eDegenerateGeometry;
  // Poles of a fit curve are generated first, because the index can only be checked against a
  // finished list.
  if (r->getFitDataFlag())
    if (ZaResult e = r->generateGeCurve(); e != eOk) return e;
  if (i >= r->poles().size()) return eInvalidIndex;
  point = zadgFlat(r->poles()[i], Dim);
  return eOk;
}

template <class Base, class Record, int Dim>
std::uint32_t ZaDgBSplineCurveBody<Base, Record, Dim>::numFitPoints() const {
  const Record* r = bspline();
  return r->getFitDataFlag() && r->initData() ? std::uint32_t(r->fitPoints().size()) : 0;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::getFitPointAt(std::uint32_t i, ZaGePoint3d& point) const {
  const Record* r = bspline();
  // The codes tell the cases apart: eWrongObjectType for a curve without fit data,
  // eDegenerateGeometry when the data cannot be initialised, and eInvalidIndex for a position past
  // the last fit point.
  if (!r->getFitDataFlag()) return eWrongObjectType;
  if (!r->initData()) return eDegenerateGeometry;
  if (i >= r->fitPoints().size()) return eInvalidIndex;
  point = zadgFlat(r->fitPoints()[i], Dim);
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::getFitTangents(ZaGeVector3d& start, ZaGeVector3d& end) const {
  const Record* r = bspline();
  if (!r->getFitDataFlag()) return eWrongObjectType;
  if (!r->initData()) return eDegenerateGeometry;
  start = r->startTangent();
  end = r->endTangent();
  if (Dim == 2) start.z = end.z = 0.0;
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::getFitData(std::vector<ZaGePoint3d>& points, std::uint32_t& order,
                                                            bool& tangentsExist, ZaGeVector3d& start,
                                                            ZaGeVector3d& end, bool& uniform) const {
  // Tangents go into locals first, so a failure returns before any of the caller's arguments
  // change.
  ZaGeVector3d s, e;
  if (ZaResult r = getFitTangents(s, e); r != eOk) return r;
  points.clear();
  for (const ZaGePoint3d& p : bspline()->fitPoints()) points.push_back(zadgFlat(p, Dim));
  // Fit curves are reported as cubic: order 4 is degree 3.
  order = 4;
  // One tangent longer than the tolerance is enough; a zero vector at the other end then stands
  // for no tangent there.
  tangentsExist = !s.isZeroLength(ZaGeContext::gTol) || !e.isZeroLength(ZaGeContext::gTol);
  start = s;
  end = e;
  uniform = !bspline()->getChordLenKnotsFlag();
  return eOk;
}

template <class Base, class Record, int Dim>
double ZaDgBSplineCurveBody<Base, Record, Dim>::weightAt(std::uint32_t i) const {
  // Answers 1.0, the weight with no effect, whenever a weight is unavailable: uninitialised data,
  // a non-rational curve, a failed update or an index past the list. For a fit curve the update
  // takes the place of the rational flag test.
  const Record* r = bspline();
  if (!r->initData()) return 1.0;
  if (r->getFitDataFlag()) {
    if (!r->updateNurbsCurve()) return 1.0;
  } else if (!r->getRationalFlag()) {
    return 1.0;
  }
  return i < r->weights().size() ? r->weights()[i] : 1.0;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::setNurbsData(std::uint32_t order, bool rational, bool closed,
                                                              const std::vector<ZaGePoint3d>& poles,
                                                              const ZaGeKnotVector& knots,
                                                              const std::vector<double>& weights) {
  this->assertWriteEnabled(true, true);
  // A curve of a given order needs at least that many poles, so order 4 with three poles is
  // refused.
  if (order < 2 || order > 26 || poles.size() < order) return eInvalidInput;
  // Weights pair with poles by position, so a rational curve needs exactly one for each; for other
  // curves the argument is ignored.
  if (rational && weights.size() != poles.size()) return eInvalidInput;
  Record* r = bspline();
  const int n = int(poles.size()), k = int(order);
  // Knots pass through two forms: the caller's DGN knots are expanded to the geometry library's
  // full vector, which is then compressed to the form the record stores.
  ZaGeKnotVector full = NURBSTools::convertDgnKnotsToGeKnots(knots, k, n, closed, false);
  ZaGeKnotVector stored = NURBSTools::convertGeKnotsToDgnCompressedKnots(full, k, false, closed);
  std::vector<ZaGePoint3d> flat;
  for (const ZaGePoint3d& p : poles) flat.push_back(zadgFlat(p, Dim));
  // All checks are done by this point, so a refused call leaves the record's data unchanged. The
  // order and flags go in ahead of the poles and knots that belong to them.
  r->setOrder(k);
  r->setRationalFlag(rational);
  r->setClosedFlag(closed);
  r->setData(flat, rational ? weights : std::vector<double>(), stored);
  return eOk;
}

// ----- Curves: questions -----
template <class Base, class Record, int Dim>
ZaDgCurveView ZaDgBSplineCurveBody<Base, Record, Dim>::curveView() const {
  ZaDgCurveView v;
  if (const ZaGeNurbCurve3d* c = curve()) {
    v.kind = ZaDgCurveView::kGeCurve;
    // The view owns a copy of the curve and stays usable after the element's curve changes.
    // Without a curve the default view is returned.
    v.curve.reset(new ZaGeNurbCurve3d(*c));
    v.closed = isClosed();
  }
  return v;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::getStartParam(double& param) const {
  if (!curve()) return eDegenerateGeometry;
  param = 0.0;
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::getEndParam(double& param) const {
  const ZaGeNurbCurve3d* c = curve();
  if (!c) return eDegenerateGeometry;
  // Maps the curve's own end parameter, which gives 1 when it coincides with the last knot
  // parameter, and 0 for a knot range of zero length.
  param = toNormal(*c, c->endParam());
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::getStartPoint(ZaGePoint3d& point) const {
  const ZaGeNurbCurve3d* c = curve();
  if (!c) return eDegenerateGeometry;
  point = zadgFlat(c->evalPoint(c->startParam()), Dim);
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::getEndPoint(ZaGePoint3d& point) const {
  const ZaGeNurbCurve3d* c = curve();
  if (!c) return eDegenerateGeometry;
  point = zadgFlat(c->evalPoint(c->endParam()), Dim);
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::getPointAtParam(double param, ZaGePoint3d& point) const {
  const ZaGeNurbCurve3d* c = curve();
  if (!c) return eDegenerateGeometry;
  const ZaGeKnotVector& k = c->knots();
  if (param < k.startParam() - kParamTol || param > k.endParam() + kParamTol) return eInvalidInput;
  point = zadgFlat(c->evalPoint(toCurve(*c, param)), Dim);
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::getParamAtPoint(const ZaGePoint3d& point, double& param) const {
  const auto* self = static_cast<const ZaDgBSplineCurveOf<Dim>*>(this);
  // A registered extension answers in place of the code below, and its result is returned as it
  // is. The cast to the concrete curve class is needed because the extension takes that type.
  ZaSmartPtr<ZaDgBSplinePEOf<Dim>> pe = ZaDgBSplinePEOf<Dim>::cast(self);
  if (!pe.isNull()) return pe->getParamAtPoint(self, point, param);
  const ZaGeNurbCurve3d* c = curve();
  if (!c) return eDegenerateGeometry;
  const double t = c->paramOf(point, ZaGeContext::gTol);
  param = t;
  if (t < c->startParam() - kParamTol || t > c->endParam() + kParamTol) return eInvalidInput;
  param = toNormal(*c, t);
  // paramOf gives a parameter even for a point off the curve, so the point there is evaluated and
  // compared. In 2D both are flattened first and z does not count. Note that param has already
  // been overwritten when eInvalidInput comes back.
  return zadgFlat(c->evalPoint(t), Dim).isEqualTo(zadgFlat(point, Dim), ZaGeContext::gTol) ? eOk : eInvalidInput;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::getDistAtParam(double param, double& dist) const {
  const ZaGeNurbCurve3d* c = curve();
  if (!c) return eDegenerateGeometry;
  // Parameters outside the curve are moved to the nearer end and not refused: one before the start
  // gives distance 0, and one past the end gives the full length.
  const double p = std::clamp(toCurve(*c, param), c->startParam(), c->endParam());
  // The tolerance grows with the control polygon up to a cap: a polygon 500 long gives 0.0005,
  // while 50000 would give 0.05 and is held to 0.01.
  dist = c->length(c->startParam(), p, std::min(1e-6 * zadgPolygonLength(*c), 0.01));
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::getParamAtDist(double dist, double& param) const {
  const ZaGeNurbCurve3d* c = curve();
  if (!c) return eDegenerateGeometry;
  // Distance is measured from the curve's start, and the parameter found is scaled back to the
  // normalised range.
  param = toNormal(*c, c->paramAtLength(c->startParam(), dist, true, ZaGeContext::gTol.equalPoint()));
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::getFirstDeriv(double param, ZaGeVector3d& deriv) const {
  const ZaGeNurbCurve3d* c = curve();
  if (!c) return eDegenerateGeometry;
  const double p = toCurve(*c, param);
  // The range test runs on the converted parameter, with a small margin so that rounding at either
  // end does not refuse the end itself.
  if (p < c->startParam() - kParamTol || p > c->endParam() + kParamTol) return eInvalidInput;
  ZaGeVector3dArray d;
  c->evalPoint(p, 1, d);
  // The evaluation returns derivatives from the first upwards, so index 0 is the first and
  // getSecondDeriv reads index 1 after asking for two.
  deriv = d[0];
  if (Dim == 2) deriv.z = 0.0;
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::getSecondDeriv(double param, ZaGeVector3d& deriv) const {
  const ZaGeNurbCurve3d* c = curve();
  if (!c) return eDegenerateGeometry;
  const double p = toCurve(*c, param);
  if (p < c->startParam() - kParamTol || p > c->endParam() + kParamTol) return eInvalidInput;
  ZaGeVector3dArray d;
  c->evalPoint(p, 2, d);
  deriv = d[1];
  if (Dim == 2) deriv.z = 0.0;
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::getArea(double& area) const {
  const auto* self = static_cast<const ZaDgBSplineCurveOf<Dim>*>(this);
  ZaSmartPtr<ZaDgBSplinePEOf<Dim>> pe = ZaDgBSplinePEOf<Dim>::cast(self);
  if (!pe.isNull()) return pe->getArea(self, area);
  const ZaGeNurbCurve3d* c = curve();
  if (!c) return eDegenerateGeometry;
  ZaGeExtents3d box;
  for (int i = 0; i < c->numControlPoints(); ++i) box.addPoint(c->controlPointAt(i));
  // The tolerance follows the diagonal of the control points' box: 200 gives 0.02. The floor of
  // 1e-10 keeps it above zero when all points coincide.
  const double t = std::max(1e-4 * box.minPoint().distanceTo(box.maxPoint()), 1e-10);
  return c->area(c->startParam(), c->endParam(), area, ZaGeTol(t, t)) ? eOk : eNotApplicable;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::reverseCurve() {
  this->assertWriteEnabled(true, true);
  Record* r = bspline();
  if (!r->initData()) return eDegenerateGeometry;
  if (r->getFitDataFlag()) {
    std::vector<ZaGePoint3d> fit(r->fitPoints().rbegin(), r->fitPoints().rend());
    // Running the curve backwards swaps the two end tangents and also turns each one round, hence
    // the exchange and the minus signs.
    r->setFit(fit, -r->endTangent(), -r->startTangent());
    return eOk;
  }
  // Poles and weights are reversed together so that each weight stays with its pole; a
  // non-rational curve's empty list stays empty.
  std::vector<ZaGePoint3d> poles(r->poles().rbegin(), r->poles().rend());
  std::vector<double> weights(r->weights().rbegin(), r->weights().rend());
  const int k = r->getOrder(), n = int(poles.size());
  const bool closed = r->getClosedFlag();
  // The reversal works on the full knot vector, since the stored form is compressed; the result is
  // compressed again before it is saved.
  ZaGeKnotVector full = NURBSTools::convertDgnKnotsToGeKnots(r->knots(), k, n, closed, false);
  full.reverse();
  // A closed curve's period runs over [0, 1] again.
  if (closed && full.length() > 1) {
    const double a = full.startParam();
    for (int i = 0; i < full.length(); ++i) full[i] -= a;
  }
  r->setData(poles, weights, NURBSTools::convertGeKnotsToDgnCompressedKnots(full, k, false, closed));
  return eOk;
}

template <class Base, class Record, int Dim>
void ZaDgBSplineCurveBody<Base, Record, Dim>::setHoleFlag(bool hole) {
  this->assertWriteEnabled(true, true);
  this->setHbitFlag(hole);
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::setClosedFlag(bool closed) {
  this->assertWriteEnabled(true, true);
  // An unchanged flag returns early, which matters because a real change on a curve without fit
  // data replaces its knots. Switching to closed and back therefore does not bring the old knots
  // back.
  if (closed == isClosed()) return eOk;
  Record* r = bspline();
  if (!r->initData()) return eDegenerateGeometry;
  r->setClosedFlag(closed);
  if (r->getFitDataFlag()) {
    // A fit curve has no knots of its own to replace; its points and tangents are set again under
    // the new flag.
    r->setFit(r->fitPoints(), r->startTangent(), r->endTangent());
    return eOk;
  }
  // Default knots of the new form: the old ones describe the other.
  r->setData(r->poles(), r->weights(), ZaGeKnotVector(1e-9));
  r->resetSelfIntersectCheck();
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::getZaGeCurve(ZaGeCurve3d*& out) const {
  const ZaGeNurbCurve3d* c = curve();
  if (!c) return eDegenerateGeometry;
  // Ownership passes to the caller, who must delete the curve. On failure out is not assigned.
  out = new ZaGeNurbCurve3d(*c);
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::setFromZaGeCurve(const ZaGeCurve3d& source) {
  // This test guards the static_cast below; other curve kinds are refused, not converted.
  if (!source.isKindOf(ZaGe::kNurbCurve3d)) return eWrongObjectType;
  const auto& nurb = static_cast<const ZaGeNurbCurve3d&>(source);
  int degree;
  bool rational, periodic;
  ZaGeKnotVector knots;
  ZaGePoint3dArray points;
  ZaGeDoubleArray weights;
  nurb.getDefinitionData(degree, rational, periodic, knots, points, weights);
  std::vector<ZaGePoint3d> poles(points.begin(), points.end());
  std::vector<double> w;
  // Weights are passed on only for a rational curve, as setNurbsData then requires one for each
  // pole.
  if (rational) w.assign(weights.begin(), weights.end());
  // Stored knots run over [0, 1].
  ZaGeKnotVector unit(1e-9);
  const double a = knots.startParam(), span = knots.endParam() - knots.startParam();
  // Knots 2, 4, 6 become 0, 0.5, 1. If all knots are equal they become 0, which avoids dividing by
  // zero.
  for (int i = 0; i < knots.length(); ++i) unit.append(span != 0.0 ? (knots[i] - a) / span : 0.0);
  // Order is degree plus one. The result is stored as open even when the source reports itself as
  // periodic.
  return setNurbsData(std::uint32_t(degree + 1), rational, false, poles, unit, w);
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::getSplitCurves(const ZaGeDoubleArray& params,
                                                                ZaArray<ZaRxObjectPtr>& curves) const {
  const ZaGeNurbCurve3d* c = curve();
  if (!c) return eDegenerateGeometry;
  std::vector<double> sorted(params.begin(), params.end());
  // Sorting lets one pass cut pieces off the front of the curve, from start to end; the caller's
  // array is not reordered.
  std::sort(sorted.begin(), sorted.end());
  curves.setLogicalLength(0);
  // Each piece becomes a new element that takes this one's properties and then the portion's
  // geometry. A portion that setFromZaGeCurve refuses is left out of the result, and the call
  // still returns eOk.
  auto emit = [&](const ZaGeCurve3d& portion) {
    ZaSmartPtr<ZaDgBSplineCurveOf<Dim>> made = ZaDgBSplineCurveOf<Dim>::createObject();
    made->setPropertiesFrom(this, true);
    if (made->setFromZaGeCurve(portion) == eOk) curves.append(ZaRxObjectPtr(made.get()));
  };
  // Holds the part of the curve not yet handed out, starting as a copy of the whole. Cutting a 0
  // to 1 curve at 0.25, 0.25 and 0.75 gives three pieces, since the repeat is skipped.
  std::unique_ptr<ZaGeCurve3d> working(new ZaGeNurbCurve3d(*c));
  const double lo = c->startParam(), hi = c->endParam(), tol = c->knots().tolerance();
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const double p = toCurve(*c, sorted[i]);
    // Cuts at or before the start are skipped, as a later one may still fall inside; a cut at the
    // end stops the loop, because the sorted values after it are no smaller.
    if (p < lo + tol) continue;
    if (p > hi - tol) break;
    if (i > 0 && std::fabs(sorted[i] - sorted[i - 1]) <= kParamTol) continue;
    ZaGeCurve3d *first = nullptr, *second = nullptr;
    working->getSplitCurves(p, first, second);
    // Both halves are owned as soon as they are returned, so neither leaks on the early exits or
    // if emit throws.
    std::unique_ptr<ZaGeCurve3d> a(first), b(second);
    if (!a && !b) break;
    if (a && b) {
      emit(*a);
      working = std::move(b);
    } else {
      // With one half returned nothing was really cut off, so the work continues on that half
      // without emitting it.
      working = a ? std::move(a) : std::move(b);
    }
  }
  // The last remainder has no cut after it, so it is emitted here; when no parameter fell inside,
  // this is the whole curve.
  emit(*working);
  return eOk;
}

// Converts the curve element first and then walks its children, adding a converted copy of each to
// the new one. Only poles change class and go through the dimension filer; other children, such as
// knots and weights, keep their class and are plainly copied. Children that cannot be opened are
// skipped.
template <class Base, class Record, int Dim>
ZaDgElementPtr ZaDgBSplineCurveBody<Base, Record, Dim>::convertDimension(ZaRxClass* curveClass,
                                                                       ZaRxClass* polesClass,
                                                                       ZaDg::FilerType filer) const {
  ZaDgElementPtr made = zadgConvertDimension(this, curveClass, filer);
  ZaDgElementIteratorPtr it = this->m_pImpl->createIterator(true, true);
  for (; !it.isNull() && !it->done(); it->step(true, true)) {
    ZaDgElementPtr child = it->item().openObject(ZaDg::kForRead, false);
    if (child.isNull()) continue;
    const bool poles = child->getElementType() == 21;
    ZaDgElementPtr copy =
        zadgConvertDimension(child.get(), poles ? polesClass : child->isA(), poles ? filer : ZaDg::kCopyFiler);
    made->impl()->add(copy.get());
  }
  return made;
}

ZaDgElementPtr ZaDgBSplineCurve2d::convertTo3d() const {
  return convertDimension(ZaDgBSplineCurve3d::desc(), ZaDgBSplinePoles3d::desc(), ZaDg::kTo3dFiler);
}

ZaDgElementPtr ZaDgBSplineCurve3d::convertTo2d() const {
  return convertDimension(ZaDgBSplineCurve2d::desc(), ZaDgBSplinePoles2d::desc(), ZaDg::kTo2dFiler);
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::transformBy(const ZaGeMatrix3d& m) {
  this->assertWriteEnabled(true, true);
  return bspline()->transformBy(m);
}

template <class Base, class Record, int Dim>
ZaResult ZaDgBSplineCurveBody<Base, Record, Dim>::getGeomExtents(ZaGeExtents3d& extents) const {
  const ZaGeNurbCurve3d* c = curve();
  // Without a usable curve a 2D element reports an error, while a 3D one returns eOk and leaves
  // the extents as they were.
  if (!c || c->knots().length() == 0) return Dim == 2 ? eDegenerateGeometry : eOk;
  // Fifteen steps across every span between distinct knots.
  const ZaGeKnotVector& k = c->knots();
  // Only steps between distinct knots are sampled: 0, 0, 0, 1, 1, 1 gives 0 and then 1/15, 2/15
  // and so on up to 1. The box is built from points on the curve, so a bulge between two samples
  // can reach slightly outside it.
  std::vector<double> params{k[0]};
  for (int i = 0; i < k.length(); ++i) {
    const double p = params.back(), next = k[i];
    if (std::fabs(p - next) <= 1e-7) continue;
    for (int j = 1; j <= 15; ++j) params.push_back(p + j * (next - p) / 15);
    params.push_back(next);
  }
  for (double t : params) {
    const ZaGePoint3d p = zadgFlat(c->evalPoint(t), Dim);
    const ZaGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
    // A maximum below the minimum marks an empty box, whose first point must set both corners. A
    // box that already holds something is extended, so extents can be gathered over several
    // elements.
    if (hi.x < lo.x || hi.y < lo.y || hi.z < lo.z)
      extents.set(p, p);
    else
      extents.addPoint(p);
  }
  return eOk;
}

// ----- Curves: drawing -----
template <class Base, class Record, int Dim>
std::uint32_t ZaDgBSplineCurveBody<Base, Record, Dim>::subSetAttributes(ZaGiDrawableTraits* traits) const {
  return Base::subSetAttributes(traits) | (isClosed() ? 0x40u : 0u);
}

template <class Base, class Record, int Dim>
bool ZaDgBSplineCurveBody<Base, Record, Dim>::subWorldDraw(ZaGiWorldDraw* draw) const {
  const ZaGeNurbCurve3d* c = curve();
  if (!c) return true;
  ZaGiSubEntityTraits& traits = draw->subEntityTraits();
  const ZaGiRegenType regen = draw->regenType();
  const bool closed = isClosed();
  // Only closed curves are filled: either fills are shown and the traits carry the 0x8000 flag, or
  // the regeneration type is one of the two that fill regardless.
  const bool filled = closed && ((CDGElementGeneral::getShowFillsFlag(&traits) && (traits.drawFlags() & 0x8000)) ||
                                 regen == kZaGiHideOrShadeCommand || regen == 4);
  const ZaGiFillType previous = traits.fillType();
  if (filled) traits.setFillType(kZaGiFillAlways);
  try {
    // Thickness exists only in 3D and is tested first, so a thick curve takes this branch whether
    // closed or open; drawThick checks the display flag itself.
    if (Dim == 3 && std::fabs(this->general()->thickness()) > 1e-10) {
      drawThick(draw, *c);
    } else if (!getCurveDisplayFlag()) {
      // The curve itself is hidden.
    } else if (!closed) {
      draw->geometry().nurbs(*c);
    } else {
      const ZaGePoint3d start = c->evalPoint(c->startParam());
      // A closed curve is drawn as a polygon of samples, so the fill type set above has an area to
      // act on. The deviation, taken at the start point, decides how many samples there are.
      std::vector<ZaGePoint3d> points =
          zadgSamples(*c, Dgn8::getDeviation(draw, kZaGiMaxDevForCurve, start));
      if (Dim == 2) traits.setDrawFlags(traits.drawFlags() | 0x400000);
      draw->geometry().polygon(std::int32_t(points.size()), points.empty() ? nullptr : points.data());
    }
  } catch (const ZaError&) {
    // A curve the geometry library cannot draw leaves the rest drawn.
  }
  // Reached even after a ZaError, which the handler above swallows, so the caller's fill type is
  // put back for whatever is drawn next.
  if (filled) traits.setFillType(previous);
  // Independent of the curve's own display flag, so a hidden curve can still show its polygon.
  // Curves with fit data do not show one.
  if (getPolygonDisplayFlag() && !hasFitData()) drawControlPolygon(draw);
  return true;
}

template <class Base, class Record, int Dim>
void ZaDgBSplineCurveBody<Base, Record, Dim>::drawThick(ZaGiWorldDraw* draw, const ZaGeNurbCurve3d& c) const {
  // Samples the curve into a polyline and hands it over with an extrusion normal, which is what
  // gives it thickness. Each case where no normal can be found returns without drawing.
  const ZaGePoint3d start = c.evalPoint(c.startParam());
  std::vector<ZaGePoint3d> points = zadgSamples(c, Dgn8::getDeviation(draw, kZaGiMaxDevForCurve, start));
  if (points.size() < 2) return;
  // The extrusion normal: a straight run's turned direction, else the
  // plane's normal; samples off one plane draw nothing.
  std::size_t second = 1;
  while (second < points.size() && points[second].distanceTo(points[0]) <= 1e-10) ++second;
  // All samples coincide, so there is no direction to build a line or a normal from.
  if (second == points.size()) return;
  const ZaGeLine3d line(points[0], points[second]);
  bool straight = true;
  // One sample off the line through the first two distinct points is enough to treat the run as
  // bent.
  for (const ZaGePoint3d& p : points) straight = straight && line.isOn(p);
  ZaGeVector3d normal;
  if (straight) {
    if (!zadgLineThicknessNormal(*this->general(), points[0], points[second], normal)) return;
  } else {
    // A bent run has a single normal only if its samples share a plane, so this test must precede
    // the normal's calculation.
    if (!Dgn8::isPlanarPts(std::uint32_t(points.size()), points.data(), ZaGeContext::gTol.equalPoint())) return;
    if (!zadgLineStringThicknessNormal(*this->general(), points, normal)) return;
  }
  if (!getCurveDisplayFlag()) return;
  ZaGiSubEntityTraits& traits = draw->subEntityTraits();
  traits.setDrawFlags(traits.drawFlags() | 0x400000);
  draw->geometry().polyline(std::int32_t(points.size()), points.data(), &normal, -1);
}

template <class Base, class Record, int Dim>
void ZaDgBSplineCurveBody<Base, Record, Dim>::drawControlPolygon(ZaGiWorldDraw* draw) const {
  const Record* r = bspline();
  if (!r->initData() || r->poles().empty()) return;
  std::vector<ZaGePoint3d> poles;
  for (const ZaGePoint3d& p : r->poles()) poles.push_back(zadgFlat(p, Dim));
  // Each pole is first drawn as a polyline of one point, which marks its position, before the legs
  // joining the poles are drawn as one polyline.
  for (const ZaGePoint3d& p : poles) draw->geometry().polyline(1, &p, nullptr, -1);
  ZaGiSubEntityTraits& traits = draw->subEntityTraits();
  traits.setDrawFlags(traits.drawFlags() | 0x400000);
  draw->geometry().polyline(std::int32_t(poles.size()), poles.data(), nullptr, -1);
}

// As with the poles, these instantiations make the bodies above available to other sources. The
// number must match the record's dimension, because it decides whether z is kept.
template class ZaDgBSplineCurveBody<ZaDgCurveElement2d, EBSpline2D, 2>;
template class ZaDgBSplineCurveBody<ZaDgCurveElement3d, EBSpline3D, 3>;
