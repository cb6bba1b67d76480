// Proxy data in DXF form read from DXF files: its items typed into DWG bits
// (texts decoded, angles in radians, handles resolved to ids), written into
// DWG files of every version and read back with the same items.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/proxy/ZaDbProxyEntityData.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbHelix.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "dwgio/proxy/ZaDbProxyWrappers.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/proxy/ZaProxyDxfFiler.h"

namespace zatest_ZaProxyDxfItemsDwgTest {
namespace fs = std::filesystem;

struct ItemsRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbProxyObject> proxyObject;
  ScopedRxClass<ZaDbProxyEntity> proxyEntity;
  ScopedRxClass<ZaDbProxyWrapperClasses> wrappers;
};

/// The items of DXF text as "code value" lines, blanks trimmed.
std::vector<std::string> itemLines(const std::string& text) {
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

/// The items a proxy writes to DXF after its format switch.
std::vector<std::string> storedItems(const ZaProxyStuff& stuff) {
  DxfWriterFixture w(ZaDb::kDHL_1032);
  stuff.dxfOutFields(w.filer.get());
  std::vector<std::string> items = itemLines(w.bytes());
  auto format = std::find(items.begin(), items.end(), "70 1");
  return format == items.end() ? items : std::vector<std::string>(format + 1, items.end());
}

/// Proxy data of every proxy object of `db`, by handle.
std::map<std::uint64_t, ZaSmartPtr<ZaDbObject>> proxiesOf(ZaDbDatabase* db) {
  std::map<std::uint64_t, ZaSmartPtr<ZaDbObject>> found;
  for (std::uint64_t h = 1; h < std::uint64_t(db->handseed()); ++h) {
    ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(h), false);
    ZaSmartPtr<ZaDbObject> object = id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(ZaDb::kForRead);
    if (zadbProxyStuffOf(object.get())) found[h] = object;
  }
  return found;
}
}  // namespace zatest_ZaProxyDxfItemsDwgTest
namespace zatest_ZaProxyDxfItemsDwgTest {

// Items of a DXF proxy record typed as their group codes say, from a
// joined-text file (R2000, drawing code page) and a separate-text one
// (R2007, UTF-8).
TEST(ZaProxyDxfItems, TypedFromTheirTextForm) {
  ItemsRuntime rt;
  struct Row {
    ZaDb::DwgVersion version;
    const char* text;
    const wchar_t* expected;
    bool apart;
  };
  const Row rows[] = {{ZaDb::kDHL_1015, "a^Jb", L"a\nb", false},
                      {ZaDb::kDHL_1021, "caf\xC3\xA9^Jb", L"caf\u00e9\nb", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.version));
    const std::string body = std::string(" 70\n1\n100\nZzThing\n  1\n") + row.text +
                             "\n 40\n2.5\n 10\n1\n 20\n2\n 30\n3\n 50\n90\n340\n1F\n 71\n-7\n  0\nENDSEC\n";
    DxfReader r(body, row.version);
    ZaSmartPtr<ZaDbProxyObject> proxy = ZaDbProxyObject::createObject();
    ZaProxyStuff& stuff = proxy->proxyStuff();
    ASSERT_EQ(stuff.dxfInFields(r.filer.get()), eOk);
    ASSERT_TRUE(stuff.m_bDxfFormat);
    EXPECT_EQ(stuff.m_stringBitCount != 0, row.apart);
    ASSERT_EQ(stuff.m_references.size(), 1u);
    EXPECT_EQ(stuff.m_references[0].kind, 1);
    EXPECT_EQ(std::uint64_t(stuff.m_references[0].id.getHandle()), 0x1Fu);

    ZaStaticRxObject<ZaProxy2OrigDxfFiler> items;
    items.openR(r.db.get(), &stuff);
    EXPECT_TRUE(items.atSubclassData(L"ZzThing"));
    EXPECT_EQ(items.nextItem(), 1);
    EXPECT_EQ(items.rdString(), ZaString(row.expected));
    EXPECT_EQ(items.nextItem(), 40);
    EXPECT_EQ(items.rdDouble(), 2.5);
    EXPECT_EQ(items.nextItem(), 10);
    ZaGePoint3d p;
    items.rdPoint3d(p);
    EXPECT_EQ(p, ZaGePoint3d(1, 2, 3));
    EXPECT_EQ(items.nextItem(), 50);
    EXPECT_NEAR(items.rdAngle(), std::acos(0.0), 1e-15);
    EXPECT_EQ(items.nextItem(), 340);
    EXPECT_EQ(items.rdObjectId(), stuff.m_references[0].id);
    EXPECT_EQ(items.nextItem(), 71);
    EXPECT_EQ(items.rdInt16(), -7);
    EXPECT_TRUE(items.atEndOfObject());
    items.close();
  }
}

