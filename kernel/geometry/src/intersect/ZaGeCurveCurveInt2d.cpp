// The 2D curve-curve intersection result: lazy computation through the 2D
// curve-curve intersector, indexed queries, reordering and copying.
#include "geometry/intersect/ZaGeCurveCurveInt2d.h"

#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/intersect/ZaGeCurveCurveInt2dImpl.h"
#include "intersect/ZaGeCurveCurveIntImplDefs.h"
#include "geometry/intersect/ZaGeCurvesIntersector2d.h"
#include "geometry/curves/ZaGePointOnCurve2d.h"

// Instantiates the shared intersection template for 2D curves and wraps it in a handle class whose
// calls forward to a heap-allocated implementation object. Setting the inputs only records the
// addresses of the curves, their ranges and the tolerance; the first query that needs results runs
// the intersector, and later queries read the stored answer. The curves must therefore outlive
// every use of the result. Setting new inputs discards the stored answer.
template class ZaGeCurveCurveIntImpl<ZaGeCurveCurveInt2dTraits>;

ZaGeCurveCurveInt2dImpl::~ZaGeCurveCurveInt2dImpl() = default;

bool ZaGeCurveCurveInt2dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kCurveCurveInt2d || ZaGeEntity2dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeCurveCurveInt2dImpl::type() const { return ZaGe::kCurveCurveInt2d; }

// The duplicate refers to the same curve objects and takes over results already computed.
ZaGeEntity2dImpl* ZaGeCurveCurveInt2dImpl::copy() const { return geHeapNew<ZaGeCurveCurveInt2dImpl>(*this); }

// Compares inputs only, both ranges included, so a computed and a not yet computed object can be
// equal.
bool ZaGeCurveCurveInt2dImpl::isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const ZaGeCurveCurveInt2dImpl&>(other);
  return inputsEqual(o, tol, true);
}

ZaGeEntity2dImpl& ZaGeCurveCurveInt2dImpl::transformBy(const ZaGeMatrix2d& m) {
  return ZaGeEntity2dImpl::transformBy(m);
}

// Without explicit ranges, each curve contributes the interval it reports itself.
void ZaGeCurveCurveInt2dImpl::set(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2, const ZaGeTol& tol) {
  ZaGeInterval r1, r2;
  curve1.getInterval(r1);
  curve2.getInterval(r2);
  set(curve1, curve2, r1, r2, tol);
}

void ZaGeCurveCurveInt2dImpl::set(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2, const ZaGeInterval& range1,
                                  const ZaGeInterval& range2, const ZaGeTol& tol) {
  setInputs(curve1, curve2, range1, range2, tol);
}

// ---- public handle ------------------------------------------------------------------

ZaGeCurveCurveInt2d::ZaGeCurveCurveInt2d() { connectTo(geHeapNew<ZaGeCurveCurveInt2dImpl>()); }

// The default constructor runs first because impl() needs the implementation object to be
// connected already.
ZaGeCurveCurveInt2d::ZaGeCurveCurveInt2d(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2, const ZaGeTol& tol)
    : ZaGeCurveCurveInt2d() {
  impl().set(curve1, curve2, tol);
}

ZaGeCurveCurveInt2d::ZaGeCurveCurveInt2d(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2,
                                         const ZaGeInterval& range1, const ZaGeInterval& range2, const ZaGeTol& tol)
    : ZaGeCurveCurveInt2d() {
  impl().set(curve1, curve2, range1, range2, tol);
}

// Gives the new handle its own implementation, so reordering one handle leaves the other's results
// alone.
ZaGeCurveCurveInt2d::ZaGeCurveCurveInt2d(const ZaGeCurveCurveInt2d& src) : ZaGeEntity2d() {
  connectTo(geHeapNew<ZaGeCurveCurveInt2dImpl>(src.impl()));
}

ZaGeCurveCurveInt2d& ZaGeCurveCurveInt2d::operator=(const ZaGeCurveCurveInt2d& src) {
  // The cast selects the base-class overload below; without it this operator would call itself
  // endlessly.
  return *this = static_cast<const ZaGeEntity2d&>(src);
}

ZaGeCurveCurveInt2d& ZaGeCurveCurveInt2d::operator=(const ZaGeEntity2d& src) {
  // When both sides are curve-curve results, the contents are assigned in place and this handle
  // keeps its implementation object. Other combinations are left to the base class. The type test
  // must come before the static_cast, which checks nothing at run time.
  if (type() == ZaGe::kCurveCurveInt2d && src.type() == ZaGe::kCurveCurveInt2d) {
    impl() = static_cast<const ZaGeCurveCurveInt2dImpl&>(*ZaGeEntity2dImpl::getImpl(&src));
  } else {
    ZaGeEntity2d::operator=(src);
  }
  return *this;
}

ZaGeCurveCurveInt2dImpl& ZaGeCurveCurveInt2d::impl() const {
  // Unchecked cast: valid only while the handle is connected to a curve-curve implementation.
  return *static_cast<ZaGeCurveCurveInt2dImpl*>(m_pImpl);
}

const ZaGeCurve2d* ZaGeCurveCurveInt2d::curve1() const { return impl().curve1(); }
const ZaGeCurve2d* ZaGeCurveCurveInt2d::curve2() const { return impl().curve2(); }
void ZaGeCurveCurveInt2d::getIntRanges(ZaGeInterval& r1, ZaGeInterval& r2) const { impl().getIntRanges(r1, r2); }
ZaGeTol ZaGeCurveCurveInt2d::tolerance() const { return impl().tolerance(); }
// May run the whole intersection on the first call, though it is const; without curves it gives 0.
int ZaGeCurveCurveInt2d::numIntPoints() const { return impl().numIntPoints(); }
// An index out of range gives the origin, which can also be a real intersection, so compare with
// numIntPoints() first.
ZaGePoint2d ZaGeCurveCurveInt2d::intPoint(int i) const { return impl().intPoint(i); }
// For an invalid index p1 and p2 keep their former values.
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

// Swaps the roles of the curves in the stored results as well, so nothing has to be recomputed.
ZaGeCurveCurveInt2d& ZaGeCurveCurveInt2d::changeCurveOrder() {
  impl().changeCurveOrder();
  return *this;
}

// Sorts only results that already exist; call a query such as numIntPoints() first.
ZaGeCurveCurveInt2d& ZaGeCurveCurveInt2d::orderWrt1() {
  impl().orderWrt1();
  return *this;
}

ZaGeCurveCurveInt2d& ZaGeCurveCurveInt2d::orderWrt2() {
  impl().orderWrt2();
  return *this;
}

// Results from earlier inputs are dropped, including any order given to them.
ZaGeCurveCurveInt2d& ZaGeCurveCurveInt2d::set(const ZaGeCurve2d& c1, const ZaGeCurve2d& c2, const ZaGeTol& tol) {
  impl().set(c1, c2, tol);
  return *this;
}

ZaGeCurveCurveInt2d& ZaGeCurveCurveInt2d::set(const ZaGeCurve2d& c1, const ZaGeCurve2d& c2, const ZaGeInterval& r1,
                                              const ZaGeInterval& r2, const ZaGeTol& tol) {
  impl().set(c1, c2, r1, r2, tol);
  return *this;
}
