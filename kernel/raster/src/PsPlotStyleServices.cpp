#include "PsPlotStyleServices.h"

#include <zlib.h>

#include <string>

#include "ZaError.h"
#include "ZaStreamBuf.h"

ZaPsPlotStyleServicesImpl* ZaPsPlotStyleServicesImpl::g_pModule = nullptr;

ZaRxModule* zarxCreateModuleObject_For_ZaPsPlotStyleServicesImpl(const ZaString& moduleName) {
  return ZaRxStaticModule<ZaPsPlotStyleServicesImpl>::createModule(moduleName);
}

ZaPsPlotStyleTablePtr ZaPsPlotStyleServicesImpl::createPlotStyleTable() {
  return ZaPsPlotStyleTableImpl::createObject();
}

void zapsReadColor(ZaPsPlotStyleData& data, std::uint32_t word) {
  const auto r = std::uint8_t(word >> 16), g = std::uint8_t(word >> 8), b = std::uint8_t(word);
  data.m_color.setColorMethod(ZaCmEntityColor::kByColor);
  data.m_color.setRGB(r, g, b);
  const bool white = r == 255 && g == 255 && b == 255;
  data.m_colorPolicy = std::int16_t(white ? (data.m_colorPolicy & ~4) : (data.m_colorPolicy | 4));
  if ((data.m_colorPolicy & 6) == 6) data.m_colorPolicy = std::int16_t(data.m_colorPolicy & ~4);
  if (white) return;
  const std::uint8_t index = ZaCmEntityColor::lookUpACI(r, g, b);
  if ((ZaCmEntityColor::lookUpRGB(index) & 0xFFFFFFu) == (word & 0xFFFFFFu)) data.m_color.setColorIndex(index);
}

std::uint32_t zapsWriteColor(const ZaCmEntityColor& color) {
  if (color.isByACI()) return 0xC3000000u | (ZaCmEntityColor::lookUpRGB(std::uint8_t(color.colorIndex())) & 0xFFFFFFu);
  return 0xC3000000u | (color.color() & 0xFFFFFFu);
}
