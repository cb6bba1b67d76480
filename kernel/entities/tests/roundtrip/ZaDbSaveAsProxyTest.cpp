// Objects that R13 and R14 files keep only as proxy objects: with round-trip
// data a DXF save writes them as proxies, which read back as objects of
// their class; a DWG save keeps them, without round-trip data they go.
#include <gtest/gtest.h>

#include <string>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "StyleRecordsTestSupport.h"
#include "database/root/ZaAuditInfo.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/entity/ZaDbBlockBegin.h"
#include "database/filing/ZaDbClassList.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbFieldList.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/roundtrip/ZaDbHeaderRoundTrip.h"
#include "database/database/ZaDbHostAppServices.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "database/filing/ZaDbObjectToProxy.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/proxy/ZaDbProxyExt.h"
#include "dwgio/proxy/ZaDbProxyWrappers.h"
#include "dwgio/dxf/ZaDbResBufFiler.h"
#include "database/annotation/ZaDbScale.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "dwgio/dwg/r12/ZaDwgR12Loader.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaMemoryStream.h"
#include "dwgio/proxy/ZaProxyClass.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbSaveAsProxyTest {

/// The I/O module's services; the runtime registers the classes.
struct IOServicesOnly : ZaDbIOModuleImpl {
  void initApp() override {}
  void uninitApp() override {}
};

struct SaveAsProxyRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDwgR12Loader> r12;
  ScopedRxClass<ZaDbBlockBegin> begin;
  ScopedRxClass<ZaDbBlockEnd> end;
  ScopedRxClass<ZaDbProxyObject> proxyObject;
  ScopedRxClass<ZaDbProxyEntity> proxyEntity;
  ScopedRxClass<ZaProxyClass> proxyClass;
  ScopedRxClass<ZaDbProxyWrapperClasses> wrappers;
  ScopedRxClass<ZaDbScale> scale;
  ScopedRxClass<ZaBagFiler> bagFiler;
  StyleRecordClasses styles;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  SaveAsProxyRuntime() {
    ZaDbHeaderRoundTripRegistration::rxInit();
    ZaDbProxyExtRegistration::rxInit();
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<IOServicesOnly>::createModule(L"KV_DbIO.qx"), false);
  }
  ~SaveAsProxyRuntime() {
    zarxDynamicLinker()->unloadModule(L"KV_DbIO.qx");
    ZaDbProxyExtRegistration::rxUninit();
    ZaDbHeaderRoundTripRegistration::rxUninit();
  }
};

