// Stored forms and geometry of the line and curve records.
#include "dgn/elements/curves/ZaDgCurveRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dgn/elements/ZaDgPolygonTests.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "runtime/rx/ZaError.h"

namespace ZaDgCurveFiling {
// On a little-endian machine these bytes form 0x7FEFFFFFFFFFFFFF, the largest finite double. Being
// finite, it passes through readDouble unchanged when a record is read back.
double breakValue() {
  std::uint8_t bytes[8];
  std::memset(bytes, 0xFF, sizeof bytes);
  bytes[6] = 0xEF;
  bytes[7] = 0x7F;
  double v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

ZaGePoint3d breakPoint() { return ZaGePoint3d(breakValue(), breakValue(), breakValue()); }

// z counts for dimension 3 only. A NaN would compare false and pass as in range, but readDouble
// lets none in from a record.
bool outOfRange(const ZaGePoint3d& p, int dim) {
  return std::fabs(p.x) > kOutOfRange || std::fabs(p.y) > kOutOfRange || (dim == 3 && std::fabs(p.z) > kOutOfRange);
}

// The value is examined as bits before it becomes a double. Infinities and NaNs have the exponent
// 0x7FF: they set bad, when given, and read as 0. Denormals also read as 0 but do not set bad. The
// shift drops the sign bit, so both zeros pass.
double readDouble(ZaDgRecordReader& in, bool* bad) {
  std::uint64_t bits = in.rdUInt64();
  std::uint32_t exponent = std::uint32_t(bits >> 52) & 0x7FF;
  if (exponent == 0x7FF && bad) *bad = true;
  // A zero keeps its sign, so that a record writes back as it was read.
  if ((exponent == 0 && (bits << 1) != 0) || exponent == 0x7FF) return 0.0;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

ZaGePoint3d readPoint(ZaDgRecordReader& in, int dim, bool* bad) {
  ZaGePoint3d p;
  p.x = readDouble(in, bad);
  p.y = readDouble(in, bad);
  // A 2D record stores no z, so nothing is read for it; reading one would shift all the fields
  // that follow.
  p.z = dim == 3 ? readDouble(in, bad) : 0.0;
  return p;
}

// The filer's type overrides the record's own dimension. This is how a 2D record is written in 3D
// form and the reverse.
int storedDim(const ZaDgRecordWriter& out, int dim) {
  if (out.filerType() == ZaDg::kTo3dFiler) return 3;
  if (out.filerType() == ZaDg::kTo2dFiler) return 2;
  return dim;
}

void writePoint(ZaDgRecordWriter& out, const ZaGePoint3d& p, int dim) {
  out.wrDouble(p.x);
  out.wrDouble(p.y);
  int stored = storedDim(out, dim);
  // A 2D point written as 3D gets z = 0, and a 3D point written as 2D loses its z.
  if (stored == 3) out.wrDouble(dim == 3 ? p.z : 0.0);
}

ZaGeQuaternion readQuaternion(ZaDgRecordReader& in) {
  ZaGeQuaternion q;
  q.w = readDouble(in);
  q.x = readDouble(in);
  q.y = readDouble(in);
  q.z = readDouble(in);
  // Four zeros are no rotation and would make every row of the matrix zero, so they are read as
  // the identity.
  if (q.w == 0.0 && q.x == 0.0 && q.y == 0.0 && q.z == 0.0) q.w = 1.0;
  return q;
}

void writeQuaternion(ZaDgRecordWriter& out, const ZaGeQuaternion& q) {
  for (double v : {q.w, q.x, q.y, q.z}) out.wrDouble(v);
}

// Expects a unit quaternion; any other length scales the rows by its square. For w = z = √½ the
// rows are (0,-1,0), (1,0,0) and (0,0,1). The conic placement takes its axes from these rows, not
// from the columns.
void quaternionRows(const ZaGeQuaternion& q, ZaGeVector3d& r0, ZaGeVector3d& r1, ZaGeVector3d& r2) {
  double w = q.w, x = q.x, y = q.y, z = q.z;
  r0.set(w * w + x * x - y * y - z * z, 2 * (x * y - w * z), 2 * (x * z + w * y));
  r1.set(2 * (x * y + w * z), w * w - x * x + y * y - z * z, 2 * (y * z - w * x));
  r2.set(2 * (x * z - w * y), 2 * (y * z + w * x), w * w - x * x - y * y + z * z);
}

ZaGeQuaternion quaternionFromRows(const ZaGeVector3d& p, const ZaGeVector3d& s, const ZaGeVector3d& n) {
  // The quaternion whose rotation matrix (rows r0, r1, r2 above) has the
  // rows p, s, n.
  double m[3][3] = {{p.x, p.y, p.z}, {s.x, s.y, s.z}, {n.x, n.y, n.z}};
  // The branches choose the component that is large enough to divide by, so r never comes near
  // zero. The rows must be orthonormal and right-handed for this to hold.
  double trace = m[0][0] + m[1][1] + m[2][2];
  ZaGeQuaternion q;
  // The trace is 4w² - 1, so a positive one means |w| > 0.5 and r > 2.
  if (trace > 0) {
    double r = std::sqrt(1.0 + trace) * 2;
    q.set(0.25 * r, (m[2][1] - m[1][2]) / r, (m[0][2] - m[2][0]) / r, (m[1][0] - m[0][1]) / r);
  } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    // A half turn about x has the diagonal 1, -1, -1. The trace is -1, r is 4, and the result is x
    // = 1 with the other components 0.
    double r = std::sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]) * 2;
    q.set((m[2][1] - m[1][2]) / r, 0.25 * r, (m[0][1] + m[1][0]) / r, (m[0][2] + m[2][0]) / r);
  } else if (m[1][1] > m[2][2]) {
    double r = std::sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]) * 2;
    q.set((m[0][2] - m[2][0]) / r, (m[0][1] + m[1][0]) / r, 0.25 * r, (m[1][2] + m[2][1]) / r);
  } else {
    double r = std::sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]) * 2;
    q.set((m[1][0] - m[0][1]) / r, (m[0][2] + m[2][0]) / r, (m[1][2] + m[2][1]) / r, 0.25 * r);
  }
  return q;
}

