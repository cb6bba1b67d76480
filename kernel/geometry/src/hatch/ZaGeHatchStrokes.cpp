/*
 * Gives a sweep the x positions of its strokes, evenly spaced or from a list that must ascend; for
 * a list, infinity means that none is left.
 */
#include "geometry/hatch/ZaGeHatchStrokes.h"

#include <cmath>
#include <limits>

double ZaGeEqualStepHatchStrokes::getNearestStroke(double x) const {
  // The first stroke at or after x: base 3.5, step 10 and x = 20 give 23.5.
  return m_base - std::floor((m_base - x) / m_step) * m_step;
}

double ZaGeNonEqualStepHatchStrokes::getNearestStroke(double x) const {
  for (unsigned i = 0; i < m_positions.length(); ++i) {
    if (m_positions[i] >= x) {
      // getNextStroke ignores its argument and goes on from this cursor.
      m_cursor = int(i);
      return m_positions[i];
    }
  }
  m_cursor = -1;
  return std::numeric_limits<double>::infinity();
}

double ZaGeNonEqualStepHatchStrokes::getNextStroke(double) const {
  if (unsigned(m_cursor + 1) >= m_positions.length()) return std::numeric_limits<double>::infinity();
  ++m_cursor;
  return m_positions[unsigned(m_cursor)];
}
