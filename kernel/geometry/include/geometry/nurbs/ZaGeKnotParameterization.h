// How an interpolating spline chooses the parameters of its fit points.
#pragma once

namespace ZaGe {

/// Chord length, square root of chord length, uniform steps, or knots given
/// by the caller; kNotDefinedKnotParam leaves a fit-data curve without NURBS data.
enum ZaGeKnotParameterization {
  kChord = 0,
  kSqrtChord = 1,
  kUniform = 2,
  kCustomParameterization = 15,
  kNotDefinedKnotParam = 16,
};

}  // namespace ZaGe
