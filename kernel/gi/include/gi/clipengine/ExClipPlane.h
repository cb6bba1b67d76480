// The half-space clip shape: keeps what lies on the side its plane's normal
// points to, answers point, box, oriented-box, sphere and prism questions,
// finds where lines, rays and polylines cross it and cuts contours.
#pragma once

#include "gi/clipengine/ExClipShape.h"

namespace ExClip {

/// A half-space. Made by a clip space with a zero plane (everything kept)
/// and tolerance 1e-20; `setPlane` gives it its geometry and tolerance.
class ClipPlane : public ClipShapeElem {
 public:
  explicit ClipPlane(ClipContext* owner) : ClipShapeElem(owner) {}

  /// Copies the plane and recomputes the tolerance from the origin's magnitude.
  void setPlane(const Plane& plane);
  const Plane& plane() const { return m_plane; }
  double computeTol();

  bool checkPVSVisibility(InfinitePVS& pvs) const override;
  bool checkPtVisibility(const ZaGePoint3d& p) const override { return m_plane.dist(p) >= -m_tol; }
  unsigned checkPointsVisibility(unsigned n, const ZaGePoint3d* points, unsigned char* status,
                                 unsigned char mark) const override;
  int checkBBoxVisibility(const ZaGeExtents3d& box, bool precise) const override;
  int checkOBBVisibility(const ClipOBB& box, bool precise) const override;
  int checkSphereVisibility(const ClipSphere& sphere, bool precise) const override;
  bool clipLine(const ZaGePoint3d& origin, const ZaGeVector3d& dir, ClipParamChain& params,
                ClipInterval* interval) override;
  bool clipRay(const ZaGePoint3d& origin, const ZaGeVector3d& dir, ClipParamChain& params,
               ClipInterval* interval) override;
  bool clipLineSegment(unsigned n, const ZaGePoint3d* points, ClipParamChain& params,
                       ClipInterval* interval) override;
  bool clipCurve(CurveClipData* data, ClipParamChain& params, ClipInterval* interval) override;
  void clipPolygon(PolygonChainChain& input, PolygonChainChain& output, PolyClipStats& stats) override;
  /// Chains, nests and readies the collected sections in the plane.
  void calculateSectionsData() override {
    if (accumulatesSections()) m_sectionCollector.prepareSectionsData(m_plane);
  }

 private:
  int centeredVisibility(double centerDist, double reach) const;
  void clipGroup(PolygonChainElem* first, PolygonChainElem* last, PolygonChainChain& output, PolyClipStats& stats);
  void clipLone(PolygonChainChain& input, PolygonChainElem* p, PolygonChainChain& output, PolyClipStats& stats);

  Plane m_plane;
};

}  // namespace ExClip
