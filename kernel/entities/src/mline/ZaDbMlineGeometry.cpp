// Multiline vertex geometry: directions and miters from the vertex
// positions, the first parameter of each element from the style's offsets,
// and the breaks of edited vertices carried over to their new chords. The
// work is lazy: edits mark vertices, a close, transform, draw or edit
// operation recalculates.
#include <algorithm>
#include <cmath>

#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbMlineStyle.h"
#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "entities/mline/ZaDbMline.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "runtime/rx/ZaError.h"

namespace zadb_mline_geometry {
// An absolute tolerance, applied to break parameters and chord lengths alike and not scaled to the
// size of the drawing.
constexpr double kTol = 1e-10;
bool isZero(double x) { return std::fabs(x) <= kTol; }

// A zero vector comes back as zero instead of being normalized, so callers can still test the
// result with isZeroLength.
ZaGeVector3d unitOrZero(const ZaGeVector3d& v) {
  if (v.isZeroLength()) return ZaGeVector3d::kIdentity;
  ZaGeVector3d u = v;
  return u.normalize();
}

// Tells whether b points to the left of a, seen with n towards the viewer: a = X, b = Y, n = Z
// gives a cross product along +Z, so true. Parallel vectors have no side; opposite ones count as
// left and equal ones don't, which lets CalcMiter keep its result at a full reversal.
bool isLeft(const ZaGeVector3d& a, const ZaGeVector3d& b, const ZaGeVector3d& n) {
  const ZaGeVector3d c = a.crossProduct(b);
  if (!c.isZeroLength()) return c.dotProduct(n) > 0.0;
  return a.dotProduct(b) < 0.0;
}

ZaGeVector3d rotated(const ZaGeVector3d& d, double angle, const ZaGeVector3d& n) {
  ZaGeVector3d r = d;
  r.rotateBy(angle, n);
  return unitOrZero(r);
}

/// Drops the vertex's records when its miter changed over the guard's life.
struct MiterGuard {
  MLVertex& v;
  ZaGeVector3d old;
  explicit MiterGuard(MLVertex& vertex) : v(vertex), old(vertex.miter) {}
  ~MiterGuard() {
    if (!v.segments.isEmpty() && !v.miter.isEqualTo(old)) v.segments.clear();
  }
};
}  // namespace zadb_mline_geometry

using namespace zadb_mline_geometry;

// The difference of two unit directions lies on the bisector of the corner, and the sign is then
// chosen so that the miter points left of `dir`. Going X then Y about Z, the difference is
// (1,-1,0), which lies right of Y, so it is flipped to (-0.707,0.707,0). On a straight run the
// difference is zero and the perpendicular is used: direction X gives Y.
void CalcMiter(const ZaGeVector3d& prev, const ZaGeVector3d& dir, const ZaGeVector3d& n, ZaGeVector3d& m) {
  m = prev - dir;
  if (m.isZeroLength())
    m = dir.crossProduct(-n);
  else if (!isLeft(dir, m, n))
    m = -m;
  m = unitOrZero(m);
}

// Never returns null: a style of the wrong class throws, so callers use the result without a test.
ZaSmartPtr<ZaDbMlineStyle> ZaDbMlineImpl::openStyleThrowing() {
  ZaSmartPtr<ZaDbObject> obj = m_style.safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbMlineStyle> style = ZaDbMlineStyle::cast(obj.get());
  if (!style) throw ZaError(eNotThatKindOfClass);
  return style;
}

void ZaDbMlineImpl::SetMLStyle2StandardOrSomething() {
  ZaDbDatabase* db = database();
  if (!db) throw ZaError(eNoDatabase);
  m_style = ZaDbSymUtil::MLineStyleStandardId(db);
  // Without a Standard style the first dictionary entry in key order serves instead. If there is
  // none either, the id stays null. The element count isn't touched here, so Recalculate calls
  // setStyleProperties afterwards.
  if (!m_style.isNull()) return;
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(db->getMLStyleDictionaryId(true).safeOpenObject(ZaDb::kForRead).get());
  if (!dict) return;
  ZaSmartPtr<ZaDbDictionaryIterator> it = dict->newIterator(ZaRx::kDictKeyOrder);
  if (it && !it->done()) m_style = it->objectId();
}

void ZaDbMlineImpl::setStyleProperties(const ZaDbMlineStyle* style) {
  m_elementCount = std::uint8_t(style->numElements());
  invalidateZeroOffset();
}

