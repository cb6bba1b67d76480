// The symbology resolution of DGN elements as a table: by-level and by-cell
// codes, level overrides under level symbology, true and extended colours,
// weights to widths and transparencies composed by alpha.
#include <gtest/gtest.h>

#include "DgTestModule.h"
#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/colors/ZaDgSymbologyResolution.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgSymbologyResolutionTest {
using zatest_DgTestModule::DgModuleTest;

class DgSymbology : public DgModuleTest {
 protected:
  void SetUp() override {
    m_level = ZaDgLevelTableRecord::cast(ZaDgLevelTableRecord::desc()->create().get());
    m_level->setOverrideColorIndex(4);
    m_level->setOverrideLineWeight(9);
    m_level->setOverrideLineStyleEntryId(3);
    m_database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  }
  void useOverrides(bool on) {
    m_level->setUseOverrideColorFlag(on);
    m_level->setUseOverrideLineWeightFlag(on);
    m_level->setUseOverrideLineStyleFlag(on);
  }
  ZaDgLevelTableRecordPtr m_level;
  ZaDgDatabasePtr m_database;
};

constexpr std::uint32_t kByLevel = 0xC0000000u, kByCell = 0xC1000000u, kDgn = 0xC7000000u;

TEST_F(DgSymbology, ColoursResolve) {
  struct Case {
    std::uint32_t index;
    bool withLevel, overrides, showLevelSymbology;
    std::uint32_t expected;
  } cases[] = {
      {0xFFFFFFFF, true, false, false, kByLevel},    // by level passes
      {0xFFFFFFFE, true, false, false, kByCell},     // by cell passes
      {0xFFFFFFFF, false, false, false, kDgn | 0},   // by level without a level
      {0xFFFFFFFE, true, true, true, kDgn | 4},      // the level override first
      {3, true, true, false, kDgn | 3},              // overrides need level symbology
      {3, true, false, true, kDgn | 3},              // ... and the level's use flag
      {3, true, true, true, kDgn | 4},
      {200, false, false, true, kDgn | 200},
      {0x305, false, false, false, kDgn | 5},        // an extended index the table lacks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    useOverrides(c.overrides);
    Dgn8::SymbologyView view;
    view.showLevelSymbology = c.showLevelSymbology;
    ZaDgCmEntityColor color = Dgn8::resolveColor(c.index, c.withLevel ? m_level.get() : nullptr, view, m_database.get());
    EXPECT_EQ(color.color(), c.expected);
  }
}

TEST_F(DgSymbology, DgnIndexColoursGiveThePaletteWords) {
  // DGN default palette: slot 3 red, slot 1 blue, slot 255 black.
  EXPECT_EQ(ZaDgColorTable::lookupTrueColor(m_database.get(), 3).color(), 0xC2FF0000u);
  EXPECT_EQ(ZaDgColorTable::lookupTrueColor(m_database.get(), 1).color(), 0xC20000FFu);
  EXPECT_EQ(ZaDgColorTable::lookupTrueColor(m_database.get(), 255).color(), 0xC2000000u);
  ZaDgCmEntityColor color;
  color.setColorIndex(-2);
  EXPECT_EQ(color.color(), kByCell);
  color.setColorIndex(-1);
  EXPECT_EQ(color.color(), kByLevel);
  color.setColorIndex(300);
  EXPECT_EQ(color.color(), kDgn | 300);
  EXPECT_ZA_ERROR(color.setColorIndex(-3), eInvalidInput);
  EXPECT_EQ(color.color(), kDgn | 300);
}

TEST_F(DgSymbology, WeightsAndStylesResolve) {
  struct Case {
    std::uint32_t weight, style;
    bool overrides, showLevelSymbology, showWeights, ignoreStyles;
    std::uint32_t weightOut, styleOut;
  } cases[] = {
      {0xFFFFFFFF, 0x7FFFFFFF, false, false, true, false, 0xFFFFFFFF, 0x7FFFFFFF},
      {0xFFFFFFFE, 0x7FFFFFFE, false, false, true, true, 0xFFFFFFFE, 0x7FFFFFFE},
      {2, 5, true, true, true, false, 9, 3},
      {2, 5, true, false, true, false, 2, 5},
      {2, 12, false, false, false, true, 0, 0},  // weights hidden, styles ignored
      {2, 7, false, false, true, true, 2, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    useOverrides(c.overrides);
    Dgn8::SymbologyView view;
    view.showLevelSymbology = c.showLevelSymbology;
    view.showLineWeights = c.showWeights;
    view.ignoreLineStyles = c.ignoreStyles;
    EXPECT_EQ(Dgn8::resolveWeight(c.weight, m_level.get(), view), c.weightOut);
    std::uint32_t style = 99;
    EXPECT_TRUE(Dgn8::resolveStyle(c.style, m_level.get(), view, style));
    EXPECT_EQ(style, c.styleOut);
  }
  Dgn8::SymbologyView shown;
  shown.showLevelSymbology = true;
  std::uint32_t style = 99;
  EXPECT_FALSE(Dgn8::resolveStyle(5, nullptr, shown, style));
  EXPECT_EQ(style, 99u);
}

TEST_F(DgSymbology, WeightsMapToWidths) {
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {{0, 0},     {1, 35},   {2, 48},  {3, 56},  {4, 70},
                                                            {5, 84},   {31, 448}, {32, 32}, {0xFFFFFFFF, 0xFFFFFFFF}};
  for (auto [step, width] : cases) {
    EXPECT_EQ(Dgn8::lineweightMapping(step), width) << step;
    if (step >= 1 && step <= 31) {
      EXPECT_EQ(Dgn8::lineweightMappingBack(width), step);
    }
  }
}

TEST_F(DgSymbology, TransparencyCombinesElementLevelAndReference) {
  Dgn8::SymbologyView view;
  const std::uint32_t half = 0x02000000u + 127;
  EXPECT_EQ(Dgn8::resolveTransparency(half, m_level.get(), 0, false, view), half);
  // The level stores 1 - 51/255 and gives back alpha 50 (truncated); the
  // products truncate at every step (values computed once with python3).
  m_level->setTransparency(0x02000000u + 51);
  EXPECT_EQ(Dgn8::resolveTransparency(Dgn8::kOpaque, m_level.get(), 0, false, view), 0x02000000u + 50);
  EXPECT_EQ(Dgn8::resolveTransparency(half, m_level.get(), 0, false, view), 0x02000000u + 24);
  EXPECT_EQ(Dgn8::resolveTransparency(half, m_level.get(), 127 | 0x02000000u, true, view), 0x02000000u + 11);
  view.showTransparency = false;
  EXPECT_EQ(Dgn8::resolveTransparency(half, m_level.get(), 0, false, view), Dgn8::kOpaque);
  // A word of another method counts as opaque.
  view.showTransparency = true;
  EXPECT_EQ(Dgn8::resolveTransparency(0x01000000u, nullptr, 0x02000000u + 51, true, view), 0x02000000u + 51);
}
}  // namespace zatest_DgSymbologyResolutionTest
