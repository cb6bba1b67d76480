// Texts of the geometry entity kinds.
#include "geometry/basics/ZaGe.h"

#include "runtime/text/ZaString.h"

namespace {

// Index = kind; kinds past the table have no text.
const wchar_t* const kKindNames[] = {
    L"kEntity2d",
    L"kEntity3d",
    L"kPointEnt2d",
    L"kPointEnt3d",
    L"kPosition2d",
    L"kPosition3d",
    L"kPointOnCurve2d",
    L"kPointOnCurve3d",
    L"kPointOnSurface",
    L"kBoundedPlane",
    L"kCircArc2d",
    L"kCircArc3d",
    L"kConic2d",
    L"kConic3d",
    L"kCurve2d",
    L"kCurve3d",
    L"kEllipArc2d",
    L"kEllipArc3d",
    L"kLine2d",
    L"kLine3d",
    L"kLinearEnt2d",
    L"kLinearEnt3d",
    L"kLineSeg2d",
    L"kLineSeg3d",
    L"kPlanarEnt",
    L"kPlane",
    L"kRay2d",
    L"kRay3d",
    L"kSurface",
    L"kSphere",
    L"kCylinder",
    L"kTorus",
    L"kCone",
    L"kSplineEnt2d",
    L"kPolyline2d",
    L"kAugPolyline2d",
    L"kNurbCurve2d",
    L"kDSpline2d",
    L"kCubicSplineCurve2d",
    L"kSplineEnt3d",
    L"kPolyline3d",
    L"kAugPolyline3d",
    L"kNurbCurve3d",
    L"kDSpline3d",
    L"kCubicSplineCurve3d",
    L"kTrimmedCrv2d",
    L"kCompositeCrv2d",
    L"kCompositeCrv3d",
    L"kExternalSurface",
    L"kNurbSurface",
    L"kTrimmedSurface",
    L"kOffsetSurface",
    L"kEnvelope2d",
    L"kCurveBoundedSurface",
    L"kExternalCurve3d",
    L"kExternalCurve2d",
    L"kSurfaceCurve2dTo3d",
    L"kSurfaceCurve3dTo2d",
    L"kExternalBoundedSurface",
    L"kCurveCurveInt2d",
    L"kCurveCurveInt3d",
    L"kBoundBlock2d",
    L"kBoundBlock3d",
    L"kOffsetCurve2d",
    L"kOffsetCurve3d",
    L"kPolynomCurve3d",
    L"kBezierCurve3d",
    L"kObject",
    L"kFitData3d",
    L"kHatch",
    L"kTrimmedCurve2d",
    L"kTrimmedCurve3d",
    L"kCurveSampleData",
    L"kEllipCone",
    L"kEllipCylinder",
    L"kIntervalBoundBlock",
    L"kClipBoundary2d",
    L"kExternalObject",
    L"kCurveSurfaceInt",
    L"kSurfaceSurfaceInt",
    L"kHelix",
    L"kSpunSurface",
};

constexpr int kNamedKinds = int(sizeof(kKindNames) / sizeof(kKindNames[0]));
static_assert(kNamedKinds == 82);

}  // namespace

ZaString geToString(ZaGe::EntityId kind) {
  const int k = int(kind);
  if (k < 0 || k >= kNamedKinds) return ZaString(L"???");
  return ZaString(kKindNames[k]);
}
