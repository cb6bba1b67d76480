// The geographic data object: accessor checks, the north angle, mesh
// editing, and its DWG and DXF records in both layouts (coordinate system
// strings cut into pieces, the north direction through the older angle).
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "database/geodata/ZaDbGeoData.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbGeoDataTest {
using namespace zatest_sysvar_support;

struct GeoRuntime : SysVarRuntime {
  ScopedRxClass<ZaDbGeoData> geoData;
};

ZaSmartPtr<ZaDbGeoData> newGeoData() { return ZaSmartPtr<ZaDbGeoData>(new ZaDbGeoData, kZaRxObjAttach); }

/// Values unlike every default, with a mesh of three pairs and one face.
void fill(ZaDbGeoDataImpl& d) {
  d.m_coordinateType = 2;
  d.m_designPoint = ZaGePoint3d(23448.14, 4967.09, 0.5);
  d.m_referencePoint = ZaGePoint3d(530207.56, 180141.33, 12.0);
  d.m_horizontalUnitScale = 0.3048, d.m_horizontalUnits = 2;
  d.m_verticalUnitScale = 0.3048, d.m_verticalUnits = 2;
  d.m_northDirectionVector = ZaGeVector2d(-1.0, 0.0);
  d.m_scaleEstimationMethod = 2, d.m_scaleFactor = 1.25;
  d.m_doSeaLevelCorrection = true, d.m_seaLevelElevation = 3.5, d.m_coordinateProjectionRadius = 6378137.0;
  d.m_coordinateSystem = ZaString(std::wstring(600, L'c').c_str());
  d.m_geoRSSTag = L"rss", d.m_observationFrom = L"from", d.m_observationTo = L"to";
  d.m_observationCoverage = L"cover";
  for (int i = 0; i < 3; ++i) {
    d.m_meshSourcePoints.push_back(ZaGePoint2d(1000.0 * i, 2000.0 + i));
    d.m_meshDestinationPoints.push_back(ZaGePoint2d(-0.12 + i, 51.5 + i));
  }
  d.m_meshFaces.push_back(ZaGeoMeshFace{0, 1, 2});
}

/// The fields every layout keeps (the older one keeps a single unit pair).
void expectSame(const ZaDbGeoDataImpl& a, const ZaDbGeoDataImpl& b) {
  EXPECT_EQ(a.m_coordinateType, b.m_coordinateType);
  EXPECT_TRUE(a.m_designPoint.isEqualTo(b.m_designPoint));
  EXPECT_TRUE(a.m_referencePoint.isEqualTo(b.m_referencePoint));
  EXPECT_DOUBLE_EQ(a.m_horizontalUnitScale, b.m_horizontalUnitScale);
  EXPECT_EQ(a.m_horizontalUnits, b.m_horizontalUnits);
  EXPECT_EQ(a.m_verticalUnits, b.m_verticalUnits);
  EXPECT_NEAR(a.m_northDirectionVector.x, b.m_northDirectionVector.x, 1e-12);
  EXPECT_NEAR(a.m_northDirectionVector.y, b.m_northDirectionVector.y, 1e-12);
  EXPECT_EQ(a.m_scaleEstimationMethod, b.m_scaleEstimationMethod);
  EXPECT_DOUBLE_EQ(a.m_scaleFactor, b.m_scaleFactor);
  EXPECT_EQ(a.m_doSeaLevelCorrection, b.m_doSeaLevelCorrection);
  EXPECT_DOUBLE_EQ(a.m_seaLevelElevation, b.m_seaLevelElevation);
  EXPECT_DOUBLE_EQ(a.m_coordinateProjectionRadius, b.m_coordinateProjectionRadius);
  EXPECT_EQ(a.m_coordinateSystem, b.m_coordinateSystem);
  EXPECT_EQ(a.m_geoRSSTag, b.m_geoRSSTag);
  EXPECT_EQ(a.m_observationFrom, b.m_observationFrom);
  EXPECT_EQ(a.m_observationTo, b.m_observationTo);
  EXPECT_EQ(a.m_observationCoverage, b.m_observationCoverage);
  ASSERT_EQ(a.m_meshSourcePoints.size(), b.m_meshSourcePoints.size());
  ASSERT_EQ(b.m_meshSourcePoints.size(), b.m_meshDestinationPoints.size());
  for (std::size_t i = 0; i < a.m_meshSourcePoints.size(); ++i) {
    EXPECT_TRUE(a.m_meshSourcePoints[i].isEqualTo(b.m_meshSourcePoints[i])) << i;
    EXPECT_TRUE(a.m_meshDestinationPoints[i].isEqualTo(b.m_meshDestinationPoints[i])) << i;
  }
  ASSERT_EQ(b.m_meshFaces.size(), a.m_meshFaces.size());
  EXPECT_EQ(b.m_meshFaces[0].third, a.m_meshFaces[0].third);
}

