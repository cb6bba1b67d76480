#include "PdfAux.h"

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
    box->set(0, 0, 612, 792);
    page->AddItem("MediaBox", box);
    page->setResources(KV_PDF::PDFResourceDictionary::createObject(doc, false));
    page->AddItem("Contents", pdf_aux_detail::newContent(doc, holder.params()));
    root->AddKids(page);
  }
}

}  // namespace PDFAUX
}  // namespace KV_PDF_2D_EXPORT
