// The 3D entity handle and the defaults of its implementation root.
#include "geometry/basics/ZaGeEntity3d.h"

#include "geometry/surfaces/ZaGePlane.h"

#include "geometry/basics/ZaGeEntity3dImpl.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeNotImplemented.h"

// ---- handle ---------------------------------------------------------------

ZaGeEntity3d::~ZaGeEntity3d() { delete m_pImpl; }

void ZaGeEntity3d::connectTo(ZaGeEntity3dImpl* impl) {
  if (m_pImpl == impl) return;
  delete m_pImpl;
  m_pImpl = impl;
}

ZaGe::EntityId ZaGeEntity3d::type() const { return m_pImpl->type(); }

bool ZaGeEntity3d::isKindOf(ZaGe::EntityId kind) const { return m_pImpl->isKindOf(kind); }

bool ZaGeEntity3d::isEqualTo(const ZaGeEntity3d& other, const ZaGeTol& tol) const {
  if (type() != other.type()) return false;
  return m_pImpl->isEqualTo(*other.m_pImpl, tol);
}

ZaGeEntity3d& ZaGeEntity3d::transformBy(const ZaGeMatrix3d& m) {
  m_pImpl->transformBy(m);
  return *this;
}

ZaGeEntity3d& ZaGeEntity3d::translateBy(const ZaGeVector3d& v) {
  m_pImpl->translateBy(v);
  return *this;
}

ZaGeEntity3d& ZaGeEntity3d::rotateBy(double angle, const ZaGeVector3d& axis, const ZaGePoint3d& center) {
  m_pImpl->rotateBy(angle, axis, center);
  return *this;
}

ZaGeEntity3d& ZaGeEntity3d::mirror(const ZaGePlane& plane) {
  m_pImpl->mirror(plane);
  return *this;
}

ZaGeEntity3d& ZaGeEntity3d::scaleBy(double factor, const ZaGePoint3d& center) {
  m_pImpl->scaleBy(factor, center);
  return *this;
}

bool ZaGeEntity3d::isOn(const ZaGePoint3d& p, const ZaGeTol& tol) const {
  return m_pImpl->isOn(*this, p, tol);
}

// A kind whose copy fails under a returning hook gives no handle rather than
// one without an implementation object.
ZaGeEntity3d* ZaGeEntity3d::copy() const {
  ZaGeEntity3dImpl* implCopy = m_pImpl->copy();
  if (!implCopy) return nullptr;
  try {
    return new ZaGeEntity3d(implCopy);
  } catch (...) {
    delete implCopy;
    throw;
  }
}

// When the copy fails under a returning hook the handle keeps its own
// implementation object.
ZaGeEntity3d& ZaGeEntity3d::operator=(const ZaGeEntity3d& other) {
  if (this == &other) return *this;
  if (ZaGeEntity3dImpl* implCopy = other.m_pImpl->copy()) connectTo(implCopy);
  return *this;
}

// ---- implementation root ----------------------------------------------------

ZaGeEntity3dImpl::~ZaGeEntity3dImpl() = default;

bool ZaGeEntity3dImpl::isKindOf(ZaGe::EntityId kind) const { return kind == ZaGe::kEntity3d; }

ZaGe::EntityId ZaGeEntity3dImpl::type() const { return ZaGe::kEntity3d; }

void ZaGeEntity3dImpl::notImplemented(const char* method) const { geNotImplemented(method, type()); }

ZaGeEntity3dImpl* ZaGeEntity3dImpl::copy() const {
  notImplemented("copy");
  return nullptr;
}

bool ZaGeEntity3dImpl::isEqualTo(const ZaGeEntity3dImpl&, const ZaGeTol&) const {
  notImplemented("isEqualTo");
  return false;
}

ZaGeEntity3dImpl& ZaGeEntity3dImpl::transformBy(const ZaGeMatrix3d&) {
  notImplemented("transformBy");
  return *this;
}

ZaGeEntity3dImpl& ZaGeEntity3dImpl::translateBy(const ZaGeVector3d& v) {
  return transformBy(ZaGeMatrix3d::translation(v));
}

ZaGeEntity3dImpl& ZaGeEntity3dImpl::rotateBy(double angle, const ZaGeVector3d& axis,
                                             const ZaGePoint3d& center) {
  return transformBy(ZaGeMatrix3d::rotation(angle, axis, center));
}

ZaGeEntity3dImpl& ZaGeEntity3dImpl::mirror(const ZaGePlane& plane) {
  return transformBy(ZaGeMatrix3d::mirroring(plane));
}

ZaGeEntity3dImpl& ZaGeEntity3dImpl::scaleBy(double factor, const ZaGePoint3d& center) {
  return transformBy(ZaGeMatrix3d::scaling(factor, center));
}

bool ZaGeEntity3dImpl::isOn(const ZaGeEntity3d&, const ZaGePoint3d&, const ZaGeTol&) const {
  notImplemented("isOn");
  return false;
}

ZaGeEntity3dImpl* ZaGeEntity3dImpl::getImpl(const ZaGeEntity3d* entity) {
  return entity ? entity->m_pImpl : nullptr;
}
