// Element-id iterators and the child lists of complex records: stepping both
// ways, passing over erased and null ids, seeking, cloning, and children
// given private stubs by an owner that is not in a database.
#include <memory>
#include <vector>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgCollection.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "runtime/base/ThreadsCounter.h"
#include "dgn/elements/ZaDgProxyElements.h"

namespace zatest_DgCollectionTest {
using zatest_DgTestModule::DgModuleTest;

// The tests here build small element lists in memory and check what iterators and complex records
// report about them. One fixture makes bare stubs and a plain id container, the other a resident
// owner with three children. A record keeps a child in one of two lists: the resident ids when the
// owner is in a database, the other list when it is not, and several tests follow a child from one
// to the other. Erasure is a flag on the stub, so setting it through one id shows in each list and
// iterator that refers to the same stub.
class DgIterators : public DgModuleTest {
 protected:
  /// Ids of `count` stubs; those listed in `erased` carry the erased flag.
  void makeIds(int count, std::initializer_list<int> erased = {}) {
    // Handles start at 1 because walk() reports a null id as 0. Index i therefore has handle i +
    // 1: erasing {1, 3} hides handles 2 and 4.
    for (int i = 0; i < count; ++i) {
      // Each stub has its own allocation because the ids point at it; stubs stored by value would
      // move when the vector grows.
      m_stubs.emplace_back(new ZaDgStub(nullptr, ZaDbHandle(i + 1)));
      m_ids.append(ZaDgElementId(m_stubs.back().get()));
    }
    for (int i : erased) m_stubs[i]->setFlag(ZaDbStub::kStubErased, true);
  }
  // Handles in the order visited. Direction and skipping are passed to both createIterator() and
  // step(), since the start position and each move depend on them separately.
  std::vector<std::uint64_t> walk(bool forward, bool skipErased) {
    std::vector<std::uint64_t> seen;
    ZaDgElementIteratorPtr it = m_ids.createIterator(forward, skipErased);
    for (; !it->done(); it->step(forward, skipErased)) seen.push_back(std::uint64_t(it->item().getHandle()));
    return seen;
  }
  // Declared before m_ids, so the stubs are destroyed after the container whose ids point at them.
  std::vector<std::unique_ptr<ZaDgStub>> m_stubs;
  ZaDgElementContainer m_ids;
};

TEST_F(DgIterators, AnEmptyListIsDoneAtOnce) {
  for (bool atBeginning : {true, false}) {
    ZaDgElementIteratorPtr it = m_ids.createIterator(atBeginning, true);
    EXPECT_TRUE(it->done());
    EXPECT_TRUE(it->item().isNull());
    // Stepping an iterator that is already done must be harmless and leave it done.
    it->step();
    EXPECT_TRUE(it->done());
  }
}

TEST_F(DgIterators, BothDirectionsPassOverErasedAndNullIds) {
  makeIds(5, {1, 3});
  // The list now holds handles 1, 2 (erased), null, 3, 4 (erased), 5. Skipping leaves 1, 3, 5;
  // without skipping the null id appears as 0 in its place.
  m_ids.insertAt(2, ZaDgElementId());
  EXPECT_EQ(walk(true, true), (std::vector<std::uint64_t>{1, 3, 5}));
  EXPECT_EQ(walk(false, true), (std::vector<std::uint64_t>{5, 3, 1}));
  EXPECT_EQ(walk(true, false), (std::vector<std::uint64_t>{1, 2, 0, 3, 4, 5}));
  // The permanent flag is separate from the plain erased one and must hide an entry just the same.
  // With all five stubs flagged and the null id passed over, nothing is left.
  for (auto& stub : m_stubs) stub->setFlag(ZaDbStub::kStubPermanentlyErased, true);
  EXPECT_TRUE(walk(true, true).empty());
}

TEST_F(DgIterators, SeekingAndCloning) {
  makeIds(4, {2});
  ZaDgElementIteratorPtr it = m_ids.createIterator();
  // Index 2 is the erased stub: seeking an id reaches it even though stepping would pass it over.
  EXPECT_TRUE(it->seek(m_ids[2]));
  EXPECT_TRUE(it->item() == m_ids[2]);
  ZaDgStub other(nullptr, ZaDbHandle(77));
  // A failed seek does not keep the old position; it leaves the iterator done. A later seek can
  // still bring it back, as the next one does.
  EXPECT_FALSE(it->seek(ZaDgElementId(&other)));
  EXPECT_TRUE(it->done());
  it->seek(m_ids[1]);
  ZaDgElementIteratorPtr copy = it->clone();
  it->step();
  // From handle 2 the default step passes over the erased 3 and lands on 4. The copy keeps its own
  // position at 2.
  EXPECT_EQ(std::uint64_t(it->item().getHandle()), 4u);
  EXPECT_EQ(std::uint64_t(copy->item().getHandle()), 2u);
  // The clone starts with a reference count of its own.
  EXPECT_EQ(copy->numRefs(), 1);
}

TEST_F(DgIterators, ComplexRecordsKeepChildrenWithPrivateStubs) {
  ZaDgElementPtr owner = ZaDgElement::cast(ZaDgComplexProxyGraphicsElement::desc()->create());
  // Borrowed from the owner, so it must not be used once the owner is released below.
  auto* record = dynamic_cast<CDGComplexGeneral*>(owner->impl());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->getTotalCount(true), 0);
  ZaDgElementPtr first = ZaDgElement::cast(ZaDgProxyGraphicsElement::desc()->create());
  ZaDgElementPtr second = ZaDgElement::cast(ZaDgComplexProxyElement::desc()->create());
  ZaDgElementPtr grandchild = ZaDgElement::cast(ZaDgProxyElement::desc()->create());
  record->add(first.get());
  record->add(second.get());
  dynamic_cast<CDGComplexGeneral*>(second->impl())->add(grandchild.get());
  // The owner is in no database, so both children go to the second list and the resident list
  // stays empty.
  EXPECT_EQ(record->getIdsSize(), 0u);
  ASSERT_EQ(record->getNonDbroIdsSize(), 2u);
  EXPECT_TRUE(record->getNonDbroIdByIndex(0) == first->elementId());
  EXPECT_TRUE(first->isPersistent());
  EXPECT_FALSE(first->isDBRO());
  // A private stub has no database handle, so these children are told apart by id and not by
  // handle.
  EXPECT_EQ(std::uint64_t(first->elementId().getHandle()), 0u);
  EXPECT_TRUE(record->hasNonDbro(second->elementId()));
  EXPECT_FALSE(record->has(second->elementId()));
  EXPECT_ZA_ERROR(record->getIdByIndex(0), eInvalidIndex);
  // The count goes down into nested complex children: first, second and the grandchild make 3.
  EXPECT_EQ(record->getTotalCount(true), 3);
  first->impl()->elementId().stub()->setFlag(ZaDbStub::kStubErased, true);
  EXPECT_EQ(record->getTotalCount(true), 2);
  EXPECT_EQ(record->getTotalCount(false), 3);
  first->impl()->elementId().stub()->setFlag(ZaDbStub::kStubErased, false);
  ZaDgElementIteratorPtr it = record->createIterator();
  EXPECT_TRUE(it->item() == first->elementId());
  // The owner frees its stubs; children held elsewhere lose their ids.
  owner.release();
  EXPECT_FALSE(first->isPersistent());
  // Only the test's own reference is left, so the record has kept none on the child.
  EXPECT_EQ(first->numRefs(), 1);
}
TEST_F(DgIterators, RemovingAnIdFreesOnlyItsOwnPrivateStub) {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  ZaDgElementPtr owner = ZaDgElement::cast(ZaDgComplexProxyGraphicsElement::desc()->create());
  auto* record = dynamic_cast<CDGComplexGeneral*>(owner->impl());
  ZaDgElementPtr resident = ZaDgElement::cast(ZaDgProxyElement::desc()->create());
  db->addZaDgElement(resident.get());
  ZaDgElementPtr first = ZaDgElement::cast(ZaDgProxyElement::desc()->create());
  ZaDgElementPtr second = ZaDgElement::cast(ZaDgProxyElement::desc()->create());
  // The resident child sits first in the list but has no private stub.
  record->add(resident.get());
  record->add(first.get());
  record->add(second.get());
  ASSERT_EQ(record->getNonDbroIdsSize(), 3u);
  // List positions and private stubs do not line up: the list is resident, first, second, but only
  // the last two have private stubs. Freeing by list position would hit the stub of first here, so
  // the checks below look at both remaining children.
  record->removeElementId(resident->elementId());
  EXPECT_TRUE(resident->isDBRO());
  EXPECT_TRUE(first->isPersistent());
  EXPECT_TRUE(second->isPersistent());
  record->removeElementId(second->elementId());
  EXPECT_FALSE(second->isPersistent());
  EXPECT_EQ(second->numRefs(), 1);
  ASSERT_EQ(record->getNonDbroIdsSize(), 1u);
  EXPECT_TRUE(record->getNonDbroIdByIndex(0) == first->elementId());
  // Ids in neither list change nothing.
  record->removeElementId(ZaDgElementId());
  // This id was taken out above, so it is in neither list by now.
  record->removeElementId(resident->elementId());
  EXPECT_EQ(record->getNonDbroIdsSize(), 1u);
  EXPECT_TRUE(first->isPersistent());
}

