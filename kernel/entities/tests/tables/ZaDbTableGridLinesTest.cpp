// The grid lines of a rebuilt table block: the properties each line takes
// from its edge and the edge across it, invisible edges drawn on the
// Defpoints layer, pieces joined where they continue with the same
// properties, and a dragged table's grid drawn without its contents.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TableTestRuntime.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableBlockBuilder.h"

namespace zatest_ZaDbTableGridLinesTest {
// Grid line types (as masks of the setters, too).
constexpr std::int32_t kTop = 1, kInsideHorz = 2, kBottom = 4, kAll = 0x3F;

struct GridDrawing {
  TableTestRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();

  GridDrawing() { db->initialize(); }

  /// A table of empty cells, rows 1 high and columns 2 wide, in model
  /// space.
  ZaSmartPtr<ZaDbTable> table(int rows, int columns) {
    ZaSmartPtr<ZaDbTable> t = ZaDbTable::createObject();
    ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
    r->numRows = unsigned(rows);
    r->numColumns = unsigned(columns);
    r->rowHeights.clear();
    r->columnWidths.clear();
    for (int i = 0; i < rows; ++i) r->rowHeights.append(1.0);
    for (int j = 0; j < columns; ++j) r->columnWidths.append(2.0);
    r->cells.resize(r->numRows);
    for (ZaArray<ZaCell>& row : r->cells) row.resize(r->numColumns);
    r->tableStyleId = db->tablestyle();
    r->makeContent(t.get());
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    space->appendZaDbEntity(t.get());
    return t;
  }
};

ZaCmColor indexColor(std::int16_t index) {
  ZaCmColor c;
  c.setColorIndex(index);
  return c;
}

ZaArray<ZaTableBlockItem> lines(ZaDbTable* t, bool dragging = false) {
  const ZaSmartPtr<ZaDbTableContent> c = t->content();
  ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::cast(c->tableStyleId().openObject(ZaDb::kForRead).get());
  ZaTableBlockBuilder builder(c.get(), style.get());
  builder.setDragging(dragging);
  ZaArray<ZaTableBlockItem> out;
  for (const ZaTableBlockItem& i : builder.build())
    if (i.kind == ZaTableBlockItem::kLine) out.append(i);
  return out;
}

/// The horizontal lines at height y.
std::vector<ZaTableBlockItem> linesAt(ZaDbTable* t, double y) {
  std::vector<ZaTableBlockItem> out;
  for (const ZaTableBlockItem& i : lines(t))
    if (std::abs(i.start.y - y) < 1e-12 && std::abs(i.end.y - y) < 1e-12) out.push_back(i);
  return out;
}

// An invisible edge still gives a line: lineweight 0, colour 8, on the
// Defpoints layer in the rebuilt block; the visible ones are on the
// table's layer.
TEST(ZaDbTableGridLines, InvisibleEdgesAreDrawnOnDefpoints) {
  GridDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table(1, 2);
  t->content()->setGridVisibility(0, 1, kAll, 1);
  const std::vector<ZaTableBlockItem> top = linesAt(t.get(), 0.0);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_FALSE(top[0].invisible);
  EXPECT_TRUE(top[1].invisible);
  EXPECT_EQ(top[1].lineWeight, 0);
  EXPECT_EQ(top[1].color.colorIndex(), 8);
  EXPECT_NEAR(top[1].start.x, 2.0, 1e-12);
  EXPECT_NEAR(top[1].end.x, 4.0, 1e-12);

  ASSERT_EQ(t->recomputeTableBlock(true), eOk);
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(t->blockTableRecord().openObject(ZaDb::kForRead).get());
  int onDefpoints = 0, onTableLayer = 0;
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbLine> line = ZaDbLine::cast(it->entity(ZaDb::kForRead, false).get());
    if (!line) continue;
    if (line->layerId() == d.db->getLayerDefpointsId(false)) {
      ++onDefpoints;
      EXPECT_EQ(line->lineWeight(), ZaDb::kLnWt000);
      EXPECT_EQ(line->color().colorIndex(), 8);
    } else {
      EXPECT_EQ(line->layerId(), t->layerId());
      ++onTableLayer;
    }
  }
  // The top, bottom and right edges of the second cell; the line between
  // the cells is hidden because its right-hand cell hides it.
  EXPECT_EQ(onDefpoints, 4);
  EXPECT_EQ(onTableLayer, 3);
}

// A top edge whose lineweight is by-block and not its own takes the
// bottom lineweight of the cell above; the first row keeps by-block.
TEST(ZaDbTableGridLines, AByBlockTopEdgeTakesTheCellAbovesLineweight) {
  GridDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table(2, 1);
  const ZaSmartPtr<ZaDbTableContent> c = t->content();
  ASSERT_EQ(c->gridLineWeight(1, 0, kTop), ZaDb::kLnWtByBlock);
  c->setGridLineWeight(0, 0, kBottom, 50);
  const ZaTableBlockBuilder builder(c.get(), nullptr);
  EXPECT_EQ(builder.lineProperties(1, 0, kTop).lineWeight, 50);
  EXPECT_EQ(builder.lineProperties(0, 0, kTop).lineWeight, ZaDb::kLnWtByBlock);
  // Its own lineweight wins.
  c->setGridLineWeight(1, 0, kTop, 25);
  EXPECT_EQ(builder.lineProperties(1, 0, kTop).lineWeight, 25);
}

