// Plot styles of a job: reading "Plot-styles" and applying them to a
// drawing made in memory.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <sstream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/CVXCadCommon.h"
#include "runtime/db/DbLib.h"
#include "app/ExDgnHostAppServices.h"
#include "raster/PsPlotStyleServices.h"
#include "runtime/rx/RxInit.h"
#include <nlohmann/json.hpp>
#include "app/ZaAppPlotStyleContext.h"
#include "app/ZaAppPlotStyles.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayoutIterator.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/hatch/ZaDbHatch.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/io/ZaFileBuf.h"
#include "database/layout/ZaDbPlotSettingsValidator.h"
#include "entities/curves/ZaDbLine.h"

namespace zatest_AppPlotStylesTest {
nlohmann::ordered_json jsonOf(const char* text) { return nlohmann::ordered_json::parse(text); }

template <class T>
ZaSmartPtr<T> psOpen(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.openObject(object, mode) != eOk) return ZaSmartPtr<T>();
  return ZaSmartPtr<T>(dynamic_cast<T*>(object.get()));
}

class PlotStyleKernelFixture : public ::testing::Test {
 protected:
  PlotStyleKernelFixture() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
    pdfModule = zarxDynamicLinker()->loadApp(L"KV_PdfExport", false);
    // A drawing of the converter's host, which finds the style tables.
    db = services.createDatabase(true, ZaDb::kMetric);
    folder = std::filesystem::temp_directory_path() /
             ("zapdf_ps_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  ~PlotStyleKernelFixture() override {
    db.release();
    pdfModule.release();
    zaUninitialize();
    if (!std::getenv("ZATEST_KEEP")) std::filesystem::remove_all(folder);
  }
  ZaPsPlotStyleTablePtr loadTable(const std::string& path) {
    ZaRxModulePtr m = zarxDynamicLinker()->loadModule(L"PlotStyleServices", true);
    auto* ps = dynamic_cast<ZaPsPlotStyleServicesImpl*>(m.get());
    ZaSmartPtr<ZaStreamBuf> file = zarxSystemServices()->createFile(zaAppWide(path), Zav::kFileRead,
                                                                    Zav::kShareDenyNo, Zav::kOpenExisting);
    return ps->loadPlotStyleTable(file.get());
  }
  ZaDbObjectId addLine(const ZaDbObjectId& blockId, const ZaCmColor& color, ZaDb::LineWeight lw) {
    ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0)), kZaRxObjAttach);
    line->setColor(color);
    line->setLineWeight(lw);
    return psOpen<ZaDbBlockTableRecord>(blockId, ZaDb::kForWrite)->appendZaDbEntity(line.get());
  }
  ZaDbObjectId layerZero() {
    return psOpen<ZaDbSymbolTable>(db->getLayerTableId(), ZaDb::kForRead)->getAt(ZaString(L"0"));
  }
  CVXPdfExport services;
  ZaRxModulePtr pdfModule;
  ZaSmartPtr<ZaDbDatabase> db;
  std::filesystem::path folder;
};

