/*
 * Feeds plot style tables into the drawing context used for PDF export. ZaAppPlotStylePages
 * attaches a PagePE to the exporter's class and detaches it when destroyed. For a page,
 * onBeginPage has to run before createPageGiContext, since it stores the layout name from which
 * the latter decides whether a ZaAppPlotStyleContext is wanted. That context holds one table at a
 * time, and its two plotStyle overloads answer from it, by pen number or by style name, through
 * the shared convert.
 */
#include "app/ZaAppPlotStyleContext.h"

#include <cmath>

#include "pdf/export/PdfExport.h"
#include "pdf/export/PdfExportParams.h"
#include "raster/PsPlotStyleServices.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/io/RxSystemServices.h"
#include "app/CVXCadCommon.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayoutIterator.h"
#include "runtime/rx/ZaError.h"

// The flag decides which plotStyle overload answers from the table; the other one then leaves its
// data as it was.
void ZaAppPlotStyleContext::setPlotStyleTable(const ZaPsPlotStyleTablePtr& table, bool named) {
  m_table = table;
  m_named = named;
}

// Gives 0 without a table, 1 for a table looked up by pen number and 2 for one looked up by name.
std::uint32_t ZaAppPlotStyleContext::plotStyleType() const {
  if (!m_table) return 0;
  return m_named ? 2u : 1u;
}

// Needs m_table to be set, which both plotStyle overloads check first. A null style leaves the
// caller's data unchanged.
void ZaAppPlotStyleContext::convert(const ZaPsPlotStylePtr& style, ZaPsPlotStyleData& plotStyleData) const {
  if (!style) return;
  style->getData(plotStyleData);
  // The table keeps a one-based position in its lineweight list.
  const std::int64_t index = std::int64_t(std::trunc(plotStyleData.m_lineweight)) - 1;
  // Turns the position into a width: a stored 3 becomes index 2 and reads the third entry. A
  // stored 0 becomes index -1 and, like a position past the end of the list, gives -1.0. The sign
  // is tested first because a negative index cast to unsigned would become huge.
  if (index < 0) plotStyleData.m_lineweight = -1.0;
  else if (std::uint64_t(index) < m_table->lineweightSize())
    plotStyleData.m_lineweight = m_table->getLineweightAt(std::uint32_t(index));
  else plotStyleData.m_lineweight = -1.0;
}

// Pens count from 1 and table entries from 0, so pen 1 reads entry 0. A pen outside the table
// changes nothing.
void ZaAppPlotStyleContext::plotStyle(std::int32_t penNumber, ZaPsPlotStyleData& plotStyleData) const {
  if (!m_table || m_named || penNumber < 1 || std::uint32_t(penNumber) > m_table->plotStyleSize()) return;
  convert(m_table->plotStyleAt(int(penNumber - 1)), plotStyleData);
}

// The table knows styles by name and not by object id, so the id is first turned into a name
// through the drawing's plot style dictionary. If any step fails, plotStyleData stays as the
// caller filled it.
void ZaAppPlotStyleContext::plotStyle(ZaDbStub* psNameId, ZaPsPlotStyleData& plotStyleData) const {
  auto* db = dynamic_cast<ZaDbDatabase*>(database());
  if (!m_table || !m_named || !psNameId || !db) return;
  ZaSmartPtr<ZaDbObject> object;
  const ZaDbObjectId dictionaryId = db->getPlotStyleNameDictionaryId(false);
  if (dictionaryId.isNull() || dictionaryId.openObject(object, ZaDb::kForRead) != eOk) return;
  auto* dictionary = dynamic_cast<ZaDbDictionary*>(object.get());
  const ZaString name = dictionary ? dictionary->nameAt(ZaDbObjectId(psNameId)) : ZaString();
  if (!name.isEmpty()) convert(m_table->plotStyleAt(name), plotStyleData);
}

