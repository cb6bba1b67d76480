// Inverted clips: the polygon of a box with the clip boundary cut out
// through a thin slit, the measure of the clipped reference that gives the
// box, and the round-trip record that files the inverted state.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/basics/ZaGeContext.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbSpatialFilter.h"
#include "database/entity/ZaGiFastExtCalcForSpatialFilter.h"
#include "database/object/ZaResBuf.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace zadb_invertedclip {
namespace L = ZaDbFileLiterals;
constexpr double kSlit = 4e-5;

double tol() { return ZaGeContext::gTol.equalPoint(); }

double cross(const ZaGeVector2d& a, const ZaGeVector2d& b) { return a.x * b.y - a.y * b.x; }

/// Distance from `p` to the unbounded line through `a` in direction `u`
/// (a unit vector).
double lineDistance(const ZaGePoint2d& p, const ZaGePoint2d& a, const ZaGeVector2d& u) {
  return std::fabs(cross(u, p - a));
}

/// Where the segment from `s0` to `s1` meets the unbounded line through
/// `a` in direction `u`; false when it does not.
bool crossLine(const ZaGePoint2d& s0, const ZaGePoint2d& s1, const ZaGePoint2d& a, const ZaGeVector2d& u,
               ZaGePoint2d& x) {
  const double d0 = cross(u, s0 - a), d1 = cross(u, s1 - a);
  if (std::fabs(d0 - d1) <= tol()) return std::fabs(d0) <= tol() ? (x = s0, true) : false;
  const double t = d0 / (d0 - d1);
  if (t < -1e-12 || t > 1.0 + 1e-12) return false;
  x = s0 + (s1 - s0) * t;
  return true;
}

/// Whether the closed segments meet (touching counts).
bool segmentsMeet(const ZaGePoint2d& a, const ZaGePoint2d& b, const ZaGePoint2d& c, const ZaGePoint2d& d) {
  const double eps = tol();
  const double o1 = cross(b - a, c - a), o2 = cross(b - a, d - a);
  const double o3 = cross(d - c, a - c), o4 = cross(d - c, b - c);
  auto within = [&](const ZaGePoint2d& p, const ZaGePoint2d& q, const ZaGePoint2d& r) {
    return std::min(p.x, q.x) - eps <= r.x && r.x <= std::max(p.x, q.x) + eps && std::min(p.y, q.y) - eps <= r.y &&
           r.y <= std::max(p.y, q.y) + eps;
  };
  const double la = (b - a).length() * eps, lc = (d - c).length() * eps;
  if (((o1 > la && o2 < -la) || (o1 < -la && o2 > la)) && ((o3 > lc && o4 < -lc) || (o3 < -lc && o4 > lc)))
    return true;
  return (std::fabs(o1) <= la && within(a, b, c)) || (std::fabs(o2) <= la && within(a, b, d)) ||
         (std::fabs(o3) <= lc && within(c, d, a)) || (std::fabs(o4) <= lc && within(c, d, b));
}

/// At least 3 points once a closing copy of the first is discounted, and
/// no two segments that are not neighbours meet: the test of
/// zagiIsValidClipBoundary. The segments are swept by their x ranges, so
/// that only those that overlap in x are compared; the pairwise test would
/// spend seconds on a boundary of 32767 points from a damaged file.
bool isValidClipBoundary(const ZaGePoint2dArray& points) {
  std::size_t n = points.length();
  if (n > 1 && points[0].isEqualTo(points[n - 1])) --n;
  if (n < 3) return false;
  auto lo = [&](std::size_t i) { return std::min(points[i].x, points[(i + 1) % n].x); };
  auto hi = [&](std::size_t i) { return std::max(points[i].x, points[(i + 1) % n].x); };
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return lo(a) < lo(b); });
  const double eps = tol();
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = order[k];
    for (std::size_t m = k + 1; m < n && lo(order[m]) <= hi(i) + eps; ++m) {
      const std::size_t j = order[m];
      const std::size_t gap = i > j ? i - j : j - i;
      if (gap == 1 || gap == n - 1) continue;  // neighbours share a vertex
      if (segmentsMeet(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n])) return false;
    }
  }
  return true;
}

/// The vertices of the boundary: a two-point boundary gives its rectangle.
ZaGePoint2dArray vertices(const ZaGePoint2dArray& boundary) {
  if (boundary.length() != 2) return boundary;
  const ZaGePoint2d b0 = boundary[0], b1 = boundary[1];
  ZaGePoint2dArray v;
  for (const ZaGePoint2d& p : {ZaGePoint2d(b0.x, b1.y), b1, ZaGePoint2d(b1.x, b0.y), b0}) v.append(p);
  return v;
}