ZaCmColor indexColor(int i) {
  ZaCmColor c;
  c.setColorIndex(std::int16_t(i));
  return c;
}
}  // namespace zatest_AppPlotStylesTest
namespace zatest_AppPlotStylesTest {

TEST(AppPlotStyleValues, LineweightsNamesAndColours) {
  const struct {
    double mm;
    int lineweight;
  } widths[] = {{0.55, 53}, {3.0, 211}, {-0.1, 0}, {0.25, 25}, {0.508, 50}, {1.1, 106}, {NAN, -1}};
  for (const auto& row : widths) {
    SCOPED_TRACE(row.mm);
    EXPECT_EQ(mapMmToLineWeight(row.mm), row.lineweight);
  }
  EXPECT_EQ(mapLineWeightToIndex(25), 7);
  EXPECT_EQ(mapLineWeightToIndex(211), 23);
  EXPECT_EQ(mapLineWeightToIndex(26), -1);
  EXPECT_EQ(get_linetype("Dashed", 31), 31);
  EXPECT_EQ(get_linetype("iso-double-dash-triple-dot", 31), 30);
  EXPECT_EQ(get_line_join("round", 5), 2);
  EXPECT_EQ(get_fill("vertical-bars", 73), 72);
  ZaCmColor c;
  EXPECT_TRUE(read_color_helper(jsonOf("\"ff8000\""), c));
  EXPECT_EQ(int(c.red()) << 16 | int(c.green()) << 8 | c.blue(), 0xFF8000);
  EXPECT_TRUE(read_color_helper(jsonOf("255"), c));
  EXPECT_EQ(c.blue(), 255);
  for (const char* bad : {"-1", "\"-5\"", "\"zz\"", "1.5", "null"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(read_color_helper(jsonOf(bad), c));
  }
}

TEST(AppPlotStyleValues, DirectOverridesByInputKind) {
  const struct {
    const char* json;
    bool dgn;
    bool changed;
    std::map<std::uint16_t, int> lineweights;
    std::vector<std::uint16_t> colorKeys;
  } rows[] = {
      {R"({"Colors": {"0": "ff0000"}})", false, false, {}, {}},
      {R"({"Colors": {"0": "ff0000", "255": 1}})", true, true, {}, {7, 18}},
      {R"({"Colors": {"3": "00ff00"}})", true, true, {}, {1}},
      {R"({"Lineweights": {"11": 1.0, "13": 0.7}})", true, true, {{21, 70}}, {}},
      {R"({"Lineweights": {"7": {"in": 0.02}}})", false, true, {{7, 50}}, {}},
      {R"({"Lineweights": {"7": -1, "8": "0.25", "24": 1.0}})", false, false, {}, {}},
      {R"({"Lineweights": {"x": {"mm": 0.3}}})", false, true, {{0, 30}}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.json);
    PlotStyleDirectOverrides o;
    o.dgnInput = row.dgn;
    const nlohmann::ordered_json doc = {{"Plot-styles", {{"Direct-overrides", jsonOf(row.json)}}}};
    EXPECT_EQ(load_plotstyles_direct_overrides_from_settings(doc, o), row.changed);
    EXPECT_EQ(o.lineweights, row.lineweights);
    std::vector<std::uint16_t> keys;
    for (const auto& [k, v] : o.colors) keys.push_back(k);
    EXPECT_EQ(keys, row.colorKeys);
  }
}

// The validator's list for a drawing adds the style tables of the
// drawing's own folder to those of the host's search folders.
TEST_F(PlotStyleKernelFixture, StyleTablesBesideTheDrawing) {
  ZaRxModulePtr validatorModule = zarxDynamicLinker()->loadModule(L"PlotSettingsValidator", false);
  ZaRxObjectPtr x = ZaDbPlotSettingsValidator::desc()->getX(ZaDbPlotSettingsValidatorPE::desc());
  auto* validator = dynamic_cast<ZaDbPlotSettingsValidatorPE*>(x.get());
  ASSERT_NE(validator, nullptr);
  for (const char* name : {"beside.ctb", "beside.stb", "notes.txt"}) std::ofstream(folder / name) << "x";
  db->setFilename(zaAppWide((folder / "drawing.dwg").string()));
  std::vector<ZaString> names;
  ASSERT_EQ(validator->getPlotStyleSheetList(names, static_cast<ZaRxObject*>(db.get())), eOk);
  const auto has = [&](const wchar_t* name) { return std::find(names.begin(), names.end(), ZaString(name)) != names.end(); };
  EXPECT_TRUE(has(L"beside.ctb"));
  EXPECT_TRUE(has(L"beside.stb"));
  EXPECT_FALSE(has(L"notes.txt"));
}

TEST_F(PlotStyleKernelFixture, NamedStylesWriteATable) {
  const nlohmann::ordered_json doc = jsonOf(R"({"Plot-styles": {"Named-styles": {
      "Lineweights": {"2": 0.33},
      "Styles": {"A": {"ColorRGBVal": "FFFFFF", "LineWeightIndex": 0, "FillType": "solid"},
                 "B": {"ColorRGBVal": "00FF00", "LineType": "Dashed", "LineWeightIndex": 27,
                       "LineEndType": "round"}},
      "Layer-to-style-map": {"L1": "A", "L2": "missing", "": "B", "L3": "B"}}}})");
  std::string file;
  std::map<std::string, std::string> layers;
  PlotStyleDirectOverrides o;
  ASSERT_TRUE(get_plotstyle_from_settings(doc, folder.string(), file, layers, o));
  EXPECT_FALSE(o.changed);
  ASSERT_EQ(file.size(), 40u);  // a lower-case GUID and ".stb"
  EXPECT_EQ(file.substr(36), ".stb");
  EXPECT_EQ(layers, (std::map<std::string, std::string>{{"L1", "A"}, {"L3", "B"}}));
  ZaPsPlotStyleTablePtr t = loadTable((folder / file).string());
  ASSERT_TRUE(t);
  EXPECT_DOUBLE_EQ(t->getLineweightAt(2), 0.33);
  ZaPsPlotStyleData d;
  t->plotStyleAt(ZaString(L"A"))->getData(d);
  EXPECT_EQ(d.m_color.color(), 0xC2FFFFFFu);
  EXPECT_EQ(d.m_colorPolicy & 4, 0);
  EXPECT_EQ(d.m_lineweight, 1.0);
  EXPECT_EQ(d.m_fillStyle, 64);
  t->plotStyleAt(ZaString(L"B"))->getData(d);
  EXPECT_EQ(d.m_colorPolicy & 4, 4);
  EXPECT_EQ(d.m_linetype, 31);
  EXPECT_EQ(d.m_lineweight, -1.0);
  EXPECT_EQ(d.m_endStyle, 2);
}

