/*
 * Ties a layout helper to one device, one layout and one database. init takes the database from
 * the device's user context and registers there as a reactor; from then on database notices
 * invalidate the device, after the callback, if set, has heard of a modified object or a MAXACTVP
 * change. The link ends with goodbye or with the destructor, whichever comes first.
 */
#include "ZaGsLayoutHelper.h"

#include "ZaDbDatabaseImpl.h"
#include "ZaDbObject.h"
#include "ZaGiContextForDbDatabase.h"
#include "ZaGsLayoutHelperImpl.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaGsLayoutHelper, ZaGsDevice)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsPaperLayoutHelper, ZaGsLayoutHelper)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsModelLayoutHelper, ZaGsLayoutHelper)

ZaSmartPtr<ZaGsView> ZaGsPaperLayoutHelper::addViewport(const ZaGsPaperViewportData& viewport) {
  // A negative index asks insertViewport to append the view.
  return insertViewport(-1, viewport);
}

void ZaGsPaperLayoutHelper::setViewportFilter(ViewportFilter, ViewportFilterBranch, ViewportFilterMode, std::uint32_t) {}

// Light means that at least one of the three channels is 0x80 or more: 0x800000 is light, 0x7F7F7F
// is not.
bool zacmIsBackgroundLight(std::uint32_t color) { return (color & 0x808080u) != 0; }

ZaGsLayoutHelperInt::~ZaGsLayoutHelperInt() {
  // After goodbye m_db is null, so a database that has gone is not touched here.
  if (!m_db) return;
  ZaDbDatabaseImpl::getImpl(m_db)->removeReactor(this);
  dropDevice();
}

void ZaGsLayoutHelperInt::init(ZaGsDevice* device, const ZaDbObjectId& layoutId) {
  m_device = device;
  m_layoutId = layoutId;
  m_db = context()->getDatabase();
  if (m_db) ZaDbDatabaseImpl::getImpl(m_db)->addReactor(this);
}

// Throws when there is no device or its context is of another kind, so init fails for these too
// and registers nothing.
ZaGiContextForDbDatabase* ZaGsLayoutHelperInt::context() const {
  ZaGiContext* context = m_device ? m_device->userGiContext() : nullptr;
  auto* forDb = dynamic_cast<ZaGiContextForDbDatabase*>(context);
  if (!forDb) throw ZaError(eNotThatKindOfClass);
  return forDb;
}

bool ZaGsLayoutHelperInt::linkReactorsEnabled() const {
  // Tested first because context() would throw; without a context the links count as enabled.
  if (!m_device || !m_device->userGiContext()) return true;
  return !context()->isLayoutHelperLinkReactorsDisabled();
}

// index is written only when the view is found.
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

void ZaGsLayoutHelperInt::objectAppended(const ZaDbDatabase*, const ZaDbObject*) { invalidateDevice(); }

void ZaGsLayoutHelperInt::objectModified(const ZaDbDatabase*, const ZaDbObject* object) {
  if (m_callback) m_callback->dbObjectModified(object);
  invalidateDevice();
}

void ZaGsLayoutHelperInt::objectErased(const ZaDbDatabase*, const ZaDbObject*, bool) { invalidateDevice(); }

void ZaGsLayoutHelperInt::headerSysVarChanged(const ZaDbDatabase* db, const ZaString& name) {
  if (name.iCompare(L"MAXACTVP") != 0) return;
  if (m_callback) m_callback->dbMAXACTVPModified(db);
  invalidateDevice();
}

void ZaGsLayoutHelperInt::goodbye(const ZaDbDatabase*) {
  dropDevice();
  m_db = nullptr;
}

void ZaGsLayoutHelperInt::dropDevice() {
  // With no device held, both view searches find nothing and invalidateDevice does nothing.
  m_device.release();
  m_layoutId = nullptr;
  m_activeView = 0;
}
