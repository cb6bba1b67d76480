// Enumerations shared by the whole geometry library, and the text of each
// entity kind.
#pragma once

class ZaString;

/// Namespace of the geometry library's shared enumerations.
namespace ZaGe {

/// Condition codes that operations with an ErrorCondition output report
/// instead of calling the error hook. Curve and surface classes add more
/// (the arcs' 465 for an unbounded range), so every int value is valid.
enum ErrorCondition : int {
  kConditionOk = 0,
  kZeroLengthThis = 1,
  kZeroLengthArg1 = 2,
  kZeroLengthArg2 = 3,
  kArgsPerpendicular = 4,
  kNonPlanarInput = 12,
  kDegenerateResult = 13,
  kCoincidentInput = 14
};

/// The kind of a geometry entity, as its implementation object reports it
/// through `type`. Values 82 to 85 have no text of their own.
enum EntityId : int {
  kEntity2d = 0,
  kEntity3d = 1,
  kPointEnt2d = 2,
  kPointEnt3d = 3,
  kPosition2d = 4,
  kPosition3d = 5,
  kPointOnCurve2d = 6,
  kPointOnCurve3d = 7,
  kPointOnSurface = 8,
  kBoundedPlane = 9,
  kCircArc2d = 10,
  kCircArc3d = 11,
  kConic2d = 12,
  kConic3d = 13,
  kCurve2d = 14,
  kCurve3d = 15,
  kEllipArc2d = 16,
  kEllipArc3d = 17,
  kLine2d = 18,
  kLine3d = 19,
  kLinearEnt2d = 20,
  kLinearEnt3d = 21,
  kLineSeg2d = 22,
  kLineSeg3d = 23,
  kPlanarEnt = 24,
  kPlane = 25,
  kRay2d = 26,
  kRay3d = 27,
  kSurface = 28,
  kSphere = 29,
  kCylinder = 30,
  kTorus = 31,
  kCone = 32,
  kSplineEnt2d = 33,
  kPolyline2d = 34,
  kAugPolyline2d = 35,
  kNurbCurve2d = 36,
  kDSpline2d = 37,
  kCubicSplineCurve2d = 38,
  kSplineEnt3d = 39,
  kPolyline3d = 40,
  kAugPolyline3d = 41,
  kNurbCurve3d = 42,
  kDSpline3d = 43,
  kCubicSplineCurve3d = 44,
  kTrimmedCrv2d = 45,
  kCompositeCrv2d = 46,
  kCompositeCrv3d = 47,
  kExternalSurface = 48,
  kNurbSurface = 49,
  kTrimmedSurface = 50,
  kOffsetSurface = 51,
  kEnvelope2d = 52,
  kCurveBoundedSurface = 53,
  kExternalCurve3d = 54,
  kExternalCurve2d = 55,
  kSurfaceCurve2dTo3d = 56,
  kSurfaceCurve3dTo2d = 57,
  kExternalBoundedSurface = 58,
  kCurveCurveInt2d = 59,
  kCurveCurveInt3d = 60,
  kBoundBlock2d = 61,
  kBoundBlock3d = 62,
  kOffsetCurve2d = 63,
  kOffsetCurve3d = 64,
  kPolynomCurve3d = 65,
  kBezierCurve3d = 66,
  kObject = 67,
  kFitData3d = 68,
  kHatch = 69,
  kTrimmedCurve2d = 70,
  kTrimmedCurve3d = 71,
  kCurveSampleData = 72,
  kEllipCone = 73,
  kEllipCylinder = 74,
  kIntervalBoundBlock = 75,
  kClipBoundary2d = 76,
  kExternalObject = 77,
  kCurveSurfaceInt = 78,
  kSurfaceSurfaceInt = 79,
  kHelix = 80,
  kSpunSurface = 81,
  kSegmentChain2d = 82,
  kRevolvedSurface = 83,
  kRuled = 84,
  kEdgeCurve = 85
};

/// Extension of offset curves across the gaps between neighbouring pieces.
enum OffsetCrvExtType { kFillet = 0, kChamfer = 1, kExtend = 2 };

/// Property bits of a surface in one parameter direction: exactly one of
/// open or closed (closed possibly periodic), optionally rational, and
/// exactly one of the four pole bits. The analysis utilities spell the same
/// bits kSurf...
enum NurbSurfaceProperties : int {
  kPropOpen = 0x01,
  kPropClosed = 0x02,
  kPropPeriodic = 0x04,
  kPropRational = 0x08,
  kPropNoPoles = 0x10,
  kPropPoleAtMin = 0x20,
  kPropPoleAtMax = 0x40,
  kPropPoleAtBoth = 0x80,
  kSurfOpen = kPropOpen,
  kSurfClosed = kPropClosed,
  kSurfPeriodic = kPropPeriodic,
  kSurfRational = kPropRational,
  kSurfNoPoles = kPropNoPoles,
  kSurfPoleAtMin = kPropPoleAtMin,
  kSurfPoleAtMax = kPropPoleAtMax,
  kSurfPoleAtBoth = kPropPoleAtBoth
};

}  // namespace ZaGe

/// The name of `kind`, spelled like its enumerator ("kPlane" for 25), for
/// kinds 0 to 81; "???" for any other value. Never fails.
ZaString geToString(ZaGe::EntityId kind);

