// Intersections of entities: the geometry overrule's defaults, the entry
// points, the base fallbacks to the intersection extension, and the
// registration of the entity extensions without an implementation here.
#include "database/entity/ZaDbEntity.h"
#include "database/entity/ZaDbEntityIntersectionPE.h"
#include "database/entity/ZaDbEntityOverrule.h"

// Runs entity intersection queries through geometry overrules first and a per-class extension
// last. A public intersectWith call goes to the first overrule that applies to the entity; the
// default overrule bodies pass it to the next one, and the end of the chain calls
// subIntersectWith, which looks up the extension. An overrule that does not call its base body
// ends the chain there. The bounding-box queries skip the overrules and go straight to the
// extension. With no extension, both kinds of query return eNotImplementedYet.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbEntityIntersectionPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbMultiModesGripPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbDgnLSModifiersPE, ZaRxObject)

namespace zadb_entity_intersect {
ZaDbGeometryOverrule* firstGeometryOverrule(const ZaDbEntity* subject) {
  // The global switch is tested only at the start of a chain. Once an overrule is running, the
  // step to the next one no longer looks at it.
  if (!ZaRxOverrule::isOverruling() || !subject) return nullptr;
  return static_cast<ZaDbGeometryOverrule*>(ZaRxOverruleInternals::getFirstOverrule(subject, kGeometryOverrule));
}

// `current` is the overrule whose default body is running, and it alone fixes the position in the
// chain. The cast is unchecked and relies on the successor being a geometry overrule too.
ZaDbGeometryOverrule* nextGeometryOverrule(const ZaRxOverrule* current, const ZaDbEntity* subject) {
  return static_cast<ZaDbGeometryOverrule*>(ZaRxOverruleInternals::getNextOverrule(current, subject));
}

/// The extension of the entity's class or of the nearest class above it.
ZaSmartPtr<ZaDbEntityIntersectionPE> intersectionPE(const ZaDbEntity* entity) {
  return ZaDbEntityIntersectionPE::cast(entity);
}
}  // namespace zadb_entity_intersect

// ----- Overrule defaults -----
ZaResult ZaDbGeometryOverrule::intersectWith(const ZaDbEntity* e, const ZaDbEntity* other, ZaDb::Intersect type,
                                             ZaGePoint3dArray& points, ZaGsMarker thisMarker,
                                             ZaGsMarker otherMarker) {
  if (auto* next = zadb_entity_intersect::nextGeometryOverrule(this, e))
    return next->intersectWith(e, other, type, points, thisMarker, otherMarker);
  // The chain ends in the sub method and not in intersectWith, which would pick the first overrule
  // again and recurse without end. With two forwarding overrules A and B the path is
  // intersectWith, A, B, subIntersectWith.
  return e->subIntersectWith(other, type, points, thisMarker, otherMarker);
}

// The form with a plane has its own chain, so an overrule that replaces only the form without a
// plane leaves this one at its default.
ZaResult ZaDbGeometryOverrule::intersectWith(const ZaDbEntity* e, const ZaDbEntity* other, ZaDb::Intersect type,
                                             const ZaGePlane& plane, ZaGePoint3dArray& points,
                                             ZaGsMarker thisMarker, ZaGsMarker otherMarker) {
  if (auto* next = zadb_entity_intersect::nextGeometryOverrule(this, e))
    return next->intersectWith(e, other, type, plane, points, thisMarker, otherMarker);
  return e->subIntersectWith(other, type, plane, points, thisMarker, otherMarker);
}

// ----- Entry points -----
ZaResult ZaDbEntity::intersectWith(const ZaDbEntity* other, ZaDb::Intersect type, ZaGePoint3dArray& points,
                                   ZaGsMarker thisMarker, ZaGsMarker otherMarker) const {
  // Only this entity selects the overrules; `other` is merely passed along. Swapping the two
  // entities can therefore run different overrules.
  if (auto* o = zadb_entity_intersect::firstGeometryOverrule(this))
    return o->intersectWith(this, other, type, points, thisMarker, otherMarker);
  return subIntersectWith(other, type, points, thisMarker, otherMarker);
}

ZaResult ZaDbEntity::intersectWith(const ZaDbEntity* other, ZaDb::Intersect type, const ZaGePlane& plane,
                                   ZaGePoint3dArray& points, ZaGsMarker thisMarker, ZaGsMarker otherMarker) const {
  if (auto* o = zadb_entity_intersect::firstGeometryOverrule(this))
    return o->intersectWith(this, other, type, plane, points, thisMarker, otherMarker);
  return subIntersectWith(other, type, plane, points, thisMarker, otherMarker);
}

ZaResult ZaDbEntity::boundingBoxIntersectWith(const ZaDbEntity* other, ZaDb::Intersect type,
                                              ZaGePoint3dArray& points, ZaGsMarker thisMarker,
                                              ZaGsMarker otherMarker) const {
  // Both entities must be open for reading before the extension sees them. A null `other` passes
  // this check and is handed on, so the extension has to deal with it.
  assertReadEnabled();
  if (other) other->assertReadEnabled();
  const auto pe = zadb_entity_intersect::intersectionPE(this);
  // When there is no extension, `points` is left exactly as the caller passed it.
  return pe ? pe->boundingBoxIntersectWith(this, other, type, points, thisMarker, otherMarker) : eNotImplementedYet;
}

ZaResult ZaDbEntity::boundingBoxIntersectWith(const ZaDbEntity* other, ZaDb::Intersect type, const ZaGePlane& plane,
                                              ZaGePoint3dArray& points, ZaGsMarker thisMarker,
                                              ZaGsMarker otherMarker) const {
  assertReadEnabled();
  if (other) other->assertReadEnabled();
  const auto pe = zadb_entity_intersect::intersectionPE(this);
  return pe ? pe->boundingBoxIntersectWith(this, other, type, plane, points, thisMarker, otherMarker)
            : eNotImplementedYet;
}

// ----- Base sub operations -----
ZaResult ZaDbEntity::subIntersectWith(const ZaDbEntity* other, ZaDb::Intersect type, ZaGePoint3dArray& points,
                                      ZaGsMarker thisMarker, ZaGsMarker otherMarker) const {
  const auto pe = zadb_entity_intersect::intersectionPE(this);
  // This is the last stop for a class that does not override the sub method. The local smart
  // pointer holds the extension until the call has returned.
  return pe ? pe->intersectWith(this, other, type, points, thisMarker, otherMarker) : eNotImplementedYet;
}

ZaResult ZaDbEntity::subIntersectWith(const ZaDbEntity* other, ZaDb::Intersect type, const ZaGePlane& plane,
                                      ZaGePoint3dArray& points, ZaGsMarker thisMarker,
                                      ZaGsMarker otherMarker) const {
  const auto pe = zadb_entity_intersect::intersectionPE(this);
  return pe ? pe->intersectWith(this, other, type, plane, points, thisMarker, otherMarker) : eNotImplementedYet;
}
