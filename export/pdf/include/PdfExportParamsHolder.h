// The working copy of one export's parameters with the per-run objects every
// stage needs: the document, the page and content stream being drawn and
// the optional-content groups made for layers.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "PdfExportParams.h"

namespace KV_PDF {
class PDFDocument;
class PDFPageDictionary;
class PDFIContentCommands;
}  // namespace KV_PDF

namespace KV_PDF_2D_EXPORT {

class PdfExportParamsHolder {
 public:
  explicit PdfExportParamsHolder(KV_PDF::PDFDocument& document) : m_document(document) {}
  virtual ~PdfExportParamsHolder() = default;

  /// Copies the caller's parameters, then validates and completes them; 0
  /// or an export error code.
  std::uint32_t init(const PDFExportParams& params);

  KV_PDF::PDFDocument& document() const { return m_document; }
  PDFExportParams& params() { return m_params; }
  const PDFExportParams& params() const { return m_params; }
  KV_PDF::PDFPageDictionary* currentPage() const { return m_currentPage; }
  void setCurrentPage(KV_PDF::PDFPageDictionary* page) { m_currentPage = page; }
  KV_PDF::PDFIContentCommands* contentCommands() const { return m_contentCommands; }
  void setContentCommands(KV_PDF::PDFIContentCommands* commands) { m_contentCommands = commands; }
  bool layersEnabled() const { return (m_params.flags & kEnableLayers) != 0; }

 private:
  void chooseVersion();
  void alignPages();

  KV_PDF::PDFDocument& m_document;
  KV_PDF::PDFIContentCommands* m_contentCommands = nullptr;
  KV_PDF::PDFPageDictionary* m_currentPage = nullptr;
  PDFExportParams m_params;
};

/// A holder that may not be set yet; `safeGetPointer` throws
/// ZaError(eNullPtr) when it is not.
class PdfExportParamsHolderPointer {
 public:
  void set(PdfExportParamsHolder* holder) { m_holder = holder; }
  PdfExportParamsHolder* safeGetPointer() const;
  bool isNull() const { return m_holder == nullptr; }

 private:
  PdfExportParamsHolder* m_holder = nullptr;
};

}  // namespace KV_PDF_2D_EXPORT
