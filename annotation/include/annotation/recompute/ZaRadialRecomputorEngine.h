// The layout engine of radial and diametric dimensions: the fit of text
// and arrowheads inside the circle, where the text goes (home position,
// at the end of a leader length, or where the user put it), and the line
// pieces the block draws: the one or two pieces of the dimension line,
// tails beyond outside arrowheads, the leader to moved text, the piece
// beside a flipped arrowhead and the extension arc.
#pragma once

#include "annotation/recompute/ZaRecomputorEngine.h"

/// Roles of the base fields: m_defPoint1 is the far point (the centre of a
/// radial dimension, the far chord point of a diametric one), m_defPoint2
/// the chord point. Arrow 1 is the chord-point arrowhead (the dimension's
/// second, DIMBLK2), arrow 2 the far-point one. m_userTextPosition is the
/// text point, m_textPosition the text's middle, m_textLineStart/End and
/// m_hasTextLine the leader; m_dimLinePoint1/2 with m_dimLineParts the
/// starts of the dimension-line pieces, which end at the far point (piece
/// 1) and at the chord point (piece 2).
///
/// Example: centre (0,0), chord point (10,0), arrowheads 1, a text 3 wide
/// and 1 high with no gap: the text fits and sits at (4.5,0), the middle
/// of the radius left free by the arrowhead, and the dimension line is
/// broken around it into (3,0)-(0,0) and (6,0)-(9,0).
class ZaRadialRecomputorEngine : public ZaRecomputorEngine {
 public:
  // Placement (the radial layout).
  void calcTextDirection();
  bool isHorDimLine(double limit) const;
  void calcDirectionArrows();
  bool isCenterMark() const { return !m_arrowsInside; }
  void textLocation(int dimtmove);
  void adjustTextAndArrowsPlace(int dimtmove, int dimatfit, bool dimtix, bool dimtofl);
  bool isTextMovedUp() const;
  double distanceToHorText();
  void adjustTextByVert();
  void applyLeaderLen();
  void adjustTextLocation(int dimtmove, double offset);
  int getIntersectionPoints(ZaGePoint3d& p1, ZaGePoint3d& p2, bool alongArrows, bool withGap) const;
  double lengthTextOnDimLine() const;
  bool adjustArrowPlace2();
  void preprocessDimPoints(int dimtmove);
  void adjustUserDefText(int dimtmove, double arrowSize, double dimexe);

  // Line pieces.
  void makeDimLine();
  void makeLines(bool dimtofl);
  void makeArrowTails();
  void makeLines2();
  void dimMove2();
  void adjustUserDefText0(double);
  void adjustArrowAndLines(bool dimtofl, bool arcFlag, double start, double end);
  void adjustFlipArrows();
  bool calcExtensionArc(double start, double end, double dimexe, double dimexo);

  /// Width and height of the text box, with the gap on both sides when
  /// `withGap`; 0 for no text.
  double boxWidth(bool withGap) const;
  double boxHeight(bool withGap) const;
  /// Whether the text has extents (a text of no size has none).
  bool hasText() const;

  bool m_textFrame = false;
  ZaGePoint3d m_center;
  double m_radius = 0.0;
  ZaGePoint3d m_textAnchor;
  bool m_isRadial = true;
  bool m_wholeDimLine = false;
  double m_leaderLength = 0.0;
  ZaGePoint3d m_tail1Start, m_tail1End, m_tail2Start, m_tail2End, m_flipTailStart, m_flipTailEnd;
  bool m_hasTail1 = false, m_hasTail2 = false, m_hasFlipTail = false;
  ZaGeVector3d m_radialDir;
  bool m_textShifted = false;
  bool m_farArrow = false;
  bool m_textNearFar = false;
  int m_dimatfit = 3;
  bool m_dimtix = false;
  int m_textMoveMode = 0;
  double m_extArcStartAngle = 0.0, m_extArcEndAngle = 0.0;
  bool m_textBesideLine = false;
  /// The two marks of the user-text layout: the leader layout ran, or the
  /// text moved along the line without one.
  bool m_userTextLaidOut = false;
  bool m_textMovedAlong = false;

 private:
  void placeHomeOutside();
  void snapHorizontalText(double margin);
  void snapAlignedText(double margin);
  void userTextLeader(int mode, bool slanted, double s);
  void wholeDimLine();
  void tail1From(const ZaGePoint3d& start, double length);
  void homeLinesOutside();
  void shiftedOutsideLeader(double length, bool left);
  void userTail(const ZaGeVector3d& v);
  bool arcMeetsRayOnce(double start, double end, ZaGePoint3d& at) const;
  ZaGeVector3d inUcs(const ZaGeVector3d& v) const;
};
