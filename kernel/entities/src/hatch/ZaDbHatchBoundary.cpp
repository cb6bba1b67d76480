// Boundary curves from entities: each entity kind's curves in world space,
// text boxes for text-like entities, exploded parts for everything else;
// then the curves as 2D edges in the hatch plane.
#include "entities/hatch/ZaDbHatchBoundary.h"

#include <cmath>
#include <memory>
#include <vector>

#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "database/entity/ZaDbBlockReference.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/dimensions/ZaDbFcf.h"
#include "entities/curves/ZaDbEllipse.h"
#include "entities/curves/ZaDbFace.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/oleframe/ZaDbOle2Frame.h"
#include "entities/text/ZaDbMText.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "entities/curves/ZaDbSpline.h"
#include "entities/text/ZaDbText.h"
#include "text/ZaDbTextMeasure.h"
#include "database/images/ZaDbRasterImage.h"
#include "database/viewport/ZaDbViewport.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace ZaDbHatchBoundaryDetail {
using Curves = std::vector<std::shared_ptr<ZaGeCurve3d>>;

// Declared ahead because addBlockReference and appendEnt call each other: a block's part may
// itself be a block or need exploding.
bool appendEnt(Curves& out, const ZaDbEntity* ent);

void addSeg(Curves& out, const ZaGePoint3d& a, const ZaGePoint3d& b) {
  out.push_back(std::make_shared<ZaGeLineSeg3d>(a, b));
}

/// The closed outline through `pts` in order.
void addOutline(Curves& out, const ZaGePoint3d* pts, int n) {
  // The modulo adds the closing segment: with n = 4 the last pass has i = 3 and joins pts[3] to
  // pts[0].
  for (int i = 0; i < n; ++i) addSeg(out, pts[i], pts[(i + 1) % n]);
}

// The X direction of the plane with this normal, in world space. addArc passes it as the arc's
// reference vector, so the start and end angles count from there.
ZaGeVector3d refOf(const ZaGeVector3d& normal) {
  ZaGeVector3d x = ZaGeVector3d::kXAxis;
  return x.transformBy(ZaGeMatrix3d::planeToWorld(normal));
}

void addArc(Curves& out, const ZaGePoint3d& c, const ZaGeVector3d& n, double r, double a0, double a1) {
  out.push_back(std::make_shared<ZaGeCircArc3d>(c, n, refOf(n), r, a0, a1));
}

void addSpline(Curves& out, const ZaDbSpline* s) {
  int degree = 0;
  bool rational = false, closed = false, periodic = false;
  ZaGePoint3dArray control;
  ZaGeKnotVector knots;
  ZaGeDoubleArray weights;
  double tol = 0.0;
  // A spline without NURBS data adds nothing, yet appendKind still reports it as handled, so it is
  // not exploded instead.
  if (s->getNurbsData(degree, rational, closed, periodic, control, knots, weights, tol) != eOk) return;
  knots.setTolerance(1e-9);
  if (rational) out.push_back(std::make_shared<ZaGeNurbCurve3d>(degree, knots, control, weights, periodic));
  else out.push_back(std::make_shared<ZaGeNurbCurve3d>(degree, knots, control, periodic));
}

/// The box around a text, widened by a third of its height, in the
/// text's own frame.
void addTextBox(Curves& out, const ZaDbText* text) {
  // Two opposite corners are measured in world space, brought into the text's frame, widened there
  // and brought back. Widening along the world axes would skew the box of a rotated or tilted
  // text.
  const ZaGeVector3d n = text->normal();
  const double r = text->rotation();
  // A text in the world XY plane without rotation already has its sides along the axes, so both
  // the way into the frame and the way back are skipped. The two must be skipped together.
  const bool framed = !n.isEqualTo(ZaGeVector3d::kZAxis) || std::fabs(r) > 1e-10;
  ZaGeMatrix3d turn;
  turn.setToRotation(r, ZaGeVector3d::kZAxis);
  // Read from right to left: turn by the rotation, tilt into the text's plane, then move to its
  // position. The inverse undoes these steps in the opposite order.
  const ZaGeMatrix3d m = ZaGeMatrix3d::translation(text->position().asVector()) * ZaGeMatrix3d::planeToWorld(n) * turn;
  ZaGiTextStyle style;
  ZaDbTextMeasure::styleFromRecord(text->textStyle(), style);
  ZaStaticRxObject<ZaDbTextMeasure::Context> ctx(text->database());
  ZaGePoint3d c[4];
  ZaDbTextImpl::getImpl(text)->getBoundingPoints(ctx, style, c);
  // These two corners are used as the lower left and upper right of the box; the other two are
  // derived from them below.
  ZaGePoint3d lo = c[2], up = c[1];
  if (framed) {
    lo.transformBy(m.inverse());
    up.transformBy(m.inverse());
  }
  // With height 3 the margin is 1, so corners (0,0) and (10,3) become (-1,-1) and (11,4).
  const double g = text->height() / 3.0;
  ZaGePoint3d box[4] = {ZaGePoint3d(lo.x - g, lo.y - g, lo.z), ZaGePoint3d(lo.x - g, up.y + g, up.z),
                        ZaGePoint3d(up.x + g, up.y + g, up.z), ZaGePoint3d(up.x + g, lo.y - g, up.z)};
  if (framed)
    for (ZaGePoint3d& p : box) p.transformBy(m);
  addOutline(out, box, 4);
}