class DgComplexLists : public DgModuleTest {
 protected:
  DgComplexLists() {
    m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    m_owner = ZaDgElement::cast(ZaDgComplexProxyElement::desc()->create());
    // Must come before the children are added: it is the resident owner that makes them resident
    // too.
    m_db->addZaDgElement(m_owner.get());
    m_record = dynamic_cast<CDGComplexGeneral*>(m_owner->impl());
    for (int i = 0; i < 3; ++i) m_record->add(child().get());
  }
  // Keeps a reference to each new element and numbers it by creation. The constructor uses 0 to 2,
  // so the first child a test makes is id(3).
  ZaDgElementPtr child() {
    m_children.push_back(ZaDgElement::cast(ZaDgProxyElement::desc()->create()));
    return m_children.back();
  }
  // The resident list as stored, erased entries included.
  std::vector<ZaDgElementId> ids() {
    std::vector<ZaDgElementId> out;
    for (std::uint32_t i = 0; i < m_record->numItemsIntoContainer(); ++i) out.push_back(m_record->getIdByIndex(i));
    return out;
  }
  ZaDgElementId id(int i) { return m_children[std::size_t(i)]->elementId(); }

  ZaDgDatabasePtr m_db;
  ZaDgElementPtr m_owner;
  // Borrowed from m_owner and valid only as long as that element lives.
  CDGComplexGeneral* m_record = nullptr;
  std::vector<ZaDgElementPtr> m_children;
};

