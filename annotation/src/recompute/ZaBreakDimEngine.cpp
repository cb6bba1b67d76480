// The break engine's records and cuts: collecting the records of one line
// or arc from the break references, their widening, clamping and order,
// the static two-point breaks, and the cutting into pieces.
#include "annotation/recompute/ZaBreakDimEngine.h"

#include <cmath>
#include <memory>

#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbEllipse.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbRay.h"
#include "entities/curves/ZaDbSpline.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/leaders/ZaDbLeader.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbText.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/curves/ZaGeRay3d.h"

namespace za_break_engine {
// Cuts the lines and arcs of a dimension and hands its other entities on unchanged, in the same
// order, to m_resultEnts. For one line or arc at a time breakDimension empties the record list,
// lets collectBreakPoints fill it through dispatch or the static breaks, and then cuts a copy.
// Crossings are searched in world coordinates, while addBreakPoint stores them in the block's
// coordinates, sorted from the start of the line or arc. setDimensionEnts and m_halfBreakSize must
// be set before breakDimension runs, and m_dimLine before a record is added.
constexpr double kTwoPi = 6.283185307179586;

/// The entity's curve in world coordinates, owned by the result; null
/// without geometry.
std::unique_ptr<ZaGeCurve3d> curveOf(const ZaDbEntity* ent, const ZaGeMatrix3d* transform) {
  const ZaDbCurve* curve = ZaDbCurve::cast(ent).get();
  if (!curve) return nullptr;
  ZaGeCurve3d* out = nullptr;
  if (curve->getZaGeCurve(out, ZaGeContext::gTol.equalPoint()) != eOk || !out) {
    delete out;
    return nullptr;
  }
  std::unique_ptr<ZaGeCurve3d> owned(out);
  // Only the new curve is moved; the entity keeps its block coordinates, in which it will be cut.
  if (transform) owned->transformBy(*transform);
  return owned;
}

/// The parameter of `p` on the arc; 0 when the arc gives none.
double arcParam(const ZaDbArc* arc, const ZaGePoint3d& p) {
  double t = 0.0;
  (void)arc->getParamAtPoint(p, t);
  return t;
}

/// Whether `p` lies on the segment from `a` to `b`.
bool onSegment(const ZaGePoint3d& p, const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGeTol& tol) {
  // A segment of no length has no direction to test against, so the points are compared instead.
  if (a.isEqualTo(b, tol)) return p.isEqualTo(a, tol);
  return ZaGeLineSeg3d(a, b).isOn(p, tol);
}

/// Inserts `rec` before the first record with a strictly greater key.
void insertSorted(ZaArray<BreakPointData>& list, const BreakPointData& rec, double BreakPointData::*key) {
  for (ZaArray<BreakPointData>::size_type i = 0; i < list.length(); ++i)
    if (list[i].*key > rec.*key) {
      // Records with equal keys keep the order in which they came, since only a strictly greater
      // key is passed in front of.
      list.insertAt(i, rec);
      return;
    }
  list.append(rec);
}

/// A copy of a line or arc of the block being built. Those entities take
/// a drawing's defaults without being in it, and their extended data (the
/// line index) names its application by the drawing's id: a plain clone
/// knows no drawing to look the id up in, so the copy is tied to the
/// same drawing first.
template <class T>
ZaSmartPtr<T> cloneOf(const ZaDbEntity* ent) {
  ZaDbDatabase* db = ent->database();
  ZaSmartPtr<T> out;
  if (db && ent->objectId().isNull() && T::desc()) {
    out = T::cast(T::desc()->create().get());
    if (!out) throw ZaError(eNotThatKindOfClass);
    // The defaults go first so that copyFrom replaces them with the entity's own values.
    out->setDatabaseDefaults(db);
    out->copyFrom(ent);
    return out;
  }
  out = T::cast(ent->clone().get());
  if (!out) throw ZaError(eNotThatKindOfClass);
  return out;
}
}  // namespace za_break_engine

void ZaBreakDimEngine::setDimensionEnts(ZaDimEntityArray& ents, ZaGeMatrix3d blockTransform) {
  m_dimEnts = ents;
  m_blockTransform = blockTransform;
  // Resets the tolerance for each dimension; looserFarFromOrigin may raise it later, so it has to
  // run after this.
  m_tol = ZaGeTol(1e-8, 1e-8);
}

