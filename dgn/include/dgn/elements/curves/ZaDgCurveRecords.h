// The records of the DGN line and curve elements: lines, the multi-vertex
// records (line strings, shapes, curves, point strings), ellipses, arcs and
// the complex strings and shapes, with their stored forms. Each kind has a
// 2D and a 3D record; the two differ only in the number of coordinates a
// point takes in the file, so one template per kind serves both (a 2D
// record keeps z at 0).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/ZaDgUtil.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeQuaternion.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace ZaDgCurveFiling {
/// A coordinate beyond this magnitude is out of range (a break vertex).
constexpr double kOutOfRange = 1e100;
/// The break value: the largest finite double.
double breakValue();
ZaGePoint3d breakPoint();
/// Whether x or y (and z for `dim` 3) is out of range.
bool outOfRange(const ZaGePoint3d& p, int dim);
/// A double by the filer rule (a denormal, infinite or NaN value reads as
/// 0.0; a zero keeps its sign); `bad` reports an infinite or NaN value.
double readDouble(ZaDgRecordReader& in, bool* bad = nullptr);
/// A point of `dim` coordinates; `bad` reports any infinite or NaN one.
ZaGePoint3d readPoint(ZaDgRecordReader& in, int dim, bool* bad = nullptr);
/// The number of coordinates the writer stores a point of a `dim` record
/// with: the 2D-to-3D filer writes three, the 3D-to-2D filer two.
int storedDim(const ZaDgRecordWriter& out, int dim);
void writePoint(ZaDgRecordWriter& out, const ZaGePoint3d& p, int dim);
/// Four doubles w, x, y, z; four zeros read as the identity.
ZaGeQuaternion readQuaternion(ZaDgRecordReader& in);
void writeQuaternion(ZaDgRecordWriter& out, const ZaGeQuaternion& q);
/// The rows r0, r1, r2 of the rotation matrix of `q` (not normalised).
void quaternionRows(const ZaGeQuaternion& q, ZaGeVector3d& r0, ZaGeVector3d& r1, ZaGeVector3d& r2);
/// The quaternion of the rotation whose rows are the frame P, S, normal.
ZaGeQuaternion quaternionFromRows(const ZaGeVector3d& p, const ZaGeVector3d& s, const ZaGeVector3d& n);
/// A new graphic record: element type, display header, the 3D format flag
/// for `dim` (0 leaves it) and the class bits cleared.
void initGraphicRecord(CDGElementGeneral& record, std::int32_t type, int dim);
}  // namespace ZaDgCurveFiling

/// A record base that keeps the bytes a record stores between the end of
/// the fields its class reads and the end of its fixed part, and writes
/// them back after its fields, so that the linkages are read from where
/// they start.
template <class Base>
class ZaDgKeptTail : public Base {
 public:
  using Base::Base;
  ZaResult dgnInLinkages(ZaDgRecordReader& in, std::uint32_t elementStart) override {
    std::uint64_t fixedEnd = elementStart + 2ull * std::uint32_t(this->m_header.header().attributeOffset) + 4;
    std::uint32_t end = fixedEnd > in.size() ? in.size() : std::uint32_t(fixedEnd);
    m_tail.resize(end > in.tell() ? end - in.tell() : 0);
    in.rdBytes(m_tail.asArrayPtr(), m_tail.length());
    return Base::dgnInLinkages(in, elementStart);
  }
  const ZaBinaryData& tail() const { return m_tail; }
  /// Also the kept bytes of the source (shared).
  ZaResult directCopyFrom(const CDGElementGeneral* source) override {
    if (const auto* kept = dynamic_cast<const ZaDgKeptTail*>(source)) m_tail = kept->m_tail;
    return Base::directCopyFrom(source);
  }

 protected:
  void writeTail(ZaDgRecordWriter& out) const { out.wrBytes(m_tail.getPtr(), m_tail.length()); }

 private:
  ZaBinaryData m_tail;
};

