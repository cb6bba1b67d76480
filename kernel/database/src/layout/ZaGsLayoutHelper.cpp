/*
 * Connects a layout's graphics device with its database. init registers the helper as a database
 * reactor and acquires a shared graphics model; from then on object changes go to the database's
 * base model, or invalidate the device if there is none. goodbye or the destructor gives up the
 * model share and the device.
 */
#include "database/layout/ZaGsLayoutHelper.h"

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaDbObject.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/layout/ZaGsLayoutHelperImpl.h"
#include "database/layout/ZaGsLayoutHelperIntCache.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/viewport/ZaDbViewportViewPE.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaGsLayoutHelper, ZaGsDevice)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsPaperLayoutHelper, ZaGsLayoutHelper)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsModelLayoutHelper, ZaGsLayoutHelper)

ZaSmartPtr<ZaGsView> ZaGsPaperLayoutHelper::addViewport(const ZaDbViewport* viewport) {
  return insertViewport(-1, viewport);
}

void ZaGsPaperLayoutHelper::setViewportFilter(ViewportFilter, ViewportFilterBranch, ViewportFilterMode, std::uint32_t) {}

// Tests the top bit of the three low bytes, so one component of 128 or more is enough: 0x7F7F7F
// gives false, 0x800000 gives true.
bool zacmIsBackgroundLight(std::uint32_t color) { return (color & 0x808080u) != 0; }

// After goodbye() m_db is null and there is nothing left to unregister from. Otherwise the reactor
// goes first, so no notification reaches a helper half taken down.
ZaGsLayoutHelperInt::~ZaGsLayoutHelperInt() {
  if (!m_db) return;
  ZaDbDatabaseImpl::getImpl(m_db)->removeReactor(this);
  releaseModel();
  dropDevice();
}

// The device is stored first because context() reads it, and context() throws when the device's
// context is not one for a database.
void ZaGsLayoutHelperInt::init(ZaGsDevice* device, const ZaDbObjectId& layoutId) {
  m_device = device;
  m_layoutId = layoutId;
  m_db = context()->getDatabase();
  if (!m_db) return;
  ZaDbDatabaseImpl::getImpl(m_db)->addReactor(this);
  m_model = zaGsAcquireModelShare(m_db, device, context()->isPlotGeneration(), &ZaGsLayoutHelperInt::openDrawable);
}

// Handed to the model share as the way to turn an id into a drawable. A null id or an object that
// cannot be opened gives a null pointer.
ZaSmartPtr<ZaGiDrawable> ZaGsLayoutHelperInt::openDrawable(ZaDbStub* id) {
  ZaSmartPtr<ZaDbObject> object;
  if (!id || ZaDbObjectId(id).openObject(object, ZaDb::kForRead) != eOk) return ZaSmartPtr<ZaGiDrawable>();
  return ZaSmartPtr<ZaGiDrawable>(object.get());
}

void ZaGsLayoutHelperInt::releaseModel() {
  if (!m_model || !m_db) return;
  // The local pointer keeps the model alive while the helper's own reference is dropped, so the
  // share is released with a valid address.
  const ZaSmartPtr<ZaGsModel> model = m_model;
  m_model.release();
  zaGsReleaseModelShare(m_db, model.get());
}

ZaGiContextForDbDatabase* ZaGsLayoutHelperInt::context() const {
  ZaGiContext* context = m_device ? m_device->userGiContext() : nullptr;
  auto* forDb = dynamic_cast<ZaGiContextForDbDatabase*>(context);
  if (!forDb) throw ZaError(eNotThatKindOfClass);
  return forDb;
}

// The early return matters: context() would throw for a device without a context, whereas here
// that case means enabled.
bool ZaGsLayoutHelperInt::linkReactorsEnabled() const {
  if (!m_device || !m_device->userGiContext()) return true;
  return !context()->isLayoutHelperLinkReactorsDisabled();
}

// index is written only when the view is found, so callers must test the result before using it.
bool ZaGsLayoutHelperInt::viewIndex(const ZaGsView* view, unsigned& index) const {
  const int n = m_device ? m_device->numViews() : 0;
  for (int i = 0; i < n; ++i)
    if (m_device->viewAt(i) == view) return index = unsigned(i), true;
  return false;
}

