// Collecting what an entity draws, in world coordinates, for selection.
#include "ZaDbSelectionOutline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "database/entity/ZaDbEntity.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiTextStyle.h"

namespace zadb_selectoutline {
// Bounds on the chords of one curve: enough to follow a small curve, few
// enough that a huge radius or a hostile deviation stays cheap.
constexpr int kMinSegments = 8;
constexpr int kMaxSegments = 512;
constexpr double kTwoPi = 6.28318530717958647692;
// Past this many points an entity is judged by its box: a pick needs no
// more, and a damaged or hostile drawing cannot make one pick take
// unbounded memory.
constexpr std::size_t kMaxPoints = std::size_t(1) << 20;
}  // namespace zadb_selectoutline

using namespace zadb_selectoutline;

// The middle of a chord over an angle a lies r * (1 - cos(a / 2)) inside the circle, so setting
// that gap to the deviation gives the widest angle one chord may span. With radius 100 and
// deviation 1 the step is 2 * acos(0.99), about 0.283 radians, and a full circle takes 23 chords.
int ZaDbSelectionOutline::arcSegments(double radius, double sweep) const {
  const double r = std::fabs(radius);
  // An arc within the deviation of its chord needs no more than a few.
  const int fewest = std::fabs(sweep) >= kTwoPi ? 4 : 1;
  if (!(r > 0.0) || !std::isfinite(r) || !(m_deviation > 0.0)) return kMinSegments;
  // A deviation above twice the radius would put acos outside its domain. A full circle still gets
  // four chords, since one chord would join its start to itself.
  if (m_deviation >= r) return fewest;
  const double step = 2.0 * std::acos(1.0 - m_deviation / r);
  const double n = std::ceil(std::fabs(sweep) / step);
  // The clamp works on the double: when the deviation is too small to change 1.0, the step is 0
  // and n is infinite for a sweep other than 0, which becomes 512 before the cast to int.
  return int(std::clamp(n, double(fewest), double(kMaxSegments)));
}

// m_points grows only here and never passes the cap, so the subtraction cannot wrap, whereas a sum
// with a huge n could. Callers ask before they store and keep nothing on false.
bool ZaDbSelectionOutline::room(std::size_t n) {
  // Once the box must answer, nothing more is worth keeping.
  if (!m_exact || n > kMaxPoints - m_points) {
    inexact();
    return false;
  }
  m_points += n;
  return true;
}

void ZaDbSelectionOutline::keepWorld(std::vector<ZaGePoint3d> points, bool closed, std::int64_t marker) {
  if (points.empty() || !room(points.size())) return;
  m_anchors.push_back(points.front());
  m_paths.push_back(ZaDbSelectionPath{std::move(points), closed, marker});
}

void ZaDbSelectionOutline::keep(std::int32_t n, const ZaGePoint3d* points, bool closed) {
  if (!m_exact || n <= 0 || !points || thickness() != 0.0 || std::size_t(n) > kMaxPoints - m_points)
    return inexact();
  const ZaGeMatrix3d toWorld = getModelToWorldTransform();
  std::vector<ZaGePoint3d> world;
  for (std::int32_t i = 0; i < n; ++i) world.push_back(toWorld * points[i]);
  keepWorld(std::move(world), closed, m_marker);
}

void ZaDbSelectionOutline::keepMarked(std::int32_t n, const ZaGePoint3d* points, std::int64_t marker) {
  const std::int64_t current = m_marker;
  m_marker = marker;
  keep(n, points, false);
  m_marker = current;
}

void ZaDbSelectionOutline::collect(std::int32_t n, const ZaGePoint3d* points, const ZaGeVector3d*,
                                   std::int64_t marker) {
  // A marker given with the points names each segment in turn.
  if (marker < 1 || n < 2 || !points) return keep(n, points, false);
  // With marker 5 and four points the paths are 0-1, 1-2 and 2-3 under 5, 6 and 7. Inner points
  // belong to two paths, so this run counts six points against the cap.
  for (std::int32_t i = 0; i + 1 < n && m_exact; ++i) keepMarked(2, points + i, marker + i);
}

