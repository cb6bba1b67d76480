// The linetyper's lightweight polylines: one pattern along the whole
// polyline or one per segment, with widths drawn as filled outlines.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "gi/conveyor/GiConveyorContext.h"
#include "linetype/GiCompositeCurve3d.h"
#include "linetype/GiLengthScaledCurve3d.h"
#include "linetype/GiLinetypeWidth.h"
#include "gi/linetype/GiLinetyperImpl.h"
#include "gi/simplifier/GiPolyline.h"
#include "linetype/GiPolylineCurve3d.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"

namespace {
// Thicknesses and widths within this distance of zero count as zero, and a segment's two widths
// this close count as equal.
constexpr double kZaGiLtpZero = 1e-10;

bool zaGiLtpNonZero(double v) { return v > kZaGiLtpZero || v < -kZaGiLtpZero; }
}  // namespace

/// What `plineProc` derives from its arguments once.
struct ZaGiLinetyperImpl::PlineSetup {
  const ZaGeMatrix3d* pXfm = nullptr;
  // Also true when pXfm is null, which is why the code dereferences pXfm after checking this flag
  // alone.
  bool identity = true;
  bool uniform = false;
  // Exactly 0.0 when the polyline's own value is within tolerance, so later code can compare it
  // with != 0.0.
  double constantWidth = 0.0;
  bool hasWidth = false;
  std::uint32_t first = 0;
  std::uint32_t end = 0;
  // Only when this is set does the range take in the closing segment from the last vertex back to
  // vertex 0.
  bool closedWhole = false;
  std::uint32_t ctxFlags = 0;
  bool rotateClosed = false;
};

// Lifts the 2D vertex to the elevation, then rotates it from the polyline's plane to world unless
// the normal is already Z. The transform given to plineProc is not applied here; callers do that
// themselves.
ZaGePoint3d ZaGiLinetyperImpl::plinePoint(const ZaGiPolyline& pl, std::uint32_t i) const {
  ZaGePoint2d p2;
  pl.getPointAt(i, p2);
  ZaGePoint3d p(p2.x, p2.y, pl.elevation());
  const ZaGeVector3d n = pl.normal();
  if (!n.isEqualTo(ZaGeVector3d::kZAxis)) p.transformBy(ZaGeMatrix3d::planeToWorld(n));
  return p;
}

// Zero numSegs asks for the whole polyline. With four vertices from index 0, an open one gets
// segments 0 to 2 and a closed one 0 to 3. Larger requests are clamped, and a polyline without
// vertices gives an empty range.
ZaGiLinetyperImpl::PlineSetup ZaGiLinetyperImpl::plineSetup(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm,
                                                            std::uint32_t fromIndex, std::uint32_t numSegs) const {
  const std::uint32_t n = polyline.numVerts();
  const bool closed = polyline.isClosed();
  PlineSetup s;
  s.pXfm = pXfm;
  s.identity = !pXfm || pXfm->isEqualTo(ZaGeMatrix3d::kIdentity);
  s.uniform = pXfm && pXfm->isUniScaledOrtho();
  s.constantWidth = zaGiLtpNonZero(polyline.getConstantWidth()) ? polyline.getConstantWidth() : 0.0;
  s.hasWidth = polyline.hasWidth();
  if (numSegs == 0) numSegs = closed ? n : (n ? n - 1 : 0);
  s.first = fromIndex;
  s.closedWhole = closed && fromIndex == 0 && numSegs == n;
  s.end = std::min(s.closedWhole ? n : (n ? n - 1 : 0), fromIndex + numSegs);
  s.ctxFlags = m_pDrawCtx ? m_pDrawCtx->drawContextFlags() : 0;
  return s;
}

