// The public straight 2D curves: the linear base, the line with its constant
// axes, the segment and the ray.
#include "geometry/curves/ZaGeLinearEnt2d.h"

#include <new>

#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/curves/ZaGeLine2dImpl.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/curves/ZaGeRay2d.h"
#include "geometry/basics/ZaGeStaticImpl.h"

namespace {

// Gives the 2D line, segment and ray their public handles, which pass geometry calls on to an
// implementation object reached through m_pImpl. Constructors allocate or clone that object and
// connect it to the handle, and setters change it in place. implOf casts without a check, so a
// handle must already hold the kind of implementation asked for; assign tests the type of both
// sides for that reason. The constant axes depend on the order of definition: implementation
// constants first, then the handles built from them.
template <class Impl>
Impl* implOf(const ZaGeEntity2d& handle) {
  return static_cast<Impl*>(ZaGeEntity2dImpl::getImpl(&handle));
}

// Assigns the implementation data in place when both handles hold `kind`,
// else takes a copy of `other`'s implementation object.
template <class Impl>
void assign(ZaGeEntity2d& self, const ZaGeEntity2d& other, ZaGe::EntityId kind) {
  // Without this test, the copy path below could replace the very implementation it is reading
  // from.
  if (&self == &other) return;
  // Both types are tested because implOf does not check its cast: an assignment across kinds would
  // read or write fields the object does not have.
  if (self.type() == kind && other.type() == kind) {
    *implOf<Impl>(self) = *implOf<Impl>(other);
    return;
  }
  // On this path self can end up with another kind of implementation than it had before.
  self.ZaGeEntity2d::operator=(other);
}

}  // namespace

// ---- linear base ------------------------------------------------------------------

ZaGeLinearEnt2dImpl* ZaGeLinearEnt2d::linearImpl() const { return static_cast<ZaGeLinearEnt2dImpl*>(m_pImpl); }

bool ZaGeLinearEnt2d::intersectWith(const ZaGeLinearEnt2d& other, ZaGePoint2d& point, const ZaGeTol& tol) const {
  return linearImpl()->intersectWith(*other.linearImpl(), point, tol);
}

bool ZaGeLinearEnt2d::overlap(const ZaGeLinearEnt2d& other, ZaGeLinearEnt2d*& overlap, const ZaGeTol& tol) const {
  return linearImpl()->overlap(*other.linearImpl(), overlap, tol);
}

bool ZaGeLinearEnt2d::isParallelTo(const ZaGeLinearEnt2d& other, const ZaGeTol& tol) const {
  return linearImpl()->isParallelTo(*other.linearImpl(), tol);
}

bool ZaGeLinearEnt2d::isPerpendicularTo(const ZaGeLinearEnt2d& other, const ZaGeTol& tol) const {
  return linearImpl()->isPerpendicularTo(*other.linearImpl(), tol);
}

bool ZaGeLinearEnt2d::isColinearTo(const ZaGeLinearEnt2d& other, const ZaGeTol& tol) const {
  return linearImpl()->isColinearTo(*other.linearImpl(), tol);
}

void ZaGeLinearEnt2d::getPerpLine(const ZaGePoint2d& point, ZaGeLine2d& perpLine) const {
  // The result is written straight into perpLine's own implementation, so perpLine must hold a
  // line implementation.
  linearImpl()->getPerpLine(point, *implOf<ZaGeLine2dImpl>(perpLine));
}

ZaGePoint2d ZaGeLinearEnt2d::pointOnLine() const { return linearImpl()->pointOnLine(); }

ZaGeVector2d ZaGeLinearEnt2d::direction() const { return linearImpl()->direction(); }

// Here the handle itself is passed on, and the implementation fills it through the public set.
void ZaGeLinearEnt2d::getLine(ZaGeLine2d& line) const { linearImpl()->getLine(line); }

ZaGeLinearEnt2d& ZaGeLinearEnt2d::operator=(const ZaGeLinearEnt2d& other) {
  // The in-place path applies only when both sides report the plain linear kind; other pairs go
  // through the base class assignment.
  assign<ZaGeLinearEnt2dImpl>(*this, other, ZaGe::kLinearEnt2d);
  return *this;
}

