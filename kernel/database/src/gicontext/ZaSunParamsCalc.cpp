// Solar position: Julian day, solar coordinates and the equation of time
// after Meeus, with the usual atmospheric-refraction correction.
#include "database/gicontext/ZaSunParamsCalc.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "database/filing/ZaDbDate.h"

namespace zadb_suncalc {
constexpr double kPi = std::numbers::pi;
constexpr std::int64_t kMsPerDay = 86400000;
constexpr std::int64_t kMsPerHour = 3600000;

double rad(double deg) { return deg * kPi / 180.0; }
double deg(double rad) { return rad * 180.0 / kPi; }

/// The local stamp moved to universal time by the zone code and daylight saving.
ZaTimeStamp universalTime(const ZaDbDate& local, bool daylightSaving, int timeZone) {
  const ZaTimeStamp& t = local.timeStamp();
  std::int64_t ms = std::int64_t(t.julianDay()) * kMsPerDay + t.msecsPastMidnight();
  // The zone code holds hours in thousands and minutes in tens: 5300 is 5 h 30 min ahead of
  // universal time, -8000 is 8 h behind.
  const int h = timeZone / 1000;
  if (h >= -12 && h <= 13) {
    const int m = std::abs(timeZone / 10) % 100;
    const std::int64_t span = std::int64_t(std::abs(h)) * kMsPerHour + std::int64_t(m) * 60000;
    // Zones behind universal time add their span: noon at -8000 becomes 20:00.
    if (m == 0 || m == 30) ms += timeZone < 10 ? span : -span;
  }
  if (daylightSaving) ms += timeZone < 0 ? -kMsPerHour : kMsPerHour;
  // A negative count would wrap to a huge day number in the unsigned casts below.
  if (ms < 0) ms = 0;
  ZaTimeStamp out;
  out.setJulianDate(std::uint32_t(ms / kMsPerDay), std::uint32_t(ms % kMsPerDay));
  return out;
}

double julianDay(const ZaTimeStamp& t) {
  short month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, milli = 0;
  t.getDate(month, day, year);
  t.getTime(hour, minute, second, milli);
  double y = year, mo = month;
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year. Noon on 1 January 2000 thus enters as month 13 of 1999 and comes
  // out as 2451545.0, the epoch CalcIt subtracts.
  if (mo <= 2) {
    y -= 1;
    mo += 12;
  }
  const double a = std::floor(y / 100), b = 2 - a + std::floor(a * 0.25);
  return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (mo + 1)) + day + b - 1524.5 +
         (hour + minute / 60.0 + second / 3600.0) / 24.0;
}

double minutesOfDay(const ZaTimeStamp& t) { return 60.0 * t.hour() + t.minute() + t.second() / 60.0; }

// Takes and returns degrees; the formulas give arc seconds, hence the division by 3600. At
// elevation 0 the result is 1735 / 3600, about 0.48 degrees.
double refraction(double elevation) {
  if (elevation > 85) return 0.0;
  const double t = std::tan(rad(elevation));
  if (elevation > 5) return (58.1 / t - 0.07 / std::pow(t, 3) + 0.000086 / std::pow(t, 5)) / 3600.0;
  const double e = elevation;
  if (e > -0.575) return (1735 + e * (-518.2 + e * (103.4 + e * (-12.79 + 0.711 * e)))) / 3600.0;
  // The tangent is negative down here, so the minus sign keeps the correction upward.
  return (-20.774 / t) / 3600.0;
}

/// Clockwise from north in [0, 360).
double azimuthFromNorth(double latitude, double zenith, double declination, double hourAngle) {
  const double q = std::cos(rad(latitude)) * std::sin(rad(zenith));
  // At a pole or with the sun overhead the divisor vanishes and the azimuth is undefined, so a
  // fixed direction is returned.
  if (std::fabs(q) <= 0.001) return latitude > 0 ? 180.0 : 0.0;
  double x = (std::sin(rad(latitude)) * std::cos(rad(zenith)) - std::sin(declination)) / q;
  // Rounding can carry x slightly past 1, where acos would return NaN.
  if (std::fabs(x) > 1) x = x < 0 ? -1.0 : 1.0;
  double az = 180.0 - deg(std::acos(x));
  // acos cannot tell morning from afternoon. An angle of 120 stays 120 before noon; after noon,
  // with a positive hour angle, it becomes -120 and then 240.
  if (hourAngle > 0) az = -az;
  if (az < 0) az += 360.0;
  return az;
}
}  // namespace zadb_suncalc

