// The break records of the objects that cross a dimension's line or arc:
// straight and circular curves exactly, ellipses, splines and splined
// leaders through samples, texts as the span through their box, and the
// pieces of dimensions, block references and multileaders (whose straight
// leader lines may come out of their explode as 3D polylines).
#include <cmath>
#include <memory>

#include "annotation/recompute/ZaBreakDimEngine.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbSpline.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/leaders/ZaDbLeader.h"
#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbText.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace za_break_crossings {
// Turns one object and the current dimension curve `c`, given in world coordinates, into break
// records. An intersectWith method reduces its object to straight pieces, circular arcs or the
// corners of a text box; crossLinear and crossArc then find the points, while texts look for the
// stretch inside their box. Dimensions, block references and multileaders are taken apart and
// their pieces go through the same methods. The paths end in addBreakPoint, which needs the
// engine's current line, break size and tolerance set beforehand. A `c` that is neither a segment
// nor a circular arc leaves no record.
std::unique_ptr<ZaGeCurve3d> curveOf(const ZaDbEntity* ent) {
  const ZaDbCurve* curve = ZaDbCurve::cast(ent).get();
  if (!curve) return nullptr;
  ZaGeCurve3d* out = nullptr;
  if (curve->getZaGeCurve(out, ZaGeContext::gTol.equalPoint()) != eOk || !out) {
    // Frees a curve that was handed out together with an error; deleting null does nothing.
    delete out;
    return nullptr;
  }
  return std::unique_ptr<ZaGeCurve3d>(out);
}
bool isSegment(const ZaGeCurve3d* c) { return c->type() == ZaGe::kLineSeg3d; }
// The cast is unchecked: callers test isSegment or isLinear first.
const ZaGeLinearEnt3d& asLinear(const ZaGeCurve3d* c) { return *static_cast<const ZaGeLinearEnt3d*>(c); }
// Unchecked as well; the type must be kCircArc3d before this is called.
const ZaGeCircArc3d& asArc(const ZaGeCurve3d* c) { return *static_cast<const ZaGeCircArc3d*>(c); }
// Wider than isSegment because a crossing object may be an endless line or a ray, while the
// dimension's own line is a bounded segment.
bool isLinear(const ZaGeCurve3d* c) {
  const ZaGe::EntityId t = c->type();
  return t == ZaGe::kLineSeg3d || t == ZaGe::kLine3d || t == ZaGe::kRay3d;
}
/// The vertices of a 3D polyline in order. The explode of a multileader
/// gives one for a leader line whose points lie on one straight line
/// (they span no plane for a 2D polyline).
ZaGePoint3dArray verticesOf(const ZaDbEntity* ent) {
  ZaGePoint3dArray out;
  ZaSmartPtr<ZaDb3dPolyline> pline = ZaDb3dPolyline::cast(ent);
  if (!pline) return out;
  for (ZaSmartPtr<ZaDbObjectIterator> it = pline->vertexIterator(); it && !it->done(); it->step())
    if (ZaSmartPtr<ZaDb3dPolylineVertex> v = ZaDb3dPolylineVertex::cast(it->entity(ZaDb::kForRead).get()))
      out.append(v->position());
  // Repeats the first vertex so that crossSamples also gets the closing edge: A, B, C becomes A,
  // B, C, A, three segments. With two vertices the closing edge would only retrace the first one.
  if (pline->isClosed() && out.length() > 2) out.append(out[0]);
  return out;
}
}  // namespace za_break_crossings

// Sets the start point alone; addBreakPoint derives both ends of the gap from it and half the
// break size.
void ZaBreakDimEngine::addPoint(const ZaGePoint3d& p) {
  BreakPointData rec;
  rec.m_type = BreakPointData::kPointBreak;
  rec.m_startPoint = p;
  addBreakPoint(rec);
}

// A straight curve against the current line (one crossing) or arc (up to
// two).
void ZaBreakDimEngine::crossLinear(const ZaGeLinearEnt3d& other, const ZaGeCurve3d* c) {
  namespace x = za_break_crossings;
  if (x::isSegment(c)) {
    ZaGePoint3d p;
    if (x::asLinear(c).intersectWith(other, p, m_tol)) addPoint(p);
    return;
  }
  if (c->type() != ZaGe::kCircArc3d) return;
  int n = 0;
  ZaGePoint3d p1, p2;
  if (!x::asArc(c).intersectWith(other, n, p1, p2, m_tol)) return;
  // `n` tells how many of the two points are filled, so p2 is read only when there is a second
  // crossing.
  if (n >= 1) addPoint(p1);
  if (n >= 2) addPoint(p2);
}

