// The 3D polyline cut into pieces at parameters or points, reversed in
// place, and the index of a vertex in its chain. Splitting works on chains
// of simple vertices only: one unit of parameter per straight segment.
#include <algorithm>
#include <cmath>
#include <vector>

#include "entities/polylines/ZaDb3dPolyline.h"
#include "geometry/basics/ZaGeContext.h"

namespace ZaDb3dPolylineSplitDetail {
/// The positions of a chain of simple vertices; eNullExtents for an empty
/// chain, eIllegalEntityType for a control or fit vertex.
ZaResult simplePoints(const ZaDb3dPolyline& poly, std::vector<ZaGePoint3d>& points) {
  points.clear();
  for (ZaSmartPtr<ZaDbObjectIterator> it = poly.vertexIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDb3dPolylineVertex> v = ZaDb3dPolylineVertex::cast(it->entity().get());
    if (!v || v->vertexType() != ZaDb::k3dSimpleVertex) {
      points.clear();
      return v ? eIllegalEntityType : eNullEntityPointer;
    }
    points.push_back(v->position());
  }
  return points.empty() ? eNullExtents : eOk;
}

/// The point of `param` on the chain; the end of a closed chain is its start.
ZaResult paramAsPoint(const std::vector<ZaGePoint3d>& pts, bool closed, double param, ZaGePoint3d& point) {
  const double n = double(pts.size());
  if (!(param >= 0) || param > n || (!closed && param > n - 1)) return eInvalidInput;
  if (param == n) {
    point = pts.front();
    return eOk;
  }
  const std::size_t k = std::size_t(std::floor(param));
  const ZaGePoint3d& a = pts[k];
  const ZaGePoint3d& b = pts[(k + 1) % pts.size()];
  point = a + (b - a) * (param - double(k));
  return eOk;
}

/// The parameter of a point on one of the chain's segments, the first that
/// holds it.
ZaResult pointAsParam(const std::vector<ZaGePoint3d>& pts, bool closed, const ZaGePoint3d& p, double& param) {
  const std::size_t segs = pts.size() < 2 ? 0 : (closed ? pts.size() : pts.size() - 1);
  const double tol = ZaGeContext::gTol.equalPoint();
  for (std::size_t i = 0; i < segs; ++i) {
    const ZaGePoint3d& a = pts[i];
    const ZaGeVector3d d = pts[(i + 1) % pts.size()] - a;
    const double len2 = d.dotProduct(d);
    if (std::sqrt(len2) <= tol) {
      if (!p.isEqualTo(a)) continue;
      param = double(i);
      return eOk;
    }
    const double t = (p - a).dotProduct(d) / len2;
    const double slack = tol / std::sqrt(len2);
    if (t < -slack || t > 1 + slack || p.distanceTo(a + d * t) > tol) continue;
    param = double(i) + std::clamp(t, 0.0, 1.0);
    return eOk;
  }
  return eInvalidInput;
}

/// A new polyline with the properties of `from` and one vertex at `p`.
ZaSmartPtr<ZaDb3dPolyline> create3dPoly(const ZaDb3dPolyline& from, const ZaGePoint3d& p) {
  ZaSmartPtr<ZaDb3dPolyline> piece(new ZaDb3dPolyline, kZaRxObjAttach);
  piece->setPropertiesFrom(&from, true);
  ZaSmartPtr<ZaDb3dPolylineVertex> v(new ZaDb3dPolylineVertex(p), kZaRxObjAttach);
  piece->appendVertex(v.get());
  return piece;
}

void appendVertexFromPoint(ZaDb3dPolyline& piece, const ZaGePoint3d& p) {
  ZaSmartPtr<ZaDb3dPolylineVertex> v(new ZaDb3dPolylineVertex(p), kZaRxObjAttach);
  piece.appendVertex(v.get());
}

/// The state of a split walking its parameters.
struct SplitWalk {
  const ZaDb3dPolyline& poly;
  const std::vector<ZaGePoint3d>& pts;
  bool closed;
  ZaArray<ZaRxObjectPtr>& out;
  ZaSmartPtr<ZaDb3dPolyline> piece;
  std::size_t nextIndex = 1, count = 1;
  double previous = 0;

