// The B-spline curve header and component records: their stored forms, the
// curve data read out of the components and written back, and the
// geometry-library curve built from it.
#include "dgn/elements/bspline/ZaDgBSplineRecords.h"

#include <algorithm>
#include <cmath>

#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgPolygonTests.h"
#include "dgn/elements/bspline/ZaDgBSplineElements.h"
#include "dgn/elements/bspline/ZaDgBSplineKnotTools.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/rx/ZaError.h"

using namespace ZaDgCurveFiling;

namespace {
/// A stored coordinate beyond 1e100 is no coordinate.
double zadgPoleValue(ZaDgRecordReader& in) {
  double v = readDouble(in);
  return std::fabs(v) > 1e100 ? 0.0 : v;
}

// For two dimensions only the x and y terms and the translation column are used; the z column of
// the matrix is ignored and the result stays at z = 0.
ZaGePoint3d zadgTransformPole(const ZaGeMatrix3d& m, const ZaGePoint3d& p, int dim) {
  if (dim == 3) return m * p;
  return ZaGePoint3d(m[0][0] * p.x + m[0][1] * p.y + m[0][3], m[1][0] * p.x + m[1][1] * p.y + m[1][3], 0.0);
}

/// The bytes of the record's own fields left at the reader: up to the
/// linkage area that the element header places.
std::uint32_t zadgFieldBytesLeft(const CDGElementGeneral& record, const ZaDgRecordReader& in) {
  // Both header values count 16-bit words, hence the factor 2. With 50 words to follow and an
  // offset of 42, 16 bytes are linkages; of 80 bytes at the reader, 64 belong to the fields.
  // Signed 64-bit arithmetic keeps an offset beyond the end from wrapping.
  const auto& h = record.getElementHeader().header();
  std::int64_t linkages = 2ll * (std::int64_t(std::uint32_t(h.wordsToFollow)) - std::int64_t(h.attributeOffset));
  std::int64_t left = std::int64_t(in.remaining()) - std::max<std::int64_t>(linkages, 0);
  return left > 0 ? std::uint32_t(left) : 0u;
}

// A null id yields a null pointer without opening anything. Where a child of another kind must be
// told from a missing one, the caller also tests the id.
template <class Element>
ZaSmartPtr<Element> zadgOpenChild(const ZaDgElementId& id, ZaDg::OpenMode mode) {
  if (id.isNull()) return ZaSmartPtr<Element>();
  ZaDgElementPtr e = id.openObject(mode, false);
  return Element::cast(e.get());
}

std::vector<double> zadgKnotList(const ZaGeKnotVector& knots) {
  std::vector<double> out;
  for (int i = 0; i < knots.length(); ++i) out.push_back(knots[i]);
  return out;
}

ZaGePoint3dArray zadgGeArray(const std::vector<ZaGePoint3d>& points) {
  ZaGePoint3dArray out;
  for (const ZaGePoint3d& p : points) out.append(p);
  return out;
}
}  // namespace

// ----- Poles -----
template <int Dim>
EBSplinePoles<Dim>::EBSplinePoles() {
  initGraphicRecord(*this, 21, Dim);
}

template <int Dim>
ZaResult EBSplinePoles<Dim>::dgnInFields(ZaDgRecordReader& in) {
  std::uint32_t count = in.rdUInt32();
  m_secondWord = in.rdInt32();
  // The count is checked against the bytes left before memory is taken: with 160 bytes left, a 2D
  // record can hold at most 10 poles. A negative stored count reads as a huge unsigned one and
  // fails here as well.
  if (count > in.remaining() / (8u * Dim)) throw ZaError(eEndOfFile);
  m_poles.assign(count, ZaGePoint3d());
  for (ZaGePoint3d& p : m_poles) {
    p.x = zadgPoleValue(in);
    p.y = zadgPoleValue(in);
    p.z = Dim == 3 ? zadgPoleValue(in) : 0.0;
  }
  return eOk;
}

// The count comes from the list itself, while the second word goes back just as it was read.
template <int Dim>
void EBSplinePoles<Dim>::dgnOutFields(ZaDgRecordWriter& out) const {
  out.wrInt32(std::int32_t(m_poles.size()));
  out.wrInt32(m_secondWord);
  for (const ZaGePoint3d& p : m_poles) writePoint(out, p, Dim);
  writeTail(out);
}

template <int Dim>
ZaGePoint3d EBSplinePoles<Dim>::GetPole(std::uint32_t i) const {
  if (i >= m_poles.size()) throw ZaError(eInvalidIndex);
  return m_poles[i];
}

