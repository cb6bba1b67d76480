/*
 * Collects hatch dashes as parallel arrays of start and end points, adding the shift back,
 * dropping those too short for the deviation and refusing more once the maximum is passed.
 */
#include "geometry/hatch/ZaGeHatchDashCollector.h"

#include <cmath>

#include "geometry/hatch/ZaGeShellData.h"

bool DashTakerHatchImpl::dash(const ZaGePoint2d& start, const ZaGePoint2d& end) {
  if (++m_dashCount > m_maxDashes) return false;
  if (std::fabs(m_deviation) > 1e-10) {
    const double d = start.distanceTo(end);
    // Dots, whose length is near zero, do not count as tiny and are kept.
    const bool tiny = d > 1e-10 && d <= m_deviation;
    if (tiny && (!m_dashPeriod || d <= m_smallerDashPeriod)) return true;
  }
  m_currentStart = start + m_shift;
  m_currentEnd = end + m_shift;
  m_starts.append(m_currentStart);
  m_ends.append(m_currentEnd);
  return true;
}
