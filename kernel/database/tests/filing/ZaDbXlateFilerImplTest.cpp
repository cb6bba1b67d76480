// The id translation filer: what each reference of a copy reads back as,
// inside one drawing and across two, its options and marks, the walk over
// a whole mapping, and the extended data of a wblock clone.
#include <gtest/gtest.h>

#include <vector>

#include "database/ZaDbCloneBetweenSupport.h"
#include "database/entity/ZaDbEntity.h"
#include "database/filing/ZaDbXlateFilerImpl.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/object/ZaDbObjectReactor.h"
#include "database/object/ZaXData.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbXlateFilerImplTest {
using namespace zatest_clone_between;

/// An entity with one reference of each kind.
class XlateTestEnt : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(XlateTestEnt);
  ZaDbObjectId hardRef, softRef, softOwned, hardOwned;
  ZaResult dwgOutFields(ZaDbDwgFiler* f) const override {
    ZaResult r = ZaDbEntity::dwgOutFields(f);
    f->wrHardPointerId(hardRef);
    f->wrSoftPointerId(softRef);
    f->wrSoftOwnershipId(softOwned);
    f->wrHardOwnershipId(hardOwned);
    return r;
  }
  ZaResult dwgInFields(ZaDbDwgFiler* f) override {
    ZaResult r = ZaDbEntity::dwgInFields(f);
    hardRef = f->rdHardPointerId();
    softRef = f->rdSoftPointerId();
    softOwned = f->rdSoftOwnershipId();
    hardOwned = f->rdHardOwnershipId();
    return r;
  }
};
ZaRxObjectPtr makeXlateTestEnt() { return ZaRxObjectPtr(new XlateTestEnt, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(XlateTestEnt, ZaDbEntity, L"XlateTestEnt", makeXlateTestEnt)

/// Counts the copies its objects report.
class CopiedLog : public ZaDbObjectReactor {
 public:
  std::vector<std::pair<ZaDbObjectId, ZaDbObjectId>> copies;
  void copied(const ZaDbObject* object, const ZaDbObject* newObject) override {
    copies.emplace_back(object->objectId(), newObject->objectId());
  }
};

struct XlateFixture : CloneRuntime {
  ScopedRxClass<XlateTestEnt> ent;
  int layers = 0;

  ZaDbObjectId layer(ZaDbDatabase* db) {
    ZaSmartPtr<ZaDbSymbolTable> table =
        ZaDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbLayerTableRecord> record(new ZaDbLayerTableRecord, kZaRxObjAttach);
    record->setName(ZaString().format(L"L%d", ++layers));
    return table->add(record.get());
  }
  /// An entity in the model space of `db` with the given references and
  /// extended data.
  static ZaDbObjectId entity(ZaDbDatabase* db, std::vector<ZaDbObjectId> refs, const ZaResBuf* xdata = nullptr) {
    refs.resize(4);
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<XlateTestEnt> e(new XlateTestEnt, kZaRxObjAttach);
    e->setDatabaseDefaults(db);
    e->hardRef = refs[0];
    e->softRef = refs[1];
    e->softOwned = refs[2];
    e->hardOwned = refs[3];
    const ZaDbObjectId id = space->appendZaDbEntity(e.get());
    if (xdata) e->setXData(xdata);
    return id;
  }
  static ZaSmartPtr<XlateTestEnt> open(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
    return XlateTestEnt::cast(id.safeOpenObject(mode).get());
  }
  static ZaSmartPtr<ZaDbIdMappingImpl> mapping(ZaDbDatabase* from, ZaDbDatabase* to) {
    ZaSmartPtr<ZaDbIdMappingImpl> m = ZaDbIdMappingImpl::createObject();
    m->setOrigDb(from);
    m->setDestDb(to);
    return m;
  }
};

ZaDbObjectImpl* implOf(ZaDbObject* object) { return ZaDbSystemInternals::getImpl(object); }

/// The application "APP" with one handle value per id, then the layer
/// `layer` when given.
ZaSmartPtr<ZaResBuf> handleData(const std::vector<ZaDbHandle>& handles, const ZaString& layer = ZaString()) {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(L"APP");
  ZaResBuf* last = head.get();
  for (const ZaDbHandle& h : handles) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(1005);
    rb->setHandle(h);
    last = last->setNext(rb.get()).get();
  }
  if (!layer.isEmpty()) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(1003);
    rb->setString(layer);
    last->setNext(rb.get());
  }
  return head;
}

std::vector<ZaDbHandle> handlesOf(const ZaDbObject* object) {
  std::vector<ZaDbHandle> handles;
  for (ZaSmartPtr<ZaResBuf> rb = object->xData(L"APP"); rb; rb = rb->next())
    if (rb->restype() == 1005) handles.push_back(rb->getHandle());
  return handles;
}

