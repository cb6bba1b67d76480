// The extension dictionary of an object: creating, reviving, finding and
// releasing it.
#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/object/ZaDbObject.h"
#include "database/root/ZaBaseDatabaseBy.h"
#include "database/root/ZaDbStub.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/rx/ZaError.h"

namespace {
/// Revives the erased dictionary of `id` emptied; false when it does not open.
bool reviveDictionary(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(id.openObject(ZaDb::kForWrite, true).get());
  if (dict.isNull()) return false;
  dict->assertWriteEnabled(true, true);
  dict->erase(false);
  auto* impl = static_cast<ZaDbDictionaryImpl*>(ZaDbSystemInternals::getImpl(dict.get()));
  impl->clear();
  dict->setTreatElementsAsHard(true);
  return true;
}
}  // namespace

void ZaDbObject::createExtensionDictionary() {
  assertReadEnabled();
  if (!isDBRO()) throw eNoDatabase;
  const ZaDbObjectId& slot = m_pImpl->extDictionaryId();
  if (!slot.isNull() && !slot.isErased()) return;
  if (!slot.isNull() && reviveDictionary(slot)) return;
  bool graphics = m_pImpl->hasFlag(ZaDbObjectImpl::kModifiedGraphics);
  m_pImpl->disableUndoRecording(true);
  if (!m_pImpl->isWriteEnabled()) {
    m_pImpl->disableUndoRecording(false);
    throw ZaError_WithId(eNotOpenForWrite, id(), isA()->name());
  }
  m_pImpl->disableUndoRecording(false);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::createObject();
  m_pImpl->setExtDictionaryId(m_pImpl->database()->addZaDbObject(dict.get(), objectId()));
  dict->setTreatElementsAsHard(true);
  m_pImpl->setFlag(ZaDbObjectImpl::kModifiedGraphics, graphics);
  // The object's record now names the dictionary: a save of the file it
  // came from must not write it back as it was read.
  static_cast<ZaDbStub*>(m_pImpl->objectId())->setFlag(ZaDbStub::kStubModified, true);
}

ZaDbObjectId ZaDbObject::extensionDictionary() const {
  assertReadEnabled();
  const ZaDbObjectId& slot = m_pImpl->extDictionaryId();
  if (!isDBRO() || slot.isErased()) return ZaDbObjectId();
  return slot;
}

bool ZaDbObject::releaseExtensionDictionary() {
  assertReadEnabled();
  if (!isDBRO()) return true;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(m_pImpl->extDictionaryId().openObject(ZaDb::kForRead).get());
  if (dict.isNull()) return true;
  if (dict->numEntries() != 0) return false;
  dict->upgradeOpen();
  dict->erase(true);
  return true;
}

ZaSmartPtr<ZaDbXrecord> ZaDbObject::createXrecord(const ZaString& name, ZaDb::DuplicateRecordCloning style) {
  createExtensionDictionary();
  ZaDbObjectId dictId = m_pImpl->extDictionaryId();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.safeOpenObject(ZaDb::kForWrite).get());
  if (dict.isNull()) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(dict->getAt(name).openObject(ZaDb::kForWrite).get());
  if (!xrec.isNull()) {
    xrec->setMergeStyle(style);
    return xrec;
  }
  xrec = ZaDbXrecord::createObject();
  m_pImpl->database()->addZaDbObject(xrec.get(), dictId);
  dict->setAt(name, xrec.get());
  return xrec;
}

namespace {
// A numbered message of the host with its "%ls" filled in; `fallback` when
// the host has no text.
ZaString messageText(ZaDbBaseHostAppServices* services, unsigned number, const wchar_t* fallback,
                     const ZaString& arg = ZaString()) {
  ZaString text = services ? services->formatMessage(number) : ZaString();
  if (text.isEmpty()) text = fallback;
  text.replace(ZaString(L"%ls"), arg);
  return text;
}
}  // namespace

ZaSmartPtr<ZaDbObject> ZaDbObjectImpl::safeXDictionary(ZaAuditInfo* audit) {
  ZaSmartPtr<ZaDbObject> dict = ZaDbDictionary::cast(m_extDictionaryId.openObject(ZaDb::kForWrite).get());
  if (dict.isNull() || dict->ownerId() == m_id) return dict;
  ZaDbBaseHostAppServices* services = m_pDatabase ? m_pDatabase->appServices() : nullptr;
  if (audit) {
    audit->errorsFound(1);
    audit->errorsFixed(1);
    audit->printError(dict.get(), messageText(services, 604, L"Owner Id %ls", zaDbGetObjectIdName(dict->ownerId())),
                      messageText(services, 563, L"Invalid"),
                      messageText(services, 570, L"Set to %ls", zaDbGetObjectIdName(m_id)));
  } else if (services) {
    // TODO-INTEGRATION: waits for a host-services warning that carries an
    // object id; the dictionary's id goes with it.
    services->warning(eInvalidOwnerObject);
  }
  dict->setOwnerId(m_id);
  return dict;
}
