// Entity overrules, the grip-points extension and the dispatch of the
// overrulable entity operations.
#include "database/entity/ZaDbEntityOverrule.h"

#include "database/entity/ZaDbEntity.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"

// Sends entity operations such as transforming, exploding, grip editing, snapping and highlighting
// through chains of overrules before the entity's own code runs. A public method picks the first
// overrule of its family, or calls the matching sub method when there is none. The overrule
// defaults hand the call to the next overrule and at the end to that same sub method. The base sub
// methods for grips, stretch points and snaps then consult a grip-points extension found through
// the entity's class. Overrule defaults must end in the sub method, since the public one would
// start the chain again.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbTransformOverrule, ZaRxOverrule)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbVisibilityOverrule, ZaRxOverrule)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbGeometryOverrule, ZaRxOverrule)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbGripOverrule, ZaRxOverrule)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbSubentityOverrule, ZaRxOverrule)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbOsnapOverrule, ZaRxOverrule)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbHighlightOverrule, ZaRxOverrule)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbGripPointsPE, ZaRxObject)

namespace {
/// The first overrule of the family that applies; null while overruling
/// is off.
template <class T>
T* zaDbEntFirstOverrule(const ZaDbEntity* subject, OverrulingType type) {
  // A null subject or disabled overruling gives null, which sends the caller directly to its sub
  // method. The switch is read only here, so a chain that has begun runs on to its end.
  if (!ZaRxOverrule::isOverruling() || !subject) return nullptr;
  // The cast is unchecked: T and `type` must name the same family, as ZaDbGripOverrule and
  // kGripOverrule do. The compiler does not notice a mismatched pair.
  return static_cast<T*>(ZaRxOverruleInternals::getFirstOverrule(subject, type));
}

// Takes no family key, because the position of `current` decides what follows. T must be the
// family of `current`, since this cast is unchecked as well.
template <class T>
T* zaDbEntNextOverrule(const ZaRxOverrule* current, const ZaDbEntity* subject) {
  return static_cast<T*>(ZaRxOverruleInternals::getNextOverrule(current, subject));
}

// The lookup uses the runtime class from isA(), so a derived entity is asked for its own class and
// not for ZaDbEntity. Callers must test for null.
const ZaDbGripPointsPE* zaDbEntGripPE(const ZaDbEntity* entity) {
  ZaRxClass* cls = entity->isA();
  // The smart pointer from getX ends with this statement and a raw pointer is returned. The class
  // must therefore keep its own reference to the extension for as long as callers use it.
  return cls ? static_cast<const ZaDbGripPointsPE*>(cls->getX(ZaDbGripPointsPE::desc()).get()) : nullptr;
}
}  // namespace

// ----- Overrule defaults -----
ZaResult ZaDbTransformOverrule::transformBy(ZaDbEntity* e, const ZaGeMatrix3d& m) {
  // With overrules A and B that both forward, a call runs A.transformBy, B.transformBy and then
  // subTransformBy once. The status of the innermost call comes back unchanged through both
  // levels.
  if (auto* next = zaDbEntNextOverrule<ZaDbTransformOverrule>(this, e)) return next->transformBy(e, m);
  return e->subTransformBy(m);
}
ZaResult ZaDbTransformOverrule::getTransformedCopy(const ZaDbEntity* e, const ZaGeMatrix3d& m,
                                                   ZaSmartPtr<ZaDbEntity>& copy) {
  if (auto* next = zaDbEntNextOverrule<ZaDbTransformOverrule>(this, e)) return next->getTransformedCopy(e, m, copy);
  // `copy` is passed by reference along the whole chain, so the level that finally does the work
  // fills the caller's pointer directly.
  return e->subGetTransformedCopy(m, copy);
}
// The pieces go into one array shared by the chain. An overrule that calls this default can
// inspect or change them after it returns.
ZaResult ZaDbTransformOverrule::explode(const ZaDbEntity* e, ZaArray<ZaRxObjectPtr>& pieces) {
  if (auto* next = zaDbEntNextOverrule<ZaDbTransformOverrule>(this, e)) return next->explode(e, pieces);
  return e->subExplode(pieces);
}
bool ZaDbTransformOverrule::cloneMeForDragging(ZaDbEntity* e) {
  if (auto* next = zaDbEntNextOverrule<ZaDbTransformOverrule>(this, e)) return next->cloneMeForDragging(e);
  // The entity's own answer stands unless an overrule earlier in the chain replaces it; the levels
  // do not combine their booleans.
  return e->subCloneMeForDragging();
}
bool ZaDbTransformOverrule::hideMeForDragging(const ZaDbEntity* e) {
  if (auto* next = zaDbEntNextOverrule<ZaDbTransformOverrule>(this, e)) return next->hideMeForDragging(e);
  return e->subHideMeForDragging();
}

