// The old-style 2D polyline: flags, curve type, default widths, elevation
// and the planar base, owning a list of 2D vertex entities that ends with a
// sequence end.
#pragma once

#include <cstdint>
#include <vector>

#include "entities/curves/ZaDb2dEntityImpl.h"
#include "entities/curves/ZaDbCurve.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/object/ZaDbObjectReactor.h"
#include "geometry/basics/ZaGePoint2d.h"

class ZaDbPolyline;

namespace ZaDb {
enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };
enum Vertex2dType { k2dVertex = 0, k2dSplineCtlVertex = 1, k2dSplineFitVertex = 2, k2dCurveFitVertex = 3 };
}  // namespace ZaDb

/// The abstract vertex.
class ZaDbVertex : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbVertex);
  explicit ZaDbVertex(ZaDbEntityImpl* impl) : ZaDbEntity(impl) {}
  /// An edge: the owner's edge that starts at this vertex; null otherwise
  /// or when the owner does not open.
  ZaSmartPtr<ZaDbEntity> subSubentPtr(const ZaDbFullSubentPath& path) const override;
};

class ZaDb2dVertexImpl : public ZaDbEntityImpl {
 public:
  enum Flags : std::uint8_t { kCurveFit = 1, kTangentUsed = 2, kSplineFit = 8, kSplineCtl = 16 };
  ZaDb::Vertex2dType vertexType() const;
  /// Position by `m` (entity coordinates of the old plane to those of the
  /// new one), widths times `scale`, bulge negated when mirroring, a used
  /// tangent's direction mapped.
  void transformBy(const ZaGeMatrix3d& m, double scale, bool mirror);
  /// The identifier into the round-trip xrecord of `vertex` (open for
  /// write), for files that have no place for it.
  void decomposeVertexId(ZaDbObject* vertex) const;
  /// The identifier back from that xrecord, which goes.
  void composeVertexId(ZaDbObject* vertex);

  ZaGePoint3d m_position;
  double m_startWidth = 0.0;
  double m_endWidth = 0.0;
  double m_bulge = 0.0;
  double m_tangent = 0.0;
  std::int32_t m_id = 0;
  std::uint8_t m_flags = 0;
};

/// A vertex of a 2D polyline; its position is in the polyline's entity
/// coordinates.
class ZaDb2dVertex : public ZaDbVertex {
 public:
  ZA_DECLARE_MEMBERS(ZaDb2dVertex);
  ZaDb2dVertex();
  ZaDb2dVertex(const ZaGePoint3d& position, double bulge = 0.0, double startWidth = 0.0, double endWidth = 0.0);

  ZaGePoint3d position() const;
  void setPosition(const ZaGePoint3d& p);
  double bulge() const;
  void setBulge(double b);
  double startWidth() const;
  void setStartWidth(double w);
  double endWidth() const;
  void setEndWidth(double w);
  double tangent() const;
  /// Stores the direction only; `useTangent` marks it as used.
  void setTangent(double t);
  bool isTangentUsed() const;
  void useTangent();
  void ignoreTangent();
  std::int32_t vertexIdentifier() const;
  void setVertexIdentifier(std::int32_t id);
  ZaDb::Vertex2dType vertexType() const;
  /// Throws ZaError(eInvalidInput) for a value outside the enumeration.
  void setVertexType(ZaDb::Vertex2dType type);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// Both widths read as -1 unless groups 40 and 41 give them.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;

 protected:
  ZaDb2dVertexImpl* vertexImpl() const { return static_cast<ZaDb2dVertexImpl*>(entityImpl()); }
  friend class ZaDb2dPolyline;
  friend class ZaDb2dPolylineImpl;
};

class ZaDb2dPolyline;

/// The compact vertex data of a loaded 2D polyline whose vertex objects are
/// unloaded, one entry per vertex in list order (frame vertices included).
/// The optional arrays stay empty while every vertex has their default: z
/// 0, flags 0, widths (constant, constant), bulge, tangent and identifier
/// 0. Attached to the polyline as a transient reactor; opening the
/// polyline for modification drops it.
class ZaDb2dPolylineCache : public ZaDbObjectReactor {
 public:
  void openedForModify(const ZaDbObject* object) override;
  std::vector<ZaGePoint2d> m_points;
  std::vector<double> m_z;
  std::vector<std::uint8_t> m_vertexFlags;
  std::vector<ZaGePoint2d> m_widths;
  double m_constantWidth = 0.0;
  std::vector<double> m_bulges;
  std::vector<double> m_tangents;
  std::vector<std::int32_t> m_identifiers;
};

