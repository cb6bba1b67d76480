// Conversion between narrow text in a code page and wide text.
//
// MINIMAL VERSION: only the two whole-text conversions the strings need, with
// UTF-8, byte-value, ISO 8859-1 and Windows-1252 tables. The full character
// mapper (every code page, double-byte tables, names and numbers) replaces it.
#pragma once

#include "ZaArray.h"
#include "ZaCodePageId.h"

/// Static conversions between code pages and wide text. A character that a code
/// page cannot carry is written as "\U+" and four upper-case hexadecimal digits;
/// converting back decodes such escapes. Id 46 (CP_CNT) stands for the system
/// code page, which is UTF-8 here.
class ZaCharMapper {
 public:
  /// Narrow text to wide text: the characters and one terminating zero (the
  /// array's length counts it). Stops at a zero byte. Never fails on content.
  static void multiByteToWideChar(ZaCodePageId codepage, const char* bytes, int length, ZaArray<wchar_t>& out);
  /// Wide text to narrow text: the bytes and one terminating zero.
  static void wideCharToMultiByte(ZaCodePageId codepage, const wchar_t* chars, int length, ZaArray<char>& out);
  /// UTF-8 to wide text (characters above U+FFFF as surrogate pairs, one per
  /// wide character) plus a zero; false when a byte from 0x80 was not part of a
  /// sequence. A length of 0 reads up to the first zero byte.
  static bool utf8ToUnicode(const char* bytes, int length, ZaArray<wchar_t>& out);
  /// Wide text to UTF-8 plus a zero; surrogate pairs are joined.
  static void unicodeToUtf8(const wchar_t* chars, int length, ZaArray<char>& out);
};
