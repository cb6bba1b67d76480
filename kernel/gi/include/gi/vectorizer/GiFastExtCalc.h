// A quick measure of a drawable's extents: a world draw that grows a box
// instead of sending geometry anywhere.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "gi/conveyor/GiSubEntityTraitsData.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"

/// Speed over tightness: geometry drawn under a pushed model transform
/// grows a box in that transform's coordinates, and only the box's eight
/// corners reach world coordinates when the transform is popped. Curves
/// add their analytic extents, NURBS and edge curves their samples, text
/// and shapes the context's extents box placed by the text's axes;
/// thickness extends along the primitive's normal. Infinite lines and rays
/// add nothing. A drawable that states its extents (`setExtents`) adds
/// those two points and nothing more. Entity code keeps one on the stack
/// as `ZaStaticRxObject<ZaGiFastExtCalc>`: `setContext`, `draw`,
/// `getExtents`, and `resetExtents` before measuring again.
class ZaGiFastExtCalcViewportDraw;

class ZaGiFastExtCalc : public ZaGiWorldDraw, public ZaGiWorldGeometry, public ZaGiSubEntityTraits {
 public:
  /// Bits of `flags()`.
  enum Flags : std::uint8_t {
    kRegenAborted = 1,
    kDrawInvisibleFirst = 2,
    kDrawInvisibleNested = 4,
    kDrawnSinceReset = 8,
    kViewportDrawToo = 16,
  };

  ZaGiFastExtCalc();
  ~ZaGiFastExtCalc() override;

  ZaRxObject* queryX(const ZaRxClass* c) const override;
  ZaRxClass* isA() const override;

  void setContext(ZaGiContext* pContext) { m_pContext = pContext; }
  /// The root box; empty (1e20 / -1e20) when nothing was measured.
  void getExtents(ZaGeExtents3d& extents) const { extents = m_root; }
  /// Empties the boxes and clears the abort and drawn bits; the transform
  /// stack stays.
  void resetExtents();
  std::uint8_t flags() const { return m_flags; }
  void setFlags(std::uint8_t flags) { m_flags = flags; }
  /// Includes or leaves out invisible drawables (bits 2 and 4 together).
  void setDrawInvisible(bool bDraw);
  /// The viewport draw that `draw` hands a drawable whose world draw asks
  /// for one (with `kViewportDrawToo`): this calculator behind a dummy
  /// viewport.
  ZaGiViewportDraw* getViewportDraw() const;

  // Common draw.
  ZaGiRegenType regenType() const override;
  bool regenAbort() const override { return (m_flags & kRegenAborted) != 0; }
  ZaGiSubEntityTraits& subEntityTraits() const override;
  ZaGiGeometry& rawGeometry() const override;
  bool isDragging() const override { return false; }
  double deviation(const ZaGiDeviationType, const ZaGePoint3d&) const override { return 0.0; }
  std::uint32_t numberOfIsolines() const override { return 4; }
  ZaGiContext* context() const override { return m_pContext; }
  ZaGiWorldGeometry& geometry() const override;

  // Geometry.
  ZaGeMatrix3d getModelToWorldTransform() const override;
  ZaGeMatrix3d getWorldToModelTransform() const override;
  void pushModelTransform(const ZaGeVector3d& normal) override;
  void pushModelTransform(const ZaGeMatrix3d& xfm) override;
  void popModelTransform() override;
  // The primitives; infinite lines, rays and clip boundaries add nothing.
#define ZA_GI_PRIMITIVE(ret, name, params, args) ret name params override;
#define ZA_GI_DEFAULT(value) = value
#include "runtime/gi/GiGeometryPrimitives.def"
  /// A shape's extents box from the context, placed like text.
  void shape(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction,
             std::int32_t shapeNumber, const ZaGiTextStyle* pTextStyle);
  void polypoint(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaCmEntityColor* pColors,
                 const ZaCmTransparency* pTransparency, const ZaGeVector3d* pNormals,
                 const std::int64_t* pSubEntMarkers, std::int32_t pointSize) override;
  using ZaGiGeometry::polypoint;
  void rowOfDots(std::int32_t numDots, const ZaGePoint3d& startPoint, const ZaGeVector3d& dirToNextDot) override;
  /// Adds the two points and ignores the rest of the drawable.
  void setExtents(const ZaGePoint3d* newExtents) override;
  /// Places a text-extents box by position, direction and normal.
  void addTextExtents(const ZaGePoint3d& minPoint, const ZaGePoint3d& maxPoint, const ZaGePoint3d& position,
                      const ZaGeVector3d& normal, const ZaGeVector3d& direction);

