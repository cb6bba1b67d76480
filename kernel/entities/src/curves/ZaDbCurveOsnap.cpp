// Object snaps of curves: the curve is taken apart into straight pieces,
// circular or elliptical pieces and free-form pieces, and each snap mode
// reads its points off those pieces. Every candidate is given; the caller
// keeps the one nearest to what it aims at.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbCurve.h"
#include "entities/curves/ZaDbEllipse.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace ZaDbCurveOsnapDetail {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kAngleTol = 1e-10;

/// One piece of a curve. A straight piece runs from `start` to `end`; a
/// conic piece is centre + u cos t + v sin t for t in [a0, a1] (u and v at
/// right angles, of the radii's lengths); a free piece is the whole curve,
/// answered by its curve queries.
struct Piece {
  enum Kind { kStraight, kConic, kFree } kind = kFree;
  ZaGePoint3d start, end, center;
  ZaGeVector3d u, v;
  double a0 = 0.0, a1 = 0.0;
  bool circular = false;

  ZaGePoint3d at(double t) const { return center + u * std::cos(t) + v * std::sin(t); }
  bool full() const { return a1 - a0 >= kTwoPi - kAngleTol; }
  /// Whether angle `t` (any turn) falls on the piece; `t` moved into it.
  bool covers(double& t) const {
    const double into = a0 + std::fmod(std::fmod(t - a0, kTwoPi) + kTwoPi, kTwoPi);
    if (into <= a1 + kAngleTol) {
      t = into;
      return true;
    }
    if (into >= a0 + kTwoPi - kAngleTol) {  // just before the start
      t = a0;
      return true;
    }
    return false;
  }
};

Piece straight(const ZaGePoint3d& a, const ZaGePoint3d& b) {
  Piece p;
  p.kind = Piece::kStraight;
  p.start = a;
  p.end = b;
  return p;
}

Piece conic(const ZaGePoint3d& c, const ZaGeVector3d& u, const ZaGeVector3d& v, double a0, double a1,
            bool circular) {
  Piece p;
  p.kind = Piece::kConic;
  p.center = c;
  p.u = u;
  p.v = v;
  p.a0 = a0;
  p.a1 = a1 < a0 ? a1 + kTwoPi * std::ceil((a0 - a1) / kTwoPi) : a1;
  p.circular = circular;
  p.start = p.at(p.a0);
  p.end = p.at(p.a1);
  return p;
}

/// A circle or arc of `radius` in the plane of `normal`, angles from the
/// plane's x axis (the arbitrary-axis rule).
Piece circular(const ZaGePoint3d& c, const ZaGeVector3d& normal, double radius, double a0, double a1) {
  const ZaGeMatrix3d ecs = ZaGeMatrix3d::planeToWorld(normal);
  const ZaGeVector3d x = ZaGeVector3d(ZaGeVector3d::kXAxis).transformBy(ecs).normal();
  const ZaGeVector3d y = normal.normal().crossProduct(x);
  return conic(c, x * radius, y * radius, a0, a1, true);
}

Piece fromGeArc(const ZaGeCircArc3d& arc) {
  const ZaGeVector3d x = arc.refVec().normal();
  const ZaGeVector3d y = arc.normal().normal().crossProduct(x);
  return conic(arc.center(), x * arc.radius(), y * arc.radius(), arc.startAng(), arc.endAng(), true);
}

void lightweightPieces(const ZaDbPolyline& pl, std::vector<Piece>& out) {
  const unsigned n = pl.numVerts();
  const unsigned segments = pl.isClosed() ? n : (n > 0 ? n - 1 : 0);
  for (unsigned i = 0; i < segments; ++i) {
    if (pl.segType(i) == ZaDbPolyline::kLine) {
      ZaGeLineSeg3d seg;
      pl.getLineSegAt(i, seg);
      out.push_back(straight(seg.startPoint(), seg.endPoint()));
    } else if (pl.segType(i) == ZaDbPolyline::kArc) {
      ZaGeCircArc3d arc;
      pl.getArcSegAt(i, arc);
      out.push_back(fromGeArc(arc));
    }
  }
}

