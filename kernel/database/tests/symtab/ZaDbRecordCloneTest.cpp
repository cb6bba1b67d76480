// Cloned symbol table records entering their destination table: taken
// names under each duplicate rule, mangled and unmangled names, records of
// external drawings being loaded or bound.
#include <gtest/gtest.h>

#include <initializer_list>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/filing/ZaFlatFiler.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbRecordCloneTest {

// Checks where a cloned symbol table record ends up in a destination table and which name it
// carries there. A fixture sets up one database with a layer table, a source layer and its clone
// lying outside that table, and a mapping that holds the cloning context and the duplicate rule.
// Its append step runs the clone's own appendToOwner and returns the pair, which the tests compare
// with table lookups. The last test needs no database or mapping and calls mangleName directly on
// single records. In both setups the class registrations are built before any record is created.
struct RecordCloneRuntime : CoreRuntime {
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaFlatFiler> flatFiler;
  ScopedRxClass<ZaDbBaseHostAppServices> base;
  ScopedRxClass<ZaDbHostAppServices> hostClass;
  ScopedRxClass<ZaDbEntity> entity;
  ScopedRxClass<ZaDbSymbolTable> table;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbSymbolTableIterator> iterator;
  ScopedRxClass<ZaDbBlockTableRecord> block;
  ScopedRxClass<ZaDbIdMapping> mapping;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImpl;
  StandardTableClasses tables;
  // Declared last, so it is built after the class registrations above and destroyed before them.
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

/// A layer table with layers of the given names (a name ending in "|..."
/// makes a dependent record), a clone of a layer waiting outside it, and
/// a mapping of the given kind.
struct RecordCloneFixture {
  // Must stay the first member: members are destroyed in reverse order, so the registrations
  // outlive the database, table and mapping below.
  RecordCloneRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  ZaSmartPtr<ZaDbLayerTable> table = ZaDbLayerTable::createObject();
  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  // `xrefBlock` is assigned only by loadingXref(); the constructor fills the other two.
  ZaDbObjectId xrefBlock, source, clone;

  RecordCloneFixture(int context, ZaDb::DuplicateRecordCloning mode, std::initializer_list<const wchar_t*> taken,
                     const wchar_t* cloneName) {
    db->addZaDbObject(table.get());
    for (const wchar_t* name : taken) table->add(layer(name).get());
    mapping->setOrigDb(db.get());
    // The context comes in as an int because some tests pass a plain 4 instead of an enumerator.
    mapping->setDeepCloneContext(ZaDb::DeepCloneType(context));
    mapping->setDuplicateRecordCloning(mode);
    // Two separate records with the same name, both added to the database and not to the table, so
    // neither counts as a taken name.
    source = freeLayer(cloneName);
    clone = freeLayer(cloneName);
  }
  ZaSmartPtr<ZaDbLayerTableRecord> layer(const wchar_t* name) {
    ZaSmartPtr<ZaDbLayerTableRecord> record = ZaDbLayerTableRecord::createObject();
    record->setName(name);
    return record;
  }
  ZaDbObjectId freeLayer(const wchar_t* name) { return db->addZaDbObject(layer(name).get()); }
  // Call before append(), which hands the mapping to the clone; the block's name supplies the
  // prefix of the resulting record names.
  void loadingXref(const wchar_t* name) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
    block->setName(name);
    xrefBlock = db->addZaDbObject(block.get());
    mapping->setInsertingXrefBlockId(xrefBlock);
  }
  /// Appends the clone; the pair afterwards.
  ZaDbIdPair append() {
    // Starts out as a successful clone. appendToOwner may redirect the value to an existing record
    // and clear the cloned flag, and that is how callers tell the outcomes apart.
    ZaDbIdPair pair(source, clone, true);
    ZaSmartPtr<ZaDbObject> record = clone.safeOpenObject(ZaDb::kForWrite);
    record->appendToOwner(pair, table.get(), *mapping);
    return pair;
  }
  ZaString nameOf(const ZaDbObjectId& id) {
    return ZaDbSymbolTableRecord::cast(id.safeOpenObject(ZaDb::kForRead, true).get())->getName();
  }
};

