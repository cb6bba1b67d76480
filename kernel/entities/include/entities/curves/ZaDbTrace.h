// The trace and the 2D solid: planar triangles or quadrilaterals with a
// normal and a thickness, filled when seen along their normal.
#pragma once

#include <cstdint>
#include <vector>

#include "entities/curves/ZaDb2dEntityImpl.h"
#include "entities/curves/ZaDbCurve.h"

class ZaGiCommonDraw;

/// The shells one trace or solid draws: vertices, face list, the number of
/// leading face-list entries of the base, the edge visibility and the edge
/// selection markers (1 to 4 the outline edges, -1 none).
struct ZaDbTraceShells {
  std::vector<ZaGePoint3d> vertices;
  std::vector<std::int32_t> faces;
  std::size_t baseEntries = 0;
  std::vector<std::uint8_t> visibility;
  std::vector<std::int64_t> markers;
};

class ZaDbTraceImpl : public ZaDbEntityImpl, public ZaDb2dEntityImpl {
 public:
  double thickness() const override { return m_thickness; }
  void setThickness(double t) override { m_thickness = t; }
  /// Normal and thickness, then the four corners; every matrix.
  ZaResult transformBy(const ZaGeMatrix3d& m) override;
  /// The corner in entity coordinates; index above 3 throws.
  ZaGePoint3d ocsPoint(std::uint16_t index) const;
  void toWcsPoints();
  /// The outline: corners 0, 1, 3, 2, or 0, 1, 2 when corner 3 is corner 0.
  std::vector<ZaGePoint3d> outline() const;
  /// The own DWG fields: thickness, elevation, 2D corners, normal.
  void dwgOutTrace(ZaDbDwgFiler* filer) const;
  void dwgInTrace(ZaDbDwgFiler* filer, const ZaDbObjectId& id);
  /// The shells for the current geometry.
  ZaDbTraceShells shells() const;

  ZaGePoint3d m_corners[4];
};

class ZaDbSolidImpl : public ZaDbTraceImpl {};

/// Whether a trace or solid is filled: never with FILLMODE off; always in
/// a dimension block; else when its normal is parallel to the view
/// direction (tolerance 1e-8).
bool zaDbTraceFilled(bool fillMode, bool inDimensionBlock, const ZaGeVector3d& normal, const ZaGeVector3d& viewDir);

/// The common code of both classes.
class ZaDbTraceBase : public ZaDbEntity {
 public:
  explicit ZaDbTraceBase(ZaDbTraceImpl* impl) : ZaDbEntity(impl) {}
  ZaGePoint3d getPointAt(int index) const;
  void setPointAt(int index, const ZaGePoint3d& point);
  double thickness() const;
  void setThickness(double t);
  ZaGeVector3d normal() const;
  void setNormal(const ZaGeVector3d& v);
  ZaResult getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const;
  ZaGeMatrix3d getEcs() const override;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;
  /// Markers 1 to 4 name the edges by index.
  ZaResult subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                       const ZaGeMatrix3d& viewXform, ZaDbFullSubentPathArray& paths,
                                       const ZaArray<ZaDbObjectId>* entAndInsertStack) const override;
  ZaResult subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path, ZaArray<ZaGsMarker>& markers) const override;
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  void subViewportDraw(ZaGiViewportDraw* vd) const override;
  ZaDbTraceImpl* traceImpl() const { return static_cast<ZaDbTraceImpl*>(entityImpl()); }

 public:
  /// Whether the block this entity is drawn in (by `draw`'s path, else its
  /// owner) is a dimension block.
  bool inDimensionBlock(const ZaGiCommonDraw* draw) const;
};

class ZaDbTrace : public ZaDbTraceBase {
 public:
  ZA_DECLARE_MEMBERS(ZaDbTrace);
  ZaDbTrace();
  bool isPlanar() const override { return true; }
};

class ZaDbSolid : public ZaDbTraceBase {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSolid);
  ZaDbSolid();
  bool isPlanar() const override { return false; }
};
