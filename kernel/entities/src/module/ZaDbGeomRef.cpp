// Geometry references: copying, resetting and the geometry fetched from
// the drawing on demand.
#include "entities/module/ZaDbGeomRef.h"

#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbCurve.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/curves/ZaDbPoint.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/curves/ZaGeCurve3d.h"

// Points at a piece of a drawing by ids and fetches its geometry when asked. The subentity
// references hold a compound id for the entity and a subentity id; edges add a curve of their own
// and vertices a fallback point. The face and edge versions of createEntity go through
// createAssocEntityClone, which opens the leaf of the compound id, copies the entity or the wanted
// part and moves the copy by the compound id's transform. A vertex instead finds a position with
// evaluatePoint and builds a new point entity from it. The copyFrom methods all lead to the
// assignment operator of their class.
ZA_NO_CONS_DEFINE_MEMBERS_NAMED(ZaDbGeomRef, ZaRxObject, ZaDbFileLiterals::kGeomRefClassName)
ZA_DEFINE_MEMBERS_EX(ZaDbSubentRef, ZaDbGeomRef, ZaDbFileLiterals::kSubentRefClassName,
                     ::zaRxNewObject<ZaDbSubentRef>)
ZA_NO_CONS_DEFINE_MEMBERS_NAMED(ZaDbFaceRef, ZaDbSubentRef, ZaDbFileLiterals::kFaceRefClassName)
ZA_DEFINE_MEMBERS_EX(ZaDbEdgeRef, ZaDbSubentRef, ZaDbFileLiterals::kEdgeRefClassName, ::zaRxNewObject<ZaDbEdgeRef>)
ZA_DEFINE_MEMBERS_EX(ZaDbVertexRef, ZaDbSubentRef, ZaDbFileLiterals::kVertexRefClassName,
                     ::zaRxNewObject<ZaDbVertexRef>)
ZA_DEFINE_MEMBERS_EX(ZaDbPathRef, ZaDbGeomRef, ZaDbFileLiterals::kPathRefClassName, ::zaRxNewObject<ZaDbPathRef>)
ZA_DEFINE_MEMBERS_EX(ZaDbVectorRef, ZaDbGeomRef, ZaDbFileLiterals::kVectorRefClassName,
                     ::zaRxNewObject<ZaDbVectorRef>)
ZA_DEFINE_MEMBERS_EX(ZaDbCoordSystemRef, ZaDbGeomRef, ZaDbFileLiterals::kCoordSystemRefClassName,
                     ::zaRxNewObject<ZaDbCoordSystemRef>)

namespace ZaDbGeomRefDetail {
/// `other` as a C, assigned to `self`; nothing for another class.
template <class C>
void assignFrom(C& self, const ZaRxObject* other) {
  // The cast also accepts a class derived from C, and then only what C's assignment operator knows
  // is copied: a ZaDbFaceRef copied into a ZaDbSubentRef gives its ids and not its body. A
  // mismatch is silent, and self keeps its old content.
  if (ZaSmartPtr<C> same = C::cast(other)) self = *same;
}

/// A compound id of `id` alone.
void setSimple(ZaDbCompoundObjectId& compound, const ZaDbObjectId& id) { compound.set(id, nullptr); }

/// The compound id's leaf opened for read; null when it does not open.
ZaSmartPtr<ZaDbObject> openLeaf(const ZaDbCompoundObjectId& compound) {
  ZaSmartPtr<ZaDbObject> object;
  // The failure code is dropped here, so callers test the pointer and cannot learn why the object
  // did not open.
  if (compound.leafId().openObject(object, ZaDb::kForRead, false) != eOk) return {};
  return object;
}
}  // namespace ZaDbGeomRefDetail

