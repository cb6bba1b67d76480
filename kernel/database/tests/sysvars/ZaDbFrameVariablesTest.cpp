// The image and wipeout frame settings objects: filing, the openers that
// find or make them, and the IMAGEFRAME and WIPEOUTFRAME variables that
// read and write them.
#include <gtest/gtest.h>

#include "database/sysvars/ZaDbFrameVariables.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbFrameVariablesTest {
using namespace zatest_sysvar_support;

// Writes `from` and reads it into `to` through the DWG or DXF copy filer.
template <class T>
ZaResult copyThrough(bool dwg, const T* from, T* to) {
  if (dwg) {
    TestDwgFiler out, in;
    out.type = in.type = ZaDb::kCopyFiler;
    EXPECT_EQ(from->dwgOutFields(&out), eOk);
    in.bytes = out.bytes;
    return to->dwgInFields(&in);
  }
  TestDxfFiler out, in;
  out.type = in.type = ZaDb::kCopyFiler;
  EXPECT_EQ(from->dxfOutFields(&out), eOk);
  in.items = out.items;
  return to->dxfInFields(&in);
}

int imageFrameOf(ZaDbDatabase* db) { return db->getSysVar(L"IMAGEFRAME")->getInt16(); }

}  // namespace zatest_ZaDbFrameVariablesTest
namespace zatest_ZaDbFrameVariablesTest {

// Catches fields filed in the wrong order or under the wrong group, the
// invalid frame setting taken, and groups of a file not read in any order.
TEST(ZaDbFrameVariables, FilingAndDefaults) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbRasterVariables> raster(new ZaDbRasterVariables, kZaRxObjAttach);
  EXPECT_EQ(raster->imageFrame(), ZaDbRasterVariables::kFrameOverImage);
  EXPECT_EQ(raster->imageQuality(), ZaDbRasterVariables::kImageQualityHigh);
  EXPECT_EQ(raster->userScale(), 0);
  EXPECT_EQ(thrownCode([&] { raster->setImageFrame(ZaDbRasterVariables::kFrameInvalidSetting); }), eInvalidInput);
  raster->setImageFrame(ZaDbRasterVariables::FrameSettings(5));  // stored unchecked
  raster->setImageQuality(ZaDbRasterVariables::kImageQualityDraft);
  raster->setUserScale(6);
  ZaSmartPtr<ZaDbWipeoutVariables> wipeout(new ZaDbWipeoutVariables, kZaRxObjAttach);
  EXPECT_TRUE(wipeout->showFrame());
  wipeout->setShowFrame(false);
  for (bool dwg : {true, false}) {
    SCOPED_TRACE(dwg ? "DWG" : "DXF");
    ZaSmartPtr<ZaDbRasterVariables> rasterBack(new ZaDbRasterVariables, kZaRxObjAttach);
    ASSERT_EQ(copyThrough(dwg, raster.get(), rasterBack.get()), eOk);
    EXPECT_EQ(rasterBack->imageFrame(), 5);
    EXPECT_EQ(rasterBack->imageQuality(), ZaDbRasterVariables::kImageQualityDraft);
    EXPECT_EQ(rasterBack->userScale(), 6);
    ZaSmartPtr<ZaDbWipeoutVariables> wipeoutBack(new ZaDbWipeoutVariables, kZaRxObjAttach);
    ASSERT_EQ(copyThrough(dwg, wipeout.get(), wipeoutBack.get()), eOk);
    EXPECT_FALSE(wipeoutBack->showFrame());
  }
  TestDxfFiler file;
  file.add(100).setString(L"AcDbRasterVariables");
  file.add(72).setInt16(3);
  file.add(999).setString(L"note");
  file.add(70).setInt16(0);
  ZaSmartPtr<ZaDbRasterVariables> read(new ZaDbRasterVariables, kZaRxObjAttach);
  ASSERT_EQ(read->dxfInFields(&file), eOk);
  EXPECT_EQ(read->imageFrame(), ZaDbRasterVariables::kFrameHidden);
  EXPECT_EQ(read->userScale(), 3);
}

// Catches the openers making objects where they must not, a unit not taken
// from INSUNITS, and the IMAGEFRAME and WIPEOUTFRAME variables not reading
// or writing the objects as their tables say.
TEST(ZaDbFrameVariables, OpenersAndFrameVariables) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  EXPECT_TRUE(ZaDbRasterVariables::openRasterVariables(nullptr, ZaDb::kForRead).isNull());
  EXPECT_TRUE(ZaDbWipeoutVariables::openWipeoutVariables(db.get(), ZaDb::kForRead).isNull());
  db->setINSUNITS(ZaDb::kUnitsFeet);
  EXPECT_EQ(ZaDbRasterVariables::openRasterVariables(db.get(), ZaDb::kForRead)->userScale(), 6);

  const struct {
    int setting, shown;
  } reads[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {5, 1}};
  for (const auto& row : reads) {
    SCOPED_TRACE(row.setting);
    ZaDbRasterVariables::openRasterVariables(db.get(), ZaDb::kForWrite)
        ->setImageFrame(ZaDbRasterVariables::FrameSettings(row.setting));
    EXPECT_EQ(imageFrameOf(db.get()), row.shown);
  }
  const struct {
    int current, written, stored;
  } writes[] = {{2, 1, 2}, {3, 1, 1}, {1, 2, 3}, {2, 0, 0}};
  for (const auto& row : writes) {
    SCOPED_TRACE(row.written);
    ZaDbRasterVariables::openRasterVariables(db.get(), ZaDb::kForWrite)
        ->setImageFrame(ZaDbRasterVariables::FrameSettings(row.current));
    db->setSysVar(L"IMAGEFRAME", rbInt16(5003, row.written).get());
    EXPECT_EQ(ZaDbRasterVariables::openRasterVariables(db.get(), ZaDb::kForRead)->imageFrame(), row.stored);
    EXPECT_EQ(db->getFRAME(), 3);
  }
  EXPECT_EQ(thrownCode([&] { db->setSysVar(L"IMAGEFRAME", rbInt16(5003, 3).get()); }), eInvalidInput);

  db->setSysVar(L"WIPEOUTFRAME", rbInt16(5003, 0).get());
  EXPECT_FALSE(ZaDbWipeoutVariables::openWipeoutVariables(db.get(), ZaDb::kForRead)->showFrame());
  db->setSysVar(L"WIPEOUTFRAME", rbInt16(5003, 2).get());
  EXPECT_TRUE(ZaDbWipeoutVariables::openWipeoutVariables(db.get(), ZaDb::kForRead)->showFrame());
  EXPECT_EQ(db->getWIPEOUTFRAME(), 2);
  ZaDbWipeoutVariables::openWipeoutVariables(db.get(), ZaDb::kForWrite)->setShowFrame(false, true);
  EXPECT_EQ(db->getWIPEOUTFRAME(), 0);
  db->setSysVar(L"FRAME", rbInt16(5003, 2).get());
  EXPECT_EQ(imageFrameOf(db.get()), 2);
  EXPECT_TRUE(ZaDbWipeoutVariables::openWipeoutVariables(db.get(), ZaDb::kForRead)->showFrame());
}

}  // namespace zatest_ZaDbFrameVariablesTest
