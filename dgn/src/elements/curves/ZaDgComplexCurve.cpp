// Complex strings and shapes: the chain of members as one curve, its
// polyline with bulges, its drawing and its geometry-library curve.
#include <algorithm>
#include <cmath>

#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgPolygonTests.h"
#include "dgn/elements/cells/ZaDgSymbology.h"
#include "dgn/elements/curves/ZaDgComplexStringsParser.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/elements/curves/ZaGiPolylineImplForDgComplexString.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/polylines/ZaGeCompositeCurve3d.h"
#include "runtime/base/ZaSharedPtr.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/rx/ZaError.h"

namespace {
// Treats a chain of member elements as one curve whose parameter counts items: the whole part
// picks an item, the fraction is the share of its length covered. items() rebuilds that list from
// the members on each call, with straight items in the gaps, and the parameter, distance, point,
// derivative and area queries work from it. Drawing goes back to the members: those of one look
// are joined into one polyline, others are drawn singly with their gaps bridged. A closed chain
// also gets a closing item and can be drawn filled.
constexpr double kGapTol = 1e-10;

// Null for a null pointer as well as for an element that is no curve. The result is the same
// object seen through another base, so it is valid only while the element is held.
const ZaDgCurveQueries* zadgCurveOf(const ZaDgElementPtr& e) { return dynamic_cast<const ZaDgCurveQueries*>(e.get()); }

ZaDgElementPtr zadgOpen(const ZaDgElementId& id) { return id.openObject(ZaDg::kForRead, false); }

/// The members in order, opened for read; members that do not open or are
/// no curves are left out.
std::vector<ZaDgElementPtr> zadgMembers(const ZaDgElementImpl& record) {
  std::vector<ZaDgElementPtr> out;
  ZaDgElementIteratorPtr it = record.createIterator(true, true);
  for (; !it.isNull() && !it->done(); it->step(true, true)) {
    ZaDgElementPtr member = zadgOpen(it->item());
    if (!member.isNull() && zadgCurveOf(member)) out.push_back(member);
  }
  return out;
}

/// The item a parameter falls in and the distance into it.
std::size_t zadgItemAt(const std::vector<ZaDgComplexCurveItem>& items, double param, double& into) {
  // The index is clamped but the distance is not, so parameters outside the chain extrapolate.
  // With three items of length 10, 1.25 gives item 1 and distance 2.5, the end parameter 3 gives
  // item 2 and distance 10, and -0.5 gives item 0 and distance -5. The list must not be empty, or
  // size() - 1 wraps round.
  double i = std::floor(param);
  std::size_t index = i < 0 ? 0 : std::min(std::size_t(i), items.size() - 1);
  into = (param - double(index)) * items[index].length;
  return index;
}

// A gap item is interpolated along its chord and extrapolated beyond its ends; for a member the
// distance is clamped to its length first. A member that no longer opens gives eNullObjectId.
ZaResult zadgItemPoint(const ZaDgComplexCurveItem& item, double dist, ZaGePoint3d& point) {
  if (item.member.isNull()) {
    double f = item.length > 0 ? dist / item.length : 0.0;
    point = item.start + (item.end - item.start) * f;
    return eOk;
  }
  ZaDgElementPtr member = zadgOpen(item.member);
  const ZaDgCurveQueries* curve = member.isNull() ? nullptr : zadgCurveOf(member);
  if (!curve) return eNullObjectId;
  double start, param;
  if (ZaResult r = curve->getStartParam(start); r != eOk) return r;
  if (ZaResult r = curve->getParamAtDist(std::clamp(dist, 0.0, item.length), param); r != eOk) return r;
  return curve->getPointAtParam(param, point);
}
}  // namespace

ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgComplexCurve, ZaDgCurveElement3d, 0xFFFF, 0xFF, nullptr)
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgComplexString, ZaDgComplexCurve, 12, 0,
                             (&zadgNewObjectWithImpl<ZaDgComplexString, EComplexString>))
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgComplexShape, ZaDgComplexCurve, 14, 0,
                             (&zadgNewObjectWithImpl<ZaDgComplexShape, EComplexShape>))
ZaDgComplexCurve::ZaDgComplexCurve() : ZaDgCurveElement3d(new ZaDgComplexCurveImpl()) {}
ZaDgComplexString::ZaDgComplexString() : ZaDgComplexCurve(new EComplexString()) {}
ZaDgComplexShape::ZaDgComplexShape() : ZaDgComplexCurve(new EComplexShape()) {}

