// Lightweight polyline drawing: one `pline` call through the polyline's
// adaptor, which the geometry pipeline draws (segments, filled widths in the
// polyline's plane, thickness, the linetype run over the vertices, a
// selection marker per segment).
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "curves/ZaDbCurveDrawSettings.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "entities/polylines/ZaGiPolylineImplForDbPolyline.h"

bool ZaDbPolyline::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  const bool fill = ZaDbCurveDrawSettings::fillMode(this, wd);
  wd->subEntityTraits().setFillType(fill ? kZaGiFillAlways : kZaGiFillNever);
  drawGeometry(wd);
  return true;
}

void ZaDbPolyline::drawGeometry(ZaGiWorldDraw* wd) const {
  const ZaGeVector3d n = normal();
  wd->subEntityTraits().setFillPlane(&n);
  ZaGiPolylineImplForDbPolyline adaptor(this);
  wd->geometry().pline(adaptor, 0, 0);
  wd->subEntityTraits().setFillPlane();
}
