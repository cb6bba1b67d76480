// The hatch's gradient properties and colours.
#include <algorithm>
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchGradient.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "database/object/ZaResBuf.h"

namespace ZaDbHatchGradientDetail {
// Returns the pointer it was given, so a setter can check and assign in one expression; on a hatch
// without a gradient the throw comes before the assignment.
ZaDbHatchImpl* gradientOnly(const ZaDbHatch* hatch, ZaDbHatchImpl* h) {
  if (!h->m_gradient) throw ZaError(eNotApplicable);
  (void)hatch;
  return h;
}
}  // namespace ZaDbHatchGradientDetail

using ZaDbHatchGradientDetail::gradientOnly;

ZaDbHatch::GradientPatternType ZaDbHatch::gradientType() const {
  assertReadEnabled();
  return kPreDefinedGradient;
}
ZaString ZaDbHatch::gradientName() const {
  assertReadEnabled();
  return hatchImpl()->m_gradientName;
}
// The type argument is dropped, in keeping with gradientType(), which returns kPreDefinedGradient
// whatever the hatch holds.
void ZaDbHatch::setGradient(GradientPatternType, const ZaString& name) {
  assertWriteEnabled();
  gradientOnly(this, hatchImpl())->m_gradientName = name;
  // The gradient setters end this way so that strokes cached under the old values are not used
  // again.
  hatchImpl()->clearStrokeCache();
}
double ZaDbHatch::gradientAngle() const {
  assertReadEnabled();
  // The gradient angle shares its member with the pattern angle. The setter's gradient check
  // therefore also keeps it from turning the pattern of an ordinary hatch.
  return hatchImpl()->m_patternAngle;
}
void ZaDbHatch::setGradientAngle(double angle) {
  assertWriteEnabled();
  gradientOnly(this, hatchImpl())->m_patternAngle = angle;
  hatchImpl()->clearStrokeCache();
}
double ZaDbHatch::gradientShift() const {
  assertReadEnabled();
  return hatchImpl()->m_gradientShift;
}
void ZaDbHatch::setGradientShift(double shift) {
  assertWriteEnabled();
  gradientOnly(this, hatchImpl())->m_gradientShift = shift;
  hatchImpl()->clearStrokeCache();
}
bool ZaDbHatch::getGradientOneColorMode() const {
  assertReadEnabled();
  return hatchImpl()->m_gradientOneColor;
}
void ZaDbHatch::setGradientOneColorMode(bool oneColor) {
  assertWriteEnabled();
  gradientOnly(this, hatchImpl())->m_gradientOneColor = oneColor;
  hatchImpl()->clearStrokeCache();
}
double ZaDbHatch::getShadeTintValue() const {
  assertReadEnabled();
  return hatchImpl()->m_shadeTint;
}
void ZaDbHatch::setShadeTintValue(double value) {
  assertWriteEnabled();
  gradientOnly(this, hatchImpl())->m_shadeTint = value;
  hatchImpl()->clearStrokeCache();
}
void ZaDbHatch::getGradientColors(ZaArray<ZaCmColor>& colors, ZaArray<double>& values) const {
  assertReadEnabled();
  colors = hatchImpl()->m_gradientColors;
  values = hatchImpl()->m_gradientValues;
}
void ZaDbHatch::setGradientColors(const ZaArray<ZaCmColor>& colors, const ZaArray<double>& values) {
  const unsigned n = std::min(colors.length(), values.length());
  // The length test comes first: with an empty array n - 1 would wrap round, as n is unsigned.
  // Together with the next line this admits two stops, at 0 and 1, and three stops from 0 to 1
  // give eNotImplementedYet.
  if (n < 2 || values[0] != 0.0 || values[n - 1] != 1.0) throw ZaError(eInvalidInput);
  if (n > 2) throw ZaError(eNotImplementedYet);
  ZaDbHatchImpl* h = gradientOnly(this, hatchImpl());
  h->m_gradientColors = colors;
  assertWriteEnabled();
  h->m_gradientValues = values;
  h->clearStrokeCache();
}

// ----- Colour model -----

namespace ZaDbHatchGradientDetail {
/// The single-precision constants of the channel shifts, widened.
constexpr double kThird = double(0.33333f);
// Slightly below two thirds, as kThird is below one third. At hue 0 blue gets t = 1 - 0.33333 =
// 0.66667, just past the falling ramp, so pure red keeps blue at the low value.
constexpr double kTwoThirds = double(0.66666f);
}  // namespace ZaDbHatchGradientDetail

