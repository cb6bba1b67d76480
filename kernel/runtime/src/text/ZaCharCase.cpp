// Locale-independent character functions.
#include "runtime/text/ZaCharCase.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "runtime/rx/ZaError.h"

namespace {

// Characters first..last (every `step`-th) share one offset to the other case.
struct CaseRun {
  // A character belongs to the run when it lies in first..last, both included, and its distance
  // from first is a multiple of step.
  unsigned first;
  unsigned last;
  // A step of 2 fits alphabets where the cases alternate: from 0x100 it takes 0x100 and 0x102 but
  // not 0x101.
  unsigned step;
  int offset;
};

#include "text/ZaCharCaseTables.inc"

// The runs must be sorted by first. upper_bound finds the first run that starts after the
// character, so the one before it is the sole candidate; 0 means there is no other case.
template <std::size_t N>
int lookup(const CaseRun (&runs)[N], wchar_t ch) {
  unsigned c = static_cast<unsigned>(ch);
  const CaseRun* r = std::upper_bound(runs, runs + N, c, [](unsigned v, const CaseRun& run) { return v < run.first; });
  if (r == runs) return 0;
  --r;
  return (c <= r->last && (c - r->first) % r->step == 0) ? r->offset : 0;
}

template <class Ch, class Fold>
int compareFolded(const Ch* a, const Ch* b, int count, Fold fold) {
  for (int i = 0; i < count; ++i) {
    int r = fold(a[i], b[i]);
    // Equal folds with a zero in a mean that both texts end here. If just one ends, the folds
    // differ: "ab" against "abc" compares 0 with 'C' and gives -1.
    if (r != 0 || a[i] == 0) return r;
  }
  return 0;
}

template <class Ch>
Ch* reverseInPlace(Ch* text) {
  std::reverse(text, text + std::char_traits<Ch>::length(text));
  return text;
}

// Null pointers are refused even for a count of 0.
void checkPointers(const void* dest, const void* src) {
  if (!dest || !src) throw ZaError(eNullObjectPointer);
}

}  // namespace

// Names and keys are mostly ASCII, compared case-blind by the million on a
// load: their one run of each table answers without the search.
int getOffsetToUpper(const wchar_t& ch) {
  if (static_cast<unsigned>(ch) < 0x80) return (ch >= L'a' && ch <= L'z') ? -32 : 0;
  return lookup(kToUpper, ch);
}
int getOffsetToLower(const wchar_t& ch) {
  if (static_cast<unsigned>(ch) < 0x80) return (ch >= L'A' && ch <= L'Z') ? 32 : 0;
  return lookup(kToLower, ch);
}

// Returns an order, -1, 0 or 1, with 0 for equal. Only a to z are folded, without the tables, so
// accented letters that differ in case stay different. Folding goes upwards, which puts letters
// before '_': 'a' counts as 0x41, below 0x5F.
int caseEq(wchar_t a, wchar_t b) {
  auto fold = [](wchar_t c) { return static_cast<int>((c >= L'a' && c <= L'z') ? c - 32 : c); };
  int x = fold(a), y = fold(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

int caseEqA(char a, char b) {
  auto fold = [](char c) {
    // Going through unsigned char sorts bytes from 0x80 above ASCII, whether or not char is
    // signed.
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? u - 32 : u;
  };
  int x = fold(a), y = fold(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

// The largest int serves as no limit; the comparison ends at the terminator.
int Za_stricmp(const wchar_t* a, const wchar_t* b) { return compareFolded(a, b, 0x7fffffff, caseEq); }
int Za_stricmpA(const char* a, const char* b) { return compareFolded(a, b, 0x7fffffff, caseEqA); }
int Za_strnicmp(const wchar_t* a, const wchar_t* b, int count) { return compareFolded(a, b, count, caseEq); }
int Za_strnicmpA(const char* a, const char* b, int count) { return compareFolded(a, b, count, caseEqA); }

// Each character is replaced by exactly one other, so the length stays and the text can be changed
// in place.
wchar_t* Za_strupr(wchar_t* text) {
  for (wchar_t* p = text; *p; ++p) *p = static_cast<wchar_t>(*p + getOffsetToUpper(*p));
  return text;
}

wchar_t* Za_strlwr(wchar_t* text) {
  for (wchar_t* p = text; *p; ++p) *p = static_cast<wchar_t>(*p + getOffsetToLower(*p));
  return text;
}

char* Za_struprA(char* text) {
  for (char* p = text; *p; ++p)
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 32);
  return text;
}

char* Za_strlwrA(char* text) {
  for (char* p = text; *p; ++p)
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p + 32);
  return text;
}

wchar_t* Za_strrev(wchar_t* text) { return reverseInPlace(text); }
char* Za_strrevA(char* text) { return reverseInPlace(text); }

void* Za_memcpy_s(void* dest, std::size_t destSize, const void* src, std::size_t count) {
  checkPointers(dest, src);
  // Checked before the copy, so a destination that is too small is left untouched.
  if (destSize < count) throw ZaError(eBufferTooSmall);
  return std::memcpy(dest, src, count);
}

// Without a destination size the caller has to guarantee the room.
void* Za_memcpy_s(void* dest, const void* src, std::size_t count) {
  checkPointers(dest, src);
  return std::memcpy(dest, src, count);
}

void* Za_memmove_s(void* dest, std::size_t destSize, const void* src, std::size_t count) {
  checkPointers(dest, src);
  if (destSize < count) throw ZaError(eBufferTooSmall);
  return std::memmove(dest, src, count);
}

void* Za_memmove_s(void* dest, const void* src, std::size_t count) {
  checkPointers(dest, src);
  return std::memmove(dest, src, count);
}

// Reads a decimal prefix after leading white space: "12ab" gives 12, and text without digits gives
// 0.
int Za_strtoint(const wchar_t* text) { return static_cast<int>(std::wcstol(text, nullptr, 10)); }
