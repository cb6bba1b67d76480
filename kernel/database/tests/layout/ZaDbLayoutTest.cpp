// Page setups and layouts: their DWG and DXF forms, the setters' rules,
// naming in the layout dictionary, and the layouts of a new database.
#include <gtest/gtest.h>

#include "database/root/ZaAuditInfo.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/layout/ZaDbLayouts.h"
#include "database/layout/ZaDbLayoutIterator.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/layout/ZaDbPlotSettingsValidator.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/object/ZaDxfCode.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/root/ZaDbStub.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "database/testsupport/ZaDbTableTestClasses.h"

namespace zatest_ZaDbLayoutTest {

// Test fixture that each test builds as its first local, so everything the test creates is gone
// before it. Members are built in declaration order and destroyed in reverse: the general filer
// comes before the DWG and DXF ones, page setups come before layouts, and the host that makes
// databases is built last and goes first. Adding a class means placing it after the class it
// derives from.
struct LayoutRuntime : CoreRuntime {
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  NewDrawingClasses drawing;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
  ScopedRxClass<ZaDbViewport> viewportClass;
  ScopedRxClass<ZaDbPlotSettingsValidator> validator;
  ScopedRxClass<ZaDbPlotSettingsValidatorPE> validatorPE;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

// Cuts each wide character down to one char, so the result is faithful only for plain ASCII text,
// which is what these tests use.
std::string narrow(const ZaString& text) {
  std::string out;
  for (const wchar_t* c = text.c_str(); *c; ++c) out += char(*c);
  return out;
}

// A group of a DXF item list: its code and its value as text.
std::string groupText(const ZaResBuf& rb) {
  // The code's value kind picks the getter. Reals get the six decimals of std::to_string, so 0.02
  // becomes "0.020000". Kinds other than real and 16-bit integer are read as strings, so this
  // helper suits only lists whose remaining groups hold text.
  switch (ZaDxfCode::_getType(rb.restype())) {
    case ZaDxfCode::kKindReal: return std::to_string(rb.getDouble());
    case ZaDxfCode::kKindInt16: return std::to_string(rb.getInt16());
    default: return narrow(rb.getString());
  }
}

// Keeps the filer's order, so comparing the result entry by entry checks the sequence of the
// groups as well as their values.
std::vector<std::pair<int, std::string>> groups(const TestDxfFiler& f) {
  std::vector<std::pair<int, std::string>> out;
  for (const auto& rb : f.items) out.emplace_back(rb->restype(), groupText(*rb));
  return out;
}

// A new page setup's DXF groups for R2018: the defaults in the documented
// order (missing or reordered groups, a wrong default, or 333 without id).
TEST(ZaDbPlotSettings, NewPageSetupDxfGroups) {
  LayoutRuntime rt;
  auto ps = ZaDbPlotSettings::createObject();
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1032;
  TestDxfFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(ps->dxfOutFields(&out), eOk);
  // Formatted by the same std::to_string call as in groupText, so the expected and actual texts of
  // a real agree to the character.
  const std::string z = std::to_string(0.0), one = std::to_string(1.0);
  // There are 31 groups. The size check below also catches an unexpected extra group, such as a
  // 333 with no id behind it.
  const std::vector<std::pair<int, std::string>> expected = {
      {100, "AcDbPlotSettings"}, {1, ""}, {2, "none_device"}, {4, ""}, {6, ""}, {40, z}, {41, z}, {42, z},
      {43, z}, {44, z}, {45, z}, {46, z}, {47, z}, {48, z}, {49, z}, {140, z}, {141, z}, {142, one}, {143, one},
      {70, "688"}, {72, "0"}, {73, "0"}, {74, "5"}, {7, ""}, {75, "16"}, {76, "0"}, {77, "2"}, {78, "300"},
      {147, one}, {148, z}, {149, z}};
  auto got = groups(out);
  // Stops the test on a length mismatch, because the loop indexes expected with positions taken
  // from got.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i], expected[i]);
  }
  // The same object is written for the older version. Only groups 76, 77 and 78 may vanish, which
  // leaves 31 - 3 = 28.
  ctrl.version = ZaDb::kDHL_1015;
  TestDxfFiler old;
  old.ctrl = &ctrl;
  ps->dxfOutFields(&old);
  for (const auto& [code, value] : groups(old)) EXPECT_TRUE(code < 76 || code > 78) << code;
  EXPECT_EQ(groups(old).size(), expected.size() - 3);
}

// Builds a page setup in which nearly all values differ from those of a new object, so a field
// that a filer drops shows up as its default. The fields are written straight into the
// implementation object, which keeps the setters' rules out of the filing tests.
ZaSmartPtr<ZaDbPlotSettings> filledPageSetup() {
  auto ps = ZaDbPlotSettings::createObject();
  ZaDbPlotSettingsImpl* d = ZaDbPlotSettingsImpl::getImpl(ps.get());
  d->m_name = L"A3 sheet";
  d->m_plotCfgName = L"DWG To PDF.pc3";
  d->m_canonicalMediaName = L"ISO_A3_(420.00_x_297.00_MM)";
  d->m_leftMargin = 7.5, d->m_bottomMargin = 20.0, d->m_rightMargin = 7.5, d->m_topMargin = 20.0;
  d->m_paperWidth = 420.0, d->m_paperHeight = 297.0;
  d->m_plotOrigin = ZaGePoint2d(1.5, 2.5);
  d->m_windowMin = ZaGePoint2d(-10, -20), d->m_windowMax = ZaGePoint2d(30, 40);
  d->m_paperUnits = 1, d->m_plotRotation = 3, d->m_plotType = 4;
  d->m_customPaperUnits = 1.0, d->m_customDrawingUnits = 50.0;
  d->m_styleSheet = L"monochrome.ctb";
  // The factor agrees with the custom scale above: 1 paper unit to 50 drawing units is 0.02.
  d->m_stdScaleType = 26, d->m_stdScaleFactor = 0.02;
  d->m_paperImageOrigin = ZaGePoint2d(3, 4);
  d->m_shadePlot = 2, d->m_shadePlotResLevel = 5, d->m_shadePlotCustomDPI = 600;
  // 0x02B5 is 693, the default 688 (0x02B0) with bits 1 and 4 added, so both a lost flag word and
  // one reset to the default are noticed.
  d->m_plotFlags = 0x02B5;
  d->m_requestedMediaName = L"A3";
  return ps;
}

// Compares field by field with non-fatal checks, so one run names each field that differs. Doubles
// are compared exactly, because filing and copying must not compute anything. Pass withRequested
// as false for a form that does not carry the requested media name.
void expectSamePage(const ZaDbPlotSettingsData& a, const ZaDbPlotSettingsData& b, bool withRequested) {
  EXPECT_EQ(a.m_name, b.m_name);
  EXPECT_EQ(a.m_plotCfgName, b.m_plotCfgName);
  EXPECT_EQ(a.m_canonicalMediaName, b.m_canonicalMediaName);
  EXPECT_EQ(a.m_leftMargin, b.m_leftMargin);
  EXPECT_EQ(a.m_bottomMargin, b.m_bottomMargin);
  EXPECT_EQ(a.m_rightMargin, b.m_rightMargin);
  EXPECT_EQ(a.m_topMargin, b.m_topMargin);
  EXPECT_EQ(a.m_paperWidth, b.m_paperWidth);
  EXPECT_EQ(a.m_paperHeight, b.m_paperHeight);
  EXPECT_EQ(a.m_plotOrigin, b.m_plotOrigin);
  EXPECT_EQ(a.m_windowMin, b.m_windowMin);
  EXPECT_EQ(a.m_windowMax, b.m_windowMax);
  EXPECT_EQ(a.m_paperUnits, b.m_paperUnits);
  EXPECT_EQ(a.m_plotRotation, b.m_plotRotation);
  EXPECT_EQ(a.m_plotType, b.m_plotType);
  EXPECT_EQ(a.m_customPaperUnits, b.m_customPaperUnits);
  EXPECT_EQ(a.m_customDrawingUnits, b.m_customDrawingUnits);
  EXPECT_EQ(a.m_styleSheet, b.m_styleSheet);
  EXPECT_EQ(a.m_stdScaleType, b.m_stdScaleType);
  EXPECT_EQ(a.m_stdScaleFactor, b.m_stdScaleFactor);
  EXPECT_EQ(a.m_paperImageOrigin, b.m_paperImageOrigin);
  EXPECT_EQ(a.m_shadePlot, b.m_shadePlot);
  EXPECT_EQ(a.m_shadePlotResLevel, b.m_shadePlotResLevel);
  EXPECT_EQ(a.m_shadePlotCustomDPI, b.m_shadePlotCustomDPI);
  EXPECT_EQ(a.m_plotFlags, b.m_plotFlags);
  if (withRequested) {
    EXPECT_EQ(a.m_requestedMediaName, b.m_requestedMediaName);
  }
}

// Every field through the copy filer, the DXF form and copyFrom (a field
// lost or swapped in one of the forms, the requested media in a file).
TEST(ZaDbPlotSettings, FieldsSurviveDwgDxfAndCopy) {
  LayoutRuntime rt;
  auto ps = filledPageSetup();
  // A reference into the source object, not a copy, so ps has to stay alive and unchanged until
  // the last comparison.
  const ZaDbPlotSettingsData& want = *ZaDbPlotSettingsImpl::getImpl(ps.get());
  TestDwgFiler out;
  // Both filers are marked as copy filers. In this form the requested media name travels too,
  // hence the true passed to the comparison below.
  out.type = ZaDb::kCopyFiler;
  ps->dwgOutFields(&out);
  TestDwgFiler in;
  in.type = ZaDb::kCopyFiler;
  in.bytes = out.bytes;
  auto dwgCopy = ZaDbPlotSettings::createObject();
  ASSERT_EQ(dwgCopy->dwgInFields(&in), eOk);
  expectSamePage(*ZaDbPlotSettingsImpl::getImpl(dwgCopy.get()), want, true);

  TestController ctrl;
  TestDxfFiler dxf;
  dxf.ctrl = &ctrl;
  ps->dxfOutFields(&dxf);
  TestDxfFiler dxfIn;
  dxfIn.ctrl = &ctrl;
  dxfIn.items = dxf.items;
  auto dxfCopy = ZaDbPlotSettings::createObject();
  ASSERT_EQ(dxfCopy->dxfInFields(&dxfIn), eOk);
  // DXF leaves out the requested media name, so it is excluded here, and the next line checks that
  // it stays empty in the object read back.
  expectSamePage(*ZaDbPlotSettingsImpl::getImpl(dxfCopy.get()), want, false);
  EXPECT_TRUE(ZaDbPlotSettingsImpl::getImpl(dxfCopy.get())->m_requestedMediaName.isEmpty());

  auto copied = ZaDbPlotSettings::createObject();
  copied->copyFrom(ps.get());
  expectSamePage(*ZaDbPlotSettingsImpl::getImpl(copied.get()), want, true);
  // A null source must be refused with an error and not taken as an empty page setup.
  EXPECT_ZA_ERROR(copied->copyFrom(nullptr), eNullObjectPointer);
}

// Old files: an R2000 DWG carries no shade plot fields and reads them as
// 0, 2 and 300.
TEST(ZaDbPlotSettings, OldDwgShadePlotDefaults) {
  LayoutRuntime rt;
  auto ps = filledPageSetup();
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1015;
  TestDwgFiler out;
  out.type = ZaDb::kCopyFiler;
  out.ctrl = &ctrl;
  ps->dwgOutFields(&out);
  TestDwgFiler in;
  in.type = ZaDb::kCopyFiler;
  // The reader needs the writer's version. With a newer one it would look for the shade plot
  // fields that were never written and read on from the wrong place.
  in.ctrl = &ctrl;
  in.bytes = out.bytes;
  auto copy = ZaDbPlotSettings::createObject();
  ASSERT_EQ(copy->dwgInFields(&in), eOk);
  // Reading has to end exactly at the last byte. A version test that differs between writing and
  // reading would leave bytes over here even if the values checked below happened to match.
  EXPECT_EQ(in.pos, in.bytes.size());
  // The source held 2, 5 and 600, so 0, 2 and 300 show that its values were not carried over.
  EXPECT_EQ(copy->shadePlot(), ZaDbPlotSettings::kAsDisplayed);
  EXPECT_EQ(copy->shadePlotResLevel(), ZaDbPlotSettings::kNormal);
  EXPECT_EQ(copy->shadePlotCustomDPI(), 300);

}

// The device name "None" for none_device in any case, stored name otherwise.
TEST(ZaDbPlotSettings, PlotCfgNameAndShadePlotRules) {
  LayoutRuntime rt;
  auto ps = ZaDbPlotSettings::createObject();
  // Covers both spellings of the reserved name, an ordinary device and the empty name, which stays
  // empty and does not turn into "None".
  const struct {
    const wchar_t* stored;
    const wchar_t* shown;
  } rows[] = {{L"none_device", L"None"}, {L"NONE_Device", L"None"}, {L"DWG To PDF.pc3", L"DWG To PDF.pc3"}, {L"", L""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(narrow(row.stored));
    // Stored directly, so only the getter's translation is under test and no setter can change the
    // text first.
    ZaDbPlotSettingsImpl::getImpl(ps.get())->m_plotCfgName = row.stored;
    EXPECT_EQ(ps->getPlotCfgName(), ZaString(row.shown));
  }
  // This refusal comes back as a return value, whereas the DPI setter below is checked through the
  // error macro. The next line makes sure the refused call left the old mode in place.
  EXPECT_EQ(ps->setShadePlot(ZaDbPlotSettings::kRenderPreset), eInvalidInput);
  EXPECT_EQ(ps->shadePlot(), ZaDbPlotSettings::kAsDisplayed);
  // 300 is an acceptable number, but the resolution level is still the default, and a custom DPI
  // applies only at level kCustom.
  EXPECT_ZA_ERROR(ps->setShadePlotCustomDPI(300), eNotApplicable);
  ps->setShadePlotResLevel(ZaDbPlotSettings::kCustom);
  // With the level at kCustom the range rule takes over: 99 is just under the lower limit and
  // refused, 100 is the first value accepted.
  EXPECT_ZA_ERROR(ps->setShadePlotCustomDPI(99), eInvalidInput);
  ps->setShadePlotCustomDPI(100);
  EXPECT_EQ(ps->shadePlotCustomDPI(), 100);
  ps->setPlotTransparency(true);
  EXPECT_TRUE(ps->plotTransparency());
}

// Opens for read unless told otherwise, so callers that change the layout must pass kForWrite. The
// returned pointer keeps the object open until it is released. Used as a temporary, it closes at
// the end of the statement.
ZaSmartPtr<ZaDbLayout> openLayout(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
  return ZaDbLayout::cast(id.safeOpenObject(mode).get());
}

// A new drawing has "Model" (tab 0, the model-space block, current while
// TILEMODE is 1) and "Layout1" (tab 1, the paper-space block), each linked
// both ways with its block.
TEST(ZaDbLayout, NewDatabaseHasModelAndLayout1) {
  LayoutRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kMetric);
  const ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db.get())->dbIds();
  EXPECT_EQ(db->countLayouts(), 2u);
  // The second name is given in lower case on purpose: the lookup ignores case, although the
  // layout is called "Layout1".
  ZaDbObjectId modelId = db->findLayoutNamed(L"Model"), paperId = db->findLayoutNamed(L"layout1");
  ASSERT_FALSE(modelId.isNull());
  ASSERT_FALSE(paperId.isNull());
  // An unknown name gives a null id here and raises no error, unlike setCurrentLayout.
  EXPECT_TRUE(db->findLayoutNamed(L"Layout2").isNull());
  EXPECT_EQ(db->currentLayoutId(), modelId);
  // With true the model tab counts and is the active one. With false the answer is the active
  // paper layout, even while the model tab is current.
  EXPECT_EQ(db->findActiveLayout(true), ZaString(L"Model"));
  EXPECT_EQ(db->findActiveLayout(false), ZaString(L"Layout1"));
  auto model = openLayout(modelId);
  EXPECT_EQ(model->getTabOrder(), 0);
  EXPECT_TRUE(model->modelType());
  EXPECT_EQ(model->getBlockTableRecordId(), ids.modelSpace);
  EXPECT_EQ(model->plotType(), ZaDbPlotSettings::kDisplay);
  EXPECT_EQ(model->stdScaleType(), ZaDbPlotSettings::kScaleToFit);
  EXPECT_EQ(model->getLIMMAX(), ZaGePoint2d(420, 297));
  EXPECT_EQ(model->getPlotCfgName(), ZaString(L"None"));
  EXPECT_EQ(model->getCanonicalMediaName(), ZaString(L"Letter_(8.50_x_11.00_Inches)"));
  EXPECT_EQ(model->plotPaperUnits(), ZaDbPlotSettings::kMillimeters);
  double width = 0, height = 0;
  model->getPlotPaperSize(width, height);
  // The media name is in inches but the size is held in millimetres: 8.5 x 25.4 = 215.9 and 11 x
  // 25.4 = 279.4. The products are computed in floating point, so the comparison allows for
  // rounding.
  EXPECT_DOUBLE_EQ(width, 8.5 * 25.4);
  EXPECT_DOUBLE_EQ(height, 11 * 25.4);
  auto paper = openLayout(paperId);
  EXPECT_EQ(paper->getTabOrder(), 1);
  EXPECT_FALSE(paper->modelType());
  EXPECT_EQ(paper->getBlockTableRecordId(), ids.paperSpace);
  EXPECT_TRUE(paper->getPSLTSCALE());
  // The layout's link to its block was checked above. This is the way back, from the block to the
  // layout.
  auto block = ZaDbBlockTableRecord::cast(ids.paperSpace.safeOpenObject().get());
  EXPECT_EQ(block->getLayoutId(), paperId);
  // The model layout's name is fixed, so even a valid and unused name is refused.
  EXPECT_ZA_ERROR(openLayout(modelId, ZaDb::kForWrite)->setLayoutName(L"Other"), eRenameIsModelSpace);
}

