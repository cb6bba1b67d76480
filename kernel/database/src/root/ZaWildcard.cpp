#include "database/root/ZaWildcard.h"

#include <cctype>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <string>

namespace {
constexpr wchar_t kWildcards[] = L" `~#*.?@[";

bool isWc(wchar_t c) { return c && std::wcschr(kWildcards, c) != nullptr; }

// The narrow classifications answer only for codes up to 255; above them a
// character is neither a letter nor a digit.
bool narrowAlpha(wchar_t c) { return std::uint32_t(c) < 256 && std::isalpha(int(c)); }
bool narrowAlnum(wchar_t c) { return std::uint32_t(c) < 256 && std::isalnum(int(c)); }

std::uint32_t code(wchar_t c) { return std::uint32_t(c); }
}  // namespace

// ---- Public operations ------------------------------------------------------

bool zautWcMatch(const wchar_t* text, const wchar_t* pattern) {
  ZaWildcardExpr expr(pattern, false);
  expr.reducePattern();
  return expr.match(text, false, nullptr);
}

bool zautWcMatchNoCase(const wchar_t* text, const wchar_t* pattern) {
  ZaWildcardExpr expr(pattern, true);
  expr.reducePattern();
  return expr.match(text, false, nullptr);
}

bool zautWcMatch(const wchar_t* text, const ZaString& pattern, ZaString* remainder) {
  ZaWildcardExpr expr(pattern.c_str(), false);
  expr.reducePattern();
  return expr.match(text, true, remainder);
}

bool zautWcReplace(const ZaString& name, const ZaString& matchedPattern, const ZaString& targetPattern,
                   ZaString& result) {
  ZaWildcardExpr expr(targetPattern.c_str(), false);
  expr.reducePattern();
  return expr.replace(name, matchedPattern, result);
}

// ---- ZaWildcardExpr ---------------------------------------------------------

void ZaWildcardExpr::reducePattern() {
  if (!std::wcsstr(m_pattern, L"**")) return;
  std::wstring s = m_pattern;
  bool changed = false;
  for (std::size_t pos = s.find(L"**"); pos != std::wstring::npos;) {
    // An asterisk escaped by a backquote stays; the run after it collapses.
    const std::size_t start = (pos > 0 && s[pos - 1] == L'`') ? pos + 1 : pos;
    std::size_t end = start;
    while (end < s.size() && s[end] == L'*') ++end;
    if (end - start > 1) {
      s.erase(start + 1, end - start - 1);
      changed = true;
    }
    pos = s.find(L"**", start + 1);
  }
  if (!changed) return;
  m_work = s.c_str();
  m_pattern = m_work.c_str();
}

bool ZaWildcardExpr::match(const wchar_t* text, bool prefixMode, ZaString* remainder) const {
  wc_match state(text, m_noCase);
  if (!std::wcschr(m_pattern, L',')) return state.isWcMatching(m_pattern, prefixMode, remainder);
  // Cut at every comma that no backquote escapes; brackets do not protect commas.
  std::wstring alternatives = m_pattern;
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= alternatives.size(); ++i) {
    const bool cut = i == alternatives.size() || (alternatives[i] == L',' && (i == 0 || alternatives[i - 1] != L'`'));
    if (!cut) continue;
    alternatives[i] = 0;
    if (state.isWcMatching(alternatives.c_str() + begin, prefixMode, remainder)) return true;
    begin = i + 1;
  }
  return false;
}

bool ZaWildcardExpr::replace(const ZaString& name, const ZaString& matchedPattern, ZaString& result) const {
  wc_replace state(name.c_str());
  return state.replace(matchedPattern.c_str(), m_pattern, result);
}

// ---- wc_match ---------------------------------------------------------------

wchar_t wc_match::fold(wchar_t c) const {
  if (m_noCase && std::iswupper(wint_t(c))) return wchar_t(std::towlower(wint_t(c)));
  return c;
}

bool wc_match::isWcMatching(const wchar_t* alternative, bool prefixMode, ZaString* remainder) {
  const bool negate = *alternative == L'~';
  const wchar_t* p = negate ? alternative + 1 : alternative;
  const wchar_t* t = m_text;
  const bool matched = compare(p, t, prefixMode);
  if (remainder) *remainder = t ? t : L"";
  return matched != negate;
}

bool wc_match::compare(const wchar_t*& p, const wchar_t*& t, bool prefixMode) const {
  if (m_noCase) {
    for (; *p && !isWc(*p); ++p, ++t)
      if (fold(*p) != fold(*t)) return false;
  } else {
    for (; *p && !isWc(*p); ++p, ++t)
      if (*p != *t) return false;
  }
  while (*p && *t) {
    if (*p == L'*') return starMatch(p, t);
    if (!compare_step(p, t)) return false;
  }
  return finish(p, t, prefixMode);
}

bool wc_match::finish(const wchar_t*& p, const wchar_t* t, bool prefixMode) const {
  if (*p && !*t)
    while (*p == L'*') ++p;
  if (*p) return false;
  return !*t || prefixMode;
}

