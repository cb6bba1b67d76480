// Joining consecutive offset edges at the corners of the input: trimming
// crossing lines, straight connectors, fillet arcs around the corner,
// extension of both edges until they meet, and chamfers tangent to the
// fillet arc.
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"
#include "offset/ZaGeOffsetChain.h"

namespace ZaGeCurveChainOffsetBuilder2dNamespace {

namespace ZaGeOffsetJoinDetail {

// Connects the end of each offset edge to the start of the next, either by moving the two
// parameter limits to a common point or by inserting a connector edge between them. The walk over
// the chain handles one corner at a time and changes the edges in place, so a corner sees the
// trims made at the one before. The corner's turn, the side of the offset, the kinds of shape and
// the requested type select the method. Where extension or chamfer finds no usable meeting point,
// the fillet arc is the fallback.
constexpr double kPi = 3.14159265358979323846;

// A zero vector comes back unchanged, so direction tests on it see a dot product of 0.
ZaGeVector2d unit(const ZaGeVector2d& v) {
  const double len = v.length();
  return len > 0 ? v / len : v;
}

// Lies between -pi and pi and is positive for a left turn; the lengths of the vectors do not
// matter.
double signedAngle(const ZaGeVector2d& k1, const ZaGeVector2d& k2) {
  return std::atan2(k1.crossProduct(k2), k1.dotProduct(k2));
}

// The centre of a collapsed circular input, the origin for other inputs.
ZaGePoint2d deadPoint(const OffsetEdge& e, const ZaGeTol& tol) {
  if (e.m_baseCurve == nullptr) return ZaGePoint2d::kOrigin;
  // A circle offset inward by its radius shrinks to its centre, which therefore serves as the end
  // point of a dead edge.
  if (e.m_baseCurve->type() == ZaGe::kCircArc2d) return static_cast<const ZaGeCircArc2d*>(e.m_baseCurve)->center();
  if (e.m_baseCurve->type() == ZaGe::kEllipArc2d) {
    const auto* ellipse = static_cast<const ZaGeEllipArc2d*>(e.m_baseCurve);
    if (ellipse->isCircular(tol)) return ellipse->center();
  }
  return ZaGePoint2d::kOrigin;
}

struct Joiner {
  OffsetEdgeChain& chain;

  OffsetEdge& at(size_t i) const { return *chain.m_offsetEdges[i]; }

  std::unique_ptr<OffsetEdge> connector(std::shared_ptr<OffsetGeom> geom, double lo, double hi, const OffsetEdge& e1,
                                        const OffsetEdge& e2) const {
    auto c = std::make_unique<OffsetEdge>();
    c->m_geom = std::move(geom);
    c->m_lo = lo;
    c->m_hi = hi;
    // One backward neighbour is enough to mark the connector, and removeExtraEdges then drops it.
    // No base curve is set, so isNormalChanged is false for connectors.
    c->m_backward = e1.m_backward || e2.m_backward;
    c->m_connector = true;
    c->m_connected = true;
    c->m_source = chain.m_sources++;
    return c;
  }

  // The arc of radius |distance| around the input corner from the end of
  // e1 to the start of e2, turning the way the edges run.
  bool connectingArc(const OffsetEdge& e1, const OffsetEdge& e2, std::shared_ptr<OffsetGeom>& arc, double& a0,
                     double& a1) const {
    const ZaGePoint2d p = e1.m_alive ? e1.point(1) : deadPoint(e1, chain.m_tol);
    const ZaGePoint2d q = e2.m_alive ? e2.point(0) : deadPoint(e2, chain.m_tol);
    // Tells whether the edge runs the way it should at the corner. The arc's tangent must agree
    // with the edge's if so and oppose it if not. A dead edge has no shape to ask, so its
    // m_backward flag and the base derivative stand in.
    const bool s1 = e1.m_alive ? !e1.isNormalChanged(e1.m_hi) : !e1.m_backward;
    const bool s2 = e2.m_alive ? !e2.isNormalChanged(e2.m_lo) : !e2.m_backward;
    ZaGeVector2d b1, b2;
    const ZaGePoint2d c1 = e1.basePoint(1, b1), c2 = e2.basePoint(0, b2);
    arc = std::make_shared<OffsetGeom>();
    arc->kind = OffsetGeom::kArc;
    // The two base ends may differ slightly, so the centre is put halfway between them.
    arc->c = ZaGePoint2d((c1.x + c2.x) / 2, (c1.y + c2.y) / 2);
    arc->r = std::fabs(chain.m_offsetDist);
    if (!(arc->r > 0)) return false;
    const ZaGeVector2d d1 = e1.m_alive ? e1.tangent(1) : b1;
    const ZaGeVector2d d2 = e2.m_alive ? e2.tangent(0) : b2;
    const bool same = p.isEqualTo(q, chain.m_tol);
    // Counter-clockwise is tried first, and clockwise is taken without a further check if a
    // tangent disagrees. Around the origin with distance 1, an edge going right that ends at (0,
    // 1) and one going down from (1, 0) fail the first pass and get a clockwise quarter turn. The
    // angles are recomputed because the y axis flips.
    for (int pass = 0; pass < 2; ++pass) {
      a0 = arc->paramOf(p, 0.0);
      // For coinciding ends, rounding could put a1 just below a0, and the next line would make
      // that a full turn.
      a1 = same ? a0 : arc->paramOf(q, a0);
      if (a1 < a0) a1 += 2 * kPi;
      if (a1 > a0 + 2 * kPi) a1 -= 2 * kPi;
      const bool ok1 = (unit(arc->deriv(a0)).dotProduct(d1) > 0) == s1;
      const bool ok2 = (unit(arc->deriv(a1)).dotProduct(d2) > 0) == s2;
      if (pass == 1 || (ok1 && ok2)) break;
      arc->cw = true;
    }
    return true;
  }

