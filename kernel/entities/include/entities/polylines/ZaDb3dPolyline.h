// The 3D polyline: an old-style polyline whose vertex entities are full 3D
// points in world coordinates, simple or spline-fit (the chain then holds
// the control frame and the fit curve), and its vertex entity.
#pragma once

#include <cstdint>
#include <vector>

#include "entities/polylines/ZaDb2dPolyline.h"
#include "database/object/ZaDbObjectReactor.h"

namespace ZaDb {
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };
}  // namespace ZaDb

class ZaDb3dPolylineVertexImpl : public ZaDbEntityImpl {
 public:
  enum Flags : std::uint8_t { kFit = 8, kControl = 16, k3dPolyline = 32 };
  ZaDb::Vertex3dType vertexType() const;
  /// Clears the control and fit bits and sets the one of `type`; throws
  /// ZaError(eInvalidInput) for a value outside the enumeration.
  void setVertexType(ZaDb::Vertex3dType type);
  /// The DXF groups after the common entity groups, under `className`.
  void dxfOutVertex(ZaDbDxfFiler* filer, const wchar_t* className) const;
  void dxfInVertex(ZaDbDxfFiler* filer, const wchar_t* className);
  /// The R12 groups; 10 is a 2D point below version 12 when `flat`.
  void dxfOutVertexR12(ZaDbDxfFiler* filer, bool flat) const;
  void dxfInVertexR12(ZaDbDxfFiler* filer);

  ZaGePoint3d m_position;
  std::uint8_t m_vertexFlags = k3dPolyline;
};

class ZaDb3dPolylineVertex : public ZaDbVertex {
 public:
  ZA_DECLARE_MEMBERS(ZaDb3dPolylineVertex);
  ZaDb3dPolylineVertex();
  explicit ZaDb3dPolylineVertex(const ZaGePoint3d& position);

  ZaGePoint3d position() const;
  void setPosition(const ZaGePoint3d& p);
  ZaDb::Vertex3dType vertexType() const;
  void setVertexType(ZaDb::Vertex3dType type);
  std::uint8_t vertexFlags() const;
  void setVertexFlags(std::uint8_t flags);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;

 protected:
  ZaDb3dPolylineVertexImpl* vertexImpl() const { return static_cast<ZaDb3dPolylineVertexImpl*>(entityImpl()); }
};

class ZaDb3dPolyline;
class ZaAuditInfo;

/// The vertices of an old-style polyline against its layer, linetype and
/// colour (face records exempt) and its smoothing type (0, 5, 6 or 8),
/// after the entity's own audit; reported and, when fixing, repaired.
void zaDbPolylineBaseAudit(ZaDbEntity* owner, const ZaEntityContainer& chain, std::int16_t& smoothType,
                           ZaAuditInfo* audit);

/// The compact vertex data of a loaded 3D polyline whose vertex objects
/// are unloaded: positions and (only when some vertex has other flags than
/// 0 or 32) flag bytes, in chain order. Attached to the polyline as a
/// transient reactor; opening the polyline for modification drops it.
class ZaDb3dPolylineCache : public ZaDbObjectReactor {
 public:
  void openedForModify(const ZaDbObject* object) override;
  std::vector<std::uint8_t> m_vertexFlags;
  std::vector<ZaGePoint3d> m_points;
};

class ZaDb3dPolylineImpl : public ZaEntitySeqEndContainer, public ZaDbCurveImpl {
 public:
  enum Flags : std::int16_t { kClosed = 1, kCurveFit = 2, kSplineFit = 4, k3dMark = 8 };
  ZaDb3dPolylineImpl() : ZaEntitySeqEndContainer(8) {}
  ZaDbObjectImpl* dbObjectImpl() const override { return const_cast<ZaDb3dPolylineImpl*>(this); }
  ZaObjectContainer* objectContainer() override { return this; }
  ZaEntityContainer* entContainer() override { return this; }
  /// 3D polyline vertices only.
  bool isValidSubentityClass(ZaRxClass* cls) const override;
  ZaResult dxfReadData(ZaDbDxfFiler* filer, int code, ZaBinaryData* graphics) override {
    return ZaDbEntityImpl::dxfReadData(filer, code, graphics);
  }
  ZaResult dxfReadData(ZaDbDxfFiler* filer, int code) override { return dxfReadData(filer, code, nullptr); }
  bool closed() const { return (m_polyFlags & kClosed) != 0; }
  /// Positions of the curve (non-control) and frame (control) vertices in
  /// chain order, erased vertices skipped.
  void collect(std::vector<ZaGePoint3d>* curve, std::vector<ZaGePoint3d>* frame) const;

