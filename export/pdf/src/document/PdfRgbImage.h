// A raster image as an RGB image XObject of the document.
#pragma once

#include "pdf/document/PdfImage.h"
#include "pdf/document/PdfObject.h"

class ZaGiRasterImage;

namespace KV_PDF {
class PDFDocument;
}  // namespace KV_PDF

namespace KV_PDF_2D_EXPORT {

/// The picture's pixels, top row first, as a Flate-compressed RGB image
/// XObject; null when its pixels cannot be read or it is too large.
KV_PDF::PDFSmartPtr<KV_PDF::PDFImage> pdfRgbImage(KV_PDF::PDFDocument& doc, const ZaGiRasterImage& picture);

}  // namespace KV_PDF_2D_EXPORT
