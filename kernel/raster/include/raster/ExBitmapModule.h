// The module "VizAzarad.qxv": the software bitmap devices of the graphics
// system and their view.
#pragma once

#include <cstdint>
#include <vector>

#include "gs/GsBaseModule.h"
#include "runtime/gi/GiImageBGRA32.h"
#include "gs/GsCommonDeviceProps.h"
#include "raster/GsBitmapVectorizeDevice.h"
#include "raster/GsBitmapVectorizeView.h"

/// The view of both bitmap devices.
class ExGsBitmapVectorizeView : public ZaGsBitmapVectorizeView {
 public:
  /// Hands the visible part of the frame, with the whole frame's rectangle
  /// in device pixels, to the object's ZaGiSelfGiDrawablePE; the frame is
  /// always clipped to the view field and the device, and the aligned
  /// flag holds only in render mode 0.
  void ownerDrawDc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                   const ZaGiSelfGdiDrawable* object, bool aligned, bool allowClipping) override;
};

/// The owner-drawn frame of `origin`, `u` and `v` handed on by a bitmap
/// view's vectorizer: nothing when the aligned frame is not parallel to the
/// screen axes, lies outside the view field or the device, has no visible
/// part, or its device rectangle leaves the 64-bit range.
void exOwnerDrawDc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                   const ZaGiSelfGdiDrawable* object, bool aligned, ZaGsBaseVectorizer& vectorizer);

/// The device the graphics module hands out as its bitmap device: the
/// common properties, then "RasterImage" (the picture at "BitPerPixel"),
/// "BitPerPixel" (24 at first), "EnableSoftwareHLR" and "PrecisionMode".
/// At 24 bits the picture is the device itself; below, it is mapped onto
/// the logical palette (above 4 bits), the sixteen-colour palette (2 to 4)
/// or black and white; at 32 bits it carries an alpha channel, found by
/// drawing once over black and once over white when the background is not
/// opaque.
class ExBitmapDevice : public ZaGsBitmapVectorizeDevice, public ZaCommonDeviceProps {
 public:
  ZaRxObjectPtr properties() override { return ZaRxObjectPtr(static_cast<ZaRxDictionary*>(this)); }
  ZaRxDictionaryPtr propertiesInfo() const override;
  void generatePropMap(ZaRxDictionary* map) const override;
  void update(ZaGsDCRect* updatedRect = nullptr) override;

  std::int32_t bitsPerPixel() const { return m_bitsPerPixel; }
  void setBitsPerPixel(std::int32_t bits) { m_bitsPerPixel = bits; }
  /// The picture at the current depth; none at 32 bits before an update.
  ZaSmartPtr<ZaGiRasterImage> rasterImage() const;

  ZaRxObject* queryX(const ZaRxClass* c) const override {
    if (ZaRxObject* x = ZaGsBitmapVectorizeDevice::queryX(c)) return x;
    return ZaCommonDeviceProps::queryX(c);
  }
  ZaRxClass* isA() const override { return ZaGsBitmapVectorizeDevice::isA(); }

 private:
  void updateWithAlpha(ZaGsDCRect* updatedRect);
  std::int32_t m_bitsPerPixel = 24;
  std::vector<ZaGiPixelBGRA32> m_bgra;
  ZaGiImageBGRA32 m_header;
  ZaSmartPtr<ZaGiRasterImage> m_image;
};

/// The device of the module's plain `createDevice`: the common properties,
/// "EnableSoftwareHLR" and "PrecisionMode"; its picture stays the device.
class ExBitmap2ScreenDevice : public ZaGsBitmapVectorizeDevice, public ZaCommonDeviceProps {
 public:
  ZaRxObjectPtr properties() override { return ZaRxObjectPtr(static_cast<ZaRxDictionary*>(this)); }
  ZaRxDictionaryPtr propertiesInfo() const override;
  void generatePropMap(ZaRxDictionary* map) const override;
  ZaRxObject* queryX(const ZaRxClass* c) const override {
    if (ZaRxObject* x = ZaGsBitmapVectorizeDevice::queryX(c)) return x;
    return ZaCommonDeviceProps::queryX(c);
  }
  ZaRxClass* isA() const override { return ZaGsBitmapVectorizeDevice::isA(); }
};

class BitmapModule : public ZaGsBaseModule {
 protected:
  ZaRxObjectPtr createDeviceObject() override;
  ZaSmartPtr<ZaGsView> createViewObject() override;
  ZaRxObjectPtr createBitmapDeviceObject() override;
  ZaSmartPtr<ZaGsView> createBitmapViewObject() override { return createViewObject(); }
};

/// The entry function of the static module map.
ZaRxModule* zarxCreateModuleObject_For_BitmapModule(const ZaString& moduleName);
