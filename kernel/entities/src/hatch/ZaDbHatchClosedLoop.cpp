// Closing open loops: boundary curves chained end to end, their joints
// repaired by cutting at intersections, moving a line end or bridging a
// small gap, curves that lead nowhere dropped.
#include <algorithm>
#include <memory>
#include <vector>

#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchBoundary.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/intersect/ZaGeCurveCurveInt2d.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace ZaDbHatchClosedLoopDetail {
using P2 = ZaGePoint2d;
// Stands for a point that is nowhere: the result when there is no crossing, and both ends of the
// placeholder segment on the cut stack.
constexpr double kHuge = 1.7976931348623157e308;

double gtol() { return ZaGeContext::gTol.equalPoint(); }
bool near(const P2& a, const P2& b, double t) { return a.distanceTo(b) <= t; }
bool isLine(const ZaGeCurve2d* c) { return c->type() == ZaGe::kLineSeg2d; }

void freeMemory(ZaArray<ZaGeCurve2d*>& edges) {
  for (ZaGeCurve2d* c : edges) delete c;
  edges.clear();
}

/// The whole line, circle or ellipse of a curve; a copy of other curves.
std::unique_ptr<ZaGeCurve2d> extended(const ZaGeCurve2d& c) {
  if (isLine(&c)) {
    P2 a, b;
    c.hasStartPoint(a);
    c.hasEndPoint(b);
    return std::make_unique<ZaGeLine2d>(a, b);
  }
  if (c.type() == ZaGe::kCircArc2d) {
    const auto& arc = static_cast<const ZaGeCircArc2d&>(c);
    // Centre and radius without angles make the full circle.
    return std::make_unique<ZaGeCircArc2d>(arc.center(), arc.radius());
  }
  if (c.type() == ZaGe::kEllipArc2d) {
    const auto& e = static_cast<const ZaGeEllipArc2d&>(c);
    return std::make_unique<ZaGeEllipArc2d>(e.center(), e.majorAxis(), e.minorAxis(), e.majorRadius(), e.minorRadius());
  }
  return std::unique_ptr<ZaGeCurve2d>(static_cast<ZaGeCurve2d*>(c.copy()));
}

bool linear(const ZaGeCurve2d& c) { return c.type() == ZaGe::kLineSeg2d || c.type() == ZaGe::kLine2d; }

/// The crossings of any other pair of curves (splines, ellipses with
/// circles or ellipses).
std::vector<P2> generalCrossings(const ZaGeCurve2d& a, const ZaGeCurve2d& b) {
  std::vector<P2> out;
  const ZaGeCurveCurveInt2d cut(a, b, ZaGeContext::gTol);
  for (int i = 0; i < cut.numIntPoints(); ++i) out.push_back(cut.intPoint(i));
  return out;
}

/// The crossings of two curves: lines with lines, circles and ellipses
/// directly, every other pair through the general curve intersector.
std::vector<P2> crossings(const ZaGeCurve2d& a, const ZaGeCurve2d& b) {
  std::vector<P2> out;
  int n = 0;
  P2 p, q;
  if (linear(a) && linear(b)) {
    if (static_cast<const ZaGeLinearEnt2d&>(a).intersectWith(static_cast<const ZaGeLinearEnt2d&>(b), p)) out.push_back(p);
    return out;
  }
  // Puts the line first so that the branches below need one order only. The swapped call has a
  // linear first curve and cannot come back here.
  if (linear(b) && !linear(a)) return crossings(b, a);
  bool hit = false;
  if (linear(a) && b.type() == ZaGe::kCircArc2d)
    hit = static_cast<const ZaGeCircArc2d&>(b).intersectWith(static_cast<const ZaGeLinearEnt2d&>(a), n, p, q);
  else if (linear(a) && b.type() == ZaGe::kEllipArc2d)
    hit = static_cast<const ZaGeEllipArc2d&>(b).intersectWith(static_cast<const ZaGeLinearEnt2d&>(a), n, p, q);
  else if (a.type() == ZaGe::kCircArc2d && b.type() == ZaGe::kCircArc2d)
    hit = static_cast<const ZaGeCircArc2d&>(a).intersectWith(static_cast<const ZaGeCircArc2d&>(b), n, p, q);
  else
    return generalCrossings(a, b);
  // `n` tells which points were filled: a line touching a circle gives one, a line through it two.
  if (hit && n > 0) out.push_back(p);
  if (hit && n > 1) out.push_back(q);
  return out;
}

