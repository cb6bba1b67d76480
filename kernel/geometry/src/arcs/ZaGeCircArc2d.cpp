// The public 2D circle: constructors and forwarding to the implementation.
#include "geometry/arcs/ZaGeCircArc2d.h"

#include "geometry/arcs/ZaGeCircArc2dImpl.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/curves/ZaGeLinearEnt2d.h"
#include "geometry/curves/ZaGeLinearEnt2dImpl.h"

// The Impl is set up before the handle owns it, so that a throwing set
// leaks nothing.
template <class F>
void ZaGeCircArc2d::build(F apply) {
  // apply works on a default-constructed Impl, so a set that returns early without writing
  // anything leaves the new handle with that default state.
  ZaGeCircArc2dImpl* impl = geHeapNew<ZaGeCircArc2dImpl>();
  try {
    apply(*impl);
  } catch (...) {
    delete impl;
    throw;
  }
  connectTo(impl);
}

ZaGeCircArc2d::ZaGeCircArc2d() { connectTo(geHeapNew<ZaGeCircArc2dImpl>()); }

// For a circle, copy() allocates a new Impl from the source's, so a later change through one
// handle does not reach the other.
ZaGeCircArc2d::ZaGeCircArc2d(const ZaGeCircArc2d& src) : ZaGeCurve2d(src) { connectTo(src.m_pImpl->copy()); }

ZaGeCircArc2d::ZaGeCircArc2d(const ZaGePoint2d& center, double radius) {
  build([&](ZaGeCircArc2dImpl& a) { a.set(center, radius); });
}

ZaGeCircArc2d::ZaGeCircArc2d(const ZaGePoint2d& center, double radius, double startAng, double endAng,
                             const ZaGeVector2d& refVec, bool isClockWise) {
  build([&](ZaGeCircArc2dImpl& a) { a.set(center, radius, startAng, endAng, refVec, isClockWise); });
}

ZaGeCircArc2d::ZaGeCircArc2d(const ZaGePoint2d& p1, const ZaGePoint2d& p2, const ZaGePoint2d& p3) {
  build([&](ZaGeCircArc2dImpl& a) { a.set(p1, p2, p3); });
}

// The value is the bulge, tan(theta / 4), or the arc's height above the chord when isHeight is
// true. Coincident end points and a bulge near zero are reported as eInvalidInput, and the set
// then writes nothing to the Impl.
ZaGeCircArc2d::ZaGeCircArc2d(const ZaGePoint2d& startPoint, const ZaGePoint2d& endPoint, double value,
                             bool isHeight) {
  build([&](ZaGeCircArc2dImpl& a) { a.set(startPoint, endPoint, value, isHeight); });
}

// Ownership of impl passes to this function at the call, whatever the outcome. A null impl gives a
// default circle instead of a null handle.
ZaGeCircArc2d* ZaGeCircArc2d::adopt(ZaGeCircArc2dImpl* impl) {
  if (impl == nullptr) return new ZaGeCircArc2d();
  ZaGeCircArc2d* arc = nullptr;
  try {
    arc = new ZaGeCircArc2d(NoImpl{});
  } catch (...) {
    // No handle exists yet to own impl, so it has to be freed here before the exception goes on.
    delete impl;
    throw;
  }
  arc->connectTo(impl);
  return arc;
}

// The cast is unchecked, so it holds only while the handle is connected to a circle's Impl. Code
// that may see another kind has to test type() first, as operator= does.
ZaGeCircArc2dImpl* ZaGeCircArc2d::circImpl() const { return static_cast<ZaGeCircArc2dImpl*>(m_pImpl); }

ZaGePoint2d ZaGeCircArc2d::center() const { return circImpl()->m_center; }
double ZaGeCircArc2d::radius() const { return circImpl()->m_minorRadius; }
ZaGeVector2d ZaGeCircArc2d::refVec() const { return circImpl()->m_majorAxis; }
// Stored parameters are relative to m_angleOffset, and the public angles add it back. With an
// offset of 0.5 and a start parameter of 0, the start angle is 0.5.
double ZaGeCircArc2d::startAng() const { return circImpl()->m_startParam + circImpl()->m_angleOffset; }
double ZaGeCircArc2d::endAng() const { return circImpl()->m_endParam + circImpl()->m_angleOffset; }
double ZaGeCircArc2d::startAngFromXAxis() const { return circImpl()->startAngFromXAxis(); }

// The end is the start angle plus the sweep and is not wrapped on its own, so it may exceed a full
// turn. A start of 3pi/2 with a sweep of pi gives 5pi/2.
double ZaGeCircArc2d::endAngFromXAxis() const {
  return startAngFromXAxis() + (circImpl()->m_endParam - circImpl()->m_startParam);
}

bool ZaGeCircArc2d::isClockWise() const { return circImpl()->isClockWise(); }
// pointAt takes the stored parameter, not the public angle, so m_angleOffset must not be added
// here.
ZaGePoint2d ZaGeCircArc2d::startPoint() const { return circImpl()->pointAt(circImpl()->m_startParam); }
ZaGePoint2d ZaGeCircArc2d::endPoint() const { return circImpl()->pointAt(circImpl()->m_endParam); }

