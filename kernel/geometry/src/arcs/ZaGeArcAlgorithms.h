// Closed-form meeting points of circular and elliptical arcs with lines and
// planes, shared by the two arc classes.
#pragma once

#include "geometry/arcs/ZaGeEllipImpl.h"

class ZaGeLinearEnt3d;
class ZaGePlanarEnt;

using ZaGeEllipImpl3d = EllipImpl<ZaGeEllip3dTraits>;

/// A plane as a point and a unit normal.
struct ZaGeArcPlane {
  ZaGePoint3d origin;
  ZaGeVector3d normal;
  explicit ZaGeArcPlane(const ZaGePlanarEnt& plane);
  double signedDistance(const ZaGePoint3d& p) const { return (p - origin).dotProduct(normal); }
  ZaGePoint3d foot(const ZaGePoint3d& p) const { return p - normal * signedDistance(p); }
};

/// Points of the whole ellipse (axes taken as perpendicular) that the line
/// may meet: the crossing with the arc's plane for a line along the
/// normal, else the crossings of the line's projection with the ellipse
/// (a tangent point alone when the line touches it). Returns their number.
int arcLineCandidates(const ZaGeEllipImpl3d& arc, const ZaGePoint3d& linePoint, const ZaGeVector3d& lineDir,
                      ZaGePoint3d (&points)[2], const ZaGeTol& tol);

/// Points of the whole ellipse on the plane: 0, 1 (touching) or 2; none for
/// a parallel plane.
int arcPlaneCandidates(const ZaGeEllipImpl3d& arc, const ZaGeArcPlane& plane, ZaGePoint3d (&points)[2]);

/// Keeps the candidates that lie on the arc (its isOn) and, when given, on
/// the line; writes them to p1, p2. Returns their number.
int keepOnCurves(const ZaGeEllipImpl3d& arc, const ZaGeLinearEnt3d* line, const ZaGePoint3d (&points)[2],
                 int count, ZaGePoint3d& p1, ZaGePoint3d& p2, const ZaGeTol& tol);

/// The arc's end nearer to the plane (`preferEnd` decides a tie) and its
/// foot on the plane.
ZaGePoint3d nearerEnd(const ZaGeEllipImpl3d& arc, const ZaGeArcPlane& plane, bool preferEnd,
                      ZaGePoint3d& pointOnPlane);
