// Measuring table cells and sizing rows and columns: empty, single-line,
// wrapped and turned texts, fitted and fixed blocks, growth of rows and
// columns (also through merges), minimum sizes and their cache, and cells
// of several contents.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "TableTestRuntime.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/filing/ZaDbCloneFilers.h"
#include "database/object/ZaDbClone.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbStub.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbDataTable.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableBlockBuilder.h"
#include "entities/tables/ZaDbTableGeometry.h"
#include "entities/tables/ZaDbTableLayout.h"
#include "entities/text/ZaDbMText.h"

namespace zatest_ZaDbTableLayoutTest {
namespace L = ZaDbTableLayout;

constexpr double kPi = 3.141592653589793;
// Format bits: rotation, alignment, text height, auto scale, the four
// margins, the content layout.
constexpr std::int32_t kRotation = 0x4, kAlignment = 0x10, kTextHeight = 0x80, kAutoScale = 0x100,
                       kMargins = 0x400 | 0x800 | 0x1000 | 0x2000, kLayout = 0x4000;

struct LayoutDrawing {
  TableTestRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();

  LayoutDrawing() { db->initialize(); }

  /// A table of empty cells of the given sizes in model space.
  ZaSmartPtr<ZaDbTable> table(std::initializer_list<double> heights, std::initializer_list<double> widths) {
    ZaSmartPtr<ZaDbTable> t = ZaDbTable::createObject();
    ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
    r->numRows = unsigned(heights.size());
    r->numColumns = unsigned(widths.size());
    r->rowHeights.clear();
    r->columnWidths.clear();
    for (double h : heights) r->rowHeights.append(h);
    for (double w : widths) r->columnWidths.append(w);
    r->cells.resize(r->numRows);
    for (ZaArray<ZaCell>& row : r->cells) row.resize(r->numColumns);
    r->tableStyleId = db->tablestyle();
    r->makeContent(t.get());
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    space->appendZaDbEntity(t.get());
    return t;
  }

  /// A block whose only line runs from the origin to (w, h).
  ZaDbObjectId block(double w, double h) {
    ZaSmartPtr<ZaDbBlockTableRecord> b(new ZaDbBlockTableRecord, kZaRxObjAttach);
    b->setName(L"*U");
    ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForWrite).get());
    const ZaDbObjectId id = blocks->add(b.get());
    ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(0, 0, 0), ZaGePoint3d(w, h, 0)), kZaRxObjAttach);
    b->appendZaDbEntity(line.get());
    return id;
  }
};

ZaCellData& cellOf(ZaDbTable* t, int row, int column) { return *t->content()->contentImpl()->getCell(row, column); }

/// The cell's own text height, margins, alignment and rotation.
void format(ZaDbTable* t, int row, int column, double th, double margin, int alignment = 1, double rotation = 0.0) {
  ZaCellStyle& f = cellOf(t, row, column).tableFormat;
  f.propertyFlags |= kTextHeight | kMargins | kAlignment | kRotation;
  f.overrideFlags |= kTextHeight | kMargins | kAlignment | kRotation;
  f.textHeight = th;
  for (int i = 0; i < 4; ++i) f.margins[i] = margin;
  f.alignment = alignment;
  f.rotation = rotation;
  f.hasFormatData = 1;
}

void setText(ZaDbTable* t, int row, int column, const wchar_t* text) {
  ZaCellData& c = cellOf(t, row, column);
  if (c.contents.isEmpty()) c.contents.append(ZaCellContent());
  c.contents[0].value = ZaValue(ZaString(text));
}

/// Content `k` of the cell made a block content.
void setBlock(ZaDbTable* t, int row, int column, const ZaDbObjectId& block, bool autoScale, unsigned k = 0) {
  ZaCellData& c = cellOf(t, row, column);
  while (c.contents.length() <= k) c.contents.append(ZaCellContent());
  ZaCellContent& content = c.contents[k];
  content.contentType = ZaCellContent::kBlock;
  content.objectId = block;
  content.contentFormat.scale = 1.0;
  if (autoScale) {
    content.contentFormat.propertyFlags |= kAutoScale;
    content.contentFormat.valueFlags |= kAutoScale;
  }
}

// An empty cell asks for one text height by four thirds of it (the other
// way round when turned a quarter), margins included; a covered cell for
// nothing.
TEST(ZaDbTableLayout, EmptyAndCoveredCellsMeasureByTheTextHeight) {
  LayoutDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table({1.0, 1.0}, {2.0, 2.0});
  format(t.get(), 0, 0, 0.18, 0.06);
  format(t.get(), 0, 1, 0.18, 0.06, 1, kPi / 2);
  ZaCellCalcCache flat, turned;
  L::calcTextCell(t.get(), 0, 0, 2.0, 1.0, flat, -1);
  L::calcTextCell(t.get(), 0, 1, 2.0, 1.0, turned, -1);
  EXPECT_NEAR(flat.width, 0.3, 1e-12);
  EXPECT_NEAR(flat.height, 0.36, 1e-12);
  EXPECT_FALSE(flat.hasContent);
  EXPECT_FALSE(flat.entity);
  EXPECT_NEAR(turned.width, 0.36, 1e-12);
  EXPECT_NEAR(turned.height, 0.3, 1e-12);

  t->content()->contentImpl()->mergedRanges.append(ZaCellRange{0, 0, 1, 0});
  setText(t.get(), 1, 0, L"hidden");
  ZaCellCalcCache covered;
  covered.width = covered.height = 5.0;
  L::calcTextCell(t.get(), 1, 0, 2.0, 1.0, covered, -1);
  EXPECT_EQ(covered.width, 0.0);
  EXPECT_EQ(covered.height, 0.0);
  EXPECT_FALSE(covered.hasContent);
}