void ZaDbMlineImpl::invalidateVertices() {
  for (MLVertex& v : m_vertices) {
    // The snapshot has to come before the clear, as calculateSegments takes the old breaks from
    // it.
    v.storePrev(true);
    v.segments.clear();
  }
}

// The style offset that lies on the vertex line: the largest for justification 0, zero for 1, the
// smallest otherwise. Offsets 0.5 and -0.5 give 0.5, 0 and -0.5. The result is cached until
// invalidateZeroOffset, so a change of style or justification has to call that.
double ZaDbMlineImpl::zeroOffset() {
  if (m_zeroOffset != kInvalidOffset) return m_zeroOffset;
  if (m_style.isNull()) SetMLStyle2StandardOrSomething();
  ZaSmartPtr<ZaDbMlineStyle> style = openStyleThrowing();
  m_zeroOffset = 0.0;
  if (m_justification == 1 || style->numElements() == 0) return m_zeroOffset;
  ZaCmColor color;
  ZaDbObjectId linetype;
  // The search starts from the first element and not from 0; with offsets 0.3 and 0.8 the smallest
  // would otherwise come out as 0.
  style->getElementAt(0, m_zeroOffset, color, linetype);
  for (int k = 1; k < style->numElements(); ++k) {
    double offset = 0.0;
    style->getElementAt(k, offset, color, linetype);
    m_zeroOffset = m_justification == 0 ? std::max(m_zeroOffset, offset) : std::min(m_zeroOffset, offset);
  }
  return m_zeroOffset;
}

void ZaDbMlineImpl::Recalculate() {
  bool assigned = false;
  if (m_style.isNull()) {
    SetMLStyle2StandardOrSomething();
    assigned = true;
  }
  ZaSmartPtr<ZaDbMlineStyle> style = openStyleThrowing();
  // The element count is taken from the style only when the style was just assigned. A mismatch
  // with a style that was already set is left for the audit.
  if (assigned) setStyleProperties(style.get());
  if (calculateProperties(style.get())) calculateSegments(style.get());
}

// The single-vertex counterpart of Recalculate: it renews the edited vertex and the neighbours
// whose direction or miter depends on it. Unlike Recalculate, it throws on an empty line.
void ZaDbMlineImpl::recalculateElement(int index) {
  if (m_vertices.isEmpty()) throw ZaError(eNotApplicable);
  bool assigned = false;
  if (m_style.isNull()) {
    SetMLStyle2StandardOrSomething();
    assigned = true;
  }
  ZaSmartPtr<ZaDbMlineStyle> style = openStyleThrowing();
  if (assigned) setStyleProperties(style.get());
  if (calculateElementProperties(index, style.get())) calculateSegments(style.get());
}

namespace zadb_mline_geometry {
/// Zero directions take the nearest following non-zero one, wrapping to
/// the last vertex's; all zero gives the X axis.
void replaceZeroDirections(ZaArray<MLVertex>& vs) {
  const int n = int(vs.length());
  ZaGeVector3d ref = vs[n - 1].direction;
  bool found = !ref.isZeroLength();
  for (int i = 0; !found && i < n; ++i)
    if (!vs[i].direction.isZeroLength()) ref = unitOrZero(vs[i].direction), found = true;
  // Walking backwards lets a run of zero directions take the one after it: A, 0, B becomes A, B,
  // B. A zero at the end takes the first non-zero direction found from the front.
  for (int i = n - 1; i >= 0; --i) {
    if (!found) vs[i].direction = ZaGeVector3d::kXAxis;
    else if (vs[i].direction.isZeroLength()) vs[i].direction = ref;
    else ref = vs[i].direction;
  }
}
}  // namespace zadb_mline_geometry

