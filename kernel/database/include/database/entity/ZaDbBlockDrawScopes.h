// Scopes that drawing a block inside an entity (a block reference, an
// arrayed insert, a dimension's block) holds while it draws.
#pragma once

#include "runtime/gi/GiGeometry.h"
#include "geometry/basics/ZaGeMatrix3d.h"

class ZaDbBlockTableRecordImpl;

/// Marks a block as being drawn, and counts the nesting of such draws, for
/// its lifetime: a block that holds itself, or nests deeper than damaged
/// data should (256 levels), is not taken.
class ZaDbBlockInUse {
 public:
  explicit ZaDbBlockInUse(const ZaDbBlockTableRecordImpl* block);
  ~ZaDbBlockInUse();
  ZaDbBlockInUse(const ZaDbBlockInUse&) = delete;
  ZaDbBlockInUse& operator=(const ZaDbBlockInUse&) = delete;
  /// False when the block contains itself or nests too deep.
  bool taken() const { return m_taken; }

 private:
  const ZaDbBlockTableRecordImpl* m_block;
  bool m_taken = false;
};

/// Pushes a model transform for its lifetime.
class ZaDbModelTransformScope {
 public:
  ZaDbModelTransformScope(ZaGiGeometry& geom, const ZaGeMatrix3d& m) : m_geom(geom) { m_geom.pushModelTransform(m); }
  ~ZaDbModelTransformScope() { m_geom.popModelTransform(); }
  ZaDbModelTransformScope(const ZaDbModelTransformScope&) = delete;
  ZaDbModelTransformScope& operator=(const ZaDbModelTransformScope&) = delete;

 private:
  ZaGiGeometry& m_geom;
};
