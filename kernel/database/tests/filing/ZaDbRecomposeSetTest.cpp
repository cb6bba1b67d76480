// The objects to recompose after a load: kept in the named-objects
// dictionary between a save and the next load, and composed again once
// the load has converted the drawing.
#include <gtest/gtest.h>

#include <vector>

#include "database/entity/ZaDbBlockReference.h"
#include "database/database/ZaDbDatabaseConvert.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"

namespace zatest_ZaDbRecomposeSetTest {
using namespace zatest_sysvar_support;

struct RecomposeRuntime : SysVarRuntime {
  ScopedRxClass<ZaDbXrecord> xrecordClass;
  ScopedRxClass<ZaDbObjectContextInterface> iface;
  ScopedRxClass<ZaDbObjectContextPE> pe;
  ScopedRxClass<ZaDbBlockReference> blockReference;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true, ZaDb::kMetric);
  ZaDbDatabaseImpl* impl() { return ZaDbDatabaseImpl::getImpl(db.get()); }
  ZaDbObjectId recordId() {
    ZaSmartPtr<ZaDbObject> nod = db->getNamedObjectsDictionaryId().openObject(ZaDb::kForRead);
    return ZaDbDictionary::cast(nod.get())->getAt(L"ACDB_RECOMPOSE_DATA");
  }
  ZaDbObjectId addReference(bool withManager) {
    ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
    if (withManager) static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(ref.get()))->createContextDataManager();
    return db->addZaDbObject(ref.get());
  }
};

/// Records what it composed; the object `failing` throws instead.
struct RecordingComposePE : ZaDbObjectContextPE {
  mutable std::vector<ZaDbObjectId> composed;
  ZaDbObjectId failing;
  ZaSmartPtr<ZaDbObjectContextData> createContextData(const ZaDbObject*, const ZaDbObjectContext&,
                                                      const ZaDbObjectContext&) const override {
    return {};
  }
  void compose(ZaDbObject* object) const override {
    if (object->objectId() == failing) throw ZaError(eInvalidInput);
    composed.push_back(object->objectId());
  }
};

ZaSmartPtr<ZaResBuf> chainOf(const ZaDbObjectId& record, ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> opened = record.openObject(ZaDb::kForRead);
  ZaDbXrecord* xrec = ZaDbXrecord::cast(opened.get());
  return xrec ? xrec->rbChain(db) : ZaSmartPtr<ZaResBuf>();
}

