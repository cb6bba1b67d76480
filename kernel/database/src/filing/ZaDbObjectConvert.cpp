// Converting an object for a save in an older file version and back after
// loading, and the annotative mark in extended data.
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaResBuf.h"

ZaSmartPtr<ZaDbObject> ZaDbObject::decomposeForSave(ZaDb::DwgVersion, ZaDbObjectId& replaceId, bool&) {
  replaceId.setNull();
  return ZaSmartPtr<ZaDbObject>();
}

ZaSmartPtr<ZaDbObject> ZaDbObject::decomposeForSave(ZaDb::SaveType, ZaDb::DwgVersion version,
                                                    ZaDbObjectId& replaceId, bool& exchangeXData) {
  return decomposeForSave(version, replaceId, exchangeXData);
}

void ZaDbObject::convertForSave(ZaDb::DwgVersion version, ZaDb::SaveType saveType) {
  m_pImpl->decomposeForSave(this, saveType, version);
}

void ZaDbObject::composeForLoad(ZaDb::SaveType saveType, ZaDb::DwgVersion version, ZaAuditInfo* auditInfo) {
  ZaDbStub* stub = id();
  if (stub) {
    if (stub->hasFlag(ZaDbStub::kStubComposed)) return;
    stub->setFlag(ZaDbStub::kStubComposed, true);
  }
  m_pImpl->composeForLoad(this, saveType, version, auditInfo);
}

void ZaDbObjectImpl::recordBeforeConversion(ZaDbObject* object) {
  // The whole object is recorded: the save undoes its conversion, also
  // changes that record no undo of their own (dictionary entries, extended
  // data). An object the conversion does not change stays unmodified, and
  // an entity's graphics unchanged (its close would place it again).
  if (!m_pDatabase || !isWriteEnabled()) return;
  const bool wasModified = hasFlag(kModifiedItself), graphicsWere = hasFlag(kModifiedGraphics);
  object->assertWriteEnabled(true, true);
  if (!wasModified) setFlag(kModifiedItself, false);
  if (!graphicsWere) setFlag(kModifiedGraphics, false);
}

void ZaDbObjectImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbStub* stub = m_id;
  if (stub) {
    if (stub->hasFlag(ZaDbStub::kStubSaveReached)) return;
    stub->setFlag(ZaDbStub::kStubSaveReached, true);
  }
  recordBeforeConversion(object);
  bool exchangeXData = true;
  ZaDbObjectId replaceId;
  ZaSmartPtr<ZaDbObject> replacement =
      object->decomposeForSave(saveType, version, replaceId, exchangeXData);
  if (!replacement.isNull()) object->handOverTo(replacement.get(), exchangeXData, false);
  if (!replaceId.isNull()) {
    // Only objects outside a database can take an identity over, so a
    // replacement named by id is refused by handOverTo.
    replacement = replaceId.safeOpenObject(ZaDb::kForWrite);
    object->handOverTo(replacement.get(), exchangeXData, false);
  }
  if (!replacement.isNull()) {
    ZaSmartPtr<ZaDbObject> opened = replacement->objectId().safeOpenObject(ZaDb::kForWrite);
    ZaDbSystemInternals::getImpl(opened.get())->decomposeForSave(opened.get(), saveType, version);
  }
  decomposeExtensionDictionary(saveType, version);
  if (m_pXData && version <= ZaDb::kDHL_1014) m_pXData->convertToFormat(true, m_pDatabase);
  if (m_pDatabase) ZaDbDatabaseImpl::getImpl(m_pDatabase)->progressConversionMeter();
}

namespace zadb_objconvert {
/// SAVEROUNDTRIP of the drawing's host; on without one (its default).
bool keepsRoundTrip(ZaDbDatabase* db) {
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  return !host || host->getSAVEROUNDTRIP();
}
}  // namespace zadb_objconvert

// Files of R2000 and older keep an object's fields only with SAVEROUNDTRIP.
void ZaDbObjectImpl::decomposeExtensionDictionary(ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  if (m_extDictionaryId.isErased()) return;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(m_extDictionaryId.openObject(ZaDb::kForWrite).get());
  if (dict.isNull()) return;
  if (version <= ZaDb::kDHL_1015 && !zadb_objconvert::keepsRoundTrip(m_pDatabase))
    dict->remove(ZaDbFileLiterals::kFieldDictionaryKey);
  ZaDbSystemInternals::getImpl(dict.get())->decomposeForSave(dict.get(), saveType, version);
}

void ZaDbObjectImpl::composeForLoad(ZaDbObject*, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  if (version <= ZaDb::kDHL_1009 || m_extDictionaryId.isNull()) return;
  // Read one by one, the dictionary is composed when it is read itself.
  ZaDbDatabaseImpl* db = m_pDatabase ? ZaDbDatabaseImpl::getImpl(m_pDatabase) : nullptr;
  if (db && db->isPerObjectConverting()) return;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(m_extDictionaryId.openObject(ZaDb::kForWrite).get());
  if (dict.isNull()) {
    m_extDictionaryId.setNull();
    return;
  }
  dict->composeForLoad(saveType, version, db ? db->recoverInfo() : nullptr);
}

bool ZaDbObjectImpl::isAnnotativeByXdata() const {
  if (!m_pXData) return false;
  ZaSmartPtr<ZaResBuf> chain = xData(ZaDbFileLiterals::kAnnotativeApp, false);
  if (chain.isNull()) chain = xData(ZaDbFileLiterals::kAnnotativeDecompositionApp, false);
  if (chain.isNull()) return false;
  // After the application: one group skipped, then through the first
  // control string, one more group, and the 1070 flag.
  ZaSmartPtr<ZaResBuf> rb = chain->next();
  if (rb.isNull()) return false;
  for (rb = rb->next(); !rb.isNull() && rb->restype() != 1002;) rb = rb->next();
  for (int step = 0; step < 2 && !rb.isNull(); ++step) rb = rb->next();
  return !rb.isNull() && rb->restype() == 1070 && rb->getInt16() == 1;
}