// Normal, widths of the thin flag and extrusion of the polyline.
void ZaGiLinetyperImpl::plineNodeState(const ZaGiPolyline& polyline, const PlineSetup& s) {
  ZaGeVector3d normal = polyline.normal();
  if (!s.identity) normal.transformBy(*s.pXfm);
  m_normal = normal.isZeroLength() ? normal : normal.normal();
  m_normalIsZero = false;
  if (s.constantWidth != 0.0) {
    m_thin = false;
    m_startWidth = m_endWidth = s.constantWidth;
  } else {
    m_thin = !s.hasWidth;
    if (m_thin) m_startWidth = m_endWidth = 0.0;
  }
  const double t = polyline.thickness();
  // Cleared first so that a previous polyline's extrusion does not carry over.
  m_pExtrusion = nullptr;
  if (zaGiLtpNonZero(t)) {
    // Uses the transformed normal before normalising, so the transform scales the thickness too: a
    // unit normal under a scale of 2 turns thickness 3 into length 6.
    m_extrusion = normal * t;
    m_pExtrusion = &m_extrusion;
  }
}

// Compares the two widths inside each segment, not neighbouring segments: 2-2 followed by 5-5
// passes, 2-3 fails. An empty range passes.
bool ZaGiLinetyperImpl::plineWidthsAllEqual(const ZaGiPolyline& polyline, const PlineSetup& s) const {
  for (std::uint32_t i = s.first; i < s.end; ++i) {
    double sw = 0.0, ew = 0.0;
    polyline.getWidthsAt(i, sw, ew);
    if (std::fabs(sw - ew) > kZaGiLtpZero) return false;
  }
  return true;
}

// Chooses the path. With widths and plinegen, the single path runs if no segment tapers, otherwise
// the per-segment one. Without plinegen the pattern goes per segment. A thin polyline whose
// transform keeps circles round uses exact curves; what remains is sampled into one point list.
// plineNodeState must run first, because the choice reads m_thin.
void ZaGiLinetyperImpl::plineProc(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm, std::uint32_t fromIndex,
                                  std::uint32_t numSegs) {
  if (bypassing()) return m_pDestGeom->plineProc(polyline, pXfm, fromIndex, numSegs);
  PlineSetup s = plineSetup(polyline, pXfm, fromIndex, numSegs);
  plineNodeState(polyline, s);
  m_equalWidths = false;
  if (s.hasWidth && polyline.hasPlinegen()) {
    m_equalWidths = plineWidthsAllEqual(polyline, s);
    return m_equalWidths ? plineSinglePath(polyline, s) : plinePerSegmentPath(polyline, s);
  }
  const bool fillOffNow = m_thin && fillOffUnlessShaded();
  ZaGiFillData fillOff(m_pDrawCtx, fillOffNow ? m_pTraits : nullptr, ZaDb::LineWeight(0), kZaGiFillNever);
  if (fillOffNow) fillOff.set(m_pTraits->lineWeight(), kZaGiFillNever);
  if (!polyline.hasPlinegen()) return plinePerSegmentPath(polyline, s);
  if (m_thin && (s.identity || s.uniform)) return plineCompositePath(polyline, s);
  plineSinglePath(polyline, s);
}

// One pattern over the segments as they are: lines and exact arcs. A
// closed polyline starts at vertex 1, so that markers count from 1 in
// polyline order.
void ZaGiLinetyperImpl::plineCompositePath(const ZaGiPolyline& pl, const PlineSetup& s) {
  if (!m_pComposite) m_pComposite = std::make_unique<ZaGiCompositeCurve3d>();
  ZaGiCompositeCurve3dImpl& chain = m_pComposite->chain();
  // The chain holds raw pointers to curves that m_components owns, so it is emptied before they
  // are freed.
  chain.clear();
  m_components.clear();
  for (std::uint32_t k = s.first; k < s.end; ++k) {
    // Four segments of a whole closed polyline are visited as 1, 2, 3, 0.
    const std::uint32_t i = s.closedWhole ? (k + 1 < s.end ? k + 1 : s.first) : k;
    std::unique_ptr<ZaGeCurve3d> piece;
    if (pl.segType(i) == ZaGiPolyline::kArc) {
      auto arc = std::make_unique<ZaGeCircArc3d>();
      pl.getArcSegAt(i, *arc);
      piece = std::move(arc);
    } else {
      auto line = std::make_unique<ZaGeLineSeg3d>();
      // Anything but a line or an arc becomes a zero-length line, so that each segment still has
      // its piece in the chain.
      if (pl.segType(i) == ZaGiPolyline::kLine)
        pl.getLineSegAt(i, *line);
      else
        line->set(plinePoint(pl, i), plinePoint(pl, i));
      piece = std::move(line);
    }
    // Has to precede append, which measures the piece's length at once.
    if (!s.identity) piece->transformBy(*s.pXfm);
    chain.append(piece.get());
    m_components.push_back(std::move(piece));
  }
  if (m_components.empty()) return;
  m_pCurrentCurve = m_pComposite.get();
  m_lastSegIndex = s.closedWhole ? 1 : 0;
  applyCurrent(wholeCurveMode());
}

