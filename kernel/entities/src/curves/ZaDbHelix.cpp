// The helix: registration, parameters with their regeneration of the
// curve, and filing after the spline's record.
#include "entities/curves/ZaDbHelix.h"

#include <cmath>

#include "runtime/rx/RxInit.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/base/ZaCheckedMath.h"
#include "curves/ZaDbCurveDrawSettings.h"
#include "database/database/ZaDbDatabase.h"
#include "common/ZaDbEntFiling.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"

namespace {
// Defines the helix entity as a spline whose curve is generated from an axis, a start point, a top
// radius, a turn count and a turn height. Setters that change the shape store a parameter and then
// call updateNurbsData, which rebuilds the inherited curve once the helix is marked defined.
// Filing writes the spline's data first and the parameters after it, and a DWG file read
// regenerates the curve while keeping the knot range that was stored. Exploding, and saving to
// certain DXF versions, turn the helix into a plain spline. The class descriptor is shared by
// registration, casting and creation, so rxInit must run before those are used.
ZaRxClass* g_pZaDbHelixDesc = nullptr;
}  // namespace
ZaRxClass* ZaDbHelix::desc() { return g_pZaDbHelixDesc; }
ZaRxClass* ZaDbHelix::isA() const { return g_pZaDbHelixDesc; }
ZaRxObject* ZaDbHelix::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  // The helix's own class is tried first, then the query passes up to the spline.
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbHelixDesc)) return found;
  return ZaDbSpline::queryX(c);
}
ZaSmartPtr<ZaDbHelix> ZaDbHelix::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbHelix>();
  // Attaching takes over the reference that queryX returned, without adding another.
  return ZaSmartPtr<ZaDbHelix>(static_cast<ZaDbHelix*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbHelix> ZaDbHelix::createObject() { return ZaSmartPtr<ZaDbHelix>(::zaRxCreateFrom(g_pZaDbHelixDesc)); }
ZaRxObjectPtr ZaDbHelix::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbHelix, kZaRxObjAttach); }
void ZaDbHelix::rxInit() { rxInit(nullptr); }
void ZaDbHelix::rxUninit() {
  if (!g_pZaDbHelixDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(g_pZaDbHelixDesc);
}
void ZaDbHelix::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // Registering twice is an error, as is unregistering before registration.
  if (g_pZaDbHelixDesc) throw ZaError(eExtendedError);
  // The spline's descriptor is read here as the parent class, so the spline has to be registered
  // before the helix.
  g_pZaDbHelixDesc = newZaRxClass(ZaDbFileLiterals::kHelixClassName, ZaDbSpline::desc(), &pseudoConstructor,
                                  ZaDb::kDHL_1021, 1, 0xFFF, ZaDbFileLiterals::kHelixDxfName,
                                  ZaDbFileLiterals::kHelixAppName, appNameChangeFunc,
                                  int(ZaDbFileLiterals::kCustomFlags));
}

// ----- Curve construction -----
void ZaDbHelixImpl::projectStart() {
  // Drops the start point along the axis into the plane of the axis point. The dot product is a
  // true distance just when the axis vector has unit length. With the axis along Z through the
  // origin, start (3, 0, 5) becomes (3, 0, 0).
  const ZaGeVector3d d = m_startPoint - m_axisPoint;
  m_startPoint -= m_axisVector * d.dotProduct(m_axisVector);
}

