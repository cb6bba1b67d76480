// The line and curve element classes: class records, curve views, drawing
// and geometry-library curves.
#include "dgn/elements/curves/ZaDgCurveElements.h"

#include <cmath>

#include "dgn/elements/ZaDgElementDrawing.h"
#include "dgn/elements/ZaDgPolygonTests.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/polylines/ZaGeCompositeCurve3d.h"
#include "geometry/polylines/ZaGePolyline3d.h"
#include "runtime/base/ZaSharedPtr.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/rx/ZaError.h"

namespace {
// Gives the line, line string, shape, curve, point string, ellipse and arc elements their
// behaviour through template bodies shared by the 2D and 3D classes, each working on an element
// record. Edits call assertWriteEnabled before they touch the record, while drawing, extents and
// geometry-library conversion read it back. Extents go through extentPoints, which the curve,
// ellipse and arc bodies build from their curveView. The bodies are instantiated near the end, and
// the registration functions after them must bring in base classes before derived ones and take
// them out in the opposite order.
constexpr double kPi = 3.141592653589793;

// Elements of dimension 2 hold points with a zero z, whatever the caller passes: (1, 2, 5) becomes
// (1, 2, 0) for dim 2 and stays as it is for dim 3.
ZaGePoint3d zadgFlat(const ZaGePoint3d& p, int dim) { return ZaGePoint3d(p.x, p.y, dim == 3 ? p.z : 0.0); }

void zadgPolyline(ZaGiWorldDraw* draw, const std::vector<ZaGePoint3d>& points, const ZaGeVector3d* normal = nullptr) {
  // An empty vector's data() need not be null, so null is passed explicitly along with the zero
  // count. A null normal means the polyline is drawn without a thickness direction.
  draw->geometry().polyline(std::int32_t(points.size()), points.empty() ? nullptr : points.data(), normal, -1);
}

ZaResult zadgExtents(const std::vector<ZaGePoint3d>& points, ZaGeExtents3d& extents) {
  // The box starts inverted, with its minimum above its maximum, so that the points alone decide
  // its size. With no points it stays inverted and the result is eInvalidExtents, so a caller must
  // check the result before using the box.
  extents.set(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  if (points.empty()) return eInvalidExtents;
  for (const ZaGePoint3d& p : points) extents.addPoint(p);
  return eOk;
}

ZaGePoint3dArray zadgArray(const std::vector<ZaGePoint3d>& points) {
  ZaGePoint3dArray out;
  for (const ZaGePoint3d& p : points) out.append(p);
  return out;
}
}  // namespace

/// Whether the conic's plane is parallel to the XY plane.
static bool zadgFacesZ(const ZaGeEllipArc3d& conic) {
  const ZaGeVector3d n = conic.normal();
  // The tolerance scales with the normal's length, so the normal need not be a unit vector: (0, 0,
  // 5) allows 5e-12 in x and y. A zero normal counts as not parallel, which sends a conic to
  // projection in convertTo2d.
  return n.length() > 0 && std::fabs(n.x) <= 1e-12 * n.length() && std::fabs(n.y) <= 1e-12 * n.length();
}

ZaResult zadgTransformElement(ZaDgElement* element, const ZaGeMatrix3d& m) {
  // The cast goes sideways to the transform interface, which an element class may or may not
  // implement. A null element also yields a null cast, so both cases end as eNotApplicable.
  auto* movable = dynamic_cast<ZaDgTransformable*>(element);
  return movable ? movable->transformBy(m) : eNotApplicable;
}

// ----- Abstract bases -----
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgCurveElement2d, ZaDgGraphicsElement, 0xFFFF, 0xFF, nullptr)
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgCurveElement3d, ZaDgGraphicsElement, 0xFFFF, 0xFF, nullptr)

void ZaDgCurveElement2d::extentPoints(std::vector<ZaGePoint3d>& points) const { points.clear(); }
// By default a curve element offers no points, which getGeomExtents reports as eInvalidExtents.
// Classes with measurable geometry override this.
void ZaDgCurveElement3d::extentPoints(std::vector<ZaGePoint3d>& points) const { points.clear(); }

// The concrete class decides the box through extentPoints; only the minimum and maximum of the
// points matter, so two opposite corners of a known box serve as well as a full list.
ZaResult ZaDgCurveElement2d::getGeomExtents(ZaGeExtents3d& extents) const {
  std::vector<ZaGePoint3d> points;
  extentPoints(points);
  return zadgExtents(points, extents);
}

ZaResult ZaDgCurveElement3d::getGeomExtents(ZaGeExtents3d& extents) const {
  std::vector<ZaGePoint3d> points;
  extentPoints(points);
  return zadgExtents(points, extents);
}

std::uint32_t ZaDgCurveElement2d::subSetAttributes(ZaGiDrawableTraits* traits) const {
  return zadgSetCurveAttributes(*general(), traits);
}

std::uint32_t ZaDgCurveElement3d::subSetAttributes(ZaGiDrawableTraits* traits) const {
  return zadgSetCurveAttributes(*general(), traits);
}

ZaDgElementPtr ZaDgCurveElement2d::convertTo3d() const {
  ZaRxClass* target = class3d();
  // The target is null when the class names no counterpart or the counterpart's class record is
  // not there, and the conversion throws instead of returning a null element.
  if (!target) throw ZaError(eBadObjType);
  return zadgConvertDimension(this, target, ZaDg::kTo3dFiler);
}

ZaDgElementPtr ZaDgCurveElement3d::convertTo2d() const {
  // Ellipses and arcs out of the XY plane become their projection onto
  // it; those in a plane parallel to it keep their stored form through
  // the filer, so that a 2D element taken to 3D comes back as it was.
  if (auto* ellipse = dynamic_cast<const ZaDgEllipse3d*>(this); ellipse && !zadgFacesZ(ellipse->getEllipArc()))
    return zadgEllipseTo2d(*ellipse);
  if (auto* arc = dynamic_cast<const ZaDgArc3d*>(this); arc && !zadgFacesZ(arc->getEllipArc()))
    return zadgArcTo2d(*arc);
  // Elements that are not conics, and conics parallel to the XY plane, come here and are rewritten
  // through the filer as the counterpart class.
  ZaRxClass* target = class2d();
  if (!target) throw ZaError(eBadObjType);
  return zadgConvertDimension(this, target, ZaDg::kTo2dFiler);
}

namespace {
/// Creates an element of class `Target` taking the curve's geometry.
template <class Target, class Family>
ZaResult zadgMakeFromCurve(const ZaGeCurve3d& curve, ZaSmartPtr<Family>& element) {
  // A class that has no class record yet cannot create objects, so this is told apart from a
  // creation that fails, which throws eNotThatKindOfClass below.
  if (!Target::desc()) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<Target> made = Target::createObject();
  if (made.isNull()) throw ZaError(eNotThatKindOfClass);
  ZaResult r;
  // The ellipse and arc setters accept only elliptical arcs, so a circular arc is first rewritten
  // as an elliptical arc with equal radii. Passed on directly, it would come back as
  // eWrongObjectType.
  if (curve.isKindOf(ZaGe::kCircArc3d)) {
    r = made->setFromZaGeCurve(ZaGeEllipArc3d(static_cast<const ZaGeCircArc3d&>(curve)));
  } else {
    r = made->setFromZaGeCurve(curve);
  }
  // The element is handed out even when the setter failed, so callers must judge by the returned
  // result and not by whether the pointer is set.
  element = ZaSmartPtr<Family>(made.get());
  return r;
}
}  // namespace

