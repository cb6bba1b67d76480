// Purge and hard-reference counts: what an entity, a layer or the header
// points to stays, what nothing points to is purgeable, the header's own
// references keep the drawing's standard objects, and the walk leaves no
// mark behind.
#include <gtest/gtest.h>

#include <algorithm>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbGraph.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/root/ZaDbStub.h"
#include "database/root/ZaHandleTree.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbPurgeTest {
using namespace zatest_sysvar_support;

struct PurgeRuntime : SysVarRuntime {
  ScopedRxClass<ZaDbBlockReference> blockReference;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);

  template <class Record>
  ZaDbObjectId add(const ZaDbObjectId& tableId, const wchar_t* name) {
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableId.safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<Record> record(new Record, kZaRxObjAttach);
    record->setName(name);
    return table->add(record.get());
  }
  ZaDbObjectId layer(const wchar_t* name, const ZaDbObjectId& linetype = ZaDbObjectId()) {
    const ZaDbObjectId id = add<ZaDbLayerTableRecord>(db->getLayerTableId(), name);
    if (!linetype.isNull())
      ZaDbLayerTableRecord::cast(id.safeOpenObject(ZaDb::kForWrite).get())->setLinetypeObjectId(linetype);
    return id;
  }
  ZaDbObjectId linetype(const wchar_t* name) { return add<ZaDbLinetypeTableRecord>(db->getLinetypeTableId(), name); }
  ZaDbObjectId block(const wchar_t* name) {
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::createObject();
    record->setName(name);
    return table->add(record.get());
  }
  // A reference to `blockId` in model space on `layerId`.
  void insert(const ZaDbObjectId& blockId, const ZaDbObjectId& layerId) {
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
    ref->setDatabaseDefaults(db.get());
    ref->setBlockTableRecord(blockId);
    ref->setLayer(layerId);
    space->appendZaDbEntity(ref.get());
  }
  std::vector<ZaDbObjectId> purged(std::initializer_list<ZaDbObjectId> ids) const {
    ZaArray<ZaDbObjectId> list;
    for (const ZaDbObjectId& id : ids) list.append(id);
    db->purge(list);
    return std::vector<ZaDbObjectId>(list.begin(), list.end());
  }
};