  bool fillet(size_t i) {
    OffsetEdge& e1 = at(i);
    OffsetEdge& e2 = *chain.nextEdge(i);
    std::shared_ptr<OffsetGeom> arc;
    double a0 = 0, a1 = 0;
    if (!connectingArc(e1, e2, arc, a0, a1)) return false;
    e1.m_connected = true;
    // A zero sweep needs no connector; the edges already count as connected.
    if (a1 - a0 > 0) chain.insertConnector(i, connector(arc, a0, a1, e1, e2));
    return true;
  }

  bool byLine(size_t i) {
    OffsetEdge& e1 = at(i);
    OffsetEdge& e2 = *chain.nextEdge(i);
    const ZaGePoint2d p = e1.m_alive ? e1.point(1) : ZaGePoint2d::kOrigin;
    const ZaGePoint2d q = e2.m_alive ? e2.point(0) : ZaGePoint2d::kOrigin;
    e1.m_connected = true;
    if (p.isEqualTo(q, chain.m_tol)) return true;
    auto line = std::make_shared<OffsetGeom>();
    line->p0 = p;
    line->dir = q - p;
    chain.insertConnector(i, connector(line, 0, 1, e1, e2));
    return true;
  }

  bool gaplessLines(size_t i) {
    OffsetEdge& e1 = at(i);
    OffsetEdge& e2 = *chain.nextEdge(i);
    const OffsetGeom& g1 = *e1.m_geom;
    const OffsetGeom& g2 = *e2.m_geom;
    const double cross = g1.dir.crossProduct(g2.dir);
    // Divided by both lengths the cross product is the sine of the angle, so the test does not
    // depend on how the directions are scaled. Nearly parallel lines have no stable crossing.
    if (std::fabs(cross) <= chain.m_geomTol.equalVector() * g1.dir.length() * g2.dir.length()) return fillet(i);
    const ZaGeVector2d w = g2.p0 - g1.p0;
    // Solves p1 + t1 d1 = p2 + t2 d2. Lines from (0, 1) along (1, 0) and from (9, 0) along (0, 1)
    // have cross = 1 and w = (9, -1), so t1 = 9 and t2 = 1, which is the point (9, 1) on both.
    const double t1 = w.crossProduct(g2.dir) / cross, t2 = w.crossProduct(g1.dir) / cross;
    // Trimming to a crossing before the start of e1 or past the end of e2 would turn a range
    // inside out, so a straight link is used instead.
    if (e1.m_lo > t1 - 1e-12 || t2 + 1e-12 > e2.m_hi) return byLine(i);
    e1.m_hi = t1;
    e2.m_lo = t2;
    e1.m_connected = true;
    return true;
  }

