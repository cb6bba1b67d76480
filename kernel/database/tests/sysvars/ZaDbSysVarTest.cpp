// System variables: the checks of new values, access by name with result
// buffers, the order of the change notices and undo of a change.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "runtime/rx/RxDictionary.h"
#include "database/sysvars/ZaDbSysVarMappers.h"
#include "database/sysvars/ZaDbSysVarUcs.h"
#include "database/filing/ZaDbDate.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "runtime/io/RxSystemServices.h"
#include "database/database/ZaDbCoreModule.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/sysvars/ZaDbQuasiVars.h"

namespace zatest_ZaDbSysVarTest {
using namespace zatest_sysvar_support;

// Logs every generic notice and those of LTSCALE and dimadec.
struct Recorder : ZaDbDatabaseReactor {
  std::vector<std::string> log;
  std::function<void()> onWill;
  void headerSysVarWillChange(const ZaDbDatabase*, const ZaString& name) override {
    log.push_back("will " + narrow(name));
    if (onWill) onWill();
  }
  void headerSysVarChanged(const ZaDbDatabase*, const ZaString& name) override {
    log.push_back("changed " + narrow(name));
  }
  void headerSysVar_LTSCALE_WillChange(const ZaDbDatabase* db) override {
    log.push_back("will_LTSCALE " + std::to_string(db->getLTSCALE()).substr(0, 3));
  }
  void headerSysVar_LTSCALE_Changed(const ZaDbDatabase* db) override {
    log.push_back("changed_LTSCALE " + std::to_string(db->getLTSCALE()).substr(0, 3));
  }
  void headerSysVar_dimadec_WillChange(const ZaDbDatabase*) override { log.push_back("will_dimadec"); }
  void headerSysVar_dimadec_Changed(const ZaDbDatabase*) override { log.push_back("changed_dimadec"); }
};

// The error a call throws: its code and text; "" when it throws none.
std::string errorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const ZaError& e) {
    return std::to_string(int(e.code())) + " " + narrow(e.description());
  }
  return "";
}

