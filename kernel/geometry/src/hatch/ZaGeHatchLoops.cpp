// Loop preparation for the hatch sweep. Each loop is sampled into one point
// array with a list of pieces (where each curve's points start and whether
// the piece is a straight segment); the segments are then made from the
// points, keeping straight pieces whole and thinning sampled curves.
#include "geometry/hatch/ZaGeHatchLoops.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/basics/ZaGe.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"
#include "geometry/polylines/ZaGeSegmentChain2dImpl.h"

GiLoopListCustom::GiLoopListCustom(unsigned firstIndex, unsigned endIndex) : first(firstIndex), end(endIndex) {
  // The test also keeps the unsigned difference from wrapping when the range is reversed.
  if (endIndex > firstIndex) loops.reserve(endIndex - firstIndex);
}

void GiLoopListCustom::appendLoop(const ZaArray<ZaGeCurve2d*>& curves, std::uint32_t flags) {
  GiLoop loop;
  loop.curves = curves;
  loop.flags = flags;
  loops.append(loop);
}

namespace ZaGeHatchLoopsDetail {
constexpr double kTwoPi = 6.28318530717958647692;

struct Options {
  double deviation;
  unsigned cutLimit;
  short perTurn;
  bool fullDeviation, join, keepZero, splineReplaces;
  // Circular arcs and polylines are sampled with a tenth of the deviation unless the full one is
  // asked for: 0.1 becomes 0.01.
  double reduced() const { return fullDeviation ? deviation : deviation / 10.0; }
};

// start is an index into LoopPoints::pts. Pieces are added in point order, which
// makeSegmentsFromPoints relies on.
struct Piece {
  unsigned start;
  bool line;
};

/// The points of one loop and where its pieces start.
struct LoopPoints {
  ZaGePoint2dArray pts;
  std::vector<Piece> pieces;
  int zeroLines = 0;
  bool lastCurveClosed = false;
};

// Makes hi follow lo by at most about one turn: 5 to 1 becomes 5 to 7.283. A lone arc with equal
// ends is read as a full circle.
void normaliseArc(double& lo, double& hi, bool single) {
  const double e = 1e-6;
  if (std::fabs(lo) > kTwoPi + e) lo = std::fmod(lo, kTwoPi);
  if (std::fabs(hi) > kTwoPi + e && hi - lo > kTwoPi + e) hi = std::fmod(hi, kTwoPi);
  if (hi - lo > kTwoPi + e) lo += kTwoPi;
  if (hi < lo - e) hi += kTwoPi;
  if (single && std::fabs(hi - lo) <= e) {
    lo = 0.0;
    hi = kTwoPi;
  }
}

void sampleCurve(const ZaGeCurve2d& c, double lo, double hi, const Options& o, ZaGePoint2dArray& pts) {
  const bool nurb = c.type() == ZaGe::kNurbCurve2d;
  if (std::fabs(o.deviation) <= 1e-15 && o.perTurn != 0 && !nurb) {
    // Both ends are among the n points, and the minimum of two keeps n - 1 from being zero. 100
    // points a turn over 1 radian give 15.
    const int n = std::max(2, int(o.perTurn / kTwoPi * std::fabs(hi - lo)));
    for (int i = 0; i < n; ++i) pts.append(c.evalPoint(lo + (hi - lo) * i / (n - 1)));
    return;
  }
  c.appendSamplePoints(lo, hi, c.type() == ZaGe::kCircArc2d ? o.reduced() : o.deviation, pts);
}

/// Adds one sampled curve; false when the rest of the loop is to be skipped.
bool addCurve(const ZaGeCurve2d& c, std::size_t index, std::size_t count, const Options& o, LoopPoints& lp) {
  const bool closed = c.isClosed();
  bool stop = false;
  // A closed spline in a loop of several curves takes the place of everything sampled so far and
  // ends the loop.
  if (o.splineReplaces && closed && c.type() == ZaGe::kNurbCurve2d && count > 1) {
    lp.pts.clear();
    lp.pieces.clear();
    stop = true;
  }
  lp.lastCurveClosed = closed;
  const unsigned joint = lp.pts.length();  // index of the point after the joint
  ZaGeInterval range;
  c.getInterval(range);
  double lo = range.lowerBound(), hi = range.upperBound();
  if (c.type() != ZaGe::kNurbCurve2d && !o.join) normaliseArc(lo, hi, count == 1);
  lp.pieces.push_back({joint, false});
  sampleCurve(c, lo, hi, o, lp.pts);
  if (lp.pts.length() > joint) {
    // The exact end replaces the last sample. In joining mode the previous curve's last point is
    // then moved onto this curve's first, closing any gap between them.
    lp.pts.last() = c.evalPoint(hi);
    const bool apart = joint < 2 || !lp.pts[joint - 2].isEqualTo(lp.pts[joint - 1]);
    if (o.join && index > 0 && joint > 0 && (!o.keepZero || apart)) lp.pts[joint - 1] = lp.pts[joint];
  }
  return !stop;
}

void addLine(const ZaGeCurve2d& c, std::size_t index, const Options& o, LoopPoints& lp) {
  ZaGePoint2d a, b;
  ZaGeInterval range;
  c.getInterval(range, a, b);
  // Moves the previous curve's end onto this start. The joint still stands twice in the array,
  // once for each curve, and makeSegmentsFromPoints steps over the pair.
  if (o.join && index > 0 && !lp.pts.isEmpty() && (!o.keepZero || !a.isEqualTo(b))) lp.pts.last() = a;
  if (a.isEqualTo(b)) ++lp.zeroLines;
  lp.pieces.push_back({lp.pts.length(), true});
  lp.pts.append(a);
  lp.pts.append(b);
}

void sampleCurveLoop(const GiLoop& loop, const Options& o, LoopPoints& lp) {
  const std::size_t n = loop.curves.length();
  for (std::size_t i = 0; i < n; ++i) {
    const ZaGeCurve2d* c = loop.curves[unsigned(i)];
    if (!c) continue;
    const ZaGe::EntityId k = c->type();
    if (k == ZaGe::kLineSeg2d) {
      addLine(*c, i, o, lp);
    } else if (k == ZaGe::kCircArc2d || k == ZaGe::kEllipArc2d || k == ZaGe::kNurbCurve2d) {
      if (!addCurve(*c, i, n, o, lp)) break;
    }
  }
}

// Uses only the first curve of the loop. No pieces are recorded, so all its points form one run
// for thinning.
void samplePolyline(const GiLoop& loop, const Options& o, const ZaGeVector2d& offset, LoopPoints& lp) {
  const ZaGeCurve2d* c = loop.curves.isEmpty() ? nullptr : loop.curves[0];
  if (!c) return;
  ZaGeInterval range;
  c->getInterval(range);
  if (std::fabs(o.reduced()) <= 1e-15 && o.perTurn != 0 && c->type() == ZaGe::kSegmentChain2d)
    static_cast<const ZaGeSegmentChain2d*>(c)->chainImpl().appendSamplePointsOptimal(o.perTurn, lp.pts);
  else
    c->appendSamplePoints(range.lowerBound(), range.upperBound(), o.reduced(), lp.pts);
  if (!offset.isZeroLength())
    for (ZaGePoint2d& p : lp.pts) p += offset;
}

// Expects a non-empty array. An open lone spline gets a closing segment; other loops have their
// last point snapped to the first if they have more than five points, and are emptied otherwise.
// Three lines make six points and are snapped, two make four and vanish.
void closeLoop(const GiLoop& loop, ZaGePoint2dArray& pts) {
  if (pts.first().x == pts.last().x && pts.first().y == pts.last().y) return;
  if (!loop.isPolyline() && loop.curves.length() == 1 && loop.curves[0] &&
      loop.curves[0]->type() == ZaGe::kNurbCurve2d) {
    const ZaGePoint2d last = pts.last(), first = pts.first();
    pts.append(last);
    pts.append(first);
  } else if (pts.length() > 5) {
    pts.last() = pts.first();
  } else {
    pts.clear();
  }
}

/// The distance below which sampled points are thinned out.
double thinningTolerance(const GiLoop& loop, const ZaGePoint2dArray& pts, const Options& o, bool adaptive) {
  // At 1e-15 hardly anything is thinned, which is the normal case for curve loops. Over the cut
  // limit in joining mode the distance follows the box instead: a diagonal of 50 gives 0.0175.
  double t = 1e-15;
  if (loop.isPolyline()) t = o.deviation > 0 ? o.deviation / 100.0 : ZaGeContext::gTol.equalPoint();
  if (adaptive && o.cutLimit != 0 && pts.length() > o.cutLimit) {
    ZaGeExtents2d box;
    for (const ZaGePoint2d& p : pts) box.addPoint(p);
    t = 0.00035 * (box.maxPoint() - box.minPoint()).length();
  }
  return t;
}

// Appends to both arrays together, so that each segment has its loop number at the same index.
struct Emitter {
  ZaArray<ZaGeLineSeg2d>& segs;
  ZaArray<int>& loops;
  int loop;
  void operator()(const ZaGePoint2d& a, const ZaGePoint2d& b) {
    segs.append(ZaGeLineSeg2d(a, b));
    loops.append(loop);
  }
};

// Walks the points once, s marking where the pending segment begins and pc the current piece.
// Straight pieces are emitted whole; elsewhere points nearer to s than the thinning distance are
// skipped. Two lines, with points 0 to 3 and pieces at 0 and 2, give segments 0-1 and 2-3 and none
// for the joint 1-2.
void makeSegmentsFromPoints(const GiLoop& loop, const LoopPoints& lp, Emitter& emit, const Options& o) {
  const ZaGePoint2dArray& p = lp.pts;
  const unsigned n = p.length();
  const double thin = thinningTolerance(loop, p, o, o.join);
  unsigned s = 0;  // index of the run start
  std::size_t pc = 0;
  for (unsigned i = 0; i + 1 < n; ++i) {
    while (pc < lp.pieces.size() && lp.pieces[pc].start < i) ++pc;
    const Piece* piece = pc < lp.pieces.size() ? &lp.pieces[pc] : nullptr;
    if (piece && piece->line && (piece->start == i || piece->start == i + 1)) {
      // Closes the run before the line. Its last point is i - 1, since i already belongs to the
      // line.
      if (piece->start == i && s != i && i > 0) emit(p[s], p[i - 1]);
      if (piece->start == i + 1) {
        if (s != i) emit(p[s], p[i]);
        ++i;
      }
      if (i + 1 >= n) break;
      emit(p[i], p[i + 1]);
      // Steps past both points of the line; with the loop's own increment i arrives at s.
      s = i + 2;
      ++i;
      ++pc;
      continue;
    }
    // i is the last point of the previous piece, so the run restarts at the curve's first point
    // and no segment bridges the joint.
    if (piece && !piece->line && piece->start == i + 1) {
      ++i;
      s = i;
      ++pc;
      if (i + 1 >= n) break;
    }
    const double d1 = p[s].distanceTo(p[i + 1]);
    bool take = d1 > thin || d1 <= 1e-15;
    // A near point is still kept when the next one turns back or jumps away, which preserves
    // corners: at distance 0.01 from s it stays if the next lies beyond 0.1.
    if (!take && i + 2 < n) {
      const double d2 = p[s].distanceTo(p[i + 2]);
      take = d2 < d1 - 1e-10 || d2 > 10.0 * d1 + 1e-10;
    }
    if (take) {
      emit(p[s], p[i + 1]);
      s = i + 1;
    }
  }
  // Ends the last run at the final point even if thinning skipped it.
  if (s + 1 < n) emit(p[s], p[n - 1]);
}
}  // namespace ZaGeHatchLoopsDetail