// A single line asks for a third of its height more, a wrapped text does
// not; the location follows the alignment, from the top of a top to
// bottom table and from the bottom of a bottom to top one.
TEST(ZaDbTableLayout, TextCellsAskForTheirLinesAndSitByTheirAlignment) {
  LayoutDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table({1.0}, {3.0, 3.0});
  format(t.get(), 0, 0, 0.25, 0.1, 5);
  format(t.get(), 0, 1, 0.25, 0.1, 1);
  setText(t.get(), 0, 0, L"one");
  setText(t.get(), 0, 1, L"one\\Ptwo");
  ZaCellCalcCache one, two;
  L::calcTextCell(t.get(), 0, 0, 3.0, 1.0, one, -1);
  L::calcTextCell(t.get(), 0, 1, 3.0, 1.0, two, -1);
  ZaSmartPtr<ZaDbMText> a = ZaDbMText::cast(one.entity.get()), b = ZaDbMText::cast(two.entity.get());
  ASSERT_TRUE(a && b);
  EXPECT_NEAR(a->width(), 2.8, 1e-12);
  EXPECT_NEAR(one.height, a->actualHeight() + 0.2 + 0.25 / 3, 1e-12);
  EXPECT_NEAR(one.width, 0.25 + 0.2, 1e-12);
  EXPECT_GT(b->actualHeight(), 0.25 * 1.5);
  EXPECT_NEAR(two.height, b->actualHeight() + 0.2, 1e-12);
  EXPECT_TRUE(one.contentOffset.isEqualTo(ZaGeVector3d(1.5, -0.5, 0)));
  EXPECT_TRUE(two.contentOffset.isEqualTo(ZaGeVector3d(0.1, -0.1, 0)));

  t->setFlowDirection(1);
  ZaCellCalcCache up;
  L::calcTextCell(t.get(), 0, 1, 3.0, 1.0, up, -1);
  EXPECT_TRUE(up.contentOffset.isEqualTo(ZaGeVector3d(0.1, 0.9, 0)));
}

// A quarter turn wraps to the cell's height; another angle asks for the
// box of the turned text.
TEST(ZaDbTableLayout, TurnedTextsAskForTheirTurnedBox) {
  LayoutDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table({2.0}, {1.0, 3.0});
  format(t.get(), 0, 0, 0.2, 0.05, 1, kPi / 2);
  format(t.get(), 0, 1, 0.2, 0.05, 1, kPi / 6);
  setText(t.get(), 0, 0, L"up the cell");
  setText(t.get(), 0, 1, L"slanted");
  ZaCellCalcCache quarter, slanted;
  L::calcTextCell(t.get(), 0, 0, 1.0, 2.0, quarter, -1);
  L::calcTextCell(t.get(), 0, 1, 3.0, 2.0, slanted, -1);
  ZaSmartPtr<ZaDbMText> q = ZaDbMText::cast(quarter.entity.get()), s = ZaDbMText::cast(slanted.entity.get());
  ASSERT_TRUE(q && s);
  EXPECT_NEAR(q->width(), 1.9, 1e-12);
  EXPECT_NEAR(quarter.width, q->actualHeight() + 0.1, 1e-12);
  EXPECT_NEAR(quarter.height, 0.2 + 0.1, 1e-12);
  // Top left, a quarter turn: from the top by the text's length.
  EXPECT_NEAR(quarter.contentOffset.x, 0.05, 1e-12);
  EXPECT_NEAR(quarter.contentOffset.y, -0.05 - q->actualWidth() - 0.1, 1e-12);
  const double aw = s->actualWidth(), ah = s->actualHeight(), sn = std::sin(kPi / 6), cs = std::cos(kPi / 6);
  EXPECT_NEAR(slanted.height, aw * sn + ah * cs + 0.1 * sn + 0.1, 1e-12);
  EXPECT_NEAR(slanted.width, aw * cs + ah * sn + 0.1 * sn + 0.1, 1e-12);
  EXPECT_NEAR(slanted.contentOffset.y, -0.05 - aw * sn - 0.1 * sn, 1e-12);
}

// A fitted block takes the scale that fits it inside the margins and asks
// for one text line only; a fixed one asks for its extents and margins
// and stands by the alignment.
TEST(ZaDbTableLayout, BlockCellsAreFittedOrAskForTheirExtents) {
  LayoutDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table({1.12}, {1.12, 4.0});
  const ZaDbObjectId block = d.block(2.0, 1.0);
  format(t.get(), 0, 0, 0.18, 0.06);
  format(t.get(), 0, 1, 0.18, 0.06, 9);
  setBlock(t.get(), 0, 0, block, true);
  setBlock(t.get(), 0, 1, block, false);
  ZaCellCalcCache fit, fixed;
  L::calcBlockCell(t.get(), 0, 0, 1.12, 1.12, fit, -1);
  L::calcBlockCell(t.get(), 0, 1, 4.0, 1.12, fixed, -1);
  EXPECT_NEAR(fit.scale, 0.5, 1e-12);
  EXPECT_TRUE(fit.isAutoScale);
  EXPECT_NEAR(fit.width, 0.18 + 0.12, 1e-12);
  EXPECT_NEAR(fit.height, 4 * 0.18 / 3 + 0.12, 1e-12);
  EXPECT_TRUE(fit.contentOffset.isEqualTo(ZaGeVector3d(0.06, -0.56, 0)));
  EXPECT_NEAR(fixed.scale, 1.0, 1e-12);
  EXPECT_NEAR(fixed.width, 2.12, 1e-12);
  EXPECT_NEAR(fixed.height, 1.12, 1e-12);
  // Bottom right: the block's corner at the margins.
  EXPECT_TRUE(fixed.contentOffset.isEqualTo(ZaGeVector3d(1.94, -1.06, 0)));
  EXPECT_TRUE(ZaDbBlockReference::cast(fixed.entity.get()));

  // A block erased since: nothing to measure, and the table still rebuilds.
  {
    ZaSmartPtr<ZaDbObject> gone = block.openObject(ZaDb::kForWrite);
    ASSERT_EQ(gone->erase(true), eOk);
  }
  ZaCellCalcCache erased;
  L::calcBlockCell(t.get(), 0, 1, 4.0, 1.12, erased, -1);
  EXPECT_EQ(erased.width, 0.0);
  EXPECT_EQ(erased.height, 0.0);
  EXPECT_FALSE(erased.entity);
  ZaTableCache cache;
  EXPECT_NO_THROW(L::sizeTable(t.get(), cache));
}