/// The 3D polyline's vertices are its whole parameters.
void vertexPieces(const ZaDbCurve& curve, std::vector<Piece>& out) {
  double s = 0.0, e = 0.0;
  if (curve.getStartParam(s) != eOk || curve.getEndParam(e) != eOk) return;
  ZaGePoint3d prev;
  if (curve.getPointAtParam(s, prev) != eOk) return;
  for (double t = s + 1.0; t <= e + 1e-9; t += 1.0) {
    ZaGePoint3d next;
    if (curve.getPointAtParam(std::min(t, e), next) != eOk) return;
    out.push_back(straight(prev, next));
    prev = next;
  }
}

std::vector<Piece> piecesOf(const ZaDbCurve& curve) {
  std::vector<Piece> out;
  if (const ZaDbLine* line = ZaDbLine::cast(&curve)) {
    out.push_back(straight(line->startPoint(), line->endPoint()));
  } else if (const ZaDbArc* arc = ZaDbArc::cast(&curve)) {
    out.push_back(circular(arc->center(), arc->normal(), arc->radius(), arc->startAngle(), arc->endAngle()));
  } else if (const ZaDbCircle* circle = ZaDbCircle::cast(&curve)) {
    out.push_back(circular(circle->center(), circle->normal(), circle->radius(), 0.0, kTwoPi));
  } else if (const ZaDbEllipse* ellipse = ZaDbEllipse::cast(&curve)) {
    double s = 0.0, e = 0.0;
    curve.getStartParam(s);
    curve.getEndParam(e);
    out.push_back(conic(ellipse->center(), ellipse->majorAxis(), ellipse->minorAxis(), s, e, false));
  } else if (const ZaDbPolyline* pl = ZaDbPolyline::cast(&curve)) {
    lightweightPieces(*pl, out);
  } else if (const ZaDb2dPolyline* pl2 = ZaDb2dPolyline::cast(&curve)) {
    ZaSmartPtr<ZaDbPolyline> flat(new ZaDbPolyline, kZaRxObjAttach);
    if (pl2->fillLightweight(*flat) == eOk) lightweightPieces(*flat, out);
  } else if (ZaDb3dPolyline::cast(&curve)) {
    vertexPieces(curve, out);
  } else {
    out.push_back(Piece());
  }
  return out;
}

/// The point of the curve nearest to `q`: the curve's own query, else its
/// geometry curve's.
bool nearestPoint(const ZaDbCurve& curve, const ZaGePoint3d& q, ZaGePoint3d& out) {
  if (curve.getClosestPointTo(q, out) == eOk) return true;
  ZaGeCurve3d* ge = nullptr;
  if (curve.getZaGeCurve(ge) != eOk || !ge) return false;
  const std::unique_ptr<ZaGeCurve3d> owned(ge);
  out = owned->closestPointTo(q);
  return true;
}

// ----- Points of one piece per mode -----

void endPoints(const ZaDbCurve& curve, const Piece& p, ZaGePoint3dArray& points) {
  if (p.kind == Piece::kConic && p.full()) return;
  if (p.kind != Piece::kFree) {
    points.append(p.start);
    points.append(p.end);
    return;
  }
  ZaGePoint3d s, e;
  if (curve.isClosed()) return;
  if (curve.getStartPoint(s) == eOk) points.append(s);
  if (curve.getEndPoint(e) == eOk) points.append(e);
}

/// Half way along the length (a closed conic has no middle).
void midPoints(const ZaDbCurve& curve, const Piece& p, ZaGePoint3dArray& points) {
  if (p.kind == Piece::kStraight) {
    points.append(p.start + (p.end - p.start) / 2.0);
    return;
  }
  if (p.kind == Piece::kConic && p.circular) {
    if (!p.full()) points.append(p.at((p.a0 + p.a1) / 2.0));
    return;
  }
  if (p.kind == Piece::kConic && p.full()) return;
  double e = 0.0, length = 0.0;
  ZaGePoint3d mid;
  if (curve.isClosed() || curve.getEndParam(e) != eOk || curve.getDistAtParam(e, length) != eOk) return;
  if (curve.getPointAtDist(length / 2.0, mid) == eOk) points.append(mid);
}

void quadrantPoints(const Piece& p, ZaGePoint3dArray& points) {
  if (p.kind != Piece::kConic) return;
  for (int k = 0; k < 4; ++k) {
    double t = k * std::numbers::pi / 2.0;
    if (p.covers(t)) points.append(p.at(t));
  }
}