/// The chaining sort with its repairs and the closing pass.
class LoopSorter {
 public:
  // The array is held by reference and edited in place. Call readEnds before sortAndCloseLoop,
  // which reads the end points without filling them.
  LoopSorter(ZaArray<ZaGeCurve2d*>& edges, const ZaGeTol& join, double gap, bool ordered)
      : m_e(edges), m_join(join.equalPoint()), m_gap(gap), m_ordered(ordered) {}
  void readEnds();
  void sortAndCloseLoop();
  // Entry i holds the end points of m_e[i]. Each insertion, removal, swap or reversal must change
  // the three arrays together, or the joints are tested against the wrong curve.
  std::vector<P2> starts, ends;

 private:
  int n() const { return int(m_e.length()); }
  void reverse(int k);
  void remove(int k);
  void removeFrom(int from);
  void insert(int at, ZaGeCurve2d* c, const P2& s, const P2& t);
  void move(int from, int to);
  void swapSlots(int a, int b);
  bool loopClosedEarlier();
  bool findNextSegment();
  bool searchFrom(int k0);
  bool findClosableSegment();
  bool closedByIntersection(int pass);
  bool satisfactory(const P2& pt, int k, int pass);
  void cutCurveLine(int k, const P2& pt);
  bool closedNotViaIntersection();
  bool tryGapCandidate(int j, int pass);
  bool crossesChain(const P2& a, const P2& b) const;
  void moveOrRemoveSegments(int j);
  void restoreLastCutOffSegment();
  // The repairs drop, move and add curves, so the loops have no simple bound. Running out of steps
  // ends the sort with an error instead of spinning for ever.
  void tick() {
    if (++m_steps > m_maxSteps) throw ZaError(eInvalidInput);
  }

  ZaArray<ZaGeCurve2d*>& m_e;
  double m_join, m_gap;
  bool m_ordered;
  // m_L is the last curve of the chain, m_P the slot to fill next and m_I the candidate being
  // tried. The chain occupies slots 0 to m_L.
  int m_L = 0, m_P = 1, m_I = 0;
  // Set for the closing pass, in which the first curve is tried as the successor of the last.
  bool m_W = false;
  // The open end of the chain, which the next curve has to meet.
  P2 m_E;
  // Copies of chain curves taken before a repair shortened or moved them, newest last, for
  // restoreLastCutOffSegment.
  std::vector<std::shared_ptr<ZaGeCurve2d>> m_cutStack;
  long long m_steps = 0, m_maxSteps = 0;
};

void LoopSorter::readEnds() {
  starts.clear();
  ends.clear();
  for (ZaGeCurve2d* c : m_e) {
    P2 s, t;
    // A curve without both end points, such as an unbounded line, cannot be chained.
    if (!c->hasStartPoint(s) || !c->hasEndPoint(t)) throw ZaError(eInvalidInput);
    starts.push_back(s);
    ends.push_back(t);
  }
}

