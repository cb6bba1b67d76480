// Locale-independent character functions: the case tables of wide characters,
// case-insensitive comparisons, in-place case changes and reversal, bounded
// memory copies, a time formatter with English names and a decimal parser.
#pragma once

#include <cstddef>
#include <ctime>

/// Signed offset that turns `ch` into its upper-case form; 0 when it has none.
/// Characters above U+FFFF have none.
int getOffsetToUpper(const wchar_t& ch);
/// Signed offset that turns `ch` into its lower-case form; 0 when it has none.
int getOffsetToLower(const wchar_t& ch);

/// Compares two characters with a-z folded to A-Z only: -1, 0 or 1.
int caseEq(wchar_t a, wchar_t b);
/// The same for bytes, compared unsigned.
int caseEqA(char a, char b);
/// Character-wise caseEq of two zero-terminated texts: -1, 0 or 1.
int Za_stricmp(const wchar_t* a, const wchar_t* b);
int Za_stricmpA(const char* a, const char* b);
/// As Za_stricmp for at most `count` characters; 0 when `count` <= 0.
int Za_strnicmp(const wchar_t* a, const wchar_t* b, int count);
int Za_strnicmpA(const char* a, const char* b, int count);

/// Case changes in place through the case tables; return `text`.
wchar_t* Za_strupr(wchar_t* text);
wchar_t* Za_strlwr(wchar_t* text);
/// Case changes of ASCII letters only; bytes from 0x80 are left alone.
char* Za_struprA(char* text);
char* Za_strlwrA(char* text);
/// Reverse the characters before the terminator in place; return `text`.
wchar_t* Za_strrev(wchar_t* text);
char* Za_strrevA(char* text);

/// Copies `count` bytes. Throws ZaError(eNullObjectPointer) for a null pointer
/// and ZaError(eBufferTooSmall) when `destSize` < `count`; nothing is copied then.
void* Za_memcpy_s(void* dest, std::size_t destSize, const void* src, std::size_t count);
/// Copies `count` bytes; throws ZaError(eNullObjectPointer) for a null pointer.
void* Za_memcpy_s(void* dest, const void* src, std::size_t count);
/// As Za_memcpy_s; the regions may overlap.
void* Za_memmove_s(void* dest, std::size_t destSize, const void* src, std::size_t count);
void* Za_memmove_s(void* dest, const void* src, std::size_t count);

/// Formats `time` with English names into `out` and terminates it. Returns the
/// bytes written without the terminator, or 0 when `size` is 0, the text and
/// its terminator do not fit, or a weekday or month is out of range.
std::size_t za_strftime(char* out, std::size_t size, const char* format, const std::tm* time);

/// Decimal value of a wide text (base-10 wcstol).
int Za_strtoint(const wchar_t* text);
