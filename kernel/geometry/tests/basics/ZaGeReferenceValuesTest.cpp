// Reference tables of the value types and entity kinds: expected values were
// computed once with numpy and scipy (Rotation.from_rotvec, linalg.inv, det)
// or copied from the list of kind names; nothing here comes from this code.
#include <gtest/gtest.h>

#include <cmath>

#include "GeTestSupport.h"
#include "geometry/basics/ZaGe.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "runtime/text/ZaString.h"

namespace zatest_ZaGeReferenceValuesTest {

// The general affine map of the inverse and determinant rows.
ZaGeMatrix3d generalAffine() {
  const double rows[3][4] = {{2, -1, 0.5, 3}, {1, 3, -2, -1}, {0.5, 2, 4, 2}};
  ZaGeMatrix3d m;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) m.entry[i][j] = rows[i][j];
  return m;
}

void expectRows(const ZaGeMatrix3d& m, const double (&rows)[3][4], double eps) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(m.entry[i][j], rows[i][j], eps) << i << "," << j;
  for (int j = 0; j < 4; ++j) EXPECT_EQ(m.entry[3][j], j == 3 ? 1.0 : 0.0);
}

// Catches a wrong cofactor, sign or translation of the inverse and a
// determinant taken over more than the 3 x 3 block.
TEST(ZaGeReferenceValues, InverseAndDeterminant) {
  const ZaGeMatrix3d m = generalAffine();
  EXPECT_NEAR(m.det(), 37.24999999999999, 1e-12);
  const double inv[3][4] = {
      {0.42953020134228187, 0.1342281879194631, 0.01342281879194631, -1.1812080536912752},
      {-0.1342281879194631, 0.2080536912751678, 0.12080536912751678, 0.36912751677852346},
      {0.013422818791946303, -0.12080536912751677, 0.18791946308724833, -0.5369127516778524}};
  expectRows(m.inverse(), inv, 1e-15);
}

// Catches a mirror in a general plane built with a wrong frame, sign or
// translation (the plane through (1, 2, 3) with normal (1, -2, 2)).
TEST(ZaGeReferenceValues, MirrorInGeneralPlane) {
  const double mirror[3][4] = {
      {0.7777777777777778, 0.4444444444444444, -0.4444444444444444, 0.6666666666666666},
      {0.4444444444444444, 0.11111111111111116, 0.8888888888888888, -1.3333333333333333},
      {-0.4444444444444444, 0.8888888888888888, 0.11111111111111116, 1.3333333333333333}};
  expectRows(ZaGeMatrix3d::mirroring(ZaGePlane(ZaGePoint3d(1, 2, 3), ZaGeVector3d(1, -2, 2))), mirror, 1e-14);
}

// Catches a general-axis rotation turning the wrong way, with a transposed
// cross term, or about the origin instead of its centre.
TEST(ZaGeReferenceValues, RotationAboutPoint) {
  const struct {
    double angle;
    ZaGeVector3d axis;
    ZaGePoint3d centre, point, expected;
  } rows[] = {
      {0.7, {1, -2, 3}, {4, 5, 6}, {1, 1, 1}, {5.325340793289261, 1.5878733067003967, -0.04986472662948849}},
      {2.5, {0, 1, 1}, {-1, 0, 2}, {3, -2, 0.5}, {-3.9929826064641536, 0.1430207496753747, -1.6430207496753737}},
      {-1.2, {1, 1, 1}, {0, 0, 1}, {2, 0, 0}, {1.4753759413062202, -1.4017916363608507, 1.9264156950546307}},
  };
  for (const auto& r : rows)
    expectNear(ZaGeMatrix3d::rotation(r.angle, r.axis, r.centre) * r.point, r.expected, 1e-13);
}