  /// Keeps the vertices' positions and flags and unloads the vertex objects
  /// (each id then holds a resolver that rebuilds its vertex when opened);
  /// vertices with extended data or an extension dictionary stay loaded,
  /// and when more than half do, nothing is cached.
  void createCache(ZaDb3dPolyline* polyline);
  /// Reloads every unloaded vertex and drops the cache.
  void clearCache(const ZaDb3dPolyline* polyline);
  /// Writes `vertex`'s position and flags into the cache; nothing for a
  /// vertex not in the chain.
  void updateCache(const ZaDb3dPolylineVertex* vertex);
  /// The vertex of cache entry `index`, with the polyline's properties,
  /// bound to `stub` in place of its resolver.
  ZaSmartPtr<ZaDb3dPolylineVertex> rebuildVertex(const ZaDb3dPolyline* polyline, ZaDbStub* stub,
                                                 std::uint32_t index) const;
  /// The vertices against the polyline's layer, linetype and colour, the
  /// smoothing type, a fit type without fit vertices and fewer than two
  /// vertices (completed, at the one vertex there or the origin); each
  /// finding reported and, when the audit fixes, repaired.
  using ZaDbCurveImpl::audit;
  void audit(ZaDb3dPolyline* polyline, ZaAuditInfo* audit);
  /// Builds the cache when the host asks for it (PLINECACHE).
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                      ZaAuditInfo* audit) override;
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override {
    composeForLoad(object, saveType, version, nullptr);
  }
  void recvPropagateModify(ZaDbObject* object, const ZaDbObject* subObject) override;
  ~ZaDb3dPolylineImpl() override;

  ZaSmartPtr<ZaDb3dPolylineCache> m_cache;

  std::int16_t m_polyFlags = 0;
  std::int16_t m_smoothType = 0;
};

class ZaDb3dPolyline : public ZaDbCurve {
 public:
  ZA_DECLARE_MEMBERS(ZaDb3dPolyline);
  ZaDb3dPolyline();

  ZaDb::Poly3dType polyType() const;
  /// Changes no vertex; throws ZaError(eInvalidInput) for an unknown type.
  void setPolyType(ZaDb::Poly3dType type);
  bool isClosed() const override;
  void makeClosed();
  void makeOpen();

  ZaDbObjectId appendVertex(ZaDb3dPolylineVertex* vertex);
  /// After `after` (first for null).
  ZaDbObjectId insertVertexAt(const ZaDb3dPolylineVertex* after, ZaDb3dPolylineVertex* vertex);
  ZaSmartPtr<ZaDbObjectIterator> vertexIterator() const;
  ZaSmartPtr<ZaDbEntity> openSequenceEnd(ZaDb::OpenMode mode) const;

  /// The database's SPLINETYPE (5 quadratic, 6 cubic) and SPLINESEGS;
  /// eNoDatabase outside a database, eInvalidInput for another type.
  ZaResult splineFit();
  /// Samples the B-spline over the frame (the vertices that are neither
  /// curve-fit nor spline-fit ones) into fit vertices, `segments` per knot
  /// span. eInvalidInput for a simple type or a count below 1 (nothing
  /// changes); eNotApplicable for two or fewer frame vertices, which leaves
  /// the polyline straightened.
  ZaResult splineFit(ZaDb::Poly3dType type, std::int16_t segments);
  /// Simple: straighten; quadratic or cubic: splineFit with SPLINESEGS
  /// (8 outside a database), its result ignored. Throws ZaError(eInvalidInput)
  /// for another type.
  ZaResult convertToPolyType(ZaDb::Poly3dType type);
  /// Drops the fit vertices and makes the others simple.
  void straighten();

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;

