// Real drawings with MText columns, tables and multileaders saved as DWG and
// DXF of older versions and read back: what the version holds comes back
// as it was, the rest through the round-trip records the save writes.
// Expected values come from a plain scan of the source DXF files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbMlineStyle.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/dxf/ZaDbResBufFiler.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/proxy/ZaDbProxyExt.h"
#include "dwgio/proxy/ZaDbProxyWrappers.h"
#include "dwgio/proxy/ZaProxyClass.h"
#include "dwgio/roundtrip/ZaDbHeaderRoundTrip.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/text/ZaDbMText.h"
#include "gi/vectorizer/GiModule.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/RxDynamicLinker.h"

namespace zatest_ZaOlderSaveCorpusTest {
namespace fs = std::filesystem;

/// The I/O module's services (the proxies of older files); the runtime
/// registers its classes.
struct IOServicesOnly : ZaDbIOModuleImpl {
  void initApp() override {}
  void uninitApp() override {}
};

/// The DWG runtime with the graphics interface, every class and service of
/// the entities module and the I/O module's proxies, as a host that saves
/// drawings has them.
struct SaveRuntime : DwgLoaderRuntime<DxfRuntime> {
  ScopedRxClass<ZaDbProxyObject> proxyObject;
  ScopedRxClass<ZaDbProxyEntity> proxyEntity;
  ScopedRxClass<ZaProxyClass> proxyClass;
  ScopedRxClass<ZaDbProxyWrapperClasses> wrappers;
  ScopedRxClass<ZaBagFiler> bagFiler;
  ScopedRxClass<ZaDbMlineStyle> mlineStyle;
  SaveRuntime() {
    zagiInitialize();
    zarxLoadDbEntitiesModuleInternal();
    ZaDbHeaderRoundTripRegistration::rxInit();
    ZaDbProxyExtRegistration::rxInit();
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<IOServicesOnly>::createModule(L"KV_DbIO.qx"), false);
  }
  ~SaveRuntime() {
    zarxDynamicLinker()->unloadModule(L"KV_DbIO.qx");
    ZaDbProxyExtRegistration::rxUninit();
    ZaDbHeaderRoundTripRegistration::rxUninit();
    zarxDynamicLinker()->unloadModule(L"KV_DbEntities.qx");
    zagiUninitialize();
  }
  SaveRuntime(const SaveRuntime&) = delete;
  SaveRuntime& operator=(const SaveRuntime&) = delete;
};

struct Target {
  ZaDb::SaveType type;
  ZaDb::DwgVersion version;
  const char* text;
};
const Target kTargets[] = {
    {ZaDb::kDwg, ZaDb::kDHL_1021, "DWG R2007"}, {ZaDb::kDwg, ZaDb::kDHL_1800, "DWG R2004"},
    {ZaDb::kDwg, ZaDb::kDHL_1015, "DWG R2000"}, {ZaDb::kDwg, ZaDb::kDHL_1014, "DWG R14"},
    {ZaDb::kDxf, ZaDb::kDHL_1015, "DXF R2000"}, {ZaDb::kDxf, ZaDb::kDHL_1014, "DXF R14"},
    {ZaDb::kDxf, ZaDb::kDHL_1009, "DXF R12"},
};

std::string savedAs(ZaDbDatabase* db, const Target& target) {
  if (target.type == ZaDb::kDwg) {
    std::vector<std::uint8_t> out;
    zadwgSaveAs(db, target.version, out);
    return std::string(out.begin(), out.end());
  }
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, ZaDbDxfContents(), out.get(), target.type, target.version, 16);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

/// The file of that name in the real-world drawings or the corpus; empty
/// when there is none.
fs::path findDrawing(const std::string& name) {
  const fs::path corpus = ZA_CORPUS_DIR;
  for (const fs::path& dir : {corpus.parent_path() / "realworld", corpus}) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file() && it->path().filename() == name) return it->path();
  }
  return {};
}

/// The group pairs of every record named `name` of a text DXF file.
std::vector<std::vector<std::pair<int, std::string>>> recordsNamed(const std::string& text, const std::string& name) {
  std::vector<std::vector<std::pair<int, std::string>>> out;
  std::istringstream in(text);
  std::string code, value;
  bool inside = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    const int c = std::atoi(code.c_str());
    if (c == 0) {
      inside = value == name;
      if (inside) out.emplace_back();
      continue;
    }
    if (inside) out.back().emplace_back(c, value);
  }
  return out;
}

int countRecords(const std::string& text, const std::string& name) { return int(recordsNamed(text, name).size()); }

