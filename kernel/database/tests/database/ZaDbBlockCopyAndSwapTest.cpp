// A block record copied from another, two block records exchanging ids,
// and a copy between drawings that replaces a block of the same name: what
// follows the contents and what stays with the id.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ZaDbCloneBetweenSupport.h"
#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbBlockCopyAndSwapTest {
using namespace zatest_clone_between;

ZaSmartPtr<ZaDbBlockTableRecord> openBlock(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
  return ZaDbBlockTableRecord::cast(id.safeOpenObject(mode).get());
}

std::vector<double> xsOf(const std::vector<ZaDbObjectId>& ids) {
  std::vector<double> xs;
  for (const ZaDbObjectId& id : ids) xs.push_back(CloneRuntime::positionOf(id).x);
  return xs;
}

std::vector<ZaDbObjectId> referencesOf(const ZaDbObjectId& blockId) {
  return openBlock(blockId)->getBlockReferenceIds();
}

/// Every entity of the block names it as owner.
void expectOwnedBy(const ZaDbObjectId& blockId) {
  for (const ZaDbObjectId& id : CloneRuntime::entitiesOf(blockId))
    EXPECT_EQ(id.safeOpenObject()->ownerId(), blockId);
}

// Copying a block gives the target clones of the source's live entities in
// the source's order, owned by the target, while the source keeps its own;
// the target's former entities leave its list, its begin and end markers
// stay its own; a source of another class is refused and changes nothing.
// Catches an entity list left as it was (the copy filer carries none), one
// that shares the source's entities, and a target that claims the markers
// the source owns.
TEST(ZaDbBlockCopy, EntitiesAreClonedIntoTheTarget) {
  CloneRuntime rt;
  ZaDbDatabase* db = rt.dest.get();
  const ZaDbObjectId nut = rt.addBlock(db, L"Nut");
  const ZaDbObjectId source = rt.addBlock(db, L"Source");
  const std::vector<ZaDbObjectId> sourceEntities = {rt.addReference(source, nut, {1, 0, 0}),
                                                    rt.addReference(source, nut, {2, 0, 0})};
  const ZaDbObjectId target = rt.addBlock(db, L"Target");
  rt.addReference(target, nut, {9, 0, 0});
  const ZaDbObjectId sourceBegin = openBlock(source, ZaDb::kForWrite)->openBlockBegin(ZaDb::kForRead)->objectId();
  const ZaDbObjectId targetBegin = openBlock(target, ZaDb::kForWrite)->openBlockBegin(ZaDb::kForRead)->objectId();
  {
    ZaSmartPtr<ZaDbBlockTableRecord> from = openBlock(source);
    openBlock(target, ZaDb::kForWrite)->copyFrom(from.get());
  }
  const std::vector<ZaDbObjectId> copies = rt.entitiesOf(target);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(xsOf(copies), (std::vector<double>{1, 2}));
  for (const ZaDbObjectId& id : copies) {
    EXPECT_EQ(id.database(), db);
    EXPECT_EQ(std::count(sourceEntities.begin(), sourceEntities.end(), id), 0);
  }
  expectOwnedBy(target);
  EXPECT_EQ(rt.entitiesOf(source), sourceEntities);
  expectOwnedBy(source);
  EXPECT_EQ(openBlock(target)->blockBeginId(), targetBegin);
  EXPECT_EQ(openBlock(source)->blockBeginId(), sourceBegin);
  EXPECT_EQ(targetBegin.safeOpenObject()->ownerId(), target);

  ZaSmartPtr<ZaDbObject> table = db->getBlockTableId().safeOpenObject();
  EXPECT_ZA_ERROR(openBlock(target, ZaDb::kForWrite)->copyFrom(table.get()), eWrongObjectType);
  EXPECT_EQ(rt.entitiesOf(target), copies);
}

// A clone of a block, outside any drawing, holds its own copies of the
// entities and no markers yet. Catches a clone with an empty list and one
// that claims the source's markers.
TEST(ZaDbBlockCopy, CloneHoldsCopiesOfTheEntities) {
  CloneRuntime rt;
  const ZaDbObjectId nut = rt.addBlock(rt.dest.get(), L"Nut");
  const ZaDbObjectId source = rt.addBlock(rt.dest.get(), L"Source");
  rt.addReference(source, nut, {4, 0, 0});
  ZaSmartPtr<ZaDbBlockTableRecord> copy = ZaDbBlockTableRecord::cast(openBlock(source)->clone().get());
  ASSERT_FALSE(copy.isNull());
  std::vector<double> xs;
  for (auto it = copy->newIterator(); !it->done(); it->step())
    xs.push_back(ZaDbBlockReference::cast(it->entity(ZaDb::kForRead).get())->position().x);
  EXPECT_EQ(xs, std::vector<double>{4});
  EXPECT_TRUE(copy->blockBeginId().isNull());
}

