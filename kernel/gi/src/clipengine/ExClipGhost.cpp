// The ghost generator: snapshots of the input polygons before a shape clips,
// the groups of snapshots compared with the clip result afterwards, and the
// new ghost pieces merged into the ghost list per input polygon.
#include "gi/clipengine/ExClipGhost.h"

namespace ExClip {

namespace {

// Such a contour belongs to the polygon before it in the chain, so the grouping code never starts
// a new group at one it reaches while extending a group.
bool exClipGhostIsHole(const PolygonChain& c) { return (c.flags & PolygonChain::kFurtherContour) != 0; }

// The element after `e` within first..last (null past last).
template <class E>
E* exClipGhostNextIn(E* e, E* last) {
  return e == last ? nullptr : e->next;
}

// The last record of the group that starts at `first`: the following holes
// and records of the same polygon index.
GhostRecordElem* exClipGhostGroupEnd(GhostRecordElem* first) {
  // A hole is taken in whatever its index is. For records with indices 4, 4, a hole, then 7, the
  // group that starts at the first 4 ends at the hole.
  GhostRecordElem* last = first;
  while (last->next && (exClipGhostIsHole(*last->next) || last->next->polygonIndex == first->polygonIndex)) {
    last = last->next;
  }
  return last;
}

void exClipGhostCopyPoints(ClipContext& ctx, const PolygonChain& from, PolygonChain& to) {
  for (const ChainElem<ClipPoint>* p = from.first; p; p = p->next) {
    ChainElem<ClipPoint>* q = ctx.newPoint();
    // The cast limits the assignment to the ClipPoint part, so the new element keeps its own chain
    // links instead of taking over those of the source.
    static_cast<ClipPoint&>(*q) = *p;
    to.append(q);
  }
}

// Moves `elem` from `from` to `to` before `before` (the end when null)
// without touching its count.
void exClipGhostMove(GhostRecordChain& from, GhostRecordChain& to, GhostRecordElem* elem, GhostRecordElem* before) {
  from.unlink(elem);
  to.insertBefore(before, elem);
  // Evens out the one reference that unlinking and inserting together would otherwise leave over.
  --elem->refs;
}

// Carries over the identity of a polygon only. The input and output counts are left out because
// the new record has to be counted afresh.
void exClipGhostTakeCounters(GhostRecord& to, const GhostRecord& from) {
  to.polygonIndex = from.polygonIndex;
  to.generation = from.generation;
}

}  // namespace

PolyClipGhost::PolyClipGhost(ClipContext* context, double tolerance)
    : tol(tolerance), tol2(2.0 * tolerance), m_context(context) {}

PolyClipGhost::~PolyClipGhost() {
  inputs.removeAll();
  merged.removeAll();
}

// Has to run before the shape clips, since processPolygons later compares the clip result with the
// points saved here.
void PolyClipGhost::preprocessInput(PolygonChainChain& input) {
  preprocessInput(input.first, input.last, inputs, false);
}

// Gives each polygon a record with a copy of its points and an inputCount raised by one. If two
// pieces share a record counted twice in the last output, the first piece resets and reuses it;
// the second then finds inputCount 1 and gets a new record with the same index. With keep set, a
// record already in use as input is never refilled, so its snapshot survives.
void PolyClipGhost::preprocessInput(PolygonChainElem* first, PolygonChainElem* last, GhostRecordChain& out,
                                    bool keep) {
  out.removeAll();
  std::int32_t index = 0;
  for (PolygonChainElem* c = first; c; c = exClipGhostNextIn(c, last), ++index) {
    if (GhostRecordElem* g = c->ghostData.get()) {
      if (g->outputEntrances != 0 && !keep) {
        g->outputEntrances = g->inputCount = 0;
        ++g->generation;
      } else if (g->inputCount != 0) {
        GhostRecordElem* n = m_context->newGhostData();
        n->setInfo(g, 0);
        exClipGhostTakeCounters(*n, *g);
        c->ghostData = n;
      }
      // Numbering goes on from the index found: polygons without a record, with index 5 and
      // without a record get 0, 5 and 6.
      index = c->ghostData->polygonIndex;
    } else {
      GhostRecordElem* n = m_context->newGhostData();
      n->setInfo(*c, PolygonChain::kGhostMarked);
      n->ghostData = nullptr;
      n->polygonIndex = index;
      c->ghostData = n;
    }
    GhostRecordElem* g = c->ghostData.get();
    g->removeAll();
    exClipGhostCopyPoints(*m_context, *c, *g);
    ++g->inputCount;
    out.append(g);
  }
}

// Collects the new ghost pieces in local, folds them by polygon index into merged and writes
// merged out to ghosts. When nothing was cut or dropped it returns with ghosts unchanged. Polygons
// that were all dropped need no comparison, so their snapshots become ghosts directly.
void PolyClipGhost::appendGhost(PolygonChainChain& clipped, PolygonChainChain& ghosts, unsigned flags) {
  GhostRecordChain local;
  if (!(flags & kCut)) {
    if (!(flags & kDropped)) return;
    if (!(flags & kPassed)) local.splice(inputs);  // every polygon dropped whole
  }
  if ((flags & kCut) || ((flags & kPassed) && (flags & kDropped))) processPolygons(local, clipped, flags & kCut);
  if ((flags & kMergeExisting) && !ghosts.isEmpty()) {
    // Reuses inputs for snapshots of the existing ghosts, so this must come after processPolygons
    // has finished with the input snapshots. The ghost list can then be emptied, as it is rebuilt
    // from merged below.
    preprocessInput(ghosts);
    ghosts.removeAll();
    if (!merged.isEmpty()) mergePolygons(inputs); else merged.splice(inputs);
  }
  inputs.removeAll();
  if (!merged.isEmpty()) mergePolygons(local); else merged.splice(local);
  postprocessOutput(ghosts, (flags & kKeepMerged) != 0);
  local.removeAll();
}

// Walks the input groups and the clipped polygons side by side, with a cursor that only moves
// forward, so both chains have to be in ascending index order. A group with no output becomes
// ghost whole, an unchanged one gives nothing, and the rest goes to processPolyMerge.
void PolyClipGhost::processPolygons(GhostRecordChain& result, PolygonChainChain& clipped, bool cut) {
  PolygonChainElem* cursor = clipped.first;
  for (GhostRecordElem* p = inputs.first; p;) {
    GhostRecordElem* pLast = exClipGhostGroupEnd(p);
    GhostRecordElem* after = pLast->next;
    // The unsigned comparison makes a negative index sort after all others. Polygons without a
    // record are passed over.
    while (cursor && (!cursor->ghostData || unsigned(cursor->ghostData->polygonIndex) < unsigned(p->polygonIndex))) {
      cursor = cursor->next;
    }
    // The zero test keeps a group from being counted twice.
    if (cursor && cursor->ghostData->polygonIndex == p->polygonIndex && cursor->ghostData->outputEntrances == 0) {
      computeOutputEntrances(clipped, cursor);
    }
    if (p->outputEntrances == 0) {
      // Nothing of the group survived: all of it is ghost.
      for (GhostRecordElem* x = p; x; x = exClipGhostNextIn(x, pLast)) {
        GhostRecordElem* n = m_context->newGhostData();
        n->setInfo(x, 0);
        exClipGhostTakeCounters(*n, *x);
        // The points are moved, not copied, which leaves the snapshot empty; appendGhost discards
        // the input records afterwards.
        n->splice(*x);
        result.append(n);
      }
      p = after;
      continue;
    }
    PolygonChainElem* c = cursor;
    while (c && c->ghostData.get() != p) c = c->next;
    PolygonChainElem* cLast = c;
    while (cLast && cLast->next && cLast->next->ghostData &&
           (exClipGhostIsHole(*cLast->next) || cLast->next->ghostData->polygonIndex == p->polygonIndex)) {
      cLast = cLast->next;
    }
    // When the shape cut nothing, equal counts are enough to show that the polygon passed, and the
    // point comparison is saved. After a cut the points have to be compared, as this polygon may
    // or may not be among those changed.
    const bool passedWhole = !cut && p->outputEntrances == p->inputCount;
    if (!passedWhole && !comparePolygonsList(p, pLast, c, cLast)) processPolyMerge(result, p, pLast, c, cLast);
    p = after;
  }
}

// Counts how often each record turns up in the output, up to the first outer contour with another
// index or no record. If a polygon with inputCount 1 comes out as two pieces that share its
// record, outputEntrances becomes 2, and the mismatch tells comparePolygonsList that it changed.
void PolyClipGhost::computeOutputEntrances(PolygonChainChain&, PolygonChainElem* first) {
  if (!first || !first->ghostData) return;
  const std::int32_t index = first->ghostData->polygonIndex;
  for (PolygonChainElem* c = first; c; c = c->next) {
    if (exClipGhostIsHole(*c)) {
      if (c->ghostData) ++c->ghostData->outputEntrances;
      continue;
    }
    if (!c->ghostData || c->ghostData->polygonIndex != index) break;
    ++c->ghostData->outputEntrances;
  }
}

namespace {

bool exClipGhostSamePoints(const PolygonChain& a, const PolygonChain& b, const ZaGeTol& tol) {
  const ChainElem<ClipPoint>* p = a.first;
  const ChainElem<ClipPoint>* q = b.first;
  for (; p && q; p = p->next, q = q->next) {
    // Equal coordinates alone do not match: the points must also share a non-null scan or vertex
    // record. Points are paired from the start of each chain, so the same loop begun at another
    // point counts as different.
    const bool same = p == q || (p->scanData && p->scanData.get() == q->scanData.get()) ||
                      (p->vertexData && p->vertexData.get() == q->vertexData.get());
    if (!same || !p->point.isEqualTo(q->point, tol)) return false;
  }
  return !p && !q;
}

}  // namespace

// True only if both ranges pair up element by element, with the same record, equal counts and
// matching points, and end at the same step. Two empty ranges are equal; one empty range is not
// equal to a filled one.
bool PolyClipGhost::comparePolygonsList(GhostRecordElem* gFirst, GhostRecordElem* gLast, PolygonChainElem* cFirst,
                                        PolygonChainElem* cLast) const {
  if (!gFirst || !cFirst) return !gFirst && !cFirst;
  const ZaGeTol t(tol, tol);
  GhostRecordElem* g = gFirst;
  PolygonChainElem* c = cFirst;
  for (;;) {
    if (c->ghostData.get() != g || g->outputEntrances != g->inputCount) return false;
    if (!exClipGhostSamePoints(*g, *c, t)) return false;
    const bool gEnd = g == gLast, cEnd = c == cLast;
    if (gEnd || cEnd) return gEnd && cEnd;
    g = g->next;
    c = c->next;
    if (!g || !c) return false;
  }
}

void PolyClipGhost::processPolyMerge(GhostRecordChain& result, GhostRecordElem* gFirst, GhostRecordElem* gLast,
                                     PolygonChainElem* cFirst, PolygonChainElem* cLast) {
  GhostRecordChain local;
  // With keep set, the clipped polygons get records of their own where theirs already hold input
  // snapshots, so the subtraction still has both operands. The new records keep the polygon index,
  // on which the cursor in processPolygons relies. Without a clipped polygon, local stays empty.
  if (cFirst) preprocessInput(cFirst, cLast, local, true);
  // The result of buildPolyBase picks the solver: the plain one on success, the Enh one otherwise.
  // processPolyMerge2 chooses in the same way for unions.
  if (buildPolyBase(gFirst, gLast, local.first, local.last)) {
    solvePolygonsSubtract(result, gFirst, gLast, local.first, local.last);
  } else {
    solvePolygonsSubtractEnh(result, gFirst, gLast, local.first, local.last);
  }
  local.removeAll();
}

void PolyClipGhost::processPolyMerge2(GhostRecordChain& result, GhostRecordElem* aFirst, GhostRecordElem* aLast,
                                      GhostRecordElem* bFirst, GhostRecordElem* bLast) {
  if (buildPolyBase(aFirst, aLast, bFirst, bLast)) {
    solvePolygonsUnion(result, aFirst, aLast, bFirst, bLast);
  } else {
    solvePolygonsUnionEnh(result, aFirst, aLast, bFirst, bLast);
  }
}

// Merges two chains sorted by index and keeps merged sorted. With 0, 2, 5 in merged and 2, 3 in
// list, the two groups with index 2 are replaced by their union, and 3 is inserted before 5.
void PolyClipGhost::mergePolygons(GhostRecordChain& list) {
  GhostRecordElem* cursor = merged.first;
  for (GhostRecordElem* gFirst = list.first; gFirst;) {
    GhostRecordElem* gLast = exClipGhostGroupEnd(gFirst);
    // Fetched before the group is moved, because moving its records changes their links.
    GhostRecordElem* after = gLast->next;
    while (cursor && (exClipGhostIsHole(*cursor) || unsigned(cursor->polygonIndex) < unsigned(gFirst->polygonIndex))) {
      cursor = cursor->next;
    }
    if (cursor && cursor->polygonIndex == gFirst->polygonIndex) {
      GhostRecordElem* mLast = exClipGhostGroupEnd(cursor);
      GhostRecordElem* mAfter = mLast->next;
      GhostRecordChain unionOf;
      processPolyMerge2(unionOf, cursor, mLast, gFirst, gLast);
      for (GhostRecordElem* m = cursor; m;) {
        // The successor is read first, since the record may not outlive its removal.
        GhostRecordElem* next = exClipGhostNextIn(m, mLast);
        merged.remove(m);
        m = next;
      }
      while (GhostRecordElem* u = unionOf.first) exClipGhostMove(unionOf, merged, u, mAfter);
      cursor = mAfter;
    } else {
      for (GhostRecordElem* g = gFirst; g;) {
        GhostRecordElem* next = exClipGhostNextIn(g, gLast);
        // A null cursor means merged has been walked to its end, and the record is appended.
        exClipGhostMove(list, merged, g, cursor);
        g = next;
      }
    }
    gFirst = after;
  }
  list.removeAll();
}

// Without keep, merged is drained into the ghost list. With keep, the points are copied, so merged
// still holds them for the next appendGhost to merge with.
void PolyClipGhost::postprocessOutput(PolygonChainChain& ghosts, bool keep) {
  if (!keep) return gpdChainToPolygons(ghosts, merged);
  for (GhostRecordElem* r = merged.first; r; r = r->next) {
    PolygonChainElem* c = m_context->newPolygon();
    c->setInfo(r, PolygonChain::kGhostMarked);
    ghosts.append(c);
    exClipGhostCopyPoints(*m_context, *r, *c);
  }
}

void PolyClipGhost::gpdChainToPolygons(PolygonChainChain& out, GhostRecordChain& list) {
  while (GhostRecordElem* r = list.first) {
    PolygonChainElem* c = m_context->newPolygon();
    c->setInfo(r, PolygonChain::kGhostMarked);
    out.append(c);
    // The points have to be taken over before the record is removed below.
    c->splice(*r);
    list.remove(r);
  }
}

// Unlike the overload for a whole chain, this one leaves the records in their chain, though
// without their points.
void PolyClipGhost::gpdChainToPolygons(PolygonChainChain& out, GhostRecordElem* first, GhostRecordElem* last) {
  for (GhostRecordElem* r = first; r; r = exClipGhostNextIn(r, last)) {
    PolygonChainElem* c = m_context->newPolygon();
    c->setInfo(r, PolygonChain::kGhostMarked);
    out.append(c);
    c->splice(*r);
  }
}

}  // namespace ExClip
