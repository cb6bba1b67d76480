// The fills of closed DGN elements: a filled ellipse, shape or complex
// shape comes in with a solid hatch or a gradient hatch under its outline
// and tied to it, the background fill as a wipeout in its place. Areas and
// colours are worked by hand from the element's axes and linkages.
#include <cmath>
#include <numbers>
#include <vector>

#include "ModelSpaceImportFixture.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/wipeout/ZaDbWipeout.h"
#include "dgn/elements/ZaDgElementHeaders.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/linkage/ZaDgDisplayAttributeLinkages.h"
#include "elements/DgnElementFills.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbEllipse.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "module/DgnImportContext.h"

namespace zatest_dgnimport {

namespace ki = KV_DGN_IMPORT;
constexpr double kPi = std::numbers::pi;

class DgnElementFill : public ModelSpaceImportFixture {
 protected:
  static void fillWith(ZaDgElement* element, std::uint32_t colorIndex) {
    auto linkage = ZaDgFillColorLinkage::cast(ZaDgFillColorLinkage::desc()->create().get());
    linkage->setColorIndex(colorIndex);
    element->addLinkage(ZaDgDisplayStyleLinkage::kPrimaryId, ZaRxObjectPtr(linkage.get()));
  }
  static void gradientWith(ZaDgElement* element, const ZaDgGradientFill& fill) {
    auto linkage = ZaDgGradientFillLinkage::cast(ZaDgGradientFillLinkage::desc()->create().get());
    linkage->setGradientFill(fill);
    element->addLinkage(ZaDgDisplayStyleLinkage::kPrimaryId, ZaRxObjectPtr(linkage.get()));
  }
  static ZaSmartPtr<ZaDgEllipse2d> ellipse(double a, double b) {
    ZaSmartPtr<ZaDgEllipse2d> e = ZaDgEllipse2d::createObject();
    e->setPrimaryAxis(a);
    e->setSecondaryAxis(b);
    e->setOrigin(ZaGePoint3d(10, 20, 0));
    e->setRotationAngle(kPi / 6);
    return e;
  }
  /// Imports the element; the entities it added to model space, in order.
  std::vector<ZaSmartPtr<ZaDbEntity>> import(ZaDgElement* element) {
    const std::size_t before = entities().size();
    ki::importPEOf(element)->importElement(element, space.get());
    std::vector<ZaSmartPtr<ZaDbEntity>> all = entities();
    return {all.begin() + std::ptrdiff_t(before), all.end()};
  }
  std::vector<ZaSmartPtr<ZaDbEntity>> entities() {
    std::vector<ZaSmartPtr<ZaDbEntity>> out;
    for (auto it = space->newIterator(); !it->done(); it->step()) out.push_back(it->entity());
    return out;
  }
  /// The hatch comes first, tied to the outline that follows it.
  static ZaSmartPtr<ZaDbHatch> hatchUnder(const std::vector<ZaSmartPtr<ZaDbEntity>>& made) {
    EXPECT_EQ(made.size(), 2u);
    if (made.size() != 2) return {};
    ZaSmartPtr<ZaDbHatch> hatch = ZaDbHatch::cast(made[0].get());
    EXPECT_TRUE(hatch);
    if (!hatch) return {};
    ZaArray<ZaDbObjectId> sources;
    hatch->getAssocObjIdsAt(0, sources);
    EXPECT_TRUE(hatch->associative());
    EXPECT_EQ(sources.length(), 1u);
    if (sources.length() == 1) {
      EXPECT_EQ(sources[0], made[1]->objectId());
    }
    return hatch;
  }

};

// Catches a filled ellipse or circle imported as its outline alone, a fill
// drawn over the outline, a loop other than the ellipse (area pi a b), and
// a fill in the element's colour instead of its fill colour.
TEST_F(DgnElementFill, FilledEllipsesAndCirclesLieUnderASolidHatch) {
  struct Case {
    const char* what;
    double a, b;
  };
  for (const Case& c : {Case{"ellipse", 4, 1.5}, Case{"circle", 3, 3}}) {
    SCOPED_TRACE(c.what);
    ZaSmartPtr<ZaDgEllipse2d> e = ellipse(c.a, c.b);
    fillWith(e.get(), 3);
    const auto made = import(e.get());
    ZaSmartPtr<ZaDbHatch> hatch = hatchUnder(made);
    ASSERT_TRUE(hatch);
    EXPECT_TRUE(c.a == c.b ? bool(ZaDbCircle::cast(made[1].get())) : bool(ZaDbEllipse::cast(made[1].get())));
    EXPECT_TRUE(hatch->isSolidFill());
    EXPECT_EQ(hatch->patternName(), ZaString(L"SOLID"));
    EXPECT_TRUE(hatch->normal().isEqualTo(ZaGeVector3d::kZAxis));
    double area = 0;
    ASSERT_EQ(hatch->getArea(area), eOk);
    EXPECT_NEAR(area, kPi * c.a * c.b, 1e-4 * area);  // the area of the sampled curve
    // The fill colour is what the shape importer gives the same fill.
    ZaSmartPtr<ZaDgShape2d> square = ZaDgShape2d::createObject();
    for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0), ZaGePoint3d(1, 1, 0), ZaGePoint3d(0, 0, 0)})
      square->addVertex(p);
    fillWith(square.get(), 3);
    const auto shape = import(square.get());
    ASSERT_EQ(shape.size(), 2u);
    EXPECT_EQ(hatch->color(), shape[0]->color());
    EXPECT_NE(hatch->color(), made[1]->color());
  }
}

