// Geometry references: a piece of geometry named for the associative code
// and the profile code, either in the drawing (an entity, or one face, edge
// or vertex of it, through a compound object id) or as free geometry (a
// point, a curve, a vector, a coordinate system, a chain of edges). The
// geometry in the drawing is fetched on demand, with the transform of the
// compound id's block-reference path. References file nothing and draw
// nothing themselves.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/rx/RxClass.h"
#include "runtime/base/ZaArray.h"
#include "database/entity/ZaDbCompoundObjectId.h"
#include "database/entity/ZaDbSubentId.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaDbEntity;
class ZaGeCurve3d;

/// The root of the references: empty, invalid, no entity.
class ZaDbGeomRef : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGeomRef);
  virtual void reset() {}
  virtual bool isValid() const { return false; }
  virtual bool isEmpty() const { return true; }
  /// A new entity of the referenced geometry, owned by the caller; null
  /// when there is none.
  virtual ZaSmartPtr<ZaDbEntity> createEntity() const { return {}; }
  virtual ZaResult evaluateAndCacheGeometry() { return eNotImplementedYet; }
};

/// An entity, or a subentity of it, by compound id and subentity id.
class ZaDbSubentRef : public ZaDbGeomRef {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSubentRef);
  ZaDbSubentRef() = default;
  ZaDbSubentRef(const ZaDbCompoundObjectId& entity, const ZaDbSubentId& subent);
  ZaDbSubentRef(const ZaDbSubentRef& other);
  ZaDbSubentRef& operator=(const ZaDbSubentRef& other);
  /// Through the run-time class, then entity and subentity set.
  static ZaSmartPtr<ZaDbSubentRef> createObject(const ZaDbCompoundObjectId& entity, const ZaDbSubentId& subent);

  void copyFrom(const ZaRxObject* other) override;
  void reset() override;
  bool isValid() const override { return !isEmpty(); }
  bool isEmpty() const override { return entity().isEmpty(); }
  ZaResult evaluateAndCacheGeometry() override { return eOk; }
  virtual const ZaDbCompoundObjectId& entity() const { return m_entity; }
  virtual ZaDbSubentId subentId() const { return m_subentId; }
  void setEntity(const ZaDbCompoundObjectId& entity) { m_entity.set(entity); }
  void setSubent(const ZaDbSubentId& subent) { m_subentId = subent; }
  /// The path's subentity id; the entity becomes the path's first object
  /// id when the path has any.
  void setFromSubentPath(const ZaDbFullSubentPath& path);

 private:
  ZaDbCompoundObjectId m_entity;
  ZaDbSubentId m_subentId;
};

/// A face with the modeler body it belongs to (borrowed, never read here).
class ZaDbFaceRef : public ZaRxObjectImpl<ZaDbSubentRef> {
 public:
  ZA_DECLARE_MEMBERS(ZaDbFaceRef);
  ZaDbFaceRef() = default;
  ZaDbFaceRef(const ZaDbCompoundObjectId& entity, const ZaDbSubentId& subent, void* body);
  ZaDbFaceRef(const ZaDbFaceRef& other);
  ZaDbFaceRef& operator=(const ZaDbFaceRef& other);

  void copyFrom(const ZaRxObject* other) override;
  void reset() override;
  bool isValid() const override { return false; }
  bool isEmpty() const override { return m_body == nullptr; }
  ZaSmartPtr<ZaDbEntity> createEntity() const override;
  ZaResult evaluateAndCacheGeometry() override { return eNotImplementedYet; }
  void* asmBody() const { return m_body; }

 private:
  void* m_body = nullptr;
};

/// An edge: an entity's edge subentity and the face it bounds, with a
/// curve of its own (a private copy).
class ZaDbEdgeRef : public ZaRxObjectImpl<ZaDbSubentRef> {
 public:
  ZA_DECLARE_MEMBERS(ZaDbEdgeRef);
  ZaDbEdgeRef() = default;
  explicit ZaDbEdgeRef(const ZaDbFullSubentPath& path);
  ZaDbEdgeRef(const ZaDbCompoundObjectId& entity, const ZaDbSubentId& edge, const ZaDbSubentId& face,
              const ZaGeCurve3d* curve);
  explicit ZaDbEdgeRef(const ZaGeCurve3d* curve);
  ZaDbEdgeRef(const ZaDbEdgeRef& other);
  ZaDbEdgeRef& operator=(const ZaDbEdgeRef& other);
  ~ZaDbEdgeRef() override;
  static ZaSmartPtr<ZaDbEdgeRef> createObject(const ZaGeCurve3d* curve);
  static ZaSmartPtr<ZaDbEdgeRef> createObject(const ZaDbCompoundObjectId& entity, const ZaGeCurve3d* curve);
  /// The entity by its own id, with its geometry curve when it is a curve.
  static ZaSmartPtr<ZaDbEdgeRef> createObject(const ZaDbEntity* entity);

