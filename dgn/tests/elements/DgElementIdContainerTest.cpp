// The paged child list of owner elements: its pages, the two iterators over
// them, appending in and out of a database, making held children resident,
// walking with entNext, pushing symbology down and partial undo.
#include <gtest/gtest.h>

#include <vector>

#include "DgTestModule.h"
#include "database/undo/ZaDbUndoObjFiler.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementIdContainer.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_DgElementIdContainerTest {
using zatest_DgTestModule::DgModuleTest;

/// Children of an owner record; graphics elements only unless told.
class OwnerContainer : public ZaDgElementIdContainer {
 public:
  OwnerContainer(ZaDgElementImpl* owner, std::uint32_t pageSize) : ZaDgElementIdContainer(pageSize), m_owner(owner) {}
  ZaDgElementImpl* owner() const override { return m_owner; }
  bool isValidClass(const ZaRxClass* c) const override {
    return m_anyClass || c->isDerivedFrom(ZaDgGraphicsElement::desc());
  }
  std::vector<std::uint32_t> pageCounts() const {
    std::vector<std::uint32_t> counts;
    for (Page* p = firstPage(); p; p = p->next) counts.push_back(p->count);
    return counts;
  }
  ZaDgElementImpl* m_owner;
  bool m_anyClass = false;
};

class DgElementIdContainer : public DgModuleTest {
 protected:
  DgElementIdContainer() { m_db->addZaDgElement(m_owner.get()); }
  ZaSmartPtr<ZaDgCellHeader3d> child() {
    m_children.push_back(ZaDgCellHeader3d::createObject());
    return m_children.back();
  }
  /// `n` resident children appended to `c`, their ids in order.
  std::vector<ZaDgElementId> fill(OwnerContainer& c, int n) {
    std::vector<ZaDgElementId> ids;
    for (int i = 0; i < n; ++i) ids.push_back(c.append(child().get()));
    return ids;
  }
  std::vector<ZaDgElementId> walk(OwnerContainer& c) {
    std::vector<ZaDgElementId> out;
    for (ZaDgElementId id = c.entNext(ZaDgElementId()); id.isValid(); id = c.entNext(id)) out.push_back(id);
    return out;
  }

  ZaDgDatabasePtr m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  ZaSmartPtr<ZaDgCellHeader3d> m_owner = ZaDgCellHeader3d::createObject();
  std::vector<ZaSmartPtr<ZaDgCellHeader3d>> m_children;
};

// Catches a zero page size accepted, and appends that do not fill the last
// page before starting a new one.
TEST_F(DgElementIdContainer, ItemsFillPagesOfTheirFixedSize) {
  EXPECT_ZA_ERROR(OwnerContainer(m_owner->impl(), 0), eInvalidInput);
  OwnerContainer c(m_owner->impl(), 2);
  std::vector<ZaDgElementId> ids = fill(c, 5);
  EXPECT_EQ(c.pageCounts(), (std::vector<std::uint32_t>{2, 2, 1}));
  EXPECT_EQ(c.itemCount(), 5u);
  for (const ZaDgElementId& id : ids) {
    EXPECT_EQ(id.database(), m_db.get());
    EXPECT_EQ(ZaDgElementId(id.stub()->owner()), m_owner->elementId());
  }
}

