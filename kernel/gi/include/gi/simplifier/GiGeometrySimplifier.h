// The sink from which devices and many conveyor nodes derive: it breaks
// curves and polygons down into a few output hooks a device can draw.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/gi/GiConveyorGeometry.h"
#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGiDeviation;
class ZaGiPolyline;
class ZaGeCircArc2d;
class ZaGiSubEntityTraits;
class ZaGeCircArc3d;
class ZaGeCircArc2d;
class ZaGeEllipArc3d;

/// A conveyor geometry that samples circles, arcs, elliptical arcs and
/// NURBS curves at the chordal deviation of its draw context, decides fills
/// by the render mode and traits, and passes plain polylines to
/// `polylineOut` and polygons to `polygonOut`. Extruded polylines leave as
/// strip meshes and extruded polygons as prism shells, through the object's
/// own `meshProc` and `shellProc`.
///
/// Typical use: a device derives, overrides `polylineOut` (and whatever it
/// draws natively), calls `setDrawContext` and `setDeviation`, and receives
/// geometry. Fill decisions need an attached context.
///
/// Infinite lines, rays and metafiles are ignored: they are bounded before
/// they reach the simplifier. Shells and text arrive through the interface
/// defaults until their breakdown lands; meshes become shells and wires.
class ZaGiGeometrySimplifier : public ZaGiConveyorGeometry {
 public:
  /// Bits of the flag word.
  enum SimplifierFlags : std::uint32_t {
    kTextInProgress = 0x1,
    kFillModeOff = 0x2,
    kEyeSpaceInput = 0x4,
    kEdgeVisible = 0x8,
    kEdgeSilhouette = 0x10,
    kEdgeVisibilityBit2 = 0x20,
    kTriangleFaceHint = 0x40,
    kPolygonFaceHint = 0x80
  };

  ZaGiGeometrySimplifier();
  ~ZaGiGeometrySimplifier() override;
  ZaGiGeometrySimplifier(const ZaGiGeometrySimplifier&) = delete;
  ZaGiGeometrySimplifier& operator=(const ZaGiGeometrySimplifier&) = delete;

