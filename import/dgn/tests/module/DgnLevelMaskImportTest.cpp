// The level mask of the view that governs model space: the view choice,
// the mask stack of the import context, and the real-world drawings whose
// views hide levels their elements are on.
#include <cwctype>
#include <map>
#include <string>
#include <vector>

#include "DgnImportTestSupport.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "entities/curves/ZaDbLine.h"
#include "dgn/levels/ZaDgLevelMask.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "module/DgnImportContext.h"
#include "module/DgnImporter.h"

namespace zatest_dgnimport {

using DgnLevelMaskImport = ImportFixture;

/// A level name that the layer keeps as it stands.
bool plainLayerName(const ZaString& name) {
  const std::wstring s = name.c_str();
  if (s.empty() || s.size() > 31) return false;
  for (wchar_t c : s)
    if (!std::iswalnum(c) && c != L'_' && c != L'-') return false;
  std::wstring lower = s;
  for (wchar_t& c : lower) c = wchar_t(std::towlower(c));
  return lower != L"default" && lower != L"defpoints";
}

// Catches a mask map that answers without a mask in force, one that
// forgets its default for a level it does not list, and a pop that leaves
// the mask in force.
TEST_F(DgnLevelMaskImport, ContextMasksAnswerTheirEntriesOrTheDefault) {
  KV_DGN_IMPORT::DgnImportContext context;
  KV_DGN_IMPORT::pushImportContext(&context);
  EXPECT_FALSE(KV_DGN_IMPORT::isLevelMask());
  EXPECT_FALSE(KV_DGN_IMPORT::checkLevelMask(5, false));
  KV_DGN_IMPORT::pushLevelMask(nullptr, nullptr, true);
  EXPECT_TRUE(KV_DGN_IMPORT::isLevelMask());
  EXPECT_TRUE(KV_DGN_IMPORT::checkLevelMask(5, true));
  EXPECT_FALSE(KV_DGN_IMPORT::checkLevelMask(5, false));
  context.levelMasks.back()[5] = false;
  EXPECT_FALSE(KV_DGN_IMPORT::checkLevelMask(5, true));
  KV_DGN_IMPORT::popLevelMask();
  EXPECT_FALSE(KV_DGN_IMPORT::isLevelMask());
  KV_DGN_IMPORT::popImportContext();
}

/// The level mask that the import of the active model takes (the first
/// visible view's); null when none.
ZaDgElementId governingMaskId(ZaDgDatabase& dgn, const ZaDgModel& model) {
  auto group = ZaDgViewGroup::cast(zadgActiveViewGroupId(&dgn).openObject(ZaDg::kForRead).get());
  if (group.isNull() || group->getModelId() != model.elementId()) return {};
  for (ZaDgElementIteratorPtr it = group->createIterator(); !it->done(); it->step()) {
    auto view = ZaDgView::cast(it->item().openObject(ZaDg::kForRead).get());
    if (view.isNull() || !view->getVisibleFlag()) continue;
    ZaDgElementIteratorPtr children = view->createIterator();
    if (children.isNull() || children->done()) return {};
    const ZaDgElementId id = children->item();
    return ZaDgLevelMask::cast(id.openObject(ZaDg::kForRead).get()).isNull() ? ZaDgElementId() : id;
  }
  return {};
}

/// The displayed level (other than the default one) that most graphic
/// elements of the model are on; 0 when none.
std::uint32_t busiestLevel(ZaDgDatabase& dgn, const ZaDgModel& model) {
  std::map<std::uint32_t, std::size_t> uses;
  for (const ZaDgElementId& id : model.graphicElementIds())
    if (ZaDgElementPtr element = id.openObject(ZaDg::kForRead); !element.isNull())
      ++uses[element->impl()->getLevelEntryId()];
  ZaDgLevelTablePtr levels = dgn.getLevelTable();
  std::uint32_t best = 0;
  std::size_t most = 0;
  for (const auto& [entry, n] : uses) {
    auto level = ZaDgLevelTableRecord::cast(levels->getAt(entry).openObject(ZaDg::kForRead).get());
    if (level.isNull() || entry == 64 || !level->getIsDisplayedFlag() || level->getIsFrozenFlag()) continue;
    if (n > most) best = entry, most = n;
  }
  return best;
}

// Catches an import that ignores the view's mask, and a mask setter that
// does not reach the query: in each real-world drawing the busiest level
// is hidden in the governing view's mask; every entity of model space on
// its layer then comes in hidden, the layer frozen, and the entities of
// the other levels stay visible.
TEST_F(DgnLevelMaskImport, ElementsOfLevelsTheViewHidesComeInHidden) {
  std::size_t hiddenEntities = 0, shownEntities = 0, files = 0;
  forEachActiveDesignModel([] {}, [&](ZaDgDatabase& dgn, const ZaDgModel& model, ZaDbDatabase* db) {
    (void)db;
    const ZaDgElementId maskId = governingMaskId(dgn, model);
    const std::uint32_t busiest = maskId.isNull() ? 0 : busiestLevel(dgn, model);
    if (!busiest) return;
    ZaDgLevelTablePtr levels = dgn.getLevelTable();
    auto level = ZaDgLevelTableRecord::cast(levels->getAt(busiest).openObject(ZaDg::kForRead).get());
    {
      ZaDgLevelMaskPtr mask = ZaDgLevelMask::cast(maskId.openObject(ZaDg::kForWrite).get());
      mask->setLevelIsVisible(busiest, false);
      EXPECT_EQ(mask->getLevelIsVisible(level->elementId(), false), ZaDgLevelMask::kLevelHidden);
      EXPECT_FALSE(mask->getLevelIsVisible(busiest));
    }
    newImporter();
    ZaSmartPtr<ZaDbDatabase> masked = importDgn(&dgn);
    ASSERT_TRUE(masked);
    const std::wstring hiddenLayer = level->getName().c_str();
    std::size_t fileHidden = 0;
    auto space = ZaDbBlockTableRecord::cast(masked->modelSpaceId().openObject(ZaDb::kForRead).get());
    for (auto it = space->newIterator(); !it->done(); it->step()) {
      auto entity = it->entity();
      if (hiddenLayer != entity->layer().c_str()) {
        shownEntities += entity->visibility() == ZaDb::kVisible ? 1 : 0;
        continue;
      }
      EXPECT_EQ(entity->visibility(), ZaDb::kInvisible);
      auto layer = ZaDbLayerTableRecord::cast(entity->layerId().openObject(ZaDb::kForRead).get());
      EXPECT_TRUE(layer && layer->isFrozen());
      ++fileHidden;
    }
    hiddenEntities += fileHidden;
    files += fileHidden ? 1 : 0;
  });
  if (v8Files().empty()) GTEST_SKIP() << "no real-world drawings";
  std::printf("level masks: %zu entities hidden by the view's mask in %zu files, %zu shown\n", hiddenEntities, files,
              shownEntities);
  EXPECT_GT(hiddenEntities, 0u);
  EXPECT_GT(shownEntities, 0u);
}

// Catches a view choice that takes an index outside 0 to 7.
TEST_F(DgnLevelMaskImport, NoViewOutsideTheEightIndices) {
  ZaSmartPtr<ZaDgModel> model = ZaDgModel::cast(ZaDgModel::desc()->create().get());
  for (std::int8_t index : {std::int8_t(8), std::int8_t(-1)})
    EXPECT_TRUE(KV_DGN_IMPORT::getActualDgnView(model.get(), index).isNull()) << int(index);
  EXPECT_TRUE(KV_DGN_IMPORT::getActualDgnView(nullptr, 0).isNull());
}

// Catches a layer import that ignores the mask map handed over from an
// enclosing import, and one that lets the map touch levels it does not
// list: the first named level is listed hidden, the second shown although
// its own display flag is turned off, the third not listed at all.
TEST_F(DgnLevelMaskImport, LevelMaskMapSetsTheOnOffStateOfListedLevels) {
  for (const std::string& path : v8Files()) {
    if (isEncryptedName(path)) continue;
    ZaSmartPtr<ZaDgDatabase> dgn = readDgn(path);
    if (dgn.isNull()) continue;
    std::vector<std::pair<std::uint32_t, ZaString>> picked;
    ZaDgLevelTablePtr levels = dgn->getLevelTable();
    for (ZaDgElementIteratorPtr it = levels->createIterator(true, true); !it->done() && picked.size() < 3; it->step()) {
      auto level = ZaDgLevelTableRecord::cast(it->item().openObject(ZaDg::kForWrite).get());
      if (level.isNull() || !plainLayerName(level->getName()) || level->getEntryId() == 64) continue;
      // The second and third are not displayed by their own flag.
      if (!picked.empty()) level->setIsDisplayedFlag(false);
      picked.emplace_back(level->getEntryId(), level->getName());
    }
    if (picked.size() < 3) continue;
    SCOPED_TRACE(path);
    newImporter();
    dynamic_cast<KV_DGN_IMPORT::DgnImporter&>(*importer).setLevelMaskMap(
        {{picked[0].first, false}, {picked[1].first, true}});
    ZaSmartPtr<ZaDbDatabase> db = importDgn(dgn.get());
    ASSERT_TRUE(db);
    auto table = ZaDbSymbolTable::cast(db->getLayerTableId().openObject(ZaDb::kForRead).get());
    std::vector<bool> off;
    for (const auto& [entryId, name] : picked) {
      auto layer = ZaDbLayerTableRecord::cast(table->getAt(name).openObject(ZaDb::kForRead).get());
      ASSERT_TRUE(layer) << name.c_str();
      off.push_back(layer->isOff());
    }
    EXPECT_EQ(off, (std::vector<bool>{true, false, true}));
    return;
  }
  GTEST_SKIP() << "no real-world drawing with three plainly named levels";
}

// ----- Level corrections of a space -----
class DgnLevelCorrections : public ImportFixture {
 protected:
  DgnLevelCorrections() : db(host.createDatabase(true, ZaDb::kEnglish)) {}
  ZaDbObjectId layer(const wchar_t* name, bool off) {
    auto table = ZaDbSymbolTable::cast(db->getLayerTableId().openObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbLayerTableRecord> made = ZaDbLayerTableRecord::createObject();
    made->setName(ZaString(name));
    made->setIsOff(off);
    return table->add(made.get());
  }
  ZaDbObjectId block(const wchar_t* name) {
    auto table = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbBlockTableRecord> made = ZaDbBlockTableRecord::createObject();
    made->setName(ZaString(name));
    return table->add(made.get());
  }
  /// A line on the layer, or a reference to `referenced`, into the block.
  ZaDbObjectId put(const ZaDbObjectId& blockId, const ZaDbObjectId& layerId, const ZaDbObjectId& referenced = {}) {
    auto target = ZaDbBlockTableRecord::cast(blockId.openObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbEntity> entity;
    if (referenced.isNull()) {
      entity = ZaDbLine::createObject();
    } else {
      ZaSmartPtr<ZaDbBlockReference> reference = ZaDbBlockReference::createObject();
      reference->setBlockTableRecord(referenced);
      entity = reference;
    }
    entity->setDatabaseDefaults(db.get());
    entity->setLayer(layerId, true, true);
    return target->appendZaDbEntity(entity.get());
  }
  static ZaString nameOf(const ZaDbObjectId& id) {
    return ZaDbSymbolTableRecord::cast(id.openObject(ZaDb::kForRead).get())->getName();
  }
  /// The entities of a block, opened for read.
  static std::vector<ZaSmartPtr<ZaDbEntity>> entities(const ZaDbObjectId& blockId) {
    std::vector<ZaSmartPtr<ZaDbEntity>> out;
    auto b = ZaDbBlockTableRecord::cast(blockId.openObject(ZaDb::kForRead).get());
    for (auto it = b->newIterator(); !it->done(); it->step()) out.push_back(it->entity());
    return out;
  }

  ZaSmartPtr<ZaDbDatabase> db;
};

// Catches a visible copy that stays off or frozen, one made twice in a
// pass, and a copy made of a layer that shows already.
TEST_F(DgnLevelCorrections, HiddenLayersTheMaskShowsGetOneVisibleCopy) {
  const ZaDbObjectId walls = layer(L"Walls", true), doors = layer(L"Doors", false);
  KV_DGN_IMPORT::ZaDbObjectIdMap layers;
  const ZaDbObjectId copy = KV_DGN_IMPORT::addShowenLayer(walls, db.get(), layers);
  ASSERT_NE(copy, walls);
  EXPECT_STREQ(nameOf(copy).c_str(), L"Walls_Vis");
  auto visible = ZaDbLayerTableRecord::cast(copy.openObject(ZaDb::kForRead).get());
  EXPECT_FALSE(visible->isOff() || visible->isFrozen());
  EXPECT_EQ(layers.at(walls), copy);
  EXPECT_EQ(KV_DGN_IMPORT::addShowenLayer(walls, db.get(), layers), copy);
  EXPECT_EQ(KV_DGN_IMPORT::addShowenLayer(doors, db.get(), layers), doors);
  EXPECT_EQ(layers.count(doors), 0u);
}

// Catches a block copy that keeps hidden entities visible, one whose name
// collides, an outer block that keeps referencing the uncorrected inner
// one, and a copy of a block that needs none.
TEST_F(DgnLevelCorrections, BlocksWithMaskedLayersGetCorrectedCopies) {
  const ZaDbObjectId hidden = layer(L"Hidden", false), walls = layer(L"Walls", true), plainLayer = layer(L"Plain", false);
  const KV_DGN_IMPORT::ZaDbObjectIdSet hiddenByMask{hidden}, shownByMask{walls};
  const ZaDbObjectId door = block(L"Door"), outer = block(L"Outer"), plain = block(L"Plain");
  block(L"Door_ForPS");
  put(door, hidden);
  put(door, walls);
  put(outer, plainLayer, door);
  put(plain, plainLayer);
  KV_DGN_IMPORT::ZaDbObjectIdMap layers, blocks;
  KV_DGN_IMPORT::ZaDbObjectIdSet unchanged;
  const ZaDbObjectId outerCopy =
      KV_DGN_IMPORT::createBlockRecordWithCorrectedLevels(outer, shownByMask, hiddenByMask, layers, unchanged, blocks);
  ASSERT_FALSE(outerCopy.isNull());
  EXPECT_STREQ(nameOf(outerCopy).c_str(), L"Outer_ForPS");
  ASSERT_EQ(blocks.count(door), 1u);
  const ZaDbObjectId doorCopy = blocks.at(door);
  EXPECT_STREQ(nameOf(doorCopy).c_str(), L"Door_ForPS_1");
  auto nested = entities(outerCopy);
  ASSERT_EQ(nested.size(), 1u);
  EXPECT_EQ(ZaDbBlockReference::cast(nested[0].get())->blockTableRecord(), doorCopy);
  auto corrected = entities(doorCopy);
  ASSERT_EQ(corrected.size(), 2u);
  EXPECT_EQ(corrected[0]->visibility(), ZaDb::kInvisible);
  EXPECT_STREQ(corrected[1]->layer().c_str(), L"Walls_Vis");
  // The originals stay as they were.
  EXPECT_EQ(entities(door)[0]->visibility(), ZaDb::kVisible);
  EXPECT_TRUE(KV_DGN_IMPORT::createBlockRecordWithCorrectedLevels(plain, shownByMask, hiddenByMask, layers, unchanged,
                                                                  blocks).isNull());
  EXPECT_EQ(unchanged.count(plain), 1u);
  EXPECT_EQ(KV_DGN_IMPORT::createBlockRecordWithCorrectedLevels(door, shownByMask, hiddenByMask, layers, unchanged,
                                                                blocks),
            doorCopy);
}

}  // namespace zatest_dgnimport
