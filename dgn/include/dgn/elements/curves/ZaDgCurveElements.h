// The DGN line and curve elements: lines, line strings, shapes, curves,
// point strings, ellipses, arcs, complex strings and complex shapes, in
// their 2D and 3D classes, with the curve interface they share, their
// drawing and their conversion to and from geometry-library curves.
//
// The curve interface works in 3D points for both forms: a 2D element
// answers with z = 0 and drops z of the points it is given.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/elements/curves/ZaDgCurveRecords.h"
#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/polylines/ZaGeCompositeCurve3d.h"

class ZaGePlane;
class ZaDgBSplineCurve2d;
class ZaDgBSplineCurve3d;

/// What the curve queries of an element work on: a polyline whose
/// parameter is the distance along it, a geometry curve with the element's
/// parameter (arcs map theirs), a single point, or nothing.
struct ZaDgCurveView {
  enum Kind { kNone, kPath, kGeCurve, kPoint };
  Kind kind = kNone;
  std::vector<ZaGePoint3d> path;
  std::unique_ptr<ZaGeCurve3d> curve;
  /// The element parameter t of a geometry parameter u is pivot − u when
  /// reversed, else u.
  bool reversed = false;
  double pivot = 0.0;
  ZaGePoint3d point;
  bool closed = false;
  /// The tolerance lengths along the geometry curve are measured with.
  double lengthTol = 1e-10;
};

/// Elements that move with a transformation (cells move their members).
class ZaDgTransformable {
 public:
  virtual ~ZaDgTransformable() = default;
  /// Needs write access; eNotApplicable for what cannot move.
  virtual ZaResult transformBy(const ZaGeMatrix3d& m) = 0;
};

/// Moves any element: a transformable one, or eNotApplicable.
ZaResult zadgTransformElement(ZaDgElement* element, const ZaGeMatrix3d& m);

/// The curve questions every line and curve element answers.
class ZaDgCurveQueries {
 public:
  virtual ~ZaDgCurveQueries() = default;
  virtual bool isClosed() const = 0;
  virtual bool isPeriodic() const { return isClosed(); }
  virtual ZaResult getStartParam(double& param) const = 0;
  virtual ZaResult getEndParam(double& param) const = 0;
  virtual ZaResult getStartPoint(ZaGePoint3d& point) const;
  virtual ZaResult getEndPoint(ZaGePoint3d& point) const;
  virtual ZaResult getPointAtParam(double param, ZaGePoint3d& point) const = 0;
  /// The parameter of the closest point of the curve.
  virtual ZaResult getParamAtPoint(const ZaGePoint3d& point, double& param) const = 0;
  virtual ZaResult getDistAtParam(double param, double& dist) const = 0;
  virtual ZaResult getParamAtDist(double dist, double& param) const = 0;
  /// The length up to a point: its parameter (left in `dist` when the
  /// length fails), then the length there.
  virtual ZaResult getDistAtPoint(const ZaGePoint3d& point, double& dist) const;
  /// The point at a length: the parameter there, then its point.
  virtual ZaResult getPointAtDist(double dist, ZaGePoint3d& point) const;
  /// The derivatives at a point: its parameter, then the derivative there.
  virtual ZaResult getFirstDeriv(const ZaGePoint3d& point, ZaGeVector3d& deriv) const;
  virtual ZaResult getSecondDeriv(const ZaGePoint3d& point, ZaGeVector3d& deriv) const;
  /// The derivatives by the parameter; a polyline's first derivative is the
  /// chord of its segment, its second zero.
  virtual ZaResult getFirstDeriv(double param, ZaGeVector3d& deriv) const = 0;
  virtual ZaResult getSecondDeriv(double param, ZaGeVector3d& deriv) const = 0;
  /// The area enclosed by the curve (an open curve closed by its chord).
  virtual ZaResult getArea(double& area) const = 0;
  /// Runs the curve the other way (needs write access); eNotApplicable for
  /// a kind that does not.
  virtual ZaResult reverseCurve() { return eNotApplicable; }
  /// A new geometry-library curve of the element; the caller owns it.
  virtual ZaResult getZaGeCurve(ZaGeCurve3d*& curve) const = 0;
  /// Takes the geometry of a curve of a kind the element can hold;
  /// eWrongObjectType for another kind. Needs write access.
  virtual ZaResult setFromZaGeCurve(const ZaGeCurve3d& curve) = 0;
};

