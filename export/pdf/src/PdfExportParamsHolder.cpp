// Validation and completion of the export parameters.
#include "PdfExportParamsHolder.h"

#include "PdfExportErrors.h"
#include "PdfOCManager.h"
#include "ZaError.h"

namespace KV_PDF_2D_EXPORT {

namespace pdf_params_holder_detail {
/// Papers larger than 200 inches need PDF 2.0.
constexpr double kLargestPdf1PaperMm = 5080.0;

// Versions are ten times the PDF version, so 1.7 is 17 and 2.0 is 20; nothing between them is
// accepted.
bool knownVersion(std::int32_t v) { return (v >= 10 && v <= 17) || v == 20; }
}  // namespace pdf_params_holder_detail

PdfExportParamsHolder* PdfExportParamsHolderPointer::safeGetPointer() const {
  if (m_holder == nullptr) throw ZaError(eNullPtr);
  return m_holder;
}

// Runs only when the caller left the version at 0. One side above 5080 mm on one page is enough
// for 20; exactly 5080 stays at 17.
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

void PdfExportParamsHolder::alignPages() {
  if ((m_params.flags & kZoomToExtentsMode) == 0 && !m_params.layouts.empty()) {
    m_params.pageParams.resize(m_params.layouts.size());
  }
}

// The version is settled first because the later layer check depends on it. Parameters are copied
// before validation, so after an error the holder keeps the rejected set. The layer data is
// cleared last, and a refused export leaves it alone.
std::uint32_t PdfExportParamsHolder::init(const PDFExportParams& params) {
  m_params = params;
  if (m_params.version == 0) chooseVersion();
  if (!pdf_params_holder_detail::knownVersion(m_params.version)) return kUnsupportedVersion;
  if (m_params.database == nullptr) return kNullDatabase;
  if (m_params.outputFile.empty()) return kNullOutputStream;
  if (m_params.geometryResolution < 72) return kInvalidResolution;
  alignPages();
  // Including switched-off layers has no meaning without layers, so the flag is dropped rather
  // than reported.
  if (!layersEnabled()) m_params.flags &= ~std::uint32_t(kIncludeOffLayers);
  if (layersEnabled() && m_params.version < 15) return kLayersNeedV15;
  KV_PDF::PDFOCManager::clearLayersData();
  return kPdfExportOk;
}

}  // namespace KV_PDF_2D_EXPORT