// Keeps the rule that a 2D record holds only poles with z = 0, whatever the caller passes.
template <int Dim>
void EBSplinePoles<Dim>::SetPole(std::uint32_t i, const ZaGePoint3d& p) {
  if (i >= m_poles.size()) throw ZaError(eInvalidIndex);
  m_poles[i] = ZaGePoint3d(p.x, p.y, Dim == 3 ? p.z : 0.0);
}

template <int Dim>
ZaResult EBSplinePoles<Dim>::transformBy(const ZaGeMatrix3d& m) {
  for (ZaGePoint3d& p : m_poles) p = zadgTransformPole(m, p, Dim);
  return eOk;
}

template <int Dim>
ZaResult EBSplinePoles<Dim>::Scale(double factor, bool) {
  for (ZaGePoint3d& p : m_poles) p = ZaGePoint3d(p.x * factor, p.y * factor, p.z * factor);
  return StoreScaleValue(factor);
}

// The cast is to the same Dim, so a 2D record refuses a 3D source and the other way round.
template <int Dim>
ZaResult EBSplinePoles<Dim>::directCopyFrom(const CDGElementGeneral* source) {
  const auto* other = dynamic_cast<const EBSplinePoles*>(source);
  if (!other) return eWrongObjectType;
  m_poles = other->m_poles;
  m_secondWord = other->m_secondWord;
  return ZaDgKeptTail::directCopyFrom(source);
}

// The member templates are defined in this source file, so other files can link only against these
// two instances.
template class EBSplinePoles<2>;
template class EBSplinePoles<3>;

// ----- Knots and weights -----
ZaDgBSplineValueRecord::ZaDgBSplineValueRecord(std::int32_t type, double grow) : m_grow(grow) {
  getElementHeader().header().type = type;
}

ZaResult ZaDgBSplineValueRecord::dgnInFields(ZaDgRecordReader& in) {
  // No count is stored: every whole double before the linkage area.
  m_values.assign(zadgFieldBytesLeft(*this, in) / 8u, 0.0);
  for (double& v : m_values) v = readDouble(in);
  return eOk;
}

// No count is written; the reader derives it from the length of the record, so the values must
// come directly before the tail.
void ZaDgBSplineValueRecord::dgnOutFields(ZaDgRecordWriter& out) const {
  for (double v : m_values) out.wrDouble(v);
  writeTail(out);
}

double ZaDgBSplineValueRecord::get(std::uint32_t i) const {
  if (i >= m_values.size()) throw ZaError(eInvalidIndex);
  return m_values[i];
}

void ZaDgBSplineValueRecord::set(std::uint32_t i, double v) {
  if (i >= m_values.size()) throw ZaError(eInvalidIndex);
  m_values[i] = v;
}

// Knots and weights share this class, so the cast alone does not tell such records apart; a
// differing m_grow is refused too.
ZaResult ZaDgBSplineValueRecord::directCopyFrom(const CDGElementGeneral* source) {
  const auto* other = dynamic_cast<const ZaDgBSplineValueRecord*>(source);
  if (!other || other->m_grow != m_grow) return eWrongObjectType;
  m_values = other->m_values;
  return ZaDgKeptTail::directCopyFrom(source);
}

// Closed curves get the n - 1 interior knots i/n, so four poles give .25, .5, .75, and `full` has
// no effect on them. Open curves get n - k interior knots, with k zeros and k ones around them if
// `full` is set: six poles of order 4 give 1/3 and 2/3, or ten knots in full.
bool EBSplineKnots::createKnotsByDefault(bool closed, bool full, std::uint32_t n, std::uint32_t k,
                                         std::vector<double>& out) {
  out.clear();
  if (closed && n <= 1) return false;
  // This test must come before n - k is computed, since the unsigned difference would wrap.
  if (!closed && n < k) return false;
  // Success with an empty list: a single span has no interior knots.
  if (!closed && !full && n == k) return true;
  if (closed) {
    const double step = 1.0 / n;
    for (std::uint32_t i = 0; i + 1 < n; ++i) out.push_back((i + 1) * step);
    return true;
  }
  const double step = 1.0 / (n - k + 1);
  if (full) out.assign(k, 0.0);
  for (std::uint32_t i = 0; i < n - k; ++i) out.push_back((i + 1) * step);
  if (full) out.insert(out.end(), k, 1.0);
  return true;
}

// ----- Curve header -----
ZaDgBSplineCurveImpl::ZaDgBSplineCurveImpl(int dim) : m_dim(dim) {
  initGraphicRecord(*this, 27, dim);
  getElementHeader().SetProperties(std::uint16_t(getElementHeader().GetProperties() & ~Dgn8::kPropClassMask));
}

// The order is kept as order - 2 in the low five bits, so order 4 is stored as 2 and orders 2 to
// 33 fit. Orders below 2 leave the flags unchanged.
void ZaDgBSplineCurveImpl::setOrder(int order) {
  if (order < 2) return;
  m_flags = (m_flags & ~0x1Fu) | (std::uint32_t(order - 2) & 0x1Fu);
}