// Samples the curve at equal steps of its parameter, both ends included, which gives segments + 1
// points. The count is a divisor and must be at least 1, which the callers ensure. A full circle
// is also kept as an open path, its last point falling on its first.
void ZaDbSelectionOutline::flatten(const ZaGeCurve3d& curve, int segments) {
  if (!m_exact || thickness() != 0.0) return inexact();
  m_hasCurves = true;
  ZaGeInterval range;
  curve.getInterval(range);
  const double lo = range.lowerBound(), hi = range.upperBound();
  if (!std::isfinite(lo) || !std::isfinite(hi)) return inexact();
  const ZaGeMatrix3d toWorld = getModelToWorldTransform();
  std::vector<ZaGePoint3d> world;
  for (int i = 0; i <= segments; ++i) world.push_back(toWorld * curve.evalPoint(lo + (hi - lo) * i / segments));
  keepWorld(std::move(world), false, m_marker);
}

void ZaDbSelectionOutline::collect(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal) {
  if (normal.isZeroLength()) return inexact();
  flatten(ZaGeCircArc3d(center, normal.normal(), std::fabs(radius)), arcSegments(radius, kTwoPi));
}

namespace zadb_selectoutline {
/// Whether three points lie on no circle.
bool collinear(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c) {
  const ZaGeVector3d u = b - a, v = c - a;
  const double scale = std::max(u.length(), v.length());
  // The cross product grows with the square of the size, so it is compared with the longer side
  // squared and the answer does not depend on the drawing's scale. With a longer side of 1000 the
  // limit is 1e-6. Two coinciding points give a product of 0 and count as straight too.
  return !(scale > 0.0) || u.crossProduct(v).length() <= 1e-12 * scale * scale;
}
}  // namespace zadb_selectoutline

void ZaDbSelectionOutline::collect(const ZaGePoint3d& first, const ZaGePoint3d& second, const ZaGePoint3d& third) {
  if (collinear(first, second, third)) return inexact();
  const ZaGeCircArc3d through(first, second, third);
  collect(through.center(), through.radius(), through.normal());
}

void ZaDbSelectionOutline::collect(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                   const ZaGeVector3d& start, double sweep, ZaGiArcType) {
  if (normal.isZeroLength() || start.isZeroLength() || !std::isfinite(sweep)) return inexact();
  // A negative sweep runs clockwise: the same arc about the reversed normal.
  const ZaGeVector3d axis = sweep < 0.0 ? -normal.normal() : normal.normal();
  // More than a full turn would only retrace the circle. A sweep of -pi/2 becomes the range 0 to
  // pi/2 about the reversed normal.
  const double s = std::min(std::fabs(sweep), kTwoPi);
  flatten(ZaGeCircArc3d(center, axis, start, std::fabs(radius), 0.0, s), arcSegments(radius, s));
}

void ZaDbSelectionOutline::collect(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                                   ZaGiArcType) {
  // Three points in a row draw the straight piece from the start to the end.
  if (collinear(start, point, end)) {
    const ZaGePoint3d ends[2] = {start, end};
    return keep(2, ends, false);
  }
  const ZaGeCircArc3d arc(start, point, end);
  flatten(arc, arcSegments(arc.radius(), arc.endAng() - arc.startAng()));
}

void ZaDbSelectionOutline::collect(const ZaGeEllipArc3d& arc, const ZaGePoint3d* ends, ZaGiArcType) {
  if (ends) return inexact();
  // The chords are counted for a circle of the larger radius; the ellipse is that circle squeezed
  // along one axis, which takes no chord further from the curve.
  flatten(arc, arcSegments(std::max(arc.majorRadius(), arc.minorRadius()), arc.endAng() - arc.startAng()));
}

void ZaDbSelectionOutline::collect(const ZaGeNurbCurve3d& curve) {
  // The deviation plays no part here: the count is eight chords per control point, held between 32
  // and 512. Four control points give 32, a hundred give 512 rather than 800.
  flatten(curve, std::clamp(curve.numControlPoints() * 8, 4 * kMinSegments, kMaxSegments));
}

