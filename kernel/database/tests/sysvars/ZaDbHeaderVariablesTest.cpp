// Header and dimension variables: imperial and metric defaults, the values
// a database is constructed with, the composed dimension variables and the
// settings that the host keeps.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbHeaderVariablesTest {

// Checks what a drawing database's header variables hold at construction, after the measurement
// defaults are applied and when a host supplies them, along with the dimension conversions and
// lineweight indexes that go with them. A test that needs a database declares this runtime first,
// so the runtime is destroyed after the smart pointers to the databases. It then takes the
// implementation object behind the database and calls the getters on it directly, with no lookup
// by variable name. The dimension and lineweight tests work on plain values and need neither
// runtime nor database.
struct HostRuntime : CoreRuntime {
  ScopedRxClass<ZaDbBaseHostAppServices> base;
  ScopedRxClass<ZaDbHostAppServices> host;
};

ZaDbDatabaseImpl* implOf(const ZaSmartPtr<ZaDbDatabase>& db) { return ZaDbDatabaseImpl::getImpl(db.get()); }

// The getter returns double so that flags, integers, coordinates and lengths fit one table; the
// integers used here convert exactly.
struct DefaultRow {
  const char* name;
  std::function<double(ZaDbDatabaseImpl&)> get;
  double imperial, metric;
};

// Catches a default taken from the wrong column, a measurement other than 0
// treated as imperial, or a metric value in the dimension record missing.
TEST(ZaDbHeaderVariables, DefaultsByMeasurement) {
  HostRuntime rt;
  // Rows with the same number in both columns show that the measurement leaves that variable
  // alone. The metric DIMALTF must be the rounded literal: 1/25.4 differs from it at about the
  // fifteenth decimal, far more than the 4 units in the last place that EXPECT_DOUBLE_EQ allows.
  const DefaultRow rows[] = {
      {"LIMMAX.x", [](ZaDbDatabaseImpl& h) { return h.getLIMMAX().x; }, 12, 420},
      {"LIMMAX.y", [](ZaDbDatabaseImpl& h) { return h.getLIMMAX().y; }, 9, 297},
      {"PLIMMAX.x", [](ZaDbDatabaseImpl& h) { return h.getPLIMMAX().x; }, 12, 420},
      {"INSUNITS", [](ZaDbDatabaseImpl& h) { return double(h.getINSUNITS()); }, 1, 4},
      {"MEASUREMENT", [](ZaDbDatabaseImpl& h) { return double(h.getMEASUREMENT()); }, 0, 1},
      {"TEXTSIZE", [](ZaDbDatabaseImpl& h) { return h.getTEXTSIZE(); }, 0.2, 2.5},
      {"TRACEWID", [](ZaDbDatabaseImpl& h) { return h.getTRACEWID(); }, 0.05, 1},
      {"SKETCHINC", [](ZaDbDatabaseImpl& h) { return h.getSKETCHINC(); }, 0.1, 1},
      {"CMLSCALE", [](ZaDbDatabaseImpl& h) { return h.getCMLSCALE(); }, 1, 20},
      {"PSOLWIDTH", [](ZaDbDatabaseImpl& h) { return h.getPSOLWIDTH(); }, 0.25, 5},
      {"PSOLHEIGHT", [](ZaDbDatabaseImpl& h) { return h.getPSOLHEIGHT(); }, 4, 80},
      {"CENTEREXE", [](ZaDbDatabaseImpl& h) { return h.getCENTEREXE(); }, 0.12, 3.5},
      {"DWGCODEPAGE", [](ZaDbDatabaseImpl& h) { return double(h.getDWGCODEPAGE()); }, 30, 30},
      {"TREEDEPTH", [](ZaDbDatabaseImpl& h) { return double(h.getTREEDEPTH()); }, 3020, 3020},
      {"TIMEZONE", [](ZaDbDatabaseImpl& h) { return double(h.getTIMEZONE()); }, -8000, -8000},
      {"INTERSECTIONCOLOR", [](ZaDbDatabaseImpl& h) { return double(h.getINTERSECTIONCOLOR()); }, 257, 257},
      {"DIMDSEP", [](ZaDbDatabaseImpl& h) { return double(h.dimdsep()); }, 46, 44},
      {"DIMZIN", [](ZaDbDatabaseImpl& h) { return double(h.dimzin()); }, 0, 8},
      {"DIMTZIN", [](ZaDbDatabaseImpl& h) { return double(h.dimtzin()); }, 0, 8},
      {"DIMALTF", [](ZaDbDatabaseImpl& h) { return h.dimaltf(); }, 25.4, 0.03937007874016},
      {"DIMASZ", [](ZaDbDatabaseImpl& h) { return h.dimasz(); }, 0.18, 2.5},
      {"DIMDLI", [](ZaDbDatabaseImpl& h) { return h.dimdli(); }, 0.38, 3.75},
      {"DIMEXO", [](ZaDbDatabaseImpl& h) { return h.dimexo(); }, 0.0625, 0.625},
      {"DIMTAD", [](ZaDbDatabaseImpl& h) { return double(h.dimtad()); }, 0, 1},
      {"DIMTIH", [](ZaDbDatabaseImpl& h) { return double(h.dimtih()); }, 1, 0},
      {"DIMTOFL", [](ZaDbDatabaseImpl& h) { return double(h.dimtofl()); }, 0, 1},
      {"DIMTOLJ", [](ZaDbDatabaseImpl& h) { return double(h.dimtolj()); }, 1, 0},
      {"DIMLWD", [](ZaDbDatabaseImpl& h) { return double(h.dimlwd()); }, -2, -2},
  };
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl& h = *implOf(db);
  // One database takes all three passes, so each call must also overwrite what the pass before
  // left. The value 2 has to give the metric column, and MEASUREMENT itself must then read 1, not
  // 2.
  for (int measurement : {0, 1, 2}) {
    h.setDefaultVar(ZaDb::MeasurementValue(measurement));
    for (const DefaultRow& row : rows) {
      // The expectation is one source line for the whole table, so the trace is what tells which
      // row and measurement failed.
      SCOPED_TRACE(testing::Message() << row.name << " measurement " << measurement);
      EXPECT_DOUBLE_EQ(row.get(h), measurement ? row.metric : row.imperial);
    }
    // A file name does not fit the table of doubles, so it is checked once per measurement here.
    EXPECT_EQ(h.getCENTERLTYPEFILE(), ZaString(measurement ? L"acadiso.lin" : L"acad.lin"));
  }
}

