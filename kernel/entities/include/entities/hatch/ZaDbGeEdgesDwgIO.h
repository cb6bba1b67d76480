// The DWG records of the 2D edge curves of hatch boundaries: line
// segments, circular arcs and elliptic arcs. Values are taken as read.
#pragma once

class ZaDbDwgFiler;
class ZaGeLineSeg2d;
class ZaGeCircArc2d;
class ZaGeEllipArc2d;

class ZaDbGeEdgesDwgIO {
 public:
  static void inFields(ZaDbDwgFiler* filer, ZaGeLineSeg2d& segment);
  static void outFields(ZaDbDwgFiler* filer, const ZaGeLineSeg2d& segment);
  /// Center, radius, angles from the X axis and a counter-clockwise flag.
  static void inFields(ZaDbDwgFiler* filer, ZaGeCircArc2d& arc);
  static void outFields(ZaDbDwgFiler* filer, const ZaGeCircArc2d& arc);
  /// Center, major axis scaled by the major radius, the radius ratio, the
  /// angles and a counter-clockwise flag, which turns the minor axis.
  static void inFields(ZaDbDwgFiler* filer, ZaGeEllipArc2d& arc);
  static void outFields(ZaDbDwgFiler* filer, const ZaGeEllipArc2d& arc);
};
