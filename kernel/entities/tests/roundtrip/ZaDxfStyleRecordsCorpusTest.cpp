// Visual styles, materials, suns, multiline, multileader and table styles of the corpus DXF files: each record is
// read by its own class and written back, in a save of the file's version,
// with the groups the file has. Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "DxfEntityTestSupport.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "StyleRecordsTestSupport.h"
#include "dwgio/roundtrip/ZaDbHeaderRoundTrip.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/proxy/ZaDbProxyExt.h"
#include "dwgio/proxy/ZaDbProxyWrappers.h"
#include "dwgio/dxf/ZaDbResBufFiler.h"
#include "dwgio/proxy/ZaProxyClass.h"

namespace zatest_ZaDxfStyleRecordsCorpusTest {

namespace fs = std::filesystem;
using Groups = std::vector<std::pair<int, std::string>>;

/// The I/O module's services; the runtime registers the classes.
struct IOServicesOnly : ZaDbIOModuleImpl {
  void initApp() override {}
  void uninitApp() override {}
};

/// A read completes older drawings with the default styles, which saves of
/// versions before them write as proxies: the proxy classes and the I/O
/// module's services are there for that.
struct StyleRecordsRuntime : DxfEntityRuntime, StyleRecordClasses {
  ScopedRxClass<ZaDbProxyObject> proxyObject;
  ScopedRxClass<ZaDbProxyEntity> proxyEntity;
  ScopedRxClass<ZaProxyClass> proxyClass;
  ScopedRxClass<ZaDbProxyWrapperClasses> wrappers;
  ScopedRxClass<ZaBagFiler> bagFiler;
  StyleRecordsRuntime() {
    ZaDbHeaderRoundTripRegistration::rxInit();
    ZaDbProxyExtRegistration::rxInit();
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<IOServicesOnly>::createModule(L"KV_DbIO.qx"), false);
  }
  ~StyleRecordsRuntime() {
    zarxDynamicLinker()->unloadModule(L"KV_DbIO.qx");
    ZaDbProxyExtRegistration::rxUninit();
    ZaDbHeaderRoundTripRegistration::rxUninit();
  }
};

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

/// The groups of every record named in `types`, by handle (group 5), read
/// with the standard library only.
std::map<std::string, Groups> recordsOf(const std::string& text, const std::set<std::string>& types,
                                        std::map<std::string, std::string>* typeOf = nullptr) {
  std::istringstream in(text);
  std::map<std::string, Groups> out;
  Groups* current = nullptr;
  for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
    const int c = std::atoi(trimmed(code).c_str());
    const std::string v = trimmed(value);
    if (c == 0) {
      current = nullptr;
      if (!types.count(v)) continue;
      std::string handleCode, handle;
      std::getline(in, handleCode);
      std::getline(in, handle);
      current = &out[trimmed(handle)];
      if (typeOf) (*typeOf)[trimmed(handle)] = v;
      continue;
    }
    if (current) current->emplace_back(c, v);
  }
  return out;
}

/// The brace groups (102 "{NAME" ... 102 "}") that open a record, in name
/// order: files differ in whether reactors or the extension dictionary
/// come first.
Groups bracesSorted(const Groups& g) {
  std::vector<Groups> blocks;
  std::size_t i = 0;
  while (i < g.size() && g[i].first == 102 && !g[i].second.empty() && g[i].second[0] == '{') {
    Groups block;
    while (i < g.size()) {
      block.push_back(g[i]);
      if (g[i++].second == "}") break;
    }
    blocks.push_back(block);
  }
  std::sort(blocks.begin(), blocks.end());
  Groups out;
  for (const Groups& b : blocks) out.insert(out.end(), b.begin(), b.end());
  out.insert(out.end(), g.begin() + std::ptrdiff_t(i), g.end());
  return out;
}

/// Equal texts, or numbers equal to the last of the digits text DXF keeps.
bool sameValue(const std::string& a, const std::string& b) {
  if (a == b) return true;
  char* endA = nullptr;
  char* endB = nullptr;
  const double x = std::strtod(a.c_str(), &endA), y = std::strtod(b.c_str(), &endB);
  if (a.empty() || b.empty() || *endA || *endB) return false;
  return std::fabs(x - y) <= 2e-15 * std::max(std::fabs(x), std::fabs(y));
}

/// Whether group `i` of a table style is the background colour (63) of a
/// row whose fill is off (its 283 is 0). A style composed after the load
/// takes that colour from the cell style map the file keeps beside the
/// record, which stores "none" (written as 257) where the record gives an
/// index colour.
bool isUnfilledBackground(const Groups& g, std::size_t i) {
  if (g[i].first != 63) return false;
  for (std::size_t k = i + 1; k < g.size() && g[k].first != 7; ++k)
    if (g[k].first == 283) return g[k].second == "0";
  return false;
}

