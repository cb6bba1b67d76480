// DGN colour values and the RGB and HSV conversion.
#include "dgn/colors/ZaDgCmColor.h"

#include <algorithm>
#include <cwchar>

#include "runtime/rx/ZaError.h"

// Carries a DGN colour as a packed entity colour together with a colour name and a book name, and
// converts packed RGB words to HSV and back. The colour word sits in m_color, and display text,
// comparison and component reads all draw on it, while the two names travel beside it on copying.
// Component setters demand an RGB colour first, whereas component reads also serve DGN indices.
// The HSV conversion keeps no state and takes red from the low byte, while component 0 of a colour
// word is in bits 16 to 23.
ZaDgCmColor::ZaDgCmColor(ZaCmEntityColor::ColorMethod method) { m_color.setColorMethod(method); }

ZaDgCmColor::ZaDgCmColor(const ZaCmColorBase& other) : m_name(other.colorName()), m_book(other.bookName()) {
  m_color.setColor(other.color());
}

ZaDgCmColor& ZaDgCmColor::operator=(const ZaDgCmColor& other) {
  m_color.setColor(other.color());
  m_name = other.m_name;
  m_book = other.m_book;
  return *this;
}

ZaDgCmColor& ZaDgCmColor::operator=(const ZaCmColorBase& other) {
  m_color.setColor(other.color());
  m_name = other.colorName();
  m_book = other.bookName();
  return *this;
}

ZaCmEntityColor ZaDgCmColor::entityColor() const {
  ZaCmEntityColor made;
  made.setColor(color());
  return made;
}

void ZaDgCmColor::requireRgb() const {
  // Throws before a setter writes, so a colour by layer, by block or by index keeps its word.
  if (!isByColor()) throw ZaError(eNotApplicable);
}

void ZaDgCmColor::setRed(std::uint8_t red) {
  requireRgb();
  m_color.setRed(red);
}

void ZaDgCmColor::setGreen(std::uint8_t green) {
  requireRgb();
  m_color.setGreen(green);
}

void ZaDgCmColor::setBlue(std::uint8_t blue) {
  requireRgb();
  m_color.setBlue(blue);
}

// Shifts by 16, 8 or 0 bits for which 0, 1 or 2, so 0x123456 gives 0x12, 0x34 and 0x56. Colours
// that are neither RGB nor an index give 0.
std::uint8_t ZaDgCmColor::component(int which) const {
  if (isByColor()) return std::uint8_t(color() >> (16 - 8 * which));
  // A DGN index reads the kernel's palette, not a file's colour table.
  if (isByDgnIndex()) return ZaCmEntityColor::mLUT[(color() & 0xFFFFu) & 0xFFu][std::size_t(which)];
  return 0;
}

void ZaDgCmColor::setColorIndex(std::int16_t index) {
  const std::uint16_t bits = std::uint16_t(index);
  // Read unsigned, the refused range is -32768 to -3; -2 and -1 pass along with 0 to 32767.
  if (bits >= 0x8000 && bits <= 0xFFFD) throw ZaError(eInvalidInput);
  m_color.setDgnColorIndex(index);
}

bool ZaDgCmColor::setNames(const ZaString& colorName, const ZaString& bookName) {
  m_name = colorName;
  // A book name needs a colour name: without one both fields end up empty, and the result is false
  // if a book was given.
  if (colorName.isEmpty()) {
    m_book = ZaString();
    return bookName.isEmpty();
  }
  m_book = bookName;
  return true;
}

ZaString ZaDgCmColor::colorNameForDisplay() {
  if (!m_name.isEmpty()) return m_name;
  wchar_t text[32];
  switch (colorMethod()) {
    case ZaCmEntityColor::kByLayer: return ZaString(L"BYLEVEL");
    case ZaCmEntityColor::kByBlock: return ZaString(L"BYCELL");
    case ZaCmEntityColor::kByColor:
      std::swprintf(text, 32, L"%d,%d,%d", int(red()), int(green()), int(blue()));
      return ZaString(text);
    case ZaCmEntityColor::kByDgnIndex:
      std::swprintf(text, 32, L"%d", int(color() & 0xFFFFu));
      return ZaString(text);
    case ZaCmEntityColor::kNone: return ZaString(L"None");
    default: return ZaString(L"INVALID");
  }
}

bool ZaDgCmColor::operator==(const ZaDgCmColor& other) const {
  return color() == other.color() && m_name == other.m_name && m_book == other.m_book;
}

ZaDgRGBToHSVConverter::ZaHsvColor ZaDgRGBToHSVConverter::rgb2hsv(std::uint32_t rgb) {
  const double r = double(rgb & 0xFFu) / 255.0, g = double(rgb >> 8 & 0xFFu) / 255.0, b = double(rgb >> 16 & 0xFFu) / 255.0;
  const double max = std::max({r, g, b}), min = std::min({r, g, b}), delta = max - min;
  ZaHsvColor hsv;
  hsv.value = max;
  // Greys and black leave here, before a division by a delta or maximum of zero.
  if (delta <= 1e-5 || max <= 1e-10) return hsv;
  hsv.saturation = delta / max;
  double sixths;
  // The hue is counted in sixths of the circle from the largest component. Pure blue gives 0 +
  // 4.0, so 240 degrees; red 1, green 0, blue 0.5 gives -0.5, so -30, which is lifted to 330.
  if (r >= max) sixths = (g - b) / delta;
  else if (g >= max) sixths = (b - r) / delta + 2.0;
  else sixths = (r - g) / delta + 4.0;
  hsv.hue = sixths * 60.0;
  if (hsv.hue < 0.0) hsv.hue += 360.0;
  return hsv;
}

std::uint32_t ZaDgRGBToHSVConverter::hsv2rgb(const ZaHsvColor& hsv) {
  const double v = hsv.value, s = hsv.saturation;
  double rgb[3];
  if (s <= 0.0) {
    rgb[0] = rgb[1] = rgb[2] = v;
  } else if (hsv.hue >= 360.0) {
    rgb[0] = v;
    rgb[1] = rgb[2] = v * (1.0 - s);
  } else {
    const double h = hsv.hue / 60.0;
    const int i = int(h);
    // Hue 90 with s = v = 1 gives h = 1.5, i = 1, f = 0.5, p = 0 and q = 0.5, so row 1 yields 0.5,
    // 1, 0.
    const double f = h - i, p = v * (1.0 - s), q = v * (1.0 - s * f), t = v * (1.0 - s * (1.0 - f));
    const double table[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    const double* row = table[i >= 0 && i < 5 ? i : 5];
    rgb[0] = row[0];
    rgb[1] = row[1];
    rgb[2] = row[2];
  }
  std::uint32_t word = 0;
  // Components are cut, not rounded: 0.5 becomes 127.
  for (int c = 0; c < 3; ++c) word |= (std::uint32_t(std::int64_t(rgb[c] * 255.0)) & 0xFFu) << (8 * c);
  return word;
}
