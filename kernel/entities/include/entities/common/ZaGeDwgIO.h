// The DWG records of geometry objects that database objects keep inside
// their own records: the matrix, line segments, lines, circular and
// elliptic arcs, NURBS curves, and a tagged record of an optional curve.
// Readers answer eOk, or eMakeMeProxy for a record they reject (the target
// is then left as it was).
#pragma once

#include "runtime/base/ZaResult.h"
#include "runtime/base/ZaSharedPtr.h"

class ZaDbDwgFiler;
class ZaGeMatrix3d;
class ZaGeLineSeg3d;
class ZaGeLine3d;
class ZaGeCircArc3d;
class ZaGeEllipArc3d;
class ZaGeNurbCurve3d;
class ZaGeCurve3d;

class ZaGeDwgIO {
 public:
  static ZaResult inFields(ZaDbDwgFiler* filer, ZaGeMatrix3d& matrix);
  static void outFields(ZaDbDwgFiler* filer, const ZaGeMatrix3d& matrix);
  static ZaResult inFields(ZaDbDwgFiler* filer, ZaGeLineSeg3d& segment);
  static void outFields(ZaDbDwgFiler* filer, const ZaGeLineSeg3d& segment);
  static ZaResult inFields(ZaDbDwgFiler* filer, ZaGeLine3d& line);
  static void outFields(ZaDbDwgFiler* filer, const ZaGeLine3d& line);
  /// A radius not above 0, or (R2013 and later) a reserved value not 0,
  /// rejects the record.
  static ZaResult inFields(ZaDbDwgFiler* filer, ZaGeCircArc3d& arc);
  static void outFields(ZaDbDwgFiler* filer, const ZaGeCircArc3d& arc);
  static ZaResult inFields(ZaDbDwgFiler* filer, ZaGeEllipArc3d& arc);
  static void outFields(ZaDbDwgFiler* filer, const ZaGeEllipArc3d& arc);
  /// Arrays are filed as count, allocated length and growth step; a count
  /// above its length (or negative), or a growth step differing from the
  /// knots', rejects the record. Nothing is sized ahead of the data read.
  static ZaResult inFields(ZaDbDwgFiler* filer, ZaGeNurbCurve3d& curve);
  static void outFields(ZaDbDwgFiler* filer, const ZaGeNurbCurve3d& curve);
  /// A presence flag, then the kind tag and the record of a circular arc,
  /// elliptic arc, line segment or NURBS curve. Writing another kind
  /// throws ZaError(eNotImplementedYet) after the tag.
  static ZaResult loadGeCurve3d(ZaDbDwgFiler* filer, ZaSharedPtr<ZaGeCurve3d>& curve);
  static void writeGeCurve3d(ZaDbDwgFiler* filer, const ZaSharedPtr<ZaGeCurve3d>& curve);
};