// Altitude and azimuth are in degrees, northDirection is in radians. The rotations turn
// counterclockwise from +Y, and negating x at the end makes the azimuth run clockwise: altitude 0
// and azimuth 90 with north 0 give (1, 0, 0).
ZaGeVector3d zaDbSunDirection(double altitude, double azimuth, double northDirection) {
  ZaGeVector3d v(0, 1, 0);
  v.rotateBy(zadb_suncalc::rad(altitude), ZaGeVector3d::kXAxis);
  v.rotateBy(zadb_suncalc::rad(azimuth), ZaGeVector3d::kZAxis);
  v.rotateBy(northDirection, ZaGeVector3d::kZAxis);
  v.x = -v.x;
  return v;
}

void ZaSunParamsCalc::CalcIt(const ZaDbDate& localTime, bool daylightSaving, double longitude, double latitude,
                             int timeZone, double northDirection) {
  using namespace zadb_suncalc;
  const ZaTimeStamp ut = universalTime(localTime, daylightSaving, timeZone);
  // Julian centuries since noon on 1 January 2000; the polynomials below are all in T.
  const double T = (julianDay(ut) - 2451545.0) / 36525.0;
  const double omega = 125.04 - 1934.136 * T;
  const double eps0 = 23 + (26 + (21.448 - T * (46.815 + T * (0.00059 - 0.001813 * T))) / 60) / 60;
  const double eps = eps0 + 0.00256 * std::cos(rad(omega));
  double l0 = 280.46646 + T * (36000.76983 + 0.0003032 * T);
  while (l0 > 360) l0 -= 360;
  while (l0 < 0) l0 += 360;
  const double e = 0.016708634 - T * (0.000042037 + 0.0000001267 * T);
  const double y = std::pow(std::tan(rad(eps) / 2), 2);
  const double M = 357.52911 + T * (35999.05029 - 0.0001537 * T);
  const double l0r = rad(l0), mr = rad(M);
  const double eqT = 4 * deg(y * std::sin(2 * l0r) - 2 * e * std::sin(mr) + 4 * e * y * std::sin(mr) * std::cos(2 * l0r) -
                             0.5 * y * y * std::sin(4 * l0r) - 1.25 * e * e * std::sin(2 * mr));
  // True solar time in minutes: a degree of longitude, positive to the east, is worth 4 minutes.
  double tst = eqT + 4 * longitude + minutesOfDay(ut);
  while (tst > 1440) tst -= 1440;
  // Zero at solar noon, negative before it: 720 minutes give 0. A negative solar time is wrapped
  // by the next line, so -60 gives -195 and then 165.
  double ha = tst / 4 - 180;
  if (ha < -180) ha += 360;
  const double c = std::sin(mr) * (1.914602 - T * (0.004817 + 0.000014 * T)) +
                   std::sin(2 * mr) * (0.019993 - 0.000101 * T) + 0.000289 * std::sin(3 * mr);
  const double lambda = l0 + c - 0.00569 - 0.00478 * std::sin(rad(omega));
  const double decl = std::asin(std::sin(rad(eps)) * std::sin(rad(lambda)));
  double cosZ = std::cos(rad(ha)) * std::cos(rad(latitude)) * std::cos(decl) + std::sin(rad(latitude)) * std::sin(decl);
  // Keeps rounding errors out of acos.
  cosZ = std::fmin(1.0, std::fmax(-1.0, cosZ));
  const double zenith = deg(std::acos(cosZ));
  const double az = azimuthFromNorth(latitude, zenith, decl, ha);
  // Refraction lifts the sun, so it is taken off the zenith angle before that is turned into an
  // altitude.
  altitude = 90 - (zenith - refraction(90 - zenith));
  // Moves the azimuth into [-180, 180): 270 becomes -90, and 180 becomes -180.
  azimuth = az < 180 ? az : az - 360;
  direction = zaDbSunDirection(altitude, azimuth, northDirection);
}