// The same job as crossLinear for an object that is a circular arc: `c` may be a segment or an
// arc, and either can meet it twice.
void ZaBreakDimEngine::crossArc(const ZaGeCircArc3d& other, const ZaGeCurve3d* c) {
  namespace x = za_break_crossings;
  int n = 0;
  ZaGePoint3d p1, p2;
  bool met = false;
  if (x::isSegment(c)) met = other.intersectWith(x::asLinear(c), n, p1, p2, m_tol);
  else if (c->type() == ZaGe::kCircArc3d) met = other.intersectWith(x::asArc(c), n, p1, p2, m_tol);
  if (!met) return;
  if (n >= 1) addPoint(p1);
  if (n >= 2) addPoint(p2);
}

void ZaBreakDimEngine::crossSamples(const ZaGePoint3dArray& points, const ZaGeCurve3d* c) {
  // Takes neighbouring points as segments, so n points give n - 1 of them and an empty or
  // one-point array gives none. If a crossing falls on a shared point and both neighbours record
  // it, the second record changes nothing: the cut has already moved the remaining piece to the
  // end of that gap.
  for (ZaGePoint3dArray::size_type i = 0; i + 1 < points.length(); ++i) {
    // Two equal points make a segment without a direction, so the pair is skipped.
    if (points[i].isEqualTo(points[i + 1])) continue;
    const ZaGeLineSeg3d seg(points[i], points[i + 1]);
    intersectWithGeLine(&seg, c);
  }
}

void ZaBreakDimEngine::intersectWithGeLine(const ZaGeLineSeg3d* g, const ZaGeCurve3d* c) {
  if (g && c) crossLinear(*g, c);
}

void ZaBreakDimEngine::intersectWithLine(const ZaDbEntity* ent, const ZaGeCurve3d* c) {
  namespace x = za_break_crossings;
  std::unique_ptr<ZaGeCurve3d> g = x::curveOf(ent);
  // The curve is used without a transform, so the entity must already be in world coordinates;
  // intersectWithBlock and collectBreakPoints pass transformed copies for that reason.
  if (g && x::isLinear(g.get())) crossLinear(x::asLinear(g.get()), c);
}

void ZaBreakDimEngine::intersectWithArc(const ZaDbEntity* ent, const ZaGeCurve3d* c) {
  namespace x = za_break_crossings;
  std::unique_ptr<ZaGeCurve3d> g = x::curveOf(ent);
  // Circles arrive here too, as a circular arc over the full turn.
  if (g && g->type() == ZaGe::kCircArc3d) crossArc(x::asArc(g.get()), c);
}

void ZaBreakDimEngine::intersectWithEllipse(const ZaDbEntity* ent, const ZaGeCurve3d* c) {
  namespace x = za_break_crossings;
  std::unique_ptr<ZaGeCurve3d> g = x::curveOf(ent);
  if (!g || g->type() != ZaGe::kEllipArc3d) return;
  const ZaGeEllipArc3d& ellipse = *static_cast<const ZaGeEllipArc3d*>(g.get());
  // Against a straight dimension line the crossings are computed directly; the samples below serve
  // only an arc.
  if (x::isSegment(c)) {
    int n = 0;
    ZaGePoint3d p1, p2;
    if (!ellipse.intersectWith(x::asLinear(c), n, p1, p2, m_tol)) return;
    if (n >= 1) addPoint(p1);
    if (n >= 2) addPoint(p2);
    return;
  }
  // The samples may stray from the ellipse by one percent of its minor radius, for example 0.5 for
  // a radius of 50.
  const double eps = 0.01 * ellipse.minorRadius();
  // Written as a negated comparison so that NaN is rejected along with zero; a degenerate ellipse
  // gives no record.
  if (!(eps > 0) || !std::isfinite(eps)) return;
  ZaGePoint3dArray points;
  ZaGeDoubleArray params;
  // Runs from the ellipse's own start to its end angle, so an elliptical arc is not crossed on its
  // missing part.
  ellipse.getSamplePoints(ellipse.startAng(), ellipse.endAng(), eps, points, params);
  crossSamples(points, c);
}

