// Binding single dependent symbols of an attached reference, and the swap
// between the referenced drawing's own symbols and its forwarding.
#include <gtest/gtest.h>

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/draworder/ZaDbSortentsTable.h"
#include "database/editor/ZaEditorImpl.h"
#include "database/editor/ZaEditorReactor.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/root/ZaDbStub.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/undo/ZaDbUndoRecords.h"
#include "database/xref/ZaDbXRefMan.h"
#include "database/xref/ZaDbXRefManExt.h"
#include "database/xref/ZaDbXrefGraph.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbXRefManXbindTest {

/// A host with the reference block REF attached to a drawing of two layers,
/// WALLS drawn with linetype DASHED, and DOORS.
struct XbindFixture : zatest_sysvar_support::SysVarRuntime {
  ScopedRxClass<ZaDbIdMapping> mappingClass;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImplClass;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimStyleTable> dimStyleTable;
  ScopedRxClass<ZaDbGraphNode> node;
  ScopedRxClass<ZaDbXrefGraphNode> xrefNode;
  ScopedRxClass<EntTestLine> lineClass;
  ScopedRxClass<ZaDbSortentsTable> sortentsClass;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
  ZaSmartPtr<ZaDbDatabase> xref = host.createDatabase(true);
  ZaDbObjectId dashed, walls, doors, block;

  template <class T>
  ZaSmartPtr<T> open(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
    return T::cast(id.safeOpenObject(mode).get());
  }
  ZaDbObjectId add(ZaDbDatabase* into, ZaDbTableGetter table, ZaDbSymbolTableRecord* record, const wchar_t* name) {
    record->setName(ZaString(name));
    return open<ZaDbSymbolTable>((into->*table)(), ZaDb::kForWrite)->add(record);
  }
  ZaDbObjectId addLayer(ZaDbDatabase* into, const wchar_t* name, const ZaDbObjectId& linetype = ZaDbObjectId()) {
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    if (!linetype.isNull()) layer->setLinetypeObjectId(linetype);
    return add(into, &ZaDbDatabase::getLayerTableId, layer.get(), name);
  }
  XbindFixture() {
    ZaSmartPtr<ZaDbLinetypeTableRecord> linetype = ZaDbLinetypeTableRecord::createObject();
    dashed = add(xref.get(), &ZaDbDatabase::getLinetypeTableId, linetype.get(), L"DASHED");
    walls = addLayer(xref.get(), L"WALLS", dashed);
    doors = addLayer(xref.get(), L"DOORS");
    block = ZaDbXRefManExt::addNewXRefDefBlock(db.get(), ZaString(L"ref.dwg"), ZaString(L"REF"), false)->objectId();
    ZaDbBlockTableRecordImpl::setXRefDatabase(open<ZaDbBlockTableRecord>(block).get(), xref.get());
    restoreForwardingXrefSymbols(xref.get(), block);
  }
  /// The referenced block DOOR holding a line on WALLS, and its host copy
  /// REF|DOOR that the mapping of the drawing makes and forwards to.
  std::pair<ZaDbObjectId, ZaDbObjectId> addDoor() {
    restoreOriginalXrefSymbols(xref.get());
    ZaSmartPtr<ZaDbBlockTableRecord> door = ZaDbBlockTableRecord::createObject();
    const ZaDbObjectId doorId = add(xref.get(), &ZaDbDatabase::getBlockTableId, door.get(), L"DOOR");
    ZaSmartPtr<EntTestLine> line(new EntTestLine, kZaRxObjAttach);
    line->setDatabaseDefaults(xref.get());
    line->setLayer(walls);
    door->appendZaDbEntity(line.get());
    door = nullptr;
    restoreForwardingXrefSymbols(xref.get(), block);
    const ZaDbObjectId copyId = db->blockIdOf(ZaString(L"REF|DOOR"));
    return {doorId, copyId};
  }
  /// The name of the record that the id opens, and whether it depends.
  std::pair<std::wstring, bool> seen(const ZaDbObjectId& id) {
    ZaSmartPtr<ZaDbObject> object;
    if (const ZaResult code = id.openObject(object, ZaDb::kForRead); code != eOk)
      return {L"<" + std::to_wstring(int(code)) + L">", false};
    ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(object.get());
    return {record->getName().c_str(), record->isDependent()};
  }
  ZaArray<ZaDbObjectId> ids(std::initializer_list<ZaDbObjectId> list) {
    ZaArray<ZaDbObjectId> array;
    for (const ZaDbObjectId& id : list) array.append(id);
    return array;
  }
  std::size_t layers() {
    std::size_t n = 0;
    for (auto it = open<ZaDbSymbolTable>(db->getLayerTableId())->newIterator(); !it->done(); it->step()) ++n;
    return n;
  }
};

