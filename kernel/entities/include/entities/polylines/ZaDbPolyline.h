// The lightweight polyline: a chain of straight and arc segments in one
// plane, held as a vertex array with sparse bulge, width and identifier
// arrays (an entry beyond the end of its array reads as its default).
#pragma once

#include <cstdint>
#include <vector>

#include "entities/curves/ZaDb2dEntityImpl.h"
#include "entities/curves/ZaDbCurve.h"
#include "geometry/basics/ZaGePoint2d.h"

class ZaDb2dPolyline;
class ZaResBuf;
class ZaGeCircArc2d;
class ZaGeCircArc3d;
class ZaGeLineSeg2d;
class ZaGeLineSeg3d;

/// The arc of a bulged segment in plane coordinates.
struct ZaDbBulgeArc {
  ZaDbBulgeArc(const ZaGePoint2d& p, const ZaGePoint2d& q, double bulge);
  ZaGePoint2d center;
  double radius = 0.0;
  double startAngle = 0.0;
  /// Signed included angle, positive counter-clockwise.
  double sweep = 0.0;
  ZaGePoint2d pointAt(double fraction) const;
  double length() const;
  /// Between arc and chord, negative for a clockwise arc.
  double signedArea() const;
};

class ZaDbPolylineImpl : public ZaDbCurveImpl, public ZaDb2dEntityImpl {
 public:
  /// Flag word of the DWG form.
  enum DwgFlags : std::uint16_t {
    kHasNormal = 0x1, kHasThickness = 0x2, kHasConstWidth = 0x4, kHasElevation = 0x8, kHasBulges = 0x10,
    kHasWidths = 0x20, kPlinegen = 0x100, kClosed = 0x200, kHasIdentifiers = 0x400,
  };
  struct Widths {
    double start = 0.0;
    double end = 0.0;
  };

  double thickness() const override { return m_thickness; }
  void setThickness(double t) override { m_thickness = t; }
  /// Files of R14 to R2007 keep the vertex identifiers in a round-trip
  /// xrecord of the extension dictionary.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// Takes the identifiers back from the round-trip xrecord and removes it.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;

  unsigned numVerts() const { return unsigned(m_points.size()); }
  double getBulgeAt(unsigned i) const { return i < m_bulges.size() ? m_bulges[i] : 0.0; }
  void getWidthsAt(unsigned i, double& start, double& end) const;
  std::int32_t getVertexIdentifierAt(unsigned i) const { return i < m_ids.size() ? m_ids[i] : 0; }
  bool hasBulges() const;
  bool hasWidth() const;
  bool hasVertexIdentifiers() const;

  /// Throws ZaError_InvalidIndex for i above the vertex count; widths both
  /// -1 mean none given.
  void addVertexAt(unsigned i, const ZaGePoint2d& p, double bulge, double startWidth, double endWidth,
                   std::int32_t id);
  void setBulgeAt(unsigned i, double bulge);
  void setWidthsAt(unsigned i, double start, double end);
  void setVertexIdentifierAt(unsigned i, std::int32_t id);
  void minimizeMemory();
  void maximizeMemory();
  void reset(bool reuse, unsigned n);
  /// Fewer than two vertices, or more bulges, widths or identifiers than
  /// vertices: reported and, when fixing, repaired.
  void audit(const ZaDbObject* object, ZaAuditInfo* audit);
  /// The record's audit slot (the database audit and recovery): the
  /// entity's checks, then, for a resident record, the ones above.
  void audit(ZaAuditInfo* info) override;
  /// Two vertices at least after a file read: (0,0) for none, a copy of
  /// vertex 0 for one.
  void adjustVertices();

  /// The polyline fields alone; `compressed` permits the point form of
  /// R2000 and later streams. Counts are checked against the bytes left.
  void dwgOutFields(ZaDbDwgFiler* filer, bool compressed) const;
  void dwgInFields(ZaDbDwgFiler* filer, bool compressed, const ZaDbObjectId& id);
  void dxfOutFields(ZaDbDxfFiler* filer) const;
  void dxfInFields(ZaDbDxfFiler* filer, const ZaDbObjectId& id);

  /// Segment i's kind (see ZaDbPolyline::SegType) and geometry.
  int segType(unsigned i) const;
  unsigned nextIndex(unsigned i) const { return i + 1 == numVerts() ? 0 : i + 1; }
  /// Plane point (x, y, elevation) in world coordinates.
  ZaGePoint3d toWorld(const ZaGePoint2d& p) const;
  ZaDbBulgeArc arcAt(unsigned i) const { return ZaDbBulgeArc(m_points[i], m_points[nextIndex(i)], getBulgeAt(i)); }
  double segLength(unsigned i) const;

