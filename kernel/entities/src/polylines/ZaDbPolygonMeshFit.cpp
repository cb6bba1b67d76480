// Polygon mesh smoothing: the M × N vertices become the control net of a
// B-spline or Bezier surface sampled into a second grid of fit vertices in
// the same chain; straightening takes that grid out again.
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/polylines/ZaDbPolygonMesh.h"

namespace ZaDbPolygonMeshFitDetail {
/// One direction of the surface: degree, knots and sample parameters.
struct Direction {
  int degree = 0;
  int count = 0;  // control points, after a periodic wrap
  std::vector<double> knots;
  std::vector<double> params;
};

/// Clamped uniform knots, or the uniform knots of a wrapped closed
/// direction, and `density` + 1 samples over [0, 1] (`density` short of 1
/// when closed).
Direction makeDirection(int degree, int count, bool wrap, int density) {
  Direction d;
  d.degree = degree;
  if (wrap) {
    d.count = count + degree;
    for (int k = -degree; k <= d.count; ++k) d.knots.push_back(double(k) / count);
  } else {
    d.count = count;
    d.knots.assign(std::size_t(degree + 1), 0.0);
    for (int i = 1; i < count - degree; ++i) d.knots.push_back(double(i) / (count - degree));
    d.knots.insert(d.knots.end(), std::size_t(degree + 1), 1.0);
  }
  const int samples = wrap ? density : density + 1;
  for (int i = 0; i < samples; ++i) d.params.push_back(double(i) / density);
  return d;
}

/// A point of the B-spline over `ctl` (de Boor), `t` within the knots'
/// span of the curve.
ZaGePoint3d deBoor(const Direction& d, const std::vector<ZaGePoint3d>& ctl, double t) {
  int k = d.degree;
  while (k + 1 < d.count && t >= d.knots[std::size_t(k + 1)]) ++k;
  std::vector<ZaGePoint3d> v(ctl.begin() + (k - d.degree), ctl.begin() + (k + 1));
  for (int r = 1; r <= d.degree; ++r) {
    for (int j = d.degree; j >= r; --j) {
      const double lo = d.knots[std::size_t(k - d.degree + j)], hi = d.knots[std::size_t(k + 1 + j - r)];
      const double a = hi - lo > 0 ? (t - lo) / (hi - lo) : 0.0;
      v[std::size_t(j)] = v[std::size_t(j - 1)] + (v[std::size_t(j)] - v[std::size_t(j - 1)]) * a;
    }
  }
  return v[std::size_t(d.degree)];
}

/// The surface points, rows by u and N fastest, of the control net
/// `net` (rows × cols before any wrap).
std::vector<ZaGePoint3d> sampleSurface(const std::vector<ZaGePoint3d>& net, int cols, const Direction& u,
                                       const Direction& v) {
  const int rows = int(net.size()) / cols;
  std::vector<std::vector<ZaGePoint3d>> rowPoints(std::size_t(u.count));
  for (int i = 0; i < u.count; ++i) {
    std::vector<ZaGePoint3d>& row = rowPoints[std::size_t(i)];
    for (int j = 0; j < v.count; ++j) row.push_back(net[std::size_t((i % rows) * cols + j % cols)]);
  }
  std::vector<ZaGePoint3d> out(u.params.size() * v.params.size());
  std::vector<ZaGePoint3d> column(std::size_t(u.count));
  for (std::size_t j = 0; j < v.params.size(); ++j) {
    for (int i = 0; i < u.count; ++i) column[std::size_t(i)] = deBoor(v, rowPoints[std::size_t(i)], v.params[j]);
    for (std::size_t i = 0; i < u.params.size(); ++i)
      out[i * v.params.size() + j] = deBoor(u, column, u.params[i]);
  }
  return out;
}
}  // namespace ZaDbPolygonMeshFitDetail

ZaResult ZaDbPolygonMesh::surfaceFit() {
  assertWriteEnabled();
  ZaDbDatabase* db = database();
  if (!db) return eNoDatabase;
  const ZaDbDatabaseImpl* h = ZaDbDatabaseImpl::getImpl(db);
  const std::int16_t type = h->getSURFTYPE();
  if (type != ZaDb::kQuadSurfaceMesh && type != ZaDb::kCubicSurfaceMesh && type != ZaDb::kBezierSurfaceMesh)
    return eInvalidInput;
  return surfaceFit(ZaDb::PolyMeshType(type), h->getSURFTAB1(), h->getSURFTAB2());
}

ZaResult ZaDbPolygonMesh::convertToPolyMeshType(ZaDb::PolyMeshType type) {
  assertWriteEnabled();
  if (type == ZaDb::kSimpleMesh) {
    straighten();
    return eOk;
  }
  if (type != ZaDb::kQuadSurfaceMesh && type != ZaDb::kCubicSurfaceMesh && type != ZaDb::kBezierSurfaceMesh)
    return eInvalidInput;
  ZaDbDatabase* db = database();
  if (!db) return eNoDatabase;
  const ZaDbDatabaseImpl* h = ZaDbDatabaseImpl::getImpl(db);
  const ZaResult result = surfaceFit(type, h->getSURFU(), h->getSURFV());
  if (result != eOk && result != eInvalidInput) straighten();
  return result;
}

