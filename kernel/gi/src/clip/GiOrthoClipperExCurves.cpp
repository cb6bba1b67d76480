// The staged clipper's one-dimensional primitives: polylines, lightweight
// polylines, infinite lines and rays, rows of dots, point sets and curves.
// Pieces are rebuilt from the received points and the cut places; curves
// stay curves when analytic clipping is on.
#include <cmath>

#include "clip/GiOrthoClipperExStages.h"
#include "runtime/gi/GiContext.h"
#include "gi/conveyor/GiConveyorContext.h"
#include "gi/clip/GiOrthoClipperExHelpers.h"
#include "gi/clip/GiOrthoClipperExImpl.h"
#include "gi/simplifier/GiPolyline.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"

namespace clipexcurves_detail {
constexpr double kTwoPi = 6.283185307179586476925286766559;

// The points of one run of a polyline: its two cut ends and the received
// vertices between them.
void runPoints(const ZaGePoint3d* points, const ZaGiClipStages::PolyInterval& run, std::vector<ZaGePoint3d>& out) {
  // A run from the middle of segment 1 to a quarter of segment 3 gives the cut in segment 1,
  // vertices 2 and 3, and the cut in segment 3. When both cuts are in the same segment the loop
  // adds nothing and two points remain.
  out.clear();
  out.push_back(ZaGiClipStages::pointAtParam(points, run.start));
  for (std::int32_t v = run.start.seg + 1; v <= run.end.seg; ++v) out.push_back(points[v]);
  out.push_back(ZaGiClipStages::pointAtParam(points, run.end));
}

// Tells whether two points differ by more than rounding noise.
bool isSet(const ZaGePoint3d& a, const ZaGePoint3d& b) { return a.distanceTo(b) > 1e-10; }
}  // namespace clipexcurves_detail

// Cuts an unextruded polyline into runs. Visible runs go to the destination and, while ghosts are
// on, removed ones go to the cutting output. If the engine finds nothing to cut, the original call
// is replayed instead, and a non-empty `inside` tells that the polyline is visible.
void ZaGiOrthoClipperExImpl::clipPolylinePieces(std::int32_t n, const ZaGePoint3d* points,
                                                const ZaGeVector3d* pNormal, std::int64_t baseMarker,
                                                const Replay& replay) {
  std::vector<ZaGiClipStages::PolyInterval> inside, outside, removed;
  if (!enginePolylineRuns(points, n, inside, outside, ghostsOn() ? &removed : nullptr))
    return passWhole(!inside.empty(), replay);
  m_flags |= kStatusCrossing;
  const auto out = [&](ZaGiConveyorGeometry& dest, const std::vector<ZaGiClipStages::PolyInterval>& runs) {
    for (const ZaGiClipStages::PolyInterval& run : runs) {
      // m_tmpPoints is refilled for every run, so the pointer passed on is good just for the
      // duration of that call.
      clipexcurves_detail::runPoints(points, run, m_tmpPoints);
      // The marker moves on by the segments skipped: with base 100, a run that starts in segment 3
      // gets 103. A negative base means no markers and stays -1.
      dest.polylineProc(std::int32_t(m_tmpPoints.size()), m_tmpPoints.data(), pNormal, nullptr,
                        baseMarker < 0 ? -1 : baseMarker + run.start.seg);
    }
  };
  out(*m_pDestGeom, inside);
  out(m_cuttingOutput.destGeometry(), removed);
}

// Ends the handling of a primitive that is not cut. Replaying the received call, not rebuilt
// points, keeps its form and attributes intact. One that is outside goes to ghostWhole() instead.
void ZaGiOrthoClipperExImpl::passWhole(bool inside, const Replay& replay) {
  m_flags |= inside ? kStatusInside : kStatusOutside;
  if (inside)
    replay(*m_pDestGeom);
  else
    ghostWhole(replay);
}