// Two blocks exchanging ids keep their contents, the entities name their
// block's new id, each id keeps the references that insert it, and the
// table finds each block under its own name. Swapping back restores
// everything. Catches reference lists left with the contents (every
// reference then inserts a block that does not list it) and a table that
// still finds the former object under a name.
TEST(ZaDbBlockSwap, ReferenceListsStayWithTheIds) {
  CloneRuntime rt;
  ZaDbDatabase* db = rt.dest.get();
  const ZaDbObjectId nut = rt.addBlock(db, L"Nut");
  const ZaDbObjectId a = rt.addBlock(db, L"A");
  const ZaDbObjectId b = rt.addBlock(db, L"B");
  rt.addReference(a, nut, {1, 0, 0});
  rt.addReference(b, nut, {2, 0, 0});
  rt.addReference(b, nut, {3, 0, 0});
  const ZaDbObjectId insertsA = rt.addReference(db->modelSpaceId(), a, {});
  const ZaDbObjectId insertsB = rt.addReference(db->modelSpaceId(), b, {});

  openBlock(a, ZaDb::kForWrite)->swapIdWith(b);
  EXPECT_EQ(xsOf(rt.entitiesOf(a)), (std::vector<double>{2, 3}));
  EXPECT_EQ(xsOf(rt.entitiesOf(b)), (std::vector<double>{1}));
  expectOwnedBy(a);
  expectOwnedBy(b);
  EXPECT_EQ(referencesOf(a), std::vector<ZaDbObjectId>{insertsA});
  EXPECT_EQ(referencesOf(b), std::vector<ZaDbObjectId>{insertsB});
  EXPECT_EQ(openBlock(a)->getName(), ZaString(L"B"));
  EXPECT_EQ(db->blockIdOf(L"B"), a);
  EXPECT_EQ(db->blockIdOf(L"A"), b);

  openBlock(b, ZaDb::kForWrite)->swapIdWith(a);
  EXPECT_EQ(xsOf(rt.entitiesOf(a)), (std::vector<double>{1}));
  EXPECT_EQ(referencesOf(a), std::vector<ZaDbObjectId>{insertsA});
  EXPECT_EQ(referencesOf(b), std::vector<ZaDbObjectId>{insertsB});
  EXPECT_EQ(db->blockIdOf(L"A"), a);
}

// Copying a reference into a drawing that has a block of the same name,
// with replacing records: the block keeps its id and takes the new
// contents, and its list names exactly the references that insert it, the
// drawing's own and the copied one. Catches the list of the object that
// left the id (the copied one only) kept under it.
TEST(ZaDbBlockSwap, ReplacedBlockListsItsReferences) {
  CloneRuntime rt;
  const ZaDbObjectId bolt = rt.addBlock(rt.source.get(), L"Bolt");
  const ZaDbObjectId part = rt.addBlock(rt.source.get(), L"Part");
  rt.addReference(part, bolt, {7, 0, 0});
  const ZaDbObjectId sourceUser = rt.addReference(rt.source->modelSpaceId(), part, {});
  const ZaDbObjectId old = rt.addBlock(rt.dest.get(), L"Part");
  const ZaDbObjectId nut = rt.addBlock(rt.dest.get(), L"Nut");
  rt.addReference(old, nut, {1, 0, 0});
  const ZaDbObjectId user = rt.addReference(rt.dest->modelSpaceId(), old, {});

  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  ZaArray<ZaDbObjectId> ids;
  ids.append(sourceUser);
  rt.dest->wblockCloneObjects(ids, rt.dest->modelSpaceId(), *mapping, ZaDb::kDrcReplace);
  ZaDbIdPair pair(sourceUser);
  ASSERT_TRUE(mapping->compute(pair));
  const ZaDbObjectId copied = pair.value();

  EXPECT_EQ(rt.dest->blockIdOf(L"Part"), old);
  EXPECT_EQ(xsOf(rt.entitiesOf(old)), (std::vector<double>{7}));
  expectOwnedBy(old);
  const std::vector<ZaDbObjectId> listed = referencesOf(old);
  EXPECT_EQ(listed.size(), 2u);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), user), 1);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), copied), 1);
  for (const ZaDbObjectId& ref : listed)
    EXPECT_EQ(ZaDbBlockReference::cast(ref.safeOpenObject().get())->blockTableRecord(), old);
}

}  // namespace zatest_ZaDbBlockCopyAndSwapTest