// A reference read back wrong for its case: a cloned object not replaced by
// its clone, an entry never cloned kept, an unmapped object of the copy's
// own drawing cut or one of another drawing kept; the copy's own owner lost.
TEST(ZaDbXlateFilerImpl, ReferencesReadThroughTheMapping) {
  for (bool across : {false, true}) {
    SCOPED_TRACE(across ? "into another drawing" : "inside one drawing");
    XlateFixture f;
    ZaDbDatabase* dest = across ? f.dest.get() : f.source.get();
    const ZaDbObjectId cloned = f.layer(f.source.get()), reserved = f.layer(f.source.get());
    const ZaDbObjectId unmapped = f.layer(f.source.get()), inDest = f.layer(dest);
    const ZaDbObjectId clone = f.layer(dest);
    ZaSmartPtr<ZaDbIdMappingImpl> m = XlateFixture::mapping(f.source.get(), dest);
    m->assign(ZaDbIdPair(cloned, clone, true));
    m->assign(ZaDbIdPair(reserved, ZaDbObjectId(), false));
    const ZaDbObjectId id = XlateFixture::entity(dest, {cloned, reserved, unmapped, inDest});
    ZaSmartPtr<XlateTestEnt> e = XlateFixture::open(id, ZaDb::kForWrite);
    ZaStaticRxObject<ZaDbXlateFilerImpl> filer(m.get());
    filer.setTranslateOnlyInFluxObjects(false);
    filer.translateObjectIds(e.get());
    EXPECT_EQ(e->hardRef, clone);
    EXPECT_TRUE(e->softRef.isNull());
    EXPECT_EQ(e->softOwned, across ? ZaDbObjectId() : unmapped);
    EXPECT_EQ(e->hardOwned, inDest);
    EXPECT_EQ(e->ownerId(), dest->modelSpaceId());
    EXPECT_EQ(filer.filerType(), ZaDb::kIdXlateFiler);
    EXPECT_FALSE(filer.usesReferences());
  }
}

// The in-flux option ignored, the in-flux mark left so that a copy is
// translated twice, the graphics mark changed by the rewrite, or the
// extended-data option ignored.
TEST(ZaDbXlateFilerImpl, OptionsAndMarks) {
  XlateFixture f;
  const ZaDbObjectId cloned = f.layer(f.source.get()), clone = f.layer(f.dest.get());
  const ZaDbObjectId later = f.layer(f.dest.get());
  ZaSmartPtr<ZaDbIdMappingImpl> m = XlateFixture::mapping(f.source.get(), f.dest.get());
  m->assign(ZaDbIdPair(cloned, clone, true));
  const ZaDbHandle sourceHandle = cloned.getHandle();
  f.dest->addRegApp(L"APP");
  const ZaDbObjectId id = XlateFixture::entity(f.dest.get(), {cloned}, handleData({sourceHandle}).get());
  ZaSmartPtr<XlateTestEnt> e = XlateFixture::open(id, ZaDb::kForWrite);
  ZaStaticRxObject<ZaDbXlateFilerImpl> filer(m.get());
  filer.translateObjectIds(e.get());
  EXPECT_EQ(e->hardRef, cloned);

  // The extended data keeps the source's handle while its option is off.
  const struct { bool graphics, xdata; } passes[] = {{true, false}, {false, true}};
  for (const auto& pass : passes) {
    SCOPED_TRACE(pass.graphics ? "graphics marked, extended data left" : "graphics unmarked, extended data too");
    implOf(e.get())->setFlag(ZaDbObjectImpl::kIdsInFlux, true);
    implOf(e.get())->setFlag(ZaDbObjectImpl::kModifiedGraphics, pass.graphics);
    filer.setTranslateXdata(pass.xdata);
    e->hardRef = cloned;
    filer.translateObjectIds(e.get());
    EXPECT_EQ(e->hardRef, clone);
    EXPECT_FALSE(implOf(e.get())->hasFlag(ZaDbObjectImpl::kIdsInFlux));
    EXPECT_EQ(implOf(e.get())->hasFlag(ZaDbObjectImpl::kModifiedGraphics), pass.graphics);
    EXPECT_EQ(handlesOf(e.get()), std::vector<ZaDbHandle>{pass.xdata ? clone.getHandle() : sourceHandle});
  }
  m->assign(ZaDbIdPair(clone, later, true));
  filer.translateObjectIds(e.get());
  EXPECT_EQ(e->hardRef, clone);
  EXPECT_ZA_ERROR(filer.translateObjectIds(nullptr), eNullPtr);
}

