/*
 * Measures the length of a 3D curve between two parameters by Gauss integration, and inverts that
 * measure by Newton steps to find the parameter at a given length from a datum.
 */
#include "ZaGeCurveLengthUtils.h"

#include <algorithm>
#include <cmath>

#include "ZaGeCurve3dImpl.h"
#include "ZaGeNmFunc.h"

namespace {

constexpr int kMaxSteps = 64;

}  // namespace

double ZaGeCurveLengthUtils::length(const ZaGeCurve3dImpl& curve, double from, double to, double tol,
                                    bool refineAll, bool& converged) {
  ZaGeNmFunc::GeGaussData data;
  data.tol = tol;
  data.startParam = from;
  data.paramLength = to - from;
  data.refineAll = refineAll;
  double coarse = 0.0;
  converged = ZaGeNmFunc::gauss(&curve, from, (from + to) * 0.5, to, coarse, data);
  return data.sum + data.correctionSum;
}

double ZaGeCurveLengthUtils::paramAtLength(const ZaGeCurve3dImpl& curve, double datum, double length, bool forward,
                                           double tol) {
  const double target = forward ? length : -length;
  const double accuracy = std::fabs(tol) * std::max(1.0, std::fabs(target));
  double t = datum;
  ZaGeVector3dArray derivs;
  for (int i = 0; i < kMaxSteps; ++i) {
    bool converged = false;
    const double miss = target - ZaGeCurveLengthUtils::length(curve, datum, t, tol, true, converged);
    // The negated comparison also ends the loop when miss is NaN.
    if (!(std::fabs(miss) > accuracy)) break;
    curve.evalPoint(t, 1, derivs);
    const double speed = derivs.length() == 0 ? 0.0 : derivs[0].length();
    if (!(speed > 0.0)) break;
    // Length grows with t at the rate of speed, so a miss of 6 at speed 2 moves t by 3.
    t += miss / speed;
  }
  return t;
}
