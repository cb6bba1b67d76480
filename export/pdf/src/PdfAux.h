// Skeleton of the exported document: catalog, page tree and the pages with
// their content streams.
#pragma once

#include <cstdint>

namespace KV_PDF {
class PDFDocument;
}

namespace KV_PDF_2D_EXPORT {
class PdfExportParamsHolder;

namespace PDFAUX {
/// Catalog, page tree with shared resources and `pageCount` empty pages,
/// each with one content stream scaled from device units to points.
void createBasePDF4DWG(KV_PDF::PDFDocument& document, const PdfExportParamsHolder& holder, std::uint32_t pageCount);
}  // namespace PDFAUX
}  // namespace KV_PDF_2D_EXPORT
