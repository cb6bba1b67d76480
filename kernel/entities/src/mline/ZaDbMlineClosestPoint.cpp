// The multiline's closest point, measured on its own drawing: the drawing in
// the explode regeneration type (no fill, every run and joint line as
// two-point polylines) goes through a small vectorizer into a receiver that
// keeps the point nearest to the given one; and the element under a point.
#include <cmath>

#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "entities/mline/ZaDbMline.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/curves/ZaGeRay3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "gi/conveyor/GiEmptyGeometry.h"
#include "gi/vectorizer/GiBaseVectorizer.h"
#include "runtime/rx/RxObject.h"

namespace zadb_mline_closest {
constexpr double kTwoPi = 6.28318530717958647692;

/// Receives the drawing's primitives (world coordinates) and keeps the
/// point of them nearest to the given point; the first of equal candidates
/// wins. Primitives other than polylines, circles and arcs are ignored.
class MLineClosestPtCalculator : public ZaGiEmptyGeometry {
 public:
  MLineClosestPtCalculator(bool extend, const ZaGePoint3d& given) : m_extend(extend), m_given(given) {}

  void polylineProc(std::int32_t n, const ZaGePoint3d* pts, const ZaGeVector3d*, const ZaGeVector3d*,
                    std::int64_t) override {
    if (n == 1) return checkPoint(pts[0]);
    for (std::int32_t i = 1; i < n; ++i) {
      if (m_extend) checkCurve(ZaGeLine3d(pts[i - 1], pts[i]));
      else checkCurve(ZaGeLineSeg3d(pts[i - 1], pts[i]));
    }
  }
  void circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal, const ZaGeVector3d*) override {
    checkCurve(ZaGeCircArc3d(center, normal, radius));
  }
  void circleProc(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c, const ZaGeVector3d*) override {
    ZaGeCircArc3d circle(a, b, c);
    checkCurve(ZaGeCircArc3d(circle.center(), circle.normal(), circle.radius()));
  }
  void circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                       const ZaGeVector3d& startVector, double sweep, ZaGiArcType, const ZaGeVector3d*) override {
    if (m_extend) return checkCurve(ZaGeCircArc3d(center, normal, radius));
    // A negative sweep runs the other way round: the same arc about the
    // opposite normal.
    const ZaGeVector3d n = sweep < 0.0 ? -normal : normal;
    checkCurve(ZaGeCircArc3d(center, n, startVector, radius, 0.0, std::fabs(sweep)));
  }
  void circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end, ZaGiArcType,
                       const ZaGeVector3d*) override {
    ZaGeCircArc3d arc(start, point, end);
    if (m_extend) arc = ZaGeCircArc3d(arc.center(), arc.normal(), arc.radius());
    checkCurve(arc);
  }
  void ellipArcProc(const ZaGeEllipArc3d& arc, const ZaGePoint3d*, ZaGiArcType, const ZaGeVector3d*) override {
    if (!m_extend) return checkCurve(arc);
    ZaGeEllipArc3d full(arc);
    full.setAngles(0.0, kTwoPi);
    checkCurve(full);
  }

  bool isOutput() const { return m_hasResult; }
  const ZaGePoint3d& getOutput() const { return m_result; }

 private:
  void checkCurve(const ZaGeCurve3d& curve) { checkPoint(curve.closestPointTo(m_given)); }
  void checkPoint(const ZaGePoint3d& p) {
    const double distance = p.distanceTo(m_given);
    if (m_hasResult && !(distance < m_best)) return;
    m_hasResult = true;
    m_result = p;
    m_best = distance;
  }

  bool m_extend;
  ZaGePoint3d m_given;
  bool m_hasResult = false;
  ZaGePoint3d m_result;
  double m_best = 0.0;
};

/// A vectorizer for the query alone: it draws multilines (and nothing
/// else) in the explode regeneration type, also when they are invisible or
/// on layers that are off or frozen.
class ZaGiDrawMLineForClosestPoint : public ZaGiBaseVectorizer {
 public:
  explicit ZaGiDrawMLineForClosestPoint(ZaDbDatabase* db) {
    setVectorizerFlags(kDrawInvisible | kDrawLayerOff | kDrawLayerFrozen | kDrawNonPlottable, true);
    m_context.setDatabase(db, false);
    setContext(&m_context);
    beginViewVectorization();
  }
  ~ZaGiDrawMLineForClosestPoint() override {
    endViewVectorization();
    setContext(nullptr);
    m_context.setDatabase(nullptr, false);
  }
  ZaGiRegenType regenType() const override { return ZaGiRegenType(5); }
  void attachOutputNode(ZaGiConveyorGeometry& receiver) { output().setDestGeometry(receiver); }
  void draw(const ZaGiDrawable* drawable) override {
    if (dynamic_cast<const ZaDbMline*>(drawable)) ZaGiBaseVectorizer::draw(drawable);
  }