/// The ids a record lists, in its order.
std::vector<ZaDbObjectId> handlesOf(const ZaDbObjectId& record, ZaDbDatabase* db) {
  std::vector<ZaDbObjectId> ids;
  for (ZaSmartPtr<ZaResBuf> rb = chainOf(record, db); rb; rb = rb->next())
    if (rb->restype() == 330) ids.push_back(db->getZaDbObjectId(rb->getHandle()));
  return ids;
}

}  // namespace zatest_ZaDbRecomposeSetTest
namespace zatest_ZaDbRecomposeSetTest {

// Catches ids lost or invented between save and load, unknown handles
// taken in, a load that drops the file's record (a write of the drawing as
// read would lose it), and a stale record kept by a save of an empty set.
TEST(ZaDbRecomposeSet, SaveAndLoadThroughTheNamedObjectsDictionary) {
  RecomposeRuntime rt;
  const ZaDbObjectId a = rt.addReference(false), b = rt.addReference(false);
  rt.impl()->addToRecompose(a);
  rt.impl()->addToRecompose(b);
  rt.impl()->saveRecomposeSet(rt.db.get());
  ASSERT_FALSE(rt.recordId().isNull());
  // A handle the drawing does not hold is ignored on load.
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(rt.recordId().openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaResBuf> stray = ZaResBuf::newRb(330);
  stray->setHandle(ZaDbHandle(0xFFFFF0));
  xrec->appendRbChain(stray.get());
  xrec = nullptr;

  rt.impl()->clearRecomposeSet();
  EXPECT_FALSE(rt.impl()->isRecomposed(a));
  rt.impl()->loadRecomposeSet(rt.db.get());
  EXPECT_EQ(rt.impl()->recomposeSet(), (std::set<ZaDbObjectId>{a, b}));
  EXPECT_FALSE(rt.recordId().isNull());

  rt.impl()->clearRecomposeSet();
  rt.impl()->saveRecomposeSet(rt.db.get());
  EXPECT_TRUE(rt.recordId().isNull());
}

// A load, then saves: the ids the file listed are listed again while their
// objects stay; a record naming just them stays as read (its order and its
// unknown handles), one naming others is rewritten, and one naming nothing
// left is removed. Catches records rewritten needlessly (a drawing saved
// twice would differ), erased objects listed, and ids lost between saves.
TEST(ZaDbRecomposeSet, SavesListAgainWhatTheFileListed) {
  RecomposeRuntime rt;
  const ZaDbObjectId a = rt.addReference(false), b = rt.addReference(false), c = rt.addReference(false);
  rt.impl()->addToRecompose(a);
  rt.impl()->addToRecompose(b);
  rt.impl()->saveRecomposeSet(rt.db.get());
  const ZaDbObjectId record = rt.recordId();
  {
    ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(record.openObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaResBuf> stray = ZaResBuf::newRb(330);
    stray->setHandle(ZaDbHandle(0xFFFFF0));
    xrec->appendRbChain(stray.get());
  }
  ZaSmartPtr<ZaResBuf> asRead = chainOf(record, rt.db.get());
  rt.impl()->clearRecomposeSet();
  rt.impl()->loadRecomposeSet(rt.db.get());
  zadbComposeRecomposeSet(rt.db.get());
  EXPECT_TRUE(rt.impl()->recomposeSet().empty());

  rt.impl()->relistRecomposeAsRead();
  EXPECT_EQ(rt.impl()->recomposeSet(), (std::set<ZaDbObjectId>{a, b}));
  rt.impl()->saveRecomposeSetForSave(rt.db.get());
  EXPECT_EQ(rt.recordId(), record);
  EXPECT_TRUE(zadbCompareRbChains(chainOf(record, rt.db.get()).get(), asRead.get()));

  rt.impl()->relistRecomposeAsRead();
  rt.impl()->addToRecompose(c);  // split up by this save
  rt.impl()->saveRecomposeSetForSave(rt.db.get());
  EXPECT_EQ(handlesOf(rt.recordId(), rt.db.get()), (std::vector<ZaDbObjectId>{a, b, c}));

  ZaSmartPtr<ZaDbObject> erased = b.openObject(ZaDb::kForWrite);
  erased->erase(true);
  erased = nullptr;
  rt.impl()->relistRecomposeAsRead();
  EXPECT_EQ(rt.impl()->recomposeSet(), (std::set<ZaDbObjectId>{a}));
  rt.impl()->saveRecomposeSetForSave(rt.db.get());
  EXPECT_EQ(handlesOf(rt.recordId(), rt.db.get()), (std::vector<ZaDbObjectId>{a}));

  erased = a.openObject(ZaDb::kForWrite);
  erased->erase(true);
  erased = nullptr;
  rt.impl()->relistRecomposeAsRead();
  rt.impl()->saveRecomposeSetForSave(rt.db.get());
  EXPECT_TRUE(rt.recordId().isNull());
}

// Catches a failing object that stops the loop, and objects without
// context data composed.
TEST(ZaDbRecomposeSet, ComposesEachObjectWithContextData) {
  RecomposeRuntime rt;
  ZaStaticRxObject<RecordingComposePE> ext;
  ZaDbBlockReference::desc()->addX(ZaDbObjectContextInterface::desc(), &ext);
  const ZaDbObjectId failing = rt.addReference(true), plain = rt.addReference(false),
                     annotative = rt.addReference(true);
  ext.failing = failing;
  for (const ZaDbObjectId& id : {failing, plain, annotative}) rt.impl()->addToRecompose(id);
  zadbComposeAnnotativeObjects(rt.db.get());
  EXPECT_EQ(ext.composed, std::vector<ZaDbObjectId>{annotative});
  ZaDbBlockReference::desc()->delX(ZaDbObjectContextInterface::desc());
}

}  // namespace zatest_ZaDbRecomposeSetTest