bool ZaDbMlineImpl::calculateProperties(const ZaDbMlineStyle* style) {
  const int n = int(m_vertices.length());
  if (n == 0) return false;
  if (n == 1) {
    MiterGuard g(m_vertices[0]);
    // One vertex has no segment to take a direction from, so fixed vectors stand in. They are
    // opposite, which calculateSegments meets as a zero cross product.
    m_vertices[0].direction = ZaGeVector3d::kYAxis;
    m_vertices[0].miter = ZaGeVector3d(0, -1, 0);
    return true;
  }
  m_basePoint = m_vertices[0].position;
  for (int i = 0; i + 1 < n; ++i)
    m_vertices[i].direction = unitOrZero(m_vertices[i + 1].position - m_vertices[i].position);
  // An open line has no segment after its last vertex, so that vertex repeats the direction before
  // it; a closed one points back to the first vertex.
  m_vertices[n - 1].direction =
      closed() ? unitOrZero(m_vertices[0].position - m_vertices[n - 1].position) : m_vertices[n - 2].direction;
  // This must run before the miters, since CalcMiter and the end angles need non-zero directions.
  replaceZeroDirections(m_vertices);
  {
    MiterGuard g(m_vertices[0]);
    if (closed()) CalcMiter(m_vertices[n - 1].direction, m_vertices[0].direction, m_normal, m_vertices[0].miter);
    else m_vertices[0].miter = rotated(m_vertices[0].direction, style->startAngle(), m_normal);
  }
  for (int i = 1; i + 1 < n; ++i) {
    MiterGuard g(m_vertices[i]);
    CalcMiter(m_vertices[i - 1].direction, m_vertices[i].direction, m_normal, m_vertices[i].miter);
  }
  MiterGuard g(m_vertices[n - 1]);
  if (closed()) CalcMiter(m_vertices[n - 2].direction, m_vertices[n - 1].direction, m_normal, m_vertices[n - 1].miter);
  else m_vertices[n - 1].miter = rotated(m_vertices[n - 1].direction, style->endAngle(), m_normal);
  return true;
}

bool ZaDbMlineImpl::calculateElementProperties(int i, const ZaDbMlineStyle* style) {
  const int n = int(m_vertices.length());
  if (i < 0 || i >= n) throw ZaError(eInvalidIndex);
  MLVertex& v = m_vertices[i];
  if (i == 0 && n == 1) {
    v.direction = ZaGeVector3d::kYAxis;
    v.miter = ZaGeVector3d(0, -1, 0);
    return true;
  }
  // The edited vertex is put back on the plane through the base point, which keeps the line flat.
  v.position = v.position.orthoProject(ZaGePlane(m_basePoint, m_normal));
  if (i > 0 || closed()) {
    const int p = i > 0 ? i - 1 : n - 1;
    ZaGeVector3d d = v.position - m_vertices[p].position;
    // A vertex that coincides with the one before it gives no direction, so the nearest earlier
    // segment's direction stands in, or the Y axis where there is none.
    if (d.isZeroLength())
      d = i >= 2 ? m_vertices[i - 2].direction : i == 1 ? ZaGeVector3d::kYAxis : m_vertices[n - 2].direction;
    else
      d = unitOrZero(d);
    m_vertices[p].direction = d;
  }
  ZaGeVector3d d = i == n - 1 ? (closed() ? m_vertices[0].position - v.position : m_vertices[i - 1].direction)
                              : m_vertices[i + 1].position - v.position;
  v.direction = d.isZeroLength() ? (i == 0 ? ZaGeVector3d::kYAxis : m_vertices[i - 1].direction) : unitOrZero(d);
  if (!closed() && i == n - 2) m_vertices[n - 1].direction = v.direction;
  // Interior vertices whose miter can change: the edited one and its neighbours, without the two
  // ends. With five vertices, index 2 gives 1 to 3 and index 0 gives just 1. With two vertices the
  // range is empty.
  const int low = i > 1 ? i - 1 : 1, high = i < n - 2 ? i + 1 : n - 2;
  if (i <= 1 || (i >= n - 2 && closed())) {
    MLVertex& f = m_vertices[0];
    // The snapshot is taken while the vertex still has its old miter and records, because
    // carryRecord rebuilds the old chord from them.
    f.storePrev(true);
    if (closed()) CalcMiter(m_vertices[n - 1].direction, f.direction, m_normal, f.miter);
    else f.miter = rotated(f.direction, style->startAngle(), m_normal);
    f.segments.clear();
  }
  if ((i <= 1 && closed()) || i >= n - 2) {
    MLVertex& l = m_vertices[n - 1];
    l.storePrev(true);
    if (closed()) CalcMiter(m_vertices[n - 2].direction, l.direction, m_normal, l.miter);
    else l.miter = rotated(l.direction, style->endAngle(), m_normal);
    l.segments.clear();
  }
  for (int j = low; j <= high; ++j) {
    MLVertex& w = m_vertices[j];
    w.storePrev(true);
    CalcMiter(m_vertices[j - 1].direction, w.direction, m_normal, w.miter);
    w.segments.clear();
  }
  return true;
}

