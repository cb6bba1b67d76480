// Locale-free writing of doubles: fixed, exponent and general forms with '.'
// as the decimal point and signed three-digit exponents, plus the rounding of
// a double to a 64-bit integer.
//
// 0.125 in 'f' with precision 2 is "0.12" (ties to even); 12345.678 in 'e'
// with precision 3 is "1.235e+004"; infinities and NaN are written "Infinity"
// and "NaN" (after '-' when the sign bit is set) in every form.
//
// The character-buffer forms write from the buffer's start, end the text with
// a zero and return the buffer. They take no size: the caller provides room
// for the longest result, zaFltToFBufferSize / zaFltToEGBufferSize bytes.
// The ZaString forms return the same characters.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/text/ZaString.h"

/// Bytes a zaFltToF buffer needs: sign, 309 integer digits, point, digits, zero.
constexpr std::size_t zaFltToFBufferSize(int precision) {
  return 312 + static_cast<std::size_t>(precision > 0 ? precision : 0);
}
/// Bytes a zaFltToE or zaFltToG buffer needs (precision + 9, at least the 10
/// of "-Infinity").
constexpr std::size_t zaFltToEGBufferSize(int precision) {
  return 10 + static_cast<std::size_t>(precision > 1 ? precision : 1);
}

/// Dispatches on `format`: 'f' → zaFltToF; 'e', 'E' → zaFltToE with that
/// letter; 'g', 'G' → zaFltToG with 'e', 'E'. Any other letter throws
/// ZaError(eInvalidInput) before anything is written.
char* zaDToStr(char* buffer, double value, char format, int precision, int mode);
ZaString zaDToStr(double value, char format, int precision, int mode);

/// Fixed point with exactly max(precision, 0) digits after the point (no point
/// for 0): the shortest form that reads back as `value` when it fits, filled
/// with zeros, otherwise `value` correctly rounded (ties to even).
char* zaFltToF(char* buffer, double value, int precision);
ZaString zaFltToF(double value, int precision);

/// One digit, the point and max(precision, 0) digits, then `letter`, the
/// exponent's sign and three exponent digits ("1.235e+004").
char* zaFltToE(char* buffer, double value, int precision, char letter);
ZaString zaFltToE(double value, int precision, char letter);

/// General form with `precision` significant digits (below 1 counts as 1):
/// exponent form when the decimal exponent is below -4 or not below the
/// precision, else fixed. `mode` 0 removes trailing zeros, 1 keeps the
/// precision's zeros, 2 writes ".0" after a whole number.
char* zaFltToG(char* buffer, double value, int precision, char letter, int mode);
ZaString zaFltToG(double value, int precision, char letter, int mode);

/// `value` rounded half away from zero (the half is added in double
/// arithmetic). NaN gives -2^63; a result outside the signed 64-bit range
/// throws ZaError(eArithmeticOverflow).
std::int64_t ZaRoundToLong(double value);