 private:
  ZaStaticRxObject<ZaGiContextForDbDatabase> m_context;
};

/// Sets the exclude-caps flag for the duration of a query.
class ExcludeCapsScope {
 public:
  ExcludeCapsScope(ZaDbMlineImpl* r, bool exclude) : m_r(r), m_saved(r->m_flags) {
    if (exclude) r->m_flags = std::uint16_t(r->m_flags | ZaDbMlineImpl::kExcludeCaps);
  }
  ~ExcludeCapsScope() { m_r->m_flags = m_saved; }
  ExcludeCapsScope(const ExcludeCapsScope&) = delete;
  ExcludeCapsScope& operator=(const ExcludeCapsScope&) = delete;

 private:
  ZaDbMlineImpl* m_r;
  std::uint16_t m_saved;
};

double firstParam(const MLVertex& v, int k) {
  const ZaArray<double>& p = v.segments[unsigned(k)].params;
  return p.isEmpty() ? 0.0 : p.first();
}
ZaGePoint3d elementPoint(const MLVertex& v, int k) { return v.position + v.miter * firstParam(v, k); }
int commonRecords(const MLVertex& a, const MLVertex& b) {
  return int(std::min(a.segments.length(), b.segments.length()));
}

/// The first element whose ray from its point at `from` through its point
/// at `to` holds `x`, else -1.
int elementOnRay(const MLVertex& from, const MLVertex& to, const ZaGePoint3d& x) {
  for (int k = 0; k < commonRecords(from, to); ++k) {
    const ZaGePoint3d a = elementPoint(from, k), b = elementPoint(to, k);
    if (!a.isEqualTo(b) && ZaGeRay3d(a, b).isOn(x)) return k;
  }
  return -1;
}
}  // namespace zadb_mline_closest

using namespace zadb_mline_closest;

ZaResult ZaDbMline::getClosestPointTo(const ZaGePoint3d& givenPoint, ZaGePoint3d& pointOnMline, bool extend,
                                      bool excludeCaps) const {
  assertReadEnabled();
  MLineClosestPtCalculator calculator(extend, givenPoint);
  {
    ZaStaticRxObject<ZaGiDrawMLineForClosestPoint> drawer(database());
    drawer.attachOutputNode(calculator);
    ExcludeCapsScope scope(mlineImpl(), excludeCaps);
    drawer.draw(this);
  }
  if (!calculator.isOutput()) return eDegenerateGeometry;
  pointOnMline = calculator.getOutput();
  return eOk;
}

ZaResult ZaDbMline::getClosestPointTo(const ZaGePoint3d& givenPoint, const ZaGeVector3d& direction,
                                      ZaGePoint3d& pointOnMline, bool extend, bool excludeCaps) const {
  assertReadEnabled();
  ZaGePlane plane;
  getPlane(plane);
  // A direction in the plane (or none at all) projects nowhere.
  if (direction.isZeroLength() || direction.isPerpendicularTo(plane.normal())) return eInvalidInput;
  return getClosestPointTo(givenPoint.project(plane, direction), pointOnMline, extend, excludeCaps);
}

int ZaDbMline::element(const ZaGePoint3d& x) const {
  assertReadEnabled();
  const ZaArray<MLVertex>& vs = mlineImpl()->m_vertices;
  const int n = int(vs.length());
  if (n < 2) return -1;
  const bool closed = mlineImpl()->closed();
  const int last = closed && n > 2 ? n : n - 1;
  for (int i = 1; i <= last; ++i) {
    const MLVertex& a = vs[unsigned(i - 1)];
    const MLVertex& b = vs[unsigned(i == n ? 0 : i)];
    for (int k = 0; k < commonRecords(a, b); ++k)
      if (ZaGeLineSeg3d(elementPoint(a, k), elementPoint(b, k)).isOn(x)) return k;
  }
  if (closed) return -1;
  const int before = elementOnRay(vs[1], vs[0], x);
  return before >= 0 ? before : elementOnRay(vs[unsigned(n - 2)], vs[unsigned(n - 1)], x);
}
