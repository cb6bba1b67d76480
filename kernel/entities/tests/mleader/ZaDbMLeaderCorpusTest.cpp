// The multileaders of the corpus drawings: every MULTILEADER record reads
// as a multileader, DWG and DXF twins agree on leaders, lines, vertices,
// content and landing, and saves read back the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "database/symtab/ZaDbSymbolTable.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "database/root/ZaAuditInfo.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/curves/ZaDbCurve.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "gi/vectorizer/GiModule.h"
#include "entities/fields/ZaDbField.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"

namespace zatest_ZaDbMLeaderCorpusTest {
namespace fs = std::filesystem;

struct MLeaderRuntime : DwgLoaderRuntime<DxfRuntime> {
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbMLeaderStyle> style;
  ScopedRxClass<ZaDbMLeader> mleader;
  ScopedRxClass<ZaDbMLeaderObjectContextData> data;
};

/// What the twins must agree on, per multileader.
struct Summary {
  std::vector<ZaGePoint3d> points;  // per line its vertices, then each leader's connection point
  std::vector<double> reals;        // landing distances, dog-leg directions, content base point
  std::vector<int> counts;          // leaders, lines per leader, vertices per line
  std::vector<std::uint64_t> handles;  // style, text style, arrow block, content block
  std::wstring content;
};

Summary summaryOf(const ZaDbMLeader* m) {
  Summary s;
  const ZaDbMLeaderAnnotContextImpl& c = m->mleaderImpl()->m_defaultContext;
  s.counts.push_back(int(c.m_leaderRoots.length()));
  for (const ML_LeaderRoot& r : c.m_leaderRoots) {
    s.counts.push_back(int(r.m_leaderLines.length()));
    s.points.push_back(r.m_lastLeaderPoint);
    s.reals.insert(s.reals.end(), {r.m_landingDistance, r.m_doglegDirection.x, r.m_doglegDirection.y});
    for (const ML_Leader& l : r.m_leaderLines) {
      s.counts.push_back(int(l.m_points.length()));
      s.points.insert(s.points.end(), l.m_points.begin(), l.m_points.end());
    }
  }
  s.reals.insert(s.reals.end(), {c.m_contentBasePoint.x, c.m_contentBasePoint.y, c.m_landingGap, c.m_arrowSize,
                                 c.m_textHeight, c.m_scale, c.m_planeOrigin.x, c.m_planeOrigin.y});
  const ZaDbMLeaderImpl* e = m->mleaderImpl();
  s.reals.insert(s.reals.end(), {e->m_arrowSize, e->m_doglegLength, e->m_scale, e->m_blockRotation});
  s.counts.insert(s.counts.end(), {int(e->m_overrideFlags), e->m_leaderLineType, e->m_contentType,
                                   e->m_enableDogleg, e->m_enableLanding, e->m_textAttachmentPoint,
                                   c.m_textLeftAttachmentType, c.m_textRightAttachmentType,
                                   c.m_textTopAttachmentType, c.m_textBottomAttachmentType, int(e->m_labels.length()),
                                   int(e->m_leaderLineColor.color()), int(e->m_textColor.color())});
  s.handles = {std::uint64_t(e->m_styleId.getHandle()), std::uint64_t(e->m_textStyleId.getHandle()),
               std::uint64_t(e->m_arrowSymbolId.getHandle()), std::uint64_t(e->m_blockContentId.getHandle())};
  if (const auto* t = dynamic_cast<const MLContent_Text*>(c.getContent(ZaDbMLeaderStyle::kMTextContent)))
    s.content = t->m_text.c_str();
  if (c.getContent(ZaDbMLeaderStyle::kBlockContent)) s.content = L"<block>";
  return s;
}

/// The multileaders of every block by handle, and the MULTILEADER records
/// that did not become one.
std::map<std::uint64_t, Summary> mleadersIn(ZaDbDatabase* db, int& standIns) {
  std::map<std::uint64_t, Summary> out;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  for (auto t = table->newIterator(); !t->done(); t->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(t->getRecord().get());
    if (!block) continue;
    for (auto it = block->newIterator(); !it->done(); it->step()) {
      ZaSmartPtr<ZaDbEntity> e = it->entity();
      if (!e) continue;
      if (ZaSmartPtr<ZaDbMLeader> m = ZaDbMLeader::cast(e.get()))
        out[std::uint64_t(m->objectId().getHandle())] = summaryOf(m.get());
      else if (ZaString(e->isA()->name()).find(L"MLeader") >= 0 || ZaString(e->isA()->name()).find(L"Proxy") >= 0)
        ++standIns;
    }
  }
  return out;
}

void expectSame(const std::map<std::uint64_t, Summary>& a, const std::map<std::uint64_t, Summary>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [handle, s] : a) {
    ASSERT_TRUE(b.count(handle)) << handle;
    const Summary& o = b.at(handle);
    EXPECT_EQ(s.counts, o.counts) << handle;
    EXPECT_EQ(s.content, o.content) << handle;
    EXPECT_EQ(s.handles, o.handles) << handle;
    ASSERT_EQ(s.points.size(), o.points.size()) << handle;
    for (std::size_t i = 0; i < s.points.size(); ++i) EXPECT_LE(s.points[i].distanceTo(o.points[i]), 1e-9) << handle;
    ASSERT_EQ(s.reals.size(), o.reals.size()) << handle;
    for (std::size_t i = 0; i < s.reals.size(); ++i) EXPECT_NEAR(s.reals[i], o.reals[i], 1e-9) << handle;
  }
}

