// The lightweight polyline record: sparse arrays, vertex editing and the
// bulge arcs of its segments.
#include <cmath>

#include "entities/polylines/ZaDbPolyline.h"
#include "runtime/rx/ZaError.h"

// ----- Bulge arcs -----
ZaDbBulgeArc::ZaDbBulgeArc(const ZaGePoint2d& p, const ZaGePoint2d& q, double bulge) {
  // The two points must differ and the bulge must not be zero: both the chord length and the bulge
  // are divisors below. Callers test for these cases first.
  ZaGeVector2d d = q - p;
  double c = d.length();
  ZaGeVector2d left(-d.y / c, d.x / c);
  // The centre lies on the chord's perpendicular bisector. For (0,0) to (2,0) with bulge 0.5 the
  // offset to the left is 1 * 0.75 / 1 = 0.75, giving centre (1, 0.75) and radius 2 * 1.25 / 2 =
  // 1.25. At bulge 1 the offset is 0, and beyond that the centre crosses to the other side of the
  // chord.
  center = p + d * 0.5 + left * (c / 2 * (1 - bulge * bulge) / (2 * bulge));
  radius = c * (1 + bulge * bulge) / (4 * std::fabs(bulge));
  startAngle = std::atan2(p.y - center.y, p.x - center.x);
  // The sweep keeps the bulge's sign, positive for counterclockwise: bulge 1 gives pi, bulge -1
  // gives -pi.
  sweep = 4 * std::atan(bulge);
}
ZaGePoint2d ZaDbBulgeArc::pointAt(double f) const {
  // Here f runs from 0 at the first point to 1 at the second, in the direction of the sweep.
  double a = startAngle + sweep * f;
  return ZaGePoint2d(center.x + radius * std::cos(a), center.y + radius * std::sin(a));
}
double ZaDbBulgeArc::length() const { return radius * std::fabs(sweep); }
double ZaDbBulgeArc::signedArea() const {
  double t = std::fabs(sweep);
  // This is the area between the chord and the arc, the sector less its triangle. For a half
  // circle of radius 1 it is (pi - sin pi) / 2 = pi / 2.
  double a = radius * radius * (t - std::sin(t)) / 2;
  return sweep < 0 ? -a : a;
}

double zadbSignedArcArea(const ZaGePoint2d& p, const ZaGePoint2d& q, double bulge) {
  return bulge == 0.0 ? 0.0 : ZaDbBulgeArc(p, q, bulge).signedArea();
}

// ----- Sparse arrays -----
void ZaDbPolylineImpl::getWidthsAt(unsigned i, double& start, double& end) const {
  // An index past the end of m_widths is normal and means the constant width. The array may be
  // shorter than the vertex list, so its entries should be read through here.
  if (i < m_widths.size()) {
    start = m_widths[i].start;
    end = m_widths[i].end;
  } else {
    start = end = m_constWidth;
  }
}

bool ZaDbPolylineImpl::hasBulges() const {
  // The contents decide, not the length: an array holding only zeros counts as having no bulges,
  // and the filing code then leaves it out.
  for (double b : m_bulges)
    if (b != 0.0) return true;
  return false;
}
bool ZaDbPolylineImpl::hasVertexIdentifiers() const {
  for (std::int32_t id : m_ids)
    if (id != 0) return true;
  return false;
}
bool ZaDbPolylineImpl::hasWidth() const {
  if (m_widths.empty()) return m_constWidth >= 1e-10;
  for (const Widths& w : m_widths)
    if (w.start != 0.0 || w.end != 0.0) return true;
  return false;
}

// ----- Editing -----
void ZaDbPolylineImpl::addVertexAt(unsigned i, const ZaGePoint2d& p, double bulge, double s, double e,
                                   std::int32_t id) {
  // An index equal to the vertex count is accepted and appends.
  if (i > numVerts()) throw ZaError_InvalidIndex();
  m_points.insert(m_points.begin() + i, p);
  // An entry is needed if the array already reaches i, since later entries must shift with their
  // vertices, or if the value is not the default. With 2 bulges held, inserting at 4 with bulge
  // 0.5 pads the array to 4 and then adds a fifth entry; with bulge 0 the array stays at 2.
  if (i < m_bulges.size() || std::fabs(bulge) > 1e-10) {
    if (m_bulges.size() < i) m_bulges.resize(i, 0.0);
    m_bulges.insert(m_bulges.begin() + i, bulge);
  }
  if (i < m_ids.size() || id != 0) {
    if (m_ids.size() < i) m_ids.resize(i, 0);
    m_ids.insert(m_ids.begin() + i, id);
  }
  const bool none = s == -1.0 && e == -1.0;
  const bool asConst = std::fabs(s - m_constWidth) <= 1e-10 && std::fabs(e - m_constWidth) <= 1e-10;
  // While m_widths is empty the constant width speaks for all vertices, so a vertex that agrees
  // with it, or brings no width, does not start the array.
  if (m_widths.empty() && (none || asConst)) return;
  // Padding with the constant leaves the earlier vertices at the width they had before the array
  // reached them.
  if (m_widths.size() < i) m_widths.resize(i, Widths{m_constWidth, m_constWidth});
  m_widths.insert(m_widths.begin() + i, none ? Widths{} : Widths{s, e});
}