void LoopSorter::reverse(int k) {
  m_e[unsigned(k)]->reverseParam();
  std::swap(starts[std::size_t(k)], ends[std::size_t(k)]);
}
// Deletes the curve as well. Later slots move down by one, so the caller has to correct m_L and
// m_I itself.
void LoopSorter::remove(int k) {
  delete m_e[unsigned(k)];
  m_e.removeAt(unsigned(k));
  starts.erase(starts.begin() + k);
  ends.erase(ends.begin() + k);
}
void LoopSorter::removeFrom(int from) {
  while (n() > from) remove(n() - 1);
}
void LoopSorter::insert(int at, ZaGeCurve2d* c, const P2& s, const P2& t) {
  // The position may lie past the end, as for a bridge after moveOrRemoveSegments has shortened
  // the array; the curve is then appended.
  at = std::clamp(at, 0, n());
  m_e.insertAt(unsigned(at), c);
  starts.insert(starts.begin() + at, s);
  ends.insert(ends.begin() + at, t);
}
// `to` counts in the array after the removal: move(3, 1) turns A B C D into A D B C.
void LoopSorter::move(int from, int to) {
  ZaGeCurve2d* c = m_e[unsigned(from)];
  const P2 s = starts[std::size_t(from)], t = ends[std::size_t(from)];
  m_e.removeAt(unsigned(from));
  starts.erase(starts.begin() + from);
  ends.erase(ends.begin() + from);
  insert(to, c, s, t);
}
void LoopSorter::swapSlots(int a, int b) {
  std::swap(m_e[unsigned(a)], m_e[unsigned(b)]);
  std::swap(starts[std::size_t(a)], starts[std::size_t(b)]);
  std::swap(ends[std::size_t(a)], ends[std::size_t(b)]);
}

// Grows a chain from curve 0. For its open end it tries a direct joint first, then a search
// through the remaining curves, then the repairs; a curve that cannot be continued is dropped and
// the one before it tries again. There must be at least one curve.
void LoopSorter::sortAndCloseLoop() {
  m_E = ends[0];
  m_L = 0;
  m_P = 1;
  m_W = false;
  m_cutStack.clear();
  m_steps = 0;
  // The budget grows with the square of the curve count: two curves allow 16 * 6 * 6 = 576 steps.
  m_maxSteps = 16LL * (n() + 4) * (n() + 4);
  for (;;) {
    tick();
    // The chain now holds the whole array, so the candidate slot goes back to 0 and the joint from
    // last to first gets the same tests and repairs as the others.
    if (m_P == n() && m_L == n() - 1 && !m_W) {
      m_P = 0;
      m_W = true;
    } else if (m_W) {
      return;
    }
    m_I = m_P;
    while (m_I < n()) {
      tick();
      // In the closing pass only slot 0 is a candidate; moving past it means that the pass is
      // over.
      if (m_I == 1 && m_W) return;
      if (!m_ordered && loopClosedEarlier()) return;
      if (near(starts[std::size_t(m_I)], m_E, m_join)) break;
      if (near(ends[std::size_t(m_I)], m_E, m_join)) {
        reverse(m_I);
        break;
      }
      // Left out when the caller's order has to be kept, and in the closing pass, where the
      // successor is already fixed.
      if (!m_W && !m_ordered && findNextSegment()) break;
      // On false the last chain curve is gone and m_I has been set back, so that the step below
      // lands on the slot after the shortened chain.
      if (findClosableSegment()) {
        m_P = m_I;
        break;
      }
      m_P = m_I + 1;
      m_I = m_I + 1;
    }
    if (m_P == 0) {
      if (m_I != n() - 1) m_E = ends.back();
    } else {
      // A single curve has nothing to be joined to; closeSorted decides whether it is closed in
      // itself.
      if (n() <= 1) return;
      if (m_I >= n()) m_I = n() - 1;
      m_L = m_I;
      m_E = ends[std::size_t(m_I)];
      if (m_I != m_P) {
        swapSlots(m_I, m_P);
        m_L = m_P;
      }
    }
    ++m_P;
  }
}

// When the open end meets the start of an earlier curve k, curves k to m_L form the loop. With m_L
// = 3 and k = 1, curves 1, 2 and 3 stay. The tail goes first, while m_L is still a valid index.
bool LoopSorter::loopClosedEarlier() {
  for (int k = 0; k < m_L; ++k) {
    if (!near(m_E, starts[std::size_t(k)], gtol())) continue;
    removeFrom(m_L + 1);
    for (int i = 0; i < k; ++i) remove(0);
    return true;
  }
  return false;
}

