// Layer, linetype and text style records: what they hand to drawing and
// what survives the in-memory copy filer.
#include <gtest/gtest.h>

#include "runtime/gi/GiTraits.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/filing/ZaFlatFiler.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_symrecords {
// Each test builds one of these before creating any record. Members are constructed in declaration
// order and destroyed in reverse, so the general filer and record classes come before the ones
// that build on them. Because `rt` is the first local in each test, it outlives the records and
// filers declared after it.
struct RecRuntime : CoreRuntime {
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaFlatFiler> flatFiler;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbLayerTableRecord> layer;
  ScopedRxClass<ZaDbLinetypeTableRecord> linetype;
  ScopedRxClass<ZaDbTextStyleTableRecord> textStyle;
  ScopedRxClass<ZaDbRegAppTableRecord> regApp;
};

/// Layer traits that keep what they are given.
class RecLayerTraits : public ZaStaticRxObject<ZaGiLayerTraits> {
 public:
  ZaCmEntityColor color() const override { return m_color; }
  ZaDb::LineWeight lineweight() const override { return m_weight; }
  ZaDbStub* linetype() const override { return m_linetype; }
  // Plot style, material and transparency are stubs: the getters return fixed values and the
  // matching setters drop their argument, so no test can check those three through this class.
  ZaDb::PlotStyleNameType plotStyleNameType() const override { return ZaDb::PlotStyleNameType(0); }
  ZaDbStub* plotStyleNameId() const override { return nullptr; }
  ZaDbStub* materialId() const override { return nullptr; }
  ZaCmTransparency transparency() const override { return {}; }
  void setColor(const ZaCmEntityColor& color) override { m_color = color; }
  void setLineweight(ZaDb::LineWeight weight) override { m_weight = weight; }
  void setLinetype(ZaDbStub* id) override { m_linetype = id; }
  void setPlotStyleName(ZaDb::PlotStyleNameType, ZaDbStub*) override {}
  void setMaterial(ZaDbStub*) override {}
  void setTransparency(const ZaCmTransparency&) override {}
  // Public so that tests read the stored values directly. The weight starts at 0, so finding 50
  // there later proves that the setter was called.
  ZaCmEntityColor m_color;
  ZaDb::LineWeight m_weight = ZaDb::LineWeight(0);
  ZaDbStub* m_linetype = nullptr;
};

/// Linetype traits that keep what they are given.
class RecLinetypeTraits : public ZaStaticRxObject<ZaGiLinetypeTraits> {
 public:
  double patternLength() const override { return m_length; }
  // Both this and setDashes assign the whole array, so earlier contents are replaced, never
  // appended to.
  void dashes(ZaArray<ZaGiLinetypeDash>& out) const override { out = m_dashes; }
  double scale() const override { return 1.0; }
  void setDashes(const ZaArray<ZaGiLinetypeDash>& dashes) override { m_dashes = dashes; }
  void setScale(double) override {}
  void setPatternLength(double length) override { m_length = length; }
  ZaArray<ZaGiLinetypeDash> m_dashes;
  double m_length = 0.0;
};

/// Writes `from` through a copy filer and reads it into `to`.
template <class T>
void copyThrough(const T* from, T* to) {
  // One filer serves for both writing and reading. The ASSERT macros need a void function and
  // return only from this helper, so after a failed copy the calling test still runs on with a
  // `to` that may be incomplete.
  auto filer = zadbCreateCopyFiler(nullptr);
  ASSERT_EQ(from->dwgOutFields(filer.get()), eOk);
  // Writing leaves the position at the end of the data, so without this rewind the read would not
  // start at the first field.
  filer->seek(0, ZaDb::kSeekFromStart);
  ASSERT_EQ(to->dwgInFields(filer.get()), eOk);
}

