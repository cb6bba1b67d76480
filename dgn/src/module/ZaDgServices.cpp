// Class boilerplate and registry entries of the DGN services.
#include "dgn/module/ZaDgServices.h"

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

// Spreads DGN events to registered reactors and gives access to services kept in the system
// registry. ZaDgRxEventImpl holds the reactor list behind a recursive mutex, and its fire_ methods
// all go through fire. zaDgRxEvent and zadgRxEventImpl look the event object up by key, so they
// give null until start-up has put it there. The static methods of
// ZaDgExtraElementCustomizationServices likewise find their service in the registry on each call
// and map an extended type number to a class that can create elements.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgRxEvent, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgEditor, ZaDgRxEvent)
ZA_CONS_DEFINE_MEMBERS(ZaDgRxEventImpl, ZaDgEditor)
ZA_CONS_DEFINE_MEMBERS(ZaDgRxEventReactor, ZaRxObject)
ZA_CONS_DEFINE_MEMBERS(ZaDgEditorImpl, ZaDgRxEventImpl)
ZA_DEFINE_MEMBERS_EX(ZaDgExtraElementCustomizationServices, ZaRxObject, L"ZaDgExtraElementCustomizationServices",
                     ::zaRxNewObject<ZaDgExtraElementCustomizationServicesImpl>)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgApLongTransactionManager, ZaRxObject)

const wchar_t* const kZaDgEditorKey = L"ZaDgEditor";
const wchar_t* const kZaDgRxEventKey = L"ZaDgRxEvent";
const wchar_t* const kZaDgCustomizationKey = L"ZaDgExtraElementCustomizationServices";
const wchar_t* const kZaDgLongTransactionKey = L"ZaDgApLongTransactionManager";

// A null or already registered reactor is ignored, so each reactor stands in the list once and is
// told of an event once.
void ZaDgRxEventImpl::addReactor(ZaDgRxEventReactor* reactor) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!reactor || isLive(reactor)) return;
  m_reactors.emplace_back(reactor);
}

void ZaDgRxEventImpl::removeReactor(ZaDgRxEventReactor* reactor) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (auto it = m_reactors.begin(); it != m_reactors.end(); ++it) {
    if (it->get() != reactor) continue;
    // Stopping at the first match is enough because addReactor admits no duplicates; it also
    // avoids using the iterator that erase has just invalidated.
    m_reactors.erase(it);
    return;
  }
}

bool ZaDgRxEventImpl::isLive(const ZaDgRxEventReactor* reactor) const {
  for (const ZaDgRxEventReactorPtr& r : m_reactors)
    if (r.get() == reactor) return true;
  return false;
}

// Calls go out in order of registration over a copy of the list, so a reactor may add or remove
// reactors from within its callback. The mutex is recursive for that reason: the callback runs on
// the thread that holds it. Other threads wait until the whole event has been delivered.
template <class F>
void ZaDgRxEventImpl::fire(F call) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  std::vector<ZaDgRxEventReactorPtr> snapshot;
  try {
    snapshot = m_reactors;
  } catch (const std::bad_alloc&) {
    throw ZaError(eOutOfMemory);
  }
  // The copy keeps its reactors referenced, and isLive checks the current list. If A, B and C are
  // registered and A removes B during its call, B is skipped and C still called; a reactor added
  // meanwhile waits for the next event.
  for (const ZaDgRxEventReactorPtr& reactor : snapshot)
    if (isLive(reactor.get())) call(reactor.get());
}

void ZaDgRxEventImpl::fire_dgnFileOpened(ZaDgDatabase* database, const ZaString& fileName) {
  // Capturing by reference is sound because fire runs the calls before it returns and does not
  // store the lambda.
  fire([&](ZaDgRxEventReactor* r) { r->dgnFileOpened(database, fileName); });
}

void ZaDgRxEventImpl::fire_initialDgnFileOpenComplete(ZaDgDatabase* database) {
  fire([&](ZaDgRxEventReactor* r) { r->initialDgnFileOpenComplete(database); });
}

void ZaDgRxEventImpl::fire_databaseConstructed(ZaDgDatabase* database) {
  fire([&](ZaDgRxEventReactor* r) { r->databaseConstructed(database); });
}

void ZaDgRxEventImpl::fire_databaseToBeDestroyed(ZaDgDatabase* database) {
  fire([&](ZaDgRxEventReactor* r) { r->databaseToBeDestroyed(database); });
}

