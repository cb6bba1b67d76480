/*
 * Forwards curve primitives to another geometry sink and puts one fixed extrusion vector on all of
 * them. Every method hands its arguments to m_pDestGeom unchanged, except that m_pExtrusion takes
 * the place of the extrusion the caller passed, which is why that parameter has no name. The
 * destination is called without a null test, so it must be set before the first primitive arrives.
 * Nothing is stored between calls.
 */
#include "database/gicontext/AddExtrusion.h"

void AddExtrusion::polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                                const ZaGeVector3d*, std::int64_t baseSubEntMarker) {
  // The extrusion sits before the marker here, not last as in the other methods.
  m_pDestGeom->polylineProc(numPoints, vertexList, pNormal, m_pExtrusion, baseSubEntMarker);
}

void AddExtrusion::circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                              const ZaGeVector3d*) {
  m_pDestGeom->circleProc(center, radius, normal, m_pExtrusion);
}

void AddExtrusion::circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                              const ZaGeVector3d*) {
  m_pDestGeom->circleProc(p1, p2, p3, m_pExtrusion);
}

void AddExtrusion::circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                                   ZaGiArcType arcType, const ZaGeVector3d*) {
  m_pDestGeom->circularArcProc(start, point, end, arcType, m_pExtrusion);
}

void AddExtrusion::circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                   const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                                   const ZaGeVector3d*) {
  m_pDestGeom->circularArcProc(center, radius, normal, startVector, sweepAngle, arcType, m_pExtrusion);
}

void AddExtrusion::ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides,
                                ZaGiArcType arcType, const ZaGeVector3d*) {
  m_pDestGeom->ellipArcProc(ellipArc, endPointOverrides, arcType, m_pExtrusion);
}
