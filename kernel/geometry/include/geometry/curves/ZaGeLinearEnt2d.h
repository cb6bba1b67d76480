// The public base of the straight 2D curves: infinite lines, segments and
// rays share intersection, parallelism, overlap and the carrier line.
#pragma once

#include "geometry/curves/ZaGeCurve2d.h"

class ZaGeLine2d;
class ZaGeLinearEnt2dImpl;

/// Handle over a ZaGeLinearEnt2dImpl (held by a line, segment or ray; this
/// class itself creates none). Every operation forwards to the
/// implementation; see there for the failure of each.
class ZaGeLinearEnt2d : public ZaGeCurve2d {
 public:
  /// The single intersection point of the two entities (within their bounds).
  bool intersectWith(const ZaGeLinearEnt2d& other, ZaGePoint2d& point, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The common stretch of two colinear entities as a new entity owned by
  /// the caller; null and false when there is none.
  bool overlap(const ZaGeLinearEnt2d& other, ZaGeLinearEnt2d*& overlap, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// A zero direction calls the error hook with eInvalidInput.
  bool isParallelTo(const ZaGeLinearEnt2d& other, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isPerpendicularTo(const ZaGeLinearEnt2d& other, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isColinearTo(const ZaGeLinearEnt2d& other, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The line through `point` along this direction turned clockwise.
  void getPerpLine(const ZaGePoint2d& point, ZaGeLine2d& perpLine) const;
  ZaGePoint2d pointOnLine() const;
  /// The unit direction (the raw one when it cannot be normalised).
  ZaGeVector2d direction() const;
  /// The carrier line, with the raw direction.
  void getLine(ZaGeLine2d& line) const;
  /// Copies the fields in place when both are plain linear entities, else
  /// takes a copy of `other`'s implementation object.
  ZaGeLinearEnt2d& operator=(const ZaGeLinearEnt2d& other);

 protected:
  ZaGeLinearEnt2d() = default;
  ZaGeLinearEnt2d(const ZaGeLinearEnt2d& src) : ZaGeCurve2d(src) {}
  ZaGeLinearEnt2dImpl* linearImpl() const;
};
