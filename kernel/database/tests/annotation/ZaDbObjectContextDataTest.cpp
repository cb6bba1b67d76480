// Context data objects: defaults, the DWG form by filer kind, the DXF form
// with its class version rule and sequence checks, the context found
// through the scale entry, and copies from block references.
#include <gtest/gtest.h>

#include <numbers>

#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbEntityContextData.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "database/annotation/ZaDbScale.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/testsupport/ZaDbTestFilers.h"

namespace zatest_ZaDbObjectContextDataTest {
using namespace zatest_sysvar_support;

struct ContextDataRuntime : SysVarRuntime {
  ScopedRxClass<ZaDbObjectContextData> data;
  ScopedRxClass<ZaDbAnnotScaleObjectContextData> scaleData;
  ScopedRxClass<ZaDbBlkRefObjectContextData> blkRefData;
  ScopedRxClass<ZaDbBlockReference> blockReference;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true, ZaDb::kMetric);
  TestController ctrl;
  ContextDataRuntime() { ctrl.db = db.get(); }
  ZaSmartPtr<ZaDbObjectContext> scaleNamed(const wchar_t* name) {
    return zadbAnnotationScales(db.get())->getContext(name);
  }
};

ZaSmartPtr<ZaDbBlkRefObjectContextData> newData() {
  return ZaSmartPtr<ZaDbBlkRefObjectContextData>(new ZaDbBlkRefObjectContextData, kZaRxObjAttach);
}

}  // namespace zatest_ZaDbObjectContextDataTest
namespace zatest_ZaDbObjectContextDataTest {

// Catches wrong defaults, a field left out of the DWG form or put in the
// wrong order, and the extension-dictionary flag filed to files (or lost
// from in-memory copies).
TEST(ZaDbObjectContextData, DefaultsAndDwgByFilerKind) {
  ContextDataRuntime rt;
  ZaSmartPtr<ZaDbBlkRefObjectContextData> fresh = newData();
  EXPECT_FALSE(fresh->isDefaultContextData());
  EXPECT_TRUE(fresh->fileToExtensionDictionary());
  EXPECT_EQ(fresh->positionInEcs(), ZaGePoint3d(0, 0, 0));
  EXPECT_EQ(fresh->rotation(), 0.0);
  EXPECT_EQ(fresh->scaleFactors().sx, 1.0);
  EXPECT_EQ(fresh->context(), nullptr);

  ZaSmartPtr<ZaDbBlkRefObjectContextData> data = newData();
  data->setContext(*rt.scaleNamed(L"1:50"));
  data->setIsDefault(true);
  data->setFileToExtensionDictionary(false);
  data->setPositionInEcs(ZaGePoint3d(2, 3, 4));
  data->setRotation(0.5);
  data->setScaleFactors(ZaGeScale3d(2, -3, 0));
  std::size_t sizes[2] = {};
  for (ZaDb::FilerType type : {ZaDb::kFileFiler, ZaDb::kCopyFiler}) {
    SCOPED_TRACE(int(type));
    TestDwgFiler out, in;
    out.type = in.type = type;
    out.ctrl = in.ctrl = &rt.ctrl;
    ASSERT_EQ(data->dwgOutContextData(&out), eOk);
    sizes[type == ZaDb::kCopyFiler] = out.bytes.size();
    in.bytes = out.bytes;
    ZaSmartPtr<ZaDbBlkRefObjectContextData> back = newData();
    ASSERT_EQ(back->dwgInContextData(&in), eOk);
    EXPECT_EQ(in.bytesLeft(), 0u);
    EXPECT_TRUE(back->isDefaultContextData());
    EXPECT_EQ(back->fileToExtensionDictionary(), type == ZaDb::kFileFiler);
    EXPECT_EQ(back->scaleId(), data->scaleId());
    EXPECT_EQ(back->positionInEcs(), ZaGePoint3d(2, 3, 4));
    EXPECT_EQ(back->rotation(), 0.5);
    EXPECT_EQ(back->scaleFactors().sy, -3.0);
    EXPECT_EQ(back->scaleFactors().sz, 0.0);
  }
  EXPECT_EQ(sizes[1], sizes[0] + 1);
}

// Catches the class version written unadjusted (or not kept), a rotation
// written in degrees, a marker or code out of place, and the reads that
// must stop or fail.
TEST(ZaDbObjectContextData, DxfForm) {
  ContextDataRuntime rt;
  struct Row {
    ZaDb::DwgVersion version;
    std::int16_t stored, written;
  };
  for (const Row& row : {Row{ZaDb::kDHL_1024, 3, 4}, Row{ZaDb::kDHL_1021, 4, 3}, Row{ZaDb::kDHL_1021, 2, 2}}) {
    SCOPED_TRACE(row.stored);
    ZaSmartPtr<ZaDbBlkRefObjectContextData> data = newData();
    static_cast<ZaDbObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(data.get()))->m_version = row.stored;
    data->setRotation(std::numbers::pi / 2);
    rt.ctrl.version = row.version;
    TestDxfFiler out;
    out.ctrl = &rt.ctrl;
    data->dxfOutFields(&out);
    std::vector<int> codes = out.codes();
    const std::vector<int> expected{100, 70, 290, 100, 340, 50, 10, 41, 42, 43};
    EXPECT_EQ(std::vector<int>(codes.end() - 10, codes.end()), expected);
    EXPECT_EQ(out.items[out.items.size() - 9]->getInt16(), row.written);
    EXPECT_EQ(static_cast<ZaDbObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(data.get()))->m_version,
              row.written);
    EXPECT_NEAR(out.items[out.items.size() - 5]->getDouble(), 1.5708, 1e-4);
  }
  // Reading: a section whose first item is not 340 fails; a marker before
  // the block reference items ends the reading there.
  auto items = [](bool scaleFirst, bool extraMarker) {
    TestDxfFiler f;
    f.add(100).setString(L"AcDbObjectContextData");
    f.add(70).setInt16(4);
    f.add(290).setBool(true);
    f.add(100).setString(L"AcDbAnnotScaleObjectContextData");
    if (!scaleFirst) f.add(50).setDouble(1.0);
    f.add(340).setHandle(ZaDbHandle(0));
    if (extraMarker) f.add(100).setString(L"AcDbBlkRefObjectContextData");
    f.add(10).setPoint3d(ZaGePoint3d(5, 6, 7));
    f.add(50).setDouble(0.25);
    f.add(41).setDouble(9.0);
    return f.items;
  };
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    TestDxfFiler in;
    in.ctrl = &rt.ctrl;
    in.items = items(variant != 1, variant == 2);
    ZaSmartPtr<ZaDbBlkRefObjectContextData> back = newData();
    const ZaResult result = back->dxfInFields(&in);
    EXPECT_EQ(result, variant == 1 ? eBadDxfSequence : eOk);
    EXPECT_TRUE(back->isDefaultContextData());
    const bool placed = variant == 0;
    EXPECT_EQ(back->positionInEcs(), placed ? ZaGePoint3d(5, 6, 7) : ZaGePoint3d(0, 0, 0));
    EXPECT_EQ(back->rotation(), placed ? 0.25 : 0.0);
    EXPECT_EQ(back->scaleFactors().sx, placed ? 9.0 : 1.0);
  }
}

