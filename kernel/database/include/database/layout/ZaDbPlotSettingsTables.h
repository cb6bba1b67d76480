// The built-in tables of the plot settings validator: the papers of the
// device "None" and the standard print scales, with the lookups over them.
#pragma once

#include <cstddef>
#include <vector>

#include "runtime/text/ZaString.h"

struct ZaDbPlotPaperInfo;
class ZaDbPlotSettings;

namespace plotsettings {

inline constexpr double kMmPerInch = 25.4;

/// One paper of the device "None"; margins in the row's units.
struct Paper {
  const wchar_t* localeName;
  const wchar_t* canonicalName;
  double width;
  double height;
  int units;  // ZaDbPlotSettings::PlotPaperUnits
  double left;
  double bottom;
  double right;
  double top;
};

/// One standard scale: the custom scale pair and the stored scale factor.
struct ScaleSetting {
  double paperUnits;
  double drawingUnits;
  int type;
  double scale;
};

inline constexpr std::size_t kNonePaperCount = 46;
inline constexpr std::size_t kScaleCount = 35;
extern const Paper nonePapers[kNonePaperCount];
extern const ScaleSetting plotScaleSetting[kScaleCount];

/// The highest standard scale type whose scale is within 1e-5 of `scale`;
/// -1 when none is.
int findScaleType(double scale);
/// The first row whose canonical name equals `name` without regard to
/// case; null when none does.
const Paper* findPaperByCanonicalName(const ZaString& name, const Paper* table, std::size_t count);
/// The canonical name of the paper of `list` closest to width x height in
/// `units` (pixels only against pixel media), comparing the printable area
/// when asked. On success width, height and units become the paper's own
/// and `rotated` tells whether it matched turned by 90 degrees; otherwise
/// the result is empty and the arguments stay.
ZaString findClosestPaper(double& width, double& height, int& units, bool& rotated,
                          const std::vector<ZaDbPlotPaperInfo>& list, bool matchPrintableArea);

/// Whether the page is turned a quarter (90 or 270 degrees), so that the
/// paper's width runs along the plot's height.
bool isHWSwap(const ZaDbPlotSettings& pageSetup);
/// Whether the paper is narrower than it is high.
bool isWLessH(const ZaDbPlotSettings& pageSetup);

}  // namespace plotsettings
