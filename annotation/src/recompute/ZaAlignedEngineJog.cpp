// The jog of a linear dimension: a zigzag across the dimension line that
// cuts the piece it lies on.
#include <algorithm>
#include <cmath>

#include "annotation/recompute/ZaAlignedRecomputorEngine.h"

namespace za_aligned_jog {
/// The foot of `p` on the line through `base` along the unit `dir`.
ZaGePoint3d onLine(const ZaGePoint3d& p, const ZaGePoint3d& base, const ZaGeVector3d& dir) {
  return base + dir * (p - base).dotProduct(dir);
}
}  // namespace za_aligned_jog

// The points run from the end towards the second arrowhead (p[0]) back to the end towards the
// first (p[3]), which both lie on the dimension line. With the jog at (0,0), direction X and h 6
// they are (3,0), (1,-3), (-1,3) and (-3,0).
void ZaAlignedRecomputorEngine::jogPoints(const ZaGePoint3d& jog, double h, ZaGePoint3d (&p)[4]) const {
  const ZaGeVector3d& d = m_dimLineDir;
  const ZaGeVector3d n(-d.y, d.x, 0.0);
  p[0] = jog + d * (h / 2);
  p[1] = p[0] - d * (h / 3) - n * (h / 2);
  p[3] = jog - d * (h / 2);
  p[2] = p[3] + d * (h / 3) + n * (h / 2);
}

// Cuts the jog into one of two pieces, first pushing it off the gap at the text if they overlap.
// On false no member has changed, though `jog` may have.
bool ZaAlignedRecomputorEngine::cutBrokenLine(ZaGePoint3d& jog, double h, ZaGePoint3d (&p)[4]) {
  const double tt = jog.distanceTo(m_textPosition), g = m_dimLine2Start.distanceTo(m_dimLine1End);
  bool moved = false;
  if (h / 2 + g / 2 > tt) {
    const double d1 = jog.distanceTo(m_dimLinePoint1), d2 = jog.distanceTo(m_dimLinePoint2);
    jog = tt > g / 2 && d1 > d2 ? m_dimLine2Start + m_dimLineDir * (h / 2) : m_dimLine1End - m_dimLineDir * (h / 2);
    if (h / 2 + m_arrowSize > std::min(jog.distanceTo(m_dimLinePoint1), jog.distanceTo(m_dimLinePoint2))) return false;
    jogPoints(jog, h, p);
    moved = true;
  }
  // The nearer inner end tells which piece holds the jog. That piece keeps its arrowhead side, and
  // the rest between jog and gap becomes the jog line.
  if (jog.distanceTo(m_dimLine2Start) > jog.distanceTo(m_dimLine1End)) {
    m_jogLineEnd = m_dimLine1End;
    m_jogLineStart = p[0];
    m_dimLine1End = p[3];
  } else {
    m_jogLineEnd = m_dimLine2Start;
    m_jogLineStart = p[3];
    m_dimLine2Start = p[0];
  }
  // A moved jog touches the gap, so the rest has no length and isn't marked for drawing.
  m_hasJogLine = !moved;
  return true;
}

// On false the layout, `jog` and `points` are all unchanged, so the caller can go on without a
// jog.
bool ZaAlignedRecomputorEngine::makeJogSymbol(ZaGePoint3d& jog, double factor, ZaArray<ZaGePoint3d>& points, bool sd1,
                                              bool sd2) {
  ZaGePoint3d j = za_aligned_jog::onLine(jog, m_dimLinePoint, m_dimLineDir);
  const double length = m_dimLinePoint2.distanceTo(m_dimLinePoint1);
  const double d1 = j.distanceTo(m_dimLinePoint1), d2 = j.distanceTo(m_dimLinePoint2);
  if (!(std::fabs(length - d1 - d2) <= 1e-10 * std::max(1.0, length))) return false;
  const double h = m_mainTextHeight * factor;
  // The zigzag must fit between the arrowheads, and its half width must also clear the arrowhead
  // at the nearer end.
  if (!(h <= length - 2 * m_arrowSize) || m_arrowSize + h / 2 > std::min(d1, d2)) return false;
  if (!(sd1 && sd2)) {
    // With just one flag set, a jog on that flag's piece is refused; the nearer inner end decides
    // which piece it is on.
    const bool onPiece2 = j.distanceTo(m_dimLine1End) > j.distanceTo(m_dimLine2Start);
    if (onPiece2 ? sd2 : sd1) return false;
  }
  ZaGePoint3d p[4];
  jogPoints(j, h, p);
  if (m_dimLineParts == 1) {
    if (sd1 && sd2) {
      m_dimLine1End = p[3];
      m_dimLine2Start = p[0];
    } else if (sd1) {
      m_jogLineEnd = m_dimLine1End;
      m_jogLineStart = p[3];
      m_dimLine1End = p[0];
      m_hasJogLine = true;
    } else {
      m_jogLineEnd = m_dimLine2Start;
      m_jogLineStart = p[0];
      m_dimLine2Start = p[3];
      m_hasJogLine = true;
    }
  } else if (m_dimLineParts == 2 && !cutBrokenLine(j, h, p)) {
    return false;
  }
  // Hands back the foot on the line, or the place cutBrokenLine moved it to.
  jog = j;
  for (const ZaGePoint3d& q : p) points.append(q);
  return true;
}