// Catches members read in name order instead of the order the document
// gives: the named table numbers its styles as written ("Zeta" before
// "Alpha"), and of two DGN colours that map to one colour index (4 and 20
// both to 2) the later one counts, as does the later of two DGN weights of
// one position (11 and 12 both to 21).
TEST_F(PlotStyleKernelFixture, MembersCountInDocumentOrder) {
  const std::string job = R"({"Plot-styles": {"Named-styles": {"Styles": {"Zeta": {}, "Alpha": {}, "Mid": {}}}}})";
  std::string file;
  std::map<std::string, std::string> layers;
  PlotStyleDirectOverrides o;
  ASSERT_TRUE(get_plotstyle_from_settings(zaAppReadPlotStyleDocument(job), folder.string(), file, layers, o));
  ZaPsPlotStyleTablePtr t = loadTable((folder / file).string());
  ASSERT_TRUE(t);
  ASSERT_EQ(t->plotStyleSize(), 3u);
  EXPECT_EQ(t->plotStyleAt(0)->name(), ZaString(L"Zeta"));
  EXPECT_EQ(t->plotStyleAt(1)->name(), ZaString(L"Alpha"));
  EXPECT_EQ(t->plotStyleAt(2)->name(), ZaString(L"Mid"));

  PlotStyleDirectOverrides dgn;
  dgn.dgnInput = true;
  EXPECT_TRUE(load_plotstyles_direct_overrides_from_settings(
      zaAppReadPlotStyleDocument(R"({"Plot-styles": {"Direct-overrides": {"Colors": {"4": "FF0000", "20": "0000FF"},)"
                                R"("Lineweights": {"12": 0.25, "11": 0.5}}}})"),
      dgn));
  ASSERT_EQ(dgn.colors.count(2), 1u);
  EXPECT_EQ(dgn.colors.at(2).blue(), 255) << "the later member, DGN colour 20";
  EXPECT_EQ(dgn.lineweights, (std::map<std::uint16_t, int>{{21, 50}})) << "the later member, DGN weight 11";
}

// Catches a document order kept at a cost that grows with the square of an
// object's members (a hang on a hostile style file): 300,000 colour
// members read, in name order then, and the first of two repeated names
// counts.
TEST(AppPlotStyleValues, HugeObjectsReadInNameOrder) {
  std::string text = R"({"Plot-styles": {"Direct-overrides": {"Colors": {"7": "0000FF", "7": "FF0000")";
  for (int i = 0; i < 300000; ++i) text += ",\"x" + std::to_string(i) + "\": 1";
  text += "}}}}";
  const nlohmann::ordered_json doc = zaAppReadPlotStyleDocument(text);
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc["Plot-styles"]["Direct-overrides"]["Colors"].size(), 300001u);
  PlotStyleDirectOverrides o;
  EXPECT_TRUE(load_plotstyles_direct_overrides_from_settings(doc, o));
  ASSERT_EQ(o.colors.count(7), 1u);
  EXPECT_EQ(o.colors.at(7).blue(), 255);
}

TEST_F(PlotStyleKernelFixture, InputTableAndFailures) {
  std::string file;
  std::map<std::string, std::string> layers;
  PlotStyleDirectOverrides o;
  const nlohmann::ordered_json make = jsonOf(R"({"Plot-styles": {"Named-styles": {"Styles": {"A": {}}}}})");
  ASSERT_TRUE(get_plotstyle_from_settings(make, folder.string(), file, layers, o));
  const std::string made = (folder / file).string();
  nlohmann::ordered_json use = {{"Plot-styles", {{"Input-stb-file", made}}}};
  ASSERT_TRUE(get_plotstyle_from_settings(use, folder.string(), file, layers, o));
  EXPECT_NE((folder / file).string(), made);
  EXPECT_TRUE(std::filesystem::exists(folder / file));

  const std::string junk = (folder / "junk.stb").string();
  std::ofstream(junk) << "not a table";
  out_pipe_data.clear();
  use = {{"Plot-styles", {{"Input-stb-file", junk}}}};
  EXPECT_FALSE(get_plotstyle_from_settings(use, folder.string(), file, layers, o));
  EXPECT_TRUE(file.empty());
  EXPECT_EQ(out_pipe_data, "Error: getting plot styles");
  const auto before = std::distance(std::filesystem::directory_iterator(folder), {});
  EXPECT_FALSE(get_plotstyle_from_settings(jsonOf(R"({"Plot-styles": {"Named-styles": {}}})"), folder.string(),
                                           file, layers, o));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), before);  // no file left behind
  EXPECT_FALSE(get_plotstyle_from_settings(make, (folder / "no" / "such").string(), file, layers, o));
  // Overrides win: no table is made.
  const nlohmann::ordered_json both = jsonOf(
      R"({"Plot-styles": {"Direct-overrides": {"Colors": {"1": "0000ff"}}, "Named-styles": {"Styles": {"A": {}}}}})");
  EXPECT_TRUE(get_plotstyle_from_settings(both, folder.string(), file, layers, o));
  EXPECT_TRUE(o.changed);
  EXPECT_TRUE(file.empty());
  out_pipe_data.clear();
}

