// Erasing the resources no imported element uses: with the importer's
// "EraseUnusedResources" every layer, text style and block the import
// copied and nothing uses is gone; without it every one stays.
#include <set>
#include <string>

#include "DgnImportTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "dgn/levels/ZaDgLevelTable.h"

namespace zatest_dgnimport {

class DgnResourceUsage : public ImportFixture {
 protected:
  /// The layers that entities of any block use.
  static std::set<ZaDbObjectId> usedLayers(ZaDbDatabase* db) {
    std::set<ZaDbObjectId> used;
    auto blocks = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForRead).get());
    for (auto b = blocks->newIterator(true, true); !b->done(); b->step()) {
      auto block = ZaDbBlockTableRecord::cast(b->getRecordId().openObject(ZaDb::kForRead).get());
      for (auto it = block->newIterator(); !it->done(); it->step()) used.insert(it->entity()->layerId());
    }
    return used;
  }
  static std::size_t count(const ZaDbObjectId& tableId) {
    auto table = ZaDbSymbolTable::cast(tableId.openObject(ZaDb::kForRead).get());
    std::size_t n = 0;
    for (auto it = table->newIterator(true, true); !it->done(); it->step()) ++n;
    return n;
  }
};

// Catches a clean-up that erases nothing, one that erases a layer an
// entity is on, and one that runs when the property is off.
TEST_F(DgnResourceUsage, UnusedLayersGoOnlyWhenAsked) {
  std::size_t erased = 0;
  for (const std::string& path : v8Files()) {
    if (isEncryptedName(path)) continue;
    SCOPED_TRACE(path);
    ZaSmartPtr<ZaDgDatabase> kept = readDgn(path), cleaned = readDgn(path);
    if (kept.isNull()) continue;
    newImporter();
    ZaSmartPtr<ZaDbDatabase> all = importDgn(kept.get());
    newImporter();
    put(L"EraseUnusedResources", true);
    ZaSmartPtr<ZaDbDatabase> used = importDgn(cleaned.get());
    ASSERT_TRUE(all && used);
    const std::set<ZaDbObjectId> inUse = usedLayers(used.get());
    for (const ZaDbObjectId& id : inUse) EXPECT_FALSE(id.isErased()) << "a used layer was erased";
    EXPECT_LE(count(used->getLayerTableId()), count(all->getLayerTableId()));
    auto levels = kept->getLevelTable();
    std::size_t named = 0;
    for (ZaDgElementIteratorPtr it = levels->createIterator(true, true); !it->done(); it->step())
      if (auto level = ZaDgLevelTableRecord::cast(it->item().openObject(ZaDg::kForRead).get());
          !level.isNull() && !level->getName().isEmpty())
        ++named;
    EXPECT_GE(count(all->getLayerTableId()), named) << "a layer went without the property";
    erased += count(all->getLayerTableId()) - count(used->getLayerTableId());
  }
  if (v8Files().empty()) GTEST_SKIP() << "no real-world drawings";
  EXPECT_GT(erased, 0u);
}

}  // namespace zatest_dgnimport
