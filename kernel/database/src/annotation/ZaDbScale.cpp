// Scale list entries: registration, accessors, DWG and DXF filing, the
// free-name search, what older file versions keep of them, and the default
// scale lists.
#include "database/annotation/ZaDbScale.h"

#include <cmath>
#include <utility>

#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "runtime/rx/ZaError.h"
#include "database/filing/ZaDbObjectToProxy.h"


namespace {
// Null until rxInit has run. desc() and isA() both return it, so class tests and casts on scales
// depend on that registration.
ZaRxClass* g_pZaDbScaleDesc = nullptr;
}  // namespace

ZaRxClass* ZaDbScale::desc() { return g_pZaDbScaleDesc; }
ZaRxClass* ZaDbScale::isA() const { return g_pZaDbScaleDesc; }
ZaRxObject* ZaDbScale::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  // The scale's own class is tried first, and the parent class continues the search.
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbScaleDesc)) return found;
  return ZaDbObject::queryX(c);
}
ZaSmartPtr<ZaDbScale> ZaDbScale::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbScale>();
  // queryX returns a reference of its own, which the attach flag hands to the smart pointer
  // without counting it again.
  return ZaSmartPtr<ZaDbScale>(static_cast<ZaDbScale*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbScale> ZaDbScale::createObject() { return ZaSmartPtr<ZaDbScale>(::zaRxCreateFrom(desc())); }
ZaRxObjectPtr ZaDbScale::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbScale, kZaRxObjAttach); }
void ZaDbScale::rxInit() { rxInit(nullptr); }
void ZaDbScale::rxUninit() { ::zaRxUninitClass(g_pZaDbScaleDesc); }
void ZaDbScale::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // A second registration without an rxUninit in between is an error, and the existing descriptor
  // is left as it is.
  if (g_pZaDbScaleDesc) throw ZaError(eExtendedError);
  g_pZaDbScaleDesc = newZaRxClass(ZaDbFileLiterals::kScaleClassName, ZaDbObject::desc(), &pseudoConstructor,
                                  ZaDb::kDHL_1021, 1, 1153, ZaDbFileLiterals::kScaleDxfName,
                                  ZaDbFileLiterals::kObjectDbxClasses, appNameChangeFunc, 384);
}

// Paper units divided by drawing units: 1 to 48 gives about 0.0208. A drawing unit count within
// 1e-10 of zero gives 0.0 and so avoids the division.
double ZaDbAnnotationScaleImpl::scale() const {
  return std::fabs(m_drawingUnits) <= 1e-10 ? 0.0 : m_paperUnits / m_drawingUnits;
}

ZaString ZaDbScale::scaleName() const { return assertReadEnabled(), scaleImpl()->m_scale.m_name; }
namespace zadb_scale {
// Declared ahead of its definition because subErase needs it to bring contexts back.
void addContext(ZaDbAnnotationScaleCollection* coll, const ZaDbScale* entry);
}  // namespace zadb_scale

// Renames the entry and, when it is in a database, moves its contexts to the new key in both
// collections, which are keyed by scale name. An entry outside a database only has its name
// changed.
void ZaDbScale::setScaleName(const ZaString& name) {
  ZaString& current = scaleImpl()->m_scale.m_name;
  // An unchanged name returns early and leaves no undo record.
  if (name == current) return;
  if (ZaDbDatabase* db = database()) {
    // The first argument is false here, unlike in the other setters, and this method writes an
    // undo record of its own just below.
    assertWriteEnabled(false, true);
    if (ZaDbDwgFiler* filer = undoFiler()) {
      // The record is the class, the code 0 and the old name, in the order applyPartialUndo
      // expects.
      zaDbWrUndoClass(filer, ZaDbScale::desc());
      filer->wrInt16(0);
      filer->wrString(current);
    }
    for (ZaDbAnnotationScaleCollection* coll : {zadbAnnotationScales(db), zadbAnnotationScaleViews(db)}) {
      auto& contexts = coll->collectionImpl()->m_contexts;
      auto found = contexts.find(std::wstring(current.c_str()));
      if (found == contexts.end()) continue;
      // This reference keeps the context alive between erasing the old key and storing it under
      // the new one.
      ZaSmartPtr<ZaDbObjectContext> moved = found->second;
      contexts.erase(found);
      contexts[std::wstring(name.c_str())] = moved;
    }
  }
  // The name is assigned last because current refers to the stored name itself, and the undo
  // record and the map lookups above need the old value.
  current = name;
}

void ZaDbScale::applyPartialUndo(ZaDbDwgFiler* filer, ZaRxClass* cls) {
  if (cls != desc()) return ZaDbObject::applyPartialUndo(filer, cls);
  // Code 0 marks a name change. Going through setScaleName moves the contexts back to the old key
  // as well; other codes are ignored.
  if (filer->rdInt16() == 0) setScaleName(filer->rdString());
}

