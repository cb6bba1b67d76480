// The straight-line geometry shared by the 2D line, segment and ray:
// parameters, closest points, on-tests, evaluation, bounds and motions.
#include "geometry/curves/ZaGeLinearEnt2dImpl.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "geometry/curves/ZaGeBoundBlock2d.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/curves/ZaGeLine2dImpl.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/curves/ZaGePointOnCurve2d.h"
#include "runtime/rx/ZaError.h"

// Does the geometry of a straight 2D curve given by m_point + t * m_vector. The vector need not
// have unit length, so t counts vector lengths and distances have to be divided by that length to
// become parameters. Point queries run through paramOf, which projects the point onto the line,
// then clamp to a range where one applies, and end in evalPoint. Limits come from getInterval and
// the parameter form of isOn. A zero vector gives no direction, so methods that divide by its
// length need a case for it.
ZaGeLinearEnt2dImpl::~ZaGeLinearEnt2dImpl() = default;

// ---- identity, comparison and motions -------------------------------------------

bool ZaGeLinearEnt2dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kLinearEnt2d || ZaGeCurve2dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeLinearEnt2dImpl::type() const { return ZaGe::kLinearEnt2d; }

// The raw vectors are compared: the same line stored with D and 2D differs.
bool ZaGeLinearEnt2dImpl::isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const {
  // type() is virtual, so a line never equals a segment on the same carrier, and the cast below is
  // reached only for matching types.
  if (other.type() != type()) return false;
  const auto& o = static_cast<const ZaGeLinearEnt2dImpl&>(other);
  return m_point.isEqualTo(o.m_point, tol) && m_vector.isEqualTo(o.m_vector, tol);
}

ZaGeEntity2dImpl& ZaGeLinearEnt2dImpl::transformBy(const ZaGeMatrix2d& m) {
  m_point.transformBy(m);
  // The vector is transformed but not normalised again, so points keep their parameters: scaling
  // by 2 doubles the vector, and the point at t = 1 is still at t = 1.
  m_vector.transformBy(m);
  return *this;
}

// m_point stays in place, so the point that was at t is now at -t.
ZaGeCurve2dImpl& ZaGeLinearEnt2dImpl::reverseParam() {
  m_vector.negate();
  return *this;
}

// ---- parameters and closest points ------------------------------------------------

double ZaGeLinearEnt2dImpl::paramOf(const ZaGePoint2d& p, const ZaGeTol&) const {
  const double dd = m_vector.dotProduct(m_vector);
  if (dd == 0.0) return 0.0;
  // Projects p onto the line. With m_point (1,0), vector (2,0) and p (5,3) this is (4,3) . (2,0) /
  // 4 = 2, which evaluates to (5,0). The zero test above prevents a division by zero and picks
  // m_point instead.
  return (p - m_point).dotProduct(m_vector) / dd;
}

double ZaGeLinearEnt2dImpl::paramOf(const ZaGePoint2d& p, const ZaGeInterval* range, const ZaGeTol& tol) const {
  ZaGeInterval own;
  // A null range stands for the curve's own interval. own is declared outside this block because
  // range points to it until the end of the method.
  if (!range) {
    getInterval(own);
    range = &own;
  }
  double t = paramOf(p, tol);
  // Only bounded sides clamp: on [0, 1] a parameter of 2 becomes 1, while on an interval without
  // an upper bound it stays 2.
  if (range->isBoundedAbove()) t = std::min(t, range->upperBound());
  if (range->isBoundedBelow()) t = std::max(t, range->lowerBound());
  return t;
}

ZaGePoint2d ZaGeLinearEnt2dImpl::closestPointTo(const ZaGePoint2d& p, const ZaGeTol& tol) const {
  double param = 0.0;
  return closestPointTo(p, param, nullptr, tol);
}