void ZaAppPlotStyleContext::loadPlotStyleTable(ZaStreamBuf* stream) {
  ZaPsPlotStyleTablePtr table;
  try {
    // The holder keeps the module referenced while the raw services pointer into it is in use.
    ZaRxModulePtr holder = zarxDynamicLinker()->loadModule(L"PlotStyleServices", true);
    auto* services = dynamic_cast<ZaPsPlotStyleServicesImpl*>(holder.get());
    if (services != nullptr && stream != nullptr) table = services->loadPlotStyleTable(stream);
  } catch (const ZaError&) {
    table = ZaPsPlotStyleTablePtr();
  }
  // Runs after a failure too, so a stream that cannot be loaded clears the former table instead of
  // leaving it in force. A null table is tested first and counts as not named.
  setPlotStyleTable(table, table && !table->isAciTableAvailable());
}

// Loads a table from a file without touching a context. The result is null when the module, the
// file or the table cannot be had, so callers must test it.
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

namespace zaapp_pscontext {
/// The export's page extension: a context that takes the style table of
/// a page whose layout plots with a style sheet.
class PagePE : public KV_PDF_2D_EXPORT::ZaPdfExportPE {
 public:

  bool onBeginPage(ZaRxObject*, const KV_PDF_2D_EXPORT::PDFExportParams& params, std::uint32_t pageIndex) override {
    // A page index past the list stores an empty name, for which styleSheetOf finds no sheet and
    // createPageGiContext returns null.
    m_layout = pageIndex < params.layouts.size() ? params.layouts[pageIndex] : ZaString();
    return true;
  }
  ZaSmartPtr<ZaGiDefaultContext> createPageGiContext(ZaRxObject* database) override {
    auto* db = dynamic_cast<ZaDbDatabase*>(database);
    if (db == nullptr || styleSheetOf(db).isEmpty()) return ZaSmartPtr<ZaGiDefaultContext>();
    ZaSmartPtr<ZaAppPlotStyleContext> context = ZaRxObjectImpl<ZaAppPlotStyleContext>::createObject();
    context->setDatabase(db, true);
    return ZaSmartPtr<ZaGiDefaultContext>(context.get());
  }
  void collectExtraDrawables(ZaGsDevice*, std::vector<ZaSmartPtr<ZaGiDrawable>>&) override {}
  void setupLayoutDevice(ZaGsDevice*) override {}

 private:
  ZaString m_layout;

  /// The style sheet of the page's layout when it plots with styles.
  ZaString styleSheetOf(ZaDbDatabase* db) const {
    if (m_layout.isEmpty() || db->getNamedObjectsDictionaryId().isNull()) return ZaString();
    for (auto it = ZaDbLayoutIterator::createObject(db); !it->done(); it->next()) {
      auto* layout = dynamic_cast<ZaDbLayout*>(it->object().get());
      if (layout && layout->getLayoutName().iCompare(m_layout) == 0)
        return layout->plotPlotStyles() ? layout->getCurrentStyleSheet() : ZaString();
    }
    return ZaString();
  }
};
}  // namespace zaapp_pscontext

// Without both class descriptors nothing is attached and m_extension stays null, which tells the
// destructor that there is nothing to remove.
ZaAppPlotStylePages::ZaAppPlotStylePages() {
  if (!KV_PDF_2D_EXPORT::ZaPdfExport::desc() || !KV_PDF_2D_EXPORT::ZaPdfExportPE::desc()) return;
  ZaSmartPtr<zaapp_pscontext::PagePE> pe = ZaRxObjectImpl<zaapp_pscontext::PagePE>::createObject();
  m_extension = ZaRxObjectPtr(pe.get());
  KV_PDF_2D_EXPORT::ZaPdfExport::desc()->addX(KV_PDF_2D_EXPORT::ZaPdfExportPE::desc(), pe.get());
}

ZaAppPlotStylePages::~ZaAppPlotStylePages() {
  // The descriptors are asked for again because they may have become null since construction.
  if (m_extension && KV_PDF_2D_EXPORT::ZaPdfExport::desc() && KV_PDF_2D_EXPORT::ZaPdfExportPE::desc()) KV_PDF_2D_EXPORT::ZaPdfExport::desc()->delX(KV_PDF_2D_EXPORT::ZaPdfExportPE::desc());
}
