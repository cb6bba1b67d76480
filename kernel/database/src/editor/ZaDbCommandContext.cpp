// The command context and its registration per drawing, the collection of
// live drawings with its iterator, the drawings' user IO and the accepting
// selection tracker.
#include "database/editor/ZaDbCommandContext.h"

#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbSubentId.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/rx/ZaError.h"

// Keeps per-drawing command contexts and the list of live drawings, both reached through the
// system registry. A context is stored under a key built from its drawing's address. The
// collection subscribes to the runtime's events when it is built and adds or removes drawings as
// they are constructed or destroyed; one recursive mutex guards the list, and an iterator holds it
// for its whole life. The selection tracker accepts whatever it is offered, with stub arguments
// converted to object ids first.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbCommandContext, ZaEdCommandContext)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbUserIO, ZaEdBaseUserIO)
ZA_NO_CONS_DEFINE_MEMBERS(ZaEdSSetTracker, ZaSSetTracker)

namespace zadb_commandcontext {
// The address is the drawing's identity, for example ZADB_CMDCTX:1F00 for a drawing at 0x1F00. An
// entry therefore has meaning only while that drawing exists, and should be removed with it.
ZaString key(const ZaDbDatabase* db) {
  return ZaString().format(L"ZADB_CMDCTX:%llX", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(db)));
}
ZaRxObjectPtr makeCollection() {
  return ZaRxObjectPtr(ZaRxObjectImpl<ZaDbDatabaseCollectionImpl>::createObject().get());
}
}  // namespace zadb_commandcontext

ZA_DEFINE_MEMBERS_EX(ZaDbDatabaseCollection, ZaRxObject, L"ZaDbDatabaseCollection", zadb_commandcontext::makeCollection)

// ----- Command context -----
ZaDbDatabase* ZaDbCommandContext::database() {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::cast(commandDatabase());
  if (!db) throw ZaError(eNoDatabase);
  return db.get();
}

ZaDbBaseHostAppServices* ZaDbCommandContext::appServices() {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::cast(commandDatabase());
  return db ? db->appServices() : nullptr;
}

// A null context unregisters the drawing's entry, so there is no separate call for removal.
ZaResult ZaDbCommandContext::registerCommandContext(ZaDbDatabase* db, ZaDbCommandContext* context) {
  if (!db) return eNoDatabase;
  ZaRxDictionary* registry = zarxSysRegistry();
  if (context) registry->putAt(zadb_commandcontext::key(db), context);
  else registry->remove(zadb_commandcontext::key(db));
  return eOk;
}

ZaDbCommandContext* ZaDbCommandContext::registredCommandContext(ZaDbDatabase* db) {
  ZaRxDictionary* registry = db ? zarxSysRegistry() : nullptr;
  if (!registry) return nullptr;
  ZaRxObjectPtr held = registry->getAt(zadb_commandcontext::key(db));
  return ZaDbCommandContext::cast(held.get()).get();
}

// ----- Database collection -----
ZaDbDatabaseCollectionImpl::ZaDbDatabaseCollectionImpl() {
  if (ZaSmartPtr<ZaRxEvent> events = zarxEvent()) events->addReactor(&m_reactor);
}

ZaDbDatabaseCollectionImpl::~ZaDbDatabaseCollectionImpl() {
  if (ZaSmartPtr<ZaRxEvent> events = zarxEvent()) events->removeReactor(&m_reactor);
}

int ZaDbDatabaseCollectionImpl::count() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return int(m_databases.size());
}

ZaRxIteratorPtr ZaDbDatabaseCollectionImpl::newIterator() {
  return ZaRxIteratorPtr(ZaRxObjectImpl<ZaDbDatabaseIteratorImpl>::createObject(&m_databases, &m_mutex).get());
}

void ZaDbDatabaseCollectionImpl::Reactor::databaseConstructed(ZaDbDatabase* db) {
  std::lock_guard<std::recursive_mutex> lock(m_owner->m_mutex);
  m_owner->m_databases.push_back(db);
}

// The list holds plain pointers, so a drawing has to leave it before its memory goes.
void ZaDbDatabaseCollectionImpl::Reactor::databaseToBeDestroyed(ZaDbDatabase* db) {
  std::lock_guard<std::recursive_mutex> lock(m_owner->m_mutex);
  m_owner->m_databases.remove(db);
}