TEST_F(PlotStyleKernelFixture, DirectOverridesRecolourLayersAndBlocks) {
  PlotStyleDirectOverrides o;
  o.changed = true;
  ZaCmColor blue;
  blue.setRGB(0, 0, 255);
  o.colors[1] = blue;
  o.lineweights[7] = 50;
  o.lineweights[11] = 100;  // 0.50 mm, which 0.25 mm becomes, does not go on to 1 mm
  const ZaDbObjectId ms = db->modelSpaceId();
  const ZaDbObjectId redLine = addLine(ms, indexColor(1), ZaDb::kLnWt025);
  const ZaDbObjectId thin = addLine(ms, indexColor(2), ZaDb::kLnWt030);
  ZaCmColor trueRed;
  trueRed.setRGB(255, 0, 0);
  const ZaDbObjectId trueColour = addLine(ms, trueRed, ZaDb::kLnWtByLayer);
  // A block whose definition holds a red line and a 0.25 mm one, and two
  // references to it.
  ZaSmartPtr<ZaDbBlockTableRecord> def(new ZaDbBlockTableRecord, kZaRxObjAttach);
  def->setName(ZaString(L"B"));
  const ZaDbObjectId defId = psOpen<ZaDbSymbolTable>(db->getBlockTableId(), ZaDb::kForWrite)->add(def.get());
  def.release();
  const ZaDbObjectId inner = addLine(defId, indexColor(1), ZaDb::kLnWtByLayer);
  const ZaDbObjectId innerWide = addLine(defId, indexColor(2), ZaDb::kLnWt025);
  for (int i = 0; i < 2; ++i) {
    ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
    ref->setBlockTableRecord(defId);
    psOpen<ZaDbBlockTableRecord>(ms, ZaDb::kForWrite)->appendZaDbEntity(ref.get());
  }
  {
    auto layer0 = psOpen<ZaDbLayerTableRecord>(layerZero(), ZaDb::kForWrite);
    layer0->setColor(indexColor(1));
    layer0->setLineWeight(ZaDb::kLnWt025);
  }
  apply_plotstyle(db.get(), {L"Model"}, "", "", {}, o);
  auto color = [&](const ZaDbObjectId& id) { return psOpen<ZaDbEntity>(id, ZaDb::kForRead)->color(); };
  for (const ZaDbObjectId& id : {redLine, inner}) EXPECT_EQ(color(id).blue(), 255);
  EXPECT_TRUE(color(redLine).isByColor());
  EXPECT_EQ(color(trueColour).red(), 255);
  EXPECT_EQ(psOpen<ZaDbEntity>(redLine, ZaDb::kForRead)->lineWeight(), ZaDb::kLnWt050);
  EXPECT_EQ(psOpen<ZaDbEntity>(innerWide, ZaDb::kForRead)->lineWeight(), ZaDb::kLnWt050)
      << "a block of two references overridden once";
  EXPECT_EQ(psOpen<ZaDbEntity>(thin, ZaDb::kForRead)->lineWeight(), ZaDb::kLnWt030);
  EXPECT_EQ(psOpen<ZaDbEntity>(trueColour, ZaDb::kForRead)->lineWeight(), ZaDb::kLnWtByLayer);
  auto layer0 = psOpen<ZaDbLayerTableRecord>(layerZero(), ZaDb::kForRead);
  EXPECT_EQ(layer0->color().blue(), 255);
  EXPECT_EQ(layer0->lineWeight(), ZaDb::kLnWt050);
}

// With the validator module loaded, a named table in the search folder
// becomes the style sheet of every exported layout.
TEST_F(PlotStyleKernelFixture, NamedTableBecomesTheLayoutsStyleSheet) {
  ZaRxModulePtr validator = zarxDynamicLinker()->loadModule(L"PlotSettingsValidator", false);
  std::string file;
  std::map<std::string, std::string> layers;
  PlotStyleDirectOverrides o;
  ASSERT_TRUE(get_plotstyle_from_settings(jsonOf(R"({"Plot-styles": {"Named-styles": {"Styles": {"A": {}}}}})"),
                                          folder.string(), file, layers, o));
  layers["0"] = "A";
  layers["Absent"] = "B";
  apply_plotstyle(db.get(), {L"Layout1"}, folder.string(), file, layers, o);
  // The mapped layer names the style through the plot style name dictionary.
  auto names = psOpen<ZaDbDictionary>(db->getPlotStyleNameDictionaryId(true), ZaDb::kForRead);
  const ZaDbObjectId a = names->getAt(ZaString(L"A"));
  EXPECT_FALSE(a.isNull());
  EXPECT_EQ(psOpen<ZaDbLayerTableRecord>(layerZero(), ZaDb::kForRead)->plotStyleNameId(), a);
  EXPECT_TRUE(names->getAt(ZaString(L"B")).isNull()) << "no layer of that name";
  bool seen = false;
  for (auto it = ZaDbLayoutIterator::createObject(db.get()); !it->done(); it->next()) {
    auto* layout = dynamic_cast<ZaDbLayout*>(it->object().get());
    if (!layout || layout->getLayoutName() != ZaString(L"Layout1")) continue;
    seen = true;
    EXPECT_EQ(layout->getCurrentStyleSheet(), zaAppWide(file));
    EXPECT_TRUE(layout->plotPlotStyles());
  }
  EXPECT_TRUE(seen);
}

