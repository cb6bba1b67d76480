// Protocol extensions of entity classes: intersections with other
// entities, the multi-mode grips and the line style modifiers kept in an
// entity's extended data. The classes are registered by the core module;
// implementations are attached to entity classes by their users.
#pragma once

#include "runtime/rx/RxObject.h"
#include "database/entity/ZaDbSubentId.h"
#include "database/entity/ZaDbUtils.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/base/ZaResult.h"

class ZaDbEntity;
class ZaGePlane;
class ZaGiDgLinetypeModifiers;
class ZaGiSubEntityTraits;

/// Answers `ZaDbEntity::intersectWith` and `boundingBoxIntersectWith` for
/// the entity classes it is attached to. Points found are appended.
class ZaDbEntityIntersectionPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbEntityIntersectionPE);
  virtual ZaResult intersectWith(const ZaDbEntity* entity, const ZaDbEntity* other, ZaDb::Intersect type,
                                 ZaGePoint3dArray& points, ZaGsMarker thisMarker,
                                 ZaGsMarker otherMarker) const = 0;
  /// The intersections of both entities projected onto `projPlane`, taken
  /// back onto `entity`.
  virtual ZaResult intersectWith(const ZaDbEntity* entity, const ZaDbEntity* other, ZaDb::Intersect type,
                                 const ZaGePlane& projPlane, ZaGePoint3dArray& points, ZaGsMarker thisMarker,
                                 ZaGsMarker otherMarker) const = 0;
  virtual ZaResult boundingBoxIntersectWith(const ZaDbEntity* entity, const ZaDbEntity* other,
                                            ZaDb::Intersect type, ZaGePoint3dArray& points,
                                            ZaGsMarker thisMarker, ZaGsMarker otherMarker) const = 0;
  virtual ZaResult boundingBoxIntersectWith(const ZaDbEntity* entity, const ZaDbEntity* other,
                                            ZaDb::Intersect type, const ZaGePlane& projPlane,
                                            ZaGePoint3dArray& points, ZaGsMarker thisMarker,
                                            ZaGsMarker otherMarker) const = 0;
};

/// The grips of several modes of an entity. Nothing in this system asks
/// for them; the class is registered so that modules may attach their own.
class ZaDbMultiModesGripPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbMultiModesGripPE);
};

/// The line style modifiers (widths, dash scales, shifts) of an entity
/// drawn with a DGN line style, kept in the entity's extended data.
class ZaDbDgnLSModifiersPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDgnLSModifiersPE);
  virtual bool hasDgnLSModifiersXData(const ZaDbEntity* entity) const = 0;
  virtual ZaResult readDgnLSModifiersXData(const ZaDbEntity* entity, ZaGiDgLinetypeModifiers& modifiers,
                                           double& scale) const = 0;
  virtual ZaResult readDgnLSModifiersXData(const ZaDbEntity* entity, ZaGiSubEntityTraits& traits) const = 0;
  virtual ZaResult writeDgnLSModifiersXData(ZaDbEntity* entity, const ZaGiDgLinetypeModifiers& modifiers,
                                            double scale) const = 0;
  virtual ZaResult removeDgnLSModifiersXData(ZaDbEntity* entity) const = 0;
};
