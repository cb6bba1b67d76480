// Row, column and merge editing of a table on both models, the geometry of
// a cell, and the first close of a new table; and a table of edits applied
// to real tables, each checked against its expected grid, the legacy grid,
// the rebuilt block and DXF and DWG 2018 saves read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaHandleTree.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/dxf/ZaDbDxfFilerImpl.h"
#include "dwgio/dxf/ZaDbDxfWriter.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbDataTable.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableGeometry.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_ZaDbTableEditingTest {
namespace fs = std::filesystem;
namespace F = ZaDbFileLiterals;

std::string narrow(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i) < 128 ? s.getAt(i) : '?');
  return out;
}

/// A legacy grid of plain cells, rows 1.0 high and columns 2.0 wide.
struct LegacyGrid {
  ZaSmartPtr<ZaDbTable> table{new ZaDbTable, kZaRxObjAttach};
  ZaDbTableImpl* t = ZaDbTableImpl::getImpl(table.get());
  LegacyGrid(unsigned rows, unsigned columns) {
    t->cells.clear();
    t->cells.resize(rows);
    for (ZaArray<ZaCell>& row : t->cells) row.resize(columns);
    t->rowHeights.clear();
    t->rowHeights.resize(rows, 1.0);
    t->columnWidths.clear();
    t->columnWidths.resize(columns, 2.0);
    t->numRows = rows;
    t->numColumns = columns;
  }
  /// Each row as one string: "T<w>x<h>" a top-left cell, "c" covered, "."
  /// plain, with the cell's text after a colon when it has one.
  std::vector<std::string> picture() const {
    std::vector<std::string> out;
    for (const ZaArray<ZaCell>& row : t->cells) {
      std::string line;
      for (const ZaCell& c : row) {
        if (!line.empty()) line += ' ';
        if (c.mergedFlag) line += 'c';
        else if (c.mergedWidth > 1 || c.mergedHeight > 1)
          line += "T" + std::to_string(c.mergedWidth) + "x" + std::to_string(c.mergedHeight);
        else line += '.';
        if (!narrow(c.getText()).empty()) line += ":" + narrow(c.getText());
      }
      out.push_back(line);
    }
    return out;
  }
};

