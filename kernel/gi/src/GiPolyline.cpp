// The lightweight-polyline interface's class record and the outlines of
// wide polyline segments.
#include "GiPolyline.h"

#include "ZaGeLineSeg2d.h"
#include "ZaGePoint2d.h"
#include "ZaGeVector2d.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaGiPolyline, ZaRxObject)

void getPlineSegmentPoints(const ZaGeLineSeg2d& segment, double startWidth, double endWidth, double elevation,
                           ZaGePoint3dArray& points) {
  // With both widths zero there is no outline: the array gets four entries, but no coordinates are
  // written here.
  if (!(std::fabs(startWidth) > 1e-10 || std::fabs(endWidth) > 1e-10)) {
    points.resize(4);
    return;
  }
  points.resize(5);
  const ZaGePoint2d s = segment.startPoint(), e = segment.endPoint();
  // The direction turned a quarter counterclockwise. From (0,0) to (10,0) with widths 2 and 4, the
  // corners are (0,-1), (0,1), (10,2), (10,-2).
  ZaGeVector2d left(s.y - e.y, e.x - s.x);
  if (!left.isZeroLength()) left.normalize();
  const ZaGeVector2d hs = left * (startWidth / 2.0), he = left * (endWidth / 2.0);
  points[0].set(s.x - hs.x, s.y - hs.y, elevation);
  points[1].set(s.x + hs.x, s.y + hs.y, elevation);
  points[2].set(e.x + he.x, e.y + he.y, elevation);
  points[3].set(e.x - he.x, e.y - he.y, elevation);
}

// Widens n arc points into a loop of 2n: the outer edge forward, then the inner edge backward.
void extendPlineArcSegmentWidth(ZaGePoint3dArray& points, double startWidth, double endWidth, double radius,
                                const ZaGePoint3d& center) {
  const unsigned n = points.length();
  if (n == 0) return;
  const double startRatio = startWidth * 0.5 / radius;
  const double stepRatio = n > 1 ? (endWidth - startWidth) * 0.5 / radius / double(n - 1) : 0.0;
  points.resize(2 * n);
  for (unsigned i = 0; i < n; ++i) {
    const ZaGeVector3d h = (points[i] - center) * (startRatio + double(i) * stepRatio);
    // The inner point is written first because the next line overwrites the centre-line point it
    // is derived from.
    points[2 * n - 1 - i] = points[i] - h;
    points[i] += h;
  }
}