// Keeps both collections in step with the entry: erasing removes its contexts by name, and
// unerasing builds new ones from the entry's record. Entries outside a database have no contexts
// to update.
ZaResult ZaDbScale::subErase(bool erasing) {
  ZaDbDatabase* db = database();
  if (!db) return ZaDbObject::subErase(erasing);
  const ZaString name = scaleImpl()->m_scale.m_name;
  for (ZaDbAnnotationScaleCollection* coll : {zadbAnnotationScales(db), zadbAnnotationScaleViews(db)}) {
    ZaDbAnnotationScaleCollectionImpl* impl = coll->collectionImpl();
    if (erasing) {
      impl->m_contexts.erase(std::wstring(name.c_str()));
      // The current context is matched by the entry's id, not by name. If it belongs to the erased
      // entry, the database's annotation scale takes its place, so the collection does not go on
      // pointing at a removed scale.
      const bool bound = impl->m_current &&
                         impl->m_current->uniqueIdentifier() == reinterpret_cast<std::intptr_t>(static_cast<ZaDbStub*>(objectId()));
      if (bound) impl->m_current = ZaSmartPtr<ZaDbObjectContext>(db->cannoscale().get());
    } else {
      zadb_scale::addContext(coll, this);
    }
  }
  return ZaDbObject::subErase(erasing);
}
double ZaDbScale::paperUnits() const { return assertReadEnabled(), scaleImpl()->m_scale.m_paperUnits; }
// Changes the entry's own record only; unlike setScaleName, this does not touch the collections.
void ZaDbScale::setPaperUnits(double u) { assertWriteEnabled(true, true), scaleImpl()->m_scale.m_paperUnits = u; }
double ZaDbScale::drawingUnits() const { return assertReadEnabled(), scaleImpl()->m_scale.m_drawingUnits; }
void ZaDbScale::setDrawingUnits(double u) { assertWriteEnabled(true, true), scaleImpl()->m_scale.m_drawingUnits = u; }
bool ZaDbScale::isUnitScale() const { return assertReadEnabled(), scaleImpl()->m_scale.m_isUnitScale; }
void ZaDbScale::setIsUnitScale(bool v) { assertWriteEnabled(true, true), scaleImpl()->m_scale.m_isUnitScale = v; }
bool ZaDbScale::isTemporaryScale() const { return assertReadEnabled(), scaleImpl()->m_scale.m_isTemporary; }
void ZaDbScale::setIsTemporaryScale(bool v) { assertWriteEnabled(true, true), scaleImpl()->m_scale.m_isTemporary = v; }
double ZaDbScale::scale() const { return assertReadEnabled(), scaleImpl()->m_scale.scale(); }

// Sets the name without an open check, an undo record or any change to the collections' keys, so a
// caller that needs those has to see to them itself.
void zadbSetScaleNameOnly(ZaDbScale* scale, const ZaString& name) {
  ZaDbScaleImpl* impl = static_cast<ZaDbScaleImpl*>(ZaDbSystemInternals::getImpl(scale));
  if (impl->m_scale.m_name != name) impl->m_scale.m_name = name;
}

// ----- Filing -----

ZaResult ZaDbScale::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaDbObject::dwgOutFields(filer);
  ZaDbDwgOutVisitor v(filer);
  // The hook field is the temporary flag. It is written as 0 whatever its value in memory, so a
  // temporary scale comes back from a file as an ordinary one.
  v.onHook = [filer](const ZaDbFieldDecl&) { filer->wrInt16(0); };
  // One field list drives all four filing methods, which keeps the order of reading and writing
  // the same. A change to that list therefore affects DWG and DXF alike.
  ZaDbScaleImpl::fields(std::as_const(*scaleImpl()), v);
  return eOk;
}

ZaResult ZaDbScale::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbScaleImpl* impl = scaleImpl();
  ZaDbDwgInVisitor v(filer);
  // Only the value 1 makes the entry temporary; other values read as false.
  v.onHook = [filer, impl](const ZaDbFieldDecl&) { impl->m_scale.m_isTemporary = filer->rdInt16() == 1; };
  ZaDbScaleImpl::fields(*impl, v);
  return eOk;
}

ZaResult ZaDbScale::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  filer->wrSubclassMarker(ZaDbFileLiterals::kScaleClassName);
  ZaDbDxfOutVisitor v(filer, true);
  // As in DWG, the temporary flag goes out as 0, here under the field's own group code.
  v.onHook = [filer](const ZaDbFieldDecl& f) { filer->wrInt16(f.dxfCode, 0); };
  ZaDbScaleImpl::fields(std::as_const(*scaleImpl()), v);
  return eOk;
}

