// The hidden-line remover's breakdown of shells and meshes: each face
// becomes occluding triangles, each visible edge run a line record.
#include "gi/nodes/GiHLRemoverImpl.h"

#include <cmath>
#include <vector>

#include "gi/clipengine/ExClipHoleCut.h"
#include "nodes/GiFaceList.h"
#include "runtime/gi/GiShellData.h"

namespace {
// Ear clipping costs the cube of the loop size at worst; longer loops are
// fanned from their first vertex.
constexpr std::int32_t kZaGiHlrMaxEarLoop = 128;

// Twice the signed area of a, b, c in the xy plane; z plays no part. Counter-clockwise corners
// give a positive result: (0,0), (1,0), (0,1) yield 1 * 1 - 0 * 0 = 1.
double zaGiHlrCross(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// All three tests are strict, so a point on the ear's border, or one equal to a corner, does not
// count as inside. Loops that visit the same point twice can therefore still be clipped. For
// clockwise loops sign is -1, which turns the three cross products round.
bool zaGiHlrInsideEar(const ZaGePoint3d& p, const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c,
                      double sign) {
  return sign * zaGiHlrCross(a, b, p) > 0.0 && sign * zaGiHlrCross(b, c, p) > 0.0 &&
         sign * zaGiHlrCross(c, a, p) > 0.0;
}

// Must pass before a loop's indices are used to read vertices. Negative values are rejected before
// the cast to std::size_t, and an empty loop passes, so minimum lengths are left to the callers.
bool zaGiHlrLoopValid(const std::int32_t* loop, std::int64_t count, std::size_t vertexCount) {
  for (std::int64_t i = 0; i < count; ++i)
    if (loop[i] < 0 || std::size_t(loop[i]) >= vertexCount) return false;
  return true;
}

// Without a visibility array everything is shown; with one, only the value 0 hides. The index is
// not checked, so callers have to count entries exactly as the array is laid out.
bool zaGiHlrShown(const std::uint8_t* visibility, std::size_t index) {
  return visibility == nullptr || visibility[index] != 0;
}

// The vertex of `ring` at position i that makes an ear, or ring.size().
std::size_t zaGiHlrFindEar(const std::vector<ZaGePoint3d>& v, const std::vector<std::int32_t>& ring, double sign) {
  const std::size_t m = ring.size();
  for (std::size_t i = 0; i < m; ++i) {
    // Adding m before subtracting 1 keeps the unsigned index from wrapping at i = 0, where the
    // previous vertex is ring[m - 1].
    const ZaGePoint3d& a = v[std::size_t(ring[(i + m - 1) % m])];
    const ZaGePoint3d& b = v[std::size_t(ring[i])];
    const ZaGePoint3d& c = v[std::size_t(ring[(i + 1) % m])];
    // Reflex and collinear corners are passed over. The negated comparison also rejects a cross
    // product that is not a number.
    if (!(sign * zaGiHlrCross(a, b, c) > 0.0)) continue;
    bool clear = true;
    // The corner is an ear only if no other ring vertex lies inside it; its own three positions
    // are left out by index, not by coordinates.
    for (std::size_t j = 0; j < m && clear; ++j)
      if (j != i && j != (i + 1) % m && j != (i + m - 1) % m)
        clear = !zaGiHlrInsideEar(v[std::size_t(ring[j])], a, b, c, sign);
    if (clear) return i;
  }
  return m;
}
}  // namespace

// Copies the points, so what is handed to setVertexData does not depend on the caller's array. The
// new list becomes m_vertexLists.back(), the one that shellEdges, shellFaces and loopTriangles
// index.
const std::vector<ZaGePoint3d>& ZaGiHLRemoverImpl::appendVertexList(std::int32_t numVertices,
                                                                    const ZaGePoint3d* vertexList) {
  std::vector<ZaGePoint3d>& list = m_vertexLists.emplace_back(vertexList, vertexList + numVertices);
  setVertexData(numVertices, list.data());
  return list;
}

void ZaGiHLRemoverImpl::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                                  const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData,
                                  const ZaGiFaceData* pFaceData, const ZaGiVertexData* /*pVertexData*/) {
  if (numVertices <= 0 || !vertexList || faceListSize <= 0 || !faceList) return;
  appendVertexList(numVertices, vertexList);
  // Edges first: faces with holes may append a vertex list of their own.
  shellEdges(faceListSize, faceList, pEdgeData);
  // This may leave the list of cut pieces as the current one, so nothing that uses the shell's own
  // indices may follow it.
  shellFaces(faceListSize, faceList, pFaceData);
}

