// Where a material channel's texture comes from and how it is placed.
#pragma once

#include <cstdint>

#include "gi/materials/GiMapper.h"
#include "runtime/gi/GiMaterialTexture.h"
#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaString.h"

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