ZaResult ZaDbScale::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  // Without the subclass marker the fields keep their present values, and this is not treated as
  // an error.
  if (!filer->atSubclassData(ZaDbFileLiterals::kScaleClassName)) return eOk;
  ZaDbScaleImpl* impl = scaleImpl();
  zaDbDxfInFields(filer, [impl](ZaDbDxfInVisitor& v) { ZaDbScaleImpl::fields(*impl, v); }, true);
  return eOk;
}

// R13 and R14 files with round-trip data keep the entry as it is (DWG) or as
// a proxy (DXF); other files before R2000 lose it.
void ZaDbScaleImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbObjectImpl::decomposeForSave(object, saveType, version);
  // Versions after R14 keep the entry unchanged.
  if (version > ZaDb::kDHL_1014) return;
  bool keep = false;
  // Only R13 and R14 ask the host's round-trip setting. For older versions, and when there is no
  // database or suitable host services object, keep stays false and the entry is erased.
  if (version >= ZaDb::kDHL_1012) {
    ZaDbDatabase* db = database();
    auto* services = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
    keep = services && services->getSAVEROUNDTRIP();
  }
  if (!keep)
    object->erase(true);
  else if (saveType != ZaDb::kDwg)
    zadbSaveAsProxy(object, saveType, version);
}

// ----- The scale list -----

namespace zadb_scale {

/// The names of the scale list's entries, in entry order.
std::vector<ZaString> entryNames(ZaDbDatabase* db) {
  std::vector<ZaString> names;
  const ZaSmartPtr<ZaDbObject> listObj = db->getScaleListDictionaryId(true).safeOpenObject();
  ZaSmartPtr<ZaDbDictionary> list = ZaDbDictionary::cast(listObj.get());
  if (!list) return names;
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = list->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    ZaSmartPtr<ZaDbObject> obj = it->objectId().safeOpenObject(ZaDb::kForRead);
    ZaSmartPtr<ZaDbScale> scale = ZaDbScale::cast(obj.get());
    // A foreign object in the list stops the search with an exception, because a name list with
    // gaps could report a used name as free.
    if (!scale) throw ZaError_NotThatKindOfClass(obj ? obj->isA() : nullptr, ZaDbScale::desc());
    names.push_back(scale->scaleName());
  }
  return names;
}

bool contains(const std::vector<ZaString>& names, const ZaString& name) {
  for (const ZaString& n : names)
    if (n == name) return true;
  return false;
}

}  // namespace zadb_scale

// Tells whether the name is in use and, if newName is given, stores a free name there. The result
// refers to the name asked about, not to the one found. With "A" and "A_1" in use, asking for "A"
// returns true and gives "A_2", or "A(1)" in the parenthesised form.
bool ZaDbScale::nameExists(const ZaString& name, bool parenthesised, ZaString* newName, ZaDbDatabase* db) {
  // An empty list is filled with the default scales first, so their names count as taken. This
  // means that a query can write to the database.
  zadbInitializeAnnotationScales(db);
  const std::vector<ZaString> names = zadb_scale::entryNames(db);
  const bool taken = zadb_scale::contains(names, name);
  if (!newName) return taken;
  *newName = name;
  // Each try is built from the original name and not from the previous try, so suffixes do not
  // pile up. A name that is free at the start is kept without a suffix.
  for (int counter = 1; zadb_scale::contains(names, *newName); ++counter)
    newName->format(parenthesised ? L"%ls(%d)" : L"%ls_%d", name.c_str(), counter);
  return taken;
}

