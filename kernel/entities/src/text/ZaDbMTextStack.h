// Stacked text (fractions, tolerances, diagonal fractions): its parts
// measured by their ink and placed round the fraction bar.
#pragma once

#include "geometry/basics/ZaGePoint3d.h"

struct TextProps;

class ZaDbDatabase;

/// The measures of a stacked run: of each part its advance width, ink
/// width, ink height, lead (ink start) and (the top's) right edge; of the
/// whole stack its height, width, ink width (the bar's length) and the
/// shift between parts aligned at a character.
struct ZaDbMTextStackMetrics {
  double topWidth = 0.0, topInk = 0.0, topHeight = 0.0, topLead = 0.0, topRight = 0.0;
  double bottomWidth = 0.0, bottomInk = 0.0, bottomHeight = 0.0, bottomLead = 0.0;
  double height = 0.0, width = 0.0, ink = 0.0, alignShift = 0.0;
};

/// Where the parts go (their text origins) and the bar or diagonal.
struct ZaDbMTextStackPlace {
  ZaGePoint3d top, bottom, barFrom, barTo;
};

/// Measures a copy of `run` (a stacked run) through the drawing context
/// of `db` (which may be null). A part without a main font counts by its
/// advance, one text size high.
ZaDbMTextStackMetrics zaDbMTextMeasureStack(const TextProps& run, ZaDbDatabase* db = nullptr);
/// The measures a stacked run's `calculateSize` left.
ZaDbMTextStackMetrics zaDbMTextStackMetricsOf(const TextProps& run);

/// Places the measured stack starting at `x0` on the base line `y0`.
ZaDbMTextStackPlace zaDbMTextPlaceStack(const TextProps& run, const ZaDbMTextStackMetrics& m, double x0, double y0);