  std::vector<ZaGePoint2d> m_points;
  std::vector<double> m_bulges;
  std::vector<std::int32_t> m_ids;
  std::vector<Widths> m_widths;
  double m_elevation = 0.0;
  double m_constWidth = 0.0;
  bool m_closed = false;
  bool m_plinegen = false;

 private:
  void readWidthsDxf(ZaDbDxfFiler* filer, bool constRead, int pending, double start, double end);
  bool uniformWidth(double& value) const;
};

class ZaDbPolyline : public ZaDbCurve {
 public:
  ZA_DECLARE_MEMBERS(ZaDbPolyline);
  enum SegType { kLine = 0, kArc = 1, kCoincident = 2, kPoint = 3, kEmpty = 4 };

  ZaDbPolyline();

  unsigned numVerts() const;
  /// The index accessors throw ZaError_InvalidIndex for an index at or
  /// beyond the vertex count.
  void getPointAt(unsigned i, ZaGePoint2d& p) const;
  void getPointAt(unsigned i, ZaGePoint3d& p) const;
  double getBulgeAt(unsigned i) const;
  void getWidthsAt(unsigned i, double& start, double& end) const;
  std::int32_t getVertexIdentifierAt(unsigned i) const;
  void setPointAt(unsigned i, const ZaGePoint2d& p);
  void setBulgeAt(unsigned i, double bulge);
  void setWidthsAt(unsigned i, double start, double end);
  void setVertexIdentifierAt(unsigned i, std::int32_t id);
  void addVertexAt(unsigned i, const ZaGePoint2d& p, double bulge = 0.0, double startWidth = -1.0,
                   double endWidth = -1.0, std::int32_t id = 0);
  /// Throws ZaError(eDegenerateGeometry) for the only vertex.
  void removeVertexAt(unsigned i);
  void setClosed(bool closed);
  void setPlinegen(bool on);
  bool hasPlinegen() const;
  double elevation() const;
  void setElevation(double e);
  double thickness() const;
  void setThickness(double t);
  ZaGeVector3d normal() const;
  void setNormal(const ZaGeVector3d& n);
  /// Throws ZaError(eInvalidInput) for a negative width; empties the
  /// per-vertex widths.
  void setConstantWidth(double w);
  double getConstantWidth() const;
  bool hasBulges() const;
  bool hasWidth() const;
  bool hasVertexIdentifiers() const;
  bool isOnlyLines() const;
  /// Takes the vertices of a simple or curve-fit 2D polyline: eAlreadyInDb
  /// with `transferId` for a resident polyline, eIllegalEntityType for
  /// another entity, eNotApplicable for a spline-fit one or a vertex with
  /// extended data. With `transferId` the 2D polyline hands its identity
  /// over (the caller deletes it).
  ZaResult convertFrom(ZaDbEntity* entity, bool transferId = true);
  /// Fills `target` with simple vertices; eIllegalReplacement with
  /// `transferId` for a polyline outside a database, else with it
  /// eObjectToBeDeleted (this polyline's identity went to `target`).
  ZaResult convertTo(ZaDb2dPolyline& target, bool transferId = true);
  SegType segType(unsigned i) const;
  /// Segment geometry; ZaError_InvalidIndex for the last vertex of an open
  /// polyline, ZaError(eInvalidInput) for an arc of a straight segment.
  void getLineSegAt(unsigned i, ZaGeLineSeg3d& seg) const;
  void getArcSegAt(unsigned i, ZaGeCircArc3d& arc) const;
  /// The same in the plane's own coordinates.
  void getLineSegAt(unsigned i, ZaGeLineSeg2d& seg) const;
  void getArcSegAt(unsigned i, ZaGeCircArc2d& arc) const;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;

  bool isPlanar() const override { return true; }
  ZaResult getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const override;
  ZaGeMatrix3d getEcs() const override;
  /// eCannotScaleNonUniformly unless the matrix is uniformly scaled and
  /// orthogonal; a mirror negates the bulges.
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  ZaResult subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const override;
  /// Lines and arcs with the polyline's properties.
  ZaResult subExplode(ZaArray<ZaRxObjectPtr>& pieces) const override;
  /// Files before R14 hold the old-style 2D polyline of the same vertices.
  using ZaDbCurve::decomposeForSave;
  ZaSmartPtr<ZaDbObject> decomposeForSave(ZaDb::DwgVersion version, ZaDbObjectId& replaceId,
                                          bool& exchangeXData) override;

