// The 2D point-entity base and the 2D position.
#include "geometry/curves/ZaGePointEnt2d.h"

#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/curves/ZaGePointEnt2dImpl.h"

// ---- point-entity base ------------------------------------------------------

ZaGePointEnt2dImpl::~ZaGePointEnt2dImpl() = default;

// Accepts its own kind, then asks the base, so a derived class that ends its test here answers for
// its whole chain of ancestors.
bool ZaGePointEnt2dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kPointEnt2d || ZaGeEntity2dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGePointEnt2dImpl::type() const { return ZaGe::kPointEnt2d; }

ZaGeEntity2dImpl* ZaGePointEnt2dImpl::copy() const {
  notImplemented("copy");
  return nullptr;
}

bool ZaGePointEnt2dImpl::isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const {
  return ZaGeEntity2dImpl::isEqualTo(other, tol);
}

ZaGeEntity2dImpl& ZaGePointEnt2dImpl::transformBy(const ZaGeMatrix2d& m) {
  return ZaGeEntity2dImpl::transformBy(m);
}

// The base stores no coordinates, so the origin is only a fallback value; a kind that has a
// location must supply its own version.
ZaGePoint2d ZaGePointEnt2dImpl::point2d() const {
  notImplemented("point2d");
  return ZaGePoint2d::kOrigin;
}

ZaGePoint2d ZaGePointEnt2d::point2d() const {
  return static_cast<const ZaGePointEnt2dImpl*>(m_pImpl)->point2d();
}

ZaGePointEnt2d::operator ZaGePoint2d() const { return point2d(); }

// A bare point entity has no data, so same-kind assignment copies nothing.
ZaGePointEnt2d& ZaGePointEnt2d::operator=(const ZaGePointEnt2d& other) {
  // Every other pairing goes through the generic assignment, after which this handle may hold a
  // different kind than before.
  if (type() == ZaGe::kPointEnt2d && other.type() == ZaGe::kPointEnt2d) return *this;
  ZaGeEntity2d::operator=(other);
  return *this;
}

// ---- position ----------------------------------------------------------------

ZaGePosition2dImpl::~ZaGePosition2dImpl() = default;

bool ZaGePosition2dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kPosition2d || ZaGePointEnt2dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGePosition2dImpl::type() const { return ZaGe::kPosition2d; }

ZaGeEntity2dImpl* ZaGePosition2dImpl::copy() const { return geHeapNew<ZaGePosition2dImpl>(*this); }

// The kinds must match exactly before the cast, so a position does not equal a point-on-curve
// entity at the same place.
bool ZaGePosition2dImpl::isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const {
  if (other.type() != type()) return false;
  return point.isEqualTo(static_cast<const ZaGePosition2dImpl&>(other).point, tol);
}

// Changes the stored point in place and returns the same object; no new implementation is
// allocated.
ZaGeEntity2dImpl& ZaGePosition2dImpl::transformBy(const ZaGeMatrix2d& m) {
  point.transformBy(m);
  return *this;
}

ZaGePosition2dImpl& ZaGePosition2dImpl::set(const ZaGePoint2d& p) {
  point = p;
  return *this;
}

ZaGePosition2dImpl& ZaGePosition2dImpl::set(double x, double y) {
  return set(ZaGePoint2d(x, y));
}

ZaGePosition2d::ZaGePosition2d() { connectTo(geHeapNew<ZaGePosition2dImpl>()); }

ZaGePosition2d::ZaGePosition2d(const ZaGePoint2d& p) { connectTo(geHeapNew<ZaGePosition2dImpl>(p)); }

ZaGePosition2d::ZaGePosition2d(double x, double y) : ZaGePosition2d(ZaGePoint2d(x, y)) {}

// The data comes from the source implementation's own copy(), so the new handle takes whatever
// kind the source holds at that moment, not necessarily a position.
ZaGePosition2d::ZaGePosition2d(const ZaGePosition2d& src) : ZaGePointEnt2d() {
  connectTo(src.m_pImpl->copy());
}

// The cast is unchecked, so the handle must currently hold a position implementation. A generic
// assignment may have given it another kind.
ZaGePosition2d& ZaGePosition2d::set(const ZaGePoint2d& p) {
  static_cast<ZaGePosition2dImpl*>(m_pImpl)->set(p);
  return *this;
}

ZaGePosition2d& ZaGePosition2d::set(double x, double y) { return set(ZaGePoint2d(x, y)); }

ZaGePosition2d& ZaGePosition2d::operator=(const ZaGePosition2d& other) {
  // Both kinds are tested because the static type of a handle does not fix what it holds. Two
  // positions copy just the point into the existing implementation object, which also makes
  // self-assignment harmless.
  if (type() == ZaGe::kPosition2d && other.type() == ZaGe::kPosition2d) {
    static_cast<ZaGePosition2dImpl&>(*m_pImpl) = static_cast<const ZaGePosition2dImpl&>(*other.m_pImpl);
  } else {
    ZaGeEntity2d::operator=(other);
  }
  return *this;
}
