// Drawing a section: the outline by state, the pass to the viewport draw by
// regeneration type, and no indicator in a 2D wireframe viewport.
#include <gtest/gtest.h>

#include "SectionTestSupport.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/viewport/ZaDbAbstractViewportDataForRecords.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "runtime/gi/GiVariant.h"

namespace zatest_ZaDbSectionDrawTest {

std::vector<std::string> polylinesOf(GiDrawRecorder& rec) {
  std::vector<std::string> out;
  for (const std::string& line : rec.geometryLines()) out.push_back(line.substr(0, line.find(" {")));
  return out;
}

// Golden draw logs of one line in the three states: a plane draws its line,
// a boundary closes it, a volume adds the top and bottom outlines and two
// vertical edges. Catches the back of a boundary drawn in the plane state
// and a volume drawn without its heights.
TEST(ZaDbSectionDraw, OutlineByState) {
  SectionRuntime rt;
  const struct {
    ZaDbSection::State state;
    std::vector<std::string> lines;
  } rows[] = {
      {ZaDbSection::kPlane, {"polyline (0,0,0) (10,0,0)"}},
      {ZaDbSection::kBoundary,
       {"polyline (0,0,0) (10,0,0)", "polyline (10,0,0) (10,10,0)", "polyline (10,10,0) (0,10,0)",
        "polyline (0,10,0) (0,0,0)"}},
      {ZaDbSection::kVolume,
       {"polyline (0,0,0) (10,0,0)", "polyline (10,0,0) (10,10,0)", "polyline (10,10,0) (0,10,0)",
        "polyline (0,10,0) (0,0,0)", "polyline (0,0,5) (10,0,5)", "polyline (10,0,5) (10,10,5)",
        "polyline (10,10,5) (0,10,5)", "polyline (0,10,5) (0,0,5)", "polyline (0,0,-2) (10,0,-2)",
        "polyline (10,0,-2) (10,10,-2)", "polyline (10,10,-2) (0,10,-2)", "polyline (0,10,-2) (0,0,-2)",
        "polyline (0,10,5) (0,10,-2)", "polyline (10,10,5) (10,10,-2)"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(int(row.state));
    ZaSmartPtr<ZaDbSection> s = sectionThrough({{0, 0, 0}, {10, 0, 0}});
    s->setBottomPlane(2.0);
    s->setState(row.state);
    GiDrawRecorder rec;
    rec.regenType = kZaGiForExplode;
    rec.drawTop(s.get());
    EXPECT_EQ(polylinesOf(rec), row.lines);
  }
}

// The world draw hands over to the viewport draw for display, hide and
// render regenerations only.
TEST(ZaDbSectionDraw, WorldDrawAnswerByRegenType) {
  SectionRuntime rt;
  ZaSmartPtr<ZaDbSection> s = sectionThrough({{0, 0, 0}, {10, 0, 0}});
  for (ZaGiRegenType type : {kZaGiStandardDisplay, kZaGiHideOrShadeCommand, kZaGiRenderCommand, kZaGiForExplode,
                             kZaGiSaveWorldDrawForProxy, kZaGiForExtents}) {
    GiDrawRecorder rec;
    rec.regenType = type;
    const bool expected = type > kZaGiRenderCommand;
    EXPECT_EQ(s->worldDraw(&rec.worldDraw()), expected) << int(type);
  }
  // Without a shaded viewport the viewport pass draws nothing.
  GiDrawRecorder rec;
  rec.drawViewport(s.get());
  EXPECT_TRUE(rec.geometryLines().empty());
}

}  // namespace zatest_ZaDbSectionDrawTest
namespace zatest_ZaDbSectionDrawTest {

// A new section closed in a drawing gets its indicator style under
// "AcSection" and its handle, internal, see-through by its transparency;
// a new transparency reaches the style's face opacity.
TEST(ZaDbSectionDraw, IndicatorVisualStyle) {
  SectionDrawing d;
  const ZaDbObjectId id = d.add(sectionThrough({{0, 0, 0}, {10, 0, 0}}).get());
  ZaSmartPtr<ZaDbDictionary> styles =
      ZaDbDictionary::cast(d.db->getVisualStyleDictionaryId(false).safeOpenObject().get());
  ASSERT_TRUE(styles.get());
  const ZaString key = ZaString(L"AcSection") + id.getHandle().ascii();
  const ZaDbObjectId styleId = styles->getAt(key);
  ASSERT_FALSE(styleId.isNull());
  styles.release();
  auto opacity = [&] {
    ZaSmartPtr<ZaDbVisualStyle> style = d.open<ZaDbVisualStyle>(styleId);
    EXPECT_TRUE(style->isInternalUseOnly());
    return style->trait(ZaGiVisualStyleProperties::kFaceOpacity)->asDouble();
  };
  EXPECT_NEAR(opacity(), 0.3, 1e-12);
  d.open<ZaDbSection>(id, ZaDb::kForWrite)->setIndicatorTransparency(40);
  EXPECT_NEAR(opacity(), 0.6, 1e-12);
  EXPECT_EQ(d.open<ZaDbSection>(id)->sectionImpl()->m_visualStyle, styleId);
}

}  // namespace zatest_ZaDbSectionDrawTest
namespace zatest_ZaDbSectionDrawTest {

// In a shaded view the indicator is one four-sided face per front segment,
// in the fill colour. Catches faces drawn for back vertices or in the
// entity's own colour.
struct ViewClasses {
  ScopedRxClass<ZaDbViewTableRecord> view;
  ScopedRxClass<ZaDbViewTable> viewTable;
  ScopedRxClass<ZaAbstractViewPE> viewPE;
  ScopedRxClass<ZaDbAbstractViewportData> viewportData;
};

TEST(ZaDbSectionDraw, IndicatorFacesInShadedViews) {
  ViewClasses views;
  SectionDrawing d;
  const bool ownsPE = ZaDbAbstractViewportDataForAbstractViewTabRec::desc() == nullptr;
  if (ownsPE) zaDbRegisterViewRecordViewPE();
  ZaSmartPtr<ZaDbViewTableRecord> view(new ZaDbViewTableRecord, kZaRxObjAttach);
  view->setName(L"Shaded");
  view->setRenderMode(4);
  const ZaDbObjectId viewId =
      ZaDbSymbolTable::cast(d.db->getViewTableId().safeOpenObject(ZaDb::kForWrite).get())->add(view.get());
  view.release();
  ZaSmartPtr<ZaDbSection> s = sectionThrough({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}});
  s->setBottomPlane(1.0);
  GiDrawRecorder rec;
  rec.viewportId = viewId;
  rec.drawViewport(s.get());
  std::vector<std::string> shells;
  for (const std::string& line : rec.geometryLines()) shells.push_back(line.substr(0, line.find(" {")));
  ASSERT_EQ(shells.size(), 2u);
  for (const std::string& shell : shells) EXPECT_EQ(shell, "shell vertices=4 faceList=5");
  EXPECT_NE(rec.geometryLines()[0].find("c=9"), std::string::npos) << rec.geometryLines()[0];
  if (ownsPE) zaDbUnregisterViewRecordViewPE();
}

}  // namespace zatest_ZaDbSectionDrawTest
