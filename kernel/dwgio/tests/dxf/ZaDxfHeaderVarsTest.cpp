// HEADER variables of a DXF file land in the database's header fields by
// their declared types; values that do not fit their variable are passed
// over with a warning.
#include <gtest/gtest.h>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"

namespace dxf_header_vars_test {

// Both arguments are pasted in as raw group lines, so each must be whole code and value pairs
// ending in a newline; otherwise the ENDSEC that follows would be read out of step. ENTITIES stays
// empty, and the version is fixed at AC1027.
std::string drawingWithHeader(const std::string& variables, const std::string& objects = "") {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n" + variables +
         "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n" + objects +
         "0\nENDSEC\n0\nEOF\n";
}

// The reference points into the database, so the caller's smart pointer must outlive it.
const ZaDbDatabaseImpl& headerOf(ZaDbDatabase* db) { return *ZaDbDatabaseImpl::getImpl(db); }

// Keeps the loader's order and turns the warnings into plain strings, so a test can compare the
// whole list at once and a missing, extra or misplaced warning fails it.
std::vector<std::string> warningsOf(const ZaDbDxfLoader& loader) {
  std::vector<std::string> out;
  for (const ZaString& w : loader.warnings()) out.emplace_back((const char*)w);
  return out;
}

}  // namespace dxf_header_vars_test
using namespace dxf_header_vars_test;

TEST(DxfHeaderVars, ValuesByDeclaredType) {
  DxfRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  // Besides plain values this covers looser spellings that must still be accepted: a lower-case
  // name with a trailing blank, an integer padded with blanks, and a point without its Z group.
  // The two bytes C3 A9 are UTF-8 for the single character U+00E9.
  auto loader = readDrawing(db.get(), drawingWithHeader("9\n$LTSCALE\n40\n2.5\n"
                                                        "9\n$insunits \n70\n    4\n"
                                                        "9\n$EXTMIN\n10\n-1.5\n20\n2.0\n30\n0.25\n"
                                                        "9\n$EXTMAX\n10\n8\n20\n9\n"
                                                        "9\n$LIMMAX\n10\n420.0\n20\n297.0\n"
                                                        "9\n$ORTHOMODE\n70\n1\n"
                                                        "9\n$HYPERLINKBASE\n1\nh\xC3\xA9llo\n"
                                                        "9\n$MENU\n1\nacad\n"
                                                        "9\n$CECOLOR\n62\n256\n"
                                                        "9\n$TDUCREATE\n40\n2451545.75\n"
                                                        "9\n$TDUUPDATE\n40\n-1\n"
                                                        "9\n$MEASUREMENT\n70\n1\n"
                                                        "9\n$DWGCODEPAGE\n3\nANSI_1251\n"
                                                        "9\n$DIMSCALE\n40\n48.0\n"
                                                        "9\n$DIMCLRD\n70\n257\n"
                                                        "9\n$UCSXORI\n10\n0\n20\n1\n30\n0\n"));
  // An empty list shows that the loose spellings and the date of -1 are accepted without a note,
  // not merely survived.
  EXPECT_EQ(warningsOf(*loader), std::vector<std::string>());
  const ZaDbDatabaseImpl& h = headerOf(db.get());
  EXPECT_EQ(h.getLTSCALE(), 2.5);
  EXPECT_EQ(h.getINSUNITS(), ZaDb::kUnitsMillimeters);
  EXPECT_EQ(h.getEXTMIN(), ZaGePoint3d(-1.5, 2.0, 0.25));
  // Only groups 10 and 20 were given; the absent 30 counts as 0. A missing 20 is not forgiven, as
  // the next test shows.
  EXPECT_EQ(h.getEXTMAX(), ZaGePoint3d(8, 9, 0));
  EXPECT_EQ(h.getLIMMAX(), ZaGePoint2d(420, 297));
  EXPECT_TRUE(h.getORTHOMODE());
  EXPECT_EQ(h.getHYPERLINKBASE(), ZaString(L"h\u00e9llo"));
  EXPECT_EQ(h.getMENUNAME(), ZaString(L"acad"));
  // Index 256 is the one that means ByLayer.
  EXPECT_TRUE(h.getCECOLOR().isByLayer());
  // The whole part of 2451545.75 is the Julian day; the fraction is the time of day, 0.75 * 24 h =
  // 18 h, or 64,800,000 ms.
  EXPECT_EQ(h.getTDUCREATE().timeStamp().julianDay(), 2451545u);
  EXPECT_EQ(h.getTDUCREATE().timeStamp().msecsPastMidnight(), 18u * 3600 * 1000);
  // A negative date gives the default date.
  EXPECT_EQ(h.getTDUUPDATE(), ZaDbDate());
  EXPECT_EQ(h.getMEASUREMENT(), ZaDb::kMetric);
  EXPECT_EQ(h.getDWGCODEPAGE(), std::int32_t(CP_ANSI_1251));
  EXPECT_EQ(h.dimscale(), 48.0);
  // 257 stands for no colour and is valid for this dimension variable, while $CECOLOR refuses the
  // same number in the next test.
  EXPECT_TRUE(h.dimclrd().isNone());
  // The name in the file and the field differ here: $UCSXORI fills the X direction.
  EXPECT_EQ(h.getUCSXDIR(), ZaGeVector3d(0, 1, 0));
}