/// A drawing with the scale "1:7" in its scale list and the multileader
/// style "Callout"; their handles.
struct ProxyDrawing {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  std::uint64_t scale = 0, style = 0;
  explicit ProxyDrawing(ZaDbHostAppServices* host) {
    db->initialize();
    ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(host);
    ZaSmartPtr<ZaDbDictionary> list =
        ZaDbDictionary::cast(db->getScaleListDictionaryId(true).safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbScale> entry = ZaDbScale::createObject();
    entry->setScaleName(L"1:7");
    entry->setPaperUnits(1);
    entry->setDrawingUnits(7);
    db->addZaDbObject(entry.get(), list->objectId());
    list->setAt(L"A7", entry.get());
    scale = std::uint64_t(entry->objectId().getHandle());
    ZaSmartPtr<ZaDbDictionary> styles =
        ZaDbDictionary::cast(db->getMLeaderStyleDictionaryId(true).safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbMLeaderStyle> callout = ZaDbMLeaderStyle::createObject();
    callout->setScale(2.5);
    db->addZaDbObject(callout.get(), styles->objectId());
    styles->setAt(L"Callout", callout.get());
    style = std::uint64_t(callout->objectId().getHandle());
  }
  ZaSmartPtr<ZaDbObject> open(std::uint64_t handle) const {
    return db->getZaDbObjectId(ZaDbHandle(handle)).openObject();
  }
};

std::string savedAs(ZaDbDatabase* db, ZaDb::SaveType type, ZaDb::DwgVersion version) {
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

struct Target {
  const char* name;
  ZaDb::SaveType type;
  ZaDb::DwgVersion version;
  bool paged;
};

/// Puts a proxy of the object of `handle` in its place.
void replaceByProxy(ZaDbDatabase* db, std::uint64_t handle) {
  ZaSmartPtr<ZaDbObject> object = db->getZaDbObjectId(ZaDbHandle(handle)).safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbObject> proxy = zaObjectToProxy(object.get(), ZaDb::kDHL_1014, ZaDb::MaintReleaseVer(0));
  object->handOverTo(proxy.get(), true, true);
}

/// The proxy extension of `object`; null when it has none.
ZaSmartPtr<ZaDbProxyExt> proxyExtOf(const ZaDbObject* object) {
  return ZaSmartPtr<ZaDbProxyExt>(ZaDbProxyExt::cast(object->queryX(ZaDbProxyExt::desc())), kZaRxObjAttach);
}

/// The number of times `what` stands in `text`.
int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace zatest_ZaDbSaveAsProxyTest
namespace zatest_ZaDbSaveAsProxyTest {

// R13 and R14 DXF files with round-trip data carry the scale entry and the
// multileader style as proxy objects under their own handles; read back,
// they are objects of their classes with their values. The drawing saved
// keeps its objects.
TEST(ZaDbSaveAsProxy, OlderDxfCarriesProxiesThatReadBackAsTheirClass) {
  SaveAsProxyRuntime rt;
  ProxyDrawing d(&rt.host);
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1012, ZaDb::kDHL_1014}) {
    SCOPED_TRACE(int(version));
    const std::string bytes = savedAs(d.db.get(), ZaDb::kDxf, version);
    // Every scale, multileader and visual style goes as a proxy; the class
    // section names the classes once.
    EXPECT_GE(countOf(bytes, "ACAD_PROXY_OBJECT"), 2);
    EXPECT_EQ(countOf(bytes, "\nSCALE\r\n"), 1);
    EXPECT_EQ(countOf(bytes, "\nMLEADERSTYLE\r\n"), 1);
    EXPECT_EQ(countOf(bytes, "\nVISUALSTYLE\r\n"), 1);
    ASSERT_TRUE(ZaDbScale::cast(d.open(d.scale).get()));
    ASSERT_TRUE(ZaDbMLeaderStyle::cast(d.open(d.style).get()));

    DwgDrawing again(bytes);
    ZaSmartPtr<ZaDbScale> scale = ZaDbScale::cast(
        again.db->getZaDbObjectId(ZaDbHandle(d.scale)).openObject().get());
    ASSERT_TRUE(scale);
    EXPECT_EQ(scale->scaleName(), ZaString(L"1:7"));
    EXPECT_EQ(scale->drawingUnits(), 7.0);
    ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(
        again.db->getZaDbObjectId(ZaDbHandle(d.style)).openObject().get());
    ASSERT_TRUE(style);
    // R13 and R14 files keep dictionary keys in capitals.
    EXPECT_EQ(std::wstring(style->getName().c_str()), L"CALLOUT");
    EXPECT_EQ(style->scale(), 2.5);
  }
}

// An R14 DWG file keeps the objects as they are; without round-trip data
// an R14 DXF file has neither.
TEST(ZaDbSaveAsProxy, DwgKeepsAndNoRoundTripDrops) {
  SaveAsProxyRuntime rt;
  ProxyDrawing d(&rt.host);
  {
    DwgDrawing again(savedAs(d.db.get(), ZaDb::kDwg, ZaDb::kDHL_1014));
    EXPECT_TRUE(ZaDbScale::cast(again.db->getZaDbObjectId(ZaDbHandle(d.scale)).openObject().get()));
  }
  rt.host.setSAVEROUNDTRIP(false);
  const std::string bytes = savedAs(d.db.get(), ZaDb::kDxf, ZaDb::kDHL_1014);
  EXPECT_EQ(countOf(bytes, "ACAD_PROXY_OBJECT"), 0);
  DwgDrawing again(bytes);
  EXPECT_TRUE(again.db->getZaDbObjectId(ZaDbHandle(d.scale)).openObject().isNull());
  EXPECT_TRUE(ZaDbScale::cast(d.open(d.scale).get()));
}

// The drawing's field list goes to R13 and R14 DXF files with round-trip
// data as a proxy under its named-objects key, and reads back as a list
// with its ids; without round-trip data the file has no list.
TEST(ZaDbSaveAsProxy, OlderDxfCarriesTheFieldListAsAProxy) {
  SaveAsProxyRuntime rt;
  ScopedRxClass<ZaDbFieldList> fieldList;
  ProxyDrawing d(&rt.host);
  zadbAddToFieldList(d.db.get(), d.db->getZaDbObjectId(ZaDbHandle(d.scale)));
  const std::string record = "\n" + std::string(static_cast<const char*>(ZaString(ZaDbFileLiterals::kFieldListDxfName))) + "\r\n";
  const std::string key(static_cast<const char*>(ZaString(ZaDbFileLiterals::kFieldListKey)));
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1012, ZaDb::kDHL_1014}) {
    SCOPED_TRACE(int(version));
    const std::string bytes = savedAs(d.db.get(), ZaDb::kDxf, version);
    EXPECT_EQ(countOf(bytes, record), 1);  // the class section only
    EXPECT_EQ(countOf(bytes, key), 1);
    DwgDrawing again(bytes);
    ZaSmartPtr<ZaDbDictionary> nod =
        ZaDbDictionary::cast(again.db->getNamedObjectsDictionaryId().openObject().get());
    ASSERT_TRUE(nod);
    ZaSmartPtr<ZaDbFieldList> list = ZaDbFieldList::cast(nod->getAt(ZaDbFileLiterals::kFieldListKey).openObject().get());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->fieldCount(), 1);
    EXPECT_EQ(std::uint64_t(list->getFieldAt(0).getHandle()), d.scale);
  }
  rt.host.setSAVEROUNDTRIP(false);
  const std::string bytes = savedAs(d.db.get(), ZaDb::kDxf, ZaDb::kDHL_1014);
  EXPECT_EQ(countOf(bytes, key), 0);
}

