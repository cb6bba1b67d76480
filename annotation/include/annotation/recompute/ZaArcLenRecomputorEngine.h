// The layout engine of arc-length dimensions: which arc between the two
// definition points is measured, where the dimension arc, its extension
// lines, arrowheads and text go, and where the arc is broken for the text.
#pragma once

#include "annotation/recompute/ZaRecomputorEngine.h"

/// All points are plane coordinates after transformBy. Angles are
/// counter-clockwise from the plane's X axis, in [0, 2pi).
/// Example: centre (0,0), definition points (10,0) and (0,10), arc point
/// (10.6,10.6): the measured arc sweeps pi/2 on radius 10, measurement
/// 15.7079...; with the arc point at (-10.6,-10.6) the other arc, 47.1238...
class ZaArcLenRecomputorEngine : public ZaRecomputorEngine {
 public:
  /// Also takes the centre and the arc point into the plane.
  void transformBy(const ZaGeMatrix3d& worldToPlane) override;
  /// Swaps the definition points when the arc point does not lie in the
  /// counter-clockwise sweep from the first to the second.
  void orderDefPoints();
  /// The length of the measured arc (the sweep times the radius of the
  /// first definition point); orders the definition points first.
  double measurement();
  /// The dimension arc: its centre, radius, ends on the extension lines,
  /// their directions, the middle point and the sweep. Extension lines run
  /// parallel to the bisector for arcs under 90 degrees, else radially.
  void calcExtLinePoints();
  /// The arc point of a text moved to `m_textPosition` (the dimension arc
  /// follows the text): on the circle through the text, a third of the
  /// sweep in from the end farther from the text.
  void calcDimArcPoint();
  /// The text on the tangent at the middle of the dimension arc, beside it
  /// by DIMTAD, and whether text and arrowheads fit between the extension
  /// lines.
  void placeTextAndArrows(bool textExists);
  /// The angles where the text box cuts the dimension arc (g1, g2), when
  /// the text sits on the arc.
  void intersectTextBoxWithDimArc();
  /// The arc point moved onto the dimension arc, a third of the sweep in
  /// from the end farther from the text.
  void correctDimArcPoint();

  ZaGePoint3d m_centerPoint;  // the measured arc's centre
  ZaGePoint3d m_arcPoint;
  std::int16_t m_arcSymbolType = 2;
  ZaGePoint3d m_dimArcCenter;  // C: the dimension arc's centre
  double m_radius = 0.0;       // R
  double m_arcRadius = 0.0;    // r
  double m_sweep = 0.0;        // theta, of the dimension arc
  double m_angle1 = 0.0, m_angle2 = 0.0;  // a1, a2
  double m_gapAngle1 = 0.0, m_gapAngle2 = 0.0;  // g1, g2
  bool m_breakAtText = false;
  ZaGePoint3d m_middlePoint;  // M
  ZaGeVector3d m_middleDir = ZaGeVector3d::kYAxis;  // m
};