// A record whose marker is not a proxy marker keeps every group left as
// data in DXF form.
TEST(ZaProxyDxfItems, UnknownMarkerKeepsTheRestAsItems) {
  ItemsRuntime rt;
  DxfReader r("100\nZzOther\n 90\n5\n  0\nENDSEC\n", ZaDb::kDHL_1015);
  ZaSmartPtr<ZaDbProxyObject> proxy = ZaDbProxyObject::createObject();
  proxy->proxyStuff().m_pClass = ZaDbObject::desc();
  ASSERT_EQ(proxy->dxfInFields(r.filer.get()), eOk);
  EXPECT_TRUE(proxy->proxyStuff().m_bDxfFormat);
  EXPECT_EQ(storedItems(proxy->proxyStuff()), (std::vector<std::string>{"100 ZzOther", "90 5"}));
}

// The corpus drawing whose proxies hold data in DXF form, saved as DWG of
// each version: every proxy loads with the items the DXF gave.
TEST(ZaProxyDxfItems, CorpusDxfItemsThroughEachDwgVersion) {
  ItemsRuntime rt;
  const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / "2018" / "Constraints.dxf";
  if (!fs::exists(path)) GTEST_SKIP() << "no " << path;
  DwgDrawing dxf(dwgFileBytes(path));
  std::map<std::uint64_t, std::vector<std::string>> expected;
  for (const auto& [handle, object] : proxiesOf(dxf.db.get())) {
    const ZaProxyStuff& stuff = *zadbProxyStuffOf(object.get());
    if (stuff.m_bDxfFormat) expected[handle] = storedItems(stuff);
  }
  ASSERT_FALSE(expected.empty());
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1015, ZaDb::kDHL_1800, ZaDb::kDHL_1021, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    std::vector<std::uint8_t> out;
    ASSERT_NO_THROW(zadwgSaveAs(dxf.db.get(), version, out));
    DwgDrawing again(std::string(out.begin(), out.end()));
    auto loaded = proxiesOf(again.db.get());
    for (const auto& [handle, items] : expected) {
      SCOPED_TRACE(handle);
      ASSERT_TRUE(loaded.count(handle));
      const ZaProxyStuff& stuff = *zadbProxyStuffOf(loaded[handle].get());
      EXPECT_TRUE(stuff.m_bDxfFormat);
      EXPECT_EQ(storedItems(stuff), items);
    }
  }
}

