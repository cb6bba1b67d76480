// The clipping engine's front object: a clip context with an ordered stack
// of clip shapes and the switches for clipping, section and ghost output. A
// primitive is visible where it lies inside every active shape; the space
// answers visibility questions and clips lines, rays, polylines and contours
// through the shapes in stack order.
#pragma once

#include <set>
#include <vector>

#include "gi/clipengine/ExClipContext.h"
#include "gi/clipengine/ExClipLog.h"
#include "gi/clipengine/ExClipPlane.h"
#include "gi/clipengine/ExClipPoly.h"
#include "gi/clipengine/ExClipPolyClip.h"

namespace ExClip {

/// Owns the pools and the shapes' stack; shapes are made through it and
/// belong to the caller until pushed. One thread at a time. Failures of the
/// shapes and pools propagate as ZaError; chains passed in are then in an
/// intermediate state.
class ClipSpace : public ClipContext {
 public:
  enum : std::uint32_t { kEnabled = 0x1, kEffective = 0x2, kSectionOutput = 0x4, kGhostOutput = 0x8 };
  enum : unsigned short { kCheckPrecise = 0x1, kCheckSections = 0x2, kCheckGhosts = 0x4 };

  ClipSpace() = default;
  /// Ends an active log; shapes made by this space and not deleted through
  /// it go with the space, so delete shapes through the space only.
  ~ClipSpace() override;
  ClipSpace(const ClipSpace&) = delete;
  ClipSpace& operator=(const ClipSpace&) = delete;

  /// With `deleteShapes` deletes every stacked shape; then empties the stack
  /// (shapes keep their in-stack flag) and every pool.
  void clear(bool deleteShapes);
  void pushShape(ClipShape* shape);
  void popShape(ClipShape* shape, bool deleteIt);
  /// Deletes the shape only when it is in no stack.
  void deleteShape(ClipShape* shape);
  void activateShape(ClipShape* shape);
  void deactivateShape(ClipShape* shape);
  void enableClipping(bool on);
  void updateEffectiveCheckFlags();
  void setSectionOutputEnable(bool on);
  void setGhostsOutputEnable(bool on);
  std::uint32_t flags() const { return m_flags; }

  /// Starts the log on `stream` (kept, never owned or closed; nothing when
  /// null or a log is active); every operation then records itself first.
  void activateLog(ZaStreamBuf* stream);
  void deactivateLog();

  /// A new plane shape (active, zero plane) owned by the caller until pushed.
  ClipPlane* createClipPlane();
  void setClipPlane(ClipPlane* shape, const Plane& plane, const TolOverride* tol);
  /// A new polygon shape without contours, owned by the caller until pushed.
  ClipPoly* createClipPoly();
  /// Adds a contour (its normal computed by `precompute`); false, the shape
  /// unchanged, for a contour without three distinct edges.
  bool appendPolygon(ClipPoly* shape, const Polygon2d& contour, ClipPoly::PolyType type);
  bool appendPolygon(ClipPoly* shape, const Polygon3d& contour, ClipPoly::PolyType type);
  void clearPolygon(ClipPoly* shape);
  void setClipTolOverride(ClipShape* shape, const TolOverride& tol, const TolOverride* secondary);
  void setAccumSections(ClipShape* shape, bool on, const TolOverride* tol);
  void setGhostsGeneration(ClipShape* shape, bool on);

  /// 1 visible, 0 clipped, 2 visible only as a ghost (with `ghosts`).
  int checkPointClip(const ZaGePoint3d& p, bool ghosts) const;
  /// Status per point (0 clipped, 1 visible, 2 ghost); 1, 0, 2 or -1 when mixed.
  int checkPointsClip(unsigned n, const ZaGePoint3d* points, unsigned char* status, bool ghosts) const;
  /// 1 inside, 0 outside, 2 ghost, negative crossing.
  int checkAABBClip(const ZaGeExtents3d& box, unsigned short checkFlags) const;
  int checkOBBClip(const ClipOBB& box, unsigned short checkFlags) const;
  int checkSphereClip(const ClipSphere& sphere, unsigned short checkFlags) const;
  int checkAABBClipConsiderSections(const ZaGeExtents3d& box, unsigned short checkFlags) const;
  /// Whether a prism survives every active shape; `pvs` starts visible.
  bool checkPVS(ClipShape::InfinitePVS& pvs) const;
  /// The same for the prism of a polygon shape's bounding rectangle.
  bool checkPVS(const ClipPoly* poly) const;

  /// The inside chain starts as the primitive's whole range (unless it holds
  /// intervals already) and keeps what every active shape keeps; with ghost
  /// output on, `ghosts` collects what ghost-generating shapes cut away.
  /// True when some shape crossed the primitive.
  bool clipLine(const ZaGePoint3d& origin, const ZaGeVector3d& dir, ClipIntervalChain& inside,
                ClipIntervalChain* ghosts);
  bool clipRay(const ZaGePoint3d& origin, const ZaGeVector3d& dir, ClipIntervalChain& inside,
               ClipIntervalChain* ghosts);
  /// `n` segments over n + 1 points.
  bool clipLineSegment(unsigned n, const ZaGePoint3d* points, ClipIntervalChain& inside, ClipIntervalChain* ghosts);
  /// The same for a curve of a kind the engine clips (false, chains
  /// untouched, for another); with `postprocess` the end pieces of a closed
  /// periodic curve are joined.
  bool clipCurve(const ZaGeCurve3d* curve, ClipIntervalChain& inside, ClipIntervalChain* ghosts, bool postprocess);
  bool isCurveSupport(const ZaGeCurve3d* curve) const { return curve && geCurveType(curve) != kCurveNone; }
  /// The piece of the curve an interval covers (null for another kind);
  /// the caller deletes it with geCurveKill.
  ZaGeCurve3d* curveAtInterval(const ZaGeCurve3d* curve, const ClipInterval& interval) const;
  /// Passes the contours through every active shape; true when some were cut,
  /// or some kept and others dropped whole.
  bool clipPolygon(PolygonChainChain& polygons, PolygonChainChain* ghosts);

