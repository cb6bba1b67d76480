// The multiline: a planar chain of vertices along which the parallel
// elements of a multiline style run, with per-vertex directions, miters and
// the parameters that place and break each element.
#pragma once

#include <cstdint>
#include <memory>

#include "database/entity/ZaDbEntity.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/base/ZaArray.h"

class ZaDbMlineStyle;
class ZaGePlane;

/// One element at one vertex: area-fill parameters (kept as read) and
/// segment parameters (distance along the miter, then alternating start
/// and stop distances along the vertex's direction).
struct ZaMLSegment {
  ZaArray<double> areaFill;
  ZaArray<double> params;
};

struct MLVertex {
  ZaGePoint3d position;
  ZaGeVector3d direction;
  ZaGeVector3d miter;
  ZaArray<ZaMLSegment> segments;
  std::shared_ptr<MLVertex> prev;

  void storePrev(bool onlyIfNone);
  void clearPrev() { prev.reset(); }
  bool isPrevStored() const { return prev != nullptr; }
};

/// Selection markers of the drawing.
namespace ZaDbMlineMarkers {
inline constexpr std::int64_t kFillMarker = -48;
inline constexpr std::int64_t kStartOutArcMarker = -1;
inline constexpr std::int64_t kEndOutArcMarker = -32;
inline constexpr std::int64_t kBaseJoinMarker = 33;
inline constexpr std::int64_t kBaseSegmentMarker = 1;
}  // namespace ZaDbMlineMarkers

class ZaDbMlineImpl : public ZaDbEntityImpl {
 public:
  static constexpr double kInvalidOffset = 1.7976931348623157e308;
  enum Flags : std::uint16_t { kHasVertices = 1, kClosed = 2, kSuppressStart = 4, kSuppressEnd = 8,
                               kExcludeCaps = 0x8000 };

  void audit(ZaAuditInfo* info) override;
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// The multiline's own DWG fields and DXF groups (after the entity's);
  /// a count larger than the record ends in a ZaError at the record's end.
  void dwgInMline(ZaDbDwgFiler* filer);
  void dxfInMline(ZaDbDxfFiler* filer, const ZaDbObjectId& id);

  // Vertex geometry (src/mline/ZaDbMlineGeometry.cpp).
  void Recalculate();
  void recalculateElement(int index);
  bool calculateProperties(const ZaDbMlineStyle* style);
  bool calculateElementProperties(int index, const ZaDbMlineStyle* style);
  void calculateSegments(const ZaDbMlineStyle* style);
  double zeroOffset();
  void invalidateZeroOffset() { m_zeroOffset = kInvalidOffset; }
  void invalidateVertices();
  void setStyleProperties(const ZaDbMlineStyle* style);
  /// The "Standard" style of the drawing, else the first by name.
  void SetMLStyle2StandardOrSomething();
  /// The style opened for read; throws what the open throws.
  ZaSmartPtr<ZaDbMlineStyle> openStyleThrowing();
  bool closed() const { return (m_flags & kClosed) != 0; }
  /// Whether a close or transform brings pending edits in now.
  bool recalcAllowed() const;

  double m_zeroOffset = kInvalidOffset;
  double m_scale = 1.0;
  ZaGePoint3d m_basePoint;
  ZaGeVector3d m_normal = ZaGeVector3d::kZAxis;
  std::uint16_t m_flags = 0;
  std::uint8_t m_justification = 1;
  std::uint8_t m_elementCount = 0;
  ZaArray<MLVertex> m_vertices;
  ZaDbObjectId m_style;
  bool m_styleChanged = false;
};

class ZaDbMline : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbMline);
  ZaDbMline();

  void setStyle(const ZaDbObjectId& style);
  ZaDbObjectId style() const;
  void setJustification(std::uint8_t justification);
  std::uint8_t justification() const;
  void setScale(double scale);
  double scale() const;
  void setNormal(const ZaGeVector3d& normal);
  ZaGeVector3d normal() const;
  void appendSeg(const ZaGePoint3d& point);
  void removeLastSeg(ZaGePoint3d& lastPoint);
  void moveVertexAt(int index, const ZaGePoint3d& point);
  void setClosedMline(bool closed);
  bool closedMline() const;
  void setSupressStartCaps(bool suppress);
  bool supressStartCaps() const;
  void setSupressEndCaps(bool suppress);
  bool supressEndCaps() const;
  int numVertices() const;
  ZaGePoint3d vertexAt(int index) const;
  ZaGeVector3d axisAt(int index) const;
  ZaGeVector3d miterAt(int index) const;
  void getParametersAt(int index, ZaArray<ZaMLSegment>& params) const;
  void setParametersAt(int index, const ZaArray<ZaMLSegment>& params);
  ZaResult getPlane(ZaGePlane& plane) const;
  /// The point of the drawn multiline (runs, joint lines and cap arcs; with
  /// `excludeCaps` the runs alone) nearest to `givenPoint`; `extend` takes
  /// runs as unbounded lines and arcs as full circles. eDegenerateGeometry
  /// when nothing is drawn.
  ZaResult getClosestPointTo(const ZaGePoint3d& givenPoint, ZaGePoint3d& pointOnMline, bool extend,
                             bool excludeCaps = false) const;
  /// The same for `givenPoint` projected along `direction` onto the plane;
  /// eInvalidInput when it does not project.
  ZaResult getClosestPointTo(const ZaGePoint3d& givenPoint, const ZaGeVector3d& direction,
                             ZaGePoint3d& pointOnMline, bool extend, bool excludeCaps = false) const;
  /// The index of the element whose line passes through `point` (an open
  /// multiline's elements extend beyond its ends), else -1.
  int element(const ZaGePoint3d& point) const;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  void subClose() override;
  void subSetDatabaseDefaults(ZaDbDatabase* db, bool doSubents) override;
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  ZaResult subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const override;
  ZaResult subExplode(ZaArray<ZaRxObjectPtr>& pieces) const override;
  /// The pieces of the standard display: fill polygons and cap sectors,
  /// each run one polyline.
  ZaResult explodeGeometry(ZaArray<ZaRxObjectPtr>& pieces) const;
  ZaResult subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                       const ZaGeMatrix3d& viewXform, ZaDbFullSubentPathArray& paths,
                                       const ZaArray<ZaDbObjectId>* entAndInsertStack) const override;
  ZaResult subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path, ZaArray<ZaGsMarker>& markers) const override;

  ZaDbMlineImpl* mlineImpl() const { return static_cast<ZaDbMlineImpl*>(entityImpl()); }

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
};

/// Whether `marker` can name an edge of `mline` (end and start arcs,
/// element runs, joint lines).
bool zadbMlineCheckEdgeMarker(const ZaDbMlineImpl* mline, ZaGsMarker marker);