ZaResult ZaDgBSplineCurveImpl::dgnInFields(ZaDgRecordReader& in) {
  // An undo filer carries the whole curve, as saveUndoState writes it; other filers carry only the
  // flags and the two counts, with the curve data in the child records.
  if (in.filerType() == ZaDg::kUndoFiler) {
    restoreUndoState(in);
  } else {
    m_flags = in.rdUInt32();
    m_storedPoles = in.rdUInt32();
    m_storedKnots = in.rdUInt32();
  }
  // New data makes the cached answer of hasSelfIntersect void.
  m_checkNeeded = true;
  m_selfIntersects = false;
  return eOk;
}

void ZaDgBSplineCurveImpl::dgnOutFields(ZaDgRecordWriter& out) const {
  if (out.filerType() == ZaDg::kUndoFiler) {
    saveUndoState(out);
    return;
  }
  out.wrUInt32(m_flags);
  // The counts of the components; a header read without them (a record
  // on its own) keeps the counts it was read with.
  updateChildElements();
  // The counts are read from the child records, so pending changes had to be saved into them
  // first.
  const bool alone = numItemsIntoContainer() == 0;
  out.wrUInt32(alone ? m_storedPoles : getInternalPolesCount());
  out.wrUInt32(alone ? m_storedKnots : getInternalKnotsConut());
  writeTail(out);
}

// The sequence of fields must match restoreUndoState exactly, as nothing in the stream marks them.
// Points are written with three coordinates even for a 2D curve.
void ZaDgBSplineCurveImpl::saveUndoState(ZaDgRecordWriter& out) const {
  auto points = [&](const std::vector<ZaGePoint3d>& list) {
    out.wrInt32(std::int32_t(list.size()));
    for (const ZaGePoint3d& p : list) writePoint(out, p, 3);
  };
  out.wrUInt32(m_flags);
  points(m_poles);
  out.wrInt32(std::int32_t(m_weights.size()));
  for (double w : m_weights) out.wrDouble(w);
  out.wrInt32(m_knots.length());
  for (int i = 0; i < m_knots.length(); ++i) out.wrDouble(m_knots[i]);
  points(m_fitPoints);
  writePoint(out, ZaGePoint3d::kOrigin + m_startTangent, 3);
  writePoint(out, ZaGePoint3d::kOrigin + m_endTangent, 3);
  out.wrInt16(m_dataInit ? 1 : 0);
  out.wrInt16(m_modified ? 1 : 0);
}

void ZaDgBSplineCurveImpl::restoreUndoState(ZaDgRecordReader& in) {
  // Checks each count against the bytes left before the list is allocated, given the size of one
  // entry.
  auto count = [&](std::uint32_t size) {
    std::uint32_t n = in.rdUInt32();
    if (n > in.remaining() / size) throw ZaError(eEndOfFile);
    return n;
  };
  auto points = [&](std::vector<ZaGePoint3d>& list) {
    list.assign(count(24), ZaGePoint3d());
    for (ZaGePoint3d& p : list) p = readPoint(in, 3);
  };
  m_flags = in.rdUInt32();
  points(m_poles);
  m_weights.assign(count(8), 1.0);
  for (double& w : m_weights) w = readDouble(in);
  m_knots = ZaGeKnotVector(1e-9);
  std::vector<double> knots(count(8));
  for (double& k : knots) k = readDouble(in);
  std::sort(knots.begin(), knots.end());
  for (double k : knots) m_knots.append(k);
  points(m_fitPoints);
  m_startTangent = readPoint(in, 3).asVector();
  m_endTangent = readPoint(in, 3).asVector();
  m_dataInit = in.rdInt16() == 1;
  // The saved modified flag is read only to move past it. It is set below in any case, so the
  // child records are written again from the restored data, and the geometry curve is rebuilt on
  // demand.
  in.rdInt16();
  m_curveInit = false;
  m_modified = true;
}

// Remembers the id of each component by its element type: 21 for poles, 26 for knots, 28 for
// weights. The base class takes the child first, and a later child of the same type replaces the
// remembered id.
void ZaDgBSplineCurveImpl::add(ZaDgElement* child) {
  CDGComplexGeneral::add(child);
  if (!child) return;
  switch (child->getElementType()) {
    case 21: m_polesId = child->elementId(); break;
    case 26: m_knotsId = child->elementId(); break;
    case 28: m_weightsId = child->elementId(); break;
    default: break;
  }
}