void addMTextBox(Curves& out, const ZaDbMText* mtext) {
  ZaGePoint3dArray p;
  const double h = mtext->textHeight();
  // The two margins follow the text height: for a height of 2 they are 0.5 and 1.
  mtext->getActualBoundingPoints(p, h / 4.0, h / 2.0);
  if (p.length() < 4) return;
  // The last two points change places so that the outline runs round the box; in the order
  // delivered, two of its sides would be diagonals.
  const ZaGePoint3d box[4] = {p[0], p[1], p[3], p[2]};
  addOutline(out, box, 4);
}

/// The segment from `a` to `b` with `bulge` in the plane mapped by `e`.
void addBulgeSegment(Curves& out, const ZaGePoint2d& a, const ZaGePoint2d& b, double bulge, const ZaGeMatrix3d& e,
                     const ZaGeVector3d& normal) {
  const ZaGePoint3d a3 = ZaGePoint3d(a.x, a.y, 0.0).transformBy(e), b3 = ZaGePoint3d(b.x, b.y, 0.0).transformBy(e);
  // A nearly zero bulge would need an enormous radius, and coincident ends fix no circle, so both
  // become a straight segment before an arc is built.
  if (std::fabs(bulge) <= 1e-10 || a.distanceTo(b) / 2.0 <= ZaGeContext::gTol.equalVector()) return addSeg(out, a3, b3);
  // The bulge is the tangent of a quarter of the included angle: a bulge of 1 from (0,0) to (2,0)
  // is a half circle of radius 1 about (1,0).
  const ZaGeCircArc2d arc(a, b, bulge);
  const ZaGePoint3d c = ZaGePoint3d(arc.center().x, arc.center().y, 0.0).transformBy(e);
  const ZaGeVector3d ref = ZaGeVector3d(arc.refVec().x, arc.refVec().y, 0.0).transformBy(e);
  // The angles of a clockwise arc grow clockwise from its reference vector. Turning the normal
  // round keeps the same angles valid for the 3D arc, which counts counterclockwise about its
  // normal.
  out.push_back(std::make_shared<ZaGeCircArc3d>(c, arc.isClockWise() ? -normal : normal, ref, arc.radius(),
                                                arc.startAng(), arc.endAng()));
}

// The elevation is applied first, along the plane's own Z axis, and the result is then turned into
// world space. Swapping the factors would lift the points along world Z instead.
ZaGeMatrix3d planeMatrix(const ZaGeVector3d& normal, double elevation) {
  return ZaGeMatrix3d::planeToWorld(normal) * ZaGeMatrix3d::translation(ZaGeVector3d(0.0, 0.0, elevation));
}

// Segment i takes the bulge of vertex i. Three vertices give two segments when open and three when
// closed, the last one running back to vertex 0.
void addPolyline(Curves& out, const ZaDbPolyline* pl) {
  const unsigned n = pl->numVerts();
  // This throws while curves are still being collected, before any 2D edge exists, so the caller
  // of zadbCreateEdgesFromEntityImp has nothing to free.
  if (n == 0) throw ZaError(eDegenerateGeometry);
  const ZaGeMatrix3d e = planeMatrix(pl->normal(), pl->elevation());
  for (unsigned i = 0;; ++i) {
    unsigned next = i + 1;
    if (next == n) {
      if (!pl->isClosed() && n != 1) return;
      next = 0;
    }
    ZaGePoint2d a, b;
    pl->getPointAt(i, a);
    pl->getPointAt(next, b);
    addBulgeSegment(out, a, b, pl->getBulgeAt(i), e, pl->normal());
    if (next == 0) return;
  }
}