// Catches construction values that differ from the imperial defaults in
// more than the code page, the GUID form, or GUIDs shared between drawings.
TEST(ZaDbHeaderVariables, ConstructionValuesAndGuids) {
  HostRuntime rt;
  ZaSmartPtr<ZaDbDatabase> a = ZaDbDatabase::createObject(), b = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl& h = *implOf(a);
  // Must be read before setDefaultVar, which turns this 0 into the 30 of the defaults table.
  EXPECT_EQ(h.getDWGCODEPAGE(), 0);
  EXPECT_EQ(h.getMENUNAME(), ZaString(L"."));
  EXPECT_EQ(h.getCECOLOR().colorMethod(), ZaCmEntityColor::kByLayer);
  EXPECT_EQ(h.getHPCOLOR().colorMethod(), ZaCmEntityColor::kNone);
  EXPECT_EQ(h.getHPTRANSPARENCY().method(), ZaCmTransparency::kErrorValue);
  EXPECT_EQ(h.getCETRANSPARENCY().method(), ZaCmTransparency::kByLayer);
  EXPECT_EQ(h.dimclrd().colorMethod(), ZaCmEntityColor::kByBlock);
  // The minimum corner starts at plus 1e20, so an ordinary point compared with it is smaller on
  // each axis.
  EXPECT_EQ(h.getEXTMIN(), ZaGePoint3d(1e20, 1e20, 1e20));
  EXPECT_EQ(h.getUCSYDIR(), ZaGeVector3d(0, 1, 0));
  // Ends the construction checks: the assertions from here on see the imperial defaults. Both
  // drawings get them, so their GUIDs are compared in the same state.
  h.setDefaultVar(ZaDb::kEnglish);
  implOf(b)->setDefaultVar(ZaDb::kEnglish);
  // Copied into a wstring because the pointer from c_str is good only as long as the string it
  // came from.
  const std::wstring guid = h.getFINGERPRINTGUID().c_str();
  // regex_match has to cover the whole string, so text outside the braces fails, and so do
  // upper-case hex digits.
  EXPECT_TRUE(std::regex_match(guid, std::wregex(L"\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}")));
  EXPECT_NE(h.getFINGERPRINTGUID(), implOf(b)->getFINGERPRINTGUID());
  // Unlike the fingerprint, this is one fixed text that both drawings share.
  EXPECT_EQ(h.getVERSIONGUID(), ZaString(L"{FAEB1C32-E019-11D5-929B-00C0DF256EC4}"));
  EXPECT_EQ(h.getVERSIONGUID(), implOf(b)->getVERSIONGUID());
  // The defaults assign no object ids: layer, text style, linetype, dimension style and multiline
  // style stay null even after setDefaultVar.
  EXPECT_TRUE(h.getCLAYER().isNull() && h.getTEXTSTYLE().isNull() && h.getCELTYPE().isNull() &&
              h.getDIMSTYLE().isNull() && h.getCMLSTYLE().isNull());
  EXPECT_EQ(ZaDbHeaderVariables::headerVariableName(0), std::string("ANGBASE"));
  EXPECT_EQ(ZaDbHeaderVariables::headerVariableName(ZaDbHeaderVariables::headerVariableCount() - 1),
            std::string("MATERIALFBX"));
  // An index equal to the count is one past the last name and gives a null pointer, not an
  // exception.
  EXPECT_EQ(ZaDbHeaderVariables::headerVariableName(ZaDbHeaderVariables::headerVariableCount()), nullptr);
}

