// Drawing-wide settings: lineweight rules, orthographic UCS origins by
// view, the checked code page and the file names.
#include <gtest/gtest.h>

#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbDrawingSettingsTest {

// Midpoints between the valid widths decide the nearest one.
TEST(ZaDbDrawingSettings, NearestAndValidLineWeights) {
  const int nearest[][2] = {{1, 0},    {2, 0},     {3, 5},     {6, 5},     {7, 9},     {22, 20}, {23, 25},
                            {205, 200}, {206, 211}, {210, 211}, {212, 211}, {-5, 0},    {130, 140}, {129, 120}};
  for (auto& r : nearest) EXPECT_EQ(ZaDbDatabase::getNearestLineWeight(r[0]), r[1]) << "weight " << r[0];
  for (int w : {0, 25, 211, -1, -2, -3}) EXPECT_TRUE(ZaDbDatabase::isValidLineWeight(w)) << w;
  for (int w : {7, 212, -4}) EXPECT_FALSE(ZaDbDatabase::isValidLineWeight(w)) << w;
}

// Each view reaches its own variable; view 0 and 7 are refused. A code
// page read from a file that names no table entry reads as undefined.
// Security parameters count only with flags and a password.
TEST(ZaDbDrawingSettings, OrthoOriginsCodePageAndNames) {
  CoreRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl* h = ZaDbDatabaseImpl::getImpl(db.get());
  db->setUCSBASEORG(ZaDb::kFrontView, ZaGePoint3d(1, 2, 3));
  db->setPUCSBASEORG(ZaDb::kRightView, ZaGePoint3d(4, 5, 6));
  EXPECT_EQ(h->getUCSORGFRONT(), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(h->getUCSORGBACK(), ZaGePoint3d(0, 0, 0));
  EXPECT_EQ(h->getPUCSORGRIGHT(), ZaGePoint3d(4, 5, 6));
  EXPECT_EQ(db->getPUCSBASEORG(ZaDb::kRightView), ZaGePoint3d(4, 5, 6));
  EXPECT_EQ(thrownCode([&] { db->getUCSBASEORG(ZaDb::kNonOrthoView); }), eInvalidInput);
  EXPECT_EQ(thrownCode([&] { db->setPUCSBASEORG(ZaDb::OrthographicView(7), ZaGePoint3d()); }), eInvalidInput);
  for (int page : {30, 45}) {
    zaDbSetDWGCODEPAGE(db.get(), ZaCodePageId(page));
    EXPECT_EQ(db->dwgCodePage(), page);
  }
  for (int page : {-1, 46, 1000000}) {
    h->setDWGCODEPAGE(page);
    EXPECT_EQ(db->dwgCodePage(), CP_UNDEFINED) << page;
  }
  ZaSecurityParams params, out;
  EXPECT_FALSE(db->securityParams(out));
  EXPECT_EQ(out.nAlgId, 0x6801u);
  params.nFlags = 1;
  db->setSecurityParams(params);
  EXPECT_FALSE(db->securityParams(out));  // no password
  params.password = L"pw";
  db->setSecurityParams(params);
  EXPECT_TRUE(db->securityParams(out));
  EXPECT_EQ(out.password, ZaString(L"pw"));
  h->setOriginalFileName(L"/d/a.dwg");
  h->setFileName(L"/d/a.dwg");
  db->setFilename(L"/d/b.dwg");
  EXPECT_EQ(db->getFilename(), ZaString(L"/d/b.dwg"));
  EXPECT_EQ(db->originalFilename(), ZaString(L"/d/a.dwg"));
}

}  // namespace zatest_ZaDbDrawingSettingsTest
