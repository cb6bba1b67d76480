// Fields on objects: the field dictionary of a resident object, the fields
// kept in memory by an object outside a database, and the move from one to
// the other when the object joins a database.
#include "runtime/rx/RxDictionary.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbFieldList.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObject.h"
#include "runtime/rx/ZaError.h"

namespace zadb_fields {

namespace L = ZaDbFileLiterals;

/// One field kept in memory: its id when it is resident, else the field.
class FieldContainer : public ZaRxObject {
 public:
  ZaDbObjectId id;
  ZaSmartPtr<ZaDbObject> field;
  ZaSmartPtr<ZaDbObject> getField(ZaDb::OpenMode mode) const { return id.isNull() ? field : id.openObject(mode); }
};

/// The in-memory fields of an object outside a database, or null.
ZaRxDictionary* memoryFields(const ZaDbObjectImpl* impl) {
  auto* outer = static_cast<ZaRxDictionary*>(impl->transientExtDictionary());
  if (!outer) return nullptr;
  ZaRxObjectPtr inner = outer->getAt(L::kFieldDictionaryKey);
  return static_cast<ZaRxDictionary*>(inner.get());
}

const FieldContainer* containerOf(const ZaDbObjectImpl* impl, const ZaString& name) {
  ZaRxDictionary* fields = memoryFields(impl);
  return fields ? static_cast<const FieldContainer*>(fields->getAt(name).get()) : nullptr;
}

ZaRxDictionary* makeMemoryFields(ZaDbObjectImpl* impl) {
  if (!impl->transientExtDictionary()) impl->setTransientExtDictionary(zarxCreateRxDictionary().get());
  auto* outer = static_cast<ZaRxDictionary*>(impl->transientExtDictionary());
  if (!outer->getAt(L::kFieldDictionaryKey)) outer->putAt(L::kFieldDictionaryKey, zarxCreateRxDictionary().get());
  return memoryFields(impl);
}

/// The field dictionary of a resident object, made when missing.
ZaSmartPtr<ZaDbDictionary> makeFieldDictionary(ZaDbObject* object) {
  if (object->extensionDictionary().isNull()) object->createExtensionDictionary();
  ZaSmartPtr<ZaDbObject> extObject = object->extensionDictionary().openObject(ZaDb::kForWrite);
  ZaDbDictionary* ext = ZaDbDictionary::cast(extObject.get()).get();
  if (!ext) throw ZaError(eNotThatKindOfClass);
  ZaDbObjectId id = ext->getAt(L::kFieldDictionaryKey);
  if (id.isNull()) {
    ZaSmartPtr<ZaDbDictionary> created(new ZaDbDictionary, kZaRxObjAttach);
    created->setTreatElementsAsHard(true);
    object->database()->addZaDbObject(created.get());
    id = ext->setAt(L::kFieldDictionaryKey, created.get());
  }
  ZaSmartPtr<ZaDbObject> opened = id.openObject(ZaDb::kForWrite);
  return ZaDbDictionary::cast(opened.get());
}

}  // namespace zadb_fields

bool ZaDbObject::hasFields() const {
  assertReadEnabled();
  if (isDBRO()) return !getFieldDictionary().isNull();
  ZaRxDictionary* fields = zadb_fields::memoryFields(m_pImpl);
  return fields && fields->numEntries() > 0;
}

ZaDbObjectId ZaDbObject::getFieldDictionary() const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbObject> extObject = extensionDictionary().openObject(ZaDb::kForRead);
  ZaDbDictionary* ext = ZaDbDictionary::cast(extObject.get()).get();
  return ext ? ext->getAt(zadb_fields::L::kFieldDictionaryKey) : ZaDbObjectId();
}

ZaSmartPtr<ZaDbDictionary> ZaDbObject::getFieldDictionary(ZaDb::OpenMode mode) const {
  ZaDbObjectId id = getFieldDictionary();
  if (id.isNull()) return ZaSmartPtr<ZaDbDictionary>();
  ZaSmartPtr<ZaDbObject> opened = id.safeOpenObject(mode);
  return ZaDbDictionary::cast(opened.get());
}

