// The 3D point-entity base and the 3D position.
#include "geometry/curves/ZaGePointEnt3d.h"

#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/curves/ZaGePointEnt3dImpl.h"

// ---- point-entity base ------------------------------------------------------

ZaGePointEnt3dImpl::~ZaGePointEnt3dImpl() = default;

// Derived kinds finish their own test by calling this one, which then hands the question on to the
// entity root.
bool ZaGePointEnt3dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kPointEnt3d || ZaGeEntity3dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGePointEnt3dImpl::type() const { return ZaGe::kPointEnt3d; }

ZaGeEntity3dImpl* ZaGePointEnt3dImpl::copy() const {
  notImplemented("copy");
  return nullptr;
}

bool ZaGePointEnt3dImpl::isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const {
  return ZaGeEntity3dImpl::isEqualTo(other, tol);
}

ZaGeEntity3dImpl& ZaGePointEnt3dImpl::transformBy(const ZaGeMatrix3d& m) {
  return ZaGeEntity3dImpl::transformBy(m);
}

// There is no location at this level, so the origin returned here carries no meaning; kinds with
// coordinates must supply their own version.
ZaGePoint3d ZaGePointEnt3dImpl::point3d() const {
  notImplemented("point3d");
  return ZaGePoint3d::kOrigin;
}

ZaGePointEnt3dImpl::operator ZaGePoint3d() const { return point3d(); }

ZaGePoint3d ZaGePointEnt3d::point3d() const {
  return static_cast<const ZaGePointEnt3dImpl*>(m_pImpl)->point3d();
}

// Uses the implementation's conversion operator, which in the point-entity base simply returns
// point3d().
ZaGePointEnt3d::operator ZaGePoint3d() const { return ZaGePoint3d(*static_cast<const ZaGePointEnt3dImpl*>(m_pImpl)); }

// A bare point entity has no data, so same-kind assignment copies nothing.
ZaGePointEnt3d& ZaGePointEnt3d::operator=(const ZaGePointEnt3d& other) {
  // If either side holds more than the bare kind, the generic assignment takes over, since
  // returning early would lose the other's data.
  if (type() == ZaGe::kPointEnt3d && other.type() == ZaGe::kPointEnt3d) return *this;
  ZaGeEntity3d::operator=(other);
  return *this;
}

// ---- position ----------------------------------------------------------------

ZaGePosition3dImpl::~ZaGePosition3dImpl() = default;

// A position therefore answers true for its own kind, for the point-entity kind and for whatever
// the entity root accepts.
bool ZaGePosition3dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kPosition3d || ZaGePointEnt3dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGePosition3dImpl::type() const { return ZaGe::kPosition3d; }

ZaGeEntity3dImpl* ZaGePosition3dImpl::copy() const { return geHeapNew<ZaGePosition3dImpl>(*this); }

// The exact kind test comes first because the cast below is unchecked. The points are then
// compared within tol, not bit for bit.
bool ZaGePosition3dImpl::isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const {
  if (other.type() != type()) return false;
  return point.isEqualTo(static_cast<const ZaGePosition3dImpl&>(other).point, tol);
}

// The matrix is applied to the stored point itself, so a caller that needs the old location must
// copy the entity beforehand.
ZaGeEntity3dImpl& ZaGePosition3dImpl::transformBy(const ZaGeMatrix3d& m) {
  point.transformBy(m);
  return *this;
}

ZaGePosition3dImpl& ZaGePosition3dImpl::set(const ZaGePoint3d& p) {
  point = p;
  return *this;
}

ZaGePosition3dImpl& ZaGePosition3dImpl::set(double x, double y, double z) {
  return set(ZaGePoint3d(x, y, z));
}

ZaGePosition3d::ZaGePosition3d() { connectTo(geHeapNew<ZaGePosition3dImpl>()); }

ZaGePosition3d::ZaGePosition3d(const ZaGePoint3d& p) { connectTo(geHeapNew<ZaGePosition3dImpl>(p)); }

ZaGePosition3d::ZaGePosition3d(double x, double y, double z)
    : ZaGePosition3d(ZaGePoint3d(x, y, z)) {}

// The base part starts empty and the implementation is cloned through copy(), so later changes to
// this position do not move the source.
ZaGePosition3d::ZaGePosition3d(const ZaGePosition3d& src) : ZaGePointEnt3d() {
  connectTo(src.m_pImpl->copy());
}

// Writes into the current implementation through an unchecked cast, so the handle must hold a
// position when this is called.
ZaGePosition3d& ZaGePosition3d::set(const ZaGePoint3d& p) {
  static_cast<ZaGePosition3dImpl*>(m_pImpl)->set(p);
  return *this;
}

ZaGePosition3d& ZaGePosition3d::set(double x, double y, double z) { return set(ZaGePoint3d(x, y, z)); }

ZaGePosition3d& ZaGePosition3d::operator=(const ZaGePosition3d& other) {
  // The direct path keeps this handle's implementation object and overwrites its point, with no
  // allocation. It is valid only when both sides really hold positions, because neither cast
  // checks.
  if (type() == ZaGe::kPosition3d && other.type() == ZaGe::kPosition3d) {
    static_cast<ZaGePosition3dImpl&>(*m_pImpl) = static_cast<const ZaGePosition3dImpl&>(*other.m_pImpl);
  } else {
    ZaGeEntity3d::operator=(other);
  }
  return *this;
}
