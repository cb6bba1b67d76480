// Texts that drawing files store for the curve entities, in the form real
// files carry them: run-time class names (also the DXF subclass markers)
// and DXF names. Every such literal of this library is kept here.
#pragma once

namespace ZaDbEntLiterals {
inline constexpr const wchar_t* kCurveClassName = L"AcDbCurve";
inline constexpr const wchar_t* kCurvePEClassName = L"ZaDbCurvePE";
inline constexpr const wchar_t* kLineClassName = L"AcDbLine";
inline constexpr const wchar_t* kLineDxfName = L"LINE";
inline constexpr const wchar_t* kCircleClassName = L"AcDbCircle";
inline constexpr const wchar_t* kCircleDxfName = L"CIRCLE";
inline constexpr const wchar_t* kArcClassName = L"AcDbArc";
inline constexpr const wchar_t* kArcDxfName = L"ARC";
inline constexpr const wchar_t* kEllipseClassName = L"AcDbEllipse";
inline constexpr const wchar_t* kEllipseDxfName = L"ELLIPSE";
inline constexpr const wchar_t* kFaceClassName = L"AcDbFace";
inline constexpr const wchar_t* kFaceDxfName = L"3DFACE";
inline constexpr const wchar_t* kTraceClassName = L"AcDbTrace";
inline constexpr const wchar_t* kTraceDxfName = L"TRACE";
inline constexpr const wchar_t* kSolidClassName = L"AcDbSolid";
inline constexpr const wchar_t* kSolidDxfName = L"SOLID";
/// Names of dimension blocks begin with this (case-sensitive).
inline constexpr const wchar_t* kDimBlockPrefix = L"*D";
/// The standard continuous linetype.
inline constexpr const wchar_t* kLinetypeContinuous = L"Continuous";
/// Class flags every built-in entity of this library registers with.
inline constexpr unsigned kCustomFlags = 387;
}  // namespace ZaDbEntLiterals

namespace ZaDbEntLiterals {
inline constexpr const wchar_t* kPolylineClassName = L"AcDbPolyline";
inline constexpr const wchar_t* kPolylineDxfName = L"LWPOLYLINE";
}  // namespace ZaDbEntLiterals

namespace ZaDbEntLiterals {
inline constexpr const wchar_t* kVertexClassName = L"AcDbVertex";
inline constexpr const wchar_t* k2dVertexClassName = L"AcDb2dVertex";
inline constexpr const wchar_t* k2dVertexDxfName = L"VERTEX";
inline constexpr const wchar_t* k2dPolylineClassName = L"AcDb2dPolyline";
inline constexpr const wchar_t* k2dPolylineDxfName = L"POLYLINE";
}  // namespace ZaDbEntLiterals

namespace ZaDbEntLiterals {
inline constexpr const wchar_t* kSplineClassName = L"AcDbSpline";
inline constexpr const wchar_t* kSplineDxfName = L"SPLINE";
inline constexpr const wchar_t* kSplineXDataApp = L"ACAD_SPLINE_DATA";
inline constexpr const wchar_t* kSplineXDataApp2 = L"ACAD_SPLINE_DATA2";
}  // namespace ZaDbEntLiterals

namespace ZaDbEntLiterals {
inline constexpr const wchar_t* kPointClassName = L"AcDbPoint";
inline constexpr const wchar_t* kPointDxfName = L"POINT";
inline constexpr const wchar_t* kJoinEntityPEClassName = L"ZaDbJoinEntityPE";
}  // namespace ZaDbEntLiterals

namespace ZaDbEntLiterals {
inline constexpr const wchar_t* kRayClassName = L"AcDbRay";
inline constexpr const wchar_t* kRayDxfName = L"RAY";
inline constexpr const wchar_t* kXlineClassName = L"AcDbXline";
inline constexpr const wchar_t* kXlineDxfName = L"XLINE";
}  // namespace ZaDbEntLiterals

namespace ZaDbEntLiterals {
inline constexpr const wchar_t* k3dVertexClassName = L"AcDb3dPolylineVertex";
inline constexpr const wchar_t* k3dPolylineClassName = L"AcDb3dPolyline";
}  // namespace ZaDbEntLiterals

namespace ZaDbEntLiterals {
inline constexpr const wchar_t* kPolyFaceMeshVertexClassName = L"AcDbPolyFaceMeshVertex";
inline constexpr const wchar_t* kFaceRecordClassName = L"AcDbFaceRecord";
inline constexpr const wchar_t* kPolyFaceMeshClassName = L"AcDbPolyFaceMesh";
}  // namespace ZaDbEntLiterals

namespace ZaDbEntLiterals {
inline constexpr const wchar_t* kPolygonMeshVertexClassName = L"AcDbPolygonMeshVertex";
inline constexpr const wchar_t* kPolygonMeshClassName = L"AcDbPolygonMesh";
}  // namespace ZaDbEntLiterals

namespace ZaDbEntLiterals {
inline constexpr const wchar_t* kHelixClassName = L"AcDbHelix";
inline constexpr const wchar_t* kHelixDxfName = L"HELIX";
inline constexpr const wchar_t* kHelixAppName = L"ObjectDBX Classes";
}  // namespace ZaDbEntLiterals
