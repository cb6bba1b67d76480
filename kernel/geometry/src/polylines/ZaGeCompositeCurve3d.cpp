// The 3D composite curve: the template's 3D instance, its identity and
// construction, and the public handle.

#include "geometry/polylines/ZaGeCompositeCurve3d.h"

#include "geometry/polylines/ZaGeCompositeCurve3dImpl.h"
#include "polylines/ZaGeCompositeCurveImplDefs.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/curves/ZaGeLine3dImpl.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/curves/ZaGePointOnCurve3d.h"

// Instantiates the composite template for 3D and supplies its sub-curve copying, type identity,
// default shape and public handle. The handle passes list and parameter calls through compImpl()
// to the implementation, whose logic lives in the template. An implementation reaches a handle
// through connectTo(), either newly made in a constructor or handed over through adopt().
// compImpl() casts unchecked and so needs a 3D composite behind the handle.
template class ZaGeCompositeCurveImpl<ZaGeCompositeCurve3dTraits>;

ZaGeCurve3d* ZaGeCompositeCurve3dTraits::copyCurve(const ZaGeCurve3d& curve) {
  ZaGeEntity3d* copied = curve.copy();
  // A curve that yields no copy raises an error here, so the template can store the result without
  // testing for null.
  if (copied == nullptr) throw ZaError(eNotImplementedYet);
  return static_cast<ZaGeCurve3d*>(copied);
}

ZaGeCurve3d* ZaGeCompositeCurve3dTraits::adopt(ZaGeCompositeCurve3dImpl* impl) {
  return ZaGeCompositeCurve3d::adopt(impl);
}

ZaGeCompositeCurve3dImpl::ZaGeCompositeCurve3dImpl() {
  // The default chain is a single unit segment along X from the origin. updateLengths() must
  // follow the append, because it fills the length tables and sets the interval to [0, 1].
  m_curveList.append(ZaSharedPtr<ZaGeCurve3d>(
      new ZaGeLineSeg3d(ZaGePoint3d::kOrigin, ZaGePoint3d::kOrigin + ZaGeVector3d::kXAxis)));
  updateLengths();
}

ZaGeCompositeCurve3dImpl::ZaGeCompositeCurve3dImpl(const CurveList& curves) { setCurveList(curves); }

ZaGeCompositeCurve3dImpl::~ZaGeCompositeCurve3dImpl() = default;

bool ZaGeCompositeCurve3dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kCompositeCrv3d || ZaGeCurve3dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeCompositeCurve3dImpl::type() const { return ZaGe::kCompositeCrv3d; }

ZaGeEntity3dImpl* ZaGeCompositeCurve3dImpl::copy() const { return geHeapNew<ZaGeCompositeCurve3dImpl>(*this); }

// ---- public handle ----

ZaGeCompositeCurve3dImpl& ZaGeCompositeCurve3d::compImpl() const {
  return *static_cast<ZaGeCompositeCurve3dImpl*>(m_pImpl);
}

ZaGeCompositeCurve3d::ZaGeCompositeCurve3d() { connectTo(geHeapNew<ZaGeCompositeCurve3dImpl>()); }

ZaGeCompositeCurve3d::ZaGeCompositeCurve3d(const ZaArray<ZaSharedPtr<ZaGeCurve3d>>& curves) {
  connectTo(geHeapNew<ZaGeCompositeCurve3dImpl>(curves));
}

ZaGeCompositeCurve3d::ZaGeCompositeCurve3d(const ZaGeCompositeCurve3d& other) : ZaGeCurve3d() {
  connectTo(geHeapNew<ZaGeCompositeCurve3dImpl>(other.compImpl()));
}

ZaGeCompositeCurve3d& ZaGeCompositeCurve3d::operator=(const ZaGeCompositeCurve3d& other) {
  // Only when both sides are 3D composites is the downcast in compImpl() valid for each of them.
  // Other pairings use the general entity assignment.
  if (type() == ZaGe::kCompositeCrv3d && other.type() == ZaGe::kCompositeCrv3d) {
    compImpl() = other.compImpl();
  } else {
    ZaGeEntity3d::operator=(other);
  }
  return *this;
}

ZaGeCompositeCurve3d* ZaGeCompositeCurve3d::adopt(ZaGeCompositeCurve3dImpl* impl) {
  ZaGeCompositeCurve3d* curve = nullptr;
  try {
    curve = new ZaGeCompositeCurve3d(NoImpl{});
  } catch (...) {
    // Ownership of impl passes in with the call, so it is freed even when no handle could be made.
    // Callers must not delete it after an exception.
    delete impl;
    throw;
  }
  curve->connectTo(impl);
  return curve;
}

void ZaGeCompositeCurve3d::getCurveList(ZaArray<ZaSharedPtr<ZaGeCurve3d>>& curves) const {
  compImpl().getCurveList(curves);
}

const ZaArray<ZaSharedPtr<ZaGeCurve3d>>& ZaGeCompositeCurve3d::getCurveList() const {
  return compImpl().getCurveList();
}

ZaGeCompositeCurve3d& ZaGeCompositeCurve3d::setCurveList(const ZaArray<ZaSharedPtr<ZaGeCurve3d>>& curves) {
  compImpl().setCurveList(curves);
  return *this;
}

double ZaGeCompositeCurve3d::globalToLocalParam(double param, int& index) const {
  return compImpl().globalToLocalParam(param, index);
}

double ZaGeCompositeCurve3d::localToGlobalParam(double param, int index) const {
  return compImpl().localToGlobalParam(param, index);
}