void ZaDbHelixImpl::updateNurbsData() {
  // Until the helix is marked defined, setters store their values without building a curve.
  if (!(m_helixFlags & kDefined)) return;
  // The points are computed in a frame whose Z is the axis, then carried back to world space.
  const ZaGeMatrix3d toWorld = ZaGeMatrix3d::planeToWorld(m_axisVector);
  const ZaGeMatrix3d toPlane = toWorld.inverse();
  // Turns come from the file: any real gives a count, and a helix is drawn
  // from at most a million points.
  const int n = std::max(2, zaClampCount(zaClampToInt<int>(std::round(1 + 8 * m_turns)), 1 << 20));
  const ZaGePoint3d s = toPlane * m_startPoint, a = toPlane * m_axisPoint;
  const double dir = (m_helixFlags & kTwist) ? 1.0 : -1.0;
  // The y offset is mirrored here and again when points are made, so the first point lands back on
  // the start point for either direction of twist.
  const double theta0 = std::atan2((s.y - a.y) * dir, s.x - a.x);
  const double r0 = std::hypot(s.x - a.x, s.y - a.y);
  const double twoPi = 2 * 3.141592653589793;
  const double step = m_turns * twoPi / (n - 1);
  // These are the changes of radius and height per radian. Base 1, top 3 and 2 turns give dr = 2 /
  // (4 pi), about 0.159.
  const double dr = (m_topRadius - r0) / (twoPi * m_turns), dz = m_turnHeight / twoPi;
  ZaGePoint3dArray points;
  ZaGeKnotVector knots(1e-9);
  ZaGeVector3d tangents[2];
  for (int i = 0; i < n; ++i) {
    const double t = i * step, theta = theta0 + t, r = r0 + t * dr;
    // Height is measured from the axis point, not from the start point, which is why setStartPoint
    // and setAxisVector project the start point first.
    points.append(toWorld * ZaGePoint3d(a.x + r * std::cos(theta), a.y + r * std::sin(theta) * dir, a.z + t * dz));
    knots.append(t);
    if (i != 0 && i != n - 1) continue;
    const double R = i == 0 ? r0 : m_topRadius;
    // This is the derivative of the point formula with respect to the angle, so its length matches
    // a curve parameterized by angle.
    ZaGeVector3d tangent(dr * std::cos(theta) - R * std::sin(theta), (R * std::cos(theta) + dr * std::sin(theta)) * dir,
                         dz);
    tangents[i == 0 ? 0 : 1] = tangent.transformBy(toWorld);
    // Three extra copies make the end knots fourfold, which clamps a cubic at both ends. 25 points
    // therefore yield 31 knots.
    for (int k = 0; k < 3; ++k) knots.append(t);
  }
  m_curve.setFitData(knots, points, tangents[0], tangents[1], ZaGeContext::gTol, false);
  m_curve.nurbImpl().updateNurbsData();
  // The fit data goes last, after the curve has been computed from it.
  m_curve.nurbImpl().purgeFitData();
  invalidate();
}

// Rebuilds the curve from freshly read parameters and stretches its knots onto the range k0 to k1.
// It returns false, with the curve as it was read, when the parameters are unusable or the rebuild
// throws a ZaError.
bool ZaDbHelixImpl::regenerateAfterRead(double k0, double k1) {
  const double values[] = {m_turns, m_turnHeight, m_topRadius, baseRadius(), m_axisVector.length()};
  for (double v : values)
    if (!std::isfinite(v)) return false;
  // Too many turns are refused here, which keeps the stored curve, whereas updateNurbsData would
  // reduce the point count. The negated comparison would also catch a value that is not a number.
  if (!(std::fabs(m_turns) * 8 + 1 <= kMaxPoints) || m_axisVector.isZeroLength(ZaGeContext::gTol)) return false;
  // The copy is needed because updateNurbsData overwrites the curve before a later step can fail.
  ZaGeNurbCurve3d kept = m_curve;
  try {
    updateNurbsData();
    const ZaGeKnotVector& fresh = m_curve.knots();
    // Without a usable last knot there is nothing to divide by, so the rebuilt curve stays with
    // its angle knots.
    if (fresh.length() == 0 || !(std::fabs(fresh[fresh.length() - 1]) > 1e-300)) return true;
    ZaGeKnotVector knots(1e-9);
    const double last = fresh[fresh.length() - 1];
    // Fresh knots start at 0, so scaling and shifting is enough. For a last knot of 6 pi and a
    // range of 2 to 5, the knot 3 pi becomes 3.5.
    for (int i = 0; i < fresh.length(); ++i) knots.append(fresh[i] * (k1 - k0) / last + k0);
    ZaGePoint3dArray points;
    for (int i = 0; i < m_curve.numControlPoints(); ++i) points.append(m_curve.controlPointAt(i));
    // The control points are unchanged, so the shape stays the same and only the parameter values
    // move.
    m_curve = ZaGeNurbCurve3d(m_curve.degree(), knots, points, false);
    m_curve.setFitKnotParameterization(ZaGe::kCustomParameterization);
  } catch (const ZaError&) {
    m_curve = kept;
    // The failed attempt may already have changed the curve, so it is invalidated again after the
    // restore.
    invalidate();
    return false;
  }
  return true;
}

