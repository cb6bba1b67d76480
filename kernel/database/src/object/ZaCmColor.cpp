// Values, names and display text of the full colour.
#include "database/object/ZaCmColor.h"

#include "runtime/rx/ZaError.h"

namespace {
const wchar_t* const kUnnamedBook = L"UNNAMED";
const wchar_t* const kIndexNames[] = {L"red", L"yellow", L"green", L"cyan", L"blue", L"magenta", L"white"};

ZaString formatNumber(int value) {
  ZaString text;
  text.format(L"%d", value);
  return text;
}
}  // namespace

ZaCmColor::ZaCmColor(ZaCmEntityColor::ColorMethod method) : m_RGBM(0) {
  ZaCmEntityColor::setColorMethod(&m_RGBM, method);
}

ZaCmColor::ZaCmColor(const ZaCmColorBase& other) { *this = other; }

ZaCmColor& ZaCmColor::operator=(const ZaCmColorBase& other) {
  // The word is taken as stored: copies never fail on an odd word.
  m_RGBM = other.color();
  m_colorName = other.colorName();
  m_bookName = other.bookName();
  return *this;
}

void ZaCmColor::setRed(std::uint8_t red) {
  if (!ZaCmEntityColor::isByColor(&m_RGBM)) throw ZaError(eNotApplicable);
  ZaCmEntityColor::setRed(&m_RGBM, red);
}

void ZaCmColor::setGreen(std::uint8_t green) {
  if (!ZaCmEntityColor::isByColor(&m_RGBM)) throw ZaError(eNotApplicable);
  ZaCmEntityColor::setGreen(&m_RGBM, green);
}

void ZaCmColor::setBlue(std::uint8_t blue) {
  if (!ZaCmEntityColor::isByColor(&m_RGBM)) throw ZaError(eNotApplicable);
  ZaCmEntityColor::setBlue(&m_RGBM, blue);
}

std::uint8_t ZaCmColor::red() const {
  if (ZaCmEntityColor::isByColor(&m_RGBM)) return ZaCmEntityColor::red(&m_RGBM);
  if (colorMethod() == ZaCmEntityColor::kByACI) return std::uint8_t(ZaCmEntityColor::lookUpRGB(std::uint8_t(colorIndex())) >> 16);
  return 0;
}

std::uint8_t ZaCmColor::green() const {
  if (ZaCmEntityColor::isByColor(&m_RGBM)) return ZaCmEntityColor::green(&m_RGBM);
  if (colorMethod() == ZaCmEntityColor::kByACI) return std::uint8_t(ZaCmEntityColor::lookUpRGB(std::uint8_t(colorIndex())) >> 8);
  return 0;
}

std::uint8_t ZaCmColor::blue() const {
  if (ZaCmEntityColor::isByColor(&m_RGBM)) return ZaCmEntityColor::blue(&m_RGBM);
  if (colorMethod() == ZaCmEntityColor::kByACI) return std::uint8_t(ZaCmEntityColor::lookUpRGB(std::uint8_t(colorIndex())));
  return 0;
}

bool ZaCmColor::setNames(const ZaString& colorName, const ZaString& bookName) {
  m_colorName = colorName;
  if (colorName.isEmpty()) {
    m_bookName = ZaString();
    return bookName.isEmpty();
  }
  m_bookName = bookName;
  return true;
}

ZaString ZaCmColor::colorNameForDisplay() {
  if (!m_colorName.isEmpty()) return m_colorName;
  switch (colorMethod()) {
    case ZaCmEntityColor::kByLayer:
      return L"BYLAYER";
    case ZaCmEntityColor::kByBlock:
      return L"BYBLOCK";
    case ZaCmEntityColor::kByColor: {
      ZaString text;
      return text.format(L"%d,%d,%d", int(red()), int(green()), int(blue()));
    }
    case ZaCmEntityColor::kByACI:
    case ZaCmEntityColor::kForeground: {
      int index = colorIndex();
      return index >= 1 && index <= 7 ? ZaString(kIndexNames[index - 1]) : formatNumber(index);
    }
    case ZaCmEntityColor::kByPen:
    case ZaCmEntityColor::kByDgnIndex:
      return formatNumber(colorIndex());
    case ZaCmEntityColor::kNone:
      return L"None";
  }
  return ZaString();
}

ZaCmEntityColor ZaCmColor::entityColor() const {
  ZaCmEntityColor result;
  result.setColor(color());
  return result;
}

ZaString ZaCmColor::getDictionaryKey() const {
  if (m_colorName.isEmpty()) return ZaString();
  ZaString key = m_bookName.isEmpty() ? ZaString(kUnnamedBook) : m_bookName;
  key += L"$";
  key += m_colorName;
  return key;
}

bool ZaCmColor::setNamesFromDictionaryKey(const ZaString& key) {
  int dollar = key.find(L'$');
  if (dollar < 0) return false;
  ZaString book = key.left(dollar);
  if (book == ZaString(kUnnamedBook)) book = ZaString();
  return setNames(key.mid(dollar + 1), book);
}

bool ZaCmColor::operator==(const ZaCmColor& other) const {
  return color() == other.color() && m_colorName == other.m_colorName && m_bookName == other.m_bookName;
}