void ZaDbSelectionOutline::collect(const ZaGiPolyline& polyline, std::uint32_t fromIndex, std::uint32_t numSegs) {
  // A polyline with widths draws an area, which its centre line does not
  // outline.
  const std::uint32_t verts = polyline.numVerts();
  // The index test also turns away a polyline without vertices, for which verts - 1 would wrap and
  // i % verts would divide by zero.
  if (!m_exact || fromIndex >= verts || polyline.hasWidth() || polyline.getConstantWidth() != 0.0 ||
      polyline.thickness() != 0.0 || thickness() != 0.0)
    return inexact();
  const std::uint32_t segs = polyline.isClosed() ? verts : verts - 1;
  const std::uint32_t last = numSegs == 0 ? segs : std::min(segs, fromIndex + numSegs);
  const ZaGeMatrix3d toPlane = ZaGeMatrix3d::planeToWorld(polyline.normal());
  const auto at = [&](std::uint32_t i) {
    ZaGePoint2d p;
    polyline.getPointAt(i % verts, p);
    return toPlane * ZaGePoint3d(p.x, p.y, polyline.elevation());
  };
  // Each segment is a path of its own under marker index + 1, as the
  // pipeline marks the segments it draws.
  for (std::uint32_t i = fromIndex; i < last && m_exact; ++i) {
    const double bulge = polyline.getBulgeAt(i);
    const ZaGePoint3d a = at(i), b = at(i + 1);
    std::vector<ZaGePoint3d> model{a};
    if (std::fabs(bulge) > 1e-12 && std::isfinite(bulge) && !a.isEqualTo(b)) {
      m_hasCurves = true;
      const ZaGeVector3d chord = b - a;
      // The bulge is the tangent of a quarter of the sweep, and the arc's middle lies bulge times
      // half the chord away from the chord. With normal z, a bulge of 1 from (0, 0) to (2, 0)
      // gives the offset (0, -1), so the arc is the half circle through (1, -1) and the sweep
      // below is 4 * atan(1) = pi.
      const ZaGeVector3d side = polyline.normal().normal().crossProduct(chord) * (-0.5 * bulge);
      const ZaGeCircArc3d arc(a, a + chord * 0.5 + side, b);
      const int n = arcSegments(arc.radius(), 4.0 * std::atan(std::fabs(bulge)));
      // Only the inner points are sampled; a and b go in as they are, so neighbouring segments
      // meet exactly.
      for (int k = 1; k < n; ++k) model.push_back(arc.evalPoint(arc.startAng() + (arc.endAng() - arc.startAng()) * k / n));
    }
    model.push_back(b);
    keepMarked(std::int32_t(model.size()), model.data(), std::int64_t(i) + 1);
  }
}

std::vector<ZaGePoint3d> ZaDbSelectionOutline::ringOf(std::int32_t n, const ZaGePoint3d* points) {
  // The result is empty only when the cap refuses it, since callers pass at least three points;
  // they take an empty ring as the sign to stop.
  if (!room(std::size_t(n))) return {};
  const ZaGeMatrix3d toWorld = getModelToWorldTransform();
  std::vector<ZaGePoint3d> ring;
  for (std::int32_t i = 0; i < n; ++i) ring.push_back(toWorld * points[i]);
  return ring;
}

ZaDbSelectionOutline::DrawableScope::DrawableScope(ZaDbSelectionOutline& outline, const char* primitive) {
  if (std::strcmp(primitive, "draw") != 0) return;
  m_outline = &outline;
  // Numbers start at 1 and are not reused within one draw, so two nested drawables drawn in turn
  // do not share an area; 0 stands for what the entity draws itself.
  outline.m_drawables.push_back(++outline.m_drawableCount);
}

ZaDbSelectionOutline::DrawableScope::~DrawableScope() {
  if (m_outline) m_outline->m_drawables.pop_back();
}

