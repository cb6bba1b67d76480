// Loops builder: bridging curves across gaps that lengthened ends do not
// close. Straight segments and connective arcs run from a curve end to the
// other curve of a close pair; each is kept only when it stays within the
// gap tolerance of the two curves it joins.
#include <cmath>

#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "hatch/ZaGeLoopsBuilderImpl.h"
#include "geometry/basics/ZaGeVector2d.h"

namespace ZaGeLoopsBuilderNamespace {

namespace {
constexpr double kLbbMaxAngle = 0.174533;  // just above ten degrees
constexpr double kLbbPi = 3.141592653589793;
constexpr double kLbbTwoPi = 6.283185307179586;

/// Where kept bridges go.
struct LbbSink {
  // Point tolerance. Lengths and gaps below it count as closed, so no bridge is tried across them.
  double e;
  // Gap tolerance: the farthest a bridge sample may lie from both joined curves at once.
  double g;
  OwnedCurves& owned;
  std::vector<CurveWithInfo>& flat;
};

// An unbounded side never rejects, and the interval's own tolerance is allowed past a bound. A
// value accepted here can therefore lie slightly outside, which is why callers clamp before
// evaluating.
bool lbbInside(double t, const ZaGeInterval& i) {
  if (i.isBoundedBelow() && t < i.lowerBound() - i.tolerance()) return false;
  return !(i.isBoundedAbove() && t > i.upperBound() + i.tolerance());
}

double lbbClamp(double t, const ZaGeInterval& i) {
  if (i.isBoundedBelow() && t < i.lowerBound()) t = i.lowerBound();
  if (i.isBoundedAbove() && t > i.upperBound()) t = i.upperBound();
  return t;
}

/// The parameter of `p` on an arc moved into the arc's interval by a turn;
/// false when it still lies outside.
bool lbbArcParam(const ZaGeCircArc2d* arc, const ZaGePoint2d& p, double& t) {
  // The caller's point was computed on the full circle, so it may miss the arc. The turn has to
  // come before the test, because paramOf may answer one period away from the arc's interval.
  const ZaGeInterval i = curveInterval(arc);
  t = arc->paramOf(p);
  moveToPeriodicInterval(t, i);
  if (!lbbInside(t, i)) return false;
  t = lbbClamp(t, i);
  return true;
}

// Hands back the point through p and the first derivative as the result. A curve that yields no
// derivative gives a default vector.
ZaGeVector2d lbbDeriv(const ZaGeCurve2d* c, double t, ZaGePoint2d& p) {
  ZaGeVector2dArray d;
  p = c->evalPoint(t, 1, d);
  return d.isEmpty() ? ZaGeVector2d() : d[0];
}

/// Keeps `bridge` when it stays close to `c1` and `c2`, deletes it otherwise.
void lbbOffer(ZaGeCurve2d* bridge, const ZaGeCurve2d* c1, const ZaGeCurve2d* c2, LbbSink& s) {
  // createConnectiveArc answers null when no arc exists, so callers may pass its result straight
  // in.
  if (bridge == nullptr) return;
  if (!isAuxiliaryCurveClose(c1, c2, bridge, s.g)) {
    delete bridge;
    return;
  }
  s.owned.insert(bridge);
  // A bridge has no source curve and index -1. The contour code therefore treats it as a curve of
  // its own and does not join it with neighbours by parameter.
  s.flat.push_back({bridge, nullptr, -1});
}

bool lbbOfferKept(ZaGeCurve2d* bridge, const ZaGeCurve2d* c1, const ZaGeCurve2d* c2, LbbSink& s) {
  if (bridge == nullptr) return false;
  // lbbOffer either deletes the bridge or appends it, so growth of the list is the sign that it
  // was kept. The pointer must not be used after a refusal.
  const std::size_t before = s.flat.size();
  lbbOffer(bridge, c1, c2, s);
  return s.flat.size() > before;
}

void lbbSegmentToLine(const ZaGePoint2d& p, const ZaGeVector2d& d, const ZaGePoint2d& q1, const ZaGePoint2d& q2,
                      const ZaGeCurve2d* c1, const ZaGeCurve2d* c2, LbbSink& s) {
  const double a1 = (q1 - p).angleTo(d);
  const double a2 = (q2 - p).angleTo(d);
  if (!(a1 < kLbbMaxAngle)) return;
  lbbOffer(new ZaGeLineSeg2d(p, a2 <= a1 ? q2 : q1), c1, c2, s);
}

/// From one end of the segment to the arc point where a line from that end
/// touches the arc's circle, when that line runs along the segment.
void lbbSegmentEndToArc(const ZaGeLineSeg2d* seg, const ZaGeCircArc2d* arc, bool atStart, LbbSink& s) {
  const ZaGeInterval is = curveInterval(seg);
  ZaGePoint2d p;
  ZaGeVector2d d = lbbDeriv(seg, atStart ? is.lowerBound() : is.upperBound(), p);
  // The derivative at the start points into the segment; negated, it points out, as it already
  // does at the upper end.
  if (atStart) d = -d;
  const ZaGePoint2d c = arc->center();
  const double r = arc->radius(), rho = p.distanceTo(c);
  // A point inside the circle has no tangent line to it. This also keeps r / rho at or below 1, as
  // acos needs.
  if (rho < r + s.e) return;
  const ZaGeInterval ia = curveInterval(arc);
  // Seen from the centre, the two touching points lie beta to either side of the direction to p.
  // With r = 3 and rho = 5, beta = acos(0.6), about 0.927, and the tangent is 4 long.
  const double tp = arc->paramOf(p), beta = std::acos(r / rho);
  ZaGeVector2d best;
  // Stays huge when neither touching point lies on the arc, so the last test then offers nothing.
  double bestDelta = 1e300;
  for (double t : {tp - beta, tp + beta}) {
    moveToPeriodicInterval(t, ia);
    if (!lbbInside(t, ia)) continue;
    const ZaGeVector2d v = arc->evalPoint(lbbClamp(t, ia)) - p;
    if (v.length() < s.e) continue;
    double delta = v.angleTo(d);
    // Only the line matters here, not which way it runs: 175 degrees counts as 5.
    if (delta > kLbbPi / 2.0) delta = kLbbPi - delta;
    if (delta < bestDelta) bestDelta = delta, best = v;
  }
  if (bestDelta < kLbbMaxAngle) lbbOffer(new ZaGeLineSeg2d(p, p + best), seg, arc, s);
}

/// From one end of the arc by a connective arc to the segment.
void lbbArcEndToSegment(const ZaGeLineSeg2d* seg, const ZaGeCircArc2d* arc, bool atLower, LbbSink& s) {
  const ZaGeInterval ia = curveInterval(arc);
  ZaGePoint2d p;
  ZaGeVector2d d = lbbDeriv(arc, atLower ? ia.lowerBound() : ia.upperBound(), p);
  if (atLower) d = -d;
  const ZaGePoint2d r = arc->evalPoint(atLower ? ia.upperBound() : ia.lowerBound());
  const ZaGePoint2d s0 = seg->startPoint();
  const ZaGeVector2d l = seg->endPoint() - s0;
  if (!(l.lengthSqrd() > 0.0)) return;
  // The perpendicular foot of p on the segment's infinite line. It may lie beyond the segment's
  // ends; the touching point is tested against the interval further down.
  const ZaGePoint2d foot = s0 + l * (-(s0 - p).dotProduct(l) / l.lengthSqrd());
  const ZaGeVector2d w = foot - p;
  if (w.length() < s.e) return;
  const double sigma = std::sin(d.angleTo(w));
  if (sigma + 1.0 < 1e-10) return;
  // Radius of the circle through p, tangent to the arc there, that also touches the line. With the
  // arc's centre on the foot's side, its centre lies rho * sigma nearer the line than p and rho
  // away from it, so |w| = rho * sigma + rho. For |w| = 3 and sigma = 0.5, rho is 2.
  const double rho = w.length() / (sigma + 1.0);
  // The first step goes from p to the new circle's centre, the second from there straight to the
  // line, which gives the touching point.
  const ZaGePoint2d m0 = p + (arc->center() - p).normal() * rho + w.normal() * rho;
  const ZaGeInterval is = curveInterval(seg);
  const double tau = seg->paramOf(m0);
  if (!lbbInside(tau, is)) return;
  const ZaGePoint2d m = seg->evalPoint(lbbClamp(tau, is));
  if (!((m - r).lengthSqrd() < s.g)) return;
  // The segment goes first on purpose to know: isAuxiliaryCurveClose compares radius and centre
  // only when its first curve is an arc, so here just the sampled distances decide.
  lbbOffer(createConnectiveArc(p, d, m), seg, arc, s);
}

// The four attempts are independent, so one pair can keep several bridges.
void lbbSegmentAndArc(const ZaGeLineSeg2d* seg, const ZaGeCircArc2d* arc, LbbSink& s) {
  lbbSegmentEndToArc(seg, arc, true, s);
  lbbSegmentEndToArc(seg, arc, false, s);
  lbbArcEndToSegment(seg, arc, true, s);
  lbbArcEndToSegment(seg, arc, false, s);
}

/// The closest points of two circles within the gap, joined by connective
/// arcs leaving the first arc both ways.
void lbbArcsClosest(const ZaGeCircArc2d* a, const ZaGeCircArc2d* b, LbbSink& s) {
  const ZaGePoint2d ca = a->center(), cb = b->center();
  const double ra = a->radius(), rb = b->radius();
  const ZaGeVector2d v = cb - ca;
  const double d = v.length();
  // Concentric circles have no direction between their centres, and dividing by d would fail.
  if (d < ZaGeContext::gTol.equalPoint()) return;
  const ZaGeVector2d n = v / d;
  ZaGePoint2d pa, pb;
  if (d > ra + rb + s.e) {
    if (d - ra - rb > s.g) return;
    pa = ca - n * ra;  // across a's circle: the bridge runs around a to b
    // These two points are 2 * ra + gap apart and become the ends of a half circle. With both
    // radii 1 and a gap of 0.1, the bridge has radius 1.05 and its centre is 0.05 from a's, which
    // is the g / 2 allowed by isAuxiliaryCurveClose when g is 0.1.
    pb = cb - n * rb;
  } else {
    const bool bBig = ra <= rb;
    const double big = bBig ? rb : ra, small = bBig ? ra : rb;
    const ZaGePoint2d cBig = bBig ? cb : ca, cSmall = bBig ? ca : cb;
    const ZaGeVector2d m = (cSmall - cBig).normal();
    // Width between the circles where the small one comes nearest to the big one from inside.
    // Radii 5 and 2 with centres 2.9 apart give 0.1. Circles that cross give a negative value and
    // leave at the next test.
    const double gap = big - d - small;
    if (gap > s.g || gap < s.e) return;
    // The far side of the small circle and the near side of the big one, so the bridge runs round
    // the small circle. In the example above they lie at 0.9 and 5 from the big centre, a diameter
    // of 4.1.
    const ZaGePoint2d onSmall = cSmall - m * small, onBig = cBig + m * big;
    pa = bBig ? onSmall : onBig;
    pb = bBig ? onBig : onSmall;
  }
  double ta = 0.0, tb = 0.0;
  // The points were found on full circles; both must also lie on the arcs themselves.
  if (!lbbArcParam(a, pa, ta) || !lbbArcParam(b, pb, tb)) return;
  ZaGePoint2d qa;
  const ZaGeVector2d da = lbbDeriv(a, ta, qa);
  const ZaGePoint2d qb = b->evalPoint(tb);
  // The tangent at qa is square to the line of centres, so d and -d give the two half circles on
  // either side of it. Each is offered by itself.
  lbbOffer(createConnectiveArc(qa, da, qb), a, b, s);
  lbbOffer(createConnectiveArc(qa, -da, qb), a, b, s);
}

/// Connective arcs from the end of `x` at `atLower` to an end of `y`, tried
/// when the arc along x's own circle found nothing.
void lbbArcEndFallback(const ZaGeCircArc2d* x, const ZaGeCircArc2d* y, bool atLower, const ZaGePoint2d& p,
                       const ZaGeVector2d& d, LbbSink& s) {
  const ZaGeInterval ix = curveInterval(x), iy = curveInterval(y);
  const ZaGePoint2d r = x->evalPoint(atLower ? ix.upperBound() : ix.lowerBound());
  for (double t : {iy.lowerBound(), iy.upperBound()}) {
    const ZaGePoint2d qk = y->evalPoint(t);
    // Only an end of y near the far end of x qualifies, since the bridge sets out from p along x
    // and has to follow it to there.
    if ((r - qk).lengthSqrd() < s.g * s.g) lbbOffer(createConnectiveArc(p, d, qk), x, y, s);
  }
}

/// The point of `y`'s circle where a circle through `p` tangent to `d` and
/// centred on the line from p to x's centre meets it; false when none.
bool lbbArcEndTarget(const ZaGeCircArc2d* x, const ZaGeCircArc2d* y, const ZaGePoint2d& p, ZaGePoint2d& target,
                     double e) {
  const ZaGeVector2d w = x->center() - p;
  if (w.lengthSqrd() < e * e) return false;
  const ZaGeVector2d u = w.normal();
  const ZaGePoint2d cy = y->center();
  const double ry = y->radius();
  const ZaGeVector2d q = p - cy;
  // The wanted circle has radius sv and centre p + u * sv, and touches y's circle from outside: |q
  // + u * sv| = ry + sv. Squaring removes sv squared and leaves sv * k = ry * ry - |q|^2. With y
  // the unit circle at the origin, p = (5, 0) and u = (-1, 0), k is -12 and sv is 2, touching at
  // (1, 0).
  const double k = 2.0 * (q.dotProduct(u) - ry);
  if (std::fabs(k / 2.0) < e) return false;
  const double sv = (ry * ry - q.lengthSqrd()) / k;
  // A negative value would put the centre on the side of p away from x's centre.
  if (sv < e) return false;
  const ZaGeVector2d mv = (p + u * sv) - cy;
  if (mv.lengthSqrd() < e * e) return false;
  double t = 0.0;
  if (!lbbArcParam(y, cy + mv.normal() * ry, t)) return false;
  target = y->evalPoint(t);
  return true;
}

void lbbArcEndToArc(const ZaGeCircArc2d* x, const ZaGeCircArc2d* y, bool atLower, LbbSink& s) {
  const ZaGeInterval ix = curveInterval(x);
  ZaGePoint2d p;
  ZaGeVector2d d = lbbDeriv(x, atLower ? ix.lowerBound() : ix.upperBound(), p);
  // From either end, d points into x, so the bridge starts alongside x itself.
  if (!atLower) d = -d;
  ZaGePoint2d target;
  // The fallback also runs when a target was found but its arc could not be built or was refused
  // as too far away.
  if (lbbArcEndTarget(x, y, p, target, s.e) && lbbOfferKept(createConnectiveArc(p, d, target), x, y, s)) return;
  lbbArcEndFallback(x, y, atLower, p, d, s);
}

void lbbArcs(const ZaGeCircArc2d* a, const ZaGeCircArc2d* b, LbbSink& s) {
  lbbArcsClosest(a, b, s);
  // Both orders are needed because the end tests treat x and y differently. x is also passed on as
  // the first curve, so a bridge is compared with the circle it follows.
  for (int side = 0; side < 2; ++side) {
    const ZaGeCircArc2d* x = side == 0 ? a : b;
    const ZaGeCircArc2d* y = side == 0 ? b : a;
    lbbArcEndToArc(x, y, true, s);
    lbbArcEndToArc(x, y, false, s);
  }
}

void lbbSegments(const ZaGeLineSeg2d* a, const ZaGeLineSeg2d* b, LbbSink& s) {
  ZaGePoint2d a0, a1, b0, b1;
  const ZaGeInterval ia = curveInterval(a), ib = curveInterval(b);
  const ZaGeVector2d da0 = lbbDeriv(a, ia.lowerBound(), a0), da1 = lbbDeriv(a, ia.upperBound(), a1);
  const ZaGeVector2d db0 = lbbDeriv(b, ib.lowerBound(), b0), db1 = lbbDeriv(b, ib.upperBound(), b1);
  // Start derivatives are negated so that the direction leaves the segment at both of its ends.
  lbbSegmentToLine(a0, -da0, b0, b1, a, b, s);
  lbbSegmentToLine(a1, da1, b0, b1, a, b, s);
  lbbSegmentToLine(b0, -db0, a0, a1, a, b, s);
  lbbSegmentToLine(b1, db1, a0, a1, a, b, s);
}

/// Bridges from working curve `a` to one piece of record b's curve.
void lbbPair(const ZaGeCurve2d* a, const ZaGeCurve2d* b, LbbSink& s) {
  // Pairs with a curve of some other type get no bridge. A mixed pair is always handed on with the
  // segment first.
  const bool aSeg = a->type() == ZaGe::kLineSeg2d, bSeg = b->type() == ZaGe::kLineSeg2d;
  const bool aArc = a->type() == ZaGe::kCircArc2d, bArc = b->type() == ZaGe::kCircArc2d;
  if (aSeg && bSeg) lbbSegments(static_cast<const ZaGeLineSeg2d*>(a), static_cast<const ZaGeLineSeg2d*>(b), s);
  if (aSeg && bArc) lbbSegmentAndArc(static_cast<const ZaGeLineSeg2d*>(a), static_cast<const ZaGeCircArc2d*>(b), s);
  if (aArc && bSeg) lbbSegmentAndArc(static_cast<const ZaGeLineSeg2d*>(b), static_cast<const ZaGeCircArc2d*>(a), s);
  if (aArc && bArc) lbbArcs(static_cast<const ZaGeCircArc2d*>(a), static_cast<const ZaGeCircArc2d*>(b), s);
}

/// Whether two boxes lie more than `g` apart, so their curves do too.
bool lbbBoxesApart(const ZaGeExtents2d& a, const ZaGeExtents2d& b, double g) {
  return a.minPoint().x > b.maxPoint().x + g || b.minPoint().x > a.maxPoint().x + g ||
         a.minPoint().y > b.maxPoint().y + g || b.minPoint().y > a.maxPoint().y + g;
}

void lbbPass(const CurveWithInfo& ra, const CurveWithInfo& rb, const std::vector<CurveWithInfo>& piecesB,
             LbbSink& s) {
  const ZaGeInterval working = curveInterval(rb.sourceCurve);
  for (const CurveWithInfo& piece : piecesB) {
    ZaGeInterval common;
    // A piece that meets the working interval in a single point has no length to bridge to and is
    // skipped.
    if (!curveInterval(piece.curve).intersectWith(working, common) || !common.isBounded() || !(common.length() > 0.0))
      continue;
    ZaGeCurve2d* b = copyWithInterval(piece.curve, common.lowerBound(), common.upperBound());
    lbbPair(ra.sourceCurve, b, s);
    // The copy can go at once: bridges are built from points and hold no reference to it.
    delete b;
  }
}
}  // namespace

// Moves by one turn at most, and the second test can undo the first. On [3, 4], -3 becomes about
// 3.283; on [0, 1], -0.5 becomes 5.783 and then -0.5 again. Callers must still test the result.
void moveToPeriodicInterval(double& t, const ZaGeInterval& i) {
  if (t < i.lowerBound() - i.tolerance()) t += kLbbTwoPi;
  if (t > i.upperBound() + i.tolerance()) t -= kLbbTwoPi;
}

ZaGeCurve2d* createConnectiveArc(const ZaGePoint2d& p, const ZaGeVector2d& d, const ZaGePoint2d& q) {
  const ZaGeVector2d chord = q - p;
  const double e = ZaGeContext::gTol.equalPoint();
  if (chord.length() < e || d.length() < e) return nullptr;
  // The arc sweeps twice this angle, and its bulge is the tangent of a quarter of the sweep. From
  // (0, 0) along (1, 0) to (1, 1) the angle is pi / 4, the sweep pi / 2 and the bulge about 0.414.
  const double half = std::atan2(d.crossProduct(chord), d.dotProduct(chord));  // tangent-chord angle
  // At zero the arc would be a straight line; at pi the end lies straight behind and the bulge has
  // no finite value.
  if (std::fabs(half) < 1e-12 || std::fabs(std::fabs(half) - kLbbPi) < 1e-12) return nullptr;
  return new ZaGeCircArc2d(p, q, std::tan(half / 2.0));
}

bool isAuxiliaryCurveClose(const ZaGeCurve2d* c1, const ZaGeCurve2d* c2, const ZaGeCurve2d* bridge, double g) {
  const ZaGeInterval i = curveInterval(bridge);
  const double step = i.length() * 0.0625;
  // Seventeen samples, both ends included. One fails only when it is far from both curves, so a
  // bridge may leave the first and arrive at the second.
  for (int k = 0; k <= 16; ++k) {
    const ZaGePoint2d p = bridge->evalPoint(i.lowerBound() + k * step);
    if (c1->distanceTo(p) > g && c2->distanceTo(p) > g) return false;
  }
  if (c1->type() != ZaGe::kCircArc2d || bridge->type() != ZaGe::kCircArc2d) return true;
  const auto* a = static_cast<const ZaGeCircArc2d*>(c1);
  const auto* b = static_cast<const ZaGeCircArc2d*>(bridge);
  // Nearness of samples is not enough between arcs: the bridge must also have nearly the same
  // circle as c1.
  if (std::fabs(a->radius() - b->radius()) > g) return false;
  return a->center().isEqualTo(b->center(), ZaGeTol(g / 2.0));
}

void addAuxiliaryConnections(const std::vector<CurveWithInfo>& records, const std::vector<CurveWithInfo>& pieces,
                             const SplitInfo& info, double e, double g, OwnedCurves& owned,
                             std::vector<CurveWithInfo>& flat) {
  LbbSink sink{e, g, owned, flat};
  const int n = int(records.size());
  // The pieces of record r lie together from firstPiece[r] up to firstPiece[r + 1], so that table
  // needs one entry more than there are records.
  auto piecesOf = [&](int r) {
    return std::vector<CurveWithInfo>(pieces.begin() + std::ptrdiff_t(info.firstPiece[r]),
                                      pieces.begin() + std::ptrdiff_t(info.firstPiece[r + 1]));
  };
  std::vector<ZaGeExtents2d> boxes;
  for (const CurveWithInfo& r : records) boxes.push_back(r.curve->getGeomExtents(curveInterval(r.curve)));
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      const CurveWithInfo& ri = records[i];
      const CurveWithInfo& rj = records[j];
      // info.meets is asked with the smaller index first. Curves that already meet need no bridge.
      if (ri.sourceCurve == nullptr || rj.sourceCurve == nullptr || info.meets.count({i, j}) != 0) continue;
      // The box test is the cheap one and can pass boxes that are near on both axes but apart
      // diagonally; the true distance settles those.
      if (lbbBoxesApart(boxes[i], boxes[j], g) || ri.curve->distanceTo(*rj.curve) > g) continue;
      // A pass takes one curve whole and the other in pieces, so the pair is run both ways.
      lbbPass(ri, rj, piecesOf(j), sink);
      lbbPass(rj, ri, piecesOf(i), sink);
    }
  }
}

}  // namespace ZaGeLoopsBuilderNamespace
