// The 3D curve-curve intersection result: lazy computation through the 3D
// curve-curve intersector, indexed queries, reordering and copying.
#include "ZaGeCurveCurveInt3d.h"

#include <algorithm>

#include "ZaGeCurve3d.h"
#include "ZaGeCurveCurveInt3dImpl.h"
#include "ZaGeCurvesIntersector.h"
#include "ZaGePointOnCurve3d.h"

namespace za_ge_ccint3d_detail {

// Gives an open side a finite limit, because ZaGeRange holds plain numbers. An interval starting
// at 2 with no upper bound becomes {2, 1e100}. That limit lies beyond the 1e99 threshold in
// ccint3IntervalOf, so a side that comes back unchanged turns open again.
ZaGeRange ccint3RangeOf(const ZaGeInterval& i) {
  return ZaGeRange(i.isBoundedBelow() ? i.lowerBound() : -1e100, i.isBoundedAbove() ? i.upperBound() : 1e100);
}

// An open side below -1e99 or above 1e99 stays open; both open give {0, 0}.
ZaGeInterval ccint3IntervalOf(const ZaGeRange& r, double tol) {
  ZaGeInterval out(tol);
  if (r.lower >= -1e99) out.setLower(r.lower);
  if (r.upper <= 1e99) out.setUpper(r.upper);
  return out;
}

}  // namespace za_ge_ccint3d_detail

using namespace za_ge_ccint3d_detail;

ZaGeCurveCurveInt3dImpl::ZaGeCurveCurveInt3dImpl() : m_range1(ZaGeInterval()), m_range2(ZaGeInterval()), m_tol(ZaGeContext::gTol) {}

// Leaves the work to the assignment operator, so a copy also takes over results that are already
// computed.
ZaGeCurveCurveInt3dImpl::ZaGeCurveCurveInt3dImpl(const ZaGeCurveCurveInt3dImpl& src)
    : ZaGeEntity3dImpl(), m_tol(src.m_tol) {
  *this = src;
}

// Copies the curve pointers, not the curves: both objects then refer to the same curves, which
// must outlive them both.
ZaGeCurveCurveInt3dImpl& ZaGeCurveCurveInt3dImpl::operator=(const ZaGeCurveCurveInt3dImpl& src) {
  if (this == &src) return *this;
  // set() takes references, so it can be used only when both pointers are non-null. Otherwise the
  // fields are copied singly and a null stays null.
  if (src.m_curve1 && src.m_curve2) {
    set(*src.m_curve1, *src.m_curve2, src.m_range1, src.m_range2, src.m_planeNormal, src.m_tol);
  } else {
    m_curve1 = src.m_curve1;
    m_curve2 = src.m_curve2;
    m_range1 = src.m_range1;
    m_range2 = src.m_range2;
    m_planeNormal = src.m_planeNormal;
    m_tol = src.m_tol;
  }
  // Has to come after set(), which drops computed results and resets the flag. If the source is
  // not computed, old arrays may remain here, but they are not read while m_calculated is false.
  m_calculated = src.m_calculated;
  if (m_calculated) {
    m_intPoints = src.m_intPoints;
    m_overlapRanges1 = src.m_overlapRanges1;
    m_overlapRanges2 = src.m_overlapRanges2;
    m_overlapReversed = src.m_overlapReversed;
  }
  return *this;
}

ZaGeCurveCurveInt3dImpl::~ZaGeCurveCurveInt3dImpl() = default;

bool ZaGeCurveCurveInt3dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kCurveCurveInt3d || ZaGeEntity3dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeCurveCurveInt3dImpl::type() const { return ZaGe::kCurveCurveInt3d; }

ZaGeEntity3dImpl* ZaGeCurveCurveInt3dImpl::copy() const { return geHeapNew<ZaGeCurveCurveInt3dImpl>(*this); }

