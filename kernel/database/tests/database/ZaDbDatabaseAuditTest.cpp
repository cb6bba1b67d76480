// The audit of a whole drawing: a damaged new drawing walked through the
// entities module's audit entry, with and without repairs, and the
// transaction that takes a failed audit's repairs back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/rx/RxDynamicLinker.h"
#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbAuditController.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/database/ZaDbEntitiesServices.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/objects/ZaDbMlineStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/root/ZaHandleTree.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbDatabaseAuditTest {
using namespace zatest_sysvar_support;

/// Set by a test to make the module's audit fail after its work.
bool g_failAfterAudit = false;

/// The entities module as far as the audit needs it.
class AuditOnlyModule : public ZaRxModule, public ZaDbEntitiesServices {
 public:
  void initApp() override {}
  void uninitApp() override {}
  ZaResult Explode(const ZaDbEntity*, ZaArray<ZaRxObjectPtr>&) override { return eNotImplementedYet; }
  ZaResult ExplodeBlockRefGeometry(const ZaDbBlockReference*, ZaArray<ZaRxObjectPtr>&) override {
    return eNotImplementedYet;
  }
  void AuditDatabase(ZaDbDatabase* db, ZaAuditInfo* info) override {
    exAuditDatabase(db, info);
    if (g_failAfterAudit) throw ZaError(eInvalidInput);
  }
};

/// Keeps every line the audit prints.
class AuditLog : public ZaAuditInfo {
 public:
  std::vector<std::string> errors, infos;
  void printError(const ZaString& name, const ZaString& value, const ZaString& validation,
                  const ZaString& fix) override {
    errors.push_back(narrow(name) + " | " + narrow(value) + " | " + narrow(validation) + " | " + narrow(fix));
  }
  void printError(const ZaRxObject* object, const ZaString& value, const ZaString& validation,
                  const ZaString& fix) override {
    printError(object && object->isA() ? object->isA()->name() : ZaString(), value, validation, fix);
  }
  void printInfo(const ZaString& info) override { infos.push_back(narrow(info)); }
};

/// A new drawing that lost layer "0", has its two linetype slots swapped
/// and a block reference in model space whose extended data holds a real
/// no drawing can use.
struct DamagedDrawing : SysVarRuntime {
  ScopedRxClass<ZaDbXrecord> xrecordClass;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimStyleTable> dimStyleTable;
  ScopedRxClass<ZaDbUCSTableRecord> ucs;
  ScopedRxClass<ZaDbUCSTable> ucsTable;
  ScopedRxClass<ZaDbMlineStyle> mlineStyle;
  ScopedRxClass<ZaDbMLeaderStyle> mleaderStyle;
  ScopedRxClass<ZaDbBlockReference> blockReference;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
  ZaDbObjectId ref, byBlock;

