// The watcher of dimension associativity objects: geometry that an
// associative dimension measures changed, so the dimension moves onto it
// and rebuilds its block.
#pragma once

#include "database/object/ZaDbObjectReactor.h"

/// Holds no state; the recompute module attaches one instance to the
/// associativity class while it is loaded.
///
/// Example: a rotated dimension whose first extension-line origin refers
/// to the end point of a line from (0,0) to (10,0) measures 20 once that
/// end moves to (20,0).
class ZaDbDimAssocWatcherPEImpl : public ZaDbEvalWatcherPE {
 public:
  /// A change of anything but the association's own dimension moves the
  /// dimension onto its geometry (`ZaDbDimAssoc::followGeometry`); a
  /// dimension that moves rebuilds its block when it closes, one already
  /// in place keeps the block it has. The changes that move makes do not
  /// come back here.
  void modified(ZaDbObject* watcher, const ZaDbObject* changed) override;
};
