// A block of one drawing inserted into another as a new block: its entities,
// the records they use and the blocks they reference come over, the
// destination's records of the same names win, the source stays as it was.
#include <gtest/gtest.h>

#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbClone.h"
#include "database/filing/ZaDbCloneFilers.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbInsertBlockTest {
using namespace zatest_sysvar_support;

struct InsertRuntime : SysVarRuntime {
  ScopedRxClass<ZaDbBlockReference> blockReference;
  ScopedRxClass<ZaDbIdMapping> mapping;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImpl;
  ScopedRxClass<ZaDbDeepCloneFiler> deepCloneFiler;
  ScopedRxClass<ZaDbWblockCloneFiler> wblockCloneFiler;
  ZaSmartPtr<ZaDbDatabase> source = host.createDatabase(true, ZaDb::kMetric);
  ZaSmartPtr<ZaDbDatabase> dest = host.createDatabase(true, ZaDb::kMetric);

  static ZaDbObjectId addLayer(ZaDbDatabase* db, const wchar_t* name, std::int16_t color) {
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbLayerTableRecord> layer(new ZaDbLayerTableRecord, kZaRxObjAttach);
    layer->setName(name);
    ZaCmColor c;
    c.setColorIndex(color);
    layer->setColor(c);
    return table->add(layer.get());
  }
  static ZaDbObjectId addBlock(ZaDbDatabase* db, const wchar_t* name) {
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
    block->setName(name);
    return table->add(block.get());
  }
  /// A reference to `block` at `at` on `layer`, appended to `owner`.
  static ZaDbObjectId addReference(const ZaDbObjectId& owner, const ZaDbObjectId& block, const ZaGePoint3d& at,
                                   const ZaDbObjectId& layer) {
    ZaSmartPtr<ZaDbBlockTableRecord> space = ZaDbBlockTableRecord::cast(owner.safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
    ref->setDatabaseDefaults(owner.database());
    ref->setBlockTableRecord(block);
    ref->setPosition(at);
    ref->setLayer(layer);
    return space->appendZaDbEntity(ref.get());
  }
  static std::vector<ZaDbObjectId> entitiesOf(const ZaDbObjectId& blockId) {
    std::vector<ZaDbObjectId> ids;
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(blockId.safeOpenObject().get());
    for (auto it = block->newIterator(); !it->done(); it->step()) ids.push_back(it->objectId());
    return ids;
  }
};

}  // namespace zatest_ZaDbInsertBlockTest
namespace zatest_ZaDbInsertBlockTest {

// The source's model space with INSBASE (10,20,0) becomes block "NEW": the
// reference lands shifted by (-10,-20,0), keeps a layer the destination
// lacks (copied) and one it has (the destination's colour wins), and its
// block comes along. The source keeps its own entity where it was.
// Catches entities left in the source's database, records duplicated or
// overwritten, the base point ignored and the source moved.
TEST(ZaDbInsertBlock, ModelSpaceBecomesABlock) {
  InsertRuntime rt;
  const ZaDbObjectId inner = rt.addBlock(rt.source.get(), L"Inner");
  const ZaDbObjectId onlySource = rt.addLayer(rt.source.get(), L"Red", 1);
  const ZaDbObjectId shared = rt.addLayer(rt.source.get(), L"Both", 1);
  const ZaDbObjectId destShared = rt.addLayer(rt.dest.get(), L"Both", 5);
  const ZaDbObjectId first = rt.addReference(rt.source->modelSpaceId(), inner, {11, 22, 0}, onlySource);
  rt.addReference(rt.source->modelSpaceId(), inner, {10, 20, 0}, shared);
  rt.source->setINSBASE(ZaGePoint3d(10, 20, 0));

  const ZaDbObjectId block = ZaDbClone::insertBlock(rt.dest.get(), L"NEW", rt.source->modelSpaceId());
  ASSERT_EQ(block.database(), rt.dest.get());
  EXPECT_EQ(rt.dest->blockIdOf(L"NEW"), block);
  const std::vector<ZaDbObjectId> copies = rt.entitiesOf(block);
  ASSERT_EQ(copies.size(), 2u);
  ZaSmartPtr<ZaDbBlockReference> a = ZaDbBlockReference::cast(copies[0].safeOpenObject().get());
  ZaSmartPtr<ZaDbBlockReference> b = ZaDbBlockReference::cast(copies[1].safeOpenObject().get());
  EXPECT_TRUE(a->position().isEqualTo(ZaGePoint3d(1, 2, 0)));
  EXPECT_TRUE(b->position().isEqualTo(ZaGePoint3d(0, 0, 0)));
  EXPECT_EQ(a->layerId().database(), rt.dest.get());
  EXPECT_EQ(a->layerId(), rt.dest->layerIdOf(L"Red"));
  EXPECT_EQ(b->layerId(), destShared);
  ZaSmartPtr<ZaDbLayerTableRecord> both = ZaDbLayerTableRecord::cast(destShared.safeOpenObject().get());
  EXPECT_EQ(both->color().colorIndex(), 5);
  EXPECT_EQ(a->blockTableRecord(), rt.dest->blockIdOf(L"Inner"));
  EXPECT_FALSE(a->blockTableRecord().isNull());

  ZaSmartPtr<ZaDbBlockReference> original = ZaDbBlockReference::cast(first.safeOpenObject().get());
  EXPECT_TRUE(original->position().isEqualTo(ZaGePoint3d(11, 22, 0)));
  EXPECT_EQ(rt.entitiesOf(rt.source->modelSpaceId()).size(), 2u);
}

// Names an insert refuses, and the same drawing on both sides. Catches a
// block of the destination silently replaced and a source block shadowed
// by the new name.
TEST(ZaDbInsertBlock, RefusedNames) {
  InsertRuntime rt;
  const ZaDbObjectId source = rt.addBlock(rt.source.get(), L"Part");
  rt.addBlock(rt.source.get(), L"Other");
  rt.addBlock(rt.dest.get(), L"Taken");
  EXPECT_ZA_ERROR(ZaDbClone::insertBlock(rt.dest.get(), L"Taken", source), eDuplicateRecordName);
  EXPECT_ZA_ERROR(ZaDbClone::insertBlock(rt.dest.get(), L"Other", source), eSelfReference);
  EXPECT_ZA_ERROR(ZaDbClone::insertBlock(rt.source.get(), L"Copy", source), eWrongDatabase);
  EXPECT_FALSE(ZaDbClone::insertBlock(rt.dest.get(), L"Part", source).isNull());
  EXPECT_EQ(rt.dest->numActiveTransactions(), 0);
}

// The database's entry points: by block name and the model space, and
// the errors of a missing source or block. Catches a wrong source block
// taken by name.
TEST(ZaDbInsertBlock, DatabaseEntryPoints) {
  InsertRuntime rt;
  const ZaDbObjectId part = rt.addBlock(rt.source.get(), L"Part");
  rt.addReference(part, rt.addBlock(rt.source.get(), L"Bolt"), {1, 0, 0}, rt.source->layerIdOf(L"0"));
  EXPECT_ZA_ERROR(rt.dest->insert(L"Part", L"Copy", nullptr), eNoDatabase);
  EXPECT_ZA_ERROR(rt.dest->insert(L"Missing", L"Copy", rt.source.get()), eInvalidBlockName);
  const ZaDbObjectId copy = rt.dest->insert(L"Part", L"Copy", rt.source.get());
  EXPECT_EQ(rt.entitiesOf(copy).size(), 1u);
  const ZaDbObjectId whole = rt.dest->insert(L"Drawing", rt.source.get());
  EXPECT_EQ(rt.dest->blockIdOf(L"Drawing"), whole);
  EXPECT_TRUE(rt.entitiesOf(whole).empty());
}

}  // namespace zatest_ZaDbInsertBlockTest
