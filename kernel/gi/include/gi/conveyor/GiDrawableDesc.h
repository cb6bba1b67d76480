// One level of the drawable path that the vectorizer keeps while drawing.
#pragma once

#include <cstdint>

#include "runtime/gi/Gi.h"
#include "runtime/gi/GiPathNode.h"
#include "geometry/basics/ZaGeMatrix3d.h"

class ZaGiDrawable;

/// One drawable of the path being drawn, innermost last. `draw` fills it
/// on its own stack and makes the parent current again when it returns.
class ZaGiDrawableDesc {
 public:
  /// Bits of the flags word (`markFlags`).
  enum : std::uint32_t {
    kSkip = 0x1,
    kSubSelection = 0x4,
    kSubGeometry = 0x10,
    kBreak = 0x20,
  };

  ZaGiDrawableDesc* parent = nullptr;
  /// The drawable's id; null for a transient drawable.
  ZaDbStub* persistentId = nullptr;
  const ZaGiDrawable* drawable = nullptr;
  /// The drawable's attribute flags; a nested drawable may or in 0x100.
  std::uint32_t flags = 0;
  /// The flags word: the marks below, and states selection keeps here.
  std::uint32_t markFlags = 0;
  std::int64_t selectionMarker = 0;
  ZaGeMatrix3d modelToWorld;
  /// Null unless a model transform was in force when the drawable started.
  const ZaGeMatrix3d* pModelToWorld = nullptr;

  /// The rest of this drawable may be skipped (a hit test has its answer).
  void markToSkip(bool bSkip) { setMark(kSkip, bSkip); }
  bool isMarkedToSkip() const { return (markFlags & kSkip) != 0; }
  /// Selection stops after this drawable.
  void markToBreak(bool bBreak) { setMark(kBreak, bBreak); }
  bool isMarkedToBreak() const { return (markFlags & kBreak) != 0; }
  bool isMarkedBySubSelection() const { return (markFlags & kSubSelection) != 0; }
  bool isMarkedBySubGeometry() const { return (markFlags & kSubGeometry) != 0; }
  void setMark(std::uint32_t bit, bool on) { markFlags = on ? (markFlags | bit) : (markFlags & ~bit); }
};

/// The descriptor that `draw` keeps on its stack, seen as a path node: its
/// parents are descriptors of the same kind.
class ZaGiLocalDrawableDesc : public ZaGiDrawableDesc, public ZaGiPathNode {
 public:
  const ZaGiPathNode* parent() const override {
    return static_cast<const ZaGiLocalDrawableDesc*>(ZaGiDrawableDesc::parent);
  }
  ZaDbStub* persistentDrawableId() const override { return persistentId; }
  const ZaGiDrawable* transientDrawable() const override { return persistentId ? nullptr : drawable; }
  const ZaGeMatrix3d* modelToWorld() const override { return pModelToWorld; }
  std::int64_t selectionMarker() const override { return ZaGiDrawableDesc::selectionMarker; }
};
