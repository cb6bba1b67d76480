// The protocol extension that rebuilds a dimension's block and measures
// it: the recompute module attaches one to each dimension class; without
// one, recompute and measurement do nothing.
#pragma once

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaString.h"

class ZaDbDimension;
class ZaDbDimensionObjectContextData;

/// Rebuilds the block of a dimension from its definition points (for one
/// annotation scale's data, or for the dimension itself when `data` is
/// null), measures it and formats measured values. The class carries no
/// pseudo-constructor; concrete recomputers come from the recompute module.
class ZaDbDimensionRecomputePE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDimensionRecomputePE);
  /// Stores the measured value through setMeasurementValue.
  virtual void recomputeDimMeasurement(ZaDbDimension* dim) = 0;
  /// Fills the block of `data` (null: the dimension's own, reached
  /// through `ZaDbDimension::dimBlock`).
  virtual void recomputeDimBlock(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) = 0;
  virtual void formatMeasurement(ZaDbDimension* dim, ZaString& out, double value, const ZaString& format) = 0;

  /// The extension attached to the dimension's class; null when none.
  static ZaSmartPtr<ZaDbDimensionRecomputePE> getRecomputer(const ZaDbDimension* dim);
  /// Stores the measurement; the dimension must be open for write.
  static void setMeasurementValue(ZaDbDimension* dim, double value);
  /// Block position (0,0), scale (1,1,1) and rotation 0; the dimension
  /// must be open for write.
  static void resetDimBlockInsertParams(ZaDbDimension* dim);
};