// Rows grow to their tallest cell, a merge shares its growth out over its
// rows, columns after rows; a cell needing exactly its room changes
// nothing.
TEST(ZaDbTableLayout, RowsAndColumnsGrowToTheirCells) {
  LayoutDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table({1.5, 1.0, 1.0, 1.0}, {3.0, 3.0});
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 2; ++c) format(t.get(), r, c, 0.18, 0.06);
  setBlock(t.get(), 0, 0, d.block(1.0, 1.88), false);  // needs 2.0
  setBlock(t.get(), 0, 1, d.block(1.0, 1.68), false);  // needs 1.8
  setBlock(t.get(), 1, 1, d.block(3.38, 4.38), false);  // 3.5 by 4.5 over three rows
  t->content()->contentImpl()->mergedRanges.append(ZaCellRange{1, 1, 3, 1});
  ZaTableCache cache;
  EXPECT_TRUE(L::calcCells(t.get(), cache));
  EXPECT_TRUE(cache.isMerged(2, 1));
  EXPECT_EQ(cache.cell(3, 1).width, 0.0);
  EXPECT_NEAR(cache.cell(1, 1).height, 4.5, 1e-12);
  EXPECT_TRUE(L::adjustRowColumnSize(t.get(), cache));
  const ZaSmartPtr<ZaDbTableContent> c = t->content();
  EXPECT_NEAR(c->rowHeight(0), 2.0, 1e-12);
  for (int r = 1; r < 4; ++r) EXPECT_NEAR(c->rowHeight(r), 1.5, 1e-12);
  EXPECT_NEAR(c->columnWidth(0), 3.0, 1e-12);
  EXPECT_NEAR(c->columnWidth(1), 3.5, 1e-12);
  // Measured again against the grown grid: nothing needs more.
  EXPECT_FALSE(L::calcCells(t.get(), cache));
  EXPECT_FALSE(L::adjustRowColumnSize(t.get(), cache));
}

// A text column's minimum is one text height and the margins however long
// its text; beyond the grid the table-wide one; the cache stays valid over
// size changes and not over other edits.
TEST(ZaDbTableLayout, MinimumSizesAndTheirCache) {
  LayoutDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table({1.0, 1.0}, {5.0, 5.0});
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) format(t.get(), r, c, 0.2, 0.05);
  setText(t.get(), 0, 0, L"a rather long text that would wrap");
  EXPECT_NEAR(t->minimumColumnWidth(0), 0.2 + 0.1, 1e-12);
  const ZaSmartPtr<ZaDbTableContent> c = t->content();
  EXPECT_NEAR(t->minimumColumnWidth(7), c->textHeight(-1, -1) + 2 * t->horzCellMargin(), 1e-12);
  EXPECT_NEAR(t->minimumRowHeight(7), 4 * c->textHeight(-1, -1) / 3 + 2 * t->vertCellMargin(), 1e-12);
  EXPECT_NEAR(t->minimumTableWidth(), 0.6, 1e-12);
  ZaDbTableImpl* impl = ZaDbTableImpl::getImpl(t.get());
  EXPECT_TRUE(impl->minSizeCache.isValid());
  EXPECT_GT(t->minimumTableHeight(), 2 * (4 * 0.2 / 3 + 0.1) - 1e-12);
  t->setColumnWidth(0, 8.0);
  EXPECT_TRUE(impl->minSizeCache.isValid());
  t->setHorzCellMargin(0.3);
  EXPECT_FALSE(impl->minSizeCache.isValid());
  // Measured again: the cells keep margins of their own.
  EXPECT_NEAR(t->minimumTableWidth(), 0.6, 1e-12);
  // A copy reports the same sizes from the cache it takes along.
  ZaSmartPtr<ZaDbTable> copy = ZaDbTable::createObject();
  copy->copyFrom(t.get());
  ZaDbTableImpl* copied = ZaDbTableImpl::getImpl(copy.get());
  EXPECT_TRUE(copied->minSizeCache.isValid());
  EXPECT_EQ(copied->minSizeCache.minWidths, impl->minSizeCache.minWidths);
  copied->copyCache(nullptr);
  EXPECT_FALSE(copied->minSizeCache.isValid());
}

// A table outside a drawing, without a table style, measures by the
// defaults.
TEST(ZaDbTableLayout, ATableOutsideADrawingIsMeasured) {
  LayoutDrawing d;
  ZaSmartPtr<ZaDbTable> t = ZaDbTable::createObject();
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
  r->numRows = 1;
  r->numColumns = 1;
  r->rowHeights.append(0.1);
  r->columnWidths.append(0.1);
  r->cells.resize(1);
  r->cells[0].resize(1);
  r->cells[0][0].setText(L"text");
  r->makeContent(t.get());
  ZaTableCache cache;
  L::sizeTable(t.get(), cache);
  EXPECT_TRUE(cache.cell(0, 0).hasContent);
  EXPECT_GT(t->content()->rowHeight(0), 0.1);
  EXPECT_GT(t->content()->columnWidth(0), 0.1);
}

