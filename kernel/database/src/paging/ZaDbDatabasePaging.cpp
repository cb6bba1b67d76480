// The database's side of object paging: making and finishing its pager, the
// paging entry points and the host's default page store (none).
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/filing/ZaDbFiler.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbStubExt.h"
#include "database/paging/ZaDbPageResolvers.h"
#include "database/paging/ZaDbPager.h"
#include "database/root/ZaHandleTree.h"

ZaDbPageControllerPtr ZaDbHostAppServices::newPageController() { return ZaDbPageControllerPtr(); }

void ZaDbDatabaseImpl::initializePaging() {
  if (m_pPager) return;
  auto* host = dynamic_cast<ZaDbHostAppServices*>(appServices());
  ZaDbStub* own = objectId();
  auto* db = own ? dynamic_cast<ZaDbDatabase*>(own->database()) : nullptr;
  if (!host || !db) return;
  ZaDbPageControllerPtr store = host->newPageController();
  if (!store) return;
  store->attachDatabase(db);
  m_pPager = ZaDbPager::createObject(store.get(), dynamic_cast<ZaDbFilerController*>(filerController()), own);
}

namespace zadb_database_paging {
/// Paged-out objects whose pages hold transient reactors.
std::vector<ZaDbStub*> pagesWithReactors(ZaHandleTree& tree) {
  std::vector<ZaDbStub*> stubs;
  for (ZaHandleTreeIterator it(tree); !it.done(); it.step()) {
    ZaDbStub* stub = it.getCurrentObjectId();
    if (!stub || !stub->hasFlag(ZaDbStub::kStubPagedOut)) continue;
    const auto* page = dynamic_cast<const ZaObjPageResolver*>(stub->getObject());
    if (page && page->hasReactors()) stubs.push_back(stub);
  }
  return stubs;
}
}  // namespace zadb_database_paging

void ZaDbDatabaseImpl::finalizePaging() {
  if (!m_pPager) return;
  // Read back first, so that the references the pages hold pass to the
  // objects; the objects then leave their stubs and go with those.
  for (ZaDbStub* stub : zadb_database_paging::pagesWithReactors(handleTree())) {
    ZaSmartPtr<ZaDbObject> object;
    if (ZaDbObjectId(stub).openObject(object, ZaDb::kForRead, true) != eOk) continue;
    object.release();
    static_cast<ZaDbStubExt*>(stub)->detachObject();
  }
  m_pPager.reset();
}

bool ZaDbDatabaseImpl::enqueuePaging(const ZaDbObjectId& id) {
  if (!m_pPager) return false;
  m_pPager->enqueue(id);
  return true;
}

bool ZaDbDatabaseImpl::enqueuePagingOnClose(const ZaDbObjectId& id) {
  if (!m_pPager) return false;
  m_pPager->enqueueOnClose(id);
  return true;
}

bool ZaDbDatabase::pageObjects() {
  ZaDbPager* pager = m_pImpl->pager();
  if (!pager) return false;
  pager->pageObjects();
  return true;
}

bool ZaDbDatabase::enqueuePaging(const ZaDbObjectId& id) { return m_pImpl->enqueuePaging(id); }