// Catches a background fill drawn as a solid hatch, a wipeout beside the
// ellipse instead of in its place, and a boundary off the ellipse; and a
// fill imported while the view hides fills.
TEST_F(DgnElementFill, BackgroundFillIsAWipeoutAndHiddenFillsAreLeftOut) {
  ZaSmartPtr<ZaDgEllipse2d> e = ellipse(4, 1.5);
  fillWith(e.get(), 255);
  auto made = import(e.get());
  ASSERT_EQ(made.size(), 1u);
  ZaSmartPtr<ZaDbWipeout> wipeout = ZaDbWipeout::cast(made[0].get());
  ASSERT_TRUE(wipeout);
  ZaArray<ZaGePoint3d> corners;
  wipeout->getVertices(corners);
  ASSERT_GE(corners.length(), 16u);
  // Back in the ellipse's own axes every corner lies on it.
  const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
  for (const ZaGePoint3d& p : corners) {
    const double x = (p.x - 10) * c + (p.y - 20) * s, y = -(p.x - 10) * s + (p.y - 20) * c;
    EXPECT_NEAR(x * x / 16 + y * y / 2.25, 1.0, 1e-3);
  }

  ki::ZaDgnImportViewFlags hidden;
  hidden.setShowFillsFlag(false);
  ki::ZaDgnImportContext::pushViewFlags(hidden);
  ZaSmartPtr<ZaDgEllipse2d> plain = ellipse(4, 1.5);
  fillWith(plain.get(), 3);
  made = import(plain.get());
  ki::ZaDgnImportContext::popViewFlags();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(ZaDbEllipse::cast(made[0].get()));
}