// An inside line between cells of one cell style is hidden when either
// side hides its edge; between cells of different cell styles the lower
// cell's inside line decides.
TEST(ZaDbTableGridLines, InsideLinesHideByBothSidesOfOneCellStyle) {
  GridDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table(2, 1);
  const ZaSmartPtr<ZaDbTableContent> c = t->content();
  c->setGridVisibility(0, 0, kBottom, 1);
  const ZaTableBlockBuilder builder(c.get(), nullptr);
  EXPECT_FALSE(builder.lineProperties(1, 0, kInsideHorz).visible);
  c->setCellStyle(0, 0, L"_HEADER");
  c->setCellStyle(1, 0, L"_DATA");
  EXPECT_TRUE(builder.lineProperties(1, 0, kInsideHorz).visible);
}

// Three cells whose top edges agree give one line; a colour of its own
// in the middle cell splits it in three.
TEST(ZaDbTableGridLines, EqualPiecesJoinIntoOneLine) {
  GridDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table(1, 3);
  ASSERT_EQ(linesAt(t.get(), 0.0).size(), 1u);
  t->content()->setGridColor(0, 1, kTop, indexColor(1));
  const std::vector<ZaTableBlockItem> top = linesAt(t.get(), 0.0);
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[1].color.colorIndex(), 1);
  EXPECT_NEAR(top[1].start.x, 2.0, 1e-12);
  EXPECT_NEAR(top[1].end.x, 4.0, 1e-12);
}

// Below a row of the same row style the top line is the inside
// horizontal line; below another row style it is the cell's top line
// (by-block by the table style).
TEST(ZaDbTableGridLines, TheRowStyleDecidesWhichLineTopsARow) {
  GridDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table(2, 1);
  const ZaSmartPtr<ZaDbTableContent> c = t->content();
  for (int r = 0; r < 2; ++r) c->setCellStyle(r, -1, L"_DATA"), c->setCellStyle(r, 0, L"_DATA");
  c->setGridColor(1, 0, kInsideHorz, indexColor(3));
  ASSERT_EQ(linesAt(t.get(), -1.0).size(), 1u);
  EXPECT_EQ(linesAt(t.get(), -1.0)[0].color.colorIndex(), 3);
  c->setCellStyle(0, -1, L"_HEADER");
  c->setCellStyle(0, 0, L"_HEADER");
  EXPECT_TRUE(linesAt(t.get(), -1.0)[0].color.isByBlock());
}

// A dragged table's block holds its grid lines only.
TEST(ZaDbTableGridLines, ADraggedTableShowsItsGridOnly) {
  GridDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table(1, 1);
  t->content()->setText(0, 0, 0, L"moved");
  t->content()->setBackgroundColor(0, 0, indexColor(2));
  const auto kinds = [&](bool dragging) {
    int other = 0;
    const ZaSmartPtr<ZaDbTableContent> c = t->content();
    ZaTableBlockBuilder builder(c.get(), nullptr);
    builder.setDragging(dragging);
    for (const ZaTableBlockItem& i : builder.build()) other += i.kind != ZaTableBlockItem::kLine;
    return other;
  };
  EXPECT_EQ(kinds(false), 2);
  EXPECT_EQ(kinds(true), 0);
  EXPECT_EQ(lines(t.get(), true).length(), 4u);
}
}  // namespace zatest_ZaDbTableGridLinesTest

namespace zatest_ZaDbTableGridLinesTest {
// A table turned to run up the Y axis advances its rows along X (rows
// flowing down) and turns its contents a quarter.
TEST(ZaDbTableGridLines, TheGridFrameOfATurnedTable) {
  GridDrawing d;
  const ZaDbTableImpl::GridData down(d.db.get(), false, ZaGeVector3d(0, 1, 0));
  EXPECT_TRUE(down.vertical.isEqualTo(ZaGeVector3d(1, 0, 0)));
  EXPECT_NEAR(down.angle, 1.5707963267948966, 1e-12);
  EXPECT_EQ(down.defpointsLayerId, d.db->getLayerDefpointsId(false));
  const ZaDbTableImpl::GridData up(d.db.get(), true, ZaGeVector3d(1, 0, 0));
  EXPECT_TRUE(up.vertical.isEqualTo(ZaGeVector3d(0, 1, 0)));
  EXPECT_NEAR(up.angle, 0.0, 1e-12);
}

/// A block of `n` lines in the drawing.
ZaSmartPtr<ZaDbBlockTableRecord> blockOf(GridDrawing& d, int n) {
  ZaSmartPtr<ZaDbTable> t = d.table(1, 1);
  t->upgradeOpen();
  EXPECT_EQ(t->recomputeTableBlock(true), eOk);
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(t->blockTableRecord().openObject(ZaDb::kForWrite).get());
  ZaDbTableImpl::BlockEnts ents(block.get());
  for (int i = 0; i < n; ++i) {
    ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(i, 0, 0), ZaGePoint3d(i, 1, 0)), kZaRxObjAttach);
    ents.setEntity(line.get());
  }
  ents.finish(ZaGeMatrix3d());
  return block;
}

