#include "database/root/ZaDbBaseUnitsFormatter.h"

#include <cwctype>

#include "runtime/rx/ZaError.h"

ZA_CONS_DEFINE_MEMBERS(ZaDbBaseUnitsFormatter, ZaUnitsFormatter)

namespace {
using CM = ZaCmEntityColor;

// The text before the first comma; `text` keeps what follows that comma.
ZaString next(ZaString& text) {
  const int comma = text.find(L',');
  if (comma < 0) {
    ZaString all = text;
    text.empty();
    return all;
  }
  ZaString head = text.left(comma);
  text = text.mid(comma + 1);
  return head;
}

// Leading signs, then at least one digit and nothing else; the value must
// lie in [0, maxValue].
int toInt(const ZaString& text, int maxValue) {
  const wchar_t* p = text.c_str();
  bool negative = false;
  for (; *p == L'+' || *p == L'-'; ++p) negative ^= (*p == L'-');
  if (!*p) throw ZaError(eInvalidInput);
  long value = 0;
  for (; *p; ++p) {
    if (*p < L'0' || *p > L'9') throw ZaError(eInvalidInput);
    value = value * 10 + (*p - L'0');
    if (value > maxValue) throw ZaError(eInvalidInput);
  }
  if (negative && value != 0) throw ZaError(eInvalidInput);
  return int(value);
}

// The number of components a true-colour text closes with a comma before
// its shape check ends.
int closedComponents(const wchar_t* p) {
  int closed = 0, digits = 0, signs = 0;
  for (; *p; ++p) {
    if (*p >= L'0' && *p <= L'9') {
      ++digits;
    } else if (*p == L'+' || *p == L'-') {
      if (digits) break;
      ++signs;
    } else if (*p == L',' && digits > 0 && signs <= 1) {
      ++closed;
      digits = signs = 0;
    } else {
      break;
    }
  }
  return closed;
}

void setTrueColorFromText(ZaString text, ZaCmColorBase& color) {
  if (text.left(4) == ZaString(L"RGB:")) text = text.mid(4);
  if (text.isEmpty() || closedComponents(text.c_str()) != 2) throw ZaError(eInvalidInput);
  const int r = toInt(next(text), 255);
  const int g = toInt(next(text), 255);
  const int b = toInt(next(text), 255);
  color.setRGB(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
}

std::int16_t indexFromText(ZaString text) {
  static const wchar_t* const kNames[] = {L"RED", L"YELLOW", L"GREEN", L"CYAN", L"BLUE", L"MAGENTA", L"WHITE"};
  for (int i = 0; i < 7; ++i)
    if (text == kNames[i]) return std::int16_t(i + 1);
  return std::int16_t(toInt(next(text), 256));
}

bool accepts(int method, CM::ColorMethod form) { return method == 0 || method == form; }
}  // namespace

bool ZaDbBaseUnitsFormatter::unformatTo(const ZaString& string, ZaCmColorBase& color, int method) {
  ZaString text = string;
  text.trimLeft(L'"');
  text.trimRight(L'"');
  text.makeUpper();
  if (accepts(method, CM::kNone) && text == L".") {
    color.setColorMethod(CM::kNone);
    return true;
  }
  if (accepts(method, CM::kByLayer) && text == L"BYLAYER") {
    color.setColorMethod(CM::kByLayer);
    return true;
  }
  if (accepts(method, CM::kByBlock) && text == L"BYBLOCK") {
    color.setColorMethod(CM::kByBlock);
    return true;
  }
  if (accepts(method, CM::kByColor) && (text.left(4) == ZaString(L"RGB:") || text.find(L',') >= 0)) {
    setTrueColorFromText(text, color);
    return true;
  }
  if (!accepts(method, CM::kByACI)) return false;
  color.setColorMethod(CM::kByACI);
  color.setColorIndex(indexFromText(text));
  return true;
}

ZaString ZaDbBaseUnitsFormatter::formatCmColor(const ZaCmColorBase&) const { throw ZaError(eNotImplementedYet); }

ZaSharedPtr<ZaCmColorBase> ZaDbBaseUnitsFormatter::unformatCmColor(const ZaString& value) const {
  ZaSharedPtr<ZaCmColorBase> color = zarxCreateBaseColor();
  unformatTo(value, *color, CM::kByColor);
  return color;
}

ZaString ZaDbBaseUnitsFormatter::formatLinear(double value) const {
  return formatL(value, 2, 4, 0, 0, nullptr, nullptr, true);
}

double ZaDbBaseUnitsFormatter::unformatLinear(const ZaString& string) const { return unformatL(string); }
ZaString ZaDbBaseUnitsFormatter::formatAngle(double value) const { return formatA(value, 0, 0, 0, 0, nullptr); }
double ZaDbBaseUnitsFormatter::unformatAngle(const ZaString& string) const { return unformatA(string); }
