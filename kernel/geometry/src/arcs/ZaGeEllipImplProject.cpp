// Projection of circular and elliptical arcs onto a plane along a direction.
#include <cmath>
#include <memory>

#include "geometry/arcs/ZaGeCircArc3d.h"
#include "basics/ZaGeAngleConstants.h"
#include "geometry/arcs/ZaGeCircArc3dImpl.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3dImpl.h"
#include "geometry/arcs/ZaGeEllipImpl.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace {

using za_ge_angles::kPi;
using za_ge_angles::k2Pi;

using za_ge_angles::intoTurn;

}  // namespace

template <class T>
ZaGeEntity3d* EllipImpl<T>::projectImpl(const ZaGePlane& plane, const Vector& dir, const ZaGeTol& tol) const {
  if (!dir.isPerpendicularTo(normal(), tol)) {
    if (ZaGeEntity3d* arc = projectToArc(plane, dir, tol)) return arc;
  }
  return projectToSegment(plane, dir);
}

template <class T>
ZaGeEntity3d* EllipImpl<T>::projectToArc(const ZaGePlane& plane, const Vector& dir, const ZaGeTol& tol) const {
  const Vector pn = plane.normal();
  const Point c = m_center.project(plane, dir);
  Vector a = m_majorAxis.project(pn, dir) * getMjrRadius();
  Vector b = m_minorAxis.project(pn, dir) * m_minorRadius;
  const Point q = c + a;
  if (this->type() == ZaGe::kCircArc3d && normal().isParallelTo(pn, tol)) {
    auto* circle = new ZaGeCircArc3d(c, a.crossProduct(b), a, a.length(), m_startParam, m_endParam);
    circle->circImpl()->m_angleOffset = m_angleOffset;
    return circle;
  }
  if (this->type() != ZaGe::kCircArc3d && a.lengthSqrd() < b.lengthSqrd()) {
    const Vector oldA = a;
    a = b;
    b = -oldA;
  }
  auto ellipse = std::make_unique<ZaGeEllipArc3d>(c, a, b, a.length(), b.length(), m_startParam, m_endParam);
  ZaGe::ErrorCondition condition = ZaGe::kConditionOk;
  ellipse->orthogonalizeAxes(tol, condition);
  if (condition != ZaGe::kConditionOk) return nullptr;
  ZaGeEllipArc3dImpl* impl = ellipse->ellipImpl();
  impl->m_angleOffset = 0;
  impl->m_angleOffset = impl->paramOf(q, tol) + m_angleOffset;
  return ellipse.release();
}

template <class T>
ZaGeEntity3d* EllipImpl<T>::projectToSegment(const ZaGePlane& plane, const Vector& dir) const {
  const double R = getMjrRadius(), r = m_minorRadius, s = intoTurn(m_startParam);
  ZaGeMatrix3d frame;
  frame.setCoordSystem(Point::kOrigin, m_minorAxis * r, m_majorAxis * (-R), -normal());
  ZaGeMatrix3d inv;
  double cand[2];
  int count = 0;
  if (frame.inverse(inv, 1e-300)) {
    Vector d = inv * dir;
    const double g = std::max(r, R);
    d = Vector(d.x * g, d.y * g, 0);
    if (!d.isZeroLength(ZaGeContext::gTol)) {
      const double c1 = Vector::kXAxis.angleTo(d, Vector::kZAxis) - m_angleOffset;
      const double c2 = c1 + kPi - k2Pi * std::floor((c1 + kPi) / k2Pi);
      for (double c : {c1, c2}) {
        const double w = intoTurn(c - s - k2Pi * std::floor(c / k2Pi));
        if (w >= 0 && w <= m_endParam - m_startParam) cand[count++] = c;
      }
    }
  }
  const Point S = pointAt(m_startParam).project(plane, dir), E = pointAt(m_endParam).project(plane, dir);
  if (count == 0) return new ZaGeLineSeg3d(S, E);
  const Point x1 = pointAt(cand[0]).project(plane, dir);
  if (count == 2) return new ZaGeLineSeg3d(x1, pointAt(cand[1]).project(plane, dir));
  return x1.distanceTo(S) < x1.distanceTo(E) ? new ZaGeLineSeg3d(x1, E) : new ZaGeLineSeg3d(S, x1);
}

template ZaGeEntity3d* EllipImpl<ZaGeEllip3dTraits>::projectImpl(const ZaGePlane&, const ZaGeVector3d&,
                                                                  const ZaGeTol&) const;
template ZaGeEntity3d* EllipImpl<ZaGeEllip3dTraits>::projectToArc(const ZaGePlane&, const ZaGeVector3d&,
                                                                   const ZaGeTol&) const;
template ZaGeEntity3d* EllipImpl<ZaGeEllip3dTraits>::projectToSegment(const ZaGePlane&, const ZaGeVector3d&) const;