void initGraphicRecord(CDGElementGeneral& record, std::int32_t type, int dim) {
  CDGDispHeader& header = record.getElementHeader();
  header.header().type = type;
  header.AttachDisplayHeader();
  // A dim of 0 leaves the 3D flag as it is, which the complex curves use because their own record
  // holds no points.
  if (dim) record.Set3D(dim == 3 ? 1 : 0);
  // Clears the class bits only and keeps the other properties.
  header.SetProperties(std::uint16_t(header.GetProperties() & ~Dgn8::kPropClassMask));
}
}  // namespace ZaDgCurveFiling

using namespace ZaDgCurveFiling;

namespace {
ZaGePoint3d zadgTransformPoint(const ZaGeMatrix3d& m, const ZaGePoint3d& p, int dim) {
  if (dim == 3) return m * p;
  // The plane part of m: rows and columns 0, 1 and 3.
  return ZaGePoint3d(m[0][0] * p.x + m[0][1] * p.y + m[0][3], m[1][0] * p.x + m[1][1] * p.y + m[1][3], 0.0);
}
}  // namespace

// ----- Lines -----
template <int Dim>
ELineT<Dim>::ELineT() {
  initGraphicRecord(*this, 3, Dim);
}

template <int Dim>
ZaResult ELineT<Dim>::dgnInFields(ZaDgRecordReader& in) {
  // The order of reading is the record layout and has to match dgnOutFields.
  m_start = readPoint(in, Dim);
  m_end = readPoint(in, Dim);
  return eOk;
}

template <int Dim>
void ELineT<Dim>::dgnOutFields(ZaDgRecordWriter& out) const {
  writePoint(out, m_start, Dim);
  writePoint(out, m_end, Dim);
  this->writeTail(out);
}

template <int Dim>
void ELineT<Dim>::transformBy(const ZaGeMatrix3d& m) {
  m_start = zadgTransformPoint(m, m_start, Dim);
  m_end = zadgTransformPoint(m, m_end, Dim);
}

template <int Dim>
ZaGePoint3d ELineT<Dim>::GetVertex(std::uint32_t i) const {
  // A line has exactly the vertices 0 and 1.
  if (i > 1) throw ZaError_InvalidIndex();
  return i ? m_end : m_start;
}

template <int Dim>
void ELineT<Dim>::SetVertex(std::uint32_t i, const ZaGePoint3d& p) {
  if (i > 1) throw ZaError_InvalidIndex();
  (i ? m_end : m_start) = ZaGePoint3d(p.x, p.y, Dim == 3 ? p.z : 0.0);
}

// With the bodies in this source file, only the dimensions instantiated here can be used by other
// code.
template class ELineT<2>;
template class ELineT<3>;

// ----- Multi-vertex records -----
template <int Dim>
EMultiVertices<Dim>::EMultiVertices(std::int32_t type) {
  initGraphicRecord(*this, type, Dim);
  // Adds one property bit to the 2D forms and keeps those already set.
  if (Dim == 2) m_header.SetProperties(std::uint16_t(m_header.GetProperties() | 0x0200));
}

template <int Dim>
void EMultiVertices<Dim>::readVertexData(ZaDgRecordReader& in) {
  std::uint32_t count = in.rdUInt32();
  m_reserved = in.rdInt32();
  // A count the data cannot hold is never believed: above the repair limit
  // it becomes what the data holds; below it the reads stop at the end.
  std::uint32_t whole = in.remaining() / (8u * Dim);
  // With 160 bytes left, a 2D record can hold 10 vertices. A count above the repair limit is
  // replaced by 10.
  if (count > kCountRepairLimit) count = whole;
  // In the same case a count of 12 that is under the repair limit is refused here, before memory
  // is taken for the vertices.
  if (count > whole) throw ZaError(eEndOfFile);
  m_vertices.assign(count, ZaGePoint3d());
  // With the flag set, one bad coordinate turns the whole vertex into a break. Without it, only
  // that coordinate becomes 0 and the vertex stays in the line.
  bool convert = getConvertIncorrectValuesToBreakFlag();
  for (ZaGePoint3d& v : m_vertices) {
    bool bad = false;
    v = readPoint(in, Dim, &bad);
    if (convert && bad) v = Dim == 3 ? breakPoint() : ZaGePoint3d(breakValue(), breakValue(), 0.0);
  }
  // Derived data is computed from m_vertices, so each method here that changes them ends in
  // touch().
  touch();
}

template <int Dim>
void EMultiVertices<Dim>::writeVertexData(ZaDgRecordWriter& out) const {
  // The count comes from the list itself, so it cannot disagree with the vertices that follow.
  // Break vertices are counted and written like the others.
  out.wrInt32(std::int32_t(m_vertices.size()));
  out.wrInt32(m_reserved);
  for (const ZaGePoint3d& v : m_vertices) writePoint(out, v, Dim);
}

template <int Dim>
ZaResult EMultiVertices<Dim>::dgnInFields(ZaDgRecordReader& in) {
  readVertexData(in);
  return eOk;
}

template <int Dim>
void EMultiVertices<Dim>::dgnOutFields(ZaDgRecordWriter& out) const {
  writeVertexData(out);
  this->writeTail(out);
}

template <int Dim>
ZaGePoint3d EMultiVertices<Dim>::GetVertex(std::uint32_t i) const {
  if (i >= m_vertices.size()) throw ZaError_InvalidIndex();
  return m_vertices[i];
}

