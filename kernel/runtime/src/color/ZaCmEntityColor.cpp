// Operations of the packed entity colour word. The palettes and the lookups
// between indices and RGB live in ColorMapping.cpp.
#include "runtime/color/ZaCmEntityColor.h"

#include "runtime/rx/ZaError.h"

namespace {

constexpr std::uint32_t kMethodShift = 24;
constexpr std::uint32_t kIndexMask = 0xFFFF;
constexpr std::uint32_t kRgbMask = 0xFFFFFF;

constexpr std::uint32_t methodWord(ZaCmEntityColor::ColorMethod method) {
  return std::uint32_t(method) << kMethodShift;
}

std::uint16_t index16(const std::uint32_t* rgbm) { return std::uint16_t(*rgbm & kIndexMask); }

bool isAciWithIndex(const std::uint32_t* rgbm, std::uint16_t index) {
  return ZaCmEntityColor::isByACI(rgbm) && index16(rgbm) == index;
}

void setChannel(std::uint32_t* rgbm, unsigned shift, std::uint8_t value) {
  *rgbm = (*rgbm & ~(0xFFu << shift)) | (std::uint32_t(value) << shift);
}

}  // namespace

ZaCmEntityColor::ZaCmEntityColor(ColorMethod method) : m_RGBM(0) { setColorMethod(method); }

ZaCmEntityColor::ZaCmEntityColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) : m_RGBM(0) {
  setRGB(red, green, blue);
}

ZaCmEntityColor::ColorMethod ZaCmEntityColor::colorMethod(const std::uint32_t* rgbm) {
  return ColorMethod(*rgbm >> kMethodShift);
}

void ZaCmEntityColor::setColorMethod(std::uint32_t* rgbm, ColorMethod method) {
  switch (method) {
    case kByLayer:
    case kByBlock:
    case kByColor:
    case kNone:
      *rgbm = methodWord(method);
      return;
    case kByACI:
    case kByPen:
    case kByDgnIndex:
      *rgbm = methodWord(method) | (*rgbm & kIndexMask);
      return;
    case kForeground:
      *rgbm = methodWord(kByACI) | 7;
      return;
  }
  throw ZaError(eInvalidInput);
}

// Works on a copy so that a rejected word leaves the caller's word intact.
void ZaCmEntityColor::setColor(std::uint32_t* rgbm, std::uint32_t color) {
  std::uint32_t word = *rgbm;
  const ColorMethod method = colorMethod(&color);
  setColorMethod(&word, method);
  switch (method) {
    case kByACI:
      setColorIndex(&word, std::int16_t(color & kIndexMask));
      break;
    case kByColor:
      word = methodWord(method) | (color & kRgbMask);
      break;
    case kByPen:
      word = methodWord(method) | (color & kIndexMask);
      break;
    case kByDgnIndex:
      setDgnColorIndex(&word, std::int16_t(color & kIndexMask));
      break;
    default:
      break;
  }
  *rgbm = word;
}

std::uint8_t ZaCmEntityColor::red(const std::uint32_t* rgbm) { return std::uint8_t(*rgbm >> 16); }
std::uint8_t ZaCmEntityColor::green(const std::uint32_t* rgbm) { return std::uint8_t(*rgbm >> 8); }
std::uint8_t ZaCmEntityColor::blue(const std::uint32_t* rgbm) { return std::uint8_t(*rgbm); }

void ZaCmEntityColor::setRed(std::uint32_t* rgbm, std::uint8_t red) { setChannel(rgbm, 16, red); }
void ZaCmEntityColor::setGreen(std::uint32_t* rgbm, std::uint8_t green) { setChannel(rgbm, 8, green); }
void ZaCmEntityColor::setBlue(std::uint32_t* rgbm, std::uint8_t blue) { setChannel(rgbm, 0, blue); }

void ZaCmEntityColor::setRGB(std::uint32_t* rgbm, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  setColorMethod(rgbm, kByColor);
  setRed(rgbm, red);
  setGreen(rgbm, green);
  setBlue(rgbm, blue);
}

std::int16_t ZaCmEntityColor::colorIndex(const std::uint32_t* rgbm) {
  switch (colorMethod(rgbm)) {
    case kByLayer: return 256;
    case kByBlock: return 0;
    case kByColor: return lookUpACI(red(rgbm), green(rgbm), blue(rgbm));
    case kByACI:
    case kByDgnIndex: return std::int16_t(index16(rgbm));
    case kByPen:
    case kForeground: return 7;
    case kNone: return 257;
  }
  return 0;
}

void ZaCmEntityColor::setColorIndex(std::uint32_t* rgbm, std::int16_t index) {
  const std::uint16_t value = std::uint16_t(index);
  if (value > 257) {
    throw ZaError(eInvalidInput);
  }
  if (value == 0) {
    *rgbm = methodWord(kByBlock);
  } else if (value == 256) {
    *rgbm = methodWord(kByLayer);
  } else if (value == 257) {
    *rgbm = methodWord(kNone);
  } else {
    *rgbm = methodWord(kByACI) | value;
  }
}

void ZaCmEntityColor::setDgnColorIndex(std::uint32_t* rgbm, std::int16_t index) {
  if (index == -2) {
    *rgbm = methodWord(kByBlock);
  } else if (index == -1) {
    *rgbm = methodWord(kByLayer);
  } else {
    *rgbm = methodWord(kByDgnIndex) | std::uint16_t(index);
  }
}

// A DGN index goes through the same table as a palette index.
void ZaCmEntityColor::setTrueColor(std::uint32_t* rgbm) {
  if ((isByACI(rgbm) || isByDgnIndex(rgbm)) && index16(rgbm) <= 255) {
    const auto& rgb = mLUT[index16(rgbm)];
    setRGB(rgbm, rgb[0], rgb[1], rgb[2]);
  }
}

bool ZaCmEntityColor::isByColor(const std::uint32_t* rgbm) { return colorMethod(rgbm) == kByColor; }
bool ZaCmEntityColor::isByACI(const std::uint32_t* rgbm) { return colorMethod(rgbm) == kByACI; }
bool ZaCmEntityColor::isByDgnIndex(const std::uint32_t* rgbm) { return colorMethod(rgbm) == kByDgnIndex; }

bool ZaCmEntityColor::isByLayer(const std::uint32_t* rgbm) {
  return colorMethod(rgbm) == kByLayer || isAciWithIndex(rgbm, 256);
}

bool ZaCmEntityColor::isByBlock(const std::uint32_t* rgbm) {
  return colorMethod(rgbm) == kByBlock || isAciWithIndex(rgbm, 0);
}

bool ZaCmEntityColor::isForeground(const std::uint32_t* rgbm) {
  return colorMethod(rgbm) == kForeground || isAciWithIndex(rgbm, 7);
}

bool ZaCmEntityColor::isNone(const std::uint32_t* rgbm) {
  return colorMethod(rgbm) == kNone || isAciWithIndex(rgbm, 257);
}

std::int16_t ZaCmEntityColor::indirect(const std::uint32_t* rgbm) { return std::int16_t(index16(rgbm)); }