  // Meeting points of the full line or circle of two shapes.
  static std::vector<ZaGePoint2d> meet(const OffsetGeom& a, const OffsetGeom& b) {
    std::vector<ZaGePoint2d> out;
    if (a.kind == OffsetGeom::kLine && b.kind == OffsetGeom::kLine) {
      const double cross = a.dir.crossProduct(b.dir);
      if (cross != 0) out.push_back(a.p0 + a.dir * ((b.p0 - a.p0).crossProduct(b.dir) / cross));
      return out;
    }
    if (a.kind == OffsetGeom::kArc && b.kind == OffsetGeom::kLine) return meet(b, a);
    if (a.kind == OffsetGeom::kLine) {
      const ZaGeVector2d u = unit(a.dir);
      const double along = (b.c - a.p0).dotProduct(u);
      const ZaGePoint2d foot = a.p0 + u * along;
      const double h2 = b.r * b.r - foot.distanceTo(b.c) * foot.distanceTo(b.c);
      // The line misses the circle. With r = 5 and the centre 3 away from the line, h is 4; a
      // touching line gives the same point twice.
      if (h2 < 0) return out;
      const double h = std::sqrt(h2);
      out.push_back(foot - u * h);
      out.push_back(foot + u * h);
      return out;
    }
    const ZaGeVector2d v = b.c - a.c;
    const double d = v.length();
    // Concentric circles, circles too far apart and one inside the other have no meeting point.
    if (!(d > 0) || d > a.r + b.r || d < std::fabs(a.r - b.r)) return out;
    const double along = (a.r * a.r - b.r * b.r + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, a.r * a.r - along * along));
    const ZaGeVector2d u = v / d;
    const ZaGePoint2d m = a.c + u * along;
    out.push_back(m + u.perpVector() * h);
    out.push_back(m - u.perpVector() * h);
    return out;
  }

  // Holds for lines and arcs; withNext sends cubic edges to the fillet before extend can be
  // reached.
  static double spanLength(const OffsetGeom& g, double from, double to) {
    return (g.kind == OffsetGeom::kArc ? g.r : g.dir.length()) * std::fabs(to - from);
  }

  // Extends (or trims) the end of e1 and the start of e2 to the meeting
  // point of their shapes nearest the gap that turns the way the input does.
  bool extend(OffsetEdge& e1, OffsetEdge& e2, double length, bool turnsLeft) const {
    const ZaGePoint2d end1 = e1.point(1), start2 = e2.point(0);
    const ZaGePoint2d gap((end1.x + start2.x) / 2, (end1.y + start2.y) / 2);
    bool found = false;
    double best = 0, bestT1 = 0, bestT2 = 0;
    for (const ZaGePoint2d& x : meet(*e1.m_geom, *e2.m_geom)) {
      double t1 = e1.m_geom->paramOf(x, e1.m_hi), t2 = e2.m_geom->paramOf(x, e2.m_lo);
      // Brings t1 into the turn after the start of e1, so the arc can grow forward: on [0, 1] a
      // meeting at -0.5 becomes 5.78. The arc of e2 is treated likewise, backward from its end.
      if (e1.m_geom->kind == OffsetGeom::kArc) {
        while (t1 <= e1.m_lo) t1 += 2 * kPi;
        while (t1 > e1.m_lo + 2 * kPi) t1 -= 2 * kPi;
      }
      if (e2.m_geom->kind == OffsetGeom::kArc) {
        while (t2 >= e2.m_hi) t2 -= 2 * kPi;
        while (t2 < e2.m_hi - 2 * kPi) t2 += 2 * kPi;
      }
      if (t1 <= e1.m_lo || t2 >= e2.m_hi) continue;
      // The limit applies to growth; trimming back may be of any size.
      if (t1 > e1.m_hi && spanLength(*e1.m_geom, e1.m_hi, t1) > length) continue;
      if (t2 < e2.m_lo && spanLength(*e2.m_geom, t2, e2.m_lo) > length) continue;
      const double turn = signedAngle(e1.m_geom->deriv(t1), e2.m_geom->deriv(t2));
      // A line usually meets a circle twice, and the turn at the meeting point rules out the
      // crossing that bends against the input.
      if ((turn > 0) != turnsLeft) continue;
      const double score = x.distanceTo(gap);
      if (!found || score < best) {
        found = true;
        best = score;
        bestT1 = t1;
        bestT2 = t2;
      }
    }
    if (!found) return false;
    // The edges are written after the search, so a failed call leaves both as they were.
    e1.m_hi = bestT1;
    e2.m_lo = bestT2;
    e1.m_connected = true;
    return true;
  }

