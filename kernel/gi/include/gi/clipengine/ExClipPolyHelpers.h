// The local frame in which the polygon clipper, which works in XY only,
// sees a set of planar contours: the average normal as Z, the centre of
// their extents as origin.
#pragma once

#include "gi/clipengine/ExClipTypes.h"

namespace ExClip {

/// Accumulates contours and builds the frame of their common plane.
struct PolyClipHelpersAttach {
  ZaGeVector3d normalSum{0.0, 0.0, 0.0};
  ZaGeExtents3d extents;
  unsigned count = 0;
  ZaGeVector3d xAxis = ZaGeVector3d::kXAxis, yAxis = ZaGeVector3d::kYAxis, zAxis = ZaGeVector3d::kZAxis;
  ZaGePoint3d frameOrigin{0.0, 0.0, 0.0};

  /// Adds the contour's normal (`normal` in its place when given) and extents.
  void add(const PolygonChain& contour, const ZaGeVector3d* normal = nullptr);
  /// False when no contour was added or their normals cancel out.
  bool makeNormal();
  void toLocal(PolygonChain& contour) const;
  void toWorld(PolygonChain& contour) const;
};

}  // namespace ExClip
