// The values that flow through the clipping engine: vertices with their
// attributes, parameters on primitives and the intervals between them, and
// closed and open contours with their lazily computed, cached properties.
#pragma once

#include <cstdint>
#include <utility>

#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "gi/clipengine/ExClipChain.h"

namespace ExClip {

struct ClipPoint;
struct PolygonChain;
template <class P>
struct GhostPolyDataImpl;

/// A tolerance override: mode 1 replaces the computed tolerance by `value`,
/// 2 multiplies it, 3 adds to it; any other mode leaves it.
struct TolOverride {
  double value = 1e-10;
  std::int32_t mode = 0;
  /// The tolerance `computed` as this override changes it.
  double apply(double computed) const;
};

/// Per-vertex attributes carried through clipping. Two vertices lie on a
/// common source edge when one of the first's edge indices equals one of
/// the second's.
struct VertexData {
  enum : std::uint32_t { kNormal = 0x10, kColor = 0x20, kMapping = 0x40 };
  std::int32_t vertexIndex = -1;
  std::int32_t edgeIndex1 = -1;
  std::int32_t edgeIndex2 = -1;
  std::uint32_t flags = 0;
  float color[4] = {0.0f, 0.0f, 0.0f, 255.0f};
  ZaGeVector3d normal{0.0, 0.0, 0.0};
  ZaGePoint3d mappingCoords{0.0, 0.0, 0.0};
  void* extraPtr = nullptr;
  double extraValue = 0.0;

  void chainReset() { vertexIndex = edgeIndex1 = edgeIndex2 = -1; flags = 0; }
};

/// The scan record the polygon cutters hang on points: where the point lies
/// along a cut line and which crossing it pairs with. Its pointers do not count.
///
/// The ghost booleans use it as the link between a vertex of the other
/// operand (`point`) and one of the base operand (`partner`), with the ghost
/// records holding them.
struct PolyScanData {
  enum : std::uint32_t {
    kCrossing = 0x4, kKept = 0x10, kKeySet = 0x40,
    kLinkSplit = 0x4, kLinkBuilt = 0x8, kLinkVisited = 0x20
  };
  std::int32_t index = -1;
  std::uint32_t flags = 0;
  double key = 0.0;
  ChainElem<ClipPoint>* point = nullptr;
  ChainElem<ClipPoint>* partner = nullptr;
  ChainElem<PolygonChain>* chain = nullptr;
  void* edge = nullptr;
  ChainElem<GhostPolyDataImpl<PolygonChain>>* otherRecord = nullptr;
  ChainElem<GhostPolyDataImpl<PolygonChain>>* baseRecord = nullptr;

  std::pair<std::int32_t, double> chainKey() const { return {0, key}; }
  void chainReset() {
    index = -1;
    flags = 0;
    point = partner = nullptr;
    chain = nullptr;
    edge = nullptr;
    otherRecord = baseRecord = nullptr;
  }
};

/// A vertex: its position, its attributes and scan record (both counted, null
/// when absent). Copying copies the position and the two counted references.
struct ClipPoint {
  ZaGePoint3d point{0.0, 0.0, 0.0};
  TPtr<VertexData> vertexData;
  TPtr<PolyScanData> scanData;

  void chainReset() { vertexData = nullptr; scanData = nullptr; }
};

/// A position on a primitive: a multiple of a line's direction, the fraction
/// of polyline segment `segment`, or a curve parameter. Ordered by (segment,
/// param), compared exactly. `entering` marks where the primitive walked in
/// increasing order enters the visible region.
struct ClipParam {
  double param = 0.0;
  std::int32_t segment = 0;
  bool entering = true;

  std::pair<std::int32_t, double> chainKey() const { return {segment, param}; }
  bool operator<(const ClipParam& o) const { return chainKey() < o.chainKey(); }
  bool operator==(const ClipParam& o) const { return segment == o.segment && param == o.param; }
};

using ClipParamElem = ChainElem<ClipParam>;
using ClipPointElem = ChainElem<ClipPoint>;

/// The sorted chain of parameters of one primitive.
using ClipParamChain = ChainSorter<ClipParam>;
/// The chain of scan records along a cut line, in ascending key order.
using PolyScanDataChain = ChainSorter<PolyScanData>;

/// A piece between two parameters, bounds included; a null bound is unbounded.
struct ClipInterval {
  TPtr<ClipParam> from;
  TPtr<ClipParam> to;