// Without the I/O module no proxy can be made.
TEST(ZaDbSaveAsProxy, ObjectToProxyNeedsTheIOModule) {
  SaveAsProxyRuntime rt;
  ProxyDrawing d(&rt.host);
  ZaSmartPtr<ZaDbObject> scale = d.open(d.scale);
  ZaSmartPtr<ZaDbObject> proxy = zaObjectToProxy(scale.get(), ZaDb::kDHL_1014, ZaDb::MaintReleaseVer(0));
  ASSERT_TRUE(ZaDbProxyObject::cast(proxy.get()));
  EXPECT_EQ(ZaDbProxyObject::cast(proxy.get())->proxyStuff().m_pClass.get(), ZaDbScale::desc());
  zarxDynamicLinker()->unloadModule(L"KV_DbIO.qx");
  EXPECT_ZA_ERROR(zaObjectToProxy(scale.get(), ZaDb::kDHL_1014, ZaDb::MaintReleaseVer(0)), eFileNotFound);
}

// A scale entry that is a proxy when the run-time scales are gathered is
// recreated as the scale it stands for and joins them.
TEST(ZaDbSaveAsProxy, ProxyScaleEntryIsRecreatedForTheRuntimeScales) {
  SaveAsProxyRuntime rt;
  ProxyDrawing d(&rt.host);
  const ZaDbObjectId entryId = d.db->getZaDbObjectId(ZaDbHandle(d.scale));
  replaceByProxy(d.db.get(), d.scale);
  ASSERT_TRUE(ZaDbProxyObject::cast(entryId.safeOpenObject().get()));
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(d.db.get());
  ASSERT_NE(scales, nullptr);
  scales->collectionImpl()->m_contexts.clear();
  zadbInitializeRuntimeAnnotationCollection(d.db->getScaleListDictionaryId(false));
  EXPECT_TRUE(scales->hasContext(L"1:7"));
  ZaSmartPtr<ZaDbScale> back = ZaDbScale::cast(entryId.safeOpenObject().get());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->drawingUnits(), 7.0);
}

