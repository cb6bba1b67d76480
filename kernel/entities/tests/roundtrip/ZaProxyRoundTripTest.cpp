// Proxies of later data through R13 and R14 files: saved as wrappers that
// carry their class and data version in extended data, they read back as
// the proxies they were; later files keep them as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/filing/ZaDbClassList.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/proxy/ZaDbProxyWrappers.h"
#include "dwgio/dwg/r12/ZaDwgR12Loader.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "runtime/io/ZaMemoryStream.h"
#include "dwgio/proxy/ZaProxyClass.h"
#include "database/object/ZaResBuf.h"

namespace zatest_ZaProxyRoundTripTest {

struct RoundTripRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDwgR12Loader> r12;
  ScopedRxClass<ZaDbBlockBegin> begin;
  ScopedRxClass<ZaDbBlockEnd> end;
  ScopedRxClass<ZaDbProxyObject> proxyObject;
  ScopedRxClass<ZaDbProxyEntity> proxyEntity;
  ScopedRxClass<ZaProxyClass> proxyClass;
  ScopedRxClass<ZaDbProxyWrapperClasses> wrappers;
};

const std::vector<std::uint8_t> kData = {0xAB, 0xCD, 0xE0};

void fill(ZaProxyStuff& stuff, ZaRxClass* cls) {
  stuff.m_pClass = cls;
  stuff.m_dataVersion = ZaDb::kDHL_1015;
  stuff.m_maintVersion = 6;
  stuff.m_dataBits = kData;
  stuff.m_dataBitCount = 19;
}

ZaSmartPtr<ZaProxyClass> customClass(const wchar_t* name, const wchar_t* dxfName, std::int32_t item) {
  ZaSmartPtr<ZaProxyClass> cls = ZaProxyClass::createObject();
  cls->setName(name);
  cls->setDxfName(dxfName);
  cls->setAppName(L"ZzApplication");
  cls->setItemClassId(item);
  return cls;
}

/// A new drawing with a proxy object under "ZZ_THING" of the named-objects
/// dictionary and a proxy entity in model space, both of R2000 data of
/// custom classes; their handles.
ZaSmartPtr<ZaDbDatabase> drawingWithProxies(std::uint64_t& object, std::uint64_t& entity) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  ZaSmartPtr<ZaProxyClass> thing = customClass(L"ZzThing", L"ZZTHING", 499);
  ZaSmartPtr<ZaProxyClass> shape = customClass(L"ZzShape", L"ZZSHAPE", 498);
  zaDbAppendClass(db.get(), thing.get(), false);
  zaDbAppendClass(db.get(), shape.get(), false);
  {
    ZaSmartPtr<ZaDbProxyObject> proxy = ZaDbProxyObject::createObject();
    fill(proxy->proxyStuff(), thing.get());
    ZaSmartPtr<ZaDbDictionary> nod =
        ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(ZaDb::kForWrite).get());
    db->addZaDbObject(proxy.get(), nod->objectId());
    nod->setAt(L"ZZ_THING", proxy.get());
    object = std::uint64_t(proxy->objectId().getHandle());
  }
  {
    ZaSmartPtr<ZaDbProxyEntity> proxy = ZaDbProxyEntity::createObject();
    fill(proxy->proxyStuff(), shape.get());
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    entity = std::uint64_t(space->appendZaDbEntity(proxy.get()).getHandle());
  }
  return db;
}

std::string proxySavedAs(ZaDbDatabase* db, ZaDb::SaveType type, ZaDb::DwgVersion version) {
  if (type == ZaDb::kDwg) {
    std::vector<std::uint8_t> out;
    zadwgSaveAs(db, version, out);
    return std::string(out.begin(), out.end());
  }
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, ZaDbDxfContents(), out.get(), type, version, 16);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

/// The proxy data of the object of `handle`; null when it is no proxy.
const ZaProxyStuff* proxyOf(ZaDbDatabase* db, std::uint64_t handle) {
  ZaDbStub* stub = db->getZaDbObjectId(ZaDbHandle(handle));
  ZaRxObject* object = stub ? stub->getObject() : nullptr;
  if (auto* entity = dynamic_cast<ZaDbProxyEntity*>(object)) return &entity->proxyStuff();
  if (auto* plain = dynamic_cast<ZaDbProxyObject*>(object)) return &plain->proxyStuff();
  return nullptr;
}

/// Whether the object keeps the round-trip items in its extended data.
bool keepsRoundTripItems(ZaDbDatabase* db, std::uint64_t handle) {
  ZaSmartPtr<ZaDbObject> object = db->getZaDbObjectId(ZaDbHandle(handle)).openObject();
  for (ZaSmartPtr<ZaResBuf> rb = object ? object->xData() : ZaSmartPtr<ZaResBuf>(); rb; rb = rb->next())
    if (rb->restype() == 1000 && rb->getString() == ZaDbFileLiterals::ProxyRoundTrip::kSection) return true;
  return false;
}