// ----- ZaDbSubentRef -----
ZaDbSubentRef::ZaDbSubentRef(const ZaDbCompoundObjectId& entity, const ZaDbSubentId& subent) : m_subentId(subent) {
  m_entity.set(entity);
}
ZaDbSubentRef::ZaDbSubentRef(const ZaDbSubentRef& other) : ZaDbGeomRef(other), m_subentId(other.m_subentId) {
  m_entity.set(other.m_entity);
}
ZaDbSubentRef& ZaDbSubentRef::operator=(const ZaDbSubentRef& other) {
  if (this == &other) return *this;
  m_entity.set(other.m_entity);
  m_subentId = other.m_subentId;
  return *this;
}
ZaSmartPtr<ZaDbSubentRef> ZaDbSubentRef::createObject(const ZaDbCompoundObjectId& entity,
                                                      const ZaDbSubentId& subent) {
  ZaSmartPtr<ZaDbSubentRef> made = createObject();
  made->setEntity(entity);
  made->setSubent(subent);
  return made;
}
void ZaDbSubentRef::copyFrom(const ZaRxObject* other) { ZaDbGeomRefDetail::assignFrom(*this, other); }
// Clears the ids only; the face, edge and vertex references call this first and then clear what
// they add.
void ZaDbSubentRef::reset() {
  m_entity.setEmpty();
  m_subentId = ZaDbSubentId();
}
void ZaDbSubentRef::setFromSubentPath(const ZaDbFullSubentPath& path) {
  m_subentId = path.subentId();
  // Only the first id of the path is taken: ids A and B give a compound id of A alone. With an
  // empty list the subentity id is replaced but the entity stays as it was.
  if (!path.objectIds().isEmpty()) ZaDbGeomRefDetail::setSimple(m_entity, path.objectIds()[0]);
}

// ----- ZaDbFaceRef -----
ZaDbFaceRef::ZaDbFaceRef(const ZaDbCompoundObjectId& entity, const ZaDbSubentId& subent, void* body)
    : ZaRxObjectImpl<ZaDbSubentRef>(entity, subent), m_body(body) {}
// Copies the pointer and not the body behind it, so both references show the same body.
ZaDbFaceRef::ZaDbFaceRef(const ZaDbFaceRef& other)
    : ZaRxObjectImpl<ZaDbSubentRef>(static_cast<const ZaDbSubentRef&>(other)), m_body(other.m_body) {}
// Needs no test for self-assignment: the base operator makes its own, and assigning the pointer to
// itself changes nothing.
ZaDbFaceRef& ZaDbFaceRef::operator=(const ZaDbFaceRef& other) {
  ZaDbSubentRef::operator=(other);
  m_body = other.m_body;
  return *this;
}
void ZaDbFaceRef::copyFrom(const ZaRxObject* other) { ZaDbGeomRefDetail::assignFrom(*this, other); }
void ZaDbFaceRef::reset() {
  ZaDbSubentRef::reset();
  m_body = nullptr;
}
ZaSmartPtr<ZaDbEntity> ZaDbFaceRef::createEntity() const { return createAssocEntityClone(entity(), subentId()); }

// ----- ZaDbEdgeRef -----
ZaDbEdgeRef::ZaDbEdgeRef(const ZaDbFullSubentPath& path) { setFromSubentPath(path); }
// The edge goes to the base as the subentity id, and the face is kept beside it. The curve may be
// null; a given one is copied, so the caller keeps its own.
ZaDbEdgeRef::ZaDbEdgeRef(const ZaDbCompoundObjectId& entity, const ZaDbSubentId& edge, const ZaDbSubentId& face,
                         const ZaGeCurve3d* curve)
    : ZaRxObjectImpl<ZaDbSubentRef>(entity, edge), m_faceSubentId(face) {
  setCurve(curve);
}
ZaDbEdgeRef::ZaDbEdgeRef(const ZaGeCurve3d* curve) { setCurve(curve); }
ZaDbEdgeRef::ZaDbEdgeRef(const ZaDbEdgeRef& other)
    : ZaRxObjectImpl<ZaDbSubentRef>(static_cast<const ZaDbSubentRef&>(other)), m_faceSubentId(other.m_faceSubentId) {
  setCurve(other.curve());
}
ZaDbEdgeRef& ZaDbEdgeRef::operator=(const ZaDbEdgeRef& other) {
  if (this == &other) return *this;
  ZaDbSubentRef::operator=(other);
  m_faceSubentId = other.m_faceSubentId;
  setCurve(other.curve());
  return *this;
}
// Defaulted in this file, where the full definition of ZaGeCurve3d is included, because m_curve
// deletes its curve through that type.
ZaDbEdgeRef::~ZaDbEdgeRef() = default;

