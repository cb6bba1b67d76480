// Relative and normalised folder paths.
#include "runtime/io/ZaFilePath.h"

#include <string>

namespace {

using Text = std::wstring;
// Works on paths as plain text, without looking at the file system. makeRelativePath finds where
// two folder paths part, writes one up step for each base component left over and appends the rest
// of the target, while adjustPath folds "." and ".." steps. Both recognise only the separator
// chosen by the backslash flag.
constexpr auto npos = Text::npos;

Text toText(const ZaString& s) { return Text(s.c_str(), static_cast<std::size_t>(s.getLength())); }

// Where two paths part: for each, the start of the first differing
// component, or the separator after the last equal pair (-1 at the end).
struct Divergence {
  long base;
  long target;
};

long orEnd(std::size_t pos) { return pos == npos ? -1 : static_cast<long>(pos); }

// For "/a/b" and "/a/c" the empty and "a" components match and the result is 3 and 3. For "/a" and
// "/a/c" the base has ended, giving -1 and 2.
Divergence divergence(const Text& base, const Text& target, wchar_t sep) {
  std::size_t b = 0;
  std::size_t t = 0;
  for (;;) {
    const std::size_t bEnd = base.find(sep, b);
    const std::size_t tEnd = target.find(sep, t);
    if (base.substr(b, bEnd == npos ? npos : bEnd - b) != target.substr(t, tEnd == npos ? npos : tEnd - t)) {
      return {static_cast<long>(b), static_cast<long>(t)};
    }
    if (bEnd == npos || tEnd == npos) return {orEnd(bEnd), orEnd(tEnd)};
    b = bEnd + 1;
    t = tEnd + 1;
  }
}

// One up step for each non-empty component of the base from `from` on.
int levelsLeft(const Text& base, long from, wchar_t sep) {
  int levels = 0;
  if (from < 0) return 0;
  for (std::size_t i = static_cast<std::size_t>(from); i < base.size();) {
    const std::size_t end = base.find(sep, i);
    // Empty components count for nothing, so base "/a/" against target "/a" needs no up step.
    if ((end == npos ? base.size() : end) > i) ++levels;
    if (end == npos) break;
    i = end + 1;
  }
  return levels;
}

}  // namespace

namespace Zav {

bool makeRelativePath(const ZaString& base, const ZaString& target, ZaString& result, bool backslash) {
  if (base.isEmpty() || target.isEmpty()) return false;
  const wchar_t sep = backslash ? L'\\' : L'/';
  const Text b = toText(base);
  const Text t = toText(target);
  const Divergence at = divergence(b, t, sep);
  // Nothing is shared, as with "a/b" and "c/d". Paths with a leading separator share at least the
  // empty component before it, so "/a" to "/b" still gives "../b/".
  if (at.base == 0 && at.target == 0) return false;
  Text out;
  for (int i = levelsLeft(b, at.base, sep); i > 0; --i) out += Text(L"..") + sep;
  if (out.empty()) out = Text(L".") + sep;
  if (at.target >= 0 && static_cast<std::size_t>(at.target) < t.size()) {
    std::size_t rest = static_cast<std::size_t>(at.target);
    // The point may be the separator itself: "/a" to "/a/c" skips it and gives "./c/".
    if (t[rest] == sep) ++rest;
    out += t.substr(rest);
  }
  if (out.back() != sep) out += sep;
  result = ZaString(out.c_str());
  return true;
}

bool adjustPath(ZaString& path, bool backslash) {
  const wchar_t sep = backslash ? L'\\' : L'/';
  const Text here = Text(1, sep) + L"." + sep;
  const Text up = Text(1, sep) + L".." + sep;
  Text p = toText(path);
  // The search resumes at the same index because the separator put back may start another match:
  // "/a/././b" folds to "/a/b".
  for (std::size_t i = p.find(here); i != npos; i = p.find(here, i)) p.replace(i, here.size(), 1, sep);
  bool ok = true;
  for (std::size_t i = p.find(up); i != npos; i = p.find(up, i)) {
    const std::size_t before = i == 0 ? npos : p.rfind(sep, i - 1);
    // There is no component to step out of, as in "/../a". The result is false, yet path still
    // receives the text folded so far.
    if (before == npos) {
      ok = false;
      break;
    }
    // In "/a/b/../c" the match is at 4 and the separator before it at 2, so five characters go and
    // "/a/c" remains.
    p.erase(before, i + 3 - before);
    i = before;
  }
  path = ZaString(p.c_str());
  return ok;
}

}  // namespace Zav