void ZaDgBSplineCurveImpl::updateDgnElementData() const {
  // The base class iterator is called by name. The override in this class would save pending
  // changes first, and the save functions call this method, so it would recurse.
  ZaDgElementIteratorPtr it = CDGComplexGeneral::createIterator(true, true);
  for (; !it.isNull() && !it->done(); it->step(true, true)) {
    ZaDgElementPtr child = it->item().openObject(ZaDg::kForRead, false);
    if (child.isNull()) continue;
    switch (child->getElementType()) {
      case 21: m_polesId = it->item(); break;
      case 26: m_knotsId = it->item(); break;
      case 28: m_weightsId = it->item(); break;
      default: break;
    }
  }
}

// Pending changes are saved first, so a caller walking the children sees the curve as it is in
// memory.
ZaDgElementIteratorPtr ZaDgBSplineCurveImpl::createIterator(bool atBeginning, bool skipErased) const {
  updateChildElements();
  return CDGComplexGeneral::createIterator(atBeginning, skipErased);
}

std::uint32_t ZaDgBSplineCurveImpl::getInternalPolesCount() const {
  if (m_polesId.isNull()) updateDgnElementData();
  if (m_polesId.isNull()) return 0;
  ZaDgElementPtr child = m_polesId.openObject(ZaDg::kForRead, false);
  if (auto* p2 = dynamic_cast<ZaDgBSplinePoles2d*>(child.get())) return p2->getVerticesCount();
  if (auto* p3 = dynamic_cast<ZaDgBSplinePoles3d*>(child.get())) return p3->getVerticesCount();
  return 0;
}

std::uint32_t ZaDgBSplineCurveImpl::getInternalKnotsConut() const {
  if (m_knotsId.isNull()) updateDgnElementData();
  if (m_knotsId.isNull()) return 0;
  ZaSmartPtr<ZaDgBSplineKnots> knots = zadgOpenChild<ZaDgBSplineKnots>(m_knotsId, ZaDg::kForRead);
  // An element of another kind under the knots id is an error here, whereas getInternalPolesCount
  // reports 0 in the like case.
  if (knots.isNull()) throw ZaError(eNotThatKindOfClass);
  return knots->getKnotsCount();
}

// The class of the child decides how it is read, not m_dim. An empty list counts as failure, which
// makes initData fail too.
bool ZaDgBSplineCurveImpl::getInternalPoles(std::vector<ZaGePoint3d>& out) const {
  out.clear();
  if (m_polesId.isNull()) updateDgnElementData();
  if (m_polesId.isNull()) return false;
  ZaDgElementPtr child = m_polesId.openObject(ZaDg::kForRead, false);
  if (auto* p2 = dynamic_cast<ZaDgBSplinePoles2d*>(child.get())) out = p2->poles()->poles();
  if (auto* p3 = dynamic_cast<ZaDgBSplinePoles3d*>(child.get())) out = p3->poles()->poles();
  return !out.empty();
}

bool ZaDgBSplineCurveImpl::getInternalKnots(ZaGeKnotVector& out) const {
  out = ZaGeKnotVector(1e-9);
  if (m_knotsId.isNull()) updateDgnElementData();
  ZaSmartPtr<ZaDgBSplineKnots> knots = zadgOpenChild<ZaDgBSplineKnots>(m_knotsId, ZaDg::kForRead);
  if (knots.isNull()) return false;
  // In ascending order whatever the stored order.
  std::vector<double> values = knots->knots()->values();
  std::sort(values.begin(), values.end());
  for (double v : values) out.append(v);
  return !out.isEmpty();
}

bool ZaDgBSplineCurveImpl::getInternalWeights(std::vector<double>& out) const {
  out.clear();
  // A curve not flagged rational, with no weights child known, is answered without searching the
  // children.
  if (m_weightsId.isNull() && !getRationalFlag()) return false;
  if (m_weightsId.isNull()) updateDgnElementData();
  ZaSmartPtr<ZaDgBSplineWeights> weights = zadgOpenChild<ZaDgBSplineWeights>(m_weightsId, ZaDg::kForRead);
  if (weights.isNull()) return false;
  out = weights->weights()->values();
  return !out.empty();
}

// Loads the curve from the child records once; later calls return at once while m_dataInit holds.
// Without poles it fails and will try again on the next call.
bool ZaDgBSplineCurveImpl::initData() const {
  if (m_dataInit) return true;
  std::vector<ZaGePoint3d> points;
  if (!getInternalPoles(points)) {
    m_dataInit = false;
    return false;
  }
  ZaGeKnotVector knots(1e-9);
  std::vector<double> weights;
  // Neither result is tested: a curve without stored knots gets default ones in CurveContainer,
  // and missing weights are filled with 1.
  getInternalKnots(knots);
  getInternalWeights(weights);
  if (getFitDataFlag()) {
    // The last two points are the tangent points of the end tangents.
    const std::size_t m = points.size();
    m_startTangent = m_endTangent = ZaGeVector3d();
    // Of six stored points, 0 to 3 are fit points, the start tangent is point 4 minus point 0 and
    // the end tangent is point 3 minus point 5. With three points or fewer, all are fit points and
    // the tangents stay zero.
    if (m > 3) {
      m_startTangent = points[m - 2] - points[0];
      m_endTangent = points[m - 3] - points[m - 1];
      points.resize(m - 2);
    }
    m_fitPoints = points;
  } else {
    m_poles = points;
    m_knots = knots;
    if (getRationalFlag())
      m_weights = weights, m_weights.resize(m_poles.size(), 1.0);
    else
      m_weights.clear();
  }
  m_dataInit = true;
  return true;
}

