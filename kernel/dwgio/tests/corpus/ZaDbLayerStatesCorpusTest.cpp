// Layer states of real drawings: every DXF whose layer table keeps an
// "ACAD_LAYERSTATES" dictionary reads it with as many states as a plain
// scan of the file finds there, and each state reads as a snapshot whose
// layers are layers of the drawing. Skipped when the drawings are absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "database/layerstates/ZaDbLayerState.h"
#include "database/objects/ZaDbXrecDxfFiler.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "dwgio/testsupport/DxfTestSupport.h"

namespace zatest_layerstatescorpus {
namespace fs = std::filesystem;

std::string trimmedLine(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  const std::size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a);
}

/// The entries of the dictionary that "ACAD_LAYERSTATES" names, by a scan
/// of the text groups; -1 when the file has no such key.
int scanStateCount(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::pair<int, std::string>> groups;
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    const std::string c = trimmedLine(code);
    if (c.empty() || c.find_first_not_of("-0123456789") != std::string::npos) return -1;
    groups.emplace_back(std::stoi(c), trimmedLine(value));
  }
  std::string handle;
  for (std::size_t i = 0; i + 1 < groups.size() && handle.empty(); ++i)
    if (groups[i].first == 3 && groups[i].second == "ACAD_LAYERSTATES" &&
        (groups[i + 1].first == 350 || groups[i + 1].first == 360))
      handle = groups[i + 1].second;
  if (handle.empty()) return -1;
  for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
    if (groups[i].first != 0 || groups[i].second != "DICTIONARY" || groups[i + 1].second != handle) continue;
    int entries = 0;
    for (std::size_t j = i + 1; j < groups.size() && groups[j].first != 0; ++j) entries += groups[j].first == 3;
    return entries;
  }
  return -1;
}

std::vector<fs::path> dxfFiles() {
  std::vector<fs::path> files;
  for (const fs::path& root : {fs::path(ZA_CORPUS_DIR), fs::path(ZA_CORPUS_DIR) / ".." / "realworld"}) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      const std::string ext = it->path().extension().string();
      if (ext == ".dxf" || ext == ".DXF") files.push_back(it->path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string wholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Reads every state of the drawing; the count read.
int readStates(ZaDbDatabase* db) {
  const ZaDbObjectId dictId = ZaDbLayerState::dictionaryId(db, false);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.openObject(ZaDb::kForRead).get());
  if (!dict) return 0;
  int states = 0;
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = dict->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    ZaSmartPtr<ZaDbObject> object = it->getObject(ZaDb::kForRead);
    ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(object.get());
    EXPECT_TRUE(xrec) << "a layer state not read as a record";
    if (!xrec) continue;
    ZaDbXrecDxfFiler* filer = new ZaDbXrecDxfFiler(xrec.get(), db);
    ZaSmartPtr<ZaDbDxfFiler> hold(filer, kZaRxObjAttach);
    LayerStateData data;
    EXPECT_NO_THROW(data.dxfIn(filer));
    EXPECT_FALSE(data.layers.isEmpty());
    for (const LayerStateData::LayerState& layer : data.layers)
      EXPECT_FALSE(ZaDbSymUtil::getLayerId(layer.name, db).isNull());
    ++states;
  }
  return states;
}

TEST(ZaDbLayerStatesCorpus, LayerStatesReadAsSnapshots) {
  DxfRuntime rt;
  const std::vector<fs::path> files = dxfFiles();
  if (files.empty()) GTEST_SKIP() << "no drawings at " << ZA_CORPUS_DIR;
  int drawings = 0, states = 0;
  for (const fs::path& path : files) {
    const int scanned = scanStateCount(path);
    if (scanned < 0) continue;
    SCOPED_TRACE(path.string());
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), wholeFile(path));
    // The dictionary is found where states live: the layer table's.
    EXPECT_FALSE(ZaDbLayerState::dictionaryId(db.get(), false).isNull());
    EXPECT_EQ(readStates(db.get()), scanned);
    states += scanned;
    ++drawings;
  }
  RecordProperty("drawings", drawings);
  RecordProperty("states", states);
  if (drawings == 0) GTEST_SKIP() << "no drawing with layer states";
}
}  // namespace zatest_layerstatescorpus
