// HEADER variables of a DXF file land in the database's header fields by
// their declared types; values that do not fit their type are passed over.
#include <gtest/gtest.h>

#include "DxfTestSupport.h"
#include "ZaDbDatabaseImpl.h"

namespace dxf_header_in_test {

std::string drawingWithHeader(const std::string& variables) {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n" + variables +
         "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
}

const ZaDbHeaderVariables& headerOf(ZaDbDatabase* db) { return *ZaDbDatabaseImpl::getImpl(db); }

}  // namespace dxf_header_in_test
using namespace dxf_header_in_test;

TEST(DxfHeaderIn, ValuesByDeclaredType) {
  DxfRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), drawingWithHeader("9\n$LTSCALE\n40\n2.5\n"
                                          "9\n$insunits\n70\n    4\n"
                                          "9\n$EXTMIN\n10\n-1.5\n20\n2.0\n30\n0.25\n"
                                          "9\n$LIMMAX\n10\n420.0\n20\n297.0\n"
                                          "9\n$ORTHOMODE\n70\n1\n"
                                          "9\n$HYPERLINKBASE\n1\nh\xC3\xA9llo\n"
                                          "9\n$CECOLOR\n62\n5\n"
                                          "9\n$TDCREATE\n40\n2451545.5\n"
                                          "9\n$TDUCREATE\n40\n2451545.75\n"
                                          "9\n$MEASUREMENT\n70\n1\n"));
  const ZaDbHeaderVariables& h = headerOf(db.get());
  EXPECT_EQ(h.getLTSCALE(), 2.5);
  EXPECT_EQ(h.getINSUNITS(), ZaDb::kUnitsMillimeters);
  EXPECT_EQ(h.getEXTMIN(), ZaGePoint3d(-1.5, 2.0, 0.25));
  EXPECT_EQ(h.getLIMMAX(), ZaGePoint2d(420, 297));
  EXPECT_TRUE(h.getORTHOMODE());
  EXPECT_EQ(h.getHYPERLINKBASE(), ZaString(L"h\u00e9llo"));
  EXPECT_EQ(h.getCECOLOR().colorIndex(), 5);
  EXPECT_EQ(h.getTDUCREATE().timeStamp().julianDay(), 2451545u);
  EXPECT_EQ(h.getTDUCREATE().timeStamp().msecsPastMidnight(), 18u * 3600 * 1000);
  EXPECT_EQ(h.getMEASUREMENT(), ZaDb::kMetric);
}

// A value out of its type's range, text where a number is due, a missing
// coordinate or an unknown variable leaves the variable as it was and
// does not fail the load.
TEST(DxfHeaderIn, UnfitValuesKeepTheVariable) {
  DxfRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbHeaderVariables before;
  readDrawing(db.get(), drawingWithHeader("9\n$LTSCALE\n40\n2.5x\n"
                                          "9\n$ATTMODE\n70\n70000\n"
                                          "9\n$ORTHOMODE\n70\nyes\n"
                                          "9\n$EXTMAX\n10\n1.0\n"
                                          "9\n$TEXTSIZE\n40\nnan\n"
                                          "9\n$CECOLOR\n62\n999\n"
                                          "9\n$NOSUCHVAR\n70\n1\n"));
  const ZaDbHeaderVariables& h = headerOf(db.get());
  EXPECT_EQ(h.getLTSCALE(), before.getLTSCALE());
  EXPECT_EQ(h.getATTMODE(), before.getATTMODE());
  EXPECT_EQ(h.getORTHOMODE(), before.getORTHOMODE());
  EXPECT_EQ(h.getEXTMAX(), before.getEXTMAX());
  EXPECT_EQ(h.getTEXTSIZE(), before.getTEXTSIZE());
  EXPECT_EQ(h.getCECOLOR(), before.getCECOLOR());
}
