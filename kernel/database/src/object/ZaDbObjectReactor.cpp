// Delivery of object notices: the fire operations of the object record,
// the reactor and watcher classes and the database-side notices.
#include "database/object/ZaDbObjectReactor.h"

#include <atomic>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaDbObject.h"

// Carries notices about an object to its reactors, and notices about a database's objects to the
// database's reactors. Each object notice goes through deliver, which calls the transient reactors
// first and then opens the persistent ones by id; database notices go through fireDb. Both walk a
// copy of the reactor list, because a reactor may add or remove others while it is being notified,
// and a reactor held by pointer is called only if it is still listed. The static modified and
// openedForModify pass a notice on to the watcher's ZaDbEvalWatcherPE.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbObjectReactor, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbEvalWatcherPE, ZaRxObject)

ZaDbObjectReactor* ZaDbObjectReactor::findReactor(const ZaDbObject* object, const ZaRxClass* cls) {
  // Matches the exact class: a reactor of a class derived from `cls` is not found. The result is a
  // plain pointer without a reference of its own, so it must not be kept past the reactor's
  // removal.
  object->assertReadEnabled();
  for (const auto& reactor : ZaDbSystemInternals::getImpl(object)->transientReactors())
    if (reactor->isA() == cls) return reactor.get();
  return nullptr;
}

namespace {
// Silences database reactors only; deliver does not look at it.
std::atomic<bool> g_dbNoticesSuppressed{false};

/// Sets the notifying flag for its lifetime, also when an exception passes.
class ZaDbSetNotifying {
 public:
  explicit ZaDbSetNotifying(ZaDbObjectImpl* impl) : m_pImpl(impl) { impl->setFlag(ZaDbObjectImpl::kNotifying, true); }
  ~ZaDbSetNotifying() { m_pImpl->setFlag(ZaDbObjectImpl::kNotifying, false); }
  ZaDbSetNotifying(const ZaDbSetNotifying&) = delete;
  ZaDbSetNotifying& operator=(const ZaDbSetNotifying&) = delete;

 private:
  ZaDbObjectImpl* m_pImpl;
};

/// One notice: transient reactors still listed, then (unless `persistent`
/// is null) each persistent reactor but the object itself, open for notify.
template <class Transient, class Persistent>
void deliver(ZaDbObjectImpl* impl, Transient transient, Persistent persistent) {
  ZaDbSetNotifying notifying(impl);
  // Plain pointers that hold no reference, so one may dangle after an earlier callback. It is
  // therefore only compared with the live list and not used until found there.
  std::vector<ZaDbObjectReactor*> snapshot;
  for (const auto& reactor : impl->transientReactors()) snapshot.push_back(reactor.get());
  for (ZaDbObjectReactor* reactor : snapshot) {
    for (const auto& live : impl->transientReactors()) {
      if (live.get() != reactor) continue;
      transient(reactor);
      // Leaves the inner loop right after the call: the reactor may have changed the list, which
      // would make the loop's iterator invalid.
      break;
    }
  }
  // Decided at compile time, because the nullptr that fire_goodbye passes could not be called in
  // the loop below.
  if constexpr (!std::is_same_v<Persistent, std::nullptr_t>) {
    const ZaArray<ZaDbObjectId> ids = impl->persistentReactors();
    for (const ZaDbObjectId& id : ids) {
      if (id == impl->objectId()) continue;
      ZaSmartPtr<ZaDbObject> watcher = id.openObject(ZaDb::kForNotify, true);
      // A watcher that cannot be opened is passed over, and the ones after it still get the
      // notice.
      if (watcher.isNull()) continue;
      persistent(watcher.get());
      ZaDbSystemInternals::getImpl(watcher.get())->setFlag(ZaDbObjectImpl::kNotifyEnabled, false);
    }
  }
}

template <class Call>
void fireDb(ZaDbDatabase* db, Call call) {
  if (!db) return;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  // Comes before the suppression test, so a change is noted even when no reactor is told of it.
  impl->noteChange();
  if (g_dbNoticesSuppressed.load()) return;
  const ZaArray<ZaDbDatabaseReactor*> snapshot = impl->reactors();
  for (ZaDbDatabaseReactor* reactor : snapshot)
    if (impl->reactors().contains(reactor)) call(reactor);
}
}  // namespace

