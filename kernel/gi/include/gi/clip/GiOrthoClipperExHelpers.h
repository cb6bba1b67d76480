// The small objects with which the orthogonal clipper's primitive handlers
// decide, primitive by primitive, whether a call goes on unchanged, is
// dropped, goes to the ghost output or is cut by the clip engine, and with
// which they route the result: the node state they share, the replay
// adapters, the primitive and tessellation scopes, the interval iterator,
// the reading back of clip stages and the planes of a 2D boundary.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gi/clip/GiOrthoClipper.h"
#include "gi/clip/GiShmDataStorage.h"
#include "gi/clipengine/ExClipSpace.h"
#include "gi/conveyor/GiEmptyGeometry.h"
#include "runtime/base/ZaArray.h"
#include "runtime/gi/GiConveyorGeometry.h"
#include "geometry/basics/ZaGePoint2d.h"

class ZaGiClipPieceRecorder;
class ZaGiConveyorContext;
class ZaGiExtAccum;
class ZaGiSubEntityTraits;
class ZaGeEllipArc3d;
class ZaGeNurbCurve3d;

/// What the clip helpers read and write of the orthogonal clipper node that
/// embeds them: its status and option words, its outputs, its extents
/// accumulator, its clip space and the buffers shared by shell generators.
struct ZaGiClipExNode {
  enum Status : std::uint32_t {
    kClipping = 0x1,
    kAllClipped = 0x2,
    kAnalyticCurves = 0x4,
    kDropped = 0x40,
    kDrawn = 0x80,
    kCut = 0x100,
    kSkipExtents = 0x400,
    kTextsWhole = 0x2000,
    kSectionsByFillMode = 0x4000,
  };
  enum Options : std::uint32_t { kOptFillMode = 0x4, kOptGhosts = 0x8 };

  ZaGiClipExNode();
  ~ZaGiClipExNode();
  ZaGiClipExNode(const ZaGiClipExNode&) = delete;
  ZaGiClipExNode& operator=(const ZaGiClipExNode&) = delete;

  std::uint32_t status = 0;
  std::uint32_t options = 0;
  ZaGiConveyorGeometry* output = &ZaGiEmptyGeometry::kVoid;
  /// Set while a recorder captures the node's output.
  ZaGiConveyorGeometry* redirect = nullptr;
  ZaGiConveyorGeometry* ghostOutput = &ZaGiEmptyGeometry::kVoid;
  /// An input that only accumulates extents (its accumulator's geometry).
  ZaGiExtAccum* extAccum = nullptr;
  ZaGiConveyorContext* context = nullptr;
  ZaGiSubEntityTraits* traits = nullptr;
  /// Reused by the outermost tessellation scope.
  std::unique_ptr<ZaGiClipPieceRecorder> recorder;
  ExClip::ClipSpace clipSpace;
  /// The vertex map of shell generators, reused across primitives.
  std::vector<std::int64_t> vertexMapBuffer;
  /// One shell per output set: 0 visible, 1 ghost.
  ZaGiShmDataStorage shellStorage[2];

  /// The redirect geometry when set, else the output geometry.
  ZaGiConveyorGeometry& destination() const { return redirect ? *redirect : *output; }
  ZaGiConveyorGeometry* extentsGeometry() const;
  bool ghostsOn() const { return (options & kOptGhosts) != 0; }
  void setStatus(std::uint32_t bits, bool on) { status = on ? (status | bits) : (status & ~bits); }
};

/// A replayable copy of one geometry call.
class ClipExFuncAdapt {
 public:
  virtual ~ClipExFuncAdapt() = default;
  virtual void passGeom(ZaGiConveyorGeometry& dest) = 0;
};

/// Replays a NURBS curve; into the extents geometry it sends the control
/// polygon instead, whose box bounds the curve's.
class ClipExNurbsProcFuncAdapt : public ClipExFuncAdapt {
 public:
  ClipExNurbsProcFuncAdapt(const ZaGeNurbCurve3d& curve, ZaGiConveyorGeometry* extentsGeometry)
      : m_curve(curve), m_pExtents(extentsGeometry) {}
  void passGeom(ZaGiConveyorGeometry& dest) override;

 private:
  const ZaGeNurbCurve3d& m_curve;
  ZaGiConveyorGeometry* m_pExtents;
};

/// Binds a handler call to the node: whether it needs clipping at all, the
/// extents pre-test and the passing of an uncut call.
class ClipExPrimitive {
 public:
  ClipExPrimitive(ZaGiClipExNode& node, ClipExFuncAdapt& adapt) : m_node(node), m_adapt(adapt) {}

  /// False when clipping is off (the call replayed) or everything is clipped
  /// away (dropped).
  bool needClip();
  /// False when the call's box decides it whole (replayed, ghost or dropped).
  bool checkExtents(bool precise, bool considerSections);
  /// Acts on a clip-space box answer: true only for a crossing box.
  bool wrapCheckExtents(int result);
  /// An uncut call: to the destination when visible, else to the ghost
  /// output when a ghost, else dropped.
  void passGeometry(bool visible, bool ghost);

