// The pooled contour triangulator's data: the memory holder, rings of
// point indices and the operations on contours.
#include "geometry/tessellate/ZaGeTess2.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeTol.h"

namespace ZaGeTess2 {
namespace tess2_contour_detail {

// Stores polygons as circular doubly linked rings of vertices, each holding an index into a point
// array that the contour refers to but does not own. Vertices and contours are carved from the
// blocks of a holder, whose destructor frees them together. Rings link into a chain through
// nextContour, which several operations can walk. Joining and splitting only rewire links and add
// copies of the two end vertices, and the signed area that decides orientation is positive for a
// clockwise ring.
double t2Cross(const ZaGeVector2d& a, const ZaGeVector2d& b) { return a.x * b.y - a.y * b.x; }

// A copy of `at` (edge word 0) inserted just before it.
Vertex* t2CopyBefore(Contour* owner, Vertex* at) {
  Vertex* c = owner->holder->newVertex();
  c->owner = at->owner;
  c->index = at->index;
  // Word 0 marks the edge that will leave the copy, because both callers turn that edge into a
  // bridge or diagonal.
  c->edgeWord = 0;
  c->next = at;
  c->prev = at->prev;
  at->prev->next = c;
  at->prev = c;
  return c;
}

}  // namespace tess2_contour_detail

using namespace tess2_contour_detail;

// ---- holder ------------------------------------------------------------------------------

OptimizedHolder::OptimizedHolder(unsigned vertexBlockSize, unsigned contourBlockSize)
    : m_vertexBlockSize(std::max(vertexBlockSize, 1u)), m_contourBlockSize(std::max(contourBlockSize, 1u)) {
  // Block sizes are at least 1, since newVertex and newContour index the block they have just
  // added without checking it for room.
  m_vertexBlocks.push_back(new Vertex[m_vertexBlockSize]());
  m_contourBlocks.push_back(new Contour[m_contourBlockSize]);
}

OptimizedHolder::~OptimizedHolder() {
  for (Vertex* b : m_vertexBlocks) delete[] b;
  for (Contour* b : m_contourBlocks) delete[] b;
}

Vertex* OptimizedHolder::newVertex() {
  // The used count refers to the last block only. Full blocks stay where they are, so pointers
  // handed out earlier remain valid when the vector grows.
  if (m_verticesUsed == m_vertexBlockSize) {
    m_vertexBlocks.push_back(new Vertex[m_vertexBlockSize]());
    m_verticesUsed = 0;
  }
  return &m_vertexBlocks.back()[m_verticesUsed++];
}

Contour* OptimizedHolder::newContour() {
  if (m_contoursUsed == m_contourBlockSize) {
    m_contourBlocks.push_back(new Contour[m_contourBlockSize]);
    m_contoursUsed = 0;
  }
  Contour* c = &m_contourBlocks.back()[m_contoursUsed++];
  c->holder = this;
  return c;
}

// ---- vertices and contours ---------------------------------------------------------------

ZaGePoint2d Vertex::point() const { return owner->pointAt(index); }

int Vertex::edgesType() const {
  const ZaGePoint2d p = point();
  // With prev (0,0), this point (1,0) and next (1,1) the cross product is -1, so a left turn gives
  // 1. A right turn gives 2 and a straight or folded corner 3.
  const double c = t2Cross(p - prev->point(), p - next->point());
  return c > 0 ? 2 : c < 0 ? 1 : 3;
}

Contour* Contour::create(const void* points, bool is2d, MemoryHolder& holder) {
  Contour* c = holder.newContour();
  c->holder = &holder;
  c->points = points;
  c->is2d = is2d;
  return c;
}

ZaGePoint2d Contour::pointAt(int index) const {
  if (is2d) return static_cast<const ZaGePoint2d*>(points)[index];
  // A 3d point is projected by dropping z. The index is not range checked, and is2d must match the
  // real type of the array.
  const ZaGePoint3d& p = static_cast<const ZaGePoint3d*>(points)[index];
  return ZaGePoint2d(p.x, p.y);
}

int Contour::numVertices() const {
  if (!head) return 0;
  int n = 0;
  const Vertex* v = head;
  do {
    ++n;
    v = v->next;
  } while (v != head);
  return n;
}

void Contour::addVertex(Vertex* v) {
  v->owner = this;
  if (!head) {
    head = v->next = v->prev = v;
    return;
  }
  // The slot before head is the end of the ring, so vertices keep the order in which they were
  // added.
  v->next = head;
  v->prev = head->prev;
  head->prev->next = v;
  head->prev = v;
}

Vertex* Contour::addVertex(int index, unsigned edgeWord) {
  Vertex* v = holder->newVertex();
  v->index = index;
  v->edgeWord = edgeWord;
  addVertex(v);
  return v;
}

void Contour::removeVertex(Vertex* v) {
  // Head moves on when it is the vertex removed, and becomes null when that was the last one. The
  // links of v itself are left as they were.
  if (head == v) head = v->next == v ? nullptr : v->next;
  v->prev->next = v->next;
  v->next->prev = v->prev;
}

void Contour::delVertex(Vertex* v) {
  removeVertex(v);
  holder->deleteVertex(v);
}

void Contour::inverse() {
  clockwise = !clockwise;
  if (!head) return;
  // A word belongs to the edge leaving its vertex, so reversing the ring must hand each word to
  // the vertex at the edge's other end. Words 1, 2, 3 on A, B, C become 3, 1, 2, and the new edge
  // A to C still carries 3.
  unsigned carried = head->prev->edgeWord;
  Vertex* v = head;
  do {
    std::swap(carried, v->edgeWord);
    Vertex* following = v->next;
    std::swap(v->next, v->prev);
    v = following;
  } while (v != head);
}

// Rings a x y and b p q become the single ring a x y a' b p q b', where a' to b and b' to a are
// the two sides of the bridge.
void Contour::concatContours(Vertex* a, Contour* other, Vertex* b) {
  Vertex* aCopy = t2CopyBefore(this, a);
  Vertex* bCopy = t2CopyBefore(this, b);
  aCopy->next = b, b->prev = aCopy;
  bCopy->next = a, a->prev = bCopy;
  // The walk from b round to a covers the absorbed ring and b's copy, because point() and the
  // owner tests in the bridging code go through owner.
  for (Vertex* v = b; v != a; v = v->next) v->owner = this;
  // The emptied contour still sits in the chain, so the caller has to unlink it.
  other->head = nullptr;
  head = a;
}

// Both vertices must be in this ring. Splitting 0 1 2 3 at 0 and 2 gives 0 1 2' here and 2 3 0' in
// the new piece, so a split adds two vertices in total.
void Contour::splitPolygon(Vertex* a, Vertex* b) {
  Contour* piece = create(points, is2d, *holder);
  Vertex* aCopy = t2CopyBefore(this, a);
  Vertex* bCopy = t2CopyBefore(this, b);
  bCopy->next = a, a->prev = bCopy;
  aCopy->next = b, b->prev = aCopy;
  head = a;
  piece->head = b;
  // Placing the piece directly after this contour lets a loop that walks the chain reach it next.
  piece->nextContour = nextContour;
  nextContour = piece;
}

Contour* Contour::copy(int all) const {
  Contour *first = nullptr, *last = nullptr;
  for (const Contour* c = this; c; c = all ? c->nextContour : nullptr) {
    Contour* n = create(points, is2d, *holder);
    n->clockwise = c->clockwise;
    const Vertex* v = c->head;
    for (int i = 0, count = c->numVertices(); i < count; ++i, v = v->next) n->addVertex(v->index, v->edgeWord);
    (last ? last->nextContour : first) = n;
    last = n;
  }
  return first;
}

void Contour::removeEqualVertexes(const ZaGeTol& tol) {
  for (Contour* c = this; c; c = c->nextContour) {
    if (c->numVertices() < 2) continue;
    Vertex* v = c->head;
    for (;;) {
      const bool equal = v->point().isEqualTo(v->next->point(), tol);
      // After a deletion v stays put, so a run of equal points collapses onto its first one.
      if (equal && v->next != c->head) {
        c->delVertex(v->next);
      } else if (equal) {
        c->delVertex(v);
        break;
      } else if (v->next == c->head) {
        break;
      } else {
        v = v->next;
      }
    }
  }
}

double Contour::squareTolerance(double tolParam, bool relative) const {
  const double eps = 2.220446049250313e-16;
  double maxX = 0, maxY = 0, minX = 0, minY = 0, sumX = 0, sumY = 0;
  int n = 0;
  const Vertex* v = head->next == head ? head : head->next;
  do {
    const ZaGePoint2d p = v->point();
    const double ax = std::fabs(p.x), ay = std::fabs(p.y);
    if (n == 0) minX = ax, minY = ay;
    maxX = std::max(maxX, ax), maxY = std::max(maxY, ay), minX = std::min(minX, ax), minY = std::min(minY, ay);
    sumX += ax, sumY += ay, ++n;
    v = v->next;
  } while (v != head);
  if (!relative) {
    return maxY > maxX ? std::max(2 * maxY * sumX * eps, tolParam * (sumX + sumY))
                       : std::max(2 * maxX * sumY * eps, tolParam * (sumX + sumY));
  }
  const double S = n * ((maxX - minX) + (maxY - minY)), M = maxY > maxX ? maxY : maxX;
  return std::max(M * eps * S * 1000.0, tolParam * S);
}

double Contour::squareValue(double* tolOut, double tolParam, bool relative) const {
  if (!head) return 0.0;
  if (tolOut) *tolOut = squareTolerance(tolParam, relative);
  // Measuring from the head point keeps large coordinates from swamping the area of a small ring
  // far from the origin.
  const ZaGePoint2d o = relative ? head->point() : ZaGePoint2d(0, 0);
  double sum = 0.0;
  const Vertex* v = head;
  do {
    const ZaGePoint2d p = v->point(), q = v->next->point();
    // Twice the signed area, positive when clockwise: (0,0), (0,1), (1,1), (1,0) sums to 2 and
    // returns 1.
    sum += (p.y - o.y) * (q.x - o.x) - (p.x - o.x) * (q.y - o.y);
    v = v->next;
  } while (v != head);
  return sum / 2.0;
}

void Contour::checkClockwiseOriented(int chain, double tolParam) {
  for (Contour* c = this; c; c = chain ? c->nextContour : nullptr) {
    if (!c->head) continue;
    double t = 0.0;
    double a = c->squareValue(&t, tolParam, false);
    // The cheaper absolute measure comes first, and only an area within its tolerance is measured
    // again relative to the head. If that is inconclusive too, clockwise keeps its value and
    // undecided is set.
    if (!(a > t || a < -t)) a = c->squareValue(&t, tolParam, true);
    if (a > t || a < -t) c->clockwise = a >= 0;
    else c->undecided = true;
  }
}

double Contour::calcMaxCoordValue(double& size) const {
  ZaGePoint2d lo = head->point(), hi = lo;
  const Vertex* v = head;
  do {
    const ZaGePoint2d p = v->point();
    lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y), hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y);
    v = v->next;
  } while (v != head);
  size = std::hypot(hi.x - lo.x, hi.y - lo.y);
  // For a box from (1,2) to (4,6) size is 5 and the result is 6. The ring must not be empty.
  return std::max({size, std::fabs(lo.x), std::fabs(lo.y), std::fabs(hi.x), std::fabs(hi.y)});
}