ZaSmartPtr<ZaDbEdgeRef> ZaDbEdgeRef::createObject(const ZaGeCurve3d* curve) {
  ZaSmartPtr<ZaDbEdgeRef> made = createObject();
  made->setCurve(curve);
  return made;
}
ZaSmartPtr<ZaDbEdgeRef> ZaDbEdgeRef::createObject(const ZaDbCompoundObjectId& entity, const ZaGeCurve3d* curve) {
  ZaSmartPtr<ZaDbEdgeRef> made = createObject(curve);
  made->setEntity(entity);
  return made;
}
// The entity must not be null, as its id is read at once. The curve is taken from the entity only
// if it is a ZaDbCurve; for others, such as a text, the reference is made without one.
ZaSmartPtr<ZaDbEdgeRef> ZaDbEdgeRef::createObject(const ZaDbEntity* entity) {
  ZaDbCompoundObjectId compound;
  ZaDbGeomRefDetail::setSimple(compound, entity->objectId());
  ZaGeCurve3d* raw = nullptr;
  if (ZaSmartPtr<ZaDbCurve> curve = ZaDbCurve::cast(entity)) curve->getZaGeCurve(raw, ZaGeContext::gTol.equalPoint());
  // The curve handed out through raw has to be freed here. createObject copies it for the
  // reference, and owned deletes the original when the method returns.
  std::unique_ptr<ZaGeCurve3d> owned(raw);
  return createObject(compound, owned.get());
}

void ZaDbEdgeRef::copyFrom(const ZaRxObject* other) { ZaDbGeomRefDetail::assignFrom(*this, other); }
void ZaDbEdgeRef::reset() {
  ZaDbSubentRef::reset();
  m_faceSubentId = ZaDbSubentId();
  m_curve.reset();
}
ZaSmartPtr<ZaDbEntity> ZaDbEdgeRef::createEntity() const { return createAssocEntityClone(entity(), subentId()); }
ZaResult ZaDbEdgeRef::evaluateCurve(ZaGeCurve3d*&) const { return eNotImplementedYet; }
void ZaDbEdgeRef::setCurve(const ZaGeCurve3d* curve) {
  // The copy is made before reset lets go of the old curve, so passing the reference's own curve
  // works too. The cast holds because the copy of a curve is a curve.
  m_curve.reset(curve ? static_cast<ZaGeCurve3d*>(curve->copy()) : nullptr);
}

// ----- ZaDbVertexRef -----
ZaDbVertexRef::ZaDbVertexRef(const ZaDbCompoundObjectId& entity, const ZaDbSubentId& subent,
                             const ZaGePoint3d& point)
    : ZaRxObjectImpl<ZaDbSubentRef>(entity, subent), m_point(point) {}
ZaDbVertexRef::ZaDbVertexRef(const ZaGePoint3d& point) : m_point(point) {}
// The edge reference is held and not copied; the const_cast is needed because m_referenced points
// to a non-const object. The entity id stays empty, so point() gives back the stored point without
// opening anything.
ZaDbVertexRef::ZaDbVertexRef(ImpliedType type, const ZaDbEdgeRef& edgeRef, int index, const ZaGePoint3d& point)
    : m_impliedType(type),
      m_referenced(static_cast<ZaDbGeomRef*>(const_cast<ZaDbEdgeRef*>(&edgeRef))),
      m_index(index),
      m_point(point) {}