void ZaDbHelixImpl::drawFrame(const ZaDbSpline* spline, ZaGiWorldDraw* wd) const {
  if (!ZaDbCurveDrawSettings::splFrame(spline, wd)) return;
  ZaGePoint3dArray points;
  for (int i = 0; i < m_curve.numControlPoints(); ++i) points.append(m_curve.controlPointAt(i));
  if (points.isEmpty()) return;
  // Repeats the first point so that the frame of a closed curve is drawn closed.
  if (spline->isClosed()) points.append(points.first());
  ZaDbDatabase* db = ZaDbCurveDrawSettings::database(spline, wd);
  wd->subEntityTraits().setLineType(db->linetypeIdOf(ZaDbFileLiterals::kLinetypeContinuous));
  wd->geometry().polyline(std::int32_t(points.length()), points.asArrayPtr(), nullptr, -1);
}

// ----- Parameters -----
ZaDbHelix::ZaDbHelix() : ZaDbSpline(new ZaDbHelixImpl) {}

// Marks the helix as defined and builds the curve for the first time. Parameters set earlier take
// effect here; from then on the shape setters rebuild at once.
void ZaDbHelix::createHelix() {
  helixImpl()->m_helixFlags |= ZaDbHelixImpl::kDefined;
  helixImpl()->updateNurbsData();
}
ZaGePoint3d ZaDbHelix::axisPoint() const {
  assertReadEnabled();
  return helixImpl()->m_axisPoint;
}
ZaGePoint3d ZaDbHelix::startPoint() const {
  assertReadEnabled();
  return helixImpl()->m_startPoint;
}
ZaGeVector3d ZaDbHelix::axisVector() const {
  assertReadEnabled();
  return helixImpl()->m_axisVector;
}
double ZaDbHelix::topRadius() const {
  assertReadEnabled();
  return helixImpl()->m_topRadius;
}
double ZaDbHelix::turns() const {
  assertReadEnabled();
  return helixImpl()->m_turns;
}
double ZaDbHelix::turnHeight() const {
  assertReadEnabled();
  return helixImpl()->m_turnHeight;
}
ZaDbHelix::ConstrainType ZaDbHelix::constrain() const {
  assertReadEnabled();
  return ConstrainType(helixImpl()->m_constrain);
}
bool ZaDbHelix::twist() const {
  assertReadEnabled();
  return (helixImpl()->m_helixFlags & ZaDbHelixImpl::kTwist) != 0;
}
double ZaDbHelix::baseRadius() const {
  assertReadEnabled();
  return helixImpl()->baseRadius();
}
double ZaDbHelix::height() const {
  assertReadEnabled();
  return helixImpl()->m_turns * helixImpl()->m_turnHeight;
}
// The result is the angle in radians between the side and the axis. A cylinder gives 0, while base
// 1, top 3 and height 2 give atan2(2, 2), a quarter of pi.
double ZaDbHelix::turnSlope() const { return std::atan2(topRadius() - baseRadius(), height()); }

namespace zadb_helix_length {
constexpr double kPi = 3.141592653589793;
// The integral of sqrt(r^2 + c2) over r, for r growing by dr per radian,
// divided by dr (c2 > 0).
double primitive(double r, double c2, double dr) {
  const double root = std::sqrt(r * r + c2);
  // The root exceeds the size of r because c2 is positive, so the logarithm's argument stays above
  // zero even for a negative r.
  return (r * root + c2 * std::log(r + root)) / (2 * dr);
}
}  // namespace zadb_helix_length

// The helix at angle t has radius r0 + t dr and height t dz, so its speed is
// sqrt(r^2 + dr^2 + dz^2).
double ZaDbHelix::totalLength() const {
  assertReadEnabled();
  const ZaDbHelixImpl* r = helixImpl();
  double from = 0, to = 0;
  // The length is 0 when either end parameter cannot be had or the turns are not positive.
  if (getStartParam(from) != eOk || getEndParam(to) != eOk || !(r->m_turns > 0)) return 0.0;
  const double r0 = r->baseRadius();
  using namespace zadb_helix_length;
  const double dr = (r->m_topRadius - r0) / (2 * kPi * r->m_turns);
  const double dz = r->m_turnHeight / (2 * kPi);
  const double c2 = dr * dr + dz * dz;
  // A near constant radius would divide by almost zero in primitive, so the cylinder uses speed
  // times angle. Radius 1 with no height over one turn gives 2 pi.
  if (std::fabs(dr) < 1e-15) return std::fabs(to - from) * std::sqrt(r0 * r0 + c2);
  return std::fabs(primitive(r0 + to * dr, c2, dr) - primitive(r0 + from * dr, c2, dr));
}