/// `q` in the conic's own frame scaled to the unit circle.
void unitCoords(const Piece& p, const ZaGePoint3d& q, double& x, double& y) {
  const ZaGeVector3d d = q - p.center;
  x = d.dotProduct(p.u) / p.u.lengthSqrd();
  y = d.dotProduct(p.v) / p.v.lengthSqrd();
}

/// Feet of the perpendiculars from `from`: on a straight piece within it;
/// on a circle both ends of the diameter through `from`; elsewhere the
/// nearest point.
void perpendicularPoints(const ZaDbCurve& curve, const Piece& p, const ZaGePoint3d& from, ZaGePoint3dArray& points) {
  if (p.kind == Piece::kStraight) {
    const ZaGeVector3d d = p.end - p.start;
    if (d.isZeroLength()) return;
    const double s = (from - p.start).dotProduct(d) / d.lengthSqrd();
    if (s >= -1e-12 && s <= 1.0 + 1e-12) points.append(p.start + d * s);
    return;
  }
  if (p.kind == Piece::kConic && p.circular) {
    double x = 0.0, y = 0.0;
    unitCoords(p, from, x, y);
    if (std::hypot(x, y) <= 1e-12) return;
    for (double t : {std::atan2(y, x), std::atan2(y, x) + std::numbers::pi})
      if (p.covers(t)) points.append(p.at(t));
    return;
  }
  ZaGePoint3d foot;
  if (nearestPoint(curve, from, foot)) points.append(foot);
}

/// Where lines from `from` touch a circle or ellipse (tangency survives
/// the affine map onto the unit circle); none from inside.
void tangentPoints(const Piece& p, const ZaGePoint3d& from, ZaGePoint3dArray& points) {
  if (p.kind != Piece::kConic) return;
  double x = 0.0, y = 0.0;
  unitCoords(p, from, x, y);
  const double rho = std::hypot(x, y);
  if (rho <= 1.0 + 1e-12) return;
  const double base = std::atan2(y, x), spread = std::acos(1.0 / rho);
  for (double t : {base + spread, base - spread})
    if (p.covers(t)) points.append(p.at(t));
}

/// The pieces a selection marker names (segment i + 1 of a polyline),
/// else all of them.
std::vector<Piece> selected(const std::vector<Piece>& pieces, ZaGsMarker marker) {
  if (pieces.size() > 1 && marker >= 1 && ZaGsMarker(pieces.size()) >= marker) return {pieces[size_t(marker - 1)]};
  return pieces;
}

void piecePoints(const ZaDbCurve& curve, const Piece& p, ZaDb::OsnapMode mode, const ZaGePoint3d& last,
                 ZaGePoint3dArray& points) {
  switch (mode) {
    case ZaDb::kOsModeEnd: endPoints(curve, p, points); break;
    case ZaDb::kOsModeMid: midPoints(curve, p, points); break;
    case ZaDb::kOsModeCen:
      if (p.kind == Piece::kConic) points.append(p.center);
      break;
    case ZaDb::kOsModeQuad: quadrantPoints(p, points); break;
    case ZaDb::kOsModePerp: perpendicularPoints(curve, p, last, points); break;
    case ZaDb::kOsModeTan: tangentPoints(p, last, points); break;
    default: break;
  }
}
}  // namespace ZaDbCurveOsnapDetail

ZaResult ZaDbCurve::subGetOsnapPoints(ZaDb::OsnapMode mode, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                      const ZaGePoint3d& lastPoint, const ZaGeMatrix3d&,
                                      ZaGePoint3dArray& points) const {
  using namespace ZaDbCurveOsnapDetail;
  assertReadEnabled();
  ZaGePoint3d found;
  if (mode == ZaDb::kOsModeNear) {
    if (nearestPoint(*this, pickPoint, found)) points.append(found);
    return eOk;
  }
  if (mode == ZaDb::kOsModeStart) {
    if (getStartPoint(found) == eOk) points.append(found);
    return eOk;
  }
  for (const Piece& p : selected(piecesOf(*this), marker)) piecePoints(*this, p, mode, lastPoint, points);
  return eOk;
}

ZaResult ZaDbCurve::subGetOsnapPoints(ZaDb::OsnapMode mode, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                      const ZaGePoint3d& lastPoint, const ZaGeMatrix3d& viewXform,
                                      ZaGePoint3dArray& points, const ZaGeMatrix3d&) const {
  return subGetOsnapPoints(mode, marker, pickPoint, lastPoint, viewXform, points);
}