/// A line: start and end point.
template <int Dim>
class ELineT : public ZaDgKeptTail<CDGElementGeneral> {
 public:
  ELineT();
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  void getPoints(std::vector<ZaGePoint3d>& points) const { points = {m_start, m_end}; }
  void transformBy(const ZaGeMatrix3d& m);
  std::uint32_t GetCountOfVertices() const { return 2; }
  /// Index 0 or 1; another throws ZaError_InvalidIndex.
  ZaGePoint3d GetVertex(std::uint32_t i) const;
  void SetVertex(std::uint32_t i, const ZaGePoint3d& p);
  ZaGePoint3d GetVertex1() const { return m_start; }
  ZaGePoint3d GetVertex2() const { return m_end; }
  void SetVertex1(const ZaGePoint3d& p) { SetVertex(0, p); }
  void SetVertex2(const ZaGePoint3d& p) { SetVertex(1, p); }
  /// Both points, then the general record's copy; a source of another kind
  /// gives eWrongObjectType and copies nothing.
  ZaResult directCopyFrom(const CDGElementGeneral* source) override;
  /// Both points multiplied by `factor`, then StoreScaleValue; the flag is
  /// not used.
  ZaResult Scale(double factor, bool flag);

  ZaGePoint3d m_start, m_end;
};
class ELine2D : public ELineT<2> {};
class ELine3D : public ELineT<3> {};

/// The vertex list of the multi-vertex kinds, its stored form and its edits.
template <int Dim>
class EMultiVertices : public ZaDgKeptTail<CDGElementGeneral> {
 public:
  static constexpr std::uint32_t kCountRepairLimit = 10000;
  explicit EMultiVertices(std::int32_t type = 0);

  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  /// Line strings turn an infinite or NaN coordinate into a break vertex.
  virtual bool getConvertIncorrectValuesToBreakFlag() const { return false; }
  virtual bool isClosed() const { return false; }

  std::uint32_t GetCountOfVertices() const { return std::uint32_t(m_vertices.size()); }
  /// Index past the list: ZaError_InvalidIndex.
  ZaGePoint3d GetVertex(std::uint32_t i) const;
  virtual void SetVertex(std::uint32_t i, const ZaGePoint3d& p);
  virtual void AddVertex(const ZaGePoint3d& p);
  virtual void InsertVertex(std::uint32_t i, const ZaGePoint3d& p);
  virtual void RemoveVertexAt(std::uint32_t i);
  virtual void RemoveLastVertex();
  virtual ZaResult RemoveAllVertices();
  const std::vector<ZaGePoint3d>& vertices() const { return m_vertices; }
  std::int32_t reserved() const { return m_reserved; }
  /// The vertices without out-of-range ones and without repeats of the
  /// vertex kept before; cached until the list changes.
  const std::vector<ZaGePoint3d>& getParamVertices() const;
  void recalculateParams() { m_paramsDirty = true; }
  /// The chord length from the first usable vertex up to vertex `k`; an
  /// empty list throws ZaError_InvalidIndex.
  double getParamAtVertex(std::uint32_t k) const;
  /// Every vertex in order; with `skip` the out-of-range ones are left out.
  void getPoints(std::vector<ZaGePoint3d>& points, bool skip) const;
  virtual void transformBy(const ZaGeMatrix3d& m);
  void ScaleVertexData(double factor);
  /// ScaleVertexData, then StoreScaleValue; the flag is not used.
  ZaResult Scale(double factor, bool flag);
  /// The reserved word, the vertices and their parameter cache, then the
  /// general record's copy; a source of another kind gives eWrongObjectType
  /// and copies nothing.
  ZaResult directCopyFrom(const CDGElementGeneral* source) override;
  /// 2D: the z axis. 3D: the normal of the usable vertices; false (normal
  /// untouched) when they have none.
  bool getNormal(ZaGeVector3d& normal) const;

 protected:
  /// The vertex part of the stored form (count, reserved word, vertices).
  void readVertexData(ZaDgRecordReader& in);
  void writeVertexData(ZaDgRecordWriter& out) const;
  virtual void touch() { m_paramsDirty = true; }

  std::int32_t m_reserved = 0;
  std::vector<ZaGePoint3d> m_vertices;
  mutable std::vector<ZaGePoint3d> m_paramVertices;
  mutable bool m_paramsDirty = true;
};

template <int Dim>
class ELineStringT : public EMultiVertices<Dim> {
 public:
  ELineStringT() : EMultiVertices<Dim>(4) {}
  bool getConvertIncorrectValuesToBreakFlag() const override { return true; }
};
class ELineString2D : public ELineStringT<2> {};
class ELineString3D : public ELineStringT<3> {};

