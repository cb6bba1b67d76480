// After a load an annotative entity keeps one default annotation-scale
// data, and either the entity takes that data's values or the data takes
// the entity's, by file kind and how many data competed for the default.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"

namespace zatest_ZaDbEntityAnnotationSyncTest {
using namespace zatest_sysvar_support;

struct AnnotSyncRuntime : SysVarRuntime {
  ScopedRxClass<ZaDbObjectContextData> data;
  ScopedRxClass<ZaDbAnnotScaleObjectContextData> scaleData;
  ScopedRxClass<ZaDbBlkRefObjectContextData> blkRefData;
  ScopedRxClass<ZaDbBlockReference> blockReference;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true, ZaDb::kMetric);
  ZaSmartPtr<ZaDbObjectContext> scale(const wchar_t* name) { return zadbAnnotationScales(db.get())->getContext(name); }
};

/// One data of the store: its scale, rotation and default flag.
struct SyncItem {
  const wchar_t* scale;
  double rotation;
  bool isDefault;
};

/// A block reference of rotation 0.5 whose annotation-scale store holds the
/// items in order.
struct SyncedReference {
  ZaSmartPtr<ZaDbBlockReference> ref{new ZaDbBlockReference, kZaRxObjAttach};
  ZaDbEntityImpl* impl() { return static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(ref.get())); }
  ZaDbContextDataSubManager* store = nullptr;

  SyncedReference(AnnotSyncRuntime& rt, const std::vector<SyncItem>& items) {
    ref->setRotation(0.5);
    auto* added = new ZaDbContextDataSubManager(L"ACDB_ANNOTATIONSCALES");
    impl()->createContextDataManager()->addSubManager(added);
    store = added;
    for (const SyncItem& item : items) {
      ZaSmartPtr<ZaDbBlkRefObjectContextData> d(new ZaDbBlkRefObjectContextData, kZaRxObjAttach);
      d->setContext(*rt.scale(item.scale));
      d->setRotation(item.rotation);
      d->setIsDefault(item.isDefault);
      store->addContextData(d.get());
    }
  }
  double rotationAt(int i) {
    return ZaDbBlkRefObjectContextData::cast(store->entries()[std::size_t(i)].second.get())->rotation();
  }
  std::string flags() {
    std::string out;
    for (auto& e : store->entries()) out += e.second->isDefaultContextData() ? 'D' : '-';
    return out;
  }
};

}  // namespace zatest_ZaDbEntityAnnotationSyncTest
namespace zatest_ZaDbEntityAnnotationSyncTest {

// Catches more than one default left behind, the wrong data kept as the
// default (last flagged vs first of the default's scale), a DWG load that
// overwrites the entity's fields although one default was read, and a DXF
// load that does not take the default's values.
TEST(ZaDbEntityAnnotationSync, SettlesTheDefaultAndCopiesOneWay) {
  AnnotSyncRuntime rt;
  struct Row {
    const char* name;
    std::vector<SyncItem> items;
    ZaDb::SaveType type;
    bool byFlag;
    const char* flags;
    double entityRotation;
    double defaultRotation;  // of the data left as the default
  };
  const SyncItem twoDefaults[] = {{L"1:2", 1, true}, {L"1:5", 2, true}, {L"1:2", 3, true}};
  const Row rows[] = {
      {"by flag: the last flagged wins", {twoDefaults[0], twoDefaults[1], twoDefaults[2]}, ZaDb::kDwg, true, "--D", 3, 3},
      {"by scale: the first of the default's scale wins",
       {twoDefaults[0], twoDefaults[1], twoDefaults[2]},
       ZaDb::kDwg,
       false,
       "DD-",
       1,
       1},
      {"one default, DWG: the data takes the entity's values", {{L"1:2", 1, false}, {L"1:5", 2, true}}, ZaDb::kDwg,
       true, "-D", 0.5, 0.5},
      {"one default, DXF: the entity takes the data's values", {{L"1:2", 1, false}, {L"1:5", 2, true}}, ZaDb::kDxf,
       true, "-D", 2, 2},
      {"no default: the first becomes it", {{L"1:2", 1, false}, {L"1:5", 2, false}}, ZaDb::kDwg, true, "D-", 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SyncedReference f(rt, row.items);
    f.impl()->syncDefaultAnnotationContextData(f.ref.get(), row.type, ZaDb::kDHL_CURRENT, row.byFlag);
    EXPECT_EQ(f.flags(), row.flags);
    EXPECT_DOUBLE_EQ(f.ref->rotation(), row.entityRotation);
    EXPECT_DOUBLE_EQ(ZaDbBlkRefObjectContextData::cast(f.store->getDefaultContextData().get())->rotation(),
                     row.defaultRotation);
  }
}

// Catches copyDefaultContext taking a non-default data, or acting without
// a default; and an entity without store left untouched by both calls.
TEST(ZaDbEntityAnnotationSync, CopyDefaultContextAndEmptyStores) {
  AnnotSyncRuntime rt;
  SyncedReference f(rt, {{L"1:2", 1, false}, {L"1:5", 2, true}});
  f.impl()->copyDefaultContext(f.ref.get());
  EXPECT_DOUBLE_EQ(f.ref->rotation(), 2);
  EXPECT_TRUE(f.impl()->isAnnotativeForRendering());

  SyncedReference none(rt, {{L"1:2", 1, false}});
  none.impl()->copyDefaultContext(none.ref.get());
  EXPECT_DOUBLE_EQ(none.ref->rotation(), 0.5);

  SyncedReference empty(rt, {});
  EXPECT_FALSE(empty.impl()->isAnnotativeForRendering());
  empty.impl()->syncDefaultAnnotationContextData(empty.ref.get(), ZaDb::kDxf, ZaDb::kDHL_CURRENT, true);
  EXPECT_DOUBLE_EQ(empty.ref->rotation(), 0.5);
  zadbCreateContextDataManagerForEntity(f.ref.get());
  EXPECT_FALSE(f.impl()->isAnnotativeForRendering());
  EXPECT_NE(f.impl()->contextDataManager(), nullptr);
}

}  // namespace zatest_ZaDbEntityAnnotationSyncTest