// Overrules exchange visibility as a plain int, while the entity methods use the enumeration. The
// entry point converts the result back.
int ZaDbVisibilityOverrule::visibility(const ZaDbEntity* e) {
  if (auto* next = zaDbEntNextOverrule<ZaDbVisibilityOverrule>(this, e)) return next->visibility(e);
  return e->subVisibility();
}
ZaResult ZaDbVisibilityOverrule::setVisibility(ZaDbEntity* e, int v, bool doSubents) {
  if (auto* next = zaDbEntNextOverrule<ZaDbVisibilityOverrule>(this, e)) return next->setVisibility(e, v, doSubents);
  // The int is cast without a range check, so an overrule that changes `v` must pass on a valid
  // ZaDb::Visibility value.
  return e->subSetVisibility(ZaDb::Visibility(v), doSubents);
}

// Belongs to the same overrule class as the intersection defaults, so one geometry overrule can
// affect both extents and intersections.
ZaResult ZaDbGeometryOverrule::getGeomExtents(const ZaDbEntity* e, ZaGeExtents3d& extents) {
  if (auto* next = zaDbEntNextOverrule<ZaDbGeometryOverrule>(this, e)) return next->getGeomExtents(e, extents);
  return e->subGetGeomExtents(extents);
}

ZaResult ZaDbGripOverrule::getGripPoints(const ZaDbEntity* e, ZaGePoint3dArray& points) {
  if (auto* next = zaDbEntNextOverrule<ZaDbGripOverrule>(this, e)) return next->getGripPoints(e, points);
  return e->subGetGripPoints(points);
}
// Indices and offset travel unchanged, so an overrule that wants to move other grips or another
// distance has to call its base with adjusted arguments.
ZaResult ZaDbGripOverrule::moveGripPointsAt(ZaDbEntity* e, const ZaArray<int>& indices, const ZaGeVector3d& offset) {
  if (auto* next = zaDbEntNextOverrule<ZaDbGripOverrule>(this, e)) return next->moveGripPointsAt(e, indices, offset);
  return e->subMoveGripPointsAt(indices, offset);
}
ZaResult ZaDbGripOverrule::getStretchPoints(const ZaDbEntity* e, ZaGePoint3dArray& points) {
  if (auto* next = zaDbEntNextOverrule<ZaDbGripOverrule>(this, e)) return next->getStretchPoints(e, points);
  return e->subGetStretchPoints(points);
}
// Stretching has its own chain step, separate from grip moves. Replacing moveGripPointsAt in an
// overrule does not change what happens here.
ZaResult ZaDbGripOverrule::moveStretchPointsAt(ZaDbEntity* e, const ZaArray<int>& indices,
                                               const ZaGeVector3d& offset) {
  if (auto* next = zaDbEntNextOverrule<ZaDbGripOverrule>(this, e)) return next->moveStretchPointsAt(e, indices, offset);
  return e->subMoveStretchPointsAt(indices, offset);
}

