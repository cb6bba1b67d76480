// The header variables' audit: an out-of-range value of each kind of check
// is reported, left as it is without repairs and set to the default of the
// stored measurement system with them; a new drawing audits clean.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "runtime/testsupport/ZaTestSupport.h"

void zadbAuditHeaderVariables(ZaDbDatabase* db, ZaAuditInfo* audit);

namespace zatest_ZaDbHeaderAuditTest {
using namespace zatest_sysvar_support;

class Log : public ZaAuditInfo {
 public:
  std::vector<std::string> lines;
  void printError(const ZaString& name, const ZaString& value, const ZaString& validation,
                  const ZaString& fix) override {
    lines.push_back(narrow(name) + " | " + narrow(value) + " | " + narrow(validation) + " | " + narrow(fix));
  }
  void printError(const ZaRxObject*, const ZaString& value, const ZaString& validation, const ZaString& fix) override {
    printError(ZaString(), value, validation, fix);
  }
  void printInfo(const ZaString&) override {}
};

}  // namespace zatest_ZaDbHeaderAuditTest
namespace zatest_ZaDbHeaderAuditTest {

// Catches a check left out, a repair made without the fix switch, and a
// fallback of the other measurement system.
TEST(ZaDbHeaderAudit, ReportsAndRepairsOutOfRangeValues) {
  struct Row {
    const char* name;
    std::function<void(ZaDbDatabaseImpl&)> spoil;
    std::function<double(ZaDbDatabaseImpl&)> read;
    double imperial, metric;
  };
  const Row rows[] = {
      {"LUPREC range", [](auto& h) { h.setLUPREC(20); }, [](auto& h) { return h.getLUPREC(); }, 4, 4},
      {"TSTACKSIZE range", [](auto& h) { h.setTSTACKSIZE(200); }, [](auto& h) { return h.getTSTACKSIZE(); }, 70, 70},
      {"FACETRES real range", [](auto& h) { h.setFACETRES(20); }, [](auto& h) { return h.getFACETRES(); }, .5, .5},
      {"TEXTSIZE above 0", [](auto& h) { h.setTEXTSIZE(0); }, [](auto& h) { return h.getTEXTSIZE(); }, .2, 2.5},
      {"TRACEWID at least 0", [](auto& h) { h.setTRACEWID(-1); }, [](auto& h) { return h.getTRACEWID(); }, .05, 1},
      {"LTSCALE positive", [](auto& h) { h.setLTSCALE(0); }, [](auto& h) { return h.getLTSCALE(); }, 1, 1},
      {"SPLINESEGS non-zero", [](auto& h) { h.setSPLINESEGS(0); }, [](auto& h) { return h.getSPLINESEGS(); }, 8, 8},
      {"PDMODE", [](auto& h) { h.setPDMODE(7); }, [](auto& h) { return h.getPDMODE(); }, 0, 0},
      {"LATITUDE", [](auto& h) { h.setLATITUDE(100); }, [](auto& h) { return h.getLATITUDE(); }, 37.795, 37.795},
  };
  for (ZaDb::MeasurementValue m : {ZaDb::kEnglish, ZaDb::kMetric}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (m == ZaDb::kMetric ? " metric" : " imperial"));
      SysVarRuntime rt;
      ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, m);
      ZaDbDatabaseImpl& h = *ZaDbDatabaseImpl::getImpl(db.get());
      Log clean;
      zadbAuditHeaderVariables(db.get(), &clean);
      EXPECT_EQ(clean.numErrors(), 0) << (clean.lines.empty() ? "" : clean.lines[0]);
      row.spoil(h);
      const double spoiled = row.read(h);
      Log report;
      zadbAuditHeaderVariables(db.get(), &report);
      EXPECT_EQ(report.numErrors(), 1);
      EXPECT_EQ(row.read(h), spoiled);
      Log repair;
      repair.setFixErrors(true);
      zadbAuditHeaderVariables(db.get(), &repair);
      EXPECT_EQ(repair.numFixes(), 1);
      EXPECT_DOUBLE_EQ(row.read(h), m == ZaDb::kMetric ? row.metric : row.imperial);
    }
  }
}

// Catches another object under the variable dictionary's key passed over,
// removed without the fix switch, or kept with it.
TEST(ZaDbHeaderAudit, VariableDictionaryThatIsNoDictionary) {
  SysVarRuntime rt;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const wchar_t* key = ZaDbFileLiterals::kVariableDictionary;
  {
    ZaSmartPtr<ZaDbDictionary> named =
        ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite).get());
    if (!named->getAt(key).isNull()) named->remove(ZaString(key));
    ZaSmartPtr<ZaDbXrecord> wrong(new ZaDbXrecord, kZaRxObjAttach);
    db->addZaDbObject(wrong.get());
    named->setAt(key, wrong.get());
  }
  auto entry = [&] {
    return ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject().get())->getAt(key);
  };
  Log report;
  ZaDbDatabaseImpl::getImpl(db.get())->audit(&report);
  EXPECT_EQ(report.numErrors(), 1);
  EXPECT_FALSE(entry().isNull());
  Log repair;
  repair.setFixErrors(true);
  ZaDbDatabaseImpl::getImpl(db.get())->audit(&repair);
  EXPECT_EQ(repair.numFixes(), 1);
  EXPECT_TRUE(entry().isNull());
}

}  // namespace zatest_ZaDbHeaderAuditTest
