// The geometry sink of every conveyor stage: the vectorizer sends drawable
// output into it, each conveyor node implements it on its input side and
// calls it on its output side, and output devices implement it last.
#pragma once

#include <cstdint>

#include "runtime/gi/Gi.h"
#include "runtime/rx/RxObject.h"
#include "runtime/base/ZaArray.h"

class ZaCmEntityColor;
class ZaCmTransparency;
class ZaGeBoundBlock3d;
class ZaGiPointCloudFilter;
class ZaGiMetafile;

/// Every primitive arrives in the coordinates of the stage that sends it.
/// Points are passed by constant reference when single and as arrays when
/// several; pointers documented as optional may be null.
///
/// The operations a full sink must draw (polylines, circles, three-point
/// arcs) are abstract. The other primitives the base ignores, so that sinks
/// that only take a few of them (font receivers, measuring nodes) stay small;
/// `ZaGiEmptyGeometry` of the geometry-interface library drops everything.
/// The defaults that decompose a call (`circleProc2`, `textProc2`,
/// `xlineProc2`, `rayProc2`, `ttfPolyDrawProc`) forward to the object's own
/// virtual operations, so an override downstream is honoured.
///
/// The four fall-back decompositions (`polypointProc2`, `polyPolygonProc2`,
/// `rowOfDotsProc2`, `pointCloudProc2`) are defined by the
/// geometry-interface library; only code linked with it may call them.
class ZaGiConveyorGeometry {
 public:
  virtual ~ZaGiConveyorGeometry() = default;

  // The drawing primitives, declared from their one list; each entry's
  // comment there says what it draws and what a default body does.
#define ZA_GI_PROC_PRIMITIVE(ret, name, params, args) virtual ret name params = 0;
#define ZA_GI_PROC_IGNORED(ret, name, params, args) \
  virtual ret name params {                        \
    zagiIgnore args;                               \
    return ret();                                  \
  }
#define ZA_GI_PROC_DECOMPOSED(ret, name, params, args) virtual ret name params;
#define ZA_GI_DEFAULT(value) = value
#include "runtime/gi/GiConveyorPrimitives.def"

  /// Two corner points of a box; does nothing by default.
  virtual void setExtentsProc(const ZaGePoint3d* /*points*/, bool /*transform*/ = true) {}
  /// 0 by default.
  virtual std::int32_t ttfCharProcFlags() const { return 0; }
  /// False by default: the character is not drawn here.
  virtual bool ttfCharProc(wchar_t /*character*/, bool /*raw*/, const ZaGePoint3d& /*position*/,
                           const ZaGeBoundBlock3d* /*pBoundBlock*/) {
    return false;
  }
  /// Boundary information travelling down the conveyor; the flags keep
  /// their value by default.
  virtual void conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& /*boundBlock*/, std::uint32_t& /*outputFlags*/) {}

  /// Each point becomes a zero-length segment. With per-point traits and a
  /// context the colour, transparency and marker are set through the
  /// context's traits before each point.
  void polypointProc2(ZaGiConveyorContext* pContext, std::int32_t numPoints, const ZaGePoint3d* vertexList,
                      const ZaCmEntityColor* pColors, const ZaCmTransparency* pTransparency,
                      const ZaGeVector3d* pNormals, const ZaGeVector3d* pExtrusions,
                      const std::int64_t* pSubEntMarkers, std::int32_t pointSize);
  /// Polygons repeated at positions, filled in the fill colours and
  /// outlined in the outline colours. Throws ZaError(eOutOfMemory) when the
  /// scratch buffer cannot grow; the draw flags are restored then.
  void polyPolygonProc2(ZaGiConveyorContext* pContext, std::uint32_t numIndicators,
                        const std::uint32_t* pNumPositions, const ZaGePoint3d* pPositions,
                        const std::uint32_t* pNumPolygonPoints, const ZaGePoint3d* pPolygonPoints,
                        const ZaCmEntityColor* pOutlineColors, const std::uint32_t* pOutlinePsLinetypes,
                        const ZaCmEntityColor* pFillColors, const ZaCmTransparency* pFillTransparencies);
  /// `numPoints` dots from `startPoint`, each `dirToNextPoint` after the last.
  void rowOfDotsProc2(std::int32_t numPoints, const ZaGePoint3d& startPoint, const ZaGeVector3d& dirToNextPoint);
};