namespace zadb_scale {
/// A new context of the collection's kind with the entry's record, stored
/// under its name.
void addContext(ZaDbAnnotationScaleCollection* coll, const ZaDbScale* entry) {
  // The context's class has to suit the collection, so the view collection gets view contexts and
  // the other one plain contexts.
  const bool view = dynamic_cast<ZaDbAnnotationScaleViewCollection*>(coll) != nullptr;
  ZaSmartPtr<ZaDbAnnotationScale> context =
      view ? ZaSmartPtr<ZaDbAnnotationScale>(ZaRxObjectImpl<ZaDbAnnotationScaleView>::createObject().get())
           : ZaRxObjectImpl<ZaDbAnnotationScale>::createObject();
  context->record() = static_cast<const ZaDbScaleImpl*>(ZaDbSystemInternals::getImpl(entry))->m_scale;
  // The copied record is tied to its entry by id, which has to be set after the copy because the
  // assignment above overwrites the whole record.
  context->record().m_scaleId = entry->objectId();
  coll->storeContext(context.get());
}

/// The contexts of a new default entry in both collections (replacing a
/// context of the same name); the first becomes CANNOSCALE quietly.
void addDefaultContexts(ZaDbDatabase* db, const ZaDbScale* entry, bool first) {
  ZaSmartPtr<ZaDbAnnotationScale> made;
  for (ZaDbAnnotationScaleCollection* coll : {zadbAnnotationScales(db), zadbAnnotationScaleViews(db)}) {
    if (!coll) continue;
    ZaSmartPtr<ZaDbAnnotationScale> context =
        coll == zadbAnnotationScales(db)
            ? ZaRxObjectImpl<ZaDbAnnotationScale>::createObject()
            : ZaSmartPtr<ZaDbAnnotationScale>(ZaRxObjectImpl<ZaDbAnnotationScaleView>::createObject().get());
    context->record() = static_cast<const ZaDbScaleImpl*>(ZaDbSystemInternals::getImpl(entry))->m_scale;
    // Default scales are permanent, so the flag is cleared in the copy whatever the entry holds.
    context->record().m_isTemporary = false;
    context->record().m_scaleId = entry->objectId();
    coll->storeContext(context.get());
    // Only the first context made is remembered. The plain collection is visited first, so it
    // supplies the one used for CANNOSCALE when it exists.
    if (!made) made = context;
  }
  if (!first || !made) return;
  ZaDbDatabaseImpl::getImpl(db)->setCANNOSCALE(made);
  // The collection's current context is set to the same object as CANNOSCALE, which keeps the two
  // in agreement.
  zadbAnnotationScales(db)->collectionImpl()->m_current = ZaSmartPtr<ZaDbObjectContext>(made.get());
}
}  // namespace zadb_scale

namespace zadb_scale {
/// The scale list entry of the named-objects dictionary opened for write,
/// made when absent; the database keeps its id.
ZaSmartPtr<ZaDbDictionary> openList(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> nodObj = db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(nodObj.get());
  if (!nod) throw ZaError_NotThatKindOfClass(nullptr, ZaDbDictionary::desc());
  // A reference to the database's stored id, so the assignments below update the database. The id
  // is looked up again on each call and does not rely on the earlier value.
  ZaDbObjectId& cached = ZaDbDatabaseImpl::getImpl(db)->dbIds().scaleListDict;
  cached = nod->getAt(ZaDbFileLiterals::kDictScaleList);
  if (cached.isNull()) {
    ZaSmartPtr<ZaDbDictionary> made(new ZaDbDictionary, kZaRxObjAttach);
    // The new list joins the database, owned by the named-objects dictionary, before it is entered
    // there under its key.
    db->addZaDbObject(made.get(), nod->objectId());
    cached = nod->setAt(ZaDbFileLiterals::kDictScaleList, made.get());
    return made;
  }
  ZaSmartPtr<ZaDbObject> obj = cached.safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbDictionary> list = ZaDbDictionary::cast(obj.get());
  // An object of another class under this key is reported and not overwritten.
  if (!list) throw ZaError_NotThatKindOfClass(obj->isA(), ZaDbDictionary::desc());
  return list;
}
}  // namespace zadb_scale

// Fills an empty scale list with the default scales and gives each a context in the collections.
// It can be called repeatedly: a list with even one entry is left alone, so defaults that were
// removed do not return while another scale remains.
void zadbInitializeAnnotationScales(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbDictionary> list = zadb_scale::openList(db);
  if (list->numEntries() != 0) return;
  // Any measurement setting other than English selects the metric rows.
  const bool metric = ZaDbDatabaseImpl::getImpl(db)->getMEASUREMENT() != ZaDb::kEnglish;
  const auto& rows = metric ? ZaDbFileLiterals::kMetricScales : ZaDbFileLiterals::kImperialScales;
  bool first = true;
  for (const ZaDbFileLiterals::ZaDbDefaultScale& row : rows) {
    ZaSmartPtr<ZaDbScale> scale(new ZaDbScale, kZaRxObjAttach);
    // The values are set while the scale is still outside the database, so setScaleName writes no
    // undo record and looks for no contexts to move.
    scale->setScaleName(row.name);
    scale->setDrawingUnits(row.drawingUnits);
    scale->setPaperUnits(row.paperUnits);
    // The first row is marked as the unit scale, and the same flag later makes it CANNOSCALE.
    scale->setIsUnitScale(first);
    // The scale needs its id before addDefaultContexts runs, because the contexts store that id.
    db->addZaDbObject(scale.get(), list->objectId());
    // The dictionary key comes from the row and is separate from the scale's name, which is why
    // nameExists compares the names held by the entries and not their keys.
    list->setAt(row.key, scale.get());
    zadb_scale::addDefaultContexts(db, scale.get(), first);
    first = false;
  }
}
