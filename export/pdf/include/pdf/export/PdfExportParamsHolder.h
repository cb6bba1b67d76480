// The working copy of one export's parameters with the per-run objects every
// stage needs: the document, the page and content stream being drawn and
// the optional-content groups made for layers.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "pdf/export/PdfExportParams.h"

namespace KV_PDF {
class PDFDocument;
class PDFPageDictionary;
class PDFIContentCommands;
class PDFFontOptimizer;
class PDFStyleFontProvider;
}  // namespace KV_PDF

namespace KV_PDF_2D_EXPORT {

class PDFType3Optimizer;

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
  /// Collects the fonts and characters shown, for subsetting after the last page.
  KV_PDF::PDFFontOptimizer* fontOptimizer() const { return m_fontOptimizer; }
  void setFontOptimizer(KV_PDF::PDFFontOptimizer* optimizer) { m_fontOptimizer = optimizer; }
  /// Collects the glyphs of shape-font text.
  PDFType3Optimizer* type3Optimizer() const { return m_type3Optimizer; }
  void setType3Optimizer(PDFType3Optimizer* optimizer) { m_type3Optimizer = optimizer; }
  /// The tables of the fonts text is drawn with.
  KV_PDF::PDFStyleFontProvider* fontProvider() const { return m_fontProvider; }
  void setFontProvider(KV_PDF::PDFStyleFontProvider* provider) { m_fontProvider = provider; }
  bool layersEnabled() const { return (m_params.flags & kEnableLayers) != 0; }
  /// The database of layout `index`: `database` when no list of databases
  /// is given, else the list's entry (ZaError_InvalidIndex beyond it).
  ZaRxObjectPtr getDatabase(std::uint32_t index) const;
  /// With layers and `kIncludeOffLayers`: notes the layers of the drawing
  /// database that are off or frozen before the export draws them (read
  /// only); otherwise notes none.
  void prepareLayers(ZaRxObject* database);
  /// Notes a layer name whose group starts hidden (a layer frozen in one
  /// viewport); false when it was noted already.
  bool addFrozenLayer(const ZaString& name) { return m_hiddenLayers.insert(name).second; }
  /// False for a layer that was off or frozen when the layers were prepared.
  bool isLayerOriginallyVisible(const ZaString& layer) const { return m_hiddenLayers.count(layer) == 0; }
  /// The optional-content name of a layer: the parameters' `layerNames`
  /// entry, or the layer's own name.
  ZaString groupName(const ZaString& layer) const;
  /// Whether the page being drawn plots the transparency of objects (its
  /// layout's plot settings).
  bool plotTransparency() const { return m_plotTransparency; }
  void setPlotTransparency(bool on) { m_plotTransparency = on; }
  /// Paper and margins of a layout (millimetres), turned across for a
  /// quarter-turned plot; `out` keeps its values when the layout's are not
  /// a usable page. 0, or an export error code.
  std::uint32_t getPageParamsFromLayout(ZaRxObject* layout, PdfPageParams& out) const;

 private:
  void chooseVersion();
  void alignPages();
  /// Titles that do not match the layouts one to one are dropped.
  void alignBookmarkTitles();
  /// PDF/A-1: version 1.4, flags and geometry resolution it allows.
  void applyPdfA1();

  KV_PDF::PDFDocument& m_document;
  KV_PDF::PDFIContentCommands* m_contentCommands = nullptr;
  KV_PDF::PDFPageDictionary* m_currentPage = nullptr;
  KV_PDF::PDFFontOptimizer* m_fontOptimizer = nullptr;
  KV_PDF::PDFStyleFontProvider* m_fontProvider = nullptr;
  PDFType3Optimizer* m_type3Optimizer = nullptr;
  bool m_plotTransparency = false;
  std::set<ZaString> m_hiddenLayers;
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
