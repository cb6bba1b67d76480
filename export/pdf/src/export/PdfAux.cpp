/*
 * Builds the PDF objects that surround the drawing itself: the catalog with its pages, the
 * information dictionary, and the viewports that let a reader measure on a page. When doc.pdfA is
 * set, createBasePDF4DWG has to run before createDocumentInformation, because the metadata written
 * from there is attached to the document's root. The two viewport functions work on a page that
 * already exists and append to its VP array. No state is kept here between calls; everything lives
 * in the document passed in.
 */
#include "export/PdfAux.h"

#include <algorithm>

#include "runtime/rx/ZaError.h"

#include "pdf/document/PdfArray.h"
#include "pdf/document/PdfContentStream.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/export/PdfExportParamsHolder.h"
#include "pdf/document/PdfPages.h"
#include "pdf/document/PdfResourceDictionary.h"
#include "pdf/document/PdfSimpleObjects.h"
#include "runtime/text/ZaTimeStamp.h"

namespace KV_PDF_2D_EXPORT {
namespace PDFAUX {

namespace pdf_aux_detail {
/// The producer written when the caller names none.
constexpr const char* kProducer = "ZAV PDF Export v26.4.0.0 (v26.4.0.0)";

KV_PDF::PDFSmartPtr<KV_PDF::PDFContentStream> newContent(KV_PDF::PDFDocument& doc, const PDFExportParams& p) {
  // The stream takes its filters from the document's options (set from the
  // export flags before any stream is made).
  auto content = KV_PDF::PDFContentStream::createObject(doc, true);
  content->setJoinStrokes((p.flags & kGeometryOptimization) != 0);
  // PDF user space has 72 points to the inch. At a geometryResolution of 600, s is 0.12, so a
  // device coordinate of 5100 lands at 612 points. The matrix goes in ahead of any drawing so that
  // it applies to all of it, and the resolution must not be 0.
  const double s = 72.0 / p.geometryResolution;
  content->cm(s, 0, 0, s, 0, 0);
  // The later PDF/A parts want the colour space of every colour named.
  if (p.pdfAMode > 1) {
    // CS sets the colour space for stroking and cs the one for filling. PDF keeps them as separate
    // state, so both are needed.
    content->putString("/DeviceRGB CS");
    content->putString("/DeviceRGB cs");
  }
  return content;
}
}  // namespace pdf_aux_detail

// Each page gets its own box, resource dictionary and content stream, so pages can be filled
// independently of each other. A pageCount of 0 leaves a catalog whose page tree has no pages.
void createBasePDF4DWG(KV_PDF::PDFDocument& doc, const PdfExportParamsHolder& holder, std::uint32_t pageCount) {
  auto root = KV_PDF::PDFPageNodeDictionary::createObject(doc, true);
  auto catalog = KV_PDF::PDFCatalogDictionary::createObject(doc, true);
  catalog->AddItem("Pages", root);
  catalog->AddItem("PageLayout", KV_PDF::PDFName::createObject(doc, "SinglePage", false));
  doc.setRoot(catalog);
  root->getResources();
  for (std::uint32_t i = 0; i < pageCount; ++i) {
    auto page = KV_PDF::PDFPageDictionary::createObject(doc, true);
    auto box = KV_PDF::PDFRectangle::createObject(doc, false);
    // The box is 8.5 by 11 inches at 72 points per inch, the same for each page and independent of
    // the holder's parameters.
    box->set(0, 0, 612, 792);
    page->AddItem("MediaBox", box);
    page->setResources(KV_PDF::PDFResourceDictionary::createObject(doc, false));
    page->AddItem("Contents", pdf_aux_detail::newContent(doc, holder.params()));
    root->AddKids(page);
  }
}

void createDocumentInformation(KV_PDF::PDFDocument& doc, const PdfExportParamsHolder& holder) {
  const PDFExportParams& p = holder.params();
  auto info = KV_PDF::PDFDictionary::createObject(doc, true);
  // An empty value leaves its key out instead of writing an empty string. The XMP helper element()
  // skips empty text too, so both descriptions of the document list the same entries.
  auto add = [&](const char* key, const ZaString& value) {
    if (value.isEmpty()) return;
    auto text = KV_PDF::PDFTextString::createObject(doc, value, false);
    text->m_EscapeChars = true;
    info->AddItem(key, text);
  };
  add("Title", p.title);
  add("Author", p.author);
  add("Subject", p.subject);
  add("Keywords", p.keywords);
  add("Creator", p.creator);
  // Producer is the one text key that is never left out. The createMetadata call below repeats
  // this choice, and the two must stay alike because PDF/A expects the metadata to agree with this
  // dictionary.
  if (p.producer.isEmpty())
    info->AddItem("Producer", KV_PDF::PDFTextString::createObject(doc, ZaAnsiString(pdf_aux_detail::kProducer), false));
  else
    add("Producer", p.producer);
  // One time stamp serves both CreationDate and the metadata; reading the clock twice could make
  // them differ by a second. It has to be universal time, since the metadata writes it with a
  // trailing "Z".
  ZaTimeStamp now;
  now.getUniversalTime();
  auto date = KV_PDF::PDFDate::createObject(doc, false);
  date->set(now, 0, 0);
  info->AddItem("CreationDate", date);
  if (doc.pdfA) createMetadata(doc, p, p.producer.isEmpty() ? ZaString(pdf_aux_detail::kProducer) : p.producer, now);
  doc.setDocumentInformation(info);
}

// X turns points into drawing units, while D and A take lengths and areas already in those units,
// so their factor is 1. With unitsPerPoint 0.5, a line of 144 points measures 72 units and a
// square of 10 by 10 points measures 25. No Y entry is written, so X holds for both axes.
void createMeasuringViewPort(const std::int32_t rect[4], KV_PDF::PDFDocument& doc, KV_PDF::PDFPageDictionary& page,
                             double unitsPerPoint) {
  KV_PDF::PDFSmartPtr<KV_PDF::PDFArray> vp = page.getVP();
  auto viewport = KV_PDF::PDFDictionary::createObject(doc, false);
  viewport->AddItem("Type", KV_PDF::PDFName::createObject(doc, "Viewport", false));
  auto box = KV_PDF::PDFRectangle::createObject(doc, false);
  box->set(rect[0], rect[1], rect[2], rect[3]);
  viewport->AddItem("BBox", box);
  auto measure = KV_PDF::PDFDictionary::createObject(doc, true);
  measure->AddItem("Type", KV_PDF::PDFName::createObject(doc, "Measure", false));
  measure->AddItem("Subtype", KV_PDF::PDFName::createObject(doc, "RL", false));
  auto empty = KV_PDF::PDFTextString::createObject(doc, ZaAnsiString(""), false);
  measure->AddItem("R", empty);
  // PDF wants an array of number formats because a value may be split over several units, such as
  // feet and inches. A single element gives one plain number.
  auto format = [&](double c) {
    auto number = KV_PDF::PDFDictionary::createObject(doc, false);
    number->AddItem("Type", KV_PDF::PDFName::createObject(doc, "NumberFormat", false));
    number->AddItem("U", empty);
    number->AddItem("C", KV_PDF::PDFNumber::createObject(doc, c, false));
    auto list = KV_PDF::PDFArray::createObject(doc, false);
    list->push_back(number);
    return list;
  };
  auto distance = format(1.0);
  measure->AddItem("X", format(unitsPerPoint));
  measure->AddItem("D", distance);
  measure->AddItem("A", distance);
  viewport->AddItem("Measure", measure);
  vp->push_back(viewport);
  page.AddItem("VP", vp);
}

namespace pdf_aux_detail {

// Returns a flat list with two numbers per point, each shifted by origin and then scaled. With
// origin (100, 200) and scales 1/400 and 1/300, the point (300, 500) becomes 0.5, 1.
KV_PDF::PDFSmartPtr<KV_PDF::PDFArray> numbers(KV_PDF::PDFDocument& doc, const ZaArray<ZaGePoint2d>& points, bool yFirst,
                                              const ZaGePoint2d& origin, double sx, double sy) {
  auto list = KV_PDF::PDFArray::createObject(doc, false);
  for (unsigned i = 0; i < points.length(); ++i) {
    const double x = (points[i].x - origin.x) * sx, y = (points[i].y - origin.y) * sy;
    list->push_back(KV_PDF::PDFNumber::createObject(doc, yFirst ? y : x, false));
    list->push_back(KV_PDF::PDFNumber::createObject(doc, yFirst ? x : y, false));
  }
  return list;
}
}  // namespace pdf_aux_detail

// The lists are paired by index: geo[i] is the location of points[i]. The checks come before
// anything is appended to the page. A single point, or points all on one horizontal or vertical
// line, have no area and end in eInvalidInput.
void createMeasuringViewPortGEO(KV_PDF::PDFDocument& doc, KV_PDF::PDFPageDictionary* page, const ZaString& wkt,
                                int projected, int epsg, const ZaArray<ZaGePoint2d>& geo,
                                const ZaArray<ZaGePoint2d>& points) {
  if (page == nullptr || wkt.isEmpty() || geo.isEmpty() || points.isEmpty() || geo.length() != points.length()) return;
  KV_PDF::PDFSmartPtr<KV_PDF::PDFArray> vp = page->getVP();
  // The corners start inverted and far outside page coordinates, so the first point replaces both.
  ZaGePoint2d lo(1e20, 1e20), hi(-1e20, -1e20);
  for (unsigned i = 0; i < points.length(); ++i) {
    lo.x = std::min(lo.x, points[i].x), lo.y = std::min(lo.y, points[i].y);
    hi.x = std::max(hi.x, points[i].x), hi.y = std::max(hi.y, points[i].y);
  }
  // A box without width or height cannot normalise the page points.
  if (!(hi.x - lo.x > 1e-100) || !(hi.y - lo.y > 1e-100)) throw ZaError(eInvalidInput);
  auto viewport = KV_PDF::PDFDictionary::createObject(doc, true);
  viewport->AddItem("Type", KV_PDF::PDFName::createObject(doc, "Viewport", false));
  auto box = KV_PDF::PDFRectangle::createObject(doc, false);
  box->set(std::int32_t(lo.x), std::int32_t(lo.y), std::int32_t(hi.x), std::int32_t(hi.y));
  viewport->AddItem("BBox", box);
  auto measure = KV_PDF::PDFDictionary::createObject(doc, true);
  measure->AddItem("Type", KV_PDF::PDFName::createObject(doc, "Measure", false));
  measure->AddItem("Subtype", KV_PDF::PDFName::createObject(doc, "GEO", false));
  auto gcs = KV_PDF::PDFDictionary::createObject(doc, false);
  gcs->AddItem("Type", KV_PDF::PDFName::createObject(doc, projected ? "PROJCS" : "GEOGCS", false));
  if (epsg != 0) gcs->AddInt32("EPSG", epsg);
  ZaAnsiString narrow;
  narrow = wkt;
  gcs->AddItem("WKT", KV_PDF::PDFTextString::createObject(doc, narrow, false));
  measure->AddItem("GCS", gcs);
  // GPTS holds latitude before longitude, hence yFirst for points that store longitude in x.
  // Origin 0 and scale 1 leave the values unchanged.
  measure->AddItem("GPTS", pdf_aux_detail::numbers(doc, geo, true, ZaGePoint2d(0, 0), 1.0, 1.0));
  // LPTS are fractions of the box, x first: lo maps to 0 and hi to 1. The size check above keeps
  // these divisions from dividing by zero.
  auto local = pdf_aux_detail::numbers(doc, points, false, lo, 1.0 / (hi.x - lo.x), 1.0 / (hi.y - lo.y));
  measure->AddItem("LPTS", local);
  // Bounds is read as an outline of the area where the mapping holds, so the order of the page
  // points matters as well as their pairing.
  measure->AddItem("Bounds", local);
  viewport->AddItem("Measure", measure);
  vp->push_back(viewport);
  page->AddItem("VP", vp);
}

}  // namespace PDFAUX
}  // namespace KV_PDF_2D_EXPORT
