// The classic leader: a path of vertices from an arrow head to an
// annotation (MText, tolerance frame, block reference or none), styled by a
// dimension style and the leader's own dimension-variable overrides.
#pragma once

#include "database/object/ZaDbObjectReactor.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "entities/curves/ZaDbCurve.h"
#include "geometry/basics/ZaGePoint3d.h"

class ZaCmColor;
class ZaDbDimStyleTableRecord;
class ZaDbLeader;

/// The vertex set and offsets of one annotation scale (the leader keeps
/// the default one itself).
struct ZaDbLeaderContextValues {
  ZaGePoint3dArray vertices;
  ZaGeVector3d annotationOffset;
  ZaGeVector3d blockInsertOffset;
  ZaGeVector3d horizontal = ZaGeVector3d::kXAxis;
  /// The hook lies on the side the horizontal direction points to.
  bool hookDirSameAsHorizon = true;
};

class ZaDbLeaderImpl : public ZaDbCurveImpl {
 public:
  ZaDbObjectId m_dimStyle;
  /// A style name read before the style existed, looked up when asked.
  ZaString m_pendingStyleName;
  double m_annoHeight = 0.0;
  double m_annoWidth = 0.0;
  std::int16_t m_blockColorIndex = -1;
  ZaDbObjectId m_annotation;
  ZaGePoint3d m_planeOrigin;
  ZaGeVector3d m_normal = ZaGeVector3d::kZAxis;
  std::uint8_t m_annoType = 3;
  bool m_spline = false;
  bool m_arrowHead = true;
  bool m_hookLine = false;
  ZaDbLeaderContextValues m_default;

  /// The vertex set, offsets, direction and hook side that the leader's
  /// queries and edits act on: an annotative leader's data for the current
  /// annotation scale, unless that is the default data; else its own.
  ZaDbLeaderContextValues& currentValues(const ZaDbObject* leader);

  /// Annotation disparities and an arrow block that is no block (see
  /// ZaDbLeaderFiling.cpp).
  void audit(ZaAuditInfo* info) override;
  /// The annotation box from the laid-out annotation, and the layer an
  /// older save moved an annotative leader to undone.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbCurveImpl::composeForLoad;
  /// The default scale's data brought up to date, and for R13 and R14 the
  /// arrow block named in the overrides those releases read.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// An annotative leader's default-scale data takes the leader's own
  /// vertices, offsets, direction and hook side.
  void copyToDefaultScaleData(const ZaDbLeader* leader);
  /// After reading an R14 or older file: the arrow block those releases
  /// name in the overrides becomes the DIMLDRBLK override.
  void composeOldArrow(ZaDbLeader* leader, ZaDb::DwgVersion version);
  /// The default vertex set, offsets, direction and hook side taken from
  /// leader per-scale data `from`; other data, or data without vertices,
  /// changes nothing.
  void copyFromContextData(ZaDbObject* object, ZaDbObjectContextData* from, ZaDbObjectContextData* to) override;
  /// The last vertex of `ctx` placed again at `annotation` (see
  /// ZaDbLeaderEvaluate.cpp): eNotApplicable for an annotation of another
  /// class, off the leader's plane or of no size; eDegenerateGeometry for a
  /// text or frame leader of fewer than two vertices.
  ZaResult evaluateLeader(ZaDbLeaderContextValues& ctx, ZaDbObject* annotation, ZaDbLeader* leader);
};

class ZaDbLeader : public ZaDbCurve {
 public:
  ZA_DECLARE_MEMBERS(ZaDbLeader);
  ZaDbLeader();

  enum AnnoType { kAnnoMText = 0, kAnnoTolerance = 1, kAnnoBlock = 2, kAnnoNone = 3 };

  ZaGeVector3d normal() const;
  int numVertices() const;
  /// Projects onto the leader's plane; false (nothing stored) for a point
  /// equal to the last vertex.
  bool appendVertex(const ZaGePoint3d& p);
  void removeLastVertex();
  /// ZaError(eInvalidIndex) for an empty list.
  ZaGePoint3d firstVertex() const;
  ZaGePoint3d lastVertex() const;
  /// ZaError(eInvalidIndex) outside 0..n-1.
  ZaGePoint3d vertexAt(int i) const;
  /// Projects onto the plane; false (nothing changed) for a point equal
  /// to a neighbour.
  bool setVertexAt(int i, const ZaGePoint3d& p);

  /// Whether an arrow head is drawn: enabled, two vertices and a first
  /// segment of at least twice the scaled arrow size.
  bool hasArrowHead() const;
  bool isArrowHeadEnabled() const;
  void enableArrowHead();
  void disableArrowHead();
  bool hasHookLine() const;
  bool isHookLineOnXDir() const;
  void setToSplineLeader();
  void setToStraightLeader();
  bool isSplined() const;
  AnnoType annoType() const;
  double annoHeight() const;
  double annoWidth() const;

