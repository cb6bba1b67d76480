// The database's object context manager and its current annotation scale
// (CANNOSCALE): resolved lazily from the saved name, set with its notices
// and undo record, and read through the active viewport of a paper layout.
#include "database/annotation/ZaDbAnnotationScaleReactor.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/layout/ZaDbLayout.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "database/editor/ZaEditorImpl.h"
#include "database/sysvars/ZaDbSysVarDict.h"
#include "database/sysvars/ZaDbSysVarErrors.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"
#include "database/viewport/ZaDbViewport.h"

namespace zadb_canno {

// Keeps one annotation scale per database in two places, the implementation object and the scale
// collection, and storeQuietly is the one step here that writes both. Reading goes from
// getCANNOSCALE to the active viewport's own scale, or to cannoscale(), which resolves and stores
// a scale on first need. Writing goes from the by-name setter through setCANNOSCALE, which picks
// the viewport or the database, to setCannoscale, which sends notices and files undo. That undo
// record is tagged with the number below and holds a name, so replay looks the scale up again.
// Name lookups need the runtime collection filled from the scale list dictionary first.
constexpr std::int16_t kUndoKind = 139;

/// Stores the scale as the database's and the collection's current one,
/// without notices or undo.
void storeQuietly(const ZaDbDatabase* db, const ZaSmartPtr<ZaDbAnnotationScale>& scale) {
  // Takes a const database because the lazy read in cannoscale() also stores its result. A null
  // scale is accepted and leaves the database unresolved, so the next cannoscale() searches again.
  ZaDbDatabaseImpl::getImpl(db)->setCANNOSCALE(scale);
  if (ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(db))
    scales->collectionImpl()->m_current = ZaSmartPtr<ZaDbObjectContext>(scale.get());
}

// A null context, or one of another class, comes out as null, so a failed lookup can be passed
// straight in and tested once afterwards.
ZaSmartPtr<ZaDbAnnotationScale> asScale(const ZaSmartPtr<ZaDbObjectContext>& context) {
  return ZaSmartPtr<ZaDbAnnotationScale>(dynamic_cast<ZaDbAnnotationScale*>(context.get()));
}

/// The name saved in the variable dictionary; empty when there is none.
ZaString savedName(const ZaDbDatabase* db) {
  // Walks from the named objects dictionary to the variable dictionary to the CANNOSCALE entry. A
  // step that does not open or has the wrong class ends in an empty name, which cannoscale()
  // treats as nothing saved.
  ZaSmartPtr<ZaDbObject> obj;
  if (db->getNamedObjectsDictionaryId().openObject(obj, ZaDb::kForRead) != eOk) return {};
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(obj.get());
  ZaSmartPtr<ZaDbObject> varsObj, varObj;
  if (!nod || nod->getAt(ZaDbFileLiterals::kVariableDictionary).openObject(varsObj, ZaDb::kForRead) != eOk) return {};
  ZaSmartPtr<ZaDbDictionary> vars = ZaDbDictionary::cast(varsObj.get());
  if (!vars || vars->getAt(L"CANNOSCALE").openObject(varObj, ZaDb::kForRead) != eOk) return {};
  ZaSmartPtr<ZaDbDictionaryVar> var = ZaDbDictionaryVar::cast(varObj.get());
  return var ? var->value() : ZaString();
}

/// The first context of the collection's iterator; null for none.
ZaSmartPtr<ZaDbAnnotationScale> firstOf(const ZaDbAnnotationScaleCollection* scales) {
  const auto& contexts = scales->collectionImpl()->m_contexts;
  return contexts.empty() ? ZaSmartPtr<ZaDbAnnotationScale>() : asScale(contexts.begin()->second);
}

/// The active viewport of the current layout opened as a viewport; null
/// when it is the overall one or does not open. `overall` tells which.
ZaSmartPtr<ZaDbViewport> activeViewport(ZaDbDatabase* db, ZaDb::OpenMode mode, bool* overall = nullptr) {
  ZaSmartPtr<ZaDbObject> obj;
  if (db->currentLayoutId().openObject(obj, ZaDb::kForRead) != eOk) return {};
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(obj.get());
  if (!layout) return {};
  const ZaDbObjectId active = layout->activeViewportId();
  const std::vector<ZaDbObjectId> viewports = layout->getViewportArray();
  // Written before the viewport is opened, so it is valid even when null is returned further down.
  // It stays untouched when the layout itself does not open, so callers must initialize it. With
  // viewports A, B in the array, active A or a null id gives true and active B gives false.
  if (overall) *overall = active.isNull() || (!viewports.empty() && viewports.front() == active);
  ZaSmartPtr<ZaDbObject> vp;
  if (active.isNull() || active.openObject(vp, mode) != eOk) return {};
  return ZaDbViewport::cast(vp.get());
}

}  // namespace zadb_canno

