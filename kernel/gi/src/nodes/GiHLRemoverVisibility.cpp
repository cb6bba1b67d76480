// The computing core of the hidden-line remover: each segment of each
// line against the triangles whose boxes meet it, the hidden parameter
// ranges merged into intervals, and the pieces outside them.
#include "gi/nodes/GiHLRemoverImpl.h"

#include <algorithm>
#include <cmath>

#include "nodes/GiHLROccluderIndex.h"

namespace {
// The index's own tolerance when it compares boxes.
constexpr double kZaGiHlrIndexTol = 1e-10;

// A triangle's nearest depth: its largest z, or its smallest when z is
// inverted.
double zaGiHlrNearest(const ZaGiHLRemoverImpl::Triangle* t, bool zInverted) {
  // Negating the inverted case lets callers treat the greater value as the nearer one in both:
  // smallest depths 2 and 5 become -2 and -5, and the first is nearer.
  return zInverted ? -*t->minimum[2] : *t->maximum[2];
}
}  // namespace

// Each apcEntryPoint call makes one set and uses it for all the records it takes, so the reserved
// room serves many segments.
ZaGiHLRemoverImpl::Buffers::Buffers() {
  candidates.reserve(100);
  visible.setGrowLength(-100);
  hidden.setGrowLength(-100);
  visible.reserve(100);
  hidden.reserve(100);
}

void ZaGiHLRemoverImpl::Proc::apcEntryPoint(ZaGiHLRemoverImpl& remover) {
  Buffers buffers;
  for (;;) {
    ZaGiHlrResults::Data* record = nullptr;
    {
      // The lock covers only the taking of a record. Each index is handed out once, so the slow
      // work after it runs unlocked without two workers of this Proc writing to the same record.
      std::lock_guard<std::recursive_mutex> lock(mutex);
      if (cursor >= end) return;
      record = &remover.m_results[cursor++];
    }
    remover.processRecord(*record, buffers);
  }
}

// On entry record.hidden holds the line's points. On return the visible pieces have been added to
// record.visible as point pairs, and record.hidden is empty or, when hidden lines are kept, holds
// the hidden pieces as pairs.
void ZaGiHLRemoverImpl::processRecord(ZaGiHlrResults::Data& record, Buffers& buffers) const {
  // Besides skipping needless work, this keeps n - 1 below from wrapping round at zero.
  if (record.hidden.isEmpty()) return;
  const std::uint32_t n = record.hidden.size();
  buffers.visible.clear();
  // Room for one pair per segment; a segment cut into several pieces needs more and makes the
  // array grow.
  buffers.visible.reserve(2 * (n - 1));
  if (m_hiddenKept) {
    buffers.hidden.clear();
    buffers.hidden.reserve(2 * (n - 1));
  }
  for (std::uint32_t k = 0; k + 1 < n; ++k) {
    gatherCandidates(record.hidden[k], record.hidden[k + 1], buffers);
    processSegment(record, k, buffers);
  }
  // Element copies: sharing the worker's buffers would make its next
  // record copy them back.
  record.visible.reserve(record.visible.size() + buffers.visible.size());
  for (const ZaGePoint3d& q : buffers.visible) record.visible.append(q);
  // Cleared only now because processSegment reads the points from here throughout the loop above.
  record.hidden.clear();
  if (!m_hiddenKept) return;
  record.hidden.reserve(buffers.hidden.size());
  for (const ZaGePoint3d& q : buffers.hidden) record.hidden.append(q);
}

