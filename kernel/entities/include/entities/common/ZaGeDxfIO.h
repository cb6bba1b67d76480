// The DXF records of geometry objects, the twins of the DWG records of
// ZaGeDwgIO: each field a group of a fixed code. Readers answer eOk, or
// eMakeMeProxy for a record they reject (a group of another code, or a
// value that is refused); the target is then left as it was.
#pragma once

#include "runtime/base/ZaResult.h"
#include "runtime/base/ZaSharedPtr.h"

class ZaDbDxfFiler;
class ZaGeMatrix3d;
class ZaGeLineSeg3d;
class ZaGeLine3d;
class ZaGeCircArc3d;
class ZaGeEllipArc3d;
class ZaGeNurbCurve3d;
class ZaGeCurve3d;

class ZaGeDxfIO {
 public:
  static ZaResult inFields(ZaDbDxfFiler* filer, ZaGeMatrix3d& matrix);
  static void outFields(ZaDbDxfFiler* filer, const ZaGeMatrix3d& matrix);
  static ZaResult inFields(ZaDbDxfFiler* filer, ZaGeLineSeg3d& segment);
  static void outFields(ZaDbDxfFiler* filer, const ZaGeLineSeg3d& segment);
  static ZaResult inFields(ZaDbDxfFiler* filer, ZaGeLine3d& line);
  static void outFields(ZaDbDxfFiler* filer, const ZaGeLine3d& line);
  static ZaResult inFields(ZaDbDxfFiler* filer, ZaGeCircArc3d& arc);
  static void outFields(ZaDbDxfFiler* filer, const ZaGeCircArc3d& arc);
  /// In newer files a 290 group in place of the reserved value is left for
  /// the caller and the arc accepted.
  static ZaResult inFields(ZaDbDxfFiler* filer, ZaGeEllipArc3d& arc);
  static void outFields(ZaDbDxfFiler* filer, const ZaGeEllipArc3d& arc);
  static ZaResult inFields(ZaDbDxfFiler* filer, ZaGeNurbCurve3d& curve);
  static void outFields(ZaDbDxfFiler* filer, const ZaGeNurbCurve3d& curve);
  /// 290 presence, then 90 kind tag and the record. An absent curve leaves
  /// the target as it was.
  static ZaResult loadGeCurve3d(ZaDbDxfFiler* filer, ZaSharedPtr<ZaGeCurve3d>& curve);
  static void writeGeCurve3d(ZaDbDxfFiler* filer, const ZaSharedPtr<ZaGeCurve3d>& curve);
};