ZaGeCircArc2d& ZaGeCircArc2d::setCenter(const ZaGePoint2d& center) {
  circImpl()->m_center = center;
  return *this;
}

ZaGeCircArc2d& ZaGeCircArc2d::setRadius(double radius) {
  circImpl()->setRadius(radius);
  return *this;
}

ZaGeCircArc2d& ZaGeCircArc2d::setAngles(double startAng, double endAng) {
  circImpl()->setAngles(startAng, endAng);
  return *this;
}

ZaGeCircArc2d& ZaGeCircArc2d::setRefVec(const ZaGeVector2d& vec) {
  circImpl()->setRefVec(vec);
  return *this;
}

ZaGeCircArc2d& ZaGeCircArc2d::set(const ZaGePoint2d& center, double radius) {
  circImpl()->set(center, radius);
  return *this;
}

ZaGeCircArc2d& ZaGeCircArc2d::set(const ZaGePoint2d& center, double radius, double startAng, double endAng,
                                  const ZaGeVector2d& refVec, bool isClockWise) {
  circImpl()->set(center, radius, startAng, endAng, refVec, isClockWise);
  return *this;
}

ZaGeCircArc2d& ZaGeCircArc2d::set(const ZaGePoint2d& p1, const ZaGePoint2d& p2, const ZaGePoint2d& p3) {
  circImpl()->set(p1, p2, p3);
  return *this;
}

// If no circle passes through the points, the arc stays as it was and condition carries the
// reason. The overload without a condition builds a half circle instead.
ZaGeCircArc2d& ZaGeCircArc2d::set(const ZaGePoint2d& p1, const ZaGePoint2d& p2, const ZaGePoint2d& p3,
                                  ZaGe::ErrorCondition& condition) {
  circImpl()->set(p1, p2, p3, condition);
  return *this;
}

ZaGeCircArc2d& ZaGeCircArc2d::set(const ZaGePoint2d& startPoint, const ZaGePoint2d& endPoint, double value,
                                  bool isHeight) {
  circImpl()->set(startPoint, endPoint, value, isHeight);
  return *this;
}

// The Impl answers with success set to false and a not-implemented report. The arc and both
// parameters keep their values.
ZaGeCircArc2d& ZaGeCircArc2d::set(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2, double radius,
                                  double& param1, double& param2, bool& success) {
  circImpl()->set(curve1, curve2, radius, param1, param2, success);
  return *this;
}

ZaGeCircArc2d& ZaGeCircArc2d::set(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2, const ZaGeCurve2d& curve3,
                                  double& param1, double& param2, double& param3, bool& success) {
  circImpl()->set(curve1, curve2, curve3, param1, param2, param3, success);
  return *this;
}

// The box is asked for over the arc's own interval, so it follows the arc and not the full circle.
// It replaces what extents held before and does not grow it.
void ZaGeCircArc2d::getGeomExtents(ZaGeExtents2d& extents) const {
  ZaGeInterval range;
  circImpl()->getInterval(range);
  extents = circImpl()->getGeomExtents(range, nullptr);
}

bool ZaGeCircArc2d::isInside(const ZaGePoint2d& point, const ZaGeTol& tol) const {
  return circImpl()->isInside(point, tol);
}

ZaGeCircArc2d& ZaGeCircArc2d::setToComplement() {
  circImpl()->setToComplement();
  return *this;
}

bool ZaGeCircArc2d::intersectWith(const ZaGeLinearEnt2d& line, int& count, ZaGePoint2d& p1, ZaGePoint2d& p2,
                                  const ZaGeTol& tol) const {
  // The Impl needs the concrete linear type, because it asks for a point, a direction and the kind
  // of line. The cast relies on a linear handle carrying a linear Impl.
  const auto& impl = *static_cast<const ZaGeLinearEnt2dImpl*>(ZaGeEntity2dImpl::getImpl(&line));
  return circImpl()->intersectWith(impl, count, p1, p2, tol);
}

bool ZaGeCircArc2d::intersectWith(const ZaGeCircArc2d& arc, int& count, ZaGePoint2d& p1, ZaGePoint2d& p2,
                                  const ZaGeTol& tol) const {
  return circImpl()->intersectWith(*arc.circImpl(), count, p1, p2, tol);
}

bool ZaGeCircArc2d::tangent(const ZaGePoint2d& point, ZaGeLine2d& line, const ZaGeTol& tol) const {
  return circImpl()->tangent(point, line, tol);
}

bool ZaGeCircArc2d::tangent(const ZaGePoint2d& point, ZaGeLine2d& line, const ZaGeTol& tol,
                            ZaGe::ErrorCondition& condition) const {
  return circImpl()->tangent(point, line, tol, condition);
}

// Two circles are assigned through their Impls, so this handle keeps the same Impl object and only
// its contents change. Any other pairing goes to the base assignment, since the circImpl() cast
// would not hold for it.
ZaGeCircArc2d& ZaGeCircArc2d::operator=(const ZaGeCircArc2d& other) {
  if (this == &other) return *this;
  if (type() == ZaGe::kCircArc2d && other.type() == ZaGe::kCircArc2d) {
    *circImpl() = *other.circImpl();
    return *this;
  }
  ZaGeEntity2d::operator=(other);
  return *this;
}
