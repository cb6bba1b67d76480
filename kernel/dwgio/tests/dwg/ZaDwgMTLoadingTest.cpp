// Objects read on first use through load resolvers, and the controller's
// multi-threaded loading mode: classes safe for workers, the reference
// list in that mode and the final pass of loadDrawingMT.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/filing/ZaDbMTLoading.h"
#include "dwgio/proxy/ZaProxyClass.h"

namespace zatest_ZaDwgMTLoadingTest {

/// Reads an xrecord for each file position it knows and binds it to the
/// id of that position; a multi-threaded read answers `mtResult`.
class PositionLoader : public ZaDbFilerControllerImpl {
 public:
  std::map<std::uint64_t, ZaDbObjectId> ids;
  std::vector<std::uint64_t> asked;
  ZaResult mtResult = eOk;
  std::vector<int> threads;

  ZaSmartPtr<ZaDbObject> loadObject(std::uint64_t position) override {
    asked.push_back(position);
    return make(position);
  }
  ZaResult loadObject(ZaSmartPtr<ZaDbObject>& object, ZaObjMTLoadResolver* resolver, int thread) override {
    threads.push_back(thread);
    if (mtResult == eOk) object = make(resolver->filePosition());
    return mtResult;
  }

 private:
  ZaSmartPtr<ZaDbObject> make(std::uint64_t position) {
    auto it = ids.find(position);
    if (it == ids.end()) return ZaSmartPtr<ZaDbObject>();
    ZaSmartPtr<ZaDbObject> object(ZaDbXrecord::createObject().get());
    it->second.bindObject(object.get());
    return object;
  }
};

class StopMeter : public ZaDbHostAppProgressMeter {
 public:
  int stops = 0;
  void start(const ZaString&) override {}
  void stop() override { ++stops; }
  void meterProgress() override {}
  void setLimit(int) override {}
};

/// A drawing whose handles 0x5000 and up are objects not read yet.
struct LazyDrawing {
  DxfRuntime rt;
  ScopedRxClass<ZaObjLoadResolver> resolverClass;
  ScopedRxClass<ZaObjMTLoadResolver> mtResolverClass;
  ScopedRxClass<ZaProxyClass> proxyClass;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<PositionLoader> loader = ZaRxObjectImpl<PositionLoader>::createObject();

  LazyDrawing() { db->initialize(); }
  ZaDbObjectId onDisk(std::uint64_t handle, std::uint64_t position) {
    ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(handle), true);
    ZaObjLoadResolver::install(id, position);
    loader->ids[position] = id;
    return id;
  }
};

}  // namespace zatest_ZaDwgMTLoadingTest

