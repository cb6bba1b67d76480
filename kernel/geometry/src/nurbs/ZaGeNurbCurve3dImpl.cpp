// The NURBS curve implementation: data model, validation, the set operations
// and the fit-data setters.
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/nurbs/ZaGeLightNurbsUtils.h"
#include "geometry/basics/ZaGeNotImplemented.h"

using NurbsInput = ZaGeNurbCurve3dImpl::NurbsInput;

namespace {

using Utils = ZaGeLightNurbsUtils;

constexpr int kDefaultValidation = int(0xFFF9FF9F);

// A tangent shorter than gTol counts as zero, and the setters below take a zero tangent to mean
// that none is defined.
bool isZeroVector(const ZaGeVector3d& v) { return v.isZeroLength(ZaGeContext::gTol); }


// Unwraps a closed periodic description (one knot more than points).
void unwrapPeriodic(int p, const double* K, int n, const ZaGePoint3d* P, const double* W, NurbsInput& in) {
  // The last p points are repeated in front, giving n + p points, and the knots are extended by p
  // on both sides to n + 2p + 1. With p = 2, n = 4 and K = 0 1 2 3 4, the points become P2 P3 P0
  // P1 P2 P3 and the knots -2 -1 0 1 2 3 4 5 6, so the domain from k[p] to k[n+p] is still 0 to 4.
  for (int i = n - p; i < n; ++i) in.points.append(P[i]);
  for (int i = 0; i < n; ++i) in.points.append(P[i]);
  if (W != nullptr) {
    for (int i = n - p; i < n; ++i) in.weights.append(W[i]);
    for (int i = 0; i < n; ++i) in.weights.append(W[i]);
  }
  std::vector<double> k(std::size_t(2 * p + n + 1));
  for (int i = 0; i <= n; ++i) k[std::size_t(p + i)] = K[i];
  // The right extension repeats the first p span lengths and the loop below repeats the last p to
  // the left, so the basis functions match across the seam even when the knots are not uniform.
  for (int j = 1; j <= p; ++j) k[std::size_t(p + n + j)] = k[std::size_t(p + n + j - 1)] + (K[j] - K[j - 1]);
  for (int j = 1; j <= p; ++j) k[std::size_t(p - j)] = k[std::size_t(p - j + 1)] - (K[n - j + 1] - K[n - j]);
  in.knots.set(int(k.size()), k.data(), in.knots.tolerance());
}

// One knot per point: the ends repeated order times around K[p .. n-2].
void expandPerPoint(int p, const double* K, int n, NurbsInput& in) {
  // K[1] to K[p-1] are left out. With p = 3, n = 6 and K = 0 1 2 3 4 5 the result is 0 0 0 0 3 4 5
  // 5 5 5, which is 10 knots, the n + p + 1 that the stored form needs.
  std::vector<double> k;
  k.insert(k.end(), std::size_t(p + 1), K[0]);
  for (int i = p; i <= n - 2; ++i) k.push_back(K[i]);
  k.insert(k.end(), std::size_t(p + 1), K[n - 1]);
  in.knots.set(int(k.size()), k.data(), in.knots.tolerance());
}

// Rejects values that no curve can hold: non-finite or huge knots, weights
// and points, and weights that are not positive. Throws ZaError(eInvalidInput)
// with the message of the first bad value.
void checkValues(const NurbsInput& in, int degree) {
  Utils::validateKnots(geConstView(in.knots.getArray()), degree, in.knots.tolerance(), 0x1);
  Utils::validateWeights(geConstView(in.weights), 1e-9, 0x1 | 0x20000);
  validatePoints(geConstView(in.points));
}

}  // namespace

ZaGeNurbCurve3dImpl::ZaGeNurbCurve3dImpl(int dimension) { constructorInit(dimension); }

