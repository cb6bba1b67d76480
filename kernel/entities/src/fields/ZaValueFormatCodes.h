// The format-code helpers of typed values: picking codes, separators and
// the prefix and suffix out of a format, escapes, the shortest real, date
// pictures, and the locale-free printf and scanf the pictures run through.
#pragma once

#include <string>
#include <vector>

namespace ZaValueFormatting {
/// The number after the first `code`, taken out with its digits; `def` when
/// the code is absent or no digit follows.
int extractFormatValue(std::wstring& fmt, const wchar_t* code, int def);
/// The bracketed text or the character with the number's code after the
/// first `code`, taken out; `def` otherwise.
std::wstring extractFormatSeparator(std::wstring& fmt, const wchar_t* code, const std::wstring& def);
/// Takes "%ps[prefix,suffix]" out: the prefix goes in front of `prefix`,
/// the suffix after `suffix`.
void extractPrefixSuffix(std::wstring& fmt, std::wstring& prefix, std::wstring& suffix);
int findFirstNotEscaped(const std::wstring& s, wchar_t c, int start);
bool isEscaped(const std::wstring& s, int pos);
std::wstring unescapeFormat(std::wstring s);
std::wstring formatBackslashes(const std::wstring& fmt);
void removeUnsupportedFormats(std::wstring& fmt);
std::wstring formatDoubleG(double v);
std::wstring convertTimeFormat(std::wstring picture);

/// Conversions of a printf picture: -1 when a conversion is not allowed,
/// else their count. `real` allows e, E, f, g, G; otherwise d and i (and
/// the letters of `extraInt`).
int checkPicture(const std::wstring& picture, bool real, const wchar_t* extraInt = L"");
/// Writes `picture` with `args` for its conversions, in the classic
/// locale whatever the process's locale.
std::wstring printPicture(const std::wstring& picture, const std::vector<double>& args);
/// Reads `text` with a template of literals and "%lf"; the count read.
int scanPicture(const std::wstring& text, const std::wstring& picture, double* out, int max);
/// The value written like printf's "%g" or "%d", in the classic locale.
std::wstring printG(double v);
std::wstring printD(long long v);
bool replaceAll(std::wstring& s, const std::wstring& from, const std::wstring& to);
}  // namespace ZaValueFormatting