// The dependent copy turns into the ordinary layer REF$0$WALLS (REF$1$WALLS
// when the host holds that name), and the referenced layer resolves to it.
TEST(ZaDbXRefManXbind, LayerBindsOntoItsDependentCopy) {
  for (bool taken : {false, true}) {
    XbindFixture f;
    if (taken) f.addLayer(f.db.get(), L"REF$0$WALLS");
    const ZaString bound(taken ? L"REF$1$WALLS" : L"REF$0$WALLS");
    const ZaDbObjectId copy = f.db->layerIdOf(ZaString(L"REF|WALLS"));
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(f.seen(f.walls), std::make_pair(std::wstring(L"REF|WALLS"), true));
    const std::size_t before = f.layers();

    EXPECT_EQ(ZaDbXRefManExt::bindRecords(f.ids({copy}), f.db.get()), eOk);
    EXPECT_EQ(f.db->layerIdOf(bound), copy) << taken;
    EXPECT_TRUE(f.db->layerIdOf(ZaString(L"REF|WALLS")).isNull());
    EXPECT_EQ(f.seen(f.walls), std::make_pair(std::wstring(bound.c_str()), false));
    EXPECT_EQ(f.seen(f.doors), std::make_pair(std::wstring(L"REF|DOORS"), true));
    EXPECT_EQ(f.layers(), before);
    ZaDbStub* stub = f.walls;
    EXPECT_TRUE(stub->hasFlag(ZaDbStub::kStubBindForwarded) && stub->hasFlag(ZaDbStub::kStubRedirected));
    // The layer's linetype comes along: its dependent copy is bound too.
    const ZaDbObjectId linetype = f.open<ZaDbLayerTableRecord>(copy)->linetypeObjectId();
    EXPECT_EQ(f.seen(linetype), std::make_pair(std::wstring(L"REF$0$DASHED"), false));
    EXPECT_EQ(f.seen(f.dashed), f.seen(linetype));
  }
}

// Forwarding again (as a reload does) maps the bound symbol to the bound
// record without another copy; a later bind of another layer leaves it.
TEST(ZaDbXRefManXbind, BoundSymbolSurvivesForwardingAgain) {
  XbindFixture f;
  const ZaDbObjectId copy = f.db->layerIdOf(ZaString(L"REF|WALLS"));
  ASSERT_EQ(ZaDbXRefManExt::bindRecords(f.ids({copy}), f.db.get()), eOk);
  const std::size_t before = f.layers();
  restoreOriginalXrefSymbols(f.xref.get());
  EXPECT_EQ(f.seen(f.walls), std::make_pair(std::wstring(L"WALLS"), false));
  restoreForwardingXrefSymbols(f.xref.get(), f.block);
  EXPECT_EQ(f.layers(), before);
  EXPECT_EQ(f.seen(f.walls), std::make_pair(std::wstring(L"REF$0$WALLS"), false));

  ASSERT_EQ(ZaDbXRefManExt::bindRecords(f.ids({f.db->layerIdOf(ZaString(L"REF|DOORS"))}), f.db.get()), eOk);
  EXPECT_EQ(f.seen(f.doors), std::make_pair(std::wstring(L"REF$0$DOORS"), false));
  EXPECT_EQ(f.seen(f.walls), std::make_pair(std::wstring(L"REF$0$WALLS"), false));
  EXPECT_EQ(f.db->layerIdOf(ZaString(L"REF$0$WALLS")), copy);
  EXPECT_EQ(f.layers(), before);
}

// Undo takes the bind back in both drawings: the host's copy depends again
// and the referenced layer forwards to it; redo binds it again.
TEST(ZaDbXRefManXbind, UndoAndRedo) {
  XbindFixture f;
  f.db->disableUndoRecording(false);
  f.xref->disableUndoRecording(false);
  const ZaDbObjectId copy = f.db->layerIdOf(ZaString(L"REF|WALLS"));
  f.db->startUndoRecord();
  ASSERT_EQ(ZaDbXRefManExt::bindRecords(f.ids({copy}), f.db.get()), eOk);
  ASSERT_EQ(f.seen(f.walls), std::make_pair(std::wstring(L"REF$0$WALLS"), false));
  f.db->undo();
  EXPECT_EQ(f.seen(copy), std::make_pair(std::wstring(L"REF|WALLS"), true));
  EXPECT_EQ(f.seen(f.walls), std::make_pair(std::wstring(L"REF|WALLS"), true));
  ZaDbStub* stub = f.walls;
  EXPECT_FALSE(stub->hasFlag(ZaDbStub::kStubBindForwarded));
  f.db->redo();
  EXPECT_EQ(f.seen(copy), std::make_pair(std::wstring(L"REF$0$WALLS"), false));
  EXPECT_EQ(f.seen(f.walls), std::make_pair(std::wstring(L"REF$0$WALLS"), false));
}

