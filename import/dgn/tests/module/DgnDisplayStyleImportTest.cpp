// DGN display styles as visual styles: the face, edge and display settings
// each display mode and override gives, names the drawing has already, and
// the visual style and render mode a viewport takes from its view.
#include <map>
#include <set>

#include "DgnImportTestSupport.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/viewport/ZaAbstractViewPE.h"
#include "dgn/views/ZaDgDisplayStyleTable.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "module/DgnImportContext.h"
#include "module/DgnImporter.h"

namespace zatest_dgnimport {

using Record = ZaDgDisplayStyleTableRecord;

class DgnDisplayStyleImport : public ImportFixture {
 protected:
  DgnDisplayStyleImport() {
    // The file's table, filed as a reader files it.
    dgn = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    table = ZaDgDisplayStyleTable::cast(ZaDgDisplayStyleTable::desc()->create().get());
    dgn->addZaDgElement(table.get());
    zadgFileDisplayStyleTable(dgn.get(), table.get());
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
  void copy() { KV_DGN_IMPORT::DgnImporter::copyDisplayStyles(dgn.get(), db.get()); }
  /// A view of the file that names the display style of this entry id.
  ZaSmartPtr<ZaDgView> viewWithStyle(std::int32_t entryId) {
    ZaSmartPtr<ZaDgView> view = ZaDgView::cast(ZaDgView::desc()->create().get());
    dgn->addZaDgElement(view.get());
    view->rec().setDisplayStyleEntryId(entryId);
    return view;
  }
  ZaSmartPtr<ZaDbVisualStyle> style(const wchar_t* name) {
    auto dict = ZaDbDictionary::cast(db->getVisualStyleDictionaryId(false).openObject(ZaDb::kForRead).get());
    return ZaDbVisualStyle::cast(dict->getAt(ZaString(name), ZaDb::kForRead).get());
  }

  ZaSmartPtr<ZaDgDatabase> dgn;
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
  ZaSmartPtr<Record> taken = add(L"Realistic", Record::kShaded);  // a default style of every drawing
  ZaSmartPtr<Record> shaded = add(L"Smooth", Record::kShaded);
  ZaSmartPtr<Record> hidden = add(L"Lines", Record::kVisibleEdges);
  const ZaDbObjectId realistic =
      ZaDbDictionary::cast(db->getVisualStyleDictionaryId(true).openObject(ZaDb::kForRead).get())
          ->getAt(ZaString(L"Realistic"));
  copy();
  auto dict = ZaDbDictionary::cast(db->getVisualStyleDictionaryId(false).openObject(ZaDb::kForRead).get());
  EXPECT_EQ(dict->getAt(ZaString(L"Realistic")), realistic);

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
    ZaSmartPtr<ZaDgView> view = viewWithStyle(r.entryId);
    KV_DGN_IMPORT::copyViewport(*view, *pe, target.get());
    EXPECT_EQ(int(pe->renderMode(target.get())), r.renderMode) << r.name;
    EXPECT_EQ(ZaDbObjectId(pe->visualStyle(target.get())), dict->getAt(ZaString(r.name)));
  }
  // The unmapped style, an entry id the table lacks and a view without a
  // style leave the viewport as it is.
  for (std::int32_t entryId : {std::int32_t(taken->getEntryId()), 77, -1}) {
    ZaSmartPtr<ZaDgView> view = viewWithStyle(entryId);
    KV_DGN_IMPORT::copyViewport(*view, *pe, target.get());
    EXPECT_EQ(ZaDbObjectId(pe->visualStyle(target.get())), dict->getAt(ZaString(L"Lines"))) << entryId;
  }
  // A drawing without a DGN display style table gets no styles.
  ZaSmartPtr<ZaDgDatabase> bare = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  const std::uint32_t before = dict->numEntries();
  KV_DGN_IMPORT::DgnImporter::copyDisplayStyles(bare.get(), db.get());
  EXPECT_EQ(dict->numEntries(), before);
}

class DgnDisplayStyleCorpus : public ImportFixture {};

// Catches the display styles of real files not reaching the drawing, and
// model space not taking the visual style of the view it comes from:
// every record is a visual style by its name (a custom one unless a new
// drawing has that name), lit as its display mode says, and the active
// viewport carries its view's style with the render mode of that lighting.
TEST_F(DgnDisplayStyleCorpus, RealWorldStylesReachTheViewports) {
  std::set<std::wstring> builtIn;
  {
    ZaSmartPtr<ZaDbDatabase> fresh = host.createDatabase(true, ZaDb::kEnglish);
    auto dict = ZaDbDictionary::cast(fresh->getVisualStyleDictionaryId(true).openObject(ZaDb::kForRead).get());
    for (ZaSmartPtr<ZaDbDictionaryIterator> it = dict->newIterator(); !it->done(); it->next())
      builtIn.insert(it->name().c_str());
  }
  // Lighting model and render mode by display mode (smooth shading lit).
  const std::map<int, std::pair<int, int>> byMode = {{0, {0, 1}}, {3, {1, 2}}, {4, {1, 2}}, {6, {2, 4}}};
  std::size_t styles = 0, viewports = 0;
  forEachImportedFile([&](ZaDgDatabase& dgn, ZaDbDatabase* db) {
    ZaDgDisplayStyleTablePtr table = dgn.getDisplayStyleTable();
    if (table.isNull()) return;
    auto dict = ZaDbDictionary::cast(db->getVisualStyleDictionaryId(false).openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(dict);
    const auto lit = [&](const Record& r, const ZaDbVisualStyle& s) {
      const auto mode = byMode.find(int(r.getDisplayMode()));
      if (mode == byMode.end() || (r.getDisplayMode() == Record::kShaded && r.getSmoothIgnoreLightsFlag())) return -1;
      EXPECT_EQ(int(s.faceStyle().lightingModel()), mode->second.first) << r.getName().c_str();
      return mode->second.second;
    };
    for (ZaDgElementIteratorPtr it = table->createIterator(); !it->done(); it->step()) {
      ZaSmartPtr<Record> r = Record::cast(it->item().openObject(ZaDg::kForRead).get());
      ZaSmartPtr<ZaDbVisualStyle> s = ZaDbVisualStyle::cast(dict->getAt(r->getName(), ZaDb::kForRead).get());
      ASSERT_TRUE(s) << r->getName().c_str();
      if (builtIn.count(r->getName().c_str())) continue;
      EXPECT_EQ(s->type(), ZaGiVisualStyle::kCustom);
      lit(*r, *s);
      ++styles;
    }
    // The view model space came from: of the index the import settled on,
    // in the active group when that group shows the active model.
    auto group = ZaDgViewGroup::cast(zadgActiveViewGroupId(&dgn).openObject(ZaDg::kForRead).get());
    if (group.isNull() || group->getModelId() != dgn.getActiveModelId()) return;
    auto model = ZaDgModel::cast(dgn.getActiveModelId().openObject(ZaDg::kForRead).get());
    if (model.isNull() || model->getType() == ZaDgModel::kSheetModel) return;
    const int index = get(L"ImportViewIndex")->getInt8();
    ZaSmartPtr<ZaDgView> view;
    for (ZaDgElementIteratorPtr it = group->createIterator(); !it->done() && view.isNull(); it->step())
      if (auto v = ZaDgView::cast(it->item().openObject(ZaDg::kForRead).get()); !v.isNull() && v->getIndex() == index)
        view = v;
    if (view.isNull() || view->getDisplayStyleId().isNull()) return;
    ZaSmartPtr<Record> r = Record::cast(view->getDisplayStyleId().openObject(ZaDg::kForRead).get());
    if (builtIn.count(r->getName().c_str())) return;
    auto vpTable = ZaDbViewportTable::cast(db->getViewportTableId().openObject(ZaDb::kForRead).get());
    ZaSmartPtr<ZaDbObject> active = vpTable->getActiveViewportId().openObject(ZaDb::kForRead);
    const auto* pe = static_cast<const ZaAbstractViewPE*>(active->queryX(ZaAbstractViewPE::desc()));
    const ZaDbObjectId id = dict->getAt(r->getName());
    EXPECT_EQ(ZaDbObjectId(pe->visualStyle(active.get())), id) << r->getName().c_str();
    auto s = ZaDbVisualStyle::cast(id.openObject(ZaDb::kForRead).get());
    if (const int renderMode = lit(*r, *s); renderMode >= 0) {
      EXPECT_EQ(int(pe->renderMode(active.get())), renderMode);
    }
    ++viewports;
  });
  if (v8Files().empty()) GTEST_SKIP() << "no real-world drawings";
  EXPECT_GT(styles, 0u);
  EXPECT_GT(viewports, 0u);
}

}  // namespace zatest_dgnimport