bool LoopSorter::searchFrom(int k0) {
  for (int k = k0; k < n(); ++k) {
    if (near(starts[std::size_t(k)], m_E, m_join)) return m_I = k, true;
    if (near(ends[std::size_t(k)], m_E, m_join)) {
      reverse(k);
      return m_I = k, true;
    }
  }
  return false;
}

bool LoopSorter::findNextSegment() {
  if (searchFrom(m_I + 1)) return true;
  // While the chain is just its first curve, that curve's direction is still free, so its other
  // end is tried too. Both the reversal and m_E are undone if nothing fits there.
  if (m_L != 0 || m_I != 1) return false;
  reverse(0);
  const P2 kept = m_E;
  m_E = ends[0];
  if (searchFrom(2)) return true;
  reverse(0);
  m_E = kept;
  return false;
}

bool LoopSorter::findClosableSegment() {
  // The repairs run from the gentlest on: a crossing without turning the candidate, a crossing
  // with turning allowed, then closing a gap. Dropping the last chain curve is what remains.
  if (closedByIntersection(1) || closedByIntersection(2)) return true;
  if (closedNotViaIntersection()) return true;
  // The curve before the one to be dropped may have been cut to meet it. It gets its full length
  // back first, so that it can be tried against other candidates.
  if (m_L > 0 && !m_cutStack.empty()) restoreLastCutOffSegment();
  const bool wasFirst = m_L == 0;
  remove(m_L);
  if (wasFirst && m_I == 1) {
    m_I = 0;
  } else {
    if (wasFirst) throw ZaError(eInvalidInput);  // the closing pass has nothing left to drop
    --m_L;
    // With m_L = 2 and m_I = 3, slot 2 is removed and m_I becomes 1; the caller's step makes it 2,
    // where the former curve 3 now lies. In the closing pass -1 leads back to slot 0.
    m_I = std::max(m_I - 2, -1);
  }
  // Tested before `ends` is read, which would be out of range for an empty array.
  if (n() == 0) throw ZaError(eInvalidInput);
  m_E = ends[std::size_t(m_L)];
  return false;
}

/// The crossing of the extended chain end T and candidate C to take: the
/// one nearer `te`, and never T's start `ts` when another one is there.
bool findIntersectCurveCurve(const ZaGeCurve2d& t, const ZaGeCurve2d& c, const P2& ts, const P2& te, P2& pt) {
  const std::vector<P2> pts = crossings(*extended(t), *extended(c));
  pt = P2(kHuge, kHuge);
  if (pts.empty()) return false;
  if (pts.size() == 1) return pt = pts[0], true;
  if (pts.size() == 2) return pt = te.distanceTo(pts[0]) < te.distanceTo(pts[1]) ? pts[0] : pts[1], true;
  // With three or more crossings the search starts from one away from T's start; cutting there
  // would leave T without length.
  std::size_t best = near(pts[0], ts, gtol()) ? 1 : 0;
  for (std::size_t i = best + 1; i < pts.size(); ++i)
    if (te.distanceTo(pts[i]) < te.distanceTo(pts[best]) && !near(pts[i], ts, gtol())) best = i;
  return pt = pts[best], true;
}

bool LoopSorter::closedByIntersection(int pass) {
  // Goes round the array from the candidate to the chain's last curve: with five curves, m_L = 1
  // and m_I = 2, it tries 2, 3, 4 and 0. In ordered mode it stops after m_I and its successor.
  for (int k = m_I;; ++k) {
    tick();
    if (k == m_L) return false;
    if (m_ordered && (k == m_I + 2 || k < m_I)) return false;
    if (k == n()) k = 0;
    if (k == m_L) return false;
    P2 pt;
    const std::size_t l = std::size_t(m_L);
    if (!findIntersectCurveCurve(*m_e[unsigned(m_L)], *m_e[unsigned(k)], starts[l], ends[l], pt)) continue;
    if (!satisfactory(pt, k, pass)) continue;
    cutCurveLine(k, pt);
    // The chain has run into its own curve k, so k becomes the start of the loop; the unchained
    // tail and the curves before k go. The tail is removed first so that k keeps its index.
    if (k < m_I) {
      removeFrom(m_I);
      for (int i = 0; i < k; ++i) remove(0);
      m_I = n() - 1;
    } else if (k > m_I) {
      // In the closing pass the last curve has met curve k instead of the first, so the curves
      // before k are dropped and k becomes the first.
      if (m_I < m_L && m_L == n() - 1) {
        for (int i = 0; i < k - m_I; ++i) remove(0);
      } else {
        move(k, m_I);
      }
    }
    return true;
  }
}