  bool isClosed() const override;
  bool isPeriodic() const override { return isClosed(); }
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
  /// The enclosed area, an open polyline closed by a chord; arcs signed.
  ZaResult getArea(double& area) const override;
  ZaResult reverseCurve() override;
  /// Pieces that are lightweight polylines with this one's properties;
  /// partial arcs get their own bulge, widths are interpolated. A closed
  /// polyline's last piece runs over the closing segment to vertex 0.
  ZaResult getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const override;
  ZaResult getSplitCurves(const ZaArray<ZaGePoint3d>& points, ZaArray<ZaRxObjectPtr>& curves) const override;
  /// A composite of line segments and circular arcs, repeated vertices
  /// skipped; eDegenerateGeometry when no segment is left.
  ZaResult getZaGeCurve(ZaGeCurve3d*& curve, double tol = 1e-10) const override;
  /// Vertices from a planar composite of line segments, circular arcs and
  /// 3D polylines (eNotImplementedYet for a bare 3D polyline,
  /// eWrongObjectType for another kind, eNonPlanarEntity,
  /// eIllegalEntityType for another member kind, eInvalidInput for points
  /// at different elevations); unchanged on any failure.
  ZaResult setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d* normal = nullptr,
                            double tol = 1e-10) override;
  /// Markers 1 to n name the edges and the vertices by index; edge k is
  /// segment k - 1, a line or an arc entity with this polyline's
  /// properties (null past the last segment or for a vertex).
  ZaResult subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                       const ZaGeMatrix3d& viewXform, ZaDbFullSubentPathArray& paths,
                                       const ZaArray<ZaDbObjectId>* entAndInsertStack) const override;
  ZaResult subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path, ZaArray<ZaGsMarker>& markers) const override;
  ZaSmartPtr<ZaDbEntity> subSubentPtr(const ZaDbFullSubentPath& path) const override;
  /// True with the parameter when `p` (plane coordinates) lies on segment i.
  virtual bool onSegAt(unsigned i, const ZaGePoint2d& p, double& param) const;
  /// The geometry of the drawing (also drawn for a 2D polyline through its
  /// lightweight form); the traits are the caller's.
  void drawGeometry(ZaGiWorldDraw* wd) const;

 protected:
  /// Linetype generation follows the drawing's PLINEGEN.
  void subSetDatabaseDefaults(ZaDbDatabase* db, bool doSubents) override;
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  ZaDbPolylineImpl* plImpl() const { return static_cast<ZaDbPolylineImpl*>(entityImpl()); }

 private:
  void checkIndex(unsigned i) const;
  ZaResult checkParam(double param, double& end) const;
  ZaResult derivative(double param, int order, ZaGeVector3d& deriv) const;
  struct SplitEntry {
    ZaGePoint2d point;
    std::int32_t id;
    double bulge;
    double startWidth, endWidth;
  };
  ZaResult paramAsPoint(double t, ZaGePoint2d& p) const;
  ZaResult segmentData(double s, const ZaGePoint2d& sp, double e, const ZaGePoint2d& ep,
                       std::vector<SplitEntry>& out) const;
  ZaResult assemblePieces(const std::vector<ZaGePoint2d>& pts, const std::vector<double>& params,
                          ZaArray<ZaRxObjectPtr>& curves) const;
};

/// The area between the arc of a segment p-q with bulge b and its chord,
/// negative for a clockwise arc; 0 for a zero bulge.
double zadbSignedArcArea(const ZaGePoint2d& p, const ZaGePoint2d& q, double bulge);
/// The round-trip data of vertex identifiers: 102 "VERTEXIDENTIFIER", then
/// 310 chunks of at most 127 bytes holding the count plus one and the
/// identifiers (32-bit little-endian).
ZaSmartPtr<ZaResBuf> zadbPlineIdsRoundTrip(const std::vector<std::int32_t>& ids);
/// Reads such data for `numVerts` vertices into `ids` (sized to the
/// vertices); false, `ids` untouched, for data that is not consistent.
bool zadbPlineIdsFromRoundTrip(const ZaResBuf* chain, unsigned numVerts, std::vector<std::int32_t>& ids);

/// The bulge of the arc from `p` to `q` about `center` with `radius`,
/// counter-clockwise when `ccw`.
double zadbBulgeFromPoint(const ZaGePoint2d& p, const ZaGePoint2d& q, const ZaGePoint2d& center, double radius,
                          bool ccw);
