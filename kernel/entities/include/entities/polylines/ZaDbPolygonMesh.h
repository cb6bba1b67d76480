// The polygon mesh: an old-style polyline whose chain holds an M × N grid
// of vertices in row order (and, when smoothed, a generated surface grid),
// each direction open or closed.
#pragma once

#include <cstdint>
#include <vector>

#include "entities/polylines/ZaDb3dPolyline.h"

namespace ZaDb {
enum PolyMeshType { kSimpleMesh = 0, kQuadSurfaceMesh = 5, kCubicSurfaceMesh = 6, kBezierSurfaceMesh = 8 };
}  // namespace ZaDb

class ZaDbPolygonMeshVertexImpl : public ZaDb3dPolylineVertexImpl {
 public:
  ZaDbPolygonMeshVertexImpl() { m_vertexFlags = 64; }
};

class ZaDbPolygonMeshVertex : public ZaDbVertex {
 public:
  ZA_DECLARE_MEMBERS(ZaDbPolygonMeshVertex);
  ZaDbPolygonMeshVertex();
  explicit ZaDbPolygonMeshVertex(const ZaGePoint3d& position);

  ZaGePoint3d position() const;
  void setPosition(const ZaGePoint3d& p);
  ZaDb::Vertex3dType vertexType() const;
  std::uint8_t vertexFlags() const;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;

 protected:
  /// Only surface-fit vertices may be erased or unerased.
  ZaResult subErase(bool erasing) override;
  ZaDbPolygonMeshVertexImpl* vertexImpl() const { return static_cast<ZaDbPolygonMeshVertexImpl*>(entityImpl()); }
  friend class ZaDbPolygonMesh;
};

/// The grid a polygon mesh draws and explodes: rows × cols points in row
/// order, the last `missing` points of the last real row filled at the
/// origin.
struct ZaDbMeshGrid {
  std::uint32_t rows = 0;
  std::uint32_t cols = 0;
  std::vector<ZaGePoint3d> points;
  std::uint32_t missing = 0;
};

class ZaDbPolygonMesh;

class ZaDbPolygonMeshImpl : public ZaEntitySeqEndContainer, public ZaDbEntityImpl {
 public:
  enum Flags : std::int16_t { kMClosed = 1, kFitted = 4, kPolygonMesh = 0x10, kNClosed = 0x20 };
  ZaDbPolygonMeshImpl() : ZaEntitySeqEndContainer(8) {}
  ZaDbObjectImpl* dbObjectImpl() const override { return const_cast<ZaDbPolygonMeshImpl*>(this); }
  ZaObjectContainer* objectContainer() override { return this; }
  ZaEntityContainer* entContainer() override { return this; }
  bool isValidSubentityClass(ZaRxClass* cls) const override;
  /// A changed vertex (or face record) marks the mesh modified.
  void recvPropagateModify(ZaDbObject* object, const ZaDbObject* subObject) override;
  ZaResult dxfReadData(ZaDbDxfFiler* filer, int code, ZaBinaryData* graphics) override {
    return ZaDbEntityImpl::dxfReadData(filer, code, graphics);
  }
  ZaResult dxfReadData(ZaDbDxfFiler* filer, int code) override { return dxfReadData(filer, code, nullptr); }
  /// The grid of the stored type, else of the simple vertices;
  /// eDegenerateGeometry without two rows and two columns. Counts are
  /// taken as unsigned, so negative ones count as too few.
  ZaResult prepareVertices(ZaDbMeshGrid& grid) const;
  /// The old-style polyline audit (zaDbPolylineBaseAudit).
  using ZaDbEntityImpl::audit;
  void audit(ZaDbPolygonMesh* mesh, ZaAuditInfo* audit);
  /// One byte per face in row order, 0 for the faces touching a filler
  /// point; empty when the grid has none.
  std::vector<std::uint8_t> faceVisibility(const ZaDbMeshGrid& grid) const;
  bool mClosed() const { return (m_polyFlags & kMClosed) != 0; }
  bool nClosed() const { return (m_polyFlags & kNClosed) != 0; }

