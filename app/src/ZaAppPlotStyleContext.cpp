#include "ZaAppPlotStyleContext.h"

#include "PsPlotStyleServices.h"
#include "RxDynamicLinker.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "CVXCadCommon.h"
#include "ZaError.h"

void ZaAppPlotStyleContext::setPlotStyleTable(const ZaPsPlotStyleTablePtr& table, bool named) {
  m_table = table;
  m_named = named;
}

std::uint32_t ZaAppPlotStyleContext::plotStyleType() const {
  if (!m_table) return 0;
  return m_named ? 2u : 1u;
}

void ZaAppPlotStyleContext::plotStyle(std::int32_t penNumber, ZaPsPlotStyleData& plotStyleData) const {
  if (!m_table || m_named || penNumber < 1 || std::uint32_t(penNumber) > m_table->plotStyleSize()) return;
  if (ZaPsPlotStylePtr style = m_table->plotStyleAt(int(penNumber - 1))) style->getData(plotStyleData);
}

ZaPsPlotStyleTablePtr zaAppLoadPlotStyleTable(const std::string& path) {
  try {
    ZaRxModulePtr holder = zarxDynamicLinker()->loadModule(L"PlotStyleServices", true);
    auto* services = dynamic_cast<ZaPsPlotStyleServicesImpl*>(holder.get());
    if (!services) return ZaPsPlotStyleTablePtr();
    ZaSmartPtr<ZaStreamBuf> file = zarxSystemServices()->createFile(zaAppWide(path), Zav::kFileRead,
                                                                    Zav::kShareDenyNo, Zav::kOpenExisting);
    return file.isNull() ? ZaPsPlotStyleTablePtr() : services->loadPlotStyleTable(file.get());
  } catch (const ZaError&) {
    return ZaPsPlotStyleTablePtr();
  }
}
