// The post-transform node's implementation: a transform node with a
// geometry simplifier inside.
#pragma once

#include "gi/simplifier/GiGeometrySimplifier.h"
#include "gi/nodes/GiPostTransform.h"
#include "gi/nodes/GiXformImpl.h"

/// Lightweight polylines always go through the simplifier; its pieces, and
/// everything else, are transformed by the transform base, or handed to the
/// destination unchanged while the matrix is the identity.
class ZaGiPostTransformImpl : public ZaGiXformImpl, public ZaGiGeometrySimplifier {
 public:
  // The context serves the breakdown only, so it goes to the simplifier base and not to the
  // transform base.
  void setDrawContext(ZaGiConveyorContext* pDrawContext) override {
    ZaGiGeometrySimplifier::setDrawContext(pDrawContext);
  }

  // The polyline itself is not transformed here. The simplifier cuts it up and its pieces come
  // back through the other overrides of this class, where the matrix is applied once to each
  // piece.
  void plineProc(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm, std::uint32_t fromIndex,
                 std::uint32_t numSegs) override;
  void meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList, const ZaGiEdgeData* pEdgeData,
                const ZaGiFaceData* pFaceData, const ZaGiVertexData* pVertexData) override;
  void shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                 const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                 const ZaGiVertexData* pVertexData) override;
  // The markers decide the case: a point set that carries them is broken down first, one without
  // them stays a point set.
  void polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaCmEntityColor* pColors,
                     const ZaCmTransparency* pTransparency, const ZaGeVector3d* pNormals,
                     const ZaGeVector3d* pExtrusions, const std::int64_t* pSubEntMarkers,
                     std::int32_t pointSize) override;
  void polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                    const ZaGeVector3d* pExtrusion, std::int64_t baseSubEntMarker) override;
  void polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                   const ZaGeVector3d* pExtrusion) override;
  // Stands in place of the simplifier's version, so a circle is not cut into segments before the
  // transform base gets it.
  void circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                  const ZaGeVector3d* pExtrusion) override;
  void circleProc2(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                   const ZaGeVector3d& startVector, const ZaGeVector3d* pExtrusion) override;
  // Mapping the three points alone is enough only for a matrix that keeps circles round. Scaling x
  // by 2 sends (1,0), (0,1), (-1,0) to (2,0), (0,1), (-2,0), which fix a circle of radius 2.5 and
  // not the ellipse that the unit circle becomes.
  void circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                  const ZaGeVector3d* pExtrusion) override;
  void circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                       const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                       const ZaGeVector3d* pExtrusion) override;
  void circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                       ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) override;
  void ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides, ZaGiArcType arcType,
                    const ZaGeVector3d* pExtrusion) override;
  using ZaGiGeometrySimplifier::ellipArcProc;
  void nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) override;
  void xlineProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) override;
  void rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) override;
  void metafileProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                    const ZaGiMetafile* pMetafile, bool dcAligned, bool allowClipping) override;
  void rowOfDotsProc(std::int32_t numPoints, const ZaGePoint3d& startPoint,
                     const ZaGeVector3d& dirToNextPoint) override;
  // Where the simplifier's finished lines come out. They still lack this node's matrix, so without
  // this override they would miss the transform.
  void polylineOut(std::int32_t numPoints, const ZaGePoint3d* vertexList) override;
  using ZaGiGeometrySimplifier::polylineOut;

 private:
  // Chooses between the transform base and the unchanged hand-over to the destination. Nothing is
  // stored here, so the answer follows the kind the transform base reports at that moment.
  bool transforming() const { return kind() != kIdentity; }
};

/// What the run-time class creates: the implementation, held by value, and
/// the enabled flag.
class ZaGiPostTransformImpl0 : public ZaGiPostTransform {
 public:
  // Links attach to the inner node, so geometry runs through m_impl and this outer object handles
  // only settings.
  ZaGiConveyorInput& input() override { return m_impl.input(); }
  ZaGiConveyorOutput& output() override { return m_impl.output(); }
  void setTransform(const ZaGeMatrix3d& xfm) override { m_impl.setTransform(xfm); }
  void transform(ZaGeMatrix3d& xfm) const override { m_impl.transform(xfm); }
  void setOutput2dPoints(bool bSet) override { m_impl.setOutput2dPoints(bSet); }
  bool output2dPoints() const override { return m_impl.output2dPoints(); }
  void setDrawContext(ZaGiConveyorContext* pDrawContext) override { m_impl.setDrawContext(pDrawContext); }
  // The qualified name calls the simplifier's version directly, without virtual dispatch. An
  // override added to ZaGiPostTransformImpl later would not be reached from here.
  void setDeviation(const ZaGeDoubleArray& deviations) override { m_impl.ZaGiGeometrySimplifier::setDeviation(deviations); }
  void setDeviation(const ZaGiDeviation* pDeviation) override { m_impl.ZaGiGeometrySimplifier::setDeviation(pDeviation); }
  void enable() override;
  void disable() override;
  bool enabled() const override { return m_enabled; }
  ZaGiPostTransformImpl& impl() { return m_impl; }

 private:
  // Held by value, so references obtained from impl, input or output are valid only as long as
  // this object lives.
  ZaStaticRxObject<ZaGiPostTransformImpl> m_impl;
  // Not consulted by the inner node. After setTransform with a scaling matrix, geometry is
  // transformed although enabled still answers false.
  bool m_enabled = false;
};
