// Per-object dimension variable overrides: the layout of the group in the
// extended data, the typed family with its checks, defaults and arrow
// blocks, and a malformed group.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "database/root/ZaAuditInfo.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/sysvars/ZaDbDimVarExchange.h"
#include "database/sysvars/ZaDbDimVarOverrides.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/sysvars/ZaDimensionInfo.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbDimVarOverridesTest {
using namespace zatest_sysvar_support;

// The items of the object's "ACAD" data as "code:value" texts.
std::vector<std::string> itemsOf(const ZaDbObject* object) {
  std::vector<std::string> out;
  for (ZaSmartPtr<ZaResBuf> rb = object->xData(L"ACAD"); !rb.isNull(); rb = rb->next()) {
    const int code = rb->restype();
    std::string value;
    if (code == 1070) value = std::to_string(rb->getInt16());
    else if (code == 1040) value = std::to_string(rb->getDouble()).substr(0, 4);
    else if (code == 1005) value = "h";
    else value = narrow(rb->getString());
    out.push_back(std::to_string(code) + ":" + value);
  }
  return out;
}

struct Fixture {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbObject> object = db->layerIdOf(L"0").safeOpenObject(ZaDb::kForWrite);
};

/// A drawing with its dimension style table and standard style.
struct StyleFixture {
  SysVarRuntime rt;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimStyleTable> dimStyleTable;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbObject> object = db->layerIdOf(L"0").safeOpenObject(ZaDb::kForWrite);
  ~StyleFixture() {
    object = nullptr;
    db = nullptr;
  }
};

