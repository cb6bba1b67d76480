// The knot forms of DGN B-splines and the geometry library's full knot
// vectors, both ways, and the normal form a stored curve takes before it
// becomes a geometry NURBS curve: full clamped knots, a closed curve opened
// by repeating its first poles, both ends clamped by knot insertion.
//
// A design file stores, for n poles of order k, no knots (uniform), the
// interior knots (n − k open, n − 1 closed) or the full list (n + k open,
// n + 1 closed), always over [0, 1].
#pragma once

#include <vector>

#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/basics/ZaGePoint3d.h"

namespace NURBSTools {
using KnotList = std::vector<double>;

/// Every knot at most 1e-10 from the front and then from the back removed,
/// each end at most `max` times (no limit for `max` <= 0).
void remove0_1(KnotList& knots, int max);
/// `count` ones at the end, then `count` zeros at the front.
void append0_1(KnotList& knots, int count);
/// The first `order` knots made equal to knot order − 1, the last `order`
/// to knot size − order.
void setEqual0_1(KnotList& knots, int order);

/// The full geometry vector of stored knots; a stored list that fits no
/// recognised count gives the default vector.
ZaGeKnotVector convertDgnKnotsToGeKnots(const ZaGeKnotVector& knots, int order, int poles, bool closed, bool fit);
/// A full vector as callers of the element see it: a closed curve's end
/// knots made periodic, optionally divided by the last knot.
ZaGeKnotVector convertGeKnotsToDgnKnots(const ZaGeKnotVector& knots, int order, bool closed, bool normalise);
/// The stored form of a full vector: its end knots dropped and, when the
/// rest is uniform, nothing.
ZaGeKnotVector convertGeKnotsToDgnCompressedKnots(const ZaGeKnotVector& knots, int order, bool fit, bool closed);

/// A stored curve in normal form: `points`, `weights` (one per point) and
/// the full clamped `knots` (points + order).
class CurveContainer {
 public:
  /// Throws ZaError(eInvalidInput) for an order below 2, fewer poles than
  /// the order, closed knots that do not describe one period, and knots
  /// that decrease by more than 1e-7.
  CurveContainer(const std::vector<ZaGePoint3d>& points, const std::vector<double>& weights, const KnotList& knots,
                 int order, bool closed);
  /// An empty list becomes the default full vector: closed n + 1 knots i / n,
  /// open the clamped uniform vector.
  static void UpdateEmptiesToDefaults(int poles, KnotList& knots, int order, bool closed);

  std::vector<ZaGePoint3d> points;
  std::vector<double> weights;
  KnotList knots;
  int order = 0;

 private:
  void TranslateMicrostationFormat(int poles, bool closed);
  void OpenClosedCurves(bool closed);
  void ConvertToNormalForm();
};

/// The default knots of a fit-point curve of `fitPoints` points (order 4):
/// four zeros, b / (m − 1) for b = 1 .. m − 2, four ones.
void fitDefaultKnots(int fitPoints, KnotList& knots);

/// Cuts every interior knot value that occurs `order` times in a row down to
/// order − 1 copies, one point (and weight) less each time.
void correctNurbCurveKnots(KnotList& knots, int order, std::vector<ZaGePoint3d>& points, std::vector<double>& weights);
}  // namespace NURBSTools