void ZaGiOrthoClipperExImpl::polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                          const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion,
                                          std::int64_t baseSubEntMarker) {
  if (numPoints <= 0 || !vertexList) return;
  // Repeats the received call on whichever geometry is given. The arguments are captured by
  // reference, so the function must not be kept beyond this call. The other primitives follow the
  // same pattern.
  const Replay replay = [&](ZaGiConveyorGeometry& g) {
    g.polylineProc(numPoints, vertexList, pNormal, pExtrusion, baseSubEntMarker);
  };
  if (!mustClip(replay)) return;
  // A single point has no segment for the engine to cut, so it is tested as a point.
  if (numPoints == 1) return passWhole(engineVisible(vertexList[0]), replay);
  if (!pExtrusion) return clipPolylinePieces(numPoints, vertexList, pNormal, baseSubEntMarker, replay);
  // An extruded polyline is a band of quadrilaterals: cut them as faces.
  m_flags |= kStatusCrossing;
  // Four vertices make three quadrilaterals. The corners run forward along the base edge and back
  // along the extruded one; any other order would make the outline cross itself.
  for (std::int32_t i = 0; i + 1 < numPoints; ++i) {
    const ZaGePoint3d quad[4] = {vertexList[i], vertexList[i + 1], vertexList[i + 1] + *pExtrusion,
                                 vertexList[i] + *pExtrusion};
    clipFace(4, quad, nullptr);
  }
}

// The four line and ray entries share one routine. The first flag records whether the line came as
// two points or as point and direction, so the output uses the same form; the second tells a ray
// from a line.
void ZaGiOrthoClipperExImpl::xlineProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  xlineOrRayProc(p1, p2 - p1, true, false);
}

void ZaGiOrthoClipperExImpl::rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  xlineOrRayProc(p1, p2 - p1, true, true);
}

void ZaGiOrthoClipperExImpl::xlineProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  xlineOrRayProc(basePoint, direction, false, false);
}

void ZaGiOrthoClipperExImpl::rayProc2(const ZaGePoint3d& basePoint, const ZaGeVector3d& direction) {
  xlineOrRayProc(basePoint, direction, false, true);
}

// Half length of the span used for infinite lines: four times the distance to the farthest contour
// vertex, measured in XY, or plane origin. With the farthest at 10 the result is 40. The start
// value of 1 keeps the span from collapsing when everything lies at the point itself.
double ZaGiOrthoClipperExImpl::reachFrom(const ZaGePoint3d& point) const {
  double far = 1.0;
  for (const ZaGiClipStages::Stage& st : *m_stages) {
    for (const ZaGiClipStages::Contour& c : st.contours)
      for (const ZaGePoint2d& p : c.points) far = std::max(far, std::hypot(p.x - point.x, p.y - point.y));
    for (const ZaGiClipStages::Plane& pl : st.planes) far = std::max(far, pl.origin.distanceTo(point));
  }
  return far * 4.0;
}

void ZaGiOrthoClipperExImpl::xlineOrRayProc(const ZaGePoint3d& point, const ZaGeVector3d& direction, bool twoPoint,
                                            bool ray) {
  const Replay replay = [&](ZaGiConveyorGeometry& g) {
    if (twoPoint) return ray ? g.rayProc(point, point + direction) : g.xlineProc(point, point + direction);
    ray ? g.rayProc2(point, direction) : g.xlineProc2(point, direction);
  };
  if (!needClip(replay)) return;
  const double length = direction.length();
  // Written as a negation so that NaN is caught as well. Without a usable direction there is
  // nothing to cut, and the length is a divisor below.
  if (!(length > 0.0) || !std::isfinite(length)) return passWhole(true, replay);
  // The line is cut over a span that reaches past every boundary; a piece
  // that touches an end of the span is unbounded there.
  const ZaGeVector3d reach = direction * (reachFrom(point) / length);
  // A ray starts at its own point, so parameter 0 is a real end. A line extends to both sides of
  // its base point.
  const ZaGePoint3d span[2] = {ray ? point : point - reach, point + reach};
  std::vector<ZaGiClipStages::PolyInterval> inside, outside;
  if (!enginePolylineRuns(span, 2, inside, outside))
    return passWhole(!inside.empty(), replay);
  m_flags |= kStatusCrossing;
  for (const ZaGiClipStages::PolyInterval& run : inside) {
    // The comparisons are exact because an uncut end keeps its parameter of 0 or 1. The start of a
    // ray does not count as open even when it is uncut.
    const bool openStart = !ray && run.start.t == 0.0, openEnd = run.end.t == 1.0;
    const ZaGePoint3d a = ZaGiClipStages::pointAtParam(span, run.start), b = ZaGiClipStages::pointAtParam(span, run.end);
    // Two closed ends make a segment, two open ends the whole line again, and one open end a ray.
    if (!openStart && !openEnd) {
      const ZaGePoint3d seg[2] = {a, b};
      m_pDestGeom->polylineProc(2, seg, nullptr, nullptr, -1);
    } else if (openStart && openEnd) {
      twoPoint ? m_pDestGeom->xlineProc(point, point + direction) : m_pDestGeom->xlineProc2(point, direction);
    } else {
      // The ray starts at the closed end and points away from it. If the start is the open side,
      // it begins at `b` and the direction is reversed.
      const ZaGePoint3d from = openEnd ? a : b;
      const ZaGeVector3d along = openEnd ? direction : -direction;
      twoPoint ? m_pDestGeom->rayProc(from, from + along) : m_pDestGeom->rayProc2(from, along);
    }
  }
}

