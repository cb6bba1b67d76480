// The sun ("SUN"): the drawing's sunlight as a database object: on or off,
// intensity, colour, shadows, a local date and time with daylight saving,
// and the sky parameters kept beside it. Its place in the sky follows from
// the date and the drawing's LATITUDE, LONGITUDE, TIMEZONE and
// NORTHDIRECTION.
//
//   0 SUN ... 100 AcDbSun  90 1  290 0  63 7  421 16777215  40 1.0 ...
#pragma once

#include "runtime/gi/GiShadowParameters.h"
#include "database/object/ZaCmColor.h"
#include "database/filing/ZaDbDate.h"
#include "database/object/ZaDbObject.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGiSkyParameters;

/// Record of a sun, with the cached position and the inputs it came from.
class ZaDbSunImpl : public ZaDbObjectImpl {
 public:
  ZaDbSunImpl();
  /// Versions AC1009 and older drop the sun, so do DXF files of AC1018 and
  /// older; other saves of AC1018 and older mark it in "ACAD" extended data.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// Takes the mark of an older file out of the extended data.
  using ZaDbObjectImpl::composeForLoad;
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;

  struct RuntimeProps {
    double azimuth = 0.0, altitude = 0.0;
    ZaGeVector3d direction;
    bool valid = false;
    ZaDbDate date;
    bool dayLightSavings = false;
    double longitude = 0.0, latitude = 0.0;
    int timeZone = 0;
    double northDirection = 0.0;
  };

  bool m_on = false;
  double m_intensity = 1.0;
  ZaCmColor m_color;
  ZaGiShadowParameters m_shadow;
  ZaDbDate m_dateTime;
  bool m_dayLightSavings = false;
  RuntimeProps m_cache;
};

class ZaDbSun : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSun);
  ZaDbSun();

  /// The drawable kind of a distant light.
  static constexpr ZaGiDrawable::DrawableType kDistantLight = ZaGiDrawable::DrawableType(1);
  DrawableType drawableType() const override { return kDistantLight; }
  ZaGiDrawable* drawable() override { return this; }

  bool isOn() const;
  void setOn(bool on);
  double intensity() const;
  void setIntensity(double intensity);
  ZaCmColor sunColor() const;
  void setSunColor(const ZaCmColor& color);
  ZaGiShadowParameters shadowParameters() const;
  void setShadowParameters(const ZaGiShadowParameters& params);
  void setDateTime(const ZaDbDate& date);
  ZaDbDate dateTime() const;
  void setDayLightSavingsOn(bool on);
  bool isDayLightSavingsOn() const;

  /// The position members need the sun in a database (they throw the
  /// ZaResult eNoDatabase otherwise). The setters change only the cached
  /// position, which the next change of date or location recomputes.
  /// eInvalidInput, nothing changed, outside -180..180.
  ZaResult setAzimuth(double degrees);
  double azimuth() const;
  /// eInvalidInput, nothing changed, outside -90..90.
  ZaResult setAltitude(double degrees);
  double altitude() const;
  ZaGeVector3d sunDirection() const;
  void setSunDirection(const ZaGeVector3d& direction);
  /// Kept in the xrecord "ADSK_XREC_SKYINFO" of the extension dictionary;
  /// the sun direction is the sun's.
  void setSkyParameters(const ZaGiSkyParameters& params);
  /// Defaults without a stored record; a record that breaks off leaves
  /// `params` as passed in.
  void skyParameters(ZaGiSkyParameters& params) const;

  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbSunImpl* sunImpl() const { return static_cast<ZaDbSunImpl*>(ZaDbSystemInternals::getImpl(this)); }

 private:
  /// Reads date and location; false when they equal the cached inputs.
  bool synchronize() const;
  /// Synchronises and recomputes a changed position.
  const ZaDbSunImpl::RuntimeProps& position() const;
};
