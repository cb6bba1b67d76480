// Clipping of a 2D segment by a polygon or by a face with holes: the
// boundary crossings along the segment are sorted, grouped into clusters
// of coincident points and paired into the pieces inside.
#include <algorithm>
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/clip/ZaGeClipUtils.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/curves/ZaGeLineSeg2d.h"

namespace ZaGeClipUtils {
namespace clip_segment_detail {

// Clips a segment by collecting its contacts with the polygon edges, adding both of its own
// endpoints and sorting everything by distance from the start. The walk then goes through the
// sorted indices, starting a piece at the end of one cluster and closing it at a later one, with
// midpoint tests deciding whether a cluster is an exit or just a touch. For a face, the first
// contour yields the pieces, and each further contour is clipped by the same walk so that its
// pieces can be cut out of them. One projection test with the point tolerance settles both contact
// and edge overlap.
bool segClipOnSegment(const ZaGePoint2d& a, const ZaGePoint2d& b, const ZaGePoint2d& p, const ZaGeTol& tol) {
  const ZaGeVector2d d = b - a;
  const double len2 = d.lengthSqrd();
  double t = 0.0;
  if (len2 > tol.equalVector() * tol.equalVector()) t = std::clamp((p - a).dotProduct(d) / len2, 0.0, 1.0);
  return (p - (a + d * t)).lengthSqrd() <= tol.equalPoint() * tol.equalPoint();
}

// The sorted candidates of one segment with their clusters.
class Candidates {
 public:
  // The tolerance is held by reference and must outlive this object; the points must arrive
  // already sorted.
  Candidates(Point2dArray points, const ZaGeTol& tol) : m_p(std::move(points)), m_tol(tol) {}
  int last() const { return int(m_p.length()) - 1; }
  const ZaGePoint2d& at(int i) const { return m_p[unsigned(i)]; }
  // clusterEnd applies this to neighbours only, so a cluster can be wider than the tolerance: with
  // tolerance 1, positions 0, 0.9 and 1.8 form one cluster.
  bool coincident(int i, int j) const { return at(i).distanceTo(at(j)) <= m_tol.equalPoint(); }
  // The last index of the cluster that starts at i.
  int clusterEnd(int i) const {
    while (i < last() && coincident(i, i + 1)) ++i;
    return i;
  }
  bool single(int i) const { return i == last() || !coincident(i, i + 1); }
  ZaGePoint2d mid(int i, int j) const { return at(i) + (at(j) - at(i)) / 2.0; }