  void setParamFrom(ClipParamElem* p) { from = p; }
  void setParamTo(ClipParamElem* p) { to = p; }
  /// -1 before the interval, 1 after it, 0 inside (bounds included).
  int intersects(const ClipParam& p) const;
  void chainReset() { from = nullptr; to = nullptr; }
};

using ClipIntervalElem = ChainElem<ClipInterval>;
using ClipIntervalChain = ChainLinker<ClipInterval>;

/// A closed contour (the last point connects back to the first) with cached
/// properties: the compute functions fill a property and set its flag;
/// callers test the flag first.
struct PolygonChain : public ChainLinker<ClipPoint> {
  enum : std::uint32_t {
    kFurtherContour = 0x1, kConvexityChecked = 0x2, kConvex = 0x4, kSimplicityChecked = 0x8, kSimple = 0x10,
    kNormalValid = 0x20, kExtentsValid = 0x40, kOrderComputed = 0x80, kNegativeOrder = 0x100, kReversed = 0x200,
    kGhostMarked = 0x400, kCentroidValid = 0x800, kAreaValid = 0x1000
  };
  std::int32_t id = -1;
  mutable std::uint32_t flags = 0;
  mutable ZaGeVector3d normal{0.0, 0.0, 0.0};
  mutable ZaGeExtents3d extents;
  mutable ZaGePoint3d centroid{0.0, 0.0, 0.0};
  mutable double area = 0.0;
  TPtr<GhostPolyDataImpl<PolygonChain>> ghostData;

  PolygonChain() = default;
  PolygonChain(const PolygonChain&) = delete;
  PolygonChain& operator=(const PolygonChain&) = delete;
  ~PolygonChain();

  void checkConvexity() const;
  void checkSimplicity() const;
  void computeNormal() const;
  void computeExtents() const;
  /// The signed measure of the orientation against `reference`, or against
  /// the dominant axis of the normal when none is given.
  double computeOrder(const ZaGeVector3d* reference = nullptr) const;
  void computeCentroid() const;
  void computeArea() const;
  /// Copies the identifier, the flags without `mask`, the cached properties
  /// and the ghost data of `source`; the points stay.
  void setInfo(const PolygonChain& source, std::uint32_t mask);
  /// The same from a ghost record, whose ghost data becomes the record itself.
  void setInfo(ExClip::ChainElem<GhostPolyDataImpl<PolygonChain>>* record, std::uint32_t mask);
  void reverse();
  /// Removes every point and resets the identifier, flags and ghost data.
  void deref();
  void chainReset() { deref(); }
};

using PolygonChainElem = ChainElem<PolygonChain>;
using PolygonChainChain = ChainLinker<PolygonChain>;

/// A ghost record: a polygon (the snapshot of an input polygon, or a piece
/// of what clip shapes cut away from it) with the counters of the ghost
/// generator. `polygonIndex` groups every record that descends from one
/// input polygon; `generation` counts the passes that reused the record.
template <class P>
struct GhostPolyDataImpl : public P {
  std::int32_t polygonIndex = 0;
  std::int32_t generation = 0;
  std::int32_t inputCount = 0;
  std::int32_t outputEntrances = 0;

  void chainReset() {
    P::chainReset();
    polygonIndex = generation = inputCount = outputEntrances = 0;
  }
};

/// Where the edge ring of a subject polygon crosses a clip contour: the
/// subject segment and position, the clip edge (its start point on the
/// contour's prepared chain) and position, and whether the subject walks
/// into the clip region there. Its pointers do not count.
struct GHIntersection {
  ChainElem<PolygonChain>* subjectChain = nullptr;
  ChainElem<ClipPoint>* subjectPoint = nullptr;
  double subjectParam = 0.0;
  ChainElem<PolygonChain>* clipChain = nullptr;
  ChainElem<ClipPoint>* clipPoint = nullptr;
  double clipParam = 0.0;
  std::int32_t segment = 0;
  bool entering = false;

  std::pair<std::int32_t, double> chainKey() const { return {segment, subjectParam}; }
};

using GHIntersectionElem = ChainElem<GHIntersection>;
using GHIntersectionChain = ChainSorter<GHIntersection>;

using GhostRecord = GhostPolyDataImpl<PolygonChain>;
using GhostRecordElem = ChainElem<GhostRecord>;
using GhostRecordChain = ChainLinker<GhostRecord>;

/// An open polyline (section outlines) with the intervals attached to it.
struct OpenPolygonalChain : public ChainLinker<ClipPoint> {
  enum : std::uint32_t { kExtentsValid = 0x1 };
  std::int32_t id = -1;
  mutable std::uint32_t flags = 0;
  mutable ZaGeExtents3d extents;
  ClipIntervalChain intervals;

  OpenPolygonalChain() = default;
  OpenPolygonalChain(const OpenPolygonalChain&) = delete;
  OpenPolygonalChain& operator=(const OpenPolygonalChain&) = delete;
  ~OpenPolygonalChain() { chainReset(); }

  void computeExtents() const;
  void chainReset() {
    intervals.removeAll();
    removeAll();
    id = -1;
    flags = 0;
  }
};

using OpenPolygonalChainElem = ChainElem<OpenPolygonalChain>;

}  // namespace ExClip