// The type test must come before the static_cast. Computed results take no part, so an object that
// has been queried can equal one that has not.
bool ZaGeCurveCurveInt3dImpl::isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const ZaGeCurveCurveInt3dImpl&>(other);
  // Without all four curves there is nothing to compare by shape, so the pointers themselves must
  // match. Two default-constructed objects pass this test when their plane normals agree.
  if (!m_curve1 || !m_curve2 || !o.m_curve1 || !o.m_curve2) {
    return m_curve1 == o.m_curve1 && m_curve2 == o.m_curve2 && m_planeNormal.isEqualTo(o.m_planeNormal, tol);
  }
  // Bounds are curve parameters, so they are held to a fixed 1e-10 and not to the caller's tol: 0
  // and 5e-11 match, 0 and 1e-9 do not.
  const auto near = [](const ZaGeInterval& a, const ZaGeInterval& b) {
    return std::fabs(a.lowerBound() - b.lowerBound()) <= 1e-10 && std::fabs(a.upperBound() - b.upperBound()) <= 1e-10;
  };
  return m_curve1->isEqualTo(*o.m_curve1, tol) && m_curve2->isEqualTo(*o.m_curve2, tol) &&
         near(m_range1, o.m_range1) && m_planeNormal.isEqualTo(o.m_planeNormal, tol);
}

ZaGeEntity3dImpl& ZaGeCurveCurveInt3dImpl::transformBy(const ZaGeMatrix3d& m) {
  return ZaGeEntity3dImpl::transformBy(m);
}

// Takes the full interval of each curve as its search range. The intervals are read once, here, so
// a curve changed later needs another set().
void ZaGeCurveCurveInt3dImpl::set(const ZaGeCurve3d& curve1, const ZaGeCurve3d& curve2,
                                  const ZaGeVector3d& planeNormal, const ZaGeTol& tol) {
  ZaGeInterval r1, r2;
  curve1.getInterval(r1);
  curve2.getInterval(r2);
  set(curve1, curve2, r1, r2, planeNormal, tol);
}

void ZaGeCurveCurveInt3dImpl::set(const ZaGeCurve3d& curve1, const ZaGeCurve3d& curve2, const ZaGeInterval& range1,
                                  const ZaGeInterval& range2, const ZaGeVector3d& planeNormal, const ZaGeTol& tol) {
  // Only the addresses are kept, so the caller must keep both curves alive for as long as this
  // object may be queried.
  m_curve1 = &curve1;
  m_curve2 = &curve2;
  m_range1 = range1;
  m_range2 = range2;
  m_planeNormal = planeNormal;
  m_tol = tol;
  // Results belong to the old input and must go. If none were computed, the arrays can stay as
  // they are, since calculate() overwrites them before any query reads them.
  if (!m_calculated) return;
  m_intPoints.clear();
  m_overlapRanges1.clear();
  m_overlapRanges2.clear();
  m_overlapReversed.clear();
  m_calculated = false;
}

