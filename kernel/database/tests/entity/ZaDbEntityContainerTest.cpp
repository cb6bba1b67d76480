// Entity containers and their iterators: in-memory members becoming
// database objects, insertion and positions, the walk with its sequence
// end, propagation to sub-entities and damaged linked lists.
#include <gtest/gtest.h>

#include <vector>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/root/ZaAuditInfo.h"
#include "database/testsupport/ZaDbTestFilers.h"

namespace zatest_ZaDbEntityContainerTest {

ZaDbBlockTableRecordImpl* blockImpl(const ZaSmartPtr<ZaDbBlockTableRecord>& b) { return b->blockImpl(); }

std::vector<ZaDbObjectId> walk(ZaEntityContainer& c) {
  std::vector<ZaDbObjectId> out;
  for (ZaDbObjectId id = c.entNext(ZaDbObjectId()); !id.isNull() && out.size() < 20; id = c.entNext(id))
    out.push_back(id);
  return out;
}

// An owner outside any database holds its members by reference and gives
// no ids; joining a database turns them into objects it owns, in order.
TEST(ZaEntityContainer, MembersBecomeResidentWithTheirOwner) {
  EntityFixture f;
  ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
  ZaSmartPtr<EntTestLine> a(new EntTestLine, kZaRxObjAttach), b(new EntTestLine, kZaRxObjAttach);
  EXPECT_TRUE(block->appendZaDbEntity(a.get()).isNull());
  EXPECT_TRUE(block->appendZaDbEntity(b.get()).isNull());
  EXPECT_EQ(a->numRefs(), 2);
  ZaDbObjectId blockId = f.db->addZaDbObject(block.get());
  const ZaDbContainerEntries& entries = blockImpl(block)->entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(ZaDbObjectId(entries[0].id), a->objectId());
  EXPECT_EQ(ZaDbObjectId(entries[1].id), b->objectId());
  EXPECT_EQ(a->ownerId(), blockId);
  EXPECT_LT(a->getDbHandle(), b->getDbHandle());
  EXPECT_FALSE(a->isNewObject());
  // A resident entity cannot join an owner outside any database.
  ZaSmartPtr<ZaDbBlockTableRecord> loose(new ZaDbBlockTableRecord, kZaRxObjAttach);
  EXPECT_ZA_ERROR(loose->appendZaDbEntity(a.get()), eOwnerNotInDatabase);
}

// Insertion at the front and after an entry; positions count only live
// entries; putting an id back at a position.
TEST(ZaEntityContainer, InsertionAndPositions) {
  EntityFixture f;
  ZaDbObjectId block = f.db->addBlock(L"B");
  ZaDbObjectId a = f.db->append(block, new EntTestLine);
  ZaDbObjectId c = f.db->append(block, new EntTestLine);
  ZaSmartPtr<ZaDbBlockTableRecord> record = f.write<ZaDbBlockTableRecord>(block);
  ZaDbBlockTableRecordImpl* impl = blockImpl(record);
  ZaSmartPtr<EntTestLine> first(new EntTestLine, kZaRxObjAttach), middle(new EntTestLine, kZaRxObjAttach);
  ZaDbObjectId x = impl->insertAt(nullptr, first.get());
  ZaDbObjectId y = impl->insertAt(f.read<EntTestLine>(a).get(), middle.get());
  EXPECT_EQ(walk(*impl), (std::vector<ZaDbObjectId>{x, a, y, c}));
  f.write<EntTestLine>(a)->erase();
  EXPECT_EQ(impl->getEntityPosition(y), 1);
  EXPECT_EQ(impl->getEntityPosition(f.db->layerIdOf(L"0")), -1);
  impl->remove(c);
  impl->insertEntityAt(2, c);
  EXPECT_EQ(walk(*impl), (std::vector<ZaDbObjectId>{x, y, c}));

  // On [A, B]: position 1 with B's own id inserts nothing; another id goes
  // before B.
  ZaDbObjectId other = f.db->addBlock(L"C");
  ZaDbObjectId ea = f.db->append(other, new EntTestLine);
  ZaDbObjectId eb = f.db->append(other, new EntTestLine);
  ZaSmartPtr<ZaDbBlockTableRecord> otherRecord = f.write<ZaDbBlockTableRecord>(other);
  ZaDbBlockTableRecordImpl* o = blockImpl(otherRecord);
  o->insertEntityAt(1, eb);
  EXPECT_EQ(o->numEntries(), 2);
  o->insertEntityAt(1, y);
  EXPECT_EQ(walk(*o), (std::vector<ZaDbObjectId>{ea, y, eb}));
}

// The iterator: empty container, backwards over one item, all erased with
// and without skipping, a seek that misses, and an independent clone.
TEST(ZaEntityContainer, IteratorEdges) {
  EntityFixture f;
  ZaDbObjectId block = f.db->addBlock(L"B");
  ZaSmartPtr<ZaDbBlockTableRecord> record = f.read<ZaDbBlockTableRecord>(block);
  ZaSmartPtr<ZaDbObjectIterator> empty = record->newIterator();
  EXPECT_TRUE(empty->done());
  EXPECT_TRUE(empty->objectId().isNull());
  EXPECT_FALSE(empty->entity());
  record = nullptr;

  ZaDbObjectId only = f.db->append(block, new EntTestLine);
  record = f.read<ZaDbBlockTableRecord>(block);
  ZaSmartPtr<ZaDbObjectIterator> back = record->newIterator(false, true);
  EXPECT_EQ(back->objectId(), only);
  back->step(false, true);
  EXPECT_TRUE(back->done());

  ZaDbObjectId second = f.db->append(block, new EntTestLine);
  f.write<EntTestLine>(only)->erase();
  f.write<EntTestLine>(second)->erase();
  EXPECT_TRUE(record->newIterator(true, true)->done());
  EXPECT_EQ(record->newIterator(true, false)->objectId(), only);

  ZaSmartPtr<ZaDbObjectIterator> it = record->newIterator(true, false);
  EXPECT_FALSE(it->seek(f.db->layerIdOf(L"0")));
  EXPECT_TRUE(it->done());
  it->start(true, false);
  ZaSmartPtr<ZaDbObjectIterator> copy = static_cast<ZaDbObjectIteratorImpl*>(it.get())->cloneIterator();
  copy->step(true, false);
  EXPECT_EQ(it->objectId(), only);
  EXPECT_EQ(copy->objectId(), second);
}

// The walk over a block reference yields its live attributes, then the
// sequence end, then nothing. A reference passes property changes to its
// sequence end only: its attributes keep their own.
TEST(ZaEntityContainer, WalkAndPropagationWithSequenceEnd) {
  EntityFixture f;
  ZaDbBlockReference* raw = new ZaDbBlockReference;
  ZaDbObjectId refId = f.db->append(f.db->modelSpaceId(), raw);
  ZaSmartPtr<ZaDbBlockReference> ref = f.write<ZaDbBlockReference>(refId);
  std::vector<ZaDbObjectId> attributes;
  for (int i = 0; i < 3; ++i) {
    EntTestAttribute* a = new EntTestAttribute;
    attributes.push_back(ref->appendAttribute(a));
    a->release();
  }
  auto* impl = static_cast<ZaDbBlockReferenceImpl*>(static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(ref.get())));
  impl->addSeqEndIfNotPresent();
  ZaDbObjectId end = impl->getSeqEndId();
  ASSERT_FALSE(end.isNull());
  f.write<EntTestAttribute>(attributes[1])->erase();
  EXPECT_EQ(walk(*impl), (std::vector<ZaDbObjectId>{attributes[0], attributes[2], end}));
  EXPECT_EQ(f.write<ZaDbSequenceEnd>(end)->erase(), eCannotBeErasedByCaller);