// Unique names in the dictionary ("Layout3" taken becomes "Layout4" with tab
// order 3), and the refusals of renaming with their codes.
TEST(ZaDbLayout, DictionaryNamesAndRenaming) {
  LayoutRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kEnglish);
  auto dict = ZaDbDictionary::cast(db->getLayoutDictionaryId().safeOpenObject(ZaDb::kForWrite).get());
  // Clears the two default layouts so that the names and tab orders below start from an empty
  // dictionary. Erasing the objects and removing their entries are separate steps here.
  for (const ZaDbObjectId& id : {db->findLayoutNamed(L"Model"), db->findLayoutNamed(L"Layout1")})
    openLayout(id, ZaDb::kForWrite)->erase();
  dict->remove(L"Model");
  dict->remove(L"Layout1");
  for (const wchar_t* name : {L"Layout1", L"Layout2", L"Layout3"}) {
    auto layout = ZaDbLayout::createObject();
    // The name is set while the layout is still outside the database, and zaDbAddToLayoutDict then
    // files it under that name.
    layout->setLayoutName(name);
    db->addZaDbObject(layout.get(), dict->objectId());
    zaDbAddToLayoutDict(layout.get(), dict.get());
  }
  auto extra = ZaDbLayout::createObject();
  extra->setLayoutName(L"Layout3");
  db->addZaDbObject(extra.get(), dict->objectId());
  // Filing a layout under a taken name does not fail. The name is moved on to the next free
  // number, and the tab order 3 puts it behind the three layouts already there.
  zaDbAddToLayoutDict(extra.get(), dict.get());
  EXPECT_EQ(extra->getLayoutName(), ZaString(L"Layout4"));
  EXPECT_EQ(extra->getTabOrder(), 3);
  // Renaming also moves the entry in this dictionary, as the lookup of "Sheet A" below shows, so
  // the dictionary is closed first.
  dict.release();
  // The colon is not allowed in a filed layout's name. Each refusal has its own code, and the
  // layout must still be "Layout4" after both.
  EXPECT_ZA_ERROR(extra->setLayoutName(L"Sheet:1"), eRenameInvalidLayoutName);
  EXPECT_ZA_ERROR(extra->setLayoutName(L"Layout2"), eRenameLayoutAlreadyExists);
  EXPECT_EQ(extra->getLayoutName(), ZaString(L"Layout4"));
  extra->setLayoutName(L"Sheet A");
  EXPECT_EQ(db->findLayoutNamed(L"Sheet A"), extra->objectId());
  // A layout that belongs to no database is not held to the naming rules, so the colon refused
  // above is accepted here.
  auto loose = ZaDbLayout::createObject();
  loose->setLayoutName(L"a:b");
  EXPECT_EQ(loose->getLayoutName(), ZaString(L"a:b"));
  // The tab order is kept in 16 bits, so 70000 wraps to 70000 - 65536 = 4464. It is signed, so -1
  // below comes back unchanged.
  loose->setTabOrder(70000);
  EXPECT_EQ(loose->getTabOrder(), 4464);
  loose->setTabOrder(-1);
  EXPECT_EQ(loose->getTabOrder(), -1);
}

