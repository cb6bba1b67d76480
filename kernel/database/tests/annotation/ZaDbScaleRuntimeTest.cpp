// The run-time annotation scales of a database: its context manager with
// both collections, the default list mirrored in them, CANNOSCALE with its
// notices and undo, renames, and the name rules of cloned scales.
#include <gtest/gtest.h>

#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbScale.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"

namespace zatest_ZaDbScaleRuntimeTest {
using namespace zatest_sysvar_support;

struct ScaleRuntime : SysVarRuntime {
  ScopedRxClass<ZaDbDictionaryVar> dictionaryVar;
  ScopedRxClass<ZaDbObjectContextCollectionIterator> iteratorBase;
  ScopedRxClass<ZaDbAnnotationScaleCollectionIterator> iterator;
};

/// Logs the CANNOSCALE notices with the current scale's name.
struct CannoRecorder : ZaDbDatabaseReactor {
  std::vector<std::string> log;
  void headerSysVarWillChange(const ZaDbDatabase*, const ZaString& name) override {
    log.push_back("will " + narrow(name));
  }
  void headerSysVar_CANNOSCALE_Changed(const ZaDbDatabase* db) override {
    log.push_back("changed_CANNOSCALE " + narrow(db->cannoscale()->getName()));
  }
};

/// The names of a collection's contexts, in iteration order.
std::vector<std::wstring> contextNames(const ZaDbObjectContextCollection* coll) {
  std::vector<std::wstring> out;
  for (auto it = coll->newIterator(); !it->done(); it->next()) out.push_back(it->getContext()->getName().c_str());
  return out;
}

ZaSmartPtr<ZaDbDatabase> newDrawing(ScaleRuntime& rt, ZaDb::MeasurementValue measurement) {
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, measurement);
  return db;
}

}  // namespace zatest_ZaDbScaleRuntimeTest
namespace zatest_ZaDbScaleRuntimeTest {

// Catches collections registered under other names (or case-insensitively),
// default entries missing from either collection, contexts not bound to
// their entries, and a current scale other than the unit scale.
TEST(ZaDbScaleRuntime, NewDrawingMirrorsTheDefaultList) {
  ScaleRuntime rt;
  for (ZaDb::MeasurementValue m : {ZaDb::kEnglish, ZaDb::kMetric}) {
    SCOPED_TRACE(int(m));
    ZaSmartPtr<ZaDbDatabase> db = newDrawing(rt, m);
    ZaDbObjectContextManager* mgr = db->objectContextManager();
    ASSERT_NE(mgr->contextCollection(L"ACDB_ANNOTATIONSCALES"), nullptr);
    ASSERT_NE(mgr->contextCollection(L"ACDB_ANNOTATIONSCALE_VIEW_COLLECTION"), nullptr);
    EXPECT_EQ(mgr->contextCollection(L"acdb_annotationscales"), nullptr);
    ZaSmartPtr<ZaDbAnnotationScale> current = db->cannoscale();
    ASSERT_TRUE(current);
    EXPECT_EQ(narrow(current->getName()), "1:1");
    EXPECT_EQ(contextNames(zadbAnnotationScales(db.get())).size(), 17u);
    EXPECT_EQ(contextNames(zadbAnnotationScaleViews(db.get())).size(), 17u);
    const wchar_t* probe = m == ZaDb::kMetric ? L"1:50" : L"1/4\" = 1'-0\"";
    ZaSmartPtr<ZaDbObjectContext> ctx = zadbAnnotationScales(db.get())->getContext(probe);
    ASSERT_TRUE(ctx);
    const ZaDbObjectId entryId(reinterpret_cast<ZaDbStub*>(ctx->uniqueIdentifier()));
    const ZaSmartPtr<ZaDbObject> entryObj = entryId.safeOpenObject();
    ZaSmartPtr<ZaDbScale> entry = ZaDbScale::cast(entryObj.get());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->scaleName(), ZaString(probe));
    EXPECT_FALSE(entry->isUnitScale());
    EXPECT_EQ(zadbAnnotationScales(db.get())->currentContext(nullptr).get(), current.get());
  }
}

