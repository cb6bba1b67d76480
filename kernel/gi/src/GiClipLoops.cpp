// Splitting and joining of boundary loops by bridges.
#include "GiClipLoops.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace ZaGiClipLoops {

namespace clip_loops_detail {

// Compares each axis on its own, so points that differ by tol in both x and y still match although
// their distance is about 1.41 tol.
bool samePoint(const ZaGePoint2d& a, const ZaGePoint2d& b, double tol) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

/// The index of C when edge a->a+1 is walked back later as C->D, else npos.
std::size_t doubledEdge(const Loop& p, std::size_t a, double tol) {
  const std::size_t n = p.size();
  const std::size_t b = (a + 1) % n;
  // Starts at b itself, which finds a spike a->b->a at once, and wraps round the end of the loop
  // until it is back at a.
  for (std::size_t c = b; c != a; c = (c + 1) % n) {
    const std::size_t d = (c + 1) % n;
    if (samePoint(p[d], p[a], tol) && samePoint(p[c], p[b], tol)) return c;
  }
  return std::numeric_limits<std::size_t>::max();
}

/// Cuts at the first doubled edge; answers false when there is none.
bool splitOnce(Loop& p, std::vector<Loop>& appended, double tol) {
  const std::size_t n = p.size();
  if (n < 2) return false;
  for (std::size_t a = 0; a < n; ++a) {
    const std::size_t c = doubledEdge(p, a, tol);
    if (c == std::numeric_limits<std::size_t>::max()) continue;
    const std::size_t b = (a + 1) % n, d = (c + 1) % n;
    // For O0 H0 H1 H2 H0 O0 O1 O2 O3 the doubled edge is a=0, b=1, c=4, d=5. Vertices 4 and 5 are
    // the repeats and go; H0 H1 H2 become a loop of their own and O0 O1 O2 O3 stay.
    std::vector<bool> drop(n, false);
    drop[c] = drop[d] = true;
    // When c equals b the edge is a spike with nothing hanging on it: A B A C just becomes A C,
    // and no loop is appended.
    if (c != b) {
      Loop moved;
      for (std::size_t i = b; i != c; i = (i + 1) % n) moved.push_back(p[i]), drop[i] = true;
      appended.push_back(std::move(moved));
    }
    Loop kept;
    for (std::size_t i = 0; i < n; ++i)
      if (!drop[i]) kept.push_back(p[i]);
    // At least c and d are gone, so p shrinks with each cut and repeated calls come to an end. A
    // loop of two vertices ends up empty.
    p = std::move(kept);
    return true;
  }
  return false;
}

/// Whether the bridge s-e crosses the edge b-c (ends included within tol).
bool crosses(const ZaGePoint2d& s, const ZaGePoint2d& e, const ZaGePoint2d& b, const ZaGePoint2d& c, double tol) {
  const ZaGeVector2d bc = c - b;
  const double len = bc.length();
  if (len <= tol) return false;
  const ZaGeVector2d u = bc / len, m(u.y, -u.x);
  // Signed distances of the bridge's ends from the line through the edge; the crossing lies where
  // the distance, which changes linearly from p to q, reaches 0.
  const double p = m.dotProduct(s - b), q = m.dotProduct(e - b);
  // A bridge parallel to the edge counts as not crossing it, even when the two overlap, and the
  // division below is spared a zero divisor.
  if (std::fabs(p - q) <= tol) return false;
  // With p = 2 and q = -2 this gives 0.5, the middle of the bridge. From here on tol is applied to
  // fractions of a length, not to lengths.
  const double t = -p / (q - p);
  if (t < -tol || t > 1.0 + tol) return false;
  const ZaGePoint2d x = s + (e - s) * t;
  const double along = (x - b).dotProduct(u) / len;
  return along >= -tol && along <= 1.0 + tol;
}

/// Whether the bridge crosses an edge of `loop`, skipping the two edges at vertex `skip` (npos: none).
bool crossesLoop(const Loop& loop, std::size_t skip, const ZaGePoint2d& s, const ZaGePoint2d& e, double tol) {
  const std::size_t n = loop.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    // The bridge starts or ends at this vertex, so the two edges there would otherwise always
    // count as crossed.
    if (i == skip || j == skip) continue;
    if (crosses(s, e, loop[i], loop[j], tol)) return true;
  }
  return false;
}

// `from` indexes loops[1], the loop being joined, and `to` indexes loops[receiver]; mergeByBridge
// relies on this.
struct Bridge {
  std::size_t receiver = 0, from = 0, to = 0;
  double dist = std::numeric_limits<double>::infinity();
  bool found = false;
};

