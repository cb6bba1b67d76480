// Entities and a database for the entity, block reference and container
// tests: a line that draws itself, an attribute class, named records
// standing in for layers and linetypes, and a database that finds them.
#pragma once

#include <map>
#include <string>

#include "database/testsupport/GiDrawRecorder.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbColor.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/entity/ZaDbEntity.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/entity/ZaDbObjectIteratorImpl.h"
#include "database/object/ZaDbObjectReactor.h"
#include "database/object/ZaResBuf.h"

/// A line segment from `start` to `end`.
class EntTestLine : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(EntTestLine);
  ZaGePoint3d start, end{1, 0, 0};
  /// Moves the points, so transformBy succeeds for every matrix.
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  void copyMeFrom(const ZaDbObject* source) override;
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
};

/// An attribute: registered under the attribute's class name so that
/// block references accept it; draws its text at `at`.
class EntTestAttribute : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(EntTestAttribute);
  ZaGePoint3d at;
  ZaString value = L"A";

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
};

/// A named record (a layer or a linetype of the test database).
class EntTestRecord : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(EntTestRecord);
  ZaString name;
};

/// The runtime with every class the entity tests use.
struct EntityRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<ZaDbDatabase> database;
  ScopedRxClass<ZaDbDatabaseReactor> dbReactor;
  ScopedRxClass<ZaDbObjectReactor> reactor;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaDbColor> color;
  ScopedRxClass<ZaDbEntity> entity;
  ScopedRxClass<ZaDbObjectIterator> iterator;
  ScopedRxClass<ZaDbSequenceEnd> seqEnd;
  ScopedRxClass<ZaDbBlockReference> blockRef;
  ScopedRxClass<ZaDbSymbolTableRecord> symbolRecord;
  ScopedRxClass<ZaDbBlockTableRecord> block;
  ScopedRxClass<EntTestLine> line;
  ScopedRxClass<EntTestAttribute> attribute;
  ScopedRxClass<EntTestRecord> record;
};

/// A database whose layers, linetypes and blocks are found by name. It
/// starts with layer "0", the linetypes "ByLayer", "ByBlock" and
/// "Continuous", and the model-space and paper-space blocks.
class EntityTestDb : public ZaDbDatabase {
 public:
  EntityTestDb();
  ZaDbObjectId addLayer(const ZaString& name);
  ZaDbObjectId addLinetype(const ZaString& name);
  /// A block record added to the database (not yet with entities).
  ZaDbObjectId addBlock(const ZaString& name, const ZaGePoint3d& origin = ZaGePoint3d::kOrigin);
  /// Adds `entity` to the block `block` and closes it; returns its id.
  ZaDbObjectId append(const ZaDbObjectId& block, ZaDbEntity* entity);

  ZaDbObjectId layerIdOf(const ZaString& name) override { return find(m_layers, name); }
  ZaDbObjectId regAppIdOf(const ZaString& name) override { return find(m_regApps, name); }
  ZaDbObjectId addRegApp(const ZaString& name) override { return addRecord(m_regApps, name); }
  ZaDbObjectId linetypeIdOf(const ZaString& name) override { return find(m_linetypes, name); }
  ZaDbObjectId blockIdOf(const ZaString& name) override { return find(m_blocks, name); }
  ZaString symbolNameOf(const ZaDbObjectId& id) override;
  ZaString layerNameOf(const ZaDbObjectId& id) override { return symbolNameOf(id); }
  ZaDbObjectId modelSpaceId() override { return m_model; }
  ZaDbObjectId paperSpaceId() override { return m_paper; }
  /// The name of a record for the draw log.
  std::string nameOf(ZaDbStub* id);

 private:
  using Names = std::map<std::wstring, ZaDbObjectId>;
  static ZaDbObjectId find(const Names& names, const ZaString& name);
  ZaDbObjectId addRecord(Names& names, const ZaString& name);
  Names m_layers, m_linetypes, m_blocks, m_regApps;
  ZaDbObjectId m_model, m_paper;
};

/// A runtime and a database for one test.
struct EntityFixture {
  EntityRuntime rt;
  ZaSmartPtr<EntityTestDb> db{new EntityTestDb, kZaRxObjAttach};
  /// Opens `id` for write as `T`.
  template <class T>
  ZaSmartPtr<T> write(const ZaDbObjectId& id) {
    return T::cast(id.safeOpenObject(ZaDb::kForWrite, true).get());
  }
  template <class T>
  ZaSmartPtr<T> read(const ZaDbObjectId& id) {
    return T::cast(id.safeOpenObject(ZaDb::kForRead, true).get());
  }
  /// A recorder that names records through the database.
  void name(GiDrawRecorder& rec) {
    rec.names = [this](ZaDbStub* id) { return db->nameOf(id); };
    rec.byBlockLinetype = db->linetypeIdOf(L"ByBlock");
  }
};