  /// Cleans every contour in the contours' common plane with distance
  /// `tol`; false (nothing touched) when the contours give no plane. Each
  /// cleaned contour keeps its information; one cleaned to nothing stays empty.
  bool cleanPolygons(PolygonChainChain& polygons, double tol);
  /// How simplification resolves contours: all at once by even-odd filling,
  /// or one after another, each united with or subtracted from the result.
  enum SimplifyMethod : std::uint32_t { kSimplifyEvenOdd = 0, kSimplifyCombine = 1 };
  /// Replaces the contours by simple, non-overlapping outer contours and holes
  /// (flag 0x1) in their common plane (Z along `normal` when given); false,
  /// nothing touched, when the contours give no plane. The clipper's
  /// tolerance is `tol`'s equal-point value, else 20 units in the last place
  /// of the contours' magnitude. Results take the head contour's information,
  /// or with `infoByContainment` that of the last input contour holding them.
  bool simplifyPolygons(PolygonChainChain& polygons, SimplifyMethod method, bool infoByContainment,
                        const ZaGeVector3d* normal, const ZaGeTol* tol);
  bool cleanPolygon(PolygonChain& polygon, double tol);
  /// Joins every contour to another by a bridge between their nearest
  /// vertices that see each other, until one is left; false (the contours
  /// merged so far stay) when some contour has no such bridge.
  bool combinePolygons(PolygonChainChain& polygons, const ZaGeTol& tol);
  /// Cuts contours apart where an edge runs back over another, then sorts
  /// the pieces into outer contours and holes; true when nothing was cut.
  bool uncombinePolygons(PolygonChainChain& polygons, const ZaGeTol& tol);
  PolyClip* getPolygonClipper() override { return &m_polygonClipper; }

  /// With `flush` and some output wanted: the section loops every active
  /// shape collected (its position in the stack as their identifier), cut by
  /// the shapes after it, go to `closed` when wanted (emptied first while
  /// clipping is effective), and with `wantOpened` the open section
  /// polylines, each with the intervals those shapes keep, to `opened`
  /// (emptied first). Then every active shape releases its sections, fully
  /// when `flush` is clear or with `releaseAll`.
  void flushSection(bool flush, PolygonChainChain& closed, ChainLinker<OpenPolygonalChain>& opened, bool wantClosed,
                    bool wantOpened, bool releaseAll);

  static void pointAtParam(const ZaGePoint3d& origin, const ZaGeVector3d& dir, const ClipParam* p, ZaGePoint3d& out);
  static void pointAtParam(unsigned n, const ZaGePoint3d* points, const ClipParam* p, ZaGePoint3d& out);

  ClipShapeElem* firstShape() const { return m_shapes.first; }

 private:
  using ShapeOp = bool (*)(ClipShape&, const void*, ClipParamChain&, ClipInterval*);
  void setFlag(std::uint32_t bit, bool on) { m_flags = on ? m_flags | bit : m_flags & ~bit; }
  ClipLogger* log() const { return m_clipLogger.isActive() ? const_cast<ClipLogger*>(&m_clipLogger) : nullptr; }
  void destroyShape(ClipShape* shape);
  void simplifyRun(PolygonChainChain& polygons, SimplifyMethod method, PolygonChainChain& result);
  void simplifyInfo(PolygonChainChain& polygons, PolygonChainChain& result, bool infoByContainment);
  bool clipIntervals(ClipIntervalChain& inside, ClipIntervalChain* ghosts, ClipParamElem* start, ClipParamElem* end,
                     ShapeOp op, const void* primitive);
  bool plainPass(ClipShape& s, ClipIntervalChain& chain, ClipParamElem* start, ClipParamElem* end, ShapeOp op,
                 const void* primitive);
  /// One ghost-generating shape clips `src` into `dst`; what it cuts away
  /// joins `ghosts`, merged per input polygon.
  void clipPolygonWithGhosts(ClipShape& s, PolygonChainChain& src, PolygonChainChain& dst, PolygonChainChain& ghosts,
                             ClipShape::PolyClipStats& stats);
  bool ghostPass(ClipShape& s, ClipIntervalChain& chain, ClipIntervalChain& ghosts, ClipParamElem* start,
                 ClipParamElem* end, ShapeOp op, const void* primitive);
  void processClosedSectionClipping(PolygonChainChain& out, PolygonChainChain& caps, ClipShapeElem* from, bool output);
  /// `last`: the outlines of the last shape, which pass no shape.
  void processOpenedSectionClipping(ChainLinker<OpenPolygonalChain>& out, ChainLinker<OpenPolygonalChain>& lines,
                                    ClipShapeElem* from, bool last = false);
  bool clipOpenAfter(ClipShapeElem* from, OpenPolygonalChain& chain, const std::vector<ZaGePoint3d>& pts);
  void flushClosedSections(PolygonChainChain& out, bool output);
  void flushOpenedSections(ChainLinker<OpenPolygonalChain>& out);
  template <class Check>
  int checkBoxLike(unsigned short checkFlags, Check check) const;

  ChainBuilder<ClipShape> m_shapes;
  PolyClip m_polygonClipper{this, 4};
  ClipLogger m_clipLogger;
  std::set<ClipShape*> m_made;  // shapes made here and not yet deleted through the space
  std::uint32_t m_flags = kEnabled;
};

}  // namespace ExClip