// Builds a layout outside any database with a value of its own in the fields that expectSameLayout
// compares. The UCS axes are the world axes turned by 90 degrees about Z, so they remain
// perpendicular unit vectors.
ZaSmartPtr<ZaDbLayout> filledLayout() {
  auto layout = ZaDbLayout::createObject();
  ZaDbLayoutImpl* d = ZaDbLayoutImpl::getImpl(layout.get());
  d->m_layoutName = L"Sheet 1";
  d->m_tabOrder = 2;
  d->m_layoutFlags = 3;
  d->m_limMin = ZaGePoint2d(-1, -2), d->m_limMax = ZaGePoint2d(420, 297);
  d->m_insBase = ZaGePoint3d(1, 2, 3);
  d->m_extMin = ZaGePoint3d(-5, -6, 0), d->m_extMax = ZaGePoint3d(50, 60, 7);
  d->m_ucsOrigin = ZaGePoint3d(9, 8, 7);
  d->m_ucsXAxis = ZaGeVector3d(0, 1, 0), d->m_ucsYAxis = ZaGeVector3d(-1, 0, 0);
  d->m_elevation = 2.5;
  d->m_orthoUcs = 3;
  // This field belongs to the page setup part. It shows whether that part is filed together with
  // the layout's own fields.
  d->m_paperWidth = 297.0;
  return layout;
}