// Catches iterators that lose their place at page boundaries, walk back
// past the first id, seek without reaching later pages, or share their
// position with a clone; the pointer variant must not skip or give ids.
TEST_F(DgElementIdContainer, IteratorsWalkThePagesBothWays) {
  OwnerContainer c(m_owner->impl(), 2);
  EXPECT_TRUE(c.newIterator(true, false)->done());
  std::vector<ZaDgElementId> ids = fill(c, 3);
  ZaDgElementIteratorPtr it = c.newIterator(false, false);
  EXPECT_EQ(it->item(), ids[2]);
  it->step(false, false);
  EXPECT_EQ(it->item(), ids[1]);
  it->step(false, false);
  it->step(false, false);
  EXPECT_TRUE(it->done());
  it->step(true, false);
  EXPECT_TRUE(it->done());
  EXPECT_FALSE(it->seek(ZaDgElementId(m_owner->elementId())));
  EXPECT_TRUE(it->done());
  ASSERT_TRUE(it->seek(ids[2]));
  EXPECT_EQ(it->item(), ids[2]);
  it->seek(ids[1]);
  ZaSmartPtr<ZaDgElementIterator> copy = ZaDgElementIterator::cast(it->clone().get());
  copy->step(true, false);
  EXPECT_EQ(copy->item(), ids[2]);
  EXPECT_EQ(it->item(), ids[1]);

  ids[0].stub()->setFlag(ZaDbStub::kStubErased, true);
  EXPECT_EQ(c.newIterator(true, true)->item(), ids[1]);
  ZaDgElementIteratorPtr held = ZaDgNonDBROObjectIteratorImpl::createObject(&c);
  held->start(true, true);
  EXPECT_FALSE(held->done());
  EXPECT_ZA_ERROR(held->item(), eNotApplicable);
  EXPECT_ZA_ERROR(ZaDgElementIteratorImplAnother::createObject(nullptr), eNullObjectPointer);
}

// Catches entNext returning erased children or restarting the walk.
TEST_F(DgElementIdContainer, EntNextWalksTheChildrenThatAreNotErased) {
  OwnerContainer c(m_owner->impl(), 2);
  std::vector<ZaDgElementId> ids = fill(c, 5);
  ids[0].stub()->setFlag(ZaDbStub::kStubErased, true);
  ids[3].stub()->setFlag(ZaDbStub::kStubErased, true);
  EXPECT_EQ(walk(c), (std::vector<ZaDgElementId>{ids[1], ids[2], ids[4]}));
}

// Catches an append rule applied in the wrong case: each row is a child or
// an owner state that appending must refuse with its own code.
TEST_F(DgElementIdContainer, AppendingRefusesWhatCannotBeAChild) {
  OwnerContainer c(m_owner->impl(), 4);
  EXPECT_ZA_ERROR(c.append(nullptr), eNullObjectPointer);
  ZaDgElementPtr proxy = ZaDgElement::cast(ZaDgProxyElement::desc()->create().get());
  EXPECT_ZA_ERROR(c.append(proxy.get()), eIllegalEntityType);
  ZaSmartPtr<ZaDgCellHeader3d> other = ZaDgCellHeader3d::createObject();
  m_db->addZaDgElement(other.get());
  ZaSmartPtr<ZaDgCellHeader3d> owned = child();
  m_db->addZaDgElement(owned.get(), other->elementId());
  EXPECT_ZA_ERROR(c.append(owned.get()), eAlreadyInDb);
  ZaSmartPtr<ZaDgCellHeader3d> free = child();
  m_db->addZaDgElement(free.get());
  EXPECT_EQ(c.append(free.get()), free->elementId());
  EXPECT_EQ(free->ownerId(), m_owner->elementId());

  ZaSmartPtr<ZaDgCellHeader3d> loose = ZaDgCellHeader3d::createObject();
  OwnerContainer outside(loose->impl(), 4);
  EXPECT_ZA_ERROR(outside.append(free.get()), eOwnerNotInDatabase);
  // Ids read back into the list of an owner outside the database.
  ZaSmartPtr<ZaDbUndoObjFiler> filer = ZaDbUndoObjFiler::createObject(nullptr);
  c.writePartialUndo(filer.get());
  filer->rewind();
  outside.readPartialUndo(filer.get());
  EXPECT_ZA_ERROR(outside.append(child().get()), eNotInDatabase);
}

