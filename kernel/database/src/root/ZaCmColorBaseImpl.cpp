/*
 * Wraps one packed color word together with an optional color name and book name. The top byte of
 * the word holds the color method, and the low bits hold either three color bytes or an index. The
 * tests and component accessors decode that word on each call, so no separate state has to be kept
 * in step with it.
 */
#include "database/root/ZaCmColorBaseImpl.h"

#include "runtime/rx/ZaError.h"

using CM = ZaCmEntityColor;

ZaCmEntityColor::ColorMethod ZaCmColorBaseImpl::colorMethod() const {
  return CM::ColorMethod(m_color.color() >> 24);
}

void ZaCmColorBaseImpl::setColorMethod(CM::ColorMethod method) { m_color.setColorMethod(method); }

// Index tests read the low 16 bits as a signed number, under kByACI only.
bool ZaCmColorBaseImpl::isIndexed(std::int16_t index) const {
  // The index counts only under kByACI, since the same low bits are green and blue in a true
  // color.
  return colorMethod() == CM::kByACI && std::int16_t(m_color.color() & 0xFFFF) == index;
}

bool ZaCmColorBaseImpl::isByColor() const { return colorMethod() == CM::kByColor; }
// Layer, block, foreground and none can each be expressed by a method of their own or by a
// reserved index. A color with index 256 is therefore both isByLayer() and isByACI().
bool ZaCmColorBaseImpl::isByLayer() const { return colorMethod() == CM::kByLayer || isIndexed(256); }
bool ZaCmColorBaseImpl::isByBlock() const { return colorMethod() == CM::kByBlock || isIndexed(0); }
bool ZaCmColorBaseImpl::isByACI() const { return colorMethod() == CM::kByACI; }
bool ZaCmColorBaseImpl::isForeground() const { return colorMethod() == CM::kForeground || isIndexed(7); }
bool ZaCmColorBaseImpl::isByDgnIndex() const { return colorMethod() == CM::kByDgnIndex; }
bool ZaCmColorBaseImpl::isNone() const { return colorMethod() == CM::kNone || isIndexed(257); }
std::uint32_t ZaCmColorBaseImpl::color() const { return m_color.color(); }
void ZaCmColorBaseImpl::setColor(std::uint32_t color) { m_color.setColor(color); }

void ZaCmColorBaseImpl::setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // Replaces the whole word, method included, so it works from any previous state. For 255, 128, 0
  // the low 24 bits become 0xFF8000.
  m_color.setColor((std::uint32_t(CM::kByColor) << 24) | (std::uint32_t(red) << 16) |
                   (std::uint32_t(green) << 8) | blue);
}

// Changes one component and keeps the other two and the method. With low bits 0xFF8000,
// setGreen(0x40) clears 0x00FF00 and leaves 0xFF4000. Any method but kByColor throws, whereas the
// matching getters return 0.
void ZaCmColorBaseImpl::setByte(int shift, std::uint8_t value) {
  if (!isByColor()) throw ZaError(eNotApplicable);
  const std::uint32_t mask = 0xFFu << shift;
  m_color.setColor((m_color.color() & ~mask) | (std::uint32_t(value) << shift));
}

void ZaCmColorBaseImpl::setRed(std::uint8_t red) { setByte(16, red); }
void ZaCmColorBaseImpl::setGreen(std::uint8_t green) { setByte(8, green); }
void ZaCmColorBaseImpl::setBlue(std::uint8_t blue) { setByte(0, blue); }

std::uint8_t ZaCmColorBaseImpl::byteIfTrueColor(int shift) const {
  return colorMethod() == CM::kByColor ? std::uint8_t(m_color.color() >> shift) : 0;
}

std::uint8_t ZaCmColorBaseImpl::red() const { return byteIfTrueColor(16); }
std::uint8_t ZaCmColorBaseImpl::green() const { return byteIfTrueColor(8); }
std::uint8_t ZaCmColorBaseImpl::blue() const { return byteIfTrueColor(0); }
std::int16_t ZaCmColorBaseImpl::colorIndex() const { return m_color.colorIndex(); }
void ZaCmColorBaseImpl::setColorIndex(std::int16_t colorIndex) { m_color.setColorIndex(colorIndex); }

bool ZaCmColorBaseImpl::setNames(const ZaString& colorName, const ZaString& bookName) {
  m_colorName = colorName;
  // A book name without a color name is refused with false, but the stored color name has already
  // been replaced by the empty one.
  if (colorName.isEmpty()) {
    m_bookName.empty();
    return bookName.isEmpty();
  }
  m_bookName = bookName;
  return true;
}

ZaString ZaCmColorBaseImpl::colorName() const { return m_colorName; }
ZaString ZaCmColorBaseImpl::bookName() const { return m_bookName; }

ZaString ZaCmColorBaseImpl::colorNameForDisplay() {
  // A stored name takes precedence over text derived from the color word.
  if (!m_colorName.isEmpty()) return m_colorName;
  ZaString text;
  switch (colorMethod()) {
    case CM::kByLayer: return ZaString(L"ByLayer");
    case CM::kByBlock: return ZaString(L"ByBlock");
    case CM::kNone: return ZaString(L"None");
    case CM::kByColor: return text.format(L"%d,%d,%d", red(), green(), blue());
    default: return ZaString(L"Invalid");
  }
}

ZaSharedPtr<ZaCmColorBase> zarxCreateBaseColor() { return ZaSharedPtr<ZaCmColorBase>(new ZaCmColorBaseImpl); }