std::vector<ZaSmartPtr<ZaDbPolygonMeshVertex>> ZaDbPolygonMesh::openMeshVertices() const {
  std::vector<ZaSmartPtr<ZaDbPolygonMeshVertex>> out;
  for (ZaSmartPtr<ZaDbObjectIterator> it = meshImpl()->newIterator(); !it->done(); it->step())
    if (auto v = ZaDbPolygonMeshVertex::cast(it->entity(ZaDb::kForWrite).get())) out.push_back(v);
  return out;
}

void ZaDbPolygonMesh::dropFitVertex(ZaDbPolygonMeshVertex* v) {
  if (v->isDBRO()) v->erase();
  // The list hands its reference over with the entry.
  else if (meshImpl()->remove(v)) v->release();
}

ZaResult ZaDbPolygonMesh::surfaceFit(ZaDb::PolyMeshType type, std::int16_t mDensity, std::int16_t nDensity) {
  using namespace ZaDbPolygonMeshFitDetail;
  assertWriteEnabled();
  if (type == ZaDb::kSimpleMesh) {
    straighten();
    return eOk;
  }
  if (mDensity < 2 || nDensity < 2) return eInvalidInput;
  ZaDbPolygonMeshImpl* r = meshImpl();
  const int m = r->m_mSize, n = r->m_nSize;
  int pu = 0, pv = 0;
  switch (type) {
    case ZaDb::kQuadSurfaceMesh: pu = pv = 2; break;
    case ZaDb::kCubicSurfaceMesh: pu = pv = 3; break;
    case ZaDb::kBezierSurfaceMesh: pu = m - 1, pv = n - 1; break;
    default: throw ZaError(eInvalidInput);
  }
  if (pu < 1 || pv < 1 || pu >= m || pv >= n) return eTooFewVertices;
  // The net is checked before the chain changes: a fit either happens or
  // leaves the mesh as it was.
  const auto vertices = openMeshVertices();
  std::vector<ZaGePoint3d> net;
  for (const auto& v : vertices)
    if (v->vertexType() != ZaDb::k3dFitVertex) net.push_back(v->position());
  if (net.size() > std::size_t(m) * std::size_t(n)) throw ZaError(eInvalidIndex);
  if (net.size() < std::size_t(m) * std::size_t(n)) return eTooFewVertices;
  const bool bezier = type == ZaDb::kBezierSurfaceMesh;
  const Direction u = makeDirection(pu, m, r->mClosed() && !bezier, mDensity);
  const Direction v = makeDirection(pv, n, r->nClosed() && !bezier, nDensity);
  const std::vector<ZaGePoint3d> samples = sampleSurface(net, n, u, v);
  ZaDbPolygonMeshVertex* first = nullptr;
  for (const auto& vx : vertices) {
    if (vx->vertexType() == ZaDb::k3dFitVertex) {
      dropFitVertex(vx.get());
      continue;
    }
    if (!first) first = vx.get();
    vx->vertexImpl()->m_vertexFlags = ZaDb3dPolylineVertexImpl::kControl;
  }
  // Each goes in right after the first vertex, so the last goes first.
  for (auto it = samples.rbegin(); it != samples.rend(); ++it) {
    ZaSmartPtr<ZaDbPolygonMeshVertex> fit(new ZaDbPolygonMeshVertex(*it), kZaRxObjAttach);
    fit->vertexImpl()->m_vertexFlags = ZaDb3dPolylineVertexImpl::kFit;
    r->insertAt(first, fit.get());
  }
  r->m_smoothType = std::int16_t(type);
  r->m_polyFlags |= ZaDbPolygonMeshImpl::kFitted;
  r->m_mDensity = std::int16_t(u.params.size());
  r->m_nDensity = std::int16_t(v.params.size());
  return eOk;
}

void ZaDbPolygonMesh::straighten() {
  assertWriteEnabled();
  ZaDbPolygonMeshImpl* r = meshImpl();
  if (r->m_smoothType == 0) return;
  for (const auto& v : openMeshVertices()) {
    if (v->vertexType() == ZaDb::k3dFitVertex) dropFitVertex(v.get());
    else if (v->vertexType() == ZaDb::k3dControlVertex) v->vertexImpl()->m_vertexFlags = 0;
  }
  r->m_smoothType = 0;
  r->m_polyFlags = std::int16_t(r->m_polyFlags & ~ZaDbPolygonMeshImpl::kFitted);
  r->m_mDensity = r->m_nDensity = 0;
}