void ZaGiOrthoClipperExImpl::rowOfDotsProc(std::int32_t numPoints, const ZaGePoint3d& startPoint,
                                           const ZaGeVector3d& dirToNextPoint) {
  if (numPoints <= 0) return;
  const Replay replay = [&](ZaGiConveyorGeometry& g) { g.rowOfDotsProc(numPoints, startPoint, dirToNextPoint); };
  if (!needClip(replay)) return;
  // The row is cut as the segment from its first dot to its last, which spans numPoints - 1 steps.
  const ZaGePoint3d seg[2] = {startPoint, startPoint + dirToNextPoint * double(numPoints - 1)};
  std::vector<ZaGiClipStages::PolyInterval> inside, outside, removed;
  // A single dot would make a segment of no length, so it skips the engine's cut and is tested as
  // a point below.
  const bool split = numPoints > 1 && enginePolylineRuns(seg, 2, inside, outside, ghostsOn() ? &removed : nullptr);
  if (!split) return passWhole(numPoints > 1 ? !inside.empty() : engineVisible(startPoint), replay);
  m_flags |= kStatusCrossing;
  // Dots on a cut end belong to the row: the index range is widened by a
  // tolerance relative to the row length.
  const double last = double(numPoints - 1), tol = 1e-9;
  for (const ZaGiClipStages::PolyInterval& run : inside) {
    // Turns the run's parameters into dot indices. For 11 dots, a run from 0.25 to 0.7 gives
    // indices 3 to 7, which is five dots starting three steps along the row.
    const double first = std::ceil(last * run.start.t - tol), final = std::floor(last * run.end.t + tol);
    // A run that falls between two dots contains none: 0.31 to 0.38 of the same row gives first 4
    // and final 3.
    if (first > final) continue;
    m_pDestGeom->rowOfDotsProc(std::int32_t(final - first) + 1, startPoint + dirToNextPoint * first, dirToNextPoint);
  }
  ghostDots(numPoints, startPoint, dirToNextPoint, removed);
}