// ---- line and its constant axes ----------------------------------------------------------

ZaGeLine2d::ZaGeLine2d() { connectTo(geHeapNew<ZaGeLine2dImpl>()); }

// Cloning through copy() leaves the two lines with separate data, so a later set on one does not
// move the other. src must hold an implementation, as the pointer is used without a test.
ZaGeLine2d::ZaGeLine2d(const ZaGeLine2d& src) : ZaGeLinearEnt2d() { connectTo(src.m_pImpl->copy()); }

ZaGeLine2d::ZaGeLine2d(const ZaGePoint2d& point, const ZaGeVector2d& vector) {
  connectTo(geHeapNew<ZaGeLine2dImpl>(point, vector));
}

// p gets parameter 0 and q parameter 1. Equal points give a zero vector, which is not rejected
// here.
ZaGeLine2d::ZaGeLine2d(const ZaGePoint2d& p, const ZaGePoint2d& q) : ZaGeLine2d(p, q - p) {}

// Connects an implementation made by the caller; the constant axes use this to attach objects that
// are not on the heap.
ZaGeLine2d::ZaGeLine2d(ZaGeEntity2dImpl* impl) { connectTo(impl); }

ZaGeLine2d& ZaGeLine2d::set(const ZaGePoint2d& point, const ZaGeVector2d& vector) {
  implOf<ZaGeLine2dImpl>(*this)->set(point, vector);
  return *this;
}

ZaGeLine2d& ZaGeLine2d::set(const ZaGePoint2d& p, const ZaGePoint2d& q) { return set(p, q - p); }

ZaGeLine2d& ZaGeLine2d::operator=(const ZaGeLine2d& other) {
  assign<ZaGeLine2dImpl>(*this, other, ZaGe::kLine2d);
  return *this;
}

// These two must stay above the axis handles further down, which read them while being built.
// Within one source file such objects are initialised in the order of their definition.
const ZaGeLine2dImpl ZaGeLine2dImpl::kXAxis(ZaGePoint2d::kOrigin, ZaGeVector2d::kXAxis);
const ZaGeLine2dImpl ZaGeLine2dImpl::kYAxis(ZaGePoint2d::kOrigin, ZaGeVector2d::kYAxis);

namespace {

// The axes' implementation objects live in static storage that nothing
// frees: the axis handles destroy them once, at exit, without returning
// memory to any pool.
using StaticLine = ZaGeStaticImpl<ZaGeLine2dImpl>;
// The alignas is required: a plain byte array guarantees no more than byte alignment, too little
// for building an object in it.
alignas(StaticLine) unsigned char xAxisStorage[sizeof(StaticLine)];
alignas(StaticLine) unsigned char yAxisStorage[sizeof(StaticLine)];

}  // namespace

// Each axis has a buffer of its own, because its handle destroys the object in it; a shared buffer
// would be destroyed twice.
const ZaGeLine2d ZaGeLine2d::kXAxis(new (xAxisStorage) StaticLine(ZaGeLine2dImpl::kXAxis));
const ZaGeLine2d ZaGeLine2d::kYAxis(new (yAxisStorage) StaticLine(ZaGeLine2dImpl::kYAxis));

// ---- segment ---------------------------------------------------------------------------

ZaGeLineSeg2d::ZaGeLineSeg2d() { connectTo(geHeapNew<ZaGeLineSeg2dImpl>()); }

ZaGeLineSeg2d::ZaGeLineSeg2d(const ZaGeLineSeg2d& src) : ZaGeLinearEnt2d() { connectTo(src.m_pImpl->copy()); }

ZaGeLineSeg2d::ZaGeLineSeg2d(const ZaGePoint2d& point, const ZaGeVector2d& vector) {
  connectTo(geHeapNew<ZaGeLineSeg2dImpl>(point, vector));
}

