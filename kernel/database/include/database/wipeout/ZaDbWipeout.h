// The wipeout: a one-pixel raster image without a definition whose
// polygonal clip boundary is an outline that hides what lies behind it,
// painted in the background colour, with a frame by WIPEOUTFRAME.
#pragma once

#include "database/images/ZaDbRasterImage.h"

/// The raster image's data; only the conversion for older files differs.
class ZaDbWipeoutImpl : public ZaDbRasterImageImpl {
 public:
  /// The entity's step alone (an inverted clip has no round trip here);
  /// wipeouts leave files of R12 and older.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
};

class ZaDbWipeout : public ZaDbRasterImage {
 public:
  ZA_DECLARE_MEMBERS(ZaDbWipeout);
  ZaDbWipeout();

  /// The orientation and clip boundary from a closed outline in world
  /// coordinates. ZaError(eNonCoplanarGeometry) for points off one plane,
  /// eDegenerateGeometry when no plane can be found, ZaError_InvalidIndex
  /// for no points.
  virtual void setBoundary(const ZaArray<ZaGePoint3d>& points);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

 protected:
  /// eCannotScaleNonUniformly (and no copy) unless the matrix is uniformly
  /// scaled and orthogonal, for the one-pixel image stays square.
  ZaResult subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const override;
  /// The mask in the background colour, then the frame.
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  void subViewportDraw(ZaGiViewportDraw*) const override {}

 private:
  /// The triangles of a self-intersecting outline (for this draw only):
  /// false, nothing filled, for an outline that does not cross itself.
  bool repairedOutline(ZaArray<ZaGePoint3d>& vertices, ZaArray<std::int32_t>& faces) const;
  void drawMask(ZaGiWorldDraw* wd, const ZaArray<ZaGePoint3d>& outline, const ZaArray<ZaGePoint3d>& vertices,
                const ZaArray<std::int32_t>& faces) const;
  void drawWipeoutFrame(ZaGiWorldDraw* wd, const ZaArray<ZaGePoint3d>& outline, bool visible) const;
  void fixImageSize();
};
