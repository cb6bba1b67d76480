// The database's field list: registration, the id list with its index, its
// DWG and DXF records and the named-objects dictionary entry behind it.
#include "database/objects/ZaDbFieldList.h"

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/filing/ZaDbDxfLoadResolver.h"
#include "database/filing/ZaDbObjectToProxy.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace {
ZaRxClass* g_pZaDbFieldListDesc = nullptr;
}  // namespace

ZaRxClass* ZaDbFieldList::desc() { return g_pZaDbFieldListDesc; }
ZaRxClass* ZaDbFieldList::isA() const { return g_pZaDbFieldListDesc; }
ZaRxObject* ZaDbFieldList::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbFieldListDesc)) return found;
  return ZaDbObject::queryX(c);
}
ZaSmartPtr<ZaDbFieldList> ZaDbFieldList::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbFieldList>();
  return ZaSmartPtr<ZaDbFieldList>(static_cast<ZaDbFieldList*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbFieldList> ZaDbFieldList::createObject() {
  return ZaSmartPtr<ZaDbFieldList>(::zaRxCreateFrom(desc()));
}
ZaRxObjectPtr ZaDbFieldList::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbFieldList, kZaRxObjAttach); }
void ZaDbFieldList::rxInit() { rxInit(nullptr); }
void ZaDbFieldList::rxUninit() { ::zaRxUninitClass(g_pZaDbFieldListDesc); }
void ZaDbFieldList::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaDbFieldListDesc) throw ZaError(eExtendedError);
  g_pZaDbFieldListDesc = newZaRxClass(ZaDbFileLiterals::kFieldListClassName, ZaDbObject::desc(),
                                      &pseudoConstructor, ZaDb::kDHL_1800, 0, 1152,
                                      ZaDbFileLiterals::kFieldListDxfName, ZaDbFileLiterals::kObjectDbxClasses,
                                      appNameChangeFunc, 384);
}

ZaDbFieldList::ZaDbFieldList() : ZaDbObject(new ZaDbFieldListImpl) {}

namespace zadb_field_list {
/// Appends `id` and indexes it at its new position.
void append(ZaDbFieldListImpl* impl, const ZaDbObjectId& id) {
  impl->m_index[id] = impl->m_ids.length();
  impl->m_ids.append(id);
}

void clear(ZaDbFieldListImpl* impl) {
  impl->m_ids = ZaArray<ZaDbObjectId>();
  impl->m_index.clear();
}

/// Looks the handles of a DXF record up once the whole file is read;
/// handles of objects the file does not hold are dropped.
class HandleListResolver : public DxfLoadResolver {
 public:
  ZaArray<ZaDbHandle> handles;
  ZaSmartPtr<ZaDbFieldList> list;
  ZaDbDatabase* db = nullptr;
  void resolve() override {
    if (!db || !list) return;
    for (const ZaDbHandle& h : handles) {
      const ZaDbObjectId id = db->getZaDbObjectId(h, false);
      if (id.isValid()) append(list->listImpl(), id);
    }
  }
};

/// The database's field list for write; null when it has none (and
/// `create` is off) or has no named-objects dictionary to keep one in.
ZaSmartPtr<ZaDbFieldList> fieldListOf(ZaDbDatabase* db, bool create) {
  const ZaDbObjectId nodId = db->getNamedObjectsDictionaryId();
  if (nodId.isNull()) return {};
  ZaSmartPtr<ZaDbObject> opened = nodId.safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbDictionary> nod = opened;  // another class throws
  ZaDbObjectId id = nod->getAt(ZaDbFileLiterals::kFieldListKey);
  if (id.isNull()) {
    if (!create) return {};
    if (!ZaDbFieldList::desc())
      throw ZaError(ZaString(ZaDbFileLiterals::kFieldListClassName) + ZaString(L" class was not found"));
    ZaSmartPtr<ZaDbFieldList> made = ZaDbFieldList::createObject();
    db->addZaDbObject(made.get());
    id = nod->setAt(ZaDbFileLiterals::kFieldListKey, made.get());
  }
  return ZaDbFieldList::cast(id.openObject(ZaDb::kForWrite).get());
}
}  // namespace zadb_field_list

int ZaDbFieldList::fieldCount() const {
  assertReadEnabled();
  return int(listImpl()->m_ids.length());
}

ZaDbObjectId ZaDbFieldList::getFieldAt(int index) const {
  assertReadEnabled();
  if (index < 0 || index >= fieldCount()) throw ZaError_InvalidIndex();
  return listImpl()->m_ids[unsigned(index)];
}

