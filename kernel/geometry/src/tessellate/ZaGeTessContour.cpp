// The contour triangulator's contours: cycles of point indices, their
// editing, orientation and the crossing tests of probes.
#include "geometry/tessellate/ZaGeTess.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeTol.h"

namespace ZaGeTess {
namespace tess_contour_detail {

// Keeps polygons as circular lists of heap-allocated vertices that index into a point array the
// contour does not own. Each contour deletes the vertices of its ring and holds the next contour
// through a counted pointer, so a chain lives as long as its first link is held. Editing functions
// reverse, join, split and clean rings by relinking vertices. Orientation is read from a signed
// area with a tolerance and stored in flag bits, and the crossing queries fill a caller's list
// with the edges a segment hits, sorted from its start.
double tessCross(const ZaGeVector2d& a, const ZaGeVector2d& b) { return a.x * b.y - a.y * b.x; }

// The answer of a crossing at parameter t along a segment of squared
// length len2: at the start counts, inside counts unless at the end.
bool tessAlongAnswer(double t, double len2, double tol2) {
  // With len2 = 4 and tol2 = 0.01, t = 0.9 counts because 0.04 exceeds the tolerance, while t =
  // 0.96 gives 0.0064 and is taken as the end point.
  if (t < 0.0) return t * t * len2 <= tol2;
  if (t < 1.0) return len2 * (1.0 - t) * (1.0 - t) > tol2;
  return false;
}

}  // namespace tess_contour_detail

using namespace tess_contour_detail;

ZaGePoint2d Vertex::point() const { return contour->pointAt(index); }

int Vertex::edgesType() const {
  const ZaGePoint2d p = point();
  // The vectors run from the neighbours to this point, so the product is positive for a right
  // turn, which is a convex corner in a clockwise ring.
  const double d = tessCross(p - prev->point(), p - next->point());
  return d > 0 ? 2 : d < 0 ? 1 : 3;
}

Contour::Contour(const void* points, bool is2d) : m_points(points), m_flags(is2d ? kPoints2d : 0) {}

ContourPtr Contour::create(const void* points, bool is2d) {
  return ZaRxObjectImpl<Contour>::createObject(points, is2d);
}

Contour::~Contour() {
  // Free a long chain one link at a time instead of by recursion.
  while (m_next && m_next->numRefs() == 1) {
    // The link behind the next contour is taken out before that contour is released, so its
    // destructor finds no successor and does not recurse. The loop stops at a contour someone else
    // also holds, since the rest of the chain still belongs to that holder.
    ContourPtr after = std::move(m_next->m_next);
    m_next = std::move(after);
  }
  while (m_head) delVertex(m_head);
}

int Contour::numVertices() const {
  int n = 0;
  const Vertex* v = m_head;
  // An empty ring has to be caught here because the loop below reads v before it tests anything.
  if (!v) return 0;
  do {
    ++n;
    v = v->next;
  } while (v != m_head);
  return n;
}

ZaGePoint2d Contour::pointAt(int index) const {
  // The flag fixed at construction decides how the untyped array is read. A wrong flag would
  // misread the memory, and the index is not checked.
  if (m_flags & kPoints2d) return static_cast<const ZaGePoint2d*>(m_points)[index];
  const ZaGePoint3d& p = static_cast<const ZaGePoint3d*>(m_points)[index];
  return ZaGePoint2d(p.x, p.y);
}

void Contour::addVertex(Vertex* v) {
  v->contour = this;
  if (!m_head) {
    m_head = v->next = v->prev = v;
    return;
  }
  // New vertices go between the last one and head, which keeps the order of insertion. The contour
  // takes over the vertex and deletes it in its destructor.
  v->next = m_head;
  v->prev = m_head->prev;
  m_head->prev->next = v;
  m_head->prev = v;
}

Vertex* Contour::addVertex(int index, unsigned data) {
  auto* v = new Vertex;
  v->index = index;
  v->data = data;
  addVertex(v);
  return v;
}

void Contour::removeVertex(Vertex* v) {
  // Head must leave v before the relinking, and an empty ring is marked by a null head.
  if (m_head == v) m_head = v->next == v ? nullptr : v->next;
  v->prev->next = v->next;
  v->next->prev = v->prev;
  // Linking v to itself detaches it fully, so it no longer points into the ring. It is not freed,
  // which is left to delVertex or the caller.
  v->next = v->prev = v;
}

void Contour::delVertex(Vertex* v) {
  removeVertex(v);
  delete v;
}

ContourPtr Contour::lastContour() {
  ContourPtr c(this);
  while (c->m_next) c = c->m_next;
  return c;
}

ContourPtr Contour::copy(bool all) const {
  ContourPtr first, last;
  for (const Contour* c = this; c; c = all ? c->m_next.get() : nullptr) {
    ContourPtr n = create(m_points, (m_flags & kPoints2d) != 0);
    // Only the point type and the orientation are carried over. An unresolved mark is not copied.
    n->m_flags = (m_flags & kPoints2d) | (c->m_flags & kClockwise);
    const Vertex* v = c->m_head;
    // Indices and edge data are copied into new vertices, so editing the copy leaves this ring
    // alone, while both go on reading the same point array.
    for (int i = 0, count = c->numVertices(); i < count; ++i, v = v->next) n->addVertex(v->index, v->data);
    if (last) last->m_next = n;
    else first = n;
    last = n;
  }
  return first;
}

void Contour::inverse() {
  m_flags ^= kClockwise;
  if (!m_head) return;
  // Data describes the edge leaving a vertex, so it moves one vertex along when the direction
  // turns. Vertices 0, 1, 2 with data 5, 6, 7 end up with 7, 5, 6.
  unsigned carried = m_head->prev->data;
  Vertex* v = m_head;
  do {
    std::swap(carried, v->data);
    // The successor is saved first because the swap below turns v->next into the old predecessor.
    Vertex* following = v->next;
    std::swap(v->next, v->prev);
    v = following;
  } while (v != m_head);
}

namespace tess_contour_detail {

Vertex* tessCopyBefore(Contour* owner, Vertex* at) {
  auto* c = new Vertex;
  c->contour = owner;
  c->index = at->index;
  // The edge leaving the copy will be a bridge or a diagonal, not an original edge, so it gets no
  // data.
  c->data = 0;
  c->next = at;
  c->prev = at->prev;
  at->prev->next = c;
  at->prev = c;
  return c;
}

}  // namespace tess_contour_detail

// Vertex from must be in this ring and to in the other. The result runs round this ring to from's
// copy, crosses to the other ring, and returns from to's copy.
void Contour::concatContours(Vertex* from, Contour* other, Vertex* to) {
  Vertex* fromCopy = tessCopyBefore(this, from);
  Vertex* toCopy = tessCopyBefore(other, to);
  fromCopy->next = to, to->prev = fromCopy;
  toCopy->next = from, from->prev = toCopy;
  Vertex* v = to;
  do {
    // Covers the vertices taken over and to's copy, so that point() reads through this contour
    // from now on.
    v->contour = this;
    v = v->next;
  } while (v != from);
  // Without this the other contour's destructor would delete vertices that now belong to this
  // ring.
  other->m_head = nullptr;
}

void Contour::splitPolygon(Vertex* from, Vertex* to) {
  // Splitting 0 1 2 3 4 at 1 and 3 leaves 1 2 3' here and puts 3 4 0 1' into the new piece. Both
  // ends are copied because each ring needs its own vertex there.
  Vertex* fromCopy = tessCopyBefore(this, from);
  Vertex* toCopy = tessCopyBefore(this, to);
  toCopy->next = from, from->prev = toCopy;
  fromCopy->next = to, to->prev = fromCopy;
  ContourPtr piece = create(m_points, (m_flags & kPoints2d) != 0);
  piece->m_head = to;
  piece->m_next = m_next;
  m_next = piece;
  // The old head may now be in the piece, so head is set to a vertex known to have stayed.
  m_head = from;
}

void Contour::removeEqualVertexes(const ZaGeTol& tol) {
  for (Contour* c = this; c; c = c->m_next.get()) {
    if (c->numVertices() < 2) continue;
    Vertex* v = c->m_head;
    // The condition keeps the last vertex, so a ring whose points are all equal shrinks to one
    // point and not to nothing.
    while (v->next != v) {
      if (v->point().isEqualTo(v->next->point(), tol)) {
        if (v->next == c->m_head) {
          // The last vertex repeats the head, so the last one is deleted, the head survives and
          // the round is complete.
          c->delVertex(v);
          break;
        }
        c->delVertex(v->next);
      } else {
        if (v->next == c->m_head) break;
        v = v->next;
      }
    }
  }
}

double Contour::calcMaxCoordValue(double& diagonal) const {
  // An empty ring gives 0 for both results instead of the extreme start values used below.
  diagonal = 0.0;
  if (!m_head) return 0.0;
  double lx = DBL_MAX, ly = DBL_MAX, hx = -DBL_MAX, hy = -DBL_MAX;
  const Vertex* v = m_head;
  do {
    const ZaGePoint2d p = v->point();
    lx = std::min(lx, p.x), hx = std::max(hx, p.x), ly = std::min(ly, p.y), hy = std::max(hy, p.y);
    v = v->next;
  } while (v != m_head);
  diagonal = std::hypot(hx - lx, hy - ly);
  // For a box from (-7,0) to (-4,4) the diagonal is 5 and the result is 7, the larger of the
  // extent and the distance from the axes.
  return std::max({diagonal, std::fabs(lx), std::fabs(hx), std::fabs(ly), std::fabs(hy)});
}

bool Contour::isInside(const ZaGePoint2d& point) const {
  bool inside = false;
  if (!m_head) return false;
  const Vertex* v = m_head;
  do {
    const ZaGePoint2d a = v->point(), b = v->next->point();
    // Each edge includes its lower end and excludes its upper one, so a ray through a vertex is
    // not counted twice. Horizontal edges never pass, which keeps the division below valid.
    if ((a.y <= point.y && point.y < b.y) || (b.y <= point.y && point.y < a.y)) {
      const double x = a.x + (b.x - a.x) * (point.y - a.y) / (b.y - a.y);
      // A point exactly on a sloping or vertical edge counts as inside at once, whatever the
      // crossings so far.
      if (x == point.x) return true;
      if (x > point.x) inside = !inside;
    }
    v = v->next;
  } while (v != m_head);
  return inside;
}

// ---- orientation ---------------------------------------------------------------

double Contour::squareTolerance(double tol, bool relative) const {
  if (!m_head) return 0.0;
  double maxX = 0, minX = DBL_MAX, maxY = 0, minY = DBL_MAX, sumX = 0, sumY = 0;
  int n = 0;
  const Vertex* v = m_head;
  do {
    const ZaGePoint2d p = v->point();
    const double ax = std::fabs(p.x), ay = std::fabs(p.y);
    maxX = std::max(maxX, ax), minX = std::min(minX, ax), maxY = std::max(maxY, ay), minY = std::min(minY, ay);
    sumX += ax, sumY += ay, ++n;
    v = v->next;
  } while (v != m_head);
  const bool yLarger = maxY > maxX;
  const double M = yLarger ? maxY : maxX;
  if (relative) {
    // The relative form scales with the spread of the coordinates instead of their size. For the
    // square (0,0), (0,2), (2,2), (2,0) T is 16, so tol = 1e-6 gives 1.6e-5.
    const double T = ((maxX - minX) + (maxY - minY)) * n;
    return std::max(M * DBL_EPSILON * T * 1000.0, tol * T);
  }
  // The first term bounds rounding error and the second is the caller's tolerance. The same square
  // gives 8e-6 here, as its coordinates sum to 8.
  return std::max(2.0 * M * (yLarger ? sumX : sumY) * DBL_EPSILON, tol * (sumX + sumY));
}

double Contour::squareValue(double* areaTol, double tol, bool relative) const {
  if (!m_head) return 0.0;
  if (areaTol) *areaTol = squareTolerance(tol, relative);
  const ZaGePoint2d o = relative ? m_head->point() : ZaGePoint2d(0, 0);
  double sum = 0.0;
  const Vertex* v = m_head;
  do {
    const ZaGePoint2d p = v->point(), q = v->next->point();
    // A clockwise ring sums to a positive value. Subtracting o does not change the exact area, but
    // it avoids cancelling large products when the ring is far from the origin.
    sum += (p.y - o.y) * (q.x - o.x) - (p.x - o.x) * (q.y - o.y);
    v = v->next;
  } while (v != m_head);
  return sum / 2.0;
}

double Contour::checkClockwiseOriented(bool all, double tol) {
  double area = 0.0;
  for (Contour* c = this; c; c = all ? c->m_next.get() : nullptr) {
    double areaTol = 0.0;
    area = c->squareValue(&areaTol, tol, false);
    // Areas too small for the absolute tolerance get a second chance relative to the head point.
    // The negated comparison also sends a NaN area this way.
    if (!(std::fabs(area) > areaTol)) area = c->squareValue(&areaTol, tol, true);
    if (std::fabs(area) > areaTol) {
      c->m_flags = area >= 0 ? (c->m_flags | kClockwise) : (c->m_flags & ~kClockwise);
    } else {
      // The clockwise bit keeps its earlier value here, so it should be read together with this
      // mark.
      c->m_flags |= kUnresolved;
    }
  }
  // With a chain this is the area of the last contour looked at, not a total.
  return area;
}

// ---- crossings ---------------------------------------------------------------------

bool Contour::isIncomming(const Vertex* a, const Vertex* b) {
  const ZaGePoint2d pa = a->point();
  const ZaGeVector2d A1 = pa - a->prev->point(), A2 = pa - a->next->point(), W = pa - b->point();
  // At a reflex corner, with a at (0,0), prev (-1,0) and next (0,1), the target (0,-1) passes and
  // (-1,1) fails, as it lies in the wedge outside a clockwise ring.
  if (tessCross(A1, A2) < 0) return tessCross(A1, W) > 0 || tessCross(A2, W) < 0;
  return tessCross(A1, W) > 0 && tessCross(A2, W) < 0;
}

bool Contour::intersection(const ZaGePoint2d& a, const ZaGePoint2d& b, double len2, const ZaGePoint2d& c,
                           const ZaGePoint2d& d, double& t, double tol2) {
  const ZaGeVector2d u = b - a, w = d - c, r = c - a;
  const double D = tessCross(u, r);
  // c is taken to lie on the line through a and b, so its projection alone decides and no division
  // by C is needed.
  if (D * D <= tol2) {
    t = r.dotProduct(u) / len2;
    return tessAlongAnswer(t, len2, tol2);
  }
  const double C = u.y * w.x - u.x * w.y;
  // Nearly parallel segments that are not on one line have no usable crossing, and C divides
  // below.
  if (C * C <= tol2) return false;
  const double s = D / C, w2 = w.lengthSqrd();
  if (s < 0.0 && s * s * w2 > tol2) return false;
  // An edge ending on the segment does not count. For a (0,0), b (4,0), an edge from (2,1) to
  // (2,0) gives s = 1 and is refused, and the edge starting at (2,0) reports the hit with t = 0.5.
  if (s >= 0.0 && (s >= 1.0 || w2 * (1.0 - s) * (1.0 - s) <= tol2)) return false;
  t = (r.y * w.x - r.x * w.y) / C;
  return tessAlongAnswer(t, len2, tol2);
}

bool Contour::crossesEdges(const ZaGePoint2d& a, const ZaGePoint2d& b, int skip1, int skip2,
                           IntersectionArray& list, bool all) const {
  const double tol = m_tolerance, tol2 = tol * tol, len2 = (b - a).lengthSqrd();
  const double lx = std::min(a.x, b.x) - tol, hx = std::max(a.x, b.x) + tol;
  const double ly = std::min(a.y, b.y) - tol, hy = std::max(a.y, b.y) + tol;
  bool found = false;
  for (const Contour* c = this; c; c = all ? c->m_next.get() : nullptr) {
    Vertex* e = c->m_head;
    if (!e) continue;
    do {
      const Vertex* n = e->next;
      const ZaGePoint2d p = e->point(), q = n->point();
      double t = 0.0;
      // Edges touching an end of the segment would always meet it there. Indices are compared so
      // that copies of a vertex are skipped as well.
      const bool shares = e->index == skip1 || e->index == skip2 || n->index == skip1 || n->index == skip2;
      // Edges wholly to one side of the widened box are ruled out before the costlier intersection
      // test.
      const bool apart = (p.x < lx && q.x < lx) || (p.x > hx && q.x > hx) || (p.y < ly && q.y < ly) ||
                         (p.y > hy && q.y > hy);
      if (!shares && !apart && intersection(a, b, len2, p, q, t, tol2)) {
        // Old entries are cleared at the first hit, or after the loop when there was none, so the
        // list holds only this query's result.
        if (!found) list.setLogicalLength(0);
        found = true;
        list.append(Intersection{e, t});
      }
      e = e->next;
    } while (e != c->m_head);
  }
  if (!found) list.setLogicalLength(0);
  // Callers get the nearest crossing first, and hits at the same t stay in ring order.
  std::stable_sort(list.begin(), list.end(),
                   [](const Intersection& x, const Intersection& y) { return x.param < y.param; });
  return found;
}

bool Contour::intersections(const Vertex* from, const Vertex* to, IntersectionArray& list, bool all) const {
  return crossesEdges(from->point(), to->point(), from->index, to->index, list, all);
}

bool Contour::intersections_lv(const Vertex* v, const LocalVert& point, IntersectionArray& list, bool all) const {
  // The free end has no point index, so v's own index is passed twice and only edges at v are
  // skipped.
  return crossesEdges(v->point(), ZaGePoint2d(point.x, point.y), v->index, v->index, list, all);
}

}  // namespace ZaGeTess