// Compares the layout's own fields and, from the page setup part, only the paper width. The
// viewport lists are not compared.
void expectSameLayout(const ZaDbLayoutImpl& a, const ZaDbLayoutImpl& b) {
  EXPECT_EQ(a.m_layoutName, b.m_layoutName);
  EXPECT_EQ(a.m_tabOrder, b.m_tabOrder);
  EXPECT_EQ(a.m_layoutFlags, b.m_layoutFlags);
  EXPECT_EQ(a.m_limMin, b.m_limMin);
  EXPECT_EQ(a.m_limMax, b.m_limMax);
  EXPECT_EQ(a.m_insBase, b.m_insBase);
  EXPECT_EQ(a.m_extMin, b.m_extMin);
  EXPECT_EQ(a.m_extMax, b.m_extMax);
  EXPECT_EQ(a.m_ucsOrigin, b.m_ucsOrigin);
  EXPECT_EQ(a.m_ucsXAxis, b.m_ucsXAxis);
  EXPECT_EQ(a.m_ucsYAxis, b.m_ucsYAxis);
  EXPECT_EQ(a.m_elevation, b.m_elevation);
  EXPECT_EQ(a.m_orthoUcs, b.m_orthoUcs);
  EXPECT_EQ(a.m_paperWidth, b.m_paperWidth);
}

