// The layer record's DXF colour and plot groups: true colours with their
// colour-book key through 420 and 430, the repair of group 62 and the plot
// flag written only where a reader needs it.
#include <gtest/gtest.h>

#include "database/root/ZaDbFileLiterals.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbLayerDxfColorTest {
struct LayerRuntime : CoreRuntime {
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbLayerTableRecord> layer;
};

/// The item of `filer` with group `code`; null when there is none.
ZaResBuf* itemOf(TestDxfFiler& filer, int code) {
  for (auto& item : filer.items)
    if (item->restype() == code) return item.get();
  return nullptr;
}

/// The record's own groups, as a file's reader meets them.
void addLayerHead(TestDxfFiler& in, const wchar_t* name) {
  in.add(100).setString(ZaDbFileLiterals::kSymbolTableRecordClassName);
  in.add(100).setString(ZaDbFileLiterals::kLayerTableRecordClassName);
  in.add(2).setString(name);
  in.add(70).setInt16(0);
}

// Catches a true colour written as its index only, a colour-book key lost
// on either side, and 420 or 430 written to files that predate them.
TEST(ZaDbLayerDxfColor, TrueColourAndBookRoundTrip) {
  LayerRuntime rt;
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
  layer->setName(L"Walls");
  ZaCmColor orange;
  orange.setRGB(255, 128, 0);
  orange.setNames(L"Orange 021", L"PANTONE+ Solid Coated");
  layer->setColor(orange);
  TestController ctrl;
  TestDxfFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(layer->dxfOutFields(&out), eOk);
  EXPECT_EQ(out.codes(), (std::vector<int>{100, 100, 2, 70, 62, 420, 430, 6, 370}));
  EXPECT_EQ(itemOf(out, 420)->getInt32(), 0xFF8000);
  EXPECT_EQ(itemOf(out, 430)->getString(), ZaString(L"PANTONE+ Solid Coated$Orange 021"));

  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.items = out.items;
  ZaSmartPtr<ZaDbLayerTableRecord> back = ZaDbLayerTableRecord::createObject();
  ASSERT_EQ(back->dxfInFields(&in), eOk);
  const ZaCmColor read = back->color();
  EXPECT_TRUE(read.isByColor());
  EXPECT_EQ(read.red(), 255);
  EXPECT_EQ(read.green(), 128);
  EXPECT_EQ(read.blue(), 0);
  EXPECT_EQ(read.colorName(), ZaString(L"Orange 021"));
  EXPECT_EQ(read.bookName(), ZaString(L"PANTONE+ Solid Coated"));

  ctrl.version = ZaDb::kDHL_1015;
  TestDxfFiler old;
  old.ctrl = &ctrl;
  ASSERT_EQ(layer->dxfOutFields(&old), eOk);
  EXPECT_EQ(old.codes(), (std::vector<int>{100, 100, 2, 70, 62, 6, 370}));
  EXPECT_EQ(itemOf(old, 62)->getInt16(), itemOf(out, 62)->getInt16());
}

// Catches a colour index stored unrepaired, the off sign kept in the index,
// a 420 value of another colour method taken as a true colour, and the
// white 420 some writers give a layer of colour 7 turning it into a true
// white that never shows on paper.
TEST(ZaDbLayerDxfColor, ReadColourGroups) {
  LayerRuntime rt;
  struct Case {
    std::int16_t aci;
    std::int32_t trueColor;  // -1: no 420 group
    bool off;
    std::uint32_t word;  // colour word read
  };
  const Case cases[] = {
      {-5, -1, true, 0xC3000005},      {0, -1, false, 0xC3000007},        {300, -1, false, 0xC3000007},
      {256, -1, false, 0xC3000007},    {3, 0x00FF8000, false, 0xC2FF8000}, {-3, 0x000000, true, 0xC2000000},
      {3, std::int32_t(0xC3000001), false, 0xC3000003}, {7, 0xFFFFFF, false, 0xC3000007},
      {-7, 0xFFFFFF, true, 0xC3000007},  {1, 0xFF0000, false, 0xC2FF0000}, {7, 0xFEFEFE, false, 0xC2FEFEFE},
  };
  for (const Case& c : cases) {
    TestDxfFiler in;
    addLayerHead(in, L"L");
    in.add(62).setInt16(c.aci);
    if (c.trueColor != -1) in.add(420).setInt32(c.trueColor);
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    ASSERT_EQ(layer->dxfInFields(&in), eOk);
    EXPECT_EQ(layer->isOff(), c.off) << c.aci;
    EXPECT_EQ(layer->color().color(), c.word) << c.aci << " " << c.trueColor;
  }
}

// Catches the plot flag of a plottable layer written to every file (only
// the result-buffer filer needs it), and "Defpoints" written plottable.
TEST(ZaDbLayerDxfColor, PlotFlagWrittenWhereNeeded) {
  LayerRuntime rt;
  struct Case {
    const wchar_t* name;
    bool plottable;
    ZaDb::FilerType type;
    int plotGroup;  // -1: no group 290
  };
  const Case cases[] = {
      {L"Walls", true, ZaDb::kFileFiler, -1},
      {L"Walls", false, ZaDb::kFileFiler, 0},
      {L"Walls", true, ZaDb::kBagFiler, 1},
      {L"Defpoints", true, ZaDb::kFileFiler, 0},
  };
  for (const Case& c : cases) {
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(c.name);
    layer->setIsPlottable(c.plottable);
    TestDxfFiler out;
    out.type = c.type;
    ASSERT_EQ(layer->dxfOutFields(&out), eOk);
    ZaResBuf* plot = itemOf(out, 290);
    EXPECT_EQ(plot ? int(plot->getBool()) : -1, c.plotGroup) << c.name << " " << int(c.type);
  }
}
}  // namespace zatest_ZaDbLayerDxfColorTest