void ZaDbHelix::setAxisPoint(const ZaGePoint3d& point, bool moveStart) {
  assertWriteEnabled();
  ZaDbHelixImpl* r = helixImpl();
  // The shift must be taken before the old axis point is overwritten.
  if (moveStart) r->m_startPoint += point - r->m_axisPoint;
  r->m_axisPoint = point;
  r->updateNurbsData();
}
void ZaDbHelix::setStartPoint(const ZaGePoint3d& point) {
  assertWriteEnabled();
  helixImpl()->m_startPoint = point;
  helixImpl()->projectStart();
  helixImpl()->updateNurbsData();
}
void ZaDbHelix::setAxisVector(const ZaGeVector3d& vector) {
  if (vector.isZeroLength(ZaGeContext::gTol)) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  // The axis is stored at unit length because projectStart depends on it, and it must be in place
  // before the projection on the next line.
  helixImpl()->m_axisVector = vector.normal();
  helixImpl()->projectStart();
  helixImpl()->updateNurbsData();
}
void ZaDbHelix::setBaseRadius(double radius) {
  assertWriteEnabled();
  ZaDbHelixImpl* r = helixImpl();
  ZaGeVector3d d = r->m_startPoint - r->m_axisPoint;
  // A start point on the axis gives no direction to scale, so one perpendicular to the axis is
  // chosen.
  if (d.isZeroLength(ZaGeContext::gTol)) d = r->m_axisVector.perpVector();
  // The base radius is set by moving the start point, which keeps its direction from the axis
  // point.
  r->m_startPoint = r->m_axisPoint + d.normal() * radius;
  r->updateNurbsData();
}
void ZaDbHelix::setTopRadius(double radius) {
  assertWriteEnabled();
  helixImpl()->m_topRadius = radius;
  helixImpl()->updateNurbsData();
}
void ZaDbHelix::setTwist(bool counterClockwise) {
  assertWriteEnabled();
  std::int32_t& f = helixImpl()->m_helixFlags;
  f = counterClockwise ? (f | ZaDbHelixImpl::kTwist) : (f & ~ZaDbHelixImpl::kTwist);
  helixImpl()->updateNurbsData();
}
void ZaDbHelix::setConstrain(ConstrainType type) {
  assertWriteEnabled();
  // No rebuild is needed, as the constraint changes no shape by itself. It decides which value
  // setHeight, setTurns and setTurnHeight hold fixed.
  helixImpl()->m_constrain = type;
}
void ZaDbHelix::setHeight(double h) {
  assertWriteEnabled();
  ZaDbHelixImpl* r = helixImpl();
  // A negative height is expressed as a reversed axis with a positive height.
  if (h < 0) {
    r->m_axisVector = -r->m_axisVector;
    h = -h;
  }
  // The constraint picks the value that stays. With 3 turns of height 2, a new height of 12 gives
  // 6 turns if the turn height is held, otherwise 3 turns of height 4.
  const bool keepTurnHeight = r->m_constrain == kTurnHeight;
  const double divisor = keepTurnHeight ? r->m_turnHeight : r->m_turns;
  if (std::fabs(divisor) <= 1e-10) throw ZaError(eNotApplicable);
  (keepTurnHeight ? r->m_turns : r->m_turnHeight) = h / divisor;
  r->updateNurbsData();
}
void ZaDbHelix::setTurns(double t) {
  assertWriteEnabled();
  ZaDbHelixImpl* r = helixImpl();
  // Keeps the total height, so it must run before the turns are replaced: 3 turns of height 2 set
  // to 6 turns become height 1 each.
  if (r->m_constrain != kTurnHeight) r->m_turnHeight = r->m_turns * r->m_turnHeight / t;
  r->m_turns = t;
  r->updateNurbsData();
}
void ZaDbHelix::setTurnHeight(double h) {
  assertWriteEnabled();
  ZaDbHelixImpl* r = helixImpl();
  // Mirrors setTurns: 3 turns of height 2 set to height 3 become 2 turns. Under kTurns the count
  // stays and the total height changes instead.
  if (r->m_constrain != kTurns) r->m_turns = r->m_turns * r->m_turnHeight / h;
  r->m_turnHeight = h;
  r->updateNurbsData();
}