template <int Dim>
void EMultiVertices<Dim>::SetVertex(std::uint32_t i, const ZaGePoint3d& p) {
  if (i >= m_vertices.size()) throw ZaError_InvalidIndex();
  m_vertices[i] = ZaGePoint3d(p.x, p.y, Dim == 3 ? p.z : 0.0);
  touch();
}

template <int Dim>
void EMultiVertices<Dim>::AddVertex(const ZaGePoint3d& p) {
  m_vertices.push_back(ZaGePoint3d(p.x, p.y, Dim == 3 ? p.z : 0.0));
  touch();
}

template <int Dim>
void EMultiVertices<Dim>::InsertVertex(std::uint32_t i, const ZaGePoint3d& p) {
  // An index at or beyond the end appends, whereas SetVertex and RemoveVertexAt throw for it.
  if (i >= m_vertices.size()) return AddVertex(p);
  m_vertices.insert(m_vertices.begin() + i, ZaGePoint3d(p.x, p.y, Dim == 3 ? p.z : 0.0));
  touch();
}

template <int Dim>
void EMultiVertices<Dim>::RemoveVertexAt(std::uint32_t i) {
  if (i >= m_vertices.size()) throw ZaError_InvalidIndex();
  m_vertices.erase(m_vertices.begin() + i);
  touch();
}

template <int Dim>
void EMultiVertices<Dim>::RemoveLastVertex() {
  // Removing from an empty list does nothing and raises no error.
  if (!m_vertices.empty()) m_vertices.pop_back();
  touch();
}

template <int Dim>
ZaResult EMultiVertices<Dim>::RemoveAllVertices() {
  m_vertices.clear();
  touch();
  return eOk;
}

// Builds the list on demand and keeps it until the vertices change, so a const call can still
// write to the cache. The reference refers to that cache, and its contents change with the next
// rebuild.
template <int Dim>
const std::vector<ZaGePoint3d>& EMultiVertices<Dim>::getParamVertices() const {
  if (!m_paramsDirty) return m_paramVertices;
  m_paramVertices.clear();
  for (const ZaGePoint3d& v : m_vertices) {
    if (outOfRange(v, Dim)) continue;
    // The comparison is with the last vertex kept, not the last one stored. A, A, break, A, B
    // therefore becomes A, B.
    if (!m_paramVertices.empty() && v.isEqualTo(m_paramVertices.back())) continue;
    m_paramVertices.push_back(v);
  }
  m_paramsDirty = false;
  return m_paramVertices;
}

// Sums the distances between good vertices up to index k. For (0,0), break, (3,4) index 2 gives 5,
// and the break at index 1 gives 0, the value of the last good vertex before it. An index beyond
// the end gives the full length, but an empty record throws.
template <int Dim>
double EMultiVertices<Dim>::getParamAtVertex(std::uint32_t k) const {
  if (m_vertices.empty()) throw ZaError_InvalidIndex();
  double sum = 0.0;
  const ZaGePoint3d* previous = nullptr;
  for (std::uint32_t i = 0; i < m_vertices.size() && i <= k; ++i) {
    const ZaGePoint3d& v = m_vertices[i];
    // Breaks are recognised by x and y alone, in 3D as well.
    if (outOfRange(v, 2)) continue;
    if (previous) sum += previous->distanceTo(v);
    previous = &v;
  }
  return sum;
}

// Replaces the contents of points. With skip false the break vertices stay in, so the indexes
// still match the stored ones.
template <int Dim>
void EMultiVertices<Dim>::getPoints(std::vector<ZaGePoint3d>& points, bool skip) const {
  points.clear();
  points.reserve(m_vertices.size());
  for (const ZaGePoint3d& v : m_vertices)
    if (!skip || !outOfRange(v, Dim)) points.push_back(v);
}

template <int Dim>
void EMultiVertices<Dim>::transformBy(const ZaGeMatrix3d& m) {
  // A break vertex is a marker and not a place. Moving it would change the marker's value, so it
  // is left as stored.
  for (ZaGePoint3d& v : m_vertices)
    if (!outOfRange(v, Dim)) v = zadgTransformPoint(m, v, Dim);
  touch();
}

template <int Dim>
void EMultiVertices<Dim>::ScaleVertexData(double factor) {
  // A break has the break value in x too, so testing x is enough to recognise it. Scaling that
  // value by 2 would overflow to infinity.
  for (ZaGePoint3d& v : m_vertices)
    if (std::fabs(v.x) <= kOutOfRange) v.set(v.x * factor, v.y * factor, v.z * factor);
  touch();
}

template <int Dim>
bool EMultiVertices<Dim>::getNormal(ZaGeVector3d& normal) const {
  // A 2D record lies in the XY plane, so its normal is known even when it has no vertices.
  if (Dim == 2) {
    normal.set(0, 0, 1);
    return true;
  }
  std::vector<ZaGePoint3d> points;
  getPoints(points, true);
  return Dgn8::getNormal(points, true, normal, 1e-5, 0.01);
}

template class EMultiVertices<2>;
template class EMultiVertices<3>;

// ----- Shapes -----
template <int Dim>
bool EShapeT<Dim>::hasSelfIntersect() const {
  // The test is made once and its result kept until an edit sets m_checkDue again.
  if (!m_checkDue) return m_selfIntersects;
  std::vector<ZaGePoint2d> polygon;
  // Only x and y take part, so a 3D shape is judged by its projection onto the XY plane.
  for (const ZaGePoint3d& v : this->getParamVertices()) polygon.emplace_back(v.x, v.y);
  // The test gets a closed ring. The first vertex is repeated only when the data does not already
  // do so, which avoids an additional closing edge of zero length.
  if (!polygon.empty() && !(polygon.front() == polygon.back())) polygon.push_back(polygon.front());
  m_selfIntersects = Dgn8::isPolygonSelfIntersect(polygon);
  m_checkDue = false;
  return m_selfIntersects;
}