  /// Linear chains count as planar.
  bool isPlanar() const override;
  ZaResult getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const override;
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  /// One line per curve segment (and the closing one); eDegenerateGeometry
  /// without a curve vertex.
  ZaResult subExplode(ZaArray<ZaRxObjectPtr>& pieces) const override;

  // Curve queries: one unit of parameter per straight segment through the
  // curve vertices; control vertices never count.
  bool isPeriodic() const override { return false; }
  ZaResult getStartParam(double& param) const override;
  ZaResult getEndParam(double& param) const override;
  ZaResult getStartPoint(ZaGePoint3d& point) const override;
  ZaResult getEndPoint(ZaGePoint3d& point) const override;
  ZaResult getPointAtParam(double param, ZaGePoint3d& point) const override;
  ZaResult getParamAtPoint(const ZaGePoint3d& point, double& param) const override;
  ZaResult getDistAtParam(double param, double& dist) const override;
  ZaResult getParamAtDist(double dist, double& param) const override;
  ZaResult getFirstDeriv(double param, ZaGeVector3d& deriv) const override;
  ZaResult getSecondDeriv(double param, ZaGeVector3d& deriv) const override;

  /// Pieces of simple vertices (eIllegalEntityType for a control or fit
  /// vertex), unattached, with this polyline's properties; the parameters
  /// are taken in the order given.
  ZaResult getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const override;
  /// Points off the polyline are left out.
  ZaResult getSplitCurves(const ZaArray<ZaGePoint3d>& points, ZaArray<ZaRxObjectPtr>& curves) const override;
  /// A line segment, geometry polyline or a composite of them: its points
  /// become the simple vertices (existing vertices reused in order, surplus
  /// ones dropped), the polyline open unless the curve is closed.
  /// eWrongObjectType for another kind, eInvalidInput for a composite with
  /// another member kind; nothing changes then.
  ZaResult setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d* normal = nullptr,
                            double tol = 1e-10) override;
  /// A composite of line segments through the simple vertices, repeated
  /// points skipped, back to the first vertex when closed; eNullExtents
  /// without a simple vertex.
  ZaResult getZaGeCurve(ZaGeCurve3d*& curve, double tol = 1e-10) const override;
  /// Markers number the drawn segments: the curve's from 1, then the
  /// frame's when SPLFRAME shows it; an edge becomes a line (without this
  /// polyline's properties). eNotApplicable for a spline-fit polyline
  /// outside a database.
  ZaResult subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                       const ZaGeMatrix3d& viewXform, ZaDbFullSubentPathArray& paths,
                                       const ZaArray<ZaDbObjectId>* entAndInsertStack) const override;
  ZaResult subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path, ZaArray<ZaGsMarker>& markers) const override;
  ZaSmartPtr<ZaDbEntity> subSubentPtr(const ZaDbFullSubentPath& path) const override;
  /// Swaps the positions of the simple, control and fit vertices, each kind
  /// from both ends inwards; the vertices keep their place in the chain.
  ZaResult reverseCurve() override;
  /// The place of `vertex` in the chain counted from 0; 0 when not in it.
  int findVertexIndex(const ZaDbVertex* vertex) const override;

 protected:
  /// The curve, then the control frame under SPLFRAME or without a curve,
  /// markers numbering the segments.
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  /// A modified one outside loading gets its sequence end when it has none.
  void subClose() override;
  ZaDb3dPolylineImpl* polyImpl() const { return static_cast<ZaDb3dPolylineImpl*>(entityImpl()); }

 private:
  std::vector<ZaGePoint3d> curvePoints() const;
  /// The end points of the segment drawn with `marker`.
  ZaResult resolveMarker(ZaGsMarker marker, ZaGePoint3d& from, ZaGePoint3d& to) const;
  std::vector<ZaSmartPtr<ZaDb3dPolylineVertex>> openVertices(bool skipErased) const;
  void dropVertex(ZaDb3dPolylineVertex* v);
  /// Writes the samples into the chain after the first control vertex:
  /// existing fit vertices move, surplus ones go, missing ones are added.
  void formatDbFit(ZaDb3dPolylineVertex* firstControl, const ZaGePoint3dArray& samples);
};
