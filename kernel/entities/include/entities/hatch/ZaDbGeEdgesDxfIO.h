// The DXF records of the 2D edge curves of hatch boundaries: line
// segments, circular arcs and elliptic arcs. The caller positions the
// filer; the readers take the next groups in order without checking their
// codes.
#pragma once

class ZaDbDxfFiler;
class ZaGeLineSeg2d;
class ZaGeCircArc2d;
class ZaGeEllipArc2d;

class ZaDbGeEdgesDxfIO {
 public:
  static void inFields(ZaDbDxfFiler* filer, ZaGeLineSeg2d& segment);
  static void outFields(ZaDbDxfFiler* filer, const ZaGeLineSeg2d& segment);
  static void inFields(ZaDbDxfFiler* filer, ZaGeCircArc2d& arc);
  static void outFields(ZaDbDxfFiler* filer, const ZaGeCircArc2d& arc);
  /// Groups 50 and 51 hold the polar angles of the arc's end points from
  /// the major axis, kept in the turn of the arc's own parameters.
  static void inFields(ZaDbDxfFiler* filer, ZaGeEllipArc2d& arc);
  static void outFields(ZaDbDxfFiler* filer, const ZaGeEllipArc2d& arc);
  /// The polar angle of the point at parameter t of an ellipse of radius
  /// ratio `ratio`, and back; 0 and 2π stay as they are.
  static double polarAngle(double t, double ratio);
  static double parameterAngle(double g, double ratio);
};
