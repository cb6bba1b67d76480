// The abstract colour interface that the colour value classes implement.
// The drawing object model owns the colour value classes; the runtime only
// passes colours on and reads them through this interface.
#pragma once

#include <cstdint>

#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/text/ZaString.h"

/// The abstract colour of the colour value classes: method, value, colour
/// name and colour book name. It has no data; the operations are in their
/// fixed slot order.
class ZaCmColorBase {
 public:
  virtual ~ZaCmColorBase() = default;
  virtual ZaCmEntityColor::ColorMethod colorMethod() const = 0;
  /// Throws ZaError(eInvalidInput) for a method outside the table.
  virtual void setColorMethod(ZaCmEntityColor::ColorMethod method) = 0;
  virtual bool isByColor() const = 0;
  virtual bool isByLayer() const = 0;
  virtual bool isByBlock() const = 0;
  virtual bool isByACI() const = 0;
  virtual bool isForeground() const = 0;
  virtual bool isByDgnIndex() const = 0;
  /// The packed colour word (see ZaCmEntityColor).
  virtual std::uint32_t color() const = 0;
  /// Throws ZaError(eInvalidInput) for a word with an invalid method or index.
  virtual void setColor(std::uint32_t color) = 0;
  virtual void setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) = 0;
  /// The channel setters throw ZaError(eNotApplicable) unless the colour is
  /// a true colour.
  virtual void setRed(std::uint8_t red) = 0;
  virtual void setGreen(std::uint8_t green) = 0;
  virtual void setBlue(std::uint8_t blue) = 0;
  virtual std::uint8_t red() const = 0;
  virtual std::uint8_t green() const = 0;
  virtual std::uint8_t blue() const = 0;
  virtual std::int16_t colorIndex() const = 0;
  /// Throws ZaError(eInvalidInput) for an index that, taken as unsigned,
  /// is above 257.
  virtual void setColorIndex(std::int16_t index) = 0;
  /// Stores the names; false when a book name is given without a colour name.
  virtual bool setNames(const ZaString& colorName, const ZaString& bookName = ZaString::kEmpty) = 0;
  virtual ZaString colorName() const = 0;
  virtual ZaString bookName() const = 0;
  virtual ZaString colorNameForDisplay() = 0;
};
