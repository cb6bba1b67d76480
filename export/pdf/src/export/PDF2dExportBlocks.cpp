// Blocks as form XObjects: the page device's cache of block forms and the
// geometry's placement of a form and switch of its output into one.
#include <cmath>
#include <cstdlib>
#include <string>

#include "pdf/export/PDF2dExportDevice.h"
#include "pdf/document/PdfContentStream.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/document/PdfPages.h"
#include "pdf/document/PdfResourceDictionary.h"
#include "pdf/document/PdfSimpleObjects.h"
#include "pdf/document/PdfStream.h"
#include "runtime/rx/ZaError.h"

namespace KV_PDF_2D_EXPORT {

namespace pdf_export_blocks_detail {
/// The narrow text of a block name (kept to ASCII by the view).
std::string narrow(const ZaString& name) {
  std::string text;
  for (int i = 0; i < name.getLength(); ++i) text += char(name.getAt(i) < 0x80 ? name.getAt(i) : L'_');
  return text;
}

// Compares the upper-left 3x3 part only, so two placements that differ in position alone count as
// equal.
bool sameRotationAndScale(const ZaGeMatrix3d& a, const ZaGeMatrix3d& b) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (std::fabs(a.entry[r][c] - b.entry[r][c]) > 1e-6) return false;
  return true;
}

/// A transformation part truncated toward zero to a whole device unit.
double wholeUnits(double v) { return std::fabs(v) < 2147483647.0 ? std::trunc(v) : 0.0; }
}  // namespace pdf_export_blocks_detail

PDF2dExportDevice::PDF2dExportDevice() = default;

PDF2dExportDevice::~PDF2dExportDevice() = default;

// Settles on a cache name for a block, changing name in place until it fits. A free name is taken
// with desc and normal; the transform and form are left for the caller to fill in. A name held by
// another description gets _x, one held by the same description in another orientation gets _r, so
// Door may become Door_x and then Door_x_r. The loop ends because the name grows and the map is
// finite.
bool PDF2dExportDevice::findBlockNameByDesc(ZaString& name, const PdfBlockDesc& desc, const ZaGeMatrix3d& xform,
                                            const ZaGeVector3d& normal) {
  for (;;) {
    auto found = m_blocks.find(name);
    if (found == m_blocks.end()) {
      PDFBlockParams& made = m_blocks[name];
      made.desc = desc;
      made.normal = normal;
      return true;
    }
    const PDFBlockParams& entry = found->second;
    if (entry.desc != desc) {
      name += ZaString(L"_x");
      continue;
    }
    // The stored transform is compared through its inverse, so it has to be the inverse of the
    // placement it was recorded for.
    if (pdf_export_blocks_detail::sameRotationAndScale(xform, entry.transform.inverse())) return true;
    if (normal.length() > 1e-10 && entry.normal.length() > 1e-10 && entry.normal.isCodirectionalTo(normal))
      return true;
    name += ZaString(L"_r");
  }
}

// Null means either an unknown name or an entry reserved by findBlockNameByDesc whose form does
// not exist yet.
KV_PDF::PDFSmartPtr<KV_PDF::PDFXObjectForm> PDF2dExportDevice::findBlock(const ZaString& name) const {
  auto found = m_blocks.find(name);
  return found == m_blocks.end() ? KV_PDF::PDFSmartPtr<KV_PDF::PDFXObjectForm>() : found->second.form;
}

KV_PDF::PDFSmartPtr<KV_PDF::PDFXObjectForm> PDF2dExportDevice::createBlock(const ZaString& name) {
  KV_PDF::PDFDocument& doc = m_geometry.holder().document();
  auto form = KV_PDF::PDFXObjectForm::createObject(doc, true);
  const std::string text = pdf_export_blocks_detail::narrow(name);
  form->dictionary()->AddItem("Name", KV_PDF::PDFName::createObject(doc, text.c_str(), false));
  auto pages = doc.Root().isNull() ? KV_PDF::PDFSmartPtr<KV_PDF::PDFPageNodeDictionary>() : doc.Root()->getPages();
  if (pages.isNull()) throw KV_PDF::PdfException(6);
  // placeBlock derives its Do operand through the same narrow call; the two texts must stay
  // identical, or the name in the content finds no form.
  pages->getResources()->getXObject()->AddItem(text.c_str(), form);
  // A page with resources of its own does not inherit the page tree's.
  if (KV_PDF::PDFPageDictionary* page = m_geometry.holder().currentPage())
    page->getResources()->getXObject()->AddItem(text.c_str(), form);
  m_blocks[name].form = form;
  return form;
}

// An unknown name gets a blank entry here instead of an error.
PDF2dExportDevice::PDFBlockParams& PDF2dExportDevice::blockParams(const ZaString& name) { return m_blocks[name]; }

bool PDF2dExportGeometry::placeBlock(const ZaString& name, const ZaGeMatrix3d& xform,
                                     const KV_PDF::PDFSmartPtr<KV_PDF::PDFXObjectForm>& form) {
  if (name.isEmpty()) return false;
  GraphStateChanged();
  closeLayer();
  KV_PDF::PDFDocument& doc = holder().document();
  const std::string text = pdf_export_blocks_detail::narrow(name);
  KV_PDF::PDFIContentCommands& cc = stream();
  cc.q();
  // cm takes the matrix by columns, a quarter turn giving 0 1 -1 0. The offsets lose their
  // fraction: 10.7 becomes 10 and -3.9 becomes -3.
  cc.cm(xform.entry[0][0], xform.entry[1][0], xform.entry[0][1], xform.entry[1][1],
        pdf_export_blocks_detail::wholeUnits(xform.entry[0][3]), pdf_export_blocks_detail::wholeUnits(xform.entry[1][3]));
  cc.Do(KV_PDF::PDFName::createObject(doc, text.c_str(), false));
  cc.Q();
  // A block drawn inside a block's form names it in that form's resources.
  auto* outer = dynamic_cast<KV_PDF::PDFXObjectForm*>(&cc);
  // The form being written is left out, or it would list itself among its own resources.
  if (outer != nullptr && !form.isNull() && outer != form.get())
    outer->dictionary()->getResources()->getXObject()->AddItem(text.c_str(), form);
  return true;
}

PDF2dExportGeometry::SavedStream PDF2dExportGeometry::beginBlock(KV_PDF::PDFXObjectForm& form) {
  GraphStateChanged();
  closeLayer();
  SavedStream saved{holder().contentCommands(), m_traitsWritten, m_pageTraits.indexed, m_pageTraits.color,
                    m_pageTraits.width, m_pageTraits.cap, m_pageTraits.join, m_stateName, m_darkenRegistered};
  // The form's content has to state its own colour, width and caps, so the first setTraits inside
  // it must write even if the values equal the page's.
  m_traitsWritten = false;
  m_stateName.clear();
  m_darkenRegistered = false;
  holder().setContentCommands(&form);
  return saved;
}

void PDF2dExportGeometry::endBlock(const SavedStream& saved) {
  // The block's pending output and layer are finished while its own stream is still current,
  // before the saved one comes back.
  if (holder().contentCommands() != nullptr) {
    GraphStateChanged();
    closeLayer();
  }
  holder().setContentCommands(saved.commands);
  // The form's operators went to another stream, so the saved traits still describe the state
  // reached in this one.
  m_traitsWritten = saved.traitsWritten;
  m_pageTraits = PageTraits{saved.indexed, saved.color, saved.width, saved.cap, saved.join};
  m_stateName = saved.stateName;
  m_darkenRegistered = saved.darkenRegistered;
}

}  // namespace KV_PDF_2D_EXPORT