// Several contents stacked vertically: one below the other, the second
// centred against the first one's width; side by side: top-aligned
// against the first one's height.
TEST(ZaDbTableLayout, SeveralContentsAreStackedIntoOneBlock) {
  LayoutDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table({4.0}, {4.0});
  format(t.get(), 0, 0, 0.18, 0.1, 2);
  setBlock(t.get(), 0, 0, d.block(2.0, 1.0), false, 0);
  setBlock(t.get(), 0, 0, d.block(1.0, 0.5), false, 1);
  ZaCellStyle& f = cellOf(t.get(), 0, 0).tableFormat;
  f.propertyFlags |= kLayout;
  f.overrideFlags |= kLayout;
  f.contentLayout = 4;
  EXPECT_EQ(L::cellType(t->content().get(), 0, 0), 3);
  ZaCellCalcCache cell;
  ZaArray<ZaCellCalcCache> parts;
  ZaDbTableImpl::calcMultipleContentCell(t.get(), 0, 0, 4.0, 4.0, cell, &parts);
  ASSERT_EQ(parts.length(), 2u);
  const double spacing = t->content()->margin(0, 0, 32);
  // The first block's top at 0, the second below it and the spacing,
  // centred under the first.
  EXPECT_TRUE(parts[0].contentOffset.isEqualTo(ZaGeVector3d(0, -1.0, 0)));
  EXPECT_TRUE(parts[1].contentOffset.isEqualTo(ZaGeVector3d(0.5, -1.5 - spacing, 0)));
  EXPECT_NEAR(cell.width, 2.0, 1e-12);
  EXPECT_NEAR(cell.height, 1.5 + spacing, 1e-12);
  EXPECT_TRUE(cell.hasContent);
  ASSERT_TRUE(cell.contentsBlock);

  f.contentLayout = 2;
  parts.clear();
  ZaDbTableImpl::calcMultipleContentCell(t.get(), 0, 0, 4.0, 4.0, cell, &parts);
  const double across = t->content()->margin(0, 0, 16);
  // Top-aligned against the first one's height.
  EXPECT_TRUE(parts[1].contentOffset.isEqualTo(ZaGeVector3d(2.0 + across, 0.5, 0)));
  EXPECT_NEAR(cell.width, 3.0 + across, 1e-12);
  EXPECT_NEAR(cell.height, 1.0, 1e-12);
  // The minimum: both widths, the spacing and the vertical margins.
  ZaCellCalcCache least;
  ZaDbTableImpl::calcMultipleContentCellMin(t.get(), 0, 0, 4.0, 4.0, least);
  EXPECT_NEAR(least.width, 3.0 + across + 0.2, 1e-12);
  EXPECT_NEAR(least.height, 1.0 + 0.2, 1e-12);
}

// The rebuilt block shows a turned text turned and the contents of a
// cell of several contents through a reference to their block, which the
// drawing then holds.
TEST(ZaDbTableLayout, TheRebuiltBlockShowsTurnedTextsAndSeveralContents) {
  LayoutDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table({3.0}, {3.0, 4.0});
  ZaSmartPtr<ZaDbBlockTableRecord> tableBlock(new ZaDbBlockTableRecord, kZaRxObjAttach);
  tableBlock->setName(L"*T");
  {
    ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(d.db->getBlockTableId().openObject(ZaDb::kForWrite).get());
    t->setBlockTableRecord(blocks->add(tableBlock.get()));
  }
  tableBlock.release();
  format(t.get(), 0, 0, 0.2, 0.1, 1, kPi / 2);
  setText(t.get(), 0, 0, L"up");
  format(t.get(), 0, 1, 0.2, 0.1, 1);
  setBlock(t.get(), 0, 1, d.block(1.0, 1.0), false, 0);
  setBlock(t.get(), 0, 1, d.block(2.0, 0.5), false, 1);
  ASSERT_EQ(t->recomputeTableBlock(true), eOk);
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(t->blockTableRecord().openObject(ZaDb::kForRead).get());
  int turned = 0, contents = 0;
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbEntity> e = it->entity(ZaDb::kForRead, false);
    if (ZaSmartPtr<ZaDbMText> m = ZaDbMText::cast(e.get())) {
      EXPECT_NEAR(m->rotation(), kPi / 2, 1e-9);
      // Top left, turned a quarter: its length down from the top margin.
      EXPECT_NEAR(m->location().x, 0.1, 1e-9);
      EXPECT_NEAR(m->location().y, -0.1 - m->actualWidth() - 0.1, 1e-9);
      ++turned;
    }
    if (ZaSmartPtr<ZaDbBlockReference> r = ZaDbBlockReference::cast(e.get())) {
      ZaSmartPtr<ZaDbBlockTableRecord> held =
          ZaDbBlockTableRecord::cast(r->blockTableRecord().openObject(ZaDb::kForRead).get());
      ASSERT_TRUE(held);
      EXPECT_TRUE(held->isAnonymous());
      int inside = 0;
      for (ZaSmartPtr<ZaDbObjectIterator> j = held->newIterator(); !j->done(); j->step(true, true))
        inside += ZaDbBlockReference::cast(j->entity(ZaDb::kForRead, false).get()) ? 1 : 0;
      EXPECT_EQ(inside, 2);
      ++contents;
    }
  }
  EXPECT_EQ(turned, 1);
  EXPECT_EQ(contents, 1);
}

// A table outside the drawing builds the block it holds when first drawn
// and draws it again the next time.
TEST(ZaDbTableLayout, ATableOutsideTheDrawingDrawsTheBlockItHolds) {
  LayoutDrawing d;
  ZaSmartPtr<ZaDbTable> t = ZaDbTable::createObject();
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
  r->numRows = 1;
  r->numColumns = 2;
  r->rowHeights.append(1.0);
  for (int i = 0; i < 2; ++i) r->columnWidths.append(2.0);
  r->cells.resize(1);
  r->cells[0].resize(2);
  r->cells[0][0].setText(L"x");
  r->tableStyleId = d.db->tablestyle();
  r->makeContent(t.get());
  ASSERT_FALSE(r->heldBlockRecord);
  GiDrawRecorder first;
  first.drawTop(t.get());
  ASSERT_TRUE(r->heldBlockRecord);
  const ZaDbBlockTableRecord* held = r->heldBlockRecord.get();
  int lines = 0;
  for (const std::string& l : first.geometryLines()) lines += l.rfind("polyline", 0) == 0;
  EXPECT_GE(lines, 3) << ::testing::PrintToString(first.geometryLines());
  GiDrawRecorder second;
  second.drawTop(t.get());
  EXPECT_EQ(r->heldBlockRecord.get(), held);
  EXPECT_EQ(second.geometryLines(), first.geometryLines());
}