void ZaDgComplexCurve::add(ZaDgElement* member) {
  // Checked before write access is asserted, so a refused member leaves the chain untouched. A
  // null pointer fails the cast too and throws.
  if (!dynamic_cast<ZaDgCurveQueries*>(member)) throw ZaError(eNotThatKindOfClass);
  assertWriteEnabled(true, true);
  complex()->add(member);
}

// Transforms the members in place, one after the other. The first failure ends the loop, and the
// members before it stay transformed.
ZaResult ZaDgComplexCurve::transformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled(true, true);
  ZaDgElementIteratorPtr it = m_pImpl->createIterator(true, true);
  for (; !it.isNull() && !it->done(); it->step(true, true)) {
    ZaDgElementPtr member = it->item().openObject(ZaDg::kForWrite, false);
    if (member.isNull()) continue;
    if (ZaResult r = zadgTransformElement(member.get(), m); r != eOk) return r;
  }
  return eOk;
}

// Members that cannot give their ends, parameters or distances are skipped, and the gap this
// leaves is filled like any other. Lines from (0, 0) to (10, 0) and from (12, 0) to (12, 5) give
// three items of lengths 10, 2 and 5, the middle one with a null member id.
std::vector<ZaDgComplexCurveItem> ZaDgComplexCurve::items() const {
  std::vector<ZaDgComplexCurveItem> out;
  for (const ZaDgElementPtr& member : zadgMembers(*m_pImpl)) {
    const ZaDgCurveQueries* curve = zadgCurveOf(member);
    ZaDgComplexCurveItem item;
    double start, end, d0, d1;
    if (curve->getStartPoint(item.start) != eOk || curve->getEndPoint(item.end) != eOk) continue;
    if (curve->getStartParam(start) != eOk || curve->getEndParam(end) != eOk) continue;
    if (curve->getDistAtParam(start, d0) != eOk || curve->getDistAtParam(end, d1) != eOk) continue;
    item.member = member->elementId();
    // The distance may fall from start to end, so the absolute difference is taken.
    item.length = std::fabs(d1 - d0);
    if (!out.empty() && out.back().end.distanceTo(item.start) > kGapTol)
      out.push_back({ZaDgElementId(), out.back().end, item.start, out.back().end.distanceTo(item.start)});
    out.push_back(item);
  }
  // For a closed chain the closing gap becomes the last item, so the end parameter lands on the
  // start point again.
  if (isClosed() && !out.empty() && out.back().end.distanceTo(out.front().start) > kGapTol)
    out.push_back({ZaDgElementId(), out.back().end, out.front().start, out.back().end.distanceTo(out.front().start)});
  return out;
}

ZaResult ZaDgComplexCurve::getStartParam(double& param) const {
  param = 0.0;
  return eOk;
}

// Each item counts for one whatever its length, gap items included, so adding a member or opening
// a gap shifts the parameters behind it.
ZaResult ZaDgComplexCurve::getEndParam(double& param) const {
  std::size_t n = items().size();
  if (!n) return eDegenerateGeometry;
  param = double(n);
  return eOk;
}

ZaResult ZaDgComplexCurve::getDistAtParam(double param, double& dist) const {
  std::vector<ZaDgComplexCurveItem> list = items();
  if (list.empty()) return eDegenerateGeometry;
  double into;
  std::size_t index = zadgItemAt(list, param, into);
  dist = into;
  // With lengths 10, 2 and 5, parameter 2.5 gives 2.5 into the third item plus 12 before it, 14.5
  // in all.
  for (std::size_t i = 0; i < index; ++i) dist += list[i].length;
  return eOk;
}

// The inverse of getDistAtParam: with lengths 10, 2 and 5, distance 14.5 passes 12 and gives 2 +
// 2.5 / 5 = 2.5. A distance right at a joint belongs to the item before it, so 10 gives 0 + 10 /
// 10 = 1. Distances below zero or past the end extrapolate on the first or last item.
ZaResult ZaDgComplexCurve::getParamAtDist(double dist, double& param) const {
  std::vector<ZaDgComplexCurveItem> list = items();
  if (list.empty()) return eDegenerateGeometry;
  double before = 0.0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    bool last = i + 1 == list.size();
    if (dist <= before + list[i].length || last) {
      // Guards the division below; the negated test refuses a NaN length as well.
      if (!(std::fabs(list[i].length) > 1e-10)) return eInvalidInput;
      param = double(i) + (dist - before) / list[i].length;
      return eOk;
    }
    before += list[i].length;
  }
  return eDegenerateGeometry;
}

ZaResult ZaDgComplexCurve::getPointAtParam(double param, ZaGePoint3d& point) const {
  std::vector<ZaDgComplexCurveItem> list = items();
  if (list.empty()) return eDegenerateGeometry;
  double into;
  std::size_t index = zadgItemAt(list, param, into);
  return zadgItemPoint(list[index], into, point);
}

