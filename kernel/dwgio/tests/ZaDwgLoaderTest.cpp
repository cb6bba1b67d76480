// The R13 to R2000 drawing loader: file header, object map, modular
// numbers, classes, header variables and objects, on built files and on
// the corpus drawings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "ZaByteReader.h"
#include "ZaDbDwgStandIn.h"
#include "ZaDwgFileLoader.h"
#include "ZaDwgFileSections.h"
#include "ZaDwgFileStream.h"
#include "ZaTestSupport.h"

namespace zatest_ZaDwgLoaderTest {
namespace fs = std::filesystem;

struct DwgRuntime : DxfRuntime {
  ScopedRxClass<ZaDwgStream> stream;
  ScopedRxClass<ZaDwgFileStream> fileStream;
  ScopedRxClass<ZaDwgFileLoader> dwgLoader;
  ScopedRxClass<ZaDbDwgStandIn> dwgStandIn;
};

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Corpus drawings of this generation, found by their first six bytes.
std::vector<std::string> corpusDwgFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    char head[7] = {};
    in.read(head, 6);
    std::string v(head);
    if (v == "AC1012" || v == "AC1014" || v == "AC1015") files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

struct LoadedDwg {
  std::string bytes;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbFilerControllerImpl> controller;

  explicit LoadedDwg(std::string data) : bytes(std::move(data)) {
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    controller = zadbReadDrawing(db.get(), s.get(), nullptr);
  }
  ZaDwgFileLoader* loader() const { return dynamic_cast<ZaDwgFileLoader*>(controller.get()); }
};

}  // namespace zatest_ZaDwgLoaderTest
using namespace zatest_ZaDwgLoaderTest;

TEST(DwgCorpus, EveryDrawingLoads) {
  DwgRuntime rt;
  std::vector<std::string> files = corpusDwgFiles();
  if (files.empty()) GTEST_SKIP() << "no R13 to R2000 drawings in " ZA_CORPUS_DIR;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    try {
      LoadedDwg dwg(fileBytes(path));
      ASSERT_NE(dwg.loader(), nullptr);
      const ZaDwgFileLoader& l = *dwg.loader();
      EXPECT_EQ(l.realObjects() + l.standIns(), l.objectMap().size());
      EXPECT_EQ(l.ownerless(), 0u);
      EXPECT_TRUE(l.warnings().empty());
    } catch (const ZaError& e) {
      ADD_FAILURE() << "error " << int(e.code());
    }
  }
}

namespace zatest_ZaDwgLoaderTest {

/// What both formats say of one object.
struct ObjectFacts {
  std::string name;
  std::uint64_t owner = 0;
  /// DWG: the layer handle; DXF: the layer name.
  std::string layer;
  std::uint64_t layerHandle = 0;
};
using FactsByHandle = std::map<std::uint64_t, ObjectFacts>;

std::string narrow(const ZaString& text) { return std::string(static_cast<const char*>(text)); }

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
  return text;
}

ObjectFacts factsOf(const ZaDbObjectId& id) {
  ObjectFacts facts;
  ZaDbStub* owner = static_cast<ZaDbStub*>(id)->owner();
  facts.owner = owner ? std::uint64_t(owner->handle()) : 0;
  ZaRxObject* object = static_cast<ZaDbStub*>(id)->getObject();
  if (auto* dwg = dynamic_cast<ZaDbDwgStandIn*>(object)) {
    facts.name = narrow(dwg->dxfName());
    facts.layerHandle = std::uint64_t(dwg->layerHandle());
  } else if (auto* dxf = dynamic_cast<ZaDbDxfStandIn*>(object)) {
    facts.name = dxf->recordName();
    facts.layer = trimmed(dxf->layerText());
    if (facts.name == "LAYER" && dxf->firstItem(2)) facts.layer = trimmed(dxf->firstItem(2)->value);
  } else if (object) {
    facts.name = narrow(object->isA()->dxfName());
  }
  return facts;
}

FactsByHandle dwgFacts(const LoadedDwg& dwg) {
  FactsByHandle facts;
  for (const auto& [handle, offset] : dwg.loader()->objectMap()) {
    ZaDbObjectId id = dwg.db->getZaDbObjectId(ZaDbHandle(handle));
    if (!id.isNull()) facts[handle] = factsOf(id);
  }
  return facts;
}

FactsByHandle dxfFacts(const ZaDbDxfLoader& loader) {
  FactsByHandle facts;
  for (const ZaDbDxfContents::Section& section : loader.contents().sections)
    for (const ZaDbObjectId& id : section.records)
      if (!id.isNull()) facts[std::uint64_t(static_cast<ZaDbStub*>(id)->handle())] = factsOf(id);
  return facts;
}

