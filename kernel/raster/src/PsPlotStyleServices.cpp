/*
 * Answers queries about plot style tables that callers hold as plain ZaRxObject pointers, and
 * converts colour words for the styles. Each query first casts the object to the table class, and
 * a null or foreign object gives false. Indices are tested before the table's throwing accessors
 * are reached. Reading a table goes through loadPlotStyleTable, which in turn uses zapsReadColor
 * for its colour lines.
 */
#include "raster/PsPlotStyleServices.h"

#include <zlib.h>

#include <string>

#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaStreamBuf.h"

// The table constructor copies this pointer into each new table.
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
  // White clears the bit of value 4, another colour sets it. Values 2 and 4 must not stay set
  // together: policy 2 with red becomes 6, and the next line takes it back to 2.
  data.m_colorPolicy = std::int16_t(white ? (data.m_colorPolicy & ~4) : (data.m_colorPolicy | 4));
  if ((data.m_colorPolicy & 6) == 6) data.m_colorPolicy = std::int16_t(data.m_colorPolicy & ~4);
  if (white) return;
  const std::uint8_t index = ZaCmEntityColor::lookUpACI(r, g, b);
  // The index is kept only when its palette colour equals the word's low 24 bits; otherwise the
  // colour stays RGB.
  if ((ZaCmEntityColor::lookUpRGB(index) & 0xFFFFFFu) == (word & 0xFFFFFFu)) data.m_color.setColorIndex(index);
}

std::uint32_t zapsWriteColor(const ZaCmEntityColor& color) {
  // An indexed colour is written as its palette RGB, so pure red gives 0xC3FF0000 either way.
  if (color.isByACI()) return 0xC3000000u | (ZaCmEntityColor::lookUpRGB(std::uint8_t(color.colorIndex())) & 0xFFFFFFu);
  return 0xC3000000u | (color.color() & 0xFFFFFFu);
}

namespace zaps_services {
// The table behind an object of this module; null for anything else.
const ZaPsPlotStyleTableImpl* tableOf(const ZaRxObject* object) {
  return dynamic_cast<const ZaPsPlotStyleTableImpl*>(object);
}

bool styleData(const ZaPsPlotStylePtr& style, ZaPsPlotStyleData& data) {
  if (!style) return false;
  style->getData(data);
  return true;
}
}  // namespace zaps_services

ZaRxObjectPtr ZaPsPlotStyleServicesImpl::readPlotStyleTable(ZaStreamBuf* stream) {
  if (!stream) return ZaRxObjectPtr();
  return ZaRxObjectPtr(loadPlotStyleTable(stream).get());
}

bool ZaPsPlotStyleServicesImpl::isColorDependentTable(const ZaRxObject* table) const {
  const ZaPsPlotStyleTableImpl* t = zaps_services::tableOf(table);
  return t && t->isAciTableAvailable();
}

bool ZaPsPlotStyleServicesImpl::plotStyleData(const ZaRxObject* table, int index, ZaPsPlotStyleData& data) const {
  const ZaPsPlotStyleTableImpl* t = zaps_services::tableOf(table);
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (!t || index < 0 || std::uint32_t(index) >= t->plotStyleSize()) return false;
  return zaps_services::styleData(t->plotStyleAt(index), data);
}

bool ZaPsPlotStyleServicesImpl::plotStyleData(const ZaRxObject* table, const ZaString& name,
                                              ZaPsPlotStyleData& data) const {
  const ZaPsPlotStyleTableImpl* t = zaps_services::tableOf(table);
  // An unknown name yields a null style, which styleData turns into false.
  return t && zaps_services::styleData(t->plotStyleAt(name), data);
}

bool ZaPsPlotStyleServicesImpl::lineweightAt(const ZaRxObject* table, std::uint32_t index, double& lineweight) const {
  const ZaPsPlotStyleTableImpl* t = zaps_services::tableOf(table);
  if (!t || index >= t->lineweightSize()) return false;
  lineweight = t->getLineweightAt(index);
  return true;
}