namespace {
/// The first and second derivatives of an item by the complex parameter:
/// the member's unit tangent and curvature vector at the distance, times
/// the item's length (and its square).
ZaResult zadgItemDerivs(const ZaDgComplexCurveItem& item, double dist, ZaGeVector3d& first, ZaGeVector3d& second) {
  second.set(0, 0, 0);
  if (item.member.isNull()) {
    // The parameter grows by one over the whole gap, so the derivative is the full chord and the
    // second one stays zero.
    first = item.end - item.start;
    return eOk;
  }
  ZaDgElementPtr member = zadgOpen(item.member);
  const ZaDgCurveQueries* curve = member.isNull() ? nullptr : zadgCurveOf(member);
  if (!curve) return eNullObjectId;
  double param;
  ZaGeVector3d d1, d2;
  if (ZaResult r = curve->getParamAtDist(std::clamp(dist, 0.0, item.length), param); r != eOk) return r;
  if (ZaResult r = curve->getFirstDeriv(param, d1); r != eOk) return r;
  if (ZaResult r = curve->getSecondDeriv(param, d2); r != eOk) return r;
  double speed = d1.length();
  // The speed is divided by below, so a point where the member's derivative vanishes has no
  // tangent to report.
  if (!(speed > 1e-300)) return eDegenerateGeometry;
  ZaGeVector3d tangent = d1 / speed;
  first = tangent * item.length;
  // Taking away the part along the tangent and dividing by the squared speed leaves the curvature
  // vector, however the member is parametrized. On a circle of radius 2 run by angle, both
  // derivatives have length 2, which gives 2 / 4 = 1/2, one over the radius, before the scaling by
  // the squared item length.
  second = (d2 - tangent * d2.dotProduct(tangent)) * (item.length * item.length / (speed * speed));
  return eOk;
}
}  // namespace

ZaResult ZaDgComplexCurve::getFirstDeriv(double param, ZaGeVector3d& deriv) const {
  std::vector<ZaDgComplexCurveItem> list = items();
  if (list.empty()) return eDegenerateGeometry;
  double into;
  std::size_t index = zadgItemAt(list, param, into);
  ZaGeVector3d second;
  return zadgItemDerivs(list[index], into, deriv, second);
}

ZaResult ZaDgComplexCurve::getSecondDeriv(double param, ZaGeVector3d& deriv) const {
  std::vector<ZaDgComplexCurveItem> list = items();
  if (list.empty()) return eDegenerateGeometry;
  double into;
  std::size_t index = zadgItemAt(list, param, into);
  ZaGeVector3d first;
  return zadgItemDerivs(list[index], into, first, deriv);
}

// Finds the nearest point on each item and keeps the closest, without a limit on how far the given
// point may be from the chain. At an equal distance the earlier item wins, so a joint gives the
// end of the item before it. `param` is left alone when no item can be measured.
ZaResult ZaDgComplexCurve::getParamAtPoint(const ZaGePoint3d& point, double& param) const {
  std::vector<ZaDgComplexCurveItem> list = items();
  if (list.empty()) return eDegenerateGeometry;
  double best = 1e300;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const ZaDgComplexCurveItem& item = list[i];
    double into = 0.0;
    if (item.member.isNull()) {
      ZaGeVector3d seg = item.end - item.start;
      double len2 = seg.dotProduct(seg);
      // Projects onto the chord and clamps to its ends; a gap of zero length would divide by zero
      // and takes its start.
      into = len2 > 0 ? std::clamp((point - item.start).dotProduct(seg) / len2, 0.0, 1.0) * item.length : 0.0;
    } else {
      ZaDgElementPtr member = zadgOpen(item.member);
      const ZaDgCurveQueries* curve = member.isNull() ? nullptr : zadgCurveOf(member);
      double t, start, d, d0;
      if (!curve || curve->getParamAtPoint(point, t) != eOk || curve->getStartParam(start) != eOk ||
          curve->getDistAtParam(t, d) != eOk || curve->getDistAtParam(start, d0) != eOk)
        continue;
      // The member's distance may not be zero at its start, so the way into the item is measured
      // from there.
      into = std::fabs(d - d0);
    }
    ZaGePoint3d at;
    // The point is evaluated again from the distance, so gaps and members are compared by the same
    // measure.
    if (zadgItemPoint(item, into, at) != eOk) continue;
    double dist = at.distanceTo(point);
    if (dist < best) {
      best = dist;
      param = double(i) + (item.length > 0 ? into / item.length : 0.0);
    }
  }
  return best < 1e300 ? eOk : eDegenerateGeometry;
}