// Lines far from the origin are tested with a looser tolerance.
void ZaBreakDimEngine::looserFarFromOrigin() {
  ZaGeExtents3d box;
  bool any = false;
  for (const ZaSmartPtr<ZaDbEntity>& e : m_dimEnts) {
    if (ZaSmartPtr<ZaDbLine> l = ZaDbLine::cast(e.get())) {
      box.addPoint(l->startPoint());
      box.addPoint(l->endPoint());
      any = true;
    } else if (ZaSmartPtr<ZaDbArc> a = ZaDbArc::cast(e.get())) {
      // An arc counts with its centre and end points, which is enough to judge how far away it
      // lies.
      box.addPoint(a->center());
      ZaGePoint3d p;
      if (a->getEndPoint(p) == eOk) box.addPoint(p);
      if (a->getStartPoint(p) == eOk) box.addPoint(p);
      any = true;
    }
  }
  // Without a line or arc the box is empty and has no middle.
  if (!any) return;
  const ZaGePoint3d mid = box.minPoint() + (box.maxPoint() - box.minPoint()) / 2;
  // Large coordinates leave fewer digits for the fraction, so beyond a distance of 1e6 points
  // count as equal within 1e-5 instead of 1e-8.
  if (mid.distanceTo(ZaGePoint3d::kOrigin) > 1e6) m_tol = ZaGeTol(1e-5, 1e-5);
}

void ZaBreakDimEngine::breakDimension(const ZaSmartPtr<ZaDbBreakData>& data) {
  ZaDbBreakPointRefArray refs;
  // Without break data the list stays empty and all entities come out uncut.
  if (data) data->getBreakPointRef(refs);
  looserFarFromOrigin();
  for (const ZaSmartPtr<ZaDbEntity>& e : m_dimEnts) {
    if (!ZaDbLine::cast(e.get()) && !ZaDbArc::cast(e.get())) {
      m_resultEnts.append(e);
      continue;
    }
    // The records belong to one line; leftovers would cut the next one too.
    m_breakPoints.setLogicalLength(0);
    // Must precede collectBreakPoints, because addBreakPoint reads the current line from this
    // member.
    m_dimLine = e;
    collectBreakPoints(e.get(), refs);
    // The original goes into the result only if nothing was cut; otherwise its pieces have already
    // taken its place.
    if (!breakDimensionLine()) m_resultEnts.append(e);
  }
}

void ZaBreakDimEngine::collectBreakPoints(const ZaDbEntity* line, const ZaDbBreakPointRefArray& refs) {
  std::unique_ptr<ZaGeCurve3d> c = za_break_engine::curveOf(line, &m_blockTransform);
  if (!c) return;
  for (const ZaDbBreakPointRefPtr& ref : refs) {
    if (!ref) continue;
    const std::int32_t type = ref->pointType();
    if (type == ZaDbBreakPointRef::kStatic2Point) {
      // A static break names its line by index, so the other lines of the dimension ignore it.
      if (dimLineIndex(line) == ref->lineIndex())
        breakBy2StaticPoint(line, ref->breakPoint(), ref->breakPoint2(), ref->lineIndex());
      continue;
    }
    if (type == ZaDbBreakPointRef::kStatic) continue;
    ZaDbXrefFullSubentPath path;
    ref->getBreakPointId(path);
    const ZaArray<ZaDbObjectId>& ids = path.objectIds();
    if (ids.isEmpty() || ids[0].isNull()) continue;
    ZaSmartPtr<ZaDbEntity> ent = ZaDbEntity::cast(ids[0].openObject(ZaDb::kForRead).get());
    if (!ent) continue;
    // A longer path names an object inside a block reference: the first id is the reference, the
    // second the object. It is copied to where the reference shows it, so that it can be crossed
    // like an object in the drawing.
    if (ids.length() > 1) {
      if (ZaSmartPtr<ZaDbBlockReference> ref2 = ZaDbBlockReference::cast(ent.get())) {
        if (!ZaDbBlockTableRecord::cast(ref2->blockTableRecord().openObject(ZaDb::kForRead).get()))
          throw ZaError(eNotThatKindOfClass);
        ZaSmartPtr<ZaDbEntity> nested = ZaDbEntity::cast(ids[1].openObject(ZaDb::kForRead).get());
        if (!nested) throw ZaError(eNotThatKindOfClass);
        ZaSmartPtr<ZaDbEntity> copy;
        if (nested->getTransformedCopy(ref2->blockTransform(), copy) != eOk || !copy) continue;
        ent = copy;
      }
    }
    // `false` because this object was referenced directly, so a multileader is allowed.
    dispatch(ent.get(), c.get(), false);
  }
}

