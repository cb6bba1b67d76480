// Culling volumes: the region of model space a view can show, tested
// against bounding primitives so that what cannot be seen is skipped.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGePoint3d.h"

class ZaGeMatrix3d;
class ZaGeVector3d;

/// A bounding primitive: 0 box, 1 sphere, 2 oriented box.
class ZaGsCullingPrimitive {
 public:
  enum PrimitiveType { kBoundingBox = 0, kBoundingSphere = 1, kOrientedBox = 2 };
  virtual ~ZaGsCullingPrimitive() = default;
  virtual int primitiveType() const = 0;
};

class ZaGsCullingBBox : public ZaGsCullingPrimitive {
 public:
  explicit ZaGsCullingBBox(const ZaGeExtents3d& box) : m_box(box) {}
  int primitiveType() const override { return kBoundingBox; }
  const ZaGeExtents3d& box() const { return m_box; }

 private:
  ZaGeExtents3d m_box;
};

/// A sphere by centre and radius.
class ZaGsCullingBSphere : public ZaGsCullingPrimitive {
 public:
  ZaGsCullingBSphere(const ZaGePoint3d& centre, double radius) : m_centre(centre), m_radius(radius) {}
  int primitiveType() const override { return kBoundingSphere; }
  const ZaGePoint3d& center() const { return m_centre; }
  double radius() const { return m_radius; }

 private:
  ZaGePoint3d m_centre;
  double m_radius;
};

/// A block read as a base point and three edge vectors.
class ZaGsCullingOBBox : public ZaGsCullingPrimitive {
 public:
  explicit ZaGsCullingOBBox(const ZaGeBoundBlock3d& block) : m_block(block) {}
  int primitiveType() const override { return kOrientedBox; }
  const ZaGeBoundBlock3d& block() const { return m_block; }

 private:
  ZaGeBoundBlock3d m_block;
};

class ZaGsCullingVolume : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGsCullingVolume);
  enum IntersectionStatus { kNoIntersection = 0, kIntersectsWith = 1, kContains = 2 };
  /// 0 for a parallel volume, 1 for a perspective one.
  virtual int projectionType() const = 0;
  /// False only when the primitive certainly lies outside.
  virtual bool intersectWithOpt(const ZaGsCullingPrimitive& prim) const = 0;
  virtual IntersectionStatus intersectWith(const ZaGsCullingPrimitive& prim) const = 0;
  virtual void transformBy(const ZaGeMatrix3d& m) = 0;
};
using ZaGsCullingVolumePtr = ZaSmartPtr<ZaGsCullingVolume>;

/// A rectangle of the view plane swept without limit along the direction.
class ZaGsOrthoCullingVolume : public ZaGsCullingVolume {
 public:
  ZA_DECLARE_MEMBERS(ZaGsOrthoCullingVolume);
  int projectionType() const override { return 0; }
  virtual void init(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                    double fieldWidth, double fieldHeight) = 0;
};

/// Up to six planes: bottom, right, top, left, near, far.
class ZaGsFrustumCullingVolume : public ZaGsCullingVolume {
 public:
  ZA_DECLARE_MEMBERS(ZaGsFrustumCullingVolume);
  int projectionType() const override { return 1; }
  virtual void init(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                    double fovY, double aspect, std::uint32_t planeCount, double nearDistance,
                    double farDistance) = 0;
  /// With `aspectFlag` the value is width / height, else the vertical angle.
  virtual void init(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                    double fovX, bool aspectFlag, double value, std::uint32_t planeCount, double nearDistance,
                    double farDistance) = 0;
};