bool bridgeIsClear(const std::vector<Loop>& loops, std::size_t r, std::size_t si, std::size_t ei, double tol) {
  const ZaGePoint2d& s = loops[1][si];
  const ZaGePoint2d& e = loops[r][ei];
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  if (crossesLoop(loops[1], si, s, e, tol) || crossesLoop(loops[r], ei, s, e, tol)) return false;
  for (std::size_t k = 0; k < loops.size(); ++k)
    if (k != 1 && k != r && crossesLoop(loops[k], kNone, s, e, tol)) return false;
  return true;
}

Bridge bestBridge(const std::vector<Loop>& loops, double tol) {
  Bridge best;
  for (std::size_t r = 0; r < loops.size(); ++r) {
    if (r == 1) continue;
    Bridge own;
    for (std::size_t si = 0; si < loops[1].size(); ++si)
      for (std::size_t ei = 0; ei < loops[r].size(); ++ei) {
        const double dist = (loops[1][si] - loops[r][ei]).length();
        // Tests the distance before the costly crossing check. Only a strictly shorter pair
        // replaces the current one, so of equal pairs the first clear one stays.
        if (own.found && !(own.dist > dist)) continue;
        if (bridgeIsClear(loops, r, si, ei, tol)) own = Bridge{r, si, ei, dist, true};
      }
    if (own.found && (!best.found || own.dist < best.dist)) best = own;
  }
  return best;
}

void mergeByBridge(std::vector<Loop>& loops, const Bridge& br) {
  const Loop& b = loops[1];
  Loop& r = loops[br.receiver];
  Loop hung;
  // With loop H0 H1 H2 bridged from H0 to O0, the receiver becomes O0 H0 H1 H2 H0 O0 O1 O2 O3.
  // Both ends of the bridge occur twice, which is the pattern splitOnce cuts apart again.
  for (std::size_t k = 0; k < b.size(); ++k) hung.push_back(b[(br.from + k) % b.size()]);
  hung.push_back(b[br.from]);
  hung.push_back(r[br.to]);
  r.insert(r.begin() + std::ptrdiff_t(br.to + 1), hung.begin(), hung.end());
  // Must come last: b and r are references into `loops`, and erasing shifts the elements they
  // name.
  loops.erase(loops.begin() + 1);
}

bool contains(const Loop& loop, const ZaGePoint2d& pt) {
  bool in = false;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const ZaGePoint2d& a = loop[i];
    const ZaGePoint2d& b = loop[j];
    // One end must be strictly above pt and the other not, so a ray through a vertex is not
    // counted twice, and horizontal edges drop out before the division by b.y - a.y.
    if ((a.y > pt.y) != (b.y > pt.y) && pt.x < (b.x - a.x) * (pt.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

}  // namespace clip_loops_detail

std::vector<Loop> uncombine(const Loop& loop, double tol) {
  std::vector<Loop> loops{loop};
  std::size_t splits = 0;
  // The size is read again on each round, so loops appended by a cut are searched too. Access is
  // by index because push_back may move the elements.
  for (std::size_t i = 0; i < loops.size(); ++i) {
    std::vector<Loop> appended;
    while (clip_loops_detail::splitOnce(loops[i], appended, tol)) ++splits;
    for (Loop& l : appended) loops.push_back(std::move(l));
  }
  // A loop without doubled edges comes back as it was, even with fewer than three vertices; the
  // filter below applies only after a cut.
  if (splits == 0) return loops;
  std::vector<Loop> kept;
  for (Loop& l : loops)
    if (l.size() >= 3) kept.push_back(std::move(l));
  return kept;
}

bool combine(std::vector<Loop>& loops, double tol) {
  while (loops.size() > 1) {
    const clip_loops_detail::Bridge br = clip_loops_detail::bestBridge(loops, tol);
    // Merges made in earlier rounds remain, so on false `loops` may be partly joined.
    if (!br.found) return false;
    clip_loops_detail::mergeByBridge(loops, br);
  }
  return true;
}

bool isHole(const std::vector<Loop>& loops, std::size_t index) {
  const Loop& me = loops[index];
  if (me.empty()) return false;
  // A point a little inside the loop's first edge tells nesting even where loops share vertices.
  const ZaGePoint2d probe = me[0] + (me[1 % me.size()] - me[0]) * 0.5;
  // Toggled once per enclosing loop: inside one loop is a hole, inside two is an island again.
  bool hole = false;
  for (std::size_t k = 0; k < loops.size(); ++k)
    if (k != index && loops[k].size() >= 3 && clip_loops_detail::contains(loops[k], probe)) hole = !hole;
  return hole;
}

double signedArea(const Loop& loop) {
  double a = 0.0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const ZaGePoint2d& p = loop[i];
    const ZaGePoint2d& q = loop[(i + 1) % loop.size()];
    // Shoelace sum: a counter-clockwise unit square adds up to 2 and gives +1 after halving, a
    // clockwise one -1.
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2.0;
}

double area(const Loop& loop) { return std::fabs(signedArea(loop)); }

}  // namespace ZaGiClipLoops