/// A closed outline; answers whether it crosses itself.
template <int Dim>
class EShapeT : public EMultiVertices<Dim> {
 public:
  EShapeT() : EMultiVertices<Dim>(6) {}
  bool isClosed() const override { return true; }
  /// Whether the outline crosses itself; computed once per change.
  bool hasSelfIntersect() const;
  void resetSelfIntersectCheck() { m_checkDue = true; }
  bool selfIntersectCheckDue() const { return m_checkDue; }
  void SetVertex(std::uint32_t i, const ZaGePoint3d& p) override;
  void AddVertex(const ZaGePoint3d& p) override;
  void InsertVertex(std::uint32_t i, const ZaGePoint3d& p) override;
  void RemoveVertexAt(std::uint32_t i) override;
  void RemoveLastVertex() override;
  ZaResult RemoveAllVertices() override;
  /// Also the self-intersection state.
  ZaResult directCopyFrom(const CDGElementGeneral* source) override;

 protected:
  void touch() override {
    EMultiVertices<Dim>::touch();
    m_checkDue = true;
  }

 private:
  mutable bool m_checkDue = true;
  mutable bool m_selfIntersects = false;
};
class EShape2D : public EShapeT<2> {};
class EShape3D : public EShapeT<3> {};

/// The smooth curve through the vertices (Akima tangents, cubic NURBS).
template <int Dim>
class ECurveT : public EMultiVertices<Dim> {
 public:
  ECurveT() : EMultiVertices<Dim>(11) {}
  void regenerateNurbCurve() const;
  /// The curve (parameter 0 to 1), regenerated when due; null when there is
  /// none (fewer than 6 vertices, all passed points equal, a failed fit).
  const ZaGeNurbCurve3d* getGeCurvePtr() const;
  bool getDrawAsPointFlag() const;
  bool nurbValid() const { return m_nurbValid; }
  /// Vertex n − 3 when the element stands for one point (5 vertices, or all
  /// passed points equal).
  bool getSinglePoint(ZaGePoint3d& p) const;
  /// The curve's sample points; false with 4 or fewer vertices.
  bool getCurvePoints(std::vector<ZaGePoint3d>& points, double deviation) const;
  /// Also the fitted curve and its state (the copy needs no new fit).
  ZaResult directCopyFrom(const CDGElementGeneral* source) override;

 private:
  bool due() const { return this->m_paramsDirty || !m_nurbValid; }
  mutable ZaGeNurbCurve3d m_nurbCurve;
  mutable bool m_nurbValid = false;
  mutable bool m_drawAsPoint = false;
};
class ECurve2D : public ECurveT<2> {};
class ECurve3D : public ECurveT<3> {};

/// A conic stored as its vertex list.
template <int Dim>
class EConicT : public EMultiVertices<Dim> {
 public:
  EConicT() : EMultiVertices<Dim>(13) {}
};
class EConic2D : public EConicT<2> {};
class EConic3D : public EConicT<3> {};

/// Vertices with one stored rotation each: a 2D matrix (00, 01, 10, 11) or
/// a quaternion (w, x, y, z), kept as the four doubles stored.
template <int Dim>
class EPointStringT : public EMultiVertices<Dim> {
 public:
  using Rotation = std::array<double, 4>;
  static Rotation identity() { return {1.0, 0.0, 0.0, Dim == 2 ? 1.0 : 0.0}; }

  EPointStringT() : EMultiVertices<Dim>(22) {}
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  void AddVertex(const ZaGePoint3d& p) override { AddVertex(p, identity()); }
  void AddVertex(const ZaGePoint3d& p, const Rotation& r);
  void InsertVertex(std::uint32_t i, const ZaGePoint3d& p) override;
  void RemoveVertexAt(std::uint32_t i) override;
  void RemoveLastVertex() override;
  ZaResult RemoveAllVertices() override;
  /// Index past the list: ZaError_InvalidIndex.
  Rotation GetRotation(std::uint32_t i) const;
  void SetRotation(std::uint32_t i, const Rotation& r);
  /// The rotations follow the transformation, then the vertices: 2D keeps
  /// the unsigned angle of the moved local x direction (scale, shear,
  /// mirror and the angle's sense are lost); 3D the moved local axes.
  void transformBy(const ZaGeMatrix3d& m) override;
  /// Also the rotations.
  ZaResult directCopyFrom(const CDGElementGeneral* source) override;

