// The 2D composite curve: the template's 2D instance, its identity,
// construction and conversion to 3D, and the public handle.

#include "geometry/polylines/ZaGeCompositeCurve2d.h"

#include "geometry/polylines/ZaGeCompositeCurve2dImpl.h"
#include "geometry/polylines/ZaGeCompositeCurve3dImpl.h"
#include "polylines/ZaGeCompositeCurveImplDefs.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/basics/ZaGeEntity3d.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/curves/ZaGeLine2dImpl.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/curves/ZaGePointOnCurve2d.h"

// Instantiates the composite template for 2D and adds what the template leaves open: copying a
// sub-curve, type identity, conversion to 3D and the handle that callers hold. The handle's list
// and parameter calls go through compImpl() to the implementation, where the template does the
// work. Constructors give connectTo() a new implementation, while adopt() wraps one that already
// exists. compImpl() casts without a check, so the connected implementation must be a 2D
// composite.
template class ZaGeCompositeCurveImpl<ZaGeCompositeCurve2dTraits>;

ZaGeCurve2d* ZaGeCompositeCurve2dTraits::copyCurve(const ZaGeCurve2d& curve) {
  auto* impl = static_cast<ZaGeCurve2dImpl*>(ZaGeEntity2dImpl::getImpl(&curve)->copy());
  // The copy is made at implementation level and then wrapped in a plain ZaGeCurve2d handle. A
  // null copy becomes eNotImplementedYet, so callers never receive null.
  if (impl == nullptr) throw ZaError(eNotImplementedYet);
  try {
    return new ZaGeCurve2d(impl);
  } catch (...) {
    // No handle took over the copied implementation, so it has to be freed here before the error
    // goes on.
    delete impl;
    throw;
  }
}

ZaGeCurve2d* ZaGeCompositeCurve2dTraits::adopt(ZaGeCompositeCurve2dImpl* impl) {
  return ZaGeCompositeCurve2d::adopt(impl);
}

ZaGeCompositeCurve2dImpl::ZaGeCompositeCurve2dImpl() {
  // A default composite is not empty: it holds one unit segment from the origin along X, so its
  // total length is 1 and its interval is [0, 1].
  m_curveList.append(ZaSharedPtr<ZaGeCurve2d>(
      new ZaGeLineSeg2d(ZaGePoint2d::kOrigin, ZaGePoint2d::kOrigin + ZaGeVector2d::kXAxis)));
  updateLengths();
}

ZaGeCompositeCurve2dImpl::ZaGeCompositeCurve2dImpl(const CurveList& curves) { setCurveList(curves); }

ZaGeCompositeCurve2dImpl::~ZaGeCompositeCurve2dImpl() = default;

bool ZaGeCompositeCurve2dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kCompositeCrv2d || ZaGeCurve2dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeCompositeCurve2dImpl::type() const { return ZaGe::kCompositeCrv2d; }

ZaGeEntity2dImpl* ZaGeCompositeCurve2dImpl::copy() const { return geHeapNew<ZaGeCompositeCurve2dImpl>(*this); }

ZaGeEntity3dImpl* ZaGeCompositeCurve2dImpl::convertTo3d() const {
  auto* target = geHeapNew<ZaGeCompositeCurve3dImpl>();
  try {
    convertTo3d(*target);
  } catch (...) {
    delete target;
    throw;
  }
  return target;
}

// A sub-curve without a 3D form leaves the target as it was.
void ZaGeCompositeCurve2dImpl::convertTo3d(ZaGeCurve3dImpl& target) const {
  // This check must come before the static_cast further down, which relies on the target being a
  // 3D composite.
  if (target.type() != ZaGe::kCompositeCrv3d) throw ZaError(eNotThatKindOfClass);
  ZaArray<ZaSharedPtr<ZaGeCurve3d>> curves(m_curveList.length(), 8);
  for (const auto& sub : m_curveList) {
    ZaGeEntity3d* form = sub->convertTo3d();
    if (form == nullptr || !form->isKindOf(ZaGe::kCurve3d)) {
      // The form is still owned here, since it has not entered the list. The target is written
      // only after every sub-curve has converted.
      delete form;
      notImplemented("convertTo3d");
      return;
    }
    curves.append(ZaSharedPtr<ZaGeCurve3d>(static_cast<ZaGeCurve3d*>(form)));
  }
  auto& composite = static_cast<ZaGeCompositeCurve3dImpl&>(target);
  composite.setCurveList(curves);
  // setCurveList() resets the interval to the full length, so the trimmed range has to be applied
  // after it, not before.
  composite.setInterval(m_interval);
}

// ---- public handle ----

ZaGeCompositeCurve2dImpl& ZaGeCompositeCurve2d::compImpl() const {
  return *static_cast<ZaGeCompositeCurve2dImpl*>(m_pImpl);
}

ZaGeCompositeCurve2d::ZaGeCompositeCurve2d() {
  connectTo(geHeapNew<ZaGeCompositeCurve2dImpl>());
}

ZaGeCompositeCurve2d::ZaGeCompositeCurve2d(const ZaGeCurve2dPtrArray& curves) {
  connectTo(geHeapNew<ZaGeCompositeCurve2dImpl>(curves));
}

ZaGeCompositeCurve2d::ZaGeCompositeCurve2d(const ZaGeCompositeCurve2d& other) : ZaGeCurve2d() {
  connectTo(geHeapNew<ZaGeCompositeCurve2dImpl>(other.compImpl()));
}

ZaGeCompositeCurve2d& ZaGeCompositeCurve2d::operator=(const ZaGeCompositeCurve2d& other) {
  // Two composites assign in place, which copies the sub-curves through the template's operator=.
  // Other pairings go to the general entity assignment.
  if (type() == ZaGe::kCompositeCrv2d && other.type() == ZaGe::kCompositeCrv2d) {
    compImpl() = other.compImpl();
  } else {
    ZaGeEntity2d::operator=(other);
  }
  return *this;
}

ZaGeCompositeCurve2d* ZaGeCompositeCurve2d::adopt(ZaGeCompositeCurve2dImpl* impl) {
  ZaGeCompositeCurve2d* curve = nullptr;
  try {
    curve = new ZaGeCompositeCurve2d(NoImpl{});
  } catch (...) {
    // adopt() owns impl from the moment it is called, so a failed handle allocation must free it.
    delete impl;
    throw;
  }
  curve->connectTo(impl);
  return curve;
}

void ZaGeCompositeCurve2d::getCurveList(ZaGeCurve2dPtrArray& curves) const { compImpl().getCurveList(curves); }

const ZaGeCurve2dPtrArray& ZaGeCompositeCurve2d::getCurveList() const { return compImpl().getCurveList(); }

ZaGeCompositeCurve2d& ZaGeCompositeCurve2d::setCurveList(const ZaGeCurve2dPtrArray& curves) {
  compImpl().setCurveList(curves);
  return *this;
}

double ZaGeCompositeCurve2d::globalToLocalParam(double param, int& index) const {
  return compImpl().globalToLocalParam(param, index);
}

double ZaGeCompositeCurve2d::localToGlobalParam(double param, int index) const {
  return compImpl().localToGlobalParam(param, index);
}