template <int Dim>
void EShapeT<Dim>::SetVertex(std::uint32_t i, const ZaGePoint3d& p) {
  // The base call comes first because it throws on a bad index; the flag then stays as it was,
  // which is right since nothing changed.
  EMultiVertices<Dim>::SetVertex(i, p);
  m_checkDue = true;
}
template <int Dim>
void EShapeT<Dim>::AddVertex(const ZaGePoint3d& p) {
  EMultiVertices<Dim>::AddVertex(p);
  m_checkDue = true;
}
template <int Dim>
void EShapeT<Dim>::InsertVertex(std::uint32_t i, const ZaGePoint3d& p) {
  EMultiVertices<Dim>::InsertVertex(i, p);
  m_checkDue = true;
}
template <int Dim>
void EShapeT<Dim>::RemoveVertexAt(std::uint32_t i) {
  EMultiVertices<Dim>::RemoveVertexAt(i);
  m_checkDue = true;
}
template <int Dim>
void EShapeT<Dim>::RemoveLastVertex() {
  EMultiVertices<Dim>::RemoveLastVertex();
  m_checkDue = true;
}
template <int Dim>
ZaResult EShapeT<Dim>::RemoveAllVertices() {
  // Set before the call because the result of the base method is returned directly.
  m_checkDue = true;
  return EMultiVertices<Dim>::RemoveAllVertices();
}

template class EShapeT<2>;
template class EShapeT<3>;

// ----- Curves -----
namespace {
/// Akima tangents of one coordinate over the chord lengths.
std::vector<double> zadgAkimaTangents(const std::vector<double>& v, const std::vector<double>& h) {
  std::size_t n = v.size();
  std::vector<double> slope(n - 1), tangent(n, 0.0);
  // Coincident neighbours have a chord of 0, and their slope is set to 0 to avoid the division.
  for (std::size_t j = 0; j + 1 < n; ++j) slope[j] = h[j] == 0.0 ? 0.0 : (v[j + 1] - v[j]) / h[j];
  // A tangent needs two slopes on each side, so the first two and the last two entries stay 0. The
  // fit does not use them.
  for (std::size_t i = 2; i + 3 <= n; ++i) {
    // Each neighbouring slope is weighted by the change of slope on the opposite side, so the
    // tangent leans to the calmer side. For the slopes 0, 2, 4, 5 the weights are w1 = 1 and w2 =
    // 2, and the tangent is (1·2 + 2·4) / 3, about 3.33.
    double w1 = std::fabs(slope[i + 1] - slope[i]), w2 = std::fabs(slope[i - 1] - slope[i - 2]);
    tangent[i] = w1 + w2 != 0.0 ? (w1 * slope[i - 1] + w2 * slope[i]) / (w1 + w2) : (slope[i] + slope[i + 1]) / 2;
  }
  return tangent;
}
}  // namespace

// Rebuilds the fitted curve and its flags from the vertices. It is const because it fills in
// derived members on demand, when getGeCurvePtr or getDrawAsPointFlag finds them due.
template <int Dim>
void ECurveT<Dim>::regenerateNurbCurve() const {
  m_drawAsPoint = false;
  const std::vector<ZaGePoint3d>& p = this->m_vertices;
  std::size_t n = p.size();
  // The two vertices at each end only steer the tangents, so four or fewer leave nothing to pass
  // through.
  if (n <= 4) return;
  // Five vertices leave a single one to pass through. getSinglePoint handles that case by the
  // count alone, so no curve is fitted.
  if (n == 5) {
    this->m_paramsDirty = true;
    return;
  }
  this->m_paramsDirty = false;
  // Vertices out of range make no curve.
  for (const ZaGePoint3d& v : p)
    if (outOfRange(v, 3)) {
      m_nurbValid = false;
      return;
    }
  std::vector<double> h(n - 1), xs(n), ys(n), zs(n);
  for (std::size_t j = 0; j < n; ++j) {
    xs[j] = p[j].x;
    ys[j] = p[j].y;
    zs[j] = p[j].z;
    if (j + 1 < n) h[j] = p[j].distanceTo(p[j + 1]);
  }
  std::vector<double> tx = zadgAkimaTangents(xs, h), ty = zadgAkimaTangents(ys, h), tz = zadgAkimaTangents(zs, h);
  ZaGePoint3dArray fit;
  ZaGeVector3dArray tangents;
  // The curve runs from vertex 2 to vertex n - 3. With 7 vertices it passes through 2, 3 and 4.
  for (std::size_t i = 2; i + 3 <= n; ++i) {
    // Repeated points are dropped together with their tangents, which keeps the two lists the same
    // length.
    if (fit.length() && p[i].isEqualTo(fit.last())) continue;
    fit.append(p[i]);
    tangents.append(ZaGeVector3d(tx[i], ty[i], tz[i]));
  }
  // All the inner vertices coincide. The record counts as valid, but the point flag keeps
  // getGeCurvePtr from handing out a curve that was never set.
  if (fit.length() == 1) {
    m_drawAsPoint = true;
    m_nurbValid = true;
    return;
  }
  try {
    ZaGeNurbCurve3d curve(fit, tangents, ZaGeContext::gTol, false);
    int degree;
    bool rational, periodic;
    ZaGeKnotVector knots(ZaGeKnotVector::globalKnotTolerance);
    ZaGePoint3dArray controls;
    ZaGeDoubleArray weights;
    curve.getDefinitionData(degree, rational, periodic, knots, controls, weights);
    if (knots.length() == 0) {
      m_nurbValid = false;
      return;
    }
    // The knots are brought to 0 to 1, so the curve's parameter does not depend on its size.
    knots.setRange(0.0, 1.0);
    m_nurbCurve.set(degree, knots, controls, weights, periodic);
    // Set last, so the flag is raised only when each step of the fit has succeeded.
    m_nurbValid = true;
  } catch (const ZaError&) {
    // Points the fit cannot pass through (a modelling failure, a
    // discontinuous fit of points a file gives) make no curve.
    m_nurbValid = false;
  }
}

