// The layout engine of linear (aligned and rotated) dimensions: where the
// dimension line runs, whether text and arrowheads fit between the
// extension lines, where the text goes and which pieces of the dimension
// line, tails, text line and leader are drawn.
#pragma once

#include "annotation/recompute/ZaRecomputorEngine.h"

/// Example: origins (0,0) and (10,0), dimension-line point (10,4): the
/// dimension line runs from (0,4) to (10,4); a text 3 wide with arrowheads
/// of 0.18 fits, sits at (5,4) and breaks the line into (0.18,4)-(3.5,4)
/// and (6.5,4)-(9.82,4) (text gap 0 here).
class ZaAlignedRecomputorEngine : public ZaRecomputorEngine {
 public:
  void transformBy(const ZaGeMatrix3d& worldToPlane) override;
  /// The dimension line through m_dimLinePoint: along the origins
  /// (aligned) or along `rotation` (rotated); extension lines slanted by
  /// `oblique` when it is not 0. Parallel extension and dimension lines
  /// leave the dimension line through the origins.
  void preprocessData(double oblique, bool rotated, double rotation);
  /// Whether text of the measured width and the arrowheads fit, and where
  /// they go by DIMATFIT (`atfit`) and DIMTIX (`tix`).
  void adjustTextAndArrowsPlace(int atfit, bool tix);
  /// Arrowheads only (no text): inside when they fit.
  void fitTextAndArrows();
  /// The text at its default place: inside at the middle (or by DIMJUST),
  /// outside beyond an extension line; off the line by DIMTAD or DIMTVP.
  void adjustTextLocation();
  /// The text where the user put it: DIMTMOVE 0 moves the dimension line
  /// to the text, 1 draws a leader to it, 2 leaves everything else.
  void adjustUserDefText(int tmove);
  /// Arrowhead tips and directions, the dimension-line pieces and tails.
  void calcDimLinesPoints(double dimdle, bool tofl);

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

  /// The readable direction of the text along the dimension line, or
  /// horizontal (DIMTIH inside, DIMTOH outside).
  ZaGeVector3d textDirectionFor(bool inside) const;
  /// The width the text box takes along the dimension line.
  double widthAlongDimLine() const;

  ZaGePoint3d m_dimLinePoint;
  ZaGeVector3d m_dimLineDir = ZaGeVector3d::kXAxis;
  ZaGeVector3d m_extLineDir = ZaGeVector3d::kYAxis;
  ZaGePoint3d m_dimLineMiddle;
  double m_dimLineLength = 0.0;
  double m_oblique = 0.0;
  bool m_rotated = false;
  double m_rotation = 0.0;
  bool m_outsideTextAtExtLine1 = false;
  // Pieces of the dimension line between the extension lines; with
  // m_dimLineParts 2 the line is broken around the text.
  ZaGePoint3d m_dimLine1Start, m_dimLine1End, m_dimLine2Start, m_dimLine2End;
  bool m_hasTail1 = false, m_hasTail2 = false;
  ZaGePoint3d m_tail1Start, m_tail1End, m_tail2Start, m_tail2End;
  // The extra segment of a dimension-line piece cut by a jog.
  bool m_hasJogLine = false;
  ZaGePoint3d m_jogLineStart, m_jogLineEnd;

 private:
  void placeDimLine(const ZaGePoint3d& through);
  /// The zigzag's four points at `jog`, `h` high.
  void jogPoints(const ZaGePoint3d& jog, double h, ZaGePoint3d (&p)[4]) const;
  /// Cuts the line broken around the text at the jog; false when a jog
  /// moved beside the text gap no longer fits.
  bool cutBrokenLine(ZaGePoint3d& jog, double h, ZaGePoint3d (&p)[4]);
  void setOffLine(ZaGePoint3d& center) const;
};
