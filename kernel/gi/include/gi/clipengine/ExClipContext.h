// The working memory and numeric toolbox of one clipping engine: the pools of
// every engine element, the tolerance that follows the magnitude of the
// coordinates, interpolation of vertices with their attributes, and the
// algebra of parameter intervals with which clip shapes are intersected.
#pragma once

#include "geometry/basics/ZaGeInterval.h"
#include "gi/clipengine/ExClipCurve.h"
#include "gi/clipengine/ExClipPolyTree.h"
#include "gi/clipengine/ExClipTypes.h"
#include "runtime/text/ZaAnsiString.h"

class ZaStreamBuf;

namespace ExClip {

class ClipLogger;
class PolyClip;
struct Plane;
struct ClipEdgeComposition;

/// The engine's exception channel: a ZaError whose context holds the text.
class ClipException {
 public:
  /// Error context with code eExtendedError and the text as description.
  class ClipExceptionCtx : public ZaErrorContext {
   public:
    explicit ClipExceptionCtx(const ZaAnsiString& text) : m_text(text) {}
    ZaResult code() const override { return eExtendedError; }
    ZaString description() const override { return ZaString(m_text); }

   private:
    ZaAnsiString m_text;
  };
  /// Throws ZaError with a new context holding `text`.
  [[noreturn]] static void drop(const char* text);
};

/// The pools and interval algebra of a clipping engine. A context and every
/// element taken from it belong to one thread at a time. Allocation failures
/// throw ZaError(eOutOfMemory); impossible states throw through
/// `throwClippingException`. Nothing is caught inside: the pools stay valid
/// and the caller may `clear` them.
class ClipContext {
 public:
  using PointPool = ChainLoader<ClipPoint, ChainVectorAllocator<ChainRecord<ClipPoint>>>;
  using VertexDataPool = ChainLoader<VertexData, ChainNewDelAllocator>;
  using ScanDataPool = ChainLoader<PolyScanData, ChainVectorAllocator<ChainRecord<PolyScanData>>>;
  using ParamPool = ChainLoader<ClipParam, ChainVectorAllocator<ChainRecord<ClipParam>>>;
  using GHIntersectionPool = ChainLoader<GHIntersection, ChainVectorAllocator<ChainRecord<GHIntersection>>>;
  using IntervalPool = ChainLoader<ClipInterval, ChainVectorAllocator<ChainRecord<ClipInterval>>>;
  using GhostPool = ChainLoader<GhostPolyDataImpl<PolygonChain>, ChainNewDelAllocator>;
  using PolygonPool = ChainLoader<PolygonChain, ChainNewDelAllocator>;
  using OpenPolygonPool = ChainLoader<OpenPolygonalChain, ChainNewDelAllocator>;
  using CurveDataPool = ChainLoader<CurveClipData, ChainNewDelAllocator>;
  using EdgePool = ChainLoader<ClipEdgeComposition, ChainNewDelAllocator>;
  using PolyNodePool = ChainLoader<PolyNode, ChainNewDelAllocator>;
  using PolyNodeLinkPool = ChainLoader<PolyNodeLinkData, ChainVectorAllocator<ChainRecord<PolyNodeLinkData>>>;

  ClipContext();
  virtual ~ClipContext();
  ClipContext(const ClipContext&) = delete;
  ClipContext& operator=(const ClipContext&) = delete;

  /// Empties every pool, holders before what they hold; every element handed
  /// out before is invalid afterwards.
  void clear();
  /// Null here; a clip space returns its own polygon clipper.
  virtual PolyClip* getPolygonClipper() { return nullptr; }

  /// Two units in the last place of a number of `value`'s magnitude (the
  /// smallest normal double for 0); a value that is not finite gives its
  /// absolute value, so comparisons against it fail.
  double tolerance(double value) const;
  /// The point at t from a to b in the coordinates asked for; with
  /// `attributes` and vertex data on `a`, new vertex data interpolated from
  /// a's and b's (b without vertex data counts as a).
  void interpolate(ClipPoint& out, const ClipPoint& a, const ClipPoint& b, double t, bool xy, bool z,
                   bool attributes);

  void clipIntervalToGeInterval(const ClipInterval& in, ZaGeInterval& out) const;
  void geIntervalToClipInterval(const ZaGeInterval& in, ClipInterval& out);

  /// Appends to `out` the visible intervals that a sorted crossing chain
  /// gives between `start` and `end` (null for unbounded).
  void convertParamsToIntervals(ClipParamChain& params, ClipIntervalChain& out, ClipParamElem* start,
                                ClipParamElem* end);
  /// Replaces `interval` in `chain` by its intersections with `others`;
  /// returns the interval that followed it.
  ClipIntervalElem* mergeInterval(ClipIntervalChain& chain, ClipIntervalElem* interval, ClipIntervalChain& others);
  /// The same with the visible intervals of a crossing chain.
  ClipIntervalElem* mergeInterval(ClipIntervalChain& chain, ClipIntervalElem* interval, ClipParamChain& params,
                                  ClipParamElem* start, ClipParamElem* end);
  /// Adds `interval` to an ordered chain it may touch but not overlap,
  /// merging the intervals it touches.
  void appendInterval(ClipIntervalChain& chain, const ClipInterval& interval, bool shareBounds);
  /// Adds the parts of `interval` that a crossing chain leaves outside.
  void appendGhostIntervals(ClipIntervalChain& chain, const ClipInterval& interval, ClipParamChain& params,
                            ClipParamElem* start, ClipParamElem* end);
  /// Removes the interval; returns the one that followed it.
  ClipIntervalElem* removeInterval(ClipIntervalChain& chain, ClipIntervalElem* interval);
  [[noreturn]] void throwClippingException(const char* text) const { ClipException::drop(text); }

