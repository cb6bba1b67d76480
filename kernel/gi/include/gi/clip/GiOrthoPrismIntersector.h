// The node that keeps only the geometry inside a prism: an XY boundary
// polygon extruded between an optional lower and upper Z limit.
#pragma once

#include <cstdint>

#include "gi/conveyor/GiConveyorNode.h"
#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGePoint2d.h"

class ZaGiConveyorContext;
class ZaGiDeviation;

/// Geometry wholly inside passes as the same call; geometry that is cut is
/// replaced by its inside pieces; geometry wholly outside is dropped. The
/// status word collects 8 whenever something was cut away. Create it
/// through `createObject` (class "ZaGiOrthoPrismIntersector").
class ZaGiOrthoPrismIntersector : public ZaGiConveyorNode {
 public:
  ZA_DECLARE_MEMBERS(ZaGiOrthoPrismIntersector);

  /// The boundary (none, two opposite corners of a rectangle, or a
  /// polygon) and the Z limits; a cleared flag leaves that side open. A
  /// single point throws ZaError(eInvalidInput) and keeps the old prism.
  virtual void set(std::int32_t nPoints, const ZaGePoint2d* points, bool bClipLowerZ, double dLowerZ,
                   bool bClipUpperZ, double dUpperZ) = 0;
  virtual void set(const ZaGePoint2dArray& points, bool bClipLowerZ, double dLowerZ, bool bClipUpperZ,
                   double dUpperZ) = 0;
  virtual void get(ZaGePoint2dArray& points, bool& bClipLowerZ, double& dLowerZ, bool& bClipUpperZ,
                   double& dUpperZ) const = 0;
  virtual void setDeviation(const ZaArray<double, ZaMemoryAllocator<double>>& deviations) = 0;
  virtual void setDeviation(const ZaGiDeviation* pDeviation) = 0;
  virtual void setDrawContext(ZaGiConveyorContext* pDrawContext) = 0;
  virtual std::uint32_t clipStatus() const = 0;
  virtual void clearClipStatus() = 0;
};
