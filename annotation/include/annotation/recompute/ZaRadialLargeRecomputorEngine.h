// The layout engine of jogged radius dimensions: the three pieces of the
// dimension line from the override centre through the jog to the chord
// point, the text between the arrowhead and the jog, the cut of the last
// piece around the text, and the extension arc.
#pragma once

#include <cstdint>

#include "annotation/recompute/ZaRecomputorEngine.h"

/// All points are plane coordinates (z 0). The dimension line runs from
/// m_overrideCenter to m_jogEnd, the jog from m_jogEnd to m_jogStart and
/// the last piece from m_jogStart to m_arrowBackPoint, the back of the
/// arrowhead whose tip is m_chordPoint.
///
/// Example: centre (0,0), chord point (10,0), override centre (4,4), jog
/// point (7,2), a jog angle of pi/2 and an arrowhead 1 long: the line
/// runs along -X from the chord point, the jog is vertical at x 7, so the
/// jog starts at (7,0) and ends at (7,4); the arrow's back is (9,0) and
/// the home text middle (8,0).
class ZaRadialLargeRecomputorEngine : public ZaRecomputorEngine {
 public:
  /// Takes the four points into the plane (z set to 0).
  void transformBy(const ZaGeMatrix3d& worldToPlane) override;
  void setTextParams(std::uint16_t dimtad, double dimgap);

  void calcDimLines();
  void calcTextDirection();
  void calcTextHomePosition(std::uint16_t dimtmove);
  void adjustTextByVert(std::uint16_t dimtmove);
  void intersectTextBoxWithDimLine();
  bool calcExtensionArc(double start, double end, double dimexe, double dimexo);

  /// The text box, with the gap on both sides when `withGap`; 0 for no
  /// text.
  double boxWidth(bool withGap) const;
  double boxHeight(bool withGap) const;

  bool m_textFrame = false;
  ZaGePoint3d m_center;
  ZaGePoint3d m_chordPoint;
  ZaGePoint3d m_overrideCenter;
  ZaGePoint3d m_jogPoint;
  ZaGePoint3d m_arrowBackPoint;
  ZaGePoint3d m_jogEnd;
  ZaGePoint3d m_jogStart;
  double m_jogAngle = 1.5707963267948966;
  bool m_textCutsLine = false;
  ZaGePoint3d m_cutPoint1, m_cutPoint2;
  ZaGeVector3d m_dimLineDir = ZaGeVector3d::kXAxis;
  double m_extArcStartAngle = 0.0, m_extArcEndAngle = 0.0;
  std::int32_t m_cutCount = 0;
};