// Sorts points into a visible set and a ghost set and sends each as one call. Extruded points are
// cut as segments, the others are tested one by one.
void ZaGiOrthoClipperExImpl::polypointProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                           const ZaCmEntityColor* pColors, const ZaCmTransparency* pTransparency,
                                           const ZaGeVector3d* pNormals, const ZaGeVector3d* pExtrusions,
                                           const std::int64_t* pSubEntMarkers, std::int32_t pointSize) {
  if (numPoints < 1 || !vertexList) return;
  const Replay replay = [&](ZaGiConveyorGeometry& g) {
    g.polypointProc(numPoints, vertexList, pColors, pTransparency, pNormals, pExtrusions, pSubEntMarkers, pointSize);
  };
  if (!mustClip(replay)) return;
  const bool ghostsWanted = ghostsOn();
  PointSet kept, ghosts;
  bool split = false, anyOut = false;
  for (std::int32_t i = 0; i < numPoints; ++i) {
    const ZaGePoint3d& p = vertexList[i];
    if (!pExtrusions) {
      const int state = m_pEngine->clipSpace.checkPointClip(p, ghostsWanted);
      anyOut = anyOut || state != 1;
      // State 1 is visible and 2 is collected as a ghost. Points in any other state are dropped,
      // but they still count through anyOut.
      PointSet* to = state == 1 ? &kept : (state == 2 ? &ghosts : nullptr);
      if (to) to->add(p, nullptr, i, pColors, pTransparency, pNormals, pSubEntMarkers);
      continue;
    }
    const ZaGePoint3d seg[2] = {p, p + pExtrusions[i]};
    // A piece starts at the cut and its extrusion shrinks to match: a point at z = 0 extruded by
    // 10 and visible above z = 4 becomes z = 4 with an extrusion of 6. One point may give several
    // pieces, which all repeat its attributes.
    const auto addRuns = [&](const std::vector<ZaGiClipStages::PolyInterval>& runs, PointSet& to) {
      for (const ZaGiClipStages::PolyInterval& run : runs) {
        const ZaGePoint3d a = ZaGiClipStages::pointAtParam(seg, run.start);
        const ZaGeVector3d extrusion = ZaGiClipStages::pointAtParam(seg, run.end) - a;
        to.add(a, &extrusion, i, pColors, pTransparency, pNormals, pSubEntMarkers);
      }
    };
    std::vector<ZaGiClipStages::PolyInterval> inside, outside, removed;
    // The engine call stands to the left of the || on purpose. The other way round it would be
    // skipped after the first split, and the later points would have empty runs and vanish.
    split = enginePolylineRuns(seg, 2, inside, outside, ghostsWanted ? &removed : nullptr) || split;
    // An extruded point that is wholly outside is not split, so it has to be noticed through its
    // outside runs.
    anyOut = anyOut || !outside.empty();
    addRuns(inside, kept);
    addRuns(removed, ghosts);
  }
  // Nothing was cut or lost, so the received arrays go on as they are and the collected copies are
  // discarded.
  if (!split && !anyOut) return passWhole(true, replay);
  m_flags |= kept.points.empty() ? kStatusOutside : kStatusCrossing;
  emitPointSet(kept, *m_pDestGeom, pointSize);
  emitPointSet(ghosts, m_cuttingOutput.destGeometry(), pointSize);
}

void ZaGiOrthoClipperExImpl::emitPointSet(const PointSet& set, ZaGiConveyorGeometry& dest, std::int32_t pointSize) {
  if (set.points.empty()) return;
  // An empty array becomes null, which tells the destination that the attribute was not given.
  const auto data = [](const auto& v) { return v.empty() ? nullptr : v.data(); };
  dest.polypointProc(std::int32_t(set.points.size()), set.points.data(), data(set.colors), data(set.transparencies),
                     data(set.normals), data(set.extrusions), data(set.markers), pointSize);
}

// Adds a point together with the attributes that were received. As the same source arrays are
// passed for all points of a set, every array in use stays as long as `points`. The extrusion is a
// single vector here, not an array indexed by `i`.
void ZaGiOrthoClipperExImpl::PointSet::add(const ZaGePoint3d& p, const ZaGeVector3d* pExtrusion, std::int32_t i,
                                           const ZaCmEntityColor* pColors, const ZaCmTransparency* pTransparency,
                                           const ZaGeVector3d* pNormals, const std::int64_t* pMarkers) {
  points.push_back(p);
  if (pExtrusion) extrusions.push_back(*pExtrusion);
  if (pColors) colors.push_back(pColors[i]);
  if (pTransparency) transparencies.push_back(pTransparency[i]);
  if (pNormals) normals.push_back(pNormals[i]);
  if (pMarkers) markers.push_back(pMarkers[i]);
}

