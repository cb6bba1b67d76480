// The block record's own settings: attribute mark, insert units, preview
// icon, and the begin and end markers it opens or creates.
#include <gtest/gtest.h>

#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_blocktablerecord {
/// Stands in for the attribute definition of the entities library.
class BtrTestAttdef : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(BtrTestAttdef);
};
ZaRxObjectPtr makeBtrTestAttdef() { return ZaRxObjectPtr(new BtrTestAttdef, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(BtrTestAttdef, ZaDbEntity, ZaDbFileLiterals::kAttributeDefinitionClassName, makeBtrTestAttdef)

/// A plain entity of another class.
class BtrTestLine : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(BtrTestLine);
};
ZaRxObjectPtr makeBtrTestLine() { return ZaRxObjectPtr(new BtrTestLine, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(BtrTestLine, ZaDbEntity, L"BtrTestLine", makeBtrTestLine)

/// Stand in for the vertex and attribute classes of the entities library,
/// and a class derived from the vertex (as the polyline vertices are).
class BtrTestVertex : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(BtrTestVertex);
};
ZaRxObjectPtr makeBtrTestVertex() { return ZaRxObjectPtr(new BtrTestVertex, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(BtrTestVertex, ZaDbEntity, ZaDbFileLiterals::kVertexClassName, makeBtrTestVertex)
class BtrTest2dVertex : public BtrTestVertex {
 public:
  ZA_DECLARE_MEMBERS(BtrTest2dVertex);
};
ZaRxObjectPtr makeBtrTest2dVertex() { return ZaRxObjectPtr(new BtrTest2dVertex, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(BtrTest2dVertex, BtrTestVertex, ZaDbFileLiterals::k2dVertexClassName, makeBtrTest2dVertex)
class BtrTestAttribute : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(BtrTestAttribute);
};
ZaRxObjectPtr makeBtrTestAttribute() { return ZaRxObjectPtr(new BtrTestAttribute, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(BtrTestAttribute, ZaDbEntity, ZaDbFileLiterals::kAttributeClassName, makeBtrTestAttribute)
class BtrTestFaceRecord : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(BtrTestFaceRecord);
};
ZaRxObjectPtr makeBtrTestFaceRecord() { return ZaRxObjectPtr(new BtrTestFaceRecord, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(BtrTestFaceRecord, ZaDbEntity, ZaDbFileLiterals::kFaceRecordClassName, makeBtrTestFaceRecord)

struct BtrRuntime : CoreRuntime {
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaDbEntity> entity;
  ScopedRxClass<ZaDbSymbolTable> table;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbBlockTableRecord> block;
  ScopedRxClass<ZaDbBlockTable> blockTable;
  ScopedRxClass<ZaDbBlockBegin> begin;
  ScopedRxClass<ZaDbBlockEnd> end;
  ScopedRxClass<ZaDbRegAppTable> appTable;
  ScopedRxClass<ZaDbRegAppTableRecord> app;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<BtrTestAttdef> attdef;
  ScopedRxClass<BtrTestLine> line;
  ScopedRxClass<ZaDbSequenceEnd> seqEnd;
  ScopedRxClass<BtrTestVertex> vertex;
  ScopedRxClass<BtrTest2dVertex> vertex2d;
  ScopedRxClass<BtrTestAttribute> attribute;
  ScopedRxClass<BtrTestFaceRecord> faceRecord;
};

/// A database with an empty block table and a table of applications.
struct BtrFixture {
  BtrRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db{new ZaDbDatabase, kZaRxObjAttach};
  ZaSmartPtr<ZaDbBlockTable> table = ZaDbBlockTable::createObject();
  ZaSmartPtr<ZaDbRegAppTable> apps = ZaDbRegAppTable::createObject();
  BtrFixture() {
    ZaDbDatabaseImpl::getImpl(db.get())->dbIds().blockTable = db->addZaDbObject(table.get());
    ZaDbDatabaseImpl::getImpl(db.get())->dbIds().regAppTable = db->addZaDbObject(apps.get());
  }
  ZaSmartPtr<ZaDbBlockTableRecord> addBlock(const wchar_t* name) {
    auto block = ZaDbBlockTableRecord::createObject();
    block->setName(name);
    table->add(block.get());
    return block;
  }
};

ZaSmartPtr<ZaDbEntity> make(bool attdef) {
  if (attdef) return ZaSmartPtr<ZaDbEntity>(new BtrTestAttdef, kZaRxObjAttach);
  return ZaSmartPtr<ZaDbEntity>(new BtrTestLine, kZaRxObjAttach);
}

// Catches a mark that is never set, one cleared by a later entity, and one
// set by an entity of another class.
TEST(ZaDbBlockTableRecord, AppendingAnAttributeDefinitionMarksTheBlock) {
  BtrFixture fx;
  struct Row {
    const char* what;
    std::vector<bool> attdefs;
    bool marked;
    bool layout = false;
  };
  const std::vector<Row> rows = {
      {"lines only", {false, false}, false},
      {"one definition", {true}, true},
      {"a line after the definition", {true, false}, true},
      {"a definition after a line", {false, true}, true},
      {"a definition in a layout's block", {true}, false, true},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    ZaSmartPtr<ZaDbBlockTableRecord> block = fx.addBlock((L"B" + std::to_wstring(n++)).c_str());
    if (row.layout) block->setLayoutId(fx.db->getBlockTableId());
    EXPECT_EQ(block->isLayout(), row.layout);
    EXPECT_FALSE(block->hasAttributeDefinitions());
    for (bool attdef : row.attdefs) EXPECT_FALSE(block->appendZaDbEntity(make(attdef).get()).isNull());
    EXPECT_EQ(block->hasAttributeDefinitions(), row.marked);
    EXPECT_EQ(block->blockImpl()->m_flags & 0x02, row.marked ? 0x02 : 0);
  }
}

// Entities that belong to another entity are refused with
// eIllegalEntityType (classes derived from them too), leaving the list and
// the attribute mark as they were; any other entity is taken.
TEST(ZaDbBlockTableRecord, PartsOfOtherEntitiesAreRefused) {
  BtrFixture fx;
  struct Row {
    const char* what;
    ZaRxObjectPtr (*make)();
    bool taken;
  };
  const std::vector<Row> rows = {
      {"block begin", &ZaDbBlockBegin::pseudoConstructor, false},
      {"block end", &ZaDbBlockEnd::pseudoConstructor, false},
      {"sequence end", [] { return ZaRxObjectPtr(new ZaDbSequenceEnd, kZaRxObjAttach); }, false},
      {"vertex", &makeBtrTestVertex, false},
      {"derived vertex", &makeBtrTest2dVertex, false},
      {"attribute", &makeBtrTestAttribute, false},
      {"face record", &makeBtrTestFaceRecord, false},
      {"line", &makeBtrTestLine, true},
      {"attribute definition", &makeBtrTestAttdef, true},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    ZaSmartPtr<ZaDbBlockTableRecord> block = fx.addBlock((L"P" + std::to_wstring(n++)).c_str());
    ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(row.make().get());
    ASSERT_TRUE(entity);
    if (row.taken) {
      EXPECT_FALSE(block->appendZaDbEntity(entity.get()).isNull());
      continue;
    }
    try {
      block->appendZaDbEntity(entity.get());
      ADD_FAILURE() << "appended";
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), eIllegalEntityType);
    }
    EXPECT_TRUE(block->newIterator(true, false)->done());
    EXPECT_FALSE(block->hasAttributeDefinitions());
    EXPECT_TRUE(entity->objectId().isNull());
  }
}

// Clearing the list drops the ids only: the entities stay in the drawing,
// not erased; a block outside a database lets go of the entities it held.
TEST(ZaDbBlockTableRecord, ClearContainerDropsTheListOnly) {
  BtrFixture fx;
  ZaSmartPtr<ZaDbBlockTableRecord> block = fx.addBlock(L"C");
  const ZaDbObjectId a = block->appendZaDbEntity(make(false).get()), b = block->appendZaDbEntity(make(true).get());
  ZaDbBlockTableRecordImpl::clearContainer(block.get());
  EXPECT_TRUE(block->newIterator(true, false)->done());
  EXPECT_FALSE(a.isErased());
  EXPECT_FALSE(b.isErased());
  EXPECT_FALSE(a.openObject().isNull());

  ZaSmartPtr<ZaDbBlockTableRecord> loose = ZaDbBlockTableRecord::createObject();
  ZaSmartPtr<ZaDbEntity> held = make(false);
  loose->appendZaDbEntity(held.get());
  ZaDbBlockTableRecordImpl::clearContainer(loose.get());
  EXPECT_TRUE(loose->newIterator(true, false)->done());
  EXPECT_EQ(held->numRefs(), 1);
}

// A block read from a file is marked for name correction exactly when its
// name does not split into a kind and an index (the mark decides whether a
// renumbering cuts the name); in-memory copies keep the mark they had.
TEST(ZaDbBlockTableRecord, FileReadMarksNamesWithoutIndex) {
  BtrFixture fx;
  struct Row {
    const char* what;
    const wchar_t* name;
    ZaDb::FilerType type;
    bool marked;
  };
  const std::vector<Row> rows = {
      {"anonymous with index", L"*U12", ZaDb::kFileFiler, false},
      {"layout block", L"*Paper_Space3", ZaDb::kFileFiler, false},
      {"named", L"Door", ZaDb::kFileFiler, false},
      {"anonymous without index", L"*ABC", ZaDb::kFileFiler, true},
      {"copied, not a file", L"*U12", ZaDb::kCopyFiler, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    ZaSmartPtr<ZaDbBlockTableRecord> from = ZaDbBlockTableRecord::createObject(),
                                     to = ZaDbBlockTableRecord::createObject();
    from->recordImpl()->setKeyName(row.name);
    TestDwgFiler filer;
    filer.type = row.type;
    ASSERT_EQ(from->dwgOutFields(&filer), eOk);
    filer.pos = 0;
    ASSERT_EQ(to->dwgInFields(&filer), eOk);
    EXPECT_EQ(to->blockImpl()->m_needCorrection, row.marked);
  }
}

// Catches settings that are not kept or copies that share the record's bytes.
TEST(ZaDbBlockTableRecord, InsertUnitsAndPreviewIcon) {
  BtrFixture fx;
  ZaSmartPtr<ZaDbBlockTableRecord> block = fx.addBlock(L"Units");
  EXPECT_EQ(block->blockInsertUnits(), ZaDb::kUnitsUndefined);
  block->setBlockInsertUnits(ZaDb::kUnitsMillimeters);
  EXPECT_EQ(block->blockInsertUnits(), ZaDb::kUnitsMillimeters);
  EXPECT_EQ(block->blockImpl()->m_insertUnits, 4);

  EXPECT_FALSE(block->hasPreviewIcon());
  ZaBinaryData icon;
  icon.append(7);
  block->getPreviewIcon(icon);
  EXPECT_TRUE(icon.isEmpty());
  const std::uint8_t bytes[] = {1, 2, 3};
  for (std::uint8_t b : bytes) icon.append(b);
  block->setPreviewIcon(icon);
  icon.setAt(0, 9);
  EXPECT_TRUE(block->hasPreviewIcon());
  ZaBinaryData back;
  block->getPreviewIcon(back);
  ASSERT_EQ(back.length(), 3u);
  EXPECT_EQ(back[0], 1);
  EXPECT_EQ(back[2], 3);
  block->setPreviewIcon(ZaBinaryData());
  EXPECT_FALSE(block->hasPreviewIcon());
}

// Catches the referenced mark taken from another bit.
TEST(ZaDbBlockTableRecord, ReferencedIsFlag0x40) {
  BtrFixture fx;
  ZaSmartPtr<ZaDbBlockTableRecord> block = fx.addBlock(L"Ref");
  ZaDbSymbolTableRecordImpl* impl = block->recordImpl();
  EXPECT_FALSE(impl->isReferenced());
  impl->setReferenced(true);
  EXPECT_EQ(block->flags(), 0x40);
  EXPECT_TRUE(impl->isReferenced());
  impl->setReferenced(false);
  EXPECT_EQ(block->flags(), 0);
}

// Catches a marker made outside a database, a second marker made on the
// second call, a marker owned by something else, and a marker of the
// wrong class handed out.
TEST(ZaDbBlockTableRecord, OpeningTheMarkersCreatesThemOnce) {
  BtrFixture fx;
  ZaSmartPtr<ZaDbBlockTableRecord> loose = ZaDbBlockTableRecord::createObject();
  EXPECT_TRUE(loose->openBlockBegin(ZaDb::kForRead).isNull());
  EXPECT_TRUE(loose->openBlockEnd(ZaDb::kForRead).isNull());

  ZaSmartPtr<ZaDbBlockTableRecord> block = fx.addBlock(L"Door");
  ZaDbObjectId beginId, endId;
  {
    ZaSmartPtr<ZaDbBlockBegin> begin = block->openBlockBegin(ZaDb::kForRead);
    ZaSmartPtr<ZaDbBlockEnd> end = block->openBlockEnd(ZaDb::kForRead);
    ASSERT_FALSE(begin.isNull());
    ASSERT_FALSE(end.isNull());
    EXPECT_EQ(begin->ownerId(), block->objectId());
    EXPECT_EQ(end->ownerId(), block->objectId());
    beginId = begin->objectId();
    endId = end->objectId();
  }
  EXPECT_EQ(block->blockBeginId(), beginId);
  EXPECT_EQ(block->blockEndId(), endId);
  EXPECT_EQ(block->openBlockBegin(ZaDb::kForRead)->objectId(), beginId);
  EXPECT_EQ(block->openBlockEnd(ZaDb::kForRead)->objectId(), endId);

  block->blockImpl()->m_blockBeginId = endId;
  EXPECT_THROW(block->openBlockBegin(ZaDb::kForRead), ZaError_NotThatKindOfClass);
  block->blockImpl()->m_blockBeginId = beginId;
  beginId.safeOpenObject(ZaDb::kForWrite)->erase(true);
  EXPECT_TRUE(block->openBlockBegin(ZaDb::kForRead).isNull());
  EXPECT_EQ(block->blockBeginId(), beginId);
}

// Catches a record open for read that is not made writable before its
// marker is added.
TEST(ZaDbBlockTableRecord, OpeningAMissingMarkerUpgradesTheRecord) {
  BtrFixture fx;
  const ZaDbObjectId id = fx.addBlock(L"Window")->objectId();
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(id.safeOpenObject(ZaDb::kForRead).get());
  ASSERT_FALSE(block->isWriteEnabled());
  ASSERT_FALSE(block->openBlockEnd(ZaDb::kForRead).isNull());
  EXPECT_TRUE(block->isWriteEnabled());
  EXPECT_FALSE(block->blockEndId().isNull());
}

/// Extended data of `app`: the application name, a 1070 item and, when
/// `handle` is not null, a 1005 item of it.
void tag(ZaDbObject* object, const wchar_t* app, const ZaDbHandle& handle) {
  object->database()->addRegApp(app);
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(app);
  ZaSmartPtr<ZaResBuf> second = ZaResBuf::newRb(1070);
  second->setInt16(1);
  head->setNext(second.get());
  if (!handle.isNull()) {
    ZaSmartPtr<ZaResBuf> third = ZaResBuf::newRb(1005);
    third->setHandle(handle);
    second->setNext(third.get());
  }
  object->setXData(head.get());
}

void addEnhancedEntry(ZaDbObject* object) {
  object->createExtensionDictionary();
  ZaSmartPtr<ZaDbDictionary> xdict =
      ZaDbDictionary::cast(object->extensionDictionary().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbDictionary> graph = ZaDbDictionary::createObject();
  object->database()->addZaDbObject(graph.get(), xdict->objectId());
  xdict->setAt(ZaDbFileLiterals::kXDictEnhancedBlockKey, graph.get());
}

// Catches a block taken for dynamic on the graph or the true name alone.
TEST(ZaDbBlockTableRecord, DynamicNeedsGraphAndTrueName) {
  BtrFixture fx;
  struct Row {
    const char* what;
    bool graph;
    const wchar_t* app;
    bool dynamic;
  };
  const std::vector<Row> rows = {
      {"graph and true name", true, ZaDbFileLiterals::kRegAppDynamicBlockTrueName, true},
      {"graph and second true name", true, ZaDbFileLiterals::kRegAppDynamicBlockTrueName2, true},
      {"graph only", true, nullptr, false},
      {"true name only", false, ZaDbFileLiterals::kRegAppDynamicBlockTrueName, false},
      {"graph and another application", true, L"OTHERAPP", false},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    ZaSmartPtr<ZaDbBlockTableRecord> block = fx.addBlock((L"D" + std::to_wstring(n++)).c_str());
    if (row.graph) addEnhancedEntry(block.get());
    if (row.app) tag(block.get(), row.app, ZaDbHandle());
    EXPECT_EQ(zadbIsBlockDynamic(block.get()), row.dynamic);
  }
  EXPECT_FALSE(zadbIsBlockDynamic(nullptr));
}

// Catches representations missed or taken from the wrong item, named
// blocks taken along, and an output array that is cleared first.
TEST(ZaDbBlockTableRecord, AnonymousRepresentationsOfADynamicBlock) {
  BtrFixture fx;
  const ZaDbObjectId dynamicId = fx.addBlock(L"Dyn")->objectId();
  const ZaDbObjectId otherId = fx.addBlock(L"Other")->objectId();
  const ZaDbHandle dyn = dynamicId.getHandle();
  struct Row {
    const wchar_t* name;
    ZaDbHandle handle;
    bool found;
  };
  const std::vector<Row> rows = {
      {L"*U", dyn, true},
      {L"*U", otherId.getHandle(), false},
      {L"Named", dyn, false},
      {L"*U", ZaDbHandle(), false},
      {L"*U", dyn, true},
  };
  std::vector<ZaDbObjectId> expected{otherId};
  for (const Row& row : rows) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = fx.addBlock(row.name);
    tag(block.get(), ZaDbFileLiterals::kRegAppBlockRepBTag, row.handle);
    if (row.found) expected.push_back(block->objectId());
  }
  ZaArray<ZaDbObjectId> ids;
  zadbGetAnonymousBlockIds(ZaDbObjectId(), ids);
  EXPECT_TRUE(ids.isEmpty());
  ids.append(otherId);
  zadbGetAnonymousBlockIds(dynamicId, ids);
  EXPECT_EQ(std::vector<ZaDbObjectId>(ids.begin(), ids.end()), expected);
}

/// True-name extended data of `app` holding `name`.
void trueName(ZaDbObject* object, const wchar_t* app, const wchar_t* name) {
  object->database()->addRegApp(app);
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(app);
  ZaSmartPtr<ZaResBuf> second = ZaResBuf::newRb(1000);
  second->setString(name);
  head->setNext(second.get());
  object->setXData(head.get());
}

// Catches an anonymous definition left anonymous or renamed onto a taken
// or anonymous name, and a named definition whose kept true name is not
// brought up to its present name (or is, without its graph).
TEST(ZaDbBlockTableRecord, DynamicBlocksTakeTheirTrueNameBack) {
  namespace L = ZaDbFileLiterals;
  BtrFixture fx;
  fx.addBlock(L"Taken");
  struct Row {
    const wchar_t* name;
    const wchar_t* app;
    const wchar_t* trueName;
    bool graph;
    const wchar_t* nameAfter;  // null: the name with index it had
    bool anonymousAfter;
    const wchar_t* trueNameAfter;
  };
  const std::vector<Row> rows = {
      {L"*U", L::kRegAppDynamicBlockTrueName, L"Door", false, L"Door", false, L"Door"},
      {L"*U", L::kRegAppDynamicBlockTrueName2, L"Gate", false, L"Gate", false, L"Gate"},
      {L"*U", L::kRegAppDynamicBlockTrueName, L"taken", false, nullptr, true, L"taken"},
      {L"*U", L::kRegAppDynamicBlockTrueName, L"*X", false, nullptr, true, L"*X"},
      {L"Window2", L::kRegAppDynamicBlockTrueName, L"Window", true, L"Window2", false, L"Window2"},
      {L"Window3", L::kRegAppDynamicBlockTrueName, L"Window", false, L"Window3", false, L"Window"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    ZaSmartPtr<ZaDbBlockTableRecord> block = fx.addBlock(row.name);
    const ZaString before = block->getName();
    if (row.graph) addEnhancedEntry(block.get());
    trueName(block.get(), row.app, row.trueName);
    block->blockImpl()->restoreDynamicBlockName(block.get(), fx.table.get());
    EXPECT_EQ(block->getName(), row.nameAfter ? ZaString(row.nameAfter) : before);
    EXPECT_EQ(block->isAnonymous(), row.anonymousAfter);
    if (row.nameAfter) {
      EXPECT_EQ(fx.table->getAt(row.nameAfter), block->objectId());
    }
    ZaSmartPtr<ZaResBuf> kept = block->xData(row.app);
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept->next()->getString(), ZaString(row.trueNameAfter));
  }
}

// Catches an index taken from the wrong place, space blocks given one,
// and a record outside any table given one.
TEST(ZaDbBlockTableRecord, NameWithIndex) {
  BtrFixture fx;
  ZaSmartPtr<ZaDbBlockTableRecord> model = fx.addBlock(L"*Model_Space");  // item 0
  fx.addBlock(L"Named");                                                   // item 1
  ZaSmartPtr<ZaDbBlockTableRecord> anon = fx.addBlock(L"*U");             // item 2
  ZaDbDatabaseImpl::getImpl(fx.db.get())->dbIds().modelSpace = model->objectId();
  ZaSmartPtr<ZaDbBlockTableRecord> loose = ZaDbBlockTableRecord::createObject();
  struct Row {
    const char* what;
    ZaDbBlockTableRecord* record;
    bool passTable;
    int index;
    const wchar_t* expected;
  };
  const std::vector<Row> rows = {
      {"looked up in the owner", anon.get(), false, -1, L"*U1"},  // the model space has no number
      {"looked up in the table given", anon.get(), true, -1, L"*U1"},
      {"index given", anon.get(), false, 7, L"*U7"},
      {"model space", model.get(), false, -1, L"*Model_Space"},
      {"outside a table", loose.get(), false, -1, L"*U"},
  };
  EXPECT_EQ(anon->getName(), ZaString(L"*U2"));  // added before the drawing knew its model space
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    ZaString out = L"stale";
    const ZaString name = row.record == model.get() ? ZaString(L"*Model_Space") : ZaString(L"*U");
    row.record->blockImpl()->getNameWithIndex(name, out, row.passTable ? fx.table->tableImpl() : nullptr, row.index);
    EXPECT_EQ(out, ZaString(row.expected));
  }
}
}  // namespace zatest_blocktablerecord
