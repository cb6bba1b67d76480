// A full DGN colour value (the packed word with its colour and colour-book
// names) and the RGB to hue-saturation-value conversion that reference
// palettes are adjusted with.
#pragma once

#include <cstdint>

#include "runtime/color/ZaCmColorBase.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/text/ZaString.h"

/// The packed word in the DGN meaning (a DGN index names an entry of the
/// file's colour table), with a colour name and a colour-book name.
class ZaDgCmColor : public ZaCmColorBase {
 public:
  /// By level, no names.
  ZaDgCmColor() : m_color(ZaCmEntityColor::kByLayer) {}
  explicit ZaDgCmColor(ZaCmEntityColor::ColorMethod method);
  ZaDgCmColor(const ZaDgCmColor& other) = default;
  explicit ZaDgCmColor(const ZaCmColorBase& other);
  ZaDgCmColor& operator=(const ZaDgCmColor& other);
  ZaDgCmColor& operator=(const ZaCmColorBase& other);

  ZaCmEntityColor::ColorMethod colorMethod() const override { return m_color.colorMethod(); }
  void setColorMethod(ZaCmEntityColor::ColorMethod method) override { m_color.setColorMethod(method); }
  bool isByColor() const override { return colorMethod() == ZaCmEntityColor::kByColor; }
  bool isByLayer() const override { return colorMethod() == ZaCmEntityColor::kByLayer || isAci(256); }
  bool isByBlock() const override { return colorMethod() == ZaCmEntityColor::kByBlock || isAci(0); }
  /// Always false: DGN colours carry no ACI index of their own.
  bool isByACI() const override { return false; }
  bool isForeground() const override { return colorMethod() == ZaCmEntityColor::kForeground || isAci(7); }
  bool isByDgnIndex() const override { return colorMethod() == ZaCmEntityColor::kByDgnIndex; }
  bool isNone() const { return colorMethod() == ZaCmEntityColor::kNone || isAci(257); }
  std::uint32_t color() const override { return m_color.color(); }
  /// Throws ZaError(eInvalidInput) for an invalid method or ACI index.
  void setColor(std::uint32_t color) override { m_color.setColor(color); }
  ZaCmEntityColor entityColor() const;
  void setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override { m_color.setRGB(red, green, blue); }
  /// ZaError(eNotApplicable) unless a true colour.
  void setRed(std::uint8_t red) override;
  void setGreen(std::uint8_t green) override;
  void setBlue(std::uint8_t blue) override;
  /// The byte of a true colour, the kernel palette's component of a DGN
  /// index, else 0.
  std::uint8_t red() const override { return component(0); }
  std::uint8_t green() const override { return component(1); }
  std::uint8_t blue() const override { return component(2); }
  std::int16_t colorIndex() const override { return m_color.colorIndex(); }
  /// 0xFFFF by level, 0xFFFE by cell, 0..0x7FFF a DGN index; other values
  /// throw ZaError(eInvalidInput).
  void setColorIndex(std::int16_t index) override;
  /// An empty colour name clears the book name (false when one was given).
  bool setNames(const ZaString& colorName, const ZaString& bookName = ZaString::kEmpty) override;
  ZaString colorName() const override { return m_name; }
  ZaString bookName() const override { return m_book; }
  /// The name, else "BYLEVEL", "BYCELL", "r,g,b", the index, "None" or
  /// "INVALID" by method.
  ZaString colorNameForDisplay() override;

  bool operator==(const ZaDgCmColor& other) const;
  bool operator==(const ZaCmColorBase& other) const { return *this == ZaDgCmColor(other); }
  bool operator!=(const ZaDgCmColor& other) const { return !(*this == other); }
  bool operator!=(const ZaCmColorBase& other) const { return !(*this == other); }

 private:
  bool isAci(std::uint32_t index) const {
    return colorMethod() == ZaCmEntityColor::kByACI && (color() & 0xFFFFu) == index;
  }
  std::uint8_t component(int which) const;
  void requireRgb() const;

  ZaCmEntityColor m_color;
  ZaString m_name;
  ZaString m_book;
};

/// RGB words with red in the low byte (the colour table's layout) to hue,
/// saturation and value, and back.
class ZaDgRGBToHSVConverter {
 public:
  struct ZaHsvColor {
    double hue = 0.0;  // degrees, 0 up to 360
    double saturation = 0.0;
    double value = 0.0;
  };
  static ZaHsvColor rgb2hsv(std::uint32_t rgb);
  static std::uint32_t hsv2rgb(const ZaHsvColor& hsv);
};