// An edge whose linetype is overridden gives its grid line that linetype
// and stops the line its neighbour's edge would continue; a double edge
// gives two lines half its spacing above and below.
TEST(ZaDbTableLayout, GridLinesCarryTheLinetypeAndStyleOfTheirEdge) {
  LayoutDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table({1.0}, {2.0, 2.0});
  const ZaDbObjectId dashed = d.db->getLinetypeContinuousId();
  ZaTableGridLine& top = cellOf(t.get(), 0, 0).tableFormat.gridLines[ZaCellStyle::getGridIndexByType(1)];
  top.isSet = true;
  top.overrideFlags |= 4;
  top.linetypeId = dashed;
  ZaTableGridLine& twice = cellOf(t.get(), 0, 1).tableFormat.gridLines[ZaCellStyle::getGridIndexByType(1)];
  twice.isSet = true;
  twice.overrideFlags |= 1 | 0x20;
  twice.lineStyle = 2;
  twice.doubleLineSpacing = 0.1;
  const ZaSmartPtr<ZaDbTableContent> c = t->content();
  ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::cast(c->tableStyleId().openObject(ZaDb::kForRead).get());
  int withLinetype = 0, topPieces = 0;
  std::vector<double> doubled;
  for (const ZaTableBlockItem& i : ZaTableBlockBuilder(c.get(), style.get()).build()) {
    if (i.kind != ZaTableBlockItem::kLine || std::abs(i.start.y - i.end.y) > 1e-12) continue;
    if (std::abs(std::abs(i.start.y) - 0.05) < 1e-12) {
      EXPECT_NEAR(i.start.x, 2.0, 1e-12);
      EXPECT_NEAR(i.end.x, 4.0, 1e-12);
      doubled.push_back(i.start.y);
    }
    if (std::abs(i.start.y) > 1e-12) continue;
    ++topPieces;
    if (i.linetypeId == dashed) {
      ++withLinetype;
      EXPECT_NEAR(i.end.x - i.start.x, 2.0, 1e-12);
    }
  }
  EXPECT_EQ(topPieces, 1);
  EXPECT_EQ(withLinetype, 1);
  EXPECT_EQ(doubled, (std::vector<double>{0.05, -0.05}));
}

// Flowing contents: a block that does not fit the rest of the line starts
// a new line below the tallest content of the first; one that fits stays
// on its line, top-aligned.
TEST(ZaDbTableLayout, FlowingContentsBreakIntoLines) {
  LayoutDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table({3.0}, {4.0});
  format(t.get(), 0, 0, 0.2, 0.1, 1);
  setBlock(t.get(), 0, 0, d.block(2.0, 0.5), false, 0);
  setBlock(t.get(), 0, 0, d.block(2.0, 1.0), false, 1);
  setBlock(t.get(), 0, 0, d.block(1.0, 0.3), false, 2);
  ZaCellCalcCache laidOut;
  ZaArray<ZaCellCalcCache> parts;
  ZaDbTableImpl::calcMultipleContentCell(t.get(), 0, 0, 4.0, 3.0, laidOut, &parts);
  ASSERT_EQ(parts.length(), 3u);
  const double sp = t->content()->margin(0, 0, 32);
  EXPECT_TRUE(parts[0].contentOffset.isEqualTo(ZaGeVector3d(0, -0.5, 0)));
  EXPECT_TRUE(parts[1].contentOffset.isEqualTo(ZaGeVector3d(0, -sp - 0.5 - 1.0, 0)));
  EXPECT_TRUE(parts[2].contentOffset.isEqualTo(ZaGeVector3d(2.0 + sp, -sp - 0.5 - 0.3, 0)));
  EXPECT_NEAR(laidOut.width, 3.0 + sp, 1e-12);
  EXPECT_NEAR(laidOut.height, 1.5 + sp, 1e-12);
}

/// Edge `type` of the cell made a double line `spacing` apart.
void setDouble(ZaDbTable* t, int row, int column, std::int32_t type, double spacing) {
  ZaTableGridLine& g = cellOf(t, row, column).tableFormat.gridLines[ZaCellStyle::getGridIndexByType(type)];
  g.isSet = true;
  g.overrideFlags |= 1 | 0x20;
  g.lineStyle = 2;
  g.doubleLineSpacing = spacing;
}

using Segment = std::array<double, 4>;

