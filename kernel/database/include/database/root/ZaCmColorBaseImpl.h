// The stand-alone colour that needs no database: a packed entity colour
// with an optional colour name and colour-book name, on the runtime's
// abstract colour interface.
#pragma once

#include <cstdint>

#include "runtime/color/ZaCmColorBase.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/base/ZaSharedPtr.h"
#include "runtime/text/ZaString.h"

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
