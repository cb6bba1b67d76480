// The underlay file of one PDF and its items, one per page; every question
// goes to the shared document wrapper.
#include "pdfunderlay/module/PdfUnderlay.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/rx/ZaError.h"

// Opens a PDF through one document wrapper and presents its pages as underlay items. The file
// object creates the wrapper and gives it to the items together with a page number, so the pages
// share one open document. Queries on an item add that page number and forward; without a wrapper
// they yield an empty value or an error code, or do nothing. Layers differ: an item reads them
// from the wrapper once and then answers from its own list.
ZA_NO_CONS_DEFINE_MEMBERS_NAMED(PdfUnderlayFileImpl, ZaDbUnderlayFile, L"PdfUnderlayFileImpl")
ZA_NO_CONS_DEFINE_MEMBERS_NAMED(PdfUnderlayItemImpl, ZaDbUnderlayItem, L"PdfUnderlayItemImpl")

namespace {

// The item constructor adds a reference to the module that registered the class and the destructor
// releases it, so the module stays referenced while an item is alive. When the class or its module
// is not available, the call does nothing.
void lockItemModule(bool lock) {
  ZaRxClass* cls = PdfUnderlayItemImpl::desc();
  ZaRxModule* module = cls ? cls->module() : nullptr;
  if (!module) return;
  if (lock)
    module->addRef();
  else
    module->release();
}

}  // namespace

ZaSmartPtr<ZaDbUnderlayItem> PdfUnderlayFileImpl::getItem(int index) const {
  // The cast turns a negative index into a large unsigned value, so one comparison rejects both
  // ends: -1 becomes 4294967295.
  if (unsigned(index) >= m_items.length()) throw ZaError_InvalidIndex();
  return m_items[unsigned(index)];
}

// Searches in page order and returns the first match, so with duplicate names the lower page wins.
// An unknown name gives a null pointer, whereas a bad index throws.
ZaSmartPtr<ZaDbUnderlayItem> PdfUnderlayFileImpl::getItem(const ZaString& name) const {
  for (const ZaSmartPtr<ZaDbUnderlayItem>& item : m_items)
    if (item->getName() == name) return item;
  return {};
}

ZaResult PdfUnderlayFileImpl::loadFile(const ZaString& path, const ZaString& password) {
  ZaSmartPtr<PdfDirectWrapper> wrapper = PdfDirectWrapper::createObjectImpl();
  if (wrapper.isNull()) return eNullPtr;
  ZaResult result = wrapper->loadFile(path, password);
  // Returning before m_items is cleared leaves the items of an earlier successful load in place
  // when this one fails.
  if (result != eOk) return result;
  int count = wrapper->getItemsCount();
  m_items.clear();
  for (int i = 0; i < count; ++i) {
    ZaSmartPtr<PdfUnderlayItemImpl> item = ZaRxObjectImpl<PdfUnderlayItemImpl>::createObject();
    // The item needs its wrapper and page number before it is used, because its queries have
    // nothing to forward to without them.
    item->setPage(wrapper, i);
    item->loadData();
    m_items.append(ZaSmartPtr<ZaDbUnderlayItem>(item.get()));
  }
  return eOk;
}

PdfUnderlayItemImpl::PdfUnderlayItemImpl() { lockItemModule(true); }
PdfUnderlayItemImpl::~PdfUnderlayItemImpl() { lockItemModule(false); }

ZaString PdfUnderlayItemImpl::getName() const {
  return m_wrapper.isNull() ? ZaString() : m_wrapper->getItemName(m_page);
}

ZaSmartPtr<ZaGiRasterImage> PdfUnderlayItemImpl::getThumbnail() const { return getThumbnail(170, 170); }

ZaSmartPtr<ZaGiRasterImage> PdfUnderlayItemImpl::getThumbnail(std::int32_t width, std::int32_t height) const {
  return m_wrapper.isNull() ? ZaSmartPtr<ZaGiRasterImage>() : m_wrapper->getThumbnail(m_page, width, height);
}

void PdfUnderlayItemImpl::getExtents(ZaGePoint2d& min, ZaGePoint2d& max) const {
  // Without a wrapper the corners keep the values the caller put in them, and no error is
  // reported.
  if (!m_wrapper.isNull()) m_wrapper->getItemExtents(m_page, min, max);
}

