// The sampler of 2D polylines and segment chains: the points of a parameter
// range, arcs subdivided so that no chord strays from its arc by more than
// the deviation (or, in count mode, a fixed number of points per full turn).
#pragma once

#include "polylines/ZaGeBulgeArc.h"
#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGePoint2d.h"

class ZaGePolyline2dImpl;

/// One sampling call over one polyline or chain. A closed chain whose last
/// vertex differs from its first is sampled with the closing segment. The
/// curve is read, never changed.
class ZaGePolyline2dDrawer {
 public:
  ZaGePolyline2dDrawer(const ZaGePolyline2dImpl& curve, bool isChain);

  /// The polyline over [from, to], extrapolated outside its knots; a
  /// reversed or non-finite range throws ZaError(eInvalidInput).
  void appendSamplePoints_Polyline(double from, double to, double approxEps, ZaGePoint2dArray& points,
                                   ZaGeDoubleArray* params);
  /// The chain over [from, to] with arc-length parameters; a reversed range
  /// or one outside the chain appends nothing.
  void appendSamplePoints_SegmentChain(double from, double to, double approxEps, ZaGePoint2dArray& points,
                                       ZaGeDoubleArray* params);
  /// The whole chain with `samples` points per full turn on arcs.
  void appendSamplePointsOptimal(int samples, ZaGePoint2dArray& points);
  /// The whole arc of segment i (throws ZaError_InvalidIndex for a straight
  /// or missing one).
  void arcSamplePoints(ZaGePoint2dArray& points, double approxEps, int i, bool countMode);

  bool isSegmentLine(int i) const;
  za_ge_bulge::BulgeArc getArcAt(int i) const;
  int vertexCount() const { return int(m_vertices.length()); }

 private:
  struct Range;
  double paramAt(int i) const;
  double global2Local(double g, int i) const;
  ZaGePoint2d linePoint(int i, double g) const;
  void arcRange(int i, double u0, double u1, double eps, ZaGePoint2dArray& points, ZaGeDoubleArray* params,
                bool countMode) const;
  void appendSamplePointsAB00(int i, double eps, ZaGePoint2dArray& points, ZaGeDoubleArray* params, bool countMode);
  void appendPointsNoLastAB00(int i, double eps, ZaGePoint2dArray& points, ZaGeDoubleArray* params, bool countMode);
  void appendSegmentRange(int i, double from, double to, double eps, ZaGePoint2dArray& points,
                          ZaGeDoubleArray* params);
  void appendPointsNoLast(int i, double from, double to, double eps, ZaGePoint2dArray& points,
                          ZaGeDoubleArray* params);
  void appendPolylineSegment(int i, double from, double to, ZaGePoint2dArray& points, ZaGeDoubleArray* params);
  void wholePath(double eps, ZaGePoint2dArray& points, ZaGeDoubleArray* params, bool countMode);
  void closeOutput(ZaGePoint2dArray& points) const;
  bool findPolylineSegments(double from, double to, int& start, int& end) const;
  void polylineInside(const Range& r, double eps, ZaGePoint2dArray& points, ZaGeDoubleArray* params);
  void polylineClosing(const Range& r, ZaGePoint2dArray& points, ZaGeDoubleArray* params) const;
  bool scanChain(double from, double to, int& start, int& end);
  void chainInside(double from, double to, int start, int end, double eps, ZaGePoint2dArray& points,
                   ZaGeDoubleArray* params);

  const ZaGePolyline2dImpl* m_curve;
  bool m_isChain;
  bool m_closed;
  ZaGePoint2dArray m_vertices;
  ZaGeDoubleArray m_bulges;
  ZaGeDoubleArray m_cumulative;
};
