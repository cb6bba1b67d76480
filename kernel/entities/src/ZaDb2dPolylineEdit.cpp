// 2D polyline reversal, splitting into straight chains and vertex lookup.
#include <cmath>
#include <vector>

#include "ZaDb2dPolyline.h"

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

ZaResult ZaDb2dPolyline::getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const {
  assertReadEnabled();
  if (params.isEmpty()) return eInvalidInput;
  const ZaDb2dPolylineImpl* r = polyImpl();
  std::vector<ZaGePoint3d> v;
  for (auto& x : openVertices(ZaDb::kForRead))
    if (x->vertexType() != ZaDb::k2dSplineCtlVertex) v.emplace_back(x->position().x, x->position().y, r->m_elevation);
  double end = 0.0;
  if (v.size() < 2 || getEndParam(end) != eOk) return eInvalidInput;
  const ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(r->m_normal);
  std::vector<std::vector<ZaGePoint3d>> pieces;
  ZaGePoint3d cur = v[0];
  long last = 0;
  auto piece = [&](std::vector<ZaGePoint3d> pts) { pieces.push_back(std::move(pts)); };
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
    piece(pts);
    cur = at;
    last = fl;
  }
  if (result == eOk) {
    std::vector<ZaGePoint3d> pts{cur};
    for (std::size_t k = std::size_t(last + 1); k < v.size(); ++k) pts.push_back(v[k]);
    piece(pts);
  }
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
  return result;
}

int ZaDb2dPolyline::findVertexIndex(const ZaDbVertex* vertex) const {
  int i = 0;
  for (ZaSmartPtr<ZaDbObjectIterator> it = polyImpl()->newIterator(); !it->done(); it->step(), ++i)
    if (it->entity().get() == vertex) return i;
  return 0;
}