/// The MULTILEADER records of a DXF file, by a plain scan of its groups.
int dxfRecords(const fs::path& path) {
  std::ifstream in(path);
  std::string code, value;
  int n = 0;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    if (code.find_first_not_of(' ') != std::string::npos && std::stoi(code) == 0 && value == "MULTILEADER") ++n;
  }
  return n;
}

std::vector<fs::path> twinStems() {
  const fs::path root(ZA_CORPUS_DIR);
  std::vector<fs::path> stems;
  for (const char* v : {"2000", "2004", "2007", "2010", "2013", "2018"}) stems.push_back(root / "dwg" / v / "Leader");
  for (const char* v : {"2000", "2004", "2007", "2010", "2018"}) stems.push_back(root / "dwg" / (std::string("example_") + v));
  return stems;
}

// Catches MULTILEADER records left as stand-ins, fields read out of order
// (the twins would disagree) and texts lost: "LEADER" in the Leader
// drawings, "xx" in the example drawings.
TEST(ZaDbMLeaderCorpus, RecordsLoadAndTwinsAgree) {
  if (!fs::is_directory(fs::path(ZA_CORPUS_DIR) / "dwg")) GTEST_SKIP() << "no corpus";
  MLeaderRuntime rt;
  for (const fs::path& stem : twinStems()) {
    std::map<std::uint64_t, Summary> seen[2];
    for (int k = 0; k < 2; ++k) {
      fs::path path = stem;
      path += k == 0 ? ".dwg" : ".dxf";
      SCOPED_TRACE(path.string());
      if (!fs::exists(path)) continue;
      DwgDrawing drawing(dwgFileBytes(path));
      int standIns = 0;
      seen[k] = mleadersIn(drawing.db.get(), standIns);
      EXPECT_EQ(standIns, 0);
      if (k == 1) {
        EXPECT_EQ(int(seen[k].size()), dxfRecords(path));
      }
      EXPECT_FALSE(seen[k].empty());
      const std::wstring text = stem.filename().string() == "Leader" ? L"LEADER" : L"xx";
      for (const auto& [h, s] : seen[k]) EXPECT_NE(s.content.find(text), std::wstring::npos) << h;
    }
    if (!seen[0].empty() && !seen[1].empty()) expectSame(seen[0], seen[1]);
  }
}