// Thin means no width and no thickness within 1e-10. Such a polyline can be cut as plain points,
// provided it has no arcs either.
bool ZaGiOrthoClipperExImpl::plineIsThin(const ZaGiPolyline& polyline) const {
  const double width = polyline.getConstantWidth(), thickness = polyline.thickness();
  return !polyline.hasWidth() && width >= -1e-10 && width <= 1e-10 && thickness >= -1e-10 && thickness <= 1e-10;
}

bool ZaGiOrthoClipperExImpl::plineHasArcs(const ZaGiPolyline& polyline, std::uint32_t fromIndex,
                                          std::uint32_t numSegs) const {
  const std::uint32_t verts = polyline.numVerts();
  if (verts < 2) return false;
  // A numSegs of 0 means up to the end: with 5 vertices that is 5 segments when closed and 4 when
  // open, as the closing segment starts at the last vertex.
  const std::uint32_t end = numSegs ? fromIndex + numSegs : (polyline.isClosed() ? verts : verts - 1);
  for (std::uint32_t i = fromIndex; i < end && i < verts; ++i)
    if (polyline.segType(i) == ZaGiPolyline::kArc) return true;
  return false;
}

// Decides whether emitPlinePiece() sends single segments or the whole piece. Without a draw
// context it is single segments; with one, flag 0x40 must be set and the context must not be
// generating a plot.
bool ZaGiOrthoClipperExImpl::segmentStyle() const {
  if (!drawContext()) return true;
  return (drawContext()->drawContextFlags() & 0x40) && !drawContext()->giContext().isPlotGeneration();
}

void ZaGiOrthoClipperExImpl::plineProc(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm,
                                       std::uint32_t fromIndex, std::uint32_t numSegs) {
  const Replay replay = [&](ZaGiConveyorGeometry& g) { g.plineProc(polyline, pXfm, fromIndex, numSegs); };
  if (!mustClip(replay)) return;
  if (!plineIsThin(polyline) || plineHasArcs(polyline, fromIndex, numSegs)) {
    // Arcs and wide segments are broken down by the simplifier; its pieces
    // come back through this clipper.
    m_flags |= kStatusCrossing;
    return ZaGiGeometrySimplifier::plineProc(polyline, pXfm, fromIndex, numSegs);
  }
  // The vertices are 2D in the polyline's own plane. That plane is mapped to world space first and
  // pXfm is applied to the result.
  const ZaGeMatrix3d toWorld =
      (pXfm ? *pXfm : ZaGeMatrix3d::kIdentity) * ZaGeMatrix3d::planeToWorld(polyline.normal());
  // A range of segments needs one vertex more than it has segments: 3 segments from vertex 2 use
  // vertices 2 to 5, so `end` is 6. It is capped at the number of vertices.
  const std::uint32_t end = std::min(numSegs ? fromIndex + numSegs + 1 : polyline.numVerts(), polyline.numVerts());
  std::vector<ZaGePoint3d> points;
  for (std::uint32_t i = fromIndex; i < end; ++i) {
    ZaGePoint2d p;
    polyline.getPointAt(i, p);
    points.push_back(toWorld * ZaGePoint3d(p.x, p.y, polyline.elevation()));
  }
  // The closing segment has no vertex of its own at its end, so the first point is repeated;
  // otherwise that segment would be missing from the cut.
  if (!numSegs && polyline.isClosed() && !points.empty()) points.push_back(points.front());
  if (points.empty()) return;
  const ZaGeVector3d normal = polyline.normal();
  if (points.size() == 1) return passWhole(engineVisible(points[0]), replay);
  std::vector<ZaGiClipStages::PolyInterval> inside, outside;
  if (!enginePolylineRuns(points.data(), std::int32_t(points.size()), inside, outside))
    return passWhole(!inside.empty(), replay);
  m_flags |= kStatusCrossing;
  for (const ZaGiClipStages::PolyInterval& run : inside) {
    clipexcurves_detail::runPoints(points.data(), run, m_tmpPoints);
    // Markers count segments from 1: starting at vertex 2, a run that begins in the second
    // collected segment gets 2 + 1 + 1 = 4. The piece itself is passed through m_tmpPoints, which
    // must have been filled just before.
    emitPlinePiece(std::int64_t(fromIndex) + run.start.seg + 1, normal);
  }
}

