// The draw-order table of a block: the order of its slots, the draw order
// built from its entries, the walks in draw order, the edits, the audit of
// duplicate sort handles and what a clone filer writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/database/ZaDbHostAppServices.h"
#include "database/draworder/ZaDbSortedEntitiesIterator.h"
#include "database/draworder/ZaDbSortentsTable.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaAuditInfo.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbSortentsTableTest {

class OrderTestEnt : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(OrderTestEnt);
};
ZaRxObjectPtr makeOrderTestEnt() { return ZaRxObjectPtr(new OrderTestEnt, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(OrderTestEnt, ZaDbEntity, L"OrderTestEnt", makeOrderTestEnt)

using Ids = ZaArray<ZaDbObjectId>;

/// A new drawing with `count` entities in model space, named 'a', 'b', ...
/// in handle order.
struct OrderFixture {
  DrawingRuntimeClasses classes;
  ScopedRxClass<OrderTestEnt> ent;
  ScopedRxClass<ZaDbSortentsTable> tableClass;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db;
  std::vector<ZaDbObjectId> e;

  explicit OrderFixture(int count = 5) : db(host.createDatabase(true)) {
    ZaSmartPtr<ZaDbBlockTableRecord> ms = space(ZaDb::kForWrite);
    for (int i = 0; i < count; ++i) {
      ZaSmartPtr<OrderTestEnt> entity = OrderTestEnt::createObject();
      e.push_back(ms->appendZaDbEntity(entity.get()));
    }
  }
  ZaSmartPtr<ZaDbBlockTableRecord> space(ZaDb::OpenMode mode) const {
    return ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(mode).get());
  }
  ZaSmartPtr<ZaDbSortentsTable> table(bool create = true) const { return space(ZaDb::kForWrite)->getSortentsTable(create); }
  char name(const ZaDbObjectId& id) const {
    for (std::size_t i = 0; i < e.size(); ++i)
      if (e[i] == id) return char('a' + i);
    return '?';
  }
  /// The block's entities as the draw walks them, forward or back.
  std::string walk(bool forward = true, bool skipErased = true) const {
    std::string out;
    ZaSmartPtr<ZaDbBlockTableRecord> ms = space(ZaDb::kForRead);
    for (auto it = ms->newIterator(forward, skipErased, true); !it->done(); it->step(forward, skipErased))
      out += name(it->objectId());
    return out;
  }
  Ids ids(const char* names) const {
    Ids out;
    for (const char* c = names; *c; ++c) out.append(e[std::size_t(*c - 'a')]);
    return out;
  }
};

ZaDbHandle handleOf(const ZaDbObjectId& id) { return id.getHandle(); }

}  // namespace zatest_ZaDbSortentsTableTest
namespace zatest_ZaDbSortentsTableTest {

// The slot order: by sort handle, an entity at its own handle before one
// given it, two given it equivalent, an entity without handle equivalent.
TEST(ZaDbSortentsTable, HandlePairOrdering) {
  OrderFixture f(3);
  const ZaDbHandle h0 = handleOf(f.e[0]);
  const ZaDbHandlePair own(h0, f.e[0]), given1(h0, f.e[1]), given2(h0, f.e[2]), nullEntity(h0, ZaDbObjectId());
  const HandlePairsCompare less;
  EXPECT_TRUE(less(own, given1));
  EXPECT_FALSE(less(given1, own));
  EXPECT_FALSE(less(given1, given2));
  EXPECT_FALSE(less(given2, given1));
  EXPECT_FALSE(less(nullEntity, own));
  EXPECT_FALSE(less(own, nullEntity));
  EXPECT_TRUE(less(ZaDbHandlePair(h0, f.e[2]), ZaDbHandlePair(h0 + 1, f.e[0])));
  ZaArray<std::uint32_t> sorted, unsorted;
  for (std::uint32_t v : {1u, 3u, 3u}) sorted.append(v);
  for (std::uint32_t v : {3u, 1u, 3u}) unsorted.append(v);
  EXPECT_ZA_ERROR(checkDuplicatesInt32Array(sorted), eDuplicateKey);
  checkDuplicatesInt32Array(unsorted);
}

// A new table orders nothing: the block draws by handle; an entity given
// the handle of another draws right after it.
TEST(ZaDbSortentsTable, EntriesMakeTheDrawOrder) {
  OrderFixture f;
  EXPECT_EQ(f.walk(), "abcde");
  {
    ZaSmartPtr<ZaDbSortentsTable> t = f.table();
    ZaDbSortentsTableImpl* impl = ZaDbSortentsTableImpl::getImpl(t.get());
    EXPECT_EQ(t->blockId(), f.db->modelSpaceId());
    impl->updateHandleMaps(handleOf(f.e[1]), f.e[4]);
    impl->updateHandleMaps(handleOf(f.e[0]), f.e[3]);
    impl->setValidMaps();
    impl->handlePairs().setLogicalLength(0);
  }
  EXPECT_EQ(f.walk(), "adbec");
  EXPECT_EQ(f.walk(false), "cebda");
  ZaSmartPtr<ZaDbSortentsTable> t = f.table();
  EXPECT_TRUE(t->firstEntityIsDrawnBeforeSecond(f.e[3], f.e[2]));
  EXPECT_FALSE(t->firstEntityIsDrawnBeforeSecond(f.e[2], f.e[3]));
  Ids rel = f.ids("cde");
  t->getRelativeDrawOrder(rel);
  const std::string relative{f.name(rel[0]), f.name(rel[1]), f.name(rel[2])};
  EXPECT_EQ(relative, "dec");
  Ids twice = f.ids("cdc");
  EXPECT_ZA_ERROR(t->getRelativeDrawOrder(twice), eDuplicateKey);
  Ids full;
  t->getFullDrawOrder(full);
  EXPECT_EQ(full.length(), 5u);
}

// An erased entity keeps its slot: left out of the skipping walk, shown
// in place by the other. An appended one joins.
TEST(ZaDbSortentsTable, ErasedEntitiesKeepTheirSlot) {
  OrderFixture f(4);
  f.table()->moveToTop(f.ids("a"));
  EXPECT_EQ(f.walk(), "bcda");
  f.e[2].safeOpenObject(ZaDb::kForWrite)->erase();
  EXPECT_EQ(f.walk(), "bda");
  EXPECT_EQ(f.walk(true, false), "bcda");
  ZaSmartPtr<OrderTestEnt> late = OrderTestEnt::createObject();
  f.e.push_back(f.space(ZaDb::kForWrite)->appendZaDbEntity(late.get()));
  EXPECT_EQ(f.walk(), "bdae");
}

// The moves keep the moved entities' own order; the target among them
// leaves the group in its place; the relative order reverses among the
// slots the entities hold; a swap exchanges two.
TEST(ZaDbSortentsTable, Edits) {
  struct Row {
    const char* what;
    std::string expected;
    void (*edit)(OrderFixture&, ZaDbSortentsTable*);
  };
  const Row rows[] = {
      {"top", "adebc", [](OrderFixture& f, ZaDbSortentsTable* t) { t->moveToTop(f.ids("cb")); }},
      {"bottom", "deabc", [](OrderFixture& f, ZaDbSortentsTable* t) { t->moveToBottom(f.ids("ed")); }},
      {"below", "abecd", [](OrderFixture& f, ZaDbSortentsTable* t) { t->moveBelow(f.ids("e"), f.e[2]); }},
      {"above", "acdbe", [](OrderFixture& f, ZaDbSortentsTable* t) { t->moveAbove(f.ids("b"), f.e[3]); }},
      {"target moved", "aebcd", [](OrderFixture& f, ZaDbSortentsTable* t) { t->moveBelow(f.ids("ea"), f.e[0]); }},
      {"swap", "adcbe", [](OrderFixture& f, ZaDbSortentsTable* t) { t->swapOrder(f.e[1], f.e[3]); }},
      {"relative", "aedcb", [](OrderFixture& f, ZaDbSortentsTable* t) { t->setRelativeDrawOrder(f.ids("edcb")); }},
      {"relative same", "abcde", [](OrderFixture& f, ZaDbSortentsTable* t) { t->setRelativeDrawOrder(f.ids("bd")); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    OrderFixture f;
    row.edit(f, f.table().get());
    EXPECT_EQ(f.walk(), row.expected);
    Ids full;
    f.table()->getFullDrawOrder(full);
    std::string listed;
    for (const ZaDbObjectId& id : full) listed += f.name(id);
    EXPECT_EQ(listed, row.expected);
  }
}

// Refusals leave the order as it was.
TEST(ZaDbSortentsTable, EditErrors) {
  OrderFixture f(3);
  ZaSmartPtr<ZaDbSortentsTable> t = f.table();
  EXPECT_ZA_ERROR(t->moveBelow(Ids(), f.e[0]), eInvalidInput);
  EXPECT_ZA_ERROR(t->moveAbove(f.ids("a"), ZaDbObjectId()), eInvalidInput);
  EXPECT_ZA_ERROR(t->moveToTop(f.ids("aa")), eDuplicateKey);
  ZaDbHandlePairArray pairs;
  pairs.append(ZaDbHandlePair(handleOf(f.e[0]), f.e[2]));
  pairs.append(ZaDbHandlePair(handleOf(f.e[0]), f.e[1]));
  EXPECT_ZA_ERROR(t->setAbsoluteDrawOrder(pairs), eInvalidInput);
  t = nullptr;
  EXPECT_EQ(f.walk(), "abc");
  OrderFixture empty(0);
  ZaSmartPtr<ZaDbSortentsTable> none = empty.table();
  none->moveToTop(Ids());
  none->setRelativeDrawOrder(Ids());
  ZaDbHandlePairArray out;
  none->getAbsoluteDrawOrder(out);
  EXPECT_TRUE(out.isEmpty());
  none = nullptr;
  EXPECT_EQ(empty.walk(), "");
  EXPECT_EQ(empty.walk(false), "");
}

// Entries as a hostile file may give them: one naming an entity of another
// block, one entity named twice (the later entry holds), a null entity and
// two entities on one sort handle. Each of the block's entities is drawn
// once, and the other block's entity not at all.
TEST(ZaDbSortentsTable, HostileEntriesDrawEachEntityOnce) {
  OrderFixture f(4);
  ZaSmartPtr<OrderTestEnt> stray = OrderTestEnt::createObject();
  const ZaDbObjectId strayId = ZaDbBlockTableRecord::cast(f.db->paperSpaceId().safeOpenObject(ZaDb::kForWrite).get())
                                   ->appendZaDbEntity(stray.get());
  stray = nullptr;
  {
    ZaSmartPtr<ZaDbSortentsTable> t = f.table();
    ZaDbSortentsTableImpl* impl = ZaDbSortentsTableImpl::getImpl(t.get());
    const ZaDbHandle h0 = handleOf(f.e[0]), h1 = handleOf(f.e[1]);
    impl->updateHandleMaps(h0, strayId);
    impl->updateHandleMaps(h1, f.e[3]);
    impl->updateHandleMaps(h0, f.e[3]);
    impl->updateHandleMaps(h0, f.e[2]);
    impl->updateHandleMaps(h1, ZaDbObjectId());
    impl->setValidMaps();
    impl->handlePairs().setLogicalLength(0);
  }
  EXPECT_EQ(f.walk(), "adcb");
  EXPECT_EQ(f.walk(false), "bcda");
  EXPECT_EQ(f.walk(true, false), "adcb");
  Ids full;
  f.table()->getFullDrawOrder(full);
  EXPECT_EQ(full.length(), 4u);
}

// Seeks land on the entity's slot; a null id goes to the first.
TEST(ZaDbSortentsTable, SeekAndStartAtAnEntity) {
  OrderFixture f(4);
  f.table()->moveToBottom(f.ids("d"));
  ZaSmartPtr<ZaDbSortentsTable> t = f.space(ZaDb::kForRead)->sortentsTableForRead();
  ZaSmartPtr<ZaDbObjectIterator> it =
      ZaDbSortedEntitiesIterator::createObject(t.get(), f.space(ZaDb::kForRead).get(), true, true);
  it->seek(f.e[1]);
  EXPECT_EQ(f.name(it->objectId()), 'b');
  it->step();
  EXPECT_EQ(f.name(it->objectId()), 'c');
  it->seek(ZaDbObjectId());
  EXPECT_EQ(f.name(it->objectId()), 'd');
}

// Two entities given one sort handle: one error, and with fix the second
// takes the next handle up.
TEST(ZaDbSortentsTable, AuditRenumbersDuplicates) {
  for (bool fix : {false, true}) {
    OrderFixture f(3);
    ZaSmartPtr<ZaDbSortentsTable> t = f.table();
    ZaDbSortentsTableImpl* impl = ZaDbSortentsTableImpl::getImpl(t.get());
    const ZaDbHandle h0 = handleOf(f.e[0]);
    impl->updateHandleMaps(h0 + 10, f.e[1]);
    impl->updateHandleMaps(h0 + 10, f.e[2]);
    impl->setValidMaps();
    impl->handlePairs().setLogicalLength(0);
    ZaAuditInfo info;
    info.setFixErrors(fix);
    t->audit(&info);
    EXPECT_EQ(info.numErrors(), 1);
    EXPECT_EQ(info.numFixes(), fix ? 1 : 0);
    EXPECT_EQ(std::uint64_t(t->getSortHandle(f.e[2])), std::uint64_t(h0) + (fix ? 11 : 10));
    t = nullptr;
    EXPECT_EQ(f.walk(), "abc");
  }
}

}  // namespace zatest_ZaDbSortentsTableTest
namespace zatest_ZaDbSortentsTableTest {

// Catches a draw-order table that still names the block's old id after
// the block swapped ids with another block (its table stays with it).
TEST(ZaDbSortentsTable, FollowsTheBlockThroughAnIdSwap) {
  OrderFixture f(0);
  ZaSmartPtr<ZaDbBlockTable> blocks = ZaDbBlockTable::cast(f.db->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get());
  ZaDbObjectId ids[2];
  for (int i = 0; i < 2; ++i) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
    block->setName(i ? L"B" : L"A");
    ids[i] = blocks->add(block.get());
  }
  blocks.release();
  ZaSmartPtr<ZaDbBlockTableRecord> a = ZaDbBlockTableRecord::cast(ids[0].safeOpenObject(ZaDb::kForWrite).get());
  a->appendZaDbEntity(OrderTestEnt::createObject().get());
  const ZaDbObjectId tableId = a->getSortentsTable(true)->objectId();
  a->swapIdWith(ids[1], false, false);
  EXPECT_EQ(a->objectId(), ids[1]);
  a.release();
  ZaSmartPtr<ZaDbSortentsTable> table = ZaDbSortentsTable::cast(tableId.safeOpenObject().get());
  EXPECT_EQ(table->blockId(), ids[1]);
}

}  // namespace zatest_ZaDbSortentsTableTest