ZaResult PdfUnderlayItemImpl::getMediaBox(ZaGePoint2d& min, ZaGePoint2d& max) const {
  return m_wrapper.isNull() ? eNullPtr : m_wrapper->getMediaBox(m_page, min, max);
}

bool PdfUnderlayItemImpl::worldDraw(ZaGiWorldDraw* pWd, const ZaDbUnderlayDrawContext& context) const {
  return !m_wrapper.isNull() && m_wrapper->worldDraw(m_page, pWd, context);
}

void PdfUnderlayItemImpl::viewportDraw(ZaGiViewportDraw* pVd, const ZaDbUnderlayDrawContext& context) const {
  if (m_wrapper.isNull()) return;
  m_wrapper->viewportDraw(m_page, pVd, context);
  // Selection geometry is added on top of the raster except while plotting. A draw without a
  // context counts as not plotting.
  if (!pVd->context() || !pVd->context()->isPlotGeneration()) m_wrapper->drawGeometryForSelection(m_page, pVd, context);
}

ZaResult PdfUnderlayItemImpl::getSnapGeometry(ZaDbDatabase* database, ZaGiGeometry* geometry,
                                              const ZaUnderlayLayerArray& layers, const ZaGePoint3d* pickPoint) const {
  if (m_wrapper.isNull()) return eInvalidInput;
  return m_wrapper->getSnapGeometry(database, m_page, geometry, layers, pickPoint);
}

ZaResult PdfUnderlayItemImpl::getOsnapPoints(const ZaGeMatrix3d& modelToWorld, OsnapMode osnapMode,
                                             std::int64_t gsSelectionMark, const ZaGePoint3d& pickPoint,
                                             const ZaGePoint3d& lastPoint, const ZaGeMatrix3d& viewXform,
                                             const ZaGeMatrix3d&, ZaArray<ZaGePoint3d>& snapPoints,
                                             ZaArray<std::int32_t>&) const {
  if (m_wrapper.isNull()) return eNotImplementedYet;
  return m_wrapper->getOsnapPoints(m_page, modelToWorld, int(osnapMode), gsSelectionMark, pickPoint, lastPoint,
                                   viewXform, snapPoints);
}

ZaResult PdfUnderlayItemImpl::getExplodeGeometry(ZaGiGeometry* geometry, const ZaUnderlayLayerArray& layers,
                                                 bool flag) const {
  return m_wrapper.isNull() ? eNotImplementedYet : m_wrapper->getExplodeGeometry(m_page, geometry, layers, flag);
}

const ZaUnderlayLayerArray& PdfUnderlayItemImpl::accessToLayers() const {
  if (m_layersBuilt || m_wrapper.isNull()) return m_layers;
  // Set before the count is read, so a page without layers is not asked again either. A missing
  // wrapper returns earlier and leaves the flag unset, so a later call can still build the list.
  // The states are those at the time of building.
  m_layersBuilt = true;
  int n = m_wrapper->getLevelsCount(m_page);
  if (n <= 0) return m_layers;
  m_layers.reserve(unsigned(n));
  for (int i = 0; i < n; ++i) {
    ZaUnderlayLayer layer;
    layer.setName(m_wrapper->getLevelName(m_page, i));
    layer.setState(m_wrapper->isLevelEnabled(m_page, i) ? ZaUnderlayLayer::kOn : ZaUnderlayLayer::kOff);
    m_layers.append(layer);
  }
  return m_layers;
}

std::int32_t PdfUnderlayItemImpl::underlayLayerCount() const { return std::int32_t(accessToLayers().length()); }

ZaResult PdfUnderlayItemImpl::getUnderlayLayer(std::int32_t index, ZaUnderlayLayer& layer) const {
  // The count comes from accessToLayers, so the first call also builds the list. With three layers
  // the valid indexes are 0 to 2; for others the out parameter is untouched.
  if (index < 0 || index >= underlayLayerCount()) return eInvalidInput;
  layer = accessToLayers()[unsigned(index)];
  return eOk;
}