/// The curve questions answered from the element's curve view. On a
/// polyline the parameter is the distance along it: a parameter before the
/// start or past the end extends the first or last segment (a closed one
/// wraps it), and only a point on a segment has a parameter (eInvalidInput
/// and 0 otherwise). On a geometry curve a point's parameter is that of
/// its closest point.
class ZaDgViewCurveQueries : public ZaDgCurveQueries {
 public:
  using ZaDgCurveQueries::getFirstDeriv;
  using ZaDgCurveQueries::getSecondDeriv;
  bool isClosed() const override { return curveView().closed; }
  ZaResult getStartParam(double& param) const override;
  ZaResult getEndParam(double& param) const override;
  ZaResult getPointAtParam(double param, ZaGePoint3d& point) const override;
  ZaResult getParamAtPoint(const ZaGePoint3d& point, double& param) const override;
  ZaResult getDistAtParam(double param, double& dist) const override;
  ZaResult getParamAtDist(double dist, double& param) const override;
  ZaResult getFirstDeriv(double param, ZaGeVector3d& deriv) const override;
  ZaResult getSecondDeriv(double param, ZaGeVector3d& deriv) const override;
  ZaResult getArea(double& area) const override;
  virtual ZaDgCurveView curveView() const = 0;
};

/// The attribute pass of the line and curve elements: the element's
/// symbology (under the overrides of a shared cell being drawn) and the
/// fill flag 0x8000 when the element has a fill colour.
std::uint32_t zadgSetCurveAttributes(const CDGElementGeneral& record, ZaGiDrawableTraits* traits);
/// The normal a 3D line of a thickness draws with: its thickness direction
/// when that has a length, else the direction from `start` to `end` (made
/// upward) turned a quarter turn about its cross product with the z axis
/// (the x axis for a vertical line). False, `normal` untouched, for a
/// thickness within 1e-10 of 0.
bool zadgLineThicknessNormal(const CDGElementGeneral& record, const ZaGePoint3d& start, const ZaGePoint3d& end,
                             ZaGeVector3d& normal);
/// The same for a 3D line string: the thickness direction, else the plane
/// normal of its usable vertices.
bool zadgLineStringThicknessNormal(const CDGElementGeneral& record, const std::vector<ZaGePoint3d>& points,
                                   ZaGeVector3d& normal);
/// The fill colour linkage's colour index; false without one.
bool zadgGetFillColor(const ZaDgElementImpl& record, std::uint32_t& color);
/// The element written through the filer that changes its dimension and
/// read back into a new element of `target`, with its XAttributes.
ZaDgElementPtr zadgConvertDimension(const ZaDgElement* source, ZaRxClass* target, ZaDg::FilerType filer);
/// Copies the record of an element of the same class into `target`
/// through the copy filer: a null source throws eNullObjectPointer, one
/// that is no element ZaError_NotThatKindOfClass, one of another class
/// eWrongObjectType, one of another database eWrongDatabase; a target
/// without database takes the source's.
void zadgCopyElementRecord(ZaDgElement& target, const ZaRxObject* source);