// One pattern along one point list; widths ride along per point.
void ZaGiLinetyperImpl::plineSinglePath(const ZaGiPolyline& pl, const PlineSetup& s) {
  m_plinePoints.setLogicalLength(0);
  m_plineWidths.setLogicalLength(0);
  ZaGePoint3d prevEnd;
  bool hasPrev = false;
  auto add = [&](const ZaGePoint3d& p, double w) {
    m_plinePoints.append(p);
    m_plineWidths.append(w);
  };
  for (std::uint32_t k = s.first; k < s.end; ++k) {
    const std::uint32_t i = s.rotateClosed ? (k + 1 < s.end ? k + 1 : s.first) : k;
    double sw = 0.0, ew = 0.0;
    if (s.hasWidth) pl.getWidthsAt(i, sw, ew);
    const ZaGiPolyline::SegType type = pl.segType(i);
    if (type == ZaGiPolyline::kLine) {
      ZaGeLineSeg3d seg;
      pl.getLineSegAt(i, seg);
      // Compared in the polyline's own coordinates, before the transform. A joined start repeats
      // the last stored point exactly, so the vertex is listed twice: with widths 1-1 then 3-3,
      // once with 1 and once with 3.
      const bool joined = !m_plinePoints.isEmpty() && hasPrev && seg.startPoint().isEqualTo(prevEnd);
      prevEnd = seg.endPoint();
      hasPrev = true;
      if (!s.identity) seg.transformBy(*s.pXfm);
      add(joined ? m_plinePoints.last() : seg.startPoint(), sw);
      add(seg.endPoint(), ew);
    } else if (type == ZaGiPolyline::kArc) {
      ZaGeCircArc3d arc;
      pl.getArcSegAt(i, arc);
      const bool joined = !m_plinePoints.isEmpty() && hasPrev && arc.startPoint().isEqualTo(prevEnd);
      prevEnd = arc.endPoint();
      hasPrev = true;
      ZaGeEllipArc3d ell(arc);
      if (!s.identity) ell.transformBy(*s.pXfm);
      const ZaGePoint3d last = m_plinePoints.isEmpty() ? ZaGePoint3d() : m_plinePoints.last();
      const std::uint32_t at = m_plinePoints.size();
      // Every sample gets the arc's start width. That is enough, since plineProc sends a polyline
      // with widths here only when no segment tapers.
      ell.appendSamplePoints(nullptr, deviation(kZaGiMaxDevForCurve, ell.center()), m_plinePoints);
      while (m_plineWidths.size() < m_plinePoints.size()) m_plineWidths.append(sw);
      if (joined && at < m_plinePoints.size()) m_plinePoints[at] = last;
    } else if (type == ZaGiPolyline::kCoincident || type == ZaGiPolyline::kPoint) {
      ZaGePoint3d p = plinePoint(pl, i);
      const bool same = hasPrev && p.isEqualTo(prevEnd);
      if (!s.identity) p.transformBy(*s.pXfm);
      if (!same) add(p, sw);
    }
  }
  if (m_plinePoints.isEmpty()) return;
  if (!m_pTmpPolyline) m_pTmpPolyline = std::make_unique<ZaGiPolylineCurve3d>();
  m_pTmpPolyline->set(m_plinePoints.size(), m_plinePoints.asArrayPtr());
  m_pCurrentCurve = m_pTmpPolyline.get();
  m_lastSegIndex = -1;
  const ZaGeMatrix3d* xfm = s.identity ? nullptr : s.pXfm;
  std::unique_ptr<LinetypeWidthEvaluator> eval;
  if (!m_thin && m_plinePoints.size() > 1) {
    if (s.constantWidth != 0.0)
      eval = std::make_unique<CurveWidthEvaluator>(s.constantWidth, m_pCurrentCurve, xfm, &m_normal);
    else
      eval = std::make_unique<CurveVarWidthEvaluator>(&m_plineWidths, m_pCurrentCurve, xfm, &m_normal);
  }
  // The evaluator dies with this call, so the member is cleared on both the normal and the
  // exception way out; otherwise it would dangle.
  m_pWidthEval = eval.get();
  try {
    applyCurrent(wholeCurveMode());
  } catch (...) {
    m_pWidthEval = nullptr;
    throw;
  }
  m_pWidthEval = nullptr;
}