template <int Dim>
const ZaGeNurbCurve3d* ECurveT<Dim>::getGeCurvePtr() const {
  if (due()) regenerateNurbCurve();
  // Null means there is no curve to use: too few vertices, a failed fit, or a record that is drawn
  // as a point. Otherwise the pointer refers to a member of this record, and the next fit
  // overwrites what it shows.
  return m_nurbValid && !m_drawAsPoint && this->m_vertices.size() > 5 ? &m_nurbCurve : nullptr;
}

template <int Dim>
bool ECurveT<Dim>::getDrawAsPointFlag() const {
  if (due()) regenerateNurbCurve();
  return m_drawAsPoint;
}

template <int Dim>
bool ECurveT<Dim>::getSinglePoint(ZaGePoint3d& p) const {
  std::size_t n = this->m_vertices.size();
  if (n < 5) return false;
  if (n == 5 || getDrawAsPointFlag()) {
    // For five vertices this is index 2, the middle one. When the inner vertices all coincide, it
    // is the last of them and stands for the rest.
    p = this->m_vertices[n - 3];
    return true;
  }
  return false;
}

// Appends to points without clearing them. A false result means there was nothing to draw, and
// points is then unchanged.
template <int Dim>
bool ECurveT<Dim>::getCurvePoints(std::vector<ZaGePoint3d>& points, double deviation) const {
  std::size_t n = this->m_vertices.size();
  if (n <= 4) return false;
  ZaGePoint3d single;
  if (getSinglePoint(single)) {
    // The point is added twice so that callers drawing a polyline get a segment of zero length.
    points.push_back(single);
    points.push_back(single);
    return true;
  }
  const ZaGeNurbCurve3d* curve = getGeCurvePtr();
  if (!curve) return false;
  ZaGePoint3dArray samples;
  curve->getSamplePoints(curve->startParam(), curve->endParam(), deviation, samples, nullptr);
  for (const ZaGePoint3d& s : samples) points.push_back(s);
  return true;
}

template class ECurveT<2>;
template class ECurveT<3>;

// ----- Point strings -----
template <int Dim>
ZaResult EPointStringT<Dim>::dgnInFields(ZaDgRecordReader& in) {
  this->readVertexData(in);
  // Each rotation takes four doubles, 32 bytes, so 10 points need 320 more bytes. This is checked
  // before the rotations are allocated.
  if (in.remaining() / 32u < this->m_vertices.size()) throw ZaError(eEndOfFile);
  m_rotations.assign(this->m_vertices.size(), Rotation());
  for (Rotation& r : m_rotations)
    for (double& v : r) v = readDouble(in);
  return eOk;
}

template <int Dim>
void EPointStringT<Dim>::dgnOutFields(ZaDgRecordWriter& out) const {
  this->writeVertexData(out);
  // All rotations follow all vertices and have no count of their own. The reader takes one per
  // vertex, so both lists must be of equal length, and the editing methods below keep them so.
  for (const Rotation& r : m_rotations)
    for (double v : r) out.wrDouble(v);
  this->writeTail(out);
}

template <int Dim>
void EPointStringT<Dim>::AddVertex(const ZaGePoint3d& p, const Rotation& r) {
  EMultiVertices<Dim>::AddVertex(p);
  m_rotations.push_back(r);
}

template <int Dim>
void EPointStringT<Dim>::InsertVertex(std::uint32_t i, const ZaGePoint3d& p) {
  if (i >= m_rotations.size()) return AddVertex(p);
  EMultiVertices<Dim>::InsertVertex(i, p);
  // The new vertex gets the identity rotation at the same index, and the later rotations move up
  // along with their vertices.
  m_rotations.insert(m_rotations.begin() + i, identity());
}

template <int Dim>
void EPointStringT<Dim>::RemoveVertexAt(std::uint32_t i) {
  // The base call throws on a bad index, so the erase below is reached only with a valid one.
  EMultiVertices<Dim>::RemoveVertexAt(i);
  m_rotations.erase(m_rotations.begin() + i);
}

template <int Dim>
void EPointStringT<Dim>::RemoveLastVertex() {
  EMultiVertices<Dim>::RemoveLastVertex();
  if (!m_rotations.empty()) m_rotations.pop_back();
}

template <int Dim>
ZaResult EPointStringT<Dim>::RemoveAllVertices() {
  m_rotations.clear();
  return EMultiVertices<Dim>::RemoveAllVertices();
}

namespace {
/// A 2D rotation after the plane part of `m`: the rotation by the
/// unsigned angle of its moved local x direction; unchanged when that
/// direction vanishes.
std::array<double, 4> zadgMovedRotation2d(const std::array<double, 4>& r, const ZaGeMatrix3d& m) {
  // The rotation is a 2x2 matrix stored by rows, so its first column, r[0] and r[2], is the local
  // x direction. The translation in m has no effect on a direction.
  const double vx = m[0][0] * r[0] + m[0][1] * r[2], vy = m[1][0] * r[0] + m[1][1] * r[2];
  const double length = std::hypot(vx, vy);
  if (length <= 1e-10) return r;
  // Rounding can bring the quotient slightly above 1, where acos would give NaN.
  const double a = std::acos(std::clamp(vx / length, -1.0, 1.0));
  return {std::cos(a), -std::sin(a), std::sin(a), std::cos(a)};
}

// Here the four numbers are a quaternion in the order w, x, y, z. Its axes are moved one by one,
// brought back to unit length to remove any scale, and made into a quaternion again.
std::array<double, 4> zadgMovedRotation3d(const std::array<double, 4>& r, const ZaGeMatrix3d& m) {
  ZaGeVector3d axes[3];
  quaternionRows(ZaGeQuaternion(r[0], r[1], r[2], r[3]), axes[0], axes[1], axes[2]);
  for (ZaGeVector3d& axis : axes) {
    // Only the linear part of m is applied, because axes are directions.
    axis.set(m[0][0] * axis.x + m[0][1] * axis.y + m[0][2] * axis.z, m[1][0] * axis.x + m[1][1] * axis.y + m[1][2] * axis.z,
             m[2][0] * axis.x + m[2][1] * axis.y + m[2][2] * axis.z);
    const double length = axis.length();
    if (length > 1e-10) axis = axis / length;
  }
  const ZaGeQuaternion q = quaternionFromRows(axes[0], axes[1], axes[2]);
  return {q.w, q.x, q.y, q.z};
}
}  // namespace

