// The packed entity colour: a colour method and an RGB value or a colour
// index in one 32-bit word, the colour that entities, layers and traits store.
#pragma once

#include <array>
#include <cstdint>

// One unsigned 32-bit word, copied by value:
//
//   bits 24-31  colour method (192..200, 198 unused)
//   bits 16-23  red     } for kByColor
//   bits  8-15  green   }
//   bits  0-7   blue    }
//   bits  0-15  the index for kByACI (1..255), kByPen and kByDgnIndex
//
// So red ff, green 80, blue 40 is the word C2FF8040 and index 7 is C3000007.
// Every operation also exists as a static function over a word pointer, so
// the colour classes of the databases apply it to a word of their own.
// Colour index numbers: 0 by-block, 1..255 palette entries, 256 by-layer,
// 257 none.
class ZaCmEntityColor {
 public:
  enum ColorMethod : std::uint8_t {
    kByLayer = 0xC0,
    kByBlock = 0xC1,
    kByColor = 0xC2,
    kByACI = 0xC3,
    kByPen = 0xC4,
    kForeground = 0xC5,
    kByDgnIndex = 0xC7,
    kNone = 0xC8,
  };

  // kByColor with red, green and blue 0 (word C2000000).
  ZaCmEntityColor() : m_RGBM(std::uint32_t(kByColor) << 24) {}
  // Word 0, then `setColorMethod`; throws as that does.
  explicit ZaCmEntityColor(ColorMethod method);
  // kByColor with these channels.
  ZaCmEntityColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

  // The whole word.
  std::uint32_t color() const { return m_RGBM; }
  static std::uint32_t color(const std::uint32_t* rgbm) { return *rgbm; }
  // Normalises the word through its method. Throws ZaError(eInvalidInput)
  // for a method outside the table or a kByACI index above 257; the word is
  // then left as it was.
  void setColor(std::uint32_t color) { setColor(&m_RGBM, color); }
  static void setColor(std::uint32_t* rgbm, std::uint32_t color);

  ColorMethod colorMethod() const { return colorMethod(&m_RGBM); }
  static ColorMethod colorMethod(const std::uint32_t* rgbm);
  // kByLayer, kByBlock, kByColor, kNone clear the value; kByACI, kByPen,
  // kByDgnIndex keep the index in bits 0-15; kForeground gives C3000007.
  // Throws ZaError(eInvalidInput) for 198 or any value outside 192..200,
  // leaving the word unchanged.
  void setColorMethod(ColorMethod method) { setColorMethod(&m_RGBM, method); }
  static void setColorMethod(std::uint32_t* rgbm, ColorMethod method);

  std::uint8_t red() const { return red(&m_RGBM); }
  std::uint8_t green() const { return green(&m_RGBM); }
  std::uint8_t blue() const { return blue(&m_RGBM); }
  static std::uint8_t red(const std::uint32_t* rgbm);
  static std::uint8_t green(const std::uint32_t* rgbm);
  static std::uint8_t blue(const std::uint32_t* rgbm);
  // Replace one channel's bits only; the method is not touched.
  void setRed(std::uint8_t red) { setRed(&m_RGBM, red); }
  void setGreen(std::uint8_t green) { setGreen(&m_RGBM, green); }
  void setBlue(std::uint8_t blue) { setBlue(&m_RGBM, blue); }
  static void setRed(std::uint32_t* rgbm, std::uint8_t red);
  static void setGreen(std::uint32_t* rgbm, std::uint8_t green);
  static void setBlue(std::uint32_t* rgbm, std::uint8_t blue);
  // kByColor with these channels.
  void setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { setRGB(&m_RGBM, red, green, blue); }
  static void setRGB(std::uint32_t* rgbm, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

  // The colour index: 256 by-layer, 0 by-block, the nearest palette index of
  // a true colour, the stored index of kByACI and kByDgnIndex, 7 for pens and
  // the foreground, 257 for none, 0 for anything else.
  std::int16_t colorIndex() const { return colorIndex(&m_RGBM); }
  static std::int16_t colorIndex(const std::uint32_t* rgbm);
  // 0 gives kByBlock, 256 kByLayer, 257 kNone, others kByACI. Throws
  // ZaError(eInvalidInput) when the index, taken as unsigned, is above 257;
  // the word is then left as it was.
  void setColorIndex(std::int16_t index) { setColorIndex(&m_RGBM, index); }
  static void setColorIndex(std::uint32_t* rgbm, std::int16_t index);
  // -2 gives kByBlock, -1 kByLayer, others kByDgnIndex with that index.
  void setDgnColorIndex(std::int16_t index) { setDgnColorIndex(&m_RGBM, index); }
  static void setDgnColorIndex(std::uint32_t* rgbm, std::int16_t index);
  // An index colour (kByACI or kByDgnIndex, index 0..255) becomes kByColor
  // with that index's RGB; any other colour is left as it is.
  void setTrueColor() { setTrueColor(&m_RGBM); }
  static void setTrueColor(std::uint32_t* rgbm);

  bool isByColor() const { return isByColor(&m_RGBM); }
  bool isByLayer() const { return isByLayer(&m_RGBM); }
  bool isByBlock() const { return isByBlock(&m_RGBM); }
  bool isByACI() const { return isByACI(&m_RGBM); }
  bool isForeground() const { return isForeground(&m_RGBM); }
  bool isByDgnIndex() const { return isByDgnIndex(&m_RGBM); }
  bool isNone() const { return isNone(&m_RGBM); }
  static bool isByColor(const std::uint32_t* rgbm);
  static bool isByLayer(const std::uint32_t* rgbm);
  static bool isByBlock(const std::uint32_t* rgbm);
  static bool isByACI(const std::uint32_t* rgbm);
  static bool isForeground(const std::uint32_t* rgbm);
  static bool isByDgnIndex(const std::uint32_t* rgbm);
  static bool isNone(const std::uint32_t* rgbm);
  // Bits 0-15 as a signed value.
  std::int16_t indirect() const { return indirect(&m_RGBM); }
  static std::int16_t indirect(const std::uint32_t* rgbm);

  bool operator==(const ZaCmEntityColor& other) const { return m_RGBM == other.m_RGBM; }
  bool operator!=(const ZaCmEntityColor& other) const { return m_RGBM != other.m_RGBM; }

  // The RGB of an index of the standard palette as red << 16 | green << 8 | blue.
  static std::uint32_t lookUpRGB(std::uint8_t index);
  // The index 1..255 of the standard palette nearest to the colour (squared
  // distance; the lowest index wins ties). Never fails.
  static std::uint8_t lookUpACI(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

  // The standard palette as red, green, blue byte triples.
  static const std::array<std::array<std::uint8_t, 3>, 256> mLUT;

 private:
  std::uint32_t m_RGBM;
};