// The layout's fields through the copy filer (both lists kept, count
// first) and through DXF (subclass after the page setup's groups).
TEST(ZaDbLayout, FieldsSurviveDwgAndDxf) {
  LayoutRuntime rt;
  auto layout = filledLayout();
  TestController ctrl;
  // Covers an old and a new version, since the page setup part in front of the layout's fields
  // changes length between them. The end position check catches a reader that loses its place.
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1015, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    ctrl.version = version;
    TestDwgFiler out;
    out.type = ZaDb::kCopyFiler;
    out.ctrl = &ctrl;
    layout->dwgOutFields(&out);
    TestDwgFiler in;
    in.type = ZaDb::kCopyFiler;
    in.ctrl = &ctrl;
    in.bytes = out.bytes;
    auto copy = ZaDbLayout::createObject();
    ASSERT_EQ(copy->dwgInFields(&in), eOk);
    EXPECT_EQ(in.pos, in.bytes.size());
    expectSameLayout(*ZaDbLayoutImpl::getImpl(copy.get()), *ZaDbLayoutImpl::getImpl(layout.get()));
  }
  ctrl.version = ZaDb::kDHL_1032;
  TestDxfFiler dxf;
  dxf.ctrl = &ctrl;
  layout->dxfOutFields(&dxf);
  TestDxfFiler dxfIn;
  dxfIn.ctrl = &ctrl;
  dxfIn.items = dxf.items;
  auto copy = ZaDbLayout::createObject();
  ASSERT_EQ(copy->dxfInFields(&dxfIn), eOk);
  expectSameLayout(*ZaDbLayoutImpl::getImpl(copy.get()), *ZaDbLayoutImpl::getImpl(layout.get()));
  // Without the layout's subclass nothing of the layout is read.
  TestDxfFiler pageOnly;
  pageOnly.ctrl = &ctrl;
  // Copies the groups up to, but not including, the AcDbLayout marker, which leaves a list with
  // just the page setup's part.
  for (const auto& rb : dxf.items) {
    if (rb->restype() == 100 && rb->getString() == ZaString(L"AcDbLayout")) break;
    pageOnly.items.push_back(rb);
  }
  auto bare = ZaDbLayout::createObject();
  // A missing layout subclass is not an error: the read succeeds and the layout's name stays
  // empty.
  ASSERT_EQ(bare->dxfInFields(&pageOnly), eOk);
  EXPECT_TRUE(bare->getLayoutName().isEmpty());
  double width = 0, height = 0;
  bare->getPlotPaperSize(width, height);
  // The width comes from the groups before the marker, so it proves that the page setup part was
  // still read.
  EXPECT_EQ(width, 297.0);
}

