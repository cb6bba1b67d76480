// Where the contents of a cell lie: the attachment point of a content in a
// turned and a broken table, the bounds of one content of several, the
// cell's inner extents otherwise, and the format repair after a load.
#include <gtest/gtest.h>

#include <cmath>

#include "TablePickTestSupport.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ZaDbTableContentBoundsTest {
constexpr double kPi = 3.14159265358979323846;

// A table turned by 90 degrees puts an offset of (1, 0) one unit along its
// direction from the turned corner; a point of sub-table 2 moves by that
// sub-table's offset.
TEST(ZaDbTableContentBounds, AttachmentPointTurnsAndMovesWithTheTable) {
  PickTable p(3, 3);
  p.table->setPosition(ZaGePoint3d(10, 20, 0));
  p.table->setDirection(ZaGeVector3d(0, 1, 0));
  double rotation = 0.0;
  const ZaGePoint3d a = p.impl->contentAttachmentPoint(p.table.get(), ZaGePoint3d::kOrigin, ZaGeVector3d(1, 0, 0),
                                                       ZaGeVector3d(), 0, &rotation);
  EXPECT_NEAR(rotation, kPi / 2, 1e-12);
  EXPECT_NEAR(a.distanceTo(ZaGePoint3d(10, 21, 0)), 0.0, 1e-12);
  p.impl->breakData.rowRanges.setLogicalLength(3);
  p.impl->breakData.rowRanges[2].offset = ZaGeVector3d(100, 0, 0);
  const ZaGePoint3d b = p.impl->contentAttachmentPoint(p.table.get(), ZaGePoint3d(2, -1, 0), ZaGeVector3d(0.5, 0, 0),
                                                       ZaGeVector3d(0, -0.5, 0), 2, nullptr);
  // (2.5, -1.5) turned by 90 degrees is (1.5, 2.5).
  EXPECT_NEAR(b.distanceTo(ZaGePoint3d(111.5, 22.5, 0)), 0.0, 1e-12);
  // A sub-table index past the sub-tables adds no offset.
  const ZaGePoint3d c = p.impl->contentAttachmentPoint(p.table.get(), ZaGePoint3d::kOrigin, ZaGeVector3d(),
                                                       ZaGeVector3d(), 7, nullptr);
  EXPECT_NEAR(c.distanceTo(ZaGePoint3d(10, 20, 0)), 0.0, 1e-12);
}

// Fewer than two contents, or an index past them, give the cell's inner
// extents and -1; a cell outside the grid is refused.
TEST(ZaDbTableContentBounds, PublicBoundsFallBackToTheCell) {
  PickTable p(3, 3);
  p.setTexts(2, 1, 1);
  p.setTexts(2, 2, 3);
  ZaGePoint3dArray inner, points;
  struct Case {
    unsigned column;
    int content;
  };
  for (const Case& k : {Case{1, 0}, Case{2, 3}, Case{0, 0}}) {
    SCOPED_TRACE(k.column);
    p.table->getCellExtents(2, k.column, false, inner);
    EXPECT_EQ(p.table->getContentBounding(2, k.column, k.content, points), -1);
    ASSERT_EQ(points.length(), 4u);
    for (unsigned i = 0; i < 4; ++i) EXPECT_NEAR(points[i].distanceTo(inner[i]), 0.0, 1e-12);
  }
  EXPECT_THROW(p.table->getContentBounding(3, 0, 0, points), ZaError);
  EXPECT_THROW(p.table->getContentBounding(0, 3, 0, points), ZaError);
}

// Each of several text contents gets its own box inside the cell, in the
// order top-left, top-right, bottom-left, bottom-right.
TEST(ZaDbTableContentBounds, BoundsOfOneContentOfSeveral) {
  PickTable p(3, 3);
  p.setTexts(2, 1, 2);
  ZaGePoint3dArray outer, first, second;
  p.table->getCellExtents(2, 1, true, outer);
  ASSERT_EQ(p.table->getContentBounding(2, 1, 0, first), 0);
  ASSERT_EQ(p.table->getContentBounding(2, 1, 1, second), 1);
  ASSERT_EQ(first.length(), 4u);
  ASSERT_EQ(second.length(), 4u);
  for (const ZaGePoint3dArray* box : {&first, &second}) {
    const ZaGePoint3dArray& b = *box;
    EXPECT_LT(b[0].x, b[1].x);
    EXPECT_GT(b[0].y, b[2].y);
    for (const ZaGePoint3d& q : b) {
      EXPECT_GE(q.x, outer[0].x - 1e-9);
      EXPECT_LE(q.x, outer[1].x + 1e-9);
      EXPECT_LE(q.y, outer[0].y + 1e-9);
      EXPECT_GE(q.y, outer[2].y - 1e-9);
    }
  }
  EXPECT_GT(first[0].distanceTo(second[0]), 1e-6);
  // A negative index reaches the per-content results and is refused there.
  ZaGePoint3dArray none;
  EXPECT_THROW(p.impl->getContentBounding(p.table.get(), 2, 1, -1, none), ZaError);
}

// A content's attachment point: each of two stacked texts its own, inside
// the cell; an index past the contents, a cell a merge covers and a cell
// of one content give the cell's own point; a column past the grid is
// refused.
TEST(ZaDbTableContentBounds, AttachmentPointOfOneContent) {
  PickTable p(3, 3);
  p.setTexts(2, 1, 2);
  ZaGePoint3dArray outer;
  p.table->getCellExtents(2, 1, true, outer);
  const ZaGePoint3d first = p.table->attachmentPoint(2, 1, 0), second = p.table->attachmentPoint(2, 1, 1);
  EXPECT_GT(first.distanceTo(second), 1e-6);
  for (const ZaGePoint3d& q : {first, second}) {
    EXPECT_GE(q.x, outer[0].x - 1e-9);
    EXPECT_LE(q.x, outer[1].x + 1e-9);
    EXPECT_LE(q.y, outer[0].y + 1e-9);
    EXPECT_GE(q.y, outer[2].y - 1e-9);
  }
  EXPECT_EQ(p.table->attachmentPoint(2, 1, 2), p.table->attachmentPoint(2, 1));
  EXPECT_EQ(p.table->attachmentPoint(2, 2, 0), p.table->attachmentPoint(2, 2));
  p.table->mergeCells(1, 1, 0, 1);
  EXPECT_EQ(p.table->attachmentPoint(1, 1, 0), p.table->attachmentPoint(1, 1));
  EXPECT_THROW(p.table->attachmentPoint(0, 3, 0), ZaError);
}

// A value without a format of its own takes its content's data format; a
// value with one keeps it; a field content is left alone.
TEST(ZaDbTableContentBounds, RepairGivesValuesTheirContentFormat) {
  PickTable p(3, 2);
  p.setTexts(2, 0, 1);
  p.setTexts(2, 1, 2);
  for (ZaCellData* cell : {p.cell(2, 0), p.cell(2, 1)})
    for (ZaCellContent& k : cell->contents) k.contentFormat.format = L"%lu2";
  p.cell(2, 1)->contents[0].value.setFormat(L"%lu4");
  p.cell(2, 1)->contents[1].contentType = ZaCellContent::kField;
  p.impl->correctDataFormat();
  EXPECT_EQ(p.cell(2, 0)->contents[0].value.getFormat(), ZaString(L"%lu2"));
  EXPECT_EQ(p.cell(2, 1)->contents[0].value.getFormat(), ZaString(L"%lu4"));
  EXPECT_TRUE(p.cell(2, 1)->contents[1].value.getFormat().isEmpty());
}
}  // namespace zatest_ZaDbTableContentBoundsTest
