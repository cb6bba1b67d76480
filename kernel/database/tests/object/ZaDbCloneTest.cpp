// Cloning objects: what the clone filers follow, deep clone inside one
// database with the translation of references, the wblock clone's special
// cases and errors, and a clone entering a dictionary owner.
#include <gtest/gtest.h>

#include "database/object/ZaDbAssocNetCloneCtx.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "database/object/ZaDbClone.h"
#include "database/filing/ZaDbCloneFilers.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/object/ZaDbObjectOverrule.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbCloneTest {

/// An entity with a point and one reference of each kind.
class CloneTestEnt : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(CloneTestEnt);
  ZaGePoint3d at;
  ZaDbObjectId hardRef, softRef, softOwned, hardOwned;
  /// Moves the point; refuses what is not a uniform scale.
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override {
    if (!m.isUniScaledOrtho()) return eCannotScaleNonUniformly;
    assertWriteEnabled();
    at = m * at;
    return eOk;
  }
  ZaResult dwgOutFields(ZaDbDwgFiler* f) const override {
    ZaResult r = ZaDbEntity::dwgOutFields(f);
    f->wrPoint3d(at);
    f->wrHardPointerId(hardRef);
    f->wrSoftPointerId(softRef);
    f->wrSoftOwnershipId(softOwned);
    f->wrHardOwnershipId(hardOwned);
    return r;
  }
  ZaResult dwgInFields(ZaDbDwgFiler* f) override {
    ZaResult r = ZaDbEntity::dwgInFields(f);
    at = f->rdPoint3d();
    hardRef = f->rdHardPointerId();
    softRef = f->rdSoftPointerId();
    softOwned = f->rdSoftOwnershipId();
    hardOwned = f->rdHardOwnershipId();
    return r;
  }
};
ZaRxObjectPtr makeCloneTestEnt() { return ZaRxObjectPtr(new CloneTestEnt, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(CloneTestEnt, ZaDbEntity, L"CloneTestEnt", makeCloneTestEnt)

ZaArray<ZaDbObjectId> ids(const ZaDbObjectId& id) {
  ZaArray<ZaDbObjectId> list;
  list.append(id);
  return list;
}

struct CloneFixture : EntityFixture {
  ScopedRxClass<ZaDbIdMapping> mapping;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImpl;
  ScopedRxClass<ZaDbDeepCloneFiler> deepFiler;
  ScopedRxClass<ZaDbWblockCloneFiler> wblockFiler;
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbObjectOverrule> objectOverrule;
  ScopedRxClass<CloneTestEnt> ent;

  /// An entity in `block` referring to four fresh records: hard pointer,
  /// soft pointer, soft-owned, hard-owned.
  ZaDbObjectId addEntity(const ZaDbObjectId& block, double x = 1) {
    auto* e = new CloneTestEnt;
    e->at = ZaGePoint3d(x, 2, 3);
    e->hardRef = db->addLayer(ZaString().format(L"hard%g", x));
    e->softRef = db->addLayer(ZaString().format(L"soft%g", x));
    e->softOwned = db->addLayer(ZaString().format(L"softOwned%g", x));
    e->hardOwned = db->addLayer(ZaString().format(L"hardOwned%g", x));
    return db->append(block, e);
  }
  static ZaSmartPtr<ZaDbIdMappingImpl> newMapping(ZaDbDatabase* source, ZaDbDatabase* dest,
                                                  ZaDb::DeepCloneType type = ZaDb::kCloneObjects) {
    ZaSmartPtr<ZaDbIdMappingImpl> m = ZaDbIdMappingImpl::createObject();
    m->setOrigDb(source);
    m->setDestDb(dest);
    m->setDeepCloneContext(type);
    return m;
  }
};

/// The mapping's entry for `key`: whether it exists, its value and flags.
struct Entry {
  bool found;
  bool nullValue, ownerXlated;
  bool operator==(const Entry&) const = default;
};
Entry entryOf(ZaDbIdMapping& m, const ZaDbObjectId& key) {
  ZaDbIdPair pair(key);
  bool found = m.compute(pair);
  return {found, found && pair.value().isNull(), pair.isOwnerXlated()};
}

// Which references each filer queues or marks while an entity is written.
TEST(ZaDbCloneFilers, ReferencesFollowedByKind) {
  struct Row {
    bool wblock;
    Entry hard, soft, softOwned, hardOwned;
  };
  const Entry none{false, false, false}, reserved{true, true, false}, owned{true, true, true};
  const Row rows[] = {
      {false, none, none, owned, owned},
      {true, reserved, none, owned, owned},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.wblock ? "wblock" : "deep");
    CloneFixture f;
    ZaSmartPtr<CloneTestEnt> e = f.read<CloneTestEnt>(f.addEntity(f.db->modelSpaceId()));
    ZaSmartPtr<ZaDbIdMappingImpl> m = CloneFixture::newMapping(f.db.get(), f.db.get());
    ZaSmartPtr<ZaDbDeepCloneFiler> filer;
    if (row.wblock)
      filer = ZaDbWblockCloneFiler::createObject(m.get());
    else
      filer = ZaDbDeepCloneFiler::createObject(m.get());
    EXPECT_EQ(filer->filerType(), row.wblock ? ZaDb::kWblockCloneFiler : ZaDb::kDeepCloneFiler);
    e->dwgOutFields(filer.get());
    EXPECT_EQ(entryOf(*m, e->hardRef), row.hard);
    EXPECT_EQ(entryOf(*m, e->softRef), row.soft);
    EXPECT_EQ(entryOf(*m, e->softOwned), row.softOwned);
    EXPECT_EQ(entryOf(*m, e->hardOwned), row.hardOwned);
    // The walk gives the queued ids in order; soft-owned objects only
    // under deep clone.
    std::vector<ZaDbObjectId> queued;
    ZaDbObjectId id;
    for (filer->start(); filer->nextReference(id);) queued.push_back(id);
    std::vector<ZaDbObjectId> expected{e->softOwned, e->hardOwned};
    if (row.wblock) {
      // The owner goes as a hard pointer, first of all.
      ASSERT_FALSE(queued.empty());
      EXPECT_EQ(queued.front(), e->ownerId());
      expected = {e->hardRef, e->hardOwned};
    }
    // The layer and linetype pointers of the entity base come before.
    ASSERT_GE(queued.size(), expected.size());
    EXPECT_EQ(std::vector<ZaDbObjectId>(queued.end() - expected.size(), queued.end()), expected);
  }
}

// A deep clone into another block: the clone joins that block, its
// owned objects are cloned and its references name the clones; pointers
// stay on the source's objects of the same database.
TEST(ZaDbClone, DeepCloneTranslatesReferences) {
  CloneFixture f;
  ZaDbObjectId source = f.addEntity(f.db->modelSpaceId());
  ZaDbObjectId target = f.db->addBlock(L"T");
  ZaSmartPtr<ZaDbIdMappingImpl> m = ZaDbIdMappingImpl::createObject();
  ZaDbClone::deepCloneObjects(ids(source), target, *m);

  ZaDbIdPair pair(source);
  ASSERT_TRUE(m->compute(pair));
  EXPECT_TRUE(pair.isCloned());
  EXPECT_TRUE(pair.isPrimary());
  ZaSmartPtr<CloneTestEnt> src = f.read<CloneTestEnt>(source), clone = f.read<CloneTestEnt>(pair.value());
  EXPECT_NE(clone->objectId(), source);
  EXPECT_EQ(clone->ownerId(), target);
  EXPECT_EQ(clone->at, ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(clone->hardRef, src->hardRef);
  EXPECT_EQ(clone->softRef, src->softRef);
  for (auto [from, to] : {std::pair{src->softOwned, clone->softOwned}, std::pair{src->hardOwned, clone->hardOwned}}) {
    ZaDbIdPair owned(from);
    ASSERT_TRUE(m->compute(owned));
    EXPECT_TRUE(owned.isCloned());
    EXPECT_FALSE(owned.isPrimary());
    EXPECT_EQ(to, owned.value());
    EXPECT_NE(to, from);
  }
  EXPECT_FALSE(ZaDbSystemInternals::getImpl(clone.get())->hasFlag(ZaDbObjectImpl::kIdsInFlux));
  std::vector<ZaDbObjectId> inTarget;
  for (auto it = f.read<ZaDbBlockTableRecord>(target)->newIterator(); !it->done(); it->step())
    inTarget.push_back(it->objectId());
  EXPECT_EQ(inTarget, std::vector<ZaDbObjectId>{clone->objectId()});
  // The same mapping clones nothing twice.
  EXPECT_TRUE(src->deepClone(*m, f.read<ZaDbObject>(target).get(), true).isNull());
}

// Errors of the clone entry points and drivers.
TEST(ZaDbClone, Errors) {
  CloneFixture f;
  ZaDbObjectId source = f.addEntity(f.db->modelSpaceId());
  ZaSmartPtr<ZaDbEntity> ent = f.read<ZaDbEntity>(source);
  ZaSmartPtr<EntityTestDb> other(new EntityTestDb, kZaRxObjAttach);
  ZaSmartPtr<ZaDbIdMappingImpl> toOther = CloneFixture::newMapping(other.get(), other.get());
  EXPECT_ZA_ERROR(ent->deepClone(*toOther, nullptr, true), eWrongDatabase);
  ZaSmartPtr<ZaDbIdMappingImpl> empty = ZaDbIdMappingImpl::createObject();
  EXPECT_ZA_ERROR(ent->deepClone(*empty, nullptr, true), eNoDatabase);
  // A wblock clone into an owner of a third database.
  ZaSmartPtr<EntityTestDb> third(new EntityTestDb, kZaRxObjAttach);
  ZaSmartPtr<ZaDbObject> thirdOwner = third->modelSpaceId().safeOpenObject(ZaDb::kForRead);
  EXPECT_ZA_ERROR(ent->wblockClone(*toOther, thirdOwner.get(), true), eInvalidOwnerObject);
  ZaSmartPtr<ZaDbIdMappingImpl> m = ZaDbIdMappingImpl::createObject();
  EXPECT_ZA_ERROR(ZaDbClone::deepCloneObjects(ids(source), ZaDbObjectId(), *m), eOwnerNotSet);
  EXPECT_ZA_ERROR(ZaDbClone::deepCloneObjects(ids(source), other->modelSpaceId(), *m), eWrongDatabase);
  EXPECT_ZA_ERROR(ZaDbClone::wblockCloneObjects(ids(source), other->modelSpaceId(), *m, ZaDb::kDrcXrefMangleName),
                  eInvalidInput);
  // Nothing to clone and no source: no start at all.
  ZaSmartPtr<ZaDbIdMappingImpl> idle = ZaDbIdMappingImpl::createObject();
  ZaDbClone::wblockCloneObjects(ZaArray<ZaDbObjectId>(), ZaDbObjectId(), *idle, ZaDb::kDrcIgnore);
  EXPECT_FALSE(idle->isStarted());
}

// Wblock clone: an erased source leaves neither clone nor entry; binding
// skips paper-space objects; a primary clone's source owner maps to the
// given owner.
TEST(ZaDbClone, WblockCloneSpecialCases) {
  CloneFixture f;
  ZaSmartPtr<EntityTestDb> dest(new EntityTestDb, kZaRxObjAttach);
  ZaSmartPtr<ZaDbObject> owner = dest->modelSpaceId().safeOpenObject(ZaDb::kForRead);

  ZaDbObjectId erased = f.addEntity(f.db->modelSpaceId(), 1);
  f.write<ZaDbEntity>(erased)->erase();
  ZaSmartPtr<ZaDbIdMappingImpl> m = CloneFixture::newMapping(f.db.get(), dest.get(), ZaDb::kCloneWblockObjects);
  EXPECT_TRUE(f.read<ZaDbEntity>(erased)->wblockClone(*m, owner.get(), true).isNull());
  EXPECT_FALSE(entryOf(*m, erased).found);

  ZaDbObjectId paper = f.addEntity(f.db->paperSpaceId(), 2);
  ZaSmartPtr<ZaDbIdMappingImpl> bind = CloneFixture::newMapping(f.db.get(), dest.get(), ZaDb::kCloneXrefBind);
  EXPECT_TRUE(f.read<ZaDbEntity>(paper)->wblockClone(*bind, owner.get(), true).isNull());
  EXPECT_FALSE(entryOf(*bind, paper).found);

  ZaDbObjectId model = f.addEntity(f.db->modelSpaceId(), 3);
  ZaSmartPtr<ZaDbObject> clone = f.read<ZaDbEntity>(model)->wblockClone(*m, owner.get(), true);
  ASSERT_FALSE(clone.isNull());
  EXPECT_EQ(clone->database(), dest.get());
  EXPECT_EQ(clone->ownerId(), dest->modelSpaceId());
  ZaDbIdPair ownerPair(f.db->modelSpaceId());
  ASSERT_TRUE(m->compute(ownerPair));
  EXPECT_EQ(ownerPair.value(), dest->modelSpaceId());
}

/// An overrule that answers every clone itself.
class CountingOverrule : public ZaDbObjectOverrule {
 public:
  int calls = 0;
  bool isApplicable(const ZaRxObject*) const override { return true; }
  ZaSmartPtr<ZaDbObject> deepClone(const ZaDbObject*, ZaDbIdMapping&, ZaDbObject*, bool) override {
    ++calls;
    return ZaSmartPtr<ZaDbObject>();
  }
};

// The entry points go through an object overrule when one applies.
TEST(ZaDbClone, OverruleTakesTheClone) {
  CloneFixture f;
  ZaDbObjectId source = f.addEntity(f.db->modelSpaceId());
  ZaStaticRxObject<CountingOverrule> overrule;
  ZaRxOverrule::addOverrule(CloneTestEnt::desc(), &overrule);
  ZaRxOverrule::setIsOverruling(true);
  ZaSmartPtr<ZaDbIdMappingImpl> m = CloneFixture::newMapping(f.db.get(), f.db.get());
  EXPECT_TRUE(f.read<ZaDbEntity>(source)->deepClone(*m, nullptr, true).isNull());
  ZaRxOverrule::setIsOverruling(false);
  ZaRxOverrule::removeOverrule(CloneTestEnt::desc(), &overrule);
  EXPECT_EQ(overrule.calls, 1);
  EXPECT_FALSE(entryOf(*m, source).found);
}

/// An xrecord added to the database, closed.
ZaDbObjectId newXrecord(EntityFixture& f) {
  ZaDbXrecord* x = new ZaDbXrecord;
  ZaDbObjectId id = f.db->addZaDbObject(x);
  x->release();
  return id;
}

/// A dictionary holding a fresh xrecord under each of `names`.
ZaDbObjectId newDictionary(EntityFixture& f, std::initializer_list<const wchar_t*> names) {
  ZaDbDictionary* d = new ZaDbDictionary;
  ZaDbObjectId id = f.db->addZaDbObject(d);
  for (const wchar_t* name : names) d->setAt(name, f.write<ZaDbObject>(newXrecord(f)).get());
  d->release();
  return id;
}

// An xrecord cloned with what it owns: its ownership item names the clone
// of the owned xrecord, its pointer item still the same layer (items filed
// as result buffers through the clone filers, so references translate).
TEST(ZaDbClone, XrecordReferencesTranslate) {
  CloneFixture f;
  const ZaDbObjectId owned = newXrecord(f), layer = f.db->addLayer(L"L");
  const ZaDbObjectId source = newXrecord(f);
  {
    ZaSmartPtr<ZaResBuf> own = ZaResBuf::newRb(360), ptr = ZaResBuf::newRb(340), text = ZaResBuf::newRb(1);
    own->setObjectId(owned);
    ptr->setObjectId(layer);
    text->setString(L"kept");
    text->setNext(own.get());
    own->setNext(ptr.get());
    ASSERT_EQ(f.write<ZaDbXrecord>(source)->setFromRbChain(text.get(), f.db.get()), eOk);
  }
  ZaSmartPtr<ZaDbIdMappingImpl> m = ZaDbIdMappingImpl::createObject();
  ZaDbClone::deepCloneObjects(ids(source), newDictionary(f, {}), *m);
  ZaDbIdPair pair(source), ownedPair(owned);
  ASSERT_TRUE(m->compute(pair) && pair.isCloned());
  ASSERT_TRUE(m->compute(ownedPair) && ownedPair.isCloned());
  ZaSmartPtr<ZaResBuf> chain = f.read<ZaDbXrecord>(pair.value())->rbChain(f.db.get());
  ASSERT_TRUE(chain && chain->next() && chain->next()->next());
  EXPECT_EQ(ZaString(chain->getString()), ZaString(L"kept"));
  EXPECT_EQ(chain->next()->getObjectId(f.db.get()), ownedPair.value());
  EXPECT_EQ(chain->next()->next()->getObjectId(f.db.get()), layer);
}

// A clone whose owner was never mapped has no home in the destination: the
// translation discards it and erases it for good; what it owned (cloned
// with it, its owner taken care of by its owner) stays, owned by nothing.
TEST(ZaDbClone, CloneWithoutMappedOwnerIsDiscarded) {
  CloneFixture f;
  ZaSmartPtr<EntityTestDb> dest(new EntityTestDb, kZaRxObjAttach);
  const ZaDbObjectId outer = newDictionary(f, {}), inner = newDictionary(f, {L"Y"});
  f.write<ZaDbDictionary>(outer)->setAt(L"E", f.write<ZaDbObject>(inner).get());
  const ZaDbObjectId owned = f.read<ZaDbDictionary>(inner)->getAt(L"Y");
  f.write<ZaDbDictionary>(inner)->setTreatElementsAsHard(true);
  ZaSmartPtr<ZaDbIdMappingImpl> m = CloneFixture::newMapping(f.db.get(), dest.get(), ZaDb::kCloneWblockObjects);
  ZaSmartPtr<ZaDbObject> made = f.read<ZaDbDictionary>(inner)->wblockClone(*m, nullptr, false);
  ASSERT_FALSE(made.isNull());
  const ZaDbObjectId clone = made->objectId();
  made = ZaSmartPtr<ZaDbObject>();
  EXPECT_EQ(entryOf(*m, inner), (Entry{true, false, false}));
  ZaDbIdPair ownedPair(owned);
  ASSERT_TRUE(m->compute(ownedPair) && ownedPair.isCloned());
  ASSERT_EQ(f.read<ZaDbObject>(ownedPair.value())->ownerId(), inner);

  ZaDbClone::xlateObjects(*m);
  EXPECT_EQ(entryOf(*m, inner), (Entry{true, true, true}));
  EXPECT_TRUE(static_cast<ZaDbStub*>(clone)->hasFlag(ZaDbStub::kStubPermanentlyErased));
  EXPECT_TRUE(clone.openObject(ZaDb::kForRead).isNull());
  EXPECT_TRUE(f.read<ZaDbObject>(ownedPair.value())->ownerId().isNull());
  EXPECT_EQ(f.read<ZaDbDictionary>(inner)->ownerId(), outer);
}

// A clone entering a dictionary: the name it had in its source dictionary,
// changed for an external reference's block by the kind of copy; a taken
// name keeps the existing entry or hands its id to the clone.
TEST(ZaDbClone, AppendToDictionaryOwner) {
  struct Row {
    int context;
    ZaDb::DuplicateRecordCloning drc;
    bool xref;
    const wchar_t* sourceName;
    std::initializer_list<const wchar_t*> taken;
    const wchar_t* expectedName;  // where the clone's entry ends up
    bool cloneKeepsEntry;         // false: the pair maps onto the existing entry
  };
  const Row rows[] = {
      {ZaDb::kCloneXrefBind, ZaDb::kDrcIgnore, true, L"STYLE", {L"X$0$STYLE"}, L"X$1$STYLE", true},
      {ZaDb::kCloneObjects, ZaDb::kDrcIgnore, true, L"STYLE", {}, L"X|STYLE", true},
      {9, ZaDb::kDrcIgnore, true, L"STYLE", {}, L"STYLE", true},
      {ZaDb::kCloneObjects, ZaDb::kDrcIgnore, false, L"STYLE", {L"STYLE"}, L"STYLE", false},
      {ZaDb::kCloneObjects, ZaDb::kDrcReplace, false, L"STYLE", {L"STYLE"}, L"STYLE", true},
      {ZaDb::kCloneObjects, ZaDb::kDrcIgnore, false, L"*A7", {L"*A1"}, nullptr, true},
  };
  int i = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(i++);
    CloneFixture f;
    ZaDbObjectId sourceDict = newDictionary(f, {row.sourceName});
    ZaDbObjectId source = f.read<ZaDbDictionary>(sourceDict)->newIterator()->objectId();
    ZaDbObjectId destDict = newDictionary(f, row.taken);
    ZaDbObjectId existing =
        row.taken.size() ? f.read<ZaDbDictionary>(destDict)->getAt(*row.taken.begin()) : ZaDbObjectId();
    ZaDbObjectId cloneId = newXrecord(f);
    ZaDbObject* cloneObject = f.read<ZaDbObject>(cloneId).get();

    ZaSmartPtr<ZaDbIdMappingImpl> m =
        CloneFixture::newMapping(f.db.get(), f.db.get(), ZaDb::DeepCloneType(row.context));
    m->setDuplicateRecordCloning(row.drc);
    if (row.xref) m->setInsertingXrefBlockId(f.db->addBlock(L"X"));
    ZaDbIdPair pair(source, cloneId, true);
    f.write<ZaDbObject>(cloneId)->appendToOwner(pair, f.write<ZaDbDictionary>(destDict).get(), *m);

    ZaSmartPtr<ZaDbDictionary> dest = f.read<ZaDbDictionary>(destDict);
    if (!row.expectedName) {
      EXPECT_EQ(dest->numEntries(), 2u);
      EXPECT_TRUE(dest->nameAt(pair.value()).left(2) == L"*A");
      EXPECT_EQ(pair.value(), cloneId);
      continue;
    }
    ZaDbObjectId atName = dest->getAt(row.expectedName);
    EXPECT_EQ(pair.isCloned(), row.cloneKeepsEntry);
    if (row.drc == ZaDb::kDrcReplace) {
      // The clone lives on under the existing entry's id.
      EXPECT_EQ(pair.value(), existing);
      EXPECT_EQ(atName, existing);
      EXPECT_EQ(f.read<ZaDbObject>(existing).get(), cloneObject);
    } else if (row.cloneKeepsEntry) {
      EXPECT_EQ(atName, cloneId);
      EXPECT_EQ(f.read<ZaDbObject>(cloneId)->ownerId(), destDict);
    } else {
      EXPECT_EQ(pair.value(), existing);
      EXPECT_EQ(atName, existing);
      EXPECT_EQ(f.read<ZaDbObject>(cloneId)->ownerId(), f.db->objectId());
    }
  }
  // Only dictionaries take objects.
  CloneFixture f;
  ZaSmartPtr<ZaDbIdMappingImpl> m = CloneFixture::newMapping(f.db.get(), f.db.get());
  ZaDbIdPair pair(newXrecord(f));
  ZaSmartPtr<ZaDbObject> block = f.write<ZaDbObject>(f.db->addBlock(L"B"));
  EXPECT_ZA_ERROR(f.write<ZaDbObject>(newXrecord(f))->appendToOwner(pair, block.get(), *m), eInvalidOwnerObject);
}

/// A block "B" with a test entity at (1, 2, 3) and a line, a reference to it
/// in model space, an empty target block and a block table for the
/// anonymous block of what resists the transform.
struct ExplodeFixture : CloneFixture {
  ScopedRxClass<ZaDbSymbolTable> table;
  ScopedRxClass<ZaDbBlockTable> blockTable;
  ZaDbObjectId block = db->addBlock(L"B"), target = db->addBlock(L"T"), ref;
  ZaDbObjectId ent, line;
  ExplodeFixture() {
    ZaSmartPtr<ZaDbBlockTable> t = ZaDbBlockTable::createObject();
    ZaDbDatabaseImpl::getImpl(db.get())->dbIds().blockTable = db->addZaDbObject(t.get());
    ent = addEntity(block);
    line = db->append(block, new EntTestLine);
    auto* r = new ZaDbBlockReference;
    r->setBlockTableRecord(block);
    ref = db->append(db->modelSpaceId(), r);
  }
  std::vector<ZaDbObjectId> contents(const ZaDbObjectId& id) {
    std::vector<ZaDbObjectId> ids;
    for (auto it = read<ZaDbBlockTableRecord>(id)->newIterator(); !it->done(); it->step())
      ids.push_back(it->objectId());
    return ids;
  }
  ZaResult explode(ZaArray<ZaDbObjectId>* newIds) {
    return read<ZaDbBlockReference>(ref)->explodeToBlock(write<ZaDbBlockTableRecord>(target).get(), newIds);
  }
};

// Exploding into a block: with the identity the clones go straight in; a
// placement moves them; a non-uniform scale puts what refuses it into an
// anonymous block inserted with the transform. The drawing's associative
// clone context is given the placement.
TEST(ZaDbBlockReferenceExplode, ExplodeToBlock) {
  struct Row {
    const char* what;
    ZaGePoint3d position;
    double rotation;
    ZaGeScale3d scale;
    ZaGePoint3d expectedAt;  // the test entity's point after the explode
    bool wrapped;            // the test entity went into an anonymous block
  };
  const Row rows[] = {
      {"identity", {0, 0, 0}, 0.0, {1, 1, 1}, {1, 2, 3}, false},
      {"moved and turned", {10, 0, 0}, 3.141592653589793 / 2, {1, 1, 1}, {8, 1, 3}, false},
      {"mirrored", {0, 0, 0}, 0.0, {-2, 2, 2}, {-2, 4, 6}, false},
      {"non-uniform", {0, 0, 0}, 0.0, {2, 3, 1}, {1, 2, 3}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ExplodeFixture f;
    {
      ZaSmartPtr<ZaDbBlockReference> r = f.write<ZaDbBlockReference>(f.ref);
      r->setPosition(row.position);
      r->setRotation(row.rotation);
      r->setScaleFactors(row.scale);
    }
    ZaDbAssocNetCloneCtx context;  // as an associative framework cloning its actions attaches one
    context.attach(f.db.get());
    ZaArray<ZaDbObjectId> newIds;
    ASSERT_EQ(f.explode(&newIds), eOk);
    // Actions cloned along get the placement; the identity moves nothing.
    const bool identity = std::string(row.what) == "identity";
    EXPECT_EQ(context.hasActionTransform(), !identity);
    if (!identity) {
      EXPECT_TRUE(context.actionTransform().isEqualTo(f.read<ZaDbBlockReference>(f.ref)->blockTransform()));
    }
    std::vector<ZaDbObjectId> inTarget = f.contents(f.target);
    EXPECT_EQ(inTarget, std::vector<ZaDbObjectId>(newIds.begin(), newIds.end()));
    ASSERT_EQ(inTarget.size(), 2u);
    EXPECT_EQ(f.contents(f.block), (std::vector<ZaDbObjectId>{f.ent, f.line}));  // the source stays
    ZaSmartPtr<CloneTestEnt> placed;
    if (row.wrapped) {
      // The wrap reference joins the target before the first entity placed.
      ZaSmartPtr<ZaDbBlockReference> wrapRef = f.read<ZaDbBlockReference>(inTarget[0]);
      ASSERT_TRUE(wrapRef);
      EXPECT_TRUE(wrapRef->blockTransform().isEqualTo(f.read<ZaDbBlockReference>(f.ref)->blockTransform()));
      ZaSmartPtr<ZaDbBlockTableRecord> wrap = f.read<ZaDbBlockTableRecord>(wrapRef->blockTableRecord());
      ASSERT_TRUE(wrap);
      EXPECT_EQ(wrap->getName().left(2), L"*E");
      std::vector<ZaDbObjectId> wrapped = f.contents(wrap->objectId());
      ASSERT_EQ(wrapped.size(), 1u);
      placed = f.read<CloneTestEnt>(wrapped[0]);
      EXPECT_TRUE(f.read<EntTestLine>(inTarget[1]));
    } else {
      placed = f.read<CloneTestEnt>(inTarget[0]);
      EXPECT_EQ(placed->ownerId(), f.target);
    }
    ASSERT_TRUE(placed);
    EXPECT_NE(placed->objectId(), f.ent);
    EXPECT_TRUE(placed->at.isEqualTo(row.expectedAt)) << placed->at.x << " " << placed->at.y << " " << placed->at.z;
  }
}

// Refusals: a block that may not be exploded, a null target, and the owner
// space forms.
TEST(ZaDbBlockReferenceExplode, Refusals) {
  ExplodeFixture f;
  EXPECT_ZA_ERROR(f.read<ZaDbBlockReference>(f.ref)->explodeToBlock(nullptr), eNullObjectPointer);
  f.write<ZaDbBlockTableRecord>(f.block)->setExplodable(false);
  EXPECT_EQ(f.explode(nullptr), eCannotExplodeEntity);
  EXPECT_TRUE(f.contents(f.target).empty());
  f.write<ZaDbBlockTableRecord>(f.block)->setExplodable(true);
  f.write<ZaDbBlockReference>(f.ref)->setScaleFactors(ZaGeScale3d(1, 2, 1));
  EXPECT_EQ(f.read<ZaDbBlockReference>(f.ref)->explodeToOwnerSpace(), eNotApplicable);
  ZaSmartPtr<ZaDbBlockReference> loose(new ZaDbBlockReference, kZaRxObjAttach);
  EXPECT_EQ(loose->explodeToOwnerSpace(), eNotInDatabase);
  f.write<ZaDbBlockReference>(f.ref)->setScaleFactors(ZaGeScale3d(1, 1, 1));
  ASSERT_EQ(f.read<ZaDbBlockReference>(f.ref)->explodeToOwnerSpace(), eOk);
  EXPECT_EQ(f.contents(f.db->modelSpaceId()).size(), 3u);  // the reference and its two entities
}

/// A block "B" in a block table of `db`, holding new entities made by
/// `makers`.
ZaDbObjectId tableBlock(EntityTestDb* db, std::initializer_list<ZaDbEntity* (*)()> makers) {
  ZaSmartPtr<ZaDbBlockTable> table = ZaDbBlockTable::createObject();
  ZaDbDatabaseImpl::getImpl(db)->dbIds().blockTable = db->addZaDbObject(table.get());
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
  block->setName(L"B");
  ZaDbObjectId id = table->add(block.get());
  for (auto make : makers) block->appendZaDbEntity(ZaSmartPtr<ZaDbEntity>(make(), kZaRxObjAttach).get());
  return id;
}

ZaDbEntity* newLine() { return new EntTestLine; }
ZaDbEntity* newReference() { return new ZaDbBlockReference; }

// A block cloned into another drawing that has a block of its name maps
// onto it, and its entities map onto that block's entities one for one
// when their classes match in order; otherwise they stay unmapped. Either
// way nothing is copied. Catches entities cloned and then left ownerless.
TEST(ZaDbRecordCloneBlocks, DuplicateBlockMapsOntoExistingEntities) {
  for (bool matching : {true, false}) {
    SCOPED_TRACE(matching);
    ExplodeFixture f;
    ZaSmartPtr<EntityTestDb> dest(new EntityTestDb, kZaRxObjAttach);
    ZaDbObjectId source = tableBlock(f.db.get(), {newLine, newLine});
    ZaDbObjectId existing = tableBlock(dest.get(), {newLine, matching ? newLine : newReference});
    ZaSmartPtr<ZaDbIdMappingImpl> m = ZaDbIdMappingImpl::createObject();
    ZaDbClone::wblockCloneObjects(ids(source), dest->getBlockTableId(), *m, ZaDb::kDrcIgnore);
    ZaDbIdPair blockPair(source);
    ASSERT_TRUE(m->compute(blockPair));
    EXPECT_EQ(blockPair.value(), existing);
    EXPECT_FALSE(blockPair.isCloned());
    std::vector<ZaDbObjectId> from = f.contents(source), to = f.contents(existing);
    ASSERT_EQ(from.size(), 2u);
    for (std::size_t i = 0; i < from.size(); ++i) {
      ZaDbIdPair pair(from[i]);
      EXPECT_EQ(m->compute(pair), matching);
      if (matching) {
        EXPECT_EQ(pair.value(), to[i]);
      }
    }
    for (auto it = m->newIterator(); !it->done(); it->next()) {
      ZaDbIdPair pair;
      it->getMap(pair);
      EXPECT_FALSE(pair.isCloned());
    }
    EXPECT_EQ(f.contents(existing), to);  // the existing block keeps its own entities
  }
}

/// A chain of `depth` dictionaries, each owning the next; the first's id.
ZaDbObjectId dictionaryChain(EntityFixture& f, int depth) {
  ZaDbObjectId first = newDictionary(f, {}), at = first;
  for (int i = 1; i < depth; ++i) {
    ZaDbObjectId next = newDictionary(f, {});
    f.write<ZaDbDictionary>(at)->setAt(L"NEXT", f.write<ZaDbObject>(next).get());
    at = next;
  }
  return first;
}

// Owned objects are cloned with their owner, however deep a sound drawing
// nests them; a chain deeper than any sound drawing stops the copy with an
// error instead of running out of stack.
TEST(ZaDbClone, OwnedNestingIsBounded) {
  struct Row {
    int depth;
    bool clones;
  };
  for (Row row : {Row{100, true}, Row{5000, false}}) {
    SCOPED_TRACE(row.depth);
    CloneFixture f;
    const ZaDbObjectId chain = dictionaryChain(f, row.depth), owner = newDictionary(f, {});
    ZaSmartPtr<ZaDbIdMappingImpl> m = ZaDbIdMappingImpl::createObject();
    if (!row.clones) {
      EXPECT_ZA_ERROR(ZaDbClone::deepCloneObjects(ids(chain), owner, *m), eDwgNeedsRecovery);
      continue;
    }
    ZaDbClone::deepCloneObjects(ids(chain), owner, *m);
    int cloned = 0;
    for (auto it = m->newIterator(); !it->done(); it->next()) {
      ZaDbIdPair pair;
      it->getMap(pair);
      cloned += pair.isCloned() ? 1 : 0;
    }
    EXPECT_EQ(cloned, row.depth);
  }
}

}  // namespace zatest_ZaDbCloneTest
