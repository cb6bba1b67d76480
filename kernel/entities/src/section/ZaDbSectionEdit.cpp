// Editing a section line: replacing, adding, moving and removing vertices,
// jogs, slices and their thickness, the plane offset and the elevation.
// Each keeps the vertex list valid (no coinciding points, no doubling back,
// no crossing of the closed outline) and leaves it as it was on failure.
#include <algorithm>
#include <cmath>

#include "entities/section/ZaDbSection.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "section/ZaDbSectionSegments.h"

namespace seg = zadb_section_segments;

namespace zadb_section_edit {
// Equality is within the geometry tolerance, not exact. The from argument lets setVertices compare
// a point with the later ones only.
bool holds(const ZaGePoint3dArray& points, const ZaGePoint3d& p, unsigned from = 0) {
  for (unsigned i = from; i < points.size(); ++i)
    if (points[i].isEqualTo(p)) return true;
  return false;
}

/// The axis (0 x, 1 y, 2 z) on which `d` is largest; x wins a tie with y.
int dominantAxis(const ZaGeVector3d& d) {
  const double x = std::fabs(d.x), y = std::fabs(d.y), z = std::fabs(d.z);
  // z must be larger than both others to be chosen, so (0,2,2) gives y.
  if (z > std::max(x, y)) return 2;
  return x >= y ? 0 : 1;
}

/// Drops the middle of three points along a straight run; false for a
/// run that doubles back.
bool mergeStraightRuns(ZaGePoint3dArray& points) {
  // After a removal j stays where it is, so the longer segment is tested against the next point.
  // Points at x = 0, 1, 2, 3 shrink to 0, 2, 3 and then to 0, 3. The array is changed in place
  // even when the result is false, so callers pass a copy.
  for (unsigned j = 2; j < points.size();) {
    const ZaGeVector3d a = zadbSectionUnitOrZero(points[j - 1] - points[j - 2]);
    const ZaGeVector3d b = zadbSectionUnitOrZero(points[j] - points[j - 1]);
    if (!a.isParallelTo(b)) {
      ++j;
      continue;
    }
    // Parallel segments with a negative dot product run back over each other; removing the middle
    // point would hide that.
    if (a.dotProduct(b) < 0) return false;
    points.removeAt(j - 1);
  }
  return true;
}
}  // namespace zadb_section_edit

namespace edit = zadb_section_edit;

// The same vector as normal() but without its test of the point count, so two vertices are enough
// in every state.
ZaGeVector3d ZaDbSectionImpl::lineNormal() const {
  if (m_vertices.size() < 2) return ZaGeVector3d(0, 0, 0);
  const ZaGeVector3d d = m_vertices[1] - m_vertices[0];
  if (d.length() <= 1e-10 || d.isParallelTo(m_verticalDir)) return ZaGeVector3d(0, 0, 0);
  return zadbSectionUnitOrZero(m_verticalDir.crossProduct(d));
}

ZaResult ZaDbSectionImpl::setVertices(const ZaGePoint3dArray& points) {
  const unsigned n = points.size();
  // Outside the plane state a closed outline needs two front and two back vertices at least.
  if (n <= 1 || (m_state != ZaDbSection::kPlane && n < 4)) return eInvalidInput;
  // Compares each point with all later ones, so vertices that coincide without being neighbours
  // are refused too.
  for (unsigned i = 1; i < n; ++i)
    if (edit::holds(points, points[i - 1], i)) return eInvalidInput;
  ZaGePoint3dArray copy = points;
  if (!edit::mergeStraightRuns(copy)) return eInvalidInput;
  const int size = int(copy.size());
  // Outside the plane state the last two points are the back vertices: 6 points give 4 front and 2
  // back. This is counted after merging, as straight runs may have shortened the list.
  m_frontCount = m_state == ZaDbSection::kPlane || size < 4 ? size : size - 2;
  m_vertices = copy;
  invalidateSolidCache();
  return eOk;
}

