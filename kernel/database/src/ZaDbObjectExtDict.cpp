// The extension dictionary of an object: creating, reviving, finding and
// releasing it.
#include "ZaDbDatabase.h"
#include "ZaDbDictionary.h"
#include "ZaDbObject.h"
#include "ZaBaseDatabaseBy.h"
#include "ZaError.h"

namespace {
/// Revives the erased dictionary of `id` emptied; false when it does not open.
bool reviveDictionary(const ZaDbObjectId& id) {
  // The second argument lets an erased object open, which is the normal case here.
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(id.openObject(ZaDb::kForWrite, true).get());
  if (dict.isNull()) return false;
  dict->assertWriteEnabled(true, true);
  dict->erase(false);
  auto* impl = static_cast<ZaDbDictionaryImpl*>(ZaDbSystemInternals::getImpl(dict.get()));
  // The old entries are dropped, so the owner gets an empty dictionary under the same id, not its
  // former contents.
  impl->clear();
  dict->setTreatElementsAsHard(true);
  return true;
}
}  // namespace

// A live dictionary is left as it is, an erased one is revived under its old id, and only then is
// a new one created.
void ZaDbObject::createExtensionDictionary() {
  assertReadEnabled();
  if (!isDBRO()) throw eNoDatabase;
  const ZaDbObjectId& slot = m_pImpl->extDictionaryId();
  if (!slot.isNull() && !slot.isErased()) return;
  if (!slot.isNull() && reviveDictionary(slot)) return;
  // Attaching a dictionary does not alter how the object looks, so the flag is saved here and put
  // back at the end.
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
}

ZaDbObjectId ZaDbObject::extensionDictionary() const {
  assertReadEnabled();
  const ZaDbObjectId& slot = m_pImpl->extDictionaryId();
  if (!isDBRO() || slot.isErased()) return ZaDbObjectId();
  return slot;
}

// False means only that entries remain. Having no dictionary counts as released and gives true.
// The dictionary is opened for read and upgraded to write only once it is known to be empty.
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
