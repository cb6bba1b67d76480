// Watermarks: a text stamped on a page as a watermark annotation whose
// appearance is a form XObject.
#pragma once

#include <cstdint>

#include "pdf/export/PdfExportParams.h"

class ZaRxObject;

namespace KV_PDF {
class PDFDocument;
class PDFPageDictionary;
}  // namespace KV_PDF

namespace KV_PDF_2D_EXPORT {

class PdfExportParamsHolder;

namespace PDFAUX {

/// A page rectangle in points: lower left (x0, y0), upper right (x1, y1).
struct WatermarkRect {
  std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

/// Adds the watermark's annotation to the page. Nothing for a null page, an
/// empty text, a placement rectangle the margins empty, a font that cannot
/// be loaded, a standard Type 1 font or a picture (not built here).
void CreateWatermark(const Watermark& watermark, const WatermarkRect& pageRect, PdfExportParamsHolder& holder,
                     KV_PDF::PDFPageDictionary* page, ZaRxObject* database);

}  // namespace PDFAUX
}  // namespace KV_PDF_2D_EXPORT
