// Visual styles, materials, suns, multiline, multileader and table styles of the corpus DWG drawings: every such
// record is read by its own class (none stays a stand-in), and a save in
// the drawing's own version reads back with the same data for each of
// them. R13 and R14 saves keep the visual styles' keys, so that the read
// back holds the 24 default styles once. Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <sstream>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "StyleRecordsTestSupport.h"
#include "dwgio/dxf/ZaDbResBufFiler.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"

namespace zatest_ZaDwgStyleRecordsCorpusTest {

struct StyleDwgRuntime : DwgLoaderRuntime<DxfEntityRuntime>, StyleRecordClasses {
  ScopedRxClass<ZaBagFiler> bagFiler;
};

bool isStyleRecord(const ZaString& dxfName) {
  return dxfName == L"VISUALSTYLE" || dxfName == L"MATERIAL" || dxfName == L"SUN" || dxfName == L"MLINESTYLE" ||
         dxfName == L"MLEADERSTYLE" || dxfName == L"TABLESTYLE";
}

/// The object's DXF groups as text, one "code=value" per item.
std::string groupsOf(ZaDbObject* object, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaBagFiler> filer = ZaBagFiler::createObject();
  filer->init(object->database(), version, ZaResBuf::newRb(-1));
  object->dxfOutFields(filer.get());
  std::ostringstream out;
  for (ZaSmartPtr<ZaResBuf> rb = filer->getResBuf(); rb; rb = rb->next()) {
    out << rb->restype() << "=";
    switch (ZaDxfCode::_getType(rb->restype())) {
      case ZaDxfCode::kKindReal:
      case ZaDxfCode::kKindAngle: out << rb->getDouble(); break;
      case ZaDxfCode::kKindInt8: out << int(rb->getInt8()); break;
      case ZaDxfCode::kKindInt16: out << rb->getInt16(); break;
      case ZaDxfCode::kKindInt32: out << rb->getInt32(); break;
      case ZaDxfCode::kKindBool: out << rb->getBool(); break;
      case ZaDxfCode::kKindName:
      case ZaDxfCode::kKindString: out << static_cast<const char*>(ZaString(rb->getString())); break;
      default: break;
    }
    out << "\n";
  }
  return out.str();
}

/// The groups of every visual style, material and sun by handle; records
/// of those names that stayed stand-ins are listed in `standIns`.
std::map<std::uint64_t, std::string> styleRecords(const DwgDrawing& dwg, std::vector<std::string>& standIns) {
  std::map<std::uint64_t, std::string> out;
  const ZaDb::DwgVersion version = dwg.loader()->getDwgVer(nullptr);
  for (const auto& [handle, offset] : dwg.loader()->objectMap()) {
    ZaSmartPtr<ZaDbObject> object;
    if (dwg.db->getZaDbObjectId(ZaDbHandle(handle)).openObject(object, ZaDb::kForRead) != eOk) continue;
    if (auto standIn = dynamic_cast<ZaDbDwgStandIn*>(object.get())) {
      if (isStyleRecord(standIn->dxfName())) standIns.push_back(static_cast<const char*>(standIn->dxfName()));
      continue;
    }
    if (ZaDbVisualStyle::cast(object.get()) || ZaDbMaterial::cast(object.get()) || ZaDbSun::cast(object.get()) ||
        ZaDbMlineStyle::cast(object.get()) || ZaDbMLeaderStyle::cast(object.get()) ||
        ZaDbTableStyle::cast(object.get()))
      out[handle] = groupsOf(object.get(), version);
  }
  return out;
}

}  // namespace zatest_ZaDwgStyleRecordsCorpusTest
namespace zatest_ZaDwgStyleRecordsCorpusTest {

TEST(ZaDwgStyleRecordsCorpus, ReadByTheirClassesAndSavedBackEqual) {
  StyleDwgRuntime rt;
  std::vector<std::string> files =
      dwgCorpusFiles(ZA_CORPUS_DIR, [](const std::string& head) { return head.rfind("AC10", 0) == 0; });
  int compared = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    try {
      DwgDrawing first(dwgFileBytes(path));
      if (!first.loader()) continue;
      std::vector<std::string> standIns;
      const std::map<std::uint64_t, std::string> before = styleRecords(first, standIns);
      EXPECT_TRUE(standIns.empty()) << standIns.size() << " stand-ins, the first a " << standIns.front();
      // R13 and R14 drawings are read, not written.
      if (before.empty() || first.loader()->getDwgVer(nullptr) < ZaDb::kDHL_1015) continue;
      std::vector<std::uint8_t> written;
      zadwgSaveAs(first.db.get(), first.loader()->getDwgVer(nullptr), written, first.loader(), 0x5EED);
      DwgDrawing second(std::string(written.begin(), written.end()));
      ASSERT_TRUE(second.loader());
      std::vector<std::string> none;
      const std::map<std::uint64_t, std::string> after = styleRecords(second, none);
      for (const auto& [handle, groups] : before) {
        auto found = after.find(handle);
        ASSERT_TRUE(found != after.end()) << std::hex << handle << " not saved";
        EXPECT_EQ(found->second, groups) << std::hex << handle;
        ++compared;
      }
    } catch (const ZaError& e) {
      ADD_FAILURE() << "error " << int(e.code());
    }
  }
  if (compared == 0) GTEST_SKIP() << "no visual styles, materials or suns in DWG files of " ZA_CORPUS_DIR;
  std::cout << compared << " records saved and read back\n";
}

/// The default visual styles' names, which are their keys.
const std::set<std::string> kDefaultStyles = {
    "Flat",        "FlatWithEdges", "Gouraud",   "GouraudWithEdges", "2dWireframe",    "Wireframe",
    "Hidden",      "Basic",         "Realistic", "Conceptual",       "Dim",            "Brighten",
    "Thicken",     "Linepattern",   "Facepattern", "ColorChange",    "JitterOff",      "OverhangOff",
    "EdgeColorOff", "Shades of Gray", "Sketchy", "X-Ray",            "Shaded with edges", "Shaded"};

std::vector<std::string> visualStyleKeys(ZaDbDatabase* db) {
  std::vector<std::string> keys;
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(db->getVisualStyleDictionaryId(false).openObject(ZaDb::kForRead).get());
  if (!dict) return keys;
  for (auto it = dict->newIterator(); !it->done(); it->next()) keys.push_back(static_cast<const char*>(it->name()));
  std::sort(keys.begin(), keys.end());
  return keys;
}

TEST(ZaDwgStyleRecordsCorpus, R13AndR14SavesKeepVisualStyleKeys) {
  const std::string path = std::string(ZA_CORPUS_DIR) + "/dwg/example_2018.dwg";
  if (dwgFileBytes(path).empty()) GTEST_SKIP() << "no drawing at " << path;
  StyleDwgRuntime rt;
  DwgDrawing first(dwgFileBytes(path));
  ASSERT_TRUE(first.loader());
  const std::vector<std::string> want(kDefaultStyles.begin(), kDefaultStyles.end());
  ASSERT_EQ(visualStyleKeys(first.db.get()), want);
  for (ZaDb::DwgVersion v : {ZaDb::kDHL_1014, ZaDb::kDHL_1012}) {
    SCOPED_TRACE(int(v));
    std::vector<std::uint8_t> written;
    zadwgSaveAs(first.db.get(), v, written, first.loader(), 0x5EED);
    DwgDrawing back(std::string(written.begin(), written.end()));
    ASSERT_TRUE(back.loader());
    EXPECT_EQ(visualStyleKeys(back.db.get()), want);
  }
}

}  // namespace zatest_ZaDwgStyleRecordsCorpusTest