// ----- Abstract bases -----
class ZaDgCurveElement2d : public ZaDgGraphicsElement, public ZaDgViewCurveQueries, public ZaDgTransformable {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgCurveElement2d);
  ZaDgCurveElement2d() = default;
  /// Takes the record of an element of the same class (see
  /// zadgCopyElementRecord).
  void copyFrom(const ZaRxObject* other) override { zadgCopyElementRecord(*this, other); }
  explicit ZaDgCurveElement2d(ZaDgElementImpl* record) : ZaDgGraphicsElement(record) {}
  ZaResult getGeomExtents(ZaGeExtents3d& extents) const override;
  /// A new 2D element of the curve's kind taking its geometry: a closed
  /// circle an ellipse, an open one or an elliptical arc an arc, a segment
  /// a line, a polyline a line string. The element is handed out also when
  /// taking the geometry fails (that result is returned); another kind
  /// gives eNotImplementedYet and leaves `element` alone.
  static ZaResult createFromZaGeCurve(const ZaGeCurve3d& curve, ZaSmartPtr<ZaDgCurveElement2d>& element);
  /// The 3D element of the same kind with the same record in 3D form.
  virtual ZaDgElementPtr convertTo3d() const;
  CDGElementGeneral* general() const { return static_cast<CDGElementGeneral*>(m_pImpl); }

  // Editing questions, answered by the ZaDgCurveElement2dPE attached to
  // the class; eNotImplementedYet without one.
  virtual ZaResult getOffsetCurves(double offset, ZaArray<ZaRxObjectPtr>& curves) const;
  virtual ZaResult getSplitCurves(const ZaGeDoubleArray& params, ZaArray<ZaRxObjectPtr>& curves) const;
  virtual ZaResult getSplitCurves(const ZaGePoint3dArray& points, ZaArray<ZaRxObjectPtr>& curves) const;
  virtual ZaResult extend(double newParam);
  virtual ZaResult extend(bool extendStart, const ZaGePoint3d& toPoint);
  /// The curve as a new B-spline curve element.
  virtual ZaResult getSpline(ZaSmartPtr<ZaDgBSplineCurve2d>& spline) const;
  virtual ZaResult getClosestPointTo(const ZaGePoint3d& given, ZaGePoint3d& closest, bool extend = false) const;

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  /// The points the extents are taken from.
  virtual void extentPoints(std::vector<ZaGePoint3d>& points) const;
  virtual ZaRxClass* class3d() const { return nullptr; }
};

class ZaDgCurveElement3d : public ZaDgGraphicsElement, public ZaDgViewCurveQueries, public ZaDgTransformable {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgCurveElement3d);
  ZaDgCurveElement3d() = default;
  /// Takes the record of an element of the same class (see
  /// zadgCopyElementRecord).
  void copyFrom(const ZaRxObject* other) override { zadgCopyElementRecord(*this, other); }
  explicit ZaDgCurveElement3d(ZaDgElementImpl* record) : ZaDgGraphicsElement(record) {}
  ZaResult getGeomExtents(ZaGeExtents3d& extents) const override;
  /// As the 2D factory, with closed elliptical arcs as ellipses too and a
  /// composite curve as a complex string of its pieces.
  static ZaResult createFromZaGeCurve(const ZaGeCurve3d& curve, ZaSmartPtr<ZaDgCurveElement3d>& element);
  /// The 2D element of the same kind (z dropped).
  virtual ZaDgElementPtr convertTo2d() const;
  CDGElementGeneral* general() const { return static_cast<CDGElementGeneral*>(m_pImpl); }

  // Editing questions, answered by the ZaDgCurveElement3dPE attached to
  // the class; eNotImplementedYet without one.
  virtual ZaResult getOrthoProjectedCurve(const ZaGePlane& plane, ZaSmartPtr<ZaDgCurveElement3d>* projected) const;
  virtual ZaResult getProjectedCurve(const ZaGePlane& plane, const ZaGeVector3d& direction,
                                     ZaSmartPtr<ZaDgCurveElement3d>* projected) const;
  virtual ZaResult getOffsetCurves(double offset, ZaArray<ZaRxObjectPtr>& curves) const;
  virtual ZaResult getOffsetCurvesGivenPlaneNormal(const ZaGeVector3d& normal, double offset,
                                                   ZaArray<ZaRxObjectPtr>& curves) const;
  virtual ZaResult getSplitCurves(const ZaGeDoubleArray& params, ZaArray<ZaRxObjectPtr>& curves) const;
  virtual ZaResult getSplitCurves(const ZaGePoint3dArray& points, ZaArray<ZaRxObjectPtr>& curves) const;
  virtual ZaResult extend(double newParam);
  virtual ZaResult extend(bool extendStart, const ZaGePoint3d& toPoint);
  virtual ZaResult getSpline(ZaSmartPtr<ZaDgBSplineCurve3d>& spline) const;
  virtual ZaResult getClosestPointTo(const ZaGePoint3d& given, ZaGePoint3d& closest, bool extend = false) const;
  virtual ZaResult getClosestPointTo(const ZaGePoint3d& given, const ZaGeVector3d& direction, ZaGePoint3d& closest,
                                     bool extend = false) const;

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  virtual void extentPoints(std::vector<ZaGePoint3d>& points) const;
  virtual ZaRxClass* class2d() const { return nullptr; }
};

/// Which abstract base a dimension uses.
template <int Dim>
using ZaDgCurveElementOf = std::conditional_t<Dim == 2, ZaDgCurveElement2d, ZaDgCurveElement3d>;

