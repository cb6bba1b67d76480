// Transparency and colour merging as shared extended graphics states.
#include <string>

#include "gi/conveyor/GiSubEntityTraitsData.h"
#include "pdf/export/PDF2dExportDevice.h"
#include "pdf/document/PdfContentStream.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/document/PdfPages.h"
#include "pdf/document/PdfResourceDictionary.h"
#include "pdf/document/PdfSimpleObjects.h"
#include "runtime/rx/ZaError.h"

namespace KV_PDF_2D_EXPORT {

namespace pdf_export_transparency_detail {
// Turns an entity's transparency and colour merging into named graphics states and writes a gs
// command when the state in force changes. exportTransparency picks the blend mode and alpha,
// registerState makes the state or finds it by name, and dc_transparency compares that name with
// the last one recorded to skip repeats. The name is the only key, so states that differ need
// different names: alpha 128 gives GT128. kBlendReset must come before a content stream that
// starts with no state set.
std::string stateName(std::uint8_t alphaByte, PDF2dExportGeometry::BlendMode mode) {
  if (mode == PDF2dExportGeometry::kBlendDarken) return "GM";
  if (mode == PDF2dExportGeometry::kBlendDarkenAlpha) return "GMX";
  return "GT" + std::to_string(unsigned(alphaByte));
}

/// The named state in the page tree's resources, made there once, and
/// named in the page's resources too.
void registerState(KV_PDF::PDFDocument& doc, KV_PDF::PDFPageDictionary* page, const std::string& name, double alpha,
                   PDF2dExportGeometry::BlendMode mode) {
  auto pages = doc.Root().isNull() ? KV_PDF::PDFSmartPtr<KV_PDF::PDFPageNodeDictionary>() : doc.Root()->getPages();
  // Without a page tree there is nowhere to share the state, so this throws eNullPtr.
  if (pages.isNull()) throw ZaError(eNullPtr);
  auto shared = pages->getResources()->getExtGState();
  KV_PDF::PDFSmartPtr<KV_PDF::PDFObject> state = shared->Find(name.c_str());
  if (state.isNull()) {
    auto made = KV_PDF::PdfExtGState::createObject(doc, true);
    const bool darken = mode != PDF2dExportGeometry::kBlendNormal;
    made->AddItem("BM", KV_PDF::PDFName::createObject(doc, darken ? "Darken" : "Normal", false));
    // GM leaves out both alphas, and an entry missing from a graphics state keeps its current
    // value; GMX sets them as well.
    if (mode != PDF2dExportGeometry::kBlendDarken) {
      made->AddItem("CA", KV_PDF::PDFNumber::createObject(doc, alpha, false));
      made->AddItem("ca", KV_PDF::PDFNumber::createObject(doc, alpha, false));
    }
    shared->AddItem(name.c_str(), made);
    state = made;
  }
  if (page == nullptr) return;
  auto own = page->getResources()->getExtGState();
  if (!own->HasItem(name.c_str())) own->AddItem(name.c_str(), state);
}
}  // namespace pdf_export_transparency_detail

void PDF2dExportGeometry::dc_transparency(double alpha, std::uint8_t alphaByte, BlendMode mode) {
  if (mode == kBlendReset) {
    m_darkenRegistered = false;
    m_stateName.clear();
    return;
  }
  if (mode == kBlendDarken && m_darkenRegistered) return;
  const std::string name = pdf_export_transparency_detail::stateName(alphaByte, mode);
  // Registered ahead of the repeat check, so the page's resources get the name even when no gs
  // follows.
  pdf_export_transparency_detail::registerState(holder().document(), holder().currentPage(), name, alpha, mode);
  if (mode == kBlendDarken) m_darkenRegistered = true;
  // GMX straight after GM is skipped and m_stateName stays GM. Once GT128 has come between, GMX is
  // written and brings alpha back to 1.0.
  if (name == m_stateName || (m_stateName == "GM" && name == "GMX")) return;
  // An opaque normal state is the one a view starts with.
  const bool write = !m_stateName.empty() || name != "GT255";
  // Recorded even when nothing is written: after a reset GT255 writes nothing, but GT255 after
  // GT128 does.
  m_stateName = name;
  if (!write) return;
  KV_PDF::PDFIContentCommands& cc = commands();
  cc.gs(KV_PDF::PDFName::createObject(holder().document(), name.c_str(), false));
  cc.setOpaquePainting(alpha >= 1.0);
}

void PDF2dExportGeometry::exportTransparency(const ZaGiSubEntityTraitsData& traits) {
  if (holder().params().pdfAMode == 1) return;  // PDF/A-1 has no transparency
  const std::uint8_t alpha = traits.transparency().alpha();
  const double fraction = alpha / 255.0;
  const bool plotTransparency = holder().plotTransparency();
  if ((holder().params().flags & kPdfTransparency) == 0) {
    if (plotTransparency) dc_transparency(fraction, alpha, kBlendNormal);
    return;
  }
  dc_transparency(1.0, 255, kBlendDarken);
  // GT128 also sets the blend mode back to Normal, so a translucent entity is not darkened.
  if (plotTransparency && alpha != 255) dc_transparency(fraction, alpha, kBlendNormal);
  else dc_transparency(1.0, 255, kBlendDarkenAlpha);
}

}  // namespace KV_PDF_2D_EXPORT