// Catches a layer state that does not reach the drawing traits, a bit set
// for the wrong state, or "0"/"Defpoints" not recognised in any case.
TEST(ZaDbLayerTableRecord, StateReachesLayerTraits) {
  RecRuntime rt;
  // RecRuntime has no member for the layer traits class, so the test stops here if its descriptor
  // is missing, before any traits object is built.
  ASSERT_NE(ZaGiLayerTraits::desc(), nullptr);
  // Comparing rows shows where the bits come from. Turning Walls off adds 0x80000 to 0x100000. The
  // frozen, locked and unplottable row loses 0x100000 and gains 0x240000. Layer "0" gets 0x20000
  // from its name, and DEFPOINTS ends at 0 although its plottable flag is true, so the name
  // overrides the flag.
  struct Row {
    const wchar_t* name;
    bool off, frozen, locked, plottable;
    std::uint32_t bits;
  } rows[] = {
      {L"Walls", false, false, false, true, 0x100000},
      {L"Walls", true, false, false, true, 0x180000},
      {L"Walls", false, true, true, false, 0x240000},
      {L"0", false, false, false, false, 0x20000},
      {L"DEFPOINTS", false, false, false, true, 0},
  };
  for (const Row& row : rows) {
    // Names the row in any failure message. The bits are printed in decimal, so 0x180000 appears
    // as 1572864.
    SCOPED_TRACE(testing::PrintToString(std::wstring(row.name)) + " bits " + std::to_string(row.bits));
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(row.name);
    layer->setIsOff(row.off);
    layer->setIsFrozen(row.frozen);
    layer->setIsLocked(row.locked);
    layer->setIsPlottable(row.plottable);
    // Index 1 and weight 50 both differ from the new-record values checked below (7 and -3), so an
    // unapplied setter cannot pass unnoticed.
    ZaCmColor red;
    red.setColorIndex(1);
    layer->setColor(red);
    layer->setLineWeight(ZaDb::LineWeight(50));
    RecLayerTraits traits;
    EXPECT_EQ(layer->setAttributes(&traits), row.bits);
    EXPECT_EQ(traits.m_color.colorIndex(), 1);
    EXPECT_EQ(traits.m_weight, ZaDb::LineWeight(50));
  }
  // An untouched record, to pin the defaults of a new layer.
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
  EXPECT_EQ(layer->color().colorIndex(), 7);
  EXPECT_EQ(layer->lineWeight(), ZaDb::LineWeight(-3));
  // A default-constructed colour is not a usable layer colour, and the record must refuse it with
  // an error.
  ZaCmColor byLayer;
  EXPECT_ZA_ERROR(layer->setColor(byLayer), eInvalidInput);
}

// Catches layer state, colour or lineweight lost in an in-memory copy.
TEST(ZaDbLayerTableRecord, CopyFilerRoundTrip) {
  RecRuntime rt;
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
  layer->setName(L"Walls");
  // Off, locked and VPDFLT are set while frozen stays clear, so a copy that mixes up the state
  // bits shows as a wrong isFrozen result.
  layer->setIsOff(true);
  layer->setVPDFLT(true);
  layer->setIsLocked(true);
  layer->setIsPlottable(false);
  layer->setLineWeight(ZaDb::LineWeight(35));
  ZaCmColor green;
  green.setColorIndex(3);
  layer->setColor(green);
  ZaSmartPtr<ZaDbLayerTableRecord> copy = ZaDbLayerTableRecord::createObject();
  copyThrough(layer.get(), copy.get());
  EXPECT_EQ(copy->getName(), ZaString(L"Walls"));
  EXPECT_TRUE(copy->isOff());
  EXPECT_FALSE(copy->isFrozen());
  EXPECT_TRUE(copy->VPDFLT());
  EXPECT_TRUE(copy->isLocked());
  EXPECT_FALSE(copy->isPlottable());
  EXPECT_EQ(copy->lineWeight(), ZaDb::LineWeight(35));
  EXPECT_EQ(copy->color().colorIndex(), 3);
}

