// The geographic data's matrices by coordinate type and units, the
// conversions and coordinate-system changes through the geographic
// module's extension (a stand-in module here) or without it, and the fit
// of one drawing's geographic data onto another's.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/geodata/ZaDbGeoData.h"
#include "database/geodata/ZaDbGeoDataPE.h"
#include "database/geodata/ZaDbObservationMesh.h"
#include "runtime/rx/ZaError.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbGeoDataTransformTest {
using namespace zatest_sysvar_support;

/// A geographic module that maps a drawing unit to 1/1024 degree around
/// (10, 50) and records the notifications it hears.
class TestGeoModule : public ZaStaticRxObject<ZaDbGeoDataPE> {
 public:
  // Mutable because note() is const and still appends here. The tests compare the whole list, so
  // the order and number of notifications count as well as their text.
  mutable std::vector<std::string> heard;
  // Exact inverse of transformToLonLatAlt. The geographic data argument is ignored, so two
  // drawings with different settings share one mapping: lon 10 + 100/1024 gives x = 100 whichever
  // object asks. The fit tests rely on this.
  ZaResult transformFromLonLatAlt(const ZaDbGeoData*, double lon, double lat, double alt, double& x, double& y,
                                  double& z) const override {
    x = (lon - 10.0) * 1024.0, y = (lat - 50.0) * 1024.0, z = alt;
    return eOk;
  }
  // Dividing by 1024, a power of two, adds no rounding of its own, which leaves only the sum with
  // 10 or 50 to round.
  ZaResult transformToLonLatAlt(const ZaDbGeoData*, double x, double y, double z, double& lon, double& lat,
                                double& alt) const override {
    lon = 10.0 + x / 1024.0, lat = 50.0 + y / 1024.0, alt = z;
    return eOk;
  }
  // Refuses the one string "bad" and accepts the empty one, so that clearing a coordinate system
  // passes validation.
  bool validateCs(const ZaString& cs) const override { return cs != ZaString(L"bad"); }
  // Overriding one overload hides the base class's others of the same name, which is why the using
  // declarations below bring them back.
  void geoCoordinateSystemWillChange(ZaDbGeoData*, const ZaString& id) override { note("will", id); }
  void geoCoordinateSystemChanged(ZaDbGeoData*, const ZaString& id) override { note("changed", id); }
  using ZaDbGeoDataPE::geoCoordinateSystemChanged;
  using ZaDbGeoDataPE::geoCoordinateSystemWillChange;

 private:
  // Builds entries such as "will 'GRID-X'". The quotes keep an empty id visible, as in "changed
  // ''".
  void note(const char* what, const ZaString& id) const {
    heard.push_back(std::string(what) + " '" + std::string(static_cast<const char*>(id)) + "'");
  }
};

// Members are constructed after the SysVarRuntime base in declaration order and destroyed in
// reverse. Tests declare this first, so that modules attached later are detached before the
// classes go.
struct GeoRuntime : SysVarRuntime {
  ScopedRxClass<ZaDbGeoData> geoData;
  ScopedRxClass<ZaDbGeoDataPE> geoDataPE;
};

/// The stand-in module attached for the scope.
struct ScopedGeoModule {
  // Held by value: the descriptor is given this object's address, so the module must live as long
  // as the attachment does.
  TestGeoModule module;
  ScopedGeoModule() { ZaDbGeoData::desc()->addX(ZaDbGeoDataPE::desc(), &module); }
  // The destructor body runs before the module member is destroyed, so the descriptor is not left
  // pointing at a dead object.
  ~ScopedGeoModule() { ZaDbGeoData::desc()->delX(ZaDbGeoDataPE::desc()); }
  // A copy would detach the extension a second time when it goes out of scope, while the
  // registered address still belonged to the first object.
  ScopedGeoModule(const ScopedGeoModule&) = delete;
  ScopedGeoModule& operator=(const ScopedGeoModule&) = delete;
};

// The smart pointer takes over the fresh object, so callers have nothing to release themselves.
ZaSmartPtr<ZaDbGeoData> newGeoData() { return ZaSmartPtr<ZaDbGeoData>(new ZaDbGeoData, kZaRxObjAttach); }