  ZaDbObjectId walls = f.db->addLayer(L"Walls");
  ref->setLayer(walls);
  EXPECT_EQ(f.read<ZaDbSequenceEnd>(end)->layerId(), walls);
  EXPECT_EQ(f.read<EntTestAttribute>(attributes[0])->layer(), ZaString(L"0"));
  ref->setVisibility(ZaDb::kInvisible);
  EXPECT_EQ(f.read<EntTestAttribute>(attributes[0])->visibility(), ZaDb::kVisible);

  // A block record passes every change to all its entities, erased ones
  // included.
  ZaDbObjectId block = f.db->addBlock(L"B");
  ZaDbObjectId live = f.db->append(block, new EntTestLine);
  ZaDbObjectId erased = f.db->append(block, new EntTestLine);
  f.write<EntTestLine>(erased)->erase();
  ZaSmartPtr<ZaDbBlockTableRecord> record = f.write<ZaDbBlockTableRecord>(block);
  record->blockImpl()->setSubentsLayer(walls);
  EXPECT_EQ(f.read<EntTestLine>(live)->layerId(), walls);
  EXPECT_EQ(ZaDbEntity::cast(erased.safeOpenObject(ZaDb::kForRead, true).get())->layerId(), walls);
}

// A linked list of entities in damaged data that comes back to an entity
// already visited ends with an error instead of walking for ever.
TEST(ZaEntityContainer, CyclicLinkedListStops) {
  EntityFixture f;
  ZaDbObjectId block = f.db->addBlock(L"B");
  static ZaDbObjectId s_ids[3];
  for (ZaDbObjectId& id : s_ids) id = f.db->append(block, new EntTestLine);
  // 0 -> 1 -> 2 -> 1 -> ...
  auto links = [](const ZaDbObjectId& id, ZaDbObjectId& prev, ZaDbObjectId& next) {
    prev.setNull();
    next = id == s_ids[0] ? s_ids[1] : s_ids[id == s_ids[1] ? 2 : 1];
    return true;
  };
  ZaSmartPtr<ZaDbObjectIterator> it = ZaDbAc15ListObjectIteratorImpl::make(s_ids[0], s_ids[2], links);
  it->start(true, false);
  std::vector<ZaDbObjectId> seen;
  try {
    for (; !it->done() && seen.size() < 10; it->step(true, false)) seen.push_back(it->objectId());
    ADD_FAILURE() << "the cycle was not detected";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eCyclicDependency);
  }
  EXPECT_EQ(seen, (std::vector<ZaDbObjectId>{s_ids[0], s_ids[1], s_ids[2]}));
  EXPECT_TRUE(it->done());
}