void ZaDbSelectionOutline::keepArea(std::int32_t n, const ZaGePoint3d* points) {
  if (n < 3 || !points || thickness() != 0.0) return inexact();
  m_curvesOnly = false;
  std::vector<ZaGePoint3d> ring = ringOf(n, points);
  if (ring.empty()) return;
  // The polygons one drawable draws in a row are the rings of one fill.
  const int drawable = m_drawables.empty() ? 0 : m_drawables.back();
  // Two loops drawn in a row by drawable 3 join one area, and even-odd filling makes the inner one
  // a hole. An area of a shell, mesh or text drawn between them carries -1, so the second loop
  // then starts a new area.
  if (m_areas.empty() || m_areas.back().drawable != drawable) m_areas.push_back(ZaDbSelectionArea{{}, drawable, {}});
  m_areas.back().add(std::move(ring), m_marker);
}

void ZaDbSelectionOutline::keepPoints(std::int32_t n, const ZaGePoint3d* points, const std::int64_t* markers) {
  if (n <= 0 || !points || thickness() != 0.0) return inexact();
  m_curvesOnly = false;
  for (std::int32_t i = 0; i < n && m_exact; ++i) {
    const std::int64_t current = m_marker;
    if (markers) m_marker = markers[i];
    keep(1, points + i, false);
    m_marker = current;
  }
}

void ZaDbSelectionOutline::rowOfDots(std::int32_t n, const ZaGePoint3d& start, const ZaGeVector3d& step) {
  if (n > 0 && std::size_t(n) <= kMaxPoints - m_points) {
    std::vector<ZaGePoint3d> dots;
    for (std::int32_t i = 0; i < n; ++i) dots.push_back(start + step * double(i));
    keepPoints(n, dots.data(), nullptr);
  } else {
    inexact();
  }
  ZaGiFastExtCalc::rowOfDots(n, start, step);
}

namespace zadb_selectoutline {
/// The marker of element `i` of shell or mesh data; none (-1) without
/// markers or for a hidden element.
std::int64_t elementMarker(const std::int64_t* markers, const std::uint8_t* visibility, std::size_t i) {
  if (!markers || (visibility && visibility[i] == 0)) return -1;
  return markers[i];
}
}  // namespace zadb_selectoutline

void ZaDbSelectionOutline::keepEdge(const ZaGePoint3d& from, const ZaGePoint3d& to, std::int64_t marker) {
  if (marker < 0) return;
  const ZaGePoint3d ends[2] = {from, to};
  keepMarked(2, ends, marker);
}

void ZaDbSelectionOutline::collect(std::int32_t n, const ZaGePoint3d* points, std::int32_t faceListSize,
                                   const std::int32_t* faces, const ZaGiEdgeData* edges, const ZaGiFaceData* faceData,
                                   const ZaGiVertexData*) {
  if (n <= 0 || !points || !faces || faceListSize <= 0 || thickness() != 0.0) return inexact();
  m_curvesOnly = false;
  const std::int64_t* faceMarkers = faceData ? faceData->selectionMarkers() : nullptr;
  const std::uint8_t* faceVisible = faceData ? faceData->visibility() : nullptr;
  // Areas are gathered here and handed over only once the whole face list has been read, so a bad
  // count or index adds none of them.
  std::vector<ZaDbSelectionArea> areas(1);
  std::int64_t faceMarker = m_marker;
  std::size_t face = 0, edge = 0;
  // Each face is its count (negative for a hole) and that many indices; a
  // marked face is an area of its own, with its holes.
  for (std::int32_t at = 0; at < faceListSize;) {
    const bool hole = faces[at] < 0;
    const std::int32_t count = hole ? -faces[at] : faces[at];
    // The list {4, 0, 1, 2, 3, -3, 4, 5, 6} is a face of four at 0 and a hole of three at 5. The
    // count must leave its indices inside the list: with these nine entries, at most eight at 0
    // and three at 5.
    if (count < 3 || count > faceListSize - at - 1) return inexact();
    std::vector<ZaGePoint3d> ring;
    for (std::int32_t k = 1; k <= count; ++k) {
      const std::int32_t index = faces[at + k];
      if (index < 0 || index >= n) return inexact();
      ring.push_back(points[index]);
    }
    if (faceMarkers && !hole) {
      if (!areas.back().rings.empty()) areas.emplace_back();
      // face counts outer loops only, so a hole takes no entry of the face data and keeps the
      // marker of the face before it. A marker of -1 falls back to the traits' marker.
      const std::int64_t marker = elementMarker(faceMarkers, faceVisible, face++);
      faceMarker = marker < 0 ? m_marker : marker;
    }
    for (std::int32_t k = 0; k < count && edges; ++k)
      keepEdge(ring[std::size_t(k)], ring[std::size_t((k + 1) % count)],
               elementMarker(edges->selectionMarkers(), edges->visibility(), edge++));
    areas.back().add(ringOf(count, ring.data()), faceMarker);
    if (areas.back().rings.back().empty()) return;
    at += count + 1;
  }
  for (ZaDbSelectionArea& area : areas)
    if (!area.rings.empty()) m_areas.push_back(std::move(area));
}

