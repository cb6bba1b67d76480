// The 3D curve-curve intersection result: lazy computation through the 3D
// curve-curve intersector, indexed queries, reordering and copying.
#include "geometry/intersect/ZaGeCurveCurveInt3d.h"

#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/intersect/ZaGeCurveCurveInt3dImpl.h"
#include "intersect/ZaGeCurveCurveIntImplDefs.h"
#include "geometry/intersect/ZaGeCurvesIntersector.h"
#include "geometry/curves/ZaGePointOnCurve3d.h"

// Provides the 3D form of the curve-curve intersection result: the shared template is instantiated
// for 3D curves, and a handle class forwards to an implementation object that adds a plane normal
// to the common inputs. Inputs are recorded by set() or a constructor, and the intersector runs on
// the first query that needs results. The curves are held by address, so they have to stay alive
// while the result is in use. Reordering works on the computed results in place.
template class ZaGeCurveCurveIntImpl<ZaGeCurveCurveInt3dTraits>;

ZaGeCurveCurveInt3dImpl::~ZaGeCurveCurveInt3dImpl() = default;

bool ZaGeCurveCurveInt3dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kCurveCurveInt3d || ZaGeEntity3dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeCurveCurveInt3dImpl::type() const { return ZaGe::kCurveCurveInt3d; }

// Copies the cached results too, so the duplicate of a computed object does not run the
// intersector again.
ZaGeEntity3dImpl* ZaGeCurveCurveInt3dImpl::copy() const { return geHeapNew<ZaGeCurveCurveInt3dImpl>(*this); }

// The plane normal takes part, but the false argument leaves out the second curve's range: two
// objects differing only there compare equal.
bool ZaGeCurveCurveInt3dImpl::isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const {
  if (other.type() != type()) return false;
  const auto& o = static_cast<const ZaGeCurveCurveInt3dImpl&>(other);
  return inputsEqual(o, tol, false) && m_planeNormal.isEqualTo(o.m_planeNormal, tol);
}

ZaGeEntity3dImpl& ZaGeCurveCurveInt3dImpl::transformBy(const ZaGeMatrix3d& m) {
  return ZaGeEntity3dImpl::transformBy(m);
}

// Takes both ranges from the curves and continues in the overload below, which does the storing.
void ZaGeCurveCurveInt3dImpl::set(const ZaGeCurve3d& curve1, const ZaGeCurve3d& curve2,
                                  const ZaGeVector3d& planeNormal, const ZaGeTol& tol) {
  ZaGeInterval r1, r2;
  curve1.getInterval(r1);
  curve2.getInterval(r2);
  set(curve1, curve2, r1, r2, planeNormal, tol);
}

void ZaGeCurveCurveInt3dImpl::set(const ZaGeCurve3d& curve1, const ZaGeCurve3d& curve2, const ZaGeInterval& range1,
                                  const ZaGeInterval& range2, const ZaGeVector3d& planeNormal, const ZaGeTol& tol) {
  // The shared calculate() does not read the normal, so it influences equality but not which
  // intersections are found.
  m_planeNormal = planeNormal;
  setInputs(curve1, curve2, range1, range2, tol);
}

// ---- public handle ------------------------------------------------------------------

ZaGeCurveCurveInt3d::ZaGeCurveCurveInt3d() { connectTo(geHeapNew<ZaGeCurveCurveInt3dImpl>()); }

// Delegates to the default constructor so that an implementation exists before impl() is used.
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

// A separate implementation is allocated for the copy, while the curves themselves stay shared
// between both handles.
ZaGeCurveCurveInt3d::ZaGeCurveCurveInt3d(const ZaGeCurveCurveInt3d& src) : ZaGeEntity3d() {
  connectTo(geHeapNew<ZaGeCurveCurveInt3dImpl>(src.impl()));
}

ZaGeCurveCurveInt3d& ZaGeCurveCurveInt3d::operator=(const ZaGeCurveCurveInt3d& src) {
  // Going through the base-class reference picks the other overload and avoids endless recursion.
  return *this = static_cast<const ZaGeEntity3d&>(src);
}

ZaGeCurveCurveInt3d& ZaGeCurveCurveInt3d::operator=(const ZaGeEntity3d& src) {
  if (type() == ZaGe::kCurveCurveInt3d && src.type() == ZaGe::kCurveCurveInt3d) {
    // Reuses the existing implementation object and overwrites its inputs and results. Both type
    // tests above are needed, since the cast on each side relies on the dynamic type without
    // checking it.
    impl() = static_cast<const ZaGeCurveCurveInt3dImpl&>(*ZaGeEntity3dImpl::getImpl(&src));
  } else {
    ZaGeEntity3d::operator=(src);
  }
  return *this;
}