// The kind of curve picks the element class. A closed circular arc becomes an ellipse and an open
// one an arc; a kind without a case leaves the element argument untouched and returns
// eNotImplementedYet.
ZaResult ZaDgCurveElement2d::createFromZaGeCurve(const ZaGeCurve3d& curve, ZaSmartPtr<ZaDgCurveElement2d>& element) {
  switch (curve.type()) {
    case ZaGe::kCircArc3d:
      return curve.isClosed() ? zadgMakeFromCurve<ZaDgEllipse2d>(curve, element)
                              : zadgMakeFromCurve<ZaDgArc2d>(curve, element);
    // An elliptical arc becomes an arc element here even when it is closed; its full turn is then
    // held in the sweep angle.
    case ZaGe::kEllipArc3d:
      return zadgMakeFromCurve<ZaDgArc2d>(curve, element);
    case ZaGe::kLineSeg3d:
      return zadgMakeFromCurve<ZaDgLine2d>(curve, element);
    case ZaGe::kPolyline3d:
      return zadgMakeFromCurve<ZaDgLineString2d>(curve, element);
    default:
      return eNotImplementedYet;
  }
}

// Unlike the 2D factory, this one turns closed elliptical arcs into ellipses and also takes
// composite curves, which are built by zadgComplexFromCurve.
ZaResult ZaDgCurveElement3d::createFromZaGeCurve(const ZaGeCurve3d& curve, ZaSmartPtr<ZaDgCurveElement3d>& element) {
  switch (curve.type()) {
    case ZaGe::kCircArc3d:
    case ZaGe::kEllipArc3d:
      return curve.isClosed() ? zadgMakeFromCurve<ZaDgEllipse3d>(curve, element)
                              : zadgMakeFromCurve<ZaDgArc3d>(curve, element);
    case ZaGe::kLineSeg3d:
      return zadgMakeFromCurve<ZaDgLine3d>(curve, element);
    case ZaGe::kPolyline3d:
      return zadgMakeFromCurve<ZaDgLineString3d>(curve, element);
    case ZaGe::kCompositeCrv3d:
      return zadgComplexFromCurve(static_cast<const ZaGeCompositeCurve3d&>(curve), element);
    default:
      return eNotImplementedYet;
  }
}

// ----- Lines -----
template <class Base, class Record, int Dim>
void ZaDgLineBody<Base, Record, Dim>::setStartPoint(const ZaGePoint3d& p) {
  this->assertWriteEnabled(true, true);
  line()->m_start = zadgFlat(p, Dim);
}

template <class Base, class Record, int Dim>
void ZaDgLineBody<Base, Record, Dim>::setEndPoint(const ZaGePoint3d& p) {
  this->assertWriteEnabled(true, true);
  line()->m_end = zadgFlat(p, Dim);
}

template <class Base, class Record, int Dim>
ZaDgCurveView ZaDgLineBody<Base, Record, Dim>::curveView() const {
  ZaDgCurveView v;
  v.kind = ZaDgCurveView::kPath;
  line()->getPoints(v.path);
  return v;
}