// The first matching class decides, and an object of no listed class leaves no record. `inBlock`
// shuts out multileaders met while walking a block's contents.
void ZaBreakDimEngine::dispatch(const ZaDbEntity* ent, const ZaGeCurve3d* c, bool inBlock) {
  if (ZaDbArc::cast(ent) || ZaDbCircle::cast(ent)) intersectWithArc(ent, c);
  else if (ZaDbLine::cast(ent) || ZaDbXline::cast(ent) || ZaDbRay::cast(ent)) intersectWithLine(ent, c);
  else if (ZaDbMText::cast(ent) || ZaDbText::cast(ent)) intersectWithText(ent, c);
  else if (ZaDbPolyline::cast(ent)) intersectWithPolyline(ent, c);
  else if (ZaDb2dPolyline::cast(ent)) intersectWith2DPolyline(ent, c);
  else if (ZaDbEllipse::cast(ent)) intersectWithEllipse(ent, c);
  else if (ZaDbSpline::cast(ent)) intersectWithSpline(ent, c);
  else if (ZaDbLeader::cast(ent)) intersectWithLeader(ent, c);
  else if (ZaDbDimension::cast(ent)) intersectWithDimension(ent, c);
  else if (ZaDbBlockReference::cast(ent)) intersectWithBlock(ent, c);
  else if (!inBlock && ZaDbMLeader::cast(ent)) intersectWithMLeader(ent, c);
}

void ZaBreakDimEngine::addBreakPoint(BreakPointData rec) {
  namespace b = za_break_engine;
  const ZaGeMatrix3d toBlock = m_blockTransform.inverse();
  rec.m_startPoint = toBlock * rec.m_startPoint;
  rec.m_endPoint = toBlock * rec.m_endPoint;
  if (ZaSmartPtr<ZaDbLine> line = ZaDbLine::cast(m_dimLine.get())) {
    const ZaGePoint3d s = line->startPoint(), e = line->endPoint();
    ZaGeVector3d v = e - s;
    // A line without length keeps a zero vector, so the gap is not widened.
    if (!v.isZeroLength(ZaGeContext::gTol)) v.normalize();
    v *= m_halfBreakSize;
    if (rec.m_type == BreakPointData::kPointBreak) {
      // The end is set first, while the start still holds the crossing. On a line from 0 to 10
      // with half size 1, a crossing at 4 becomes the gap from 3 to 5.
      rec.m_endPoint = rec.m_startPoint + v;
      rec.m_startPoint -= v;
    } else if (rec.m_type == BreakPointData::kSpanBreak) {
      rec.m_startPoint -= v;
      rec.m_endPoint += v;
    }
    if (rec.m_type == BreakPointData::kPointBreak || rec.m_type == BreakPointData::kSpanBreak) {
      // An end pushed off the line is pulled back to the line's own end: a crossing at 0.5 with
      // half size 1 gives 0 to 1.5, not -0.5 to 1.5.
      if (!b::onSegment(rec.m_startPoint, s, e, m_tol)) rec.m_startPoint = s;
      if (!b::onSegment(rec.m_endPoint, s, e, m_tol)) rec.m_endPoint = e;
    }
    rec.m_distance = s.distanceTo(rec.m_startPoint);
    b::insertSorted(m_breakPoints, rec, &BreakPointData::m_distance);
    return;
  }
  ZaSmartPtr<ZaDbArc> arc = ZaDbArc::cast(m_dimLine.get());
  if (!arc) return;
  const double s = arc->startAngle();
  double e = arc->endAngle();
  // An arc over the zero angle ends below its start, so a turn is added: 6 to 1 becomes 6 to about
  // 7.28.
  if (e < s) e += b::kTwoPi;
  const double k = breakAngle(arc->radius());
  const double t1 = b::arcParam(arc.get(), rec.m_startPoint);
  if (rec.m_type == BreakPointData::kPointBreak) {
    // The gap reaches the same angle to both sides but not beyond the arc's ends.
    rec.m_startParam = std::max(t1 - k, s);
    rec.m_endParam = std::min(t1 + k, e);
  } else if (rec.m_type == BreakPointData::kSpanBreak || rec.m_type == BreakPointData::kStaticBreak) {
    const double t2 = b::arcParam(arc.get(), rec.m_endPoint);
    // The two points may come in either order; the lower parameter becomes the start, which is
    // also the sort key.
    rec.m_startParam = std::min(t1, t2);
    rec.m_endParam = std::max(t1, t2);
  }
  b::insertSorted(m_breakPoints, rec, &BreakPointData::m_startParam);
}

