// The papers of the device "None" and the standard print scales, as the
// drawing program ships them, with the lookups over them.
#include "database/layout/ZaDbPlotSettingsTables.h"

#include <cmath>
#include <limits>

#include "database/layout/ZaDbPlotSettings.h"
#include "database/layout/ZaDbPlotSettingsValidator.h"

namespace plotsettings {

// Locale name, canonical name, width, height, units (0 inches, 1 mm,
// 2 pixels), left, bottom, right, top margins in the row's units. The odd
// margins (0.2500002, 0.7499995, ...) are the shipped values, not typos.
const Paper nonePapers[kNonePaperCount] = {
    {L"Letter (8.50 x 11.00 Inches)", L"Letter_(8.50_x_11.00_Inches)", 8.5, 11, 0, 0.25, 0.25, 0.2500002, 0.2500002},
    {L"Legal (8.50 x 14.0 Inches)", L"Legal_(8.50_x_14.0_Inches)", 8.5, 14, 0, 0.25, 0.25, 0.2500002, 0.2500002},
    {L"ANSI A (8.50 x 11.00 Inches)", L"ANSI_A_(8.50_x_11.00_Inches)", 8.5, 11, 0, 0.25, 0.75, 0.2500002, 0.7499995},
    {L"ANSI A (11.00 x 8.50 Inches)", L"ANSI_A_(11.00_x_8.50_Inches)", 11, 8.5, 0, 0.25, 0.75, 0.2500002, 0.7500001},
    {L"ANSI B (11.00 x 17.00 Inches)", L"ANSI_B_(11.00_x_17.00_Inches)", 11, 17, 0, 0.25, 0.75, 0.2500002, 0.7499995},
    {L"ANSI B (17.00 x 11.00 Inches)", L"ANSI_B_(17.00_x_11.00_Inches)", 17, 11, 0, 0.25, 0.75, 0.2500002, 0.7499995},
    {L"ANSI C (17.00 x 22.00 Inches)", L"ANSI_C_(17.00_x_22.00_Inches)", 17, 22, 0, 0.25, 0.75, 0.2500002, 0.7499995},
    {L"ANSI C (22.00 x 17.00 Inches)", L"ANSI_C_(22.00_x_17.00_Inches)", 22, 17, 0, 0.25, 0.75, 0.249999, 0.7499995},
    {L"ANSI D (22.00 x 34.00 Inches)", L"ANSI_D_(22.00_x_34.00_Inches)", 22, 34, 0, 0.25, 0.75, 0.249999, 0.7499995},
    {L"ANSI D (34.00 x 22.00 Inches)", L"ANSI_D_(34.00_x_22.00_Inches)", 34, 22, 0, 0.25, 0.75, 0.249999, 0.7499995},
    {L"ANSI E (34.00 x 44.00 Inches)", L"ANSI_E_(34.00_x_44.00_Inches)", 34, 44, 0, 0.25, 0.75, 0.249999, 0.7500019},
    {L"ANSI E (44.00 x 34.00 Inches)", L"ANSI_E_(44.00_x_34.00_Inches)", 44, 34, 0, 0.25, 0.75, 0.249999, 0.7499995},
    {L"ARCH C (18.00 x 24.00 Inches)", L"ARCH_C_(18.00_x_24.00_Inches)", 18, 24, 0, 0.25, 0.75, 0.2500002, 0.7499995},
    {L"ARCH C (24.00 x 18.00 Inches)", L"ARCH_C_(24.00_x_18.00_Inches)", 24, 18, 0, 0.25, 0.75, 0.249999, 0.7499995},
    {L"ARCH D (24.00 x 36.00 Inches)", L"ARCH_D_(24.00_x_36.00_Inches)", 24, 36, 0, 0.25, 0.75, 0.249999, 0.7499995},
    {L"ARCH D (36.00 x 24.00 Inches)", L"ARCH_D_(36.00_x_24.00_Inches)", 36, 24, 0, 0.25, 0.75, 0.249999, 0.7499995},
    {L"ARCH E (36.00 x 48.00 Inches)", L"ARCH_E_(36.00_x_48.00_Inches)", 36, 48, 0, 0.25, 0.75, 0.249999, 0.7500019},
    {L"ARCH E (48.00 x 36.00 Inches)", L"ARCH_E_(48.00_x_36.00_Inches)", 48, 36, 0, 0.25, 0.75, 0.249999, 0.7499995},
    {L"ARCH E1 (30.00 x 42.00 Inches)", L"ARCH_E1_(30.00_x_42.00_Inches)", 30, 42, 0, 0.25, 0.75, 0.249999, 0.7500019},
    {L"ARCH E1 (42.00 x 30.00 Inches)", L"ARCH_E1_(42.00_x_30.00_Inches)", 42, 30, 0, 0.25, 0.75, 0.249999, 0.7499995},
    {L"ISO A4 (210.00 x 297.00 MM)", L"ISO_A4_(210.00_x_297.00_MM)", 210, 297, 1, 7.5, 20, 7.5, 20},
    {L"ISO A4 (297.00 x 210.00 MM)", L"ISO_A4_(297.00_x_210.00_MM)", 297, 210, 1, 7.5, 20, 7.5, 20},
    {L"ISO A3 (297.00 x 420.00 MM)", L"ISO_A3_(297.00_x_420.00_MM)", 297, 420, 1, 7.5, 20, 7.5, 20},
    {L"ISO A3 (420.00 x 297.00 MM)", L"ISO_A3_(420.00_x_297.00_MM)", 420, 297, 1, 7.5, 20, 7.5, 20},
    {L"ISO A2 (420.00 x 594.00 MM)", L"ISO_A2_(420.00_x_594.00_MM)", 420, 594, 1, 7.5, 20, 7.5, 20},
    {L"ISO A2 (594.00 x 420.00 MM)", L"ISO_A2_(594.00_x_420.00_MM)", 594, 420, 1, 7.5, 20, 7.5, 20},
    {L"ISO A1 (594.00 x 841.00 MM)", L"ISO_A1_(594.00_x_841.00_MM)", 594, 841, 1, 7.5, 20, 7.5, 20},
    {L"ISO A1 (841.00 x 594.00 MM)", L"ISO_A1_(841.00_x_594.00_MM)", 841, 594, 1, 7.5, 20, 7.5, 20},
    {L"ISO A0 (841.00 x 1189.00 MM)", L"ISO_A0_(841.00_x_1189.00_MM)", 841, 1189, 1, 7.5, 20, 7.5, 20},
    {L"ISO A0 (1189.00 x 841.00 MM)", L"ISO_A0_(1189.00_x_841.00_MM)", 1189, 841, 1, 7.5, 20, 7.5, 20},
    {L"ISO B5 (182.00 x 237.00 MM)", L"ISO_B5_(182.00_x_237.00_MM)", 182, 237, 1, 7.5, 20, 7.5, 20},
    {L"ISO B5 (237.00 x 182.00 MM)", L"ISO_B5_(237.00_x_182.00_MM)", 237, 182, 1, 7.5, 20, 7.5, 20},
    {L"ISO B4 (250.00 x 354.00 MM)", L"ISO_B4_(250.00_x_354.00_MM)", 250, 354, 1, 7.5, 20, 7.5, 20},
    {L"ISO B4 (354.00 x 250.00 MM)", L"ISO_B4_(354.00_x_250.00_MM)", 354, 250, 1, 7.5, 20, 7.5, 20},
    {L"ISO B2 (500.00 x 707.00 MM)", L"ISO_B2_(500.00_x_707.00_MM)", 500, 707, 1, 7.5, 20, 7.5, 20},
    {L"ISO B2 (707.00 x 500.00 MM)", L"ISO_B2_(707.00_x_500.00_MM)", 707, 500, 1, 7.5, 20, 7.5, 20},
    {L"ISO B1 (707.00 x 1000.00 MM)", L"ISO_B1_(707.00_x_1000.00_MM)", 707, 1000, 1, 7.5, 20, 7.5, 20},
    {L"ISO B1 (1000.00 x 707.00 MM)", L"ISO_B1_(1000.00_x_707.00_MM)", 1000, 707, 1, 7.5, 20, 7.5, 20},
    {L"ISO C5 (229.00 x 162.00 MM)", L"ISO_C5_(229.00_x_162.00_MM)", 229, 162, 1, 7.5, 20, 7.5, 20},
    {L"700mm (700.00 x 1000.00 MM)", L"700mm_(700.00_x_1000.00_MM)", 700, 1000, 1, 7.5, 20, 7.5, 20},
    {L"VGA (480.00 x 640.00 Pixels)", L"VGA_(480.00_x_640.00_Pixels)", 480, 640, 2, 0, 0, 0, 0},
    {L"XGA (768.00 x 1024.00 Pixels)", L"XGA_(768.00_x_1024.00_Pixels)", 768, 1024, 2, 0, 0, 0, 0},
    {L"Super VGA (600.00 x 800.00 Pixels)", L"Super_VGA_(600.00_x_800.00_Pixels)", 600, 800, 2, 0, 0, 0, 0},
    {L"XGA Hi-Res (1200.00 x 1600.00 Pixels)", L"XGA_Hi-Res_(1200.00_x_1600.00_Pixels)", 1200, 1600, 2, 0, 0, 0, 0},
    {L"Sun Hi-Res (1280.00 x 1600.00 Pixels)", L"Sun_Hi-Res_(1280.00_x_1600.00_Pixels)", 1280, 1600, 2, 0, 0, 0, 0},
    {L"Sun Standard (900.00 x 1152.00 Pixels)", L"Sun_Standard_(900.00_x_1152.00_Pixels)", 900, 1152, 2, 0, 0, 0, 0},
};

// Paper units, drawing units, type, scale (the scale as shipped, not computed).
const ScaleSetting plotScaleSetting[kScaleCount] = {
    {1, 1, 0, 1.0},
    {1, 1536, 1, 0.0006510416666667},
    {1, 768, 2, 0.0013020833333333},
    {1, 384, 3, 0.0026041666666667},
    {1, 192, 4, 0.0052083333333333},
    {1, 128, 5, 0.0078125},
    {1, 96, 6, 0.0104166666666667},
    {1, 64, 7, 0.015625},
    {1, 48, 8, 0.0208333333333333},
    {1, 32, 9, 0.03125},
    {1, 24, 10, 0.0416666666666667},
    {1, 16, 11, 0.0625},
    {1, 12, 12, 0.0833333333333333},
    {1, 4, 13, 0.25},
    {1, 2, 14, 0.5},
    {1, 1, 15, 1.0},
    {1, 1, 16, 1.0},
    {1, 2, 17, 0.5},
    {1, 4, 18, 0.25},
    {1, 5, 19, 0.2},
    {1, 8, 20, 0.125},
    {1, 10, 21, 0.1},
    {1, 16, 22, 0.0625},
    {1, 20, 23, 0.05},
    {1, 30, 24, 0.03333333333333},
    {1, 40, 25, 0.025},
    {1, 50, 26, 0.02},
    {1, 100, 27, 0.01},
    {2, 1, 28, 2.0},
    {4, 1, 29, 4.0},
    {8, 1, 30, 8.0},
    {10, 1, 31, 10.0},
    {100, 1, 32, 100.0},
    {1000, 1, 33, 1000.0},
    {1, 8, 34, 0.125},
};

// Searches from the last row to the first, so among rows with equal scales the highest type wins:
// 1.0 gives 16 rather than 15 or 0, 0.5 gives 17 rather than 14, and 0.125 gives 34 rather than
// 20. The result is the row index, which equals the type only because the rows stand in type
// order; a new row has to keep that.
int findScaleType(double scale) {
  // The index is a signed int because the loop ends by going below zero; an unsigned one would
  // wrap round and the condition would hold forever.
  for (int type = int(kScaleCount) - 1; type >= 0; --type)
    if (std::fabs(plotScaleSetting[type].scale - scale) <= 1e-5) return type;
  // No row lies within 1e-5 of the scale. The result must be tested before it is used as an index.
  return -1;
}

// Compares canonical names only, without regard to case: "letter_(8.50_x_11.00_inches)" finds the
// first row of nonePapers, while the locale name with its spaces does not. The first match wins.
// The pointer leads into the caller's table, so it is good only as long as that table is and is
// not to be deleted.
const Paper* findPaperByCanonicalName(const ZaString& name, const Paper* table, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (name.iCompare(table[i].canonicalName) == 0) return &table[i];
  // An unknown name or a count of 0 ends here, so callers have to test for null.
  return nullptr;
}

namespace tables_detail {
// The factor that brings a length to millimetres. Pixels have no physical size and get 1.0 like
// millimetres, which is why findClosestPaper keeps them apart from the other units.
double scaleOf(int units) { return units == 0 ? kMmPerInch : 1.0; }
}  // namespace tables_detail

// Picks the paper whose sides differ least in sum from the requested ones, trying each paper
// upright and turned. width, height and units are the request on entry and the chosen paper's own
// values on return, so a caller that still needs the request must keep a copy.
ZaString findClosestPaper(double& width, double& height, int& units, bool& rotated,
                          const std::vector<ZaDbPlotPaperInfo>& list, bool matchPrintableArea) {
  rotated = false;
  const ZaDbPlotPaperInfo* best = nullptr;
  double least = std::numeric_limits<double>::infinity();
  // Taken before units is overwritten with the chosen paper's units.
  const double in = tables_detail::scaleOf(units);
  for (const ZaDbPlotPaperInfo& paper : list) {
    // A pixel request is compared only with pixel papers, and an inch or millimetre request only
    // with inch or millimetre papers; the latter two can be mixed, since both are brought to
    // millimetres.
    if ((units == 2) != (paper.units == 2)) continue;
    const double p = tables_detail::scaleOf(paper.units);
    double pw = paper.width, ph = paper.height;
    // The request is then compared with the sheet less its margins, but the size handed back is
    // still that of the full sheet.
    if (matchPrintableArea) {
      pw -= paper.rightMargin + paper.leftMargin;
      ph -= paper.topMargin + paper.bottomMargin;
    }
    // d1 is the difference with the paper as listed, d2 with its sides exchanged. A request of 11
    // x 8.5 inches against Letter, 8.5 x 11, gives d1 = 63.5 + 63.5 = 127 and d2 = 0, so Letter
    // fits turned.
    double d1 = std::fabs(width * in - pw * p) + std::fabs(height * in - ph * p);
    double d2 = std::fabs(height * in - pw * p) + std::fabs(width * in - ph * p);
    // An upright fit replaces an earlier one that is equally good, a turned fit only one that is
    // worse. For 210 x 297 mm, the 297 x 210 sheet fits turned with 0 and the 210 x 297 sheet
    // upright with 0; the upright one is chosen whichever comes first in the list.
    if (least >= d1 || least > d2) {
      best = &paper;
      // Set together with best and least, so it describes the chosen paper and not the last one
      // looked at.
      rotated = d1 > d2;
      least = rotated ? d2 : d1;
    }
  }
  // An empty list, or one without papers of a comparable unit, gives an empty name; width, height
  // and units keep the request, and rotated is false.
  if (!best) return ZaString();
  // The sides are returned as listed, not turned: the 11 x 8.5 request above comes back as 8.5 x
  // 11 with rotated set, and the caller has to apply the turn.
  width = best->width;
  height = best->height;
  units = best->units;
  return best->canonicalName;
}

// True for the quarter turns, where the sheet's width and height change places. paperOf exchanges
// sides and margins for the same two rotations, so the two tests have to stay in step.
bool isHWSwap(const ZaDbPlotSettings& pageSetup) {
  const ZaDbPlotSettings::PlotRotation r = pageSetup.plotRotation();
  return r == ZaDbPlotSettings::k90degrees || r == ZaDbPlotSettings::k270degrees;
}

// Looks at the paper size alone; the rotation is not considered here, so a caller that wants the
// shape as plotted also needs isHWSwap. A square sheet gives false.
bool isWLessH(const ZaDbPlotSettings& pageSetup) {
  double width = 0.0, height = 0.0;
  pageSetup.getPlotPaperSize(width, height);
  return width < height;
}

}  // namespace plotsettings