ZaSmartPtr<ZaDbAnnotationScale> ZaDbDatabaseImpl::getCANNOSCALE() const {
  // The unchecked cast relies on the slot holding nothing but annotation scales; the setter below
  // accepts no other type.
  return ZaSmartPtr<ZaDbAnnotationScale>(static_cast<ZaDbAnnotationScale*>(m_cannoscale.get()));
}
void ZaDbDatabaseImpl::setCANNOSCALE(const ZaSmartPtr<ZaDbAnnotationScale>& scale) {
  m_cannoscale = ZaSmartPtr<ZaRxObject>(scale.get());
}

ZaDbObjectContextManager* ZaDbDatabase::objectContextManager() const {
  ZaSmartPtr<ZaRxObject>& slot = m_pImpl->m_objectContextManager;
  if (slot) return static_cast<ZaDbObjectContextManager*>(slot.get());
  ZaSmartPtr<ZaDbObjectContextManager> manager = ZaRxObjectImpl<ZaDbObjectContextManager>::createObject();
  // The slot is filled before the collections are made, so a call that comes back here during
  // their setup gets this manager instead of building a second one. The slot also keeps the
  // manager alive behind the raw pointer returned.
  slot = ZaSmartPtr<ZaRxObject>(manager.get());
  auto* self = const_cast<ZaDbDatabase*>(this);
  ZaSmartPtr<ZaDbAnnotationScaleCollection> scales = ZaRxObjectImpl<ZaDbAnnotationScaleCollection>::createObject();
  ZaSmartPtr<ZaDbAnnotationScaleCollection> views(
      ZaRxObjectImpl<ZaDbAnnotationScaleViewCollection>::createObject().get());
  // Both collections get their database before they are registered, so nobody can fetch one from
  // the manager without it.
  scales->collectionImpl()->m_database = self;
  views->collectionImpl()->m_database = self;
  manager->registerContextCollection(ZaDbFileLiterals::kAnnotationScalesCollection, scales.get());
  manager->registerContextCollection(ZaDbFileLiterals::kAnnotationScaleViewCollection, views.get());
  return manager.get();
}

ZaSmartPtr<ZaDbAnnotationScale> ZaDbDatabase::cannoscale() const {
  if (ZaSmartPtr<ZaDbAnnotationScale> stored = m_pImpl->getCANNOSCALE()) return stored;
  auto* self = const_cast<ZaDbDatabase*>(this);
  zadbInitializeRuntimeAnnotationCollection(self->getScaleListDictionaryId(true));
  // Checked again because filling the runtime collection may itself have set the current scale,
  // which then wins over the saved name.
  if (ZaSmartPtr<ZaDbAnnotationScale> stored = m_pImpl->getCANNOSCALE()) return stored;
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(this);
  const ZaString saved = zadb_canno::savedName(this);
  ZaSmartPtr<ZaDbAnnotationScale> result;
  // Candidates are tried in order: the saved name, then "1:1", then the first context. If "1:20"
  // is saved but not in the collection, the result is "1:1" when that exists.
  if (!saved.isEmpty()) result = zadb_canno::asScale(scales->getContext(saved));
  if (!result) result = zadb_canno::asScale(scales->getContext(L"1:1"));
  if (!result) result = zadb_canno::firstOf(scales);
  zadb_canno::storeQuietly(this, result);
  return result;
}

void ZaDbDatabase::setCannoscale(ZaDbAnnotationScale* scale) {
  zadbInitializeRuntimeAnnotationCollection(getScaleListDictionaryId(true));
  // Read from the implementation, not through cannoscale(), so a scale not yet resolved counts as
  // none and is recorded for undo as an empty name.
  const ZaSmartPtr<ZaDbAnnotationScale> old = m_pImpl->getCANNOSCALE();
  const ZaString oldName = old ? old->getName() : ZaString();
  const ZaSmartPtr<ZaDbAnnotationScale> next(scale);
  // Same name means no change for listeners or undo, yet the object is still stored because it may
  // be a different instance. Clearing with null does not take this shortcut.
  if (scale && old && scale->getName() == oldName) return zadb_canno::storeQuietly(this, next);
  const ZaString name(L"CANNOSCALE");
  m_pImpl->fire_headerSysVarWillChange(this, name);
  m_pImpl->fire_headerSysVar_CANNOSCALE_WillChange(this);
  zaDbFireEditorSysVarWillChange(this, name);
  assertWriteEnabled(false, true);
  if (ZaDbDwgFiler* filer = undoFiler()) {
    // The order is class, kind, name. Going from "1:1" to "1:50" files 139 and "1:1";
    // zaDbApplyCannoscaleUndo reads only the name, so the first two must be consumed before it
    // runs.
    zaDbWrUndoClass(filer, ZaDbDatabase::desc());
    filer->wrInt16(zadb_canno::kUndoKind);
    filer->wrString(oldName);
  }
  zadb_canno::storeQuietly(this, next);
  if (ZaDbAnnotationScaleReactorMgr* manager = zadbGetAnnotationScaleReactorMgr())
    manager->fire_AnnotationScaleChanged(this, nullptr, scale, old.isNull());
  m_pImpl->fire_headerSysVarChanged(this, name);
  m_pImpl->fire_headerSysVar_CANNOSCALE_Changed(this);
  zaDbFireEditorSysVarChanged(this, name);
}