ZaResult ZaDbSubentityOverrule::getSubentPathsAtGsMarker(const ZaDbEntity* e, ZaDb::SubentType type,
                                                         ZaGsMarker marker, const ZaGePoint3d& pick,
                                                         const ZaGeMatrix3d& view, ZaDbFullSubentPathArray& paths,
                                                         const ZaArray<ZaDbObjectId>* stack) {
  if (auto* next = zaDbEntNextOverrule<ZaDbSubentityOverrule>(this, e))
    return next->getSubentPathsAtGsMarker(e, type, marker, pick, view, paths, stack);
  // Pick point, view and the stack pointer are forwarded as received; `stack` is not examined
  // here, so the sub method gets whatever pointer the caller gave.
  return e->subGetSubentPathsAtGsMarker(type, marker, pick, view, paths, stack);
}
ZaResult ZaDbSubentityOverrule::getGsMarkersAtSubentPath(const ZaDbEntity* e, const ZaDbFullSubentPath& path,
                                                         ZaArray<ZaGsMarker>& markers) {
  if (auto* next = zaDbEntNextOverrule<ZaDbSubentityOverrule>(this, e))
    return next->getGsMarkersAtSubentPath(e, path, markers);
  return e->subGetGsMarkersAtSubentPath(path, markers);
}
ZaSmartPtr<ZaDbEntity> ZaDbSubentityOverrule::subentPtr(const ZaDbEntity* e, const ZaDbFullSubentPath& path) {
  if (auto* next = zaDbEntNextOverrule<ZaDbSubentityOverrule>(this, e)) return next->subentPtr(e, path);
  return e->subSubentPtr(path);
}
// Takes a writable entity, unlike the subentity queries around it, because the deletion changes
// the entity itself.
ZaResult ZaDbSubentityOverrule::deleteSubentPaths(ZaDbEntity* e, const ZaDbFullSubentPathArray& paths) {
  if (auto* next = zaDbEntNextOverrule<ZaDbSubentityOverrule>(this, e)) return next->deleteSubentPaths(e, paths);
  return e->subDeleteSubentPaths(paths);
}
ZaResult ZaDbSubentityOverrule::getCompoundObjectTransform(const ZaDbEntity* e, ZaGeMatrix3d& m) {
  if (auto* next = zaDbEntNextOverrule<ZaDbSubentityOverrule>(this, e)) return next->getCompoundObjectTransform(e, m);
  return e->subGetCompoundObjectTransform(m);
}

ZaResult ZaDbOsnapOverrule::getOsnapPoints(const ZaDbEntity* e, ZaDb::OsnapMode mode, ZaGsMarker marker,
                                           const ZaGePoint3d& pick, const ZaGePoint3d& last,
                                           const ZaGeMatrix3d& view, ZaGePoint3dArray& points) {
  if (auto* next = zaDbEntNextOverrule<ZaDbOsnapOverrule>(this, e))
    return next->getOsnapPoints(e, mode, marker, pick, last, view, points);
  return e->subGetOsnapPoints(mode, marker, pick, last, view, points);
}
// The form with an insertion transform walks the chain separately. An overrule that replaces only
// the shorter form is not reached through this default, which calls the longer form on the next
// overrule.
ZaResult ZaDbOsnapOverrule::getOsnapPoints(const ZaDbEntity* e, ZaDb::OsnapMode mode, ZaGsMarker marker,
                                           const ZaGePoint3d& pick, const ZaGePoint3d& last,
                                           const ZaGeMatrix3d& view, ZaGePoint3dArray& points,
                                           const ZaGeMatrix3d& insertion) {
  if (auto* next = zaDbEntNextOverrule<ZaDbOsnapOverrule>(this, e))
    return next->getOsnapPoints(e, mode, marker, pick, last, view, points, insertion);
  return e->subGetOsnapPoints(mode, marker, pick, last, view, points, insertion);
}
bool ZaDbOsnapOverrule::isContentSnappable(const ZaDbEntity* e) {
  if (auto* next = zaDbEntNextOverrule<ZaDbOsnapOverrule>(this, e)) return next->isContentSnappable(e);
  return e->subIsContentSnappable();
}

ZaResult ZaDbHighlightOverrule::highlight(const ZaDbEntity* e, bool doIt) {
  // Every level runs the entity's own highlighting after the next one.
  if (auto* next = zaDbEntNextOverrule<ZaDbHighlightOverrule>(this, e)) next->highlight(e, doIt);
  // The status of the next overrule is dropped and that of this level's own call is returned. With
  // three overrules that all use this default, subHighlight runs three times with the same `doIt`,
  // so it must tolerate repetition.
  return e->subHighlight(doIt);
}

