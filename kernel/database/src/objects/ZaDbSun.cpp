// The sun: registration, defaults, accessors, the cached position and the
// light traits it draws with.
#include "database/objects/ZaDbSun.h"

#include <cmath>
#include <numbers>

#include "runtime/gi/GiTraits.h"
#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"
#include "database/gicontext/ZaSunParamsCalc.h"

namespace zadb_sun {
// Keeps the sun's settings and works out where it stands in the sky. Plain accessors check the
// open state and then reach into the implementation object. Azimuth, altitude and direction come
// from position(), which recalculates them when synchronize() finds that the date, the daylight
// saving flag or the drawing's geographic settings differ from the cached ones. The angle and
// direction setters write to that same cache, so a value set by hand lasts until one of those
// inputs changes. Registration through rxInit() has to come first, because creation and casting go
// through the descriptor it stores.
ZaRxClass* g_pDesc = nullptr;
constexpr double kPi = std::numbers::pi;
}  // namespace zadb_sun

ZaRxClass* ZaDbSun::desc() { return zadb_sun::g_pDesc; }
ZaRxClass* ZaDbSun::isA() const { return zadb_sun::g_pDesc; }
ZaRxObject* ZaDbSun::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  // The class's own descriptor is tried first, then the base class, so a sun answers to its parent
  // types as well.
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, zadb_sun::g_pDesc)) return found;
  return ZaDbObject::queryX(c);
}
ZaSmartPtr<ZaDbSun> ZaDbSun::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbSun>();
  // Attaching takes over the reference that queryX() returns instead of adding another.
  return ZaSmartPtr<ZaDbSun>(static_cast<ZaDbSun*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbSun> ZaDbSun::createObject() { return ZaSmartPtr<ZaDbSun>(::zaRxCreateFrom(desc())); }
ZaRxObjectPtr ZaDbSun::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbSun, kZaRxObjAttach); }
void ZaDbSun::rxInit() { rxInit(nullptr); }
void ZaDbSun::rxUninit() {
  if (!zadb_sun::g_pDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(zadb_sun::g_pDesc);
}
void ZaDbSun::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // A second registration throws rather than replacing the descriptor that live objects report
  // through isA().
  if (zadb_sun::g_pDesc) throw ZaError(eExtendedError);
  zadb_sun::g_pDesc = newZaRxClass(ZaDbFileLiterals::kSunClassName, ZaDbObject::desc(), &pseudoConstructor,
                                   ZaDb::kDHL_1021, 1, 1153, ZaDbFileLiterals::kSunDxfName,
                                   ZaDbFileLiterals::kSunAppName, appNameChangeFunc, 384);
}

// White, area-sampled shadows; 21 September 2011 at 15:00.
ZaDbSunImpl::ZaDbSunImpl() {
  m_color.setRGB(255, 255, 255);
  m_shadow.setShadowType(ZaGiShadowParameters::kAreaSampled);
  // The time is in milliseconds past midnight: 15 * 3600000 = 54000000.
  m_dateTime.timeStamp().setJulianDate(2455826, 54000000);
}

ZaDbSun::ZaDbSun() : ZaDbObject(new ZaDbSunImpl) {}

// The comma operator runs the access check before the member is read; the accessors below use the
// same form.
bool ZaDbSun::isOn() const { return assertReadEnabled(), sunImpl()->m_on; }
void ZaDbSun::setOn(bool on) { assertWriteEnabled(), sunImpl()->m_on = on; }
double ZaDbSun::intensity() const { return assertReadEnabled(), sunImpl()->m_intensity; }
void ZaDbSun::setIntensity(double intensity) { assertWriteEnabled(), sunImpl()->m_intensity = intensity; }
ZaCmColor ZaDbSun::sunColor() const { return assertReadEnabled(), sunImpl()->m_color; }
void ZaDbSun::setSunColor(const ZaCmColor& color) { assertWriteEnabled(), sunImpl()->m_color = color; }
ZaGiShadowParameters ZaDbSun::shadowParameters() const { return assertReadEnabled(), sunImpl()->m_shadow; }
void ZaDbSun::setShadowParameters(const ZaGiShadowParameters& p) { assertWriteEnabled(), sunImpl()->m_shadow = p; }
// The cached position is not touched here. The next synchronize() sees a different date and
// position() then recalculates, which also replaces angles set by hand.
void ZaDbSun::setDateTime(const ZaDbDate& date) { assertWriteEnabled(), sunImpl()->m_dateTime = date; }
ZaDbDate ZaDbSun::dateTime() const { return assertReadEnabled(), sunImpl()->m_dateTime; }
void ZaDbSun::setDayLightSavingsOn(bool on) { assertWriteEnabled(), sunImpl()->m_dayLightSavings = on; }
bool ZaDbSun::isDayLightSavingsOn() const { return assertReadEnabled(), sunImpl()->m_dayLightSavings; }