  /// A pending style name read before the style existed is looked up first.
  ZaDbObjectId dimensionStyle() const;
  void setDimensionStyle(const ZaDbObjectId& id);

  /// ZaError(eInvalidInput) for an object that is no MText, tolerance or
  /// block reference (the previous annotation is detached by then).
  void attachAnnotation(const ZaDbObjectId& id);
  void attachAnnotation(const ZaDbObjectId& id, const ZaGeVector3d& xDir, double width, double height,
                        bool hookLineOnXDir);
  void detachAnnotation();
  ZaDbObjectId annotationObjId() const;
  ZaGeVector3d annotationXDir() const;
  ZaGeVector3d annotationOffset() const;
  void setAnnotationOffset(const ZaGeVector3d& offset);
  /// Moves the vertices from the leader's plane into `plane`.
  void setPlane(const ZaGePlane& plane);

  /// Effective dimension variables: the override, else the style's.
  double dimasz() const;
  ZaCmColor dimclrd() const;
  double dimgap() const;
  ZaDb::LineWeight dimlwd() const;
  ZaDbObjectId dimldrblk() const;
  bool dimsah() const;
  double dimscale() const;
  int dimtad() const;
  double dimtxt() const;
  void setDimasz(double v);
  void setDimgap(double v);
  void setDimscale(double v);
  /// Keeps the low 8 bits.
  void setDimtad(int v);
  void setDimldrblk(const ZaDbObjectId& id);

  bool isPlanar() const override { return true; }
  ZaResult getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const override;
  bool isClosed() const override { return false; }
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
  ZaResult getArea(double& area) const override;

  /// Subentities of type 5 indexed by the drawn selection markers: 3 the
  /// arrow head, 4 and up the segments (a spline: 4 the spline, 5 its tail).
  ZaResult subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                       const ZaGeMatrix3d& viewXform, ZaDbFullSubentPathArray& paths,
                                       const ZaArray<ZaDbObjectId>* entAndInsertStack) const override;
  ZaResult subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path, ZaArray<ZaGsMarker>& markers) const override;
  /// Vertices, plane, offsets and the annotation box follow `m`, the
  /// per-scale vertex sets of an annotative leader too;
  /// eCannotScaleNonUniformly (nothing changed) for a matrix that flattens
  /// the normal.
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  /// A copy moved by `m` whose DIMSCALE override is scaled with it;
  /// eExplodeBeforeTransform (no copy) unless `m` scales evenly.
  ZaResult subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const override;
  /// The drawn arrow head, lines or spline and hook line as entities.
  ZaResult subExplode(ZaArray<ZaRxObjectPtr>& pieces) const override;
  /// A primary copy takes the annotation along first when it stands in
  /// the leader's block.
  ZaSmartPtr<ZaDbObject> subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const override;
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override;
  /// A leader without style takes the drawing's current one.
  void subSetDatabaseDefaults(ZaDbDatabase* db, bool doSubents) override;
  /// A new or edited leader without style takes the drawing's current one;
  /// changed graphics store a DIMSCALE of 1 in place of an effective 0 and
  /// set the hook-line flag from the geometry again.
  void subClose() override;
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  void subViewportDraw(ZaGiViewportDraw* vd) const override;
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  /// The last vertex placed again next to the annotation;
  /// eNotApplicable without one.
  ZaResult evaluateLeader();
  /// The annotation changed: the leader follows it (not while a file is
  /// read, the drawing converted or the annotation undone).
  void modifiedGraphics(const ZaDbObject* object) override;
  /// The annotation erased: the leader has none; unerased: it is back.
  void erased(const ZaDbObject* object, bool erasing) override;

  ZaDbLeaderImpl* leaderImpl() const { return static_cast<ZaDbLeaderImpl*>(entityImpl()); }
  /// The hook-line flag from the geometry: on when the last segment runs
  /// along the horizontal direction (see ZaDbLeaderFiling.cpp).
  void updateHookLine();
};

/// What a leader does when its annotation changes: it is evaluated again.
class ZaDbLeaderWatcherPE : public ZaDbEvalWatcherPE {
 public:
  ZA_DECLARE_MEMBERS(ZaDbLeaderWatcherPE);
  void modified(ZaDbObject* watcher, const ZaDbObject* subject) override;
  /// The one watcher put on the leader class, or taken off, and with it
  /// the leader's object context extension.
  static void attach();
  static void detach();
};

/// File readers store the kind and the hook-line flag as read.
void zaDbSetLeaderAnnoType(ZaDbLeader& leader, int type);
void zaDbSetLeaderHookLine(ZaDbLeader& leader, bool hook);
