// The curve questions over a curve view, the attribute pass, the fill
// colour and the conversion between the 2D and 3D forms.
#include <cmath>

#include "dgn/colors/ZaDgSymbologyResolution.h"
#include "dgn/elements/ZaDgPolygonTests.h"
#include "dgn/elements/cells/ZaDgSymbology.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/views/ZaGiAuxDataForDgDatabase.h"
#include "dgn/views/ZaGiContextForDgDatabase.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "dgn/linkage/ZaDgDisplayAttributeLinkages.h"
#include "runtime/rx/ZaError.h"

namespace {
// Slack for parameter range checks. It is used bare for points and in getDistAtParam, and scaled
// by the interval or the curve length where a long curve needs more room.
constexpr double kParamTol = 1e-9;

// Starting at 1 keeps i - 1 in range, so an empty path or a single vertex gives 0.
double zadgPathLength(const std::vector<ZaGePoint3d>& p) {
  double sum = 0.0;
  for (std::size_t i = 1; i < p.size(); ++i) sum += p[i - 1].distanceTo(p[i]);
  return sum;
}

/// The parameter of a closed polyline of length L brought into [0, L].
bool zadgWrap(double length, double& p) {
  // A path without length has nothing to wrap around, so the parameter passes unchanged and the
  // caller decides what such a path means.
  if (!(length > 0)) return true;
  // The casts below need a quotient that fits 32 bits, and 4e9 stays under 4294967296. The negated
  // test turns away a NaN parameter as well.
  if (!(std::fabs(p) / length < 4e9)) return false;
  // With length 10, -3 becomes 7 and 25 becomes 5. The ends differ: -10 becomes 10, 20 becomes 0,
  // and 10 itself stays 10 because it is not greater than the length.
  if (p < 0)
    p = (std::uint32_t(std::fabs(p) / length) + 1) * length + p;
  else if (p > length)
    p -= std::uint32_t(p / length) * length;
  return true;
}

// A vector no longer than 1e-10 gives the zero vector instead of a division by almost nothing.
// Points built from it then stay at their base vertex.
ZaGeVector3d zadgUnit(const ZaGeVector3d& v) {
  double l = v.length();
  return l > 1e-10 ? v / l : ZaGeVector3d(0, 0, 0);
}

// Walks the segments and uses up the distance d. On (0,0), (4,0), (4,3) a d of 5 leaves 1 after
// the first segment and gives (4,1). A closed path wraps d first; an open one is extended in a
// straight line beyond both ends, so it accepts a d out of range.
ZaResult zadgPathPoint(const std::vector<ZaGePoint3d>& p, bool closed, double d, ZaGePoint3d& out) {
  if (p.empty()) return eDegenerateGeometry;
  if (closed && !zadgWrap(zadgPathLength(p), d)) return eInvalidInput;
  if (p.size() == 1) return eDegenerateGeometry;
  if (d < 0) {
    out = p[0] + zadgUnit(p[1] - p[0]) * d;
    return eOk;
  }
  double r = d;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    double di = p[i].distanceTo(p[i + 1]);
    // The strict comparison puts a distance that falls on a vertex at the start of the next
    // segment, and steps over segments of zero length.
    if (di > r) {
      out = p[i] + zadgUnit(p[i + 1] - p[i]) * r;
      return eOk;
    }
    r -= di;
  }
  std::size_t n = p.size();
  // Reached when the distance is at or beyond the end. On the path above, 9 leaves 2 and gives
  // (4,5). The size check earlier guarantees that p[n - 2] exists.
  out = p[n - 1] + zadgUnit(p[n - 1] - p[n - 2]) * r;
  return eOk;
}