// A crossing is accepted when it lies within the gap of both facing ends, or on one curve and
// within the gap of the other's facing end. The second pass may turn the candidate round; each
// such turn leads to acceptance, so a refused candidate keeps its direction.
bool LoopSorter::satisfactory(const P2& pt, int k, int pass) {
  const std::size_t l = std::size_t(m_L), c = std::size_t(k);
  const P2 ts = starts[l], te = ends[l];
  auto nearStart = [&] { return pt.distanceTo(starts[c]) < pt.distanceTo(ends[c]) && near(pt, starts[c], m_gap); };
  auto nearEnd = [&] { return pt.distanceTo(ends[c]) < pt.distanceTo(starts[c]) && near(pt, ends[c], m_gap); };
  bool a = nearStart();
  const bool b = pt.distanceTo(te) < pt.distanceTo(ts) && near(pt, te, m_gap);
  const ZaGeTol join(m_join, m_join);
  const bool onT = m_e[unsigned(m_L)]->isOn(pt, join);
  bool x = onT && a;
  if (pass == 2 && onT && !a && nearEnd() && k > m_L) {
    reverse(k);
    x = true;
  }
  const bool y = m_e[unsigned(k)]->isOn(pt, join) && b;
  if (pass == 2 && b && !a && m_I != 0 && nearEnd()) {
    reverse(k);
    a = true;
  }
  return (a && b) || x || y;
}

void LoopSorter::cutCurveLine(int k, const P2& pt) {
  ZaGeCurve2d* t = m_e[unsigned(m_L)];
  double param = t->paramOf(pt);
  // The copy is taken before the cut so that the full curve can be put back if the chain retreats.
  m_cutStack.push_back(std::shared_ptr<ZaGeCurve2d>(static_cast<ZaGeCurve2d*>(t->copy())));
  ZaGeInterval range;
  t->getInterval(range);
  const std::size_t l = std::size_t(m_L);
  // When the crossing is not nearer the end, the first chain curve may be turned round, because
  // nothing is joined to its start yet. A later curve may not, as its start is already a joint.
  if (!(pt.distanceTo(starts[l]) > pt.distanceTo(ends[l])) && m_L == 0) {
    reverse(m_L);
    param = t->paramOf(pt);
  }
  // The chain curve keeps its part up to the crossing, the candidate its part from there on:
  // (0,0)-(3,0) and (2,-1)-(2,5) cut at (2,0) become (0,0)-(2,0) and (2,0)-(2,5).
  range.setUpper(param);
  t->setInterval(range);
  ZaGeCurve2d* c = m_e[unsigned(k)];
  double param2 = c->paramOf(pt);
  ZaGeInterval range2;
  c->getInterval(range2);
  const std::size_t kc = std::size_t(k);
  if (!(pt.distanceTo(ends[kc]) > pt.distanceTo(starts[kc])) && k != 0) {
    bool chainStartsThere = false;
    // If the candidate ends where an earlier chain curve starts, it leads back into the chain and
    // has to keep its direction.
    for (int i = 0; i < m_L; ++i) chainStartsThere = chainStartsThere || near(starts[std::size_t(i)], ends[kc], gtol());
    if (!chainStartsThere) reverse(k);
    param2 = c->paramOf(pt);
  }
  range2.setLower(param2);
  c->setInterval(range2);
  // Both lists take the crossing itself, so the joint compares as exactly equal in later tests.
  starts[kc] = pt;
  ends[l] = pt;
}

