// Where lines, rays and polylines cross the boundary of a polygon clip
// shape, in the projection along its normal: every segment against every
// contour edge, a vertex shared by two edges counted once and a graze not
// at all, the crossings handed on with alternating in and out flags.
#include <cmath>

#include "geometry/basics/ZaGeTol.h"
#include "gi/clipengine/ExClipContext.h"
#include "gi/clipengine/ExClipPoly.h"

namespace ExClip {

/// Collects the crossings of one segment in `pending` until their flags are known.
struct ClipLinearBasicDataProvider {
  ClipContext* context = nullptr;
  ClipParamChain* result = nullptr;
  ClipParamChain pending;
  std::int32_t segment = 0;

  void record(double t) { pending.insert(context->newParam(t, segment, false)); }
  /// Moves the pending crossings into the result, flags alternating from
  /// `state`; the state after the last.
  int mergeParams(int state) {
    while (ClipParamElem* p = pending.first) {
      p->entering = state == 0;
      ++p->refs;
      pending.remove(p);
      result->insert(p);
      --p->refs;
      state = p->entering ? 1 : 0;
    }
    return state;
  }
  void addJoint(double t, std::int32_t seg, bool entering) { result->insert(context->newParam(t, seg, entering)); }
};

/// The driver over one shape: the crossings of a projected segment A -> B.
class ClipPolyline {
 public:
  explicit ClipPolyline(const ClipPoly* shape) : m_shape(shape) {
    m_tol = shape->tol3d().tol;
    m_tol2 = shape->tol3d().tol2;
    m_vtol = shape->tol3d().clampedTol;
    m_m = std::fmin(m_tol, m_vtol);
  }
  ZaGePoint3d project(const ZaGePoint3d& p) const {
    const ZaGeVector3d& z = m_shape->basis().zAxis;
    return p - z * p.asVector().dotProduct(z);
  }
  /// False for a segment running along the normal. Otherwise the crossings
  /// behind the start are counted and the others recorded.
  bool segment(const ZaGePoint3d& a, const ZaGePoint3d& b, bool startBounded, bool endBounded,
               ClipLinearBasicDataProvider& provider, int& behind, int& recorded);
  int startState(int behind) const { return (behind % 2) ^ (m_shape->isInverted() ? 1 : 0); }

  unsigned insideCount = 0, outsideCount = 0;

 private:
  struct Hit { double t, u; };
  Hit hitOf(const ClipEdgeComposition& e) const;
  const ClipEdgeElem* neighbour(const ClipPoly& c, const ClipEdgeElem* e, bool forward) const;
  static int sign(double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); }

  const ClipPoly* m_shape;
  double m_tol, m_tol2, m_vtol, m_m;
  ZaGePoint3d m_a, m_b;
  ZaGeVector3d m_d;
  double m_w = 0.0;
};

ClipPolyline::Hit ClipPolyline::hitOf(const ClipEdgeComposition& e) const {
  const double s0 = e.sidePlane.dist(m_a), s1 = e.sidePlane.dist(m_b);
  const double t = -s0 / (s1 - s0);
  return {t, (m_a + m_d * t - e.start()).dotProduct(e.direction) / e.length};
}

const ClipEdgeElem* ClipPolyline::neighbour(const ClipPoly& c, const ClipEdgeElem* e, bool forward) const {
  const ClipEdgeElem* n = e;
  for (;;) {
    n = forward ? (n->next ? n->next : c.edges().first) : (n->prev ? n->prev : c.edges().last);
    if (n == e) return e;
    if (!(m_w < m_m || std::fabs(m_d.dotProduct(n->direction)) / m_w > 1.0 - m_m)) return n;
  }
}

bool ClipPolyline::segment(const ZaGePoint3d& a, const ZaGePoint3d& b, bool startBounded, bool endBounded,
                           ClipLinearBasicDataProvider& provider, int& behind, int& recorded) {
  m_a = project(a);
  m_b = project(b);
  m_d = m_b - m_a;
  const double w2 = m_d.dotProduct(m_d);
  behind = recorded = 0;
  if (w2 < m_tol) return false;
  m_w = std::sqrt(w2);
  auto rec = [&](double t) {
    if (startBounded && t <= 0.0) ++behind;
    else provider.record(t), ++recorded;
  };
  for (const ClipPoly* c = m_shape; c; c = c->nextContour()) {
    bool carry = false;
    for (const ClipEdgeElem* e = c->edges().first; e; e = e->next) {
      const double s0 = e->sidePlane.dist(m_a), s1 = e->sidePlane.dist(m_b);
      if (std::fabs(s0 - s1) <= m_tol2) continue;
      const Hit h = hitOf(*e);
      if (endBounded && h.t >= 1.0 && !carry) continue;
      const bool within = 0.0 <= h.u && h.u <= 1.0;
      if (!carry && std::fabs(h.u) > m_vtol) {
        if (std::fabs(h.u - 1.0) > m_vtol) {
          if (within) rec(h.t);
          continue;
        }
        const ClipEdgeElem* n = neighbour(*c, e, true);
        const Hit hn = hitOf(*n);
        if (std::fabs(hn.u) <= m_vtol || (0.0 <= hn.u && hn.u <= 1.0)) {
          carry = true;
          if (hn.u < 1.0) continue;
        } else if ((n->sidePlane.dist(m_a) < 0.0) != (n->sidePlane.dist(m_b) < 0.0)) {
          continue;
        }
        if (within) rec(h.t);
        continue;
      }
      const ClipEdgeElem* p = neighbour(*c, e, false);
      const Hit hp = hitOf(*p);
      int mode = 0;  // 0 no record, 1 same, 2 opposite
      if (carry || std::fabs(hp.u - 1.0) <= m_vtol) mode = 1;
      else if (hp.u < 0.0) mode = within ? 1 : 0;
      else if (hp.u <= 1.0 && (!endBounded || hp.t <= 1.0)) mode = 2;
      else mode = within ? 1 : 0;
      const int sigma = sign(m_d.dotProduct(e->sidePlane.normal)) + sign(m_d.dotProduct(p->sidePlane.normal));
      const bool crossing = (mode == 1 && sigma != 0) || (mode == 2 && sigma == 0);
      if (crossing && (!endBounded || h.t <= 1.0)) rec(h.t);
      carry = false;
    }
  }
  return true;
}

