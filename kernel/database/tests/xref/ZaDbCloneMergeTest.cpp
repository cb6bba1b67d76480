// The clone operations of a bind: names of records given back to the
// referenced drawing, the blocks and records the merge clones, the blocks a
// block inserts at any depth, and the draw order, layer states and styles
// a bound reference brings into its host.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "database/draworder/ZaDbSortentsTable.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/layerstates/ZaDbLayerStateManager.h"
#include "database/object/ZaDbClone.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbMlineStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/xref/ZaDbCloneMerge.h"
#include "database/xref/ZaDbXRefMan.h"
#include "database/xref/ZaDbXRefManExt.h"
#include "database/xref/ZaDbXrefGraph.h"
#include "database/xref/ZaDbXrefPurgeFiler.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbCloneMergeTest {

/// A host with the reference block REF and the drawing it references;
/// `attach` maps the drawing into the host as a load does.
struct MergeFixture : zatest_sysvar_support::SysVarRuntime {
  ScopedRxClass<ZaDbIdMapping> mappingClass;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImplClass;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimStyleTable> dimStyleTable;
  ScopedRxClass<ZaDbGraphNode> node;
  ScopedRxClass<ZaDbXrefGraphNode> xrefNode;
  ScopedRxClass<EntTestLine> lineClass;
  ScopedRxClass<ZaDbBlockReference> referenceClass;
  ScopedRxClass<ZaDbXrecord> xrecordClass;
  ScopedRxClass<ZaDbSortentsTable> sortentsClass;
  ScopedRxClass<ZaDbMlineStyle> mlineStyleClass;
  ScopedRxClass<ZaDbLayerStateManager> managerClass;
  ScopedRxClass<ZaDbLayerStateManagerReactor> managerReactorClass;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
  ZaSmartPtr<ZaDbDatabase> xref = host.createDatabase(true);
  ZaDbObjectId block =
      ZaDbXRefManExt::addNewXRefDefBlock(db.get(), ZaString(L"ref.dwg"), ZaString(L"REF"), false)->objectId();

  template <class T>
  ZaSmartPtr<T> open(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
    return T::cast(id.safeOpenObject(mode).get());
  }
  void attach() {
    ZaDbBlockTableRecordImpl::setXRefDatabase(open<ZaDbBlockTableRecord>(block).get(), xref.get());
    restoreForwardingXrefSymbols(xref.get(), block);
  }
  ZaResult bind() { return ZaDbXRefMan::bind(open<ZaDbBlockTableRecord>(block, ZaDb::kForWrite).get(), false); }
  ZaDbObjectId add(ZaDbDatabase* into, ZaDbTableGetter table, ZaSmartPtr<ZaDbSymbolTableRecord> record,
                   const wchar_t* name) {
    record->setName(ZaString(name));
    return open<ZaDbSymbolTable>((into->*table)(), ZaDb::kForWrite)->add(record.get());
  }
  ZaDbObjectId addBlock(ZaDbDatabase* into, const wchar_t* name) {
    return add(into, &ZaDbDatabase::getBlockTableId, ZaDbBlockTableRecord::createObject(), name);
  }
  ZaDbObjectId addLayer(ZaDbDatabase* into, const wchar_t* name) {
    return add(into, &ZaDbDatabase::getLayerTableId, ZaDbLayerTableRecord::createObject(), name);
  }
  /// A line of colour `x` in the block: the colour is filed, so clones
  /// keep it.
  ZaDbObjectId addLine(const ZaDbObjectId& to, int x) {
    ZaSmartPtr<EntTestLine> line(new EntTestLine, kZaRxObjAttach);
    line->setDatabaseDefaults(to.database());
    line->setColorIndex(std::uint16_t(x));
    return open<ZaDbBlockTableRecord>(to, ZaDb::kForWrite)->appendZaDbEntity(line.get());
  }
  ZaDbObjectId addInsert(const ZaDbObjectId& to, const ZaDbObjectId& inserted) {
    ZaSmartPtr<ZaDbBlockReference> insert(new ZaDbBlockReference, kZaRxObjAttach);
    insert->setDatabaseDefaults(to.database());
    insert->setBlockTableRecord(inserted);
    return open<ZaDbBlockTableRecord>(to, ZaDb::kForWrite)->appendZaDbEntity(insert.get());
  }
  /// The block's lines by their colour, in the block's draw order.
  std::vector<int> drawnXs(const ZaDbObjectId& of) {
    std::vector<int> xs;
    for (auto it = open<ZaDbBlockTableRecord>(of)->newIterator(true, true, true); !it->done(); it->step())
      if (auto line = EntTestLine::cast(it->entity(ZaDb::kForRead).get())) xs.push_back(line->colorIndex());
    return xs;
  }
  /// Moves the block's first line to the top of its draw order.
  void firstOnTop(const ZaDbObjectId& of, const ZaDbObjectId& first) {
    ZaSmartPtr<ZaDbSortentsTable> order = open<ZaDbBlockTableRecord>(of, ZaDb::kForWrite)->getSortentsTable(true);
    order->upgradeOpen();
    ZaArray<ZaDbObjectId> moved;
    moved.append(first);
    order->moveToTop(moved);
  }
  std::set<std::wstring> names(ZaDbDatabase* of, ZaDbTableGetter table) {
    std::set<std::wstring> out;
    for (auto it = open<ZaDbSymbolTable>((of->*table)())->newIterator(); !it->done(); it->step())
      out.insert(it->getRecord(ZaDb::kForRead)->getName().c_str());
    return out;
  }
};

