// TODO-INTEGRATION: minimal version, see the header.
#include "ZaUnitsFormatter.h"

#include <cmath>
#include <cwchar>
#include <numbers>

#include "ZaError.h"

// Turns lengths and angles into fixed-point text and back. Angles are radians in memory and
// decimal degrees in text, and reading one brings it into a single turn. Both readers go through
// parseDecimal.
ZA_NO_CONS_DEFINE_MEMBERS(ZaUnitsFormatter, ZaRxObject)

namespace {
double parseDecimal(const ZaString& string) {
  const wchar_t* text = string.c_str();
  wchar_t* end = nullptr;
  const double value = std::wcstod(text, &end);
  // The whole string has to be one finite number: empty text, trailing characters as in "12mm",
  // and "inf" or "nan" are rejected.
  if (end == text || *end != 0 || !std::isfinite(value)) throw ZaError(eInvalidInput);
  return value;
}
}  // namespace

ZaString ZaUnitsFormatter::formatL(double value, int, int precision, int, int, const wchar_t*, const wchar_t*,
                                   bool) {
  ZaString text;
  return text.format(L"%.*f", precision, value);
}

double ZaUnitsFormatter::unformatL(const ZaString& string) { return parseDecimal(string); }

ZaString ZaUnitsFormatter::formatA(double value, int, int precision, int, int, const wchar_t*) {
  ZaString text;
  return text.format(L"%.*f", precision, value * 180.0 / std::numbers::pi);
}

double ZaUnitsFormatter::unformatA(const ZaString& string) {
  const double turn = 2.0 * std::numbers::pi;
  // fmod keeps the sign of its dividend: "-90" gives -pi/2 here, which the next line lifts to
  // 3pi/2.
  double radians = std::fmod(parseDecimal(string) * std::numbers::pi / 180.0, turn);
  if (radians < 0) radians += turn;
  // Adding a turn to a tiny negative remainder can round up to exactly 2pi; folding that to 0
  // keeps the result below a full turn.
  return radians >= turn ? 0.0 : radians;
}
