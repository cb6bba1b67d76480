// The plot settings validator: the built-in papers and scales, the lookups
// over them, the setters' refusals and effects, and the derived plot data.
// Expected values are those the drawing program ships (the tables below
// are copied from its documentation, not from the code).
#include <gtest/gtest.h>

#include "runtime/testsupport/ZaTestTable.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "database/viewport/ZaAbstractViewPE.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/layout/ZaDbPlotSettingsTables.h"
#include "database/layout/ZaDbPlotSettingsValidator.h"
#include "database/gicontext/ZaDbPlotStyleServices.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "runtime/testsupport/ZaTestTable.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "database/testsupport/ZaDbTableTestClasses.h"

namespace zatest_ZaDbPlotSettingsValidatorTest {

using PS = ZaDbPlotSettings;

/// A fixed view: target at the origin looking down, 400 wide, 200 high.
class FixedViewPE : public ZaStaticRxObject<ZaAbstractViewPE> {
 public:
  // The overrides ignore the object passed in, so an object answered through this extension
  // reports the same view whatever its own data hold.
  ZaGePoint3d target(const ZaRxObject*) const override { return ZaGePoint3d(); }
  ZaGeVector3d direction(const ZaRxObject*) const override { return ZaGeVector3d::kZAxis; }
  ZaGeVector3d upVector(const ZaRxObject*) const override { return ZaGeVector3d::kYAxis; }
  // With the height below this gives a 2 : 1 view. On a 282 x 170 printable area 400 / 282 exceeds
  // 200 / 170, so the width limits the fit.
  double fieldWidth(const ZaRxObject*) const override { return 400; }
  double fieldHeight(const ZaRxObject*) const override { return 200; }
  bool isPerspective(const ZaRxObject*) const override { return false; }
  double viewTwist(const ZaRxObject*) const override { return 0; }
  // The setters are empty because the expected numbers in the tests depend on the view keeping its
  // fixed size.
  void setView(ZaRxObject*, const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&, double, double, bool,
               const ZaGeVector2d&) const override {}
  using ZaAbstractViewPE::setView;
  void setLensLength(ZaRxObject*, double) const override {}
  double lensLength(const ZaRxObject*) const override { return 50; }
  bool isFrontClipOn(const ZaRxObject*) const override { return false; }
  void setFrontClipOn(ZaRxObject*, bool) const override {}
  bool isBackClipOn(const ZaRxObject*) const override { return false; }
  void setBackClipOn(ZaRxObject*, bool) const override {}
  bool isFrontClipAtEyeOn(const ZaRxObject*) const override { return false; }
  void setFrontClipAtEyeOn(ZaRxObject*, bool) const override {}
  double frontClipDistance(const ZaRxObject*) const override { return 0; }
  void setFrontClipDistance(ZaRxObject*, double) const override {}
  double backClipDistance(const ZaRxObject*) const override { return 0; }
  void setBackClipDistance(ZaRxObject*, double) const override {}
  void setRenderMode(ZaRxObject*, ZaDb::RenderMode) const override {}
  ZaDb::RenderMode renderMode(const ZaRxObject*) const override { return ZaDb::k2DOptimized; }
  void setVisualStyle(ZaRxObject*, ZaDbStub*) const override {}
  ZaDbStub* visualStyle(const ZaRxObject*) const override { return nullptr; }
  void setBackground(ZaRxObject*, ZaDbStub*) const override {}
  ZaDbStub* background(const ZaRxObject*) const override { return nullptr; }
  // False tells the caller that no extents were supplied; the block passed in is left untouched.
  bool viewExtents(const ZaRxObject*, ZaGeBoundBlock3d&) const override { return false; }
};

// Members are built in the order written and destroyed in reverse. The general filer therefore
// comes before the DWG and DXF ones and plotSettings before layout; keep that order when adding a
// class.
struct ValidatorRuntime : CoreRuntime {
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  NewDrawingClasses drawing;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
  ScopedRxClass<ZaDbPlotSettingsValidator> validatorClass;
  ScopedRxClass<ZaDbPlotSettingsValidatorPE> validatorPE;
  ScopedRxClass<ZaAbstractViewPE> viewPE;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  FixedViewPE fixedView;
  // The body runs after the members are built, so both the class descriptors and fixedView exist
  // when the view extension is attached to viewport records.
  ValidatorRuntime() { ZaDbViewportTableRecord::desc()->addX(ZaAbstractViewPE::desc(), &fixedView); }
  // The destructor body runs before the members go, so the descriptor gives up its pointer to
  // fixedView while that object is still alive.
  ~ValidatorRuntime() { ZaDbViewportTableRecord::desc()->delX(ZaAbstractViewPE::desc()); }
};

// Rows of the "None" papers as documented: a wrong size, unit, margin or
// name spelling, or rows out of order.
TEST(ZaDbPlotSettingsTables, NonePapersAndScales) {
  // The margins are listed left, bottom, right, top. An initializer written in another order would
  // still compile and compare the wrong sides.
  struct Row {
    std::size_t index;
    const wchar_t* canonical;
    double width, height;
    int units;
    double left, bottom, right, top;
  };
  // A sample of the table: index is the position in nonePapers, and units is 0 for papers in
  // inches, 1 for millimetres and 2 for pixels. Sizes and margins are in the paper's own unit.
  const Row rows[] = {
      {0, L"Letter_(8.50_x_11.00_Inches)", 8.5, 11, 0, 0.25, 0.25, 0.2500002, 0.2500002},
      {1, L"Legal_(8.50_x_14.0_Inches)", 8.5, 14, 0, 0.25, 0.25, 0.2500002, 0.2500002},
      {3, L"ANSI_A_(11.00_x_8.50_Inches)", 11, 8.5, 0, 0.25, 0.75, 0.2500002, 0.7500001},
      {10, L"ANSI_E_(34.00_x_44.00_Inches)", 34, 44, 0, 0.25, 0.75, 0.249999, 0.7500019},
      {20, L"ISO_A4_(210.00_x_297.00_MM)", 210, 297, 1, 7.5, 20, 7.5, 20},
      {38, L"ISO_C5_(229.00_x_162.00_MM)", 229, 162, 1, 7.5, 20, 7.5, 20},
      {39, L"700mm_(700.00_x_1000.00_MM)", 700, 1000, 1, 7.5, 20, 7.5, 20},
      {45, L"Sun_Standard_(900.00_x_1152.00_Pixels)", 900, 1152, 2, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.index);
    const plotsettings::Paper& p = plotsettings::nonePapers[r.index];
    EXPECT_EQ(ZaString(p.canonicalName), ZaString(r.canonical));
    // Sizes and margins are compared exactly, so uneven values such as 0.2500002 must stand in the
    // table as they are, not rounded to 0.25.
    EXPECT_EQ(p.width, r.width);
    EXPECT_EQ(p.height, r.height);
    EXPECT_EQ(p.units, r.units);
    EXPECT_EQ(p.left, r.left);
    EXPECT_EQ(p.bottom, r.bottom);
    EXPECT_EQ(p.right, r.right);
    EXPECT_EQ(p.top, r.top);
  }
  // The name is given in lower case to show that the lookup ignores case. Index 20 is the same A4
  // sheet upright, so comparing the address proves that the landscape entry was found.
  EXPECT_EQ(plotsettings::findPaperByCanonicalName(L"iso_a4_(297.00_x_210.00_mm)", plotsettings::nonePapers,
                                                   plotsettings::kNonePaperCount),
            &plotsettings::nonePapers[21]);
  // A result of -1 means that no standard scale fits. 0.0333333 still finds type 24, whose stored
  // factor is 0.03333333333333: they differ by about 0.00000003, so the lookup must allow a small
  // tolerance. 1 / 3 has no entry near it.
  const struct {
    double scale;
    int type;
  } scales[] = {{1.0, 16}, {0.125, 34}, {0.5, 17}, {0.25, 18}, {0.0625, 22}, {1.0 / 3, -1}, {0.0333333, 24},
                {1000.0, 33}, {0.0006510416666667, 1}};
  for (const auto& s : scales) {
    SCOPED_TRACE(s.scale);
    EXPECT_EQ(plotsettings::findScaleType(s.scale), s.type);
  }
  EXPECT_EQ(plotsettings::plotScaleSetting[24].scale, 0.03333333333333);
  // The drawing units agree with the factor looked up above: 1 / 1536 is 0.00065104166..., which
  // found type 1.
  EXPECT_EQ(plotsettings::plotScaleSetting[1].drawingUnits, 1536);
}

// Turns the built-in table into the list form that findClosestPaper takes. The order is kept, so a
// position in the list is also an index into nonePapers, which the cut at 40 entries below relies
// on.
std::vector<ZaDbPlotPaperInfo> nonePaperInfos() {
  std::vector<ZaDbPlotPaperInfo> list;
  for (const plotsettings::Paper& p : plotsettings::nonePapers) {
    ZaDbPlotPaperInfo info;
    info.canonicalName = p.canonicalName;
    info.width = p.width, info.height = p.height, info.units = p.units;
    info.leftMargin = p.left, info.rightMargin = p.right, info.topMargin = p.top, info.bottomMargin = p.bottom;
    list.push_back(info);
  }
  return list;
}

// A quarter turn either way swaps the paper's width and height; only the
// stored size (not the turn) tells a portrait paper.
TEST(ZaDbPlotSettingsTables, TurnAndPortraitOfAPage) {
  ValidatorRuntime rt;
  // Rotations 1 and 3 are the quarter turns. The last row is a square sheet: 210 is not less than
  // 210, so it does not count as portrait.
  const struct {
    int rotation;
    double width, height;
    bool swap, wLessH;
  } rows[] = {{0, 297, 210, false, false}, {1, 297, 210, true, false}, {2, 210, 297, false, true},
              {3, 210, 297, true, true}, {1, 210, 210, true, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    auto page = ZaDbPlotSettings::createObject();
    ZaDbPlotSettingsImpl& d = *ZaDbPlotSettingsImpl::getImpl(page.get());
    // The fields are written straight into the implementation object, so no validator setter can
    // adjust them before the two helpers read them.
    d.m_plotRotation = std::int16_t(row.rotation);
    d.m_paperWidth = row.width, d.m_paperHeight = row.height;
    EXPECT_EQ(plotsettings::isHWSwap(*page), row.swap);
    EXPECT_EQ(plotsettings::isWLessH(*page), row.wLessH);
  }
}

// The closest paper: ties, rotation, printable area, pixel media apart.
TEST(ZaDbPlotSettingsTables, FindClosestPaper) {
  const std::vector<ZaDbPlotPaperInfo> list = nonePaperInfos();
  // The first two rows ask for the same 8.5 x 11 inch sheet, which two papers match in full size;
  // only the printable flag changes the answer. The last row asks in millimetres and gets an inch
  // paper: 44 x 34 inches is 1117.6 x 863.6 mm, nearer to 1000 x 1000 than the 700 x 1000 mm
  // sheet.
  const struct {
    double w, h;
    int units;
    bool printable;
    const wchar_t* expected;
    bool rotated;
  } rows[] = {
      {8.5, 11, 0, false, L"ANSI_A_(8.50_x_11.00_Inches)", false},
      {8.5, 11, 0, true, L"Letter_(8.50_x_11.00_Inches)", false},
      {297, 210, 1, false, L"ISO_A4_(297.00_x_210.00_MM)", false},
      {640, 480, 2, false, L"VGA_(480.00_x_640.00_Pixels)", true},
      {1000, 1000, 1, false, L"ANSI_E_(44.00_x_34.00_Inches)", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.w);
    double w = r.w, h = r.h;
    int units = r.units;
    // Starts as the opposite of the expected answer, so the check below passes only if the call
    // really writes the flag.
    bool rotated = !r.rotated;
    EXPECT_EQ(plotsettings::findClosestPaper(w, h, units, rotated, list, r.printable), ZaString(r.expected));
    EXPECT_EQ(rotated, r.rotated);
  }
  // Keeps indexes 0 to 39, ending with the 700 x 1000 mm paper, so that no pixel media are left. A
  // pixel request must then find nothing rather than fall back on a paper in inches or
  // millimetres.
  std::vector<ZaDbPlotPaperInfo> noPixels(list.begin(), list.begin() + 40);
  double w = 640, h = 480;
  int units = 2;
  bool rotated = false;
  EXPECT_TRUE(plotsettings::findClosestPaper(w, h, units, rotated, noPixels, false).isEmpty());
  // A failed search leaves the requested width as it was.
  EXPECT_EQ(w, 640);
}

// A drawing with its Model layout open for write for the whole life of the fixture. rt is declared
// first and so destroyed last, after the layout and the database have been released.
struct Fixture {
  ValidatorRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db;
  // Obtained from the host and not released here; it is usable only while rt lives.
  ZaDbPlotSettingsValidator* v = nullptr;
  ZaSmartPtr<ZaDbLayout> model;
  explicit Fixture(ZaDb::MeasurementValue m = ZaDb::kEnglish) {
    db = rt.host.createDatabase(true, m);
    v = rt.host.plotSettingsValidator();
    model = ZaDbLayout::cast(db->findLayoutNamed(L"Model").safeOpenObject(ZaDb::kForWrite).get());
  }
  // Direct access to the stored fields, used to set up a state without going through the setters
  // and to check values that the setters derive.
  ZaDbPlotSettingsImpl& data() { return *ZaDbPlotSettingsImpl::getImpl(model.get()); }
};

// Device "None": Letter by default with its margins in millimetres, the
// units kept; lower-case "none" accepted; an unknown device refused.
TEST(ZaDbPlotSettingsValidator, NoneDeviceAndMedia) {
  Fixture f;
  ASSERT_NE(f.v, nullptr);
  std::vector<const ZaString*> devices;
  f.v->plotDeviceList(devices);
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(*devices[0], ZaString(L"None"));
  // Set beforehand so that the test can tell units that are kept from units taken over from
  // Letter, which is an inch paper.
  f.data().m_paperUnits = PS::kMillimeters;
  EXPECT_EQ(f.v->setPlotCfgName(f.model.get(), L"none"), eOk);
  // The list offers the device as "None", but the page setup stores "none_device".
  EXPECT_EQ(f.data().m_plotCfgName, ZaString(L"none_device"));
  EXPECT_EQ(f.model->getCanonicalMediaName(), ZaString(L"Letter_(8.50_x_11.00_Inches)"));
  // Stored sizes are the inch values times 25.4: 8.5 gives 215.9, 11 gives 279.4, the margin 0.25
  // gives 6.35 and 0.2500002 gives 6.35000508.
  EXPECT_DOUBLE_EQ(f.data().m_paperWidth, 215.9);
  EXPECT_DOUBLE_EQ(f.data().m_paperHeight, 279.4);
  EXPECT_DOUBLE_EQ(f.data().m_leftMargin, 6.35);
  EXPECT_DOUBLE_EQ(f.data().m_bottomMargin, 6.35);
  EXPECT_DOUBLE_EQ(f.data().m_rightMargin, 6.35000508);
  EXPECT_DOUBLE_EQ(f.data().m_topMargin, 6.35000508);
  EXPECT_EQ(f.model->plotPaperUnits(), PS::kMillimeters);
  EXPECT_EQ(f.v->setPlotCfgName(f.model.get(), L"Plotter.pc3"), eInvalidInput);
  EXPECT_EQ(f.v->setPlotCfgName(nullptr, L"None"), eInvalidInput);
  std::vector<const ZaString*> media;
  ASSERT_EQ(f.v->canonicalMediaNameList(f.model.get(), media), eOk);
  EXPECT_EQ(media.size(), 46u);
  // The 46 media have indexes 0 to 45, so 46 is the first one out of range and yields an empty
  // name instead of an error.
  EXPECT_TRUE(f.v->getLocaleMediaName(f.model.get(), 46).isEmpty());
  // The locale name is the canonical one with spaces for underscores.
  EXPECT_EQ(f.v->getLocaleMediaName(f.model.get(), 20), ZaString(L"ISO A4 (210.00 x 297.00 MM)"));
}

// Paper units follow pixel media both ways (to mm in a metric drawing, to
// inches in an English one) and otherwise stay.
TEST(ZaDbPlotSettingsValidator, MediaUnits) {
  for (ZaDb::MeasurementValue m : {ZaDb::kEnglish, ZaDb::kMetric}) {
    SCOPED_TRACE(int(m));
    Fixture f(m);
    // Inches are forced in the metric drawing too, so a millimetre paper that wrongly changed the
    // units would show in both passes.
    f.data().m_paperUnits = PS::kInches;
    ASSERT_EQ(f.v->setPlotCfgName(f.model.get(), L"None"), eOk);
    f.v->setCanonicalMediaName(f.model.get(), L"ISO_A4_(210.00_x_297.00_MM)");
    EXPECT_EQ(f.model->plotPaperUnits(), PS::kInches);
    // The stored width stays in millimetres although the paper units are inches; the units do not
    // rescale the stored size.
    EXPECT_EQ(f.data().m_paperWidth, 210);
    EXPECT_EQ(f.data().m_topMargin, 20);
    f.v->setCanonicalMediaName(f.model.get(), L"VGA_(480.00_x_640.00_Pixels)");
    EXPECT_EQ(f.model->plotPaperUnits(), PS::kPixels);
    // While a pixel paper is chosen, the units cannot be moved to millimetres.
    EXPECT_EQ(f.v->setPlotPaperUnits(f.model.get(), PS::kMillimeters), eInvalidInput);
    // Leaving pixel media has no earlier unit to return to, so the drawing's measurement decides:
    // Letter gives millimetres in the metric drawing although its own size is in inches.
    f.v->setCanonicalMediaName(f.model.get(), L"Letter_(8.50_x_11.00_Inches)");
    EXPECT_EQ(f.model->plotPaperUnits(), m == ZaDb::kMetric ? PS::kMillimeters : PS::kInches);
    EXPECT_EQ(f.v->setCanonicalMediaName(f.model.get(), L"No such paper"), eInvalidInput);
  }
}

// The refusals of the plain setters, and what the accepted ones store.
TEST(ZaDbPlotSettingsValidator, SetterRefusals) {
  Fixture f;
  PS* ps = f.model.get();
  f.v->setPlotCfgName(ps, L"None");
  // Refused because no window area has been set yet; the same call succeeds further down once
  // there is one.
  EXPECT_EQ(f.v->setPlotType(ps, PS::kWindow), eInvalidInput);
  EXPECT_EQ(f.v->setPlotType(ps, PS::kLayout), eInvalidInput);  // model space
  EXPECT_EQ(f.v->setPlotType(ps, PS::PlotType(6)), eInvalidInput);
  // The corners are given upper right first. They are stored in order, so the lower left reads
  // back as (1, 1) and the upper right as (5, 5).
  f.v->setPlotWindowArea(ps, 5, 5, 1, 1);
  double x1, y1, x2, y2;
  ps->getPlotWindowArea(x1, y1, x2, y2);
  EXPECT_EQ(ZaGePoint2d(x1, y1), ZaGePoint2d(1, 1));
  EXPECT_EQ(ZaGePoint2d(x2, y2), ZaGePoint2d(5, 5));
  EXPECT_EQ(f.v->setPlotType(ps, PS::kWindow), eOk);
  // Switched on first so that the check after the two refused custom scales can show that a
  // refusal does not clear it.
  f.v->setUseStandardScale(ps, true);
  EXPECT_EQ(f.v->setCustomPrintScale(ps, 0, 1), eInvalidInput);
  EXPECT_EQ(f.v->setCustomPrintScale(ps, 1, -2), eInvalidInput);
  EXPECT_TRUE(ps->useStandardScale());
  EXPECT_EQ(f.v->setStdScaleType(ps, PS::StdScaleType(35)), eInvalidInput);
  // Choosing a type fills in the other scale values as well: the factor 0.125 and the custom scale
  // 1 : 8 describe the same ratio.
  f.v->setStdScaleType(ps, PS::k1and1_2in_1ft);
  double factor, num, den;
  ps->getStdScale(factor);
  ps->getCustomPrintScale(num, den);
  EXPECT_EQ(factor, 0.125);
  EXPECT_EQ(num, 1);
  EXPECT_EQ(den, 8);
  // Works the other way round, from factor to type. 1 / 3 is then refused because the scale lookup
  // finds no type for it.
  f.v->setStdScale(ps, 1.0);
  EXPECT_EQ(ps->stdScaleType(), PS::k1_1);
  EXPECT_EQ(f.v->setStdScale(ps, 1.0 / 3), eInvalidInput);
  EXPECT_EQ(f.v->setPlotRotation(ps, PS::PlotRotation(4)), eInvalidInput);
  EXPECT_EQ(f.v->setCurrentStyleSheet(ps, L"monochrome.ctb"), eInvalidInput);
  EXPECT_EQ(f.v->setCurrentStyleSheet(ps, L""), eOk);
  // A page setup outside a database has no view table in which to look the name up.
  auto loose = ZaDbPlotSettings::createObject();
  EXPECT_ZA_ERROR(f.v->setPlotViewName(loose.get(), L"View1"), eNoDatabase);
}

// Scale to fit of a 400 x 200 view on A4 landscape (printable 282 x 170):
// 1 : 400/282, scale 0.705, centred origin (0, 14.5); turned by 90 degrees
// the printable area is 170 x 282 and the origin's x and y are exchanged.
TEST(ZaDbPlotSettingsValidator, ScaleToFitAndCentredOrigin) {
  Fixture f;
  PS* ps = f.model.get();
  ZaDbPlotSettingsImpl& d = f.data();
  f.v->setPlotCfgName(ps, L"None", L"ISO_A4_(297.00_x_210.00_MM)");
  d.m_paperUnits = PS::kMillimeters;
  f.v->setPlotType(ps, PS::kDisplay);
  // Centring is switched on before the scale is chosen, so setting the scale has to work out the
  // origin as well.
  f.v->setPlotCentered(ps, true);
  ASSERT_EQ(f.v->setStdScaleType(ps, PS::kScaleToFit), eOk);
  // Drawing units per one paper unit, while the factor below is its inverse: 282 / 400 = 0.705.
  EXPECT_DOUBLE_EQ(d.m_customDrawingUnits, 400.0 / 282.0);
  EXPECT_DOUBLE_EQ(d.m_stdScaleFactor, 0.705);
  EXPECT_NEAR(d.m_plotOrigin.x, 0.0, 1e-9);
  // At 0.705 the 200 high view takes 141 of the 170 available, and half of the remaining 29 is
  // 14.5. The width fills the sheet, so x is 0.
  EXPECT_NEAR(d.m_plotOrigin.y, 14.5, 1e-9);
  EXPECT_EQ(d.m_paperImageOrigin, ZaGePoint2d(200, 100));
  // The rotation alone must refresh the scale and the origin; the scale type is not set again.
  ASSERT_EQ(f.v->setPlotRotation(ps, PS::k90degrees), eOk);
  // 170 / 400 < 282 / 200: the width limits, scale 0.425.
  EXPECT_DOUBLE_EQ(d.m_stdScaleFactor, 0.425);
  const double s = 0.425;
  // In numbers, x is -42.5 + 141 = 98.5, which is half of what 282 leaves beside 200 x 0.425 = 85.
  // In the next line y is -85 + 85 = 0, since 400 x 0.425 fills the 170.
  EXPECT_NEAR(d.m_plotOrigin.x, s * -100 - (s * 100 + s * -100 - 282) / 2, 1e-9);
  EXPECT_NEAR(d.m_plotOrigin.y, s * -200 - (s * 200 + s * -200 - 170) / 2, 1e-9);
}

/// A drawing whose view table holds the views "Front" and "Gone" (erased).
struct ViewNameFixture {
  ValidatorRuntime rt;
  ScopedRxClass<ZaDbViewTable> viewTableClass;
  ScopedRxClass<ZaDbViewTableRecord> viewClass;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kEnglish);
  // These initializers call addView, which opens the view table through db, so the class
  // registrations and db must stay declared above them.
  ZaDbObjectId front = addView(L"Front"), gone = addView(L"Gone");
  // Erasing keeps the record's id valid as a value, which lets the tests tell an erased view from
  // a name that was never there.
  ViewNameFixture() { gone.safeOpenObject(ZaDb::kForWrite)->erase(); }
  // The table and the view are released on return, so callers hold only the id and can reopen the
  // record in the mode they need.
  ZaDbObjectId addView(const wchar_t* name) {
    auto table = ZaDbViewTable::cast(db->getViewTableId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbViewTableRecord> view = ZaDbViewTableRecord::createObject();
    view->setName(name);
    return table->add(view.get());
  }
  // Opens the layout anew on each call. A caller that uses the result as a temporary releases it
  // at the end of that statement.
  ZaSmartPtr<ZaDbLayout> layout(ZaDb::OpenMode mode = ZaDb::kForWrite) {
    return ZaDbLayout::cast(db->findLayoutNamed(L"Model").safeOpenObject(mode).get());
  }
};

// The plotted view is kept by id and named through the view table: an
// unknown or erased name clears it; DXF and R2000 DWG carry the name, which
// reads back to the same record.
TEST(ZaDbPlotSettingsValidator, PlotViewByName) {
  ViewNameFixture f;
  ZaDbPlotSettingsValidator* v = f.rt.host.plotSettingsValidator();
  struct Row {
    const wchar_t* name;
    const wchar_t* stored;
  };
  // The order matters: "Gone" comes right after a view was stored, so the empty result shows that
  // the name was cleared and not merely left empty. "front" reads back as "Front", the spelling in
  // the table.
  for (const Row& row : {Row{L"front", L"Front"}, Row{L"Gone", L""}, Row{L"Nowhere", L""}, Row{L"", L""}}) {
    SCOPED_TRACE(ZaString(row.name).isEmpty() ? "(empty)" : std::to_string(row.name[0]));
    // The temporary layout is released before the next statement opens it for read. Names without
    // a live record also return eOk; only the stored view changes.
    EXPECT_EQ(v->setPlotViewName(f.layout().get(), row.name), eOk);
    EXPECT_EQ(f.layout(ZaDb::kForRead)->getPlotViewName(), ZaString(row.stored));
  }
  auto layout = f.layout();
  v->setPlotViewName(layout.get(), L"Front");
  // One controller serves both writers and both readers, so the names are resolved in the same
  // drawing and written for the same version.
  TestController ctrl;
  ctrl.db = f.db.get();
  ctrl.version = ZaDb::kDHL_1015;
  TestDxfFiler dxf;
  dxf.ctrl = &ctrl;
  layout->dxfOutFields(&dxf);
  TestDwgFiler dwg;
  dwg.type = ZaDb::kCopyFiler;
  dwg.ctrl = &ctrl;
  layout->dwgOutFields(&dwg);
  // Cleared before each read, so the id found afterwards can come only from the data read in.
  v->setPlotViewName(layout.get(), L"");
  TestDxfFiler dxfIn;
  dxfIn.ctrl = &ctrl;
  dxfIn.items = dxf.items;
  ASSERT_EQ(layout->dxfInFields(&dxfIn), eOk);
  EXPECT_EQ(ZaDbPlotSettingsImpl::getImpl(layout.get())->m_plotViewId, f.front);
  v->setPlotViewName(layout.get(), L"");
  TestDwgFiler dwgIn;
  dwgIn.type = ZaDb::kCopyFiler;
  dwgIn.ctrl = &ctrl;
  dwgIn.bytes = dwg.bytes;
  ASSERT_EQ(layout->dwgInFields(&dwgIn), eOk);
  EXPECT_EQ(ZaDbPlotSettingsImpl::getImpl(layout.get())->m_plotViewId, f.front);
}

/// A named view 1000 wide and 100 high, centred on (10, 20).
class NamedViewPE : public FixedViewPE {
 public:
  // The size and centre differ from FixedViewPE, so the result shows which of the two views was
  // fitted: 1000 / 282 for this one, 400 / 282 for the viewport's.
  ZaGePoint3d target(const ZaRxObject*) const override { return ZaGePoint3d(10, 20, 0); }
  double fieldWidth(const ZaRxObject*) const override { return 1000; }
  double fieldHeight(const ZaRxObject*) const override { return 100; }
};

// Plot type "view" fits the named view, not the active viewport; a view
// that no longer exists fails with the error of its lookup and leaves the
// data as they were.
TEST(ZaDbPlotSettingsValidator, ViewPlotFitsTheNamedView) {
  ViewNameFixture f;
  NamedViewPE named;
  // Attached to view records only; viewport records keep the fixed view of the runtime.
  ZaDbViewTableRecord::desc()->addX(ZaAbstractViewPE::desc(), &named);
  ZaDbPlotSettingsValidator* v = f.rt.host.plotSettingsValidator();
  auto layout = f.layout();
  ZaDbPlotSettingsImpl& d = *ZaDbPlotSettingsImpl::getImpl(layout.get());
  v->setPlotCfgName(layout.get(), L"None", L"ISO_A4_(297.00_x_210.00_MM)");
  d.m_paperUnits = PS::kMillimeters;
  // The view is named before the plot type is set to kView, so that the type already has a view to
  // refer to.
  ASSERT_EQ(v->setPlotViewName(layout.get(), L"Front"), eOk);
  EXPECT_EQ(v->setPlotType(layout.get(), PS::kView), eOk);
  EXPECT_EQ(v->setStdScaleType(layout.get(), PS::kScaleToFit), eOk);
  // 1000 / 282 > 100 / 170: the width limits.
  EXPECT_DOUBLE_EQ(d.m_customDrawingUnits, 1000.0 / 282.0);
  // Half the view's size, 1000 x 100. The centre (10, 20) does not enter into it.
  EXPECT_EQ(d.m_paperImageOrigin, ZaGePoint2d(500, 50));
  f.front.safeOpenObject(ZaDb::kForWrite)->erase();
  // Centring recomputes the plot data, which needs the erased view, so the lookup's error comes
  // back from a setter that does not itself deal with views.
  EXPECT_EQ(v->setPlotCentered(layout.get(), true), eNullObjectId);
  EXPECT_DOUBLE_EQ(d.m_customDrawingUnits, 1000.0 / 282.0);
  // Must come before the end of the test, because named is a local object that the class
  // descriptor still points to.
  ZaDbViewTableRecord::desc()->delX(ZaAbstractViewPE::desc());
}

/// Plot style services whose tables are files starting "C" (by colour
/// index) or "N" (named); anything else is no table.
class KindServices : public ZaRxModule, public ZaDbPlotStyleServices {
 public:
  void initApp() override {}
  void uninitApp() override {}
  // Only the first byte is read. An empty stream is tested first, so getByte is not called without
  // data, and a null result means that the file is no table.
  ZaRxObjectPtr readPlotStyleTable(ZaStreamBuf* stream) override {
    if (stream->length() == 0) return ZaRxObjectPtr();
    const std::uint8_t kind = stream->getByte();
    if (kind != 'C' && kind != 'N') return ZaRxObjectPtr();
    // The kind is kept as the type code of the result buffer, which is all that
    // isColorDependentTable needs.
    return ZaRxObjectPtr(ZaResBuf::newRb(kind).get());
  }
  bool isColorDependentTable(const ZaRxObject* table) const override {
    // The cast is unchecked, so the table must be one that readPlotStyleTable returned.
    return static_cast<const ZaResBuf*>(table)->restype() == 'C';
  }
  bool plotStyleData(const ZaRxObject*, int, ZaPsPlotStyleData&) const override { return false; }
  bool plotStyleData(const ZaRxObject*, const ZaString&, ZaPsPlotStyleData&) const override { return false; }
  bool lineweightAt(const ZaRxObject*, std::uint32_t, double&) const override { return false; }
};
ZaRxModule* makeKindServices(const ZaString& name) { return ZaRxStaticModule<KindServices>::createModule(name); }

/// Lists the style sheets of one folder by full path.
class SheetListPE : public ZaStaticRxObject<ZaDbPlotSettingsValidatorPE> {
 public:
  // Filled by the test; both getPlotStyleSheetList overloads copy it out, so it makes no
  // difference which one is called.
  std::vector<ZaString> sheets;
  ZaResult getDeviceList(std::vector<ZaString>&) override { return eOk; }
  ZaResult getMediaList(const ZaString&, std::vector<psvPaperInfo>&, bool) override { return eInvalidInput; }
  ZaResult getDefaultMedia(const ZaString&, ZaString&) override { return eInvalidInput; }
  ZaResult getMediaMargins(const ZaString&, psvPaperInfo&) override { return eInvalidInput; }
  ZaResult getPlotStyleSheetList(std::vector<ZaString>& names, ZaDbBaseHostAppServices*) override {
    names = sheets;
    return eOk;
  }
  ZaResult getPlotStyleSheetList(std::vector<ZaString>& names, ZaRxObject*) override {
    names = sheets;
    return eOk;
  }
};

// Catches a page setup of a drawing that takes a table of the other plot
// style mode, or one that cannot be found or read; a loose page setup is
// checked against the list alone.
TEST(ZaDbPlotSettingsValidator, StyleSheetKindFollowsPstylemode) {
  Fixture f;
  // The process id keeps test runs going on at the same time out of each other's files.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("za_psv_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto sheet = [&](const char* name, const char* bytes) {
    // The stream is a temporary, closed at the end of this statement, so the byte is on disk
    // before the path is handed out.
    std::ofstream((dir / name).string(), std::ios::binary) << bytes;
    return ZaString((dir / name).wstring().c_str());
  };
  SheetListPE pe;
  const ZaString ctb = sheet("mono.ctb", "C"), stb = sheet("named.stb", "N"), junk = sheet("junk.ctb", "?");
  // Listed among the sheets but never created, so the name passes the list check and fails on
  // opening the file.
  const ZaString missing((dir / "missing.ctb").wstring().c_str());
  pe.sheets = {ctb, stb, junk, missing};
  ZaDbPlotSettingsValidator::desc()->addX(ZaDbPlotSettingsValidatorPE::desc(), &pe);
  ASSERT_NE(zarxLoadModuleInternal(L"PlotStyleServices", makeKindServices), nullptr);
  // Comes after the extension is attached, so that the validator takes up the four sheets.
  f.v->refreshLists(f.model.get());
  // Colour mode takes the "C" file and named mode the "N" file. Both crossed pairs are refused,
  // and so are the unreadable and the missing sheet.
  const struct {
    bool colourMode;
    ZaString name;
    ZaResult result;
  } rows[] = {
      {true, ctb, eOk},  {true, stb, eInvalidInput},     {false, stb, eOk},
      {false, ctb, eInvalidInput}, {true, junk, eInvalidInput}, {true, missing, eInvalidInput},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(tableRow(rows, r));
    zaDbSetPSTYLEMODE(f.db.get(), r.colourMode);
    EXPECT_EQ(f.v->setCurrentStyleSheet(f.model.get(), r.name), r.result);
  }
  // With no drawing there is no mode to compare with, so even the junk file is accepted because it
  // is in the list.
  auto loose = ZaDbPlotSettings::createObject();
  EXPECT_EQ(f.v->setCurrentStyleSheet(loose.get(), junk), eOk);
  zarxDynamicLinker()->unloadModule(L"PlotStyleServices");
  // pe is a local object, so it is detached before the test ends and the descriptor is not left
  // pointing to it.
  ZaDbPlotSettingsValidator::desc()->delX(ZaDbPlotSettingsValidatorPE::desc());
  std::filesystem::remove_all(dir);
}

}  // namespace zatest_ZaDbPlotSettingsValidatorTest