  ZaGiClipExNode& node() const { return m_node; }
  ClipExFuncAdapt& adapt() const { return m_adapt; }

 private:
  ZaGiClipExNode& m_node;
  ClipExFuncAdapt& m_adapt;
};

/// A scope around the tessellation of a primitive the engine does not clip
/// analytically: the pieces go to a recorder; when the scope closes, the
/// pieces, the untouched call or nothing go on. Exception safe.
class ClipExThroughSimplifier {
 public:
  /// Throws std::bad_alloc when a nested recorder cannot be made.
  ClipExThroughSimplifier(ZaGiClipExNode& node, ClipExPrimitive& primitive, bool forceClip);
  virtual ~ClipExThroughSimplifier();
  ClipExThroughSimplifier(const ClipExThroughSimplifier&) = delete;
  ClipExThroughSimplifier& operator=(const ClipExThroughSimplifier&) = delete;

 protected:
  enum class Outcome { kGone, kVisible, kGhost, kPartial };
  /// What the pieces left in the node's status bits.
  Outcome outcome() const;
  /// Gives the node back its redirect, context, traits and status bits.
  void restore();
  /// Restores the node and sends on what the outcome asks for.
  void finish();

  ZaGiClipExNode& m_node;
  ClipExPrimitive& m_primitive;
  ZaGiClipPieceRecorder* m_recorder = nullptr;
  std::unique_ptr<ZaGiClipPieceRecorder> m_nested;
  ZaGiConveyorGeometry* m_savedRedirect = nullptr;
  ZaGiConveyorContext* m_savedContext = nullptr;
  ZaGiSubEntityTraits* m_savedTraits = nullptr;
  bool m_saved40 = false, m_saved80 = false, m_saved100 = false, m_saved400 = false;
  int m_uncaught = 0;
};

/// The same for text: with the node's "draw crossing text whole" switch, a
/// text that would be cut goes on whole instead.
class ClipTextThroughSimplifier : public ClipExThroughSimplifier {
 public:
  ClipTextThroughSimplifier(ZaGiClipExNode& node, ClipExPrimitive& primitive, bool forceClip)
      : ClipExThroughSimplifier(node, primitive, forceClip),
        m_drawWhole((node.status & ZaGiClipExNode::kTextsWhole) != 0) {}
  ~ClipTextThroughSimplifier() override;

 private:
  bool m_drawWhole;
};

/// Hands a clip result to the output loop: the visible intervals first,
/// then, after `next`, the ghost intervals. Removes both chains' intervals
/// when it goes.
template <class Chain>
struct ClipExChainIterator {
  Chain current;
  Chain ghosts;
  std::uint8_t flags = 0;

  ClipExChainIterator() = default;
  ClipExChainIterator(const ClipExChainIterator&) = delete;
  ClipExChainIterator& operator=(const ClipExChainIterator&) = delete;
  ~ClipExChainIterator() {
    current.removeAll();
    ghosts.removeAll();
  }
  bool showingGhosts() const { return (flags & 1) != 0; }
  /// Moves to the ghost intervals; false when there are none.
  bool next() {
    if (ghosts.isEmpty()) return false;
    current.removeAll();
    current.splice(ghosts);
    ghosts.first = ghosts.last = nullptr;
    flags |= 1;
    return true;
  }
};

/// Whether an elliptical arc can be clipped analytically: only a plain arc
/// (a closed chord arc counts as one) whose given end points, if any, are
/// its own.
bool checkXformCompensation(const ZaGeEllipArc3d& arc, const ZaGePoint3d* ends, ZaGiArcType type, double tol);

namespace ExClip {
/// A link of a clip stage to one of its shapes.
struct ClipShapeLink {
  ClipShape* shape = nullptr;
  ClipShapeLink* next = nullptr;
};

/// One pushed clip stage: its plane shapes, its polygon shape (may be
/// null) and whether its first planes are the front and back planes.
struct ClipStage {
  enum : std::uint8_t { kFrontPlane = 0x1, kBackPlane = 0x2 };
  ClipShapeLink* planes = nullptr;
  ClipShapeLink* poly = nullptr;
  std::uint8_t flags = 0;
};
}  // namespace ExClip

/// Reads a clip stage back into contours and planes.
class ClipStageExtractor {
 public:
  explicit ClipStageExtractor(const ExClip::ClipStage& stage) : m_stage(stage) {}
  /// The edge count of each contour of the polygon shape and their start
  /// points in XY; both empty without a polygon shape.
  void getContours(std::vector<std::int32_t>& counts, std::vector<ZaGePoint2d>& points) const;
  void getPlanes(std::vector<ZaGiOrthoClipperEx::ClipPlane>& planes) const;

 private:
  const ExClip::ClipStage& m_stage;
};

/// The front and back planes of a 2D boundary with Z limits.
struct Make2dClippingPlanes {
  ZaGiOrthoClipperEx::ClipPlane planes[2];
  std::uint32_t count = 0;

  Make2dClippingPlanes(bool front, double frontDist, bool back, double backDist, const ZaGePoint2d* base,
                       const ZaGeVector3d& normal);
};