void ZaBreakDimEngine::intersectWithSpline(const ZaDbEntity* ent, const ZaGeCurve3d* c) {
  namespace x = za_break_crossings;
  ZaGeExtents3d box;
  if (ent->getGeomExtents(box) != eOk) return;
  // The sampling tolerance follows the size of the spline: a box of 30 by 40 has a diagonal of 50
  // and gives 0.05.
  const double eps = box.minPoint().distanceTo(box.maxPoint()) * 0.001;
  std::unique_ptr<ZaGeCurve3d> g = x::curveOf(ent);
  // A box shrunk to one point gives a tolerance of zero, and sampling is skipped.
  if (!g || !(eps > 0) || !std::isfinite(eps)) return;
  ZaGeInterval range;
  g->getInterval(range);
  ZaGePoint3dArray points;
  ZaGeDoubleArray params;
  g->getSamplePoints(range.lowerBound(), range.upperBound(), eps, points, params);
  crossSamples(points, c);
}

// Shared by lightweight polylines and converted 2D ones. Each vertex is asked for the segment that
// starts there; one that starts neither a line nor an arc adds nothing.
void ZaBreakDimEngine::crossPolyline(const ZaDbPolyline* pline, const ZaGeCurve3d* c) {
  for (unsigned i = 0; i < pline->numVerts(); ++i) {
    const ZaDbPolyline::SegType t = pline->segType(i);
    if (t == ZaDbPolyline::kLine) {
      ZaGeLineSeg3d seg;
      pline->getLineSegAt(i, seg);
      crossLinear(seg, c);
    } else if (t == ZaDbPolyline::kArc) {
      ZaGeCircArc3d arc;
      pline->getArcSegAt(i, arc);
      crossArc(arc, c);
    }
  }
}

void ZaBreakDimEngine::intersectWithPolyline(const ZaDbEntity* ent, const ZaGeCurve3d* c) {
  if (ZaSmartPtr<ZaDbPolyline> pline = ZaDbPolyline::cast(ent)) crossPolyline(pline.get(), c);
}

void ZaBreakDimEngine::intersectWith2DPolyline(const ZaDbEntity* ent, const ZaGeCurve3d* c) {
  ZaSmartPtr<ZaDb2dPolyline> old = ZaDb2dPolyline::cast(ent);
  // Other kinds of 2D polyline leave no record.
  if (!old || (old->polyType() != ZaDb::k2dSimplePoly && old->polyType() != ZaDb::k2dFitCurvePoly)) return;
  if (!ZaDbPolyline::desc()) throw ZaError(ZaString(L"ZaDbZaDbPolylineis not loaded"));
  ZaSmartPtr<ZaDbPolyline> pline = ZaDbPolyline::createObject();
  if (!pline) throw ZaError(eNotThatKindOfClass);
  // The converted polyline is a temporary that serves this crossing only. If the conversion fails,
  // the object is passed over without an error.
  if (pline->convertFrom(const_cast<ZaDb2dPolyline*>(old.get()), false) == eOk) crossPolyline(pline.get(), c);
}

int ZaBreakDimEngine::getIntersectionPoints(const ZaGeLinearEnt3d* line, const ZaGePoint3dArray& corners,
                                            ZaGePoint3d& a, ZaGePoint3d& b) const {
  if (!line) return 0;
  // The side table below reads corners 0 to 3, so a shorter array must not get past this point.
  if (corners.length() < 4) throw ZaError(eInvalidIndex);
  // The corners come row by row, not around the box: 0 lies opposite 3, and 1 opposite 2. With
  // (0,0), (1,0), (0,1), (1,1) the sides are bottom, left, top and right.
  const int sides[4][2] = {{0, 1}, {0, 2}, {2, 3}, {3, 1}};
  ZaGePoint3dArray hits;
  for (const auto& s : sides) {
    const ZaGeLineSeg3d side(corners[s[0]], corners[s[1]]);
    ZaGePoint3d p;
    if (side.intersectWith(*line, p, m_tol)) hits.append(p);
  }
  // The two points are in the order of the sides, not along the line; the caller sorts them.
  if (hits.length() == 2) {
    a = hits[0], b = hits[1];
    return 2;
  }
  if (hits.length() == 1) {
    a = hits[0];
    return 1;
  }
  // A line along a diagonal meets two sides at each corner it passes. Through corners 0 and 3 the
  // hits are 0, 0, 3, 3, so the third is the other end; through 1 and 2 they are 1, 2, 2, 1, so
  // the second is.
  if (hits.length() == 4) {
    a = hits[0];
    b = hits[0].isEqualTo(hits[1]) ? hits[2] : hits[1];
    return 2;
  }
  return 0;
}

