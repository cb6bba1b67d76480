// The staged clipper's text and shapes: a primitive that crosses a
// boundary is broken down into glyph geometry, whose pieces are cut and
// held until the whole primitive's fate is known.
#include "clip/GiClipPieceRecorder.h"
#include "gi/clip/GiOrthoClipperExImpl.h"

namespace clipextext_detail {
/// Runs a function when the scope ends, also by an exception.
class ScopeExit {
 public:
  // The function must be set and must not throw: destructors are noexcept by default, so an
  // exception from m_f would end the program.
  explicit ScopeExit(std::function<void()> f) : m_f(std::move(f)) {}
  ~ScopeExit() { m_f(); }
  // A copy would run the function a second time.
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  std::function<void()> m_f;
};
}  // namespace clipextext_detail

// Sends the primitive's pieces through this clipper again with a recorder as destination, gathers
// their status bits in m_flags, and then picks one outcome: play the cut pieces, replay the
// original call, or hand the call to ghostWhole.
void ZaGiOrthoClipperExImpl::clipThroughSimplifier(const Replay& replay, bool skipPieceExtents, bool textWhole,
                                                   const std::function<void()>& tessellate) {
  // A breakdown inside another one records on its own.
  std::shared_ptr<ZaGiClipPieceRecorder> nested;
  ZaGiClipPieceRecorder* recorder = nullptr;
  if (m_pRecorder) {
    nested = std::make_shared<ZaGiClipPieceRecorder>();
    recorder = nested.get();
  } else {
    // The recorder for outermost breakdowns is made once and reused, so pieces left by an earlier
    // primitive must be cleared first.
    if (!m_pPieceRecorder) m_pPieceRecorder = std::make_shared<ZaGiClipPieceRecorder>();
    recorder = m_pPieceRecorder.get();
    recorder->clear();
  }
  recorder->attach(m_pDrawCtx, m_pTraits);
  constexpr std::uint32_t kStatus = kStatusInside | kStatusOutside | kStatusCrossing;
  std::uint32_t pieces = 0;
  {
    const std::uint32_t savedFlags = m_flags;
    ZaGiClipPieceRecorder* const savedRecorder = m_pRecorder;
    ZaGiConveyorGeometry* const savedDest = m_pDestGeom;
    const ZaGeExtents3d savedBox = m_lastBox;
    const bool savedBoxValid = m_lastBoxValid;
    clipextext_detail::ScopeExit restore([&] {
      // Only the status bits and kSkipExtents go back to their saved values; any other flag
      // changed during the breakdown keeps its new value.
      m_flags = (m_flags & ~(kStatus | kSkipExtents)) | (savedFlags & (kStatus | kSkipExtents));
      m_pRecorder = savedRecorder;
      // Putting the destination back also matters on an exception, since a nested recorder dies
      // with this call and m_pDestGeom would dangle.
      m_pDestGeom = savedDest;
      m_lastBox = savedBox;
      m_lastBoxValid = savedBoxValid;
    });
    m_pRecorder = recorder;
    m_pDestGeom = recorder;
    // Cleared so that the bits read afterwards come from this primitive's pieces alone.
    m_flags &= ~kStatus;
    if (skipPieceExtents) m_flags |= kSkipExtents;
    tessellate();
    // Read before the scope closes, because restore then overwrites these bits.
    pieces = m_flags & kStatus;
  }
  // Pieces on both sides make the primitive crossing even if no single piece crosses: one glyph
  // inside and the next outside gives kStatusInside | kStatusOutside.
  const bool crossing = (pieces & kStatusCrossing) || ((pieces & kStatusInside) && (pieces & kStatusOutside));
  // Text that must stay whole is treated as inside once part of it is visible, so the original
  // call is replayed uncut.
  if (textWhole && crossing) pieces = kStatusInside;
  if (crossing && !textWhole) {
    m_flags |= kStatusCrossing;
    // m_pDestGeom is the saved destination again here; for a nested breakdown that is the one the
    // outer breakdown set, so the pieces join the outer primitive's.
    if (!recorder->isEmpty()) recorder->play(*m_pDestGeom);
  } else if (pieces & kStatusInside) {
    m_flags |= kStatusInside;
    replay(*m_pDestGeom);
  } else {
    // Also reached when the breakdown set no status bit, as when it yields no pieces.
    m_flags |= kStatusOutside;
    ghostWhole(replay);
  }
}

void ZaGiOrthoClipperExImpl::textProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                      const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length, bool raw,
                                      const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  auto replay = [&](ZaGiConveyorGeometry& g) {
    g.textProc(position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion);
  };
  if (!mustClip(replay)) return;
  // Without a context there are no glyphs to cut: the text goes on whole.
  if (!m_pDrawCtx) return passWhole(true, replay);
  clipThroughSimplifier(replay, false, (m_flags & kTextsNoClip) != 0, [&] {
    ZaGiGeometrySimplifier::textProc(position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion);
  });
}

void ZaGiOrthoClipperExImpl::textProc2(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                       const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length,
                                       bool raw, const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion,
                                       const ZaGeExtents3d* extentsBox) {
  auto replay = [&](ZaGiConveyorGeometry& g) {
    g.textProc2(position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion, extentsBox);
  };
  if (!mustClip(replay)) return;
  if (!m_pDrawCtx) return passWhole(true, replay);
  clipThroughSimplifier(replay, false, (m_flags & kTextsNoClip) != 0, [&] {
    ZaGiGeometrySimplifier::textProc2(position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion,
                                      extentsBox);
  });
}

void ZaGiOrthoClipperExImpl::shapeProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                       const ZaGeVector3d& upVector, std::int32_t shapeNumber,
                                       const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  auto replay = [&](ZaGiConveyorGeometry& g) {
    g.shapeProc(position, direction, upVector, shapeNumber, pTextStyle, pExtrusion);
  };
  if (!mustClip(replay, false)) return;
  if (!m_pDrawCtx) return passWhole(true, replay);
  // Unlike text, the pieces run with kSkipExtents set, and kTextsNoClip is not consulted, so a
  // crossing shape is cut even with that flag on.
  clipThroughSimplifier(replay, true, false, [&] {
    ZaGiGeometrySimplifier::shapeProc(position, direction, upVector, shapeNumber, pTextStyle, pExtrusion);
  });
}

// Hatch edges and point clouds: measured and classified like any primitive;
// one that crosses a boundary goes on whole, since nothing here breaks it
// down into pieces that could be cut.
void ZaGiOrthoClipperExImpl::edgeProc(const ZaArray<ZaGeCurve2d*>& edges, const ZaGeMatrix3d* pXform) {
  auto replay = [&](ZaGiConveyorGeometry& g) { g.edgeProc(edges, pXform); };
  if (mustClip(replay)) passWhole(true, replay);
}

void ZaGiOrthoClipperExImpl::pointCloudProc(const ZaGiPointCloud& pointCloud, const ZaGiPointCloudFilter* pFilter) {
  auto replay = [&](ZaGiConveyorGeometry& g) { g.pointCloudProc(pointCloud, pFilter); };
  if (mustClip(replay)) passWhole(true, replay);
}
