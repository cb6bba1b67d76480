/*
 * Gives callers a handle on a 3D elliptical arc whose data live in a heap-allocated
 * ZaGeEllipArc3dImpl. Constructors attach an implementation first and fill it afterwards, and the
 * other methods reach it through ellipImpl(). Callers work with angles while the implementation
 * stores parameters; the two differ by its angle offset, which startAng() and endAng() add and
 * setAngles() subtracts. Setters change the implementation in place and return the handle so that
 * calls can be chained. Joining can additionally be recorded through the replay manager.
 */
#include "geometry/arcs/ZaGeEllipArc3d.h"

#include <cmath>
#include <memory>

#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeCircArc3dImpl.h"
#include "geometry/arcs/ZaGeEllipArc3dImpl.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeHeap.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/basics/ZaGeReplay.h"

ZaGeEllipArc3d::ZaGeEllipArc3d() { connectTo(geHeapNew<ZaGeEllipArc3dImpl>()); }

ZaGeEllipArc3d::ZaGeEllipArc3d(const ZaGeEllipArc3d& src) : ZaGeCurve3d(src) { connectTo(src.m_pImpl->copy()); }

// Delegating to the default constructor means the object already counts as constructed when set()
// runs, so the destructor is called if set() throws. The constructors taking axes work the same
// way.
ZaGeEllipArc3d::ZaGeEllipArc3d(const ZaGeCircArc3d& circle) : ZaGeEllipArc3d() { set(circle); }

ZaGeEllipArc3d::ZaGeEllipArc3d(const ZaGePoint3d& center, const ZaGeVector3d& majorAxis,
                               const ZaGeVector3d& minorAxis, double majorRadius, double minorRadius)
    : ZaGeEllipArc3d() {
  ellipImpl()->set(center, majorAxis, minorAxis, majorRadius, minorRadius);
}

ZaGeEllipArc3d::ZaGeEllipArc3d(const ZaGePoint3d& center, const ZaGeVector3d& majorAxis,
                               const ZaGeVector3d& minorAxis, double majorRadius, double minorRadius,
                               double startAngle, double endAngle)
    : ZaGeEllipArc3d() {
  ellipImpl()->set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
}

ZaGeEllipArc3d& ZaGeEllipArc3d::operator=(const ZaGeEllipArc3d& other) {
  if (this == &other) return *this;
  // Two elliptical arcs are assigned by value into the existing implementation, which stays
  // attached to this handle. If either side holds another kind, the base class assignment takes
  // over.
  if (m_pImpl->type() == ZaGe::kEllipArc3d && other.m_pImpl->type() == ZaGe::kEllipArc3d) {
    *ellipImpl() = *other.ellipImpl();
    return *this;
  }
  ZaGeCurve3d::operator=(other);
  return *this;
}

// The implementation object is freed when the handle cannot be made.
ZaGeEllipArc3d* ZaGeEllipArc3d::adopt(ZaGeEllipArc3dImpl* impl) {
  ZaGeEllipArc3d* arc = nullptr;
  try {
    // The new handle starts with a default implementation of its own. It keeps that one when impl
    // is null; otherwise connectTo below puts impl in its place.
    arc = new ZaGeEllipArc3d();
  } catch (...) {
    delete impl;
    throw;
  }
  if (impl != nullptr) arc->connectTo(impl);
  return arc;
}

// The cast is unchecked, so the methods relying on it need m_pImpl to hold a ZaGeEllipArc3dImpl.
ZaGeEllipArc3dImpl* ZaGeEllipArc3d::ellipImpl() const { return static_cast<ZaGeEllipArc3dImpl*>(m_pImpl); }

void ZaGeEllipArc3d::getPlane(ZaGePlane& plane) const {
  plane = ZaGePlane(center(), majorAxis(), minorAxis());
}

bool ZaGeEllipArc3d::isCircular(const ZaGeTol& tol) const { return ellipImpl()->isCircular(tol); }
bool ZaGeEllipArc3d::isInside(const ZaGePoint3d& p, const ZaGeTol& tol) const { return ellipImpl()->isInside(p, tol); }
ZaGePoint3d ZaGeEllipArc3d::center() const { return ellipImpl()->m_center; }
double ZaGeEllipArc3d::minorRadius() const { return ellipImpl()->m_minorRadius; }
double ZaGeEllipArc3d::majorRadius() const { return ellipImpl()->getMjrRadius(); }
ZaGeVector3d ZaGeEllipArc3d::minorAxis() const { return ellipImpl()->m_minorAxis; }
ZaGeVector3d ZaGeEllipArc3d::majorAxis() const { return ellipImpl()->m_majorAxis; }
ZaGeVector3d ZaGeEllipArc3d::normal() const { return ellipImpl()->normal(); }
double ZaGeEllipArc3d::startAng() const { return ellipImpl()->m_startParam + ellipImpl()->m_angleOffset; }
double ZaGeEllipArc3d::endAng() const { return ellipImpl()->m_endParam + ellipImpl()->m_angleOffset; }
// The stored parameter goes to pointAt as it is; passing startAng() would count the angle offset
// twice.
ZaGePoint3d ZaGeEllipArc3d::startPoint() const { return ellipImpl()->pointAt(ellipImpl()->m_startParam); }
ZaGePoint3d ZaGeEllipArc3d::endPoint() const { return ellipImpl()->pointAt(ellipImpl()->m_endParam); }

