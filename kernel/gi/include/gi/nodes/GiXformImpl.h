// The transform node and the translation node as other nodes embed them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/gi/GiShellData.h"
#include "gi/nodes/GiXform.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeTol.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGeCircArc3d;

/// The transform node. On every `setTransform` the matrix is classified
/// once into a kind:
///
///   0 identity     the node is bypassed (sources link to the destination)
///   1 similarity   circles and arcs stay circles, radius times the scale
///   2 non-uniform, 3 skew, 4 degenerate
///                  circles and arcs leave as elliptical arcs
///   5 translation  sources link to a translation optimizer
///
/// and separately perspective (curves leave sampled as polylines) and
/// mirroring (shell loops and their edge attributes are reversed so that
/// face orientation survives). Pointers handed to the destination point into
/// member storage and are valid only during the call.
class ZaGiXformImpl : public ZaGiConveyorNodeImpl<ZaGiXformImpl, ZaGiXform>, public ZaGiConveyorGeometry {
 public:
  enum Kind : std::int32_t { kIdentity = 0, kSimilarity, kNonUniform, kSkew, kDegenerate, kTranslation };

  ZaGiXformImpl();
  ~ZaGiXformImpl() override;

  void setTransform(const ZaGeMatrix3d& xfm) override;
  void transform(ZaGeMatrix3d& xfm) const override { xfm = m_xfm; }
  void setOutput2dPoints(bool bSet) override { m_output2d = bSet; }
  bool output2dPoints() const override { return m_output2d; }

  const ZaGeMatrix3d& matrix() const { return m_xfm; }
  Kind kind() const { return m_kind; }
  double scaleFactor() const { return m_scale; }
  bool isMirror() const { return m_mirror; }
  bool isPerspective() const { return m_perspective; }
  ZaGiConveyorGeometry* optionalGeometry();
  static const ZaGeTol& tol() { return g_tol; }
  /// True when the matrix's axes are the unit axes within `tol`.
  static bool isTranslationOnly(const ZaGeMatrix3d& m, const ZaGeTol& tol);

  const ZaGePoint3d* xformPoints(std::uint32_t n, const ZaGePoint3d* points);
  const ZaGePoint3d* xformPointsAs2d(std::uint32_t n, const ZaGePoint3d* points);
  const ZaGeVector3d* xformExtrusion(const ZaGeVector3d* pExtrusion);
  /// Reverses every loop but its first vertex. Throws ZaError(eInvalidIndex)
  /// for a loop running past `faceListSize`.
  void reverseFaceList(std::int32_t faceListSize, const std::int32_t*& faceList);
  /// Reverses the per-edge attributes to match a reversed face list.
  void reverseEdgeData(std::int32_t faceListSize, const std::int32_t* faceList, const ZaGiEdgeData*& pEdgeData);

  // Geometry.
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
  void classifyAxes();
  void takeTranslationPath();
  void relink(bool wasIdentity, bool wasOptimized);
  ZaGeVector3d linear(const ZaGeVector3d& v) const;
  const ZaGeVector3d* xformNormal(const ZaGeVector3d* pNormal);
  const ZaGeVector3d* xformVectors(std::vector<ZaGeVector3d>& buffer, std::uint32_t n, const ZaGeVector3d* vectors);
  const ZaGiFaceData* xformFaceData(const ZaGiFaceData* pFaceData, std::uint32_t numFaces);
  ZaGeBoundBlock3d xformBoundBlock(const ZaGeBoundBlock3d& block) const;
  void sampleOut(const ZaGeCurve3d& curve, bool closeFull, const ZaGeVector3d* pNormal,
                 const ZaGeVector3d* pExtrusion);
  void circleAsSimilarity(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                          const ZaGeVector3d& startVector, const double* pSweep, ZaGiArcType arcType,
                          const ZaGeVector3d* pExtrusion);
  void circleAsEllipse(const ZaGeCircArc3d& circle, bool fullCircle, ZaGiArcType arcType,
                       const ZaGePoint3d* pEnds, const ZaGeVector3d* pExtrusion);
  void fullCircle(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                  const ZaGeVector3d* pStartVector, const ZaGeVector3d* pExtrusion);
  ZaGeCircArc3d& tmpCircArc3d();
  ZaGeEllipArc3d& tmpEllipArc3d();
  ZaGeNurbCurve3d& tmpNurbCurve3d();

