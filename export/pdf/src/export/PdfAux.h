// Skeleton of the exported document: catalog, page tree and the pages with
// their content streams.
#pragma once

#include <cstdint>

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "runtime/text/ZaString.h"

namespace KV_PDF {
class PDFDocument;
class PDFPageDictionary;
}  // namespace KV_PDF

class ZaTimeStamp;

namespace KV_PDF_2D_EXPORT {
class PdfExportParamsHolder;
struct PDFExportParams;

namespace PDFAUX {
/// Catalog, page tree with shared resources and `pageCount` empty pages,
/// each with one content stream scaled from device units to points.
void createBasePDF4DWG(KV_PDF::PDFDocument& document, const PdfExportParamsHolder& holder, std::uint32_t pageCount);
/// The document information dictionary: the parameters' title, author,
/// subject, keywords, creator and producer (the exporter's own producer
/// when none is given) and the creation date in universal time.
void createDocumentInformation(KV_PDF::PDFDocument& document, const PdfExportParamsHolder& holder);
/// PDF/A: the XMP metadata stream of the catalog ("Metadata"), repeating
/// the document information, the creation time and the PDF/A part.
void createMetadata(KV_PDF::PDFDocument& document, const PDFExportParams& params, const ZaString& producer,
                    const ZaTimeStamp& now);
/// PDF/A: the catalog's sRGB output intent ("GTS_PDFA1") with the system's
/// sRGB profile, or the built-in one; false (nothing added) without a catalog.
bool CreateOutputIntent(KV_PDF::PDFDocument& document);
/// Appends to the page's "VP" a viewport over the rectangle (points) whose
/// rectilinear measure gives `unitsPerPoint` drawing units per point.
void createMeasuringViewPort(const std::int32_t rect[4], KV_PDF::PDFDocument& document, KV_PDF::PDFPageDictionary& page,
                             double unitsPerPoint);
/// Appends to the page's "VP" a viewport over the bounding box of the page
/// points (points) with a geographic measure: the coordinate system (WKT,
/// projected or geographic, EPSG code when not 0), the geographic points
/// (x longitude, y latitude) and the page points normalised to their box.
/// Nothing for a null page, an empty WKT or point lists empty or unequal.
void createMeasuringViewPortGEO(KV_PDF::PDFDocument& document, KV_PDF::PDFPageDictionary* page, const ZaString& wkt,
                                int projected, int epsg, const ZaArray<ZaGePoint2d>& geoPoints,
                                const ZaArray<ZaGePoint2d>& pagePoints);
}  // namespace PDFAUX
}  // namespace KV_PDF_2D_EXPORT
