// The arc: registration, accessors, angles, filing, drawing and
// transformation.
#include "entities/curves/ZaDbArc.h"

#include <cmath>

#include "runtime/gi/GiCommonDraw.h"
#include "common/ZaDbEntFiling.h"
#include "common/ZaDbEntRx.h"
#include "geometry/surfaces/ZaGePlane.h"

ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbArc, ZaDbCurve, 17)

namespace {
constexpr double kArcTwoPi = 6.283185307179586;
// atan2 gives negative angles below the x axis, so those are raised by a full turn: (0, -1) yields
// 3π/2 instead of -π/2.
double zaArcAngleOf(const ZaGeVector3d& v) {
  double a = std::atan2(v.y, v.x);
  return a < 0.0 ? a + kArcTwoPi : a;
}
}  // namespace

// Shifts the end angle by whole turns until it lies at or less than one turn above the start, so
// the parameter range always runs upwards. With start 5.5 and end 1 the quotient is about -0.72,
// its floor is -1, and the result is 7.283. Equal angles give the start itself.
double ZaDbArcImpl::endParam() const {
  return m_endAngle - std::floor((m_endAngle - m_startAngle) / kArcTwoPi) * kArcTwoPi;
}

// Carries the two end points through the matrix and measures their angles again in the new plane,
// because the zero direction of the angles depends on the normal.
ZaResult ZaDbArcImpl::transformBy(const ZaGeMatrix3d& m) {
  // Both points must be taken before the circle part is transformed, since that changes the
  // centre, radius and normal they are computed from.
  ZaGePoint3d s = pointAt(m_startAngle), e = pointAt(m_endAngle);
  ZaResult r = ZaDbCircleImpl::transformBy(m);
  if (r != eOk) return r;
  ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(m_normal);
  ZaGePoint3d c = toPlane * m_center;
  double sa = zaArcAngleOf(toPlane * s.transformBy(m) - c);
  double ea = zaArcAngleOf(toPlane * e.transformBy(m) - c);
  ZaGePoint3d o;
  ZaGeVector3d x, y, z;
  m.getCoordSystem(o, x, y, z);
  // A negative triple product means the matrix mirrors. Mirroring reverses the sense of travel
  // while the arc still runs counterclockwise about its normal, so the ends trade places.
  // Mirroring the arc 0 to π/2 in x gives end angles π and π/2, which are swapped to run from π/2
  // to π.
  if (z.dotProduct(x.crossProduct(y)) < 0.0) std::swap(sa, ea);
  m_startAngle = sa;
  m_endAngle = ea;
  return eOk;
}

ZaDbArc::ZaDbArc() : ZaDbCurve(new ZaDbArcImpl) {}
// The delegated constructor creates the implementation object first, so arcImpl() is usable here.
// A normal of nearly zero length makes setNormal throw out of the constructor.
ZaDbArc::ZaDbArc(const ZaGePoint3d& center, const ZaGeVector3d& normal, double radius, double startAngle,
                 double endAngle)
    : ZaDbArc() {
  ZaDbArcImpl* r = arcImpl();
  r->m_center = center;
  r->setNormal(normal);
  r->m_radius = radius;
  r->m_startAngle = normalizeAngle(startAngle);
  r->m_endAngle = normalizeAngle(endAngle);
}

// Brings an angle into one turn: -π/2 becomes 3π/2, 5π/2 becomes π/2, and exactly 2π becomes 0.
// Angles already inside the turn are returned without any rounding.
double ZaDbArc::normalizeAngle(double a) {
  if (a < 0.0) return kArcTwoPi + std::fmod(a, kArcTwoPi);
  if (a >= kArcTwoPi) return std::fmod(a, kArcTwoPi);
  return a;
}

ZaGePoint3d ZaDbArc::center() const {
  assertReadEnabled();
  return arcImpl()->m_center;
}
void ZaDbArc::setCenter(const ZaGePoint3d& c) {
  assertWriteEnabled();
  arcImpl()->m_center = c;
}
double ZaDbArc::radius() const {
  assertReadEnabled();
  return arcImpl()->m_radius;
}
void ZaDbArc::setRadius(double r) {
  assertWriteEnabled();
  arcImpl()->m_radius = r;
}
double ZaDbArc::thickness() const {
  assertReadEnabled();
  return arcImpl()->m_thickness;
}
void ZaDbArc::setThickness(double t) {
  assertWriteEnabled();
  arcImpl()->m_thickness = t;
}
ZaGeVector3d ZaDbArc::normal() const {
  assertReadEnabled();
  return arcImpl()->m_normal;
}
void ZaDbArc::setNormal(const ZaGeVector3d& v) {
  assertWriteEnabled();
  arcImpl()->setNormal(v);
}
double ZaDbArc::startAngle() const {
  assertReadEnabled();
  return arcImpl()->m_startAngle;
}
double ZaDbArc::endAngle() const {
  assertReadEnabled();
  return arcImpl()->m_endAngle;
}
// Returns the angle as stored, which may differ from the argument by whole turns.
double ZaDbArc::setStartAngle(double a) {
  assertWriteEnabled();
  return arcImpl()->m_startAngle = normalizeAngle(a);
}
double ZaDbArc::setEndAngle(double a) {
  assertWriteEnabled();
  return arcImpl()->m_endAngle = normalizeAngle(a);
}

