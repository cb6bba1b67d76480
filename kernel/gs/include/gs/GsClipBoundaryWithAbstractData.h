// A view's 3D clip boundary together with the extra boundary that came
// beside it: the boundary's members and an owned copy of the extra one.
#pragma once

#include <memory>

#include "gi/clip/GiClipBoundary.h"

class ZaGiClipBoundaryWithAbstractData : public ZaGiClipBoundary {
 public:
  ZaGiClipBoundaryWithAbstractData() = default;
  /// Copies the boundary's members and the extra boundary (null: none).
  ZaGiClipBoundaryWithAbstractData(const ZaGiClipBoundary& boundary, const ZaGiAbstractClipBoundary* abstractBoundary);
  const ZaGiAbstractClipBoundary* abstractBoundary() const { return m_abstract.get(); }

 private:
  std::unique_ptr<ZaGiAbstractClipBoundary> m_abstract;
};

/// A copy of an extra boundary of any of the kinds the geometry interface
/// defines (a multiple boundary copies its list, not the boundaries it
/// points to); null for null.
std::unique_ptr<ZaGiAbstractClipBoundary> zagsCloneAbstractClipBoundary(const ZaGiAbstractClipBoundary* boundary);
