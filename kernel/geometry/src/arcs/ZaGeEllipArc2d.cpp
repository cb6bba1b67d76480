// The public 2D ellipse: constructors and forwarding to the implementation.
#include "geometry/arcs/ZaGeEllipArc2d.h"
#include "basics/ZaGeAngleConstants.h"

#include <cmath>

#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeCircArc2dImpl.h"
#include "geometry/arcs/ZaGeEllipArc2dImpl.h"
#include "geometry/curves/ZaGeLinearEnt2d.h"
#include "geometry/curves/ZaGeLinearEnt2dImpl.h"

namespace {

using za_ge_angles::k2Pi;

// The cast is unchecked: it relies on a ZaGeCircArc2d handle holding a ZaGeCircArc2dImpl.
const ZaGeCircArc2dImpl& circleOf(const ZaGeCircArc2d& arc) {
  return *static_cast<const ZaGeCircArc2dImpl*>(ZaGeEntity2dImpl::getImpl(&arc));
}

}  // namespace

// Fills a new implementation before attaching it. If apply throws, the object is still owned here
// and is deleted before the exception goes on; after connectTo it belongs to the handle and must
// not be deleted here.
template <class F>
void ZaGeEllipArc2d::build(F apply) {
  ZaGeEllipArc2dImpl* impl = geHeapNew<ZaGeEllipArc2dImpl>();
  try {
    apply(*impl);
  } catch (...) {
    delete impl;
    throw;
  }
  connectTo(impl);
}

ZaGeEllipArc2d::ZaGeEllipArc2d() { connectTo(geHeapNew<ZaGeEllipArc2dImpl>()); }

// Attaches a copy of the source's implementation, so later changes to one arc do not show in the
// other.
ZaGeEllipArc2d::ZaGeEllipArc2d(const ZaGeEllipArc2d& src) : ZaGeCurve2d(src) { connectTo(src.m_pImpl->copy()); }

ZaGeEllipArc2d::ZaGeEllipArc2d(const ZaGeCircArc2d& arc) {
  build([&](ZaGeEllipArc2dImpl& e) { e.set(circleOf(arc)); });
}

ZaGeEllipArc2d::ZaGeEllipArc2d(const ZaGePoint2d& center, const ZaGeVector2d& majorAxis,
                               const ZaGeVector2d& minorAxis, double majorRadius, double minorRadius) {
  // Passing 0 and k2Pi explicitly selects the overload with angles, which normalizes the axes with
  // a threshold of 1e-12. The implementation's overload without angles uses the global vector
  // tolerance instead, so the two differ for very short axis vectors.
  build([&](ZaGeEllipArc2dImpl& e) { e.set(center, majorAxis, minorAxis, majorRadius, minorRadius, 0.0, k2Pi); });
}

ZaGeEllipArc2d::ZaGeEllipArc2d(const ZaGePoint2d& center, const ZaGeVector2d& majorAxis,
                               const ZaGeVector2d& minorAxis, double majorRadius, double minorRadius,
                               double startAng, double endAng) {
  build([&](ZaGeEllipArc2dImpl& e) {
    e.set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAng, endAng);
  });
}

// Takes ownership of impl: it ends up attached to the returned handle, or is deleted if the handle
// cannot be allocated. A null impl yields a default ellipse.
ZaGeEllipArc2d* ZaGeEllipArc2d::adopt(ZaGeEllipArc2dImpl* impl) {
  if (impl == nullptr) return new ZaGeEllipArc2d();
  ZaGeEllipArc2d* arc = nullptr;
  try {
    // The NoImpl handle gets its implementation from connectTo below, so nothing may use
    // ellipImpl() between the two steps.
    arc = new ZaGeEllipArc2d(NoImpl{});
  } catch (...) {
    delete impl;
    throw;
  }
  arc->connectTo(impl);
  return arc;
}

ZaGeEllipArc2dImpl* ZaGeEllipArc2d::ellipImpl() const { return static_cast<ZaGeEllipArc2dImpl*>(m_pImpl); }

ZaGePoint2d ZaGeEllipArc2d::center() const { return ellipImpl()->m_center; }
ZaGeVector2d ZaGeEllipArc2d::majorAxis() const { return ellipImpl()->m_majorAxis; }
ZaGeVector2d ZaGeEllipArc2d::minorAxis() const { return ellipImpl()->m_minorAxis; }
double ZaGeEllipArc2d::majorRadius() const { return ellipImpl()->getMjrRadius(); }
double ZaGeEllipArc2d::minorRadius() const { return ellipImpl()->m_minorRadius; }
// Angles seen by callers are the stored parameters plus the angle offset; setAngles() subtracts
// the same offset.
double ZaGeEllipArc2d::startAng() const { return ellipImpl()->m_startParam + ellipImpl()->m_angleOffset; }
double ZaGeEllipArc2d::endAng() const { return ellipImpl()->m_endParam + ellipImpl()->m_angleOffset; }
bool ZaGeEllipArc2d::isClockWise() const { return ellipImpl()->isClockWise(); }
// pointAt takes a stored parameter, not an angle, so the offset is not added here.
ZaGePoint2d ZaGeEllipArc2d::startPoint() const { return ellipImpl()->pointAt(ellipImpl()->m_startParam); }
ZaGePoint2d ZaGeEllipArc2d::endPoint() const { return ellipImpl()->pointAt(ellipImpl()->m_endParam); }