// Logs the database's generic notices and the editor's, with the value
// USERS2 has when each editor notice comes.
struct EditorOnlyLog : ZaDbDatabaseReactor {
  std::vector<std::string> log;
  void headerSysVarWillChange(const ZaDbDatabase*, const ZaString& name) override {
    log.push_back("db will " + narrow(name));
  }
  void headerSysVarChanged(const ZaDbDatabase*, const ZaString& name) override {
    log.push_back("db changed " + narrow(name));
  }
  void sysVarWillChange(const ZaDbDatabase* db, const ZaString& name) {
    log.push_back("will " + narrow(name) + " " + users2(db));
  }
  void sysVarChanged(const ZaDbDatabase* db, const ZaString& name) {
    log.push_back("changed " + narrow(name) + " " + users2(db));
  }
  static std::string users2(const ZaDbDatabase* db) {
    return narrow(const_cast<ZaDbDatabase*>(db)->getSysVar(L"USERS2")->getString());
  }
};

}  // namespace zatest_ZaDbSysVarTest
namespace zatest_ZaDbSysVarTest {

// Catches a limit form chosen wrongly (the two-value text for neighbouring
// limits), integer limits stored as reals, or a name lost from the text.
TEST(ZaDbSysVar, ErrorForms) {
  SysVarRuntime rt;
  ZaError_InvalidSysvarValue ints(L"LUNITS", 1, 5), pair(L"DBCSTATE", 0, 1), reals(L"LATITUDE", -90.0, 90.0),
      plain(L"LTSCALE");
  EXPECT_EQ(narrow(ints.description()), "Requires an integer between 1 and 5.");
  EXPECT_EQ(narrow(pair.description()), "Requires 0 or 1 only.");
  EXPECT_EQ(narrow(reals.description()), "Requires a real between -90 and 90.");
  EXPECT_EQ(narrow(plain.description()), "Cannot set LTSCALE to that value.");
  EXPECT_EQ(ints.code(), eInvalidInput);
  EXPECT_EQ(ints.limmin()->restype(), 5010);
  EXPECT_EQ(ints.limmax()->getInt32(), 5);
  EXPECT_EQ(reals.limmin()->restype(), 5001);
  EXPECT_TRUE(plain.limmin().isNull());
  EXPECT_EQ(narrow(plain.name()), "LTSCALE");
  EXPECT_EQ(narrow(ZaError_UnknownSysvar(L"FOO").description()), "Unknown System Variable FOO");
}

// Catches a rule that misses a boundary: PDMODE's flag bits, the lineweight
// list, the tolerance of ValidateDouble against the exact ValidateRange.
TEST(ZaDbSysVar, ValidatorRules) {
  struct Row {
    const char* what;
    std::function<void()> check;
    bool passes;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto pd = [](int v) { return [v] { ZaSysVarValidator<std::int16_t>(nullptr, L"PDMODE", std::int16_t(v)).ValidatePDMODE(); }; };
  auto lw = [](int v, bool std) {
    return [v, std] { ZaSysVarValidator<ZaDb::LineWeight>(nullptr, L"CELWEIGHT", ZaDb::LineWeight(v)).ValidateLineWeight(std); };
  };
  auto dbl = [](double v, double lo, double hi) {
    return [=] { ZaSysVarValidator<double>(nullptr, L"LATITUDE", v).ValidateDouble(lo, hi); };
  };
  auto rng = [](double v, double lo, double hi) {
    return [=] { ZaSysVarValidator<double>(nullptr, L"FACETRES", v).ValidateRange(lo, hi); };
  };
  const Row rows[] = {
      {"PDMODE 0", pd(0), true},       {"PDMODE 4", pd(4), true},       {"PDMODE 36", pd(36), true},
      {"PDMODE 98", pd(98), true},     {"PDMODE 100", pd(100), true},   {"PDMODE 5", pd(5), false},
      {"PDMODE 31", pd(31), false},    {"PDMODE 37", pd(37), false},    {"PDMODE 128", pd(128), false},
      {"PDMODE -1", pd(-1), false},    {"LW 211", lw(211, false), true}, {"LW 212", lw(212, false), false},
      {"LW -3", lw(-3, false), true},  {"LW -3 std", lw(-3, true), false}, {"LW -4", lw(-4, false), false},
      {"LAT 90+5e-11", dbl(90 + 5e-11, -90, 90), true}, {"LAT 90.000001", dbl(90.000001, -90, 90), false},
      {"FACETRES 10", rng(10, 0.01, 10), true}, {"FACETRES 10+1e-9", rng(10.000000001, 0.01, 10), false},
      {"NaN range", rng(nan, 0.01, 10), true},
      {"PSOLWIDTH 0", rng(0, 2.2250738585072014e-308, 1.7976931348623157e+308), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(errorOf(row.check).empty(), row.passes);
  }
}

// Catches a variable missing from the dictionary, a setter that refuses
// the value its own getter hands out, or a read-only entry with a setter.
TEST(ZaDbSysVar, EveryEntryReadsAndTakesBackItsValue) {
  SysVarRuntime rt;
  ScopedRxClass<ZaDbVisualStyle> visualStyle;  // the visual-style variables read the default styles
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  std::vector<std::string> refused;
  int count = 0;
  for (ZaRxDictionaryIteratorPtr it = g_SysVarDict->newIterator(); !it->done(); it->next(), ++count) {
    const ZaString name = it->getKey();
    SCOPED_TRACE(narrow(name));
    ZaSmartPtr<ZaResBuf> value = db->getSysVar(name);
    ASSERT_FALSE(value.isNull());
    if (!static_cast<ZaSysVarInfo*>(it->object().get())->setter) continue;
    const std::string error = errorOf([&] { db->setSysVar(name, value.get()); });
    if (!error.empty()) refused.push_back(narrow(name) + ": " + error);
  }
  // Three quasi variables take header names; CANNOSCALE and CANNOSCALEVALUE,
  // USERS1 .. USERS5 and BINDTYPE; CTAB, LOGINNAME and SYSCODEPAGE; nine
  // frame variables, two of which take header names; 26 variables of the
  // current viewport and CPLOTSTYLE; 28 of its visual style; DIMANNO,
  // CGEOCS and STUDENTDRAWING.
  EXPECT_EQ(count, 78 + 198 + 111 + 3 + 21 - 3 + 2 + 6 + 3 + 9 - 2 + 26 + 1 + 28 + 3);
  // Styles a new drawing does not have yet: their null ids are refused.
  const std::vector<std::string> expected = {
      "CMLEADERSTYLE: 5 Cannot set CMLEADERSTYLE to that value.",
      "CMLSTYLE: 5 Cannot set CMLSTYLE to that value.",
      "CTABLESTYLE: 5 Cannot set CTABLESTYLE to that value.",
      "CVIEWDETAILSTYLE: 5 Cannot set CVIEWDETAILSTYLE to that value.",
      "CVIEWSECTIONSTYLE: 5 Cannot set CVIEWSECTIONSTYLE to that value.",
      "DIMSTYLE: 5 Cannot set DIMSTYLE to that value.",
  };
  EXPECT_EQ(refused, expected);
}

struct ByNameRow {
  const char* name;
  ZaSmartPtr<ZaResBuf> valid;
  ZaSmartPtr<ZaResBuf> invalid;
  const char* error;
};

// Catches a refused value that is stored anyway, a wrong range in the error,
// notices sent for a refused value or in the wrong order, and a value that
// does not read back in the form it was given.
TEST(ZaDbSysVar, SetByNameThroughTheCheck) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId layer0 = db->layerIdOf(L"0"), continuous = db->linetypeIdOf(L"Continuous");
  ASSERT_FALSE(layer0.isNull());
  const ByNameRow rows[] = {
      {"LTSCALE", rbReal(5001, 2.5), rbReal(5001, 0), "5 Cannot set LTSCALE to that value."},
      {"ltscale", rbReal(5001, 3.5), rbInt16(5003, 2), "68 Invalid ResBuf"},
      {"LUNITS", rbInt16(5003, 3), rbInt16(5003, 6), "5 Requires an integer between 1 and 5."},
      {"ORTHOMODE", rbInt16(5003, 1), rbInt8(1), "68 Invalid ResBuf"},
      {"LIGHTSINBLOCKS", rbInt16(5003, 0), rbInt16(5003, 2), "5 Requires 0 or 1 only."},
      {"LAYERNOTIFY", rbInt16(5003, -63), rbInt16(5003, 64), "5 Requires an integer between -63 and 63."},
      {"LATITUDE", rbReal(5001, 45), rbReal(5001, 91), "5 Requires a real between -90 and 90."},
      {"PDMODE", rbInt16(5003, 35), rbInt16(5003, 5), "5 Cannot set PDMODE to that value."},
      {"CELWEIGHT", rbInt16(5003, 50), rbInt16(5003, 51), "5 Cannot set CELWEIGHT to that value."},
      {"CECOLOR", rbColor(ZaCmEntityColor::kByACI, 3), rbColor(ZaCmEntityColor::kNone),
       "5 Cannot set CECOLOR to that value."},
      {"CETRANSPARENCY", rbText(L"50"), rbText(L"."), "5 Cannot set CETRANSPARENCY to that value."},
      {"HPTRANSPARENCY", rbText(L"30"), rbText(L"91"), "145 Out of range"},
      {"HPORIGIN", rbPoint(5002, 1, 2), rbText(L"1,2"), "67 Invalid group code"},
      {"CLAYER", rbId(layer0), rbId(continuous), "5 Cannot set CLAYER to that value."},
      {"CELTYPE", rbId(continuous), rbId(layer0), "5 Cannot set CELTYPE to that value."},
      {"TSTACKSIZE", rbInt16(5003, 125), rbInt16(5003, 126), "5 Requires an integer between 25 and 125."},
      {"3DDWFPREC", rbReal(5001, 6), rbReal(5001, 0.5), "5 Requires a real between 1 and 6."},
      {"DIMASZ", rbReal(5001, 0.5), rbReal(5001, -1), "5 Requires a real between 0 and 1.79769e+308."},
      {"dimtolj", rbInt8(2), rbInt8(3), "5 Requires an integer between 0 and 2."},
      {"DimTxt", rbReal(5001, 0.3), rbReal(5001, 0), "5 Cannot set dimtxt to that value."},
      {"DIMSAH", rbOf(290, [](ZaResBuf& r) { r.setBool(true); }), rbText(L"1"), "68 Invalid ResBuf"},
  };
  ZaStaticRxObject<Recorder> rec;
  ZaDbDatabaseImpl::getImpl(db.get())->setCLAYER(ZaDbObjectId());  // so that layer "0" is a change
  ZaDbDatabaseImpl::getImpl(db.get())->addReactor(&rec);
  for (const ByNameRow& row : rows) {
    SCOPED_TRACE(row.name);
    ZaString upper(row.name);
    upper.makeUpper();
    const ZaSmartPtr<ZaResBuf> before = db->getSysVar(row.name);
    rec.log.clear();
    EXPECT_EQ(errorOf([&] { db->setSysVar(row.name, row.invalid.get()); }), row.error);
    EXPECT_TRUE(*db->getSysVar(row.name) == *before);
    EXPECT_TRUE(rec.log.empty());
    EXPECT_EQ(errorOf([&] { db->setSysVar(row.name, row.valid.get()); }), "");
    EXPECT_TRUE(*db->getSysVar(row.name) == *row.valid);
    std::vector<std::string> generic;
    for (const std::string& line : rec.log)
      if (line.find('_') == std::string::npos) generic.push_back(line);
    EXPECT_EQ(generic, (std::vector<std::string>{"will " + narrow(upper), "changed " + narrow(upper)}));
    rec.log.clear();
    db->setSysVar(row.name, row.valid.get());  // the same value again: no notice
    EXPECT_TRUE(rec.log.empty());
  }
  ZaDbDatabaseImpl::getImpl(db.get())->removeReactor(&rec);
}

// Catches names matched with their case, a dollar sign or blanks accepted,
// a read-only variable changed, and DIMADEC's -1 stored instead of DIMDEC.
TEST(ZaDbSysVar, NamesReadOnlyAndSpecialSetters) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  for (const wchar_t* bad : {L"$LTSCALE", L" LTSCALE", L"", L"NOSUCHVAR"}) {
    SCOPED_TRACE(narrow(bad));
    EXPECT_EQ(errorOf([&] { db->getSysVar(bad); }), "5 Invalid input");
    EXPECT_EQ(errorOf([&] { db->setSysVar(bad, rbReal(5001, 1).get()); }), "5 Invalid input");
  }
  for (const wchar_t* ro : {L"TDCREATE", L"DWGCODEPAGE", L"TDINDWG", L"tdupdate", L"REQUIREDVERSIONS"}) {
    SCOPED_TRACE(narrow(ro));
    const ZaSmartPtr<ZaResBuf> before = db->getSysVar(ro);
    EXPECT_EQ(errorOf([&] { db->setSysVar(ro, before.get()); }), "4 Not applicable");
  }
  EXPECT_EQ(db->getSysVar(L"LtScale")->getDouble(), 1.0);
  db->setDimdec(4);
  db->setSysVar(L"DIMADEC", rbInt16(5003, -1).get());
  EXPECT_EQ(db->getSysVar(L"dimadec")->getInt16(), 4);
  EXPECT_EQ(errorOf([&] { db->setSysVar(L"DIMADEC", rbInt16(5003, 9).get()); }),
            "5 Requires an integer between -1 and 8.");
  EXPECT_EQ(errorOf([&] { db->setSysVar(L"DIMADEC", rbInt16(5003, -2).get()); }),
            "5 Requires an integer between -1 and 8.");

  // ANNOTATIVEDWG follows the annotative objects of the drawing.
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  db->setSysVar(L"ANNOTATIVEDWG", rbInt8(1).get());
  EXPECT_EQ(db->getANNOTATIVEDWG(), 1);
  impl->increaseAnnotativeObjectCount();
  EXPECT_EQ(db->getANNOTATIVEDWG(), 0);
  db->setSysVar(L"ANNOTATIVEDWG", rbInt8(1).get());  // ignored by name
  EXPECT_EQ(db->getANNOTATIVEDWG(), 0);
  EXPECT_EQ(errorOf([&] { db->setANNOTATIVEDWG(0); }), "5 Cannot set ANNOTATIVEDWG to that value.");
  impl->decreaseAnnotativeObjectCount();
  db->setSysVar(L"ANNOTATIVEDWG", rbInt8(1).get());
  EXPECT_EQ(db->getANNOTATIVEDWG(), 1);
}

// Catches the per-variable notice told before the generic one, a notice
// that sees the new value too early, a dimension variable's name not in
// upper case, and reactors removed or added during a pass still told.
TEST(ZaDbSysVar, NoticeOrderAndReactorChanges) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  ZaStaticRxObject<Recorder> a, b, c;
  impl->addReactor(&a);
  impl->addReactor(&b);
  db->setLTSCALE(2.0);
  const std::vector<std::string> order = {"will LTSCALE", "will_LTSCALE 1.0", "changed LTSCALE",
                                          "changed_LTSCALE 2.0"};
  EXPECT_EQ(a.log, order);
  EXPECT_EQ(b.log, order);
  a.log.clear();
  db->setDimadec(3);
  EXPECT_EQ(a.log, (std::vector<std::string>{"will DIMADEC", "will_dimadec", "changed DIMADEC", "changed_dimadec"}));

