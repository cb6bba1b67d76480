// The 2D curve-curve intersection result: lazy computation through the 2D
// curve-curve intersector, indexed queries, reordering and copying.
#include "ZaGeCurveCurveInt2d.h"

#include <algorithm>

#include "ZaGeCurve2d.h"
#include "ZaGeCurveCurveInt2dImpl.h"
#include "ZaGeCurvesIntersector2d.h"
#include "ZaGePointOnCurve2d.h"

namespace za_ge_ccint2d_detail {

// Replaces an open side with -1e100 or 1e100, as the intersector takes plain numbers.
// ccintIntervalOf undoes this with a limit of 1e99, ten times smaller, so an open side is still
// recognised if the intersector returns it slightly changed.
ZaGeRange ccintRangeOf(const ZaGeInterval& i) {
  return ZaGeRange(i.isBoundedBelow() ? i.lowerBound() : -1e100, i.isBoundedAbove() ? i.upperBound() : 1e100);
}

// An open side below -1e99 or above 1e99 stays open; both open give {0, 0}.
ZaGeInterval ccintIntervalOf(const ZaGeRange& r, double tol) {
  ZaGeInterval out(tol);
  if (r.lower >= -1e99) out.setLower(r.lower);
  if (r.upper <= 1e99) out.setUpper(r.upper);
  return out;
}

}  // namespace za_ge_ccint2d_detail

using namespace za_ge_ccint2d_detail;

ZaGeCurveCurveInt2dImpl::ZaGeCurveCurveInt2dImpl() : m_range1(ZaGeInterval()), m_range2(ZaGeInterval()), m_tol(ZaGeContext::gTol) {}

// Leaves the copying to operator=, so that both follow the same rules for curves and cached
// results.
ZaGeCurveCurveInt2dImpl::ZaGeCurveCurveInt2dImpl(const ZaGeCurveCurveInt2dImpl& src)
    : ZaGeEntity2dImpl(), m_tol(src.m_tol) {
  *this = src;
}

// Copies the inputs first and the results after them. The order matters because set() clears this
// object's own cached results and its m_calculated flag; running it last would wipe what was just
// copied. Results are taken over only when the source has them, otherwise this object computes its
// own at the first query. The curves themselves are shared, not cloned.
ZaGeCurveCurveInt2dImpl& ZaGeCurveCurveInt2dImpl::operator=(const ZaGeCurveCurveInt2dImpl& src) {
  if (this == &src) return *this;
  if (src.m_curve1 && src.m_curve2) {
    set(*src.m_curve1, *src.m_curve2, src.m_range1, src.m_range2, src.m_tol);
  } else {
    m_curve1 = src.m_curve1;
    m_curve2 = src.m_curve2;
    m_range1 = src.m_range1;
    m_range2 = src.m_range2;
    m_tol = src.m_tol;
  }
  m_calculated = src.m_calculated;
  if (m_calculated) {
    m_intPoints = src.m_intPoints;
    m_overlapRanges1 = src.m_overlapRanges1;
    m_overlapRanges2 = src.m_overlapRanges2;
    m_overlapReversed = src.m_overlapReversed;
  }
  return *this;
}

ZaGeCurveCurveInt2dImpl::~ZaGeCurveCurveInt2dImpl() = default;

bool ZaGeCurveCurveInt2dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kCurveCurveInt2d || ZaGeEntity2dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeCurveCurveInt2dImpl::type() const { return ZaGe::kCurveCurveInt2d; }

ZaGeEntity2dImpl* ZaGeCurveCurveInt2dImpl::copy() const { return geHeapNew<ZaGeCurveCurveInt2dImpl>(*this); }

// Compares the inputs only: neither the stored tolerance nor the results count. The curves are
// compared in order, first with first, so a pair and its swapped form are in general not equal.
bool ZaGeCurveCurveInt2dImpl::isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const ZaGeCurveCurveInt2dImpl&>(other);
  // With a curve missing on either side only the pointers are compared, so two objects without
  // curves are equal whatever their ranges.
  if (!m_curve1 || !m_curve2 || !o.m_curve1 || !o.m_curve2) {
    return m_curve1 == o.m_curve1 && m_curve2 == o.m_curve2;
  }
  // Range bounds use a fixed 1e-10 and not `tol`: bounds 0 and 5e-11 match, 0 and 1e-9 do not,
  // however loose the tolerance for the curves is.
  const auto near = [](const ZaGeInterval& a, const ZaGeInterval& b) {
    return std::fabs(a.lowerBound() - b.lowerBound()) <= 1e-10 && std::fabs(a.upperBound() - b.upperBound()) <= 1e-10;
  };
  return m_curve1->isEqualTo(*o.m_curve1, tol) && m_curve2->isEqualTo(*o.m_curve2, tol) &&
         near(m_range1, o.m_range1) && near(m_range2, o.m_range2);
}

