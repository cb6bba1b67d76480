// TODO-INTEGRATION: MINIMAL VERSION of one level of the drawable path that
// the vectorizer keeps while drawing: the fields its draw cycle fills. The
// entity services complete the record with its path-node view.
#pragma once

#include <cstdint>

#include "Gi.h"
#include "ZaGeMatrix3d.h"

class ZaGiDrawable;

/// One drawable of the path being drawn, innermost last.
class ZaGiDrawableDesc {
 public:
  ZaGiDrawableDesc* parent = nullptr;
  ZaDbStub* persistentId = nullptr;
  const ZaGiDrawable* drawable = nullptr;
  /// The drawable's attribute flags; a nested drawable may or in 0x100.
  std::uint32_t flags = 0;
  std::int64_t selectionMarker = 0;
  ZaGeMatrix3d modelToWorld;
  /// Null unless a model transform was in force when the drawable started.
  const ZaGeMatrix3d* pModelToWorld = nullptr;
  /// Bit 0: the rest of this drawable may be skipped (a hit test has its
  /// answer).
  std::uint32_t markFlags = 0;
  void markToSkip(bool bSkip) { markFlags = bSkip ? (markFlags | 1u) : (markFlags & ~1u); }
  bool isMarkedToSkip() const { return (markFlags & 1u) != 0; }
};
