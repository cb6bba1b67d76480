// Lightweight polylines in the simplifier: thin runs as polylines, wide
// segments as filled quadrilaterals and arc bands with mitred corners,
// thickness as extrusion, one selection marker per segment on request.
#include <cmath>
#include <numbers>
#include <vector>

#include "gi/conveyor/GiConveyorContext.h"
#include "runtime/gi/GiContext.h"
#include "gi/simplifier/GiGeometrySimplifier.h"
#include "gi/simplifier/GiPlineOutline.h"
#include "gi/simplifier/GiPolyline.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"

namespace {
// Absolute tolerance, not scaled to the drawing: a width of 1e-11 counts as zero, and an arc whose
// two widths differ by no more than this has one constant width.
constexpr double kZaGiSpZero = 1e-10;

bool zaGiSpNonZero(double v) { return v > kZaGiSpZero || v < -kZaGiSpZero; }

// Each face list repeats a corner count followed by that many vertex indices. The entry count is
// passed to shellProc as a literal, 5 here and 30 for the extruded box, so both must change
// together. In the box, vertex k + 4 is vertex k moved by the extrusion.
const std::int32_t kZaGiSpFlatQuad[] = {4, 0, 1, 2, 3};
const std::int32_t kZaGiSpThickQuad[] = {4, 0, 1, 2, 3, 4, 0, 1, 5, 4, 4, 4, 5, 6, 7,
                                         4, 2, 3, 7, 6, 4, 0, 3, 7, 4, 4, 1, 2, 6, 5};
// Two triangles that share vertex 4, the point where the long sides cross. The extruded list below
// has 46 entries and numbers the raised copy of vertex k as k + 5.
const std::int32_t kZaGiSpFlatCross[] = {3, 0, 4, 1, 3, 4, 2, 3};
const std::int32_t kZaGiSpThickCross[] = {3, 0, 4, 1, 3, 4, 2, 3, 4, 0, 1, 6, 5, 4, 1, 4, 9, 6, 4, 4, 0, 5, 9,
                                          3, 5, 6, 9, 4, 4, 3, 8, 9, 4, 3, 2, 7, 8, 4, 2, 4, 9, 7, 3, 9, 7, 8};
}  // namespace

/// The working state of one polyline.
struct ZaGiSimplifierPline {
  ZaGiSimplifierPline(ZaGiGeometrySimplifier& simplifier, const ZaGiPolyline& polyline, const ZaGeMatrix3d* xfm)
      : g(simplifier), pl(polyline), pXfm(xfm) {}
  ZaGiGeometrySimplifier& g;
  const ZaGiPolyline& pl;
  const ZaGeMatrix3d* pXfm;
  // Takes plane coordinates to output space and already includes pXfm when there is one, so mapped
  // points must not be transformed again.
  ZaGeMatrix3d plane;
  ZaGeVector3d normal;
  // Null when the transform flattens X and Y onto a line, since no normal is left then.
  const ZaGeVector3d* pNormal = nullptr;
  ZaGeVector3d extrusion;
  const ZaGeVector3d* pExtrusion = nullptr;
  // Mapped points of the thin run collected so far; a flush draws them and empties the run.
  ZaGePoint3dArray thin;
  ZaGePoint3dArray quad;
  ZaGePoint3dArray samples;
  // Set when the next line segment must start at jointRight and jointLeft instead of at its own
  // square corners. Both corners are in plane coordinates, before the mapping to output space.
  bool jointPending = false;
  ZaGePoint3d jointRight, jointLeft;
  // Marker of the first segment in the pending run. Markers count from 1, so a run that begins at
  // segment 3 has base 4.
  std::int64_t markerBase = 0;
  // Tells flushThick that the run may hold a repeated point, which it must skip.
  bool duplicate = false;
  bool perSegment = false;
  bool thick = false;
  std::uint32_t ctxFlags = 0;
  bool constantMode = false;
  double constantWidth = 0.0;
  ZaGiFillType entryFill = kZaGiFillNever;
  ZaDb::LineWeight entryLineWeight = ZaDb::LineWeight(0);
  ZaGeVector3d entryPlane;
  bool entryHasPlane = false;

