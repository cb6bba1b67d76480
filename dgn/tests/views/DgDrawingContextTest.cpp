// The drawing context of DGN databases: its fixed answers, the line-weight
// configuration, and colour, weight and line style resolved through the
// level, the view's flags and the auxiliary drawing data.
#include <gtest/gtest.h>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaGiAuxDataForDgDatabase.h"
#include "dgn/views/ZaGiContextForDgDatabase.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgDrawingContextTest {
using zatest_DgTestModule::DgModuleTest;

// Gives each test a fresh database, view, context and level record; gtest builds a new fixture per
// test, so a flag set on the view lasts only to the end of that test. The context is created over
// the view, which is why tests steer it by changing the view's flags afterwards. The view and
// level are not added to the database but handed over directly.
class DgDrawingContext : public DgModuleTest {
 protected:
  DgDrawingContext() {
    m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    m_view = ZaDgView::cast(ZaDgView::desc()->create().get());
    m_context = ZaGiContextForDgDatabase::createObject(m_db.get(), m_view.get());
    m_level = ZaDgLevelTableRecord::cast(ZaDgLevelTableRecord::desc()->create().get());
    // The override values 9, 7 and 3 differ from the colour 5, weight 5 and style 9 the tests pass
    // in, so a result shows whether the element's value or the level's won.
    m_level->setOverrideColorIndex(9);
    m_level->setOverrideLineWeight(7);
    m_level->setOverrideLineStyleEntryId(3);
    m_level->setUseOverrideColorFlag(true);
    m_level->setUseOverrideLineWeightFlag(true);
    m_level->setUseOverrideLineStyleFlag(true);
  }
  // Passes no auxiliary data, so the view's flags decide. The result packs the colour method in
  // the top byte and the index in the low bits: 0xC7000009 is index 9. EXPECT is used because
  // ASSERT cannot return from a function with a result.
  std::uint32_t color(std::uint32_t index, const ZaDgLevelTableRecord* level, bool apply = true) {
    ZaDgCmEntityColor c;
    EXPECT_TRUE(m_context->getTrueColor(index, c, level, nullptr, apply, m_db.get()));
    return c.color();
  }

  // Declared first so that its pointer is released last, after the context, view and level.
  ZaDgDatabasePtr m_db;
  ZaDgViewPtr m_view;
  ZaGiContextForDgDatabasePtr m_context;
  ZaDgLevelTableRecordPtr m_level;
};

