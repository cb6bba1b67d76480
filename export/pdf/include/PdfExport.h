// The PDF export module "KV_PdfExport" and its exporter: a host loads the
// module, asks it for an exporter and calls exportPdf with its parameters.
#pragma once

#include <cstdint>

#include "RxDynamicLinker.h"
#include "RxObject.h"
#include "ZaString.h"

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
