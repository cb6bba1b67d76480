// A colour for tests of code that only takes colours through the abstract
// interface: a packed entity colour, with names kept as given.
#pragma once

#include "runtime/color/ZaCmColorBase.h"

// Forwards the colour queries and setters to one packed entity colour, and keeps two name strings
// beside it. The two halves are independent: a colour setter leaves the names as they were, and
// setNames() leaves the colour alone, so a test that needs them to agree must set both.
class ZaCmColorStub : public ZaCmColorBase {
 public:
  // Takes the same route as setColor(); explicit keeps a bare integer from silently converting to
  // a colour.
  explicit ZaCmColorStub(std::uint32_t packed = 0xC2000000) { m_color.setColor(packed); }
  ZaCmEntityColor::ColorMethod colorMethod() const override { return m_color.colorMethod(); }
  void setColorMethod(ZaCmEntityColor::ColorMethod method) override { m_color.setColorMethod(method); }
  bool isByColor() const override { return m_color.isByColor(); }
  bool isByLayer() const override { return m_color.isByLayer(); }
  bool isByBlock() const override { return m_color.isByBlock(); }
  bool isByACI() const override { return m_color.isByACI(); }
  bool isForeground() const override { return m_color.isForeground(); }
  bool isByDgnIndex() const override { return m_color.isByDgnIndex(); }
  std::uint32_t color() const override { return m_color.color(); }
  void setColor(std::uint32_t color) override { m_color.setColor(color); }
  void setRGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) override { m_color.setRGB(r, g, b); }
  void setRed(std::uint8_t v) override { m_color.setRed(v); }
  void setGreen(std::uint8_t v) override { m_color.setGreen(v); }
  void setBlue(std::uint8_t v) override { m_color.setBlue(v); }
  std::uint8_t red() const override { return m_color.red(); }
  std::uint8_t green() const override { return m_color.green(); }
  std::uint8_t blue() const override { return m_color.blue(); }
  std::int16_t colorIndex() const override { return m_color.colorIndex(); }
  void setColorIndex(std::int16_t index) override { m_color.setColorIndex(index); }
  // Does no lookup or validation: any pair, empty strings included, replaces the previous one and
  // reports success.
  bool setNames(const ZaString& colorName, const ZaString& bookName) override {
    m_name = colorName;
    m_book = bookName;
    return true;
  }
  ZaString colorName() const override { return m_name; }
  ZaString bookName() const override { return m_book; }
  // Has no fallback to text built from the colour, so it returns the same string as colorName().
  ZaString colorNameForDisplay() override { return m_name; }

 private:
  // Sole store behind the method, channel, index and packed accessors; how a write to one shows in
  // the others is decided by ZaCmEntityColor.
  ZaCmEntityColor m_color;
  ZaString m_name, m_book;
};
