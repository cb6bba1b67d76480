// The layout engine of arc-length dimensions: the angular layout engine
// with the arc measured between two points of a circle, extension lines
// radial for arcs of 90 degrees and more and parallel for smaller ones,
// and the arc-length symbol beside or above the text.
#pragma once

#include "annotation/recompute/ZaAngularRecomputorEngine.h"
#include "geometry/arcs/ZaGeCircArc2d.h"

class ZaDbMText;

/// All points are plane coordinates after transformBy. m_centerPoint is
/// the measured arc's centre, m_defPoint1/2 its ends, m_arcPoint the point
/// the dimension arc passes; m_arcCenter and m_arcRadius are the dimension
/// arc's (the measured arc's centre, or that centre moved along the
/// bisector for a flat arc with the arc point inside it).
/// Example: centre (0,0), definition points (10,0) and (0,10), arc point
/// (10.6,10.6): the measured arc sweeps pi/2 on radius 10, measurement
/// 15.7079...; with the arc point at (-10.6,-10.6) the other arc, 47.1238...
class ZaArcLenRecomputorEngine : public ZaAngularRecomputorEngine {
 public:
  /// The length of the measured arc; orders the definition points first.
  double measurement() override;
  /// Directions to the ends; an end on the centre is put at three times
  /// the angle to the arc point.
  void calcDimExtLineDir() override;
  void calcExtLinePoints() override;
  /// The side of text moved outside: the middle of the arc for arcs of 90
  /// degrees and more, else along extension line 1.
  ZaGeVector3d getMiddleVector() const override;
  /// Text justified towards an extension line (DIMJUST 1 or 2) keeps the
  /// symbol before it (and, with an inspection label or rate, 0.9 text
  /// heights more) clear of the arrowhead; other justifications as on any
  /// angle, with the box taking in the symbol unless DIMJUST is 3 or 4.
  void adjustTextByHor(double dimexe) override;
  /// Whether the user's text box crosses the chord between the arrowhead
  /// tips.
  bool isUserDefTextInside() const;
  /// Arrowheads that do not fit beside a user's text on the chord go to
  /// the other side.
  void checkArrowsPlace();
  /// The text's extents, then the symbol laid out beside them.
  void calcTextExtents(ZaDbMText* text, bool recalculate);
  /// The label's and the rate's extents, then the symbol laid out again.
  void calcInspectionExtents(ZaDbMText* label, ZaDbMText* rate, bool recalculate);
  /// The text box with the gap, in plane coordinates about the unturned
  /// text; `withSymbol` takes in the symbol's arc (not with an inspection
  /// label or rate, whose box is the inspection row's).
  void addGapToTextExtents(bool withSymbol) override;
  /// The symbol's arc beside the unturned text at m_textPosition: before
  /// it (type 0), above it (type 1), nothing for type 2.
  void applyArcParam();
  /// The symbol's arc laid out and turned with `text` about m_textPosition.
  void fitArcParam(ZaDbMText* text);
  /// Runs `step` (a layout step that reads the text's width and height)
  /// with the sizes of the text box that takes in the symbol.
  template <class Step>
  void withSymbolBox(Step step);

  std::int16_t m_arcSymbolType = 2;
  ZaGeCircArc2d m_arcSymbol;

 private:
  /// Runs `step` with the text's width and height taken from
  /// m_textBoxExtents (less the gap); the sizes come back afterwards.
  template <class Step>
  void withBoxSizes(Step step);
  void adjustTextByHorInBox(double dimexe);
  /// Width and height of the text, or of the inspection row, without gap.
  double widthNoGap() const;
  double heightNoGap() const;
};

template <class Step>
void ZaArcLenRecomputorEngine::withBoxSizes(Step step) {
  const double h = m_textHeight, w = m_textWidth;
  const ZaGePoint3d lo = m_textBoxExtents.minPoint(), hi = m_textBoxExtents.maxPoint();
  const bool sized = h > 0 && w > 0 && !m_labelShown && !m_rateShown && lo.x <= hi.x && lo.y <= hi.y;
  if (sized) {
    m_textWidth = hi.x - lo.x - 2 * m_gap;
    m_textHeight = hi.y - lo.y - 2 * m_gap;
  }
  step();
  m_textWidth = w;
  m_textHeight = h;
}

template <class Step>
void ZaArcLenRecomputorEngine::withSymbolBox(Step step) {
  addGapToTextExtents(true);
  withBoxSizes(step);
}