bool LoopSorter::closedNotViaIntersection() {
  // The first pass takes candidates whose start lies within the gap; the second also turns round
  // those whose end does.
  for (int pass = 1; pass <= 2; ++pass) {
    bool wrapped = false;
    for (int j = m_I;; ++j) {
      tick();
      if (j == m_L) break;
      if (m_ordered && (j == m_I + 2 || j < m_I)) return false;
      if (wrapped) break;
      // In the closing pass the first curve is the sole candidate.
      if (j == 1 && m_I == 0) break;
      if (j == n()) {
        j = 0;
        wrapped = true;
      }
      if (j == m_L) break;
      if (tryGapCandidate(j, pass)) return true;
    }
  }
  return false;
}

// Closes a gap by the smallest change available: moves the start of a candidate line, else the end
// of a chain line, else adds a bridging segment. Each new segment is first tested against the
// chain, so that a repair does not make the loop cross itself.
bool LoopSorter::tryGapCandidate(int j, int pass) {
  const std::size_t l = std::size_t(m_L), c = std::size_t(j);
  ZaGeCurve2d* t = m_e[unsigned(m_L)];
  ZaGeCurve2d* cand = m_e[unsigned(j)];
  const P2 ts = starts[l], te = ends[l];
  if (pass == 2 && near(ends[c], te, m_gap)) {
    if (isLine(cand) && crossesChain(te, starts[c])) return false;
    if (isLine(t) && crossesChain(te, ends[c])) return false;
    reverse(j);
  }
  const P2 cs = starts[c], ce = ends[c];
  if (!near(cs, te, m_gap)) return false;
  std::unique_ptr<ZaGeLineSeg2d> bridge;
  if (isLine(cand)) {
    if (crossesChain(te, ce)) return false;
    // Here the candidate changes and not the chain's last curve, so a placeholder goes on the
    // stack instead of a copy.
    m_cutStack.push_back(std::make_shared<ZaGeLineSeg2d>(P2(kHuge, kHuge), P2(kHuge, kHuge)));
    // With the chain ending at (1,0), a line (1.01,0)-(1.01,1) becomes (1,0)-(1.01,1): its far end
    // stays, so its direction changes slightly.
    static_cast<ZaGeLineSeg2d*>(cand)->set(te, ce);
    starts[c] = te;
  } else if (isLine(t)) {
    if (crossesChain(ts, cs)) return false;
    m_cutStack.push_back(std::shared_ptr<ZaGeCurve2d>(static_cast<ZaGeCurve2d*>(t->copy())));
    static_cast<ZaGeLineSeg2d*>(t)->set(ts, cs);
    ends[l] = cs;
  } else {
    if (crossesChain(te, cs)) return false;
    bridge = std::make_unique<ZaGeLineSeg2d>(te, cs);
  }
  moveOrRemoveSegments(j);
  // Inserted after the candidate has been placed, so the bridge comes ahead of it when the
  // candidate stands at m_I. The array now owns the segment.
  if (bridge) insert(m_I, bridge.release(), te, cs);
  return true;
}

/// Whether the segment a-b crosses a chained curve other than where both
/// meet at end points.
bool LoopSorter::crossesChain(const P2& a, const P2& b) const {
  const ZaGeLineSeg2d seg(a, b);
  // While the chain grows, only the slots before the candidate are tested; in the closing pass the
  // whole array is the chain.
  const int limit = std::min(m_I == 0 ? n() : m_I, n());
  const ZaGeTol tol = ZaGeContext::gTol;
  for (int i = 0; i < limit; ++i) {
    const ZaGeCurve2d* c = m_e[unsigned(i)];
    const std::size_t k = std::size_t(i);
    // A meeting point is harmless when it is an end of both the curve and the segment, as at an
    // ordinary joint. Touching the middle of either one counts as a crossing.
    auto atEnds = [&](const P2& p) {
      return (near(p, starts[k], gtol()) || near(p, ends[k], gtol())) && (near(p, a, gtol()) || near(p, b, gtol()));
    };
    if (isLine(c)) {
      P2 p;
      if (static_cast<const ZaGeLinearEnt2d*>(c)->intersectWith(seg, p, tol) && !atEnds(p)) return true;
    } else if (c->type() == ZaGe::kCircArc2d || c->type() == ZaGe::kEllipArc2d) {
      for (const P2& p : crossings(seg, *c))
        if (seg.isOn(p, tol) && c->isOn(p, tol) && !atEnds(p)) return true;
    } else if (c->type() == ZaGe::kNurbCurve2d) {
      // A spline counts only where it meets the segment away from all ends.
      for (const P2& p : generalCrossings(seg, *c))
        if (!near(p, starts[k], gtol()) && !near(p, ends[k], gtol()) && !near(p, a, gtol()) && !near(p, b, gtol()))
          return true;
    }
  }
  return false;
}