// The base is default-constructed and receives its state only through the assignment in copyFrom,
// so constructorInit first gives the members defined values.
ZaGeNurbCurve3dImpl::ZaGeNurbCurve3dImpl(const ZaGeNurbCurve3dImpl& source) : ZaGeSplineEnt3dImpl() {
  constructorInit(source.m_implFlags.implFlagIs3d ? 3 : 2);
  copyFrom(source, true);
}

ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::operator=(const ZaGeNurbCurve3dImpl& other) {
  if (this != &other) copyFrom(other, true);
  return *this;
}

ZaGeNurbCurve3dImpl::~ZaGeNurbCurve3dImpl() = default;

void ZaGeNurbCurve3dImpl::constructorInit(int dimension) {
  m_lazyFitData = false;
  // The dimension survives only as implFlagIs3d; control points are 3d points in either case.
  // Values other than 2 and 3 throw before the remaining members are set.
  if (dimension != 2 && dimension != 3) {
    throw ZaErrorByCodeAndMessage(eGeneralModelingFailure, "Error in the code");
  }
  m_periodic = false;
  m_fitKnotParametrization = ZaGe::kChord;
  m_implFlags = ImplFlags{dimension == 3, false, false, false};
  m_validationFlags = 0;
  m_degree = 0;
}

// The domain runs from knot p to knot n, with n the number of control points, which holds for
// unclamped knots too. Degree 3 with 7 points has 11 knots and uses knots 3 and 7. Both accessors
// read the stored arrays directly and need them to be filled.
double ZaGeNurbCurve3dImpl::startKnotParam() const { return m_knots[m_degree]; }

double ZaGeNurbCurve3dImpl::endKnotParam() const { return m_knots[int(m_controlPoints.length())]; }

