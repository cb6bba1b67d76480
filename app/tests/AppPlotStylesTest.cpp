// Plot styles of a job: reading "Plot-styles" and applying them to a
// drawing made in memory.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "CVXCadCommon.h"
#include "DbLib.h"
#include "ExDgnHostAppServices.h"
#include "PsPlotStyleServices.h"
#include "RxInit.h"
#include <nlohmann/json.hpp>
#include "ZaAppPlotStyleContext.h"
#include "ZaAppPlotStyles.h"
#include "ZaDbLayout.h"
#include "ZaDbLayoutIterator.h"
#include "ZaDbBlockReference.h"
#include "ZaDbBlockTableRecord.h"
#include "ZaDbDatabase.h"
#include "ZaDbDictionary.h"
#include "ZaDbDictionaryWithDefault.h"
#include "ZaDbXrecord.h"
#include "ZaDbLayerTableRecord.h"
#include "ZaDbLine.h"
#include "ZaDbSymbolTable.h"
#include "ZaFileBuf.h"

namespace zatest_AppPlotStylesTest {
nlohmann::json jsonOf(const char* text) { return nlohmann::json::parse(text); }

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
    if (!ZaDbDictionary::desc()) ZaDbDictionary::rxInit();
    if (!ZaDbDictionaryWithDefault::desc()) ZaDbDictionaryWithDefault::rxInit();
    if (!ZaDbPlaceHolder::desc()) ZaDbPlaceHolder::rxInit();
    if (!ZaDbXrecord::desc()) ZaDbXrecord::rxInit();
    pdfModule = zarxDynamicLinker()->loadApp(L"KV_PdfExport", false);
    db = ZaDbDatabase::createObject();
    db->initialize(ZaDb::kMetric);
    folder = std::filesystem::temp_directory_path() /
             ("zapdf_ps_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  ~PlotStyleKernelFixture() override {
    db.release();
    pdfModule.release();
    zaUninitialize();
    std::filesystem::remove_all(folder);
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
using namespace zatest_AppPlotStylesTest;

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
    const nlohmann::json doc = {{"Plot-styles", {{"Direct-overrides", jsonOf(row.json)}}}};
    EXPECT_EQ(load_plotstyles_direct_overrides_from_settings(doc, o), row.changed);
    EXPECT_EQ(o.lineweights, row.lineweights);
    std::vector<std::uint16_t> keys;
    for (const auto& [k, v] : o.colors) keys.push_back(k);
    EXPECT_EQ(keys, row.colorKeys);
  }
}

TEST_F(PlotStyleKernelFixture, NamedStylesWriteATable) {
  const nlohmann::json doc = jsonOf(R"({"Plot-styles": {"Named-styles": {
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

TEST_F(PlotStyleKernelFixture, InputTableAndFailures) {
  std::string file;
  std::map<std::string, std::string> layers;
  PlotStyleDirectOverrides o;
  const nlohmann::json make = jsonOf(R"({"Plot-styles": {"Named-styles": {"Styles": {"A": {}}}}})");
  ASSERT_TRUE(get_plotstyle_from_settings(make, folder.string(), file, layers, o));
  const std::string made = (folder / file).string();
  nlohmann::json use = {{"Plot-styles", {{"Input-stb-file", made}}}};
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
  const nlohmann::json both = jsonOf(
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
  const ZaDbObjectId ms = db->modelSpaceId();
  const ZaDbObjectId redLine = addLine(ms, indexColor(1), ZaDb::kLnWt025);
  const ZaDbObjectId thin = addLine(ms, indexColor(2), ZaDb::kLnWt030);
  ZaCmColor trueRed;
  trueRed.setRGB(255, 0, 0);
  const ZaDbObjectId trueColour = addLine(ms, trueRed, ZaDb::kLnWtByLayer);
  // A block whose definition holds a red line, and a reference to it.
  ZaSmartPtr<ZaDbBlockTableRecord> def(new ZaDbBlockTableRecord, kZaRxObjAttach);
  def->setName(ZaString(L"B"));
  const ZaDbObjectId defId = psOpen<ZaDbSymbolTable>(db->getBlockTableId(), ZaDb::kForWrite)->add(def.get());
  def.release();
  const ZaDbObjectId inner = addLine(defId, indexColor(1), ZaDb::kLnWtByLayer);
  ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
  ref->setBlockTableRecord(defId);
  psOpen<ZaDbBlockTableRecord>(ms, ZaDb::kForWrite)->appendZaDbEntity(ref.get());
  ref.release();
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
  apply_plotstyle(db.get(), {L"Layout1"}, folder.string(), file, layers, o);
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
  EXPECT_EQ(d.m_lineweight, 5.0);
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
