// The abstract colour interface that the colour value classes implement:
// colour method and value, colour name and colour-book name. The drawing
// database's colour classes implement it; the runtime only passes colours on.
#pragma once

#include <cstdint>

#include "ZaCmEntityColor.h"
#include "ZaString.h"

/// A colour: method, value, and colour and book names.
class ZaCmColorBase {
 public:
  virtual ~ZaCmColorBase() = default;
  virtual ZaCmEntityColor::ColorMethod colorMethod() const = 0;
  /// Throws ZaError(eInvalidInput) for a method outside the known values.
  virtual void setColorMethod(ZaCmEntityColor::ColorMethod method) = 0;
  virtual bool isByColor() const = 0;
  virtual bool isByLayer() const = 0;
  virtual bool isByBlock() const = 0;
  virtual bool isByACI() const = 0;
  virtual bool isForeground() const = 0;
  virtual bool isByDgnIndex() const = 0;
  virtual std::uint32_t color() const = 0;
  virtual void setColor(std::uint32_t color) = 0;
  virtual void setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) = 0;
  /// Throws ZaError(eNotApplicable) unless the colour is a true colour.
  virtual void setRed(std::uint8_t red) = 0;
  virtual void setGreen(std::uint8_t green) = 0;
  virtual void setBlue(std::uint8_t blue) = 0;
  virtual std::uint8_t red() const = 0;
  virtual std::uint8_t green() const = 0;
  virtual std::uint8_t blue() const = 0;
  virtual std::int16_t colorIndex() const = 0;
  /// Throws ZaError(eInvalidInput) for an index above 257.
  virtual void setColorIndex(std::int16_t colorIndex) = 0;
  /// False, with no book name kept, for an empty colour name and a book name.
  virtual bool setNames(const ZaString& colorName, const ZaString& bookName = ZaString::kEmpty) = 0;
  virtual ZaString colorName() const = 0;
  virtual ZaString bookName() const = 0;
  /// The colour name, else "ByLayer", "ByBlock", "None", "r,g,b" or "Invalid".
  virtual ZaString colorNameForDisplay() = 0;
};
