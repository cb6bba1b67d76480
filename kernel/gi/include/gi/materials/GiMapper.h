// How a material map is placed on geometry.
#pragma once

#include <cstdint>

#include "geometry/basics/ZaGeMatrix3d.h"

/// Places a material map: projection, tiling, automatic transform and a
/// transform. Default: planar, tiled both ways, no automatic transform,
/// identity.
class ZaGiMapper {
 public:
  enum Projection : std::int32_t {
    kInheritProjection = 0, kPlanar = 1, kBox = 2, kCylinder = 3, kSphere = 4,
    kDgnParametric = 50, kDgnPlanar = 51, kDgnCylinder = 52, kDgnCylinderCapped = 53, kDgnSphere = 54
  };
  enum Tiling : std::int32_t { kInheritTiling = 0, kTile = 1, kCrop = 2, kClamp = 3, kMirror = 4 };
  enum AutoTransform : std::int32_t {
    kInheritAutoTransform = 0, kNone = 1, kObject = 2, kModel = 4, kPredefinedScaled = 8
  };
  static const ZaGiMapper kIdentity;

  Projection projection() const { return m_projection; }
  void setProjection(Projection projection) { m_projection = projection; }
  Tiling uTiling() const { return m_uTiling; }
  void setUTiling(Tiling tiling) { m_uTiling = tiling; }
  Tiling vTiling() const { return m_vTiling; }
  void setVTiling(Tiling tiling) { m_vTiling = tiling; }
  AutoTransform autoTransform() const { return m_autoTransform; }
  void setAutoTransform(AutoTransform autoTransform) { m_autoTransform = autoTransform; }
  const ZaGeMatrix3d& transform() const { return m_transform; }
  ZaGeMatrix3d& transform() { return m_transform; }
  void setTransform(const ZaGeMatrix3d& transform) { m_transform = transform; }

  /// Every field exactly; the transforms within the global tolerance.
  bool operator==(const ZaGiMapper& other) const;
  bool operator!=(const ZaGiMapper& other) const { return !(*this == other); }

 private:
  Projection m_projection = kPlanar;
  Tiling m_uTiling = kTile;
  Tiling m_vTiling = kTile;
  AutoTransform m_autoTransform = kNone;
  ZaGeMatrix3d m_transform;
};