int ZaBreakDimEngine::getIntersectionPoints(const ZaGeCircArc3d* arc, const ZaGePoint3dArray& corners, ZaGePoint3d& a,
                                            ZaGePoint3d& b) const {
  if (!arc) return 0;
  if (corners.length() < 4) throw ZaError(eInvalidIndex);
  const int sides[4][2] = {{0, 1}, {0, 2}, {2, 3}, {3, 1}};
  ZaGePoint3dArray hits;
  for (const auto& s : sides) {
    const ZaGeLineSeg3d side(corners[s[0]], corners[s[1]]);
    int n = 0;
    ZaGePoint3d p1, p2;
    if (!arc->intersectWith(side, n, p1, p2, m_tol)) continue;
    // One side can be met twice by an arc, so there may be more hits than sides.
    if (n >= 1) hits.append(p1);
    if (n >= 2) hits.append(p2);
  }
  if (hits.isEmpty()) return 0;
  a = hits[0];
  if (hits.length() == 1) return 1;
  b = hits[1];
  if (hits.length() == 2) return 2;
  double lo = 0, hi = 0;
  // Keeps the hits with the lowest and highest arc parameter, so the span reaches over the ones
  // between. Parameters 0.4, 0.9, 0.4, 0.7 give `a` at 0.4 and `b` at 0.9. The first hit seeds
  // both limits.
  for (ZaGePoint3dArray::size_type i = 0; i < hits.length() && i < 4; ++i) {
    const double t = arc->paramOf(hits[i]);
    if (i == 0 || t < lo) lo = t, a = hits[i];
    if (i == 0 || t > hi) hi = t, b = hits[i];
  }
  return 2;
}

void ZaBreakDimEngine::intersectWithText(const ZaDbEntity* ent, const ZaGeCurve3d* c) {
  namespace x = za_break_crossings;
  ZaGePoint3dArray corners;
  if (ZaSmartPtr<ZaDbMText> m = ZaDbMText::cast(ent)) {
    m->getActualBoundingPoints(corners);
  } else if (ZaSmartPtr<ZaDbText> t = ZaDbText::cast(ent)) {
    if (t->getBoundingPoints(corners) != eOk) return;
  } else {
    // Callers must pass a text; any other class is an error here, not an object to skip.
    throw ZaError(eNotThatKindOfClass);
  }
  ZaGePoint3d a, b;
  BreakPointData rec;
  rec.m_type = BreakPointData::kSpanBreak;
  if (x::isSegment(c)) {
    // Two hits are required: a dimension line that ends inside the box meets it once and is not
    // broken.
    if (getIntersectionPoints(&x::asLinear(c), corners, a, b) != 2) return;
    // For a line the start must come first along `c`, because addBreakPoint moves the start
    // backwards and the end forwards to widen the gap.
    const bool forward = c->paramOf(b) > c->paramOf(a);
    rec.m_startPoint = forward ? a : b;
    rec.m_endPoint = forward ? b : a;
  } else if (c->type() == ZaGe::kCircArc3d) {
    // No sorting for an arc: addBreakPoint takes the smaller and larger parameter of the two
    // points itself.
    if (getIntersectionPoints(&x::asArc(c), corners, a, b) != 2) return;
    rec.m_startPoint = a;
    rec.m_endPoint = b;
  } else {
    return;
  }
  addBreakPoint(rec);
}

void ZaBreakDimEngine::intersectWithLeader(const ZaDbEntity* ent, const ZaGeCurve3d* c) {
  ZaSmartPtr<ZaDbLeader> leader = ZaDbLeader::cast(ent);
  if (!leader) return;
  ZaGePoint3dArray v;
  for (int i = 0; i < leader->numVertices(); ++i) v.append(leader->vertexAt(i));
  if (leader->isSplined()) {
    if (v.length() < 2) throw ZaError(eInvalidIndex);
    // Stays a zero vector when the leader has no annotation, so no end direction is given to the
    // fit.
    ZaGeVector3d end;
    if (!leader->annotationObjId().isNull()) {
      end = leader->annotationXDir();
      if (leader->isHookLineOnXDir()) end = -end;
    }
    ZaGeVector3d start = v[1] - v[0];
    // A zero vector has no direction and is passed on unnormalized.
    if (!start.isZeroLength()) start.normalize();
    if (!end.isZeroLength()) end.normalize();
    ZaGeNurbCurve3d fit;
    fit.setFitData(v, start, end, ZaGeContext::gTol);
    ZaGePoint3dArray samples;
    // The sample count grows with the curve: 6 control points give 18 samples.
    fit.getSamplePoints(3 * fit.numControlPoints(), samples);
    crossSamples(samples, c);
    return;
  }
  if (leader->annoType() == ZaDbLeader::kAnnoMText && !v.isEmpty()) {
    ZaSmartPtr<ZaDbMText> m = ZaDbMText::cast(leader->annotationObjId().openObject(ZaDb::kForRead).get());
    if (m) {
      const ZaGePoint3d last = leader->lastVertex();
      const double scale = leader->dimscale();
      // The hook is the arrow size times the scale, 0.18 * 2 = 0.36 for example; a scale of
      // practically zero gives a length of 1.
      double hook = scale < -1e-10 || scale > 1e-10 ? leader->dimasz() * scale : 1.0;
      if (!leader->isHookLineOnXDir()) hook = -hook;
      const ZaGeVector3d xDir = leader->annotationXDir();
      const ZaGePoint3d h = leader->hasHookLine() ? last + xDir * hook : last;
      double under = leader->dimtad() != 0 ? m->actualWidth() + std::fabs(leader->dimgap()) : 0.0;
      if (!leader->isHookLineOnXDir()) under = -under;
      // The last vertex moves to the hook's end and one more point is added for the line under the
      // text. With the last vertex at x = 10, xDir along +x, hook 2, text width 5 and gap 1, the
      // path goes on to 12 and then back to 4 if isHookLineOnXDir holds, otherwise to 8 and then
      // 16. With no hook and dimtad 0 both points equal the last vertex, and crossSamples skips
      // the pair.
      v[v.length() - 1] = h;
      v.append(last - xDir * under);
    }
  }
  crossSamples(v, c);
}