  // A removes B and adds C in its first notice: B hears nothing more, C
  // only from the next pass on.
  a.log.clear();
  b.log.clear();
  a.onWill = [&] {
    impl->removeReactor(&b);
    impl->addReactor(&c);
    a.onWill = nullptr;
  };
  db->setLTSCALE(3.0);
  EXPECT_TRUE(b.log.empty());
  EXPECT_EQ(c.log, (std::vector<std::string>{"will_LTSCALE 2.0", "changed LTSCALE", "changed_LTSCALE 3.0"}));
  impl->removeReactor(&a);
  impl->removeReactor(&c);
}

// Catches an undo that does not restore the previous value of a header or
// a dimension variable.
TEST(ZaDbSysVar, UndoOfASet) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  db->startUndoRecord();
  db->setLTSCALE(4.0);
  db->setSysVar(L"DIMSCALE", rbReal(5001, 2.0).get());
  db->setSysVar(L"CECOLOR", rbInt16(5003, 5).get());
  EXPECT_EQ(db->getLTSCALE(), 4.0);
  EXPECT_EQ(db->dimscale(), 2.0);
  db->undo();
  EXPECT_EQ(db->getLTSCALE(), 1.0);
  EXPECT_EQ(db->dimscale(), 1.0);
  EXPECT_TRUE(db->getCECOLOR().isByLayer());
}