void LoopSorter::moveOrRemoveSegments(int j) {
  if (j > m_I) {
    move(j, m_I);
  } else if (j < m_I) {
    // The chain closes on its own curve j, so the tail and the curves before j are dropped, the
    // tail first to keep j valid. With j equal to m_I the candidate is already in place.
    removeFrom(m_I);
    for (int i = 0; i < j; ++i) remove(0);
  }
}

/// Whether two curves lie on one line, circle or ellipse.
bool sameCarrier(const ZaGeCurve2d& s, const ZaGeCurve2d& q) {
  const ZaGeTol& tol = ZaGeContext::gTol;
  if (isLine(&s) && isLine(&q))
    return static_cast<const ZaGeLinearEnt2d&>(s).isParallelTo(static_cast<const ZaGeLinearEnt2d&>(q), tol);
  if (s.type() == ZaGe::kCircArc2d && q.type() == ZaGe::kCircArc2d) {
    const auto &a = static_cast<const ZaGeCircArc2d&>(s), &b = static_cast<const ZaGeCircArc2d&>(q);
    // The angles are not compared, since a cut changes those and leaves centre and radius alone.
    return std::fabs(a.radius() - b.radius()) <= 1e-10 && a.center().isEqualTo(b.center(), tol);
  }
  if (s.type() == ZaGe::kEllipArc2d && q.type() == ZaGe::kEllipArc2d) {
    const auto &a = static_cast<const ZaGeEllipArc2d&>(s), &b = static_cast<const ZaGeEllipArc2d&>(q);
    return std::fabs(a.majorRadius() - b.majorRadius()) <= 1e-10 &&
           std::fabs(a.minorRadius() - b.minorRadius()) <= 1e-10 && a.center().isEqualTo(b.center(), tol) &&
           a.majorAxis().isEqualTo(b.majorAxis(), tol) && a.minorAxis().isEqualTo(b.minorAxis(), tol);
  }
  return false;
}

// Needs a chain of at least two curves and a stack that is not empty, which findClosableSegment
// checks. If the newest copy is no match for the curve before the last, both stay as they are.
void LoopSorter::restoreLastCutOffSegment() {
  const ZaGeCurve2d& s = *m_cutStack.back();
  const std::size_t q = std::size_t(m_L - 1);
  if (!sameCarrier(s, *m_e[unsigned(q)])) return;
  delete m_e[unsigned(q)];
  m_e[unsigned(q)] = static_cast<ZaGeCurve2d*>(s.copy());
  m_e[unsigned(q)]->hasStartPoint(starts[q]);
  m_e[unsigned(q)]->hasEndPoint(ends[q]);
  // Comes last because `s` refers to the entry that is removed here.
  m_cutStack.pop_back();
}

/// 1e-6, grown with the size of the end points when they span more than 1.
ZaGeTol joinTolerance(const std::vector<P2>& starts, const std::vector<P2>& ends) {
  ZaGeExtents2d box;
  for (const P2& p : starts) box.addPoint(p);
  for (const P2& p : ends) box.addPoint(p);
  // Width plus height of the box: end points spanning 100 by 50 give 150 and so a tolerance of
  // 1.5e-4.
  const double s = (box.maxPoint().x - box.minPoint().x) + (box.maxPoint().y - box.minPoint().y);
  const double t = s > 1.0 ? 1e-6 * s : 1e-6;
  return ZaGeTol(t, t);
}

