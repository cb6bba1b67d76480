// The farthest point where a line meets a block's drawn geometry, for the
// leader lines and landings that end at block content.
#include "ZaDbMLeaderIntersect.h"

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <optional>

#include "database/root/ZaDbFileLiterals.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "runtime/gi/GiDrawable.h"
#include "runtime/rx/ZaError.h"

// Draws a block reference into a geometry sink that intersects each arriving primitive with one
// infinite line and keeps the hit farthest along the line's direction. The drawer feeds the
// calculator as its output node, while the calculator asks the drawer which drawable is current in
// order to leave out images and wipeouts. Curves and polylines all end in one routine that
// compares candidates. Context, deviation and drawer must be set before drawing starts. The result
// begins as the line's own point, which is what comes back when nothing is met.
LineIntersectCalculator::LineIntersectCalculator(const ZaGePoint3d& point, const ZaGeVector3d& direction)
    : m_point(point), m_direction(direction), m_intersection(point), m_bestParameter(-double(FLT_MAX)) {}

// Drops the base class's pointer to the drawer, which getBlockIntersectionPoint destroys before
// the calculator because it is created later.
LineIntersectCalculator::~LineIntersectCalculator() { ZaGiGeometrySimplifier::setDrawContext(nullptr); }

void LineIntersectCalculator::setDrawContext(ZaGiConveyorContext* context) {
  m_pDrawContext = context;
  ZaGiGeometrySimplifier::setDrawContext(context);
}

namespace ZaDbMLeaderIntersectDetail {
bool skipped(const ZaGiDrawable* drawable) {
  const ZaRxObject* object = dynamic_cast<const ZaRxObject*>(drawable);
  // A drawable without a runtime class can't be matched by name, so its geometry counts.
  if (!object || !object->isA()) return false;
  const ZaString name = object->isA()->name();
  return name == ZaDbFileLiterals::RasterImage::kWipeoutClassName ||
         name == ZaDbFileLiterals::RasterImage::kClassName;
}
}  // namespace ZaDbMLeaderIntersectDetail

void LineIntersectCalculator::processPoint(const ZaGePoint3d& candidate) {
  // The direction needn't be of unit length, since its length scales every candidate alike. Hits
  // behind the start point count too: with parameters -3 and 5 the second wins, but -3 alone is
  // still taken. On a tie the first hit stays, and a NaN parameter fails the test and is dropped.
  const double t = m_direction.dotProduct(candidate - m_point);
  if (!(t > m_bestParameter)) return;
  // Checked after the parameter so that the class name lookup runs only for candidates that would
  // win.
  if (m_drawer && ZaDbMLeaderIntersectDetail::skipped(m_drawer->drawable())) return;
  m_bestParameter = t;
  m_intersection = candidate;
}

void LineIntersectCalculator::processHits(bool hit, int count, const ZaGePoint3d& first,
                                          const ZaGePoint3d& second) {
  if (!hit) return;
  // The curve reports up to two points; the second is read only when the count says it was filled
  // in.
  if (count > 0) processPoint(first);
  if (count > 1) processPoint(second);
}

void LineIntersectCalculator::processCurve(const ZaGeCircArc3d& arc) {
  // A zero direction defines no line, so the curve is passed over and the result stays as it was.
  if (m_direction.length() <= 0.0) return;
  int count = 0;
  ZaGePoint3d first, second;
  const bool hit = arc.intersectWith(ZaGeLine3d(m_point, m_direction), count, first, second);
  processHits(hit, count, first, second);
}

void LineIntersectCalculator::processCurve(const ZaGeEllipArc3d& arc) {
  if (m_direction.length() <= 0.0) return;
  int count = 0;
  ZaGePoint3d first, second;
  const bool hit = arc.intersectWith(ZaGeLine3d(m_point, m_direction), count, first, second);
  processHits(hit, count, first, second);
}

void LineIntersectCalculator::circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                         const ZaGeVector3d*) {
  if (normal.length() <= 0.0) return;
  processCurve(ZaGeCircArc3d(center, normal, radius));
}

void LineIntersectCalculator::circleProc(const ZaGePoint3d& first, const ZaGePoint3d& second,
                                         const ZaGePoint3d& third, const ZaGeVector3d*) {
  ZaGeCircArc3d circle(first, second, third);
  // Three points give an arc from the first to the third; widening it to the full turn makes hits
  // on the remaining part of the circle count.
  circle.setAngles(0.0, 2.0 * M_PI);
  processCurve(circle);
}

