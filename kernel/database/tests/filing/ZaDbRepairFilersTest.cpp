// The audit's repair filers: which reals count as absurd and what they
// become, and an entity mended through its own filing: one ownership
// reference dropped, absurd components replaced, the rest kept.
#include "database/filing/ZaDbRepairFilers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "database/object/ZaDbObjectImpl.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbRepairFilersTest {

/// An entity with reals of each kind and three references.
class RepairTestEnt : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(RepairTestEnt);
  double real = 0;
  ZaGePoint3d at;
  ZaGeVector2d offset;
  ZaGeScale3d scale;
  ZaDbObjectId owned, otherOwned, pointer;
  ZaResult dwgOutFields(ZaDbDwgFiler* f) const override {
    ZaResult r = ZaDbEntity::dwgOutFields(f);
    f->wrDouble(real);
    f->wrPoint3d(at);
    f->wrVector2d(offset);
    f->wrScale3d(scale);
    f->wrHardOwnershipId(owned);
    f->wrSoftOwnershipId(otherOwned);
    f->wrHardPointerId(pointer);
    return r;
  }
  ZaResult dwgInFields(ZaDbDwgFiler* f) override {
    ZaResult r = ZaDbEntity::dwgInFields(f);
    real = f->rdDouble();
    at = f->rdPoint3d();
    offset = f->rdVector2d();
    scale = f->rdScale3d();
    owned = f->rdHardOwnershipId();
    otherOwned = f->rdSoftOwnershipId();
    pointer = f->rdHardPointerId();
    return r;
  }
};
ZaRxObjectPtr makeRepairTestEnt() { return ZaRxObjectPtr(new RepairTestEnt, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(RepairTestEnt, ZaDbEntity, L"RepairTestEnt", makeRepairTestEnt)

struct RepairFixture : EntityFixture {
  ScopedRxClass<RepairTestEnt> ent;
  ZaDbObjectId layer = db->addLayer(L"kept");
  ZaDbObjectId id = db->append(db->modelSpaceId(), [this] {
    auto* e = new RepairTestEnt;
    e->real = -1e300;
    e->at = ZaGePoint3d(1e300, 2, -3);
    e->offset = ZaGeVector2d(std::numeric_limits<double>::infinity(), 9.99e99);
    e->scale = ZaGeScale3d(0, 2, 1e100);
    e->owned = e->otherOwned = e->pointer = layer;
    return e;
  }());
};

bool graphicsMark(ZaDbObject* object) {
  return ZaDbSystemInternals::getImpl(object)->hasFlag(ZaDbObjectImpl::kModifiedGraphics);
}

// A value judged absurd that is not, or the other way round (NaN, the exact
// limit, signs, scale factors near zero).
TEST(ZaDbDoubleFixFiler, WhatBecomesZeroOrOne) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    double value, asReal, asScale;
  };
  const Row rows[] = {
      {1e100, 0, 1},  {9.99e99, 9.99e99, 9.99e99}, {-1e300, 0, 1},      {inf, 0, 1},    {-inf, 0, 1},
      {0, 0, 1},      {1e-11, 1e-11, 1},           {-1e-11, -1e-11, 1}, {2e-10, 2e-10, 2e-10},
      {-2, -2, -2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    EXPECT_EQ(ZaDbDoubleFixFiler::fixed(row.value), row.asReal);
    EXPECT_EQ(ZaDbDoubleFixFiler::fixedScale(row.value), row.asScale);
  }
  EXPECT_TRUE(std::isnan(ZaDbDoubleFixFiler::fixed(nan)));
  EXPECT_EQ(ZaDbDoubleFixFiler::fixedScale(nan), 1.0);
}

// A repair that changes more than the bad components, misses one kind of
// value, or marks the entity's graphics as changed.
TEST(ZaDbRepairFilers, AbsurdRealsReplacedInPlace) {
  RepairFixture f;
  ZaSmartPtr<RepairTestEnt> e = f.write<RepairTestEnt>(f.id);
  const bool mark = graphicsMark(e.get());
  zadbFixInvalidDoubles(e.get());
  EXPECT_EQ(e->real, 0.0);
  EXPECT_EQ(e->at, ZaGePoint3d(0, 2, -3));
  EXPECT_EQ(e->offset.x, 0.0);
  EXPECT_EQ(e->offset.y, 9.99e99);
  EXPECT_EQ(e->scale, ZaGeScale3d(1, 2, 1));
  EXPECT_EQ(e->owned, f.layer);
  EXPECT_EQ(graphicsMark(e.get()), mark);
}

// The wrong reference dropped (a pointer to the same object, or the other
// ownership kind), or the entity's other fields disturbed.
TEST(ZaDbRepairFilers, OneOwnershipReferenceRemoved) {
  RepairFixture f;
  ZaSmartPtr<RepairTestEnt> e = f.write<RepairTestEnt>(f.id);
  const bool mark = graphicsMark(e.get());
  zadbRemoveOwnershipId(e.get(), f.layer);
  EXPECT_TRUE(e->owned.isNull());
  EXPECT_TRUE(e->otherOwned.isNull());
  EXPECT_EQ(e->pointer, f.layer);
  EXPECT_EQ(e->real, -1e300);
  EXPECT_EQ(e->ownerId(), f.db->modelSpaceId());
  EXPECT_EQ(graphicsMark(e.get()), mark);

  e->owned = f.layer;
  const ZaDbObjectId other = f.db->addLayer(L"other");
  zadbRemoveOwnershipId(e.get(), other);
  EXPECT_EQ(e->owned, f.layer);
  ZaStaticRxObject<ZaDbIdRemoveFiler> filer(f.db.get(), other);
  EXPECT_EQ(filer.filerType(), ZaDb::kIdXlateFiler);
  EXPECT_FALSE(filer.usesReferences());
  EXPECT_FALSE(ZaStaticRxObject<ZaDbDoubleFixFiler>().usesReferences());
}

}  // namespace zatest_ZaDbRepairFilersTest