std::vector<ZaDbObjectId> idsOf(const ZaDbBlockTableRecord* block) {
  std::vector<ZaDbObjectId> out;
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step(true, true))
    out.push_back(it->objectId());
  return out;
}

// New entities take over the old ones' ids in order; surplus old ones are
// erased, missing ones appended; the identity moves nothing.
TEST(ZaDbTableGridLines, TheBlockCollectorReusesTheOldEntities) {
  GridDrawing d;
  ZaSmartPtr<ZaDbBlockTableRecord> block = blockOf(d, 3);
  const std::vector<ZaDbObjectId> three = idsOf(block.get());
  ASSERT_EQ(three.size(), 3u);
  {
    ZaDbTableImpl::BlockEnts ents(block.get());
    ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(5, 0, 0), ZaGePoint3d(5, 2, 0)), kZaRxObjAttach);
    EXPECT_EQ(ents.setEntity(line.get()), three[0]);
    ents.finish(ZaGeMatrix3d());
  }
  ASSERT_EQ(idsOf(block.get()), std::vector<ZaDbObjectId>{three[0]});
  ZaSmartPtr<ZaDbLine> kept = ZaDbLine::cast(three[0].openObject(ZaDb::kForRead).get());
  EXPECT_TRUE(kept->endPoint().isEqualTo(ZaGePoint3d(5, 2, 0)));
  kept = ZaSmartPtr<ZaDbLine>();
  {
    ZaDbTableImpl::BlockEnts ents(block.get());
    for (int i = 0; i < 2; ++i) {
      ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(i, 0, 0), ZaGePoint3d(i, 1, 0)), kZaRxObjAttach);
      ents.setEntity(line.get());
    }
    ents.finish(ZaGeMatrix3d::translation(ZaGeVector3d(0, 10, 0)));
  }
  const std::vector<ZaDbObjectId> two = idsOf(block.get());
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], three[0]);
  ZaSmartPtr<ZaDbLine> moved = ZaDbLine::cast(two[1].openObject(ZaDb::kForRead).get());
  EXPECT_TRUE(moved->startPoint().isEqualTo(ZaGePoint3d(1, 10, 0)));
}
}  // namespace zatest_ZaDbTableGridLinesTest

namespace zatest_ZaDbTableGridLinesTest {
// A line made with a set of properties carries them over the table's
// own; it may be extended by a piece of the same lineweight, colour,
// linetype and layer only (the invisible flag is not compared).
TEST(ZaDbTableGridLines, LinesCarryAndCompareTheirProperties) {
  GridDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table(1, 1);
  ZaDbTableImpl::GridLineProp prop;
  prop.lineWeight = 35;
  prop.color = indexColor(3);
  prop.layerId = d.db->getLayerDefpointsId(true);
  prop.linetypeId = d.db->getLinetypeContinuousId();
  const ZaSmartPtr<ZaDbEntity> line =
      ZaDbTableImpl::createLineWithProp(t.get(), ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0), prop);
  EXPECT_EQ(line->lineWeight(), 35);
  EXPECT_EQ(line->color().colorIndex(), 3);
  EXPECT_EQ(line->layerId(), prop.layerId);
  EXPECT_EQ(line->linetypeId(), prop.linetypeId);
  EXPECT_TRUE(ZaDbTableImpl::isTheSameProperty(line.get(), prop));
  ZaDbTableImpl::GridLineProp other = prop;
  other.invisible = true;
  EXPECT_TRUE(ZaDbTableImpl::isTheSameProperty(line.get(), other));
  other.layerId = t->layerId();
  EXPECT_FALSE(ZaDbTableImpl::isTheSameProperty(line.get(), other));
  // The properties resolved for a cell edge: the table's layer, the
  // linetype of the drawing's table style (by block) and, where the edge
  // names none, the table's linetype.
  ZaDbTableImpl::GridLineProp resolved;
  ZaDbTableImpl::getGridProp(t.get(), 0, 0, 1, prop.layerId, resolved);
  EXPECT_FALSE(resolved.invisible);
  EXPECT_EQ(resolved.layerId, t->layerId());
  EXPECT_EQ(resolved.linetypeId, d.db->getLinetypeByBlockId());
  t->content()->setGridLinetype(0, 0, kTop, ZaDbObjectId());
  ZaDbTableImpl::getGridProp(t.get(), 0, 0, 1, prop.layerId, resolved);
  EXPECT_EQ(resolved.linetypeId, t->linetypeId());
  t->content()->setGridVisibility(0, 0, kTop, 1);
  ZaDbTableImpl::getGridProp(t.get(), 0, 0, 1, prop.layerId, resolved);
  EXPECT_TRUE(resolved.invisible);
  EXPECT_EQ(resolved.layerId, prop.layerId);
  EXPECT_EQ(resolved.lineWeight, 0);
}
}  // namespace zatest_ZaDbTableGridLinesTest