// A colour-dependent table answers by colour index; a named one and no
// table leave the style alone.
TEST_F(PlotStyleKernelFixture, PageContextAnswersFromTheTable) {
  ZaRxModulePtr m = zarxDynamicLinker()->loadModule(L"PlotStyleServices", true);
  auto* ps = dynamic_cast<ZaPsPlotStyleServicesImpl*>(m.get());
  ZaPsPlotStyleTablePtr made = ps->createPlotStyleTable();
  ZaPsPlotStyleData black;
  made->addNewPlotStyle(ZaString(L"Color_1"))->getData(black);
  zapsReadColor(black, 0xC3000000u);  // black, as a file gives it
  black.m_lineweight = 5;
  made->plotStyleAt(ZaString(L"Color_1"))->setData(black);
  made->addNewPlotStyle(ZaString(L"Color_2"));
  const std::string path = (folder / "black.ctb").string();
  {
    ZaSmartPtr<ZaStreamBuf> out = zarxSystemServices()->createFile(zaAppWide(path), Zav::kFileWrite,
                                                                   Zav::kShareDenyNo, Zav::kCreateAlways);
    ps->savePlotStyleTable(out.get(), made);
  }
  ZaPsPlotStyleTablePtr table = zaAppLoadPlotStyleTable(path);
  ASSERT_TRUE(table);
  EXPECT_FALSE(zaAppLoadPlotStyleTable((folder / "missing.ctb").string()));

  ZaStaticRxObject<ZaAppPlotStyleContext> context;
  EXPECT_EQ(context.plotStyleType(), 0u);
  context.setPlotStyleTable(table, false);
  EXPECT_EQ(context.plotStyleType(), 1u);
  ZaPsPlotStyleData d;
  context.plotStyle(1, d);
  EXPECT_EQ(d.m_color.color() & 0xFFFFFFu, 0u);
  EXPECT_EQ(d.m_lineweight, 0.13);  // the fifth width of the table's list
  for (std::int32_t pen : {0, 3, -1}) {
    SCOPED_TRACE(pen);
    ZaPsPlotStyleData untouched;
    untouched.m_lineweight = 7;
    context.plotStyle(pen, untouched);
    EXPECT_EQ(untouched.m_lineweight, 7.0);
  }
  context.setPlotStyleTable(table, true);
  EXPECT_EQ(context.plotStyleType(), 2u);
  ZaPsPlotStyleData named;
  named.m_lineweight = 7;
  context.plotStyle(1, named);
  EXPECT_EQ(named.m_lineweight, 7.0);
}

struct Rgb {
  int r, g, b;
};

/// The colours met going down column `x` of a binary PPM, one per run of
/// equal non-white pixels, with the run's length.
std::vector<std::pair<Rgb, int>> runsDown(const std::string& ppm, int x) {
  std::istringstream in(ppm);
  std::string magic;
  int w = 0, h = 0, maxValue = 0;
  in >> magic >> w >> h >> maxValue;
  in.get();
  const std::size_t start = std::size_t(in.tellg());
  std::vector<std::pair<Rgb, int>> runs;
  for (int y = 0; y < h; ++y) {
    const std::size_t at = start + 3 * (std::size_t(y) * std::size_t(w) + std::size_t(x));
    const Rgb c{static_cast<unsigned char>(ppm[at]), static_cast<unsigned char>(ppm[at + 1]),
                static_cast<unsigned char>(ppm[at + 2])};
    if (c.r == 255 && c.g == 255 && c.b == 255) continue;
    const bool same = !runs.empty() && runs.back().first.r == c.r && runs.back().first.g == c.g &&
                      runs.back().first.b == c.b;
    if (same) ++runs.back().second;
    else runs.push_back({c, 1});
  }
  return runs;
}

