// The run-time annotation scales: both context collections filled from the
// scale list, renames, the unit scale, and the name rules of cloned
// entries.
#include "database/annotation/ZaDbScaleRuntime.h"

#include <cmath>
#include <cwctype>

#include "runtime/rx/RxDynamicLinker.h"
#include "database/root/ZaAuditInfo.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/filing/ZaDbIOModule.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/annotation/ZaDbScale.h"
#include "runtime/rx/ZaError.h"

namespace zadb_scalert {

/// A new context of the collection's kind carrying the entry's record.
ZaSmartPtr<ZaDbAnnotationScale> contextFor(const ZaDbAnnotationScaleCollection* collection,
                                           const ZaDbScale* entry) {
  // The collection's dynamic type decides the class of the context, so one entry yields a plain
  // context in one collection and a view context in the other.
  const bool view = dynamic_cast<const ZaDbAnnotationScaleViewCollection*>(collection) != nullptr;
  ZaSmartPtr<ZaDbAnnotationScale> context =
      view ? ZaSmartPtr<ZaDbAnnotationScale>(ZaRxObjectImpl<ZaDbAnnotationScaleView>::createObject().get())
           : ZaRxObjectImpl<ZaDbAnnotationScale>::createObject();
  ZaDbAnnotationScaleImpl& r = context->record();
  r.m_name = entry->scaleName();
  r.m_paperUnits = entry->paperUnits();
  r.m_drawingUnits = entry->drawingUnits();
  r.m_isUnitScale = entry->isUnitScale();
  r.m_isTemporary = entry->isTemporaryScale();
  // The id links the context back to its entry; renaming and setting the unit scale both open the
  // entry through it.
  r.m_scaleId = entry->objectId();
  return context;
}

/// Stores a context for the entry unless the collection holds its name.
void addInternal(ZaDbAnnotationScaleCollection* collection, const ZaDbScale* entry) {
  // The first entry with a given name wins, and a later one with the same name leaves the stored
  // context untouched. A null collection is skipped, so callers need not test for one.
  if (!collection || collection->hasContext(entry->scaleName())) return;
  collection->storeContext(contextFor(collection, entry).get());
}

// The cast is unchecked, so the name must be that of a collection of annotation scales. Without a
// database the result is null.
ZaDbAnnotationScaleCollection* collectionOf(const ZaDbDatabase* db, const wchar_t* name) {
  if (!db) return nullptr;
  return static_cast<ZaDbAnnotationScaleCollection*>(db->objectContextManager()->contextCollection(name));
}

// Compares paper and drawing units one by one, not their ratio, so 1:2 and 2:4 count as different
// scales. A null context, or one that is no annotation scale, never matches.
bool sameUnits(const ZaDbObjectContext* context, double paper, double drawing) {
  const auto* scale = dynamic_cast<const ZaDbAnnotationScale*>(context);
  return scale && std::fabs(scale->getPaperUnits() - paper) <= 1e-10 &&
         std::fabs(scale->getDrawingUnits() - drawing) <= 1e-10;
}

/// The name of the class the proxy stands for, as the I/O module keeps
/// it; the object's own class name from a module that keeps none.
ZaString originalClassName(const ZaDbObject* proxy) {
  ZaRxModulePtr module = zarxLoadApp(L"KV_DbIO");
  auto* io = dynamic_cast<ZaDbIOModule*>(module.get());
  const ZaString name = io ? io->ProxyOriginalClassName(proxy) : ZaString();
  return name.isEmpty() ? proxy->isA()->name() : name;
}

/// Erases the proxy once the module lets the proxies of its class go.
void eraseProxy(ZaDbObject* proxy) {
  ZaRxModulePtr module = zarxLoadApp(L"KV_DbIO");
  if (auto* io = dynamic_cast<ZaDbIOModule*>(module.get())) io->AllowProxyErase(proxy);
  proxy->erase(true);
}

/// A scale list entry that stays a proxy is removed, counted and reported
/// to the read's recovery information; a read without one needs recovery.
void removeProxyEntry(const ZaDbObjectId& id) {
  ZaDbDatabase* db = id.database();
  ZaAuditInfo* audit = db ? ZaDbDatabaseImpl::getImpl(db)->recoverInfo() : nullptr;
  if (!audit) throw ZaError(eDwgNeedsRecovery);
  ZaSmartPtr<ZaDbObject> proxy;
  // An entry that cannot be opened for writing is left alone and is not counted as an error.
  if (id.openObject(proxy, ZaDb::kForWrite) != eOk) return;
  audit->errorsFound(1);
  audit->errorsFixed(1);
  ZaString text;
  text.format(L"Invalid use of entity %ls", originalClassName(proxy.get()).c_str());
  audit->printError(proxy.get(), text, L"Removed", ZaString());
  eraseProxy(proxy.get());
}

/// The scale entry of `id`; a proxy entry is recreated as the object it
/// stands for first, and removed when it stays something else. Null for
/// anything but a scale entry.
ZaSmartPtr<ZaDbScale> entryAt(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> item;
  if (id.openObject(item, ZaDb::kForRead) != eOk) return {};
  if (ZaSmartPtr<ZaDbScale> entry = ZaDbScale::cast(item.get())) return entry;
  if (!ZaDbSystemInternals::getImpl(item.get())->hasFlag(ZaDbObjectImpl::kProxy)) return {};
  // The read access is given up first, so that this function does not hold the object open while
  // it is being recreated.
  item.release();
  // A proxy that cannot go back to its class stays as it is.
  static_cast<void>(zadbResurrectMeNow(id));
  // Opened again through the id, because the pointer taken before the recreation has been
  // released.
  if (id.openObject(item, ZaDb::kForRead) != eOk) return {};
  if (ZaSmartPtr<ZaDbScale> entry = ZaDbScale::cast(item.get())) return entry;
  // Released before removeProxyEntry opens the same id for writing.
  item.release();
  removeProxyEntry(id);
  return {};
}

}  // namespace zadb_scalert

