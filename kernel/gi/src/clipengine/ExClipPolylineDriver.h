// The driver that finds where segments cross the boundary of a polygon clip
// shape, in the projection along its normal, and the provider of curve
// parameters that lines, rays and polylines record their crossings in.
#pragma once

#include <cmath>

#include "gi/clipengine/ExClipContext.h"
#include "gi/clipengine/ExClipPoly.h"

namespace ExClip {

/// Collects the crossings of one segment in `pending` until their flags are known.
struct ClipLinearBasicDataProvider {
  ClipContext* context = nullptr;
  ClipParamChain* result = nullptr;
  ClipParamChain pending;
  std::int32_t segment = 0;

  void record(double t, double, const ClipEdgeElem*) { pending.insert(context->newParam(t, segment, false)); }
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

/// One line through `origin` and `secondPoint` (parameter 0 and 1).
struct ClipXLineDataProvider : ClipLinearBasicDataProvider {
  const ZaGePoint3d* origin = nullptr;
  ZaGePoint3d secondPoint{0.0, 0.0, 0.0};
};

/// Segments `current` .. `last` of a run of points; segment i runs from
/// points[i] to points[i + 1].
struct ClipPolylineDataProvider : ClipLinearBasicDataProvider {
  std::uint32_t current = 0, last = 0;
  const ZaGePoint3d* points = nullptr;
};

/// Pre-tests of a line against the four planes of a shape's rectangle.
struct CheckRayBBox {
  static bool reaches(const Plane& p, const ZaGePoint3d& o, const ZaGeVector3d& dir, double tol) {
    double t = 0.0;
    return p.traceBidirection(o, dir, nullptr, &t, nullptr, tol) && t >= -tol;
  }
};
struct CheckXLineBBox {
  static bool reaches(const Plane& p, const ZaGePoint3d& o, const ZaGeVector3d& dir, double tol) {
    return p.traceBidirection(o, dir, nullptr, nullptr, nullptr, tol);
  }
};

/// False when the line (or ray) cannot reach the shape: a plane it does not
/// reach with its origin outside. True at the first plane it reaches from
/// inside, and after the fourth (a line along the extrusion inside the
/// rectangle, which the caller answers by point visibility).
template <class Check>
bool checkLineBBox(const ZaGePoint3d& origin, const ZaGeVector3d& dir, const Plane* planes, double tol) {
  for (int i = 0; i < 4; ++i) {
    const bool reached = Check::reaches(planes[i], origin, dir, tol);
    const bool inner = planes[i].dist(origin) >= -tol;
    if (!reached && !inner) return false;
    if (reached && inner) return true;
  }
  return true;
}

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
  template <class Provider>
  bool segment(const ZaGePoint3d& a, const ZaGePoint3d& b, bool startBounded, bool endBounded, Provider& provider,
               int& behind, int& recorded);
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

inline ClipPolyline::Hit ClipPolyline::hitOf(const ClipEdgeComposition& e) const {
  const double s0 = e.sidePlane.dist(m_a), s1 = e.sidePlane.dist(m_b);
  const double t = -s0 / (s1 - s0);
  return {t, (m_a + m_d * t - e.start()).dotProduct(e.direction) / e.length};
}

inline const ClipEdgeElem* ClipPolyline::neighbour(const ClipPoly& c, const ClipEdgeElem* e, bool forward) const {
  const ClipEdgeElem* n = e;
  for (;;) {
    n = forward ? (n->next ? n->next : c.edges().first) : (n->prev ? n->prev : c.edges().last);
    if (n == e) return e;
    if (!(m_w < m_m || std::fabs(m_d.dotProduct(n->direction)) / m_w > 1.0 - m_m)) return n;
  }
}

template <class Provider>
bool ClipPolyline::segment(const ZaGePoint3d& a, const ZaGePoint3d& b, bool startBounded, bool endBounded,
                           Provider& provider, int& behind, int& recorded) {
  m_a = project(a);
  m_b = project(b);
  m_d = m_b - m_a;
  const double w2 = m_d.dotProduct(m_d);
  behind = recorded = 0;
  if (w2 < m_tol) return false;
  m_w = std::sqrt(w2);
  const ClipEdgeElem* e = nullptr;
  auto rec = [&](double t, double u) {
    if (startBounded && t <= 0.0) ++behind;
    else provider.record(t, u, e), ++recorded;
  };
  for (const ClipPoly* c = m_shape; c; c = c->nextContour()) {
    bool carry = false;
    for (e = c->edges().first; e; e = e->next) {
      const double s0 = e->sidePlane.dist(m_a), s1 = e->sidePlane.dist(m_b);
      if (std::fabs(s0 - s1) <= m_tol2) continue;
      const Hit h = hitOf(*e);
      if (endBounded && h.t >= 1.0 && !carry) continue;
      const bool within = 0.0 <= h.u && h.u <= 1.0;
      if (!carry && std::fabs(h.u) > m_vtol) {
        if (std::fabs(h.u - 1.0) > m_vtol) {
          if (within) rec(h.t, h.u);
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
        if (within) rec(h.t, h.u);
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
      if (crossing && (!endBounded || h.t <= 1.0)) rec(h.t, h.u);
      carry = false;
    }
  }
  return true;
}

}  // namespace ExClip