// The legacy twins keep the top-left sizes and covered flags right when
// rows and columns go in or out at the edges and through merges.
TEST(ZaDbTableEditing, LegacyGridEditsFollowTheMerges) {
  struct Case {
    const char* name;
    unsigned rows, columns;
    std::function<void(ZaDbTableImpl*)> edit;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"left edge, title across", 2, 3,
       [](ZaDbTableImpl* t) {
         t->mergeCells(0, 0, 0, 2);
         t->cells[0][0].setText(L"Title");
         t->insertColumns(0, 1.0, 1);
       },
       {"T4x1:Title c c c", ". . . ."}},
      {"right edge, title across", 2, 3,
       [](ZaDbTableImpl* t) {
         t->mergeCells(0, 0, 0, 2);
         t->insertColumns(3, 1.0, 2);
       },
       {"T5x1 c c c c", ". . . . ."}},
      {"through a merge", 5, 5,
       [](ZaDbTableImpl* t) {
         t->mergeCells(4, 4, 1, 3);
         t->insertColumns(2, 1.0, 1);
       },
       {". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". T4x1 c c c ."}},
      {"at a merge's left edge", 5, 5,
       [](ZaDbTableImpl* t) {
         t->mergeCells(4, 4, 2, 3);
         t->cells[4][2].setText(L"v");
         t->insertColumns(2, 1.0, 1);
       },
       {". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . T3x1:v c c ."}},
      {"delete a 2x2 merge's left column", 3, 4,
       [](ZaDbTableImpl* t) {
         t->mergeCells(1, 2, 1, 2);
         t->cells[1][1].setText(L"m");
         t->deleteColumns(1, 1);
       },
       {". . .", ". T1x2:m .", ". c ."}},
      {"rows through two vertical merges", 4, 3,
       [](ZaDbTableImpl* t) {
         t->mergeCells(0, 2, 0, 0);
         t->mergeCells(1, 3, 2, 2);
         t->insertRows(2, 1.0, 1);
       },
       {"T1x4 . .", "c . T1x4", "c . c", "c . c", ". . c"}},
      {"delete a merge's top row", 4, 3,
       [](ZaDbTableImpl* t) {
         t->mergeCells(1, 3, 1, 2);
         t->cells[1][1].setText(L"m");
         t->deleteRows(1, 1);
       },
       {". . .", ". T2x2:m c", ". c c"}},
      {"delete a row through a merge", 4, 3,
       [](ZaDbTableImpl* t) {
         t->mergeCells(0, 2, 1, 1);
         t->deleteRows(1, 1);
       },
       {". T1x2 .", ". c .", ". . ."}},
      {"unmerge", 3, 3,
       [](ZaDbTableImpl* t) {
         t->mergeCells(0, 1, 0, 1);
         t->unmergeCells(0, 1, 0, 1);
       },
       {". . .", ". . .", ". . ."}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    LegacyGrid g(k.rows, k.columns);
    k.edit(g.t);
    EXPECT_EQ(g.picture(), k.want);
    EXPECT_EQ(g.t->numRows, g.t->rowHeights.length());
    EXPECT_EQ(g.t->numColumns, g.t->columnWidths.length());
  }
}

// Bad indices and counts are refused before anything changes; the last row
// and column can never be deleted.
TEST(ZaDbTableEditing, LegacyGridRefusesBadEdits) {
  LegacyGrid g(3, 3);
  g.t->mergeCells(0, 1, 0, 1);
  const std::vector<std::string> before = g.picture();
  const std::function<void(ZaDbTableImpl*)> bad[] = {
      [](ZaDbTableImpl* t) { t->insertColumns(4, 1.0, 1); },
      [](ZaDbTableImpl* t) { t->insertRows(4, 1.0, 1); },
      [](ZaDbTableImpl* t) { t->deleteColumns(2, 1); },
      [](ZaDbTableImpl* t) { t->deleteColumns(0, 3); },
      [](ZaDbTableImpl* t) { t->deleteColumns(0xFFFFFFFFu, 2); },
      [](ZaDbTableImpl* t) { t->deleteRows(1, 2); },
      [](ZaDbTableImpl* t) { t->deleteRows(0xFFFFFFFFu, 1); },
      [](ZaDbTableImpl* t) { t->mergeCells(2, 1, 0, 0); },
      [](ZaDbTableImpl* t) { t->mergeCells(0, 3, 0, 0); },
      [](ZaDbTableImpl* t) { t->mergeCells(0, 0, 0, 0xFFFFFFFFu); },
      [](ZaDbTableImpl* t) { t->unmergeCells(2, 2, 2, 2); },
      [](ZaDbTableImpl* t) { t->isMergedCell(3, 0, nullptr, nullptr, nullptr, nullptr); },
  };
  for (const auto& edit : bad) EXPECT_THROW(edit(g.t), ZaError);
  EXPECT_EQ(g.picture(), before);
}

// A covered cell finds the merge that holds it, never one whose corner only
// touches it diagonally.
TEST(ZaDbTableEditing, LegacyCoveredCellFindsItsMerge) {
  LegacyGrid g(5, 5);
  g.t->mergeCells(2, 3, 2, 3);
  std::uint32_t r0 = 9, r1 = 9, c0 = 9, c1 = 9;
  EXPECT_TRUE(g.t->isMergedCell(3, 3, &r0, &r1, &c0, &c1));
  EXPECT_EQ((std::vector<std::uint32_t>{r0, r1, c0, c1}), (std::vector<std::uint32_t>{2, 3, 2, 3}));
  LegacyGrid h(5, 5);
  h.t->mergeCells(1, 3, 3, 3);
  h.t->mergeCells(2, 2, 1, 2);
  EXPECT_TRUE(h.t->isMergedCell(3, 3, &r0, &r1, &c0, &c1));
  EXPECT_EQ((std::vector<std::uint32_t>{r0, r1, c0, c1}), (std::vector<std::uint32_t>{1, 3, 3, 3}));
  EXPECT_FALSE(h.t->isMergedCell(4, 4, &r0, &r1, &c0, &c1));
}

struct EditRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaDbLinkedData> linkedData;
  ScopedRxClass<ZaDbLinkedTableData> tableData;
  ScopedRxClass<ZaDbFormattedTableData> formatted;
  ScopedRxClass<ZaDbTableContent> content;
  ScopedRxClass<ZaDbTableGeometry> geometry;
  ScopedRxClass<ZaFieldValue> fieldValue;
  ScopedRxClass<ZaDbField> field;
  ScopedRxClass<ZaDbTableStyle> tableStyle;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbTable> table;
  ScopedRxClass<ZaDbDataCell> dataCell;
  ScopedRxClass<ZaDbDataColumn> dataColumn;
  ScopedRxClass<ZaDbDataTable> dataTable;
};

/// A new table in a new drawing: rows 1.0 high, columns 2.0 wide, rows
/// styled title, header and data.
struct NewTable {
  EditRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbTable> table;
  NewTable(unsigned rows, unsigned columns, bool styled = true) {
    db->initialize();
    table = ZaDbTable::createObject();
    ZaDbTableImpl* r = ZaDbTableImpl::getImpl(table.get());
    LegacyGrid shape(rows, columns);
    r->cells = shape.t->cells;
    r->rowHeights = shape.t->rowHeights;
    r->columnWidths = shape.t->columnWidths;
    r->numRows = rows;
    r->numColumns = columns;
    r->tableStyleId = db->tablestyle();
    r->makeContent(table.get());
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    space->appendZaDbEntity(table.get());
    if (!styled) return;
    const ZaSmartPtr<ZaDbTableContent> c = table->content();
    for (unsigned i = 0; i < rows; ++i)
      c->setCellStyle(int(i), -1, i == 0 ? F::kCellStyleTitle : i == 1 ? F::kCellStyleHeader : F::kCellStyleData);
  }
};

std::vector<std::string> mergesOf(const ZaDbTableContent* c) {
  std::vector<std::string> out;
  for (const ZaCellRange& m : c->contentImpl()->mergedRanges)
    out.push_back(std::to_string(m.topRow) + "," + std::to_string(m.leftColumn) + "," + std::to_string(m.bottomRow) +
                  "," + std::to_string(m.rightColumn));
  std::sort(out.begin(), out.end());
  return out;
}

// Insertion needs a size; new columns take the width given; row insertion
// clears the indicator sizes and column insertion does not.
TEST(ZaDbTableEditing, InsertingRowsAndColumnsOnTheContent) {
  NewTable n(3, 3);
  ZaDbTable* t = n.table.get();
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t);
  EXPECT_THROW(t->insertColumns(1, 0.0, 2), ZaError);
  EXPECT_THROW(t->insertRows(1, 1e-11, 1), ZaError);
  r->indicatorRowWidth = 3.0;
  t->insertColumns(1, 2.5, 2);
  EXPECT_EQ(t->numColumns(), 5u);
  EXPECT_EQ(t->content()->contentImpl()->columns(), 5);
  for (std::uint32_t c : {1u, 2u}) EXPECT_DOUBLE_EQ(t->columnWidth(c), 2.5);
  EXPECT_DOUBLE_EQ(t->columnWidth(3), 2.0);
  EXPECT_DOUBLE_EQ(r->indicatorRowWidth, 3.0);
  t->insertRows(3, 0.75, 1);
  EXPECT_EQ(t->numRows(), 4u);
  EXPECT_DOUBLE_EQ(t->rowHeight(3), 0.75);
  EXPECT_DOUBLE_EQ(r->indicatorRowWidth, 0.0);
  EXPECT_EQ(r->cells.length(), 4u);
}