ZaGeVector3d ZaGeEllipArc3d::tangentAt(double param) const {
  const ZaGeEllipArc3dImpl* e = ellipImpl();
  const double a = param + e->m_angleOffset;
  // This is the derivative of center + R cos(a) X + r sin(a) Y, where a is the parameter plus the
  // offset. At a = 0 just r times the minor axis remains, so the tangent there points along the
  // minor axis.
  ZaGeVector3d t = e->m_majorAxis * (-e->getMjrRadius() * std::sin(a)) + e->m_minorAxis * (e->m_minorRadius * std::cos(a));
  // The result is a direction of unit length and not the derivative itself, so it carries no speed
  // along the arc.
  t.normalizeGetLength(ZaGeContext::gTol.equalVector());
  return t;
}

void ZaGeEllipArc3d::orthogonalizeAxes(const ZaGeTol& tol, ZaGe::ErrorCondition& condition) {
  ellipImpl()->orthogonalizeAxes(tol, condition);
}

// Without a condition argument the caller has nowhere to read a failure from, so it is raised
// through GE_ERROR instead.
void ZaGeEllipArc3d::orthogonalizeAxes(const ZaGeTol& tol) {
  ZaGe::ErrorCondition condition = ZaGe::kConditionOk;
  ellipImpl()->orthogonalizeAxes(tol, condition);
  if (condition != ZaGe::kConditionOk) GE_ERROR(eDegenerateGeometry);
}

void ZaGeEllipArc3d::getGeomExtents(ZaGeExtents3d& ext) const { ellipImpl()->getGeomExtents(ext); }

ZaResult ZaGeEllipArc3d::inverseTangent(const ZaGeVector3d& dir, ZaGeDoubleArray& params) const {
  return ellipImpl()->inverseTangent(dir, params);
}

ZaResult ZaGeEllipArc3d::inverseTangentPlane(const ZaGePlanarEnt& plane, ZaGeDoubleArray& params) const {
  return ellipImpl()->inverseTangentPlane(plane, params);
}

ZaGeEllipArc3d& ZaGeEllipArc3d::setCenter(const ZaGePoint3d& center) {
  ellipImpl()->m_center = center;
  return *this;
}

// The sign of the radius moves into the axis: -2 along (0,1,0) is stored as 2 along (0,-1,0).
// Reversing one axis also turns the sense of rotation around, which matters to code relying on the
// arc's direction.
ZaGeEllipArc3d& ZaGeEllipArc3d::setMinorRadius(double radius) {
  ellipImpl()->m_minorRadius = std::fabs(radius);
  if (radius < 0) ellipImpl()->m_minorAxis = -ellipImpl()->m_minorAxis;
  return *this;
}

ZaGeEllipArc3d& ZaGeEllipArc3d::setMajorRadius(double radius) {
  ellipImpl()->setMjrRadius(std::fabs(radius));
  if (radius < 0) ellipImpl()->m_majorAxis = -ellipImpl()->m_majorAxis;
  return *this;
}

ZaGeEllipArc3d& ZaGeEllipArc3d::setAxes(const ZaGeVector3d& majorAxis, const ZaGeVector3d& minorAxis) {
  ellipImpl()->setAxes(majorAxis, minorAxis);
  return *this;
}

ZaGeEllipArc3d& ZaGeEllipArc3d::setAngles(double startAngle, double endAngle) {
  constexpr double k2Pi = 6.283185307179586;
  // An end below the start is raised by whole turns until it is no longer below: start 5 and end 1
  // differ by 4, so one turn is added and the end becomes about 7.283. Equal angles stay equal and
  // do not become a full turn. Infinite or NaN differences are skipped, since the sum would not be
  // a usable angle.
  if (endAngle < startAngle && std::isfinite(startAngle - endAngle))
    endAngle += k2Pi * std::ceil((startAngle - endAngle) / k2Pi);
  // The existing offset is kept and the parameters are stored relative to it, so startAng() and
  // endAng() return the angles set here.
  ellipImpl()->m_startParam = startAngle - ellipImpl()->m_angleOffset;
  ellipImpl()->m_endParam = endAngle - ellipImpl()->m_angleOffset;
  return *this;
}

ZaGeEllipArc3d& ZaGeEllipArc3d::set(const ZaGePoint3d& center, const ZaGeVector3d& majorAxis,
                                    const ZaGeVector3d& minorAxis, double majorRadius, double minorRadius) {
  ellipImpl()->set(center, majorAxis, minorAxis, majorRadius, minorRadius);
  return *this;
}

ZaGeEllipArc3d& ZaGeEllipArc3d::set(const ZaGePoint3d& center, const ZaGeVector3d& majorAxis,
                                    const ZaGeVector3d& minorAxis, double majorRadius, double minorRadius,
                                    double startAngle, double endAngle) {
  ellipImpl()->set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
  return *this;
}

ZaGeEllipArc3d& ZaGeEllipArc3d::set(const ZaGeCircArc3d& circle) {
  ellipImpl()->set(*circle.circImpl());
  return *this;
}

ZaGeEllipArc3d& ZaGeEllipArc3d::joinWith(const ZaGeEllipArc3d& other, const ZaGeTol& tol) {
  // With recording off, the join runs directly and no operator object is created. Both paths make
  // the same joinWith call, so a change to one belongs in the other too.
  if (!ZaReplayManager::isOperatorEnabled(ZaGeReplayJoinWith::StaticName, nullptr)) {
    ellipImpl()->joinWith(*other.ellipImpl(), tol);
    return *this;
  }
  // Recorded: the operator sees the inputs before and this arc after.
  std::unique_ptr<ZaGeReplayJoinWith> op(ZaGeReplayJoinWith::create(this, &other, tol));
  // The order matters: the operator is created and started while this arc is still unjoined, its
  // result is set once the join has changed the arc, and it is stopped last. The unique_ptr frees
  // the operator on return.
  ZaReplayManager::startOperator(op.get());
  ellipImpl()->joinWith(*other.ellipImpl(), tol);
  op->setResult(this, 0x1002, false);
  ZaReplayManager::stopOperator(op.get());
  return *this;
}
