// The device that hands a drawing's preview over from a view already shown:
// it draws nothing and, on update, converts the snapshot it holds into the
// image its caller asked for (size, colour depth, background).
#pragma once

#include <cstdint>

#include "gi/vectorizer/GsDeviceWrapper.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/rx/RxDictionary.h"

class ThumbnailExtractionDevice
    : public ZaGsDeviceWrapperMinimalImpl<ZaGsDevice, ZaGsDefaultRedirectionBase<ZaGsDevice, ZaGsDevice>> {
 public:
  /// A device holding `image` (may be null) and an empty property dictionary.
  static ZaSmartPtr<ThumbnailExtractionDevice> createObject(ZaGiRasterImage* image);

  ZaRxClass* isA() const override { return ZaGsDevice::desc(); }
  ZaRxObject* queryX(const ZaRxClass* c) const override { return ZaGsDevice::queryX(c); }

  void setImage(ZaGiRasterImage* image) { m_image = image; }
  /// The device's own dictionary: "BitPerPixel" in, "RasterImage" out.
  ZaRxObjectPtr properties() override { return ZaRxObjectPtr(m_properties.get()); }
  /// Converts the held image into "RasterImage"; the rectangle is not used.
  /// Throws ZaError_NotThatKindOfClass when "BitPerPixel" is no variant or
  /// the raster processing cannot convert, and eNullObjectPointer without an
  /// image; nothing is stored then.
  void update(ZaGsDCRect* updatedRect = nullptr) override;

  /// From the device rectangle, truncated towards zero: maximum x - minimum
  /// x, and minimum y - maximum y (device coordinates grow downwards).
  std::uint32_t requestedWidth() const;
  std::uint32_t requestedHeight() const;
  /// A palette entry whose bytes in memory are blue, green, red and 0.
  static std::uint32_t makeQuad(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

 protected:
  ThumbnailExtractionDevice();

 private:
  std::uint32_t wantedDepth() const;

  ZaSmartPtr<ZaGiRasterImage> m_image;
  ZaRxDictionaryPtr m_properties;
};