template <int Dim>
void EPointStringT<Dim>::transformBy(const ZaGeMatrix3d& m) {
  // The same four doubles mean a 2x2 matrix in 2D and a quaternion in 3D, so the dimension decides
  // how they are moved.
  for (Rotation& r : m_rotations) r = Dim == 2 ? zadgMovedRotation2d(r, m) : zadgMovedRotation3d(r, m);
  EMultiVertices<Dim>::transformBy(m);
}

template <int Dim>
typename EPointStringT<Dim>::Rotation EPointStringT<Dim>::GetRotation(std::uint32_t i) const {
  if (i >= m_rotations.size()) throw ZaError_InvalidIndex();
  return m_rotations[i];
}

template <int Dim>
void EPointStringT<Dim>::SetRotation(std::uint32_t i, const Rotation& r) {
  if (i >= m_rotations.size()) throw ZaError_InvalidIndex();
  m_rotations[i] = r;
}

template class EPointStringT<2>;
template class EPointStringT<3>;

// ----- Ellipse and arc placement -----
template <int Dim>
void ZaDgConicPlacement<Dim>::read(ZaDgRecordReader& in) {
  // The orientation is one double in 2D and four in 3D, followed by the origin. The two axis
  // lengths are not read here; the ellipse and the arc read them before this call.
  if (Dim == 2)
    angle = readDouble(in);
  else
    rotation = readQuaternion(in);
  origin = readPoint(in, Dim);
}

template <int Dim>
void ZaDgConicPlacement<Dim>::write(ZaDgRecordWriter& out) const {
  // The orientation is converted when the filer asks for the other dimension: an angle becomes a
  // quaternion, and a quaternion is reduced to the angle of its primary axis in the XY plane.
  int stored = storedDim(out, Dim);
  if (stored == 3 && Dim == 2)
    writeQuaternion(out, asQuaternion());
  else if (stored == 2 && Dim == 3)
    out.wrDouble(planeAngle());
  else if (Dim == 2)
    out.wrDouble(angle);
  else
    writeQuaternion(out, rotation);
  writePoint(out, origin, Dim);
}

template <int Dim>
double ZaDgConicPlacement<Dim>::planeAngle() const {
  if (Dim == 2) return angle;
  ZaGeVector3d p, s;
  directions(p, s);
  // Uses the projection of the primary axis onto the XY plane; a vertical axis projects to nothing
  // and gives 0.
  return std::atan2(p.y, p.x);
}

template <int Dim>
bool ZaDgConicPlacement<Dim>::facesDown() const {
  if (Dim == 2) return false;
  ZaGeVector3d p, s;
  directions(p, s);
  // The cross product of the axes is the plane's normal, and a negative z means that the conic is
  // seen from behind when viewed from above.
  return p.crossProduct(s).z < 0;
}

template <int Dim>
bool ZaDgConicPlacement<Dim>::inRange() const {
  // The comparison is negated so that a NaN in any of the fields is refused too.
  for (double v : {primary, secondary, origin.x, origin.y, origin.z, angle, rotation.w, rotation.x, rotation.y,
                   rotation.z})
    if (!(std::fabs(v) <= kOutOfRange)) return false;
  return true;
}

template <int Dim>
bool ZaDgConicPlacement<Dim>::hasAxes() const {
  // The range check comes first so that the directions are not computed from unusable numbers.
  // Negative axis lengths are accepted, zero is not.
  if (!inRange() || !(std::fabs(primary) > 0.0) || !(std::fabs(secondary) > 0.0)) return false;
  ZaGeVector3d p, s;
  directions(p, s);
  return p.length() > 1e-12 && s.length() > 1e-12 && p.crossProduct(s).length() > 1e-12;
}

template <int Dim>
ZaGeQuaternion ZaDgConicPlacement<Dim>::asQuaternion() const {
  if (Dim == 3) return rotation;
  // The axes become the rows of the matrix, because directions() reads them back as rows. An angle
  // of π/2 therefore gives w ≈ 0.707 and z ≈ -0.707, with z negative.
  ZaGeVector3d p(std::cos(angle), std::sin(angle), 0.0), s(-std::sin(angle), std::cos(angle), 0.0);
  return quaternionFromRows(p, s, ZaGeVector3d(0, 0, 1));
}

template <int Dim>
void ZaDgConicPlacement<Dim>::directions(ZaGeVector3d& p, ZaGeVector3d& s) const {
  if (Dim == 2) {
    p.set(std::cos(angle), std::sin(angle), 0.0);
    s.set(-std::sin(angle), std::cos(angle), 0.0);
    return;
  }
  ZaGeVector3d n;
  quaternionRows(rotation, p, s, n);
}

// Both vectors must be longer than zero, since they are divided by their lengths; transformBy
// checks this before it calls. The secondary axis is rebuilt from the other two, so the frame is
// right-handed whenever p is perpendicular to the normal.
template <int Dim>
void ZaDgConicPlacement<Dim>::setDirections(const ZaGeVector3d& p, const ZaGeVector3d& normal) {
  ZaGeVector3d pu = p / p.length();
  ZaGeVector3d nu = normal / normal.length();
  ZaGeVector3d su = nu.crossProduct(pu);
  if (Dim == 2) {
    angle = std::atan2(pu.y, pu.x);
    return;
  }
  rotation = quaternionFromRows(pu, su, nu);
}

