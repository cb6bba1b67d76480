// The header variables' audit: an out-of-range value of each kind of check
// is reported, left as it is without repairs and set to the default of the
// stored measurement system with them; a new drawing audits clean.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/objects/ZaDbMlineStyle.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/sysvars/ZaDbSysVarAuditor.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "runtime/testsupport/ZaTestSupport.h"

// Puts one wrong value or reference at a time into the header or layout dictionary of a newly
// created drawing, then audits it in passes. A pass without repairs must report the damage and
// leave it; a pass with setFixErrors(true) must repair it. The larger tables add a last pass that
// must find nothing, which shows that the fallback itself satisfies the rule. Log turns the
// reports into text lines for comparison. Table rows build their own runtime and database, so no
// damage carries over to the next row.
void zadbAuditHeaderVariables(ZaDbDatabase* db, ZaAuditInfo* audit);

namespace zatest_ZaDbHeaderAuditTest {
using namespace zatest_sysvar_support;

/// The classes of a drawing whose header refers to dimension styles, UCS
/// records and multiline styles.
struct AuditRuntime : SysVarRuntime {
  // The base SysVarRuntime is built before these registrations and destroyed after them.
  // ReferenceOfAClassTheHostLacks uses the bare base on purpose, because ZaDbTableStyle must have
  // no class description there.
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimStyleTable> dimStyleTable;
  ScopedRxClass<ZaDbUCSTableRecord> ucs;
  ScopedRxClass<ZaDbUCSTable> ucsTable;
  ScopedRxClass<ZaDbMlineStyle> mlineStyle;
  ScopedRxClass<ZaDbTableStyle> tableStyle;
  ScopedRxClass<ZaDbMaterial> material;
};

// Keeps the texts only. The counts the tests read with numErrors() and numFixes() come from
// ZaAuditInfo, so text and count are two separate checks.
class Log : public ZaAuditInfo {
 public:
  std::vector<std::string> lines;
  void printError(const ZaString& name, const ZaString& value, const ZaString& validation,
                  const ZaString& fix) override {
    // Four fields joined by " | ": name, value, validation and fix. Expected texts must follow
    // this shape, for example "Database header | System Variable \"TEXTSIZE\" | Not >0 | Set to
    // 2.5".
    lines.push_back(narrow(name) + " | " + narrow(value) + " | " + narrow(validation) + " | " + narrow(fix));
  }
  void printError(const ZaRxObject*, const ZaString& value, const ZaString& validation, const ZaString& fix) override {
    // The object is dropped and the name left empty, so a report made through this overload starts
    // with " | " and cannot match a line that expects a name.
    printError(ZaString(), value, validation, fix);
  }
  // Information messages are discarded, so that lines holds errors alone and its size can be
  // compared with numErrors().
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
  // Each row breaks a different bound. TEXTSIZE must be above 0, so 0 already fails, while
  // TRACEWID may be 0 and needs -1. These two are also the rows whose defaults differ by system:
  // .2 against 2.5 and .05 against 1. Without them a fallback taken from the wrong system would
  // pass.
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
      // Declared before db, so the database is released before the classes are unregistered.
      AuditRuntime rt;
      ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, m);
      ZaDbDatabaseImpl& h = *ZaDbDatabaseImpl::getImpl(db.get());
      Log clean;
      // The undamaged drawing must audit without errors first; otherwise the single error counted
      // below might not come from the row's own damage.
      zadbAuditHeaderVariables(db.get(), &clean);
      EXPECT_EQ(clean.numErrors(), 0) << (clean.lines.empty() ? "" : clean.lines[0]);
      row.spoil(h);
      // Read back from the header rather than repeated as a number, so the later comparison shows
      // that the reporting pass changed nothing.
      const double spoiled = row.read(h);
      Log report;
      zadbAuditHeaderVariables(db.get(), &report);
      EXPECT_EQ(report.numErrors(), 1);
      EXPECT_EQ(row.read(h), spoiled);
      Log repair;
      repair.setFixErrors(true);
      zadbAuditHeaderVariables(db.get(), &repair);
      // One fix for one damaged value: a repair that also touched another variable would raise the
      // count.
      EXPECT_EQ(repair.numFixes(), 1);
      EXPECT_DOUBLE_EQ(row.read(h), m == ZaDb::kMetric ? row.metric : row.imperial);
    }
  }
}