// Where a clone of a record lands under each rule: its own (possibly
// changed) name in the table, or mapped onto the record already there.
TEST(ZaDbRecordClone, TakenNamesByRule) {
  struct Row {
    const char* what;
    int context;
    ZaDb::DuplicateRecordCloning mode;
    // The array behind each list lives as long as `rows`, because the rows are brace-initialised
    // in place.
    std::initializer_list<const wchar_t*> taken;
    const wchar_t* cloneName;
    const wchar_t* placedAs;  // null: mapped onto the record named `cloneName`
  };
  // Mangling puts a counter in front: Walls becomes $0$Walls even though Walls is free, and
  // $1$Walls once $0$Walls is taken. Unmangling strips both the counter and the drawing prefix, so
  // $2$XREF|Walls comes down to Walls. The WALLS row shows that names are matched without regard
  // to case.
  const Row rows[] = {
      {"mangled before the first try", ZaDb::kCloneObjects, ZaDb::kDrcMangleName, {}, L"Walls", L"$0$Walls"},
      {"mangled past a taken name", ZaDb::kCloneObjects, ZaDb::kDrcMangleName, {L"$0$Walls"}, L"Walls", L"$1$Walls"},
      {"unmangled", ZaDb::kCloneObjects, ZaDb::kDrcUnmangleName, {}, L"$2$XREF|Walls", L"Walls"},
      {"unmangled onto a namesake", ZaDb::kCloneObjects, ZaDb::kDrcUnmangleName, {L"Walls"}, L"$2$XREF|Walls", nullptr},
      {"free name", ZaDb::kCloneObjects, ZaDb::kDrcIgnore, {L"Doors"}, L"Walls", L"Walls"},
      {"kept namesake", ZaDb::kCloneObjects, ZaDb::kDrcIgnore, {L"WALLS"}, L"Walls", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new fixture for each row, so names placed by one row are not taken in the next.
    RecordCloneFixture f(row.context, row.mode, row.taken, row.cloneName);
    ZaDbIdPair pair = f.append();
    if (row.placedAs) {
      EXPECT_EQ(pair.value(), f.clone);
      EXPECT_TRUE(pair.isCloned());
      EXPECT_EQ(f.table->getAt(row.placedAs), f.clone);
      EXPECT_EQ(f.nameOf(f.clone), row.placedAs);
    } else {
      // Looks up the literal name, since in the unmangled row the clone arrives as $2$XREF|Walls.
      // A new row with a null `placedAs` must therefore collide on Walls.
      EXPECT_EQ(pair.value(), f.table->getAt(L"Walls"));
      EXPECT_FALSE(pair.isCloned());
      EXPECT_FALSE(f.table->has(f.clone));
      // The clone that was not placed still belongs to the database, as the fixture left it.
      EXPECT_EQ(f.clone.safeOpenObject(ZaDb::kForRead)->ownerId(), f.db->objectId());
      // Built from the key alone, so the value compared below comes from the mapping itself and
      // not from the caller's pair.
      ZaDbIdPair recorded(f.source);
      ASSERT_TRUE(f.mapping->compute(recorded));
      EXPECT_EQ(recorded.value(), pair.value());
    }
  }
}

// Replacing: the clone takes over the existing record's id and place.
TEST(ZaDbRecordClone, ReplaceTakesTheExistingId) {
  RecordCloneFixture f(ZaDb::kCloneObjects, ZaDb::kDrcReplace, {L"Walls"}, L"Walls");
  // Read before the append, because afterwards the same id leads to the clone's object.
  const ZaDbObjectId existing = f.table->getAt(L"Walls");
  // Kept as a bare address for the identity check below and never dereferenced.
  ZaDbObject* cloneObject = f.clone.safeOpenObject(ZaDb::kForRead).get();
  ZaDbIdPair pair = f.append();
  EXPECT_EQ(pair.value(), existing);
  EXPECT_EQ(existing.safeOpenObject(ZaDb::kForRead).get(), cloneObject);
  EXPECT_EQ(f.table->getAt(L"Walls"), existing);
}

// Records of an external drawing: binding numbers the bound names up;
// loading makes them dependent "XREF|name" records, and one that meets
// its dependent namesake maps onto it and marks it resolved.
TEST(ZaDbRecordClone, ExternalDrawingRecords) {
  {
    // XREF$0$Walls is taken, so the counter between block name and record name moves on to 1.
    RecordCloneFixture f(ZaDb::kCloneXrefBind, ZaDb::kDrcXrefMangleName, {L"XREF$0$Walls"}, L"Walls");
    f.loadingXref(L"XREF");
    ZaDbIdPair pair = f.append();
    EXPECT_EQ(pair.value(), f.clone);
    EXPECT_EQ(f.table->getAt(L"XREF$1$Walls"), f.clone);
  }
  {
    // Even under the ignore rule the clone is renamed here: block XREF and layer Walls give
    // XREF|Walls.
    RecordCloneFixture f(4, ZaDb::kDrcIgnore, {}, L"Walls");
    f.loadingXref(L"XREF");
    f.append();
    EXPECT_EQ(f.table->getAt(L"XREF|Walls"), f.clone);
    auto record = ZaDbSymbolTableRecord::cast(f.clone.safeOpenObject(ZaDb::kForRead).get());
    EXPECT_TRUE(record->isDependent());
    EXPECT_EQ(record->xrefBlockId(), f.xrefBlock);
  }
  {
    RecordCloneFixture f(4, ZaDb::kDrcIgnore, {}, L"Walls");
    f.loadingXref(L"XREF");
    ZaSmartPtr<ZaDbLayerTableRecord> dependent = f.layer(L"XREF|Walls");
    // Ties the existing record to the same block the mapping is inserting.
    dependent->setXrefBlockId(f.xrefBlock);
    const ZaDbObjectId existing = f.table->add(dependent.get());
    // Lets go of the record before append() has to work on it; from here on it is reached through
    // `existing`.
    dependent = ZaSmartPtr<ZaDbLayerTableRecord>();
    ZaDbIdPair pair = f.append();
    EXPECT_EQ(pair.value(), existing);
    EXPECT_FALSE(pair.isCloned());
    auto record = ZaDbSymbolTableRecord::cast(existing.safeOpenObject(ZaDb::kForRead).get());
    EXPECT_TRUE(record->isResolved());
  }
}

// The names records give themselves when cloned: blocks by their kind
// (attached reference, overlay, anonymous), shape-file styles, registered
// applications; every other record the common names.
TEST(ZaDbRecordClone, RecordsOwnNames) {
  RecordCloneRuntime rt;
  struct Case {
    const char* what;
    const wchar_t* name;
    int kind;  // 0 block, 1 attached reference, 2 overlay, 3 shape file, 4 registered application, 5 layer
    int cloneType, mode, counter;
    // The expected return value of mangleName. True does not mean the name changed: *U5|REF loaded
    // again returns true and stays as it is.
    bool named;
    const wchar_t* result;
  } cases[] = {
      {"attached reference", L"SITE", 1, 4, ZaDb::kDrcMangleName, 0, false, L"SITE"},
      {"overlay, replace", L"SITE", 2, 4, ZaDb::kDrcReplace, 0, false, L"SITE"},
      {"overlay, ignore", L"SITE", 2, 4, ZaDb::kDrcIgnore, 1, true, L"$1$SITE"},
      {"anonymous block loaded", L"*U5", 0, 4, ZaDb::kDrcXrefMangleName, 0, true, L"*U5|REF"},
      {"anonymous block loaded again", L"*U5|REF", 0, 4, ZaDb::kDrcXrefMangleName, 0, true, L"*U5|REF"},
      {"anonymous block unmangled", L"*U5|REF", 0, 3, ZaDb::kDrcUnmangleName, 0, true, L"*U5"},
      {"anonymous block bound", L"*U5", 0, 3, ZaDb::kDrcXrefMangleName, 0, true, L"*U5"},
      {"named block mangled", L"DOOR", 0, 2, ZaDb::kDrcMangleName, 2, true, L"$2$DOOR"},
      {"shape file loaded", L"", 3, 4, ZaDb::kDrcXrefMangleName, 0, true, L"SHAPE|REF"},
      {"shape file bound", L"", 3, 3, ZaDb::kDrcXrefMangleName, 2, true, L"SHAPE$2$REF"},
      {"shape file unmangled", L"SHAPE|REF", 3, 3, ZaDb::kDrcUnmangleName, 0, true, L""},
      {"registered application", L"APP", 4, 3, ZaDb::kDrcXrefMangleName, 0, false, L"APP"},
      {"layer unmangled", L"$0$X|Walls", 5, 3, ZaDb::kDrcUnmangleName, 0, true, L"Walls"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZaSmartPtr<ZaDbSymbolTableRecord> record;
    if (c.kind <= 2) {
      ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
      // Only names starting with an asterisk get the anonymous flag, so DOOR runs as an ordinary
      // block and is mangled to $2$DOOR.
      if (c.kind == 0 && c.name[0] == L'*') block->blockImpl()->setFlagBit(ZaDbBlockTableRecordImpl::kAnonymous, true);
      // Kinds 1 and 2 both count as references; the overlay differs only by the extra mark set
      // next.
      if (c.kind >= 1) block->blockImpl()->setFlagBit(ZaDbBlockTableRecordImpl::kXref, true);
      if (c.kind == 2) block->blockImpl()->setOverlaid(true);
      record = block.get();
    } else if (c.kind == 3) {
      ZaSmartPtr<ZaDbTextStyleTableRecord> style(new ZaDbTextStyleTableRecord, kZaRxObjAttach);
      // This bit alone sets the style apart as a shape file.
      style->styleImpl()->setFlagBit(1, true);
      record = style.get();
    } else if (c.kind == 4) {
      record = ZaSmartPtr<ZaDbSymbolTableRecord>(new ZaDbRegAppTableRecord, kZaRxObjAttach);
    } else {
      record = ZaSmartPtr<ZaDbSymbolTableRecord>(new ZaDbLayerTableRecord, kZaRxObjAttach);
    }
    ZaDbSymbolTableRecordImpl* impl = record->recordImpl();
    // Stores the name directly, with no table involved. Where mangleName returns false, the last
    // check proves this name was left untouched.
    impl->setKeyName(c.name);
    EXPECT_EQ(impl->mangleName(record.get(), c.cloneType, c.mode, c.name, c.counter, ZaString()), c.named);
    EXPECT_EQ(impl->name(), ZaString(c.result));
  }
}

}  // namespace zatest_ZaDbRecordCloneTest
