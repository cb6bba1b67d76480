// The cut shell record: appending the attributes of surviving faces and
// edges, neutral ones for cut edges, and vertex attributes interpolated in
// the face a new point was cut from.
#include "clip/GiCutShellData.h"

#include <algorithm>
#include <cmath>

#include "geometry/clip/ZaGeClipUtils.h"
#include "geometry/basics/ZaGePoint2d.h"

namespace {
// Collects the attributes of a shell being cut into arrays that run parallel to its vertices,
// edges and faces. Surviving elements copy their source attributes, and cut edges get neutral
// values. A new vertex gets values interpolated in the face it was cut from: a triangle is
// weighted directly, while a larger face is flattened, split into triangles and searched for the
// one that holds the point. An attribute missing from the source stays an empty array, which
// getData reports as null.
constexpr std::uint32_t kCutShellDefaultColor = 0xFFFF00;
// Past this many corners a face is fanned from its first corner: exact for
// convex faces, and bounded time for any.
constexpr std::int32_t kCutShellEarClipLimit = 4096;

// The index is not checked, so it must be valid for the source array. A missing source array adds
// nothing.
template <class T>
void cutShellPoint(ZaArray<T>& out, const T* pIn, std::int32_t index) {
  if (pIn) out.append(pIn[index]);
}

template <class T>
const T* cutShellData(const ZaArray<T>& a) {
  return a.isEmpty() ? nullptr : a.getPtr();
}

// Newell's sum over the edges gives a vector along the normal whose length is twice the area. It
// also works for concave faces and for collinear first corners, where a single cross product could
// mislead. A unit square, counter-clockwise in XY, gives (0, 0, 2).
ZaGeVector3d cutShellNewell(const ZaGePoint3d* v, std::int32_t n, const std::int32_t* face) {
  ZaGeVector3d s(0, 0, 0);
  for (std::int32_t i = 0; i < n; ++i) {
    const ZaGePoint3d &a = v[face[i]], &b = v[face[(i + 1) % n]];
    s += ZaGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
  }
  return s;
}

// The face's corners in the coordinate plane its normal is closest to,
// counter-clockwise about that normal.
std::vector<ZaGePoint2d> cutShellFlatten(const ZaGePoint3d* v, std::int32_t n, const std::int32_t* face) {
  const ZaGeVector3d s = cutShellNewell(v, n, face);
  const double ax = std::fabs(s.x), ay = std::fabs(s.y), az = std::fabs(s.z);
  // Dropping the largest component of the normal keeps the projection from collapsing to a line.
  // Ties go to Z, then to Y.
  const int drop = az >= ax && az >= ay ? 2 : ay >= ax ? 1 : 0;
  const double sign = (drop == 0 ? s.x : drop == 1 ? s.y : s.z) < 0 ? -1.0 : 1.0;
  std::vector<ZaGePoint2d> pts;
  for (std::int32_t i = 0; i < n; ++i) {
    const ZaGePoint3d& p = v[face[i]];
    // The axes are paired as XY, ZX and YZ so that the order stays counter-clockwise for a
    // positive normal, and the sign mirrors the second axis for a negative one. A normal of (0.1,
    // -5, 2) drops Y and maps a corner to (z, -x).
    if (drop == 2) pts.emplace_back(p.x, sign * p.y);
    else if (drop == 1) pts.emplace_back(p.z, sign * p.x);
    else pts.emplace_back(p.y, sign * p.z);
  }
  return pts;
}

double cutShellCross(const ZaGePoint2d& o, const ZaGePoint2d& a, const ZaGePoint2d& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// k is a position in the ring, and the ring holds indices into p. The corner must turn strictly
// left, and no other ring point may lie in or on the triangle, so a point touching its border also
// rules the ear out.
bool cutShellIsEar(const std::vector<ZaGePoint2d>& p, const std::vector<std::int32_t>& ring, std::size_t k) {
  const std::size_t m = ring.size();
  const ZaGePoint2d &a = p[ring[(k + m - 1) % m]], &b = p[ring[k]], &c = p[ring[(k + 1) % m]];
  if (cutShellCross(a, b, c) <= 0) return false;
  for (std::size_t j = 0; j < m; ++j) {
    if (j == k || j == (k + 1) % m || j == (k + m - 1) % m) continue;
    const ZaGePoint2d& q = p[ring[j]];
    if (cutShellCross(a, b, q) >= 0 && cutShellCross(b, c, q) >= 0 && cutShellCross(c, a, q) >= 0) return false;
  }
  return true;
}

// Ear clipping over positions 0..n-1 of the face; a ring without an ear
// (degenerate or self-crossing) loses its next corner anyway.
std::vector<std::int32_t> cutShellEars(const std::vector<ZaGePoint2d>& p) {
  std::vector<std::int32_t> ring(p.size()), tris;
  for (std::size_t i = 0; i < p.size(); ++i) ring[i] = std::int32_t(i);
  std::size_t k = 0, tried = 0;
  while (ring.size() > 3) {
    const bool ear = cutShellIsEar(p, ring, k);
    // tried counts the corners refused since the last cut. Once it reaches the ring size, a whole
    // lap has found no ear, and cutting regardless is what makes the loop end.
    if (ear || tried >= ring.size()) {
      const std::size_t m = ring.size();
      tris.insert(tris.end(), {ring[(k + m - 1) % m], ring[k], ring[(k + 1) % m]});
      ring.erase(ring.begin() + std::ptrdiff_t(k));
      // After the erase, k already points at the following corner. The modulo matters only when
      // the last one was removed.
      k %= ring.size();
      tried = 0;
    } else {
      k = (k + 1) % ring.size();
      ++tried;
    }
  }
  // The three corners left are the last triangle, so n corners give n - 2 triangles. The result
  // holds positions in the face, which the caller must map to vertex indices.
  tris.insert(tris.end(), ring.begin(), ring.end());
  return tris;
}
}  // namespace

// ---- the record ----

ZaGiShellData::ZaGiShellData(std::int32_t vertexCount, std::int32_t edgeCount, std::int32_t faceCount) {
  // Negative counts are taken as zero. The arrays must stay empty here, since the put methods
  // append to them and getData reads an empty array as a missing attribute.
  const unsigned nv = unsigned(std::max(vertexCount, 0)), ne = unsigned(std::max(edgeCount, 0)),
                 nf = unsigned(std::max(faceCount, 0));
  vertexNormals.setPhysicalLength(nv), vertexColors.setPhysicalLength(nv), vertexMapping.setPhysicalLength(nv);
  vertices.setPhysicalLength(nv);
  edgeColors.setPhysicalLength(ne), edgeTrueColors.setPhysicalLength(ne), edgeLayers.setPhysicalLength(ne);
  edgeLinetypes.setPhysicalLength(ne), edgeMarkers.setPhysicalLength(ne), edgeVisibilities.setPhysicalLength(ne);
  faceColors.setPhysicalLength(nf), faceTrueColors.setPhysicalLength(nf), faceLayers.setPhysicalLength(nf);
  faceMarkers.setPhysicalLength(nf), faceNormals.setPhysicalLength(nf), faceVisibilities.setPhysicalLength(nf);
  faceMaterials.setPhysicalLength(nf), faceTransparencies.setPhysicalLength(nf), faceList.setPhysicalLength(nf);
  faceMappers.reserve(nf);
}

ZaGiShellData::~ZaGiShellData() = default;

// Passes on pointers into this record's arrays. Fetch them after the last put call, since a later
// append may move the storage, and keep the record alive while they are in use.
void ZaGiShellData::getData(ZaGiVertexData& vertexData, ZaGiEdgeData& edgeData, ZaGiFaceData& faceData) const {
  vertexData.setNormals(cutShellData(vertexNormals));
  vertexData.setTrueColors(cutShellData(vertexColors));
  vertexData.setMappingCoords(cutShellData(vertexMapping));
  edgeData.setColors(cutShellData(edgeColors));
  edgeData.setTrueColors(cutShellData(edgeTrueColors));
  edgeData.setLayers(cutShellData(edgeLayers));
  edgeData.setLinetypes(cutShellData(edgeLinetypes));
  edgeData.setSelectionMarkers(cutShellData(edgeMarkers));
  // Visibility is recorded for every edge put, but it is handed on only when at least one edge is
  // hidden. Otherwise a null pointer stands for all visible.
  const bool hidden = std::find(edgeVisibilities.begin(), edgeVisibilities.end(), 0) != edgeVisibilities.end();
  edgeData.setVisibility(hidden ? edgeVisibilities.getPtr() : nullptr);
  faceData.setColors(cutShellData(faceColors));
  faceData.setTrueColors(cutShellData(faceTrueColors));
  faceData.setLayers(cutShellData(faceLayers));
  faceData.setSelectionMarkers(cutShellData(faceMarkers));
  faceData.setNormals(cutShellData(faceNormals));
  faceData.setVisibility(cutShellData(faceVisibilities));
  faceData.setMaterials(cutShellData(faceMaterials));
  faceData.setMappers(faceMappers.empty() ? nullptr : faceMappers.data());
  faceData.setTransparency(cutShellData(faceTransparencies));
}

// Call this or putInvisibleEdgeData once per output edge, in edge order and with the same source
// data throughout. The arrays are matched by position alone, so one missed or extra entry shifts
// the attributes of all later edges.
void ZaGiShellData::putEdgeData(const ZaGiEdgeData* pEdgeData, std::int32_t edgeIndex) {
  if (!pEdgeData) {
    edgeVisibilities.append(1);
    return;
  }
  cutShellPoint(edgeColors, pEdgeData->colors(), edgeIndex);
  cutShellPoint(edgeTrueColors, pEdgeData->trueColors(), edgeIndex);
  if (pEdgeData->layerIds()) edgeLayers.append(pEdgeData->layerIds()[edgeIndex]);
  if (pEdgeData->linetypeIds()) edgeLinetypes.append(pEdgeData->linetypeIds()[edgeIndex]);
  cutShellPoint(edgeMarkers, pEdgeData->selectionMarkers(), edgeIndex);
  edgeVisibilities.append(pEdgeData->visibility() ? pEdgeData->visibility()[edgeIndex] : std::uint8_t(1));
}

void ZaGiShellData::putFaceData(const ZaGiFaceData* pFaceData, std::int32_t faceIndex) {
  if (!pFaceData) return;
  cutShellPoint(faceColors, pFaceData->colors(), faceIndex);
  cutShellPoint(faceTrueColors, pFaceData->trueColors(), faceIndex);
  if (pFaceData->layerIds()) faceLayers.append(pFaceData->layerIds()[faceIndex]);
  cutShellPoint(faceMarkers, pFaceData->selectionMarkers(), faceIndex);
  cutShellPoint(faceNormals, pFaceData->normals(), faceIndex);
  cutShellPoint(faceVisibilities, pFaceData->visibility(), faceIndex);
  if (pFaceData->materials()) faceMaterials.append(pFaceData->materials()[faceIndex]);
  if (pFaceData->mappers()) faceMappers.push_back(pFaceData->mappers()[faceIndex]);
  cutShellPoint(faceTransparencies, pFaceData->transparency(), faceIndex);
}

// Adds a neutral entry to each array the source has, so that the arrays keep in step with the edge
// count. The hidden mark is added even without source data.
void ZaGiShellData::putInvisibleEdgeData(const ZaGiEdgeData* pEdgeData) {
  if (pEdgeData) {
    if (pEdgeData->colors()) edgeColors.append(0);
    if (pEdgeData->trueColors()) edgeTrueColors.append(ZaCmEntityColor(ZaCmEntityColor::kByColor));
    if (pEdgeData->layerIds()) edgeLayers.append(nullptr);
    if (pEdgeData->linetypeIds()) edgeLinetypes.append(nullptr);
    if (pEdgeData->selectionMarkers()) edgeMarkers.append(0);
  }
  edgeVisibilities.append(0);
}

void ZaGiShellData::putVertData(const ZaGiVertexData* pVertexData, std::int32_t index) {
  if (!pVertexData) return;
  cutShellPoint(vertexNormals, pVertexData->normals(), index);
  cutShellPoint(vertexColors, pVertexData->trueColors(), index);
  cutShellPoint(vertexMapping, pVertexData->mappingCoords(), index);
}

namespace {
template <class T, class Policy>
void cutShellInterpolate(ZaArray<T>& out, const T* values, const ZaGePoint3d* vertexList, const std::int32_t* face,
                         std::int32_t faceSize, const ZaGePoint3d& point, const T& fallback) {
  using Ipl = InterpolateVertData<T, Policy>;
  // A missing attribute adds nothing and a present one adds exactly one entry, with the fallback
  // standing in when there is no usable face. That keeps the vertex arrays parallel.
  if (!values) return;
  if (!face || faceSize < 3 || !vertexList) out.append(fallback);
  else if (faceSize == 3) out.append(Ipl::interpolateForTriangle(values, vertexList, face[0], face[1], face[2], point));
  else out.append(Ipl::interpolateForPolygon(values, vertexList, faceSize, face, point));
}
}  // namespace

void ZaGiShellData::putInvisibleVertData(const ZaGiVertexData* pVertexData, const ZaGePoint3d* vertexList,
                                         const std::int32_t* face, std::int32_t faceSize, const ZaGePoint3d& point) {
  if (!pVertexData) return;
  ZaCmEntityColor yellow;
  // The color method goes in the top byte and the RGB value in the lower three, the same layout
  // InterpolateForCmEntityColor::set writes.
  yellow.setColor(std::uint32_t(ZaCmEntityColor::kByColor) << 24 | kCutShellDefaultColor);
  cutShellInterpolate<ZaGeVector3d, InterpolateForGeClass>(vertexNormals, pVertexData->normals(), vertexList, face,
                                                           faceSize, point, ZaGeVector3d(0, 0, 0));
  cutShellInterpolate<ZaCmEntityColor, InterpolateForCmEntityColor>(vertexColors, pVertexData->trueColors(),
                                                                    vertexList, face, faceSize, point, yellow);
  cutShellInterpolate<ZaGePoint3d, InterpolateForGeClass>(vertexMapping, pVertexData->mappingCoords(), vertexList,
                                                          face, faceSize, point, ZaGePoint3d(0, 0, 0));
}

// ---- weights ----

void linearIpl(const ZaGePoint3d& point, const ZaGePoint3d* corners, double* weights) {
  weights[0] = weights[1] = weights[2] = 0.0;
  for (int i = 0; i < 3; ++i)
    if (point.isEqualTo(corners[i])) {
      weights[i] = 1.0;
      return;
    }
  double d[3];
  for (int i = 0; i < 3; ++i) d[i] = (point - corners[i]).lengthSqrd();
  const int far01 = d[0] > d[1] ? 0 : 1;
  const int far = d[2] < d[far01] ? far01 : 2;
  const int a = far == 0 ? 1 : 0, b = far == 2 ? 1 : 2;
  const int nearer = d[a] <= d[b] ? a : b, other = nearer == a ? b : a;
  // The weights go by squared distance and add up to 1: squared distances of 1 and 9 give 0.9 to
  // the nearer corner and 0.1 to the other. The sum is not zero, as a point on a corner has
  // already returned.
  weights[nearer] = d[other] / (d[nearer] + d[other]);
  weights[other] = d[nearer] / (d[nearer] + d[other]);
}

void InterpolateForCmEntityColor::set(ZaCmEntityColor& value, int c, double d) {
  // Rounds to the nearest whole value and clamps, because a point outside the triangle has weights
  // below 0 or above 1 that can push a channel out of its byte.
  const std::uint32_t channel = std::uint32_t(std::clamp(std::floor(d + 0.5), 0.0, 255.0));
  const int shift = 16 - 8 * c;
  // Component 0 is the top byte of the RGB value and 2 the lowest. Setting component 1 to 127.6
  // writes 128 into bits 8 to 15 and leaves the other two channels alone.
  const std::uint32_t word = (value.color() & ~(0xFFu << shift) & 0xFFFFFFu) | channel << shift;
  value.setColor(std::uint32_t(ZaCmEntityColor::kByColor) << 24 | word);
}

// ---- interpolation ----

template <class T, class Policy>
InterpolateVertData<T, Policy>::Triangulator::Triangulator(std::int32_t vertexCount, const ZaGePoint3d* vertexList) {
  setVertexData(vertexCount, vertexList);
}

template <class T, class Policy>
void InterpolateVertData<T, Policy>::Triangulator::shellFaceOut(std::int32_t faceListSize, const std::int32_t* faceList,
                                                                 const ZaGeVector3d*) {
  // Three corners and their count take four entries, so a shorter list holds no triangle. The
  // corner count is also cut to what the list really holds.
  if (faceListSize < 4) return;
  const std::int32_t n = std::min(std::abs(faceList[0]), faceListSize - 1);
  const std::int32_t* face = faceList + 1;
  if (n > kCutShellEarClipLimit) {
    for (std::int32_t i = 1; i + 1 < n; ++i) {
      const std::int32_t tri[3] = {face[0], face[i], face[i + 1]};
      triangleOut(tri, nullptr);
    }
    return;
  }
  const std::vector<std::int32_t> ears = cutShellEars(cutShellFlatten(m_pVertexList, n, face));
  for (std::size_t i = 0; i + 2 < ears.size(); i += 3) {
    const std::int32_t tri[3] = {face[ears[i]], face[ears[i + 1]], face[ears[i + 2]]};
    triangleOut(tri, nullptr);
  }
}

template <class T, class Policy>
void InterpolateVertData<T, Policy>::Triangulator::triangleOut(const std::int32_t* vertices,
                                                                const ZaGeVector3d* pNormal) {
  indices.insert(indices.end(), vertices, vertices + 3);
  // A zero vector marks a normal that was not given, and interpolateInTriangles then works it out
  // from the corners. There is one normal per three indices, and its loop relies on that.
  normals.push_back(pNormal ? *pNormal : ZaGeVector3d(0, 0, 0));
}

template <class T, class Policy>
T InterpolateVertData<T, Policy>::interpolateForTriangle(const T* values, const ZaGePoint3d* vertexList,
                                                         std::int32_t i0, std::int32_t i1, std::int32_t i2,
                                                         const ZaGePoint3d& point) {
  const ZaGePoint3d corners[3] = {vertexList[i0], vertexList[i1], vertexList[i2]};
  const T* v[3] = {&values[i0], &values[i1], &values[i2]};
  const ZaGeVector3d e1 = corners[1] - corners[0], e2 = corners[2] - corners[0];
  const ZaGeVector3d n = e1.crossProduct(e2);
  // P2 on the line through P0 and P1, or P0 and P1 one point.
  const bool degenerate = e1.isZeroLength() || n.length() <= ZaGeContext::gTol.equalPoint() * e1.length();
  double w[3];
  if (degenerate) {
    linearIpl(point, corners, w);
  } else {
    // Barycentric weights of the point's foot on the plane: the height
    // above the plane drops out of both cross products.
    const ZaGeVector3d q = point - corners[0];
    const double nn = n.lengthSqrd();
    // With corners (0,0), (4,0), (0,4) and the point (1,2), n is 16 along Z and nn is 256. That
    // gives w1 = 4 * 16 / 256 = 0.25, w2 = 8 * 16 / 256 = 0.5 and w0 = 0.25.
    w[1] = q.crossProduct(e2).dotProduct(n) / nn;
    w[2] = e1.crossProduct(q).dotProduct(n) / nn;
    w[0] = 1.0 - w[1] - w[2];
  }
  T result = Policy::template none<T>();
  for (int c = 0; c < Policy::kComponents; ++c)
    Policy::set(result, c, w[0] * Policy::get(*v[0], c) + w[1] * Policy::get(*v[1], c) + w[2] * Policy::get(*v[2], c));
  return result;
}

template <class T, class Policy>
T InterpolateVertData<T, Policy>::interpolateForPolygon(const T* values, const ZaGePoint3d* vertexList,
                                                        std::int32_t count, const std::int32_t* indices,
                                                        const ZaGePoint3d& point) {
  std::int32_t vertexCount = 0;
  // The triangulator wants a vertex count, which is not passed in, so the highest index used plus
  // one serves.
  for (std::int32_t i = 0; i < count; ++i) vertexCount = std::max(vertexCount, indices[i] + 1);
  Triangulator triangulator(vertexCount, vertexList);
  // count must be at least 2, or the reserved size would wrap to a huge number.
  // cutShellInterpolate comes here only with four corners or more.
  triangulator.indices.reserve(std::size_t(3 * (count - 2)));
  triangulator.normals.reserve(std::size_t(count - 2));
  std::vector<std::int32_t> face{count};
  face.insert(face.end(), indices, indices + count);
  triangulator.shellFaceOut(std::int32_t(face.size()), face.data(), nullptr);
  return interpolateInTriangles(values, vertexList, triangulator, point);
}

// The first triangle that holds the point's foot on its plane decides. If none does, the result is
// the policy's empty value.
template <class T, class Policy>
T InterpolateVertData<T, Policy>::interpolateInTriangles(const T* values, const ZaGePoint3d* vertexList,
                                                         const Triangulator& triangles, const ZaGePoint3d& point) {
  for (std::size_t t = 0; t < triangles.normals.size(); ++t) {
    const std::int32_t* tri = &triangles.indices[3 * t];
    const ZaGePoint3d &p0 = vertexList[tri[0]], &p1 = vertexList[tri[1]], &p2 = vertexList[tri[2]];
    ZaGeVector3d normal = triangles.normals[t];
    if (normal.isZeroLength()) normal = (p1 - p0).crossProduct(p2 - p0);
    // A triangle without area has no plane to project onto and is passed over.
    if (normal.isZeroLength()) continue;
    normal.normalize();
    ZaGeVector3d u = p1 - p0;
    // Can matter only when a normal was stored with the triangle, as coinciding P0 and P1 give a
    // zero cross product and are skipped above.
    if (u.isZeroLength()) u = p2 - p0;
    u.normalize();
    const ZaGeVector3d v = normal.crossProduct(u);
    const double h = (point - p0).dotProduct(normal);
    // The point is moved onto the triangle's plane only when it is off it by more than the
    // tolerance, so a point already there keeps its exact coordinates.
    const ZaGePoint3d foot = std::fabs(h) <= ZaGeContext::gTol.equalPoint() ? point : point - normal * h;
    const auto flat = [&](const ZaGePoint3d& p) { return ZaGePoint2d((p - p0).dotProduct(u), (p - p0).dotProduct(v)); };
    const ZaGePoint2d poly[3] = {ZaGePoint2d(0, 0), flat(p1), flat(p2)};
    if (ZaGeClipUtils::isPointBelongPoly(flat(foot), poly, 3, ZaGeContext::gTol) != 0)
      return interpolateForTriangle(values, vertexList, tri[0], tri[1], tri[2], point);
  }
  return Policy::template none<T>();
}

// The member templates are defined in this source, so other sources can link only against the
// value and policy pairs instantiated here. A new attribute type needs its own line.
template class InterpolateVertData<ZaGePoint3d, InterpolateForGeClass>;
template class InterpolateVertData<ZaGeVector3d, InterpolateForGeClass>;
template class InterpolateVertData<ZaCmEntityColor, InterpolateForCmEntityColor>;