  // Curves, polylines and polygons.
  void polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                    const ZaGeVector3d* pExtrusion, std::int64_t baseSubEntMarker) override;
  void polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                   const ZaGeVector3d* pExtrusion) override;
  void xlineProc(const ZaGePoint3d&, const ZaGePoint3d&) override {}
  void rayProc(const ZaGePoint3d&, const ZaGePoint3d&) override {}
  void circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                  const ZaGeVector3d* pExtrusion) override;
  void circleProc2(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                   const ZaGeVector3d& startVector, const ZaGeVector3d* pExtrusion) override;
  void circleProc(const ZaGePoint3d& firstPoint, const ZaGePoint3d& secondPoint, const ZaGePoint3d& thirdPoint,
                  const ZaGeVector3d* pExtrusion) override;
  void circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                       const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                       const ZaGeVector3d* pExtrusion) override;
  void circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                       ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) override;
  void ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides, ZaGiArcType arcType,
                    const ZaGeVector3d* pExtrusion) override;
  void nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) override;
  /// Thin segments as polylines, wide ones as filled outlines with mitred
  /// corners, thickness as extrusion (GiSimplifierPline.cpp).
  void plineProc(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm, std::uint32_t fromIndex,
                 std::uint32_t numSegs) override;
  // Corners where wide segments meet (GiPlineOutline.cpp): true when a
  // corner was computed, false when the plain outline stays.
  /// The end corners of line `s` meeting line `t`, as points 2 (left) and
  /// 3 (right) of `s`'s outline in `points`.
  bool jointLineWithLine(const ZaGiPolyline& pl, std::uint32_t s, std::uint32_t t, ZaGePoint3dArray& points);
  /// The end corners of line `s` on the radial line of arc `t`'s start.
  bool jointLineWithArc(const ZaGiPolyline& pl, std::uint32_t s, std::uint32_t t, ZaGePoint3dArray& points);
  /// The start corners of line `t` after arc `s` (2D form `arc`).
  bool jointArcWithLine(const ZaGiPolyline& pl, const ZaGeCircArc2d& arc, std::uint32_t s, std::uint32_t t,
                        ZaGePoint3d& right, ZaGePoint3d& left);
  // Text and shapes go back to the context's text drawing, which draws
  // their glyphs into this simplifier (GiSimplifierText.cpp).
  void textProc(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle* pTextStyle,
                const ZaGeVector3d* pExtrusion) override;
  /// Quick text (render mode 0 with the context's quick text mode): an
  /// unfilled box of the text's extents; otherwise `textProc`.
  void textProc2(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                 const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle* pTextStyle,
                 const ZaGeVector3d* pExtrusion, const ZaGeExtents3d* extentsBox) override;
  void shapeProc(const ZaGePoint3d& position, const ZaGeVector3d& direction, const ZaGeVector3d& upVector,
                 std::int32_t shapeNumber, const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) override;
  void metafileProc(const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&, const ZaGiMetafile*, bool,
                    bool) override {}
  /// Through `polypointProc2` with the draw context.
  void polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaCmEntityColor* pColors,
                     const ZaCmTransparency* pTransparency, const ZaGeVector3d* pNormals,
                     const ZaGeVector3d* pExtrusions, const std::int64_t* pSubEntMarkers,
                     std::int32_t pointSize) override;
  /// Through `rowOfDotsProc2`.
  /// Draws the hatch of the traits' fill (a fill hatch, evaluated once and
  /// then replayed from its cache, or a plain pattern) inside the loops of
  /// `edges`; never the edges themselves. See GiHatchFill.h.
  void edgeProc(const ZaArray<ZaGeCurve2d*>& edges, const ZaGeMatrix3d* pXform) override;
  void rowOfDotsProc(std::int32_t numPoints, const ZaGePoint3d& startPoint,
                     const ZaGeVector3d& dirToNextPoint) override;
  /// Filled (by `shmFillMode`) as one shell of the grid's quadrilaterals
  /// through `shellProc`; edges (those the edge data shows, all without
  /// it) as two-point polylines through `polylineOut` (GiSimplifierMesh.cpp).
  void meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList, const ZaGiEdgeData* pEdgeData,
                const ZaGiFaceData* pFaceData, const ZaGiVertexData* pVertexData) override;

  // Output hooks a device overrides.
  /// A polygon with holes taken whole: false (not handled) here.
  virtual bool polygonWithHolesOut(std::uint32_t numPoints, const ZaGePoint3d* vertexList, std::uint32_t numCounts,
                                   const std::uint32_t* counts);
  /// Bit 0x200 of `flags`: whether polyline arc segments go out as arcs.
  virtual bool plineArcSegmentsAsArcProc(std::uint32_t flags) const { return (flags & 0x200) != 0; }
  /// A plain point list; does nothing here.
  virtual void polylineOut(std::int32_t numPoints, const ZaGePoint3d* vertexList);
  /// Two points or fewer go to `polylineOut`; more become a one-face shell
  /// through `shellProc`, carrying `pNormal` as face data when given.
  virtual void polygonOut(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal = nullptr);
  /// Three vertices of the current vertex list as a polygon.
  virtual void triangleOut(const std::int32_t* vertices, const ZaGeVector3d* pNormal);
  /// A wide elliptical arc taken whole: false (not handled) here.
  virtual bool ellipArcProc(const ZaGeEllipArc3d& ellipArc, double width);
  virtual void initTexture(const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&, const ZaGiRasterImage*,
                           bool, double, double, double) {}
  virtual void uninitTexture() {}
  /// Points of the current vertex list by index. Throws
  /// ZaError(eInvalidIndex) for an index at or past the vertex count.
  virtual void polylineOut(std::int32_t numPoints, const std::int32_t* vertexIndexList);

  /// Attaches a context (reads its view's render mode, its traits and its
  /// fill mode) or, with null, detaches.
  void setDrawContext(ZaGiConveyorContext* pDrawContext);
  ZaGiConveyorContext* drawContext() const { return m_pDrawCtx; }
  /// The deviation provider's answer, else the stored value of the type.
  /// Throws ZaError(eInvalidIndex) for a type past the stored values.
  double deviation(ZaGiDeviationType type, const ZaGePoint3d& point) const;
  /// Shares `deviations` and drops the deviation provider.
  void setDeviation(const ZaGeDoubleArray& deviations);
  /// Answers every deviation request from now on; the values stay.
  void setDeviation(const ZaGiDeviation* pDeviation) { m_pDeviation = pDeviation; }

  bool fillMode(bool& drawEdges, bool& secondaryColor) const;
  bool fillMode(bool& drawEdges) const;
  bool fillMode() const;
  bool circleArcFillMode() const { return fillMode(); }
  /// The fill decision for shells and meshes.
  bool shmFillMode(bool& drawEdges, bool& secondaryColor) const;
  bool shmFillMode(bool& drawEdges) const;

  /// The vertex list index-based output refers to.
  void setVertexData(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                     const ZaGiVertexData* pVertexData = nullptr);

  /// Arc type 0 open, 1 sector (centre appended), 2 chord; other types
  /// draw nothing. `points` may grow.
  void drawTypedArc(ZaGiArcType arcType, const ZaGePoint3d& center, ZaGePoint3dArray& points,
                    const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion);

  std::uint32_t simplifierFlags() const { return m_simplifierFlags; }
  std::int64_t currentSubEntityMarker() const { return m_currentSubEntityMarker; }
  std::int32_t renderMode() const { return m_renderMode; }
  /// `setDrawContext` takes the render mode of the context's view (0
  /// without one); a node may change it for the length of one call.
  void setRenderMode(std::int32_t renderMode) { m_renderMode = renderMode; }

  ZaGeCircArc3d& tmpCircArc3d();
  ZaGeEllipArc3d& tmpEllipArc3d();

 protected:
  ZaGiConveyorContext* m_pDrawCtx = nullptr;
  ZaGiSubEntityTraits* m_pTraits = nullptr;
  std::int64_t m_currentSubEntityMarker = -1;
  std::uint32_t m_simplifierFlags = kEdgeVisible;
  std::int32_t m_vertexCount = 0;
  const ZaGePoint3d* m_pVertexList = nullptr;
  const ZaGiVertexData* m_pVertexData = nullptr;
  ZaGePoint3dArray m_workPoints;
  ZaGePoint3dArray m_indexedPoints;
  const ZaGiDeviation* m_pDeviation = nullptr;
  ZaGeDoubleArray m_deviations;
  std::int32_t m_renderMode = 0;

 private:
  /// Type-0 deviation at `point`, made safe for sampling.
  double samplingDeviation(ZaGiDeviationType type, const ZaGePoint3d& point) const;
  void sampleFullCircle(const ZaGePoint3d& at, ZaGePoint3dArray& points);
  void outputClosedCurve(ZaGePoint3dArray& points, const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion,
                         std::int32_t minPolygonPoints);
  void tinyArc(double radius, double sweepAngle, const ZaGeVector3d* pExtrusion);
  void outputFlatPolygon(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal);
  void outputPrism(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d& extrusion);
  void outputExtrudedPolyline(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d& extrusion);
  double nurbsDeviation(const ZaGeNurbCurve3d& curve) const;
  void meshFacesAsShell(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                        const ZaGiFaceData* pFaceData, const ZaGiVertexData* pVertexData);
  void meshWires(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList, const std::uint8_t* visible);

  std::unique_ptr<ZaGeCircArc3d> m_pTmpCircArc3d;
  std::unique_ptr<ZaGeEllipArc3d> m_pTmpEllipArc3d;
};