int markedStubs(ZaDbDatabase* db) {
  int marked = 0;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step())
    if (ZaDbStub* stub = it.getCurrentObjectId())
      marked += stub->hasFlag(ZaDbStub::kStubHardReferenced | ZaDbStub::kStubSaveReached) ? 1 : 0;
  return marked;
}

}  // namespace zatest_ZaDbPurgeTest
namespace zatest_ZaDbPurgeTest {

// Catches a purge that keeps what nothing uses, takes what an entity, a
// layer or the current layer points to, reorders the list, keeps ids of
// another drawing, or leaves the walk's marks on the stubs.
TEST(ZaDbPurge, KeepsOnlyWhatNothingHardReferences) {
  PurgeRuntime rt;
  PurgeRuntime other;
  const ZaDbObjectId dashed = rt.linetype(L"DASHED"), spare = rt.linetype(L"SPARE");
  const ZaDbObjectId walls = rt.layer(L"WALLS", dashed), empty = rt.layer(L"EMPTY"), current = rt.layer(L"CURRENT");
  const ZaDbObjectId door = rt.block(L"DOOR"), unused = rt.block(L"UNUSED");
  rt.insert(door, walls);
  ZaDbDatabaseImpl::getImpl(rt.db.get())->setCLAYER(current);
  const ZaDbObjectId foreign = other.layer(L"FOREIGN");
  EXPECT_EQ(rt.purged({spare, walls, unused, dashed, empty, door, current, foreign}),
            (std::vector<ZaDbObjectId>{spare, unused, empty}));
  EXPECT_EQ(markedStubs(rt.db.get()), 0);
  EXPECT_TRUE(rt.purged({}).empty());
}

// Catches header references left out: the standard objects a drawing needs
// stay although no object points to them.
TEST(ZaDbPurge, HeaderKeepsTheStandardObjects) {
  PurgeRuntime rt;
  ZaDbDatabase* db = rt.db.get();
  for (const ZaDbObjectId& id : {db->getRegAppZevuId(), db->getLayerZeroId(), db->getTextStyleStandardId()}) {
    ASSERT_FALSE(id.isNull());
    EXPECT_TRUE(rt.purged({id}).empty());
  }
  // The materials as the drawing holds them, when it holds them.
  const ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  for (const ZaDbObjectId& id : {ids.materialGlobal, ids.materialByBlock, ids.materialByLayer})
    EXPECT_TRUE(id.isNull() || rt.purged({id}).empty());
}

// Catches counts of soft references, counters reset, a repeated id counted
// twice, and a null counter array written through.
TEST(ZaDbPurge, CountsHardReferences) {
  PurgeRuntime rt;
  const ZaDbObjectId dashed = rt.linetype(L"DASHED"), spare = rt.linetype(L"SPARE");
  const ZaDbObjectId a = rt.layer(L"A", dashed);
  rt.layer(L"B", dashed);
  const ZaDbObjectId door = rt.block(L"DOOR");
  rt.insert(door, a);
  rt.insert(door, a);
  ZaArray<ZaDbObjectId> ids;
  for (const ZaDbObjectId& id : {dashed, spare, door, a, dashed}) ids.append(id);
  std::uint32_t counts[] = {10, 0, 0, 0, 0};
  rt.db->countHardReferences(ids, counts);
  // The block: its two references; the layer: the two references (the
  // table owns it softly); the linetype counts in its last place.
  const std::uint32_t expected[] = {10, 0, 2, 2, 2};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(counts[i], expected[i]) << i;
  rt.db->countHardReferences(ids, nullptr);
  EXPECT_EQ(markedStubs(rt.db.get()), 0);
}

// Catches the layer "0" visited, a used layer left not in use and an unused
// one left in use.
TEST(ZaDbPurge, LayerUsageData) {
  PurgeRuntime rt;
  const ZaDbObjectId used = rt.layer(L"USED"), idle = rt.layer(L"IDLE");
  rt.insert(rt.block(L"B"), used);
  auto inUse = [](const ZaDbObjectId& id) { return ZaDbLayerTableRecord::cast(id.safeOpenObject().get())->isInUse(); };
  ZaSmartPtr<ZaDbLayerTable> table = ZaDbLayerTable::cast(rt.db->getLayerTableId().safeOpenObject().get());
  table->generateUsageData();
  EXPECT_TRUE(inUse(used));
  EXPECT_FALSE(inUse(idle));
  EXPECT_TRUE(inUse(rt.db->getLayerZeroId()));
}

}  // namespace zatest_ZaDbPurgeTest
namespace zatest_ZaDbPurgeTest {

/// The ids of the graph's nodes in node order.
std::vector<ZaDbObjectId> idsOf(const ZaDbObjectIdGraph& graph) {
  std::vector<ZaDbObjectId> ids;
  for (int i = 0; i < graph.numNodes(); ++i) ids.push_back(graph.idNode(i)->id());
  return ids;
}

// Candidates that reference each other: a linetype only an unused layer
// uses goes with it (the list form keeps it), while one a used layer uses
// stays with that layer, whatever the node order; the references between
// candidates become edges, the walk leaves no mark.
TEST(ZaDbPurge, GraphKeepsWhatOnlyPurgeableCandidatesReference) {
  PurgeRuntime rt;
  ScopedRxClass<ZaDbGraphNode> graphNode;
  ScopedRxClass<ZaDbObjectIdGraphNode> idNode;
  const ZaDbObjectId lonelyType = rt.linetype(L"Lonely"), usedType = rt.linetype(L"Used");
  const ZaDbObjectId unusedLayer = rt.layer(L"Unused", lonelyType), usedLayer = rt.layer(L"UsedLayer", usedType);
  rt.insert(rt.block(L"B"), usedLayer);
  EXPECT_EQ(rt.purged({lonelyType, unusedLayer}), (std::vector<ZaDbObjectId>{unusedLayer}));
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "in order");
    std::vector<ZaDbObjectId> candidates{usedType, lonelyType, usedLayer, unusedLayer};
    if (reversed) std::reverse(candidates.begin(), candidates.end());
    ZaDbObjectIdGraph graph;
    for (const ZaDbObjectId& id : candidates) {
      ZaSmartPtr<ZaDbObjectIdGraphNode> node = ZaDbObjectIdGraphNode::createObject();
      node->setId(id);
      graph.addNode(node.get());
    }
    rt.db->purge(graph);
    std::vector<ZaDbObjectId> left = idsOf(graph);
    std::sort(left.begin(), left.end());
    std::vector<ZaDbObjectId> expected{lonelyType, unusedLayer};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    ASSERT_NE(graph.findNode(unusedLayer), nullptr);
    EXPECT_EQ(graph.findNode(unusedLayer)->numOut(), 1);
    EXPECT_EQ(graph.findNode(usedType), nullptr);
    EXPECT_EQ(markedStubs(rt.db.get()), 0);
  }
  ZaDbObjectIdGraph empty;
  rt.db->purge(empty);
  EXPECT_EQ(empty.findNode(ZaDbObjectId()), nullptr);
}

}  // namespace zatest_ZaDbPurgeTest