// Giving a moved record back takes off the load's prefix and a bind's
// "$n$" lead, leaves a name with neither, and clears the dependence; a
// shape-file style has no name of its own. Catches a prefix left on.
TEST(ZaDbCloneMerge, RestoredNames) {
  MergeFixture f;
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"REF|WALLS", L"WALLS"}, {L"$0$WALLS", L"WALLS"}, {L"REF$0$WALLS", L"REF$0$WALLS"}, {L"|WALLS", L"|WALLS"}};
  const ZaDbObjectId table = f.db->getLayerTableId();
  for (const auto& [before, after] : cases) {
    SCOPED_TRACE(testing::Message() << std::wstring(before));
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(ZaString(L"X"));
    layer->setXrefBlockId(f.block);
    f.open<ZaDbSymbolTable>(table, ZaDb::kForWrite)->add(layer.get());
    layer->recordImpl()->setKeyName(ZaString(before));
    ZaDbClone::restoreOriginalSymbol(layer.get(), table);
    EXPECT_EQ(layer->getName(), ZaString(after));
    EXPECT_FALSE(layer->isDependent());
    EXPECT_EQ(layer->ownerId(), table);
    layer->erase();
  }
  ZaSmartPtr<ZaDbTextStyleTableRecord> shape = ZaDbTextStyleTableRecord::createObject();
  shape->setName(ZaString(L"REF|SHAPES"));
  shape->setIsShapeFile(true);
  f.open<ZaDbSymbolTable>(f.xref->getTextStyleTableId(), ZaDb::kForWrite)->add(shape.get());
  ZaDbClone::restoreOriginalSymbol(shape.get(), f.xref->getTextStyleTableId());
  EXPECT_EQ(shape->getName(), ZaString());
}

// Only a record standing in another table is given back: the drawing's
// own records, a nested reference's dependent ones included, keep their
// names. Catches "NEST|DASHED" of the drawing renamed to "DASHED".
TEST(ZaDbCloneMerge, OnlyMovedRecordsRestored) {
  MergeFixture f;
  const ZaDbObjectId nest =
      ZaDbXRefManExt::addNewXRefDefBlock(f.xref.get(), ZaString(L"nest.dwg"), ZaString(L"NEST"), false)->objectId();
  ZaSmartPtr<ZaDbLinetypeTableRecord> nested = ZaDbLinetypeTableRecord::createObject();
  nested->setName(ZaString(L"NEST|DASHED"));
  nested->setXrefBlockId(nest);
  const ZaDbObjectId table = f.xref->getLinetypeTableId();
  const ZaDbObjectId nestedId = f.open<ZaDbSymbolTable>(table, ZaDb::kForWrite)->add(nested.get());
  ZaSmartPtr<ZaDbLinetypeTableRecord> moved = ZaDbLinetypeTableRecord::createObject();
  moved->setName(ZaString(L"HIDDEN"));
  const ZaDbObjectId movedId = f.open<ZaDbSymbolTable>(table, ZaDb::kForWrite)->add(moved.get());
  moved->recordImpl()->setKeyName(ZaString(L"REF|HIDDEN"));
  moved->setXrefBlockId(f.block);
  moved->recordImpl()->setOwnerId(f.db->getLinetypeTableId());
  nested = nullptr;
  moved = nullptr;
  ZaDbClone::restoreOriginalXrefStyles(table);
  auto record = f.open<ZaDbLinetypeTableRecord>(movedId);
  EXPECT_EQ(record->getName(), ZaString(L"HIDDEN"));
  EXPECT_EQ(record->ownerId(), table);
  EXPECT_FALSE(record->isDependent());
  record = f.open<ZaDbLinetypeTableRecord>(nestedId);
  EXPECT_EQ(record->getName(), ZaString(L"NEST|DASHED"));
  EXPECT_TRUE(record->isDependent());
}