double ZaBreakDimEngine::breakAngle(double r) const {
  // Avoids dividing by a zero radius; the result is half a turn.
  if (r >= -1e-10 && r <= 1e-10) return 3.141592653589793;
  const double h = m_halfBreakSize;
  // The law of cosines for a chord of half the break size: radius 1 and half size 1 give 0.5, an
  // angle of about 1.047.
  const double c = 1 - h * h / (2 * r * r);
  if (c > 1) return std::acos(0.9999999999);
  // A half size of more than twice the radius fits no chord: half size 3 on radius 1 gives -3.5,
  // outside the range of acos. The angle then stays just under half a turn.
  if (c < -1) return std::acos(-0.9999999999);
  return std::acos(c);
}

void ZaBreakDimEngine::breakBy2StaticPoint(const ZaDbEntity* line, ZaGePoint3d p1, ZaGePoint3d p2, int) {
  if (ZaSmartPtr<ZaDbLine> l = ZaDbLine::cast(line)) {
    const ZaGePoint3d s = l->startPoint(), e = l->endPoint();
    const ZaGeVector3d d = e - s;
    const double len2 = d.dotProduct(d);
    // Also stops the division by the squared length below; the negated form catches NaN.
    if (!(len2 > 0)) return;
    // Parameters along the line: the feet of p1 and p2 on it.
    const auto param = [&](const ZaGePoint3d& p) { return (p - s).dotProduct(d) / len2; };
    const double t1 = param(p1), t2 = param(p2);
    const ZaGePoint3d q1 = s + d * t1, q2 = s + d * t2;
    // Turns the distance tolerance into one for the parameter: 1e-8 on a line of length 100 is
    // 1e-10.
    const double tol = m_tol.equalPoint() / std::sqrt(len2);
    const bool in1 = t1 >= -tol && t1 <= 1 + tol, in2 = t2 >= -tol && t2 <= 1 + tol;
    BreakPointData rec;
    rec.m_type = BreakPointData::kStaticBreak;
    if (in1 && in2) {
      rec.m_startPoint = t2 > t1 ? q1 : q2;
      rec.m_endPoint = t2 > t1 ? q2 : q1;
    } else if (in2) {
      // Only the second point falls on the line, so the gap runs to the end on the first point's
      // side. Parameters -0.2 and 0.3 cut from 0 to 0.3, while 1.4 and 0.3 cut from 0.3 to 1.
      rec.m_startPoint = t1 < 0 ? s : q2;
      rec.m_endPoint = t1 < 0 ? q2 : e;
    } else if (in1) {
      rec.m_startPoint = t2 < 0 ? s : q1;
      rec.m_endPoint = t2 < 0 ? q1 : e;
    } else {
      return;
    }
    addBreakPoint(rec);
    return;
  }
  ZaSmartPtr<ZaDbArc> arc = ZaDbArc::cast(line);
  if (!arc) return;
  std::unique_ptr<ZaGeCurve3d> c = za_break_engine::curveOf(arc.get(), nullptr);
  const ZaGeCircArc3d* g = c && c->type() == ZaGe::kCircArc3d ? static_cast<const ZaGeCircArc3d*>(c.get()) : nullptr;
  if (!g) return;
  // Finds the arc point in the direction of `p` seen from the centre, so the distance of `p` does
  // not matter. It fails for a point at the centre, which has no direction, and for a direction
  // the arc does not cover.
  const auto hit = [&](const ZaGePoint3d& p, ZaGePoint3d& at) {
    const ZaGeVector3d dir = p - arc->center();
    if (dir.isZeroLength()) return false;
    ZaGeRay3d ray(arc->center(), dir);
    int n = 0;
    ZaGePoint3d a, b;
    if (!g->intersectWith(ray, n, a, b, m_tol) || n < 1) return false;
    at = a;
    return true;
  };
  BreakPointData rec;
  rec.m_type = BreakPointData::kStaticBreak;
  // Both points must meet the arc; with only one the break is dropped.
  if (!hit(p1, rec.m_startPoint) || !hit(p2, rec.m_endPoint)) return;
  addBreakPoint(rec);
}

