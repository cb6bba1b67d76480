// The clip shape base class of the clipping engine and the small records
// its operations take: planes, tolerance overrides, oriented boxes, spheres,
// infinite prisms and the counters of a polygon cut.
#pragma once

#include <cstdint>

#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "gi/clipengine/ExClipCurve.h"
#include "gi/clipengine/ExClipSections.h"
#include "gi/clipengine/ExClipTypes.h"

namespace ExClip {

class ClipContext;

/// A plane: points with normal · p + d not below 0 lie on the kept side.
struct Plane {
  ZaGePoint3d origin{0.0, 0.0, 0.0};
  ZaGeVector3d normal{0.0, 0.0, 0.0};
  double d = 0.0;
  double dist(const ZaGePoint3d& p) const { return normal.dotProduct(p.asVector()) + d; }
  /// Where the unbounded line o + t·dir crosses the plane; false (only
  /// `originSide` written) when the line runs parallel within `tol`.
  bool traceBidirection(const ZaGePoint3d& o, const ZaGeVector3d& dir, ZaGePoint3d* crossing, double* param,
                        bool* originSide, double tol) const;
};

/// An oriented box: the origin corner and three full edge vectors.
struct ClipOBB {
  ZaGePoint3d origin{0.0, 0.0, 0.0};
  ZaGeVector3d axis1{0.0, 0.0, 0.0}, axis2{0.0, 0.0, 0.0}, axis3{0.0, 0.0, 0.0};
  ZaGePoint3d center() const { return origin + (axis1 + axis2 + axis3) * 0.5; }
  /// Corner i: c0 the origin, c1 = c0 + axis1, c2 = c1 + axis2, c3 = c0 + axis2,
  /// and c4 to c7 the same raised by axis3.
  ZaGePoint3d corner(int i) const;
  /// The twelve edges as corner pairs: the bottom ring, the top ring, the uprights.
  static const int g_CubeEdgePairs[12][2];
};

struct ClipSphere {
  ZaGePoint3d center{0.0, 0.0, 0.0};
  double radius = 0.0;
};

/// The base of every clip shape. A shape belongs to the clip space that
/// made it and, once pushed, to its stack (which holds one count).
class ClipShape {
 public:
  enum : std::uint32_t { kActive = 0x1, kInStack = 0x2, kAccumSections = 0x4, kGenerateGhosts = 0x8 };

  /// An infinite prism and the running answer of the shapes it passed.
  struct InfinitePVS {
    ZaGePoint3d center{0.0, 0.0, 0.0};
    ZaGeVector3d direction{0.0, 0.0, 0.0}, halfU{0.0, 0.0, 0.0}, halfV{0.0, 0.0, 0.0};
    bool visible = true;
    bool hasNear = false, hasFar = false;
    double nearParam = 0.0, farParam = 0.0;
    /// The corners of the cross-section: c - U - V, c - U + V, c + U + V, c + U - V.
    void getPoints(ZaGePoint3d out[4]) const;
  };

  /// Polygons kept whole, dropped whole and cut.
  struct PolyClipStats {
    std::int32_t inside = 0, outside = 0, clipped = 0;
  };

  explicit ClipShape(ClipContext* owner) : m_owner(owner) {}
  virtual ~ClipShape() = default;
  ClipShape(const ClipShape&) = delete;
  ClipShape& operator=(const ClipShape&) = delete;

