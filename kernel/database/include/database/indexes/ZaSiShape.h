// The query shape of the spatial index family: what a query asks of a
// box, and the shapes that hold everything and nothing. It sits with the
// database so that the clip volume queries of a spatial filter can build
// shapes without reaching up into the graphics system.
#pragma once

#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeTol.h"

class ZaGeMatrix3d;

/// A query shape.
class ZaSiShape {
 public:
  virtual bool contains(const ZaGeExtents3d& box, bool planar, const ZaGeTol& tol) const = 0;
  virtual bool intersects(const ZaGeExtents3d& box, bool planar, const ZaGeTol& tol) const = 0;
  virtual ~ZaSiShape() = default;
  virtual ZaSiShape* clone() const { return nullptr; }
  virtual void transform(const ZaGeMatrix3d&) {}

  /// Shapes that hold everything and nothing.
  static const ZaSiShape* const kOverallSpace;
  static const ZaSiShape* const kNoSpace;
  static bool isOverallSpace(const ZaSiShape* shape);
  static bool isNoSpace(const ZaSiShape* shape);
};
