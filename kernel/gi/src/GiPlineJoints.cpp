// The mitred corners where two wide segments of a lightweight polyline
// meet: line with line, line with arc, arc with line.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "GiGeometrySimplifier.h"
#include "GiPolyline.h"
#include "ZaGeCircArc2d.h"
#include "ZaGeLineSeg2d.h"
#include "ZaGePoint2d.h"
#include "ZaGeVector2d.h"

namespace zagi_pline_joints {
/// The widths a joint reads: the constant width everywhere, or each
/// segment's own; arc widths below 0 count as 0.
struct Widths {
  double s0 = 0.0, s1 = 0.0, t0 = 0.0, t1 = 0.0;
  bool constant = false;
};

Widths widthsOf(const ZaGiPolyline& polyline, unsigned s, unsigned t, bool sArc, bool tArc) {
  Widths w;
  const double constantWidth = polyline.getConstantWidth();
  w.constant = std::fabs(constantWidth) > 1e-10;
  if (w.constant) {
    w.s0 = w.s1 = w.t0 = w.t1 = constantWidth;
  } else {
    polyline.getWidthsAt(s, w.s0, w.s1);
    polyline.getWidthsAt(t, w.t0, w.t1);
  }
  if (sArc) w.s0 = std::max(w.s0, 0.0), w.s1 = std::max(w.s1, 0.0);
  if (tArc) w.t0 = std::max(w.t0, 0.0), w.t1 = std::max(w.t1, 0.0);
  return w;
}

ZaGePoint2d flat(const ZaGePoint3d& p) { return {p.x, p.y}; }

/// The quad of line segment i, and its end points.
void quadOf(const ZaGiPolyline& polyline, unsigned i, double w0, double w1, ZaGePoint3dArray& quad, ZaGePoint2d& from,
            ZaGePoint2d& to) {
  ZaGeLineSeg2d segment;
  polyline.getLineSegAt(i, segment);
  getPlineSegmentPoints(segment, w0, w1, polyline.elevation(), quad);
  from = segment.startPoint();
  to = segment.endPoint();
}

/// Where the infinite lines a0-a1 and b0-b1 meet; false for parallel or
/// degenerate lines (global tolerance).
bool meet(const ZaGePoint2d& a0, const ZaGePoint2d& a1, const ZaGePoint2d& b0, const ZaGePoint2d& b1, ZaGePoint2d& at) {
  const ZaGeVector2d da = a1 - a0, db = b1 - b0;
  const double la = da.length(), lb = db.length();
  if (la <= ZaGeContext::gTol.equalPoint() || lb <= ZaGeContext::gTol.equalPoint()) return false;
  const double cross = da.crossProduct(db);
  if (std::fabs(cross) <= ZaGeContext::gTol.equalVector() * la * lb) return false;
  at = a0 + da * ((b0 - a0).crossProduct(db) / cross);
  return true;
}

/// Whether p, on the line a-b, lies between a and b along one axis.
bool isPointOnSegment(const ZaGePoint2d& a, const ZaGePoint2d& b, const ZaGePoint2d& p) {
  if (std::fabs(a.x - b.x) > 1e-10) return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x);
  return p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y);
}

/// The radial line from `center` through `onArc` cut with the right side
/// (quad points 0, 3) and the left side (1, 2) of a line quad, accepted
/// when the cuts stay near `end` and one lies on its side.
bool radialCorners(const ZaGePoint2d& center, const ZaGePoint2d& onArc, const ZaGePoint3dArray& quad,
                   const ZaGePoint2d& end, double w, ZaGePoint2d& right, ZaGePoint2d& left) {
  if (!meet(center, onArc, flat(quad[0]), flat(quad[3]), right) ||
      !meet(center, onArc, flat(quad[1]), flat(quad[2]), left))
    return false;
  const ZaGePoint2d mid = right + (left - right) / 2.0;
  const double eps = mid.asVector().length() * 1e-16;
  if (end.distanceTo(right) + eps > 2.0 * w || end.distanceTo(left) + eps > 2.0 * w) return false;
  if (end.distanceTo(mid) + eps > w / 4.0) return false;
  return isPointOnSegment(flat(quad[0]), flat(quad[3]), right) || isPointOnSegment(flat(quad[1]), flat(quad[2]), left);
}

/// The mitre of constant-width lines turning from `sDir` to `tDir` at `end`.
bool constantMitre(const ZaGeVector2d& sDir, const ZaGeVector2d& tDir, double angle, double tWidth,
                   const ZaGePoint2d& end, ZaGePoint2d& right, ZaGePoint2d& left) {
  if (angle <= 0.50536052) return false;
  const double turn = sDir.crossProduct(tDir) > 0.0 ? sDir.angleTo(tDir) : -sDir.angleTo(tDir);
  ZaGeVector2d n = sDir.perpVector();
  n.rotateBy(turn / 2.0);
  const double c = sDir.crossProduct(n);
  if (std::fabs(c) <= 1e-10) return false;
  const double k = tWidth / 2.0 / c;
  left = end + n * k;
  right = end - n * k;
  return true;
}