struct Slit {
  std::size_t v = 0;  // nearest vertex
  int e = 0;          // nearest box edge
  ZaGePoint2d foot;   // the foot of the perpendicular on that edge
  ZaGePoint2d hit;    // the nearest crossing of a cut line
  ZaGeVector2d offset;
  std::size_t s = 0;  // the segment of the crossing
};

void nearest(const ZaGePoint2dArray& v, const ZaGePoint2d corners[4], Slit& slit) {
  double best = std::numeric_limits<double>::max();
  for (std::size_t i = 0; i < v.length(); ++i)
    for (int e = 0; e < 4; ++e) {
      const ZaGeVector2d u = (corners[(e + 1) % 4] - corners[e]).normal();
      const double d = lineDistance(v[i], corners[e], u);
      if (d < best) best = d, slit.v = i, slit.e = e;
    }
}

void cut(const ZaGePoint2dArray& v, const ZaGePoint2d corners[4], Slit& slit) {
  const ZaGePoint2d& c = corners[slit.e];
  const ZaGeVector2d u = (corners[(slit.e + 1) % 4] - c).normal();
  const ZaGePoint2d& vertex = v[slit.v];
  slit.foot = c + u * (u.dotProduct(vertex - c));
  const ZaGeVector2d perp(-u.y, u.x);
  const ZaGeVector2d offsets[2] = {u * -kSlit, u * kSlit};
  slit.hit = vertex;
  slit.offset = offsets[0];
  double best = std::numeric_limits<double>::max();
  const std::size_t n = v.length();
  for (std::size_t i = 0; i < n; ++i)
    for (const ZaGeVector2d& o : offsets) {
      ZaGePoint2d x;
      if (!crossLine(v[i], v[(i + 1) % n], vertex + o, perp, x)) continue;
      const double d = x.distanceTo(vertex);
      if (d < best) best = d, slit.hit = x, slit.offset = o, slit.s = i;
    }
}

/// Appends the four corners walking from the foot's edge away from the
/// next corner; reversed when the walk would cross the slit (`a` is the
/// point before the corners, `b` the one after).
void appendCorners(ZaGePoint2dArray& out, const ZaGePoint2d corners[4], int e, const ZaGePoint2d& a,
                   const ZaGePoint2d& b) {
  ZaGePoint2d c[4];
  for (int k = 0; k < 4; ++k) c[k] = corners[(e - k + 8) % 4];
  if (a.distanceTo(c[0]) + c[3].distanceTo(b) > c[0].distanceTo(c[3])) std::reverse(c, c + 4);
  for (const ZaGePoint2d& p : c) out.append(p);
}

void splice(const ZaGePoint2dArray& v, const ZaGePoint2d corners[4], const Slit& slit, ZaGePoint2dArray& out) {
  const std::size_t n = v.length();
  const ZaGePoint2d fo = slit.foot + slit.offset;
  out.reserve(n + 7);
  if (slit.s == n - 1 && slit.v == 0) {
    for (const ZaGePoint2d& p : v) out.append(p);
    out.append(slit.hit);
    out.append(fo);
    appendCorners(out, corners, slit.e, fo, slit.foot);
    out.append(slit.foot);
    return;
  }
  const std::size_t lo = std::min(slit.s, slit.v), hi = std::max(slit.s, slit.v);
  for (std::size_t i = 0; i <= lo; ++i) out.append(v[i]);
  const bool before = slit.s < slit.v;
  if (before) {
    out.append(slit.hit);
    out.append(fo);
    appendCorners(out, corners, slit.e, fo, slit.foot);
    out.append(slit.foot);
    out.append(v[slit.v]);
  } else {
    out.append(slit.foot);
    appendCorners(out, corners, slit.e, slit.foot, fo);
    out.append(fo);
    out.append(slit.hit);
  }
  for (std::size_t i = hi + 1; i < n; ++i) out.append(v[i]);
}
}  // namespace zadb_invertedclip

bool zadbComputeInvertedClip(const ZaGePoint2dArray& boundary, const ZaGeExtents2d& box, ZaGePoint2dArray& result) {
  using namespace zadb_invertedclip;
  const ZaGePoint2dArray v = vertices(boundary);
  auto finite = [](const ZaGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); };
  // Values no polygon can be made of (a damaged file's) give none.
  if (v.isEmpty() || !std::all_of(v.begin(), v.end(), finite) || !finite(box.minPoint()) || !finite(box.maxPoint()))
    return false;
  const ZaGePoint2d lo = box.minPoint(), hi = box.maxPoint();
  if (!(hi.x - lo.x > tol()) || !(hi.y - lo.y > tol())) return false;  // a box without area has no edges to cut to
  const ZaGePoint2d corners[4] = {lo, ZaGePoint2d(lo.x, hi.y), hi, ZaGePoint2d(hi.x, lo.y)};
  Slit slit;
  nearest(v, corners, slit);
  cut(v, corners, slit);
  ZaGePoint2dArray polygon;
  splice(v, corners, slit, polygon);
  for (const ZaGePoint2d& p : polygon) result.append(p);
  return isValidClipBoundary(polygon);
}