ZaDbVertexRef::ZaDbVertexRef(const ZaDbFullSubentPath& path) {
  setFromSubentPath(path);
  if (entity().isEmpty()) return;
  ZaSmartPtr<ZaDbPoint> made = ZaDbPoint::cast(createEntity().get());
  // createEntity goes through evaluatePoint, so the position found in the drawing is stored here
  // and becomes the later fallback.
  m_point = made ? made->position() : ZaGePoint3d::kOrigin;
}
// A null entity gives an empty reference. The stored point is set only for a point entity; for a
// circle the centre is found later by evaluatePoint, through the id kept here.
ZaDbVertexRef::ZaDbVertexRef(const ZaDbEntity* entity) {
  if (!entity) return;
  ZaDbCompoundObjectId compound;
  ZaDbGeomRefDetail::setSimple(compound, entity->objectId());
  setEntity(compound);
  if (ZaSmartPtr<ZaDbPoint> point = ZaDbPoint::cast(entity)) m_point = point->position();
}
// m_referenced is copied as a pointer, so copy and original share one referenced object, unlike
// the curve of an edge reference, which is duplicated.
ZaDbVertexRef::ZaDbVertexRef(const ZaDbVertexRef& other)
    : ZaRxObjectImpl<ZaDbSubentRef>(static_cast<const ZaDbSubentRef&>(other)),
      m_impliedType(other.m_impliedType),
      m_referenced(other.m_referenced),
      m_index(other.m_index),
      m_point(other.m_point) {}
ZaDbVertexRef& ZaDbVertexRef::operator=(const ZaDbVertexRef& other) {
  if (this == &other) return *this;
  ZaDbSubentRef::operator=(other);
  m_impliedType = other.m_impliedType;
  m_referenced = other.m_referenced;
  m_index = other.m_index;
  m_point = other.m_point;
  return *this;
}
ZaSmartPtr<ZaDbVertexRef> ZaDbVertexRef::createObject(const ZaGePoint3d& point) {
  ZaSmartPtr<ZaDbVertexRef> made = createObject();
  made->m_point = point;
  return made;
}
ZaSmartPtr<ZaDbVertexRef> ZaDbVertexRef::createObject(const ZaDbObjectId& id, const ZaDbSubentId& subent,
                                                      const ZaGePoint3d& point) {
  ZaSmartPtr<ZaDbVertexRef> made = createObject(point);
  ZaDbCompoundObjectId compound;
  ZaDbGeomRefDetail::setSimple(compound, id);
  made->setEntity(compound);
  // The subentity id goes into this separate reference and not into the vertex's own. The smart
  // pointer takes its own hold on the object before the temporary one ends with the statement.
  made->m_referenced = ZaSmartPtr<ZaDbGeomRef>(ZaDbSubentRef::createObject(compound, subent).get());
  return made;
}

void ZaDbVertexRef::copyFrom(const ZaRxObject* other) { ZaDbGeomRefDetail::assignFrom(*this, other); }
void ZaDbVertexRef::reset() {
  ZaDbSubentRef::reset();
  m_impliedType = kExplicitVertex;
  m_referenced = nullptr;
  m_index = 0;
  m_point = ZaGePoint3d::kOrigin;
}
// Prefers the drawing over the stored point: the position of a point or the centre of a circle,
// moved by the compound id's transform. A circle centred at (5, 0, 0) under a shift by (10, 0, 0)
// gives (15, 0, 0). The result is eOk on each path, so the caller cannot tell a fresh position
// from the stored one.
ZaResult ZaDbVertexRef::evaluatePoint(ZaGePoint3d& point) const {
  // Set first, so that the early returns below leave the fallback in place.
  point = m_point;
  const ZaDbCompoundObjectId& compound = entity();
  if (compound.isEmpty()) return eOk;
  ZaSmartPtr<ZaDbObject> object = ZaDbGeomRefDetail::openLeaf(compound);
  ZaGePoint3d found;
  if (ZaSmartPtr<ZaDbPoint> p = ZaDbPoint::cast(object.get())) found = p->position();
  else if (ZaSmartPtr<ZaDbCircle> c = ZaDbCircle::cast(object.get())) found = c->center();
  else return eOk;
  ZaGeMatrix3d xform;
  if (compound.getTransform(xform) == eOk) found.transformBy(xform);
  point = found;
  return eOk;
}
// A circle yields a point at its centre here, not a copy of the circle. The result of
// evaluatePoint can be ignored because it is eOk in all cases.
ZaSmartPtr<ZaDbEntity> ZaDbVertexRef::createEntity() const {
  ZaGePoint3d at;
  evaluatePoint(at);
  ZaSmartPtr<ZaDbPoint> made = ZaDbPoint::createObject();
  made->setPosition(at);
  return ZaSmartPtr<ZaDbEntity>(made.get());
}
// With an entity id the position is worked out again on each call, so a moved circle gives its new
// centre while m_point stays unchanged.
ZaGePoint3d ZaDbVertexRef::point() const {
  if (entity().isEmpty()) return m_point;
  ZaSmartPtr<ZaDbPoint> made = ZaDbPoint::cast(createEntity().get());
  return made ? made->position() : ZaGePoint3d::kOrigin;
}