// Merging over merges at the range's corners: one inside is replaced, one
// reaching outside is refused; a single cell changes nothing and needs no
// write access.
TEST(ZaDbTableEditing, MergingOverExistingMerges) {
  NewTable n(5, 5);
  ZaDbTable* t = n.table.get();
  ZaDbTableContent* c = t->content().get();
  t->mergeCells(1, 2, 1, 2);
  t->mergeCells(1, 3, 1, 3);
  EXPECT_EQ(mergesOf(c), (std::vector<std::string>{"1,1,3,3"}));
  t->unmergeCells(3, 1, 3, 1);
  EXPECT_TRUE(mergesOf(c).empty());
  t->mergeCells(0, 1, 1, 2);
  EXPECT_THROW(t->mergeCells(1, 3, 1, 3), ZaError);
  EXPECT_EQ(mergesOf(c), (std::vector<std::string>{"0,1,1,2"}));
  EXPECT_THROW(t->mergeCells(0, 5, 0, 0), ZaError);
  EXPECT_THROW(t->unmergeCells(0, 0, 0, 5), ZaError);
  std::uint32_t outs[4] = {7, 7, 7, 7};
  EXPECT_FALSE(t->isMergedCell(4, 4, &outs[0], &outs[1], &outs[2], &outs[3]));
  EXPECT_EQ(outs[0] + outs[1] + outs[2] + outs[3], 28u);
  EXPECT_TRUE(t->isMergedCell(1, 2, &outs[0], &outs[1], &outs[2], &outs[3]));
  EXPECT_EQ((std::vector<std::uint32_t>(outs, outs + 4)), (std::vector<std::uint32_t>{0, 1, 1, 2}));
  EXPECT_TRUE(ZaDbTableImpl::getImpl(t)->isMergedCell(1, 2, nullptr, nullptr, nullptr, nullptr));
  t->downgradeOpen();
  EXPECT_NO_THROW(t->mergeCells(2, 2, 3, 3));
  EXPECT_THROW(t->mergeCells(2, 3, 3, 3), ZaError);
}