// The inverse of zadgPathPoint for points on the path, within 1e-10. The first matching segment
// wins, so where a path meets itself the smaller distance is returned. On (0,0), (4,0), (4,3) the
// point (4,1) misses the first segment, matches the second and gives 4 + 1 = 5.
ZaResult zadgPathParamOf(const std::vector<ZaGePoint3d>& p, const ZaGePoint3d& q, double& param) {
  if (p.empty()) return eDegenerateGeometry;
  param = 0.0;
  if (p.size() == 1) return eInvalidInput;
  double sum = 0.0;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    ZaGeVector3d seg = p[i + 1] - p[i];
    double len2 = seg.dotProduct(seg);
    // The clamp keeps the foot of the perpendicular inside the segment. A segment of zero length
    // is compared by its start point, which avoids dividing by zero.
    double f = len2 > 0 ? std::clamp((q - p[i]).dotProduct(seg) / len2, 0.0, 1.0) : 0.0;
    if ((p[i] + seg * f).distanceTo(q) <= 1e-10) {
      param = sum + p[i].distanceTo(q);
      return eOk;
    }
    sum += std::sqrt(len2);
  }
  param = 0.0;
  return eInvalidInput;
}

// Gives the full vector of the segment that holds d, not a unit vector. A negative d on an open
// path gives the first segment, and a d beyond the end leaves the last one in out.
ZaResult zadgPathDeriv(const std::vector<ZaGePoint3d>& p, bool closed, double d, ZaGeVector3d& out) {
  if (p.size() < 2) return eDegenerateGeometry;
  if (closed && !zadgWrap(zadgPathLength(p), d)) return eInvalidInput;
  double r = d;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    out = p[i + 1] - p[i];
    double di = out.length();
    if (di > r) break;
    r -= di;
  }
  return eOk;
}

// A reversed view mirrors the parameter about the pivot. The mapping is its own inverse, so it
// serves both directions. With pivot 10 and a curve interval of [2, 8], the element starts at 8
// and ends at 2.
double zadgViewToElement(const ZaDgCurveView& v, double u) { return v.reversed ? v.pivot - u : u; }

// Gives the bounds in the curve's own parameter, before any mirroring. It reads v.curve, so it is
// called for the kGeCurve kind only.
void zadgGeInterval(const ZaDgCurveView& v, double& u0, double& u1) {
  ZaGeInterval range;
  v.curve->getInterval(range);
  u0 = range.lowerBound();
  u1 = range.upperBound();
}
}  // namespace

ZaResult ZaDgCurveQueries::getStartPoint(ZaGePoint3d& point) const {
  double t;
  if (ZaResult r = getStartParam(t); r != eOk) return r;
  return getPointAtParam(t, point);
}

ZaResult ZaDgCurveQueries::getEndPoint(ZaGePoint3d& point) const {
  double t;
  if (ZaResult r = getEndParam(t); r != eOk) return r;
  return getPointAtParam(t, point);
}

ZaResult ZaDgCurveQueries::getDistAtPoint(const ZaGePoint3d& point, double& dist) const {
  if (ZaResult r = getParamAtPoint(point, dist); r != eOk) return r;
  // dist carries the parameter into the call and the distance out of it. That works because the
  // parameter is taken by value; if this second step fails, dist still holds the parameter.
  return getDistAtParam(dist, dist);
}

ZaResult ZaDgCurveQueries::getPointAtDist(double dist, ZaGePoint3d& point) const {
  double t;
  if (ZaResult r = getParamAtDist(dist, t); r != eOk) return r;
  return getPointAtParam(t, point);
}

ZaResult ZaDgCurveQueries::getFirstDeriv(const ZaGePoint3d& point, ZaGeVector3d& deriv) const {
  double t;
  if (ZaResult r = getParamAtPoint(point, t); r != eOk) return r;
  return getFirstDeriv(t, deriv);
}

ZaResult ZaDgCurveQueries::getSecondDeriv(const ZaGePoint3d& point, ZaGeVector3d& deriv) const {
  double t;
  if (ZaResult r = getParamAtPoint(point, t); r != eOk) return r;
  return getSecondDeriv(t, deriv);
}

// u0 stays 0 for a point or a path. A curve starts at its lower bound, which a reversed view maps
// to the element's own parameter.
ZaResult ZaDgViewCurveQueries::getStartParam(double& param) const {
  ZaDgCurveView v = curveView();
  if (v.kind == ZaDgCurveView::kNone) return eDegenerateGeometry;
  double u0 = 0.0, u1 = 0.0;
  if (v.kind == ZaDgCurveView::kGeCurve) zadgGeInterval(v, u0, u1);
  param = zadgViewToElement(v, u0);
  return eOk;
}