// The composed R14 variables follow the conversion tables both ways.
TEST(ZaDbHeaderVariables, ComposedDimfitAndDimunit) {
  ZaDimensionInfo d;
  // A tmove of 1 or 2 decides the result in these rows, giving 4 or 5. An atfit of 9 or a tmove of
  // 7 is outside the table and gives 3, even where atfit is 0.
  const int fit[][3] = {{0, 0, 0}, {3, 0, 3}, {1, 1, 4}, {2, 2, 5}, {9, 0, 3}, {0, 7, 3}};  // atfit, tmove, fit
  for (auto& r : fit) {
    SCOPED_TRACE(testing::Message() << "atfit " << r[0] << " tmove " << r[1]);
    d.setDimatfit(std::int16_t(r[0]));
    d.setDimtmove(std::int16_t(r[1]));
    EXPECT_EQ(d.dimfit(), r[2]);
  }
  // For lunit 4 and 5 the fraction style takes part: 4 with 2 gives 6, and 5 with 2 gives 7. The
  // unmatched pair 0, 0 falls back to 2.
  const int unit[][3] = {{1, 0, 1}, {4, 2, 6}, {5, 2, 7}, {6, 1, 8}, {0, 0, 2}, {2, 3, 2}};  // lunit, frac, unit
  for (auto& r : unit) {
    SCOPED_TRACE(testing::Message() << "lunit " << r[0] << " frac " << r[1]);
    d.setDimlunit(std::int16_t(r[0]));
    d.setDimfrac(std::int16_t(r[1]));
    EXPECT_EQ(d.dimunit(), r[2]);
  }
  // Going back is not an exact inverse: atfit 1 with tmove 1 composes to 4, yet 4 splits into
  // atfit 3 and tmove 1.
  d.setDimfit(4);
  EXPECT_EQ(d.dimatfit(), 3);
  EXPECT_EQ(d.dimtmove(), 1);
  d.setDimunit(7);
  EXPECT_EQ(d.dimlunit(), 5);
  EXPECT_EQ(d.dimfrac(), 2);
  // An unknown code does not throw; lunit falls back to 2, while dimfrac reads 2, as it did after
  // the call with 7.
  d.setDimunit(42);
  EXPECT_EQ(d.dimlunit(), 2);
  EXPECT_EQ(d.dimfrac(), 2);
}

// The eight settings that older headers carry come from the host: a change
// there shows at once, with no field of the drawing written.
TEST(ZaDbHeaderVariables, HostKeptSettings) {
  HostRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl& h = *implOf(db);
  // Read before a host is attached to this database, so these two are the starting values.
  EXPECT_TRUE(h.getATTREQ());
  EXPECT_EQ(h.getOSMODE(), 37);
  ZaStaticRxObject<ZaDbHostAppServices> host;
  h.setAppServices(&host);
  // The changes are made on the host object alone; the getters of the drawing must show them
  // without another call on it.
  host.setATTREQ(false);
  host.setPICKSTYLE(7);
  EXPECT_FALSE(h.getATTREQ());
  EXPECT_EQ(h.getPICKSTYLE(), 7);
  // The host is a local declared after the database and so is destroyed first; the database must
  // drop its pointer before that happens.
  h.setAppServices(nullptr);
}

// Lineweight indexes of the DWG header: each table row, the special values
// and the values with no index.
TEST(ZaDbHeaderVariables, LineWeightIndexes) {
  // Each row is a lineweight and its index. 7 lies between table weights and is not rounded to a
  // neighbour: it gives 0xFFFF.
  const int rows[][2] = {{0, 0}, {5, 1}, {25, 7}, {211, 23}, {-1, 29}, {-2, 30}, {-3, 31}, {7, 0xFFFF}};
  for (auto& r : rows) {
    SCOPED_TRACE(r[0]);
    EXPECT_EQ(ZaDbUtils::lineWeightIndex(ZaDb::LineWeight(r[0])), std::uint32_t(r[1]));
  }
  // A bad index does not fail on the way back: 24, just past the 23 of weight 211, gives weight
  // zero, and 32 or -5 gives by-layer.
  EXPECT_EQ(ZaDbUtils::lineWeightByIndex(24), ZaDb::kLnWt000);
  EXPECT_EQ(ZaDbUtils::lineWeightByIndex(28), ZaDb::kLnWtByLayer);
  EXPECT_EQ(ZaDbUtils::lineWeightByIndex(31), ZaDb::kLnWtByLwDefault);
  EXPECT_EQ(ZaDbUtils::lineWeightByIndex(32), ZaDb::kLnWtByLayer);
  EXPECT_EQ(ZaDbUtils::lineWeightByIndex(-5), ZaDb::kLnWtByLayer);
}

}  // namespace zatest_ZaDbHeaderVariablesTest
