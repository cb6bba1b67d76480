// A block wblock-cloned into another drawing: when it meets a namesake
// there instead of being copied, the dead-end block that overlays of a
// loaded reference end in, and the state a copied reference arrives in.
#include <gtest/gtest.h>

#include <vector>

#include "ZaDbCloneBetweenSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbClone.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbBlockWblockCloneTest {
using namespace zatest_clone_between;

ZaSmartPtr<ZaDbBlockTableRecord> openBlock(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
  return ZaDbBlockTableRecord::cast(id.safeOpenObject(mode).get());
}

int blockCount(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  int n = 0;
  for (auto it = table->newIterator(); !it->done(); it->step()) ++n;
  return n;
}

int clonedPairs(ZaDbIdMapping& mapping) {
  int n = 0;
  for (auto it = mapping.newIterator(); !it->done(); it->next()) {
    ZaDbIdPair pair;
    it->getMap(pair);
    n += pair.isCloned() ? 1 : 0;
  }
  return n;
}

/// A block named `name` in `db` with `refs` references to a block "Nut";
/// `status` makes it an external reference (see `setXrefStatus`).
ZaDbObjectId makeBlock(ZaDbDatabase* db, const wchar_t* name, int refs, int status = 0) {
  const ZaDbObjectId nut = db->blockIdOf(L"Nut").isNull() ? CloneRuntime::addBlock(db, L"Nut") : db->blockIdOf(L"Nut");
  const ZaDbObjectId id = CloneRuntime::addBlock(db, name);
  for (int i = 0; i < refs; ++i) CloneRuntime::addReference(id, nut, {double(i), 0, 0});
  if (status) openBlock(id, ZaDb::kForWrite)->setXrefStatus(status);
  return id;
}