 private:
  Point2dArray m_p;
  const ZaGeTol& m_tol;
};

Point2dArray gatherCandidates(const ZaGePoint2d& s, const ZaGePoint2d& e, const Point2dArray& poly,
                              const ZaGeTol& tol, bool& answer) {
  Point2dArray c;
  c.reserve(poly.length() + 3);
  const ZaGeLineSeg2d seg(s, e);
  const unsigned n = poly.length();
  for (unsigned k = 0; k < n; ++k) {
    // The modulo adds the closing edge from the last vertex back to the first.
    const ZaGePoint2d &a = poly[k], &b = poly[(k + 1) % n];
    ZaGePoint2d x;
    if (ZaGeLineSeg2d(a, b).intersectWith(seg, x, ZaGeContext::gTol)) {
      c.append(x), answer = true;
      continue;
    }
    // Contacts are tested both ways: an edge from 2 to 6 lying on a segment from 0 to 10 adds its
    // vertices, while a segment lying within a longer edge adds its own ends.
    for (const ZaGePoint2d& p : {a, b}) {
      if (segClipOnSegment(s, e, p, tol)) c.append(p), answer = true;
    }
    for (const ZaGePoint2d& p : {s, e}) {
      if (segClipOnSegment(a, b, p, tol)) c.append(p), answer = true;
    }
  }
  // The endpoints are added without touching answer, so even an empty polygon leaves two
  // candidates and index 0 is valid for the walk.
  c.append(s);
  c.append(e);
  std::sort(c.begin(), c.end(), LineSegPtComparer(s, e));
  return c;
}

// The end of the piece that starts after cluster end a (see the walk).
int pieceEnd(const Candidates& c, int b, const Point2dArray& poly, const ZaGeTol& tol) {
  // A lone candidate is taken as a crossing and ends the piece without a midpoint test.
  if (c.single(b)) return b;
  int k = c.clusterEnd(b);
  while (k < c.last()) {
    const int j = k + 1;
    // Code 0 counts as outside, so the cluster is the exit. Otherwise the segment only touched the
    // boundary there, and the piece runs on to the next candidate.
    if (isPointBelongPoly(c.mid(k, j), poly.data(), poly.length(), tol) == 0) return k;
    if (j == c.last() || c.single(j)) return j;
    k = c.clusterEnd(j);
  }
  return k;
}

// The index of the first piece's start; -1 when there is none.
int firstStart(const Candidates& c, const Point2dArray& poly, const ZaGeTol& tol, bool& answer) {
  int u = c.clusterEnd(0);
  switch (isPointBelongPoly(c.at(u), poly.data(), poly.length(), tol)) {
    // From an outside start the next candidate is the entry. The index may pass the last one,
    // which the caller checks.
    case 0:
      if (c.last() == 1) answer = true;
      return u + 1;
    // A start on the boundary does not tell which way the segment goes, so the middle of the
    // following gap decides.
    case 2:
      if (u == c.last()) return -1;
      return isPointBelongPoly(c.mid(u, u + 1), poly.data(), poly.length(), tol) == 0 ? u + 1 : u;
    default:
      return u;
  }
}

}  // namespace clip_segment_detail

using namespace clip_segment_detail;

bool LineSegPtComparer::operator()(const ZaGePoint2d& a, const ZaGePoint2d& b) const {
  return m_start.distanceTo(a) < m_start.distanceTo(b);
}

// Pieces are appended to out, which is not cleared here. The result does not say whether there
// were any: a segment strictly inside adds one piece and returns false.
bool clipLineSegByPolygon(const ZaGeLineSeg2d& segment, const Point2dArray& polygon, ZaArray<ZaGeLineSeg2d>& out,
                          const ZaGeTol& tol) {
  bool answer = false;
  const ZaGePoint2d s = segment.startPoint(), e = segment.endPoint();
  const Candidates c(gatherCandidates(s, e, polygon, tol, answer), tol);
  const int u = firstStart(c, polygon, tol, answer);
  if (u < 0 || u > c.last()) return answer;
  int a = c.clusterEnd(u);
  while (a + 1 <= c.last()) {
    a = c.clusterEnd(a);
    if (a + 1 > c.last()) break;
    const int end = pieceEnd(c, a + 1, polygon, tol);
    // For a segment from 0 to 10 crossing a square at 2 and 6, the candidates are 0, 2, 6, 10;
    // firstStart gives index 1, pieceEnd gives 2, and the piece is 2 to 6.
    out.append(ZaGeLineSeg2d(c.at(a), c.at(end)));
    // Another piece needs both a start and an end after this one.
    if (end + 2 > c.last()) break;
    a = end + 1;
  }
  return answer;
}

namespace clip_segment_detail {

double paramOnPiece(const ZaGeLineSeg2d& piece, const ZaGePoint2d& p) {
  const ZaGeVector2d d = piece.endPoint() - piece.startPoint();
  const double len2 = d.lengthSqrd();
  // The parameter is not clamped: it is negative before the piece and above 1 past its end. A
  // piece of zero length gives 0.
  return len2 > 0.0 ? (p - piece.startPoint()).dotProduct(d) / len2 : 0.0;
}

// Whether both ends of a hole piece lie on one edge of the hole.
bool alongHoleEdge(const Point2dArray& hole, const ZaGePoint2d& hs, const ZaGePoint2d& he, const ZaGeTol& tol) {
  const unsigned n = hole.length();
  for (unsigned k = 0; k < n; ++k) {
    const ZaGePoint2d &a = hole[k], &b = hole[(k + 1) % n];
    // A degenerate edge would be tested as a single point, so it is passed over.
    if (a.isEqualTo(b, ZaGeContext::gTol)) continue;
    if (segClipOnSegment(a, b, hs, tol) && segClipOnSegment(a, b, he, tol)) return true;
  }
  return false;
}

// Cuts the hole piece out of the first output piece it falls on.
void cutHolePiece(ZaArray<ZaGeLineSeg2d>& out, const ZaGePoint2d& hs, const ZaGePoint2d& he, const ZaGeTol& tol) {
  for (unsigned k = 0; k < out.length(); ++k) {
    if (paramOnPiece(out[k], hs) < -1e-10) continue;
    const ZaGePoint2d p = out[k].startPoint(), q = out[k].endPoint();
    out.removeAt(k);
    // The tail goes in first and the head then takes the same index, which keeps the pieces in
    // order: cutting 4 to 6 from 0 to 10 leaves 0 to 4, then 6 to 10. A part whose ends coincide
    // is left out.
    if (!he.isEqualTo(q, tol)) out.insertAt(k, ZaGeLineSeg2d(he, q));
    if (!p.isEqualTo(hs, tol)) out.insertAt(k, ZaGeLineSeg2d(p, hs));
    return;
  }
}

}  // namespace clip_segment_detail

void clipLineSegByFace(const ZaGeLineSeg2d& segment, const PolyPolygon2d& face, ZaArray<ZaGeLineSeg2d>& out,
                       const ZaGeTol& tol) {
  out.setLogicalLength(0);
  if (segment.startPoint().distanceTo(segment.endPoint()) <= 1e-10 || face.isEmpty()) return;
  clipLineSegByPolygon(segment, face[0], out, tol);
  // Hole pieces come from the same segment as the output, so both run in the same direction. Once
  // nothing is left, further holes cannot matter.
  for (unsigned i = 1; i < face.length() && !out.isEmpty(); ++i) {
    ZaArray<ZaGeLineSeg2d> holePieces;
    clipLineSegByPolygon(segment, face[i], holePieces, tol);
    for (const ZaGeLineSeg2d& h : holePieces) {
      // A piece running along the hole's own edge covers none of its interior, so nothing is cut.
      if (alongHoleEdge(face[i], h.startPoint(), h.endPoint(), tol)) continue;
      cutHolePiece(out, h.startPoint(), h.endPoint(), tol);
    }
  }
}

}  // namespace ZaGeClipUtils