/// The entities of model space of `db` of class T.
template <class T>
std::vector<ZaSmartPtr<T>> modelEntities(ZaDbDatabase* db) {
  std::vector<ZaSmartPtr<T>> out;
  ZaSmartPtr<ZaDbBlockTableRecord> model = ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject().get());
  for (auto it = model->newIterator(); !it->done(); it->step())
    if (ZaSmartPtr<T> e = T::cast(it->objectId().openObject().get())) out.push_back(e);
  return out;
}

std::string narrow(const ZaString& s) { return std::string(static_cast<const char*>(s)); }

// ----- MText columns -----

struct ScannedMText {
  std::string contents;
  int columnType = 0, columnCount = 0;
};

/// Contents (groups 3, then 1) and the column type and count of the
/// embedded object (71 and 72 after group 101).
std::vector<ScannedMText> scanMTexts(const std::string& text) {
  std::vector<ScannedMText> out;
  for (const auto& record : recordsNamed(text, "MTEXT")) {
    ScannedMText m;
    std::string last;
    bool embedded = false;
    for (const auto& [c, v] : record) {
      if (c == 101) embedded = true;
      else if (!embedded && c == 3) m.contents += v;
      else if (!embedded && c == 1) last = v;
      else if (embedded && c == 71) m.columnType = std::atoi(v.c_str());
      else if (embedded && c == 72) m.columnCount = std::atoi(v.c_str());
    }
    m.contents += last;
    out.push_back(m);
  }
  return out;
}

/// Saves the MTexts of `name` as each older target and expects each read
/// back with the contents and the column type of the source file, static
/// columns with their count too, for the MTexts `checked` accepts; the older
/// files hold the columns as MTexts of their own (DXF R2000 and R14), and
/// R12 holds no MText at all.
void expectColumnsBack(const std::string& name, const std::function<bool(const ScannedMText&)>& checked) {
  const fs::path path = findDrawing(name);
  if (path.empty()) GTEST_SKIP() << "no " << name;
  SaveRuntime rt;
  const std::string source = fileText(path);
  const std::vector<ScannedMText> want = scanMTexts(source);
  ASSERT_EQ(want.size(), 3u);
  DwgDrawing first(source);
  for (const Target& target : kTargets) {
    SCOPED_TRACE(target.text);
    const std::string bytes = savedAs(first.db.get(), target);
    DwgDrawing again(bytes);
    const auto got = modelEntities<ZaDbMText>(again.db.get());
    if (target.version <= ZaDb::kDHL_1009) {
      EXPECT_EQ(countRecords(bytes, "MTEXT"), 0);
      EXPECT_TRUE(got.empty());
      continue;
    }
    if (target.type == ZaDb::kDxf) {
      EXPECT_GT(countRecords(bytes, "MTEXT"), 3);
    }
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      if (!checked(want[i])) continue;
      SCOPED_TRACE(i);
      EXPECT_EQ(narrow(got[i]->contents()), want[i].contents);
      EXPECT_EQ(int(got[i]->getColumnType()), want[i].columnType);
      if (want[i].columnType == ZaDbMText::kStaticColumns) {
        EXPECT_EQ(got[i]->getColumnCount(), want[i].columnCount);
      }
    }
    // The save leaves the drawing as it was.
    EXPECT_EQ(modelEntities<ZaDbMText>(first.db.get()).size(), want.size());
  }
}

bool hasColumnBreaks(const ScannedMText& m) { return m.contents.find("\\N") != std::string::npos; }

// Catches MText columns an older file flattens or drops (the dynamic
// columns of the file, of automatic and of manual heights).
TEST(OlderSaveCorpus, MTextColumnsComeBack) {
  expectColumnsBack("mtext_columns_R2018.dxf", [](const ScannedMText& m) { return !hasColumnBreaks(m); });
}

/// What an older save must give back of a loaded MText.
struct LoadedMText {
  std::string contents;
  int columnType = 0, columnCount = 0;
  bool repairedBefore2007 = false;  // not compared
  bool operator==(const LoadedMText& o) const {
    return contents == o.contents && columnType == o.columnType && columnCount == o.columnCount;
  }
};

void PrintTo(const LoadedMText& m, std::ostream* os) {
  *os << "{\"" << m.contents.substr(0, 40) << "\" (" << m.contents.size() << "), type " << m.columnType << ", count "
      << m.columnCount << "}";
}