/// Steps 7 to 10 of the closing: sort, trim until the ends meet, check
/// every joint; eInvalidInput when no closed loop comes out.
ZaResult closeSorted(ZaArray<ZaGeCurve2d*>& edges, const ZaGeTol& gap, bool ordered) {
  // The first sorter serves only to read the end points, because the joint tolerance depends on
  // them and is fixed when a sorter is built.
  LoopSorter sorter(edges, ZaGeTol(1e-6, 1e-6), gap.equalPoint(), ordered);
  sorter.readEnds();
  const ZaGeTol join = joinTolerance(sorter.starts, sorter.ends);
  LoopSorter sized(edges, join, gap.equalPoint(), ordered);
  sized.readEnds();
  sized.sortAndCloseLoop();
  if (edges.isEmpty()) return eInvalidInput;
  if (edges.length() == 1 && !edges[0]->isClosed(join)) return eInvalidInput;
  // Drops the last curve and sorts again until the chain's end comes back to its start, or nothing
  // is left.
  while (!near(sized.ends.back(), sized.starts.front(), join.equalPoint())) {
    delete edges[edges.length() - 1];
    edges.removeLast();
    if (edges.isEmpty()) return eInvalidInput;
    // The edge was deleted directly and not through the sorter, so its lists of end points are out
    // of date and must be read anew before sorting.
    sized.readEnds();
    sized.sortAndCloseLoop();
    if (edges.isEmpty()) return eInvalidInput;
  }
  if (!near(sized.ends.back(), sized.starts.front(), gtol())) return eInvalidInput;
  // Read from the curves themselves: the lists may hold points written by a repair, and the check
  // below is meant for the actual geometry.
  sized.readEnds();
  for (std::size_t i = 0; i + 1 < sized.ends.size(); ++i)
    if (!near(sized.ends[i], sized.starts[i + 1], join.equalPoint())) return eInvalidInput;
  return eOk;
}
}  // namespace ZaDbHatchClosedLoopDetail

// `edges` is output: curves it holds on entry are deleted once `ids` is known not to be empty. On
// success the caller owns the new curves; on the failures returned after that point the array is
// empty.
ZaResult ZaDbHatch::makeClosedLoop(ZaArray<ZaGeCurve2d*>& edges, const ZaArray<ZaDbObjectId>& ids, const ZaGeTol& tol,
                                   bool& ordered) {
  using namespace ZaDbHatchClosedLoopDetail;
  if (ids.isEmpty()) return eInvalidInput;
  freeMemory(edges);
  // The default plane is world XY, so the edges come out in world x and y.
  const ZaGePlane xy;
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForRead);
    // Objects that are not entities are passed over, and one entity may give several edges.
    if (ZaSmartPtr<ZaDbEntity> ent = ZaDbEntity::cast(object.get()))
      for (ZaGeCurve2d* c : zadbCreateEdgesFromEntity(ent.get(), xy, false)) edges.append(c);
  }
  if (edges.isEmpty()) return eInvalidInput;
  const ZaGeTol join(1e-6, 1e-6);
  if (edges.length() == 1) {
    if (edges[0]->isClosed(join)) return eOk;
    P2 s, t;
    // A single open curve whose ends lie within `tol` is closed by a segment from its end back to
    // its start; with a wider gap it is refused.
    if (edges[0]->hasStartPoint(s) && edges[0]->hasEndPoint(t) && near(s, t, tol.equalPoint())) {
      edges.append(new ZaGeLineSeg2d(t, s));
      return eOk;
    }
    freeMemory(edges);
    return eInvalidInput;
  }
  ZaResult result = eInvalidInput;
  try {
    result = closeSorted(edges, tol, ordered);
  } catch (const ZaError&) {
    result = eInvalidInput;
  }
  if (result != eOk) freeMemory(edges);
  return result;
}
