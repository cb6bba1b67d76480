// The numbering of the legacy table overrides, the edges two cells share
// and the rebuilding of the override flags from the values held.
#include <gtest/gtest.h>

#include <vector>

#include "DxfEntityTestSupport.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbTable.h"

namespace zatest_ZaDbTableOverridesTest {

struct Numbering {
  const char* what;
  std::uint32_t got;
  std::uint32_t expected;
};

TEST(ZaDbTableOverrides, NumberingOfOverridesAndEdges) {
  const Numbering cases[] = {
      {"table 1", getMaskTableOverride(1), 1u},
      {"table 26", getMaskTableOverride(26), 1u << 25},
      {"table by bit 25", getTableOverrideByMask(1u << 25 | 1u << 30), 26},
      {"table by bit 26", getTableOverrideByMask(1u << 26), 0},
      {"colour 57", getMaskBorderColorOverride(57), 1u << 17},
      {"colour by lowest", getBorderColorOverrideByMask(0x6), 41},
      {"colour by bit 18", getBorderColorOverrideByMask(1u << 18), 0},
      {"lineweight 75", getMaskBorderLineWeightOverride(75), 1u << 5},
      {"lineweight by bit 17", getBorderLineWeightOverrideByMask(1u << 17), 87},
      {"visibility 117", getMaskBorderVisibilityOverride(117), 1u << 17},
      {"visibility by none", getBorderVisibilityOverrideByMask(0), 0},
      {"cell 147", getMaskCellOverride(147), 1u << 17},
      {"cell shift modulo 32", getMaskCellOverride(130 + 33), 2u},
      {"cell by bit 5", getCellOverrideByMask(1u << 5), 135},
      {"opposite of top", getAdjoiningEdge(1), 4},
      {"opposite of right", getAdjoiningEdge(2), 8},
      {"opposite of left", getAdjoiningEdge(8), 2},
      {"opposite of no edge", getAdjoiningEdge(3), 1},
      {"colour of top", getGridOverrideKey(1, kEdgeColor), 136},
      {"lineweight of left", getGridOverrideKey(8, kEdgeLineWeight), 143},
      {"visibility of bottom", getGridOverrideKey(4, kEdgeVisibility), 146},
      {"visibility of no edge", getGridOverrideKey(5, kEdgeVisibility), 144},
      {"no kind", getGridOverrideKey(2, 3), 0},
  };
  for (const Numbering& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

struct Grid {
  DxfEntityRuntime rt;
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaDbTable> tableClass;
  ZaSmartPtr<ZaDbTable> table = ZaDbTable::createObject();
  ZaDbTableImpl* t = ZaDbTableImpl::getImpl(table.get());

  Grid(std::uint32_t rows, std::uint32_t columns) {
    t->numRows = rows;
    t->numColumns = columns;
    t->cells.clear();
    t->cells.resize(rows);
    for (ZaArray<ZaCell>& row : t->cells) row.resize(columns);
  }
};

TEST(ZaDbTableOverrides, NeighboursAcrossEdges) {
  Grid g(2, 3);
  struct Case {
    std::uint32_t row, column, edge;
    const ZaCell* expected;
  };
  const Case cases[] = {{0, 0, 1, nullptr},           {1, 1, 1, g.t->getCell(0, 1)}, {0, 1, 2, g.t->getCell(0, 2)},
                        {0, 2, 2, nullptr},           {0, 1, 4, g.t->getCell(1, 1)}, {1, 1, 4, nullptr},
                        {1, 0, 8, nullptr},           {1, 2, 8, g.t->getCell(1, 1)}, {1, 2, 3, g.t->getCell(1, 2)}};
  for (const Case& c : cases)
    EXPECT_EQ(g.t->getAdjoiningCell(c.row, c.column, c.edge), c.expected)
        << c.row << "," << c.column << " edge " << c.edge;
  ZaCell copy;
  EXPECT_FALSE(g.t->getCell(2, 0, copy));
  g.t->getCell(1, 2)->cellType = 2;
  ASSERT_TRUE(g.t->getCell(1, 2, copy));
  EXPECT_EQ(copy.cellType, 2);
}

// A cell's bottom edge set from above is the lower cell's virtual top edge:
// setting and clearing it from below reaches the value above.
TEST(ZaDbTableOverrides, SharedEdgesKeepOneValue) {
  Grid g(2, 1);
  ZaCell& above = *g.t->getCell(0, 0);
  ZaCell& below = *g.t->getCell(1, 0);
  g.t->setEgdeProperty(0, 0, 4, kEdgeLineWeight, ZaTableVariant(std::int16_t(50)));
  EXPECT_TRUE(above.overrides.isOverrided(142));
  EXPECT_EQ(above.edgeOverrideFlags, 4u);
  EXPECT_EQ(below.edgeOverrideFlags & 1u, 1u);
  EXPECT_EQ(below.virtualEdgeFlags & 1u, 1u);
  EXPECT_EQ(below.overrideMask, getMaskCellOverride(140));

  g.t->setEgdeProperty(1, 0, 1, kEdgeLineWeight, ZaTableVariant(std::int16_t(70)));
  EXPECT_FALSE(below.overrides.isOverrided(140));
  ZaTableVariant v;
  ASSERT_TRUE(above.overrides.getValue(142, v));
  EXPECT_EQ(v.getInt16(), 70);

  g.t->setEgdeProperty(1, 0, 1, kEdgeColor, ZaTableVariant(ZaCmColor(ZaCmEntityColor::kByLayer)));
  g.t->adjustCellFlags();
  EXPECT_EQ(below.overrideMask, getMaskCellOverride(140) | getMaskCellOverride(136));
  EXPECT_EQ(above.overrideMask, 0u);

  g.t->clearEgdeProperty(1, 0, 1, kEdgeLineWeight);
  EXPECT_FALSE(above.overrides.isOverrided(142));
  g.t->clearEgdeProperty(0, 0, 4, kEdgeColor);
  EXPECT_FALSE(above.overrides.isOverrided(138));
  // Cleared from below, the lineweight's bit stays until the flags are
  // adjusted again.
  EXPECT_EQ(below.overrideMask, getMaskCellOverride(140));
  g.t->adjustCellFlags();
  EXPECT_EQ(below.overrideMask, 0u);
  EXPECT_EQ(below.virtualEdgeFlags & 1u, 1u);
}

// The flags follow the values; the values of a suppressed title row and,
// in a table of a title and a header row only, of the data rows go.
TEST(ZaDbTableOverrides, FlagsAreRebuiltFromTheValues) {
  struct Case {
    std::uint32_t rows;
    bool titleSuppressed;
    std::uint32_t table, colour, weight, visibility;
  };
  // Values held: 6 (title), 7 (header), 8 (data) colours; 42 (title), 47
  // (header) border colours; 73 (title), 85 (data) lineweights; 103
  // (title), 115 (data) visibilities.
  const Case cases[] = {
      {3, false, 1u << 5 | 1u << 6 | 1u << 7, 1u << 2 | 1u << 7, 1u << 3 | 1u << 15, 1u << 3 | 1u << 15},
      {3, true, 1u | 1u << 6 | 1u << 7, 1u << 7, 1u << 15, 1u << 15},
      {2, false, 1u << 5 | 1u << 6, 1u << 2 | 1u << 7, 1u << 3, 1u << 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows, title suppressed " << c.titleSuppressed);
    Grid g(c.rows, 2);
    ZaTableOverrideList& list = g.t->tableOverrideValues;
    if (c.titleSuppressed) list.setValue(1, true);
    for (std::uint32_t key : {6u, 7u, 8u, 42u, 47u, 73u, 85u, 103u, 115u}) list.setValue(key, true);
    g.t->tableOverrideFlags = 0xFFFF;
    ZaCell& cell = *g.t->getCell(1, 1);
    cell.overrides.setValue(135, 0.5);
    cell.overrideMask = 1;
    g.t->updateFlagOverrides();
    EXPECT_EQ(g.t->tableOverrideFlags, c.table);
    EXPECT_EQ(g.t->borderColorOverrideFlags, c.colour);
    EXPECT_EQ(g.t->borderLineWeightOverrideFlags, c.weight);
    EXPECT_EQ(g.t->borderVisibilityOverrideFlags, c.visibility);
    EXPECT_EQ(cell.overrideMask, getMaskCellOverride(135));
  }
}
// A cell lists first the edge values its neighbours hold for it (only
// edges that are both overridden and virtual, only bits set), then its own
// keys as stored; the mask rebuild adds bits and never clears one.
TEST(ZaDbTableOverrides, CellListsItsOverrides) {
  struct Case {
    std::uint32_t edges, virtualEdges, mask;
    std::vector<std::uint32_t> expected;
  };
  const Case cases[] = {
      {0, 0, 0xFFFFF, {148, 130}},
      {0xF, 0, 0xFFFFF, {148, 130}},
      {0x8, 0x8, 0x22200, {139, 143, 147, 148, 130}},
      {0x9, 0x1, 0x4000 | 0x200, {144, 148, 130}},
      {0xF, 0xF, 0x4440 | 0x800, {136, 140, 144, 141, 148, 130}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "edges " << c.edges << " virtual " << c.virtualEdges);
    ZaCell cell;
    cell.edgeOverrideFlags = c.edges;
    cell.virtualEdgeFlags = std::uint8_t(c.virtualEdges);
    cell.overrideMask = c.mask;
    cell.overrides.setValue(148, std::int16_t(1));
    cell.overrides.setValue(130, std::int16_t(5));
    ZaArray<std::uint32_t> keys;
    keys.append(1);
    cell.getOverrides(keys);
    EXPECT_EQ(std::vector<std::uint32_t>(keys.begin(), keys.end()), c.expected);
  }
  ZaCell cell;
  cell.overrideMask = 0x8;
  cell.overrides.setValue(148, std::int16_t(1));
  cell.overrides.setValue(135, 0.5);
  cell.updateFlagOverrides();
  EXPECT_EQ(cell.overrideMask, 0x8u | 0x20u | 0x40000u);
}

// A cell takes another's content and keeps its own merge data, flags and
// overrides; attribute values come along from a block cell only.
TEST(ZaDbTableOverrides, CellTakesAnotherCellsContent) {
  ZaCell source;
  source.autoScale = true;
  source.rotation = 1.5;
  source.blockScale = 2.0;
  source.contentId = ZaDbObjectId(reinterpret_cast<ZaDbStub*>(0x10));
  source.setText(ZaString("abc"));
  ZaTableAttrDef attr;
  attr.text = ZaString("v");
  source.attrDefs.append(attr);
  source.mergedWidth = 3;
  source.overrides.setValue(135, 0.5);
  for (std::int32_t type : {1, 2}) {
    SCOPED_TRACE(type);
    source.cellType = type;
    ZaCell cell;
    cell.mergedFlag = true;
    cell.edgeOverrideFlags = 4;
    cell.overrideMask = 1;
    cell.overrides.setValue(130, std::int16_t(2));
    cell.setContent(source);
    EXPECT_EQ(cell.cellType, type);
    EXPECT_TRUE(cell.autoScale);
    EXPECT_EQ(cell.rotation, 1.5);
    EXPECT_EQ(cell.blockScale, 2.0);
    EXPECT_EQ(static_cast<ZaDbStub*>(cell.contentId), static_cast<ZaDbStub*>(source.contentId));
    EXPECT_EQ(cell.getText(), ZaString("abc"));
    EXPECT_EQ(cell.attrDefs.size(), type == 2 ? 1 : 0);
    EXPECT_TRUE(cell.mergedFlag);
    EXPECT_EQ(cell.mergedWidth, 1);
    EXPECT_EQ(cell.edgeOverrideFlags, 4u);
    EXPECT_EQ(cell.overrideMask, 1u);
    EXPECT_TRUE(cell.overrides.isOverrided(130));
    EXPECT_FALSE(cell.overrides.isOverrided(135));
  }
}
}  // namespace zatest_ZaDbTableOverridesTest