 private:
  std::vector<Rotation> m_rotations;
};
class EPointString2D : public EPointStringT<2> {};
class EPointString3D : public EPointStringT<3> {};

/// The placement shared by ellipses and arcs: axes, the rotation (an angle
/// in 2D, a quaternion in 3D) and the centre.
template <int Dim>
struct ZaDgConicPlacement {
  double primary = 0.0, secondary = 0.0;
  double angle = 0.0;
  ZaGeQuaternion rotation{1.0, 0.0, 0.0, 0.0};
  ZaGePoint3d origin;

  void read(ZaDgRecordReader& in);
  void write(ZaDgRecordWriter& out) const;
  /// The primary and secondary directions (unit length for a 2D angle).
  void directions(ZaGeVector3d& p, ZaGeVector3d& s) const;
  /// Sets the rotation from a primary direction and a normal.
  void setDirections(const ZaGeVector3d& p, const ZaGeVector3d& normal);
  void transformBy(const ZaGeMatrix3d& m);
  /// The 3D placement of this one (2D: the quaternion of the angle).
  ZaGeQuaternion asQuaternion() const;
  /// The direction of the primary axis in the plane (what a 2D form keeps).
  double planeAngle() const;
  /// Whether the normal points below the plane.
  bool facesDown() const;
  /// Axes and centre finite and in range, axes not zero: a curve to draw
  /// and ask about (otherwise the element stands for its centre or, out of
  /// range, for nothing).
  bool hasAxes() const;
  bool inRange() const;
};

/// A geometry ellipse kept with the placement and the two arc angles it
/// was made for: it answers only while they are unchanged, so fields
/// changed past the setters never get a stale ellipse.
template <int Dim>
class ZaDgConicGeCache {
 public:
  void set(const ZaGeEllipArc3d& ellipse, const ZaDgConicPlacement<Dim>& placement, double a, double b);
  /// False, `ellipse` untouched, when none is kept for these values.
  bool get(ZaGeEllipArc3d& ellipse, const ZaDgConicPlacement<Dim>& placement, double a, double b) const;
  void reset() { m_valid = false; }

 private:
  bool m_valid = false;
  ZaGeEllipArc3d m_ellipse;
  ZaDgConicPlacement<Dim> m_placement;
  double m_a = 0.0, m_b = 0.0;
};

/// The placement accessors and the geometry cache of ellipses and arcs:
/// every setter drops the kept ellipse.
template <int Dim>
class ZaDgConicRecordFields {
 public:
  double GetPrimaryAxis() const { return m_placement.primary; }
  double GetSecondaryAxis() const { return m_placement.secondary; }
  Dgn8::Error SetPrimaryAxis(double axis) { return changed(m_placement.primary = axis); }
  Dgn8::Error SetSecondaryAxis(double axis) { return changed(m_placement.secondary = axis); }
  ZaGePoint3d GetOrigin() const { return m_placement.origin; }
  Dgn8::Error SetOrigin(const ZaGePoint3d& origin);
  /// 2D: the direction of the primary axis, radians counterclockwise from +X.
  double GetRotationAngle() const { return m_placement.angle; }
  Dgn8::Error SetRotationAngle(double angle) { return changed(m_placement.angle = angle); }
  /// 3D: the quaternion, stored as given (not normalised).
  const ZaGeQuaternion& GetRotation() const { return m_placement.rotation; }
  void SetRotation(const ZaGeQuaternion& rotation);
  /// Keeps `ellipse` as the record's geometry until a field changes.
  void setGeEllipse(const ZaGeEllipArc3d& ellipse);
  /// The kept ellipse; false, `ellipse` untouched, without one.
  bool getGeEllipse(ZaGeEllipArc3d& ellipse) const;
  void resetGeEllipse() { m_cache.reset(); }
  /// The placement and the kept ellipse of another record.
  void copyConicFrom(const ZaDgConicRecordFields& source) {
    m_placement = source.m_placement;
    m_cache = source.m_cache;
  }
  /// The origin and both axes times `factor`; the kept ellipse goes.
  void scaleConic(double factor) {
    m_cache.reset();
    const ZaGePoint3d& o = m_placement.origin;
    m_placement.origin = ZaGePoint3d(o.x * factor, o.y * factor, o.z * factor);
    m_placement.primary *= factor;
    m_placement.secondary *= factor;
  }

