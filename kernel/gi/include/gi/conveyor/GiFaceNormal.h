// The unit normal of a planar polygon, for shell faces, facets and devices.
#pragma once

#include <cstdint>

#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

/// Adds the fan-triangle cross products of the polygon into `positive`
/// when they agree with the sum so far and into `negative` otherwise (a
/// NaN product counts as disagreeing).
template <class Points>
void zagiSquareValues(std::int32_t numPoints, Points points, ZaGeVector3d& positive, ZaGeVector3d& negative) {
  positive = ZaGeVector3d();
  negative = ZaGeVector3d();
  if (numPoints < 3) return;
  const ZaGePoint3d p0 = points[0];
  for (std::int32_t i = 1; i + 1 < numPoints; ++i) {
    const ZaGePoint3d pi = points[i];
    const ZaGePoint3d pn = points[i + 1];
    const ZaGeVector3d c = (pn - p0).crossProduct(pi - p0);
    if (c.dotProduct(positive) >= 0.0) positive += c;
    else negative += c;
  }
}

/// The unit normal of a planar polygon, oriented against the right-hand
/// rule of the vertex order: (0,0,0), (1,0,0), (0,1,0) gives (0,0,-1).
/// Fewer than three points, or a polygon without area, give the zero
/// vector. `Points` is anything indexable that yields points.
template <class Points>
ZaGeVector3d zagiFaceNormal(std::int32_t numPoints, Points points) {
  ZaGeVector3d positive;
  ZaGeVector3d negative;
  zagiSquareValues(numPoints, points, positive, negative);
  ZaGeVector3d sum = positive + negative;
  if (sum.length() > ZaGeContext::gTol.equalPoint()) return sum / sum.length();
  if (negative.length() > ZaGeContext::gTol.equalPoint()) return negative / negative.length();
  return negative;
}
