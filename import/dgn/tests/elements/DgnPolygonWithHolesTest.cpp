// Polygons with holes: a cell of an outer square and two square holes
// comes in as its three boundary curves under one hatch of three loops
// whose area is the outer square's minus the holes' (100 - 2 · 4 = 92).
#include <vector>

#include "ModelSpaceImportFixture.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/linkage/ZaDgDisplayAttributeLinkages.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "module/DgnImportContext.h"

namespace zatest_dgnimport {

namespace ki = KV_DGN_IMPORT;

class DgnPolygonWithHoles : public ModelSpaceImportFixture {
 protected:
  static ZaSmartPtr<ZaDgShape2d> square(double x, double y, double side, bool hole) {
    ZaSmartPtr<ZaDgShape2d> s = ZaDgShape2d::createObject();
    for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {side, 0.0}, {side, side}, {0.0, side}, {0.0, 0.0}})
      s->addVertex(ZaGePoint3d(x + dx, y + dy, 0));
    s->setHoleFlag(hole);
    return s;
  }
  /// The cell, its outer square given to `dress` before it is added.
  template <class F>
  static ZaSmartPtr<ZaDgCellHeader2d> area(F&& dress) {
    ZaSmartPtr<ZaDgCellHeader2d> cell = ZaDgCellHeader2d::createObject();
    ZaSmartPtr<ZaDgShape2d> outer = square(0, 0, 10, false);
    dress(outer.get());
    cell->add(outer.get());
    cell->add(square(2, 2, 2, true).get());
    cell->add(square(6, 6, 2, true).get());
    return cell;
  }
  /// The entities of the block the cell became, in order.
  std::vector<ZaSmartPtr<ZaDbEntity>> import(ZaDgElement* cell) {
    ki::importPEOf(cell)->importElement(cell, space.get());
    std::vector<ZaSmartPtr<ZaDbEntity>> out;
    ZaSmartPtr<ZaDbBlockReference> insert;
    for (auto it = space->newIterator(); !it->done(); it->step())
      if (auto ref = ZaDbBlockReference::cast(it->entity().get())) insert = ref;
    if (insert.isNull()) return out;
    auto block = ZaDbBlockTableRecord::cast(insert->blockTableRecord().openObject(ZaDb::kForRead).get());
    for (auto it = block->newIterator(); !it->done(); it->step()) out.push_back(it->entity());
    return out;
  }
  static void fillWith(ZaDgElement* element, std::uint32_t colorIndex) {
    auto linkage = ZaDgFillColorLinkage::cast(ZaDgFillColorLinkage::desc()->create().get());
    linkage->setColorIndex(colorIndex);
    element->addLinkage(ZaDgDisplayStyleLinkage::kPrimaryId, ZaRxObjectPtr(linkage.get()));
  }
  static void gradientWith(ZaDgElement* element) {
    ZaDgGradientFill fill;
    fill.setGradientType(ZaDgGradientFill::kLinear);
    auto linkage = ZaDgGradientFillLinkage::cast(ZaDgGradientFillLinkage::desc()->create().get());
    linkage->setGradientFill(fill);
    element->addLinkage(ZaDgDisplayStyleLinkage::kPrimaryId, ZaRxObjectPtr(linkage.get()));
  }

};

// Catches holes filled over (one loop, area 100), a hatch per member, a
// fill drawn over its outlines, and gradient outlines left showing.
TEST_F(DgnPolygonWithHoles, TheAreaIsOneHatchWithTheHolesAsInnerLoops) {
  struct Case {
    const char* what;
    bool gradient;
  };
  for (const Case& c : {Case{"solid", false}, Case{"gradient", true}}) {
    SCOPED_TRACE(c.what);
    ZaSmartPtr<ZaDgCellHeader2d> cell =
        area([&](ZaDgElement* outer) { c.gradient ? gradientWith(outer) : fillWith(outer, 3); });
    ASSERT_TRUE(cell->isPolygonWithHoles());
    const auto made = import(cell.get());
    ASSERT_EQ(made.size(), 4u);
    std::size_t hatches = 0, curves = 0;
    ZaSmartPtr<ZaDbHatch> hatch;
    for (const auto& e : made) {
      if (auto h = ZaDbHatch::cast(e.get())) hatch = h, ++hatches;
      else if (ZaDbPolyline::cast(e.get())) {
        ++curves;
        EXPECT_EQ(e->visibility() == ZaDb::kInvisible, c.gradient);
      }
    }
    ASSERT_EQ(hatches, 1u);
    EXPECT_EQ(curves, 3u);
    ASSERT_EQ(hatch->numLoops(), 3);
    // Each loop is tied to a boundary curve of the block.
    for (int i = 0; i < 3; ++i) {
      ZaArray<ZaDbObjectId> sources;
      hatch->getAssocObjIdsAt(i, sources);
      ASSERT_EQ(sources.length(), 1u);
      EXPECT_TRUE(ZaDbPolyline::cast(sources[0].openObject(ZaDb::kForRead).get()));
    }
    double a = 0;
    ASSERT_EQ(hatch->getArea(a), eOk);
    EXPECT_NEAR(a, 92.0, 1e-9);
    if (c.gradient) {
      EXPECT_TRUE(hatch->isGradient());
    } else {
      EXPECT_TRUE(hatch->isSolidFill());
      EXPECT_TRUE(ZaDbHatch::cast(made[0].get())) << "the solid fill lies under its outlines";
    }
  }
}

TEST_F(DgnPolygonWithHoles, AnUnfilledAreaOrAFillOnAHoleOnlyComesInMemberByMember) {
  for (bool onHole : {false, true}) {
    SCOPED_TRACE(onHole);
    ZaSmartPtr<ZaDgCellHeader2d> cell = area([](ZaDgElement*) {});
    if (onHole) {
      ZaSmartPtr<ZaDgShape2d> hole = square(4, 4, 1, true);
      fillWith(hole.get(), 3);
      cell->add(hole.get());
    }
    const auto made = import(cell.get());
    std::size_t polylines = 0;
    for (const auto& e : made) polylines += ZaDbPolyline::cast(e.get()) ? 1 : 0;
    EXPECT_EQ(polylines, onHole ? 4u : 3u);
    // The hole's own fill stays its own: no area hatch of all the loops.
    for (const auto& e : made) {
      if (auto h = ZaDbHatch::cast(e.get())) {
        EXPECT_EQ(h->numLoops(), 1);
      }
    }
  }
}

}  // namespace zatest_dgnimport
