// The cuts of the generic curve-curve search: both curves are cut at their
// range ends and at the inherited points, stretches between two cuts that
// the curves share become overlaps, every cut gets the neighbourhood of its
// inherited points, and what is left of each curve is the break ranges.
#include <algorithm>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeAllocator.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/intersect/ZaGeCurvesGenericIntersector.h"
#include "geometry/intersect/ZaGeSubCurve.h"

namespace za_ge_generic_cc_split_detail {

bool ccMatchIndices(const ZaArray<int>& a, const ZaArray<int>& b) {
  for (int x : a) {
    for (int y : b) {
      if (x == y) return true;
    }
  }
  return false;
}

double ccParamOn(const ZaGeCurvesGenericIntersector::InheritedPoint& ip, unsigned c) {
  return c == 0 ? ip.param0 : ip.param1;
}

}  // namespace za_ge_generic_cc_split_detail

using namespace za_ge_generic_cc_split_detail;

void ZaGeCurvesGenericIntersector::splitWithBoundaryIntersections() {
  struct Release {
    ZaGeStackAllocator& a;
    ZaGeStackAllocator::Marker m;
    ~Release() { a.freeToMarker(m); }
  } release{*m_alloc, m_alloc->getMarker()};
  addSplitPoints(0);
  addSplitPoints(1);
  addInheritedCuts();
  for (unsigned c = 0; c < 2; ++c) {
    std::stable_sort(m_splits[c].begin(), m_splits[c].end(),
                     [](const SplitPoint& a, const SplitPoint& b) { return a.param < b.param; });
  }
  ZaArray<unsigned> covered[2];
  findOverlapsBetweenCuts(covered);
  setCutNeighbourhoods();
  collectBreakRanges(covered);
}

// The range ends that no inherited point carries.
void ZaGeCurvesGenericIntersector::addSplitPoints(unsigned c) {
  for (double end : {m_ranges[c].lower, m_ranges[c].upper}) {
    bool known = false;
    for (const InheritedPoint& ip : m_inherited) known = known || ccParamOn(ip, c) == end;
    if (!known) m_splits[c].append(SplitPoint{end, {}, ZaGeRange()});
  }
}

// One cut per parameter of the inherited points; outside the
// self-intersection mode a cut carries at most two of them.
void ZaGeCurvesGenericIntersector::addInheritedCuts() {
  for (unsigned k = 0; k < m_inherited.length(); ++k) {
    for (unsigned c = 0; c < 2; ++c) {
      const double t = ccParamOn(m_inherited[k], c);
      ZaArray<SplitPoint>& sp = m_splits[c];
      unsigned at = 0;
      while (at < sp.length() && sp[at].param != t) ++at;
      if (at == sp.length()) sp.append(SplitPoint{t, {}, ZaGeRange()});
      if (!m_detectSelfIntersections && sp[at].inherited.length() >= 2) {
        throw ZaErrorByCodeAndMessage(eInvalidInput, "crv-crv inters: >2 inh pts with same param");
      }
      sp[at].inherited.append(int(k));
    }
  }
}

void ZaGeCurvesGenericIntersector::findOverlapsBetweenCuts(ZaArray<unsigned> covered[2]) {
  const unsigned n0 = m_splits[0].length(), n1 = m_splits[1].length();
  for (unsigned i = 0; i + 1 < n0; ++i) {
    for (unsigned j = 0; j + 1 < n1; ++j) {
      if (overlapBetween(i, j) == 0) continue;
      if (!(m_detectSelfIntersections && m_maySelfIntersect[1])) covered[0].append(i);
      if (!(m_detectSelfIntersections && m_maySelfIntersect[0])) covered[1].append(j);
    }
  }
}

// The element of the first inherited point of the cut's list whose
// parameters are (t0, t1), null when there is none.
static ZaGeIntersectionElement* zaGeGenericElementAt(const ZaArray<ZaGeCurvesGenericIntersector::InheritedPoint>& ips,
                                                     const ZaArray<int>& list, double t0, double t1) {
  for (int k : list) {
    const auto& ip = ips[unsigned(k)];
    if (ip.param0 == t0 && ip.param1 == t1) return ip.element;
  }
  return nullptr;
}

// Whether the stretches between cuts i, i + 1 of the first curve and j,
// j + 1 of the second are one overlap (its sense: 1 or -1), recorded then.
int ZaGeCurvesGenericIntersector::overlapBetween(unsigned i, unsigned j) {
  const SplitPoint &a = m_splits[0][i], &a2 = m_splits[0][i + 1];
  const SplitPoint &b = m_splits[1][j], &b2 = m_splits[1][j + 1];
  const bool same = ccMatchIndices(a.inherited, b.inherited) && ccMatchIndices(a2.inherited, b2.inherited);
  const bool opposite = ccMatchIndices(a.inherited, b2.inherited) && ccMatchIndices(a2.inherited, b.inherited);
  if (!same && !opposite) return 0;
  const ZaGeRange r0(a.param, a2.param), r1(b.param, b2.param);
  if (m_paramTol > r0.upper - r0.lower || m_paramTol > r1.upper - r1.lower) return 0;
  const ZaGeStackAllocator::Marker mark = m_alloc->getMarker();
  int g = 0;
  {
    const ZaGeSubCurve s0 = ZaGeSubCurve::create(*m_curves[0], r0, *m_alloc);
    const ZaGeSubCurve s1 = ZaGeSubCurve::create(*m_curves[1], r1, *m_alloc);
    g = ZaGeSubCurve::areSameGeom(s0, *m_curves[0], s1, *m_curves[1], m_tol, m_paramTol, 11, false);
  }
  m_alloc->freeToMarker(mark);
  if (g == 0) return 0;
  ZaGeIntersectionElement* start = zaGeGenericElementAt(m_inherited, a.inherited, a.param, same ? b.param : b2.param);
  ZaGeIntersectionElement* end = zaGeGenericElementAt(m_inherited, a2.inherited, a2.param, same ? b2.param : b.param);
  AddedCurve added;
  added.record.createOverlapping(r0, r1, g < 0);
  added.start = start;
  added.end = end;
  m_overlaps.append(added);
  return g;
}

void ZaGeCurvesGenericIntersector::setCutNeighbourhoods() {
  for (unsigned c = 0; c < 2; ++c) {
    const bool skip = m_detectSelfIntersections && m_maySelfIntersect[1 - c];
    for (SplitPoint& s : m_splits[c]) {
      double lo = s.param, hi = s.param;
      for (int k : s.inherited) {
        if (skip) break;
        const InheritedPoint& ip = m_inherited[unsigned(k)];
        const RangePair w = estimateWidth(ip.param0, ip.param1, ip.width, true);
        const ZaGeRange& r = c == 0 ? w.range0 : w.range1;
        lo = std::min(lo, r.lower);
        hi = std::max(hi, r.upper);
      }
      s.range = ZaGeRange(lo, hi);
    }
  }
}

void ZaGeCurvesGenericIntersector::collectBreakRanges(const ZaArray<unsigned> covered[2]) {
  for (unsigned c = 0; c < 2; ++c) {
    const ZaArray<SplitPoint>& sp = m_splits[c];
    for (unsigned n = 0; n + 1 < sp.length(); ++n) {
      if (covered[c].contains(n)) continue;
      const ZaGeRange r(sp[n].range.upper, sp[n + 1].range.lower);
      if (r.upper - r.lower > m_paramTol) m_breakRanges[c].append(r);
    }
  }
}