class PlotStyleExportFixture : public PlotStyleKernelFixture {
 protected:
  /// Model space: a red line (colour 1, 0.5 mm) between two green ones
  /// (colour 3, 0.25 mm), all 100 units long, 25 units apart.
  void drawLines() {
    for (double y : {0.0, 25.0, 50.0}) {
      const ZaDbObjectId id = addLine(db->modelSpaceId(), indexColor(y == 25.0 ? 1 : 3),
                                      y == 25.0 ? ZaDb::kLnWt050 : ZaDb::kLnWt025);
      auto line = psOpen<ZaDbLine>(id, ZaDb::kForWrite);
      line->setStartPoint(ZaGePoint3d(0, y, 0));
      line->setEndPoint(ZaGePoint3d(100, y, 0));
      if (y == 25.0) red = id;
    }
  }
  void save(const ZaPsPlotStyleTablePtr& table, const std::string& name) {
    ZaRxModulePtr m = zarxDynamicLinker()->loadModule(L"PlotStyleServices", true);
    ZaSmartPtr<ZaStreamBuf> out = zarxSystemServices()->createFile(zaAppWide((folder / name).string()),
                                                                   Zav::kFileWrite, Zav::kShareDenyNo,
                                                                   Zav::kCreateAlways);
    dynamic_cast<ZaPsPlotStyleServicesImpl*>(m.get())->savePlotStyleTable(out.get(), table);
  }
  ZaPsPlotStyleTablePtr newTable() {
    ZaRxModulePtr m = zarxDynamicLinker()->loadModule(L"PlotStyleServices", true);
    return dynamic_cast<ZaPsPlotStyleServicesImpl*>(m.get())->createPlotStyleTable();
  }
  /// Model space, 40 units high each and 20 apart from the bottom up: a
  /// solid hatch of colour 1, a linear gradient hatch from colour 3 (green)
  /// to colour 5 (blue) along x, and the same gradient in true colours.
  void drawHatches() {
    for (int row = 0; row < 3; ++row) {
      ZaSmartPtr<ZaDbHatch> hatch(new ZaDbHatch, kZaRxObjAttach);
      const double y = 60.0 * row;
      ZaArray<ZaGePoint2d> corners;
      for (const ZaGePoint2d& p : {ZaGePoint2d(0, y), ZaGePoint2d(100, y), ZaGePoint2d(100, y + 40), ZaGePoint2d(0, y + 40)})
        corners.append(p);
      ZaArray<double> bulges;
      for (int i = 0; i < 4; ++i) bulges.append(0.0);
      hatch->appendLoop(ZaDbHatch::kExternal | ZaDbHatch::kPolyline, corners, bulges);
      hatch->setColor(indexColor(1));
      if (row == 0) {
        hatch->setPattern(ZaDbHatch::kPreDefined, ZaString(L"SOLID"));
      } else {
        hatch->setHatchObjectType(ZaDbHatch::kGradientObject);
        hatch->setGradient(ZaDbHatch::kPreDefinedGradient, ZaString(L"LINEAR"));
        ZaCmColor green = indexColor(3), blue = indexColor(5);
        if (row == 2) green.setRGB(0, 255, 0), blue.setRGB(0, 0, 255);
        ZaArray<ZaCmColor> colors;
        colors.append(green);
        colors.append(blue);
        ZaArray<double> values;
        values.append(0.0);
        values.append(1.0);
        hatch->setGradientColors(colors, values);
      }
      psOpen<ZaDbBlockTableRecord>(db->modelSpaceId(), ZaDb::kForWrite)->appendZaDbEntity(hatch.get());
    }
  }
  /// A colour-dependent table saved as `name`: colours 1 and 3 in `rgb`,
  /// every other colour as the object's own.
  void saveColourTable(const std::string& name, std::uint32_t rgb) {
    ZaPsPlotStyleTablePtr table = newTable();
    table->setAciTableAvailable(true);
    for (int i = 1; i <= 255; ++i) {
      ZaPsPlotStyleData d;
      table->addNewPlotStyle(ZaString(L"Color_") + ZaString(std::to_wstring(i).c_str()))->getData(d);
      if (i == 1 || i == 3) zapsReadColor(d, 0xC3000000u | rgb), table->plotStyleAt(i - 1)->setData(d);
    }
    save(table, name);
  }
  /// The host's validator with the validator module loaded, its lists
  /// refreshed from the test folder; null without one.
  ZaDbPlotSettingsValidator* folderValidator() {
    validator = zarxDynamicLinker()->loadModule(L"PlotSettingsValidator", false);
    zarxSystemServices()->setEnvVar(ZaString(L"QDPLOTSTYLEPATHS"), zaAppWide(folder.string()));
    // The host finds the table where the converter keeps it: its first
    // search folder.
    services.xrefSearchFolders.push_back(folder.string());
    ZaDbPlotSettingsValidator* v = services.plotSettingsValidator();
    if (v) v->refreshLists(nullptr);
    return v;
  }
  /// The model layout plots with the table `name` of the test folder.
  void useSheet(const std::string& name) {
    ZaDbPlotSettingsValidator* v = folderValidator();
    ASSERT_NE(v, nullptr);
    for (auto it = ZaDbLayoutIterator::createObject(db.get()); !it->done(); it->next()) {
      auto* layout = dynamic_cast<ZaDbLayout*>(it->object().get());
      if (!layout || layout->getBlockTableRecordId() != db->modelSpaceId()) continue;
      auto open = psOpen<ZaDbLayout>(layout->objectId(), ZaDb::kForWrite);
      ASSERT_EQ(v->setCurrentStyleSheet(open.get(), zaAppWide(name)), eOk);
      open->setPlotPlotStyles(true);
    }
  }
  /// The model exported fitted to an A4 page with the converter's page
  /// extension, rendered at 144 dpi without smoothing: the runs of column
  /// 595 (the page's middle).
  std::vector<std::pair<Rgb, int>> exportRuns() {
    ZaAppPlotStylePages pages;
    ZaAppPdfExportParams params;
    params.database = db.get();
    params.outputPath = (folder / "ps.pdf").string();
    params.flags = 0x800;  // zoom to extents
    params.layouts = {L"Model"};
    params.pages = {ZaGsPageParams{210, 297, 0, 0, 0, 0}};
    std::string error;
    EXPECT_EQ(zaRunPdfExport(params, error), 0u) << error;
    const std::string cmd = "cd '" + folder.string() + "' && pdftoppm -r 144 -aa no -aaVector no -singlefile ps.pdf ps";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(folder / "ps.ppm", std::ios::binary);
    return runsDown(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), 595);
  }
  ZaDbObjectId red;
  ZaRxModulePtr validator;
};