  ZaDgConicPlacement<Dim> m_placement;

 protected:
  Dgn8::Error changed(double) {
    m_cache.reset();
    return Dgn8::Error(eOk);
  }
  /// The arc angles the kept ellipse belongs to (0 and 0 for ellipses).
  virtual void cacheAngles(double& a, double& b) const = 0;
  virtual ~ZaDgConicRecordFields() = default;

  ZaDgConicGeCache<Dim> m_cache;
};

/// A full ellipse.
template <int Dim>
class EEllipseT : public ZaDgKeptTail<CDGElementGeneral>, public ZaDgConicRecordFields<Dim> {
 public:
  EEllipseT();
  /// The stored fields; the kept ellipse goes.
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  /// The geometry ellipse, 0 to 2π: the kept one while it matches.
  ZaGeEllipArc3d getEllipArc() const;
  /// 2D: +Z, true. 3D: the geometry ellipse's normal; false when it is
  /// not longer than 1e-10.
  bool getNormal(ZaGeVector3d& normal) const;
  void getPoints(std::vector<ZaGePoint3d>& points, double deviation) const;
  void transformBy(const ZaGeMatrix3d& m);
  /// The origin and both axes multiplied by `factor` (the kept ellipse
  /// goes), then StoreScaleValue; the rotation and the flag stay out.
  ZaResult Scale(double factor, bool flag);
  /// The placement and the kept ellipse, then the general record's copy; a
  /// source of another kind gives eWrongObjectType and copies nothing.
  ZaResult directCopyFrom(const CDGElementGeneral* source) override;
  using ZaDgConicRecordFields<Dim>::m_placement;

 protected:
  void cacheAngles(double& a, double& b) const override { a = b = 0.0; }
};
class EEllipse2D : public EEllipseT<2> {};
class EEllipse3D : public EEllipseT<3> {};

/// A piece of an ellipse: start angle and signed sweep.
template <int Dim>
class EArcT : public ZaDgKeptTail<CDGElementGeneral>, public ZaDgConicRecordFields<Dim> {
 public:
  EArcT();
  /// The stored fields; the kept ellipse goes.
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  double GetStartAngle() const { return m_start; }
  double GetSweepAngle() const { return m_sweep; }
  void SetStartAngle(double angle) { this->changed(m_start = angle); }
  void SetSweepAngle(double angle) { this->changed(m_sweep = angle); }
  /// The geometry arc (the kept one while it matches); a negative sweep
  /// reverses the primary axis.
  ZaGeEllipArc3d getEllipArc() const;
  /// As the ellipse's.
  bool getNormal(ZaGeVector3d& normal) const;
  /// The arc angle of a geometry parameter and back (its own inverse).
  double paramToGe(double t) const;
  void getPoints(std::vector<ZaGePoint3d>& points, double deviation) const;
  void transformBy(const ZaGeMatrix3d& m);
  /// As the ellipse's; the angles stay.
  ZaResult Scale(double factor, bool flag);
  /// The angles, the placement and the kept arc, then the general record's
  /// copy; a source of another kind gives eWrongObjectType.
  ZaResult directCopyFrom(const CDGElementGeneral* source) override;

  double m_start = 0.0, m_sweep = 0.0;
  using ZaDgConicRecordFields<Dim>::m_placement;

 protected:
  void cacheAngles(double& a, double& b) const override {
    a = m_start;
    b = m_sweep;
  }
};
class EArc2D : public EArcT<2> {};
class EArc3D : public EArcT<3> {};

/// The record of complex strings and shapes: the complex header and one
/// stored word; the members are the children.
class ZaDgComplexCurveImpl : public ZaDgKeptTail<CDGComplexGeneral> {
 public:
  explicit ZaDgComplexCurveImpl(std::int32_t type = 0);
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  bool allowMTInit() const override { return false; }
  virtual bool isClosed() const { return false; }
  std::uint32_t recordWord() const { return m_recordWord; }

 private:
  std::uint32_t m_recordWord = 0;
};
class EComplexString : public ZaDgComplexCurveImpl {
 public:
  EComplexString() : ZaDgComplexCurveImpl(12) {}
};
class EComplexShape : public ZaDgComplexCurveImpl {
 public:
  EComplexShape() : ZaDgComplexCurveImpl(14) {}
  bool isClosed() const override { return true; }
};
