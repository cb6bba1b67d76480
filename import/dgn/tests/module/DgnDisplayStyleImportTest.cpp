// DGN display styles as visual styles: the face, edge and display settings
// each display mode and override gives, names the drawing has already, and
// the visual style and render mode a viewport takes from its view.
#include "DgnImportTestSupport.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/viewport/ZaAbstractViewPE.h"
#include "dgn/views/ZaDgDisplayStyleTable.h"
#include "dgn/views/ZaDgView.h"
#include "module/DgnImportContext.h"
#include "module/DgnImporter.h"

namespace zatest_dgnimport {

using Record = ZaDgDisplayStyleTableRecord;

class DgnDisplayStyleImport : public ImportFixture {
 protected:
  DgnDisplayStyleImport() {
    table = ZaDgDisplayStyleTable::cast(ZaDgDisplayStyleTable::desc()->create().get());
    db = host.createDatabase(true, ZaDb::kEnglish);
    context.database = db.get();
    KV_DGN_IMPORT::pushImportContext(&context);
  }
  ~DgnDisplayStyleImport() override { KV_DGN_IMPORT::popImportContext(); }
  ZaSmartPtr<Record> add(const wchar_t* name, Record::ZaDgDisplayMode mode) {
    ZaSmartPtr<Record> record = Record::cast(Record::desc()->create().get());
    record->setName(name);
    record->setDisplayMode(mode);
    table->add(record);
    return record;
  }
  void copy() { KV_DGN_IMPORT::DgnImporter::copyDisplayStyles(table.get(), nullptr, db.get()); }
  ZaSmartPtr<ZaDbVisualStyle> style(const wchar_t* name) {
    auto dict = ZaDbDictionary::cast(db->getVisualStyleDictionaryId(false).openObject(ZaDb::kForRead).get());
    return ZaDbVisualStyle::cast(dict->getAt(ZaString(name), ZaDb::kForRead).get());
  }

  ZaDgDisplayStyleTablePtr table;
  ZaSmartPtr<ZaDbDatabase> db;
  KV_DGN_IMPORT::DgnImportContext context;
};

// Catches a shaded style whose lighting, mono colour, display flags or
// shadows are off the display-mode rules, and edge modifiers left on
// without an override.
TEST_F(DgnDisplayStyleImport, ShadedAndWireframeStyles) {
  ZaSmartPtr<Record> shaded = add(L"Smooth shade", Record::kShaded);
  shaded->setDisplayShadowsFlag(true);
  shaded->setElementColor(3);  // red in the default DGN colour table
  shaded->setUseElementColorOverrideFlag(true);
  add(L"Wires", Record::kWireframe);
  copy();

  ZaSmartPtr<ZaDbVisualStyle> s = style(L"Smooth shade");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->type(), ZaGiVisualStyle::kCustom);
  EXPECT_EQ(int(s->faceStyle().lightingModel()), 2);
  EXPECT_EQ(int(s->faceStyle().lightingQuality()), 2);
  EXPECT_EQ(s->faceStyle().faceColorMode(), ZaGiVisualStyleProperties::kMono);
  const ZaCmEntityColor& mono = s->faceStyle().monoColor();
  EXPECT_EQ(int(mono.red()), 255);
  EXPECT_EQ(int(mono.green()), 0);
  EXPECT_EQ(int(mono.blue()), 0);
  EXPECT_EQ(s->displayStyle().displaySettings() & 0xF, 4u | 2u | 8u);
  EXPECT_EQ(int(s->displayStyle().shadowType()), 2);
  EXPECT_EQ(s->edgeStyle().edgeModel(), ZaGiVisualStyleProperties::kNoEdges);
  EXPECT_TRUE(s->edgeStyle().isEdgeModifierFlagSet(ZaGiEdgeStyle::kEdgeColor));

  ZaSmartPtr<ZaDbVisualStyle> w = style(L"Wires");
  ASSERT_TRUE(w);
  EXPECT_EQ(int(w->faceStyle().lightingModel()), 0);
  EXPECT_EQ(w->faceStyle().faceColorMode(), ZaGiVisualStyleProperties::kNoColorMode);
  EXPECT_EQ(w->edgeStyle().edgeModel(), ZaGiVisualStyleProperties::kIsolines);
  EXPECT_EQ(int(w->displayStyle().shadowType()), 0);
  // A new record uses its visible edge weight by default, so only the
  // colour modifier goes off.
  EXPECT_FALSE(w->edgeStyle().isEdgeModifierFlagSet(ZaGiEdgeStyle::kEdgeColor));
  EXPECT_TRUE(w->edgeStyle().isEdgeModifierFlagSet(ZaGiEdgeStyle::kEdgeWidth));
}