/// The first group where two records differ; empty when equal.
std::string firstDifference(const Groups& readGroups, const Groups& writtenGroups) {
  Groups a = bracesSorted(readGroups);
  Groups b = bracesSorted(writtenGroups);
  // R13 files give the owner only among the reactors; saves here add the
  // owner group after them (the object base's, left as it is).
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i].first == 100 && b[i].first == 330) {
      b.erase(b.begin() + std::ptrdiff_t(i));
      break;
    }
  // Some writers give a material's diffuse source of 1 though it is the
  // default that the others (and saves here) leave out.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] == std::make_pair(72, std::string("1")) && (i >= b.size() || b[i].first != 72))
      a.erase(a.begin() + std::ptrdiff_t(i--));
  // Writers differ in whether a table style opens with its flags byte.
  for (std::size_t i = 1; i < a.size() && i < b.size(); ++i)
    if (a[i - 1] == std::make_pair(100, std::string("AcDbTableStyle")) && b[i].first == 280 && a[i].first != 280) {
      b.erase(b.begin() + std::ptrdiff_t(i));
      break;
    }
  // Writers differ in whether they give the references of a multileader
  // style that are not set; saves here leave them out.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].first >= 340 && a[i].first <= 343 && a[i].second == "0" && (i >= b.size() || b[i] != a[i]))
      a.erase(a.begin() + std::ptrdiff_t(i--));
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    if (i < a.size() && i < b.size() && a[i].first == b[i].first && sameValue(a[i].second, b[i].second)) continue;
    if (i < a.size() && i < b.size() && isUnfilledBackground(a, i) && b[i] == std::make_pair(63, std::string("257")))
      continue;
    // The index before a true colour is derived from it, and programs
    // differ in the index they give.
    if (i + 1 < a.size() && i + 1 < b.size() && a[i].first == 62 && b[i].first == 62 && a[i + 1].first == 420 &&
        b[i + 1] == a[i + 1])
      continue;
    auto show = [&](const Groups& g) {
      return i < g.size() ? std::to_string(g[i].first) + "=" + g[i].second : std::string("(end)");
    };
    std::string ctx;
    if (std::getenv("ZA_STYLE_DEBUG"))
      for (std::size_t k = i > 4 ? i - 4 : 0; k < i + 8; ++k) {
        auto at = [&](const Groups& g) { return k < g.size() ? std::to_string(g[k].first) + "=" + g[k].second : std::string("-"); };
        ctx += "\n   " + at(a) + "   |   " + at(b);
      }
    return "group " + std::to_string(i) + ": " + show(a) + " read, " + show(b) + " written" + ctx;
  }
  return std::string();
}

bool isOwnClass(const ZaDbObject* object, const std::string& type) {
  if (type == "VISUALSTYLE") return ZaDbVisualStyle::cast(object) != nullptr;
  if (type == "MATERIAL") return ZaDbMaterial::cast(object) != nullptr;
  if (type == "MLINESTYLE") return ZaDbMlineStyle::cast(object) != nullptr;
  if (type == "MLEADERSTYLE") return ZaDbMLeaderStyle::cast(object) != nullptr;
  if (type == "TABLESTYLE") return ZaDbTableStyle::cast(object) != nullptr;
  return ZaDbSun::cast(object) != nullptr;
}

}  // namespace zatest_ZaDxfStyleRecordsCorpusTest
namespace zatest_ZaDxfStyleRecordsCorpusTest {

TEST(ZaDxfStyleRecordsCorpus, ReadByTheirClassesAndWrittenBackEqual) {
  StyleRecordsRuntime rt;
  const std::set<std::string> types = {"VISUALSTYLE", "MATERIAL", "SUN", "MLINESTYLE", "MLEADERSTYLE", "TABLESTYLE"};
  int compared = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->path().extension() != ".dxf" && it->path().extension() != ".DXF") continue;
    SCOPED_TRACE(it->path().string());
    const std::string text = fileText(it->path());
    std::map<std::string, std::string> typeOf;
    const std::map<std::string, Groups> read = recordsOf(text, types, &typeOf);
    if (read.empty()) continue;
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), text);
    for (const auto& [handle, type] : typeOf) {
      const ZaDbHandle h{ZaString(handle.c_str())};
      ZaSmartPtr<ZaDbObject> object;
      ASSERT_EQ(db->getZaDbObjectId(h).openObject(object, ZaDb::kForRead), eOk) << handle;
      EXPECT_TRUE(isOwnClass(object.get(), type)) << type << " " << handle;
    }
    const std::map<std::string, Groups> written = recordsOf(writeBack(db.get(), *loader, ZaDb::kDxf), types);
    for (const auto& [handle, groups] : read) {
      auto found = written.find(handle);
      if (found == written.end()) {
        ADD_FAILURE() << typeOf[handle] << " " << handle << " not written";
        continue;
      }
      EXPECT_EQ(firstDifference(groups, found->second), "") << typeOf[handle] << " " << handle;
      ++compared;
    }
  }
  if (compared == 0) GTEST_SKIP() << "no visual styles, materials or suns in " ZA_CORPUS_DIR;
}

}  // namespace zatest_ZaDxfStyleRecordsCorpusTest
