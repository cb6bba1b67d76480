// The character mapper: converts between the narrow text of the 46 known code
// pages (and UTF-8) and the kernel's wide text, and answers questions about
// code pages (names, Windows numbers, lead bytes, font character sets).
#pragma once

#include <cstdint>
#include <string>

#include "runtime/text/ZaAnsiString.h"
#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaBasicArrays.h"
#include "runtime/text/ZaCodePageId.h"
#include "runtime/base/ZaResult.h"
#include "runtime/text/ZaString.h"

// Static-only front end of the process-wide code-page table (`theCodePages`).
//
// Single-byte code pages are built in; the double-byte pairs of code pages
// 932, 936, 949 and 950 come from the data file "voruvo.dat" named by
// `initialize` and are read on first use. Text a code page cannot carry is
// written as escapes so nothing is lost: "\U+20AC" for a character, "\M+182A0"
// for a double-byte code (digit 1..5 = 932, 950, 949, 1361, 936).
//
// Id 46 (CP_CNT) stands for the system code page; 22, 24, 25, 26 and 31 are
// aliases of 38, 41, 40, 42 and 39 for every conversion.
class ZaFont;
class ZaStreamBuf;

class ZaCharMapper {
 public:
  ZaCharMapper() = delete;

  // Path of the data file; empty until `initialize` is called.
  static ZaString m_MapFile;

  // Stores `path`, checks the file's header and reads its offset table.
  // Returns eIncorrectInitFileVersion for an empty path, a file that cannot
  // be opened, a header whose last byte is not 'H', or an offset outside the
  // file (no block of such a file is used). Throws ZaError(eEndOfFile) when
  // the file ends inside the header or the offset table.
  static ZaResult initialize(const ZaString& path);

  // 46: the ids 0..45.
  static int numValidCodepages();
  // The code page the system services start with: UTF-8 (45).
  static ZaCodePageId systemCodePage();
  // True when the code page can convert all it knows (double-byte pairs
  // loaded, if it has any); loads it on demand. Ids above 45 answer for id 0.
  static bool isConversionSupported(ZaCodePageId id);

  // The character of a byte (0x00-0xFF) or double-byte code (lead*256+trail).
  // eOk with 0 means the byte has no character; eCodepageNotFound when the
  // code page has no table for the code. Throws ZaError(eEndOfFile) when a
  // double-byte block of the data file is cut short.
  static ZaResult codepageToUnicode(unsigned int code, ZaCodePageId id, wchar_t& out);
  // The code of a character (a byte, or lead*256+trail above 0xFF);
  // eCodepageNotFound when the code page cannot carry it. `flag` has no effect.
  static ZaResult unicodeToCodepage(wchar_t ch, ZaCodePageId id, unsigned int& out, bool flag = false);
  static ZaResult unicodeToCodepage2(wchar_t ch, ZaCodePageId id, unsigned int& out);
  // Whether `byte` starts a double-byte code in the code page (false for 46).
  static bool isLeadByte(unsigned char byte, ZaCodePageId id);

  // Narrow text (up to `length` bytes or a zero byte) to wide text. `out` is
  // replaced by the characters and one zero; its length counts the zero.
  // Never fails on content: unknown codes become escapes or the byte's value.
  static void multiByteToWideChar(ZaCodePageId id, const char* bytes, int length, ZaArray<wchar_t>& out);
  // Wide text (up to `length` characters or a zero) to narrow text; `out` is
  // replaced by the bytes and one zero. Unconvertible characters become "\U+".
  static void wideCharToMultiByte(ZaCodePageId id, const wchar_t* chars, int length, ZaArray<char>& out);
  // UTF-8 to wide text (characters above U+FFFF as surrogate pairs), up to
  // `length` bytes or, when `length` is 0, up to the first zero byte. Returns
  // false when a byte from 0x80 was not part of a sequence; it is then kept
  // as the character of its value.
  static bool utf8ToUnicode(const char* bytes, int length, ZaArray<wchar_t>& out);
  // Wide text to UTF-8, up to `length` characters or, when 0, to a zero.
  static void unicodeToUtf8(const wchar_t* chars, int length, ZaArray<char>& out);