/// The model-space MTexts of `db`. An R2004 or older file loses dynamic
/// columns of a set first height below half the text height (a read turns
/// them into no columns), which `repairedBefore2007` marks.
std::vector<LoadedMText> loadedMTexts(ZaDbDatabase* db) {
  std::vector<LoadedMText> out;
  for (const ZaSmartPtr<ZaDbMText>& m : modelEntities<ZaDbMText>(db)) {
    const int type = int(m->getColumnType());
    const bool manual = type == ZaDbMText::kDynamicColumns && !m->getColumnAutoHeight();
    out.push_back({narrow(m->contents()), type, type == ZaDbMText::kStaticColumns ? m->getColumnCount() : 0,
                   manual && m->getColumnHeight(0) < m->textHeight() / 2});
  }
  return out;
}

/// Saves `source` as every target newer than R12 and expects the MTexts of
/// model space back as `first` has them; returns how many it compared.
std::size_t expectMTextsBack(const std::string& source) {
  DwgDrawing first(source);
  const std::vector<LoadedMText> loaded = loadedMTexts(first.db.get());
  if (loaded.empty()) return 0;
  for (const Target& target : kTargets) {
    if (target.version <= ZaDb::kDHL_1009) continue;
    SCOPED_TRACE(target.text);
    std::vector<LoadedMText> want = loaded;
    for (LoadedMText& m : want)
      if (m.repairedBefore2007 && target.version <= ZaDb::kDHL_1800) m.columnType = 0;
    DwgDrawing again(savedAs(first.db.get(), target));
    const std::vector<LoadedMText> got = loadedMTexts(again.db.get());
    EXPECT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) EXPECT_EQ(got[i], want[i]) << i;
  }
  return loaded.size();
}

// Catches the MTexts of a file that keeps its columns as MTexts of their
// own (DXF R2007, 44 records) not coming back from an older save as the
// load gave them; two of them, dynamic columns of no height, come back from
// R2004 and older files without columns.
TEST(OlderSaveCorpus, ColumnsOfAnR2007FileComeBack) {
  const fs::path path = findDrawing("columns_R2007.dxf");
  if (path.empty()) GTEST_SKIP() << "no columns_R2007.dxf";
  SaveRuntime rt;
  const std::string source = fileText(path);
  ASSERT_EQ(countRecords(source, "MTEXT"), 44);
  DwgDrawing first(source);
  const std::vector<LoadedMText> loaded = loadedMTexts(first.db.get());
  EXPECT_LT(loaded.size(), 44u) << "the column pieces were not merged on load";
  EXPECT_EQ(std::count_if(loaded.begin(), loaded.end(), [](const LoadedMText& m) { return m.repairedBefore2007; }), 2);
  EXPECT_EQ(expectMTextsBack(source), loaded.size());
}

// Catches an MText of a corpus drawing that an older save changes: every
// DXF drawing of the corpus with MTexts in model space takes the trip.
TEST(OlderSaveCorpus, CorpusMTextsComeBack) {
  const fs::path corpus = ZA_CORPUS_DIR;
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus";
  SaveRuntime rt;
  std::size_t compared = 0;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(corpus))
    if (e.is_regular_file() && e.path().extension() == ".dxf") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& path : files) {
    const std::string source = fileText(path);
    if (countRecords(source, "MTEXT") == 0) continue;
    SCOPED_TRACE(path.string());
    compared += expectMTextsBack(source);
  }
  EXPECT_GT(compared, 0u);
}

// Catches column breaks an older file loses: the static columns of the
// file break their text with "\N", and each break comes back where it was.
TEST(OlderSaveCorpus, StaticColumnsWithBreaksComeBack) {
  expectColumnsBack("mtext_columns_R2018.dxf", hasColumnBreaks);
}

// ----- Tables -----

/// The cell texts (group 302, row by row) and the row and column counts
/// (the first 91 and 92) of the file's first table record.
struct ScannedTable {
  int rows = 0, columns = 0;
  std::vector<std::string> cells;
};

ScannedTable scanTable(const std::string& text) {
  ScannedTable t;
  const auto records = recordsNamed(text, "ACAD_TABLE");
  if (records.empty()) return t;
  for (const auto& [c, v] : records.front()) {
    if (c == 91 && t.rows == 0) t.rows = std::atoi(v.c_str());
    else if (c == 92 && t.columns == 0) t.columns = std::atoi(v.c_str());
    else if (c == 302) t.cells.push_back(v);
  }
  return t;
}