// Catches an undo that stores the previous values behind the reactors'
// backs (no notices with the restored value) or leaves nothing to redo.
TEST(ZaDbSysVar, UndoTellsReactorsAndRedoes) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaStaticRxObject<Recorder> rec;
  db->startUndoRecord();
  db->setLTSCALE(2.0);
  db->setDimadec(3);
  ZaDbDatabaseImpl::getImpl(db.get())->addReactor(&rec);
  db->undo();
  EXPECT_EQ(rec.log, (std::vector<std::string>{"will DIMADEC", "will_dimadec", "changed DIMADEC", "changed_dimadec",
                                               "will LTSCALE", "will_LTSCALE 2.0", "changed LTSCALE",
                                               "changed_LTSCALE 1.0"}));
  EXPECT_EQ(db->getLTSCALE(), 1.0);
  EXPECT_EQ(db->dimadec(), 0);
  rec.log.clear();
  db->redo();
  EXPECT_EQ(db->getLTSCALE(), 2.0);
  EXPECT_EQ(db->dimadec(), 3);
  EXPECT_EQ(rec.log.size(), 8u);
  ZaDbDatabaseImpl::getImpl(db.get())->removeReactor(&rec);
}

// Catches a replay that checks the old value: one read from a file outside
// the setter's range (a negative LTSCALE here) comes back without an error.
TEST(ZaDbSysVar, UndoRestoresAnUncheckedOldValue) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbDatabaseImpl::getImpl(db.get())->setLTSCALE(-3.0);
  EXPECT_NE(errorOf([&] { db->setLTSCALE(-2.0); }), "");
  db->startUndoRecord();
  db->setLTSCALE(2.0);
  db->undo();
  EXPECT_EQ(db->getLTSCALE(), -3.0);
  db->redo();
  EXPECT_EQ(db->getLTSCALE(), 2.0);
}

// Catches a user text or BINDTYPE not kept per database, a BINDTYPE
// outside 0..1 taken, and an undo or redo that loses them.
TEST(ZaDbSysVar, UserTextsAndBindType) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true), other = rt.host.createDatabase(true);
  db->startUndoRecord();
  db->setSysVar(L"users3", rbText(L"note").get());
  db->setSysVar(L"BINDTYPE", rbInt16(5003, 1).get());
  EXPECT_EQ(errorOf([&] { db->setSysVar(L"BINDTYPE", rbInt16(5003, 2).get()); }), "5 Requires 0 or 1 only.");
  EXPECT_EQ(narrow(db->getSysVar(L"USERS3")->getString()), "note");
  EXPECT_EQ(narrow(other->getSysVar(L"USERS3")->getString()), "");
  EXPECT_EQ(db->getSysVar(L"BINDTYPE")->getInt16(), 1);
  db->undo();
  EXPECT_EQ(narrow(db->getSysVar(L"USERS3")->getString()), "");
  EXPECT_EQ(db->getSysVar(L"BINDTYPE")->getInt16(), 0);
  db->redo();
  EXPECT_EQ(narrow(db->getSysVar(L"USERS3")->getString()), "note");
  EXPECT_EQ(db->getSysVar(L"BINDTYPE")->getInt16(), 1);
}

// Catches user texts, BINDTYPE and host settings announced to the
// database's reactors, or not to the editor (under "*USERSn" and the upper
// case name), a repeated value left unannounced, and a refused BINDTYPE
// announced.
TEST(ZaDbSysVar, UserAndHostVariablesTellOnlyTheEditor) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaStaticRxObject<EditorOnlyLog> log;
  ZaDbDatabaseImpl::getImpl(db.get())->addReactor(&log);
  ScopedEditorSysVarTap<decltype(log)> editorTap(log);
  db->setSysVar(L"USERS2", rbText(L"a").get());
  db->setSysVar(L"USERS2", rbText(L"a").get());
  EXPECT_EQ(errorOf([&] { db->setSysVar(L"BINDTYPE", rbInt16(5003, 3).get()); }), "5 Requires 0 or 1 only.");
  db->setSysVar(L"BINDTYPE", rbInt16(5003, 1).get());
  db->setSysVar(L"plinetype", rbInt16(5003, 1).get());
  ZaDbDatabaseImpl::getImpl(db.get())->removeReactor(&log);
  const std::vector<std::string> expected = {
      "will *USERS2 ",     "changed *USERS2 a", "will *USERS2 a",    "changed *USERS2 a",
      "will BINDTYPE a",   "changed BINDTYPE a", "will PLINETYPE a", "changed PLINETYPE a"};
  EXPECT_EQ(log.log, expected);
  EXPECT_EQ(rt.host.getPLINETYPE(), 1);
}

// Catches CTAB reading another layout than the space in force, a set by
// name or id that does not switch layouts, an unknown name taken, and the
// login name or system code page read from anywhere else.
TEST(ZaDbSysVar, CurrentLayoutLoginAndCodePage) {
  SysVarRuntime rt;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
  ScopedRxClass<ZaDbViewport> viewport;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  auto ctabName = [&] {
    ZaSmartPtr<ZaResBuf> rb = db->getSysVar(L"CTAB");
    map_type_ZATLAYOUTID(db.get(), rb.get(), 0);
    return narrow(rb->getString());
  };
  EXPECT_EQ(ctabName(), "Model");
  ZaSmartPtr<ZaResBuf> byName = rbText(L"Layout1");
  map_type_ZATLAYOUTID(db.get(), byName.get(), 1);
  db->setSysVar(L"ctab", byName.get());
  EXPECT_FALSE(db->getTILEMODE());
  EXPECT_EQ(ctabName(), "Layout1");
  // In the paper layout CVPORT is the number of its active viewport, and a
  // floating one brings the model-space copies of EXTMIN into force.
  EXPECT_EQ(db->getSysVar(L"CVPORT")->getInt16(), 1);
  ZaDbDatabaseImpl::getImpl(db.get())->setEXTMIN(ZaGePoint3d(1, 2, 3));
  // The sheet's own viewport came with the switch; a floating one made active.
  ZaDbObjectId floatingId;
  {
    ZaSmartPtr<ZaDbViewport> vp(new ZaDbViewport, kZaRxObjAttach);
    floatingId = ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject(ZaDb::kForWrite).get())
                     ->appendZaDbEntity(vp.get());
  }
  {
    ZaSmartPtr<ZaDbObject> layoutObj = db->findLayoutNamed(L"Layout1").safeOpenObject(ZaDb::kForWrite);
    ZaDbLayout::cast(layoutObj.get())->setActiveViewportId(floatingId);
  }
  EXPECT_EQ(db->getSysVar(L"CVPORT")->getInt16(), 2);
  EXPECT_EQ(db->getSysVar(L"EXTMIN")->getPoint3d(), ZaGePoint3d(1, 2, 3));
  const ZaDbObjectId model = db->findLayoutNamed(L"Model");
  db->setSysVar(L"CTAB", rbOf(330, [&](ZaResBuf& r) { r.setObjectId(model); }).get());
  EXPECT_TRUE(db->getTILEMODE());
  const ZaDbObjectId notALayout = db->getLayerTableId();
  EXPECT_EQ(errorOf([&] { db->setSysVar(L"CTAB", rbOf(330, [&](ZaResBuf& r) { r.setObjectId(notALayout); }).get()); }),
            "5 Cannot set CTAB to that value.");
  EXPECT_TRUE(db->getTILEMODE());
  EXPECT_EQ(narrow(db->getSysVar(L"LOGINNAME")->getString()), "");
  EXPECT_EQ(db->getSysVar(L"SYSCODEPAGE")->getInt16(), int(zaSystemServices()->systemCodePage()));
  // Code pages shown by name, both ways; a number from outside the table
  // shows as undefined.
  struct Row {
    int number;
    const char* name;
  };
  for (const Row& row : {Row{30, "ANSI_1252"}, Row{0, "UNDEFINED"}, Row{45, "CNT"}, Row{300, "UNDEFINED"}}) {
    SCOPED_TRACE(row.number);
    ZaSmartPtr<ZaResBuf> rb = rbInt16(5003, row.number);
    map_type_ZaCodePageId(db.get(), rb.get(), 0);
    EXPECT_EQ(narrow(rb->getString()), row.name);
  }
  ZaSmartPtr<ZaResBuf> codePage = rbText(L"ansi_1251");
  map_type_ZaCodePageId(db.get(), codePage.get(), 1);
  EXPECT_EQ(codePage->getInt16(), 29);
}