// Catches dashes, embedded text or shapes, the pattern length or the
// alignment lost in a copy, dash data not reaching the linetype traits,
// and patterns beyond 127 dashes.
TEST(ZaDbLinetypeTableRecord, DashesReachTraitsAndSurviveACopy) {
  RecRuntime rt;
  ZaSmartPtr<ZaDbLinetypeTableRecord> lt = ZaDbLinetypeTableRecord::createObject();
  lt->setName(L"GAS");
  lt->setComments(L"Gas line ----GAS----");
  // The count comes first because setDashAt needs an existing slot: with three dashes the valid
  // indexes are 0 to 2.
  lt->setNumDashes(3);
  ZaGiLinetypeDash dash;
  dash.length = 0.5;
  lt->setDashAt(0, dash);
  ZaGiLinetypeDash text;
  text.length = -0.2;
  text.flags = ZaGiLinetypeDash::kEmbeddedText;
  text.textString = L"GAS";
  text.shapeScale = 0.1;
  text.shapeOffset = ZaGeVector2d(-0.1, -0.05);
  lt->setDashAt(1, text);
  ZaGiLinetypeDash shape;
  shape.length = -0.25;
  shape.flags = ZaGiLinetypeDash::kEmbeddedShape | ZaGiLinetypeDash::kOffsetRotation;
  shape.shapeNumber = 132;
  shape.shapeRotation = 0.5;
  lt->setDashAt(2, shape);
  // The total is set by hand as 0.5 + 0.2 + 0.25, counting the negative lengths by size. The later
  // exact comparisons work because the same stored double is passed along, not a sum computed
  // again.
  lt->setPatternLength(0.95);
  lt->setIsScaledToFit(false);

  RecLinetypeTraits traits;
  // New records and files carry 'A', which is not scaled to fit; 'S' is.
  constexpr std::uint32_t kScaledToFit = 0x100000;
  EXPECT_EQ(lt->setAttributes(&traits) & kScaledToFit, 0u);
  // Switching the flag on and off again checks that the bit follows the record's current state,
  // and leaves it clear for the copy test below.
  lt->setIsScaledToFit(true);
  EXPECT_TRUE(lt->isScaledToFit());
  EXPECT_EQ(lt->setAttributes(&traits) & kScaledToFit, kScaledToFit);
  lt->setIsScaledToFit(false);
  // setAttributes has run twice on the same traits by now. Three dashes, not six, shows that each
  // call hands over the complete pattern.
  ASSERT_EQ(traits.m_dashes.size(), 3u);
  EXPECT_EQ(traits.m_length, 0.95);
  EXPECT_EQ(traits.m_dashes[1].textString, ZaString(L"GAS"));

  ZaSmartPtr<ZaDbLinetypeTableRecord> copy = ZaDbLinetypeTableRecord::createObject();
  copyThrough(lt.get(), copy.get());
  EXPECT_EQ(copy->comments(), lt->comments());
  EXPECT_EQ(copy->patternLength(), 0.95);
  EXPECT_FALSE(copy->isScaledToFit());
  ASSERT_EQ(copy->numDashes(), 3);
  EXPECT_EQ(copy->dashAt(0).length, 0.5);
  EXPECT_EQ(copy->dashAt(1).textString, ZaString(L"GAS"));
  EXPECT_EQ(copy->dashAt(1).shapeOffset, ZaGeVector2d(-0.1, -0.05));
  EXPECT_EQ(copy->dashAt(2).shapeNumber, 132);
  EXPECT_EQ(copy->dashAt(2).shapeRotation, 0.5);
  // Compares the whole flag word, so losing either the shape bit or the rotation bit fails.
  EXPECT_EQ(copy->dashAt(2).flags, shape.flags);

  EXPECT_ZA_ERROR(lt->setNumDashes(128), eInvalidInput);
  // The pattern still has three dashes, so index 3 is one past the end. Had the refused call above
  // grown the pattern anyway, this index would be valid and no error would come.
  EXPECT_ZA_ERROR(lt->dashAt(3), eInvalidIndex);
}

// Catches font names or text geometry of a text style lost in a copy, and
// a style without font services that fails instead of drawing unloaded.
TEST(ZaDbTextStyleTableRecord, CopyAndStyleForDrawing) {
  RecRuntime rt;
  ZaSmartPtr<ZaDbTextStyleTableRecord> style = ZaDbTextStyleTableRecord::createObject();
  style->setName(L"Notes");
  style->setFileName(L"romans.shx");
  style->setBigFontFileName(L"bigfont.shx");
  style->setTextSize(2.5);
  style->setXScale(0.8);
  style->setObliquingAngle(0.25);
  ZaSmartPtr<ZaDbTextStyleTableRecord> copy = ZaDbTextStyleTableRecord::createObject();
  copyThrough(style.get(), copy.get());
  EXPECT_EQ(copy->fileName(), ZaString(L"romans.shx"));
  EXPECT_EQ(copy->bigFontFileName(), ZaString(L"bigfont.shx"));
  EXPECT_EQ(copy->textSize(), 2.5);
  EXPECT_EQ(copy->xScale(), 0.8);
  EXPECT_EQ(copy->obliquingAngle(), 0.25);
  // Taken from the copy, not the original, so the drawing style must be built from values that
  // went through the filer.
  const ZaGiTextStyle drawn = copy->textStyle();
  EXPECT_EQ(drawn.textSize(), 2.5);
  EXPECT_EQ(drawn.bigFontFileName(), ZaString(L"bigfont.shx"));
  EXPECT_ZA_ERROR(style->setTextSize(-1.0), eInvalidInput);
}