// On success the caller owns the new curve. One member without a geometry curve fails the whole
// chain, and the pieces made so far are released by their shared pointers.
ZaResult ZaDgComplexCurve::getZaGeCurve(ZaGeCurve3d*& curve) const {
  ZaArray<ZaSharedPtr<ZaGeCurve3d>> pieces;
  for (const ZaDgComplexCurveItem& item : items()) {
    if (item.member.isNull()) {
      // Gaps become real segments, so the composite has no break where two members do not meet.
      pieces.append(ZaSharedPtr<ZaGeCurve3d>(new ZaGeLineSeg3d(item.start, item.end)));
      continue;
    }
    ZaDgElementPtr member = zadgOpen(item.member);
    ZaGeCurve3d* piece = nullptr;
    if (member.isNull() || zadgCurveOf(member)->getZaGeCurve(piece) != eOk || !piece) return eDegenerateGeometry;
    pieces.append(ZaSharedPtr<ZaGeCurve3d>(piece));
  }
  if (pieces.isEmpty()) return eDegenerateGeometry;
  curve = new ZaGeCompositeCurve3d(pieces);
  return eOk;
}

namespace {
/// The signed area term of a chord about `n` (Green's formula).
double zadgChordTerm(const ZaGePoint3d& p, const ZaGePoint3d& q, const ZaGeVector3d& n) {
  // Summed round a closed loop these terms give its area, positive when it runs counterclockwise
  // about n. The edge from (4, 0) to (4, 3) gives (4 * 3 - 0 * 4) / 2 = 6.
  return p.asVector().crossProduct(q.asVector()).dotProduct(n) / 2.0;
}

/// The member's signed area terms: chords along it, and for an elliptical
/// arc its chord and the segment between chord and arc.
double zadgMemberTerm(const ZaDgComplexCurveItem& item, const ZaGeVector3d& n) {
  double chord = zadgChordTerm(item.start, item.end, n);
  if (item.member.isNull()) return chord;
  ZaDgElementPtr member = zadgOpen(item.member);
  ZaGeCurve3d* raw = nullptr;
  // A member that gives no curve still counts by its chord, so the sum stays closed.
  if (member.isNull() || zadgCurveOf(member)->getZaGeCurve(raw) != eOk || !raw) return chord;
  std::unique_ptr<ZaGeCurve3d> ge(raw);
  if (ge->isKindOf(ZaGe::kLineSeg3d)) return chord;
  if (ge->isKindOf(ZaGe::kEllipArc3d)) {
    const auto& arc = static_cast<const ZaGeEllipArc3d&>(*ge);
    double turn = std::fabs(arc.endAng() - arc.startAng());
    // The area between an elliptical arc and its chord; a half circle of radius 2 gives 2 * 2 / 2
    // * (pi - 0), about 6.28.
    double segment = arc.majorRadius() * arc.minorRadius() / 2.0 * (turn - std::sin(turn));
    ZaGePoint3d mid = arc.evalPoint((arc.startAng() + arc.endAng()) / 2.0);
    double side = (item.end - item.start).crossProduct(mid - item.start).dotProduct(n);
    // A loop counterclockwise about n has its inside to the left of the chord. An arc whose middle
    // lies to the right bulges outwards and adds its segment; one to the left cuts it away.
    return chord + (side < 0 ? segment : -segment);
  }
  // Other members: the chords of their points from the item's start.
  ZaGePoint3dArray samples;
  ZaGeInterval range;
  ge->getInterval(range);
  ge->getSamplePoints(range.lowerBound(), range.upperBound(), 1e-7 * (1.0 + item.length), samples, nullptr);
  if (samples.length() < 2) return chord;
  // The geometry curve may run against the item. Its samples are then walked backwards, or the
  // term would enter the sum with the wrong sign.
  bool reversed = !samples[0].isEqualTo(item.start, ZaGeTol(1e-9 * (1.0 + item.length)));
  double sum = 0.0;
  for (std::uint32_t i = 1; i < samples.length(); ++i) {
    // With four samples the first pair is 0 and 1 in the forward case, and 3 and 2 in the reversed
    // one.
    std::uint32_t a = reversed ? samples.length() - i : i - 1, b = reversed ? samples.length() - 1 - i : i;
    sum += zadgChordTerm(samples[a], samples[b], n);
  }
  return sum;
}
}  // namespace