// ----- Transformation and reversal -----
ZaResult ZaDbHelix::subTransformBy(const ZaGeMatrix3d& m) {
  // Unequal scaling would make the circular section an ellipse, which these parameters cannot
  // describe, so it is refused before anything changes.
  if (!m.isUniScaledOrtho(ZaGeContext::gTol)) return eCannotScaleNonUniformly;
  assertWriteEnabled();
  ZaDbHelixImpl* r = helixImpl();
  // This vector carries the top radius through the matrix, and must be taken while the old axis is
  // still in place.
  const ZaGeVector3d perp = r->m_axisVector.perpVector().normal() * r->m_topRadius;
  r->m_axisPoint.transformBy(m);
  r->m_startPoint.transformBy(m);
  const bool keepHeight = std::fabs(r->m_turnHeight) > 1e-10;
  ZaGeVector3d axis = r->m_axisVector.normal(ZaGeTol(1e-300));
  // Giving the axis the length of one turn lets its transformed length supply the new turn height:
  // scaling by 2 turns 3 into 6.
  if (keepHeight) axis *= r->m_turnHeight;
  axis.transformBy(m);
  if (keepHeight) r->m_turnHeight = axis.length();
  r->m_axisVector = axis.normal(ZaGeTol(1e-300));
  if (r->m_axisVector.isZeroLength(ZaGeContext::gTol)) r->m_topRadius *= m.scale();
  else r->m_topRadius = ZaGeVector3d(perp).transformBy(m).length();
  // A mirroring matrix reverses the handedness, so the twist flips.
  if (m.det() < 0) r->m_helixFlags ^= ZaDbHelixImpl::kTwist;
  r->updateNurbsData();
  xDataTransformBy(m);
  return eOk;
}

ZaResult ZaDbHelix::reverseCurve() {
  assertWriteEnabled();
  ZaDbHelixImpl* r = helixImpl();
  ZaGePoint3d end;
  // The end point is fetched before any parameter changes, so a failure here leaves the helix as
  // it was.
  if (ZaResult res = getEndPoint(end); res != eOk) return res;
  // Height and base radius depend on fields overwritten below, so both are saved first.
  const double h = r->m_turns * r->m_turnHeight, base = r->baseRadius();
  r->m_startPoint = end;
  r->m_topRadius = base;
  // The axis now starts at the old top and points back. With 3 turns of height 2 along Z, an axis
  // point at z 0 moves to 6. The twist stays, since handedness does not depend on direction of
  // travel.
  r->m_axisPoint += r->m_axisVector * h;
  r->m_axisVector = -r->m_axisVector;
  // The base class reverses the curve itself, so no rebuild follows.
  return ZaDbSpline::reverseCurve();
}

// ----- Filing -----
ZaResult ZaDbHelix::dwgOutFields(ZaDbDwgFiler* filer) const {
  // The fields after the spline's data have no codes, so their order and types must match
  // dwgInHelix.
  ZaDbSpline::dwgOutFields(filer);
  const ZaDbHelixImpl* r = helixImpl();
  filer->wrInt32(r->m_majorRelease);
  filer->wrInt32(r->m_maintenanceRelease);
  filer->wrPoint3d(r->m_axisPoint);
  filer->wrPoint3d(r->m_startPoint);
  filer->wrVector3d(r->m_axisVector);
  filer->wrDouble(r->m_topRadius);
  filer->wrDouble(r->m_turns);
  filer->wrDouble(r->m_turnHeight);
  // The twist is the one flag filed; the reader sets kDefined itself.
  filer->wrBool((r->m_helixFlags & ZaDbHelixImpl::kTwist) != 0);
  filer->wrUInt8(std::uint8_t(r->m_constrain));
  return eOk;
}

void ZaDbHelixImpl::dwgInHelix(ZaDbDwgFiler* filer) {
  const ZaGeKnotVector& read = m_curve.knots();
  const bool hasKnots = read.length() > 0;
  // The knot range is copied out now because regeneration replaces the curve that holds it.
  const double k0 = hasKnots ? read[0] : 0.0, k1 = hasKnots ? read[read.length() - 1] : 0.0;
  m_majorRelease = filer->rdInt32();
  m_maintenanceRelease = filer->rdInt32();
  m_axisPoint = filer->rdPoint3d();
  m_startPoint = filer->rdPoint3d();
  m_axisVector = filer->rdVector3d();
  m_topRadius = filer->rdDouble();
  m_turns = filer->rdDouble();
  m_turnHeight = filer->rdDouble();
  m_helixFlags = (filer->rdBool() ? kTwist : 0) | kDefined;
  m_constrain = filer->rdUInt8();
  // Other filer types, and curves without knots, keep the curve the spline read. The result can be
  // ignored, since a refusal also leaves that curve in place.
  if (filer->filerType() == ZaDb::kFileFiler && hasKnots) regenerateAfterRead(k0, k1);
}

