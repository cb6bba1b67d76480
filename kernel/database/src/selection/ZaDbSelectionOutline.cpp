// Collecting an entity's drawn polylines for selection.
#include "ZaDbSelectionOutline.h"

#include "database/entity/ZaDbEntity.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"

void ZaDbSelectionOutline::keep(std::int32_t n, const ZaGePoint3d* points, bool closed) {
  if (n <= 0 || !points || thickness() != 0.0) {
    m_exact = m_curvesOnly = false;
    return;
  }
  const ZaGeMatrix3d toWorld = getModelToWorldTransform();
  ZaDbSelectionPath path;
  path.closed = closed;
  for (std::int32_t i = 0; i < n; ++i) path.points.push_back(toWorld * points[i]);
  m_anchors.push_back(path.points.front());
  m_paths.push_back(std::move(path));
}

void ZaDbSelectionOutline::collect(const ZaGiPolyline& polyline, std::uint32_t fromIndex, std::uint32_t) {
  // A polyline with widths draws an area, which its centre line does not
  // outline.
  if (fromIndex >= polyline.numVerts() || polyline.hasWidth() || polyline.getConstantWidth() != 0.0 ||
      polyline.thickness() != 0.0) {
    m_exact = m_curvesOnly = false;
    return;
  }
  ZaGePoint2d first;
  polyline.getPointAt(fromIndex, first);
  anchor(ZaGeMatrix3d::planeToWorld(polyline.normal()) * ZaGePoint3d(first.x, first.y, polyline.elevation()));
}

void ZaDbSelectionOutline::anchor(const ZaGePoint3d& point) {
  m_exact = false;
  if (thickness() != 0.0) m_curvesOnly = false;
  else m_anchors.push_back(getModelToWorldTransform() * point);
}

bool ZaDbSelectionOutline::measure(const ZaDbEntity* entity) {
  m_paths.clear();
  m_anchors.clear();
  m_exact = m_curvesOnly = true;
  resetExtents();
  ZaStaticRxObject<ZaGiContextForDbDatabase> context;
  context.setDatabase(entity->database(), false);
  setContext(&context);
  draw(entity);
  setContext(nullptr);
  return m_exact && !m_paths.empty();
}
