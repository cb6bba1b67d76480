// Lines become lines; line strings lightweight polylines (in XY for a 2D
// string, in the points' plane for a 3D one, a 3D polyline for points off
// one plane, a line for one or two points); arcs arcs (elliptical ones ellipse arcs) and ellipses
// circles or ellipses, with their fill; B-spline curves splines of their NURBS
// curve. Geometry that is not finite is refused (eInvalidInput), which leaves
// the element out.
#include "DgnCurveImporters.h"
#include "DgnElementFills.h"
#include "DgnPolylines.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "dgn/elements/ZaDgElementHeaders.h"
#include "dgn/elements/bspline/ZaDgBSplineElements.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgnimport/elements/DgnImportPE.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbEllipse.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbSpline.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeContext.h"
#include "runtime/rx/ZaError.h"

namespace KV_DGN_IMPORT {
namespace dgncurves {

// Turns simple DGN curve elements into native drawing entities, through importer objects
// registered on the descriptors of the element classes. An importer's subImportElement reads the
// geometry, checks it, builds the entity, sets a thickness where it handles one and appends the
// result to the block. An element it can't express, such as a line string with a break vertex or
// an extruded 3D ellipse, goes to the base class's import instead. Coordinates are checked before
// anything is appended, so a throw leaves the block as it was. The check refuses sizes beyond
// 1e100 as well as NaN and infinity.
void checkFinite(const ZaGePoint3d& p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || std::fabs(p.x) > 1e100 ||
      std::fabs(p.y) > 1e100 || std::fabs(p.z) > 1e100)
    throw ZaError(eInvalidInput);
}

// The negated comparisons make the limit itself count as zero, and NaN too, since both comparisons
// with NaN are false.
bool isZero(double v) { return !(v > 1e-10) && !(v < -1e-10); }

Thickness thicknessOf(const ZaDgElement* element) {
  // A null element or one with another kind of implementation has no extrusion, and the default
  // thickness of 0 comes back rather than an error.
  const auto* record = element ? dynamic_cast<const CDGElementGeneral*>(element->impl()) : nullptr;
  if (!record) return {};
  Thickness out{record->thickness(), record->getThicknessDirection()};
  if (!std::isfinite(out.t) || !std::isfinite(out.direction.x) || !std::isfinite(out.direction.y) ||
      !std::isfinite(out.direction.z))
    throw ZaError(eInvalidInput);
  return out;
}

// Zero is the mark for "no direction given", so this must be asked before the direction is
// normalized or compared with a normal.
bool hasDirection(const Thickness& thickness) { return !thickness.direction.isEqualTo(ZaGeVector3d::kIdentity); }

bool thicknessNormal(const Thickness& thickness, const ZaGePoint3d& start, const ZaGePoint3d& end,
                     ZaGeVector3d& normal) {
  // A stored direction wins even when the thickness is zero, and it is handed on at its stored
  // length, so callers that need a unit vector normalize it.
  if (hasDirection(thickness)) {
    normal = thickness.direction;
    return true;
  }
  if (isZero(thickness.t)) return false;
  ZaGeVector3d v = end - start;
  // A line of no length has no perpendicular to derive, and normalizing its vector would have no
  // meaning.
  if (v.isZeroLength()) return false;
  v.normalize();
  ZaGeVector3d reference = ZaGeVector3d::kZAxis;
  // A vertical line crossed with Z would give a zero rotation axis, so X takes over as the
  // reference. A line along +Z then gets the normal (1,0,0).
  if (v.isEqualTo(ZaGeVector3d::kZAxis) || v.isEqualTo(-ZaGeVector3d::kZAxis)) reference = ZaGeVector3d::kXAxis;
  else if (v.z < 0.0) v = -v;
  // The quarter turn stays in the plane of the line and the reference. For a line along +X,
  // (1,0,0) x (0,0,1) is (0,-1,0), and turning X by 90 degrees about that gives (0,0,1).
  normal = v.rotateBy(M_PI / 2, v.crossProduct(reference));
  return true;
}

// The end points must be set on the line beforehand, because the normal is derived from them. With
// `flat`, or when no normal can be found, the line keeps the normal it was created with.
void setLineThickness(ZaDbLine& line, const Thickness& thickness, bool flat) {
  line.setThickness(thickness.t);
  ZaGeVector3d normal;
  if (!flat && thicknessNormal(thickness, line.startPoint(), line.endPoint(), normal)) {
    normal.normalize();
    line.setNormal(normal);
  }
}

template <class Line>
class LineImportPE : public ZaDgnImportPE {
 public:
  DgnImportRoute subImportElement(const ZaDgElement* element, ZaDbBlockTableRecord* block) override {
    const auto* line = dynamic_cast<const Line*>(element);
    if (!line) return ZaDgnImportPE::subImportElement(element, block);
    // Both points are checked before the entity exists, so a refused line leaves nothing to undo.
    const ZaGePoint3d s = line->getStartPoint(), e = line->getEndPoint();
    checkFinite(s);
    checkFinite(e);
    ZaSmartPtr<ZaDbLine> entity = ZaDbLine::createObject();
    entity->setStartPoint(s);
    entity->setEndPoint(e);
    // A 2D line extrudes along Z; a 3D one along its thickness normal.
    setLineThickness(*entity, thicknessOf(element), std::is_same_v<Line, ZaDgLine2d>);
    appendImportedEntity(entity.get(), element, block);
    return DgnImportRoute::kOwnImporter;
  }
};

template <class LineString>
class LineStringImportPE : public ZaDgnImportPE {
 public:
  DgnImportRoute subImportElement(const ZaDgElement* element, ZaDbBlockTableRecord* block) override {
    const auto* string = dynamic_cast<const LineString*>(element);
    if (!string) return ZaDgnImportPE::subImportElement(element, block);
    // The fallback test runs over the whole string before checkFinite does. In the other order a
    // vertex meant for the collector could throw, and the element would be left out instead of
    // drawn.
    std::vector<ZaGePoint3d> points = verticesOf(string);
    // A break vertex splits the string and a vertex out of range has no
    // polyline: the collector draws those.
    for (const ZaGePoint3d& p : points)
      if (p.isEqualTo(LineString::getBreakLineValue()) || outOfRange(p))
        return ZaDgnImportPE::subImportElement(element, block);
    for (const ZaGePoint3d& p : points) checkFinite(p);
    constexpr bool flat = std::is_same_v<LineString, ZaDgLineString2d>;
    ZaSmartPtr<ZaDbEntity> entity = flat ? lineString2dEntity(points) : lineString3dEntity(points);
    if (!entity) return DgnImportRoute::kLeftOut;
    // A string of one or two points comes back as a line, which takes the thickness the same way
    // as a line element.
    if (auto* line = dynamic_cast<ZaDbLine*>(entity.get())) setLineThickness(*line, thicknessOf(element), false);
    appendImportedEntity(entity.get(), element, block);
    return DgnImportRoute::kOwnImporter;
  }
};

/// The angle of a point about the centre in the object coordinate system
/// of the normal.
double ocsAngle(const ZaGePoint3d& center, const ZaGeVector3d& normal, const ZaGePoint3d& point) {
  // An arc entity measures its angles from the X axis of its normal's plane, while the geometry
  // measures from its own major axis, so the angle is taken from the point itself. The result lies
  // between -pi and pi: a point straight below the centre gives -pi/2.
  const ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(normal);
  const ZaGeVector3d v = (point - center).transformBy(toPlane);
  return std::atan2(v.y, v.x);
}

/// The line an ellipse flattened onto one axis covers: the whole extent of
/// the other axis through the centre.
ZaSmartPtr<ZaDbEntity> flattenedConic(const ZaGeEllipArc3d& arc) {
  // The longer axis carries the line. With centre (5,0,0), a radius of 3 along X and a minor
  // radius of 0, the line runs from (8,0,0) to (2,0,0); the arc's start and end angles play no
  // part.
  const bool onMajor = arc.majorRadius() >= arc.minorRadius();
  ZaGeVector3d axis = onMajor ? arc.majorAxis() : arc.minorAxis();
  axis.normalize();
  const ZaGeVector3d half = axis * (onMajor ? arc.majorRadius() : arc.minorRadius());
  ZaSmartPtr<ZaDbLine> line = ZaDbLine::createObject();
  line->setStartPoint(arc.center() + half);
  line->setEndPoint(arc.center() - half);
  return ZaSmartPtr<ZaDbEntity>(line.get());
}

// The order of the tests matters: finite values first, then the ellipse too small to keep, then
// the flattened one, and the ratio minor / major is formed after those, when neither radius can be
// zero.
ZaSmartPtr<ZaDbEntity> conicOf(const ZaGeEllipArc3d& arc) {
  checkFinite(arc.center());
  const double major = arc.majorRadius(), minor = arc.minorRadius();
  if (!std::isfinite(major) || !std::isfinite(minor) || !std::isfinite(arc.startAng()) ||
      !std::isfinite(arc.endAng()))
    throw ZaError(eInvalidInput);
  // Radii within 1e-10 of each other count as a circle, which exempts them from the size limit
  // below. A circle of radius 1e-7 is kept, while an ellipse of 1e-7 by 5e-8 gives null.
  const bool circular = std::fabs(major - minor) <= 1e-10;
  if (!circular && std::max(major, minor) < 1e-6) return {};
  if (!circular && std::min(major, minor) <= 1e-10) return flattenedConic(arc);
  // A circle of no radius stands for nothing; a tiny one is kept.
  if (!(major > 0.0)) throw ZaError(eInvalidInput);
  ZaGeVector3d normal = arc.normal();
  normal.normalize();
  const double sweep = arc.endAng() - arc.startAng();
  // The absolute value lets a clockwise sweep count as full too, and the slack absorbs rounding.
  // From 3pi/2 to 5pi/2 the sweep is pi, so that stays an arc although its end angle exceeds 2pi.
  const bool full = std::fabs(sweep) >= 2 * M_PI - 1e-10;
  if (circular) {
    if (full) {
      ZaSmartPtr<ZaDbCircle> circle = ZaDbCircle::createObject();
      circle->setCenter(arc.center());
      circle->setNormal(normal);
      circle->setRadius(major);
      return ZaSmartPtr<ZaDbEntity>(circle.get());
    }
    ZaSmartPtr<ZaDbArc> made = ZaDbArc::createObject();
    made->setCenter(arc.center());
    made->setNormal(normal);
    made->setRadius(major);
    // The geometry's own angles can't be used here. With normal Z and a major axis along Y, its
    // angle 0 is pi/2 for the arc entity.
    made->setStartAngle(ocsAngle(arc.center(), normal, arc.startPoint()));
    made->setEndAngle(ocsAngle(arc.center(), normal, arc.endPoint()));
    return ZaSmartPtr<ZaDbEntity>(made.get());
  }
  ZaSmartPtr<ZaDbEllipse> ellipse = ZaDbEllipse::createObject();
  // The ellipse takes its major axis as a vector of full radius length and its minor axis as a
  // ratio: radii 4 and 2 give length 4 and ratio 0.5. Its angles count from the major axis, so
  // they pass through without ocsAngle.
  ZaGeVector3d axis = arc.majorAxis();
  axis.normalize();
  ellipse->set(arc.center(), normal, axis * major, minor / major, full ? 0.0 : arc.startAng(),
               full ? 2 * M_PI : arc.endAng());
  return ZaSmartPtr<ZaDbEntity>(ellipse.get());
}

/// A 3D arc or ellipse whose thickness no drawing entity keeps: an
/// extruded ellipse, or a circle extruded askew.
bool thicknessNeedsDrawing(const ZaGeEllipArc3d& arc, const Thickness& thickness) {
  if (isZero(thickness.t)) return false;
  if (std::fabs(arc.majorRadius() - arc.minorRadius()) > 1e-10) return true;
  // A direction opposite to the normal is still parallel and needs no drawing, because
  // setConicThickness expresses it by the sign.
  return hasDirection(thickness) && !thickness.direction.isParallelTo(arc.normal());
}

/// A circle or arc takes the thickness; in 3D with the sign that keeps the
/// extrusion on the side of the thickness direction.
void setConicThickness(ZaDbEntity& entity, const Thickness& thickness, bool flat) {
  auto* circle = dynamic_cast<ZaDbCircle*>(&entity);
  auto* arc = dynamic_cast<ZaDbArc*>(&entity);
  // Ellipses and the line of a flattened ellipse pass through here unchanged.
  if (!circle && !arc) return;
  const ZaGeVector3d normal = circle ? circle->normal() : arc->normal();
  // With normal (0,0,1), direction (0,0,-1) and thickness 5, the entity gets -5 and extrudes
  // downwards as the element does. Without a direction the stored sign stands.
  const bool against = !flat && hasDirection(thickness) && !normal.isCodirectionalTo(thickness.direction);
  const double t = against ? -thickness.t : thickness.t;
  if (circle) circle->setThickness(t);
  else arc->setThickness(t);
}

template <class Conic>
class ConicImportPE : public ZaDgnImportPE {
 public:
  DgnImportRoute subImportElement(const ZaDgElement* element, ZaDbBlockTableRecord* block) override {
    const auto* conic = dynamic_cast<const Conic*>(element);
    if (!conic) return ZaDgnImportPE::subImportElement(element, block);
    constexpr bool flat = std::is_same_v<Conic, ZaDgArc2d> || std::is_same_v<Conic, ZaDgEllipse2d>;
    const ZaGeEllipArc3d geometry = conic->getEllipArc();
    const Thickness thickness = thicknessOf(element);
    // This has to come before the entity is built, since an ellipse entity made here would lose
    // its extrusion.
    if (!flat && thicknessNeedsDrawing(geometry, thickness)) return ZaDgnImportPE::subImportElement(element, block);
    ZaSmartPtr<ZaDbEntity> entity = conicOf(geometry);
    if (!entity) return DgnImportRoute::kLeftOut;
    setConicThickness(*entity, thickness, flat);
    // An ellipse element is closed and may carry a fill. That call appends the boundary itself, so
    // appending it here as well would add it twice.
    if constexpr (std::is_same_v<Conic, ZaDgEllipse2d> || std::is_same_v<Conic, ZaDgEllipse3d>)
      importClosedElementFill(element, element, entity.get(), block);
    else
      appendImportedEntity(entity.get(), element, block);
    return DgnImportRoute::kOwnImporter;
  }
};

ZaSmartPtr<ZaDbEntity> splineOf(const ZaGeNurbCurve3d& curve) {
  int degree;
  bool rational, periodic;
  ZaGeKnotVector knots;
  ZaGePoint3dArray points;
  ZaGeDoubleArray weights;
  curve.getDefinitionData(degree, rational, periodic, knots, points, weights);
  // A null result makes the importer report the element as left out, whereas bad points or weights
  // throw.
  if (points.length() < 2) return {};
  for (const ZaGePoint3d& p : points) checkFinite(p);
  for (double w : weights)
    if (!std::isfinite(w) || !(w > 0.0)) throw ZaError(eInvalidInput);
  ZaSmartPtr<ZaDbSpline> spline = ZaDbSpline::createObject();
  // The curve is in normal form: clamped and open, a closed one ending
  // where it starts.
  spline->setNurbsData(degree, rational, false, false, points, knots, weights, ZaGeContext::gTol.equalPoint());
  return ZaSmartPtr<ZaDbEntity>(spline.get());
}

template <class Curve>
class BSplineCurveImportPE : public ZaDgnImportPE {
 public:
  DgnImportRoute subImportElement(const ZaDgElement* element, ZaDbBlockTableRecord* block) override {
    const auto* curve = dynamic_cast<const Curve*>(element);
    ZaGeNurbCurve3d nurb;
    // The last condition also fills `nurb`, and it runs just when the element shows its curve and
    // not its control polygon. A displayed polygon can't be expressed by the spline alone, so the
    // base import handles it.
    if (!curve || !curve->getCurveDisplayFlag() || curve->getPolygonDisplayFlag() ||
        curve->generateGeCurve(nurb) != eOk)
      return ZaDgnImportPE::subImportElement(element, block);
    ZaSmartPtr<ZaDbEntity> entity = splineOf(nurb);
    if (!entity) return DgnImportRoute::kLeftOut;
    appendImportedEntity(entity.get(), element, block);
    return DgnImportRoute::kOwnImporter;
  }
};

template <class PE, class Element>
struct Row {
  // The local static is built on the first call and lives until the program ends, so the
  // descriptor's pointer to it stays valid while attached.
  static ZaDgnImportPE* pe() {
    static ZaStaticRxObject<PE> instance;
    return &instance;
  }
  // The importer is filed under the ZaDgnImportPE descriptor, and detach removes by that same key.
  // The element class must have its descriptor by then, as it is used without a test.
  static void attach() { Element::desc()->addX(ZaDgnImportPE::desc(), pe()); }
  static void detach() { Element::desc()->delX(ZaDgnImportPE::desc()); }
};

// The fold runs the rows from left to right, for detach as well as attach. The rows don't depend
// on one another, so a new element class needs just one more row.
template <class... Rows>
struct Table {
  static void attach() { (Rows::attach(), ...); }
  static void detach() { (Rows::detach(), ...); }
};

using ZaDgnLine2dImportPE = LineImportPE<ZaDgLine2d>;
using ZaDgnLine3dImportPE = LineImportPE<ZaDgLine3d>;
using ZaDgnArc2dImportPE = ConicImportPE<ZaDgArc2d>;
using ZaDgnArc3dImportPE = ConicImportPE<ZaDgArc3d>;
using ZaDgnEllipse2dImportPE = ConicImportPE<ZaDgEllipse2d>;
using ZaDgnEllipse3dImportPE = ConicImportPE<ZaDgEllipse3d>;
using ZaDgLineString2dImportPE = LineStringImportPE<ZaDgLineString2d>;
using ZaDgLineString3dImportPE = LineStringImportPE<ZaDgLineString3d>;
using ZaDgnBSplineCurve2dImportPE = BSplineCurveImportPE<ZaDgBSplineCurve2d>;
using ZaDgnBSplineCurve3dImportPE = BSplineCurveImportPE<ZaDgBSplineCurve3d>;

using CurveTable = Table<Row<ZaDgnLine2dImportPE, ZaDgLine2d>, Row<ZaDgnLine3dImportPE, ZaDgLine3d>,
                         Row<ZaDgnArc3dImportPE, ZaDgArc3d>, Row<ZaDgnArc2dImportPE, ZaDgArc2d>,
                         Row<ZaDgLineString2dImportPE, ZaDgLineString2d>,
                         Row<ZaDgLineString3dImportPE, ZaDgLineString3d>,
                         Row<ZaDgnEllipse2dImportPE, ZaDgEllipse2d>, Row<ZaDgnEllipse3dImportPE, ZaDgEllipse3d>,
                         Row<ZaDgnBSplineCurve2dImportPE, ZaDgBSplineCurve2d>,
                         Row<ZaDgnBSplineCurve3dImportPE, ZaDgBSplineCurve3d>>;

}  // namespace dgncurves

// Pair this with detachCurveImporters, which walks the same table and so undoes exactly these
// registrations.
void attachCurveImporters() { dgncurves::CurveTable::attach(); }
void detachCurveImporters() { dgncurves::CurveTable::detach(); }

}  // namespace KV_DGN_IMPORT
