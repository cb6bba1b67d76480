// The abstract colour interface that database colours implement, and the
// stand-alone colour that needs no database: a packed entity colour with an
// optional colour name and colour-book name.
#pragma once

#include <cstdint>

#include "ZaCmEntityColor.h"
#include "ZaSharedPtr.h"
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

/// The stand-alone colour; new ones are true colour black without names.
class ZaCmColorBaseImpl : public ZaCmColorBase {
 public:
  ZA_HEAP_OPERATORS()

  ZaCmEntityColor::ColorMethod colorMethod() const override;
  void setColorMethod(ZaCmEntityColor::ColorMethod method) override;
  bool isByColor() const override;
  bool isByLayer() const override;
  bool isByBlock() const override;
  bool isByACI() const override;
  bool isForeground() const override;
  bool isByDgnIndex() const override;
  std::uint32_t color() const override;
  void setColor(std::uint32_t color) override;
  void setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override;
  void setRed(std::uint8_t red) override;
  void setGreen(std::uint8_t green) override;
  void setBlue(std::uint8_t blue) override;
  std::uint8_t red() const override;
  std::uint8_t green() const override;
  std::uint8_t blue() const override;
  std::int16_t colorIndex() const override;
  void setColorIndex(std::int16_t colorIndex) override;
  bool setNames(const ZaString& colorName, const ZaString& bookName = ZaString::kEmpty) override;
  ZaString colorName() const override;
  ZaString bookName() const override;
  ZaString colorNameForDisplay() override;
  /// Method kNone, or a colour index of 257.
  virtual bool isNone() const;

 private:
  bool isIndexed(std::int16_t index) const;
  std::uint8_t byteIfTrueColor(int shift) const;
  void setByte(int shift, std::uint8_t value);

  ZaCmEntityColor m_color;
  ZaString m_colorName;
  ZaString m_bookName;
};

/// A new stand-alone colour; throws std::bad_alloc when the heap is exhausted.
ZaSharedPtr<ZaCmColorBase> zarxCreateBaseColor();