ZaResult ZaDgViewCurveQueries::getEndParam(double& param) const {
  ZaDgCurveView v = curveView();
  switch (v.kind) {
    case ZaDgCurveView::kNone:
      return eDegenerateGeometry;
    case ZaDgCurveView::kPoint:
      param = 0.0;
      return eOk;
    case ZaDgCurveView::kPath:
      // A path is measured by distance along it, so its end parameter is its length. For the same
      // reason getDistAtParam and getParamAtDist hand the value through for a path, without a
      // range check.
      param = zadgPathLength(v.path);
      return eOk;
    case ZaDgCurveView::kGeCurve: {
      double u0, u1;
      zadgGeInterval(v, u0, u1);
      param = zadgViewToElement(v, u1);
      return eOk;
    }
  }
  return eDegenerateGeometry;
}

ZaResult ZaDgViewCurveQueries::getPointAtParam(double param, ZaGePoint3d& point) const {
  ZaDgCurveView v = curveView();
  switch (v.kind) {
    case ZaDgCurveView::kNone:
      return eDegenerateGeometry;
    case ZaDgCurveView::kPoint:
      if (std::fabs(param) > kParamTol) return eInvalidInput;
      point = v.point;
      return eOk;
    case ZaDgCurveView::kPath:
      return zadgPathPoint(v.path, v.closed, param, point);
    case ZaDgCurveView::kGeCurve: {
      double u0, u1, u = zadgViewToElement(v, param);
      zadgGeInterval(v, u0, u1);
      // The slack grows with the interval: a span of 999 allows 1e-6 on either side. The test is
      // made on the curve's own parameter, after the mirroring.
      double tol = kParamTol * (1.0 + std::fabs(u1 - u0));
      if (u < u0 - tol || u > u1 + tol) return eInvalidInput;
      point = v.curve->evalPoint(u);
      return eOk;
    }
  }
  return eDegenerateGeometry;
}

// The kinds differ in strictness. A path refuses a point that is off it, a curve takes the
// parameter of its closest point however far away that is, and a single point answers 0 for
// anything.
ZaResult ZaDgViewCurveQueries::getParamAtPoint(const ZaGePoint3d& point, double& param) const {
  ZaDgCurveView v = curveView();
  switch (v.kind) {
    case ZaDgCurveView::kNone:
      return eDegenerateGeometry;
    case ZaDgCurveView::kPoint:
      param = 0.0;
      return eOk;
    case ZaDgCurveView::kPath:
      return zadgPathParamOf(v.path, point, param);
    case ZaDgCurveView::kGeCurve: {
      double u = 0.0;
      v.curve->closestPointTo(point, u);
      param = zadgViewToElement(v, u);
      return eOk;
    }
  }
  return eDegenerateGeometry;
}

ZaResult ZaDgViewCurveQueries::getDistAtParam(double param, double& dist) const {
  ZaDgCurveView v = curveView();
  switch (v.kind) {
    case ZaDgCurveView::kNone:
      return eDegenerateGeometry;
    case ZaDgCurveView::kPoint:
      dist = 0.0;
      return eOk;
    case ZaDgCurveView::kPath:
      dist = param;
      return eOk;
    case ZaDgCurveView::kGeCurve: {
      double u0, u1, u = zadgViewToElement(v, param);
      zadgGeInterval(v, u0, u1);
      if (u < u0 - kParamTol || u > u1 + kParamTol) return eInvalidInput;
      // The clamp takes back the slack allowed above, so the length is never measured outside the
      // curve's interval.
      dist = v.curve->length(u0, std::clamp(u, u0, u1), v.lengthTol);
      return eOk;
    }
  }
  return eDegenerateGeometry;
}