// Corners of cell (1, 1) with rows 1 high and columns 2 wide, for both
// flow directions; a covered cell gets its own box; alignment 5 anchors
// at the centre, and an alignment out of range at the table's origin.
TEST(ZaDbTableEditing, CellExtentsAndAttachmentPoint) {
  struct Case {
    std::int32_t flow;
    double corners[4][2];
  };
  const Case cases[] = {{0, {{2, -1}, {4, -1}, {2, -2}, {4, -2}}}, {1, {{2, 2}, {4, 2}, {2, 1}, {4, 1}}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.flow);
    NewTable n(3, 3);
    ZaDbTable* t = n.table.get();
    t->setFlowDirection(k.flow);
    // Turning the flow keeps the table in place by moving its corner.
    t->setPosition(ZaGePoint3d::kOrigin);
    ZaGePoint3dArray points;
    t->getCellExtents(1, 1, true, points);
    ASSERT_EQ(points.length(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
      EXPECT_NEAR(points[i].x, k.corners[i][0], 1e-12);
      EXPECT_NEAR(points[i].y, k.corners[i][1], 1e-12);
    }
    t->getCellExtents(1, 1, false, points);
    EXPECT_NEAR(points[0].x, k.corners[0][0] + t->horzCellMargin(), 1e-12);
    EXPECT_NEAR(points[3].y, k.corners[3][1] + t->vertCellMargin(), 1e-12);
    t->content()->contentImpl()->getStyleData(1, 1, -1)->alignment = 5;
    t->content()->contentImpl()->getStyleData(1, 1, -1)->propertyFlags |= 0x10;
    const ZaGePoint3d centre = t->attachmentPoint(1, 1);
    EXPECT_NEAR(centre.x, 3.0, 1e-12);
    EXPECT_NEAR(centre.y, (k.corners[0][1] + k.corners[2][1]) / 2, 1e-12);
    t->mergeCells(1, 2, 1, 2);
    t->getCellExtents(1, 1, true, points);
    EXPECT_NEAR(points[3].x, 6.0, 1e-12);
    t->getCellExtents(2, 2, true, points);
    EXPECT_NEAR(points[1].x - points[0].x, 2.0, 1e-12);
    // Rows of no height give a box of no height, and nothing fails.
    ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t);
    r->rowHeights[1] = r->rowHeights[2] = 0.0;
    r->clearCache(false);
    t->getCellExtents(1, 1, true, points);
    EXPECT_NEAR(points[0].y, points[2].y, 1e-12);
    // An alignment out of range anchors at the plane's origin.
    t->content()->contentImpl()->getStyleData(1, 1, -1)->alignment = 0;
    EXPECT_NEAR(t->attachmentPoint(1, 1).distanceTo(t->position()), 0.0, 1e-12);
    EXPECT_THROW(t->getCellExtents(3, 0, true, points), ZaError);
    EXPECT_THROW(t->attachmentPoint(0, 3), ZaError);
  }
}

