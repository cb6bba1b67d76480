// The outline of an oriented box seen along the Z axis of a local frame: the
// closed contour of box corners, counter-clockwise, that the box tests of a
// polygon shape compare with the polygon in its frame's XY plane.
#pragma once

#include "gi/clipengine/ExClipContext.h"
#include "gi/clipengine/ExClipShape.h"

namespace ExClip {

/// A local frame: a point p is (v · xAxis, v · yAxis, v · zAxis) with
/// v = p − origin, or just p − origin when only translated.
struct Basis {
  ZaGeVector3d xAxis = ZaGeVector3d::kXAxis, yAxis = ZaGeVector3d::kYAxis, zAxis = ZaGeVector3d::kZAxis;
  ZaGePoint3d origin{0.0, 0.0, 0.0};
  ZaGePoint3d toLocal(const ZaGePoint3d& p, bool translateOnly) const;
  /// A frame whose z axis is `n` and x axis its perpendicular.
  void setOrtho(const ZaGeVector3d& n, const ZaGePoint3d& o);
  void toLocal(const ZaGePoint3d& p, ZaGePoint3d& out, bool translateOnly) const { out = toLocal(p, translateOnly); }
  void toGlobal(const ZaGePoint3d& p, ZaGePoint3d& out, bool translateOnly) const;
  void toGlobal(const ZaGeVector3d& v, ZaGeVector3d& out) const;
};

/// Appends the outline's corners (local coordinates) to `out` by walking
/// the silhouette edges; true when the walk came back to its first corner.
bool projectOBBInBasis(ClipContext& ctx, const ClipOBB& box, const Basis& basis, bool translateOnly,
                       PolygonChain& out, double tol);

}  // namespace ExClip
