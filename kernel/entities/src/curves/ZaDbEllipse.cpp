// The ellipse: registration, record, accessors, angles and parameters,
// drawing and transformation.
#include "entities/curves/ZaDbEllipse.h"

#include <cmath>

#include "runtime/gi/GiCommonDraw.h"
#include "database/root/ZaAuditInfo.h"
#include "common/ZaDbEntRx.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/surfaces/ZaGePlane.h"

ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbEllipse, ZaDbCurve, 35)

namespace {
constexpr double kEllTwoPi = 6.283185307179586;
constexpr double kEllPi = 3.141592653589793;
// Rounds to the nearest whole number, halves upwards: 2.5 gives 3 and -2.5 gives -2.
double zaEllRound(double x) {
  double f = std::floor(x);
  return x - f >= 0.5 ? f + 1.0 : f;
}
// Shifts a by whole turns until it lies within half a turn of ref. For a = -3 and ref = 6 the gap
// of 9 is 1.43 turns, rounded to 1, which gives 3.283. The angle conversions need this because
// atan2 answers only between -pi and pi.
double zaEllCalibrate(double a, double ref) {
  if (a < ref) return ref - a < kEllPi ? a : a + kEllTwoPi * zaEllRound((ref - a) / kEllTwoPi);
  return a - ref < kEllPi ? a : a - kEllTwoPi * zaEllRound((a - ref) / kEllTwoPi);
}
// A NaN fails both comparisons and so is refused as well.
bool zaEllRatioOk(double r) { return r >= ZaDbEllipse::kRatioMin && r <= ZaDbEllipse::kRatioMax; }
}  // namespace

// ----- Record -----
ZaDbEllipseImpl::ZaDbEllipseImpl()
    : m_arc(std::make_unique<ZaGeEllipArc3d>(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 1.0,
                                             1.0, 0.0, kEllTwoPi)) {}
// Defined where ZaGeEllipArc3d is a complete type, which unique_ptr needs to delete it.
ZaDbEllipseImpl::~ZaDbEllipseImpl() = default;
// The arc keeps direction and radius apart; their product is the axis vector whose length is the
// radius.
ZaGeVector3d ZaDbEllipseImpl::majorAxisInt() const { return m_arc->majorAxis() * m_arc->majorRadius(); }
ZaGeVector3d ZaDbEllipseImpl::minorAxisInt() const { return m_arc->minorAxis() * m_arc->minorRadius(); }
double ZaDbEllipseImpl::ratio() const { return m_arc->minorRadius() / m_arc->majorRadius(); }

// Takes parameters, not angles. The major axis must not have zero length, since its length is a
// divisor. Major (4, 0, 0) with normal (0, 0, 1) and ratio 0.5 gives the minor direction (0, 1, 0)
// and radii 4 and 2.
void ZaDbEllipseImpl::setFromAxis(const ZaGePoint3d& center, const ZaGeVector3d& major, const ZaGeVector3d& normal,
                                  double ratio, double startParam, double endParam) {
  double len = major.length();
  ZaGeVector3d dir = major / len;
  ZaGeVector3d minor = normal.crossProduct(dir);
  minor.normalize();
  m_arc->set(center, dir, minor, len, len * ratio, startParam, endParam);
}

// Only reports and counts one error as found and fixed; correcting the normal is up to the caller,
// which must also pass an audit object.
void ZaDbEllipseImpl::reportNotPerpendicular(ZaAuditInfo* audit, const ZaDbObject* object, const ZaGeVector3d& n) {
  ZaString value;
  value.format(L"Normal direction (%g %g %g)", n.x, n.y, n.z);
  audit->printError(object, value, ZaString(L"Must be perpendicular to Major Axis"), ZaString(L"Adjusted"));
  audit->errorsFound(1);
  audit->errorsFixed(1);
}

// ----- Entity -----
ZaDbEllipse::ZaDbEllipse() : ZaDbCurve(new ZaDbEllipseImpl) {}