  bool chamfer(size_t i, double length, bool turnsLeft) {
    OffsetEdge& e1 = at(i);
    OffsetEdge& e2 = *chain.nextEdge(i);
    std::shared_ptr<OffsetGeom> arc;
    double a0 = 0, a1 = 0;
    if (!connectingArc(e1, e2, arc, a0, a1)) return false;
    auto line = std::make_shared<OffsetGeom>();
    // The chamfer line touches the fillet arc at its middle. At a right-angled corner with
    // distance 1, the two extend calls change its range from [0, 1] to about [-0.414, 0.414].
    line->p0 = arc->eval((a0 + a1) / 2);
    line->dir = arc->deriv((a0 + a1) / 2);
    auto c = connector(line, 0, 1, e1, e2);
    const double saved1 = e1.m_hi, saved2 = e2.m_lo;
    if (!extend(e1, *c, length, turnsLeft) || !extend(*c, e2, length, turnsLeft)) {
      // The first extend may have moved e1 before the second failed, and the fillet that follows
      // needs the original ends.
      e1.m_hi = saved1;
      e2.m_lo = saved2;
      e1.m_connected = false;
      return false;
    }
    chain.insertConnector(i, std::move(c));
    return true;
  }

  // Whether the input has a corner between e1 and e2; on the outer side of
  // the turn the offsets leave a gap, on the inner side they cross.
  bool makingGap(const OffsetEdge& e1, const OffsetEdge& e2, bool& isGap, double& absAngle, bool& turnsLeft) const {
    ZaGeVector2d k1, k2;
    e1.basePoint(1, k1);
    e2.basePoint(0, k2);
    if (e1.m_baseReversed) k1 = -k1;
    if (e2.m_baseReversed) k2 = -k2;
    const double a = signedAngle(k1, k2);
    absAngle = std::fabs(a);
    const double tau = chain.m_geomTol.equalVector();
    // A smooth continuation or a full reversal has no usable turn direction, so it does not count
    // as a corner.
    if (absAngle < tau || std::fabs(absAngle - kPi) < tau) return false;
    turnsLeft = a > 0;
    const bool offsetLeft = chain.m_isPositiveDirectionLeft ? chain.m_offsetDist > 0 : chain.m_offsetDist < 0;
    // An offset to the left opens a gap at a right turn and overlaps itself at a left turn.
    isGap = turnsLeft != offsetLeft;
    return true;
  }

  bool withNext(size_t i, ZaGe::OffsetCrvExtType type, double minAngle) {
    OffsetEdge& e1 = at(i);
    OffsetEdge& e2 = *chain.nextEdge(i);
    // Must come first, because a dead edge has no geometry for the tests below.
    if (!e1.m_alive || !e2.m_alive) {
      fillet(i);
      return true;
    }
    if (e1.point(1).isEqualTo(e2.point(0), chain.m_tol)) {
      e1.m_connected = true;
      return true;
    }
    bool isGap = false, turnsLeft = false;
    double absAngle = 0;
    const bool corner = makingGap(e1, e2, isGap, absAngle, turnsLeft);
    const bool bothLines = e1.m_geom->kind == OffsetGeom::kLine && e2.m_geom->kind == OffsetGeom::kLine;
    if (!corner) return fillet(i);
    // Two lines can be cut at their crossing directly. Other overlaps get a straight link, and the
    // loop it leaves is for the trimming stage.
    if (!isGap) return bothLines ? gaplessLines(i) : byLine(i);
    const double theta = kPi - absAngle;
    if (e1.m_geom->kind == OffsetGeom::kCubic || e2.m_geom->kind == OffsetGeom::kCubic) return fillet(i);
    if (type == ZaGe::kFillet) return fillet(i);
    const double diag = chain.m_extMin.distanceTo(chain.m_extMax);
    double length = diag;
    if (bothLines) {
      if (minAngle > theta) return fillet(i);
      // Each line has to grow by distance / tan(theta / 2), for instance 2 at a right angle with
      // distance 2; the diagonal of the extents is added as slack.
      length = std::fabs(chain.m_offsetDist / std::tan(0.5 * theta)) + diag;
    }
    if (type == ZaGe::kExtend) return extend(e1, e2, length, turnsLeft) || fillet(i);
    if (type == ZaGe::kChamfer) return chamfer(i, length, turnsLeft) || fillet(i);
    e1.m_connected = true;  // other types leave the gap open
    return true;
  }
};

}  // namespace ZaGeOffsetJoinDetail

bool zaGeOffsetConnectEdges(OffsetEdgeChain& chain, ZaGe::OffsetCrvExtType type, double minAngle) {
  ZaGeOffsetJoinDetail::Joiner joiner{chain};
  // The size is read anew each round because connectors are inserted during the walk; they are
  // marked connected and so are passed over.
  for (size_t i = 0; i < chain.m_offsetEdges.size(); ++i) {
    if (chain.m_offsetEdges[i]->m_connected) continue;
    if (!joiner.withNext(i, type, minAngle)) return false;
  }
  return true;
}

}  // namespace ZaGeCurveChainOffsetBuilder2dNamespace