// Catches another object under the variable dictionary's key passed over,
// removed without the fix switch, or kept with it.
TEST(ZaDbHeaderAudit, VariableDictionaryThatIsNoDictionary) {
  AuditRuntime rt;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const wchar_t* key = ZaDbFileLiterals::kVariableDictionary;
  {
    // The inner scope releases the dictionary and the xrecord, both held for writing, before the
    // audit has to open them.
    ZaSmartPtr<ZaDbDictionary> named =
        ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite).get());
    // A new drawing may already hold an entry under this key. It is taken out first, so that the
    // xrecord is what the audit finds there.
    if (!named->getAt(key).isNull()) named->remove(ZaString(key));
    ZaSmartPtr<ZaDbXrecord> wrong(new ZaDbXrecord, kZaRxObjAttach);
    // The xrecord joins the database before it is entered in the dictionary, since a dictionary
    // entry refers to its object by id.
    db->addZaDbObject(wrong.get());
    named->setAt(key, wrong.get());
  }
  // Opens the dictionary anew on each call, so the result shows the state after the latest audit
  // and nothing stays open between passes.
  auto entry = [&] {
    return ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject().get())->getAt(key);
  };
  Log report;
  // Runs the audit of the whole database, not the header function the tests above call directly.
  ZaDbDatabaseImpl::getImpl(db.get())->audit(&report);
  EXPECT_EQ(report.numErrors(), 1);
  EXPECT_FALSE(entry().isNull());
  Log repair;
  repair.setFixErrors(true);
  ZaDbDatabaseImpl::getImpl(db.get())->audit(&repair);
  EXPECT_EQ(repair.numFixes(), 1);
  // The entry must be gone after the repair, not replaced by a new dictionary within the same
  // pass.
  EXPECT_TRUE(entry().isNull());
}