ZaGeEntity2dImpl& ZaGeCurveCurveInt2dImpl::transformBy(const ZaGeMatrix2d& m) {
  return ZaGeEntity2dImpl::transformBy(m);
}

void ZaGeCurveCurveInt2dImpl::set(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2, const ZaGeTol& tol) {
  ZaGeInterval r1, r2;
  curve1.getInterval(r1);
  curve2.getInterval(r2);
  set(curve1, curve2, r1, r2, tol);
}

// Keeps the addresses of the curves, not copies, so both must outlive this object or the next
// set(). Nothing is intersected here; cached results are dropped and the first query computes new
// ones. A curve changed in place afterwards is not noticed, as only set() resets the cache.
void ZaGeCurveCurveInt2dImpl::set(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2, const ZaGeInterval& range1,
                                  const ZaGeInterval& range2, const ZaGeTol& tol) {
  m_curve1 = &curve1;
  m_curve2 = &curve2;
  m_range1 = range1;
  m_range2 = range2;
  m_tol = tol;
  if (!m_calculated) return;
  m_intPoints.clear();
  m_overlapRanges1.clear();
  m_overlapRanges2.clear();
  m_overlapReversed.clear();
  m_calculated = false;
}

// Runs the intersector once and caches what it finds; the queries for points and overlaps come
// through here. It is const but writes the cache, so a first query from two threads needs a lock
// outside. False means that a curve is missing, and the queries then act as if there were no
// results.
bool ZaGeCurveCurveInt2dImpl::calculate() const {
  if (m_calculated) return true;
  if (!m_curve1 || !m_curve2) return false;
  ZaGeCurvesIntersector2d cci;
  cci.setTolerance(m_tol);
  cci.setSkipEndPointsFromResult(true);
  cci.setDetectSelfIntersections(true);
  cci.setExtendedAlgorithm(true);
  cci.setCurve(0, m_curve1, ccintRangeOf(m_range1), true);
  cci.setCurve(1, m_curve2, ccintRangeOf(m_range2), true);
  if (!cci.run()) GE_ERROR(eGeneralModelingFailure);
  const ZaGeCurvesIntersectionArray& found = cci.getIntersections();
  // The results are gathered in local arrays and the flag is set last, so an exception on the way
  // leaves m_calculated false and the next query starts afresh.
  ZaArray<IntersectionPoint> points;
  ZaArray<ZaGeInterval> ranges1, ranges2;
  ZaArray<bool> reversed;
  for (unsigned i = 0; i < found.length(); ++i) {
    const ZaGeCurvesIntersection& r = found[i];
    // Points and overlaps are numbered separately: a point, an overlap and a point found in this
    // order become points 0 and 1 and overlap 0. The three overlap arrays are filled together and
    // must stay equal in length, since one index reads them all.
    if (r.isOverlap) {
      ranges1.append(ccintIntervalOf(r.range1, m_tol.equalPoint()));
      ranges2.append(ccintIntervalOf(r.range2, m_tol.equalPoint()));
      reversed.append(r.isOpposite);
    } else {
      // The coordinates are taken from the first curve; the second curve at param2 may differ from
      // them slightly.
      points.append(IntersectionPoint{m_curve1->evalPoint(r.param1), r.param1, r.param2});
    }
  }
  m_intPoints = points;
  m_overlapRanges1 = ranges1;
  m_overlapRanges2 = ranges2;
  m_overlapReversed = reversed;
  m_calculated = true;
  return true;
}

// calculate() has to come first, as the array length means nothing before it. The test for a
// negative index precedes the unsigned cast, which would turn -1 into a huge number.
bool ZaGeCurveCurveInt2dImpl::validPoint(int index) const {
  return calculate() && index >= 0 && unsigned(index) < m_intPoints.length();
}

bool ZaGeCurveCurveInt2dImpl::validOverlap(int index) const {
  return calculate() && index >= 0 && unsigned(index) < m_overlapRanges1.length();
}

void ZaGeCurveCurveInt2dImpl::getIntRanges(ZaGeInterval& range1, ZaGeInterval& range2) const {
  range1 = m_range1;
  range2 = m_range2;
}

int ZaGeCurveCurveInt2dImpl::numIntPoints() const { return calculate() ? int(m_intPoints.length()) : 0; }

// A bad index gives the origin, which could also be a true intersection, so check the index
// against numIntPoints first.
ZaGePoint2d ZaGeCurveCurveInt2dImpl::intPoint(int index) const {
  return validPoint(index) ? m_intPoints[unsigned(index)].point : ZaGePoint2d::kOrigin;
}