namespace zadb_mline_geometry {
bool needsRenewal(const MLVertex& v, int s, bool styleChanged) {
  if (v.segments.isEmpty() || int(v.segments.length()) != s) return true;
  // After a style change only the last element's record is looked at: {p, 0} stays, while {p, 0,
  // 3}, with an odd length and a non-zero end, is renewed.
  if (!styleChanged) return false;
  const ZaArray<double>& p = v.segments.last().params;
  return p.length() % 2 == 1 && !isZero(p.last());
}

double firstParam(const MLVertex& v, int k) {
  if (k >= int(v.segments.length()) || v.segments[k].params.isEmpty()) return 0.0;
  return v.segments[k].params[0];
}

// One word per element, handed from vertex to vertex. kMoved stays set once a vertex has moved;
// the even-count and two-zero bits describe the record of the vertex handled before; kSameChord
// tells whether that vertex's chord kept its direction.
enum CarryBits { kMoved = 1, kEvenCount = 2, kWasTwoZero = 4, kSameChord = 8 };

void removeRange(ZaArray<double>& q, int from, int count) {
  // Later values move down after each removal, so the index stays the same.
  for (int c = 0; c < count; ++c) q.removeAt(ZaArray<double>::size_type(from));
}

/// Adjusts the break parameters `q` of one element at vertex `v` (record
/// `k`) from their old state to the new chord.
void carryRecord(ZaArray<MLVertex>& vs, int vi, int k, bool closedLine, const MLVertex& o, ZaArray<double>& q,
                 unsigned& bits) {
  const MLVertex& v = vs[vi];
  const int n = int(vs.length());
  const bool moved = o.position.x != v.position.x || o.position.y != v.position.y || o.position.z != v.position.z;
  if (moved) bits |= kMoved;
  // Taken before `q` is edited, because the next vertex needs to know the old form.
  const bool twoZero = q.length() == 2 && isZero(q[1]);
  ZaGeVector3d oldChord, newChord;
  double oldLen = 0.0, newLen = 0.0;
  const double vFirst = firstParam(v, k);
  if (vi != n - 1 || closedLine) {
    const MLVertex& nx = vs[(vi + 1) % n];
    const MLVertex& np = nx.prev && !nx.prev->segments.isEmpty() ? *nx.prev : nx;
    const double q0 = q.isEmpty() ? 0.0 : q[0];
    // A chord runs along one element, from where it crosses this vertex's miter to where it
    // crosses the next one's. The old chord uses snapshots, the new one the fresh first
    // parameters.
    oldChord = (np.position + np.miter * firstParam(np, k)) - (o.position + o.miter * q0);
    newChord = (nx.position + nx.miter * firstParam(nx, k)) - (v.position + v.miter * vFirst);
    oldLen = oldChord.normalizeGetLength(1e-300);
    newLen = newChord.normalizeGetLength(1e-300);
  } else if (moved || !(bits & kSameChord)) {
    if (!twoZero) {
      if (q.length() > 1) removeRange(q, 1, int(q.length()) - 1);
    } else if (!(bits & kEvenCount)) {
      q.removeLast();
    }
  }
  if (q.isEmpty()) q.append(vFirst);
  else q[0] = vFirst;
  bits |= kSameChord;
  const bool codir = (oldChord.isZeroLength() && newChord.isZeroLength()) || oldChord.isCodirectionalTo(newChord);
  if ((bits & kMoved) && codir) {
    if (!isZero(newLen - oldLen)) {
      const double delta = newLen - oldLen;
      if ((bits & kEvenCount) && ((q.length() < 2 && !(bits & kWasTwoZero)) || (q.length() >= 2 && !isZero(q[1]))))
        q.insertAt(1u, 0.0);
      // Non-zero breaks keep their distance from the chord's end: when the length goes from 10 to
      // 12, {p, 0, 4, 6} becomes {p, 0, 6, 8}. Zeros stay at the start, and breaks pushed below it
      // are set to 0.
      for (int j = 1; j < int(q.length()); ++j)
        if (!isZero(q[j])) q[j] += delta;
      for (int j = 1; j < int(q.length()); ++j)
        if (q[j] < -kTol) q[j] = 0.0;
    }
  } else {
    bits &= ~unsigned(kSameChord);
    if (q.length() < 2) {
      if ((bits & kMoved) && (bits & kEvenCount) && !(bits & kWasTwoZero)) q.append(0.0);
    } else {
      // On a turned chord the old breaks no longer fit, so only the first is kept, limited to the
      // new length: {p, 7, 9} on a chord of length 5 ends as {p, 5}, if no zero is inserted.
      if (q.length() > 2) removeRange(q, 2, int(q.length()) - 2);
      int at = 1;
      if ((bits & kMoved) && !isZero(q[1]) && (bits & kEvenCount)) {
        q.insertAt(1u, 0.0);
        at = 2;
      }
      if ((bits & kMoved) && q[at] < -kTol) q[at] = 0.0;
      if (q[at] > newLen + kTol) q[at] = newLen;
    }
  }
  int zeros = 0;
  for (int j = 1; j < int(q.length()) && isZero(q[j]); ++j) ++zeros;
  // Zeros go in pairs, so the parity of the record doesn't change: three leave one, and two are
  // left alone.
  if (zeros > 2) removeRange(q, 1, zeros / 2 * 2);
  int tail = 0;
  for (int j = int(q.length()) - 1; j >= 1 && isZero(q[j] - newLen); --j) ++tail;
  if (tail != 0 && q.length() > 1 && !isZero(q[1]) && vi == n - 2)
    removeRange(q, int(q.length()) - tail, tail);
  else if (tail > 1)
    removeRange(q, int(q.length()) - tail / 2 * 2, tail / 2 * 2);
  bits = (bits & ~unsigned(kEvenCount | kWasTwoZero)) | (q.length() % 2 == 0 ? unsigned(kEvenCount) : 0u) |
         (twoZero ? unsigned(kWasTwoZero) : 0u);
}
}  // namespace zadb_mline_geometry