// Collects the layout names in the iterator's order. It also checks the end of the walk: once
// done, next() returns true and object() is null. An entry that is no layout makes the walk fail
// with an error, which the caller below relies on.
std::vector<std::string> walk(ZaDbDatabase* db) {
  std::vector<std::string> names;
  ZaSmartPtr<ZaDbLayoutIterator> it = ZaDbLayoutIterator::createObject(db);
  for (; !it->done(); it->next()) names.push_back(narrow(ZaDbLayout::cast(it->object().get())->getLayoutName()));
  EXPECT_TRUE(it->next());
  EXPECT_TRUE(it->object().isNull());
  return names;
}

// Pages come in tab order, not in dictionary order; after a read the tab
// orders are renumbered without gaps, a non-layout entry is dropped and
// every block links back to its layout.
TEST(ZaDbLayout, TabOrderWalkAndAdjust) {
  LayoutRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kEnglish);
  EXPECT_EQ(walk(db.get()), (std::vector<std::string>{"Model", "Layout1"}));
  const ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db.get())->dbIds();
  auto block = ZaDbBlockTableRecord::createObject();
  block->setName(L"*Paper_Space0");
  auto table = ZaDbSymbolTable::cast(ids.blockTable.safeOpenObject(ZaDb::kForWrite).get());
  // The block must be in the table before createLayout is called, because the layout is tied to it
  // by object id.
  table->add(block.get());
  auto sheet = createLayout(db.get(), L"Sheet", block->objectId());
  table.release();
  // The tab orders 0, 7 and 3 leave gaps and put Sheet before Layout1, although Layout1 was
  // created first.
  for (const auto& [name, tab] : {std::pair{L"Model", 0}, std::pair{L"Layout1", 7}, std::pair{L"Sheet", 3}})
    openLayout(db->findLayoutNamed(name), ZaDb::kForWrite)->setTabOrder(tab);
  sheet.release();
  block.release();
  auto dict = ZaDbDictionary::cast(db->getLayoutDictionaryId().safeOpenObject(ZaDb::kForWrite).get());
  // A plain dictionary filed among the layouts stands for an entry of the wrong class.
  auto stray = ZaDbDictionary::createObject();
  db->addZaDbObject(stray.get(), dict->objectId());
  dict->setAt(L"Stray", stray.get());
  dict.release();
  stray.release();
  // Before the adjustment the stray entry stops the walk. This shows that the later success is the
  // work of zaAdjustLayouts.
  EXPECT_ZA_ERROR(walk(db.get()), eNotThatKindOfClass);
  // Closes the gaps and keeps the sequence: 0, 3, 7 become 0, 1, 2, so Layout1 moves from 7 to 2.
  // The stray entry goes, leaving three layouts.
  zaAdjustLayouts(db.get());
  EXPECT_EQ(db->countLayouts(), 3u);
  EXPECT_EQ(walk(db.get()), (std::vector<std::string>{"Model", "Sheet", "Layout1"}));
  EXPECT_EQ(openLayout(db->findLayoutNamed(L"Layout1"))->getTabOrder(), 2);
}

// Switching between the model and the paper layout moves TILEMODE and the
// current layout; an unknown name is refused with eSetFailed.
TEST(ZaDbLayout, SwitchModelAndPaper) {
  LayoutRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kEnglish);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  // Going to a paper layout has to turn TILEMODE off, and going back to "Model" has to turn it on
  // again.
  db->setCurrentLayout(L"Layout1");
  EXPECT_FALSE(impl->getTILEMODE());
  EXPECT_EQ(db->currentLayoutId(), db->findLayoutNamed(L"Layout1"));
  EXPECT_EQ(db->findActiveLayout(true), ZaString(L"Layout1"));
  db->setCurrentLayout(L"Model");
  EXPECT_TRUE(impl->getTILEMODE());
  EXPECT_ZA_ERROR(db->setCurrentLayout(L"Nowhere"), eSetFailed);
  auto paper = openLayout(db->findLayoutNamed(L"Layout1"), ZaDb::kForWrite);
  EXPECT_FALSE(paper->annoAllVisible());
  paper->setAnnoAllVisible(true);
  EXPECT_TRUE(paper->annoAllVisible());
  paper->setAnnoAllVisible(false);
  EXPECT_FALSE(paper->annoAllVisible());
  // Switching the setting off must leave no AcadAnnoAV xdata behind on the layout.
  EXPECT_TRUE(paper->xData(L"AcadAnnoAV").isNull());
  paper.release();
  // With TRACEMODE at 2 the switch is not carried out and no error is raised: TILEMODE keeps the
  // value it got from the switch to "Model".
  impl->setTRACEMODE(2);
  db->setCurrentLayout(L"Layout1");
  EXPECT_TRUE(impl->getTILEMODE());
}