void ZaBreakDimEngine::intersectWithDimension(const ZaDbEntity* ent, const ZaGeCurve3d* c) {
  ZaSmartPtr<ZaDbDimension> dim = ZaDbDimension::cast(ent);
  if (!dim) return;
  ZaSmartPtr<ZaDbBlockTableRecord> block = dim->dimBlock(ZaDb::kForRead);
  if (!block) {
    ZaDbDimension* writable = const_cast<ZaDbDimension*>(dim.get());
    // The recompute writes to the dimension, so it is opened for write for that time and returned
    // to read afterwards.
    writable->upgradeOpen();
    writable->recomputeDimBlock(true);
    block = writable->dimBlock(ZaDb::kForRead);
    writable->downgradeOpen();
  }
  if (!block) return;
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(true, true, false); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbEntity> e = it->entity(ZaDb::kForRead);
    if (!e) continue;
    // Other entities of the block, such as definition points, leave no record.
    if (ZaDbLine::cast(e.get())) intersectWithLine(e.get(), c);
    else if (ZaDbArc::cast(e.get())) intersectWithArc(e.get(), c);
    else if (ZaDbMText::cast(e.get())) intersectWithText(e.get(), c);
  }
}

void ZaBreakDimEngine::intersectWithBlock(const ZaDbEntity* ent, const ZaGeCurve3d* c) {
  ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(ent);
  if (!ref) return;
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(ref->blockTableRecord().openObject(ZaDb::kForRead).get());
  if (!block) throw ZaError(eNotThatKindOfClass);
  const ZaGeMatrix3d x = ref->blockTransform();
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(true, true, false); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbEntity> e = it->entity(ZaDb::kForRead);
    ZaSmartPtr<ZaDbEntity> copy;
    // Works on a transformed copy, so the block definition stays unchanged. An entity that cannot
    // be copied under this transform is skipped.
    if (!e || e->getTransformedCopy(x, copy) != eOk || !copy) continue;
    // A nested block reference comes back to this method with its own placement already
    // transformed, so the placements add up level by level. The `true` keeps multileaders inside
    // blocks out.
    dispatch(copy.get(), c, true);
  }
  // Attributes belong to the reference and not to its definition, so they are already in place and
  // need no transform.
  for (ZaSmartPtr<ZaDbObjectIterator> it = ref->attributeIterator(); it && !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> a = it->entity(ZaDb::kForRead);
    if (a) intersectWithText(a.get(), c);
  }
}

void ZaBreakDimEngine::intersectWithMLeader(const ZaDbEntity* ent, const ZaGeCurve3d* c) {
  ZaArray<ZaRxObjectPtr> pieces;
  // A multileader that cannot be exploded leaves no record.
  if (ent->explode(pieces) != eOk) return;
  for (const ZaRxObjectPtr& piece : pieces) {
    ZaSmartPtr<ZaDbEntity> e = ZaDbEntity::cast(piece.get());
    if (!e) throw ZaError(eNotThatKindOfClass);
    if (ZaDbLine::cast(e.get())) intersectWithLine(e.get(), c);
    else if (ZaDbMText::cast(e.get())) intersectWithText(e.get(), c);
    else if (ZaDb2dPolyline::cast(e.get())) intersectWith2DPolyline(e.get(), c);
    else if (ZaDb3dPolyline::cast(e.get())) crossSamples(za_break_crossings::verticesOf(e.get()), c);
  }
}
