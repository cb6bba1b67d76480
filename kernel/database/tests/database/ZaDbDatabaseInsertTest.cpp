// One drawing inserted into another through the database's operations:
// the notices and their order, redefinition of a block of the same name,
// the transform form, layer states, groups and draw order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZaDbCloneBetweenSupport.h"
#include "database/draworder/ZaDbSortentsTable.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbClone.h"
#include "database/object/ZaResBuf.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbDatabaseInsertTest {
using namespace zatest_clone_between;

// Every insert form sends its notices in order, the end notice of the
// insert only after the destination's transaction closed; a receiver that
// refuses the copy gets the rollback, the abort notices follow (deep clone
// before insert, both inside the transaction) and the new block is gone.
// Catches a silent insert, end notices inside the transaction, a missing
// abort and a half-made block left behind.
TEST(ZaDbDatabaseInsert, NoticesInOrder) {
  CloneRuntime rt;
  rt.addReference(rt.source->modelSpaceId(), rt.addBlock(rt.source.get(), L"Bolt"), {1, 0, 0});
  ScopedNoticeLog notices;
  rt.dest->insert(L"Drawing", rt.source.get());
  const std::vector<std::string> named = {"beginInsert(name)+tx",     "beginDeepClone+tx", "otherInsert+tx",
                                          "beginDeepCloneXlation+tx", "endDeepClone+tx",   "endInsert"};
  EXPECT_EQ(notices.log.heard, named);

  notices.log.heard.clear();
  rt.dest->insert(ZaGeMatrix3d::translation({5, 0, 0}), rt.source.get());
  std::vector<std::string> transformed = named;
  transformed[0] = "beginInsert(xform)+tx";
  EXPECT_EQ(notices.log.heard, transformed);

  notices.log.heard.clear();
  notices.log.refuseOther = true;
  EXPECT_ZA_ERROR(rt.dest->insert(L"Refused", rt.source.get()), eVetoed);
  const std::vector<std::string> refused = {"beginInsert(name)+tx", "beginDeepClone+tx", "otherInsert+tx",
                                            "abortInsert+tx",       "abortDeepClone+tx", "abortInsert+tx"};
  EXPECT_EQ(notices.log.heard, refused);
  EXPECT_EQ(rt.dest->numActiveTransactions(), 0);
  EXPECT_TRUE(rt.dest->blockIdOf(L"Refused").isNull());
}

// Inserting under the name of an existing block redefines it: the block
// keeps its id, the reference that inserted it still does and is still on
// its list, the new contents replace the old ones, which are erased.
// Catches a second block made, references left on the old definition and
// old entities left in the drawing.
TEST(ZaDbDatabaseInsert, SameNameRedefinesTheBlock) {
  CloneRuntime rt;
  const ZaDbObjectId bolt = rt.addBlock(rt.source.get(), L"Bolt");
  const ZaDbObjectId part = rt.addBlock(rt.source.get(), L"Part");
  rt.addReference(part, bolt, {7, 0, 0});
  const ZaDbObjectId old = rt.addBlock(rt.dest.get(), L"Part");
  const ZaDbObjectId nut = rt.addBlock(rt.dest.get(), L"Nut");
  const std::vector<ZaDbObjectId> oldEntities = {rt.addReference(old, nut, {1, 0, 0}), rt.addReference(old, nut, {2, 0, 0})};
  const ZaDbObjectId user = rt.addReference(rt.dest->modelSpaceId(), old, {0, 0, 0});

  const ZaDbObjectId block = rt.dest->insert(L"Part", L"Part", rt.source.get());
  EXPECT_EQ(block, old);
  EXPECT_EQ(rt.dest->blockIdOf(L"Part"), old);
  const std::vector<ZaDbObjectId> now = rt.entitiesOf(block);
  ASSERT_EQ(now.size(), 1u);
  EXPECT_TRUE(rt.positionOf(now[0]).isEqualTo(ZaGePoint3d(7, 0, 0)));
  EXPECT_EQ(ZaDbBlockReference::cast(user.safeOpenObject().get())->blockTableRecord(), old);
  ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::cast(block.safeOpenObject().get());
  EXPECT_EQ(record->getBlockReferenceIds(), std::vector<ZaDbObjectId>{user});
  for (const ZaDbObjectId& id : oldEntities) EXPECT_TRUE(id.isErased());
  EXPECT_EQ(rt.dest->numActiveTransactions(), 0);
}