// ----- Grip-points extension defaults -----
ZaResult ZaDbGripPointsPE::getGripPoints(const ZaDbEntity*, ZaGePoint3dArray&) const { return eNotImplementedYet; }
// An extension may implement only some operations, and these defaults answer for the rest. Their
// eNotImplementedYet is final: once an extension exists, subMoveGripPointsAt does not fall back to
// moving the whole entity.
ZaResult ZaDbGripPointsPE::moveGripPointsAt(ZaDbEntity*, const ZaArray<int>&, const ZaGeVector3d&) const {
  return eNotImplementedYet;
}
ZaResult ZaDbGripPointsPE::getStretchPoints(const ZaDbEntity*, ZaGePoint3dArray&) const { return eNotImplementedYet; }
ZaResult ZaDbGripPointsPE::moveStretchPointsAt(ZaDbEntity*, const ZaArray<int>&, const ZaGeVector3d&) const {
  return eNotImplementedYet;
}
ZaResult ZaDbGripPointsPE::getOsnapPoints(const ZaDbEntity*, ZaDb::OsnapMode, ZaGsMarker, const ZaGePoint3d&,
                                          const ZaGePoint3d&, const ZaGeMatrix3d&, ZaGePoint3dArray&) const {
  return eNotImplementedYet;
}
// Drops the insertion transform and calls the shorter form. An extension that implements only that
// form thus serves both calls, but one that needs the insertion must override this form as well.
ZaResult ZaDbGripPointsPE::getOsnapPoints(const ZaDbEntity* entity, ZaDb::OsnapMode mode, ZaGsMarker marker,
                                          const ZaGePoint3d& pickPoint, const ZaGePoint3d& lastPoint,
                                          const ZaGeMatrix3d& viewXform, ZaGePoint3dArray& points,
                                          const ZaGeMatrix3d&) const {
  return getOsnapPoints(entity, mode, marker, pickPoint, lastPoint, viewXform, points);
}

// ----- Entry points -----
ZaResult ZaDbEntity::getOsnapPoints(ZaDb::OsnapMode mode, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                    const ZaGePoint3d& lastPoint, const ZaGeMatrix3d& viewXform,
                                    ZaGePoint3dArray& points) const {
  // Snapping has its own family key, so grip overrules have no part in it although the fallback
  // below uses the grip-points extension.
  if (auto* o = zaDbEntFirstOverrule<ZaDbOsnapOverrule>(this, kOsnapOverrule))
    return o->getOsnapPoints(this, mode, marker, pickPoint, lastPoint, viewXform, points);
  return subGetOsnapPoints(mode, marker, pickPoint, lastPoint, viewXform, points);
}
ZaResult ZaDbEntity::getOsnapPoints(ZaDb::OsnapMode mode, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                    const ZaGePoint3d& lastPoint, const ZaGeMatrix3d& viewXform,
                                    ZaGePoint3dArray& points, const ZaGeMatrix3d& insertionXform) const {
  // The overload is chosen here and kept through the overrules and the sub method. The insertion
  // transform can first be lost in the default of the extension.
  if (auto* o = zaDbEntFirstOverrule<ZaDbOsnapOverrule>(this, kOsnapOverrule))
    return o->getOsnapPoints(this, mode, marker, pickPoint, lastPoint, viewXform, points, insertionXform);
  return subGetOsnapPoints(mode, marker, pickPoint, lastPoint, viewXform, points, insertionXform);
}
ZaResult ZaDbEntity::subGetOsnapPoints(ZaDb::OsnapMode mode, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                       const ZaGePoint3d& lastPoint, const ZaGeMatrix3d& viewXform,
                                       ZaGePoint3dArray& points) const {
  const ZaDbGripPointsPE* pe = zaDbEntGripPE(this);
  // No extension means no snap points from the base class: the status says so and `points` stays
  // untouched.
  if (!pe) return eNotImplementedYet;
  return pe->getOsnapPoints(this, mode, marker, pickPoint, lastPoint, viewXform, points);
}
ZaResult ZaDbEntity::subGetOsnapPoints(ZaDb::OsnapMode mode, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                       const ZaGePoint3d& lastPoint, const ZaGeMatrix3d& viewXform,
                                       ZaGePoint3dArray& points, const ZaGeMatrix3d& insertionXform) const {
  const ZaDbGripPointsPE* pe = zaDbEntGripPE(this);
  if (!pe) return eNotImplementedYet;
  // Calls the long form on the extension so that an override can use the insertion; the
  // extension's default falls back to the short form.
  return pe->getOsnapPoints(this, mode, marker, pickPoint, lastPoint, viewXform, points, insertionXform);
}
// Also called by subMoveGripPointsAt, so transform overrules see grip moves that end up as a
// translation.
ZaResult ZaDbEntity::transformBy(const ZaGeMatrix3d& m) {
  if (auto* o = zaDbEntFirstOverrule<ZaDbTransformOverrule>(this, kTransformOverrule)) return o->transformBy(this, m);
  return subTransformBy(m);
}

ZaResult ZaDbEntity::getTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const {
  if (auto* o = zaDbEntFirstOverrule<ZaDbTransformOverrule>(this, kTransformOverrule))
    return o->getTransformedCopy(this, m, copy);
  return subGetTransformedCopy(m, copy);
}

