// 3D polyline spline fitting: the frame vertices are the control points of a
// quadratic or cubic B-spline whose samples become the fit vertices of the
// same chain; straightening takes them out again.
#include "entities/polylines/ZaDb3dPolyline.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace ZaDb3dPolylineFitDetail {
/// Vertices made by curve fitting (1) or spline fitting (8) are no frame.
constexpr std::uint8_t kNotFrame = 1 | ZaDb3dPolylineVertexImpl::kFit;

bool isControl(const ZaDb3dPolylineVertex* v) { return v->vertexType() == ZaDb::k3dControlVertex; }

/// Knots of the open or periodic B-spline over `ctl` (which may grow) and
/// the number of samples to take from it.
int fitKnots(int degree, bool closed, int segments, ZaGePoint3dArray& ctl, ZaGeKnotVector& knots) {
  int n = int(ctl.length());
  if (closed) {
    for (int i = 0; i < degree; ++i) ctl.append(ZaGePoint3d(ctl[unsigned(i)]));
    const int m = 2 * degree + n + 1;
    for (int i = 0; i < m; ++i) knots.append(double(i) / m);
    return segments * n;
  }
  for (int i = 0; i <= degree; ++i) knots.append(0.0);
  int k = n - degree - 1;
  for (int i = 0; i < k; ++i) knots.append(double(i + 1) / (k + 1));
  if (k < 0) {
    ctl.insertAt(1, ZaGePoint3d(ctl[1]));
    ++n;
  }
  for (int i = 0; i <= degree; ++i) knots.append(1.0);
  return (n - degree) * segments + 1;
}
}  // namespace ZaDb3dPolylineFitDetail

std::vector<ZaSmartPtr<ZaDb3dPolylineVertex>> ZaDb3dPolyline::openVertices(bool skipErased) const {
  std::vector<ZaSmartPtr<ZaDb3dPolylineVertex>> out;
  for (ZaSmartPtr<ZaDbObjectIterator> it = polyImpl()->newIterator(true, skipErased); !it->done(); it->step())
    if (auto v = ZaDb3dPolylineVertex::cast(it->entity(ZaDb::kForWrite, !skipErased).get())) out.push_back(v);
  return out;
}

void ZaDb3dPolyline::dropVertex(ZaDb3dPolylineVertex* v) {
  if (v->isDBRO()) v->erase();
  // The list hands its reference over with the entry.
  else if (polyImpl()->remove(v)) v->release();
}

ZaResult ZaDb3dPolyline::splineFit() {
  assertWriteEnabled();
  ZaDbDatabase* db = database();
  if (!db) return eNoDatabase;
  const std::int16_t type = ZaDbDatabaseImpl::getImpl(db)->getSPLINETYPE();
  if (type != 5 && type != 6) return eInvalidInput;
  return splineFit(type == 5 ? ZaDb::k3dQuadSplinePoly : ZaDb::k3dCubicSplinePoly,
                   ZaDbDatabaseImpl::getImpl(db)->getSPLINESEGS());
}

ZaResult ZaDb3dPolyline::splineFit(ZaDb::Poly3dType type, std::int16_t segments) {
  using namespace ZaDb3dPolylineFitDetail;
  assertWriteEnabled();
  const int degree = type == ZaDb::k3dQuadSplinePoly ? 2 : type == ZaDb::k3dCubicSplinePoly ? 3 : 0;
  // No samples can be taken with fewer than one per span.
  if (!degree || segments < 1) return eInvalidInput;
  ZaGePoint3dArray ctl;
  ZaDb3dPolylineVertex* first = nullptr;
  const auto vertices = openVertices(true);
  for (const auto& v : vertices) {
    if (v->vertexFlags() & kNotFrame) continue;
    if (!first) first = v.get();
    v->setVertexFlags(std::uint8_t(v->vertexFlags() | ZaDb3dPolylineVertexImpl::kControl));
    ctl.append(v->position());
  }
  if (ctl.length() <= 2) {
    straighten();
    return eNotApplicable;
  }
  const bool closed = isClosed();
  ZaGeKnotVector knots;
  const int samples = fitKnots(degree, closed, segments, ctl, knots);
  polyImpl()->m_polyFlags = std::int16_t(polyImpl()->m_polyFlags & ~ZaDb3dPolylineImpl::kCurveFit);
  setPolyType(type);
  ZaGePoint3dArray points;
  ZaGeNurbCurve3d(degree, knots, ctl, closed).getSamplePoints(samples, points);
  if (int(points.length()) != samples && !points.isEmpty()) points.append(ZaGePoint3d(points[0]));
  formatDbFit(first, points);
  return eOk;
}

void ZaDb3dPolyline::formatDbFit(ZaDb3dPolylineVertex* firstControl, const ZaGePoint3dArray& samples) {
  using ZaDb3dPolylineFitDetail::isControl;
  const auto chain = openVertices(false);
  if (chain.empty()) return;
  ZaDb3dPolylineVertex* head = chain.front().get();
  if (!isDBRO() && firstControl && head != firstControl) {
    // Keep a control vertex at the head of the chain.
    head->setPosition(firstControl->position());
    head->setVertexFlags(firstControl->vertexFlags());
    firstControl->setVertexType(ZaDb::k3dFitVertex);
  }
  const ZaDb3dPolylineVertex* last = head;
  unsigned used = 0;
  std::size_t i = 0;
  for (; i < chain.size() && used < samples.length(); ++i) {
    if (isControl(chain[i].get()) || chain[i]->isErased()) continue;
    chain[i]->setPosition(samples[used++]);
    last = chain[i].get();
  }
  for (; i < chain.size(); ++i)
    if (!isControl(chain[i].get()) && !chain[i]->isErased()) dropVertex(chain[i].get());
  ZaSmartPtr<ZaDb3dPolylineVertex> added;
  for (; used < samples.length(); ++used) {
    ZaSmartPtr<ZaDb3dPolylineVertex> v(new ZaDb3dPolylineVertex(samples[used]), kZaRxObjAttach);
    v->setVertexType(ZaDb::k3dFitVertex);
    const ZaDbObjectId id = insertVertexAt(last, v.get());
    // A vertex added to a database is closed there; reopen it to insert after.
    added = id.isNull() ? v : ZaDb3dPolylineVertex::cast(id.safeOpenObject(ZaDb::kForRead).get());
    last = added.get();
  }
}

void ZaDb3dPolyline::straighten() {
  assertWriteEnabled();
  for (const auto& v : openVertices(true)) {
    if (v->vertexType() == ZaDb::k3dFitVertex) dropVertex(v.get());
    else v->setVertexType(ZaDb::k3dSimpleVertex);
  }
  setPolyType(ZaDb::k3dSimplePoly);
}

ZaResult ZaDb3dPolyline::convertToPolyType(ZaDb::Poly3dType type) {
  switch (type) {
    case ZaDb::k3dSimplePoly: straighten(); return eOk;
    case ZaDb::k3dQuadSplinePoly:
    case ZaDb::k3dCubicSplinePoly: {
      ZaDbDatabase* db = database();
      splineFit(type, db ? ZaDbDatabaseImpl::getImpl(db)->getSPLINESEGS() : std::int16_t(8));
      return eOk;
    }
  }
  throw ZaError(eInvalidInput);
}