// Finds where a point appended to a jogged line in the plane state goes. For a line along x that
// ends at (10,0,0), the point (12,3,0) is taken as it is, while (7,5,0) lies behind the end and
// becomes (10,5,0), on the line through the end at right angles to the first segment. Needs at
// least two front vertices.
ZaResult ZaDbSectionImpl::planeInsertPoint(const ZaGePoint3d& point, ZaGePoint3d& q) const {
  const ZaGeVector3d d = zadbSectionUnitOrZero(m_vertices[1] - m_vertices[0]);
  const int axis = edit::dominantAxis(d);
  const ZaGePoint3d& last = m_vertices[unsigned(m_frontCount) - 1];
  const ZaGeVector3d w = point - last;
  q = point;
  // Only the sign along the dominant axis of the first segment decides whether the point lies
  // ahead or behind.
  if (w[unsigned(axis)] * d[unsigned(axis)] >= 0) return eOk;
  // Behind the end of the line: the point goes onto the jog line there.
  const ZaGeVector3d jog = (m_vertices[1] - m_vertices[0]).crossProduct(m_verticalDir);
  q = seg::closestOnLine(point, last, jog);
  // The projection fell on the last vertex itself, which would give a segment without length, so
  // the given point is kept.
  if ((q - last).isZeroLength()) {
    q = point;
    return eOk;
  }
  const ZaGeVector3d back = zadbSectionUnitOrZero(last - m_vertices[unsigned(m_frontCount) - 2]);
  // Refused when the new segment would run straight back along the last one.
  return zadbSectionUnitOrZero(q - last).isEqualTo(-back) ? eInvalidInput : eOk;
}

// Tests the two edges a new point would bring, from the last vertex and to vertex 0, against the
// existing edges. One contact is allowed, the shared end at vertex 0; a second means a crossing.
// The last edge is left out of the loop because it always touches the new one at the last vertex.
bool ZaDbSectionImpl::closingCrosses(const ZaGePoint3d& point) const {
  const unsigned m = m_vertices.size();
  const ZaGePoint3d& first = m_vertices[0];
  const ZaGePoint3d& last = m_vertices[m - 1];
  int contacts = 0;
  // The edge to vertex 0 always meets the first edge there.
  for (unsigned j = 0; j + 2 < m; ++j) {
    contacts += seg::segmentsMeet(m_vertices[j], m_vertices[j + 1], last, point);
    contacts += seg::segmentsMeet(m_vertices[j], m_vertices[j + 1], first, point);
    if (contacts > 1) return true;
  }
  return false;
}

ZaResult ZaDbSectionImpl::addVertex(int index, const ZaGePoint3d& point) {
  // An index out of range means append: after the front vertices in the plane state, ahead of any
  // back vertices kept there, and otherwise at the end of the list.
  if (index < 0 || index > m_frontCount)
    index = m_state == ZaDbSection::kPlane ? m_frontCount : int(m_vertices.size());
  if (edit::holds(m_vertices, point)) return eInvalidInput;
  ZaGePoint3d q = point;
  // Up to two front vertices the only test is for a coinciding point; the shape is checked from
  // the third on.
  if (m_frontCount > 2 && m_state == ZaDbSection::kPlane) {
    if (planeInsertPoint(point, q) != eOk) return eInvalidInput;
  } else if (m_frontCount > 2 && closingCrosses(point)) {
    return eInvalidInput;
  }
  m_vertices.insertAt(unsigned(index), q);
  ++m_frontCount;
  invalidateSolidCache();
  return eOk;
}

ZaResult ZaDbSectionImpl::removeVertex(int index) {
  // Vertex 0 and the back vertices cannot be removed here: with 4 front vertices the valid indices
  // are 1 to 3.
  if (index <= 0 || index >= m_frontCount) return eInvalidInput;
  m_vertices.removeAt(unsigned(index));
  --m_frontCount;
  invalidateSolidCache();
  return eOk;
}

