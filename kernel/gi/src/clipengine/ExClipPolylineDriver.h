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
  /// A state change at a vertex: at the end of segment `seg` or at its start.
  void joint(std::int32_t seg, bool atEnd, bool entering) { addJoint(atEnd ? 1.0 : 0.0, seg, entering); }
};

/// One line through `origin` and `secondPoint` (parameter 0 and 1).
struct ClipXLineDataProvider : ClipLinearBasicDataProvider {
  static constexpr bool kSingleSegment = true;
  const ZaGePoint3d* origin = nullptr;
  ZaGePoint3d secondPoint{0.0, 0.0, 0.0};
};

/// Segments `current` .. `last` of a run of points; segment i runs from
/// points[i] to points[i + 1].
struct ClipPolylineDataProvider : ClipLinearBasicDataProvider {
  static constexpr bool kSingleSegment = false;
  std::uint32_t current = 0, last = 0;
  const ZaGePoint3d* points = nullptr;

  bool segmentAt(ZaGePoint3d& a, ZaGePoint3d& b) {
    if (current >= last) return false;
    segment = std::int32_t(current);
    a = points[current], b = points[current + 1];
    return true;
  }
  void advance() { ++current; }
  void finish() {}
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

/// The crossings of one projected segment A -> B with every contour edge.
class ClipPolylineSegments {
 public:
  explicit ClipPolylineSegments(const ClipPoly* shape) : m_shape(shape) {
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

inline ClipPolylineSegments::Hit ClipPolylineSegments::hitOf(const ClipEdgeComposition& e) const {
  const double s0 = e.sidePlane.dist(m_a), s1 = e.sidePlane.dist(m_b);
  const double t = -s0 / (s1 - s0);
  return {t, (m_a + m_d * t - e.start()).dotProduct(e.direction) / e.length};
}

inline const ClipEdgeElem* ClipPolylineSegments::neighbour(const ClipPoly& c, const ClipEdgeElem* e, bool forward) const {
  const ClipEdgeElem* n = e;
  for (;;) {
    n = forward ? (n->next ? n->next : c.edges().first) : (n->prev ? n->prev : c.edges().last);
    if (n == e) return e;
    if (!(m_w < m_m || std::fabs(m_d.dotProduct(n->direction)) / m_w > 1.0 - m_m)) return n;
  }
}

template <class Provider>
bool ClipPolylineSegments::segment(const ZaGePoint3d& a, const ZaGePoint3d& b, bool startBounded, bool endBounded,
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

/// The driver of one provider: its segments in order against the shape,
/// with the states and counters that join them (a line provider has one).
template <class Provider>
class ClipPolyline : public ClipPolylineSegments {
 public:
  ClipPolyline(const ClipPoly* shape, Provider* provider) : ClipPolylineSegments(shape), m_shapeRef(*shape), provider(provider) {}
  void run(bool startBounded, bool endBounded, bool closed) {
    if constexpr (Provider::kSingleSegment) runLine(startBounded, endBounded, closed);
    else runSegments(startBounded, endBounded, closed);
  }

 private:
  void runLine(bool startBounded, bool endBounded, bool closed) {
    const ZaGePoint3d& a = *provider->origin;
    const ZaGePoint3d& b = provider->secondPoint;
    int behind = 0, recorded = 0;
    if (!segment(a, b, startBounded, endBounded, *provider, behind, recorded)) {
      ++(m_shapeRef.checkPtVisibility(project(b)) ? insideCount : outsideCount);
      return;
    }
    const int s = startState(behind);
    if (recorded == 0) {
      ++(s ? insideCount : outsideCount);
      return;
    }
    const int e = provider->mergeParams(s);
    if (closed && e != s) provider->joint(0, e == 0, e == 0);
  }
  void runSegments(bool startBounded, bool endBounded, bool closed);
  void count(int state, unsigned& deferred) {
    (state ? insideCount : outsideCount) += deferred + 1;
    deferred = 0;
  }

  const ClipPoly& m_shapeRef;

 public:
  Provider* provider;
};

template <class Provider>
void ClipPolyline<Provider>::runSegments(bool startBounded, bool endBounded, bool closed) {
  int state = -1, firstState = -1;
  unsigned deferred = 0;
  std::int32_t lastSegment = -1;
  ZaGePoint3d a, b, lastPoint;
  while (provider->segmentAt(a, b)) {
    const std::int32_t seg = provider->segment;
    lastSegment = seg, lastPoint = b;
    int behind = 0, recorded = 0;
    if (!segment(a, b, startBounded, endBounded, *provider, behind, recorded)) {
      if (state < 0) ++deferred;
      else count(state, deferred);
      provider->advance();
      continue;
    }
    const int s = startState(behind);
    bool jumped = false;
    if (state < 0) {
      firstState = s;
    } else if (state != s) {
      jumped = true;
      if (seg >= 1 && state == 1) provider->joint(seg - 1, true, false);
      else provider->joint(seg, false, state == 0);
    }
    state = s;
    if (recorded) state = provider->mergeParams(s);
    else if (!jumped) count(s, deferred);
    provider->advance();
  }
  provider->finish();
  if (state < 0) {
    if (lastSegment >= 0) (m_shapeRef.checkPtVisibility(project(lastPoint)) ? insideCount : outsideCount) += deferred;
  } else if (closed && state != firstState) {
    if (state == 0) provider->joint(lastSegment, true, true);
    else provider->joint(0, false, false);
  }
}

}  // namespace ExClip