// ----- Lines -----
template <class Base, class Record, int Dim>
class ZaDgLineBody : public Base {
 public:
  using Base::Base;
  Record* line() const { return static_cast<Record*>(this->m_pImpl); }
  ZaGePoint3d getStartPoint() const { return line()->m_start; }
  ZaGePoint3d getEndPoint() const { return line()->m_end; }
  void setStartPoint(const ZaGePoint3d& p);
  void setEndPoint(const ZaGePoint3d& p);
  using ZaDgCurveQueries::getEndPoint;
  using ZaDgCurveQueries::getStartPoint;
  /// The infinite line type of the infinite-line linkage (0x56E9): 0 a
  /// segment, 1 a ray beyond the start, 2 beyond the end, 3 a
  /// construction line; 0 without the linkage.
  std::uint32_t getInfiniteLineType() const;
  /// Needs write access; the linkage goes and, for a type other than 0,
  /// a new one carries it.
  void setInfiniteLineType(std::uint32_t type);
  ZaDgCurveView curveView() const override;
  /// 2D: the signed distance of the point's projection from the start; 3D:
  /// the distance from the start of a point on the segment. eInvalidInput
  /// before the start or past the end (3D: off the segment).
  ZaResult getParamAtPoint(const ZaGePoint3d& point, double& param) const override;
  /// The chord E − S, its second derivative zero.
  ZaResult getFirstDeriv(double param, ZaGeVector3d& deriv) const override;
  ZaResult reverseCurve() override;
  ZaResult getZaGeCurve(ZaGeCurve3d*& curve) const override;
  ZaResult setFromZaGeCurve(const ZaGeCurve3d& curve) override;
  ZaResult transformBy(const ZaGeMatrix3d& m) override;

 protected:
  /// A segment as a polyline; an infinite line as its ray or construction
  /// line, except while extents are taken; another type draws nothing.
  bool subWorldDraw(ZaGiWorldDraw* draw) const override;
  /// Infinite lines add the regeneration flag 0x100.
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  /// An infinite line has no extents.
  void extentPoints(std::vector<ZaGePoint3d>& points) const override;
};

class ZaDgLine2d : public ZaDgLineBody<ZaDgCurveElement2d, ELine2D, 2> {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgLine2d);
  ZaDgLine2d();
  explicit ZaDgLine2d(ZaDgElementImpl* record) : ZaDgLineBody(record) {}

 protected:
  ZaRxClass* class3d() const override;
};

class ZaDgLine3d : public ZaDgLineBody<ZaDgCurveElement3d, ELine3D, 3> {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgLine3d);
  ZaDgLine3d();
  explicit ZaDgLine3d(ZaDgElementImpl* record) : ZaDgLineBody(record) {}

 protected:
  ZaRxClass* class2d() const override;
};

// ----- Multi-vertex elements -----
template <class Base, int Dim>
class ZaDgMultiVertexBody : public Base {
 public:
  /// More vertices than this refuse further ones.
  static constexpr std::uint32_t kMaxVerticesBeforeAdd = 5455;
  using Base::Base;
  EMultiVertices<Dim>* vertexRecord() const { return static_cast<EMultiVertices<Dim>*>(this->m_pImpl); }
  std::uint32_t getVerticesCount() const { return vertexRecord()->GetCountOfVertices(); }
  ZaGePoint3d getVertexAt(std::uint32_t i) const { return vertexRecord()->GetVertex(i); }
  void setVertexAt(std::uint32_t i, const ZaGePoint3d& p);
  /// eTooManyVertices past the limit.
  ZaResult addVertex(const ZaGePoint3d& p);
  ZaResult insertVertex(std::uint32_t i, const ZaGePoint3d& p);
  void removeVertexAt(std::uint32_t i);
  /// Drops the last vertex (nothing on an empty list).
  void removeLastVertex();
  void removeAllVertices();
  /// The chord length up to stored vertex `i`, as the record measures it.
  double getParamAtVertex(std::uint32_t i) const { return vertexRecord()->getParamAtVertex(i); }
  ZaDgCurveView curveView() const override;
  /// Every stored vertex in the other order.
  ZaResult reverseCurve() override;
  ZaResult getZaGeCurve(ZaGeCurve3d*& curve) const override;
  ZaResult setFromZaGeCurve(const ZaGeCurve3d& curve) override;
  ZaResult transformBy(const ZaGeMatrix3d& m) override;
  /// One new line with this element's symbology per drawable segment (a
  /// shape's closing edge included).
  ZaResult explode(ZaArray<ZaRxObjectPtr>& lines) const;