ZaGeEllipArc2d& ZaGeEllipArc2d::setCenter(const ZaGePoint2d& center) {
  ellipImpl()->m_center = center;
  return *this;
}

// A negative radius is stored as its magnitude with the axis reversed, which leaves radius times
// axis unchanged: -3 along (0,1) becomes 3 along (0,-1). It also reverses the direction in which
// the arc is traced.
ZaGeEllipArc2d& ZaGeEllipArc2d::setMinorRadius(double radius) {
  ellipImpl()->m_minorRadius = std::fabs(radius);
  if (radius < 0) ellipImpl()->m_minorAxis.negate();
  return *this;
}

ZaGeEllipArc2d& ZaGeEllipArc2d::setMajorRadius(double radius) {
  ellipImpl()->setMjrRadius(std::fabs(radius));
  if (radius < 0) ellipImpl()->m_majorAxis.negate();
  return *this;
}

ZaGeEllipArc2d& ZaGeEllipArc2d::setAxes(const ZaGeVector2d& majorAxis, const ZaGeVector2d& minorAxis) {
  ellipImpl()->setAxes(majorAxis, minorAxis);
  return *this;
}

ZaGeEllipArc2d& ZaGeEllipArc2d::setAngles(double startAng, double endAng) {
  ZaGeEllipArc2dImpl& e = *ellipImpl();
  // The end angle must be raised before the offset is taken off, so that both parameters are
  // shifted alike. With an offset of 0.5, a start angle of 1 is stored as 0.5 and startAng() gives
  // back 1.
  endAng = zaGeRaisedEndAngle(startAng, endAng);
  e.m_startParam = startAng - e.m_angleOffset;
  e.m_endParam = endAng - e.m_angleOffset;
  return *this;
}

ZaGeEllipArc2d& ZaGeEllipArc2d::set(const ZaGePoint2d& center, const ZaGeVector2d& majorAxis,
                                    const ZaGeVector2d& minorAxis, double majorRadius, double minorRadius) {
  // Leaving out the angles resets the arc to a full turn; the previous range is not kept.
  return set(center, majorAxis, minorAxis, majorRadius, minorRadius, 0.0, k2Pi);
}

ZaGeEllipArc2d& ZaGeEllipArc2d::set(const ZaGePoint2d& center, const ZaGeVector2d& majorAxis,
                                    const ZaGeVector2d& minorAxis, double majorRadius, double minorRadius,
                                    double startAng, double endAng) {
  ellipImpl()->set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAng, endAng);
  return *this;
}

ZaGeEllipArc2d& ZaGeEllipArc2d::set(const ZaGeCircArc2d& arc) {
  ellipImpl()->set(circleOf(arc));
  return *this;
}

void ZaGeEllipArc2d::inverseTangent(const ZaGeVector2d& direction, ZaGeDoubleArray& params) const {
  ellipImpl()->inverseTangent(direction, params);
}

void ZaGeEllipArc2d::getGeomExtents(ZaGeExtents2d& extents) const {
  ZaGeInterval range;
  ellipImpl()->getInterval(range);
  extents = ellipImpl()->getGeomExtents(range, nullptr);
}

bool ZaGeEllipArc2d::isCircular(const ZaGeTol& tol) const {
  const ZaGeEllipArc2dImpl& e = *ellipImpl();
  // Both conditions are needed, because equal radii on skewed axes still describe an ellipse. The
  // dot product is held against the vector tolerance and the radii against the point tolerance.
  return std::fabs(e.m_majorAxis.dotProduct(e.m_minorAxis)) <= tol.equalVector() &&
         std::fabs(e.getMjrRadius() - e.m_minorRadius) <= tol.equalPoint();
}

bool ZaGeEllipArc2d::isInside(const ZaGePoint2d& point, const ZaGeTol& tol) const {
  return ellipImpl()->isInside(point, tol);
}

bool ZaGeEllipArc2d::intersectWith(const ZaGeLinearEnt2d& line, int& count, ZaGePoint2d& p1, ZaGePoint2d& p2,
                                   const ZaGeTol& tol) const {
  const auto& impl = *static_cast<const ZaGeLinearEnt2dImpl*>(ZaGeEntity2dImpl::getImpl(&line));
  return ellipImpl()->intersectWith(impl, count, p1, p2, tol);
}

ZaGeEllipArc2d& ZaGeEllipArc2d::operator=(const ZaGeEllipArc2d& other) {
  if (this == &other) return *this;
  // When both sides are elliptical arcs the values are copied into the existing implementation, so
  // no new object is attached. Other combinations go to the base class assignment.
  if (type() == ZaGe::kEllipArc2d && other.type() == ZaGe::kEllipArc2d) {
    *ellipImpl() = *other.ellipImpl();
    return *this;
  }
  ZaGeEntity2d::operator=(other);
  return *this;
}
