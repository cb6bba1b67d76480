// The 3D face: four world corners, each edge of which can be invisible.
#pragma once

#include <array>
#include <cstdint>

#include "entities/curves/ZaDbCurve.h"

class ZaDbFaceImpl : public ZaDbEntityImpl {
 public:
  /// True when edge `index` (0..3) is visible; ZaError_InvalidIndex above.
  bool edgeVisiblity(std::uint16_t index) const;
  /// Visibility in mesh edge order (edges 0, 2, 3, 1), 1 visible.
  std::array<std::uint8_t, 4> meshEdgeVisibility() const;
  /// Plane of the corners and its planarity (kLinear leaves `plane` unset).
  void planeOf(ZaGePlane& plane, ZaDb::Planarity& planarity) const;
  /// The face's own DWG fields (the compact form for R2000 and later files).
  void dwgOutFace(ZaDbDwgFiler* filer) const;
  void dwgInFace(ZaDbDwgFiler* filer);

  ZaGePoint3d m_corners[4];
  std::uint8_t m_invisibleEdges = 0;
};

class ZaDbFace : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbFace);
  ZaDbFace();

  /// Index above 3 throws ZaError_InvalidIndex.
  ZaGePoint3d getVertexAt(std::uint16_t index) const;
  void setVertexAt(std::uint16_t index, const ZaGePoint3d& point);
  bool isEdgeVisibleAt(std::uint16_t index) const;
  void makeEdgeVisibleAt(std::uint16_t index);
  void makeEdgeInvisibleAt(std::uint16_t index);
  ZaResult getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;
  /// Markers 1 to 4 name the edges and the vertices by index.
  ZaResult subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                       const ZaGeMatrix3d& viewXform, ZaDbFullSubentPathArray& paths,
                                       const ZaArray<ZaDbObjectId>* entAndInsertStack) const override;
  ZaResult subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path, ZaArray<ZaGsMarker>& markers) const override;
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  ZaDbFaceImpl* faceImpl() const { return static_cast<ZaDbFaceImpl*>(entityImpl()); }
};