// The pattern restarts at every segment.
void ZaGiLinetyperImpl::plinePerSegmentPath(const ZaGiPolyline& pl, const PlineSetup& s) {
  bool leading = true;
  for (std::uint32_t j = s.first; j < s.end; ++j) {
    double sw = s.constantWidth, ew = s.constantWidth;
    const ZaGiPolyline::SegType type = pl.segType(j);
    if (s.hasWidth) {
      pl.getWidthsAt(j, sw, ew);
      if (type == ZaGiPolyline::kArc) {
        // Negative widths are raised to zero for arcs only; a line keeps them.
        sw = std::max(sw, 0.0);
        ew = std::max(ew, 0.0);
      }
    }
    const bool wide = zaGiLtpNonZero(sw) || zaGiLtpNonZero(ew);
    m_startWidth = sw;
    m_endWidth = ew;
    if ((s.ctxFlags & 0x40) && m_pDrawCtx) {
      m_pDrawCtx->subEntityTraits().setSelectionMarker(std::int64_t(j) + 1);
      if (s.ctxFlags & 0x80) m_pDrawCtx->onTraitsModified();
    }
    if (type == ZaGiPolyline::kArc) {
      leading = false;
      plineArcSegment(pl, s, j, sw, ew, wide);
    } else if (type == ZaGiPolyline::kLine) {
      leading = false;
      plineLineSegment(pl, s, j, sw, ew, wide, false);
    } else if (leading && (type == ZaGiPolyline::kCoincident || type == ZaGiPolyline::kPoint)) {
      // A leading run of degenerate segments is skipped: for point, point, line, k stops at 2 and
      // j becomes 1, so the loop's ++j lands on the line. If the run fills the whole range, one
      // zero-length segment at the last vertex is drawn instead. Degenerate segments after a line
      // or arc draw nothing.
      std::uint32_t k = j;
      while (k < s.end && (pl.segType(k) == ZaGiPolyline::kCoincident || pl.segType(k) == ZaGiPolyline::kPoint)) ++k;
      if (k == s.end) return plineLineSegment(pl, s, j, sw, ew, wide, true);
      j = k - 1;
      leading = false;
    }
  }
}

void ZaGiLinetyperImpl::plineLineSegment(const ZaGiPolyline& pl, const PlineSetup& s, std::uint32_t j, double sw,
                                         double ew, bool wide, bool atLastVertex) {
  ZaGeLineSeg3d& seg = tmpLineSeg3d();
  if (atLastVertex) {
    const ZaGePoint3d p = plinePoint(pl, pl.numVerts() ? pl.numVerts() - 1 : 0);
    seg.set(p, p);
  } else {
    pl.getLineSegAt(j, seg);
  }
  std::unique_ptr<LineSegWidthEvaluator> eval;
  if (wide || s.constantWidth != 0.0) {
    const ZaGeVector3d dir = seg.endPoint() - seg.startPoint();
    // Half a unit vector across the segment in the polyline's plane, so a width of 4 times it
    // reaches 2 to one side. It is taken from the untransformed segment and then transformed
    // itself, which scales the width along. A zero-length segment gives a zero vector.
    ZaGeVector3d side = pl.normal().crossProduct(dir.isZeroLength() ? dir : dir.normal()) * 0.5;
    if (s.pXfm) side.transformBy(*s.pXfm);
    eval = std::make_unique<LineSegWidthEvaluator>(sw, ew, side, &seg);
  }
  if (!s.identity) seg.transformBy(*s.pXfm);
  m_pCurrentCurve = &seg;
  m_pWidthEval = eval.get();
  const bool drawn = applyCurrent(polylineMode());
  m_pWidthEval = nullptr;
  if (drawn) return;
  // Nothing was drawn, so both ends of the segment get a dot.
  ZaGeInterval range;
  seg.getInterval(range);
  dot(range.lowerBound());
  dot(range.upperBound());
}

