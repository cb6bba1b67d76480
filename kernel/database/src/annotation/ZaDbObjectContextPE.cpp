// The object-context protocol over an object's context data manager, and
// the default answer of objects without contexts.
#include "database/annotation/ZaDbObjectContextPE.h"

#include "runtime/rx/RxInit.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotativeObjectPE.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObject.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"

// Answers and changes which contexts an object supports by going from the object's implementation
// to its context data manager, and from there to the store named by the context's collection. The
// stores hold working copies; adding a context to a database-resident object also saves them to
// its extension dictionary. When the default annotation scale goes away, or the object is
// composed, the default's data is copied into the object itself. Objects without an extension of
// their own are answered by a default one registered on ZaDbObject, which the lookup function
// reports as null. The interface has to be registered before the classes that derive from it.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbObjectContextInterface, ZaRxObject)
ZA_DEFINE_MEMBERS_EX(ZaDbObjectContextDefaultPE, ZaDbObjectContextInterface, L"ZaDbObjectContextDefaultPE",
                     ZaRxObjectImpl<ZaDbObjectContextDefaultPE>::createObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbObjectContextPE, ZaDbObjectContextInterface)

ZaDbObjectContextPE* zadbObjectContextPE(const ZaDbObject* object) {
  // The descriptor is null until the interface is registered, and the lookup then gives null as it
  // does for a null object.
  ZaRxClass* iface = ZaDbObjectContextInterface::desc();
  if (!object || !iface) return nullptr;
  // queryX hands out a reference of its own, which the pointer takes over.
  const ZaRxObjectPtr found(object->queryX(iface), kZaRxObjAttach);
  // The default extension derives from the interface but not from ZaDbObjectContextPE, so the cast
  // turns it into null.
  return ZaDbObjectContextPE::cast(found.get()).get();
}

namespace zadb_ctxpe {

ZaStaticRxObject<ZaDbObjectContextDefaultPE> g_defaultPE;

// Null for a null object; the implementation may also have no manager, so callers test the result.
ZaDbObjectContextDataManager* managerOf(const ZaDbObject* object) {
  return object ? ZaDbSystemInternals::getImpl(object)->contextDataManager() : nullptr;
}

// Null stands for both a missing manager and a missing store. Methods that must tell the two apart
// ask managerOf first.
ZaDbContextDataSubManager* storeOf(const ZaDbObject* object, const ZaString& name) {
  ZaDbObjectContextDataManager* mgr = managerOf(object);
  return mgr ? mgr->getSubManager(name) : nullptr;
}

// The object's implementation decides what to take over from data. The previous default may be
// null, and compose passes the same data for both.
void copyFromData(ZaDbObject* object, ZaDbObjectContextData* data, ZaDbObjectContextData* previous) {
  ZaDbSystemInternals::getImpl(object)->copyFromContextData(object, data, previous);
}

}  // namespace zadb_ctxpe

// ZaDbObject must already be registered, because its descriptor is used here. The interface comes
// first as the parent of the other two, and addX comes last since it needs the interface's
// descriptor.
void zaDbRegisterObjectContextPE() {
  ZaDbObjectContextInterface::rxInit();
  ZaDbObjectContextDefaultPE::rxInit();
  ZaDbObjectContextPE::rxInit();
  ZaDbObject::desc()->addX(ZaDbObjectContextInterface::desc(), &zadb_ctxpe::g_defaultPE);
}

// Undoes the registration in reverse, detaching the default extension while the interface
// descriptor still exists. ZaDbObject may already be unregistered by then, hence the test.
void zaDbUnregisterObjectContextPE() {
  if (ZaDbObject::desc()) ZaDbObject::desc()->delX(ZaDbObjectContextInterface::desc());
  ZaDbObjectContextPE::rxUninit();
  ZaDbObjectContextDefaultPE::rxUninit();
  ZaDbObjectContextInterface::rxUninit();
}

// Support means that a store of that name exists now. addContext makes a missing store, so the
// answer can change from false to true.
bool ZaDbObjectContextPE::supportsCollection(const ZaDbObject* object, const ZaString& name) const {
  return zadb_ctxpe::storeOf(object, name) != nullptr;
}

bool ZaDbObjectContextPE::hasContext(const ZaDbObject* object, const ZaDbObjectContext& context) const {
  ZaDbContextDataSubManager* store = zadb_ctxpe::storeOf(object, context.collectionName());
  return store && store->hasContext(context);
}

ZaSmartPtr<ZaDbObjectContextData> ZaDbObjectContextPE::getContextData(const ZaDbObject* object,
                                                                      const ZaDbObjectContext& context) const {
  ZaDbContextDataSubManager* store = zadb_ctxpe::storeOf(object, context.collectionName());
  return store ? store->getContextData(context) : ZaSmartPtr<ZaDbObjectContextData>();
}

ZaSmartPtr<ZaDbObjectContextData> ZaDbObjectContextPE::getDefaultContextData(const ZaDbObject* object,
                                                                             const ZaString& name) const {
  ZaDbContextDataSubManager* store = zadb_ctxpe::storeOf(object, name);
  if (!store) return {};
  if (ZaSmartPtr<ZaDbObjectContextData> found = store->getDefaultContextData()) return found;
  // With no entry flagged as default, the first one stands in for it; null is left for an empty or
  // missing store.
  return store->getDataCount() ? store->entries().front().second : ZaSmartPtr<ZaDbObjectContextData>();
}