// Counts the reports of an audit.
struct AuditRecorder : ZaAuditInfo {
  int reports = 0;
  using ZaAuditInfo::printError;
  void printError(const ZaRxObject*, const ZaString&, const ZaString& validation, const ZaString&) override {
    ++reports;
    last = validation;
  }
  ZaString last;
};

}  // namespace zatest_ZaDbDimVarOverridesTest
namespace zatest_ZaDbDimVarOverridesTest {

// Catches a group put after other items, a new pair not put first, a
// replaced value that moves or duplicates its pair, and a removal that
// drops more than its pair.
TEST(ZaDbDimVarOverrides, GroupLayoutInExtendedData) {
  Fixture f;
  ZaDbObject* o = f.object.get();
  EXPECT_FALSE(zadbOverrideFlag_Dimscale(o));
  zadbSetDimscale(o, 2.0, true);
  EXPECT_EQ(itemsOf(o), (std::vector<std::string>{"1001:ACAD", "1000:DSTYLE", "1002:{", "1070:40", "1040:2.00", "1002:}"}));
  zadbSetDimtxt(o, 0.5, true);
  zadbSetDimscale(o, 3.0, true);
  EXPECT_EQ(itemsOf(o), (std::vector<std::string>{"1001:ACAD", "1000:DSTYLE", "1002:{", "1070:140", "1040:0.50",
                                                  "1070:40", "1040:3.00", "1002:}"}));
  EXPECT_TRUE(zadbOverrideFlag_Dimscale(o));
  EXPECT_EQ(zadbGetDimscale(ZaDbObjectId(), o), 3.0);
  EXPECT_EQ(zadbGetDimtxt(ZaDbObjectId(), o), 0.5);
  removeDimVar(o, 40);
  removeDimVar(o, 140);
  EXPECT_EQ(itemsOf(o), (std::vector<std::string>{"1001:ACAD", "1000:DSTYLE", "1002:{", "1002:}"}));
  EXPECT_FALSE(zadbOverrideFlag_Dimtxt(o));
}

// Catches a value of one kind stored as another, a colour kept as a true
// colour, a refused value stored anyway, and a check run under the
// database's name instead of the override's.
TEST(ZaDbDimVarOverrides, TypedFamilyRoundTripAndChecks) {
  Fixture f;
  ZaDbObject* o = f.object.get();
  zadbSetDimtolj(o, 2, true);
  zadbSetDimsah(o, true, true);
  zadbSetDimlwd(o, ZaDb::LineWeight(-3), true);
  zadbSetDimpost(o, L"<> mm", true);
  ZaCmColor red;
  red.setRGB(250, 2, 1);
  zadbSetDimclrd(o, red, true);
  const ZaDbObjectId continuous = f.db->linetypeIdOf(L"Continuous");
  zadbSetDimltype(o, continuous, true);
  EXPECT_EQ(zadbGetDimtolj(ZaDbObjectId(), o), 2);
  EXPECT_TRUE(zadbGetDimsah(ZaDbObjectId(), o));
  EXPECT_EQ(zadbGetDimlwd(ZaDbObjectId(), o), ZaDb::LineWeight(-3));
  EXPECT_EQ(narrow(zadbGetDimpost(ZaDbObjectId(), o)), "<> mm");
  EXPECT_EQ(zadbGetDimclrd(ZaDbObjectId(), o).colorIndex(), red.colorIndex());
  EXPECT_TRUE(zadbGetDimclrd(ZaDbObjectId(), o).isByACI());
  EXPECT_EQ(zadbGetDimltype(ZaDbObjectId(), o), continuous);

  struct Row {
    const char* what;
    std::function<void()> set;
    const char* error;
  };
  const Row rows[] = {
      {"Dimtxt 0", [&] { zadbSetDimtxt(o, 0.0, true); }, "5 Cannot set Dimtxt to that value."},
      {"Dimscale 0", [&] { zadbSetDimscale(o, 0.0, true); }, ""},
      {"Dimjogang 5deg-1e-11", [&] { zadbSetDimjogang(o, 0.08726646259971647 - 1e-11, true); }, ""},
      {"Dimjogang 5deg-1e-9", [&] { zadbSetDimjogang(o, 0.08726646259971647 - 1e-9, true); },
       "5 Requires a real between 0.0872665 and 1.5708."},
      {"Dimlwd 7", [&] { zadbSetDimlwd(o, ZaDb::LineWeight(7), true); }, "5 Cannot set Dimlwd to that value."},
      {"Dimlwd 7 unchecked", [&] { zadbSetDimlwd(o, ZaDb::LineWeight(7), false); }, ""},
      {"Dimtolj 3", [&] { zadbSetDimtolj(o, 3, true); }, "5 Requires an integer between 0 and 2."},
      {"Dimtxsty layer", [&] { zadbSetDimtxsty(o, f.db->layerIdOf(L"0"), true); }, "5 Cannot set Dimtxsty to that value."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string error;
    try {
      row.set();
    } catch (const ZaError& e) {
      error = std::to_string(int(e.code())) + " " + narrow(e.description());
    }
    EXPECT_EQ(error, row.error);
  }
  EXPECT_EQ(zadbGetDimtolj(ZaDbObjectId(), o), 2);
  EXPECT_EQ(zadbGetDimlwd(ZaDbObjectId(), o), ZaDb::LineWeight(7));
}

// Catches an unreadable override that yields the style's or a wrong
// default, the metric default not taken in a metric drawing, an object
// without a database that asks for one, and a drawing without any
// dimension style that answers defaults instead of failing.
TEST(ZaDbDimVarOverrides, DefaultsWhenNothingReads) {
  StyleFixture f;
  ZaDbObject* o = f.object.get();
  {
    ZaSmartPtr<ZaDbDimStyleTableRecord> style =
        ZaDbDimStyleTableRecord::cast(f.db->getDimStyleStandardId().safeOpenObject(ZaDb::kForWrite).get());
    ZaDimensionInfo info = style->dimensionInfo();
    info.setDimtxt(0.3);
    style->setDimensionInfo(info);
  }
  EXPECT_EQ(zadbGetDimtxt(ZaDbObjectId(), o), 0.3);  // the standard style's
  auto xdText = [](const wchar_t* v) { return rbOf(1000, [v](ZaResBuf& r) { r.setString(v); }); };
  setDimVar(o, 140, xdText(L"big").get());  // a text where a real belongs
  EXPECT_EQ(zadbGetDimtxt(ZaDbObjectId(), o), 0.18);
  // Texts and reals where integers, flags or weights belong.
  setDimVar(o, 271, xdText(L"3").get());
  setDimVar(o, 71, rbReal(1040, 1.0).get());
  setDimVar(o, 371, xdText(L"x").get());
  EXPECT_EQ(zadbGetDimdec(ZaDbObjectId(), o), 4);
  EXPECT_FALSE(zadbGetDimtol(ZaDbObjectId(), o));
  EXPECT_EQ(zadbGetDimlwd(ZaDbObjectId(), o), ZaDb::kLnWtByBlock);
  // A value under a code extended data cannot hold is refused, the data kept.
  const std::vector<std::string> before = itemsOf(o);
  EXPECT_NE(thrownCode([&] { setDimVar(o, 40, rbReal(40, 2.0).get()); }), eOk);
  EXPECT_EQ(itemsOf(o), before);
  f.db->setMEASUREMENT(ZaDb::kMetric);
  EXPECT_EQ(zadbGetDimtxt(ZaDbObjectId(), o), 2.5);
  EXPECT_EQ(zadbGetDimtzin(ZaDbObjectId(), o), 0);  // the (imperial) style's
  EXPECT_EQ(zadbGetDimtxt(ZaDbObjectId(), nullptr), 0.18);
  EXPECT_TRUE(zadbGetDimblk(ZaDbObjectId(), nullptr).isNull());

  // Without any dimension style the lookup fails instead of guessing.
  f.db->getDimStyleStandardId().safeOpenObject(ZaDb::kForWrite)->erase();
  EXPECT_TRUE(f.db->getDimStyleStandardId().isNull());
  EXPECT_EQ(thrownCode([&] { zadbGetDimasz(ZaDbObjectId(), o); }), eNullObjectId);
  EXPECT_EQ(zadbGetDimtxt(ZaDbObjectId(), o), 2.5);  // an override is still read first
}

// Catches a lookup that reads past a malformed code position, a removal
// that rewrites such a group, and an arrow override by name left behind.
TEST(ZaDbDimVarOverrides, MalformedGroupAndArrows) {
  StyleFixture f;
  ZaDbObject* o = f.object.get();
  zadbSetDimscale(o, 2.0, true);
  // Put a real where the next code belongs: 1040 between "{" and the pair.
  ZaSmartPtr<ZaResBuf> chain = o->xData(L"ACAD");
  ZaSmartPtr<ZaResBuf> open = chain->next()->next();
  ZaSmartPtr<ZaResBuf> bad = rbReal(1040, 1.0);
  bad->setNext(open->next().get());
  open->setNext(bad.get());
  o->setXData(chain.get());
  EXPECT_FALSE(zadbOverrideFlag_Dimscale(o));
  EXPECT_EQ(zadbGetDimscale(ZaDbObjectId(), o), 1.0);
  try {
    removeDimVar(o, 40);
    ADD_FAILURE() << "no error";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eBadDxfSequence);
  }

  Fixture g;
  ZaDbObject* p = g.object.get();
  setDimVar(p, 5, rbText(L"_DOT").get());
  const ZaDbObjectId model = g.db->modelSpaceId();
  zadbSetDimblk(p, model, false);
  EXPECT_TRUE(getDimVar(p, 5).isNull());
  EXPECT_EQ(zadbGetDimblk(ZaDbObjectId(), p), model);
}

// Catches a refused override kept, a default of the wrong measurement
// system written, unreadable data kept in fix mode, a change made without
// fix mode, and counts that differ from the reports.
TEST(ZaDbDimVarOverrides, AuditResetsAndRemoves) {
  struct Row {
    const char* what;
    bool metric, fix;
    std::function<void(ZaDbObject*)> prepare;
    int errors;
    std::vector<std::string> after;
  };
  const std::vector<std::string> none;
  const Row rows[] = {
      {"no data", false, true, [](ZaDbObject*) {}, 0, none},
      {"DIMSCALE -1 metric", true, true, [](ZaDbObject* o) { zadbSetDimscale(o, -1.0, false); }, 1,
       {"1001:ACAD", "1000:DSTYLE", "1002:{", "1070:40", "1040:1.00", "1002:}"}},
      {"DIMTXT 0 imperial", false, true, [](ZaDbObject* o) { zadbSetDimtxt(o, 0.0, false); }, 1,
       {"1001:ACAD", "1000:DSTYLE", "1002:{", "1070:140", "1040:0.18", "1002:}"}},
      {"DIMTXT 0 metric, no fix", true, false, [](ZaDbObject* o) { zadbSetDimtxt(o, 0.0, false); }, 1,
       {"1001:ACAD", "1000:DSTYLE", "1002:{", "1070:140", "1040:0.00", "1002:}"}},
      {"DIMSCALE as integer", false, true, [](ZaDbObject* o) { setDimVar(o, 40, rbInt16(1070, 2).get()); }, 1,
       none},  // the application's data goes as a whole
      {"code 287 and colour 300", false, true,
       [](ZaDbObject* o) {
         setDimVar(o, 287, rbInt16(1070, 99).get());
         setDimVar(o, 176, rbInt16(1070, 300).get());
       },
       0, {"1001:ACAD", "1000:DSTYLE", "1002:{", "1070:176", "1070:300", "1070:287", "1070:99", "1002:}"}},
      {"two bad", false, true,
       [](ZaDbObject* o) {
         zadbSetDimtxt(o, -1.0, false);
         zadbSetDimtolj(o, 9, false);
       },
       2, {"1001:ACAD", "1000:DSTYLE", "1002:{", "1070:283", "1070:1", "1070:140", "1040:0.18", "1002:}"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Fixture f;
    f.db->setMEASUREMENT(row.metric ? ZaDb::kMetric : ZaDb::kEnglish);
    row.prepare(f.object.get());
    const ZaDbObjectId id = f.object->objectId();
    f.object = nullptr;  // closes it
    AuditRecorder audit;
    audit.setFixErrors(row.fix);
    ZaDimensionInfo::auditDimOverrides(&audit, id);
    EXPECT_EQ(audit.reports, row.errors);
    EXPECT_EQ(audit.numErrors(), row.errors);
    EXPECT_EQ(audit.numFixes(), row.fix ? row.errors : 0);
    EXPECT_EQ(itemsOf(id.safeOpenObject().get()), row.after);
  }
}

// Keeps the texts of every report.
struct LineRecorder : ZaAuditInfo {
  std::vector<std::string> lines;
  using ZaAuditInfo::printError;
  void printError(const ZaString& name, const ZaString& value, const ZaString& validation,
                  const ZaString& fix) override {
    lines.push_back(narrow(name) + " | " + narrow(value) + " | " + narrow(validation) + " | " + narrow(fix));
  }
};

// Catches a refused value kept in fix mode, a fix value of the wrong
// measurement system, a value changed without fix mode, a rule that reports
// a good value, and ids of the wrong table left in place.
TEST(ZaDbDimVarAudit, DatabaseDimensionVariables) {
  struct Row {
    const char* what;
    bool metric, fix;
    std::function<void(ZaDbDatabaseImpl&, ZaDbDatabase&)> prepare;
    std::string line;
    std::function<bool(ZaDbDatabaseImpl&, ZaDbDatabase&)> after;
  };
  const Row rows[] = {
      {"DIMASZ -1 metric", true, true, [](ZaDbDatabaseImpl& h, ZaDbDatabase&) { h.setDimasz(-1); },
       "Database header | System Variable \"Dimasz\" | Not 0..1.79769e+308 | Set to 2.5",
       [](ZaDbDatabaseImpl& h, ZaDbDatabase&) { return h.dimasz() == 2.5; }},
      {"DIMASZ -1 imperial", false, true, [](ZaDbDatabaseImpl& h, ZaDbDatabase&) { h.setDimasz(-1); },
       "Database header | System Variable \"Dimasz\" | Not 0..1.79769e+308 | Set to 0.18",
       [](ZaDbDatabaseImpl& h, ZaDbDatabase&) { return h.dimasz() == 0.18; }},
      {"DIMASZ -1 no fix", false, false, [](ZaDbDatabaseImpl& h, ZaDbDatabase&) { h.setDimasz(-1); },
       "Database header | System Variable \"Dimasz\" | Not 0..1.79769e+308 | Set to 0.18",
       [](ZaDbDatabaseImpl& h, ZaDbDatabase&) { return h.dimasz() == -1; }},
      {"DIMTXT 0", false, true, [](ZaDbDatabaseImpl& h, ZaDbDatabase&) { h.setDimtxt(0); },
       "Database header | System Variable \"Dimtxt\" | Not >0 | Set to 0.18",
       [](ZaDbDatabaseImpl& h, ZaDbDatabase&) { return h.dimtxt() == 0.18; }},
      {"DIMSCALE 0 passes", false, true, [](ZaDbDatabaseImpl& h, ZaDbDatabase&) { h.setDimscale(0); }, "",
       [](ZaDbDatabaseImpl& h, ZaDbDatabase&) { return h.dimscale() == 0; }},
      {"DIMALTD 65535", false, true, [](ZaDbDatabaseImpl& h, ZaDbDatabase&) { h.setDimaltd(65535); },
       "Database header | System Variable \"Dimaltd\" | Not 0..8 | Set to 2",
       [](ZaDbDatabaseImpl& h, ZaDbDatabase&) { return h.dimaltd() == 2; }},
      {"DIMLWD 7", false, true, [](ZaDbDatabaseImpl& h, ZaDbDatabase&) { h.setDimlwd(ZaDb::LineWeight(7)); },
       "Database header | System Variable \"Dimlwd\" | Invalid | Set to -2",
       [](ZaDbDatabaseImpl& h, ZaDbDatabase&) { return h.dimlwd() == ZaDb::kLnWtByBlock; }},
      {"DIMBLK a layer", false, true,
       [](ZaDbDatabaseImpl& h, ZaDbDatabase& db) { h.setDimblk(db.layerIdOf(L"0")); },
       "Database header | System Variable \"Dimblk\" | Invalid | Set to Null",
       [](ZaDbDatabaseImpl& h, ZaDbDatabase&) { return h.dimblk().isNull(); }},
      {"DIMLTYPE a layer", false, true,
       [](ZaDbDatabaseImpl& h, ZaDbDatabase& db) { h.setDimltype(db.layerIdOf(L"0")); },
       "Database header | System Variable \"Dimltype\" | Invalid | ByLayer",
       [](ZaDbDatabaseImpl& h, ZaDbDatabase& db) { return h.dimltype() == db.linetypeIdOf(L"ByLayer"); }},
      {"DIMJOGANG 5 degrees", false, true,
       [](ZaDbDatabaseImpl& h, ZaDbDatabase&) { h.setDimjogang(0.08726646259971647); }, "",
       [](ZaDbDatabaseImpl& h, ZaDbDatabase&) { return h.dimjogang() == 0.08726646259971647; }},
      {"DIMDSEP anything", false, true, [](ZaDbDatabaseImpl& h, ZaDbDatabase&) { h.setDimdsep(-7); }, "",
       [](ZaDbDatabaseImpl& h, ZaDbDatabase&) { return h.dimdsep() == -7; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SysVarRuntime rt;
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, row.metric ? ZaDb::kMetric : ZaDb::kEnglish);
    ZaDbDatabaseImpl& h = *ZaDbDatabaseImpl::getImpl(db.get());
    row.prepare(h, *db);
    LineRecorder audit;
    audit.setFixErrors(row.fix);
    h.auditDimInfo(&audit, db.get(), nullptr);
    EXPECT_EQ(audit.lines, row.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.line});
    EXPECT_EQ(audit.numErrors(), row.line.empty() ? 0 : 1);
    EXPECT_EQ(audit.numFixes(), row.line.empty() || !row.fix ? 0 : 1);
    EXPECT_TRUE(row.after(h, *db));
  }
}

// Catches a batch record whose values are not stored on undo, or whose
// reverse record does not bring the replaced values back on redo.
TEST(ZaDbDimVarUndo, BatchRecordAlternates) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbDatabaseImpl& h = *ZaDbDatabaseImpl::getImpl(db.get());
  db->startUndoRecord();
  ZaSmartPtr<ZaResBuf> chain = rbInt16(1070, 40);
  ZaSmartPtr<ZaResBuf> value = rbReal(1040, 2.0), code2 = rbInt16(1070, 283), value2 = rbInt16(1070, 2),
                       end = rbInt16(1070, 0);
  chain->setNext(value.get());
  value->setNext(code2.get());
  code2->setNext(value2.get());
  value2->setNext(end.get());
  writeDimDataUndo(db.get(), chain);
  EXPECT_EQ(h.dimscale(), 1.0);
  db->undo();
  EXPECT_EQ(h.dimscale(), 2.0);
  EXPECT_EQ(h.dimtolj(), 2);
  db->redo();
  EXPECT_EQ(h.dimscale(), 1.0);
  EXPECT_EQ(h.dimtolj(), 1);
}

// A class registered under a dimension class's name, for the child styles.
struct ChildFixture {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbObjectId add(const wchar_t* name) {
    ZaSmartPtr<ZaDbSymbolTable> table =
        ZaDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(name);
    return table->add(layer.get());
  }
};

// Catches a child looked up under the wrong suffix or at the last "$", a
// derived or unknown class given a child, and an override of the parent
// value not kept over the child's.
TEST(ZaDbDimVarExchange, ChildStylesAndMerge) {
  ChildFixture f;
  // Records of any symbol table name each other the same way; the layer
  // table stands in for the dimension style table here.
  const ZaDbObjectId standard = f.add(L"Standard"), linear = f.add(L"Standard$0"), a = f.add(L"A"),
                     ab0 = f.add(L"A$B$0"), lone = f.add(L"$4");
  ZaRxClass* rotated = newZaRxClass(L"AcDbRotatedDimension", ZaDbObject::desc());
  ZaRxClass* diametric = newZaRxClass(L"AcDbDiametricDimension", ZaDbObject::desc());
  EXPECT_EQ(zaDbDimStyleChildId(rotated, standard), linear);
  EXPECT_TRUE(zaDbDimStyleChildId(diametric, standard).isNull());
  EXPECT_TRUE(zaDbDimStyleChildId(ZaDbObject::desc(), standard).isNull());
  EXPECT_EQ(zaDbDimStyleParentId(linear), standard);
  EXPECT_EQ(zaDbDimStyleParentId(ab0), a);
  EXPECT_TRUE(zaDbDimStyleParentId(lone).isNull());
  EXPECT_TRUE(zaDbDimStyleParentId(standard).isNull());
  deleteZaRxClass(rotated);
  deleteZaRxClass(diametric);

  ZaDimensionInfo current, parent, child, merged;
  child.setDimasz(5.0);
  child.setDimtxt(7.0);
  current.setDimtxt(std::nextafter(0.18, 1.0));  // differs from the parent by one step
  current.setDimpost(L"MM");
  parent.setDimpost(L"mm");
  zaDbMergeChildDimVars(current, parent, child, merged);
  EXPECT_EQ(merged.dimasz(), 5.0);
  EXPECT_EQ(merged.dimtxt(), std::nextafter(0.18, 1.0));
  EXPECT_EQ(narrow(merged.dimpost()), "MM");

  // The database takes a whole set through its setters: one notice per change.
  ZaDimensionInfo wanted;
  zaDbGetDimVars(f.db.get(), wanted);
  wanted.setDimscale(4.0);
  zaDbSetDimVars(f.db.get(), wanted);
  EXPECT_EQ(f.db->dimscale(), 4.0);
  wanted.setDimtxt(0);
  EXPECT_THROW(zaDbSetDimVars(f.db.get(), wanted), ZaError_InvalidSysvarValue);
}

// Catches a set that drops or truncates the pairs stored before it when one
// object takes many overrides of every item kind, and a replacement that
// cuts the group after the replaced value.
TEST(ZaDbDimVarOverrides, RepeatedSetsKeepEveryPair) {
  Fixture f;
  ZaDbObject* o = f.object.get();
  const ZaDbObjectId block = f.db->modelSpaceId();
  ZaSmartPtr<ZaResBuf> handle = ZaResBuf::newRb(1005);
  handle->setHandle(block.getHandle());
  const std::vector<std::pair<int, ZaSmartPtr<ZaResBuf>>> rows = {
      {147, rbReal(1040, 2.5)}, {77, rbInt16(1070, 3)},  {173, rbInt16(1070, 1)}, {78, rbInt16(1070, 12)},
      {3, rbOf(1000, [](ZaResBuf& r) { r.setString(L"<> cm"); })},    {342, handle},           {176, rbInt16(1070, 5)}, {371, rbInt16(1070, 35)}};
  for (const auto& [code, value] : rows) setDimVar(o, code, value.get());
  setDimVar(o, 77, rbInt16(1070, 4).get());  // a replacement in the middle
  EXPECT_EQ(itemsOf(o).size(), 3u + 2u * rows.size() + 1u);
  for (const auto& [code, value] : rows) {
    SCOPED_TRACE(code);
    ZaSmartPtr<ZaResBuf> stored = getDimVar(o, code);
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored->restype(), value->restype());
    if (code == 77) EXPECT_EQ(stored->getInt16(), 4);
    else if (value->restype() == 1005) EXPECT_EQ(stored->getHandle(), block.getHandle());
    else EXPECT_TRUE(*stored == *value);
  }
}

// Catches a variable whose override item is of another kind than its
// value, a code whose lookup finds another row, and a style record order
// that is not by code.
TEST(ZaDbDimVarOverrides, VariablesByCodeAgreeWithOverrideItems) {
  SysVarRuntime rt;
  ZaDimensionInfo info;
  info.setDefaultVar(ZaDb::kMetric);
  info.setDimpost(L"<> mm");
  int previous = 0;
  bool styleGroups = true;
  std::size_t count = 0;
  for (const ZaDbDimVarDesc* d = zaDbDimVarBegin(); d != zaDbDimVarEnd(); ++d, ++count) {
    SCOPED_TRACE(d->name);
    EXPECT_EQ(zaDbDimVarByCode(d->code), d);
    const bool style = d->code != 70 && (d->code < 294 || d->code > 298);
    if (style != styleGroups) previous = 0;
    EXPECT_TRUE(styleGroups || !style);
    styleGroups = style;
    EXPECT_LT(previous, d->code);
    previous = d->code;
    const ZaDbDimVarValue v = d->get(info);
    ZaSmartPtr<ZaResBuf> item = zaDbDimInfoGetByDxfCode(info, d->code);
    ASSERT_FALSE(item.isNull());
    switch (d->kind) {
      case ZaDbDimVarKind::kDouble: EXPECT_EQ(item->restype(), 1040); EXPECT_EQ(item->getDouble(), v.d); break;
      case ZaDbDimVarKind::kString: EXPECT_EQ(item->restype(), 1000); EXPECT_EQ(item->getString(), v.s); break;
      case ZaDbDimVarKind::kObjectId: EXPECT_EQ(item->restype(), 1005); break;
      default: EXPECT_EQ(item->restype(), 1070); EXPECT_EQ(item->getInt16(), v.i); break;
    }
  }
  EXPECT_GT(count, 0u);
}

// Catches a filter that moves the application's other items, keeps a pair
// it refused, counts wrongly, or leaves (or drops) the emptied group
// against the caller's choice.
TEST(ZaDbDimVarOverrides, KeepFilterDropsPairsAndEmptyGroup) {
  for (const bool dropEmpty : {false, true}) {
    SCOPED_TRACE(dropEmpty);
    Fixture f;
    ZaDbObject* o = f.object.get();
    ZaSmartPtr<ZaResBuf> head = rbOf(1001, [](ZaResBuf& r) { r.setString(L"ACAD"); });
    head->setNext(rbOf(1000, [](ZaResBuf& r) { r.setString(L"KEPT"); }).get());
    o->setXData(head.get());
    zadbSetDimscale(o, 2.0, false);
    zadbSetDimtxt(o, 0.5, false);
    const auto refuse = [](const ZaResBuf* key, const ZaResBuf*) { return key->getInt16() == 40; };
    EXPECT_EQ(keepDimOverrides(o, refuse, dropEmpty), 1);
    EXPECT_EQ(itemsOf(o), (std::vector<std::string>{"1001:ACAD", "1000:DSTYLE", "1002:{", "1070:40", "1040:2.00",
                                                    "1002:}", "1000:KEPT"}));
    EXPECT_EQ(keepDimOverrides(o, [](const ZaResBuf*, const ZaResBuf*) { return false; }, dropEmpty), 1);
    const std::vector<std::string> emptied =
        dropEmpty ? std::vector<std::string>{"1001:ACAD", "1000:KEPT"}
                  : std::vector<std::string>{"1001:ACAD", "1000:DSTYLE", "1002:{", "1002:}", "1000:KEPT"};
    EXPECT_EQ(itemsOf(o), emptied);
  }
}

// Catches a style record whose values the getters never read, a missing
// fall-back to the drawing's standard style for an id that opens no style,
// and an effective value that differs from the typed getter's.
TEST(ZaDbDimVarOverrides, StyleValuesThenTheStandardStyle) {
  StyleFixture f;
  ZaDbObject* o = f.object.get();
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(f.db->getDimStyleTableId().safeOpenObject(ZaDb::kForWrite).get());
  ASSERT_FALSE(table.isNull());
  ZaSmartPtr<ZaDbDimStyleTableRecord> standard =
      ZaDbDimStyleTableRecord::cast(table->getAt(L"Standard", ZaDb::kForWrite).get());
  ASSERT_FALSE(standard.isNull());
  ZaDimensionInfo vars = standard->dimensionInfo();
  vars.setDimtxt(0.3);
  standard->setDimensionInfo(vars);
  standard = nullptr;
  ZaSmartPtr<ZaDbDimStyleTableRecord> big(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  big->setName(L"Big");
  vars.setDimtxt(0.7);
  big->setDimensionInfo(vars);
  const ZaDbObjectId bigId = table->add(big.get());
  big = nullptr;
  table = nullptr;

  EXPECT_EQ(zadbGetDimtxt(ZaDbObjectId(), o), 0.3);  // no style: the standard one
  EXPECT_EQ(zadbGetDimtxt(bigId, o), 0.7);
  EXPECT_EQ(zaDbEffectiveDimVar(bigId, 140, o).d, 0.7);
  zadbSetDimtxt(o, 0.9, true);
  EXPECT_EQ(zadbGetDimtxt(bigId, o), 0.9);
  EXPECT_EQ(zaDbEffectiveDimVar(bigId, 140, o).d, 0.9);
  EXPECT_EQ(zaDbEffectiveDimVar(ZaDbObjectId(), 140, nullptr).d, 0.18);  // nothing to ask: the default
  EXPECT_THROW(zaDbEffectiveDimVar(bigId, 9999, o), ZaError);
}

// Catches a snapshot that answers for another object, one left in force
// after its scope, and values that differ from the lookups without it.
TEST(ZaDbDimVarOverrides, SnapshotGivesTheSameValues) {
  StyleFixture f;
  ZaDbObject* o = f.object.get();
  ZaSmartPtr<ZaDbObject> other = f.db->getTextStyleStandardId().safeOpenObject(ZaDb::kForWrite);
  zadbSetDimtxt(o, 0.5, true);
  zadbSetDimtxt(other.get(), 0.8, true);
  const double centerMark = zaDbEffectiveDimVar(ZaDbObjectId(), 141, o).d;  // not overridden
  {
    const ZaDbDimOverrideSnapshot snapshot(o);
    EXPECT_EQ(zadbGetDimtxt(ZaDbObjectId(), o), 0.5);
    EXPECT_EQ(zadbGetDimtxt(ZaDbObjectId(), other.get()), 0.8);
    {
      const ZaDbDimOverrideSnapshot inner(other.get());
      EXPECT_EQ(zadbGetDimtxt(ZaDbObjectId(), other.get()), 0.8);
      EXPECT_EQ(zadbGetDimtxt(ZaDbObjectId(), o), 0.5);
    }
    EXPECT_EQ(zaDbEffectiveDimVar(ZaDbObjectId(), 140, o).d, 0.5);
    EXPECT_EQ(zaDbEffectiveDimVar(ZaDbObjectId(), 141, o).d, centerMark);
  }
  zadbSetDimtxt(o, 0.9, true);
  EXPECT_EQ(zadbGetDimtxt(ZaDbObjectId(), o), 0.9);
  other = nullptr;
}

}  // namespace zatest_ZaDbDimVarOverridesTest
