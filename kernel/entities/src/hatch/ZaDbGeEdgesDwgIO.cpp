// DWG records of hatch edge curves.
#include "entities/hatch/ZaDbGeEdgesDwgIO.h"

#include "database/filing/ZaDbDwgFiler.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"

// Moves line segments, circular arcs and elliptical arcs between geometry objects and a DWG filer.
// The values carry no tags, so each reader must take them in the order and type its writer puts
// them; a change to one side needs the same change on the other.
void ZaDbGeEdgesDwgIO::inFields(ZaDbDwgFiler* filer, ZaGeLineSeg2d& segment) {
  const ZaGePoint2d start = filer->rdPoint2d();
  const ZaGePoint2d end = filer->rdPoint2d();
  segment.set(start, end);
}
void ZaDbGeEdgesDwgIO::outFields(ZaDbDwgFiler* filer, const ZaGeLineSeg2d& segment) {
  filer->wrPoint2d(segment.startPoint());
  filer->wrPoint2d(segment.endPoint());
}

void ZaDbGeEdgesDwgIO::inFields(ZaDbDwgFiler* filer, ZaGeCircArc2d& arc) {
  const ZaGePoint2d center = filer->rdPoint2d();
  const double radius = filer->rdDouble();
  const double start = filer->rdDouble();
  const double end = filer->rdDouble();
  const bool ccw = filer->rdBool();
  // The record holds a counter-clockwise flag while the arc takes a clockwise one, hence the
  // negation. The angles count from the X axis, as the writer stores them.
  arc.set(center, radius, start, end, ZaGeVector2d::kXAxis, !ccw);
}
void ZaDbGeEdgesDwgIO::outFields(ZaDbDwgFiler* filer, const ZaGeCircArc2d& arc) {
  filer->wrPoint2d(arc.center());
  filer->wrDouble(arc.radius());
  filer->wrDouble(arc.startAngFromXAxis());
  filer->wrDouble(arc.endAngFromXAxis());
  filer->wrBool(!arc.isClockWise());
}

void ZaDbGeEdgesDwgIO::inFields(ZaDbDwgFiler* filer, ZaGeEllipArc2d& arc) {
  const ZaGePoint2d center = filer->rdPoint2d();
  const ZaGeVector2d major = filer->rdVector2d();
  const double ratio = filer->rdDouble();
  const double start = filer->rdDouble();
  const double end = filer->rdDouble();
  const bool ccw = filer->rdBool();
  // The minor axis is the major one turned 90°, its side giving the direction: (4, 0) gives (0, 4)
  // counter-clockwise and (0, -4) clockwise.
  const ZaGeVector2d minor = ccw ? ZaGeVector2d(-major.y, major.x) : ZaGeVector2d(major.y, -major.x);
  const double length = major.length();
  // The radii come from the vector length: major (4, 0) with ratio 0.5 gives 4 and 2.
  arc.set(center, major, minor, length, ratio * length, start, end);
}
void ZaDbGeEdgesDwgIO::outFields(ZaDbDwgFiler* filer, const ZaGeEllipArc2d& arc) {
  filer->wrPoint2d(arc.center());
  // Scaled by the radius, because the reader recovers the radius from the length.
  filer->wrVector2d(arc.majorAxis() * arc.majorRadius());
  filer->wrDouble(arc.majorRadius() != 0.0 ? arc.minorRadius() / arc.majorRadius() : 0.0);
  filer->wrDouble(arc.startAng());
  filer->wrDouble(arc.endAng());
  filer->wrBool(!arc.isClockWise());
}