ZaGePoint3d ZaDbEllipse::center() const {
  assertReadEnabled();
  return ellipseImpl()->arc().center();
}
void ZaDbEllipse::setCenter(const ZaGePoint3d& c) {
  assertWriteEnabled();
  ellipseImpl()->arc().setCenter(c);
}
ZaGeVector3d ZaDbEllipse::normal() const {
  assertReadEnabled();
  return ellipseImpl()->arc().normal();
}
ZaGeVector3d ZaDbEllipse::majorAxis() const {
  assertReadEnabled();
  return ellipseImpl()->majorAxisInt();
}
ZaGeVector3d ZaDbEllipse::minorAxis() const {
  assertReadEnabled();
  return ellipseImpl()->minorAxisInt();
}
double ZaDbEllipse::majorRadius() const {
  assertReadEnabled();
  return ellipseImpl()->arc().majorRadius();
}
double ZaDbEllipse::minorRadius() const {
  assertReadEnabled();
  return ellipseImpl()->arc().minorRadius();
}
double ZaDbEllipse::radiusRatio() const {
  assertReadEnabled();
  return ellipseImpl()->ratio();
}
void ZaDbEllipse::setRadiusRatio(double ratio) {
  assertWriteEnabled();
  if (!zaEllRatioOk(ratio)) throw ZaError(eInvalidInput);
  ZaGeEllipArc3d& a = ellipseImpl()->arc();
  // Only the minor radius changes. The arc's end parameters stay, so the angles derived from them
  // shift with the ratio.
  a.setMinorRadius(a.majorRadius() * ratio);
}

// ----- Angles and parameters -----
double ZaDbEllipse::paramFromAngle(double angle, double ratio) {
  // These two values come back exactly, so a full ellipse keeps its end at one whole turn.
  if (angle == 0.0 || angle == kEllTwoPi) return angle;
  // The point at parameter t is (R cos t, ratio R sin t), so the tangent of its angle is ratio *
  // tan t, solved here for t. With ratio 0.5 an angle of pi/4 becomes about 1.107, and
  // angleFromParam leads back.
  return zaEllCalibrate(std::atan2(std::sin(angle), ratio * std::cos(angle)), angle);
}
double ZaDbEllipse::angleFromParam(double param, double ratio) {
  if (param == 0.0 || param == kEllTwoPi) return param;
  return zaEllCalibrate(std::atan2(ratio * std::sin(param), std::cos(param)), param);
}
double ZaDbEllipse::paramAtAngle(double angle) const { return paramFromAngle(angle, radiusRatio()); }
double ZaDbEllipse::angleAtParam(double param) const { return angleFromParam(param, radiusRatio()); }

// Brings p by whole turns into the turn that starts at base, with tol allowed at both ends. With
// base 0, -7 becomes -0.717 and then 5.566, while 14 becomes 7.717 and then 1.434.
void ZaDbEllipse::normalizeParam(double& p, double base, double tol) {
  if (p < base - tol) {
    p = base - std::fmod(base - p, kEllTwoPi);
    if (p < base - tol) p += kEllTwoPi;
  }
  double b2 = base + kEllTwoPi;
  if (p > b2 + tol) {
    p = b2 + std::fmod(p - b2, kEllTwoPi);
    if (p > b2 + tol) p -= kEllTwoPi;
  }
}

double ZaDbEllipse::startAngle() const {
  assertReadEnabled();
  double a = angleFromParam(ellipseImpl()->arc().startAng(), ellipseImpl()->ratio());
  while (a < 0.0) a += kEllTwoPi;
  return a;
}
double ZaDbEllipse::endAngle() const {
  double s = startAngle();
  double a = angleFromParam(ellipseImpl()->arc().endAng(), ellipseImpl()->ratio());
  while (a < s) a += kEllTwoPi;
  return a;
}