// Owner chains that loop in damaged data still end the search for the
// entity's block.
TEST(ZaEntityContainer, BlockIdThroughOwners) {
  EntityFixture f;
  ZaDbObjectId block = f.db->addBlock(L"B");
  ZaDbBlockReference* ref = new ZaDbBlockReference;
  ZaDbObjectId refId = f.db->append(block, ref);
  ZaSmartPtr<ZaDbBlockReference> open = f.write<ZaDbBlockReference>(refId);
  EntTestAttribute* a = new EntTestAttribute;
  ZaDbObjectId attribute = open->appendAttribute(a);
  a->release();
  EXPECT_EQ(f.read<EntTestAttribute>(attribute)->blockId(), block);
  // The reference claims the attribute as its owner: a loop.
  static_cast<ZaDbStub*>(refId)->setOwner(attribute);
  ZaDbObjectId found = f.read<EntTestAttribute>(attribute)->blockId();
  EXPECT_TRUE(found == refId || found == attribute);
}

// The R2000 list form: a block writes its first and last entity and puts
// the links on its entities; each entity writes its links (none needed for
// neighbouring handles) and takes them off; reading back, the pending
// list is walked through the links and converted into the same entries.
TEST(ZaEntityContainer, R2000ListRoundTrip) {
  EntityFixture f;
  ZaDbObjectId block = f.db->addBlock(L"B");
  std::vector<ZaDbObjectId> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(f.db->append(block, new EntTestLine));
  TestController ctrl;
  ctrl.db = f.db.get();
  ctrl.version = ZaDb::kDHL_1015;
  TestDwgFiler list;
  list.ctrl = &ctrl;
  f.read<ZaDbBlockTableRecord>(block)->blockImpl()->dwgOutFields(&list);
  std::vector<TestDwgFiler> records(3);
  for (int i = 0; i < 3; ++i) {
    records[i].ctrl = &ctrl;
    f.read<EntTestLine>(ids[i])->dwgOutFields(&records[i]);
    EXPECT_FALSE(ZaDbEntityImpl::getNextEntId(f.read<EntTestLine>(ids[i]).get()).isValid());
  }
  for (int i = 0; i < 3; ++i) {
    records[i].pos = 0;
    f.write<EntTestLine>(ids[i])->dwgInFields(&records[i]);
  }
  EXPECT_EQ(ZaDbEntityImpl::getNextEntId(f.read<EntTestLine>(ids[0]).get()), ids[1]);

  ZaDbObjectId copy = f.db->addBlock(L"C");
  ZaSmartPtr<ZaDbBlockTableRecord> record = f.write<ZaDbBlockTableRecord>(copy);
  list.pos = 0;
  record->blockImpl()->dwgInFields(&list);
  EXPECT_FALSE(record->blockImpl()->isFullyLoaded());
  std::vector<ZaDbObjectId> walked;
  for (auto it = record->newIterator(); !it->done(); it->step()) walked.push_back(it->objectId());
  EXPECT_EQ(walked, ids);
  record->blockImpl()->verifyContent();
  EXPECT_TRUE(record->blockImpl()->isFullyLoaded());
  EXPECT_EQ(walk(*record->blockImpl()), ids);
  EXPECT_FALSE(ZaDbEntityImpl::getNextEntId(f.read<EntTestLine>(ids[0]).get()).isValid());
}