  /// Stores the override; a shape recomputes its tolerance where its own
  /// set-up says.
  virtual void setClipTolOverride(const TolOverride& tol, const TolOverride* secondary);
  virtual bool checkPVSVisibility(InfinitePVS& pvs) const = 0;
  virtual void calculateSectionsData() {}
  virtual bool checkPtVisibility(const ZaGePoint3d& p) const = 0;
  /// Marks with `mark` each rejected point whose status is neither 0 nor
  /// `mark`; returns the bits 1 << status over all points.
  virtual unsigned checkPointsVisibility(unsigned n, const ZaGePoint3d* points, unsigned char* status,
                                         unsigned char mark) const = 0;
  /// 1 inside, 0 outside, -1 crossing.
  virtual int checkBBoxVisibility(const ZaGeExtents3d& box, bool precise) const = 0;
  virtual int checkOBBVisibility(const ClipOBB& box, bool precise) const = 0;
  virtual int checkSphereVisibility(const ClipSphere& sphere, bool precise) const = 0;
  /// Add to the empty chain the boundary crossings inside `interval`, each
  /// marked entering or leaving, ascending; answer whether the start of the
  /// range lies on the kept side.
  virtual bool clipLine(const ZaGePoint3d& origin, const ZaGeVector3d& dir, ClipParamChain& params,
                        ClipInterval* interval) = 0;
  virtual bool clipRay(const ZaGePoint3d& origin, const ZaGeVector3d& dir, ClipParamChain& params,
                       ClipInterval* interval) = 0;
  virtual bool clipLineSegment(unsigned n, const ZaGePoint3d* points, ClipParamChain& params,
                               ClipInterval* interval) = 0;
  /// The same for a curve; a shape that cannot cut curves keeps them.
  virtual bool clipCurve(CurveClipData*, ClipParamChain&, ClipInterval*) { return true; }
  /// Moves or cuts the contours of `input` into `output`, counting in `stats`;
  /// what stays in `input` belongs to the caller.
  virtual void clipPolygon(PolygonChainChain& input, PolygonChainChain& output, PolyClipStats& stats) = 0;

  ClipContext* owner() const { return m_owner; }
  double tol() const { return m_tol; }
  const TolOverride& tolOverride() const { return m_tolOverride; }
  std::uint32_t flags() const { return m_flags; }
  void setFlags(std::uint32_t flags) { m_flags = flags; }
  bool isActive() const { return (m_flags & kActive) != 0; }
  bool isInStack() const { return (m_flags & kInStack) != 0; }
  bool generatesGhosts() const { return (m_flags & kGenerateGhosts) != 0; }
  bool accumulatesSections() const { return (m_flags & kAccumSections) != 0; }
  /// Stores max(n + 1, 2): the first shape of a stack gets 2.
  void setClippingIndex(unsigned n) { m_sectionCollector.setClippingIndex(std::int32_t(n + 1 < 2 ? 2 : n + 1)); }
  std::int32_t clippingIndex() const { return m_sectionCollector.clippingIndex(); }
  /// Switches accumulation; the section tolerance becomes `tol`, or 1e-10
  /// with mode 0 without one.
  void setAccumSections(bool on, const TolOverride* tol);
  const TolOverride& sectionTol() const { return m_sectionTol; }
  /// While accumulating: hands the contours that survived this shape to its collector.
  void collectClipSectionData(PolygonChainChain& list) {
    if (accumulatesSections()) m_sectionCollector.collectClipSectionData(list);
  }
  /// Resets the collector (fully with `full`), accumulating or not.
  void releaseSectionsData(bool full) { m_sectionCollector.reset(full); }
  void getClosedSectionsData(PolygonChainChain& out) {
    if (accumulatesSections()) m_sectionCollector.getClosedSectionsData(out, m_owner);
  }
  void getOpenedSectionsData(ChainLinker<OpenPolygonalChain>& out) {
    if (accumulatesSections()) m_sectionCollector.getOpenedSectionsData(out, m_owner);
  }
  ClipSectionCollector& sectionCollector() { return m_sectionCollector; }

 protected:
  ClipContext* m_owner;
  double m_tol = 1e-20;
  TolOverride m_tolOverride;
  TolOverride m_sectionTol;
  std::uint32_t m_flags = kActive;
  ClipSectionCollector m_sectionCollector;
};

/// A shape as an element of a clip space's stack; shapes are never pooled.
using ClipShapeElem = ChainElem<ClipShape>;

}  // namespace ExClip