// Catches FRAME not setting every frame but OLEFRAME, a single frame that
// leaves FRAME speaking for all, 3 accepted from a caller, and OLEFRAME's
// default not kept as the absence of its dictionary variable.
TEST(ZaDbSysVar, FrameVariables) {
  SysVarRuntime rt;
  ScopedRxClass<ZaDbDictionaryVar> dictionaryVar;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  auto value = [&](const wchar_t* name) { return db->getSysVar(name)->getInt32(); };
  db->setSysVar(L"FRAME", rbInt16(5003, 2).get());
  for (const wchar_t* name : {L"FRAME", L"PDFFRAME", L"XCLIPFRAME", L"POINTCLOUDCLIPFRAME", L"WIPEOUTFRAME",
                              L"DWFFRAME", L"DGNFRAME", L"OLEFRAME"}) {
    SCOPED_TRACE(narrow(name));
    EXPECT_EQ(value(name), 2);
  }
  EXPECT_EQ(errorOf([&] { db->setSysVar(L"FRAME", rbInt16(5003, 3).get()); }),
            "5 Requires an integer between 0 and 2.");
  EXPECT_EQ(errorOf([&] { db->setSysVar(L"DWFFRAME", rbInt8(3).get()); }), "5 Requires an integer between 0 and 2.");
  db->setSysVar(L"PDFFRAME", rbInt16(5003, 0).get());
  EXPECT_EQ(value(L"FRAME"), 3);
  db->setSysVar(L"FRAME", rbInt16(5003, 1).get());
  EXPECT_EQ(value(L"PDFFRAME"), 1);
  EXPECT_EQ(value(L"OLEFRAME"), 2);
  db->setSysVar(L"OLEFRAME", rbInt8(0).get());
  EXPECT_EQ(value(L"OLEFRAME"), 0);
  db->setSysVar(L"OLEFRAME", rbInt8(2).get());
  EXPECT_EQ(value(L"OLEFRAME"), 2);
  // The header variable holds 0 to 3: its own setter takes the mixed
  // state that the variable by name refuses.
  db->setFRAME(3);
  EXPECT_EQ(value(L"FRAME"), 3);
  EXPECT_EQ(errorOf([&] { db->setFRAME(4); }), "5 Requires an integer between 0 and 3.");
  EXPECT_EQ(errorOf([&] { db->setFRAME(-1); }), "5 Requires an integer between 0 and 3.");
}

// Catches material and visual style ids checked against no dictionary
// (every id refused) or against the wrong one.
TEST(ZaDbSysVar, MaterialAndVisualStyleChecks) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  auto entryOf = [&](const ZaDbObjectId& dictId) {
    ZaSmartPtr<ZaDbObject> dictObj = dictId.safeOpenObject(ZaDb::kForWrite);
    ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictObj.get());
    ZaSmartPtr<ZaDbDictionary> entry(new ZaDbDictionary, kZaRxObjAttach);
    db->addZaDbObject(entry.get(), dict->objectId());
    return dict->setAt(L"Entry", entry.get());
  };
  const ZaDbObjectId material = entryOf(db->getMaterialDictionaryId(true));
  const ZaDbObjectId style = entryOf(db->getVisualStyleDictionaryId(true));
  db->setCMATERIAL(material);
  EXPECT_EQ(db->getCMATERIAL(), material);
  db->setDRAGVS(style);
  EXPECT_EQ(db->getDRAGVS(), style);
  EXPECT_EQ(errorOf([&] { db->setCMATERIAL(style); }), "5 Cannot set CMATERIAL to that value.");
  EXPECT_EQ(errorOf([&] { db->setDRAGVS(material); }), "5 Cannot set DRAGVS to that value.");
}

// Catches a host setting stored in one database only, a refused value
// stored anyway, a setting told to the database's reactors, and a kernel
// setting not found by its upper-case key.
TEST(ZaDbSysVar, HostServiceVariables) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true), other = rt.host.createDatabase(true);
  ZaStaticRxObject<Recorder> rec;
  ZaDbDatabaseImpl::getImpl(db.get())->addReactor(&rec);
  struct Row {
    const wchar_t* name;
    ZaSmartPtr<ZaResBuf> valid, invalid;
    const char* error;
  };
  const Row rows[] = {
      {L"PICKBOX", rbInt16(5003, 50), rbInt16(5003, 51), "5 Requires an integer between 0 and 50."},
      {L"aperture", rbInt16(5003, 1), rbInt16(5003, 0), "5 Requires an integer between 1 and 50."},
      {L"LWDEFAULT", rbInt16(5003, 211), rbInt16(5003, -1), "5 Cannot set LWDEFAULT to that value."},
      {L"r12savedeviation", rbReal(5001, 0.5), rbText(L"x"), "68 Invalid ResBuf"},
      {L"HonourLockedLayer", rbOf(290, [](ZaResBuf& r) { r.setBool(true); }), rbReal(5001, 1), "68 Invalid ResBuf"},
      {L"TRACEFADECTL", rbInt8(90), rbInt8(91), "5 Requires an integer between 0 and 90."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(narrow(row.name));
    EXPECT_EQ(errorOf([&] { db->setSysVar(row.name, row.invalid.get()); }), row.error);
    EXPECT_FALSE(*other->getSysVar(row.name) == *row.valid);
    db->setSysVar(row.name, row.valid.get());
    EXPECT_TRUE(*other->getSysVar(row.name) == *row.valid);
  }
  EXPECT_TRUE(rec.log.empty());
  EXPECT_EQ(db->getSysVar(L"VerticalApplicationsMode")->getInt32(), -5);
  ZaDbDatabaseImpl::getImpl(db.get())->removeReactor(&rec);
}

