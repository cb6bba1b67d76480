// For the corpus test: the text an MText shows, its contents with the
// format codes taken out, next to the strings of the text calls it draws.
#pragma once

#include <string>
#include <vector>

#include "runtime/text/ZaString.h"

namespace zatest_ZaDbMTextCorpusCheck {
/// One character as the recorder logs it: non-ASCII as '?'.
inline char mtextLogged(wchar_t c) { return c < 128 ? char(c) : '?'; }

/// Reads up to ';' (or the end) from `i`; returns the position after it.
inline int mtextSkipArg(const ZaString& s, int i) {
  while (i < s.getLength() && s.getAt(i) != L';') ++i;
  return i + 1;
}

/// The top and bottom of a "\S" code, without the separator.
inline int mtextStack(const ZaString& s, int i, std::string& out) {
  bool separated = false;
  for (; i < s.getLength() && s.getAt(i) != L';'; ++i) {
    const wchar_t c = s.getAt(i);
    if (c == L'\\' && i + 1 < s.getLength()) out += mtextLogged(s.getAt(++i));
    else if (!separated && (c == L'/' || c == L'#' || c == L'^')) separated = true;
    else out += mtextLogged(c);
  }
  return i + 1;
}

/// One "%%" code at `i` (after the two percent signs).
inline int mtextPercent(const ZaString& s, int i, std::string& out) {
  const wchar_t c = i < s.getLength() ? s.getAt(i) : 0;
  if (c == L'd' || c == L'D' || c == L'p' || c == L'P' || c == L'c' || c == L'C') return out += '?', i + 1;
  if (c == L'%') return out += '%', i + 1;
  if (c == L'u' || c == L'U' || c == L'o' || c == L'O' || c == L'k' || c == L'K') return i + 1;
  out += "%%";
  return i;
}

/// One backslash code at `i` (after the backslash).
inline int mtextCode(const ZaString& s, int i, std::string& out) {
  if (i >= s.getLength()) return out += '\\', i;
  const wchar_t c = s.getAt(i);
  switch (c) {
    case L'P': case L'N': case L'X': case L'L': case L'l': case L'O': case L'o': case L'K': case L'k':
      return i + 1;
    case L'~': return out += '?', i + 1;
    case L'\\': case L'{': case L'}': return out += char(c), i + 1;
    case L'S': return mtextStack(s, i + 1, out);
    case L'f': case L'F': case L'H': case L'W': case L'Q': case L'T': case L'A': case L'C': case L'c': case L'p':
      return mtextSkipArg(s, i + 1);
    case L'U':
      if (i + 5 < s.getLength() && s.getAt(i + 1) == L'+') {
        out += mtextLogged(wchar_t(std::wcstol(std::wstring(s.c_str() + i + 2, 4).c_str(), nullptr, 16)));
        return i + 6;
      }
      break;
    default: break;
  }
  out += '\\';
  out += mtextLogged(c);
  return i + 1;
}

/// The contents as the text calls show them, white space left out.
inline std::string mtextStripped(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength();) {
    const wchar_t c = s.getAt(i++);
    if (c == L'\\') i = mtextCode(s, i, out);
    else if (c == L'%' && i < s.getLength() && s.getAt(i) == L'%') i = mtextPercent(s, i + 1, out);
    else if (c != L'{' && c != L'}' && !std::iswspace(c)) out += mtextLogged(c);
  }
  return out;
}

/// The strings of the recorder's text lines, joined, white space left out.
inline std::string mtextDrawnStrings(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    if (l.rfind("text ", 0) != 0) continue;
    const std::size_t a = l.find('"'), b = l.rfind("\" {");
    if (a == std::string::npos || b == std::string::npos || b <= a) continue;
    for (char ch : l.substr(a + 1, b - a - 1))
      if (!std::isspace(static_cast<unsigned char>(ch))) out += ch;
  }
  return out;
}
}  // namespace zatest_ZaDbMTextCorpusCheck
