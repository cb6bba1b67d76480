// The editing indicators of a highlighted table, as draw logs: the bands
// with their letters and numbers, the selection marks and frame of a
// sub-selection, the labels of a broken table's sub-tables, and column
// letters past "Z"; the indicator colours and the drag cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TablePickTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "entities/tables/ZaDbTableLayout.h"

namespace zatest_ZaDbTableIndicatorsTest {

std::vector<std::string> drawn(PickTable& p) {
  GiDrawRecorder rec;
  EXPECT_TRUE(p.impl->drawHighlighting(p.table.get(), &rec.worldDraw()));
  return rec.geometryLines();
}

/// The texts of the log's text lines, in order.
std::vector<std::string> texts(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const std::string& l : log) {
    if (l.rfind("text ", 0) != 0) continue;
    const std::size_t a = l.find('"'), b = l.find('"', a + 1);
    out.push_back(l.substr(a + 1, b - a - 1));
  }
  return out;
}

// Rows 1 high, columns 2 wide, text 0.25 high with margins of 0.06: the
// column band is 0.37 high; the test drawing has no fonts, so "888" and
// the labels measure 0 wide and the row band is the two margins, 0.12.
TEST(ZaDbTableIndicators, HighlightOfAPlainTableWithASubSelection) {
  PickTable p(3, 2);
  p.table->setFlowDirection(0);
  p.table->setPosition(ZaGePoint3d::kOrigin);
  ASSERT_EQ(p.table->setSubSelection(1, 1, 1, 1), eOk);
  const std::string band = " {c=rgb(173,173,173) l=null lt=null lw=-1 ts=1 tr=0}";
  const std::string edge = " {c=ByLayer l=null lt=null lw=-1 ts=1 tr=0}";
  const std::string mark = " {c=rgb(255,213,141) l=null lt=null lw=-1 ts=1 tr=0}";
  const std::string ink = " {c=rgb(6,6,6) l=null lt=null lw=-1 ts=1 tr=0}";
  const std::vector<std::string> expected = {
      "polygon (0,0.37,0) (-0.12,0.37,0) (-0.12,-3,0) (0,-3,0)" + band,
      "polyline (0,0.37,0) (-0.12,0.37,0) (-0.12,-3,0) (0,-3,0)" + edge,
      "polygon (0,0,0) (0,0.37,0) (4,0.37,0) (4,0,0)" + band,
      "polyline (0,0,0) (0,0.37,0) (4,0.37,0) (4,0,0)" + edge,
      "polygon (0,-1,0) (-0.12,-1,0) (-0.12,-2,0) (0,-2,0)" + mark,
      "polygon (2,0,0) (2,0.37,0) (4,0.37,0) (4,0,0)" + mark,
      "text (1,0.06,0) \"A\"" + ink,
      "polyline (0,0,0) (0,0.37,0)" + ink,
      "text (3,0.06,0) \"B\"" + ink,
      "polyline (2,0,0) (2,0.37,0)" + ink,
      "text (-0.06,-0.625,0) \"1\"" + ink,
      "polyline (0,0,0) (-0.12,0,0)" + ink,
      "text (-0.06,-1.625,0) \"2\"" + ink,
      "polyline (0,-1,0) (-0.12,-1,0)" + ink,
      "text (-0.06,-2.625,0) \"3\"" + ink,
      "polyline (0,-2,0) (-0.12,-2,0)" + ink,
      "shell vertices=8 faceList=10" + mark,
  };
  EXPECT_EQ(drawn(p), expected);
  // Without a sub-selection neither the marks nor the frame are drawn.
  p.table->clearSubSelection();
  EXPECT_EQ(drawn(p).size(), expected.size() - 3);
}

// Flowing up, the column band lies below row 0 and the letters' baseline
// is -(0.25 + 0.37) / 2.
TEST(ZaDbTableIndicators, BottomToTopPutsTheColumnBandBelow) {
  PickTable p(2, 1);
  p.table->setFlowDirection(1);
  p.table->setPosition(ZaGePoint3d::kOrigin);
  const std::vector<std::string> log = drawn(p);
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(log[2].substr(0, 46), "polygon (0,0,0) (0,-0.37,0) (2,-0.37,0) (2,0,0");
  EXPECT_EQ(log[4].substr(0, 20), "text (1,-0.31,0) \"A\"");
}

// Each sub-table of a broken table gets its own bands and numbers its own
// rows; the letters repeat.
TEST(ZaDbTableIndicators, BrokenTableLabelsEachSubTable) {
  PickTable p(6, 2);
  p.table->setFlowDirection(0);
  p.table->setPosition(ZaGePoint3d::kOrigin);
  for (int r = 0; r < 6; ++r) p.table->content()->setCellStyle(r, -1, ZaDbFileLiterals::kCellStyleData);
  p.impl->breakData.breakOption = 1;
  p.impl->breakData.breakHeights.setLogicalLength(1);
  p.impl->breakData.breakHeights[0].height = 2.5;
  EXPECT_EQ(texts(drawn(p)), (std::vector<std::string>{"A", "B", "1", "2", "A", "B", "3", "4", "A", "B", "5", "6"}));
}