  /// The vertices of the whole parameters up to the split value `s`.
  ZaResult appendUpTo(double s, bool atEnd, bool& appended) {
    const double k0 = std::floor(s), f = atEnd ? 1.0 : s - k0;
    for (std::size_t k = nextIndex; double(k) <= k0; ++k) {
      if (double(k) == k0 && f < 1e-10) break;
      ZaGePoint3d p;
      if (ZaResult r = paramAsPoint(pts, closed, double(k), p); r != eOk) return r;
      appendVertexFromPoint(*piece, p), ++count, appended = true;
    }
    return eOk;
  }
  ZaResult split(double s) {
    bool appended = false;
    if (ZaResult r = appendUpTo(s, false, appended); r != eOk) return r;
    if (std::fabs(s - previous) < 1e-10 && !appended) return eOk;
    ZaGePoint3d p;
    if (ZaResult r = paramAsPoint(pts, closed, s, p); r != eOk) return r;
    appendVertexFromPoint(*piece, p);
    out.append(ZaRxObjectPtr(piece.get()));
    piece = create3dPoly(poly, p), count = 1;
    previous = s;
    nextIndex = std::size_t(std::floor(s)) + 1;
    return eOk;
  }
  ZaResult finish(double end) {
    bool appended = false;
    if (ZaResult r = appendUpTo(end, true, appended); r != eOk) return r;
    if (count > 1) out.append(ZaRxObjectPtr(piece.get()));
    return eOk;
  }
};

/// Swaps the positions of the vertices of one type from both ends inwards.
void swapPositions(std::vector<ZaSmartPtr<ZaDb3dPolylineVertex>>& of) {
  for (std::size_t i = 0, j = of.size(); i + 1 < j; ++i, --j) {
    const ZaGePoint3d p = of[i]->position();
    of[i]->setPosition(of[j - 1]->position());
    of[j - 1]->setPosition(p);
  }
}
}  // namespace ZaDb3dPolylineSplitDetail

ZaResult ZaDb3dPolyline::getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const {
  using namespace ZaDb3dPolylineSplitDetail;
  assertReadEnabled();
  if (params.isEmpty()) return eInvalidInput;
  std::vector<ZaGePoint3d> pts;
  if (ZaResult r = simplePoints(*this, pts); r != eOk) return r;
  if (pts.size() < 2) return eInvalidInput;
  double end = 0;
  getEndParam(end);
  SplitWalk walk{*this, pts, isClosed(), curves, create3dPoly(*this, pts.front())};
  for (double s : params)
    if (ZaResult r = walk.split(s); r != eOk) return r;
  return walk.finish(end);
}

ZaResult ZaDb3dPolyline::getSplitCurves(const ZaArray<ZaGePoint3d>& points, ZaArray<ZaRxObjectPtr>& curves) const {
  using namespace ZaDb3dPolylineSplitDetail;
  assertReadEnabled();
  std::vector<ZaGePoint3d> pts;
  if (ZaResult r = simplePoints(*this, pts); r != eOk) return r;
  ZaArray<double> params;
  for (const ZaGePoint3d& p : points) {
    double param = 0;
    if (pointAsParam(pts, isClosed(), p, param) == eOk) params.append(param);
  }
  return getSplitCurves(params, curves);
}

ZaResult ZaDb3dPolyline::reverseCurve() {
  using namespace ZaDb3dPolylineSplitDetail;
  assertReadEnabled();
  std::vector<ZaSmartPtr<ZaDb3dPolylineVertex>> byType[3];
  for (ZaSmartPtr<ZaDbObjectIterator> it = vertexIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDb3dPolylineVertex> v = ZaDb3dPolylineVertex::cast(it->entity(ZaDb::kForWrite).get());
    const int type = v ? int(v->vertexType()) : -1;
    if (type >= 0 && type < 3) byType[type].push_back(v);
  }
  for (auto& of : byType) swapPositions(of);
  return eOk;
}

int ZaDb3dPolyline::findVertexIndex(const ZaDbVertex* vertex) const {
  int index = 0;
  for (ZaSmartPtr<ZaDbObjectIterator> it = vertexIterator(); !it->done(); it->step(), ++index)
    if (it->entity().get() == vertex) return index;
  return 0;
}