// Replaces the curve by poles and drops any fit data. The order and the closed and rational flags
// are not changed here, yet buildPlainCurve reads them, so they must agree with the new data.
void ZaDgBSplineCurveImpl::setData(const std::vector<ZaGePoint3d>& poles, const std::vector<double>& weights,
                                   const ZaGeKnotVector& knots) {
  m_poles = poles;
  m_weights = weights;
  m_knots = knots;
  m_fitPoints.clear();
  m_startTangent = m_endTangent = ZaGeVector3d();
  setFitDataFlag(false);
  m_dataInit = true;
  m_modified = true;
  m_checkNeeded = true;
  regenerateNurbsCurve();
}

void ZaDgBSplineCurveImpl::setFit(const std::vector<ZaGePoint3d>& fit, const ZaGeVector3d& start,
                                  const ZaGeVector3d& end) {
  m_fitPoints = fit;
  m_startTangent = start;
  m_endTangent = end;
  // Old knots would belong to other points, and buildFitCurve rejects a knot count that does not
  // match. The poles are filled in later by updateNurbsData.
  m_knots = ZaGeKnotVector(1e-9);
  setFitDataFlag(true);
  setOrder(4);
  m_dataInit = true;
  m_modified = true;
  m_checkNeeded = true;
  regenerateNurbsCurve();
}

// Writes the points into the poles child, creating it if there is none. The stored id is looked up
// first so that an existing child is reused and no second one is added.
void ZaDgBSplineCurveImpl::savePoles(const std::vector<ZaGePoint3d>& points) const {
  if (m_polesId.isNull()) updateDgnElementData();
  // Saving is triggered from const methods such as dgnOutFields and createIterator, but adding a
  // child needs the non-const element.
  auto* self = const_cast<ZaDgBSplineCurveImpl*>(this);
  auto fill = [&](auto poles) {
    poles->setVerticesCount(std::uint32_t(points.size()));
    for (std::uint32_t i = 0; i < points.size(); ++i) poles->setVertexAt(i, points[i]);
  };
  if (m_dim == 3) {
    ZaSmartPtr<ZaDgBSplinePoles3d> poles = zadgOpenChild<ZaDgBSplinePoles3d>(m_polesId, ZaDg::kForWrite);
    // A known id that does not open as the expected class must not lead to a second poles child.
    if (!m_polesId.isNull() && poles.isNull()) throw ZaError(eNotThatKindOfClass);
    if (poles.isNull()) {
      if (!ZaDgBSplinePoles3d::desc()) throw ZaError(eNotInitializedYet);
      poles = ZaDgBSplinePoles3d::createObject();
      self->add(poles.get());
    }
    fill(poles.get());
  } else {
    ZaSmartPtr<ZaDgBSplinePoles2d> poles = zadgOpenChild<ZaDgBSplinePoles2d>(m_polesId, ZaDg::kForWrite);
    if (!m_polesId.isNull() && poles.isNull()) throw ZaError(eNotThatKindOfClass);
    if (poles.isNull()) {
      if (!ZaDgBSplinePoles2d::desc()) throw ZaError(eNotInitializedYet);
      poles = ZaDgBSplinePoles2d::createObject();
      self->add(poles.get());
    }
    fill(poles.get());
  }
}

void ZaDgBSplineCurveImpl::saveKnots(const ZaGeKnotVector& knots, std::uint32_t poles) const {
  if (m_knotsId.isNull()) updateDgnElementData();
  ZaSmartPtr<ZaDgBSplineKnots> child = zadgOpenChild<ZaDgBSplineKnots>(m_knotsId, ZaDg::kForWrite);
  if (knots.isEmpty()) {
    // With no knots, flag bits 24 and 27 are both cleared, the child is erased and its id
    // forgotten, so a later save creates a new one.
    m_flags &= ~((1u << 24) | (1u << 27));
    if (!child.isNull()) child->erase();
    m_knotsId = ZaDgElementId();
    return;
  }
  m_flags |= 1u << 24;
  // Bit 27 marks a list longer than the number of poles, and is never set for fit data. Six poles
  // with two interior knots leave it clear; with ten knots it is set.
  bool full = std::uint32_t(knots.length()) >= poles + 1 && !getFitDataFlag();
  m_flags = full ? (m_flags | (1u << 27)) : (m_flags & ~(1u << 27));
  if (child.isNull()) {
    if (!ZaDgBSplineKnots::desc()) throw ZaError(eNotInitializedYet);
    child = ZaDgBSplineKnots::createObject();
    const_cast<ZaDgBSplineCurveImpl*>(this)->add(child.get());
  }
  child->setKnotsCount(std::uint32_t(knots.length()));
  for (int i = 0; i < knots.length(); ++i) child->setKnotAt(std::uint32_t(i), knots[i]);
}

