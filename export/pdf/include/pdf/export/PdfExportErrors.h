// Codes of a PDF export: 0 to 0xFFFF those of the object model's exception,
// 0x10000 onward the export's own, 0x20000 + c a kernel error of code c.
#pragma once

#include <cstdint>

namespace KV_PDF_2D_EXPORT {

enum PdfExportError : std::uint32_t {
  kPdfExportOk = 0,
  kInternalError = 0x10000,
  kShxNotSupported = 0x10001,
  kInvalidPageParams = 0x10002,
  kNullOutputStream = 0x10003,
  kLayoutNotFound = 0x10004,
  kNullDatabase = 0x10005,
  kUnsupportedVersion = 0x10006,
  kLayoutsPagesMismatch = 0x10007,
  kInvalidPageParamsFromLayout = 0x10008,
  kFontDescriptorFailed = 0x10009,
  kInvalidOverallViewport = 0x1000A,
  kViewExtentsFailed = 0x1000B,
  kLayersNeedV15 = 0x1000C,
  kInvalidResolution = 0x1000D,
  kPostProcessingFailed = 0x10012,
  kZaErrorBase = 0x20000
};

}  // namespace KV_PDF_2D_EXPORT