// A dependent block binds onto its host copy and takes the layer that its
// entities use along; that layer listed in the same call is bound once.
TEST(ZaDbXRefManXbind, BlockTakesItsLayersAlong) {
  for (bool listLayer : {false, true}) {
    XbindFixture f;
    const auto [doorId, copyId] = f.addDoor();
    const ZaDbObjectId wallsCopy = f.db->layerIdOf(ZaString(L"REF|WALLS"));
    const std::size_t before = f.layers();

    ASSERT_EQ(ZaDbXRefManExt::bindRecords(listLayer ? f.ids({wallsCopy, copyId}) : f.ids({copyId}), f.db.get()), eOk);
    EXPECT_EQ(f.seen(copyId), std::make_pair(std::wstring(L"REF$0$DOOR"), false));
    EXPECT_EQ(f.db->layerIdOf(ZaString(L"REF$0$WALLS")), wallsCopy) << listLayer;
    EXPECT_TRUE(f.db->layerIdOf(ZaString(L"REF$1$WALLS")).isNull());
    EXPECT_EQ(f.layers(), before);
    EXPECT_EQ(f.db->blockIdOf(ZaString(L"REF$0$DOOR")), copyId);
    EXPECT_EQ(f.seen(doorId), f.seen(copyId));
  }
}

// A block bound on its own draws in the order the referenced drawing gives
// it: its first line (colour 1) moved on top draws last.
TEST(ZaDbXRefManXbind, BlockKeepsItsDrawOrder) {
  XbindFixture f;
  restoreOriginalXrefSymbols(f.xref.get());
  ZaSmartPtr<ZaDbBlockTableRecord> door = ZaDbBlockTableRecord::createObject();
  f.add(f.xref.get(), &ZaDbDatabase::getBlockTableId, door.get(), L"DOOR");
  ZaArray<ZaDbObjectId> first;
  for (std::uint16_t colour : {1, 2, 3}) {
    ZaSmartPtr<EntTestLine> line(new EntTestLine, kZaRxObjAttach);
    line->setDatabaseDefaults(f.xref.get());
    line->setColorIndex(colour);
    const ZaDbObjectId id = door->appendZaDbEntity(line.get());
    if (first.isEmpty()) first.append(id);
  }
  ZaSmartPtr<ZaDbSortentsTable> order = door->getSortentsTable(true);
  order->upgradeOpen();
  order->moveToTop(first);
  order = nullptr;
  door = nullptr;
  restoreForwardingXrefSymbols(f.xref.get(), f.block);

  const ZaDbObjectId copy = f.db->blockIdOf(ZaString(L"REF|DOOR"));
  ASSERT_EQ(ZaDbXRefManExt::bindRecords(f.ids({copy}), f.db.get()), eOk);
  const ZaDbObjectId bound = f.db->blockIdOf(ZaString(L"REF$0$DOOR"));
  std::vector<int> colours;
  for (auto it = f.open<ZaDbBlockTableRecord>(bound)->newIterator(true, true, true); !it->done(); it->step())
    colours.push_back(it->entity(ZaDb::kForRead)->colorIndex());
  EXPECT_EQ(colours, (std::vector<int>{2, 3, 1}));
}

