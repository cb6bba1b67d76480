/*
 * Works out the paper size and margins of each plotted layout and puts layout names in order.
 * zaAppPlotPages looks up each name's setup and passes it to zaAppPlotPage, which picks a size,
 * limits it and checks it against the margins. The running page is shared by these calls: a valid
 * page replaces it and an invalid one repeats it, so the order of the names can change the result.
 */
#include "app/ZaAppPages.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/ZaAppJob.h"

bool IsZero(double a, double t) { return std::fabs(a) < t; }
bool IsEQ(double a, double b, double t) { return std::fabs(a - b) < t; }
bool IsGT(double a, double b, double t) { return a > b + t; }
bool IsGTE(double a, double b, double t) { return a > b - t; }
bool IsLT(double a, double b, double t) { return a < b - t; }
bool IsLTE(double a, double b, double t) { return a < b + t; }

// Shrinks both sides by the same factor, so the proportions stay: with a limit of M, a page of 2M
// by M becomes M by M/2. Sizes within the tolerance of the limit are left alone.
void checkMaxPageSize(double& width, double& height) {
  const double longer = width >= height ? width : height;
  const double shorter = width >= height ? height : width;
  if (!IsGT(longer, kZaAppMaxPageSide)) return;
  if (IsEQ(width, longer)) {
    width = kZaAppMaxPageSide;
    height = shorter / longer * kZaAppMaxPageSide;
  } else {
    height = kZaAppMaxPageSide;
    width = shorter / longer * kZaAppMaxPageSide;
  }
}

// The value at x1 comes before the value at x0 in the arguments. x is first held within x0..x1,
// and the two must differ because their distance is the divisor. interpolate(5, 0, 10, 200, 100)
// gives 100 + 0.5 * 100 = 150.
double interpolate(double x, double x0, double x1, double valueAtX1, double valueAtX0) {
  double c = x < x0 ? x0 : x;
  if (c > x1) c = x1;
  return valueAtX0 + (c - x0) / (x1 - x0) * (valueAtX1 - valueAtX0);
}

namespace zaapp_pages {
// A4 in millimetres, upright unless measured extents are wider than they are high.
void a4Rule(const ZaAppPlotSetup& s, double& w, double& h) {
  w = 210.0;
  h = 297.0;
  if (s.measured && IsGT(s.extentWidth, s.extentHeight)) std::swap(w, h);
}
}  // namespace zaapp_pages

ZaGsPageParams zaAppPlotPage(const ZaAppPlotSetup& s, bool zoomToExtents, bool modelUsesA4,
                             ZaGsPageParams& running) {
  double l = 0, r = 0, t = 0, b = 0, w = 0, h = 0;
  if (!zoomToExtents) {
    l = s.marginLeft;
    b = s.marginBottom;
    r = s.marginRight;
    t = s.marginTop;
  }
  if (s.name == "Model" && modelUsesA4) {
    zaapp_pages::a4Rule(s, w, h);
  } else {
    w = s.paperWidth;
    h = s.paperHeight;
    if (s.rotation == 1 || s.rotation == 3) std::swap(w, h);
    // A setup without a paper size falls back to A4, after the rotation swap, so the rotation does
    // not turn the A4 page.
    if (w == 0.0 || h == 0.0) zaapp_pages::a4Rule(s, w, h);
  }
  checkMaxPageSize(w, h);
  // Lets rounding errors just below zero pass as zero.
  const double floor = -1e-10;
  const bool valid = w >= floor && h >= floor && l >= floor && r >= floor && t >= floor && b >= floor &&
                     l + r < w && b + t < h;
  if (valid) running = ZaGsPageParams{w, h, l, r, b, t};
  return running;
}

std::vector<ZaGsPageParams> zaAppPlotPages(const std::vector<std::wstring>& names,
                                           const std::map<std::wstring, ZaAppPlotSetup>& setups, bool zoomToExtents,
                                           bool modelUsesA4, ZaGsPageParams& running) {
  std::vector<ZaGsPageParams> pages;
  for (const std::wstring& name : names) {
    const auto it = setups.find(name);
    if (it != setups.end()) pages.push_back(zaAppPlotPage(it->second, zoomToExtents, modelUsesA4, running));
  }
  return pages;
}

namespace zaapp_pages {
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The digit run at `pos` without its leading zeros ("0" for zeros only);
// `pos` moves past the run.
std::wstring numberAt(const std::wstring& s, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < s.size() && isDigit(s[pos])) ++pos;
  std::size_t first = start;
  while (first + 1 < pos && s[first] == L'0') ++first;
  return s.substr(first, pos - first);
}
}  // namespace zaapp_pages

bool AlphaNumericSortComparator(const std::wstring& a, const std::wstring& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (zaapp_pages::isDigit(a[i]) && zaapp_pages::isDigit(b[j])) {
      const std::wstring na = zaapp_pages::numberAt(a, i);
      const std::wstring nb = zaapp_pages::numberAt(b, j);
      // Leading zeros are gone, so the longer run is the larger number: "A2" sorts before "A10"
      // because 1 digit is fewer than 2. Comparing text avoids overflow on long runs.
      if (na.size() != nb.size()) return na.size() < nb.size();
      if (na != nb) return na < nb;
      continue;
    }
    if (a[i] != b[j]) return a[i] < b[j];
    ++i;
    ++j;
  }
  return a.size() < b.size();
}

// An order other than 1 or 2 leaves the names as they came.
void SortLayouts(std::vector<std::wstring>& names, int order) {
  if (order == 1) std::sort(names.begin(), names.end());
  else if (order == 2) std::sort(names.begin(), names.end(), AlphaNumericSortComparator);
}