std::vector<int> codes(const TestDxfFiler& filer) { return filer.codes(); }

}  // namespace zatest_ZaDbGeoDataTest
namespace zatest_ZaDbGeoDataTest {

// Catches unit codes and scales not clearing each other, a zero direction
// stored, the north angle measured the wrong way round, and mesh edits
// accepted on unequal arrays or at a negative index.
TEST(ZaDbGeoData, AccessorsAndMesh) {
  GeoRuntime rt;
  ZaSmartPtr<ZaDbGeoData> g = newGeoData();
  EXPECT_EQ(g->setBlockTableRecordId(ZaDbObjectId()), eNoDatabase);
  g->setHorizontalUnits(ZaDb::kUnitsFeet);
  EXPECT_DOUBLE_EQ(g->horizontalUnitScale(), 0.3048);
  g->setHorizontalUnitScale(2.0);
  EXPECT_EQ(g->horizontalUnits(), ZaDb::kUnitsUndefined);
  EXPECT_EQ(g->setUpDirection(ZaGeVector3d(0, 0, 0)), eInvalidInput);
  EXPECT_EQ(g->setUpDirection(ZaGeVector3d(0, 0, 5)), eOk);
  EXPECT_TRUE(g->upDirection().isEqualTo(ZaGeVector3d(0, 0, 1)));
  EXPECT_EQ(g->setNorthDirectionVector(ZaGeVector2d(0, 0)), eInvalidInput);
  const struct {
    ZaGeVector2d north;
    double angle;
  } angles[] = {{{1, 0}, M_PI / 2}, {{-1, 0}, -M_PI / 2}, {{0, 1}, 0.0}, {{0, -1}, M_PI}};
  for (const auto& c : angles) {
    g->setNorthDirectionVector(c.north);
    EXPECT_NEAR(g->northDirection(), c.angle, 1e-12);
  }
  EXPECT_EQ(g->addMeshFace(-1, 0, 1, 2), eOutOfRange);
  g->addMeshFace(0, 0, 1, 2), g->addMeshFace(1, 1, 2, 3), g->addMeshFace(10, 4, 5, 6);
  int a = 0, b = 0, c = 0;
  ASSERT_EQ(g->getMeshFace(2, a, b, c), eOk);
  EXPECT_EQ(c, 6);
  EXPECT_EQ(g->getMeshFace(3, a, b, c), eInvalidInput);
  ZaArray<ZaGePoint2d> src, dst;
  EXPECT_EQ(g->setMeshPointMaps(src, dst), eInvalidInput);
  src.push_back(ZaGePoint2d(1, 2));
  dst.push_back(ZaGePoint2d(3, 4));
  ASSERT_EQ(g->setMeshPointMaps(src, dst), eOk);
  EXPECT_EQ(g->numMeshFaces(), 3);
  ZaGePoint2d s, d;
  ASSERT_EQ(g->getMeshPointMap(0, s, d), eOk);
  EXPECT_TRUE(d.isEqualTo(ZaGePoint2d(3, 4)));
  EXPECT_EQ(g->getMeshPointMap(1, s, d), eInvalidInput);
  static_cast<ZaDbGeoDataImpl*>(ZaDbSystemInternals::getImpl(g.get()))->m_meshSourcePoints.push_back(s);
  EXPECT_EQ(g->getMeshPointMap(0, s, d), eInvalidInput);
  EXPECT_EQ(g->addMeshPointMap(0, s, d), eInvalidInput);
  g->resetMeshPointMaps();
  EXPECT_EQ(g->numMeshPoints(), 0);
  EXPECT_EQ(g->numMeshFaces(), 0);
}

// Catches a layout chosen by the wrong file version, fields out of order,
// a coordinate system cut at the wrong place, and a north direction lost
// through the older layout's angle.
TEST(ZaDbGeoData, RecordsByVersion) {
  GeoRuntime rt;
  ZaDbGeoDataImpl geo;
  fill(geo);
  const struct {
    ZaDb::DwgVersion version;
    int objectVersion;
  } cases[] = {{ZaDb::kDHL_1021, 1}, {ZaDb::kDHL_1024, 2}, {ZaDb::kDHL_1032, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.version));
    TestController ctrl;
    ctrl.version = c.version;
    TestDwgFiler out, in;
    out.ctrl = in.ctrl = &ctrl;
    geo.dwgOutFields(&out);
    in.bytes = out.bytes;
    ZaDbGeoDataImpl back;
    ASSERT_EQ(back.dwgInFields(&in), eOk);
    expectSame(geo, back);
    TestDxfFiler dxfOut;
    dxfOut.ctrl = &ctrl;
    geo.dxfOutFields(&dxfOut);
    ASSERT_FALSE(dxfOut.items.empty());
    EXPECT_EQ(dxfOut.items[0]->restype(), 90);
    EXPECT_EQ(dxfOut.items[0]->getInt32(), c.objectVersion);
    const std::vector<int> groups = codes(dxfOut);
    // 600 characters: two pieces of 250 under 303, the last 100 under 301
    // (the older layout adds one empty 303 of its own).
    EXPECT_EQ(std::count(groups.begin(), groups.end(), 303), c.objectVersion == 1 ? 3 : 2);
    EXPECT_EQ(std::count(groups.begin(), groups.end(), 301), 1);
    TestDxfFiler dxfIn;
    dxfIn.ctrl = &ctrl;
    dxfIn.items = dxfOut.items;
    ZaDbGeoDataImpl dxfBack;
    ASSERT_EQ(dxfBack.dxfInFields(&dxfIn), eOk);
    expectSame(geo, dxfBack);
  }
}

