// Graphics models shared by layout helpers on one database: entries per
// plot mode, counted shares, the node's model and the forwarding model.
#include <gtest/gtest.h>

#include "GsNeutralModel.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "database/layout/ZaGsLayoutHelperIntCache.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaGsLayoutHelperIntCacheTest {

// Counts the notices it hears; answers an external transform when told to.
class CountingModel : public GsNeutralModel {
 public:
  int modified = 0;
  int asked = 0;
  bool hasTransform = false;
  using GsNeutralModel::onModified;
  void onModified(ZaGiDrawable*, ZaDbStub*) override { ++modified; }
  bool getExternalTransform(const ZaGiPathNode&, ZaGeMatrix3d&, const ZaGsView*) const override {
    ++const_cast<CountingModel*>(this)->asked;
    return hasTransform;
  }
  void setSelectable(bool on) override { selectable = on; }
  bool isSelectable() const override { return selectable; }
  bool selectable = false;
};

// Makes counting models when asked to; counts how many it made.
class ModelDevice : public ZaStaticRxObject<ZaGsDevice> {
 public:
  bool makesModels = true;
  int made = 0;
  void onSize(const ZaGsDCRect&) override {}
  void getSize(ZaGsDCRect&) const override {}
  bool isModelCompatible() const override { return makesModels; }
  ZaSmartPtr<ZaGsModel> createModel() override {
    if (!makesModels) return ZaSmartPtr<ZaGsModel>();
    ++made;
    return ZaRxObjectImpl<CountingModel>::createObject();
  }
};

struct CacheRuntime : CoreRuntime {
  NewDrawingClasses drawing;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

ZaGsLayoutHelperIntCache* cacheNode(ZaDbDatabase* db) {
  return dynamic_cast<ZaGsLayoutHelperIntCache*>(ZaDbDatabaseImpl::getImpl(db)->gsNode());
}

ZaSmartPtr<ZaGiDrawable> noDrawable(ZaDbStub*) { return ZaSmartPtr<ZaGiDrawable>(); }

}  // namespace zatest_ZaGsLayoutHelperIntCacheTest
namespace zatest_ZaGsLayoutHelperIntCacheTest {

// Two screen helpers share one entry whose model the node answers itself;
// the entry and the node go with the last share.
TEST(ZaGsLayoutHelperIntCache, SharesOfOnePlotMode) {
  CacheRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kEnglish);
  ModelDevice device;
  ZaSmartPtr<ZaGsModel> a = zaGsAcquireModelShare(db.get(), &device, false, &noDrawable);
  ZaSmartPtr<ZaGsModel> b = zaGsAcquireModelShare(db.get(), &device, false, &noDrawable);
  ASSERT_TRUE(a);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(device.made, 1);
  ASSERT_NE(cacheNode(db.get()), nullptr);
  EXPECT_EQ(cacheNode(db.get())->numModels(), 1u);
  EXPECT_EQ(zaGsBaseModel(db.get()), a.get());
  zaGsReleaseModelShare(db.get(), a.get());
  ASSERT_NE(cacheNode(db.get()), nullptr);
  EXPECT_EQ(cacheNode(db.get())->m_entries.front().uses, 1);
  zaGsReleaseModelShare(db.get(), b.get());
  EXPECT_EQ(cacheNode(db.get()), nullptr);
  EXPECT_ZA_ERROR(zaGsReleaseModelShare(db.get(), a.get()), eNullPtr);
}

// A plot helper beside a screen helper makes a second entry: the node
// answers the forwarding model, which tells both models, stops asking for
// an external transform at the first that has one, and ors the flags.
TEST(ZaGsLayoutHelperIntCache, ForwardingModelOfTwoEntries) {
  CacheRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kEnglish);
  ModelDevice device;
  ZaSmartPtr<ZaGsModel> screen = zaGsAcquireModelShare(db.get(), &device, false, &noDrawable);
  ZaSmartPtr<ZaGsModel> plot = zaGsAcquireModelShare(db.get(), &device, true, &noDrawable);
  ASSERT_NE(screen.get(), plot.get());
  ZaGsModel* forward = zaGsBaseModel(db.get());
  ASSERT_NE(forward, screen.get());
  ASSERT_NE(forward, plot.get());
  forward->onModified(nullptr, static_cast<ZaDbStub*>(nullptr));
  auto* first = static_cast<CountingModel*>(screen.get());
  auto* second = static_cast<CountingModel*>(plot.get());
  EXPECT_EQ(first->modified, 1);
  EXPECT_EQ(second->modified, 1);
  first->hasTransform = true;
  ZaGeMatrix3d m;
  alignas(16) unsigned char opaquePath[16] = {};  // the models never look into the path
  EXPECT_TRUE(forward->getExternalTransform(*reinterpret_cast<const ZaGiPathNode*>(opaquePath), m, nullptr));
  EXPECT_EQ(first->asked, 1);
  EXPECT_EQ(second->asked, 0);
  EXPECT_FALSE(forward->isSelectable());
  second->setSelectable(true);
  EXPECT_TRUE(forward->isSelectable());
  EXPECT_ZA_ERROR(cacheNode(db.get())->gsModelAt(2), eInvalidIndex);
  zaGsReleaseModelShare(db.get(), screen.get());
  EXPECT_EQ(zaGsBaseModel(db.get()), plot.get());
  zaGsReleaseModelShare(db.get(), plot.get());
}

// A device that makes no models leaves the database without a node.
TEST(ZaGsLayoutHelperIntCache, DeviceWithoutModels) {
  CacheRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kEnglish);
  ModelDevice device;
  device.makesModels = false;
  EXPECT_FALSE(zaGsAcquireModelShare(db.get(), &device, false, &noDrawable));
  EXPECT_EQ(cacheNode(db.get()), nullptr);
  EXPECT_EQ(zaGsBaseModel(db.get()), nullptr);
}

}  // namespace zatest_ZaGsLayoutHelperIntCacheTest