// A face is a loop with a positive count and the hole loops (negative
// counts) that follow it. Faces without holes are cut into ears on the
// shell's own vertices; the pieces of faces with holes left once the holes
// are taken out get one more vertex list, after every plain face.
void ZaGiHLRemoverImpl::shellFaces(std::int32_t faceListSize, const std::int32_t* faceList,
                                   const ZaGiFaceData* pFaceData) {
  const std::uint8_t* visibility = pFaceData ? pFaceData->visibility() : nullptr;
  const std::vector<ZaGePoint3d>& vertices = m_vertexLists.back();
  std::vector<std::vector<ZaGePoint3d>> pieces;
  std::size_t face = 0;
  for (std::int64_t i = 0; i < faceListSize;) {
    // k counts the loop's indices without the count entry itself. The 64-bit i and k keep the sums
    // below from overflowing on extreme counts.
    const std::int64_t k = zagiFaceListLoopSize(faceList[i]);
    // A loop that claims more indices than remain ends the walk: with 5 entries, i = 0 and k = 5,
    // only 4 are left.
    if (k > faceListSize - i - 1) break;
    const std::int32_t* loop = faceList + i + 1;
    // The short circuit matters: face advances only for positive counts, so hole loops use up no
    // visibility entry.
    const bool shown = faceList[i] > 0 && zaGiHlrShown(visibility, face++);
    i += k + 1;
    // i already stands past the outer loop here. The holes of a skipped face are then met by the
    // outer loop itself, where their negative counts make them not shown.
    if (!shown || !zaGiHlrLoopValid(loop, k, vertices.size())) continue;
    std::vector<std::vector<ZaGePoint2d>> holes;
    // Holes are gathered in xy only. One with a bad index is dropped and the face is cut without
    // it; if none remain, the face is treated as a plain one.
    while (i < faceListSize && faceList[i] < 0) {
      const std::int64_t h = zagiFaceListLoopSize(faceList[i]);
      // i stays on the truncated hole, so the same size test ends the outer loop once this face is
      // done.
      if (h > faceListSize - i - 1) break;
      if (zaGiHlrLoopValid(faceList + i + 1, h, vertices.size())) {
        std::vector<ZaGePoint2d>& hole = holes.emplace_back();
        for (std::int64_t j = 0; j < h; ++j) {
          const ZaGePoint3d& q = vertices[std::size_t(faceList[i + 1 + j])];
          hole.emplace_back(q.x, q.y);
        }
      }
      i += h + 1;
    }
    if (holes.empty()) {
      loopTriangles(loop, std::int32_t(k));
      continue;
    }
    ExClip::HoleCutter cutter;
    cutter.addHoles(holes);
    std::vector<ZaGePoint3d> outer;
    for (std::int64_t j = 0; j < k; ++j) outer.push_back(vertices[std::size_t(loop[j])]);
    // The pieces are held back because loopTriangles reads the newest vertex list. Appending one
    // now would make the indices of later plain faces point into the wrong points.
    for (std::vector<ZaGePoint3d>& piece : cutter.cut(outer)) pieces.push_back(std::move(piece));
  }
  piecesTriangles(pieces);
}

