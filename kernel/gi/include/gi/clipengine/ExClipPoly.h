// The polygon clip shape: keeps what lies inside a planar polygon with holes
// extruded along its normal (or, inverted, what lies outside it), with the
// contour views it is set up from, its local frame and tolerance records.
#pragma once

#include <cstdint>
#include <memory>

#include "gi/clipengine/ExClipBoxOutline.h"
#include "gi/clipengine/ExClipShape.h"
#include "runtime/base/ZaResult.h"

class ZaGePoint2d;
class ZaGeTol;

namespace ExClip {

class PolyClip;
class PolyClipData;
struct PolyNode;

/// One kept edge of a contour; its embedded start point joins the shape's
/// prepared chain.
struct ClipEdgeComposition {
  Plane sidePlane;
  ZaGeVector3d direction{0.0, 0.0, 0.0};
  ChainElem<ClipPoint> localPoint;
  double length = 0.0;
  std::int32_t index = 0;
  std::int32_t pointCount = 0;

  ZaGePoint3d start() const { return sidePlane.origin; }
  void chainReset() {
    localPoint.chainReset();
    localPoint.next = localPoint.prev = nullptr;
    localPoint.refs = 0;
    length = 0.0;
    index = pointCount = 0;
  }
};

using ClipEdgeElem = ChainElem<ClipEdgeComposition>;

/// A non-owning view of one closed contour (2D contours lie in z = 0).
template <class Point>
struct Polygon {
  const Point* points = nullptr;
  std::uint32_t count = 0;
  ZaGeVector3d normal{0.0, 0.0, 0.0};
  double area = 0.0;

  /// Fills `normal` (given, or from the area vector) and `area`; a contour of
  /// two points or fewer, or of no area without a given normal, reports
  /// eDegenerateGeometry through `status`, or throws ZaError without it.
  void precompute(const ZaGeVector3d* givenNormal, bool computeArea, ZaResult* status);
  /// Even-odd containment in the contour's plane with tolerance `tol`.
  bool isPointInside(const ZaGePoint3d& p, double tol) const;
  bool isPointInside2d(const ZaGePoint2d& p, double tol) const;
};

using Polygon2d = Polygon<ZaGePoint2d>;
using Polygon3d = Polygon<ZaGePoint3d>;

/// Whether a box is flat along one world axis: 4 in z, 2 in y, 9 in x, else 0.
int classifyExtentsPlane(const ZaGeExtents3d& ext, const ZaGeTol& tol);

/// The polygon shape. Further contours are shapes of their own on the
/// contour chain; those not inside the first or an earlier sibling also go
/// on the sibling chain. Every operation on geometry works in the frame the
/// first contour fixed.
class ClipPoly : public ClipShapeElem {
 public:
  enum PolyType : std::int32_t { kOrdinary = 0, kInverted = 1 };
  enum : std::uint32_t {
    kInvertedFlag = 0x10, kWorldXY = 0x20, kComplexityMask = 0xC0, kConvexKnown = 0x100, kConvex = 0x200,
    kSimpleKnown = 0x400, kSimple = 0x800, kOuter = 0x1000
  };

  /// A distance tolerance with its derived values; `publish`, when set,
  /// receives every new `tol`. (The scan-beam clipper keeps a record of
  /// its own, with a cross-product tolerance instead of a squared one.)
  struct Tolerance {
    double tol = 0.0, tol2 = 0.0, tolSq = 0.0, clampedTol = 0.0;
    double* publish = nullptr;

  /// The tolerance of numbers of `magnitude`'s size times `factor`, as the
  /// override changes it.
    void set(double magnitude, const ClipContext* context, const TolOverride* over, double factor);
  };

  explicit ClipPoly(ClipContext* owner);
  ~ClipPoly() override;

  /// Drops every contour and edge; the frame, extents, tolerances and flags stay.
  void clear();
  /// Gives back the prepared chain's points and scan records and the kept
  /// scan-beam clip side (they come from the context's pools, which the
  /// owner is about to empty).
  void releasePrepared();
  bool setPolygon(const Polygon2d& contour, PolyType type, ClipPoly* parent);
  bool setPolygon(const Polygon3d& contour, PolyType type, ClipPoly* parent);
  /// Sets the first contour on the shape itself, later ones on new contours
  /// of the chain; a failed contour leaves the shape as it was.
  bool appendPolygon(const Polygon2d& contour, PolyType type);
  bool appendPolygon(const Polygon3d& contour, PolyType type);