ZaGeCurveCurveInt3dImpl& ZaGeCurveCurveInt3d::impl() const {
  // The base class holds only a general pointer; every forwarding method below depends on it
  // pointing to this implementation type.
  return *static_cast<ZaGeCurveCurveInt3dImpl*>(m_pImpl);
}

// Returns the address given to set(), or null if no curve has been set.
const ZaGeCurve3d* ZaGeCurveCurveInt3d::curve1() const { return impl().curve1(); }
const ZaGeCurve3d* ZaGeCurveCurveInt3d::curve2() const { return impl().curve2(); }
void ZaGeCurveCurveInt3d::getIntRanges(ZaGeInterval& r1, ZaGeInterval& r2) const { impl().getIntRanges(r1, r2); }
ZaGeVector3d ZaGeCurveCurveInt3d::planeNormal() const { return impl().planeNormal(); }
ZaGeTol ZaGeCurveCurveInt3d::tolerance() const { return impl().tolerance(); }
// Counts isolated points only; stretches where the curves coincide are counted by overlapCount().
int ZaGeCurveCurveInt3d::numIntPoints() const { return impl().numIntPoints(); }
ZaGePoint3d ZaGeCurveCurveInt3d::intPoint(int i) const { return impl().intPoint(i); }
// p1 belongs to the first curve and p2 to the second; neither is written when the index is
// invalid.
void ZaGeCurveCurveInt3d::getIntParams(int i, double& p1, double& p2) const { impl().getIntParams(i, p1, p2); }
void ZaGeCurveCurveInt3d::getPointOnCurve1(int i, ZaGePointOnCurve3d& p) const { impl().getPointOnCurve1(i, p); }
void ZaGeCurveCurveInt3d::getPointOnCurve2(int i, ZaGePointOnCurve3d& p) const { impl().getPointOnCurve2(i, p); }
bool ZaGeCurveCurveInt3d::isTangential(int i) const { return impl().isTangential(i); }
bool ZaGeCurveCurveInt3d::isTransversal(int i) const { return impl().isTransversal(i); }
// Gives the tolerance of the whole computation, the same for each index.
double ZaGeCurveCurveInt3d::intPointTol(int i) const { return impl().intPointTol(i); }
int ZaGeCurveCurveInt3d::overlapCount() const { return impl().overlapCount(); }
bool ZaGeCurveCurveInt3d::overlapDirection(int i) const { return impl().overlapDirection(i); }
// The two intervals describe the same overlap on each curve; when overlapDirection() is true, the
// curves run through it in opposite directions.
void ZaGeCurveCurveInt3d::getOverlapRanges(int i, ZaGeInterval& r1, ZaGeInterval& r2) const {
  impl().getOverlapRanges(i, r1, r2);
}

// After this call p1 and p2 of getIntParams() trade places, as do the two overlap intervals.
ZaGeCurveCurveInt3d& ZaGeCurveCurveInt3d::changeCurveOrder() {
  impl().changeCurveOrder();
  return *this;
}

// Has no effect before the results exist, and leaves the overlaps in their order.
ZaGeCurveCurveInt3d& ZaGeCurveCurveInt3d::orderWrt1() {
  impl().orderWrt1();
  return *this;
}

ZaGeCurveCurveInt3d& ZaGeCurveCurveInt3d::orderWrt2() {
  impl().orderWrt2();
  return *this;
}

// Returns the handle itself, so a query can be chained directly onto the new inputs.
ZaGeCurveCurveInt3d& ZaGeCurveCurveInt3d::set(const ZaGeCurve3d& c1, const ZaGeCurve3d& c2, const ZaGeVector3d& n,
                                              const ZaGeTol& tol) {
  impl().set(c1, c2, n, tol);
  return *this;
}

ZaGeCurveCurveInt3d& ZaGeCurveCurveInt3d::set(const ZaGeCurve3d& c1, const ZaGeCurve3d& c2, const ZaGeInterval& r1,
                                              const ZaGeInterval& r2, const ZaGeVector3d& n, const ZaGeTol& tol) {
  impl().set(c1, c2, r1, r2, n, tol);
  return *this;
}