ZaResult ZaDgViewCurveQueries::getParamAtDist(double dist, double& param) const {
  ZaDgCurveView v = curveView();
  switch (v.kind) {
    case ZaDgCurveView::kNone:
      return eDegenerateGeometry;
    case ZaDgCurveView::kPoint:
      param = 0.0;
      return eOk;
    case ZaDgCurveView::kPath:
      param = dist;
      return eOk;
    case ZaDgCurveView::kGeCurve: {
      double u0, u1;
      zadgGeInterval(v, u0, u1);
      double length = v.curve->length(u0, u1, v.lengthTol);
      // The slack scales with the length: a curve 99 long accepts distances up to 1e-7 beyond
      // either end, which the clamp below then pulls back onto the curve.
      if (dist < -kParamTol * (1 + length) || dist > length + kParamTol * (1 + length)) return eInvalidInput;
      param = zadgViewToElement(v, v.curve->paramAtLength(u0, std::clamp(dist, 0.0, length), true, v.lengthTol));
      return eOk;
    }
  }
  return eDegenerateGeometry;
}

ZaResult ZaDgViewCurveQueries::getFirstDeriv(double param, ZaGeVector3d& deriv) const {
  ZaDgCurveView v = curveView();
  if (v.kind == ZaDgCurveView::kPath) return zadgPathDeriv(v.path, v.closed, param, deriv);
  if (v.kind != ZaDgCurveView::kGeCurve) return eDegenerateGeometry;
  ZaGeVector3dArray derivs;
  v.curve->evalPoint(zadgViewToElement(v, param), 1, derivs);
  if (derivs.isEmpty()) return eDegenerateGeometry;
  // In a reversed view the curve parameter is pivot - param, so the chain rule brings in a factor
  // of -1.
  deriv = v.reversed ? -derivs[0] : derivs[0];
  return eOk;
}

ZaResult ZaDgViewCurveQueries::getSecondDeriv(double param, ZaGeVector3d& deriv) const {
  ZaDgCurveView v = curveView();
  // Straight segments and points do not bend, so the answer is zero for any parameter. Unlike
  // here, getFirstDeriv reports a single point as degenerate.
  if (v.kind == ZaDgCurveView::kPath || v.kind == ZaDgCurveView::kPoint) {
    deriv.set(0, 0, 0);
    return eOk;
  }
  if (v.kind != ZaDgCurveView::kGeCurve) return eDegenerateGeometry;
  ZaGeVector3dArray derivs;
  v.curve->evalPoint(zadgViewToElement(v, param), 2, derivs);
  if (derivs.length() < 2) return eDegenerateGeometry;
  // No sign change is needed for a reversed view, because the factor of -1 enters twice.
  deriv = derivs[1];
  return eOk;
}

ZaResult ZaDgViewCurveQueries::getArea(double& area) const {
  ZaDgCurveView v = curveView();
  switch (v.kind) {
    case ZaDgCurveView::kNone:
      return eDegenerateGeometry;
    case ZaDgCurveView::kPoint:
      area = 0.0;
      return eOk;
    case ZaDgCurveView::kPath: {
      // The +Z preset is the fallback normal; the result of the call below is not checked.
      ZaGeVector3d normal(0, 0, 1);
      Dgn8::getNormal(v.path, false, normal, 1e-10, 1e-10);
      area = 0.5 * std::fabs(Dgn8::getSquare(v.path, normal));
      return eOk;
    }
    case ZaDgCurveView::kGeCurve: {
      double u0, u1;
      zadgGeInterval(v, u0, u1);
      if (!v.curve->area(u0, u1, area)) return eDegenerateGeometry;
      // The sign only tells which way the curve runs, so it is dropped, as it is for a path.
      area = std::fabs(area);
      return eOk;
    }
  }
  return eDegenerateGeometry;
}

// Only fill type 1 has a colour to give. In the other cases color is left untouched and the result
// is false.
bool zadgGetFillColor(const ZaDgElementImpl& record, std::uint32_t& color) {
  const auto* general = dynamic_cast<const CDGElementGeneral*>(&record);
  if (!general || general->getFillType() != 1) return false;
  color = general->getElmFillColor();
  return true;
}

