// Tone-mapping parameters that viewports hand to rendering, and their
// photographic-exposure refinement with the conversions between exposure
// values and brightness and from a colour temperature to a colour.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "runtime/color/ZaCmEntityColor.h"

/// Tone-operator parameters. Range-checked setters store the value and
/// return true only inside the member's range (bounds included); otherwise
/// they return false and keep the old value.
class ZaGiToneOperatorParameters : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiToneOperatorParameters);

  /// 0 to 2; the default is 2.
  enum ExteriorDaylightMode : std::int32_t { kDaylightOff = 0, kDaylightOn = 1, kDaylightAuto = 2 };

  ZaGiToneOperatorParameters() = default;
  ZaGiToneOperatorParameters(const ZaGiToneOperatorParameters&) = default;
  ZaGiToneOperatorParameters& operator=(const ZaGiToneOperatorParameters&) = default;

  virtual void setIsActive(bool on) { m_bIsActive = on; }
  virtual bool isActive() const { return m_bIsActive; }
  virtual void setChromaticAdaptation(bool on) { m_bChromaticAdaptation = on; }
  virtual bool chromaticAdaptation() const { return m_bChromaticAdaptation; }
  virtual void setColorDifferentiation(bool on) { m_bColorDifferentiation = on; }
  virtual bool colorDifferentiation() const { return m_bColorDifferentiation; }
  virtual void setWhiteColor(const ZaCmEntityColor& color) { m_whiteColor = color; }
  virtual const ZaCmEntityColor& whiteColor() const { return m_whiteColor; }
  virtual void setProcessBackground(bool on) { m_bProcessBackground = on; }
  virtual bool processBackground() const { return m_bProcessBackground; }
  /// 0 to 200.
  virtual bool setBrightness(double value);
  virtual double brightness() const { return m_dBrightness; }
  /// 0 to 100.
  virtual bool setContrast(double value);
  virtual double contrast() const { return m_dContrast; }
  /// 0.01 to 20.
  virtual bool setMidTones(double value);
  virtual double midTones() const { return m_dMidTones; }
  /// 0 to 2.
  virtual bool setExteriorDaylight(ExteriorDaylightMode mode);
  virtual ExteriorDaylightMode exteriorDaylight() const { return m_exteriorDaylight; }

  /// Every member compared exactly, in declaration order.
  bool operator==(const ZaGiToneOperatorParameters& other) const;
  bool operator!=(const ZaGiToneOperatorParameters& other) const { return !(*this == other); }

 private:
  bool m_bIsActive = true;
  bool m_bChromaticAdaptation = false;
  bool m_bColorDifferentiation = false;
  ZaCmEntityColor m_whiteColor{255, 255, 255};
  bool m_bProcessBackground = false;
  double m_dBrightness = 65.0;
  double m_dContrast = 50.0;
  double m_dMidTones = 1.0;
  ExteriorDaylightMode m_exteriorDaylight = kDaylightAuto;
};

/// Photographic exposure: tone parameters plus an exposure value (-6 to 21)
/// and a white point in kelvin (1000 to 20000). Setting the brightness also
/// sets the matching exposure.
class ZaGiPhotographicExposureParameters : public ZaGiToneOperatorParameters {
 public:
  ZA_DECLARE_MEMBERS(ZaGiPhotographicExposureParameters);

  /// Refused (false, nothing changed) outside 0 to 200; otherwise stores
  /// the brightness and answers setExposure of the matching exposure.
  bool setBrightness(double value) override;
  /// -6 to 21; does not change the brightness.
  virtual bool setExposure(double value);
  virtual double exposure() const { return m_dExposure; }
  /// 1000 to 20000.
  virtual bool setWhitePoint(double kelvin);
  virtual double whitePoint() const { return m_dWhitePoint; }

  /// The white point as a colour by colour (the usual black-body fit).
  ZaCmEntityColor whitePointToColor() const;
  /// Interpolated in the exposure table; the input is clamped to -6..21.
  static double convertExposureToBrightness(double exposure);
  /// Interpolated in the exposure table; the input is clamped to 0..200.
  static double convertBrightnessToExposure(double brightness);

  bool operator==(const ZaGiPhotographicExposureParameters& other) const;
  bool operator!=(const ZaGiPhotographicExposureParameters& other) const { return !(*this == other); }

 private:
  double m_dExposure = 8.8;
  double m_dWhitePoint = 6500.0;
};
