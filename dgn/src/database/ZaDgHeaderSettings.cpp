// The storage kinds of the design-file header settings.
#include "dgn/database/ZaDgHeaderSettings.h"

#include <cmath>
#include <cstring>
#include <string>

namespace ZaDgHeaderStore {
// Converts header settings between their values and a packed little-endian byte block. Each
// storage kind pairs a get with a set that work on the same offsets from the pointer they are
// given, and both go through readLE, writeLE, readDouble and writeDouble, so the result does not
// depend on the byte order of the machine. No state is kept, and no length is passed: the caller
// must supply a pointer to enough bytes for the kind.
std::uint64_t readLE(const std::uint8_t* at, unsigned bytes) {
  std::uint64_t value = 0;
  for (unsigned i = 0; i < bytes; ++i) value |= std::uint64_t(at[i]) << (8 * i);
  return value;
}

void writeLE(std::uint8_t* at, std::uint64_t value, unsigned bytes) {
  for (unsigned i = 0; i < bytes; ++i) at[i] = std::uint8_t(value >> (8 * i));
}

// Only normal numbers pass: NaN, infinities and subnormals read as 0.0, so a damaged field cannot
// spread them into later arithmetic.
double readDouble(const std::uint8_t* at) {
  const std::uint64_t bits = readLE(at, 8);
  double value;
  std::memcpy(&value, &bits, 8);
  return std::isnormal(value) ? value : 0.0;
}

void writeDouble(std::uint8_t* at, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, 8);
  writeLE(at, bits, 8);
}

ZaGePoint3d Point3d::get(const std::uint8_t* at) {
  return ZaGePoint3d(readDouble(at), readDouble(at + 8), readDouble(at + 16));
}

void Point3d::set(std::uint8_t* at, const ZaGePoint3d& point) {
  writeDouble(at, point.x);
  writeDouble(at + 8, point.y);
  writeDouble(at + 16, point.z);
}

ZaDgLightColor LightColor::get(const std::uint8_t* at) {
  ZaDgLightColor color = RgbColor::get(at);
  color.intensity = readDouble(at + 24);
  return color;
}

void LightColor::set(std::uint8_t* at, const ZaDgLightColor& color) {
  RgbColor::set(at, color);
  writeDouble(at + 24, color.intensity);
}

// Reads 24 bytes and leaves the intensity at 0.0; LightColor::get calls this and then fills it
// from offset 24.
ZaDgLightColor RgbColor::get(const std::uint8_t* at) {
  return ZaDgLightColor{readDouble(at), readDouble(at + 8), readDouble(at + 16), 0.0};
}

void RgbColor::set(std::uint8_t* at, const ZaDgLightColor& color) {
  writeDouble(at, color.red);
  writeDouble(at + 8, color.green);
  writeDouble(at + 16, color.blue);
}

// The 16-bit cast restores the sign: bytes A6 FF read as 0xFFA6, which is -90 degrees.
ZaAngleCoordinate AngleCoordinate::get(const std::uint8_t* at) {
  return ZaAngleCoordinate{std::int16_t(readLE(at, 2)), at[2], at[3]};
}

void AngleCoordinate::set(std::uint8_t* at, const ZaAngleCoordinate& angle) {
  writeLE(at, std::uint16_t(angle.degrees), 2);
  at[2] = angle.minutes;
  at[3] = angle.seconds;
}

ZaString WideName::get(const std::uint8_t* at) {
  std::wstring text;
  for (unsigned i = 0; i < kUnits; ++i) {
    // Code units widen unsigned: U+4E2D stays U+4E2D.
    const wchar_t unit = wchar_t(readLE(at + 2 * i, 2));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return ZaString(text.c_str());
}

void WideName::set(std::uint8_t* at, const ZaString& text) {
  const wchar_t* chars = text.c_str();
  unsigned i = 0;
  // The bound i + 1 < kUnits keeps one unit free for the zero written after the loop; longer text
  // is cut.
  for (; i + 1 < kUnits && chars[i] != 0; ++i) writeLE(at + 2 * i, std::uint16_t(chars[i]), 2);
  writeLE(at + 2 * i, 0, 2);
}

ZaString NarrowName::get(const std::uint8_t* at) {
  const std::string text(reinterpret_cast<const char*>(at), strnlen(reinterpret_cast<const char*>(at), kBytes));
  return ZaString(text.c_str());
}

void NarrowName::set(std::uint8_t* at, const ZaString& text) {
  const char* narrow = static_cast<const char*>(text);
  // At most kBytes - 1 bytes are copied, which leaves room for the terminator; a null pointer
  // stores an empty name.
  const std::size_t length = narrow ? strnlen(narrow, kBytes - 1) : 0;
  if (length > 0) std::memcpy(at, narrow, length);
  at[length] = 0;
}

ZaDgLineStyleInfo LineStyle::get(const std::uint8_t* at) {
  ZaDgLineStyleInfo style;
  style.setModifiers(std::uint32_t(readLE(at, 4)));
  style.setScale(readDouble(at + 20));
  style.setShift(readDouble(at + 28));
  style.setStartWidth(readDouble(at + 36));
  style.setEndWidth(readDouble(at + 44));
  return style;
}

// Bytes 4 to 19 are not touched, so they keep what the block held before.
void LineStyle::set(std::uint8_t* at, const ZaDgLineStyleInfo& style) {
  writeDouble(at + 44, style.getEndWidth());
  writeDouble(at + 20, style.getScale());
  writeDouble(at + 28, style.getShift());
  writeDouble(at + 36, style.getStartWidth());
  writeLE(at, style.getModifiers(), 4);
}

ZaDg::ZaDgDesignCenterUnits DesignCenterUnits::get(const std::uint8_t* at) {
  const std::uint64_t stored = readLE(at, 2);
  // A stored value beyond the last known unit becomes 0 instead of an enumerator that does not
  // exist.
  return ZaDg::ZaDgDesignCenterUnits(stored > ZaDg::kDesignCenterUnitsLast ? 0 : stored);
}
}  // namespace ZaDgHeaderStore
