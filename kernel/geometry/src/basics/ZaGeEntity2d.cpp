// The 2D entity handle and the defaults of its implementation root.
#include "geometry/basics/ZaGeEntity2d.h"

#include "geometry/basics/ZaGeEntity2dImpl.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGeNotImplemented.h"

// ---- handle ---------------------------------------------------------------

ZaGeEntity2d::~ZaGeEntity2d() { delete m_pImpl; }

void ZaGeEntity2d::connectTo(ZaGeEntity2dImpl* impl) {
  if (m_pImpl == impl) return;
  delete m_pImpl;
  m_pImpl = impl;
}

ZaGe::EntityId ZaGeEntity2d::type() const { return m_pImpl->type(); }

bool ZaGeEntity2d::isKindOf(ZaGe::EntityId kind) const { return m_pImpl->isKindOf(kind); }

bool ZaGeEntity2d::isEqualTo(const ZaGeEntity2d& other, const ZaGeTol& tol) const {
  if (type() != other.type()) return false;
  return m_pImpl->isEqualTo(*other.m_pImpl, tol);
}

ZaGeEntity2d& ZaGeEntity2d::transformBy(const ZaGeMatrix2d& m) {
  m_pImpl->transformBy(m);
  return *this;
}

ZaGeEntity2d& ZaGeEntity2d::translateBy(const ZaGeVector2d& v) {
  m_pImpl->translateBy(v);
  return *this;
}

ZaGeEntity2d& ZaGeEntity2d::rotateBy(double angle, const ZaGePoint2d& center) {
  m_pImpl->rotateBy(angle, center);
  return *this;
}

ZaGeEntity2d& ZaGeEntity2d::mirror(const ZaGeLine2d& line) {
  m_pImpl->mirror(line);
  return *this;
}

ZaGeEntity2d& ZaGeEntity2d::scaleBy(double factor, const ZaGePoint2d& center) {
  m_pImpl->scaleBy(factor, center);
  return *this;
}

bool ZaGeEntity2d::isOn(const ZaGePoint2d& p, const ZaGeTol& tol) const {
  return m_pImpl->isOn(*this, p, tol);
}

// A kind whose copy fails under a returning hook gives no handle rather than
// one without an implementation object.
ZaGeEntity2d* ZaGeEntity2d::copy() const {
  ZaGeEntity2dImpl* implCopy = m_pImpl->copy();
  if (!implCopy) return nullptr;
  try {
    return new ZaGeEntity2d(implCopy);
  } catch (...) {
    delete implCopy;
    throw;
  }
}

// When the copy fails under a returning hook the handle keeps its own
// implementation object.
ZaGeEntity2d& ZaGeEntity2d::operator=(const ZaGeEntity2d& other) {
  if (this == &other) return *this;
  if (ZaGeEntity2dImpl* implCopy = other.m_pImpl->copy()) connectTo(implCopy);
  return *this;
}

// ---- implementation root ----------------------------------------------------

ZaGeEntity2dImpl::~ZaGeEntity2dImpl() = default;

bool ZaGeEntity2dImpl::isKindOf(ZaGe::EntityId kind) const { return kind == ZaGe::kEntity2d; }

ZaGe::EntityId ZaGeEntity2dImpl::type() const { return ZaGe::kEntity2d; }

void ZaGeEntity2dImpl::notImplemented(const char* method) const { geNotImplemented(method, type()); }

ZaGeEntity2dImpl* ZaGeEntity2dImpl::copy() const {
  notImplemented("copy");
  return nullptr;
}

// Unlike the 3D root, the 2D root answers false without raising.
bool ZaGeEntity2dImpl::isEqualTo(const ZaGeEntity2dImpl&, const ZaGeTol&) const {
  return false;
}

ZaGeEntity2dImpl& ZaGeEntity2dImpl::transformBy(const ZaGeMatrix2d&) {
  notImplemented("transformBy");
  return *this;
}

ZaGeEntity2dImpl& ZaGeEntity2dImpl::translateBy(const ZaGeVector2d& v) {
  return transformBy(ZaGeMatrix2d::translation(v));
}

ZaGeEntity2dImpl& ZaGeEntity2dImpl::rotateBy(double angle, const ZaGePoint2d& center) {
  return transformBy(ZaGeMatrix2d::rotation(angle, center));
}

ZaGeEntity2dImpl& ZaGeEntity2dImpl::mirror(const ZaGeLine2d& line) {
  return transformBy(ZaGeMatrix2d::mirroring(line));
}

ZaGeEntity2dImpl& ZaGeEntity2dImpl::scaleBy(double factor, const ZaGePoint2d& center) {
  return transformBy(ZaGeMatrix2d::scaling(factor, center));
}

bool ZaGeEntity2dImpl::isOn(const ZaGeEntity2d&, const ZaGePoint2d&, const ZaGeTol&) const {
  notImplemented("isOn");
  return false;
}

ZaGeEntity2dImpl* ZaGeEntity2dImpl::getImpl(const ZaGeEntity2d* entity) {
  return entity ? entity->m_pImpl : nullptr;
}
