// A raster image whose definition takes its pixels from an embedded image
// data object of the drawing instead of from an image file.
#pragma once

#include "database/images/ZaDbRasterImage.h"
#include "database/images/ZaDbRasterImageDef.h"
#include "runtime/io/ZaStreamBuf.h"

class AECIDbEmbeddedRasterImage : public ZaDbRasterImage {
 public:
  ZA_DECLARE_MEMBERS(AECIDbEmbeddedRasterImage);
  AECIDbEmbeddedRasterImage() = default;

  static constexpr std::int32_t kCurrentClassVersion = 0;

  /// The image's record, then a 32-bit class version; a newer version
  /// keeps the entity a proxy (eMakeMeProxy).
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// A database-resident entity goes out as a proxy entity.
  void dxfOut(ZaDbDxfFiler* filer) const override;
};

class AECIDbEmbeddedRasterImageDef : public ZaDbRasterImageDef {
 public:
  ZA_DECLARE_MEMBERS(AECIDbEmbeddedRasterImageDef);
  AECIDbEmbeddedRasterImageDef() = default;

  static constexpr std::int32_t kCurrentClassVersion = 0;

  ZaString getEmbeddedObjectName() const;
  void setEmbeddedObjectName(const ZaString& name);
  /// The TIFF file of the named data object; null without a database, a
  /// data dictionary or the entry. ZaError_NotThatKindOfClass for a
  /// dictionary of the wrong class.
  ZaSmartPtr<ZaStreamBuf> getRasterImage() const;
  /// Builds the picture from the data object, keeping the filed
  /// resolution; eInvalidInput when there is no data or no picture.
  ZaResult load(bool modify = true) override;
  bool isLoaded() const override;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// A database-resident definition goes out as a proxy object.
  void dxfOut(ZaDbDxfFiler* filer) const override;

 private:
  ZaString m_embeddedObjectName;
  bool m_loadedFlag = true;

  void restoreResolution(const ZaGeVector2d& resolution, ZaGiRasterImage::Units units);
};
