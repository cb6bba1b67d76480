// Outlines of wide lightweight-polyline segments: the quadrilateral of a
// wide line segment and the band of a wide arc.
#pragma once

#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGeLineSeg2d;

/// The offset from sample i of a curve to its outer side.
class WidthEvaluator {
 public:
  virtual ~WidthEvaluator() = default;
  virtual ZaGeVector3d halfWidthAt(std::uint32_t index) const = 0;
};

/// A radial half width along arc samples, changing linearly with the
/// sample index from the start to the end width.
class ArcWidthEval : public WidthEvaluator {
 public:
  ArcWidthEval(double startWidth, double endWidth, double radius, const ZaGePoint3dArray& samples,
               const ZaGePoint3d& center);
  ZaGeVector3d halfWidthAt(std::uint32_t index) const override;

 private:
  double m_startRatio;
  double m_stepRatio;
  const ZaGePoint3dArray& m_samples;
  ZaGePoint3d m_center;
};

/// With a width above 1e-10 at either end: five points, the first four
/// right start, left start, left end, right end (left: the side of the
/// left normal; a negative width swaps that end's sides), at z =
/// `elevation`. Otherwise the list is made four points long and points
/// already there keep their values.
void getPlineSegmentPoints(const ZaGeLineSeg2d& segment, double startWidth, double endWidth, double elevation,
                           ZaGePoint3dArray& points);
/// Turns n samples into a closed band of 2n points: the outer side forward,
/// then the inner side backward.
void extendWidth(ZaGePoint3dArray& points, const WidthEvaluator& evaluator);
/// `extendWidth` with an `ArcWidthEval` over the points.
void extendPlineArcSegmentWidth(ZaGePoint3dArray& points, double startWidth, double endWidth, double radius,
                                const ZaGePoint3d& center);