class ZaDb2dPolylineImpl : public ZaEntitySeqEndContainer, public ZaDbCurveImpl, public ZaDb2dEntityImpl {
 public:
  enum Flags : std::int16_t { kClosed = 1, kCurveFitAdded = 2, kSplineFitAdded = 4, kPlinegen = 128 };
  ZaDb2dPolylineImpl() : ZaEntitySeqEndContainer(8) {}
  ZaDbObjectImpl* dbObjectImpl() const override { return const_cast<ZaDb2dPolylineImpl*>(this); }
  ZaObjectContainer* objectContainer() override { return this; }
  ZaEntityContainer* entContainer() override { return this; }
  /// 2D vertices only.
  bool isValidSubentityClass(ZaRxClass* cls) const override;
  double thickness() const override { return m_thickness; }
  void setThickness(double t) override { m_thickness = t; }
  ZaResult dxfReadData(ZaDbDxfFiler* filer, int code, ZaBinaryData* graphics) override {
    return ZaDbEntityImpl::dxfReadData(filer, code, graphics);
  }
  ZaResult dxfReadData(ZaDbDxfFiler* filer, int code) override { return dxfReadData(filer, code, nullptr); }
  ZaDb::Poly2dType polyType() const;
  void setPolyType(ZaDb::Poly2dType type);
  /// After loading: the sequence end when missing, then the vertex-count
  /// check (fixed also without an audit); a polyline of an R14 or older
  /// file becomes a lightweight polyline under the host's PLINETYPE 2.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                      ZaAuditInfo* audit) override;
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override {
    composeForLoad(object, saveType, version, nullptr);
  }
  /// For R13 to R2007 under SAVEROUNDTRIP: vertex identifiers into the
  /// vertices' round-trip xrecords.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;

  /// Keeps the vertex data compactly and unloads the vertex objects (each
  /// id then holds a resolver that rebuilds its vertex when opened);
  /// vertices with extended data or an extension dictionary stay loaded,
  /// and when more than half do, nothing is cached. Run after loading when
  /// the host asks for it (PLINECACHE).
  void createCache(ZaDb2dPolyline* polyline);
  /// Reloads every unloaded vertex and drops the cache.
  void clearCache(const ZaDb2dPolyline* polyline);
  /// Writes `vertex`'s data into its cache entry; nothing for a vertex not
  /// in the list.
  void updateCache(const ZaDb2dVertex* vertex);
  void storeCacheEntry(const ZaDb2dVertex* vertex, std::size_t index);
  /// The vertex of cache entry `index`, with the polyline's properties,
  /// bound to `stub` in place of its resolver.
  ZaSmartPtr<ZaDb2dVertex> rebuildVertex(const ZaDb2dPolyline* polyline, ZaDbStub* stub, std::uint32_t index) const;
  /// The cached path vertices (frame vertices left out) into `target`.
  void convertCache(ZaDbPolyline& target) const;
  void recvPropagateModify(ZaDbObject* object, const ZaDbObject* subObject) override;
  /// Negative widths of the vertices take the defaults (after DXF input),
  /// then the conversion of loading (R14 and older files, PLINETYPE 2).
  void postProcessVertices() override;
  void convertAfterDxfChain();
  ~ZaDb2dPolylineImpl() override;

  ZaSmartPtr<ZaDb2dPolylineCache> m_cache;
  std::int16_t m_flags = 0;
  std::int16_t m_curveType = 0;
  double m_defaultStartWidth = 0.0;
  double m_defaultEndWidth = 0.0;
  double m_elevation = 0.0;
};

class ZaDb2dPolyline : public ZaDbCurve {
 public:
  ZA_DECLARE_MEMBERS(ZaDb2dPolyline);
  ZaDb2dPolyline();

  ZaDb::Poly2dType polyType() const;
  void setPolyType(ZaDb::Poly2dType type);
  bool isClosed() const override;
  void makeClosed();
  void makeOpen();
  bool isLinetypeGenerationOn() const;
  void setLinetypeGenerationOn();
  void setLinetypeGenerationOff();
  double defaultStartWidth() const;
  void setDefaultStartWidth(double w);
  double defaultEndWidth() const;
  void setDefaultEndWidth(double w);
  double elevation() const;
  void setElevation(double e);
  double thickness() const;
  void setThickness(double t);
  ZaGeVector3d normal() const;
  void setNormal(const ZaGeVector3d& n);

  /// Takes the vertex as it is.
  ZaDbObjectId appendVertex(ZaDb2dVertex* vertex);
  /// Drops every vertex: erased when in a database, else taken out of the
  /// list.
  void removeVertices();
  /// After `index` (first for null); negative widths take the defaults and
  /// the vertex takes the polyline's properties.
  ZaDbObjectId insertVertexAt(const ZaDb2dVertex* index, ZaDb2dVertex* vertex);
  ZaSmartPtr<ZaDbObjectIterator> vertexIterator() const;
  ZaSmartPtr<ZaDbEntity> openSequenceEnd(ZaDb::OpenMode mode) const;
  /// The vertex's x and y at the elevation, in world coordinates.
  ZaGePoint3d vertexPosition(const ZaDb2dVertex& vertex) const;
  // ----- Fitting (ZaDb2dPolylineFit.cpp) -----
  /// Drops the generated vertices (their end widths go to the vertex
  /// before them), clears the bulges and makes the polyline simple.
  void straighten();
  /// A biarc between every two vertices; always eOk.
  ZaResult curveFit();
  /// Samples a quadratic or cubic B-spline on the vertices (the frame)
  /// into `segments` fit vertices per span; a negative count curve-fits
  /// the samples too. eInvalidInput for another type, eNotApplicable (the
  /// polyline straightened) with fewer than three control points.
  ZaResult splineFit(ZaDb::Poly2dType type, std::int16_t segments);
  /// The database's SPLINETYPE (5 quadratic, 6 cubic) and SPLINESEGS;
  /// eNoDatabase outside a database, eInvalidInput for another type.
  ZaResult splineFit();
  /// The spline types take SPLINESEGS (8 outside a database). Throws ZaError(eInvalidInput) for an unknown type.
  ZaResult convertToPolyType(ZaDb::Poly2dType type);

