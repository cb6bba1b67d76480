// Whole-record copies and uniform scaling of the line and curve records:
// each kind copies or scales its own fields and hands the rest to the
// general record.
#include "dgn/elements/curves/ZaDgCurveRecords.h"

namespace {
// Scales about the origin, so the z of 0 in a 2D record stays 0.
ZaGePoint3d scaled(const ZaGePoint3d& p, double factor) { return ZaGePoint3d(p.x * factor, p.y * factor, p.z * factor); }
}  // namespace

template <int Dim>
ZaResult ELineT<Dim>::directCopyFrom(const CDGElementGeneral* source) {
  const auto* line = dynamic_cast<const ELineT*>(source);
  // A null source also fails the cast, so this one test covers both errors. Nothing has been
  // changed yet when it returns.
  if (!line) return source ? eWrongObjectType : eNullObjectPointer;
  m_start = line->m_start;
  m_end = line->m_end;
  return ZaDgKeptTail<CDGElementGeneral>::directCopyFrom(source);
}

// Both ends move first; the factor is then handed to StoreScaleValue, whose result becomes that of
// the method.
template <int Dim>
ZaResult ELineT<Dim>::Scale(double factor, bool) {
  m_start = scaled(m_start, factor);
  m_end = scaled(m_end, factor);
  return StoreScaleValue(factor);
}

// The vertices go through ScaleVertexData, which leaves break vertices alone and marks the derived
// data as out of date.
template <int Dim>
ZaResult EMultiVertices<Dim>::Scale(double factor, bool) {
  ScaleVertexData(factor);
  return this->StoreScaleValue(factor);
}

template <int Dim>
ZaResult EMultiVertices<Dim>::directCopyFrom(const CDGElementGeneral* source) {
  const auto* other = dynamic_cast<const EMultiVertices*>(source);
  if (!other) return source ? eWrongObjectType : eNullObjectPointer;
  m_reserved = other->m_reserved;
  m_vertices = other->m_vertices;
  // The derived vertices and their dirty flag are copied together, so the copy's cache is exactly
  // as current as that of the source.
  m_paramVertices = other->m_paramVertices;
  m_paramsDirty = other->m_paramsDirty;
  return ZaDgKeptTail<CDGElementGeneral>::directCopyFrom(source);
}

template <int Dim>
ZaResult EShapeT<Dim>::directCopyFrom(const CDGElementGeneral* source) {
  // The result of the intersection test moves with the flag that says whether it is still due. A
  // null source skips this block and is reported by the base copy.
  if (const auto* shape = dynamic_cast<const EShapeT*>(source)) {
    m_checkDue = shape->m_checkDue;
    m_selfIntersects = shape->m_selfIntersects;
  }
  return EMultiVertices<Dim>::directCopyFrom(source);
}

template <int Dim>
ZaResult ECurveT<Dim>::directCopyFrom(const CDGElementGeneral* source) {
  if (const auto* curve = dynamic_cast<const ECurveT*>(source)) {
    m_nurbValid = curve->m_nurbValid;
    m_drawAsPoint = curve->m_drawAsPoint;
    // The fitted curve is copied along with the two flags that getGeCurvePtr consults before
    // handing it out.
    m_nurbCurve = curve->m_nurbCurve;
  }
  return EMultiVertices<Dim>::directCopyFrom(source);
}

template <int Dim>
ZaResult EPointStringT<Dim>::directCopyFrom(const CDGElementGeneral* source) {
  // Rotations belong to vertices by index, so they are copied in the same call as the vertices.
  if (const auto* points = dynamic_cast<const EPointStringT*>(source)) m_rotations = points->m_rotations;
  return EMultiVertices<Dim>::directCopyFrom(source);
}

// The conic part is shared with arcs through scaleConic.
template <int Dim>
ZaResult EEllipseT<Dim>::Scale(double factor, bool) {
  this->scaleConic(factor);
  return StoreScaleValue(factor);
}

template <int Dim>
ZaResult EEllipseT<Dim>::directCopyFrom(const CDGElementGeneral* source) {
  const auto* ellipse = dynamic_cast<const EEllipseT*>(source);
  if (!ellipse) return source ? eWrongObjectType : eNullObjectPointer;
  this->copyConicFrom(*ellipse);
  return ZaDgKeptTail<CDGElementGeneral>::directCopyFrom(source);
}

// Uniform scaling does not change angles, so the start and the sweep are left alone.
template <int Dim>
ZaResult EArcT<Dim>::Scale(double factor, bool) {
  this->scaleConic(factor);
  return StoreScaleValue(factor);
}

template <int Dim>
ZaResult EArcT<Dim>::directCopyFrom(const CDGElementGeneral* source) {
  const auto* arc = dynamic_cast<const EArcT*>(source);
  if (!arc) return source ? eWrongObjectType : eNullObjectPointer;
  // Only the two angles are the arc's own; the rest of its geometry is copied by copyConicFrom.
  m_start = arc->m_start;
  m_sweep = arc->m_sweep;
  this->copyConicFrom(*arc);
  return ZaDgKeptTail<CDGElementGeneral>::directCopyFrom(source);
}

// The template bodies are in a source file, so each has to be instantiated explicitly. A member
// added here without a line in this list would fail to link where it is used elsewhere.
#define ZA_DG_CURVE_COPY_INSTANCES(D)                                                  \
  template ZaResult ELineT<D>::directCopyFrom(const CDGElementGeneral*);               \
  template ZaResult ELineT<D>::Scale(double, bool);                                    \
  template ZaResult EMultiVertices<D>::Scale(double, bool);                            \
  template ZaResult EMultiVertices<D>::directCopyFrom(const CDGElementGeneral*);       \
  template ZaResult EShapeT<D>::directCopyFrom(const CDGElementGeneral*);              \
  template ZaResult ECurveT<D>::directCopyFrom(const CDGElementGeneral*);              \
  template ZaResult EPointStringT<D>::directCopyFrom(const CDGElementGeneral*);        \
  template ZaResult EEllipseT<D>::Scale(double, bool);                                 \
  template ZaResult EEllipseT<D>::directCopyFrom(const CDGElementGeneral*);            \
  template ZaResult EArcT<D>::Scale(double, bool);                                     \
  template ZaResult EArcT<D>::directCopyFrom(const CDGElementGeneral*);
ZA_DG_CURVE_COPY_INSTANCES(2)
ZA_DG_CURVE_COPY_INSTANCES(3)
#undef ZA_DG_CURVE_COPY_INSTANCES
