// Tone-operator and photographic-exposure parameters: range checks, the
// exposure table and the white-point colour.
#include "runtime/gi/GiToneOperatorParameters.h"

#include <algorithm>
#include <array>
#include <cmath>

// Keeps tone-operator and exposure settings within fixed ranges and converts between brightness
// and exposure. A range-checked setter returns false and leaves its member alone when the value
// does not fit. In the photographic class a new brightness also moves the exposure, while a new
// exposure leaves the brightness as it was. Both conversions interpolate between neighbouring rows
// of one shared table, built on first use. The white point takes no part in this and only feeds
// the colour computation.
ZA_CONS_DEFINE_MEMBERS(ZaGiToneOperatorParameters, ZaRxObject)
ZA_CONS_DEFINE_MEMBERS(ZaGiPhotographicExposureParameters, ZaGiToneOperatorParameters)

namespace {
template <class T>
bool setInRange(T& member, T value, T low, T high) {
  // Written as a negated test so that NaN, for which both comparisons are false, is refused too.
  // Both bounds are allowed.
  if (!(value >= low && value <= high)) return false;
  member = value;
  return true;
}

constexpr int kRows = 55;
// ev rises from row to row while bv falls; the two conversion loops rely on this to find the
// segment around a value.
struct ExposureTable {
  std::array<float, kRows> ev, bv;
};

/// Exposure values -6 to 21 in steps of 0.5 against brightness 200 to 0:
/// linear down to exposure 7, measured from there on.
const ExposureTable& exposureTable() {
  static const ExposureTable table = [] {
    static constexpr float kMeasured[kRows - 27] = {
        88.46600f, 75.67467f, 68.44148f, 62.78886f, 57.98742f, 53.73967f, 49.88927f,
        46.34199f, 43.03584f, 39.92745f, 36.98508f, 34.18468f, 31.50747f, 28.93851f,
        26.46563f, 24.07881f, 21.76963f, 19.53098f, 17.35677f, 15.24173f, 13.18128f,
        11.17140f, 9.208537f, 7.289541f, 5.411595f, 3.572172f, 1.768994f, 0.0f};
    ExposureTable t{};
    for (int i = 0; i < kRows; ++i) {
      t.ev[i] = float(-6.0 + 0.5 * i);
      // The first 27 rows drop by 200/54, about 3.7, each. Row 26 is exposure 7 with brightness
      // 103.7, and row 27 is exposure 7.5 with the first measured value, 88.466.
      t.bv[i] = i < 27 ? float(200.0 * (1.0 - i / 54.0)) : kMeasured[i - 27];
    }
    return t;
  }();
  return table;
}

// x0 and x1 must differ, which holds for adjacent table rows. The y values may run downwards.
float lerp(float x, float x0, float x1, float y0, float y1) { return y0 + (x - x0) / (x1 - x0) * (y1 - y0); }

// Clamping comes before the conversion because the result is later cast to a byte, where 256 would
// wrap to 0. Fractions are cut off, not rounded.
int channel(double value) { return int(std::clamp(value, 0.0, 255.0)); }
}  // namespace

bool ZaGiToneOperatorParameters::setBrightness(double v) { return setInRange(m_dBrightness, v, 0.0, 200.0); }
bool ZaGiToneOperatorParameters::setContrast(double v) { return setInRange(m_dContrast, v, 0.0, 100.0); }
bool ZaGiToneOperatorParameters::setMidTones(double v) { return setInRange(m_dMidTones, v, 0.01, 20.0); }

bool ZaGiToneOperatorParameters::setExteriorDaylight(ExteriorDaylightMode mode) {
  // An enum variable can hold a number cast from outside its named values, so the range is tested
  // here.
  if (mode < 0 || mode > 2) return false;
  m_exteriorDaylight = mode;
  return true;
}