// Hue, saturation and lightness come out in 0 to 1 for channels in 0 to 1. Blue (0, 0, 1) has
// lightness 0.5, saturation 1 / (2 - 1) = 1 and hue 4 / 6.
template <class T>
ZaExHSL<T> ZaExHSL<T>::fromRGB(T r, T g, T b) {
  const T mx = std::max({r, g, b}), mn = std::min({r, g, b});
  ZaExHSL out(0, 0, (mx + mn) / 2);
  // Grey leaves with hue and saturation 0; going on would divide by a zero spread.
  if (mx == mn) return out;
  const T d = mx - mn;
  out.saturation = out.lightness < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
  T h = 0;
  // The three tests are not exclusive, but on a tie they agree: yellow (1, 1, 0) gives 1 from red
  // and 2 - 1 = 1 from green.
  if (mx == r) h = (g - b) / d;
  if (mx == g) h = 2 + (b - r) / d;
  if (mx == b) h = 4 + (r - g) / d;
  // Happens when red is largest and blue exceeds green: (1, 0, 0.5) gives -0.5, which becomes 5.5.
  if (h < 0) h += 6;
  out.hue = h / 6;
  return out;
}

// One channel as a function of its place t on the hue circle: it rises from p to q over the first
// sixth, holds q up to a half, falls back by two thirds and then stays at p. Each test relies on
// the ones before it having failed.
template <class T>
void ZaExHSL<T>::toRGBSub(T& channel, const T& q, const T& p, const T& t) const {
  if (6 * t < 1) channel = p + (q - p) * 6 * t;
  else if (2 * t < 1) channel = q;
  else if (3 * t < 2) channel = p + (q - p) * (ZaDbHatchGradientDetail::kTwoThirds - t) * 6;
  else channel = p;
}

template <class T>
void ZaExHSL<T>::toRGB(T& r, T& g, T& b) const {
  if (saturation == 0) {
    r = g = b = lightness;
    return;
  }
  const T& s = saturation;
  const T& l = lightness;
  // t1 is the highest channel value and t2 the lowest, evenly spaced about the lightness.
  // Lightness 0.5 with saturation 1 gives 1 and 0.
  const T t1 = l < 0.5 ? (1 + s) * l : s + l - s * l;
  const T t2 = 2 * l - t1;
  T hr = hue + ZaDbHatchGradientDetail::kThird, hb = hue - ZaDbHatchGradientDetail::kThird;
  // Brings the shifted hues back into 0 to 1, the range toRGBSub's tests are made for.
  if (hr > 1) hr -= 1;
  if (hb < 0) hb += 1;
  toRGBSub(r, t1, t2, hr);
  toRGBSub(g, t1, t2, hue);
  toRGBSub(b, t1, t2, hb);
}

// The member bodies are defined in this source file, so other sources can link only to the types
// instantiated here; a further type needs its own line.
template class ZaExHSL<double>;

ZaCmEntityColor zaDbHatchGradientColorAt(double t, std::uint8_t r1, std::uint8_t g1, std::uint8_t b1,
                                         std::uint8_t r2, std::uint8_t g2, std::uint8_t b2) {
  auto mix = [t](std::uint8_t a, std::uint8_t b) {
    // Rounds halves up: from 0 to 255 at t = 0.5 the 127.5 becomes 128. A t outside 0 to 1 would
    // wrap in the mask instead of being clamped, so callers keep t within that range.
    const double x = t * b + (1 - t) * a;
    const double f = std::floor(x);
    return std::uint8_t(long(x - f >= 0.5 ? f + 1 : f) & 0xFF);
  };
  return ZaCmEntityColor(mix(r1, r2), mix(g1, g2), mix(b1, b2));
}

namespace ZaDbHatchGradientDetail {
/// Red, green and blue of a true colour or a palette colour; others stay.
void rgbOf(const ZaCmColor& c, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
  if (c.colorMethod() == ZaCmEntityColor::kByColor) {
    r = c.red(), g = c.green(), b = c.blue();
  } else if (c.colorMethod() == ZaCmEntityColor::kByACI) {
    // The looked-up value is packed with red in bits 16 to 23, green in 8 to 15 and blue in the
    // lowest byte.
    const std::uint32_t v = ZaCmEntityColor::lookUpRGB(std::uint8_t(c.colorIndex()));
    r = std::uint8_t(v >> 16), g = std::uint8_t(v >> 8), b = std::uint8_t(v);
  }
}
}  // namespace ZaDbHatchGradientDetail

void ZaDbHatchImpl::gradientEnds(std::uint8_t rgb1[3], std::uint8_t rgb2[3]) const {
  if (m_gradientColors.isEmpty()) {
    // Without stored colours the gradient runs from blue to white.
    rgb1[0] = rgb1[1] = 0, rgb1[2] = 255;
    rgb2[0] = rgb2[1] = rgb2[2] = 255;
    return;
  }
  if (m_gradientColors.length() < 2) throw ZaError_InvalidIndex();
  ZaDbHatchGradientDetail::rgbOf(m_gradientColors[0], rgb1[0], rgb1[1], rgb1[2]);
  ZaDbHatchGradientDetail::rgbOf(m_gradientColors[1], rgb2[0], rgb2[1], rgb2[2]);
}