ZaResult ZaDbEntity::explode(ZaArray<ZaRxObjectPtr>& pieces) const {
  // Exploding, copying and the two dragging questions share the transform family. An overrule
  // registered for one of them is found for all, and its defaults forward what it does not
  // replace.
  if (auto* o = zaDbEntFirstOverrule<ZaDbTransformOverrule>(this, kTransformOverrule)) return o->explode(this, pieces);
  return subExplode(pieces);
}

bool ZaDbEntity::cloneMeForDragging() {
  if (auto* o = zaDbEntFirstOverrule<ZaDbTransformOverrule>(this, kTransformOverrule))
    return o->cloneMeForDragging(this);
  return subCloneMeForDragging();
}

bool ZaDbEntity::hideMeForDragging() const {
  if (auto* o = zaDbEntFirstOverrule<ZaDbTransformOverrule>(this, kTransformOverrule))
    return o->hideMeForDragging(this);
  return subHideMeForDragging();
}

ZaDb::Visibility ZaDbEntity::visibility() const {
  if (auto* o = zaDbEntFirstOverrule<ZaDbVisibilityOverrule>(this, kVisibilityOverrule))
    return ZaDb::Visibility(o->visibility(this));
  return subVisibility();
}

// `doSubents` is only passed on here; whether nested entities follow is decided by the overrule or
// by subSetVisibility.
ZaResult ZaDbEntity::setVisibility(ZaDb::Visibility value, bool doSubents) {
  if (auto* o = zaDbEntFirstOverrule<ZaDbVisibilityOverrule>(this, kVisibilityOverrule))
    return o->setVisibility(this, value, doSubents);
  return subSetVisibility(value, doSubents);
}

// Uses the same key as intersectWith, so a geometry overrule applied to this entity is found for
// both operations.
ZaResult ZaDbEntity::getGeomExtents(ZaGeExtents3d& extents) const {
  if (auto* o = zaDbEntFirstOverrule<ZaDbGeometryOverrule>(this, kGeometryOverrule))
    return o->getGeomExtents(this, extents);
  return subGetGeomExtents(extents);
}

ZaResult ZaDbEntity::getGripPoints(ZaGePoint3dArray& points) const {
  if (auto* o = zaDbEntFirstOverrule<ZaDbGripOverrule>(this, kGripOverrule)) return o->getGripPoints(this, points);
  return subGetGripPoints(points);
}

// An empty index list is not rejected here, so overrules receive it too and the check is left to
// the sub method.
ZaResult ZaDbEntity::moveGripPointsAt(const ZaArray<int>& indices, const ZaGeVector3d& offset) {
  if (auto* o = zaDbEntFirstOverrule<ZaDbGripOverrule>(this, kGripOverrule))
    return o->moveGripPointsAt(this, indices, offset);
  return subMoveGripPointsAt(indices, offset);
}

ZaResult ZaDbEntity::getStretchPoints(ZaGePoint3dArray& points) const {
  if (auto* o = zaDbEntFirstOverrule<ZaDbGripOverrule>(this, kGripOverrule)) return o->getStretchPoints(this, points);
  return subGetStretchPoints(points);
}

ZaResult ZaDbEntity::moveStretchPointsAt(const ZaArray<int>& indices, const ZaGeVector3d& offset) {
  if (auto* o = zaDbEntFirstOverrule<ZaDbGripOverrule>(this, kGripOverrule))
    return o->moveStretchPointsAt(this, indices, offset);
  return subMoveStretchPointsAt(indices, offset);
}

ZaResult ZaDbEntity::getSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                              const ZaGeMatrix3d& viewXform, ZaDbFullSubentPathArray& paths,
                                              const ZaArray<ZaDbObjectId>* entAndInsertStack) const {
  // The overrule is selected by this entity alone; the entities in the stack do not influence
  // which chain runs.
  if (auto* o = zaDbEntFirstOverrule<ZaDbSubentityOverrule>(this, kSubentityOverrule))
    return o->getSubentPathsAtGsMarker(this, type, marker, pickPoint, viewXform, paths, entAndInsertStack);
  return subGetSubentPathsAtGsMarker(type, marker, pickPoint, viewXform, paths, entAndInsertStack);
}