ZaGePoint2d ZaGeLinearEnt2dImpl::closestPointTo(const ZaGePoint2d& p, double& param, const ZaGeInterval* range,
                                                const ZaGeTol& tol) const {
  param = paramOf(p, range, tol);
  return evalPoint(param);
}

ZaGePoint2d ZaGeLinearEnt2dImpl::closestPointTo(const ZaGeCurve2d&, const ZaGePoint2d& p, double& param,
                                                const ZaGeInterval* range, const ZaGeTol& tol) const {
  return closestPointTo(p, param, range, tol);
}

double ZaGeLinearEnt2dImpl::paramOf(const ZaGeCurve2d&, const ZaGePoint2d& p, const ZaGeTol& tol) const {
  return paramOf(p, tol);
}

double ZaGeLinearEnt2dImpl::paramOf(const ZaGeCurve2d&, const ZaGePoint2d& p, const ZaGeInterval* range,
                                    const ZaGeTol& tol) const {
  return paramOf(p, range, tol);
}

bool ZaGeLinearEnt2dImpl::getNormalPoint(const ZaGePoint2d& p, ZaGePointOnCurve2d& result,
                                         const ZaGeTol& tol) const {
  // The unclamped parameter is needed here: a clamped one would land on an end point, where the
  // line to p need not be perpendicular. When the foot is off the curve, result is left untouched.
  const double t = paramOf(p, tol);
  if (!isOn(t, tol)) return false;
  result.setParameter(t);
  return true;
}

// ---- on-tests -----------------------------------------------------------------------

bool ZaGeLinearEnt2dImpl::isOnCarrier(const ZaGePoint2d& p, const ZaGeTol& tol) const {
  const double len = m_vector.length();
  if (len <= tol.equalVector()) return false;
  // The cross product is the distance to the line times len, so the test below scales the
  // tolerance instead of dividing. For vector (2,0) from the origin and p (5,3), c is -6 and len
  // is 2, a distance of 3.
  const double c = (p.x - m_point.x) * m_vector.y - (p.y - m_point.y) * m_vector.x;
  return std::fabs(c) <= len * tol.equalPoint();
}

// Looks at the carrier line only and takes no account of the curve's interval.
bool ZaGeLinearEnt2dImpl::isOn(const ZaGePoint2d& p, const ZaGeTol& tol) const { return isOnCarrier(p, tol); }

bool ZaGeLinearEnt2dImpl::isOn(const ZaGeCurve2d&, const ZaGePoint2d& p, const ZaGeTol& tol) const {
  return isOn(p, tol);
}

double ZaGeLinearEnt2dImpl::paramTolerance(const ZaGeTol& tol) const {
  const double len = m_vector.length();
  // A vector of length 10 and a point tolerance of 0.01 give 0.001 in parameter units.
  return len == 0.0 ? 0.0 : tol.equalPoint() / len;
}

// ---- carrier line and directions ---------------------------------------------------------

ZaGePoint2d ZaGeLinearEnt2dImpl::pointOnLine() const { return m_point; }

ZaGeVector2d ZaGeLinearEnt2dImpl::direction() const {
  // Works on a copy, since changing the length of m_vector would change what the parameters mean.
  ZaGeVector2d u = m_vector;
  u.normalizeGetLength(1e-300);
  return u;
}

void ZaGeLinearEnt2dImpl::getPerpLine(const ZaGePoint2d& p, ZaGeLine2dImpl& line) const {
  // A quarter turn clockwise that keeps the length: (2,0) becomes (0,-2).
  line.set(p, ZaGeVector2d(m_vector.y, -m_vector.x));
}

void ZaGeLinearEnt2dImpl::getLine(ZaGeLine2d& line) const { line.set(m_point, m_vector); }

bool ZaGeLinearEnt2dImpl::isLinear(ZaGeLine2dImpl& line, const ZaGeTol&) const {
  // The vector goes over unnormalised, so a parameter names the same point on both curves.
  line.set(m_point, m_vector);
  return true;
}