// Whole-text match of a pattern that starts with "*". Elements after a star
// consume one character or a greedy run of spaces, and where a segment ends
// never moves back when its start moves forward; so when a segment fails,
// moving only the latest star on by one character finds every match. Cost:
// text length times pattern length at most.
bool wc_match::starMatch(const wchar_t*& p, const wchar_t*& t) const {
  const wchar_t* starP = nullptr;
  const wchar_t* starT = nullptr;
  for (;;) {
    if (*p == L'*') {
      while (*p == L'*') ++p;
      if (!*p) {
        t += std::wcslen(t);
        return true;
      }
      starP = p;
      starT = t;
      continue;
    }
    if (!*p && !*t) return true;
    if (!*t) return false;
    if (*p && compare_step(p, t)) continue;
    if (!starP) return false;
    p = starP;
    t = ++starT;
  }
}

bool wc_match::compare_step(const wchar_t*& p, const wchar_t*& t) const {
  bool ok = false;
  switch (*p) {
    case L' ': {
      int n = 0;
      while (p[n] == L' ') ++n;
      for (int i = 0; i < n; ++i)
        if (t[i] != L' ') return false;
      p += n;
      t += n;
      while (*t == L' ') ++t;
      return true;
    }
    case L'#': ok = *t >= L'0' && *t <= L'9'; break;
    case L'@': ok = narrowAlpha(*t); break;
    case L'.': ok = !narrowAlnum(*t); break;
    case L'?': ok = true; break;
    case L'[': return compare_interval(++p, t);
    case L'`':
      if (!p[1]) return false;
      ++p;
      ok = fold(*p) == fold(*t);
      break;
    default: ok = fold(*p) == fold(*t); break;
  }
  if (!ok) return false;
  ++p;
  ++t;
  return true;
}

bool wc_match::compare_interval(const wchar_t*& p, const wchar_t*& t) const {
  bool negate = false;
  while (*p == L'~') {
    negate = true;
    ++p;
  }
  const std::uint32_t c = code(fold(*t));
  bool found = false;
  bool first = true;
  wchar_t prev = 0;
  while (*p && (first || *p != L']')) {
    if (*p == L'-' && !first && p[1] && p[1] != L']') {
      // The lower bound was tested as a member; a failed range skips the upper one.
      if (c >= code(fold(prev)) && c <= code(fold(p[1]))) found = true;
      prev = p[1];
      p += 2;
      continue;
    }
    if (code(fold(*p)) == c) found = true;
    prev = *p++;
    first = false;
  }
  if (*p == L']') ++p;
  ++t;
  return found != negate;
}

bool wc_match::strCmp(const wchar_t* a, const wchar_t* b, int n) const {
  if (m_noCase) return strICmp(a, b, n);
  return n > 0 ? std::wcsncmp(a, b, std::size_t(n)) == 0 : std::wcscmp(a, b) == 0;
}

bool wc_match::strICmp(const wchar_t* a, const wchar_t* b, int n) const {
  for (int i = 0; n <= 0 || i < n; ++i, ++a, ++b) {
    const wchar_t x = std::iswupper(wint_t(*a)) ? wchar_t(std::towlower(wint_t(*a))) : *a;
    const wchar_t y = std::iswupper(wint_t(*b)) ? wchar_t(std::towlower(wint_t(*b))) : *b;
    if (x != y) return false;
    if (!x) return true;
  }
  return true;
}

const wchar_t* wc_match::firstWcPattern(const wchar_t* s) {
  if (!s) return nullptr;
  for (; *s; ++s)
    if (isWc(*s)) return s;
  return nullptr;
}

// ---- wc_replace -------------------------------------------------------------

void wc_replace::skipName(long count) {
  for (; count > 0 && *m_text; --count) ++m_text;
}

bool wc_replace::replace(const wchar_t* matchedPattern, const wchar_t* targetPattern, ZaString& result) {
  if (std::wcschr(targetPattern, L',')) return false;
  const wchar_t* wc = firstWcPattern(targetPattern);
  if (!wc) {
    result = targetPattern;
    return true;
  }
  result += ZaString(targetPattern, int(wc - targetPattern));
  const wchar_t* matchedPos = matchedPattern;
  if (const wchar_t* mw = firstWcPattern(matchedPattern)) {
    skipName(mw - matchedPattern);
    matchedPos = mw;
  }
  while (*wc) replace_step(wc, matchedPos, result);
  return true;
}

void wc_replace::replace_step(const wchar_t*& target, const wchar_t* matchedPos, ZaString& result) {
  const wchar_t c = *target++;
  switch (c) {
    case L'#':
    case L'.':
    case L'?':
    case L'@':
      if (*m_text) result += *m_text++;
      return;
    case L'*':
      if (const wchar_t* star = std::wcschr(matchedPos, L'*')) skipName(star - matchedPos);
      result += m_text;
      m_text += std::wcslen(m_text);
      return;
    case L'`':
      if (*target) result += *target++;
      return;
    default: result += c;
  }
}