void ZaDgBSplineCurveImpl::saveWeights(const std::vector<double>& weights) const {
  if (m_weightsId.isNull()) updateDgnElementData();
  ZaSmartPtr<ZaDgBSplineWeights> child = zadgOpenChild<ZaDgBSplineWeights>(m_weightsId, ZaDg::kForWrite);
  // No weights means no child: an existing one is erased and its id forgotten.
  if (weights.empty()) {
    if (!child.isNull()) child->erase();
    m_weightsId = ZaDgElementId();
    return;
  }
  if (child.isNull()) {
    if (!ZaDgBSplineWeights::desc()) throw ZaError(eNotInitializedYet);
    child = ZaDgBSplineWeights::createObject();
    const_cast<ZaDgBSplineCurveImpl*>(this)->add(child.get());
  }
  child->setWeightsCount(std::uint32_t(weights.size()));
  for (std::uint32_t i = 0; i < weights.size(); ++i) child->setWeightAt(i, weights[i]);
}

// Carries the curve in memory over to the child records if it has changed since the last save.
void ZaDgBSplineCurveImpl::updateChildElements() const {
  if (!m_modified) return;
  if (getFitDataFlag()) {
    std::vector<ZaGePoint3d> points = m_fitPoints;
    // The inverse of initData: each tangent is stored as a point, the first fit point plus the
    // start tangent and the last minus the end tangent, so four fit points become six poles. An
    // empty list has no first or last point to start from.
    if (!points.empty()) {
      points.push_back(m_fitPoints.front() + m_startTangent);
      points.push_back(m_fitPoints.back() - m_endTangent);
    }
    savePoles(points);
    saveKnots(m_knots, std::uint32_t(points.size()));
    saveWeights({});
  } else {
    savePoles(m_poles);
    saveKnots(m_knots, std::uint32_t(m_poles.size()));
    saveWeights(m_weights);
  }
  // Cleared only after all three saves, so that an exception in one of them leaves the change
  // pending.
  m_modified = false;
}

// Copies the stored fields, the curve data and the caches, but not the ids of the children, which
// name records belonging to the source. The dimensions must agree.
ZaResult ZaDgBSplineCurveImpl::directCopyFrom(const CDGElementGeneral* source) {
  const auto* other = dynamic_cast<const ZaDgBSplineCurveImpl*>(source);
  if (!other || other->m_dim != m_dim) return eWrongObjectType;
  m_flags = other->m_flags;
  m_storedPoles = other->m_storedPoles;
  m_storedKnots = other->m_storedKnots;
  m_poles = other->m_poles;
  m_weights = other->m_weights;
  m_knots = other->m_knots;
  m_fitPoints = other->m_fitPoints;
  m_startTangent = other->m_startTangent;
  m_endTangent = other->m_endTangent;
  m_curve = other->m_curve;
  m_modified = other->m_modified;
  m_dataInit = other->m_dataInit;
  m_curveInit = other->m_curveInit;
  m_checkNeeded = other->m_checkNeeded;
  m_selfIntersects = other->m_selfIntersects;
  m_snapshot = other->m_snapshot;
  return ZaDgKeptTail::directCopyFrom(source);
}

void ZaDgBSplineCurveImpl::saveState() {
  // The values must follow the order of the members in Snapshot. Neighbours such as m_poles and
  // m_fitPoints have the same type, so swapping them would still compile. There is one snapshot,
  // and a second call overwrites it.
  m_snapshot = Snapshot{m_flags,      m_storedPoles,  m_storedKnots, m_poles,    m_fitPoints, m_weights,
                        m_knots,      m_startTangent, m_endTangent,  m_curve,    m_modified,  m_dataInit,
                        m_curveInit};
}