// Catches opacity that is the transparency itself, a hidden edge line
// style mapped through the wrong table, and the edge-width modifier kept
// without any weight.
TEST_F(DgnDisplayStyleImport, TransparencyHiddenEdgesAndWidth) {
  struct Row {
    Record::ZaDgDisplayStyleLineType hidden;
    int obscured;
  } rows[] = {{Record::kDefault, 3}, {Record::kDashed, 2}, {Record::kLongDash, 6}, {Record::kDashDot, 10},
              {Record::kShortDash, 4}, {Record::kShortLongDash, 10}};
  int n = 0;
  for (const Row& r : rows) {
    ZaSmartPtr<Record> record = add((L"Hidden" + std::to_wstring(n++)).c_str(), Record::kVisibleEdges);
    record->setHiddenEdgeLineStyle(r.hidden);
    record->setUseHiddenEdgeLineStyleFlag(true);
    record->setDisplayHiddenEdgesFlag(true);
    record->setElementTransparency(0.3);
    record->setUseElementTransparencyOverrideFlag(true);
    record->setUseVisibleEdgeWeightFlag(false);
  }
  copy();
  n = 0;
  for (const Row& r : rows) {
    ZaSmartPtr<ZaDbVisualStyle> s = style((L"Hidden" + std::to_wstring(n++)).c_str());
    ASSERT_TRUE(s);
    EXPECT_EQ(int(s->edgeStyle().obscuredLinetype()), r.obscured) << n;
    EXPECT_TRUE(s->edgeStyle().isEdgeStyleFlagSet(ZaGiEdgeStyle::kObscured));
    EXPECT_NEAR(s->faceStyle().opacityLevel(), 0.7, 1e-12);
    EXPECT_TRUE(s->faceStyle().isFaceModifierFlagSet(ZaGiFaceStyle::kOpacity));
    EXPECT_EQ(s->faceStyle().faceColorMode(), ZaGiVisualStyleProperties::kBackgroundColor);
    EXPECT_FALSE(s->edgeStyle().isEdgeModifierFlagSet(ZaGiEdgeStyle::kEdgeWidth));
  }
}

// Catches a style of a name the drawing has being replaced or mapped, and
// a viewport that does not take the visual style of its view's display
// style with the render mode of its lighting.
TEST_F(DgnDisplayStyleImport, ViewportsTakeTheirViewsStyle) {
  add(L"Realistic", Record::kShaded);  // a default style of every drawing
  ZaSmartPtr<Record> shaded = add(L"Smooth", Record::kShaded);
  ZaSmartPtr<Record> hidden = add(L"Lines", Record::kVisibleEdges);
  const ZaDbObjectId realistic =
      ZaDbDictionary::cast(db->getVisualStyleDictionaryId(true).openObject(ZaDb::kForRead).get())
          ->getAt(ZaString(L"Realistic"));
  copy();
  auto dict = ZaDbDictionary::cast(db->getVisualStyleDictionaryId(false).openObject(ZaDb::kForRead).get());
  EXPECT_EQ(dict->getAt(ZaString(L"Realistic")), realistic);
  EXPECT_EQ(context.displayStyles.count(0), 0u);

  auto vpTable = ZaDbViewportTable::cast(db->getViewportTableId().openObject(ZaDb::kForRead).get());
  ZaSmartPtr<ZaDbObject> target = vpTable->getActiveViewportId().openObject(ZaDb::kForWrite);
  const auto* pe = static_cast<const ZaAbstractViewPE*>(target->queryX(ZaAbstractViewPE::desc()));
  ASSERT_NE(pe, nullptr);
  struct Row {
    std::int32_t entryId;
    const wchar_t* name;
    int renderMode;
  } rows[] = {{std::int32_t(shaded->getEntryId()), L"Smooth", 4}, {std::int32_t(hidden->getEntryId()), L"Lines", 2}};
  for (const Row& r : rows) {
    ZaSmartPtr<ZaDgView> view = ZaDgView::cast(ZaDgView::desc()->create().get());
    view->rec().setDisplayStyleEntryId(r.entryId);
    KV_DGN_IMPORT::copyViewport(*view, *pe, target.get());
    EXPECT_EQ(int(pe->renderMode(target.get())), r.renderMode) << r.name;
    EXPECT_EQ(ZaDbObjectId(pe->visualStyle(target.get())), dict->getAt(ZaString(r.name)));
  }
  // The unmapped style leaves the viewport as it is.
  ZaSmartPtr<ZaDgView> view = ZaDgView::cast(ZaDgView::desc()->create().get());
  view->rec().setDisplayStyleEntryId(0);
  KV_DGN_IMPORT::copyViewport(*view, *pe, target.get());
  EXPECT_EQ(ZaDbObjectId(pe->visualStyle(target.get())), dict->getAt(ZaString(L"Lines")));
}

}  // namespace zatest_dgnimport