ZaResult ZaDgComplexCurve::getArea(double& area) const {
  std::vector<ZaDgComplexCurveItem> list = items();
  if (list.empty()) return eDegenerateGeometry;
  std::vector<ZaGePoint3d> corners;
  for (const ZaDgComplexCurveItem& item : list) {
    corners.push_back(item.start);
    ZaGePoint3d mid;
    // The middle points are needed for the normal: a circle made of two arcs has just two distinct
    // corners, which fix no plane.
    if (!item.member.isNull() && zadgItemPoint(item, item.length / 2.0, mid) == eOk) corners.push_back(mid);
  }
  ZaGeVector3d n(0, 0, 1);
  Dgn8::getNormal(corners, false, n, 1e-10, 1e-10);
  double sum = 0.0;
  for (const ZaDgComplexCurveItem& item : list) sum += zadgMemberTerm(item, n);
  // An open chain is closed by its chord.
  sum += zadgChordTerm(list.back().end, list.front().start, n);
  // The sign tells only which way the chain runs about the normal, so it is dropped.
  area = std::fabs(sum);
  return eOk;
}

// The view takes ownership of the curve. When the chain gives none, `kind` stays at its default,
// so callers must look at it before using the curve.
ZaDgCurveView ZaDgComplexCurve::curveView() const {
  ZaDgCurveView v;
  v.closed = isClosed();
  ZaGeCurve3d* curve = nullptr;
  if (getZaGeCurve(curve) == eOk) {
    v.kind = ZaDgCurveView::kGeCurve;
    v.curve.reset(curve);
  }
  return v;
}

namespace {
/// Appends one member to the bulge polyline, a B-spline curve as its
/// samples within `deviation`; false for a member it cannot take (an
/// elliptical arc, a curve, a member out of the plane).
bool zadgContinueBulges(const ZaDgElementPtr& member, ZaDgBulgePolyline& pl, double deviation) {
  // Drops a point equal to the last one, so a joint shared by two members is stored once. Each
  // further point brings a zero bulge, which keeps the bulges one fewer than the points and
  // bridges a gap with a straight segment.
  auto append = [&](const ZaGePoint3d& p) {
    if (pl.points.empty() || !pl.points.back().isEqualTo(p)) {
      if (!pl.points.empty()) pl.bulges.push_back(0.0);
      pl.points.push_back(p);
    }
  };
  if (auto* multi2 = dynamic_cast<const ZaDgMultiVertex2d*>(member.get())) {
    // A curve element passes the cast to the multi-vertex class too, but its vertices do not trace
    // it as a polyline, so it has to be turned away before they are read.
    if (dynamic_cast<const ZaDgCurve2d*>(member.get())) return false;
    for (const ZaGePoint3d& p : multi2->vertexRecord()->getParamVertices()) append(p);
    return true;
  }
  if (auto* multi3 = dynamic_cast<const ZaDgMultiVertex3d*>(member.get())) {
    if (dynamic_cast<const ZaDgCurve3d*>(member.get())) return false;
    for (const ZaGePoint3d& p : multi3->vertexRecord()->getParamVertices()) append(p);
    return true;
  }
  ZaGeCurve3d* raw = nullptr;
  const ZaDgCurveQueries* curve = zadgCurveOf(member);
  if (curve->getZaGeCurve(raw) != eOk || !raw) return false;
  std::unique_ptr<ZaGeCurve3d> ge(raw);
  ZaGePoint3d s, e;
  curve->getStartPoint(s);
  curve->getEndPoint(e);
  if (ge->isKindOf(ZaGe::kLineSeg3d)) {
    append(s);
    append(e);
    return true;
  }
  if (member->getElementType() == ZaDgElement::kTypeBSplineCurve && ge->isKindOf(ZaGe::kNurbCurve3d)) {
    ZaGePoint3dArray samples;
    ZaGeInterval range;
    ge->getInterval(range);
    ge->getSamplePoints(range.lowerBound(), range.upperBound(), deviation, samples, nullptr);
    for (const ZaGePoint3d& p : samples) append(p);
    return samples.length() > 1;
  }
  if (!ge->isKindOf(ZaGe::kEllipArc3d)) return false;
  const auto& arc = static_cast<const ZaGeEllipArc3d&>(*ge);
  // A bulge describes a circular arc only, so the radii must agree; the allowance grows with the
  // size, 1e-9 for a radius of 9.
  if (std::fabs(arc.majorRadius() - arc.minorRadius()) > 1e-10 * (1.0 + arc.majorRadius())) return false;
  ZaGeVector3d n = arc.normal();
  // The arc's normal may point along the polyline's or against it, but must be parallel to it.
  if (std::fabs(std::fabs(n.dotProduct(pl.normal)) - 1.0) > 1e-9) return false;
  double turn = arc.endAng() - arc.startAng();
  // The member runs from its own start point; the geometry arc may run the
  // other way round (a negative sweep).
  bool forward = arc.evalPoint(arc.startAng()).isEqualTo(s, ZaGeTol(1e-9 * (1.0 + arc.majorRadius())));
  // The bulge is signed about the polyline's normal. An opposite arc normal or a reversed run
  // flips it, and both together cancel out.
  double sign = (n.dotProduct(pl.normal) > 0 ? 1.0 : -1.0) * (forward ? 1.0 : -1.0);
  append(s);
  // Pushed without the duplicate test of append, so that the arc's bulge is sure to have its own
  // end point.
  pl.points.push_back(e);
  // A bulge is the tangent of a quarter of the arc's angle: a half circle gives tan(pi / 4) = 1, a
  // quarter circle about 0.414.
  pl.bulges.push_back(sign * std::tan(turn / 4.0));
  return true;
}
}  // namespace

