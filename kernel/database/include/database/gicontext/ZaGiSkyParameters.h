// The sky settings that the sun carries for the sky background: display,
// intensity, haze, horizon, ground and night colours, aerial perspective
// and the solar disk.
#pragma once

#include <cstdint>

#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/base/ZaSharedPtr.h"

class ZaCmColorBase;

/// A value whose ground and night colours are colour objects shared by its
/// copies (as the sky background expects); the setters copy into them.
class ZaGiSkyParameters {
 public:
  /// The defaults: sky hidden, intensity 1, no haze, horizon at 0 blurred
  /// by 0.1, ground grey (128, 128, 128), night (1, 2, 5), visibility
  /// 10000, disk scale 4, glow and disk intensity 1, 8 disk samples, sun
  /// direction (0.35, 1, -0.25), no red-blue shift, saturation 1.
  ZaGiSkyParameters();

  void setIllumination(bool displaySky) { m_displaySky = displaySky; }
  bool illumination() const { return m_displaySky; }
  void setIntensityFactor(double value) { m_intensityFactor = value; }
  double intensityFactor() const { return m_intensityFactor; }
  void setHaze(double value) { m_haze = value; }
  double haze() const { return m_haze; }
  void setHorizonHeight(double value) { m_horizonHeight = value; }
  double horizonHeight() const { return m_horizonHeight; }
  void setHorizonBlur(double value) { m_horizonBlur = value; }
  double horizonBlur() const { return m_horizonBlur; }
  /// Copy the colour value, then its colour and book names, in or out.
  void setGroundColor(const ZaCmColorBase& color);
  void groundColor(ZaCmColorBase& color) const;
  void setNightColor(const ZaCmColorBase& color);
  void nightColor(ZaCmColorBase& color) const;
  void setAerialPerspective(bool on) { m_aerialPerspective = on; }
  bool aerialPerspective() const { return m_aerialPerspective; }
  void setVisibilityDistance(double value) { m_visibilityDistance = value; }
  double visibilityDistance() const { return m_visibilityDistance; }
  void setDiskScale(double value) { m_diskScale = value; }
  double diskScale() const { return m_diskScale; }
  void setGlowIntensity(double value) { m_glowIntensity = value; }
  double glowIntensity() const { return m_glowIntensity; }
  void setDiskIntensity(double value) { m_diskIntensity = value; }
  double diskIntensity() const { return m_diskIntensity; }
  void setSolarDiskSamples(std::uint16_t value) { m_solarDiskSamples = value; }
  std::uint16_t solarDiskSamples() const { return m_solarDiskSamples; }
  void setSunDirection(const ZaGeVector3d& direction) { m_sunDirection = direction; }
  const ZaGeVector3d& sunDirection() const { return m_sunDirection; }
  void setRedBlueShift(double value) { m_redBlueShift = value; }
  double redBlueShift() const { return m_redBlueShift; }
  void setSaturation(double value) { m_saturation = value; }
  double saturation() const { return m_saturation; }

  /// Every field in order; colours by value and names; the sun directions
  /// within the global tolerance.
  bool operator==(const ZaGiSkyParameters& other) const;
  bool operator!=(const ZaGiSkyParameters& other) const { return !(*this == other); }

 private:
  bool m_displaySky = false;
  double m_intensityFactor = 1.0;
  double m_haze = 0.0;
  double m_horizonHeight = 0.0;
  double m_horizonBlur = 0.1;
  ZaSharedPtr<ZaCmColorBase> m_groundColor;
  ZaSharedPtr<ZaCmColorBase> m_nightColor;
  bool m_aerialPerspective = false;
  double m_visibilityDistance = 10000.0;
  double m_diskScale = 4.0;
  double m_glowIntensity = 1.0;
  double m_diskIntensity = 1.0;
  std::uint16_t m_solarDiskSamples = 8;
  ZaGeVector3d m_sunDirection{0.35, 1.0, -0.25};
  double m_redBlueShift = 0.0;
  double m_saturation = 1.0;
};