// ----- ZaDbPathRef, ZaDbVectorRef, ZaDbCoordSystemRef -----
ZaDbPathRef::ZaDbPathRef(const ZaDbFullSubentPathArray&, const ZaDbFullSubentPathArray&) {
  throw ZaError(eNotImplementedYet);
}
ZaDbPathRef& ZaDbPathRef::operator=(const ZaDbPathRef& other) {
  m_edges = other.m_edges;
  return *this;
}
void ZaDbPathRef::copyFrom(const ZaRxObject* other) { ZaDbGeomRefDetail::assignFrom(*this, other); }
ZaResult ZaDbPathRef::getEntityArray(ZaArray<ZaSmartPtr<ZaDbEntity>>&, bool) const { return eNotImplementedYet; }
bool ZaDbPathRef::isEqualTo(const ZaGeCurve3d*) const { return false; }

void ZaDbVectorRef::copyFrom(const ZaRxObject* other) { ZaDbGeomRefDetail::assignFrom(*this, other); }

ZaDbCoordSystemRef::ZaDbCoordSystemRef(const ZaDbCompoundObjectId& entity, const ZaGeMatrix3d& cs) : m_cs(cs) {
  m_entity.set(entity);
}
ZaDbCoordSystemRef::ZaDbCoordSystemRef(const ZaDbCoordSystemRef& other)
    : ZaRxObjectImpl<ZaDbGeomRef>(static_cast<const ZaDbGeomRef&>(other)), m_cs(other.m_cs), m_refs(other.m_refs) {
  m_entity.set(other.m_entity);
}
ZaDbCoordSystemRef& ZaDbCoordSystemRef::operator=(const ZaDbCoordSystemRef& other) {
  if (this == &other) return *this;
  m_cs = other.m_cs;
  m_entity.set(other.m_entity);
  m_refs = other.m_refs;
  return *this;
}
void ZaDbCoordSystemRef::copyFrom(const ZaRxObject* other) { ZaDbGeomRefDetail::assignFrom(*this, other); }
void ZaDbCoordSystemRef::reset() {
  m_cs.setToIdentity();
  m_refs.setLogicalLength(0);
}

// ----- Entities from references -----
ZaSmartPtr<ZaDbEntity> createAssocEntityClone(const ZaDbCompoundObjectId& compound, const ZaDbSubentId& subent) {
  // An empty id and an object that does not open both give null, so callers have to test the
  // result.
  if (compound.isEmpty()) return {};
  ZaSmartPtr<ZaDbObject> object = ZaDbGeomRefDetail::openLeaf(compound);
  if (!object) return {};
  ZaSmartPtr<ZaDbEntity> entity(object.get());  // throws for an object that is no entity
  ZaSmartPtr<ZaDbEntity> result;
  // A default subentity id stands for the whole entity.
  if (subent == ZaDbSubentId()) {
    result = ZaDbEntity::cast(entity->clone().get());
  } else {
    result = entity->subentPtr(ZaDbFullSubentPath(compound.leafId(), subent));
    // A curve may offer no separate entity for its edge, being itself that edge, so the whole
    // curve is cloned: the edge of a line gives a copy of the line. Other entities and other
    // subentity types keep the null result.
    if (!result && subent.type() == ZaDb::kEdgeSubentType && ZaDbCurve::cast(entity.get()))
      result = ZaDbEntity::cast(entity->clone().get());
  }
  ZaGeMatrix3d xform;
  // Brings the copy from the leaf's own space to where the compound id places it. An identity
  // transform is skipped, as it would change nothing.
  if (result && compound.getTransform(xform) == eOk && !xform.isEqualTo(ZaGeMatrix3d::kIdentity))
    result->transformBy(xform);
  return result;
}