  ZaGePoint3d mapped(const ZaGePoint2d& p) const {
    return plane * ZaGePoint3d(p.x, p.y, pl.elevation());
  }
  // Constant mode also covers a polyline without any widths, where both results are the constant
  // width, zero within the tolerance.
  void widths(std::uint32_t i, double& s, double& e) const {
    if (constantMode) {
      s = e = constantWidth;
    } else {
      pl.getWidthsAt(i, s, e);
    }
  }
  bool aborted() const { return g.drawContext() && g.drawContext()->regenAbort(); }
  // Segment 0 gets marker 1. Without a context this does nothing, while a context with flag 0x80
  // is also told that the traits changed.
  void setMarker(std::uint32_t i) {
    ZaGiConveyorContext* ctx = g.drawContext();
    if (!ctx) return;
    ctx->subEntityTraits().setSelectionMarker(std::int64_t(i) + 1);
    if (ctxFlags & 0x80) ctx->onTraitsModified();
  }
  void flushThin(std::int64_t marker) {
    if (!thin.isEmpty()) g.polylineProc(std::int32_t(thin.size()), thin.asArrayPtr(), pNormal, pExtrusion, marker);
    thin.setLogicalLength(0);
  }
  void flushThick(std::int64_t base);
  void fillFilled(ZaGiFillData& fill) const {
    if (entryFill == kZaGiFillAlways) fill.set(entryLineWeight, kZaGiFillAlways, entryHasPlane ? &entryPlane : nullptr);
  }
  // Thin pieces must not be filled as areas, so an entry fill of "always" is switched off for
  // them, except for extruded pieces in render mode 2 and above.
  void fillThin(ZaGiFillData& fill) const {
    if (entryFill == kZaGiFillAlways && (!pExtrusion || g.renderMode() < 2))
      fill.set(entryLineWeight, kZaGiFillNever, nullptr);
  }
};

// The thin pieces as an extruded band, one face per kept segment, each face
// marked base - 1 + i for the segment ending at point i.
void ZaGiSimplifierPline::flushThick(std::int64_t base) {
  const std::uint32_t n = thin.size();
  if (n) {
    ZaGePoint3dArray band;
    std::vector<std::int64_t> markers;
    markers.reserve(n - 1);
    band.append(thin[0]);
    band.append(thin[0] + extrusion);
    ZaGePoint3d last = thin[0];
    for (std::uint32_t i = 1; i < n; ++i) {
      // A skipped point still uses up its index, which keeps later markers aligned with their
      // segments. With base 1 and points p0, p1, p1, p2 the two faces get markers 1 and 3, so the
      // coincident segment 1 loses only its own face.
      if (duplicate && thin[i].isEqualTo(last)) continue;
      last = thin[i];
      band.append(thin[i]);
      band.append(thin[i] + extrusion);
      markers.push_back(base - 1 + std::int64_t(i));
    }
    ZaGiFaceData faces;
    faces.setSelectionMarkers(markers.data());
    // The mesh has one row per kept point, made of the point and its raised copy. A run of one
    // point gives a single row and draws nothing.
    if (band.size() > 2) g.meshProc(std::int32_t(band.size() / 2), 2, band.asArrayPtr(), nullptr, &faces, nullptr);
  }
  thin.setLogicalLength(0);
  duplicate = false;
}

