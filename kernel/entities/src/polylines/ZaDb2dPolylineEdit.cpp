// 2D polyline reversal, splitting into straight chains and vertex lookup.
#include <algorithm>
#include <cmath>
#include <vector>

#include "entities/polylines/ZaDb2dPolyline.h"

namespace {
void zaPl2dSwapClass(std::vector<ZaSmartPtr<ZaDb2dVertex>>& v) {
  const std::size_t m = v.size();
  if (m < 2) return;
  std::vector<ZaGePoint3d> pos;
  std::vector<double> bulge, sw, ew;
  for (const auto& x : v) {
    pos.push_back(x->position());
    bulge.push_back(x->bulge());
    sw.push_back(x->startWidth());
    ew.push_back(x->endWidth());
  }
  for (std::size_t k = 0; k < m; ++k) {
    v[k]->setPosition(pos[m - 1 - k]);
    const std::size_t from = k + 1 < m ? m - 2 - k : m - 1;
    v[k]->setBulge(-bulge[from]);
    v[k]->setStartWidth(ew[from]);
    v[k]->setEndWidth(sw[from]);
  }
}
}  // namespace

ZaResult ZaDb2dPolyline::reverseCurve() {
  assertWriteEnabled();
  std::vector<ZaSmartPtr<ZaDb2dVertex>> classes[3];
  for (auto& v : openVertices(ZaDb::kForWrite)) {
    const ZaDb::Vertex2dType t = v->vertexType();
    classes[t == ZaDb::k2dSplineCtlVertex ? 1 : t == ZaDb::k2dSplineFitVertex ? 2 : 0].push_back(v);
  }
  for (auto& c : classes) zaPl2dSwapClass(c);
  return eOk;
}

std::vector<ZaGePoint3d> ZaDb2dPolyline::pathPoints() const {
  std::vector<ZaGePoint3d> v;
  for (auto& x : openVertices(ZaDb::kForRead))
    if (x->vertexType() != ZaDb::k2dSplineCtlVertex)
      v.emplace_back(x->position().x, x->position().y, polyImpl()->m_elevation);
  return v;
}

void ZaDb2dPolyline::appendChainPieces(const std::vector<std::vector<ZaGePoint3d>>& pieces,
                                       ZaArray<ZaRxObjectPtr>& curves) const {
  const ZaDb2dPolylineImpl* r = polyImpl();
  for (const auto& pts : pieces) {
    ZaSmartPtr<ZaDb2dPolyline> out(new ZaDb2dPolyline, kZaRxObjAttach);
    out->setPropertiesFrom(this, true);
    out->setNormal(r->m_normal);
    out->setElevation(r->m_elevation);
    out->setThickness(0.0);
    for (const ZaGePoint3d& q : pts)
      out->appendVertex(ZaSmartPtr<ZaDb2dVertex>(new ZaDb2dVertex(q), kZaRxObjAttach).get());
    curves.append(ZaRxObjectPtr(out.get()));
  }
}

ZaResult ZaDb2dPolyline::getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const {
  assertReadEnabled();
  if (params.isEmpty()) return eInvalidInput;
  const std::vector<ZaGePoint3d> v = pathPoints();
  double end = 0.0;
  if (v.size() < 2 || getEndParam(end) != eOk) return eInvalidInput;
  const ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(polyImpl()->m_normal);
  std::vector<std::vector<ZaGePoint3d>> pieces;
  ZaGePoint3d cur = v[0];
  long last = 0;
  ZaResult result = eOk;
  for (double p : params) {
    const long fl = long(std::floor(p)), ce = long(std::ceil(p));
    ZaGePoint3d at;
    if (getPointAtParam(p, at) != eOk) {
      result = eInvalidInput;
      break;
    }
    at = toPlane * at;
    if (fl < last || std::fabs(p) <= 1e-10) continue;
    if (std::fabs(p - end) <= 1e-10) break;
    std::vector<ZaGePoint3d> pts{cur};
    for (long k = last + 1; k < ce && k < long(v.size()); ++k) pts.push_back(v[std::size_t(k)]);
    pts.push_back(at);
    pieces.push_back(pts);
    cur = at;
    last = fl;
  }
  if (result == eOk) {
    std::vector<ZaGePoint3d> pts{cur};
    for (std::size_t k = std::size_t(last + 1); k < v.size(); ++k) pts.push_back(v[k]);
    pieces.push_back(pts);
  }
  appendChainPieces(pieces, curves);
  return result;
}

ZaResult ZaDb2dPolyline::getSplitCurves(const ZaArray<ZaGePoint3d>& points, ZaArray<ZaRxObjectPtr>& curves) const {
  assertReadEnabled();
  if (points.isEmpty()) return eInvalidInput;
  const std::vector<ZaGePoint3d> v = pathPoints();
  if (v.size() < 2) return eInvalidInput;
  double end = 0.0;
  getEndParam(end);
  const ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(polyImpl()->m_normal);
  auto onChord = [&](std::size_t i, const ZaGePoint3d& p) {
    const ZaGeVector3d d = v[i + 1] - v[i];
    const double t = d.lengthSqrd() > 0 ? d.dotProduct(p - v[i]) / d.lengthSqrd() : 0.0;
    return (v[i] + d * std::clamp(t, 0.0, 1.0)).isEqualTo(p);
  };
  std::vector<std::vector<ZaGePoint3d>> pieces;
  ZaGePoint3d cur = v[0];
  std::size_t i = 0;
  ZaResult result = eOk;
  for (int pos = 0; pos < int(points.length()); ++pos) {
    const ZaGePoint3d p = toPlane * points[pos];
    if (pos > 0 && p.isEqualTo(cur)) continue;
    double t = 0.0;
    if (getParamAtPoint(points[pos], t) != eOk) {
      appendChainPieces(pieces, curves);
      return eInvalidInput;
    }
    if (t == end && pos + 1 < int(points.length())) {
      result = eInvalidInput;
      break;
    }
    const std::size_t j = i;
    while (i + 1 < v.size() && !onChord(i, p)) ++i;
    std::vector<ZaGePoint3d> pts{cur};
    for (std::size_t k = j; k < i; ++k)
      if (!v[k + 1].isEqualTo(p)) pts.push_back(v[k + 1]);
    if (!p.isEqualTo(cur)) pts.push_back(p);
    pieces.push_back(pts);
    if (i + 1 < v.size() && v[i + 1].isEqualTo(p)) ++i;
    cur = p;
  }
  std::vector<ZaGePoint3d> pts{cur};
  for (std::size_t k = i; k + 1 < v.size(); ++k) pts.push_back(v[k + 1]);
  pieces.push_back(pts);
  appendChainPieces(pieces, curves);
  return result;
}

int ZaDb2dPolyline::findVertexIndex(const ZaDbVertex* vertex) const {
  int i = 0;
  for (ZaSmartPtr<ZaDbObjectIterator> it = polyImpl()->newIterator(); !it->done(); it->step(), ++i)
    if (it->entity().get() == vertex) return i;
  return 0;
}