// A bad index leaves both outputs untouched; initialise them before the call if that can happen.
void ZaGeCurveCurveInt2dImpl::getIntParams(int index, double& param1, double& param2) const {
  if (!validPoint(index)) return;
  param1 = m_intPoints[unsigned(index)].param1;
  param2 = m_intPoints[unsigned(index)].param2;
}

void ZaGeCurveCurveInt2dImpl::getPointOnCurve1(int index, ZaGePointOnCurve2d& point) const {
  if (!validPoint(index)) return;
  point.setCurve(*m_curve1);
  point.setParameter(m_intPoints[unsigned(index)].param1);
}

void ZaGeCurveCurveInt2dImpl::getPointOnCurve2(int index, ZaGePointOnCurve2d& point) const {
  if (!validPoint(index)) return;
  point.setCurve(*m_curve2);
  point.setParameter(m_intPoints[unsigned(index)].param2);
}

bool ZaGeCurveCurveInt2dImpl::isTangential(int) const {
  notImplemented("isTangential");
  return false;
}

bool ZaGeCurveCurveInt2dImpl::isTransversal(int) const {
  notImplemented("isTransversal");
  return false;
}

// The index is neither checked nor used: the same tolerance applies to each point, and no
// calculation is started.
double ZaGeCurveCurveInt2dImpl::intPointTol(int) const { return m_tol.equalPoint(); }

int ZaGeCurveCurveInt2dImpl::overlapCount() const { return calculate() ? int(m_overlapRanges1.length()) : 0; }

// True when the curves run in opposite directions along the overlap. False is also the answer for
// a bad index, so it proves equal direction only for an index below overlapCount.
bool ZaGeCurveCurveInt2dImpl::overlapDirection(int index) const {
  return calculate() && index >= 0 && unsigned(index) < m_overlapReversed.length() &&
         m_overlapReversed[unsigned(index)];
}

void ZaGeCurveCurveInt2dImpl::getOverlapRanges(int index, ZaGeInterval& range1, ZaGeInterval& range2) const {
  if (!validOverlap(index)) return;
  range1 = m_overlapRanges1[unsigned(index)];
  range2 = m_overlapRanges2[unsigned(index)];
}

// Swaps the roles of the curves without computing again: a point with parameters 2 and 5 then has
// 5 and 2. The reversed flags stay, as running in opposite directions is mutual, and so do the
// point coordinates. The list is not sorted again, so after orderWrt1 it is ordered by the second
// parameter.
void ZaGeCurveCurveInt2dImpl::changeCurveOrder() {
  std::swap(m_curve1, m_curve2);
  std::swap(m_range1, m_range2);
  if (!m_calculated) return;
  for (unsigned i = 0; i < m_intPoints.length(); ++i) {
    IntersectionPoint& p = m_intPoints[i];
    std::swap(p.param1, p.param2);
  }
  std::swap(m_overlapRanges1, m_overlapRanges2);
}

// Sorts only results that already exist and does not start the calculation, so a query such as
// numIntPoints must come first. The order is lost when set() drops the results. Point indices
// obtained before the sort may then mean other points; overlaps keep theirs.
void ZaGeCurveCurveInt2dImpl::orderWrt1() {
  if (!m_calculated || m_intPoints.isEmpty()) return;
  std::sort(m_intPoints.begin(), m_intPoints.begin() + m_intPoints.length(), compParam1);
}

void ZaGeCurveCurveInt2dImpl::orderWrt2() {
  if (!m_calculated || m_intPoints.isEmpty()) return;
  std::sort(m_intPoints.begin(), m_intPoints.begin() + m_intPoints.length(), compParam2);
}

// ---- public handle ------------------------------------------------------------------

ZaGeCurveCurveInt2d::ZaGeCurveCurveInt2d() { connectTo(geHeapNew<ZaGeCurveCurveInt2dImpl>()); }

// Delegates to the default constructor so that the implementation exists before set() reaches it
// through impl().
ZaGeCurveCurveInt2d::ZaGeCurveCurveInt2d(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2, const ZaGeTol& tol)
    : ZaGeCurveCurveInt2d() {
  impl().set(curve1, curve2, tol);
}

ZaGeCurveCurveInt2d::ZaGeCurveCurveInt2d(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2,
                                         const ZaGeInterval& range1, const ZaGeInterval& range2, const ZaGeTol& tol)
    : ZaGeCurveCurveInt2d() {
  impl().set(curve1, curve2, range1, range2, tol);
}