// A file lists an owner before its sub-entities: the owner's list is read
// while none of them carries its links yet. The list stays pending, and
// once the sub-entities are read it holds every one of them, in order.
TEST(ZaEntityContainer, R2000ListReadBeforeItsEntities) {
  EntityFixture f;
  ZaSmartPtr<ZaDbBlockReference> ref = f.write<ZaDbBlockReference>(f.db->append(f.db->modelSpaceId(), new ZaDbBlockReference));
  std::vector<ZaDbObjectId> attributes;
  for (int i = 0; i < 3; ++i) {
    EntTestAttribute* a = new EntTestAttribute;
    attributes.push_back(ref->appendAttribute(a));
    a->release();
  }
  TestController ctrl;
  ctrl.db = f.db.get();
  ctrl.version = ZaDb::kDHL_1015;
  TestDwgFiler list;
  list.ctrl = &ctrl;
  auto* source = dynamic_cast<ZaEntityContainer*>(ZaDbSystemInternals::getImpl(ref.get())->objectContainer());
  ASSERT_NE(source, nullptr);
  source->dwgOutFields(&list);
  std::vector<TestDwgFiler> records(attributes.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].ctrl = &ctrl;
    f.read<EntTestAttribute>(attributes[i])->dwgOutFields(&records[i]);
  }

  ZaSmartPtr<ZaDbBlockReference> read = f.write<ZaDbBlockReference>(f.db->append(f.db->modelSpaceId(), new ZaDbBlockReference));
  auto* target = dynamic_cast<ZaEntityContainer*>(ZaDbSystemInternals::getImpl(read.get())->objectContainer());
  list.pos = 0;
  target->dwgInFields(&list);
  EXPECT_FALSE(target->isFullyLoaded());
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].pos = 0;
    f.write<EntTestAttribute>(attributes[i])->dwgInFields(&records[i]);
  }
  ZaAuditInfo audit;
  audit.setFixErrors(true);
  target->verifyContent(&audit);
  EXPECT_TRUE(target->isFullyLoaded());
  EXPECT_EQ(audit.numErrors(), 0);
  EXPECT_EQ(walk(*target), attributes);
}

// Damaged links that come back to an entity stop the conversion there;
// with an audit the list is repaired from the recorded last entity
// backwards, each entity taken once.
TEST(ZaEntityContainer, CyclicR2000LinksAreRepairedOnce) {
  EntityFixture f;
  ZaDbObjectId block = f.db->addBlock(L"B");
  std::vector<ZaDbObjectId> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(f.db->append(block, new EntTestLine));
  auto link = [&](int i, int prev, int next) {
    ZaSmartPtr<EntTestLine> e = f.write<EntTestLine>(ids[i]);
    static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(e.get()))
        ->attachEntityStub(prev < 0 ? ZaDbObjectId() : ids[prev], next < 0 ? ZaDbObjectId() : ids[next]);
  };
  link(0, -1, 1);
  link(1, 0, 0);  // back to the first: a cycle
  link(2, 1, -1);
  ZaDbObjectId target = f.db->addBlock(L"T");
  ZaSmartPtr<ZaDbBlockTableRecord> record = f.write<ZaDbBlockTableRecord>(target);
  TestController ctrl;
  ctrl.db = f.db.get();
  ctrl.version = ZaDb::kDHL_1015;
  TestDwgFiler pending;
  pending.ctrl = &ctrl;
  pending.wrSoftPointerId(ids[0]);
  pending.wrSoftPointerId(ids[2]);
  pending.pos = 0;
  record->blockImpl()->dwgInFields(&pending);
  ZaAuditInfo audit;
  audit.setFixErrors(true);
  record->blockImpl()->verifyContent(&audit);
  EXPECT_EQ(audit.numErrors(), 1);
  EXPECT_EQ(walk(*record->blockImpl()), ids);
}

}  // namespace zatest_ZaDbEntityContainerTest