void add2dPolyline(Curves& out, const ZaDb2dPolyline* pl) {
  std::vector<std::pair<ZaGePoint2d, double>> verts;  // usable positions with their bulges
  for (ZaSmartPtr<ZaDbObjectIterator> it = pl->vertexIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDb2dVertex> v = ZaDb2dVertex::cast(it->entity().get());
    // Control vertices of a spline-fit polyline do not lie on the drawn curve, so joining them
    // would bend the boundary away from it.
    if (!v || v->vertexType() == ZaDb::k2dSplineCtlVertex) continue;
    verts.emplace_back(ZaGePoint2d(v->position().x, v->position().y), v->bulge());
  }
  if (verts.empty()) throw ZaError(eDegenerateGeometry);
  const ZaGeMatrix3d e = planeMatrix(pl->normal(), pl->elevation());
  const bool closing = pl->isClosed() || verts.size() == 1;
  std::size_t cur = 0;
  for (std::size_t k = 1; k <= verts.size(); ++k) {
    if (k == verts.size() && !closing) break;
    const std::size_t to = k % verts.size();
    // For equal positions the later vertex becomes the start and its bulge counts: A with bulge
    // 0.5, A with bulge 0, then B gives a straight segment from A to B.
    if (verts[cur].first.isEqualTo(verts[to].first)) {
      cur = to;
      continue;
    }
    addBulgeSegment(out, verts[cur].first, verts[to].first, verts[cur].second, e, pl->normal());
    cur = to;
  }
}

void addViewport(Curves& out, const ZaDbViewport* vp) {
  const ZaGePoint3d c = vp->centerPoint();
  const double w = vp->width() / 2.0, h = vp->height() / 2.0;
  // The corners are laid at z = 0 whatever the height of the centre, and run round from the lower
  // left.
  const ZaGePoint3d box[4] = {ZaGePoint3d(c.x - w, c.y - h, 0), ZaGePoint3d(c.x - w, c.y + h, 0),
                              ZaGePoint3d(c.x + w, c.y + h, 0), ZaGePoint3d(c.x + w, c.y - h, 0)};
  addOutline(out, box, 4);
}

void addFace(Curves& out, const ZaDbFace* f) {
  const ZaGePoint3d box[4] = {f->getVertexAt(0), f->getVertexAt(1), f->getVertexAt(2), f->getVertexAt(3)};
  addOutline(out, box, 4);
}

void addRasterImage(Curves& out, const ZaDbRasterImage* image) {
  ZaArray<ZaGePoint3d> pts;
  image->getVertices(pts);
  // The points are joined as they come, with no closing segment added: the outline is closed only
  // when the last point repeats the first. Fewer than two points add nothing.
  for (unsigned i = 1; i < pts.length(); ++i) addSeg(out, pts[i - 1], pts[i]);
}

/// The frame's outline, closed; false when the frame lays out no outline.
bool addTolerance(Curves& out, const ZaDbFcf* fcf) {
  ZaGePoint3dArray pts;
  if (fcf->getBoundingPline(pts) != eOk || pts.isEmpty()) return false;
  addOutline(out, pts.asArrayPtr(), int(pts.length()));
  return true;
}

void addOle2Frame(Curves& out, const ZaDbOle2Frame* frame) {
  ZaRectangle3d r;
  frame->position(r);
  const ZaGePoint3d box[4] = {r.lowLeft, r.upLeft, r.upRight, r.lowRight};
  addOutline(out, box, 4);
}

/// The ellipse's arc between its start and end parameters.
void addEllipse(Curves& out, const ZaDbEllipse* e) {
  double p0 = 0.0, p1 = 0.0;
  e->getStartParam(p0);
  e->getEndParam(p1);
  // The two radii are the lengths of the axis vectors, which carry both direction and size.
  out.push_back(std::make_shared<ZaGeEllipArc3d>(e->center(), e->majorAxis(), e->minorAxis(), e->majorAxis().length(),
                                                 e->minorAxis().length(), p0, p1));
}

ZaArray<ZaRxObjectPtr> partsOf(const ZaDbEntity* ent) {
  ZaArray<ZaRxObjectPtr> parts;
  // Parts left by a failed explode are thrown away, so callers see either a complete result or an
  // empty array.
  if (ent->explode(parts) != eOk) parts.clear();
  return parts;
}