// Catches strings of exactly one or two pieces cut once too often, and a
// 301 alone in the older layout not taken as the whole definition.
TEST(ZaDbGeoData, CoordinateSystemPieces) {
  GeoRuntime rt;
  TestController ctrl;
  for (int length : {250, 251, 500}) {
    ZaDbGeoDataImpl geo;
    geo.m_coordinateSystem = ZaString(std::wstring(std::size_t(length), L'x').c_str());
    TestDxfFiler out;
    out.ctrl = &ctrl;
    geo.dxfOutFields(&out);
    const std::vector<int> groups = codes(out);
    EXPECT_EQ(std::count(groups.begin(), groups.end(), 303), length > 250 ? 1 : 0) << length;
    TestDxfFiler in;
    in.ctrl = &ctrl;
    in.items = out.items;
    ZaDbGeoDataImpl back;
    ASSERT_EQ(back.dxfInFields(&in), eOk);
    EXPECT_EQ(back.m_coordinateSystem, geo.m_coordinateSystem) << length;
  }
  TestDxfFiler older;
  older.ctrl = &ctrl;
  older.add(90).setInt32(1);
  older.add(301).setString(L"LL84");
  ZaDbGeoDataImpl back;
  ASSERT_EQ(back.dxfInFields(&older), eOk);
  EXPECT_EQ(back.m_coordinateSystem, ZaString(L"LL84"));
}

