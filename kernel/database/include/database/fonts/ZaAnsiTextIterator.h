// Code-page ids of 8-bit drawing text with their fixed names, the East
// Asian (multi-byte) code pages and the digits of the "\M+" escape, and the
// iterator that walks 8-bit text keeping double-byte characters together.
#pragma once

#include <cstdint>

#include "runtime/text/ZaAnsiString.h"
#include "runtime/text/ZaCodePageId.h"
#include "runtime/text/ZaString.h"

/// The names of the code-page ids 0 to 45, lower case ("ansi_1252" is 30).
extern const wchar_t* const CodePageStr[46];

/// The name of `id`; throws ZaError(eInvalidInput) outside 0 to 45.
ZaString getCodePageStr(int id);
/// The id whose name equals `name` regardless of case; 0 when none does.
ZaCodePageId GetCPageIdByName(const ZaString& name);
/// True for the East Asian ids 22, 24, 25, 26, 31 and 38 to 42.
bool IsMultiByteCodePage(ZaCodePageId id);
bool isAsianCodepage(ZaCodePageId id);
/// The "\M+" digit of a code page, '0' to '5' ('0' for none).
std::uint16_t reMapCodepage(ZaCodePageId id);
/// The code page of a "\M+" digit ('1' gives 38); 0 for any other value.
ZaCodePageId mapCodepage(short digit);
/// A copy of the text; the code pages are not used.
ZaString zadbConvertTextToCodePage(const ZaString& text, ZaCodePageId from, ZaCodePageId to);

/// Walks 8-bit text one character at a time. In a multi-byte code page a
/// lead byte and the byte after it form one character:
///
///   code page 38, bytes 41 82 A0 42 read as 0x41, 0x82A0, 0x42, then 0.
///
/// A single byte is returned as a signed 8-bit value (0xE9 reads as -23);
/// callers look at the low 16 bits. The iterator keeps pointers into the
/// string, which must outlive it unchanged.
class ZaAnsiTextIterator {
 public:
  ZaAnsiTextIterator(const ZaAnsiString& text, ZaCodePageId codePage);
  void init(const ZaAnsiString& text, ZaCodePageId codePage);
  /// The next character; 0 at the end.
  int nextChar();
  int operator*() const { return m_curChar; }
  /// Adds up to `count` digits of the base onto the current character.
  int appendDigits(int count, bool hex);
  /// Adds `count` bytes as digits (other bytes count 0); stops at the end.
  int appendDigitsNoCheck(int count, bool hex);
  /// Cuts the next piece of at most maxLen - 1 bytes without splitting a
  /// double-byte character: 3 when more follows, 1 for the last piece, 0
  /// when nothing is left.
  int breakSafely(int maxLen, ZaAnsiString& piece);
  /// True when the text can be handled byte by byte: a single-byte code
  /// page and no backslash.
  static bool ZaAnsiTextIteratorNotRequired(const ZaAnsiString& text, ZaCodePageId codePage);

 private:
  const char* m_start = nullptr;
  const char* m_pos = nullptr;
  const char* m_end = nullptr;
  int m_length = 0;
  ZaCodePageId m_codePage = CP_UNDEFINED;
  bool m_multiByte = false;
  int m_curChar = 0;
  const char* m_charStart = nullptr;
};
