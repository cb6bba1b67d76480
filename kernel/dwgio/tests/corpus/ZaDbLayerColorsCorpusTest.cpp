// True colours of layers in real drawings: every LAYER record whose groups
// carry a 420 true colour (and a 430 colour-book key) reads with that
// colour, and keeps it through a DXF save. Expected values come from a plain
// scan of each file. Skipped when the real drawings are absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "database/symtab/ZaDbLayerTableRecord.h"

namespace zatest_layercolorscorpus {
namespace fs = std::filesystem;

/// A LAYER record of a file as its groups give it.
struct ScannedLayer {
  std::string handle, name, key;
  long trueColor = -1;
  int index = 7;  // group 62, its sign dropped
};

std::string trimmedLine(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  const std::size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a);
}

/// The LAYER records of a text DXF that carry group 420; empty for a file
/// that does not scan as text groups.
std::vector<ScannedLayer> scanTrueColorLayers(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<ScannedLayer> layers;
  std::string code, value;
  bool inLayer = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    const std::string c = trimmedLine(code), v = trimmedLine(value);
    if (c.empty() || c.find_first_not_of("-0123456789") != std::string::npos) return {};
    const int g = std::stoi(c);
    if (g == 0) {
      inLayer = v == "LAYER";
      if (inLayer) layers.emplace_back();
      if (v == "ENDSEC" && !layers.empty()) break;
    } else if (inLayer && g == 5) {
      layers.back().handle = v;
    } else if (inLayer && g == 2) {
      layers.back().name = v;
    } else if (inLayer && g == 62) {
      layers.back().index = std::abs(std::stoi(v));
    } else if (inLayer && g == 420) {
      layers.back().trueColor = std::stol(v);
    } else if (inLayer && g == 430) {
      layers.back().key = v;
    }
  }
  layers.erase(std::remove_if(layers.begin(), layers.end(),
                              [](const ScannedLayer& l) { return l.trueColor < 0 || l.handle.empty(); }),
               layers.end());
  return layers;
}

std::vector<fs::path> realWorldDxfFiles() {
  std::vector<fs::path> files;
  const fs::path root = fs::path(ZA_CORPUS_DIR) / ".." / "realworld";
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string ext = it->path().extension().string();
    if (ext == ".dxf" || ext == ".DXF") files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string wholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void expectLayerColor(ZaDbDatabase* db, const ScannedLayer& s) {
  SCOPED_TRACE("layer " + s.name + " (" + s.handle + ")");
  auto layer = ZaDbLayerTableRecord::cast(db->getZaDbObjectId(ZaDbHandle(ZaString(s.handle.c_str()))).openObject().get());
  ASSERT_TRUE(layer) << "not read as a layer";
  const ZaCmColor color = layer->color();
  if (s.index == 7 && (s.trueColor & 0xFFFFFF) == 0xFFFFFF && s.key.empty()) {
    // White beside 7 restates the index, which plots black on paper.
    EXPECT_TRUE(color.isByACI());
    EXPECT_EQ(color.colorIndex(), 7);
    return;
  }
  EXPECT_TRUE(color.isByColor());
  EXPECT_EQ(color.red(), (s.trueColor >> 16) & 0xFF);
  EXPECT_EQ(color.green(), (s.trueColor >> 8) & 0xFF);
  EXPECT_EQ(color.blue(), s.trueColor & 0xFF);
  if (!s.key.empty()) {
    EXPECT_EQ(color.getDictionaryKey(), ZaString(s.key.c_str()));
  }
}

// Catches a layer's 420 and 430 groups skipped on reading (the layer then
// draws in its fallback index colour) or dropped by a DXF save.
TEST(ZaDbLayerColorsCorpus, TrueColourLayersReadAndSaveTheirColour) {
  DxfRuntime rt;
  const std::vector<fs::path> files = realWorldDxfFiles();
  if (files.empty()) GTEST_SKIP() << "no real-world drawings beside " << ZA_CORPUS_DIR;
  int layers = 0, drawings = 0;
  for (const fs::path& path : files) {
    const std::vector<ScannedLayer> scanned = scanTrueColorLayers(path);
    if (scanned.empty()) continue;
    SCOPED_TRACE(path.string());
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), wholeFile(path));
    for (const ScannedLayer& s : scanned) expectLayerColor(db.get(), s);
    // Files up to R2000 carry a layer's colour as its index only.
    const bool savesTrueColor = loader->getDwgVer(nullptr) >= ZaDb::kDHL_1800a;
    convertOnce(db, loader);
    if (savesTrueColor)
      for (const ScannedLayer& s : scanned) expectLayerColor(db.get(), s);
    layers += int(scanned.size());
    ++drawings;
  }
  RecordProperty("layers", layers);
  RecordProperty("drawings", drawings);
  if (layers == 0) GTEST_SKIP() << "no layer with a true colour in the real drawings";
}
}  // namespace zatest_layercolorscorpus