 protected:
  void extentPoints(std::vector<ZaGePoint3d>& points) const override { vertexRecord()->getPoints(points, true); }
};

class ZaDgMultiVertex2d : public ZaDgMultiVertexBody<ZaDgCurveElement2d, 2> {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgMultiVertex2d);
  ZaDgMultiVertex2d();
  explicit ZaDgMultiVertex2d(ZaDgElementImpl* record) : ZaDgMultiVertexBody(record) {}
};

class ZaDgMultiVertex3d : public ZaDgMultiVertexBody<ZaDgCurveElement3d, 3> {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgMultiVertex3d);
  ZaDgMultiVertex3d();
  explicit ZaDgMultiVertex3d(ZaDgElementImpl* record) : ZaDgMultiVertexBody(record) {}
};

template <int Dim>
using ZaDgMultiVertexOf = std::conditional_t<Dim == 2, ZaDgMultiVertex2d, ZaDgMultiVertex3d>;

/// Line strings: runs between break vertices, each drawn as a polyline.
template <class Base, int Dim>
class ZaDgLineStringBody : public Base {
 public:
  using Base::Base;
  static ZaGePoint3d getBreakLineValue() { return ZaDgCurveFiling::breakPoint(); }

 protected:
  bool subWorldDraw(ZaGiWorldDraw* draw) const override;
};

/// Shapes: closed, possibly filled, possibly a hole.
template <class Base, int Dim>
class ZaDgShapeBody : public Base {
 public:
  using Base::Base;
  EShapeT<Dim>* shape() const { return static_cast<EShapeT<Dim>*>(this->m_pImpl); }
  bool getHoleFlag() const;
  void setHoleFlag(bool hole);
  bool getFillColor(std::uint32_t& color) const { return zadgGetFillColor(*this->m_pImpl, color); }
  bool isClosed() const override { return true; }

 protected:
  bool subWorldDraw(ZaGiWorldDraw* draw) const override;
};

/// Curves: the smooth curve through the vertices.
template <class Base, int Dim>
class ZaDgCurveBody : public Base {
 public:
  using Base::Base;
  ECurveT<Dim>* curveRecord() const { return static_cast<ECurveT<Dim>*>(this->m_pImpl); }
  ZaDgCurveView curveView() const override;
  ZaResult getZaGeCurve(ZaGeCurve3d*& curve) const override;
  ZaResult setFromZaGeCurve(const ZaGeCurve3d& curve) override;
  /// The fitted curve copied into `curve`; false (untouched) without one.
  bool getGeNurbCurve(ZaGeNurbCurve3d& curve) const;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* draw) const override;
  void extentPoints(std::vector<ZaGePoint3d>& points) const override;
};

/// Point strings: points with a rotation each, shown as points or a chain.
template <class Base, int Dim>
class ZaDgPointStringBody : public Base {
 public:
  using Base::Base;
  using Rotation = typename EPointStringT<Dim>::Rotation;
  using Base::addVertex;
  EPointStringT<Dim>* pointRecord() const { return static_cast<EPointStringT<Dim>*>(this->m_pImpl); }
  /// Appends a vertex with its rotation; eTooManyVertices (before the write
  /// check) past the limit of the vertex list.
  ZaResult addVertex(const ZaGePoint3d& p, const Rotation& rotation);
  /// The stored rotation of a vertex; past the list: ZaError(eInvalidIndex).
  Rotation getRotationAt(std::uint32_t i) const { return pointRecord()->GetRotation(i); }
  /// Needs write access; past the list: ZaError(eInvalidIndex).
  void setRotationAt(std::uint32_t i, const Rotation& rotation);
  /// True while the H bit is clear.
  bool getContinuousFlag() const;
  void setContinuousFlag(bool continuous);

 protected:
  bool subWorldDraw(ZaGiWorldDraw* draw) const override;
};

/// Conics: the vertex list and the curve over it, no drawing of their own.
template <class Base, int Dim>
class ZaDgConicBody : public Base {
 public:
  using Base::Base;
};