// A pair that was never cloned translated or notified, a cloned pair's
// source not told of its copy, or the filer's own mapping not taken from
// the walk.
TEST(ZaDbXlateFilerImpl, TranslateIdsWalksClonedEntries) {
  ZaStaticRxObject<CopiedLog> log;  // outlives the drawing that holds it
  XlateFixture f;
  ZaDbDatabase* db = f.source.get();
  const ZaDbObjectId target = f.layer(db), targetClone = f.layer(db);
  const ZaDbObjectId original = XlateFixture::entity(db, {target}), copy = XlateFixture::entity(db, {target});
  const ZaDbObjectId marked = XlateFixture::entity(db, {target}), other = XlateFixture::entity(db, {target});
  ZaSmartPtr<ZaDbIdMappingImpl> m = XlateFixture::mapping(db, db);
  m->assign(ZaDbIdPair(target, targetClone, true));
  m->assign(ZaDbIdPair(original, copy, true));
  m->assign(ZaDbIdPair(marked, other, false, true));
  for (const ZaDbObjectId& id : {copy, other})
    implOf(XlateFixture::open(id, ZaDb::kForWrite).get())->setFlag(ZaDbObjectImpl::kIdsInFlux, true);
  XlateFixture::open(original)->addReactor(&log);
  XlateFixture::open(marked)->addReactor(&log);

  ZaStaticRxObject<ZaDbXlateFilerImpl> filer(nullptr);
  filer.translateIds(*m);
  EXPECT_EQ(XlateFixture::open(copy)->hardRef, targetClone);
  EXPECT_EQ(XlateFixture::open(other)->hardRef, target);
  ASSERT_EQ(log.copies.size(), 1u);
  EXPECT_EQ(log.copies[0], std::make_pair(original, copy));
}

// The extended data of a wblock clone still naming the source drawing: its
// application keyed by the source's record, a handle of a cloned object
// not replaced by its clone's, a handle of an object left behind (or of no
// object) kept; a layer that only the extended data names not taken along
// (the clone filer not asking for the references its object declares).
TEST(ZaDbXlateFilerImpl, ExtendedDataOfAWblockClone) {
  XlateFixture f;
  const ZaDbObjectId app = f.source->addRegApp(L"APP");
  const ZaDbObjectId taken = f.layer(f.source.get()), left = f.layer(f.source.get());
  const ZaDbObjectId named = f.layer(f.source.get());
  const ZaString namedLayer =
      ZaSmartPtr<ZaDbLayerTableRecord>(ZaDbLayerTableRecord::cast(named.safeOpenObject().get()))->getName();
  const ZaDbObjectId id =
      XlateFixture::entity(f.source.get(), {taken, left},
                           handleData({taken.getHandle(), left.getHandle(), ZaDbHandle(0xFFFFF)}, namedLayer).get());
  ZaSmartPtr<ZaDbIdMappingImpl> m = ZaDbIdMappingImpl::createObject();
  ZaArray<ZaDbObjectId> ids;
  ids.append(id);
  f.dest->wblockCloneObjects(ids, f.dest->modelSpaceId(), *m, ZaDb::kDrcIgnore);

  ZaDbIdPair pair(id), takenPair(taken), appPair(app);
  ASSERT_TRUE(m->compute(pair));
  ASSERT_TRUE(m->compute(takenPair));
  ASSERT_TRUE(m->compute(appPair));
  ZaSmartPtr<XlateTestEnt> copy = XlateFixture::open(pair.value());
  EXPECT_EQ(copy->hardRef, takenPair.value());
  EXPECT_TRUE(copy->softRef.isNull());
  EXPECT_EQ(handlesOf(copy.get()),
            (std::vector<ZaDbHandle>{takenPair.value().getHandle(), ZaDbHandle(), ZaDbHandle()}));
  ZaXData* holder = implOf(copy.get())->xDataHolder();
  ASSERT_NE(holder, nullptr);
  unsigned pos = ZaXData::firstItemPos();
  ZaXData::Item item;
  ASSERT_TRUE(holder->nextItem(pos, item));
  EXPECT_TRUE(holder->getAppAsIdFlag());
  EXPECT_EQ(item.getAppId(f.dest.get()), appPair.value());
  EXPECT_EQ(item.getAppName(), ZaString(L"APP"));

  ZaDbIdPair namedPair(named);
  ASSERT_TRUE(m->compute(namedPair));
  EXPECT_EQ(namedPair.value().database(), f.dest.get());
  ZaSmartPtr<ZaResBuf> layerItem = copy->xData(L"APP");
  while (layerItem && layerItem->restype() != 1003) layerItem = layerItem->next();
  ASSERT_TRUE(layerItem);
  EXPECT_EQ(layerItem->getString(), namedLayer);
}

}  // namespace zatest_ZaDbXlateFilerImplTest