namespace zatest_ZaDbPurgeTest {

/// Collects the references the database adds for a filer of its kind.
class ReferenceFiler : public TestDwgFilerBase {
 public:
  void addReference(const ZaDbObjectId& id, ZaDb::ReferenceType kind) override { refs.push_back({id, kind}); }
  std::vector<std::pair<ZaDbObjectId, ZaDb::ReferenceType>> refs;
};

std::vector<ZaDbObjectId> referencesFor(ZaDbDatabase* db, ZaDb::FilerType type) {
  ZaStaticRxObject<ReferenceFiler> filer;
  filer.type = type;
  db->dwgOutFields(&filer);
  std::vector<ZaDbObjectId> ids;
  for (const auto& [id, kind] : filer.refs) {
    EXPECT_EQ(kind, ZaDb::kHardPointerRef);
    ids.push_back(id);
  }
  return ids;
}

bool holds(const std::vector<ZaDbObjectId>& ids, const ZaDbObjectId& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

/// A new drawing that also has its dimension style table.
struct HeaderRefRuntime : SysVarRuntime {
  ScopedRxClass<ZaDbDimStyleTable> dimStyleTable;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
};

// Catches references given to other filers, a wblock that misses one of its
// four, visual styles out of their fixed order, and "*Active" compared
// without regard to case.
TEST(ZaDbPurge, HeaderReferencesByFilerKind) {
  HeaderRefRuntime rt;
  ZaDbDatabase* db = rt.db.get();
  EXPECT_TRUE(referencesFor(db, ZaDb::kIdFiler).empty());
  EXPECT_TRUE(referencesFor(db, ZaDb::kFileFiler).empty());
  const std::vector<ZaDbObjectId> wblock = referencesFor(db, ZaDb::kWblockCloneFiler);
  ASSERT_FALSE(ZaDbSymUtil::dimStyleStandardId(db).isNull());
  const std::vector<ZaDbObjectId> four = {db->getRegAppZevuId(), db->getLayerZeroId(), ZaDbSymUtil::textStyleStandardId(db),
                                          ZaDbSymUtil::dimStyleStandardId(db)};
  EXPECT_EQ(wblock, four);

  // Visual styles: the fixed order, whatever order the dictionary got them in.
  ZaSmartPtr<ZaDbDictionary> styles =
      ZaDbDictionary::cast(db->getVisualStyleDictionaryId(true).safeOpenObject(ZaDb::kForWrite).get());
  ASSERT_TRUE(styles);
  ZaSmartPtr<CoreTestObject> conceptual(new CoreTestObject, kZaRxObjAttach), wire(new CoreTestObject, kZaRxObjAttach),
      other(new CoreTestObject, kZaRxObjAttach);
  for (CoreTestObject* o : {conceptual.get(), wire.get(), other.get()}) db->addZaDbObject(o);
  const ZaDbObjectId conceptualId = styles->setAt(L"Conceptual", conceptual.get());
  const ZaDbObjectId otherId = styles->setAt(L"My style", other.get());
  const ZaDbObjectId wireId = styles->setAt(L"2dWireframe", wire.get());
  styles = nullptr;
  std::vector<ZaDbObjectId> purge = referencesFor(db, ZaDb::kPurgeFiler);
  const auto at = [&](const ZaDbObjectId& id) { return std::find(purge.begin(), purge.end(), id) - purge.begin(); };
  EXPECT_EQ(purge.back(), conceptualId);
  EXPECT_EQ(at(wireId) + 1, at(conceptualId));
  EXPECT_FALSE(holds(purge, otherId));

  // Two "*Active" records give two references; another spelling none.
  const int before = int(std::count_if(purge.begin(), purge.end(), [&](const ZaDbObjectId& id) {
    return ZaDbViewportTableRecord::cast(id.openObject(ZaDb::kForRead).get()) != nullptr;
  }));
  EXPECT_EQ(before, 1);
  ZaSmartPtr<ZaDbSymbolTable> vports = ZaDbSymbolTable::cast(db->getViewportTableId().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbViewportTableRecord> second(new ZaDbViewportTableRecord, kZaRxObjAttach);
  second->setName(L"*Active");
  const ZaDbObjectId secondId = vports->add(second.get());
  ZaSmartPtr<ZaDbViewportTableRecord> upper(new ZaDbViewportTableRecord, kZaRxObjAttach);
  upper->setName(L"*ACTIVE");
  const ZaDbObjectId upperId = vports->add(upper.get());
  vports = nullptr;
  purge = referencesFor(db, ZaDb::kPurgeFiler);
  EXPECT_TRUE(holds(purge, secondId));
  EXPECT_FALSE(holds(purge, upperId));
}

}  // namespace zatest_ZaDbPurgeTest