std::string describe(const std::vector<std::pair<Rgb, int>>& runs) {
  std::string text;
  for (const auto& [c, n] : runs)
    text += "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")x" +
            std::to_string(n) + " ";
  return text;
}

// A colour-dependent table: colour 1 black screened to 50 % and 2 mm wide,
// every other colour black; the lines lose their own colours.
TEST_F(PlotStyleExportFixture, ColourDependentTableRecoloursAndWidens) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  drawLines();
  const auto plain = exportRuns();
  ASSERT_EQ(plain.size(), 3u) << describe(plain);
  EXPECT_EQ(plain[0].first.g, 255) << "green on top: " << describe(plain);
  EXPECT_EQ(plain[1].first.r, 255) << "red in the middle: " << describe(plain);

  zaDbSetPSTYLEMODE(db.get(), true);
  ZaPsPlotStyleTablePtr table = newTable();
  table->setAciTableAvailable(true);
  for (int i = 1; i <= 255; ++i) {
    ZaPsPlotStyleData d;
    table->addNewPlotStyle(ZaString(L"Color_") + ZaString(std::to_wstring(i).c_str()))->getData(d);
    zapsReadColor(d, 0xC3000000u);
    if (i == 1) d.m_screening = 50, d.m_lineweight = 26;  // 26th width: 2 mm
    table->plotStyleAt(int(i - 1))->setData(d);
  }
  save(table, "mono.ctb");
  useSheet("mono.ctb");
  const auto styled = exportRuns();
  ASSERT_EQ(styled.size(), 3u) << describe(styled);
  EXPECT_EQ(styled[0].first.r + styled[0].first.g + styled[0].first.b, 0) << describe(styled);
  EXPECT_EQ(styled[1].first.r, 128) << "black screened half way to white: " << describe(styled);
  EXPECT_EQ(styled[1].first.g, 128);
  EXPECT_NEAR(styled[1].second, 2.0 / 25.4 * 144, 2.0) << "2 mm on the paper";
}

// A named table: the style the red line names by its id draws it blue and
// 2 mm wide; the green lines' style is not in the table and keeps them green.
TEST_F(PlotStyleExportFixture, NamedTableByStyleNameOfTheEntity) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  drawLines();
  zaDbSetPSTYLEMODE(db.get(), false);
  ZaPsPlotStyleTablePtr table = newTable();
  ZaPsPlotStyleData d;
  table->addNewPlotStyle(ZaString(L"Blue"))->getData(d);
  zapsReadColor(d, 0xC30000FFu);
  d.m_lineweight = 26;
  table->plotStyleAt(ZaString(L"Blue"))->setData(d);
  save(table, "named.stb");
  useSheet("named.stb");
  ZaSmartPtr<ZaDbPlaceHolder> holder(new ZaDbPlaceHolder, kZaRxObjAttach);
  db->addZaDbObject(holder.get());
  const ZaDbObjectId blue =
      psOpen<ZaDbDictionary>(db->getPlotStyleNameDictionaryId(true), ZaDb::kForWrite)->setAt(ZaString(L"Blue"),
                                                                                               holder.get());
  psOpen<ZaDbLine>(red, ZaDb::kForWrite)->setPlotStyleName(ZaDb::kPlotStyleNameById, blue);
  const auto runs = exportRuns();
  ASSERT_EQ(runs.size(), 3u) << describe(runs);
  EXPECT_EQ(runs[0].first.g, 255) << describe(runs);
  EXPECT_EQ(runs[1].first.b, 255) << describe(runs);
  EXPECT_EQ(runs[1].first.r + runs[1].first.g, 0) << describe(runs);
  EXPECT_NEAR(runs[1].second, 2.0 / 25.4 * 144, 2.0);
}