// Moving vertex 0 moves the whole outline. Moving another one also carries all vertices after it,
// so only the segment leading up to it changes length or direction. Unlike removeVertex it accepts
// back vertices too.
ZaResult ZaDbSectionImpl::setVertex(int index, const ZaGePoint3d& point) {
  const int n = int(m_vertices.size());
  if (index < 0 || index >= n || (index == 1 && m_vertices[0].isEqualTo(point))) return eInvalidInput;
  const ZaGeVector3d delta = point - m_vertices[unsigned(index)];
  const bool back = m_frontCount < n;
  invalidateSolidCache();
  if (index == 0) {
    for (ZaGePoint3d& p : m_vertices) p += delta;
    return eOk;
  }
  ZaGePoint3dArray copy = m_vertices;
  int k = -1;
  for (int i = 0; i < n && k < 0; ++i)
    if (i != index && copy[unsigned(i)].isEqualTo(point)) k = i;
  // The vertex was dropped onto another one, so the loop between them is cut out and a single copy
  // of the point remains. Moving vertex 4 onto 2 removes 3 and 4; moving 1 onto 3 removes 1 and 2.
  if (k >= 0 && k < index) {
    copy.removeSubArray(unsigned(k + 1), unsigned(index));
  } else if (k > index) {
    copy.removeSubArray(unsigned(index), unsigned(k - 1));
  } else {
    const int end = back ? n : m_frontCount;
    for (int i = index; i < end; ++i) copy[unsigned(i)] += delta;
  }
  // A shortened outline must keep two front and two back vertices, or two points when it has no
  // back ones. Six vertices may lose two this way but not three.
  const unsigned least = back ? 4u : 2u;
  if ((copy.size() < unsigned(n) && copy.size() < least) || copy[0].isEqualTo(copy[1])) return eInvalidInput;
  m_vertices = copy;
  m_frontCount = back ? int(copy.size()) - 2 : int(copy.size());
  return eOk;
}

namespace zadb_section_edit {
/// The start of a jog at `point` of front segment `k`: the point itself,
/// or a tenth of the way along the line when it is a vertex.
ZaGePoint3d jogStart(const ZaGePoint3dArray& v, const ZaGePoint3d& point) {
  // A jog cannot start on a vertex, as the new point would coincide with it. On a first segment of
  // length 50 a pick at vertex 0 moves to 5 and one at vertex 1 moves back to 45.
  for (unsigned i = 0; i < v.size(); ++i) {
    if (!v[i].isEqualTo(point)) continue;
    if (i == 0) return v[0] + zadbSectionUnitOrZero(v[1] - v[0]) * ((v[1] - v[0]).length() / 10);
    return v[i] + zadbSectionUnitOrZero(v[i - 1] - v[i]) * ((v[i] - v[i - 1]).length() / 10);
  }
  return point;
}
}  // namespace zadb_section_edit

// Builds the jogged outline in copy and leaves the section alone, so createJog can drop it on
// failure. For a line from (0,0) to (40,0) with a vertical of z and a point at (20,0), the result
// is (0,0), (20,0), (20,10), (40,10).
ZaResult ZaDbSectionImpl::jogCopy(const ZaGePoint3d& point, ZaGePoint3dArray& copy) const {
  int k = -1;
  // The first segment containing the point wins. At a shared vertex that is the one ending there,
  // which matches jogStart stepping backwards.
  for (int i = 0; i + 1 < m_frontCount && k < 0; ++i)
    if (seg::onSegment(point, m_vertices[unsigned(i)], m_vertices[unsigned(i) + 1])) k = i;
  if (k < 0) return eInvalidInput;
  const ZaGePoint3d a = edit::jogStart(m_vertices, point);
  const ZaGeVector3d line = m_vertices[1] - m_vertices[0];
  // The jog is a quarter as deep as the line is long, measured along the first segment so that
  // existing jogs do not add to it.
  const ZaGePoint3d c = seg::closestOnLine(m_vertices[unsigned(m_frontCount) - 1], m_vertices[0], line);
  ZaGeVector3d s = m_vertices[unsigned(k) + 1] - m_vertices[unsigned(k)];
  // Reversed so that a jog in a segment running the same way as the first goes to the side of
  // normal().
  if (s.isParallelTo(line)) s = -s;
  const ZaGePoint3d b = a + zadbSectionUnitOrZero(s.crossProduct(m_verticalDir)) * ((c - m_vertices[0]).length() / 4);
  copy = m_vertices;
  copy.insertAt(unsigned(k) + 1, a);
  copy.insertAt(unsigned(k) + 2, b);
  // The front vertices after the jog move with it, while back vertices stay where they are outside
  // the plane state.
  const unsigned end = m_state == ZaDbSection::kPlane ? copy.size() : std::min(copy.size(), unsigned(m_frontCount) + 2);
  for (unsigned i = unsigned(k) + 3; i < end; ++i) copy[i] += b - a;
  // Checks the earlier segments against everything from segment k on. Segment k - 1 is skipped
  // because it shares vertex k.
  for (int m = 0; m + 1 < k; ++m)
    for (unsigned j = unsigned(k); j + 1 < copy.size(); ++j)
      if (seg::segmentsMeet(m_vertices[unsigned(m)], m_vertices[unsigned(m) + 1], copy[j], copy[j + 1]))
        return eInvalidInput;
  // With back vertices present, the edge from the last front vertex to the first back one has
  // changed as well, so it is checked against the front segments, except the one it joins.
  if (m_state == ZaDbSection::kPlane || copy.size() < unsigned(m_frontCount) + 3) return eOk;
  const ZaGePoint3d& from = copy[unsigned(m_frontCount) + 2];
  const ZaGePoint3d& to = copy[unsigned(m_frontCount) + 1];
  for (unsigned q = unsigned(m_frontCount); q >= 1; --q)
    if (seg::segmentsMeet(from, to, copy[q], copy[q - 1])) return eInvalidInput;
  return eOk;
}