void ZaGiOrthoClipperExImpl::emitPlinePiece(std::int64_t firstMarker, const ZaGeVector3d& normal) {
  const std::int32_t n = std::int32_t(m_tmpPoints.size());
  if (!segmentStyle()) return m_pDestGeom->polylineProc(n, m_tmpPoints.data(), &normal, nullptr, firstMarker);
  // Each segment gets a marker of its own through the traits, so the call itself carries -1. The
  // marker, and the notice of changed traits where flag 0x80 asks for it, must come before the
  // segment is drawn.
  for (std::int32_t k = 0; k + 1 < n; ++k) {
    if (drawContext()) {
      drawContext()->subEntityTraits().setSelectionMarker(firstMarker + k);
      if (drawContext()->drawContextFlags() & 0x80) drawContext()->onTraitsModified();
    }
    m_pDestGeom->polylineProc(2, m_tmpPoints.data() + k, &normal, nullptr, -1);
  }
}

// Cuts the curve c + a cos t + b sin t for t from t0 to t1. The callback turns a parameter range
// back into a curve of the caller's kind, for visible and removed ranges alike. The result is true
// on both paths, meaning that the primitive has been dealt with.
bool ZaGiOrthoClipperExImpl::clipConicPieces(const ZaGePoint3d& c, const ZaGeVector3d& a, const ZaGeVector3d& b,
                                             double t0, double t1, const Replay& replay, const ConicPiece& piece) {
  std::vector<std::pair<double, double>> inside, removed;
  if (!engineConicRuns(c, a, b, t0, t1, inside, ghostsOn() ? &removed : nullptr)) {
    // Nothing to cut: whole when its middle is visible.
    passWhole(!inside.empty(), replay);
    return true;
  }
  m_flags |= kStatusCrossing;
  for (const auto& range : inside) piece(*m_pDestGeom, range.first, range.second);
  for (const auto& range : removed) piece(m_cuttingOutput.destGeometry(), range.first, range.second);
  return true;
}

// Puts a circle or arc into the form clipConicPieces() cuts. It returns false before anything has
// been drawn, so the caller can still hand the whole primitive to the simplifier.
bool ZaGiOrthoClipperExImpl::clipCircleArc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                           const ZaGeVector3d& startVector, double sweep, const Replay& replay) {
  if (!(normal.length() > 1e-12)) return false;  // no plane: the simplifier takes it
  const ZaGeVector3d n = normal.normal(), u = startVector.orthoProject(n);
  // The negated comparisons also reject NaN. A start vector along the normal leaves no direction
  // in the plane and is refused too.
  if (!(radius > 0.0) || !(u.length() > 1e-12) || !(n.length() > 0.5) || !std::isfinite(sweep)) return false;
  // The sign of the sweep is moved into `b`, so the parameter runs upward from 0. For a sweep of
  // -1.5, a range from 0.2 to 1.0 is sent on as a sweep of -0.8.
  const double sign = sweep < 0 ? -1.0 : 1.0;
  const ZaGeVector3d a = u.normal() * radius, b = n.crossProduct(a) * sign;
  return clipConicPieces(center, a, b, 0.0, std::fabs(sweep), replay, [&](ZaGiConveyorGeometry& dest, double s, double e) {
    // The piece starts where the curve is at parameter s, given as a unit vector from the center.
    const ZaGeVector3d start = (a * std::cos(s) + b * std::sin(s)).normal();
    dest.circularArcProc(center, radius, normal, start, sign * (e - s), kZaGiArcSimple, nullptr);
  });
}

// An extruded or filled circle is more than its outline, and cutting the curve alone would lose
// the rest. Those go to the simplifier.
bool ZaGiOrthoClipperExImpl::analyticCircle(const ZaGeVector3d* pExtrusion) const {
  return (m_flags & kAnalyticCurves) && !pExtrusion && !circleArcFillMode();
}