// Of a dimension's parts only the multiline texts count, each as its box; its lines and arrows add
// no boundary.
void addDimension(Curves& out, const ZaDbDimension* dim) {
  for (const ZaRxObjectPtr& p : partsOf(dim))
    if (const ZaDbMText* m = ZaDbMText::cast(p.get()).get()) addMTextBox(out, m);
}

void addBlockReference(Curves& out, const ZaDbBlockReference* ref) {
  for (const ZaRxObjectPtr& p : partsOf(ref)) {
    const ZaDbEntity* part = ZaDbEntity::cast(p.get()).get();
    // Attribute definitions are templates, not visible text of this reference; the actual
    // attribute values follow below. The result of appendEnt is ignored, so a part without curves
    // does not spoil the rest of the block.
    if (part && !ZaDbAttributeDefinition::cast(part)) appendEnt(out, part);
  }
  for (ZaSmartPtr<ZaDbObjectIterator> it = ref->attributeIterator(); it && !it->done(); it->step())
    if (ZaSmartPtr<ZaDbAttribute> a = ZaDbAttribute::cast(it->entity().get())) addTextBox(out, a.get());
}

/// The first kind routine that takes the entity; false when none does.
bool appendKind(Curves& out, const ZaDbEntity* ent) {
  // Each cast also accepts derived classes, so the first matching line wins. A new kind derived
  // from one listed here has to be tested ahead of its base.
  if (auto* l = ZaDbLine::cast(ent).get()) return addSeg(out, l->startPoint(), l->endPoint()), true;
  if (auto* a = ZaDbArc::cast(ent).get())
    return addArc(out, a->center(), a->normal(), a->radius(), a->startAngle(), a->endAngle()), true;
  if (auto* c = ZaDbCircle::cast(ent).get())
    return addArc(out, c->center(), c->normal(), c->radius(), 0.0, 6.283185307179586), true;
  if (auto* e = ZaDbEllipse::cast(ent).get()) return addEllipse(out, e), true;
  if (auto* s = ZaDbSpline::cast(ent).get()) return addSpline(out, s), true;
  if (auto* t = ZaDbText::cast(ent).get()) return addTextBox(out, t), true;
  if (auto* m = ZaDbMText::cast(ent).get()) return addMTextBox(out, m), true;
  if (auto* p = ZaDbPolyline::cast(ent).get()) return addPolyline(out, p), true;
  if (auto* p = ZaDb2dPolyline::cast(ent).get()) return add2dPolyline(out, p), true;
  if (auto* v = ZaDbViewport::cast(ent).get()) return addViewport(out, v), true;
  if (auto* i = ZaDbRasterImage::cast(ent).get()) return addRasterImage(out, i), true;
  // The one kind that may decline: without an outline the tests go on, and if none takes the
  // frame, appendEnt explodes it.
  if (auto* t = ZaDbFcf::cast(ent).get())
    if (addTolerance(out, t)) return true;
  if (auto* f = ZaDbFace::cast(ent).get()) return addFace(out, f), true;
  if (auto* o = ZaDbOle2Frame::cast(ent).get()) return addOle2Frame(out, o), true;
  if (auto* d = ZaDbDimension::cast(ent).get()) return addDimension(out, d), true;
  if (auto* r = ZaDbBlockReference::cast(ent).get()) return addBlockReference(out, r), true;
  return false;
}

bool appendEnt(Curves& out, const ZaDbEntity* ent) {
  if (appendKind(out, ent)) return true;
  const ZaArray<ZaRxObjectPtr> parts = partsOf(ent);
  for (const ZaRxObjectPtr& p : parts)
    if (const ZaDbEntity* part = ZaDbEntity::cast(p.get()).get()) appendEnt(out, part);
  // True means the entity was taken apart, even if none of the parts gave a curve; false means
  // there was nothing to take apart.
  return !parts.isEmpty();
}

/// A circular arc with its angles measured from the X axis.
ZaGeCurve2d* fromXAxis(const ZaGeCircArc2d& arc) {
  auto* out = new ZaGeCircArc2d(arc.center(), arc.radius(), arc.startAngFromXAxis(), arc.endAngFromXAxis(),
                                ZaGeVector2d::kXAxis, arc.isClockWise());
  // The arc is consumed: it must come from new, and the caller must go on with the returned curve
  // only.
  delete &arc;
  return out;
}