// Catches tables an older file loses: DWG files and DXF files of R2000 and
// later give the table back with its size and every cell text of the
// source; R14 DXF and R12 keep the table's block alone, inserted where the
// table stood.
TEST(OlderSaveCorpus, TablesComeBackOrLeaveTheirBlock) {
  const fs::path path = findDrawing("acad_table_simple.dxf");
  if (path.empty()) GTEST_SKIP() << "no acad_table_simple.dxf";
  SaveRuntime rt;
  const std::string source = fileText(path);
  const ScannedTable want = scanTable(source);
  ASSERT_EQ(want.rows * want.columns, int(want.cells.size()));
  ASSERT_GT(want.rows, 0);
  DwgDrawing first(source);
  for (const Target& target : kTargets) {
    SCOPED_TRACE(target.text);
    const std::string bytes = savedAs(first.db.get(), target);
    DwgDrawing again(bytes);
    const auto tables = modelEntities<ZaDbTable>(again.db.get());
    if (target.version <= ZaDb::kDHL_1009 || (target.version <= ZaDb::kDHL_1014 && target.type == ZaDb::kDxf)) {
      EXPECT_TRUE(tables.empty());
      EXPECT_FALSE(modelEntities<ZaDbBlockReference>(again.db.get()).empty());
      if (target.type == ZaDb::kDxf) {
        EXPECT_EQ(countRecords(bytes, "ACAD_TABLE"), 0);
      }
      continue;
    }
    ASSERT_EQ(tables.size(), 1u);
    ZaSmartPtr<ZaDbTable> t = tables.front();
    ASSERT_EQ(int(t->numRows()), want.rows);
    ASSERT_EQ(int(t->numColumns()), want.columns);
    for (int r = 0; r < want.rows; ++r)
      for (int c = 0; c < want.columns; ++c)
        EXPECT_EQ(narrow(t->textString(std::uint32_t(r), std::uint32_t(c))), want.cells[std::size_t(r * want.columns + c)])
            << r << "," << c;
    EXPECT_EQ(modelEntities<ZaDbTable>(first.db.get()).size(), 1u);
  }
}

// ----- Multileaders -----

/// The handle (5) and the text (the first group 304 that is no section
/// marker) of each multileader record.
std::vector<std::pair<std::string, std::string>> scanMLeaders(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& record : recordsNamed(text, "MULTILEADER")) {
    std::pair<std::string, std::string> m;
    for (const auto& [c, v] : record) {
      if (c == 5) m.first = v;
      else if (c == 304 && m.second.empty() && v.find('{') == std::string::npos) m.second = v;
    }
    out.push_back(m);
  }
  return out;
}

// Catches multileaders an older file loses or writes as a record its
// readers do not know: R2000 and later files and R14 DWG give each back
// with its text, R14 DXF holds it as a proxy entity that reads back as the
// multileader, and R12 keeps its pieces alone.
TEST(OlderSaveCorpus, MultileadersComeBack) {
  const fs::path dwg = fs::path(ZA_CORPUS_DIR) / "dwg" / "2018" / "Leader.dwg";
  const fs::path dxf = fs::path(ZA_CORPUS_DIR) / "dwg" / "2018" / "Leader.dxf";
  if (!fs::exists(dwg) || !fs::exists(dxf)) GTEST_SKIP() << "no corpus Leader drawings";
  SaveRuntime rt;
  const auto want = scanMLeaders(fileText(dxf));
  ASSERT_FALSE(want.empty());
  DwgDrawing first(dwgFileBytes(dwg));
  for (const Target& target : kTargets) {
    SCOPED_TRACE(target.text);
    const std::string bytes = savedAs(first.db.get(), target);
    DwgDrawing again(bytes);
    const auto got = modelEntities<ZaDbMLeader>(again.db.get());
    if (target.type == ZaDb::kDxf) {
      // The drawing's other custom entities are proxies too: the
      // multileaders' are found by their handles.
      std::set<std::string> proxies;
      for (const auto& record : recordsNamed(bytes, "ACAD_PROXY_ENTITY"))
        for (const auto& [c, v] : record)
          if (c == 5) proxies.insert(v);
      const bool r14 = target.version == ZaDb::kDHL_1014, r12 = target.version <= ZaDb::kDHL_1009;
      EXPECT_EQ(countRecords(bytes, "MULTILEADER"), r14 || r12 ? 0 : int(want.size()));
      for (const auto& [handle, text] : want) EXPECT_EQ(proxies.count(handle), r14 ? 1u : 0u) << handle;
    }
    if (target.version <= ZaDb::kDHL_1009) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(narrow(got[i]->objectId().getHandle().ascii()), want[i].first);
      ZaSmartPtr<ZaDbMText> text = got[i]->mtext();
      ASSERT_TRUE(text);
      EXPECT_EQ(narrow(text->contents()), want[i].second);
    }
    EXPECT_EQ(modelEntities<ZaDbMLeader>(first.db.get()).size(), want.size());
  }
}

}  // namespace zatest_ZaOlderSaveCorpusTest