void ZaGiOrthoClipperExImpl::circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                        const ZaGeVector3d* pExtrusion) {
  const Replay replay = [&](ZaGiConveyorGeometry& g) { g.circleProc(center, radius, normal, pExtrusion); };
  if (!mustClip(replay)) return;
  // No start vector is given here, so an arbitrary one perpendicular to the normal serves as
  // parameter 0.
  if (analyticCircle(pExtrusion) &&
      clipCircleArc(center, radius, normal, normal.perpVector(), clipexcurves_detail::kTwoPi, replay))
    return;
  // Reached when the curve is not cut analytically. The primitive is recorded as crossing up
  // front, since its pieces are judged one at a time later. The base class is named explicitly
  // because a plain call would come back to this method.
  m_flags |= kStatusCrossing;
  ZaGiGeometrySimplifier::circleProc(center, radius, normal, pExtrusion);
}

void ZaGiOrthoClipperExImpl::circleProc2(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                         const ZaGeVector3d& startVector, const ZaGeVector3d* pExtrusion) {
  const Replay replay = [&](ZaGiConveyorGeometry& g) {
    g.circleProc2(center, radius, normal, startVector, pExtrusion);
  };
  if (!mustClip(replay)) return;
  // The received start vector is parameter 0, so the pieces are measured from where the circle was
  // meant to begin.
  if (analyticCircle(pExtrusion) &&
      clipCircleArc(center, radius, normal, startVector, clipexcurves_detail::kTwoPi, replay))
    return;
  m_flags |= kStatusCrossing;
  ZaGiGeometrySimplifier::circleProc2(center, radius, normal, startVector, pExtrusion);
}

void ZaGiOrthoClipperExImpl::circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                                        const ZaGeVector3d* pExtrusion) {
  const Replay replay = [&](ZaGiConveyorGeometry& g) { g.circleProc(p1, p2, p3, pExtrusion); };
  if (!mustClip(replay)) return;
  if (analyticCircle(pExtrusion)) {
    ZaGe::ErrorCondition condition = ZaGe::kConditionOk;
    // A scratch arc shared between calls: its values are read before anything is drawn.
    ZaGeCircArc3d& arc = tmpCircArc3d();
    arc.set(p1, p2, p3, condition);
    // Three points that fix no circle, such as points on one line, leave the condition other than
    // OK and fall through to the simplifier.
    if (condition == ZaGe::kConditionOk &&
        clipCircleArc(arc.center(), arc.radius(), arc.normal(), p1 - arc.center(), clipexcurves_detail::kTwoPi,
                      replay))
      return;
  }
  m_flags |= kStatusCrossing;
  ZaGiGeometrySimplifier::circleProc(p1, p2, p3, pExtrusion);
}

void ZaGiOrthoClipperExImpl::circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                             const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                                             const ZaGeVector3d* pExtrusion) {
  const Replay replay = [&](ZaGiConveyorGeometry& g) {
    g.circularArcProc(center, radius, normal, startVector, sweepAngle, arcType, pExtrusion);
  };
  if (!mustClip(replay)) return;
  // Arc types other than the simple one need more than the curve itself, which the conic cut does
  // not produce, so they are left to the simplifier.
  if ((m_flags & kAnalyticCurves) && !pExtrusion && arcType == kZaGiArcSimple &&
      clipCircleArc(center, radius, normal, startVector, sweepAngle, replay))
    return;
  m_flags |= kStatusCrossing;
  ZaGiGeometrySimplifier::circularArcProc(center, radius, normal, startVector, sweepAngle, arcType, pExtrusion);
}

void ZaGiOrthoClipperExImpl::circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point,
                                             const ZaGePoint3d& end, ZaGiArcType arcType,
                                             const ZaGeVector3d* pExtrusion) {
  const Replay replay = [&](ZaGiConveyorGeometry& g) { g.circularArcProc(start, point, end, arcType, pExtrusion); };
  if (!mustClip(replay)) return;
  if ((m_flags & kAnalyticCurves) && !pExtrusion && arcType == kZaGiArcSimple) {
    ZaGe::ErrorCondition condition = ZaGe::kConditionOk;
    ZaGeCircArc3d& arc = tmpCircArc3d();
    arc.set(start, point, end, condition);
    // The vector from the center to `start` is parameter 0, and the difference of the arc's angles
    // is the sweep, so the cut covers just the arc through the three points.
    if (condition == ZaGe::kConditionOk &&
        clipCircleArc(arc.center(), arc.radius(), arc.normal(), start - arc.center(), arc.endAng() - arc.startAng(),
                      replay))
      return;
  }
  m_flags |= kStatusCrossing;
  ZaGiGeometrySimplifier::circularArcProc(start, point, end, arcType, pExtrusion);
}