  // Traits: kept as set; only thickness changes what is measured.
  void setColor(std::uint16_t color) override { m_colorIndex = color; }
  void setTrueColor(const ZaCmEntityColor& color) override { m_traits.setTrueColor(color); }
  void setLayer(ZaDbStub* layerId) override { m_traits.setLayer(layerId); }
  void setLineType(ZaDbStub* lineTypeId) override { m_traits.setLineType(lineTypeId); }
  void setSelectionMarker(std::int64_t) override {}
  void setFillType(ZaGiFillType fillType) override { m_traits.setFillType(fillType); }
  void setLineWeight(ZaDb::LineWeight lineWeight) override { m_traits.setLineWeight(lineWeight); }
  void setLineTypeScale(double lineTypeScale = 1.0) override { m_traits.setLineTypeScale(lineTypeScale); }
  void setThickness(double thickness) override { m_traits.setThickness(thickness); }
  void setPlotStyleName(ZaDb::PlotStyleNameType type, ZaDbStub* id = nullptr) override {
    m_traits.setPlotStyleName(type, id);
  }
  void setMaterial(ZaDbStub* materialId) override { m_traits.setMaterial(materialId); }
  void setMapper(const ZaGiMapper* pMapper) override { m_traits.setMapper(pMapper); }
  std::uint16_t color() const override { return m_colorIndex; }
  ZaCmEntityColor trueColor() const override { return m_traits.trueColor(); }
  ZaDbStub* layer() const override { return m_traits.layer(); }
  ZaDbStub* lineType() const override { return m_traits.lineType(); }
  ZaGiFillType fillType() const override { return m_traits.fillType(); }
  ZaDb::LineWeight lineWeight() const override { return m_traits.lineWeight(); }
  double lineTypeScale() const override { return m_traits.lineTypeScale(); }
  double thickness() const override { return m_traits.thickness(); }
  ZaDb::PlotStyleNameType plotStyleNameType() const override { return m_traits.plotStyleNameType(); }
  ZaDbStub* plotStyleNameId() const override { return m_traits.plotStyleNameId(); }
  ZaDbStub* material() const override { return m_traits.material(); }
  const ZaGiMapper* mapper() const override { return m_traits.mapper(); }

 private:
  struct Transform {
    ZaGeMatrix3d modelToWorld;
    mutable ZaGeMatrix3d worldToModel;
    mutable bool inverseValid = false;
  };
  ZaGeExtents3d& current() { return m_boxes.empty() ? m_root : m_boxes.back(); }
  bool hasThickness() const;
  void addPoints(std::int32_t n, const ZaGePoint3d* points);
  /// Merges a curve's box, with its copy moved by the thickness along the
  /// curve's normal.
  void addCurveBox(ZaGeExtents3d box, const ZaGeVector3d& normal);

  ZaGiContext* m_pContext = nullptr;
  ZaGiSubEntityTraitsData m_traits;
  std::uint16_t m_colorIndex = 0;
  std::vector<Transform> m_transforms;
  std::vector<ZaGeExtents3d> m_boxes;
  ZaGeExtents3d m_root;
  std::uint8_t m_flags = kDrawInvisibleFirst | kDrawInvisibleNested;
  std::unique_ptr<ZaGiFastExtCalcViewportDraw> m_pViewportDraw;
};