// Builds a separate implementation, so later sorting or swapping in one handle does not show in
// the other; both still refer to the same curves.
ZaGeCurveCurveInt2d::ZaGeCurveCurveInt2d(const ZaGeCurveCurveInt2d& src) : ZaGeEntity2d() {
  connectTo(geHeapNew<ZaGeCurveCurveInt2dImpl>(src.impl()));
}

ZaGeCurveCurveInt2d& ZaGeCurveCurveInt2d::operator=(const ZaGeCurveCurveInt2d& src) {
  // The cast selects the overload for the base class; without it this operator would call itself
  // without end.
  return *this = static_cast<const ZaGeEntity2d&>(src);
}

ZaGeCurveCurveInt2d& ZaGeCurveCurveInt2d::operator=(const ZaGeEntity2d& src) {
  // Between two intersection objects the contents are assigned in place and this handle keeps its
  // implementation; other combinations are left to the base class.
  if (type() == ZaGe::kCurveCurveInt2d && src.type() == ZaGe::kCurveCurveInt2d) {
    impl() = static_cast<const ZaGeCurveCurveInt2dImpl&>(*ZaGeEntity2dImpl::getImpl(&src));
  } else {
    ZaGeEntity2d::operator=(src);
  }
  return *this;
}

// The cast is unchecked and relies on m_pImpl holding an intersection implementation. The
// reference is not const even from a const handle, which lets the assignment and the modifying
// methods share this accessor.
ZaGeCurveCurveInt2dImpl& ZaGeCurveCurveInt2d::impl() const {
  return *static_cast<ZaGeCurveCurveInt2dImpl*>(m_pImpl);
}

const ZaGeCurve2d* ZaGeCurveCurveInt2d::curve1() const { return impl().curve1(); }
const ZaGeCurve2d* ZaGeCurveCurveInt2d::curve2() const { return impl().curve2(); }
void ZaGeCurveCurveInt2d::getIntRanges(ZaGeInterval& r1, ZaGeInterval& r2) const { impl().getIntRanges(r1, r2); }
ZaGeTol ZaGeCurveCurveInt2d::tolerance() const { return impl().tolerance(); }
int ZaGeCurveCurveInt2d::numIntPoints() const { return impl().numIntPoints(); }
ZaGePoint2d ZaGeCurveCurveInt2d::intPoint(int i) const { return impl().intPoint(i); }
void ZaGeCurveCurveInt2d::getIntParams(int i, double& p1, double& p2) const { impl().getIntParams(i, p1, p2); }
void ZaGeCurveCurveInt2d::getPointOnCurve1(int i, ZaGePointOnCurve2d& p) const { impl().getPointOnCurve1(i, p); }
void ZaGeCurveCurveInt2d::getPointOnCurve2(int i, ZaGePointOnCurve2d& p) const { impl().getPointOnCurve2(i, p); }
bool ZaGeCurveCurveInt2d::isTangential(int i) const { return impl().isTangential(i); }
bool ZaGeCurveCurveInt2d::isTransversal(int i) const { return impl().isTransversal(i); }
double ZaGeCurveCurveInt2d::intPointTol(int i) const { return impl().intPointTol(i); }
int ZaGeCurveCurveInt2d::overlapCount() const { return impl().overlapCount(); }
bool ZaGeCurveCurveInt2d::overlapDirection(int i) const { return impl().overlapDirection(i); }
void ZaGeCurveCurveInt2d::getOverlapRanges(int i, ZaGeInterval& r1, ZaGeInterval& r2) const {
  impl().getOverlapRanges(i, r1, r2);
}

// Returns the handle itself, as orderWrt1, orderWrt2 and set do, so calls can be chained.
ZaGeCurveCurveInt2d& ZaGeCurveCurveInt2d::changeCurveOrder() {
  impl().changeCurveOrder();
  return *this;
}

ZaGeCurveCurveInt2d& ZaGeCurveCurveInt2d::orderWrt1() {
  impl().orderWrt1();
  return *this;
}

ZaGeCurveCurveInt2d& ZaGeCurveCurveInt2d::orderWrt2() {
  impl().orderWrt2();
  return *this;
}

ZaGeCurveCurveInt2d& ZaGeCurveCurveInt2d::set(const ZaGeCurve2d& c1, const ZaGeCurve2d& c2, const ZaGeTol& tol) {
  impl().set(c1, c2, tol);
  return *this;
}

ZaGeCurveCurveInt2d& ZaGeCurveCurveInt2d::set(const ZaGeCurve2d& c1, const ZaGeCurve2d& c2, const ZaGeInterval& r1,
                                              const ZaGeInterval& r2, const ZaGeTol& tol) {
  impl().set(c1, c2, r1, r2, tol);
  return *this;
}
