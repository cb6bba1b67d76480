// Paragraph settings written back as a "\p" format code.
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <string>

#include "entities/text/ZaMTextIterator.h"

ZaString trimZero(const ZaString& number) {
  std::wstring s(number.c_str());
  if (s.find(L'.') == std::wstring::npos) return number;
  while (!s.empty() && s.back() == L'0') s.pop_back();
  if (!s.empty() && s.back() == L'.') s.pop_back();
  return ZaString((s + L",").c_str());
}

namespace ZaTextIndentDetail {
/// "%f" of `v` in the classic locale, shortened by trimZero.
std::wstring numberOf(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%f", v);
  return std::wstring(trimZero(ZaString(std::wstring(buf, buf + std::char_traits<char>::length(buf)).c_str())).c_str());
}

/// The letters the parser reads before a tab stop of each kind.
const wchar_t* tabKindPrefix(int kind) {
  static const wchar_t* const prefixes[] = {L"", L"c", L"r", L"D.", L"D,", L"D "};
  return kind >= 0 && kind <= 5 ? prefixes[kind] : L"";
}
}  // namespace ZaTextIndentDetail

ZaString ZaTextIndent::getParamAsString(bool compact) const {
  using ZaTextIndentDetail::numberOf;
  const double u = compact || tabStep <= 1e-10 ? 1.0 : tabStep / 4;
  std::wstring s = compact ? L"\\p" : L"\\px";
  if (indentsGiven || std::fabs(firstLineIndentation) > 1e-10) s += L"i" + numberOf(firstLineIndentation / u);
  if (indentsGiven || std::fabs(paragraphIndentation) > 1e-10) s += L"l" + numberOf(paragraphIndentation / u);
  if (!compact) {
    if (std::fabs(paragraphRightIndentation) > 1e-10) s += L"r" + numberOf(paragraphRightIndentation / u);
    if (spaceBeforeSet) s += L"b" + numberOf(spaceBefore / u);
    if (spaceAfterSet) s += L"a" + numberOf(spaceAfter / u);
    if (lineSpacingSet) s += std::wstring(L"s") + L"*eam"[lineSpacingType >= 0 && lineSpacingType <= 3 ? lineSpacingType : 0] + numberOf(lineSpacing);
    if (alignmentSet) s += std::wstring(L"q") + L"*lcrjd"[alignment >= 0 && alignment <= 5 ? alignment : 0] + L",";
  }
  if (!tabulations.empty()) {
    s += L"t";
    for (const ZaTabulation& t : tabulations)
      s += (compact ? L"" : ZaTextIndentDetail::tabKindPrefix(t.type)) + numberOf(t.position / u);
  }
  if (s.size() <= 3) return ZaString();
  s.back() = L';';
  return ZaString(s.c_str());
}

namespace ZaTextIndentDetail {
/// The default grid's next stop for the pen `x` and the text end `e`.
double gridStop(double step, double x, double e) {
  if (step <= 1e-5) return x + 1e-5;
  double g = step * std::trunc(e / step + 1);
  if (x > g || (std::fabs(x - e) <= 1e-10 && std::fabs(x - g) <= 1e-10)) g += step;
  return g;
}
}  // namespace ZaTextIndentDetail

bool ZaTextIndent::getTabulation(double x, double e, ZaTabulation& tab, bool defaultOnly, bool nextStop) const {
  tab = ZaTabulation();
  tab.fromList = false;
  tab.position = ZaTextIndentDetail::gridStop(tabStep, x, e);
  if (defaultOnly) return true;
  auto it = std::find_if(tabulations.begin(), tabulations.end(), [e](const ZaTabulation& t) { return t.position > e; });
  if (it == tabulations.end()) return true;
  if (x + 1e-5 >= it->position) {
    if (!nextStop) return true;
    // The first listed stop beyond the pen: the bullet handling expects one.
    it = std::find_if(it, tabulations.end(), [x](const ZaTabulation& t) { return t.position > x + 1e-5; });
    if (it == tabulations.end()) return true;
  }
  tab = *it;
  tab.fromList = true;
  return true;
}