namespace zatest_ZaDwgMTLoadingTest {

// An object read before it is asked for, read from the wrong position,
// read twice, or read although no load runs.
TEST(LoadResolver, ReadsOnFirstUse) {
  LazyDrawing d;
  ZaDbObjectId id = d.onDisk(0x5000, 1234);
  ZaDbStub* stub = id;
  // A question that is not about the object reads nothing.
  EXPECT_NE(stub->getObject()->queryX(ZaObjLoadResolver::desc()), nullptr);
  stub->getObject()->release();
  EXPECT_TRUE(d.loader->asked.empty());
  // Without a load under way nothing reads the object: it opens as missing.
  EXPECT_TRUE(d.onDisk(0x5004, 99).openObject(ZaDb::kForRead).isNull());
  EXPECT_TRUE(d.loader->asked.empty());

  d.loader->startDbLoading(d.db.get(), nullptr);
  EXPECT_TRUE(id.objectLeftOnDisk());
  ZaSmartPtr<ZaDbObject> object;
  ASSERT_EQ(id.openObject(object, ZaDb::kForRead), eOk);
  ASSERT_TRUE(object);
  EXPECT_TRUE(ZaDbXrecord::cast(object.get()));
  EXPECT_EQ(object->objectId(), id);
  object.release();
  EXPECT_TRUE(id.openObject(ZaDb::kForRead));
  EXPECT_EQ(d.loader->asked, (std::vector<std::uint64_t>{1234}));
  EXPECT_FALSE(id.objectLeftOnDisk());
  EXPECT_FALSE(stub->hasFlag(ZaDbStub::kStubLoading));
}

// A multi-threaded resolver that reads before the load is under way, keeps
// a failed read in the stub or leaves the stub marked as loading.
TEST(LoadResolver, MultiThreadedResolver) {
  LazyDrawing d;
  d.loader->startDbLoading(d.db.get(), nullptr);
  for (ZaResult result : {eOk, eWrongObjectType}) {
    SCOPED_TRACE(result);
    ZaDbObjectId id = d.onDisk(result == eOk ? 0x5001 : 0x5002, result == eOk ? 10 : 20);
    ZaDbStub* stub = id;
    ZaSmartPtr<ZaObjMTLoadResolver> mt = ZaRxObjectImpl<ZaObjMTLoadResolver>::createObject();
    mt->wrap(static_cast<ZaObjLoadResolver*>(stub->getObject()));
    stub->setObject(mt.get());
    d.loader->mtResult = result;
    mt->setLoading(true);
    EXPECT_EQ(mt->loadObject(d.loader.get(), 3), result);
    EXPECT_EQ(d.loader->threads.back(), 3);
    EXPECT_FALSE(stub->hasFlag(ZaDbStub::kStubLoading));
    EXPECT_EQ(stub->getObject() != nullptr, result == eOk);
  }
  // Before the load is under way the wrapped resolver reads.
  ZaDbObjectId id = d.onDisk(0x5003, 30);
  ZaSmartPtr<ZaObjMTLoadResolver> mt = ZaRxObjectImpl<ZaObjMTLoadResolver>::createObject();
  mt->wrap(static_cast<ZaObjLoadResolver*>(static_cast<ZaDbStub*>(id)->getObject()));
  static_cast<ZaDbStub*>(id)->setObject(mt.get());
  EXPECT_TRUE(id.openObject(ZaDb::kForRead));
  EXPECT_EQ(d.loader->asked.back(), 30u);
  EXPECT_EQ(d.loader->threads.size(), 2u);
}

// Classes taken as safe for workers that are not, or the reference list
// filled while workers read.
TEST(MTLoading, ClassesAndModeFlags) {
  LazyDrawing d;
  ZaRxClass* safe = newZaRxClass(L"AcMtSafe", ZaDbObject::desc(), nullptr, 0, 0, 0, ZaString::kEmpty,
                                 ZaString::kEmpty, nullptr, 0x80);
  d.loader->setDatabase(d.db.get());
  for (const wchar_t* name : {L"AcMtSafe", L"AcMtUnknown"}) {
    ZaSmartPtr<ZaProxyClass> cls = ZaProxyClass::createObject();
    cls->setName(name);
    d.loader->addClass(cls.get(), -1);
  }
  d.loader->readClassMtAwareness();
  const int first = d.loader->getClassId(d.loader->getClass(L"AcMtSafe"));
  EXPECT_TRUE(d.loader->isClassMTAware(first));
  EXPECT_FALSE(d.loader->isClassMTAware(first + 1));
  EXPECT_FALSE(d.loader->isClassMTAware(first + 2));  // past the class list
  EXPECT_ZA_ERROR(d.loader->isClassMTAware(0), eInvalidInput);
  deleteZaRxClass(safe);

  ZaDbObjectId layers = d.db->getLayerTableId();
  d.loader->addReference(layers, ZaDb::kHardOwnershipRef);
  d.loader->setMTMode(true);
  EXPECT_TRUE(ZaDbDatabaseImpl::getImpl(d.db.get())->isMultiThreadedLoading());
  EXPECT_TRUE(d.loader->getIdList().isEmpty());
  ZaDbObjectId styles = d.db->getTextStyleTableId();
  d.loader->addReference(styles, ZaDb::kSoftOwnershipRef);
  EXPECT_TRUE(d.loader->getIdList().isEmpty());
  EXPECT_TRUE(static_cast<ZaDbStub*>(styles)->hasFlag(ZaDbStub::kStubSaveReached));
  d.loader->setMTMode(false);
  EXPECT_FALSE(ZaDbDatabaseImpl::getImpl(d.db.get())->isMultiThreadedLoading());
}

// With one loading thread the pass reads what the references left on disk,
// stops the meter and audits the default objects; with the engine on and
// no thread-pool service it fails without leaving the application table
// pinned.
TEST(MTLoading, FinalPassAndMissingThreadPool) {
  LazyDrawing d;
  StopMeter meter;
  d.loader->startDbLoading(d.db.get(), &meter);
  ZaDbObjectId id = d.onDisk(0x5010, 77);
  d.loader->getIdList().addReference(id, ZaDb::kHardOwnershipRef);
  d.loader->loadDrawingMT(nullptr, nullptr);
  EXPECT_EQ(d.loader->asked, (std::vector<std::uint64_t>{77}));
  EXPECT_EQ(meter.stops, 1);

  d.loader->setUseMTEngine(true);
  d.loader->setNumThreads(2);
  EXPECT_ZA_ERROR(d.loader->loadDrawingMT(nullptr, nullptr), eFileNotFound);
  EXPECT_FALSE(static_cast<ZaDbStub*>(d.db->getRegAppTableId())->isObjectLocked());
  d.loader->closeInput();
}

/// A read that counts its runs and fails when asked to.
class EndingLoader : public ZaDbFilerControllerImpl {
 public:
  int loads = 0;
  bool fails = false;
  void endDbLoading() override {
    ++loads;
    if (fails) throw ZaError(eDwgNeedsRecovery);
  }
};

// Drawing threads started while a read is still open (objects not read
// yet), or a failed read that leaves the drawing in the drawing mode.
TEST(MTLoading, RenderingModeClosesTheInput) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    LazyDrawing d;
    ZaSmartPtr<EndingLoader> loader = ZaRxObjectImpl<EndingLoader>::createObject();
    loader->fails = fails;
    loader->startDbLoading(d.db.get(), nullptr);
    if (fails) {
      EXPECT_ZA_ERROR(d.db->setMultiThreadedMode(ZaDb::kMTRendering), eDwgNeedsRecovery);
      EXPECT_EQ(d.db->multiThreadedMode(), ZaDb::kSTMode);
    } else {
      d.db->setMultiThreadedMode(ZaDb::kMTRendering);
      EXPECT_EQ(d.db->multiThreadedMode(), ZaDb::kMTRendering);
      d.db->setMultiThreadedMode(ZaDb::kMTRendering);  // a second request reads nothing more
      d.db->setMultiThreadedMode(ZaDb::kSTMode);
      d.db->setMultiThreadedMode(ZaDb::kSTMode);
    }
    EXPECT_EQ(loader->loads, 1);
    EXPECT_TRUE(loader->isInputClosed());
  }
}

}  // namespace zatest_ZaDwgMTLoadingTest