void ZaGiHLRemoverImpl::piecesTriangles(const std::vector<std::vector<ZaGePoint3d>>& pieces) {
  if (pieces.empty()) return;
  std::vector<ZaGePoint3d> points;
  for (const std::vector<ZaGePoint3d>& piece : pieces) points.insert(points.end(), piece.begin(), piece.end());
  // Indices are 32-bit signed, so a larger total could not be addressed and no piece is output.
  if (points.size() > 0x7fffffff) return;
  appendVertexList(std::int32_t(points.size()), points.data());
  std::vector<std::int32_t> loop;
  // Position of the piece's first point in the joined list: pieces of 4 and 5 points get the
  // indices 0 to 3 and 4 to 8.
  std::int32_t first = 0;
  for (const std::vector<ZaGePoint3d>& piece : pieces) {
    loop.resize(piece.size());
    for (std::size_t j = 0; j < piece.size(); ++j) loop[j] = first + std::int32_t(j);
    loopTriangles(loop.data(), std::int32_t(loop.size()));
    first += std::int32_t(piece.size());
  }
}

// Consecutive visible edges of a loop leave as one index polyline.
void ZaGiHLRemoverImpl::shellEdges(std::int32_t faceListSize, const std::int32_t* faceList,
                                   const ZaGiEdgeData* pEdgeData) {
  const std::uint8_t* visibility = pEdgeData ? pEdgeData->visibility() : nullptr;
  const std::size_t vertexCount = m_vertexLists.back().size();
  std::vector<std::int32_t> run;
  // Ends the current run. A run starts with two indices at once, so it holds either none or at
  // least two when it gets here.
  const auto flush = [&] {
    if (run.size() >= 2) polylineOut(std::int32_t(run.size()), run.data());
    run.clear();
  };
  // Counts edges over all loops, holes included. It also advances through invalid loops and hidden
  // edges, which keeps the later edges matched to their visibility entries.
  std::size_t edge = 0;
  for (std::int64_t i = 0; i < faceListSize;) {
    const std::int64_t k = zagiFaceListLoopSize(faceList[i]);
    if (k > faceListSize - i - 1) break;
    const std::int32_t* loop = faceList + i + 1;
    // A loop of one index would only join a vertex to itself, so it gives no edge.
    const bool valid = k >= 2 && zaGiHlrLoopValid(loop, k, vertexCount);
    for (std::int64_t j = 0; j < k; ++j, ++edge) {
      if (!valid || !zaGiHlrShown(visibility, edge)) {
        flush();
        continue;
      }
      if (run.empty()) run.push_back(loop[j]);
      // The modulo closes the loop. With all edges shown, loop 0 1 2 3 leaves as 0 1 2 3 0; with
      // edge 1 hidden it leaves as 0 1 and 2 3 0.
      run.push_back(loop[(j + 1) % k]);
    }
    // Runs end with their loop, otherwise the next loop would be joined on by an edge that does
    // not exist.
    flush();
    i += k + 1;
  }
}

// Ears are cut in the view plane, where hiding is decided; a loop seen
// edge-on, or one no ear can be cut from, is fanned.
void ZaGiHLRemoverImpl::loopTriangles(const std::int32_t* loop, std::int32_t count) {
  if (count < 3) return;
  // The loop's indices refer to the newest list, so whoever calls this must have appended the
  // matching vertices last.
  const std::vector<ZaGePoint3d>& v = m_vertexLists.back();
  std::vector<std::int32_t> ring(loop, loop + count);
  // The shoelace sum, twice the signed area in the view plane. Its sign gives the winding, which
  // the ear tests need to tell convex corners from reflex ones.
  double area = 0.0;
  for (std::int32_t i = 0; i < count; ++i) {
    const ZaGePoint3d& a = v[std::size_t(ring[std::size_t(i)])];
    const ZaGePoint3d& b = v[std::size_t(ring[std::size_t((i + 1) % count)])];
    area += a.x * b.y - b.x * a.y;
  }
  const double sign = area > 0.0 ? 1.0 : -1.0;
  if (count <= kZaGiHlrMaxEarLoop && std::fabs(area) > 0.0) {
    // Each pass outputs one triangle and removes its tip, so a loop of n vertices yields n - 3
    // ears and one last triangle from the fan below.
    while (ring.size() > 3) {
      const std::size_t m = ring.size(), i = zaGiHlrFindEar(v, ring, sign);
      if (i == m) break;
      const std::int32_t ear[3] = {ring[(i + m - 1) % m], ring[i], ring[(i + 1) % m]};
      triangleOut(ear, nullptr);
      ring.erase(ring.begin() + std::ptrdiff_t(i));
    }
  }
  // Handles whatever is left in the ring: three vertices after full clipping, more if clipping was
  // skipped or stopped. Five vertices give 0 1 2, 0 2 3 and 0 3 4, counted by ring position.
  for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
    const std::int32_t fan[3] = {ring[0], ring[i], ring[i + 1]};
    triangleOut(fan, nullptr);
  }
}