// Catches a set without notices or undo record, an undo that does not
// bring the previous scale back, and a same-name replacement announced.
TEST(ZaDbScaleRuntime, CannoscaleNoticesAndUndo) {
  ScaleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDrawing(rt, ZaDb::kMetric);
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(db.get());
  ZaStaticRxObject<CannoRecorder> rec;
  ZaDbDatabaseImpl::getImpl(db.get())->addReactor(&rec);
  db->startUndoRecord();
  auto fifty = ZaDbAnnotationScale::cast(scales->getContext(L"1:50").get());
  db->setCANNOSCALE(fifty);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"will CANNOSCALE", "changed_CANNOSCALE 1:50"}));
  EXPECT_EQ(db->getCANNOSCALE().get(), fifty.get());
  rec.log.clear();
  ZaSmartPtr<ZaDbAnnotationScale> twin = ZaRxObjectImpl<ZaDbAnnotationScale>::createObject();
  twin->copyFrom(fifty.get());
  db->setCannoscale(twin.get());
  EXPECT_TRUE(rec.log.empty());
  EXPECT_EQ(db->cannoscale().get(), twin.get());
  db->undo();
  EXPECT_EQ(narrow(db->cannoscale()->getName()), "1:1");
  EXPECT_EQ(rec.log, (std::vector<std::string>{"will CANNOSCALE", "changed_CANNOSCALE 1:1"}));
  db->redo();
  EXPECT_EQ(narrow(db->cannoscale()->getName()), "1:50");
  ZaDbDatabaseImpl::getImpl(db.get())->removeReactor(&rec);
}

// Catches a lazy CANNOSCALE that ignores the name saved in the variable
// dictionary, or falls anywhere but to "1:1" for a name of no scale.
TEST(ZaDbScaleRuntime, CannoscaleFromTheSavedName) {
  ScaleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDrawing(rt, ZaDb::kMetric);
  ZaSmartPtr<ZaDbObject> nodObj = db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(nodObj.get());
  ZaSmartPtr<ZaDbDictionary> vars(new ZaDbDictionary, kZaRxObjAttach);
  db->addZaDbObject(vars.get(), nod->objectId());
  nod->setAt(L"AcDbVariableDictionary", vars.get());
  ZaSmartPtr<ZaDbDictionaryVar> var(new ZaDbDictionaryVar, kZaRxObjAttach);
  db->addZaDbObject(var.get(), vars->objectId());
  vars->setAt(L"CANNOSCALE", var.get());
  nod.release();
  nodObj.release();
  for (const char* saved : {"1:20", "no such"}) {
    SCOPED_TRACE(saved);
    var->setValue(ZaString(saved == std::string("1:20") ? L"1:20" : L"no such"));
    ZaDbDatabaseImpl::getImpl(db.get())->setCANNOSCALE(nullptr);
    EXPECT_EQ(narrow(db->cannoscale()->getName()), std::string(saved) == "1:20" ? "1:20" : "1:1");
  }
}

// Catches a rename that leaves the old name in a collection or on the
// entry, and the error order of the refused renames.
TEST(ZaDbScaleRuntime, RenameRuntimeScale) {
  ScaleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDrawing(rt, ZaDb::kMetric);
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(db.get());
  EXPECT_EQ(zadbChangeNameRuntimeScale(nullptr, L"1:2", L"1:3"), eInvalidInput);
  EXPECT_EQ(zadbChangeNameRuntimeScale(scales, L"", L"1:3"), eInvalidInput);
  EXPECT_EQ(zadbChangeNameRuntimeScale(scales, L"1:2", L"1:4"), eDuplicateKey);
  EXPECT_EQ(zadbChangeNameRuntimeScale(scales, L"3:7", L"1:3"), eKeyNotFound);
  ASSERT_EQ(zadbChangeNameRuntimeScale(scales, L"1:2", L"1:3"), eOk);
  EXPECT_FALSE(scales->hasContext(L"1:2"));
  ZaSmartPtr<ZaDbObjectContext> renamed = scales->getContext(L"1:3");
  ASSERT_TRUE(renamed);
  EXPECT_EQ(narrow(renamed->getName()), "1:3");
  const ZaSmartPtr<ZaDbObject> listObj = db->getScaleListDictionaryId(true).safeOpenObject();
  ZaSmartPtr<ZaDbDictionary> list = ZaDbDictionary::cast(listObj.get());
  const ZaSmartPtr<ZaDbObject> entryObj = list->getAt(L"A1").safeOpenObject();
  ZaSmartPtr<ZaDbScale> entry = ZaDbScale::cast(entryObj.get());
  ASSERT_TRUE(entry);
  EXPECT_EQ(narrow(entry->scaleName()), "1:3");
}

