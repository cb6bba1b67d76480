// Recognition of simple analytic curves in general ones, and the sampling
// that its tests use.
#pragma once

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGe.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeTol.h"

class ZaGeCurve2d;
class ZaGeCurve3d;

/// A plain value object: set the options, call `recognize`, read
/// `sameParametrization`. Recognized curves are new objects that the caller
/// owns. This build recognizes 3D curves: circular elliptical arcs become
/// circular arcs (same parametrization), and any other non-simple curve that
/// is straight within the tolerance becomes a segment parametrized like it.
class ZaGeSimplifier {
 public:
  ZaGeSimplifier() = default;

  ZaGeSimplifier& setTolerance(double tol) {
    m_tol = ZaGeTol(tol, tol);
    return *this;
  }
  ZaGeSimplifier& setParamSteps(int steps) {
    m_paramSteps = steps;
    return *this;
  }

  /// A new simpler curve equal to `curve` over `range` (null: its own
  /// interval), or null. `allowNurbs` lets NURBS inputs be looked at.
  ZaGeCurve3d* recognize(const ZaGeCurve3d* curve, const ZaGeInterval* range, const ZaGeTol& tol, bool allowNurbs);
  /// The 2D form: only offset curves have a simpler equivalent, and this
  /// build has no 2D offset curve, so every 2D curve gives null.
  ZaGeCurve2d* recognize(const ZaGeCurve2d* curve, const ZaGeInterval* range, const ZaGeTol& tol, bool allowNurbs);

  /// The kinds the recognizers never touch.
  static bool isSimple(ZaGe::EntityId type);
  /// n parameters evenly over `range` made finite against `envelope`
  /// (an open side at -+1000 when the envelope is open too); n = 1 gives
  /// the middle.
  static ZaArray<double> sampleParams(const ZaGeInterval& envelope, const ZaGeInterval& range, int n);
  static ZaArray<double> sampleParams(const ZaGeCurve3d* curve, const ZaGeInterval& range, int n);
  static ZaArray<ZaGePoint3d> samplePoints(const ZaGeCurve3d* curve, const ZaArray<double>& params);
  static ZaArray<double> sampleParams(const ZaGeCurve2d* curve, const ZaGeInterval& range, int n);
  static ZaArray<ZaGePoint2d> samplePoints(const ZaGeCurve2d* curve, const ZaArray<double>& params);

  /// Whether the last `recognize` returned a curve with the input's
  /// parametrization.
  bool sameParametrization = false;

 private:
  ZaGeCurve3d* recognizeLine(const ZaGeCurve3d& curve, const ZaGeInterval& work) const;

  ZaGeTol m_tol{1e-9, 1e-9};
  int m_paramSteps = 30;
};
