// One export: the document, the parameters holder and the three stages the
// exporter runs in order (init, run, exportFile).
#pragma once

#include <cstdint>
#include <vector>

#include "PDFType3Optimizer.h"
#include "PdfDocument.h"
#include "PdfExportParamsHolder.h"
#include "PdfFontOptimizer.h"
#include "PdfKernelFonts.h"

namespace KV_PDF_2D_EXPORT {

class CPdfExportImpl {
 public:
  CPdfExportImpl() : m_holder(m_document) {
    m_holder.setFontOptimizer(&m_fontOptimizer);
    m_holder.setFontProvider(&m_fontProvider);
    m_holder.setType3Optimizer(&m_type3Optimizer);
  }
  ~CPdfExportImpl() { m_document.clearDictionaries(); }
  CPdfExportImpl(const CPdfExportImpl&) = delete;
  CPdfExportImpl& operator=(const CPdfExportImpl&) = delete;

  std::uint32_t init(const PDFExportParams& params);
  /// Builds the document: one page per layout.
  std::uint32_t run();
  /// Writes the file under a temporary name beside the output, then renames
  /// it; a failure leaves no file under the output name.
  std::uint32_t exportFile();
  const std::vector<ZaString>& resultStrings() const { return m_resultStrings; }

 private:
  std::uint32_t base_run();
  std::uint32_t exportLayout(std::uint32_t index);
  std::uint32_t pageParamsOf(std::uint32_t index, PdfLayoutPage& page);

  KV_PDF::PDFFontOptimizer m_fontOptimizer;
  KV_PDF::PDFKernelFontProvider m_fontProvider;
  PDFType3Optimizer m_type3Optimizer;
  std::vector<ZaString> m_resultStrings;
  KV_PDF::PDFDocument m_document;
  PdfExportParamsHolder m_holder;
};

}  // namespace KV_PDF_2D_EXPORT