// Transforms the axes at full length and reads the new lengths from the images. In 2D a stretch by
// 2 along x turns a primary of 3 along x and a secondary of 1 into 6 and 1, with the angle
// unchanged.
template <int Dim>
void ZaDgConicPlacement<Dim>::transformBy(const ZaGeMatrix3d& m) {
  ZaGeVector3d p, s;
  directions(p, s);
  ZaGeVector3d pa = p * primary, sa = s * secondary;
  ZaGeVector3d tp = m * pa, ts = m * sa;
  origin = Dim == 3 ? m * origin : zadgTransformPoint(m, origin, 2);
  if (Dim == 2) {
    tp.z = 0;
    ts.z = 0;
  }
  primary = tp.length();
  secondary = ts.length();
  ZaGeVector3d n = tp.crossProduct(ts);
  // If an axis collapses or the two images become parallel, there is no plane to derive a frame
  // from. The old directions are kept then, though the new lengths are already stored.
  if (primary > 0 && n.length() > 0) setDirections(tp, n);
}

template struct ZaDgConicPlacement<2>;
template struct ZaDgConicPlacement<3>;

namespace {
template <int Dim>
ZaGeEllipArc3d zadgGeEllipse(const ZaDgConicPlacement<Dim>& c, double start, double end) {
  ZaGeVector3d p, s;
  c.directions(p, s);
  return ZaGeEllipArc3d(c.origin, p, s, c.primary, c.secondary, start, end);
}

void zadgAppendSamples(const ZaGeEllipArc3d& arc, double deviation, std::vector<ZaGePoint3d>& points) {
  ZaGePoint3dArray samples;
  arc.getSamplePoints(arc.startAng(), arc.endAng(), deviation, samples, nullptr);
  for (const ZaGePoint3d& s : samples) points.push_back(s);
}
}  // namespace

// ----- Ellipses -----
// ----- Kept geometry ellipses -----
namespace {
template <int Dim>
bool zadgSamePlacement(const ZaDgConicPlacement<Dim>& a, const ZaDgConicPlacement<Dim>& b) {
  // Compares without tolerance, so that even the smallest edit of the placement is noticed.
  const ZaGeQuaternion &q = a.rotation, &r = b.rotation;
  return a.primary == b.primary && a.secondary == b.secondary && a.angle == b.angle && q.w == r.w && q.x == r.x &&
         q.y == r.y && q.z == r.z && a.origin.x == b.origin.x && a.origin.y == b.origin.y &&
         a.origin.z == b.origin.z;
}
}  // namespace

// Keeps a copy of the placement and both angles next to the ellipse, and get() compares against
// that copy later.
template <int Dim>
void ZaDgConicGeCache<Dim>::set(const ZaGeEllipArc3d& ellipse, const ZaDgConicPlacement<Dim>& placement, double a,
                                double b) {
  m_ellipse = ellipse;
  m_placement = placement;
  m_a = a;
  m_b = b;
  m_valid = true;
}

template <int Dim>
bool ZaDgConicGeCache<Dim>::get(ZaGeEllipArc3d& ellipse, const ZaDgConicPlacement<Dim>& placement, double a,
                                double b) const {
  // The kept ellipse is returned only while the record still has the values it had when the
  // ellipse was stored. An edit that does not call reset() is therefore noticed as well.
  if (!m_valid || a != m_a || b != m_b || !zadgSamePlacement(placement, m_placement)) return false;
  ellipse = m_ellipse;
  return true;
}

template <int Dim>
Dgn8::Error ZaDgConicRecordFields<Dim>::SetOrigin(const ZaGePoint3d& origin) {
  // The z is dropped in 2D so that the origin stays in the XY plane.
  m_placement.origin = Dim == 2 ? ZaGePoint3d(origin.x, origin.y, 0.0) : origin;
  m_cache.reset();
  return Dgn8::Error(eOk);
}

template <int Dim>
void ZaDgConicRecordFields<Dim>::SetRotation(const ZaGeQuaternion& rotation) {
  // A 2D placement takes its directions from angle, so the rotation does not turn it.
  m_placement.rotation = rotation;
  m_cache.reset();
}

// Does not change the placement. It has to follow any change of the fields, because an ellipse
// stored before the change no longer matches and is ignored.
template <int Dim>
void ZaDgConicRecordFields<Dim>::setGeEllipse(const ZaGeEllipArc3d& ellipse) {
  double a, b;
  cacheAngles(a, b);
  m_cache.set(ellipse, m_placement, a, b);
}

template <int Dim>
bool ZaDgConicRecordFields<Dim>::getGeEllipse(ZaGeEllipArc3d& ellipse) const {
  double a, b;
  cacheAngles(a, b);
  return m_cache.get(ellipse, m_placement, a, b);
}

template class ZaDgConicGeCache<2>;
template class ZaDgConicGeCache<3>;
template class ZaDgConicRecordFields<2>;
template class ZaDgConicRecordFields<3>;

namespace {
/// 2D: +Z. 3D: the ellipse's normal, true when longer than 1e-10.
template <int Dim>
bool zadgConicNormal(const ZaGeEllipArc3d& ellipse, ZaGeVector3d& normal) {
  if (Dim == 2) {
    normal = ZaGeVector3d::kZAxis;
    return true;
  }
  // The normal is written even when the result is false, and then it is too short to give a
  // direction.
  normal = ellipse.majorAxis().crossProduct(ellipse.minorAxis());
  return normal.length() > 1e-10;
}
}  // namespace

// ----- Ellipses -----
template <int Dim>
EEllipseT<Dim>::EEllipseT() {
  initGraphicRecord(*this, 15, Dim);
}