// A block copied into a drawing that has a block of its name: a named
// block with clashes ignored, and a reference in any rule, map onto the
// namesake and nothing is copied; the entities of a named block follow
// onto the namesake's when they match in order, a reference's never. An
// anonymous block and a named block under another rule are copied, under
// a name of their own. Catches a copy made and then dropped (clones left
// ownerless), an anonymous block taken for an unrelated one that happens
// to hold the same index, and references copied beside their namesake.
TEST(ZaDbBlockWblockClone, NamesakeTakesThePlace) {
  struct Row {
    const char* what;
    const wchar_t* name;
    int status;
    ZaDb::DuplicateRecordCloning rule;
    int destRefs;
    bool mapped;          // the block maps onto the namesake
    bool entitiesMapped;  // its entities onto the namesake's
  };
  const Row rows[] = {
      {"ignore, same contents", L"Part", 0, ZaDb::kDrcIgnore, 2, true, true},
      {"ignore, other contents", L"Part", 0, ZaDb::kDrcIgnore, 1, true, false},
      {"reference, replace", L"Site", 1, ZaDb::kDrcReplace, 0, true, false},
      {"named, mangle", L"Part", 0, ZaDb::kDrcMangleName, 2, false, false},
      {"anonymous, ignore", L"*U", 0, ZaDb::kDrcIgnore, 2, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CloneRuntime rt;
    const ZaDbObjectId source = makeBlock(rt.source.get(), row.name, row.status ? 0 : 2, row.status);
    const ZaDbObjectId existing = makeBlock(rt.dest.get(), row.name, row.destRefs, row.status);
    ASSERT_EQ(openBlock(source)->getName(), openBlock(existing)->getName());
    const std::vector<ZaDbObjectId> before = rt.entitiesOf(existing);
    const int blocks = blockCount(rt.dest.get());

    ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
    ZaArray<ZaDbObjectId> ids;
    ids.append(source);
    ZaDbClone::wblockCloneObjects(ids, rt.dest->getBlockTableId(), *mapping, row.rule);

    ZaDbIdPair pair(source);
    ASSERT_TRUE(mapping->compute(pair));
    EXPECT_EQ(pair.value() == existing, row.mapped);
    EXPECT_EQ(pair.isCloned(), !row.mapped);
    EXPECT_EQ(rt.entitiesOf(existing), before);
    if (!row.mapped) {
      EXPECT_NE(openBlock(pair.value())->getName(), openBlock(existing)->getName());
      continue;
    }
    EXPECT_EQ(clonedPairs(*mapping), 0);
    EXPECT_EQ(blockCount(rt.dest.get()), blocks);
    const std::vector<ZaDbObjectId> from = rt.entitiesOf(source);
    for (std::size_t i = 0; i < from.size(); ++i) {
      ZaDbIdPair entity(from[i]);
      EXPECT_EQ(mapping->compute(entity), row.entitiesMapped);
      if (row.entitiesMapped) {
        EXPECT_EQ(entity.value(), before[i]);
      }
    }
  }
}

// Overlays met while a reference is loaded all end in one dead-end block
// of the destination, made on the first and reused; an attached reference
// is not sent there. Catches a dead end per overlay and overlays copied.
TEST(ZaDbBlockWblockClone, OverlaysOfALoadEndInOneDeadEnd) {
  CloneRuntime rt;
  const ZaDbObjectId loading = makeBlock(rt.dest.get(), L"Host", 0, 1);
  std::vector<ZaDbObjectId> overlays;
  for (const wchar_t* name : {L"O1", L"O2"}) {
    overlays.push_back(makeBlock(rt.source.get(), name, 0, 1));
    openBlock(overlays.back(), ZaDb::kForWrite)->setIsFromOverlayReference(true);
  }
  const ZaDbObjectId attached = makeBlock(rt.source.get(), L"A1", 0, 1);
  const int blocks = blockCount(rt.dest.get());

  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  mapping->setOrigDb(rt.source.get());
  mapping->setDestDb(rt.dest.get());
  mapping->setDeepCloneContext(ZaDb::kCloneXrefMerge);
  mapping->setDuplicateRecordCloning(ZaDb::kDrcXrefMangleName);
  mapping->setInsertingXrefBlockId(loading);
  ZaSmartPtr<ZaDbObject> table = rt.dest->getBlockTableId().safeOpenObject();
  std::vector<ZaDbObjectId> ends;
  for (const ZaDbObjectId& id : overlays) {
    EXPECT_TRUE(openBlock(id)->wblockClone(*mapping, table.get(), false).isNull());
    ZaDbIdPair pair(id);
    ASSERT_TRUE(mapping->compute(pair));
    EXPECT_TRUE(pair.isCloned());
    EXPECT_TRUE(pair.isOwnerXlated());
    ends.push_back(pair.value());
  }
  ASSERT_FALSE(ends[0].isNull());
  EXPECT_EQ(ends[1], ends[0]);
  EXPECT_EQ(openBlock(ends[0])->getName().left(2), ZaString(L"*U"));
  EXPECT_EQ(blockCount(rt.dest.get()), blocks + 1);

  ZaSmartPtr<ZaDbObject> copy = openBlock(attached)->wblockClone(*mapping, table.get(), false);
  ASSERT_FALSE(copy.isNull());
  EXPECT_NE(copy->objectId(), ends[0]);
}

// A reference resolved in its drawing arrives neither resolved nor marked
// unresolved, to be loaded afresh; an unloaded one keeps its state.
// Catches a copy that claims a drawing it has not loaded.
TEST(ZaDbBlockWblockClone, CopiedReferenceIsLoadedAfresh) {
  struct Row {
    int status;
    int expected;  // `xrefStatus` of the copy
  };
  for (Row row : {Row{1, 3}, Row{2, 2}}) {
    SCOPED_TRACE(row.status);
    CloneRuntime rt;
    const ZaDbObjectId source = makeBlock(rt.source.get(), L"Site", 0, row.status);
    ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
    ZaArray<ZaDbObjectId> ids;
    ids.append(source);
    ZaDbClone::wblockCloneObjects(ids, rt.dest->getBlockTableId(), *mapping, ZaDb::kDrcIgnore);
    ZaDbIdPair pair(source);
    ASSERT_TRUE(mapping->compute(pair));
    ASSERT_TRUE(pair.isCloned());
    ZaSmartPtr<ZaDbBlockTableRecord> copy = openBlock(pair.value());
    EXPECT_FALSE(copy->blockImpl()->isXrefResolved());
    EXPECT_FALSE(copy->blockImpl()->isXrefUnresolved());
    EXPECT_EQ(copy->xrefStatus(), row.expected);
  }
}

}  // namespace zatest_ZaDbBlockWblockCloneTest