// A table moved and turned takes its cell corners along.
TEST(ZaDbTableEditing, CellExtentsFollowThePlacement) {
  NewTable n(2, 2);
  ZaDbTable* t = n.table.get();
  t->setPosition(ZaGePoint3d(10, 20, 0));
  t->setDirection(ZaGeVector3d(0, 1, 0));
  ZaGePoint3dArray points;
  t->getCellExtents(0, 1, true, points);
  // Columns now run along +Y and rows, downward, along +X.
  EXPECT_NEAR(points[0].x, 10.0, 1e-9);
  EXPECT_NEAR(points[0].y, 22.0, 1e-9);
  EXPECT_NEAR(points[3].x, 11.0, 1e-9);
  EXPECT_NEAR(points[3].y, 24.0, 1e-9);
}

// The first close of a new table styles its rows and merges an empty title
// row; a title cell with text beyond the first keeps the row unmerged.
TEST(ZaDbTableEditing, ClosingANewTable) {
  for (const bool text : {false, true}) {
    SCOPED_TRACE(text);
    NewTable n(4, 3, false);
    if (text) {
      n.table->content()->createContent(0, 1, -1);
      n.table->content()->setText(0, 1, 0, L"x");
    }
    ZaDbTableImpl::subCloseNewTable(n.table.get());
    const ZaSmartPtr<ZaDbTableContent> c = n.table->content();
    EXPECT_EQ(c->cellStyle(0, -1), ZaString(F::kCellStyleTitle));
    EXPECT_EQ(c->cellStyle(1, -1), ZaString(F::kCellStyleHeader));
    EXPECT_EQ(c->cellStyle(3, -1), ZaString(F::kCellStyleData));
    EXPECT_EQ(mergesOf(c.get()), text ? std::vector<std::string>{} : std::vector<std::string>{"0,0,0,2"});
  }
}

// Closing a new table for the first time does the same, and joins the
// table style's reactors; erasing the table leaves them.
TEST(ZaDbTableEditing, FirstCloseJoinsTheTableStyle) {
  NewTable n(3, 3, false);
  const ZaDbObjectId id = n.table->objectId();
  n.table = ZaSmartPtr<ZaDbTable>();
  auto reacts = [&] {
    ZaSmartPtr<ZaDbObject> style = n.db->tablestyle().safeOpenObject(ZaDb::kForRead);
    return style->getPersistentReactors().contains(id);
  };
  EXPECT_TRUE(reacts());
  {
    ZaSmartPtr<ZaDbTable> t = ZaDbTable::cast(id.safeOpenObject(ZaDb::kForWrite).get());
    EXPECT_FALSE(t->isNewTable());
    EXPECT_EQ(mergesOf(t->content().get()), (std::vector<std::string>{"0,0,0,2"}));
    EXPECT_TRUE(ZaDbTableImpl::getImpl(t.get())->cells[0][1].mergedFlag);
    t->erase();
  }
  EXPECT_FALSE(reacts());
}

// --- Real tables ---------------------------------------------------------------------------

fs::path realFile(const char* name) {
  return fs::path(ZA_CORPUS_DIR).parent_path() / "realworld" / "ezdxf" / "examples_dxf" / name;
}

ZaDbObjectId firstTable(ZaDbDatabase* db) {
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaSmartPtr<ZaDbObject> object = ZaDbObjectId(it.getCurrentObjectId()).openObject(ZaDb::kForRead);
    if (object && ZaDbTable::cast(object.get())) return object->objectId();
  }
  return ZaDbObjectId();
}

/// What both models show of a table: sizes, texts and merges.
struct Shown {
  std::vector<double> heights, widths;
  std::vector<std::string> texts, merges, legacy;
  bool operator==(const Shown&) const = default;
};