// The transform form puts the source's model space into the current space
// under the transform when its axes are perpendicular, else unchanged.
// Expected positions worked by hand from the matrices. Catches a shear
// applied, the transform ignored and entities left in a block instead of
// the current space.
TEST(ZaDbDatabaseInsert, TransformFormPlacesEntities) {
  ZaGeMatrix3d scaled = ZaGeMatrix3d::kIdentity;
  scaled[0][0] = 2;
  scaled[1][1] = 2;
  scaled[2][2] = 2;
  scaled[0][3] = 10;
  ZaGeMatrix3d sheared = ZaGeMatrix3d::kIdentity;
  sheared[0][1] = 0.5;
  const struct {
    const char* name;
    ZaGeMatrix3d transform;
    ZaGePoint3d expected;
  } cases[] = {{"move", ZaGeMatrix3d::translation({5, -1, 0}), {6, 1, 0}},
               {"scaled", scaled, {12, 4, 0}},
               {"shear ignored", sheared, {1, 2, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CloneRuntime rt;
    rt.addReference(rt.source->modelSpaceId(), rt.addBlock(rt.source.get(), L"Bolt"), {1, 2, 0});
    rt.dest->insert(c.transform, rt.source.get());
    const std::vector<ZaDbObjectId> placed = rt.entitiesOf(rt.dest->modelSpaceId());
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_TRUE(rt.positionOf(placed[0]).isEqualTo(c.expected));
    EXPECT_EQ(ZaDbBlockReference::cast(placed[0].safeOpenObject().get())->blockTableRecord(),
              rt.dest->blockIdOf(L"Bolt"));
    EXPECT_EQ(rt.entitiesOf(rt.source->modelSpaceId()).size(), 1u);
  }
}

// Layer states the destination lacks come over, one it has keeps its own
// object; group entries come into the destination's group dictionary.
// Catches a destination layer state replaced and groups left behind.
TEST(ZaDbDatabaseInsert, LayerStatesAndGroupsComeAlong) {
  CloneRuntime rt;
  const ZaDbObjectId sourceStates = rt.layerStates(rt.source.get());
  rt.addXrecord(sourceStates, L"Plan");
  rt.addXrecord(sourceStates, L"Section");
  const ZaDbObjectId ownPlan = rt.addXrecord(rt.layerStates(rt.dest.get()), L"Plan");
  rt.addXrecord(rt.source->getGroupDictionaryId(true), L"Doors");

  rt.dest->insert(L"Drawing", rt.source.get());
  ZaSmartPtr<ZaDbDictionary> states =
      ZaDbDictionary::cast(rt.layerStates(rt.dest.get()).safeOpenObject().get());
  EXPECT_EQ(states->getAt(L"Plan"), ownPlan);
  const ZaDbObjectId section = states->getAt(L"Section");
  ASSERT_FALSE(section.isNull());
  EXPECT_EQ(section.database(), rt.dest.get());
  ZaSmartPtr<ZaDbDictionary> groups =
      ZaDbDictionary::cast(rt.dest->getGroupDictionaryId(false).safeOpenObject().get());
  const ZaDbObjectId doors = groups->getAt(L"Doors");
  ASSERT_FALSE(doors.isNull());
  EXPECT_EQ(doors.database(), rt.dest.get());
  EXPECT_EQ(doors.safeOpenObject()->ownerId(), groups->objectId());
}

// A block whose draw order moves one entity keeps that order in the block
// the insert makes. Catches the draw order of the source block dropped.
TEST(ZaDbDatabaseInsert, DrawOrderOfTheBlockComesAlong) {
  CloneRuntime rt;
  const ZaDbObjectId bolt = rt.addBlock(rt.source.get(), L"Bolt");
  const ZaDbObjectId part = rt.addBlock(rt.source.get(), L"Part");
  ZaArray<ZaDbObjectId> refs;
  for (double x : {1.0, 2.0, 3.0}) refs.append(rt.addReference(part, bolt, {x, 0, 0}));
  {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(part.safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbSortentsTable> order = block->getSortentsTable(true);
    order->upgradeOpen();
    ZaArray<ZaDbObjectId> third;
    third.append(refs[2]);
    order->moveToBottom(third);
  }
  const ZaDbObjectId copy = rt.dest->insert(L"Part", L"Copy", rt.source.get());
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(copy.safeOpenObject().get());
  ZaSmartPtr<ZaDbSortentsTable> order = block->getSortentsTable(false);
  ASSERT_FALSE(order.isNull());
  ZaArray<ZaDbObjectId> drawn;
  order->getFullDrawOrder(drawn);
  std::vector<double> xs;
  for (const ZaDbObjectId& id : drawn) xs.push_back(rt.positionOf(id).x);
  EXPECT_EQ(xs, (std::vector<double>{3, 1, 2}));
}

}  // namespace zatest_ZaDbDatabaseInsertTest
namespace zatest_ZaDbDatabaseInsertTest {

std::vector<ZaDbObjectId> g_redefined;
void noteRedefined(ZaDbBlockTableRecord* block) { g_redefined.push_back(block->objectId()); }

/// The text of the 1000 item of `app` on `id`; empty when it has none.
ZaString markOf(const ZaDbObjectId& id, const wchar_t* app) {
  ZaSmartPtr<ZaResBuf> chain = id.safeOpenObject()->xData(app);
  return chain && chain->next() ? chain->next()->getString() : ZaString();
}

// A dynamic block definition brought in by name carries its true name and
// an identifier under their applications and the redefinition callback
// hears of it; an ordinary block gets neither. Catches the marks on every
// block and the callback called for ordinary blocks.
TEST(ZaDbDatabaseInsert, DynamicBlockIsMarked) {
  CloneRuntime rt;
  const ZaDbObjectId dynamic = rt.addBlock(rt.source.get(), L"Door");
  {
    ZaSmartPtr<ZaDbObject> block = dynamic.safeOpenObject(ZaDb::kForWrite);
    block->createExtensionDictionary();
    rt.addXrecord(block->extensionDictionary(), ZaDbFileLiterals::kXDictEnhancedBlockKey);
  }
  rt.addBlock(rt.source.get(), L"Plain");
  g_redefined.clear();
  ZaDbClone::setBlockRedefinitionCallback(&noteRedefined);
  const ZaDbObjectId door = rt.dest->insert(L"Door", L"Door", rt.source.get());
  const ZaDbObjectId plain = rt.dest->insert(L"Plain", L"Plain", rt.source.get());
  ZaDbClone::setBlockRedefinitionCallback(nullptr);

  EXPECT_EQ(markOf(door, ZaDbFileLiterals::kRegAppDynamicBlockTrueName), ZaString(L"Door"));
  EXPECT_FALSE(markOf(door, ZaDbFileLiterals::kRegAppDynamicBlockGuid).isEmpty());
  EXPECT_FALSE(rt.dest->regAppIdOf(ZaDbFileLiterals::kRegAppDynamicBlockGuid).isNull());
  EXPECT_TRUE(markOf(plain, ZaDbFileLiterals::kRegAppDynamicBlockTrueName).isEmpty());
  EXPECT_EQ(g_redefined, std::vector<ZaDbObjectId>{door});
}

}  // namespace zatest_ZaDbDatabaseInsertTest
namespace zatest_ZaDbDatabaseInsertTest {

// The transform form fills model space while model space is current, and
// paper space once a paper layout is current with paper space itself
// active (viewport 1, as a fresh layout has it). Catches the current space
// ignored.
TEST(ZaDbDatabaseInsert, TransformFormFollowsTheCurrentSpace) {
  CloneRuntime rt;
  rt.addReference(rt.source->modelSpaceId(), rt.addBlock(rt.source.get(), L"Bolt"), {1, 2, 0});
  rt.dest->insert(ZaGeMatrix3d::kIdentity, rt.source.get());
  EXPECT_EQ(rt.entitiesOf(rt.dest->modelSpaceId()).size(), 1u);

  rt.dest->setCurrentLayout(L"Layout1");
  ASSERT_FALSE(rt.dest->getTILEMODE());
  const std::size_t paperBefore = rt.entitiesOf(rt.dest->paperSpaceId()).size();
  rt.dest->insert(ZaGeMatrix3d::kIdentity, rt.source.get());
  EXPECT_EQ(rt.entitiesOf(rt.dest->paperSpaceId()).size(), paperBefore + 1);
  EXPECT_EQ(rt.entitiesOf(rt.dest->modelSpaceId()).size(), 1u);
}

}  // namespace zatest_ZaDbDatabaseInsertTest