// The merge's clone of blocks and records: overlays and dependent records
// stay out, a record the mapping has cloned is not handed over again, and
// what is cloned gets the bind's name. Catches an overlay or a nested
// reference's layer bound into the host.
TEST(ZaDbCloneMerge, BlocksAndRecordsTheMergeClones) {
  MergeFixture f;
  const ZaDbObjectId door = f.addBlock(f.xref.get(), L"DOOR");
  const ZaDbObjectId attached =
      ZaDbXRefManExt::addNewXRefDefBlock(f.xref.get(), ZaString(L"a.dwg"), ZaString(L"ATT"), false)->objectId();
  ZaDbXRefManExt::addNewXRefDefBlock(f.xref.get(), ZaString(L"o.dwg"), ZaString(L"OVL"), true);
  const ZaDbObjectId walls = f.addLayer(f.xref.get(), L"WALLS");
  const ZaDbObjectId done = f.addLayer(f.xref.get(), L"DONE");
  ZaSmartPtr<ZaDbLayerTableRecord> nested = ZaDbLayerTableRecord::createObject();
  nested->setName(ZaString(L"ATT|L"));
  nested->setXrefBlockId(attached);
  const ZaDbObjectId nestedLayer =
      f.open<ZaDbSymbolTable>(f.xref->getLayerTableId(), ZaDb::kForWrite)->add(nested.get());
  nested = nullptr;

  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  mapping->setOrigDb(f.xref.get());
  mapping->setDestDb(f.db.get());
  mapping->setDeepCloneContext(ZaDb::kCloneXrefBind);
  mapping->setDuplicateRecordCloning(ZaDb::kDrcXrefMangleName);
  mapping->setInsertingXrefBlockId(f.block);
  mapping->assign(ZaDbIdPair(done, f.addLayer(f.db.get(), L"REF$0$DONE"), true, true, true));
  f.db->startTransaction();
  ZaArray<ZaDbObjectId> ids;
  ZaDbClone::wblockBlocks(*mapping, f.xref->getBlockTableId(), f.db->getBlockTableId(), ids);
  EXPECT_EQ(std::vector<ZaDbObjectId>(ids.begin(), ids.end()), (std::vector<ZaDbObjectId>{door, attached}));
  ZaDbClone::wblockRecords(*mapping, f.xref->getLayerTableId(), f.db->getLayerTableId(), ids);
  const std::set<ZaDbObjectId> handed(ids.begin(), ids.end());
  EXPECT_TRUE(handed.count(walls));
  EXPECT_FALSE(handed.count(done));
  EXPECT_FALSE(handed.count(nestedLayer));
  ZaDbClone::xlateObjects(*mapping);
  f.db->endTransaction();
  const std::set<std::wstring> layers = f.names(f.db.get(), &ZaDbDatabase::getLayerTableId);
  EXPECT_TRUE(layers.count(L"REF$0$WALLS"));
  EXPECT_FALSE(layers.count(L"REF$1$DONE"));
  EXPECT_TRUE(f.names(f.db.get(), &ZaDbDatabase::getBlockTableId).count(L"REF$0$DOOR"));
}

// Blocks that insert each other are each collected once, through any
// depth. Catches an endless descent.
TEST(ZaDbCloneMerge, CollectedBlocksEndOnCycles) {
  MergeFixture f;
  const ZaDbObjectId a = f.addBlock(f.xref.get(), L"A");
  const ZaDbObjectId b = f.addBlock(f.xref.get(), L"B");
  const ZaDbObjectId c = f.addBlock(f.xref.get(), L"C");
  f.addBlock(f.xref.get(), L"UNUSED");
  f.addInsert(a, b);
  f.addInsert(b, a);
  f.addInsert(b, c);
  f.addInsert(f.xref->modelSpaceId(), a);
  std::set<ZaDbObjectId> used;
  ZaDbClone::recursiveCollectReferencedTableRecords(f.open<ZaDbBlockTableRecord>(f.xref->modelSpaceId()).get(), used);
  EXPECT_EQ(used, (std::set<ZaDbObjectId>{a, b, c}));
}

// A bound reference draws in the draw order of the referenced drawing,
// both its model space and the blocks it inserts. Catches a bind that
// leaves the bound block in natural order.
TEST(ZaDbCloneMerge, BindKeepsDrawOrder) {
  MergeFixture f;
  const ZaDbObjectId door = f.addBlock(f.xref.get(), L"DOOR");
  const ZaDbObjectId doorFirst = f.addLine(door, 1);
  f.addLine(door, 2);
  f.addLine(door, 3);
  f.firstOnTop(door, doorFirst);
  const ZaDbObjectId first = f.addLine(f.xref->modelSpaceId(), 10);
  f.addLine(f.xref->modelSpaceId(), 20);
  f.addInsert(f.xref->modelSpaceId(), door);
  f.firstOnTop(f.xref->modelSpaceId(), first);
  f.attach();
  ASSERT_EQ(f.bind(), eOk);
  EXPECT_EQ(f.drawnXs(f.block), (std::vector<int>{20, 10}));
  EXPECT_EQ(f.drawnXs(f.db->blockIdOf(ZaString(L"REF$0$DOOR"))), (std::vector<int>{2, 3, 1}));
}