void LineIntersectCalculator::circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                              const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType,
                                              const ZaGeVector3d*) {
  if (normal.length() <= 0.0 || startVector.length() <= 0.0) return;
  // Keeps the start angle at or below the end angle for either sweep sign: a sweep of -1.5 gives
  // the range -1.5 to 0, and 1.5 gives 0 to 1.5, both measured from the start vector.
  processCurve(ZaGeCircArc3d(center, normal, startVector, radius, std::min(0.0, sweepAngle),
                             std::max(0.0, sweepAngle)));
}

void LineIntersectCalculator::circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point,
                                              const ZaGePoint3d& end, ZaGiArcType, const ZaGeVector3d*) {
  processCurve(ZaGeCircArc3d(start, point, end));
}

void LineIntersectCalculator::ellipArcProc(const ZaGeEllipArc3d& arc, const ZaGePoint3d*, ZaGiArcType,
                                           const ZaGeVector3d*) {
  processCurve(arc);
}

void LineIntersectCalculator::polygonOut(std::int32_t numPoints, const ZaGePoint3d* points, const ZaGeVector3d*) {
  polylineOut(numPoints, points);
}

void LineIntersectCalculator::polylineOut(std::int32_t numPoints, const ZaGePoint3d* points) {
  if (numPoints <= 0 || !points) return;
  if (numPoints == 1) return processPoint(points[0]);
  if (m_direction.length() <= 0.0) return;
  const ZaGeLine3d line(m_point, m_direction);
  for (std::int32_t i = 0; i + 1 < numPoints; ++i) {
    // Coincident neighbours form a segment without direction, which can't be intersected.
    if (points[i].isEqualTo(points[i + 1])) continue;
    ZaGePoint3d hit;
    if (ZaGeLineSeg3d(points[i], points[i + 1]).intersectWith(line, hit)) processPoint(hit);
  }
}

ZaGiDrawEntityForIntersection::ZaGiDrawEntityForIntersection() {
  // The context has to be in place before vectorization begins; the destructor undoes the steps in
  // reverse and then detaches the database from the context.
  setContext(&m_context);
  beginViewVectorization();
}

ZaGiDrawEntityForIntersection::~ZaGiDrawEntityForIntersection() {
  endViewVectorization();
  setContext(nullptr);
  m_context.setDatabase(nullptr, false);
}

void ZaGiDrawEntityForIntersection::draw(const ZaGiDrawable* pDrawable) {
  if (!pDrawable) return;
  // The outer drawable is put back on both the normal and the throwing path, so after a nested
  // call the calculator's skip test again sees the entity whose geometry is arriving.
  const ZaGiDrawable* previous = m_drawable;
  m_drawable = pDrawable;
  try {
    pDrawable->worldDraw(this);
  } catch (...) {
    m_drawable = previous;
    throw;
  }
  m_drawable = previous;
}

ZaGePoint3d ZaDbMLeaderGeometry::getBlockIntersectionPoint(const ZaDbBlockReference* reference,
                                                           const ZaGePoint3d& point, const ZaGeVector3d& direction) {
  if (!reference) return point;
  ZaStaticRxObject<LineIntersectCalculator> calculator(point, direction);
  // Held in an optional so that only construction sits inside the try block while the drawer lives
  // on to the end of the function.
  std::optional<ZaStaticRxObject<ZaGiDrawEntityForIntersection>> made;
  try {
    made.emplace();
  } catch (const ZaError&) {
    return point;  // no vectorizer without the geometry-interface module: nothing is met
  }
  ZaStaticRxObject<ZaGiDrawEntityForIntersection>& drawer = *made;
  ZaDbDatabase* db = reference->database();
  // A reference not yet added to a database has none of its own, so the one owning its block
  // record is used.
  drawer.setDatabase(db ? db : reference->blockTableRecord().database());
  drawer.attachOutputNode(calculator);
  calculator.setDrawContext(&drawer);
  calculator.setDeviation(static_cast<const ZaGiDeviation*>(&drawer));
  calculator.setDrawer(&drawer);
  // Runs the whole calculation: the primitives reach the calculator during this call, so the
  // intersection is final once it returns.
  drawer.draw(reference);
  return calculator.getIntersection();
}