// Catches writers that drop or misorder fields: DXF written back in the
// drawing's own version and DWG of 2018, 2013, 2010 and 2007 read back the
// same multileaders.
TEST(ZaDbMLeaderCorpus, SavesReadBack) {
  const fs::path dir = fs::path(ZA_CORPUS_DIR) / "dwg";
  if (!fs::exists(dir / "2018" / "Leader.dwg")) GTEST_SKIP() << "no corpus";
  MLeaderRuntime rt;
  for (const char* name : {"2018/Leader.dwg", "2018/Leader.dxf", "example_2018.dwg", "example_2018.dxf"}) {
    SCOPED_TRACE(name);
    DwgDrawing drawing(dwgFileBytes(dir / name));
    int standIns = 0;
    const auto before = mleadersIn(drawing.db.get(), standIns);
    ASSERT_FALSE(before.empty());
    if (ZaDbDxfLoader* dxf = drawing.controller->castToDxfLoader()) {
      ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
      readDrawing(again.get(), writeBack(drawing.db.get(), *dxf, ZaDb::kDxf));
      expectSame(before, mleadersIn(again.get(), standIns));
    }
    for (ZaDb::DwgVersion v : {ZaDb::kDHL_1032, ZaDb::kDHL_1027, ZaDb::kDHL_1024, ZaDb::kDHL_1021}) {
      SCOPED_TRACE(int(v));
      std::vector<std::uint8_t> out;
      zadwgSaveAs(drawing.db.get(), v, out);
      DwgDrawing again(std::string(out.begin(), out.end()));
      expectSame(before, mleadersIn(again.db.get(), standIns));
    }
    EXPECT_EQ(standIns, 0);
  }
}
}  // namespace zatest_ZaDbMLeaderCorpusTest

namespace zatest_ZaDbMLeaderCorpusTest {
/// The draw log of each multileader of a drawing, by handle.
std::map<std::uint64_t, std::vector<std::string>> drawLogs(ZaDbDatabase* db) {
  std::map<std::uint64_t, std::vector<std::string>> out;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  for (auto t = table->newIterator(); !t->done(); t->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(t->getRecord().get());
    for (auto it = block ? block->newIterator() : nullptr; it && !it->done(); it->step()) {
      ZaSmartPtr<ZaDbMLeader> m = ZaDbMLeader::cast(it->entity().get());
      if (!m) continue;
      GiDrawRecorder rec;
      rec.drawTop(m.get());
      out[std::uint64_t(m->objectId().getHandle())] = rec.log;
    }
  }
  return out;
}

// Each multileader of the corpus draws its text, one arrow head and one
// line per leader line, and its landing.
TEST(ZaDbMLeaderCorpus, DrawsTextArrowsAndLines) {
  const fs::path dir = fs::path(ZA_CORPUS_DIR) / "dwg";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus";
  MLeaderRuntime rt;
  for (const char* name : {"2018/Leader.dwg", "2018/Leader.dxf", "example_2018.dwg", "example_2000.dxf"}) {
    SCOPED_TRACE(name);
    DwgDrawing drawing(dwgFileBytes(dir / name));
    const auto logs = drawLogs(drawing.db.get());
    ASSERT_FALSE(logs.empty());
    for (const auto& [handle, log] : logs) {
      int arrows = 0, lines = 0, texts = 0;
      for (const std::string& l : log) {
        arrows += l.find("polygon") != std::string::npos;
        lines += l.find("polyline") != std::string::npos;
        texts += l.find("text") != std::string::npos;
      }
      EXPECT_GE(arrows, 1) << handle << ::testing::PrintToString(log);
      EXPECT_GE(lines, 2) << handle;
      EXPECT_GE(texts, 1) << handle << ::testing::PrintToString(log);
    }
  }
}
}  // namespace zatest_ZaDbMLeaderCorpusTest

namespace zatest_ZaDbMLeaderCorpusTest {
/// The path of a real-world drawing by its file name (unique there), or
/// empty.
fs::path realWorld(const std::string& name) {
  const fs::path dir = fs::path(ZA_CORPUS_DIR).parent_path() / "realworld";
  if (!fs::is_directory(dir)) return {};
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.path().filename() == name) return e.path();
  return {};
}

