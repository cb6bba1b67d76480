// TODO-INTEGRATION: MINIMAL VERSION of the drawing clip boundary that
// entities push while drawing (a viewport's or a clipped block reference's):
// the fields the conveyor's clipping reads. The vectorizer core completes
// the class.
#pragma once

#include "ZaGeMatrix3d.h"
#include "ZaGePoint2d.h"
#include "ZaGeVector3d.h"

/// A 2D boundary in its own clip space with optional front and back Z
/// limits. `m_xToClipSpace` maps the drawing's coordinates into the clip
/// space; `m_xInverseBlockRefXForm` undoes the block reference the boundary
/// belongs to.
class ZaGiClipBoundary {
 public:
  ZaGePoint2dArray m_Points;
  /// The normal of the boundary's plane (a model section's plane).
  ZaGeVector3d m_vNormal = ZaGeVector3d::kZAxis;
  ZaGeMatrix3d m_xToClipSpace;
  ZaGeMatrix3d m_xInverseBlockRefXForm;
  bool m_bClippingFront = false;
  bool m_bClippingBack = false;
  double m_dFrontClipZ = 0.0;
  double m_dBackClipZ = 0.0;
};