  void copyFrom(const ZaRxObject* other) override;
  void reset() override;
  bool isValid() const override { return false; }
  bool isEmpty() const override { return !m_curve; }
  ZaSmartPtr<ZaDbEntity> createEntity() const override;
  ZaResult evaluateAndCacheGeometry() override { return eNotImplementedYet; }
  virtual ZaResult evaluateCurve(ZaGeCurve3d*& curve) const;
  /// Holds a copy of `curve`; null leaves the reference without one.
  void setCurve(const ZaGeCurve3d* curve);
  const ZaGeCurve3d* curve() const { return m_curve.get(); }
  void setFaceSubentity(const ZaDbSubentId& face) { m_faceSubentId = face; }
  ZaDbSubentId faceSubentId() const { return m_faceSubentId; }

 private:
  ZaDbSubentId m_faceSubentId;
  std::unique_ptr<ZaGeCurve3d> m_curve;
};

/// A vertex: a point, optionally of an entity (a point entity's position
/// or a circle's center) or of another reference.
class ZaDbVertexRef : public ZaRxObjectImpl<ZaDbSubentRef> {
 public:
  ZA_DECLARE_MEMBERS(ZaDbVertexRef);
  /// Only stored; 0 is a vertex given by its point.
  enum ImpliedType : std::int32_t { kExplicitVertex = 0 };
  ZaDbVertexRef() = default;
  ZaDbVertexRef(const ZaDbCompoundObjectId& entity, const ZaDbSubentId& subent, const ZaGePoint3d& point);
  explicit ZaDbVertexRef(const ZaGePoint3d& point);
  /// `edgeRef` must be a counted object made on the heap: this reference
  /// keeps it alive.
  ZaDbVertexRef(ImpliedType type, const ZaDbEdgeRef& edgeRef, int index, const ZaGePoint3d& point);
  explicit ZaDbVertexRef(const ZaDbFullSubentPath& path);
  explicit ZaDbVertexRef(const ZaDbEntity* entity);
  ZaDbVertexRef(const ZaDbVertexRef& other);
  ZaDbVertexRef& operator=(const ZaDbVertexRef& other);
  static ZaSmartPtr<ZaDbVertexRef> createObject(const ZaGePoint3d& point);
  /// The subentity goes to a new referenced ZaDbSubentRef, not to this one.
  static ZaSmartPtr<ZaDbVertexRef> createObject(const ZaDbObjectId& id, const ZaDbSubentId& subent,
                                                const ZaGePoint3d& point);

  void copyFrom(const ZaRxObject* other) override;
  void reset() override;
  bool isValid() const override { return true; }
  /// A point entity at the evaluated point.
  ZaSmartPtr<ZaDbEntity> createEntity() const override;
  ZaResult evaluateAndCacheGeometry() override { return eNotImplementedYet; }
  const ZaDbCompoundObjectId& entity() const override { return ZaDbSubentRef::entity(); }
  ZaDbSubentId subentId() const override { return ZaDbSubentRef::subentId(); }
  /// The stored point, or the entity's position or center transformed by
  /// the compound id's path; always eOk.
  virtual ZaResult evaluatePoint(ZaGePoint3d& point) const;
  ImpliedType impliedType() const { return m_impliedType; }
  ZaDbGeomRef* referencedRef() const { return m_referenced.get(); }
  void setReferencedRef(const ZaSmartPtr<ZaDbGeomRef>& ref) { m_referenced = ref; }
  int index() const { return m_index; }
  /// The stored point without an entity, else the point of createEntity.
  ZaGePoint3d point() const;

 private:
  ImpliedType m_impliedType = kExplicitVertex;
  ZaSmartPtr<ZaDbGeomRef> m_referenced;
  int m_index = 0;
  ZaGePoint3d m_point;
};

