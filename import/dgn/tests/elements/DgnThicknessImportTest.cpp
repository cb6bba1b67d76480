// Thick DGN lines, arcs, ellipses and shapes: the drawing entity keeps the
// extrusion (its distance, side and direction), and a 3D element whose
// extrusion no drawing entity can keep is drawn instead. Expected values
// are worked by hand from the element's axes.
#include <cmath>
#include <numbers>
#include <vector>

#include "ModelSpaceImportFixture.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dgn/elements/ZaDgElementHeaders.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbEllipse.h"
#include "entities/curves/ZaDbFace.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "module/DgnImportContext.h"

namespace zatest_dgnimport {

namespace ki = KV_DGN_IMPORT;
constexpr double kPi = std::numbers::pi;

class DgnThicknessImport : public ModelSpaceImportFixture {
 protected:
  static void thicken(ZaDgElement* element, double t, const ZaGeVector3d& direction = ZaGeVector3d::kIdentity) {
    auto* record = dynamic_cast<CDGElementGeneral*>(element->impl());
    ASSERT_TRUE(record);
    record->setThickness(t);
    record->setThicknessDirection(direction);
  }
  /// Imports the element; the entities it added to model space.
  std::vector<ZaSmartPtr<ZaDbEntity>> import(ZaDgElement* element) {
    std::size_t before = entities().size();
    const_cast<ki::DgnImportCensus&>(ki::lastImportCensus()).clear();
    ki::importPEOf(element)->importElement(element, space.get());
    std::vector<ZaSmartPtr<ZaDbEntity>> all = entities();
    return {all.begin() + std::ptrdiff_t(before), all.end()};
  }
  std::vector<ZaSmartPtr<ZaDbEntity>> entities() {
    std::vector<ZaSmartPtr<ZaDbEntity>> out;
    for (auto it = space->newIterator(); !it->done(); it->step()) out.push_back(it->entity());
    return out;
  }
  /// Whether the last import went through the element's own importer.
  static bool ownImporter() {
    for (const auto& [type, row] : ki::lastImportCensus())
      if (row.own) return true;
    return false;
  }
  static ZaSmartPtr<ZaDgArc3d> arc3d(double a, double b, double sweep) {
    ZaSmartPtr<ZaDgArc3d> arc = ZaDgArc3d::createObject();
    arc->setPrimaryAxis(a);
    arc->setSecondaryAxis(b);
    arc->setOrigin(ZaGePoint3d(1, 2, 3));
    arc->setRotation(ZaGeQuaternion(1, 0, 0, 0));
    arc->setStartAngle(0);
    arc->setSweepAngle(sweep);
    return arc;
  }

};

// Catches a thickness lost on the way, a 3D line extruded along the wrong
// normal (or a 2D one given a normal), and a normal set for a line of no
// thickness.
TEST_F(DgnThicknessImport, LinesExtrudeAlongTheirThicknessNormal) {
  struct Case {
    const char* what;
    bool flat;
    ZaGePoint3d s, e;
    double t;
    ZaGeVector3d direction, normal;
  };
  const double r = std::sqrt(0.5);
  const std::vector<Case> cases = {
      {"2D, thick", true, {1, 2, 0}, {4, 6, 0}, 5, ZaGeVector3d::kIdentity, ZaGeVector3d::kZAxis},
      {"3D, own direction", false, {0, 0, 0}, {1, 0, 0}, 0, {0, 1, 0}, {0, 1, 0}},
      {"3D, sloped", false, {0, 0, 0}, {1, 0, 1}, 2, ZaGeVector3d::kIdentity, {-r, 0, r}},
      {"3D, sloped reversed", false, {1, 0, 1}, {0, 0, 0}, 2, ZaGeVector3d::kIdentity, {-r, 0, r}},
      {"3D, vertical", false, {0, 0, 0}, {0, 0, 3}, 1, ZaGeVector3d::kIdentity, {1, 0, 0}},
      {"3D, thin", false, {0, 0, 0}, {1, 0, 1}, 0, ZaGeVector3d::kIdentity, ZaGeVector3d::kZAxis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZaSmartPtr<ZaDgElement> element;
    if (c.flat) {
      ZaSmartPtr<ZaDgLine2d> line = ZaDgLine2d::createObject();
      line->setStartPoint(c.s);
      line->setEndPoint(c.e);
      element = ZaSmartPtr<ZaDgElement>(line.get());
    } else {
      ZaSmartPtr<ZaDgLine3d> line = ZaDgLine3d::createObject();
      line->setStartPoint(c.s);
      line->setEndPoint(c.e);
      element = ZaSmartPtr<ZaDgElement>(line.get());
    }
    thicken(element.get(), c.t, c.direction);
    const auto made = import(element.get());
    ASSERT_EQ(made.size(), 1u);
    auto line = ZaDbLine::cast(made[0].get());
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->thickness(), c.t);
    EXPECT_TRUE(line->normal().isEqualTo(c.normal, ZaGeTol(1e-9)))
        << line->normal().x << " " << line->normal().y << " " << line->normal().z;
    EXPECT_TRUE(line->startPoint().isEqualTo(c.s));
  }
}

// Catches the sign of a circle or arc extruded against its normal, a 2D
// arc that drops its thickness, and a thick ellipse (or a circle extruded
// askew) made as an entity that cannot show the extrusion.
TEST_F(DgnThicknessImport, ArcsKeepTheirExtrusionOrAreDrawn) {
  struct Case {
    const char* what;
    double a, b, sweep, t;
    ZaGeVector3d direction;
    bool own;
    double thickness;
  };
  const std::vector<Case> cases = {
      {"circle along its normal", 5, 5, 2 * kPi, 2, {0, 0, 1}, true, 2},
      {"circle against its normal", 5, 5, 2 * kPi, 2, {0, 0, -1}, true, -2},
      {"arc against its normal", 5, 5, kPi / 2, 2, {0, 0, -1}, true, -2},
      {"arc, no direction", 5, 5, kPi / 2, 3, ZaGeVector3d::kIdentity, true, 3},
      {"circle extruded at 45 degrees", 5, 5, 2 * kPi, 1, {std::sqrt(0.5), 0, std::sqrt(0.5)}, false, 0},
      {"thick elliptical arc", 4, 2, kPi / 2, 1, ZaGeVector3d::kIdentity, false, 0},
      {"thin elliptical arc", 4, 2, kPi / 2, 0, ZaGeVector3d::kIdentity, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZaSmartPtr<ZaDgArc3d> arc = arc3d(c.a, c.b, c.sweep);
    thicken(arc.get(), c.t, c.direction);
    const auto made = import(arc.get());
    EXPECT_EQ(ownImporter(), c.own);
    // What the collector draws of it is its own business.
    if (!c.own) {
      continue;
    }
    ASSERT_EQ(made.size(), 1u);
    if (auto circle = ZaDbCircle::cast(made[0].get())) EXPECT_DOUBLE_EQ(circle->thickness(), c.thickness);
    else if (auto drawn = ZaDbArc::cast(made[0].get())) EXPECT_DOUBLE_EQ(drawn->thickness(), c.thickness);
    else EXPECT_TRUE(ZaDbEllipse::cast(made[0].get()));
  }

  ZaSmartPtr<ZaDgArc2d> flat = ZaDgArc2d::createObject();
  flat->setPrimaryAxis(2);
  flat->setSecondaryAxis(2);
  flat->setStartAngle(kPi / 2);
  flat->setSweepAngle(-kPi / 2);
  flat->setRotationAngle(kPi / 4);
  thicken(flat.get(), 4);
  const auto made = import(flat.get());
  ASSERT_EQ(made.size(), 1u);
  auto arc = ZaDbArc::cast(made[0].get());
  ASSERT_TRUE(arc);
  EXPECT_DOUBLE_EQ(arc->thickness(), 4);
  EXPECT_NEAR(arc->startAngle(), kPi / 4, 1e-12);
  EXPECT_NEAR(arc->endAngle(), 3 * kPi / 4, 1e-12);
}

// Catches a 3D circle-shaped ellipse that loses its thickness or its side,
// and a thick unequal one imported as an ellipse.
TEST_F(DgnThicknessImport, ThreeDimensionalEllipsesKeepACirclesExtrusion) {
  ZaSmartPtr<ZaDgEllipse3d> round = ZaDgEllipse3d::createObject();
  round->setPrimaryAxis(3);
  round->setSecondaryAxis(3);
  round->setRotation(ZaGeQuaternion(1, 0, 0, 0));
  thicken(round.get(), 1.5, {0, 0, -1});
  auto made = import(round.get());
  ASSERT_EQ(made.size(), 1u);
  auto circle = ZaDbCircle::cast(made[0].get());
  ASSERT_TRUE(circle);
  EXPECT_DOUBLE_EQ(circle->thickness(), -1.5);

  ZaSmartPtr<ZaDgEllipse3d> oval = ZaDgEllipse3d::createObject();
  oval->setPrimaryAxis(4);
  oval->setSecondaryAxis(2);
  oval->setRotation(ZaGeQuaternion(1, 0, 0, 0));
  thicken(oval.get(), 1);
  import(oval.get());
  EXPECT_FALSE(ownImporter());
}

// Catches a shape polyline without the shape's thickness, and a shape the
// curves-only import makes as a face or hands to the collector.
TEST_F(DgnThicknessImport, ShapesKeepTheirThicknessAndCurvesOnlyGivesOutlines) {
  ZaSmartPtr<ki::DgnProperties> props = ki::newDgnProperties();
  props->shapeImportMode3d = 2;
  context.properties = props.get();
  const std::vector<ZaGePoint3d> corners = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 0, 0}};
  ZaSmartPtr<ZaDgShape3d> shape = ZaDgShape3d::createObject();
  for (const ZaGePoint3d& p : corners) shape->addVertex(p);
  thicken(shape.get(), 2.5);
  ki::ZaDgnImportContext::setImportCurvesOnlyFlag(true);
  auto made = import(shape.get());
  ASSERT_EQ(made.size(), 1u);
  auto outline = ZaDbPolyline::cast(made[0].get());
  ASSERT_TRUE(outline);
  EXPECT_TRUE(outline->isClosed());
  EXPECT_EQ(outline->numVerts(), 3u);
  EXPECT_DOUBLE_EQ(outline->thickness(), 2.5);