// Name reduction and matching of cloned scales, with the cases of the rules.
TEST(ZaDbScaleRuntime, ClonedScaleNames) {
  const std::pair<const wchar_t*, const wchar_t*> reductions[] = {
      {L"1:1_XREF(2)", L"1:1"}, {L"1:1(3)", L"1:1"}, {L"1:1_xref", L"1:1"}, {L"(2)", L"(2)"},
      {L"A()", L"A()"},         {L"12)", L"12)"},    {L"", L""},          {L"1:50", L"1:50"}};
  for (const auto& [in, out] : reductions) {
    SCOPED_TRACE(narrow(in));
    EXPECT_EQ(zadbReduceScaleName(in), ZaString(out));
  }
  ScaleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDrawing(rt, ZaDb::kMetric);
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(db.get());
  const std::intptr_t fifty = scales->getContext(L"1:50")->uniqueIdentifier();
  ZaDbScaleMatch same = zadbMatchScale(L"1:50", false, scales, 1, 50);
  EXPECT_EQ(same.entry, fifty);
  ZaDbScaleMatch other = zadbMatchScale(L"1:50", false, scales, 1, 40);
  EXPECT_EQ(other.entry, 0);
  EXPECT_EQ(narrow(other.freeName), "1:50_1");
  ZaDbScaleMatch xrefSame = zadbMatchScale(L"1:50", true, scales, 1, 50);
  EXPECT_EQ(xrefSame.entry, fifty);
  ZaDbScaleMatch xrefOther = zadbMatchScale(L"1:50", true, scales, 1, 40);
  EXPECT_EQ(xrefOther.entry, 0);
  EXPECT_EQ(narrow(xrefOther.freeName), "1:50_XREF");
}

// Catches CANNOSCALE by name reading or setting anything but the scale's
// name, a name of no scale accepted, and CANNOSCALEVALUE not following.
TEST(ZaDbScaleRuntime, CannoscaleByName) {
  ScaleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDrawing(rt, ZaDb::kMetric);
  EXPECT_EQ(narrow(db->getSysVar(L"cannoscale")->getString()), "1:1");
  EXPECT_DOUBLE_EQ(db->getSysVar(L"CANNOSCALEVALUE")->getDouble(), 1.0);
  db->setSysVar(L"CANNOSCALE", rbText(L"1:50").get());
  EXPECT_EQ(narrow(db->cannoscale()->getName()), "1:50");
  EXPECT_DOUBLE_EQ(db->getSysVar(L"CANNOSCALEVALUE")->getDouble(), 0.02);
  try {
    db->setSysVar(L"CANNOSCALE", rbText(L"1:51").get());
    ADD_FAILURE() << "a name of no scale was taken";
  } catch (const ZaError& e) {
    EXPECT_EQ(narrow(e.description()), "Cannot set CANNOSCALE to that value.");
  }
  EXPECT_EQ(narrow(db->cannoscale()->getName()), "1:50");
}

// Catches a rename that leaves the contexts under the old name or is not
// undone, and an erase that keeps the entry's contexts (or an unerase that
// does not bring them back).
TEST(ZaDbScaleRuntime, EntryRenameAndEraseMoveContexts) {
  ScaleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDrawing(rt, ZaDb::kMetric);
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(db.get());
  ZaDbAnnotationScaleCollection* views = zadbAnnotationScaleViews(db.get());
  const ZaDbObjectId entryId(reinterpret_cast<ZaDbStub*>(scales->getContext(L"1:20")->uniqueIdentifier()));
  db->startUndoRecord();
  {
    ZaSmartPtr<ZaDbObject> obj = entryId.safeOpenObject(ZaDb::kForWrite);
    ZaDbScale::cast(obj.get())->setScaleName(L"twenty");
  }
  for (ZaDbAnnotationScaleCollection* coll : {scales, views}) {
    EXPECT_FALSE(coll->hasContext(L"1:20"));
    EXPECT_TRUE(coll->hasContext(L"twenty"));
  }
  db->undo();
  EXPECT_TRUE(scales->hasContext(L"1:20"));
  EXPECT_FALSE(views->hasContext(L"twenty"));
  {
    ZaSmartPtr<ZaDbObject> obj = entryId.safeOpenObject(ZaDb::kForWrite);
    EXPECT_EQ(narrow(ZaDbScale::cast(obj.get())->scaleName()), "1:20");
    obj->erase(true);
  }
  EXPECT_FALSE(scales->hasContext(L"1:20"));
  EXPECT_FALSE(views->hasContext(L"1:20"));
  entryId.safeOpenObject(ZaDb::kForWrite, true)->erase(false);
  EXPECT_TRUE(scales->hasContext(L"1:20"));
  EXPECT_TRUE(views->hasContext(L"1:20"));
}