/// The grid lines of the rebuilt block, ends rounded to 1e-9, sorted.
std::vector<Segment> gridLines(ZaDbTable* t) {
  const ZaSmartPtr<ZaDbTableContent> c = t->content();
  ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::cast(c->tableStyleId().openObject(ZaDb::kForRead).get());
  std::vector<Segment> out;
  const auto round = [](double v) { return std::round(v * 1e9) / 1e9; };
  for (const ZaTableBlockItem& i : ZaTableBlockBuilder(c.get(), style.get()).build())
    if (i.kind == ZaTableBlockItem::kLine)
      out.push_back({round(i.start.x), round(i.start.y), round(i.end.x), round(i.end.y)});
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<Segment> sorted(std::vector<Segment> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Lines meeting double lines, worked by hand on a table 2 wide with rows 1
// high and double edges 0.1 apart: the pairs meet inner side to inner side
// and outer side to outer side, a single line stops at the inner line of
// a double edge (but the first row's top runs out to the outer left one),
// a double line between columns reaches half a spacing past each row but
// the last, and the outer left line of a table of one row meets its
// outer bottom line.
TEST(ZaDbTableLayout, GridLinesMeetDoubleLines) {
  LayoutDrawing d;
  {
    SCOPED_TRACE("one cell, double left, right and bottom edges");
    ZaSmartPtr<ZaDbTable> t = d.table({1.0}, {2.0});
    for (std::int32_t type : {8, 32, 4}) setDouble(t.get(), 0, 0, type, 0.1);
    EXPECT_EQ(gridLines(t.get()), sorted({{-0.05, 0, 1.95, 0},
                                          {0.05, -0.95, 1.95, -0.95},
                                          {-0.05, -1.05, 2.05, -1.05},
                                          {-0.05, 0, -0.05, -1.05},
                                          {0.05, 0, 0.05, -0.95},
                                          {1.95, 0, 1.95, -0.95},
                                          {2.05, 0, 2.05, -1.05}}));
  }
  {
    SCOPED_TRACE("two rows, double left edges");
    ZaSmartPtr<ZaDbTable> t = d.table({1.0, 1.0}, {2.0});
    setDouble(t.get(), 0, 0, 8, 0.1);
    setDouble(t.get(), 1, 0, 8, 0.1);
    EXPECT_EQ(gridLines(t.get()), sorted({{-0.05, 0, 2, 0},
                                          {0.05, -1, 2, -1},
                                          {0.05, -2, 2, -2},
                                          {-0.05, 0, -0.05, -2},
                                          {0.05, 0, 0.05, -2},
                                          {2, 0, 2, -2}}));
  }
  {
    SCOPED_TRACE("two columns, a double line between them");
    ZaSmartPtr<ZaDbTable> t = d.table({1.0}, {2.0, 2.0});
    setDouble(t.get(), 0, 0, 32, 0.1);
    setDouble(t.get(), 0, 1, 8, 0.1);
    // The first row's top stops at the double line's first line and goes
    // on from there: two pieces that meet.
    EXPECT_EQ(gridLines(t.get()), sorted({{0, 0, 1.95, 0},
                                          {1.95, 0, 4, 0},
                                          {0, -1, 1.95, -1},
                                          {2.05, -1, 4, -1},
                                          {0, 0, 0, -1},
                                          {1.95, 0, 1.95, -1},
                                          {2.05, 0, 2.05, -1},
                                          {4, 0, 4, -1}}));
  }
  {
    SCOPED_TRACE("two rows, a double line between the columns");
    ZaSmartPtr<ZaDbTable> t = d.table({1.0, 1.0}, {2.0, 2.0});
    for (int row : {0, 1}) setDouble(t.get(), row, 0, 32, 0.1), setDouble(t.get(), row, 1, 8, 0.1);
    // The first row's pair reaches half a spacing into the second row;
    // the last row's pair stops at the table's bottom line.
    EXPECT_EQ(gridLines(t.get()), sorted({{0, 0, 1.95, 0},
                                          {1.95, 0, 4, 0},
                                          {0, -1, 1.95, -1},
                                          {2.05, -1, 4, -1},
                                          {0, -2, 1.95, -2},
                                          {2.05, -2, 4, -2},
                                          {0, 0, 0, -2},
                                          {1.95, 0, 1.95, -1.05},
                                          {2.05, 0, 2.05, -1.05},
                                          {1.95, -1, 1.95, -2},
                                          {2.05, -1, 2.05, -2},
                                          {4, 0, 4, -2}}));
  }
}

// The cell corners kept between edits: a miss leaves the outputs alone, a
// hit gives the four corners flat; any edit and every grid pass drop them.
TEST(ZaDbTableCaches, CellCornersAreKeptUntilTheTableChanges) {
  LayoutDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table({1.0, 1.0}, {2.0, 2.0});
  ZaDbTableImpl* impl = ZaDbTableImpl::getImpl(t.get());
  ZaDbTableImpl::CellExtentsCache& corners = impl->extentsCache;
  std::int32_t index = -7;
  ZaGePoint3dArray points;
  EXPECT_FALSE(corners.getData(3, index, points));
  EXPECT_EQ(index, -7);
  EXPECT_TRUE(points.isEmpty());

  ZaGePoint3dArray given;
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 5), ZaGePoint3d(2, 0, 5), ZaGePoint3d(2, -1, 5), ZaGePoint3d(0, -1, 5)})
    given.append(p);
  corners.setData(3, 2, given);
  ASSERT_TRUE(corners.getData(3, index, points));
  EXPECT_EQ(index, 2);
  ASSERT_EQ(points.length(), 4u);
  EXPECT_EQ(points[2], ZaGePoint3d(2, -1, 0));
  // Too few corners change nothing.
  given.removeLast();
  EXPECT_THROW(corners.setData(3, 9, given), ZaError);
  ASSERT_TRUE(corners.getData(3, index, points));
  EXPECT_EQ(index, 2);

  // A size change keeps the minimum sizes but not the corners.
  t->minimumTableWidth();
  t->setColumnWidth(0, 3.0);
  EXPECT_TRUE(impl->minSizeCache.isValid());
  EXPECT_FALSE(corners.getData(3, index, points));
  corners.setData(1, 0, points);
  ZaTableCache grid;
  L::calcCellGridsOnly(t.get(), grid);
  EXPECT_TRUE(corners.items.empty());
}

// The minimum size cache keeps its sizes through size changes only, and
// refuses indices beyond its arrays.
TEST(ZaDbTableCaches, MinimumSizesKeepTheirBounds) {
  ZaDbTableImpl::MinSizeCache cache;
  cache.resize(2, 3);
  cache.setValid();
  cache.invalidate(true);
  EXPECT_TRUE(cache.isValid());
  cache.invalidate(false);
  EXPECT_FALSE(cache.isValid());

  double out = -1.0;
  EXPECT_TRUE(cache.getMinWidth(2, out));
  EXPECT_FALSE(cache.getMinWidth(3, out));
  EXPECT_FALSE(cache.getMinHeight(2, out));
  cache.update(1, 2, 4.0, 1.5);
  cache.update(1, 2, 3.0, 1.0);
  ASSERT_TRUE(cache.getMinWidth(2, out));
  EXPECT_EQ(out, 4.0);
  ASSERT_TRUE(cache.getMinHeight(1, out));
  EXPECT_EQ(out, 1.5);
  EXPECT_THROW(cache.update(2, 0, 9.0, 9.0), ZaError);
  ASSERT_TRUE(cache.getMinWidth(0, out));
  EXPECT_EQ(out, 0.0);

  ZaTableCache layout;
  layout.resize(1, 2);
  layout.cell(0, 1).set(2.5, 1.0, true, false);
  EXPECT_EQ(layout.cell(0, 1).width, 2.5);
  EXPECT_EQ(layout.cell(0, 1).height, 1.0);
  EXPECT_THROW(layout.cell(0, 2), ZaError);
  EXPECT_THROW(layout.cell(1, 0), ZaError);
}