// The parameter is the distance from the start point, from 0 to the line's length. In 2D the point
// is projected onto the line, in 3D it must lie on the segment. For a line from (0, 0) to (10, 0)
// and the point (3, 4), the 2D form gives 3 and eOk; the 3D form finds distances 5 and about 8.06,
// whose sum is not 10, and returns eInvalidInput.
template <class Base, class Record, int Dim>
ZaResult ZaDgLineBody<Base, Record, Dim>::getParamAtPoint(const ZaGePoint3d& point, double& param) const {
  const ZaGePoint3d &s = line()->m_start, &e = line()->m_end;
  ZaGeVector3d d = e - s;
  double length = d.length();
  // This guards the division by length in the 2D branch. A line shorter than this has only its
  // start, so the parameter is 0, yet the result still reports the degenerate case.
  if (length <= 1e-10) {
    param = 0.0;
    return eDegenerateGeometry;
  }
  if (Dim == 2) {
    param = (point - s).dotProduct(d) / length;
    // The projected parameter is written even when it falls outside the line, so it can be read
    // along with eInvalidInput. The 3D branch leaves param untouched when it refuses a point.
    return param < 0 || param > length + 1e-10 ? eInvalidInput : eOk;
  }
  double ds = point.distanceTo(s), de = point.distanceTo(e);
  if (std::fabs(length - ds - de) > 1e-10) return eInvalidInput;
  param = ds;
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgLineBody<Base, Record, Dim>::getFirstDeriv(double, ZaGeVector3d& deriv) const {
  // A straight line has the same tangent everywhere, so the parameter is ignored. The vector is
  // the whole chord and not a unit vector.
  deriv = line()->m_end - line()->m_start;
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgLineBody<Base, Record, Dim>::reverseCurve() {
  this->assertWriteEnabled(true, true);
  std::swap(line()->m_start, line()->m_end);
  return eOk;
}

// The caller owns the new segment. A line whose ends coincide has no direction to give a segment,
// so it returns eDegenerateGeometry and leaves the pointer as it was.
template <class Base, class Record, int Dim>
ZaResult ZaDgLineBody<Base, Record, Dim>::getZaGeCurve(ZaGeCurve3d*& curve) const {
  if (line()->m_start.distanceTo(line()->m_end) <= 1e-10) return eDegenerateGeometry;
  curve = new ZaGeLineSeg3d(line()->m_start, line()->m_end);
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgLineBody<Base, Record, Dim>::setFromZaGeCurve(const ZaGeCurve3d& curve) {
  if (!curve.isKindOf(ZaGe::kLineSeg3d)) return eWrongObjectType;
  ZaGePoint3d s, e;
  // Both ends are fetched before either is stored, so a curve lacking one leaves the line
  // unchanged instead of half updated.
  if (!curve.hasStartPoint(s) || !curve.hasEndPoint(e)) return eDegenerateGeometry;
  setStartPoint(s);
  setEndPoint(e);
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgLineBody<Base, Record, Dim>::transformBy(const ZaGeMatrix3d& m) {
  this->assertWriteEnabled(true, true);
  line()->transformBy(m);
  return eOk;
}

namespace {
// Key of the attribute linkage that holds the infinite line type. The getter and the setter below
// must agree on it and on the 8-byte layout.
constexpr std::uint16_t kInfiniteLineLinkageId = 0x56E9;
}  // namespace

// The type sits in bytes 4 to 7 of the linkage, after the 4-byte header. A missing or shorter
// linkage reads as 0, which is an ordinary segment between the two points.
template <class Base, class Record, int Dim>
std::uint32_t ZaDgLineBody<Base, Record, Dim>::getInfiniteLineType() const {
  auto it = this->m_pImpl->linkages().items().find(kInfiniteLineLinkageId);
  if (it == this->m_pImpl->linkages().items().end() || it->second.data.length() < 8) return 0;
  return zadgLoad32(it->second.data.getPtr() + 4);
}

template <class Base, class Record, int Dim>
void ZaDgLineBody<Base, Record, Dim>::setInfiniteLineType(std::uint32_t type) {
  this->assertWriteEnabled(true, true);
  ZaDgLinkageData& linkages = this->m_pImpl->linkages();
  // The old linkage goes first, so a new type replaces it instead of standing beside it. Type 0 is
  // stored as no linkage at all, which the getter reads back as 0.
  linkages.items().erase(kInfiniteLineLinkageId);
  if (type == 0) return;
  std::uint8_t record[8];
  // The length given to the header is that of the whole record, header included. For type 3 the
  // header value fills bytes 0 to 3 and the number 3 fills bytes 4 to 7.
  zadgStore32(record, ZaDgAttributeLinkageHeader(kInfiniteLineLinkageId, 8).getLinkageHeaderValue());
  zadgStore32(record + 4, type);
  linkages.addItem(record, 8);
}

namespace {
// A thickness at or below this size counts as none. The same limit decides when a line is too
// short to have a direction.
constexpr double kThicknessZero = 1e-10;
}  // namespace

// Finds the direction in which a thick line is extruded. It returns false and leaves normal
// untouched when there is no thickness. A direction stored in the record wins; otherwise the
// result is perpendicular to the line and leans as far as it can towards +z.
bool zadgLineThicknessNormal(const CDGElementGeneral& record, const ZaGePoint3d& start, const ZaGePoint3d& end,
                             ZaGeVector3d& normal) {
  if (std::fabs(record.thickness()) <= kThicknessZero) return false;
  const ZaGeVector3d direction = record.getThicknessDirection();
  if (!direction.isZeroLength()) {
    normal = direction;
    return true;
  }
  ZaGeVector3d reference = ZaGeVector3d::kZAxis;
  ZaGeVector3d d = end - start;
  if (d.length() > kThicknessZero) {
    d = d.normal();
    // A vertical line has no perpendicular that leans towards z, and its cross product with z
    // would be zero, so x takes the place of z as the reference.
    if (d.isEqualTo(reference) || d.isEqualTo(-reference)) reference = ZaGeVector3d::kXAxis;
    else if (d.z < 0) d = -d;
  } else {
    // A line with no length is treated as a vertical one, which gives it the normal (1, 0, 0).
    d = ZaGeVector3d::kZAxis;
    reference = ZaGeVector3d::kXAxis;
  }
  // Turning the line's direction a quarter turn about its cross product with the reference brings
  // it to the reference's side while keeping it perpendicular to the line. A line along x gives
  // (0, 0, 1), and the direction (0.6, 0, 0.8) gives (-0.8, 0, 0.6).
  normal = d.rotateBy(kPi / 2, d.crossProduct(reference));
  return true;
}

// As for a single line, no thickness means false and an untouched normal, and a stored direction
// wins. Without one the normal is worked out from the points, so the caller should pass only
// points that are usable.
bool zadgLineStringThicknessNormal(const CDGElementGeneral& record, const std::vector<ZaGePoint3d>& points,
                                   ZaGeVector3d& normal) {
  if (std::fabs(record.thickness()) <= kThicknessZero) return false;
  const ZaGeVector3d direction = record.getThicknessDirection();
  normal = direction.isZeroLength() ? Dgn8::getNormal(points, false, 1e-5, 0.01) : direction;
  return true;
}

template <class Base, class Record, int Dim>
bool ZaDgLineBody<Base, Record, Dim>::subWorldDraw(ZaGiWorldDraw* draw) const {
  const ZaGePoint3d s = getStartPoint(), e = getEndPoint();
  ZaGeVector3d normal;
  // Type 0 draws the segment, 1 and 2 a ray with the end or the start passed first, and 3 a line
  // without ends. Any other type draws nothing but still counts as handled.
  switch (getInfiniteLineType()) {
    case 0:
      // A 2D line leaves its thickness to the traits.
      if (Dim == 3 && zadgLineThicknessNormal(*this->general(), s, e, normal)) zadgPolyline(draw, {s, e}, &normal);
      else zadgPolyline(draw, {s, e});
      return true;
    case 1:
      // Infinite geometry is left out of an extents pass because it has no finite box. This agrees
      // with extentPoints, which gives no points for such lines.
      if (draw->regenType() != kZaGiForExtents) draw->geometry().ray(e, s);
      return true;
    case 2:
      if (draw->regenType() != kZaGiForExtents) draw->geometry().ray(s, e);
      return true;
    case 3:
      if (draw->regenType() != kZaGiForExtents) draw->geometry().xline(e, s);
      return true;
    default:
      return true;
  }
}

template <class Base, class Record, int Dim>
std::uint32_t ZaDgLineBody<Base, Record, Dim>::subSetAttributes(ZaGiDrawableTraits* traits) const {
  std::uint32_t flags = Base::subSetAttributes(traits);
  // The test is for any non-zero type, so the flag is also added for types that subWorldDraw does
  // not draw.
  return getInfiniteLineType() != 0 ? flags | 0x100u : flags;
}

template <class Base, class Record, int Dim>
void ZaDgLineBody<Base, Record, Dim>::extentPoints(std::vector<ZaGePoint3d>& points) const {
  points.clear();
  // For an infinite line the list stays empty, so getGeomExtents returns eInvalidExtents instead
  // of a box around the two defining points.
  if (getInfiniteLineType() == 0) line()->getPoints(points);
}

// The two classes share type number 3 and differ in the key, 0 for 2D and 1 for 3D. The factory
// ties each class to its own record type.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgLine2d, ZaDgCurveElement2d, 3, 0, (&zadgNewObjectWithImpl<ZaDgLine2d, ELine2D>))
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgLine3d, ZaDgCurveElement3d, 3, 1, (&zadgNewObjectWithImpl<ZaDgLine3d, ELine3D>))
ZaDgLine2d::ZaDgLine2d() : ZaDgLineBody(new ELine2D()) {}
ZaDgLine3d::ZaDgLine3d() : ZaDgLineBody(new ELine3D()) {}
// The two classes name each other here, which is what lets convertTo3d and convertTo2d find their
// target class.
ZaRxClass* ZaDgLine2d::class3d() const { return ZaDgLine3d::desc(); }
ZaRxClass* ZaDgLine3d::class2d() const { return ZaDgLine2d::desc(); }

// ----- Multi-vertex elements -----
template <class Base, int Dim>
void ZaDgMultiVertexBody<Base, Dim>::setVertexAt(std::uint32_t i, const ZaGePoint3d& p) {
  this->assertWriteEnabled(true, true);
  vertexRecord()->SetVertex(i, p);
}

template <class Base, int Dim>
ZaResult ZaDgMultiVertexBody<Base, Dim>::addVertex(const ZaGePoint3d& p) {
  // The limit is tested before the element is asked for write access, so a refused vertex leaves
  // the element alone. A count equal to the limit still lets one more vertex in.
  if (getVerticesCount() > kMaxVerticesBeforeAdd) return eTooManyVertices;
  this->assertWriteEnabled(true, true);
  vertexRecord()->AddVertex(p);
  return eOk;
}

template <class Base, int Dim>
ZaResult ZaDgMultiVertexBody<Base, Dim>::insertVertex(std::uint32_t i, const ZaGePoint3d& p) {
  if (getVerticesCount() > kMaxVerticesBeforeAdd) return eTooManyVertices;
  this->assertWriteEnabled(true, true);
  vertexRecord()->InsertVertex(i, p);
  return eOk;
}

template <class Base, int Dim>
void ZaDgMultiVertexBody<Base, Dim>::removeVertexAt(std::uint32_t i) {
  this->assertWriteEnabled(true, true);
  vertexRecord()->RemoveVertexAt(i);
}

template <class Base, int Dim>
void ZaDgMultiVertexBody<Base, Dim>::removeLastVertex() {
  this->assertWriteEnabled(true, true);
  vertexRecord()->RemoveLastVertex();
}

template <class Base, int Dim>
void ZaDgMultiVertexBody<Base, Dim>::removeAllVertices() {
  this->assertWriteEnabled(true, true);
  vertexRecord()->RemoveAllVertices();
}

template <class Base, int Dim>
ZaDgCurveView ZaDgMultiVertexBody<Base, Dim>::curveView() const {
  ZaDgCurveView v;
  v.path = vertexRecord()->getParamVertices();
  v.closed = vertexRecord()->isClosed();
  // With no vertices the view keeps its default kind, so callers must check the kind before they
  // use the path.
  if (v.path.empty()) return v;
  v.kind = ZaDgCurveView::kPath;
  // A closed element may be stored with or without its first point repeated at the end. The point
  // is added only when missing, so A, B, C becomes A, B, C, A and no closing segment of zero
  // length appears.
  if (v.closed && v.path.size() > 1 && !v.path.front().isEqualTo(v.path.back())) v.path.push_back(v.path.front());
  return v;
}

template <class Base, int Dim>
ZaResult ZaDgMultiVertexBody<Base, Dim>::getZaGeCurve(ZaGeCurve3d*& curve) const {
  // Going through the view gives a closed element its closing segment in the polyline too. Fewer
  // than two points make no polyline and leave the pointer untouched; otherwise the caller owns
  // the new curve.
  ZaDgCurveView v = curveView();
  if (v.path.size() < 2) return eDegenerateGeometry;
  curve = new ZaGePolyline3d(zadgArray(v.path));
  return eOk;
}

template <class Base, int Dim>
ZaResult ZaDgMultiVertexBody<Base, Dim>::setFromZaGeCurve(const ZaGeCurve3d& curve) {
  // The type is checked before the old vertices are removed, so a curve of the wrong kind leaves
  // the element as it was.
  if (!curve.isKindOf(ZaGe::kPolyline3d)) return eWrongObjectType;
  const auto& polyline = static_cast<const ZaGePolyline3d&>(curve);
  this->assertWriteEnabled(true, true);
  vertexRecord()->RemoveAllVertices();
  for (int i = 0; i < polyline.numFitPoints(); ++i) vertexRecord()->AddVertex(polyline.fitPointAt(i));
  return eOk;
}

template <class Base, int Dim>
ZaResult ZaDgMultiVertexBody<Base, Dim>::reverseCurve() {
  this->assertWriteEnabled(true, true);
  // The copy is needed because the record is overwritten in place. Without it the second half
  // would read vertices already replaced, and A, B, C would become C, B, C.
  std::vector<ZaGePoint3d> copy = vertexRecord()->vertices();
  for (std::size_t j = 0; j < copy.size(); ++j) vertexRecord()->SetVertex(std::uint32_t(j), copy[copy.size() - 1 - j]);
  return eOk;
}

// Appends one line element for each usable segment to the caller's array and leaves this element
// unchanged.
template <class Base, int Dim>
ZaResult ZaDgMultiVertexBody<Base, Dim>::explode(ZaArray<ZaRxObjectPtr>& lines) const {
  using Line = std::conditional_t<Dim == 2, ZaDgLine2d, ZaDgLine3d>;
  std::vector<ZaGePoint3d> v = vertexRecord()->vertices();
  // The closing segment is added only for more than two vertices; for two it would run back over
  // the only line. A closed triangle stored as three points gives three lines, and so does one
  // stored as four with the first repeated.
  if (vertexRecord()->isClosed() && v.size() > 2 && !v.front().isEqualTo(v.back())) v.push_back(v.front());
  const CDGDispHeader& own = this->general()->getElementHeader();
  // 3D pieces keep the thickness (not its direction); 2D ones leave it.
  const double thickness = Dim == 3 ? this->general()->thickness() : 0.0;
  // Written as i + 1 < size because size is unsigned: size - 1 on an empty list would wrap to a
  // huge number.
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    // A segment touching an out-of-range vertex is dropped and the gap is not bridged. With A, B,
    // bad, C, D the result is the lines AB and CD.
    if (ZaDgCurveFiling::outOfRange(v[i], Dim) || ZaDgCurveFiling::outOfRange(v[i + 1], Dim)) continue;
    ZaSmartPtr<Line> line = Line::createObject();
    CDGDispHeader& h = line->general()->getElementHeader();
    // The whole header is copied so that each piece keeps the properties the source holds there.
    // What does not fit a free-standing line is then reset, and this must follow the copy or it
    // would be overwritten: the type becomes 3, the complex component flag is cleared and the
    // unique ID is zeroed so that pieces do not share the source's.
    h = own;
    h.header().type = 3;
    h.header().flags &= std::uint16_t(~Dgn8::kHdrComplexComponent);
    h.SetElementUniqueID(0);
    line->setStartPoint(v[i]);
    line->setEndPoint(v[i + 1]);
    if (std::fabs(thickness) > kThicknessZero) line->general()->setThickness(thickness);
    lines.append(ZaRxObjectPtr(line.get()));
  }
  return eOk;
}

template <class Base, int Dim>
ZaResult ZaDgMultiVertexBody<Base, Dim>::transformBy(const ZaGeMatrix3d& m) {
  this->assertWriteEnabled(true, true);
  vertexRecord()->transformBy(m);
  return eOk;
}

// Like the other abstract bases, these are registered without a factory, and with 0xFFFF and 0xFF
// in place of a real type number and key.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgMultiVertex2d, ZaDgCurveElement2d, 0xFFFF, 0xFF, nullptr)
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgMultiVertex3d, ZaDgCurveElement3d, 0xFFFF, 0xFF, nullptr)
ZaDgMultiVertex2d::ZaDgMultiVertex2d() : ZaDgMultiVertexBody(new EMultiVertices<2>(0)) {}
ZaDgMultiVertex3d::ZaDgMultiVertex3d() : ZaDgMultiVertexBody(new EMultiVertices<3>(0)) {}

// Line strings.
template <class Base, int Dim>
bool ZaDgLineStringBody<Base, Dim>::subWorldDraw(ZaGiWorldDraw* draw) const {
  // The vertices are split into runs at each out-of-range one, so that no stroke crosses a gap.
  // The list starts with one empty run so that back() is valid from the first vertex on.
  std::vector<std::vector<ZaGePoint3d>> runs(1);
  std::vector<ZaGePoint3d> usable;
  for (const ZaGePoint3d& v : this->vertexRecord()->vertices()) {
    if (ZaDgCurveFiling::outOfRange(v, Dim)) {
      // A new run is opened only when the current one holds something, so several bad vertices in
      // a row make a single break. A, B, bad, bad, C, D, E gives the runs A, B and C, D, E.
      if (!runs.back().empty()) runs.emplace_back();
      continue;
    }
    runs.back().push_back(v);
    // The usable vertices of all runs are gathered as well, so that one normal is found from the
    // whole string and the separate pieces are extruded the same way.
    usable.push_back(v);
  }
  // A 2D line string leaves its thickness to the traits.
  ZaGeVector3d normal;
  const bool thick = Dim == 3 && zadgLineStringThicknessNormal(*this->general(), usable, normal);
  // A run left with a single vertex has no segment to draw and is passed over.
  for (const std::vector<ZaGePoint3d>& run : runs)
    if (run.size() >= 2) zadgPolyline(draw, run, thick ? &normal : nullptr);
  return true;
}

// Shapes.
template <class Base, class Record, int Dim>
bool ZaDgConicPlacementAccess<Base, Record, Dim>::getHoleFlag() const {
  // For ellipses, arcs and shapes a set H bit means a hole. Point strings use the same bit for
  // another purpose, so its meaning depends on the element type.
  return (this->general()->getElementHeader().GetProperties() & Dgn8::kPropHBit) != 0;
}

template <class Base, class Record, int Dim>
void ZaDgConicPlacementAccess<Base, Record, Dim>::setHoleFlag(bool hole) {
  this->assertWriteEnabled(true, true);
  CDGDispHeader& h = this->general()->getElementHeader();
  std::uint16_t props = h.GetProperties();
  h.SetProperties(hole ? std::uint16_t(props | Dgn8::kPropHBit) : std::uint16_t(props & ~Dgn8::kPropHBit));
}

template <class Base, class Record, int Dim>
void ZaDgArcBody<Base, Record, Dim>::setStartAngle(double angle) {
  this->assertWriteEnabled(true, true);
  // The angle is in radians and is stored as given, without being brought into one turn. Beyond a
  // million in size, curveView no longer yields a curve.
  arc()->m_start = angle;
}

template <class Base, class Record, int Dim>
void ZaDgArcBody<Base, Record, Dim>::setSweepAngle(double angle) {
  this->assertWriteEnabled(true, true);
  // The sign gives the direction, negative running backwards from the start angle. A sweep of zero
  // reduces the arc to a point in curveView, and a full turn or more makes it closed.
  arc()->m_sweep = angle;
}

template <class Base, int Dim>
bool ZaDgShapeBody<Base, Dim>::getHoleFlag() const {
  return (this->general()->getElementHeader().GetProperties() & Dgn8::kPropHBit) != 0;
}

template <class Base, int Dim>
void ZaDgShapeBody<Base, Dim>::setHoleFlag(bool hole) {
  this->assertWriteEnabled(true, true);
  CDGDispHeader& h = this->general()->getElementHeader();
  std::uint16_t props = h.GetProperties();
  h.SetProperties(hole ? std::uint16_t(props | Dgn8::kPropHBit) : std::uint16_t(props & ~Dgn8::kPropHBit));
}

template <class Base, int Dim>
bool ZaDgShapeBody<Base, Dim>::subWorldDraw(ZaGiWorldDraw* draw) const {
  ZaGiSubEntityTraits& traits = draw->subEntityTraits();
  ZaGiRegenType regen = draw->regenType();
  // The ellipse's subWorldDraw decides on filling by the same test, so a change here most likely
  // belongs there too.
  bool filled = (traits.drawFlags() & 0x8000) != 0 || regen == kZaGiHideOrShadeCommand || regen == 4;
  std::vector<ZaGePoint3d> points;
  this->vertexRecord()->getPoints(points, false);
  // The fill type belongs to the shared traits, so it is remembered and put back after drawing.
  // Otherwise whatever is drawn next would be filled as well.
  ZaGiFillType previous = traits.fillType();
  if (filled) traits.setFillType(kZaGiFillAlways);
  const ZaGePoint3d* data = points.empty() ? nullptr : points.data();
  // An unfilled 3D shape in standard display is drawn as a polyline because that call takes a
  // normal. A 2D shape, a filled one or one in another display mode goes out as a polygon.
  if (Dim == 3 && !filled && regen == kZaGiStandardDisplay) {
    // The +z direction is what remains if getNormal does not set a normal.
    ZaGeVector3d normal(0, 0, 1);
    this->vertexRecord()->getNormal(normal);
    draw->geometry().polyline(std::int32_t(points.size()), data, &normal, -1);
  } else {
    draw->geometry().polygon(std::int32_t(points.size()), data);
  }
  if (filled) traits.setFillType(previous);
  return true;
}

// Curves.
template <class Base, int Dim>
ZaDgCurveView ZaDgCurveBody<Base, Dim>::curveView() const {
  ZaDgCurveView v;
  if (const ZaGeNurbCurve3d* curve = curveRecord()->getGeCurvePtr()) {
    v.kind = ZaDgCurveView::kGeCurve;
    // The view owns its curve, so it receives a copy and the record keeps its own. When the record
    // has neither a curve nor a single point, the view keeps its default kind.
    v.curve.reset(new ZaGeNurbCurve3d(*curve));
  } else if (curveRecord()->getSinglePoint(v.point)) {
    v.kind = ZaDgCurveView::kPoint;
  }
  return v;
}

// The result is a copy that the caller owns. Without a curve in the record the pointer is left
// untouched and the geometry counts as degenerate.
template <class Base, int Dim>
ZaResult ZaDgCurveBody<Base, Dim>::getZaGeCurve(ZaGeCurve3d*& curve) const {
  const ZaGeNurbCurve3d* nurb = curveRecord()->getGeCurvePtr();
  if (!nurb) return eDegenerateGeometry;
  curve = new ZaGeNurbCurve3d(*nurb);
  return eOk;
}

template <class Base, int Dim>
bool ZaDgCurveBody<Base, Dim>::getGeNurbCurve(ZaGeNurbCurve3d& curve) const {
  const ZaGeNurbCurve3d* nurb = curveRecord()->getGeCurvePtr();
  if (!nurb) return false;
  curve = *nurb;
  return true;
}

template <class Base, int Dim>
ZaResult ZaDgCurveBody<Base, Dim>::setFromZaGeCurve(const ZaGeCurve3d& curve) {
  if (!curve.isKindOf(ZaGe::kNurbCurve3d)) return eWrongObjectType;
  const auto& nurb = static_cast<const ZaGeNurbCurve3d&>(curve);
  // The curve is rebuilt from fit points, so one that carries only control points is refused. Two
  // points are also the least that the end chords below need, and refusing here leaves the record
  // unchanged.
  if (nurb.numFitPoints() < 2) return eDegenerateGeometry;
  // The fit points become the passed points; the two vertices at each end
  // continue the end chords so the end tangents follow the chords.
  std::vector<ZaGePoint3d> fit;
  for (int i = 0; i < nurb.numFitPoints(); ++i) {
    ZaGePoint3d p;
    nurb.getFitPointAt(i, p);
    fit.push_back(p);
  }
  // Fit points (0, 0), (10, 0), (10, 5) give the end chords (10, 0) and (0, 5). The vertices
  // stored are (-20, 0), (-10, 0), the three fit points, (10, 10) and (10, 15), seven in all.
  ZaGeVector3d first = fit[1] - fit[0], last = fit.back() - fit[fit.size() - 2];
  this->assertWriteEnabled(true, true);
  ECurveT<Dim>* record = curveRecord();
  record->RemoveAllVertices();
  record->AddVertex(fit[0] - first * 2.0);
  record->AddVertex(fit[0] - first);
  for (const ZaGePoint3d& p : fit) record->AddVertex(p);
  record->AddVertex(fit.back() + last);
  record->AddVertex(fit.back() + last * 2.0);
  return eOk;
}

template <class Base, int Dim>
bool ZaDgCurveBody<Base, Dim>::subWorldDraw(ZaGiWorldDraw* draw) const {
  if (const ZaGeNurbCurve3d* curve = curveRecord()->getGeCurvePtr()) {
    draw->geometry().nurbs(*curve);
    return true;
  }
  std::vector<ZaGePoint3d> points;
  // Without a curve in the record, whatever points it can still give are drawn as a polyline. When
  // it gives none, nothing is drawn and the element still counts as handled.
  if (curveRecord()->getCurvePoints(points, 1e-10)) zadgPolyline(draw, points);
  return true;
}

template <class Base, int Dim>
void ZaDgCurveBody<Base, Dim>::extentPoints(std::vector<ZaGePoint3d>& points) const {
  points.clear();
  ZaDgCurveView v = curveView();
  if (v.kind == ZaDgCurveView::kGeCurve) {
    ZaGeInterval range;
    v.curve->getInterval(range);
    ZaGeExtents3d box = v.curve->getGeomExtents(range);
    // Two opposite corners are enough, since the caller takes only the minimum and maximum of the
    // points.
    points = {box.minPoint(), box.maxPoint()};
  }
  if (v.kind == ZaDgCurveView::kPoint) points.push_back(v.point);
}

// Point strings.
template <class Base, int Dim>
bool ZaDgPointStringBody<Base, Dim>::getContinuousFlag() const {
  // The sense is inverted: a clear H bit means the points are joined and a set one means they
  // stand alone. setContinuousFlag must keep the same inversion.
  return (this->general()->getElementHeader().GetProperties() & Dgn8::kPropHBit) == 0;
}

// Adds a point together with its rotation, under the same vertex limit as the plain addVertex of
// the multi-vertex body.
template <class Base, int Dim>
ZaResult ZaDgPointStringBody<Base, Dim>::addVertex(const ZaGePoint3d& p, const Rotation& rotation) {
  if (this->getVerticesCount() > Base::kMaxVerticesBeforeAdd) return eTooManyVertices;
  this->assertWriteEnabled(true, true);
  pointRecord()->AddVertex(zadgFlat(p, Dim), rotation);
  return eOk;
}

template <class Base, int Dim>
void ZaDgPointStringBody<Base, Dim>::setRotationAt(std::uint32_t i, const Rotation& rotation) {
  this->assertWriteEnabled(true, true);
  pointRecord()->SetRotation(i, rotation);
}

template <class Base, int Dim>
void ZaDgPointStringBody<Base, Dim>::setContinuousFlag(bool continuous) {
  this->assertWriteEnabled(true, true);
  CDGDispHeader& h = this->general()->getElementHeader();
  std::uint16_t props = h.GetProperties();
  h.SetProperties(continuous ? std::uint16_t(props & ~Dgn8::kPropHBit) : std::uint16_t(props | Dgn8::kPropHBit));
}

template <class Base, int Dim>
bool ZaDgPointStringBody<Base, Dim>::subWorldDraw(ZaGiWorldDraw* draw) const {
  const std::vector<ZaGePoint3d>& vertices = pointRecord()->vertices();
  if (getContinuousFlag()) {
    zadgPolyline(draw, vertices);
    return true;
  }
  // Points that stand alone are drawn as circles of radius zero, one for each vertex. At that
  // radius the normal has no effect on the shape.
  for (const ZaGePoint3d& v : vertices) draw->geometry().circle(v, 0.0, ZaGeVector3d(1, 0, 0));
  return true;
}

// Generates the class record with its factory, a default constructor that makes a fresh record,
// and the link to the class of the other dimension. Other is the name of the method to define,
// class3d for a 2D class and class2d for a 3D one. The link asks for desc() when it is called, so
// the two classes of a pair can refer to each other whichever is registered first.
#define ZA_DG_DEFINE_VERTEX_CLASS(ClassName, Parent, Type, Key, Record, Other, OtherClass)              \
  ZA_DG_DEFINE_ELEMENT_MEMBERS(ClassName, Parent, Type, Key, (&zadgNewObjectWithImpl<ClassName, Record>)) \
  ClassName::ClassName() : ClassName(new Record()) {}                                                 \
  ZaRxClass* ClassName::Other() const { return OtherClass::desc(); }

ZA_DG_DEFINE_VERTEX_CLASS(ZaDgLineString2d, ZaDgMultiVertex2d, 4, 0, ELineString2D, class3d, ZaDgLineString3d)
ZA_DG_DEFINE_VERTEX_CLASS(ZaDgLineString3d, ZaDgMultiVertex3d, 4, 1, ELineString3D, class2d, ZaDgLineString2d)
ZA_DG_DEFINE_VERTEX_CLASS(ZaDgShape2d, ZaDgMultiVertex2d, 6, 0, EShape2D, class3d, ZaDgShape3d)
ZA_DG_DEFINE_VERTEX_CLASS(ZaDgShape3d, ZaDgMultiVertex3d, 6, 1, EShape3D, class2d, ZaDgShape2d)
ZA_DG_DEFINE_VERTEX_CLASS(ZaDgCurve2d, ZaDgMultiVertex2d, 11, 0, ECurve2D, class3d, ZaDgCurve3d)
ZA_DG_DEFINE_VERTEX_CLASS(ZaDgCurve3d, ZaDgMultiVertex3d, 11, 1, ECurve3D, class2d, ZaDgCurve2d)
ZA_DG_DEFINE_VERTEX_CLASS(ZaDgConic2d, ZaDgMultiVertex2d, 13, 0, EConic2D, class3d, ZaDgConic3d)
ZA_DG_DEFINE_VERTEX_CLASS(ZaDgConic3d, ZaDgMultiVertex3d, 13, 1, EConic3D, class2d, ZaDgConic2d)
ZA_DG_DEFINE_VERTEX_CLASS(ZaDgPointString2d, ZaDgMultiVertex2d, 22, 0, EPointString2D, class3d, ZaDgPointString3d)
ZA_DG_DEFINE_VERTEX_CLASS(ZaDgPointString3d, ZaDgMultiVertex3d, 22, 1, EPointString3D, class2d, ZaDgPointString2d)

// ----- Ellipses and arcs -----
namespace {
/// The point tolerance, but for an ellipse whose axes differ by more than a
/// factor of a million (no drawing's) a part in 1e13 of its size, so that
/// measuring it stays as cheap as measuring any other.
template <int Dim>
double zadgConicLengthTol(const ZaDgConicPlacement<Dim>& c) {
  double a = std::fabs(c.primary), b = std::fabs(c.secondary);
  // The ratio is tested by multiplication, so an axis of zero causes no division by zero. Axes of
  // 1e9 and 100 differ by a factor of 1e7 and get a tolerance of about 1e-4, while 50 and 20 keep
  // 1e-10.
  if (std::max(a, b) <= 1e6 * std::min(a, b)) return 1e-10;
  return std::max(1e-10, 1e-13 * (a + b));
}
}  // namespace
template <class Base, class Record, int Dim>
ZaDgCurveView ZaDgEllipseBody<Base, Record, Dim>::curveView() const {
  ZaDgCurveView v;
  const ZaDgConicPlacement<Dim>& c = ellipse()->m_placement;
  v.closed = true;
  // A placement out of range yields a view that is marked closed but keeps its default kind, so
  // extentPoints finds nothing to measure in it.
  if (!c.inRange()) return v;
  if (!c.hasAxes()) {
    // Zero axes: the element is its centre.
    v.kind = ZaDgCurveView::kPoint;
    v.point = c.origin;
    return v;
  }
  v.kind = ZaDgCurveView::kGeCurve;
  v.curve.reset(new ZaGeEllipArc3d(ellipse()->getEllipArc()));
  v.lengthTol = zadgConicLengthTol(c);
  return v;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgEllipseBody<Base, Record, Dim>::getZaGeCurve(ZaGeCurve3d*& curve) const {
  // An ellipse without axes is only a point and cannot become a curve, although curveView still
  // reports its centre. On success the caller owns the new curve.
  if (!ellipse()->m_placement.hasAxes()) return eDegenerateGeometry;
  curve = new ZaGeEllipArc3d(ellipse()->getEllipArc());
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgEllipseBody<Base, Record, Dim>::setFromZaGeCurve(const ZaGeCurve3d& curve) {
  if (!curve.isKindOf(ZaGe::kEllipArc3d)) return eWrongObjectType;
  const auto& e = static_cast<const ZaGeEllipArc3d&>(curve);
  this->assertWriteEnabled(true, true);
  // Only the centre, radii and directions are taken. The start and end angles are not read, so a
  // partial elliptical arc becomes the full ellipse.
  ZaDgConicPlacement<Dim>& c = ellipse()->m_placement;
  c.origin = zadgFlat(e.center(), Dim);
  c.primary = e.majorRadius();
  c.secondary = e.minorRadius();
  c.setDirections(e.majorAxis(), e.normal());
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgEllipseBody<Base, Record, Dim>::transformBy(const ZaGeMatrix3d& m) {
  this->assertWriteEnabled(true, true);
  ellipse()->transformBy(m);
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgArcBody<Base, Record, Dim>::transformBy(const ZaGeMatrix3d& m) {
  this->assertWriteEnabled(true, true);
  arc()->transformBy(m);
  return eOk;
}

template <class Base, class Record, int Dim>
bool ZaDgEllipseBody<Base, Record, Dim>::subWorldDraw(ZaGiWorldDraw* draw) const {
  ZaGiSubEntityTraits& traits = draw->subEntityTraits();
  ZaGiRegenType regen = draw->regenType();
  bool filled = (traits.drawFlags() & 0x8000) != 0 || regen == kZaGiHideOrShadeCommand || regen == 4;
  traits.setDrawFlags(traits.drawFlags() | 0x400000);
  // An ellipse reduced to its centre draws nothing, though its extents still contain that centre.
  if (!ellipse()->m_placement.hasAxes()) return true;
  // The exact curve serves for outlines and for measuring extents. Only a filled ellipse outside
  // an extents pass is turned into a polygon.
  if (regen == kZaGiForExtents || !filled) {
    draw->geometry().ellipArc(ellipse()->getEllipArc());
    return true;
  }
  ZaGiFillType previous = traits.fillType();
  traits.setFillType(kZaGiFillAlways);
  std::vector<ZaGePoint3d> points;
  const ZaDgConicPlacement<Dim>& c = ellipse()->m_placement;
  // The value passed is a thousandth of the longer axis, so it grows with the ellipse: axes of 50
  // and 20 give 0.05. Absolute values are used because the stored axes may be negative.
  ellipse()->getPoints(points, 1e-3 * std::max(std::fabs(c.primary), std::fabs(c.secondary)));
  draw->geometry().polygon(std::int32_t(points.size()), points.empty() ? nullptr : points.data());
  traits.setFillType(previous);
  return true;
}

// The limits on the angles are written as negated comparisons so that a NaN, for which every
// comparison is false, is refused as well. A refused arc leaves the view's kind at its default,
// which subWorldDraw and extentPoints take as nothing to show.
template <class Base, class Record, int Dim>
ZaDgCurveView ZaDgArcBody<Base, Record, Dim>::curveView() const {
  ZaDgCurveView v;
  const Record* r = arc();
  // Angles beyond a million radians are no angles of a drawing.
  if (!r->m_placement.inRange() || !(std::fabs(r->m_start) <= 1e6) || !(std::fabs(r->m_sweep) <= 1e6)) return v;
  if (!r->m_placement.hasAxes() || r->m_sweep == 0.0) {
    v.kind = ZaDgCurveView::kPoint;
    v.point = r->m_placement.origin;
    // With axes but no sweep the arc is the single point at its start angle; without axes it is
    // the centre. The stored angle is first converted to the parameter the geometry curve uses.
    if (r->m_placement.hasAxes()) v.point = r->getEllipArc().evalPoint(r->paramToGe(r->m_start));
    return v;
  }
  v.kind = ZaDgCurveView::kGeCurve;
  v.curve.reset(new ZaGeEllipArc3d(r->getEllipArc()));
  v.lengthTol = zadgConicLengthTol(r->m_placement);
  // The sign and the size of the sweep are judged separately, so a sweep of minus one full turn is
  // both reversed and closed.
  v.reversed = r->m_sweep < 0;
  v.pivot = kPi;
  v.closed = std::fabs(r->m_sweep) >= 2 * kPi;
  return v;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgArcBody<Base, Record, Dim>::reverseCurve() {
  this->assertWriteEnabled(true, true);
  // The start moves to the old end, so it must be updated while the sweep still has its old sign.
  // A start of 1 with a sweep of 2 becomes a start of 3 with a sweep of -2, which ends at 1.
  arc()->m_start += arc()->m_sweep;
  arc()->m_sweep = -arc()->m_sweep;
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgArcBody<Base, Record, Dim>::getZaGeCurve(ZaGeCurve3d*& curve) const {
  // The same limits on the angles as in curveView apply, again refusing NaN. The pointer is then
  // left untouched; otherwise the caller owns the new arc.
  if (!arc()->m_placement.hasAxes() || !(std::fabs(arc()->m_start) <= 1e6) || !(std::fabs(arc()->m_sweep) <= 1e6))
    return eDegenerateGeometry;
  curve = new ZaGeEllipArc3d(arc()->getEllipArc());
  return eOk;
}

template <class Base, class Record, int Dim>
ZaResult ZaDgArcBody<Base, Record, Dim>::setFromZaGeCurve(const ZaGeCurve3d& curve) {
  if (!curve.isKindOf(ZaGe::kEllipArc3d)) return eWrongObjectType;
  const auto& e = static_cast<const ZaGeEllipArc3d&>(curve);
  this->assertWriteEnabled(true, true);
  Record* r = arc();
  r->m_placement.origin = zadgFlat(e.center(), Dim);
  r->m_placement.primary = e.majorRadius();
  r->m_placement.secondary = e.minorRadius();
  r->m_start = e.startAng();
  // The record holds a start and a sweep where the geometry curve holds two end angles, so a curve
  // from 0.5 to 1.5 is stored as start 0.5 and sweep 1.
  r->m_sweep = e.endAng() - e.startAng();
  ZaGeVector3d normal = e.normal();
  // A 2D arc is always seen from +z, so a downward normal is turned up. That flips the minor axis,
  // and both angles must change sign to keep the same points: start 0.5 and sweep 1 become -0.5
  // and -1. A 3D arc keeps its normal and angles as they are.
  if (Dim == 2 && normal.z < 0) {
    // Seen from +z the arc runs clockwise.
    r->m_placement.setDirections(e.majorAxis(), -normal);
    r->m_start = -r->m_start;
    r->m_sweep = -r->m_sweep;
    return eOk;
  }
  r->m_placement.setDirections(e.majorAxis(), normal);
  return eOk;
}

template <class Base, class Record, int Dim>
bool ZaDgArcBody<Base, Record, Dim>::subWorldDraw(ZaGiWorldDraw* draw) const {
  // The view serves as the validity test here: arcs out of range, without axes or without sweep
  // have no curve and draw nothing, yet count as handled.
  if (curveView().kind != ZaDgCurveView::kGeCurve) return true;
  const ZaGeEllipArc3d a = arc()->getEllipArc();
  const CDGElementGeneral& record = *this->general();
  // A 2D arc leaves its thickness to the traits.
  if (Dim == 2 || std::fabs(record.thickness()) <= kThicknessZero) {
    draw->geometry().ellipArc(a);
    return true;
  }
  // A thick arc is extruded along an upward normal or its own direction.
  ZaGeVector3d normal = a.normal();
  if (normal.z < -1e-10) normal = -normal;
  const ZaGeVector3d direction = record.getThicknessDirection();
  // A stored thickness direction replaces the computed normal, even when it points downwards.
  if (!direction.isZeroLength()) normal = direction;
  if (a.isCircular()) {
    // Turned against the arc's own normal, it is drawn from its end point.
    const ZaGePoint3d from = normal.angleTo(a.normal()) > kPi / 2 ? a.endPoint() : a.startPoint();
    // The sweep keeps its value and is measured about the chosen normal, which is why the starting
    // point has to change with it. A quarter arc from (1, 0) to (0, 1) about +z, drawn about -z,
    // starts at (0, 1) and covers the same points back to (1, 0).
    draw->geometry().circularArc(a.center(), a.majorRadius(), normal, from - a.center(), a.endAng() - a.startAng());
    return true;
  }
  // A thick elliptical arc is drawn as a polyline because that call accepts a normal and the
  // ellipArc call above does not. The spacing of the samples follows the deviation the drawing
  // context asks for at the arc's centre.
  ZaGePoint3dArray points;
  a.getSamplePoints(a.startAng(), a.endAng(), Dgn8::getDeviation(draw, kZaGiMaxDevForCurve, a.center()), points,
                    nullptr);
  if (points.length() < 2) return true;
  ZaGiSubEntityTraits& traits = draw->subEntityTraits();
  traits.setDrawFlags(traits.drawFlags() | 0x400000);
  draw->geometry().polyline(std::int32_t(points.length()), points.asArrayPtr(), &normal, -1);
  return true;
}

namespace {
/// The corners of a geometry curve's box.
void zadgCurveBox(const ZaGeCurve3d& curve, std::vector<ZaGePoint3d>& points) {
  // The curve's own parameter interval is measured, so the box of an arc covers the swept part and
  // not the whole ellipse.
  ZaGeInterval range;
  curve.getInterval(range);
  ZaGeExtents3d box = curve.getGeomExtents(range);
  points = {box.minPoint(), box.maxPoint()};
}
}  // namespace

template <class Base, class Record, int Dim>
void ZaDgEllipseBody<Base, Record, Dim>::extentPoints(std::vector<ZaGePoint3d>& points) const {
  // An ellipse out of range gives no points and so has no valid extents, while one without axes
  // gives a box of no size at its centre.
  ZaDgCurveView v = curveView();
  points.clear();
  if (v.kind == ZaDgCurveView::kGeCurve) zadgCurveBox(*v.curve, points);
  if (v.kind == ZaDgCurveView::kPoint) points.push_back(v.point);
}

template <class Base, class Record, int Dim>
void ZaDgArcBody<Base, Record, Dim>::extentPoints(std::vector<ZaGePoint3d>& points) const {
  // An arc without sweep contributes its start point and one without axes its centre. Arcs that
  // curveView refuses contribute nothing.
  ZaDgCurveView v = curveView();
  points.clear();
  if (v.kind == ZaDgCurveView::kGeCurve) zadgCurveBox(*v.curve, points);
  if (v.kind == ZaDgCurveView::kPoint) points.push_back(v.point);
}

// Expands to the same members as ZA_DG_DEFINE_VERTEX_CLASS, so a change to one of the two macros
// most likely applies to the other.
#define ZA_DG_DEFINE_CONIC_CLASS(ClassName, Parent, Type, Key, Record, Other, OtherClass)               \
  ZA_DG_DEFINE_ELEMENT_MEMBERS(ClassName, Parent, Type, Key, (&zadgNewObjectWithImpl<ClassName, Record>)) \
  ClassName::ClassName() : ClassName(new Record()) {}                                                 \
  ZaRxClass* ClassName::Other() const { return OtherClass::desc(); }

ZA_DG_DEFINE_CONIC_CLASS(ZaDgEllipse2d, ZaDgCurveElement2d, 15, 0, EEllipse2D, class3d, ZaDgEllipse3d)
ZA_DG_DEFINE_CONIC_CLASS(ZaDgEllipse3d, ZaDgCurveElement3d, 15, 1, EEllipse3D, class2d, ZaDgEllipse2d)
ZA_DG_DEFINE_CONIC_CLASS(ZaDgArc2d, ZaDgCurveElement2d, 16, 0, EArc2D, class3d, ZaDgArc3d)
ZA_DG_DEFINE_CONIC_CLASS(ZaDgArc3d, ZaDgCurveElement3d, 16, 1, EArc3D, class2d, ZaDgArc2d)

template class ZaDgLineBody<ZaDgCurveElement2d, ELine2D, 2>;
// The member definitions of these bodies are in this source file, so other sources can link only
// to the combinations instantiated here. These lines must stay below the definitions, and a new
// body or record type needs lines of its own.
template class ZaDgLineBody<ZaDgCurveElement3d, ELine3D, 3>;
template class ZaDgMultiVertexBody<ZaDgCurveElement2d, 2>;
template class ZaDgMultiVertexBody<ZaDgCurveElement3d, 3>;
template class ZaDgLineStringBody<ZaDgMultiVertex2d, 2>;
template class ZaDgLineStringBody<ZaDgMultiVertex3d, 3>;
template class ZaDgShapeBody<ZaDgMultiVertex2d, 2>;
template class ZaDgShapeBody<ZaDgMultiVertex3d, 3>;
template class ZaDgCurveBody<ZaDgMultiVertex2d, 2>;
template class ZaDgCurveBody<ZaDgMultiVertex3d, 3>;
template class ZaDgConicBody<ZaDgMultiVertex2d, 2>;
template class ZaDgConicBody<ZaDgMultiVertex3d, 3>;
template class ZaDgPointStringBody<ZaDgMultiVertex2d, 2>;
template class ZaDgPointStringBody<ZaDgMultiVertex3d, 3>;
// Instantiating a class template does not instantiate the members of its base classes, so this
// layer, with its hole flag methods, is listed for each record type by itself.
template class ZaDgConicPlacementAccess<ZaDgCurveElement2d, EEllipse2D, 2>;
template class ZaDgConicPlacementAccess<ZaDgCurveElement3d, EEllipse3D, 3>;
template class ZaDgConicPlacementAccess<ZaDgCurveElement2d, EArc2D, 2>;
template class ZaDgConicPlacementAccess<ZaDgCurveElement3d, EArc3D, 3>;
template class ZaDgEllipseBody<ZaDgCurveElement2d, EEllipse2D, 2>;
template class ZaDgEllipseBody<ZaDgCurveElement3d, EEllipse3D, 3>;
template class ZaDgArcBody<ZaDgCurveElement2d, EArc2D, 2>;
template class ZaDgArcBody<ZaDgCurveElement3d, EArc3D, 3>;

// ----- Registration -----
void zadgInitCurveClassesBeforeHeader() {
  // The abstract bases come first because the element classes registered by the functions below
  // name them as parents, and the multi-vertex classes in turn derive from the two curve element
  // classes.
  ZaDgCurveElement2d::rxInit();
  ZaDgCurveElement3d::rxInit();
  ZaDgMultiVertex2d::rxInit();
  ZaDgMultiVertex3d::rxInit();
}

// Needs the bases from zadgInitCurveClassesBeforeHeader: lines hang from the curve element
// classes, line strings from the multi-vertex ones.
void zadgInitLinearClassesBeforeHeader() {
  ZaDgLine2d::rxInit();
  ZaDgLine3d::rxInit();
  ZaDgLineString2d::rxInit();
  ZaDgLineString3d::rxInit();
}

void zadgInitShapeClassesBeforeHeader() {
  ZaDgShape2d::rxInit();
  ZaDgShape3d::rxInit();
}

// These classes also rest on the bases registered earlier. Curves and conics derive from the
// multi-vertex classes, ellipses and arcs directly from the curve element classes.
void zadgInitCurveClassesAfterHeader() {
  ZaDgCurve2d::rxInit();
  ZaDgCurve3d::rxInit();
  ZaDgComplexCurve::rxInit();
  ZaDgComplexString::rxInit();
  ZaDgConic2d::rxInit();
  ZaDgConic3d::rxInit();
  ZaDgComplexShape::rxInit();
  ZaDgEllipse2d::rxInit();
  ZaDgEllipse3d::rxInit();
  ZaDgArc2d::rxInit();
  ZaDgArc3d::rxInit();
}

void zadgInitPointStringClassesAfterHeader() {
  ZaDgPointString2d::rxInit();
  ZaDgPointString3d::rxInit();
}

// Each uninit function undoes its init counterpart in exactly the opposite order. One added to the
// init list needs its mirror entry here as well.
void zadgUninitPointStringClassesAfterHeader() {
  ZaDgPointString3d::rxUninit();
  ZaDgPointString2d::rxUninit();
}

void zadgUninitCurveClassesAfterHeader() {
  ZaDgArc3d::rxUninit();
  ZaDgArc2d::rxUninit();
  ZaDgEllipse3d::rxUninit();
  ZaDgEllipse2d::rxUninit();
  ZaDgComplexShape::rxUninit();
  ZaDgConic3d::rxUninit();
  ZaDgConic2d::rxUninit();
  ZaDgComplexString::rxUninit();
  ZaDgComplexCurve::rxUninit();
  ZaDgCurve3d::rxUninit();
  ZaDgCurve2d::rxUninit();
}

void zadgUninitShapeClassesBeforeHeader() {
  ZaDgShape3d::rxUninit();
  ZaDgShape2d::rxUninit();
}

void zadgUninitLinearClassesBeforeHeader() {
  ZaDgLineString3d::rxUninit();
  ZaDgLineString2d::rxUninit();
  ZaDgLine3d::rxUninit();
  ZaDgLine2d::rxUninit();
}

// This must run after the other uninit functions, since the bases removed here are the parents of
// the classes those take out. The multi-vertex classes go before the curve element classes they
// derive from.
void zadgUninitCurveClassesBeforeHeader() {
  ZaDgMultiVertex3d::rxUninit();
  ZaDgMultiVertex2d::rxUninit();
  ZaDgCurveElement3d::rxUninit();
  ZaDgCurveElement2d::rxUninit();
}