  void setClipTolOverride(const TolOverride& tol, const TolOverride* local) override;
  void copyOwnerData(ClipPoly& target) const;
  /// The class of a four-edge contour (0 convex, 1 otherwise); records
  /// convexity and simplicity.
  int quadrilateralComplexityCheck(double tol);
  void checkConvex() const;
  void checkSimple() const;
  /// The contour as a closed chain of local points with scan records leading
  /// back to the edges; built once.
  PolygonChain* preparePolygonChain();
  /// Removes the clipper's crossing points and marks from the prepared chain.
  void cleanPolygonChain();
  /// The contour edge nearest to a world point (else its nearest vertex, at
  /// position 0); `chain` stays null without points.
  void closestEdge(const ZaGePoint3d& p, PolygonChain*& chain, ClipPoint*& edgeStart, double* position);

  /// Containment of a local point in this contour alone: 1 in, 0 out, -1 on the boundary.
  int ptInPoly(const ZaGePoint3d& local) const;
  /// Whether `other` lies inside this contour or one of its siblings.
  bool isChild(const ClipPoly* other) const;

  /// Containment of a closed local chain of two points or more in this contour alone.
  int polyInPoly(const PolygonChain& chain) const;
  /// Containment of a world sphere in this contour alone.
  int sphereInPoly(const ClipSphere& sphere) const;

  bool checkPtVisibility(const ZaGePoint3d& p) const override;
  unsigned checkPointsVisibility(unsigned n, const ZaGePoint3d* points, unsigned char* status,
                                 unsigned char mark) const override;
  /// The tests for a convex shape without further contours: 1 visible, 0 clipped, -1 crossing.
  int convexBBoxVisibility(const ZaGeExtents3d& box) const;
  int convexOBBVisibility(const ClipOBB& box) const;
  int convexSphereVisibility(const ClipSphere& sphere) const;
  /// The prism of the shape's bounding rectangle along its normal.
  void initPVS(InfinitePVS& pvs) const;
  bool checkPVSVisibility(InfinitePVS& pvs) const override;
  int checkBBoxVisibility(const ZaGeExtents3d& box, bool precise) const override;
  int checkOBBVisibility(const ClipOBB& box, bool precise) const override;
  int checkSphereVisibility(const ClipSphere& sphere, bool precise) const override;
  // Polygons: a convex, ordinary shape of one contour and at most sixteen
  // edges cuts them by its side planes, any other simple shape by linking
  // and tracing crossings, and a shape whose contours cross through the
  // scan-beam clipper (subjects standing edge-on to it by linking).
  bool clipLine(const ZaGePoint3d& origin, const ZaGeVector3d& dir, ClipParamChain& params,
                ClipInterval* interval) override;
  bool clipRay(const ZaGePoint3d& origin, const ZaGeVector3d& dir, ClipParamChain& params,
               ClipInterval* interval) override;
  bool clipLineSegment(unsigned n, const ZaGePoint3d* points, ClipParamChain& params,
                       ClipInterval* interval) override;
  bool clipCurve(CurveClipData* data, ClipParamChain& params, ClipInterval* interval) override;
  void clipPolygon(PolygonChainChain& input, PolygonChainChain& output, PolyClipStats& stats) override;
  /// Cuts every input polygon (or outer contour with its holes) by each
  /// side plane in turn; the inputs are left without points.
  void convexClipper(PolygonChainChain& input, PolygonChainChain& output, PolyClipStats& stats);
  /// Cuts every input polygon with its holes by linking the crossings into
  /// subject and clip contours and tracing the result (a simple shape).
  void greinerHormannClipper(PolygonChainChain& input, PolygonChainChain& output, PolyClipStats& stats);
  /// The same for one outer polygon `first` and the holes after it up to `last`.
  void greinerHormannClipper(PolygonChainElem* first, PolygonChainElem* last, PolygonChainChain& output,
                             PolyClipStats& stats);
  /// Cuts every input polygon with its holes by the context's scan-beam
  /// clipper in the local frame, even-odd (difference for an inverted
  /// shape); the inputs are left in local coordinates.
  void enhancedClipper(PolygonChainChain& input, PolygonChainChain& output, PolyClipStats& stats);
  /// Gives a clip vertex p (local) inside the subject group the subject's
  /// height and attributes there; false when only a far subject edge could.
  bool interpolateInternalPoint(ClipPoint* p, ClipPoint* q, PolygonChainElem* first, PolygonChainElem* last);
  bool hasClipDataCache() const { return m_clipDataCache != nullptr; }