namespace {
// A wide line segment: its outline (with the corners of its joints) as a
// shell of one quadrilateral, or two triangles when its width changes side.
void zaGiSpWideLine(ZaGiSimplifierPline& s, std::uint32_t i, std::uint32_t first, std::uint32_t end, double w0,
                    double w1) {
  const ZaGiPolyline& pl = s.pl;
  // The value end stands for "no next segment". On a closed polyline the last segment joins back
  // to the first, and the test below rules out a segment that would join itself.
  std::uint32_t next = i + 1 < end ? i + 1 : (pl.isClosed() ? first : end);
  const bool hasNext = next != end && next != i;
  bool joined = false;
  bool nextIsArc = false;
  if (hasNext && pl.segType(next) == ZaGiPolyline::kLine) {
    joined = s.g.jointLineWithLine(pl, i, next, s.quad);
  } else if (hasNext && pl.segType(next) == ZaGiPolyline::kArc) {
    nextIsArc = true;
    joined = s.g.jointLineWithArc(pl, i, next, s.quad);
  } else {
    ZaGeLineSeg2d seg;
    pl.getLineSegAt(i, seg);
    getPlineSegmentPoints(seg, w0, w1, pl.elevation(), s.quad);
  }
  if (s.quad.size() < 5) return;
  // Corners 0 and 1 are the start and 2 and 3 the end of the segment. Taking over the corners of
  // the previous joint makes both segments meet along the same mitre.
  if (s.jointPending) {
    s.quad[0] = s.jointRight;
    s.quad[1] = s.jointLeft;
  }
  // Only a following line takes the corners over; an arc builds its own band and sets the joint
  // state anew. The corners are saved before the mapping below, because the next segment maps its
  // whole quad itself.
  s.jointPending = joined && !nextIsArc;
  if (s.jointPending) {
    s.jointRight = s.quad[3];
    s.jointLeft = s.quad[2];
  }
  while (s.quad.size() < 10) s.quad.append(ZaGePoint3d());
  for (std::uint32_t k = 0; k < 4; ++k) s.quad[k] = s.plane * s.quad[k];
  // The array holds at least ten points by now, so q stays valid and has room for five outline
  // points and their five raised copies.
  ZaGePoint3d* q = s.quad.asArrayPtr();
  const bool crosses = (w0 < 0.0 && w1 > 0.0) || (w0 > 0.0 && w1 < 0.0);
  if (crosses) {
    const ZaGeVector3d u = q[2] - q[1], v = q[3] - q[0];
    const ZaGeVector3d uv = u.crossProduct(v);
    if (!uv.isZeroLength()) {
      // Solves q1 + u * t = q0 + v * r for t. For a segment of length 4 whose width goes from 2 to
      // -2, the corners are (0,-1), (0,1), (4,-1) and (4,1); t is 8 * 16 / 256 = 0.5 and the sides
      // cross at (2,0). Parallel sides have no such point and fall through to the plain
      // quadrilateral.
      const double t = (q[0] - q[1]).crossProduct(v).dotProduct(uv) / uv.lengthSqrd();
      q[4] = q[1] + u * t;
      if (!s.pExtrusion) return s.g.shellProc(5, q, 8, kZaGiSpFlatCross, nullptr, nullptr, nullptr);
      for (std::uint32_t k = 0; k < 5; ++k) q[k + 5] = q[k] + s.extrusion;
      return s.g.shellProc(10, q, 46, kZaGiSpThickCross, nullptr, nullptr, nullptr);
    }
  }
  if (!s.pExtrusion) return s.g.shellProc(4, q, 5, kZaGiSpFlatQuad, nullptr, nullptr, nullptr);
  for (std::uint32_t k = 0; k < 4; ++k) q[k + 4] = q[k] + s.extrusion;
  s.g.shellProc(8, q, 30, kZaGiSpThickQuad, nullptr, nullptr, nullptr);
}

// False when generation was aborted.
bool zaGiSpLine(ZaGiSimplifierPline& s, ZaGiFillData& fill, std::uint32_t i, std::uint32_t first,
                std::uint32_t end) {
  // The run so far has to be drawn before the marker changes, or it would be drawn under the
  // marker of this segment. In thick mode the run may go on, because flushThick gives each face
  // its own marker.
  if (s.perSegment && !s.thick) {
    s.flushThin(s.markerBase);
    if (s.aborted()) return false;
    s.setMarker(i);
  }
  double w0 = 0.0, w1 = 0.0;
  s.widths(i, w0, w1);
  if (zaGiSpNonZero(w0) || zaGiSpNonZero(w1)) {
    if (s.thick) {
      s.flushThick(s.markerBase);
      // The next thin run can start at segment i + 1 at the earliest, whose marker is i + 2.
      s.markerBase = std::int64_t(i) + 2;
      if (s.aborted()) return false;
      s.setMarker(i);
    } else if (!s.perSegment) {
      s.flushThin(s.markerBase);
      s.markerBase = std::int64_t(i) + 2;
      if (s.aborted()) return false;
    }
    s.fillFilled(fill);
    zaGiSpWideLine(s, i, first, end, w0, w1);
    return true;
  }
  s.fillThin(fill);
  ZaGeLineSeg2d seg;
  s.pl.getLineSegAt(i, seg);
  // Only an empty run needs the start point; otherwise the run already ends there.
  if (s.thin.isEmpty()) s.thin.append(s.mapped(seg.startPoint()));
  s.thin.append(s.mapped(seg.endPoint()));
  s.jointPending = false;
  return true;
}

// The sweep of an ellipse piece, made positive.
double zaGiSpSweep(const ZaGeEllipArc3d& e) {
  double sweep = e.endAng() - e.startAng();
  // An arc that passes the zero angle has an end below its start: from 3.0 to 1.0 the difference
  // -2.0 becomes about 4.283.
  if (sweep < -kZaGiSpZero) sweep += 2.0 * std::numbers::pi;
  return sweep;
}

// Whether the width hook takes the whole ellipse.
bool zaGiSpArcAsWhole(ZaGiSimplifierPline& s, const ZaGeEllipArc3d& e, double width) {
  if (!s.pXfm) return s.g.ellipArcProc(e, width);
  const ZaGeMatrix3d& m = *s.pXfm;
  if (m.isUniScaledOrtho()) return s.g.ellipArcProc(e, width * m.scale());
  ZaGePoint3d o;
  ZaGeVector3d x, y, z;
  m.getCoordSystem(o, x, y, z);
  // What is left is a transform that flattens along Z but scales X and Y equally. For an arc
  // parallel to the resulting plane the width still has one scale, the length of x; any other
  // transform returns false and the arc is drawn as a band.
  if (!x.isPerpendicularTo(y) || !z.isZeroLength() || std::fabs(x.length() - y.length()) > kZaGiSpZero) return false;
  if (!e.normal().isParallelTo(x.crossProduct(y))) return false;
  return s.g.ellipArcProc(e, width * x.length());
}

// A wide arc: offered whole to the width hook, else a band of quadrilaterals.
bool zaGiSpWideArc(ZaGiSimplifierPline& s, ZaGiFillData& fill, std::uint32_t i, const ZaGeEllipArc3d& e,
                   double radius, double w0, double w1, ZaGePoint3dArray& samples) {
  if (!s.perSegment) {
    s.flushThin(s.markerBase);
    s.markerBase = std::int64_t(i) + 2;
    if (s.aborted()) return false;
  }
  s.fillFilled(fill);
  // Half the width may not exceed the radius, or the inner edge would pass the centre: a width of
  // 10 on a radius of 3 becomes 6. Radius and widths are both in the polyline's units, before
  // pXfm.
  w0 = std::min(w0, 2.0 * radius);
  w1 = std::min(w1, 2.0 * radius);
  if (s.g.plineArcSegmentsAsArcProc(s.ctxFlags) && std::fabs(w0 - w1) <= kZaGiSpZero) {
    s.flushThin(s.markerBase);
    if (zaGiSpArcAsWhole(s, e, w0)) return true;
  }
  const std::uint32_t n = samples.size();
  if (n < 2) return true;
  // The call grows samples from n to 2n points, one edge forwards and then the other backwards.
  // With n = 3 the quadrilaterals use points 0, 1, 4, 5 and then 1, 2, 3, 4.
  extendPlineArcSegmentWidth(samples, w0, w1, radius, e.center());
  for (std::uint32_t k = 0; k + 1 < n; ++k) {
    const ZaGePoint3d q[4] = {samples[k], samples[k + 1], samples[2 * n - 2 - k], samples[2 * n - 1 - k]};
    s.g.polygonProc(4, q, s.pNormal, s.pExtrusion);
  }
  return true;
}

// A thin arc: an arc call of its own, or samples joining the thin run.
void zaGiSpThinArc(ZaGiSimplifierPline& s, ZaGiFillData& fill, const ZaGeEllipArc3d& e,
                   const ZaGePoint3dArray& samples) {
  s.fillThin(fill);
  if (!s.g.plineArcSegmentsAsArcProc(s.ctxFlags)) {
    for (const ZaGePoint3d& p : samples) s.thin.append(p);
    return;
  }
  s.flushThin(s.markerBase);
  // The test is made on the transformed curve, so a circle that the transform turned into an
  // ellipse takes the other branch.
  if (e.isCircular())
    s.g.circularArcProc(e.center(), e.majorRadius(), e.normal(), e.startPoint() - e.center(), zaGiSpSweep(e),
                        kZaGiArcSimple, s.pExtrusion);
  else
    s.g.ellipArcProc(e, nullptr, kZaGiArcSimple, s.pExtrusion);
}

bool zaGiSpArc(ZaGiSimplifierPline& s, ZaGiFillData& fill, std::uint32_t i, std::uint32_t end) {
  if (s.perSegment) {
    if (s.thick) {
      s.flushThick(s.markerBase);
      s.markerBase = std::int64_t(i) + 2;
    } else {
      s.flushThin(s.markerBase);
    }
    if (s.aborted()) return false;
    s.setMarker(i);
  }
  // Both curves live in scratch objects of the simplifier, so nothing called while they are in use
  // may overwrite them.
  ZaGeCircArc3d& arc = s.g.tmpCircArc3d();
  s.pl.getArcSegAt(i, arc);
  ZaGeEllipArc3d& e = s.g.tmpEllipArc3d();
  e.set(arc);
  if (s.pXfm) e.transformBy(*s.pXfm);
  const double dev = s.g.deviation(kZaGiMaxDevForCircle, e.center());
  ZaGePoint3dArray& samples = s.samples;
  e.getSamplePoints(nullptr, dev >= 0.0 ? dev : 0.0, samples, nullptr);
  double w0 = 0.0, w1 = 0.0;
  s.widths(i, w0, w1);
  // An arc has no negative width: such a value becomes zero, and the arc is thin when both ends
  // are zero.
  w0 = w0 > 0.0 ? w0 : 0.0;
  w1 = w1 > 0.0 ? w1 : 0.0;
  if (zaGiSpNonZero(w0) || zaGiSpNonZero(w1)) {
    if (!zaGiSpWideArc(s, fill, i, e, arc.radius(), w0, w1, samples)) return false;
  } else {
    zaGiSpThinArc(s, fill, e, samples);
  }
  // Corners left over from an earlier joint do not apply past this arc. If a line follows within
  // the range, its start corners are worked out here, as the line itself only looks ahead.
  s.jointPending = false;
  if (i + 1 < end && s.pl.segType(i + 1) == ZaGiPolyline::kLine) {
    ZaGeCircArc2d a2;
    s.pl.getArcSegAt(i, a2);
    s.jointPending = s.g.jointArcWithLine(s.pl, a2, i, i + 1, s.jointRight, s.jointLeft);
  }
  if (!s.thick) return true;
  // The samples all belong to one segment, but flushThick would number them as separate ones. They
  // are therefore drawn now, and the next line starts an empty run.
  s.flushThin(-1);
  return !s.aborted();
}

bool zaGiSpCoincident(ZaGiSimplifierPline& s, std::uint32_t i) {
  ZaGePoint2d p2;
  s.pl.getPointAt(i, p2);
  const ZaGePoint3d p = s.mapped(p2);
  if (s.aborted()) return false;
  // The point is added even though it repeats the last one, so that the position in the run
  // advances with the segment number; flushThick drops the copy and keeps the count.
  if (s.thick) {
    s.setMarker(i);
    if (s.thin.isEmpty()) s.thin.append(p);
    s.thin.append(p);
    s.duplicate = true;
    return true;
  }
  if (!s.thin.isEmpty() && p.isEqualTo(s.thin.last())) return true;
  if (s.perSegment) s.setMarker(i);
  s.thin.append(p);
  return true;
}

void zaGiSpDrawSegments(ZaGiSimplifierPline& s, std::uint32_t first, std::uint32_t end) {
  const ZaGiPolyline& pl = s.pl;
  const double cw = pl.getConstantWidth();
  s.constantMode = zaGiSpNonZero(cw) || !pl.hasWidth();
  s.constantWidth = cw;
  // The first segment is drawn before the last one, so the joint that closes the outline has to be
  // worked out ahead of the loop. A single segment has no such joint.
  if (pl.isClosed() && end > 0 && end - 1 != first) {
    const std::uint32_t last = end - 1;
    if (pl.segType(first) == ZaGiPolyline::kLine && pl.segType(last) == ZaGiPolyline::kArc) {
      ZaGeCircArc2d a2;
      pl.getArcSegAt(last, a2);
      s.jointPending = s.g.jointArcWithLine(pl, a2, last, first, s.jointRight, s.jointLeft);
    } else if (pl.segType(first) == ZaGiPolyline::kLine && pl.segType(last) == ZaGiPolyline::kLine) {
      s.jointPending = s.g.jointLineWithLine(pl, last, first, s.quad);
      if (s.jointPending) {
        s.jointRight = s.quad[3];
        s.jointLeft = s.quad[2];
      }
    }
  }
  ZaGiConveyorContext* ctx = s.g.drawContext();
  ZaGiSubEntityTraits* traits = ctx ? &ctx->subEntityTraits() : nullptr;
  ZaGiFillData fill(ctx, traits, ZaDb::LineWeight(0), kZaGiFillNever);
  // Read once before any segment is drawn, so that each segment chooses its fill from the entry
  // state and not from what an earlier segment has set.
  if (traits) {
    s.entryFill = traits->fillType();
    s.entryLineWeight = traits->lineWeight();
    s.entryHasPlane = traits->fillPlane(s.entryPlane);
  }
  s.ctxFlags = ctx ? ctx->drawContextFlags() : 0;
  const bool plot = ctx && ctx->giContext().isPlotGeneration();
  s.perSegment = (!ctx || (s.ctxFlags & 0x40)) && !plot;
  // Needs the extrusion, which plineProc must have filled in before this call.
  s.thick = s.perSegment && s.pExtrusion && !s.extrusion.isZeroLength() && s.g.renderMode() > 2;
  s.markerBase = std::int64_t(first) + 1;
  // Reserves one point per segment plus the start point; sampled arcs can make the run longer.
  s.thin.setPhysicalLength(end + 1);
  for (std::uint32_t i = first; i < end; ++i) {
    bool going = true;
    switch (pl.segType(i)) {
      case ZaGiPolyline::kLine:
        going = zaGiSpLine(s, fill, i, first, end);
        break;
      case ZaGiPolyline::kArc:
        going = zaGiSpArc(s, fill, i, end);
        break;
      case ZaGiPolyline::kCoincident:
        going = zaGiSpCoincident(s, i);
        break;
      default:
        break;
    }
    // After an abort the pending run is dropped and not drawn.
    if (!going) return;
  }
  if (s.thick)
    s.flushThick(s.markerBase);
  else
    s.flushThin(s.markerBase);
}
}  // namespace