// Drawings of other programs: every multileader reads as one (the counts
// are the issue's, from the files' own object lists), with its leaders.
TEST(ZaDbMLeaderCorpus, RealWorldMultileadersRead) {
  MLeaderRuntime rt;
  const struct {
    const char* name;
    std::size_t count;
  } files[] = {{"architectural_-_annotation_scaling_and_multileaders.dwg", 36}, {"dynblock_r2018.dwg", 3}};
  int found = 0;
  for (const auto& f : files) {
    const fs::path path = realWorld(f.name);
    if (path.empty()) continue;
    ++found;
    SCOPED_TRACE(f.name);
    DwgDrawing drawing(dwgFileBytes(path));
    int standIns = 0;
    const auto read = mleadersIn(drawing.db.get(), standIns);
    EXPECT_EQ(read.size(), f.count);
    EXPECT_EQ(standIns, 0);
    for (const auto& [h, s] : read) EXPECT_GE(s.counts.at(0), 1) << h;
    // Nor does any per-scale record stay a stand-in.
    int dataStandIns = 0;
    for (const auto& [handle, offset] : drawing.loader()->objectMap()) {
      const ZaDbObjectId id = drawing.db->getZaDbObjectId(ZaDbHandle(handle));
      const auto* in = id.isNull() ? nullptr : dynamic_cast<ZaDbDwgStandIn*>(static_cast<ZaDbStub*>(id)->getObject());
      dataStandIns += in && in->className() == ZaString(L"AcDbMLeaderObjectContextData");
    }
    EXPECT_EQ(dataStandIns, 0);
  }
  if (found == 0) GTEST_SKIP() << "no real-world drawings";
}
}  // namespace zatest_ZaDbMLeaderCorpusTest