ZaResult ZaDbArc::getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const {
  assertReadEnabled();
  plane.set(arcImpl()->m_center, arcImpl()->m_normal);
  planarity = ZaDb::kPlanar;
  return eOk;
}
ZaGeMatrix3d ZaDbArc::getEcs() const {
  assertReadEnabled();
  return arcImpl()->ecs();
}

// ----- Filing -----
void ZaDbArcImpl::dwgOutArc(ZaDbDwgFiler* filer) const {
  dwgOutCircle(filer);
  filer->wrDouble(m_startAngle);
  filer->wrDouble(m_endAngle);
}
// Reads in the order dwgOutArc writes: circle data, start angle, end angle. The angles are kept
// exactly as filed, without normalizeAngle, so code using them has to cope with values outside one
// turn.
void ZaDbArcImpl::dwgInArc(ZaDbDwgFiler* filer, const ZaDbObjectId& id) {
  dwgInCircle(filer, id);
  m_startAngle = filer->rdDouble();
  m_endAngle = filer->rdDouble();
  // dwgInCircle leaves this conversion to its callers, as ZaDbCircle::dwgInFields shows. It has to
  // follow that call because toWcs depends on the normal of this entity.
  m_center = toWcs(m_center);
}
ZaResult ZaDbArc::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaDbEntity::dwgOutFields(filer);
  arcImpl()->dwgOutArc(filer);
  return eOk;
}
ZaResult ZaDbArc::dwgInFields(ZaDbDwgFiler* filer) {
  ZaDbEntity::dwgInFields(filer);
  arcImpl()->dwgInArc(filer, objectId());
  return eOk;
}
ZaResult ZaDbArc::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbArcImpl* r = arcImpl();
  r->dxfOutCircle(filer);
  filer->wrSubclassMarker(ZaDbFileLiterals::kArcClassName);
  filer->wrAngle(50, r->m_startAngle);
  filer->wrAngle(51, r->m_endAngle);
  return eOk;
}
// The circle section comes before the arc section, matching dxfOutFields. Either may be absent:
// without the arc section the call still succeeds and the angles keep their values.
ZaResult ZaDbArc::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  ZaDbArcImpl* r = arcImpl();
  if (filer->atSubclassData(ZaDbFileLiterals::kCircleClassName)) r->dxfInCircle(filer, objectId());
  if (!filer->atSubclassData(ZaDbFileLiterals::kArcClassName)) return eOk;
  ZaDbEntFiling::readSubclass(filer, r, [&](int code) {
    if (code == 50) r->m_startAngle = filer->rdAngle();
    else if (code == 51) r->m_endAngle = filer->rdAngle();
    else return false;
    return true;
  });
  return eOk;
}
void ZaDbArc::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  ZaDbEntity::dxfOutFields_R12(filer);
  // The circle's shared R12 writer also handles arcs: pointers to the angles select the arc case,
  // and ZaDbCircle passes null for both.
  arcImpl()->dxfOutR12(filer, &arcImpl()->m_startAngle, &arcImpl()->m_endAngle);
}
ZaResult ZaDbArc::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaDbArcImpl* r = arcImpl();
  r->dxfInR12(filer, objectId(), &r->m_startAngle, &r->m_endAngle);
  return eOk;
}

// ----- Drawing and transformation -----
bool ZaDbArc::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  const ZaDbArcImpl* r = arcImpl();
  ZaGeVector3d start = r->ecs() * ZaGeVector3d(std::cos(r->m_startAngle), std::sin(r->m_startAngle), 0.0);
  // The drawing call takes a start vector and a sweep rather than two angles. An arc across the
  // zero direction, such as 5.5 to 1, gives -4.5, and adding a turn makes it 1.783.
  double sweep = r->m_endAngle - r->m_startAngle;
  if (sweep < 0.0) sweep += kArcTwoPi;
  // Filed angles can lie more than a turn apart, so the sweep is capped at one full circle.
  if (std::fabs(sweep) > kArcTwoPi) sweep = kArcTwoPi;
  wd->geometry().circularArc(r->m_center, r->m_radius, r->m_normal, start, sweep, kZaGiArcSimple);
  return true;
}

ZaResult ZaDbArc::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  ZaResult r = arcImpl()->transformBy(m);
  // Extended data follows the matrix only after the geometry has accepted it, so a refused
  // transformation leaves both as they were in step.
  if (r == eOk) xDataTransformBy(m);
  return r;
}

// Tries the ordinary transformed copy first. If that yields no entity, unevenCopy builds an
// elliptical arc over the same angles. The two end points are passed for its fallback, a line
// between them. A ZaError raised on the way is turned into eCannotScaleNonUniformly.
ZaResult ZaDbArc::subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const {
  ZaResult r = ZaDbEntity::subGetTransformedCopy(m, copy);
  if (r == eOk && copy) return eOk;
  const ZaDbArcImpl* a = arcImpl();
  try {
    return a->unevenCopy(this, m, a->m_startAngle, a->m_endAngle, a->pointAt(a->m_startAngle),
                         a->pointAt(a->m_endAngle), copy);
  } catch (const ZaError&) {
    return eCannotScaleNonUniformly;
  }
}