// The lock is taken before begin() and released in the destructor, so other threads cannot change
// the list during a walk and wait until the iterator is gone. Release it soon, on the thread that
// created it, and before the collection. The recursive mutex still lets that same thread call
// count() or open a second iterator.
ZaDbDatabaseIteratorImpl::ZaDbDatabaseIteratorImpl(std::list<ZaDbDatabase*>* list, std::recursive_mutex* mutex)
    : m_list(list), m_mutex(mutex) {
  m_mutex->lock();
  m_pos = m_list->begin();
}

ZaDbDatabaseIteratorImpl::~ZaDbDatabaseIteratorImpl() { m_mutex->unlock(); }

bool ZaDbDatabaseIteratorImpl::done() const { return m_pos == m_list->end(); }

bool ZaDbDatabaseIteratorImpl::next() {
  if (m_pos == m_list->end()) return false;
  ++m_pos;
  return true;
}

// Gives a null pointer at the end instead of reading past the list.
ZaRxObjectPtr ZaDbDatabaseIteratorImpl::object() const {
  return m_pos == m_list->end() ? ZaRxObjectPtr() : ZaRxObjectPtr(*m_pos);
}

ZaDbDatabaseCollection* zadbDatabaseCollection() {
  ZaRxDictionary* registry = zarxSysRegistry();
  if (!registry) return nullptr;
  ZaRxObjectPtr held = registry->getAt(L"ZaDbDatabaseCollection");
  return ZaDbDatabaseCollection::cast(held.get()).get();
}

// The class is initialised first because its descriptor creates the object, through
// makeCollection. Unregistering runs the other way round: the object leaves the registry before
// its class is taken down.
void zaDbRegisterDatabaseCollection() {
  ZaDbDatabaseCollection::rxInit();
  zarxSysRegistry()->putAt(L"ZaDbDatabaseCollection", ZaDbDatabaseCollection::desc()->create().get());
}

void zaDbUnregisterDatabaseCollection() {
  if (ZaRxDictionary* registry = zarxSysRegistry()) registry->remove(L"ZaDbDatabaseCollection");
  ZaDbDatabaseCollection::rxUninit();
}

// ----- Selection tracker -----
int ZaEdSSetTracker::addDrawables(ZaGsView*) { return 0; }
void ZaEdSSetTracker::removeDrawables(ZaGsView*) {}
// Converting the stub selects the ZaDbObjectId overload; passing it on unconverted would call this
// same function again.
bool ZaEdSSetTracker::append(ZaDbStub* id, ZaDbSelectionMethod* method) { return append(ZaDbObjectId(id), method); }
bool ZaEdSSetTracker::remove(ZaDbStub* id, ZaDbSelectionMethod* method) { return remove(ZaDbObjectId(id), method); }

namespace zadb_commandcontext {
// Rebuilds the path with each stub turned into an object id, in the same order, and the subentity
// id copied over.
ZaDbFullSubentPath fullPath(const ZaDbBaseFullSubentPath& path) {
  ZaDbFullSubentPath full;
  for (ZaDbStub* stub : path.objectIds()) full.objectIds().append(ZaDbObjectId(stub));
  full.subentId() = path.subentId();
  return full;
}
}  // namespace zadb_commandcontext

bool ZaEdSSetTracker::append(const ZaDbBaseFullSubentPath& path, ZaDbSelectionMethod* method) {
  return append(zadb_commandcontext::fullPath(path), method);
}
bool ZaEdSSetTracker::remove(const ZaDbBaseFullSubentPath& path, ZaDbSelectionMethod* method) {
  return remove(zadb_commandcontext::fullPath(path), method);
}
bool ZaEdSSetTracker::append(const ZaDbObjectId&, ZaDbSelectionMethod*) { return true; }
bool ZaEdSSetTracker::remove(const ZaDbObjectId&, ZaDbSelectionMethod*) { return true; }
bool ZaEdSSetTracker::append(const ZaDbFullSubentPath&, ZaDbSelectionMethod*) { return true; }
bool ZaEdSSetTracker::remove(const ZaDbFullSubentPath&, ZaDbSelectionMethod*) { return true; }