// Proxies tell through their extension what they stand for; other objects
// have no such extension.
TEST(ZaDbSaveAsProxy, ProxiesAnswerThroughTheirExtension) {
  SaveAsProxyRuntime rt;
  ProxyDrawing d(&rt.host);
  replaceByProxy(d.db.get(), d.style);
  ZaSmartPtr<ZaDbObject> proxy = d.open(d.style);
  ZaSmartPtr<ZaDbProxyExt> ext = proxyExtOf(proxy.get());
  ASSERT_TRUE(ext);
  EXPECT_EQ(ext->originalClassName(proxy.get()), ZaDbMLeaderStyle::desc()->name());
  EXPECT_EQ(ext->originalDxfName(proxy.get()), ZaDbMLeaderStyle::desc()->dxfName());
  EXPECT_EQ(ext->proxyFlags(proxy.get()), ZaDbMLeaderStyle::desc()->proxyFlags());
  ZaArray<ZaDbTypedId> refs;
  ext->getReferences(proxy.get(), refs);
  EXPECT_EQ(std::size_t(refs.length()), ZaDbProxyObject::cast(proxy.get())->proxyStuff().m_references.size());

  ZaSmartPtr<ZaProxyClass> shape = ZaProxyClass::createObject();
  shape->setName(L"ZzShape");
  shape->setAppName(L"ZzApplication");
  shape->setAnEntity(true);
  ZaSmartPtr<ZaDbProxyEntity> entity = ZaDbProxyEntity::createObject();
  entity->proxyStuff().m_pClass = shape.get();
  entity->proxyStuff().m_references.push_back({d.db->getLayerTableId(), 2});
  ext = proxyExtOf(entity.get());
  ASSERT_TRUE(ext);
  EXPECT_EQ(ext->originalClassName(entity.get()), ZaString(L"ZzShape"));
  EXPECT_EQ(ext->applicationDescription(entity.get()), ZaString(L"ZzApplication"));
  refs.setLogicalLength(0);
  ext->getReferences(entity.get(), refs);
  ASSERT_EQ(refs.length(), 1u);
  EXPECT_EQ(refs[0].id, d.db->getLayerTableId());

  EXPECT_FALSE(proxyExtOf(d.open(d.scale).get()));
}

// The I/O module's slots: an object's data as a chain, a proxy turned back
// into an object of its class.
TEST(ZaDbSaveAsProxy, ModuleSlotsGiveDataAndTurnProxiesBack) {
  SaveAsProxyRuntime rt;
  ProxyDrawing d(&rt.host);
  ZaRxModulePtr module = zarxSafeLoadApp(L"KV_DbIO");
  auto* io = dynamic_cast<ZaDbIOModule*>(module.get());
  ASSERT_NE(io, nullptr);
  ZaSmartPtr<ZaResBuf> chain = io->EntGet(d.open(d.scale).get());
  ASSERT_TRUE(chain);
  EXPECT_EQ(chain->restype(), -1);
  bool named = false;
  for (ZaSmartPtr<ZaResBuf> rb = chain; rb; rb = rb->next()) {
    if (rb->restype() == 0) {
      EXPECT_EQ(rb->getString(), ZaString(L"SCALE"));
    }
    named = named || (rb->restype() == 300 && rb->getString() == ZaString(L"1:7"));
  }
  EXPECT_TRUE(named);

  replaceByProxy(d.db.get(), d.scale);
  {
    ZaSmartPtr<ZaDbObject> proxy = d.db->getZaDbObjectId(ZaDbHandle(d.scale)).safeOpenObject(ZaDb::kForWrite);
    EXPECT_EQ(io->TurnToOriginalObject(proxy.get(), nullptr), eOk);
  }
  ZaSmartPtr<ZaDbScale> back = ZaDbScale::cast(d.open(d.scale).get());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->scaleName(), ZaString(L"1:7"));
}

// The update time of paged files comes from their summary information,
// read without loading the drawing; other files give the default date.
TEST(ZaDbSaveAsProxy, ModificationTimeOfPagedFiles) {
  SaveAsProxyRuntime rt;
  ProxyDrawing d(&rt.host);
  ZaTimeStamp stamp;
  stamp.setJulianDay(2459000);
  stamp.setMsecsPastMidnight(43200123);
  zaDbSetTDUUPDATE(d.db.get(), ZaDbDate(stamp));
  ZaRxModulePtr module = zarxSafeLoadApp(L"KV_DbIO");
  auto* io = dynamic_cast<ZaDbIOModule*>(module.get());
  ASSERT_NE(io, nullptr);
  const Target rows[] = {{"R2004 DWG", ZaDb::kDwg, ZaDb::kDHL_1800, true},
                         {"2018 DWG", ZaDb::kDwg, ZaDb::kDHL_1032, true},
                         {"R2007 DWG", ZaDb::kDwg, ZaDb::kDHL_1021, false},
                         {"R2000 DWG", ZaDb::kDwg, ZaDb::kDHL_1015, false},
                         {"2018 DXF", ZaDb::kDxf, ZaDb::kDHL_1032, false}};
  for (const Target& row : rows) {
    SCOPED_TRACE(row.name);
    std::string bytes = savedAs(d.db.get(), row.type, row.version);
    ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    const ZaTimeStamp read = io->GetModificationTimeFromStream(stream.get()).timeStamp();
    EXPECT_EQ(read.julianDay(), row.paged ? 2459000u : ZaDbDate().timeStamp().julianDay());
    EXPECT_EQ(read.msecsPastMidnight(), row.paged ? 43200123u : ZaDbDate().timeStamp().msecsPastMidnight());
  }
}


