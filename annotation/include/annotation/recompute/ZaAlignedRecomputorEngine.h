// The layout engine of linear (aligned and rotated) dimensions: where the
// dimension line runs, whether text and arrowheads fit between the
// extension lines, where the text goes (at its default place, beyond an
// extension line, moved off the line, or where the user put it) and which
// pieces of the dimension line, tails, text line, leader and jog are drawn.
#pragma once

#include "annotation/recompute/ZaRecomputorEngine.h"

/// Example: origins (0,0) and (10,0), dimension-line point (10,4): the
/// dimension line runs from (0,4) to (10,4); a text 3 wide (gap 0) with
/// arrowheads of 0.18 fits, sits at (5,4) and breaks the line into
/// (0.18,4)-(3.5,4) and (6.5,4)-(9.82,4).
class ZaAlignedRecomputorEngine : public ZaRecomputorEngine {
 public:
  // Frame and fit.
  void transformBy(const ZaGeMatrix3d& worldToPlane) override;
  /// The dimension line through m_dimLinePoint: along the origins
  /// (aligned) or along `rotation` (rotated); extension lines slanted by
  /// `oblique` when it is not 0. Lines that do not meet leave the points.
  void preprocessData(double oblique, bool isRotated, double rotation);
  /// Whether text and arrowheads stay between the extension lines at the
  /// default text place, by DIMATFIT and DIMTIX.
  void adjustTextAndArrowsPlace(unsigned dimatfit, bool dimtix);
  /// Places default-position text once the fit is known.
  void adjustTextLocation(short dimtmove, double dimexe);
  void fitTextAndArrows(bool checkText, bool checkArrows, bool withGap);
  virtual void adjustTextByHor(double dimexe);
  virtual void adjustTextByVert();

  // Text beyond the extension lines and moved text.
  void textOnlyToOutside();
  void textAndArrowToOutside();
  void textToOutside(double arrowLength);
  void rotTextToOutside();
  void applyDimMoveForDefaultPos(short dimtmove, double dimexe);

  // User-positioned text.
  /// Stores DIMTMOVE and runs the placement of that mode (0 the dimension
  /// line follows the text, 1 a leader joins it, 2 the text moves alone).
  void adjustUserDefText(unsigned dimtmove, double arrowSize, double dimexe);
  virtual void adjustUserDefText0(double arrowSize);
  virtual void adjustUserDefText1(double arrowSize, double dimexe);
  virtual void adjustUserDefText2(double dimexe);
  void testTextLocation0();
  void testTextLocation1();
  void testTextLocation2();
  /// Moves the dimension line through the user's text `p` (DIMTMOVE 0).
  void correctExtLinePoints(const ZaGePoint3d& p);

  // Dimension line, leaders and jog.
  void calcDirectionArrows();
  void calcDimLinesPoints();
  void correctDimLinesPoints();
  void addDimLineTails(bool dimsoxd, double dimdle);
  void intersectDimLineWithText();
  void makeLeader(const ZaGePoint3d& p, const ZaGeVector3d& d, bool centred);
  void makeLeaderAsTextLine(const ZaGePoint3d& n, double length);
  void makeLeaderOnDimLine(const ZaGePoint3d& s, const ZaGePoint3d& e);
  /// The chord of the dimension line through the gapped, turned text
  /// box; cached on first use.
  double lengthTextOnDimLine();
  /// The same chord along the X axis (sharing the cache).
  double lengthTextOnXDir();
  /// Where the text box (turned by the text rotation, or by the UCS)
  /// meets the dimension line between its ends (`useLineEnds`) or a
  /// segment twice the text width through the text; 0, 1 or 2 points.
  int getIntersectionPoints(ZaGePoint3d& p1, ZaGePoint3d& p2, bool useLineEnds);