Shown shownOf(const ZaDbTable* t) {
  Shown s;
  const ZaSmartPtr<ZaDbTableContent> c = t->content();
  for (std::uint32_t r = 0; r < t->numRows(); ++r) s.heights.push_back(t->rowHeight(r));
  for (std::uint32_t j = 0; j < t->numColumns(); ++j) s.widths.push_back(t->columnWidth(j));
  const ZaDbTableImpl* impl = ZaDbTableImpl::getImpl(t);
  for (std::uint32_t r = 0; r < t->numRows(); ++r)
    for (std::uint32_t j = 0; j < t->numColumns(); ++j) {
      s.texts.push_back(narrow(t->textString(r, j)));
      std::uint32_t b[4] = {};
      if (impl->isMergedCell(r, j, &b[0], &b[1], &b[2], &b[3]))
        s.legacy.push_back(std::to_string(b[0]) + "," + std::to_string(b[2]) + "," + std::to_string(b[1]) + "," +
                           std::to_string(b[3]));
    }
  s.merges = mergesOf(c.get());
  std::sort(s.legacy.begin(), s.legacy.end());
  s.legacy.erase(std::unique(s.legacy.begin(), s.legacy.end()), s.legacy.end());
  return s;
}

/// The texts the table block shows, and the texts of the cells that show
/// one (covered cells show nothing), each sorted.
std::pair<std::vector<std::string>, std::vector<std::string>> blockAndCellTexts(const ZaDbTable* t) {
  std::vector<std::string> shown, cells;
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(t->blockTableRecord().safeOpenObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step())
    if (ZaSmartPtr<ZaDbMText> m = ZaDbMText::cast(it->entity().get()))
      if (!m->text().isEmpty()) shown.push_back(narrow(m->text()));
  const ZaDbTableImpl* impl = ZaDbTableImpl::getImpl(t);
  for (const ZaArray<ZaCell>& row : impl->cells)
    for (const ZaCell& c : row)
      if (!c.mergedFlag && c.cellType == 1 && !c.getText().isEmpty()) cells.push_back(narrow(c.getText()));
  std::sort(shown.begin(), shown.end());
  std::sort(cells.begin(), cells.end());
  return {shown, cells};
}

std::string describe(const Shown& s) {
  std::string out;
  for (double h : s.heights) out += std::to_string(h) + " ";
  out += "| ";
  for (double w : s.widths) out += std::to_string(w) + " ";
  out += "| ";
  for (const auto* list : {&s.texts, &s.merges, &s.legacy}) {
    for (const std::string& x : *list) out += x + ";";
    out += " | ";
  }
  return out;
}

std::string dxfWritten(ZaDbDatabase* db, const ZaDbDxfLoader& loader) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  ZaSmartPtr<ZaDbDxfWriter> writer = ZaRxObjectImpl<ZaDbDxfWriter>::createObject();
  ZaSmartPtr<ZaDbCommonDxfFilerImpl> filer = ZaRxObjectImpl<ZaDbAsciiDxfFilerImpl>::createObject().get();
  writer->setDwgVer(ZaDb::kDHL_1032, ZaDb::MaintReleaseVer(0));
  writer->openW(out.get());
  writer->startDbSaving(db);
  writer->setFiler(filer.get());
  writer->writeDatabase(loader.contents());
  writer->setFiler(nullptr);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

struct RealEdit {
  const char* name;
  std::function<void(ZaDbTable*)> edit;
  unsigned rows, columns;
  std::vector<std::string> merges;
  /// A cell that must show a text after the edit (row, column, text).
  std::uint32_t row = 0, column = 0;
  const char* text = nullptr;
};

