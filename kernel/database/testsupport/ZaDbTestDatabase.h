// A database for value-layer tests: a fixed handle-to-id map and named layers.
#pragma once

#include <map>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/undo/ZaDbUndoFiler.h"

/// Gives `db` an undo filer object, so that erasing keeps objects (a
/// database that never had one erases them for good).
inline void zaTestKeepErasedObjects(ZaDbDatabase* db) {
  ZaDbDatabaseImpl::getImpl(db)->transactions().undoFiler = ZaDbUndoFilerImpl::createObject(db);
}

/// Erases a record the drawing refuses to let go (layer "0", "Continuous",
/// the standard text style): a damaged drawing that lost it anyway is made
/// by marking it erased behind the record's back.
inline void zaTestLoseStandardRecord(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> record = id.safeOpenObject(ZaDb::kForWrite);
  if (record->erase(true) == eCannotBeErasedByCaller) ZaDbSystemInternals::getImpl(record.get())->setErased(true);
}

/// Knows the stubs it was given; layers are stubs with a name. Lives on the
/// stack (no counting).
class TestDatabaseBase : public ZaDbDatabase {
 public:
  TestDatabaseBase() { zaTestKeepErasedObjects(this); }
  ZaDbObjectId add(std::uint64_t handle, const ZaString& layerName = ZaString()) {
    ZaDbStub* stub = new ZaDbStub(this, ZaDbHandle(handle));
    m_stubs[handle] = stub;
    if (!layerName.isEmpty()) m_layers[stub] = layerName;
    return stub;
  }
  ~TestDatabaseBase() override {
    for (auto& [handle, stub] : m_stubs) delete stub;
  }
  ZaDbObjectId getZaDbObjectId(const ZaDbHandle& handle, bool, unsigned) override {
    auto it = m_stubs.find(std::uint64_t(handle));
    return it == m_stubs.end() ? ZaDbObjectId() : ZaDbObjectId(it->second);
  }
  ZaString layerNameOf(const ZaDbObjectId& id) override {
    auto it = m_layers.find(id);
    return it == m_layers.end() ? ZaString() : it->second;
  }
  ZaDbObjectId addRegApp(const ZaString& name) override {
    ZaDbObjectId id = add(m_nextHandle++);
    m_regApps[id] = name;
    return id;
  }
  ZaString symbolNameOf(const ZaDbObjectId& id) override {
    auto it = m_regApps.find(id);
    return it != m_regApps.end() ? it->second : layerNameOf(id);
  }
  ZaDbObjectId regAppIdOf(const ZaString& name) override {
    for (auto& [stub, app] : m_regApps)
      if (app.iCompare(name) == 0) return stub;
    return ZaDbObjectId();
  }
  ZaDbBaseHostAppServices* services = nullptr;
  ZaDbBaseHostAppServices* appServices() const override { return services; }
  ZaDbObjectId layerIdOf(const ZaString& name) override {
    for (auto& [stub, layer] : m_layers)
      if (layer.iCompare(name) == 0) return stub;
    return ZaDbObjectId();
  }

 private:
  std::map<std::uint64_t, ZaDbStub*> m_stubs;
  std::map<ZaDbStub*, ZaString> m_layers;
  std::map<ZaDbStub*, ZaString> m_regApps;
  std::uint64_t m_nextHandle = 0x1000;
};

using TestDatabase = ZaStaticRxObject<TestDatabaseBase>;