// Compares the inputs stored in the cache with the current ones and returns true if they differed.
// It only records the new inputs; the caller has to bring the angles and direction into line. It
// is const but writes to the cache, and it needs a sun that belongs to a database.
bool ZaDbSun::synchronize() const {
  ZaDbDatabase* db = database();
  if (!db) throw eNoDatabase;
  ZaDbSunImpl::RuntimeProps& c = sunImpl()->m_cache;
  const ZaDbSunImpl& s = *sunImpl();
  const double lon = db->getLONGITUDE(), lat = db->getLATITUDE(), north = db->getNORTHDIRECTION();
  const int zone = int(db->getTIMEZONE());
  // Exact comparison of doubles works here because the cached values are plain copies of the same
  // settings, not results of arithmetic.
  if (c.valid && c.date == s.m_dateTime && c.dayLightSavings == s.m_dayLightSavings && c.longitude == lon &&
      c.latitude == lat && c.timeZone == zone && c.northDirection == north)
    return false;
  c.date = s.m_dateTime;
  c.dayLightSavings = s.m_dayLightSavings;
  c.longitude = lon;
  c.latitude = lat;
  c.timeZone = zone;
  c.northDirection = north;
  c.valid = true;
  return true;
}

// The reference points into the sun's own cache, so later setters and recalculations show through
// it.
const ZaDbSunImpl::RuntimeProps& ZaDbSun::position() const {
  assertReadEnabled();
  ZaDbSunImpl::RuntimeProps& c = sunImpl()->m_cache;
  // Nothing changed, so the cached angles stand, including those set by hand.
  if (!synchronize()) return c;
  ZaSunParamsCalc calc;
  calc.CalcIt(c.date, c.dayLightSavings, c.longitude, c.latitude, c.timeZone, c.northDirection);
  c.azimuth = calc.azimuth;
  c.altitude = calc.altitude;
  c.direction = calc.direction;
  return c;
}

double ZaDbSun::azimuth() const { return position().azimuth; }
double ZaDbSun::altitude() const { return position().altitude; }
ZaGeVector3d ZaDbSun::sunDirection() const { return position().direction; }

ZaResult ZaDbSun::setAltitude(double degrees) {
  if (degrees > 90 || degrees < -90) return eInvalidInput;
  assertWriteEnabled();
  // Marks the cache as matching the current inputs. Without it the next position() could see a
  // difference and overwrite the altitude stored below.
  synchronize();
  ZaDbSunImpl::RuntimeProps& c = sunImpl()->m_cache;
  c.altitude = degrees;
  // The direction is rebuilt from both angles so that the three cached values agree.
  c.direction = zaDbSunDirection(c.altitude, c.azimuth, c.northDirection);
  return eOk;
}

ZaResult ZaDbSun::setAzimuth(double degrees) {
  if (degrees > 180 || degrees < -180) return eInvalidInput;
  assertWriteEnabled();
  synchronize();
  ZaDbSunImpl::RuntimeProps& c = sunImpl()->m_cache;
  c.azimuth = degrees;
  c.direction = zaDbSunDirection(c.altitude, c.azimuth, c.northDirection);
  return eOk;
}

void ZaDbSun::setSunDirection(const ZaGeVector3d& d) {
  assertWriteEnabled();
  synchronize();
  ZaDbSunImpl::RuntimeProps& c = sunImpl()->m_cache;
  // Reverses the angle-to-direction step. With north at 0, d = (1, 1, 1.414) becomes v = (-1, 1,
  // 1.414), and -atan2(-1, 1) gives an azimuth of 45 degrees.
  ZaGeVector3d v(-d.x, d.y, d.z);
  v.rotateBy(-c.northDirection, ZaGeVector3d::kZAxis);
  c.azimuth = -std::atan2(v.x, v.y) * 180.0 / zadb_sun::kPi;
  // Turns v about Z onto the Y axis, so that v.y holds the horizontal length: about (0, 1.414,
  // 1.414) in that example, an altitude of 45 degrees. rotateBy() takes radians, hence the
  // conversion.
  v.rotateBy(-c.azimuth * zadb_sun::kPi / 180.0, ZaGeVector3d::kZAxis);
  c.altitude = std::atan2(v.z, v.y) * 180.0 / zadb_sun::kPi;
  c.direction = d;
}

std::uint32_t ZaDbSun::subSetAttributes(ZaGiDrawableTraits* traits) const {
  const std::uint32_t flags = ZaDbObject::subSetAttributes(traits);
  ZaSmartPtr<ZaGiStandardLightTraits> light = ZaGiStandardLightTraits::cast(traits);
  // Traits that are not for a light get just what the base class set.
  if (!light) return flags;
  const ZaDbSunImpl& s = *sunImpl();
  light->setOn(s.m_on);
  light->setLightColor(s.m_color.entityColor());
  light->setIntensity(s.m_intensity);
  light->setShadowParameters(s.m_shadow);
  ZaSmartPtr<ZaGiDistantLightTraits> distant = ZaGiDistantLightTraits::cast(traits);
  // The sun can only be drawn as a distant light, so any other kind of light is an error.
  if (!distant) throw ZaError(eNotThatKindOfClass);
  distant->setIsSunlight(true);
  distant->setLightDirection(sunDirection());
  return flags;
}