// Nearest triangles first: a segment they hide whole stops early.
void ZaGiHLRemoverImpl::gatherCandidates(const ZaGePoint3d& a, const ZaGePoint3d& b, Buffers& buffers) const {
  buffers.candidates.clear();
  const ZaGePoint3d lo(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
  const ZaGePoint3d hi(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
  m_pIndex->query(lo, hi, m_zInverted, kZaGiHlrIndexTol, buffers.candidates);
  const bool inverted = m_zInverted;
  // Equal depths fall back to pointer order, so that different triangles at the same depth are
  // still ranked.
  std::sort(buffers.candidates.begin(), buffers.candidates.end(), [inverted](const Triangle* x, const Triangle* y) {
    const double nx = zaGiHlrNearest(x, inverted), ny = zaGiHlrNearest(y, inverted);
    return nx != ny ? nx > ny : x < y;
  });
}

// Handles a segment that looks like a point in the view. checkSegmentVisiblity needs a direction
// in xy, so a short probe along x stands in for it, placed at the nearer end's depth.
void ZaGiHLRemoverImpl::processPointSegment(const ZaGePoint3d& p0, const ZaGePoint3d& p1, Buffers& buffers) const {
  const double zn = m_zInverted ? std::min(p0.z, p1.z) : std::max(p0.z, p1.z);
  const ZaGePoint3d probe(p0.x, p0.y, zn);
  const ZaGeVector3d d(3.0 * m_tolXY, 0.0, 0.0);
  const double eps = m_relTol;
  for (const Triangle* t : buffers.candidates) {
    Interval iv;
    const int answer = checkSegmentVisiblity(probe, d, *t, iv);
    // Parameter 0 is the point itself. A partial answer counts only if its interval reaches 0
    // within eps; one from 0.4 to 1 covers just the far part of the probe.
    if (answer == 0 || (answer == 1 && iv.start < eps && iv.end > -eps)) return;
  }
  // The point is written twice to keep the output in pairs. A hidden point returns earlier and
  // adds nothing, not even to the hidden pieces.
  buffers.visible.append(p0);
  buffers.visible.append(p0);
}

void ZaGiHLRemoverImpl::processSegment(ZaGiHlrResults::Data& record, std::uint32_t k, Buffers& buffers) const {
  const ZaGePoint3d p0 = record.hidden[k], p1 = record.hidden[k + 1];
  const ZaGeVector3d d = p1 - p0;
  if (buffers.candidates.empty()) {
    buffers.visible.append(p0);
    buffers.visible.append(p1);
    return;
  }
  if (std::fabs(d.x) <= m_tolXY && std::fabs(d.y) <= m_tolXY) return processPointSegment(p0, p1, buffers);
  const double eps = m_relTol;
  // L gathers the hidden ranges and H those hidden by a triangle whose edge the segment follows in
  // the view. Both belong to the worker's buffers, so the previous segment's ranges must be
  // cleared.
  IntervalMerger& L = buffers.hiddenIntervals;
  IntervalMerger& H = buffers.edgeHidden;
  L.clear(), H.clear();
  // V stays true while part of the segment may still be visible, K while hidden pieces may still
  // be wanted. Once both are false the remaining triangles cannot change the output.
  bool V = true, K = m_hiddenKept;
  // Looking at the first interval is enough: merged intervals are sorted and apart, so no later
  // one could span the whole segment.
  const auto covered = [eps](const IntervalMerger& m) {
    return !m.empty() && m.intervals().front().start < eps && m.intervals().front().end > 1.0 - eps;
  };
  for (const Triangle* t : buffers.candidates) {
    Interval iv;
    bool edge = false;
    const int answer = checkSegmentVisiblity(p0, d, *t, iv, K ? &edge : nullptr);
    // Hidden whole along a triangle edge: the segment is output neither as visible nor as hidden.
    if (K && answer == 0 && edge) {
      V = K = false;
    } else if (K && answer == 0) {
      // Hidden whole by a triangle's inside. The search goes on, because a later triangle may
      // still take ranges out of the hidden output through H.
      L.clear();
      L.merge(Interval{0.0, 1.0}, eps);
      V = false;
    } else if (K && answer == 1 && edge) {
      H.merge(iv, eps);
      if (covered(H)) {
        V = K = false;
      } else if (V) {
        L.merge(iv, eps);
        V = !covered(L);
      }
    } else if (answer == 0 && V) {
      V = false;
    } else if (answer == 1 && V) {
      L.merge(iv, eps);
      V = !covered(L);
    }
    if (!V && !K) return;
  }
  if (V) evaluateSegments(p0, p1, d, L, buffers.visible);
  // Outputs L without H by writing the gaps of the inverse of L joined with H. For L = 0.2 to 0.8
  // and H = 0.5 to 0.6, the inverse is 0 to 0.2 and 0.8 to 1; with H added, the gaps are 0.2 to
  // 0.5 and 0.6 to 0.8.
  if (K && !L.empty()) {
    // If L covers the whole segment its inverse is empty, and with H empty too, evaluateSegments
    // writes the full segment.
    L.invertIntervals(0.0, 1.0, eps);
    for (const Interval& h : H.intervals()) L.merge(h, eps);
    evaluateSegments(p0, p1, d, L, buffers.hidden);
  }
}

// The segment is crossed with the three edges in the view plane; the
// span between the crossings is hidden where the segment lies behind the
// triangle's plane.
int ZaGiHLRemoverImpl::checkSegmentVisiblity(const ZaGePoint3d& p, const ZaGeVector3d& d, const Triangle& triangle,
                                             Interval& hidden, bool* pEdge) const {
  // The answers are 0 for hidden whole, 1 for hidden over the range put in hidden, and 2 for not
  // hidden by this triangle. Only answer 1 sets hidden.
  const double eps = m_relTol;
  double t[3], s[3];
  int edges[3], crossed = 0;
  for (int i = 0; i < 3; ++i) {
    const ZaGePoint3d& vi = *triangle.vertex[i];
    const ZaGeVector3d e = *triangle.vertex[(i + 1) % 3] - vi;
    // Zero for an edge parallel to the segment in the view, or without length there; the other two
    // edges then bound the span.
    const double den = d.y * e.x - d.x * e.y;
    if (den == 0.0) continue;
    const ZaGeVector3d w = vi - p;
    // ti runs along the segment, si along the edge. Corners (0,0), (1,0), (0,1) and a segment from
    // (-1,0.25) with d = (2,0) give ti = 0.875 on edge 1 and 0.5 on edge 2, so the span is 0.5 to
    // 0.875.
    const double ti = (e.x * w.y - e.y * w.x) / den, si = (w.y * d.x - w.x * d.y) / den;
    // The slack lets a segment through a corner meet both edges there, instead of slipping between
    // them by rounding.
    if (si > -eps && si < 1.0 + eps) t[crossed] = ti, s[crossed] = si, edges[crossed++] = i;
  }
  if (crossed < 2) return 2;
  int a = 0, b = 1;
  // Three crossings arise near a corner, where two nearly coincide. Taking the smallest and
  // largest t gives the full span; s and edges are read through the same a and b so they stay
  // matched.
  if (crossed == 3) {
    for (int i = 0; i < 3; ++i) {
      if (t[i] < t[a]) a = i;
      if (t[i] > t[b]) b = i;
    }
  } else if (t[1] < t[0]) {
    a = 1, b = 0;
  }
  double tmin = t[a], tmax = t[b];
  const double smin = s[a], smax = s[b];
  // Spans that are too short or miss the range 0 to 1 hide nothing. The negated comparison also
  // sends values that are not numbers this way.
  if (!(tmax - tmin > eps) || tmax < eps || tmin > 1.0 - eps) return 2;
  const ZaGePoint3d& va = *triangle.vertex[edges[a]];
  const ZaGePoint3d& vb = *triangle.vertex[edges[b]];
  const double eaz = triangle.vertex[(edges[a] + 1) % 3]->z - va.z, ebz = triangle.vertex[(edges[b] + 1) % 3]->z - vb.z;
  // Depths at both ends of the span, zs on the segment and zt on the triangle's edges; g0 and g1
  // below say which is greater at each end.
  const double zs0 = p.z + tmin * d.z, zs1 = p.z + tmax * d.z;
  const double zt0 = va.z + smin * eaz, zt1 = vb.z + smax * ebz;
  const double g0 = zs0 - zt0, g1 = zs1 - zt1;
  // Opposite signs beyond the tolerance mean the segment pierces the triangle, so only one side of
  // the crossing is hidden.
  if ((g0 > m_tolZ && g1 < -m_tolZ) || (g0 < -m_tolZ && g1 > m_tolZ)) {
    // Both depths are linear over the span. With zs from 0 to 4 and zt fixed at 1, f = 1 / 4; over
    // a span of 0 to 1 and z not inverted, the part from 0 to 0.25 is hidden.
    const double f = (zt0 - zs0) / ((zs1 - zs0) - (zt1 - zt0));
    const double tc = tmin + f * (tmax - tmin);
    if ((zt0 > zs0) == m_zInverted) tmin = tc;
    else tmax = tc;
  } else {
    // Without a piercing point the middle of the span decides. A segment within m_tolZ of the
    // plane is not behind it, so a triangle does not hide lines drawn on its own surface.
    const double m = (zs0 + zs1) / 2.0, n = (zt0 + zt1) / 2.0;
    const bool behind = m_zInverted ? m >= n + m_tolZ : m <= n - m_tolZ;
    if (!behind) return 2;
  }
  // Tested again because the cut at the piercing point may have moved the remaining span off the
  // segment.
  if (tmin > 1.0 || tmax < 0.0) return 2;
  if (pEdge) {
    // Crossings at the start of one edge and the end of another mean the span runs from corner to
    // corner, that is, along the third edge as seen in the view.
    const auto near = [eps](double x, double y) { return std::fabs(x - y) <= eps; };
    *pEdge = (near(smin, 0.0) && near(smax, 1.0)) || (near(smin, 1.0) && near(smax, 0.0));
  }
  if (tmin <= 0.0 && tmax >= 1.0) return 0;
  // The range is not clipped to 0 to 1; processPointSegment and IntervalMerger's users compare
  // with tolerances instead.
  hidden = Interval{tmin, tmax};
  return 1;
}

// Writes the parts of the segment outside the merger's intervals, as point pairs. Intervals 0.2 to
// 0.4 and 0.7 to 1 give the pairs 0 to 0.2 and 0.4 to 0.7. The result is true only if there were
// no intervals and the segment went out whole.
bool ZaGiHLRemoverImpl::evaluateSegments(const ZaGePoint3d& p0, const ZaGePoint3d& p1, const ZaGeVector3d& d,
                                         const IntervalMerger& merger, ZaGePoint3dArray& out) const {
  const double eps = m_relTol;
  if (merger.empty()) {
    out.append(p0);
    out.append(p1);
    return true;
  }
  const std::vector<Interval>& ivs = merger.intervals();
  // End pieces no longer than eps are dropped, which avoids slivers left by rounding.
  if (ivs.front().start > eps) {
    out.append(p0);
    out.append(p0 + d * ivs.front().start);
  }
  for (std::size_t i = 0; i + 1 < ivs.size(); ++i) {
    out.append(p0 + d * ivs[i].end);
    out.append(p0 + d * ivs[i + 1].start);
  }
  if (ivs.back().end < 1.0 - eps) {
    out.append(p0 + d * ivs.back().end);
    out.append(p1);
  }
  return false;
}

// Index of the first interval starting at or after key. The binary search relies on the order by
// start that merge and invertIntervals keep.
std::size_t ZaGiHLRemoverImpl::IntervalMerger::lowerBound(double key) const {
  const auto it = std::lower_bound(m_intervals.begin(), m_intervals.end(), key,
                                   [](const Interval& iv, double k) { return iv.start < k; });
  return std::size_t(it - m_intervals.begin());
}

// Adds a range and joins whatever it overlaps or touches within tol, so the list stays sorted and
// apart. Merging 0.15 to 0.45 into 0.1 to 0.2 and 0.4 to 0.5 steps back to the first, swallows the
// second and leaves 0.1 to 0.5.
void ZaGiHLRemoverImpl::IntervalMerger::merge(const Interval& iv, double tol) {
  const double key = iv.start - tol;
  std::size_t cur = lowerBound(key);
  // An interval that starts earlier may still reach the new one. One step back is enough, since
  // those before it end sooner.
  if (cur > 0 && m_intervals[cur - 1].end >= key) --cur;
  if (cur == m_intervals.size()) return m_intervals.push_back(iv);
  Interval& c = m_intervals[cur];
  if (c.start > iv.end + tol) {
    m_intervals.insert(m_intervals.begin() + std::ptrdiff_t(cur), iv);
    return;
  }
  c.start = std::min(c.start, iv.start);
  if (iv.end > c.end) {
    while (cur + 1 < m_intervals.size() && iv.end + tol > m_intervals[cur + 1].start) {
      m_intervals[cur].end = m_intervals[cur + 1].end;
      m_intervals.erase(m_intervals.begin() + std::ptrdiff_t(cur + 1));
    }
    m_intervals[cur].end = std::max(m_intervals[cur].end, iv.end);
  }
}

// Replaces the intervals by the gaps between them inside low to high. With the limits 0 and 1, a
// single interval 0 to 0.3 becomes 0.3 to 1, and an empty list becomes 0 to 1.
void ZaGiHLRemoverImpl::IntervalMerger::invertIntervals(double low, double high, double tol) {
  std::vector<Interval> ranges;
  std::size_t cur = lowerBound(low - tol);
  if (cur > 0 && m_intervals[cur - 1].end >= low - tol) --cur;
  if (cur >= m_intervals.size() || !(m_intervals[cur].start < high)) {
    m_intervals.assign(1, Interval{low, high});
    return;
  }
  double start = low;
  // An interval covering low leaves no gap in front of it, so the first gap can only start at its
  // end.
  if (m_intervals[cur].start - tol < low) start = m_intervals[cur++].end;
  for (; cur < m_intervals.size() && start + tol < high; ++cur) {
    ranges.push_back(Interval{start, m_intervals[cur].start});
    start = m_intervals[cur].end;
  }
  if (start + tol < high) ranges.push_back(Interval{start, high});
  m_intervals.swap(ranges);
}
