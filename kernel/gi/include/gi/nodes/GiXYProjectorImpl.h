// The XY projector as other nodes and views embed it.
#pragma once

#include <vector>

#include "runtime/gi/GiShellData.h"
#include "gi/nodes/GiXYProjector.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

/// Calls reaching the node's geometry are projected whether or not it is
/// enabled. Pointers handed to the destination point into member storage
/// and are valid only during the call.
class ZaGiXYProjectorImpl : public ZaGiConveyorNodeImpl<ZaGiXYProjectorImpl, ZaGiXYProjector>,
                            public ZaGiConveyorGeometry {
 public:
  ZaGiXYProjectorImpl();

  void enable() override;
  void disable() override;
  bool isEnabled() const override { return m_enabled; }
  ZaGiConveyorGeometry* optionalGeometry() { return m_enabled ? this : nullptr; }
  /// Projects onto `plane` along its normal from now on (the XY plane by
  /// default).
  void setPlane(const ZaGePlane& plane);
  const ZaGePlane& plane() const { return m_plane; }
  const ZaGeVector3d& projectionDirection() const { return m_direction; }
  /// The points projected onto the plane, in member storage; null for none.
  const ZaGePoint3d* xformPoints(std::uint32_t n, const ZaGePoint3d* points);

#define ZA_GI_PROC_PRIMITIVE(ret, name, params, args) ret name params override;
#define ZA_GI_PROC_IGNORED ZA_GI_PROC_PRIMITIVE
#define ZA_GI_PROC_DECOMPOSED ZA_GI_PROC_PRIMITIVE
#include "runtime/gi/GiConveyorPrimitives.def"
  void setExtentsProc(const ZaGePoint3d* points, bool transform) override;
  std::int32_t ttfCharProcFlags() const override { return m_pDestGeom->ttfCharProcFlags(); }
  bool ttfCharProc(wchar_t character, bool raw, const ZaGePoint3d& position,
                   const ZaGeBoundBlock3d* pBoundBlock) override;
  void conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock, std::uint32_t& outputFlags) override;

 private:
  const ZaGeVector3d* projectExtrusion(const ZaGeVector3d* pExtrusion);
  ZaGePoint3d flat(const ZaGePoint3d& p) const;
  ZaGeVector3d flat(const ZaGeVector3d& v) const;
  /// The projection direction or its opposite, whichever `n` leans to
  /// (the direction for NaN).
  ZaGeVector3d oriented(const ZaGeVector3d& n) const;
  bool alongAxis(const ZaGeVector3d& n) const;
  ZaGeBoundBlock3d flatBlock(const ZaGeBoundBlock3d& block) const;
  const ZaGiFaceData* orientFaceNormals(const ZaGiFaceData* pFaceData, std::uint32_t numFaces);
  ZaGeMatrix3d projectionTimes(const ZaGeMatrix3d* pXfm) const;
  void sendProjectedEllipse(ZaGiArcType arcType, const ZaGePoint3d* pEnds, bool closeAtStart,
                            const ZaGeVector3d* pExtrusion);

  bool m_enabled = false;
  bool m_isXY = true;
  ZaGePlane m_plane;
  ZaGePoint3d m_origin;
  ZaGeVector3d m_direction{0, 0, 1};
  ZaGeVector3d m_opposite{0, 0, -1};
  ZaGeMatrix3d m_projection;
  std::vector<ZaGePoint3d> m_points;
  std::vector<ZaGeVector3d> m_faceVectors;
  std::vector<ZaGeVector3d> m_vertexVectors;
  ZaGeVector3d m_extrusion;
  ZaGeCircArc3d m_tmpCircle;
  ZaGeEllipArc3d m_tmpEllipse;
  ZaGeNurbCurve3d m_tmpNurbs;
  ZaGiFaceData m_faceData;
};