// Catches a fixed answer of the context that differs from its defaults.
TEST_F(DgDrawingContext, NewContextAnswers) {
  // Created through the class descriptor, this context has neither database nor view, unlike
  // m_context.
  ZaGiContextForDgDatabasePtr c = ZaGiContextForDgDatabase::cast(ZaGiContextForDgDatabase::desc()->create().get());
  EXPECT_EQ(c->numberOfIsolines(), 4u);
  EXPECT_EQ(int(c->defaultLineWeight()), 0);
  EXPECT_EQ(c->commonLinetypeScale(), 1.0);
  EXPECT_DOUBLE_EQ(c->getLinetypeScaleMultiplier(), 1.0 / 7.2);
  EXPECT_EQ(c->lineWeightConfiguration(ZaGiContext::kPointLineWeight), 1u);
  EXPECT_EQ(c->lineWeightConfiguration(ZaGiContext::kLineCapStyle), 0u);
  EXPECT_EQ(c->lineWeightConfiguration(ZaGiContext::kLineJoinStyle), 3u);
  EXPECT_EQ(c->paletteBackground(), 0u);
  EXPECT_FALSE(c->isPlotGeneration());
  EXPECT_TRUE(c->getAllowToCreateViewportsForXRefsFlag());
  EXPECT_EQ(c->database(), nullptr);
  // The point weight stays 1 whatever is set here.
  c->setLineWeightConfiguration(ZaGiContext::kPointLineWeight, 7);
  EXPECT_EQ(c->lineWeightConfiguration(ZaGiContext::kPointLineWeight), 1u);
  // Cap style 5 and join style 4 are refused and the old values 0 and 3 stay; join style 5 below
  // is accepted, so the setter does work for joins.
  c->setLineWeightConfiguration(ZaGiContext::kLineCapStyle, 5);
  c->setLineWeightConfiguration(ZaGiContext::kLineJoinStyle, 4);
  EXPECT_EQ(c->lineWeightConfiguration(ZaGiContext::kLineCapStyle), 0u);
  EXPECT_EQ(c->lineWeightConfiguration(ZaGiContext::kLineJoinStyle), 3u);
  c->setLineWeightConfiguration(ZaGiContext::kLineJoinStyle, 5);
  EXPECT_EQ(c->lineWeightConfiguration(ZaGiContext::kLineJoinStyle), 5u);
  EXPECT_EQ(c->lineWeightConfiguration(ZaGiContext::LineWeightStyle(3)), 0u);
  ZaGiTextStyle style;
  c->getDefaultTextStyle(style);
  EXPECT_EQ(style.textSize(), 1.0);
  ZaDgCmEntityColor untouched;
  // Neither the context nor the last argument supplies a database, so no colour can be resolved.
  EXPECT_FALSE(c->getTrueColor(5, untouched, nullptr, nullptr, true, nullptr));
  std::uint32_t value = 99;
  EXPECT_FALSE(c->getStyleEntryId(9, value, nullptr, nullptr, false));
  // A failed call leaves the output as it was.
  EXPECT_EQ(value, 99u);
}

// Catches the special colour codes, extended indices the table lacks and
// level symbology applied when the view does not show it.
TEST_F(DgDrawingContext, ColoursResolve) {
  EXPECT_EQ(color(0xFFFFFFFEu, nullptr) >> 24, std::uint32_t(ZaCmEntityColor::kByBlock));
  EXPECT_EQ(color(0xFFFFFFFFu, m_level.get()) >> 24, std::uint32_t(ZaCmEntityColor::kByLayer));
  // By level with no level to refer to falls back to index 0.
  EXPECT_EQ(color(0xFFFFFFFFu, nullptr), 0xC7000000u);
  // The new database has no entry for 300, so only the low byte is kept: 300 - 256 = 44.
  EXPECT_EQ(color(300, nullptr), 0xC7000000u | 44u);
  EXPECT_EQ(color(5, m_level.get()), 0xC7000005u) << "the view does not show level symbology";
  m_view->setShowLevelSymbologyFlag(true);
  EXPECT_EQ(color(5, m_level.get()), 0xC7000009u);
  EXPECT_EQ(color(5, m_level.get(), false), 0xC7000005u);
  // New auxiliary data does not show level symbology, while the view now does; index 5 instead of
  // 9 proves which one is asked.
  ZaGiAuxDataForDgDatabasePtr aux = ZaGiAuxDataForDgDatabase::createObject(m_db.get());
  ZaDgCmEntityColor c;
  ASSERT_TRUE(m_context->getTrueColor(5, c, m_level.get(), aux.get(), true, m_db.get()));
  EXPECT_EQ(c.color(), 0xC7000005u) << "the auxiliary data's flags win over the view's";
}