  DamagedDrawing() {
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<AuditOnlyModule>::createModule(L"KV_DbEntities.qx"), false);
    g_failAfterAudit = false;
    db->addRegApp(L"ACAD");
    zaTestLoseStandardRecord(db->layerIdOf(L"0"));
    ZaDbLinetypeTableImpl* lt = linetypes()->linetypeImpl();
    byBlock = lt->m_byBlock;
    std::swap(lt->m_byBlock, lt->m_byLayer);
    ZaSmartPtr<ZaDbBlockReference> r(new ZaDbBlockReference, kZaRxObjAttach);
    ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
    head->setString(L"ACAD");
    head->setNext(rbOf(1040, [](ZaResBuf& rb) { rb.setDouble(1e100); }).get());
    r->setXData(head.get());
    ref = ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get())->appendZaDbEntity(r.get());
  }
  ~DamagedDrawing() {
    db = ZaSmartPtr<ZaDbDatabase>();
    zarxDynamicLinker()->unloadModule(L"KV_DbEntities.qx");
  }
  ZaSmartPtr<ZaDbLinetypeTable> linetypes() const {
    return ZaDbLinetypeTable::cast(db->getLinetypeTableId().safeOpenObject().get());
  }
  bool slotsSwapped() const { return linetypes()->getLinetypeByLayerId() == byBlock; }
  double xdataReal() const {
    ZaSmartPtr<ZaResBuf> head = ref.safeOpenObject()->xData(L"ACAD");
    return head && head->next() ? head->next()->getDouble() : -1.0;
  }
  /// The objects of the drawing that are not erased.
  int liveObjects() const {
    int count = 0;
    for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db.get())->handleTree()); !it.done(); it.step()) {
      ZaDbObjectId id = it.getCurrentObjectId();
      if (!id.isErased()) ++count;
    }
    return count;
  }
};

}  // namespace zatest_ZaDbDatabaseAuditTest
namespace zatest_ZaDbDatabaseAuditTest {

// Without repairs every fault is reported and counted and the drawing stays
// as it was; the totals name every object walked (the drawing itself and
// each object it owns) and the errors found. Catches objects missed by the
// ownership walk, a repair made without the fix flag, and totals that are
// not the audit's own.
TEST(ZaDbDatabaseAudit, ReportsWithoutRepairing) {
  DamagedDrawing d;
  const int objects = d.liveObjects();
  AuditLog log;
  d.db->auditDatabase(&log);
  EXPECT_GE(log.numErrors(), 4);  // layer "0", both linetype slots, the real
  EXPECT_EQ(log.numFixes(), 0);
  EXPECT_EQ(log.numEntities(), objects + 1);
  EXPECT_EQ(log.errors.size(), std::size_t(log.numErrors()));
  // The totals come last, after what the passes printed.
  const std::size_t n = log.infos.size();
  ASSERT_GE(n, 2u);
  EXPECT_EQ(log.infos[n - 2], std::to_string(objects + 1) + " objects audited");
  EXPECT_EQ(log.infos[n - 1], "Total errors found during audit " + std::to_string(log.numErrors()) + ", fixed 0");
  EXPECT_TRUE(d.db->layerIdOf(L"0").isNull());
  EXPECT_TRUE(d.slotsSwapped());
  EXPECT_EQ(d.xdataReal(), 1e100);
  EXPECT_EQ(d.db->numActiveTransactions(), 0);
}

// With repairs layer "0" is back, the slots hold their own records and the
// real is gone; a second audit finds nothing. `audit` is the same entry.
TEST(ZaDbDatabaseAudit, RepairsTheDamagedDrawing) {
  DamagedDrawing d;
  AuditLog log;
  log.setFixErrors(true);
  d.db->audit(&log);
  EXPECT_GE(log.numErrors(), 4);
  EXPECT_EQ(log.numFixes(), log.numErrors());
  EXPECT_FALSE(d.db->layerIdOf(L"0").isNull());
  EXPECT_FALSE(d.slotsSwapped());
  EXPECT_EQ(d.xdataReal(), 0.0);
  AuditLog again;
  d.db->auditDatabase(&again);
  EXPECT_EQ(again.numErrors(), 0) << (again.errors.empty() ? "" : again.errors[0]);
}

// No audit information is refused before anything runs; an audit that
// fails after its repairs hands its error on and its transaction takes the
// repairs back.
TEST(ZaDbDatabaseAudit, FailuresLeaveTheDrawing) {
  DamagedDrawing d;
  EXPECT_EQ(thrownCode([&] { d.db->auditDatabase(nullptr); }), eNullObjectPointer);
  AuditLog log;
  log.setFixErrors(true);
  g_failAfterAudit = true;
  EXPECT_EQ(thrownCode([&] { d.db->auditDatabase(&log); }), eInvalidInput);
  EXPECT_EQ(d.db->numActiveTransactions(), 0);
  for (const std::string& line : log.infos) EXPECT_EQ(line.find("audited"), std::string::npos);
  EXPECT_TRUE(d.db->layerIdOf(L"0").isNull());
  EXPECT_EQ(d.xdataReal(), 1e100);
}

// A drawing of DIMLFAC 0 is reported once on the header and set to 1 when
// fixing; a negative factor is left alone.
TEST(ZaDbDatabaseAudit, DimlfacOfNothingIsReset) {
  for (double value : {0.0, 5e-8, -2.0}) {
    SCOPED_TRACE(value);
    DamagedDrawing d;
    ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(d.db.get());
    impl->setDimlfac(value);
    AuditLog log;
    log.setFixErrors(true);
    EXPECT_EQ(impl->auditDimlfac(&log), value < 0 ? 0 : 1);
    EXPECT_EQ(impl->dimlfac(), value < 0 ? value : 1.0);
    if (value >= 0) {
      ASSERT_EQ(log.errors.size(), 1u);
      EXPECT_EQ(log.errors[0], "Database header | System Variable \"Dimlfac\" | Not >0 | Set to 1");
    }
  }
}

// The standard entries of the named-objects dictionary, each given an
// object of another class: catches a row of the table left out, a wrong
// class accepted, a repair without the fix switch, and a bad entry that
// survives the repair.
TEST(ZaDbDatabaseAudit, NamedDictionaryEntriesOfTheWrongClass) {
  struct Row {
    const char* name;
    std::function<ZaDbObjectId(DamagedDrawing&, ZaDbDictionary&)> spoil;  // the object that must go
    const char* line;
  };
  auto newObject = [](DamagedDrawing& d, ZaDbObject* object) {
    ZaSmartPtr<ZaDbObject> held(object, kZaRxObjAttach);
    d.db->addZaDbObject(object);
    return held;
  };
  const Row rows[] = {
      {"DWGPROPS that is a dictionary",
       [&](DamagedDrawing& d, ZaDbDictionary& named) {
         return named.setAt(L"DWGPROPS", newObject(d, new ZaDbDictionary).get());
       },
       "AcDbDictionary | AcDbDictionary (DWGPROPS) | AcDbXrecord | Removed"},
      {"plot style names in a dictionary without a default",
       [&](DamagedDrawing& d, ZaDbDictionary& named) {
         return named.setAt(L"ACAD_PLOTSTYLENAME", newObject(d, new ZaDbDictionary).get());
       },
       "AcDbDictionary | AcDbDictionary (ACAD_PLOTSTYLENAME) | AcDbDictionaryWithDefault | Removed"},
      {"an xrecord among the multiline styles",
       [&](DamagedDrawing& d, ZaDbDictionary&) {
         ZaSmartPtr<ZaDbDictionary> styles =
             ZaDbDictionary::cast(d.db->getMLStyleDictionaryId(true).safeOpenObject(ZaDb::kForWrite).get());
         return styles->setAt(L"Bad", newObject(d, new ZaDbXrecord).get());
       },
       "ACAD_MLINESTYLE Dictionary | Entry object Bad | Object of class AcDbXrecord can't be cast to AcDbMlineStyle. "
       "| Removed"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DamagedDrawing d;
    ZaDbObjectId bad;
    {
      ZaSmartPtr<ZaDbDictionary> named =
          ZaDbDictionary::cast(d.db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite).get());
      bad = row.spoil(d, *named);
    }
    auto reported = [&](const AuditLog& log) {
      return std::count(log.errors.begin(), log.errors.end(), std::string(row.line));
    };
    AuditLog report;
    d.db->auditDatabase(&report);
    EXPECT_EQ(reported(report), 1) << ::testing::PrintToString(report.errors);
    EXPECT_FALSE(bad.isErased());
    AuditLog repair;
    repair.setFixErrors(true);
    d.db->auditDatabase(&repair);
    EXPECT_EQ(reported(repair), 1);
    EXPECT_TRUE(bad.isErased());
    AuditLog again;
    d.db->auditDatabase(&again);
    EXPECT_EQ(reported(again), 0);
  }
}

/// A drawing's load controller that kept what an incremental save needs;
/// its file is read to the end already.
class IncrementalController : public ZaDbFilerController {
 public:
  bool hasIncrementalSaveInfo() const override { return true; }
  void closeInput() override {}
};

// The errors an audit found stay with the file's incremental-save
// information, so that the next save writes the file whole; a clean audit
// clears them. Catches a count never stored and one that a later clean
// audit leaves behind.
TEST(ZaDbDatabaseAudit, ErrorCountKeptForTheNextSave) {
  DamagedDrawing d;
  auto loaded = ZaRxObjectImpl<IncrementalController>::createObject();
  ZaDbDatabaseImpl::getImpl(d.db.get())->setFilerController(loaded.get());
  AuditLog repair;
  repair.setFixErrors(true);
  d.db->auditDatabase(&repair);
  EXPECT_GE(repair.numErrors(), 4);
  EXPECT_EQ(loaded->auditErrorCount(), repair.numErrors());
  AuditLog again;
  d.db->auditDatabase(&again);
  EXPECT_EQ(again.numErrors(), 0);
  EXPECT_EQ(loaded->auditErrorCount(), 0);
  ZaDbDatabaseImpl::getImpl(d.db.get())->setFilerController(nullptr);
}

}  // namespace zatest_ZaDbDatabaseAuditTest