bool ZaGiToneOperatorParameters::operator==(const ZaGiToneOperatorParameters& o) const {
  return m_bIsActive == o.m_bIsActive && m_bChromaticAdaptation == o.m_bChromaticAdaptation &&
         m_bColorDifferentiation == o.m_bColorDifferentiation && m_whiteColor == o.m_whiteColor &&
         m_bProcessBackground == o.m_bProcessBackground && m_dBrightness == o.m_dBrightness &&
         m_dContrast == o.m_dContrast && m_dMidTones == o.m_dMidTones &&
         m_exteriorDaylight == o.m_exteriorDaylight;
}

bool ZaGiPhotographicExposureParameters::setBrightness(double value) {
  // The base class checks first, so a refused brightness leaves the exposure untouched as well. An
  // accepted one converts to an exposure between -6 and 21, which setExposure takes.
  if (!ZaGiToneOperatorParameters::setBrightness(value)) return false;
  return setExposure(convertBrightnessToExposure(value));
}

bool ZaGiPhotographicExposureParameters::setExposure(double v) { return setInRange(m_dExposure, v, -6.0, 21.0); }

bool ZaGiPhotographicExposureParameters::setWhitePoint(double v) {
  return setInRange(m_dWhitePoint, v, 1000.0, 20000.0);
}

bool ZaGiPhotographicExposureParameters::operator==(const ZaGiPhotographicExposureParameters& o) const {
  return ZaGiToneOperatorParameters::operator==(o) && m_dExposure == o.m_dExposure &&
         m_dWhitePoint == o.m_dWhitePoint;
}

double ZaGiPhotographicExposureParameters::convertExposureToBrightness(double exposure) {
  const ExposureTable& t = exposureTable();
  // Exposures beyond the table take the value of its first or last row. An exposure of 7.25 lies
  // halfway between rows 26 and 27 and gives about 96.1.
  const float f = float(std::clamp(exposure, -6.0, 21.0));
  for (int i = 0; i + 1 < kRows; ++i) {
    if (t.ev[i] <= f && f <= t.ev[i + 1]) return lerp(f, t.ev[i], t.ev[i + 1], t.bv[i], t.bv[i + 1]);
  }
  // Reached only for NaN, which passes through the clamp and fails every comparison.
  return 100.0;
}

double ZaGiPhotographicExposureParameters::convertBrightnessToExposure(double brightness) {
  const ExposureTable& t = exposureTable();
  const float f = float(std::clamp(brightness, 0.0, 200.0));
  // From the high-exposure end: a brightness on a row boundary takes the
  // higher-exposure segment.
  for (int k = kRows - 1; k >= 1; --k) {
    // Brightness 100 lies between 88.466 (exposure 7.5) and 103.7 (exposure 7), and comes out as
    // about 7.12.
    if (t.bv[k] <= f && f <= t.bv[k - 1]) return lerp(f, t.bv[k], t.bv[k - 1], t.ev[k], t.ev[k - 1]);
  }
  return 8.8;
}

ZaCmEntityColor ZaGiPhotographicExposureParameters::whitePointToColor() const {
  const double w = whitePoint();
  // The formulas work on hundredths of the white point. A value of 6500 gives t = 65 and the
  // colour 255, 254, 250.
  double t = w / 100.0;
  if (w < 1000.0) t = 10.0;
  if (w > 40000.0) t = 400.0;
  const int red = t <= 66.0 ? 255 : channel(329.698727446 * std::pow(t - 60.0, -0.1332047592));
  const int green = t <= 66.0 ? channel(99.4708025861 * std::log(t) - 161.1195681661)
                              : channel(288.1221695283 * std::pow(t - 60.0, -0.0755148492));
  // Stays 0 up to t = 19, which also keeps t = 10 away from the logarithm of zero.
  int blue = 0;
  if (t >= 66.0)
    blue = 255;
  else if (t > 19.0)
    blue = channel(138.5177312231 * std::log(t - 10.0) - 305.0447927307);
  return ZaCmEntityColor(std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue));
}