// Shade plot values an R2000 file cannot carry survive in the round-trip
// xrecord and come back on loading, which removes the xrecord and the then
// empty extension dictionary; R2007 needs none.
TEST(ZaDbPlotSettings, ShadePlotRoundTripForOldFiles) {
  LayoutRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kEnglish);
  auto ps = ZaDbPlotSettings::createObject();
  ps->setPlotSettingsName(L"Hidden");
  // The page setup gets its object id here. It needs a place in the database before it can own an
  // extension dictionary.
  db->addZaDbObject(ps.get(), db->getPlotSettingsDictionaryId());
  ps->addToPlotSettingsDict(db.get());
  ASSERT_EQ(ps->setShadePlot(ZaDbPlotSettings::kHidden), eOk);
  // The newer version goes first, while there is no extension dictionary yet, so the null check
  // really tests that nothing was written.
  ps->convertForSave(ZaDb::kDHL_1021);
  EXPECT_TRUE(ps->extensionDictionary().isNull());
  ps->convertForSave(ZaDb::kDHL_1015);
  auto dict = ZaDbDictionary::cast(ps->extensionDictionary().safeOpenObject().get());
  ASSERT_TRUE(dict);
  ZaSmartPtr<ZaDbObject> opened = dict->getAt(L"ACAD_XREC_ROUNDTRIP").safeOpenObject();
  auto xrec = ZaDbXrecord::cast(opened.get());
  EXPECT_TRUE(opened && opened->isReadEnabled());
  ASSERT_TRUE(xrec);
  std::vector<std::pair<int, std::string>> items;
  // Code 102 holds the name of a field as text, and the item after it holds the value as a 16-bit
  // integer, so the getter depends on the code.
  for (ZaSmartPtr<ZaResBuf> rb = xrec->rbChain(db.get()); rb; rb = rb->next())
    items.emplace_back(rb->restype(), rb->restype() == 102 ? narrow(rb->getString()) : std::to_string(rb->getInt16()));
  // Three name and value pairs: kHidden is 2, while resolution level 2 and 300 DPI are the
  // untouched defaults, which are written as well.
  const std::vector<std::pair<int, std::string>> expected = {{102, "SHADEPLOT"}, {70, "2"}, {102, "SHADEPLOTRESLEVEL"},
                                                             {70, "2"}, {102, "SHADEPLOTCUSTOMDPI"}, {70, "300"}};
  EXPECT_EQ(items, expected);
  // The record and the dictionary have to be closed before composeForLoad, which removes both.
  xrec.release();
  opened.release();
  dict.release();
  // Puts the mode back to what an R2000 file would give, so kHidden can return only from the
  // xrecord.
  ZaDbPlotSettingsImpl::getImpl(ps.get())->m_shadePlot = 0;
  // As read from an older file: not composed yet.
  static_cast<ZaDbStub*>(ps->objectId())->setFlag(ZaDbStub::kStubComposed, false);
  ps->composeForLoad(ZaDb::kDwg, ZaDb::kDHL_1015, nullptr);
  EXPECT_EQ(ps->shadePlot(), ZaDbPlotSettings::kHidden);
  EXPECT_TRUE(ps->extensionDictionary().isNull());
}

// The texts of every error an audit reports.
class LayoutAuditLog : public ZaAuditInfo {
 public:
  using ZaAuditInfo::printError;
  void printError(const ZaString&, const ZaString& value, const ZaString& validation,
                  const ZaString& defaultValue) override {
    // Joins value, validation and default with bars, so one string comparison covers an entire
    // report. The object's name is left out, and the base class is not called.
    rows.push_back(narrow(value) + "|" + narrow(validation) + "|" + narrow(defaultValue));
  }
  std::vector<std::string> rows;
};

// Catches a list id that is no viewport kept (or followed), an overall
// viewport of another block left in place, and a model flag that disagrees
// with the layout's block left unrepaired.
TEST(ZaDbLayout, AuditRepairsListsAndModelFlag) {
  LayoutRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kEnglish);
  // Attaching takes over the reference that the new object starts with, so no extra one is left to
  // leak.
  auto vp = ZaSmartPtr<ZaDbViewport>(new ZaDbViewport, kZaRxObjAttach);
  auto model = ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
  const ZaDbObjectId foreign = model->appendZaDbEntity(vp.get());
  vp.release();
  model.release();
  // A valid id of an existing object of the wrong class, which is a different case from a null or
  // erased id.
  const ZaDbObjectId notViewport = db->getLayerTableId();
  {
    auto paper = openLayout(db->findLayoutNamed(L"Layout1"), ZaDb::kForWrite);
    // The first id in the list is the overall viewport. Here it lies in model space, so it belongs
    // to another block, and the second id is no viewport at all.
    ZaDbLayoutImpl::getImpl(paper.get())->m_viewports = {foreign, notViewport};
    ZaDbLayoutImpl::getImpl(paper.get())->m_activity = {foreign, notViewport};
    openLayout(db->findLayoutNamed(L"Model"), ZaDb::kForWrite)->setModelType(false);
  }
  LayoutAuditLog log;
  log.setFixErrors(true);
  // The paper layout is audited first, which puts its two reports ahead of the model flag's. The
  // wrong class is reported before the foreign overall viewport, although it stands second in the
  // list.
  openLayout(db->findLayoutNamed(L"Layout1"), ZaDb::kForWrite)->audit(&log);
  openLayout(db->findLayoutNamed(L"Model"), ZaDb::kForWrite)->audit(&log);
  const std::vector<std::string> expected = {
      "Viewport Id|Invalid|Removed",
      "Overall Viewport Id (" + narrow(foreign.getHandle().ascii()) + ")|Invalid|Updated",
      "Layout has invalid ModelType flag|Invalid|Set to True"};
  EXPECT_EQ(log.rows, expected);
  EXPECT_EQ(log.numErrors(), 3);
  EXPECT_EQ(log.numFixes(), 3);
  auto paper = openLayout(db->findLayoutNamed(L"Layout1"));
  // Both ids are gone: one was removed as no viewport, and the foreign overall viewport was not
  // kept either.
  EXPECT_TRUE(ZaDbLayoutImpl::getImpl(paper.get())->m_viewports.empty());
  EXPECT_TRUE(openLayout(db->findLayoutNamed(L"Model"))->modelType());
  // A second audit with a fresh log finds nothing on the model layout, so the repair holds.
  LayoutAuditLog again;
  again.setFixErrors(true);
  openLayout(db->findLayoutNamed(L"Model"), ZaDb::kForWrite)->audit(&again);
  EXPECT_TRUE(again.rows.empty());
}

