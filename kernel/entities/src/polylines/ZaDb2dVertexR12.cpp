// The 2D polyline vertex in R12 files: position in the polyline's entity
// coordinates, widths, bulge, flags and the fit tangent.
#include "entities/polylines/ZaDb2dPolyline.h"
#include "common/ZaDbEntFiling.h"
#include "database/filing/ZaDbFiler.h"

void ZaDb2dVertex::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dxfOutFields_R12(filer);
  const ZaDb2dVertexImpl* r = vertexImpl();
  if (filer->dwgVersion() < ZaDb::kDHL_1005) filer->wrPoint2d(10, r->m_position.convert2d());
  else filer->wrPoint3d(10, r->m_position);
  const bool defaults = ZaDbEntFiling::writesDefaults(filer);
  if (defaults || r->m_startWidth > 0.0) filer->wrDouble(40, std::max(r->m_startWidth, 0.0));
  if (defaults || r->m_endWidth > 0.0) filer->wrDouble(41, std::max(r->m_endWidth, 0.0));
  if (defaults || r->m_bulge != 0.0) filer->wrDouble(42, r->m_bulge);
  filer->wrInt16Opt(70, r->m_flags, 0);
  if (r->m_flags & ZaDb2dVertexImpl::kTangentUsed) filer->wrAngle(50, r->m_tangent);
}