// Catches a space-dependent variable that reads or writes the model copy
// in paper space (or the other way round), a quasi set without its outer
// notices or undo brackets, and a drawing name split at the wrong separator.
TEST(ZaDbSysVar, QuasiVariablesFollowTheSpace) {
  SysVarRuntime rt;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
  ScopedRxClass<ZaDbViewport> viewport;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  impl->setPINSBASE(ZaGePoint3d(7, 8, 9));
  {  // the sheet's own viewport of the paper layout
    ZaSmartPtr<ZaDbViewport> vp(new ZaDbViewport, kZaRxObjAttach);
    ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject(ZaDb::kForWrite).get())->appendZaDbEntity(vp.get());
  }
  EXPECT_EQ(db->getSysVar(L"CVPORT")->getInt16(), 2);
  EXPECT_EQ(db->getSysVar(L"INSBASE")->getPoint3d(), ZaGePoint3d(0, 0, 0));
  ZaStaticRxObject<Recorder> rec;
  impl->addReactor(&rec);
  db->startUndoRecord();
  db->setSysVar(L"insbase", rbOf(5009, [](ZaResBuf& r) { r.setPoint3d(ZaGePoint3d(1, 2, 3)); }).get());
  EXPECT_EQ(rec.log, (std::vector<std::string>{"will INSBASE", "will INSBASE", "changed INSBASE", "changed INSBASE"}));
  EXPECT_EQ(db->getINSBASE(), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(db->getPINSBASE(), ZaGePoint3d(7, 8, 9));

  impl->setTILEMODE(false);  // paper space, its own viewport current
  EXPECT_EQ(db->getSysVar(L"CVPORT")->getInt16(), 1);
  EXPECT_EQ(db->getSysVar(L"INSBASE")->getPoint3d(), ZaGePoint3d(7, 8, 9));
  db->setSysVar(L"LIMMAX", rbPoint(5002, 100, 50).get());
  EXPECT_EQ(db->getPLIMMAX(), ZaGePoint2d(100, 50));
  EXPECT_EQ(db->getLIMMAX(), ZaGePoint2d(12, 9));
  rec.log.clear();
  db->setSysVar(L"LIMMAX", rbPoint(5002, 100, 50).get());  // unchanged: nothing at all
  EXPECT_TRUE(rec.log.empty());
  impl->setTILEMODE(true);
  EXPECT_EQ(db->getSysVar(L"LIMMAX")->getPoint3d(), ZaGePoint3d(12, 9, 0));
  impl->removeReactor(&rec);

  db->undo();  // the quasi brackets replay along with the header records
  EXPECT_EQ(db->getINSBASE(), ZaGePoint3d(0, 0, 0));
  EXPECT_EQ(db->getPLIMMAX(), ZaGePoint2d(12, 9));

  struct Row {
    const wchar_t* file;
    const char *name, *prefix;
    int titled;
  };
  const Row rows[] = {{L"/data/plans/a.dwg", "a.dwg", "/data/plans/", 1},
                      {L"C:\\plans/sub\\a.dwg", "sub\\a.dwg", "C:\\plans/", 1},
                      {L"a.dwg", "a.dwg", "a.dwg", 1},
                      {L"", "", "", 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    db->setFilename(row.file);
    EXPECT_EQ(narrow(db->getSysVar(L"DWGNAME")->getString()), row.name);
    EXPECT_EQ(narrow(db->getSysVar(L"DWGPREFIX")->getString()), row.prefix);
    EXPECT_EQ(db->getSysVar(L"DWGTITLED")->getInt16(), row.titled);
  }

  db->setSysVar(L"DIMUNIT", rbInt16(5003, 0).get());
  EXPECT_EQ(db->dimlunit(), 2);
  EXPECT_EQ(db->dimfrac(), 2);
  EXPECT_EQ(db->getSysVar(L"DIMUNIT")->getInt16(), 2);
  EXPECT_EQ(errorOf([&] { db->setSysVar(L"DIMUNIT", rbInt16(5003, 9).get()); }),
            "5 Requires an integer between 0 and 8.");
  EXPECT_EQ(errorOf([&] { db->setSysVar(L"TEXTSIZE", rbReal(5001, 0).get()); }),
            "5 Cannot set TEXTSIZE to that value.");
}

// Catches an id shown as something other than its record's name, a name
// that maps to the wrong record or to nothing without an error, and a
// stored boolean shown in another form than the 16-bit 0 or 1.
TEST(ZaDbSysVar, ValueMappers) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  auto mapperOf = [](const wchar_t* name) {
    return static_cast<ZaSysVarInfo*>(g_SysVarDict->getAt(ZaString(name)).get())->mapper;
  };
  ZaSmartPtr<ZaResBuf> layer = db->getSysVar(L"CLAYER");
  mapperOf(L"CLAYER")(db.get(), layer.get(), 0);
  EXPECT_EQ(layer->restype(), 5005);
  EXPECT_EQ(narrow(layer->getString()), "0");
  mapperOf(L"CLAYER")(db.get(), layer.get(), 1);
  EXPECT_EQ(layer->getObjectId(db.get()), db->layerIdOf(L"0"));
  ZaSmartPtr<ZaResBuf> unknown = rbText(L"NoSuchLayer");
  EXPECT_EQ(errorOf([&] { mapperOf(L"CLAYER")(db.get(), unknown.get(), 1); }), "5 Invalid input");
  ZaSmartPtr<ZaResBuf> none = rbText(L"");
  EXPECT_EQ(errorOf([&] { map_type_ZATLINETYPEID(db.get(), none.get(), 1); }), "5 Invalid input");

  ZaSmartPtr<ZaResBuf> sho = db->getSysVar(L"DIMSHO");
  EXPECT_EQ(sho->restype(), 290);
  mapperOf(L"DIMSHO")(db.get(), sho.get(), 0);
  EXPECT_EQ(sho->restype(), 5003);
  EXPECT_EQ(sho->getInt16(), 1);

  ZaDbDatabaseImpl::getImpl(db.get())->setUCSORTHOVIEW(3);
  ZaSmartPtr<ZaResBuf> ucs = db->getSysVar(L"UCSNAME");
  mapperOf(L"UCSNAME")(db.get(), ucs.get(), 0);
  EXPECT_EQ(narrow(ucs->getString()), "*FRONT*");
  EXPECT_EQ(mapperOf(L"LTSCALE"), nullptr);
}

