// One export: the document, the parameters holder and the three stages the
// exporter runs in order (init, run, exportFile).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pdf/fonts/PDFType3Optimizer.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/export/PdfExportParamsHolder.h"
#include "pdf/fonts/PdfFontOptimizer.h"
#include "pdf/fonts/PdfKernelFonts.h"

class ZaDbBaseDatabasePE;
class ZaDbStub;
class ZaGiDefaultContext;
class ZaGsDevice;
struct ZaGsDCRectDouble;

namespace KV_PDF_2D_EXPORT {

class PDF2dExportDevice;
class DbLayout2Page;
class ZaPdfExportPE;

class CPdfExportImpl {
 public:
  CPdfExportImpl() : m_holder(m_document) {
    m_holder.setFontOptimizer(&m_fontOptimizer);
    m_holder.setFontProvider(&m_fontProvider);
    m_holder.setType3Optimizer(&m_type3Optimizer);
  }
  /// Aborts the transactions the run opened: nothing the export changed in
  /// the drawing survives it.
  ~CPdfExportImpl();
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
  /// The layout of that name; null when the drawing has none of it.
  ZaDbStub* findLayout(const ZaString& name) const;
  std::uint32_t pageParamsOf(std::uint32_t index, ZaDbStub* layoutId);
  /// Draws a layout through the views the database sets up for it; a
  /// drawing without layouts shows its model space (null layout).
  std::uint32_t drawLayout(ZaDbStub* layoutId, ZaGiDefaultContext* context);
  /// The database's layout helper over `device` with the layout's views;
  /// the device itself (without views) for a drawing without layouts.
  ZaSmartPtr<ZaGsDevice> layoutViews(ZaDbStub* layoutId, PDF2dExportDevice& device, ZaGiDefaultContext* context);
  /// Places the layout's views on the page by the layout's plot settings,
  /// or zoomed to the drawing's extents; false when nothing is to be drawn.
  bool setupPdfLayout(ZaDbStub* layoutId, ZaGsDevice& layoutDevice, ZaGsDCRectDouble& printable);
  void abortTransactions();
  /// Opens a transaction on every database the layouts are drawn from;
  /// kNullDatabase (none opened further) at a null one.
  std::uint32_t startTransactions();
  /// Makes the database of layout `index` the parameters' `database`; its
  /// layers are prepared when it differs from the last one.
  void useDatabaseOf(std::uint32_t index);
  /// A geographic measure for every view whose drawing has a geographic
  /// location; the first coordinate system that cannot be read ends it.
  void setGeoSpatialMeasuringViewport(ZaGsDevice& layoutDevice);
  /// The watermarks of the page (its index, or every page).
  void addWatermarks(std::uint32_t index, KV_PDF::PDFPageDictionary& page, const PdfPageParams& points);
  /// The page's outline entry with the layout's named views under it.
  void addBookmark(std::uint32_t index, KV_PDF::PDFPageDictionary& page, const PdfPageParams& points);

  ZaDbBaseDatabasePE* databasePE() const;

  KV_PDF::PDFFontOptimizer m_fontOptimizer;
  KV_PDF::PDFKernelFontProvider m_fontProvider;
  PDFType3Optimizer m_type3Optimizer;
  std::vector<ZaString> m_resultStrings;
  KV_PDF::PDFDocument m_document;
  PdfExportParamsHolder m_holder;
  /// The databases the run opened a transaction on, in order.
  std::vector<ZaRxObject*> m_transacted;
  /// The database of the page being made, and the host's wrapper that gave
  /// it (null when the list names the database itself).
  ZaRxObjectPtr m_pageDatabase;
  ZaPDF::ZaDatabaseToPdfWrapperInterface* m_wrapper = nullptr;
  /// The pages of the exported layouts, shared by every page's device;
  /// null unless hyperlinks are exported.
  std::shared_ptr<DbLayout2Page> m_layout2Page;
  /// The host's page-processing extension while a page is made; null without one.
  ZaPdfExportPE* m_extension = nullptr;
  /// The page being drawn, in points until it is placed, then device units.
  PdfPageParams m_currentPage;
  std::uint32_t m_pageIndex = 0;
};

}  // namespace KV_PDF_2D_EXPORT