  /// The clip kind of a curve (-1 for null or a kind the engine does not clip).
  int geCurveType(const ZaGeCurve3d* curve) const;
  /// The curve's parameter range as an interval of new parameters.
  void geCurveInterval(CurveClipData* data, ClipInterval& out);
  /// The point and first derivative at a parameter (0 for null).
  void geCurvePoint(CurveClipData* data, const ClipParam* param, ZaGePoint3d* point, ZaGeVector3d* derivative);
  /// Adds the curve's crossings with the plane (not yet marked entering);
  /// without crossings, whether the curve lies on the kept side.
  bool geCurveClip(CurveClipData* data, const Plane& plane, ClipParamChain& params, double tol,
                   ClipInterval* interval);
  /// Joins the end pieces of a clipped closed periodic curve into one.
  void geCurvePostprocess(CurveClipData* data, ClipIntervalChain& intervals);
  /// Deletes a curve of `curveAtInterval` or `geCurveLoad`; null does nothing.
  static void geCurveKill(ZaGeCurve3d* curve);
  /// Appends the curve's record at the stream's position: its exact entity
  /// kind and the values that define it (the kind alone for a curve of no
  /// other kind). Throws what the stream throws.
  static void geCurveSave(const ZaGeCurve3d* curve, ZaStreamBuf* stream);
  /// Reads one curve record into a new curve (delete it with geCurveKill);
  /// null for a kind without values, with only its code consumed. Throws
  /// what the stream throws at its end, ZaError(eEndOfFile) for a count
  /// the bytes left cannot hold (before anything is sized),
  /// ZaError(eInvalidInput) for a negative count or a spline no curve can
  /// hold.
  static ZaGeCurve3d* geCurveLoad(ZaStreamBuf* stream);
  ChainElem<CurveClipData>* newCurveData() { return m_curveData.take(); }

  /// New elements (count 0, in no chain).
  ChainElem<ClipPoint>* newPoint() { return m_points.take(); }
  ChainElem<VertexData>* newVertexData() { return m_vertexData.take(); }
  ChainElem<PolyScanData>* newScanData() { return m_scanData.take(); }
  ClipParamElem* newParam(double value, std::int32_t segment, bool entering);
  GHIntersectionElem* newGHIntersection() { return m_ghIntersections.take(); }
  ClipIntervalElem* newInterval(ClipParamElem* from, ClipParamElem* to);
  PolygonChainElem* newPolygon() { return m_polygons.take(); }
  OpenPolygonalChainElem* newOpenPolygon() { return m_openPolygons.take(); }
  ChainElem<GhostPolyDataImpl<PolygonChain>>* newGhostData() { return m_ghostData.take(); }
  PolyNodeElem* newPolyNode() { return m_polyNodes.take(); }
  PolyNodeLink* newPolyNodeLink() { return m_polyNodeLinks.take(); }

  PointPool& pointPool() { return m_points; }
  VertexDataPool& vertexDataPool() { return m_vertexData; }
  ScanDataPool& scanDataPool() { return m_scanData; }
  ParamPool& paramPool() { return m_params; }
  GHIntersectionPool& ghIntersectionPool() { return m_ghIntersections; }
  IntervalPool& intervalPool() { return m_intervals; }
  PolygonPool& polygonPool() { return m_polygons; }
  OpenPolygonPool& openPolygonPool() { return m_openPolygons; }
  /// The edge records of polygon shapes; they live as long as their shapes,
  /// so `clear` leaves this pool alone.
  EdgePool& edgePool() { return *m_edges; }

  ClipLogger* logger() const { return m_logger; }
  void setLogger(ClipLogger* logger) { m_logger = logger; }

 private:
  ClipParamElem* copyParam(const ClipParamElem* p, bool entering);
  void mergeWithAll(ClipIntervalChain& chain, ClipIntervalElem* interval, ClipIntervalChain& others);

  PointPool m_points;
  VertexDataPool m_vertexData;
  ScanDataPool m_scanData;
  ParamPool m_params;
  GHIntersectionPool m_ghIntersections;
  IntervalPool m_intervals;
  GhostPool m_ghostData;
  PolygonPool m_polygons;
  OpenPolygonPool m_openPolygons;
  CurveDataPool m_curveData;
  PolyNodePool m_polyNodes;
  PolyNodeLinkPool m_polyNodeLinks;
  EdgePool* m_edges;  // owned; its record type is the polygon shape's
  ClipLogger* m_logger = nullptr;
};

/// Inserts after `cursor` the intersection of `a` and `b` (nothing when they
/// are apart) and makes it the cursor; bounds are shared.
void mergeIntervalImpl(ClipContext* ctx, ClipIntervalChain& chain, ClipIntervalElem*& cursor, const ClipInterval* a,
                       const ClipInterval* b);

}  // namespace ExClip