namespace {

bool exClipPolylineRun(const ClipPoly& shape, ClipPolyline& run, ClipLinearBasicDataProvider& provider,
                       const ZaGePoint3d& a, const ZaGePoint3d& b, bool startBounded) {
  int behind = 0, recorded = 0;
  if (!run.segment(a, b, startBounded, false, provider, behind, recorded)) {
    ++(shape.checkPtVisibility(run.project(b)) ? run.insideCount : run.outsideCount);
    return false;
  }
  const int s = run.startState(behind);
  if (recorded == 0) ++(s ? run.insideCount : run.outsideCount);
  else provider.mergeParams(s);
  return true;
}

}  // namespace

// The rectangle pre-test of a complex shape: a line parallel to a side
// with its origin outside misses the shape.
bool ClipPoly::clipLine(const ZaGePoint3d& origin, const ZaGeVector3d& dir, ClipParamChain& params, ClipInterval*) {
  const double tol = m_tol3d.tol;
  if (m_nextContour || complexity() != 0) {
    for (const Plane& p : m_rectPlanes) {
      const bool crossed = p.traceBidirection(origin, dir, nullptr, nullptr, nullptr, tol);
      const bool inner = p.dist(origin) >= -tol;
      if (!crossed && !inner) return isInverted();
      if (crossed && inner) break;
    }
  }
  if (m_basis.zAxis.isParallelTo(dir, ZaGeTol(tol, tol))) return checkPtVisibility(origin);
  ClipPolyline run(this);
  ClipLinearBasicDataProvider provider{m_owner, &params, {}, 0};
  exClipPolylineRun(*this, run, provider, origin, origin + dir, false);
  provider.pending.removeAll();
  return params.isEmpty() ? isInverted() : !params.first->entering;
}

bool ClipPoly::clipRay(const ZaGePoint3d& origin, const ZaGeVector3d& dir, ClipParamChain& params, ClipInterval*) {
  const double tol = m_tol3d.tol;
  if (m_nextContour || complexity() != 0) {
    bool reaches = true;
    for (const Plane& p : m_rectPlanes) {
      double t = 0.0;
      const bool ahead = p.traceBidirection(origin, dir, nullptr, &t, nullptr, tol) && t >= -tol;
      const bool inner = p.dist(origin) >= -tol;
      if (!ahead && !inner) {
        reaches = false;
        break;
      }
      if (ahead && inner) break;
    }
    if (!reaches) return isInverted();
  }
  if (m_basis.zAxis.isParallelTo(dir, ZaGeTol(tol, tol))) return checkPtVisibility(origin);
  ClipPolyline run(this);
  ClipLinearBasicDataProvider provider{m_owner, &params, {}, 0};
  exClipPolylineRun(*this, run, provider, origin, origin + dir, true);
  provider.pending.removeAll();
  return params.isEmpty() ? isInverted() : !params.first->entering;
}

bool ClipPoly::clipLineSegment(unsigned n, const ZaGePoint3d* points, ClipParamChain& params,
                               ClipInterval* interval) {
  unsigned first = 0, end = n;
  if (interval && interval->from) first = unsigned(interval->from->segment);
  if (interval && interval->to) end = unsigned(interval->to->segment) + 1;
  if (end > n) end = n;
  ClipPolyline run(this);
  ClipLinearBasicDataProvider provider{m_owner, &params, {}, 0};
  int state = -1;
  unsigned deferred = 0;
  auto count = [&](int s) {
    (s ? run.insideCount : run.outsideCount) += deferred + 1;
    deferred = 0;
  };
  for (unsigned i = first; i < end; ++i) {
    provider.segment = std::int32_t(i);
    int behind = 0, recorded = 0;
    if (!run.segment(points[i], points[i + 1], true, true, provider, behind, recorded)) {
      if (state < 0) ++deferred;
      else count(state);
      continue;
    }
    const int s = run.startState(behind);
    bool jumped = false;
    if (state >= 0 && state != s) {
      jumped = true;
      if (i >= 1 && state == 1) provider.addJoint(1.0, std::int32_t(i) - 1, false);
      else provider.addJoint(0.0, std::int32_t(i), state == 0);
    }
    state = s;
    if (recorded) state = provider.mergeParams(s);
    else if (!jumped) count(s);
  }
  if (state < 0 && end > first) {
    const bool in = checkPtVisibility(run.project(points[end]));
    (in ? run.insideCount : run.outsideCount) += deferred;
  }
  provider.pending.removeAll();
  if (!params.isEmpty()) return !params.first->entering;
  if (run.insideCount == end - first) return true;
  if (run.outsideCount == end - first) return false;
  return checkPtVisibility(points[0]);
}

}  // namespace ExClip