// Longest side of the axis-aligned box around the control points. An empty curve gives the
// negative value -2e20, which no real extent can equal. Pending fit data is not converted first,
// so such a curve counts as empty.
double ZaGeNurbCurve3dImpl::getExtentsSize() const {
  if (m_controlPoints.isEmpty()) return -2e20;
  ZaGePoint3d lo = m_controlPoints[0], hi = lo;
  for (const ZaGePoint3d& p : m_controlPoints) {
    lo.set(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi.set(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
  }
  return std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
}

void ZaGeNurbCurve3dImpl::validate(int flags) const {
  Utils::validateCurve(geConstView(m_controlPoints), geConstView(m_weights), geConstView(m_knots.getArray()),
                       m_knots.tolerance(), flags);
}

void ZaGeNurbCurve3dImpl::validate() const { validate(kDefaultValidation); }

// m_validationFlags holds the checks still owed, with 0 for none. It is cleared only after
// validate returns, so if that throws, the checks stay owed and the next call runs them again.
void ZaGeNurbCurve3dImpl::lazyValidation() const {
  if (m_validationFlags == 0) return;
  validate(m_validationFlags);
  self().m_validationFlags = 0;
}

void ZaGeNurbCurve3dImpl::purgeNurbsData() {
  // With custom parameterization the knots belong to the fit data, so they and the interval
  // survive the purge. Callers that store fit knots must therefore set the parameterization before
  // they call this.
  if (m_fitKnotParametrization != ZaGe::kCustomParameterization) {
    m_knots.setLogicalLength(0);
    m_interval = ZaGeInterval();
  }
  m_controlPoints.clear();
  m_weights.clear();
  m_validationFlags = 0;
  m_periodic = false;
}

void ZaGeNurbCurve3dImpl::purgeFitData() {
  m_lazyFitData = false;
  clearFitFields();
}

// The fit tolerance and the knot parameterization are kept; only points, parts, tangents and their
// flags are reset.
void ZaGeNurbCurve3dImpl::clearFitFields() {
  m_fitPoints.clear();
  m_fitPart.clear();
  m_startTangent = m_endTangent = ZaGeVector3d();
  m_implFlags.implFlagStartTgDefined = m_implFlags.implFlagEndTgDefined = false;
}

// Empty control points are the sign that the NURBS form is out of date. Setters that change fit
// data purge that form, and the next reader that calls this method has it computed again.
void ZaGeNurbCurve3dImpl::current() const {
  if (hasFitData() && m_controlPoints.isEmpty()) updateNurbsData();
}

bool ZaGeNurbCurve3dImpl::rational() const {
  current();
  return !m_weights.isEmpty();
}

// ---- fit data ----------------------------------------------------------------

bool ZaGeNurbCurve3dImpl::getFitPointAt(int i, ZaGePoint3d& p) const {
  if (i < 0 || i >= numFitPoints()) return false;
  p = m_fitPoints[unsigned(i)];
  return true;
}

bool ZaGeNurbCurve3dImpl::getFitKnotParameterization(ZaGe::ZaGeKnotParameterization& out) const {
  out = m_fitKnotParametrization;
  return true;
}

// The outputs are filled even when the result is false; true means that at least one of the two
// tangents is defined. The overload below tells which.
bool ZaGeNurbCurve3dImpl::getFitTangents(ZaGeVector3d& start, ZaGeVector3d& end) const {
  fitCurrent();
  start = m_startTangent;
  end = m_endTangent;
  return m_implFlags.implFlagStartTgDefined || m_implFlags.implFlagEndTgDefined;
}

bool ZaGeNurbCurve3dImpl::getFitTangents(ZaGeVector3d& start, ZaGeVector3d& end, bool& startDefined,
                                         bool& endDefined) const {
  fitCurrent();
  startDefined = m_implFlags.implFlagStartTgDefined;
  endDefined = m_implFlags.implFlagEndTgDefined;
  return getFitTangents(start, end);
}

bool ZaGeNurbCurve3dImpl::getFitTolerance(ZaGeTol& tol) const {
  fitCurrent();
  tol = m_fitTolerance;
  return hasFitData();
}

void ZaGeNurbCurve3dImpl::setFitPoints(const ZaGePoint3dArray& points) {
  m_fitPoints.clear();
  for (unsigned i = 0; i < points.length(); ++i) {
    // Each point is compared with the last one kept, not with its neighbour in the input. For A A
    // B B with custom knots, the second A removes knot 1 + 3 = 4, and the second B removes knot 2
    // + 3 = 5, which was number 6 before the first removal.
    if (!m_fitPoints.isEmpty() && points[i].isEqualTo(m_fitPoints.last(), ZaGeContext::gTol)) {
      // Fit point i owns fit knot i + 3: a dropped point drops its knot (at
      // its index after the knots already dropped).
      if (m_fitKnotParametrization == ZaGe::kCustomParameterization && !m_knots.isEmpty()) {
        m_knots.removeAt(int(m_fitPoints.length()) + 3);
      }
      continue;
    }
    m_fitPoints.append(points[i]);
  }
}

ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::setFitData(const ZaGePoint3dArray& points, const ZaGeVector3d& start,
                                                     const ZaGeVector3d& end, const ZaGeTol& tol) {
  // The old NURBS form is dropped first so that current() rebuilds it from the new data. Unless
  // the parameterization is custom this also empties the knots, and setFitPoints then has none to
  // remove for duplicate points.
  purgeNurbsData();
  setFitPoints(points);
  m_startTangent = start;
  m_endTangent = end;
  m_fitTolerance = tol;
  m_implFlags.implFlagStartTgDefined = !isZeroVector(start);
  m_implFlags.implFlagEndTgDefined = !isZeroVector(end);
  m_fitPart.clear();
  return *this;
}

ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::setFitData(const ZaGeKnotVector& knots, const ZaGePoint3dArray& points,
                                                     const ZaGeVector3d& start, const ZaGeVector3d& end,
                                                     const ZaGeTol& tol, bool periodic) {
  // Fit knots number points + 6, so 4 points need 10 knots. The count is tested on the points as
  // given, before setFitPoints drops duplicates together with their knots.
  if (knots.length() != int(points.length()) + 6) {
    GE_ERROR(eInvalidInput);
    return *this;
  }
  m_knots = knots;
  // This must come before the delegated call: its purge would otherwise empty the knots just
  // stored, and setFitPoints would not remove the knots of dropped points.
  m_fitKnotParametrization = ZaGe::kCustomParameterization;
  setFitData(points, start, end, tol);
  // The purge inside the delegated call resets m_periodic, so the caller's value can only be
  // stored afterwards.
  m_periodic = periodic;
  return *this;
}

// The first argument is ignored. Tangents and their flags stay as they were, unlike in the
// overloads that take tangents.
ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::setFitData(int, const ZaGePoint3dArray& points, const ZaGeTol& tol) {
  purgeNurbsData();
  setFitPoints(points);
  m_fitTolerance = tol;
  m_fitPart.clear();
  return *this;
}

ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::setFitData(const ZaGePoint3dArray& points, const ZaGeVector3d& start,
                                                     const ZaGeVector3d& end, ZaGe::ZaGeKnotParameterization param,
                                                     const ZaGeTol& tol) {
  setFitData(points, start, end, tol);
  // The fit points must be in place by now, because setFitKnotParameterization returns without
  // storing anything when the curve has no fit data.
  setFitKnotParameterization(param);
  return *this;
}

bool ZaGeNurbCurve3dImpl::setFitKnotParameterization(ZaGe::ZaGeKnotParameterization param) {
  m_fitPart.clear();
  if (!hasFitData()) return false;
  // Custom parameterization takes over the knots of the present NURBS form, so that form is
  // computed before it is dropped. The new value is then stored ahead of the purge, which keeps
  // the knots only when it finds custom parameterization.
  if (param == ZaGe::kCustomParameterization) current();
  m_fitKnotParametrization = ZaGe::ZaGeKnotParameterization(int(param) & 0x3F);
  purgeNurbsData();
  return true;
}

bool ZaGeNurbCurve3dImpl::setFitTangents(const ZaGeVector3d& start, const ZaGeVector3d& end) {
  return setFitTangents(start, end, !isZeroVector(start), !isZeroVector(end));
}

// Minimal form: stores the tangents and flags of a fit-data curve and drops
// the NURBS form computed from the old ones.
bool ZaGeNurbCurve3dImpl::setFitTangents(const ZaGeVector3d& start, const ZaGeVector3d& end, bool startDefined,
                                         bool endDefined) {
  if (!hasFitData()) return false;
  m_startTangent = start;
  m_endTangent = end;
  setFitTangentFlags(startDefined, endDefined);
  purgeNurbsData();
  return true;
}

void ZaGeNurbCurve3dImpl::setFitTangentFlags(bool startDefined, bool endDefined) {
  m_implFlags.implFlagStartTgDefined = startDefined;
  m_implFlags.implFlagEndTgDefined = endDefined;
}

// ---- NURBS data --------------------------------------------------------------

bool ZaGeNurbCurve3dImpl::checkKnotVectorSet(int degree, int knotCount, const ZaGePoint3dArray& points,
                                             const ZaGeDoubleArray& weights, bool periodic) const {
  // With degree 3 and 7 points, 11 knots (the full vector) or 7 (one per point) are accepted, and
  // 8 only for a periodic curve. Without points the knot count is not judged here; prepareRawData
  // rejects knots that come without points.
  const int n = int(points.length());
  if (n == 0) return weights.isEmpty();
  const bool countOk = knotCount == n + degree + 1 || knotCount == n || (periodic && knotCount == n + 1);
  return countOk && (weights.isEmpty() || int(weights.length()) == n);
}

ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::set(int degree, const ZaGeKnotVector& knots,
                                              const ZaGePoint3dArray& points, const ZaGeDoubleArray& weights,
                                              bool periodic, bool reportDiscontinuities) {
  if (!checkKnotVectorSet(degree, knots.length(), points, weights, periodic)) {
    GE_ERROR(eInvalidInput);
    return *this;
  }
  return set(degree, knots.getPtr(), knots.length(), knots.tolerance(), points.getPtr(), int(points.length()),
             weights.isEmpty() ? nullptr : weights.getPtr(), periodic, true, reportDiscontinuities);
}

namespace {

// Builds the stored form of the raw input: unwrapped, expanded or as given.
// False (nothing reported yet) when the knot count fits none of the forms.
bool buildInput(int p, const double* knots, int numKnots, const ZaGePoint3d* points, int n, const double* weights,
                bool periodic, NurbsInput& in) {
  // This form is tested first because for degree 0 the count n + 1 also equals n + p + 1; a
  // periodic input is then unwrapped. A null weight pointer leaves in.weights empty, which marks
  // the curve as non-rational.
  if (periodic && numKnots == n + 1) {
    unwrapPeriodic(p, knots, n, points, weights, in);
    return true;
  }
  if (numKnots == n) {
    expandPerPoint(p, knots, n, in);
  } else if (numKnots == n + p + 1) {
    in.knots.set(numKnots, knots, in.knots.tolerance());
  } else {
    return false;
  }
  for (int i = 0; i < n; ++i) in.points.append(points[i]);
  if (weights != nullptr) {
    for (int i = 0; i < n; ++i) in.weights.append(weights[i]);
  }
  return true;
}

// Only a strict drop between neighbours counts, so repeated knots pass.
bool knotsDecrease(const double* knots, int numKnots) {
  return numKnots > 1 &&
         std::adjacent_find(knots, knots + numKnots, std::greater<double>()) != knots + numKnots;
}

}  // namespace

// Every check runs on copies before anything of this curve changes: a bad
// spline fails alone and leaves the curve as it was.
bool ZaGeNurbCurve3dImpl::prepareRawData(int degree, const double* knots, int numKnots, const ZaGePoint3d* points,
                                         int numPoints, const double* weights, bool periodic,
                                         bool reportDiscontinuities, NurbsInput& in) const {
  // No points and no knots is valid input: it returns true with `in` still empty, and set then
  // empties the curve. Bad structure is reported through GE_ERROR and false, while bad values make
  // checkValues throw.
  if (degree < 0 || (numPoints == 0 && numKnots > 0) || knotsDecrease(knots, numKnots)) {
    GE_ERROR(eInvalidInput);
    return false;
  }
  if (numPoints == 0) return true;
  // The degree is compared with the stored number of points, after any unwrapping. Degree 3 thus
  // needs at least 4 stored points, and the p repeated points of a periodic input count towards
  // them.
  if (!buildInput(degree, knots, numKnots, points, numPoints, weights, periodic, in) ||
      degree >= int(in.points.length())) {
    GE_ERROR(eInvalidInput);
    return false;
  }
  checkValues(in, degree);
  // Works on the copies in `in` and may change knots, points and weights together. An empty knot
  // vector afterwards is taken as failure.
  Utils::fixOverMultipleKnots(degree, in.knots, in.points, in.weights, reportDiscontinuities,
                              m_fitKnotParametrization);
  if (in.knots.isEmpty()) {
    GE_ERROR(eGeneralModelingFailure);
    return false;
  }
  return true;
}

ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::set(int degree, const double* knots, int numKnots, double knotTolerance,
                                              const ZaGePoint3d* points, int numPoints, const double* weights,
                                              bool periodic, bool purgeFitData, bool reportDiscontinuities) {
  NurbsInput in{ZaGeKnotVector(knotTolerance), {}, {}};
  // Nothing of this curve has been touched yet, so a false return or an exception from the checks
  // leaves it unchanged.
  if (!prepareRawData(degree, knots, numKnots, points, numPoints, weights, periodic, reportDiscontinuities, in)) {
    return *this;
  }
  if (purgeFitData) {
    m_lazyFitData = false;
    // The parameter purgeFitData hides the method of the same name, hence the explicit this.
    this->purgeFitData();
  } else {
    m_lazyFitData = m_lazyFitData || hasFitData();
  }
  m_validationFlags = 0;
  m_degree = degree;
  m_interval = ZaGeInterval();
  // Empty input clears the NURBS data but still records the degree and the knot tolerance.
  if (numPoints == 0) {
    m_knots.setTolerance(knotTolerance);
    purgeNurbsData();
    return *this;
  }
  m_controlPoints = in.points;
  m_weights = in.weights;
  m_knots = in.knots;
  // Clamping can replace the knots and points, so the interval is read from them only afterwards.
  clampIfNeeded();
  m_interval = ZaGeInterval(startKnotParam(), endKnotParam());
  m_periodic = periodic;
  return *this;
}

bool ZaGeNurbCurve3dImpl::set(const ZaGePoint3dArray& points, const ZaGeVector3dArray& tangents,
                              const ZaGeDoubleArray& params, double knotTolerance) {
  const unsigned n = points.length();
  // A mismatch in the counts, or fewer than two points, returns false with the curve untouched.
  if (n < 2 || tangents.length() != n || params.length() != n) return false;
  ZaGeKnotVector k(knotTolerance);
  ZaGePoint3dArray q;
  for (int i = 0; i < 4; ++i) k.append(params[0]);
  // Interior parameters become double knots, which gives a cubic with a continuous first
  // derivative. Three points yield 4 + 2 + 4 = 10 knots, matching the 6 control points left below.
  for (unsigned i = 1; i + 1 < n; ++i) k.append(params[i]), k.append(params[i]);
  for (int i = 0; i < 4; ++i) k.append(params[n - 1]);
  for (unsigned i = 0; i < n; ++i) {
    // Each handle lies a third of the span length along the tangent, the Bezier form of a Hermite
    // segment. For parameters 0 and 3 and tangent (1, 0, 0) the handle is 1 unit from the point.
    // In q, input point i has index 3i.
    if (i > 0) q.append(points[i] - tangents[i] * ((params[i] - params[i - 1]) / 3));
    q.append(points[i]);
    if (i + 1 < n) q.append(points[i] + tangents[i] * ((params[i + 1] - params[i]) / 3));
  }
  // The Hermite spline has one point per knot span end and one on each side
  // of it; the interior points themselves are not control points.
  ZaGePoint3dArray cps;
  for (unsigned i = 0; i < q.length(); ++i) {
    const bool interiorPoint = i % 3 == 0 && i != 0 && i + 1 != q.length();
    if (!interiorPoint) cps.append(q[i]);
  }
  // The spline is built in a temporary and then assigned whole, so the fit data this curve had is
  // replaced as well.
  ZaGeNurbCurve3dImpl temp(3);
  temp.set(3, k, cps, ZaGeDoubleArray(), false, true);
  *this = temp;
  return true;
}

void ZaGeNurbCurve3dImpl::clampIfNeeded() {
  const int count = m_knots.length(), p = m_degree;
  // Equal counts occur when both arrays are empty, and the return then keeps the index accesses
  // below off an empty knot vector.
  if (int(m_controlPoints.length()) == count) return;
  const double e = std::max(m_knots.tolerance(), 1e-8);
  // Knots do not decrease, so if the first and the (p+1)-th agree within e, the knots between them
  // do too; the same holds at the end. The tolerance has a floor of 1e-8, so a zero knot tolerance
  // does not force clamping over rounding noise.
  const bool clamped = std::fabs(m_knots[0] - m_knots[p]) <= e &&
                       std::fabs(m_knots[count - 1] - m_knots[count - 1 - p]) <= e;
  if (clamped) return;
  // clampCurve3d works on copies, and the three arrays are stored together only on success, so
  // their sizes cannot get out of step.
  ZaGeKnotVector k = m_knots;
  ZaGePoint3dArray pts = m_controlPoints;
  ZaGeDoubleArray w = m_weights;
  if (Utils::clampCurve3d(p, k, pts, w)) {
    m_knots = k;
    m_controlPoints = pts;
    m_weights = w;
  }
}

ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::setData(int degree, const ZaGePoint3dArray& controlPoints,
                                                  const ZaGeKnotVector& knots, const ZaGeDoubleArray& weights,
                                                  const ZaGePoint3dArray& fitPoints, const ZaGeVector3d& start,
                                                  const ZaGeVector3d& end, bool startDefined, bool endDefined,
                                                  bool periodic, const ZaGeTol& fitTolerance) {
  set(degree, knots, controlPoints, weights, periodic, true);
  // The fit data has to be stored after set, because the overload called there purges fit data.
  setFitPoints(fitPoints);
  m_fitPart.clear();
  m_startTangent = start;
  m_endTangent = end;
  setFitTangentFlags(startDefined, endDefined);
  m_fitTolerance = fitTolerance;
  return *this;
}

ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::copyFrom(const ZaGeNurbCurve3dImpl& other, bool withFitData) {
  if (&other == this) return *this;
  m_implFlags.implFlagIs3d = other.m_implFlags.implFlagIs3d;
  ZaGeSplineEnt3dImpl::operator=(other);
  m_controlPoints = other.m_controlPoints;
  m_weights = other.m_weights;
  m_degree = other.m_degree;
  m_validationFlags = other.m_validationFlags;
  // Without fit data the target keeps its own fit points, tangents, tolerance and
  // parameterization; only its parts are cleared, and of the flags only implFlagIs3d is taken
  // over. Callers wanting no fit data at all must start from a fresh object or purge it.
  if (!withFitData) {
    m_fitPart.clear();
    return *this;
  }
  m_lazyFitData = other.m_lazyFitData;
  m_fitPoints = other.m_fitPoints;
  m_startTangent = other.m_startTangent;
  m_endTangent = other.m_endTangent;
  m_implFlags = other.m_implFlags;
  m_fitTolerance = other.m_fitTolerance;
  m_fitKnotParametrization = other.m_fitKnotParametrization;
  m_fitPart = other.m_fitPart;
  return *this;
}

// Hands out copies, computing the NURBS form first if it is pending. An invalid curve yields
// degree 0 and empty arrays, though `periodic` still reports the stored flag.
void ZaGeNurbCurve3dImpl::getDefinitionData(int& degree, bool& rational, bool& periodic, ZaGeKnotVector& knots,
                                            ZaGePoint3dArray& controlPoints, ZaGeDoubleArray& weights) const {
  current();
  periodic = m_periodic;
  if (isValid()) {
    rational = !m_weights.isEmpty();
    degree = m_degree;
    controlPoints = m_controlPoints;
    weights = m_weights;
    knots = m_knots;
    return;
  }
  rational = false;
  degree = 0;
  knots.setLogicalLength(0);
  controlPoints.clear();
  weights.clear();
}

int ZaGeNurbCurve3dImpl::numWeights() const {
  current();
  return int(m_weights.length());
}

double ZaGeNurbCurve3dImpl::weightAt(int i) const {
  current();
  // A non-rational curve throws for every index instead of answering 1. The cast turns a negative
  // index into a large one, so one comparison covers both ends.
  if (m_weights.isEmpty() || unsigned(i) >= m_weights.length()) throw ZaError_InvalidIndex();
  return m_weights[unsigned(i)];
}

ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::setEvalMode(bool on) {
  m_implFlags.implFlagEvalMode = on;
  return *this;
}

ZaGeNurbCurve3dImpl& ZaGeNurbCurve3dImpl::makeOpen() {
  m_periodic = false;
  // Last points are dropped until the ends no longer meet or neither array has more than two
  // points. On a curve with fit data the fit point goes and the NURBS form is purged, so it has to
  // be computed anew from the shorter list.
  while ((m_controlPoints.length() > 2 || m_fitPoints.length() > 2) && isClosed(ZaGeContext::gTol)) {
    if (hasFitData()) {
      m_fitPoints.removeLast();
      purgeNurbsData();
      continue;
    }
    // Removing knot n - 1 together with the last point keeps the count at n + p + 1 and spares the
    // clamped end. For degree 3 with knots 0 0 0 0 1 2 2 2 2 and 5 points, knot 4 (the 1) goes,
    // leaving 8 knots and 4 points.
    m_knots.removeAt(int(m_controlPoints.length()) - 1);
    m_controlPoints.removeLast();
    if (!m_weights.isEmpty()) m_weights.removeLast();
  }
  return *this;
}

void ZaGeNurbCurve3dImpl::setKnotTolerance(double tol) {
  // The pending form is computed first, so that the tolerance lands on the knots that computation
  // produces.
  current();
  m_knots.setTolerance(tol);
}

// Exposes the raw state without computing or validating anything. The pointers refer to this
// object's own members, so they must not outlive it, and they show later changes. Only fitPart may
// be null.
void ZaGeNurbCurve3dImpl::getPropertiesAsIs(const ZaGeKnotVector*& knots, const ZaGeInterval*& interval,
                                            bool& periodic, const ImplFlags*& flags, const int*& degree,
                                            const ZaGePoint3dArray*& controlPoints, const ZaGeDoubleArray*& weights,
                                            const ZaGePoint3dArray*& fitPoints, const ZaGeVector3d*& startTangent,
                                            const ZaGeVector3d*& endTangent, const ZaGeTol*& fitTolerance,
                                            ZaGe::ZaGeKnotParameterization& knotParam, bool& lazyFitData,
                                            const int*& validationFlags, const ZaArray<GeFitData>** fitPart) const {
  knots = &m_knots;
  interval = &m_interval;
  periodic = m_periodic;
  flags = &m_implFlags;
  degree = &m_degree;
  controlPoints = &m_controlPoints;
  weights = &m_weights;
  fitPoints = &m_fitPoints;
  startTangent = &m_startTangent;
  endTangent = &m_endTangent;
  fitTolerance = &m_fitTolerance;
  knotParam = m_fitKnotParametrization;
  lazyFitData = m_lazyFitData;
  validationFlags = &m_validationFlags;
  if (fitPart != nullptr) *fitPart = &m_fitPart;
}

// Counterpart of getPropertiesAsIs: it stores the values unchecked, so the caller answers for
// their consistency. All pointers are dereferenced and must not be null, including fitPart, which
// is optional in the getter. Checks still owed travel along in validationFlags.
void ZaGeNurbCurve3dImpl::setPropertiesAsIs(const ZaGeKnotVector* knots, const ZaGeInterval* interval,
                                            bool periodic, const ImplFlags* flags, const int* degree,
                                            const ZaGePoint3dArray* controlPoints, const ZaGeDoubleArray* weights,
                                            const ZaGePoint3dArray* fitPoints, const ZaGeVector3d* startTangent,
                                            const ZaGeVector3d* endTangent, const ZaGeTol* fitTolerance,
                                            ZaGe::ZaGeKnotParameterization knotParam, bool lazyFitData,
                                            const int* validationFlags, const ZaArray<GeFitData>* fitPart) {
  m_knots = *knots;
  m_interval = *interval;
  m_periodic = periodic;
  m_implFlags = *flags;
  m_degree = *degree;
  m_controlPoints = *controlPoints;
  m_weights = *weights;
  m_fitPoints = *fitPoints;
  m_startTangent = *startTangent;
  m_endTangent = *endTangent;
  m_fitTolerance = *fitTolerance;
  m_fitKnotParametrization = ZaGe::ZaGeKnotParameterization(int(knotParam) & 0x3F);
  m_lazyFitData = lazyFitData;
  m_validationFlags = *validationFlags;
  m_fitPart = *fitPart;
}