// Catches an off layer written with a positive colour, the plot flag and
// lineweight written to R14 files, the referenced bit written in group 70,
// and DXF values not read back.
TEST(ZaDbLayerTableRecord, DxfGroupsByVersionAndRoundTrip) {
  RecRuntime rt;
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
  layer->setName(L"Walls");
  layer->setIsOff(true);
  layer->setIsFrozen(true);
  // Adds the referenced bit to the flags already there. Plain assignment would wipe the frozen bit
  // set just above.
  layer->setFlags(std::uint8_t(layer->flags() | 0x40));
  layer->setIsPlottable(false);
  layer->setLineWeight(ZaDb::LineWeight(25));
  ZaCmColor blue;
  blue.setColorIndex(5);
  layer->setColor(blue);
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1014;
  TestDxfFiler old;
  old.ctrl = &ctrl;
  ASSERT_EQ(layer->dxfOutFields(&old), eOk);
  EXPECT_EQ(old.codes(), (std::vector<int>{100, 100, 2, 70, 62, 6}));
  // The filers hold a pointer to this controller, so the change applies to the next write. A fresh
  // filer then keeps the two code lists apart.
  ctrl.version = ZaDb::kDHL_1015;
  TestDxfFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(layer->dxfOutFields(&out), eOk);
  ASSERT_EQ(out.codes(), (std::vector<int>{100, 100, 2, 70, 62, 6, 290, 370}));
  // Item 3 is group 70. Only the frozen bit, 1, may appear; if the referenced bit leaked through,
  // the value would be 65.
  EXPECT_EQ(out.items[3]->getInt16(), 1);
  // Group 62 carries two facts: the size is the colour index and the minus sign means off. Reading
  // -5 back must therefore give colour 5 and an off layer.
  EXPECT_EQ(out.items[4]->getInt16(), -5);
  EXPECT_EQ(out.items[5]->getString(), ZaString(L"Continuous"));
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.items = out.items;
  ZaSmartPtr<ZaDbLayerTableRecord> back = ZaDbLayerTableRecord::createObject();
  ASSERT_EQ(back->dxfInFields(&in), eOk);
  EXPECT_EQ(back->getName(), ZaString(L"Walls"));
  EXPECT_TRUE(back->isOff());
  EXPECT_TRUE(back->isFrozen());
  EXPECT_FALSE(back->isPlottable());
  EXPECT_EQ(back->color().colorIndex(), 5);
  EXPECT_EQ(back->lineWeight(), ZaDb::LineWeight(25));
}

// Catches dash groups read into the wrong dash, a text dash losing its
// string, and a file with more dash lengths than a pattern may hold
// growing the pattern beyond 127.
TEST(ZaDbLinetypeTableRecord, DxfRoundTripAndDashLimit) {
  RecRuntime rt;
  ZaSmartPtr<ZaDbLinetypeTableRecord> lt = ZaDbLinetypeTableRecord::createObject();
  lt->setName(L"GAS");
  lt->setComments(L"Gas line");
  lt->setPatternLength(0.7);
  lt->setNumDashes(2);
  ZaGiLinetypeDash dash;
  dash.length = 0.5;
  lt->setDashAt(0, dash);
  ZaGiLinetypeDash text;
  text.length = -0.2;
  text.flags = ZaGiLinetypeDash::kEmbeddedText;
  text.textString = L"GAS";
  text.shapeScale = 0.1;
  text.shapeOffset = ZaGeVector2d(-0.1, -0.05);
  lt->setDashAt(1, text);
  TestController ctrl;
  TestDxfFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(lt->dxfOutFields(&out), eOk);
  // After eight header groups, each 49 opens a dash. The plain dash takes only 49 and 74, while
  // the text dash adds 75, 340, 46, 50, 44, 45 and closes with its string in 9.
  EXPECT_EQ(out.codes(), (std::vector<int>{100, 100, 2, 70, 3, 72, 73, 40, 49, 74, 49, 74, 75, 340, 46, 50, 44, 45, 9}));
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.items = out.items;
  ZaSmartPtr<ZaDbLinetypeTableRecord> back = ZaDbLinetypeTableRecord::createObject();
  ASSERT_EQ(back->dxfInFields(&in), eOk);
  EXPECT_EQ(back->getName(), ZaString(L"GAS"));
  EXPECT_EQ(back->comments(), ZaString(L"Gas line"));
  EXPECT_EQ(back->patternLength(), 0.7);
  ASSERT_EQ(back->numDashes(), 2);
  EXPECT_EQ(back->dashAt(0).length, 0.5);
  // The text flags belong to the second dash, so a reader that is one dash off would leave them
  // here.
  EXPECT_EQ(back->dashAt(0).flags, 0);
  EXPECT_EQ(back->dashAt(1).textString, ZaString(L"GAS"));
  EXPECT_EQ(back->dashAt(1).shapeOffset, ZaGeVector2d(-0.1, -0.05));

  TestDxfFiler flood;
  flood.ctrl = &ctrl;
  // The two subclass markers come first, as in the written list above. No group 73 announces a
  // count, so the pattern can grow only through the 49 groups.
  flood.items.push_back(ZaResBuf::newRb(100));
  flood.items.back()->setString(L"AcDbSymbolTableRecord");
  flood.items.push_back(ZaResBuf::newRb(100));
  flood.items.back()->setString(L"AcDbLinetypeTableRecord");
  for (int i = 0; i < 200; ++i) {
    flood.items.push_back(ZaResBuf::newRb(49));
    flood.items.back()->setDouble(0.25);
  }
  ZaSmartPtr<ZaDbLinetypeTableRecord> capped = ZaDbLinetypeTableRecord::createObject();
  // Too many dashes is not an error: the read succeeds, keeps the first 127 of the 200 lengths and
  // ignores the other 73.
  ASSERT_EQ(capped->dxfInFields(&flood), eOk);
  EXPECT_EQ(capped->numDashes(), ZaDbLinetypeTableRecord::kMaxDashes);
}