  // The id of a code-page name (any case); eCodepageNotFound (id 0) if none.
  static ZaResult codepageDescToId(const ZaString& name, ZaCodePageId& id);
  // The name of an id; eCodepageNotFound for 0, 43 and ids above 45, whose
  // name "undefined" is still stored.
  static ZaResult codepageIdToDesc(ZaCodePageId id, ZaString& name);
  // The id of a Windows code page number; 0 when none matches.
  static ZaCodePageId ansiCpToZevuCp(unsigned int ansiCodePage);
  // The Windows code page number of an id (aliases resolved); 0 above 45.
  static unsigned int zevuCpToAnsiCp(ZaCodePageId id);
  // The code page of a Windows font character set; 0 when none.
  static ZaCodePageId getCodepageByCharset(std::uint16_t charset);
  // 177 (Hebrew) or 178 (Arabic) for characters of those blocks, else 0.
  static std::uint16_t getReorderCharsetByChar(wchar_t ch);

  // Big fonts. A file name is normalised first: the part after the last '\'
  // or '/', with ".shx" appended when it has no '.'; names match in any case.
  // The code page a big font implies (38, 41, 40, 42 or 39), or 0.
  static ZaCodePageId getCpByBigFont(const ZaString& fileName);
  // The big-font index 1..5 of a name, or -1.
  static int getCpIndexByBigFont(const ZaString& fileName);
  // Registers a big font: eInvalidInput for an index outside 1..5,
  // eNotApplicable for a name already known; nothing is added then.
  static ZaResult addBigFontWithIndex(const ZaString& fileName, int index);
  // As addBigFontWithIndex with the index of a double-byte code page (or its
  // alias); eInvalidInput for any other code page.
  static ZaResult addBigFontWithCodepage(const ZaString& fileName, ZaCodePageId id);
  // Registers every "name;index" line of a stream read to its end: '#'
  // starts a comment up to the line end, a line without ';' or without a
  // line end is dropped. Always eOk; errors of the stream pass through.
  static ZaResult addBigFonts(ZaStreamBuf& stream);

  // The text with its "\U+XXXX" and "\M+nXXXX" escapes decoded; escapes
  // that are cut short or have no character stay as they are.
  static ZaString convertCIFcoding(const ZaString& text);
  // Full-width forms U+FF01..U+FF5E to ASCII.
  static ZaString convertAlphaNumJapanese(const ZaString& text);
  // Shift-JIS full-width digits and letters (0x82 0x4F..0x9A) to ASCII.
  static ZaAnsiString convertAlphaNumJapanese(const ZaAnsiString& text);

  // Replaces the %% control codes and escapes of drawing text in place and
  // appends (position, flags) toggle pairs to `ranges` (bit 0 underline,
  // bit 1 overline, bit 2 strike-through). `font` (may be null) decides the
  // diameter sign. Returns true, leaving the rest of the text unchanged,
  // at the first "\M+" escape whose code has no character; else false.
  // May throw ZaError(eEndOfFile) from a cut-short code-page data file.
  static bool containsSpecialSequence(ZaString& text, const ZaFont* font, ZaInt32Array& ranges);
  // The text with "%%k", "%%o" and "%%u" put back where the toggle flags
  // change; the text after the last pair's position is dropped. With empty
  // ranges a copy, the out-parameters untouched; either may be null.
  static ZaString embedTextRawData(const ZaString& text, const ZaInt32Array& ranges, int* length,
                                   bool* flag);

  // Sum of i * (character i as a signed 32-bit value), i from 1, each
  // product wrapping in 32 bits; 0 for an empty text.
  static double getCheckSumUnicode(const ZaString& text);
  // As getCheckSumUnicode over the bytes taken as signed 8-bit values.
  static double getCheckSumAnsi(const ZaAnsiString& text);
};

// Records that the toggles `flags` switch at `position` inside the wide
// buffer `text`: starts the list with (0, 0), then merges into the last pair
// when it has the same position, else appends (position, flags XOR last).
void updateULRange(const wchar_t* text, const wchar_t* position, ZaInt32Array& ranges, int flags);

// Builds the code-page table if it was released; called at runtime start-up.
void zaInitCodepageMapper();
// Releases the code-page table; called at runtime shut-down. No conversion
// may run until the next zaInitCodepageMapper.
void zaCleanupCodepageMapper();