bool ZaBreakDimEngine::breakDimensionLine() {
  // Tells breakDimension to keep the original entity.
  if (m_breakPoints.isEmpty()) return false;
  if (ZaDbLine::cast(m_dimLine.get())) return breakLine();
  return breakArc();
}

bool ZaBreakDimEngine::breakLine() {
  namespace b = za_break_engine;
  ZaSmartPtr<ZaDbLine> cur = b::cloneOf<ZaDbLine>(m_dimLine.get());
  // The records are sorted, so finished pieces lie behind `cur` and later records concern only the
  // rest. A line from 0 to 10 with gaps 3 to 5 and 7 to 8 leaves 0 to 3, 5 to 7 and 8 to 10.
  for (const BreakPointData& rec : m_breakPoints) {
    const ZaGePoint3d s = cur->startPoint(), e = cur->endPoint();
    const bool startOn = b::onSegment(rec.m_startPoint, s, e, m_tol);
    const bool endOn = b::onSegment(rec.m_endPoint, s, e, m_tol);
    if (startOn && endOn) {
      // Cloned before `cur` is shortened, so the rest keeps the old end point.
      ZaSmartPtr<ZaDbLine> next = b::cloneOf<ZaDbLine>(cur.get());
      cur->setEndPoint(rec.m_startPoint);
      next->setStartPoint(rec.m_endPoint);
      // A gap that begins at the line's start leaves a piece of no length, which is dropped.
      if (!cur->startPoint().isEqualTo(cur->endPoint(), m_tol)) m_resultEnts.append(ZaSmartPtr<ZaDbEntity>(cur.get()));
      cur = next;
    } else if (startOn) {
      cur->setEndPoint(rec.m_startPoint);
    } else if (endOn) {
      // Happens with overlapping gaps: after 3 to 5 the rest starts at 5, and a gap from 4 to 6
      // only moves that start to 6.
      cur->setStartPoint(rec.m_endPoint);
    }
  }
  if (!cur->startPoint().isEqualTo(cur->endPoint(), m_tol)) m_resultEnts.append(ZaSmartPtr<ZaDbEntity>(cur.get()));
  // Returned even if no piece is left, so a fully covered line is not put back.
  return true;
}

bool ZaBreakDimEngine::breakArc() {
  namespace b = za_break_engine;
  ZaSmartPtr<ZaDbArc> cur = b::cloneOf<ZaDbArc>(m_dimLine.get());
  for (BreakPointData& rec : m_breakPoints) {
    const double s = cur->startAngle();
    double e = cur->endAngle();
    if (e < s) {
      e += b::kTwoPi;
    } else if (rec.m_startParam > b::kTwoPi) {
      // Once the rest no longer passes the zero angle, its angles have lost the extra turn, and a
      // record beyond it must lose it too: 6.6 to 6.8 becomes about 0.32 to 0.52.
      rec.m_startParam -= b::kTwoPi;
      rec.m_endParam -= b::kTwoPi;
    }
    const bool before = rec.m_startParam > s, after = e > rec.m_endParam;
    if (before && after) {
      // As for lines, the rest is cloned first to keep the old end angle.
      ZaSmartPtr<ZaDbArc> next = b::cloneOf<ZaDbArc>(cur.get());
      cur->setEndAngle(rec.m_startParam);
      next->setStartAngle(rec.m_endParam);
      m_resultEnts.append(ZaSmartPtr<ZaDbEntity>(cur.get()));
      cur = next;
    } else if (before) {
      cur->setEndAngle(rec.m_startParam);
    } else if (after) {
      cur->setStartAngle(rec.m_endParam);
    }
  }
  m_resultEnts.append(ZaSmartPtr<ZaDbEntity>(cur.get()));
  return true;
}