void ZaDgBSplineCurveImpl::restoreState() {
  const Snapshot& s = m_snapshot;
  m_flags = s.flags;
  m_storedPoles = s.storedPoles;
  m_storedKnots = s.storedKnots;
  m_poles = s.poles;
  m_fitPoints = s.fitPoints;
  m_weights = s.weights;
  m_knots = s.knots;
  m_startTangent = s.startTangent;
  m_endTangent = s.endTangent;
  m_curve = s.curve;
  m_modified = s.modified;
  m_dataInit = s.dataInit;
  m_curveInit = s.curveInit;
}

// ----- The geometry-library curve -----
void ZaDgBSplineCurveImpl::buildFitCurve() const {
  const std::size_t f = m_fitPoints.size();
  if (f < 2) throw ZaError(eInvalidInput);
  // Knots are optional, but if present they must number f + 2 * order - 2, which is 11 for five
  // points of order 4. They are only checked here; the curve takes its spacing from the
  // chord-length flag.
  if (!m_knots.isEmpty() && std::size_t(m_knots.length()) != f + 2u * std::size_t(getOrder()) - 2u)
    throw ZaError(eInvalidInput);
  // A vector of almost no length is passed on unchanged, since it has no usable direction.
  auto unit = [](ZaGeVector3d v) { return v.length() > 1e-10 ? v.normal() : v; };
  ZaGeVector3d start = m_startTangent, end = m_endTangent;
  // A closed curve without tangents gets the same one at both ends, the sum of its last and first
  // chords, so that it passes smoothly through the joint.
  if (getClosedFlag() && start.isZeroLength() && end.isZeroLength() && f >= 2)
    start = end = (m_fitPoints[f - 1] - m_fitPoints[f - 2]) + (m_fitPoints[1] - m_fitPoints[0]);
  ZaGe::ZaGeKnotParameterization param = getChordLenKnotsFlag() ? ZaGe::kChord : ZaGe::kUniform;
  m_curve.setFitData(zadgGeArray(m_fitPoints), unit(start), unit(end), param, ZaGeContext::gTol);
}

void ZaDgBSplineCurveImpl::buildPlainCurve() const {
  // Missing weights count as 1 and negative ones are taken by their absolute value.
  std::vector<double> weights(m_poles.size(), 1.0);
  for (std::size_t i = 0; i < m_weights.size() && i < weights.size(); ++i) weights[i] = std::fabs(m_weights[i]);
  // CurveContainer completes the knots, opens a closed curve and clamps both ends;
  // correctNurbCurveKnots relies on that form and so comes after it. Weights of a non-rational
  // curve are dropped in between.
  NURBSTools::CurveContainer c(m_poles, weights, zadgKnotList(m_knots), getOrder(), getClosedFlag());
  if (!getRationalFlag()) c.weights.clear();
  NURBSTools::correctNurbCurveKnots(c.knots, c.order, c.points, c.weights);
  ZaGeKnotVector knots(int(c.knots.size()), c.knots.data(), ZaGeKnotVector::globalKnotTolerance);
  ZaGeDoubleArray w;
  for (double v : c.weights) w.append(v);
  m_curve = ZaGeNurbCurve3d(c.order - 1, knots, zadgGeArray(c.points), w, false);
}

// Builds m_curve once and returns eOk even if the construction fails. getGeCurvePtr therefore also
// tests for control points before handing the curve out.
ZaResult ZaDgBSplineCurveImpl::generateGeCurve() const {
  if (m_curveInit) return eOk;
  if (!m_dataInit && !initData()) {
    m_curveInit = false;
    return eDegenerateGeometry;
  }
  try {
    if (getFitDataFlag())
      buildFitCurve();
    else
      buildPlainCurve();
  } catch (const ZaError&) {
    // The curve keeps its previous value.
  }
  // Set after a failed build too, so the same data is not tried again on each call. It must
  // precede updateNurbsData, which does nothing while the flag is off.
  m_curveInit = true;
  updateNurbsData();
  return eOk;
}

// For fit data only: copies knots, poles and weights back from the finished curve, so that m_poles
// holds its control polygon beside m_fitPoints. The knots are divided by the last one and end at
// 1.
void ZaDgBSplineCurveImpl::updateNurbsData() const {
  if (!m_curveInit || !getFitDataFlag()) return;
  try {
    m_knots = NURBSTools::convertGeKnotsToDgnCompressedKnots(m_curve.knots(), getOrder(), true, false);
    m_poles.clear();
    m_weights.clear();
    for (int i = 0; i < m_curve.numControlPoints(); ++i) m_poles.push_back(m_curve.controlPointAt(i));
    if (m_curve.isRational())
      for (int i = 0; i < m_curve.numWeights(); ++i) m_weights.push_back(m_curve.weightAt(i));
  } catch (const ZaError&) {
    m_knots = ZaGeKnotVector(1e-9);
  }
}