void ZaDbPolylineImpl::setBulgeAt(unsigned i, double bulge) {
  // The caller keeps i below the vertex count, as only the array's own length is looked at here.
  // Skipped entries become 0.0, a straight segment.
  if (m_bulges.size() <= i) m_bulges.resize(i + 1, 0.0);
  m_bulges[i] = bulge;
}
void ZaDbPolylineImpl::setVertexIdentifierAt(unsigned i, std::int32_t id) {
  if (m_ids.size() <= i) m_ids.resize(i + 1, 0);
  m_ids[i] = id;
}
void ZaDbPolylineImpl::setWidthsAt(unsigned i, double s, double e) {
  if (m_widths.empty() && std::fabs(s - m_constWidth) <= 1e-10 && std::fabs(e - m_constWidth) <= 1e-10) return;
  if (m_widths.size() <= i) m_widths.resize(i + 1, Widths{m_constWidth, m_constWidth});
  m_widths[i] = Widths{s, e};
}

void ZaDbPolylineImpl::minimizeMemory() {
  while (!m_bulges.empty() && m_bulges.back() == 0.0) m_bulges.pop_back();
  while (!m_widths.empty() && m_widths.back().start == 0.0 && m_widths.back().end == 0.0) m_widths.pop_back();
  while (!m_ids.empty() && m_ids.back() == 0) m_ids.pop_back();
  m_points.shrink_to_fit();
  m_bulges.shrink_to_fit();
  m_widths.shrink_to_fit();
  m_ids.shrink_to_fit();
}

void ZaDbPolylineImpl::maximizeMemory() {
  if (m_bulges.size() < m_points.size()) m_bulges.resize(m_points.size(), 0.0);
  if (m_widths.size() < m_points.size()) m_widths.resize(m_points.size(), Widths{});
}

void ZaDbPolylineImpl::reset(bool reuse, unsigned n) {
  // Without reuse the requested count is ignored and all vertices are dropped.
  if (!reuse) n = 0;
  m_closed = m_plinegen = false;
  m_points.resize(n, ZaGePoint2d(0, 0));
  // The side arrays are cut to the new count but not extended, because a short one is valid and
  // stands for default values.
  if (m_bulges.size() > n) m_bulges.resize(n);
  if (m_widths.size() > n) m_widths.resize(n);
  if (m_ids.size() > n) m_ids.resize(n);
}

void ZaDbPolylineImpl::adjustVertices() {
  if (numVerts() >= 2) return;
  // An empty polyline gets a vertex at the origin, and the line below then repeats vertex 0, so
  // that a loaded record has at least two. A single vertex is just repeated, giving a segment of
  // zero length.
  if (numVerts() == 0) addVertexAt(0, ZaGePoint2d(0, 0), 0.0, 0.0, 0.0, 0);
  addVertexAt(1, m_points[0], 0.0, 0.0, 0.0, 0);
}

// ----- Segments -----
int ZaDbPolylineImpl::segType(unsigned i) const {
  const unsigned n = numVerts();
  if (i >= n) return 4;
  if ((i + 1 == n && !m_closed) || n == 1) return 3;
  // Coincident ends are ruled out before the bulge is looked at, so result 1 guarantees a chord
  // that arcAt can divide by. A result of 3 means that no segment leaves this vertex, and 4 that
  // the index is out of range.
  if (m_points[i].isEqualTo(m_points[nextIndex(i)])) return 2;
  return std::fabs(getBulgeAt(i)) > 1e-10 ? 1 : 0;
}

ZaGePoint3d ZaDbPolylineImpl::toWorld(const ZaGePoint2d& p) const {
  ZaGePoint3d q(p.x, p.y, m_elevation);
  return isTilted() ? ecs() * q : q;
}

double ZaDbPolylineImpl::segLength(unsigned i) const {
  // Only lines (0) and arcs (1) have a length; the other kinds, a bad index among them, count as
  // 0.
  switch (segType(i)) {
    case 0: return m_points[i].distanceTo(m_points[nextIndex(i)]);
    case 1: return arcAt(i).length();
    default: return 0.0;
  }
}
