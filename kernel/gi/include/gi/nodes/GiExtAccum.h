// The node that measures everything drawn into it.
#pragma once

#include <cstdint>

#include "gi/conveyor/GiConveyorNode.h"
#include "runtime/base/ZaArray.h"

class ZaGeExtents3d;
class ZaGePoint3d;
class ZaGiDeviation;
class ZaGiTextStyle;

/// Ends a chain: widens one axis-aligned box until it encloses every
/// primitive it receives, in the coordinates the geometry arrives in, and
/// passes nothing on. Create it through `createObject` (class
/// "ZaGiExtAccum"), link it behind an output, give it a draw context and
/// deviations, reset, draw, then read the box.
class ZaGiExtAccum : public ZaGiConveyorNode {
 public:
  ZA_DECLARE_MEMBERS(ZaGiExtAccum);

  virtual void setDrawContext(ZaGiConveyorContext* pDrawContext) = 0;
  virtual void setDeviation(const ZaArray<double, ZaMemoryAllocator<double>>& deviations) = 0;
  virtual void setDeviation(const ZaGiDeviation* pDeviation) = 0;
  /// The node's input geometry.
  virtual ZaGiConveyorGeometry& geometry() = 0;
  /// False, leaving `extents` untouched, while the box is empty.
  virtual bool getExtents(ZaGeExtents3d& extents) const = 0;
  /// The box becomes `newExtents` exactly (the empty box restarts).
  virtual void resetExtents(const ZaGeExtents3d& newExtents) = 0;
  virtual void addExtents(const ZaGeExtents3d& extents) = 0;
  virtual bool plineContainBulges() const = 0;

  /// Measures a text through the context's drawing context: `minPoint` and
  /// `maxPoint` receive its box in the text's own axes (widened to the
  /// font's line box for TrueType styles), `pEndPos` the advance point and
  /// `pRawExtents` the box exactly as measured.
  static void textExtents(ZaGiConveyorContext* pDrawContext, const ZaGiTextStyle& textStyle, const wchar_t* msg,
                          std::int32_t length, std::uint32_t flags, ZaGePoint3d& minPoint, ZaGePoint3d& maxPoint,
                          ZaGePoint3d* pEndPos = nullptr, ZaGeExtents3d* pRawExtents = nullptr);
};
