// The preview device over a snapshot of a view already shown.
#include "database/database/ThumbnailExtractionDevice.h"

#include <algorithm>
#include <cmath>

#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/gi/GiRasterImageDesc.h"
#include "runtime/rx/RxVariant.h"
#include "runtime/rx/ZaError.h"

namespace {
constexpr const wchar_t* kBitPerPixel = L"BitPerPixel";
constexpr const wchar_t* kRasterImage = L"RasterImage";

// Drops the fraction and clamps to the 32-bit range: 127.9 gives 127, while negative values and
// NaN give 0 because they fail the comparison.
std::uint32_t truncated(double v) { return v > 0.0 ? std::uint32_t(std::trunc(std::min(v, 4294967295.0))) : 0u; }

/// The 256 index colours as palette entries.
void setIndexPalette(ZaGiRasterImageDesc& desc) {
  std::uint8_t bytes[256 * 4];
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t rgb = ZaCmEntityColor::lookUpRGB(std::uint8_t(i));
    const std::uint32_t quad =
        ThumbnailExtractionDevice::makeQuad(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
    // Writes the low byte first, so each entry lies in memory as blue, green, red and a zero byte;
    // pure red becomes 00 00 FF 00.
    for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = std::uint8_t(quad >> (8 * b));
  }
  desc.setPalette(sizeof bytes, bytes);
}
}  // namespace

// The dictionary is the device's exchange with its caller: update reads the wanted depth from it
// and leaves the finished image in it.
ThumbnailExtractionDevice::ThumbnailExtractionDevice() : m_properties(zarxCreateRxDictionary()) {}

ZaSmartPtr<ThumbnailExtractionDevice> ThumbnailExtractionDevice::createObject(ZaGiRasterImage* image) {
  ZaSmartPtr<ThumbnailExtractionDevice> device = ZaRxObjectImpl<ThumbnailExtractionDevice>::createObject();
  device->m_image = image;
  return device;
}

std::uint32_t ThumbnailExtractionDevice::requestedWidth() const {
  ZaGsDCRectDouble rect;
  getSize(rect);
  return truncated(rect.m_maxX - rect.m_minX);
}

std::uint32_t ThumbnailExtractionDevice::requestedHeight() const {
  ZaGsDCRectDouble rect;
  getSize(rect);
  // Takes minimum minus maximum, so the rectangle must have its larger y in m_minY: 200 and 0 give
  // a height of 200, and the reverse order gives 0.
  return truncated(rect.m_minY - rect.m_maxY);
}

std::uint32_t ThumbnailExtractionDevice::makeQuad(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | blue;
}

std::uint32_t ThumbnailExtractionDevice::wantedDepth() const {
  // Without the property the snapshot keeps its own colour depth.
  if (!m_properties->has(kBitPerPixel)) return m_image->colorDepth();
  ZaRxObjectPtr value = m_properties->getAt(kBitPerPixel);
  auto* variant = dynamic_cast<ZaRxVariant*>(value.get());
  if (!variant) throw ZaError_NotThatKindOfClass(value ? value->isA() : ZaRxObject::desc(), ZaRxVariant::desc());
  return variant->getUInt32();
}

void ThumbnailExtractionDevice::update(ZaGsDCRect*) {
  // Must come before wantedDepth, which reads the image when no depth property is set.
  if (!m_image) throw ZaError(eNullObjectPointer);
  const std::uint32_t depth = wantedDepth();
  // The description starts from the source image; depth, size and pixel format are then replaced
  // with the requested ones.
  ZaSmartPtr<ZaGiRasterImageDesc> desc = ZaGiRasterImageDesc::createObject(*m_image);
  desc->setColorDepth(depth);
  desc->setPixelWidth(requestedWidth());
  desc->setPixelHeight(requestedHeight());
  ZaGiRasterImage::PixelFormatInfo format;
  format.setBGRA();
  desc->setPixelFormat(format);
  // A depth of 8 gets the index colours and a lower one an empty palette; above 8 the palette is
  // not touched.
  if (depth == 8) setIndexPalette(*desc);
  else if (depth < 8) desc->setPalette(0, nullptr);
  ZaSmartPtr<ZaGiRasterImage> result =
      m_image->convert(false, 50.0, 50.0, 0.0, getBackgroundColor(), false, false, false, desc.get(), false);
  m_properties->putAt(kRasterImage, result.get());
}