/// The meeting of the two quads' right sides and of their left sides.
bool sideMitre(const ZaGePoint3dArray& sQuad, const ZaGePoint3dArray& tQuad, double w, const ZaGePoint2d& end,
               ZaGePoint2d& right, ZaGePoint2d& left) {
  if (!meet(flat(sQuad[0]), flat(sQuad[3]), flat(tQuad[0]), flat(tQuad[3]), right) ||
      !meet(flat(sQuad[1]), flat(sQuad[2]), flat(tQuad[1]), flat(tQuad[2]), left))
    return false;
  return std::max(end.distanceTo(right), end.distanceTo(left)) / w < 2.0;
}

void writeEnd(ZaGePoint3dArray& points, const ZaGePoint2d& left, const ZaGePoint2d& right, double elevation) {
  points[2].set(left.x, left.y, elevation);
  points[3].set(right.x, right.y, elevation);
}
}  // namespace zagi_pline_joints

bool ZaGiGeometrySimplifier::jointLineWithLine(const ZaGiPolyline& polyline, unsigned int s, unsigned int t,
                                               ZaGePoint3dArray& points) {
  const zagi_pline_joints::Widths w = zagi_pline_joints::widthsOf(polyline, s, t, false, false);
  ZaGePoint3dArray tQuad;
  ZaGePoint2d sFrom, end, tFrom, tTo;
  zagi_pline_joints::quadOf(polyline, t, w.t0, w.t1, tQuad, tFrom, tTo);
  zagi_pline_joints::quadOf(polyline, s, w.s0, w.s1, points, sFrom, end);
  ZaGeVector2d sDir = end - sFrom, tDir = tTo - tFrom;
  if (!(std::fabs(w.s0) > 1e-10 || std::fabs(w.s1) > 1e-10) || !(std::fabs(w.t0) > 1e-10)) return false;
  if (sDir.isZeroLength() || tDir.isZeroLength()) return false;
  sDir.normalize();
  tDir.normalize();
  const double angle = sDir.angleTo(-tDir);
  if (std::fabs(angle - std::numbers::pi) <= 0.01) return false;
  ZaGePoint2d right, left;
  if (w.constant) {
    if (!zagi_pline_joints::constantMitre(sDir, tDir, angle, w.t0, end, right, left)) return false;
  } else if (!(angle > 1e-10) || !zagi_pline_joints::sideMitre(points, tQuad, std::max(w.s1, w.t0), end, right, left)) {
    return false;
  }
  zagi_pline_joints::writeEnd(points, left, right, polyline.elevation());
  return true;
}

bool ZaGiGeometrySimplifier::jointLineWithArc(const ZaGiPolyline& polyline, unsigned int s, unsigned int t,
                                              ZaGePoint3dArray& points) {
  const zagi_pline_joints::Widths w = zagi_pline_joints::widthsOf(polyline, s, t, false, true);
  ZaGePoint2d from, end;
  zagi_pline_joints::quadOf(polyline, s, w.s0, w.s1, points, from, end);
  ZaGeCircArc2d arc;
  polyline.getArcSegAt(t, arc);
  if (std::fabs(w.s1) <= 1e-10) return false;
  ZaGePoint2d right, left;
  if (!zagi_pline_joints::radialCorners(arc.center(), arc.startPoint(), points, end, std::max(w.s1, w.t0), right, left))
    return false;
  zagi_pline_joints::writeEnd(points, left, right, polyline.elevation());
  return true;
}

bool ZaGiGeometrySimplifier::jointArcWithLine(const ZaGiPolyline& polyline, const ZaGeCircArc2d& arc, unsigned int s,
                                              unsigned int t, ZaGePoint3d& right, ZaGePoint3d& left) {
  const zagi_pline_joints::Widths w = zagi_pline_joints::widthsOf(polyline, s, t, true, false);
  if (!(std::fabs(w.t0) > 1e-10) || std::fabs(w.t0 - w.t1) > 1e-10 || std::fabs(w.s0 - w.s1) > 1e-10) return false;
  ZaGePoint3dArray quad;
  ZaGePoint2d start, to;
  zagi_pline_joints::quadOf(polyline, t, w.t0, w.t1, quad, start, to);
  ZaGePoint2d r, l;
  if (!zagi_pline_joints::radialCorners(arc.center(), arc.endPoint(), quad, start, std::max(w.s1, w.t0), r, l))
    return false;
  right.set(r.x, r.y, polyline.elevation());
  left.set(l.x, l.y, polyline.elevation());
  return true;
}