// Catches unknown object versions read, a record not opening with group
// 90 accepted, unequal mesh arrays kept, and an older record without its
// civil block overwriting the settings it leaves out.
TEST(ZaDbGeoData, RefusedAndPartialRecords) {
  GeoRuntime rt;
  TestController ctrl;
  for (std::int32_t version : {0, 4}) {
    TestDwgFiler out, in;
    out.ctrl = in.ctrl = &ctrl;
    out.wrInt32(version);
    in.bytes = out.bytes;
    ZaDbGeoDataImpl back;
    EXPECT_EQ(back.dwgInFields(&in), eMakeMeProxy) << version;
    TestDxfFiler dxf;
    dxf.ctrl = &ctrl;
    dxf.add(90).setInt32(version);
    EXPECT_EQ(back.dxfInFields(&dxf), eMakeMeProxy) << version;
  }
  TestDxfFiler noVersion;
  noVersion.ctrl = &ctrl;
  noVersion.add(70).setInt16(1);
  ZaDbGeoDataImpl geo;
  EXPECT_EQ(geo.dxfInFields(&noVersion), eInvalidGroupCode);
  TestDxfFiler unequal;
  unequal.ctrl = &ctrl;
  unequal.add(90).setInt32(3);
  unequal.add(13).setPoint2d(ZaGePoint2d(1, 1));
  unequal.add(13).setPoint2d(ZaGePoint2d(2, 2));
  unequal.add(14).setPoint2d(ZaGePoint2d(3, 3));
  unequal.add(97).setInt32(0);
  ASSERT_EQ(geo.dxfInFields(&unequal), eOk);
  EXPECT_TRUE(geo.m_meshSourcePoints.empty());
  EXPECT_TRUE(geo.m_meshFaces.empty());
  // An older DWG record whose civil flag is false ends there.
  TestDwgFiler out, in;
  out.ctrl = in.ctrl = &ctrl;
  out.wrInt32(1), out.wrSoftPointerId(ZaDbObjectId()), out.wrInt16(1);
  out.wrPoint3d(ZaGePoint3d(10, 20, 0)), out.wrInt32(6), out.wrPoint3d(ZaGePoint3d(1, 2, 0));
  out.wrPoint3d(ZaGePoint3d()), out.wrVector3d(ZaGeVector3d(0, 0, 1)), out.wrDouble(M_PI / 2);
  out.wrPoint3d(ZaGePoint3d(1, 1, 1)), out.wrString(L"CS"), out.wrString(L""), out.wrDouble(1.0);
  out.wrString(L""), out.wrString(L""), out.wrString(L""), out.wrString(L""), out.wrString(L"");
  out.wrInt32(0), out.wrInt32(0), out.wrBool(false);
  in.bytes = out.bytes;
  ZaDbGeoDataImpl kept;
  kept.m_scaleFactor = 7.0, kept.m_seaLevelElevation = 8.0, kept.m_scaleEstimationMethod = 4;
  ASSERT_EQ(kept.dwgInFields(&in), eOk);
  EXPECT_DOUBLE_EQ(kept.m_scaleFactor, 7.0);
  EXPECT_DOUBLE_EQ(kept.m_seaLevelElevation, 8.0);
  EXPECT_EQ(kept.m_scaleEstimationMethod, 4);
  EXPECT_EQ(kept.m_coordinateSystem, ZaString(L"CS"));
  // North turned clockwise by a quarter turn.
  EXPECT_NEAR(kept.m_northDirectionVector.x, 1.0, 1e-12);
  EXPECT_NEAR(kept.m_northDirectionVector.y, 0.0, 1e-12);
}

}  // namespace zatest_ZaDbGeoDataTest