// ----- Measuring the clipped reference -----
namespace zadb_invertedclip {
/// Switches the filter off and out of its inverted state while the
/// reference is measured, and back afterwards.
class PlainFilter {
 public:
  explicit PlainFilter(ZaDbSpatialFilterImpl* f) : m_f(f), m_enabled(f->m_enabled), m_inverted(f->m_inverted) {
    f->m_enabled = f->m_inverted = false;
  }
  ~PlainFilter() { m_f->m_enabled = m_enabled, m_f->m_inverted = m_inverted; }
  PlainFilter(const PlainFilter&) = delete;
  PlainFilter& operator=(const PlainFilter&) = delete;

 private:
  ZaDbSpatialFilterImpl* m_f;
  bool m_enabled, m_inverted;
};

/// The block reference whose extension dictionary holds the dictionary
/// that owns the filter; null elsewhere.
ZaSmartPtr<ZaDbBlockReference> owningReference(ZaDbObjectId id) {
  for (int step = 0; step < 2 && !id.isNull(); ++step) {
    ZaSmartPtr<ZaDbObject> owner;
    if (id.openObject(owner, ZaDb::kForRead) != eOk) return ZaSmartPtr<ZaDbBlockReference>();
    id = owner->ownerId();
  }
  ZaSmartPtr<ZaDbObject> last;
  if (id.isNull() || id.openObject(last, ZaDb::kForRead) != eOk) return ZaSmartPtr<ZaDbBlockReference>();
  return ZaDbBlockReference::cast(last.get());
}

/// The box of what the owning reference draws, in clip space; empty
/// without a reference.
ZaGeExtents3d measuredBox(ZaDbSpatialFilterImpl* filter) {
  ZaGeExtents3d e;
  ZaSmartPtr<ZaDbBlockReference> ref = owningReference(filter->ownerId());
  if (!ref) return e;
  const ZaGeMatrix3d m = ref->blockTransform();
  PlainFilter plain(filter);
  getObjectExtents<ZaGiFastExtCalcForSpatialFilter>(ref.get(), e);
  if (!e.isValidExtents()) return e;
  e.transformBy((m * filter->safeInverseBlockMatrix()).inverse());
  e.transformBy(filter->safeClipMatrix());
  return e;
}
}  // namespace zadb_invertedclip

const ZaGePoint2dArray& ZaDbSpatialFilterImpl::invertedClip() const {
  if (!m_invertedClip.isEmpty()) return m_invertedClip;
  if (m_Points.length() < 2) return m_Points;
  auto* self = const_cast<ZaDbSpatialFilterImpl*>(this);
  ZaGeExtents3d e;
  try {
    e = zadb_invertedclip::measuredBox(self);
  } catch (const ZaError&) {
    // A reference whose transform cannot be inverted (scaled by 0): the
    // clip extents serve, so that drawing and copying go on.
    e = ZaGeExtents3d();
  }
  if (!e.isValidExtents()) e = clipExtents();
  if (!e.isValidExtents()) return self->m_invertedClip = m_Points;
  const ZaGeExtents2d box(ZaGePoint2d(e.minPoint().x, e.minPoint().y), ZaGePoint2d(e.maxPoint().x, e.maxPoint().y));
  if (zadbComputeInvertedClip(m_Points, box, self->m_invertedClip)) return m_invertedClip;
  return self->m_invertedClip = m_Points;
}

// ----- The round-trip record -----
bool zadbDecomposeInvertedClip(ZaDbObject* object, ZaDb::SaveType, ZaDb::DwgVersion, const ZaGePoint2dArray& boundary,
                               const ZaGePoint2dArray& inverted) {
  namespace L = ZaDbFileLiterals;
  if (boundary.length() < 2 || inverted.length() < 3) return false;
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(102), tail = head;
  head->setString(L::kInvertedClipRoundTrip);
  auto point = [&](const ZaGePoint2d& p) {
    tail = tail->setNext(ZaResBuf::newRb(10).get());
    tail->setPoint3d(ZaGePoint3d(p.x, p.y, 0.0));
  };
  for (const ZaGePoint2d& p : boundary) point(p);
  tail = tail->setNext(ZaResBuf::newRb(102).get());
  tail->setString(L::kInvertedClipRoundTripCompare);
  for (const ZaGePoint2d& p : inverted) point(p);
  object->createXrecord(L::kRoundTripXrecord, ZaDb::kDrcIgnore)->setFromRbChain(head.get());
  return true;
}

