// A raster image that describes pixels without holding any.
#include "runtime/gi/GiRasterImageDesc.h"

#include <cstring>

ZaGiRasterImageDesc::ZaGiRasterImageDesc() { m_format.setBGRA(); }

ZaSmartPtr<ZaGiRasterImageDesc> ZaGiRasterImageDesc::createObject() {
  return ZaRxObjectImpl<ZaGiRasterImageDesc>::createObject();
}

ZaSmartPtr<ZaGiRasterImageDesc> ZaGiRasterImageDesc::createObject(const ZaGiRasterImage& image) {
  ZaSmartPtr<ZaGiRasterImageDesc> desc = createObject();
  desc->m_width = image.pixelWidth();
  desc->m_height = image.pixelHeight();
  desc->m_depth = image.colorDepth();
  desc->setScanLinesAlignment(image.scanLinesAlignment());
  desc->m_format = image.pixelFormat();
  desc->m_units = image.defaultResolution(desc->m_xPels, desc->m_yPels);
  desc->m_source = image.imageSource();
  desc->m_fileName = image.sourceFileName();
  desc->m_transparency = image.transparencyMode();
  desc->m_palette.resize(image.paletteDataSize());
  if (!desc->m_palette.empty()) image.paletteData(desc->m_palette.data());
  return desc;
}

ZaGiRasterImage::Units ZaGiRasterImageDesc::defaultResolution(double& xPelsPerUnit, double& yPelsPerUnit) const {
  xPelsPerUnit = m_xPels;
  yPelsPerUnit = m_yPels;
  return m_units;
}

void ZaGiRasterImageDesc::setDefaultResolution(Units units, double xPelsPerUnit, double yPelsPerUnit) {
  m_units = units;
  m_xPels = xPelsPerUnit;
  m_yPels = yPelsPerUnit;
}

std::uint32_t ZaGiRasterImageDesc::color(std::uint32_t index) const {
  if (index >= numColors()) return 0;
  const std::uint8_t* entry = &m_palette[std::size_t(index) * 4];
  return std::uint32_t(entry[2]) << 16 | std::uint32_t(entry[1]) << 8 | entry[0];
}

void ZaGiRasterImageDesc::paletteData(std::uint8_t* bytes) const {
  if (bytes && !m_palette.empty()) std::memcpy(bytes, m_palette.data(), m_palette.size());
}

void ZaGiRasterImageDesc::setPalette(std::uint32_t size, const std::uint8_t* bytes) {
  if (!bytes) size = 0;
  m_palette.assign(bytes, bytes + size);
}
