// A table moved, turned, scaled and mirrored: it covers the ground the
// matrix gives its cells, still reads from its first row and column, and a
// scale goes into its sizes, margins and text heights.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "TablePickTestSupport.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace zatest_ZaDbTableTransformTest {

ZaGeExtents3d cellBox(const ZaDbTable* t, unsigned row, unsigned column) {
  ZaGePoint3dArray points;
  t->getCellExtents(row, column, true, points);
  ZaGeExtents3d box;
  for (const ZaGePoint3d& p : points) box.addPoint(p);
  return box;
}

ZaGeExtents3d tableBox(const ZaDbTable* t) {
  ZaGeExtents3d box = cellBox(t, 0, 0);
  box.addExt(cellBox(t, t->numRows() - 1, t->numColumns() - 1));
  return box;
}

ZaGeExtents3d transformed(ZaGeExtents3d box, const ZaGeMatrix3d& m) {
  ZaGeExtents3d out;
  out.addPoint(m * box.minPoint());
  out.addPoint(m * box.maxPoint());
  return out;
}

bool near(const ZaGePoint3d& a, const ZaGePoint3d& b) { return a.distanceTo(b) < 1e-9; }

// Expected boxes are the first table's box under the matrix; the first
// cell's corner tells which way the table reads afterwards.
TEST(ZaDbTableTransform, TableCoversTheTransformedGroundAndStaysReadable) {
  struct Case {
    const char* what;
    ZaGeMatrix3d m;
    ZaGeVector3d direction;
    bool firstCellAtBottom;
  };
  const ZaGePoint3d o = ZaGePoint3d::kOrigin;
  const Case cases[] = {
      {"move", ZaGeMatrix3d::translation(ZaGeVector3d(5, -1, 0)), ZaGeVector3d::kXAxis, false},
      {"turn", ZaGeMatrix3d::rotation(M_PI / 2, ZaGeVector3d::kZAxis, o), ZaGeVector3d::kYAxis, false},
      {"mirror in X", ZaGeMatrix3d::mirroring(ZaGePlane(o, ZaGeVector3d::kXAxis)), ZaGeVector3d::kXAxis, false},
      {"mirror in Y", ZaGeMatrix3d::mirroring(ZaGePlane(o, ZaGeVector3d::kYAxis)), ZaGeVector3d::kXAxis, true},
      {"scale 2", ZaGeMatrix3d::scaling(2.0, ZaGePoint3d(1, 1, 0)), ZaGeVector3d::kXAxis, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PickTable g(3, 2);
    g.table->setPosition(ZaGePoint3d(1, 2, 0));
    const ZaGeExtents3d expected = transformed(tableBox(g.table.get()), c.m);
    ASSERT_EQ(g.table->transformBy(c.m), eOk);
    EXPECT_TRUE(g.table->direction().isEqualTo(c.direction));
    EXPECT_TRUE(g.table->normal().isEqualTo(ZaGeVector3d::kZAxis));
    const ZaGeExtents3d box = tableBox(g.table.get());
    EXPECT_TRUE(near(box.minPoint(), expected.minPoint())) << box.minPoint().x << " " << box.minPoint().y;
    EXPECT_TRUE(near(box.maxPoint(), expected.maxPoint())) << box.maxPoint().x << " " << box.maxPoint().y;
    if (c.direction != ZaGeVector3d::kXAxis) continue;
    // The first cell sits at the left, at the top or (rows flowing up) at
    // the bottom.
    const ZaGeExtents3d first = cellBox(g.table.get(), 0, 0);
    EXPECT_NEAR(first.minPoint().x, box.minPoint().x, 1e-9);
    if (c.firstCellAtBottom)
      EXPECT_NEAR(first.minPoint().y, box.minPoint().y, 1e-9);
    else
      EXPECT_NEAR(first.maxPoint().y, box.maxPoint().y, 1e-9);
  }
}

// Scaling by 2 doubles sizes, margins, text heights and the break settings,
// also of a cell whose format is locked, which stays locked; a scale within
// 1e-10 of 1 scales nothing.
TEST(ZaDbTableTransform, ScaleGoesIntoTheContent) {
  for (const double s : {2.0, 1.0 + 1e-11}) {
    SCOPED_TRACE(s);
    PickTable g(3, 2);
    const ZaSmartPtr<ZaDbTableContent> c = g.table->content();
    c->setTextHeight(1, 1, 0.25);
    c->setMargin(1, 1, 2, 0.1);
    c->setCellState(1, 1, ZaDb::kCellStateFormatLocked);
    ZaDbTableImpl* t = g.impl;
    t->breakData.breakOption = ZaDb::kTableBreakEnableBreaking;
    t->breakData.breakSpacing = 0.5;
    t->breakData.breakHeights.append(ZaBreakHeight{ZaGeVector3d(1, 0, 0), 3.0, 1});
    const double tableMargin = c->margin(-1, -1, 1), rowText = c->textHeight(2, -1);
    ASSERT_EQ(g.table->transformBy(ZaGeMatrix3d::scaling(s, ZaGePoint3d::kOrigin)), eOk);
    const double k = s == 2.0 ? 2.0 : 1.0;
    EXPECT_DOUBLE_EQ(c->rowHeight(0), 1.0 * k);
    EXPECT_DOUBLE_EQ(c->columnWidth(1), 2.0 * k);
    EXPECT_DOUBLE_EQ(c->textHeight(1, 1), 0.25 * k);
    EXPECT_DOUBLE_EQ(c->margin(1, 1, 2), 0.1 * k);
    EXPECT_DOUBLE_EQ(c->margin(-1, -1, 1), tableMargin * k);
    EXPECT_DOUBLE_EQ(c->textHeight(2, -1), rowText * k);
    EXPECT_EQ(c->cellState(1, 1), ZaDb::kCellStateFormatLocked);
    EXPECT_DOUBLE_EQ(t->breakData.breakSpacing, 0.5 * k);
    EXPECT_DOUBLE_EQ(t->breakData.breakHeights[0].height, 3.0 * k);
    EXPECT_TRUE(t->breakData.breakHeights[0].offset.isEqualTo(ZaGeVector3d(k, 0, 0)));
  }
}
// A transformed copy is scaled like the table itself; the table stays.
TEST(ZaDbTableTransform, TransformedCopyIsScaledAndTheTableStays) {
  PickTable g(3, 2);
  ZaSmartPtr<ZaDbEntity> copy;
  EXPECT_EQ(g.table->getTransformedCopy(ZaGeMatrix3d::scaling(ZaGeScale3d(2, 1, 1)), copy), eCannotScaleNonUniformly);
  EXPECT_FALSE(copy);
  ASSERT_EQ(g.table->getTransformedCopy(ZaGeMatrix3d::scaling(3.0, ZaGePoint3d::kOrigin), copy), eOk);
  const ZaSmartPtr<ZaDbTable> t = ZaDbTable::cast(copy.get());
  ASSERT_TRUE(t);
  EXPECT_DOUBLE_EQ(t->content()->columnWidth(0), 6.0);
  EXPECT_DOUBLE_EQ(t->width(), 12.0);
  EXPECT_DOUBLE_EQ(g.table->content()->columnWidth(0), 2.0);
  EXPECT_DOUBLE_EQ(g.table->width(), 4.0);
}
/// The table of a realworld drawing, open for write.
ZaSmartPtr<ZaDbTable> onlyTable(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbObjectIterator> it = space->newIterator(); !it->done(); it->step())
    if (ZaDbTable::cast(it->entity(ZaDb::kForRead).get())) return ZaDbTable::cast(it->entity(ZaDb::kForWrite).get());
  return {};
}

