// The layout engine of arc-length dimensions: the angular layout engine
// with the arc measured between two points of a circle, extension lines
// radial for arcs of 90 degrees and more and parallel for smaller ones,
// and the arc-length symbol beside or above the text.
#pragma once

#include "annotation/recompute/ZaAngularRecomputorEngine.h"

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
  /// symbol before it (and the room an inspection label takes) clear of
  /// the arrowhead; other justifications as on any angle.
  void adjustTextByHor(double dimexe) override;
  /// Whether the user's text box crosses the chord between the arrowhead
  /// tips.
  bool isUserDefTextInside() const;
  /// Arrowheads that do not fit beside a user's text on the chord go to
  /// the other side.
  void checkArrowsPlace();
  /// Runs `step` with the text box grown by the arc-length symbol (before
  /// the text: wider by the symbol; above it: taller by its top).
  template <class Step>
  void withSymbolBox(Step step);

  std::int16_t m_arcSymbolType = 2;
};

template <class Step>
void ZaArcLenRecomputorEngine::withSymbolBox(Step step) {
  const double h = m_textHeight, w = m_textWidth;
  const bool shown = h > 0 && w > 0;
  // The half circle of 0.8 h before the text ends 1.8 h beyond the text's
  // edge; the flat arc over it stands 0.3 h above the text's top.
  if (shown && m_arcSymbolType == 0) m_textWidth = w + 1.8 * h;
  if (shown && m_arcSymbolType == 1) m_textHeight = 1.3 * h;
  step();
  m_textWidth = w;
  m_textHeight = h;
}