// Catches the arbitrary-axis rule testing the unnormalised normal, using <=
// for the 1/64 threshold, or crossing the reference the wrong way round.
TEST(ZaGeReferenceValues, PlaneToWorldAxes) {
  const struct {
    ZaGeVector3d normal, xAxis, yAxis;
  } rows[] = {
      {{1, 2, 3},
       {-0.8944271909999159, 0.4472135954999579, 0},
       {-0.3585685828003181, -0.7171371656006362, 0.5976143046671968}},
      {{0.01, 0.0156, -1},
       {-0.9999500037496876, 0, -0.009999500037496875},
       {-0.00015596542673855849, 0.999878354366874, 0.01559654267385585}},
      {{0.0156, 0.0157, 2},
       {0.9999695813879943, 0, -0.007799762734826355},
       {-6.122438873730024e-05, 0.9999691920481958, -0.007849280607346186}},
      {{-0.3, 0, 0}, {0, -1, 0}, {0, 0, 1}},
      {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
      {{0.015625, 0, 1}, {0.9998779520346953, 0, -0.015623093000542114}, {0, 1, 0}},
  };
  for (const auto& r : rows) {
    const ZaGeMatrix3d m = ZaGeMatrix3d::planeToWorld(r.normal);
    expectNear(m.getCsXAxis(), r.xAxis, 1e-15);
    expectNear(m.getCsYAxis(), r.yAxis, 1e-15);
    expectNear(m.getCsZAxis(), r.normal.normal(), 1e-15);
  }
}

// Catches transformed extents that miss a corner of a box under a general
// rotation about a point.
TEST(ZaGeReferenceValues, RotatedBoxExtents) {
  ZaGeExtents3d box(ZaGePoint3d(1, 0, -1), ZaGePoint3d(2, 3, 1));
  box.transformBy(ZaGeMatrix3d::rotation(0.6, ZaGeVector3d(1, 1, 0), ZaGePoint3d(0.5, 0, 0)));
  expectNear(box.minPoint(), ZaGePoint3d(0.5570713818438455, -0.3555964256109938, -1.42422939773504), 1e-14);
  expectNear(box.maxPoint(), ZaGePoint3d(2.5302608107013156, 3.2682642330658336, 1.8234919196186141), 1e-14);
}

// Catches any misspelt, shifted or missing kind text; past kind 81 every
// value is "???".
TEST(ZaGeReferenceValues, KindTexts) {
  const wchar_t* const names[] = {
      L"kEntity2d", L"kEntity3d", L"kPointEnt2d", L"kPointEnt3d", L"kPosition2d", L"kPosition3d",
      L"kPointOnCurve2d", L"kPointOnCurve3d", L"kPointOnSurface", L"kBoundedPlane", L"kCircArc2d",
      L"kCircArc3d", L"kConic2d", L"kConic3d", L"kCurve2d", L"kCurve3d", L"kEllipArc2d", L"kEllipArc3d",
      L"kLine2d", L"kLine3d", L"kLinearEnt2d", L"kLinearEnt3d", L"kLineSeg2d", L"kLineSeg3d", L"kPlanarEnt",
      L"kPlane", L"kRay2d", L"kRay3d", L"kSurface", L"kSphere", L"kCylinder", L"kTorus", L"kCone",
      L"kSplineEnt2d", L"kPolyline2d", L"kAugPolyline2d", L"kNurbCurve2d", L"kDSpline2d",
      L"kCubicSplineCurve2d", L"kSplineEnt3d", L"kPolyline3d", L"kAugPolyline3d", L"kNurbCurve3d",
      L"kDSpline3d", L"kCubicSplineCurve3d", L"kTrimmedCrv2d", L"kCompositeCrv2d", L"kCompositeCrv3d",
      L"kExternalSurface", L"kNurbSurface", L"kTrimmedSurface", L"kOffsetSurface", L"kEnvelope2d",
      L"kCurveBoundedSurface", L"kExternalCurve3d", L"kExternalCurve2d", L"kSurfaceCurve2dTo3d",
      L"kSurfaceCurve3dTo2d", L"kExternalBoundedSurface", L"kCurveCurveInt2d", L"kCurveCurveInt3d",
      L"kBoundBlock2d", L"kBoundBlock3d", L"kOffsetCurve2d", L"kOffsetCurve3d", L"kPolynomCurve3d",
      L"kBezierCurve3d", L"kObject", L"kFitData3d", L"kHatch", L"kTrimmedCurve2d", L"kTrimmedCurve3d",
      L"kCurveSampleData", L"kEllipCone", L"kEllipCylinder", L"kIntervalBoundBlock", L"kClipBoundary2d",
      L"kExternalObject", L"kCurveSurfaceInt", L"kSurfaceSurfaceInt", L"kHelix", L"kSpunSurface",
  };
  static_assert(sizeof(names) / sizeof(names[0]) == 82);
  for (int k = 0; k < 82; ++k) EXPECT_STREQ(geToString(ZaGe::EntityId(k)).c_str(), names[k]) << k;
  for (int k : {82, 83, 84, 85, 86, 1000, -1})
    EXPECT_STREQ(geToString(ZaGe::EntityId(k)).c_str(), L"???") << k;
}

}  // namespace zatest_ZaGeReferenceValuesTest
