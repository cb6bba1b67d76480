// Stacked text (fractions, tolerances, diagonal fractions): its parts
// measured by their ink and placed round the fraction bar.
#pragma once

#include "ZaGePoint3d.h"

struct TextProps;

/// The measures of a stacked run: of each part its advance width, ink
/// width, ink height, lead (ink start) and right edge; of the whole stack
/// its height, width and ink width.
struct ZaDbMTextStackMetrics {
  double topWidth = 0.0, topInk = 0.0, topHeight = 0.0, topLead = 0.0, topRight = 0.0;
  double bottomWidth = 0.0, bottomInk = 0.0, bottomHeight = 0.0, bottomLead = 0.0, bottomRight = 0.0;
  double height = 0.0, width = 0.0, ink = 0.0;
};

/// Where the parts go (their text origins) and the bar or diagonal.
struct ZaDbMTextStackPlace {
  ZaGePoint3d top, bottom, barFrom, barTo;
};

/// Measures `run` (a stacked run). A part its fonts draw no ink for counts
/// by its advance, one text size high.
ZaDbMTextStackMetrics zaDbMTextMeasureStack(const TextProps& run);

/// Places the measured stack starting at `x0` on the base line `y0`.
ZaDbMTextStackPlace zaDbMTextPlaceStack(const TextProps& run, const ZaDbMTextStackMetrics& m, double x0, double y0);