// A value out of its type's range, text where a number is due, a missing
// coordinate or an unknown variable leaves the variable as it was, with a
// warning naming it; the next variable is still read. MEASUREMENT 2 is
// passed over without a note.
TEST(DxfHeaderVars, UnfitValuesKeepTheVariable) {
  DxfRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  // Untouched defaults serve as the expected values, which relies on a new database starting from
  // the same ones.
  ZaDbHeaderVariables before;
  // Each entry fails in its own way: 2.5x has text after a good number, 70000 exceeds a 16-bit
  // integer, $EXTMAX lacks its Y, and nan is no usable size although number parsers commonly
  // accept it. $FILLETRAD stands last to prove that reading goes on after all of them.
  auto loader = readDrawing(db.get(), drawingWithHeader("9\n$LTSCALE\n40\n2.5x\n"
                                                        "9\n$ATTMODE\n70\n70000\n"
                                                        "9\n$ORTHOMODE\n70\nyes\n"
                                                        "9\n$EXTMAX\n10\n1.0\n"
                                                        "9\n$TEXTSIZE\n40\nnan\n"
                                                        "9\n$CECOLOR\n62\n257\n"
                                                        "9\n$MEASUREMENT\n70\n2\n"
                                                        "9\n$NOSUCHVAR\n70\n1\n70\n2\n70\n3\n"
                                                        "9\n$\n70\n1\n"
                                                        "9\n$FILLETRAD\n40\n0.5\n"));
  const ZaDbDatabaseImpl& h = headerOf(db.get());
  EXPECT_EQ(h.getLTSCALE(), before.getLTSCALE());
  EXPECT_EQ(h.getATTMODE(), before.getATTMODE());
  EXPECT_EQ(h.getORTHOMODE(), before.getORTHOMODE());
  EXPECT_EQ(h.getEXTMAX(), before.getEXTMAX());
  EXPECT_EQ(h.getTEXTSIZE(), before.getTEXTSIZE());
  EXPECT_EQ(h.getCECOLOR(), before.getCECOLOR());
  EXPECT_EQ(h.getMEASUREMENT(), before.getMEASUREMENT());
  EXPECT_EQ(h.getFILLETRAD(), 0.5);
  std::vector<std::string> expected;
  for (const char* name : {"$LTSCALE", "$ATTMODE", "$ORTHOMODE", "$EXTMAX", "$TEXTSIZE", "$CECOLOR"})
    expected.push_back(std::string("Database header: System Variable \"") + name + "\" - Invalid");
  // One warning covers all three groups under the unknown name; the extra 70s are skipped with it.
  expected.push_back("Database header: Unknown System Variable $NOSUCHVAR");
  expected.push_back("Database header: Unknown System Variable $");
  EXPECT_EQ(warningsOf(*loader), expected);
}