/// A scoped saver of the lineweight, fill type and fill plane of some
/// traits: the constructor takes their current values (the given ones only
/// stand in when there are no traits), `set` changes them and tells the
/// context when something changed, the destructor sets the saved values
/// back the same way. Only whether a fill plane is present is compared.
class ZaGiFillData {
 public:
  ZaGiFillData(ZaGiConveyorContext* pDrawContext, ZaGiSubEntityTraits* pTraits, ZaDb::LineWeight lineWeight,
               ZaGiFillType fillType);
  ~ZaGiFillData();
  ZaGiFillData(const ZaGiFillData&) = delete;
  ZaGiFillData& operator=(const ZaGiFillData&) = delete;

  void set(ZaDb::LineWeight lineWeight, ZaGiFillType fillType, const ZaGeVector3d* pFillPlane = nullptr);

 private:
  ZaDb::LineWeight m_lineWeight;
  ZaGiFillType m_fillType;
  ZaGeVector3d m_fillPlane;
  const ZaGeVector3d* m_pFillPlane = nullptr;
  ZaGiSubEntityTraits* m_pTraits;
  ZaGiConveyorContext* m_pDrawContext;
};

/// A scoped change of the draw flags of some traits: new flags are
/// `set | (old & ~clear)`; they are written, and restored at scope end,
/// only when they differ from the old ones. The context is not told.
class ZaGiDrawFlagsHelper {
 public:
  ZaGiDrawFlagsHelper(ZaGiSubEntityTraits* pTraits, std::uint32_t setFlags, std::uint32_t clearFlags = 0);
  ~ZaGiDrawFlagsHelper();
  ZaGiDrawFlagsHelper(const ZaGiDrawFlagsHelper&) = delete;
  ZaGiDrawFlagsHelper& operator=(const ZaGiDrawFlagsHelper&) = delete;

 private:
  ZaGiSubEntityTraits* m_pTraits = nullptr;
  std::uint32_t m_oldFlags = 0;
};