template <int Dim>
ZaResult EEllipseT<Dim>::dgnInFields(ZaDgRecordReader& in) {
  m_placement.primary = readDouble(in);
  m_placement.secondary = readDouble(in);
  m_placement.read(in);
  // The fields have just been replaced, so an ellipse kept for the old ones must go.
  this->m_cache.reset();
  return eOk;
}

template <int Dim>
void EEllipseT<Dim>::dgnOutFields(ZaDgRecordWriter& out) const {
  out.wrDouble(m_placement.primary);
  out.wrDouble(m_placement.secondary);
  m_placement.write(out);
  this->writeTail(out);
}

template <int Dim>
ZaGeEllipArc3d EEllipseT<Dim>::getEllipArc() const {
  ZaGeEllipArc3d kept;
  // A kept ellipse takes precedence over one built from the fields. It may have its own start
  // angle or axis directions, which the fields would not give back.
  if (this->getGeEllipse(kept)) return kept;
  return zadgGeEllipse(m_placement, 0.0, 2 * 3.141592653589793);
}

template <int Dim>
bool EEllipseT<Dim>::getNormal(ZaGeVector3d& normal) const {
  return zadgConicNormal<Dim>(getEllipArc(), normal);
}

template <int Dim>
void EEllipseT<Dim>::getPoints(std::vector<ZaGePoint3d>& points, double deviation) const {
  zadgAppendSamples(getEllipArc(), deviation, points);
}

template <int Dim>
void EEllipseT<Dim>::transformBy(const ZaGeMatrix3d& m) {
  // The cache needs no reset here, since a changed placement no longer matches the one stored with
  // the kept ellipse.
  m_placement.transformBy(m);
}

template class EEllipseT<2>;
template class EEllipseT<3>;

// ----- Arcs -----
template <int Dim>
EArcT<Dim>::EArcT() {
  initGraphicRecord(*this, 16, Dim);
}

template <int Dim>
ZaResult EArcT<Dim>::dgnInFields(ZaDgRecordReader& in) {
  // An arc stores its two angles before the axes, and dgnOutFields writes them in the same order.
  m_start = readDouble(in);
  m_sweep = readDouble(in);
  m_placement.primary = readDouble(in);
  m_placement.secondary = readDouble(in);
  m_placement.read(in);
  this->m_cache.reset();
  return eOk;
}

template <int Dim>
void EArcT<Dim>::dgnOutFields(ZaDgRecordWriter& out) const {
  // An arc whose plane faces down runs the other way seen from above.
  double sign = storedDim(out, Dim) == 2 && m_placement.facesDown() ? -1.0 : 1.0;
  // Flattening a plane that faces down mirrors the arc, so a start of 0.5 and a sweep of 1 are
  // written as -0.5 and -1.
  out.wrDouble(sign * m_start);
  out.wrDouble(sign * m_sweep);
  out.wrDouble(m_placement.primary);
  out.wrDouble(m_placement.secondary);
  m_placement.write(out);
  this->writeTail(out);
}

// Maps an arc angle to the geometry angle used by getEllipArc, and back again, since the mapping
// is its own inverse. A start of 1 with a sweep of -2 runs from about 2.14 to 4.14, so the
// geometry angle rises.
template <int Dim>
double EArcT<Dim>::paramToGe(double t) const {
  return m_sweep < 0 ? 3.141592653589793 - t : t;
}

template <int Dim>
ZaGeEllipArc3d EArcT<Dim>::getEllipArc() const {
  ZaGeEllipArc3d kept;
  if (this->getGeEllipse(kept)) return kept;
  ZaGeVector3d p, s;
  m_placement.directions(p, s);
  // With the sweep not negative, arc angles and geometry angles are the same and the primary axis
  // is used as it is.
  if (m_sweep >= 0)
    return ZaGeEllipArc3d(m_placement.origin, p, s, m_placement.primary, m_placement.secondary, m_start,
                          m_start + m_sweep);
  // Reversing the primary axis turns the sweep counterclockwise: the arc
  // angle t is the geometry angle π − t.
  return ZaGeEllipArc3d(m_placement.origin, -p, s, m_placement.primary, m_placement.secondary, paramToGe(m_start),
                        paramToGe(m_start + m_sweep));
}

template <int Dim>
bool EArcT<Dim>::getNormal(ZaGeVector3d& normal) const {
  return zadgConicNormal<Dim>(getEllipArc(), normal);
}

template <int Dim>
void EArcT<Dim>::getPoints(std::vector<ZaGePoint3d>& points, double deviation) const {
  zadgAppendSamples(getEllipArc(), deviation, points);
}

template <int Dim>
void EArcT<Dim>::transformBy(const ZaGeMatrix3d& m) {
  // A 3D frame follows the images of both axes; a 2D frame keeps its
  // secondary axis a quarter turn from the primary, so a mirroring
  // transformation runs the arc the other way.
  double planeDet = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  m_placement.transformBy(m);
  // Mirroring x turns an unrotated primary axis to angle π, and the secondary then points down. An
  // arc start of 0.5 has to become -0.5 to reach the mirrored point (-cos 0.5, sin 0.5) on a unit
  // circle.
  if (Dim == 2 && planeDet < 0) {
    m_start = -m_start;
    m_sweep = -m_sweep;
  }
}

template class EArcT<2>;
template class EArcT<3>;

// ----- Complex strings and shapes -----
ZaDgComplexCurveImpl::ZaDgComplexCurveImpl(std::int32_t type) { initGraphicRecord(*this, type, 0); }

ZaResult ZaDgComplexCurveImpl::dgnInFields(ZaDgRecordReader& in) {
  // The word is kept as read and written back by dgnOutFields, so the record survives a round
  // trip.
  m_recordWord = in.rdUInt32();
  return eOk;
}

void ZaDgComplexCurveImpl::dgnOutFields(ZaDgRecordWriter& out) const {
  out.wrUInt32(m_recordWord);
  writeTail(out);
}
