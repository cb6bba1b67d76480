// The staged clipper as the model-to-view processor and views embed it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "gi/clip/GiClippedGeometryOutput.h"
#include "gi/conveyor/GiEmptyGeometry.h"
#include "gi/nodes/GiExtAccum.h"
#include "gi/simplifier/GiGeometrySimplifier.h"
#include "gi/clip/GiOrthoClipper.h"
#include "runtime/gi/GiVertexData.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace ZaGiClipStages {
struct Stage;
struct PolyInterval;
struct PolyParam;
}
class ZaGiClipPieceRecorder;
struct ZaGiClipExNode;
namespace ExClip {
struct ClipStage;
}
class ZaGiMultipleClippedOutputExt;
class ZaGiPlanarClipBoundary;

namespace clipexshell_detail {
class ShellFaces;
class MeshCells;
}  // namespace clipexshell_detail

/// Every primitive is first measured by an embedded extents accumulator and
/// its box classified against the enabled stages: wholly inside it passes
/// unchanged, wholly outside it is dropped, across a boundary it is cut.
/// Polylines, lines, rays, rows of dots, point sets and polygons are cut
/// exactly at the boundaries; circles and elliptical arcs stay arcs when
/// analytic clipping is on, other curves are tessellated by the simplifier
/// base and their pieces cut; shells and meshes are cut face by face with
/// their holes. Texts and images that cross a boundary pass whole.
///
/// The node is out of the chain while it has no stage, no active shape or
/// is disabled; with stages that let nothing through its sources feed the
/// empty geometry.
class ZaGiOrthoClipperExImpl : public ZaGiConveyorNodeImpl<ZaGiOrthoClipperExImpl, ZaGiOrthoClipperEx>,
                               public ZaGiGeometrySimplifier {
 public:
  enum Flags : std::uint32_t {
    kHasStages = 0x1,
    kEmptyClipSet = 0x2,
    kAnalyticCurves = 0x4,
    kSingleStage = 0x8,
    kStatusOutside = 0x40,
    kStatusInside = 0x80,
    kStatusCrossing = 0x100,
    kSuppressUpdate = 0x200,
    kSkipExtents = 0x400,
    kDisabled = 0x800,
    kTextsNoClip = 0x2000,
    kSectionOutputOn = 0x10000,
    kGhostsOutputOn = 0x20000,
  };

  /// A closed section polygon: hole mark, normal (computed when first
  /// needed) and the index of the stage output it belongs to.
  struct ClosedSection {
    std::vector<ZaGePoint3d> points;
    bool hole = false;
    bool hasNormal = false;
    ZaGeVector3d normal;
    std::int32_t outputIndex = 0;
  };
  /// A visible run of an open section: from the fraction `startT` along
  /// segment `startSeg` to the fraction `endT` along segment `endSeg`.
  struct SectionInterval {
    std::int32_t startSeg = 0;
    double startT = 0.0;
    std::int32_t endSeg = 0;
    double endT = 0.0;
  };
  /// An open section polyline; without intervals it is visible whole.
  struct OpenSection {
    std::vector<ZaGePoint3d> points;
    std::int32_t outputIndex = 0;
    std::vector<SectionInterval> intervals;
  };

  /// An endpoint the clipper itself writes to; attaching a destination
  /// switches its kind of output on, attaching the empty geometry off.
  class ConveyorClippedOutputImpl : public ZaGiConveyorOutput {
   public:
    explicit ConveyorClippedOutputImpl(ZaGiOrthoClipperExImpl& owner) : m_owner(owner) {}
    void setDestGeometry(ZaGiConveyorGeometry& destGeometry) override { m_pDestGeom = &destGeometry; }
    ZaGiConveyorGeometry& destGeometry() const override { return *m_pDestGeom; }
    bool attached() const;

   protected:
    ZaGiOrthoClipperExImpl& m_owner;
    ZaGiConveyorGeometry* m_pDestGeom = &ZaGiEmptyGeometry::kVoid;
  };
  class ConveyorSectionOutputImpl : public ConveyorClippedOutputImpl {
   public:
    using ConveyorClippedOutputImpl::ConveyorClippedOutputImpl;
    void setDestGeometry(ZaGiConveyorGeometry& destGeometry) override;
  };
  class ConveyorCuttingOutputImpl : public ConveyorClippedOutputImpl {
   public:
    using ConveyorClippedOutputImpl::ConveyorClippedOutputImpl;
    void setDestGeometry(ZaGiConveyorGeometry& destGeometry) override;
  };
  /// What clipped-geometry outputs bound to the clipper pass geometry to.
  class ClippedGeometryOutputInterface : public ZaGiClippedGeometryOutput::ClippedGeometryOutputInterface {
   public:
    explicit ClippedGeometryOutputInterface(ZaGiOrthoClipperExImpl& owner) : m_owner(owner) {}
    ZaGiConveyorGeometry& destinationGeometry() override;
    ZaGiConveyorContext* conveyorContext() override;

   private:
    ZaGiOrthoClipperExImpl& m_owner;
  };

  /// Throws ZaError(eNotInitializedYet) when "ZaGiExtAccum" is not registered.
  ZaGiOrthoClipperExImpl();
  ~ZaGiOrthoClipperExImpl() override;

  using ZaGiOrthoClipperEx::get;
  using ZaGiOrthoClipperEx::set;
  ZaGiConveyorGeometry* optionalGeometry();
  ZaGiConveyorGeometry* linkGeometry();
  void setDestGeometry(ZaGiConveyorGeometry& destGeometry) override;
  void addSourceNode(ZaGiConveyorOutput& sourceNode) override;

  void set(std::uint32_t nPoints, const ZaGePoint2d* points, bool bClipLowerZ, double dLowerZ, bool bClipUpperZ,
           double dUpperZ) override;
  void set(const ZaGePoint2dArray& points, bool bClipLowerZ, double dLowerZ, bool bClipUpperZ,
           double dUpperZ) override;
  void get(ZaGePoint2dArray& points, bool& bClipLowerZ, double& dLowerZ, bool& bClipUpperZ,
           double& dUpperZ) const override;
  void setDeviation(const ZaGeDoubleArray& deviations) override;
  void setDeviation(const ZaGiDeviation* pDeviation) override;
  void setDrawContext(ZaGiConveyorContext* pDrawContext) override;
  void set(bool bInverted, std::uint32_t nPoints, const ZaGePoint2d* points, bool bClipLowerZ, double dLowerZ,
           bool bClipUpperZ, double dUpperZ) override;
  void get(bool& bInverted, ZaGePoint2dArray& points, bool& bClipLowerZ, double& dLowerZ, bool& bClipUpperZ,
           double& dUpperZ) const override;
  bool isEmpty() const override { return !(m_flags & kHasStages); }
  bool isInverted() const override;
  bool isSingleClipStage() const override { return (m_flags & kSingleStage) != 0; }
  bool isEmptyClipSet() const override { return (m_flags & kEmptyClipSet) != 0; }
  void enableAnalyticCurvesClipping(bool bEnable) override { setFlag(kAnalyticCurves, bEnable); }
  bool isAnalyticCurvesClippingEnabled() const override { return (m_flags & kAnalyticCurves) != 0; }
  void enable() override;
  void disable() override;
  bool enabled() const override { return !(m_flags & kDisabled); }
  void setLimit(ClipLimit clipLimit, std::uint32_t nLimit) override;
  std::uint32_t getLimit(ClipLimit clipLimit) const override;
  void pushClipStage(std::uint32_t nCounts, const std::int32_t* counts, std::uint32_t nPoints,
                     const ZaGePoint2d* points, std::uint32_t flags, CountsClassify classify,
                     const ZaGeMatrix3d* pXform, std::uint32_t nPlanes, const ZaGePoint3d* planeOrigins,
                     const ZaGeVector3d* planeNormals) override;
  void pushClipStage(const ZaGiClipBoundary* pBoundary, const ZaGiAbstractClipBoundary* pClipInfo,
                     const ZaGeMatrix3d* pXform) override;
  bool popClipStage() override;
  void clearClipping(bool bClearAll = false) override;
  std::uint32_t numClipStages() const override;
  void enableClipStage(std::uint32_t nStage, bool bEnable) override;
  bool isClipStageEnabled(std::uint32_t nStage) const override;
  std::uint32_t clipStatus() const override;
  void clearClipStatus() override { m_flags &= ~std::uint32_t(kStatusOutside | kStatusInside | kStatusCrossing); }
  int checkPointVisibility(const ZaGePoint3d& pt) const override;
  int checkExtentsVisibility(const ZaGeExtents3d& extents) const override;
  void setSkipExtentsCheck(bool bSet) override { setFlag(kSkipExtents, bSet); }
  void setTextsNoClip(bool bSet) override { setFlag(kTextsNoClip, bSet); }
  ZaGiConveyorOutput& sectionOutput(ZaGiMultipleClippedOutputExt* pExt) override;
  ZaGiConveyorOutput& cuttingOutput(ZaGiMultipleClippedOutputExt* pExt) override;
  ZaGiClippedGeometryOutput::ClippedGeometryOutputInterface& nativeClippingGeometryInterface() {
    return m_outputInterface;
  }
  void flushSection(bool bClosed, bool bOpened, bool bClearData) override;
  void enableLogging(ZaStreamBuf* pStream) override;
  void disableLogging() override;
  bool isLoggingEnabled() const override;
  /// The clip engine's side of the node: its clip space holds one plane
  /// shape per stage plane and one polygon shape per stage with contours,
  /// active while their stage is enabled.
  ZaGiClipExNode& engine() const { return *m_pEngine; }
  /// The engine's record of a stage; ZaError(eInvalidIndex) past the last.
  const ExClip::ClipStage& engineStage(std::uint32_t nStage) const;
  bool isClipStageSectionable(std::uint32_t nStage) const;
  bool isClipStageCuttable(std::uint32_t nStage) const;
  /// Every stage is sectionable or cuttable (and there is one at least).
  bool allStagesSectioning() const;
  /// Emits closed sections as shells, one per run of equal output index
  /// when `pSelector` is given (told each index first), else one in all.
  static void processClosedSectionsOutput(ZaGiConveyorGeometry* pDest, ZaGiMultipleClippedOutputExt* pSelector,
                                          std::vector<ClosedSection>& chains);
  /// Emits open sections as polylines, one per visible run.
  static void processOpenedSectionsOutput(ZaGiConveyorGeometry* pDest, ZaGiMultipleClippedOutputExt* pSelector,
                                          const std::vector<OpenSection>& chains);
  /// Sections waiting for `flushSection`.
  std::vector<ClosedSection>& pendingClosedSections() { return m_closedSections; }
  std::vector<OpenSection>& pendingOpenSections() { return m_openSections; }

  // Geometry.
  void polylineOut(std::int32_t numPoints, const ZaGePoint3d* vertexList) override;
  void polygonOut(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal) override;
  using ZaGiGeometrySimplifier::polylineOut;
#define ZA_GI_PROC_PRIMITIVE(ret, name, params, args) ret name params override;
#define ZA_GI_PROC_IGNORED ZA_GI_PROC_PRIMITIVE
#define ZA_GI_PROC_DECOMPOSED ZA_GI_PROC_PRIMITIVE
#include "runtime/gi/GiConveyorPrimitives.def"
  using ZaGiGeometrySimplifier::ellipArcProc;
  void setExtentsProc(const ZaGePoint3d* points, bool transform) override;
  void conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock, std::uint32_t& outputFlags) override;

 private:
  /// Re-issues one geometry call on any sink.
  using Replay = std::function<void(ZaGiConveyorGeometry&)>;
  /// What happens to a primitive: passed whole or dropped (false), or to
  /// be cut (true).
  bool mustClip(const Replay& replay, bool exact = true);
  /// The box against the stages as the clip engine holds them: exact or
  /// by the boundaries' rectangles, ghosts while the cutting output is on.
  /// 1 inside, 0 outside, 2 removed by cutting stages only, negative across.
  int engineBoxClass(const ZaGeExtents3d& box, bool exact) const;
  /// Acts on a box test: passes the primitive whole to the destination
  /// (inside) or the cutting output (ghost), or drops it (outside), and
  /// answers false; true for a box across a boundary.
  bool wrapCheckExtents(int result, const Replay& replay);
  /// Breaks a primitive down (`tessellate` runs the simplifier), cuts its
  /// pieces into a recorder and then sends on the pieces, the primitive
  /// whole, or nothing (GiOrthoClipperExText.cpp). `textWhole`: a partly
  /// visible primitive goes on whole.
  void clipThroughSimplifier(const Replay& replay, bool skipPieceExtents, bool textWhole,
                             const std::function<void()>& tessellate);
  /// As `mustClip` without measuring the primitive first.
  bool needClip(const Replay& replay);
  /// A primitive that nothing cut: whole to the destination when inside,
  /// dropped otherwise.
  void passWhole(bool inside, const Replay& replay);
  /// While section output is on: the pieces of the face's crossing with
  /// each plane of each sectionable stage that the other shapes keep.
  void collectSections(const std::vector<std::vector<ZaGePoint3d>>& loops);
  /// Links the collected pieces into closed and open sections.
  void linkSections();
  void toggledSectionOutput(bool on);
  void toggledCuttingOutput(bool on);
  /// Switches every auxiliary stage on or off.
  void toggleAuxGeometryOutput(bool on);
  /// Whether removed geometry may go to the cutting output: it is attached
  /// and an enabled stage cuts.
  bool ghostsOn() const;
  /// Sends a removed primitive whole to the cutting output when no
  /// non-cutting stage removes it (judged by its last measured box).
  void ghostWhole(const Replay& replay);
  /// Sends the kept parts of a planar polygon on, and those only cutting
  /// stages remove to the cutting output.
  void cutPolygon(std::int32_t n, const ZaGePoint3d* points, const ZaGeVector3d* pNormal,
                  const ZaGeVector3d* pExtrusion);
  /// Sends the dots of a row in its removed runs to the cutting output.
  void ghostDots(std::int32_t numPoints, const ZaGePoint3d& startPoint, const ZaGeVector3d& step,
                 const std::vector<ZaGiClipStages::PolyInterval>& removed);
  void clipPolylinePieces(std::int32_t n, const ZaGePoint3d* points, const ZaGeVector3d* pNormal,
                          std::int64_t baseMarker, const Replay& replay);
  double reachFrom(const ZaGePoint3d& point) const;
  void xlineOrRayProc(const ZaGePoint3d& point, const ZaGeVector3d& direction, bool twoPoint, bool ray);
  bool plineIsThin(const ZaGiPolyline& polyline) const;
  bool plineHasArcs(const ZaGiPolyline& polyline, std::uint32_t fromIndex, std::uint32_t numSegs) const;
  /// Whether clipped lightweight polylines go out segment by segment with
  /// selection markers rather than as whole pieces.
  bool segmentStyle() const;
  void emitPlinePiece(std::int64_t firstMarker, const ZaGeVector3d& normal);
  /// Emits the conic's piece between two parameters on a sink.
  using ConicPiece = std::function<void(ZaGiConveyorGeometry&, double, double)>;
  bool clipConicPieces(const ZaGePoint3d& c, const ZaGeVector3d& a, const ZaGeVector3d& b, double t0, double t1,
                       const Replay& replay, const ConicPiece& piece);
  /// False when the arc is degenerate and must go through the simplifier.
  bool clipCircleArc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                     const ZaGeVector3d& startVector, double sweep, const Replay& replay);
  bool clipEllipse(const ZaGeEllipArc3d& arc, const Replay& replay);
  /// Cuts a NURBS curve into trimmed NURBS pieces at the parameters where
  /// it crosses the stages (found on a dense parameter sampling and refined
  /// by bisection). False for a curve without a parameter range.
  bool clipNurbs(const ZaGeNurbCurve3d& curve, const Replay& replay);
  bool analyticCircle(const ZaGeVector3d* pExtrusion) const;
  /// The attributes of one vertex; a point made by a cut gets them
  /// interpolated along the source edge it lies on.
  struct VertexAttrs {
    ZaGeVector3d normal;
    ZaCmEntityColor color;
    ZaGePoint3d mapping;
  };
  /// Which vertex arrays a shell came with.
  enum VertexArrays : std::uint32_t { kVxNormals = 0x1, kVxColors = 0x2, kVxMapping = 0x4 };
  /// One face of a shell or mesh: its outer loop first, then its holes,
  /// with the visibility of every loop edge.
  struct FaceLoops {
    std::vector<std::vector<ZaGePoint3d>> loops;
    std::vector<std::vector<std::uint8_t>> visibility;
    /// Per loop vertex, when the shell came with vertex data.
    std::vector<std::vector<VertexAttrs>> attrs;
    /// Per loop edge, the index of the received edge (into its edge data).
    std::vector<std::vector<std::int64_t>> edges;
    /// The index of the received face (into its face data).
    std::int32_t index = -1;
  };
  /// The cut faces of a shell or mesh, as one shell. An edge that lies on
  /// an edge of the face it came from keeps that edge's visibility; edges
  /// made along a clip boundary are invisible.
  struct ShellOut {
    std::vector<ZaGePoint3d> points;
    std::vector<std::int32_t> faces;
    std::vector<ZaGeVector3d> normals;
    std::vector<std::uint8_t> visibility;
    std::vector<VertexAttrs> attrs;
    std::uint32_t vertexArrays = 0;
    ZaGiOrientationType orientation = kZaGiNoOrientation;
    /// Per face, the received face it is part of; per edge, the received
    /// edge it lies on, or -1 for an edge made along a clip boundary.
    std::vector<std::int32_t> faceSources;
    std::vector<std::int64_t> edgeSources;
    /// The received shell's face and edge data, which the cut faces and
    /// edges take theirs from.
    const ZaGiFaceData* pFaceData = nullptr;
    const ZaGiEdgeData* pEdgeData = nullptr;
    void addLoop(const std::vector<ZaGePoint3d>& loop, bool hole, const FaceLoops& source);
  };
  static std::uint32_t vertexArrays(const ZaGiVertexData* pVertexData);
  static VertexAttrs vertexAttrs(const ZaGiVertexData* pVertexData, std::int32_t index);
  /// Parts of a cut loop: each its outer loop, then its holes.
  using LoopParts = std::vector<std::vector<std::vector<ZaGePoint3d>>>;
  /// Cuts one face into `out`, and with `ghostsWanted` the parts only
  /// cutting stages remove into `ghosts`: 0 nothing kept, 1 the whole face,
  /// 2 a part of it.
  int clipShellFace(const FaceLoops& face, const ZaGeVector3d* pFaceNormal, ShellOut& out, ShellOut& ghosts,
                    bool ghostsWanted);
  /// Adds the parts of a face to `out`: those of its outer loop, with the
  /// parts of its holes as holes of the outer parts they fall in. Answers
  /// the area they cover.
  static double addFaceParts(const LoopParts& outers, const std::vector<LoopParts>& holes, const FaceLoops& face,
                             const ZaGeVector3d* pFaceNormal, ShellOut& out);
  /// Hands out the faces of a shell or mesh one by one, each with its holes.
  friend class clipexshell_detail::ShellFaces;
  friend class clipexshell_detail::MeshCells;
  class FaceSource {
   public:
    virtual ~FaceSource() = default;
    virtual void restart() = 0;
    /// The next face, its normal (or null) and its vertex count; false at the end.
    virtual bool next(FaceLoops& face, const ZaGeVector3d*& pNormal, std::uint32_t& verts) = 0;
  };
  /// Cuts the faces in batches of about the vertex limit; answers 1 when
  /// every face was inside, 2 when every face was outside, else 0 with
  /// the pieces in `out` and `ghosts`. Leading batches wholly inside keep
  /// their faces as received.
  int clipFacesInBatches(FaceSource& source, ShellOut& out, ShellOut& ghosts);
  /// One batch of faces: the kept pieces, the removed ones, the faces as received.
  struct Batch {
    ShellOut in, ghosts, received;
  };
  /// Clips one batch: 1 all inside, 2 all outside, 0 else; `more` when faces are left.
  int clipBatch(FaceSource& source, Batch& batch, bool ghostsWanted, bool& more);
  static void appendShell(ShellOut& to, const ShellOut& from);
  /// Cuts the faces of a shell or mesh and sends the result on; a shell
  /// wholly on one side passes as received.
  void finishFaces(FaceSource& source, bool withNormals, const ZaGiVertexData* pVertexData, const Replay& replay,
                   const ZaGiEdgeData* pEdgeData = nullptr, const ZaGiFaceData* pFaceData = nullptr);
  void emitShell(const ShellOut& out, bool withNormals, ZaGiConveyorGeometry& dest);
  /// Emits the visible cut shell and the removed one.
  void emitShells(const ShellOut& out, const ShellOut& ghosts, bool withNormals);
  /// The points of a point set kept by the clipper, with their attributes.
  struct PointSet {
    std::vector<ZaGePoint3d> points;
    std::vector<ZaGeVector3d> extrusions, normals;
    std::vector<ZaCmEntityColor> colors;
    std::vector<ZaCmTransparency> transparencies;
    std::vector<std::int64_t> markers;
    void add(const ZaGePoint3d& p, const ZaGeVector3d* pExtrusion, std::int32_t i, const ZaCmEntityColor* pColors,
             const ZaCmTransparency* pTransparency, const ZaGeVector3d* pNormals, const std::int64_t* pMarkers);
  };
  static void emitPointSet(const PointSet& set, ZaGiConveyorGeometry& dest, std::int32_t pointSize);
  void pushStage(ZaGiClipStages::Stage&& stage, std::uint32_t flags);
  /// The engine's shapes of one stage (GiOrthoClipperExEngine.cpp).
  struct EngineStage;
  void mirrorStage(const ZaGiClipStages::Stage& stage);
  void dropMirroredStage();
  /// The front and back marks of the last stage's planes, once set.
  void markEnginePlanes();
  /// Activates the shapes of enabled stages and deactivates the others.
  void syncEngineStages();
  /// The parameter ranges of the conic c + a cos t + b sin t (a and b
  /// perpendicular), t in [t0, t1], that the stages as the clip engine
  /// holds them keep; true when the conic is cut.
  /// With `pRemoved`, also the ranges only cutting stages remove.
  bool engineConicRuns(const ZaGePoint3d& c, const ZaGeVector3d& a, const ZaGeVector3d& b, double t0, double t1,
                       std::vector<std::pair<double, double>>& inside,
                       std::vector<std::pair<double, double>>* pRemoved = nullptr) const;
  /// Whether every enabled stage, as the clip engine holds it, keeps the point.
  bool engineVisible(const ZaGePoint3d& p) const;
  /// The runs of a polyline inside and outside the stages as the clip
  /// engine holds them; true when it has runs on both sides. With
  /// `pRemoved`, also the runs only cutting stages remove.
  bool enginePolylineRuns(const ZaGePoint3d* points, std::int32_t count,
                          std::vector<ZaGiClipStages::PolyInterval>& inside,
                          std::vector<ZaGiClipStages::PolyInterval>& outside,
                          std::vector<ZaGiClipStages::PolyInterval>* pRemoved = nullptr) const;
  /// The parts of a planar polygon the stages as the clip engine holds them
  /// keep, each a simple polygon: a part with holes is joined to its holes
  /// along bridges. With `pRemoved`, the parts that cutting stages only
  /// remove are added to it the same way.
  std::vector<std::vector<ZaGePoint3d>> enginePolygonPieces(const ZaGePoint3d* points, std::int32_t count,
                                                            std::vector<std::vector<ZaGePoint3d>>* pRemoved) const;
  /// The runs of the segment `ends` (two points) that every shape of the
  /// clip engine but one plane of one stage keeps.
  std::vector<ZaGiClipStages::PolyInterval> engineRunsBesidePlane(std::uint32_t nStage, std::uint32_t nPlane,
                                                                 const ZaGePoint3d* ends);
  /// Whether the shapes of the clip engine that belong to no cutting stage
  /// keep the whole box.
  bool engineKeptStagesHold(const ZaGeExtents3d& box);
  /// The parts of a planar loop that the stages as the clip engine holds
  /// them keep, each its outer loop and then its holes, added to `kept`;
  /// with `pRemoved`, those only cutting stages remove, added to it.
  void engineLoopParts(const std::vector<ZaGePoint3d>& loop, LoopParts& kept, LoopParts* pRemoved) const;
  /// The stage flags a planar boundary asks for through its outputs.
  std::uint32_t planarStageFlags(const ZaGiPlanarClipBoundary& planar) const;
  void updateLink();
  void setFlag(std::uint32_t flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
  bool hasActiveShape() const;
  ZaGiClipStages::Stage& stageAt(std::uint32_t nStage) const;
  void emitPolyline(const std::vector<ZaGePoint3d>& points, const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion,
                    std::int64_t marker);
  void clipFace(std::int32_t n, const ZaGePoint3d* points, const ZaGeVector3d* pNormal);
  void clipExtrudedPolygon(std::int32_t n, const ZaGePoint3d* points, const ZaGeVector3d& extrusion);

  std::unique_ptr<ZaGiClipExNode> m_pEngine;
  std::vector<std::unique_ptr<EngineStage>> m_engineStages;
  ZaSmartPtr<ZaGiExtAccum> m_pExtAccum;
  ZaGiConveyorConnector m_extAccumConnector;
  std::uint32_t m_flags = 0;
  std::uint32_t m_vertsLimit = 436906;
  std::unique_ptr<std::vector<ZaGiClipStages::Stage>> m_stages;
  std::vector<ZaGePoint3d> m_tmpPoints;
  ConveyorSectionOutputImpl m_sectionOutput{*this};
  ZaGiMultipleClippedOutputExt* m_pSectionOutputExt = nullptr;
  ConveyorCuttingOutputImpl m_cuttingOutput{*this};
  ZaGiMultipleClippedOutputExt* m_pCuttingOutputExt = nullptr;
  ClippedGeometryOutputInterface m_outputInterface{*this};
  /// A piece of a section: where one face crosses plane `plane` of stage
  /// `stage`.
  struct SectionSeg {
    ZaGePoint3d a, b;
    std::uint32_t stage = 0, plane = 0;
  };
  std::vector<SectionSeg> m_sectionSegs;
  std::vector<ClosedSection> m_closedSections;
  std::vector<OpenSection> m_openSections;
  /// Receives the pieces while a primitive is broken down; null outside.
  ZaGiClipPieceRecorder* m_pRecorder = nullptr;
  /// The recorder of the outermost breakdown, kept for reuse.
  std::shared_ptr<ZaGiClipPieceRecorder> m_pPieceRecorder;
  /// The box of the primitive last measured, when it had one.
  ZaGeExtents3d m_lastBox;
  bool m_lastBoxValid = false;
};