void ZaDbSelectionOutline::collect(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* points,
                                   const ZaGiEdgeData* edges, const ZaGiFaceData* faceData, const ZaGiVertexData*) {
  if (rows < 2 || columns < 2 || !points || thickness() != 0.0 ||
      std::size_t(rows) * std::size_t(columns) > kMaxPoints - m_points)
    return inexact();
  m_curvesOnly = false;
  const std::size_t r = std::size_t(rows), c = std::size_t(columns);
  const auto at = [&](std::size_t i, std::size_t j) { return points[i * c + j]; };
  // The edges run along the rows first, then down the columns.
  const std::int64_t* edgeMarkers = edges ? edges->selectionMarkers() : nullptr;
  const std::uint8_t* edgeVisible = edges ? edges->visibility() : nullptr;
  // One counter runs through both loops: three rows of four points have nine edges along the rows,
  // 0 to 8, and then eight down the columns, 9 to 16.
  std::size_t edge = 0;
  for (std::size_t i = 0; i < r && edgeMarkers; ++i)
    for (std::size_t j = 0; j + 1 < c; ++j) keepEdge(at(i, j), at(i, j + 1), elementMarker(edgeMarkers, edgeVisible, edge++));
  for (std::size_t i = 0; i + 1 < r && edgeMarkers; ++i)
    for (std::size_t j = 0; j < c; ++j) keepEdge(at(i, j), at(i + 1, j), elementMarker(edgeMarkers, edgeVisible, edge++));
  // The faces, row by row, each a filled quadrilateral; hidden ones are
  // not there to hit.
  const std::int64_t* faceMarkers = faceData ? faceData->selectionMarkers() : nullptr;
  const std::uint8_t* faceVisible = faceData ? faceData->visibility() : nullptr;
  std::size_t face = 0;
  for (std::size_t i = 0; i + 1 < r && m_exact; ++i)
    for (std::size_t j = 0; j + 1 < c && m_exact; ++j, ++face) {
      if (faceVisible && faceVisible[face] == 0) continue;
      // The corners go round the cell; taken in grid order the ring would cross itself.
      const ZaGePoint3d quad[4] = {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)};
      std::vector<ZaGePoint3d> ring = ringOf(4, quad);
      if (ring.empty()) return;
      // Each face is an area of its own, because in one shared area overlapping faces would cancel
      // under the even-odd rule.
      m_areas.emplace_back();
      m_areas.back().add(std::move(ring), faceMarkers ? faceMarkers[face] : m_marker);
    }
}

void ZaDbSelectionOutline::collect(const ZaGePoint3d& position, const ZaGeVector3d& normal,
                                   const ZaGeVector3d& direction, double height, double width, double oblique,
                                   const ZaString& msg) {
  if (!context()) return inexact();
  ZaGiTextStyle style;
  context()->getDefaultTextStyle(style);
  style.setTextSize(height);
  style.setXScale(width);
  style.setObliquingAngle(oblique);
  collect(position, normal, direction, msg.c_str(), -1, true, &style);
}