  /// Fewer than two vertices are reported (through `audit`, else as a host
  /// warning) and, without an audit or when it fixes, completed with
  /// copies of the first vertex (or vertices at the origin).
  void checkVertsNumber(ZaAuditInfo* audit);

  /// Negative widths of the vertices take the defaults (after DXF input);
  /// while its drawing loads, the conversion of Impl::postProcessVertices.
  void postProcessVertices();
  /// A lightweight polyline of the vertices, control vertices skipped (the
  /// drawing and the curve queries go through it). Without `drawingUse` a
  /// vertex with extended data stops it with eNotApplicable and the result
  /// gets two vertices at least.
  ZaResult fillLightweight(ZaDbPolyline& target, bool drawingUse = true) const;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;

  bool isPlanar() const override { return true; }
  ZaResult getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const override;
  ZaGeMatrix3d getEcs() const override;
  /// Uniform scaling with rotation, translation and mirroring only
  /// (eCannotScaleNonUniformly otherwise); the vertices follow.
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  /// Lines and arcs of the drawable vertices with the polyline's
  /// properties; eDegenerateGeometry without any.
  ZaResult subExplode(ZaArray<ZaRxObjectPtr>& pieces) const override;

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
  ZaResult getArea(double& area) const override;
  /// Each vertex class (ordinary and curve-fit, frame, spline-fit) is
  /// reversed among its own positions; tangents and identifiers stay.
  ZaResult reverseCurve() override;
  /// Pieces that are open chains of straight segments through the path
  /// vertices, cut at the parameters (meant increasing).
  ZaResult getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const override;
  /// The same at points on the chords between the path vertices, in the
  /// polyline's direction.
  ZaResult getSplitCurves(const ZaArray<ZaGePoint3d>& points, ZaArray<ZaRxObjectPtr>& curves) const override;
  /// A composite of line segments and circular arcs through the path
  /// vertices (control vertices skipped, repeated ones too); eNullExtents
  /// when no segment is left.
  ZaResult getZaGeCurve(ZaGeCurve3d*& curve, double tol = 1e-10) const override;
  /// Simple vertices from a planar composite of line segments, circular
  /// arcs and 3D polylines, the existing vertices reused in order;
  /// failures as the lightweight polyline's, all found before a vertex is
  /// touched.
  ZaResult setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d* normal = nullptr,
                            double tol = 1e-10) override;
  /// Markers 1 to n count the path vertices (control vertices skipped):
  /// marker k names path vertex k - 1 and, as an edge, the segment from
  /// it, a line or an arc entity (null past the last segment).
  ZaResult subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                       const ZaGeMatrix3d& viewXform, ZaDbFullSubentPathArray& paths,
                                       const ZaArray<ZaDbObjectId>* entAndInsertStack) const override;
  ZaResult subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path, ZaArray<ZaGsMarker>& markers) const override;
  ZaSmartPtr<ZaDbEntity> subSubentPtr(const ZaDbFullSubentPath& path) const override;
  /// The position of `vertex` in the list (every vertex counted); 0 when
  /// it is not there.
  int findVertexIndex(const ZaDbVertex* vertex) const override;

 protected:
  /// Linetype generation follows the drawing's PLINEGEN.
  void subSetDatabaseDefaults(ZaDbDatabase* db, bool doSubents) override;
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  /// A modified one outside loading gets its sequence end when it has none.
  void subClose() override;
  ZaDb2dPolylineImpl* polyImpl() const {
    return static_cast<ZaDb2dPolylineImpl*>(static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(this)));
  }

 private:
  /// The lightweight form for a query; null when it cannot be made.
  ZaSmartPtr<ZaDbPolyline> lightweight() const;
  std::vector<ZaSmartPtr<ZaDb2dVertex>> openVertices(ZaDb::OpenMode mode) const;
  void dropVertex(ZaDb2dVertex* v);
  void straightenImpl(bool clearBulges);
  ZaResult curveFitImpl(bool splineFitOnly);
  std::vector<ZaGePoint3d> pathPoints() const;
  void appendChainPieces(const std::vector<std::vector<ZaGePoint3d>>& pieces, ZaArray<ZaRxObjectPtr>& curves) const;
};
