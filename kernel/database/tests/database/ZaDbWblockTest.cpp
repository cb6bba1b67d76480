// Wblock of a drawing, a block or a list of entities into a new database,
// and of a list into a database the caller holds: what lands in which
// space, which records come along, the base point, the UCS and the
// notices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/database/ZaDbCoreModule.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/filing/ZaDbCloneFilers.h"
#include "database/object/ZaDbClone.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/root/ZaRxEvent.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbWblockTest {

/// The core module (every class of the library) and a new metric drawing.
struct WblockRuntime {
  ScopedRxRuntime rt;
  ZaRxModule* core = zarxLoadDbCoreModuleInternal();
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> source = host.createDatabase(true, ZaDb::kMetric);
  ~WblockRuntime() {
    source = nullptr;
    zarxDynamicLinker()->unloadModule(L"KV_DbCore.dll");
  }

  ZaDbObjectId addLayer(const wchar_t* name) {
    ZaSmartPtr<ZaDbSymbolTable> table =
        ZaDbSymbolTable::cast(source->getLayerTableId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbLayerTableRecord> layer(new ZaDbLayerTableRecord, kZaRxObjAttach);
    layer->setName(name);
    return table->add(layer.get());
  }
  ZaDbObjectId addBlock(const wchar_t* name, const ZaGePoint3d& origin = ZaGePoint3d::kOrigin) {
    ZaSmartPtr<ZaDbSymbolTable> table =
        ZaDbSymbolTable::cast(source->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
    block->setName(name);
    block->setOrigin(origin);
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
  static std::vector<ZaSmartPtr<ZaDbBlockReference>> referencesIn(const ZaDbObjectId& blockId) {
    std::vector<ZaSmartPtr<ZaDbBlockReference>> refs;
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(blockId.safeOpenObject().get());
    for (auto it = block->newIterator(); !it->done(); it->step())
      refs.push_back(ZaDbBlockReference::cast(it->objectId().safeOpenObject().get()));
    return refs;
  }
};

/// The order of the copy's notices.
class NoticeLog : public ZaRxEventReactor {
 public:
  std::vector<std::string> heard;
  void wblockNotice(ZaDbDatabase*) override { heard.push_back("wblockNotice"); }
  void beginWblock(ZaDbDatabase*, ZaDbDatabase*, const ZaGePoint3d&) override { heard.push_back("beginWblock(point)"); }
  void beginWblock(ZaDbDatabase*, ZaDbDatabase*, const ZaDbObjectId&) override { heard.push_back("beginWblock(block)"); }
  void beginWblock(ZaDbDatabase*, ZaDbDatabase*) override { heard.push_back("beginWblock"); }
  void otherWblock(ZaDbDatabase*, ZaDbIdMapping&, ZaDbDatabase*) override { heard.push_back("otherWblock"); }
  void abortWblock(ZaDbDatabase*) override { heard.push_back("abortWblock"); }
  void endWblock(ZaDbDatabase*) override { heard.push_back("endWblock"); }
  void beginDeepClone(ZaDbDatabase*, ZaDbIdMapping&) override { heard.push_back("beginDeepClone"); }
  void beginDeepCloneXlation(ZaDbIdMapping&) override { heard.push_back("beginDeepCloneXlation"); }
  void abortDeepClone(ZaDbIdMapping&) override { heard.push_back("abortDeepClone"); }
  void endDeepClone(ZaDbIdMapping&) override { heard.push_back("endDeepClone"); }
};

/// Registers the event source and the log for a scope.
struct ScopedNoticeLog {
  ZaStaticRxObject<NoticeLog> log;
  ScopedNoticeLog() {
    zaDbRegisterEventSource();
    zarxEvent()->addReactor(&log);
  }
  ~ScopedNoticeLog() {
    zarxEvent()->removeReactor(&log);
    zaDbUnregisterEventSource();
  }
};

// A block with two references on a layer of its own becomes the model
// space of a new drawing: both entities, the layer and the referenced block
// come over with ids of the new drawing, the block's origin is INSBASE and
// the block itself is no record there. Catches entities left pointing into
// the source, the written block kept as a second copy and INSBASE ignored.
TEST(ZaDbWblock, BlockBecomesModelSpace) {
  WblockRuntime rt;
  const ZaDbObjectId layer = rt.addLayer(L"Walls");
  const ZaDbObjectId bolt = rt.addBlock(L"Bolt");
  const ZaDbObjectId part = rt.addBlock(L"Part", {5, 6, 0});
  rt.addReference(part, bolt, {1, 0, 0}, layer);
  rt.addReference(part, bolt, {2, 0, 0}, layer);
  rt.addReference(rt.source->modelSpaceId(), part, {9, 9, 0}, layer);

  ZaSmartPtr<ZaDbDatabase> out = rt.source->wblock(part);
  ASSERT_FALSE(out.isNull());
  EXPECT_EQ(out->numActiveTransactions(), 0);
  const auto refs = rt.referencesIn(out->modelSpaceId());
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_TRUE(refs[0]->position().isEqualTo(ZaGePoint3d(1, 0, 0)));
  EXPECT_TRUE(refs[1]->position().isEqualTo(ZaGePoint3d(2, 0, 0)));
  EXPECT_EQ(refs[0]->layerId(), out->layerIdOf(L"Walls"));
  EXPECT_EQ(refs[0]->layerId().database(), out.get());
  EXPECT_EQ(refs[0]->blockTableRecord(), out->blockIdOf(L"Bolt"));
  EXPECT_FALSE(refs[0]->blockTableRecord().isNull());
  EXPECT_TRUE(out->blockIdOf(L"Part").isNull());
  EXPECT_TRUE(out->getINSBASE().isEqualTo(ZaGePoint3d(5, 6, 0)));
  EXPECT_EQ(rt.referencesIn(rt.source->modelSpaceId()).size(), 1u);
}

}  // namespace zatest_ZaDbWblockTest
