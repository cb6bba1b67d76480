// Page sizes, tolerance comparisons and the order of exported layouts.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace KV_PDF_2D_EXPORT {
struct PdfPageParams;
}
using ZaGsPageParams = KV_PDF_2D_EXPORT::PdfPageParams;

inline constexpr double kZaAppMaxPageSide = 5080.0;
inline constexpr double kZaAppPageTol = 1e-5;

bool IsZero(double a, double t = kZaAppPageTol);
bool IsEQ(double a, double b, double t = kZaAppPageTol);
bool IsGT(double a, double b, double t = kZaAppPageTol);
bool IsGTE(double a, double b, double t = kZaAppPageTol);
bool IsLT(double a, double b, double t = kZaAppPageTol);
bool IsLTE(double a, double b, double t = kZaAppPageTol);

/// Caps the longer side at 5080 mm, keeping the aspect ratio.
void checkMaxPageSize(double& width, double& height);
/// Linear interpolation with x clamped to [x0, x1].
double interpolate(double x, double x0, double x1, double valueAtX1, double valueAtX0);

/// One layout's page set-up as the layout reports it.
struct ZaAppPlotSetup {
  std::string name;
  int rotation = 0;  // 0..3 for 0, 90, 180, 270 degrees
  double paperWidth = 0.0, paperHeight = 0.0;
  double marginLeft = 0.0, marginBottom = 0.0, marginRight = 0.0, marginTop = 0.0;
  bool measured = false;  // the layout's extents are known
  double extentWidth = 0.0, extentHeight = 0.0;
};

/// The page of one layout from its set-up; margins are read only without
/// zoom to extents. A valid size replaces `running`; the result is the
/// running page after it.
ZaGsPageParams zaAppPlotPage(const ZaAppPlotSetup& setup, bool zoomToExtents, bool modelUsesA4,
                             ZaGsPageParams& running);

/// The pages of the exported layouts in the order of `names` (the export
/// takes page i for the i-th name): each from the set-up of that layout; a
/// name without a set-up gets no page.
std::vector<ZaGsPageParams> zaAppPlotPages(const std::vector<std::wstring>& names,
                                           const std::map<std::wstring, ZaAppPlotSetup>& setups, bool zoomToExtents,
                                           bool modelUsesA4, ZaGsPageParams& running);

/// Whether name a sorts before name b: digit runs compare as numbers.
bool AlphaNumericSortComparator(const std::wstring& a, const std::wstring& b);
/// Orders the layout names: 1 by code point, 2 alphanumerically, any other
/// value leaves them unchanged.
void SortLayouts(std::vector<std::wstring>& names, int order);
