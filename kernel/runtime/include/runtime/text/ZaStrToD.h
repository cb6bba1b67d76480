// Locale-free reading of decimal text into a correctly rounded double.
//
// Syntax: white space (0x09-0x0D, 0x20), one optional sign, digits with an
// optional '.' and more digits, an optional exponent ('e' or 'E', optional
// sign, at least one digit). "  -12.5e1x" gives -125 and ends at the 'x';
// "1e" gives 1 and ends before the 'e'. There is no error report: text that
// holds no number (".", "inf", "nan", "- 1", "") gives +0.0 with the end at
// the start, so callers compare the end with the start. Overflow gives an
// infinity and underflow a zero, both with the sign; errno is never touched.
#pragma once

#include "runtime/text/ZaString.h"

class ZaAnsiString;

/// Reads a zero-terminated narrow text; stores the position after the last
/// character used in `*end` when `end` is given.
double zaStrToD(const char* text, const char** end = nullptr);
/// The same over a wide text; only the ASCII digits, signs, point and 'e'/'E'
/// count (a full-width digit is not a digit).
double zaStrToD(const wchar_t* text, const wchar_t** end = nullptr);
/// The narrow form on the string's bytes.
double zaStrToD(const ZaAnsiString& text);
/// The wide form on the string's text.
double zaStrToD(const ZaString& text);