// An R14 file's space block names itself in its extension dictionary;
// loading removes that record (and the then empty dictionary) and links the
// block back to its layout.
TEST(ZaDbLayout, SelfReferenceForR14Files) {
  LayoutRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kEnglish);
  const ZaDbObjectId layoutId = db->findLayoutNamed(L"Layout1");
  auto layout = openLayout(layoutId, ZaDb::kForWrite);
  // R2000 needs no self reference. It is tried before R14, while the block has no extension
  // dictionary, so the check can tell.
  layout->convertForSave(ZaDb::kDHL_1015);
  auto block = ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject(ZaDb::kForWrite).get());
  EXPECT_TRUE(block->extensionDictionary().isNull());
  layout->convertForSave(ZaDb::kDHL_1014);
  {
    // The scope closes the dictionary and the record before loading removes them.
    auto dict = ZaDbDictionary::cast(block->extensionDictionary().safeOpenObject().get());
    ASSERT_TRUE(dict);
    auto xrec = ZaDbXrecord::cast(dict->getAt(L"ACAD_LAYOUTSELFREF").safeOpenObject().get());
    ASSERT_TRUE(xrec);
    ZaSmartPtr<ZaResBuf> rb = xrec->rbChain(db.get());
    ASSERT_TRUE(rb);
    EXPECT_EQ(rb->restype(), 340);
    // The record's single item points to the block that owns it, not to the layout.
    EXPECT_EQ(rb->getObjectId(db.get()), db->paperSpaceId());
    EXPECT_FALSE(rb->next());
  }
  // Cuts the block's link to its layout, so the link found at the end must have been restored by
  // composeForLoad.
  block->setLayoutId(ZaDbObjectId());
  block.release();
  // The layout is marked as not yet composed, like one just read from a file, so that loading
  // treats it as new.
  static_cast<ZaDbStub*>(layout->objectId())->setFlag(ZaDbStub::kStubComposed, false);
  layout->composeForLoad(ZaDb::kDwg, ZaDb::kDHL_1014, nullptr);
  block = ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject().get());
  EXPECT_TRUE(block->extensionDictionary().isNull());
  EXPECT_EQ(block->getLayoutId(), layoutId);
}

// The model layout's filed last active viewport names the model viewport
// record that was current: files from R2007 on make it current again, older
// ones leave the table as it is; the model layout keeps no viewport list.
TEST(ZaDbLayout, ModelLastActiveRecordFromFile) {
  LayoutRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kEnglish);
  auto table = ZaDbViewportTable::cast(db->getViewportTableId().safeOpenObject(ZaDb::kForWrite).get());
  const ZaDbObjectId first = table->getActiveViewportId();
  auto record = ZaDbViewportTableRecord::createObject();
  record->setName(L"*Active");
  const ZaDbObjectId second = table->add(record.get());
  record.release();
  // The table now holds two records and the second is current. Each pass of the loop writes the
  // model layout in this state.
  table->SetActiveViewport(second);
  table.release();
  const ZaDbObjectId modelId = db->findLayoutNamed(L"Model");
  // A file version and the viewport record that must be current after reading a file of that
  // version.
  struct Row {
    ZaDb::DwgVersion version;
    ZaDbObjectId current;
  };
  for (const Row& row : {Row{ZaDb::kDHL_1800a, first}, Row{ZaDb::kDHL_1021, second}}) {
    SCOPED_TRACE(int(row.version));
    TestController ctrl;
    ctrl.version = row.version;
    // These filers are not copy filers, and the ids they carry are resolved against this database.
    ctrl.db = db.get();
    TestDwgFiler out;
    out.ctrl = &ctrl;
    openLayout(modelId)->dwgOutFields(&out);
    // Makes the first record current after writing. If the second is current after the read, that
    // can only come from the filed id.
    ZaDbViewportTable::cast(db->getViewportTableId().safeOpenObject(ZaDb::kForWrite).get())->SetActiveViewport(first);
    TestDwgFiler in;
    in.ctrl = &ctrl;
    in.bytes = out.bytes;
    auto model = openLayout(modelId, ZaDb::kForWrite);
    ASSERT_EQ(model->dwgInFields(&in), eOk);
    EXPECT_TRUE(model->getViewportArray().empty());
    // The layout is closed before the table is looked at, so the check sees the state after the
    // read is finished.
    model.release();
    auto check = ZaDbViewportTable::cast(db->getViewportTableId().safeOpenObject().get());
    EXPECT_EQ(check->getActiveViewportId(), row.current);
    check.release();
    // Restores the starting state for the next version, which again has to be written with the
    // second record current.
    ZaDbViewportTable::cast(db->getViewportTableId().safeOpenObject(ZaDb::kForWrite).get())->SetActiveViewport(second);
  }
}

}  // namespace zatest_ZaDbLayoutTest


