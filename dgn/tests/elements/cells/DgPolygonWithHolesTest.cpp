// Polygons with holes: a cell with its H bit whose members are closed
// boundaries draws them as one shell (outer loop positive, holes negative)
// when shaded, and member by member when it carries no fill of its own.
#include <algorithm>
#include <string>

#include "DgTestModule.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"

namespace zatest_DgPolygonWithHolesTest {
using zatest_DgTestModule::DgModuleTest;
using DgPolygonWithHoles = DgModuleTest;

ZaSmartPtr<ZaDgShape2d> square(double x, double y, double side, bool hole) {
  ZaSmartPtr<ZaDgShape2d> s = ZaDgShape2d::createObject();
  for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {side, 0.0}, {side, side}, {0.0, side}, {0.0, 0.0}})
    s->addVertex(ZaGePoint3d(x + dx, y + dy, 0));
  s->setHoleFlag(hole);
  return s;
}

/// An outer 10 × 10 square with two 2 × 2 holes.
ZaSmartPtr<ZaDgCellHeader2d> area() {
  ZaSmartPtr<ZaDgCellHeader2d> cell = ZaDgCellHeader2d::createObject();
  cell->add(square(0, 0, 10, false).get());
  cell->add(square(2, 2, 2, true).get());
  cell->add(square(6, 6, 2, true).get());
  return cell;
}

std::vector<std::string> drawn(const ZaGiDrawable* d, ZaGiRegenType regen) {
  GiDrawRecorder rec;
  rec.regenType = regen;
  rec.drawTop(d);
  return rec.log;
}

std::size_t count(const std::vector<std::string>& log, const std::string& prefix) {
  return std::size_t(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(prefix) != std::string::npos; }));
}

TEST_F(DgPolygonWithHoles, ACellOfClosedMembersWithItsHBitIsAPolygonWithHoles) {
  EXPECT_TRUE(area()->isPolygonWithHoles());
  ZaSmartPtr<ZaDgCellHeader2d> withLine = area();
  ZaSmartPtr<ZaDgLineString2d> open = ZaDgLineString2d::createObject();
  open->addVertex(ZaGePoint3d(0, 0, 0));
  open->addVertex(ZaGePoint3d(1, 1, 0));
  withLine->add(open.get());
  EXPECT_FALSE(withLine->isPolygonWithHoles());
  EXPECT_FALSE(ZaDgCellHeader2d::createObject()->isPolygonWithHoles());
}

TEST_F(DgPolygonWithHoles, AShadedAreaIsOneShellWithItsHolesAndAnUnfilledOneItsMembers) {
  ZaSmartPtr<ZaDgCellHeader2d> cell = area();
  // Three loops of four corners: 12 vertices; the face list holds a count
  // and four indexes per loop.
  const std::vector<std::string> shaded = drawn(cell.get(), kZaGiHideOrShadeCommand);
  EXPECT_EQ(count(shaded, "shell vertices=12 faceList=15"), 1u);
  EXPECT_EQ(count(shaded, "polygon"), 0u);
  // Fills shown and none on the cell: each member draws itself.
  const std::vector<std::string> plain = drawn(cell.get(), kZaGiStandardDisplay);
  EXPECT_EQ(count(plain, "shell"), 0u);
  EXPECT_EQ(count(plain, "polygon") + count(plain, "polyline"), 3u);
}

TEST_F(DgPolygonWithHoles, MembersInPlanesApartMakeAnOrdinaryCellAtTheFirstDraw) {
  ZaSmartPtr<ZaDgCellHeader3d> cell = ZaDgCellHeader3d::createObject();
  ZaSmartPtr<ZaDgShape3d> floor = ZaDgShape3d::createObject();
  ZaSmartPtr<ZaDgShape3d> wall = ZaDgShape3d::createObject();
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 0, 0), ZaGePoint3d(4, 4, 0), ZaGePoint3d(0, 0, 0)})
    floor->addVertex(p);
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 0, 0), ZaGePoint3d(4, 0, 4), ZaGePoint3d(0, 0, 0)})
    wall->addVertex(p);
  cell->add(floor.get());
  cell->add(wall.get());
  ASSERT_TRUE(cell->isPolygonWithHoles());
  EXPECT_EQ(count(drawn(cell.get(), kZaGiHideOrShadeCommand), "shell"), 0u);
  EXPECT_FALSE(cell->isPolygonWithHoles());
}

}  // namespace zatest_DgPolygonWithHolesTest