ZaResult ZaDbSectionImpl::createJog(const ZaGePoint3d& point) {
  if (m_slice) return eNotApplicable;
  if (m_verticalDir.isZeroLength() || m_vertices.size() < 2) return eInvalidInput;
  ZaGePoint3dArray copy;
  // Nothing is stored until jogCopy has succeeded, so a refused jog leaves the section as it was.
  if (const ZaResult result = jogCopy(point, copy); result != eOk) return result;
  m_vertices = copy;
  m_frontCount += 2;
  // The cutting solid follows the line, so a jog drops the cached ones too.
  invalidateSolidCache();
  return eOk;
}

// ----- Slices -----

void ZaDbSectionImpl::makeSlice() {
  // Noted before the list is rebuilt, since the end of the function needs to know whether there
  // was a line to begin with.
  const bool line = m_frontCount >= 2;
  if (!line) {
    m_vertices.push_back(ZaGePoint3d::kOrigin);
    m_vertices.push_back(ZaGePoint3d::kOrigin);
    m_frontCount = int(m_vertices.size());
  } else {
    // Jogs are dropped: a slice runs straight from the first to the last front vertex. Both are
    // copied out before clear() empties the list.
    const ZaGePoint3d first = m_vertices[0], last = m_vertices[unsigned(m_frontCount) - 1];
    m_vertices.clear();
    m_vertices.push_back(first);
    m_vertices.push_back(last);
    m_frontCount = 2;
  }
  m_state = ZaDbSection::kBoundary;
  m_slice = true;
  // A positive depth from an earlier slice is kept; otherwise it becomes 4% of the line, so 4 for
  // a length of 100.
  if (!(m_thicknessDepth > 0)) m_thicknessDepth = 0.4 * (m_vertices[1] - m_vertices[0]).length() / 10;
  if (!line) return;
  const ZaGeVector3d n = lineNormal() * m_thicknessDepth;
  // The back vertices run from the end of the line to its start, which makes the closed outline a
  // rectangle: (0,0), (100,0), (100,4), (0,4).
  m_vertices.push_back(m_vertices[1] + n);
  m_vertices.push_back(m_vertices[0] + n);
}

// Turns the thin slice into a plain boundary as deep as its line is long, so a line of 100 gets
// back vertices 100 away. With m_slice off, normal() needs four vertices, which the size test
// ensures.
void ZaDbSectionImpl::unmakeSlice() {
  m_slice = false;
  const unsigned size = m_vertices.size();
  if (size < 4 || m_frontCount < 2) return;
  const ZaGePoint3d c =
      seg::closestOnLine(m_vertices[unsigned(m_frontCount) - 1], m_vertices[0], m_vertices[1] - m_vertices[0]);
  const double e = (c - m_vertices[0]).length();
  const ZaGeVector3d n = normal();
  m_vertices[size - 2] = c + n * e;
  m_vertices[size - 1] = m_vertices[0] + n * e;
}