void ZaGiGeometrySimplifier::plineProc(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm, std::uint32_t fromIndex,
                                       std::uint32_t numSegs) {
  std::uint32_t end = numSegs;
  const std::uint32_t n = polyline.numVerts();
  // Zero asks for the whole polyline: with 4 vertices a closed one has 4 segments and an open one
  // 3.
  if (end == 0) {
    if (n == 0) return;
    end = polyline.isClosed() ? n : n - 1;
  }
  ZaGiSimplifierPline s(*this, polyline, pXfm);
  s.plane = ZaGeMatrix3d::planeToWorld(polyline.normal());
  // The plane mapping applies first and pXfm second, so the order of the factors matters.
  if (pXfm) s.plane = *pXfm * s.plane;
  s.normal = polyline.normal();
  s.pNormal = &s.normal;
  if (pXfm) {
    ZaGeVector3d x(1, 0, 0), y(0, 1, 0);
    x.transformBy(*pXfm);
    y.transformBy(*pXfm);
    s.normal = x.crossProduct(y);
    // The zero test has to come before the vector is scaled to unit length, since a zero vector
    // has no direction.
    s.pNormal = s.normal.isZeroLength() ? nullptr : &s.normal;
    if (s.pNormal) s.normal = s.normal.normal();
  }
  if (polyline.thickness() != 0.0) {
    s.extrusion = polyline.normal() * polyline.thickness();
    if (pXfm) s.extrusion.transformBy(*pXfm);
    s.pExtrusion = &s.extrusion;
  }
  // One vertex has no segment to draw, so it goes out as a polyline of a single point with marker
  // -1.
  if (n == 1) {
    ZaGePoint2d p;
    polyline.getPointAt(0, p);
    const ZaGePoint3d q = s.mapped(p);
    polylineProc(1, &q, s.pNormal, s.pExtrusion, -1);
    return;
  }
  zaGiSpDrawSegments(s, fromIndex, end);
}
