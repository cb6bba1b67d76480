// Proxy objects and entities of the corpus drawings: read as proxies,
// written back with the same items, and (entities) drawn from their
// stored graphics.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbHostAppServices.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/proxy/ZaProxyDxfFiler.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "dwgio/proxy/ZaProxyClass.h"

namespace zatest_ZaDbProxyEntityTest {

// Holds the proxy object and proxy entity classes on top of the classes of the base runtime. The
// tests below create it ahead of their databases and entities, and since locals are destroyed in
// reverse order, it outlives them.
struct ProxyRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaDbProxyObject> proxyObject;
  ScopedRxClass<ZaDbProxyEntity> proxyEntity;
};

// A path that cannot be opened gives an empty string, because nothing is inserted from the
// unopened stream; callers take that as "drawing absent". Binary mode keeps carriage returns,
// which the parsers below trim off.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

/// The items (code and value lines, trimmed) of every proxy record, by
/// handle.
std::map<std::string, std::vector<std::string>> proxyRecords(const std::string& text) {
  // A record is stored only when the next group 0 arrives, so the text has to end with a group 0
  // item, as the EOF item of a DXF file does. Should a handle come twice, the later record
  // replaces the earlier one.
  std::map<std::string, std::vector<std::string>> records;
  std::istringstream in(text);
  std::string code, value, handle;
  std::vector<std::string> items;
  bool inProxy = false;
  // On an empty string find_first_not_of gives npos, and substr(npos) would throw; std::min clamps
  // it to the size, so a blank line comes back as an empty string. "  0\r" becomes "0".
  auto trim = [](std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s.substr(std::min(s.find_first_not_of(' '), s.size()));
  };
  // Two lines make one item. Reading them in one condition keeps codes and values in step and ends
  // the loop on a code that has no value line.
  while (std::getline(in, code) && std::getline(in, value)) {
    code = trim(code), value = trim(value);
    // Order matters here: the finished record is stored under the handle still in effect, then the
    // flag and the item list start afresh, and only after that is the group 0 item itself added.
    // Each stored list therefore begins with its own record name, such as "0 ACAD_PROXY_OBJECT".
    if (code == "0") {
      if (inProxy) records[handle] = items;
      inProxy = value == "ACAD_PROXY_ENTITY" || value == "ACAD_PROXY_OBJECT";
      items.clear();
    }
    if (code == "5") handle = value;
    if (inProxy) items.push_back(code + " " + value);
  }
  return records;
}

}  // namespace zatest_ZaDbProxyEntityTest
namespace zatest_ZaDbProxyEntityTest {

TEST(ZaDbProxyCorpus, ProxyRecordsReadAsProxiesAndWriteBackUnchanged) {
  const std::filesystem::path dir = std::filesystem::path(ZA_CORPUS_DIR) / "dwg";
  const char* files[] = {"r14/Leader.dxf", "2018/Constraints.dxf", "example_r13.dxf"};
  ProxyRuntime rt;
  int checked = 0;
  for (const char* name : files) {
    SCOPED_TRACE(name);
    const std::string original = fileBytes(dir / name);
    // A corpus drawing that is missing is passed over without failing; only when all of them are
    // missing does the test end as skipped.
    if (original.empty()) continue;
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), original);
    const auto before = proxyRecords(original);
    ASSERT_FALSE(before.empty());
    for (const auto& [handle, items] : before) {
      SCOPED_TRACE(handle);
      // DXF writes handles as hexadecimal text, hence base 16: "732" is looked up as 0x732.
      ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(std::stoull(handle, nullptr, 16)), false);
      ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead);
      ASSERT_TRUE(object);
      EXPECT_TRUE(ZaDbProxyEntity::cast(object.get()) || ZaDbProxyObject::cast(object.get()))
          << (const char*)object->isA()->name();
    }
    // Both sides go through the same parser, so line ends and padding around codes and values
    // cannot cause a difference, while the order and number of items in a record can. Proxy
    // records found only in the written text are not looked at.
    const auto after = proxyRecords(writeBack(db.get(), *loader, ZaDb::kDxf));
    for (const auto& [handle, items] : before) {
      SCOPED_TRACE(handle);
      ASSERT_TRUE(after.count(handle));
      EXPECT_EQ(after.at(handle), items);
      ++checked;
    }
  }
  if (checked == 0) GTEST_SKIP() << "no proxy drawings in " << dir;
}