// The grid pass sums a merge up to the table's last row and column and
// skips a merge whose top-left cell lies outside the table.
TEST(ZaDbTableCaches, GridPassClipsMerges) {
  LayoutDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table({1.0, 2.0}, {3.0, 4.0});
  ZaArray<ZaCellRange>& merges = t->content()->contentImpl()->mergedRanges;
  merges.append(ZaCellRange{0, 0, 5, 6});
  merges.append(ZaCellRange{2, 0, 3, 1});
  ZaTableCache grid;
  L::calcCellGridsOnly(t.get(), grid);
  EXPECT_EQ(grid.cell(0, 0).width, 7.0);
  EXPECT_EQ(grid.cell(0, 0).height, 3.0);
  EXPECT_TRUE(grid.cell(0, 0).hasContent);
  for (const auto& [r, c] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}}) {
    EXPECT_TRUE(grid.isMerged(r, c));
    EXPECT_FALSE(grid.cell(r, c).hasContent);
  }
}

// Each state of a table is one bit of its own; highlighting marks the
// graphics modified only when it changes, erasing takes it off.
TEST(ZaDbTableCaches, StateFlagsAndHighlight) {
  using Impl = ZaDbTableImpl;
  struct Bit {
    void (Impl::*set)(bool);
    bool (Impl::*get)() const;
    std::uint8_t value;
  };
  const Bit bits[] = {{&Impl::setHasSubSelection, &Impl::hasSubSelection, 1},
                      {&Impl::setIsNewTable, &Impl::isNewTable, 2},
                      {&Impl::setHasClonedBlock, &Impl::hasClonedBlock, 4},
                      {&Impl::setIsHighlighted, &Impl::isHighlighted, 8},
                      {&Impl::setIsDragging, &Impl::isDragging, 0x10},
                      {&Impl::setIsSuppressRegenarate, &Impl::isSuppressRegenarate, 0x20},
                      {&Impl::setBreakingSubTable, &Impl::isBreakingSubTable, 0x40}};
  Impl impl;
  EXPECT_EQ(impl.stateFlags, 2);
  for (const Bit& b : bits) {
    impl.stateFlags = std::uint8_t(0xff & ~b.value);
    (impl.*b.set)(true);
    EXPECT_EQ(impl.stateFlags, 0xff);
    EXPECT_TRUE((impl.*b.get)());
    impl.stateFlags = b.value;
    (impl.*b.set)(false);
    EXPECT_EQ(impl.stateFlags, 0);
  }

  LayoutDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table({1.0}, {1.0});
  Impl* r = Impl::getImpl(t.get());
  r->setFlag(ZaDbObjectImpl::kModifiedGraphics, false);
  ASSERT_EQ(t->subHighlight(false), eOk);
  EXPECT_FALSE(r->hasFlag(ZaDbObjectImpl::kModifiedGraphics));
  ASSERT_EQ(t->subHighlight(true), eOk);
  EXPECT_TRUE(r->isHighlighted());
  EXPECT_TRUE(r->hasFlag(ZaDbObjectImpl::kModifiedGraphics));
  r->setFlag(ZaDbObjectImpl::kModifiedGraphics, false);
  ASSERT_EQ(t->subHighlight(true), eOk);
  EXPECT_FALSE(r->hasFlag(ZaDbObjectImpl::kModifiedGraphics));
  ASSERT_EQ(t->erase(false), eOk);
  EXPECT_TRUE(r->isHighlighted());
  ASSERT_EQ(t->erase(true), eOk);
  EXPECT_FALSE(r->isHighlighted());
}

/// Counts the modifications of the object it watches.
class CountingReactor : public ZaDbObjectReactor {
 public:
  int modifications = 0;
  void modified(const ZaDbObject*) override { ++modifications; }
};

// A change of the table's own style marks the table (its close then
// rebuilds the block); a style change that does not matter to the layout,
// or a change of a style the table no longer uses, leaves it alone.
TEST(ZaDbTableServices, OnlyItsOwnStyleChangeMarksTheTable) {
  LayoutDrawing d;
  ScopedRxClass<ZaDbEvalWatcherPE> watcherBase;
  ScopedRxClass<ZaDbTableWatcherPE> watcher;
  ZaDbTableWatcherPE::attach();
  ZaDbObjectId id;
  {
    ZaSmartPtr<ZaDbTable> t = d.table({1.0}, {1.0});
    id = t->objectId();
  }
  const ZaDbObjectId styleId = d.db->tablestyle();
  ZaDbTableStyle::cast(styleId.safeOpenObject(ZaDb::kForWrite).get())->addPersistentReactor(id);
  ZaStaticRxObject<CountingReactor> counter;
  id.safeOpenObject(ZaDb::kForRead)->addReactor(&counter);
  auto changeStyle = [&](bool forRecompute) {
    ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::cast(styleId.safeOpenObject(ZaDb::kForWrite).get());
    style->assertWriteEnabled();
    style->styleImpl()->modifiedForRecompute = forRecompute;
  };
  changeStyle(false);
  EXPECT_EQ(counter.modifications, 0);
  changeStyle(true);
  EXPECT_EQ(counter.modifications, 1);
  ZaDbTableImpl::getImpl(ZaDbTable::cast(id.safeOpenObject(ZaDb::kForWrite).get()).get())->tableStyleId =
      d.db->modelSpaceId();
  const int afterOwnEdit = counter.modifications;
  changeStyle(true);
  EXPECT_EQ(counter.modifications, afterOwnEdit);
  id.safeOpenObject(ZaDb::kForRead)->removeReactor(&counter);
  ZaDbTableWatcherPE::detach();
}

