// The pieces of a wide polyline: bodies, caps and corner pieces, computed
// in the drawing plane and handed to the raster output's callbacks.
#include "raster/ExExtendedLineWeightStyleClient.h"

#include <cmath>

#include "geometry/basics/ZaGe.h"
#include "geometry/basics/ZaGeContext.h"

namespace zaraster_els {
// Turning angles and sines up to this size count as zero in join.
constexpr double kSmall = 1e-10;
constexpr double kPi = 3.14159265358979323846;
}  // namespace zaraster_els

// Unit direction of a segment within the drawing plane. With the normal (0, 0, 1), a step of (3,
// 4, 5) loses its 5 and becomes (0.6, 0.8, 0). False when nothing is left, for coincident points
// or a segment along the normal; d is then no direction to use.
bool ZaExExtendedLineWeightStyleClient::direction(const ZaGePoint3d& from, const ZaGePoint3d& to,
                                                  ZaGeVector3d& d) const {
  d = to - from;
  d -= m_normal * d.dotProduct(m_normal);
  ZaGe::ErrorCondition flag = ZaGe::kConditionOk;
  d.normalize(ZaGeContext::gTol, flag);
  return flag == ZaGe::kConditionOk;
}

// Caps and corner pieces belong to a single vertex, so every output point carries that vertex's
// index.
bool ZaExExtendedLineWeightStyleClient::polygon(std::uint32_t count, std::uint32_t index) {
  for (std::uint32_t& i : m_outIndices) i = index;
  return elsPolygonOut(m_outPoints, count);
}

bool ZaExExtendedLineWeightStyleClient::cap(const ZaGePoint3d* p, std::uint32_t n, bool atStart) {
  const std::uint32_t at = atStart ? 0 : n - 1;
  const double h = m_halfLineweight;
  m_outIndices[0] = at;
  if (m_endStyle == ZaPs::kLesRound) return elsCircleOut(p[at], m_normal, h);
  // The remaining end styles add nothing; true lets process carry on.
  if (m_endStyle != ZaPs::kLesSquare && m_endStyle != ZaPs::kLesDiamond) return true;
  // The cap points away from the line: backwards at the start, forwards at the end.
  ZaGeVector3d e;
  bool found = false;
  // Looks inwards from the end for the first segment with a direction, so repeated end points do
  // not spoil the cap.
  for (std::uint32_t j = 0; j + 1 < n && !found; ++j)
    found = atStart ? direction(p[j + 1], p[j], e) : direction(p[n - 2 - j], p[n - 1 - j], e);
  // All points coincide in the plane: any direction in it will do.
  if (!found) e = m_normal.perpVector();
  const ZaGeVector3d w = side(e) * h;
  // With a half width of 2, an end at (10, 0) and the line running along x, the tip is (12, 0).
  // The square fills x from 10 to 12, the diamond is a triangle up to the tip.
  const ZaGePoint3d tip = p[at] + e * h;
  if (m_endStyle == ZaPs::kLesDiamond) {
    m_outPoints[0] = tip, m_outPoints[1] = p[at] + w, m_outPoints[2] = p[at] - w;
    return polygon(3, at);
  }
  m_outPoints[0] = tip + w, m_outPoints[1] = p[at] + w, m_outPoints[2] = p[at] - w, m_outPoints[3] = tip - w;
  return polygon(4, at);
}

bool ZaExExtendedLineWeightStyleClient::join(const ZaGePoint3d& a, std::uint32_t index, const ZaGeVector3d& prev,
                                             const ZaGeVector3d& d) {
  using namespace zaraster_els;
  const double h = m_halfLineweight;
  if (m_joinStyle == ZaPs::kLjsRound) {
    m_outIndices[0] = index;
    return elsCircleOut(a, m_normal, h);
  }
  if (m_joinStyle != ZaPs::kLjsMiter && m_joinStyle != ZaPs::kLjsBevel && m_joinStyle != ZaPs::kLjsDiamond) return true;
  const ZaGeVector3d c = side(d), sa = side(prev);
  const double theta = std::atan2(-prev.dotProduct(c), c.dotProduct(sa));
  // The bodies already meet flush on a straight continuation.
  if (std::fabs(theta) <= kSmall) return true;
  // The outer side of the corner: right of the path for a left turn.
  const double sigma = theta > 0 ? -1.0 : 1.0, phi = theta > 0 ? theta - 2 * kPi : theta;
  m_outPoints[0] = a, m_outPoints[1] = a + sa * (sigma * h);
  if (m_joinStyle == ZaPs::kLjsBevel) {
    m_outPoints[2] = a + c * (sigma * h);
    return polygon(3, index);
  }
  ZaGeVector3d m = sa * h;
  m.rotateBy(phi / 2, m_normal);
  if (m_joinStyle == ZaPs::kLjsMiter) {
    // l is the sine of the angle between the new segment and the bisector. At a right angle it is
    // 0.707, which lengthens m to 1.414 half widths, where the outer edges meet. For a full
    // reversal l is near 0 and m keeps its length, avoiding the division.
    const double l = d.crossProduct(m / h).length();
    if (l > kSmall) m = m / l;
  }
  m_outPoints[2] = a + m, m_outPoints[3] = a + c * (sigma * h);
  return polygon(4, index);
}

bool ZaExExtendedLineWeightStyleClient::process(const ZaGePoint3d* p, std::uint32_t n) {
  if (!p || n < 2) return false;
  // A triangle a, b, c, a is the smallest closed path.
  const bool closed = n >= 4 && p[0].isEqualTo(p[n - 1], ZaGeContext::gTol);
  ZaGeVector3d prev, d;
  bool havePrev = false;
  // The last usable segment becomes the predecessor of the first one, so the corner at the
  // starting point is joined too.
  for (std::uint32_t k = n - 1; closed && k >= 1 && !havePrev; --k) havePrev = direction(p[k - 1], p[k], prev);
  if (!closed && !cap(p, n, true)) return false;
  const double h = m_halfLineweight;
  for (std::uint32_t i = 1; i < n; ++i) {
    // prev stays as it was, so the next usable segment is joined to the last one drawn, across the
    // repeated points.
    if (!direction(p[i - 1], p[i], d)) continue;
    if ((i > 1 || closed) && havePrev && !join(p[i - 1], i - 1, prev, d)) return false;
    const ZaGeVector3d w = side(d) * h;
    m_outPoints[0] = p[i - 1] + w, m_outPoints[1] = p[i] + w, m_outPoints[2] = p[i] - w, m_outPoints[3] = p[i - 1] - w;
    // Points 0 and 3 lie at the segment's start, 1 and 2 at its end.
    m_outIndices[0] = m_outIndices[3] = i - 1, m_outIndices[1] = m_outIndices[2] = i;
    if (!elsPolygonOut(m_outPoints, 4)) return false;
    prev = d, havePrev = true;
  }
  return closed || cap(p, n, false);
}