TEST(ZaDbProxyCorpus, ProxyEntityDrawsItsGraphics) {
  const std::string original = fileBytes(std::filesystem::path(ZA_CORPUS_DIR) / "dwg" / "r14" / "Leader.dxf");
  if (original.empty()) GTEST_SKIP() << "no Leader.dxf in the corpus";
  ProxyRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), original);
  // The handle is that of one particular proxy in Leader.dxf; the expected shapes and the
  // reference count below belong to this entity and change with the drawing.
  ZaSmartPtr<ZaDbProxyEntity> proxy =
      ZaDbProxyEntity::cast(db->getZaDbObjectId(ZaDbHandle(0x732), false).openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(proxy);
  GiDrawRecorder rec;
  rec.drawTop(proxy.get());
  std::string shapes;
  // Each line is cut before its " {" part, so only the shape and its coordinates are compared.
  // Without such a part find gives npos and the whole line stays.
  for (const std::string& l : rec.geometryLines()) shapes += l.substr(0, l.find(" {")) + "\n";
  // Decoded once from the file's bytes with python3's struct module.
  EXPECT_EQ(shapes,
            "text (16.7609,14.4531,0) \"LEADER\"\n"
            "polygon (20.2001,13.8293,0) (20.3582,13.738,0) (20.1791,13.7731,0)\n"
            "polyline (20.1896,13.8012,0) (18.2104,14.5431,0)\n"
            "polyline (18.2104,14.5431,0) (17.8504,14.5431,0)\n");
  ZaArray<ZaDbObjectId> refs;
  proxy->getReferences(refs);
  EXPECT_EQ(refs.length(), 6);

  // The proxy display mode is set on the host services, not on the entity, so the same proxy is
  // drawn again under each mode, each time into a fresh recorder. With another kind of host the
  // rest of the test is left out.
  auto* host = dynamic_cast<ZaDbHostAppServices*>(db->appServices());
  if (!host) return;
  host->setPROXYSHOW(ZaDb::kProxyNotShow);
  GiDrawRecorder hidden;
  hidden.drawTop(proxy.get());
  EXPECT_TRUE(hidden.geometryLines().empty());

  // As a box: the original class name, then the flat extents rectangle.
  host->setPROXYSHOW(ZaDb::kProxyBoundingBox);
  GiDrawRecorder boxed;
  boxed.drawTop(proxy.get());
  // The boxed drawing is already recorded at this point, so the mode can go back to full display
  // before the extents are asked for.
  host->setPROXYSHOW(ZaDb::kProxyShow);
  ZaGeExtents3d extents;
  ASSERT_EQ(proxy->getGeomExtents(extents), eOk);
  const std::vector<std::string> lines = boxed.geometryLines();
  ASSERT_EQ(lines.size(), 2u);
  std::string name;
  const ZaString wide = proxy->originalClassName();
  // The cast keeps one char per wide character, which is enough for a class name in plain ASCII.
  for (const wchar_t* c = static_cast<const wchar_t*>(wide); *c; ++c) name += char(*c);
  EXPECT_FALSE(name.empty());
  // rfind with position 0 can match only at the start of the string, so this is a prefix test.
  EXPECT_EQ(lines[0].rfind("text", 0), 0u);
  EXPECT_NE(lines[0].find(name), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind("polyline", 0), 0u);
  // One opening parenthesis is printed per point. Five points make a closed rectangle: four
  // corners and the first one again.
  EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), '('), 5);
}