  /// The zigzag of a jogged dimension line at `jog` (moved onto the
  /// dimension line), `factor` times the main text height high: its four
  /// points go to `points` and the dimension-line piece it lies on is cut
  /// (beside the gap left for the text when it would run into it); `jog`
  /// receives the point used. With `sd1` and `sd2` both on the line is
  /// cut at the jog, otherwise the cut piece gets an extra segment
  /// (m_jogLineStart to m_jogLineEnd). False, with nothing changed, when
  /// the jog lies outside the extension lines, does not fit beside the
  /// arrowheads or lies on a suppressed piece.
  ///
  /// Example: the line (0,0)-(10,0) whole, arrowheads 0.18, main text
  /// height 0.18, factor 1.5, jog (4,1): H = 0.27, the points (4.135,0),
  /// (4.045,-0.135), (3.955,0.135), (3.865,0); piece 1 ends at (3.865,0),
  /// piece 2 at (4.135,0).
  bool makeJogSymbol(ZaGePoint3d& jog, double factor, ZaArray<ZaGePoint3d>& points, bool sd1, bool sd2);

  // Text measures of this engine: w(b) and h(b) with or without the gaps,
  // the room the turned text box takes along the line, and the DIMATFIT
  // rule.
  double w(bool withGap) const;
  double h(bool withGap) const;
  void addGapToTextExtents(bool) {}
  double widthRotText() const;
  void applyDimTFit(unsigned dimatfit);

  double m_textLengthOnDimLine = 0.0;
  bool m_textLengthOnDimLineValid = false;
  ZaGeVector3d m_leaderDir = ZaGeVector3d::kXAxis;
  bool m_dimLineHorizontal = false;
  ZaGePoint3d m_dimLinePoint;
  ZaGePoint3d m_dimLineMiddle;
  ZaGePoint3d m_dimLine1Start, m_dimLine2End, m_dimLine1End, m_dimLine2Start;
  ZaGeVector3d m_dimLineDir = ZaGeVector3d::kXAxis;
  ZaGeVector3d m_extLineDir = ZaGeVector3d::kYAxis;
  ZaGePoint3d m_tail1Start, m_tail1End;
  bool m_hasTail1 = false;
  ZaGePoint3d m_tail2Start, m_tail2End;
  bool m_hasTail2 = false;
  bool m_oneDimLineSuppressed = false;
  bool m_textAndArrowsFitTogether = true;
  double m_elevation = 0.0;
  bool m_hasJogLine = false;
  ZaGePoint3d m_jogLineStart, m_jogLineEnd;
  bool m_textMovedAway = false;
  bool m_textOffDimLine = false;
  int m_dimatfit = 0;
  bool m_outsideTextAtExtLine1 = false;
  // Layout state this engine keeps beside the base's.
  bool m_textCentered = true;
  bool m_textWiderThanArrows = true;
  bool m_arrow1Inside = true;
  bool m_arrow2Inside = true;

 private:
  void correctTextDirection();
  double distanceToHorText() const;
  double verticalDistToText() const;
  void calcVerticalDirection();
  void expandExtLine();
  void liftText(double sense, bool rotated);
  /// The end and direction of the extension line carrying text over it
  /// (DIMJUST 3 or 4).
  void extLineOfText(ZaGePoint3d*& end, ZaGeVector3d& dir);
  void moveTextWithLeader(double dimexe);
  void userOutsideLeader(const ZaGePoint3d& p, double arrowSize);
  void userTextLine(const ZaGePoint3d& p, double hw, bool under);
  void moveDimLineThrough(const ZaGePoint3d& p);
  void arrowRule(bool inside);
  void ruleIn(double tx, double ty, double a, double b, double hw);
  void ruleNear(double tx, double ty, double a, double b, double hw);
  void ruleCross(const ZaGePoint3d& p, double tx, double ty, double a, double b, bool far);
  void userTextHorizontalStep(const ZaGePoint3d& p, bool flag);
  void userTextAlignedStep(const ZaGePoint3d& p, bool flag);
  /// The local frame of the user-text rules: x along the dimension line
  /// from its middle, y across it.
  void localOf(const ZaGePoint3d& p, double& x, double& y) const;
  void jogPoints(const ZaGePoint3d& jog, double h, ZaGePoint3d (&p)[4]) const;
  bool cutBrokenLine(ZaGePoint3d& jog, double h, ZaGePoint3d (&p)[4]);
};
