// The polyface mesh: an old-style polyline whose chain holds its vertices
// first and then its face records, each naming up to four vertices by their
// 1-based numbers (a negative number hides the edge that starts there).
#pragma once

#include <cstdint>

#include "entities/polylines/ZaDb3dPolyline.h"

class ZaDbPolyFaceMeshVertexImpl : public ZaDb3dPolylineVertexImpl {
 public:
  ZaDbPolyFaceMeshVertexImpl() { m_vertexFlags = 192; }
};

class ZaDbPolyFaceMeshVertex : public ZaDbVertex {
 public:
  ZA_DECLARE_MEMBERS(ZaDbPolyFaceMeshVertex);
  ZaDbPolyFaceMeshVertex();
  explicit ZaDbPolyFaceMeshVertex(const ZaGePoint3d& position);

  ZaGePoint3d position() const;
  void setPosition(const ZaGePoint3d& p);
  std::uint8_t vertexFlags() const;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;

 protected:
  /// Refused while the owning mesh has faces; else the mesh's vertex count
  /// follows.
  ZaResult subErase(bool erasing) override;
  ZaDbPolyFaceMeshVertexImpl* vertexImpl() const {
    return static_cast<ZaDbPolyFaceMeshVertexImpl*>(entityImpl());
  }
};

class ZaDbFaceRecordImpl : public ZaDbEntityImpl {
 public:
  std::int16_t m_vertexIndices[4] = {0, 0, 0, 0};
};

class ZaDbFaceRecord : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbFaceRecord);
  ZaDbFaceRecord();
  ZaDbFaceRecord(std::int16_t v0, std::int16_t v1, std::int16_t v2, std::int16_t v3);

  /// Every index outside 0 to 3 throws ZaError(eInvalidIndex).
  std::int16_t getVertexAt(int index) const;
  void setVertexAt(int index, std::int16_t number);
  bool isEdgeVisibleAt(int index) const;
  void makeEdgeVisibleAt(int index);
  void makeEdgeInvisibleAt(int index);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override;

 protected:
  /// The owning mesh's face count follows.
  ZaResult subErase(bool erasing) override;
  ZaDbFaceRecordImpl* faceImpl() const { return static_cast<ZaDbFaceRecordImpl*>(entityImpl()); }

 private:
  std::int16_t& entry(int index) const;
};

class ZaAuditInfo;
class ZaDbPolyFaceMesh;

class ZaDbPolyFaceMeshImpl : public ZaEntitySeqEndContainer, public ZaDbEntityImpl {
 public:
  ZaDbPolyFaceMeshImpl() : ZaEntitySeqEndContainer(8) {}
  ZaDbObjectImpl* dbObjectImpl() const override { return const_cast<ZaDbPolyFaceMeshImpl*>(this); }
  ZaObjectContainer* objectContainer() override { return this; }
  ZaEntityContainer* entContainer() override { return this; }
  /// Polyface mesh vertices and face records only.
  bool isValidSubentityClass(ZaRxClass* cls) const override;
  /// A changed vertex (or face record) marks the mesh modified.
  void recvPropagateModify(ZaDbObject* object, const ZaDbObject* subObject) override;
  ZaResult dxfReadData(ZaDbDxfFiler* filer, int code, ZaBinaryData* graphics) override {
    return ZaDbEntityImpl::dxfReadData(filer, code, graphics);
  }
  ZaResult dxfReadData(ZaDbDxfFiler* filer, int code) override { return dxfReadData(filer, code, nullptr); }
  /// Sets both counts from the chain.
  void recount();
  /// A chain read from DXF sets the counts: those the file gives are not used.
  void postProcessVertices() override { recount(); }
  /// The entity's audit, then face records naming a vertex beyond those
  /// before them (erased when fixing), a mesh without a valid face (erased
  /// when fixing) and stored counts that differ from the chain (updated).
  using ZaDbEntityImpl::audit;
  void audit(ZaDbPolyFaceMesh* mesh, ZaAuditInfo* audit);

  std::int16_t m_polyFlags = 0;
  std::int16_t m_smoothType = 0;
  std::int16_t m_numVertices = 0;
  std::int16_t m_numFaces = 0;
};

class ZaDbPolyFaceMesh : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbPolyFaceMesh);
  ZaDbPolyFaceMesh();

  std::int16_t numVertices() const;
  std::int16_t numFaces() const;
  /// Throws ZaError(eVertexAfterFace) once the mesh has a face.
  ZaDbObjectId appendVertex(ZaDbPolyFaceMeshVertex* vertex);
  ZaDbObjectId appendFaceRecord(ZaDbFaceRecord* face);
  ZaSmartPtr<ZaDbObjectIterator> vertexIterator() const;
  ZaSmartPtr<ZaDbEntity> openSequenceEnd(ZaDb::OpenMode mode) const;
  /// The counts after a vertex or face record of the chain was erased.
  void adjustCounts(int vertices, int faces);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// Reads the mesh and its chain, then counts vertices and faces anew.
  ZaResult dxfIn(ZaDbDxfFiler* filer) override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;

  bool isPlanar() const override { return false; }
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override;
  /// 3D faces with the mesh's properties; a face naming no collected
  /// vertex throws ZaError(eInvalidIndex) (faces made before stay).
  ZaResult subExplode(ZaArray<ZaRxObjectPtr>& pieces) const override;
  /// Faces (1), edges (2) and vertices (3) by marker 4 x index + type.
  ZaResult subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                       const ZaGeMatrix3d& viewXform, ZaDbFullSubentPathArray& paths,
                                       const ZaArray<ZaDbObjectId>* entAndInsertStack) const override;
  ZaResult subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path, ZaArray<ZaGsMarker>& markers) const override;

 protected:
  /// One shell: every vertex, and each face record whose corner 0 is set
  /// as a face (a repeated last corner makes a triangle). Faces naming a
  /// vertex the mesh does not have are left out with a warning.
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  /// A modified one outside loading gets its sequence end when it has none.
  void subClose() override;
  ZaDbPolyFaceMeshImpl* meshImpl() const { return static_cast<ZaDbPolyFaceMeshImpl*>(entityImpl()); }
};
