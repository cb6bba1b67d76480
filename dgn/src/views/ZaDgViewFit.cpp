// Fitting the view box of a view, or of every view of a group, around the
// extents of the model the view shows.
#include "dgn/views/ZaDgView.h"

#include <cmath>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "runtime/rx/ZaError.h"

namespace {
ZaGePoint3d fitRotated(const ZaGeMatrix3d& m, const ZaGePoint3d& p) {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z};
}

// The box of the eight corners of `box` taken through the 3x3 of `m`.
ZaGeExtents3d fitRotatedBox(const ZaGeMatrix3d& m, const ZaGeExtents3d& box) {
  const ZaGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  ZaGeExtents3d out;
  for (int corner = 0; corner < 8; ++corner)
    out.addPoint(fitRotated(m, ZaGePoint3d(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z)));
  return out;
}

// What the model draws, in the view when the view has an id; elements
// that measure nothing are left out.
ZaGeExtents3d fitModelExtents(const ZaDgModel& model, const ZaDgElementId& viewId) {
  ZaGeExtents3d all;
  for (const ZaDgElementId& id : model.graphicElementIds()) {
    ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
    ZaSmartPtr<ZaDgGraphicsElement> graphic = ZaDgGraphicsElement::cast(element.get());
    if (graphic.isNull()) continue;
    ZaGeExtents3d extents;
    const ZaResult r = viewId.isNull() ? graphic->getGeomExtents(extents) : graphic->getGeomExtents(viewId, extents);
    if (r == eOk && extents.isValidExtents()) all.addExt(extents);
  }
  return all;
}
}  // namespace

void CDGView::fitToView() {
  ZaDgModelPtr model;
  if (ZaDgElementId modelId = getModelId(); !modelId.isNull())
    model = ZaDgModel::cast(modelId.openObject(ZaDg::kForRead).get());
  if (model.isNull())
    if (ZaDgDatabase* database = viewDatabase(); database && m_data.modelEntryId != -1)
      model = zadgModelByEntryId(database, m_data.modelEntryId);
  if (model.isNull()) return;
  const ZaGeExtents3d world = fitModelExtents(*model, isDBRO() ? elementId() : ZaDgElementId());
  if (!world.isValidExtents()) return;
  const ZaGeMatrix3d& r = m_data.rotation;
  ZaGeExtents3d box = fitRotatedBox(r, world);
  ZaGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  const double half = (hi - lo).length() / 2.0;
  lo.z -= half;
  hi.z += half;
  fitToRectangle(lo, hi);
  m_data.origin = fitRotated(r.transpose(), lo);
  m_data.extents = hi - lo;
  m_data.activeDepth = 0.0;
  // An orthographic view clips at the faces of its box, which now holds
  // the model; a camera takes its clip distances from the same box. The
  // box is in view axes already and is not rotated a second time.
  if (GetCamera()) {
    const double qz = fitRotated(m_camera.rotation, m_camera.position).z;
    setCameraFrontClippingDistance(qz + lo.z);
    setCameraBackClippingDistance(qz + hi.z);
  }
  m_recalculate = true;
}

// The box takes the aspect of the view rectangle and a margin of 1 % of
// its larger side; an empty rectangle leaves it as it is.
void CDGView::fitToRectangle(ZaGePoint3d& lo, ZaGePoint3d& hi) const {
  const std::int32_t rw = std::int32_t(m_data.viewRect[2]) - std::int32_t(m_data.viewRect[0]);
  const std::int32_t rh = std::int32_t(m_data.viewRect[3]) - std::int32_t(m_data.viewRect[1]);
  if (rw == 0 || rh == 0) return;
  const double sx = hi.x - lo.x, sy = hi.y - lo.y;
  double dx = 0.0, dy = 0.0;
  if (sx / rw <= sy / rh) dx = (rw * sy / rh - sx) / 2.0;
  else dy = (rh * sx / rw - sy) / 2.0;
  const double margin = 0.01 * std::max(sx, sy);
  const ZaGeVector3d grow(dx + margin, dy + margin, margin);
  lo -= grow;
  hi += grow;
}

void CDGViewGroup::fitToView() {
  for (const ZaSmartPtr<ZaDgView>& view : views()) view->rec().fitToView();
}