// Catches a wrong degree scale for a coordinate type, unit or scale method, a division by zero at
// the pole, and a pair of matrices that do not undo each other.
TEST(ZaDbGeoDataTransform, MatricesByCoordinateType) {
  GeoRuntime rt;
  // Degrees of latitude per metre, 1/111120. Longitude uses the same figure divided by the cosine
  // of the latitude when the type is unknown.
  constexpr double k = 8.999280057595392e-6;
  // One row of inputs for the data object, then the expected diagonal of the matrix to longitude,
  // latitude and altitude: xx and yy in degrees per drawing unit, zz in metres per drawing unit.
  struct Case {
    const char* name;
    std::int16_t type;
    std::int32_t units;
    double latitude;
    std::int32_t method;
    double factor;
    double xx, yy, zz;
  };
  // k times 0.3048. At 60 degrees the cosine is 0.5, so the first case expects twice this for
  // longitude, about 5.486e-6.
  const double feet = 2.742980028362413e-6;
  // At the pole the cosine would be zero, so the expected value takes it at 89.975 degrees, which
  // keeps the scale finite. The two local cases differ in the method alone: 2 applies the factor
  // 2.0 to x and y but not to z, and 3 ignores it. The geographic case is already in degrees, so
  // it gets no scaling and no cosine even at latitude 45.
  const Case cases[] = {
      {"unknown in feet at 60", 0, ZaDb::kUnitsFeet, 60.0, 3, 1.0, feet / std::cos(M_PI / 3.0), feet, 0.3048},
      {"unknown at the pole", 0, ZaDb::kUnitsFeet, 90.0, 3, 1.0, feet / std::cos(89.975 * M_PI / 180.0), feet,
       0.3048},
      {"unknown in a unit of its own", 0, ZaDb::kUnitsUndefined, 0.0, 3, 1.0, k, k, 1.0},
      {"local, user scale", 1, ZaDb::kUnitsMeters, 0.0, 2, 2.0, 2.0 * k, 2.0 * k, 1.0},
      {"local, reference point scale", 1, ZaDb::kUnitsMeters, 0.0, 3, 2.0, k, k, 1.0},
      {"geographic", 3, ZaDb::kUnitsMeters, 45.0, 3, 1.0, 1.0, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZaSmartPtr<ZaDbGeoData> geo = newGeoData();
    // The fields are written directly because the public unit setters also change the matching
    // unit scale. Here the unit code alone is set, and the expected zz of 0.3048 follows from it.
    ZaDbGeoDataImpl& d = *static_cast<ZaDbGeoDataImpl*>(ZaDbSystemInternals::getImpl(geo.get()));
    d.m_coordinateType = c.type;
    d.m_horizontalUnits = c.units;
    d.m_referencePoint = ZaGePoint3d(7.0, c.latitude, 3.0);
    d.m_scaleEstimationMethod = c.method;
    d.m_scaleFactor = c.factor;
    // Direct writes leave the matrices as they were; they have to be derived again before they are
    // read.
    geo->updateTransformationMatrix();
    const ZaGeMatrix3d& m = geo->getMatrixToLLA();
    EXPECT_DOUBLE_EQ(m[0][0], c.xx);
    EXPECT_DOUBLE_EQ(m[1][1], c.yy);
    EXPECT_DOUBLE_EQ(m[2][2], c.zz);
    // The design point keeps its default, so the drawing's origin lands on the reference point and
    // the translation equals it. The altitude 3.0 passes through unscaled even when the units are
    // feet.
    EXPECT_EQ(m.translation(), ZaGeVector3d(7.0, c.latitude, 3.0));
    // The comparison has a tolerance because the product of the two matrices carries rounding.
    EXPECT_TRUE((m * geo->getMatrixFromLLA()).isEqualTo(ZaGeMatrix3d::kIdentity));
  }
  // The value of the Part's own example, in double arithmetic.
  ZaSmartPtr<ZaDbGeoData> geo = newGeoData();
  ZaDbGeoDataImpl& d = *static_cast<ZaDbGeoDataImpl*>(ZaDbSystemInternals::getImpl(geo.get()));
  d.m_horizontalUnits = ZaDb::kUnitsFeet;
  d.m_referencePoint = ZaGePoint3d(0.0, 60.0, 0.0);
  geo->updateTransformationMatrix();
  // The tolerance is absolute and sits about a dozen rounding steps from a value of this size, so
  // this is close to an exact comparison.
  EXPECT_NEAR(geo->getMatrixToLLA()[0][0], 5.485960056724825e-6, 1e-20);
}

// Catches a conversion that claims success with no extension attached, and a refused coordinate
// system stored anyway.
TEST(ZaDbGeoDataTransform, WithoutTheGeographicModule) {
  GeoRuntime rt;
  ZaSmartPtr<ZaDbGeoData> geo = newGeoData();
  ZaGePoint3d out;
  EXPECT_EQ(geo->transformToLonLatAlt(ZaGePoint3d(1, 2, 3), out), eNotImplementedYet);
  EXPECT_EQ(geo->transformFromLonLatAlt(ZaGePoint3d(1, 2, 3), out), eNotImplementedYet);
  // The comparison with the current string comes before the extension is needed, so setting the
  // same value succeeds even here.
  EXPECT_EQ(geo->setCoordinateSystem(ZaString()), eOk);  // the one it has
  EXPECT_EQ(geo->setCoordinateSystem(ZaString(L"UTM84-32N")), eNotImplementedYet);
  EXPECT_TRUE(geo->coordinateSystem().isEmpty());
}

// Catches notifications sent for a change that is a no-op or refused, and a design point lost when
// the coordinate system is cleared.
TEST(ZaDbGeoDataTransform, CoordinateSystemChangesThroughTheModule) {
  GeoRuntime rt;
  ScopedGeoModule module;
  ZaSmartPtr<ZaDbGeoData> geo = newGeoData();
  ZaDbGeoDataImpl& d = *static_cast<ZaDbGeoDataImpl*>(ZaDbSystemInternals::getImpl(geo.get()));
  // Written straight into the field so that the module hears nothing of it and the list starts
  // empty.
  d.m_coordinateSystem = L"<xml/>";
  d.m_designPoint = ZaGePoint3d(5, 6, 7);
  EXPECT_EQ(geo->setCoordinateSystem(ZaString(L"<xml/>")), eOk);
  EXPECT_TRUE(module.module.heard.empty());
  // Validation comes before the "will" notification, so a refused string is silent.
  EXPECT_EQ(geo->setCoordinateSystem(ZaString(L"bad")), eInvalidInput);
  EXPECT_TRUE(module.module.heard.empty());
  ASSERT_EQ(geo->setCoordinateSystem(ZaString()), eOk);
  // "will" carries the new id, empty here. "changed" carries the old system's id, also empty
  // because no coordinate system factory is attached to turn "<xml/>" into one.
  EXPECT_EQ(module.module.heard, (std::vector<std::string>{"will ''", "changed ''"}));
  EXPECT_TRUE(geo->coordinateSystem().isEmpty());
  EXPECT_EQ(geo->designPoint(), ZaGePoint3d(5, 6, 7));

  ZaGePoint3d lla, back;
  ASSERT_EQ(geo->transformToLonLatAlt(ZaGePoint3d(100, 200, 3), lla), eOk);
  EXPECT_NEAR(lla.x, 10.0 + 100.0 / 1024.0, 1e-12);
  EXPECT_NEAR(lla.y, 50.0 + 200.0 / 1024.0, 1e-12);
  ASSERT_EQ(geo->transformFromLonLatAlt(lla, back), eOk);
  EXPECT_TRUE(back.isEqualTo(ZaGePoint3d(100, 200, 3)));
}

// Catches a missing record reported as success, and two identical placements that do not give the
// identity.
TEST(ZaDbGeoDataTransform, OneDrawingFittedOntoAnother) {
  GeoRuntime rt;
  ScopedGeoModule module;
  ZaSmartPtr<ZaDbDatabase> host = rt.host.createDatabase(true, ZaDb::kMetric);
  ZaSmartPtr<ZaDbDatabase> attached = rt.host.createDatabase(true, ZaDb::kMetric);
  ZaGePoint3d at;
  // Started at values unlike the expected 0.0 and 1.0, so the checks at the end pass only if the
  // call writes both.
  double rotation = 1.0, scale = 0.0;
  EXPECT_EQ(zadbGetGeoDataTransform(host.get(), attached.get(), at, rotation, scale), eKeyNotFound);
  // The angle runs clockwise from the Y axis: 0 gives north (0, 1) and a quarter turn gives (1,
  // 0). The ASSERT macros in here leave the lambda and not the test, which would go on to the fit.
  auto post = [](ZaDbDatabase* db, const ZaGePoint3d& design, double north) {
    ZaSmartPtr<ZaDbGeoData> geo = newGeoData();
    // Has to come before postToDb, which is given no database of its own: the model space id tells
    // which drawing the object belongs to.
    ASSERT_EQ(geo->setBlockTableRecordId(db->getModelSpaceId()), eOk);
    geo->setDesignPoint(design);
    geo->setNorthDirectionVector(ZaGeVector2d(std::sin(north), std::cos(north)));
    ZaDbObjectId id;
    ASSERT_EQ(geo->postToDb(id), eOk);
  };
  post(host.get(), ZaGePoint3d(100, 50, 0), 0.0);
  post(attached.get(), ZaGePoint3d(100, 50, 0), 0.0);
  ASSERT_EQ(zadbGetGeoDataTransform(host.get(), attached.get(), at, rotation, scale), eOk);
  EXPECT_TRUE(at.isEqualTo(ZaGePoint3d::kOrigin));
  EXPECT_EQ(rotation, 0.0);
  EXPECT_EQ(scale, 1.0);
}

// Catches a fit that turns about the wrong point or in the wrong direction.
TEST(ZaDbGeoDataTransform, FitTurnsAboutTheAttachedDesignPoint) {
  GeoRuntime rt;
  ScopedGeoModule module;
  ZaSmartPtr<ZaDbDatabase> host = rt.host.createDatabase(true, ZaDb::kMetric);
  ZaSmartPtr<ZaDbDatabase> attached = rt.host.createDatabase(true, ZaDb::kMetric);
  // The tuples hold raw pointers; the smart pointers above keep both databases alive through the
  // loop and the fit.
  for (auto [db, design, north] : {std::tuple{host.get(), ZaGePoint3d(0, 0, 0), 0.0},
                                   std::tuple{attached.get(), ZaGePoint3d(10, 0, 0), M_PI / 2.0}}) {
    ZaSmartPtr<ZaDbGeoData> geo = newGeoData();
    ASSERT_EQ(geo->setBlockTableRecordId(db->getModelSpaceId()), eOk);
    geo->setDesignPoint(design);
    geo->setNorthDirectionVector(ZaGeVector2d(std::sin(north), std::cos(north)));
    ZaDbObjectId id;
    ASSERT_EQ(geo->postToDb(id), eOk);
  }
  ZaGePoint3d at;
  double rotation = 0.0, scale = 0.0;
  ASSERT_EQ(zadbGetGeoDataTransform(host.get(), attached.get(), at, rotation, scale), eOk);
  // The attached design point lies at host (10, 0); its origin is 10 to
  // the left of it, turned a quarter turn about it: (10, -10).
  EXPECT_NEAR(rotation, M_PI / 2.0, 1e-12);
  // The shared module mapping sends attached (10, 0) to longitude 10 + 10/1024 and back to host
  // (10, 0). The offset from there to the attached origin, (-10, 0), becomes (0, -10) after a
  // quarter turn counterclockwise, and the sum is (10, -10).
  EXPECT_TRUE(at.isEqualTo(ZaGePoint3d(10, -10, 0)));
}

}  // namespace zatest_ZaDbGeoDataTransformTest