void ZaGiHLRemoverImpl::meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                                 const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                 const ZaGiVertexData* /*pVertexData*/) {
  // The product is tested in 64 bits, so the 32-bit product below cannot overflow. One row or one
  // column is accepted: it has no faces but still has edges.
  if (rows < 1 || columns < 1 || !vertexList || std::int64_t(rows) * columns > 0x7fffffff) return;
  appendVertexList(rows * columns, vertexList);
  meshFaces(rows, columns, pFaceData);
  meshEdges(rows, columns, pEdgeData);
}

void ZaGiHLRemoverImpl::meshFaces(std::int32_t rows, std::int32_t columns, const ZaGiFaceData* pFaceData) {
  const std::uint8_t* visibility = pFaceData ? pFaceData->visibility() : nullptr;
  std::size_t face = 0;
  for (std::int32_t r = 0; r + 1 < rows; ++r)
    for (std::int32_t c = 0; c + 1 < columns; ++c) {
      // The counter advances for hidden cells too, so it stays in step with the array.
      if (!zaGiHlrShown(visibility, face++)) continue;
      // With 4 columns, the cell at r = 1, c = 2 starts at vertex 6 and is split along the
      // diagonal 6 to 11, into 6 7 11 and 6 11 10.
      const std::int32_t at = r * columns + c;
      const std::int32_t first[3] = {at, at + 1, at + columns + 1}, second[3] = {at, at + columns + 1, at + columns};
      triangleOut(first, nullptr);
      triangleOut(second, nullptr);
    }
}

// Edge visibilities of a mesh come row edges first (row by row), then
// column edges (column by column).
void ZaGiHLRemoverImpl::meshEdges(std::int32_t rows, std::int32_t columns, const ZaGiEdgeData* pEdgeData) {
  const std::uint8_t* visibility = pEdgeData ? pEdgeData->visibility() : nullptr;
  // Entries taken by the row edges, and so the offset of the first column edge. A mesh of 3 rows
  // and 4 columns has 3 * 3 = 9, leaving entries 9 to 16 for the column edges.
  const std::size_t cols = std::size_t(columns), rowEdges = std::size_t(rows) * (cols - 1);
  for (std::size_t r = 0; r < std::size_t(rows); ++r)
    for (std::size_t c = 0; c + 1 < cols; ++c)
      if (zaGiHlrShown(visibility, r * (cols - 1) + c)) {
        const std::int32_t edge[2] = {std::int32_t(r * cols + c), std::int32_t(r * cols + c + 1)};
        polylineOut(2, edge);
      }
  // In that 3 by 4 mesh, column 1 at r = 0 reads entry 9 + 1 * 2 + 0 = 11 and joins vertices 1 and
  // 5.
  for (std::size_t c = 0; c < cols; ++c)
    for (std::size_t r = 0; r + 1 < std::size_t(rows); ++r)
      if (zaGiHlrShown(visibility, rowEdges + c * (std::size_t(rows) - 1) + r)) {
        const std::int32_t edge[2] = {std::int32_t(r * cols + c), std::int32_t((r + 1) * cols + c)};
        polylineOut(2, edge);
      }
}