  int complexity() const { return int((m_flags & kComplexityMask) / 0x40); }
  bool isInverted() const { return (m_flags & kInvertedFlag) != 0; }
  bool isWorldXY() const { return (m_flags & kWorldXY) != 0; }
  const ZaGeExtents3d& extents() const { return m_extents; }
  const double* localExtents() const { return m_localExtents; }
  const Plane* rectPlanes() const { return m_rectPlanes; }
  const ChainBuilder<ClipEdgeComposition>& edges() const { return m_edges; }
  const Basis& basis() const { return m_basis; }
  ClipPoly* nextContour() const { return m_nextContour; }
  ClipPoly* nextSibling() const { return m_nextSibling; }
  const Tolerance& tol3d() const { return m_tol3d; }
  const Tolerance& tol2d() const { return m_tol2d; }
  const TolOverride& localTolOverride() const { return m_localTolOverride; }
  const PolygonChain& polygonChain() const { return m_polygonChain; }

 private:
  template <class C>
  friend bool setPolygonImpl(ClipPoly& shape, const C& contour, PolyType type, ClipPoly* parent);
  template <class C>
  bool appendContour(const C& contour, PolyType type);

  void setComplexity(int c) { m_flags = (m_flags & ~kComplexityMask) | (std::uint32_t(c & 3) * 0x40); }
  void toLocal(const ZaGePoint3d& p, ZaGePoint3d& out) const { m_basis.toLocal(p, out, isWorldXY()); }
  void toGlobal(const ZaGePoint3d& p, ZaGePoint3d& out) const { m_basis.toGlobal(p, out, isWorldXY()); }
  void releaseEdges();
  void setFrameAndExtents(const ZaGeExtents3d& box, ClipPoly* parent, const ZaGeVector3d& normal);
  void setRectAndTolerances(ClipPoly* parent);
  void markSimple(bool simple) const;
  // The convexity and simplicity bits are a cache that const tests fill.
  std::uint32_t& cacheFlags() const { return const_cast<ClipPoly*>(this)->m_flags; }
  bool edgesTouch(const ClipEdgeComposition& e, const ClipEdgeComposition& f) const;
  bool anyEdgesTouch() const;
  bool closestEdgeOf(const ZaGePoint3d& p, PolygonChain*& chain, ClipPoint*& edgeStart, double* position,
                     double& best);
  bool probePoint(ZaGePoint3d& probe) const;
  int claims(const ClipPoly* other, const ZaGePoint3d* probe) const;
  template <class Reach, class Meets>
  int convexWalk(const ZaGePoint3d& c, Reach reach, Meets meets) const;
  bool isConvexAlone() const;
  int rectRejects(const ZaGeExtents3d& box) const;
  int rectRejects(const ClipOBB& box) const;
  int rectRejects(const ClipSphere& sphere) const;
  template <class Test>
  int combineContours(Test test) const;
  int preciseOBB(const ClipOBB& box) const;
  bool pvsAlongNormal(InfinitePVS& pvs) const;
  bool greinerHormannGroup(PolygonChainElem* first, PolygonChainElem* last, PolygonChainChain& output,
                           PolyClipStats& stats, bool mayFallBack);
  void ghCrossingGroup(PolygonChainChain& input, PolygonChainElem* f, PolygonChainElem* g, PolygonChainChain& output,
                       PolyClipStats& stats);
  void enhancedClipPaths(PolyClip& pc);
  void enhancedGroups(PolyClip& pc, PolygonChainChain& input, PolygonChainChain& output, PolyClipStats& stats,
                      bool& clipPaths);
  bool enhancedResult(PolyNode& node, PolygonChainElem* f, PolygonChainElem* g, PolygonChainChain& output);
  void convexPath(PolygonChainElem* p, PolygonChainChain& output, PolyClipStats& stats);
  void simplePath(PolygonChainChain& input, PolygonChainElem* p, PolygonChainChain& output, PolyClipStats& stats);
  void groupPath(PolygonChainElem* first, PolygonChainElem* last, PolygonChainChain& output, PolyClipStats& stats);

  ZaGeExtents3d m_extents;
  Plane m_rectPlanes[4];
  double m_localExtents[4] = {0.0, 0.0, 0.0, 0.0};
  ChainBuilder<ClipEdgeComposition> m_edges;
  Basis m_basis;
  ClipPoly* m_nextContour = nullptr;
  ClipPoly* m_nextSibling = nullptr;
  Tolerance m_tol3d;
  Tolerance m_tol2d;
  TolOverride m_localTolOverride;
  ChainElem<PolygonChain> m_polygonChain;  // never pooled: the scan records point back to it
  std::unique_ptr<PolyClipData> m_clipDataCache;  // the enhanced clipper's prepared clip side, once it runs
};

}  // namespace ExClip