namespace zatest_ZaDbMLeaderCorpusTest {
/// The DWG runtime with the graphics system and every class of the
/// entities module, as explode needs them.
struct ExplodeRuntime : DwgLoaderRuntime<DxfRuntime> {
  ExplodeRuntime() {
    zagiInitialize();
    zarxLoadDbEntitiesModuleInternal();
  }
  ~ExplodeRuntime() {
    zarxDynamicLinker()->unloadModule(L"KV_DbEntities.qx");
    zagiUninitialize();
  }
  ExplodeRuntime(const ExplodeRuntime&) = delete;
  ExplodeRuntime& operator=(const ExplodeRuntime&) = delete;
};

// The corpus multileader explodes into its pieces: the text and the lines.
TEST(ZaDbMLeaderCorpus, ExplodesIntoPieces) {
  const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / "2018" / "Leader.dxf";
  if (!fs::exists(path)) GTEST_SKIP() << "no corpus";
  ExplodeRuntime rt;
  DwgDrawing drawing(dwgFileBytes(path));
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(drawing.db->modelSpaceId().safeOpenObject().get());
  int exploded = 0;
  for (auto it = space->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbMLeader> m = ZaDbMLeader::cast(it->entity().get());
    if (!m) continue;
    ZaArray<ZaRxObjectPtr> pieces;
    ASSERT_EQ(m->explode(pieces), eOk);
    bool text = false;
    for (const ZaRxObjectPtr& p : pieces) text = text || ZaDbMText::cast(p.get());
    EXPECT_TRUE(text);
    EXPECT_GE(pieces.length(), 3u);
    ++exploded;
  }
  EXPECT_EQ(exploded, 1);
}

// Catches an exploded text that loses the multileader's field.
TEST(ZaDbMLeaderCorpus, ExplodedTextKeepsTheField) {
  const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / "2018" / "Leader.dxf";
  if (!fs::exists(path)) GTEST_SKIP() << "no corpus";
  ExplodeRuntime rt;
  DwgDrawing drawing(dwgFileBytes(path));
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(drawing.db->modelSpaceId().safeOpenObject().get());
  ZaDbObjectId id;
  for (auto it = space->newIterator(); !it->done() && id.isNull(); it->step())
    if (ZaDbMLeader::cast(it->entity().get())) id = it->objectId();
  ASSERT_FALSE(id.isNull());
  ZaSmartPtr<ZaDbMLeader> m = ZaDbMLeader::cast(id.safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbField> field(new ZaDbField, kZaRxObjAttach);
  field->setFieldCode(L"%<\\AcVar Date>%");
  m->setField(L"TEXT", field.get());
  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(m->explode(pieces), eOk);
  int fields = 0;
  for (const ZaRxObjectPtr& p : pieces)
    if (ZaSmartPtr<ZaDbMText> t = ZaDbMText::cast(p.get())) fields += t->hasFields();
  EXPECT_EQ(fields, 1);
}
}  // namespace zatest_ZaDbMLeaderCorpusTest

namespace zatest_ZaDbMLeaderCorpusTest {
// The R14 drawing keeps its multileader as a proxy entity; read from DWG
// it turns back into the multileader the R2000 drawing holds. (The DXF
// file's proxy stays a proxy: its data are not turned back yet.)
TEST(ZaDbMLeaderCorpus, R14ProxyTurnsBackIntoTheMultileader) {
  const fs::path dir = fs::path(ZA_CORPUS_DIR) / "dwg";
  if (!fs::exists(dir / "r14" / "Leader.dwg") || !fs::exists(dir / "2000" / "Leader.dwg")) GTEST_SKIP() << "no corpus";
  MLeaderRuntime rt;
  int standIns = 0;
  DwgDrawing r14(dwgFileBytes(dir / "r14" / "Leader.dwg"));
  DwgDrawing r2000(dwgFileBytes(dir / "2000" / "Leader.dwg"));
  const auto proxied = mleadersIn(r14.db.get(), standIns);
  ASSERT_EQ(proxied.size(), 1u);
  expectSame(proxied, mleadersIn(r2000.db.get(), standIns));
}
}  // namespace zatest_ZaDbMLeaderCorpusTest

namespace zatest_ZaDbMLeaderCorpusTest {
/// Keeps the value texts of the reports.
struct AuditRecorder : ZaAuditInfo {
  std::vector<std::wstring> values;
  using ZaAuditInfo::printError;
  void printError(const ZaRxObject*, const ZaString& value, const ZaString&, const ZaString&) override {
    values.push_back(value.c_str());
  }
};

// A leader linetype that opens nothing and text content that is missing
// are reported and repaired: the ByLayer linetype, no content.
TEST(ZaDbMLeaderCorpus, AuditRepairsLinetypeAndMissingText) {
  const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / "2018" / "Leader.dxf";
  if (!fs::exists(path)) GTEST_SKIP() << "no corpus";
  MLeaderRuntime rt;
  DwgDrawing drawing(dwgFileBytes(path));
  int standIns = 0;
  const auto read = mleadersIn(drawing.db.get(), standIns);
  ASSERT_EQ(read.size(), 1u);
  const ZaDbObjectId id = drawing.db->getZaDbObjectId(ZaDbHandle(read.begin()->first));
  for (bool fix : {false, true}) {
    SCOPED_TRACE(fix);
    ZaSmartPtr<ZaDbMLeader> m = ZaDbMLeader::cast(id.openObject(ZaDb::kForWrite).get());
    ASSERT_TRUE(m);
    m->mleaderImpl()->m_leaderLineTypeId = ZaDbObjectId();
    m->mleaderImpl()->m_defaultContext.clearContent();
    AuditRecorder info;
    info.setFixErrors(fix);
    m->mleaderImpl()->audit(&info);
    EXPECT_EQ(info.values, std::vector<std::wstring>{L"LineType Id 0"});
    EXPECT_EQ(info.numErrors(), 2);
    EXPECT_EQ(info.numFixes(), fix ? 2 : 0);
    EXPECT_EQ(m->mleaderImpl()->m_leaderLineTypeId, fix ? drawing.db->getLinetypeByLayerId() : ZaDbObjectId());
    EXPECT_EQ(m->contentType(), fix ? ZaDbMLeaderStyle::kNoneContent : ZaDbMLeaderStyle::kMTextContent);
  }
}
}  // namespace zatest_ZaDbMLeaderCorpusTest