// The rules' bounds and report texts, the fallbacks of both measurement
// systems, and the reference rules: catches a bound off by one, a value or
// reference rule that passes without a look, a fix text of the other
// system, and a reference fix that writes the wrong record.
TEST(ZaDbHeaderAudit, RuleTable) {
  using H = ZaDbDatabaseImpl;
  struct Row {
    const char* name;
    std::function<void(H&)> spoil;
    const char* imperialLine;  // null: the value passes
    const char* metricLine;    // null: as the imperial line
    // Empty in the rows whose value passes. The loop leaves those rows before calling it, as
    // calling an empty std::function throws.
    std::function<bool(H&)> fixed;
  };
  // A real, non-null id of the wrong class. A rule that looks for null alone would let it through.
  auto other = [](H& h) { return h.database()->getLayerTableId(); };  // in no table or dictionary
  // Bounds come as neighbours: INSUNITS 24 passes and 25 fails, LAYERNOTIFY 63 passes and 64
  // fails. PSOLWIDTH prints the smallest normal and the largest double as its range, so 0 falls
  // just below it. Report text and stored result can differ: CMATERIAL reports ByLayer but ends as
  // a null id, and DIMSTYLE reports Standard or ISO-25 while both must end as dimStyleStandardId.
  // TEXTSTYLE gets a layer record and expects a message of its own.
  const Row rows[] = {
      {"INSUNITS 24", [](H& h) { h.setINSUNITS(ZaDb::UnitsValue(24)); }, nullptr, nullptr, nullptr},
      {"INSUNITS 25", [](H& h) { h.setINSUNITS(ZaDb::UnitsValue(25)); },
       "System Variable \"INSUNITS\" | Not 0..24 | Set to 1", "System Variable \"INSUNITS\" | Not 0..24 | Set to 4",
       [](H& h) { return int(h.getINSUNITS()) == (h.getMEASUREMENT() == ZaDb::kMetric ? 4 : 1); }},
      {"LAYERNOTIFY -63", [](H& h) { h.setLAYERNOTIFY(-63); }, nullptr, nullptr, nullptr},
      {"LAYERNOTIFY 63", [](H& h) { h.setLAYERNOTIFY(63); }, nullptr, nullptr, nullptr},
      {"LAYERNOTIFY 64", [](H& h) { h.setLAYERNOTIFY(64); },
       "System Variable \"LAYERNOTIFY\" | Not -63..63 | Set to 15", nullptr,
       [](H& h) { return h.getLAYERNOTIFY() == 15; }},
      {"TIMEZONE -12000", [](H& h) { h.setTIMEZONE(-12000); }, nullptr, nullptr, nullptr},
      {"TIMEZONE 13000", [](H& h) { h.setTIMEZONE(13000); }, nullptr, nullptr, nullptr},
      {"TIMEZONE 13001", [](H& h) { h.setTIMEZONE(13001); },
       "System Variable \"TIMEZONE\" | Not -12000..13000 | Set to -8000", nullptr,
       [](H& h) { return int(h.getTIMEZONE()) == -8000; }},
      {"PSOLWIDTH 0", [](H& h) { h.setPSOLWIDTH(0); },
       "System Variable \"PSOLWIDTH\" | Not 2.22507e-308..1.79769e+308 | Set to 0.25",
       "System Variable \"PSOLWIDTH\" | Not 2.22507e-308..1.79769e+308 | Set to 5",
       [](H& h) { return h.getPSOLWIDTH() == (h.getMEASUREMENT() == ZaDb::kMetric ? 5.0 : 0.25); }},
      {"LOFTANG1 2 pi", [](H& h) { h.setLOFTANG1(6.283185307179586); }, nullptr, nullptr, nullptr},
      {"VSAZEBRASIZE lowest", [](H& h) { h.setVSAZEBRASIZE(-32768); }, nullptr, nullptr, nullptr},
      {"CECOLOR none", [](H& h) { h.setCECOLOR(ZaCmColor(ZaCmEntityColor::kNone)); },
       "System Variable \"CECOLOR\" | Invalid | Set to BYLAYER", nullptr,
       [](H& h) { return h.getCECOLOR().colorMethod() == ZaCmEntityColor::kByLayer; }},
      {"CETRANSPARENCY invalid", [](H& h) { h.setCETRANSPARENCY(ZaCmTransparency(ZaCmTransparency::kErrorValue)); },
       "System Variable \"CETRANSPARENCY\" | Invalid | Set to ByLayer", nullptr,
       [](H& h) { return h.getCETRANSPARENCY().method() == ZaCmTransparency::kByLayer; }},
      {"CLAYER not a layer", [&](H& h) { h.setCLAYER(other(h)); }, "System Variable \"CLAYER\" | Invalid | 0", nullptr,
       [](H& h) { return h.getCLAYER() == h.database()->getLayerZeroId(); }},
      {"DIMSTYLE null", [](H& h) { h.setDIMSTYLE(ZaDbObjectId()); }, "System Variable \"DIMSTYLE\" | Invalid | Standard",
       "System Variable \"DIMSTYLE\" | Invalid | ISO-25",
       [](H& h) { return h.getDIMSTYLE() == ZaDbSymUtil::dimStyleStandardId(h.database()); }},
      {"UCSNAME not a UCS", [&](H& h) { h.setUCSNAME(other(h)); }, "System Variable \"UCSNAME\" | Invalid | Set to Null",
       nullptr, [](H& h) { return h.getUCSNAME().isNull(); }},
      {"CTABLESTYLE not a style", [&](H& h) { h.setCTABLESTYLE(other(h)); },
       "System Variable \"CTABLESTYLE\" | Invalid | Set to Null", nullptr,
       [](H& h) { return h.getCTABLESTYLE().isNull(); }},
      {"CMATERIAL not a material", [&](H& h) { h.setCMATERIAL(other(h)); },
       "System Variable \"CMATERIAL\" | Invalid | Set to ByLayer", nullptr,
       [](H& h) { return h.getCMATERIAL().isNull(); }},
      {"CMLSTYLE null", [](H& h) { h.setCMLSTYLE(ZaDbObjectId()); }, "System Variable \"CMLSTYLE\" | Invalid | Standard",
       nullptr, [](H& h) { return h.getCMLSTYLE() == ZaDbSymUtil::MLineStyleStandardId(h.database()); }},
      {"TEXTSTYLE not a style", [&](H& h) { h.setTEXTSTYLE(h.database()->getLayerZeroId()); },
       "System Variable \"TEXTSTYLE\" | Not that kind of class | Standard", nullptr,
       [](H& h) { return h.getTEXTSTYLE() == zadb_sysvaraudit::standardTextStyle(h.database()); }},
  };
  for (ZaDb::MeasurementValue m : {ZaDb::kEnglish, ZaDb::kMetric}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (m == ZaDb::kMetric ? " metric" : " imperial"));
      AuditRuntime rt;
      ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, m);
      H& h = *H::getImpl(db.get());
      row.spoil(h);
      Log report;
      zadbAuditHeaderVariables(db.get(), &report);
      // For an allowed value silence is the whole test; there is no repair to run and no fixed
      // check to call.
      if (!row.imperialLine) {
        EXPECT_EQ(report.numErrors(), 0) << (report.lines.empty() ? "" : report.lines[0]);
        continue;
      }
      // The metric text applies only if the drawing is metric and the row has one. PSOLWIDTH thus
      // expects "Set to 5" in metric and "Set to 0.25" in imperial, while LAYERNOTIFY expects "Set
      // to 15" in both.
      const char* line = m == ZaDb::kMetric && row.metricLine ? row.metricLine : row.imperialLine;
      // ASSERT rather than EXPECT, because the next check reads lines[0]. A failure here ends the
      // test, so the remaining rows are not run.
      ASSERT_EQ(report.lines.size(), 1u) << (report.lines.empty() ? "" : report.lines[0]);
      EXPECT_EQ(report.lines[0], std::string("Database header | ") + line);
      // Must be false before the repair; a condition that already held would prove nothing when it
      // is checked again below.
      EXPECT_FALSE(row.fixed(h));
      Log repair;
      repair.setFixErrors(true);
      zadbAuditHeaderVariables(db.get(), &repair);
      EXPECT_EQ(repair.numFixes(), 1);
      EXPECT_TRUE(row.fixed(h));
      Log again;
      // A pass without repairs over the repaired header: a fallback that breaks its own rule would
      // be reported again here.
      zadbAuditHeaderVariables(db.get(), &again);
      EXPECT_EQ(again.numErrors(), 0) << (again.lines.empty() ? "" : again.lines[0]);
    }
  }
}