/// A chain of edges.
class ZaDbPathRef : public ZaRxObjectImpl<ZaDbGeomRef> {
 public:
  ZA_DECLARE_MEMBERS(ZaDbPathRef);
  ZaDbPathRef() = default;
  explicit ZaDbPathRef(const ZaArray<ZaDbEdgeRef>& edges) { setEdgeRefs(edges); }
  /// Throws ZaError(eNotImplementedYet).
  ZaDbPathRef(const ZaDbFullSubentPathArray& edges, const ZaDbFullSubentPathArray& faces);
  ZaDbPathRef(const ZaDbPathRef& other) : ZaRxObjectImpl<ZaDbGeomRef>(static_cast<const ZaDbGeomRef&>(other)) {
    m_edges = other.m_edges;
  }
  ZaDbPathRef& operator=(const ZaDbPathRef& other);

  void copyFrom(const ZaRxObject* other) override;
  void reset() override { m_edges.setLogicalLength(0); }
  bool isEmpty() const override { return false; }
  const ZaArray<ZaDbEdgeRef>& edgeRefs() const { return m_edges; }
  void setEdgeRefs(const ZaArray<ZaDbEdgeRef>& edges) { m_edges = edges; }
  ZaResult getEntityArray(ZaArray<ZaSmartPtr<ZaDbEntity>>& entities, bool concatenate) const;
  using ZaRxObject::isEqualTo;
  bool isEqualTo(const ZaGeCurve3d* curve) const;
  bool isReferencePath() const { return false; }

 private:
  ZaArray<ZaDbEdgeRef> m_edges;
};

/// A free vector.
class ZaDbVectorRef : public ZaRxObjectImpl<ZaDbGeomRef> {
 public:
  ZA_DECLARE_MEMBERS(ZaDbVectorRef);
  ZaDbVectorRef() = default;
  explicit ZaDbVectorRef(const ZaGeVector3d& vector) : m_vector(vector) {}
  ZaDbVectorRef(const ZaDbVectorRef& other)
      : ZaRxObjectImpl<ZaDbGeomRef>(static_cast<const ZaDbGeomRef&>(other)), m_vector(other.m_vector) {}
  ZaDbVectorRef& operator=(const ZaDbVectorRef& other) {
    m_vector = other.m_vector;
    return *this;
  }

  void copyFrom(const ZaRxObject* other) override;
  bool isEmpty() const override { return false; }
  const ZaGeVector3d& vector() const { return m_vector; }
  void set(const ZaGeVector3d& vector) { m_vector = vector; }

 private:
  ZaGeVector3d m_vector;
};

/// A coordinate system, optionally of an entity and of subentity
/// references it borrows.
class ZaDbCoordSystemRef : public ZaRxObjectImpl<ZaDbGeomRef> {
 public:
  ZA_DECLARE_MEMBERS(ZaDbCoordSystemRef);
  ZaDbCoordSystemRef() = default;
  explicit ZaDbCoordSystemRef(const ZaGeMatrix3d& cs) : m_cs(cs) {}
  ZaDbCoordSystemRef(const ZaDbCompoundObjectId& entity, const ZaGeMatrix3d& cs);
  explicit ZaDbCoordSystemRef(const ZaArray<ZaDbSubentRef*>& refs) : m_refs(refs) {}
  ZaDbCoordSystemRef(const ZaDbCoordSystemRef& other);
  ZaDbCoordSystemRef& operator=(const ZaDbCoordSystemRef& other);

  void copyFrom(const ZaRxObject* other) override;
  /// The identity and no subentity references; the entity id stays.
  void reset() override;
  bool isEmpty() const override { return false; }
  const ZaGeMatrix3d& coordSystem() const { return m_cs; }
  const ZaDbCompoundObjectId& entityId() const { return m_entity; }
  const ZaArray<ZaDbSubentRef*>& subentRefs() const { return m_refs; }
  void set(const ZaGeMatrix3d& cs) { m_cs = cs; }
  void set(const ZaDbCompoundObjectId& entity) { m_entity.set(entity); }
  void set(const ZaArray<ZaDbSubentRef*>& refs) { m_refs = refs; }

 private:
  ZaGeMatrix3d m_cs;
  ZaDbCompoundObjectId m_entity;
  ZaArray<ZaDbSubentRef*> m_refs;
};

/// A new entity (the caller's) for the subentity of the compound id's leaf,
/// or the whole entity for the default subentity id, transformed by the
/// compound id's path; null for an empty id, an object that does not open
/// or a subentity the entity cannot make. Throws
/// ZaError_NotThatKindOfClass when the leaf is no entity.
ZaSmartPtr<ZaDbEntity> createAssocEntityClone(const ZaDbCompoundObjectId& entity, const ZaDbSubentId& subent);
