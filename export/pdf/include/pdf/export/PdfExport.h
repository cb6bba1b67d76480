// The PDF export module "KV_PdfExport" and its exporter: a host loads the
// module, asks it for an exporter and calls exportPdf with its parameters.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaString.h"

class ZaGiDefaultContext;
class ZaGiDrawable;
class ZaGsDevice;
class ZaGsModel;

namespace KV_PDF_2D_EXPORT {

struct PDFExportParams;

/// The exporter interface.
class ZaPdfExport : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaPdfExport);
  /// The whole export; 0 on success, else an export error code. Never throws.
  virtual std::uint32_t exportPdf(PDFExportParams& params) = 0;
  /// The English message of an export error code.
  virtual ZaString exportPdfErrorCode(std::uint32_t code) = 0;
};

using ZaPdfExportPtr = ZaSmartPtr<ZaPdfExport>;

/// The page-processing extension a host may attach to the class of
/// ZaPdfExport (addX) to take part in the export page by page. Without one
/// the export follows its own paths.
class ZaPdfExportPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaPdfExportPE);
  /// The drawing context for the pages of the database; null leaves the
  /// choice to the export.
  virtual ZaSmartPtr<ZaGiDefaultContext> createPageGiContext(ZaRxObject* database) = 0;
  /// Drawables the host wants added to the views of a page.
  virtual void collectExtraDrawables(ZaGsDevice* layoutDevice, std::vector<ZaSmartPtr<ZaGiDrawable>>& drawables) = 0;
  /// Told the layout device once the views of a page are set up.
  virtual void setupLayoutDevice(ZaGsDevice* layoutDevice) = 0;
  /// False skips the page. True here.
  virtual bool onBeginPage(ZaRxObject* database, const PDFExportParams& params, std::uint32_t pageIndex);
  /// Follows every onBeginPage, also for pages that fail or are skipped.
  virtual void onEndPage(ZaRxObject* database, const PDFExportParams& params, std::uint32_t pageIndex);
  /// Adds the drawables to every view of the device that is not a paper
  /// layout's overall view.
  virtual void addDrawables(const std::vector<ZaSmartPtr<ZaGiDrawable>>& drawables, ZaGsDevice* device,
                            ZaGsModel* model);
  /// The database's fields brought up to date (its extension's evaluateFields, context 4).
  virtual void evaluateFields(ZaRxObject* database);
};

/// Brackets one page with the attached extension's onBeginPage and
/// onEndPage; `proceed` is true without an extension.
class PageProcessingCallback {
 public:
  PageProcessingCallback(ZaRxObject* database, const PDFExportParams& params, std::uint32_t pageIndex);
  ~PageProcessingCallback();
  PageProcessingCallback(const PageProcessingCallback&) = delete;
  PageProcessingCallback& operator=(const PageProcessingCallback&) = delete;
  ZaPdfExportPE* extension() const { return m_extension.get(); }
  bool proceed() const { return m_proceed; }

 private:
  ZaSmartPtr<ZaPdfExportPE> m_extension;
  ZaRxObject* m_database;
  std::uint32_t m_pageIndex;
  const PDFExportParams& m_params;
  bool m_proceed = true;
};

/// The exporter.
class PdfExporter : public ZaPdfExport {
 public:
  PdfExporter();
  ~PdfExporter() override;
  std::uint32_t exportPdf(PDFExportParams& params) override;
  ZaString exportPdfErrorCode(std::uint32_t code) override;
};

/// Module base that adds the exporter factory.
class PdfExportModule : public ZaRxModule {
 public:
  virtual ZaPdfExportPtr create() = 0;
};

/// The module class: registers the exporter interface.
class ZaPdfExportModule : public PdfExportModule {
 public:
  void initApp() override;
  void uninitApp() override;
  ZaPdfExportPtr create() override;
};

/// Name under which hosts list the module in their static module map.
inline constexpr const wchar_t* kPdfExportModuleName = L"KV_PdfExport";

}  // namespace KV_PDF_2D_EXPORT

ZaRxModule* zarxCreateModuleObject_For_ZaPdfExportModule(const ZaString& moduleName);