// Fails as soon as one member does not fit, so the polyline may then hold the members taken before
// it and must not be used on false.
bool ZaDgComplexCurve::getBulgePolyline(ZaDgBulgePolyline& polyline) const {
  polyline = ZaDgBulgePolyline();
  // Curved members are sampled within 1/500 of the chain's size, at most
  // 0.01.
  ZaGeExtents3d box;
  double deviation = 1e-6;
  if (getGeomExtents(box) == eOk && box.isValidExtents())
    deviation = std::min(box.minPoint().distanceTo(box.maxPoint()) / 500.0, 0.01);
  // A box shrunk to a point gives 0, which is no usable sampling tolerance.
  if (!(deviation > 0.0)) deviation = 1e-6;
  for (const ZaDgElementPtr& member : zadgMembers(*m_pImpl))
    if (!zadgContinueBulges(member, polyline, deviation)) return false;
  if (polyline.points.empty()) return false;
  // The chain lies in one plane of the normal.
  double level = polyline.points[0].asVector().dotProduct(polyline.normal);
  for (const ZaGePoint3d& p : polyline.points)
    if (std::fabs(p.asVector().dotProduct(polyline.normal) - level) > 1e-9 * (1.0 + std::fabs(level))) return false;
  return true;
}

namespace {
/// The drawn symbology of a member: the stored symbology, class and
/// visibility.
bool zadgSameLook(const CDGElementGeneral& a, const CDGElementGeneral& b) {
  const CDGDispHeader &ha = a.getElementHeader(), &hb = b.getElementHeader();
  return zadgOwnSymbology(a) == zadgOwnSymbology(b) && ha.GetClass() == hb.GetClass() &&
         (ha.GetProperties() & Dgn8::kPropInvisible) == (hb.GetProperties() & Dgn8::kPropInvisible);
}

/// A line string member with a break (a vertex beyond 1e100).
bool zadgHasBreak(const ZaDgElementPtr& member) {
  // Reads the vertices once as stored and once filtered; different counts mean that a break was
  // left out. For a member that is no line string both lists stay empty, so it has none.
  std::vector<ZaGePoint3d> all, usable;
  if (auto* s2 = dynamic_cast<const ZaDgLineString2d*>(member.get())) {
    s2->vertexRecord()->getPoints(all, false);
    s2->vertexRecord()->getPoints(usable, true);
  } else if (auto* s3 = dynamic_cast<const ZaDgLineString3d*>(member.get())) {
    s3->vertexRecord()->getPoints(all, false);
    s3->vertexRecord()->getPoints(usable, true);
  }
  return all.size() != usable.size();
}

/// Whether every member looks like the first one and no line string
/// member breaks: then the chain draws as one polyline.
bool zadgEqualSymbology(const std::vector<ZaDgElementPtr>& members) {
  // An empty list counts as equal. The loop includes the first member itself, so a break in it is
  // noticed too, and a member whose record is not a CDGElementGeneral makes the answer false.
  auto* first = members.empty() ? nullptr : dynamic_cast<const CDGElementGeneral*>(members.front()->impl());
  for (const ZaDgElementPtr& m : members) {
    auto* record = dynamic_cast<const CDGElementGeneral*>(m->impl());
    if (!record || !first || !zadgSameLook(*record, *first) || zadgHasBreak(m)) return false;
  }
  return true;
}

/// The view's curve deviation at the point; where the view gives none, a
/// millionth of the element's size.
double zadgChainDeviation(ZaGiWorldDraw* draw, const ZaGePoint3d& at, const ZaDgElement& element) {
  // A view value of 1e-10 or less counts as none. An element 50 across then gets 5e-5, and 1e-6 is
  // the least this fallback returns.
  double d = draw->deviation(kZaGiMaxDevForCurve, at);
  if (d > 1e-10) return d;
  ZaGeExtents3d e;
  if (element.getGeomExtents(e) != eOk) return 1e-6;
  return std::max(1e-6, 1e-6 * e.minPoint().distanceTo(e.maxPoint()));
}

/// A member's own start and end; false for a curve that has none.
bool zadgMemberEnds(const ZaDgElementPtr& member, const ZaGePoint3d& fallback, ZaGePoint3d& s, ZaGePoint3d& e) {
  // A member that is no curve takes the fallback for both ends, so a caller that tracks the
  // chain's current point keeps it unchanged.
  const ZaDgCurveQueries* curve = zadgCurveOf(member);
  if (!curve) {
    s = e = fallback;
    return true;
  }
  return curve->getStartPoint(s) == eOk && curve->getEndPoint(e) == eOk;
}
}  // namespace

