// Newton solvers for a pair of 3D curves: where they meet (three equations
// in the two parameters) and where they touch (three more asking for
// parallel tangents), solved by least-squares steps.
#pragma once

#include "geometry/basics/ZaGeArrayView.h"

class ZaGeCurve3d;

/// C0(t0) - C1(t1) = 0. Each parameter is kept inside its range (brought
/// into it by whole periods first when marked periodic).
class ZaGeFunction_IntersectCurvesNS {
 public:
  void setCurve(int index, const ZaGeCurve3d* curve, const ZaGeRange& range, bool periodic);
  /// Residuals F and Jacobian J at x; 0, or 2 when the curves cannot be
  /// evaluated there.
  int evaluateValueDer(const double x[2], double F[3], double J[3][2]) const;
  int fixBounds(double x[2], const double previous[2]) const;
  /// From (x0, x1): true when the best point found is within tol of a
  /// meeting point and the iteration neither failed nor diverged. The best
  /// point is written either way. `minIter` rounds run before a slow
  /// decrease stops the run; `maxConverged` rounds within tol more polish.
  bool runNewtonRaphson(double x0, double x1, double& out0, double& out1, double tol, int minIter,
                        int maxConverged) const;

 protected:
  const ZaGeCurve3d* m_curves[2] = {nullptr, nullptr};
  ZaGeRange m_ranges[2];
  bool m_periodic[2] = {false, false};
};

/// The meeting equations and scale * (D0 x D1) / (|D0| |D1|) = 0.
class ZaGeFunction_TangentCurvesNS : public ZaGeFunction_IntersectCurvesNS {
 public:
  void setScale(double scale) { m_scale = scale; }
  int evaluateValueDer(const double x[2], double F[6], double J[6][2]) const;
  bool runNewtonRaphson(double x0, double x1, double& out0, double& out1, double tol, int minIter,
                        int maxConverged) const;

 private:
  double m_scale = 1.0;
};