// A measurement other than 0 selects the metric fallbacks; MEASUREMENT
// itself is then out of range and becomes 1.
TEST(ZaDbHeaderAudit, MeasurementOfSevenIsMetric) {
  AuditRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kEnglish);
  ZaDbDatabaseImpl& h = *ZaDbDatabaseImpl::getImpl(db.get());
  // The cast puts a number into the header that is neither kEnglish nor kMetric.
  h.setMEASUREMENT(ZaDb::MeasurementValue(7));
  h.setTEXTSIZE(0);
  Log repair;
  repair.setFixErrors(true);
  zadbAuditHeaderVariables(db.get(), &repair);
  // The whole list is compared, so the order matters too: MEASUREMENT is reported before TEXTSIZE.
  // The drawing was created as imperial, whose default text size is .2; 2.5 shows that the changed
  // measurement decided.
  EXPECT_EQ(repair.lines, (std::vector<std::string>{
                              "Database header | System Variable \"MEASUREMENT\" | Not 0..1 | Set to 1",
                              "Database header | System Variable \"TEXTSIZE\" | Not >0 | Set to 2.5",
                          }));
  EXPECT_EQ(int(h.getMEASUREMENT()), 1);
  EXPECT_EQ(h.getTEXTSIZE(), 2.5);
}