// Catches a text height compared without its tolerance, a height not kept
// as the current style's last height, and a refused height checked after
// the no-change test.
TEST(ZaDbSysVar, TextHeightFollowsTheStyle) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaStaticRxObject<Recorder> rec;
  ZaDbDatabaseImpl::getImpl(db.get())->addReactor(&rec);
  db->setTEXTSIZE(db->getTEXTSIZE() + 5e-11);
  EXPECT_TRUE(rec.log.empty());
  db->setTEXTSIZE(0.5);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"will TEXTSIZE", "changed TEXTSIZE"}));
  auto prior = [&] {
    ZaSmartPtr<ZaDbObject> style = db->getTEXTSTYLE().safeOpenObject();
    return static_cast<ZaDbTextStyleTableRecordImpl*>(ZaDbSystemInternals::getImpl(style.get()))->m_priorSize;
  };
  EXPECT_EQ(prior(), 0.5);
  EXPECT_EQ(errorOf([&] { db->setTEXTSIZE(-1); }), "5 Cannot set TEXTSIZE to that value.");
  // Choosing the style again changes nothing; a null style is refused.
  db->setTEXTSTYLE(db->getTEXTSTYLE());
  EXPECT_EQ(errorOf([&] { db->setTEXTSTYLE(ZaDbObjectId()); }), "5 Cannot set TEXTSTYLE to that value.");
  ZaDbDatabaseImpl::getImpl(db.get())->removeReactor(&rec);
}

// Catches a UCS group written when nothing changed, notices per variable
// instead of one for the group, the paper group touched by the model
// setter, and an undo that does not bring all five values back.
TEST(ZaDbSysVar, UcsGroups) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaStaticRxObject<Recorder> rec;
  ZaDbDatabaseImpl::getImpl(db.get())->addReactor(&rec);
  const ZaGeVector3d x(1, 0, 0), y(0, 1, 0);
  EXPECT_FALSE(setUCS(db.get(), ZaGePoint3d(1e-12, 0, 0), x, y, ZaDbObjectId(), ZaDb::kNonOrthoView));
  EXPECT_TRUE(rec.log.empty());
  db->startUndoRecord();
  EXPECT_TRUE(setUCS(db.get(), ZaGePoint3d(5, 0, 0), ZaGeVector3d(2, 0, 0), y, ZaDbObjectId(), ZaDb::kFrontView));
  EXPECT_EQ(rec.log, (std::vector<std::string>{"will UCS", "changed UCS"}));
  EXPECT_EQ(db->getUCSXDIR(), ZaGeVector3d(2, 0, 0));  // stored as given
  EXPECT_EQ(db->getUCSORTHOVIEW(), 3);
  EXPECT_EQ(db->getPUCSORG(), ZaGePoint3d(0, 0, 0));
  rec.log.clear();
  EXPECT_TRUE(setPUCS(db.get(), ZaGePoint3d(0, 7, 0), x, y, ZaDbObjectId(), ZaDb::kNonOrthoView));
  EXPECT_EQ(rec.log, (std::vector<std::string>{"will PUCS", "changed PUCS"}));
  ZaDbDatabaseImpl::getImpl(db.get())->removeReactor(&rec);
  db->undo();
  EXPECT_EQ(db->getUCSORG(), ZaGePoint3d(0, 0, 0));
  EXPECT_EQ(db->getUCSXDIR(), x);
  EXPECT_EQ(db->getUCSORTHOVIEW(), 0);
  EXPECT_EQ(db->getPUCSORG(), ZaGePoint3d(0, 0, 0));
}

// Catches drawing times stamped apart by other than one millisecond, timers
// not started at one millisecond, and a multileader style set again
// without its notices.
TEST(ZaDbSysVar, TimesAndMultileaderStyle) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  db->resetTimes();
  const ZaTimeStamp created = db->getTDUCREATE().timeStamp(), updated = db->getTDUUPDATE().timeStamp();
  EXPECT_EQ(updated.julianDay(), created.julianDay());
  EXPECT_EQ(updated.msecsPastMidnight(), created.msecsPastMidnight() + 1);
  EXPECT_EQ(db->getTDINDWG().timeStamp().julianDay(), 0u);
  EXPECT_EQ(db->getTDUSRTIMER().timeStamp().msecsPastMidnight(), 1u);

  EXPECT_EQ(errorOf([&] { db->setCMLEADERSTYLE(ZaDbObjectId()); }), "5 Cannot set CMLEADERSTYLE to that value.");
  ZaSmartPtr<ZaDbDictionary> styles =
      ZaDbDictionary::cast(db->getMLeaderStyleDictionaryId(true).safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbDictionary> style = ZaDbDictionary::createObject();
  db->addZaDbObject(style.get(), styles->objectId());
  const ZaDbObjectId styleId = styles->setAt(L"Standard", style.get());
  styles = nullptr;
  ZaStaticRxObject<Recorder> rec;
  ZaDbDatabaseImpl::getImpl(db.get())->addReactor(&rec);
  db->setCMLEADERSTYLE(styleId);
  db->setCMLEADERSTYLE(styleId);  // the same again is announced again
  EXPECT_EQ(rec.log.size(), 4u);
  EXPECT_EQ(db->getCMLEADERSTYLE(), styleId);
  ZaDbDatabaseImpl::getImpl(db.get())->removeReactor(&rec);
}

// Catches names matched through the C library's locale: under a Turkish
// locale a dotted lower-case i must still find the variable.
TEST(ZaDbSysVar, NamesIgnoreTheLocale) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "tr_TR.UTF-8")) GTEST_SKIP() << "no Turkish locale";
  const bool found = !db->getSysVar(L"limmin").isNull() && !db->getSysVar(L"dimtih").isNull();
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_TRUE(found);
}