// The reactors receive the same mapping object, so a later one sees what an earlier one changed in
// it.
void ZaDgRxEventImpl::fire_beginDeepClone(ZaDgDatabase* database, ZaDgIdMapping& idMap) {
  fire([&](ZaDgRxEventReactor* r) { r->beginDeepClone(database, idMap); });
}

void ZaDgRxEventImpl::fire_beginWblockObjects(ZaDgDatabase* database, ZaDgIdMapping& idMap) {
  fire([&](ZaDgRxEventReactor* r) { r->beginWblockObjects(database, idMap); });
}

void ZaDgRxEventImpl::fire_beginDeepCloneXlation(ZaDgIdMapping& idMap) {
  fire([&](ZaDgRxEventReactor* r) { r->beginDeepCloneXlation(idMap); });
}

void ZaDgRxEventImpl::fire_endDeepClone(ZaDgIdMapping& idMap) {
  fire([&](ZaDgRxEventReactor* r) { r->endDeepClone(idMap); });
}

void ZaDgRxEventImpl::fire_abortDeepClone(ZaDgIdMapping& idMap) {
  fire([&](ZaDgRxEventReactor* r) { r->abortDeepClone(idMap); });
}

ZaSmartPtr<ZaDgRxEvent> zaDgRxEvent() {
  ZaRxDictionary* registry = zarxSysRegistry();
  // A missing registry or unregistered class means the module is not running, and the caller gets
  // a null pointer instead of an error.
  if (!registry || !ZaDgRxEvent::desc()) return {};
  return ZaDgRxEvent::cast(registry->getAt(kZaDgRxEventKey).get());
}

ZaSmartPtr<ZaDgRxEventImpl> zadgRxEventImpl() {
  ZaSmartPtr<ZaDgRxEvent> event = zaDgRxEvent();
  if (event.isNull()) return {};
  ZaSmartPtr<ZaDgRxEventImpl> impl = ZaDgRxEventImpl::cast(event.get());
  // An absent event object is tolerated, but one of another class under the key is an error, since
  // its reactor list could not be reached.
  if (impl.isNull()) throw ZaError_NotThatKindOfClass(event->isA(), ZaDgRxEventImpl::desc());
  return impl;
}

void ZaDgExtraElementCustomizationServices::registerExtraElementCustomizationServices() {
  if (!desc()) throw ZaError(eNotInitializedYet);
  // The class was defined above with a creator for ZaDgExtraElementCustomizationServicesImpl, so
  // create() yields the implementation although it is asked of the base class.
  ZaSmartPtr<ZaDgExtraElementCustomizationServices> services = desc()->create();
  zarxSysRegistry()->putAt(kZaDgCustomizationKey, services.get());
}

void ZaDgExtraElementCustomizationServices::unregisterExtraElementCustomizationServices() {
  // Tolerates a registry that is already gone, so it can run late in shutdown.
  if (ZaRxDictionary* registry = zarxSysRegistry()) registry->remove(kZaDgCustomizationKey);
}

ZaSmartPtr<ZaDgExtraElementCustomizationServices>
ZaDgExtraElementCustomizationServices::getExtraElementCustomizationServices() {
  ZaRxDictionary* registry = zarxSysRegistry();
  if (!registry || !desc()) return {};
  return ZaSmartPtr<ZaDgExtraElementCustomizationServices>(registry->getAt(kZaDgCustomizationKey));
}

void ZaDgExtraElementCustomizationServices::setupExtraElementClass(std::uint64_t extendedType, ZaRxClass* cls) {
  // Without a registered service the call does nothing and reports nothing; the class is not
  // remembered for later.
  if (auto services = getExtraElementCustomizationServices()) services->registerExtraElementClass(extendedType, cls);
}

void ZaDgExtraElementCustomizationServices::removeExtraElementClass(std::uint64_t extendedType) {
  if (auto services = getExtraElementCustomizationServices()) services->unregisterExtraElementClass(extendedType);
}

ZaRxClass* ZaDgExtraElementCustomizationServices::getClass(std::uint64_t extendedType) {
  auto services = getExtraElementCustomizationServices();
  return services.isNull() ? nullptr : services->getExtraElementClass(extendedType);
}

ZaRxObjectPtr ZaDgExtraElementCustomizationServices::createExtraElement(std::uint64_t extendedType) {
  ZaRxClass* cls = getClass(extendedType);
  // An extended type with no class gives a null pointer, which the caller must check.
  return cls ? cls->create() : ZaRxObjectPtr();
}
