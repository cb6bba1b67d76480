// The annotation-scale reactor manager: registration order, the snapshot
// it tells, a failing reactor, and the changes of CANNOSCALE it hears of.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/annotation/ZaDbAnnotationScaleReactor.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/objects/ZaDbXrecord.h"

namespace zatest_ZaDbAnnotationScaleReactorTest {
using namespace zatest_sysvar_support;

/// Logs "<tag> <scale> <initializing>"; may throw or remove another reactor.
struct LogReactor : ZaDbAnnotationScaleReactor {
  std::vector<std::string>* log = nullptr;
  std::string tag;
  bool fail = false;
  ZaDbAnnotationScaleReactorMgr* manager = nullptr;
  ZaDbAnnotationScaleReactor* removes = nullptr;
  void annotationScaleChanged(const ZaDbDatabase*, const ZaDbViewport* viewport, const ZaDbAnnotationScale* scale,
                              bool initializing) override {
    log->push_back(tag + " " + (scale ? narrow(scale->getName()) : "-") + (initializing ? " init" : "") +
                   (viewport ? " vp" : ""));
    if (removes) manager->removeReactor(removes);
    if (fail) throw ZaError(eInvalidInput);
  }
};

/// The manager registered as the core module does it.
struct ManagerRuntime {
  SysVarRuntime rt;
  ScopedRxClass<ZaDbAnnotationScaleReactorMgr> managerClass;
  ManagerRuntime() { zadbRegisterAnnotationScaleReactorMgr(); }
  ~ManagerRuntime() { zadbUnregisterAnnotationScaleReactorMgr(); }
};

}  // namespace zatest_ZaDbAnnotationScaleReactorTest
namespace zatest_ZaDbAnnotationScaleReactorTest {

// Catches a second registration that duplicates the reactor instead of
// moving it last, removal answers the wrong way round, a reactor removed
// during the round still told, and a throw that escapes or lets the rest
// run.
TEST(ZaDbAnnotationScaleReactorMgr, OrderSnapshotAndFailure) {
  ManagerRuntime f;
  ZaDbAnnotationScaleReactorMgr* manager = zadbGetAnnotationScaleReactorMgr();
  ASSERT_NE(manager, nullptr);
  std::vector<std::string> log;
  LogReactor a, b, c;
  for (auto [r, t] : {std::pair{&a, "a"}, std::pair{&b, "b"}, std::pair{&c, "c"}}) {
    r->log = &log;
    r->tag = t;
    r->manager = manager;
  }
  EXPECT_FALSE(manager->addReactor(&a));
  EXPECT_FALSE(manager->addReactor(&b));
  EXPECT_FALSE(manager->addReactor(&c));
  EXPECT_TRUE(manager->addReactor(&a));  // moved last
  manager->fire_AnnotationScaleChanged(nullptr, nullptr, nullptr, true);
  EXPECT_EQ(log, (std::vector<std::string>{"b - init", "c - init", "a - init"}));

  log.clear();
  b.removes = &c;  // c leaves during the round: not told
  manager->fire_AnnotationScaleChanged(nullptr, nullptr, nullptr, false);
  EXPECT_EQ(log, (std::vector<std::string>{"b -", "a -"}));
  EXPECT_TRUE(manager->removeReactor(&c));  // not registered any more

  log.clear();
  b.removes = nullptr;
  b.fail = true;  // the round ends at b, and nothing escapes
  EXPECT_NO_THROW(manager->fire_AnnotationScaleChanged(nullptr, nullptr, nullptr, false));
  EXPECT_EQ(log, (std::vector<std::string>{"b -"}));
  EXPECT_FALSE(manager->removeReactor(&b));
  EXPECT_FALSE(manager->removeReactor(&a));
}

// Catches CANNOSCALE changes the reactors do not hear of, a wrong
// initializing flag, and a repeated scale of the same name told again.
TEST(ZaDbAnnotationScaleReactorMgr, HearsOfCannoscaleChanges) {
  ManagerRuntime f;
  ZaSmartPtr<ZaDbDatabase> db = f.rt.host.createDatabase(true, ZaDb::kMetric);
  auto scale = [&](const wchar_t* name) {
    return ZaDbAnnotationScale::cast(zadbAnnotationScales(db.get())->getContext(name).get());
  };
  std::vector<std::string> log;
  LogReactor r;
  r.log = &log;
  r.tag = "r";
  ASSERT_TRUE(db->cannoscale());  // the default, taken without notices
  EXPECT_FALSE(zadbAddAnnotationScaleReactor(&r));  // newly registered
  db->setCannoscale(scale(L"1:2").get());
  db->setCannoscale(scale(L"1:2").get());
  db->setCannoscale(nullptr);
  db->setCannoscale(scale(L"1:5").get());
  EXPECT_FALSE(zadbRemoveAnnotationScaleReactor(&r));  // was registered
  db->setCannoscale(scale(L"1:2").get());
  EXPECT_EQ(log, (std::vector<std::string>{"r 1:2", "r -", "r 1:5 init"}));
}

// Catches the free functions claiming success without a manager.
TEST(ZaDbAnnotationScaleReactorMgr, FreeFunctionsWithoutManager) {
  SysVarRuntime rt;
  LogReactor r;
  EXPECT_EQ(zadbGetAnnotationScaleReactorMgr(), nullptr);
  EXPECT_FALSE(zadbAddAnnotationScaleReactor(&r));
  EXPECT_FALSE(zadbRemoveAnnotationScaleReactor(&r));
}

// Catches a viewport's scale change the reactors do not hear of, a wrong
// initializing flag or viewport, a repeated name told again, and a scale
// read back that is not the drawing's own context of that name.
TEST(ZaDbAnnotationScaleReactorMgr, HearsOfViewportScaleChanges) {
  ManagerRuntime f;
  ScopedRxClass<ZaDbViewport> viewportClass;
  ScopedRxClass<ZaDbXrecord> xrecordClass;
  ZaSmartPtr<ZaDbDatabase> db = f.rt.host.createDatabase(true, ZaDb::kMetric);
  ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::createObject();
  ZaSmartPtr<ZaDbBlockTableRecord> paper =
      ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject(ZaDb::kForWrite).get());
  paper->appendZaDbEntity(vp.get());
  paper.release();
  auto scale = [&](const wchar_t* name) {
    return ZaDbAnnotationScale::cast(zadbAnnotationScales(db.get())->getContext(name).get());
  };
  std::vector<std::string> log;
  LogReactor r;
  r.log = &log;
  r.tag = "r";
  zadbGetAnnotationScaleReactorMgr()->addReactor(&r);
  EXPECT_EQ(vp->setAnnotationScale(scale(L"1:2").get()), eOk);
  EXPECT_EQ(vp->setAnnotationScale(scale(L"1:2").get()), eOk);
  EXPECT_EQ(vp->setAnnotationScale(scale(L"1:5").get()), eOk);
  zadbGetAnnotationScaleReactorMgr()->removeReactor(&r);
  EXPECT_EQ(log, (std::vector<std::string>{"r 1:2 init vp", "r 1:5 vp"}));
  EXPECT_EQ(vp->annotationScale().get(), scale(L"1:5").get());
}

// The header defaults leave no current annotation scale behind, neither in
// the database nor in its scale collection.
TEST(ZaDbAnnotationScaleReactorMgr, HeaderDefaultsForgetTheCurrentScale) {
  ManagerRuntime f;
  ZaSmartPtr<ZaDbDatabase> db = f.rt.host.createDatabase(true, ZaDb::kMetric);
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(db.get());
  db->setCannoscale(ZaDbAnnotationScale::cast(scales->getContext(L"1:2").get()).get());
  ASSERT_TRUE(scales->collectionImpl()->m_current);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  impl->setDefaultVar(ZaDb::kMetric);
  EXPECT_FALSE(impl->getCANNOSCALE());
  EXPECT_FALSE(scales->collectionImpl()->m_current);
}

}  // namespace zatest_ZaDbAnnotationScaleReactorTest
