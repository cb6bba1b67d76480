// The entity walk: old entities of the other space first, then those of
// the walk space, then new ones of both spaces by handle; sub-entities
// after their owner; ordinary blocks walked within themselves; the last
// entity and its fallback.
#include <gtest/gtest.h>

#include <vector>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/entity/ZaDbEntNext.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbEntNextTest {

struct WalkFixture : EntityFixture {
  ZaDbObjectId add(const ZaDbObjectId& block) { return db->append(block, new EntTestLine); }
  std::vector<ZaDbObjectId> walk() {
    std::vector<ZaDbObjectId> ids;
    for (ZaDbObjectId id = zadbEntNext(ZaDbObjectId(), db.get()); !id.isNull() && ids.size() < 50;
         id = zadbEntNext(id, db.get()))
      ids.push_back(id);
    return ids;
  }
};

using Ids = std::vector<ZaDbObjectId>;

// A drawing as loaded (everything old, walk space model space), then
// entities added to both spaces afterwards.
TEST(ZaDbEntNext, OldEntitiesBySpaceThenNewByHandle) {
  WalkFixture f;
  const ZaDbObjectId model = f.db->modelSpaceId(), paper = f.db->paperSpaceId();
  const ZaDbObjectId a = f.add(model), p1 = f.add(paper), b = f.add(model);
  zadbSetEntWalkSpace(f.db.get(), model);
  EXPECT_EQ(f.walk(), (Ids{p1, a, b}));
  EXPECT_EQ(zadbEntLast(f.db.get()), b);
  const ZaDbObjectId c = f.add(model), q = f.add(paper), d = f.add(model);
  EXPECT_EQ(f.walk(), (Ids{p1, a, b, c, q, d}));
  // The walk space paper space puts the old model-space entities first.
  zadbSetEntWalkSpace(f.db.get(), paper);
  EXPECT_EQ(f.walk(), (Ids{a, b, c, d, p1, q}));
}

// The last entity: set, then recomputed when erased; with nothing new a
// paper-space walk prefers the last paper-space entity.
TEST(ZaDbEntNext, LastEntity) {
  WalkFixture f;
  const ZaDbObjectId model = f.db->modelSpaceId(), paper = f.db->paperSpaceId();
  zadbSetEntWalkSpace(f.db.get(), model);
  f.add(model);
  const ZaDbObjectId q = f.add(paper), d = f.add(model);
  zadbSetEntLast(d);
  EXPECT_EQ(zadbEntLast(f.db.get()), d);
  f.write<ZaDbEntity>(d)->erase();
  EXPECT_EQ(zadbEntLast(f.db.get()), q);  // the newest live entity of either space
  zadbSetEntWalkSpace(f.db.get(), paper);
  zadbSetEntLast(ZaDbObjectId(d));
  EXPECT_EQ(zadbEntLast(f.db.get()), q);
  EXPECT_ZA_ERROR(zadbSetEntLast(ZaDbObjectId()), eNoDatabase);
  EXPECT_ZA_ERROR(zadbEntLast(nullptr), eNoDatabase);
}

// A block reference is followed by its attributes before the next entity;
// an entity of an ordinary block leads only to its block's next entity.
TEST(ZaDbEntNext, SubEntitiesAndOrdinaryBlocks) {
  WalkFixture f;
  const ZaDbObjectId model = f.db->modelSpaceId();
  const ZaDbObjectId blockId = f.db->addBlock(L"B");
  const ZaDbObjectId in1 = f.add(blockId), in2 = f.add(blockId);
  auto* ref = new ZaDbBlockReference;
  ref->setBlockTableRecord(blockId);
  const ZaDbObjectId refId = f.db->append(model, ref);
  ZaDbObjectId attribute;
  {
    ZaSmartPtr<ZaDbBlockReference> open = f.write<ZaDbBlockReference>(refId);
    ZaSmartPtr<ZaDbEntity> attr(new EntTestAttribute, kZaRxObjAttach);
    attribute = open->appendAttribute(attr.get());
  }
  const ZaDbObjectId after = f.add(model);
  Ids walked = f.walk();
  ASSERT_GE(walked.size(), 3u);
  EXPECT_EQ(walked[0], refId);
  EXPECT_EQ(walked[1], attribute);
  EXPECT_EQ(walked.back(), after);
  EXPECT_EQ(zadbEntNext(in1, f.db.get()), in2);
  EXPECT_TRUE(zadbEntNext(in2, f.db.get()).isNull());
}

// An entity appended to a space becomes the last entity, one appended to
// an ordinary block does not; unerasing an object makes the walk find the
// last entity again.
TEST(ZaDbEntNext, AppendAndUnerase) {
  WalkFixture f;
  const ZaDbObjectId model = f.db->modelSpaceId(), paper = f.db->paperSpaceId();
  zadbSetEntWalkSpace(f.db.get(), model);
  const ZaDbObjectId a = f.add(model), b = f.add(model);
  zadbSetEntLast(a);
  f.add(f.db->addBlock(L"B"));
  EXPECT_EQ(zadbEntLast(f.db.get()), a);
  const ZaDbObjectId p = f.add(paper);
  EXPECT_EQ(zadbEntLast(f.db.get()), p);
  zadbSetEntLast(a);
  f.write<ZaDbEntity>(b)->erase();
  f.write<ZaDbEntity>(b)->erase(false);
  EXPECT_EQ(zadbEntLast(f.db.get()), p);  // the newest live entity again
}

}  // namespace zatest_ZaDbEntNextTest