// Catches a quasi variable missing from the registry, registered out of
// order or under another name, writable where it must be read-only (or the
// reverse), or read with another result type than its row gives. The rows
// are those of the variable list: name, type code (0: either of two),
// read-only.
TEST(ZaDbSysVar, QuasiRegistryRowsInOrder) {
  SysVarRuntime rt;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
  ScopedRxClass<ZaDbViewport> viewport;
  struct Row {
    const char* name;
    int type;
    bool readOnly;
  };
  const Row rows[] = {
      {"BACKZ", 5001, true}, {"CTAB", 330, false}, {"CPLOTSTYLE", 5005, false}, {"CVPORT", 5003, false},
      {"DWGNAME", 5005, true}, {"DWGPREFIX", 5005, true}, {"DWGTITLED", 5003, true}, {"ELEVATION", 5001, false},
      {"EXTMAX", 5009, true}, {"EXTMIN", 5009, true}, {"FRONTZ", 5001, true}, {"GRIDMODE", 5003, false},
      {"GRIDUNIT", 5002, false}, {"INSBASE", 5009, false}, {"LIMCHECK", 5003, false}, {"LIMMAX", 5002, false},
      {"LIMMIN", 5002, false}, {"SNAPANG", 5004, false}, {"SNAPBASE", 5002, false}, {"SNAPISOPAIR", 5003, false},
      {"SNAPMODE", 5003, false}, {"SNAPSTYL", 5003, false}, {"SNAPUNIT", 5002, false}, {"SYSCODEPAGE", 5003, true},
      {"TARGET", 5009, true}, {"UCSFOLLOW", 5003, false}, {"UCSICON", 5003, false}, {"UCSVP", 5003, false},
      {"UCSNAME", 0, true}, {"UCSORG", 5009, true}, {"UCSXDIR", 5009, true}, {"UCSYDIR", 5009, true},
      {"VIEWCTR", 5009, true}, {"VIEWDIR", 5009, true}, {"VIEWMODE", 5010, true}, {"VIEWSIZE", 5001, true},
      {"VIEWTWIST", 5008, true}, {"WORLDUCS", 5003, true}, {"LOGINNAME", 5005, true}, {"DATE", 5001, true},
      {"CDATE", 5001, true}, {"CANNOSCALEVALUE", 5001, true}, {"ANNOALLVISIBLE", 5003, false},
      {"DIMANNO", 5003, true}, {"PERSPECTIVE", 5003, false}, {"DIMUNIT", 5003, false}, {"IMAGEFRAME", 5003, false},
      {"FRAME", 5003, false}, {"PDFFRAME", 5003, false}, {"XCLIPFRAME", 5003, false}, {"DWFFRAME", 280, false},
      {"DGNFRAME", 280, false}, {"OLEFRAME", 280, false}, {"WIPEOUTFRAME", 5003, false},
      {"POINTCLOUDCLIPFRAME", 5003, false}, {"TEXTSTYLE", 330, false}, {"TEXTSIZE", 5001, false},
      {"GRIDDISPLAY", 5003, false}, {"GRIDMAJOR", 5003, false}, {"VSBACKGROUNDS", 5003, false},
      {"VSEDGECOLOR", 5005, false}, {"VSEDGEJITTER", 5003, false}, {"VSEDGELEX", 5003, false},
      {"VSEDGEOVERHANG", 5003, false}, {"VSEDGES", 5003, false}, {"VSEDGESMOOTH", 5003, false},
      {"VSFACECOLORMODE", 5003, false}, {"VSFACEHIGHLIGHT", 5003, false}, {"VSFACEOPACITY", 5003, false},
      {"VSFACESTYLE", 5003, false}, {"VSHALOGAP", 5003, false}, {"VSINTERSECTIONCOLOR", 5005, false},
      {"VSINTERSECTIONEDGES", 5003, false}, {"VSINTERSECTIONLTYPE", 5003, false}, {"VSISOONTOP", 5003, false},
      {"VSLIGHTINGQUALITY", 5003, false}, {"VSMATERIALMODE", 5003, false}, {"VSMONOCOLOR", 5005, false},
      {"VSOBSCUREDCOLOR", 5005, false}, {"VSOBSCUREDEDGES", 5003, false}, {"VSOBSCUREDLTYPE", 5003, false},
      {"VSOCCLUDEDCOLOR", 5005, false}, {"VSOCCLUDEDEDGES", 5003, false}, {"VSOCCLUDEDLTYPE", 5003, false},
      {"VSSHADOWS", 5003, false}, {"VSSILHEDGES", 5003, false}, {"VSSILHWIDTH", 5003, false},
      {"NAVVCUBEDISPLAY", 5003, false}, {"DEFAULTLIGHTING", 5003, false}, {"DEFAULTLIGHTINGTYPE", 5003, false},
      {"CGEOCS", 5005, true}, {"STUDENTDRAWING", 5003, true},
  };
  const std::vector<const wchar_t*> names = zadbQuasiVarNames();
  ASSERT_EQ(names.size(), std::size(rows));
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(narrow(ZaString(names[i])), row.name);
    const ZaRxObjectPtr entry = g_SysVarDict->getAt(ZaString(row.name));
    auto* info = dynamic_cast<ZaSysVarInfo*>(entry.get());
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->getter, nullptr);
    EXPECT_EQ(info->setter == nullptr, row.readOnly);
    // The visual-style rows read the current viewport's style, which this
    // runtime does not make (their types are checked with their style).
    if (std::string(row.name).rfind("VS", 0) == 0) continue;
    ZaSmartPtr<ZaResBuf> value = info->getter(db.get());
    ASSERT_TRUE(value);
    if (row.type) {
      EXPECT_EQ(value->restype(), row.type);
    }
  }
  // A drawing without geographic data, a current style that is not
  // annotative, no educational mark.
  EXPECT_EQ(narrow(db->getSysVar(L"CGEOCS")->getString()), "");
  EXPECT_EQ(db->getSysVar(L"DIMANNO")->getInt16(), 0);
  EXPECT_EQ(db->getSysVar(L"STUDENTDRAWING")->getInt16(), 0);
  EXPECT_EQ(errorOf([&] { db->setSysVar(L"CGEOCS", rbOf(5005, [](ZaResBuf& r) { r.setString(L"X"); }).get()); }),
            "4 Not applicable");
}

}  // namespace zatest_ZaDbSysVarTest