// Catches weights that ignore the view's weight display or the level, and
// custom styles kept while the view ignores styles.
TEST_F(DgDrawingContext, WeightsAndStylesResolve) {
  ZaGiAuxDataForDgDatabasePtr aux = ZaGiAuxDataForDgDatabase::createObject(nullptr);
  aux->setShowLineWeightsFlag(false);
  ZaGiContextForDgDatabasePtr bare = ZaGiContextForDgDatabase::cast(ZaGiContextForDgDatabase::desc()->create().get());
  std::uint32_t w = 99;
  // Hidden weights give 0 before a database is needed. With the fifth argument false the display
  // flag is not applied, so the bare context fails below while m_context returns 5.
  EXPECT_TRUE(bare->getWeight(5, w, nullptr, aux.get(), true, false));
  EXPECT_EQ(w, 0u) << "even without a database";
  EXPECT_FALSE(bare->getWeight(5, w, nullptr, aux.get(), false, false));
  EXPECT_TRUE(m_context->getWeight(5, w, nullptr, aux.get(), false, false));
  EXPECT_EQ(w, 5u);
  // These two codes are passed through unchanged, even without a level.
  for (std::uint32_t special : {0xFFFFFFFFu, 0xFFFFFFFEu}) {
    EXPECT_TRUE(m_context->getWeight(special, w, nullptr, nullptr, true, true));
    EXPECT_EQ(w, special);
  }
  m_view->setShowLevelSymbologyFlag(true);
  EXPECT_TRUE(m_context->getWeight(5, w, m_level.get(), nullptr, true, true));
  EXPECT_EQ(w, 7u);

  std::uint32_t s = 0;
  // The view still shows level symbology from above, so a null level is an error here.
  EXPECT_FALSE(m_context->getStyleEntryId(9, s, nullptr, nullptr, true)) << "level symbology without a level";
  EXPECT_TRUE(m_context->getStyleEntryId(9, s, m_level.get(), nullptr, true));
  EXPECT_EQ(s, 3u);
  // Switched off because the level is passed in the loop, and its override 3 would otherwise
  // replace each input.
  m_view->setShowLevelSymbologyFlag(false);
  m_view->setIgnoreLineStylesFlag(true);
  // Ignoring styles turns ids above 7 into 0, so 8 gives 0 and 7 stays; the last two codes are
  // exempt despite their size.
  const std::pair<std::uint32_t, std::uint32_t> styles[] = {{8, 0}, {100, 0}, {7, 7}, {0, 0}, {0x7FFFFFFF, 0x7FFFFFFF},
                                                            {0x7FFFFFFE, 0x7FFFFFFE}};
  for (const auto& [in, out] : styles) {
    EXPECT_TRUE(m_context->getStyleEntryId(in, s, m_level.get(), nullptr, true));
    EXPECT_EQ(s, out) << in;
  }
}

// Catches a weight mapping that does not go there and back.
TEST_F(DgDrawingContext, LineweightMapping) {
  // A weight past 31 comes back unmapped.
  EXPECT_EQ(zaDgnLineweightMapping(32), 32u);
  EXPECT_EQ(zaDgnLineweightMapping(0), 0u);
  EXPECT_EQ(zaDgnLineweightMapping(1), 35u);
  EXPECT_EQ(zaDgnLineweightMapping(31), 448u);
  for (std::uint32_t w = 1; w <= 31; ++w) EXPECT_EQ(zaDgnLineweightMappingBack(zaDgnLineweightMapping(w)), w);
  // Widths 1 to 7 match no weight and give 0xFFFFFFFF; 0 is left out of the loop because it maps
  // back to 0.
  for (std::uint32_t width = 1; width <= 7; ++width) EXPECT_EQ(zaDgnLineweightMappingBack(width), 0xFFFFFFFFu);
  EXPECT_EQ(zaDgnLineweightMappingBack(0), 0u);
}

// Catches a view switch that leaves the context bound.
TEST_F(DgDrawingContext, SettingAViewUnbinds) {
  // Binding first matters: without it, the unbound state after the view is cleared would prove
  // nothing.
  m_context->bindWithView();
  EXPECT_TRUE(m_context->isBound());
  m_context->setView(nullptr);
  EXPECT_FALSE(m_context->isBound());
  m_context->bindWithView();
  EXPECT_FALSE(m_context->isBound()) << "nothing to bind without a view";
  EXPECT_EQ(ZaGiContextForDgDatabase::getContext(nullptr), nullptr);
}
}  // namespace zatest_DgDrawingContextTest