ZaSmartPtr<ZaDbAnnotationScale> ZaDbDatabase::getCANNOSCALE() const {
  // In model space mode the database's scale applies; otherwise the active viewport is asked
  // first.
  if (getTILEMODE()) return cannoscale();
  auto* self = const_cast<ZaDbDatabase*>(this);
  ZaSmartPtr<ZaDbViewport> vp = zadb_canno::activeViewport(self, ZaDb::kForRead);
  if (!vp) return cannoscale();
  ZaSmartPtr<ZaDbAnnotationScale> own = vp->annotationScale();
  // A temporary scale is not reported; the search below replaces it with an entry of the scale
  // list.
  if (own && !own->getIsTemporaryScale()) return own;
  const ZaDbObjectId listId = self->getScaleListDictionaryId(true);
  zadbInitializeRuntimeAnnotationCollection(listId);
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(this);
  ZaSmartPtr<ZaDbObject> listObj = listId.safeOpenObject();
  ZaSmartPtr<ZaDbDictionary> list = ZaDbDictionary::cast(listObj.get());
  ZaSmartPtr<ZaDbDictionaryIterator> it = list ? list->newIterator(ZaRx::kDictIdOrder) : nullptr;
  ZaSmartPtr<ZaDbObject> first;
  // The first entry in the iterator's id order supplies a name, which is then looked up in the
  // runtime collection. If that lookup misses, null is returned; firstOf serves only when no scale
  // entry could be opened.
  if (it && !it->done() && it->objectId().openObject(first, ZaDb::kForRead) == eOk)
    if (ZaSmartPtr<ZaDbScale> entry = ZaDbScale::cast(first.get()))
      return zadb_canno::asScale(scales->getContext(entry->scaleName()));
  return zadb_canno::firstOf(scales);
}

void ZaDbDatabase::setCANNOSCALE(ZaSmartPtr<ZaDbAnnotationScale> scale) {
  // While the database is loading, the value goes straight to the database, without opening a
  // layout or viewport.
  if (getTILEMODE() || m_pImpl->isDatabaseLoading()) return setCannoscale(scale.get());
  bool overall = false;
  ZaSmartPtr<ZaDbViewport> vp = zadb_canno::activeViewport(this, ZaDb::kForWrite, &overall);
  // The overall viewport takes no scale of its own here. As a null active id also counts as
  // overall, the fallback below is reached only when the layout or the viewport does not open as
  // such.
  if (overall) throw ZaError_InvalidSysvarValue(L"CANNOSCALE");
  if (!vp) return setCannoscale(scale.get());
  vp->setAnnotationScale(scale.get());
}

/// The replay of undo record 139: the recorded scale by name.
void zaDbApplyCannoscaleUndo(ZaDbDatabase* db, ZaDbDwgFiler* filer) {
  const ZaString name = filer->rdString();
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(db);
  // An empty name means no scale was stored before the change, and gives null just as a name no
  // longer in the collection does.
  ZaSmartPtr<ZaDbAnnotationScale> scale =
      scales && !name.isEmpty() ? zadb_canno::asScale(scales->getContext(name)) : nullptr;
  db->setCANNOSCALE(scale);
}

// ----- CANNOSCALE by name -----

ZaSmartPtr<ZaResBuf> zaDbGetFn_CANNOSCALE(const ZaDbDatabase* db) {
  if (!db) return {};
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(5000);
  ZaSmartPtr<ZaDbAnnotationScale> scale = db->getCANNOSCALE();
  // Without a scale the buffer holds an empty string; a null buffer is returned only for a null
  // database.
  ZaString_to_resbuf(scale ? scale->getName() : ZaString(), rb.get());
  return rb;
}

void zaDbSetFn_CANNOSCALE(ZaDbDatabase* db, const ZaResBuf* rb) {
  if (!db) return;
  // Must come before the lookup, or names from the scale list dictionary might not be found and
  // would be refused as invalid.
  zadbInitializeRuntimeAnnotationCollection(db->getScaleListDictionaryId(true));
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(db);
  ZaSmartPtr<ZaDbObjectContext> context = scales ? scales->getContext(rb->getString()) : nullptr;
  if (!context) throw ZaError_InvalidSysvarValue(L"CANNOSCALE");
  ZaSmartPtr<ZaDbAnnotationScale> scale = ZaDbAnnotationScale::cast(context.get());
  if (!scale) throw ZaError_NotThatKindOfClass(context->isA(), ZaDbAnnotationScale::desc());
  db->setCANNOSCALE(scale);
}

ZaSmartPtr<ZaResBuf> zaDbGetQVar_CANNOSCALEVALUE(const ZaDbDatabase* db) {
  // Stays 1.0 when there is no current scale.
  double value = 1.0;
  if (ZaSmartPtr<ZaDbAnnotationScale> scale = db->getCANNOSCALE()) scale->getScale(value);
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb();
  double_to_resbuf(value, rb.get());
  return rb;
}