bool ZaGiOrthoClipperExImpl::clipEllipse(const ZaGeEllipArc3d& arc, const Replay& replay) {
  const double t0 = arc.startAng(), t1 = arc.endAng();
  // An empty range or a missing radius gives no curve to cut, and false sends the arc to the
  // simplifier.
  if (!(t1 > t0) || !(arc.majorRadius() > 0.0) || !(arc.minorRadius() > 0.0)) return false;
  // With the axes scaled by their radii, the conic parameter is the ellipse's own angle. A visible
  // range from 0.5 to 1.2 can therefore be used directly as the start and end angle of the new
  // arc, without conversion.
  const ZaGeVector3d a = arc.majorAxis() * arc.majorRadius(), b = arc.minorAxis() * arc.minorRadius();
  return clipConicPieces(arc.center(), a, b, t0, t1, replay, [&](ZaGiConveyorGeometry& dest, double s, double e) {
    const ZaGeEllipArc3d piece(arc.center(), arc.majorAxis(), arc.minorAxis(), arc.majorRadius(), arc.minorRadius(), s,
                               e);
    dest.ellipArcProc(piece, nullptr, kZaGiArcSimple, nullptr);
  });
}

void ZaGiOrthoClipperExImpl::ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides,
                                          ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  const Replay replay = [&](ZaGiConveyorGeometry& g) {
    g.ellipArcProc(ellipArc, endPointOverrides, arcType, pExtrusion);
  };
  if (!mustClip(replay)) return;
  // End point overrides that repeat the arc's own ends change nothing; a
  // chord whose ends meet is the plain curve.
  const bool overridden = endPointOverrides && (clipexcurves_detail::isSet(endPointOverrides[0], ellipArc.startPoint()) ||
                                                clipexcurves_detail::isSet(endPointOverrides[1], ellipArc.endPoint()));
  const bool simple = arcType == kZaGiArcSimple ||
                      (arcType == kZaGiArcChord && !clipexcurves_detail::isSet(ellipArc.startPoint(), ellipArc.endPoint()));
  // clipEllipse() comes last in the condition because it draws when it succeeds; the tests before
  // it must have ruled out whatever a plain arc cannot carry.
  if ((m_flags & kAnalyticCurves) && !pExtrusion && !overridden && simple && clipEllipse(ellipArc, replay)) return;
  m_flags |= kStatusCrossing;
  ZaGiGeometrySimplifier::ellipArcProc(ellipArc, endPointOverrides, arcType, pExtrusion);
}

// A TrueType outline wholly inside goes on as received; one that crosses
// a boundary is cut as the shell of its faces (curve types dropped, as the
// interface's default draws it), the pieces without a box test of their own.
void ZaGiOrthoClipperExImpl::ttfPolyDrawProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                             std::int32_t faceListSize, const std::int32_t* faceList,
                                             const std::uint8_t* pBezierTypes, const ZaGiFaceData* pFaceData) {
  // Keeps the curve types in the repeated call, so an outline that is not cut loses nothing.
  auto replay = [&](ZaGiConveyorGeometry& g) {
    g.ttfPolyDrawProc(numVertices, vertexList, faceListSize, faceList, pBezierTypes, pFaceData);
  };
  if (!mustClip(replay, false)) return;
  clipThroughSimplifier(replay, true, false, [&] {
    // Names the base class so that its version does the breaking down; an unqualified call would
    // enter this override again without end.
    ZaGiGeometrySimplifier::ttfPolyDrawProc(numVertices, vertexList, faceListSize, faceList, pBezierTypes, pFaceData);
  });
}
