#include "geometry/surfaces/ZaGeBoundedPlane.h"

namespace {

void setUnitEnvelope(ZaGePlanarEntImpl& impl) {
  impl.setEnvelope(ZaGeInterval(0, 1, 1e-12), ZaGeInterval(0, 1, 1e-12));
}

}  // namespace

ZaGeBoundedPlaneImpl::ZaGeBoundedPlaneImpl() {
  m_uAxis = ZaGeVector3d::kXAxis;
  m_vAxis = ZaGeVector3d::kYAxis;
  m_normal = ZaGeVector3d::kZAxis;
}

ZaGeBoundedPlaneImpl::ZaGeBoundedPlaneImpl(const ZaGePoint3d& origin, const ZaGeVector3d& uAxis,
                                           const ZaGeVector3d& vAxis) {
  set(origin, uAxis, vAxis);
  setUnitEnvelope(*this);
}

ZaGeBoundedPlaneImpl::ZaGeBoundedPlaneImpl(const ZaGePoint3d& uPnt, const ZaGePoint3d& origin,
                                           const ZaGePoint3d& vPnt) {
  set(uPnt, origin, vPnt);
  setUnitEnvelope(*this);
}

ZaGeBoundedPlaneImpl::~ZaGeBoundedPlaneImpl() = default;

bool ZaGeBoundedPlaneImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kBoundedPlane || ZaGePlanarEntImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeBoundedPlaneImpl::type() const { return ZaGe::kBoundedPlane; }

ZaGeEntity3dImpl* ZaGeBoundedPlaneImpl::copy() const { return geHeapNew<ZaGeBoundedPlaneImpl>(*this); }

ZaGeBoundedPlane::ZaGeBoundedPlane() { connectTo(geHeapNew<ZaGeBoundedPlaneImpl>()); }

ZaGeBoundedPlane::ZaGeBoundedPlane(const ZaGePoint3d& origin, const ZaGeVector3d& uAxis,
                                   const ZaGeVector3d& vAxis) {
  connectTo(geHeapNew<ZaGeBoundedPlaneImpl>(origin, uAxis, vAxis));
}

ZaGeBoundedPlane::ZaGeBoundedPlane(const ZaGePoint3d& uPnt, const ZaGePoint3d& origin, const ZaGePoint3d& vPnt) {
  connectTo(geHeapNew<ZaGeBoundedPlaneImpl>(uPnt, origin, vPnt));
}

ZaGeBoundedPlane::ZaGeBoundedPlane(const ZaGeBoundedPlane& other) : ZaGePlanarEnt(other) {
  connectTo(geHeapNew<ZaGeBoundedPlaneImpl>(static_cast<const ZaGeBoundedPlaneImpl&>(other.pimpl())));
}

ZaGeBoundedPlane& ZaGeBoundedPlane::operator=(const ZaGeBoundedPlane& other) {
  if (this == &other) return *this;
  if (pimpl().type() == ZaGe::kBoundedPlane && other.pimpl().type() == ZaGe::kBoundedPlane) {
    static_cast<ZaGeBoundedPlaneImpl&>(pimpl()) = static_cast<const ZaGeBoundedPlaneImpl&>(other.pimpl());
  } else {
    ZaGeEntity3d::operator=(other);
  }
  return *this;
}

ZaGeBoundedPlane& ZaGeBoundedPlane::set(const ZaGePoint3d& origin, const ZaGeVector3d& uAxis,
                                        const ZaGeVector3d& vAxis) {
  pimpl().set(origin, uAxis, vAxis);
  return *this;
}

ZaGeBoundedPlane& ZaGeBoundedPlane::set(const ZaGePoint3d& uPnt, const ZaGePoint3d& origin,
                                        const ZaGePoint3d& vPnt) {
  pimpl().set(uPnt, origin, vPnt);
  return *this;
}
