// The filer controller of a read or a write: type numbers to classes, the
// file's classes, the end of a read, the progress meter and the drawing's
// load controller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/objects/ZaDbColor.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/filing/ZaDbClassList.h"
#include "database/database/ZaDbHostAppServices.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/proxy/ZaProxyClass.h"

namespace zatest_ZaDbFilerControllerTest {

/// A controller whose load only counts that it ran.
class CountingLoader : public ZaDbFilerControllerImpl {
 public:
  int loads = 0;
  void endDbLoading() override {
    ++loads;
    ZaDbDatabase* db = database();
    perObjectDuringLoad = ZaDbDatabaseImpl::getImpl(db)->isPerObjectConverting();
  }
  bool perObjectDuringLoad = true;
};

/// Counts what a save or load asks of its meter.
class LogMeter : public ZaDbHostAppProgressMeter {
 public:
  std::vector<std::wstring> log;
  void start(const ZaString& text) override { log.push_back(L"start " + std::wstring(text.c_str())); }
  void stop() override { log.push_back(L"stop"); }
  void meterProgress() override { log.push_back(L"step"); }
  void setLimit(int) override { log.push_back(L"limit"); }
};

/// A host that hands out one meter (or none) and allows DEMANDLOAD.
class MeterHost : public ZaStaticRxObject<ZaDbHostAppServices> {
 public:
  LogMeter meter;
  bool givesMeter = true;
  int released = 0;
  ZaDbHostAppProgressMeter* newProgressMeter() override { return givesMeter ? &meter : nullptr; }
  void releaseProgressMeter(ZaDbHostAppProgressMeter*) override { ++released; }
  ZaString formatMessage(unsigned int, va_list*) override { return ZaString(); }
};

/// Names of the applications loaded.
std::vector<std::wstring>& loadedApps() {
  static std::vector<std::wstring> names;
  return names;
}

/// An application of custom classes that notes its loading.
class DemandModule : public ZaRxModule {
 public:
  void initApp() override { loadedApps().push_back(moduleName().c_str()); }
  void uninitApp() override {}
};

ZaRxModule* createDemandModule(const ZaString& name) { return ZaRxStaticModule<DemandModule>::createModule(name); }

const STATIC_MODULE_DESC kDemandModules[] = {{L"AcMyApp", &createDemandModule},
                                             {L"AcNone", &createDemandModule},
                                             {L"AcOff", &createDemandModule},
                                             {nullptr, nullptr}};
const STATIC_MODULE_DESC kNoModules[] = {{nullptr, nullptr}};

struct ControllerRuntime : DxfRuntime {
  ScopedRxClass<ZaDbColor> color;
  ScopedRxClass<ZaDbProxyObject> proxyObject;
  ScopedRxClass<ZaDbProxyEntity> proxyEntity;
  ScopedRxClass<ZaProxyClass> proxyClass;
};

ZaSmartPtr<ZaProxyClass> fileClass(const wchar_t* name, const wchar_t* app, std::uint32_t objects) {
  ZaSmartPtr<ZaProxyClass> cls = ZaProxyClass::createObject();
  cls->setName(name);
  cls->setAppName(app);
  cls->setNumObjects(objects);
  return cls;
}

}  // namespace zatest_ZaDbFilerControllerTest