ZaDbAnnotationScaleCollection* zadbAnnotationScales(const ZaDbDatabase* db) {
  return zadb_scalert::collectionOf(db, ZaDbFileLiterals::kAnnotationScalesCollection);
}
ZaDbAnnotationScaleCollection* zadbAnnotationScaleViews(const ZaDbDatabase* db) {
  return zadb_scalert::collectionOf(db, ZaDbFileLiterals::kAnnotationScaleViewCollection);
}

void zadbInitializeRuntimeAnnotationCollection(const ZaDbObjectId& scaleListId) {
  ZaDbDatabase* db = scaleListId.database();
  if (!scaleListId.isValid() || !db) return;
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(db);
  // Fills an empty collection only, so a second call after a successful fill changes nothing.
  if (!scales || !scales->collectionImpl()->m_contexts.empty()) return;
  ZaSmartPtr<ZaDbObject> obj;
  if (scaleListId.openObject(obj, ZaDb::kForRead) != eOk) return;
  ZaSmartPtr<ZaDbDictionary> list = ZaDbDictionary::cast(obj.get());
  if (!list) return;
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = list->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    // The entry may be recreated or removed in this call; a null result just moves on to the next
    // one.
    ZaSmartPtr<ZaDbScale> entry = zadb_scalert::entryAt(it->objectId());
    if (!entry) continue;
    zadb_scalert::addInternal(scales, entry.get());
    zadb_scalert::addInternal(zadbAnnotationScaleViews(db), entry.get());
  }
  // The count is read while the list is still open. Both pointers to it are then released, so the
  // list is not held from here when an empty one is passed on to zadbInitializeAnnotationScales.
  const bool empty = list->numEntries() == 0;
  list.release();
  obj.release();
  if (empty) zadbInitializeAnnotationScales(db);
}

void zadbAddRuntimeScale(ZaDbAnnotationScaleCollection* collection, const ZaDbObjectId& entryId) {
  ZaSmartPtr<ZaDbObject> obj = entryId.safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbScale> entry = ZaDbScale::cast(obj.get());
  if (!entry) throw ZaError_NotThatKindOfClass(obj->isA(), ZaDbScale::desc());
  zadb_scalert::addInternal(collection, entry.get());
}

// Renames the list entry first and then files its context under the new name. The checks run
// before any change, so an empty name, a taken new name or an unknown old one returns an error
// with nothing altered. Only the collection passed in is re-keyed here.
ZaResult zadbChangeNameRuntimeScale(ZaDbAnnotationScaleCollection* collection, const ZaString& oldName,
                                    const ZaString& newName) {
  if (!collection || oldName.isEmpty() || newName.isEmpty()) return eInvalidInput;
  if (collection->hasContext(newName)) return eDuplicateKey;
  ZaSmartPtr<ZaDbObjectContext> context = collection->getContext(oldName);
  if (!context) return eKeyNotFound;
  ZaSmartPtr<ZaDbAnnotationScale> scale(dynamic_cast<ZaDbAnnotationScale*>(context.get()));
  if (!scale || !scale->record().m_scaleId.isValid()) return eNullObjectId;
  {
    // The inner scope closes the entry before the collection is changed.
    ZaSmartPtr<ZaDbObject> obj = scale->record().m_scaleId.safeOpenObject(ZaDb::kForWrite);
    ZaSmartPtr<ZaDbScale> entry = ZaDbScale::cast(obj.get());
    if (!entry) return eNullObjectId;
    entry->setScaleName(newName);
  }
  // The contexts are keyed by name, so the old key has to go before the context is stored again.
  // The smart pointers above keep the context alive while it is out of the map.
  collection->collectionImpl()->m_contexts.erase(std::wstring(oldName.c_str()));
  scale->record().m_name = newName;
  collection->storeContext(scale.get());
  return eOk;
}