ZaResult ZaDbHelix::dwgInFields(ZaDbDwgFiler* filer) {
  // The spline must be read first, because dwgInHelix takes the knot range from it.
  ZaDbSpline::dwgInFields(filer);
  helixImpl()->dwgInHelix(filer);
  return eOk;
}

ZaResult ZaDbHelix::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbSpline::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbHelixImpl* r = helixImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kHelixClassName);
  filer->wrInt32(90, r->m_majorRelease);
  filer->wrInt32(91, r->m_maintenanceRelease);
  filer->wrPoint3d(10, r->m_axisPoint);
  filer->wrPoint3d(11, r->m_startPoint);
  filer->wrVector3d(12, r->m_axisVector);
  filer->wrDouble(40, r->m_topRadius);
  filer->wrDouble(41, r->m_turns);
  filer->wrDouble(42, r->m_turnHeight);
  filer->wrBool(290, (r->m_helixFlags & ZaDbHelixImpl::kTwist) != 0);
  filer->wrInt8(280, std::int8_t(r->m_constrain));
  return eOk;
}

ZaResult ZaDbHelix::dxfInFields(ZaDbDxfFiler* filer) {
  ZaResult result = ZaDbSpline::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(ZaDbFileLiterals::kHelixClassName)) return eOk;
  ZaDbHelixImpl* r = helixImpl();
  ZaDbEntFiling::readSubclass(filer, r, [&](int code) {
    switch (code) {
      case 10: filer->rdPoint3d(r->m_axisPoint); break;
      case 11: filer->rdPoint3d(r->m_startPoint); break;
      case 12: filer->rdVector3d(r->m_axisVector); break;
      case 40: r->m_topRadius = filer->rdDouble(); break;
      case 41: r->m_turns = filer->rdDouble(); break;
      case 42: r->m_turnHeight = filer->rdDouble(); break;
      case 90: r->m_majorRelease = filer->rdInt32(); break;
      case 91: r->m_maintenanceRelease = filer->rdInt32(); break;
      case 280: r->m_constrain = filer->rdInt8(); break;
      case 290:
        r->m_helixFlags = filer->rdBool() ? (r->m_helixFlags | ZaDbHelixImpl::kTwist)
                                          : (r->m_helixFlags & ~ZaDbHelixImpl::kTwist);
        break;
      // Unlisted codes are still reported as handled.
      default: break;
    }
    return true;
  });
  // Nothing is rebuilt here, so the curve read by the spline part stands. The flag lets later
  // setters regenerate it.
  r->m_helixFlags |= ZaDbHelixImpl::kDefined;
  return eOk;
}

// Copies the curve and the entity properties into a new plain spline. The helix parameters are not
// carried over, so the result can no longer be edited as a helix.
ZaSmartPtr<ZaDbSpline> ZaDbHelixImpl::getAsSpline(const ZaDbHelix* helix) {
  int degree = 0;
  bool rational = false, closed = false, periodic = false;
  ZaGePoint3dArray points;
  ZaGeKnotVector knots;
  ZaGeDoubleArray weights;
  double tolerance = 0.0;
  helix->getNurbsData(degree, rational, closed, periodic, points, knots, weights, tolerance);
  ZaSmartPtr<ZaDbSpline> spline(new ZaDbSpline, kZaRxObjAttach);
  spline->setNurbsData(degree, rational, closed, periodic, points, knots, weights, tolerance);
  spline->setType(ZaDbSpline::kControlPoints);
  spline->setPropertiesFrom(helix, true);
  return spline;
}

ZaResult ZaDbHelix::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  // The array's pointer takes its own reference before the temporary that owns the spline releases
  // its one.
  pieces.append(ZaRxObjectPtr(ZaDbHelixImpl::getAsSpline(this).get()));
  return eOk;
}

ZaSmartPtr<ZaDbObject> ZaDbHelix::decomposeForSave(ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                                                   ZaDbObjectId& replaceId, bool& exchangeXData) {
  ZaSmartPtr<ZaDbObject> kept = ZaDbSpline::decomposeForSave(saveType, version, replaceId, exchangeXData);
  // Just DXF saves in this version range replace the helix with a plain spline; otherwise the base
  // class's answer stands.
  if (saveType != ZaDb::kDxf || version < ZaDb::kDHL_1010 || version > ZaDb::kDHL_1014) return kept;
  exchangeXData = true;
  return ZaDbHelixImpl::getAsSpline(this);
}
