// The palettes, view flags and stacks of the import context, and what the
// view flags and the palette change in an import.
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "DgnImportTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/viewport/ZaDbViewport.h"
#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/models/ZaDgModelTable.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbText.h"
#include "module/DgnImportContext.h"

namespace zatest_dgnimport {

namespace ki = KV_DGN_IMPORT;

class DgnImportContextState : public ImportFixture {
 protected:
  void SetUp() override { ki::pushImportContext(&context); }
  void TearDown() override { ki::popImportContext(); }
  ki::DgnImportContext context;
};

constexpr std::uint32_t word(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | g << 8 | b << 16; }

// Catches index 0's white/black rule applied to other indices (or not to
// index 0), a flag that does not follow the drawing palette's exact
// colour, and entries made above 255.
TEST_F(DgnImportContextState, PaletteDescribesEachIndex) {
  std::uint32_t colors[256] = {};
  colors[0] = word(0, 0, 0);
  colors[1] = word(255, 0, 0);
  colors[2] = word(0, 255, 0);
  colors[3] = word(255, 255, 255);
  colors[4] = word(0, 0, 0);
  colors[5] = word(200, 10, 10);
  ki::ZaDgnImportContext::setPalette(colors);
  struct Row {
    std::uint32_t index;
    std::uint8_t dwg;  // 0: any index but 7
    bool trueColor;
  };
  const Row rows[] = {{0, 7, false}, {1, 1, false}, {2, 3, false}, {3, 7, false}, {4, 0, true}, {5, 0, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.index);
    ki::ZaDgnImportColorIndexDescription d;
    ASSERT_TRUE(ki::ZaDgnImportContext::getDwgColor(r.index, d));
    EXPECT_EQ(d.dgnColor, colors[r.index]);
    EXPECT_EQ(d.trueColor, r.trueColor);
    if (r.dwg) {
      EXPECT_EQ(d.dwgColorIndex, r.dwg);
    } else {
      EXPECT_NE(d.dwgColorIndex, 7);
    }
  }
  EXPECT_EQ(context.palette.size(), 256u);
  ki::ZaDgnImportColorIndexDescription untouched;
  untouched.dgnColor = 42;
  EXPECT_FALSE(ki::ZaDgnImportContext::getDwgColor(300, untouched));
  EXPECT_EQ(untouched.dgnColor, 42u);
}

// Catches a background colour that makes a palette, takes index 0's rule,
// and a stack that does not give the first palette back exactly.
TEST_F(DgnImportContextState, BackgroundAndPaletteStack) {
  ki::ZaDgnImportContext::setBackgroundColor(word(255, 255, 255));
  EXPECT_TRUE(context.palette.empty());
  ki::ZaDgnImportContext::setPalette(ZaDgColorTable::defaultPalette());
  const ki::ZaDgnImportPalette first = context.palette;
  ki::ZaDgnImportContext::setBackgroundColor(word(0, 0, 0));
  ki::ZaDgnImportColorIndexDescription d;
  ASSERT_TRUE(ki::ZaDgnImportContext::getDwgColor(255, d));
  EXPECT_EQ(d.dgnColor, 0u);
  EXPECT_TRUE(d.trueColor);
  // The element colour of index 255 follows the background.
  const ZaCmColor drawn = ki::dwgColorOf(255, 0, ZaDgColorTable::toTrueColor(ZaDgColorTable::defaultPalette()[255]));
  EXPECT_EQ(drawn.colorMethod(), ZaCmEntityColor::kByColor);
  EXPECT_EQ(drawn.red() + drawn.green() + drawn.blue(), 0);

  context.palette = first;
  ki::ZaDgnImportContext::popPalette();
  EXPECT_TRUE(context.palette.size() == first.size());
  ki::ZaDgnImportContext::pushPalette();
  std::uint32_t grey[256];
  for (std::uint32_t& c : grey) c = word(128, 128, 128);
  ki::ZaDgnImportContext::setPalette(grey);
  ASSERT_TRUE(ki::ZaDgnImportContext::getDwgColor(1, d));
  EXPECT_EQ(d.dgnColor, word(128, 128, 128));
  ki::ZaDgnImportContext::popPalette();
  ASSERT_EQ(context.palette.size(), first.size());
  for (const auto& [index, entry] : first) {
    const auto& back = context.palette.at(index);
    EXPECT_TRUE(back.dgnColor == entry.dgnColor && back.dwgColorIndex == entry.dwgColorIndex &&
                back.trueColor == entry.trueColor)
        << index;
  }
}

// Catches defaults that differ from a view with nothing set, a comparison
// that counts show tags, and a key in another order.
TEST_F(DgnImportContextState, ViewFlagsStackAndKey) {
  EXPECT_EQ(ki::getViewFlagsKey(), ZaString(L"111110"));
  ki::ZaDgnImportViewFlags flags;
  flags.setShowTagsFlag(false);
  EXPECT_TRUE(flags == ki::ZaDgnImportViewFlags());
  flags.setUseLevelSymbologyFlag(true);
  flags.setShowPatternsFlag(false);
  EXPECT_FALSE(flags == ki::ZaDgnImportViewFlags());
  ki::ZaDgnImportContext::pushViewFlags(flags);
  EXPECT_EQ(ki::getViewFlagsKey(), ZaString(L"100111"));
  ki::ZaDgnImportContext::pushViewFlags(ki::ZaDgnImportViewFlags());
  ki::ZaDgnImportContext::popViewFlags();
  EXPECT_TRUE(ki::ZaDgnImportContext::getActualViewFlags().getUseLevelSymbologyFlag());
  ki::ZaDgnImportContext::claerViewFlags();
  ki::ZaDgnImportContext::popViewFlags();
  EXPECT_FALSE(ki::ZaDgnImportContext::getActualViewFlags().getUseLevelSymbologyFlag());

  double scale = 0;
  EXPECT_FALSE(ki::ZaDgnImportContext::getGlobalLineScale(scale));
  ki::ZaDgnImportContext::pushGlobalLineScale(2.5);
  ki::ZaDgnImportContext::pushGlobalLineScale(4.0);
  ki::ZaDgnImportContext::popGlobalLineScale();
  ASSERT_TRUE(ki::ZaDgnImportContext::getGlobalLineScale(scale));
  EXPECT_EQ(scale, 2.5);
  EXPECT_TRUE(ki::ZaDgnImportContext::getDwgModelBlockId(ZaString(L"none")).isNull());

  ki::popImportContext();
  EXPECT_FALSE(ki::ZaDgnImportContext::getGlobalLineScale(scale));
  ki::ZaDgnImportContext::setInternalImportFlag(true);
  EXPECT_FALSE(ki::ZaDgnImportContext::getInternalImportFlag());
  ki::ZaDgnImportColorIndexDescription d;
  EXPECT_FALSE(ki::ZaDgnImportContext::getDwgColor(1, d));
  ki::pushImportContext(&context);
}

/// The first visible view of the active view group, opened for write.
ZaSmartPtr<ZaDgView> firstVisibleView(ZaDgDatabase& dgn, const ZaDgModel& model) {
  auto group = ZaDgViewGroup::cast(zadgActiveViewGroupId(&dgn).openObject(ZaDg::kForRead).get());
  if (group.isNull() || group->getModelId() != model.elementId()) return {};
  for (ZaDgElementIteratorPtr it = group->createIterator(); !it->done(); it->step()) {
    auto view = ZaDgView::cast(it->item().openObject(ZaDg::kForWrite).get());
    if (!view.isNull() && view->getVisibleFlag()) return view;
  }
  return {};
}

/// The colour as red, green and blue (an index through the drawing
/// palette).
std::uint32_t rgbOf(const ZaCmColor& c) {
  if (c.colorMethod() == ZaCmEntityColor::kByACI) return ZaCmEntityColor::lookUpRGB(std::uint8_t(c.colorIndex()));
  return std::uint32_t(c.red()) << 16 | std::uint32_t(c.green()) << 8 | c.blue();
}

/// Per layer name, how many of the space's entities there are not by
/// layer, and how many of them draw in this colour.
std::map<std::wstring, std::pair<int, int>> coloursByLayer(ZaDbDatabase* db, std::uint32_t rgb) {
  std::map<std::wstring, std::pair<int, int>> out;
  auto space = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
  for (auto it = space->newIterator(); !it->done(); it->step()) {
    auto entity = it->entity();
    const ZaCmColor c = entity->color();
    if (c.colorMethod() != ZaCmEntityColor::kByACI && c.colorMethod() != ZaCmEntityColor::kByColor) continue;
    auto& [count, matching] = out[entity->layer().c_str()];
    ++count;
    matching += rgbOf(c) == rgb ? 1 : 0;
  }
  return out;
}

// Catches a level override colour taken while the view does not show level
// symbology, and one left out while it does: in each real-world drawing
// the level with most elements overrides its colour with DGN colour 3;
// the entities on its layer draw in that colour exactly when the view's
// level symbology is on.
TEST_F(DgnImportContextState, LevelSymbologyOfTheViewColoursTheLevelsEntities) {
  ki::popImportContext();
  int overridden = 0, kept = 0;
  forEachActiveDesignModel([] {}, [&](ZaDgDatabase& dgn, const ZaDgModel& model, ZaDbDatabase*) {
    ZaSmartPtr<ZaDgView> view = firstVisibleView(dgn, model);
    if (view.isNull()) return;
    std::map<std::uint32_t, int> uses;
    for (const ZaDgElementId& id : model.graphicElementIds())
      if (ZaDgElementPtr element = id.openObject(ZaDg::kForRead); !element.isNull())
        ++uses[element->impl()->getLevelEntryId()];
    ZaDgLevelTablePtr levels = dgn.getLevelTable();
    ZaDgLevelTableRecordPtr level;
    int most = 0;
    for (const auto& [entry, n] : uses) {
      auto record = ZaDgLevelTableRecord::cast(levels->getAt(entry).openObject(ZaDg::kForWrite).get());
      if (!record.isNull() && entry != 64 && n > most) level = record, most = n;
    }
    if (level.isNull()) return;
    level->setOverrideColorIndex(3);
    level->setUseOverrideColorFlag(true);
    const ZaCmEntityColor c3 = ZaDgColorTable::lookupTrueColor(&dgn, 3);
    const std::uint32_t rgb = std::uint32_t(c3.red()) << 16 | std::uint32_t(c3.green()) << 8 | c3.blue();
    const std::wstring layer = level->getName() == ZaString(L"Default") ? L"0" : level->getName().c_str();
    for (bool symbology : {false, true}) {
      view->setShowLevelSymbologyFlag(symbology);
      newImporter();
      ZaSmartPtr<ZaDbDatabase> db = importDgn(&dgn);
      ASSERT_TRUE(db);
      const auto [count, matching] = coloursByLayer(db.get(), rgb)[layer];
      if (symbology) {
        EXPECT_EQ(matching, count) << "level " << level->getEntryId();
        overridden += matching;
      } else {
        kept += count - matching;
      }
    }
  });
  ki::pushImportContext(&context);
  if (v8Files().empty()) GTEST_SKIP() << "no real-world drawings";
  EXPECT_GT(overridden, 0);
  EXPECT_GT(kept, 0);
}

// Catches texts left visible while the governing view hides texts, and
// texts hidden while it shows them.
TEST_F(DgnImportContextState, TextsOfAViewThatHidesTextsComeInHidden) {
  ki::popImportContext();
  std::size_t hidden = 0, shown = 0;
  forEachActiveDesignModel([] {}, [&](ZaDgDatabase& dgn, const ZaDgModel& model, ZaDbDatabase* db) {
    ZaSmartPtr<ZaDgView> view = firstVisibleView(dgn, model);
    if (view.isNull() || view->getHideTextsFlag()) return;
    const auto countTexts = [](ZaDbDatabase* drawing, bool visible) {
      std::size_t n = 0;
      auto space = ZaDbBlockTableRecord::cast(drawing->modelSpaceId().openObject(ZaDb::kForRead).get());
      for (auto it = space->newIterator(); !it->done(); it->step()) {
        auto entity = it->entity();
        const bool text = ZaDbText::cast(entity.get()) || ZaDbMText::cast(entity.get());
        n += text && (entity->visibility() == ZaDb::kVisible) == visible ? 1 : 0;
      }
      return n;
    };
    const std::size_t visibleBefore = countTexts(db, true);
    shown += visibleBefore;
    view->setHideTextsFlag(true);
    newImporter();
    ZaSmartPtr<ZaDbDatabase> without = importDgn(&dgn);
    ASSERT_TRUE(without);
    EXPECT_EQ(countTexts(without.get(), true), 0u);
    hidden += countTexts(without.get(), false);
    view->setHideTextsFlag(false);
  });
  ki::pushImportContext(&context);
  if (v8Files().empty()) GTEST_SKIP() << "no real-world drawings";
  EXPECT_GT(shown, 0u);
  EXPECT_GE(hidden, shown);
}

// Catches a sheet layout without its overall viewport, one off layer "0",
// and one the layout does not list first (its page would then get a
// second one and draw this one as a window on model space).
TEST_F(DgnImportContextState, SheetLayoutsGetAnOverallViewport) {
  ki::popImportContext();
  int checked = 0;
  forEachImportedSheetModel([&](const ZaDgModel& model, ZaDbDatabase* db) {
    auto layout = ZaDbLayout::cast(db->findLayoutNamed(model.getName()).openObject(ZaDb::kForRead).get());
    if (!layout) return;
    auto block = ZaDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject(ZaDb::kForRead).get());
    int viewports = 0;
    for (auto e = block->newIterator(); !e->done(); e->step()) viewports += ZaDbViewport::cast(e->entity().get()) ? 1 : 0;
    EXPECT_EQ(viewports, 1);
    auto viewport = ZaDbViewport::cast(layout->overallVportId().openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(viewport);
    EXPECT_TRUE(viewport->layerId() == db->getLayerZeroId());
    EXPECT_EQ(viewport->number(), 1);
    EXPECT_GT(viewport->viewHeight(), 0.0);
    ++checked;
  });
  ki::pushImportContext(&context);
  if (v8Files().empty()) GTEST_SKIP() << "no real-world drawings";
  EXPECT_GT(checked, 0);
}

}  // namespace zatest_dgnimport