/// A spline in the plane: its control points with z dropped.
ZaGeCurve2d* flatSpline(const ZaGeNurbCurve3d& spline) {
  int degree = 0;
  bool rational = false, periodic = false;
  ZaGeKnotVector knots;
  ZaGePoint3dArray control;
  ZaGeDoubleArray weights;
  spline.getDefinitionData(degree, rational, periodic, knots, control, weights);
  ZaGePoint2dArray flat;
  // Dropping z keeps the shape because the caller has already moved the curve into plane
  // coordinates, where a curve lying in the plane has z = 0. Without a plane this projects onto
  // world XY.
  for (const ZaGePoint3d& p : control) flat.append(ZaGePoint2d(p.x, p.y));
  if (rational) return new ZaGeNurbCurve2d(degree, knots, flat, weights, periodic);
  return new ZaGeNurbCurve2d(degree, knots, flat, periodic);
}

void get2dPres(const ZaGeCurve3d& curve, ZaArray<ZaGeCurve2d*>& edges, bool rebuildArcs) {
  // The geometry library has no 3D-to-2D conversion of splines.
  if (curve.type() == ZaGe::kNurbCurve3d) {
    edges.append(flatSpline(static_cast<const ZaGeNurbCurve3d&>(curve)));
    return;
  }
  ZaGeEntity2d* flat = curve.convertTo2d();
  // A curve with no 2D form is left out without an error, so there can be fewer edges than curves.
  if (!flat) return;
  if (!flat->isKindOf(ZaGe::kCurve2d)) {
    delete flat;
    return;
  }
  auto* c = static_cast<ZaGeCurve2d*>(flat);
  if (rebuildArcs && c->type() == ZaGe::kCircArc2d) c = fromXAxis(*static_cast<ZaGeCircArc2d*>(c));
  edges.append(c);
}

/// A circular elliptic arc as the circular arc it is.
std::shared_ptr<ZaGeCurve3d> circularIfRound(const ZaGeEllipArc3d& e) {
  ZaGeEllipArc3d ortho(e);
  // The axes are made perpendicular first, since the test for a circle and the cross product used
  // as the normal below rely on them.
  ortho.orthogonalizeAxes();
  if (!ortho.isCircular()) return std::make_shared<ZaGeEllipArc3d>(ortho);
  return std::make_shared<ZaGeCircArc3d>(ortho.center(), ortho.majorAxis().crossProduct(ortho.minorAxis()),
                                         ortho.majorAxis(), ortho.majorRadius(), ortho.startAng(), ortho.endAng());
}
}  // namespace ZaDbHatchBoundaryDetail

ZaArray<ZaGeCurve2d*> zadbCreateEdgesFromEntityImp(const ZaDbEntity* entity, const ZaGePlane* plane,
                                                   bool rebuildArcs) {
  using namespace ZaDbHatchBoundaryDetail;
  Curves curves;
  ZaArray<ZaGeCurve2d*> edges;
  if (!entity || !appendEnt(curves, entity)) return edges;
  const ZaGeMatrix3d w = plane ? ZaGeMatrix3d::worldToPlane(*plane) : ZaGeMatrix3d();
  try {
    for (std::shared_ptr<ZaGeCurve3d> c : curves) {
      // Circles travel as elliptic arcs through the transformation; circularIfRound turns them
      // back when they are still round. Only the local pointer is replaced, not the entry in
      // `curves`.
      if (c->type() == ZaGe::kCircArc3d) c = std::make_shared<ZaGeEllipArc3d>(static_cast<ZaGeCircArc3d&>(*c));
      if (plane) c->transformBy(w);
      if (c->type() == ZaGe::kEllipArc3d) c = circularIfRound(static_cast<ZaGeEllipArc3d&>(*c));
      get2dPres(*c, edges, rebuildArcs);
    }
  } catch (...) {
    // The edges are bare pointers that the caller would own after the return, so an exception has
    // to free those made so far. The 3D curves free themselves.
    for (ZaGeCurve2d* e : edges) delete e;
    throw;
  }
  return edges;
}

ZaArray<ZaGeCurve2d*> zadbCreateEdgesFromEntity(const ZaDbEntity* entity, const ZaGePlane& plane, bool rebuildArcs) {
  return zadbCreateEdgesFromEntityImp(entity, &plane, rebuildArcs);
}
