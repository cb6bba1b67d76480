// The values a hatch evaluation hands its dash collector.
#include "entities/hatch/ZaDbHatchDashTaker.h"

#include <algorithm>
#include <cmath>

#include "geometry/basics/ZaGeExtents2d.h"

double zaDbHatchFindSmallerDash(const ZaArray<ZaHatchPatternLine>& lines) {
  double smallest = 1e20;
  // Negative entries are skipped but zero counts, so dashes 0.5, -0.25, 0 give 0.
  for (const ZaHatchPatternLine& line : lines)
    for (double d : line.m_dashes)
      if (d >= 0.0 && d < smallest - 1e-10) smallest = d;
  // With no qualifying dash the 1e20 start value survives and becomes 0.
  return std::fabs(smallest - 1e20) <= 1e-10 ? 0.0 : smallest;
}

double zaDbHatchDashDeviation(double drawingDeviation, const ZaGeExtents2d& boundary) {
  if (!boundary.isValidExtents()) return 0.0;
  const ZaGeVector2d size = boundary.maxPoint() - boundary.minPoint();
  // A 30 by 40 boundary has diagonal 50, so deviations above 0.25 give 0.
  if (drawingDeviation > 0.005 * size.length()) return 0.0;
  const double d = std::min(drawingDeviation, std::min(size.x, size.y));
  // 5 becomes 0.5, while 0.8 stays.
  return d > 1.0 ? d / 10.0 : d;
}