ZaDbObjectId ZaDbObject::getField(const ZaString& name) const {
  assertReadEnabled();
  if (!isDBRO()) {
    const zadb_fields::FieldContainer* c = zadb_fields::containerOf(m_pImpl, name);
    return c ? c->id : ZaDbObjectId();
  }
  ZaSmartPtr<ZaDbDictionary> dict = getFieldDictionary(ZaDb::kForRead);
  return dict ? dict->getAt(name) : ZaDbObjectId();
}

ZaSmartPtr<ZaDbObject> ZaDbObject::getField(const ZaString& name, ZaDb::OpenMode mode) const {
  if (!isDBRO()) {
    assertReadEnabled();
    const zadb_fields::FieldContainer* c = zadb_fields::containerOf(m_pImpl, name);
    return c ? c->getField(mode) : ZaSmartPtr<ZaDbObject>();
  }
  ZaDbObjectId id = getField(name);
  return id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.safeOpenObject(mode);
}

ZaDbObjectId ZaDbObject::setField(const ZaString& name, ZaDbObject* field) {
  assertWriteEnabled();
  if (!field) throw ZaError(eInvalidInput);
  ZaDbDatabase* db = database();
  if (db && isDBRO() && !field->isDBRO()) db->addZaDbObject(field);
  if (isDBRO()) {
    zadb_fields::makeFieldDictionary(this)->setAt(name, field);
    zadbAddToFieldList(db, field->objectId());
    return field->objectId();
  }
  auto container = ZaRxObjectImpl<zadb_fields::FieldContainer>::createObject();
  container->id = field->objectId();
  if (container->id.isNull()) container->field = field;
  zadb_fields::makeMemoryFields(m_pImpl)->putAt(name, container.get());
  return field->objectId();
}

ZaResult ZaDbObject::removeField(const ZaDbObjectId& fieldId) {
  if (fieldId.isNull()) return eInvalidInput;
  assertWriteEnabled();
  ZaSmartPtr<ZaDbDictionary> dict = getFieldDictionary(ZaDb::kForWrite);
  if (!dict) return eOk;
  dict->remove(fieldId);
  if (dict->numEntries() == 0) {
    ZaSmartPtr<ZaDbObject> extObject = extensionDictionary().openObject(ZaDb::kForWrite);
    if (ZaDbDictionary* ext = ZaDbDictionary::cast(extObject.get()).get())
      ext->remove(zadb_fields::L::kFieldDictionaryKey);
  }
  zadbRemoveFromFieldList(database(), fieldId);
  return eOk;
}

ZaDbObjectId ZaDbObject::removeField(const ZaString& name) {
  assertWriteEnabled();
  if (!isDBRO()) {
    ZaRxDictionary* fields = zadb_fields::memoryFields(m_pImpl);
    ZaRxObjectPtr removed = fields ? fields->remove(name) : ZaRxObjectPtr();
    return removed ? static_cast<zadb_fields::FieldContainer*>(removed.get())->id : ZaDbObjectId();
  }
  ZaDbObjectId id = getField(name);
  if (!id.isNull()) removeField(id);
  return id;
}

void ZaDbObjectImpl::makeDBROFieldDictionary(ZaDbObject* object) {
  ZaRxObjectPtr outer(transientExtDictionary());
  if (!outer) return;
  ZaRxDictionary* fields = zadb_fields::memoryFields(this);
  setTransientExtDictionary(nullptr);
  if (!fields) return;
  ZaSmartPtr<ZaDbDictionary> dict = zadb_fields::makeFieldDictionary(object);
  for (ZaRxDictionaryIteratorPtr it = fields->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    ZaSmartPtr<ZaDbObject> field =
        static_cast<zadb_fields::FieldContainer*>(it->object().get())->getField(ZaDb::kForWrite);
    if (!field) continue;
    if (!field->isDBRO()) object->database()->addZaDbObject(field.get());
    dict->setAt(it->getKey(), field.get());
  }
}