namespace zatest_ZaDbFilerControllerTest {

// Type numbers mapped to the wrong class, or a number of no class accepted.
TEST(FilerControllerClasses, TypeNumbers) {
  ControllerRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<CountingLoader> c = ZaRxObjectImpl<CountingLoader>::createObject();
  c->setDatabase(db.get());
  c->addClass(fileClass(L"AcMyThing", L"", 1).get(), 0);
  const int dictionaryType = zaDbDwgClassMap()->dwgType(ZaDbDictionary::desc());
  ASSERT_NE(dictionaryType, 0);
  EXPECT_ZA_ERROR(c->getObjectClass(0), eInvalidInput);
  EXPECT_EQ(c->getObjectClass(dictionaryType), ZaDbDictionary::desc());
  EXPECT_EQ(c->getObjectClass(498), ZaDbProxyEntity::desc());
  EXPECT_EQ(c->getObjectClass(499), ZaDbProxyObject::desc());
  EXPECT_EQ(c->getObjectClass(500)->name(), ZaString(L"AcMyThing"));
  for (int type : {83, 84, 300, 497, 501}) {
    SCOPED_TRACE(type);
    EXPECT_ZA_ERROR(c->getObjectClass(type), eDwgNeedsRecovery);
  }
  // Colours have type 83 in 2004 files of maintenance release 0 only.
  c->setDwgVer(ZaDb::kDHL_1800, ZaDb::MaintReleaseVer(0));
  EXPECT_EQ(c->getObjectClass(83), ZaDbColor::desc());
  c->setDwgVer(ZaDb::kDHL_1800, ZaDb::MaintReleaseVer(1));
  EXPECT_ZA_ERROR(c->getObjectClass(83), eDwgNeedsRecovery);
  EXPECT_EQ(c->getClassId(c->getClass(L"AcMyThing")), 500);
  EXPECT_ZA_ERROR(c->getClassId(ZaDbColor::desc()), eInvalidKey);
}

// The application of a custom class asked for under the wrong name, or
// asked for although DEMANDLOAD forbids it or the file has no objects.
TEST(FilerControllerClasses, DemandLoadsApplication) {
  ControllerRuntime rt;
  MeterHost host;
  loadedApps().clear();
  zarxInitStaticModuleMap(kDemandModules);
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(&host);
  ZaSmartPtr<CountingLoader> c = ZaRxObjectImpl<CountingLoader>::createObject();
  c->setDatabase(db.get());
  c->addClass(fileClass(L"AcMyA", L"\" AcMyApp |Vendor\"", 2).get(), -1);
  c->addClass(fileClass(L"AcMyB", L"AcNone|Vendor", 0).get(), -1);
  host.setDEMANDLOAD(0);
  c->addClass(fileClass(L"AcMyC", L"AcOff|Vendor", 3).get(), -1);
  zarxInitStaticModuleMap(kNoModules);
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(nullptr);
  ASSERT_EQ(loadedApps().size(), 1u);
  EXPECT_EQ(loadedApps()[0].find(L"AcMyApp"), 0u) << loadedApps()[0];
  EXPECT_EQ(c->getClassId(c->getClass(L"AcMyC")), 502);
}

// A read that runs without its drawing holding the controller, a drawing
// that keeps converting object by object after the read, or a second
// closeInput that reads again.
TEST(FilerControllerRead, LoadControllerOfTheDrawing) {
  ControllerRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  ZaSmartPtr<CountingLoader> c = ZaRxObjectImpl<CountingLoader>::createObject();
  c->setDatabase(db.get());
  c->closeInput();  // no load controller: nothing happens
  EXPECT_EQ(c->loads, 0);
  c->startDbLoading(db.get(), nullptr);
  EXPECT_EQ(impl->filerController(), c.get());
  EXPECT_TRUE(impl->isPerObjectConverting());
  c->closeInput();
  c->closeInput();
  EXPECT_EQ(c->loads, 1);
  EXPECT_FALSE(c->perObjectDuringLoad);
  EXPECT_EQ(impl->filerController(), nullptr);
  EXPECT_FALSE(impl->isPerObjectConverting());
}

// A partially opened drawing that keeps the decomposition data of its
// data storage after its input is closed.
TEST(FilerControllerRead, PartialOpenDropsDecomposeData) {
  ControllerRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  {
    ZaSmartPtr<ZaDbDictionary> nod =
        ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(ZaDb::kForWrite).get());
    ASSERT_TRUE(nod);
    ZaSmartPtr<ZaDbDictionary> data = ZaDbDictionary::createObject();
    ZaDbHandle handle;
    zaDbMakeDBR(db.get(), data.get(), handle);
    nod->setAt(ZaDbFileLiterals::kDsDecomposeData, data.get());
  }
  ZaSmartPtr<CountingLoader> c = ZaRxObjectImpl<CountingLoader>::createObject();
  c->setPartiallyOpened(true);
  c->startDbLoading(db.get(), nullptr);
  c->closeInput();
  ZaSmartPtr<ZaDbDictionary> nod =
      ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(ZaDb::kForRead).get());
  EXPECT_FALSE(nod->has(ZaDbFileLiterals::kDsDecomposeData));
}

// A save that starts no meter or a wrong one, a meter not handed back, or a
// host without a meter that fails the save.
TEST(FilerControllerMeter, SaveStartsAndEndsTheHostMeter) {
  ControllerRuntime rt;
  MeterHost host;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(&host);
  {
    ZaSmartPtr<CountingLoader> c = ZaRxObjectImpl<CountingLoader>::createObject();
    c->startDbSaving(db.get());
    c->pmMeterProgress();
    c->endDbSaving();
    c->pmMeterProgress();  // no meter any more
  }
  EXPECT_EQ(host.meter.log, (std::vector<std::wstring>{L"start Saving to  ...", L"limit", L"step", L"stop"}));
  EXPECT_EQ(host.released, 1);
  host.givesMeter = false;
  host.meter.log.clear();
  ZaSmartPtr<CountingLoader> c = ZaRxObjectImpl<CountingLoader>::createObject();
  c->startDbSaving(db.get());
  c->endDbSaving();
  EXPECT_TRUE(host.meter.log.empty());
  EXPECT_EQ(host.released, 1);
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(nullptr);
}

}  // namespace zatest_ZaDbFilerControllerTest
