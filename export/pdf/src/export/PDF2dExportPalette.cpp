// The drawing palette: colour indices as an indexed colour space shared by
// every page of the document.
#include "runtime/color/ColorMapping.h"
#include "pdf/export/PDF2dExportDevice.h"
#include "pdf/document/PdfContentStream.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/document/PdfImage.h"
#include "pdf/document/PdfPages.h"
#include "pdf/document/PdfResourceDictionary.h"
#include "pdf/document/PdfSimpleObjects.h"
#include "runtime/rx/ZaError.h"

namespace KV_PDF_2D_EXPORT {

namespace pdf_export_palette_detail {
constexpr const char* kPaletteName = "DWGPalette";

/// The palette as an indexed RGB colour space of 256 entries.
KV_PDF::PDFSmartPtr<KV_PDF::PDFObject> makePalette(KV_PDF::PDFDocument& doc, const std::uint32_t* palette) {
  auto space = KV_PDF::PDFIndexedRGBColorSpace::createObject(doc, true);
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t rgb = i == 0 ? 0 : zacmLookupRGB(i, palette);
    space->lookup()->addRGB(std::uint8_t(rgb), std::uint8_t(rgb >> 8), std::uint8_t(rgb >> 16));
  }
  return space;
}

/// The palette of the page tree's resources (made there once), named in
/// the page's resources too.
void registerPalette(KV_PDF::PDFDocument& doc, KV_PDF::PDFPageDictionary& page, const std::uint32_t* palette) {
  auto pages = doc.Root().isNull() ? KV_PDF::PDFSmartPtr<KV_PDF::PDFPageNodeDictionary>() : doc.Root()->getPages();
  if (pages.isNull()) throw ZaError(eNullPtr);
  auto shared = pages->getResources()->getColorSpace();
  KV_PDF::PDFSmartPtr<KV_PDF::PDFObject> space = shared->Find(kPaletteName);
  if (space.isNull()) {
    space = makePalette(doc, palette);
    shared->AddItem(kPaletteName, space);
  }
  auto own = page.getResources()->getColorSpace();
  if (!own->HasItem(kPaletteName)) own->AddItem(kPaletteName, space);
}
}  // namespace pdf_export_palette_detail

void PDF2dExportGeometry::setColorIndex(std::uint8_t index) {
  KV_PDF::PDFDocument& doc = holder().document();
  if (holder().currentPage() == nullptr) throw ZaError(eNullPtr);
  pdf_export_palette_detail::registerPalette(doc, *holder().currentPage(), palette());
  auto name = KV_PDF::PDFName::createObject(doc, pdf_export_palette_detail::kPaletteName, false);
  KV_PDF::PDFIContentCommands& cc = commands();
  cc.CS(name);
  cc.cs(name);
  cc.SC(index);
  cc.sc(index);
}

}  // namespace KV_PDF_2D_EXPORT
