// Loops builder: input checks, lengthened curve ends and the cutting of
// every curve where it meets another curve or itself, so that curves meet
// only at their ends.
#include <algorithm>
#include <cmath>

#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/intersect/ZaGeCurveCurveInt2d.h"
#include "geometry/intersect/ZaGeCurveSelfIntersectionDetector.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "hatch/ZaGeLoopsBuilderImpl.h"
#include "geometry/basics/ZaGeVector2d.h"

namespace ZaGeLoopsBuilderNamespace {

namespace {
// A full turn in radians: the margin for opening elliptical arcs and the cap on lengthened arcs.
constexpr double kLbTwoPi = 6.283185307179586;
}

// The null test comes before the type() call. Unbounded lines and rays are refused, since the
// later steps evaluate both ends of a curve's interval. An empty array passes.
bool validateLoopGraphInput(const LoopsBuilder::CurveArray& curves) {
  for (const ZaGeCurve2d* c : curves)
    if (c == nullptr || c->type() == ZaGe::kLine2d || c->type() == ZaGe::kRay2d) return false;
  return true;
}

// Kinds answered with false get tangent segments from getCurvesWithInfo instead; `ellipses`
// carries its `movements` flag.
bool canCurveBeElongated(const ZaGeCurve2d* curve, bool ellipses) {
  switch (curve->type()) {
    case ZaGe::kLineSeg2d:
    case ZaGe::kPolyline2d:
    case ZaGe::kCircArc2d:
      return true;
    case ZaGe::kEllipArc2d:
      return ellipses;
    default:
      return false;
  }
}

ZaGeInterval curveInterval(const ZaGeCurve2d* curve) {
  ZaGeInterval i;
  curve->getInterval(i);
  return i;
}

// The caller owns the copy and must either register it in the owned set or delete it; the source
// curve keeps its interval.
ZaGeCurve2d* copyWithInterval(const ZaGeCurve2d* curve, double lo, double hi) {
  auto* c = static_cast<ZaGeCurve2d*>(curve->copy());
  c->setInterval(ZaGeInterval(lo, hi, 1e-12));
  return c;
}

namespace {
ZaGeCurve2d* lbOwn(ZaGeCurve2d* c, OwnedCurves& owned) {
  owned.insert(c);
  return c;
}

bool lbIsArc(const ZaGeCurve2d* c) { return c->type() == ZaGe::kCircArc2d || c->type() == ZaGe::kEllipArc2d; }

/// The parameter `length` away from `datum`; elliptical arcs are measured
/// on a copy opened by a turn at each end, so the answer may lie past the
/// arc's end.
double lbParamAtLength(const ZaGeCurve2d* curve, double datum, double length, bool forward) {
  const double tol = ZaGeContext::gTol.equalPoint();
  if (curve->type() != ZaGe::kEllipArc2d) return curve->paramAtLength(datum, length, forward, tol);
  const ZaGeInterval i = curveInterval(curve);
  ZaGeCurve2d* wide = copyWithInterval(curve, i.lowerBound() - kLbTwoPi, i.upperBound() + kLbTwoPi);
  const double t = wide->paramAtLength(datum, length, forward, tol);
  // The opened copy is only a measuring aid and was never put in an owned set, so it is deleted
  // here.
  delete wide;
  return t;
}

/// The record of a curve that cannot be lengthened itself, with straight
/// tangent segments of length g before its start and after its end: the
/// curve first, or (the older order) between its two segments.
void lbAddWithTangentSegments(const ZaGeCurve2d* c, int index, double g, bool curveFirst, OwnedCurves& owned,
                              std::vector<CurveWithInfo>& out) {
  const ZaGeInterval i = curveInterval(c);
  ZaGeVector2dArray d;
  const ZaGePoint2d p0 = c->evalPoint(i.lowerBound(), 1, d);
  const ZaGeVector2d d0 = d.isEmpty() ? ZaGeVector2d() : d[0].normal();
  // Emptied so that d[0] below cannot be the derivative left from the start point.
  d.clear();
  const ZaGePoint2d p1 = c->evalPoint(i.upperBound(), 1, d);
  const ZaGeVector2d d1 = d.isEmpty() ? ZaGeVector2d() : d[0].normal();
  if (curveFirst) out.push_back({c, c, index});
  // A unit direction has length 1, so 0.5 separates a usable tangent from a vanishing one. The
  // segment runs into p0: with p0 (0,0), d0 (1,0) and g 0.5 it goes from (-0.5,0) to (0,0). The
  // null source and index -1 mark a record that stands for no input curve.
  if (d0.length() > 0.5) out.push_back({lbOwn(new ZaGeLineSeg2d(p0 - d0 * g, p0), owned), nullptr, -1});
  if (!curveFirst) out.push_back({c, c, index});
  if (d1.length() > 0.5) out.push_back({lbOwn(new ZaGeLineSeg2d(p1, p1 + d1 * g), owned), nullptr, -1});
}

CurveWithInfo lbElongated(const ZaGeCurve2d* c, int index, double g, OwnedCurves& owned) {
  const ZaGeInterval i = curveInterval(c);
  const double lo = i.lowerBound(), hi = i.upperBound();
  double ts = lbParamAtLength(c, lo, g, false), te = lbParamAtLength(c, hi, g, true);
  // The negated comparison also catches NaN. A failed measurement falls back to the curve's own
  // end, so lengthening never shortens it.
  if (!(ts <= lo) || !std::isfinite(ts)) ts = lo;
  if (!(te >= hi) || !std::isfinite(te)) te = hi;
  // An arc must not overlap itself after lengthening. A radius 1 arc from 0 to 6 with g 0.5 would
  // run from -0.5 to 6.5, which is 7 and more than a turn, so it becomes 0 to 6.283.
  if (lbIsArc(c) && te - ts > kLbTwoPi) {
    ts = lo;
    te = lo + kLbTwoPi;
  }
  return {lbOwn(copyWithInterval(c, ts, te), owned), c, index};
}
}  // namespace

std::vector<CurveWithInfo> getCurvesWithInfo(const LoopsBuilder::CurveArray& curves, double g, bool movements,
                                             OwnedCurves& owned) {
  std::vector<CurveWithInfo> out;
  for (int k = 0; k < int(curves.length()); ++k) {
    const ZaGeCurve2d* c = curves[k];
    const double len = c->length(ZaGeContext::gTol.equalPoint());
    // Negated so that a NaN length is skipped too. Skipped curves still use up their k, so a
    // record's index remains the position in the input array.
    if (!(len > 0.0) || !std::isfinite(len)) continue;
    // A closed curve has no free ends to lengthen. The record then points at the caller's own
    // curve, which is not added to `owned`.
    if (g <= 0.0 || c->isClosed(ZaGeContext::gTol)) {
      out.push_back({c, c, k});
    } else if (canCurveBeElongated(c, movements)) {
      out.push_back(lbElongated(c, k, g, owned));
    } else {
      lbAddWithTangentSegments(c, k, g, movements, owned, out);
    }
  }
  return out;
}

namespace {
struct LbBox {
  ZaGeExtents2d ext;
  int index;
};

/// Pairs of records whose boxes overlap within `e`, each pair once (i < j),
/// found by a sweep over the boxes sorted by their left side.
std::vector<std::pair<int, int>> lbOverlappingPairs(const std::vector<CurveWithInfo>& records, double e) {
  std::vector<LbBox> boxes;
  for (int i = 0; i < int(records.size()); ++i)
    boxes.push_back({records[i].curve->getGeomExtents(curveInterval(records[i].curve)), i});
  std::sort(boxes.begin(), boxes.end(),
            [](const LbBox& a, const LbBox& b) { return a.ext.minPoint().x < b.ext.minPoint().x; });
  std::vector<std::pair<int, int>> pairs;
  for (std::size_t a = 0; a < boxes.size(); ++a) {
    for (std::size_t b = a + 1; b < boxes.size(); ++b) {
      // Boxes are sorted by left side, so all later ones start at least as far right and the scan
      // can stop. With a right side at 2 and e 0.1, a box starting at 2.05 is still tested and one
      // at 2.2 ends the loop.
      if (boxes[b].ext.minPoint().x > boxes[a].ext.maxPoint().x + e) break;
      const ZaGeExtents2d& p = boxes[a].ext;
      const ZaGeExtents2d& q = boxes[b].ext;
      if (q.minPoint().y > p.maxPoint().y + e || p.minPoint().y > q.maxPoint().y + e) continue;
      pairs.emplace_back(std::min(boxes[a].index, boxes[b].index), std::max(boxes[a].index, boxes[b].index));
    }
  }
  // Puts the pairs in record order instead of the left-to-right order of the sweep.
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

// Appends raw cut parameters to both lists; lbCleanCuts sorts and filters them later. The result
// is also true for curves that merely touch at their ends, where no cut survives.
bool lbPairSplits(const CurveWithInfo& a, const CurveWithInfo& b, const ZaGeTol& tol, std::vector<double>& pa,
                  std::vector<double>& pb) {
  ZaGeCurveCurveInt2d x(*a.curve, *b.curve, curveInterval(a.curve), curveInterval(b.curve), tol);
  const bool meet = x.numIntPoints() > 0 || x.overlapCount() > 0;
  for (int k = 0; k < x.numIntPoints(); ++k) {
    double s = 0.0, t = 0.0;
    x.getIntParams(k, s, t);
    pa.push_back(s);
    pb.push_back(t);
  }
  // Both bounds of an overlap become cuts, so that the shared stretch can become a piece of its
  // own on each curve.
  for (int k = 0; k < x.overlapCount(); ++k) {
    ZaGeInterval ra, rb;
    x.getOverlapRanges(k, ra, rb);
    pa.insert(pa.end(), {ra.lowerBound(), ra.upperBound()});
    pb.insert(pb.end(), {rb.lowerBound(), rb.upperBound()});
  }
  return meet;
}

// False means only that the detector failed; a curve without self-intersections returns true and
// adds nothing.
bool lbSelfSplits(const CurveWithInfo& r, const ZaGeTol& tol, std::vector<double>& params) {
  const ZaGe::EntityId t = r.curve->type();
  if (t == ZaGe::kLineSeg2d || t == ZaGe::kCircArc2d || t == ZaGe::kEllipArc2d) return true;
  const ZaGeInterval i = curveInterval(r.curve);
  ZaGeCurveSelfIntersectionDetector2d detector;
  detector.setCurve(r.curve, ZaGeRange(i.lowerBound(), i.upperBound()));
  detector.setTolerance(tol);
  if (!detector.run()) return false;
  for (const auto& rec : detector.getSelfIntersections())
    if (rec.params.length() >= 2) params.insert(params.end(), rec.params.begin(), rec.params.end());
  return true;
}

/// The cut parameters of a curve, sorted, without those whose point lies
/// within `e` of the previous cut or of an end.
std::vector<double> lbCleanCuts(const ZaGeCurve2d* c, std::vector<double> params, double e) {
  const ZaGeInterval i = curveInterval(c);
  std::sort(params.begin(), params.end());
  std::vector<double> cuts;
  ZaGePoint2d prev = c->evalPoint(i.lowerBound());
  const ZaGePoint2d last = c->evalPoint(i.upperBound());
  double prevT = i.lowerBound();
  for (double t : params) {
    // Drops parameters at or beyond the ends, and repeats of the last kept cut, before any point
    // is evaluated.
    if (!(t > prevT + 1e-12 && t < i.upperBound() - 1e-12)) continue;
    const ZaGePoint2d p = c->evalPoint(t);
    if (p.distanceTo(prev) <= e || p.distanceTo(last) <= e) continue;
    cuts.push_back(t);
    // Only a kept cut moves the reference point. On a straight unit-speed segment over 0 to 10
    // with e 0.1, the parameters 0.05, 5, 5.05 and 9.95 leave just 5.
    prev = p;
    prevT = t;
  }
  return cuts;
}

void lbCutRecord(const CurveWithInfo& r, const std::vector<double>& cuts, OwnedCurves& owned,
                 std::vector<CurveWithInfo>& pieces) {
  if (cuts.empty()) {
    // An uncut record passes through with its curve pointer shared, so no copy is made.
    pieces.push_back(r);
    return;
  }
  const ZaGeInterval i = curveInterval(r.curve);
  double lo = i.lowerBound();
  // One piece more than there are cuts: 0 to 10 cut at 3 and 7 gives 0 to 3, 3 to 7 and 7 to 10.
  // Neighbours share the exact parameter, and each piece keeps the source curve and index of its
  // record.
  for (std::size_t k = 0; k <= cuts.size(); ++k) {
    const double hi = k < cuts.size() ? cuts[k] : i.upperBound();
    pieces.push_back({lbOwn(copyWithInterval(r.curve, lo, hi), owned), r.sourceCurve, r.sourceIndex});
    lo = hi;
  }
}
}  // namespace

// Cuts from all pairs and from the records themselves are gathered first, so each record is cut
// once, with its full list. A failed self-intersection search returns before any piece is added,
// though `meets` may already be filled. The result is also false when `pieces` ends up empty.
bool splitAllCurves(const std::vector<CurveWithInfo>& records, const ZaGeTol& tol, OwnedCurves& owned,
                    std::vector<CurveWithInfo>& pieces, SplitInfo* info) {
  std::vector<std::vector<double>> params(records.size());
  // lbPairSplits stands first in the condition because it must fill the parameter lists even when
  // no `info` is wanted.
  for (const auto& [i, j] : lbOverlappingPairs(records, tol.equalPoint()))
    if (lbPairSplits(records[i], records[j], tol, params[i], params[j]) && info != nullptr) info->meets.insert({i, j});
  for (std::size_t i = 0; i < records.size(); ++i)
    if (!lbSelfSplits(records[i], tol, params[i])) return false;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (info != nullptr) info->firstPiece.push_back(pieces.size());
    lbCutRecord(records[i], lbCleanCuts(records[i].curve, params[i], tol.equalPoint()), owned, pieces);
  }
  // The closing entry lets the pieces of record i be read as firstPiece[i] up to, but not
  // including, firstPiece[i + 1]. Starting from empty lists, three pieces and then one give 0, 3,
  // 4.
  if (info != nullptr) info->firstPiece.push_back(pieces.size());
  return !pieces.empty();
}

}  // namespace ZaGeLoopsBuilderNamespace