struct ProxyTarget {
  const char* name;
  ZaDb::SaveType type;
  ZaDb::DwgVersion version;
};

}  // namespace zatest_ZaProxyRoundTripTest
namespace zatest_ZaProxyRoundTripTest {

// R13 and R14 DXF files have no proxies of R2000 data: the proxies go as
// wrappers and come back with their class, data version and data, their
// round-trip items gone. R2000 DXF and DWG keep them as they are (the DWG
// file as records of their own class). The
// drawing saved is left as it was, its class list included.
TEST(ProxyRoundTrip, OlderFilesKeepLaterProxies) {
  RoundTripRuntime rt;
  std::uint64_t objectHandle = 0, entityHandle = 0;
  ZaSmartPtr<ZaDbDatabase> db = drawingWithProxies(objectHandle, entityHandle);
  const std::uint32_t classes = ZaDbDatabaseImpl::getImpl(db.get())->classList().numEntries();
  const ProxyTarget targets[] = {{"R13 DXF", ZaDb::kDxf, ZaDb::kDHL_1012},
                            {"R14 DXF", ZaDb::kDxf, ZaDb::kDHL_1014},
                            {"R14 binary DXF", ZaDb::kDxb, ZaDb::kDHL_1014},
                            {"R2000 DXF", ZaDb::kDxf, ZaDb::kDHL_1015},
                            {"R2000 DWG", ZaDb::kDwg, ZaDb::kDHL_1015}};
  for (const ProxyTarget& target : targets) {
    SCOPED_TRACE(target.name);
    const std::string bytes = proxySavedAs(db.get(), target.type, target.version);
    EXPECT_EQ(ZaDbDatabaseImpl::getImpl(db.get())->classList().numEntries(), classes);
    const ZaProxyStuff* before = proxyOf(db.get(), objectHandle);
    ASSERT_TRUE(before);
    EXPECT_FALSE(before->m_bWrapper);
    EXPECT_FALSE(keepsRoundTripItems(db.get(), objectHandle));
    const bool wrapped = target.version <= ZaDb::kDHL_1014;
    EXPECT_EQ(bytes.find("AcadProxyRoundTripData") != std::string::npos, wrapped);
    DwgDrawing again(bytes);
    for (std::uint64_t handle : {objectHandle, entityHandle}) {
      SCOPED_TRACE(handle);
      const ZaProxyStuff* read = proxyOf(again.db.get(), handle);
      ASSERT_TRUE(read);
      ASSERT_TRUE(read->m_pClass.get());
      EXPECT_EQ(std::string((const char*)read->m_pClass->name()), handle == objectHandle ? "ZzThing" : "ZzShape");
      EXPECT_FALSE(read->m_bWrapper);
      EXPECT_FALSE(read->m_bDxfFormat);
      EXPECT_EQ(read->m_dataVersion, ZaDb::kDHL_1015);
      // An R2000 DWG file holds R2000 data as records of their own class,
      // which take the file's maintenance release.
      if (target.type != ZaDb::kDwg) {
        EXPECT_EQ(read->m_maintVersion, 6);
      }
      EXPECT_EQ(read->m_dataBitCount, 19u);
      EXPECT_EQ(read->m_dataBits, kData);
      EXPECT_FALSE(keepsRoundTripItems(again.db.get(), handle));
    }
  }
}

// Round-trip items from a file that are cut short, of other group codes or
// name a class the drawing does not list leave the wrapper as it was read.
TEST(ProxyRoundTrip, DamagedItemsLeaveTheWrapper) {
  RoundTripRuntime rt;
  std::uint64_t objectHandle = 0, entityHandle = 0;
  ZaSmartPtr<ZaDbDatabase> db = drawingWithProxies(objectHandle, entityHandle);
  db->addRegApp(ZaDbFileLiterals::kRegAppAcad);
  struct Row {
    const char* name;
    std::vector<int> codes;
    std::int32_t classNumber;
  };
  const Row rows[] = {{"section alone", {1000}, 500},
                      {"cut after the class", {1000, 1071}, 500},
                      {"version of another code", {1000, 1071, 1070, 1070}, 500},
                      {"class not listed", {1000, 1071, 1071, 1070}, 777},
                      {"class below the list", {1000, 1071, 1071, 1070}, 12}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbProxyObject> proxy =
        ZaDbProxyObject::cast(db->getZaDbObjectId(ZaDbHandle(objectHandle)).openObject(ZaDb::kForWrite).get());
    ASSERT_TRUE(proxy);
    proxy->proxyStuff().setWrapperClass();
    ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
    head->setString(ZaDbFileLiterals::kRegAppAcad);
    ZaSmartPtr<ZaResBuf> last = head;
    for (int code : row.codes) {
      last = last->setNext(ZaResBuf::newRb(code).get());
      if (code == 1000) last->setString(ZaDbFileLiterals::ProxyRoundTrip::kSection);
      if (code == 1071) last->setInt32(row.classNumber);
      if (code == 1070) last->setInt16(0);
    }
    proxy->setXData(head.get());
    proxy->proxyStuff().composeForLoad(proxy.get(), ZaDb::kDxf, ZaDb::kDHL_1014);
    EXPECT_TRUE(proxy->proxyStuff().m_bWrapper);
    EXPECT_TRUE(keepsRoundTripItems(db.get(), objectHandle));
  }
}

const ZaDwgClassRecord* classRecordNamed(const std::vector<ZaDwgClassRecord>& records, const wchar_t* name) {
  for (const ZaDwgClassRecord& r : records)
    if (r.className == ZaString(name)) return &r;
  return nullptr;
}

// Catches R2004 class records that drop the object count, the class
// version or the maintenance release, a proxy class written as read after
// its class was registered, and "was a proxy" taken from the file instead
// of from the classes registered now. The count is the proxy's (1 for
// registered classes); a proxy of a registered class is written with that
// class's names and flags.
TEST(DwgClassesSection, R2004RecordsCarryCountAndVersion) {
  RoundTripRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  ZaSmartPtr<ZaProxyClass> unknown = customClass(L"ZzThing", L"ZZTHING", 499);
  unknown->setProxyFlags(0x8481);
  unknown->setNumObjects(3);
  unknown->setClassVersion(27, 8);
  ZaSmartPtr<ZaProxyClass> known = customClass(ZaDbLine::desc()->name().c_str(), L"OLDLINE", 499);
  known->setProxyFlags(0x1234);
  known->setNumObjects(5);
  zaDbAppendClass(db.get(), unknown.get(), false);
  zaDbAppendClass(db.get(), known.get(), false);
  zaDbAppendClass(db.get(), ZaDbArc::desc(), false);
  ZaSmartPtr<ZaDwgSaveController> save = ZaRxObjectImpl<ZaDwgSaveController>::createObject();
  save->plan(db.get(), ZaDb::kDHL_1800, nullptr);
  const ZaDwgClassRecord* thing = classRecordNamed(save->classes(), L"ZzThing");
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(thing->proxyFlags, 0x0481);
  EXPECT_EQ(thing->dxfName, ZaString(L"ZZTHING"));
  EXPECT_TRUE(thing->wasZombie);
  EXPECT_EQ(thing->itemClassId, 499);
  EXPECT_EQ(thing->numObjects, 3);
  EXPECT_EQ(thing->classVersion, 27);
  EXPECT_EQ(thing->maintVersion, 8);
  int maint = -1;
  const int version = ZaDbLine::desc()->getClassVersion(&maint);
  const ZaDwgClassRecord* line = classRecordNamed(save->classes(), ZaDbLine::desc()->name().c_str());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->dxfName, ZaDbLine::desc()->dxfName());
  EXPECT_EQ(line->proxyFlags, std::int16_t(ZaDbLine::desc()->proxyFlags() & 0x7FFF));
  EXPECT_FALSE(line->wasZombie);
  EXPECT_EQ(line->itemClassId, 498);
  EXPECT_EQ(line->numObjects, 5);
  EXPECT_EQ(line->classVersion, version);
  EXPECT_EQ(line->maintVersion, maint);
  const ZaDwgClassRecord* arc = classRecordNamed(save->classes(), ZaDbArc::desc()->name().c_str());
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->numObjects, 1);
  EXPECT_FALSE(arc->wasZombie);

  // Read back, the unknown class keeps its count and version.
  std::vector<std::uint8_t> out;
  zadwgSaveAs(db.get(), ZaDb::kDHL_1800, out);
  DwgDrawing again(std::string(out.begin(), out.end()));
  ASSERT_NE(again.loader(), nullptr);
  const ZaDwgClassRecord* read = classRecordNamed(again.loader()->classes(), L"ZzThing");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->numObjects, 3);
  EXPECT_EQ(read->classVersion, 27);
  EXPECT_EQ(read->maintVersion, 8);
}

// Catches a proxy added to another drawing (as a clone is) that leaves its
// original class out of that drawing's class list, so that a save files it
// under no class.
TEST(DwgClassesSection, ProxyBringsItsClassToAnotherDrawing) {
  RoundTripRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  ZaSmartPtr<ZaProxyClass> thing = customClass(L"ZzThing", L"ZZTHING", 499);
  ZaSmartPtr<ZaDbProxyObject> proxy = ZaDbProxyObject::createObject();
  fill(proxy->proxyStuff(), thing.get());
  EXPECT_TRUE(zaDbGetClassAt(db.get(), L"ZzThing").isNull());
  db->addZaDbObject(proxy.get(), db->getNamedObjectsDictionaryId());
  EXPECT_EQ(zaDbGetClassAt(db.get(), L"ZzThing").get(), thing.get());
}

}  // namespace zatest_ZaProxyRoundTripTest
