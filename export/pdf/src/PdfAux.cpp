/*
 * Builds the objects a PDF needs before anything is drawn, and the measuring viewports that let a
 * reader report drawing units. createBasePDF4DWG links catalog, page tree and pages, and gives
 * each page a content stream that already starts with a scaling matrix. createMeasuringViewPort
 * works on a page that exists and adds to its viewport array.
 */
#include "PdfAux.h"

#include "PdfArray.h"
#include "PdfContentStream.h"
#include "PdfDocument.h"
#include "PdfExportParamsHolder.h"
#include "PdfPages.h"
#include "PdfResourceDictionary.h"

namespace KV_PDF_2D_EXPORT {
namespace PDFAUX {

namespace pdf_aux_detail {
KV_PDF::PDFSmartPtr<KV_PDF::PDFContentStream> newContent(KV_PDF::PDFDocument& doc, const PDFExportParams& p) {
  auto content = KV_PDF::PDFContentStream::createObject(doc, true);
  if ((p.flags & kFlateCompression) != 0) content->AddFilter(ZaAnsiString("FlateDecode"), nullptr);
  if ((p.flags & kASCIIHexEncoding) != 0) content->AddFilter(ZaAnsiString("ASCIIHexDecode"), nullptr);
  // One device unit is 1/geometryResolution inch and a point 1/72 inch. At 720 the factor is 0.1,
  // so device coordinate 6120 lands at 612 points. The matrix must stay ahead of all other
  // content, which is written in device units; the resolution must not be zero.
  const double s = 72.0 / p.geometryResolution;
  content->cm(s, 0, 0, s, 0, 0);
  return content;
}
}  // namespace pdf_aux_detail

void createBasePDF4DWG(KV_PDF::PDFDocument& doc, const PdfExportParamsHolder& holder, std::uint32_t pageCount) {
  auto root = KV_PDF::PDFPageNodeDictionary::createObject(doc, true);
  auto catalog = KV_PDF::PDFCatalogDictionary::createObject(doc, true);
  catalog->AddItem("Pages", root);
  doc.setRoot(catalog);
  root->getResources();
  for (std::uint32_t i = 0; i < pageCount; ++i) {
    auto page = KV_PDF::PDFPageDictionary::createObject(doc, true);
    auto box = KV_PDF::PDFRectangle::createObject(doc, false);
    // Each page starts at 8.5 by 11 inches in points, whatever paper the layout uses.
    box->set(0, 0, 612, 792);
    page->AddItem("MediaBox", box);
    // In PDF a page's own resources replace those inherited from the tree, so names used in its
    // content must be entered here.
    page->setResources(KV_PDF::PDFResourceDictionary::createObject(doc, false));
    page->AddItem("Contents", pdf_aux_detail::newContent(doc, holder.params()));
    root->AddKids(page);
  }
}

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
  auto format = [&](double c) {
    auto number = KV_PDF::PDFDictionary::createObject(doc, false);
    number->AddItem("Type", KV_PDF::PDFName::createObject(doc, "NumberFormat", false));
    number->AddItem("U", empty);
    number->AddItem("C", KV_PDF::PDFNumber::createObject(doc, c, false));
    auto list = KV_PDF::PDFArray::createObject(doc, false);
    list->push_back(number);
    return list;
  };
  // X already turns points into drawing units, so distance and area need only the factor 1. At 0.5
  // units per point, 72 points measure 36 units and a 72 point square 1296 square units. Without a
  // Y entry PDF applies X to both axes.
  auto distance = format(1.0);
  measure->AddItem("X", format(unitsPerPoint));
  measure->AddItem("D", distance);
  measure->AddItem("A", distance);
  viewport->AddItem("Measure", measure);
  vp->push_back(viewport);
  page.AddItem("VP", vp);
}

}  // namespace PDFAUX
}  // namespace KV_PDF_2D_EXPORT