// The implementation is connected before it is filled, so the handle already owns it when set
// runs. The points go on unchanged to the same two-point set that the public setter uses, whereas
// the line and the ray reduce them to p and q - p.
ZaGeLineSeg2d::ZaGeLineSeg2d(const ZaGePoint2d& p, const ZaGePoint2d& q) {
  ZaGeLineSeg2dImpl* impl = geHeapNew<ZaGeLineSeg2dImpl>();
  connectTo(impl);
  impl->set(p, q);
}

ZaGeLineSeg2d& ZaGeLineSeg2d::set(const ZaGePoint2d& point, const ZaGeVector2d& vector) {
  implOf<ZaGeLineSeg2dImpl>(*this)->set(point, vector);
  return *this;
}

ZaGeLineSeg2d& ZaGeLineSeg2d::set(const ZaGePoint2d& p, const ZaGePoint2d& q) {
  implOf<ZaGeLineSeg2dImpl>(*this)->set(p, q);
  return *this;
}

// Both curves are unwrapped here, so the implementation works on implementation objects. param1,
// param2 and success are passed by reference for it to fill.
ZaGeLineSeg2d& ZaGeLineSeg2d::set(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2, double& param1,
                                  double& param2, bool& success) {
  implOf<ZaGeLineSeg2dImpl>(*this)->set(*implOf<ZaGeCurve2dImpl>(curve1), *implOf<ZaGeCurve2dImpl>(curve2), param1,
                                        param2, success);
  return *this;
}

ZaGeLineSeg2d& ZaGeLineSeg2d::set(const ZaGeCurve2d& curve, const ZaGePoint2d& point, double& param, bool& success) {
  implOf<ZaGeLineSeg2dImpl>(*this)->set(*implOf<ZaGeCurve2dImpl>(curve), point, param, success);
  return *this;
}

void ZaGeLineSeg2d::getBisector(ZaGeLine2d& line) const { implOf<ZaGeLineSeg2dImpl>(*this)->getBisector(line); }

// The fraction goes on unchanged; no range check is made at this level.
ZaGePoint2d ZaGeLineSeg2d::baryComb(double fraction) const {
  return implOf<ZaGeLineSeg2dImpl>(*this)->baryComb(fraction);
}

ZaGePoint2d ZaGeLineSeg2d::startPoint() const { return implOf<ZaGeLineSeg2dImpl>(*this)->startPoint(); }

ZaGePoint2d ZaGeLineSeg2d::endPoint() const { return implOf<ZaGeLineSeg2dImpl>(*this)->endPoint(); }

ZaGeLineSeg2d& ZaGeLineSeg2d::operator=(const ZaGeLineSeg2d& other) {
  assign<ZaGeLineSeg2dImpl>(*this, other, ZaGe::kLineSeg2d);
  return *this;
}

// ---- ray -------------------------------------------------------------------------------

ZaGeRay2d::ZaGeRay2d() { connectTo(geHeapNew<ZaGeRay2dImpl>()); }

ZaGeRay2d::ZaGeRay2d(const ZaGeRay2d& src) : ZaGeLinearEnt2d() { connectTo(src.m_pImpl->copy()); }

ZaGeRay2d::ZaGeRay2d(const ZaGePoint2d& point, const ZaGeVector2d& vector) {
  connectTo(geHeapNew<ZaGeRay2dImpl>(point, vector));
}

// The ray starts at p and heads for q, which sits at parameter 1 but does not end it.
ZaGeRay2d::ZaGeRay2d(const ZaGePoint2d& p, const ZaGePoint2d& q) : ZaGeRay2d(p, q - p) {}

ZaGeRay2d& ZaGeRay2d::set(const ZaGePoint2d& point, const ZaGeVector2d& vector) {
  implOf<ZaGeRay2dImpl>(*this)->set(point, vector);
  return *this;
}

ZaGeRay2d& ZaGeRay2d::set(const ZaGePoint2d& p, const ZaGePoint2d& q) { return set(p, q - p); }

// Ray data is copied in place only between two ray implementations; assign deals with
// self-assignment.
ZaGeRay2d& ZaGeRay2d::operator=(const ZaGeRay2d& other) {
  assign<ZaGeRay2dImpl>(*this, other, ZaGe::kRay2d);
  return *this;
}