/// Applies each edit to a fresh copy of the drawing and checks the grid it
/// gives, the legacy grid against the content, the rebuilt block, and the
/// table read back from a DXF and a DWG 2018 save.
void runEdits(const fs::path& path, const std::vector<RealEdit>& edits) {
  EditRuntime rt;
  const std::string bytes = dwgFileBytes(path);
  for (const RealEdit& e : edits) {
    SCOPED_TRACE(e.name);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), bytes);
    const ZaDbObjectId id = firstTable(db.get());
    ASSERT_FALSE(id.isNull());
    Shown edited;
    {
      ZaSmartPtr<ZaDbTable> t = ZaDbTable::cast(id.safeOpenObject(ZaDb::kForWrite).get());
      e.edit(t.get());
      EXPECT_EQ(t->numRows(), e.rows);
      EXPECT_EQ(t->numColumns(), e.columns);
      edited = shownOf(t.get());
      EXPECT_EQ(edited.merges, e.merges);
      EXPECT_EQ(edited.legacy, e.merges);
      if (e.text) {
        EXPECT_EQ(narrow(t->textString(e.row, e.column)), e.text);
      }
      ASSERT_EQ(t->recomputeTableBlock(true), eOk);
      ZaSmartPtr<ZaDbBlockTableRecord> block =
          ZaDbBlockTableRecord::cast(t->blockTableRecord().safeOpenObject(ZaDb::kForRead).get());
      ASSERT_TRUE(block);
      EXPECT_FALSE(block->newIterator()->done());
      const auto [shown, cells] = blockAndCellTexts(t.get());
      EXPECT_FALSE(shown.empty());
      EXPECT_EQ(shown, cells);
      edited = shownOf(t.get());
    }
    ZaSmartPtr<ZaDbDatabase> fromDxf = ZaDbDatabase::createObject();
    readDrawing(fromDxf.get(), dxfWritten(db.get(), *loader));
    {
      ZaSmartPtr<ZaDbTable> back = ZaDbTable::cast(firstTable(fromDxf.get()).safeOpenObject(ZaDb::kForRead).get());
      ASSERT_TRUE(back);
      EXPECT_EQ(describe(shownOf(back.get())), describe(edited)) << "DXF";
    }
    std::vector<std::uint8_t> dwg;
    ASSERT_NO_THROW(zadwgSaveAs(db.get(), ZaDb::kDHL_1032, dwg));
    DwgDrawing fromDwg(std::string(dwg.begin(), dwg.end()));
    ZaSmartPtr<ZaDbTable> back = ZaDbTable::cast(firstTable(fromDwg.db.get()).safeOpenObject(ZaDb::kForRead).get());
    ASSERT_TRUE(back);
    EXPECT_EQ(describe(shownOf(back.get())), describe(edited)) << "DWG";
  }
}

// The simple table: 3 x 3, its title merged across the top row.
TEST(ZaDbTableEditing, EditsOfARealTableSurviveSaving) {
  const fs::path path = realFile("acad_table_simple.dxf");
  if (!fs::exists(path)) GTEST_SKIP() << "drawing absent";
  const std::string title = "0,0,0,2";
  const std::vector<RealEdit> edits = {
      {"rows inside", [](ZaDbTable* t) { t->insertRows(1, 5.0, 2); }, 5, 3, {title}, 3, 0, "1"},
      {"row at the end", [](ZaDbTable* t) { t->insertRows(3, 5.0, 1); }, 4, 3, {title}, 2, 2, "6"},
      {"column at the left", [](ZaDbTable* t) { t->insertColumns(0, 30.0, 1); }, 3, 4, {"0,1,0,3"}, 1, 1, "1"},
      {"column at the right", [](ZaDbTable* t) { t->insertColumns(3, 30.0, 1); }, 3, 4, {title}},
      {"columns inside the title", [](ZaDbTable* t) { t->insertColumns(1, 30.0, 2); }, 3, 5, {"0,0,0,4"}, 1, 3, "2"},
      {"delete a row", [](ZaDbTable* t) { t->deleteRows(1, 1); }, 2, 3, {title}, 1, 0, "4"},
      {"delete a column inside the title", [](ZaDbTable* t) { t->deleteColumns(1, 1); }, 3, 2, {"0,0,0,1"}, 1, 1,
       "3"},
      {"delete the first column", [](ZaDbTable* t) { t->deleteColumns(0, 1); }, 3, 2, {"0,0,0,1"}, 1, 0, "2"},
      {"unmerge the title", [](ZaDbTable* t) { t->unmergeCells(0, 0, 2, 0); }, 3, 3, {}},
      {"merge a block", [](ZaDbTable* t) { t->mergeCells(1, 2, 0, 1); }, 3, 3, {title, "1,0,2,1"}},
      {"merge over the title", [](ZaDbTable* t) { t->mergeCells(0, 1, 0, 2); }, 3, 3, {"0,0,1,2"}},
      {"row inside a merge",
       [](ZaDbTable* t) {
         t->mergeCells(1, 2, 1, 2);
         t->insertRows(2, 5.0, 1);
       },
       4, 3, {title, "1,1,3,2"}},
      {"delete a merge's first row",
       [](ZaDbTable* t) {
         t->mergeCells(1, 2, 1, 2);
         t->deleteRows(1, 1);
       },
       2, 3, {title, "1,1,1,2"}},
  };
  runEdits(path, edits);
}

