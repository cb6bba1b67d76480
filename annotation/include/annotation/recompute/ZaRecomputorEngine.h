// The base of the dimension layout engines: the placement state that every
// engine and block build reads and writes (text box, arrowheads, dimension
// line ends, leader), and the measuring of the text.
#pragma once

#include <cstdint>

#include "runtime/base/ZaArray.h"
#include "runtime/rx/RxObject.h"

#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaDbMText;

/// A plain object on the stack of one block build; all points are plane
/// coordinates of the dimension. Nothing here opens database objects.
class ZaRecomputorEngine {
 public:
  virtual ~ZaRecomputorEngine() = default;

  /// Takes the definition points into the plane (z set to 0).
  virtual void transformBy(const ZaGeMatrix3d& worldToPlane);
  void setTextParams(unsigned just, unsigned tad, double gap);
  /// Lengths the arrowheads take from the dimension line and the size the
  /// fit tests use.
  void setAszParams(double size1, double size2, double fitSize, bool flip1, bool flip2);
  /// The text's extents with its direction turned to the X axis; the box
  /// adds the gap on every side. A text of no size leaves empty extents.
  void calcTextExtents(ZaDbMText* text, bool keepDirection, bool userPosition);
  /// A text that is not split at "\X" (rotated, moved, or of a kind that
  /// never splits): its last "\X" becomes a paragraph break, the others go.
  static void joinLowerText(ZaDbMText* text);
  /// Which of text and arrows go inside when they do not fit together:
  /// the DIMATFIT rule over the fit flags (inside both when they fit).
  void applyFitRule(unsigned dimatfit, bool textWiderThanArrows);
  /// The text's last "\X": with `forceSingle` or a rotated text it becomes
  /// a paragraph break (null result); otherwise the text keeps what stands
  /// before it and the part after it is returned as a new MText of the same
  /// look (null when that part is empty).
  ZaSmartPtr<ZaDbMText> createXText(ZaDbMText* text, int dimtmove, bool userPosition, double rotation,
                                    bool forceSingle);
  /// Puts the lower text a double gap below the upper one, along the text
  /// direction; for framed text `frame` gets the four corners of the frame
  /// around both.
  void applyXText(ZaDbMText* lower, ZaArray<ZaGePoint3d>& frame);
  /// Width and height of the text box (0 for no text); with inspection
  /// parts, the row of label, value and rate with its gaps.
  double textWidth() const;
  double textHeight() const;
  /// The parts of an inspection frame: label, rate, shaped ends (which
  /// also frame the text).
  void setInspection(bool label, bool rate, bool shape);
  /// The label's and the rate's extents, measured like the text's.
  void calcInspectionExtents(ZaDbMText* label, ZaDbMText* rate, bool force);
  /// Label, value and rate side by side with 2 gaps between neighbours.
  double overallWidth() const;
  /// The tallest of label, value and rate.
  double overallHeight() const;

  unsigned m_dimjust = 0;
  unsigned m_dimtad = 0;
  unsigned m_dimtmove = 0;
  double m_gap = 0.0;
  double m_arrowSize1 = 0.0;
  double m_arrowSize2 = 0.0;
  double m_arrowSize = 0.0;
  bool m_arrow1Flipped = false;
  bool m_arrow2Flipped = false;
  ZaGePoint3d m_defPoint1, m_defPoint2;
  ZaGePoint3d m_dimLinePoint1, m_dimLinePoint2;
  ZaGeVector3d m_extLine1Dir = ZaGeVector3d::kXAxis;
  ZaGeVector3d m_extLine2Dir = ZaGeVector3d::kXAxis;
  ZaGeVector3d m_arrow1Dir = ZaGeVector3d::kXAxis;
  ZaGeVector3d m_arrow2Dir = ZaGeVector3d::kXAxis;
  ZaGePoint3d m_arrow1Point, m_arrow2Point;
  bool m_arrowsInside = true;
  bool m_textInside = true;
  bool m_textAndArrowsFit = false;
  bool m_textFits = false;
  bool m_arrowsFit = false;
  ZaGePoint3d m_userTextPosition;
  ZaGePoint3d m_textPosition;
  ZaGeVector3d m_textDirection = ZaGeVector3d::kXAxis;
  double m_textRotation = 0.0;
  bool m_hasTextRotation = false;
  ZaGeVector3d m_textVerticalDir = ZaGeVector3d::kYAxis;
  bool m_textOnDimLine = true;
  ZaGeExtents3d m_textExtents{ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20)};
  bool m_userDefTextPos = false;
  ZaGePoint3d m_textLineStart, m_textLineEnd;
  bool m_hasTextLine = false;
  std::uint16_t m_dimLineParts = 2;
  ZaGePoint3d m_leaderPoint1, m_leaderPoint2, m_leaderPoint3;
  bool m_hasLeader = false;
  ZaGeVector3d m_ucsXAxis = ZaGeVector3d::kXAxis;
  ZaGeVector3d m_ucsYAxis = ZaGeVector3d::kYAxis;
  bool m_dimtih = false;
  bool m_dimtoh = false;
  double m_dimtvp = 0.0;
  bool m_textHorizontal = false;
  double m_textWidth = 0.0;
  double m_textHeight = 0.0;
  /// Set by setTextParams for a negative gap: the text gets a frame.
  bool m_boxedText = false;
  bool m_hasXText = false;
  bool m_hasSeparateXText = false;
  double m_xTextHeight = 0.0;
  double m_mainTextHeight = 0.0;
  double m_textMaxWidth = 0.0;
  bool m_labelShown = false;
  bool m_rateShown = false;
  bool m_inspectionShape = false;
  ZaGeExtents3d m_labelExtents{ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20)};
  ZaGeExtents3d m_rateExtents{ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20)};
  ZaGePoint3d m_labelPosition, m_ratePosition;
};