// The first close of a new table: a block given before it is replaced by
// the table's own, kept from the purge of unreferenced anonymous blocks;
// the table joins its style's reactors without the tables already on the
// style hearing of it as a change, and the style's recompute mark comes back.
TEST(ZaDbTableServices, FirstCloseMakesTheTableItsOwnBlock) {
  LayoutDrawing d;
  ScopedRxClass<ZaDbEvalWatcherPE> watcherBase;
  ScopedRxClass<ZaDbTableWatcherPE> watcher;
  ZaDbTableWatcherPE::attach();
  const ZaDbObjectId first = d.table({1.0}, {1.0})->objectId();
  ZaStaticRxObject<CountingReactor> counter;
  first.safeOpenObject(ZaDb::kForRead)->addReactor(&counter);
  const ZaDbObjectId given = d.block(1.0, 1.0);
  ZaDbObjectId second;
  {
    ZaSmartPtr<ZaDbTable> t = d.table({1.0}, {2.0});
    t->setBlockTableRecord(given);
    second = t->objectId();
  }
  EXPECT_EQ(counter.modifications, 0);
  const ZaSmartPtr<ZaDbTable> t = ZaDbTable::cast(second.safeOpenObject(ZaDb::kForRead).get());
  const ZaDbObjectId own = t->blockTableRecord();
  ASSERT_FALSE(own.isNull());
  EXPECT_NE(own, given);
  EXPECT_TRUE(static_cast<ZaDbStub*>(own)->hasFlag(ZaDbStub::kStubHardReferenced));
  const ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::cast(d.db->tablestyle().safeOpenObject(ZaDb::kForRead).get());
  EXPECT_TRUE(style->getPersistentReactors().contains(second));
  EXPECT_TRUE(style->styleImpl()->modifiedForRecompute);
  first.safeOpenObject(ZaDb::kForRead)->removeReactor(&counter);
  ZaDbTableWatcherPE::detach();
}

// A copy keeps its table block only when the block was copied along; the
// mark lasts through the closes of the id exchange.
TEST(ZaDbTableServices, ACopyNotesWhetherItsBlockCameAlong) {
  for (const bool cloned : {true, false}) {
    SCOPED_TRACE(cloned ? "block copied" : "block left behind");
    LayoutDrawing d;
    ScopedRxClass<ZaDbIdMapping> mappingBase;
    ScopedRxClass<ZaDbIdMappingImpl> mappingImpl;
    ScopedRxClass<ZaDbDeepCloneFiler> deepFiler;
    const ZaDbObjectId block = d.block(1.0, 1.0), blockCopy = d.block(1.0, 1.0);
    ZaDbObjectId id;
    // Given after the table's first close, which makes a new table its own.
    id = d.table({1.0}, {1.0})->objectId();
    ZaDbTable::cast(id.safeOpenObject(ZaDb::kForWrite).get())->setBlockTableRecord(block);
    ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
    mapping->setOrigDb(d.db.get());
    mapping->setDestDb(d.db.get());
    mapping->setDeepCloneContext(ZaDb::kCloneObjects);
    mapping->assign(ZaDbIdPair(block, blockCopy, cloned, true));
    ZaArray<ZaDbObjectId> ids;
    ids.append(id);
    ZaDbClone::deepCloneObjects(ids, d.db->modelSpaceId(), *mapping);
    ZaDbIdPair copy(id);
    ASSERT_TRUE(mapping->compute(copy));
    const ZaSmartPtr<ZaDbTable> c = ZaDbTable::cast(copy.value().safeOpenObject(ZaDb::kForRead).get());
    ASSERT_TRUE(c);
    EXPECT_EQ(ZaDbTableImpl::getImpl(c.get())->hasClonedBlock(), cloned);
  }
}

// A table whose style does not open works with the drawing's current one,
// and takes it for itself and its content.
TEST(ZaDbTableCaches, AStyleThatDoesNotOpenIsTheDrawingsCurrentOne) {
  LayoutDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table({1.0}, {1.0});
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
  r->tableStyleId = d.db->modelSpaceId();
  const ZaSmartPtr<ZaDbTableStyle> style = r->getTableStylePtr();
  ASSERT_TRUE(style);
  EXPECT_EQ(style->objectId(), d.db->tablestyle());
  EXPECT_EQ(r->tableStyleId, d.db->tablestyle());
  EXPECT_EQ(r->content->contentImpl()->tableStyleId, d.db->tablestyle());
  ZaDbTableImpl outside;
  EXPECT_FALSE(outside.getTableStylePtr());
}

// A layout pass holds the table style once; an inner guard leaves it to
// the outer one, and a copy of the grid holds nothing.
TEST(ZaDbTableCaches, ALayoutPassHoldsTheTableStyleOnce) {
  LayoutDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table({1.0}, {1.0});
  const ZaSmartPtr<ZaDbTableContent> content = t->content();
  ZaDbTableContentImpl* data = content->contentImpl();
  using Guard = ZaDbLinkedTableDataImpl::ScopedTableStyle;
  {
    const Guard outer(content.get());
    ASSERT_TRUE(data->styleCache.style);
    EXPECT_EQ(data->styleCache.style->objectId(), d.db->tablestyle());
    EXPECT_EQ(data->heldTableStyle().get(), data->styleCache.style.get());
    { const Guard inner(content.get()); }
    EXPECT_TRUE(data->styleCache.style);
    const ZaDbLinkedTableDataImpl::StyleSlot copy(data->styleCache);
    EXPECT_FALSE(copy.style);
  }
  EXPECT_FALSE(data->styleCache.style);
  data->tableStyleId = ZaDbObjectId();
  const Guard none(content.get());
  EXPECT_FALSE(data->styleCache.style);
}

}  // namespace zatest_ZaDbTableLayoutTest
