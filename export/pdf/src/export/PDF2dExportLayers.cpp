// Layers as optional content: what the page draws is bracketed with the
// group of its layer, nested inside the groups its name places it in.
#include "pdf/export/PDF2dExportDevice.h"
#include "pdf/document/PdfContentStream.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/document/PdfOCManager.h"
#include "pdf/document/PdfPages.h"

namespace KV_PDF_2D_EXPORT {

// Collects the parts of the name that end in a bar, outermost first: "A|B|C" gives A and B. The
// part after the last bar is left out, and a name without a bar adds nothing.
void get_layer_stack_for_layer_name(const ZaString& name, std::vector<ZaString>& stack) {
  int from = 0;
  for (int at = name.find(L'|', from); at >= 0; at = name.find(L'|', from)) {
    stack.push_back(name.mid(from, at - from));
    from = at + 1;
  }
}

// Writes straight to the stream without flushing the open path, and needs a current page;
// `switchLayer` sees to both first.
void PDF2dExportGeometry::openLayerBracket(const ZaString& layerName) {
  KV_PDF::PDFDocument& doc = holder().document();
  auto resources = holder().currentPage()->getResources();
  const ZaString group = holder().groupName(layerName);
  KV_PDF::PDFSmartPtr<KV_PDF::PDFName> oc = KV_PDF::PDFOCManager::getOCGbyName(group, doc, resources);
  if (oc.isNull()) {
    oc = KV_PDF::PDFOCManager::CreateOC4Layer(group, doc, resources, holder().isLayerOriginallyVisible(layerName),
                                              false);
  }
  stream().BDC(KV_PDF::PDFName::createObject(doc, "OC", false), oc);
}

void PDF2dExportGeometry::switchLayer(const ZaString& layerName) {
  KV_PDF::PDFIContentCommands& cc = commands();
  std::vector<ZaString> parents;
  get_layer_stack_for_layer_name(layerName, parents);
  // Parents shared with the open groups stay open: going from "A|B|x" to "A|C|y" closes x and B,
  // keeps A, then opens C and y.
  std::size_t common = 0;
  while (common < parents.size() && common < m_layerStack.size() && parents[common] == m_layerStack[common]) ++common;
  // Without a layer the parent groups stay open for the next one.
  if (layerName.isEmpty()) common = m_layerStack.size();
  if (m_layerOpen) cc.EMC();
  m_layerOpen = false;
  for (; m_layerStack.size() > common; m_layerStack.pop_back()) cc.EMC();
  m_layer = layerName;
  if (layerName.isEmpty() || holder().currentPage() == nullptr) return;
  for (std::size_t i = common; i < parents.size(); ++i) {
    openLayerBracket(parents[i]);
    // Pushed only once its bracket is written, so the stack matches the groups to be closed.
    m_layerStack.push_back(parents[i]);
  }
  openLayerBracket(layerName);
  m_layerOpen = true;
}

// Ends the layer's own bracket, then its parents'. No path is flushed here, so a pending one must
// be written beforehand to stay inside its layer.
void PDF2dExportGeometry::closeLayer() {
  if (m_layerOpen) stream().EMC();
  for (; !m_layerStack.empty(); m_layerStack.pop_back()) stream().EMC();
  m_layerOpen = false;
  m_layer = ZaString();
}

}  // namespace KV_PDF_2D_EXPORT
