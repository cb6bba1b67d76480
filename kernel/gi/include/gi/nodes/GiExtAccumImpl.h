// The extents accumulator as the clipper and other nodes embed it.
#pragma once

#include "gi/conveyor/GiConveyorContextWrapper.h"
#include "gi/nodes/GiExtAccum.h"
#include "gi/simplifier/GiGeometrySimplifier.h"
#include "geometry/basics/ZaGeExtents3d.h"

/// Circles, arcs and ellipses are bounded analytically; polylines,
/// polygons, shells and meshes by their vertices; text and shapes by the
/// font metrics of the drawing context; images by their frame. Infinite
/// lines and metafiles add nothing. NURBS curves and start-vector circles
/// are sampled by the simplifier part, whose samples come back here.
class ZaGiExtAccumImpl : public ZaGiConveyorNodeImpl<ZaGiExtAccumImpl, ZaGiExtAccum>, public ZaGiGeometrySimplifier {
 public:
  /// Bit of the simplifier flags: a polyline with arc segments was met.
  static constexpr std::uint32_t kPlineContainsBulges = 0x100;

  /// The context the simplifier part sees: draw-context flags 0x40 and
  /// 0x100 masked off, everything else forwarded.
  class ZaGiConveyorContextWrapperItl : public ZaGiConveyorContextWrapper {
   public:
    std::uint32_t drawContextFlags() const override { return m_pWrappedContext->drawContextFlags() & 0xFFFFFEBFu; }
  };

  ZaGiConveyorGeometry* optionalGeometry() { return static_cast<ZaGiGeometrySimplifier*>(this); }

  void setDrawContext(ZaGiConveyorContext* pDrawContext) override;
  void setDeviation(const ZaGeDoubleArray& deviations) override { ZaGiGeometrySimplifier::setDeviation(deviations); }
  void setDeviation(const ZaGiDeviation* pDeviation) override { ZaGiGeometrySimplifier::setDeviation(pDeviation); }
  ZaGiConveyorGeometry& geometry() override { return *this; }
  bool getExtents(ZaGeExtents3d& extents) const override;
  void resetExtents(const ZaGeExtents3d& newExtents) override;
  void addExtents(const ZaGeExtents3d& extents) override;
  bool plineContainBulges() const override { return (m_simplifierFlags & kPlineContainsBulges) != 0; }

  // The primitives. Lightweight polylines: thin ones by their segments'
  // exact geometry, wide ones by their outlines (wide arcs sampled at the
  // circle deviation); with a thickness the box is extruded.
#define ZA_GI_PROC_PRIMITIVE(ret, name, params, args) ret name params override;
#define ZA_GI_PROC_IGNORED ZA_GI_PROC_PRIMITIVE
#define ZA_GI_PROC_DECOMPOSED ZA_GI_PROC_PRIMITIVE
#include "runtime/gi/GiConveyorPrimitives.def"
  using ZaGiGeometrySimplifier::ellipArcProc;
  void setExtentsProc(const ZaGePoint3d* points, bool transform) override;

 private:
  void addPoint(const ZaGePoint3d& p);
  void merge(const ZaGeExtents3d& box);
  void mergeExtruded(ZaGeExtents3d box, const ZaGeVector3d* pExtrusion);
  void mergeFramed(const ZaGePoint3d& minPoint, const ZaGePoint3d& maxPoint, const ZaGePoint3d& position,
                   const ZaGeVector3d& u, const ZaGeVector3d& v, const ZaGeVector3d* pExtrusion);
  void mergeArcWithCenter(const ZaGeCircArc3d& arc, ZaGiArcType arcType, const ZaGeVector3d* pExtrusion);
  void mergeThreePoints(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                        const ZaGeVector3d* pExtrusion);
  bool edgeExtentsFromHatch(const ZaGeMatrix3d* pXform, bool& skipSampled);

  ZaGeExtents3d m_accumExtents;
  ZaGiConveyorContextWrapperItl m_contextWrapper;
};