TEST(ZaProxyClassRecord, KindsDefaultsAndCreation) {
  ProxyRuntime rt;
  ScopedRxClass<ZaProxyClass> classRecord;
  ZaSmartPtr<ZaProxyClass> record = ZaProxyClass::createObject();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->getItemClassId(), 499);
  EXPECT_EQ(record->numObjects(), 1u);
  EXPECT_TRUE(record->wasAProxy());
  // The item class id alone decides the kind: 498 makes the record describe an entity, while 499
  // and 500 make it describe a plain object. isDerivedFrom has to follow at once, without the
  // record being made anew.
  for (const auto& [id, entity] : {std::pair{498, true}, std::pair{499, false}, std::pair{500, false}}) {
    SCOPED_TRACE(id);
    record->setItemClassId(id);
    EXPECT_EQ(record->isAnEntity(), entity);
    EXPECT_EQ(record->isDerivedFrom(ZaDbEntity::desc()), entity);
    EXPECT_TRUE(record->isDerivedFrom(ZaDbObject::desc()));
  }

  record->setName(L"AcDbMissingThing");
  record->setItemClassId(498);
  // For a class that is known by name only, create() returns a proxy, and that proxy points back
  // to the very record it was made from.
  ZaSmartPtr<ZaDbProxyEntity> proxy = ZaDbProxyEntity::cast(record->create().get());
  ASSERT_TRUE(proxy);
  EXPECT_EQ(proxy->proxyStuff().m_pClass.get(), record.get());
  record->setItemClassId(499);
  EXPECT_TRUE(ZaDbProxyObject::cast(record->create().get()));

  // Copying from a registered class turns the same record into a description of that class, so
  // create() now gives a real line instead of a proxy. A source that is no class, such as the
  // proxy entity below, makes copyFrom throw.
  record->copyFrom(ZaDbLine::desc());
  EXPECT_EQ(record->name(), ZaString(L"AcDbLine"));
  EXPECT_EQ(record->dxfName(), ZaString(L"LINE"));
  EXPECT_TRUE(record->isAnEntity());
  EXPECT_TRUE(ZaDbLine::cast(record->create().get()));
  EXPECT_THROW(record->copyFrom(proxy.get()), ZaError);
}

/// The items of DXF text as "code value" lines, blanks trimmed.
std::vector<std::string> itemsOf(const std::string& text) {
  std::vector<std::string> items;
  std::istringstream in(text);
  std::string code, value;
  auto trim = [](std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s.substr(std::min(s.find_first_not_of(' '), s.size()));
  };
  while (std::getline(in, code) && std::getline(in, value)) items.push_back(trim(code) + " " + trim(value));
  return items;
}

TEST(ZaDbProxyFiling, WrittenGroupsPerVersion) {
  ProxyRuntime rt;
  struct Row {
    ZaDb::DwgVersion version;
    std::vector<std::string> head;  // after marker, 90 and 91
  };
  // The data version 23 and maintenance version 19 set below are left out for R14, packed into one
  // group 95 for 1015 as 19 * 65536 + 23 = 1245207, and written as separate groups 71 and 97 for
  // 1032.
  const Row rows[] = {{ZaDb::kDHL_1014, {}},
                      {ZaDb::kDHL_1015, {"95 1245207", "70 0"}},
                      {ZaDb::kDHL_1032, {"71 23", "97 19", "70 0"}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.version));
    DxfWriterFixture w(row.version);
    ZaSmartPtr<ZaDbProxyEntity> proxy = ZaDbProxyEntity::createObject();
    ZaProxyStuff& stuff = proxy->proxyStuff();
    stuff.m_classNumber = 500;
    stuff.m_dataVersion = 23;
    stuff.m_maintVersion = 19;
    stuff.m_dataBits = {0xAB};
    stuff.m_dataBitCount = 8;
    stuff.dxfOutFields(w.filer.get());
    std::vector<std::string> expected = {"100 AcDbProxyEntity", "90 498", "91 500"};
    expected.insert(expected.end(), row.head.begin(), row.head.end());
    // No graphics: an empty stream; no references: no group 94.
    const bool wide = row.version > ZaDb::kDHL_1021;
    // The two sizes count in different units: this 8 is the bytes of the graphics stream, sixteen
    // hex digits, whereas the 8 after it is m_dataBitCount, the bits of the single byte AB.
    // Versions after 1021 use groups 160 and 161 in place of 92 and 93.
    expected.push_back(wide ? "160 8" : "92 8");
    expected.push_back("310 0800000000000000");
    expected.push_back(wide ? "161 8" : "93 8");
    expected.push_back("310 AB");
    EXPECT_EQ(itemsOf(w.bytes()), expected);
  }
}