ZaResult ZaDbEllipse::setStartAngle(double angle) {
  double r = radiusRatio();
  // The threshold shrinks with the ratio but not below 1e-12. The parameter setter then applies
  // its own limit of 1e-7.
  if (std::max(1e-12, 1e-7 * r) >= std::fabs(endAngle() - angle)) return eDegenerateGeometry;
  return setStartParam(paramFromAngle(angle, r));
}
ZaResult ZaDbEllipse::setEndAngle(double angle) {
  double r = radiusRatio();
  if (std::max(1e-12, 1e-7 * r) >= std::fabs(angle - startAngle())) return eDegenerateGeometry;
  return setEndParam(paramFromAngle(angle, r));
}

ZaResult ZaDbEllipse::setStartParam(double p) {
  assertWriteEnabled();
  ZaGeEllipArc3d& a = ellipseImpl()->arc();
  double end = a.endAng();
  if (std::fabs(p - end) <= 1e-7) return eDegenerateGeometry;
  normalizeParam(p, a.startAng(), 1e-7);
  // The start has to stay below the end. For an arc from 0 to pi, a new start of 4 lies past the
  // end and becomes -2.283.
  if (p >= end - 1e-7) p -= kEllTwoPi;
  a.setAngles(p, end);
  return eOk;
}
ZaResult ZaDbEllipse::setEndParam(double p) {
  assertWriteEnabled();
  ZaGeEllipArc3d& a = ellipseImpl()->arc();
  double start = a.startAng();
  if (std::fabs(start - p) <= 1e-7) return eDegenerateGeometry;
  normalizeParam(p, start, 1e-7);
  // Catches a p that normalizing left on the start itself, as when it was exactly a turn below;
  // one more turn makes it a full ellipse.
  if (start >= p - 1e-7) p += kEllTwoPi;
  a.setAngles(start, p);
  return eOk;
}

void ZaDbEllipse::get(ZaGePoint3d& c, ZaGeVector3d& n, ZaGeVector3d& major, double& ratio, double& sa,
                      double& ea) const {
  c = center();
  n = normal();
  major = majorAxis();
  ratio = radiusRatio();
  sa = startAngle();
  ea = endAngle();
}

void ZaDbEllipse::set(const ZaGePoint3d& c, const ZaGeVector3d& n, const ZaGeVector3d& major, double ratio,
                      double sa, double ea) {
  ZaGeTol tol(1e-6, 1e-6);
  // Input is checked before the entity is opened for writing, so a refusal changes nothing. The
  // length tests also protect the division by the major axis length in setFromAxis.
  if (!zaEllRatioOk(ratio) || n.lengthSqrd() < 1e-12 || major.lengthSqrd() < 1e-12 ||
      !n.isPerpendicularTo(major, tol))
    throw ZaError(eInvalidInput);
  assertWriteEnabled();
  // Equal start and end angles mean the full ellipse and not an empty arc; otherwise both angles
  // are converted to parameters.
  double s = 0.0, e = kEllTwoPi;
  if (std::fabs(ea - sa) > std::max(1e-12, 1e-7 * ratio)) {
    s = paramFromAngle(sa, ratio);
    e = paramFromAngle(ea, ratio);
  }
  ellipseImpl()->setFromAxis(c, major, n, ratio, s, e);
}

// ----- Drawing and transformation -----
bool ZaDbEllipse::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  wd->geometry().ellipArc(ellipseImpl()->arc(), nullptr, kZaGiArcSimple);
  return true;
}

ZaResult ZaDbEllipse::getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const {
  assertReadEnabled();
  ellipseImpl()->arc().getPlane(plane);
  planarity = ZaDb::kPlanar;
  return eOk;
}

ZaResult ZaDbEllipse::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  ZaDbEllipseImpl* r = ellipseImpl();
  ZaGeVector3d major = m * r->majorAxisInt(), minor = m * r->minorAxisInt();
  // Throws before the arc is touched when both axes collapse to nothing.
  if (major.lengthSqrd() == 0.0 && minor.lengthSqrd() == 0.0) throw ZaError(eInvalidInput);
  r->arc().transformBy(m);
  // A shear or uneven scale leaves the images of the axes no longer at right angles, so the arc is
  // given perpendicular axes again.
  r->arc().orthogonalizeAxes(ZaGeTol(1e-6));
  xDataTransformBy(m);
  return eOk;
}