/// A drawing with layouts whose database audit pass is run directly.
struct LayoutDrawing {
  AuditRuntime rt;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layoutClass;
  // Members are initialised in the order they are declared: db needs rt and the class
  // registrations above it, and h needs db. Destruction runs the other way, so the database goes
  // before its classes. Moving db or h upwards would break both.
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kEnglish);
  ZaDbDatabaseImpl& h = *ZaDbDatabaseImpl::getImpl(db.get());

  // Callers use the returned pointer within one expression, so the dictionary is closed again
  // before the next audit starts.
  ZaSmartPtr<ZaDbDictionary> layouts(ZaDb::OpenMode mode = ZaDb::kForRead) const {
    return ZaDbDictionary::cast(db->getLayoutDictionaryId(false).safeOpenObject(mode).get());
  }
  ZaSmartPtr<ZaDbBlockTableRecord> block(const ZaDbObjectId& id) const {
    return ZaDbBlockTableRecord::cast(id.safeOpenObject(ZaDb::kForWrite).get());
  }
  /// A second layout stored under `name` that names the block `blockId`.
  ZaDbObjectId strayLayout(const wchar_t* name, const ZaDbObjectId& blockId) const {
    ZaSmartPtr<ZaDbLayout> layout(new ZaDbLayout, kZaRxObjAttach);
    db->addZaDbObject(layout.get());
    // Sets the layout's side of the link alone. The block keeps the layout id it had, which is the
    // mismatch the layout rows need.
    layout->setBlockTableRecordId(blockId);
    return layouts(ZaDb::kForWrite)->setAt(name, layout.get());
  }
  std::vector<std::string> audit(bool fix) {
    Log log;
    log.setFixErrors(fix);
    h.audit(&log);
    // Ties the count to the text for every layout audit: an error counted but not printed, or
    // printed but not counted, fails here.
    EXPECT_EQ(std::size_t(log.numErrors()), log.lines.size());
    return log.lines;
  }
};

std::string nameOf(const ZaDbObjectId& id) { return narrow(zaDbGetObjectIdName(id)); }

