// Reflection of 3D space in a line: a half turn about it.
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"

ZaGeMatrix3d& ZaGeMatrix3d::setToMirroring(const ZaGeLine3d& line) {
  const ZaGeVector3d d = line.direction();
  const ZaGeVector3d p = d.perpVector();
  const ZaGeVector3d q = d.crossProduct(p);
  ZaGeMatrix3d frame;
  frame.setCoordSystem(line.pointOnLine(), d, p, q);
  ZaGeMatrix3d halfTurn;
  halfTurn.entry[1][1] = -1.0;
  halfTurn.entry[2][2] = -1.0;
  return *this = frame * halfTurn * frame.inverse();
}

ZaGeMatrix3d ZaGeMatrix3d::mirroring(const ZaGeLine3d& line) { return ZaGeMatrix3d().setToMirroring(line); }
