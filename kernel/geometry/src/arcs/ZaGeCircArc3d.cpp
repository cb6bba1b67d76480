/*
 * Gives callers a 3D circular arc as a handle over a separate implementation object, reached
 * through circImpl(). The constructors first connect a default implementation and then set it, so
 * a construction that gives up still leaves a connected arc. The accessors add the angle offset to
 * the stored parameters to form public angles, while points are evaluated from the parameters
 * directly. Simple edits write the fields here, and the other constructions are forwarded. Joining
 * can also be recorded for replay, with the same join carried out either way.
 */
#include "geometry/arcs/ZaGeCircArc3d.h"

#include <cmath>
#include <memory>

#include "geometry/arcs/ZaGeCircArc3dImpl.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeHeap.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/basics/ZaGeReplay.h"

ZaGeCircArc3d::ZaGeCircArc3d() { connectTo(geHeapNew<ZaGeCircArc3dImpl>()); }

// The default constructor has finished before set runs, so if set throws, the destructor runs for
// this object.
ZaGeCircArc3d::ZaGeCircArc3d(const ZaGePoint3d& center, const ZaGeVector3d& normal, double radius) : ZaGeCircArc3d() {
  circImpl()->set(center, normal, radius, false);
}

ZaGeCircArc3d::ZaGeCircArc3d(const ZaGePoint3d& center, const ZaGeVector3d& normal, const ZaGeVector3d& refVec,
                             double radius, double startAngle, double endAngle)
    : ZaGeCircArc3d() {
  circImpl()->set(center, normal, refVec, radius, startAngle, endAngle, false);
}

ZaGeCircArc3d::ZaGeCircArc3d(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3) : ZaGeCircArc3d() {
  ZaGe::ErrorCondition condition = ZaGe::kConditionOk;
  circImpl()->set(p1, p2, p3, condition);
  if (condition == ZaGe::kConditionOk) return;
  // With no circle through the points, a half circle is built on p1 and p3 as a diameter, or on p1
  // and p2 when p1 and p3 coincide. If all three coincide, the default arc stays.
  ZaGeVector3d w = p1 - p3;
  if (w.isZeroLength(ZaGeContext::gTol)) w = p1 - p2;
  if (w.isZeroLength(ZaGeContext::gTol)) return;
  const ZaGeVector3d half = w / 2;
  // half points from the centre to p1, so the arc starts at p1. For p1 (4, 0, 0) and p3 at the
  // origin, the centre is (2, 0, 0) and the radius 2. The plane is one that perpVector() picks, as
  // the points do not fix it.
  circImpl()->set(p1 - half, w.perpVector(), half, half.length(), 0, 3.141592653589793, false);
}

ZaGeCircArc3d::ZaGeCircArc3d(const ZaGeCircArc3d& src) : ZaGeCurve3d(src) { connectTo(src.m_pImpl->copy()); }

ZaGeCircArc3d& ZaGeCircArc3d::operator=(const ZaGeCircArc3d& other) {
  if (this == &other) return *this;
  // Both types are checked before circImpl() casts either side. The copy then goes into the
  // existing implementation object, which stays connected to this handle.
  if (m_pImpl->type() == ZaGe::kCircArc3d && other.m_pImpl->type() == ZaGe::kCircArc3d) {
    *circImpl() = *other.circImpl();
    return *this;
  }
  ZaGeCurve3d::operator=(other);
  return *this;
}

// The implementation object is freed when the handle cannot be made.
ZaGeCircArc3d* ZaGeCircArc3d::adopt(ZaGeCircArc3dImpl* impl) {
  ZaGeCircArc3d* arc = nullptr;
  try {
    arc = new ZaGeCircArc3d();
  } catch (...) {
    delete impl;
    throw;
  }
  // The new handle already has a default implementation, so a null impl yields a default arc.
  // Otherwise impl takes its place and belongs to the handle.
  if (impl != nullptr) arc->connectTo(impl);
  return arc;
}

ZaGeCircArc3dImpl* ZaGeCircArc3d::circImpl() const { return static_cast<ZaGeCircArc3dImpl*>(m_pImpl); }

ZaGePoint3d ZaGeCircArc3d::center() const { return circImpl()->m_center; }
ZaGeVector3d ZaGeCircArc3d::normal() const { return circImpl()->normal(); }
ZaGeVector3d ZaGeCircArc3d::refVec() const { return circImpl()->m_majorAxis; }
double ZaGeCircArc3d::radius() const { return circImpl()->m_minorRadius; }
// The stored parameter is relative to m_angleOffset. setAngles subtracts the same offset, so the
// two must change together.
double ZaGeCircArc3d::startAng() const { return circImpl()->m_startParam + circImpl()->m_angleOffset; }
double ZaGeCircArc3d::endAng() const { return circImpl()->m_endParam + circImpl()->m_angleOffset; }
ZaGePoint3d ZaGeCircArc3d::startPoint() const { return circImpl()->pointAt(circImpl()->m_startParam); }
ZaGePoint3d ZaGeCircArc3d::endPoint() const { return circImpl()->pointAt(circImpl()->m_endParam); }