  static ZaGeTol g_tol;

  ZaGeMatrix3d m_xfm;
  double m_scale = 0.0;
  Kind m_kind = kIdentity;
  bool m_mirror = false;
  bool m_perspective = false;
  bool m_diagonal = true;
  bool m_output2d = false;
  std::vector<ZaGePoint3d> m_points;
  std::vector<ZaGeVector3d> m_vectors1;
  std::vector<ZaGeVector3d> m_vectors2;
  std::vector<std::int32_t> m_faceList;
  std::vector<std::uint8_t> m_edgeVisibility;
  std::vector<std::int64_t> m_edgeMarkers;
  ZaGeVector3d m_extrusion;
  ZaGeVector3d m_normal;
  ZaGiEdgeData m_edgeData;
  ZaGiFaceData m_faceData;
  ZaSmartPtr<ZaGiXformOptimizer> m_pOptimizer;
  std::int32_t m_optimizerKind = 0;
  std::unique_ptr<ZaGeCircArc3d> m_pTmpCircArc3d;
  std::unique_ptr<ZaGeEllipArc3d> m_pTmpEllipArc3d;
  std::unique_ptr<ZaGeNurbCurve3d> m_pTmpNurbCurve3d;
};

/// The translation node: adds the translation to every point and passes
/// vectors, radii, attributes and curves' shapes unchanged. Owned (after
/// `sync` with a transform node) it takes the owner's translation, forwards
/// all wiring to the owner and sends to the owner's destination.
class ZaGiTranslationXformImpl : public ZaGiConveyorNodeImpl<ZaGiTranslationXformImpl, ZaGiTranslationXform>,
                                 public ZaGiConveyorGeometry {
 public:
  using Base = ZaGiConveyorNodeImpl<ZaGiTranslationXformImpl, ZaGiTranslationXform>;

  void setTransform(const ZaGeMatrix3d& xfm) override;
  ZaGeMatrix3d transform() const override;
  void sync(ZaGiXform* pXform) override;
  ZaGiConveyorGeometry* redirectionGeometry() override;
  void setTranslation(const ZaGeVector3d& translation) override;
  const ZaGeVector3d& translationAsVector() const override { return m_translation; }
  void setTranslation(const ZaGePoint3d& translation) override { setTranslation(translation.asVector()); }
  const ZaGePoint3d& translationAsPoint() const override { return m_translationPoint; }

  void addSourceNode(ZaGiConveyorOutput& sourceNode) override;
  void removeSourceNode(ZaGiConveyorOutput& sourceNode) override;
  void setDestGeometry(ZaGiConveyorGeometry& destGeometry) override;
  ZaGiConveyorGeometry& destGeometry() const override;

  ZaGiConveyorGeometry* optionalGeometry();
  bool isActive() const { return m_active; }
  const ZaGeTol& tol() const;
  const ZaGePoint3d* xformPoints(std::uint32_t n, const ZaGePoint3d* points);

#define ZA_GI_PROC_PRIMITIVE(ret, name, params, args) ret name params override;
#define ZA_GI_PROC_IGNORED ZA_GI_PROC_PRIMITIVE
#define ZA_GI_PROC_DECOMPOSED ZA_GI_PROC_PRIMITIVE
#include "runtime/gi/GiConveyorPrimitives.def"
  void setExtentsProc(const ZaGePoint3d* points, bool transform) override;
  std::int32_t ttfCharProcFlags() const override { return destGeometry().ttfCharProcFlags(); }
  bool ttfCharProc(wchar_t character, bool raw, const ZaGePoint3d& position,
                   const ZaGeBoundBlock3d* pBoundBlock) override;
  void conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock, std::uint32_t& outputFlags) override;

 private:
  ZaGiXformImpl* owner() const { return m_pOwner; }
  void store(const ZaGeVector3d& translation);

  bool m_active = false;
  ZaGeVector3d m_translation;
  ZaGePoint3d m_translationPoint;
  ZaGiXformImpl* m_pOwner = nullptr;
  std::vector<ZaGePoint3d> m_points;
  ZaGeEllipArc3d m_tmpEllipse;
  ZaGeNurbCurve3d m_tmpNurbs;
};