void ZaDbMlineImpl::calculateSegments(const ZaDbMlineStyle* style) {
  const int s = style->numElements();
  const int n = int(m_vertices.length());
  int start = -1;
  for (int vi = 0; vi < n; ++vi) {
    MLVertex& v = m_vertices[vi];
    if (!needsRenewal(v, s, m_styleChanged)) continue;
    v.segments.resize(s);
    // Both vectors are unit length, so this is the sine of the angle between them, and dividing by
    // it turns an offset across the line into a distance along the miter. At a right-angled corner
    // it is 0.707, so an offset of 0.5 at scale 1 gives 0.707.
    double L = v.direction.crossProduct(v.miter).length();
    // Keeps the division finite when the miter runs along the direction, as it does for a single
    // vertex.
    if (isZero(L)) L = L == 0.0 ? -0.001 : 0.001;
    for (int k = 0; k < s; ++k) {
      double offset = 0.0;
      ZaCmColor color;
      ZaDbObjectId linetype;
      style->getElementAt(k, offset, color, linetype);
      const double p0 = m_scale * (offset - zeroOffset()) / L;
      v.segments[k].params.clear();
      v.segments[k].params.append(p0);
      v.segments[k].params.append(0.0);
      v.segments[k].areaFill.clear();
    }
    if (start < 0 && v.isPrevStored()) start = vi;
  }
  if (start < 0) return;
  ZaArray<unsigned> bits;
  bits.resize(m_vertices[start].segments.length(), 0u);
  for (int vi = start; vi < n; ++vi) {
    MLVertex& v = m_vertices[vi];
    // An open line is done at the first vertex without a snapshot. On a closed one an edit near
    // the first vertex also marks the last, so the loop has to go on past the gap.
    if (!v.prev) {
      if (!closed()) break;
      continue;
    }
    MLVertex& o = *v.prev;
    if (o.segments.isEmpty() && v.segments.isEmpty()) continue;
    if (o.segments.isEmpty()) o.segments = v.segments;
    // Records of the previous state beyond the vertex's, or a flag word
    // shorter than the records, have no old values to carry.
    const int count = int(std::min({v.segments.length(), o.segments.length(), bits.length()}));
    // The old records are edited in place and copied back only afterwards, because carryRecord
    // reads the vertex's fresh first parameter.
    for (int k = 0; k < count; ++k) carryRecord(m_vertices, vi, k, closed(), o, o.segments[k].params, bits[k]);
    for (int k = 0; k < count; ++k) v.segments[k] = o.segments[k];
  }
  // Snapshots are released only after the whole pass, since carryRecord also looks at the next
  // vertex's one, which wraps round to the first on a closed line.
  for (int vi = start; vi < n; ++vi) {
    if (!m_vertices[vi].prev && !closed()) break;
    m_vertices[vi].clearPrev();
  }
}