/// The world box of the entities of the table's block as it shows them.
ZaGeExtents3d blockBox(const ZaDbTable* t) {
  ZaGeExtents3d box;
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(t->blockTableRecord().safeOpenObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step()) {
    ZaGeExtents3d own;
    if (it->entity(ZaDb::kForRead)->getGeomExtents(own) != eOk) continue;
    own.transformBy(t->blockTransform());
    box.addExt(own);
  }
  return box;
}

// Real tables mirrored, scaled and turned about their own corner: the table
// and the block its close rebuilds cover the transformed ground, the block
// is shown without a mirror, so that every text still reads, and a scale
// reaches the texts' heights.
TEST(ZaDbTableTransform, RealTablesMirroredAndScaled) {
  const std::filesystem::path folder =
      std::filesystem::path(ZA_CORPUS_DIR).parent_path() / "realworld" / "ezdxf" / "examples_dxf";
  TablePickRuntime rt;
  int seen = 0;
  for (const char* name : {"acad_table_simple.dxf", "acad_table_with_blk_ref.dxf"}) {
    if (!std::filesystem::exists(folder / name)) continue;
    for (int kind = 0; kind < 4; ++kind) {
      SCOPED_TRACE(testing::Message() << name << " matrix " << kind);
      ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
      ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), dwgFileBytes(folder / name));
      ZaSmartPtr<ZaDbTable> t = onlyTable(db.get());
      ASSERT_TRUE(t);
      const ZaGePoint3d corner = t->position();
      const ZaGeMatrix3d m = kind == 0   ? ZaGeMatrix3d::mirroring(ZaGePlane(corner, ZaGeVector3d::kXAxis))
                             : kind == 1 ? ZaGeMatrix3d::mirroring(ZaGePlane(corner, ZaGeVector3d::kYAxis))
                             : kind == 2 ? ZaGeMatrix3d::scaling(2.0, corner)
                                         : ZaGeMatrix3d::rotation(M_PI / 2, ZaGeVector3d::kZAxis, corner);
      ZaGeExtents3d before;
      ASSERT_EQ(t->getGeomExtents(before), eOk);
      const double size = before.minPoint().distanceTo(before.maxPoint());
      const double height = t->content()->textHeight(0, 0);
      ASSERT_EQ(t->transformBy(m), eOk);
      // The close rebuilds the block.
      const ZaDbObjectId id = t->objectId();
      t = nullptr;
      t = ZaDbTable::cast(id.safeOpenObject(ZaDb::kForRead).get());
      const ZaGeExtents3d want = transformed(before, m);
      ZaGeExtents3d after;
      ASSERT_EQ(t->getGeomExtents(after), eOk);
      EXPECT_LT(after.minPoint().distanceTo(want.minPoint()), 1e-6 * size);
      EXPECT_LT(after.maxPoint().distanceTo(want.maxPoint()), 1e-6 * size);
      const ZaGeExtents3d shown = blockBox(t.get());
      EXPECT_LT(shown.minPoint().distanceTo(want.minPoint()), 1e-6 * size);
      EXPECT_LT(shown.maxPoint().distanceTo(want.maxPoint()), 1e-6 * size);
      EXPECT_GT(t->blockTransform().det(), 0.0);
      EXPECT_DOUBLE_EQ(t->content()->textHeight(0, 0), kind == 2 ? 2.0 * height : height);
      ++seen;
    }
  }
  if (seen == 0) GTEST_SKIP() << "no drawings";
}
}  // namespace zatest_ZaDbTableTransformTest
