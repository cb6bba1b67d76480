// The wipeout: a one-pixel raster image without a definition whose
// polygonal clip boundary is an outline that hides what lies behind it,
// painted in the background colour, with a frame by WIPEOUTFRAME.
#pragma once

#include "database/images/ZaDbRasterImage.h"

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
  /// The mask in the background colour, then the frame.
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  void subViewportDraw(ZaGiViewportDraw*) const override {}

 private:
  void drawMask(ZaGiWorldDraw* wd, const ZaArray<ZaGePoint3d>& outline) const;
  void drawWipeoutFrame(ZaGiWorldDraw* wd, const ZaArray<ZaGePoint3d>& outline, bool visible) const;
  void fixImageSize();
};
