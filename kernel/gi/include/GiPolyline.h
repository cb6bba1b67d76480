// The lightweight-polyline interface that entities hand to `plineProc`, and
// the outline of its wide segments.
#pragma once

#include "RxClass.h"
#include "RxObject.h"
#include "ZaGePoint3d.h"

class ZaGeCircArc2d;
class ZaGeCircArc3d;
class ZaGeLineSeg2d;
class ZaGeLineSeg3d;
class ZaGePoint2d;
class ZaGeVector3d;

/// A chain of line and arc segments in a plane (the plane of `normal` at
/// `elevation`), with a thickness and a constant or per-segment width.
/// Segment i runs from vertex i to vertex i + 1 (to vertex 0 for the last
/// segment of a closed polyline). Operations taking an index throw
/// ZaError(eInvalidIndex) for an index at or past `numVerts`.
class ZaGiPolyline : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiPolyline);

  enum SegType : std::int32_t { kLine = 0, kArc = 1, kCoincident = 2, kPoint = 3, kEmpty = 4 };

  virtual unsigned int numVerts() const = 0;
  virtual bool isClosed() const = 0;
  virtual ZaGeVector3d normal() const = 0;
  virtual double thickness() const = 0;
  virtual double getConstantWidth() const = 0;
  virtual bool hasWidth() const = 0;
  virtual bool hasPlinegen() const = 0;
  virtual double elevation() const = 0;
  virtual SegType segType(unsigned int index) const = 0;
  virtual void getLineSegAt(unsigned int index, ZaGeLineSeg2d& ln) const = 0;
  virtual void getLineSegAt(unsigned int index, ZaGeLineSeg3d& ln) const = 0;
  virtual void getArcSegAt(unsigned int index, ZaGeCircArc2d& arc) const = 0;
  virtual void getArcSegAt(unsigned int index, ZaGeCircArc3d& arc) const = 0;
  virtual void getPointAt(unsigned int index, ZaGePoint2d& pt) const = 0;
  virtual double getBulgeAt(unsigned int index) const = 0;
  virtual void getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const = 0;
  /// The database polyline behind this one, or null.
  virtual ZaRxObjectPtr getDbPolyline() const = 0;
};

/// The outline of a wide line segment: with a width above 1e-10 in
/// magnitude, `points` becomes five long and its first four are the right
/// start, left start, left end and right end corners (z = `elevation`; a
/// negative width swaps that end's sides). Otherwise `points` is made
/// four long, keeping the points it held.
void getPlineSegmentPoints(const ZaGeLineSeg2d& segment, double startWidth, double endWidth, double elevation,
                           ZaGePoint3dArray& points);

/// Turns n samples of a circular arc about `center` into the closed
/// outline of the arc widened from `startWidth` to `endWidth`: the outer
/// side forward, the inner side backward (2n points).
void extendPlineArcSegmentWidth(ZaGePoint3dArray& points, double startWidth, double endWidth, double radius,
                                const ZaGePoint3d& center);