void ZaDbSelectionOutline::collect(const ZaGePoint3d& position, const ZaGeVector3d& normal,
                                   const ZaGeVector3d& direction, const wchar_t* msg, std::int32_t length, bool raw,
                                   const ZaGiTextStyle* style) {
  if (!context() || !style || normal.isZeroLength() || direction.isZeroLength() || thickness() != 0.0)
    return inexact();
  m_curvesOnly = false;
  ZaGePoint3d lo, hi;
  context()->textExtentsBox(*style, msg, length, raw ? 4u : 0u, lo, hi);
  // Backward and upside-down text extends the other way from its position.
  if (style->isBackward()) {
    // The old lo.x must go to hi.x before lo.x moves. A box from 0 to 10 becomes -10 to 0.
    const double w = hi.x - lo.x;
    hi.x = lo.x;
    lo.x -= w;
  }
  if (style->isUpsideDown()) {
    const double h = hi.y - lo.y;
    hi.y = lo.y;
    lo.y -= h;
  }
  if (lo.distanceTo(hi) <= 1e-10) return;
  const ZaGeVector3d x = direction.normal(), z = normal.normal();
  ZaGeMatrix3d place;
  place.setCoordSystem(position, x, z.crossProduct(x), z);
  const ZaGePoint3d box[4] = {place * lo, place * ZaGePoint3d(hi.x, lo.y, 0.0), place * ZaGePoint3d(hi.x, hi.y, 0.0),
                              place * ZaGePoint3d(lo.x, hi.y, 0.0)};
  std::vector<ZaGePoint3d> ring = ringOf(4, box);
  if (ring.empty()) return;
  m_areas.emplace_back();
  m_areas.back().add(std::move(ring), m_marker);
}

void ZaDbSelectionOutline::collect(const ZaGePoint3d points[2]) {
  if (!points || thickness() != 0.0) return inexact();
  // Unlike keep, this applies no transform: the two points are stored as world coordinates.
  keepWorld({points[0], points[1]}, false, m_marker);
}

bool ZaDbSelectionOutline::measure(const ZaDbEntity* entity, double deviation, const ZaGeMatrix3d* modelToWorld) {
  m_shown = false;
  // The first pass draws for extents. Only setExtents sets m_stated, and it makes the outline
  // inexact as well, so an entity that draws its shape is done here and one that states a box goes
  // on to the second pass.
  if (drawOnce(entity, deviation, modelToWorld) || !m_stated) return m_exact && (!m_paths.empty() || !m_areas.empty());
  // Stated extents say nothing of the shape: what the entity shows does.
  return measureShown(entity, deviation, modelToWorld);
}

bool ZaDbSelectionOutline::measureShown(const ZaDbEntity* entity, double deviation,
                                        const ZaGeMatrix3d* modelToWorld) {
  m_shown = true;
  const bool exact = drawOnce(entity, deviation, modelToWorld);
  m_shown = false;
  return exact;
}

bool ZaDbSelectionOutline::drawOnce(const ZaDbEntity* entity, double deviation, const ZaGeMatrix3d* modelToWorld) {
  m_paths.clear();
  m_areas.clear();
  m_anchors.clear();
  m_exact = m_curvesOnly = true;
  m_hasCurves = false;
  m_points = 0;
  m_drawables.clear();
  m_drawableCount = 0;
  m_stated = false;
  m_deviation = deviation;
  // As shown, an entity that draws per viewport draws through the
  // calculator's own viewport.
  setFlags(m_shown ? std::uint8_t(flags() | kViewportDrawToo) : std::uint8_t(flags() & ~kViewportDrawToo));
  m_marker = 0;
  resetExtents();
  ZaStaticRxObject<ZaGiContextForDbDatabase> context;
  context.setDatabase(entity->database(), false);
  // The context lives on the stack, so it is set only around the draw and taken back before the
  // function returns. The text primitives need it for their extents.
  setContext(&context);
  if (modelToWorld) pushModelTransform(*modelToWorld);
  draw(entity);
  if (modelToWorld) popModelTransform();
  setContext(nullptr);
  return m_exact && (!m_paths.empty() || !m_areas.empty());
}