// A variable holding a record by handle is set to that record when the
// load ends, also when the record comes later in the file; a handle that
// names nothing leaves it null.
TEST(DxfHeaderVars, HandleVariablesResolveAfterTheLoad) {
  DxfRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  // The header comes first in the file, so 2A is not yet known when $CEPSNID is read. No record
  // has handle 77.
  readDrawing(db.get(), drawingWithHeader("9\n$CEPSNID\n390\n2A\n9\n$CMATERIAL\n347\n77\n9\n$CLAYER\n8\nWalls\n",
                                          "0\nPLACEHOLDER\n5\n2A\n330\n0\n"));
  const ZaDbDatabaseImpl& h = headerOf(db.get());
  ASSERT_FALSE(h.getCEPSNID().isNull());
  EXPECT_EQ(std::uint64_t(h.getCEPSNID().getHandle()), 0x2Au);
  EXPECT_TRUE(h.getCMATERIAL().isNull());
}

// Values changed in the database after the read are what a save writes
// and what reads back, text and binary.
TEST(DxfHeaderVars, ChangedValuesWrittenFromTheDatabase) {
  DxfRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  // 2.50 is spelled unlike the writer's 2.5, so text merely copied from the input would be
  // noticed. The refused $MEASUREMENT 2 must come out as the value the database kept, 0.
  auto loader = readDrawing(db.get(), drawingWithHeader("9\n$LTSCALE\n40\n2.50\n"
                                                        "9\n$ANGBASE\n50\n90.0\n"
                                                        "9\n$EXTMIN\n10\n1\n20\n2\n"
                                                        "9\n$MEASUREMENT\n70\n2\n"
                                                        "9\n$ORTHOMODE\n70\n0\n"
                                                        "9\n$DIMSCALE\n40\n1.0\n"));
  ZaDbDatabaseImpl& h = *ZaDbDatabaseImpl::getImpl(db.get());
  // Degrees in the file, radians in the database.
  EXPECT_DOUBLE_EQ(h.getANGBASE(), 1.5707963267948966);
  h.setEXTMIN(ZaGePoint3d(-3, 4.5, 0));
  h.setORTHOMODE(true);
  h.setDimscale(0.25);
  // The loader that read the old values is passed along, yet the values set above must win.
  std::string text = writeBack(db.get(), *loader, ZaDb::kDxf);
  // Each string joins a name to its values, so a right value under a wrong name does not match.
  // Codes are padded to three columns and 16-bit integers to six, and reals keep a decimal point.
  // $ANGBASE must be turned back from radians to 90.0 degrees.
  for (const char* expected : {"  9\r\n$LTSCALE\r\n 40\r\n2.5\r\n", "  9\r\n$EXTMIN\r\n 10\r\n-3.0\r\n 20\r\n4.5\r\n 30\r\n0.0\r\n",
                               "  9\r\n$MEASUREMENT\r\n 70\r\n     0\r\n", "  9\r\n$ORTHOMODE\r\n 70\r\n     1\r\n",
                               "  9\r\n$DIMSCALE\r\n 40\r\n0.25\r\n", "  9\r\n$ANGBASE\r\n 50\r\n90.0\r\n"}) {
    SCOPED_TRACE(expected);
    EXPECT_NE(text.find(expected), std::string::npos) << text.substr(0, 600);
  }
  // A fresh database, so the values checked below can only have come through the binary file.
  ZaSmartPtr<ZaDbDatabase> db2 = ZaDbDatabase::createObject();
  readDrawing(db2.get(), writeBack(db.get(), *loader, ZaDb::kDxb));
  const ZaDbDatabaseImpl& h2 = *ZaDbDatabaseImpl::getImpl(db2.get());
  EXPECT_EQ(h2.getEXTMIN(), ZaGePoint3d(-3, 4.5, 0));
  EXPECT_TRUE(h2.getORTHOMODE());
  EXPECT_EQ(h2.dimscale(), 0.25);
  EXPECT_EQ(h2.getLTSCALE(), 2.5);
}
