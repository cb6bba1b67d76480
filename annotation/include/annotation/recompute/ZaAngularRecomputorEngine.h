// The layout engine of dimensions whose dimension line is an arc about a
// vertex: the order of the extension lines, the radii and angles of the
// arc, the fit of text and arrowheads, where the text goes (along the arc
// by DIMJUST, off it by DIMTAD, beyond an end, moved away by DIMTMOVE or
// where the user put it) and the pieces of the arc the block draws (the
// break around the text, the shortening inside the arrowheads, the tails
// and the extension arc). The 3-point and 2-line variants say how the
// extension lines and the arc's ends are found.
#pragma once

#include "annotation/recompute/ZaRecomputorEngine.h"
#include "runtime/base/ZaArray.h"

/// All angles are radians, counter-clockwise about Z from the X axis of
/// the dimension's plane, in [0, 2pi) unless said otherwise; all points are
/// plane coordinates with z = 0. m_defPoint1/2 are the extension-line
/// origins, m_dimLinePoint1/2 the arc's ends on extension line 1 and 2,
/// m_arrow1Point/2 the arrowhead tips (the arc's ends).
///
/// Example (3-point): vertex (0,0), origins (10,0) and (0,10), arc point
/// (3,4): the arc runs from 0 to pi/2 about (0,0) with radius 5, its middle
/// at (3.5355,3.5355); arrowheads of 0.18 take acos(1 - 0.18^2/50) of the
/// arc each.
class ZaDbMText;

class ZaAngularRecomputorEngine : public ZaRecomputorEngine {
 public:
  void transformBy(const ZaGeMatrix3d& worldToPlane) override;
  /// The base's sizes, then the angles the arrowheads take of the arc.
  void setAszParams(double size1, double size2, double fitSize, bool flip1, bool flip2);
  /// The angle a chord of `length` takes on the dimension arc.
  double chordAngle(double length) const;

  virtual ZaGeVector3d getMiddleVector() const { return m_middleVector; }
  /// Puts the extension lines counter-clockwise around the arc point and
  /// measures the two radii.
  void testDimExtLineOrder();
  virtual double measurement() { return 0.0; }
  virtual void calcExtLinePoints() {}
  virtual void calcDimExtLineDir() {}
  void calcExtLineAngles();
  /// The arc passes through a text the user put (DIMTMOVE 0); the arc
  /// point goes to the third of the angle farther from the text.
  void calcDimArcPoint();
  /// The arc point on the third of the drawn arc farther from the text.
  void correctDimArcPoint();
  void applyFlipArrows();
  void calcDirectionArrows();
  /// Whether the text box stays clear of the radial limits through `p1`
  /// and `p2`.
  bool isTextIn(ZaGePoint3d p1, ZaGePoint3d p2) const;
  void fitTextAndArrows(bool checkText, bool checkArrows, bool useGap);
  /// The layout without a text: arrows inside when they fit, the line
  /// not broken for a text.
  void layOutWithoutText();
  /// The text at the middle of the dimension arc along its tangent.
  void placeTextAtMiddle(ZaDbMText* text);
  void adjustTextAndArrowsPlace(unsigned dimatfit, bool dimtix);
  /// DIMATFIT's choice of inside flags when text and arrowheads do not
  /// both fit.
  void applyDimTFit(unsigned dimatfit);

  // Text placement.
  void adjustTextLocation(unsigned dimtmove, double dimexe);
  virtual void adjustTextByHor(double dimexe);
  void correctTextDir();
  virtual void adjustTextByVert();
  void addUnderline();
  void textOnlyToOutside();
  void textAndArrowToOutside();
  void textToOutside(double length, double angle);
  void applyDimMoveForDefaultPos(unsigned dimtmove);
  /// The user's position: DIMTMOVE 0, 1 or 2 (others do nothing).
  void adjustUserDefText(unsigned dimtmove, double dimasz, double dimexe);
  double adjustUserDefText0(double dimasz);
  void adjustUserDefText1(double dimasz, double dimexe);
  void adjustUserDefText2(double dimexe);