bool ZaGeLinearEnt2dImpl::isParallelTo(const ZaGeLinearEnt2dImpl& other, const ZaGeTol& tol) const {
  ZaGeVector2d u = m_vector, w = other.m_vector;
  u.normalize(tol);
  w.normalize(tol);
  // Unit vectors in the same direction have a difference near zero, and opposite ones a sum near
  // zero; either counts as parallel. For (1,0) and (-1,0) the sum is zero.
  return (u - w).length() <= tol.equalVector() || (u + w).length() <= tol.equalVector();
}

// A zero direction is perpendicular to nothing.
bool ZaGeLinearEnt2dImpl::isPerpendicularTo(const ZaGeLinearEnt2dImpl& other, const ZaGeTol& tol) const {
  const double lengths = m_vector.length() * other.m_vector.length();
  // Written as a negation so that a NaN length is turned away too.
  if (!(lengths > 0.0)) return false;
  // This is the absolute cosine of the angle between the two, so neither length affects the
  // result.
  return std::fabs(m_vector.dotProduct(other.m_vector)) / lengths <= tol.equalVector();
}

bool ZaGeLinearEnt2dImpl::isColinearTo(const ZaGeLinearEnt2dImpl& other, const ZaGeTol& tol) const {
  // With parallel directions, one shared point is enough to put both on the same line.
  return isOnCarrier(other.pointOnLine(), tol) && direction().isParallelTo(other.direction(), tol);
}

bool ZaGeLinearEnt2dImpl::isClosed(const ZaGeTol&) const { return false; }

bool ZaGeLinearEnt2dImpl::isPeriodic(double&) const { return false; }

// ---- measures -------------------------------------------------------------------------

double ZaGeLinearEnt2dImpl::paramAtLength(double datumParam, double length, bool forward, double) const {
  // Throws before the division below, as no length can be measured along a zero vector.
  if (m_vector.isZeroLength(ZaGeContext::gTol)) throw ZaError(eInvalidInput);
  const double delta = length / m_vector.length();
  // With a vector of length 2, a length of 6 is 3 in parameter units: from 1 that leads to 4
  // forward and -2 backward.
  return forward ? datumParam + delta : datumParam - delta;
}

bool ZaGeLinearEnt2dImpl::isDegenerate(ZaGe::EntityId& degenerateType, const ZaGeTol& tol) const {
  if (!m_vector.isEqualTo(ZaGeVector2d::kIdentity, tol)) return false;
  degenerateType = ZaGe::kPosition2d;
  return true;
}

// ---- evaluation and sampling ------------------------------------------------------------

void ZaGeLinearEnt2dImpl::evaluate(double param, int numDeriv, ZaGeVector2d* values) const {
  // values needs room for numDeriv + 1 entries: the position, the constant first derivative
  // m_vector, then zero vectors.
  if (!values) return;
  values[0] = (m_point + m_vector * param).asVector();
  if (numDeriv >= 1) values[1] = m_vector;
  for (int i = 2; i <= numDeriv; ++i) values[i] = ZaGeVector2d::kIdentity;
}

void ZaGeLinearEnt2dImpl::appendSamplePoints(double fromParam, double toParam, double, ZaGePoint2dArray& points,
                                             ZaGeDoubleArray* params) const {
  // Two points describe a straight span exactly, so the tolerance argument goes unused. Points and
  // parameters are appended in the same order, after whatever the arrays already hold.
  points.append(m_point + m_vector * fromParam);
  points.append(m_point + m_vector * toParam);
  if (!params) return;
  params->append(fromParam);
  params->append(toParam);
}

// ---- bounds and extents ------------------------------------------------------------------