// The header references the rules cannot express and the layout
// dictionary, each damaged in turn: catches a check left out, a wrong
// fallback, a repair without the fix switch, a repair that leaves the
// fault for the next audit, and a layout removed that should be relinked.
TEST(ZaDbHeaderAudit, PlotStyleUcsAndLayoutChecks) {
  struct Row {
    const char* name;
    // The expected line is returned by the damage itself, because it can name ids that exist only
    // once the objects are made. An empty string means the audit must stay silent.
    std::function<std::string(LayoutDrawing&)> spoil;  // the expected line
    std::function<bool(LayoutDrawing&)> fixed;
  };
  const std::string layoutDict = std::string(narrow(ZaString(ZaDbFileLiterals::kDictLayout))) + " Dictionary | ";
  const Row rows[] = {
      {"plot style by id not in the dictionary",
       [](LayoutDrawing& d) {
         // With type 3 the audit checks the id, and a layer is no plot style. The repair has to
         // reset both halves, type 0 and a null id.
         d.h.setCEPSNTYPE(3);
         d.h.setCEPSNID(d.db->getLayerZeroId());
         return std::string("Database header | System Variable \"PlotStyleNameId\" | Invalid | ByLayer");
       },
       [](LayoutDrawing& d) { return d.h.getCEPSNTYPE() == 0 && d.h.getCEPSNID().isNull(); }},
      {"plot style by layer is not looked at",
       [](LayoutDrawing& d) {
         // The same wrong id as in the row above; only the type differs, and that alone must keep
         // the audit quiet.
         d.h.setCEPSNTYPE(2);
         d.h.setCEPSNID(d.db->getLayerZeroId());
         return std::string();
       },
       nullptr},
      {"model orthographic UCS that is no UCS",
       [](LayoutDrawing& d) {
         // Written straight into the kept header data. The paper-space row below does the same
         // with its own field and expects the name with the extra P, so a mix-up of the two
         // references shows.
         d.h.headerKept().msUcsOrthoRef = d.db->getLayerZeroId();
         return std::string("Database header | System Variable \"CurUcsOrthoRefId\" | Invalid | Set to Null");
       },
       [](LayoutDrawing& d) { return d.h.headerKept().msUcsOrthoRef.isNull(); }},
      {"paper orthographic UCS that is no UCS",
       [](LayoutDrawing& d) {
         d.h.headerKept().psUcsOrthoRef = d.db->getLayerZeroId();
         return std::string("Database header | System Variable \"CurPUcsOrthoRefId\" | Invalid | Set to Null");
       },
       [](LayoutDrawing& d) { return d.h.headerKept().psUcsOrthoRef.isNull(); }},
      {"an entry that is no layout",
       [&](LayoutDrawing& d) {
         ZaSmartPtr<ZaDbXrecord> x(new ZaDbXrecord, kZaRxObjAttach);
         d.db->addZaDbObject(x.get());
         // setAt returns the id of the new entry, which the report is expected to name.
         const ZaDbObjectId id = d.layouts(ZaDb::kForWrite)->setAt(L"Stray", x.get());
         return layoutDict + "Layout Id " + nameOf(id) + " | Invalid | Removed";
       },
       [](LayoutDrawing& d) { return !d.layouts()->has(ZaString(L"Stray")); }},
      {"a layout whose block is no block",
       [&](LayoutDrawing& d) {
         const ZaDbObjectId id = d.strayLayout(L"Stray", d.db->getLayerZeroId());
         return layoutDict + "Layout " + nameOf(id) + " associated with invalid BlockTableRecord | Invalid | Removed";
       },
       [](LayoutDrawing& d) { return !d.layouts()->has(ZaString(L"Stray")); }},
      {"a second layout on the model block",
       [&](LayoutDrawing& d) {
         // The model block already belongs to another layout, so the newcomer has to go. The check
         // after the repair also makes sure that the block still has a layout.
         const ZaDbObjectId id = d.strayLayout(L"Stray", d.db->modelSpaceId());
         return layoutDict + "Layout " + nameOf(id) + " associated with BlockTableRecord " +
                nameOf(d.db->modelSpaceId()) + " that doesn't point back | Invalid | Removed";
       },
       [](LayoutDrawing& d) {
         return !d.layouts()->has(ZaString(L"Stray")) && !d.block(d.db->modelSpaceId())->getLayoutId().isNull();
       }},
      {"a block that points to no layout",
       [&](LayoutDrawing& d) {
         // Saved before the link is cleared, as the expected line names this layout and the block
         // can no longer tell it afterwards.
         const ZaDbObjectId layout = d.block(d.db->modelSpaceId())->getLayoutId();
         // Here the block points to nothing, unlike the row above where it points to another
         // layout. The audit is therefore expected to restore the link and keep the layout.
         d.block(d.db->modelSpaceId())->setLayoutId(ZaDbObjectId());
         return layoutDict + "Layout " + nameOf(layout) + " associated with BlockTableRecord " +
                nameOf(d.db->modelSpaceId()) + " that doesn't point back | Invalid | Repaired";
       },
       [](LayoutDrawing& d) {
         const ZaDbObjectId back = d.block(d.db->modelSpaceId())->getLayoutId();
         // A non-null id is not enough; it must also be an entry of the layout dictionary.
         return !back.isNull() && d.layouts()->has(back);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LayoutDrawing d;
    // The rows open this dictionary without a check of their own, so a drawing without one has to
    // stop the test here.
    ASSERT_TRUE(d.layouts());
    EXPECT_EQ(d.audit(false), std::vector<std::string>{}) << "before the damage";
    const std::string line = row.spoil(d);
    if (line.empty()) {
      EXPECT_EQ(d.audit(false), std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(d.audit(false), std::vector<std::string>{line});
    EXPECT_FALSE(row.fixed(d));
    // The repairing pass must print the same line as the reporting pass: "Removed" or "Repaired"
    // appears in both, whether or not the fix is carried out.
    EXPECT_EQ(d.audit(true), std::vector<std::string>{line});
    EXPECT_TRUE(row.fixed(d));
    EXPECT_EQ(d.audit(false), std::vector<std::string>{});
  }
}

// A host that has not registered the class of a reference cannot tell its
// objects: the reference is neither reported nor cleared (catches a
// repair that would empty the variable on every audit of such a host).
TEST(ZaDbHeaderAudit, ReferenceOfAClassTheHostLacks) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kEnglish);
  ZaDbDatabaseImpl& h = *ZaDbDatabaseImpl::getImpl(db.get());
  // The precondition of the whole test: were the class registered, the reference below would
  // rightly be reported.
  ASSERT_EQ(ZaDbTableStyle::desc(), nullptr);
  // The same wrong id that RuleTable sees reported and set to null when the class is registered.
  h.setCTABLESTYLE(db->getLayerTableId());
  Log repair;
  repair.setFixErrors(true);
  zadbAuditHeaderVariables(db.get(), &repair);
  // Other variables may be reported on this reduced host; only a line that names CTABLESTYLE fails
  // the test.
  for (const std::string& line : repair.lines) EXPECT_EQ(line.find("CTABLESTYLE"), std::string::npos) << line;
  EXPECT_EQ(h.getCTABLESTYLE(), db->getLayerTableId());
}

}  // namespace zatest_ZaDbHeaderAuditTest