void zadbAddUnitScale(ZaDbAnnotationScaleCollection* collection, ZaDbAnnotationScale* scale) {
  ZaDbDatabase* db = collection ? collection->collectionImpl()->m_database : nullptr;
  if (!db || !scale) return;
  ZaSmartPtr<ZaDbObject> listObj = db->getScaleListDictionaryId(true).safeOpenObject();
  ZaSmartPtr<ZaDbDictionary> list = ZaDbDictionary::cast(listObj.get());
  if (!list) return;
  // Clears the flag on each entry that opens for writing before the new unit scale is set, so that
  // two entries do not carry it side by side.
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = list->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    ZaSmartPtr<ZaDbObject> item;
    if (it->objectId().openObject(item, ZaDb::kForWrite) != eOk) continue;
    if (ZaSmartPtr<ZaDbScale> entry = ZaDbScale::cast(item.get())) entry->setIsUnitScale(false);
  }
  list.release();
  listObj.release();
  // Set before addContext, so the context already carries the flag when it is handed over.
  scale->record().m_isUnitScale = true;
  // A context without an entry id has no list entry to flag, so the work ends here.
  if (collection->addContext(scale) != eOk || scale->record().m_scaleId.isNull()) return;
  ZaSmartPtr<ZaDbObject> obj = scale->record().m_scaleId.safeOpenObject(ZaDb::kForWrite);
  if (ZaSmartPtr<ZaDbScale> entry = ZaDbScale::cast(obj.get())) entry->setIsUnitScale(true);
}

// Strips one number in parentheses and then one _XREF suffix in any letter case: "1:2_XREF(3)"
// becomes "1:2_XREF" and then "1:2". A number alone goes too, so "1:2(3)" gives "1:2", while
// "1:2_2" stays as it is.
ZaString zadbReduceScaleName(const ZaString& name) {
  std::wstring text(name.c_str());
  if (!text.empty() && text.back() == L')') {
    // Walks back from the closing parenthesis to the first digit of the number. For "1:2_XREF(3)"
    // it starts at 10 and stops at 9, with the opening parenthesis at 8.
    std::size_t at = text.size() - 1;
    while (at > 1 && std::iswdigit(text[at - 1])) --at;
    const bool digits = at < text.size() - 1;
    // Parentheses around anything but digits leave the whole name unchanged, as does a name such
    // as "(3)" with nothing before the parenthesis.
    if (!digits || at < 2 || text[at - 1] != L'(') return name;
    text.resize(at - 1);
  }
  static const std::wstring kXref = L"_XREF";
  if (text.size() >= kXref.size() &&
      ZaString(text.substr(text.size() - kXref.size()).c_str()).iCompare(kXref.c_str()) == 0)
    text.resize(text.size() - kXref.size());
  return ZaString(text.c_str());
}

// Returns either an entry with equal units or, with entry left at 0, a name the collection does
// not hold. For "1:2" a plain clone tries "1:2", "1:2_1", "1:2_2" and so on; an xref clone tries
// "1:2", then "1:2_XREF", "1:2_XREF(2)", "1:2_XREF(3)". The collection must not be null.
ZaDbScaleMatch zadbMatchScale(const ZaString& reducedName, bool xrefClone,
                              const ZaDbAnnotationScaleCollection* collection, double paperUnits,
                              double drawingUnits) {
  ZaDbScaleMatch match{0, reducedName};
  int counter = 1;
  if (xrefClone) {
    match.freeName.format(L"%ls_XREF", reducedName.c_str());
    // The plain name is tested for a match only. If its units differ, or it is not there at all,
    // an xref clone still gets a suffixed name.
    ZaSmartPtr<ZaDbObjectContext> same = collection->getContext(reducedName);
    if (same && zadb_scalert::sameUnits(same.get(), paperUnits, drawingUnits)) {
      match.entry = same->uniqueIdentifier();
      return match;
    }
    counter = 2;
  }
  for (;;) {
    ZaSmartPtr<ZaDbObjectContext> found = collection->getContext(match.freeName);
    if (!found) return match;
    // The next candidate is formed before the units of the found context are compared, so on a
    // match freeName is already one step past the matching name. Use it only when entry is 0, as
    // appendToOwner does.
    match.freeName.format(xrefClone ? L"%ls_XREF(%d)" : L"%ls_%d", reducedName.c_str(), counter++);
    if (zadb_scalert::sameUnits(found.get(), paperUnits, drawingUnits)) {
      match.entry = found->uniqueIdentifier();
      return match;
    }
  }
}