// A span too short to give a direction reports eInvalidInput; when the hook
// returns, the span is measured along the coordinate axes instead of
// dividing by its zero length.
ZaGeBoundBlock2d ZaGeLinearEnt2dImpl::boundBlock(const ZaGeCurve2d&, const ZaGeInterval& range) const {
  if (!range.isBounded()) throw ZaError(eInfinite);
  const ZaGePoint2d p0 = evalPoint(range.lowerBound());
  const ZaGeVector2d v = evalPoint(range.upperBound()) - p0;
  ZaGeVector2d u = v, n = v.perpVector();
  ZaGe::ErrorCondition cond = ZaGe::kConditionOk;
  n.normalize(ZaGeContext::gTol, cond);
  if (cond != ZaGe::kConditionOk) {
    GE_ERROR(eInvalidInput);
    u = ZaGeVector2d::kXAxis;
    n = ZaGeVector2d::kYAxis;
  } else {
    // n is v turned by a quarter and normalised; a second quarter turn gives the reverse of v, so
    // the sign is flipped to get the unit vector along v.
    u = n.perpVector() * -1.0;
  }
  // The base moves back by 1e-8 along both axes and the sides grow by 2e-8, which leaves a margin
  // of 1e-8 all round and gives the flat span a thickness.
  const ZaGePoint2d base = p0 - u * 1e-8 - n * 1e-8;
  return ZaGeBoundBlock2d(base, v + u * 2e-8, n * 2e-8);
}

ZaGeBoundBlock2d ZaGeLinearEnt2dImpl::orthoBoundBlock(const ZaGeCurve2d&, const ZaGeInterval& range) const {
  if (!range.isBounded()) throw ZaError(eInfinite);
  ZaGeBoundBlock2d block(evalPoint(range.lowerBound()), evalPoint(range.upperBound()));
  // A horizontal or vertical span makes a box with no height or width; swelling it gives it one.
  block.swell(1e-8);
  return block;
}

ZaGeExtents2d ZaGeLinearEnt2dImpl::getGeomExtents(const ZaGeInterval& range, const ZaGeMatrix2d* transform) const {
  ZaGeInterval own, common;
  getInterval(own);
  // The requested range is first cut to the curve's own interval, so the extents never reach past
  // its ends.
  if (!own.finiteIntersectWith(range, common)) throw ZaError(eInvalidInput);
  ZaGePoint2d p0 = evalPoint(common.lowerBound()), p1 = evalPoint(common.upperBound());
  if (transform) {
    // The end points go through the inverse, so the extents are expressed in the coordinates that
    // transform maps from.
    const ZaGeMatrix2d inverse = transform->inverse();
    p0.transformBy(inverse);
    p1.transformBy(inverse);
  }
  ZaGeExtents2d ext;
  ext.addPoint(p0).addPoint(p1);
  return ext;
}

// ---- offset ---------------------------------------------------------------------------------

ZaResult ZaGeLinearEnt2dImpl::getTrimmedOffset(const ZaGeCurve2d&, double distance,
                                               ZaGeCurve2dPtrArray& offsetCurves, ZaGe::OffsetCrvExtType,
                                               const ZaGeTol& tol) const {
  offsetCurves.clear();
  std::unique_ptr<ZaGeLinearEnt2dImpl> shifted(static_cast<ZaGeLinearEnt2dImpl*>(copy()));
  if (!shifted) return eNotImplementedYet;
  ZaGeLinearEnt2dImpl* impl = shifted.get();
  // Ownership passes to the curve in the array, which keeps impl valid for the shift below.
  offsetCurves.append(ZaSharedPtr<ZaGeCurve2d>(new ZaGeCurve2d(shifted.release())));
  ZaGeVector2d u = m_vector;
  ZaGe::ErrorCondition cond = ZaGe::kConditionOk;
  u.normalize(tol, cond);
  if (cond != ZaGe::kConditionOk) return eInvalidInput;
  // Positive distances shift to the left of the direction: for a vector (2,0) and distance 3, u is
  // (1,0) and the point moves by (0,3). The copied vector stays as it is, so the parameters still
  // match.
  impl->m_point += ZaGeVector2d(-u.y, u.x) * distance;
  return eOk;
}