void ZaDbFieldList::addField(const ZaDbObjectId& id) {
  assertReadEnabled();
  ZaDbFieldListImpl* impl = listImpl();
  std::lock_guard<std::recursive_mutex> lock(impl->m_lock);
  if (impl->m_index.count(id)) return;
  assertWriteEnabled();
  zadb_field_list::append(impl, id);
}

ZaResult ZaDbFieldList::removeField(const ZaDbObjectId& id) {
  assertReadEnabled();
  ZaDbFieldListImpl* impl = listImpl();
  std::lock_guard<std::recursive_mutex> lock(impl->m_lock);
  auto found = impl->m_index.find(id);
  if (found == impl->m_index.end()) return eOk;
  assertWriteEnabled();
  const unsigned at = found->second;
  impl->m_index.erase(found);
  impl->m_ids.removeAt(at);
  for (unsigned i = at; i < impl->m_ids.length(); ++i) impl->m_index[impl->m_ids[i]] = i;
  return eOk;
}

ZaResult ZaDbFieldList::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaDbObject::dwgOutFields(filer);
  const ZaDbFieldListImpl* impl = listImpl();
  filer->wrInt32(std::int32_t(impl->m_ids.length()));
  filer->wrBool(impl->m_flag);
  for (const ZaDbObjectId& id : impl->m_ids) filer->wrSoftPointerId(id);
  return eOk;
}

ZaResult ZaDbFieldList::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaDbObject::dwgInFields(filer);
  ZaDbFieldListImpl* impl = listImpl();
  const std::int32_t n = filer->rdInt32();
  // A soft pointer takes at least a byte of the stream.
  zadbCheckCount(filer, n, 1);
  zadb_field_list::clear(impl);
  impl->m_ids.reserve(unsigned(n));
  impl->m_flag = filer->rdBool();
  for (std::int32_t i = 0; i < n; ++i) {
    const ZaDbObjectId id = filer->rdSoftPointerId();
    if (id.isValid()) zadb_field_list::append(impl, id);
  }
  return eOk;
}

ZaResult ZaDbFieldList::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbFieldListImpl* impl = listImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kIdSetSubclass);
  filer->wrInt32(90, std::int32_t(impl->m_ids.length()));
  for (const ZaDbObjectId& id : impl->m_ids) filer->wrObjectId(330, id);
  filer->wrSubclassMarker(ZaDbFileLiterals::kFieldListClassName);
  return eOk;
}

ZaResult ZaDbFieldList::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(ZaDbFileLiterals::kIdSetSubclass)) return eOk;
  zadb_field_list::clear(listImpl());
  auto resolver = ZaRxObjectImpl<zadb_field_list::HandleListResolver>::createObject();
  resolver->list = this;
  resolver->db = filer->database() ? filer->database() : database();
  while (!filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData() &&
         !filer->atSubclassData(ZaDbFileLiterals::kFieldListClassName)) {
    if (filer->nextItem() == 330) resolver->handles.append(filer->rdHandle());
  }
  DxfLoadResolver::addResolver(resolver.get(), filer);
  filer->atSubclassData(ZaDbFileLiterals::kFieldListClassName);
  return result;
}

void zadbAddToFieldList(ZaDbDatabase* db, const ZaDbObjectId& fieldId) {
  if (!db) return;
  if (ZaSmartPtr<ZaDbFieldList> list = zadb_field_list::fieldListOf(db, true)) list->addField(fieldId);
}

void zadbRemoveFromFieldList(ZaDbDatabase* db, const ZaDbObjectId& fieldId) {
  if (!db) return;
  if (ZaSmartPtr<ZaDbFieldList> list = zadb_field_list::fieldListOf(db, false)) list->removeField(fieldId);
}

void ZaDbFieldListImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbDatabase* db = object->database();
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  const bool roundTrip = version > ZaDb::kDHL_1009 && host && host->getSAVEROUNDTRIP();
  if (version > ZaDb::kDHL_1015 || (version > ZaDb::kDHL_1009 && roundTrip)) {
    ZaDbObjectImpl::decomposeForSave(object, saveType, version);
    // R13 and R14 DXF files with round-trip data keep it as a proxy.
    if (version > ZaDb::kDHL_1014 || saveType == ZaDb::kDwg) return;
    zadbSaveAsProxy(object, saveType, version);
    return;
  }
  ZaSmartPtr<ZaDbObject> owner = object->ownerId().openObject(ZaDb::kForWrite);
  if (ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(owner.get())) dict->remove(object->objectId());
  // Out of its dictionary the object would still be written by handle.
  if (!object->isErased()) object->erase(true);
}