Contour* Contour::lastContour() const {
  const Contour* c = this;
  while (c->nextContour) c = c->nextContour;
  return const_cast<Contour*>(c);
}

bool Contour::isInside(const ZaGePoint2d& point) const {
  bool inside = false;
  const Vertex* v = head;
  do {
    const ZaGePoint2d a = v->prev->point(), b = v->point();
    // The half-open range counts a vertex shared by two edges once and skips horizontal edges,
    // which would divide by zero below.
    if ((a.y <= point.y && point.y < b.y) || (b.y <= point.y && point.y < a.y)) {
      const double xc = (a.x - b.x) * (point.y - b.y) / (a.y - b.y) + b.x;
      if (xc == point.x) return true;
      if (xc > point.x) inside = !inside;
    }
    v = v->next;
  } while (v != head);
  return inside;
}

bool Contour::isIncomming(const Vertex* x, const Vertex* y) {
  const ZaGePoint2d X = x->point();
  const ZaGeVector2d d1 = X - x->prev->point(), d2 = X - x->next->point(), d3 = X - y->point();
  // Tells whether the direction from x to y enters the corner at x, given a clockwise ring. At a
  // convex corner y must lie on the inner side of both edges, while at a reflex one either side is
  // enough.
  if (t2Cross(d1, d2) >= 0) return t2Cross(d1, d3) > 0 && t2Cross(d3, d2) > 0;
  return !(t2Cross(d1, d3) <= 0 && t2Cross(d3, d2) <= 0);
}

}  // namespace ZaGeTess2