void ZaGiLinetyperImpl::plineArcSegment(const ZaGiPolyline& pl, const PlineSetup& s, std::uint32_t j, double sw,
                                        double ew, bool wide) {
  // The true arc is kept only if the transform leaves it circular and it is either thin or of one
  // constant width that may go out as an arc. Otherwise it is sampled.
  const bool exact = (s.identity || s.uniform) &&
                     (m_thin || (s.constantWidth != 0.0 && !s.hasWidth && plineArcSegmentsAsArcProc(s.ctxFlags)));
  if (!m_pPlineArc) m_pPlineArc = std::make_unique<ZaGeCircArc3d>();
  ZaGeCircArc3d& arc = *m_pPlineArc;
  pl.getArcSegAt(j, arc);
  if (!arc.normal().isCodirectionalTo(pl.normal())) {
    const double twoPi = 2.0 * std::numbers::pi;
    // An arc running against the polyline's normal is described from the other side: angles 0.5 to
    // 2 become about 4.28 to 5.78 around the flipped normal. The points are the same but run
    // backwards, so the widths trade places.
    arc.set(arc.center(), -arc.normal(), arc.refVec(), arc.radius(), twoPi - arc.endAng(), twoPi - arc.startAng());
    std::swap(sw, ew);
    m_startWidth = sw;
    m_endWidth = ew;
  }
  const double r = arc.radius();
  // A quarter of the sum is half the mean width, so k relates the outer edge's radius to the
  // centre line's: radius 10 with widths 4 and 4 gives 1.2. The min caps k at 2, and a zero radius
  // gives 1.
  const double k = r > 0.0 ? (r + std::min(r, (sw + ew) / 4.0)) / r : 1.0;
  if (exact) {
    if (!s.identity) arc.transformBy(*s.pXfm);
    m_pCurrentCurve = &arc;
  } else {
    // Sampled as an ellipse, since the transform may squash the circle. The arc itself stays
    // untransformed on this branch, which is why the width evaluator below receives pXfm here and
    // null for an exact arc.
    ZaGeEllipArc3d ell(arc);
    if (!s.identity) ell.transformBy(*s.pXfm);
    m_plinePoints.setLogicalLength(0);
    ell.appendSamplePoints(nullptr, deviation(kZaGiMaxDevForCurve, ell.center()), m_plinePoints);
    if (!m_pTmpPolyline) m_pTmpPolyline = std::make_unique<ZaGiPolylineCurve3d>();
    m_pTmpPolyline->set(m_plinePoints.size(), m_plinePoints.asArrayPtr());
    m_pCurrentCurve = m_pTmpPolyline.get();
    m_lastSegIndex = -1;
  }
  if (!m_pScaledCurve) m_pScaledCurve = std::make_unique<ZaGiLengthScaledCurve3d>();
  m_pScaledCurve->set(m_pCurrentCurve, k);
  std::unique_ptr<CircArcWidthEvaluator> eval;
  if (wide || s.constantWidth != 0.0) {
    ZaGeInterval range;
    m_pCurrentCurve->getInterval(range);
    // Widths are capped at the diameter, so half a width never exceeds the radius.
    eval = std::make_unique<CircArcWidthEvaluator>(std::min(sw, 2.0 * r), std::min(ew, 2.0 * r), &arc,
                                                   exact ? nullptr : s.pXfm, range.lowerBound(), range.upperBound());
  }
  m_pWidthEval = eval.get();
  m_pApplier->apply(*m_pScaledCurve, *this, polylineMode());
  m_pWidthEval = nullptr;
}