// Catches a context not found again through the scale entry after it was
// dropped, a match by anything but the identifier, and the scale factor
// of a missing entry.
TEST(ZaDbObjectContextData, ContextThroughTheScaleEntry) {
  ContextDataRuntime rt;
  ZaSmartPtr<ZaDbBlkRefObjectContextData> data = newData();
  ZaSmartPtr<ZaDbObjectContext> fifty = rt.scaleNamed(L"1:50"), twenty = rt.scaleNamed(L"1:20");
  EXPECT_FALSE(data->matchesContext(*fifty));
  double scale = 7;
  EXPECT_EQ(data->getScale(scale), eNullObjectPointer);
  EXPECT_EQ(scale, 7.0);
  data->setContext(*fifty);
  data->setContextToNull();
  EXPECT_EQ(data->context(), fifty.get());
  EXPECT_TRUE(data->matchesContext(*fifty));
  EXPECT_FALSE(data->matchesContext(*twenty));
  ASSERT_EQ(data->getScale(scale), eOk);
  EXPECT_DOUBLE_EQ(scale, 0.02);
}

// Catches a copy that takes a context data's placement from a block
// reference's data instead of its own, or that changes anything for a
// source of another class.
TEST(ZaDbObjectContextData, CopyFromBlockReference) {
  ContextDataRuntime rt;
  ZaSmartPtr<ZaDbBlkRefObjectContextData> data = newData();
  ZaSmartPtr<ZaDbScale> other(new ZaDbScale, kZaRxObjAttach);
  data->copyFrom(other.get());
  EXPECT_EQ(data->scaleFactors().sx, 1.0);
  ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
  ref->setPosition(ZaGePoint3d(1, 2, 3));
  ref->setRotation(0.75);
  ref->setScaleFactors(ZaGeScale3d(2, 2, 2));
  data->copyFrom(ref.get());
  EXPECT_EQ(data->positionInEcs(), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(data->rotation(), 0.75);
  EXPECT_EQ(data->scaleFactors().sz, 2.0);
  ZaSmartPtr<ZaDbBlkRefObjectContextData> copy = newData();
  copy->copyFrom(data.get());
  EXPECT_EQ(copy->rotation(), 0.75);
}

/// Non-resident data of the scale, flagged default or not.
ZaSmartPtr<ZaDbBlkRefObjectContextData> dataOf(const ZaDbObjectContext& scale, bool isDefault, double rotation = 0) {
  ZaSmartPtr<ZaDbBlkRefObjectContextData> d = newData();
  d->setContext(scale);
  d->setIsDefault(isDefault);
  d->setRotation(rotation);
  return d;
}

/// A resident object that owns context data.
ZaSmartPtr<ZaDbObject> newOwner(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> owner(new ZaDbDictionary, kZaRxObjAttach);
  db->addZaDbObject(owner.get());
  return owner;
}

/// The ids held by the owner's store dictionary of the annotation scales.
std::vector<ZaDbObjectId> storedIds(const ZaDbObject* owner) {
  std::vector<ZaDbObjectId> out;
  ZaSmartPtr<ZaDbObject> extObj = owner->extensionDictionary().safeOpenObject();
  ZaSmartPtr<ZaDbDictionary> ext = ZaDbDictionary::cast(extObj.get());
  const ZaDbObjectId mgrId = ext->getAt(L"AcDbContextDataManager");
  if (mgrId.isNull()) return out;
  ZaSmartPtr<ZaDbObject> mgrObj = mgrId.safeOpenObject();
  ZaSmartPtr<ZaDbObject> storeObj = ZaDbDictionary::cast(mgrObj.get())->getAt(L"ACDB_ANNOTATIONSCALES").safeOpenObject();
  ZaSmartPtr<ZaDbDictionary> store = ZaDbDictionary::cast(storeObj.get());
  for (auto it = store->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) out.push_back(it->objectId());
  return out;
}

// Catches default flags set by adding, a default kept on a removed entry,
// the kept entry of a partial clear, and an iterator that walks past the end.
TEST(ZaDbContextDataManager, StoreDefaults) {
  ContextDataRuntime rt;
  ZaSmartPtr<ZaDbObjectContext> a = rt.scaleNamed(L"1:2"), b = rt.scaleNamed(L"1:5"), c = rt.scaleNamed(L"1:10");
  ZaDbObjectContextDataManager mgr;
  auto* store = new ZaDbContextDataSubManager(L"ACDB_ANNOTATIONSCALES");
  ASSERT_EQ(mgr.addSubManager(store), eOk);
  ZaDbContextDataSubManager twin(L"ACDB_ANNOTATIONSCALES");
  EXPECT_EQ(mgr.addSubManager(&twin), eDuplicateKey);
  EXPECT_EQ(mgr.getSubManager(L"acdb_annotationscales"), nullptr);
  store->addContextData(dataOf(*a, false, 1).get());
  ZaSmartPtr<ZaDbBlkRefObjectContextData> second = dataOf(*a, true, 2);
  store->addContextData(second.get());
  store->addContextData(dataOf(*b, false).get());
  EXPECT_EQ(store->getDefaultContextData().get(), second.get());
  EXPECT_EQ(store->setDefaultContext(*c), eKeyNotFound);
  ASSERT_EQ(store->setDefaultContext(*a), eOk);
  std::vector<bool> flags;
  for (ZaDbObjectContextDataIterator it(store); !it.done(); it.next()) flags.push_back(it.contextData()->isDefaultContextData());
  EXPECT_EQ(flags, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(store->removeContextData(*c), eKeyNotFound);
  ASSERT_EQ(store->removeContextData(*a), eOk);  // the first of scale a
  ASSERT_EQ(store->removeContextData(*a), eOk);
  EXPECT_EQ(store->getDataCount(), 1);
  EXPECT_TRUE(store->getDefaultContextData());  // passed on to b's entry
  store->addContextData(dataOf(*c, false).get());
  store->removeAllContextData(false);
  ASSERT_EQ(store->getDataCount(), 1);
  EXPECT_TRUE(store->hasContext(*b));
  store->entries().front().second->setIsDefault(false);
  store->removeAllContextData(false);
  EXPECT_EQ(store->getDataCount(), 0);
  ZaDbObjectContextDataIterator none(nullptr);
  EXPECT_TRUE(none.done());
  EXPECT_FALSE(none.next());
}

// Catches a save that leaves stale or wrongly classed resident data, a
// load that keeps invalid entries in the dictionary (or erases them), and
// a save of no stores that keeps the manager dictionary.
TEST(ZaDbContextDataManager, SaveAndLoadThroughTheExtensionDictionary) {
  ContextDataRuntime rt;
  ZaSmartPtr<ZaDbObjectContext> a = rt.scaleNamed(L"1:2"), b = rt.scaleNamed(L"1:5");
  ZaSmartPtr<ZaDbObject> owner = newOwner(rt.db.get());
  ZaDbObjectContextDataManager mgr;
  ZaDbObjectContextDataManager outside;
  ZaSmartPtr<ZaDbObject> loose(new ZaDbDictionary, kZaRxObjAttach);
  EXPECT_EQ(outside.saveToExtensionDictionary(loose.get()), eNotInDatabase);
  auto* store = new ZaDbContextDataSubManager(L"ACDB_ANNOTATIONSCALES");
  mgr.addSubManager(store);
  store->addContextData(dataOf(*a, true, 0.5).get());
  store->addContextData(dataOf(*b, false).get());
  ASSERT_EQ(mgr.saveToExtensionDictionary(owner.get()), eOk);
  std::vector<ZaDbObjectId> ids = storedIds(owner.get());
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(store->entries()[0].first, ids[0]);
  // A resident object of another class under an entry's id is replaced.
  ZaSmartPtr<ZaDbObject> storeObj = store->dictionaryId().safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbDictionary> storeDict = ZaDbDictionary::cast(storeObj.get());
  ZaSmartPtr<ZaDbScale> stranger(new ZaDbScale, kZaRxObjAttach);
  rt.db->addZaDbObject(stranger.get(), storeDict->objectId());
  const ZaDbObjectId strangerId = storeDict->setAt(L"*", stranger.get());
  storeDict = nullptr;
  storeObj = nullptr;
  stranger = nullptr;
  store->entries()[1].first = strangerId;
  ASSERT_EQ(mgr.saveToExtensionDictionary(owner.get()), eOk);
  EXPECT_TRUE(strangerId.isErased());
  ids = storedIds(owner.get());
  ASSERT_EQ(ids.size(), 2u);
  // Loading: the scale entry planted in the store dictionary is invalid data.
  storeObj = store->dictionaryId().safeOpenObject(ZaDb::kForWrite);
  storeDict = ZaDbDictionary::cast(storeObj.get());
  ZaSmartPtr<ZaDbScale> invalid(new ZaDbScale, kZaRxObjAttach);
  rt.db->addZaDbObject(invalid.get(), storeDict->objectId());
  const ZaDbObjectId invalidId = storeDict->setAt(L"*", invalid.get());
  storeDict = nullptr;
  storeObj = nullptr;
  invalid = nullptr;
  ZaDbObjectContextDataManager loaded;
  loaded.updateFromExtensionDictionary(owner.get());
  ZaDbContextDataSubManager* back = loaded.getSubManager(L"ACDB_ANNOTATIONSCALES");
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->getDataCount(), 2);
  EXPECT_EQ(back->entries()[0].first, ids[0]);
  EXPECT_EQ(back->getContextData(*a)->isDefaultContextData(), true);
  EXPECT_EQ(ZaDbBlkRefObjectContextData::cast(back->getContextData(*a).get())->rotation(), 0.5);
  EXPECT_EQ(storedIds(owner.get()).size(), 2u);
  EXPECT_FALSE(invalidId.isErased());
  // No stores: the manager dictionary leaves the extension dictionary.
  ZaDbObjectContextDataManager empty;
  ASSERT_EQ(empty.saveToExtensionDictionary(owner.get()), eOk);
  EXPECT_TRUE(storedIds(owner.get()).empty());
}

// Catches ids kept by a copy (or dropped by an undo filer) and a store of
// an unregistered collection written in full.
TEST(ZaDbContextDataManager, InlineFiling) {
  ContextDataRuntime rt;
  ZaSmartPtr<ZaDbObjectContext> a = rt.scaleNamed(L"1:2");
  ZaSmartPtr<ZaDbObject> owner = newOwner(rt.db.get());
  ZaDbObjectContextDataManager mgr;
  auto* store = new ZaDbContextDataSubManager(L"ACDB_ANNOTATIONSCALES");
  mgr.addSubManager(store);
  store->addContextData(dataOf(*a, true, 0.25).get());
  mgr.addSubManager(new ZaDbContextDataSubManager(L"ZZ_GONE"));
  ASSERT_EQ(mgr.saveToExtensionDictionary(owner.get()), eOk);
  for (ZaDb::FilerType type : {ZaDb::kCopyFiler, ZaDb::kUndoFiler}) {
    SCOPED_TRACE(int(type));
    TestDwgFiler out;
    out.type = type;
    out.ctrl = &rt.ctrl;
    mgr.dwgOutFields(&out);
    TestDwgFiler in;
    in.type = type;
    in.ctrl = &rt.ctrl;
    in.bytes = out.bytes;
    ZaDbObjectContextDataManager back;
    ASSERT_EQ(back.dwgInFields(owner.get(), &in), eOk);
    EXPECT_EQ(in.bytesLeft(), 0u);
    EXPECT_EQ(back.getSubManager(L"ZZ_GONE"), nullptr);
    ZaDbContextDataSubManager* s = back.getSubManager(L"ACDB_ANNOTATIONSCALES");
    ASSERT_NE(s, nullptr);
    // The placeholder of the unregistered store, written after the real
    // one, replaces it when read back.
    EXPECT_EQ(s->getDataCount(), 0);
  }
  mgr.getSubManager(L"ZZ_GONE")->entries().clear();
  ZaDbObjectContextDataManager only;
  auto* kept = new ZaDbContextDataSubManager(L"ACDB_ANNOTATIONSCALES");
  only.addSubManager(kept);
  kept->entries() = store->entries();
  for (ZaDb::FilerType type : {ZaDb::kCopyFiler, ZaDb::kUndoFiler}) {
    SCOPED_TRACE(int(type));
    TestDwgFiler out;
    out.type = type;
    out.ctrl = &rt.ctrl;
    only.dwgOutFields(&out);
    TestDwgFiler in;
    in.type = type;
    in.ctrl = &rt.ctrl;
    in.bytes = out.bytes;
    ZaDbObjectContextDataManager back;
    ASSERT_EQ(back.dwgInFields(owner.get(), &in), eOk);
    ZaDbContextDataSubManager* s = back.getSubManager(L"ACDB_ANNOTATIONSCALES");
    ASSERT_EQ(s->getDataCount(), 1);
    EXPECT_EQ(s->entries()[0].first.isNull(), type == ZaDb::kCopyFiler);
    EXPECT_EQ(ZaDbBlkRefObjectContextData::cast(s->entries()[0].second.get())->rotation(), 0.25);
  }
  // A class name of anything but context data is refused before an
  // object of it is made.
  TestDwgFiler bogus;
  bogus.type = ZaDb::kCopyFiler;
  bogus.ctrl = &rt.ctrl;
  bogus.wrHardPointerId(ZaDbObjectId());
  bogus.wrInt32(1);
  bogus.wrString(L"ACDB_ANNOTATIONSCALES");
  bogus.wrHardPointerId(ZaDbObjectId());
  bogus.wrInt32(1);
  bogus.wrHardPointerId(ZaDbObjectId());
  bogus.wrString(L"AcDbDictionary");
  bogus.pos = 0;
  ZaDbObjectContextDataManager refused;
  EXPECT_THROW(refused.dwgInFields(owner.get(), &bogus), ZaError);
}

/// An object record with a context data manager that remembers the data
/// whose values the object took.
struct AnnotativeTestImpl : ZaDbObjectImpl {
  mutable ZaDbObjectContextDataManager manager;
  double shownRotation = -1;
  ZaDbObjectContextDataManager* contextDataManager() const override { return &manager; }
  void copyFromContextData(ZaDbObject*, ZaDbObjectContextData* data, ZaDbObjectContextData*) override {
    shownRotation = ZaDbBlkRefObjectContextData::cast(data)->rotation();
  }
};

/// Makes block reference data; a new scale starts from the values of the
/// default context's data.
struct TestContextPE : ZaDbObjectContextPE {
  double nextRotation = 0;
  ZaSmartPtr<ZaDbObjectContextData> createContextData(const ZaDbObject* object, const ZaDbObjectContext& context,
                                                      const ZaDbObjectContext& from) const override {
    ZaSmartPtr<ZaDbBlkRefObjectContextData> made = newData();
    made->setContext(context);
    ZaSmartPtr<ZaDbObjectContextData> source = getContextData(object, from);
    made->setRotation(source ? ZaDbBlkRefObjectContextData::cast(source.get())->rotation() : nextRotation);
    return ZaSmartPtr<ZaDbObjectContextData>(made.get());
  }
};

// Catches a first scale not made the default, later scales not started
// from the default's values, the object not taking the new default's
// values, and the answers of objects without context data.
TEST(ZaDbObjectContextPE, AddAndRemoveScales) {
  ContextDataRuntime rt;
  ScopedRxClass<ZaDbObjectContextInterface> iface;
  ScopedRxClass<ZaDbObjectContextDefaultPE> defaultPE;
  ScopedRxClass<ZaDbObjectContextPE> pe;
  ZaSmartPtr<ZaDbObjectContext> a = rt.scaleNamed(L"1:2"), b = rt.scaleNamed(L"1:5"), c = rt.scaleNamed(L"1:10");
  auto* impl = new AnnotativeTestImpl;
  ZaSmartPtr<ZaDbObject> object(new ZaDbObject(impl), kZaRxObjAttach);
  ZaStaticRxObject<TestContextPE> ext;
  EXPECT_FALSE(ext.supportsCollection(object.get(), L"ACDB_ANNOTATIONSCALES"));
  EXPECT_EQ(ext.removeContext(object.get(), *a), eNotImplementedYet);
  ext.nextRotation = 0.5;
  ASSERT_EQ(ext.addContext(object.get(), *a), eOk);
  EXPECT_TRUE(ext.supportsCollection(object.get(), L"ACDB_ANNOTATIONSCALES"));
  EXPECT_TRUE(ext.getContextData(object.get(), *a)->isDefaultContextData());
  ext.nextRotation = 9;
  ASSERT_EQ(ext.addContext(object.get(), *b), eOk);
  ASSERT_EQ(ext.addContext(object.get(), *b), eOk);
  ASSERT_EQ(ext.addContext(object.get(), *c), eOk);
  EXPECT_EQ(impl->manager.getSubManager(L"ACDB_ANNOTATIONSCALES")->getDataCount(), 3);
  EXPECT_FALSE(ext.getContextData(object.get(), *b)->isDefaultContextData());
  EXPECT_EQ(ZaDbBlkRefObjectContextData::cast(ext.getContextData(object.get(), *b).get())->rotation(), 0.5);
  ZaDbBlkRefObjectContextData::cast(ext.getContextData(object.get(), *b).get())->setRotation(1.5);
  ASSERT_EQ(ext.removeContext(object.get(), *c), eOk);
  EXPECT_EQ(impl->shownRotation, -1.0);  // a non-default scale left: nothing shown changes
  ASSERT_EQ(ext.removeContext(object.get(), *a), eOk);
  EXPECT_EQ(impl->shownRotation, 1.5);
  EXPECT_EQ(ext.removeContext(object.get(), *a), eKeyNotFound);
  EXPECT_EQ(ext.setDefaultContext(object.get(), *a), eOk);
  EXPECT_TRUE(ext.getDefaultContextData(object.get(), L"ACDB_ANNOTATIONSCALES"));
  // Every other object answers through the default extension.
  ZaStaticRxObject<ZaDbObjectContextDefaultPE> plain;
  EXPECT_FALSE(plain.hasContext(object.get(), *b));
  EXPECT_EQ(plain.addContext(object.get(), *b), eNotApplicable);
}

// Catches a lookup that keeps the reference queryX hands out: an
// extension asked for a thousand times would never be freed.
TEST(ZaDbObjectContextPE, LookupLeavesTheExtensionsCountAsItWas) {
  ContextDataRuntime rt;
  ScopedRxClass<ZaDbObjectContextInterface> iface;
  ScopedRxClass<ZaDbObjectContextPE> pe;
  ZaSmartPtr<ZaDbObjectContextInterface> ext = ZaRxObjectImpl<TestContextPE, ZaDbObjectContextInterface>::createObject();
  ZaDbBlockReference::desc()->addX(ZaDbObjectContextInterface::desc(), ext.get());
  ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
  const int before = ext->numRefs();
  for (int k = 0; k < 1000; ++k) ASSERT_EQ(zadbObjectContextPE(ref.get()), ext.get());
  EXPECT_EQ(ext->numRefs(), before);
  EXPECT_EQ(zadbObjectContextPE(nullptr), nullptr);
  ZaDbBlockReference::desc()->delX(ZaDbObjectContextInterface::desc());
}

double rotationOf(const ZaSmartPtr<ZaDbObjectContextData>& data) {
  return data ? ZaDbBlkRefObjectContextData::cast(data.get())->rotation() : -1.0;
}

// Catches an entity that shows data of another scale than the viewport's
// (or than CANNOSCALE outside viewports), no fall-back to the default data
// for a scale without data, and a manager neither saved at close nor
// rebuilt after a load.
TEST(ZaDbObjectContextPE, EntityTakesTheDataOfTheViewportScale) {
  ZaStaticRxObject<TestContextPE> ext;  // outlives the classes it extends
  ContextDataRuntime rt;
  ScopedRxClass<ZaDbObjectContextInterface> iface;
  ScopedRxClass<ZaDbObjectContextDefaultPE> defaultPE;
  ScopedRxClass<ZaDbObjectContextPE> pe;
  ScopedRxClass<ZaDbViewport> viewportClass;
  ScopedRxClass<ZaDbXrecord> xrecordClass;
  ZaDbBlockReference::desc()->addX(ZaDbObjectContextInterface::desc(), &ext);
  ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
  const ZaDbObjectId refId = rt.db->addZaDbObject(ref.get());
  auto* impl = static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(ref.get()));
  EXPECT_FALSE(zadbEntityContextData(ref.get(), nullptr));
  impl->createContextDataManager();
  ext.nextRotation = 0.5;
  ASSERT_EQ(ext.addContext(ref.get(), *rt.scaleNamed(L"1:2")), eOk);
  ASSERT_EQ(ext.addContext(ref.get(), *rt.scaleNamed(L"1:5")), eOk);
  ZaDbBlkRefObjectContextData::cast(ext.getContextData(ref.get(), *rt.scaleNamed(L"1:5")).get())->setRotation(1.5);

  auto viewportOf = [&](const wchar_t* scale) {
    ZaSmartPtr<ZaDbViewport> vp(new ZaDbViewport, kZaRxObjAttach);
    rt.db->addZaDbObject(vp.get());
    vp->setAnnotationScale(ZaDbAnnotationScale::cast(rt.scaleNamed(scale).get()));
    return vp;
  };
  const struct {
    const wchar_t* scale;
    double rotation;
  } rows[] = {{L"1:5", 1.5}, {L"1:2", 0.5}, {L"1:10", 0.5}};
  for (const auto& row : rows) {
    SCOPED_TRACE(narrow(row.scale));
    EXPECT_EQ(rotationOf(zadbEntityContextData(ref.get(), viewportOf(row.scale).get())), row.rotation);
  }
  rt.db->setCannoscale(ZaDbAnnotationScale::cast(rt.scaleNamed(L"1:5").get()));
  EXPECT_EQ(rotationOf(zadbEntityContextData(ref.get(), nullptr)), 1.5);

  ref = nullptr;  // closed after changes: the data goes to the extension dictionary
  ZaSmartPtr<ZaDbObject> reopened = refId.safeOpenObject(ZaDb::kForWrite);
  EXPECT_EQ(storedIds(reopened.get()).size(), 2u);
  impl->m_contextData.reset();
  impl->composeForLoad(reopened.get(), ZaDb::kDwg, ZaDb::kDHL_CURRENT);
  ASSERT_TRUE(impl->contextDataManager());
  EXPECT_EQ(impl->contextDataManager()->getSubManager(L"ACDB_ANNOTATIONSCALES")->getDataCount(), 2);
  reopened = nullptr;
  ZaDbBlockReference::desc()->delX(ZaDbObjectContextInterface::desc());
}

}  // namespace zatest_ZaDbObjectContextDataTest