// Catches text style groups written under the wrong codes or not read
// back, and records without fields of their own losing their name.
TEST(ZaDbTextStyleTableRecord, DxfRoundTripAndNameOnlyRecords) {
  RecRuntime rt;
  ZaSmartPtr<ZaDbTextStyleTableRecord> style = ZaDbTextStyleTableRecord::createObject();
  style->setName(L"Notes");
  style->setFileName(L"romans.shx");
  style->setTextSize(2.5);
  style->setXScale(0.8);
  style->setObliquingAngle(0.25);
  // Sets the mirrored state directly on the implementation's style. It should come out as value 2
  // in group 71, which is item 7 below.
  style->styleImpl()->m_style.setBackward(true);
  style->setIsVertical(true);
  TestController ctrl;
  TestDxfFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(style->dxfOutFields(&out), eOk);
  ASSERT_EQ(out.codes(), (std::vector<int>{100, 100, 2, 70, 40, 41, 50, 71, 42, 3, 4}));
  EXPECT_EQ(out.items[7]->getInt16(), 2);
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.items = out.items;
  ZaSmartPtr<ZaDbTextStyleTableRecord> back = ZaDbTextStyleTableRecord::createObject();
  ASSERT_EQ(back->dxfInFields(&in), eOk);
  EXPECT_EQ(back->getName(), ZaString(L"Notes"));
  EXPECT_EQ(back->fileName(), ZaString(L"romans.shx"));
  EXPECT_EQ(back->textSize(), 2.5);
  EXPECT_EQ(back->xScale(), 0.8);
  EXPECT_EQ(back->obliquingAngle(), 0.25);
  EXPECT_TRUE(back->textStyle().isBackward());
  // Group 70's vertical bit reaches the style the drawing draws with.
  EXPECT_EQ(out.items[3]->getInt16() & 4, 4);
  EXPECT_TRUE(back->textStyle().isVertical());

  // A vertical style read from a DWG stream keeps the bit for DXF saves.
  ZaSmartPtr<ZaDbTextStyleTableRecord> dwgStyle = ZaDbTextStyleTableRecord::createObject();
  dwgStyle->setName(L"Tall");
  // Goes around setIsVertical and changes only the inner style. After the copy, both the public
  // getter and record flag 4, the bit that group 70 carries, must agree with it.
  dwgStyle->styleImpl()->m_style.setVertical(true);
  ZaSmartPtr<ZaDbTextStyleTableRecord> dwgBack = ZaDbTextStyleTableRecord::createObject();
  copyThrough(dwgStyle.get(), dwgBack.get());
  EXPECT_TRUE(dwgBack->isVertical());
  EXPECT_TRUE(dwgBack->styleImpl()->testFlag(4));

  // This record type adds only its name here, so the round trip exercises the fields that symbol
  // table records have in common.
  ZaSmartPtr<ZaDbRegAppTableRecord> app = ZaDbRegAppTableRecord::createObject();
  app->setName(L"MYAPP");
  TestDxfFiler appOut;
  appOut.ctrl = &ctrl;
  ASSERT_EQ(app->dxfOutFields(&appOut), eOk);
  TestDxfFiler appIn;
  appIn.ctrl = &ctrl;
  appIn.items = appOut.items;
  ZaSmartPtr<ZaDbRegAppTableRecord> appBack = ZaDbRegAppTableRecord::createObject();
  ASSERT_EQ(appBack->dxfInFields(&appIn), eOk);
  EXPECT_EQ(appBack->getName(), ZaString(L"MYAPP"));
}

}  // namespace zatest_symrecords