// A layer given a style name by the job: its lines, plotting by layer, take
// the layer's style (all three lines lie on that layer and draw blue).
TEST_F(PlotStyleExportFixture, NamedTableByStyleNameOfTheLayer) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  drawLines();
  zaDbSetPSTYLEMODE(db.get(), false);
  ZaPsPlotStyleTablePtr table = newTable();
  ZaPsPlotStyleData d;
  table->addNewPlotStyle(ZaString(L"Blue"))->getData(d);
  zapsReadColor(d, 0xC30000FFu);
  table->plotStyleAt(ZaString(L"Blue"))->setData(d);
  save(table, "named.stb");
  useSheet("named.stb");
  ZaDbObjectId layer = psOpen<ZaDbEntity>(red, ZaDb::kForRead)->layerId();
  psOpen<ZaDbLine>(red, ZaDb::kForWrite)->setPlotStyleName(ZaDb::kPlotStyleNameByLayer);
  // "Blue" is new to the drawing: added, stored, and answered eKeyNotFound.
  ASSERT_EQ(psOpen<ZaDbLayerTableRecord>(layer, ZaDb::kForWrite)->setPlotStyleName(ZaString(L"Blue")), eKeyNotFound);
  const auto runs = exportRuns();
  ASSERT_FALSE(runs.empty());
  for (const auto& run : runs) EXPECT_EQ(run.first.r + run.first.g + 255 - run.first.b, 0) << describe(runs);
}

// Catches fills that keep their own colours under a colour-dependent
// table that maps their colour (1 and 3 to magenta): the solid hatch of
// colour 1 and the gradient from colour 3 plot in magenta, as the one
// colour the style gives the gradient's shell; the gradient of true
// colours, which a table by colour index does not map, stays shaded.
// Without the table the solid hatch is red and both gradients shaded (their
// middles half green, half blue). The rows are equally high.
TEST_F(PlotStyleExportFixture, HatchFillsFollowTheTableColour) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  drawHatches();
  // The gradient's triangles meet in seams a few levels off its colour.
  auto near = [](const Rgb& c, int r, int g, int b) {
    return std::abs(c.r - r) <= 8 && std::abs(c.g - g) <= 8 && std::abs(c.b - b) <= 8;
  };
  auto pixels = [&](const std::vector<std::pair<Rgb, int>>& runs, int r, int g, int b) {
    int n = 0;
    for (const auto& [c, count] : runs) n += near(c, r, g, b) ? count : 0;
    return n;
  };
  const auto plain = exportRuns();
  ASSERT_FALSE(plain.empty());
  int total = 0;
  for (const auto& run : plain) total += run.second;
  const int row = total / 3;
  EXPECT_NEAR(pixels(plain, 0, 128, 128), 2 * row, 4) << describe(plain);
  EXPECT_NEAR(pixels(plain, 255, 0, 0), row, 4) << describe(plain);

  zaDbSetPSTYLEMODE(db.get(), true);
  saveColourTable("magenta.ctb", 0xFF00FF);
  useSheet("magenta.ctb");
  const auto styled = exportRuns();
  ASSERT_FALSE(styled.empty());
  EXPECT_TRUE(near(styled.front().first, 0, 128, 128)) << "the true-colour gradient on top: " << describe(styled);
  EXPECT_NEAR(pixels(styled, 0, 128, 128), row, 4) << describe(styled);
  EXPECT_NEAR(pixels(styled, 255, 0, 255), 2 * row, 4) << describe(styled);
}

// Catches the validator taking a real table of the other plot style mode:
// a ".ctb" on a named drawing and a ".stb" on a colour-dependent one are
// refused, each taken in its own mode.
TEST_F(PlotStyleExportFixture, TablesOfTheOtherModeAreRefused) {
  saveColourTable("mono.ctb", 0);
  ZaPsPlotStyleTablePtr named = newTable();
  named->addNewPlotStyle(ZaString(L"Blue"));
  save(named, "named.stb");
  ZaDbPlotSettingsValidator* v = folderValidator();
  ASSERT_NE(v, nullptr);
  auto model = psOpen<ZaDbLayout>(psOpen<ZaDbBlockTableRecord>(db->modelSpaceId(), ZaDb::kForRead)->getLayoutId(),
                                  ZaDb::kForWrite);
  ASSERT_TRUE(model);
  const struct {
    bool colourDependent;
    const wchar_t* sheet;
    ZaResult result;
  } rows[] = {{true, L"mono.ctb", eOk},
              {true, L"named.stb", eInvalidInput},
              {false, L"named.stb", eOk},
              {false, L"mono.ctb", eInvalidInput}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.colourDependent << " " << ZaString(row.sheet).c_str());
    zaDbSetPSTYLEMODE(db.get(), row.colourDependent);
    EXPECT_EQ(v->setCurrentStyleSheet(model.get(), ZaString(row.sheet)), row.result);
  }
}

}  // namespace zatest_AppPlotStylesTest