#define ZA_DG_DECLARE_VERTEX_CLASS(ClassName, Body, Base, Dim, Record, Other)     \
  class ClassName : public Body<Base, Dim> {                                     \
   public:                                                                       \
    ZA_DG_DECLARE_ELEMENT_MEMBERS(ClassName);                                    \
    ClassName();                                                                 \
    explicit ClassName(ZaDgElementImpl* record) : Body<Base, Dim>(record) {}     \
                                                                                 \
   protected:                                                                    \
    ZaRxClass* Other() const override;                                           \
  };

ZA_DG_DECLARE_VERTEX_CLASS(ZaDgLineString2d, ZaDgLineStringBody, ZaDgMultiVertex2d, 2, ELineString2D, class3d)
ZA_DG_DECLARE_VERTEX_CLASS(ZaDgLineString3d, ZaDgLineStringBody, ZaDgMultiVertex3d, 3, ELineString3D, class2d)
ZA_DG_DECLARE_VERTEX_CLASS(ZaDgShape2d, ZaDgShapeBody, ZaDgMultiVertex2d, 2, EShape2D, class3d)
ZA_DG_DECLARE_VERTEX_CLASS(ZaDgShape3d, ZaDgShapeBody, ZaDgMultiVertex3d, 3, EShape3D, class2d)
ZA_DG_DECLARE_VERTEX_CLASS(ZaDgCurve2d, ZaDgCurveBody, ZaDgMultiVertex2d, 2, ECurve2D, class3d)
ZA_DG_DECLARE_VERTEX_CLASS(ZaDgCurve3d, ZaDgCurveBody, ZaDgMultiVertex3d, 3, ECurve3D, class2d)
ZA_DG_DECLARE_VERTEX_CLASS(ZaDgConic2d, ZaDgConicBody, ZaDgMultiVertex2d, 2, EConic2D, class3d)
ZA_DG_DECLARE_VERTEX_CLASS(ZaDgConic3d, ZaDgConicBody, ZaDgMultiVertex3d, 3, EConic3D, class2d)
ZA_DG_DECLARE_VERTEX_CLASS(ZaDgPointString2d, ZaDgPointStringBody, ZaDgMultiVertex2d, 2, EPointString2D, class3d)
ZA_DG_DECLARE_VERTEX_CLASS(ZaDgPointString3d, ZaDgPointStringBody, ZaDgMultiVertex3d, 3, EPointString3D, class2d)

// ----- Ellipses and arcs -----
/// The placement of an ellipse or arc read and set through the element:
/// the setters need write access and take any value.
template <class Base, class Record, int Dim>
class ZaDgConicPlacementAccess : public Base {
 public:
  using Base::Base;
  double getPrimaryAxis() const { return placement().primary; }
  double getSecondaryAxis() const { return placement().secondary; }
  void setPrimaryAxis(double axis) { writable().primary = axis; }
  void setSecondaryAxis(double axis) { writable().secondary = axis; }
  /// 2D: the angle of the primary axis from +X, in radians.
  double getRotationAngle() const requires(Dim == 2) { return placement().angle; }
  void setRotationAngle(double angle) requires(Dim == 2) { writable().angle = angle; }
  /// 3D: the stored quaternion, kept unnormalised.
  ZaGeQuaternion getRotation() const requires(Dim == 3) { return placement().rotation; }
  void setRotation(const ZaGeQuaternion& rotation) requires(Dim == 3) { writable().rotation = rotation; }
  ZaGePoint3d getOrigin() const { return placement().origin; }
  void setOrigin(const ZaGePoint3d& origin) {
    writable().origin = ZaGePoint3d(origin.x, origin.y, Dim == 3 ? origin.z : 0.0);
  }
  /// The H bit of the element header.
  bool getHoleFlag() const;
  void setHoleFlag(bool hole);

 protected:
  const ZaDgConicPlacement<Dim>& placement() const { return static_cast<Record*>(this->m_pImpl)->m_placement; }
  ZaDgConicPlacement<Dim>& writable() {
    this->assertWriteEnabled(true, true);
    return static_cast<Record*>(this->m_pImpl)->m_placement;
  }
};

