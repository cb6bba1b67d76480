// The drawing database: life cycle and reference counting.
#include "database/database/ZaDbDatabase.h"

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaDbStubExt.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"
#include "runtime/base/ZaSharedPtr.h"

namespace {
// Builds a drawing database, counts its references and answers queries, mostly by forwarding to a
// ZaDbDatabaseImpl that it owns. The database is itself a database object: its constructor makes a
// stub for it and ties stub, impl and database together. The count lives in the impl, and the last
// release notifies reactors before the destructor deletes the impl.
ZaRxObjectPtr makeDatabase() { return ZaRxObjectPtr(new ZaDbDatabaseHelper, kZaRxObjAttach); }

// A stub factory of the process-wide factory function, for one use.
std::unique_ptr<ZaDbStubFactory> temporaryFactory() { return std::unique_ptr<ZaDbStubFactory>(g_StubFactoryFn()); }
}  // namespace

ZA_DEFINE_MEMBERS_EX(ZaDbDatabase, ZaDbObject, L"ZaDbDatabase", makeDatabase)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbDatabaseReactor, ZaRxObject)

// The file dependency manager joins the construction (the units
// formatter, the layer filter and layer state managers and the annotation
// scale collections are made on first use).
ZaDbDatabase::ZaDbDatabase() : ZaDbObject(new ZaDbDatabaseImpl) {
  m_pImpl = static_cast<ZaDbDatabaseImpl*>(ZaDbSystemInternals::getImpl(this));
  // The factory lives only until the end of this statement; the stub it made is used further on.
  ZaDbStub* own = temporaryFactory()->createStub(this, ZaDbHandle());
  m_pImpl->setObjectId(own);
  m_pImpl->setTransModifiedIn(-1);
  m_pImpl->setTransSavedIn(-1);
  m_pImpl->setDatabase(this);
  own->setObject(this);
  own->setFlag(ZaDbStub::kStubDatabase, true);
  m_pImpl->fileDependencyManagerSlot() = zadbCreateFileDependencyManager(this);
}

ZaDbDatabase::~ZaDbDatabase() {
  delete m_pImpl;
  // The base class received this same impl in the constructor, so its pointer has to go before the
  // base destructor runs.
  ZaDbSystemInternals::forgetImpl(this);
}

void ZaDbDatabase::addRef() { m_pImpl->addRef(); }

void ZaDbDatabase::release() {
  // A result of 1 marks the last reference; any other value means that someone still holds the
  // database.
  if (m_pImpl->decRef() != 1) return;
  // Holds the database through the notices. A reactor that takes and drops a reference brings the
  // count from 2 back to 1, its decRef does not answer 1, and teardown is not entered twice.
  m_pImpl->addRef();
  try {
    if (ZaSmartPtr<ZaRxEventImpl> events = zaDbEventSource()) events->fire_databaseToBeDestroyed(this);
  } catch (...) {
    // Teardown goes on whatever a reactor throws.
  }
  try {
    m_pImpl->fireGoodbye(this);
  } catch (...) {
    // Teardown goes on whatever a reactor throws.
  }
  m_pImpl->decRef();
  delete this;
}

// A known handle gives its existing stub whatever createIfNotFound says, so asking twice makes no
// second one. A null handle gives a null id, or eInvalidInput when creation was asked for.
ZaDbObjectId ZaDbDatabase::getZaDbObjectId(const ZaDbHandle& handle, bool createIfNotFound, unsigned) {
  if (handle.isNull()) {
    if (createIfNotFound) throw ZaError(eInvalidInput);
    return ZaDbObjectId::kNull;
  }
  if (ZaDbStub* stub = m_pImpl->handleTree().getObjectId(handle)) return stub;
  if (!createIfNotFound) return ZaDbObjectId::kNull;
  return m_pImpl->handleTree().addObject(this, handle);
}

ZaDbHandle ZaDbDatabase::handseed() const { return m_pImpl->getNextAvailableHandle(); }

ZaDb::DwgVersion ZaDbDatabase::originalFileVersion(ZaDb::MaintReleaseVer* maint) const {
  return m_pImpl->originalFileVersion(maint);
}

ZaDb::DwgVersion ZaDbDatabase::originalFileSavedByVersion(ZaDb::MaintReleaseVer* maint) const {
  return m_pImpl->originalFileSavedByVersion(maint);
}

ZaDb::DwgVersion ZaDbDatabase::version(ZaDb::MaintReleaseVer* maint) const { return m_pImpl->currentVersion(maint); }

ZaDb::DwgVersion ZaDbDatabase::lastSavedAsVersion(ZaDb::MaintReleaseVer* maint) const {
  return m_pImpl->lastSavedAsVersion(maint);
}

int ZaDbDatabase::numberOfSaves() const { return int(m_pImpl->numberOfSaves()); }

ZaDb::SaveType ZaDbDatabase::originalFileType() const { return m_pImpl->originalFileType(); }

std::uint32_t ZaDbDatabase::approxNumObjects() const { return m_pImpl->approxNumObjects(); }

ZaString ZaDbDatabase::classDxfName(const ZaRxClass* pClass) { return pClass->dxfName(); }

bool ZaDbDatabase::isDatabaseLoading() const { return m_pImpl->isDatabaseLoading(); }

ZaSmartPtr<ZaFileDependencyManager> ZaDbDatabase::fileDependencyManager() const {
  return m_pImpl->fileDependencyManagerSlot();
}

ZaDbBaseHostAppServices* ZaDbDatabase::appServices() const { return m_pImpl->appServices(); }

// Name lookups of the symbol tables: src/ZaDbSymbolTableLookups.cpp.

ZaDbObjectId ZaDbDatabase::getDimStyleStandardId() const {
  ZaSmartPtr<ZaDbObject> object;
  if (getDimStyleTableId().openObject(object, ZaDb::kForRead) != eOk) return ZaDbObjectId::kNull;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(object.get());
  if (table.isNull()) return ZaDbObjectId::kNull;
  ZaSmartPtr<ZaDbSymbolTableIterator> it = table->newIterator(true, true);
  // The first record the iterator stops at is the answer; an empty table gives a null id, like a
  // table that does not open.
  return it->done() ? ZaDbObjectId::kNull : it->getRecordId();
}

bool ZaDbDatabase::isEMR() const { return m_pImpl->educationalStamp() != 0; }