TEST_F(DgComplexLists, AResidentOwnerAddsItsChildrenToTheDatabase) {
  ASSERT_EQ(m_record->numItemsIntoContainer(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(m_children[std::size_t(i)]->isDBRO());
    EXPECT_TRUE(m_children[std::size_t(i)]->ownerId() == m_owner->elementId());
  }
  // Not listed, but owned.
  ZaDgElementPtr extra = child();
  m_record->add(extra.get(), false);
  EXPECT_EQ(m_record->numItemsIntoContainer(), 3u);
  EXPECT_TRUE(extra->ownerId() == m_owner->elementId());
  EXPECT_EQ(m_record->getItemIndex(id(1), true), 1);
  EXPECT_TRUE(m_record->getItem(2, true) == id(2));
  // An index past the end gives a null id here, whereas getIdByIndex() throws eInvalidIndex.
  EXPECT_TRUE(m_record->getItem(3, true).isNull());
  id(0).stub()->setFlag(ZaDbStub::kStubErased, true);
  EXPECT_EQ(m_record->getItemIndex(id(0), true), -1);
  // With erased entries skipped, the positions behind them close up: id(1) moves from 1 to 0, and
  // the erased id itself gives -1.
  EXPECT_EQ(m_record->getItemIndex(id(1), true), 0);
}

TEST_F(DgComplexLists, InsertingReplacingAndRemoving) {
  // The third child moved to the front keeps one entry.
  m_record->insertItem(0, m_children[2].get(), false);
  EXPECT_EQ(ids(), (std::vector<ZaDgElementId>{id(2), id(0), id(1)}));
  // Past the end: appended.
  ZaDgElementPtr fourth = child();
  m_record->insertItem(10, fourth.get(), false);
  EXPECT_EQ(ids(), (std::vector<ZaDgElementId>{id(2), id(0), id(1), id(3)}));
  // Counting without an erased entry.
  id(2).stub()->setFlag(ZaDbStub::kStubErased, true);
  ZaDgElementPtr fifth = child();
  // With id(2) erased, the live entries are id(0), id(1), id(3). Live position 1 is id(1), so the
  // new child goes in front of it, at stored position 2.
  m_record->insertItem(1, fifth.get(), true);
  EXPECT_EQ(ids(), (std::vector<ZaDgElementId>{id(2), id(0), id(4), id(1), id(3)}));
  id(2).stub()->setFlag(ZaDbStub::kStubErased, false);
  // Replacing takes the owner from the replaced child.
  ZaDgElementPtr sixth = child();
  m_record->setItem(0, sixth.get(), false);
  EXPECT_EQ(ids(), (std::vector<ZaDgElementId>{id(5), id(0), id(4), id(1), id(3)}));
  EXPECT_TRUE(m_children[2]->ownerId().isNull());
  m_record->setItem(9, m_children[2].get(), false);
  // Position 9 is past the five entries, so the call changes nothing; unlike insertItem(), it does
  // not append.
  EXPECT_EQ(ids().size(), 5u);
  // The unsigned literal picks the overload by position; the call with id(3) picks the one by id.
  // Both take the entry out, and the child removed here loses its owner.
  m_record->removeItem(1u, false);
  EXPECT_TRUE(m_children[0]->ownerId().isNull());
  m_record->removeItem(id(3), false);
  EXPECT_EQ(ids(), (std::vector<ZaDgElementId>{id(5), id(4), id(1)}));
  // An id no longer listed and a position past the end are both ignored.
  m_record->removeItem(id(3), false);
  m_record->removeItem(7u, false);
  EXPECT_EQ(ids().size(), 3u);
  m_record->removeElementId(id(4));
  EXPECT_EQ(ids(), (std::vector<ZaDgElementId>{id(5), id(1)}));
  m_record->removeAll(true);
  EXPECT_EQ(m_record->numItemsIntoContainer(), 0u);
  // Unlike removeItem(), this call empties the list but leaves the children owned.
  EXPECT_TRUE(m_children[1]->ownerId() == m_owner->elementId());
}

TEST_F(DgComplexLists, HandingTheIdOverMovesTheChildListsAlong) {
  ZaDgElementPtr replacement = ZaDgElement::cast(ZaDgComplexProxyElement::desc()->create());
  auto* newRecord = dynamic_cast<CDGComplexGeneral*>(replacement->impl());
  ZaDgElementPtr inMemory = child();
  newRecord->add(inMemory.get());
  EXPECT_FALSE(inMemory->isDBRO());
  // Taken before the handover, because afterwards the id belongs to the replacement.
  ZaDgElementId residentId = m_owner->elementId();
  m_owner->handOverTo(replacement.get());
  // The new element holds the resident id and made its child resident.
  ASSERT_TRUE(replacement->elementId() == residentId);
  ASSERT_EQ(newRecord->getIdsSize(), 1u);
  EXPECT_TRUE(inMemory->isDBRO());
  EXPECT_TRUE(inMemory->ownerId() == residentId);
  EXPECT_EQ(newRecord->getNonDbroIdsSize(), 0u);
  // The old element keeps its children in its other list.
  EXPECT_EQ(m_record->getIdsSize(), 0u);
  EXPECT_EQ(m_record->getNonDbroIdsSize(), 3u);
  EXPECT_TRUE(m_record->getNonDbroIdByIndex(0) == id(0));
}

TEST_F(DgComplexLists, ALevelReachesTheGraphicChildren) {
  ZaDgElementPtr cell = ZaDgElement::cast(ZaDgComplexProxyGraphicsElement::desc()->create());
  m_db->addZaDgElement(cell.get());
  auto* record = dynamic_cast<CDGComplexGeneral*>(cell->impl());
  ZaDgElementPtr line = ZaDgElement::cast(ZaDgProxyGraphicsElement::desc()->create());
  ZaDgElementPtr data = ZaDgElement::cast(ZaDgProxyElement::desc()->create());
  record->add(line.get());
  record->add(data.get());
  // The flag passes the level on to children, but only graphic ones take it; with false, further
  // down, only the cell itself changes.
  record->setLevelEntryId(12, true);
  EXPECT_EQ(record->getLevelEntryId(), 12u);
  EXPECT_EQ(line->impl()->getLevelEntryId(), 12u);
  EXPECT_NE(data->impl()->getLevelEntryId(), 12u);
  record->setLevelEntryId(13, false);
  EXPECT_EQ(line->impl()->getLevelEntryId(), 12u);
}

// While a database loads with several threads, an element opened for read
// from the closed state stays in memory through its stub until it is
// opened for write or the database lets the listed ones go.
TEST_F(DgComplexLists, ElementsOpenedWhileThreadsLoadStayInMemory) {
  // Restores the thread count on scope exit, also when a failing ASSERT returns early.
  struct ThreadsScope {
    ThreadsScope() { zaThreadsCounter().incrementCount(); }
    ~ThreadsScope() { zaThreadsCounter().decrementCount(); }
  };
  ZaDgElementPtr cell = ZaDgElement::cast(ZaDgComplexProxyElement::desc()->create());
  auto* record = dynamic_cast<CDGComplexGeneral*>(cell->impl());
  ZaDgElementPtr loose = child();
  // The cell knows the database without being added to it, so its child gets an id but does not
  // become resident.
  cell->impl()->setOwnDatabase(m_db.get());
  record->add(loose.get());
  const ZaDgElementId resident = id(0), inMemory = loose->elementId();
  ASSERT_FALSE(inMemory.isNull());
  m_db->setMultiThreadedMode(2);
  EXPECT_EQ(m_db->dbImpl()->mutexPool().numBuckets(), 97u);
  {
    ThreadsScope threads;
    ZaDgMutexAutoLockId lock(resident.stub(), m_db.get());
    EXPECT_TRUE(lock.isLocked());
    // Without a database there is no lock to take.
    ZaDgMutexAutoLockId none(resident.stub(), nullptr);
    EXPECT_FALSE(none.isLocked());
  }
  ThreadsScope threads;
  // A resident element closes when the last outside reference goes; the
  // one in memory is closed by hand.
  m_children[0].release();
  loose->impl()->setOpenMode(ZaDg::kNotOpen);
  // A raw pointer on purpose: a smart one would add a reference and spoil the counts checked
  // below.
  ZaRxObject* held = resident.stub()->object();
  ASSERT_EQ(held->numRefs(), 1);
  ASSERT_FALSE(resident.openObject(ZaDg::kForRead).isNull());
  EXPECT_TRUE(resident.stub()->hasFlag(ZaDbStub::kStubLocked));
  // The pointer returned by openObject() was a temporary and is gone, so the second reference is
  // the one held through the stub.
  EXPECT_EQ(held->numRefs(), 2);
  // A second read gives the element as it is.
  EXPECT_EQ(resident.openObject(ZaDg::kForRead).get(), held);
  EXPECT_EQ(held->numRefs(), 2);
  // Opening for write gives the extra reference up.
  ASSERT_FALSE(resident.openObject(ZaDg::kForWrite).isNull());
  EXPECT_FALSE(resident.stub()->hasFlag(ZaDbStub::kStubLocked));
  EXPECT_EQ(held->numRefs(), 1);
  // A resident element is not listed.
  EXPECT_EQ(m_db->dbImpl()->nonDbroLockListSize(), 0u);
  // An element that is not resident is listed; the database lets it go.
  const int looseRefs = loose->numRefs();
  ASSERT_FALSE(inMemory.openObject(ZaDg::kForRead).isNull());
  EXPECT_EQ(m_db->dbImpl()->nonDbroLockListSize(), 1u);
  EXPECT_EQ(loose->numRefs(), looseRefs + 1);
  m_db->dbImpl()->unlockAllNonDbroIds();
  EXPECT_EQ(m_db->dbImpl()->nonDbroLockListSize(), 0u);
  EXPECT_FALSE(inMemory.stub()->hasFlag(ZaDbStub::kStubLocked));
  EXPECT_EQ(loose->numRefs(), looseRefs);
  // The database's own stub gives the database.
  ZaDgElementPtr self = m_db->elementId().openObject(ZaDg::kForRead);
  EXPECT_EQ(self.get(), static_cast<ZaDgElement*>(m_db.get()));
  m_db->setMultiThreadedMode(0);
}

TEST_F(DgComplexLists, TheIdListForUndoGoesByHandles) {
  ZaDgRecordWriter out(ZaDg::kUndoFiler);
  m_record->saveIdListForUndo(out);
  // A four-byte count followed by eight bytes for each of three handles: 28 bytes.
  ASSERT_EQ(out.data().length(), 4u + 3 * 8);
  ZaDgRecordWriter file(ZaDg::kFileFiler);
  m_record->saveIdListForUndo(file);
  // The list is written for undo only; a file writer gets nothing.
  EXPECT_EQ(file.data().length(), 0u);
  std::vector<ZaDgElementId> before = ids();
  m_record->removeAll(true);
  ZaDgRecordReader in(out.data().getPtr(), out.data().length(), ZaDg::kUndoFiler);
  m_record->restoreIdListForUndo(in);
  // The children stayed in the database after removeAll(), so their handles still lead to the same
  // ids, in the same order.
  EXPECT_EQ(ids(), before);
  // A count past the bytes left.
  std::uint8_t claim[] = {0xFF, 0xFF, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  ZaDgRecordReader bad(claim, sizeof claim, ZaDg::kUndoFiler);
  // After the four count bytes only eight remain, room for one handle. The larger count must end
  // in an error and not in a read past the buffer.
  EXPECT_ZA_ERROR(m_record->restoreIdListForUndo(bad), eEndOfFile);
}
}  // namespace zatest_DgCollectionTest