TEST(ZaDbProxyFiling, DxfItemsKeptInBitsAreWrittenToDxf) {
  ProxyRuntime rt;
  DxfWriterFixture w(ZaDb::kDHL_1015);
  ZaSmartPtr<ZaDbProxyObject> proxy = ZaDbProxyObject::createObject();
  ZaProxyStuff& stuff = proxy->proxyStuff();
  stuff.m_classNumber = 500;
  stuff.m_dataVersion = 27;
  stuff.m_bDxfFormat = true;
  {
    // Data in DXF form as a DWG file carries it: items in the bits.
    ZaStaticRxObject<ZaProxy2OrigDxfFiler> store;
    // The filer writes into the bits of the stuff it is opened on. It is closed, and its scope
    // left, before dxfOutFields reads those bits.
    store.openW(w.db.get(), &stuff);
    store.wrString(1, L"hello");
    store.wrInt16(70, 3);
    store.wrDouble(40, 2.5);
    store.close();
  }
  stuff.dxfOutFields(w.filer.get());
  std::vector<std::string> items = itemsOf(w.bytes());
  ASSERT_GE(items.size(), 3u);
  // The stored items come last, in the order they were put in, each under its own group code
  // rather than as 310 hex data. The size check above keeps end() - 3 within the vector.
  EXPECT_EQ(std::vector<std::string>(items.end() - 3, items.end()),
            (std::vector<std::string>{"1 hello", "70 3", "40 2.5"}));
  // This group 70 carries m_bDxfFormat, and is 0 in the test above, where the flag is left unset.
  // The stored item "70 3" cannot be mistaken for it.
  EXPECT_NE(std::find(items.begin(), items.end(), "70 1"), items.end());
}

// Keeps the reported rows for comparison. Overriding one printError hides the other overloads of
// the base, and the using declaration brings them back. The override does not call the base, so
// the error and fix counts checked later do not come from here.
class RecordingAudit : public ZaAuditInfo {
 public:
  using ZaAuditInfo::printError;
  void printError(const ZaString& name, const ZaString& value, const ZaString& validation,
                  const ZaString& defaultValue) override {
    rows.push_back({name, value, validation, defaultValue});
  }
  std::vector<std::vector<ZaString>> rows;
};

TEST(ZaDbProxyFiling, UnlistedClassNumberIsReportedWhenRecovering) {
  ProxyRuntime rt;
  for (bool recovering : {false, true}) {
    SCOPED_TRACE(recovering);
    // The class number is followed by a group 0, which ends the fields. No class is listed under
    // 777, so the lookup finds nothing and m_pClass stays null.
    DxfReader r(" 91\n777\n  0\nENDSEC\n", ZaDb::kDHL_1015);
    RecordingAudit audit;
    if (recovering) r.loader->setAuditInfo(&audit);
    ZaSmartPtr<ZaDbProxyObject> proxy = ZaDbProxyObject::createObject();
    ZaProxyStuff& stuff = proxy->proxyStuff();
    stuff.dxfInFields(r.filer.get());
    // The number is kept for writing back either way.
    EXPECT_EQ(stuff.m_classNumber, 777);
    EXPECT_EQ(stuff.m_pClass.get(), nullptr);
    if (!recovering) {
      EXPECT_TRUE(audit.rows.empty());
      continue;
    }
    ASSERT_EQ(audit.rows.size(), 1u);
    EXPECT_EQ(audit.rows[0][1], ZaString(L"Proxy Class Id - 777"));
    EXPECT_EQ(audit.rows[0][2], ZaString(L"Invalid"));
    EXPECT_EQ(audit.rows[0][3], ZaString(L"Skip"));
    EXPECT_EQ(audit.numErrors(), 1);
    EXPECT_EQ(audit.numFixes(), 1);
  }
}

}  // namespace zatest_ZaDbProxyEntityTest
