// The spatial filter: sorts primitives by their extents against an
// axis-aligned rectangle with optional Z limits, so that only geometry that
// crosses the region goes on to an exact clipper.
#pragma once

#include <cstdint>

#include "gi/conveyor/GiConveyorNode.h"
#include "runtime/base/ZaArray.h"

class ZaGeExtents2d;
class ZaGiConveyorContext;
class ZaGiConveyorGeometry;
class ZaGiConveyorInput;
class ZaGiConveyorOutput;
class ZaGiDeviation;
class ZaGiEmptyGeometry;

/// One input and three outputs: inside, intersects and disjoint. Every call
/// goes on whole and unchanged to exactly one of them, or is dropped when
/// that output's destination is `kNullGeometry`. Touching the region from
/// inside counts as inside, from outside as intersecting. Create it through
/// `createObject` (class "ZaGiSpatialFilter"; "ZaGiExtAccum" must be
/// registered too).
class ZaGiSpatialFilter : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiSpatialFilter);

  /// The destination that disconnects an output.
  static ZaGiEmptyGeometry& kNullGeometry;

  virtual ZaGiConveyorInput& input() = 0;
  virtual ZaGiConveyorOutput& insideOutput() = 0;
  virtual ZaGiConveyorOutput& intersectsOutput() = 0;
  virtual ZaGiConveyorOutput& disjointOutput() = 0;
  /// Stores the region as given. The filter is active while the rectangle
  /// is valid or a Z limit is on; inactive, its sources feed the disjoint
  /// destination directly.
  virtual void set(const ZaGeExtents2d& extents, bool bClipLowerZ, double dLowerZ, bool bClipUpperZ,
                   double dUpperZ) = 0;
  virtual void get(ZaGeExtents2d& extents, bool& bClipLowerZ, double& dLowerZ, bool& bClipUpperZ,
                   double& dUpperZ) const = 0;
  /// Whether the draw context's flags share a bit with `flag` (1 polylines,
  /// 2 NURBS curves, 4 text, 8 shapes are broken down before sorting).
  virtual bool isSimplifyOpt(std::uint32_t flag) const = 0;
  virtual void setDrawContext(ZaGiConveyorContext* pDrawContext) = 0;
  virtual void setDeviation(const ZaArray<double, ZaMemoryAllocator<double>>& deviations) = 0;
  virtual void setDeviation(const ZaGiDeviation* pDeviation) = 0;
};