ZaResult ZaDbSectionImpl::setIsSlice(bool slice) {
  if (int(m_vertices.size()) < m_frontCount) return eInvalidInput;
  if (slice && !m_slice) makeSlice();
  else if (!slice && m_slice) unmakeSlice();
  invalidateSolidCache();
  return eOk;
}

// Recomputes the back vertices from the front ones, so repeated calls do not add up. A negative
// depth puts them on the other side of the line; one within 1e-10 of zero would flatten the slice
// and is refused.
ZaResult ZaDbSectionImpl::setThicknessDepth(double depth) {
  if (!m_slice || std::fabs(depth) <= 1e-10) return eNotApplicable;
  if (numVertices() > 3) {
    const ZaGeVector3d n = normal();
    m_vertices[2] = m_vertices[1] + n * depth;
    m_vertices[3] = m_vertices[0] + n * depth;
  }
  m_thicknessDepth = depth;
  invalidateSolidCache();
  return eOk;
}

// ----- Plane offset and elevation -----

double ZaDbSectionImpl::sectionPlaneOffset() const {
  ZaGeVector3d u, v;
  // Without a plane the section stands at no offset.
  if (plane(u, v) != eOk) return 0.0;
  const ZaGeVector3d n = zadbSectionUnitOrZero(u.crossProduct(v));
  // The sign follows u cross v, which is opposite to normal(). A line along x at y = 5 with a
  // vertical of z has n = (0,-1,0) and an offset of 5.
  return -n.dotProduct(m_vertices[0].asVector());
}

ZaResult ZaDbSectionImpl::setSectionPlaneOffset(double offset) {
  ZaGeVector3d u, v;
  if (plane(u, v) != eOk) return eOk;
  const ZaGeVector3d n = zadbSectionUnitOrZero(u.crossProduct(v));
  // The distance to move along n to reach the new offset. Going from 5 to 8 in that example gives
  // t = -8 + 5 = -3, and n * t moves the line to y = 8.
  const double t = -offset - n.dotProduct(m_vertices[0].asVector());
  transformBy(ZaGeMatrix3d::translation(n * t));
  return eOk;
}

ZaResult ZaDbSectionImpl::setElevation(double z) {
  if (m_vertices.isEmpty()) return eInvalidInput;
  // All vertices get the same shift in world z, whatever the vertical direction, so height
  // differences between them remain.
  const ZaGeVector3d up(0, 0, z - m_vertices[0].z);
  for (ZaGePoint3d& p : m_vertices) p += up;
  // The cutting solid moves with the vertices.
  invalidateSolidCache();
  return eOk;
}

// ----- The entity's forms -----

ZaResult ZaDbSection::setVertices(const ZaGePoint3dArray& points) {
  return assertWriteEnabled(), sectionImpl()->setVertices(points);
}
ZaResult ZaDbSection::addVertex(int index, const ZaGePoint3d& point) {
  return assertWriteEnabled(), sectionImpl()->addVertex(index, point);
}
ZaResult ZaDbSection::setVertex(int index, const ZaGePoint3d& point) {
  return assertWriteEnabled(), sectionImpl()->setVertex(index, point);
}
ZaResult ZaDbSection::removeVertex(int index) { return assertWriteEnabled(), sectionImpl()->removeVertex(index); }
ZaResult ZaDbSection::createJog(const ZaGePoint3d& point) {
  return assertWriteEnabled(), sectionImpl()->createJog(point);
}
ZaResult ZaDbSection::setIsSlice(bool slice) { return assertWriteEnabled(), sectionImpl()->setIsSlice(slice); }
ZaResult ZaDbSection::setThicknessDepth(double depth) {
  return assertWriteEnabled(), sectionImpl()->setThicknessDepth(depth);
}
double ZaDbSection::sectionPlaneOffset() const { return assertReadEnabled(), sectionImpl()->sectionPlaneOffset(); }
ZaResult ZaDbSection::setSectionPlaneOffset(double offset) {
  return assertWriteEnabled(), sectionImpl()->setSectionPlaneOffset(offset);
}
ZaResult ZaDbSection::setElevation(double z) { return assertWriteEnabled(), sectionImpl()->setElevation(z); }