// eOk says only that the object has a manager. An unknown collection or context leaves the flags
// as they are and is not reported.
ZaResult ZaDbObjectContextPE::setDefaultContext(ZaDbObject* object, const ZaDbObjectContext& context) const {
  if (!zadb_ctxpe::managerOf(object)) return eNotImplementedYet;
  if (ZaDbContextDataSubManager* store = zadb_ctxpe::storeOf(object, context.collectionName()))
    store->setDefaultContext(context);
  return eOk;
}

ZaResult ZaDbObjectContextPE::addContext(ZaDbObject* object, const ZaDbObjectContext& context) const {
  ZaDbObjectContextDataManager* mgr = zadb_ctxpe::managerOf(object);
  if (!mgr) return eNotImplementedYet;
  ZaDbContextDataSubManager* store = mgr->getSubManager(context.collectionName());
  if (!store) {
    store = new ZaDbContextDataSubManager(context.collectionName());
    // The manager owns the store from here on, and it stays registered even if making the data
    // fails below.
    mgr->addSubManager(store);
  }
  if (store->hasContext(context)) return eOk;
  ZaSmartPtr<ZaDbObjectContextData> current = store->getDefaultContextData();
  // The new data is derived from the current default's context, or from the requested context
  // itself when there is no default. The pointer refers into current, which therefore has to stay
  // alive through the call below.
  const ZaDbObjectContext* from = current ? current->context() : nullptr;
  ZaSmartPtr<ZaDbObjectContextData> made = createContextData(object, context, from ? *from : context);
  if (!made) return eNullObjectPointer;
  // The first entry of a store becomes its default, so that later additions have data to start
  // from.
  if (store->getDataCount() == 0) made->setIsDefault(true);
  object->assertWriteEnabled();
  store->addContextData(made.get());
  // Saving files the new working copy and gives it an id; an object outside a database keeps it in
  // memory only.
  if (object->isDBRO()) mgr->saveToExtensionDictionary(object);
  return eOk;
}

ZaResult ZaDbObjectContextPE::removeContext(ZaDbObject* object, const ZaDbObjectContext& context) const {
  ZaDbContextDataSubManager* store = zadb_ctxpe::storeOf(object, context.collectionName());
  if (!store) return eNotImplementedYet;
  object->assertWriteEnabled();
  // Only annotation scales carry data back into the object, so other collections need no
  // comparison of defaults.
  if (context.collectionName().iCompare(ZaDbFileLiterals::kAnnotationScalesCollection) != 0)
    return store->removeContextData(context);
  // Holding the old default keeps its data alive after the store drops it, so it can still be
  // passed as the previous data.
  ZaSmartPtr<ZaDbObjectContextData> before = store->getDefaultContextData();
  const ZaResult result = store->removeContextData(context);
  ZaSmartPtr<ZaDbObjectContextData> after = store->getDefaultContextData();
  // Removing the default A from A and B makes B the default, and B's data is copied into the
  // object. Removing B leaves A on both sides and copies nothing, and removing the last entry
  // leaves no default to copy from.
  if (result == eOk && after && after.get() != before.get())
    zadb_ctxpe::copyFromData(object, after.get(), before.get());
  return result;
}

void ZaDbObjectContextPE::removeAllContexts(ZaDbObject* object, const ZaString& name) const {
  ZaDbContextDataSubManager* store = zadb_ctxpe::storeOf(object, name);
  if (!store) return;
  ZaDbDatabase* db = object->database();
  ZaSmartPtr<ZaDbAnnotationScale> current = db ? db->getCANNOSCALE() : nullptr;
  ZaSmartPtr<ZaDbObjectContextData> data = current ? getContextData(object, *current) : nullptr;
  // This has to come before the stores are emptied: the object takes on its data for the current
  // annotation scale while that data still exists. Without data for that scale the object stays as
  // it is.
  if (data) zadb_ctxpe::copyFromData(object, data.get(), getDefaultContextData(object, name).get());
  store->removeAllContextData(true);
}

void ZaDbObjectContextPE::compose(ZaDbObject* object) const {
  // A scale an older-version save recorded on the entity's layer first.
  if (auto* entity = dynamic_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(object)))
    entity->restoreAnnotativeLayer(object, true);
  // The store is looked up after the layer step above, so that contexts restored there are
  // counted.
  ZaDbContextDataSubManager* store = zadb_ctxpe::storeOf(object, ZaDbFileLiterals::kAnnotationScalesCollection);
  if (!store || store->getDataCount() == 0) return;
  ZaRxClass* annotativeClass = ZaDbAnnotativeObjectPE::desc();
  ZaRxObjectPtr ext(annotativeClass ? object->queryX(annotativeClass) : nullptr, kZaRxObjAttach);
  if (auto* annotative = dynamic_cast<ZaDbAnnotativeObjectPE*>(ext.get())) annotative->setAnnotative(object, true);
  if (ZaSmartPtr<ZaDbObjectContextData> data = store->getDefaultContextData())
    zadb_ctxpe::copyFromData(object, data.get(), data.get());
}

// The basic test, which derived classes can replace with a stricter one. Null data is a normal
// input and is rejected.
bool ZaDbObjectContextPE::isValidContextData(const ZaDbObject*, const ZaDbObjectContextData* data) const {
  return data && data->context();
}
