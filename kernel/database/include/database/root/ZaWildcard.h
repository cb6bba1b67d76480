// Wildcard patterns for names: whole-text and prefix matching, and the
// rename-style replacement that shapes a new name from one that matched an
// old pattern.
//
// Pattern language: "#" a digit, "@" a letter, "." a character that is no
// letter or digit, "?" any character, "*" any run, "[...]" a class ("~"
// first negates, "a-z" ranges), a run of n spaces n or more spaces, a
// backquote escapes the next character, "," separates alternatives and a
// leading "~" negates an alternative.
#pragma once

#include "runtime/text/ZaString.h"

/// True when the whole `text` matches `pattern`, case-sensitive.
bool zautWcMatch(const wchar_t* text, const wchar_t* pattern);
/// True when the whole `text` matches `pattern` without regard to case.
bool zautWcMatchNoCase(const wchar_t* text, const wchar_t* pattern);
/// True when a prefix of `text` matches `pattern`, case-sensitive; the
/// unconsumed rest goes to `remainder` when it is not null.
bool zautWcMatch(const wchar_t* text, const ZaString& pattern, ZaString* remainder);
/// Builds in `result` a name shaped by `targetPattern` from `name`, which
/// matched `matchedPattern`. False, `result` unchanged, when the target
/// pattern holds a comma.
bool zautWcReplace(const ZaString& name, const ZaString& matchedPattern, const ZaString& targetPattern,
                   ZaString& result);

/// A pattern prepared for matching. It copies the pattern into its work
/// string only to collapse runs of asterisks or to cut alternatives; one
/// object is used by one thread at a time.
class ZaWildcardExpr {
 public:
  ZaWildcardExpr(const wchar_t* pattern, bool noCase) : m_pattern(pattern), m_noCase(noCase) {}

  /// Collapses every run of two or more asterisks into one, keeping an
  /// escaped asterisk before a run.
  void reducePattern();
  /// Tries the alternatives from left to right; never throws.
  bool match(const wchar_t* text, bool prefixMode, ZaString* remainder) const;
  /// See zautWcReplace.
  bool replace(const ZaString& name, const ZaString& matchedPattern, ZaString& result) const;

 private:
  mutable ZaString m_work;
  const wchar_t* m_pattern;
  bool m_noCase;
};

/// The state of one match: the current text position and the case flag.
/// A star is matched by remembering only the latest star and moving its
/// start on by one on a mismatch, so no pattern takes exponential time.
class wc_match {
 public:
  wc_match(const wchar_t* text, bool noCase) : m_text(text), m_noCase(noCase) {}

  /// Matches one alternative, handling a leading "~" and the remainder.
  bool isWcMatching(const wchar_t* alternative, bool prefixMode, ZaString* remainder);
  /// The main loop; advances both positions.
  bool compare(const wchar_t*& pattern, const wchar_t*& text, bool prefixMode) const;
  /// Matches one element other than "*" at a text character.
  bool compare_step(const wchar_t*& pattern, const wchar_t*& text) const;
  /// Matches one class; `pattern` is just after "[".
  bool compare_interval(const wchar_t*& pattern, const wchar_t*& text) const;
  /// Equality of a and b (their first n characters when n is positive).
  bool strCmp(const wchar_t* a, const wchar_t* b, int n) const;
  bool strICmp(const wchar_t* a, const wchar_t* b, int n) const;
  /// The first wildcard character of `s`, or null.
  static const wchar_t* firstWcPattern(const wchar_t* s);

 protected:
  bool starMatch(const wchar_t*& pattern, const wchar_t*& text) const;
  bool finish(const wchar_t*& pattern, const wchar_t* text, bool prefixMode) const;
  wchar_t fold(wchar_t c) const;

  const wchar_t* m_text;
  bool m_noCase;
};

/// The state of one replacement; the text position is in the name.
class wc_replace : public wc_match {
 public:
  explicit wc_replace(const wchar_t* name) : wc_match(name, false) {}
  bool replace(const wchar_t* matchedPattern, const wchar_t* targetPattern, ZaString& result);
  void replace_step(const wchar_t*& target, const wchar_t* matchedPos, ZaString& result);

 private:
  void skipName(long count);
};
