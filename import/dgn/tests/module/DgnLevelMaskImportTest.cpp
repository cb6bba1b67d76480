// The level mask of the view that governs model space: the view choice,
// the mask stack of the import context, and the real-world drawings whose
// views hide levels their elements are on.
#include <map>
#include <string>

#include "DgnImportTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/levels/ZaDgLevelMask.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "module/DgnImportContext.h"
#include "module/DgnImporter.h"

namespace zatest_dgnimport {

using DgnLevelMaskImport = ImportFixture;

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

}  // namespace zatest_dgnimport