// Catches held children that stay without id, without owner, open, or
// referenced after the list became resident, and a release that leaks.
TEST_F(DgElementIdContainer, HeldChildrenBecomeResidentOrAreLetGo) {
  ZaSmartPtr<ZaDgCellHeader3d> loose = ZaDgCellHeader3d::createObject();
  loose->impl()->setOwnDatabase(m_db.get());
  OwnerContainer c(loose->impl(), 2);
  ZaSmartPtr<ZaDgCellHeader3d> a = child(), b = child();
  EXPECT_TRUE(c.append(a.get()).isNull());
  c.append(b.get());
  EXPECT_FALSE(c.isIdMode());
  EXPECT_EQ(a->numRefs(), 3);  // the fixture, `a` and the list
  m_db->addZaDgElement(loose.get());
  c.makeDBROList();
  EXPECT_TRUE(c.isIdMode());
  EXPECT_EQ(walk(c), (std::vector<ZaDgElementId>{a->elementId(), b->elementId()}));
  EXPECT_EQ(a->ownerId(), loose->elementId());
  EXPECT_EQ(a->database(), m_db.get());

  ZaSmartPtr<ZaDgCellHeader3d> other = ZaDgCellHeader3d::createObject();
  OwnerContainer held(other->impl(), 2);
  ZaSmartPtr<ZaDgCellHeader3d> d = ZaDgCellHeader3d::createObject();
  held.append(d.get());
  EXPECT_EQ(d->numRefs(), 2);
  held.freeNonDBROList();
  EXPECT_EQ(d->numRefs(), 1);
  EXPECT_EQ(held.itemCount(), 0u);
  EXPECT_TRUE(held.isIdMode());
}

// Catches a pushed property that misses a child or is also pushed to the
// child's own children, and a non-graphics child passed over silently.
TEST_F(DgElementIdContainer, PropertiesArePushedToEveryChild) {
  OwnerContainer c(m_owner->impl(), 2);
  fill(c, 3);
  for (auto& e : m_children) e->setInvisibleFlag(true, false);
  ZaSmartPtr<ZaDgCellHeader3d> grandchild = ZaDgCellHeader3d::createObject();
  grandchild->setInvisibleFlag(true, false);
  m_children[0]->add(grandchild.get());
  c.setSubentsVisibility(true);
  c.setSubentsColorIndex(5);
  c.setSubentsLineWeight(3);
  for (auto& e : m_children) {
    EXPECT_FALSE(e->getInvisibleFlag());
    EXPECT_EQ(e->getColorIndex(), 5u);
    EXPECT_EQ(e->getLineWeight(), 3u);
  }
  EXPECT_TRUE(grandchild->getInvisibleFlag());
  c.m_anyClass = true;
  ZaDgElementPtr proxy = ZaDgElement::cast(ZaDgProxyElement::desc()->create().get());
  c.append(proxy.get());
  EXPECT_ZA_ERROR(c.setSubentsColorIndex(1), eNotThatKindOfClass);
  // Properties of another element reach every child, graphics or not.
  ZaSmartPtr<ZaDgCellHeader3d> source = ZaDgCellHeader3d::createObject();
  source->setColorIndex(9, false);
  source->setLineWeight(6, false);
  c.setSubentsPropertiesFrom(source.get());
  for (auto& e : m_children) {
    EXPECT_EQ(e->getColorIndex(), 9u);
    EXPECT_EQ(e->getLineWeight(), 6u);
  }
  EXPECT_NE(grandchild->getColorIndex(), 9u);
}

// Catches partial undo that writes another count than it holds, reads into
// pages of the wrong size, or keeps a walk position into the old list.
TEST_F(DgElementIdContainer, PartialUndoRestoresTheListExactly) {
  OwnerContainer seven(m_owner->impl(), 4), five(m_owner->impl(), 4), empty(m_owner->impl(), 4);
  std::vector<ZaDgElementId> ids = fill(seven, 7);
  fill(five, 5);
  five.entNext(ZaDgElementId());
  ZaSmartPtr<ZaDbUndoObjFiler> filer = ZaDbUndoObjFiler::createObject(nullptr);
  seven.writePartialUndo(filer.get());
  empty.writePartialUndo(filer.get());
  filer->rewind();
  five.readPartialUndo(filer.get());
  EXPECT_EQ(five.pageCounts(), (std::vector<std::uint32_t>{4, 3}));
  EXPECT_EQ(walk(five), ids);
  five.readPartialUndo(filer.get());
  EXPECT_EQ(five.pageCount(), 0u);
  EXPECT_EQ(five.entNext(ZaDgElementId()), ZaDgElementId());
}
}  // namespace zatest_DgElementIdContainerTest
