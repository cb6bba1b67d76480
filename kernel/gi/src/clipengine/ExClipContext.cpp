// The clip context: pools, tolerance, interpolation and interval algebra.
#include "gi/clipengine/ExClipContext.h"

#include <cfloat>
#include <cmath>

#include "gi/clipengine/ExClipPoly.h"

namespace ExClip {

void ClipException::drop(const char* text) {
  throw ZaError(zaNewErrorContext<ClipExceptionCtx>(ZaAnsiString(text)).get());
}

namespace {
// The edge pool's record type is known here only; the context holds it by pointer.
struct ExClipContextEdgePool final : ClipContext::EdgePool {};
}  // namespace

ClipContext::ClipContext()
    : m_points(256),
      m_scanData(64),
      m_params(128),
      m_ghIntersections(64),
      m_intervals(64),
      m_polyNodeLinks(64),
      m_edges(new ExClipContextEdgePool) {}

// Edge records hold scan records of the other pools: they go first.
ClipContext::~ClipContext() {
  // The pool was created as this type and is deleted as it, since the member only knows the base.
  delete static_cast<ExClipContextEdgePool*>(m_edges);
  clear();
}

// Holders go before what they hold: a tree node releases its child links and
// points, a destroyed polygon releases its points,
// a destroyed point its vertex and scan data, an interval its parameters.
void ClipContext::clear() {
  m_polyNodes.clear();
  m_polyNodeLinks.clear();
  m_polygons.clear();
  m_openPolygons.clear();
  m_ghostData.clear();
  m_points.clear();
  m_vertexData.clear();
  m_scanData.clear();
  m_intervals.clear();
  m_params.clear();
  m_ghIntersections.clear();
  m_curveData.clear();
}

// Twice the spacing of doubles at the size of `value`: 1.0 is 0.5 * 2^1, which gives 2 *
// DBL_EPSILON. Zero has no such scale and gets DBL_MIN; an infinity gives infinity and NaN stays
// NaN.
double ClipContext::tolerance(double value) const {
  if (!std::isfinite(value)) return std::fabs(value);
  int e = 0;
  const double m = std::frexp(value, &e);
  if (m == 0.0) return DBL_MIN;
  return std::ldexp(DBL_EPSILON, e);
}

namespace {

std::int32_t exClipContextSharedEdge(const VertexData& a, const VertexData& b) {
  // -1 means no edge, so two unset indices must not count as a match. Edges {3, 4} and {4, 5}
  // share 4.
  auto onB = [&](std::int32_t e) { return e != -1 && (e == b.edgeIndex1 || e == b.edgeIndex2); };
  if (onB(a.edgeIndex1)) return a.edgeIndex1;
  if (onB(a.edgeIndex2)) return a.edgeIndex2;
  return -1;
}

void exClipContextBlend(VertexData& out, const VertexData& a, const VertexData& b, double t) {
  // The flags of `a` alone decide which attributes are blended and marked as present in `out`.
  out.flags |= a.flags & (VertexData::kNormal | VertexData::kColor | VertexData::kMapping);
  if (a.flags & VertexData::kColor) {
    const float ft = float(t);
    for (int i = 0; i < 4; ++i) out.color[i] = a.color[i] + (b.color[i] - a.color[i]) * ft;
  }
  if (a.flags & VertexData::kNormal) {
    out.normal = a.normal + (b.normal - a.normal) * t;
    // A blend of two unit normals is shorter than one: halfway between perpendicular normals it is
    // about 0.71 long.
    out.normal.normalizeGetLength(1e-300);
  }
  if (a.flags & VertexData::kMapping) out.mappingCoords = a.mappingCoords + (b.mappingCoords - a.mappingCoords) * t;
}

}  // namespace

void ClipContext::interpolate(ClipPoint& out, const ClipPoint& a, const ClipPoint& b, double t, bool xy, bool z,
                              bool attributes) {
  if (xy) {
    out.point.x = a.point.x + (b.point.x - a.point.x) * t;
    out.point.y = a.point.y + (b.point.y - a.point.y) * t;
  }
  if (z) out.point.z = a.point.z + (b.point.z - a.point.z) * t;
  if (!attributes || !a.vertexData) return;
  const VertexData& va = *a.vertexData.get();
  // Without data at `b` the values of `a` are blended with themselves and so carry over unchanged
  // along the edge.
  const VertexData& vb = b.vertexData ? *b.vertexData.get() : va;
  ChainElem<VertexData>* vd = newVertexData();
  out.vertexData = vd;
  vd->edgeIndex1 = exClipContextSharedEdge(va, vb);
  exClipContextBlend(*vd, va, vb, t);
}

void ClipContext::clipIntervalToGeInterval(const ClipInterval& in, ZaGeInterval& out) const {
  // The tolerance is read first because the reset below replaces all of `out`, and it is the one
  // thing kept. A null bound leaves its side as the fresh interval has it.
  const double tol = out.tolerance();
  out = ZaGeInterval(tol);
  if (in.from) out.setLower(in.from->param);
  if (in.to) out.setUpper(in.to->param);
}

void ClipContext::geIntervalToClipInterval(const ZaGeInterval& in, ClipInterval& out) {
  out.from = in.isBoundedBelow() ? newParam(in.lowerBound(), 0, true) : nullptr;
  out.to = in.isBoundedAbove() ? newParam(in.upperBound(), 0, false) : nullptr;
}

ClipParamElem* ClipContext::newParam(double value, std::int32_t segment, bool entering) {
  ClipParamElem* p = m_params.take();
  p->param = value;
  p->segment = segment;
  p->entering = entering;
  return p;
}

// The interval refers to the given parameters and makes no copies, so several intervals can share
// one bound. Null leaves that side unbounded.
ClipIntervalElem* ClipContext::newInterval(ClipParamElem* from, ClipParamElem* to) {
  ClipIntervalElem* iv = m_intervals.take();
  iv->from = from;
  iv->to = to;
  return iv;
}

// The copy takes its direction from the caller, as it may serve as a lower or an upper bound. Null
// stays null, which means unbounded.
ClipParamElem* ClipContext::copyParam(const ClipParamElem* p, bool entering) {
  return p ? newParam(p->param, p->segment, entering) : nullptr;
}

void ClipContext::convertParamsToIntervals(ClipParamChain& params, ClipIntervalChain& out, ClipParamElem* start,
                                           ClipParamElem* end) {
  if (params.isEmpty()) return out.append(newInterval(start, end));
  // A chain that begins by leaving must have started inside, so the first interval opens at
  // `start`. The parameters have to be in ascending order: leave 2, enter 5 gives start..2 and
  // 5..end, while nested enter 1, enter 2, leave 3, leave 4 gives the single interval 1..4.
  int depth = params.first->entering ? 0 : 1;
  ClipParamElem* open = start;
  for (ClipParamElem* p = params.first; p; p = p->next) {
    const int before = depth;
    depth += p->entering ? 1 : -1;
    if (before <= 0 && depth > 0) open = p;
    if (before > 0 && depth <= 0) out.append(newInterval(open, p));
  }
  if (depth > 0) out.append(newInterval(open, end));
}

// Inserts the overlap of a and b after the cursor and moves the cursor on, so successive pieces
// keep their order. [2,8] with [5,10] gives [5,8]. The comparisons are strict, so intervals that
// only touch still give a piece of no length.
void mergeIntervalImpl(ClipContext* ctx, ClipIntervalChain& chain, ClipIntervalElem*& cursor, const ClipInterval* a,
                       const ClipInterval* b) {
  if (a->to && b->from && *a->to.get() < *b->from.get()) return;
  if (a->from && b->to && *b->to.get() < *a->from.get()) return;
  ClipParamElem* to = (b->to && (!a->to || *b->to.get() < *a->to.get())) ? b->to.get() : a->to.get();
  ClipParamElem* from = (b->from && (!a->from || *a->from.get() < *b->from.get())) ? b->from.get() : a->from.get();
  ClipIntervalElem* piece = ctx->newInterval(from, to);
  chain.insertAfter(cursor, piece);
  cursor = piece;
}

void ClipContext::mergeWithAll(ClipIntervalChain& chain, ClipIntervalElem* interval, ClipIntervalChain& others) {
  ClipIntervalElem* cursor = interval;
  for (ClipIntervalElem* o = others.first; o; o = o->next) mergeIntervalImpl(this, chain, cursor, interval, o);
  // The interval goes last: until here it is both the operand of each overlap and the place after
  // which the first piece goes. With no overlap it simply disappears.
  chain.remove(interval);
}

ClipIntervalElem* ClipContext::mergeInterval(ClipIntervalChain& chain, ClipIntervalElem* interval,
                                             ClipIntervalChain& others) {
  // Taken before the merge, which removes `interval`. The pieces land in front of `next`, so a
  // caller's loop does not visit them again.
  ClipIntervalElem* next = interval->next;
  mergeWithAll(chain, interval, others);
  return next;
}

ClipIntervalElem* ClipContext::mergeInterval(ClipIntervalChain& chain, ClipIntervalElem* interval,
                                             ClipParamChain& params, ClipParamElem* start, ClipParamElem* end) {
  ClipIntervalElem* next = interval->next;
  ClipIntervalChain visible;
  convertParamsToIntervals(params, visible, start, end);
  mergeWithAll(chain, interval, visible);
  // The pieces refer to the bounds themselves and not to these temporary intervals, which can now
  // go.
  visible.removeAll();
  return next;
}

ClipIntervalElem* ClipContext::removeInterval(ClipIntervalChain& chain, ClipIntervalElem* interval) {
  ClipIntervalElem* next = interval->next;
  chain.remove(interval);
  return next;
}

// Adds `iv` to a chain in ascending order, extending a neighbour where intersects() gives 0 for
// the bound. Sharing the caller's bounds applies only to the first interval of an empty chain;
// bounds taken from `iv` later are copied.
void ClipContext::appendInterval(ClipIntervalChain& chain, const ClipInterval& iv, bool shareBounds) {
  ClipParamElem* from = iv.from.get();
  ClipParamElem* to = iv.to.get();
  if (chain.isEmpty()) {
    if (shareBounds) return chain.append(newInterval(from, to));
    return chain.append(newInterval(copyParam(from, true), copyParam(to, false)));
  }
  if (!from && !to) {
    chain.removeAll();
    return chain.append(newInterval(nullptr, nullptr));
  }
  if (!from) {
    ClipIntervalElem* head = chain.first;
    const bool joins = head->intersects(*to) == 0;
    // The new head takes over the old one's upper bound before the old one is removed: up to 3
    // joined with [2,5] becomes up to 5.
    chain.insertAfter(nullptr, newInterval(nullptr, joins ? head->to.get() : copyParam(to, false)));
    if (joins) chain.remove(head);
    return;
  }
  if (!to) {
    ClipIntervalElem* tail = chain.last;
    if (tail->intersects(*from) == 0) return tail->setParamTo(nullptr);
    return chain.append(newInterval(copyParam(from, true), nullptr));
  }
  // P becomes the last interval ending at or before `from`, and E the one after it. With [0,2] and
  // [6,9] in the chain, adding [2,6] picks these two; if both answer 0 for the touching bound, P
  // takes over the end of E and the result is [0,9].
  ClipIntervalElem* P = nullptr;
  for (ClipIntervalElem* e = chain.first; e; e = e->next) {
    if (e->to && !(*from < *e->to.get())) P = e;
  }
  ClipIntervalElem* E = P ? P->next : chain.first;
  ClipIntervalElem* target = P;
  if (!P || P->intersects(*from) != 0) {
    target = newInterval(copyParam(from, true), nullptr);
    chain.insertAfter(P, target);
  }
  if (E && E->intersects(*to) == 0) {
    target->setParamTo(E->to.get());
    chain.remove(E);
  } else {
    target->setParamTo(copyParam(to, false));
  }
}

namespace {

// The later of two lower bounds (null is unbounded below).
ClipParamElem* exClipContextLater(ClipParamElem* a, ClipParamElem* b) {
  if (!a) return b;
  if (!b) return a;
  return *a < *b ? b : a;
}

// The earlier of two upper bounds (null is unbounded above).
ClipParamElem* exClipContextEarlier(ClipParamElem* a, ClipParamElem* b) {
  if (!a) return b;
  if (!b) return a;
  return *b < *a ? b : a;
}

}  // namespace

// The counterpart of convertParamsToIntervals: collects the stretches outside the entered ranges,
// cut to `interval`. Without parameters there is nothing to add.
void ClipContext::appendGhostIntervals(ClipIntervalChain& chain, const ClipInterval& interval, ClipParamChain& params,
                                       ClipParamElem* start, ClipParamElem* end) {
  if (params.isEmpty()) return;
  auto addPiece = [&](ClipParamElem* lo, ClipParamElem* hi) {
    if (hi && interval.from && *hi < *interval.from.get()) return;
    if (lo && interval.to && !(*lo < *interval.to.get())) return;
    ChainElem<ClipInterval> piece;
    piece.from = exClipContextLater(lo, interval.from.get());
    piece.to = exClipContextEarlier(hi, interval.to.get());
    appendInterval(chain, piece, false);
  };
  // Depth counts the other way round here, so a first parameter that enters means the walk began
  // in a gap. Enter 2, leave 5 gives the gaps start..2 and 5..end; with `interval` [1,4] and both
  // ends unbounded, the first is cut to [1,2] and the second dropped, as 5 is not below 4.
  int depth = params.first->entering ? 1 : 0;
  ClipParamElem* open = start;
  for (ClipParamElem* p = params.first; p; p = p->next) {
    const int before = depth;
    depth += p->entering ? -1 : 1;
    if (before <= 0 && depth > 0) open = p;
    if (before > 0 && depth <= 0) addPiece(open, p);
  }
  if (depth > 0) addPiece(open, end);
}

}  // namespace ExClip