// Catches a gradient given the wrong name for its type or inversion, keys
// other than the first and last, and a one-key or keyless gradient without
// the grey of its white intensity (int(0.4 * 255) = 102).
TEST_F(DgnElementFill, GradientsTakeTheirNameAngleAndEndColours) {
  struct Name {
    std::int32_t type;
    bool invert;
    const wchar_t* name;
  };
  for (const Name& n : {Name{1, false, L"LINEAR"}, Name{2, true, L"INVCURVED"}, Name{3, false, L"CYLINDER"},
                        Name{4, true, L"INVSPHERICAL"}, Name{5, false, L"HEMISPHERICAL"}}) {
    ZaDgGradientFill fill;
    fill.setGradientType(n.type);
    fill.setInvertFlag(n.invert);
    fill.setAngle(0.75);
    ZaSmartPtr<ZaDbHatch> hatch = ZaDbHatch::createObject();
    ki::importGradient(hatch.get(), fill);
    EXPECT_TRUE(hatch->isGradient());
    EXPECT_EQ(hatch->gradientName(), ZaString(n.name));
    EXPECT_DOUBLE_EQ(hatch->gradientAngle(), 0.75);
  }

  struct Keys {
    const char* what;
    std::vector<ZaDgGradientKey> keys;
    bool oneColor;
    std::uint32_t first, second;  // 0xRRGGBB
  };
  const std::vector<Keys> cases = {
      {"three keys", {{0.0, 0x0000FF}, {0.5, 0x00FF00}, {1.0, 0x123456}}, false, 0xFF0000, 0x563412},
      {"one key", {{0.2, 0x00FF00}}, true, 0x00FF00, 0x666666},
      {"no key", {}, true, 0x0A141E, 0x666666},
  };
  for (const Keys& k : cases) {
    SCOPED_TRACE(k.what);
    ZaDgGradientFill fill;
    fill.setWhiteIntensity(0.4);
    while (fill.getKeyCount()) fill.deleteKey(0);
    for (const ZaDgGradientKey& key : k.keys) fill.addKey(key);
    ZaSmartPtr<ZaDbHatch> hatch = ZaDbHatch::createObject();
    ZaCmColor own;
    own.setRGB(10, 20, 30);
    hatch->setColor(own);
    ki::importGradient(hatch.get(), fill);
    EXPECT_EQ(hatch->getGradientOneColorMode(), k.oneColor);
    ZaArray<ZaCmColor> colors;
    ZaArray<double> values;
    hatch->getGradientColors(colors, values);
    ASSERT_EQ(colors.length(), 2u);
    const auto rgb = [](const ZaCmColor& c) { return std::uint32_t(c.red()) << 16 | c.green() << 8 | c.blue(); };
    EXPECT_EQ(rgb(colors[0]), k.first);
    EXPECT_EQ(rgb(colors[1]), k.second);
  }
}

// Catches a gradient shape imported as its outline alone (or as a face),
// with the gradient over it or off its plane, and a gradient imported
// while patterns are hidden.
TEST_F(DgnElementFill, GradientShapesLieUnderAGradientHatch) {
  const auto shape = [&] {
    ZaSmartPtr<ZaDgShape2d> square = ZaDgShape2d::createObject();
    for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(2, 0, 0), ZaGePoint3d(2, 3, 0), ZaGePoint3d(0, 3, 0),
                                 ZaGePoint3d(-1, 1, 0), ZaGePoint3d(0, 0, 0)})
      square->addVertex(p);
    ZaDgGradientFill fill;
    fill.setGradientType(ZaDgGradientFill::kSpherical);
    gradientWith(square.get(), fill);
    return square;
  };
  ZaSmartPtr<ZaDgShape2d> square = shape();
  auto made = import(square.get());
  ZaSmartPtr<ZaDbHatch> hatch = hatchUnder(made);
  ASSERT_TRUE(hatch);
  EXPECT_TRUE(ZaDbPolyline::cast(made[1].get()));
  EXPECT_TRUE(hatch->isGradient());
  EXPECT_EQ(hatch->gradientName(), ZaString(L"SPHERICAL"));
  double area = 0;
  ASSERT_EQ(hatch->getArea(area), eOk);
  EXPECT_NEAR(area, 7.5, 1e-9);  // the 2 by 3 rectangle and a triangle of base 3, height 1

  // A 3D square would be a face (which has no fill) without its gradient.
  ZaSmartPtr<ZaDgShape3d> solid = ZaDgShape3d::createObject();
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 5), ZaGePoint3d(2, 0, 5), ZaGePoint3d(2, 2, 5), ZaGePoint3d(0, 2, 5)})
    solid->addVertex(p);
  gradientWith(solid.get(), ZaDgGradientFill());
  made = import(solid.get());
  hatch = hatchUnder(made);
  ASSERT_TRUE(hatch);
  EXPECT_TRUE(ZaDbPolyline::cast(made[1].get()));
  EXPECT_EQ(hatch->gradientName(), ZaString(L"LINEAR"));
  EXPECT_NEAR(hatch->elevation(), 5.0, 1e-12);

  ki::ZaDgnImportViewFlags hidden;
  hidden.setShowPatternsFlag(false);
  ki::ZaDgnImportContext::pushViewFlags(hidden);
  ZaSmartPtr<ZaDgShape2d> other = shape();
  made = import(other.get());
  ki::ZaDgnImportContext::popViewFlags();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(ZaDbPolyline::cast(made[0].get()));
}

}  // namespace zatest_dgnimport
