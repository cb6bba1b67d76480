// The working form of a NURBS curve: three array views (knots, control
// points, weights) that are borrowed from another curve or owned through an
// allocator; evaluation, bounds, validation, splitting and cutting.
#pragma once

#include <utility>

#include "geometry/basics/ZaGeAllocator.h"
#include "geometry/basics/ZaGeArrayView.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGeNurbCurve3d;

/// A NURBS curve as views: order = knot count - point count, domain
/// [knots[p], knots[m]], rational when weights are present. With a null
/// `allocator` the arrays are borrowed and must outlive the curve; otherwise
/// they belong to the curve and are released through it. Moved, never copied.
///
/// Nothing is checked except by `validate`. Splits and cuts report failure by
/// false (a parameter at an end, a full-multiplicity knot, a range no longer
/// than tol); `splitAtAlways` throws instead.
class ZaGeLightNurbCurve {
 public:
  ZaGeArrayView<const double> knots;
  ZaGeArrayView<const ZaGePoint3d> points;
  ZaGeArrayView<const double> weights;
  ZaGeAllocator* allocator = nullptr;

  ZaGeLightNurbCurve() = default;
  ZaGeLightNurbCurve(const ZaGeLightNurbCurve&) = delete;
  /// Takes the source's views and ownership; the source keeps borrowing views.
  ZaGeLightNurbCurve(ZaGeLightNurbCurve&& source) noexcept { *this = std::move(source); }
  ZaGeLightNurbCurve& operator=(const ZaGeLightNurbCurve&) = delete;
  /// Takes the source's views and ownership; the source keeps borrowing views.
  /// Whatever this curve owned is not released.
  ZaGeLightNurbCurve& operator=(ZaGeLightNurbCurve&& source) noexcept;
  ~ZaGeLightNurbCurve() { destroy(); }

  /// Releases owned arrays (fields keep their values).
  void destroy();
  /// destroy, then empty views.
  void reset();
  void initBorrowFrom(ZaGeArrayView<const double> k, ZaGeArrayView<const ZaGePoint3d> p,
                      ZaGeArrayView<const double> w);
  void borrowFrom(ZaGeArrayView<const double> k, ZaGeArrayView<const ZaGePoint3d> p,
                  ZaGeArrayView<const double> w);
  void borrowFrom(const ZaGeLightNurbCurve& other);
  /// Borrows the curve's stored arrays as they are (make its NURBS form
  /// current first).
  void borrowFrom(const ZaGeNurbCurve3d& curve);

  int degree() const { return int(knots.count) - int(points.count) - 1; }
  /// out[0] := point at t, out[1 .. n] := derivatives; tol serves the span search.
  void evaluate(double t, ZaGeArrayView<ZaGeVector3d> out, double tol) const;
  ZaGeExtents3d bounds() const;
  ZaGeExtents2d bounds2d() const;
  /// validateCurve with every check except weight presence and positivity.
  void validate(double tol) const;
  void validate(int flags, double tol) const;

  bool splitAt(double t, ZaGeArrayView<double>& leftKnots, ZaGeArrayView<ZaGePoint3d>& leftPoints,
               ZaGeArrayView<double>& leftWeights, ZaGeArrayView<double>& rightKnots,
               ZaGeArrayView<ZaGePoint3d>& rightPoints, ZaGeArrayView<double>& rightWeights, ZaGeAllocator& alloc,
               double tol) const;
  bool splitAt(double t, ZaGeLightNurbCurve& left, ZaGeLightNurbCurve& right, ZaGeAllocator& alloc,
               double tol) const;
  /// As splitAt, but a t at an end gives one empty side and lets the other
  /// borrow this curve; a failed interior split throws ZaError with
  /// eGeneralModelingFailure.
  void splitAtAlways(double t, ZaGeLightNurbCurve& left, ZaGeLightNurbCurve& right, ZaGeAllocator& alloc,
                     double tol) const;
  /// New full curves (the caller owns both, also after a failed split).
  bool splitAt(double t, ZaGeNurbCurve3d*& left, ZaGeNurbCurve3d*& right, double tol) const;

  bool cutInterval(const ZaGeRange& range, ZaGeArrayView<double>& outKnots, ZaGeArrayView<ZaGePoint3d>& outPoints,
                   ZaGeArrayView<double>& outWeights, ZaGeAllocator& alloc, bool& whole, double tol) const;
  bool cutInterval(const ZaGeRange& range, ZaGeLightNurbCurve& out, ZaGeAllocator& alloc, double tol) const;
  /// A new full curve on success (the caller owns it); out untouched on failure.
  bool cutInterval(const ZaGeRange& range, ZaGeNurbCurve3d*& out, double tol) const;

  /// A new full curve with copies of the arrays; the caller owns it.
  ZaGeNurbCurve3d* createGeCurve3d(double tol) const;
};
