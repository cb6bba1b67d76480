// Objects of a database: making them resident under a handle and binding
// objects read from a file to their handles.
#include "database/filing/ZaDbClassList.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaDbStubExt.h"
#include "runtime/rx/ZaError.h"

namespace {
// Objects added while an R12 or older file loads keep their conversion.
bool needsConversion(const ZaDbDatabase& db) {
  return db.isDatabaseLoading() && db.originalFileVersion() <= ZaDb::kDHL_1009;
}
}  // namespace

// The objects of the new object's container and its field dictionary
// become resident with it.
ZaDbObjectId ZaDbDatabase::addZaDbObject(ZaDbObject* object, const ZaDbObjectId& owner, ZaDbHandle handle) {
  if (!object) return ZaDbObjectId::kNull;
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object);
  if (impl->database() && impl->database() != this) throw ZaError(eWrongDatabase);
  if (impl->isDBRO()) return ZaDbObjectId::kNull;
  // Checked first, so that a refused object leaves the database unchanged.
  object->assertWriteEnabled(false, true);
  if (!object->isA() || object->isA() == ZaDbObject::desc()) throw ZaError(eNoClassId);
  if (handle.isNull()) handle = m_pImpl->getNextAvailableHandle();
  ZaDbStub* stub = m_pImpl->handleTree().addObject(this, handle);
  impl->setDatabase(this);
  stub->setObject(object);
  impl->setObjectId(stub);
  stub->setOwner(owner);
  zaDbTrackClass(this, object);
  if (!needsConversion(*this)) stub->setFlag(ZaDbStub::kStubComposed, true);
  m_pImpl->forceUndoOutput(true);
  object->assertWriteEnabled(false, true);
  if (ZaDbDwgFiler* undo = object->undoFiler()) impl->wrAppendUndo(undo, true);
  impl->setTransSavedIn(m_pImpl->transactionDepth());
  object->setOwnerId(owner);
  if (ZaObjectContainer* owned = impl->objectContainer()) owned->makeDBROList();
  impl->makeDBROFieldDictionary(object);
  return stub;
}

void zaDbMakeDBR(ZaDbDatabase* db, ZaDbObject* object, ZaDbHandle& handle) {
  if (handle.isNull()) handle = db->handseed();
  ZaDbStub* stub = db->getZaDbObjectId(handle, true);
  static_cast<ZaDbStubExt*>(stub)->bindObject(object);
}