ZaResult ZaDbEntity::getGsMarkersAtSubentPath(const ZaDbFullSubentPath& path, ZaArray<ZaGsMarker>& markers) const {
  if (auto* o = zaDbEntFirstOverrule<ZaDbSubentityOverrule>(this, kSubentityOverrule))
    return o->getGsMarkersAtSubentPath(this, path, markers);
  return subGetGsMarkersAtSubentPath(path, markers);
}

// The result is a smart pointer handed back untouched from the overrule or subSubentPtr, so the
// caller shares ownership of it.
ZaSmartPtr<ZaDbEntity> ZaDbEntity::subentPtr(const ZaDbFullSubentPath& path) const {
  if (auto* o = zaDbEntFirstOverrule<ZaDbSubentityOverrule>(this, kSubentityOverrule)) return o->subentPtr(this, path);
  return subSubentPtr(path);
}

ZaResult ZaDbEntity::deleteSubentPaths(const ZaDbFullSubentPathArray& paths) {
  if (auto* o = zaDbEntFirstOverrule<ZaDbSubentityOverrule>(this, kSubentityOverrule))
    return o->deleteSubentPaths(this, paths);
  return subDeleteSubentPaths(paths);
}

ZaResult ZaDbEntity::getCompoundObjectTransform(ZaGeMatrix3d& m) const {
  if (auto* o = zaDbEntFirstOverrule<ZaDbSubentityOverrule>(this, kSubentityOverrule))
    return o->getCompoundObjectTransform(this, m);
  return subGetCompoundObjectTransform(m);
}

// Shares the snap family with getOsnapPoints, so one overrule can both answer this question and
// supply the points.
bool ZaDbEntity::isContentSnappable() const {
  if (auto* o = zaDbEntFirstOverrule<ZaDbOsnapOverrule>(this, kOsnapOverrule)) return o->isContentSnappable(this);
  return subIsContentSnappable();
}

// Calls subHighlight once when no overrule applies; with overrules in place the default bodies may
// run it several times.
ZaResult ZaDbEntity::highlight(bool doIt) const {
  if (auto* o = zaDbEntFirstOverrule<ZaDbHighlightOverrule>(this, kHighlightOverrule)) return o->highlight(this, doIt);
  return subHighlight(doIt);
}

// ----- Base sub operations -----
ZaResult ZaDbEntity::subGetGripPoints(ZaGePoint3dArray& points) const {
  const ZaDbGripPointsPE* pe = zaDbEntGripPE(this);
  // Without an extension the array is neither cleared nor filled, so points already in it remain.
  return pe ? pe->getGripPoints(this, points) : eNotImplementedYet;
}

// An extension takes full charge of the move. Without one, any non-empty index list moves the
// entire entity: {2} and {0, 1, 2} with offset (5, 0, 0) both shift it once by 5 along x.
ZaResult ZaDbEntity::subMoveGripPointsAt(const ZaArray<int>& indices, const ZaGeVector3d& offset) {
  if (const ZaDbGripPointsPE* pe = zaDbEntGripPE(this)) return pe->moveGripPointsAt(this, indices, offset);
  // Tested after the extension lookup, so an extension also receives empty lists and decides for
  // itself. Here an empty list must stop, or the translation below would move the entity with no
  // grip selected.
  if (indices.isEmpty()) return eInvalidInput;
  // Goes through the public transformBy and not subTransformBy, so that transform overrules also
  // apply to this move.
  return transformBy(ZaGeMatrix3d::translation(offset));
}

ZaResult ZaDbEntity::subGetStretchPoints(ZaGePoint3dArray& points) const {
  const ZaDbGripPointsPE* pe = zaDbEntGripPE(this);
  return pe ? pe->getStretchPoints(this, points) : eNotImplementedYet;
}

// Unlike grips, stretch points have no fallback to a translation. Without an extension, {} gives
// eInvalidInput and {0} gives eNotImplementedYet, and the entity does not change in either case.
ZaResult ZaDbEntity::subMoveStretchPointsAt(const ZaArray<int>& indices, const ZaGeVector3d& offset) {
  if (const ZaDbGripPointsPE* pe = zaDbEntGripPE(this)) return pe->moveStretchPointsAt(this, indices, offset);
  return indices.isEmpty() ? eInvalidInput : eNotImplementedYet;
}

ZaResult ZaDbEntity::subGetCompoundObjectTransform(ZaGeMatrix3d& m) const {
  assertReadEnabled();
  // The matrix is reset although the status reports that no transform applies, so a caller that
  // goes on to use `m` gets the identity and not its earlier contents.
  m.setToIdentity();
  return eNotApplicable;
}