// The lambdas capture the arguments by reference, which holds because deliver has made its calls
// before it returns.
#define ZA_FIRE(NAME, PARAMS, ARGS)                                                              \
  void ZaDbObjectImpl::fire_##NAME PARAMS {                                                       \
    deliver(                                                                                      \
        this, [&](ZaDbObjectReactor* r) { r->NAME ARGS; }, [&](ZaDbObject* w) { w->NAME ARGS; }); \
  }

ZA_FIRE(copied, (const ZaDbObject* object, const ZaDbObject* newObject), (object, newObject))
ZA_FIRE(erased, (const ZaDbObject* object, bool erasing), (object, erasing))
ZA_FIRE(openedForModify, (const ZaDbObject* object), (object))
ZA_FIRE(modified, (const ZaDbObject* object), (object))
ZA_FIRE(modifiedGraphics, (const ZaDbObject* object), (object))
ZA_FIRE(subObjModified, (const ZaDbObject* object, const ZaDbObject* subObject), (object, subObject))
ZA_FIRE(modifyUndone, (const ZaDbObject* object), (object))
ZA_FIRE(modifiedXData, (const ZaDbObject* object), (object))
ZA_FIRE(unappended, (const ZaDbObject* object), (object))
ZA_FIRE(reappended, (const ZaDbObject* object), (object))
ZA_FIRE(objectClosed, (const ZaDbObjectId& id), (id))
#undef ZA_FIRE

void ZaDbObjectImpl::fire_goodbye(const ZaDbObject* object) {
  deliver(this, [&](ZaDbObjectReactor* r) { r->goodbye(object); }, nullptr);
}

void ZaDbObjectImpl::modified(ZaDbObject* watcher, const ZaDbObject* subject) {
  // A watcher without this extension ignores the notice.
  ZaSmartPtr<ZaDbEvalWatcherPE> pe = ZaDbEvalWatcherPE::cast(watcher);
  if (!pe.isNull()) pe->modified(watcher, subject);
}

void ZaDbObjectImpl::openedForModify(ZaDbObject* watcher, const ZaDbObject* subject) {
  ZaSmartPtr<ZaDbEvalWatcherPE> pe = ZaDbEvalWatcherPE::cast(watcher);
  if (!pe.isNull()) pe->openedForModify(watcher, subject);
}

void zadbSetDbNotificationSuppression(bool suppress) { g_dbNoticesSuppressed = suppress; }
bool zadbIsDbNotificationSuppressed() { return g_dbNoticesSuppressed.load(); }

namespace ZaDbDatabaseEvents {
// Serves the notices that carry just the database and the object; objectErased has a further
// argument and is written out below.
#define ZA_FIRE_DB(NAME, CALL)                                                 \
  void fire_##NAME(ZaDbDatabase* db, const ZaDbObject* object) {              \
    fireDb(db, [&](ZaDbDatabaseReactor* r) { r->CALL(db, object); });         \
  }
ZA_FIRE_DB(objectAppended, objectAppended)
ZA_FIRE_DB(objectUnAppended, objectUnAppended)
ZA_FIRE_DB(objectReAppended, objectReAppended)
ZA_FIRE_DB(objectModified, objectModified)
ZA_FIRE_DB(objectOpenedForModify, objectOpenedForModify)
#undef ZA_FIRE_DB

void fire_objectErased(ZaDbDatabase* db, const ZaDbObject* object, bool erasing) {
  fireDb(db, [&](ZaDbDatabaseReactor* r) { r->objectErased(db, object, erasing); });
}
}  // namespace ZaDbDatabaseEvents
