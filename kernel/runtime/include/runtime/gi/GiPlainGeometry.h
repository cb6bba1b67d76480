// Plain-double stand-ins for geometry values that runtime records store by
// value. The runtime sits below the geometry library, so these hold the same
// fields in the same layout (x then y; minimum corner then maximum corner)
// and a geometry-aware caller converts at the boundary.
#pragma once

/// A 2D point or vector, laid out as the geometry library's 2D point.
struct ZaGiPlainPoint2d {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const ZaGiPlainPoint2d&) const = default;
};
using ZaGiPlainVector2d = ZaGiPlainPoint2d;

/// A 3D box, minimum corner then maximum corner. The default is the empty
/// box (minimum 1e20, maximum -1e20 in each coordinate).
struct ZaGiPlainExtents3d {
  double minPoint[3] = {1e20, 1e20, 1e20};
  double maxPoint[3] = {-1e20, -1e20, -1e20};
  /// False for the empty box: some minimum lies above its maximum.
  bool isValidExtents() const {
    return minPoint[0] <= maxPoint[0] && minPoint[1] <= maxPoint[1] && minPoint[2] <= maxPoint[2];
  }
  bool operator==(const ZaGiPlainExtents3d&) const = default;
};

/// Point and vector equality tolerances, laid out as the geometry tolerance.
struct ZaGiPlainTol {
  double equalPoint = 1e-10;
  double equalVector = 1e-10;
  bool operator==(const ZaGiPlainTol&) const = default;
};
