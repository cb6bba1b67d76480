// The polygon services of the clipping engine's scan-beam clipper that work
// on whole contours: cleaning a contour of vertices within a distance of a
// neighbour, spikes and near-collinear vertices, on x and y only.
#pragma once

#include "gi/clipengine/ExClipContext.h"

namespace ExClip {

/// The polygon clipper of a clip context. Cleaning uses the caller's
/// distance, never the clipper's tolerance, and takes its result points
/// from the context's point pool.
class PolyClip {
 public:
  explicit PolyClip(ClipContext* context) : m_context(context) {}
  virtual ~PolyClip() = default;
  PolyClip(const PolyClip&) = delete;
  PolyClip& operator=(const PolyClip&) = delete;

  ClipContext* context() const { return m_context; }

  /// Replaces out's points by the points of `in` left after cleaning; fewer
  /// than three leave out empty. out's other fields stay.
  void cleanPolygon(const PolygonChain& in, PolygonChain& out, double distance);
  /// Cleans the contour in place.
  void cleanPolygon(PolygonChain& poly, double distance) { cleanPolygon(poly, poly, distance); }
  /// Empties out and appends one cleaned contour per contour of in, in
  /// order, each with its contour's information (without the ghost mark).
  void cleanPolygons(const PolygonChainChain& in, PolygonChainChain& out, double distance);
  void cleanPolygons(PolygonChainChain& list, double distance);
  virtual void clear() {}

 private:
  ClipContext* m_context;
};

}  // namespace ExClip