// With build false, only a curve already generated is returned. A curve without control points
// counts as none.
const ZaGeNurbCurve3d* ZaDgBSplineCurveImpl::getGeCurvePtr(bool build) const {
  if (m_curveInit) return m_curve.numControlPoints() > 0 ? &m_curve : nullptr;
  if (!build) return nullptr;
  return updateNurbsCurve() && m_curve.numControlPoints() > 0 ? &m_curve : nullptr;
}

// Samples are added to what `points` already holds. If sampling throws, `points` is set to the fit
// points or poles instead, and the result is still true.
bool ZaDgBSplineCurveImpl::getPoints(std::vector<ZaGePoint3d>& points, double deviation) const {
  const ZaGeNurbCurve3d* c = getGeCurvePtr(true);
  if (!c) return false;
  try {
    ZaGePoint3dArray samples;
    c->appendSamplePoints(c->startParam(), c->endParam(), deviation, samples, nullptr);
    points.insert(points.end(), samples.begin(), samples.end());
  } catch (const ZaError&) {
    points = getFitDataFlag() ? m_fitPoints : m_poles;
  }
  return true;
}

bool ZaDgBSplineCurveImpl::getNormal(ZaGeVector3d& normal) const {
  // A 2D curve lies in the xy plane, so the answer does not need the curve to be built.
  if (m_dim == 2) {
    normal = ZaGeVector3d::kZAxis;
    return true;
  }
  const ZaGeNurbCurve3d* c = getGeCurvePtr(true);
  if (!c) return false;
  std::vector<ZaGePoint3d> points;
  for (int i = 0; i < c->numControlPoints(); ++i) points.push_back(c->controlPointAt(i));
  normal = Dgn8::getNormal(points, true, 1e-5, 0.01);
  return true;
}

bool ZaDgBSplineCurveImpl::hasSelfIntersect() const {
  // The answer is kept until the data changes; setData, setFit, transformBy and reading set
  // m_checkNeeded again.
  if (!m_checkNeeded) return m_selfIntersects;
  m_selfIntersects = false;
  auto crosses = [](const std::vector<ZaGePoint3d>& points) {
    std::vector<ZaGePoint2d> polygon;
    for (const ZaGePoint3d& p : points) polygon.emplace_back(p.x, p.y);
    if (!polygon.empty() && !(polygon.front() == polygon.back())) polygon.push_back(polygon.front());
    // The test looks at x and y only. Five points are four corners plus the repeated first one,
    // and a triangle cannot cross itself. Lists of more than 501 points are not tested and count
    // as not crossing.
    return polygon.size() >= 5 && polygon.size() <= 501 && Dgn8::isPolygonSelfIntersect(polygon);
  };
  // An open curve is reported as not crossing itself.
  if (getClosedFlag() && initData()) {
    const std::vector<ZaGePoint3d>& outline = m_poles.empty() ? m_fitPoints : m_poles;
    // The control polygon first: a curve inside a simple one is simple.
    if (crosses(outline)) {
      if (const ZaGeNurbCurve3d* c = getGeCurvePtr(true)) {
        ZaGeExtents3d box;
        for (const ZaGePoint3d& p : outline) box.addPoint(p);
        ZaGePoint3dArray samples;
        // The sampling tolerance follows the size of the curve: a thousandth of the diagonal of
        // its box, so 0.1 for a diagonal of 100.
        c->getSamplePoints(c->startParam(), c->endParam(), box.minPoint().distanceTo(box.maxPoint()) / 1000,
                           samples, nullptr);
        std::vector<ZaGePoint3d> points(samples.begin(), samples.end());
        m_selfIntersects = crosses(points);
      }
    }
  }
  m_checkNeeded = false;
  return m_selfIntersects;
}

ZaResult ZaDgBSplineCurveImpl::transformBy(const ZaGeMatrix3d& m) {
  // Without poles there is nothing to transform, which is not treated as an error.
  if (!initData()) return eOk;
  for (ZaGePoint3d& p : m_poles) p = zadgTransformPole(m, p, m_dim);
  for (ZaGePoint3d& p : m_fitPoints) p = zadgTransformPole(m, p, m_dim);
  if (m_dim == 3) {
    m_startTangent = m * m_startTangent;
    m_endTangent = m * m_endTangent;
  } else {
    // Tangents are differences of points, so the translation column is left out here, unlike in
    // zadgTransformPole.
    auto plane = [&](const ZaGeVector3d& v) {
      return ZaGeVector3d(m[0][0] * v.x + m[0][1] * v.y, m[1][0] * v.x + m[1][1] * v.y, 0.0);
    };
    m_startTangent = plane(m_startTangent);
    m_endTangent = plane(m_endTangent);
  }
  // The child records still hold the old coordinates until updateChildElements next runs.
  m_modified = true;
  m_checkNeeded = true;
  regenerateNurbsCurve();
  return eOk;
}
