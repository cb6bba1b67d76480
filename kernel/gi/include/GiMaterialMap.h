// Where a material channel's texture comes from and how it is placed.
#pragma once

#include <cstdint>

#include "GiMaterialTexture.h"
#include "RxObject.h"
#include "ZaGeMatrix3d.h"
#include "ZaString.h"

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

/// One channel's map: the source of its texture, blending, placement and
/// the texture. The source and the texture are kept consistent.
class ZaGiMaterialMap {
 public:
  enum Source : std::int32_t { kSourceScene = 0, kSourceFile = 1, kSourceProcedural = 2 };
  static const ZaGiMaterialMap kNull;

  Source source() const { return m_source; }
  /// A different source drops the texture.
  void setSource(Source source);
  /// The image file's name while the source is a file, else empty.
  ZaString sourceFileName() const;
  /// A new image-file texture unless the current one already names this
  /// file (compared case-sensitively); the old texture object is never
  /// changed. Throws ZaError(eNotInitializedYet) when the image-file
  /// texture class is not registered.
  void setSourceFileName(const ZaString& fileName);
  const ZaGiMaterialTexture* texture() const { return m_pTexture.get(); }
  /// Holds the texture; the source follows its kind (file, scene, other).
  void setTexture(const ZaSmartPtr<ZaGiMaterialTexture>& pTexture);
  std::uint32_t flags() const { return m_flags; }
  void setFlags(std::uint32_t flags) { m_flags = flags; }
  double blendFactor() const { return m_blendFactor; }
  void setBlendFactor(double factor) { m_blendFactor = factor; }
  double secondFactor() const { return m_secondFactor; }
  void setSecondFactor(double factor) { m_secondFactor = factor; }
  const ZaGiMapper& mapper() const { return m_mapper; }
  ZaGiMapper& mapper() { return m_mapper; }
  void setMapper(const ZaGiMapper& mapper) { m_mapper = mapper; }

  /// Every field; textures by their own equality.
  bool operator==(const ZaGiMaterialMap& other) const;
  bool operator!=(const ZaGiMaterialMap& other) const { return !(*this == other); }

 private:
  Source m_source = kSourceFile;
  std::uint32_t m_flags = 0;
  double m_blendFactor = 1.0;
  double m_secondFactor = 1.0;
  ZaGiMapper m_mapper;
  ZaSmartPtr<ZaGiMaterialTexture> m_pTexture;
};