void ZaGeCircArc3d::getPlane(ZaGePlane& plane) const {
  // The plane has its origin at the centre and is spanned by the arc's own axes.
  plane = ZaGePlane(circImpl()->m_center, circImpl()->m_majorAxis, circImpl()->m_minorAxis);
}

bool ZaGeCircArc3d::isInside(const ZaGePoint3d& p, const ZaGeTol& tol) const {
  // Distance from the centre alone decides, so the arc's sweep plays no part. Points up to the
  // tolerance beyond the radius still count as inside.
  return p.distanceTo(center()) < radius() + tol.equalPoint();
}

void ZaGeCircArc3d::getGeomExtents(ZaGeExtents3d& ext) const { circImpl()->getGeomExtents(ext); }

ZaGeCircArc3d& ZaGeCircArc3d::setCenter(const ZaGePoint3d& center) {
  circImpl()->m_center = center;
  return *this;
}

ZaGeCircArc3d& ZaGeCircArc3d::setRadius(double radius) {
  ZaGeCircArc3dImpl* impl = circImpl();
  impl->m_minorRadius = std::fabs(radius);
  // Reversing both axes gives the points that a negative radius would, and their cross product
  // keeps its direction.
  if (radius < 0) {
    impl->m_majorAxis = -impl->m_majorAxis;
    impl->m_minorAxis = -impl->m_minorAxis;
  }
  return *this;
}

ZaGeCircArc3d& ZaGeCircArc3d::setAngles(double startAngle, double endAngle) {
  constexpr double k2Pi = 6.283185307179586;
  // An end below the start is raised by whole turns until it is no longer below. From 3pi/2 to
  // pi/2 the gap is pi, so one turn is added and the end becomes 5pi/2. Equal angles stay equal
  // and give a zero sweep, and infinite or NaN gaps are left alone.
  if (endAngle < startAngle && std::isfinite(startAngle - endAngle))
    endAngle += k2Pi * std::ceil((startAngle - endAngle) / k2Pi);
  circImpl()->m_startParam = startAngle - circImpl()->m_angleOffset;
  circImpl()->m_endParam = endAngle - circImpl()->m_angleOffset;
  return *this;
}

ZaGeCircArc3d& ZaGeCircArc3d::setAxes(const ZaGeVector3d& normal, const ZaGeVector3d& refVec) {
  circImpl()->setAxes(normal, refVec);
  return *this;
}

ZaGeCircArc3d& ZaGeCircArc3d::set(const ZaGePoint3d& center, const ZaGeVector3d& normal, double radius) {
  circImpl()->set(center, normal, radius, false);
  return *this;
}

ZaGeCircArc3d& ZaGeCircArc3d::set(const ZaGePoint3d& center, const ZaGeVector3d& normal, const ZaGeVector3d& refVec,
                                  double radius, double startAngle, double endAngle) {
  circImpl()->set(center, normal, refVec, radius, startAngle, endAngle, false);
  return *this;
}

ZaGeCircArc3d& ZaGeCircArc3d::set(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3) {
  // When the points give no circle, this form reports eInvalidInput and leaves the arc as it was,
  // while the constructor builds a half circle.
  circImpl()->set(p1, p2, p3);
  return *this;
}

ZaGeCircArc3d& ZaGeCircArc3d::set(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                                  ZaGe::ErrorCondition& condition) {
  circImpl()->set(p1, p2, p3, condition);
  return *this;
}

ZaGeCircArc3d& ZaGeCircArc3d::set(const ZaGeCurve3d&, const ZaGeCurve3d&, const ZaGeCurve3d&, double&, double&,
                                  double&, bool&) {
  return *this;
}

ZaGeCircArc3d& ZaGeCircArc3d::joinWith(const ZaGeCircArc3d& other, const ZaGeTol& tol) {
  // Both branches perform the same join, so a change to one has to be made in the other.
  if (!ZaReplayManager::isOperatorEnabled(ZaGeReplayJoinWith::StaticName, nullptr)) {
    circImpl()->joinWith(*other.circImpl(), tol);
    return *this;
  }
  // Recorded: the operator sees the inputs before and this arc after.
  std::unique_ptr<ZaGeReplayJoinWith> op(ZaGeReplayJoinWith::create(this, &other, tol));
  ZaReplayManager::startOperator(op.get());
  circImpl()->joinWith(*other.circImpl(), tol);
  // The result is taken after the join and before the operator is stopped, so the record holds the
  // joined arc.
  op->setResult(this, 0x1002, false);
  ZaReplayManager::stopOperator(op.get());
  return *this;
}
