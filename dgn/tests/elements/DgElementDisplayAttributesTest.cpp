// The display attributes an element takes from its linkages: transparency,
// fill colour or gradient, materials, display style and material name, read
// with the record and refreshed when a linkage is added, the element types
// that take a material or a fill, and the transparency and fill a shape
// draws with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DgTestModule.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/linkage/ZaDgDisplayAttributeLinkages.h"
#include "dgn/linkage/ZaDgPropertyLinkages.h"
#include "elements/text/DgTextFixtures.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_DgElementDisplayAttributesTest {
using namespace zatest_DgTextFixtures;
using zatest_DgTestModule::DgModuleTest;
using DgElementDisplayAttributes = DgModuleTest;

template <class T>
ZaSmartPtr<T> createdLinkage() {
  return T::cast(T::desc()->create().get());
}

Bytes recordOf(const ZaDgAttributeLinkage& linkage, std::uint16_t id = 0x41) {
  ZaBinaryData data;
  linkage.getData(data);
  return linkageOf(id, Bytes(data.getPtr(), data.getPtr() + data.length()));
}

Bytes transparency(double t) {
  auto l = createdLinkage<ZaDgTransparencyLinkage>();
  l->setTransparency(t);
  return recordOf(*l);
}
Bytes fillColor(std::uint32_t color) { return fillColorLinkage(color); }
Bytes gradient(double angle) {
  auto l = createdLinkage<ZaDgGradientFillLinkage>();
  l->setAngle(angle);
  return recordOf(*l);
}
Bytes displayStyle(std::uint32_t id) {
  auto l = createdLinkage<ZaDgDisplayStyleLinkage>();
  l->setDisplayStyleEntryId(id);
  return recordOf(*l);
}
Bytes material(ZaDg::ZaDgMaterialType type, std::uint64_t id) {
  auto l = createdLinkage<ZaDgInternalMaterialLinkage>();
  l->setMaterialType(type);
  l->setMaterialTableRecordId(id);
  return recordOf(*l);
}

// A unit square shape carrying the linkages.
Bytes square(const Bytes& linkages) {
  DgRecordBuilder b(6, false);
  b.i32(5).i32(0).ds({0, 0, 1, 0, 1, 1, 0, 1, 0, 0});
  if (!linkages.empty()) b.linkage(linkages);
  return b.bytes();
}

const CDGElementGeneral& recordOf(const ZaDgElementPtr& e) { return *static_cast<CDGElementGeneral*>(e->impl()); }

TEST_F(DgElementDisplayAttributes, LinkagesGiveTransparencyFillMaterialsAndStyle) {
  ZaDgElementPtr plain = elementOf(square({}));
  ASSERT_FALSE(plain.isNull());
  EXPECT_EQ(recordOf(plain).getElmTransparency().serializeOut(), 0x020000FFu);
  EXPECT_EQ(recordOf(plain).getDisplayStyleEntryId(), -1);
  EXPECT_EQ(recordOf(plain).getFillType(), 0u);

  // 1 - t of 255, truncated; only the first transparency counts.
  struct Case {
    Bytes linkages;
    std::uint32_t expected;
  } cases[] = {
      {transparency(0.25), 0x020000BFu},
      {transparency(-0.5), 0x020000FFu},
      {transparency(1.5), 0x02000000u},
      {cat({transparency(0.25), transparency(0.5)}), 0x020000BFu},
  };
  for (const Case& c : cases) {
    ZaDgElementPtr e = elementOf(square(c.linkages));
    EXPECT_EQ(recordOf(e).getElmTransparency().serializeOut(), c.expected);
  }

  // The first fill in stored order wins, colour or gradient; the last
  // display style; the first material of each kind.
  ZaDgElementPtr colourFirst = elementOf(square(cat({fillColor(9), gradient(0.5), displayStyle(3), displayStyle(7)})));
  EXPECT_EQ(recordOf(colourFirst).getFillType(), 1u);
  EXPECT_EQ(recordOf(colourFirst).getElmFillColor(), 9u);
  EXPECT_EQ(recordOf(colourFirst).getDisplayStyleEntryId(), 7);
  ZaDgElementPtr gradientFirst = elementOf(square(cat({gradient(0.5), fillColor(9)})));
  EXPECT_EQ(recordOf(gradientFirst).getFillType(), 2u);
  EXPECT_DOUBLE_EQ(recordOf(gradientFirst).getGradientFill().getAngle(), 0.5);
  EXPECT_EQ(recordOf(gradientFirst).getElmFillColor(), 0u);

  ZaDgElementPtr materials = elementOf(square(cat({material(2, 0x55), material(0, 0x66), material(2, 0x77)})));
  EXPECT_EQ(recordOf(materials).getElementMaterialId(), 0x55u);
  EXPECT_EQ(recordOf(materials).getOverrideMaterialId(), 0x66u);
  EXPECT_EQ(recordOf(materials).getByLevelMaterialId(), 0u);

  auto named = createdLinkage<ZaDgMaterialLinkage>();
  named->setMaterialName(L"Steel");
  named->setPaletteIndex(4);
  ZaDgElementPtr withName = elementOf(square(recordOf(*named, ZaDgMaterialLinkage::kPrimaryId)));
  EXPECT_EQ(recordOf(withName).getMaterialName(), ZaString(L"Steel"));
  EXPECT_EQ(recordOf(withName).getMaterialPaletteIndex(), 4u);
}