  // Arc pieces.
  /// m_textBoxExtents: the text box about m_textPosition, unturned, with
  /// or without the gap on every side.
  virtual void addGapToTextExtents(bool withGap);
  /// Breaks the arc where the gapped text box (addGapToTextExtents) turned
  /// with the text crosses it.
  void intersectTextBoxWithDimArc(bool withGap);
  void calcTextAngles();
  void prepareDimArc();
  void addTailDimLineArc(double dimasz, bool dimsoxd);
  void intersectTextBoxWithExtDimArc(ZaArray<ZaGePoint3d>& points);
  bool makeExtensionArc(unsigned dimtmove);

  // Text measures: the box around m_textPosition, with or without the gap
  // on every side; 0 for no text.
  double textWidthG(bool withGap) const;
  double textHeightG(bool withGap) const;
  /// The room the turned text box takes along the chord of the arc.
  double widthRotText() const;

  ZaGePoint3d m_centerPoint;
  ZaGePoint3d m_arcCenter;
  ZaGePoint3d m_arcPoint;
  ZaGePoint3d m_arcMidPoint;
  ZaGeVector3d m_middleVector = ZaGeVector3d::kYAxis;
  double m_startAngle = 0.0;
  double m_endAngle = 0.0;
  double m_textBreakStartAngle = 0.0;
  double m_textBreakEndAngle = 0.0;
  double m_arcStartAngle = 0.0;
  double m_arcEndAngle = 0.0;
  double m_angle = 0.0;
  double m_arcRadius = 0.0;
  double m_defRadius = 0.0;
  double m_textEndAngle = 0.0;
  double m_textStartAngle = 0.0;
  double m_arrow1Angle = 0.0;
  double m_arrow2Angle = 0.0;
  double m_gapAngle = 0.0;
  // Tails beyond the arc's ends: start and end angles of each.
  double m_tail1Start = 0.0, m_tail1End = 0.0, m_tail2Start = 0.0, m_tail2End = 0.0;
  bool m_hasTailArc1 = false, m_hasTailArc2 = false;
  double m_extArcStartAngle = 0.0, m_extArcEndAngle = 0.0;
  ZaGeExtents3d m_textBoxExtents{ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20)};

  bool m_textFrame = false;
  bool m_textCentered = false;
  bool m_textWiderThanArrows = false;
  bool m_arrow1Inside = true;
  bool m_arrow2Inside = true;

 protected:
  void placeAlongArc(const ZaGePoint3d& start, double b);
  void tangentDirections();
  bool segmentMeetsBox(const ZaGePoint3d& a, const ZaGePoint3d& b) const;
  void boxEdgesOnArc(const ZaGePoint3d* corners, double from, double to, ZaArray<ZaGePoint3d>& out) const;
  void setTail(int which, double from, double to);
};

/// Vertex, two extension-line origins and the arc point.
class Za3PointAngularRecomputorEngine : public ZaAngularRecomputorEngine {
 public:
  /// The angle from the direction to origin 1 to that to origin 2.
  double measurement() override;
  /// Directions to the origins; an origin on the vertex is put at three
  /// (origin 1) or one and a half (origin 2) times the angle to the arc
  /// point.
  void calcDimExtLineDir() override;
  void calcExtLinePoints() override;
  void adjustTextByHor(double dimexe) override;
};

/// Two lines: the vertex is their crossing; an extension line is drawn only
/// where the arc does not end on the line itself.
class Za2LineAngularRecomputorEngine : public Za3PointAngularRecomputorEngine {
 public:
  void calcDimExtLineDir() override { calcDimPoints(); }
  /// Directions along the lines, the lines exchanged when the arc point lies
  /// outside their counter-clockwise sweep, the angle, the arc's middle and
  /// the arrow points. The arc's ends must be set.
  void calcDimPoints();
  void adjustTextByHor(double dimexe) override;

  bool m_needExtLine1 = true;
  bool m_needExtLine2 = true;
  bool m_linesSwapped = false;
};