// Records of the wrapper and zombie classes and the kept transform of a
// proxy entity are read by their classes from DXF files.
TEST(ZaProxyDxfItems, WrapperZombieAndEntityDataRecordsReadByTheirClasses) {
  ItemsRuntime rt;
  ScopedRxClass<ZaDbProxyEntityData> entityData;
  std::string matrix;
  for (int code = 41; code <= 56; ++code) {
    const bool diagonal = code == 41 || code == 46 || code == 51 || code == 56;
    const char* value = code == 44 ? "7" : diagonal ? (code >= 50 ? "57.29577951308232" : "1") : "0";
    matrix += " " + std::to_string(code) + "\n" + value + "\n";
  }
  const std::string dxf = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
                          "  0\nSECTION\n  2\nOBJECTS\n"
                          "  0\nACAD_PROXY_ENTITY_DATA\n  5\n2A\n100\nAcDbProxyEntityData\n" + matrix +
                          "  0\nACAD_ZOMBIE_OBJECT\n  5\n2B\n100\nAcDbZombieObject\n 90\n499\n 91\n777\n 93\n8\n310\nAB\n"
                          "  0\nENDSEC\n  0\nEOF\n";
  DwgDrawing d(dxf);
  auto open = [&](std::uint64_t handle) {
    return d.db->getZaDbObjectId(ZaDbHandle(handle), false).openObject(ZaDb::kForRead);
  };
  ZaSmartPtr<ZaDbProxyEntityData> data = ZaDbProxyEntityData::cast(open(0x2A).get());
  ASSERT_TRUE(data);
  EXPECT_EQ(data->getMatrix(), ZaGeMatrix3d::translation(ZaGeVector3d(7, 0, 0)));
  ZaSmartPtr<ZaDbObject> zombie = open(0x2B);
  ZaProxyStuff* stuff = zadbProxyStuffOf(zombie.get());
  ASSERT_NE(stuff, nullptr);
  EXPECT_TRUE(stuff->m_bDxfZombie);
  EXPECT_EQ(stuff->m_classNumber, 777);
  EXPECT_EQ(stuff->m_dataBits, std::vector<std::uint8_t>{0xAB});
}

// A DWG load applies the transform kept for a former proxy to entities of
// class-list classes (a helix), not to those of fixed types (a line).
TEST(ZaProxyDxfItems, DwgLoadAppliesKeptTransformToClassListEntities) {
  ItemsRuntime rt;
  ScopedRxClass<ZaDbProxyEntityData> entityData;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  ZaSmartPtr<ZaDbHelix> helix(new ZaDbHelix, kZaRxObjAttach);
  helix->setBaseRadius(2.0);
  helix->setHeight(5.0);
  helix->setTurns(2.0);
  ASSERT_EQ(zaDbDwgClassMap()->dwgType(helix->isA()), 0);
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 0, 0)), kZaRxObjAttach);
  const ZaGePoint3d helixStart = helix->startPoint();
  std::vector<std::uint64_t> handles;
  {
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    for (ZaDbEntity* entity : {static_cast<ZaDbEntity*>(helix.get()), static_cast<ZaDbEntity*>(line.get())}) {
      handles.push_back(std::uint64_t(space->appendZaDbEntity(entity).getHandle()));
      entity->createExtensionDictionary();
      ZaSmartPtr<ZaDbDictionary> dict =
          ZaDbDictionary::cast(entity->extensionDictionary().openObject(ZaDb::kForWrite).get());
      ZaSmartPtr<ZaDbProxyEntityData> data = ZaDbProxyEntityData::createObject();
      data->setMatrix(ZaGeMatrix3d::translation(ZaGeVector3d(0, 10, 0)));
      db->addZaDbObject(data.get());
      dict->setAt(L"ACAD_PROXY_DATA", data.get());
    }
  }
  helix.release();
  line.release();
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1015, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    std::vector<std::uint8_t> out;
    ASSERT_NO_THROW(zadwgSaveAs(db.get(), version, out));
    DwgDrawing again(std::string(out.begin(), out.end()));
    auto open = [&](std::uint64_t handle) {
      return again.db->getZaDbObjectId(ZaDbHandle(handle), false).openObject(ZaDb::kForRead);
    };
    ZaSmartPtr<ZaDbHelix> moved = ZaDbHelix::cast(open(handles[0]).get());
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->startPoint().isEqualTo(helixStart + ZaGeVector3d(0, 10, 0)));
    EXPECT_TRUE(moved->extensionDictionary().isNull());
    ZaSmartPtr<ZaDbLine> keptLine = ZaDbLine::cast(open(handles[1]).get());
    ASSERT_TRUE(keptLine);
    EXPECT_EQ(keptLine->endPoint(), ZaGePoint3d(4, 0, 0));
    EXPECT_FALSE(keptLine->extensionDictionary().isNull());
  }
}

}  // namespace zatest_ZaProxyDxfItemsDwgTest
