// TODO-INTEGRATION: MINIMAL VERSION of the drawing clip boundary that
// entities push while drawing (a viewport's or a clipped block reference's):
// the fields the conveyor's clipping reads. The vectorizer core completes
// the class.
#pragma once

#include "ZaGeMatrix3d.h"
#include "ZaGePoint2d.h"

/// A 2D boundary in its own clip space with optional front and back Z
/// limits. `m_xToClipSpace` maps the drawing's coordinates into the clip
/// space; `m_xInverseBlockRefXForm` undoes the block reference the boundary
/// belongs to.
class ZaGiClipBoundary {
 public:
  ZaGePoint2dArray m_Points;
  ZaGeMatrix3d m_xToClipSpace;
  ZaGeMatrix3d m_xInverseBlockRefXForm;
  bool m_bClippingFront = false;
  bool m_bClippingBack = false;
  double m_dFrontClipZ = 0.0;
  double m_dBackClipZ = 0.0;
};