// Columns past "Z" take two letters.
TEST(ZaDbTableIndicators, ColumnLettersPastZ) {
  PickTable p(1, 53);
  const std::vector<std::string> t = texts(drawn(p));
  ASSERT_EQ(t.size(), 54u);
  const std::pair<int, const char*> cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {51, "AZ"}, {52, "BA"}};
  for (const auto& [column, label] : cases) EXPECT_EQ(t[unsigned(column)], label);
  EXPECT_EQ(t[53], "1");
}
/// Cells `rows` x `columns` from (row, 0) linked to outside data.
void link(PickTable& p, int row, int rows, int columns) {
  for (int r = row; r < row + rows; ++r)
    for (int c = 0; c < columns; ++c) p.cell(r, c)->state |= ZaDb::kCellStateLinked;
  ZaCellData* anchor = p.cell(row, 0);
  anchor->linkFlags = 1;
  anchor->dataLinkId = p.db->tablestyle();
  anchor->linkedRowCount = rows;
  anchor->linkedColumnCount = columns;
}

std::vector<std::string> shells(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const std::string& l : log)
    if (l.rfind("shell ", 0) == 0) out.push_back(l.substr(0, l.find(" l=")));
  return out;
}

// A linked range gets a frame in the foreground colour and four green
// corner marks; split over three sub-tables, one frame and four marks in
// each.
TEST(ZaDbTableIndicators, LinkedRangesGetFramesAndCornerMarks) {
  // The foreground colour method logs as index 7.
  const std::string frame = "shell vertices=8 faceList=10 {c=7";
  const std::string corner = "shell vertices=6 faceList=7 {c=rgb(0,255,0)";
  PickTable plain(3, 2);
  link(plain, 1, 2, 2);
  std::vector<std::string> one = shells(drawn(plain));
  ASSERT_EQ(one.size(), 5u);
  EXPECT_EQ(one[0].substr(0, frame.size()), frame);
  for (unsigned i = 1; i < 5; ++i) EXPECT_EQ(one[i], corner);
  PickTable broken(6, 2);
  for (int r = 0; r < 6; ++r) broken.table->content()->setCellStyle(r, -1, ZaDbFileLiterals::kCellStyleData);
  broken.impl->breakData.breakOption = 1;
  broken.impl->breakData.breakHeights.setLogicalLength(1);
  broken.impl->breakData.breakHeights[0].height = 2.5;
  link(broken, 1, 4, 2);
  const std::vector<std::string> three = shells(drawn(broken));
  ASSERT_EQ(three.size(), 15u);
  for (unsigned i = 0; i < 15; ++i) EXPECT_EQ(three[i].substr(0, 12), i % 5 == 0 ? frame.substr(0, 12) : corner.substr(0, 12));
}
}  // namespace zatest_ZaDbTableIndicatorsTest

namespace zatest_ZaDbTableIndicatorsTest {

// Each highlight draw sets the table's indicator colours: the fixed four
// also for a table outside a drawing, which draws nothing; the bands' fill
// once the drawing's host is known.
TEST(ZaDbTableIndicators, EachDrawSetsTheIndicatorColours) {
  PickTable p(2, 2);
  ZaSmartPtr<ZaDbTable> loose = ZaDbTable::createObject();
  ZaDbTableImpl* l = ZaDbTableImpl::getImpl(loose.get());
  l->selectionColor = ZaCmEntityColor(1, 2, 3);
  GiDrawRecorder rec;
  EXPECT_FALSE(l->drawHighlighting(loose.get(), &rec.worldDraw()));
  EXPECT_TRUE(rec.geometryLines().empty());
  EXPECT_EQ(l->indicatorTextColor, ZaCmEntityColor(6, 6, 6));
  EXPECT_EQ(l->selectionColor, ZaCmEntityColor(255, 213, 141));
  EXPECT_EQ(l->linkCornerColor, ZaCmEntityColor(0, 255, 0));
  EXPECT_EQ(l->linkFrameColor, ZaCmEntityColor(ZaCmEntityColor::kForeground));
  EXPECT_EQ(l->indicatorFillColor, ZaCmEntityColor());
  drawn(p);
  EXPECT_EQ(p.impl->indicatorFillColor, ZaCmEntityColor(173, 173, 173));
}

// The drag cache lives from its creation to its clearing; the block
// rebuilds of a dragged table lay the cells out into it.
TEST(ZaDbTableIndicators, DraggedCacheIsMadeAndDropped) {
  PickTable p(3, 2);
  EXPECT_EQ(p.impl->tableCache, nullptr);
  p.impl->createDraggedCache();
  ASSERT_NE(p.impl->tableCache, nullptr);
  EXPECT_EQ(p.impl->tableCache->rows(), 0);
  ASSERT_EQ(p.table->recomputeTableBlock(true), eOk);
  EXPECT_EQ(p.impl->tableCache->rows(), 3);
  p.impl->createDraggedCache();
  EXPECT_EQ(p.impl->tableCache->rows(), 0);
  p.impl->clearDraggedCache();
  EXPECT_EQ(p.impl->tableCache, nullptr);
}
}  // namespace zatest_ZaDbTableIndicatorsTest
