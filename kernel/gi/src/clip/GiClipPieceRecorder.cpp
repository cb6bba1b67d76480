// Pieces of a broken-down primitive, held for the clipper's decision.
#include "clip/GiClipPieceRecorder.h"

#include <memory>
#include <optional>

#include "gi/conveyor/GiConveyorContext.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace gicliprecorder_detail {
// The length of the copy becomes the count on replay, so the two cannot disagree: a count of 5
// with a null list gives an empty vector and replays as 0 points.
std::vector<ZaGePoint3d> copyPoints(std::int32_t n, const ZaGePoint3d* points) {
  if (n <= 0 || !points) return {};
  return std::vector<ZaGePoint3d>(points, points + n);
}
// An absent vector stays absent: null becomes an empty optional here, and `ptr` turns it back into
// null on replay, so the receiver can still tell "not given" from a given vector.
std::optional<ZaGeVector3d> copyVector(const ZaGeVector3d* v) {
  return v ? std::optional<ZaGeVector3d>(*v) : std::nullopt;
}
// The address points into the optional itself, so it holds only while that optional lives. In the
// replays it is the one captured in the closure, which `clear` destroys.
const ZaGeVector3d* ptr(const std::optional<ZaGeVector3d>& v) { return v ? &*v : nullptr; }
}  // namespace gicliprecorder_detail

// The fill type is read now because the traits may have changed by the time of `play`. Without
// traits 0 is stored, and `play` ignores it as long as none are attached.
void ZaGiClipPieceRecorder::add(std::function<void(ZaGiConveyorGeometry&)> replay) {
  m_calls.push_back({m_pTraits ? std::int32_t(m_pTraits->fillType()) : 0, std::move(replay)});
}

// The calls stay recorded, so they can be played again until `clear`. `dest` must not be this
// recorder: each replay would append to `m_calls` while the loop walks it.
void ZaGiClipPieceRecorder::play(ZaGiConveyorGeometry& dest) const {
  const std::int32_t current = m_pTraits ? std::int32_t(m_pTraits->fillType()) : 0;
  std::int32_t now = current;
  // `now` follows what the traits hold, so a run of equal fill types sets them once. With 1
  // current and calls of 1, 2, 2, 1, the traits change before the second and the fourth call, and
  // the final restore does nothing. The context is told after the change, so that it finds the new
  // value.
  const auto setFill = [&](std::int32_t fill) {
    if (!m_pTraits || fill == now) return;
    m_pTraits->setFillType(ZaGiFillType(fill));
    if (m_pCtx) m_pCtx->onTraitsModified();
    now = fill;
  };
  for (const Call& call : m_calls) {
    setFill(call.fillType);
    call.replay(dest);
  }
  // Needed when the last call had another fill type; otherwise the primitives that follow would
  // inherit it.
  setFill(current);
}

void ZaGiClipPieceRecorder::polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                         const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion,
                                         std::int64_t marker) {
  using namespace gicliprecorder_detail;
  add([pts = copyPoints(numPoints, vertexList), n = copyVector(pNormal), e = copyVector(pExtrusion),
       marker](ZaGiConveyorGeometry& g) { g.polylineProc(std::int32_t(pts.size()), pts.data(), ptr(n), ptr(e), marker); });
}

void ZaGiClipPieceRecorder::polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                        const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion) {
  using namespace gicliprecorder_detail;
  add([pts = copyPoints(numPoints, vertexList), n = copyVector(pNormal),
       e = copyVector(pExtrusion)](ZaGiConveyorGeometry& g) {
    g.polygonProc(std::int32_t(pts.size()), pts.data(), ptr(n), ptr(e));
  });
}

// Pieces of text and shapes carry no edge, face or vertex data: only the
// shell's outline and faces are kept.
void ZaGiClipPieceRecorder::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                      std::int32_t faceListSize, const std::int32_t* faceList, const ZaGiEdgeData*,
                                      const ZaGiFaceData*, const ZaGiVertexData*) {
  using namespace gicliprecorder_detail;
  // A null list or a size of zero or less leaves this empty, and the replay then passes a face
  // list size of 0.
  std::vector<std::int32_t> faces;
  if (faceListSize > 0 && faceList) faces.assign(faceList, faceList + faceListSize);
  add([pts = copyPoints(numVertices, vertexList), faces = std::move(faces)](ZaGiConveyorGeometry& g) {
    g.shellProc(std::int32_t(pts.size()), pts.data(), std::int32_t(faces.size()), faces.data(), nullptr, nullptr,
                nullptr);
  });
}

void ZaGiClipPieceRecorder::circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                       const ZaGeVector3d* pExtrusion) {
  using namespace gicliprecorder_detail;
  // `center` and `normal` are references, but a capture by value copies the objects they refer to,
  // so the caller's may go away before the replay.
  add([center, radius, normal, e = copyVector(pExtrusion)](ZaGiConveyorGeometry& g) {
    g.circleProc(center, radius, normal, ptr(e));
  });
}

void ZaGiClipPieceRecorder::circleProc(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c,
                                       const ZaGeVector3d* pExtrusion) {
  using namespace gicliprecorder_detail;
  add([a, b, c, e = copyVector(pExtrusion)](ZaGiConveyorGeometry& g) { g.circleProc(a, b, c, ptr(e)); });
}

void ZaGiClipPieceRecorder::circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                            const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                                            const ZaGeVector3d* pExtrusion) {
  using namespace gicliprecorder_detail;
  // `[=]` captures just what the body uses. `pExtrusion` is not among it, so the closure holds the
  // copy `e` and no pointer of the caller's.
  add([=, e = copyVector(pExtrusion)](ZaGiConveyorGeometry& g) {
    g.circularArcProc(center, radius, normal, startVector, sweepAngle, arcType, ptr(e));
  });
}

void ZaGiClipPieceRecorder::circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point,
                                            const ZaGePoint3d& end, ZaGiArcType arcType,
                                            const ZaGeVector3d* pExtrusion) {
  using namespace gicliprecorder_detail;
  add([=, e = copyVector(pExtrusion)](ZaGiConveyorGeometry& g) {
    g.circularArcProc(start, point, end, arcType, ptr(e));
  });
}

void ZaGiClipPieceRecorder::ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides,
                                         ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  using namespace gicliprecorder_detail;
  // The closure holds the arc through a shared pointer, so copying the `std::function` shares this
  // one arc instead of duplicating it.
  auto arc = std::make_shared<ZaGeEllipArc3d>(ellipArc);
  // `endPointOverrides` is either null or the start of two points, since two are read whenever it
  // is set. An empty vector stands for null on replay.
  std::vector<ZaGePoint3d> ends = copyPoints(endPointOverrides ? 2 : 0, endPointOverrides);
  add([arc, ends = std::move(ends), arcType, e = copyVector(pExtrusion)](ZaGiConveyorGeometry& g) {
    g.ellipArcProc(*arc, ends.empty() ? nullptr : ends.data(), arcType, ptr(e));
  });
}

void ZaGiClipPieceRecorder::nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) {
  // Held by shared pointer as in `ellipArcProc`: copies of the closure share one curve, which
  // lives until the last of them is gone.
  auto curve = std::make_shared<ZaGeNurbCurve3d>(nurbsCurve);
  add([curve](ZaGiConveyorGeometry& g) { g.nurbsProc(*curve); });
}