namespace zadb_invertedclip {
bool isMarker(const ZaSmartPtr<ZaResBuf>& rb, const wchar_t* marker) {
  return rb && rb->restype() == 102 && rb->getString() == ZaString(marker);
}

/// Appends the section's group-10 points to `out`.
void appendSection(ZaSmartPtr<ZaResBuf>& rb, ZaGePoint2dArray& out) {
  for (; rb && rb->restype() == 10; rb = rb->next()) out.append(rb->getPoint2d());
}

/// Compares the section's group-10 points with `stored`, position by
/// position; true when they agree and the counts match.
bool compareSection(ZaSmartPtr<ZaResBuf>& rb, const ZaGePoint2dArray& stored) {
  std::size_t k = 0;
  bool same = true;
  for (; rb && rb->restype() == 10; rb = rb->next(), ++k)
    if (same && (k >= stored.length() || !stored[k].isEqualTo(rb->getPoint2d()))) same = false;
  return same && k == stored.length();
}

bool readRecord(ZaSmartPtr<ZaResBuf> rb, const ZaGePoint2dArray& stored, bool forLoad, ZaGePoint2dArray& result) {
  if (!isMarker(rb, L::kInvertedClipRoundTrip)) return false;
  rb = rb->next();
  bool ok = true;
  if (forLoad) {
    result.reserve(stored.length());
    appendSection(rb, result);
  } else {
    ok = compareSection(rb, stored);
  }
  if (isMarker(rb, L::kInvertedClipRoundTripCompare)) {
    rb = rb->next();
    if (forLoad) ok = compareSection(rb, stored) && ok;
    else if (ok) appendSection(rb, result);
  }
  return ok && !result.isEmpty();
}
}  // namespace zadb_invertedclip

bool zadbComposeInvertedClip(ZaDbObject* object, ZaDb::SaveType, ZaDb::DwgVersion, const ZaGePoint2dArray& stored,
                             bool forLoad, ZaGePoint2dArray& result) {
  namespace L = ZaDbFileLiterals;
  const ZaDbObjectId dictId = object->extensionDictionary();
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(dictId.isNull() ? nullptr : dictId.openObject(ZaDb::kForWrite).get());
  if (!dict) return false;
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(dict->getAt(L::kRoundTripXrecord, ZaDb::kForWrite).get());
  if (!xrec) return false;
  const bool ok = zadb_invertedclip::readRecord(xrec->rbChain(object->database()), stored, forLoad, result);
  dict->remove(L::kRoundTripXrecord);
  xrec->erase(true);
  xrec.release();
  dict.release();
  object->releaseExtensionDictionary();
  return ok;
}

// ----- Save and load hooks -----
void ZaDbSpatialFilterImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  const ZaDbStub* stub = object->objectId();
  const bool reached = stub && stub->hasFlag(ZaDbStub::kStubSaveReached);
  ZaDbObjectImpl::decomposeForSave(object, saveType, version);
  if (reached || version <= ZaDb::kDHL_1009 || !m_inverted) return;
  ZaDbDatabase* db = database();
  auto* services = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  if (services && !services->getSAVEROUNDTRIP()) return;
  const ZaGePoint2dArray inverted = invertedClip();
  if (!zadbDecomposeInvertedClip(object, saveType, version, m_Points, inverted)) return;
  m_Points = inverted;
  invalidateClipExtents();
}

void ZaDbSpatialFilterImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbObjectImpl::composeForLoad(object, saveType, version);
  ZaGePoint2dArray real;
  if (zadbComposeInvertedClip(object, saveType, version, m_Points, true, real)) {
    m_inverted = true;
    m_invertedClip = m_Points;
    const bool same = real.length() == m_Points.length() &&
                      std::equal(real.begin(), real.end(), m_Points.begin(),
                                 [](const ZaGePoint2d& a, const ZaGePoint2d& b) { return a.isEqualTo(b); });
    m_Points = real;
    if (same) m_invertedClip.setLogicalLength(0);
    invalidateClipExtents();
  }
  if (m_bClippingFront && m_bClippingBack && m_dBackClipZ >= m_dFrontClipZ) {
    m_bClippingBack = false;
    m_dBackClipZ = kNoClip;
    invalidateClipExtents();
  }
}
