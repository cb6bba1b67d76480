// The clip space's clipping of lines, rays, polylines and contours: each
// active shape in stack order cuts the intervals (or contours) the shapes
// before it kept; ghost-generating shapes hand what they cut away to the
// ghost chain.
#include "gi/clipengine/ExClipSpace.h"

#include <vector>

#include "gi/clipengine/ExClipGhost.h"

namespace ExClip {

namespace {

// Holds references, so it must not outlive the caller's arguments; the clip calls build it on the
// stack for one pass through the shapes.
struct ExClipSpaceLine {
  const ZaGePoint3d& origin;
  const ZaGeVector3d& dir;
};

// n is the number of segments; `points` holds one more entry than that.
struct ExClipSpacePolyline {
  unsigned n;
  const ZaGePoint3d* points;
};

// The three operations give line, ray and polyline clipping one signature, so the passes below are
// written once. The void pointer is cast back unchecked: an operation must be paired with the
// struct it expects.
bool exClipSpaceLineOp(ClipShape& s, const void* prim, ClipParamChain& params, ClipInterval* iv) {
  const auto* l = static_cast<const ExClipSpaceLine*>(prim);
  return s.clipLine(l->origin, l->dir, params, iv);
}

bool exClipSpaceRayOp(ClipShape& s, const void* prim, ClipParamChain& params, ClipInterval* iv) {
  const auto* l = static_cast<const ExClipSpaceLine*>(prim);
  return s.clipRay(l->origin, l->dir, params, iv);
}

bool exClipSpacePolylineOp(ClipShape& s, const void* prim, ClipParamChain& params, ClipInterval* iv) {
  const auto* p = static_cast<const ExClipSpacePolyline*>(prim);
  return s.clipLineSegment(p->n, p->points, params, iv);
}

}  // namespace

// Cuts each interval of the chain by one shape. Crossings split the interval and override `keep`,
// which decides only when there are none. The result tells whether something was crossed; an
// interval dropped whole does not count.
bool ClipSpace::plainPass(ClipShape& s, ClipIntervalChain& chain, ClipParamElem* start, ClipParamElem* end,
                          ShapeOp op, const void* primitive) {
  bool crossed = false;
  ClipParamChain params;
  for (ClipIntervalElem* iv = chain.first; iv;) {
    params.removeAll();
    const bool keep = op(s, primitive, params, iv);
    if (!params.isEmpty()) {
      // The interval is replaced by its kept parts, so the walk goes on from the element that
      // mergeInterval returns.
      iv = mergeInterval(chain, iv, params, start, end);
      crossed = true;
    } else {
      iv = keep ? iv->next : removeInterval(chain, iv);
    }
  }
  params.removeAll();
  return crossed;
}

bool ClipSpace::ghostPass(ClipShape& s, ClipIntervalChain& chain, ClipIntervalChain& ghosts, ClipParamElem* start,
                          ClipParamElem* end, ShapeOp op, const void* primitive) {
  bool crossed = false;
  ClipParamChain params;
  for (ClipIntervalElem* iv = chain.first; iv;) {
    params.removeAll();
    const bool keep = op(s, primitive, params, iv);
    if (!params.isEmpty()) {
      // The ghosts are taken from the interval before the merge changes it; the same order holds
      // for a whole interval below, which is copied to the ghosts before its removal.
      appendGhostIntervals(ghosts, *iv, params, start, end);
      iv = mergeInterval(chain, iv, params, start, end);
      crossed = true;
    } else if (!keep) {
      appendInterval(ghosts, *iv, true);
      iv = removeInterval(chain, iv);
    } else {
      iv = iv->next;
    }
  }
  params.removeAll();
  return crossed;
}

bool ClipSpace::clipIntervals(ClipIntervalChain& inside, ClipIntervalChain* ghosts, ClipParamElem* start,
                              ClipParamElem* end, ShapeOp op, const void* primitive) {
  // The bounds live for the call; intervals that share them hold their own counts.
  const TPtr<ClipParam> holdStart(start), holdEnd(end);
  // An empty chain stands for the whole primitive and becomes one interval from start to end. A
  // chain that comes with intervals is cut further instead. This happens before the test below, so
  // the caller gets the full interval even when no clipping is in effect.
  if (inside.isEmpty()) {
    ClipParamChain none;
    convertParamsToIntervals(none, inside, start, end);
  }
  if (!(m_flags & kEffective)) return false;
  const bool ghostMode = ghosts && (m_flags & kGhostOutput);
  bool result = false;
  for (ClipShapeElem* s = m_shapes.first; s; s = s->next) {
    if (!s->isActive()) continue;
    if (!ghostMode) {
      result |= plainPass(*s, inside, start, end, op, primitive);
      // Nothing visible is left, so the answer is false even if an earlier shape crossed the
      // primitive.
      if (inside.isEmpty()) return false;
      continue;
    }
    if (s->generatesGhosts()) {
      result |= ghostPass(*s, inside, *ghosts, start, end, op, primitive);
    } else {
      result |= plainPass(*s, inside, start, end, op, primitive);
      // A shape that makes no ghosts hides for good, so it cuts the ghosts of earlier shapes as
      // well.
      result |= plainPass(*s, *ghosts, start, end, op, primitive);
    }
    // With the visible part gone, the loop still runs while ghosts remain, since a later shape may
    // cut them. After the last shape the ghosts stay in their chain although the result is false.
    if (inside.isEmpty() && (ghosts->isEmpty() || s == m_shapes.last)) return false;
  }
  return result;
}

bool ClipSpace::clipLine(const ZaGePoint3d& origin, const ZaGeVector3d& dir, ClipIntervalChain& inside,
                         ClipIntervalChain* ghosts) {
  if (ClipLogger* l = log()) l->saveClipSpaceClipLine(origin, dir, inside, ghosts != nullptr);
  const ExClipSpaceLine line{origin, dir};
  // A line has no bounds, hence the two null parameters.
  return clipIntervals(inside, ghosts, nullptr, nullptr, &exClipSpaceLineOp, &line);
}

bool ClipSpace::clipRay(const ZaGePoint3d& origin, const ZaGeVector3d& dir, ClipIntervalChain& inside,
                        ClipIntervalChain* ghosts) {
  if (ClipLogger* l = log()) l->saveClipSpaceClipRay(origin, dir, inside, ghosts != nullptr);
  const ExClipSpaceLine line{origin, dir};
  // A ray is bounded at its origin, parameter 0, and open at the other end.
  return clipIntervals(inside, ghosts, newParam(0.0, 0, true), nullptr, &exClipSpaceRayOp, &line);
}

bool ClipSpace::clipLineSegment(unsigned n, const ZaGePoint3d* points, ClipIntervalChain& inside,
                                ClipIntervalChain* ghosts) {
  if (ClipLogger* l = log()) l->saveClipSpaceClipLineSegment(n, points, inside, ghosts != nullptr);
  // Without a segment there is nothing to clip, and n - 1 below would wrap round.
  if (n == 0) return false;
  const ExClipSpacePolyline pl{n, points};
  // The end is parameter 1 on the last segment: for n = 3 that is segment 2, not a running value
  // of 3.
  return clipIntervals(inside, ghosts, newParam(0.0, 0, true), newParam(1.0, std::int32_t(n - 1), false),
                       &exClipSpacePolylineOp, &pl);
}

void ClipSpace::clipPolygonWithGhosts(ClipShape& s, PolygonChainChain& src, PolygonChainChain& dst,
                                      PolygonChainChain& ghosts, ClipShape::PolyClipStats& stats) {
  if (src.isEmpty()) return;
  PolyClipGhost ghost(this, s.tol());
  // The input is prepared before the clip, because clipPolygon may move contours out of src.
  ghost.preprocessInput(src);
  // Separate counts let the flags below describe this shape alone; the caller's totals run over
  // the whole stack.
  ClipShape::PolyClipStats own;
  s.clipPolygon(src, dst, own);
  stats.inside += own.inside;
  stats.outside += own.outside;
  stats.clipped += own.clipped;
  const unsigned flags = PolyClipGhost::kMergeExisting | (own.clipped ? PolyClipGhost::kCut : 0u) |
                         (own.inside ? PolyClipGhost::kPassed : 0u) | (own.outside ? PolyClipGhost::kDropped : 0u);
  ghost.appendGhost(dst, ghosts, flags);
}

// Contours ping-pong between the caller's chain and a local one: each
// shape's output is the next one's input, and a contour a shape keeps whole
// is moved, never copied.
bool ClipSpace::clipPolygon(PolygonChainChain& polygons, PolygonChainChain* ghosts) {
  if (ClipLogger* l = log()) l->saveClipSpaceClipPolygon(polygons, ghosts != nullptr);
  if (!(m_flags & kEffective)) return false;
  PolygonChainChain local;
  PolygonChainChain* src = &polygons;
  PolygonChainChain* dst = &local;
  ClipShape::PolyClipStats stats;
  // Ghosts need both a chain to go to and the output switch; otherwise ghost shapes clip like
  // plain ones.
  const bool ghostMode = ghosts && (m_flags & kGhostOutput);
  bool stopped = false;
  try {
    for (ClipShapeElem* s = m_shapes.first; s && !stopped; s = s->next) {
      if (!s->isActive()) continue;
      if (!ghostMode) {
        if (!src->isEmpty()) s->clipPolygon(*src, *dst, stats);
      } else if (s->generatesGhosts()) {
        clipPolygonWithGhosts(*s, *src, *dst, *ghosts, stats);
      } else {
        if (!src->isEmpty()) s->clipPolygon(*src, *dst, stats);
      }
      // Edges are collected from the output just cut, before it becomes the next shape's input.
      if (m_flags & kSectionOutput) s->collectClipSectionData(*dst);
      if (ghostMode && !s->generatesGhosts()) {
        if (!ghosts->isEmpty()) {
          // The shape's output is already in dst, so src is free to carry the ghosts through the
          // same shape and back into their chain. The scratch counts keep ghosts out of the
          // result.
          src->removeAll();
          src->splice(*ghosts);
          ClipShape::PolyClipStats scratch;
          s->clipPolygon(*src, *ghosts, scratch);
        }
      }
      // The old input must be empty, as it is the next shape's destination after the swap.
      src->removeAll();
      if (dst->isEmpty() && (!ghostMode || ghosts->isEmpty() || s == m_shapes.last)) stopped = true;
      std::swap(src, dst);
    }
  } catch (...) {
    local.removeAll();
    throw;
  }
  // After an odd number of swaps the result sits in the local chain and has to be moved to the
  // caller. With two active shapes it is already there.
  if (!stopped && src != &polygons) polygons.splice(*src);
  local.removeAll();
  if (stopped) return false;
  // True when a contour was cut, or when some were kept and others dropped: 2 inside and 1 outside
  // give true, 3 inside give false.
  return stats.clipped != 0 || (stats.inside != 0 && stats.outside != 0);
}

// The caps of one shape pass the shapes from `from` on, whose own
// collectors take the edges these cuts make while sections are output.
void ClipSpace::processClosedSectionClipping(PolygonChainChain& out, PolygonChainChain& caps, ClipShapeElem* from,
                                             bool output) {
  // With no shape to pass, the caps stay where they are, and flushClosedSections moves them out
  // itself.
  if (!from || caps.isEmpty()) return;
  PolygonChainChain local;
  PolygonChainChain* current = &caps;
  PolygonChainChain* other = &local;
  ClipShape::PolyClipStats stats;
  try {
    for (ClipShapeElem* s = from; s && !current->isEmpty(); s = s->next) {
      if (!s->isActive()) continue;
      s->clipPolygon(*current, *other, stats);
      current->removeAll();
      // `current` was emptied just before, so the splice below then adds nothing.
      if (other->isEmpty()) break;
      if (m_flags & kSectionOutput) s->collectClipSectionData(*other);
      std::swap(current, other);
    }
  } catch (...) {
    local.removeAll();
    throw;
  }
  // The clipping runs even without output, because it feeds edges to the later shapes' collectors.
  if (output) out.splice(*current);
  current->removeAll();
  local.removeAll();
}

// The outlines of one shape keep, as their intervals, what the shapes from
// `from` on keep of them; those with intervals left move to `out`.
void ClipSpace::processOpenedSectionClipping(ChainLinker<OpenPolygonalChain>& out,
                                             ChainLinker<OpenPolygonalChain>& lines, ClipShapeElem* from, bool last) {
  if (!from && !last) return;
  std::vector<ZaGePoint3d> pts;
  for (OpenPolygonalChainElem* c = lines.first; c;) {
    // The link is read first, since moving the outline to `out` changes it.
    OpenPolygonalChainElem* next = c->next;
    pts.clear();
    for (ClipPointElem* p = c->first; p; p = p->next) pts.push_back(p->point);
    if (pts.size() >= 2 && clipOpenAfter(from, *c, pts)) {  // an outline without a segment is dropped
      lines.unlink(c);
      out.append(c);
      --c->refs;
    }
    c = next;
  }
}

bool ClipSpace::clipOpenAfter(ClipShapeElem* from, OpenPolygonalChain& chain, const std::vector<ZaGePoint3d>& pts) {
  // The caller ensures two points or more, so this does not wrap. Four points give n = 3, with the
  // end on segment 2.
  const ExClipSpacePolyline pl{unsigned(pts.size() - 1), pts.data()};
  ClipParamElem* start = newParam(0.0, 0, true);
  ClipParamElem* end = newParam(1.0, std::int32_t(pl.n - 1), false);
  const TPtr<ClipParam> holdStart(start), holdEnd(end);
  if (chain.intervals.isEmpty()) {
    ClipParamChain none;
    convertParamsToIntervals(none, chain.intervals, start, end);
  }
  // With no shape to pass, the loop is skipped and the outline keeps its full interval.
  for (ClipShapeElem* s = from; s && !chain.intervals.isEmpty(); s = s->next)
    if (s->isActive()) plainPass(*s, chain.intervals, start, end, &exClipSpacePolylineOp, &pl);
  return !chain.intervals.isEmpty();
}

void ClipSpace::flushClosedSections(PolygonChainChain& out, bool output) {
  if (!m_shapes.first || !(m_flags & kEffective)) return;
  out.removeAll();
  std::int32_t k = 0;
  // k also counts inactive shapes, so a cap's id is the zero-based place of its shape on the
  // stack.
  for (ClipShapeElem* s = m_shapes.first; s; s = s->next, ++k) {
    if (!s->isActive()) continue;
    // This has to wait for the shape's turn: clipping the caps of earlier shapes may have added
    // edges to its collector.
    s->calculateSectionsData();
    PolygonChainChain caps;
    s->getClosedSectionsData(caps);
    for (PolygonChainElem* c = caps.first; c; c = c->next) c->id = k;
    try {
      processClosedSectionClipping(out, caps, s->next, output);
    } catch (...) {
      caps.removeAll();
      throw;
    }
    // The last shape's caps meet no further shape and go out as they are.
    if (!s->next && output) out.splice(caps);
    caps.removeAll();
  }
}

void ClipSpace::flushOpenedSections(ChainLinker<OpenPolygonalChain>& out) {
  if (!m_shapes.first) return;
  out.removeAll();
  std::int32_t k = 0;
  for (ClipShapeElem* s = m_shapes.first; s; s = s->next, ++k) {
    if (!s->isActive()) continue;
    ChainLinker<OpenPolygonalChain> lines;
    s->getOpenedSectionsData(lines);
    for (OpenPolygonalChainElem* c = lines.first; c; c = c->next) c->id = k;
    try {
      // The last shape's outlines pass no shape; they still get the interval
      // that spans them.
      processOpenedSectionClipping(out, lines, s->next, !s->next);
    } catch (...) {
      lines.removeAll();
      throw;
    }
    lines.removeAll();
  }
}

void ClipSpace::flushSection(bool flush, PolygonChainChain& closed, ChainLinker<OpenPolygonalChain>& opened,
                             bool wantClosed, bool wantOpened, bool releaseAll) {
  if (ClipLogger* l = log()) l->saveClipSpaceSectionFlush(flush, wantClosed, wantOpened, releaseAll);
  if (flush && (wantClosed || wantOpened)) {
    // This runs even when just the outlines are wanted, as the sections data they are read from is
    // calculated there.
    flushClosedSections(closed, wantClosed);
    if (wantOpened) flushOpenedSections(opened);
  }
  // Release comes after both outputs have read the data. Without a flush nothing is output and the
  // call serves to discard.
  for (ClipShapeElem* s = m_shapes.first; s; s = s->next)
    if (s->isActive()) s->releaseSectionsData(!flush || releaseAll);
}

}  // namespace ExClip