// Catches CANNOSCALE removable from the collection, a removed bound name
// left in the view collection, and a view collection whose current context
// is not its own context of CANNOSCALE's name.
TEST(ZaDbScaleRuntime, CollectionsFollowCannoscale) {
  ScaleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = newDrawing(rt, ZaDb::kMetric);
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(db.get());
  ZaDbAnnotationScaleCollection* views = zadbAnnotationScaleViews(db.get());
  db->setSysVar(L"CANNOSCALE", rbText(L"1:50").get());
  ZaSmartPtr<ZaDbObjectContext> view = views->currentContext(nullptr);
  ASSERT_TRUE(view);
  EXPECT_EQ(narrow(view->getName()), "1:50");
  EXPECT_EQ(view.get(), views->getContext(L"1:50").get());
  scales->collectionImpl()->m_current = nullptr;
  EXPECT_EQ(scales->removeContext(L"1:50"), eObjectIsReferenced);
  EXPECT_EQ(scales->removeContext(L"1:1"), eObjectIsReferenced);
  const ZaDbObjectId entryId(reinterpret_cast<ZaDbStub*>(scales->getContext(L"1:20")->uniqueIdentifier()));
  ASSERT_EQ(scales->removeContext(L"1:20"), eOk);
  EXPECT_TRUE(entryId.isErased());
  EXPECT_FALSE(views->hasContext(L"1:20"));
  EXPECT_EQ(scales->removeContext(L"1:20"), eKeyNotFound);
}

/// A scale outside any list, as a clone arrives in `db`.
ZaDbObjectId newClone(ZaDbDatabase* db, const wchar_t* name, double drawingUnits) {
  ZaSmartPtr<ZaDbScale> scale(new ZaDbScale, kZaRxObjAttach);
  scale->setScaleName(name);
  scale->setDrawingUnits(drawingUnits);
  return db->addZaDbObject(scale.get());
}

// Catches a clone of known units added twice instead of merged, a new
// scale that keeps a taken name or key or misses its run-time contexts,
// and an owner that is no dictionary accepted.
TEST(ZaDbScaleRuntime, ClonedEntriesJoinTheDestinationList) {
  ScaleRuntime rt;
  ScopedRxClass<ZaDbIdMappingImpl> mappingClass;
  ZaSmartPtr<ZaDbDatabase> src = newDrawing(rt, ZaDb::kMetric), dst = newDrawing(rt, ZaDb::kMetric);
  ZaDbObjectId source = newClone(src.get(), L"1:40", 40);
  ZaDbDictionary::cast(src->getScaleListDictionaryId().safeOpenObject(ZaDb::kForWrite).get())
      ->setAt(L"MINE", source.safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbIdMappingImpl> m = ZaDbIdMappingImpl::createObject();
  m->setOrigDb(src.get());
  m->setDestDb(dst.get());
  ZaDbIdMapping& mapping = *m;
  auto list = [&] { return ZaDbDictionary::cast(dst->getScaleListDictionaryId().safeOpenObject(ZaDb::kForWrite).get()); };
  const std::uint32_t before = list()->numEntries();
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(dst.get());

  const ZaDbObjectId same = newClone(dst.get(), L"1:50(2)", 50);
  ZaDbIdPair merged(source, same, true);
  ZaDbScale::cast(same.safeOpenObject(ZaDb::kForWrite).get())->appendToOwner(merged, list().get(), mapping);
  EXPECT_EQ(std::intptr_t(static_cast<ZaDbStub*>(merged.value())), scales->getContext(L"1:50")->uniqueIdentifier());
  EXPECT_EQ(same.safeOpenObject(ZaDb::kForRead, true)->ownerId(), dst->objectId());
  EXPECT_EQ(list()->numEntries(), before);

  const ZaDbObjectId fresh = newClone(dst.get(), L"1:50", 40);
  ZaDbIdPair added(source, fresh, true);
  ZaDbScale::cast(fresh.safeOpenObject(ZaDb::kForWrite).get())->appendToOwner(added, list().get(), mapping);
  EXPECT_EQ(narrow(ZaDbScale::cast(fresh.safeOpenObject().get())->scaleName()), "1:50_1");
  EXPECT_EQ(list()->getAt(L"MINE"), fresh);
  EXPECT_TRUE(scales->hasContext(L"1:50_1"));
  EXPECT_TRUE(zadbAnnotationScaleViews(dst.get())->hasContext(L"1:50_1"));

  ZaSmartPtr<ZaDbObject> notADictionary = dst->getLayerTableId().safeOpenObject(ZaDb::kForWrite);
  ZaDbIdPair refused(source, newClone(dst.get(), L"9:1", 1), true);
  EXPECT_ZA_ERROR(ZaDbScale::cast(refused.value().safeOpenObject(ZaDb::kForWrite).get())
                      ->appendToOwner(refused, notADictionary.get(), mapping),
                  eInvalidOwnerObject);
}

}  // namespace zatest_ZaDbScaleRuntimeTest
