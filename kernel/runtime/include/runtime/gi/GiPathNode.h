// One node of the path of drawables being drawn, innermost first.
#pragma once

#include <cstdint>

#include "runtime/gi/Gi.h"

class ZaGeMatrix3d;

/// A node of a drawable path: the drawable drawn at this level and the
/// next node toward the root. A draw context hands the innermost node out
/// through `currentGiPath`.
class ZaGiPathNode {
 public:
  virtual ~ZaGiPathNode() = default;
  /// The next node toward the root, or null at the root.
  virtual const ZaGiPathNode* parent() const = 0;
  /// The drawable's id; null for a transient drawable.
  virtual ZaDbStub* persistentDrawableId() const = 0;
  /// The drawable when it has no id; null otherwise.
  virtual const ZaGiDrawable* transientDrawable() const = 0;
  /// The transform in force when the drawable started; null for none.
  virtual const ZaGeMatrix3d* modelToWorld() const { return nullptr; }
  virtual std::int64_t selectionMarker() const = 0;
};