// Draws each member by itself and carries the end of the last one in `p`. Where the next start is
// further off than the view's deviation, a line bridges the gap; smaller gaps could not be seen.
// findAnyPoint first fills `p` just to give the deviation a place to be measured at.
void ZaDgComplexCurve::drawMembersJoined(ZaGiWorldDraw* draw) const {
  ZaGePoint3d p;
  ZaDgComplexStringsParser().findAnyPoint(this, p);
  const double d = zadgChainDeviation(draw, p, *this);
  const ZaGeTol tol(d, d);
  bool drawnBefore = false;
  ZaDgElementIteratorPtr it = m_pImpl->createIterator(true, true);
  for (; !it.isNull() && !it->done(); it->step(true, true)) {
    ZaDgElementPtr member = zadgOpen(it->item());
    if (member.isNull()) continue;
    if (ZaDgGraphicsElement::cast(member.get()).isNull()) {
      drawnBefore = true;
      continue;
    }
    ZaGePoint3d s, e;
    // Without both ends the joins on either side cannot be placed, so such a member is left out.
    if (!zadgMemberEnds(member, p, s, e)) continue;
    if (drawnBefore && !s.isEqualTo(p, tol)) {
      const ZaGePoint3d gap[2] = {p, s};
      draw->geometry().polyline(2, gap, nullptr, -1);
    }
    draw->geometry().draw(member.get());
    drawnBefore = true;
    p = e;
  }
}

std::uint32_t ZaDgComplexCurve::subSetAttributes(ZaGiDrawableTraits* traits) const {
  const std::vector<ZaDgElementPtr> members = zadgMembers(*m_pImpl);
  const std::uint32_t invisible = (general()->getElementHeader().GetProperties() & Dgn8::kPropInvisible) ? 0x10 : 0;
  auto* first = members.empty() ? nullptr : dynamic_cast<const CDGElementGeneral*>(members.front()->impl());
  // A complex string draws in its first member's symbology.
  if (!isClosed()) return (first ? zadgSetCurveAttributes(*first, traits) : ZaDgCurveElement3d::subSetAttributes(traits)) | invisible;
  // A complex shape keeps its own fill; members of one look give the rest.
  std::uint32_t flags = ZaDgCurveElement3d::subSetAttributes(traits);
  auto* sub = dynamic_cast<ZaGiSubEntityTraits*>(traits);
  if (!first || !sub || !zadgEqualSymbology(members)) return flags | 0x40;
  // Applying the first member's attributes overwrites the shape's fill bit and secondary color, so
  // both are read before and put back after.
  const bool fill = (sub->drawFlags() & 0x8000) != 0;
  const ZaCmEntityColor secondary = sub->secondaryTrueColor();
  flags = zadgSetCurveAttributes(*first, traits) | invisible;
  sub->setSecondaryTrueColor(secondary);
  sub->setDrawFlags(fill ? (sub->drawFlags() | 0x8000) : (sub->drawFlags() & ~0x8000u));
  return flags | 0x40;
}