namespace zatest_ZaDbObservationMeshTest {
using zatest_ZaDbGeoDataTransformTest::GeoRuntime;

// Catches a squared radius returned as a plain one, a division by zero for points on a line, and
// weights applied to the wrong corner.
TEST(ZaDbObservationMesh, CircumcircleAndTwinTriangles) {
  ZaGePoint2d centre;
  double r2 = -1.0;
  calculatePoint({0, 0}, {4, 0}, {0, 2}, centre, r2);
  // The right angle is at the origin, so the centre is the middle of the longest side, from (4, 0)
  // to (0, 2). The squared radius is 2*2 + 1*1 = 5.
  EXPECT_EQ(centre, ZaGePoint2d(2, 1));
  EXPECT_DOUBLE_EQ(r2, 5.0);
  calculatePoint({1, 1}, {2, 2}, {3, 3}, centre, r2);  // on a line
  // Points on a line have no circumcircle; the result is then the first point with a zero radius,
  // not an error.
  EXPECT_EQ(centre, ZaGePoint2d(1, 1));
  EXPECT_EQ(r2, 0.0);
  ZaGePoint2d q;
  // u = 0.25, v = 0.5 in the unit triangle; the twin doubled and moved.
  projectPointOnFace({0, 0}, {1, 0}, {0, 1}, {10, 10}, {12, 10}, {10, 12}, {0.25, 0.5}, q);
  // The second triangle's sides are 2 long: 10 + 0.25 * 2 = 10.5 and 10 + 0.5 * 2 = 11.
  EXPECT_EQ(q, ZaGePoint2d(10.5, 11));
}

// Catches a conversion that looks in one face only, a result written for a point outside the mesh,
// and a face index past the points going unnoticed.
TEST(ZaDbObservationMesh, ConvertsInsideItsTrianglesBothWays) {
  GeoRuntime rt;
  ZaSmartPtr<ZaDbGeoData> geo(new ZaDbGeoData, kZaRxObjAttach);
  // A square of 100 units onto a degree square at (15, 47), as two faces.
  const ZaGePoint2d src[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  // Same corner order as src, since points are paired by index. The faces added below split the
  // square along the diagonal from corner 0 to corner 2.
  const ZaGePoint2d dst[4] = {{15, 47}, {16, 47}, {16, 48}, {15, 48}};
  ZaArray<ZaGePoint2d> s, d;
  for (int i = 0; i < 4; ++i) s.append(src[i]), d.append(dst[i]);
  ASSERT_EQ(geo->setMeshPointMaps(s, d), eOk);
  ASSERT_EQ(geo->addMeshFace(0, 0, 1, 2), eOk);
  ASSERT_EQ(geo->addMeshFace(1, 2, 3, 0), eOk);
  ZaGePoint2d q(-1, -1);
  EXPECT_EQ(geo->meshTransformToLLA({25, 50}, q), eInvalidInput);  // not derived yet
  geo->updateTransformationMatrix();
  // (25, 50) lies above the diagonal, in the second face: 15 + 25/100 and 47 + 50/100. The point
  // converted back below lies under it, in the first face, so both triangles get used.
  ASSERT_EQ(geo->meshTransformToLLA({25, 50}, q), eOk);
  EXPECT_NEAR(q.x, 15.25, 1e-12);
  EXPECT_NEAR(q.y, 47.5, 1e-12);
  ASSERT_EQ(geo->meshTransformFromLLA({15.75, 47.25}, q), eOk);
  EXPECT_NEAR(q.x, 75.0, 1e-9);
  EXPECT_NEAR(q.y, 25.0, 1e-9);
  q = ZaGePoint2d(-1, -1);
  // There is no extrapolation beyond the mesh: the call fails and leaves q at the value set just
  // before.
  EXPECT_EQ(geo->meshTransformToLLA({150, 50}, q), eInvalidInput);
  EXPECT_EQ(q, ZaGePoint2d(-1, -1));

  // A filed face naming a point the mesh does not have.
  ASSERT_EQ(geo->addMeshFace(2, 0, 1, 7), eOk);
  // addMeshFace accepts index 7 although the points run from 0 to 3; the index is checked when the
  // triangles are derived, and that reports it by throwing.
  EXPECT_THROW(geo->updateTransformationMatrix(), ZaError);
}
}  // namespace zatest_ZaDbObservationMeshTest

namespace zatest_ZaDbGeoCoordinateSystemTest {
using zatest_ZaDbGeoDataTransformTest::GeoRuntime;
using zatest_ZaDbGeoDataTransformTest::ScopedGeoModule;

// Adds the coordinate system classes and their extension classes, which TestFactories needs in
// place before it attaches to their descriptors.
struct CsRuntime : GeoRuntime {
  ScopedRxClass<ZaDbGeoCoordinateSystemCategory> category;
  ScopedRxClass<ZaDbGeoCoordinateSystem> cs;
  ScopedRxClass<ZaDbGeoVerticalCoordinateSystem> vcs;
  ScopedRxClass<ZaDbGeoCompoundCoordinateSystem> ccs;
  ScopedRxClass<ZaDbGeoCoordinateSystemTransformer> transformer;
  ScopedRxClass<ZaDbGeoCoordinateSystemPE> csPE;
  ScopedRxClass<ZaDbGeoCompoundCoordinateSystemPE> ccsPE;
  ScopedRxClass<ZaDbGeoCoordinateSystemTransformerPE> transformerPE;
};

/// A grid system "GRID-X" of metres, 1000 units per degree about (11, 51).
class TestSystem : public ZaDbGeoCoordinateSystem {
 public:
  // Assignment binds tighter than the comma, so this stores the id and then returns eOk. The
  // getters below use the same form.
  ZaResult getId(ZaString& id) const override { return id = L"GRID-X", eOk; }
  ZaResult getEpsgCode(int& code) const override { return code = 0, eOk; }
  ZaResult getType(Type& type) const override { return type = kTypeProjected, eOk; }
  ZaResult getDescription(ZaString&) const override { return eOk; }
  ZaResult getSource(ZaString&) const override { return eOk; }
  ZaResult getUnit(ZaDb::UnitsValue& units) const override { return units = ZaDb::kUnitsMeters, eOk; }
  ZaResult getUnit(Unit& unit) const override { return unit = kUnitMeter, eOk; }
  ZaResult getUnit(ZaString& name) const override { return name = L"Meter", eOk; }
  ZaResult getUnitScale(double& scale) const override { return scale = 1.0, eOk; }
  ZaResult getProjectionCode(ProjectionCode& code) const override { return code = kProjectionCodeUtm, eOk; }
  ZaResult getProjectionParameters(ZaArray<ZaDbGeoProjectionParameter>&, bool) const override { return eOk; }
  ZaResult getDatum(ZaDbGeoDatum&) const override { return eNotApplicable; }
  ZaResult getDatumId(ZaString&) const override { return eNotApplicable; }
  ZaResult getEllipsoid(ZaDbGeoEllipsoid&) const override { return eNotApplicable; }
  ZaResult getOffset(ZaGeVector2d& offset) const override { return offset = ZaGeVector2d(), eOk; }
  // Centred on (0, 0), matching the geodetic extents centred on (11, 51): one degree either side
  // is 1000 units. Change one and the other must follow, along with TestTransformer.
  ZaResult getCartesianExtents(ZaGeExtents2d& e) const override {
    return e = ZaGeExtents2d(ZaGePoint2d(-1000, -1000), ZaGePoint2d(1000, 1000)), eOk;
  }
  ZaResult getGeodeticExtents(ZaGeExtents2d& e) const override {
    return e = ZaGeExtents2d(ZaGePoint2d(10, 50), ZaGePoint2d(12, 52)), eOk;
  }
  // The same text as TestCompound returns, so the stored definition is the same whichever of the
  // two objects supplies it.
  ZaResult getXmlRepresentation(ZaString& xml) const override { return xml = L"<grid-x/>", eOk; }
  ZaResult getWktRepresentation(ZaString&) const override { return eNotApplicable; }
  ZaResult getStatus(StatusType& status) const override { return status = kStatusUnprotected, eOk; }
};

class TestCompound : public ZaDbGeoCompoundCoordinateSystem {
 public:
  ZaResult getGeodeticCoordinateSystem(ZaSmartPtr<ZaDbGeoCoordinateSystem>& cs) const override {
    cs = ZaRxObjectImpl<TestSystem, ZaDbGeoCoordinateSystem>::createObject();
    return eOk;
  }
  // Leaves the pointer alone: a horizontal system without a vertical one is a valid answer that
  // the caller has to cope with.
  ZaResult getVerticalCoordinateSystem(ZaSmartPtr<ZaDbGeoVerticalCoordinateSystem>&) const override {
    return eNotApplicable;
  }
  ZaResult getXmlRepresentation(ZaString& xml) const override { return xml = L"<grid-x/>", eOk; }
  ZaResult getWktRepresentation(ZaString&) const override { return eNotApplicable; }
};

class TestTransformer : public ZaDbGeoCoordinateSystemTransformer {
 public:
  // Picks the direction for the ids and for transformPoint alike, so the two cannot disagree.
  bool toGrid = true;
  ZaResult getSourceCoordinateSystemId(ZaString& id) const override { return id = toGrid ? L"LL84" : L"GRID-X", eOk; }
  ZaResult getTargetCoordinateSystemId(ZaString& id) const override { return id = toGrid ? L"GRID-X" : L"LL84", eOk; }
  // To the grid, (11.5, 50.75) becomes (500, -250); the other branch undoes it. Altitude passes
  // through.
  ZaResult transformPoint(const ZaGePoint3d& in, ZaGePoint3d& out) const override {
    out = toGrid ? ZaGePoint3d((in.x - 11) * 1000, (in.y - 51) * 1000, in.z)
                 : ZaGePoint3d(in.x / 1000 + 11, in.y / 1000 + 51, in.z);
    return eOk;
  }
  ZaResult transformPoints(const ZaArray<ZaGePoint3d>&, ZaArray<ZaGePoint3d>&) const override { return eOk; }
};

/// Every system the module knows is GRID-X, whatever it is asked for; an
/// empty string names none.
class TestFactories {
 public:
  struct Cs : ZaStaticRxObject<ZaDbGeoCoordinateSystemPE> {
    ZaResult create(const ZaString&, ZaSmartPtr<ZaDbGeoCoordinateSystem>& cs) const override {
      cs = ZaRxObjectImpl<TestSystem, ZaDbGeoCoordinateSystem>::createObject();
      return eOk;
    }
    ZaResult createAll(const ZaGePoint3d&, ZaArray<ZaSmartPtr<ZaDbGeoCoordinateSystem>>&) const override { return eOk; }
    ZaResult createAll(ZaArray<ZaSmartPtr<ZaDbGeoCoordinateSystem>>&,
                       const ZaDbGeoCoordinateSystemCategory*) const override {
      return eOk;
    }
  } cs;
  struct Ccs : ZaStaticRxObject<ZaDbGeoCompoundCoordinateSystemPE> {
    ZaResult create(const ZaString& s, ZaSmartPtr<ZaDbGeoCompoundCoordinateSystem>& ccs) const override {
      // Refusing the empty string is what lets a cleared coordinate system end up with no
      // transformer.
      if (s.isEmpty()) return eInvalidInput;
      ccs = ZaRxObjectImpl<TestCompound, ZaDbGeoCompoundCoordinateSystem>::createObject();
      return eOk;
    }
    ZaResult verify(const ZaString&, const ZaString&) const override { return eOk; }
  } ccs;
  struct Transformers : ZaStaticRxObject<ZaDbGeoCoordinateSystemTransformerPE> {
    ZaResult transformPoint(const ZaString& from, const ZaString& to, const ZaGePoint3d& in,
                            ZaGePoint3d& out) const override {
      // Goes through create so that single points and transformer objects choose the direction in
      // the same way.
      ZaSmartPtr<ZaDbGeoCoordinateSystemTransformer> t;
      create(from, to, t);
      return t->transformPoint(in, out);
    }
    ZaResult transformPoints(const ZaString&, const ZaString&, const ZaArray<ZaGePoint3d>&,
                             ZaArray<ZaGePoint3d>&) const override {
      return eOk;
    }
    ZaResult create(const ZaString& from, const ZaString&,
                    ZaSmartPtr<ZaDbGeoCoordinateSystemTransformer>& t) const override {
      ZaSmartPtr<TestTransformer> made = ZaRxObjectImpl<TestTransformer>::createObject();
      // Only the source decides: "LL84" means towards the grid, and anything else, the id "GRID-X"
      // or the XML text alike, means back to degrees. It is set while the pointer still has the
      // concrete type, as the base class has no such member.
      made->toGrid = from == ZaString(L"LL84");
      t = made;
      return eOk;
    }
  } transformers;
  // The descriptors receive addresses of the members, so this object must outlive their use; the
  // destructor detaches them before the members go.
  TestFactories() {
    ZaDbGeoCoordinateSystem::desc()->addX(ZaDbGeoCoordinateSystemPE::desc(), &cs);
    ZaDbGeoCompoundCoordinateSystem::desc()->addX(ZaDbGeoCompoundCoordinateSystemPE::desc(), &ccs);
    ZaDbGeoCoordinateSystemTransformer::desc()->addX(ZaDbGeoCoordinateSystemTransformerPE::desc(), &transformers);
  }
  ~TestFactories() {
    ZaDbGeoCoordinateSystem::desc()->delX(ZaDbGeoCoordinateSystemPE::desc());
    ZaDbGeoCompoundCoordinateSystem::desc()->delX(ZaDbGeoCompoundCoordinateSystemPE::desc());
    ZaDbGeoCoordinateSystemTransformer::desc()->delX(ZaDbGeoCoordinateSystemTransformerPE::desc());
  }
  TestFactories(const TestFactories&) = delete;
  TestFactories& operator=(const TestFactories&) = delete;
};

// Catches a missing factory reported as success, and output arguments changed by a call that
// failed.
TEST(ZaDbGeoCoordinateSystem, FactoriesWithoutTheModule) {
  CsRuntime rt;
  ZaSmartPtr<ZaDbGeoCoordinateSystem> cs;
  EXPECT_EQ(ZaDbGeoCoordinateSystem::create(ZaString(L"LL84"), cs), eNullPtr);
  EXPECT_TRUE(cs.isNull());
  ZaGePoint3d out(1, 2, 3);
  EXPECT_EQ(ZaDbGeoCoordinateSystemTransformer::transformPoint(ZaString(L"LL84"), ZaString(L"UTM84-32N"),
                                                               ZaGePoint3d(7, 8, 9), out),
            eNullPtr);
  EXPECT_EQ(out, ZaGePoint3d(1, 2, 3));
  ZaArray<ZaSmartPtr<ZaDbGeoCoordinateSystemCategory>> categories;
  categories.append(ZaSmartPtr<ZaDbGeoCoordinateSystemCategory>());
  EXPECT_EQ(ZaDbGeoCoordinateSystemCategory::createAll(categories), eNullPtr);
  EXPECT_EQ(categories.length(), 1u);  // left as it was
}

// Catches a newly chosen system that leaves the drawing unplaced, the wrong id in a notification,
// and a transformer that survives after the system is cleared.
TEST(ZaDbGeoCoordinateSystem, ChoosingASystemPlacesTheDrawing) {
  CsRuntime rt;
  ScopedGeoModule module;
  TestFactories factories;
  ZaSmartPtr<ZaDbGeoData> geo(new ZaDbGeoData, kZaRxObjAttach);
  ASSERT_EQ(geo->setCoordinateSystem(ZaString(L"GRID-X")), eOk);
  EXPECT_EQ(module.module.heard, (std::vector<std::string>{"will 'GRID-X'", "changed ''"}));
  // What is stored is the system's XML definition, not the id that was asked for.
  EXPECT_EQ(geo->coordinateSystem(), ZaString(L"<grid-x/>"));
  EXPECT_EQ(geo->coordinateType(), ZaDbGeoData::kCoordTypeGrid);
  // The middle of the geodetic extents, 10 to 12 and 50 to 52. The design point is the same place
  // on the grid: (11 - 11) * 1000 and (51 - 51) * 1000.
  EXPECT_TRUE(geo->referencePoint().isEqualTo(ZaGePoint3d(11, 51, 0)));
  EXPECT_TRUE(geo->designPoint().isEqualTo(ZaGePoint3d(0, 0, 0)));
  EXPECT_TRUE(geo->upDirection().isEqualTo(ZaGeVector3d(0, 0, 1)));
  EXPECT_TRUE(geo->northDirectionVector().isEqualTo(ZaGeVector2d(0, 1)));
  EXPECT_EQ(geo->horizontalUnits(), ZaDb::kUnitsMeters);
  EXPECT_EQ(geo->verticalUnits(), ZaDb::kUnitsMeters);
  // Choosing the system also derives the matrices, with no separate update call. The latitude term
  // is the degrees per metre of the matrix test.
  EXPECT_DOUBLE_EQ(geo->getMatrixToLLA()[1][1], 8.999280057595392e-6);
  ZaSmartPtr<ZaDbGeoCoordinateSystemTransformer> toLLA;
  ASSERT_EQ(geo->getSimpleTransformerToLLA(toLLA), eOk);
  ZaGePoint3d lla;
  ASSERT_EQ(toLLA->transformPoint(ZaGePoint3d(500, -250, 0), lla), eOk);
  EXPECT_TRUE(lla.isEqualTo(ZaGePoint3d(11.5, 50.75, 0)));

  // Back to none: the old system's id in the changed notification.
  module.module.heard.clear();
  ASSERT_EQ(geo->setCoordinateSystem(ZaString()), eOk);
  // The old definition is held as XML, so its id has to come from the system that the factory
  // builds.
  EXPECT_EQ(module.module.heard, (std::vector<std::string>{"will ''", "changed 'GRID-X'"}));
  // Clearing the system does not reset the coordinate type.
  EXPECT_EQ(geo->coordinateType(), ZaDbGeoData::kCoordTypeGrid);
  geo->updateTransformationMatrix();
  EXPECT_EQ(geo->getSimpleTransformerToLLA(toLLA), eNullPtr);
}
}  // namespace zatest_ZaDbGeoCoordinateSystemTest
