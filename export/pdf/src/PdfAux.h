// Skeleton of the exported document: catalog, page tree and the pages with
// their content streams.
#pragma once

#include <cstdint>

namespace KV_PDF {
class PDFDocument;
class PDFPageDictionary;
}  // namespace KV_PDF

namespace KV_PDF_2D_EXPORT {
class PdfExportParamsHolder;

namespace PDFAUX {
/// Catalog, page tree with shared resources and `pageCount` empty pages,
/// each with one content stream scaled from device units to points.
void createBasePDF4DWG(KV_PDF::PDFDocument& document, const PdfExportParamsHolder& holder, std::uint32_t pageCount);
/// Appends to the page's "VP" a viewport over the rectangle (points) whose
/// rectilinear measure gives `unitsPerPoint` drawing units per point.
void createMeasuringViewPort(const std::int32_t rect[4], KV_PDF::PDFDocument& document, KV_PDF::PDFPageDictionary& page,
                             double unitsPerPoint);
}  // namespace PDFAUX
}  // namespace KV_PDF_2D_EXPORT
