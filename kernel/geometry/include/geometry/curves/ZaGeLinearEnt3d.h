// The public base of the straight 3D curves: the infinite line, the segment
// and the ray.
#pragma once

#include "geometry/curves/ZaGeCurve3d.h"

class ZaGeLine3d;
class ZaGeLinearEnt3dImpl;
class ZaGePlanarEnt;
class ZaGePlane;

/// Declares, inside public class `Cls`, the entity motions returning `Cls`.
#define ZA_GE_LINEAR_MOTIONS(Cls)                                                              \
  Cls& transformBy(const ZaGeMatrix3d& m) {                                                    \
    ZaGeEntity3d::transformBy(m);                                                              \
    return *this;                                                                              \
  }                                                                                            \
  Cls& translateBy(const ZaGeVector3d& v) {                                                    \
    ZaGeEntity3d::translateBy(v);                                                              \
    return *this;                                                                              \
  }                                                                                            \
  Cls& rotateBy(double angle, const ZaGeVector3d& axis,                                        \
                const ZaGePoint3d& center = ZaGePoint3d::kOrigin) {                            \
    ZaGeEntity3d::rotateBy(angle, axis, center);                                               \
    return *this;                                                                              \
  }                                                                                            \
  Cls& mirror(const ZaGePlane& plane) {                                                        \
    ZaGeEntity3d::mirror(plane);                                                               \
    return *this;                                                                              \
  }                                                                                            \
  Cls& scaleBy(double factor, const ZaGePoint3d& center = ZaGePoint3d::kOrigin) {              \
    ZaGeEntity3d::scaleBy(factor, center);                                                     \
    return *this;                                                                              \
  }

/// A straight 3D curve: the point at parameter t is pointOnLine + t * (the
/// stored direction, of any length). Held by value over a pooled
/// implementation; only ZaGeLine3d, ZaGeLineSeg3d and ZaGeRay3d make one.
///
/// Line-line intersection: crossing carrier lines meet at the midpoint of
/// their closest points when these lie within tol.equalPoint, and the point
/// must then lie within the bounds of each bounded entity; colinear
/// entities meet only where they touch end to end. Queries report "nothing
/// found" through their booleans; none raises an error.
class ZaGeLinearEnt3d : public ZaGeCurve3d {
 public:
  ZA_GE_LINEAR_MOTIONS(ZaGeLinearEnt3d)
  /// A new handle owned by the caller over a copy of the implementation.
  ZaGeLinearEnt3d* copy() const;
  /// Takes a copy of `other`'s implementation (its kind included).
  ZaGeLinearEnt3d& operator=(const ZaGeLinearEnt3d& other);

  /// The single meeting point of two straight curves. When the carrier lines
  /// cross outside a bound, false is returned with `point` holding the
  /// crossing; otherwise false leaves `point` untouched.
  bool intersectWith(const ZaGeLinearEnt3d& line, ZaGePoint3d& point,
                     const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The crossing with a plane (within a bounded plane's bounds); false when
  /// the curve misses it or lies in it.
  bool intersectWith(const ZaGePlanarEnt& plane, ZaGePoint3d& point,
                     const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isParallelTo(const ZaGeLinearEnt3d& line, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isParallelTo(const ZaGePlanarEnt& plane, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isPerpendicularTo(const ZaGeLinearEnt3d& line, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isPerpendicularTo(const ZaGePlanarEnt& plane, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The other's point lies on this carrier line and the directions are
  /// parallel; bounds play no part.
  bool isColinearTo(const ZaGeLinearEnt3d& line, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isOn(const ZaGePlane& plane, const ZaGeTol& tol = ZaGeContext::gTol) const;
  using ZaGeCurve3d::isOn;
  ZaGePoint3d pointOnLine() const;
  /// The unit direction (a zero direction is returned as stored).
  ZaGeVector3d direction() const;
  /// The infinite line through pointOnLine along the unit direction.
  void getLine(ZaGeLine3d& line) const;
  /// The plane through `point` normal to the stored direction.
  void getPerpPlane(const ZaGePoint3d& point, ZaGePlane& plane) const;
  /// Not implemented for lines, segments and rays: the not-implemented error.
  bool projIntersectWith(const ZaGeLinearEnt3d& line, const ZaGeVector3d& projDir,
                         ZaGePoint3d& pntOnThisLine, ZaGePoint3d& pntOnOtherLine,
                         const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The common part of two colinear curves as a new curve owned by the
  /// caller; false with null when there is none. Throws std::bad_alloc when
  /// memory runs out.
  bool overlap(const ZaGeLinearEnt3d& line, ZaGeLinearEnt3d*& overlap,
               const ZaGeTol& tol = ZaGeContext::gTol) const;

 protected:
  ZaGeLinearEnt3d() = default;
  /// Leaves the implementation null: the derived class installs its own.
  ZaGeLinearEnt3d(const ZaGeLinearEnt3d&) : ZaGeCurve3d() {}
  const ZaGeLinearEnt3dImpl& linearImpl() const;
};