  std::int16_t m_polyFlags = kPolygonMesh;
  std::int16_t m_smoothType = 0;
  std::int16_t m_mSize = 0;
  std::int16_t m_nSize = 0;
  std::int16_t m_mDensity = 0;
  std::int16_t m_nDensity = 0;

 private:
  ZaResult gridOf(ZaDbMeshGrid& grid, bool simple) const;
};

class ZaDbPolygonMesh : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbPolygonMesh);
  ZaDbPolygonMesh();
  ZaDbPolygonMesh(ZaDb::PolyMeshType type, std::int16_t mSize, std::int16_t nSize, bool mClosed, bool nClosed);

  ZaDb::PolyMeshType polyMeshType() const;
  void setPolyMeshType(ZaDb::PolyMeshType type);
  std::int16_t mSize() const;
  void setMSize(std::int16_t m);
  std::int16_t nSize() const;
  void setNSize(std::int16_t n);
  std::int16_t mSurfaceDensity() const;
  void setMSurfaceDensity(std::int16_t m);
  std::int16_t nSurfaceDensity() const;
  void setNSurfaceDensity(std::int16_t n);
  bool isMClosed() const;
  void makeMClosed();
  void makeMOpen();
  bool isNClosed() const;
  void makeNClosed();
  void makeNOpen();

  /// Sets the vertex's type first (ZaError(eInvalidInput) for an unknown
  /// one); a fit vertex marks the mesh as fitted.
  ZaDbObjectId appendVertex(ZaDbPolygonMeshVertex* vertex, ZaDb::Vertex3dType type = ZaDb::k3dSimpleVertex);
  ZaSmartPtr<ZaDbObjectIterator> vertexIterator() const;
  ZaSmartPtr<ZaDbEntity> openSequenceEnd(ZaDb::OpenMode mode) const;

  /// Smooths the mesh: its M × N vertices become the control net (flag
  /// 0x10) of a quadratic, cubic or Bezier surface, sampled into a grid of
  /// fit vertices (flag 0x08) right after the first vertex; a closed
  /// direction (not for Bezier) wraps and leaves out the sample at 1. The
  /// densities become the sample counts. The simple type straightens.
  /// eInvalidInput for a density below 2, eTooFewVertices when a direction
  /// has too few vertices for the degree or the chain fewer than M × N
  /// frame vertices; ZaError(eInvalidIndex) for more and ZaError(eInvalidInput)
  /// for another type. A fit that fails changes nothing.
  ZaResult surfaceFit(ZaDb::PolyMeshType type, std::int16_t mDensity, std::int16_t nDensity);
  /// SURFTYPE (5, 6 or 8, else eInvalidInput), SURFTAB1 and SURFTAB2;
  /// eNoDatabase outside a database.
  ZaResult surfaceFit();
  /// The simple type straightens; the others fit with SURFU and SURFV, and
  /// a fit failing for another reason than bad input straightens.
  /// eInvalidInput for another type, eNoDatabase outside a database.
  ZaResult convertToPolyMeshType(ZaDb::PolyMeshType type);
  /// Drops the fit vertices and makes the control vertices simple; nothing
  /// for a simple mesh.
  void straighten();

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;

  bool isPlanar() const override { return false; }
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  /// 3D faces with the mesh's properties, the faces touching a filler
  /// point left out; the grid's error when it cannot be formed.
  ZaResult subExplode(ZaArray<ZaRxObjectPtr>& pieces) const override;
  /// Faces (1), edges (2) and vertices (3) by marker 4 x index + type.
  ZaResult subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                       const ZaGeMatrix3d& viewXform, ZaDbFullSubentPathArray& paths,
                                       const ZaArray<ZaDbObjectId>* entAndInsertStack) const override;
  ZaResult subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path, ZaArray<ZaGsMarker>& markers) const override;

 protected:
  /// One mesh call of the grid; nothing when it cannot be formed.
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  /// A modified one outside loading gets its sequence end when it has none.
  void subClose() override;
  ZaDbPolygonMeshImpl* meshImpl() const { return static_cast<ZaDbPolygonMeshImpl*>(entityImpl()); }

 private:
  std::vector<ZaSmartPtr<ZaDbPolygonMeshVertex>> openMeshVertices() const;
  void dropFitVertex(ZaDbPolygonMeshVertex* v);
};
