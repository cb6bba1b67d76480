// Areas and pieces of bulged 2D vertex lists: a segment with bulge b is
// the circular arc of sweep 4 atan(b) from its start to its end vertex
// (counter-clockwise for b > 0).
#include <algorithm>
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeContext.h"
#include "polylines/ZaGeBulgeArc.h"
#include "geometry/polylines/ZaGePolyline2dImpl.h"

namespace za_ge_bulge_detail {

using za_ge_bulge::BulgeArc;

// The bulge list may be shorter than the vertex list; a segment without an entry counts as
// straight.
bool isArc(const ZaGeDoubleArray& bulges, unsigned k) { return k < bulges.length() && bulges[k] != 0.0; }

double segmentLength(const ZaGePoint2dArray& v, const ZaGeDoubleArray& b, unsigned k) {
  return isArc(b, k) ? BulgeArc(v[k], v[k + 1], b[k]).length() : (v[k + 1] - v[k]).length();
}

// The point at arc length `param` inside segment k and the bulge of the
// part after it (leadingCut) or before it.
void getSegmentPoint(const ZaGePoint2dArray& v, const ZaGeDoubleArray& b, const ZaGeDoubleArray& L, unsigned k,
                     double param, bool leadingCut, ZaGePoint2d& p, double& bulge) {
  const unsigned n = v.length();
  if (k + 1 >= n) {
    p = v.at(n - 1);
    bulge = 0.0;
    return;
  }
  // L[k] is the running length at the end of segment k, so c is the length at its start. t is not
  // used when the span is near zero, because the test below returns first.
  const double c = k == 0 ? 0.0 : L[k - 1], span = L[k] - c, t = (param - c) / span;
  bulge = k < b.length() ? b[k] : 0.0;
  if (std::fabs(span) <= 1e-10) {
    p = v[k];
    return;
  }
  if (k < b.length() && std::fabs(b[k]) > 1e-10) {
    const BulgeArc arc(v[k], v[k + 1], b[k]);
    const double s = t * arc.sweep;
    p = arc.at(s);
    // Part of an arc keeps the radius, so its bulge follows from its own sweep: half of a
    // semicircle (bulge 1) sweeps pi/2 and gets tan(pi/8), about 0.414.
    bulge = arc.sign * std::tan((leadingCut ? arc.sweep - s : s) / 4.0);
    return;
  }
  p = v[k] + (v[k + 1] - v[k]) * t;
}

// With L = {2, 5}, x = 3 gives 1 and x = 2 gives 0, the segment ending there. An x past the last
// entry gives the length of L, so callers must clamp.
unsigned firstAtLeast(const ZaGeDoubleArray& L, double x) {
  return unsigned(std::lower_bound(L.begin(), L.end(), x) - L.begin());
}

}  // namespace za_ge_bulge_detail

using namespace za_ge_bulge_detail;

// Sums signed triangles fanned out from v[0] and adds the signed area between each arc and its
// chord. The modulo closes the outline; a repeated closing vertex is skipped as a zero-length
// segment. Counter-clockwise outlines come out positive.
double zagePolylineArea(const ZaGePoint2dArray& v, const ZaGeDoubleArray& bulges) {
  const unsigned n = v.length();
  if (n < 2) return 0.0;
  double area = 0.0;
  for (unsigned k = 0; k < n; ++k) {
    const unsigned j = (k + 1) % n;
    if (v[k].isEqualTo(v[j], ZaGeContext::gTol)) continue;
    if (isArc(bulges, k)) {
      const BulgeArc arc(v[k], v[j], bulges[k]);
      area += arc.sign * arc.segmentArea();
    }
    if (k >= 1) {
      const ZaGeVector2d a = v[k] - v[0], b = v[j] - v[0];
      area += 0.5 * (a.x * b.y - a.y * b.x);
    }
  }
  return area;
}

bool extractSegments(const ZaGePoint2dArray& v, const ZaGeDoubleArray& b, double from, double to,
                     ZaGePoint2dArray& outV, ZaGeDoubleArray& outB) {
  const unsigned n = v.length();
  if (from < 0.0 || to < from || n < 2) return false;
  ZaGeDoubleArray L;
  double sum = 0.0;
  for (unsigned i = 0; i + 1 < n; ++i) L.append(sum += segmentLength(v, b, i));
  const double total = L.last();
  if (from >= total - 1e-10) return false;
  if (to > total + 1e-10) to = total;
  const unsigned k1 = std::min(firstAtLeast(L, from), n - 2), k2 = std::min(firstAtLeast(L, to), n - 2);
  ZaGePoint2d p1, p2;
  double b1 = 0.0, b2 = 0.0;
  getSegmentPoint(v, b, L, k1, from, true, p1, b1);
  getSegmentPoint(v, b, L, k2, to, false, p2, b2);
  ZaGePoint2dArray pts;
  pts.append(p1);
  for (unsigned i = k1 + 1; k1 < k2 && i <= k2; ++i) pts.append(v[i]);
  pts.append(p2);
  if (k1 == k2) {
    // Both cuts fall in one arc, so neither b1 nor b2 fits, as each runs to an end of the segment.
    // The sweep is scaled by the share of length kept.
    if (k1 < b.length() && std::fabs(b[k1]) > 1e-10) {
      const BulgeArc arc(v[k1], v[k1 + 1], b[k1]);
      outB.setLogicalLength(0);
      outB.append(arc.sign * std::tan((to - from) / arc.length() * arc.sweep / 4.0));
      outB.append(0.0);
    }
    outV = pts;
    return true;
  }
  bool straight = std::fabs(b1) <= 1e-10 && std::fabs(b2) <= 1e-10;
  for (unsigned i = k1; straight && i <= k2 && i < b.length(); ++i) straight = std::fabs(b[i]) <= 1e-10;
  if (!straight) {
    // One entry per output vertex; the last stays 0 because no segment starts there.
    outB.resize(k2 - k1 + 2, 0.0);
    outB[0] = b1;
    for (unsigned i = k1 + 1; i < k2; ++i) outB[i - k1] = i < b.length() ? b[i] : 0.0;
    outB[k2 - k1] = b2;
    outB[k2 - k1 + 1] = 0.0;
  }
  outV = pts;
  return true;
}