// The table with a block cell: 10 x 5 with a 3 x 2 merge at (3, 2).
TEST(ZaDbTableEditing, EditsThroughARealMergeSurviveSaving) {
  const fs::path path = realFile("acad_table_with_blk_ref.dxf");
  if (!fs::exists(path)) GTEST_SKIP() << "drawing absent";
  const std::string title = "0,0,0,4";
  const std::vector<RealEdit> edits = {
      {"row through the merge", [](ZaDbTable* t) { t->insertRows(4, 5.0, 1); }, 11, 5, {title, "3,2,6,3"}},
      {"column through the merge", [](ZaDbTable* t) { t->insertColumns(3, 20.0, 1); }, 10, 6, {"0,0,0,5", "3,2,5,4"}},
      {"delete the merge's left column", [](ZaDbTable* t) { t->deleteColumns(2, 1); }, 10, 4, {"0,0,0,3", "3,2,5,2"}},
      {"delete the merge's top row", [](ZaDbTable* t) { t->deleteRows(3, 1); }, 9, 5, {title, "3,2,4,3"}},
      {"rows above the merge", [](ZaDbTable* t) { t->insertRows(2, 5.0, 2); }, 12, 5, {title, "5,2,7,3"}},
      {"unmerge through the merge", [](ZaDbTable* t) { t->unmergeCells(4, 4, 3, 3); }, 10, 5, {title}},
  };
  runEdits(path, edits);
}

// Hostile indices and counts on a real table give errors and leave the
// table as it was.
TEST(ZaDbTableEditing, HostileEditsOfARealTableChangeNothing) {
  const fs::path path = realFile("acad_table_with_blk_ref.dxf");
  if (!fs::exists(path)) GTEST_SKIP() << "drawing absent";
  EditRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), dwgFileBytes(path));
  ZaSmartPtr<ZaDbTable> t = ZaDbTable::cast(firstTable(db.get()).safeOpenObject(ZaDb::kForWrite).get());
  ASSERT_TRUE(t);
  const Shown before = shownOf(t.get());
  const std::function<void(ZaDbTable*)> bad[] = {
      [](ZaDbTable* x) { x->deleteRows(0, 10); },
      [](ZaDbTable* x) { x->deleteRows(10, 1); },
      [](ZaDbTable* x) { x->deleteRows(0xFFFFFFFFu, 1); },
      [](ZaDbTable* x) { x->deleteColumns(0, 5); },
      [](ZaDbTable* x) { x->deleteColumns(7, 0); },
      [](ZaDbTable* x) { x->insertRows(1, 1.0, 0); },
      [](ZaDbTable* x) { x->insertRows(1, 1.0, 1u << 30); },
      [](ZaDbTable* x) { x->insertColumns(1, 1.0, 0xFFFFFFFFu); },
      [](ZaDbTable* x) { x->mergeCells(0, 10, 0, 0); },
      [](ZaDbTable* x) { x->mergeCells(2, 1, 0, 0); },
      [](ZaDbTable* x) { x->mergeCells(4, 6, 3, 4); },
      [](ZaDbTable* x) { x->unmergeCells(0, 0, 0, 0xFFFFFFFFu); },
      [](ZaDbTable* x) {
        ZaGePoint3dArray p;
        x->getCellExtents(0xFFFFFFFFu, 0, true, p);
      },
  };
  for (const auto& edit : bad) EXPECT_THROW(edit(t.get()), ZaError);
  EXPECT_TRUE(shownOf(t.get()) == before);
  EXPECT_FALSE(t->isMergedCell(0xFFFFFFFFu, 0xFFFFFFFFu));
}
}  // namespace zatest_ZaDbTableEditingTest