  // Without curves only, mode 1 makes the triangle a face.
  props->shapeImportMode3d = 1;
  ki::ZaDgnImportContext::setImportCurvesOnlyFlag(false);
  made = import(shape.get());
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(ZaDbFace::cast(made[0].get()));
  context.properties = nullptr;
}

// Catches a lock that does not reach the entity, one that stays after it
// is lifted, and accessors that answer other than their defaults outside
// a run.
TEST_F(DgnThicknessImport, ALockedColourReplacesTheElementsOwn) {
  const auto importedColor = [&](std::uint32_t index) {
    ZaSmartPtr<ZaDgLine3d> line = ZaDgLine3d::createObject();
    line->setEndPoint(ZaGePoint3d(1, 0, 0));
    line->setColorIndex(index);
    const auto made = import(line.get());
    return made.size() == 1 ? made[0]->color() : ZaCmColor();
  };
  const ZaCmColor red = importedColor(3), blue = importedColor(5);
  ASSERT_NE(red, blue);
  using C = ki::ZaDgnImportContext;
  C::setLockColor(5);
  C::setLockColorMode(true);
  EXPECT_EQ(importedColor(3), blue);
  C::setLockColorMode(false);
  EXPECT_EQ(importedColor(3), red);

  ki::popImportContext();
  EXPECT_FALSE(C::getLockColorMode());
  EXPECT_EQ(C::getLockColor(), 0u);
  EXPECT_TRUE(C::getConvertEmptyDataFieldsToSpacesFlag());
  EXPECT_FALSE(C::getUnderlineDataFieldsFlag() || C::getImportCurvesOnlyFlag() || C::isImportDgTextAsDbMText());
  EXPECT_EQ(C::getShape3dImportMode(), 1);
  EXPECT_EQ(C::getShape2dImportMode() + C::getEllipse2dImportMode() + C::getEllipse3dImportMode(), 0);
  EXPECT_DOUBLE_EQ(C::getDimDataScale(), 1.0);
  EXPECT_TRUE(C::getCellHeaderTransform().isEqualTo(ZaGeMatrix3d::kIdentity));
  C::setDimDataScale(2.0);
  EXPECT_DOUBLE_EQ(C::getDimDataScale(), 1.0);
  ki::pushImportContext(&context);
}

}  // namespace zatest_dgnimport