// An open chain or an unfilled shape goes to drawChain. The fill bit or one of the regeneration
// types below asks for a face. True is returned even when nothing could be drawn, which tells the
// graphics system that no drawing per viewport is needed.
bool ZaDgComplexCurve::subWorldDraw(ZaGiWorldDraw* draw) const {
  if (!isClosed()) return drawChain(draw);
  const ZaDgComplexStringsParser parser;
  ZaGePoint3d at;
  if (!parser.findAnyPoint(this, at)) return true;
  ZaGiSubEntityTraits& traits = draw->subEntityTraits();
  const ZaGiRegenType regen = draw->regenType();
  const bool filled = (traits.drawFlags() & 0x8000) != 0 || regen == kZaGiHideOrShadeCommand || regen == 4 || regen == 5;
  if (!filled) return drawChain(draw);
  // Filled: one face over the chain, then, where the members look
  // different, their outlines in their own symbology.
  const ZaGiFillType previous = traits.fillType();
  // The old fill type is restored after the shell, so the forced fill does not reach the outlines
  // drawn later.
  traits.setFillType(kZaGiFillAlways);
  const double d = zadgChainDeviation(draw, at, *this);
  std::vector<ZaGePoint3d> points;
  if (parser.extractPoints(m_pImpl->createIterator(true, true), d, std::max(d, 1e-10), points, true, true)) {
    // A shell face is its vertex count followed by the indices, so four points give 4, 0, 1, 2, 3.
    std::vector<std::int32_t> faces{std::int32_t(points.size())};
    for (std::int32_t i = 0; i < std::int32_t(points.size()); ++i) faces.push_back(i);
    traits.setSectionable(true);
    draw->geometry().shell(std::int32_t(points.size()), points.data(), std::int32_t(faces.size()), faces.data());
  }
  traits.setFillType(previous);
  if (regen == kZaGiStandardDisplay && !zadgEqualSymbology(zadgMembers(*m_pImpl))) drawMembersJoined(draw);
  return true;
}

// Tries the forms in turn: members of different looks singly, an open chain as a bulge polyline,
// the rest as a polyline of extracted points. If the points cannot be extracted it falls back to
// drawing the members singly.
bool ZaDgComplexCurve::drawChain(ZaGiWorldDraw* draw) const {
  std::vector<ZaDgElementPtr> members = zadgMembers(*m_pImpl);
  if (members.empty()) return true;
  if (!zadgEqualSymbology(members)) {
    drawMembersJoined(draw);
    return true;
  }
  // A complex string of lines and circular arcs in one plane: one polyline
  // with bulges.
  ZaDgBulgePolyline chain;
  // getBulgePolyline adds no closing segment, so a closed chain goes on to the point polyline
  // below.
  if (!isClosed() && getBulgePolyline(chain) && chain.points.size() >= 2) {
    ZaGiSubEntityTraits& traits = draw->subEntityTraits();
    traits.setDrawFlags(traits.drawFlags() | 0x400000);
    ZaGiPolylineImplForDgComplexString view(chain);
    draw->geometry().pline(view, 0, 0);
    return true;
  }
  // One symbology: the chain as one polyline, its members joined in order.
  const ZaDgComplexStringsParser parser;
  ZaGePoint3d at;
  if (!parser.findAnyPoint(this, at)) return true;
  const double d = zadgChainDeviation(draw, at, *this);
  std::vector<ZaGePoint3d> points;
  if (!parser.extractPoints(m_pImpl->createIterator(true, true), d, std::max(d, 1e-10), points, true, true)) {
    drawMembersJoined(draw);
    return true;
  }
  // The polyline call does not close by itself, so the first point is repeated unless the points
  // already end on it.
  if (isClosed() && points.size() > 1 && !points.front().isEqualTo(points.back())) points.push_back(points.front());
  draw->geometry().polyline(std::int32_t(points.size()), points.data(), nullptr, -1);
  return true;
}

// Gives the corners of each member's box, not points on the curve. Their common box is that of the
// members, and gap lines stay within it because they run between member ends.
void ZaDgComplexCurve::extentPoints(std::vector<ZaGePoint3d>& points) const {
  points.clear();
  for (const ZaDgElementPtr& m : zadgMembers(*m_pImpl)) {
    ZaGeExtents3d e;
    if (m->getGeomExtents(e) != eOk) continue;
    points.push_back(e.minPoint());
    points.push_back(e.maxPoint());
  }
}

// Builds a complex string piece by piece and goes on past a piece that fails. `element` is
// therefore set even when the result is an error and may lack some pieces, so callers must check
// the result before relying on it.
ZaResult zadgComplexFromCurve(const ZaGeCompositeCurve3d& curve, ZaSmartPtr<ZaDgCurveElement3d>& element) {
  if (!ZaDgComplexString::desc()) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<ZaDgComplexString> chain = ZaDgComplexString::createObject();
  ZaResult result = eOk;
  for (const ZaSharedPtr<ZaGeCurve3d>& piece : curve.getCurveList()) {
    ZaSmartPtr<ZaDgCurveElement3d> member;
    ZaResult r = piece.get() ? ZaDgCurveElement3d::createFromZaGeCurve(*piece, member) : eNullObjectPointer;
    // Keeps the first error; later pieces neither replace nor clear it.
    if (r != eOk && result == eOk) result = r;
    if (!member.isNull()) chain->add(member.get());
  }
  element = ZaSmartPtr<ZaDgCurveElement3d>(chain.get());
  return result;
}