// Undoing an unload attaches the drawing again with its forwarding; redo
// unloads it again.
TEST(ZaDbXRefManXbind, UndoOfUnload) {
  XbindFixture f;
  f.db->disableUndoRecording(false);
  const ZaDbObjectId copy = f.db->layerIdOf(ZaString(L"REF|WALLS"));
  f.db->startUndoRecord();
  ZaDbXRefMan::unload(f.open<ZaDbBlockTableRecord>(f.block, ZaDb::kForWrite).get());
  auto attached = [&] { return f.open<ZaDbBlockTableRecord>(f.block)->xrefDatabase(); };
  ASSERT_EQ(attached(), nullptr);
  EXPECT_EQ(f.seen(f.walls), std::make_pair(std::wstring(L"WALLS"), false));
  f.db->undo();
  EXPECT_EQ(attached(), f.xref.get());
  EXPECT_FALSE(f.open<ZaDbBlockTableRecord>(f.block)->isUnloaded());
  EXPECT_EQ(f.seen(f.walls), std::make_pair(std::wstring(L"REF|WALLS"), true));
  EXPECT_EQ(f.db->layerIdOf(ZaString(L"REF|WALLS")), copy);
  f.db->redo();
  EXPECT_EQ(attached(), nullptr);
  EXPECT_TRUE(f.open<ZaDbBlockTableRecord>(f.block)->isUnloaded());
}

/// Hears the item activities of a bind; may refuse its translation.
class BindLog : public ZaEditorReactor {
 public:
  std::vector<int> activities;
  bool refuse = false;
  void xrefSubcommandBindItem(int activity, const ZaDbObjectId&) override { activities.push_back(activity); }
  void beginDeepCloneXlation(ZaDbIdMapping&) override {
    if (refuse) throw ZaError(eVetoed);
  }
};

// Each record is announced around its copy; a failure takes the host's
// changes back, is announced and returned, and the referenced drawing
// forwards as before.
TEST(ZaDbXRefManXbind, ItemEventsAndFailure) {
  XbindFixture f;
  ScopedEventSource events;
  ZaStaticRxObject<BindLog> log;
  ZaRxEventImpl* source = ZaRxEventImpl::cast(zaedEditor().get()).get();
  source->addReactor(&log);
  const ZaDbObjectId copy = f.db->layerIdOf(ZaString(L"REF|WALLS"));
  log.refuse = true;
  EXPECT_EQ(ZaDbXRefManExt::bindRecords(f.ids({copy}), f.db.get()), eVetoed);
  EXPECT_EQ(log.activities, (std::vector<int>{8, 3, 5, 6}));
  EXPECT_EQ(f.seen(copy), std::make_pair(std::wstring(L"REF|WALLS"), true));
  EXPECT_EQ(f.seen(f.walls), std::make_pair(std::wstring(L"REF|WALLS"), true));
  EXPECT_FALSE(static_cast<ZaDbStub*>(f.walls)->hasFlag(ZaDbStub::kStubBindForwarded));

  log.refuse = false;
  log.activities.clear();
  EXPECT_EQ(ZaDbXRefManExt::bindRecords(f.ids({copy}), f.db.get()), eOk);
  EXPECT_EQ(log.activities, (std::vector<int>{8, 3}));
  EXPECT_EQ(f.seen(f.walls), std::make_pair(std::wstring(L"REF$0$WALLS"), false));
  source->removeReactor(&log);
}

// A list with one unfit id fails before anything changes; an anonymous
// dependent record is skipped.
TEST(ZaDbXRefManXbind, RefusedLists) {
  XbindFixture f;
  const ZaDbObjectId copy = f.db->layerIdOf(ZaString(L"REF|WALLS"));
  const struct {
    ZaDbObjectId other;
    ZaResult code;
  } cases[] = {
      {f.db->getLayerZeroId(), eInvalidXrefObjectId},
      {f.db->getLayerTableId(), eInvalidInput},
      {ZaDbObjectId(), eInvalidInput},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZaDbXRefManExt::bindRecords(f.ids({copy, c.other}), f.db.get()), c.code);
    EXPECT_EQ(f.seen(copy), std::make_pair(std::wstring(L"REF|WALLS"), true));
  }
  ZaSmartPtr<ZaDbBlockTableRecord> anonymous = ZaDbBlockTableRecord::createObject();
  anonymous->setXrefBlockId(f.block);
  const ZaDbObjectId anonymousId = f.add(f.db.get(), &ZaDbDatabase::getBlockTableId, anonymous.get(), L"*U");
  anonymous = nullptr;
  EXPECT_EQ(ZaDbXRefManExt::bindRecords(f.ids({anonymousId}), f.db.get()), eOk);
  EXPECT_TRUE(f.seen(anonymousId).second);
  zadbSetLongTransactionForDatabase(f.db.get(), f.block);
  EXPECT_EQ(ZaDbXRefManExt::bindRecords(f.ids({copy}), f.db.get()), eTransactionIsActive);
  EXPECT_EQ(f.seen(copy), std::make_pair(std::wstring(L"REF|WALLS"), true));
}

}  // namespace zatest_ZaDbXRefManXbindTest