TEST_F(DgElementDisplayAttributes, AddedAndRemovedLinkagesRefreshTheAttributes) {
  ZaDgElementPtr e = elementOf(square(fillColor(9)));
  auto t = createdLinkage<ZaDgTransparencyLinkage>();
  t->setTransparency(0.5);
  e->addLinkage(0x41, ZaRxObjectPtr(t.get()), true);
  EXPECT_EQ(recordOf(e).getElmTransparency().serializeOut(), 0x0200007Fu);
  EXPECT_EQ(recordOf(e).getFillType(), 1u);
  e->removeLinkages(0x41, true);
  EXPECT_EQ(recordOf(e).getElmTransparency().serializeOut(), 0x020000FFu);
  EXPECT_EQ(recordOf(e).getFillType(), 0u);
}

TEST_F(DgElementDisplayAttributes, ElementTypesTakingMaterialAndFill) {
  struct Case {
    std::uint16_t type;
    bool material, fill;
  } cases[] = {{2, true, true},   {3, false, false}, {6, true, true},  {14, true, true},
               {15, true, true},  {17, true, false}, {36, false, true}, {106, true, true},
               {27, true, false}, {4, false, false}};
  for (const Case& c : cases) {
    ZaDgElementPtr e = elementOf(DgRecordBuilder(c.type, false).bytes());
    ASSERT_FALSE(e.isNull()) << c.type;
    const auto* record = dynamic_cast<const CDGElementGeneral*>(e->impl());
    ASSERT_NE(record, nullptr) << c.type;
    EXPECT_EQ(record->isOperateWithMaterial(), c.material) << c.type;
    EXPECT_EQ(record->isOperateWithFillColor(), c.fill) << c.type;
  }
}

TEST_F(DgElementDisplayAttributes, ShapesDrawWithTheirTransparencyAndSolidFillOnly) {
  struct Case {
    Bytes linkages;
    std::string transparency;
    bool filled;
  } cases[] = {
      {{}, "tr=" + std::to_string(0x020000FFu), false},
      {cat({transparency(0.25), fillColor(3)}), "tr=" + std::to_string(0x020000BFu), true},
      {gradient(0.0), "tr=" + std::to_string(0x020000FFu), false},
  };
  for (const Case& c : cases) {
    ZaDgElementPtr e = elementOf(square(c.linkages));
    GiDrawRecorder rec;
    rec.drawFlagsShown = true;
    rec.drawTop(e.get());
    const std::vector<std::string> lines = rec.geometryLines();
    ASSERT_EQ(lines.size(), 1u);
    const std::string& line = lines[0];
    EXPECT_NE(line.find(c.transparency), std::string::npos) << line;
    EXPECT_EQ(line.find("df=0x8000") != std::string::npos, c.filled) << line;
  }
}
}  // namespace zatest_DgElementDisplayAttributesTest