std::uint32_t zadgSetCurveAttributes(const CDGElementGeneral& record, ZaGiDrawableTraits* traits) {
  auto* sub = dynamic_cast<ZaGiSubEntityTraits*>(traits);
  // Without sub-entity traits or display data nothing is set, and 0 is returned as for a visible
  // element.
  if (!sub || !record.getElementHeader().displayData()) return 0;
  ZaDgSymbology s = zadgEffectiveSymbology(record);
  // A database resident record finds its database through its id, any other through the one it was
  // given. The colour lookup needs that database.
  ZaRxObject* database = record.isDBRO() ? record.elementId().database() : record.ownDatabase();
  sub->setTrueColor(Dgn8::drawingColor(s.color, s.level, database));
  if (record.getFillType() == 1) sub->setDrawFlags(sub->drawFlags() | 0x8000);
  const ZaGiAuxDataForDgDatabasePtr aux = ZaGiAuxDataForDgDatabase::getAuxData(traits);
  sub->setTransparency(CDGElementGeneral::getTransparency(ZaGiContextForDgDatabase::getContext(traits), aux.get(), record));
  return (record.getElementHeader().GetProperties() & Dgn8::kPropInvisible) ? 0x10 : 0;
}

void zadgCopyElementRecord(ZaDgElement& target, const ZaRxObject* other) {
  if (!other) throw ZaError(eNullObjectPointer);
  ZaSmartPtr<ZaDgElement> source = ZaDgElement::cast(other);
  if (source.isNull()) throw ZaError_NotThatKindOfClass(other->isA(), ZaDgElement::desc());
  // The classes must be identical; a derived class is refused as well.
  if (other->isA() != target.isA()) throw ZaError(eWrongObjectType);
  ZaRxObject* from = source->database();
  if (from && target.database() && target.database() != from) throw ZaError(eWrongDatabase);
  // A target without a database takes over that of the source. This happens before the copy, and a
  // target that is already resident cannot be changed this way.
  if (from && !target.database()) {
    if (target.impl()->isDBRO()) throw ZaError(eAlreadyInDb);
    target.impl()->setOwnDatabase(from);
  }
  auto* record = dynamic_cast<CDGElementGeneral*>(target.impl());
  auto* sourceRecord = dynamic_cast<const CDGElementGeneral*>(source->impl());
  if (!record || !sourceRecord) throw ZaError(eWrongObjectType);
  // The target keeps its own identity: the record copy leaves the header's
  // element id 0, which would lose a database element's id.
  const std::uint64_t identity = target.impl()->getUniqueId();
  if (ZaResult r = record->directCopyFrom(sourceRecord); r != eOk) throw ZaError(r);
  target.impl()->setUniqueId(identity);
}

// Converts by a round trip: the source writes its record through a filer that asks for the other
// dimension, and a new element of the target class reads those bytes back.
ZaDgElementPtr zadgConvertDimension(const ZaDgElement* source, ZaRxClass* target, ZaDg::FilerType filer) {
  if (!source) throw ZaError(eNullObjectPointer);
  if (!target) throw ZaError(eNotInitializedYet);
  ZaDgElementPtr made = ZaDgElement::cast(target->create());
  if (made.isNull()) throw ZaError_NotThatKindOfClass(target->isA(), target);
  if (made->isDBRO()) throw ZaError(eAlreadyInDb);
  made->impl()->setOwnDatabase(source->database());
  ZaDgRecordWriter out(filer);
  source->dgnOut(out);
  ZaDgRecordReader in(out.data().getPtr(), out.data().length());
  ZaResult r = made->dgnIn(in);
  if (r != eOk) throw ZaError(r);
  ZaArray<ZaRxObjectPtr> xAttributes;
  source->getXAttributes(xAttributes);
  const ZaDgXAttributeSet* set = source->impl()->xAttributeSet();
  // The attributes do not travel with the record bytes and are added one by one. Handler ids and
  // objects are paired by index, so both lists must keep the same order.
  if (set)
    for (std::uint32_t i = 0; i < xAttributes.length(); ++i)
      made->addXAttribute(set->blocks()[i].m_handlerId, xAttributes[i]);
  return made;
}