template <class Base, class Record, int Dim>
class ZaDgEllipseBody : public ZaDgConicPlacementAccess<Base, Record, Dim> {
 public:
  using ZaDgConicPlacementAccess<Base, Record, Dim>::ZaDgConicPlacementAccess;
  Record* ellipse() const { return static_cast<Record*>(this->m_pImpl); }
  ZaGeEllipArc3d getEllipArc() const { return ellipse()->getEllipArc(); }
  ZaDgCurveView curveView() const override;
  ZaResult getZaGeCurve(ZaGeCurve3d*& curve) const override;
  ZaResult setFromZaGeCurve(const ZaGeCurve3d& curve) override;
  ZaResult transformBy(const ZaGeMatrix3d& m) override;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* draw) const override;
  void extentPoints(std::vector<ZaGePoint3d>& points) const override;
};

template <class Base, class Record, int Dim>
class ZaDgArcBody : public ZaDgConicPlacementAccess<Base, Record, Dim> {
 public:
  using ZaDgConicPlacementAccess<Base, Record, Dim>::ZaDgConicPlacementAccess;
  Record* arc() const { return static_cast<Record*>(this->m_pImpl); }
  double getStartAngle() const { return arc()->m_start; }
  /// The signed sweep, positive from the primary axis towards the
  /// secondary.
  double getSweepAngle() const { return arc()->m_sweep; }
  void setStartAngle(double angle);
  void setSweepAngle(double angle);
  ZaGeEllipArc3d getEllipArc() const { return arc()->getEllipArc(); }
  ZaDgCurveView curveView() const override;
  /// Start at the old end, the sweep the other way.
  ZaResult reverseCurve() override;
  ZaResult getZaGeCurve(ZaGeCurve3d*& curve) const override;
  ZaResult setFromZaGeCurve(const ZaGeCurve3d& curve) override;
  ZaResult transformBy(const ZaGeMatrix3d& m) override;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* draw) const override;
  void extentPoints(std::vector<ZaGePoint3d>& points) const override;
};

#define ZA_DG_DECLARE_CONIC_CLASS(ClassName, Body, Base, Record, Dim, Other)          \
  class ClassName : public Body<Base, Record, Dim> {                                 \
   public:                                                                           \
    ZA_DG_DECLARE_ELEMENT_MEMBERS(ClassName);                                        \
    ClassName();                                                                     \
    explicit ClassName(ZaDgElementImpl* record) : Body<Base, Record, Dim>(record) {} \
                                                                                     \
   protected:                                                                        \
    ZaRxClass* Other() const override;                                               \
  };

ZA_DG_DECLARE_CONIC_CLASS(ZaDgEllipse2d, ZaDgEllipseBody, ZaDgCurveElement2d, EEllipse2D, 2, class3d)
ZA_DG_DECLARE_CONIC_CLASS(ZaDgEllipse3d, ZaDgEllipseBody, ZaDgCurveElement3d, EEllipse3D, 3, class2d)
ZA_DG_DECLARE_CONIC_CLASS(ZaDgArc2d, ZaDgArcBody, ZaDgCurveElement2d, EArc2D, 2, class3d)
ZA_DG_DECLARE_CONIC_CLASS(ZaDgArc3d, ZaDgArcBody, ZaDgCurveElement3d, EArc3D, 3, class2d)

// ----- Complex strings and shapes -----
/// One piece of a complex curve: a member, or a straight gap where a member
/// does not start where the one before it ended.
struct ZaDgComplexCurveItem {
  ZaDgElementId member;
  ZaGePoint3d start, end;
  double length = 0.0;
};

/// A polyline in a plane with one bulge per segment (tan of a quarter of
/// the turn of a circular segment, 0 for a straight one).
struct ZaDgBulgePolyline {
  ZaGeVector3d normal{0, 0, 1};
  std::vector<ZaGePoint3d> points;
  std::vector<double> bulges;
};