/// DWG and DXF drawings of the same content beside each other.
std::vector<std::pair<std::string, std::string>> corpusPairs() {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const std::string& dwg : corpusDwgFiles()) {
    std::string dxf = dwg.substr(0, dwg.size() - 4) + ".dxf";
    if (fs::exists(dxf)) pairs.emplace_back(dwg, dxf);
  }
  return pairs;
}

/// Record names of one handle that differ between the formats, and why.
struct ExplainedName {
  const char* dwg;
  const char* dxf;
  const char* reason;
};
const ExplainedName kExplainedNames[] = {
    {"*", "ACAD_PROXY_OBJECT", "the DXF writer wrote objects of classes it lacked as proxies"},
    {"*", "ACAD_PROXY_ENTITY", "the DXF writer wrote entities of classes it lacked as proxies"},
    {"ACAD_TABLE", "INSERT", "the DXF writer wrote the table as an insert of its block"},
    {"ARC_DIMENSION", "INSERT", "the DXF writer wrote the dimension as an insert of its block"},
    {"*", "ENDTAB", "ENDTAB records exist only in DXF; the loader gives them handles from $HANDSEED, "
                    "which a DXF saved apart from the DWG may set below the DWG's last handles"},
};

bool nameExplained(const std::string& dwg, const std::string& dxf) {
  for (const ExplainedName& e : kExplainedNames)
    if ((dwg == e.dwg || std::string(e.dwg) == "*") && dxf == e.dxf) return true;
  return false;
}

/// Records whose owner differs although both formats hold them.
bool ownerExplained(const std::string& name, const ObjectFacts& dwg) {
  // BLOCK and ENDBLK of a block name no owner in DWG: their block record
  // names them, which stand-in block records do not read.
  if ((name == "BLOCK" || name == "ENDBLK") && dwg.owner == 0) return true;
  // The DXF writer moved the table's content objects to its insert's block.
  return name == "TABLECONTENT" || name == "TABLEGEOMETRY";
}

/// Compares the objects both files hold; returns how many handles match.
std::size_t compareFacts(const FactsByHandle& dwg, const FactsByHandle& dxf) {
  std::size_t common = 0;
  for (const auto& [handle, a] : dwg) {
    auto it = dxf.find(handle);
    if (it == dxf.end()) continue;
    const ObjectFacts& b = it->second;
    SCOPED_TRACE("handle " + narrow(ZaDbHandle(handle).ascii()) + " " + a.name + "/" + b.name);
    ++common;
    if (a.name != b.name) {
      EXPECT_TRUE(nameExplained(a.name, b.name));
      continue;
    }
    if (a.owner != b.owner) {
      EXPECT_TRUE(ownerExplained(a.name, a)) << a.owner << " " << b.owner;
    }
    if (a.layerHandle == 0 || b.layer.empty()) continue;
    auto layer = dxf.find(a.layerHandle);
    EXPECT_NE(layer, dxf.end());
    if (layer != dxf.end()) {
      EXPECT_EQ(layer->second.layer, b.layer);
    }
  }
  return common;
}

/// DXF files saved apart from the DWG beside them, with the reason.
struct SavedApart {
  const char* file;
  const char* reason;
};
const SavedApart kSavedApart[] = {
    {"example_r13.dxf", "$HANDSEED 336F against the DWG's 1FAF: block entities and vertices were renumbered"},
};

bool savedApart(const std::string& path) {
  for (const SavedApart& s : kSavedApart)
    if (fs::path(path).filename() == s.file) return true;
  return false;
}

}  // namespace zatest_ZaDwgLoaderTest

// Objects lost, misnamed, given the wrong owner or layer by the DWG reader,
// against the DXF of the same drawing. DXF files saved apart from their
// DWG may lack objects of the DWG (and have their own): only handles both
// hold are compared, and most handles must be common.
TEST(DwgCorpus, SameObjectsAsTheDxfBeside) {
  DwgRuntime rt;
  auto pairs = corpusPairs();
  if (pairs.empty()) GTEST_SKIP() << "no DWG/DXF pairs in " ZA_CORPUS_DIR;
  for (const auto& [dwgPath, dxfPath] : pairs) {
    SCOPED_TRACE(dwgPath);
    LoadedDwg dwg(fileBytes(dwgPath));
    std::string dxfBytes = fileBytes(dxfPath);
    ZaSmartPtr<ZaDbDatabase> dxfDb = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(dxfBytes.data(), dxfBytes.size());
    ZaSmartPtr<ZaDbFilerControllerImpl> dxfCtrl = zadbReadDrawing(dxfDb.get(), s.get(), nullptr);
    FactsByHandle a = dwgFacts(dwg), b = dxfFacts(*dxfCtrl->castToDxfLoader());
    std::size_t common = compareFacts(a, b);
    if (!savedApart(dxfPath)) {
      EXPECT_GT(common * 2, std::min(a.size(), b.size()));
    }
  }
}