// Runs the intersector on the first query and serves later ones from the stored arrays, which is
// why a const method fills members. Returns false when a curve is missing; a failed run goes to
// GE_ERROR.
bool ZaGeCurveCurveInt3dImpl::calculate() const {
  if (m_calculated) return true;
  if (!m_curve1 || !m_curve2) return false;
  ZaGeCurvesIntersector cci;
  cci.setTolerance(m_tol);
  cci.setSkipEndPointsFromResult(true);
  cci.setDetectSelfIntersections(true);
  cci.setExtendedAlgorithm(true);
  // Slot 0 must hold m_curve1 and slot 1 m_curve2, because param1 and range1 of each record are
  // read below as belonging to m_curve1.
  cci.setCurve(0, m_curve1, ccint3RangeOf(m_range1), true);
  cci.setCurve(1, m_curve2, ccint3RangeOf(m_range2), true);
  if (!cci.run()) GE_ERROR(eGeneralModelingFailure);
  const ZaGeCurvesIntersectionArray& found = cci.getIntersections();
  // Results are gathered in locals and stored at the end, with the flag set last. An exception
  // during the loop therefore leaves the object uncomputed, and the next query starts again.
  ZaArray<IntersectionPoint> points;
  ZaArray<ZaGeInterval> ranges1, ranges2;
  ZaArray<bool> reversed;
  for (unsigned i = 0; i < found.length(); ++i) {
    const ZaGeCurvesIntersection& r = found[i];
    // An overlap adds one entry to each of three arrays, so one index addresses both ranges and
    // the direction flag.
    if (r.isOverlap) {
      ranges1.append(ccint3IntervalOf(r.range1, m_tol.equalPoint()));
      ranges2.append(ccint3IntervalOf(r.range2, m_tol.equalPoint()));
      reversed.append(r.isOpposite);
    } else {
      // The stored point is evaluated on the first curve; the second curve at param2 may differ
      // from it slightly.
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

// Triggers the calculation before looking at the length, which would otherwise be stale. With
// three points, indices 0 to 2 pass; negative ones are rejected before the cast to unsigned.
bool ZaGeCurveCurveInt3dImpl::validPoint(int index) const {
  return calculate() && index >= 0 && unsigned(index) < m_intPoints.length();
}

bool ZaGeCurveCurveInt3dImpl::validOverlap(int index) const {
  return calculate() && index >= 0 && unsigned(index) < m_overlapRanges1.length();
}

void ZaGeCurveCurveInt3dImpl::getIntRanges(ZaGeInterval& range1, ZaGeInterval& range2) const {
  range1 = m_range1;
  range2 = m_range2;
}

// Zero also results when a curve is missing, so it does not prove that the curves fail to meet.
int ZaGeCurveCurveInt3dImpl::numIntPoints() const { return calculate() ? int(m_intPoints.length()) : 0; }

// A bad index yields the origin, which may also be a real intersection, so check the index against
// numIntPoints() first.
ZaGePoint3d ZaGeCurveCurveInt3dImpl::intPoint(int index) const {
  return validPoint(index) ? m_intPoints[unsigned(index)].point : ZaGePoint3d::kOrigin;
}

// On a bad index both outputs keep their old values, so callers should initialise them.
void ZaGeCurveCurveInt3dImpl::getIntParams(int index, double& param1, double& param2) const {
  if (!validPoint(index)) return;
  param1 = m_intPoints[unsigned(index)].param1;
  param2 = m_intPoints[unsigned(index)].param2;
}

void ZaGeCurveCurveInt3dImpl::getPointOnCurve1(int index, ZaGePointOnCurve3d& point) const {
  if (!validPoint(index)) return;
  point.setCurve(*m_curve1);
  point.setParameter(m_intPoints[unsigned(index)].param1);
}

void ZaGeCurveCurveInt3dImpl::getPointOnCurve2(int index, ZaGePointOnCurve3d& point) const {
  if (!validPoint(index)) return;
  point.setCurve(*m_curve2);
  point.setParameter(m_intPoints[unsigned(index)].param2);
}

bool ZaGeCurveCurveInt3dImpl::isTangential(int) const {
  notImplemented("isTangential");
  return false;
}

bool ZaGeCurveCurveInt3dImpl::isTransversal(int) const {
  notImplemented("isTransversal");
  return false;
}

// One tolerance serves all points: the index is not checked and no calculation is started.
double ZaGeCurveCurveInt3dImpl::intPointTol(int) const { return m_tol.equalPoint(); }

int ZaGeCurveCurveInt3dImpl::overlapCount() const { return calculate() ? int(m_overlapRanges1.length()) : 0; }

// True when the two curves run through the overlap in opposite directions. False is also the
// answer for a bad index or a missing curve.
bool ZaGeCurveCurveInt3dImpl::overlapDirection(int index) const {
  return calculate() && index >= 0 && unsigned(index) < m_overlapReversed.length() &&
         m_overlapReversed[unsigned(index)];
}

void ZaGeCurveCurveInt3dImpl::getOverlapRanges(int index, ZaGeInterval& range1, ZaGeInterval& range2) const {
  if (!validOverlap(index)) return;
  range1 = m_overlapRanges1[unsigned(index)];
  range2 = m_overlapRanges2[unsigned(index)];
}

// Swaps the roles of the curves without a new intersection run. A point with parameters (2, 7)
// becomes (7, 2), while its position stays the same. The direction flags need no change, as being
// opposite is mutual. The list order is kept, so points sorted by the first parameter are now
// sorted by the second.
void ZaGeCurveCurveInt3dImpl::changeCurveOrder() {
  std::swap(m_curve1, m_curve2);
  std::swap(m_range1, m_range2);
  // With nothing computed, swapping the inputs is enough: the later calculation already sees the
  // new order.
  if (!m_calculated) return;
  for (unsigned i = 0; i < m_intPoints.length(); ++i) {
    IntersectionPoint& p = m_intPoints[i];
    std::swap(p.param1, p.param2);
  }
  std::swap(m_overlapRanges1, m_overlapRanges2);
}

// Sorts only points that exist already, so a query such as numIntPoints() must come first. A later
// set() discards the order along with the points. Overlaps are not sorted.
void ZaGeCurveCurveInt3dImpl::orderWrt1() {
  if (!m_calculated || m_intPoints.isEmpty()) return;
  std::sort(m_intPoints.begin(), m_intPoints.begin() + m_intPoints.length(), compParam1);
}

void ZaGeCurveCurveInt3dImpl::orderWrt2() {
  if (!m_calculated || m_intPoints.isEmpty()) return;
  std::sort(m_intPoints.begin(), m_intPoints.begin() + m_intPoints.length(), compParam2);
}

// ---- public handle ------------------------------------------------------------------

ZaGeCurveCurveInt3d::ZaGeCurveCurveInt3d() { connectTo(geHeapNew<ZaGeCurveCurveInt3dImpl>()); }

// Delegating to the default constructor ensures that an implementation object is connected before
// impl() is dereferenced.
ZaGeCurveCurveInt3d::ZaGeCurveCurveInt3d(const ZaGeCurve3d& curve1, const ZaGeCurve3d& curve2,
                                         const ZaGeVector3d& planeNormal, const ZaGeTol& tol)
    : ZaGeCurveCurveInt3d() {
  impl().set(curve1, curve2, planeNormal, tol);
}

ZaGeCurveCurveInt3d::ZaGeCurveCurveInt3d(const ZaGeCurve3d& curve1, const ZaGeCurve3d& curve2,
                                         const ZaGeInterval& range1, const ZaGeInterval& range2,
                                         const ZaGeVector3d& planeNormal, const ZaGeTol& tol)
    : ZaGeCurveCurveInt3d() {
  impl().set(curve1, curve2, range1, range2, planeNormal, tol);
}

// Gets an implementation object of its own, so sorting or swapping the copy leaves the source
// alone, though both refer to the same curves.
ZaGeCurveCurveInt3d::ZaGeCurveCurveInt3d(const ZaGeCurveCurveInt3d& src) : ZaGeEntity3d() {
  connectTo(geHeapNew<ZaGeCurveCurveInt3dImpl>(src.impl()));
}

ZaGeCurveCurveInt3d& ZaGeCurveCurveInt3d::operator=(const ZaGeCurveCurveInt3d& src) {
  // The cast selects the overload for the base class; without it this operator would call itself
  // endlessly.
  return *this = static_cast<const ZaGeEntity3d&>(src);
}

ZaGeCurveCurveInt3d& ZaGeCurveCurveInt3d::operator=(const ZaGeEntity3d& src) {
  // Both sides must be of this type before the implementation is cast and assigned in place. Other
  // combinations are left to the base class.
  if (type() == ZaGe::kCurveCurveInt3d && src.type() == ZaGe::kCurveCurveInt3d) {
    impl() = static_cast<const ZaGeCurveCurveInt3dImpl&>(*ZaGeEntity3dImpl::getImpl(&src));
  } else {
    ZaGeEntity3d::operator=(src);
  }
  return *this;
}

// The cast is valid only while m_pImpl holds a ZaGeCurveCurveInt3dImpl, as the constructors here
// arrange.
ZaGeCurveCurveInt3dImpl& ZaGeCurveCurveInt3d::impl() const {
  return *static_cast<ZaGeCurveCurveInt3dImpl*>(m_pImpl);
}

const ZaGeCurve3d* ZaGeCurveCurveInt3d::curve1() const { return impl().curve1(); }
const ZaGeCurve3d* ZaGeCurveCurveInt3d::curve2() const { return impl().curve2(); }
void ZaGeCurveCurveInt3d::getIntRanges(ZaGeInterval& r1, ZaGeInterval& r2) const { impl().getIntRanges(r1, r2); }
ZaGeVector3d ZaGeCurveCurveInt3d::planeNormal() const { return impl().planeNormal(); }
ZaGeTol ZaGeCurveCurveInt3d::tolerance() const { return impl().tolerance(); }
// May be the call that runs the intersector, so its first use can be costly and can fail.
int ZaGeCurveCurveInt3d::numIntPoints() const { return impl().numIntPoints(); }
ZaGePoint3d ZaGeCurveCurveInt3d::intPoint(int i) const { return impl().intPoint(i); }
void ZaGeCurveCurveInt3d::getIntParams(int i, double& p1, double& p2) const { impl().getIntParams(i, p1, p2); }
void ZaGeCurveCurveInt3d::getPointOnCurve1(int i, ZaGePointOnCurve3d& p) const { impl().getPointOnCurve1(i, p); }
void ZaGeCurveCurveInt3d::getPointOnCurve2(int i, ZaGePointOnCurve3d& p) const { impl().getPointOnCurve2(i, p); }
bool ZaGeCurveCurveInt3d::isTangential(int i) const { return impl().isTangential(i); }
bool ZaGeCurveCurveInt3d::isTransversal(int i) const { return impl().isTransversal(i); }
double ZaGeCurveCurveInt3d::intPointTol(int i) const { return impl().intPointTol(i); }
int ZaGeCurveCurveInt3d::overlapCount() const { return impl().overlapCount(); }
bool ZaGeCurveCurveInt3d::overlapDirection(int i) const { return impl().overlapDirection(i); }
void ZaGeCurveCurveInt3d::getOverlapRanges(int i, ZaGeInterval& r1, ZaGeInterval& r2) const {
  impl().getOverlapRanges(i, r1, r2);
}

// Changes this object in place and returns it, so calls can be chained.
ZaGeCurveCurveInt3d& ZaGeCurveCurveInt3d::changeCurveOrder() {
  impl().changeCurveOrder();
  return *this;
}

ZaGeCurveCurveInt3d& ZaGeCurveCurveInt3d::orderWrt1() {
  impl().orderWrt1();
  return *this;
}

ZaGeCurveCurveInt3d& ZaGeCurveCurveInt3d::orderWrt2() {
  impl().orderWrt2();
  return *this;
}

ZaGeCurveCurveInt3d& ZaGeCurveCurveInt3d::set(const ZaGeCurve3d& c1, const ZaGeCurve3d& c2, const ZaGeVector3d& n,
                                              const ZaGeTol& tol) {
  impl().set(c1, c2, n, tol);
  return *this;
}

// Open sides are allowed in r1 and r2; the search starts only with the next query.
ZaGeCurveCurveInt3d& ZaGeCurveCurveInt3d::set(const ZaGeCurve3d& c1, const ZaGeCurve3d& c2, const ZaGeInterval& r1,
                                              const ZaGeInterval& r2, const ZaGeVector3d& n, const ZaGeTol& tol) {
  impl().set(c1, c2, r1, r2, n, tol);
  return *this;
}
