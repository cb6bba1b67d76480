// The sun's place in the sky for a local date and time at the drawing's
// location: azimuth, altitude (atmospheric refraction included) and the
// direction of its light in drawing coordinates.
#pragma once

#include "geometry/basics/ZaGeVector3d.h"

class ZaDbDate;

class ZaSunParamsCalc {
 public:
  /// Longitude (positive east) and latitude in degrees; `timeZone` is the
  /// TIMEZONE code (hours times 1000 plus minutes times 10); `northDirection`
  /// in radians. Every input gives a result.
  void CalcIt(const ZaDbDate& localTime, bool daylightSaving, double longitude, double latitude, int timeZone,
              double northDirection);

  /// Degrees in [-180, 180), clockwise from north.
  double azimuth = 0.0;
  /// Degrees above the horizon.
  double altitude = 0.0;
  ZaGeVector3d direction;
};

/// The direction of a sun at `altitude` and `azimuth` (degrees) in a drawing
/// whose north is turned by `northDirection` (radians).
ZaGeVector3d zaDbSunDirection(double altitude, double azimuth, double northDirection);
