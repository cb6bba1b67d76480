// The annotation scales the database extension reports for an object: the
// contexts of its annotation-scale data in ascending order with the
// default, and nothing for an object without such data.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gi/vectorizer/GiAnnoScaleSet.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/database/ZaDbDatabasePE.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"

namespace zatest_ZaDbDatabasePEAnnoScalesTest {
using namespace zatest_sysvar_support;

struct AnnoSetRuntime : SysVarRuntime {
  ScopedRxClass<ZaDbObjectContextData> data;
  ScopedRxClass<ZaDbAnnotScaleObjectContextData> scaleData;
  ScopedRxClass<ZaDbBlkRefObjectContextData> blkRefData;
  ScopedRxClass<ZaDbBlockReference> blockReference;
  ZaStaticRxObject<ZaDbDatabasePE> pe;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true, ZaDb::kMetric);

  /// The scale entry of `name` as the set names it.
  ZaDbStub* scaleId(const wchar_t* name) {
    return reinterpret_cast<ZaDbStub*>(zadbAnnotationScales(db.get())->getContext(name)->uniqueIdentifier());
  }
  /// A block reference in the drawing whose annotation-scale store holds
  /// data of the scales given, the default flagged as `defaults` says.
  ZaDbStub* reference(const std::vector<const wchar_t*>& scales, const std::vector<bool>& defaults) {
    ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
    const ZaDbObjectId id = db->addZaDbObject(ref.get());
    if (scales.empty()) return id;
    auto* impl = static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(ref.get()));
    auto* store = new ZaDbContextDataSubManager(L"ACDB_ANNOTATIONSCALES");
    impl->createContextDataManager()->addSubManager(store);
    for (std::size_t i = 0; i < scales.size(); ++i) {
      ZaSmartPtr<ZaDbBlkRefObjectContextData> d(new ZaDbBlkRefObjectContextData, kZaRxObjAttach);
      d->setContext(*zadbAnnotationScales(db.get())->getContext(scales[i]));
      d->setIsDefault(defaults[i]);
      store->addContextData(d.get());
    }
    return id;
  }
};

}  // namespace zatest_ZaDbDatabasePEAnnoScalesTest
namespace zatest_ZaDbDatabasePEAnnoScalesTest {

// Catches the scales left in store order, the default taken from a datum
// not flagged (or the last flagged), and a set filled or changed for an
// object without annotation-scale data.
TEST(ZaDbDatabasePEAnnoScales, SortedScalesWithTheDefault) {
  AnnoSetRuntime rt;
  std::vector<ZaDbStub*> sorted = {rt.scaleId(L"1:2"), rt.scaleId(L"1:5")};
  std::sort(sorted.begin(), sorted.end());
  struct Row {
    std::vector<const wchar_t*> scales;
    std::vector<bool> defaults;
    const wchar_t* expectedDefault;
  };
  const Row rows[] = {
      {{L"1:2", L"1:5"}, {false, true}, L"1:5"},
      {{L"1:5", L"1:2"}, {false, true}, L"1:2"},
      {{L"1:5", L"1:2"}, {true, true}, L"1:5"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<const char*>(ZaString(row.expectedDefault)));
    ZaDbStub* id = rt.reference(row.scales, row.defaults);
    ZaGiAnnoScaleSet set;
    ASSERT_TRUE(rt.pe.getAnnoScaleSet(id, set));
    EXPECT_EQ(set.scales, sorted);
    EXPECT_EQ(set.further, rt.scaleId(row.expectedDefault));
  }
  ZaDbStub* none = rt.reference({L"1:2"}, {false});
  ZaGiAnnoScaleSet noDefault;
  ASSERT_TRUE(rt.pe.getAnnoScaleSet(none, noDefault));
  EXPECT_EQ(noDefault.further, nullptr);

  ZaGiAnnoScaleSet untouched;
  untouched.scales = {none};
  untouched.further = none;
  EXPECT_FALSE(rt.pe.getAnnoScaleSet(rt.reference({}, {}), untouched));
  EXPECT_FALSE(rt.pe.getAnnoScaleSet(nullptr, untouched));
  EXPECT_EQ(untouched.scales, std::vector<ZaDbStub*>{none});
  EXPECT_EQ(untouched.further, none);
}

}  // namespace zatest_ZaDbDatabasePEAnnoScalesTest