class ZaDgComplexCurve : public ZaDgCurveElement3d {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgComplexCurve);
  ZaDgComplexCurve();
  explicit ZaDgComplexCurve(ZaDgElementImpl* record) : ZaDgCurveElement3d(record) {}
  ZaDgComplexCurveImpl* complex() const { return static_cast<ZaDgComplexCurveImpl*>(m_pImpl); }
  /// Adds a member: a line or curve element.
  void add(ZaDgElement* member);
  /// The items over the open members (and the closing gap of a shape).
  std::vector<ZaDgComplexCurveItem> items() const;
  bool isClosed() const override { return complex()->isClosed(); }
  ZaResult getStartParam(double& param) const override;
  ZaResult getEndParam(double& param) const override;
  ZaResult getPointAtParam(double param, ZaGePoint3d& point) const override;
  ZaResult getParamAtPoint(const ZaGePoint3d& point, double& param) const override;
  ZaResult getDistAtParam(double param, double& dist) const override;
  ZaResult getParamAtDist(double dist, double& param) const override;
  /// The member's derivative by its own parameter, scaled to the item's.
  ZaResult getFirstDeriv(double param, ZaGeVector3d& deriv) const override;
  ZaResult getSecondDeriv(double param, ZaGeVector3d& deriv) const override;
  ZaResult getArea(double& area) const override;
  ZaDgCurveView curveView() const override;
  /// A composite of the members' curves.
  ZaResult getZaGeCurve(ZaGeCurve3d*& curve) const override;
  /// Complex curves are copied with their members by the copy services,
  /// not here: eNotApplicable.
  void copyFrom(const ZaRxObject* other) override { ZaRxObject::copyFrom(other); }
  /// Complex curves are built from members, not taken from a curve.
  ZaResult setFromZaGeCurve(const ZaGeCurve3d&) override { return eNotApplicable; }
  /// Moves the members.
  ZaResult transformBy(const ZaGeMatrix3d& m) override;
  /// The chain as one polyline with bulges (lines, line strings and
  /// circular arcs in one plane); false for other members.
  bool getBulgePolyline(ZaDgBulgePolyline& polyline) const;

 protected:
  /// Members of one symbology: one polyline (with bulges for a plane chain
  /// of lines and circular arcs); otherwise each member by itself, with a
  /// straight line over each gap between members that do not meet.
  /// A complex string takes its first member's attributes; a complex
  /// shape its own, with its members' colour where they all look alike
  /// (its fill stays), and the flag of geometry that depends on the view.
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  /// A complex shape drawn filled (fill flag, or a shaded view) is one
  /// face over its chain, with its members' own outlines on top where
  /// they look different.
  bool subWorldDraw(ZaGiWorldDraw* draw) const override;
  bool drawChain(ZaGiWorldDraw* draw) const;
  void drawMembersJoined(ZaGiWorldDraw* draw) const;
  void extentPoints(std::vector<ZaGePoint3d>& points) const override;
};

class ZaDgComplexString : public ZaDgComplexCurve {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgComplexString);
  ZaDgComplexString();
  explicit ZaDgComplexString(ZaDgElementImpl* record) : ZaDgComplexCurve(record) {}
};

class ZaDgComplexShape : public ZaDgComplexCurve {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgComplexShape);
  ZaDgComplexShape();
  explicit ZaDgComplexShape(ZaDgElementImpl* record) : ZaDgComplexCurve(record) {}
};

/// The 2D form of a 3D ellipse or arc: its projection onto the XY plane
/// (axes, rotation and, for an arc, start and sweep of the projected
/// curve), or a line over the projection's box (a point at the centre)
/// where the projection has no two axes; symbology, linkages (but pattern,
/// thickness and fill) and XAttributes are kept.
ZaDgElementPtr zadgEllipseTo2d(const ZaDgEllipse3d& ellipse);
ZaDgElementPtr zadgArcTo2d(const ZaDgArc3d& arc);

/// A complex string whose members are made from the pieces of a composite
/// curve; the first failure of a piece is returned, the others still come.
ZaResult zadgComplexFromCurve(const ZaGeCompositeCurve3d& curve, ZaSmartPtr<ZaDgCurveElement3d>& element);

/// Registration of the classes of this file in the module's fixed order:
/// the abstract bases, then (after the cell headers) lines and line strings,
/// and shapes (after the colour table), before the design-file header; the
/// others after it.
/// Removal runs the other way.
void zadgInitCurveClassesBeforeHeader();
void zadgInitLinearClassesBeforeHeader();
void zadgInitShapeClassesBeforeHeader();
/// The curves up to the arcs (conics between the complex strings and
/// shapes); the point strings follow the texts.
void zadgInitCurveClassesAfterHeader();
void zadgInitPointStringClassesAfterHeader();
void zadgUninitPointStringClassesAfterHeader();
void zadgUninitCurveClassesAfterHeader();
void zadgUninitShapeClassesBeforeHeader();
void zadgUninitLinearClassesBeforeHeader();
void zadgUninitCurveClassesBeforeHeader();
