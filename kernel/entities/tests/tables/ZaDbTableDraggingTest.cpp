// A dragged table: without a dragged cache only its grid is known and
// drawn; with one its texts are kept and measured again in place while its
// blocks are made anew; a table outside a drawing drawn while dragged
// builds a block of its grid only. The highlighting of a table in a
// drawing follows its block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableTestRuntime.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableLayout.h"
#include "entities/text/ZaDbMText.h"

namespace zatest_ZaDbTableDraggingTest {
namespace L = ZaDbTableLayout;

struct DragDrawing {
  TableTestRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();

  DragDrawing() { db->initialize(); }

  /// A table of one row 1 high and two columns 2 wide: a text in the first
  /// cell, a block 1 by 0.5 in the second; in model space when `inDrawing`.
  ZaSmartPtr<ZaDbTable> table(bool inDrawing) {
    ZaSmartPtr<ZaDbTable> t = ZaDbTable::createObject();
    ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
    r->numRows = 1;
    r->numColumns = 2;
    r->rowHeights.append(1.0);
    for (int i = 0; i < 2; ++i) r->columnWidths.append(2.0);
    r->cells.resize(1);
    r->cells[0].resize(2);
    r->cells[0][0].setText(L"dragged");
    r->tableStyleId = db->tablestyle();
    r->makeContent(t.get());
    ZaCellData& cell = *t->content()->contentImpl()->getCell(0, 1);
    cell.contents.append(ZaCellContent());
    cell.contents[0].contentType = ZaCellContent::kBlock;
    cell.contents[0].objectId = block();
    cell.contents[0].contentFormat.scale = 1.0;
    if (inDrawing) {
      ZaSmartPtr<ZaDbBlockTableRecord> space =
          ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
      space->appendZaDbEntity(t.get());
    }
    return t;
  }

  ZaDbObjectId block() {
    ZaSmartPtr<ZaDbBlockTableRecord> b(new ZaDbBlockTableRecord, kZaRxObjAttach);
    b->setName(L"*U");
    ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForWrite).get());
    const ZaDbObjectId id = blocks->add(b.get());
    ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0.5, 0)), kZaRxObjAttach);
    b->appendZaDbEntity(line.get());
    return id;
  }
};

// Dragged without a dragged cache: the grid sizes only, nothing measured
// or built. With one: the text entity measured before is measured again,
// the block reference is made anew.
TEST(ZaDbTableDragging, TheDraggedCacheKeepsTextsAndRemakesBlocks) {
  DragDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table(true);
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
  r->setIsDragging(true);
  ZaTableCache own;
  EXPECT_FALSE(L::calcCells(t.get(), own));
  ASSERT_EQ(own.rows(), 1);
  EXPECT_NEAR(own.cell(0, 1).width, 2.0, 1e-12);
  EXPECT_FALSE(own.cell(0, 0).entity);
  EXPECT_FALSE(own.cell(0, 1).entity);

  r->createDraggedCache();
  ZaTableCache& dragged = *r->tableCache;
  L::calcCells(t.get(), dragged);
  const ZaDbEntity* text = dragged.cell(0, 0).entity.get();
  const ZaDbEntity* reference = dragged.cell(0, 1).entity.get();
  ASSERT_TRUE(ZaDbMText::cast(text));
  ASSERT_TRUE(reference);
  L::calcCells(t.get(), dragged);
  EXPECT_EQ(dragged.cell(0, 0).entity.get(), text);
  EXPECT_NE(dragged.cell(0, 1).entity.get(), reference);
  r->clearDraggedCache();
  r->setIsDragging(false);
}

/// The kinds of the entities of a block, by class name.
std::vector<std::string> kinds(const ZaDbBlockTableRecord* block) {
  std::vector<std::string> out;
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbEntity> e = it->entity(ZaDb::kForRead, false);
    if (e && !ZaDbLine::cast(e.get())) out.push_back("not a line");
  }
  return out;
}

// A table outside a drawing first drawn while dragged builds its block of
// grid lines only, and the dragging state ends with the drawing.
TEST(ZaDbTableDragging, ATableDrawnWhileDraggedBuildsItsGridOnly) {
  DragDrawing d;
  ZaSmartPtr<ZaDbTable> t = d.table(false);
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
  GiDrawRecorder dragging;
  dragging.dragging = true;
  dragging.drawTop(t.get());
  ASSERT_TRUE(r->heldBlockRecord);
  EXPECT_FALSE(r->isDragging());
  EXPECT_EQ(kinds(r->heldBlockRecord.get()), std::vector<std::string>());
  r->heldBlockRecord = ZaSmartPtr<ZaDbBlockTableRecord>();
  GiDrawRecorder still;
  still.drawTop(t.get());
  ASSERT_TRUE(r->heldBlockRecord);
  EXPECT_EQ(kinds(r->heldBlockRecord.get()).size(), 2u);
}

// The highlighting (the editing indicators) is drawn after the block of a
// highlighted table in a drawing, and only there.
TEST(ZaDbTableDragging, OnlyATableInADrawingDrawsItsHighlighting) {
  DragDrawing d;
  for (const bool inDrawing : {true, false}) {
    SCOPED_TRACE(inDrawing ? "in a drawing" : "outside a drawing");
    ZaSmartPtr<ZaDbTable> t = d.table(inDrawing);
    ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
    if (inDrawing) {
      ASSERT_EQ(t->recomputeTableBlock(true), eOk);
    }
    GiDrawRecorder plain;
    plain.drawTop(t.get());
    r->setIsHighlighted(true);
    GiDrawRecorder highlighted;
    highlighted.drawTop(t.get());
    r->setIsHighlighted(false);
    if (inDrawing) {
      EXPECT_GT(highlighted.geometryLines().size(), plain.geometryLines().size());
    } else {
      EXPECT_EQ(highlighted.geometryLines(), plain.geometryLines());
    }
  }
}
}  // namespace zatest_ZaDbTableDraggingTest