// Appends to the arrays without clearing them. Every loop adds a flag and takes a number, even one
// that yields no segments, so that the numbers counted from loops.first stay in step with the
// flags.
void fillSegmentLoopLtArrays(ZaArray<ZaGeLineSeg2d>& segments, ZaArray<int>& segLoops, ZaArray<int>& loopFlags,
                             const GiLoopListCustom& loops, ZaGeVector2d offset, double deviation,
                             unsigned cutPointsLimit, short pointsPerTurn, bool fullDeviation, bool joinAndClose,
                             bool keepZeroJoints, bool closedSplineReplaces) {
  using namespace ZaGeHatchLoopsDetail;
  const Options o{deviation, cutPointsLimit, pointsPerTurn, fullDeviation, joinAndClose, keepZeroJoints,
                  closedSplineReplaces};
  int number = int(loops.first);
  for (const GiLoop& loop : loops.loops) {
    loopFlags.append(int(loop.flags));
    LoopPoints lp;
    if (loop.isPolyline())
      samplePolyline(loop, o, offset, lp);
    else
      sampleCurveLoop(loop, o, lp);
    if (joinAndClose && lp.pts.length() >= 2 && !keepZeroJoints) closeLoop(loop, lp.pts);
    // A loop of zero-length lines plus one closed curve, such as two such lines and a full circle,
    // yields no segments.
    const bool dropped = lp.zeroLines > 0 && int(loop.curves.length()) == lp.zeroLines + 1 && lp.lastCurveClosed;
    if (!dropped && !lp.pts.isEmpty()) {
      Emitter emit{segments, segLoops, number};
      makeSegmentsFromPoints(loop, lp, emit, o);
    }
    ++number;
  }
}