bool ZaGsLayoutHelperInt::viewIndex(ZaDbStub* viewportId, unsigned& index) const {
  const int n = m_device ? m_device->numViews() : 0;
  for (int i = 0; i < n; ++i)
    if (m_device->viewAt(i)->viewportObjectId() == viewportId) return index = unsigned(i), true;
  return false;
}

void ZaGsLayoutHelperInt::invalidateDevice() {
  if (m_device) m_device->invalidate();
}

namespace zags_layouthelper {
// The model's notifications take non-const drawables, while the database reports const objects.
ZaGiDrawable* asDrawable(const ZaDbObject* object) { return const_cast<ZaDbObject*>(object); }
ZaDbStub* ownerOf(const ZaDbObject* object) { return ZaDbSystemInternals::getImpl(object)->ownerId(); }
}  // namespace zags_layouthelper

void ZaGsLayoutHelperInt::objectAppended(const ZaDbDatabase* db, const ZaDbObject* object) {
  ZaGsModel* model = zaGsBaseModel(db);
  if (!model) return invalidateDevice();
  model->onAdded(zags_layouthelper::asDrawable(object), zags_layouthelper::ownerOf(object));
}

void ZaGsLayoutHelperInt::objectModified(const ZaDbDatabase* db, const ZaDbObject* object) {
  // The callback runs before the model is told, and also when there is no model.
  if (m_callback) m_callback->dbObjectModified(object);
  ZaGsModel* model = zaGsBaseModel(db);
  if (!model) return invalidateDevice();
  model->onModified(zags_layouthelper::asDrawable(object), zags_layouthelper::ownerOf(object));
}

void ZaGsLayoutHelperInt::objectErased(const ZaDbDatabase* db, const ZaDbObject* object, bool erased) {
  ZaGsModel* model = zaGsBaseModel(db);
  if (!model) return invalidateDevice();
  ZaGiDrawable* drawable = zags_layouthelper::asDrawable(object);
  // The same notification reports erasing and its reversal; the flag tells which one the model
  // hears of.
  erased ? model->onErased(drawable, zags_layouthelper::ownerOf(object))
         : model->onUnerased(drawable, zags_layouthelper::ownerOf(object));
}

void ZaGsLayoutHelperInt::headerSysVarChanged(const ZaDbDatabase* db, const ZaString& name) {
  if (name.iCompare(L"MAXACTVP") != 0) return;
  if (m_callback) m_callback->dbMAXACTVPModified(db);
  invalidateDevice();
}

// m_db is cleared last because releaseModel needs it. The null then keeps the destructor away from
// the departed database.
void ZaGsLayoutHelperInt::goodbye(const ZaDbDatabase*) {
  releaseModel();
  dropDevice();
  m_db = nullptr;
}

// Gives each viewport object its view again. Views without a viewport id, and ids that cannot be
// opened, are passed over.
void ZaGsLayoutHelperInt::restoreDbLinkState() {
  const int n = m_device && m_db ? m_device->numViews() : 0;
  for (int i = 0; i < n; ++i) {
    ZaGsView* view = m_device->viewAt(i);
    ZaSmartPtr<ZaDbObject> object;
    if (!view->viewportObjectId() || ZaDbObjectId(view->viewportObjectId()).openObject(object, ZaDb::kForRead) != eOk)
      continue;
    ZaDbAbstractViewportData* data =
        ZaDbAbstractViewportData::cast(object).get();
    if (data) data->setGsView(object.get(), view);
  }
}

void ZaGsLayoutHelperInt::dropDevice() {
  m_device.release();
  m_layoutId = nullptr;
  m_activeView = 0;
}

void zaGsUpdateContextualColors(ZaGiContextForDbDatabase* context, const ZaGsDevice& device) {
  if (!context || !context->isContextualColorsManagementEnabled()) return;
  for (int i = 0; i < device.numViews(); ++i) context->updateContextualColors(device.viewAt(i));
}

// With a context, the context fills in the client view information; without one only the viewport
// id is set.
void zaGsFillClientView(ZaGiContextForDbDatabase* context, ZaGsView& view, ZaDbStub* viewportId) {
  if (context)
    context->fillGsClientViewInfo(viewportId, view);
  else
    view.setViewportObjectId(viewportId);
}