// A bind brings the referenced drawing's layer states, named like its
// other bound symbols, and its multiline styles. Catches states dropped
// with the reference's copies.
TEST(ZaDbCloneMerge, BindBringsLayerStatesAndStyles) {
  MergeFixture f;
  {
    ZaSmartPtr<ZaDbObject> table = f.xref->getLayerTableId().safeOpenObject(ZaDb::kForWrite);
    table->createExtensionDictionary();
    auto ext = f.open<ZaDbDictionary>(table->extensionDictionary(), ZaDb::kForWrite);
    ZaSmartPtr<ZaDbDictionary> states = ZaDbDictionary::createObject();
    f.xref->addZaDbObject(states.get(), ext->objectId());
    ext->setAt(ZaDbFileLiterals::kLayerStatesKey, states.get());
    ZaSmartPtr<ZaDbXrecord> state = ZaDbXrecord::createObject();
    f.xref->addZaDbObject(state.get(), states->objectId());
    states->setAt(ZaString(L"PLAN"), state.get());
  }
  {
    auto styles = f.open<ZaDbDictionary>(f.xref->getMLStyleDictionaryId(true), ZaDb::kForWrite);
    ZaSmartPtr<ZaDbMlineStyle> wall(new ZaDbMlineStyle, kZaRxObjAttach);
    f.xref->addZaDbObject(wall.get(), styles->objectId());
    styles->setAt(ZaString(L"WALL"), wall.get());
  }
  f.attach();
  ASSERT_EQ(f.bind(), eOk);
  ZaSmartPtr<ZaDbObject> table = f.db->getLayerTableId().safeOpenObject();
  auto ext = f.open<ZaDbDictionary>(table->extensionDictionary());
  auto states = f.open<ZaDbDictionary>(ext->getAt(ZaDbFileLiterals::kLayerStatesKey));
  std::set<std::wstring> stateNames;
  for (auto it = states->newIterator(); !it->done(); it->next()) stateNames.insert(it->name().c_str());
  EXPECT_EQ(stateNames, std::set<std::wstring>({L"REF$0$PLAN"}));
  std::set<std::wstring> styles;
  for (auto it = f.open<ZaDbDictionary>(f.db->getMLStyleDictionaryId(true))->newIterator(); !it->done(); it->next())
    styles.insert(it->name().c_str());
  EXPECT_TRUE(styles.count(L"REF$0$WALL"));
}

// Only a hard pointer confirms a dependent record of the filer's kind;
// soft pointers and ownership leave it unconfirmed. Catches a purge that
// keeps what only a soft pointer names.
TEST(ZaDbCloneMerge, PurgeFilerConfirmsHardPointersOnly) {
  MergeFixture f;
  auto dependent = [&](const wchar_t* name) {
    ZaSmartPtr<ZaDbLinetypeTableRecord> linetype = ZaDbLinetypeTableRecord::createObject();
    linetype->setName(ZaString(name));
    linetype->setXrefBlockId(f.block);
    return f.open<ZaDbSymbolTable>(f.db->getLinetypeTableId(), ZaDb::kForWrite)->add(linetype.get());
  };
  const ZaDbObjectId soft = dependent(L"REF|SOFT"), owned = dependent(L"REF|OWNED"), hard = dependent(L"REF|HARD");
  const ZaDbObjectId layer = f.addLayer(f.db.get(), L"PLAIN");
  auto filer = ZaRxObjectImpl<ZaDbXrefPurgeFiler<ZaDbLinetypeTableRecord>>::createObject();
  filer->wrSoftPointerId(soft);
  filer->wrSoftOwnershipId(owned);
  filer->wrHardOwnershipId(owned);
  filer->wrHardPointerId(hard);
  filer->wrHardPointerId(layer);
  EXPECT_FALSE(f.open<ZaDbLinetypeTableRecord>(soft)->isResolved());
  EXPECT_FALSE(f.open<ZaDbLinetypeTableRecord>(owned)->isResolved());
  EXPECT_TRUE(f.open<ZaDbLinetypeTableRecord>(hard)->isResolved());
  EXPECT_FALSE(f.open<ZaDbLayerTableRecord>(layer)->isResolved());
}

}  // namespace zatest_ZaDbCloneMergeTest
