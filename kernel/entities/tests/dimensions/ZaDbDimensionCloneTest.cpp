// The dimension's reaction to a change of its style: only its own style,
// and not while the drawing loads, marks it modified.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/object/ZaDbClone.h"
#include "database/filing/ZaDbCloneFilers.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "database/object/ZaDbIdMapping.h"

namespace zatest_ZaDbDimensionCloneTest {

/// Counts the modifications of the object it watches.
class CountingReactor : public ZaDbObjectReactor {
 public:
  int modifications = 0;
  void modified(const ZaDbObject*) override { ++modifications; }
};

struct StyleFixture : CurveFixture {
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimension> dim;
  ScopedRxClass<ZaDbRotatedDimension> rotated;
  ScopedRxClass<ZaDbEvalWatcherPE> watcherBase;
  ScopedRxClass<ZaDbDimensionWatcherPE> watcher;
  StyleFixture() { ZaDbDimensionWatcherPE::attach(); }
  ~StyleFixture() {
    ZaDbDimensionWatcherPE::detach();
    db = nullptr;
  }

  ZaDbObjectId addStyle(const wchar_t* name) {
    ZaSmartPtr<ZaDbDimStyleTableRecord> style(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
    style->setName(name);
    return db->addZaDbObject(style.get());
  }
  /// A dimension on `style`, a persistent reactor of every style given.
  ZaDbObjectId addDim(const ZaDbObjectId& style, std::initializer_list<ZaDbObjectId> watched) {
    ZaSmartPtr<ZaDbRotatedDimension> d = makeEnt<ZaDbRotatedDimension>();
    d->setDimensionStyle(style);
    const ZaDbObjectId id = db->append(db->modelSpaceId(), d.detach());
    for (const ZaDbObjectId& s : watched) write<ZaDbObject>(s)->addPersistentReactor(id);
    return id;
  }
};

// Catches a dimension marked by a style it does not use, by a change of
// its style that leaves the variables alone (a rename), and a watcher that
// fails on a dimension open for notify only.
TEST(ZaDbDimensionStyleChange, OnlyItsOwnStylesVariablesMarkTheDimension) {
  StyleFixture f;
  const ZaDbObjectId own = f.addStyle(L"Own"), other = f.addStyle(L"Other");
  const ZaDbObjectId dim = f.addDim(own, {own, other});
  ZaStaticRxObject<CountingReactor> counter;
  f.read<ZaDbObject>(dim)->addReactor(&counter);
  auto changeVariables = [&](const ZaDbObjectId& id) {
    ZaSmartPtr<ZaDbDimStyleTableRecord> style = f.write<ZaDbDimStyleTableRecord>(id);
    ZaDimensionInfo vars = style->dimensionInfo();
    vars.setDimscale(2.0);
    style->setDimensionInfo(vars);
  };
  changeVariables(other);
  EXPECT_EQ(counter.modifications, 0);
  f.write<ZaDbDimStyleTableRecord>(own)->setName(L"Renamed");
  EXPECT_EQ(counter.modifications, 0);
  changeVariables(own);
  EXPECT_EQ(counter.modifications, 1);
  f.read<ZaDbObject>(dim)->removeReactor(&counter);
}

// A copy keeps its block to itself only when the block was cloned along
// and the source had it to itself; otherwise its graphics are marked.
TEST(ZaDbDimensionClone, CopyKeepsItsBlockOnlyWithTheBlock) {
  const struct {
    const char* name;
    bool blockCloned, sourceSingle, copySingle;
  } rows[] = {
      {"block cloned along", true, true, true},
      {"block left behind", false, true, false},
      {"block shared already", true, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    StyleFixture f;
    ScopedRxClass<ZaDbIdMapping> mappingBase;
    ScopedRxClass<ZaDbIdMappingImpl> mappingImpl;
    ScopedRxClass<ZaDbDeepCloneFiler> deepFiler;
    const ZaDbObjectId block = f.db->addBlock(L"*D1"), blockCopy = f.db->addBlock(L"*D2");
    ZaSmartPtr<ZaDbRotatedDimension> d = makeEnt<ZaDbRotatedDimension>();
    d->setDimBlockId(block, row.sourceSingle);
    const ZaDbObjectId dim = f.db->append(f.db->modelSpaceId(), d.detach());
    ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
    mapping->setOrigDb(f.db.get());
    mapping->setDestDb(f.db.get());
    mapping->setDeepCloneContext(ZaDb::kCloneObjects);
    if (row.blockCloned) mapping->assign(ZaDbIdPair(block, blockCopy, true, true));
    ZaArray<ZaDbObjectId> ids;
    ids.append(dim);
    ZaDbClone::deepCloneObjects(ids, f.db->modelSpaceId(), *mapping);
    ZaDbIdPair copy(dim);
    ASSERT_TRUE(mapping->compute(copy));
    EXPECT_EQ(f.read<ZaDbDimension>(copy.value())->isSingleDimBlockReference(), row.copySingle);
  }
}

// A copy keeps the laid-out text size but not the source's block.
TEST(ZaDbDimensionClone, CopyFilerLeavesTheBlockBehind) {
  StyleFixture f;
  ZaSmartPtr<ZaDbRotatedDimension> d = makeEnt<ZaDbRotatedDimension>();
  d->setDimBlockId(f.db->addBlock(L"*D1"), true);
  d->setTextDefinedSize(2.5, 0.75);
  ZaSmartPtr<ZaDbDimension> copy = ZaDbDimension::cast(d->clone().get());
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->dimBlockId().isNull());
  double w = 0.0, h = 0.0;
  copy->textDefinedSize(w, h);
  EXPECT_EQ(w, 2.5);
  EXPECT_EQ(h, 0.75);
}

}  // namespace zatest_ZaDbDimensionCloneTest