ZaCmEntityColor ZaDbHatchImpl::gradientColorAt(double t) const {
  if (t > 1 || t < 0) throw ZaError(eInvalidInput);
  // Black is the fallback: rgbOf leaves its outputs untouched for a colour that is neither true
  // colour nor palette colour.
  std::uint8_t a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  gradientEnds(a, b);
  return zaDbHatchGradientColorAt(t, a[0], a[1], a[2], b[0], b[1], b[2]);
}

void ZaDbHatch::evaluateGradientColorAt(double t, ZaCmColor& color) const {
  assertReadEnabled();
  const ZaCmEntityColor c = gradientOnly(this, hatchImpl())->gradientColorAt(t);
  color.setRGB(c.red(), c.green(), c.blue());
}

// Derives the second colour from the first by replacing its lightness with the tint, so 0 gives
// black and 1 gives white. Red with tint 0.75 gives channels 1, 0.5, 0.5, stored as 255, 127, 127.
ZaResult ZaDbHatch::setShadeTintValueAndColor2(double tint) {
  if (tint < 0 || tint > 1) return eInvalidInput;
  ZaDbHatchImpl* h = hatchImpl();
  if (!isGradient() || !h->m_gradientOneColor || h->m_gradientColors.isEmpty()) return eInvalidContext;
  assertWriteEnabled();
  h->m_shadeTint = tint;
  std::uint8_t r = 0, g = 0, b = 0;
  ZaDbHatchGradientDetail::rgbOf(h->m_gradientColors[0], r, g, b);
  ZaExHSL<double> hsl = ZaExHSL<double>::fromRGB(r / 255.0, g / 255.0, b / 255.0);
  hsl.lightness = tint;
  double R = 0, G = 0, B = 0;
  hsl.toRGB(R, G, B);
  ZaCmColor second;
  // Cuts off the fraction, unlike the blend in zaDbHatchGradientColorAt, which rounds.
  second.setRGB(std::uint8_t(long(255 * R) & 0xFF), std::uint8_t(long(255 * G) & 0xFF), std::uint8_t(long(255 * B) & 0xFF));
  ZaArray<ZaCmColor> colors;
  colors.append(h->m_gradientColors[0]);
  colors.append(second);
  ZaArray<double> values;
  values.append(0.0);
  values.append(1.0);
  setGradientColors(colors, values);
  return eOk;
}

// ----- Background colour -----

ZaCmColor ZaDbHatch::backgroundColor() const {
  assertReadEnabled();
  ZaCmColor result(ZaCmEntityColor::kNone);
  ZaSmartPtr<ZaResBuf> rb = xData(ZaDbFileLiterals::kHatchBackgroundApp);
  ZaSmartPtr<ZaResBuf> value = rb ? rb->next() : ZaSmartPtr<ZaResBuf>();
  // The chain is read by position: application name, colour as 1071, then two 1000 strings.
  // Without the colour item the answer is kNone.
  if (!value || value->restype() != 1071) return result;
  result.setColor(std::uint32_t(value->getInt32()));
  ZaSmartPtr<ZaResBuf> name = value->next();
  ZaSmartPtr<ZaResBuf> book = name ? name->next() : ZaSmartPtr<ZaResBuf>();
  if (name && book && name->restype() == 1000 && book->restype() == 1000)
    result.setNames(name->getString(), book->getString());
  return result;
}

void ZaDbHatch::setBackgroundColor(const ZaCmColor& color) {
  assertWriteEnabled();
  // An application name has to be registered in the database before extended data can be filed
  // under it.
  if (ZaDbDatabase* db = database()) db->addRegApp(ZaDbFileLiterals::kHatchBackgroundApp);
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(ZaDbFileLiterals::kHatchBackgroundApp);
  ZaSmartPtr<ZaResBuf> value = ZaResBuf::newRb(1071), name = ZaResBuf::newRb(1000), book = ZaResBuf::newRb(1000);
  value->setInt32(std::int32_t(color.color()));
  name->setString(color.colorName());
  book->setString(color.bookName());
  // This link order is the one backgroundColor() walks, so the two must change together.
  head->setNext(value.get());
  value->setNext(name.get());
  name->setNext(book.get());
  setXData(head.get());
  if (!hatchImpl()->m_solidFill) hatchImpl()->m_cacheValid = false;
}