/// The audit report of a read: each error's four texts.
struct ReadAudit : ZaAuditInfo {
  std::vector<std::wstring> lines;
  void printError(const ZaString& name, const ZaString& value, const ZaString& validation,
                  const ZaString& defaultValue) override {
    lines.push_back(std::wstring(name.c_str()) + L"|" + value.c_str() + L"|" + validation.c_str() + L"|" +
                    defaultValue.c_str());
  }
};

/// The drawing of `ProxyDrawing` with a proxy of the class "ZzWidget",
/// which this program does not have, in its scale list, saved as an R2000
/// drawing file; the proxy's handle.
std::string withForeignScaleEntry(ZaDbHostAppServices* host, std::uint64_t& handle) {
  ProxyDrawing d(host);
  ZaSmartPtr<ZaProxyClass> widget = ZaProxyClass::createObject();
  widget->setName(L"ZzWidget");
  widget->setDxfName(L"ZZWIDGET");
  widget->setAppName(L"ZzApplication");
  zaDbAppendClass(d.db.get(), widget.get(), true);
  ZaSmartPtr<ZaDbProxyObject> proxy = ZaDbProxyObject::createObject();
  proxy->proxyStuff().m_pClass = widget.get();
  ZaSmartPtr<ZaDbDictionary> list =
      ZaDbDictionary::cast(d.db->getScaleListDictionaryId(false).safeOpenObject(ZaDb::kForWrite).get());
  d.db->addZaDbObject(proxy.get(), list->objectId());
  list->setAt(L"ZZ", proxy.get());
  handle = std::uint64_t(proxy->objectId().getHandle());
  list.release();
  proxy.release();
  return savedAs(d.db.get(), ZaDb::kDwg, ZaDb::kDHL_1015);
}


// A scale list entry that stays a proxy of a class the program lacks: a
// recovering read removes it with one error found and fixed, reported with
// the class it stands for, and the run-time scales hold the other entries;
// a plain read fails, asking for recovery.
TEST(ZaDbSaveAsProxy, ScaleEntryThatStaysAProxyGoesInARecoveringRead) {
  SaveAsProxyRuntime rt;
  std::uint64_t handle = 0;
  std::string bytes = withForeignScaleEntry(&rt.host, handle);
  {
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    EXPECT_ZA_ERROR(zadbReadDrawing(db.get(), s.get(), nullptr), eDwgNeedsRecovery);
  }
  ReadAudit audit;
  audit.setFixErrors(true);
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  zadbReadDrawing(db.get(), s.get(), &audit);
  EXPECT_TRUE(db->getZaDbObjectId(ZaDbHandle(handle), false).isErased());
  EXPECT_EQ(std::count_if(audit.lines.begin(), audit.lines.end(),
                          [](const std::wstring& l) { return l.find(L"Invalid use of entity ZzWidget|Removed|") != l.npos; }),
            1);
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(db.get());
  ZaDbAnnotationScaleCollection* views = zadbAnnotationScaleViews(db.get());
  ASSERT_TRUE(scales && views);
  // The default list with "1:7" in the place of the default "A7".
  EXPECT_TRUE(scales->hasContext(L"1:7"));
  EXPECT_EQ(scales->collectionImpl()->m_contexts.size(), 17u);
  EXPECT_EQ(views->collectionImpl()->m_contexts.size(), 17u);
}

}  // namespace zatest_ZaDbSaveAsProxyTest
