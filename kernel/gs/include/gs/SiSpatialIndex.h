// The spatial index: items with axis-aligned boxes kept in a tree that
// halves one root box, and queries that visit the items a shape touches.
#pragma once

#include "database/indexes/ZaSiShape.h"
#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeTol.h"

class ZaGeMatrix3d;

/// An item of the index; the index only ever asks it for its box.
class ZaSiEntity {
 public:
  virtual ~ZaSiEntity() = default;
  /// Fills `box` (passed empty); false when the item has no box.
  virtual bool extents(ZaGeExtents3d& box) const = 0;
};

/// Receives the items a query finds.
class ZaSiVisitor {
 public:
  virtual ~ZaSiVisitor() = default;
  /// `completelyInside` is true when a whole tree node lay inside the shape.
  virtual void visit(ZaSiEntity* item, bool completelyInside) = 0;
};

namespace ZaSi {

/// A box that is also a query shape.
class Extent3d : public ZaSiShape, public ZaGeExtents3d {
 public:
  Extent3d() = default;
  explicit Extent3d(const ZaGeExtents3d& e) : ZaGeExtents3d(e) {}
  bool contains(const ZaGeExtents3d& box, bool planar, const ZaGeTol& tol) const override;
  bool intersects(const ZaGeExtents3d& box, bool planar, const ZaGeTol& tol) const override;
};

/// True when the box lies strictly within +-1e10 on every axis.
bool properExtents(const ZaGeExtents3d& box);

}  // namespace ZaSi

/// The side of a plane its normal points to.
class ZaSiHalfSpace : public ZaSiShape {
 public:
  ZaSiHalfSpace(const ZaGePoint3d& point, const ZaGeVector3d& normal) : m_point(point), m_normal(normal) {}
  /// Every corner of the box is inside.
  bool contains(const ZaGeExtents3d& box, bool planar, const ZaGeTol& tol) const override;
  /// Some corner of the box is inside.
  bool intersects(const ZaGeExtents3d& box, bool planar, const ZaGeTol& tol) const override;
  /// Always true; `allInside` tells whether the parallelogram at origin
  /// spanned by u and v (moved along w when w is not zero) lies inside.
  bool intersects(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v, const ZaGeVector3d& w,
                  const ZaGeTol& tol, bool& allInside) const;
  ZaSiShape* clone() const override { return new ZaSiHalfSpace(*this); }

 private:
  double distance(const ZaGePoint3d& p) const { return (p - m_point).dotProduct(m_normal); }
  ZaGePoint3d m_point;
  ZaGeVector3d m_normal;
};

/// The index. Creation flags: 1 planar (never split along z), 2 writers
/// lock, 4 readers lock (only while several threads run).
class ZaSiSpatialIndex : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaSiSpatialIndex);
  enum Flags : unsigned { kPlanar = 1, kLockWrites = 2, kLockReads = 4 };

  static ZaSmartPtr<ZaSiSpatialIndex> createObject(unsigned flags, unsigned cacheSize, unsigned maxDepth,
                                                   unsigned maxNodeSize, double tolerance);

  virtual void insert(ZaSiEntity* item) = 0;
  virtual bool remove(ZaSiEntity* item) = 0;
  virtual void query(const ZaSiShape& shape, ZaSiVisitor& visitor) const = 0;
  virtual void clear() = 0;
  virtual void setMaxTreeDepth(unsigned char depth) = 0;
  virtual void setMaxNodeSize(unsigned char size) = 0;
  /// The root box of the tree (grown and cubic), false when empty.
  virtual bool extents(ZaGeExtents3d& box) const = 0;
  virtual unsigned maxTreeDepth() const = 0;
  virtual unsigned maxNodeSize() const = 0;
  virtual const ZaGeTol& tolerance() const = 0;
  virtual void setTolerance(const ZaGeTol& tol) = 0;
  virtual bool isInitialized() const = 0;
};
