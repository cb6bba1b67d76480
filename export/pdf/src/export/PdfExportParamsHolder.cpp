/*
 * Takes over the caller's export parameters, completes and reconciles them, and refuses
 * combinations the export cannot carry out by returning an error code. init() has to run first,
 * and its order matters: the version is settled before it is checked, and the pages are aligned
 * before the PDF/A step reads the first one. The other methods work on the completed m_params:
 * they derive a page from a page setup, collect the hidden layers of one database, and look up
 * databases and layer group names.
 */
#include <algorithm>
// Validation and completion of the export parameters.
#include "pdf/export/PdfExportParamsHolder.h"

#include <cmath>

#include "pdf/export/PdfExportErrors.h"
#include "pdf/document/PdfOCManager.h"
#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/layout/ZaDbPlotSettingsTables.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

namespace KV_PDF_2D_EXPORT {

namespace pdf_params_holder_detail {
/// Papers larger than 200 inches need PDF 2.0.
constexpr double kLargestPdf1PaperMm = 5080.0;

// Versions are ten times the PDF version, so 17 is PDF 1.7 and 20 is PDF 2.0; 18 and 19 are
// refused because no such PDF version exists.
bool knownVersion(std::int32_t v) { return (v >= 10 && v <= 17) || v == 20; }

/// The paper of a page setup in millimetres; an unmeasured paper is looked
/// up by its name among the papers of the device "None".
bool paperOf(const ZaDbPlotSettings& settings, PdfPageParams& p) {
  double w = 0, h = 0;
  settings.getPlotPaperSize(w, h);
  // Testing the sum is enough: an infinite side makes it infinite, and NaN already fails the
  // comparisons.
  if (w > 0 && h > 0 && std::isfinite(w + h)) {
    p.paperWidth = w;
    p.paperHeight = h;
    settings.getPlotPaperMargins(p.leftMargin, p.bottomMargin, p.rightMargin, p.topMargin);
    return true;
  }
  const plotsettings::Paper* row = plotsettings::findPaperByCanonicalName(
      settings.getCanonicalMediaName(), plotsettings::nonePapers, plotsettings::kNonePaperCount);
  if (!row) return false;
  const double k = row->units == ZaDbPlotSettings::kInches ? plotsettings::kMmPerInch : 1.0;
  // PdfPageParams takes its margins as left, right, bottom, top, while getPlotPaperMargins() above
  // fills left, bottom, right, top.
  p = PdfPageParams{row->width * k, row->height * k, row->left * k, row->right * k, row->bottom * k, row->top * k};
  return true;
}

// The tolerance lets values a rounding error below zero pass. The strict comparisons demand some
// printable area, so a 0 x 0 paper without margins fails, and so does NaN.
bool usablePage(const PdfPageParams& p) {
  return p.paperWidth >= -1e-10 && p.paperHeight >= -1e-10 && p.leftMargin >= -1e-10 && p.rightMargin >= -1e-10 &&
         p.bottomMargin >= -1e-10 && p.topMargin >= -1e-10 && p.leftMargin + p.rightMargin < p.paperWidth &&
         p.bottomMargin + p.topMargin < p.paperHeight;
}
}  // namespace pdf_params_holder_detail

PdfExportParamsHolder* PdfExportParamsHolderPointer::safeGetPointer() const {
  if (m_holder == nullptr) throw ZaError(eNullPtr);
  return m_holder;
}

// One page above the limit raises the whole document: a 6000 x 900 mm page gives 20, one of
// exactly 5080 mm stays at 17.
void PdfExportParamsHolder::chooseVersion() {
  m_params.version = 17;
  for (const PdfPageParams& p : m_params.pageParams) {
    if (p.paperHeight > pdf_params_holder_detail::kLargestPdf1PaperMm ||
        p.paperWidth > pdf_params_holder_detail::kLargestPdf1PaperMm) {
      m_params.version = 20;
      break;
    }
  }
}

// Makes pageParams parallel to layouts: three layouts with one page gain two default pages, and
// surplus pages are dropped. Zooming to extents keeps the list as given.
void PdfExportParamsHolder::alignPages() {
  if ((m_params.flags & kZoomToExtentsMode) == 0 && !m_params.layouts.empty()) {
    m_params.pageParams.resize(m_params.layouts.size());
  }
}

std::uint32_t PdfExportParamsHolder::init(const PDFExportParams& params) {
  m_params = params;
  if (m_params.version == 0) chooseVersion();
  // This overrides even a version the caller chose.
  if ((m_params.flags & kMeasuring) != 0 && m_params.measuringMode == 1) m_params.version = 20;
  if (!pdf_params_holder_detail::knownVersion(m_params.version)) return kUnsupportedVersion;
  if (m_params.database == nullptr && m_params.databases.empty()) return kNullDatabase;
  if (m_params.outputFile.empty()) return kNullOutputStream;
  if (m_params.geometryResolution < 72 || m_params.colorImageResolution == 0 ||
      m_params.monochromeImageResolution == 0)
    return kInvalidResolution;
  alignPages();
  alignBookmarkTitles();
  // The two lists are matched by index, so a list of another length is dropped whole.
  if (!m_params.databases.empty() && m_params.databaseObjects.size() != m_params.databases.size())
    m_params.databaseObjects.clear();
  if (!layersEnabled()) m_params.flags &= ~std::uint32_t(kIncludeOffLayers);
  // This has to come before the layer check below: it sets version 14 and clears the layer flag,
  // so a request for layers is dropped here instead of ending in kLayersNeedV15.
  if (m_params.pdfAMode == 1) applyPdfA1();
  if (m_params.pdfAMode != 0 && (m_params.flags & kTTFTextAsGeometry) == 0) m_params.flags |= kEmbededTTF;
  if (layersEnabled() && m_params.version < 15) return kLayersNeedV15;
  // Set after the PDF/A step, so 72 replaces the resolution computed there.
  if (m_params.useNativeResolution) m_params.geometryResolution = 72;
  KV_PDF::PDFOCManager::clearLayersData();
  return kPdfExportOk;
}

void PdfExportParamsHolder::applyPdfA1() {
  m_params.version = 14;
  // No layers, no ASCII-hex streams, no transparency, no measures; Flate.
  m_params.flags = (m_params.flags & ~std::uint32_t(0x6230)) | kFlateCompression;
  m_params.jpegImageCompression = true;
  m_params.jpegQuality = 40;
  if (m_params.pageParams.empty()) return;
  // Page coordinates stay within the 32000 units PDF 1.4 readers take
  // (the paper's millimetres counted as points).
  const PdfPageParams& page = m_params.pageParams[0];
  const double g = m_params.geometryResolution;
  // At 2400 dpi a 1189 mm side counts 1189 * 2400 / 72 = 39633 units. That is over the limit, so r
  // becomes 1937, and the rounding below takes it to 1800.
  const double units = std::max(page.paperHeight, page.paperWidth) / (72.0 / g);
  if (!(units > 32000)) return;
  int r = int(g / (units / 32000));
  if (r > 200) r = (r - 100) / 100 * 100;
  m_params.geometryResolution = std::uint16_t(std::max(r, 72));
  // Images need no finer resolution than the geometry.
  const auto g2 = m_params.geometryResolution;
  m_params.colorImageResolution = std::min(m_params.colorImageResolution, g2);
  m_params.monochromeImageResolution = std::min(m_params.monochromeImageResolution, g2);
}

// Titles are kept when there is one per layout, or a single one without layouts. Two titles for
// three layouts are all dropped.
void PdfExportParamsHolder::alignBookmarkTitles() {
  const std::size_t n = m_params.bookmarkTitles.size(), layouts = m_params.layouts.size();
  if (n != 0 && n != layouts && !(n == 1 && layouts == 0)) m_params.bookmarkTitles.clear();
}

// An unknown or unusable paper still returns kPdfExportOk and leaves `out` as the caller set it. A
// null layout throws like one of the wrong class.
std::uint32_t PdfExportParamsHolder::getPageParamsFromLayout(ZaRxObject* layout, PdfPageParams& out) const {
  const auto* settings = dynamic_cast<const ZaDbPlotSettings*>(layout);
  if (settings == nullptr) throw ZaError(eNotThatKindOfClass);
  PdfPageParams p;
  if (!pdf_params_holder_detail::paperOf(*settings, p)) return kPdfExportOk;
  // Odd rotations are quarter turns: 420 x 297 with margins left 5, right 10, bottom 20, top 15
  // becomes 297 x 420 with left 20, right 15, bottom 5, top 10.
  if ((int(settings->plotRotation()) & 1) != 0)
    p = PdfPageParams{p.paperHeight, p.paperWidth, p.bottomMargin, p.topMargin, p.leftMargin, p.rightMargin};
  if (pdf_params_holder_detail::usablePage(p)) out = p;
  return kPdfExportOk;
}

void PdfExportParamsHolder::prepareLayers(ZaRxObject* database) {
  // Cleared before any early return, so names from the previous database cannot linger.
  m_hiddenLayers.clear();
  auto* db = dynamic_cast<ZaDbDatabase*>(database);
  if (db == nullptr || !layersEnabled() || (m_params.flags & kIncludeOffLayers) == 0) return;
  ZaSmartPtr<ZaDbObject> object;
  if (db->getLayerTableId().openObject(object, ZaDb::kForRead) != eOk) return;
  auto* table = dynamic_cast<ZaDbSymbolTable*>(object.get());
  if (table == nullptr) return;
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = it->getRecord(ZaDb::kForRead);
    auto* layer = dynamic_cast<ZaDbLayerTableRecord*>(record.get());
    if (layer != nullptr && (layer->isOff() || layer->isFrozen())) m_hiddenLayers.insert(layer->getName());
  }
}

// The list takes precedence over the single database, and without a list the index is ignored. A
// wrapped entry is unwrapped, so callers get the database itself.
ZaRxObjectPtr PdfExportParamsHolder::getDatabase(std::uint32_t index) const {
  if (m_params.databases.empty()) return ZaRxObjectPtr(m_params.database);
  if (index >= m_params.databases.size()) throw ZaError_InvalidIndex();
  const ZaRxObjectPtr& entry = m_params.databases[index];
  auto* wrapper = dynamic_cast<ZaPDF::ZaDatabaseToPdfWrapperInterface*>(entry.get());
  return wrapper != nullptr ? wrapper->database() : entry;
}

ZaString PdfExportParamsHolder::groupName(const ZaString& layer) const {
  const auto to = m_params.layerNames.find(layer);
  return to != m_params.layerNames.end() ? to->second : layer;
}

}  // namespace KV_PDF_2D_EXPORT
